/*
 * Computes SHA-256 and MD5 digests with OpenSSL and gives them as hexadecimal text. A digest is
 * taken either in one call over bytes in memory or through an output stream, whose buffer feeds
 * what is written to a running SHA-256 context.
 */
#include "base/digest.h"

#include "base/errors.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <streambuf>

namespace quorvik {
namespace {

std::string hexText(const unsigned char* digest, unsigned size)
{
    return fmt::format("{:02x}", fmt::join(digest, digest + size, ""));
}

std::string hexDigest(std::string_view bytes, const EVP_MD* algorithm)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &size, algorithm, nullptr))
        throw Error("The digest could not be computed.");
    return hexText(digest, size);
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

/// Passes what the stream is given straight on to the digest, without a buffer of its own.
class Sha256Stream::Digest : public std::streambuf
{
public:
    Digest() : _context(EVP_MD_CTX_new(), &EVP_MD_CTX_free)
    {
        if (!_context || !EVP_DigestInit_ex(_context.get(), EVP_sha256(), nullptr))
            throw Error("The digest could not be computed.");
    }

    // Finishes the context, so it can give the digest only once.
    std::string Hex()
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned size = 0;
        if (!EVP_DigestFinal_ex(_context.get(), digest, &size))
            throw Error("The digest could not be computed.");
        return hexText(digest, size);
    }

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        // A count of 0 tells the stream that the write failed, and it then marks itself bad.
        return EVP_DigestUpdate(_context.get(), bytes, static_cast<std::size_t>(count)) ? count : 0;
    }

    // Single characters arrive here, since there is no buffer to put them in.
    int_type overflow(int_type character) override
    {
        if (traits_type::eq_int_type(character, traits_type::eof()))
            return traits_type::not_eof(character);
        const char byte = traits_type::to_char_type(character);
        return xsputn(&byte, 1) == 1 ? character : traits_type::eof();
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> _context;
};

// The base is built before the digest exists, so it starts without a buffer and in a bad state.
// Setting the buffer afterwards clears that state.
Sha256Stream::Sha256Stream() : std::ostream(nullptr), _digest(std::make_unique<Digest>())
{
    rdbuf(_digest.get());
}

// Defined here because the unique_ptr needs the complete Digest to delete it.
Sha256Stream::~Sha256Stream() = default;

std::string Sha256Stream::Hex()
{
    flush();
    // A write that failed earlier shows here, so a digest of only part of the text is not
    // returned.
    if (!*this)
        throw Error("The digest could not be computed.");
    return _digest->Hex();
}

} // namespace quorvik
