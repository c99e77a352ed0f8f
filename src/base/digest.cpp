#include "base/digest.h"

#include "base/errors.h"

#include <fmt/format.h>
#include <openssl/evp.h>

namespace quorvik {
namespace {

std::string hexDigest(std::string_view bytes, const EVP_MD* algorithm)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &size, algorithm, nullptr))
        throw Error("The digest could not be computed.");
    return fmt::format("{:02x}", fmt::join(digest, digest + size, ""));
}

} // namespace

std::string Sha256Hex(std::string_view bytes)
{
    return hexDigest(bytes, EVP_sha256());
}

std::string Md5Hex(std::string_view bytes)
{
    return hexDigest(bytes, EVP_md5());
}

} // namespace quorvik
