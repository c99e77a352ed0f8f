/*
 * Asks the Linux kernel over a netlink socket which user owns the far end of a TCP connection. The
 * query names the peer's own socket, so what the given QTcpSocket sees as its peer goes in as the
 * source, and its local end as the destination. One request is sent and one answer read, and the
 * owner's user id is taken from that answer. A step that fails ends in an empty result, so a
 * caller must handle the case of no user.
 */
#include "server/loopback_peer.h"

#include <QTcpSocket>

#include <cstring>

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorvik::local_service {

namespace {

/// The system's answer to an ask about one socket: a message of the socket, or an error.
constexpr std::size_t ANSWER_BYTES = 8192;

/// A descriptor closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int descriptor) : _descriptor(descriptor) {}
    ~Descriptor()
    {
        if (_descriptor >= 0)
            ::close(_descriptor);
    }
    // A copy would close the same descriptor number twice, the second time perhaps after it was
    // given to something else.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return _descriptor; }

private:
    int _descriptor;
};

} // namespace

std::optional<uid_t> LoopbackPeerUser(const QTcpSocket& socket)
{
    bool peerIsIPv4 = false;
    bool localIsIPv4 = false;
    // An IPv6 address that maps an IPv4 one converts too; any other leaves the flag false and
    // gives no user, as the query is for AF_INET.
    const quint32 peer = socket.peerAddress().toIPv4Address(&peerIsIPv4);
    const quint32 local = socket.localAddress().toIPv4Address(&localIsIPv4);
    if (!peerIsIPv4 || !localIsIPv4)
        return std::nullopt;
    const Descriptor diag(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (diag.Get() < 0)
        return std::nullopt;

    // The peer's own socket: its source is the peer, its destination this end.
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 ask;
    } request = {};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.header.nlmsg_flags = NLM_F_REQUEST;
    request.ask.sdiag_family = AF_INET;
    request.ask.sdiag_protocol = IPPROTO_TCP;
    request.ask.idiag_states = ~0U;
    // Qt gives ports and addresses in host byte order, the kernel compares them in network order.
    request.ask.id.idiag_sport = htons(socket.peerPort());
    request.ask.id.idiag_dport = htons(socket.localPort());
    request.ask.id.idiag_src[0] = htonl(peer);
    request.ask.id.idiag_dst[0] = htonl(local);
    // Without a cookie the kernel finds the socket by its addresses and ports alone.
    request.ask.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    request.ask.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    sockaddr_nl kernel = {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(diag.Get(), &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) !=
        static_cast<ssize_t>(sizeof request))
        return std::nullopt;

    alignas(nlmsghdr) char answer[ANSWER_BYTES];
    const ssize_t received = ::recv(diag.Get(), answer, sizeof answer, 0);
    if (received < static_cast<ssize_t>(sizeof(nlmsghdr)))
        return std::nullopt;
    const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
    // A refusal, such as for a socket that is not found, comes as an error message of another type
    // and ends here.
    if (!NLMSG_OK(header, static_cast<unsigned>(received)) || header->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
        header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
        return std::nullopt;
    inet_diag_msg message;
    std::memcpy(&message, NLMSG_DATA(header), sizeof message);
    return static_cast<uid_t>(message.idiag_uid);
}

} // namespace quorvik::local_service
