#include "models/document/json/document_json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

namespace quorvik::models {

namespace {

/// Builds the tree while the parser reads. Unlike the library's own builder it bounds the depth, and it neither
/// searches nor copies an object's members when it adds one, so that the work stays linear in the text.
class TreeBuilder final : public nlohmann::json_sax<Json>
{
public:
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
        _open.back().keys.push_back(std::move(name));
        return true;
    }

    bool end_array() override { return add(close().values); }

    bool end_object() override
    {
        Container read = close();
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
            return add(std::move(members));
        }
        std::unordered_map<std::string_view, std::size_t> positions;
        for (std::size_t index = 0; index < read.keys.size(); ++index) {
            const auto [known, isNew] = positions.try_emplace(read.keys[index], members.size());
            if (isNew)
                members.emplace_back(read.keys[index], nullptr);
            std::next(members.begin(), known->second)->second = std::move(read.values[index]);
        }
        return add(std::move(members));
    }

    bool parse_error(std::size_t position, const std::string&, const Json::exception& error) override
    {
        // The library's text begins with its own code and ends by quoting the input, which may be huge or no text.
        std::string_view reason = error.what();
        reason = reason.substr(reason.find(' ') + 1);
        reason = reason.substr(0, std::min(reason.find("; last read"), MAX_REASON_LENGTH));
        throw FormatError(fmt::format("Invalid JSON at byte {}: {}", position, reason));
    }

private:
    static constexpr std::size_t MAX_REASON_LENGTH = 200;
    static constexpr std::size_t FEW_MEMBERS = 16;

    struct Container
    {
        std::vector<std::string> keys;
        Json::array_t values;
    };

    bool add(Json value)
    {
        if (_open.empty())
            _root = std::move(value);
        else
            _open.back().values.push_back(std::move(value));
        return true;
    }

    bool open()
    {
        if (_open.size() >= MAX_JSON_DEPTH)
            throw FormatError(
                fmt::format("Invalid JSON: nested more than {} levels deep{}", MAX_JSON_DEPTH, outermostKey()));
        _open.emplace_back();
        return true;
    }

    Container close()
    {
        Container innermost = std::move(_open.back());
        _open.pop_back();
        return innermost;
    }

    std::string outermostKey() const { return _open.front().keys.empty() ? "" : " in " + _open.front().keys.back(); }

    std::vector<Container> _open;
    Json _root;
};

} // namespace

Json ParseJson(std::string_view text)
{
    TreeBuilder builder;
    Json::sax_parse(text, &builder);
    return builder.TakeRoot();
}

} // namespace quorvik::models
