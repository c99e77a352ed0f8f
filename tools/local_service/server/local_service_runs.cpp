// The remote runs and the hub's routes.

#include "server/local_service.h"
#include "server/local_service_call.h"

#include "base/errors.h"
#include "server/credentials.h"

#include <QHttpServerRequest>

#include <algorithm>

namespace quorvik::local_service {

namespace {

/// Remote runs that one user may keep at once.
constexpr int MAX_REMOTE_RUNS_PER_USER = 16;

} // namespace

// The first segment is the run's number and the second what to do with it. Ended runs are dropped
// before the lookup, so a run past its time gets the same 404 as one that never was.
LocalService::Reply LocalService::remoteRun(Call& call, const QStringList& segments)
{
    const std::string user = authorise(call);
    if (segments.empty())
        throw HttpError{404, "Not found"};
    const int id = idOf(segments[0]);
    forgetEndedRuns();
    const auto found = _runs.find(id);
    // Another user's run is answered like an unknown number, so the reply does not tell that it
    // exists.
    if (found == _runs.end() || found->second.record["user"] != user)
        throw HttpError{404, "No such run."};
    if (segments.size() == 2 && segments[1] == "Results" && call.Is(QHttpServerRequest::Method::Get))
        return {200, found->second.Answer()};
    if (segments.size() == 2 && segments[1] == "Cancel" && call.Is(QHttpServerRequest::Method::Put)) {
        // A cancelled run has ended: its last answer is this one.
        RemoteRun run = std::move(found->second);
        // Erasing destroys the element behind `found`, so the run has to be moved out first for
        // its answer to be built. Its input no longer counts in runRoom.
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
    // A run whose `until` equals the present tick has ended already.
    std::erase_if(_runs, [now](const auto& entry) { return entry.second.until <= now; });
}

// Gives the bytes of input the user may still add: with a MaxBody of 100 and runs keeping 30 and
// 50, that is 20. The result is never negative, as readRunInput casts a room to an unsigned size,
// where -1 would become a huge limit.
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
    // The new run is not counted yet: with 15 kept another may start, with 16 it is refused.
    if (runs >= MAX_REMOTE_RUNS_PER_USER)
        throw HttpError{429, "The user has as many remote runs as one user may."};
    return std::max<qsizetype>(0, _options.MaxBody - kept);
}

// Needs `call.user`, `run.project` and `run.room` set beforehand. It leaves `_runs` alone;
// startRun enters the run there.
void LocalService::readRunInput(Call& call, RunStart& run) const
{
    const auto stored = call.store->FindProjectRow(run.project);
    // The right to read the project is enough to run it.
    if (!stored || !mayRead(*stored, *call.user))
        throw HttpError{404, "No such project."};
    inflate(call, static_cast<std::size_t>(run.room));
    if (call.body.size() > run.room)
        throw HttpError{413, "The remote runs of the user hold as much input as one user may."};
    // Kept as text, which takes a fraction of what its tree would.
    run.input = QByteArray::fromStdString(parseObject(call.body, _options.MaxDocumentTree).dump());
}

// Measures the text that readRunInput wrote, not the body that came. The check stands before the
// count goes up, so a refused run takes no number. `signedUntil` must be set: with 0 the run would
// be forgotten at the next look.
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

// Splices the input in as text, without parsing it again: {"run":3} and [1] become
// {"run":3,"input":[1]}. The record must have a member, or the comma would follow the opening
// brace.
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
        // Ownership is asked first, so another user's connection gets the same 400 as an unknown
        // one.
        const auto greeting = _hub->Owns(token, user) ? _hub->ConnectLongPolling(token) : std::nullopt;
        if (!greeting)
            throw HttpError{400, "Unknown connection."};
        return {200, QByteArray::fromStdString(greeting->dump())};
    }
    if (polling && (action == "poll" || action == "reconnect")) {
        if (!_hub->Owns(token, user))
            throw HttpError{400, "Unknown connection."};
        // The hub takes over the responder, so nothing may answer through it here afterwards. A
        // call without one needs its request and socket still alive.
        _hub->Poll(token, call.responder ? std::move(*call.responder) : makeResponder(*call.request, call.socket),
                   call.socket);
        return {200, {}, {}, true};
    }
    if (action == "ping" && call.Is(QHttpServerRequest::Method::Get))
        return {200, R"({"Response":"pong"})"};
    if (action == "abort" && call.Is(QHttpServerRequest::Method::Post)) {
        // A token that is not the user's is passed over and still answered with 200, so aborting
        // twice does no harm.
        if (_hub->Owns(token, user))
            _hub->Abort(token);
        return {200, {}, {}};
    }
    throw HttpError{404, "Not found"};
}

} // namespace quorvik::local_service
