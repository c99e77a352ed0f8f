#include "service/qvk_service.h"

#include "base/errors.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "engine/run/run_snapshot.h"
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

/// The protocol, with the run slots and the memory room of the policy of the service that starts a run.
engine::RunProtocol& runProtocolOf(const QVKService::RuntimePolicy& policy)
{
    engine::RunProtocol& protocol = runProtocol(policy);
    engine::RunPolicy running = protocol.Policy();
    if (running.MaxThreadsOfReactor != policy.MaxThreadsOfReactor || running.SemaphoreName != policy.SemaphoreName ||
        running.MemoryRoom != policy.MemoryRoom) {
        running.MaxThreadsOfReactor = policy.MaxThreadsOfReactor;
        running.SemaphoreName = policy.SemaphoreName;
        running.MemoryRoom = policy.MemoryRoom;
        protocol.SetPolicy(std::move(running));
    }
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
    engine::RunProtocol& protocol = runProtocolOf(policy);
    // The run converts a copy of its own while the document stays with this thread; what the conversion found out
    // about the ports comes back once the run is over. Failures come back as text, not as errors.
    const Ref<models::Project> snapshot = project ? engine::TakeRunSnapshot(*project) : nullptr;
    // A service replaced by another goes while its runs go on; what one of them ends with is then nobody's to hear.
    const std::shared_ptr<bool> alive = _alive;
    QFuture<std::optional<std::string>> running = QtConcurrent::run(&runOnWorker, &protocol, result, snapshot, patch);
    const std::optional<std::string> failure = co_await running;
    if (snapshot)
        engine::ReturnPortPlacements(*snapshot, *project);
    if (failure && *alive)
        _lastError = service::LastError(Error(*failure));
}

void QVKService::Execute(Ref<models::RenderingResult> result, Ref<models::Project> project, OptionalText patch)
{
    if (!result)
        throw ArgumentError("RenderingResult should not be null.");
    if (!project)
        throw ArgumentError("Project should not be null.");
    if (const std::optional<std::string> failure = runProtocolOf(policy).Execute(*result, *project, patch))
        _lastError = service::LastError(Error(*failure));
}

void QVKService::ClearCache()
{
    runProtocol(RuntimePolicy()).ClearCache();
}

} // namespace quorvik::service
