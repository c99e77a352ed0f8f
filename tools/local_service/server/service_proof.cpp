/*
 * Computes a keyed digest over a service's port, instance and a challenge, and checks such a
 * digest from the asking side. ProvenInstance sends a fresh random challenge in a header, blocks
 * in a local event loop until the reply or the timeout, then recomputes the digest with
 * ServiceProof from its own key and port and the instance named in the JSON answer. Asker and
 * answerer must therefore build the same message byte for byte.
 */
#include "server/service_proof.h"

#include "server/credentials.h"

#include <QEventLoop>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <openssl/crypto.h>

#include <memory>

namespace quorvik::local_service {

namespace {

/// Random bytes of a challenge, written in hexadecimal.
constexpr int CHALLENGE_BYTES = 32;

std::optional<std::string> textOf(const nlohmann::json& answer, const char* name)
{
    const auto member = answer.find(name);
    if (member == answer.end() || !member->is_string())
        return std::nullopt;
    return member->get<std::string>();
}

} // namespace

std::string ServiceProof(const std::string& key, quint16 port, const std::string& instance,
                         const std::string& challenge)
{
    // Port 8080, instance "a" and challenge "ff" give "quorvik-service proof\n8080\na\nff".
    const QByteArray message = "quorvik-service proof\n" + QByteArray::number(port) + '\n' +
                               QByteArray::fromStdString(instance) + '\n' + QByteArray::fromStdString(challenge);
    return QMessageAuthenticationCode::hash(message, QByteArray::fromStdString(key), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::optional<std::string> ProvenInstance(quint16 port, const std::string& key, std::chrono::milliseconds timeout)
{
    const std::string challenge = RandomBytes(CHALLENGE_BYTES).toHex().toStdString();
    QNetworkAccessManager manager;
    // Straight to the port on this machine: neither a proxy nor a redirect takes the challenge anywhere else.
    manager.setProxy(QNetworkProxy::NoProxy);
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(port)));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("X-Challenge", QByteArray::fromStdString(challenge));
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    // A reply that has already finished emits no further signal, so entering the loop would then
    // last the whole timeout.
    if (!reply->isFinished())
        loop.exec();
    // After a timeout the error may still be NoError, so being finished is tested separately.
    if (!reply->isFinished() || reply->error() != QNetworkReply::NoError)
        return std::nullopt;
    // With exceptions off, malformed JSON gives a discarded value, which is no object.
    const nlohmann::json answer = nlohmann::json::parse(reply->readAll().toStdString(), nullptr, false);
    if (!answer.is_object())
        return std::nullopt;
    const auto instance = textOf(answer, "instance");
    const auto proof = textOf(answer, "proof");
    if (!instance || !proof || instance->empty())
        return std::nullopt;
    const std::string expected = ServiceProof(key, port, *instance, challenge);
    // CRYPTO_memcmp reads equally many bytes from both, so the sizes must match first; its
    // duration does not tell where they differ.
    if (proof->size() != expected.size() || CRYPTO_memcmp(proof->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    return instance;
}

} // namespace quorvik::local_service
