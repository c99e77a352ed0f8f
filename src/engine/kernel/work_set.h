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
        // Nearly every member comes to a set that has no vacant slot, while it is not drained, and finds room at once.
        if (_used < _openSlots) [[likely]] {
            place(member, _used++);
            return;
        }
        addElsewhere(member);
    }

    void Remove(T& member)
    {
        if (!Contains(member)) {
            if (_isDraining) [[unlikely]]
                failIfDrainedWhileDraining(member);
            return;
        }
        if (_isDraining) [[unlikely]]
            failDraining();
        const int slot = std::exchange((member.*SLOT).Index, WorkSlot::NONE);
        _slots[slot] = nullptr;
        if (--_count == 0) {
            forgetSlots();
        } else {
            _vacant.push_back(slot);
            _openSlots = 0;
        }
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
        // Nothing comes in or leaves while the set is drained, so its slots stay where they are, and each member gives
        // up its slot as soon as it has been visited.
        _isDraining = true;
        _openSlots = 0;
        T* const* const slots = _slots.data();
        const int used = _used;
        for (int slot = 0; slot < used; ++slot) {
            if (T* member = slots[slot]) {
                visit(*member);
                (member->*SLOT).Index = WorkSlot::NONE;
            }
        }
        _isDraining = false;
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
    // A member that a drain has visited has given up its slot already, but it stays a member until the drain ends: it
    // may be added again, as a no-op, and not removed.

    /// During a drain: whether the member was in the set when the drain began.
    bool wasMember(const T& member) const
    {
        return std::find(_slots.begin(), _slots.begin() + _used, &member) != _slots.begin() + _used;
    }

    [[gnu::noinline, gnu::cold]] void failIfNewWhileDraining(const T& member) const
    {
        if (!wasMember(member))
            failDraining();
    }

    [[gnu::noinline, gnu::cold]] void failIfDrainedWhileDraining(const T& member) const
    {
        if (wasMember(member))
            failDraining();
    }

    void place(T& member, int slot)
    {
        _slots[slot] = &member;
        (member.*SLOT).Index = slot;
        ++_count;
    }

    /// Out of line, so that the common path of `Add` saves no registers: the last slot vacated is taken first, then
    /// the first beyond those in use.
    [[gnu::noinline]] void addElsewhere(T& member)
    {
        if (_isDraining) {
            failIfNewWhileDraining(member);
            return;
        }
        if (_vacant.empty()) {
            _slots.push_back(nullptr);
            _openSlots = static_cast<int>(_slots.size());
            place(member, _used++);
            return;
        }
        const int slot = _vacant.back();
        _vacant.pop_back();
        _lowest = std::min(_lowest, slot);
        if (_vacant.empty())
            _openSlots = static_cast<int>(_slots.size());
        place(member, slot);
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
        _openSlots = static_cast<int>(_slots.size());
        _count = 0;
        _lowest = 0;
    }

    std::vector<T*> _slots; ///< Only the first `_used` count, vacant ones empty; those beyond are written before use.
    int _used = 0;
    /// The slots that `Add` may take in order without looking further: all of them, unless some are vacant or the set
    /// is drained, when none.
    int _openSlots = 0;
    std::vector<int> _vacant;
    int _count = 0;
    int _lowest = 0; ///< No member lies below this slot.
    bool _isDraining = false;
};

} // namespace quorvik::engine
