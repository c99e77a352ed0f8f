#pragma once

#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <algorithm>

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
        Cursors& cursors = _cursors.GetOrAdd(processId).GetOrAdd(station);
        return includesScheduled ? cursors.AnyOrder : cursors.UnscheduledOrder;
    }

    void RewindTo(int orderIndex)
    {
        for (auto& [processId, ofStations] : _cursors) {
            for (auto& [station, cursors] : ofStations) {
                cursors.AnyOrder = std::min(cursors.AnyOrder, orderIndex);
                cursors.UnscheduledOrder = std::min(cursors.UnscheduledOrder, orderIndex);
            }
        }
    }

private:
    struct Cursors
    {
        int AnyOrder = 0;
        int UnscheduledOrder = 0;
    };

    SlotMap<Symbol, SlotMap<Ptr<Station>, Cursors>> _cursors;
};

} // namespace quorvik::engine
