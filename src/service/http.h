#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

class QNetworkReply;
class QTimer;

namespace quorvik::service {

/// A request body as it is sent: bytes with their content headers.
struct HttpContent
{
    QByteArray Data;
    /// Empty: no Content-Type header at all.
    QByteArray ContentType;
    /// The content codings, such as "gzip".
    QList<QByteArray> ContentEncoding;

    /// UTF-8 JSON text.
    static HttpContent Json(std::string_view text);
    /// UTF-8 JSON text, compressed with gzip.
    static HttpContent GzipJson(std::string_view text);
    /// application/x-www-form-urlencoded, with the fields, UTF-8 texts, in the given order.
    static HttpContent Form(const QList<QPair<QByteArray, QByteArray>>& fields);
};

/// A response as received, its body already decompressed when it came gzipped.
struct HttpResponse
{
    int StatusCode = 0;
    QByteArray ReasonPhrase;
    QList<QPair<QByteArray, QByteArray>> Headers;
    /// Absent when the response had no body.
    std::optional<QByteArray> Body;

    bool IsSuccessStatusCode() const { return StatusCode >= 200 && StatusCode <= 299; }
    /// The first value of the header, compared without regard to case; empty when missing.
    QByteArray Header(const QByteArray& name) const;
    /// The body, or nothing.
    QByteArray Content() const { return Body.value_or(QByteArray()); }
};

/// Ends a reply as timed out once `timeout` has passed since it was sent, however its answer comes, for as long as
/// this object lives. The network layer's own time-out counts only a pause in the answer: a server that trickles it
/// would hold its caller for ever.
class ReplyDeadline
{
public:
    ReplyDeadline(QNetworkReply& reply, std::chrono::milliseconds timeout);
    ReplyDeadline(const ReplyDeadline&) = delete;
    ReplyDeadline& operator=(const ReplyDeadline&) = delete;
    ~ReplyDeadline();

private:
    std::unique_ptr<QTimer> _timer;
};

/// Whether the connection or the protocol failed while the answer came, its deadline included, so that what came of
/// its body is not all of it. Failure statuses come with errors of their own, from the range of content and server
/// errors, and are answers; so is a proxy's refusal, 407, which the network layer files among the proxy's errors.
bool AnswerBrokeOff(const QNetworkReply& reply);

/// The standard description of an HTTP status code, such as "Not Found".
QByteArray ReasonPhraseOf(int statusCode);

} // namespace quorvik::service
