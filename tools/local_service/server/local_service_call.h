#pragma once

// What the service's routes share for reading a request, refusing it and answering it.

#include "server/local_service.h"

#include <QByteArray>
#include <QHttpServerRequest>
#include <QStringList>
#include <QTcpSocket>
#include <QUrlQuery>

#include <cstdint>
#include <optional>
#include <string>

namespace quorvik::local_service {

/// Clock ticks, the unit of the service's times, in a second, and the ticks at the start of 1970.
inline constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
inline constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;
/// What a user may leave unsent of the documents read for them on all their connections together before the next
/// reading of theirs is answered.
inline constexpr qint64 MAX_UNSENT = 1 << 20;
/// What a connection may leave unsent of its answers before the next of its requests is answered: a client that sends
/// requests and never reads would otherwise have every answer kept in memory, and each request that came behind them
/// read and answered in turn. A client that reads has its answers taken by the system as fast as they are written, so
/// that little of them stays here; an answer of any length still goes out whole.
inline constexpr qint64 MAX_UNSENT_OF_CONNECTION = 64 << 10;

/// Whether a connection has left more of its answers unsent than it may.
bool backlogged(const QTcpSocket* socket);
/// A request's method as a request line names it.
QByteArray methodName(QHttpServerRequest::Method method);

/// The JSON body {"message": ...} that a refusal answers with.
QByteArray messageBody(const std::string& message);
/// The text as JSON; refuses with 400 and `notJson` when it is not, and says so when it is nested too deeply. Refuses
/// with 413, before building any of it, a text whose tree would take more than `mostTree` bytes.
Json parseJson(std::string_view text, const std::string& notJson, std::size_t mostTree);
/// Whether the tree of a JSON text would take more than `mostTree` bytes.
bool treeCostExceeds(std::string_view text, std::size_t mostTree);
/// The body as JSON; refuses with 400 when it is not.
Json parseObject(const QByteArray& body, std::size_t mostTree);
/// A member that is a text, or nothing.
std::optional<std::string> textMember(const Json& json, const char* name);
/// A stored text for Qt to compare, with a leading byte-order mark kept as the character it is.
QString qtText(const std::string& text);
/// A member that is a whole number, or `fallback` when it is missing or no number; refuses with 400 a number that is
/// not whole or too large for an int.
int intMember(const Json& json, const char* name, int fallback);
/// The access level a client sends as a number; refuses with 400 an unknown one.
Access accessOf(int value);
/// A project id written as plain digits; refuses with 404 anything else.
int idOf(const QString& text);
/// A header, found whatever the case of its name.
QByteArray headerOf(const QHttpServerRequest& request, const QByteArray& name);

/// One request, as the routes read it. A call answered off the service's thread has neither the request, which the
/// HTTP layer reuses for the next one, nor the socket to speak to.
struct LocalService::Call
{
    QHttpServerRequest::Method method;
    QStringList segments;
    QUrlQuery query;
    const QHttpServerRequest* request;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QTcpSocket* socket = nullptr;
    /// The connection to the store of the thread that answers.
    Store* store = nullptr;
    /// The user, when the call was authorised before it went to another thread.
    std::optional<std::string> user;
    /// Where the saves keep their notices for the hub, which is told on the service's thread; none tells it at once.
    std::vector<Notice>* notices = nullptr;
    /// When the token that signed the call expires, in clock ticks; 0 until it is authorised.
    std::int64_t signedUntil = 0;
    /// The responder of a call that waited for the one before it on its connection; none makes one from the request.
    QHttpServerResponder* responder = nullptr;

    QByteArray Header(const QByteArray& name) const
    {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    bool Is(QHttpServerRequest::Method wanted) const { return method == wanted; }
};

struct LocalService::Held
{
    Call call;
    QString target;
    std::optional<HttpError> refusal;
    bool acceptsGzip = false;
    QHttpServerResponder responder;
    QPointer<QTcpSocket> socket;
    /// Who reads documents or the catalogue with it, as its token said when it came: asked once, not at each look
    /// whether it may go on.
    std::optional<std::string> reader;
};

} // namespace quorvik::local_service
