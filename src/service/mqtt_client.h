#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <string>

struct mosquitto;
struct mosquitto_message;

namespace quorvik::service {

/// A connection to a message broker. The broker's network thread reports through queued signals, so receivers run on
/// the thread that made the client.
class MqttClient : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        std::string Host;
        int Port = 1883;
        bool Tls = false;
        std::optional<std::string> UserName;
        std::optional<std::string> Password;
    };

    explicit MqttClient(Options options, QObject* parent = nullptr);
    ~MqttClient() override;

    /// Starts connecting; Connected or Disconnected follows. False when the attempt could not even start.
    bool Connect();
    void Disconnect();
    bool IsConnected() const { return _connected; }
    bool Publish(const std::string& topic, const std::string& payload);
    bool Subscribe(const std::string& filter);

signals:
    void Connected();
    void Disconnected();
    void MessageReceived(const QString& topic, const QString& payload);

private:
    static void onConnect(mosquitto* client, void* self, int result);
    static void onDisconnect(mosquitto* client, void* self, int result);
    static void onMessage(mosquitto* client, void* self, const mosquitto_message* message);

    Options _options;
    mosquitto* _client = nullptr;
    bool _connected = false;
    bool _looping = false;
};

} // namespace quorvik::service
