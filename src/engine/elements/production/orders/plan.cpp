// The orders of the order book: entering, selecting and crediting them.

#include "engine/elements/production/orders/plan.h"

#include "engine/elements/production/orders/prd_plan.h"
#include "engine/elements/production/orders/shipping.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/support/collection_tools.h"
#include "engine/support/part_tools.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

bool hasPiecesLeft(const RequirementTable& pool)
{
    for (const auto& [nextProcessId, parts] : pool) {
        for (const auto& [partId, info] : parts) {
            if (info.ActualCount > 0)
                return true;
        }
    }
    return false;
}

} // namespace

PLAN::PLAN() : _cursors(MakeRef<SelectionCursors>()) {}

void PLAN::append(Ref<PrdInstruction> order)
{
    order->PlaceInBook(_orders.Count(), _cursors);
    _orders.push_back(std::move(order));
    forgetOrderSummaries();
}

void PLAN::NoteTakenUp(int orderIndex) const
{
    // An index that names no order is counted too, so that whoever goes by the last changes comes to it.
    if (const Ptr<PrdInstruction> order = Item(orderIndex))
        order->NoteTakenUp();
    else
        _cursors->NoteOrderChange(orderIndex);
}

int PLAN::ChangedOrder(std::uint64_t change) const
{
    return _cursors->ChangedPosition(change);
}

void PLAN::InsertLotPlan(Ref<PrdInstruction> order)
{
    order->SetOrderIndex(_orders.Count());
    append(std::move(order));
    ++_enteredCount;
}

void PLAN::UpdateInputOrder(const SlotMap<int, List<Ref<PrdInstruction>>>& ordersByLevel)
{
    _orders.Clear();
    forgetOrderSummaries();
    _cursors->RewindTo(0);
    // Positions that no order holds any more are counted by no order: every order is to be asked about again.
    _cursors->NoteChargeChange();
    const auto levels = Tools::SortHashIntPrdInstructions(ordersByLevel);
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        for (const Ref<PrdInstruction>& order : level->second)
            append(order);
    }
}

void PLAN::UpdateOrderLotStatus(int orderIndex)
{
    if (const Ptr<PrdInstruction> order = Item(orderIndex); order && !order->IsLot()) {
        order->SetIsLot(true);
        ++_lotChanges;
        noteKeptOrder();
    }
}

bool PLAN::IsStartLot(int orderIndex) const
{
    const Ptr<PrdInstruction> order = Item(orderIndex);
    return order && order->ActualProductionVolume() == 1;
}

int PLAN::SelectNextTargetInputOrder(Ptr<const List<int>> candidates, Symbol processId, Ptr<Station> station,
                                     int excludedIndex, const PartArray& parts, bool includesScheduled) const
{
    if (!candidates || candidates->IsEmpty() || _orders.Count() <= excludedIndex)
        return -1;

    // An order is open to the station when it names one, takes the station for the process, leaves the process to
    // a station's schedule only where scheduled orders are included, and is not complete for the process.
    const auto isOpen = [&](int orderIndex) {
        const Ptr<PrdInstruction> order = Item(orderIndex);
        return order && order->IsChargeStation(processId, station) &&
               (includesScheduled || !order->IsScheduledProcess(processId)) &&
               !IsCompletedOrder(*order, processId, parts);
    };

    // The first open candidate in list order that is not the excluded one.
    const std::span<const int> rest =
        passClosedCandidates(_cursors->At(processId, station, includesScheduled), *candidates, isOpen);
    auto candidate = rest.begin();
    if (candidate != rest.end() && *candidate == excludedIndex)
        candidate = std::find_if(candidate + 1, rest.end(), isOpen);
    return candidate == rest.end() ? -1 : *candidate;
}

template <typename IsOpen>
std::span<const int> PLAN::passClosedCandidates(SelectionCursors::Cursor& cursor, const List<int>& candidates,
                                                IsOpen isOpen)
{
    // Every candidate before the cursor was found closed, which stays so until the book rewinds the cursors. The
    // cursor moves over the candidates found closed now and stops at the first open one: an excluded order is still
    // open to other searches.
    const int* const begin = candidates.data();
    const int* const end = begin + candidates.size();
    const int* candidate = cursor.Resume(begin, end);
    for (; candidate != end && !isOpen(*candidate); ++candidate) {
        cursor.Order = *candidate + 1;
        cursor.Position = static_cast<int>(candidate - begin) + 1;
    }
    return {candidate, end};
}

int PLAN::SelectNextScheduledTargetInputOrder(Ptr<const List<int>> candidates, Symbol processId, Ptr<Station> station,
                                              int excludedIndex, const PartArray& parts) const
{
    return SelectNextTargetInputOrder(candidates, processId, station, excludedIndex, parts, false);
}

bool PLAN::HasSelectableOrder(Ptr<const List<int>> candidates, Symbol processId, Ptr<Station> station,
                              const PartArray& parts) const
{
    return SelectNextTargetInputOrder(candidates, processId, station, -1, parts, true) >= 0;
}

std::span<const int> PLAN::OpenOrders(Ptr<const List<int>> candidates, Symbol processId, const PartArray& parts) const
{
    if (!candidates)
        return {};
    return passClosedCandidates(_cursors->Open(processId), *candidates,
                                [&](int orderIndex) { return !IsCompletedOrder(processId, orderIndex, parts); });
}

Ptr<PrdInstruction> PLAN::GetNextUnscheduledOrder(Symbol productName, Symbol processId, Ptr<Station> station) const
{
    for (const Ref<PrdInstruction>& order : _orders) {
        if (order->ProductName() == productName && !order->IsScheduledProcess(processId) &&
            order->IsChargeStation(processId, station))
            return order;
    }
    return nullptr;
}

bool PLAN::IsCompletedOrder(const PrdInstruction& order, Symbol processId, const PartArray& parts) const
{
    const Ptr<PrdPlan> plan = InquireProductPlan(processId);
    return !plan || order.IsCompletedProcess(processId, parts, *plan);
}

bool PLAN::IsCompletedOrder(Symbol processId, int orderIndex, const PartArray& parts) const
{
    const Ptr<PrdInstruction> order = Item(orderIndex);
    return !order || IsCompletedOrder(*order, processId, parts);
}

bool PLAN::IsBoundOrder(Symbol processId, int orderIndex) const
{
    const Ptr<PrdInstruction> order = Item(orderIndex);
    return order && order->DefinedStation() && order->DefinedProcId() == processId;
}

bool PLAN::IsTakenUpLot(Symbol processId, int orderIndex) const
{
    const Ptr<PrdInstruction> order = Item(orderIndex);
    return order && order->IsLot() && order->HasChargeStations(processId);
}

bool PLAN::summarizeKeptOrders() const
{
    return keptSummary(_hasKeptOrders,
                       [](const PrdInstruction& order) { return order.DefinedStation() || order.IsLot(); });
}

bool PLAN::summarizeScheduledOrders() const
{
    return keptSummary(_hasScheduledOrders,
                       [](const PrdInstruction& order) { return !order.ProcessSchedules().IsEmpty(); });
}

/// Whether any order is such, worked out once and kept, and then answered inline: the two answers above are asked at
/// nearly every event. During a run they change only with the list of orders, which forgets them
/// (`forgetOrderSummaries`), and with an order made a lot order (`noteKeptOrder`). An order's station and its scheduled
/// processes are given while the model is built, before a run asks.
template <typename Predicate>
bool PLAN::keptSummary(std::optional<bool>& kept, Predicate predicate) const
{
    if (!kept)
        kept = std::ranges::any_of(_orders, [&](const Ref<PrdInstruction>& order) { return predicate(*order); });
    return *kept;
}

/// Called wherever the list of orders changes.
void PLAN::forgetOrderSummaries()
{
    _hasKeptOrders.reset();
    _hasScheduledOrders.reset();
}

/// An order made a lot order can only make the first answer true.
void PLAN::noteKeptOrder()
{
    _hasKeptOrders = true;
}

void PLAN::UpdateTargetStations(int sourceIndex, int targetIndex)
{
    const Ptr<PrdInstruction> source = Item(sourceIndex);
    const Ptr<PrdInstruction> target = Item(targetIndex);
    if (source && target)
        target->ShareChargeStationTable(*source);
}

void PLAN::UpdateTargetStations(Symbol processId, int orderIndex, Ptr<Station> station)
{
    if (IsLotOrder(orderIndex))
        _orders[orderIndex]->UpdateChargeStations(processId, station);
}

/// An order without an id does not scale its works.
Ptr<PrdInstruction> PLAN::ratedOrder(int orderIndex) const
{
    const Ptr<PrdInstruction> order = Item(orderIndex);
    return order && !order->OrderId().IsEmpty() ? order : nullptr;
}

double PLAN::InquireOrderRate(Symbol processId, int orderIndex, const PartArray& parts) const
{
    const Ptr<PrdInstruction> order = ratedOrder(orderIndex);
    return order ? order->GetProcessRate(processId, parts, InquireProductPlan(processId)) : 1;
}

double PLAN::InquireOrderRateOfBatch(Symbol processId, int orderIndex, const PartArray& parts) const
{
    const Ptr<PrdInstruction> order = ratedOrder(orderIndex);
    return order ? order->GetBatchProcessRate(processId, parts, InquireProductPlan(processId)) : 1;
}

void PLAN::SetOrderStartTime(int orderIndex, double time)
{
    if (const Ptr<PrdInstruction> order = Item(orderIndex))
        order->SetStartTime(time);
}

void PLAN::CountUpOrderProduction(int orderIndex, double time, int count)
{
    if (const Ptr<PrdInstruction> order = Item(orderIndex))
        order->CountUpActuralProduction(time, count);
}

void PLAN::CountUpOrderProcExecCount(const WorkInfo& work)
{
    if (const Ptr<PrdInstruction> order = Item(work.OrderIndex); order && work.OutputParts)
        order->AddProcOutputCount(work.ProcessId, work.ProcessRate, *work.OutputParts);
}

void PLAN::CountUpOrderTransportedCount(int orderIndex, Symbol processId, Symbol nextProcessId, Symbol partId)
{
    if (const Ptr<PrdInstruction> order = Item(orderIndex))
        order->AddProcTransportedCount(processId, nextProcessId, partId);
}

void PLAN::SetOutputedCounts(Symbol processId, const PartArray& parts, RequirementTable& pool)
{
    const Ptr<PrdPlan> plan = InquireProductPlan(processId);
    for (int index = 0; plan && index < _orders.Count() && hasPiecesLeft(pool); ++index)
        _orders[index]->UpdateProcOutputedCount(processId, *plan, parts, pool);
}

void PLAN::InsertPrdPlan(Symbol processId, Ref<PrdPlan> plan)
{
    // Without a plan every order counted as complete for the process.
    if (_prdPlans.TryAdd(processId, std::move(plan)))
        _cursors->RewindTo(0);
}

/// The entry of the process's plan. The entry found last is kept for the next ask: several asks at each choice of a
/// unit's work are about the same process. Plans are never removed and their entries stay where they are, so the kept
/// entry needs no forgetting.
auto PLAN::findPrdPlanEntry(Symbol processId) const -> const PrdPlanEntry*
{
    const auto entry = _prdPlans.FindEntry(processId);
    if (!entry)
        return nullptr;
    _lastPrdPlan.store(entry.Get(), std::memory_order_relaxed);
    return entry.Get();
}

void PLAN::InitializeOrderTable(Symbol processId, Station& station)
{
    if (const Ptr<PrdPlan> plan = InquireProductPlan(processId))
        plan->CreateOrderTable(station);
}

void PLAN::UpdateProductPlan(Symbol processId, Station& station, int unitIndex, int orderIndex)
{
    if (const Ptr<PrdPlan> plan = InquireProductPlan(processId))
        plan->UpdateExecIndex(station, unitIndex, orderIndex);
}

Ptr<const LotRequirements> PLAN::InquireOrderProcRequirement(int orderIndex, Symbol processId) const
{
    const Ptr<PrdInstruction> order = Item(orderIndex);
    return order ? InquireLotProcRequirement(order->InputSize(), processId) : nullptr;
}

Ptr<const LotRequirements> PLAN::InquireLotProcRequirement(int lotSize, Symbol processId) const
{
    const Ptr<PrdPlan> plan = InquireProductPlan(processId);
    return plan ? plan->GetLotRequirements(lotSize) : nullptr;
}

Ptr<const PartRequirements> PLAN::InquireLotProcRequirement(int lotSize, Symbol processId, Symbol nextProcessId) const
{
    const Ptr<PrdPlan> plan = InquireProductPlan(processId);
    return plan ? plan->GetLotRequirements(lotSize, nextProcessId) : nullptr;
}

List<std::pair<Symbol, Ref<PrdPlan>>> PLAN::SortedPrdPlans() const
{
    return Tools::SortToKeyValuePairs(_prdPlans);
}

Ref<PLAN> PLAN::Clone(CpnModel& copyModel, const PBOM& copyBom) const
{
    Ref<PLAN> copy = MakeRef<PLAN>();
    copy->_orders.reserve(_orders.size());
    for (const Ref<PrdInstruction>& order : _orders)
        copy->append(order->Clone(copyModel, copyBom));
    copyTablesTo(*copy);
    return copy;
}

Ref<PLAN> PLAN::HandOverOrders(CpnModel& copyModel, const PBOM& copyBom)
{
    // Moved out whole, so that the list itself goes too.
    List<Ref<PrdInstruction>> orders = std::move(_orders);
    _orders.Clear();
    forgetOrderSummaries();
    Ref<PLAN> copy = MakeRef<PLAN>();
    copy->_orders.reserve(orders.size());
    for (Ref<PrdInstruction>& order : orders) {
        order->HandOverTo(copyModel, copyBom);
        copy->append(std::move(order));
    }
    copyTablesTo(*copy);
    return copy;
}

void PLAN::copyTablesTo(PLAN& copy) const
{
    for (const auto& [processId, plan] : _prdPlans)
        copy.InsertPrdPlan(processId, plan->Clone());
    copy.SetShippingIndex(_releasedIndex, _enteredCount);
    for (const auto& [productName, shipping] : _shipTable)
        copy.AddShippingTable(productName, shipping->Clone());
}

} // namespace quorvik::engine
