#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/production/work_units/work_unit_shorthands.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/order_work_plan.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/schedule.h"
#include "engine/elements/production/orders/work_plan.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/proc_sequencer.h"
#include "engine/elements/records/tool_setting.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/model/cpn_model.h"

#include <utility>

namespace quorvik::engine {
namespace {

/// Keeps in `time` the earliest moment after now; a negative `time` is none yet.
void lowerTo(double& time, double candidate, double now)
{
    if (candidate > now && (time > candidate || time < 0.0))
        time = candidate;
}

WaitReasonCode reasonUnlessSelected(SetProcessStatus status, WaitReasonCode reason)
{
    return status == SetProcessStatus::SELECTED ? WaitReasonCode::NA : reason;
}

} // namespace

// ---- The choice

inline SetProcessStatus WorkUnit::selectEnableWorkPlan(double now, bool isUpdate, double& nextStartTime,
                                                       WaitReasonCode& reason)
{
    return _owner->Schedule() ? selectScheduledWorkPlan(now, isUpdate, nextStartTime, reason)
                              : SetProcessStatus::UNSELECTED;
}

bool WorkUnit::SelectProcess(double now, WaitReasonCode& reason)
{
    double nextEventTime = 0.0;
    SetProcessStatus status = SelectHighPriorityProcess(now, true, nextEventTime, reason);
    if (status != SetProcessStatus::UNSELECTED)
        return status == SetProcessStatus::SELECTED;
    status = selectEnableWorkPlan(now, true, nextEventTime, reason);
    if (waitsForPlanWhileCalled(status)) {
        // A linked partner's work waits for this unit to join it: the planned work may well wait for that one.
        const bool joins = answerCallDespitePlan([&] { return getEnableProcess(now, {}, reason); });
        if (!joins)
            return false;
        passOverSetUpParent();
        return true;
    }
    if (status != SetProcessStatus::UNSELECTED)
        return status == SetProcessStatus::SELECTED;

    _workInfo.LoadCtrlId = ""_sym;
    int orderIndex = -1;
    WaitReasonCode stationReason = WaitReasonCode::NA;
    const KeptTrial kept = takeKeptTrial(now);
    if (kept.IsKept)
        offerKeptTrial(kept);
    else
        _owner->SelectRequireProcess(now, _index, _tempIds, orderIndex, stationReason);
    status = _sequencer ? getEnableSequence(now, _tempIds, true, reason) : getEnableProcess(now, _tempIds, reason);
    _takenTrial = nullptr; // what the ranking did not take goes with the local copy
    _tempIds.Clear();
    if (reason == WaitReasonCode::NA)
        reason = stationReason;
    if (status != SetProcessStatus::SELECTED)
        return false;
    passOverSetUpParent();
    return true;
}

/// Ranks the processes that would join another unit's parallel work and those that the station offers.
SetProcessStatus WorkUnit::getEnableProcess(double now, const List<Symbol>& processIds, WaitReasonCode& reason)
{
    const bool hasFreeSpace = _owner->HasBufferFreeSpace();
    OrderChoice order;
    BestProcess best;
    rankPartnerProcesses(now, hasFreeSpace, order, best, reason);
    rankOfferedProcesses(now, processIds, hasFreeSpace, order, best, reason);
    if (best.ProcessId.IsEmpty())
        return SetProcessStatus::UNSELECTED;

    updateProductionOrderTarget();
    if (!_incProcesses.IsEmpty()) {
        orderBook().AddToExecutedToolingActUnits(best.ProcessId, this);
        selectFirstPendingProcess();
    }
    return SetProcessStatus::SELECTED;
}

/// A call that no partner has answered yet holds its opening work back, and a further share of the parts of one that
/// has begun does not: the first answers come first.
void WorkUnit::rankPartnerProcesses(double now, bool hasFreeSpace, OrderChoice& order, BestProcess& best,
                                    WaitReasonCode& reason)
{
    for (const bool isLaterShare : {false, true}) {
        if (isLaterShare && !best.ProcessId.IsEmpty())
            return;
        for (const Ptr<WorkUnit>& opener : _owner->ReservedParallelWorkUnits) {
            for (const ParallelWorkInfo& partner : opener->WorkTargetPlacement()->NextParallelWorkInfos) {
                const Symbol processId = partner.ProcessId;
                if (isPartnerTaken(*opener, processId) ||
                    opener->_answeredPartners.Contains(processId) != isLaterShare || !answersCallOf(*opener))
                    continue;
                order.OrderIndex = opener->CurrentOrderIndex();
                if (const auto placement =
                        getSatisfyConditionPlacement(processId, now, hasFreeSpace, true, order, reason)) {
                    _owner->CompareProcess(processId, *placement, _tlSetting, ""_sym, best);
                    if (best.ProcessId == processId) {
                        updateWorkInfo(processId, opener->CurrentOrderIndex(), opener->CurrentParallelWorkIndex(),
                                       opener, *placement, order.Rate);
                    }
                }
                _tmpIncProcesses.Clear();
            }
        }
    }
}

void WorkUnit::rankOfferedProcesses(double now, const List<Symbol>& processIds, bool hasFreeSpace, OrderChoice& order,
                                    BestProcess& best, WaitReasonCode& reason)
{
    for (const Symbol processId : processIds) {
        const auto placement = getSatisfyConditionPlacement(processId, now, hasFreeSpace, false, order, reason);
        const bool isSameAgain = placement && isSelectedBySpBehavior(processId);
        if (isSameAgain)
            best.ProcessId = processId;
        else if (placement)
            _owner->CompareProcess(processId, *placement, _tlSetting, ""_sym, best);
        if (placement && best.ProcessId == processId)
            updateWorkInfo(processId, order.OrderIndex, -1, nullptr, *placement, order.Rate);
        _tmpIncProcesses.Clear();
        if (!isSameAgain)
            continue;

        if (order.OrderIndex != _workInfo.PreviousOrderIndex &&
            _workInfo.PreviousPlace->Selection.Contains(SelectType::SP1))
            orderBook().UpdateTargetStationsOfInstruction(processId, _workInfo.PreviousOrderIndex, order.OrderIndex);
        return;
    }
}

/// The placement on which the candidate could start, with the set-ups due first in `_tmpIncProcesses`.
Ptr<Placement> WorkUnit::getSatisfyConditionPlacement(Symbol processId, double now, bool hasFreeSpace,
                                                      bool isParallelWork, OrderChoice& order, WaitReasonCode& reason)
{
    order.LoadCtrlId = ""_sym;
    Ptr<Placement> placement;
    if (!placementOfTakenTrial(processId, isParallelWork, order, reason, placement))
        placement = _owner->GetEnablePlacement(processId, now, nullptr, this, order, reason, false, isParallelWork);
    if (!placement) {
        logWaiting(processId, StaStatusCode::WaitingSelect, reason, now);
        return nullptr;
    }
    if (!passesScheduleAndSetups(processId, *placement, now, hasFreeSpace, order.OrderIndex, reason))
        return nullptr;
    return hasFreeSpace && !_owner->HasProductionCapacity(processId) ? nullptr : placement;
}

/// A full station works whatever its schedule says: that is the only way to make room.
bool WorkUnit::passesScheduleAndSetups(Symbol processId, const Placement& placement, double now, bool hasFreeSpace,
                                       int orderIndex, WaitReasonCode& reason)
{
    if (hasFreeSpace && !_answersCallDespitePlan && isDisturbeScheduleProcess(now, processId, orderIndex)) {
        logWaiting(processId, StaStatusCode::WaitingSelect, WaitReasonCode::InterferenceWithWORKPLAN, now);
        return false;
    }
    if (IsExecutableAllRequiredIncProcesses(_workInfo.PreviousProcessId, placement, orderIndex, now, _tmpIncProcesses,
                                            reason))
        return true;
    logWaiting(processId, StaStatusCode::WaitingSelect, reason, now);
    _tmpIncProcesses.Clear();
    return false;
}

bool WorkUnit::isSameChoice(const OrderChoice& one, const OrderChoice& other)
{
    return one.LoadCtrlId == other.LoadCtrlId && one.OrderIndex == other.OrderIndex && one.Rate == other.Rate;
}

bool WorkUnit::isSelectedBySpBehavior(Symbol processId) const
{
    return processId == _workInfo.PreviousProcessId && _workInfo.PreviousPlace &&
           _workInfo.PreviousPlace->Selection.PrefersSameProcess();
}

void WorkUnit::updateWorkInfo(Symbol processId, int orderIndex, int parallelWorkIndex, Ptr<WorkUnit> parallelUnit,
                              Placement& placement, double rate)
{
    _workInfo.ProcessId = processId;
    _workInfo.OrderIndex = orderIndex;
    _workInfo.ParallelWorkIndex = parallelWorkIndex;
    _workInfo.ParallelWorkUnit = parallelUnit;
    _workInfo.Place = placement;
    _workInfo.ProcessRate = rate;
    _incProcesses = _tmpIncProcesses;
}

void WorkUnit::updateProductionOrderTarget()
{
    if (_workInfo.Place->Selection.PrefersSameProcess() && !orderBook().Plan().IsLotOrder(_workInfo.OrderIndex)) {
        orderBook().Plan().UpdateOrderLotStatus(_workInfo.OrderIndex);
        Model().TakeUpHeldParts(_workInfo.OrderIndex);
    }
    orderBook().UpdateTargetStationsOfInstruction(CurrentProcess(), _workInfo.OrderIndex, _owner);
}

void WorkUnit::selectFirstPendingProcess()
{
    const IncidentalProcess& first = *_incProcesses.front();
    _setUpOrderIndex = _workInfo.OrderIndex;
    _workInfo.ProcessId = first.Id;
    _workInfo.Place = first.Place;
    _incProcesses.RemoveAt(0);
}

// ---- The schedule

bool WorkUnit::isInProhibitedBand(double now, double& boundary)
{
    const auto schedule = _owner->Schedule();
    _workProhibitedTime = schedule ? schedule->IsInWorkProhibitedTime(now, boundary) : std::nullopt;
    return _workProhibitedTime.has_value();
}

/// Whether the process, with those that follow it here, would run into the next work plan or a prohibited band,
/// working the order of that index.
bool WorkUnit::isDisturbeScheduleProcess(double now, Symbol processId, int orderIndex)
{
    const auto schedule = _owner->Schedule();
    if (!schedule)
        return false;

    double end = now;
    if (schedule->HasWorkProhibitedTime(now) || schedule->GetNextWorkPlan(_owner)) {
        calculateContinuousProcessWorkTime(processId, orderIndex, end, 0);
        if (const auto group = _owner->Group())
            group->CalcSummaryStoptime(now, end);
    }
    if (const auto plan = _owner->GetNextWorkPlan()) {
        for (const Ref<OrderWorkPlan>& orderPlan : plan->OrderWorkPlans()) {
            const double setupTime =
                CalcSummaryToolingActsTime(*orderPlan->FirstPlacement(), false, _tempReqToolingIds);
            _tempReqToolingIds.Clear();
            if (end - (plan->StartTime() - setupTime) >= TIME_TOLERANCE)
                return true;
        }
    }
    return schedule->IsDisturbeWorkProhibitedTime(end);
}

void WorkUnit::calculateContinuousProcessWorkTime(Symbol processId, int orderIndex, double& endTime, int depth)
{
    const auto node = bom().Item(processId);
    const auto placement = node ? node->SelectPlacement(_owner, 0) : nullptr;
    if (!placement)
        return;
    if (depth > bom().Nodes().Count())
        throw InvalidOperationError("The process flow runs in a circle.");
    endTime += CalcSummaryToolingActsTime(*placement, true, _tempReqToolingIds);
    endTime += placement->GetWorkingTime(_index, processId, orderIndex);
    for (const Symbol nextId : node->NextProcIds())
        calculateContinuousProcessWorkTime(nextId, orderIndex, endTime, depth + 1);
}

// ---- Sequences

SetProcessStatus WorkUnit::getEnableSequence(double now, const List<Symbol>& processIds, bool isUpdate,
                                             WaitReasonCode& reason)
{
    SetProcessStatus status = SetProcessStatus::UNSELECTED;
    OrderChoice order{.LoadCtrlId = ""_sym, .OrderIndex = 0, .Rate = 0.0};
    for (int offset = 0; _sequencer->BelowFactorsCount(offset); ++offset) {
        ProcFactor& factor = _sequencer->GetFactor(offset);
        const auto node = bom().Item(factor.ProcessId());
        if (!node || isCompletedForSelectingUnits(*node))
            factor.SetIsCompleted(true);

        if (canStartFactor(factor, now, processIds, order, reason)) {
            status = SetProcessStatus::SELECTED;
            if (isUpdate)
                selectFactor(offset, order);
            break;
        }
        if (!factor.IsSatisfyCondition() && !factor.IsCompleted()) {
            if (reason < WaitReasonCode::UnfulfilledSQ) {
                reason = WaitReasonCode::UnfulfilledSQ;
                logWaiting(factor.ProcessId(), StaStatusCode::WaitingExecute, reason, now);
            }
            break;
        }
    }
    _tmpIncProcesses.Clear();
    return status;
}

/// On success the set-ups due first are in `_tmpIncProcesses`. The station offers a step as soon as any one of its
/// parts is here, so the step is held to all of them, and to room for those it brings in itself, as any other work
/// is: started without them, it would make its product from parts that never came.
bool WorkUnit::canStartFactor(const ProcFactor& factor, double now, const List<Symbol>& processIds, OrderChoice& order,
                              WaitReasonCode& reason)
{
    const auto placement = factor.Place();
    if (!processIds.Contains(factor.ProcessId()) || factor.IsCompleted() || !placement ||
        !placement->IsSatisfyActivation() || placement->StartTime > now ||
        !_owner->IsEnableProcess(factor.ProcessId(), now, this, nullptr, order, reason, false, false))
        return false;
    if (IsExecutableAllRequiredIncProcesses(_workInfo.PreviousProcessId, *placement, order.OrderIndex, now,
                                            _tmpIncProcesses, reason))
        return true;
    _tmpIncProcesses.Clear();
    return false;
}

void WorkUnit::selectFactor(int offset, const OrderChoice& order)
{
    _workInfo.OrderIndex = order.OrderIndex;
    _workInfo.ProcessRate = order.Rate;
    if (!_tmpIncProcesses.IsEmpty()) {
        _incProcesses.Append(_tmpIncProcesses);
        selectFirstPendingProcess();
        return;
    }
    const ProcFactor& factor = _sequencer->GetFactor(offset);
    _workInfo.ProcessId = factor.ProcessId();
    _workInfo.Place = factor.Place();
    _sequencer->UpdateIndex(offset);
}

bool WorkUnit::isCompletedForSelectingUnits(const PbomNode& node) const
{
    return node.IsCompleted(_owner->CountSelectProcessUnits(node.Id()), true);
}

void WorkUnit::SetUnitSequencer(Symbol processId, Placement& placement, const List<std::string>& behaviors)
{
    SetProcFactorToSequencer(processId, placement, behaviors, _sequencer);
}

void WorkUnit::ParseStationSequencer(Symbol stationId)
{
    if (_sequencer)
        _sequencer->ParseFactorTrees(stationId);
}

void WorkUnit::updateSequencer(Symbol processId)
{
    if (_sequencer && !incidentalProcess(processId))
        _sequencer->UpdateFactor();
}

void WorkUnit::TakeOverSequencer(CpnModel& clonedModel, WorkStation& clonedStation, WorkUnit& clonedUnit) const
{
    if (_sequencer)
        clonedUnit._sequencer = _sequencer->Clone(Model(), *_owner, clonedModel, clonedStation);
}

// ---- The dry run

/// Worked parts leave before anything new is chosen.
bool WorkUnit::isEnableSelectProcess(const CpnToken*& leavingPart)
{
    // Asked at nearly every evaluation of the unit, and often while a worked part waits to leave. Without a
    // schedule, which asking for its next plan tidies, every part of the answer only reads, so the parts that wait are
    // looked at first.
    if (!_owner->Schedule()) {
        leavingPart = _owner->FindLeavingPart();
        return !leavingPart && !hasNothingToSelect();
    }
    const bool mayHaveWork = _processor.HasParkedWork() || _owner->HasNextWorkPlan() || _owner->HasTargetProcIds() ||
                             !_incProcesses.IsEmpty() || !_owner->ReservedParallelWorkUnits.IsEmpty() ||
                             hasSetUpForAWorkToCome();
    return mayHaveWork && !_owner->HasEnableRoutingParts();
}

/// Without a schedule: no parked work, target process, pending set-up or parallel work to join, nor a work that the
/// unit has set up for and that still counts on it.
bool WorkUnit::hasNothingToSelect()
{
    return !_processor.HasParkedWork() && !_owner->HasTargetProcIds() && _incProcesses.IsEmpty() &&
           _owner->ReservedParallelWorkUnits.IsEmpty() && !hasSetUpForAWorkToCome();
}

/// Whether the unit has just set up for a work that still counts on it. The station's targets count that work as done
/// already, as a unit set up for a process counts as one more execution of it to come.
bool WorkUnit::hasSetUpForAWorkToCome()
{
    const auto setup = incidentalProcess(_workInfo.PreviousProcessId);
    return setup && setup->IsStartOrChangeStartup() && bom().IsExecutedToolingActWorkUnit(setup->ParentProcess, this);
}

/// Whether the unit keeps itself free for planned work that cannot start yet while a linked partner has opened a work
/// that waits for the unit to join it. The planned work may need the very parts that the partner's work makes, and the
/// two would wait for each other.
bool WorkUnit::waitsForPlanWhileCalled(SetProcessStatus status) const
{
    return status == SetProcessStatus::WAIT_RESUME && !_owner->ReservedParallelWorkUnits.IsEmpty();
}

/// While the unit's plan waits, only a call for an order that the plan waits on: the partner's work for it may make the
/// parts that the planned work lacks, and a work for another order would put the plan off.
bool WorkUnit::answersCallOf(const WorkUnit& opener)
{
    if (!_answersCallDespitePlan)
        return true;
    const Ref<WorkPlan> plan = _owner->GetNextWorkPlan();
    if (!plan)
        return false;
    const int orderIndex = opener.CurrentOrderIndex();
    for (const Ref<OrderWorkPlan>& orderPlan : plan->OrderWorkPlans()) {
        if (!orderPlan->IsCompleted() && orderPlan->OrderIndex() == orderIndex)
            return true;
    }
    return false;
}

/// Ranks only the calls of linked partners, which the schedule does not hold back: the unit is free for its plan again
/// as soon as the joined work is done.
bool WorkUnit::answerCallDespitePlan(const std::function<SetProcessStatus()>& rank)
{
    _answersCallDespitePlan = true;
    const SetProcessStatus status = rank();
    _answersCallDespitePlan = false;
    return status == SetProcessStatus::SELECTED;
}

/// NA when something can be chosen now. Otherwise the reason, and `nextEventTime` may tell when to try again.
WaitReasonCode WorkUnit::hasEnableProcess(double now, int& nextOrderIndex, double& nextEventTime)
{
    WaitReasonCode reason = WaitReasonCode::NA;
    SetProcessStatus status = SelectHighPriorityProcess(now, false, nextEventTime, reason);
    if (status != SetProcessStatus::UNSELECTED)
        return reasonUnlessSelected(status, reason);

    double planTime = -1.0;
    status = selectEnableWorkPlan(now, false, planTime, reason);
    lowerTo(nextEventTime, planTime, now);
    double bandTime = -1.0;
    const bool isProhibited = isInProhibitedBand(now, bandTime);
    lowerTo(nextEventTime, bandTime, now);

    if (status == SetProcessStatus::UNSELECTED)
        return isProhibited ? reason : tryOfferedProcesses(now, nextOrderIndex, reason);
    if (waitsForPlanWhileCalled(status) && !isProhibited) {
        answerCallDespitePlan([&] { return (status = containsEnableProcess(now, {}, reason)); });
        _tmpIncProcesses.Clear();
        return reasonUnlessSelected(status, reason);
    }
    if (isProhibited) {
        Model().TryUpdateRelatedActivitiesStatusLog(*_owner, now, StaStatusCode::WaitingSelect,
                                                    WaitReasonCode::WorkProhibitedTimeBand, nullptr);
    }
    return reasonUnlessSelected(status, reason);
}

WaitReasonCode WorkUnit::tryOfferedProcesses(double now, int& nextOrderIndex, WaitReasonCode reason)
{
    WaitReasonCode stationReason = WaitReasonCode::NA;
    _owner->SelectRequireProcess(now, _index, _tempIds, nextOrderIndex, stationReason);
    mayKeepTrialOf(_tempIds);
    const SetProcessStatus status =
        _sequencer ? getEnableSequence(now, _tempIds, false, reason) : containsEnableProcess(now, _tempIds, reason);
    _tempIds.Clear();
    _tmpIncProcesses.Clear();
    return reasonUnlessSelected(status, reason != WaitReasonCode::NA ? reason : stationReason);
}

SetProcessStatus WorkUnit::containsEnableProcess(double now, const List<Symbol>& processIds, WaitReasonCode& reason)
{
    const bool hasFreeSpace = _owner->HasBufferFreeSpace();
    for (const Ptr<WorkUnit>& opener : _owner->ReservedParallelWorkUnits) {
        for (const ParallelWorkInfo& partner : opener->WorkTargetPlacement()->NextParallelWorkInfos) {
            if (isPartnerTaken(*opener, partner.ProcessId) || !answersCallOf(*opener))
                continue;
            if (canExecuteProcess(partner.ProcessId, now, hasFreeSpace, true, opener->CurrentOrderIndex(), reason))
                return SetProcessStatus::SELECTED;
        }
    }
    for (const Symbol processId : processIds) {
        if (canExecuteProcess(processId, now, hasFreeSpace, false, -1, reason))
            return SetProcessStatus::SELECTED;
    }
    return SetProcessStatus::UNSELECTED;
}

/// Unlike the choice, it minds the production capacity even in a full station.
bool WorkUnit::canExecuteProcess(Symbol processId, double now, bool hasFreeSpace, bool isParallelWork, int orderIndex,
                                 WaitReasonCode& reason)
{
    OrderChoice order{.LoadCtrlId = ""_sym, .OrderIndex = orderIndex, .Rate = 0.0};
    const OrderChoice orderAsked = order;
    const WaitReasonCode reasonAsked = reason;
    const auto placement =
        _owner->GetEnablePlacement(processId, now, nullptr, this, order, reason, false, isParallelWork);
    if (placement && _owner->HasProductionCapacity(processId)) {
        const WaitReasonCode reasonFound = reason;
        if (!passesScheduleAndSetups(processId, *placement, now, hasFreeSpace, order.OrderIndex, reason))
            return false;
        if (!isParallelWork)
            keepTrialPlacement(processId, placement, {orderAsked, order}, {reasonAsked, reasonFound});
        return true;
    }
    if (placement)
        reason = WaitReasonCode::NoProductionCapacity;
    logWaiting(processId, StaStatusCode::WaitingSelect, reason, now);
    return false;
}

// ---- The kept trial
//
// A trial that finds work on the one process its station offers keeps what the station found for it, and the choice
// that its firing makes takes that over instead of asking the station again. The trial begins by forgetting the last
// one (forgetKeptTrial), notes the process (mayKeepTrialOf) and the station's answer (keepTrialPlacement), and keeps
// them for the choice once it has found work (keepTrialForChoice); the choice takes them once (takeKeptTrial) where
// they still hold, and hands them to the first look at that process (placementOfTakenTrial).

void WorkUnit::forgetKeptTrial()
{
    _keptTrial = {};
}

/// A single process offered, and no parallel work to join, is what the choice would rank as well.
void WorkUnit::mayKeepTrialOf(const List<Symbol>& offered)
{
    if (!_sequencer && offered.Count() == 1 && _owner->ReservedParallelWorkUnits.IsEmpty() &&
        _owner->OffersEveryTarget(1))
        _keptTrial.ProcessId = offered[0];
}

/// A load control's answer is not kept: it is asked again, as it may count what it lets through.
void WorkUnit::keepTrialPlacement(Symbol processId, Ptr<Placement> placement, std::pair<OrderChoice, OrderChoice> order,
                                  std::pair<WaitReasonCode, WaitReasonCode> reason)
{
    if (processId != _keptTrial.ProcessId || !order.second.LoadCtrlId.IsEmpty())
        return;
    _keptTrial.IsTaken = true;
    _keptTrial.Place = placement;
    _keptTrial.ChoiceIn = order.first;
    _keptTrial.ChoiceOut = order.second;
    _keptTrial.ReasonIn = reason.first;
    _keptTrial.ReasonOut = reason.second;
}

/// The firing that the trial's guard starts makes the choice itself.
void WorkUnit::keepTrialForChoice(double now)
{
    if (!_keptTrial.IsTaken)
        return;
    _keptTrial.IsKept = true;
    _keptTrial.Time = now;
    _keptTrial.Steps = Model().Steps();
    _keptTrial.ChargeChanges = Model().EngineeringBom().Plan().ChargeChanges();
}

/// The kept trial, forgotten here: not kept (IsKept false) unless the choice comes right after it, when the station
/// would offer what it offered then and find the same for it.
WorkUnit::KeptTrial WorkUnit::takeKeptTrial(double now)
{
    KeptTrial kept = std::exchange(_keptTrial, KeptTrial{});
    kept.IsKept = kept.IsKept && kept.Time == now && kept.Steps + 1 == Model().Steps() && !_sequencer &&
                  _owner->ReservedParallelWorkUnits.IsEmpty() &&
                  kept.ChargeChanges == Model().EngineeringBom().Plan().ChargeChanges();
    return kept;
}

/// The station's offer, as the trial found it.
void WorkUnit::offerKeptTrial(const KeptTrial& kept)
{
    _tempIds.push_back(kept.ProcessId);
    _takenTrial = &kept;
}

/// The placement, order and reason that the trial found, where the choice asks about its process as the trial did;
/// the order book is told again of the order that the unit would serve.
bool WorkUnit::placementOfTakenTrial(Symbol processId, bool isParallelWork, OrderChoice& order, WaitReasonCode& reason,
                                     Ptr<Placement>& placement)
{
    const Ptr<const KeptTrial> kept = _takenTrial;
    if (!kept || isParallelWork || processId != kept->ProcessId || !isSameChoice(order, kept->ChoiceIn) ||
        reason != kept->ReasonIn)
        return false;
    _takenTrial = nullptr;
    if (kept->ChoiceOut.OrderIndex >= 0)
        orderBook().UpdateProcessPlan(processId, *_owner, UnitIndex(), kept->ChoiceOut.OrderIndex);
    order = kept->ChoiceOut;
    reason = kept->ReasonOut;
    placement = kept->Place;
    return true;
}

} // namespace quorvik::engine
