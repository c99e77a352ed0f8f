#pragma once

#include <string>
#include <string_view>

namespace quorvik::local_service {

/// 32 random bytes from the system's generator, in URL-safe Base64 without padding.
std::string RandomToken();
/// A credential in five groups of hexadecimal digits, 36 characters long.
std::string RandomLaunchCredential();
/// What the store keeps of a token or credential: its SHA-256 in hexadecimal.
std::string Digest(std::string_view secret);

} // namespace quorvik::local_service
