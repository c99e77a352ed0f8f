#include "server/bounded_tcp_server.h"

#include "server/connection_watch.h"

#include <QSocketNotifier>
#include <QTcpSocket>

#include <algorithm>
#include <limits>
#include <tuple>

#include <cerrno>

#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>

namespace quorvik::local_service {

namespace {

/// Descriptors kept back from the connections, for the store, its journal, the listener and the event loop.
constexpr int RESERVED_DESCRIPTORS = 24;
/// A listener that ran out of descriptors tries again after this long, rather than at once and for ever.
constexpr auto ACCEPT_RETRY = std::chrono::milliseconds(100);
/// Connections taken in one go before the event loop serves the others again.
constexpr int ACCEPTED_AT_ONCE = 64;

int descriptorRoom()
{
    rlimit limit = {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return FD_SETSIZE - RESERVED_DESCRIPTORS;
    const rlim_t open = std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<int>::max());
    return std::max(1, static_cast<int>(open) - RESERVED_DESCRIPTORS);
}

} // namespace

BoundedTcpServer::BoundedTcpServer(Limits limits, std::function<std::optional<std::string>(const QByteArray&)> userOf,
                                   QObject* parent)
    : QTcpServer(parent), _limits(limits), _userOf(std::move(userOf)),
      _connectionLimit(limits.Connections > 0 ? limits.Connections : descriptorRoom())
{
    _clock.start();
    _acceptRetry.setSingleShot(true);
    connect(&_acceptRetry, &QTimer::timeout, this, [this] {
        if (_accepting)
            _accepting->setEnabled(true);
    });
}

BoundedTcpServer::~BoundedTcpServer()
{
    // The sockets, and their watches with them, may outlive the server, taken over by the hub.
    for (Watch* watch : _watches)
        watch->Detach();
    // Before the listener closes its socket.
    delete _accepting;
}

void BoundedTcpServer::SignedIn(QTcpSocket* socket, const std::string& user)
{
    if (Watch* watch = Watch::Of(socket))
        watch->SignIn(user);
}

QByteArray BoundedTcpServer::TargetAuthority(QTcpSocket* socket)
{
    const Watch* watch = Watch::Of(socket);
    return watch ? watch->TargetAuthority() : QByteArray();
}

void BoundedTcpServer::RequestRead(QTcpSocket* socket)
{
    if (Watch* watch = Watch::Of(socket))
        watch->RequestRead();
}

void BoundedTcpServer::AnswerDeferred(QTcpSocket* socket)
{
    if (Watch* watch = Watch::Of(socket))
        watch->Defer();
}

bool BoundedTcpServer::HoldRequest(QTcpSocket* socket)
{
    Watch* watch = Watch::Of(socket);
    return !watch || watch->Hold();
}

void BoundedTcpServer::HeldRequestTaken(QTcpSocket* socket)
{
    if (Watch* watch = Watch::Of(socket))
        watch->HeldTaken();
}

bool BoundedTcpServer::HoldsRequests(const QTcpSocket* socket)
{
    const Watch* watch = Watch::Of(socket);
    return watch && watch->Holds();
}

void BoundedTcpServer::AnswerSent(QTcpSocket* socket)
{
    if (Watch* watch = Watch::Of(socket))
        watch->AnswerSent();
}

/// A large body's place that outlives its request, released on the server's thread when the last handle goes.
class BoundedTcpServer::KeptPlace
{
public:
    KeptPlace(BoundedTcpServer& server, std::string user) : _server(&server), _user(std::move(user))
    {
        server._keptPlaces.insert(_user);
    }
    ~KeptPlace()
    {
        if (!_server)
            return;
        _server->_keptPlaces.erase(_server->_keptPlaces.find(_user));
        _server->releaseLargeBody(nullptr, true);
    }
    KeptPlace(const KeptPlace&) = delete;
    KeptPlace& operator=(const KeptPlace&) = delete;

private:
    QPointer<BoundedTcpServer> _server;
    std::string _user;
};

std::shared_ptr<void> BoundedTcpServer::KeepPlace(QTcpSocket* socket)
{
    Watch* watch = Watch::Of(socket);
    BoundedTcpServer* server = watch ? watch->Server() : nullptr;
    if (!server || !watch->HoldsLargeBody())
        return nullptr;
    watch->HandPlaceOver();
    return std::make_shared<KeptPlace>(*server, watch->User());
}

BoundedTcpServer::HandOverRefusal BoundedTcpServer::HandOver(QTcpSocket* socket, qint64 readAtOnce)
{
    Watch* watch = Watch::Of(socket);
    if (!watch) {
        socket->setReadBufferSize(readAtOnce);
        return HandOverRefusal::None;
    }
    BoundedTcpServer* server = watch->Server();
    if (server && watch->SignedIn() && !server->makeRoom(watch->User(), watch))
        return HandOverRefusal::TooManyConnections;
    return watch->HandOver(readAtOnce) ? HandOverRefusal::None : HandOverRefusal::UnmaskedFrame;
}

void BoundedTcpServer::incomingConnection(qintptr handle)
{
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    if (static_cast<int>(_watches.size()) >= _connectionLimit) {
        if (Watch* idle = leastNeeded()) {
            idle->Cut();
        } else {
            socket->abort();
            delete socket;
            return;
        }
    }
    new Watch(*this, *socket);
    addPendingConnection(socket);
}

BoundedTcpServer::Watch* BoundedTcpServer::leastNeeded() const
{
    // One that has not signed in is the cheapest to open again, and the one that has waited longest the least likely
    // to say anything soon.
    Watch* least = nullptr;
    for (Watch* watch : _watches) {
        if (!watch->Idle())
            continue;
        const auto need = [](const Watch* each) {
            return std::tuple(!each->Refused(), each->SignedIn(), each->Since());
        };
        if (!least || need(watch) < need(least))
            least = watch;
    }
    return least;
}

bool BoundedTcpServer::makeRoom(const std::string& user, Watch* keep)
{
    if (_limits.PerUser <= 0)
        return true;
    while (connectionsOf(user) > _limits.PerUser) {
        // Those waiting for a request first, then the polls waiting for something to tell, which come again.
        Watch* least = nullptr;
        for (Watch* watch : _watches) {
            if (watch == keep || !watch->SignedIn() || watch->User() != user || !(watch->Idle() || watch->Deferred()))
                continue;
            if (!least || std::pair(watch->Deferred(), watch->Since()) < std::pair(least->Deferred(), least->Since()))
                least = watch;
        }
        if (!least)
            return false;
        least->CloseAfterAnswer();
    }
    return true;
}

int BoundedTcpServer::connectionsOf(const std::string& user) const
{
    return static_cast<int>(std::count_if(_watches.begin(), _watches.end(), [&](const Watch* watch) {
        return watch->SignedIn() && watch->User() == user;
    }));
}

bool BoundedTcpServer::admitLargeBody(Watch& watch)
{
    // One at a time for each user, so that one user's uploads never keep another's waiting for all of the places.
    if (_largeBodies < _limits.LargeBodies && !holdsLargeBody(watch.User(), &watch)) {
        ++_largeBodies;
        return true;
    }
    _waitingForLargeBody.push_back(&watch);
    return false;
}

bool BoundedTcpServer::holdsLargeBody(const std::string& user, const Watch* except) const
{
    return _keptPlaces.contains(user) || std::any_of(_watches.begin(), _watches.end(), [&](const Watch* other) {
               return other != except && other->HoldsLargeBody() && other->User() == user;
           });
}

void BoundedTcpServer::releaseLargeBody(Watch* watch, bool held)
{
    if (held)
        --_largeBodies;
    std::erase(_waitingForLargeBody, watch);
    // The first in line whose user holds no place yet takes the one that is free.
    for (auto waiting = _waitingForLargeBody.begin(); waiting != _waitingForLargeBody.end(); ++waiting) {
        if (_largeBodies >= _limits.LargeBodies)
            return;
        Watch* next = *waiting;
        if (holdsLargeBody(next->User(), next))
            continue;
        _waitingForLargeBody.erase(waiting);
        ++_largeBodies;
        next->Admit();
        return;
    }
}

void BoundedTcpServer::forget(Watch& watch)
{
    std::erase(_watches, &watch);
    releaseLargeBody(&watch, watch.HoldsLargeBody());
}

bool BoundedTcpServer::Listen(const QHostAddress& address, quint16 port)
{
    if (!listen(address, port))
        return false;
    // The listener's own accepting tries again at once when the process has no descriptor left, and so for as long
    // as that lasts, at the whole of a processor: the connections are taken here instead.
    pauseAccepting();
    _accepting = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
    connect(_accepting, &QSocketNotifier::activated, this, &BoundedTcpServer::acceptWaiting);
    return true;
}

void BoundedTcpServer::acceptWaiting()
{
    for (int accepted = 0; accepted < ACCEPTED_AT_ONCE; ++accepted) {
        const int descriptor =
            ::accept4(static_cast<int>(socketDescriptor()), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                waitForDescriptors();
            return;
        }
        incomingConnection(descriptor);
        emit newConnection();
    }
}

void BoundedTcpServer::waitForDescriptors()
{
    // Out of descriptors, or of memory for a socket: an idle connection gives up its own, and the listener waits a
    // moment before it tries again.
    _accepting->setEnabled(false);
    if (Watch* idle = leastNeeded())
        idle->Cut();
    _acceptRetry.start(ACCEPT_RETRY);
}

} // namespace quorvik::local_service
