/*
 * Turns bytes of OpenSSL's generator into text secrets; RandomBytes throws when the generator
 * fails, and neither caller catches it, so no token is built from the zeros the array starts with.
 */
#include "server/credentials.h"

#include "base/digest.h"
#include "base/errors.h"

#include <QByteArray>

#include <openssl/rand.h>

namespace quorvik::local_service {

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw Error("The system has no random numbers to give.");
    return bytes;
}

std::string RandomToken()
{
    return RandomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
}

std::string RandomLaunchCredential()
{
    // 16 bytes give 32 digits, cut 8-4-4-4-12; four hyphens make 36 characters.
    const std::string hex = RandomBytes(16).toHex().toStdString();
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20);
}

std::string Digest(std::string_view secret)
{
    return Sha256Hex(secret);
}

} // namespace quorvik::local_service
