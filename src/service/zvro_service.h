#pragma once

#include "base/ref.h"
#include "service/project_info.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace quorvik::models {
class Project;
}

namespace quorvik::service {

class QVKService;

/// Starts, reads and cancels runs of a stored project on the server. Failures are absent results, with the reason in
/// the service's last error.
class ZVROService
{
public:
    explicit ZVROService(QVKService& svc) : svc(svc) {}

    /// Starts a run of the project with `data` as its input; the server's number for the run.
    QCoro::Task<std::optional<int>> ExecAsync(Ref<models::Project> project, Json data);
    QCoro::Task<OptionalText> GetResultsAsync(int id);
    QCoro::Task<OptionalText> CancelAsync(int id);

private:
    QCoro::Task<OptionalText> bodyOf(bool put, QString path);

    QVKService& svc;
};

} // namespace quorvik::service
