#include "server/local_service_call.h"

#include "base/errors.h"
#include "models/document/json/document_json.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace quorvik::local_service {

namespace {

/// What the document reader says of a text that is JSON but nested too deeply to be read.
constexpr std::string_view NESTING_REFUSED = "nested more than";

bool isCanonicalNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QByteArray messageBody(const std::string& message)
{
    return QByteArray::fromStdString(Json{{"message", message}}.dump());
}

Json parseJson(std::string_view text, const std::string& notJson)
{
    // The document reader bounds the nesting: a body deep enough would otherwise overflow the stack when it is
    // copied, written or freed.
    try {
        return models::ParseJson(text);
    } catch (const FormatError& error) {
        if (std::string_view(error.what()).find(NESTING_REFUSED) != std::string_view::npos)
            throw HttpError{400,
                            "The body is nested more than " + std::to_string(models::MAX_JSON_DEPTH) + " levels deep."};
        throw HttpError{400, notJson};
    }
}

Json parseObject(const QByteArray& body)
{
    return parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())),
                     "The body is not JSON.");
}

std::optional<std::string> textMember(const Json& json, const char* name)
{
    const auto member = json.find(name);
    if (member == json.end() || !member->is_string())
        return std::nullopt;
    return member->get<std::string>();
}

QString qtText(const std::string& text)
{
    // QString::fromStdString would drop it, and a name that begins with one would match no pattern that does.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

int intMember(const Json& json, const char* name, int fallback)
{
    const auto member = json.find(name);
    if (member == json.end() || !member->is_number())
        return fallback;
    // A whole number too large for 64 bits is read as a fraction; taken for none, it would give the fallback.
    if (!member->is_number_integer())
        throw HttpError{400, std::string("The number \"") + name + "\" is not a whole number within range."};
    // Read as it stands, a larger number would wrap around to another project or access level.
    const bool fits = member->is_number_unsigned()
                          ? member->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max())
                          : std::in_range<int>(member->get<std::int64_t>());
    if (!fits)
        throw HttpError{400, std::string("The number \"") + name + "\" is out of range."};
    return member->get<int>();
}

Access accessOf(int value)
{
    switch (value) {
    case 0:
        return Access::None;
    case 1:
        return Access::Read;
    case 2:
        return Access::Write;
    case 8:
        return Access::System;
    default:
        throw HttpError{400, "Unknown access level."};
    }
}

int idOf(const QString& text)
{
    if (!isCanonicalNumber(text))
        throw HttpError{404, "No such project."};
    return text.toInt();
}

QByteArray headerOf(const QHttpServerRequest& request, const QByteArray& name)
{
    for (const auto& [key, value] : request.headers())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace quorvik::local_service
