#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <new>
#include <tuple>
#include <utility>

namespace quorvik {

/// std::hash, extended to pairs and tuples.
template <class T>
struct Hash : std::hash<T>
{
};

template <class... Ts>
struct Hash<std::tuple<Ts...>>
{
    std::size_t operator()(const std::tuple<Ts...>& key) const
    {
        std::size_t hash = 0;
        std::apply([&](const Ts&... parts) { ((hash = (hash ^ Hash<Ts>()(parts)) * 0x100000001b3), ...); }, key);
        return hash;
    }
};

template <class A, class B>
struct Hash<std::pair<A, B>>
{
    std::size_t operator()(const std::pair<A, B>& key) const
    {
        return Hash<A>()(key.first) * 0x100000001b3 ^ Hash<B>()(key.second);
    }
};

/// The storage behind SlotMap and SlotSet: entries in numbered slots, of which the one freed last is reused first.
///
/// Slots never move. The first few lie in one block and are searched directly; a table that outgrows it adds blocks
/// of doubling size and a hash index. The index only finds entries and never decides their order.
///
/// The memory is managed by hand on purpose. The engine's headers declare hundreds of different tables, and building
/// each on optional, unique_ptr and vector multiplied the time it takes to compile a source.
template <class Key, class Entry>
class SlotTable
{
public:
    static constexpr int NO_SLOT = -1;

    /// Walks the occupied slots in order. It sees an entry added ahead of it and skips one removed ahead of it.
    template <class Value>
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<Value>;
        using difference_type = std::ptrdiff_t;
        using reference = Value&;
        using pointer = Value*;

        Iterator() = default;
        explicit Iterator(const SlotTable& table) : _table(&table), _slot(table.nextOccupied(0)) {}

        Value& operator*() const { return _table->EntryAt(_slot); }
        Value* operator->() const { return &**this; }
        Iterator& operator++()
        {
            _slot = _table->nextOccupied(_slot + 1);
            return *this;
        }
        Iterator operator++(int) { return std::exchange(*this, std::next(*this)); }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a._slot == b._slot; }

    private:
        const SlotTable* _table = nullptr;
        int _slot = NO_SLOT;
    };

    SlotTable() = default;
    SlotTable(const SlotTable& other) { *this = other; }
    SlotTable(SlotTable&& other) noexcept { swap(other); }

    ~SlotTable()
    {
        delete[] _first;
        if (!_overflow)
            return;
        for (int block = 0; block < _overflow->blockCount; ++block)
            delete[] _overflow->blocks[block];
        delete[] _overflow->buckets;
        delete _overflow;
    }

    /// A copy closes the gaps and keeps the order.
    SlotTable& operator=(const SlotTable& other)
    {
        if (this != &other) {
            Clear();
            for (int slot = other.nextOccupied(0); slot != NO_SLOT; slot = other.nextOccupied(slot + 1))
                Insert(other.EntryAt(slot));
        }
        return *this;
    }

    SlotTable& operator=(SlotTable&& other) noexcept
    {
        SlotTable(std::move(other)).swap(*this);
        return *this;
    }

    int Count() const { return _count; }
    Entry& EntryAt(int slot) const { return at(slot).entry; }

    int Find(const Key& key) const
    {
        if (!_overflow)
            return findInFirst(key);
        int slot = bucketOf(key);
        while (slot != NO_SLOT && !(keyOf(EntryAt(slot)) == key))
            slot = at(slot).next;
        return slot;
    }

    /// The entry under the key, or none. Unlike `EntryAt(Find(key))` it locates the slot only once.
    Entry* FindEntry(const Key& key) const
    {
        if (!_overflow) {
            const int slot = findInFirst(key);
            return slot == NO_SLOT ? nullptr : &_first[slot].entry;
        }
        for (int slot = bucketOf(key); slot != NO_SLOT;) {
            Slot& candidate = at(slot);
            if (keyOf(candidate.entry) == key)
                return &candidate.entry;
            slot = candidate.next;
        }
        return nullptr;
    }

    /// Stores an entry whose key the table does not hold yet.
    template <class... Args>
    Entry& Insert(Args&&... args)
    {
        const bool reusing = _lastFreed != NO_SLOT;
        if (!reusing && _used == capacity())
            grow();
        const int index = reusing ? _lastFreed : _used;
        Slot& slot = at(index);
        slot.Destroy();
        ::new (&slot.entry) Entry(std::forward<Args>(args)...);
        slot.constructed = true;
        if (reusing)
            _lastFreed = slot.next;
        else
            ++_used;
        slot.occupied = true;
        ++_count;
        if (_overflow)
            link(index);
        return slot.entry;
    }

    /// Frees a slot. Its entry stays readable until the slot is reused, for a walk that is standing on it.
    void Free(int index)
    {
        Slot& slot = at(index);
        if (_overflow) {
            int* link = &bucketOf(keyOf(slot.entry));
            while (*link != index)
                link = &at(*link).next;
            *link = slot.next;
        }
        slot.occupied = false;
        slot.next = std::exchange(_lastFreed, index);
        --_count;
    }

    /// Makes an empty table hand out its slots from the first again.
    void Rewind()
    {
        _used = 0;
        _lastFreed = NO_SLOT;
    }

    /// Costs as much as the slots in use, however large the table once was, and keeps the memory.
    void Clear()
    {
        for (int index = 0; index < _used; ++index) {
            Slot& slot = at(index);
            if (_overflow && slot.occupied)
                bucketOf(keyOf(slot.entry)) = NO_SLOT;
            slot.occupied = false;
            slot.Destroy();
        }
        _count = 0;
        Rewind();
    }

private:
    struct Slot
    {
        Slot() {}
        ~Slot() { Destroy(); }

        void Destroy()
        {
            if (constructed)
                entry.~Entry();
            constructed = false;
        }

        union {
            Entry entry;
        };
        int next = NO_SLOT; ///< In the same bucket while occupied, among the free slots otherwise.
        bool occupied = false;
        bool constructed = false;
    };

    struct Overflow
    {
        Slot* blocks[28]; ///< Each as large as all the slots before it.
        int blockCount = 0;
        int* buckets = nullptr; ///< Two for each slot.
    };

    static constexpr int firstBlockBits() { return sizeof(Slot) <= 32 ? 3 : 2; }

    static const Key& keyOf(const Entry& entry)
    {
        if constexpr (std::is_same_v<Key, Entry>)
            return entry;
        else
            return entry.first;
    }

    Slot& at(int index) const
    {
        if (index < 1 << firstBlockBits())
            return _first[index];
        const int bits = std::bit_width(static_cast<unsigned>(index)) - 1;
        return _overflow->blocks[bits - firstBlockBits()][index - (1 << bits)];
    }

    /// Every slot handed out holds an entry, freed or not, so the key is compared first and the mark only on a match.
    int findInFirst(const Key& key) const
    {
        for (int slot = 0; slot < _used; ++slot)
            if (keyOf(_first[slot].entry) == key && _first[slot].occupied)
                return slot;
        return NO_SLOT;
    }

    int nextOccupied(int index) const
    {
        for (; index < _used; ++index)
            if (at(index).occupied)
                return index;
        return NO_SLOT;
    }

    int capacity() const { return _first ? 1 << (firstBlockBits() + (_overflow ? _overflow->blockCount : 0)) : 0; }

    int& bucketOf(const Key& key) const
    {
        // Addresses and small integers hash to themselves; the golden ratio spreads them over the high bits.
        const std::uint64_t mixed = Hash<Key>()(key) * 0x9e3779b97f4a7c15;
        return _overflow->buckets[mixed >> (63 - firstBlockBits() - _overflow->blockCount)];
    }

    void link(int index) { at(index).next = std::exchange(bucketOf(keyOf(EntryAt(index))), index); }

    /// Called only when every slot is occupied.
    void grow()
    {
        if (!_first) {
            _first = new Slot[1 << firstBlockBits()];
            return;
        }
        if (!_overflow)
            _overflow = new Overflow;
        const int bucketCount = 4 * _used;
        int* const buckets = new int[bucketCount];
        std::fill_n(buckets, bucketCount, NO_SLOT);
        delete[] std::exchange(_overflow->buckets, buckets);
        _overflow->blocks[_overflow->blockCount] = new Slot[_used];
        ++_overflow->blockCount;
        for (int index = 0; index < _used; ++index)
            link(index);
    }

    void swap(SlotTable& other) noexcept
    {
        Slot* const first = _first;
        Overflow* const overflow = _overflow;
        _first = other._first;
        _overflow = other._overflow;
        other._first = first;
        other._overflow = overflow;
        std::swap(_used, other._used);
        std::swap(_count, other._count);
        std::swap(_lastFreed, other._lastFreed);
    }

    Slot* _first = nullptr;
    Overflow* _overflow = nullptr;
    int _used = 0; ///< Slots handed out so far, the freed ones included.
    int _count = 0;
    int _lastFreed = NO_SLOT;
};

} // namespace quorvik
