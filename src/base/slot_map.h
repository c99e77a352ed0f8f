#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_table.h"

#include <algorithm>
#include <initializer_list>

namespace quorvik {

/// A map that is walked in slot order: insertion order, with the slot freed last reused first.
///
/// The order decides which of two equal candidates the simulation takes, so it is part of the result. References to
/// values stay valid across insertions, and entries may be added and removed during a walk.
template <class K, class V>
class SlotMap
{
public:
    using key_type = K;
    using mapped_type = V;

    /// Shaped like std::pair, which costs far more to compile.
    struct value_type
    {
        using first_type = const K;
        using second_type = V;

        const K first;
        V second;
    };

private:
    using Table = SlotTable<K, value_type>;

public:
    using iterator = typename Table::template Iterator<value_type>;
    using const_iterator = typename Table::template Iterator<const value_type>;

    SlotMap() = default;
    SlotMap(std::initializer_list<value_type> entries)
    {
        for (const auto& [key, value] : entries)
            Add(key, value);
    }

    int Count() const { return _table.Count(); }
    bool IsEmpty() const { return Count() == 0; }
    std::size_t size() const { return Count(); }
    bool empty() const { return IsEmpty(); }
    bool Contains(const K& key) const { return _table.Find(key) != Table::NO_SLOT; }

    /// The stored value, or empty when the key is missing.
    Ptr<V> Find(const K& key) { return Ptr<V>(find(key)); }
    Ptr<const V> Find(const K& key) const { return Ptr<const V>(find(key)); }
    /// The stored entry, or empty when the key is missing. An entry stays where it is until it is removed.
    Ptr<const value_type> FindEntry(const K& key) const { return Ptr<const value_type>(_table.FindEntry(key)); }

    /// The stored value; throws when the key is missing.
    V& At(const K& key) { return existing(key); }
    const V& At(const K& key) const { return existing(key); }

    /// A copy of the stored value, or `fallback` when the key is missing.
    V ValueOr(const K& key, V fallback = V()) const
    {
        const V* value = find(key);
        return value ? *value : fallback;
    }

    /// Adds an entry; throws when the key is taken.
    V& Add(const K& key, V value)
    {
        if (Contains(key))
            ThrowDuplicateKey();
        return _table.Insert(key, std::move(value)).second;
    }

    /// Adds an entry unless the key is taken, and tells whether it did.
    bool TryAdd(const K& key, V value)
    {
        if (Contains(key))
            return false;
        _table.Insert(key, std::move(value));
        return true;
    }

    /// Adds an entry, or replaces the value in its slot.
    V& Set(const K& key, V value)
    {
        if (V* stored = find(key))
            return *stored = std::move(value);
        return _table.Insert(key, std::move(value)).second;
    }

    /// The stored value, which is first added as V() when the key is missing.
    V& GetOrAdd(const K& key)
    {
        if (V* stored = find(key))
            return *stored;
        return _table.Insert(key, V()).second;
    }

    /// False when the key is missing. A map emptied entry by entry keeps its freed slots.
    bool Remove(const K& key)
    {
        const int slot = _table.Find(key);
        if (slot == Table::NO_SLOT)
            return false;
        _table.Free(slot);
        [[maybe_unused]] const V released = std::move(_table.EntryAt(slot).second);
        return true;
    }

    void Clear() { _table.Clear(); }

    List<K> Keys() const
    {
        List<K> keys;
        keys.reserve(size());
        for (const value_type& entry : *this)
            keys.push_back(entry.first);
        return keys;
    }

    /// The keys in ascending order, which for symbols is the collation's.
    List<K> SortedKeys() const
    {
        List<K> keys = Keys();
        std::sort(keys.data(), keys.data() + keys.size());
        return keys;
    }

    List<V> Values() const
    {
        List<V> values;
        values.reserve(size());
        for (const value_type& entry : *this)
            values.push_back(entry.second);
        return values;
    }

    iterator begin() { return iterator(_table); }
    iterator end() { return {}; }
    const_iterator begin() const { return const_iterator(_table); }
    const_iterator end() const { return {}; }

private:
    V* find(const K& key) const
    {
        auto* const entry = _table.FindEntry(key);
        return entry ? &entry->second : nullptr;
    }

    V& existing(const K& key) const
    {
        V* value = find(key);
        if (!value)
            ThrowMissingKey();
        return *value;
    }

    Table _table;
};

} // namespace quorvik
