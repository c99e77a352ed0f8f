#include "service/qvk_service.h"

#include "service/hub_connection.h"

#include <nlohmann/json.hpp>

namespace quorvik::service {

namespace {

constexpr const char* HUB_NAME = "WebAPIHub";
constexpr const char* PROJECT_CHANGED = "ProjectChanged";

} // namespace

void QVKService::InitializeSignalR()
{
    if (!_serverEventEnabled || hubConnection)
        return;
    QUrl url = policy.WebApiUri;
    QString path = url.path();
    if (!path.endsWith('/'))
        path += '/';
    url.setPath(path + "signalr");
    hubConnection = std::make_unique<HubConnection>(url, HUB_NAME);
    connect(hubConnection.get(), &HubConnection::Closed, this, &QVKService::onHubClosed);
    connect(hubConnection.get(), &HubConnection::Reconnected, this, [this] { tryingToReconnect = false; });
    connect(hubConnection.get(), &HubConnection::Reconnecting, this, [this] { tryingToReconnect = true; });
    connect(hubConnection.get(), &HubConnection::StateChanged, this, [this] { emit ConnectionStateChanged(); });
    hubConnection->On(PROJECT_CHANGED, [this](const Json& arguments) { onProjectChanged(arguments); });
}

void QVKService::onProjectChanged(const Json& arguments)
{
    // A message that cannot be read is dropped; the connection and later messages go on.
    try {
        if (!arguments.is_array() || arguments.size() < 2)
            return;
        // A kind of change that this client does not know says nothing it could merge.
        const Json& kind = arguments[0];
        if (!kind.is_number_integer() || kind < static_cast<int>(ChangedMode::Created) ||
            kind > static_cast<int>(ChangedMode::Deleted))
            return;
        const ProjectInfoList rows = ProjectInfo::LoadProjectInfo(arguments[1], LoginUserName());
        UpdateProjectList(static_cast<ChangedMode>(kind.get<int>()), rows);
    } catch (const std::exception&) {
    }
}

void QVKService::onHubClosed()
{
    if (tryingToRestart || !tryingToReconnect || _hubStopping)
        return;
    tryingToRestart = true;
    [](QVKService* self, std::shared_ptr<bool> alive) -> QCoro::Task<> {
        co_await self->restartHub();
        (void)alive;
    }(this, _alive);
}

QCoro::Task<> QVKService::restartHub()
{
    const std::shared_ptr<bool> alive = _alive;
    for (;;) {
        co_await HubDelay(std::chrono::seconds(HubRandom(5)));
        if (!*alive)
            co_return;
        if (_hubStopping || !policy.Token)
            break;
        try {
            co_await hubConnection->Start();
            break;
        } catch (const std::exception&) {
        }
        if (!*alive)
            co_return;
        co_await HubDelay(std::chrono::seconds(10 * (3 + HubRandom(3))));
        if (!*alive)
            co_return;
        if (_hubStopping || !policy.Token)
            break;
    }
    tryingToRestart = false;
}

} // namespace quorvik::service
