// The facade's questions about parts, set-ups, rates and the choice of orders.

#include "engine/elements/production/orders/brbom.h"

#include "base/text.h"
#include "engine/elements/production/orders/schedule.h"
#include "engine/elements/production/orders/shipping.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/incidental_process.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

/// Whether a process's name asks that its works stop at the end of each order.
bool worksLotByLot(std::string_view processName)
{
    constexpr std::string_view SUFFIX = "@LOT";
    // Keeps the subtraction below from wrapping round for a name shorter than the suffix.
    if (processName.size() < SUFFIX.size())
        return false;
    // The suffix counts at the very end and in either case, so "WELD@lot" qualifies and "@LOT
    // WELD" does not.
    const std::string_view ending = processName.substr(processName.size() - SUFFIX.size());
    return ending.front() == SUFFIX.front() && EqualsIgnoreCase(ending, SUFFIX);
}

// On a match `partId` is replaced by the spelling in the list, so that later lookups by symbol use
// the part's own id; without a match it is left alone.
bool containsPartId(const PartArray& parts, Symbol& partId)
{
    for (const Ref<Part>& part : parts) {
        if (EqualsIgnoreCase(part->Id.Text(), partId.Text())) {
            partId = part->Id;
            return true;
        }
    }
    return false;
}

} // namespace

BRBOM::BRBOM() : BRBOM(MakeRef<PBOM>(), MakeRef<PLAN>()) {}

Ref<BRBOM> BRBOM::Clone(CpnModel& copyModel) const
{
    // The process structure is copied first, because the plan's copy is made against the new one.
    const Ref<PBOM> pbom = _pbom->Clone(copyModel);
    return MakeRef<BRBOM>(pbom, _plan->Clone(copyModel, *pbom));
}

Ref<BRBOM> BRBOM::HandOverOrders(CpnModel& copyModel)
{
    // Differs from Clone in the plan's half alone: the process structure is still copied, and the
    // plan's own HandOverOrders provides the orders.
    const Ref<PBOM> pbom = _pbom->Clone(copyModel);
    return MakeRef<BRBOM>(pbom, _plan->HandOverOrders(copyModel, *pbom));
}

bool BRBOM::IsProcessOutputPartId(Symbol processId, Symbol partId) const
{
    const Ptr<PbomNode> node = _pbom->Item(processId);
    return node && node->IsOutputPartId(partId);
}

bool BRBOM::IsExistPart(Ptr<Station> station, std::string_view keyword, Symbol& partId) const
{
    const Ptr<const List<Symbol>> processIds = GetRelatedProcesses(station);
    if (!processIds)
        return false;

    // The keyword decides which side of the processes is searched, and must be in capitals. One
    // that is in neither group searches nothing and gives false.
    const bool countsBothSides = keyword == "TNOP" || keyword == "COUNT";
    const bool countsInputs = countsBothSides || keyword == "APTP" || keyword == "INPROGRESS" || keyword == "INSTOCK";
    const bool countsOutputs = countsBothSides || keyword == "OUTSTOCK" || keyword == "AOP";
    const auto takesPart = [&](Symbol processId) {
        return containsPartId(GetProcessInputs(processId), partId) ||
               containsPartId(GetProcessCreates(processId), partId);
    };
    const auto givesPart = [&](Symbol processId) { return containsPartId(GetProcessOutputs(processId), partId); };

    // Inputs and created parts of all the processes are searched before any outputs, so when both
    // sides hold the part, `partId` takes its spelling from the input side.
    return (countsInputs && std::any_of(processIds->begin(), processIds->end(), takesPart)) ||
           (countsOutputs && std::any_of(processIds->begin(), processIds->end(), givesPart));
}

void BRBOM::CountUpPlanProduction(Symbol productName, int orderIndex, double time, int count)
{
    // The product's count and the order's count are separate records of the same pieces and have
    // to be raised together.
    _pbom->CountUpProduction(productName, time, count);
    _plan->CountUpOrderProduction(orderIndex, time, count);
}

bool BRBOM::IsSatisfyStartupCondition(Symbol unitId, const IncidentalProcess& incidental, Symbol processId,
                                      bool isAfterHoliday) const
{
    // The steps that wind up a process's own work are no change of product.
    const auto isProductChanged = [&] {
        return processId != incidental.ParentProcess && !_pbom->IsPostSetProcess(incidental.ParentProcess, processId);
    };

    switch (incidental.StartCode) {
    case StartupCode::AfterTheHoliday:
        return isAfterHoliday;
    case StartupCode::Frequency: {
        // Due once the count reaches a multiple of the period. A lot worked whole counts all its pieces at once, so
        // a work is due after the lot that passed a multiple, not only after one that ends on it.
        const int period = incidental.ConditionValue.value_or(0);
        const int executions = _pbom->InquireExecCount(unitId, processId);
        const int before = executions - _pbom->InquireLastExecCount(unitId, processId);
        // With a period of 10, a lot of 5 that brings the count to 12 is due, as 12 / 10 = 1
        // exceeds 7 / 10 = 0; the next lot, from 12 to 17, is not. A missing period becomes 0 and
        // is never due, and testing it first keeps the divisions from dividing by 0.
        return period > 0 && executions > 0 && executions / period > std::max(before, 0) / period;
    }
    case StartupCode::ProductChanged:
        return isProductChanged();
    case StartupCode::ProductChangedOrATH:
        return isProductChanged() || isAfterHoliday;
    default:
        return true;
    }
}

bool BRBOM::HasRequiredTransportProcess(Symbol processId, const SlotSet<Symbol>& candidateIds, Symbol partId) const
{
    const Ptr<PbomNode> node = _pbom->Item(processId);
    // One candidate is enough: it must follow the process in either of the two sets and its
    // transport of this part must still be open. An unknown process requires none.
    return node && std::any_of(candidateIds.begin(), candidateIds.end(), [&](Symbol id) {
               const bool follows = node->NextProcIds().Contains(id) || node->NextDiffProcIds().Contains(id);
               return follows && !IsCompletedTransportProcess(processId, id, partId);
           });
}

double BRBOM::GetProcessRate(Symbol id, int orderIndex) const
{
    const Ptr<PbomNode> node = _pbom->Item(id);
    // A set-up or other incidental process, like an unknown one, has no requirement to measure and
    // counts as a whole execution.
    if (!node || IsIncidentalProcessId(id))
        return 1;
    const double rate = node->GetRemainRequirementRate();
    if (!worksLotByLot(node->Name().Text()))
        return rate;
    // A process that works lot by lot is also held to what the order still allows: with 1 left
    // overall and 0.4 for the order, the rate is 0.4.
    return std::min(rate, _plan->InquireOrderRate(id, orderIndex, node->OutputParts()));
}

double BRBOM::GetBatchProcessRate(Symbol id, int orderIndex) const
{
    // Unlike GetProcessRate, this asks the plan about the order whatever the process is called,
    // and does not look at the remaining requirement.
    return IsIncidentalProcessId(id) ? 1 : _plan->InquireOrderRateOfBatch(id, orderIndex, GetProcessOutputs(id));
}

void BRBOM::updateTargetStationsOfLot(Symbol id, int orderIndex, Ptr<Station> station)
{
    const Ptr<IncidentalProcess> incidental = GetIncProcess(id);
    // An incidental process is recorded under the process it belongs to, so that the station is
    // tied to the order for the real work.
    _plan->UpdateTargetStations(incidental ? incidental->ParentProcess : id, orderIndex, station);
}

void BRBOM::UpdateTargetStationsOfInstruction(Symbol id, int orderIndex, int newOrderIndex)
{
    // The plan and the product's shipping each keep their own link to the order, so both must move
    // to the new index. A product without shipping has just the first.
    _plan->UpdateTargetStations(orderIndex, newOrderIndex);
    if (const Ptr<Shipping> shipping = _plan->InquireShipping(GetProcessProductName(id)))
        shipping->UpdateChargedShippingProcess(orderIndex, newOrderIndex);
}

bool BRBOM::HasPlanInputOrder(Symbol id) const
{
    return GetTargetOrderIndex(id) >= 0;
}

int BRBOM::GetTargetOrderIndex(Symbol id) const
{
    const Ptr<const List<int>> orders = OrdersOfProcess(id);
    // The last order in the list is the target. -1 stands for none, and HasPlanInputOrder relies
    // on that.
    return orders && !orders->IsEmpty() ? orders->back() : -1;
}

int BRBOM::GetPlanNextTargetOrderIndex(Symbol processId, Ptr<Station> station, int excludedIndex) const
{
    return _plan->SelectNextTargetInputOrder(OrdersOfProcess(processId), processId, station, excludedIndex,
                                             GetProcessOutputs(processId), false);
}

int BRBOM::GetBehaviorPoNextTargetOrderIndex(Symbol processId, Ptr<Station> station) const
{
    // Differs from GetPlanNextTargetOrderIndex in the final flag and in passing -1 where that one
    // passes an order to leave out.
    return _plan->SelectNextTargetInputOrder(OrdersOfProcess(processId), processId, station, -1,
                                             GetProcessOutputs(processId), true);
}

bool BRBOM::HasSelectablePlannedOrderProcess(Symbol processId, Ptr<Station> station) const
{
    return _plan->HasSelectableOrder(OrdersOfProcess(processId), processId, station, GetProcessOutputs(processId));
}

int BRBOM::GetProcessRushLevel(Symbol processId, Ptr<Station> station) const
{
    // An index without an order behind it gives level 0, the same as an order whose level is 0.
    const Ptr<PrdInstruction> order = _plan->Item(GetPlanNextTargetOrderIndex(processId, station));
    return order ? order->Level() : 0;
}

/// Whether a schedule decides when the order goes through the process, or the order is for another product.
bool BRBOM::isClaimedElsewhere(const PrdInstruction& order, Symbol processId) const
{
    return order.IsScheduledProcess(processId) || order.Product() != GetProcessProduct(processId);
}

double BRBOM::GetOpenExecutions(Symbol processId, int orderIndex) const
{
    const Ptr<PrdInstruction> order = _plan->Item(orderIndex);
    const Ptr<PrdPlan> plan = _plan->InquireProductPlan(processId);
    return order && plan ? order->GetOpenExecutions(processId, GetProcessOutputs(processId), *plan) : 0;
}

bool BRBOM::IsScheduledOrder(Symbol processId, int orderIndex) const
{
    const Ptr<PrdInstruction> order = _plan->Item(orderIndex);
    if (!order)
        return false;
    // A lot counts here until it has completed the process, even if no schedule names it.
    return isClaimedElsewhere(*order, processId) || (order->IsLot() && !IsCompletedOrder(processId, orderIndex));
}

bool BRBOM::MayStationWorkOrder(Symbol processId, Station& station, int orderIndex) const
{
    return _plan->IsOrderChargeStation(processId, &station, orderIndex) &&
           FitsStationSchedule(processId, station, orderIndex);
}

bool BRBOM::FitsStationSchedule(Symbol processId, Station& station, int orderIndex) const
{
    const Ptr<PrdInstruction> order = _plan->Item(orderIndex);
    // True also for an order that does not exist or that no schedule holds for this process, so
    // callers that need a real scheduled order must check that themselves. For a scheduled one, a
    // station without a schedule does not fit.
    if (!order || !order->IsScheduledProcess(processId))
        return true;
    const Ptr<const Schedule> schedule = station.Schedule();
    return schedule && schedule->PlansProcess(*order, _pbom->Item(processId));
}

bool BRBOM::IsOrderOnStationSchedule(Symbol processId, Station& station, int orderIndex) const
{
    // An order that two stations' schedules hold is charged to neither, and either may work it.
    const Ptr<PrdInstruction> order = _plan->Item(orderIndex);
    // The first two checks are needed because FitsStationSchedule alone accepts a missing or
    // unscheduled order.
    return order && order->IsScheduledProcess(processId) && order->IsChargeStation(processId, &station) &&
           FitsStationSchedule(processId, station, orderIndex);
}

// Not interchangeable with the overload without a station: a lot that has completed the process
// gives true here, while there it is the uncompleted lot that does. An uncompleted lot gives true
// here if it is not charged to this station.
bool BRBOM::IsScheduledOrder(Symbol processId, int orderIndex, Ptr<Station> station) const
{
    const Ptr<PrdInstruction> order = _plan->Item(orderIndex);
    if (!order)
        return false;
    if (isClaimedElsewhere(*order, processId))
        return true;
    return order->IsLot() && (!order->IsChargeStation(processId, station) || IsCompletedOrder(processId, orderIndex));
}

} // namespace quorvik::engine
