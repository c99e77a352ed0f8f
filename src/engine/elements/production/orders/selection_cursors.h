#pragma once

#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <algorithm>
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
    /// The order index at which to resume.
    int& At(Symbol processId, Ptr<Station> station, bool includesScheduled)
    {
        Cursors& cursors = _cursors.GetOrAdd({processId, station});
        return includesScheduled ? cursors.AnyOrder : cursors.UnscheduledOrder;
    }

    void RewindTo(int orderIndex)
    {
        for (auto& [key, cursors] : _cursors) {
            cursors.AnyOrder = std::min(cursors.AnyOrder, orderIndex);
            cursors.UnscheduledOrder = std::min(cursors.UnscheduledOrder, orderIndex);
        }
    }

private:
    struct Cursors
    {
        int AnyOrder = 0;
        int UnscheduledOrder = 0;
    };

    /// By process and station, in one table: the search for the next order asks at every event.
    SlotMap<std::pair<Symbol, Ptr<Station>>, Cursors> _cursors;
};

} // namespace quorvik::engine
