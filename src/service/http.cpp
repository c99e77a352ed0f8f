#include "service/http.h"

#include "base/deflate.h"

#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

namespace quorvik::service {

ReplyDeadline::ReplyDeadline(QNetworkReply& reply, std::chrono::milliseconds timeout)
    : _timer(std::make_unique<QTimer>())
{
    _timer->setSingleShot(true);
    // The abort comes from the event loop, outside the timer's signal: what awaits the reply may free both at once.
    QObject::connect(_timer.get(), &QTimer::timeout, &reply, &QNetworkReply::abort, Qt::QueuedConnection);
    _timer->start(timeout);
}

ReplyDeadline::~ReplyDeadline() = default;

bool AnswerBrokeOff(const QNetworkReply& reply)
{
    constexpr int LAST_PROXY_ERROR = QNetworkReply::UnknownProxyError;
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::ProxyAuthenticationRequiredError)
        return false;
    return (error != QNetworkReply::NoError && error <= LAST_PROXY_ERROR) || error == QNetworkReply::ProtocolFailure;
}

HttpContent HttpContent::Json(std::string_view text)
{
    return {QByteArray(text.data(), static_cast<qsizetype>(text.size())), "application/json; charset=utf-8", {}};
}

HttpContent HttpContent::GzipJson(std::string_view text)
{
    const std::string compressed = Deflate(text, DeflateFrame::Gzip);
    return {QByteArray(compressed.data(), static_cast<qsizetype>(compressed.size())),
            "application/json; charset=utf-8",
            {"gzip"}};
}

HttpContent HttpContent::Form(const QList<QPair<QByteArray, QByteArray>>& fields)
{
    // Everything but the unreserved characters is percent-encoded, the blank as %20, which form readers take as a
    // blank; a "+" or "&" in a password then cannot change the fields. The bytes are encoded as they are: read into
    // a QString first, a password would lose a leading byte-order mark.
    QByteArray data;
    for (const auto& [name, value] : fields) {
        if (!data.isEmpty())
            data += '&';
        data += name.toPercentEncoding() + '=' + value.toPercentEncoding();
    }
    return {data, "application/x-www-form-urlencoded", {}};
}

QByteArray HttpResponse::Header(const QByteArray& name) const
{
    for (const auto& [key, value] : Headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QByteArray ReasonPhraseOf(int statusCode)
{
    switch (statusCode) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return {};
    }
}

} // namespace quorvik::service
