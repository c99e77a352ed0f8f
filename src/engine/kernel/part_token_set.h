#pragma once

#include "base/errors.h"
#include "base/list.h"
#include "base/ref.h"
#include "engine/kernel/cpn_token.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace quorvik::engine {

/// The part tokens of a model, walked in slot order as a `SlotSet` is: as they came, the slot freed last taken first,
/// and from the first slot again whenever the set becomes empty. Tokens may come and go during a walk.
///
/// Every part made joins it and every part that leaves the plant goes, so each token carries its own slot and nothing
/// is looked up. A token taken out lives on in its slot until the slot is used again, as in a `SlotSet`. A walk finds
/// the slots in use from a mark a slot, kept beside the slots, so that it reads no token but those it visits.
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
                grow();
            ++_used;
        } else {
            slot = _vacant.back();
            _vacant.pop_back();
        }
        token->_partSlot = slot;
        _slots[slot] = std::move(token);
        mark(slot);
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
        unmark(slot);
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

    using Word = std::uint64_t;
    static constexpr unsigned WORD_BITS = 64;

    static Word bitOf(int slot) { return Word{1} << (static_cast<unsigned>(slot) % WORD_BITS); }
    Word& wordOf(int slot) { return _inUse[static_cast<unsigned>(slot) / WORD_BITS]; }
    void mark(int slot) { wordOf(slot) |= bitOf(slot); }
    void unmark(int slot) { wordOf(slot) &= ~bitOf(slot); }

    /// One slot more, and its mark's word when it needs one.
    [[gnu::noinline]] void grow()
    {
        _slots.emplace_back();
        if (_slots.size() > _inUse.size() * WORD_BITS)
            _inUse.push_back(0);
    }

    /// The first slot in use from `slot` on, or NO_SLOT. Only slots in use are marked, and so none beyond the first
    /// `_used`: the set is empty, every mark cleared, whenever it starts from its first slot again.
    int nextOccupied(int slot) const
    {
        if (slot >= _used)
            return NO_SLOT;
        unsigned word = static_cast<unsigned>(slot) / WORD_BITS;
        const unsigned words = (static_cast<unsigned>(_used) + WORD_BITS - 1) / WORD_BITS;
        Word bits = _inUse[word] & (~Word{0} << (static_cast<unsigned>(slot) % WORD_BITS));
        while (bits == 0) {
            if (++word == words)
                return NO_SLOT;
            bits = _inUse[word];
        }
        return static_cast<int>(word * WORD_BITS) + std::countr_zero(bits);
    }

    std::vector<Ref<CpnToken>> _slots; ///< Only the first `_used` count.
    int _used = 0;
    std::vector<Word> _inUse; ///< A bit a slot, set while the slot holds its token; as many as `_slots` at least.
    std::vector<int> _vacant; ///< The last freed last.
    int _count = 0;
};

} // namespace quorvik::engine
