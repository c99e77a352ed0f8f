/*
 * Ranks the processes a station could work next, and works out the values by which transports and
 * agents rank the station itself. CompareProcess must fill a placement's key values, output rate
 * and precedence before outranks reads them. Rush level decides first, then planned time, the
 * selection keys, the next order, the output rate and the place in the bill. A smaller key value
 * wins, so keys that favour large amounts are negated. In many of the counts and times a negative
 * number means that there is none.
 */
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/load_control.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/records/tool_setting.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/support/randomizer.h"

#include <algorithm>
#include <limits>

namespace quorvik::engine {

namespace {

/// The value of a key that has nothing to say. It takes part in comparisons like any other.
constexpr double NO_PREFERENCE = std::numeric_limits<double>::max();

/// The smaller of two values of which a negative one is none.
template <class T>
T smallerOrOnly(T a, T b)
{
    // For example, -1 and 4 give 4, 3 and -1 give 3, 5 and 2 give 2, and two negatives stay
    // negative.
    return a < 0 || (b >= 0 && b < a) ? b : a;
}

/// Compares by precedence and then key by key. True when the candidate wins; no value when nothing decides.
std::optional<bool> winsByKeys(const Placement& candidate, const Placement& best)
{
    if (!candidate.Selection.HasTypes())
        return std::nullopt;
    // Precedence counts only when both sides have a status and the two differ; the candidate then
    // wins if its own is true.
    if (candidate.IsPreceded.has_value() && best.IsPreceded.has_value() && candidate.IsPreceded != best.IsPreceded)
        return candidate.IsPreceded;

    // The candidate's keys set the order of comparison, and a key that the best does not select is
    // passed over. With LS then SC, values of -5 and 30 against -5 and 20 tie on LS, and SC makes
    // the candidate lose.
    for (const SelectType key : candidate.Selection.Types()) {
        if (!best.Selection.Contains(key))
            continue;
        const double value = candidate.MainValues.At(key);
        const double bestValue = best.MainValues.At(key);
        if (value < bestValue || bestValue < value)
            return value < bestValue;
    }
    return std::nullopt;
}

} // namespace

// ---- Comparing two candidates

void Station::CompareProcess(Symbol processId, Placement& placement, Ptr<ToolSetting> tools, Symbol loadCtrlId,
                             BestProcess& best)
{
    const SelectCondition& selection = placement.Selection;
    // PR is no measured value: it takes the order given in the selection itself.
    for (const SelectType key : selection.Types()) {
        placement.MainValues.Set(key, key == SelectType::PR ? selection.GetOrder()
                                                            : CalcConditionValue(processId, placement, key, tools));
    }
    placement.SubValue = bom().InquireOutputRate(processId);
    placement.IsPreceded = IsPrecededProcess(processId, selection);

    // Without a load control the planned time is 0, which comes before every positive planned time
    // of the same rush level.
    const Ptr<LoadControl> load = Model().LoadPlan().Item(loadCtrlId);
    const BestProcess candidate{processId, load ? load->PlanedTime : 0.0, placement};
    // An empty process id marks that nothing has been chosen yet. It must be tested first, since
    // outranks reads the placement of the best.
    if (best.ProcessId.IsEmpty() || outranks(candidate, best))
        best = candidate;
}

bool Station::outranks(const BestProcess& candidate, const BestProcess& best)
{
    // Here the higher number wins, unlike in the comparisons of times and keys that follow.
    const int level = facade().GetProcessRushLevel(candidate.ProcessId, this);
    const int bestLevel = facade().GetProcessRushLevel(best.ProcessId, this);
    if (level != bestLevel)
        return level > bestLevel;
    if (candidate.PlannedTime != best.PlannedTime)
        return candidate.PlannedTime < best.PlannedTime;
    return IsTargetProcess(candidate.ProcessId, *candidate.Place, best.ProcessId, *best.Place);
}

bool Station::IsTargetProcess(Symbol processId, Placement& placement, Symbol bestProcessId, Placement& bestPlacement)
{
    if (const std::optional<bool> wins = winsByKeys(placement, bestPlacement); wins.has_value())
        return wins.value();

    // Having no order, -1, comes before every order.
    const int order = nextTargetOrder(processId);
    const int bestOrder = nextTargetOrder(bestProcessId);
    if (order != bestOrder)
        return order < bestOrder;

    // Then the process that has met less of its requirement, and last the one further downstream.
    const std::optional<double>& rate = placement.SubValue;
    const std::optional<double>& bestRate = bestPlacement.SubValue;
    // A process with a rate comes before one without, and of two rates the smaller wins: 0.4 beats
    // 0.7.
    if (rate != bestRate)
        return rate && (!bestRate || rate.value() < bestRate.value());
    // On a full tie this is false, so the process found first stays the best.
    return bom().InquireNodePoint(processId) > bom().InquireNodePoint(bestProcessId);
}

std::optional<bool> Station::IsPrecededProcess(Symbol processId, const SelectCondition& selection) const
{
    // No value, rather than false, keeps precedence out of the comparison in winsByKeys when PR is
    // not selected.
    if (!selection.Contains(SelectType::PR))
        return std::nullopt;
    return selection.GetPrecedeStatus(GetProcEnableCount(processId));
}

int Station::GetProcEnableCount(Symbol processId) const
{
    // The scarcer of the two lists limits the works that can start. A list without parts gives -1
    // and is ignored, so the result is -1 only when both are empty.
    return smallerOrOnly(GetEnableCount(bom().InquireInputs(processId)),
                         GetEnableCount(bom().InquireCreateParts(processId)));
}

int Station::GetEnableCount(const Parts& parts) const
{
    int works = -1;
    // Only whole works count: 7 pieces at 2 a work and 4 pieces at 1 a work give 3 and 4, so 3. A
    // quantity of 0 is taken as 1 to avoid dividing by zero.
    for (const Ref<Part>& part : parts)
        works = smallerOrOnly(works, ReceivedPlace()->CountInPlace(part->Id) / std::max(part->Quantity, 1));
    return works;
}

// ---- The values of the selection keys

double Station::CalcConditionValue(Symbol processId, Placement& placement, SelectType key, Ptr<ToolSetting> tools)
{
    // Worked out only for the keys that use it, because plannedCycleTime needs a placement that
    // has a cycle time.
    const auto cycleTime = [&] { return plannedCycleTime(processId, placement); };
    switch (key) {
    case SelectType::FI:
        return GetFirstInputValue(processId, false);
    case SelectType::LS:
        // Negated so that the larger stock wins: 8 pieces give -8, which is less than the -3 of 3
        // pieces.
        return -GetStockValue(processId);
    case SelectType::LC:
        return -cycleTime();
    case SelectType::SC:
        return cycleTime();
    case SelectType::LW:
        return -calcWorkValue(processId, cycleTime());
    case SelectType::SW:
        return calcWorkValue(processId, cycleTime());
    case SelectType::ND:
        return calcDistanceValue(placement.ActivityAssignment());
    case SelectType::SP1:
    case SelectType::SP2:
        return calcRequiredSetupWorks(placement, tools);
    case SelectType::PO:
        return facade().GetBehaviorPoNextTargetOrderIndex(processId, this);
    default:
        // Two candidates tie on this value and go on to the next key, but it loses to any smaller
        // value.
        return NO_PREFERENCE;
    }
}

double Station::CalcConditionValue(Symbol processId, Symbol partId, Placement& placement, SelectType key)
{
    // For a device the work waiting is that of the process, whichever of its placements the activity serves.
    const auto waitingWork = [&] {
        // A process without a placement, or whose first placement has no cycle time, is valued
        // with a cycle time of 0.
        const Ptr<Placement> first = firstPlacement(processId);
        return calcWorkValue(processId, first && first->Cycletime ? plannedCycleTime(processId, *first) : 0.0);
    };
    switch (key) {
    case SelectType::FI:
        return GetFirstInputValue(processId, partId.IsEmpty());
    case SelectType::LW:
        return -waitingWork();
    case SelectType::SW:
        return waitingWork();
    case SelectType::SP1:
    case SelectType::SP2:
        // No tool setting is at hand here, and the general overload would answer 0 for that, which
        // would rank as the least setup.
        return NO_PREFERENCE;
    default:
        return CalcConditionValue(processId, placement, key, nullptr);
    }
}

double Station::plannedCycleTime(Symbol processId, const Placement& placement) const
{
    const Cycletime& time = *placement.Cycletime;
    // A formula time depends on the order that is next, so the same placement may be valued
    // differently once that order changes.
    return time.IsFromulaSetting() ? time.GetFormulaTime(nextTargetOrder(processId)) : time.Mean;
}

double Station::GetFirstInputValue(Symbol processId, bool working) const
{
    const CpnPlace& place = *ReceivedPlace();
    const auto firstTime = [&](const Parts& parts) {
        return working ? place.GetFirstInputTimeOfWorking(parts) : place.GetFirstInputTime(parts);
    };
    const auto parts = facade().GetProcessInformation(mainProcessOf(processId));
    const double inputTime = firstTime(parts.Inputs);
    const double createTime = firstTime(parts.Creates);
    // A negative time for the created parts means none. Otherwise the earlier one counts: inputs
    // at 40 and created parts at 25 give 25.
    return createTime >= 0 && createTime < inputTime ? createTime : inputTime;
}

int Station::GetStockValue(Symbol processId) const
{
    const auto parts = facade().GetProcessInformation(mainProcessOf(processId));
    return ReceivedPlace()->CountSpecificToken(parts.Creates) + ReceivedPlace()->CountSpecificToken(parts.Inputs);
}

double Station::calcWorkValue(Symbol processId, double cycleTime) const
{
    // An incidental process is valued at a single cycle, without looking at the parts waiting.
    if (bom().IsIncidentalProcess(processId))
        return cycleTime;
    const auto parts = facade().GetProcessInformation(processId);
    const CpnPlace& place = *ReceivedPlace();
    // The side with less work limits what can be done: 6 works of inputs and 4 of created parts at
    // a cycle time of 10 give 40.
    return std::min(place.GetAmountOfWork(parts.Inputs), place.GetAmountOfWork(parts.Creates)) * cycleTime;
}

/// The squared distance to the nearest assigned device that is on duty.
double Station::calcDistanceValue(Ptr<Assignment> assignment) const
{
    // Without an assignment the distance is 0, which no other distance can beat.
    if (!assignment)
        return 0.0;
    // Stays at NO_PREFERENCE when every assigned device is off duty, so such a placement ranks
    // behind any with a device available.
    double nearest = NO_PREFERENCE;
    for (const auto& [group, members] : assignment->GroupMembers) {
        for (const Ptr<Device> device : members.Devices) {
            if (!IsOffDuty(device->DeviceStatus()))
                nearest = std::min(nearest, CpnLocation::EvaluateDistance(*_loc, *device->Location()));
        }
    }
    return nearest;
}

/// The toolings to mount plus those to take off.
int Station::calcRequiredSetupWorks(const Placement& placement, Ptr<ToolSetting> tools)
{
    const auto required = placement.IncProcRequireToolings();
    if (!tools || !required)
        return 0;

    // Each kind to mount counts once, however many pieces are short. With two of A and one of B
    // required, and one A and one C mounted, A and B are to mount and C is to come off, which
    // makes 3.
    int toMount = 0;
    int toRemove = tools->CountSettedToolings();
    for (const auto& [toolingId, count] : *required) {
        const int mounted = tools->CountSettedToolings(toolingId);
        toMount += count > mounted ? 1 : 0;
        toRemove -= mounted > 0 ? 1 : 0;
    }
    return toMount + std::max(toRemove, 0);
}

// ---- The values by which transports and agents rank this station

int Station::GetInputPartsMinRate(Symbol processId) const
{
    // A process without inputs gives 0, while one with inputs of which none is counted gives -1;
    // CalcTransferValue skips only the latter.
    const PartArray& inputs = bom().InquireInputs(processId);
    if (inputs.IsEmpty())
        return 0;
    int sets = -1;
    for (const Ref<Part>& part : inputs) {
        const int count = CountAptpMyParts(part->Id);
        // Parts with nothing counted are left out, so the rate is the smallest among those
        // present: 6 pieces at 2 and 5 at 1 give 3.
        if (count > 0 && part->Quantity > 0)
            sets = smallerOrOnly(sets, count / part->Quantity);
    }
    return sets;
}

void Station::CalcTransferValue(Symbol processId, SelectType key, double& value)
{
    const int sets = GetInputPartsMinRate(processId);
    if (sets < 0)
        return;
    const double work = sets * bom().InquireCycleTime(this, processId);
    // The value is carried from call to call and must start negative, meaning none yet. LW keeps
    // the largest work and SW the smallest; other keys leave it unchanged.
    if ((key == SelectType::LW && (value < 0 || work > value)) ||
        (key == SelectType::SW && (value < 0 || work < value)))
        value = work;
}

void Station::CalcTransferValue(const Works& works, SelectType key, double& value)
{
    for (const Ref<Work>& work : works) {
        for (const Symbol processId : consumersOf(work->Id))
            CalcTransferValue(processId, key, value);
    }
}

std::optional<double> Station::GetAmountOfWorkValue(const AgentAction& action, PlugInSelectType criterion)
{
    // Every criterion other than LW is handled as SW.
    const SelectType key = criterion == PlugInSelectType::LW ? SelectType::LW : SelectType::SW;
    double value = -1.0;
    std::optional<double> result;
    for (const PlugInTransportWork& work : action.TransportWorks) {
        for (const Symbol processId : consumersOf(work.PartId)) {
            CalcTransferValue(processId, key, value);
            // The result stays without a value until some consumer has yielded one, so the
            // starting -1 never reaches the caller.
            if (value >= 0)
                result = value;
        }
    }
    return result;
}

double Station::GetEarliestRoutedTime(const AgentAction& action) const
{
    double earliest = NO_TIME;
    // Follows the whole chain of actions, but only the parts of its Load steps are looked up.
    for (const AgentAction* step = &action; step; step = step->NextAgentAction.Get()) {
        if (step->AgentActionCode != AgentActionCode::Load)
            continue;
        for (const PlugInTransportWork& work : step->TransportWorks)
            earliest = smallerOrOnly(earliest, RoutedPlace()->GetFirstOutputTime(work.PartId));
    }
    return earliest;
}

double Station::CalculateCycleTime(const List<double>& meanAndHalfWidth)
{
    constexpr int MAX_ATTEMPTS = 100;
    const double mean = meanAndHalfWidth[0];
    const double halfWidth = meanAndHalfWidth[1];
    // A drawn time of 0 is drawn again unless the mean itself is 0. The limit on attempts ensures
    // that the loop ends, and the mean is then used. With a half width of 0 or less nothing is
    // drawn at all.
    for (int attempt = 0; halfWidth > 0 && attempt < MAX_ATTEMPTS; ++attempt) {
        const double time = RandomExtensions::NextUniform(Randomizer::Instance(), mean, halfWidth);
        if (time != 0 || mean == 0)
            return time;
    }
    return mean;
}

} // namespace quorvik::engine
