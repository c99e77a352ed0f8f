#include "service/reactor_service.h"

#include "base/errors.h"
#include "models/document/project.h"
#include "service/mqtt_client.h"
#include "service/qvk_service.h"
#include "service/signal_wait.h"

#include <QDateTime>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

#include <iostream>

namespace quorvik::service {

namespace {

constexpr const char* LOOPBACK_HOST = "localhost";
constexpr int DEFAULT_BROKER_PORT = 1883;
constexpr int DEFAULT_TLS_BROKER_PORT = 8883;
constexpr auto BROKER_RECONNECT_PAUSE = std::chrono::seconds(3);
constexpr auto CONNECT_TIME_LIMIT = std::chrono::seconds(10);
constexpr int CONNECT_ATTEMPTS = 3;

/// A sortable unique id: 48 bits of milliseconds and 80 random bits, in Crockford's base 32.
std::string newUlid()
{
    static constexpr char DIGITS[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    const auto time = static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
    std::string id(26, '0');
    for (int index = 9; index >= 0; --index)
        id[index] = DIGITS[(time >> (5 * (9 - index))) & 31];
    for (int index = 10; index < 26; ++index)
        id[index] = DIGITS[QRandomGenerator::system()->bounded(32)];
    return id;
}

/// A name that the server gives, as one level of a topic. The characters that would end the level or stand for other
/// levels ('/', '+' and '#'), the null character and '%' itself are percent-encoded, so that no name reaches another
/// user's topics or a filter, and ordinary names stay as they are.
std::string topicLevel(const std::string& name)
{
    std::string level;
    level.reserve(name.size());
    for (const char character : name) {
        switch (character) {
        case '%':
        case '/':
        case '+':
        case '#':
        case '\0':
            level += fmt::format("%{:02X}", static_cast<unsigned char>(character));
            break;
        default:
            level += character;
        }
    }
    return level;
}

/// Whether the configured host is this machine; a host that is no text is none.
bool isLoopback(const Json& configured)
{
    if (!configured.is_string())
        return false;
    const QString host = QString::fromStdString(configured.get<std::string>());
    if (host.compare(QLatin1String(LOOPBACK_HOST), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

Json ReactorService::RenderingInfo::ToJson() const
{
    auto text = [](const OptionalText& value) { return value ? Json(*value) : Json(); };
    return Json{
        {"Host_uri", text(Host_uri)}, {"Access_token", text(Access_token)},        {"Project_id", Project_id},
        {"ExecMode", ExecMode},       {"JsonPatchDoc", Json::parse(JsonPatchDoc)}, {"EnableEvent", EnableEvent}};
}

ReactorService::ReactorService(QVKService& svc) : _svc(svc) {}

ReactorService::~ReactorService()
{
    reconnect = false;
}

const Json& ReactorService::Configuration() const
{
    if (!_configuration)
        throw InvalidOperationError("The broker is not configured.");
    return *_configuration;
}

void ReactorService::PrepareConfiguration(Json configuration)
{
    if (!configuration.is_object())
        configuration = Json::object();
    if (!configuration.contains("Host") || configuration["Host"].is_null())
        configuration["Host"] = LOOPBACK_HOST;
    auto fill = [&](const char* name, Json value) {
        if (!configuration.contains(name))
            configuration[name] = std::move(value);
    };
    fill("Port", nullptr);
    fill("Tls", false);
    fill("Credentials", nullptr);
    fill("Subscribe", "response/#");
    fill("Publish", "request");
    _configuration = std::make_unique<Json>(std::move(configuration));
}

QCoro::Task<bool> ReactorService::Initialize(OptionalText host, std::optional<int> port)
{
    Json configuration{{"Host", host ? Json(*host) : Json()}, {"Port", port ? Json(*port) : Json()}};
    auto initializing = Initialize(std::move(configuration));
    co_return co_await std::move(initializing);
}

QCoro::Task<bool> ReactorService::Initialize(Json configuration)
{
    PrepareConfiguration(std::move(configuration));
    const Json& settings = *_configuration;
    // A host that is no text names no broker: there is nothing to connect to, as there is none for the client before.
    if (!settings["Host"].is_string()) {
        _mqttClient.reset();
        co_return false;
    }
    MqttClient::Options options;
    options.Host = settings["Host"].get<std::string>();
    options.Tls = settings["Tls"].is_boolean() && settings["Tls"].get<bool>();
    options.Port = settings["Port"].is_number_integer() ? settings["Port"].get<int>()
                                                        : (options.Tls ? DEFAULT_TLS_BROKER_PORT : DEFAULT_BROKER_PORT);
    // Credentials are {"UserName": ..., "Password": ...}.
    if (const Json& credentials = settings["Credentials"]; credentials.is_object()) {
        if (credentials.contains("UserName") && credentials["UserName"].is_string())
            options.UserName = credentials["UserName"].get<std::string>();
        if (credentials.contains("Password") && credentials["Password"].is_string())
            options.Password = credentials["Password"].get<std::string>();
    }
    _mqttClient = std::make_unique<MqttClient>(options);
    connect(_mqttClient.get(), &MqttClient::Connected, this, [this] {
        const Json& subscribe = (*_configuration)["Subscribe"];
        if (subscribe.is_string())
            _mqttClient->Subscribe(subscribe.get<std::string>());
    });
    connect(_mqttClient.get(), &MqttClient::Disconnected, this, &ReactorService::onDisconnected);
    connect(_mqttClient.get(), &MqttClient::MessageReceived, this, &ReactorService::ApplicationMessageReceived);
    co_return co_await ConnectAsync();
}

QCoro::Task<bool> ReactorService::ConnectAsync()
{
    // Log-off drops the service while it may still be connecting. Its client goes first, so every wait belongs to the
    // service: it ends when the service goes, and the loop then touches neither the service nor its client again.
    const QPointer<ReactorService> self(this);
    // While this runs, a refusal that the broker reports is one of its attempts, not a loss to reconnect from.
    ++_connecting;
    for (int attempt = 0; attempt < CONNECT_ATTEMPTS; ++attempt) {
        if (!self || !_mqttClient)
            co_return connectEnded(self, false);
        MqttClient* client = _mqttClient.get();
        if (client->IsConnected())
            co_return connectEnded(self, true);
        if (client->Connect()) {
            // The broker's answer ends the wait, whether it takes the client or refuses it.
            OwnedWait answer(this, CONNECT_TIME_LIMIT);
            QTimer* wake = &answer.Timer();
            connect(client, &MqttClient::Connected, wake, [wake] { wake->start(0); });
            connect(client, &MqttClient::Disconnected, wake, [wake] { wake->start(0); });
            co_await std::move(answer);
            // Another Initialize may have replaced the client meanwhile; its own connection is its business.
            if (!self || _mqttClient.get() != client)
                co_return connectEnded(self, false);
            if (client->IsConnected())
                co_return connectEnded(self, true);
        }
        co_await OwnedWait(this, BROKER_RECONNECT_PAUSE);
    }
    co_return connectEnded(self, false);
}

bool ReactorService::connectEnded(const QPointer<ReactorService>& self, bool connected)
{
    if (self)
        --self->_connecting;
    return connected;
}

QCoro::Task<> ReactorService::DisconnectAsync()
{
    if (!_mqttClient || !_mqttClient->IsConnected())
        co_return;
    reconnect = false;
    _mqttClient->Disconnect();
    auto disconnecting = WaitForSignalWhileAlive(this, &ReactorService::Disconnected, CONNECT_TIME_LIMIT);
    co_await std::move(disconnecting);
}

QCoro::Task<bool> ReactorService::PublishMessageAsync(std::string topic, std::string payload)
{
    if (!_mqttClient || !_mqttClient->IsConnected())
        co_return false;
    co_return _mqttClient->Publish(topic, payload);
}

std::string ReactorService::CommandTopic(const std::string& command, const OptionalText& id,
                                         std::optional<int> seq) const
{
    const OptionalText user = _svc.LoginUserName();
    if (!_svc.IsLoggedIn())
        throw InvalidOperationError("Unauthorized");
    const Json& publish = Configuration()["Publish"];
    std::string topic = (publish.is_string() ? publish.get<std::string>() : std::string()) + "/" +
                        topicLevel(user.value_or("")) + "/" + command;
    if (id)
        topic += "/" + *id;
    if (seq)
        topic += "/" + std::to_string(*seq);
    return topic;
}

QCoro::Task<bool> ReactorService::Command(std::string command, OptionalText id, std::optional<int> seq)
{
    const std::string topic = CommandTopic(command, id, seq);
    auto publishing = PublishMessageAsync(topic, command);
    co_return co_await std::move(publishing);
}

ReactorService::RenderingInfo ReactorService::MakeRenderingInfo(const models::Project& project, int execMode,
                                                                const Json& patches, bool enableEvent) const
{
    RenderingInfo info;
    info.Host_uri = _svc.Policy().WebApiUri.toString().toStdString();
    // The token goes only where nobody else can read it.
    const Json& settings = Configuration();
    const bool tls = settings["Tls"].is_boolean() && settings["Tls"].get<bool>();
    if (tls || isLoopback(settings["Host"]))
        info.Access_token = _svc.Policy().Token ? _svc.Policy().Token->Access_token : std::nullopt;
    info.Project_id = project.Id().value_or(0);
    info.ExecMode = execMode;
    info.JsonPatchDoc = patches.dump();
    info.EnableEvent = enableEvent;
    return info;
}

QCoro::Task<OptionalText> ReactorService::Request(Ref<models::Project> project, int execMode, Json patches,
                                                  bool enableEvent)
{
    const std::string ulid = newUlid();
    const RenderingInfo info = MakeRenderingInfo(*project, execMode, patches, enableEvent);

    OptionalText answer;
    const QString suffix = QString::fromStdString("/" + ulid);
    QMetaObject::Connection listening = connect(this, &ReactorService::ApplicationMessageReceived, this,
                                                [&answer, suffix, this](const QString& topic, const QString& payload) {
                                                    if (topic.endsWith(suffix) && !answer) {
                                                        answer = payload.toStdString();
                                                        emit answered();
                                                    }
                                                });
    auto publishing = PublishMessageAsync(CommandTopic("rendering", ulid, std::nullopt), info.ToJson().dump());
    const bool sent = co_await std::move(publishing);
    if (sent && !answer) {
        auto answering = WaitForSignalWhileAlive(this, &ReactorService::answered, _svc.RequestTimeout());
        co_await std::move(answering);
    }
    disconnect(listening);
    co_return answer;
}

void ReactorService::onDisconnected()
{
    std::cerr << "MQTT client disconnected." << std::endl;
    emit Disconnected();
    // A connect under way, or one about to begin, tries again as it goes: the loss is one of its attempts.
    if (!reconnect || _connecting > 0) {
        reconnect = true;
        return;
    }
    ++_connecting;
    [](QPointer<ReactorService> self) -> QCoro::Task<> {
        // Ends at once when the service goes, so that the loop is freed with it.
        co_await OwnedWait(self.data(), BROKER_RECONNECT_PAUSE);
        if (!self)
            co_return;
        --self->_connecting;
        co_await self->ConnectAsync();
        if (self)
            self->reconnect = true;
    }(this);
}

} // namespace quorvik::service
