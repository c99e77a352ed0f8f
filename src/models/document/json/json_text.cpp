#include "models/document/json/document_json.h"

#include "base/cancellation.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

namespace quorvik::models {

namespace {

/// Builds the tree while the parser reads. Unlike the library's own builder it bounds the depth, and it neither
/// searches nor copies an object's members when it adds one, so that the work stays linear in the text. The lists in
/// which a level collects its keys and values are kept for the next container at that depth: a project holds
/// hundreds of thousands of small objects, an order of one part among them, and each would otherwise grow two lists
/// of its own.
class TreeBuilder final : public nlohmann::json_sax<Json>
{
public:
    TreeBuilder(std::string_view text, std::stop_token cancellation)
        : _text(text), _cancellation(std::move(cancellation))
    {
    }

    Json TakeRoot() { return std::move(_root); }

    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(value); }
    bool number_unsigned(number_unsigned_t value) override { return add(value); }
    bool number_float(number_float_t value, const string_t&) override { return add(value); }
    bool string(string_t& value) override { return add(std::move(value)); }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(); }
    bool start_array(std::size_t) override { return open(); }

    bool key(string_t& name) override
    {
        _open[_depth - 1].keys.push_back(std::move(name));
        return true;
    }

    bool end_array() override
    {
        Json::array_t values = std::move(close().values);
        return add(std::move(values));
    }

    bool end_object() override
    {
        ThrowIfCancelled(_cancellation);
        Container& read = close();
        Json::object_t members;
        members.reserve(read.keys.size());
        // Of a repeated key the last value holds, at the place of the first. Most objects have a handful of members,
        // which are looked through more quickly than a table is made.
        if (read.keys.size() <= FEW_MEMBERS) {
            for (std::size_t index = 0; index < read.keys.size(); ++index) {
                const auto known = std::find_if(members.begin(), members.end(),
                                                [&](const auto& member) { return member.first == read.keys[index]; });
                if (known == members.end())
                    members.emplace_back(std::move(read.keys[index]), std::move(read.values[index]));
                else
                    known->second = std::move(read.values[index]);
            }
            read.Clear();
            return add(std::move(members));
        }
        std::unordered_map<std::string_view, std::size_t> positions;
        for (std::size_t index = 0; index < read.keys.size(); ++index) {
            const auto [known, isNew] = positions.try_emplace(read.keys[index], members.size());
            if (isNew)
                members.emplace_back(read.keys[index], nullptr);
            std::next(members.begin(), known->second)->second = std::move(read.values[index]);
        }
        read.Clear();
        return add(std::move(members));
    }

    bool parse_error(std::size_t position, const std::string&, const Json::exception& error) override
    {
        // The library's text begins with its own code and ends by quoting the input, which may be huge or no text.
        std::string_view reason = error.what();
        reason = reason.substr(reason.find(' ') + 1);
        reason = reason.substr(0, std::min(reason.find("; last read"), MAX_REASON_LENGTH));
        // The position counts the bytes read, the one that failed among them; the end of the text is read as one more.
        const bool cutShort = position > _text.size();
        const Place place = placeOf(std::min(position, _text.size() + 1) - 1);
        throw JsonSyntaxError(fmt::format("Invalid JSON at byte {}: {}", position, reason),
                              cutShort ? JsonSyntaxError::Fault::CutShort : JsonSyntaxError::Fault::Damaged, place.line,
                              place.column);
    }

private:
    static constexpr std::size_t MAX_REASON_LENGTH = 200;
    static constexpr std::size_t FEW_MEMBERS = 16;

    struct Place
    {
        std::size_t line;
        std::size_t column;
    };

    /// The line and the character within it of the byte at `offset`, from 1. Only a failure asks, once.
    Place placeOf(std::size_t offset) const
    {
        const std::string_view before = _text.substr(0, offset);
        const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
        const auto line = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')) + 1;
        // A byte that continues a UTF-8 character is no character of its own.
        const auto column =
            static_cast<std::size_t>(std::count_if(before.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                                   before.end(), [](char byte) { return (byte & 0xC0) != 0x80; })) +
            1;
        return {line, column};
    }

    struct Container
    {
        std::vector<std::string> keys;
        Json::array_t values;

        void Clear()
        {
            keys.clear();
            values.clear();
        }
    };

    bool add(Json value)
    {
        if (_depth == 0)
            _root = std::move(value);
        else
            _open[_depth - 1].values.push_back(std::move(value));
        return true;
    }

    bool open()
    {
        if (_depth >= MAX_JSON_DEPTH)
            throw JsonSyntaxError(
                fmt::format("Invalid JSON: nested more than {} levels deep{}", MAX_JSON_DEPTH, outermostKey()),
                JsonSyntaxError::Fault::TooDeep, 0, 0);
        if (_depth == _open.size())
            _open.emplace_back();
        ++_depth;
        return true;
    }

    /// The innermost container, which stays in place for the next one at its depth; the caller empties it.
    Container& close() { return _open[--_depth]; }

    std::string outermostKey() const { return _open.front().keys.empty() ? "" : " in " + _open.front().keys.back(); }

    std::string_view _text;
    std::stop_token _cancellation;
    std::vector<Container> _open;
    std::size_t _depth = 0;
    Json _root;
};

} // namespace

Json ParseJson(std::string_view text, const std::stop_token& cancellation)
{
    TreeBuilder builder(text, cancellation);
    Json::sax_parse(text, &builder);
    return builder.TakeRoot();
}

} // namespace quorvik::models
