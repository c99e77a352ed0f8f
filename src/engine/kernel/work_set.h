#pragma once

#include "base/errors.h"
#include "base/list.h"
#include "base/ptr.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quorvik::engine {

/// The slot that a place or transition has in one of the model's work sets.
struct WorkSlot
{
    static constexpr int NONE = -1;
    int Index = NONE;
};

/// A set of places or transitions that are due for the kernel's attention, in slot order like a `SlotSet`.
///
/// Several of these are filled and drained at every event, so each member carries its own slot (in `SLOT`) and nothing
/// is ever looked up.
template <class T, WorkSlot T::*SLOT>
class WorkSet
{
public:
    bool IsEmpty() const { return _count == 0; }
    int Count() const { return _count; }
    static int SlotOf(const T& member) { return (member.*SLOT).Index; }
    static bool Contains(const T& member) { return SlotOf(member) != WorkSlot::NONE; }

    void Add(T& member)
    {
        if (Contains(member))
            return;
        failIfDraining();
        int slot = _used;
        if (!_vacant.empty()) {
            slot = _vacant.back();
            _vacant.pop_back();
            _lowest = std::min(_lowest, slot);
        } else if (_used < static_cast<int>(_slots.size())) [[likely]] {
            ++_used;
        } else {
            appendSlot();
        }
        _slots[slot] = &member;
        (member.*SLOT).Index = slot;
        ++_count;
    }

    void Remove(T& member)
    {
        if (!Contains(member))
            return;
        failIfDraining();
        const int slot = std::exchange((member.*SLOT).Index, WorkSlot::NONE);
        _slots[slot] = nullptr;
        if (--_count == 0)
            forgetSlots();
        else
            _vacant.push_back(slot);
    }

    /// The member in the lowest slot, or none.
    Ptr<T> First()
    {
        if (IsEmpty())
            return nullptr;
        while (!_slots[_lowest])
            ++_lowest;
        return _slots[_lowest];
    }

    /// Visits the members and then empties the set. A visit that brings in a new member fails.
    template <class Visitor>
    void Drain(Visitor visit)
    {
        if (IsEmpty())
            return;
        _isDraining = true;
        for (int slot = 0; slot < _used; ++slot) {
            if (T* member = _slots[slot])
                visit(*member);
        }
        _isDraining = false;
        for (int slot = 0; slot < _used; ++slot) {
            if (T* member = std::exchange(_slots[slot], nullptr))
                (member->*SLOT).Index = WorkSlot::NONE;
        }
        forgetSlots();
    }

    List<Ptr<T>> ToList() const
    {
        List<Ptr<T>> members;
        for (int slot = 0; slot < _used; ++slot) {
            if (T* member = _slots[slot])
                members.push_back(member);
        }
        return members;
    }

private:
    void failIfDraining() const
    {
        if (_isDraining) [[unlikely]]
            failDraining();
    }

    [[noreturn, gnu::noinline, gnu::cold]] static void failDraining()
    {
        throw InvalidOperationError("A work set of the model was changed while it was being walked.");
    }

    /// The slots in use are all empty again, and stay allocated.
    void forgetSlots()
    {
        _used = 0;
        _vacant.clear();
        _count = 0;
        _lowest = 0;
    }

    /// Out of line, so that the common path of `Add` saves no registers.
    [[gnu::noinline]] void appendSlot()
    {
        _slots.push_back(nullptr);
        ++_used;
    }

    std::vector<T*> _slots; ///< Only the first `_used` count; those beyond are empty.
    int _used = 0;
    std::vector<int> _vacant;
    int _count = 0;
    int _lowest = 0; ///< No member lies below this slot.
    bool _isDraining = false;
};

} // namespace quorvik::engine
