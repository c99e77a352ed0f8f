#pragma once

// moc cannot read the standard library of this compiler, and it needs nothing from these.
#ifndef Q_MOC_RUN
#include "service/project_info.h"
#include <QCoro/QCoroTask>
#include <atomic>
#include <memory>
#include <optional>
#endif

#include <QObject>
#include <QPointer>

namespace quorvik::models {
class Project;
}

namespace quorvik::service {

class QVKService;
class MqttClient;

/// Sends commands and rendering requests to a message broker, on topics formed from the configuration and the
/// signed-in user, and reconnects when the broker drops the connection.
class ReactorService : public QObject
{
    Q_OBJECT

public:
    /// What one rendering request carries.
    struct RenderingInfo
    {
        OptionalText Host_uri;
        /// Sent only over TLS or to a broker on this machine; absent otherwise.
        OptionalText Access_token;
        int Project_id = 0;
        int ExecMode = 0;
        /// The patch as JSON text: an array of operations.
        std::string JsonPatchDoc = "[]";
        bool EnableEvent = false;

        Json ToJson() const;
    };

    explicit ReactorService(QVKService& svc);
    ~ReactorService() override;

    /// Connects to a broker at `host` (the loopback host when absent) and `port` (the broker's default when absent).
    QCoro::Task<bool> Initialize(OptionalText host, std::optional<int> port);
    /// Completes `configuration` and connects with it.
    QCoro::Task<bool> Initialize(Json configuration);
    /// Adds the members that `configuration` lacks: "Host", "Port", "Tls", "Credentials", "Subscribe", "Publish".
    void PrepareConfiguration(Json configuration);
    const Json& Configuration() const;

    QCoro::Task<bool> ConnectAsync();
    QCoro::Task<> DisconnectAsync();
    QCoro::Task<bool> PublishMessageAsync(std::string topic, std::string payload);
    /// Publishes on "Publish/user/command[/id][/seq]". Throws without configuration or without a signed-in user.
    QCoro::Task<bool> Command(std::string command, OptionalText id, std::optional<int> seq);
    /// Publishes a rendering request for the project and returns the first response to it, as text.
    QCoro::Task<OptionalText> Request(Ref<models::Project> project, int execMode, Json patches, bool enableEvent);
    /// What Request sends for the project to the configured broker.
    RenderingInfo MakeRenderingInfo(const models::Project& project, int execMode, const Json& patches,
                                    bool enableEvent) const;

    /// The topic form of Command.
    std::string CommandTopic(const std::string& command, const OptionalText& id, std::optional<int> seq) const;

    int maximumConcurrentCount = 10;
    std::atomic<bool> reconnect = true;

signals:
    /// A message from the broker: its topic and its payload.
    void ApplicationMessageReceived(const QString& topic, const QString& payload);
    void Disconnected();
    /// The answer to the pending Request has come.
    void answered();

private:
    void onDisconnected();
    /// Counts a connect as ended, while its client stands, and hands on its outcome.
    static bool connectEnded(const QPointer<ReactorService>& self, bool connected);

    QVKService& _svc;
    /// Connects under way or about to begin; while there are any, a reported loss starts no other.
    int _connecting = 0;
    std::unique_ptr<Json> _configuration;
    std::unique_ptr<MqttClient> _mqttClient;
};

} // namespace quorvik::service
