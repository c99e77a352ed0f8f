#pragma once

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QSocketNotifier;
class QTcpSocket;

namespace quorvik::local_service {

/// Accepts the service's connections within bounds that no one client may push it past: the bytes a connection may
/// send, how long a request may stall or take over its headers, how slowly its body may come, how many connections
/// may be open at once and how many of them one user may hold, how long a connection may wait for its next request,
/// and how many large bodies are taken in at once.
class BoundedTcpServer : public QTcpServer
{
public:
    struct Limits
    {
        /// A connection that sends more in one request is cut off, before the HTTP layer has buffered all of it.
        qint64 Bytes = 0;
        /// A connection that stops sending halfway through a request is closed after this long.
        std::chrono::milliseconds Stall{};
        /// The request line and headers must all have come this long after the request began; a connection that
        /// has not signed in must have sent them this long after it opened or its last request was read.
        std::chrono::milliseconds Headers{};
        /// Bytes a second that a body must come at on average, over and above a first allowance of `Stall`; 0 sets
        /// no rate. A body is as long as its headers declare, or, sent in chunks, until the service has read it.
        qint64 BodyRate = 0;
        /// Connections open at once; 0 takes as many as the process may open descriptors, less a reserve for the
        /// store and the rest of the service. A new connection beyond them takes the place of the one that has waited
        /// longest without saying anything, or is closed when every one is busy with a request.
        int Connections = 0;
        /// Connections that one user who has signed in may hold at once; the ones that have waited longest for their
        /// next request are closed once there are more.
        int PerUser = 0;
        /// How long a connection that has signed in may wait for its next request.
        std::chrono::milliseconds Idle{};
        /// A body longer than this waits until one of `LargeBodies` places is free before more of it is read.
        qint64 SmallBody = 0;
        int LargeBodies = 0;
        /// Bytes a second that a body holding one of those places must come at on average, over and above a first
        /// allowance of `LargeBodyGrace` from when it took the place; 0 sets no rate. One that comes more slowly gives
        /// its place up and is answered that it came too slowly.
        qint64 LargeBodyRate = 0;
        std::chrono::milliseconds LargeBodyGrace{};
    };

    /// `userOf` names the user of a request's Authorization header, or none when it holds no good token.
    BoundedTcpServer(Limits limits, std::function<std::optional<std::string>(const QByteArray&)> userOf,
                     QObject* parent);
    ~BoundedTcpServer() override;

    /// Listens for connections, which it accepts itself so that running out of descriptors makes it wait.
    bool Listen(const QHostAddress& address, quint16 port);

    /// A request with a good token of `user` came on the socket: its client has signed in.
    static void SignedIn(QTcpSocket* socket, const std::string& user);
    /// The host and port that the target of the request that the service reads from the socket names, in lower case,
    /// as an absolute target does; empty for a target of a path alone.
    static QByteArray TargetAuthority(QTcpSocket* socket);
    /// The service has read a whole request from the socket.
    static void RequestRead(QTcpSocket* socket);
    /// The answer to the request just read comes later; the connection is busy until it has gone out.
    static void AnswerDeferred(QTcpSocket* socket);
    /// Counts a request that came behind one whose answer has not gone out, and waits for it; false when its client
    /// has sent more requests ahead than a client may without taking its answers, and the connection is then cut off.
    static bool HoldRequest(QTcpSocket* socket);
    /// A request that waited has had its turn, or will have none.
    static void HeldRequestTaken(QTcpSocket* socket);
    /// Whether requests of the connection wait.
    static bool HoldsRequests(const QTcpSocket* socket);
    static void AnswerSent(QTcpSocket* socket);
    /// Keeps the place of the large body that the socket's request came with until the handle goes, also when the
    /// connection goes first, since the work on the body holds it in memory until then; none when it holds none.
    static std::shared_ptr<void> KeepPlace(QTcpSocket* socket);
    enum class HandOverRefusal
    {
        None,
        /// The socket's user holds as many connections as a user may, and none of them waits idle to make room.
        TooManyConnections,
        /// The client sent a frame behind its upgrade request that was not masked, as a client's must be.
        UnmaskedFrame
    };
    /// The socket goes over to the hub, which reads at most `readAtOnce` of it at a time and keeps its own watch over
    /// it; the listener closes it on the first frame that its client sends unmasked. Nothing changes when refused.
    static HandOverRefusal HandOver(QTcpSocket* socket, qint64 readAtOnce);

protected:
    void incomingConnection(qintptr handle) override;

private:
    class Watch;
    class KeptPlace;

    /// The watch to close to make room for another connection: the one that has waited longest without a request
    /// under way and has not signed in, else the one that has signed in and waited longest for its next request.
    Watch* leastNeeded() const;
    /// Closes connections of the user beyond the most that one user may hold, other than `keep`: those that have
    /// waited longest for a request first, then the polls waiting for news; false when that is not enough.
    bool makeRoom(const std::string& user, Watch* keep);
    int connectionsOf(const std::string& user) const;
    /// Whether a large body may come now; when not, the watch waits its turn.
    bool admitLargeBody(Watch& watch);
    /// Whether the user holds a place, other than that of `except`.
    bool holdsLargeBody(const std::string& user, const Watch* except) const;
    /// Gives the place that the watch `held`, if it did, to the next in line, and takes the watch, if any, out of the
    /// line.
    void releaseLargeBody(Watch* watch, bool held);
    void forget(Watch& watch);
    /// Takes the connections that wait to be accepted.
    void acceptWaiting();
    void waitForDescriptors();

    Limits _limits;
    std::function<std::optional<std::string>(const QByteArray&)> _userOf;
    int _connectionLimit = 0;
    /// The time that the watches' clocks are compared on.
    QElapsedTimer _clock;
    QSocketNotifier* _accepting = nullptr;
    QTimer _acceptRetry;
    std::vector<Watch*> _watches;
    int _largeBodies = 0;
    std::deque<Watch*> _waitingForLargeBody;
    /// The users of the places kept for work on bodies already read.
    std::multiset<std::string> _keptPlaces;
};

} // namespace quorvik::local_service
