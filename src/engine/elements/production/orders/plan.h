#pragma once

#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/orders/selection_cursors.h"

#include <atomic>
#include <optional>
#include <span>
#include <utility>

namespace quorvik::engine {

class Shipping;
struct WorkInfo;

/// The order book: the orders, each process's requirements by lot size, and the shipping plans of intermediate
/// products.
///
/// An order index is a position in the book. One that names no order, usually -1, stands for work that belongs to no
/// order: updates ignore it and queries give a neutral answer.
class PLAN
{
public:
    PLAN();
    PLAN(const PLAN&) = delete;
    PLAN& operator=(const PLAN&) = delete;

    // Orders.
    const List<Ref<PrdInstruction>>& PrdInstructions() const { return _orders; }
    Ptr<PrdInstruction> Item(int orderIndex) const
    {
        // The index is checked here, so the list's own check is left out: asked at nearly every look at an order.
        return orderIndex >= 0 && orderIndex < _orders.Count() ? _orders.data()[orderIndex].Get() : nullptr;
    }
    /// Whether the order at the index may have changed since the book's count of order changes stood at `changes`;
    /// always for an index that names no order.
    bool HasOrderChangedSince(int orderIndex, std::uint64_t changes) const
    {
        const Ptr<PrdInstruction> order = Item(orderIndex);
        return !order || order->ChangedAt() > changes;
    }
    std::uint64_t OrderChanges() const { return _cursors->OrderChanges(); }
    std::uint64_t ChargeChanges() const { return _cursors->ChargeChanges(); }
    /// Has the order looked at again by whoever keeps what it found of it, as a station does that takes it up.
    void NoteTakenUp(int orderIndex) const;
    /// The index of the order whose change was counted as `change`, while it is among the last counted; -2 before.
    int ChangedOrder(std::uint64_t change) const;
    void InsertLotPlan(Ref<PrdInstruction> order);
    /// Replaces the orders by the given ones, the highest level first.
    void UpdateInputOrder(const SlotMap<int, List<Ref<PrdInstruction>>>& ordersByLevel);
    /// "ANY" for no order, as for every order that is not a lot order. Both are asked for every part made.
    Symbol InquireOrderId(int orderIndex) const
    {
        const Ptr<PrdInstruction> order = Item(orderIndex);
        return order ? order->OrderId() : "ANY"_sym;
    }
    bool IsRushOrder(int orderIndex) const
    {
        const Ptr<PrdInstruction> order = Item(orderIndex);
        return order && order->Level() > 0;
    }
    int InquireLotSize(int orderIndex) const { return _orders[orderIndex]->InputSize(); }
    bool IsLotOrder(int orderIndex) const
    {
        const Ptr<PrdInstruction> order = Item(orderIndex);
        return order && order->IsLot();
    }
    /// Makes it a lot order.
    void UpdateOrderLotStatus(int orderIndex);
    /// Counts the orders made lot orders during the run.
    int LotChanges() const { return _lotChanges; }
    /// Exactly one unit of the order is finished.
    bool IsStartLot(int orderIndex) const;

    // Selection. `candidates` is the order list of the process's product and `parts` are the process's outputs; the
    // book relies on that to resume each search where the last one ended.

    /// The first order that the station may work on and that is not complete for the process; -1 for none.
    int SelectNextTargetInputOrder(Ptr<const List<int>> candidates, Symbol processId, Ptr<Station> station,
                                   int excludedIndex, const PartArray& parts, bool includesScheduled) const;
    /// The same among the orders that are not scheduled for the process.
    int SelectNextScheduledTargetInputOrder(Ptr<const List<int>> candidates, Symbol processId, Ptr<Station> station,
                                            int excludedIndex, const PartArray& parts) const;
    bool HasSelectableOrder(Ptr<const List<int>> candidates, Symbol processId, Ptr<Station> station,
                            const PartArray& parts) const;
    /// The candidates from the first that is not complete for the process on, whatever station may work them.
    std::span<const int> OpenOrders(Ptr<const List<int>> candidates, Symbol processId, const PartArray& parts) const;
    Ptr<PrdInstruction> GetNextUnscheduledOrder(Symbol productName, Symbol processId, Ptr<Station> station) const;
    /// True when the process has no plan; otherwise false when it has no outputs.
    bool IsCompletedOrder(const PrdInstruction& order, Symbol processId, const PartArray& parts) const;
    /// True for no order.
    bool IsCompletedOrder(Symbol processId, int orderIndex, const PartArray& parts) const;

    // Stations in charge.
    /// True for no order.
    bool IsOrderChargeStation(Symbol processId, Ptr<Station> station, int orderIndex) const
    {
        const Ptr<PrdInstruction> order = Item(orderIndex);
        return !order || order->IsChargeStation(processId, station);
    }
    /// Whether the order was given with the process and a station to work it.
    bool IsBoundOrder(Symbol processId, int orderIndex) const;
    /// Whether the order is a lot order that a station has taken up for the process.
    bool IsTakenUpLot(Symbol processId, int orderIndex) const;
    /// Whether any order may have pieces kept for it: one given with a station, or a lot order. Asked while running,
    /// once conversion has given the orders their stations.
    bool HasKeptOrders() const { return _hasKeptOrders ? *_hasKeptOrders : summarizeKeptOrders(); }
    /// Whether a station's schedule holds a process of any order. Asked while running, once conversion has filled
    /// the schedules.
    bool HasScheduledOrders() const { return _hasScheduledOrders ? *_hasScheduledOrders : summarizeScheduledOrders(); }
    /// Lets the target order share the source order's stations.
    void UpdateTargetStations(int sourceIndex, int targetIndex);
    /// Notes that the station takes up the process, if the order is a lot order.
    void UpdateTargetStations(Symbol processId, int orderIndex, Ptr<Station> station);

    // Rates and counts.
    double InquireOrderRate(Symbol processId, int orderIndex, const PartArray& parts) const;
    double InquireOrderRateOfBatch(Symbol processId, int orderIndex, const PartArray& parts) const;
    void SetOrderStartTime(int orderIndex, double time);
    void CountUpOrderProduction(int orderIndex, double time, int count);
    /// Credits the work to its order. That is done when the work is selected, so that no two units take the same share.
    void CountUpOrderProcExecCount(const WorkInfo& work);
    void CountUpOrderTransportedCount(int orderIndex, Symbol processId, Symbol nextProcessId, Symbol partId);
    /// Hands a pool of produced pieces to the orders, from the first on.
    void SetOutputedCounts(Symbol processId, const PartArray& parts, RequirementTable& pool);

    // Plans of the processes.
    /// The first plan of a process stays.
    void InsertPrdPlan(Symbol processId, Ref<PrdPlan> plan);
    [[gnu::always_inline]] Ptr<PrdPlan> InquireProductPlan(Symbol processId) const
    {
        const PrdPlanEntry* const entry = prdPlanEntry(processId);
        return entry ? entry->second.Get() : nullptr;
    }
    void InitializeOrderTable(Symbol processId, Station& station);
    void UpdateProductPlan(Symbol processId, Station& station, int unitIndex, int orderIndex);
    Ptr<const LotRequirements> InquireOrderProcRequirement(int orderIndex, Symbol processId) const;
    Ptr<const LotRequirements> InquireLotProcRequirement(int lotSize, Symbol processId) const;
    Ptr<const PartRequirements> InquireLotProcRequirement(int lotSize, Symbol processId, Symbol nextProcessId) const;
    List<std::pair<Symbol, Ref<PrdPlan>>> SortedPrdPlans() const;

    // Shipping plans, by the name of the intermediate product.
    const SlotMap<Symbol, Ref<Shipping>>& ShipTable() const { return _shipTable; }
    List<std::pair<Symbol, Ref<Shipping>>> SortedShipTable() const;
    bool HasIntermediateProduct() const { return !_shipTable.IsEmpty(); }
    bool HasShippingTable(Symbol productName) const { return _shipTable.Contains(productName); }
    Ptr<Shipping> InquireShipping(Symbol productName) const;
    void CreateShipping(Symbol productName);
    void AddShippingTable(Symbol productName, Ref<Shipping> shipping);
    /// Whether the process is still to be supplied; the product must have a shipping plan.
    bool IsShippingTarget(Symbol productName, Symbol processId) const;
    /// Assigns a unit made for the order to a consuming process: "" when none wants it, absent without a shipping plan.
    Symbol SelectShippingProcess(const BRBOM& bom, Symbol productName, int orderIndex, int units = 1);
    void SetShippingRequirements(Symbol productName, Symbol consumerProduct, int lotSize, int count);
    bool IsEnableShippingImProduct(Symbol productName) const;
    /// Takes a shipped unit off those released.
    void RemoveShippingImProduct(Symbol productName, int units = 1);
    /// Whether any intermediate product may be shipped.
    bool HasWaitShippingNumber() const;
    void RemoveProductShipping(Symbol productName, Symbol processId);
    int SelectShippingCount(Symbol productName, Symbol processId) const;

    // Release of orders by their input times, which opens the shipping of the intermediate products they need.
    /// Releases the orders that are due, in their order. One without an input time goes with the orders before it;
    /// one listed before every timed order holds them all back. Answers the input time read last, which the caller
    /// waits for if it is still to come, or -1 when there is nothing left to release.
    double UpdateWaitShippingImProduct(double now);
    /// The order released last.
    int CurrOrderIndex() const { return _releasedIndex; }
    /// The first position beyond the orders that were entered; the goals may have added orders after it.
    int LastOrderIndex() const;
    void SetShippingIndex(int releasedIndex, int enteredCount);

    Ref<PLAN> Clone(CpnModel& copyModel, const PBOM& copyBom) const;
    /// As Clone, but the orders themselves go to the copy, which leaves this plan without any.
    Ref<PLAN> HandOverOrders(CpnModel& copyModel, const PBOM& copyBom);

private:
    /// What a copy takes over besides the orders.
    void copyTablesTo(PLAN& copy) const;
    void append(Ref<PrdInstruction> order);
    Ptr<PrdInstruction> ratedOrder(int orderIndex) const;
    void updateWaitShippingNumber(const PrdInstruction& releasedOrder);
    /// Moves the cursor over the candidates found closed from where it stands, and answers the candidates from the
    /// first open one on.
    template <typename IsOpen>
    static std::span<const int> passClosedCandidates(SelectionCursors::Cursor& cursor, const List<int>& candidates,
                                                     IsOpen isOpen);
    using PrdPlanEntry = SlotMap<Symbol, Ref<PrdPlan>>::value_type;
    /// Asked at each look at whether an order is complete for a process and each update of a plan's cursor, nearly
    /// always for the process asked about last.
    [[gnu::always_inline]] const PrdPlanEntry* prdPlanEntry(Symbol processId) const
    {
        if (const PrdPlanEntry* const last = _lastPrdPlan.load(std::memory_order_relaxed);
            last && last->first == processId)
            return last;
        return findPrdPlanEntry(processId);
    }
    const PrdPlanEntry* findPrdPlanEntry(Symbol processId) const;
    template <typename Predicate>
    bool keptSummary(std::optional<bool>& kept, Predicate predicate) const;
    bool summarizeKeptOrders() const;
    bool summarizeScheduledOrders() const;
    void forgetOrderSummaries();
    void noteKeptOrder();
    /// The end of the release: every order of the book, not the first LastOrderIndex. Kept: the orders that the goals
    /// add come after the entered ones, and nothing else would open the shipping of what they need. Stools whose seats
    /// are moulded beforehand, one order of three entered at 100 s and a goal of six, were otherwise never shipped the
    /// seats of the second three (ReleasedWithSeats.EveryOrderIsShippedTheSeatsItNeeds/CutFromTheGoal).
    int releaseEnd() const { return _orders.Count(); }
    /// Whether an order without an input time is released with the orders before it, rather than holding back every
    /// order after it for good. Kept: the goals' copies of an entered order keep no time, and an order may be entered
    /// without one after a timed order (ReleasedWithSeats.EveryOrderIsShippedTheSeatsItNeeds/UntimedAfterTimed,
    /// ShippingTest.OrdersWithoutATimeOpenShippingWithTheOrdersBeforeThem). At the head of the book it releases
    /// nothing, as before every timed order: the book is then not released by time, and shipping waits for no release
    /// (ShippingTest.OrdersAfterOneWithoutATimeAtTheHeadAreNotReleased).
    bool releasesUntimedOrder() const { return _releasedIndex >= 0; }

    List<Ref<PrdInstruction>> _orders;
    SlotMap<Symbol, Ref<PrdPlan>> _prdPlans;
    /// The plan found last, with its process (`prdPlanEntry`).
    mutable std::atomic<const PrdPlanEntry*> _lastPrdPlan = nullptr;
    SlotMap<Symbol, Ref<Shipping>> _shipTable;
    Ref<SelectionCursors> _cursors;
    double _eventTime = -1;
    int _releasedIndex = -1;
    int _enteredCount = 0;
    int _lotChanges = 0;
    /// Kept answers of HasKeptOrders and HasScheduledOrders (`keptSummary`).
    mutable std::optional<bool> _hasKeptOrders;
    mutable std::optional<bool> _hasScheduledOrders;
};

} // namespace quorvik::engine
