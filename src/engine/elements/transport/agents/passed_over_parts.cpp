#include "engine/elements/transport/agents/passed_over_parts.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_token.h"

namespace quorvik::engine {

bool IsLotPassedOver(const LotsPassedOver& lots, Symbol kind, int orderIndex)
{
    const Ptr<const SlotSet<int>> orders = lots.Find(kind);
    return orders && orders->Contains(orderIndex);
}

bool IsPassedOver(const CpnToken& token, const SlotSet<Symbol>& kinds, const LotsPassedOver& lots)
{
    return kinds.Contains(token.Name()) || IsLotPassedOver(lots, token.Name(), token.PartItem()->OrderIndex());
}

/// Where each order is worked as one batch, the parts of a kind are alike only within their order: another order's
/// may be sent where this one's may not, as to a station that takes up that order next.
void PassOver(Ptr<const Station> station, const CpnToken& token, SlotSet<Symbol>& kinds, LotsPassedOver& lots)
{
    if (station && station->StaysWithItsOrder(token))
        lots.GetOrAdd(token.Name()).Add(token.PartItem()->OrderIndex());
    else
        kinds.Add(token.Name());
}

} // namespace quorvik::engine
