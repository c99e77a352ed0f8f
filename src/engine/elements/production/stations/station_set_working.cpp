/*
 * Picks the next work for a station that runs many at once, starts it, and completes works in the
 * order in which they fall due. WorkingGuard asks SelectProcess for a choice, and prepareWork,
 * bookWork and startWork turn that choice into an entry of _works, which is kept sorted by finish
 * time. PostWorkingGuard takes the front entry, so the two guards rely on that order. Works noted
 * by SetReplanRunningProcess come before new ones until their table is empty, and their elapsed
 * time is taken off the cycle time.
 */
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/proc_sequencer.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/elements/records/historical_data.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

/// The position of the parts' arc among both the input and the output arcs of the working transition.
constexpr int WORKING_PARTS = 0;

// A placement without an activation expression counts as active, and its start time must still
// have been reached: with StartTime 100 the answer is false at 99 and true at 100.
bool isActivated(const Placement& placement, double now)
{
    return (!placement.Activation || !placement.Activation->Evaluate().IsZero()) && now >= placement.StartTime;
}

} // namespace

/// The work to start next, or why there is none.
struct StationSet::Choice
{
    // Empty while nothing can start, which is the one test WorkingGuard makes. Whoever fills it
    // must fill Place too, because prepareWork goes through Place at once.
    Symbol ProcessId;
    Ptr<Placement> Place;
    OrderChoice Order{""_sym, 0, 1.0};
    /// The earliest order that a first process here is to serve.
    int NextOrderIndex = -1;
    WaitReasonCode Reason = WaitReasonCode::NA;
};

// ---- Starting and finishing works

CpnGuardCode StationSet::WorkingGuard(CpnTransition& transition, double now)
{
    if (!IsEnableStartWorking())
        return CpnGuardCode::DisableStartFiring;
    // The wait is set for the end of the prohibited time, so that the transition is looked at
    // again then.
    if (WorkProhibitedTime() > now) {
        Model().WaitUntil(transition, WorkProhibitedTime());
        return CpnGuardCode::DisableStartFiring;
    }
    if (HasEnableRoutingParts())
        return CpnGuardCode::DisableStartFiring;

    const Choice choice = SelectProcess(now);
    if (choice.ProcessId.IsEmpty()) {
        // While other works still run, the station stays in its working status and a fruitless
        // search must not turn it idle.
        if (_works.IsEmpty())
            StartIdling(now, ""_sym, choice.Reason);
        WaitNextOrderTopProcess(transition, choice.NextOrderIndex);
        WaitUntilStationWakeupTime(transition, now);
        WaitUntilChangeBackBuffer(transition);
        return CpnGuardCode::DisableStartFiring;
    }

    // The cycle time is known only after prepareWork, so the firing time is set after it.
    // prepareWork also uses up a resumed work's elapsed time, so it must run only when the work
    // really starts.
    const Ref<WorkInfo> work = prepareWork(choice, now);
    transition.SetFiringTime(now, work->CycleTime);
    bookWork(*work, now);
    startWork(work, now);
    // Waiting until now brings the guard back at the same instant. The chain ends when a later
    // call finds no choice or is refused further up.
    Model().WaitUntil(transition, now);
    return CpnGuardCode::EnableStartFiring;
}

/// Binds the parts and draws the cycle time.
Ref<WorkInfo> StationSet::prepareWork(const Choice& choice, double now)
{
    const Ref<WorkInfo> work = MakeRef<WorkInfo>();
    work->ProcessId = choice.ProcessId;
    work->Place = choice.Place;
    work->LoadCtrlId = choice.Order.LoadCtrlId;
    work->OrderIndex = choice.Order.OrderIndex;
    work->ProcessRate = choice.Order.Rate;
    GetProcessParam(now, *work);
    // The order's rate is only a first value. The placement answers from the filled-in work, and
    // its rate must be in place before the cycle time is drawn with it.
    work->ProcessRate = choice.Place->GetProcessRate(facade(), *work);

    const double timeRun = GetProcessRunningTime(choice.ProcessId);
    const double cycleTime = choice.Place->Cycletime->GetNextTime(work->OrderIndex, work->ProcessRate, isBatchMode());
    // A resumed work runs only for the rest of its time: a cycle of 50 with 20 already run leaves
    // 30, and with 60 already run it leaves 0 instead of a negative time.
    work->CycleTime = std::max(0.0, cycleTime - timeRun);
    OverWriteByDefinedCycleTime(timeRun, *work);
    return work;
}

/// Counts the work when it starts, so that the next one does not serve the same need.
void StationSet::bookWork(const WorkInfo& work, double now)
{
    orderBook().CountUpOrderProcExecCount(work);
    facade().CountupProcessExecNo(Id(), work.ProcessId, work.ProcessRate, isBatchMode());
    if (_sequencer && !bom().IsIncidentalProcess(work.ProcessId))
        _sequencer->UpdateFactor();
    Model().SetStartTime(work.ProcessId, work.LoadCtrlId, now);
    Model().LoadPlan().ReserveLoadProduction(work);
}

void StationSet::CollectCountedWorksUnderWay(List<WorkUnderWay>& works) const
{
    // Every work is counted as it starts.
    for (const RunningWork& running : _works)
        works.push_back({.ProcessId = running.Work->WorkingProcessId(), .ProcessRate = running.Work->ProcessRate});
}

void StationSet::startWork(const Ref<WorkInfo>& work, double now)
{
    const Symbol processId = work->ProcessId;
    UpdateTokensStatus(*work, now, TokenWorkState::Work, true);
    const double finishTime = now + work->CycleTime;
    // Keeps _works sorted by finish time. With works due at 30 and 50, one started at 10 with a
    // cycle time of 25 is due at 35 and goes between them.
    const int position =
        Tools::InsertionIndex(_works, finishTime, [](const RunningWork& other) { return other.FinishTime; });
    _works.InsertAt(position, {work, now, finishTime});

    if (!IsWorking())
        StartWorking(now, processId);
    work->UpdateProcessInfo();
    Model().SetOutputTarget(AsStation());
    UpdateTargetProcess(processId, nullptr);
    AddCurrentProcessStationActs(processId);
}

CpnGuardCode StationSet::PostWorkingGuard(CpnTransition& transition, double now)
{
    // The firing that ends is matched to a work by time alone, so _works must hold at least one
    // entry here and the front one must be the earliest due.
    const RunningWork finished = _works.TakeFirst();
    WorkInfo& work = *finished.Work;
    const Symbol processId = work.WorkingProcessId();
    // Stands before the switch to idling below, because the current status is handed over with the
    // cost data.
    Model().OutputProductCostData(processId, Id(), &work, _status, now, finished.BeginTime);

    TokenList noPreparedTokens;
    ConvertInputsToOutputs(transition.InpArc(WORKING_PARTS), transition.OutArc(WORKING_PARTS), now,
                           bom().InquireCreateTarget(processId), {}, noPreparedTokens, work, nullptr);

    // Overlapping works share one stretch of work time, which is booked when the last one ends.
    // With works due at 30 and 50, the finish at 30 books no work time.
    if (_works.IsEmpty()) {
        History().AddWorkTime(now);
        StartIdling(now, {}, WaitReasonCode::NA);
    }
    Model().SetOutputTarget(AsStation());
    Model().LoadPlan().AddLoadProduction(work);
    Model().SetEndTime(work, now);
    return CpnGuardCode::EnableFinishFiring;
}

// ---- Choosing the next work

StationSet::Choice StationSet::SelectProcess(double now)
{
    Choice choice;
    // Works to be resumed go ahead of any new one, and the usual selection is skipped until the
    // table is empty.
    if (!_runningProcTable.IsEmpty()) {
        getEnableRunningProcess(now, choice);
        return choice;
    }

    WaitReasonCode gateReason = WaitReasonCode::NA;
    SelectRequireProcess(now, 0, _tempIds, choice.NextOrderIndex, gateReason);
    if (_sequencer)
        getEnableSequence(now, choice);
    else
        getEnableProcess(now, choice);
    _tempIds.Clear();
    // A reason found while testing the candidates is kept; the gate's reason only fills the gap
    // when none was given.
    if (choice.Reason == WaitReasonCode::NA)
        choice.Reason = gateReason;
    return choice;
}

/// Takes the last candidate that can start. The others get their turn at the same instant.
void StationSet::getEnableProcess(double now, Choice& choice)
{
    for (const Symbol processId : _tempIds) {
        if (Model().IsCompletedSchedule(Id(), processId, now) || !isEnableRouteProcess(processId))
            continue;
        // Each candidate gets its own order, so that a failed test cannot overwrite the order of a
        // candidate already chosen.
        OrderChoice order{""_sym};
        if (const auto place =
                GetEnablePlacement(processId, now, nullptr, nullptr, order, choice.Reason, false, false)) {
            choice.ProcessId = processId;
            choice.Place = place;
            choice.Order = order;
        }
    }
}

// Walks the sequence from its current position and takes the first entry that is a candidate, is
// active and can start. An entry whose condition is not satisfied ends the walk, so nothing behind
// it can overtake.
void StationSet::getEnableSequence(double now, Choice& choice)
{
    for (int offset = 0; _sequencer->BelowFactorsCount(offset); ++offset) {
        const ProcFactor& entry = _sequencer->GetFactor(offset);
        if (_tempIds.Contains(entry.ProcessId()) && entry.Place() && isActivated(*entry.Place(), now)) {
            // The gate passes a process for which any one input is here, so the others are still to be checked.
            OrderChoice order;
            if (IsEnableProcess(entry.ProcessId(), now, nullptr, nullptr, order, choice.Reason, false, false)) {
                choice.ProcessId = entry.ProcessId();
                choice.Place = entry.Place();
                choice.Order.OrderIndex = order.OrderIndex;
                choice.Order.Rate = order.Rate;
                _sequencer->UpdateIndex(offset);
                return;
            }
            // The test depends on the process and not on the entry's placement, so a later entry
            // for the same process would get the same answer and is skipped.
            _tempIds.Remove(entry.ProcessId());
        }
        if (!entry.IsSatisfyCondition())
            return;
    }
}

// ---- Works that were under way when the plan was remade

void StationSet::SetReplanRunningProcess(Symbol processId, const List<std::optional<double>>& runningTimes)
{
    if (!IsEnableStartWorking())
        return;
    for (const std::optional<double>& time : runningTimes) {
        // Missing and zero times are dropped before the table is touched, so a process never gets
        // an empty list. GetProcessRunningTime relies on this when it reads the front.
        if (time.value_or(0.0) > 0)
            _runningProcTable.GetOrAdd(processId).push_back(time.value());
    }
}

/// Such a work is resumed without any test.
void StationSet::getEnableRunningProcess(double now, Choice& choice)
{
    // Takes the first process in the table. Its entry stays until prepareWork fetches the elapsed
    // time, so a process with three noted times is chosen three times in all.
    const Symbol processId = _runningProcTable.begin()->first;
    choice.ProcessId = processId;
    choice.Place = firstPlacement(processId);
    if (SelectTargetOrder(processId, 0, choice.Order, choice.Reason, true)) {
        Model().TryUpdateActivityStatusLogToWaiting(*this, Ptr<OrderWorkPlan>(), StaStatusCode::WaitingExecute,
                                                    choice.Reason, now);
    }
    if (const LoadingPlan& loads = Model().LoadPlan(); loads.IsRegisteredProcess(processId))
        choice.Order.LoadCtrlId = loads.GetEnableLoadCtrlId(*ReceivedPlace(), processId, choice.Order.Rate, now);
}

/// Hands out, once, the time that the next resumed work of the process has already run; 0 for a new work.
double StationSet::GetProcessRunningTime(Symbol processId)
{
    const auto times = _runningProcTable.Find(processId);
    if (!times)
        return 0.0;
    const double time = times->front();
    times->RemoveAt(0);
    // The empty list must go, because SelectProcess treats a table with any entry as having works
    // left to resume.
    if (times->IsEmpty())
        _runningProcTable.Remove(processId);
    return time;
}

} // namespace quorvik::engine
