#include "server/local_service_call.h"

#include "base/errors.h"
#include "models/document/json/document_json.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace quorvik::local_service {

namespace {

/// What the document reader says of a text that is JSON but nested too deeply to be read.
constexpr std::string_view NESTING_REFUSED = "nested more than";

/// Walks a text as the document reader does and adds up what its tree would take, stopping once that passes a
/// budget: a small text can hold millions of tiny values, each of which costs many times its bytes in a tree.
class TreeCost final : public nlohmann::json_sax<Json>
{
public:
    explicit TreeCost(std::size_t budget) : _budget(budget) {}

    bool OverBudget() const { return _bytes > _budget; }

    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t& text) override { return value(TEXT + heapOf(text.size())); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override { return add(MEMBER + heapOf(name.size())); }
    // The reader that builds the tree says what is wrong; this one only stops.
    bool parse_error(std::size_t, const std::string&, const Json::exception&) override { return false; }

private:
    /// An element of a list, which the reader grows by doubling, so that up to half of it stands empty.
    static constexpr std::size_t ELEMENT = 2 * sizeof(Json);
    /// A member of an object: its name and its value, whose list is made to measure.
    static constexpr std::size_t MEMBER = sizeof(std::pair<const std::string, Json>);
    /// A list or an object, and a text, live on the heap, each with the allocator's own bytes beside it.
    static constexpr std::size_t CONTAINER = 32;
    static constexpr std::size_t TEXT = 48;
    static constexpr std::size_t SHORT_TEXT = 15;
    static constexpr std::size_t ALLOCATION = 16;

    static std::size_t heapOf(std::size_t length) { return length > SHORT_TEXT ? length + 1 + ALLOCATION : 0; }

    bool add(std::size_t bytes)
    {
        _bytes += bytes;
        return !OverBudget();
    }
    /// A value takes a place of its own in a list; in an object its member's place was counted with its name.
    bool value(std::size_t bytes = 0) { return add(bytes + (!_inObject.empty() && _inObject.back() ? 0 : ELEMENT)); }
    bool open(bool object)
    {
        const bool counted = value(CONTAINER);
        _inObject.push_back(object);
        return counted;
    }
    bool close()
    {
        _inObject.pop_back();
        return true;
    }

    std::size_t _budget;
    std::size_t _bytes = 0;
    std::vector<bool> _inObject;
};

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

bool treeCostExceeds(std::string_view text, std::size_t mostTree)
{
    TreeCost cost(mostTree);
    Json::sax_parse(text, &cost);
    return cost.OverBudget();
}

Json parseJson(std::string_view text, const std::string& notJson, std::size_t mostTree)
{
    if (treeCostExceeds(text, mostTree))
        throw HttpError{413, "The body holds more values than the service reads at once."};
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

Json parseObject(const QByteArray& body, std::size_t mostTree)
{
    return parseJson(std::string_view(body.constData(), static_cast<std::size_t>(body.size())), "The body is not JSON.",
                     mostTree);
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

bool backlogged(const QTcpSocket* socket)
{
    return socket && socket->bytesToWrite() > MAX_UNSENT_OF_CONNECTION;
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    using Method = QHttpServerRequest::Method;
    static constexpr std::pair<Method, const char*> NAMES[] = {
        {Method::Get, "GET"},   {Method::Put, "PUT"},         {Method::Delete, "DELETE"}, {Method::Post, "POST"},
        {Method::Head, "HEAD"}, {Method::Options, "OPTIONS"}, {Method::Patch, "PATCH"},
    };
    const auto found =
        std::find_if(std::begin(NAMES), std::end(NAMES), [&](const auto& name) { return name.first == method; });
    return found != std::end(NAMES) ? QByteArray(found->second) : QByteArray("OTHER");
}

} // namespace quorvik::local_service
