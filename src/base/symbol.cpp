#include "base/symbol.h"

#include "base/collation.h"

#include <deque>
#include <mutex>
#include <ostream>
#include <unordered_map>

namespace quorvik {

Symbol::Symbol(std::string_view text) : _entry(intern(text)) {}

const Symbol::Entry* Symbol::intern(std::string_view text)
{
    struct Pool
    {
        std::mutex mutex;
        std::deque<Entry> entries;
        std::unordered_map<std::string_view, const Entry*> byText;
    };
    // Never destroyed: static objects may hold symbols until the very end of the process.
    static Pool& pool = *new Pool;

    const std::scoped_lock lock(pool.mutex);
    if (const auto known = pool.byText.find(text); known != pool.byText.end())
        return known->second;
    const Entry& entry = pool.entries.emplace_back(Entry{std::string(text), CollationKey(text)});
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
    return _entry->collationKey <=> other._entry->collationKey;
}

std::ostream& operator<<(std::ostream& out, Symbol symbol)
{
    return out << symbol.Text();
}

} // namespace quorvik
