#include "base/symbol.h"

#include "base/collation.h"

#include <deque>
#include <mutex>
#include <ostream>
#include <unordered_map>

namespace quorvik {

struct Symbol::KeyedEntry : Entry
{
    explicit KeyedEntry(std::string_view source) : Entry{std::string(source)} {}

    /// Made once, by whichever thread compares the symbol first.
    const std::string& CollationKey() const
    {
        std::call_once(keyMade, [this] { key = quorvik::CollationKey(text); });
        return key;
    }

    mutable std::once_flag keyMade;
    mutable std::string key;
};

Symbol::Symbol(std::string_view text) : _entry(intern(text)) {}

const Symbol::Entry* Symbol::intern(std::string_view text)
{
    struct Pool
    {
        std::mutex mutex;
        std::deque<KeyedEntry> entries;
        std::unordered_map<std::string_view, const Entry*> byText;
    };
    // Never destroyed: static objects may hold symbols until the very end of the process.
    static Pool& pool = *new Pool;

    const std::scoped_lock lock(pool.mutex);
    if (const auto known = pool.byText.find(text); known != pool.byText.end())
        return known->second;
    const Entry& entry = pool.entries.emplace_back(text);
    pool.byText.emplace(entry.text, &entry);
    return &entry;
}

const std::string& Symbol::noText()
{
    static const std::string empty;
    return empty;
}

std::strong_ordering Symbol::compare(Symbol other) const
{
    if (!_entry || !other._entry || _entry == other._entry)
        return IsPresent() <=> other.IsPresent();
    return static_cast<const KeyedEntry*>(_entry)->CollationKey() <=>
           static_cast<const KeyedEntry*>(other._entry)->CollationKey();
}

std::ostream& operator<<(std::ostream& out, Symbol symbol)
{
    return out << symbol.Text();
}

} // namespace quorvik
