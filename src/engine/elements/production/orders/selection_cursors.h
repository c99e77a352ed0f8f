#pragma once

#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace quorvik::engine {

class Station;

/// Remembers how far each station has got through the order book, so that the search for its next order does not
/// start from the first one each time.
///
/// Every order before a cursor was found closed to that station and process: complete, or another station's, or
/// scheduled. That is nearly always final; an order that may have opened again says so with RewindTo.
class SelectionCursors
{
public:
    /// Where one search resumes.
    struct Cursor
    {
        /// The order index at which to resume.
        int Order = 0;
        /// Where the search stood last in the sorted list of candidates, so that a long list need not be searched
        /// again for Order. Only a hint: it is checked against the list before it is used.
        int Position = 0;

        /// The first of the sorted candidates that is not before Order.
        const int* Resume(const int* begin, const int* end)
        {
            if (Position <= end - begin) {
                const int* const hint = begin + Position;
                if ((hint == end || *hint >= Order) && (hint == begin || hint[-1] < Order))
                    return hint;
            }
            const int* const candidate = std::lower_bound(begin, end, Order);
            Position = static_cast<int>(candidate - begin);
            return candidate;
        }
    };

    Cursor& At(Symbol processId, Ptr<Station> station, bool includesScheduled)
    {
        Cursors& cursors = _cursors.GetOrAdd({processId, station});
        return includesScheduled ? cursors.AnyOrder : cursors.UnscheduledOrder;
    }
    /// The cursor before which every order is complete for the process, whichever station asks.
    Cursor& Open(Symbol processId) { return _open.GetOrAdd(processId); }

    void RewindTo(int orderIndex)
    {
        for (auto& [key, cursors] : _cursors) {
            cursors.AnyOrder.Order = std::min(cursors.AnyOrder.Order, orderIndex);
            cursors.UnscheduledOrder.Order = std::min(cursors.UnscheduledOrder.Order, orderIndex);
        }
        for (auto& [processId, cursor] : _open)
            cursor.Order = std::min(cursor.Order, orderIndex);
    }

    /// Counts the changes of an order's credits, lot size or place in the book, and hands out the count reached, so
    /// that what a station keeps of the orders it works towards is looked at again only where an order changed since.
    std::uint64_t NoteOrderChange(int position)
    {
        ++_orderChanges;
        _recentChanges[_orderChanges % RECENT_CHANGES] = position;
        return _orderChanges;
    }
    std::uint64_t OrderChanges() const { return _orderChanges; }
    /// The position of the order whose change was counted as `change`, while it is among the last counted; -2 before.
    int ChangedPosition(std::uint64_t change) const
    {
        return change + RECENT_CHANGES > _orderChanges ? _recentChanges[change % RECENT_CHANGES] : -2;
    }
    static constexpr std::uint64_t RECENT_CHANGES = 256;
    /// Stations in charge may be shared by several orders, so a change of them counts for every order of the book.
    void NoteChargeChange() { ++_chargeChanges; }
    std::uint64_t ChargeChanges() const { return _chargeChanges; }

private:
    struct Cursors
    {
        Cursor AnyOrder;
        Cursor UnscheduledOrder;
    };

    /// By process and station, in one table: the search for the next order asks at every event.
    SlotMap<std::pair<Symbol, Ptr<Station>>, Cursors> _cursors;
    SlotMap<Symbol, Cursor> _open;
    std::uint64_t _orderChanges = 0;
    std::array<int, RECENT_CHANGES> _recentChanges{};
    std::uint64_t _chargeChanges = 0;
};

} // namespace quorvik::engine
