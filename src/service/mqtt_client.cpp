/*
 * Wraps one libmosquitto client in a QObject. The constructor sets up the handle, callbacks,
 * credentials and TLS, Connect starts the library's network thread, and Publish and Subscribe hand
 * their work to the library. The static callbacks get the object back through their user pointer
 * and post each event to the object's own thread, where the signals are emitted. _connected is
 * written only in those posted calls, so it needs no lock.
 */
#include "service/mqtt_client.h"

#include <QMetaObject>

#include <mosquitto.h>

#include <mutex>

namespace quorvik::service {

namespace {

constexpr int KEEP_ALIVE_SECONDS = 60;
constexpr int AT_LEAST_ONCE = 1;

void initialiseLibrary()
{
    // mosquitto_lib_init is not thread-safe, so call_once lets a single caller run it while others
    // wait.
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

} // namespace

MqttClient::MqttClient(Options options, QObject* parent) : QObject(parent), _options(std::move(options))
{
    initialiseLibrary();
    // A null id makes the library generate one, which it allows only with a clean session, the
    // true here. The last argument comes back as `self` in the callbacks.
    _client = mosquitto_new(nullptr, true, this);
    mosquitto_connect_callback_set(_client, &MqttClient::onConnect);
    mosquitto_disconnect_callback_set(_client, &MqttClient::onDisconnect);
    mosquitto_message_callback_set(_client, &MqttClient::onMessage);
    if (_options.UserName)
        mosquitto_username_pw_set(_client, _options.UserName->c_str(),
                                  _options.Password ? _options.Password->c_str() : nullptr);
    if (_options.Tls) {
        // The system's certificate authorities; the broker's certificate is verified.
        mosquitto_tls_set(_client, nullptr, "/etc/ssl/certs", nullptr, nullptr, nullptr);
        mosquitto_tls_opts_set(_client, 1, nullptr, nullptr);
    }
}

MqttClient::~MqttClient()
{
    // The network thread has to end before the handle it works on is destroyed.
    if (_looping) {
        mosquitto_disconnect(_client);
        mosquitto_loop_stop(_client, true);
    }
    mosquitto_destroy(_client);
}

bool MqttClient::Connect()
{
    if (mosquitto_connect_async(_client, _options.Host.c_str(), _options.Port, KEEP_ALIVE_SECONDS) != MOSQ_ERR_SUCCESS)
        return false;
    if (!_looping)
        _looping = mosquitto_loop_start(_client) == MOSQ_ERR_SUCCESS;
    return _looping;
}

void MqttClient::Disconnect()
{
    mosquitto_disconnect(_client);
}

bool MqttClient::Publish(const std::string& topic, const std::string& payload)
{
    return mosquitto_publish(_client, nullptr, topic.c_str(), static_cast<int>(payload.size()), payload.data(),
                             AT_LEAST_ONCE, false) == MOSQ_ERR_SUCCESS;
}

bool MqttClient::Subscribe(const std::string& filter)
{
    return mosquitto_subscribe(_client, nullptr, filter.c_str(), AT_LEAST_ONCE) == MOSQ_ERR_SUCCESS;
}

void MqttClient::onConnect(mosquitto*, void* self, int result)
{
    auto* client = static_cast<MqttClient*>(self);
    QMetaObject::invokeMethod(
        client,
        [client, result] {
            // A result of 0 means that the broker accepted; a refusal is reported as Disconnected.
            client->_connected = result == 0;
            if (result == 0)
                emit client->Connected();
            else
                emit client->Disconnected();
        },
        Qt::QueuedConnection);
}

void MqttClient::onDisconnect(mosquitto*, void* self, int)
{
    auto* client = static_cast<MqttClient*>(self);
    QMetaObject::invokeMethod(
        client,
        [client] {
            client->_connected = false;
            emit client->Disconnected();
        },
        Qt::QueuedConnection);
}

void MqttClient::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    auto* client = static_cast<MqttClient*>(self);
    // The library frees the message when the callback returns, so the queued call carries copies.
    // The payload has no terminating zero, hence the explicit length.
    const QString topic = QString::fromUtf8(message->topic);
    const QString payload =
        QString::fromUtf8(static_cast<const char*>(message->payload), static_cast<qsizetype>(message->payloadlen));
    QMetaObject::invokeMethod(
        client, [client, topic, payload] { emit client->MessageReceived(topic, payload); }, Qt::QueuedConnection);
}

} // namespace quorvik::service
