#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/production/work_units/work_unit_shorthands.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {
namespace {

/// The rate of a whole execution: a repeat serves whichever order comes next.
constexpr double FULL_EXECUTION = 1.0;

} // namespace

/// A work that takes priority, before it is written into the work info.
struct WorkUnit::PriorityChoice
{
    explicit PriorityChoice(const engine::WorkInfo& work)
        : ProcessId(work.ProcessId), Place(work.Place),
          Plan(work.OrderWorkPlan), Order{work.LoadCtrlId, work.OrderIndex, work.ProcessRate},
          ParallelUnit(work.ParallelWorkUnit), ParallelIndex(work.ParallelWorkIndex)
    {
    }

    SetProcessStatus Take(Symbol processId, Ptr<Placement> place)
    {
        ProcessId = processId;
        Place = place;
        return SetProcessStatus::SELECTED;
    }

    void WriteTo(engine::WorkInfo& work) const
    {
        work.ProcessId = ProcessId;
        work.Place = Place;
        work.OrderWorkPlan = Plan;
        work.LoadCtrlId = Order.LoadCtrlId;
        work.OrderIndex = Order.OrderIndex;
        work.ProcessRate = Order.Rate;
        work.ParallelWorkUnit = ParallelUnit;
        work.ParallelWorkIndex = ParallelIndex;
    }

    Symbol ProcessId;
    Ptr<Placement> Place;
    Ref<OrderWorkPlan> Plan;
    OrderChoice Order;
    Ptr<WorkUnit> ParallelUnit;
    int ParallelIndex;
};

SetProcessStatus WorkUnit::SelectHighPriorityProcess(double now, bool isUpdate, double& nextEventTime,
                                                     WaitReasonCode& reason)
{
    if (!mayAnyWorkTakePriority())
        return passOverPriorityWork();

    PriorityChoice choice(_workInfo);
    SetProcessStatus status = findPriorityWork(now, isUpdate, choice, reason);
    _tmpIncProcesses.Clear();

    // Only planned work may start within a prohibited band.
    if (status == SetProcessStatus::SELECTED && isInProhibitedBand(now, nextEventTime) && !choice.Plan)
        status = waitForResumption(choice.ProcessId, StaStatusCode::WaitingResume,
                                   WaitReasonCode::WorkProhibitedTimeBand, now);

    // A work just taken out of the wait processor exists nowhere else, so it stays the unit's work in any case.
    if (status != SetProcessStatus::SELECTED && !IsSelectedProcess())
        _workInfo.Initialize();
    else if (status == SetProcessStatus::SELECTED && isUpdate)
        choice.WriteTo(_workInfo);
    return status;
}

/// Whether a set-up is pending or lies behind the unit, or a run is queued. Otherwise nothing takes priority, as at
/// most choices, and finding that asks nothing that counts or draws.
bool WorkUnit::mayAnyWorkTakePriority() const
{
    return !_incProcesses.IsEmpty() || _processor.HasQueuedProcess() || incidentalProcess(_workInfo.PreviousProcessId);
}

/// Answers as the search for priority work would where nothing takes priority, without making the choice to search.
SetProcessStatus WorkUnit::passOverPriorityWork()
{
    _tmpIncProcesses.Clear();
    if (!IsSelectedProcess())
        _workInfo.Initialize();
    return SetProcessStatus::UNSELECTED;
}

SetProcessStatus WorkUnit::findPriorityWork(double now, bool isUpdate, PriorityChoice& choice, WaitReasonCode& reason)
{
    if (!_incProcesses.IsEmpty()) {
        const SetProcessStatus status = choosePendingWork(now, isUpdate, choice, reason);
        if (status != SetProcessStatus::UNSELECTED)
            return status;
    }
    const Symbol parentId = getEnableParentProcess(_workInfo.PreviousProcessId, now, reason);
    if (parentId.IsEmpty())
        return chooseQueuedRepeat(now, isUpdate, choice, reason);
    return _processor.Contains(parentId) ? chooseParkedParent(parentId, now, isUpdate, choice, reason)
                                         : chooseSetUpParent(parentId, now, isUpdate, choice, reason);
}

SetProcessStatus WorkUnit::waitForResumption(Symbol processId, StaStatusCode status, WaitReasonCode reason, double now)
{
    logWaiting(processId, status, reason, now);
    return SetProcessStatus::WAIT_RESUME;
}

/// The next pending incidental process or, if none of them is needed after all, the work that was parked for them.
SetProcessStatus WorkUnit::choosePendingWork(double now, bool isUpdate, PriorityChoice& choice, WaitReasonCode& reason)
{
    const Symbol previousId = _workInfo.PreviousProcessId;
    // The rest of a chain of set-ups would make nothing once the orders that it was begun for have all gone elsewhere
    // and no work of its main process is parked here: the unit drops it, and is free for the station's other works.
    if (const IncidentalProcess& next = *_incProcesses.front();
        next.IsStartOrChangeStartup() && !mayGoOnWithSetUpProcess(next.ParentProcess))
        _incProcesses.Clear();
    if (const auto process = getNextEnableIncProcess(previousId, now, reason)) {
        choice.Plan = _workInfo.PreviousOrderWorkPlan;
        if (choice.Plan)
            choice.Order.OrderIndex = _workInfo.PreviousOrderIndex;
        // Set-ups in a row for a partner process are all for the call that the first was taken for.
        Symbol partnerProcess;
        int parallelWork = -1;
        if (const Ptr<WorkUnit> opener = openerSetUpToJoin(&partnerProcess, &parallelWork);
            opener && process->IsStartOrChangeStartup() && process->ParentProcess == partnerProcess) {
            choice.ParallelUnit = opener;
            choice.ParallelIndex = parallelWork;
        }
        if (isUpdate)
            _incProcesses.RemoveAt(0);
        return choice.Take(process->Id, process->Place);
    }

    if (!_incProcesses.IsEmpty()) {
        const Symbol parentId = _incProcesses.front()->ParentProcess;
        logWaiting(parentId, StaStatusCode::WaitingResume, reason, now);
        if (!_processor.HasQueuedProcess() || _processor.Peek() == parentId)
            return SetProcessStatus::WAIT_RESUME;
        _incProcesses.Clear();
        return SetProcessStatus::UNSELECTED;
    }

    if (!_processor.Contains(previousId))
        return SetProcessStatus::UNSELECTED;
    restoreAsSuspendedProcess(previousId);
    choice = PriorityChoice(_workInfo);
    return SetProcessStatus::SELECTED;
}

bool WorkUnit::mayGoOnWithSetUpProcess(Symbol processId) const
{
    return _processor.Contains(processId) || MayServeSetUpProcess(processId);
}

void WorkUnit::restoreAsSuspendedProcess(Symbol processId)
{
    _workInfo.ProcessId = processId;
    _workInfo.OrderWorkPlan = _processor.GetOrderWorkPlan(processId);
    _workInfo.OrderIndex = _processor.GetOrderIndex(processId);
    _workInfo.Place = _processor.GetPlacement(processId);
    _workInfo.ProcessRate = _processor.GetProcessRate(processId);
    _workInfo.CycleTime = _processor.GetCycleTime(processId);
    _workInfo.AddRangeInputParts(_processor.GetInputParts(processId));
    _workInfo.ParallelWorkUnit = _processor.GetParallelWorkUnit(processId);
    _workInfo.ParallelWorkIndex = _processor.GetParallelWorkIndex(processId);
    _workInfo.OutputParts = bom().InquireOutputs(processId).Items();
    _processor.RemoveTable(processId);
}

/// The main process that the last work was a set-up for, if it is still to be done: a work of it parked here, or one
/// that the station may still take an order for. A unit set up for orders that have all gone elsewhere would wait for
/// them for good, and leave the other works of its station undone.
Symbol WorkUnit::getEnableParentProcess(Symbol previousProcessId, double now, WaitReasonCode& reason)
{
    const auto setup = incidentalProcess(previousProcessId);
    if (!setup || !setup->IsStartOrChangeStartup() || !bom().Item(setup->ParentProcess))
        return {};
    const Symbol parent = setup->ParentProcess;
    if (mayGoOnWithSetUpProcess(parent) && isStillToDo(parent, now))
        return parent;
    RaiseWaitReason(reason, WaitReasonCode::NoActivityAssociated);
    return {};
}

SetProcessStatus WorkUnit::chooseParkedParent(Symbol processId, double now, bool isUpdate, PriorityChoice& choice,
                                              WaitReasonCode& reason)
{
    Placement& placement = *_processor.GetPlacement(processId);
    if (!placement.IsSatisfyActivation())
        return waitForResumption(processId, StaStatusCode::WaitingSelect, reason, now);
    if (!Model().IsSatisfyPlaceAssignment(placement, now, reason)) {
        reason = WaitReasonCode::NoWorkers;
        return waitForResumption(processId, StaStatusCode::WaitingSelect, reason, now);
    }

    choice.Plan = _processor.GetOrderWorkPlan(processId);
    choice.Order.OrderIndex = _processor.GetOrderIndex(processId);
    choice.Order.Rate = _processor.GetProcessRate(processId);
    choice.ParallelUnit = _processor.GetParallelWorkUnit(processId);
    choice.ParallelIndex = _processor.GetParallelWorkIndex(processId);
    if (isUpdate) {
        _workInfo.CycleTime = _processor.GetCycleTime(processId);
        _workInfo.AddRangeInputParts(_processor.GetInputParts(processId));
        _processor.RemoveTable(processId);
    }
    return choice.Take(processId, placement);
}

SetProcessStatus WorkUnit::chooseSetUpParent(Symbol processId, double now, bool isUpdate, PriorityChoice& choice,
                                             WaitReasonCode& reason)
{
    choice.Plan = _workInfo.PreviousOrderWorkPlan;
    // A set-up for a partner process leads into the parallel work that called for it, for the order of that work.
    const Ptr<WorkUnit> opener = openerStillToJoin(processId);
    const auto placement =
        _owner->GetEnablePlacement(processId, now, choice.Plan, this, choice.Order, reason, true, opener != nullptr);
    if (!placement)
        return waitForResumption(processId, StaStatusCode::WaitingSelect, reason, now);
    if (opener) {
        choice.Order.OrderIndex = opener->CurrentOrderIndex();
        choice.ParallelUnit = opener;
        choice.ParallelIndex = opener->CurrentParallelWorkIndex();
    }
    // Parts delivered during the set-up may have taken the room for those that the work brings in. Often they can
    // leave only through this unit's own work, so the unit chooses again among what it can start now, and comes back
    // to this work when there is room while it has done nothing else.
    if (!_owner->HasRoomToBringInNow(processId, Model().GetProductionRate(processId, choice.Order.OrderIndex))) {
        RaiseWaitReason(reason, WaitReasonCode::NoFreeSpaceInFrontBuffer);
        logWaiting(processId, StaStatusCode::WaitingSelect, reason, now);
        return SetProcessStatus::UNSELECTED;
    }
    if (isUpdate)
        bom().RemoveFromExecutedToolingActUnits(processId, this);
    return choice.Take(processId, placement);
}

/// A unit that has set up for a process counts as one more execution of it to come. When it has chosen other work
/// instead, that execution is no longer to come, and the process would count as done without it.
void WorkUnit::passOverSetUpParent()
{
    const auto setup = incidentalProcess(_workInfo.PreviousProcessId);
    if (!setup || !setup->IsStartOrChangeStartup())
        return;
    const auto chosen = incidentalProcess(CurrentProcess());
    if (!chosen || chosen->ParentProcess != setup->ParentProcess)
        bom().RemoveFromExecutedToolingActUnits(setup->ParentProcess, this);
}

SetProcessStatus WorkUnit::chooseQueuedRepeat(double now, bool isUpdate, PriorityChoice& choice, WaitReasonCode& reason)
{
    const Symbol processId = getPrecededProcess(isUpdate);
    if (processId.IsEmpty())
        return SetProcessStatus::UNSELECTED;

    Ptr<Placement> placement;
    if (_owner->IsEnableProcess(processId, now, this, nullptr, choice.Order, reason, false, false))
        placement = bom().SelectPlacement(*_owner, processId, now, this, choice.Order.OrderIndex, reason, false);
    if (!placement || !Model().IsSatisfyPlaceAssignment(*placement, now, reason) ||
        !IsExecutableAllRequiredIncProcesses(_workInfo.PreviousProcessId, *placement, choice.Order.OrderIndex, now,
                                             _incProcesses, reason)) {
        _incProcesses.Clear();
        // A run waits for the parts of its next work, but not for room that parts of other works here have taken:
        // often only this unit's own work would make it. The run goes on once the unit has done what it can now.
        if (!_owner->HasRoomToBringInNow(processId, FULL_EXECUTION)) {
            RaiseWaitReason(reason, WaitReasonCode::NoFreeSpaceInFrontBuffer);
            logWaiting(processId, StaStatusCode::WaitingResume, reason, now);
            return SetProcessStatus::UNSELECTED;
        }
        return waitForResumption(processId, StaStatusCode::WaitingResume, reason, now);
    }
    if (_incProcesses.IsEmpty())
        return choice.Take(processId, placement);

    // The dry run must leave none of them pending, or the choice that follows it would start with the second.
    const IncidentalProcess& setup = *_incProcesses.front();
    if (isUpdate)
        _incProcesses.RemoveAt(0);
    else
        _incProcesses.Clear();
    return choice.Take(setup.Id, setup.Place);
}

/// The head of the repeat queue. The run is given up when its process has nothing left to make.
Symbol WorkUnit::getPrecededProcess(bool isUpdate)
{
    if (!_processor.HasQueuedProcess())
        return {};
    const Symbol processId = isUpdate ? _processor.Dequeue() : _processor.Peek();
    if (const auto node = bom().Item(processId); node && !isCompletedForSelectingUnits(*node))
        return processId;
    _processor.Clear();
    return {};
}

void WorkUnit::SetContinuousExecuteCount(Symbol processId, Placement& placement)
{
    if (_processor.HasQueuedProcess() || !placement.Selection.Contains(SelectType::PR) || placement.IsPreceded != true)
        return;
    placement.IsPreceded = false;
    if (const int count = placement.Selection.ContinuousCount(); count > 1)
        _processor.EnqueueContinuousProcess(processId, count - 1);
}

} // namespace quorvik::engine
