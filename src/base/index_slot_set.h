#pragma once

#include "base/list.h"
#include "base/slot_set.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>
#include <vector>

namespace quorvik {

/// A SlotSet of whole numbers that also knows, once it has held `TREE_FROM` items, the least item of every stretch of
/// slots, so that a walk that only cares about items below a bound goes from one of them to the next without passing
/// over the others, and the least item is known without a walk. It is walked, and its slots are given, as the
/// SlotSet's. A smaller set is walked faster than the stretches are kept.
class IndexSlotSet
{
public:
    using value_type = int;
    using iterator = SlotSet<int>::iterator;
    using const_iterator = iterator;
    static constexpr int NO_SLOT = -1;
    static constexpr int TREE_FROM = 16;

    IndexSlotSet() = default;
    IndexSlotSet(const IndexSlotSet& other) : _set(other._set) { rebuild(); }
    IndexSlotSet(IndexSlotSet&& other) noexcept
        : _set(std::move(other._set)), _least(std::move(other._least)), _leaves(std::exchange(other._leaves, 0))
    {
    }
    IndexSlotSet& operator=(const IndexSlotSet& other)
    {
        if (this != &other) {
            _set = other._set;
            rebuild();
        }
        return *this;
    }
    IndexSlotSet& operator=(IndexSlotSet&& other) noexcept
    {
        _set = std::move(other._set);
        _least = std::move(other._least);
        _leaves = std::exchange(other._leaves, 0);
        return *this;
    }

    int Count() const { return _set.Count(); }
    bool IsEmpty() const { return _set.IsEmpty(); }
    std::size_t size() const { return _set.size(); }
    bool empty() const { return _set.empty(); }
    bool Contains(int item) const { return _set.Contains(item); }
    int SlotOf(int item) const { return _set.SlotOf(item); }
    const int& First() const { return _set.First(); }

    /// False when the set already holds the item.
    bool Add(int item)
    {
        if (!_set.Add(item))
            return false;
        if (_leaves > 0)
            place(_set.SlotOf(item), item);
        else if (_set.Count() >= TREE_FROM)
            rebuild();
        return true;
    }

    /// False when the set does not hold the item.
    bool Remove(int item)
    {
        const int slot = _set.SlotOf(item);
        if (slot < 0)
            return false;
        _set.Remove(item);
        if (_set.IsEmpty())
            dropTree();
        else if (_leaves > 0)
            place(slot, NONE);
        return true;
    }

    template <class Predicate>
    [[gnu::always_inline]] void RemoveIf(Predicate matches)
    {
        if (_leaves == 0) {
            _set.RemoveIf(matches);
            return;
        }
        for (const int item : _set)
            if (matches(item))
                Remove(item);
    }

    void Clear()
    {
        _set.Clear();
        dropTree();
    }

    /// The least item; INT_MAX when the set is empty.
    int Least() const { return _leaves > 0 ? _least[1] : leastByWalk(); }

    /// Whether FirstBelow and ItemAt may be asked: the set has held `TREE_FROM` items since it was last empty.
    bool KnowsStretches() const { return _leaves > 0; }

    /// The first slot from `slot` on, in the order of a walk, whose item is below `bound`; NO_SLOT where there is none.
    int FirstBelow(int slot, int bound) const
    {
        if (slot < 0 || slot >= _leaves)
            return NO_SLOT;
        int node = _leaves + slot;
        if (_least[node] >= bound) {
            for (;;) {
                // Up to the first stretch that begins to the right of the node.
                while (node & 1) {
                    if (node == 1)
                        return NO_SLOT;
                    node >>= 1;
                }
                ++node;
                if (_least[node] < bound)
                    break;
            }
            while (node < _leaves)
                node = _least[2 * node] < bound ? 2 * node : 2 * node + 1;
        }
        return node - _leaves;
    }

    /// The item in an occupied slot.
    int ItemAt(int slot) const { return _least[_leaves + slot]; }

    List<int> ToList() const { return _set.ToList(); }

    [[gnu::always_inline]] iterator begin() const { return _set.begin(); }
    iterator end() const { return _set.end(); }

    friend bool operator==(const IndexSlotSet& a, const IndexSlotSet& b) { return a._set == b._set; }

private:
    static constexpr int NONE = INT_MAX;

    void place(int slot, int item)
    {
        if (slot >= _leaves)
            grow(slot + 1);
        int node = _leaves + slot;
        _least[node] = item;
        for (node >>= 1; node >= 1; node >>= 1)
            _least[node] = std::min(_least[2 * node], _least[2 * node + 1]);
    }

    [[gnu::noinline]] int leastByWalk() const
    {
        int least = NONE;
        for (const int item : _set)
            least = std::min(least, item);
        return least;
    }

    [[gnu::noinline]] void grow(int slots)
    {
        const int leaves = std::max(8, static_cast<int>(std::bit_ceil(static_cast<unsigned>(slots))));
        std::vector<int> least(2 * static_cast<std::size_t>(leaves), NONE);
        std::copy(_least.begin() + _leaves, _least.end(), least.begin() + leaves);
        _least = std::move(least);
        _leaves = leaves;
        for (int node = _leaves - 1; node >= 1; --node)
            _least[node] = std::min(_least[2 * node], _least[2 * node + 1]);
    }

    [[gnu::noinline]] void rebuild()
    {
        dropTree();
        if (_set.Count() < TREE_FROM)
            return;
        for (const int item : _set)
            place(_set.SlotOf(item), item);
    }

    void dropTree()
    {
        _least.clear();
        _leaves = 0;
    }

    SlotSet<int> _set;
    /// A tree of the least items: the slots are its leaves, from `_leaves` on, and a node holds the least of its two.
    std::vector<int> _least;
    int _leaves = 0;
};

} // namespace quorvik
