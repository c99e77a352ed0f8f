/*
 * Hands out the units of an intermediate product, with one plan for each consuming process.
 * SelectNextShipping picks among the processes that the lot bindings allow and books the units in
 * Log, which IsCompletedOrder compares with the requirement. Separately, _waitNumber gates
 * shipping: -1 means no gate, 0 closed, and a positive number the released units still to ship.
 * SetRequirements must come before AddWaitShipNumber for the same product and lot size.
 */
#include "engine/elements/production/orders/shipping.h"

#include "engine/elements/production/orders/brbom.h"

#include <algorithm>
#include <tuple>

namespace quorvik::engine {

void Shipping::Create(Symbol processId, int orderIndex, int requirement)
{
    _plans.TryAdd(processId, {orderIndex, requirement});
}

void Shipping::UpdatePlan(Symbol processId, int orderIndex, int requirement)
{
    // Moving on replaces the whole plan, so Log starts again at 0.
    if (orderIndex < 0)
        RemovePlan(processId);
    else
        _plans.At(processId) = {orderIndex, requirement};
}

int Shipping::GetOrderIndex(Symbol processId) const
{
    const Ptr<const Plan> plan = GetPlan(processId);
    // A plan for order 0 gives the same answer; GetPlan or GetLog tells the two apart.
    return plan ? plan->OrderIndex : 0;
}

int Shipping::GetLog(Symbol processId) const
{
    const Ptr<const Plan> plan = GetPlan(processId);
    return plan ? plan->Log : -1;
}

SlotMap<Symbol, int> Shipping::Logs() const
{
    SlotMap<Symbol, int> logs;
    for (const auto& [processId, plan] : _plans)
        logs.Add(processId, plan.Log);
    return logs;
}

bool Shipping::IsCompletedOrder(const BRBOM& bom, Symbol consumerProduct) const
{
    for (const auto& [processId, plan] : _plans) {
        if (plan.Requirement > plan.Log && bom.GetProcessProductName(processId) == consumerProduct)
            return false;
    }
    return true;
}

Shipping::Destination Shipping::SelectNextShipping(const BRBOM& bom, int orderIndex, int units)
{
    Destination destination{""_sym, -1};
    Ptr<Plan> best;
    for (auto& [processId, plan] : _plans) {
        if (!isChargedShippingOrder(orderIndex, bom.GetProcessProductName(processId), processId))
            continue;
        // Of (order 3, log 2), (order 3, log 1) and (order 4, log 0) the second wins; on a full
        // tie the first one met stays.
        if (!best || std::tie(plan.OrderIndex, plan.Log) < std::tie(best->OrderIndex, best->Log)) {
            best = plan;
            destination = {processId, plan.OrderIndex};
        }
    }
    if (best)
        best->Log += units;
    return destination;
}

bool Shipping::isChargedShippingOrder(int orderIndex, Symbol consumerProduct, Symbol processId) const
{
    const auto charged = _lotTable.Find(orderIndex);
    // A product without a binding falls back to the asking process, which is thereby allowed.
    return !charged || (*charged)->ValueOr(consumerProduct, processId) == processId;
}

Ref<Shipping::ChargedProcesses> Shipping::createProcessChargeStationsOfOrderIfNA(int orderIndex)
{
    Ref<ChargedProcesses>& charged = _lotTable.GetOrAdd(orderIndex);
    if (!charged)
        charged = MakeRef<ChargedProcesses>();
    return charged;
}

void Shipping::UpdateChargedShippingProcess(int orderIndex, Symbol consumerProduct, Symbol processId)
{
    createProcessChargeStationsOfOrderIfNA(orderIndex)->Set(consumerProduct, processId);
}

void Shipping::UpdateChargedShippingProcess(int sourceOrderIndex, int targetOrderIndex)
{
    // The source gets an entry even if it has no bindings yet, so that later ones hold for both
    // orders.
    if (!_lotTable.Contains(targetOrderIndex))
        _lotTable.Set(targetOrderIndex, createProcessChargeStationsOfOrderIfNA(sourceOrderIndex));
}

void Shipping::SetRequirements(Symbol consumerProduct, int lotSize, int count, bool isGated)
{
    _requirements.GetOrAdd(consumerProduct).GetOrAdd(lotSize) += count;
    // Going from -1 to 0 closes shipping until AddWaitShipNumber releases units.
    if (isGated && _waitNumber == NOT_GATED)
        _waitNumber = 0;
}

void Shipping::AddWaitShipNumber(Symbol consumerProduct, int lotSize)
{
    // The -1 must not be counted in: releasing 10 units gives 10, not 9.
    _waitNumber = std::max(_waitNumber, 0) + _requirements.At(consumerProduct).At(lotSize);
}

void Shipping::RemoveWaitShipNumber(int units)
{
    // Leaves an ungated -1 alone, and stops at 0 because falling to -1 would lift the gate.
    if (_waitNumber > 0)
        _waitNumber = std::max(0, _waitNumber - units);
}

Ref<Shipping> Shipping::Clone() const
{
    Ref<Shipping> copy = MakeRef<Shipping>(*this);
    // The copied table still refers to the original's entries; without new ones, a binding made in
    // the copy would change the original.
    for (auto& [orderIndex, charged] : copy->_lotTable)
        charged = MakeRef<ChargedProcesses>(*charged);
    return copy;
}

} // namespace quorvik::engine
