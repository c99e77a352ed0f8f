#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>
#include <string>

namespace quorvik::local_service {

/// What the service answers to a challenge: a keyed digest, with the key of its store, of the challenge, of the port it
/// answers on and of the instance that answers. Only a service of that store can make it, and one that another program
/// passes on from another port does not fit the port it was asked on.
std::string ServiceProof(const std::string& key, quint16 port, const std::string& instance,
                         const std::string& challenge);

/// Asks what answers on the loopback port to prove that it is a service of the store whose key is given: the instance
/// that did, or none when nothing answers within `timeout` or what answers cannot prove it.
std::optional<std::string> ProvenInstance(quint16 port, const std::string& key, std::chrono::milliseconds timeout);

} // namespace quorvik::local_service
