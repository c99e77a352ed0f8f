#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"

namespace quorvik::engine {

class BRBOM;

/// The shipping plan of one intermediate product: which consuming process, and so which order, gets its next unit.
class Shipping
{
public:
    /// The order for which a consuming process is being supplied.
    struct Plan
    {
        int OrderIndex;
        /// The units that the order needs.
        int Requirement;
        /// The units assigned to it so far.
        int Log = 0;
    };

    /// Where a unit goes; "" and -1 when nothing wants it.
    struct Destination
    {
        Symbol ProcessId;
        int OrderIndex;
    };

    /// Gives a consuming process its first plan; a second call changes nothing.
    void Create(Symbol processId, int orderIndex, int requirement);
    /// Moves the process on to another order or, with a negative index, ends its supply.
    void UpdatePlan(Symbol processId, int orderIndex, int requirement);
    void RemovePlan(Symbol processId) { _plans.Remove(processId); }
    Ptr<const Plan> GetPlan(Symbol processId) const { return _plans.Find(processId); }
    /// 0 without a plan.
    int GetOrderIndex(Symbol processId) const;
    /// -1 without a plan.
    int GetLog(Symbol processId) const;
    SlotMap<Symbol, int> Logs() const;
    /// Whether every consuming process of the product has what its current order needs.
    bool IsCompletedOrder(const BRBOM& bom, Symbol consumerProduct) const;

    /// Assigns a unit made for the given order to the process with the earliest order, and among those to the one that
    /// has had the fewest. A batch counts as the units it carries.
    Destination SelectNextShipping(const BRBOM& bom, int orderIndex, int units = 1);
    /// Binds the units of a lot order to one process of the consumer product.
    void UpdateChargedShippingProcess(int orderIndex, Symbol consumerProduct, Symbol processId);
    /// Lets the target order share the bindings of the source order, unless it has its own.
    void UpdateChargedShippingProcess(int sourceOrderIndex, int targetOrderIndex);

    /// Adds to the units that a lot of the consumer product needs. When gated, units ship only for released orders.
    void SetRequirements(Symbol consumerProduct, int lotSize, int count, bool isGated);
    /// Opens shipping for the units of a released order.
    void AddWaitShipNumber(Symbol consumerProduct, int lotSize);
    /// Takes the shipped units off those released.
    void RemoveWaitShipNumber(int units = 1);
    int WaitNumber() const { return _waitNumber; }
    bool IsEnableShipping() const { return _waitNumber != 0; }

    Ref<Shipping> Clone() const;

private:
    /// Consumer product → the process that gets the units.
    using ChargedProcesses = SlotMap<Symbol, Symbol>;

    static constexpr int NOT_GATED = -1;

    bool isChargedShippingOrder(int orderIndex, Symbol consumerProduct, Symbol processId) const;
    Ref<ChargedProcesses> createProcessChargeStationsOfOrderIfNA(int orderIndex);

    /// By order index; several orders may share one entry.
    SlotMap<int, Ref<ChargedProcesses>> _lotTable;
    SlotMap<Symbol, Plan> _plans;
    /// Consumer product → lot size → units.
    SlotMap<Symbol, SlotMap<int, int>> _requirements;
    /// The units released and not yet shipped.
    int _waitNumber = NOT_GATED;
};

} // namespace quorvik::engine
