#pragma once

#include <QByteArray>

#include <string>
#include <string_view>

namespace quorvik::local_service {

/// `count` bytes from the system's generator; throws when it has none to give.
QByteArray RandomBytes(int count);
/// 32 random bytes from the system's generator, in URL-safe Base64 without padding.
std::string RandomToken();
/// A credential in five groups of hexadecimal digits, 36 characters long.
std::string RandomLaunchCredential();
/// What the store keeps of a token or credential: its SHA-256 in hexadecimal.
std::string Digest(std::string_view secret);

} // namespace quorvik::local_service
