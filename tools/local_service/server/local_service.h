#pragma once

#include "server/hub_server.h"
#include "server/icons.h"
#include "server/store.h"

#include <QAbstractHttpServer>
#include <QDir>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <sys/types.h>

class QHttpServerRequest;
class QTcpSocket;
class QThreadPool;

namespace quorvik::local_service {

/// A request that the service refuses, with the status and the text it answers.
struct HttpError
{
    int status;
    std::string message;
};

/// The web service that the client signs in to, on this machine: location, sign-in, the project catalogue and
/// store, the asset catalogues and the notification hub. It listens on loopback only.
class LocalService : public QAbstractHttpServer
{
    Q_OBJECT

public:
    struct Options
    {
        QString DatabasePath;
        /// Holds agent_models.json.
        QDir DataFolder;
        /// Project folders, each with a project.json, stored for the first user on the first start.
        QDir ExamplesFolder;
        std::chrono::seconds TokenLifetime = std::chrono::hours(8);
        HubServer::Timing HubTiming;
        /// Ticks of 100 ns since 0001-01-01; the wall clock unless a test sets another.
        std::function<std::int64_t()> Clock;
        /// The icons offered; the drawn set unless another is given. An icon without a picture answers 404.
        std::optional<std::vector<Icon>> IconSet;
        /// A connection that sends more is cut off; a body that inflates to more is refused.
        qsizetype MaxBody = qsizetype(64) << 20;
        std::size_t MaxInflatedBody = std::size_t(256) << 20;
        /// A body or an import whose tree would take more than this is refused before it is built: a small text may
        /// hold millions of tiny values, each of which costs many times its bytes. A project's tree takes some three to
        /// eight times its text, so this is about ten times the largest body.
        std::size_t MaxDocumentTree = std::size_t(640) << 20;
        /// A request that stops coming for this long is cut off.
        std::chrono::milliseconds RequestStall = std::chrono::seconds(30);
        /// A request whose line and headers have not all come this long after it began is cut off, as is a client
        /// that has not signed in and has not sent them this long after it connected or was last answered: saying a
        /// little now and then keeps no place open.
        std::chrono::milliseconds HeaderDeadline = std::chrono::seconds(5);
        /// Bytes a second that a body must come at on average once its headers are in, beyond a first allowance
        /// of `RequestStall`: a slow upload goes on, one that trickles is cut off. 0 sets no rate.
        qint64 MinBodyRate = 500;
        /// Connections open at once; 0 takes as many as the process may open descriptors, less a reserve. A new one
        /// beyond them takes the place of the one that has waited longest for a request.
        int MaxConnections = 0;
        /// Connections that one signed-in user may hold at once, the hub's among them; the ones that have waited
        /// longest for a request are closed when there are more.
        int MaxConnectionsPerUser = 16;
        /// A signed-in connection that asks nothing for this long is closed; the hub's keep their own time.
        std::chrono::milliseconds IdleTimeout = std::chrono::seconds(60);
        /// A body longer than this comes only with a good token, and waits until one of `MaxLargeBodies` places is
        /// free, so that a few large saves at once bound the memory they take while small calls go on. A save of one
        /// is stored and answered on a thread of its own, and keeps its place until it has been answered.
        qint64 SmallBody = 64 << 10;
        int MaxLargeBodies = 2;
        /// Bytes a second that a large body must come at on average once it has its place, beyond a first allowance
        /// of `LargeBodyGrace`, so that a slow sender holds a place for no longer than its length would take at that
        /// rate: one that comes more slowly gives the place up and is answered 408. 0 sets no rate.
        qint64 MinLargeBodyRate = 1 << 20;
        std::chrono::milliseconds LargeBodyGrace = std::chrono::seconds(10);
    };

    explicit LocalService(Options options, QObject* parent = nullptr);
    ~LocalService() override;

    /// Listens on 127.0.0.1; port 0 takes a free one. The port, or 0 when it could not listen.
    quint16 Listen(quint16 port = 0);
    /// The address to type in: "http://127.0.0.1:PORT".
    QUrl Address() const;
    Store& Projects() { return *_store; }
    HubServer& Hub() { return *_hub; }

    /// Stores the projects of the examples folder for `user`, once per database.
    void ImportExamples(const std::string& user);
    /// A one-time credential that a launch can carry instead of a password. It signs in at the service instance it is
    /// made for alone, this one unless another is named.
    std::string CreateLaunchCredential(const std::string& user,
                                       const std::optional<std::string>& instance = std::nullopt);
    /// What tells this service apart from every other that runs or ran on the store: a random text of its own.
    const std::string& Instance() const { return _instance; }
    /// The store's secret, with which a service proves that it is one of this store's (`ServiceProof`).
    const std::string& ProofKey() const { return _proofKey; }

    static std::int64_t WallClock();

    struct Reply
    {
        int Status = 200;
        QByteArray Body;
        QByteArray ContentType = "application/json; charset=utf-8";
        /// The answer goes out later, by whoever took the responder.
        bool Deferred = false;
        /// The body is gzipped.
        bool Gzipped = false;
    };
    struct Call;
    /// A change that the hub tells those who may see the project.
    struct Notice
    {
        int mode;
        ProjectRecord project;
        std::optional<Access> before;
    };

signals:
    /// Every request as it arrived, its body decompressed. Only tests listen; nothing is logged.
    void RequestReceived(const QByteArray& method, const QString& target,
                         const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct OffThread;
    /// A remote run to start: its project, the room that the user's runs had left for its input when it was asked
    /// for, and the input once it has been read.
    struct RunStart
    {
        int project = 0;
        qsizetype room = 0;
        QByteArray input;
    };
    struct Unanswered
    {
        QHttpServerResponder responder;
        QPointer<QTcpSocket> socket;
        /// The large body's place, which the work keeps until it is answered, also when its client has gone: the
        /// places bound the memory that large saves take at once.
        std::shared_ptr<void> place;
        /// The reader of the documents it answers with, for a call that reads them.
        std::optional<std::string> reader;
    };
    /// A connection that a user's documents, pictures or catalogue were answered on, until they have gone out.
    struct Sending
    {
        QPointer<QTcpSocket> socket;
        std::string user;
    };

    /// A request that came on a connection behind one that is answered off the service's thread, and waits for it.
    struct Held;
    /// Answers a call here, or hands it to another thread and answers that it is deferred; `refusal` when the request
    /// may not be answered. `responder` is asked for only when the answer is deferred.
    Reply dispatch(Call& call, const QString& target, const std::optional<HttpError>& refusal,
                   const std::function<QHttpServerResponder()>& responder);
    /// Whether a call of the connection is still to be answered off the service's thread, or waits for one.
    bool answeringOffThread(const QTcpSocket* socket) const;
    /// Answers the requests that waited on the connection, in their order, until one goes off the thread again.
    void answerHeld(QTcpSocket* socket);
    /// Forgets the requests that wait on connections that have gone.
    void dropHeld();
    /// Answers what waits on the connection that sent some of its answers, once little of them is left to send, and
    /// the readings of documents that waited for its user's answers.
    void answerSent();
    /// The user who asks for documents or the catalogue with the call, when its token is good.
    std::optional<std::string> readerOf(const Call& call) const;
    /// Whether a call that reads documents or the catalogue for `reader` waits: while another such reading of theirs is
    /// under way, or while their answers still to be sent on all their connections together are more than a little.
    /// Each connection may hold one answer unsent, and a user who opens many and reads none of them would otherwise
    /// have as many whole documents kept. A call that reads none of them has no reader and never waits.
    bool waitsForReader(const std::optional<std::string>& reader);
    /// Answers the requests that wait on every connection, as far as they may be now.
    void answerAllHeld();
    /// The answer of the work, or the refusal that what it threw calls for.
    static Reply answerOf(const std::function<Reply()>& work);
    /// Gzips a large JSON answer for a client that accepts it.
    static void compress(Reply& reply, bool accepted);
    static void write(QHttpServerResponder& responder, const Reply& reply);
    static bool compressed(const Call& call);
    /// Decompresses a gzipped body in place; refuses one that would inflate to more than `most`, by default to more
    /// than `MaxInflatedBody`.
    void inflate(Call& call, std::optional<std::size_t> most = std::nullopt) const;
    /// Whether the call saves a large body, or a compressed one, which is then done on a thread of its own, so that the
    /// small calls that come meanwhile are answered; the parsing, writing and storing of a large project take seconds.
    bool savesLargeBody(const Call& call) const;
    /// Whether the call writes to the store. It is answered on a thread of its own too: it may have to wait for a
    /// large save to finish writing, and the calls that only read go on meanwhile.
    bool writes(const Call& call) const;
    /// Whether the call signs in, or renews a token, with a password, which is then checked on a thread of its own:
    /// anybody may send a sign-in, whoever holds a token a renewal, and the check takes a while on purpose, so that a
    /// flood of guesses never keeps a save waiting.
    static bool signsIn(const Call& call);
    /// The user name that a sign-in with a password is for: the user of a renewal's token, once it is authorised.
    static std::string signInName(const Call& call);
    /// Whether the call reads whole documents, an opening or an export, or a layout's picture, which is then answered
    /// on a thread of its own: reading, writing and compressing a large one take seconds.
    bool readsDocuments(const Call& call) const;
    /// Whether the call reads the user's catalogue, its rows or its summary, which is then answered on one of those
    /// threads too: a user with many projects may ask for them on many connections at once.
    static bool readsCatalogue(const Call& call);
    /// Whether the call reads documents, pictures or the catalogue: such readings of one user go one at a time.
    bool readsForReader(const Call& call) const { return readsDocuments(call) || readsCatalogue(call); }
    /// Authorises a call before it goes to another thread, as its route does.
    void authoriseAhead(Call& call);
    /// `priority` orders the calls waiting for a thread of `threads`, the highest first and those alike as they came;
    /// `from` is the local user who sent a sign-in.
    void answerOffThread(Call call, const QString& target, QHttpServerResponder&& responder, QThreadPool& threads,
                         std::optional<RunStart> run = std::nullopt, int priority = 0,
                         std::optional<uid_t> from = std::nullopt);
    /// Checks a sign-in's password on a thread of its own. The checks of a name go after those of names that have
    /// fewer waiting, and those that one local user sends after those of users who sent fewer, whichever comes
    /// first: guesses at another name keep no user from signing in, nor do another local user's guesses at the
    /// user's own name.
    void signInOffThread(Call call, const QString& target, QHttpServerResponder&& responder);
    void finishOffThread(quint64 id, OffThread& work);
    /// Moves what the store's journal holds into its file on a thread of its own, where waiting for those who read to
    /// let it finish keeps no call waiting.
    void checkpointOffThread();
    /// Has a deleted project's bytes, which someone reading kept in the journal and the file, overwritten as soon as
    /// nobody does: at once, or at a later look at the journal. Any thread may ask for it, as for a checkpoint.
    void eraseDeletedLater();
    /// The journal has grown since it was last emptied.
    bool journalHasGrown() const;

    Reply route(Call& call);
    Reply location(Call& call);
    Reply token(Call& call);
    Reply refresh(Call& call);
    Reply agentModels(Call& call);
    Reply imageDatas(Call& call);
    Reply icon(Call& call, int type);
    Reply picture(Call& call, int id);
    Reply summary(Call& call);
    Reply rows(Call& call);
    Reply getProject(Call& call, int id);
    Reply saveProject(Call& call, std::optional<int> id);
    Reply saveRows(Call& call);
    Reply deleteProject(Call& call, int id);
    Reply exportProjects(Call& call, const QString& ids);
    Reply importProjects(Call& call);
    Reply remoteRun(Call& call, const QStringList& segments);
    /// Whether the call starts a remote run, whose input is then read on a thread of its own: parsing a large one takes
    /// a while.
    static bool startsRun(const Call& call);
    /// Forgets the runs whose sign-ins have ended: nothing here runs them, so a run that nobody cancels would otherwise
    /// be kept, input and all, for good.
    void forgetEndedRuns();
    /// The room that the user's runs leave for the input of another; refuses with 429 when the user keeps as many
    /// runs as one may.
    qsizetype runRoom(const std::string& user);
    /// Reads the input of a run to start, on the thread that answers the call.
    void readRunInput(Call& call, RunStart& run) const;
    /// Starts the run whose input has been read, when the user's runs still have room for it.
    Reply startRun(const Call& call, const RunStart& run);
    Reply hub(Call& call, const QString& action);
    const std::vector<Icon>& icons() const;
    /// The refusal of a request that does not name this service in its one Host header (a loopback name and the
    /// service's port), or in its target when that names a host, or that a page of another site sent; none for one
    /// addressed here.
    std::optional<HttpError> misaddressed(const QHttpServerRequest& request, QTcpSocket* socket) const;

    /// The user of the bearer token, whose expiry it notes in the call; throws the 401 for a bad or expired one, or for
    /// a missing key where one is due. The hub is called with the token alone.
    std::string authorise(Call& call, bool acceptExpired = false, bool needsKey = true);
    /// The digest of the bearer token of an Authorization header, empty when it holds none.
    static std::string bearerDigest(const QByteArray& authorization);
    /// The user and expiry of the bearer token of an Authorization header.
    std::optional<std::pair<std::string, std::int64_t>> bearer(const QByteArray& authorization) const;
    Json tokenRecord(Store& store, const std::string& user);
    /// Tells the hub of a change now, or keeps it for the service's thread when the call is answered off it.
    void tell(Call& call, Notice notice);
    bool mayRead(const ProjectRecord& project, const std::string& user) const;
    bool mayWrite(const ProjectRecord& project, const std::string& user) const;
    /// Saves documents in one transaction: all are kept or none, and the hub hears of them once they are.
    class Saving;
    /// Stores a document as project `id` (a new one when absent) and tells the hub.
    ProjectRecord store(Json document, std::optional<int> id, const std::string& user);
    /// Tells the hub of the changes of one call, together.
    void notify(const std::vector<Notice>& notices);
    void onWebSocket();

    Options _options;
    std::unique_ptr<Store> _store;
    std::unique_ptr<HubServer> _hub;
    std::string _apiKey;
    std::string _proofKey;
    std::string _instance;
    quint16 _port = 0;
    struct RemoteRun
    {
        /// Its number, project, user and state.
        Json record;
        /// What it was started with, as JSON text.
        QByteArray input;
        /// When the sign-in that started it ends, and the run with it.
        std::int64_t until = 0;

        /// The record with its input, as its results and its cancellation answer it.
        QByteArray Answer() const;
    };
    /// Remote runs by id, until they are cancelled or the sign-in that started them ends.
    std::map<int, RemoteRun> _runs;
    int _lastRun = 0;
    /// Why handleRequest refused an upgrade, for missingHandler to answer.
    std::optional<HttpError> _refusedUpgrade;
    /// The sockets handed to the hub, until their upgrades have been made.
    std::vector<QPointer<QTcpSocket>> _upgrading;
    /// The calls answered off the service's thread, by number, until their answers go out.
    std::map<quint64, Unanswered> _unanswered;
    /// The requests of connections that wait for one answered off the service's thread, in the order they came.
    std::list<Held> _held;
    std::vector<Sending> _sending;
    /// The sign-ins with a password of each name that wait for a thread or are being checked.
    std::map<std::string, int> _signInsOf;
    /// Those of each local user who sent them, where the system tells who that is, by name.
    std::map<uid_t, std::map<std::string, int>> _signInsFrom;
    quint64 _lastOffThread = 0;
    std::shared_ptr<std::atomic<bool>> _checkpointing = std::make_shared<std::atomic<bool>>(false);
    /// A deletion's bytes are still to be overwritten in the file.
    std::shared_ptr<std::atomic<bool>> _erasing = std::make_shared<std::atomic<bool>>(false);
    QTimer* _checkpoints = nullptr;
    /// Last, so that they go first: their threads use the rest. Large saves, the other calls that write, the calls
    /// that read whole documents, and the sign-ins with a password.
    std::unique_ptr<QThreadPool> _offThread;
    std::unique_ptr<QThreadPool> _writing;
    std::unique_ptr<QThreadPool> _reading;
    std::unique_ptr<QThreadPool> _signingIn;
};

} // namespace quorvik::local_service
