// Signing in: the bearer tokens, the service's location with its proof and a launch credential's token, a token for a
// password, and renewing one.

#include "server/local_service.h"
#include "server/local_service_call.h"

#include "base/errors.h"
#include "server/bounded_tcp_server.h"
#include "server/credentials.h"
#include "server/service_proof.h"

#include <QDateTime>
#include <QLocale>

namespace quorvik::local_service {

namespace {

std::string rfc1123(std::int64_t ticks)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch((ticks - UNIX_EPOCH_TICKS) / 10000, Qt::UTC);
    return QLocale::c().toString(time, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toStdString();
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

/// A challenge longer than this is not answered: a checker's is 64 characters.
constexpr qsizetype MAX_CHALLENGE = 256;

} // namespace

std::string LocalService::signInName(const Call& call)
{
    return call.user ? *call.user : formField(call.body, "username");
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

} // namespace quorvik::local_service
