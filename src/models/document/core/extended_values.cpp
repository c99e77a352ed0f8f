/*
 * Keeps free-form values in a JSON object that is made only when someone asks to change it. Own
 * finds or makes this application's entry, while the Find family reads the same entry and makes
 * nothing. Both work out the keys from the friendly name on each call, so a new name takes effect
 * at once.
 */
#include "models/document/core/extended_values.h"

#include "base/text.h"
#include "models/document/core/extension_methods.h"

#include <nlohmann/json.hpp>

namespace quorvik::models {

namespace {

/// The keys under which this application's entry may stand.
struct OwnKeys
{
    std::string current;
    /// Files that were written under a mixed-case name have only its first letter lowered.
    std::string legacy;
};

OwnKeys ownKeys()
{
    const std::string name = ExtensionMethods::FriendlyName();
    std::size_t firstLength = 0;
    if (!name.empty())
        NextCodePoint(name, firstLength);
    // "MyApp" gives "myapp" as the current key and "myApp" as the legacy one. The first letter is
    // cut by its length in bytes, since it may take several.
    return {ToLower(name), ToLower(name.substr(0, firstLength)) + name.substr(firstLength)};
}

Ptr<const Json> memberOf(const Json& object, const std::string& key)
{
    // For a value that is not an object, find returns end(), so the answer is null and not an
    // exception.
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

} // namespace

ExtendedValues::ExtendedValues() = default;
ExtendedValues::~ExtendedValues() = default;

ExtendedValues::ExtendedValues(const ExtendedValues& other)
{
    *this = other;
}

ExtendedValues& ExtendedValues::operator=(const ExtendedValues& other)
{
    // The copy is complete before the old entries are released, so assigning an object to itself
    // does no harm.
    _entries = other.IsEmpty() ? nullptr : std::make_unique<Json>(other.Entries());
    return *this;
}

bool ExtendedValues::IsEmpty() const
{
    return !_entries || _entries->empty();
}

Json& ExtendedValues::Entries()
{
    if (!_entries)
        _entries = std::make_unique<Json>(Json::object());
    return *_entries;
}

const Json& ExtendedValues::Entries() const
{
    static const Json NO_ENTRIES = Json::object();
    return _entries ? *_entries : NO_ENTRIES;
}

Json& ExtendedValues::Own()
{
    const OwnKeys keys = ownKeys();
    Json& entries = Entries();
    if (!entries.contains(keys.current)) {
        const Ptr<const Json> legacy = memberOf(entries, keys.legacy);
        // The legacy entry is copied before the new key is inserted, because an insertion into
        // ordered JSON can move the members and leave `legacy` dangling. The old entry stays in
        // place.
        Json entry = legacy ? *legacy : Json::object();
        entries[keys.current] = std::move(entry);
    }
    Json& own = entries[keys.current];
    // A null entry becomes an object; other kinds are returned as they are.
    if (own.is_null())
        own = Json::object();
    return own;
}

// The result points into the entries, so do not keep it across a change to them.
Ptr<const Json> ExtendedValues::Find(std::string_view member) const
{
    if (IsEmpty())
        return nullptr;
    const OwnKeys keys = ownKeys();
    Ptr<const Json> own = memberOf(Entries(), keys.current);
    // The legacy entry counts only when the current one is missing; a member absent from the
    // current entry is not looked up there.
    if (!own)
        own = memberOf(Entries(), keys.legacy);
    return own ? memberOf(*own, std::string(member)) : nullptr;
}

std::optional<double> ExtendedValues::FindNumber(std::string_view member) const
{
    const Ptr<const Json> value = Find(member);
    // Nothing is converted from text: 5 gives 5.0, but "5" gives none.
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

} // namespace quorvik::models
