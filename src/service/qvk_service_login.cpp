#include "service/qvk_service.h"

#include "base/errors.h"
#include "service/hub_connection.h"
#include "service/reactor_service.h"
#include "service/signal_wait.h"
#include "service/zvro_service.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

namespace quorvik::service {

namespace {

OptionalText textMember(const Json& json, std::string_view name)
{
    const Json* member = FindAnyCase(json, name);
    if (!member || member->is_null())
        return std::nullopt;
    return member->is_string() ? member->get<std::string>() : member->dump();
}

/// The token endpoint writes its dates as "Mon, 28 Dec 2026 15:00:00 GMT"; ISO dates are read too.
std::optional<DateTime> dateMember(const Json& json, std::string_view name)
{
    const OptionalText text = textMember(json, name);
    if (!text)
        return std::nullopt;
    QDateTime date = QDateTime::fromString(QString::fromStdString(*text), Qt::RFC2822Date);
    if (!date.isValid())
        date = QDateTime::fromString(QString::fromStdString(*text), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
    return DateTime(UNIX_EPOCH_TICKS + date.toMSecsSinceEpoch() * 10'000);
}

} // namespace

QVKService::AuthenticationToken QVKService::AuthenticationToken::FromJson(const Json& json)
{
    if (!json.is_object())
        throw FormatError("The token is not a JSON object.");
    AuthenticationToken token;
    token.Access_token = textMember(json, "access_token");
    token.Token_type = textMember(json, "token_type");
    if (const Json* expiresIn = FindAnyCase(json, "expires_in"); expiresIn && expiresIn->is_number_integer())
        token.Expires_in = expiresIn->get<int>();
    token.UserName = textMember(json, "userName");
    token.Issued = dateMember(json, ".issued");
    token.Expires = dateMember(json, ".expires");
    token.Scope = textMember(json, "scope");
    token.Api1_uri = textMember(json, "api1_uri");
    return token;
}

OptionalText QVKService::LoginUserName() const
{
    return policy.Token ? policy.Token->UserName : std::nullopt;
}

QCoro::Task<bool> QVKService::LoginAsync(std::string username, std::string password)
{
    if (policy.Token)
        co_return false;
    // The sign-in this login makes, once its token is in. A log-off ends it and may let another begin: an answer to
    // this one that comes later ends nothing of that other.
    std::optional<std::uint64_t> signIn;
    const std::uint64_t endedBefore = _endedSignIns;
    // The answer may come after the service has gone, as when a later launch replaced it.
    const std::shared_ptr<bool> alive = _alive;
    try {
        HttpContent content = HttpContent::Form({{"grant_type", "password"},
                                                 {"username", QByteArray::fromStdString(username)},
                                                 {"password", QByteArray::fromStdString(password)}});
        QCoro::Task<HttpResponse> request = RequestAsync(RequestType::LOGIN, QString(), std::move(content));
        const HttpResponse response = co_await std::move(request);
        if (!*alive)
            co_return false;
        // Another sign-in set its token while this answer was on its way: this login came while signed in, and
        // touches nothing of that one, whatever its own answer. Nor does it sign in once such a sign-in has come and
        // gone: whoever asked for it has been followed by another user since.
        if (policy.Token || _endedSignIns != endedBefore)
            co_return false;
        if (response.IsSuccessStatusCode()) {
            policy.Token = AuthenticationToken::FromJson(DeserializeFromStream(response.Content()));
            signIn = CurrentSignIn();
        }
        if (!policy.Token || !policy.Token->Access_token)
            throw InvalidOperationError("Authentication failed");
        co_await signInSequence();
        co_return true;
    } catch (...) {
        if (!*alive)
            co_return false;
        // What the sign-in loaded before it failed goes with it, as at log-off: the next user finds none of it.
        if (IsStillSignedIn(signIn))
            Logoff();
        // Once another user has signed in, this login's failure is not that user's to hear of.
        if (!IsAnotherSignedIn(signIn))
            _lastError = service::LastError(std::current_exception());
        co_return false;
    }
}

std::optional<std::uint64_t> QVKService::CurrentSignIn() const
{
    if (!policy.Token)
        return std::nullopt;
    return _endedSignIns;
}

bool QVKService::IsStillSignedIn(std::optional<std::uint64_t> signIn) const
{
    return signIn && CurrentSignIn() == signIn;
}

bool QVKService::IsAnotherSignedIn(std::optional<std::uint64_t> signIn) const
{
    const std::optional<std::uint64_t> held = CurrentSignIn();
    return held && held != signIn;
}

void QVKService::noteFailure(std::optional<std::uint64_t> signIn, service::LastError error)
{
    if (!IsAnotherSignedIn(signIn))
        _lastError = std::move(error);
}

QCoro::Task<> QVKService::signInSequence()
{
    // A log-off while the catalogues load ends this sign-in: nothing of it may come back afterwards. A token renewed
    // meanwhile keeps it.
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    const std::shared_ptr<bool> alive = _alive;
    co_await LoadAgentModelsAsync(false);
    if (!*alive || !IsStillSignedIn(signIn))
        throw InvalidOperationError("Unauthorized");
    co_await LoadIconImageDataAsync();
    if (!*alive || !IsStillSignedIn(signIn))
        throw InvalidOperationError("Unauthorized");
    co_await RefreshProjectListAsync();
    if (!*alive || !IsStillSignedIn(signIn))
        throw InvalidOperationError("Unauthorized");
    ZVRO = std::make_unique<ZVROService>(*this);
    ReactorService = std::make_unique<service::ReactorService>(*this);
    if (hubConnection) {
        hubConnection->SetHeader("Authorization", policy.Token->Authorization());
        _hubStopping = false;
        try {
            co_await hubConnection->Start();
        } catch (...) {
            // A start that a log-off stopped ends the sign-in as a log-off does at any other step.
            if (!*alive || !IsStillSignedIn(signIn))
                throw InvalidOperationError("Unauthorized");
            throw;
        }
        // One who heard the hub come up may have logged off before the start returned.
        if (!*alive || !IsStillSignedIn(signIn))
            throw InvalidOperationError("Unauthorized");
    }
}

QCoro::Task<bool> QVKService::RefreshAuthAsync(std::string password)
{
    if (!policy.Token) {
        _lastError = service::LastError(models::MissingArgumentError("token"));
        co_return false;
    }
    const std::optional<std::uint64_t> signIn = CurrentSignIn();
    // Renewals may overlap: only the answer to the latest one counts, whichever comes first.
    const std::uint64_t renewal = ++_renewals;
    const std::shared_ptr<bool> alive = _alive;
    bool renewed = false;
    try {
        const Json body{
            {"username", LoginUserName().value_or("")}, {"password", password}, {"guid", policy.AuthUUID.value_or("")}};
        QCoro::Task<HttpResponse> request =
            RequestAsync(RequestType::REFRESH, QStringLiteral("/Default"), HttpContent::Json(body.dump()));
        const HttpResponse response = co_await std::move(request);
        if (!*alive)
            co_return false;
        // The sign-in ended while the answer was on its way: the answer no longer belongs to anyone.
        if (!IsStillSignedIn(signIn))
            throw InvalidOperationError("Unauthorized");
        if (renewal == _renewals) {
            std::optional<AuthenticationToken> token;
            if (response.IsSuccessStatusCode())
                token = AuthenticationToken::FromJson(DeserializeFromStream(response.Content()));
            if (!token || !token->Access_token)
                throw InvalidOperationError("Authentication failed");
            policy.Token = std::move(token);
            // The hub sends its header again at every restart; an expired one would keep it from ever coming back.
            if (hubConnection)
                hubConnection->SetHeader("Authorization", policy.Token->Authorization());
            renewed = true;
        }
    } catch (...) {
        if (!*alive)
            co_return false;
        // A renewal for a user who has gone tells the one signed in since nothing, and one overtaken by a later
        // renewal tells nothing at all.
        if (!IsAnotherSignedIn(signIn) && renewal == _renewals)
            _lastError = service::LastError(std::current_exception());
    }
    if (renewal != _renewals) {
        // A later renewal was sent meanwhile: this answer, good or bad, is left for that one's, which is the one
        // whose caller hears of it too. Its user typed the password again to stay signed in, not to be told of a
        // failure while the renewal that counts may yet succeed.
        QCoro::Task<bool> latest = latestRenewal(signIn);
        co_return co_await std::move(latest);
    }
    _endedRenewal = renewal;
    _latestRenewed = renewed;
    emit RenewalEnded();
    co_return renewed;
}

QCoro::Task<bool> QVKService::latestRenewal(std::optional<std::uint64_t> signIn)
{
    const std::shared_ptr<bool> alive = _alive;
    // The latest renewal ends at the latest when its request times out.
    while (_endedRenewal != _renewals && IsStillSignedIn(signIn)) {
        QCoro::Task<bool> ending = WaitForSignalWhileAlive(this, &QVKService::RenewalEnded, policy.RequestTimeout);
        co_await std::move(ending);
        if (!*alive)
            co_return false;
    }
    co_return IsStillSignedIn(signIn) && _latestRenewed;
}

void QVKService::Logoff()
{
    if (!policy.Token)
        return;
    _iconList->clear();
    _iconListLoadingState.reset();
    _iconListLoadingError.reset();
    {
        const std::scoped_lock guard(_myProjectListLock);
        _myProjectList.clear();
    }
    {
        const std::scoped_lock guard(_sharedProjectListLock);
        _sharedProjectList.clear();
    }
    const bool loading = _projectSummary.IsLoading;
    _projectSummary.Initialize();
    _projectSummary.IsLoading = loading;
    ZVRO.reset();
    ReactorService.reset();
    ++_endedSignIns;
    policy.Clear();
    if (hubConnection) {
        _hubStopping = true;
        tryingToReconnect = false;
        [](HubConnection* hub) -> QCoro::Task<> { co_await hub->Stop(std::chrono::seconds(30)); }(hubConnection.get());
        hubConnection->ClearHeaders();
    }
}

} // namespace quorvik::service
