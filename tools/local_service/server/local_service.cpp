#include "server/local_service.h"
#include "server/local_service_call.h"

#include "base/collation.h"
#include "base/deflate.h"
#include "base/errors.h"
#include "server/bounded_tcp_server.h"
#include "server/credentials.h"
#include "server/service_proof.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLocale>
#include <QMetaMethod>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <ranges>
#include <vector>

namespace quorvik::local_service {

namespace {

constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
constexpr auto LAUNCH_CREDENTIAL_LIFETIME = std::chrono::minutes(10);

std::string rfc1123(std::int64_t ticks)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch((ticks - UNIX_EPOCH_TICKS) / 10000, Qt::UTC);
    return QLocale::c().toString(time, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toStdString();
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    using Method = QHttpServerRequest::Method;
    switch (method) {
    case Method::Get:
        return "GET";
    case Method::Put:
        return "PUT";
    case Method::Delete:
        return "DELETE";
    case Method::Post:
        return "POST";
    case Method::Head:
        return "HEAD";
    case Method::Options:
        return "OPTIONS";
    case Method::Patch:
        return "PATCH";
    default:
        return "OTHER";
    }
}

/// The value of the first field `name` of a form, byte for byte: decoded through a QString, a user name or password
/// would have its noncharacters replaced and no longer match the one given when the user was added.
std::string formField(const QByteArray& form, QByteArrayView name)
{
    const auto decoded = [](QByteArray text) { return QByteArray::fromPercentEncoding(text.replace('+', ' ')); };
    for (const QByteArray& field : form.split('&')) {
        const qsizetype equals = field.indexOf('=');
        if (decoded(equals < 0 ? field : field.first(equals)) == name)
            return equals < 0 ? std::string() : decoded(field.sliced(equals + 1)).toStdString();
    }
    return {};
}

/// Answers this large and larger go gzipped to a client that accepts it.
constexpr qsizetype COMPRESSED_ANSWER_SIZE = 32 << 10;
/// The names under which the service is reached on this machine; each is followed by the service's port.
const char* const LOCAL_HOST_NAMES[] = {"127.0.0.1", "localhost", "[::1]"};
/// What a connection may send beyond the largest body: its request lines and headers.
constexpr qint64 HEADER_ALLOWANCE = 1 << 20;
/// A challenge longer than this is not answered: a checker's is 64 characters.
constexpr qsizetype MAX_CHALLENGE = 256;
/// How often the service looks whether the store's journal wants emptying, and how large it may grow meanwhile.
constexpr auto CHECKPOINT_INTERVAL = std::chrono::seconds(30);
constexpr qint64 JOURNAL_ROOM = 4 << 20;
/// A checkpoint that those reading keep from finishing tries again this often, and this many times.
constexpr auto CHECKPOINT_RETRY = std::chrono::milliseconds(20);
constexpr int CHECKPOINT_TRIES = 50;
/// The calls that write go one after another, as they did on the service's thread: a check and the change it allows
/// are then never split by another such call.
constexpr int WRITING_THREADS = 1;
/// Documents read for an opening or an export at once.
constexpr int READING_THREADS = 2;
/// Sign-ins with a password checked at once: each check takes a while on purpose.
constexpr int SIGNING_IN_THREADS = 2;
/// Remote runs that one user may keep at once.
constexpr int MAX_REMOTE_RUNS_PER_USER = 16;
/// What a connection may leave unsent of its answers before the next of its requests is answered: a client that sends
/// requests and never reads would otherwise have every answer kept in memory.
constexpr qint64 MAX_UNSENT = 1 << 20;

bool backlogged(const QTcpSocket* socket)
{
    return socket && socket->bytesToWrite() > MAX_UNSENT;
}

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
    // A hub connection ends with its token, which a new password signs out: it would tell of changes for good.
    _hub->WatchTokens([this](const std::string& digest) {
        try {
            return _store->FindToken(digest).has_value();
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
                if (BoundedTcpServer::HandOver(socket))
                    return true;
                throw HttpError{429, "The user holds as many connections as one user may."};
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
    if (answeringOffThread(socket) || backlogged(socket) || waitsForReader(call)) {
        // The answers go out in the order of their requests: this one waits until the one before it has been answered,
        // and until that answer has mostly gone out.
        if (backlogged(socket))
            connect(socket, &QTcpSocket::bytesWritten, this, &LocalService::answerSent, Qt::UniqueConnection);
        call.request = nullptr;
        _held.push_back(Held{std::move(call), target, refusal, acceptsGzip, makeResponder(request, socket), socket});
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
        QThreadPool* const threads = savesLargeBody(call)                           ? _offThread.get()
                                     : signsIn(call)                                ? _signingIn.get()
                                     : writes(call)                                 ? _writing.get()
                                     : readsDocuments(call) || readsCatalogue(call) ? _reading.get()
                                                                                    : nullptr;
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

bool LocalService::answeringOffThread(const QTcpSocket* socket) const
{
    return std::any_of(_unanswered.begin(), _unanswered.end(),
                       [&](const auto& entry) { return entry.second.socket == socket; }) ||
           std::any_of(_held.begin(), _held.end(), [&](const Held& held) { return held.socket == socket; });
}

void LocalService::answerHeld(QTcpSocket* socket)
{
    // Those of a connection that has gone, or is going, are answered to nobody: nothing of them is done.
    std::erase_if(_held, [](const Held& held) {
        return !held.socket || held.socket->state() != QAbstractSocket::ConnectedState;
    });
    while (socket && std::none_of(_unanswered.begin(), _unanswered.end(),
                                  [&](const auto& entry) { return entry.second.socket == socket; })) {
        if (backlogged(socket)) {
            connect(socket, &QTcpSocket::bytesWritten, this, &LocalService::answerSent, Qt::UniqueConnection);
            return;
        }
        const auto next =
            std::find_if(_held.begin(), _held.end(), [&](const Held& held) { return held.socket == socket; });
        if (next == _held.end() || waitsForReader(next->call))
            return;
        Held held = std::move(*next);
        _held.erase(next);
        held.call.responder = &held.responder;
        const Reply reply = dispatch(held.call, held.target, held.refusal, [&] { return std::move(held.responder); });
        if (reply.Deferred) {
            BoundedTcpServer::AnswerDeferred(socket);
            continue;
        }
        Reply sent = reply;
        compress(sent, held.acceptsGzip);
        write(held.responder, sent);
        BoundedTcpServer::AnswerSent(socket);
    }
}

void LocalService::answerSent()
{
    auto* const socket = qobject_cast<QTcpSocket*>(sender());
    if (socket && !backlogged(socket))
        answerHeld(socket);
    if (std::any_of(_sending.begin(), _sending.end(), [&](const Sending& sending) { return sending.socket == socket; }))
        answerAllHeld();
}

void LocalService::answerAllHeld()
{
    std::vector<QPointer<QTcpSocket>> sockets;
    for (const Held& held : _held)
        if (std::find(sockets.begin(), sockets.end(), held.socket) == sockets.end())
            sockets.push_back(held.socket);
    for (const QPointer<QTcpSocket>& socket : sockets)
        if (socket)
            answerHeld(socket);
}

std::optional<std::string> LocalService::readerOf(const Call& call) const
{
    if (!readsDocuments(call) && !readsCatalogue(call))
        return std::nullopt;
    const auto found = bearer(call.Header("authorization"));
    if (!found || found->second <= _options.Clock())
        return std::nullopt;
    return found->first;
}

bool LocalService::waitsForReader(const Call& call)
{
    const auto reader = readerOf(call);
    if (!reader)
        return false;
    if (std::any_of(_unanswered.begin(), _unanswered.end(),
                    [&](const auto& entry) { return entry.second.reader == reader; }))
        return true;
    std::erase_if(_sending, [](const Sending& sending) {
        return !sending.socket || sending.socket->state() != QAbstractSocket::ConnectedState ||
               sending.socket->bytesToWrite() == 0;
    });
    qint64 unsent = 0;
    for (const Sending& sending : _sending)
        if (sending.user == *reader)
            unsent += sending.socket->bytesToWrite();
    return unsent > MAX_UNSENT;
}

LocalService::Reply LocalService::answerOf(const std::function<Reply()>& work)
{
    try {
        return work();
    } catch (const HttpError& error) {
        return {error.status, messageBody(error.message)};
    } catch (const nlohmann::json::exception&) {
        return {400, messageBody("The body does not have the expected form.")};
    } catch (const StoreFull&) {
        // Every change is one transaction, so none of it was kept, and it may be tried again once there is room.
        return {507, messageBody("The disk that holds the projects is full: the change was not saved.")};
    } catch (const StoreUnwritable&) {
        return {500, messageBody("The projects' store could not be written to its disk: the change was not saved.")};
    } catch (const std::exception&) {
        return {500, messageBody("The service could not complete the request.")};
    }
}

void LocalService::compress(Reply& reply, bool accepted)
{
    if (!accepted || reply.Gzipped || reply.Body.size() < COMPRESSED_ANSWER_SIZE ||
        !reply.ContentType.startsWith("application/json"))
        return;
    const std::string packed = Deflate(std::string_view(reply.Body.constData(), reply.Body.size()), DeflateFrame::Gzip);
    reply.Body = QByteArray(packed.data(), static_cast<qsizetype>(packed.size()));
    reply.Gzipped = true;
}

void LocalService::write(QHttpServerResponder& responder, const Reply& reply)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.Status));
    if (!reply.ContentType.isEmpty())
        responder.writeHeader("Content-Type", reply.ContentType);
    if (reply.Gzipped)
        responder.writeHeader("Content-Encoding", "gzip");
    responder.writeHeader("Content-Length", QByteArray::number(reply.Body.size()));
    responder.writeBody(reply.Body);
}

bool LocalService::compressed(const Call& call)
{
    return call.Header("content-encoding").trimmed().compare("gzip", Qt::CaseInsensitive) == 0;
}

void LocalService::inflate(Call& call, std::optional<std::size_t> most) const
{
    if (!compressed(call))
        return;
    try {
        const std::string inflated = Inflate(std::string_view(call.body.constData(), call.body.size()),
                                             DeflateFrame::Gzip, most.value_or(_options.MaxInflatedBody));
        call.body = QByteArray(inflated.data(), static_cast<qsizetype>(inflated.size()));
    } catch (const FormatError&) {
        throw HttpError{400, "The compressed body is damaged or too large."};
    }
}

bool LocalService::savesLargeBody(const Call& call) const
{
    using Method = QHttpServerRequest::Method;
    const QStringList& s = call.segments;
    // A compressed body may inflate to a large one, whatever it came as.
    if ((call.body.size() <= _options.SmallBody && !compressed(call)) || s.size() < 3 || s.size() > 4 ||
        s[0] != "api" || s[1] != "v1" || s[2] != "Projects")
        return false;
    if (s.size() == 3)
        return call.Is(Method::Post) || call.Is(Method::Put);
    return s[3] == "Import" ? call.Is(Method::Post) : call.Is(Method::Put);
}

bool LocalService::writes(const Call& call) const
{
    using Method = QHttpServerRequest::Method;
    const QStringList& s = call.segments;
    // A location asked with a launch credential uses it up and signs in.
    if (s.size() == 1 && (s[0] == "v1" || s[0] == "location"))
        return call.Is(Method::Get) && !call.Header("x-uuid").isEmpty();
    if (s.size() == 2 && s[0] == "api" && s[1] == "Token")
        return call.Is(Method::Post);
    if (s.size() < 3 || s.size() > 4 || s[0] != "api" || s[1] != "v1")
        return false;
    if (s[2] == "Default")
        return s.size() == 3 && call.Is(Method::Post);
    if (s[2] != "Projects")
        return false;
    if (s.size() == 3)
        return call.Is(Method::Post) || call.Is(Method::Put);
    if (s[3] == "Import")
        return call.Is(Method::Post);
    return s[3] != "Summary" && s[3] != "Export" && (call.Is(Method::Put) || call.Is(Method::Delete));
}

bool LocalService::signsIn(const Call& call)
{
    const QStringList& s = call.segments;
    return s.size() == 2 && s[0] == "api" && s[1] == "Token" && call.Is(QHttpServerRequest::Method::Post);
}

bool LocalService::readsDocuments(const Call& call) const
{
    const QStringList& s = call.segments;
    if (!call.Is(QHttpServerRequest::Method::Get) || s.size() < 4 || s.size() > 5 || s[0] != "api" || s[1] != "v1")
        return false;
    // A layout's picture may be as large as a document.
    if (s[2] == "ImageDatas")
        return s.size() == 4;
    return s[2] == "Projects" && (s[3] == "Export" || (s.size() == 4 && s[3] != "Summary" && s[3] != "Import"));
}

bool LocalService::readsCatalogue(const Call& call)
{
    const QStringList& s = call.segments;
    return call.Is(QHttpServerRequest::Method::Get) && s.size() >= 3 && s.size() <= 4 && s[0] == "api" &&
           s[1] == "v1" && s[2] == "Projects" && (s.size() == 3 || s[3] == "Summary");
}

void LocalService::authoriseAhead(Call& call)
{
    const QStringList& s = call.segments;
    // The sign-ins need no token, and a renewal takes one that has expired.
    if (s.size() < 3)
        return;
    call.user = authorise(call, s[2] == "Default");
}

/// A call answered off the service's thread: what it needs and what it answers.
struct LocalService::OffThread
{
    Call call;
    QString target;
    bool acceptsGzip = false;
    /// A large save, after which the journal is moved into the store's file.
    bool large = false;
    Reply reply;
    std::vector<Notice> notices;
    /// A remote run to start once its input has been read.
    std::optional<RunStart> run;
};

void LocalService::answerOffThread(Call call, const QString& target, QHttpServerResponder&& responder,
                                   QThreadPool& threads, std::optional<RunStart> run)
{
    const quint64 id = ++_lastOffThread;
    _unanswered.emplace(id, Unanswered{std::move(responder), call.socket, BoundedTcpServer::KeepPlace(call.socket),
                                       readsDocuments(call) || readsCatalogue(call) ? call.user : std::nullopt});
    const bool large = &threads == _offThread.get();
    auto work = std::make_shared<OffThread>(OffThread{std::move(call), target, false, large, {}, {}, std::move(run)});
    work->acceptsGzip = work->call.Header("accept-encoding").contains("gzip");
    // Neither the request, which the HTTP layer reuses, nor the socket, which belongs to this thread, goes along.
    work->call.request = nullptr;
    work->call.socket = nullptr;
    const bool heard = isSignalConnected(QMetaMethod::fromSignal(&LocalService::RequestReceived));
    threads.start([this, work, id, heard] {
        work->reply = answerOf([&] {
            // The thread's own connection: one is used only on the thread that opened it.
            Store store(_options.DatabasePath);
            work->call.store = &store;
            work->call.notices = &work->notices;
            if (work->run) {
                readRunInput(work->call, *work->run);
                work->call.store = nullptr;
                return Reply{};
            }
            // Only a call with a good token has its body inflated; the sign-ins read theirs as they came.
            if (work->call.user)
                inflate(work->call);
            Reply reply = route(work->call);
            work->call.store = nullptr;
            compress(reply, work->acceptsGzip);
            return reply;
        });
        work->call.store = nullptr;
        if (!heard)
            work->call.body = {};
        QMetaObject::invokeMethod(
            this, [this, work, id] { finishOffThread(id, *work); }, Qt::QueuedConnection);
    });
}

void LocalService::checkpointOffThread()
{
    // One at a time is enough: each moves all there is.
    if (_checkpointing->exchange(true))
        return;
    _offThread->start([path = _options.DatabasePath, checkpointing = _checkpointing, erasing = _erasing] {
        for (;;) {
            // A deletion made from here on is not sure to be in what this moves: it asks again.
            const bool erased = erasing->exchange(false);
            bool done = false;
            try {
                Store store(path);
                for (int tries = 0; tries < CHECKPOINT_TRIES && !(done = store.Checkpoint()); ++tries)
                    QThread::msleep(static_cast<unsigned long>(CHECKPOINT_RETRY.count()));
            } catch (const std::exception&) {
                // The next large save or the next look at the journal tries again.
            }
            if (erased && !done)
                *erasing = true;
            *checkpointing = false;
            // A deletion that asked while this one ran found it running and left its bytes to it: they are overwritten
            // now, unless another checkpoint has begun meanwhile, rather than at the next look at the journal.
            if (!done || !*erasing || checkpointing->exchange(true))
                return;
        }
    });
}

void LocalService::eraseDeletedLater()
{
    *_erasing = true;
    checkpointOffThread();
}

bool LocalService::journalHasGrown() const
{
    return QFileInfo(_options.DatabasePath + QStringLiteral("-wal")).size() > JOURNAL_ROOM;
}

void LocalService::finishOffThread(quint64 id, OffThread& work)
{
    const auto found = _unanswered.find(id);
    if (found == _unanswered.end())
        return;
    Unanswered unanswered = std::move(found->second);
    _unanswered.erase(found);
    if (work.run && work.reply.Status == 200)
        work.reply = answerOf([&] { return startRun(work.call, *work.run); });
    emit RequestReceived(methodName(work.call.method), work.target, work.call.headers, work.call.body);
    for (const Notice& notice : work.notices)
        notify(notice);
    // What it wrote is all in the journal now, and those who read it would read more slowly.
    if (work.large)
        checkpointOffThread();
    if (unanswered.socket) {
        write(unanswered.responder, work.reply);
        BoundedTcpServer::AnswerSent(unanswered.socket);
        if (unanswered.reader && unanswered.socket->bytesToWrite() > 0) {
            _sending.push_back({unanswered.socket, *unanswered.reader});
            connect(unanswered.socket, &QTcpSocket::bytesWritten, this, &LocalService::answerSent,
                    Qt::UniqueConnection);
            connect(unanswered.socket, &QTcpSocket::disconnected, this, &LocalService::answerAllHeld,
                    Qt::UniqueConnection);
        }
    }
    answerHeld(unanswered.socket);
    if (unanswered.reader)
        answerAllHeld();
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
        _hub->Accept(std::move(socket), token);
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

std::string LocalService::bearerDigest(const QByteArray& authorization)
{
    const QByteArray trimmed = authorization.trimmed();
    const qsizetype blank = trimmed.indexOf(' ');
    if (blank < 0 || trimmed.left(blank).compare("bearer", Qt::CaseInsensitive) != 0)
        return {};
    return Digest(trimmed.mid(blank + 1).trimmed().toStdString());
}

std::optional<std::pair<std::string, std::int64_t>> LocalService::bearer(const QByteArray& authorization) const
{
    const std::string digest = bearerDigest(authorization);
    if (digest.empty())
        return std::nullopt;
    return _store->FindToken(digest);
}

std::string LocalService::authorise(Call& call, bool acceptExpired, bool needsKey)
{
    if (call.user)
        return *call.user;
    const QByteArray authorization = call.Header("authorization").trimmed();
    const qsizetype blank = authorization.indexOf(' ');
    if (blank < 0 || authorization.left(blank).compare("bearer", Qt::CaseInsensitive) != 0)
        throw HttpError{401, "Unauthorized"};
    const QByteArray key = call.Header("x-api-key");
    if (needsKey && key.toStdString() != _apiKey)
        throw HttpError{401, "Unauthorized"};
    const auto found = bearer(authorization);
    if (!found)
        throw HttpError{401, "Unauthorized"};
    if (!acceptExpired && found->second <= _options.Clock())
        throw HttpError{401, "The token has expired."};
    call.signedUntil = found->second;
    BoundedTcpServer::SignedIn(call.socket, found->first);
    return found->first;
}

Json LocalService::tokenRecord(Store& store, const std::string& user)
{
    const std::string secret = RandomToken();
    const std::int64_t now = _options.Clock();
    const std::int64_t expires = now + _options.TokenLifetime.count() * TICKS_PER_SECOND;
    // An expired token is still good for one renewal, for a while; after a week it is gone.
    store.PurgeExpired(now - std::chrono::seconds(std::chrono::hours(24 * 7)).count() * TICKS_PER_SECOND);
    store.AddToken(Digest(secret), user, expires);
    return Json{{"access_token", secret}, {"token_type", "bearer"},  {"expires_in", _options.TokenLifetime.count()},
                {"userName", user},       {".issued", rfc1123(now)}, {".expires", rfc1123(expires)}};
}

LocalService::Reply LocalService::location(Call& call)
{
    Json answer{{"uri", Address().toString().toStdString() + "/api/"}, {"version", "v1"}, {"key", _apiKey}};
    // A launcher asks the service to prove that it is its user's own before it hands out a credential for it.
    const QByteArray challenge = call.Header("x-challenge");
    if (!challenge.isEmpty() && challenge.size() <= MAX_CHALLENGE) {
        answer["instance"] = _instance;
        answer["proof"] = ServiceProof(_proofKey, _port, _instance, challenge.toStdString());
    }
    const QByteArray uuid = call.Header("x-uuid");
    if (!uuid.isEmpty())
        if (const auto user = call.store->TakeLaunchCredential(Digest(uuid.toStdString()), _options.Clock(), _instance))
            answer["token"] = tokenRecord(*call.store, *user);
    return {200, QByteArray::fromStdString(answer.dump())};
}

LocalService::Reply LocalService::token(Call& call)
{
    auto field = [&](const char* name) { return formField(call.body, name); };
    if (field("grant_type") != "password")
        return {400, QByteArray::fromStdString(Json{{"error", "unsupported_grant_type"}}.dump())};
    const std::string user = field("username");
    if (!call.store->CheckPassword(user, field("password")))
        return {
            400,
            QByteArray::fromStdString(
                Json{{"error", "invalid_grant"}, {"error_description", "The user name or password is wrong."}}.dump())};
    return {200, QByteArray::fromStdString(tokenRecord(*call.store, user).dump())};
}

LocalService::Reply LocalService::refresh(Call& call)
{
    // The token that comes along may have expired: renewing it is what this call is for.
    const std::string user = authorise(call, true);
    const Json body = parseObject(call.body, _options.MaxDocumentTree);
    const std::string name = textMember(body, "username").value_or("");
    if (name != user || !call.store->CheckPassword(user, textMember(body, "password").value_or("")))
        throw HttpError{400, "The user name or password is wrong."};
    return {200, QByteArray::fromStdString(tokenRecord(*call.store, user).dump())};
}

LocalService::Reply LocalService::remoteRun(Call& call, const QStringList& segments)
{
    const std::string user = authorise(call);
    if (segments.empty())
        throw HttpError{404, "Not found"};
    const int id = idOf(segments[0]);
    forgetEndedRuns();
    const auto found = _runs.find(id);
    if (found == _runs.end() || found->second.record["user"] != user)
        throw HttpError{404, "No such run."};
    if (segments.size() == 2 && segments[1] == "Results" && call.Is(QHttpServerRequest::Method::Get))
        return {200, found->second.Answer()};
    if (segments.size() == 2 && segments[1] == "Cancel" && call.Is(QHttpServerRequest::Method::Put)) {
        // A cancelled run has ended: its last answer is this one.
        RemoteRun run = std::move(found->second);
        _runs.erase(found);
        run.record["state"] = "Cancelled";
        return {200, run.Answer()};
    }
    throw HttpError{404, "Not found"};
}

bool LocalService::startsRun(const Call& call)
{
    const QStringList& s = call.segments;
    return s.size() == 4 && s[0] == "api" && s[1] == "v1" && s[2] == "ZVRO" &&
           call.Is(QHttpServerRequest::Method::Post);
}

void LocalService::forgetEndedRuns()
{
    const std::int64_t now = _options.Clock();
    std::erase_if(_runs, [now](const auto& entry) { return entry.second.until <= now; });
}

qsizetype LocalService::runRoom(const std::string& user)
{
    // What one user's runs keep is bounded, as what one request may send is: the runs are kept until the sign-in that
    // started them ends.
    forgetEndedRuns();
    qsizetype kept = 0;
    int runs = 0;
    for (const auto& [number, run] : _runs) {
        if (run.record["user"] != user)
            continue;
        kept += run.input.size();
        ++runs;
    }
    if (runs >= MAX_REMOTE_RUNS_PER_USER)
        throw HttpError{429, "The user has as many remote runs as one user may."};
    return std::max<qsizetype>(0, _options.MaxBody - kept);
}

void LocalService::readRunInput(Call& call, RunStart& run) const
{
    const auto stored = call.store->FindProjectRow(run.project);
    if (!stored || !mayRead(*stored, *call.user))
        throw HttpError{404, "No such project."};
    inflate(call, static_cast<std::size_t>(run.room));
    if (call.body.size() > run.room)
        throw HttpError{413, "The remote runs of the user hold as much input as one user may."};
    // Kept as text, which takes a fraction of what its tree would.
    run.input = QByteArray::fromStdString(parseObject(call.body, _options.MaxDocumentTree).dump());
}

LocalService::Reply LocalService::startRun(const Call& call, const RunStart& run)
{
    // Other runs of the user may have started while this one's input was read.
    if (run.input.size() > runRoom(*call.user))
        throw HttpError{413, "The remote runs of the user hold as much input as one user may."};
    const int number = ++_lastRun;
    _runs[number] = {Json{{"run", number}, {"project", run.project}, {"user", *call.user}, {"state", "Accepted"}},
                     run.input, call.signedUntil};
    return {200, QByteArray::number(number), "text/plain; charset=utf-8"};
}

QByteArray LocalService::RemoteRun::Answer() const
{
    QByteArray answer = QByteArray::fromStdString(record.dump());
    answer.chop(1);
    return answer + ",\"input\":" + input + '}';
}

LocalService::Reply LocalService::hub(Call& call, const QString& action)
{
    const std::string user = authorise(call, false, false);
    const QString token = call.query.queryItemValue(QStringLiteral("connectionToken"), QUrl::FullyDecoded);
    if (action == "negotiate" && call.Is(QHttpServerRequest::Method::Get))
        return {200,
                QByteArray::fromStdString(_hub->Negotiate(user, bearerDigest(call.Header("authorization"))).dump())};
    if (action == "start" && call.Is(QHttpServerRequest::Method::Get)) {
        const auto started = _hub->Start(token, user);
        if (!started)
            throw HttpError{400, "Unknown connection."};
        return {200, QByteArray::fromStdString(started->dump())};
    }
    const bool polling = call.query.queryItemValue(QStringLiteral("transport")) == QLatin1String("longPolling");
    if (polling && action == "connect") {
        const auto greeting = _hub->Owns(token, user) ? _hub->ConnectLongPolling(token) : std::nullopt;
        if (!greeting)
            throw HttpError{400, "Unknown connection."};
        return {200, QByteArray::fromStdString(greeting->dump())};
    }
    if (polling && (action == "poll" || action == "reconnect")) {
        if (!_hub->Owns(token, user))
            throw HttpError{400, "Unknown connection."};
        _hub->Poll(token, call.responder ? std::move(*call.responder) : makeResponder(*call.request, call.socket),
                   call.socket);
        return {200, {}, {}, true};
    }
    if (action == "ping" && call.Is(QHttpServerRequest::Method::Get))
        return {200, R"({"Response":"pong"})"};
    if (action == "abort" && call.Is(QHttpServerRequest::Method::Post)) {
        if (_hub->Owns(token, user))
            _hub->Abort(token);
        return {200, {}, {}};
    }
    throw HttpError{404, "Not found"};
}

} // namespace quorvik::local_service
