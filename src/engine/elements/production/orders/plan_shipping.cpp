// The order book's shipping plans, and the release of orders that opens them.

#include "engine/elements/production/orders/plan.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/shipping.h"
#include "engine/support/collection_tools.h"

#include <algorithm>

namespace quorvik::engine {

List<std::pair<Symbol, Ref<Shipping>>> PLAN::SortedShipTable() const
{
    return Tools::SortToKeyValuePairs(_shipTable);
}

// Null stands for a product without a table. The methods that ask through here accept that, while
// IsShippingTarget, SetShippingRequirements and updateWaitShippingNumber use At and count on the
// table being there.
Ptr<Shipping> PLAN::InquireShipping(Symbol productName) const
{
    const auto shipping = _shipTable.Find(productName);
    return shipping ? shipping->Get() : nullptr;
}

void PLAN::CreateShipping(Symbol productName)
{
    // A table that exists already is kept, so a second call does not drop its plans and waiting
    // counts.
    if (!HasShippingTable(productName))
        AddShippingTable(productName, MakeRef<Shipping>());
}

void PLAN::AddShippingTable(Symbol productName, Ref<Shipping> shipping)
{
    if (productName.IsAbsent())
        throw ArgumentError("The name of the intermediate product is missing.");
    _shipTable.Set(productName, std::move(shipping));
}

bool PLAN::IsShippingTarget(Symbol productName, Symbol processId) const
{
    return static_cast<bool>(_shipTable.At(productName)->GetPlan(processId));
}

Symbol PLAN::SelectShippingProcess(const BRBOM& bom, Symbol productName, int orderIndex, int units)
{
    const Ptr<Shipping> shipping = InquireShipping(productName);
    // The empty process id tells the caller that this product has no shipping to choose from.
    if (!shipping)
        return {};

    const auto [processId, servedOrderIndex] = shipping->SelectNextShipping(bom, orderIndex, units);
    // A lot stays together: its other units follow this one, and the order they go into becomes a lot too.
    if (IsLotOrder(orderIndex)) {
        shipping->UpdateChargedShippingProcess(orderIndex, bom.GetProcessProductName(processId), processId);
        UpdateOrderLotStatus(servedOrderIndex);
    }
    return processId;
}

void PLAN::SetShippingRequirements(Symbol productName, Symbol consumerProduct, int lotSize, int count)
{
    // The first order speaks for the whole book, and an empty book counts as not released by time.
    const bool areOrdersReleasedByTime = !_orders.IsEmpty() && _orders.front()->InputTime().has_value();
    _shipTable.At(productName)->SetRequirements(consumerProduct, lotSize, count, areOrdersReleasedByTime);
}

bool PLAN::IsEnableShippingImProduct(Symbol productName) const
{
    const Ptr<Shipping> shipping = InquireShipping(productName);
    return shipping && shipping->IsEnableShipping();
}

void PLAN::RemoveShippingImProduct(Symbol productName, int units)
{
    if (const Ptr<Shipping> shipping = InquireShipping(productName))
        shipping->RemoveWaitShipNumber(units);
}

bool PLAN::HasWaitShippingNumber() const
{
    return std::any_of(_shipTable.begin(), _shipTable.end(),
                       [](const auto& entry) { return entry.second->IsEnableShipping(); });
}

void PLAN::RemoveProductShipping(Symbol productName, Symbol processId)
{
    if (const Ptr<Shipping> shipping = InquireShipping(productName))
        shipping->RemovePlan(processId);
}

int PLAN::SelectShippingCount(Symbol productName, Symbol processId) const
{
    const Ptr<Shipping> shipping = InquireShipping(productName);
    return shipping ? shipping->GetLog(processId) : 0;
}

// Releases the orders that are due and returns the time of the next release, or -1 once none is
// left. _releasedIndex is the last released order. With input times 0, 10 and 20, none released
// yet and now = 10, orders 0 and 1 are released and 20 is returned; a call at 15 then returns 20
// at once.
double PLAN::UpdateWaitShippingImProduct(double now)
{
    if (now < _eventTime)
        return _eventTime;

    const int end = releaseEnd();
    if (_shipTable.IsEmpty() || _releasedIndex + 1 >= end) {
        _eventTime = -1;
        return _eventTime;
    }

    while (_releasedIndex + 1 < end) {
        const PrdInstruction& order = *_orders[_releasedIndex + 1];
        if (order.InputTime()) {
            // The time is stored before the test, so when the loop stops here the caller gets the
            // time of the order that still waits.
            _eventTime = order.InputTime().value();
            if (_eventTime > now)
                break;
        } else if (!releasesUntimedOrder()) {
            // An untimed order that is held back also holds back those behind it, since orders are
            // released strictly in book order.
            break;
        }
        ++_releasedIndex;
        updateWaitShippingNumber(order);
    }
    return _eventTime;
}

void PLAN::updateWaitShippingNumber(const PrdInstruction& releasedOrder)
{
    // A released lot of 5 that needs two intermediate products adds 5 to the waiting number of
    // each, under the name of the released product. Each of them must have a shipping table by
    // then.
    for (const Ptr<Product>& intermediate : releasedOrder.Product()->RequiredImProducts())
        _shipTable.At(intermediate->Name())->AddWaitShipNumber(releasedOrder.ProductName(), releasedOrder.InputSize());
}

int PLAN::LastOrderIndex() const
{
    return std::min(_enteredCount, _orders.Count());
}

void PLAN::SetShippingIndex(int releasedIndex, int enteredCount)
{
    // A released index of -1 makes order 0 the next to be released. The event time is left as it
    // was.
    _releasedIndex = releasedIndex;
    _enteredCount = enteredCount;
}

} // namespace quorvik::engine
