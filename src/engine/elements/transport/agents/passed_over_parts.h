#pragma once

#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"

namespace quorvik::engine {

class CpnToken;
class Station;

/// Per kind of part, the orders whose parts of the kind a walk over a station's waiting parts asks no more about.
using LotsPassedOver = SlotMap<Symbol, SlotSet<int>>;

/// Whether a walk over a station's waiting parts asks no more about the parts of the kind from the order.
bool IsLotPassedOver(const LotsPassedOver& lots, Symbol kind, int orderIndex);
/// Whether a walk over a station's waiting parts asks no more about the part: its kind, or its kind of its order,
/// has found nowhere to go.
bool IsPassedOver(const CpnToken& token, const SlotSet<Symbol>& kinds, const LotsPassedOver& lots);
/// Asks no more in the walk about the part that has just found nowhere to go from the station, nor about the others
/// like it.
void PassOver(Ptr<const Station> station, const CpnToken& token, SlotSet<Symbol>& kinds, LotsPassedOver& lots);

} // namespace quorvik::engine
