// Which calls wait and which go off the service's thread, how their answers are written, and the store's checkpoints.

#include "server/local_service.h"
#include "server/local_service_call.h"

#include "base/deflate.h"
#include "base/errors.h"
#include "server/bounded_tcp_server.h"
#include "server/loopback_peer.h"

#include <QFileInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaMethod>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <limits>
#include <vector>

namespace quorvik::local_service {

namespace {

/// Answers this large and larger go gzipped to a client that accepts it.
constexpr qsizetype COMPRESSED_ANSWER_SIZE = 32 << 10;

/// How large the store's journal may grow between two looks before it is emptied.
constexpr qint64 JOURNAL_ROOM = 4 << 20;

/// A checkpoint that those reading keep from finishing tries again this often, and this many times.
constexpr auto CHECKPOINT_RETRY = std::chrono::milliseconds(20);

constexpr int CHECKPOINT_TRIES = 50;

} // namespace

bool LocalService::answeringOffThread(const QTcpSocket* socket) const
{
    return BoundedTcpServer::HoldsRequests(socket) ||
           std::any_of(_unanswered.begin(), _unanswered.end(),
                       [&](const auto& entry) { return entry.second.socket == socket; });
}

void LocalService::dropHeld()
{
    // Those of a connection that has gone, or is going, are answered to nobody: nothing of them is done.
    std::erase_if(_held, [](const Held& held) {
        return !held.socket || held.socket->state() != QAbstractSocket::ConnectedState;
    });
}

void LocalService::answerHeld(QTcpSocket* socket)
{
    dropHeld();
    while (socket && std::none_of(_unanswered.begin(), _unanswered.end(),
                                  [&](const auto& entry) { return entry.second.socket == socket; })) {
        if (backlogged(socket)) {
            connect(socket, &QTcpSocket::bytesWritten, this, &LocalService::answerSent, Qt::UniqueConnection);
            return;
        }
        const auto next =
            std::find_if(_held.begin(), _held.end(), [&](const Held& held) { return held.socket == socket; });
        if (next == _held.end() || waitsForReader(next->reader))
            return;
        Held held = std::move(*next);
        _held.erase(next);
        BoundedTcpServer::HeldRequestTaken(socket);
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
    if (!readsForReader(call))
        return std::nullopt;
    const auto found = bearer(call.Header("authorization"));
    if (!found || found->second <= _options.Clock())
        return std::nullopt;
    return found->first;
}

bool LocalService::waitsForReader(const std::optional<std::string>& reader)
{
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
    if (!call.Is(QHttpServerRequest::Method::Post) || s.empty() || s[0] != "api")
        return false;
    // A renewal checks a password too.
    return (s.size() == 2 && s[1] == "Token") || (s.size() == 3 && s[1] == "v1" && s[2] == "Default");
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
    /// The name that a sign-in with a password is for, and the local user who sent it, when the system tells.
    std::optional<std::string> signingIn;
    std::optional<uid_t> signingInFrom;
};

void LocalService::answerOffThread(Call call, const QString& target, QHttpServerResponder&& responder,
                                   QThreadPool& threads, std::optional<RunStart> run, int priority,
                                   std::optional<uid_t> from)
{
    const quint64 id = ++_lastOffThread;
    _unanswered.emplace(id, Unanswered{std::move(responder), call.socket, BoundedTcpServer::KeepPlace(call.socket),
                                       readsForReader(call) ? call.user : std::nullopt});
    const bool large = &threads == _offThread.get();
    auto work = std::make_shared<OffThread>(OffThread{std::move(call), target, false, large, {}, {}, std::move(run)});
    work->acceptsGzip = work->call.Header("accept-encoding").contains("gzip");
    // Neither the request, which the HTTP layer reuses, nor the socket, which belongs to this thread, goes along.
    work->call.request = nullptr;
    work->call.socket = nullptr;
    if (&threads == _signingIn.get()) {
        work->signingIn = signInName(work->call);
        work->signingInFrom = from;
    }
    const bool heard = isSignalConnected(QMetaMethod::fromSignal(&LocalService::RequestReceived));
    threads.start(
        [this, work, id, heard] {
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
        },
        priority);
}

void LocalService::signInOffThread(Call call, const QString& target, QHttpServerResponder&& responder)
{
    const std::string name = signInName(call);
    int& ofName = _signInsOf[name];
    const std::optional<uid_t> from = call.socket ? LoopbackPeerUser(*call.socket) : std::nullopt;
    std::map<std::string, int>* const fromUser = from ? &_signInsFrom[*from] : nullptr;
    // The first of a name goes with the first of every other, and so does the first that a local user sends, whatever
    // the name; each further one after those of one fewer. A local user's sign-ins at other names count as ones at
    // this name too, so that a name of its own for each guess gains nothing.
    int waiting = ofName;
    if (fromUser) {
        const auto otherNames = static_cast<int>(fromUser->size() - fromUser->count(name));
        int ofUser = 0;
        for (const auto& [_, count] : *fromUser)
            ofUser += count;
        waiting = std::min(std::max(ofName, otherNames), ofUser);
    }
    const int priority = -std::min(waiting, std::numeric_limits<int>::max() - 1);
    ++ofName;
    if (fromUser)
        ++(*fromUser)[name];
    answerOffThread(std::move(call), target, std::move(responder), *_signingIn, std::nullopt, priority, from);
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
    if (work.signingIn) {
        const auto signIns = _signInsOf.find(*work.signingIn);
        if (signIns != _signInsOf.end() && --signIns->second <= 0)
            _signInsOf.erase(signIns);
    }
    if (work.signingInFrom) {
        const auto signIns = _signInsFrom.find(*work.signingInFrom);
        if (signIns != _signInsFrom.end() && work.signingIn) {
            const auto ofName = signIns->second.find(*work.signingIn);
            if (ofName != signIns->second.end() && --ofName->second <= 0)
                signIns->second.erase(ofName);
            if (signIns->second.empty())
                _signInsFrom.erase(signIns);
        }
    }
    const auto found = _unanswered.find(id);
    if (found == _unanswered.end())
        return;
    Unanswered unanswered = std::move(found->second);
    _unanswered.erase(found);
    if (work.run && work.reply.Status == 200)
        work.reply = answerOf([&] { return startRun(work.call, *work.run); });
    emit RequestReceived(methodName(work.call.method), work.target, work.call.headers, work.call.body);
    notify(work.notices);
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

} // namespace quorvik::local_service
