#pragma once

#include "base/list.h"
#include "base/slot_table.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <type_traits>

namespace quorvik {

template <class T>
class Ref;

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
    /// In a set of references, whether it holds one to `object`, which is found by its address without a reference
    /// being taken to it.
    template <class U>
    requires std::is_same_v<T, Ref<U>>
    bool Contains(const U& object) const { return Contains(keyOf(object)); }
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

    /// In a set of references, drops the one to `object`, found as by Contains. Where it was the last, the object
    /// lives on in the freed slot until the slot is used again.
    template <class U>
    requires std::is_same_v<T, Ref<U>>
    bool Remove(const U& object) { return Remove(keyOf(object)); }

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
    /// A reference to `object` that owns nothing and compares and hashes as the set's own. It lives only for one
    /// search, which reads no more than its address.
    template <class U>
    static T keyOf(const U& object)
    {
        return T(std::shared_ptr<U>(std::shared_ptr<U>(), const_cast<U*>(&object)));
    }

    Table _table;
};

} // namespace quorvik
