// Intermediate products: linking them to the processes that consume them, and sending their units there.

#include "engine/elements/production/orders/brbom.h"

#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/orders/prd_plan.h"
#include "engine/elements/production/orders/shipping.h"
#include "engine/kernel/cpn_token.h"

#include <fmt/format.h>

#include <algorithm>

namespace quorvik::engine {
namespace {

/// Rounds down, but not below a whole number that is missed only by rounding noise.
int floorToInt(double value)
{
    // Negating twice turns the ceiling into a floor: 2.7 becomes -2.7, its ceiling is -2, and the
    // result is 2.
    return -CeilingToInt(-value);
}

Symbol partNameOf(const CpnToken& token)
{
    return token.PartItem() ? token.PartItem()->PartName() : Symbol();
}

/// A part worked in a batch carries its order's pieces; every other part, a stock part too, is one.
int unitsOf(const CpnToken& token)
{
    return std::max(1, token.BatchCount());
}

} // namespace

// Looks among the parts the process creates for intermediate products and links each to this
// consumer. The product itself is passed over, so that it never becomes its own supply.
void BRBOM::SetInterimShippingPlan(Product& product, Symbol processId)
{
    const PartArray& creates = GetProcessCreates(processId);
    List<int> suppliedPositions;
    for (int position = 0; position < creates.Count(); ++position) {
        Part& part = *creates[position];
        if (part.Id == product.Name() || part.Name == product.Name())
            continue;
        // The id takes precedence; the name is tried only when the id is not that of an
        // intermediate product.
        const Symbol imProductName = IsIntermediateProduct(part.Id) ? part.Id : part.Name;
        if (!IsIntermediateProduct(imProductName))
            continue;
        linkImProduct(product, processId, part, imProductName);
        suppliedPositions.push_back(position);
    }
    // Converted together after the loop, which still walks the same array by position. Parts that
    // are not intermediate products remain created by the process.
    if (!suppliedPositions.IsEmpty())
        _pbom->ChangeCreateToInputs(processId, suppliedPositions);
}

void BRBOM::linkImProduct(Product& product, Symbol processId, Part& part, Symbol imProductName)
{
    // An intermediate product is made for its own goal only; one without a goal would never come.
    const Ptr<Product> made = GetProduct(imProductName);
    if (!made)
        throw Error(fmt::format("{} takes {} at {}, but {} has no production goal, so none of it is made.",
                                product.Name().Text(), imProductName.Text(), GetProcessName(processId).Text(),
                                imProductName.Text()));
    Product& intermediate = *made;
    product.AddRequiredImProduct(intermediate);
    // Each process that finishes the intermediate product is tied to this part, so units can
    // arrive from any of them.
    for (const Symbol finalProcessId : intermediate.BottomProcIds()) {
        part.OutProcTable.Set(finalProcessId, part.Quantity);
        _pbom->CreateImProductTransportReqTable(processId, part.Id, finalProcessId);
    }
    intermediate.AddRoutingProcIds(processId);

    if (const Ptr<PrdPlan> plan = _plan->InquireProductPlan(processId))
        CalculateShippingRequirements(imProductName, product.Name(), processId, *plan, part.Quantity);

    // Opens the shipping with the first order of the process. A quantity of 1 and 2.5 executions
    // gives 3 units, rounded up; without an order there are 0 executions and nothing is created.
    const int firstOrderIndex = GetPlanNextTargetOrderIndex(processId, nullptr);
    if (const int units = CeilingToInt(part.Quantity * executionsOfOrder(processId, firstOrderIndex)); units > 0)
        _plan->InquireShipping(imProductName)->Create(processId, firstOrderIndex, units);
}

void BRBOM::CalculateShippingRequirements(Symbol imProductName, Symbol productName, Symbol processId,
                                          const PrdPlan& plan, int quantity)
{
    // One figure for each planned lot size: 2.5 executions of 3 pieces need 7.5 and are recorded
    // as 7, while 0.4 executions of 2 need 0.8 and are raised to 1. A quantity below 1 counts as
    // 1.
    for (const auto& [lotSize, requirements] : plan.Requirements()) {
        const double need = CalcPlanRequireExecNumber(processId, lotSize) * std::max(quantity, 1);
        // A lot that needs only a fraction of a unit still has to be sent one.
        if (need > 0)
            _plan->SetShippingRequirements(imProductName, productName, lotSize, std::max(floorToInt(need), 1));
    }
}

/// Not rounded; 0 for no order.
double BRBOM::executionsOfOrder(Symbol processId, int orderIndex) const
{
    return _pbom->InquireMaxRequirement(processId, _plan->InquireOrderProcRequirement(orderIndex, processId));
}

// True only for a finished part whose last process belongs to an intermediate product; a token
// without a part gives false.
bool BRBOM::IsImProductToken(const CpnToken& token) const
{
    const Ptr<PartInfo> info = token.PartItem();
    return info && info->IsFinal() && IsIntermediateProduct(GetProcessProductName(info->PreProcess()));
}

bool BRBOM::IsEnableShippingImProductPlan(const CpnToken& token) const
{
    return _plan->IsEnableShippingImProduct(partNameOf(token));
}

void BRBOM::UpdateShippingImProductPlan(const CpnToken& token)
{
    _plan->RemoveShippingImProduct(partNameOf(token), unitsOf(token));
}

// Readdresses a finished intermediate product to the process and order that will consume it. The
// token must carry a part, and it stays unchanged if no consumer is selected.
void BRBOM::UpdateInterimProductInfo(CpnToken& token)
{
    PartInfo& info = *token.PartItem();
    const Symbol imProductName = GetProcessProductName(info.PreProcess());
    const Symbol consumer = _plan->SelectShippingProcess(*this, imProductName, info.OrderIndex(), unitsOf(token));
    if (consumer.IsEmpty())
        return;

    // Read before UpdateShippingPlan runs, as that may already move the consumer on to its next
    // order.
    const int orderIndex = _plan->InquireShipping(imProductName)->GetOrderIndex(consumer);
    info.SetPostProcess(consumer);
    info.SetOrderId(_plan->InquireOrderId(orderIndex), orderIndex, _plan->IsRushOrder(orderIndex));
    token.NoteChange();
    UpdateShippingPlan(imProductName, consumer);
}

// Does nothing until the consumer's current order is complete in the shipping; then all its first
// processes that have a shipping plan move on in the same call.
void BRBOM::UpdateShippingPlan(Symbol imProductName, Symbol processId)
{
    const Ptr<Shipping> shipping = _plan->InquireShipping(imProductName);
    if (!shipping)
        return;
    const Product& consumer = *GetProcessProduct(processId);
    if (!shipping->IsCompletedOrder(*this, consumer.Name()))
        return;

    for (const Symbol firstProcessId : consumer.TopProcIds()) {
        if (!shipping->GetPlan(firstProcessId))
            continue;
        // May be -1 when no order is left, and UpdatePlan is called with that too.
        const int orderIndex = getShippingOrderIndex(firstProcessId, shipping->GetOrderIndex(firstProcessId));
        const double units = _pbom->GetIntermediateProductRequirement(imProductName, firstProcessId,
                                                                      executionsOfOrder(firstProcessId, orderIndex));
        shipping->UpdatePlan(firstProcessId, orderIndex, CeilingToInt(units));
    }
}

/// The first order after the current one that has yet to go through the process; -1 for none.
int BRBOM::getShippingOrderIndex(Symbol processId, int currentIndex) const
{
    const Ptr<const List<int>> orders = OrdersOfProcess(processId);
    if (!orders)
        return -1;
    // The binary search relies on ascending order indexes. With orders 0, 2 and 5 and 2 as the
    // current one, the search goes on at 5, and gives -1 if 5 is already completed. A current
    // index that is not in the list gives -1 as well.
    const auto current = std::lower_bound(orders->begin(), orders->end(), currentIndex);
    if (current == orders->end() || *current != currentIndex)
        return -1;
    const auto next = std::find_if(current + 1, orders->end(),
                                   [&](int orderIndex) { return !IsCompletedOrder(processId, orderIndex); });
    return next == orders->end() ? -1 : *next;
}

} // namespace quorvik::engine
