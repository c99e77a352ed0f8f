/*
 * Starts a service object, signs it in and carries its HTTP requests. The constructor launches
 * initialize() as a coroutine nobody awaits; it settles the location, updates the policy, sets up
 * SignalR and, when the policy holds a token, runs the sign-in sequence. Initialization() waits
 * for that to end and hands on its error. RequestAsync builds its requests from the same policy
 * (address, token, API version, timeout), so a request other than the login fails until a token is
 * there.
 */
#include "service/qvk_service.h"

#include "base/deflate.h"
#include "base/errors.h"
#include "models/document/assets/agent_model.h"
#include "models/document/core/extension_methods.h"
#include "service/hub_connection.h"
#include "service/reactor_service.h"
#include "service/signal_wait.h"
#include "service/zvro_service.h"

#include <QBuffer>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

namespace quorvik::service {

namespace {

/// Nothing a server sends is inflated beyond this.
constexpr std::size_t MAX_INFLATED_BODY = std::size_t(1) << 30;

QUrl& defaultLocationUri()
{
    static QUrl uri(QStringLiteral("https://localhost/location"));
    return uri;
}

// The header may list several codings: "identity, GZIP" counts, since each entry is trimmed and
// compared without regard to case. An empty header gives false.
bool hasGzip(const QByteArray& codings)
{
    for (const QByteArray& coding : codings.split(','))
        if (coding.trimmed().compare("gzip", Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QUrl QVKService::DefaultLocationUri()
{
    return defaultLocationUri();
}

// Reaches only services constructed afterwards, because initialize() reads the location once,
// before its first wait.
void QVKService::SetDefaultLocationUri(QUrl uri)
{
    defaultLocationUri() = std::move(uri);
}

QVKService::QVKService(OptionalText service, OptionalText feature, int fetchCount, bool loadIconImage,
                       bool serverEventEnabled, QObject* parent)
    : QObject(parent), _iconList(MakeRef<models::IconCatalogue>()), _projectFetchCount(fetchCount),
      _loadIconImage(loadIconImage), _serverEventEnabled(serverEventEnabled)
{
    qRegisterMetaType<ChangedMode>();
    HubRandom = [](int bound) { return static_cast<int>(QRandomGenerator::global()->bounded(bound)); };
    // A restart waiting when the service goes ends at once, rather than waiting for a timer that may never fire.
    HubDelay = [this](std::chrono::milliseconds pause) -> QCoro::Task<> { co_await OwnedWait(this, pause); };
    // The task runs on its own; Initialization() waits for the flag it sets.
    [](QVKService* self, OptionalText service, OptionalText feature, std::shared_ptr<bool> alive) -> QCoro::Task<> {
        // Kept rather than thrown, as this coroutine has no caller to catch it; Initialization()
        // rethrows it.
        std::exception_ptr error;
        try {
            auto initializing = self->initialize(std::move(service), std::move(feature));
            co_await std::move(initializing);
        } catch (...) {
            error = std::current_exception();
        }
        // The service may have been destroyed during the wait. The flag is shared and outlives it,
        // so it must be tested before anything is reached through self.
        if (!*alive)
            co_return;
        // The error is stored before the flag and the signal, because a waiter woken by the signal
        // reads it at once.
        self->_initializationError = error;
        self->_initialized = true;
        emit self->InitializationFinished();
    }(this, std::move(service), std::move(feature), _alive);
}

QVKService::~QVKService()
{
    *_alive = false;
    _hubStopping = true;
    // A start of the hub still in flight ends as its connection goes, and what awaits it may still note the
    // failure: the connection goes first, while the rest of the service stands.
    hubConnection.reset();
}

QCoro::Task<> QVKService::Initialization()
{
    // The signal comes only once, so a caller arriving after it must not wait for it; the flag
    // lets that caller pass straight through.
    if (!_initialized) {
        auto finished = qCoro(this, &QVKService::InitializationFinished);
        co_await std::move(finished);
    }
    if (_initializationError)
        std::rethrow_exception(_initializationError);
}

QCoro::Task<> QVKService::initialize(OptionalText service, OptionalText feature)
{
    // Stored files key their view settings by this name, so it never follows the program's file name.
    models::ExtensionMethods::SetFriendlyName(models::ExtensionMethods::DEFAULT_FRIENDLY_NAME);

    // With "internal" the feature carries the service name: "alpha,beta" gives the service "alpha"
    // and no feature. This runs first, so a name that starts with "http" is still taken as an
    // address below.
    if (service == "internal") {
        if (!feature)
            throw models::MissingArgumentError("feature");
        const std::size_t comma = feature->find(',');
        service = comma == std::string::npos ? *feature : feature->substr(0, comma);
        feature.reset();
    }
    QUrl location = DefaultLocationUri();
    if (service && service->starts_with("http")) {
        std::string address = *service;
        // All trailing slashes go, so that adding "/v1" never doubles one.
        while (address.ends_with('/'))
            address.pop_back();
        location = QUrl(QString::fromStdString(address + "/v1"), QUrl::StrictMode);
        // The prefix test above also lets a bare "http" through; it becomes the relative "http/v1"
        // and is refused here.
        if (!location.isValid() || location.isRelative() || location.host().isEmpty())
            throw FormatError("Invalid server uri format.");
        service.reset();
    }
    auto locating = policy.UpdateAsync(location, service, feature);
    co_await std::move(locating);

    InitializeSignalR();
    // Having no token is no error: initialization ends normally, with the sign-in sequence
    // skipped.
    if (!policy.Token)
        co_return;
    co_await signInSequence();
}

// Throws ConnectionError when no complete HTTP answer arrives. An error status such as 404 is
// returned like any other response, so callers must check IsSuccessStatusCode() themselves.
QCoro::Task<HttpResponse> QVKService::RequestAsync(RequestType requestType, QString uri,
                                                   std::optional<HttpContent> content)
{
    QNetworkAccessManager manager;
    // A token must never follow a redirect to another host.
    manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkRequest request;

    const bool login = requestType == RequestType::LOGIN;
    if (login) {
        // Resolving replaces whatever follows the last slash of the base path: "/api/" leads to
        // "/api/Token", but "/api" leads to "/Token".
        request.setUrl(policy.WebApiUri.resolved(QUrl(QStringLiteral("Token"))));
    } else {
        if (!policy.Token || !policy.Token->Access_token)
            throw InvalidOperationError("Unauthorized");
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Authorization", policy.Token->Authorization());
        request.setRawHeader("X-QuorvikSDK", SDK_VERSION);
        request.setRawHeader("X-API-KEY", QByteArray::fromStdString(policy.ApiKey.value_or("")));
        request.setRawHeader("X-Domain", QByteArray::fromStdString(models::ExtensionMethods::FriendlyName()));
        // Set by hand, so the network layer hands the body on as it came and step below inflates it.
        request.setRawHeader("Accept-Encoding", "gzip");
        // Version "v1" and uri "/Projects/Import" give "v1/Projects/Import", relative to the base
        // address. Without a version the leading slash makes the path start at the root of the
        // host.
        request.setUrl(policy.WebApiUri.resolved(QUrl(QString::fromStdString(policy.ApiVersion.value_or("")) + uri)));
    }
    if (content) {
        if (!content->ContentType.isEmpty())
            request.setRawHeader("Content-Type", content->ContentType);
        if (!content->ContentEncoding.isEmpty())
            request.setRawHeader("Content-Encoding", content->ContentEncoding.join(", "));
    }

    // A custom verb keeps the network layer from inventing a content type for a bare body.
    QNetworkReply* reply = nullptr;
    const QByteArray body = content ? content->Data : QByteArray();
    switch (requestType) {
    case RequestType::GET:
        reply = manager.get(request);
        break;
    case RequestType::DELETE:
        reply = manager.deleteResource(request);
        break;
    case RequestType::PUT:
        reply = manager.sendCustomRequest(request, "PUT", body);
        break;
    // Every other type, LOGIN included, is sent as a POST.
    default:
        reply = manager.sendCustomRequest(request, "POST", body);
        break;
    }
    // Declared after the manager so that it is destroyed first: the reply is the manager's child
    // and would otherwise be deleted twice. The deadline, declared later still, goes before the
    // reply it was given.
    std::unique_ptr<QNetworkReply> owned(reply);
    const ReplyDeadline deadline(*reply, policy.RequestTimeout);
    co_await reply;

    HttpResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || status.toInt() == 0 || AnswerBrokeOff(*reply))
        throw ConnectionError(*reply);
    response.StatusCode = status.toInt();
    response.ReasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    response.Headers = reply->rawHeaderPairs();
    QByteArray received = reply->readAll();
    // An empty body leaves Body unset, which also keeps it out of the inflating below.
    if (!received.isEmpty())
        response.Body = std::move(received);

    // A login sets no Accept-Encoding of its own, so Qt negotiates the compression and has already
    // inflated that body.
    if (!login && response.Body && hasGzip(response.Header("Content-Encoding"))) {
        const std::string inflated = Inflate(std::string_view(response.Body->constData(), response.Body->size()),
                                             DeflateFrame::Gzip, MAX_INFLATED_BODY);
        response.Body = QByteArray(inflated.data(), static_cast<qsizetype>(inflated.size()));
        // These headers described the compressed body. If 300 bytes inflate to 2000, the length
        // appended below says 2000.
        response.Headers.removeIf([](const auto& header) {
            return header.first.compare("Content-Encoding", Qt::CaseInsensitive) == 0 ||
                   header.first.compare("Content-Length", Qt::CaseInsensitive) == 0 ||
                   header.first.compare("Expires", Qt::CaseInsensitive) == 0;
        });
        response.Headers.append({"Content-Length", QByteArray::number(response.Body->size())});
    }
    co_return response;
}

// Drops a leading UTF-8 byte order mark, then parses. Empty or malformed text makes the parser
// throw.
Json QVKService::DeserializeFromStream(const QByteArray& bytes)
{
    std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return Json::parse(text);
}

// Reads from the current position to the end and closes the device, so the caller cannot read on
// from it.
Json QVKService::DeserializeFromStream(QIODevice& stream)
{
    const QByteArray bytes = stream.readAll();
    stream.close();
    return DeserializeFromStream(bytes);
}

// Applies to requests sent from now on; one already waiting keeps the deadline it was started
// with.
void QVKService::SetRequestTimeout(std::chrono::milliseconds timeout)
{
    if (policy.RequestTimeout != timeout)
        policy.RequestTimeout = timeout;
}

QString QVKService::Language() const
{
    // The catalogue speaks in language and region; a locale without a region (the C locale) reads as English.
    const QString name = QLocale().name().replace('_', '-');
    // "de_DE" reads as "de-DE", while the plain "C" gives "en-US".
    return name.contains('-') ? name : QStringLiteral("en-US");
}

void QVKService::SetLanguage(const QString& culture)
{
    if (culture == Language())
        return;
    // Changes the default locale of the whole process, which Language() reads back, so every
    // service object follows.
    QLocale::setDefault(QLocale(QString(culture).replace('-', '_')));
    // Not awaited: SetLanguage can return before the agent models have been reloaded.
    [](QVKService* self) -> QCoro::Task<> { co_await self->LoadAgentModelsAsync(true); }(this);
}

// Empty while there is no hub connection, which differs from a connection that reports itself as
// disconnected.
OptionalText QVKService::ConnectionState() const
{
    if (!hubConnection)
        return std::nullopt;
    return std::string(HubConnection::StateName(hubConnection->CurrentState()));
}

// Type "Bearer" and token "abc" give "Bearer abc". A missing token is not refused here, so
// RequestAsync checks for one before calling.
QByteArray QVKService::AuthenticationToken::Authorization() const
{
    return QByteArray::fromStdString(Token_type.value_or("") + " " + Access_token.value_or(""));
}

} // namespace quorvik::service
