#pragma once

#include "base/list.h"
#include "base/slot_table.h"

#include <algorithm>
#include <initializer_list>

namespace quorvik {

/// A set that is walked in slot order: insertion order, with the slot freed last reused first. Unlike a SlotMap it
/// starts from its first slot again whenever it becomes empty. Items may be added and removed during a walk.
template <class T>
class SlotSet
{
    using Table = SlotTable<T, T>;

public:
    using value_type = T;
    using iterator = typename Table::template Iterator<const T>;
    using const_iterator = iterator;

    SlotSet() = default;
    SlotSet(std::initializer_list<T> items) { AddAll(items); }

    int Count() const { return _table.Count(); }
    bool IsEmpty() const { return Count() == 0; }
    std::size_t size() const { return Count(); }
    bool empty() const { return IsEmpty(); }
    bool Contains(const T& item) const { return _table.Find(item) != Table::NO_SLOT; }
    /// The item's place in a walk: a walk meets items of lower slots first. -1 when the set does not hold it.
    int SlotOf(const T& item) const { return _table.Find(item); }

    /// The item that a walk meets first; throws when there is none.
    const T& First() const
    {
        if (IsEmpty())
            ThrowIndexError(0, 0);
        return *begin();
    }

    /// False when the set already holds the item.
    bool Add(const T& item)
    {
        if (Contains(item))
            return false;
        _table.Insert(T(item)); // A copy, as `item` may be the leftover in the very slot that is reused.
        return true;
    }
    /// The same for an item of the caller's own, taken over.
    bool Add(T&& item)
    {
        if (Contains(item))
            return false;
        _table.Insert(std::move(item));
        return true;
    }

    template <class Range>
    void AddAll(const Range& items)
    {
        for (const auto& item : items)
            Add(item);
    }

    /// False when the set does not hold the item.
    bool Remove(const T& item)
    {
        const int slot = _table.Find(item);
        if (slot == Table::NO_SLOT)
            return false;
        _table.Free(slot);
        if (IsEmpty())
            _table.Rewind();
        return true;
    }

    template <class Predicate>
    void RemoveIf(Predicate matches)
    {
        for (const T& item : *this)
            if (matches(item))
                Remove(item);
    }

    void Clear() { _table.Clear(); }

    List<T> ToList() const { return List<T>(begin(), end()); }

    iterator begin() const { return iterator(_table); }
    iterator end() const { return {}; }

    /// The same items, in any order.
    friend bool operator==(const SlotSet& a, const SlotSet& b)
    {
        return a.Count() == b.Count() &&
               std::all_of(a.begin(), a.end(), [&](const T& item) { return b.Contains(item); });
    }

private:
    Table _table;
};

} // namespace quorvik
