// The service's set-up, the requests it takes in and the routes they go to.

#include "server/local_service.h"
#include "server/local_service_call.h"

#include "base/collation.h"
#include "base/deflate.h"
#include "base/errors.h"
#include "server/bounded_tcp_server.h"
#include "server/credentials.h"

#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpSocket>
#include <QThreadPool>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <malloc.h>
#include <ranges>
#include <vector>

namespace quorvik::local_service {

namespace {

constexpr auto LAUNCH_CREDENTIAL_LIFETIME = std::chrono::minutes(10);

/// The names under which the service is reached on this machine; each is followed by the service's port.
const char* const LOCAL_HOST_NAMES[] = {"127.0.0.1", "localhost", "[::1]"};

/// What a connection may send beyond the largest body: its request lines and headers.
constexpr qint64 HEADER_ALLOWANCE = 1 << 20;

/// How often the service looks whether the store's journal wants emptying, and hands back the memory freed meanwhile.
constexpr auto CHECKPOINT_INTERVAL = std::chrono::seconds(30);

/// The calls that write go one after another, as they did on the service's thread: a check and the change it allows
/// are then never split by another such call.
constexpr int WRITING_THREADS = 1;

/// Documents read for an opening or an export at once.
constexpr int READING_THREADS = 2;

/// Sign-ins with a password checked at once: each check takes a while on purpose.
constexpr int SIGNING_IN_THREADS = 2;

} // namespace

std::int64_t LocalService::WallClock()
{
    return UNIX_EPOCH_TICKS + QDateTime::currentMSecsSinceEpoch() * 10'000;
}

LocalService::LocalService(Options options, QObject* parent)
    : QAbstractHttpServer(parent), _options(std::move(options)), _store(std::make_unique<Store>(_options.DatabasePath)),
      _hub(std::make_unique<HubServer>(_options.HubTiming)), _offThread(std::make_unique<QThreadPool>()),
      _writing(std::make_unique<QThreadPool>()), _reading(std::make_unique<QThreadPool>()),
      _signingIn(std::make_unique<QThreadPool>())
{
    _offThread->setMaxThreadCount(std::max(1, _options.MaxLargeBodies));
    _writing->setMaxThreadCount(WRITING_THREADS);
    _reading->setMaxThreadCount(READING_THREADS);
    _signingIn->setMaxThreadCount(SIGNING_IN_THREADS);
    // A commit here would copy into the file what a large save wrote on another thread, and keep every call waiting
    // meanwhile: that is done on a thread of its own, after each large save and when the journal has grown.
    _store->LeaveCheckpointsToOthers();
    _checkpoints = new QTimer(this);
    connect(_checkpoints, &QTimer::timeout, this, [this] {
        if (journalHasGrown() || *_erasing)
            checkpointOffThread();
        // What the large calls freed on the other threads stays with the allocator unless it is handed back: the
        // service would otherwise keep the peak of its largest calls for good.
        malloc_trim(0);
    });
    _checkpoints->start(CHECKPOINT_INTERVAL);
    if (!_options.Clock)
        _options.Clock = &LocalService::WallClock;
    // The key is made once per database; it is not a secret of the program.
    if (const auto key = _store->Setting("api_key"))
        _apiKey = *key;
    else
        _store->SetSetting("api_key", _apiKey = RandomToken());
    // The proof key, unlike the API key, is never sent: it is read only from the store, which is the user's alone.
    _proofKey = _store->KeepSetting("proof_key", RandomToken());
    _instance = RandomToken();
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &LocalService::onWebSocket);
    // A hub connection ends with its token, when it expires or a new password signs it out: it would tell of changes
    // for good, to a sign-in that may no longer ask for anything else.
    _hub->WatchTokens([this](const std::string& digest) {
        try {
            const auto found = _store->FindToken(digest);
            return found && found->second > _options.Clock();
        } catch (const std::exception&) {
            // A store that cannot be read now signs nobody out.
            return true;
        }
    });
    if (const auto users = _store->Users(); !users.empty())
        ImportExamples(users.front());
}

LocalService::~LocalService()
{
    // Their answers go to nobody; what they store is kept whole or not at all.
    _signingIn->waitForDone();
    _reading->waitForDone();
    _writing->waitForDone();
    _offThread->waitForDone();
    _hub->CloseAll();
}

quint16 LocalService::Listen(quint16 port)
{
    BoundedTcpServer::Limits limits;
    limits.Bytes = _options.MaxBody + HEADER_ALLOWANCE;
    limits.Stall = _options.RequestStall;
    limits.Headers = _options.HeaderDeadline;
    limits.BodyRate = _options.MinBodyRate;
    limits.Connections = _options.MaxConnections;
    limits.PerUser = _options.MaxConnectionsPerUser;
    limits.Idle = _options.IdleTimeout;
    limits.SmallBody = _options.SmallBody;
    limits.LargeBodies = _options.MaxLargeBodies;
    limits.LargeBodyRate = _options.MinLargeBodyRate;
    limits.LargeBodyGrace = _options.LargeBodyGrace;
    const auto userOf = [this](const QByteArray& authorization) -> std::optional<std::string> {
        const auto found = bearer(authorization);
        if (!found || found->second <= _options.Clock())
            return std::nullopt;
        return found->first;
    };
    auto* server = new BoundedTcpServer(limits, userOf, this);
    if (!server->Listen(QHostAddress::LocalHost, port)) {
        delete server;
        return 0;
    }
    bind(server);
    _port = server->serverPort();
    return _port;
}

QUrl LocalService::Address() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(_port));
}

std::string LocalService::CreateLaunchCredential(const std::string& user, const std::optional<std::string>& instance)
{
    const std::string credential = RandomLaunchCredential();
    _store->AddLaunchCredential(Digest(credential), user,
                                _options.Clock() +
                                    std::chrono::seconds(LAUNCH_CREDENTIAL_LIFETIME).count() * TICKS_PER_SECOND,
                                instance.value_or(_instance));
    return credential;
}

void LocalService::ImportExamples(const std::string& user)
{
    if (_store->Setting("examples_imported") || !_options.ExamplesFolder.exists())
        return;
    std::vector<Json> documents;
    const QStringList folders = _options.ExamplesFolder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& folder : folders) {
        QFile file(_options.ExamplesFolder.filePath(folder + "/project.json"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        Json document = Json::parse(file.readAll().toStdString(), nullptr, false);
        if (!document.is_object())
            continue;
        QFile background(_options.ExamplesFolder.filePath(folder + "/background.png"));
        if (background.open(QIODevice::ReadOnly) && document.contains("layouts") && document["layouts"].is_array() &&
            !document["layouts"].empty() && document["layouts"][0].is_object()) {
            Json& layout = document["layouts"][0];
            if (!layout.contains("background") || !layout["background"].is_object())
                layout["background"] = Json::object();
            layout["background"]["data"] = background.readAll().toBase64().toStdString();
        }
        if (!textMember(document, "name"))
            document["name"] = folder.toStdString();
        documents.push_back(std::move(document));
    }
    // The project list shows the newest first: stored from the last name to the first, they read by their names, as
    // the user reads them, rather than by the names of their folders.
    std::stable_sort(documents.begin(), documents.end(), [](const Json& a, const Json& b) {
        return CompareText(a["name"].get<std::string>(), b["name"].get<std::string>()) < 0;
    });
    for (Json& document : std::views::reverse(documents)) {
        try {
            store(std::move(document), std::nullopt, user);
        } catch (const HttpError&) {
        }
    }
    _store->SetSetting("examples_imported", "1");
}

std::optional<HttpError> LocalService::misaddressed(const QHttpServerRequest& request, QTcpSocket* socket) const
{
    QByteArray host;
    int hosts = 0;
    QByteArray origin;
    int origins = 0;
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("host", Qt::CaseInsensitive) == 0 && ++hosts == 1)
            host = value.trimmed().toLower();
        if (name.compare("origin", Qt::CaseInsensitive) == 0 && ++origins == 1)
            origin = value.trimmed().toLower();
    }
    const QByteArray port = ':' + QByteArray::number(_port);
    const auto local = [&](const QByteArray& text, const QByteArray& prefix) {
        return std::any_of(std::begin(LOCAL_HOST_NAMES), std::end(LOCAL_HOST_NAMES),
                           [&](const char* name) { return text == prefix + name + port; });
    };
    // A page that a browser loaded from a name of its own sends that name, also once the name has been made to point
    // to this machine.
    // A target that names a host says where the request is meant to go, whatever its Host header says.
    const QByteArray authority = BoundedTcpServer::TargetAuthority(socket);
    if (hosts != 1 || !local(host, {}) || (!authority.isEmpty() && !local(authority, {})))
        return HttpError{421, "The service answers only requests addressed to 127.0.0.1, localhost or [::1] on port " +
                                  std::to_string(_port) + "."};
    // A page of another site may send requests here without reading the answers, a form posted to the sign-in among
    // them; the window and the hub's clients send no origin.
    if (origins > 1 || (origins == 1 && !local(origin, "http://")))
        return HttpError{403, "The service answers no requests from the pages of other sites."};
    return std::nullopt;
}

bool LocalService::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QStringList segments = request.url().path().split('/', Qt::SkipEmptyParts);
    if (headerOf(request, "upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        // Accepting means answering nothing here: the socket is handed to the hub.
        Call call{request.method(), segments, request.query(), &request, request.headers(), {}, socket};
        call.store = _store.get();
        try {
            if (const auto refusal = misaddressed(request, socket))
                throw *refusal;
            const std::string user = authorise(call, false, false);
            const QString token = call.query.queryItemValue(QStringLiteral("connectionToken"), QUrl::FullyDecoded);
            const bool hubPath = segments.size() == 3 && segments[0] == "api" && segments[1] == "signalr" &&
                                 (segments[2] == "connect" || segments[2] == "reconnect");
            if (hubPath && _options.HubTiming.WebSockets && _hub->Owns(token, user)) {
                switch (BoundedTcpServer::HandOver(socket, HubServer::READ_AT_ONCE)) {
                case BoundedTcpServer::HandOverRefusal::None:
                    // The hub watches what comes on it once the upgrade has been made.
                    std::erase_if(_upgrading, [](const QPointer<QTcpSocket>& upgrading) { return !upgrading; });
                    _upgrading.emplace_back(socket);
                    return true;
                case BoundedTcpServer::HandOverRefusal::TooManyConnections:
                    throw HttpError{429, "The user holds as many connections as one user may."};
                case BoundedTcpServer::HandOverRefusal::UnmaskedFrame:
                    throw HttpError{400, "A client's frames are masked."};
                }
            }
            _refusedUpgrade = hubPath ? HttpError{400, "Unknown connection."} : HttpError{404, "Not found"};
        } catch (const HttpError& error) {
            _refusedUpgrade = error;
        }
        BoundedTcpServer::RequestRead(socket);
        return false;
    }

    Call call{request.method(), segments, request.query(), &request, request.headers(), request.body(), socket};
    call.store = _store.get();
    const QString target = request.url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    const std::optional<HttpError> refusal = misaddressed(request, socket);
    const bool acceptsGzip = headerOf(request, "accept-encoding").contains("gzip");
    const std::optional<std::string> reader = readerOf(call);
    if (answeringOffThread(socket) || backlogged(socket) || waitsForReader(reader)) {
        // The answers go out in the order of their requests: this one waits until the one before it has been answered,
        // and until that answer has mostly gone out.
        if (backlogged(socket))
            connect(socket, &QTcpSocket::bytesWritten, this, &LocalService::answerSent, Qt::UniqueConnection);
        if (!BoundedTcpServer::HoldRequest(socket)) {
            // Read all the same: the listener would otherwise take the requests still buffered behind it for new.
            BoundedTcpServer::RequestRead(socket);
            return true;
        }
        // A connection that goes takes what waits on it, also when no answer of another ever comes to look.
        connect(socket, &QTcpSocket::disconnected, this, &LocalService::dropHeld, Qt::UniqueConnection);
        call.request = nullptr;
        _held.push_back(
            Held{std::move(call), target, refusal, acceptsGzip, makeResponder(request, socket), socket, reader});
        BoundedTcpServer::AnswerDeferred(socket);
        BoundedTcpServer::RequestRead(socket);
        return true;
    }
    const Reply reply = dispatch(call, target, refusal, [&] { return makeResponder(request, socket); });
    if (reply.Deferred)
        BoundedTcpServer::AnswerDeferred(socket);
    BoundedTcpServer::RequestRead(socket);
    if (reply.Deferred)
        return true;
    Reply sent = reply;
    compress(sent, acceptsGzip);
    QHttpServerResponder responder = makeResponder(request, socket);
    write(responder, sent);
    return true;
}

LocalService::Reply LocalService::dispatch(Call& call, const QString& target, const std::optional<HttpError>& refusal,
                                           const std::function<QHttpServerResponder()>& responder)
{
    return answerOf([&] {
        if (refusal)
            throw *refusal;
        if (call.body.size() > _options.MaxBody)
            throw HttpError{413, "The body is too large."};
        if (startsRun(call)) {
            authoriseAhead(call);
            RunStart run{idOf(call.segments[3]), runRoom(*call.user), {}};
            answerOffThread(std::move(call), target, responder(), *_reading, std::move(run));
            return Reply{200, {}, {}, true};
        }
        QThreadPool* const threads = savesLargeBody(call)   ? _offThread.get()
                                     : signsIn(call)        ? _signingIn.get()
                                     : writes(call)         ? _writing.get()
                                     : readsForReader(call) ? _reading.get()
                                                            : nullptr;
        if (threads == _signingIn.get()) {
            // A renewal is checked for the user of its token, which it must have.
            authoriseAhead(call);
            signInOffThread(std::move(call), target, responder());
            return Reply{200, {}, {}, true};
        }
        if (threads) {
            authoriseAhead(call);
            answerOffThread(std::move(call), target, responder(), *threads);
            return Reply{200, {}, {}, true};
        }
        // The only route here that reads a body inflates it once it knows who calls: inflating what anybody sends would
        // keep every other call waiting.
        const auto heard = [&] { emit RequestReceived(methodName(call.method), target, call.headers, call.body); };
        try {
            const Reply reply = route(call);
            heard();
            return reply;
        } catch (...) {
            heard();
            throw;
        }
    });
}

void LocalService::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const HttpError refusal = _refusedUpgrade.value_or(HttpError{404, "Not found"});
    _refusedUpgrade.reset();
    const int status = refusal.status;
    const QByteArray body = messageBody(refusal.message);
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(status));
    responder.writeHeader("Content-Type", "application/json; charset=utf-8");
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeBody(body);
}

void LocalService::onWebSocket()
{
    while (hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> socket = nextPendingWebSocketConnection();
        const QString token =
            QUrlQuery(socket->requestUrl()).queryItemValue(QStringLiteral("connectionToken"), QUrl::FullyDecoded);
        QTcpSocket* carrier = nullptr;
        const auto found =
            std::find_if(_upgrading.begin(), _upgrading.end(), [&](const QPointer<QTcpSocket>& upgrading) {
                // A local program may connect from another loopback address with the same port.
                return upgrading && upgrading->peerPort() == socket->peerPort() &&
                       upgrading->peerAddress() == socket->peerAddress();
            });
        if (found != _upgrading.end()) {
            carrier = *found;
            _upgrading.erase(found);
        }
        _hub->Accept(std::move(socket), token, carrier);
    }
}

LocalService::Reply LocalService::route(Call& call)
{
    using Method = QHttpServerRequest::Method;
    const QStringList& s = call.segments;
    // "/v1" is asked for a typed address, "/location" for a service name.
    if (s.size() == 1 && (s[0] == "v1" || s[0] == "location") && call.Is(Method::Get))
        return location(call);
    if (s.size() < 2 || s[0] != "api")
        throw HttpError{404, "Not found"};
    if (s.size() == 2 && s[1] == "Token" && call.Is(Method::Post))
        return token(call);
    if (s[1] == "signalr" && s.size() == 3)
        return hub(call, s[2]);
    if (s[1] != "v1" || s.size() < 3)
        throw HttpError{404, "Not found"};

    const QString& area = s[2];
    if (area == "Default" && s.size() == 3 && call.Is(Method::Post))
        return refresh(call);
    const bool get = call.Is(Method::Get);
    if (area == "AgentModels" && s.size() == 3 && get)
        return agentModels(call);
    if (area == "ImageDatas") {
        if (s.size() == 3 && get)
            return imageDatas(call);
        if (s.size() == 5 && s[3] == "Icons" && get)
            return icon(call, idOf(s[4]));
        if (s.size() == 4 && get)
            return picture(call, idOf(s[3]));
    }
    if (area == "Projects") {
        if (s.size() == 3) {
            if (get)
                return rows(call);
            if (call.Is(Method::Post))
                return saveProject(call, std::nullopt);
            if (call.Is(Method::Put))
                return saveRows(call);
        }
        if (s.size() == 4 && s[3] == "Summary" && get)
            return summary(call);
        if (s.size() == 4 && s[3] == "Import" && call.Is(Method::Post))
            return importProjects(call);
        if (s.size() >= 4 && s.size() <= 5 && s[3] == "Export" && get)
            return exportProjects(call, s.size() == 5 ? s[4] : QString());
        if (s.size() == 4) {
            if (get)
                return getProject(call, idOf(s[3]));
            if (call.Is(Method::Put))
                return saveProject(call, idOf(s[3]));
            if (call.Is(Method::Delete))
                return deleteProject(call, idOf(s[3]));
        }
    }
    if (area == "ZVRO")
        return remoteRun(call, s.mid(3));
    throw HttpError{404, "Not found"};
}

} // namespace quorvik::local_service
