/*
 * Answers when a process may run on a station, how long its work takes and how much of it is left,
 * and keeps a log of the station's statuses. IsEnableExecute and the GetWorkingTime overload with
 * an order both weigh a lot through GetLotCycle, so the check before a break and the remaining
 * time agree. GetNextCycletime sets the time of the actual start and may store a new rate in the
 * work. The status log grows during the run, is closed by AddLastActivityStatusLogs and then
 * condensed by CreateActivityStatusInfo.
 */
#include "engine/elements/production/work_units/placement.h"

#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

/// How many executions' worth of the parts the tokens stand for; at least one.
double rateOfParts(const PartArray& parts, const SlotSet<Ref<CpnToken>>& tokens)
{
    // Starting at 1 sets the floor: a token of 12 for a part needing 4 gives 3, while a token of 2
    // still gives 1. The largest ratio among the parts wins, and for each part only the first
    // token bearing its id counts.
    double rate = 1.0;
    for (const Ref<Part>& part : parts) {
        const auto token =
            std::find_if(tokens.begin(), tokens.end(), [&](const auto& input) { return input->Name() == part->Id; });
        if (token != tokens.end() && (*token)->PartItem() && part->Quantity > 0)
            rate = std::max(rate, static_cast<double>((*token)->PartItem()->Quantity()) / part->Quantity);
    }
    return rate;
}

} // namespace

void Placement::SetSelectCondition(Symbol processId, const List<std::string>& conditions, bool isRegistered)
{
    Selection.SetCondition(conditions);
    // Only an unregistered process with the PO key is reported to the station, so Station must be
    // set in that case.
    if (!isRegistered && Selection.Contains(SelectType::PO))
        Station->AddBehaviorPoProcessId(processId);
}

Ptr<Assignment> Placement::ActivityAssignment() const
{
    return DevActivity ? DevActivity->Assign() : nullptr;
}

Ptr<const SlotMap<Symbol, int>> Placement::IncProcRequireToolings() const
{
    return IncProcTable ? &IncProcTable->RequireToolings() : nullptr;
}

bool Placement::IsSatisfyActivation() const
{
    // A missing condition counts as fulfilled.
    return !Activation || Activation->IsSatisfied();
}

bool Placement::IsSatisfyCauseCondition() const
{
    return !Initiation || Initiation->IsSatisfied();
}

bool Placement::IsEnableExecute(double now, double breakTime, Symbol processId, int orderIndex,
                                WaitReasonCode& reason) const
{
    // The order of the tests decides which reason is raised. Work that ends exactly at the break
    // is allowed: at time 100, a cycle of 20 with a pace of 3 passes for a break at 160 but not
    // for one at 159. A break time that is not after now sets no limit.
    if (StartTime > now)
        RaiseWaitReason(reason, WaitReasonCode::UnfulfilledTI);
    else if (!IsSatisfyActivation())
        RaiseWaitReason(reason, WaitReasonCode::UnfulfilledActiveCondition);
    else if (breakTime > now && now + GetLotCycle(processId, orderIndex).Time() > breakTime)
        RaiseWaitReason(reason, WaitReasonCode::UnfulfilledFinishCondition);
    else
        return true;
    return false;
}

Placement::LotCycle Placement::GetLotCycle(Symbol processId, int orderIndex) const
{
    if (!Station || !Station->Model().IsBatchProcessingForEachOrder())
        return {.Cycle = Cycletime->Mean, .Pace = 1.0};
    // The formula's time already covers the order's whole lot, so the pace stays 1; multiplying by
    // the rate would count the lot twice.
    if (Cycletime->IsFromulaSetting())
        return {.Cycle = Cycletime->GetFormulaTime(orderIndex), .Pace = 1.0};
    const double rate = Station->Model().GetProductionRate(processId, orderIndex);
    // A mean of 20 and a rate of 3 make a lot time of 60. A rate of zero or less falls back to one
    // cycle, so the lot never shrinks to no time.
    return {.Cycle = Cycletime->Mean, .Pace = rate > 0.0 ? rate : 1.0};
}

double Placement::GetExpectedCycleTime(Symbol processId) const
{
    if (!Cycletime->IsFromulaSetting() || !Station || !Station->Model().IsBatchProcessingForEachOrder())
        return Cycletime->Mean;
    return Cycletime->GetFormulaTime(Station->Model().EngineeringBom().GetTargetOrderIndex(processId));
}

double Placement::GetWorkingTime(int unitIndex) const
{
    // ExecutedTimes must have an entry for this unit. With a mean of 50 and 20 seconds worked, 30
    // remain.
    return Cycletime->Mean - ExecutedTimes[unitIndex];
}

double Placement::GetWorkingTime(int unitIndex, Symbol processId) const
{
    return processId.IsEmpty() ? GetWorkingTime(unitIndex) : GetExpectedCycleTime(processId) - ExecutedTimes[unitIndex];
}

double Placement::GetWorkingTime(int unitIndex, Symbol processId, int orderIndex) const
{
    if (orderIndex < 0 || processId.IsEmpty())
        return GetWorkingTime(unitIndex, processId);
    // What is done of a work counts in the time of the whole lot, as its cycle time does.
    return GetLotCycle(processId, orderIndex).Time() - ExecutedTimes[unitIndex];
}

double Placement::GetNextCycletime(CpnModel& model, WorkInfo& workInfo, double now)
{
    BRBOM& bom = model.EngineeringBom();
    if (ConditionalCycletime) {
        const auto [gap, time] = ConditionalCycletime.value();
        Ptr<Placement> previous = workInfo.PreviousPlace;
        // An incidental process is measured against its parent process's first placement on this
        // station, not against the place the work came from.
        if (const auto incidental = bom.GetIncProcess(workInfo.ProcessId))
            previous = bom.GetProcessIndexPlacement(incidental->ParentProcess, Station, 0);
        // A placement that has ended no work yet has no work that just ended, however early the run is.
        if (previous && previous->EndTime && gap > now - *previous->EndTime)
            return time;
    }
    const double rate = GetProcessRate(bom, workInfo);
    return Cycletime->GetNextTime(workInfo.OrderIndex, rate, model.IsBatchProcessingForEachOrder());
}

double Placement::GetProcessRate(BRBOM& bom, WorkInfo& workInfo) const
{
    const auto node = bom.GetProcessbomNode(workInfo.ProcessId);
    if (!node) {
        // A process without a node has no parts list to derive a rate from, so it runs at 1. Where
        // the node has a remaining requirement, neither branch applies and the rate already stored
        // in the work is returned.
        workInfo.ProcessRate = 1.0;
    } else if (!node->GetMaximumRemainRequirement()) {
        workInfo.ProcessRate = std::max(rateOfParts(node->InputParts(), workInfo.InputPartTokens),
                                        rateOfParts(node->CreateParts(), workInfo.InputPartTokens));
    }
    return workInfo.ProcessRate;
}

void Placement::AddActivityStatusLogs(StaStatusCode status, WaitReasonCode reason, Symbol attribute, double now)
{
    if (!ActivityStatusLogs.IsEmpty()) {
        ActivityStatusLog& last = ActivityStatusLogs.back();
        // An unchanged status lets the last entry run on, so repeated calls do not lengthen the
        // log.
        if (last.IsSame(status, reason, attribute))
            return;
        // An entry that IsRequired turns down at this time is overwritten in place; otherwise its
        // span is closed and a new entry follows.
        if (!last.IsRequired(now))
            return last.UpdateCode(status, reason);
        last.UpdateSpanTime(now);
    }
    ActivityStatusLogs.emplace_back(now, status, reason);
}

void Placement::AddLastActivityStatusLogs(double startTime, double period)
{
    // The call to back() below needs an element, so a placement that logged nothing gets a waiting
    // entry from the start time.
    if (ActivityStatusLogs.IsEmpty())
        ActivityStatusLogs.emplace_back(startTime, StaStatusCode::WaitingSelect, WaitReasonCode::NoInputPartsRequired);
    ActivityStatusLogs.back().UpdateSpanTime(period);
}

List<std::string> Placement::CreateActivityStatusInfo()
{
    List<ActivityStatusLog> merged;
    for (const ActivityStatusLog& entry : ActivityStatusLogs) {
        if (!merged.IsEmpty() && merged.back().IsSame(entry.StaStatusCode, entry.WaitReasonCode, entry.StatusAttribute))
            merged.back().AddToSpanTime(entry.SpanTime);
        else
            merged.push_back(entry);
    }
    // Dropping comes after merging, so a wait of 0 next to an equal wait of 5 survives as one of
    // 5. Entries that become neighbours through the drop are not merged again.
    merged.RemoveIf([](const ActivityStatusLog& entry) { return entry.IsWaitingStatus() && entry.SpanTime == 0.0; });
    // The condensed log replaces the recorded one, so later readers see the merged entries.
    ActivityStatusLogs = std::move(merged);

    List<std::string> lines;
    for (const ActivityStatusLog& entry : ActivityStatusLogs)
        lines.push_back(entry.ToString());
    return lines;
}

Ref<Placement> Placement::Clone(CpnModel& clonedModel,
                                const SlotMap<Symbol, Ref<IncidentalProcess>>& clonedIncProcesses) const
{
    // The copy starts from defaults, and a field goes over only if it is named below. Parent,
    // EndTime, ActivityInfo, Statuses and the comparison values are not carried over. Station and
    // activity are found by id, so the cloned model must already hold them.
    auto copy = MakeRef<Placement>();
    if (Station)
        copy->Station = clonedModel.GetStation(Station->Id());
    if (DevActivity)
        copy->DevActivity = clonedModel.GetActivity(DevActivity->Id());
    if (Cycletime)
        copy->Cycletime = Cycletime->Clone(clonedModel, copy);
    if (Activation)
        copy->Activation = Activation->Clone(clonedModel);
    if (Initiation)
        copy->Initiation = Initiation->Clone(clonedModel);
    if (IncProcTable)
        copy->IncProcTable = IncProcTable->Clone(clonedIncProcesses);
    for (const ParallelWorkInfo& info : NextParallelWorkInfos)
        copy->NextParallelWorkInfos.push_back(info.Clone(clonedModel));
    copy->ParallelWorkCount = ParallelWorkCount;
    copy->ExecutedTimes = ExecutedTimes;
    copy->StartTime = StartTime;
    copy->FinishMode = FinishMode;
    copy->Selection = Selection;
    copy->ConditionalCycletime = ConditionalCycletime;
    copy->ActivityStatusLogs = ActivityStatusLogs;
    return copy;
}

} // namespace quorvik::engine
