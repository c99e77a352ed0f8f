#include "server/local_service.h"

#include "base/deflate.h"
#include "base/errors.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "server/credentials.h"
#include "server/icons.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>

namespace quorvik::local_service {

namespace {

constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
constexpr auto LAUNCH_CREDENTIAL_LIFETIME = std::chrono::minutes(10);
constexpr const char* EXPORT_FORMAT = "quorvik-export";

/// A request that the service refuses, with the status and the text it answers.
struct HttpError
{
    int status;
    std::string message;
};

QByteArray messageBody(const std::string& message)
{
    return QByteArray::fromStdString(Json{{"message", message}}.dump());
}

std::string rfc1123(std::int64_t ticks)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch((ticks - UNIX_EPOCH_TICKS) / 10000, Qt::UTC);
    return QLocale::c().toString(time, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toStdString();
}

Json parseObject(const QByteArray& body)
{
    const Json json = Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (json.is_discarded())
        throw HttpError{400, "The body is not JSON."};
    return json;
}

std::optional<std::string> textMember(const Json& json, const char* name)
{
    const auto member = json.find(name);
    if (member == json.end() || !member->is_string())
        return std::nullopt;
    return member->get<std::string>();
}

int intMember(const Json& json, const char* name, int fallback)
{
    const auto member = json.find(name);
    return member != json.end() && member->is_number_integer() ? member->get<int>() : fallback;
}

Access accessOf(int value)
{
    switch (value) {
    case 0:
        return Access::None;
    case 1:
        return Access::Read;
    case 2:
        return Access::Write;
    case 8:
        return Access::System;
    default:
        throw HttpError{400, "Unknown access level."};
    }
}

bool isCanonicalNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

int idOf(const QString& text)
{
    if (!isCanonicalNumber(text))
        throw HttpError{404, "No such project."};
    return text.toInt();
}

QByteArray headerOf(const QHttpServerRequest& request, const QByteArray& name)
{
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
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

/// Answers this large and larger go gzipped to a client that accepts it.
constexpr qsizetype COMPRESSED_ANSWER_SIZE = 32 << 10;
/// What a connection may send beyond the largest body: its request lines and headers.
constexpr qint64 HEADER_ALLOWANCE = 1 << 20;

/// Cuts off a connection that sends more than it may, before the HTTP layer has buffered all of it.
class BoundedTcpServer : public QTcpServer
{
public:
    BoundedTcpServer(qint64 limit, QObject* parent) : QTcpServer(parent), _limit(limit) {}

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        // Connected first, so this runs before the HTTP layer reads what came.
        connect(socket, &QTcpSocket::readyRead, socket, [socket, limit = _limit] {
            const qint64 received = socket->property("received").toLongLong() + socket->bytesAvailable();
            socket->setProperty("received", received);
            if (received > limit)
                socket->abort();
        });
        addPendingConnection(socket);
    }

private:
    qint64 _limit;
};

} // namespace

/// One request, as the routes read it.
struct LocalService::Call
{
    QHttpServerRequest::Method method;
    QStringList segments;
    QUrlQuery query;
    const QHttpServerRequest& request;
    QByteArray body;
    QTcpSocket* socket = nullptr;

    QByteArray Header(const QByteArray& name) const { return headerOf(request, name); }
    bool Is(QHttpServerRequest::Method wanted) const { return method == wanted; }
};

std::int64_t LocalService::WallClock()
{
    return UNIX_EPOCH_TICKS + QDateTime::currentMSecsSinceEpoch() * 10'000;
}

LocalService::LocalService(Options options, QObject* parent)
    : QAbstractHttpServer(parent), _options(std::move(options)), _store(std::make_unique<Store>(_options.DatabasePath)),
      _hub(std::make_unique<HubServer>(_options.HubTiming))
{
    if (!_options.Clock)
        _options.Clock = &LocalService::WallClock;
    // The key is made once per database; it is not a secret of the program.
    if (const auto key = _store->Setting("api_key"))
        _apiKey = *key;
    else
        _store->SetSetting("api_key", _apiKey = RandomToken());
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, &LocalService::onWebSocket);
    if (const auto users = _store->Users(); !users.empty())
        ImportExamples(users.front());
}

LocalService::~LocalService()
{
    _hub->CloseAll();
}

quint16 LocalService::Listen(quint16 port)
{
    auto* server = new BoundedTcpServer(_options.MaxBody + HEADER_ALLOWANCE, this);
    if (!server->listen(QHostAddress::LocalHost, port)) {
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

std::string LocalService::CreateLaunchCredential(const std::string& user)
{
    const std::string credential = RandomLaunchCredential();
    _store->AddLaunchCredential(Digest(credential), user,
                                _options.Clock() +
                                    std::chrono::seconds(LAUNCH_CREDENTIAL_LIFETIME).count() * TICKS_PER_SECOND);
    return credential;
}

void LocalService::ImportExamples(const std::string& user)
{
    if (_store->Setting("examples_imported") || !_options.ExamplesFolder.exists())
        return;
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
        try {
            store(std::move(document), std::nullopt, user);
        } catch (const HttpError&) {
        }
    }
    _store->SetSetting("examples_imported", "1");
}

bool LocalService::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QStringList segments = request.url().path().split('/', Qt::SkipEmptyParts);
    if (headerOf(request, "upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        // Accepting means answering nothing here: the socket is handed to the hub.
        Call call{request.method(), segments, request.query(), request, {}};
        try {
            const std::string user = authorise(call, false, false);
            const QString token = call.query.queryItemValue(QStringLiteral("connectionToken"), QUrl::FullyDecoded);
            const bool hubPath = segments.size() == 3 && segments[0] == "api" && segments[1] == "signalr" &&
                                 (segments[2] == "connect" || segments[2] == "reconnect");
            if (hubPath && _options.HubTiming.WebSockets && _hub->Owns(token, user))
                return true;
            _refusedUpgrade = hubPath ? 400 : 404;
        } catch (const HttpError& error) {
            _refusedUpgrade = error.status;
        }
        return false;
    }

    Reply reply;
    try {
        if (request.body().size() > _options.MaxBody)
            throw HttpError{413, "The body is too large."};
        QByteArray body = request.body();
        if (headerOf(request, "content-encoding").trimmed().compare("gzip", Qt::CaseInsensitive) == 0) {
            try {
                const std::string inflated = Inflate(std::string_view(body.constData(), body.size()),
                                                     DeflateFrame::Gzip, _options.MaxInflatedBody);
                body = QByteArray(inflated.data(), static_cast<qsizetype>(inflated.size()));
            } catch (const FormatError&) {
                throw HttpError{400, "The compressed body is damaged or too large."};
            }
        }
        Call call{request.method(), segments, request.query(), request, std::move(body), socket};
        emit RequestReceived(methodName(request.method()),
                             request.url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority), request.headers(),
                             call.body);
        reply = route(call);
    } catch (const HttpError& error) {
        reply = {error.status, messageBody(error.message)};
    } catch (const nlohmann::json::exception&) {
        reply = {400, messageBody("The body does not have the expected form.")};
    } catch (const std::exception&) {
        reply = {500, messageBody("The service could not complete the request.")};
    }

    if (reply.Deferred)
        return true;
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.Status));
    if (!reply.ContentType.isEmpty())
        responder.writeHeader("Content-Type", reply.ContentType);
    if (reply.Body.size() >= COMPRESSED_ANSWER_SIZE && reply.ContentType.startsWith("application/json") &&
        headerOf(request, "accept-encoding").contains("gzip")) {
        const std::string packed =
            Deflate(std::string_view(reply.Body.constData(), reply.Body.size()), DeflateFrame::Gzip);
        reply.Body = QByteArray(packed.data(), static_cast<qsizetype>(packed.size()));
        responder.writeHeader("Content-Encoding", "gzip");
    }
    responder.writeHeader("Content-Length", QByteArray::number(reply.Body.size()));
    responder.writeBody(reply.Body);
    return true;
}

void LocalService::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const int status = _refusedUpgrade ? _refusedUpgrade : 404;
    _refusedUpgrade = 0;
    const QByteArray body = messageBody(status == 401 ? "Unauthorized" : "Not found");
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
        if (s[3] == "Export" && get && s.size() <= 5)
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

std::string LocalService::authorise(Call& call, bool acceptExpired, bool needsKey)
{
    const QByteArray authorization = call.Header("authorization").trimmed();
    const qsizetype blank = authorization.indexOf(' ');
    if (blank < 0 || authorization.left(blank).compare("bearer", Qt::CaseInsensitive) != 0)
        throw HttpError{401, "Unauthorized"};
    const QByteArray key = call.Header("x-api-key");
    if (needsKey && key.toStdString() != _apiKey)
        throw HttpError{401, "Unauthorized"};
    const QByteArray secret = authorization.mid(blank + 1).trimmed();
    const auto found = _store->FindToken(Digest(secret.toStdString()));
    if (!found)
        throw HttpError{401, "Unauthorized"};
    if (!acceptExpired && found->second <= _options.Clock())
        throw HttpError{401, "The token has expired."};
    return found->first;
}

Json LocalService::tokenRecord(const std::string& user)
{
    const std::string secret = RandomToken();
    const std::int64_t now = _options.Clock();
    const std::int64_t expires = now + _options.TokenLifetime.count() * TICKS_PER_SECOND;
    // An expired token is still good for one renewal, for a while; after a week it is gone.
    _store->PurgeExpired(now - std::chrono::seconds(std::chrono::hours(24 * 7)).count() * TICKS_PER_SECOND);
    _store->AddToken(Digest(secret), user, expires);
    return Json{{"access_token", secret}, {"token_type", "bearer"},  {"expires_in", _options.TokenLifetime.count()},
                {"userName", user},       {".issued", rfc1123(now)}, {".expires", rfc1123(expires)}};
}

LocalService::Reply LocalService::location(Call& call)
{
    Json answer{{"uri", Address().toString().toStdString() + "/api/"}, {"version", "v1"}, {"key", _apiKey}};
    const QByteArray uuid = call.Header("x-uuid");
    if (!uuid.isEmpty())
        if (const auto user = _store->TakeLaunchCredential(Digest(uuid.toStdString()), _options.Clock()))
            answer["token"] = tokenRecord(*user);
    return {200, QByteArray::fromStdString(answer.dump())};
}

LocalService::Reply LocalService::token(Call& call)
{
    const QUrlQuery form(QString::fromUtf8(call.body).replace('+', ' '));
    auto field = [&](const char* name) {
        return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded).toStdString();
    };
    if (field("grant_type") != "password")
        return {400, QByteArray::fromStdString(Json{{"error", "unsupported_grant_type"}}.dump())};
    const std::string user = field("username");
    if (!_store->CheckPassword(user, field("password")))
        return {
            400,
            QByteArray::fromStdString(
                Json{{"error", "invalid_grant"}, {"error_description", "The user name or password is wrong."}}.dump())};
    return {200, QByteArray::fromStdString(tokenRecord(user).dump())};
}

LocalService::Reply LocalService::refresh(Call& call)
{
    // The token that comes along may have expired: renewing it is what this call is for.
    const std::string user = authorise(call, true);
    const Json body = parseObject(call.body);
    const std::string name = textMember(body, "username").value_or("");
    if (name != user || !_store->CheckPassword(user, textMember(body, "password").value_or("")))
        throw HttpError{400, "The user name or password is wrong."};
    return {200, QByteArray::fromStdString(tokenRecord(user).dump())};
}

LocalService::Reply LocalService::agentModels(Call& call)
{
    authorise(call);
    QFile file(_options.DataFolder.filePath(QStringLiteral("agent_models.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {200, "[]"};
    // The catalogue holds every header in English and Japanese; a client gets those of the language it asks for.
    // A catalogue that cannot be read as one goes out as it stands, for the client to report.
    const QByteArray text = file.readAll();
    const std::string culture = call.query.queryItemValue(QStringLiteral("lang"), QUrl::FullyDecoded).toStdString();
    try {
        const models::Json served = models::LocalizeAgentModelCatalogue(std::string_view(text.constData(), text.size()),
                                                                        culture, file.fileName().toStdString());
        return {200, QByteArray::fromStdString(served.dump())};
    } catch (const FormatError&) {
        return {200, text};
    }
}

LocalService::Reply LocalService::imageDatas(Call& call)
{
    authorise(call);
    Json list = Json::array();
    for (const Icon& icon : icons()) {
        Json item{
            {"Id", icon.Id}, {"Type", icon.Type}, {"Name", icon.Name.toStdString()}, {"Desc", icon.Desc.toStdString()}};
        // Annotation icons travel with the list; the members' pictures are fetched one by one.
        item["Data"] = icon.Type < 0x100 ? Json(icon.Png.toBase64().toStdString()) : Json();
        list.push_back(std::move(item));
    }
    return {200, QByteArray::fromStdString(list.dump())};
}

LocalService::Reply LocalService::icon(Call& call, int type)
{
    authorise(call);
    for (const Icon& icon : icons())
        if (icon.Type == type && type >= 0x100 && !icon.Png.isEmpty())
            return {200, icon.Png, "image/png"};
    throw HttpError{404, "No such icon."};
}

LocalService::Reply LocalService::picture(Call& call, int id)
{
    const std::string user = authorise(call);
    const auto found = _store->FindPicture(id);
    const auto project = found ? _store->FindProject(found->first) : std::nullopt;
    if (!project || !mayRead(*project, user))
        throw HttpError{404, "No such picture."};
    return {200, found->second, "image/png"};
}

const std::vector<Icon>& LocalService::icons() const
{
    return _options.IconSet ? *_options.IconSet : Icons();
}

bool LocalService::mayRead(const ProjectRecord& project, const std::string& user) const
{
    return project.Owner == user || project.Share != Access::None;
}

bool LocalService::mayWrite(const ProjectRecord& project, const std::string& user) const
{
    return project.Owner == user || project.Share == Access::Write || project.Share == Access::System;
}

LocalService::Reply LocalService::summary(Call& call)
{
    const std::string user = authorise(call);
    int mine = 0;
    int others = 0;
    std::set<std::string> tags;
    for (const ProjectRecord& project : _store->VisibleProjects(user)) {
        (project.Owner == user ? mine : others) += 1;
        tags.insert(project.Tags.begin(), project.Tags.end());
    }
    Json tagList = Json::array();
    for (const std::string& tag : tags)
        tagList.push_back(tag);
    return {200, QByteArray::fromStdString(
                     Json{{"MyProjects", mine}, {"SharedByOthers", others}, {"Tags", tagList}}.dump())};
}

LocalService::Reply LocalService::rows(Call& call)
{
    const std::string user = authorise(call);
    auto value = [&](const char* key) -> std::optional<QString> {
        if (!call.query.hasQueryItem(QString::fromLatin1(key)))
            return std::nullopt;
        return call.query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    };
    auto stamp = [&](const char* key) -> std::optional<std::int64_t> {
        const auto text = value(key);
        bool ok = false;
        const std::int64_t ticks = text ? text->toLongLong(&ok) : 0;
        return ok ? std::optional(ticks) : std::nullopt;
    };
    const auto pattern = value("pattern");
    QStringList tags;
    if (const auto tagText = value("tags"))
        tags = tagText->split(',', Qt::SkipEmptyParts);
    const auto shared = value("shared");
    const auto count = value("cntMax");
    const int limit = count ? count->toInt() : -1;
    const auto last = stamp("last");
    const auto last2 = stamp("last2");

    std::vector<const ProjectRecord*> mine;
    std::vector<const ProjectRecord*> others;
    const std::vector<ProjectRecord> visible = _store->VisibleProjects(user);
    for (const ProjectRecord& project : visible) {
        if (pattern && !pattern->isEmpty() &&
            !QString::fromStdString(project.Name).contains(*pattern, Qt::CaseInsensitive))
            continue;
        const bool hasTags = std::all_of(tags.begin(), tags.end(), [&](const QString& tag) {
            return std::find(project.Tags.begin(), project.Tags.end(), tag.toStdString()) != project.Tags.end();
        });
        if (!hasTags)
            continue;
        (project.Owner == user ? mine : others).push_back(&project);
    }
    auto after = [](std::vector<const ProjectRecord*>& list, std::optional<std::int64_t> stampValue, int most) {
        if (stampValue)
            std::erase_if(list, [&](const ProjectRecord* project) { return project->Updated <= *stampValue; });
        if (most > 0 && static_cast<int>(list.size()) > most)
            list.resize(static_cast<std::size_t>(most));
    };
    Json answer = Json::array();
    auto appendRows = [&](const std::vector<const ProjectRecord*>& list) {
        for (const ProjectRecord* project : list)
            answer.push_back(project->Row());
    };
    if (shared) {
        const bool wantShared = shared->compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
        std::vector<const ProjectRecord*>& selected = wantShared ? others : mine;
        after(selected, last, limit);
        appendRows(selected);
    } else {
        after(mine, last, limit);
        after(others, last2, limit);
        appendRows(mine);
        appendRows(others);
    }
    return {200, QByteArray::fromStdString(answer.dump())};
}

LocalService::Reply LocalService::getProject(Call& call, int id)
{
    const std::string user = authorise(call);
    const auto project = _store->FindProject(id);
    if (!project || !mayRead(*project, user))
        throw HttpError{404, "No such project."};
    return {200, QByteArray::fromStdString(project->Document)};
}

LocalService::Reply LocalService::saveProject(Call& call, std::optional<int> id)
{
    const std::string user = authorise(call);
    Json document = parseObject(call.body);
    if (!document.is_object())
        throw HttpError{400, "The project is not a JSON object."};
    if (id) {
        const auto existing = _store->FindProject(*id);
        if (!existing || !mayRead(*existing, user))
            throw HttpError{404, "No such project."};
        if (!mayWrite(*existing, user))
            throw HttpError{403, "The project may not be changed."};
        if (existing->Owner != user &&
            accessOf(intMember(document, "access", static_cast<int>(existing->Share))) != existing->Share)
            throw HttpError{403, "Only the project owner can change the Access property."};
    }
    const ProjectRecord stored = store(std::move(document), id, user);
    return {200, QByteArray::fromStdString(stored.Document)};
}

ProjectRecord LocalService::store(Json document, std::optional<int> id, const std::string& user)
{
    const auto name = textMember(document, "name");
    if (!name || QString::fromStdString(*name).trimmed().isEmpty())
        throw HttpError{400, "The project has no name."};

    Store::Transaction transaction(*_store);
    ProjectRecord record;
    std::optional<Access> before;
    if (id) {
        record = _store->FindProject(*id).value();
        before = record.Share;
    }
    record.Name = *name;
    record.Desc = textMember(document, "desc");
    record.Share = accessOf(intMember(document, "access", static_cast<int>(record.Share)));
    record.Version = textMember(document, "version");
    record.Tags.clear();
    if (document.contains("tags") && document["tags"].is_array())
        for (const Json& tag : document["tags"])
            if (tag.is_string())
                record.Tags.push_back(tag.get<std::string>());
    record.Extended =
        document.contains("extended") && document["extended"].is_object() ? document["extended"] : Json::object();
    const std::int64_t stamp = _store->NextStamp(_options.Clock());
    record.Updated = stamp;
    if (!id) {
        record.Owner = user;
        record.Created = stamp;
        record.Document = "{}";
        record.Id = _store->InsertProject(record);
    }

    auto stampAll = [&](const char* listName) {
        if (!document.contains(listName) || !document[listName].is_array())
            return;
        for (Json& item : document[listName])
            if (item.is_object())
                item["updated"] = stamp;
    };
    stampAll("productionProcesses");
    stampAll("layouts");
    if (document.contains("layouts") && document["layouts"].is_array())
        for (Json& layout : document["layouts"]) {
            if (!layout.is_object() || !layout.contains("background") || !layout["background"].is_object())
                continue;
            Json& background = layout["background"];
            const auto data = textMember(background, "data");
            if (data && !data->empty()) {
                const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(*data));
                const int pictureId = intMember(background, "id", 0);
                if (pictureId <= 0 || !_store->UpdatePicture(pictureId, record.Id, bytes))
                    background["id"] = _store->InsertPicture(record.Id, bytes);
            }
            // The bytes live in the picture table; an upload without them keeps the picture of its id.
            background.erase("data");
        }
    document["id"] = record.Id;
    document["owner"] = record.Owner;
    document["access"] = static_cast<int>(record.Share);
    document["updated"] = record.Updated;
    document["created"] = record.Created;
    record.Document = document.dump();
    _store->UpdateProject(record);
    transaction.Commit();
    notify(id ? 1 : 0, record, before);
    return record;
}

void LocalService::notify(int mode, const ProjectRecord& project, std::optional<Access> before)
{
    std::set<std::string> users{project.Owner};
    if (project.Share != Access::None || (before && *before != Access::None))
        for (const std::string& user : _store->Users())
            users.insert(user);
    _hub->ProjectChanged(users, mode, Json::array({project.Row()}));
}

LocalService::Reply LocalService::saveRows(Call& call)
{
    const std::string user = authorise(call);
    const Json rows = parseObject(call.body);
    if (!rows.is_array())
        throw HttpError{400, "The rows are not a JSON array."};
    Json answer = Json::array();
    for (const Json& row : rows) {
        if (!row.is_object())
            throw HttpError{400, "A row is not a JSON object."};
        const int id = intMember(row, "Id", 0);
        const auto existing = _store->FindProject(id);
        if (!existing || !mayRead(*existing, user))
            throw HttpError{404, "No such project."};
        if (!mayWrite(*existing, user))
            throw HttpError{403, "The project may not be changed."};
        Json document = Json::parse(existing->Document);
        const int access = intMember(row, "Access", static_cast<int>(existing->Share));
        if (existing->Owner != user && accessOf(access) != existing->Share)
            throw HttpError{403, "Only the project owner can change the Access property."};
        if (const auto name = textMember(row, "Name"))
            document["name"] = *name;
        if (row.contains("Desc"))
            document["desc"] = row["Desc"].is_string() ? row["Desc"] : Json();
        document["access"] = access;
        if (row.contains("Tags") && row["Tags"].is_array())
            document["tags"] = row["Tags"];
        if (row.contains("Extended") && row["Extended"].is_object())
            document["extended"] = row["Extended"];
        answer.push_back(store(std::move(document), id, user).Row());
    }
    return {200, QByteArray::fromStdString(answer.dump())};
}

LocalService::Reply LocalService::deleteProject(Call& call, int id)
{
    const std::string user = authorise(call);
    const auto existing = _store->FindProject(id);
    if (!existing || !mayRead(*existing, user))
        throw HttpError{404, "No such project."};
    if (existing->Owner != user)
        throw HttpError{403, "Only the project owner can delete the project."};
    _store->DeleteProject(id);
    notify(2, *existing, existing->Share);
    return {200, {}, {}};
}

LocalService::Reply LocalService::exportProjects(Call& call, const QString& ids)
{
    const std::string user = authorise(call);
    Json projects = Json::array();
    for (const QString& text : ids.split(',', Qt::SkipEmptyParts)) {
        const auto project = _store->FindProject(idOf(text));
        if (!project || !mayRead(*project, user))
            throw HttpError{404, "No such project."};
        Json document = Json::parse(project->Document);
        Json pictures = Json::object();
        if (document.contains("layouts") && document["layouts"].is_array())
            for (const Json& layout : document["layouts"])
                if (layout.is_object() && layout.contains("background") && layout["background"].is_object()) {
                    const int pictureId = intMember(layout["background"], "id", 0);
                    if (const auto picture = _store->FindPicture(pictureId); picture && picture->first == project->Id)
                        pictures[std::to_string(pictureId)] = picture->second.toBase64().toStdString();
                }
        projects.push_back(Json{{"document", std::move(document)}, {"pictures", std::move(pictures)}});
    }
    const std::string text = Json{{"format", EXPORT_FORMAT}, {"version", 1}, {"projects", projects}}.dump();
    const std::string packed = Deflate(text, DeflateFrame::Gzip);
    return {200, QByteArray(packed.data(), static_cast<qsizetype>(packed.size())), "application/octet-stream"};
}

LocalService::Reply LocalService::importProjects(Call& call)
{
    const std::string user = authorise(call);
    std::string text;
    try {
        text = Inflate(std::string_view(call.body.constData(), call.body.size()), DeflateFrame::Gzip,
                       _options.MaxInflatedBody);
    } catch (const FormatError&) {
        throw HttpError{400, "This is not an export file."};
    }
    const Json file = Json::parse(text, nullptr, false);
    if (!file.is_object() || file.value("format", "") != EXPORT_FORMAT || !file.contains("projects") ||
        !file["projects"].is_array())
        throw HttpError{400, "This is not an export file."};
    Json answer = Json::array();
    for (const Json& entry : file["projects"]) {
        if (!entry.is_object() || !entry.contains("document") || !entry["document"].is_object())
            throw HttpError{400, "The export file holds a damaged project."};
        Json document = entry["document"];
        const Json pictures =
            entry.contains("pictures") && entry["pictures"].is_object() ? entry["pictures"] : Json::object();
        if (document.contains("layouts") && document["layouts"].is_array())
            for (Json& layout : document["layouts"])
                if (layout.is_object() && layout.contains("background") && layout["background"].is_object()) {
                    Json& background = layout["background"];
                    const std::string key = std::to_string(intMember(background, "id", 0));
                    background["id"] = 0;
                    if (pictures.contains(key) && pictures[key].is_string())
                        background["data"] = pictures[key];
                }
        document.erase("id");
        document["access"] = 0;
        answer.push_back(store(std::move(document), std::nullopt, user).Row());
    }
    return {200, QByteArray::fromStdString(answer.dump())};
}

LocalService::Reply LocalService::remoteRun(Call& call, const QStringList& segments)
{
    const std::string user = authorise(call);
    if (segments.empty())
        throw HttpError{404, "Not found"};
    const int id = idOf(segments[0]);
    if (segments.size() == 1 && call.Is(QHttpServerRequest::Method::Post)) {
        const auto project = _store->FindProject(id);
        if (!project || !mayRead(*project, user))
            throw HttpError{404, "No such project."};
        const int run = static_cast<int>(_runs.size()) + 1;
        _runs[run] = Json{
            {"run", run}, {"project", id}, {"user", user}, {"state", "Accepted"}, {"input", parseObject(call.body)}};
        return {200, QByteArray::number(run), "text/plain; charset=utf-8"};
    }
    const auto found = _runs.find(id);
    if (found == _runs.end() || found->second["user"] != user)
        throw HttpError{404, "No such run."};
    if (segments.size() == 2 && segments[1] == "Results" && call.Is(QHttpServerRequest::Method::Get))
        return {200, QByteArray::fromStdString(found->second.dump())};
    if (segments.size() == 2 && segments[1] == "Cancel" && call.Is(QHttpServerRequest::Method::Put)) {
        found->second["state"] = "Cancelled";
        return {200, QByteArray::fromStdString(found->second.dump())};
    }
    throw HttpError{404, "Not found"};
}

LocalService::Reply LocalService::hub(Call& call, const QString& action)
{
    const std::string user = authorise(call, false, false);
    const QString token = call.query.queryItemValue(QStringLiteral("connectionToken"), QUrl::FullyDecoded);
    if (action == "negotiate" && call.Is(QHttpServerRequest::Method::Get))
        return {200, QByteArray::fromStdString(_hub->Negotiate(user).dump())};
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
        _hub->Poll(token, makeResponder(call.request, call.socket), call.socket);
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
