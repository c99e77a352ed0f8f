#pragma once

// What the service's routes share for reading a request and refusing it.

#include "server/local_service.h"

#include <QByteArray>
#include <QHttpServerRequest>
#include <QStringList>
#include <QTcpSocket>
#include <QUrlQuery>

#include <optional>
#include <string>

namespace quorvik::local_service {

/// The JSON body {"message": ...} that a refusal answers with.
QByteArray messageBody(const std::string& message);
/// The text as JSON; refuses with 400 and `notJson` when it is not, and says so when it is nested too deeply.
Json parseJson(std::string_view text, const std::string& notJson);
/// The body as JSON; refuses with 400 when it is not.
Json parseObject(const QByteArray& body);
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

/// One request, as the routes read it.
struct LocalService::Call
{
    QHttpServerRequest::Method method;
    QStringList segments;
    QUrlQuery query;
    const QHttpServerRequest& request;
    QByteArray body;
    QTcpSocket* socket = nullptr;
    /// When the token that signed the call expires, in clock ticks; 0 until it is authorised.
    std::int64_t signedUntil = 0;

    QByteArray Header(const QByteArray& name) const { return headerOf(request, name); }
    bool Is(QHttpServerRequest::Method wanted) const { return method == wanted; }
};

} // namespace quorvik::local_service
