#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvik {

// Digests of a run of bytes, as lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);
std::string Md5Hex(std::string_view bytes);

/// Takes the bytes of a SHA-256 digest as they are written, for a text that need not be built first.
class Sha256Stream : public std::ostream
{
public:
    Sha256Stream();
    ~Sha256Stream() override;

    /// The digest of all that was written, as Sha256Hex gives it. Nothing may be written afterwards.
    std::string Hex();

private:
    class Digest;
    std::unique_ptr<Digest> _digest;
};

} // namespace quorvik
