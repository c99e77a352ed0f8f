#pragma once

#include "base/errors.h"
#include "base/list.h"
#include "base/ref.h"
#include "engine/kernel/cpn_token.h"

#include <cstddef>
#include <iterator>
#include <vector>

namespace quorvik::engine {

/// The part tokens of a model, walked in slot order as a `SlotSet` is: as they came, the slot freed last taken first,
/// and from the first slot again whenever the set becomes empty. Tokens may come and go during a walk.
///
/// Every part made joins it and every part that leaves the plant goes, so each token carries its own slot and nothing
/// is looked up. A token taken out lives on in its slot until the slot is used again, as in a `SlotSet`.
class PartTokenSet
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Ref<CpnToken>;
        using difference_type = std::ptrdiff_t;
        using pointer = const Ref<CpnToken>*;
        using reference = const Ref<CpnToken>&;

        Iterator() = default;
        explicit Iterator(const PartTokenSet& set) : _set(&set), _slot(set.nextOccupied(0)) {}

        const Ref<CpnToken>& operator*() const { return _set->_slots[_slot]; }
        const Ref<CpnToken>* operator->() const { return &**this; }
        Iterator& operator++()
        {
            _slot = _set->nextOccupied(_slot + 1);
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return _slot == other._slot; }

    private:
        const PartTokenSet* _set = nullptr;
        int _slot = NO_SLOT;
    };

    PartTokenSet() = default;
    PartTokenSet(const PartTokenSet&) = delete;
    PartTokenSet& operator=(const PartTokenSet&) = delete;

    int Count() const { return _count; }
    bool IsEmpty() const { return _count == 0; }
    bool Contains(const CpnToken& token) const { return holds(token, token._partSlot); }
    bool Contains(const Ref<CpnToken>& token) const { return token && Contains(*token); }

    /// False when the set holds the token already.
    bool Add(Ref<CpnToken> token)
    {
        if (Contains(*token))
            return false;
        int slot = _used;
        if (_vacant.empty()) {
            if (_used == static_cast<int>(_slots.size()))
                _slots.emplace_back();
            ++_used;
        } else {
            slot = _vacant.back();
            _vacant.pop_back();
        }
        token->_partSlot = slot;
        _slots[slot] = std::move(token);
        ++_count;
        return true;
    }

    template <class Range>
    void AddAll(const Range& tokens)
    {
        for (const Ref<CpnToken>& token : tokens)
            Add(token);
    }

    /// False when the set does not hold the token.
    bool Remove(CpnToken& token)
    {
        const int slot = token._partSlot;
        if (!holds(token, slot))
            return false;
        token._partSlot = NO_SLOT;
        if (--_count == 0) {
            _used = 0;
            _vacant.clear();
        } else {
            _vacant.push_back(slot);
        }
        return true;
    }

    List<Ref<CpnToken>> ToList() const { return List<Ref<CpnToken>>(begin(), end()); }

    Iterator begin() const { return Iterator(*this); }
    Iterator end() const { return {}; }

private:
    static constexpr int NO_SLOT = CpnToken::NO_PART_SLOT;

    bool holds(const CpnToken& token, int slot) const
    {
        return slot != NO_SLOT && slot < _used && _slots[slot].Get() == &token;
    }

    /// The first slot from `slot` on that holds its token, or NO_SLOT. A slot whose token has left it, or has gone
    /// to another slot since, is vacant.
    int nextOccupied(int slot) const
    {
        for (; slot < _used; ++slot) {
            if (const Ptr<CpnToken> token = _slots[slot].Get(); token && token->_partSlot == slot)
                return slot;
        }
        return NO_SLOT;
    }

    std::vector<Ref<CpnToken>> _slots; ///< Only the first `_used` count.
    int _used = 0;
    std::vector<int> _vacant; ///< The last freed last.
    int _count = 0;
};

} // namespace quorvik::engine
