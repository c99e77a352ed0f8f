#include "base/symbol.h"

#include "base/collation.h"

#include <memory_resource>
#include <mutex>
#include <ostream>
#include <shared_mutex>
#include <unordered_set>

namespace quorvik {

struct Symbol::KeyedEntry : Entry
{
    KeyedEntry(std::string_view source, std::size_t textHash) : Entry{std::string(source)}, hash(textHash) {}

    /// Made once, by whichever thread compares the symbol first.
    const std::string& CollationKey() const
    {
        std::call_once(keyMade, [this] { key = quorvik::CollationKey(text); });
        return key;
    }

    std::size_t hash; ///< Of the text, so that filing the entry does not read its text again.
    mutable std::once_flag keyMade;
    mutable std::string key;
};

namespace {

/// A text looked for, with its hash, which is worked out once for the look-up and the filing both.
struct Sought
{
    std::string_view text;
    std::size_t hash;
};

/// Finds an entry by its text, and files it by the hash that it keeps.
struct ByText
{
    using is_transparent = void;

    template <class Entry>
    std::size_t operator()(const Entry* entry) const
    {
        return entry->hash;
    }
    std::size_t operator()(const Sought& sought) const { return sought.hash; }

    template <class Entry>
    bool operator()(const Entry* a, const Entry* b) const
    {
        return a == b;
    }
    template <class Entry>
    bool operator()(const Sought& sought, const Entry* entry) const
    {
        return entry->text == sought.text;
    }
    template <class Entry>
    bool operator()(const Entry* entry, const Sought& sought) const
    {
        return entry->text == sought.text;
    }
};

} // namespace

Symbol::Symbol(std::string_view text) : _entry(intern(text)) {}

const Symbol::Entry* Symbol::intern(std::string_view text)
{
    struct Pool
    {
        // Converting a line of a thousand stations makes some hundred thousand names; a table made for a good
        // share of that many is filed anew less often as it fills.
        Pool() { byText.reserve(1 << 15); }

        // Runs side by side look up names made while converting far more often than they make new ones, so a
        // look-up shares the lock with the others and only a new name takes it alone.
        std::shared_mutex mutex;
        // The entries and the table's nodes are never given back, as the pool is never destroyed, so they are
        // taken in blocks; an entry never moves once made.
        std::pmr::monotonic_buffer_resource blocks;
        std::pmr::unordered_set<const KeyedEntry*, ByText, ByText> byText{&blocks};
    };
    // Never destroyed: static objects may hold symbols until the very end of the process.
    static Pool& pool = *new Pool;

    const Sought sought{text, std::hash<std::string_view>()(text)};
    {
        const std::shared_lock reading(pool.mutex);
        if (const auto known = pool.byText.find(sought); known != pool.byText.end())
            return *known;
    }
    const std::scoped_lock lock(pool.mutex);
    // Another thread may have made it meanwhile.
    if (const auto known = pool.byText.find(sought); known != pool.byText.end())
        return *known;
    const KeyedEntry* const entry =
        ::new (pool.blocks.allocate(sizeof(KeyedEntry), alignof(KeyedEntry))) KeyedEntry(text, sought.hash);
    pool.byText.insert(entry);
    return entry;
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
