#include "service/qvk_service.h"

#include "base/errors.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace quorvik::service {

namespace {

/// The run protocol and its cache of converted models serve every service object of the process.
engine::RunProtocol& runProtocol(const QVKService::RuntimePolicy& policy)
{
    static engine::RunProtocol protocol(
        engine::RunPolicy{.MaxThreadsOfReactor = policy.MaxThreadsOfReactor, .SemaphoreName = policy.SemaphoreName},
        engine::ProjectConverter());
    return protocol;
}

std::optional<std::string> runOnWorker(engine::RunProtocol* protocol, Ref<models::RenderingResult> result,
                                       Ref<models::Project> project, OptionalText patch)
{
    if (!project)
        return std::string("Project should not be null.");
    return protocol->Execute(*result, *project, patch);
}

} // namespace

QCoro::Task<> QVKService::ExecRenderingAsync(Ref<models::RenderingResult> result, Ref<models::Project> project,
                                             OptionalText patch)
{
    if (!result)
        throw ArgumentError("RenderingResult should not be null.");
    engine::RunProtocol& protocol = runProtocol(policy);
    // The run owns the result and the project until it ends; failures come back as text, not as errors.
    const std::optional<std::string> failure =
        co_await QtConcurrent::run(&runOnWorker, &protocol, result, project, patch);
    if (failure)
        _lastError = service::LastError(Error(*failure));
}

void QVKService::Execute(Ref<models::RenderingResult> result, Ref<models::Project> project, OptionalText patch)
{
    if (!result)
        throw ArgumentError("RenderingResult should not be null.");
    if (!project)
        throw ArgumentError("Project should not be null.");
    if (const std::optional<std::string> failure = runProtocol(policy).Execute(*result, *project, patch))
        _lastError = service::LastError(Error(*failure));
}

void QVKService::ClearCache()
{
    runProtocol(RuntimePolicy()).ClearCache();
}

} // namespace quorvik::service
