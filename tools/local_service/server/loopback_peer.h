#pragma once

#include <optional>

#include <sys/types.h>

class QTcpSocket;

namespace quorvik::local_service {

/// The local user whose process holds the other end of a connection on this machine, as the system tells; none when
/// it cannot tell. Peers on loopback all come from one address, and only this tells one local user's programs from
/// another's.
std::optional<uid_t> LoopbackPeerUser(const QTcpSocket& socket);

} // namespace quorvik::local_service
