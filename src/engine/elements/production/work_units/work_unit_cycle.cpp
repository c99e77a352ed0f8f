#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/production/work_units/work_unit_shorthands.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/process_yield.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/proc_sequencer.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include "base/rounding.h"

#include <algorithm>
#include <cmath>

namespace quorvik::engine {
namespace {

/// Wear is booked to five decimals, so a tooling's life is known no better than this.
constexpr double LIFE_TOLERANCE = 0.00001;

bool suspendsWork(FinishMode mode)
{
    return mode == FinishMode::TerminateWithoutTakeOver || mode == FinishMode::TakeOverAndExit;
}

/// The longest firing that does not end after `time`, even by a rounding error.
double durationUntil(double now, double time)
{
    double duration = time - now;
    while (now + duration > time)
        duration = std::nextafter(duration, 0.0);
    return duration;
}

} // namespace

// ---- Choosing

CpnGuardCode WorkUnit::SetProcessGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || isInStopTime(now) || PlaceAt(PLACE_IDLING).IsEmpty() ||
        waitsForParallelPartners(transition))
        return CpnGuardCode::DisableStartFiring;

    Model().SetOutputTarget(_owner);
    // The look for selectable work at the end, cut short: where it refused last and nothing it rested on has moved,
    // it refuses the same way. The unit is idling then, so it is not out of hours, and neither its calendar nor its
    // station's prohibited time can refuse first.
    if (repeatsKeptRefusal(transition, now))
        return CpnGuardCode::DisableStartFiring;
    if (IsOutOfHours())
        _isFirstWorkFromOutOfHours = true;

    const auto refuse = [&](WaitReasonCode reason) {
        Model().TryUpdateRelatedActivitiesStatusLog(*_owner, now, StaStatusCode::WaitingExecute, reason, nullptr);
        return CpnGuardCode::DisableStartFiring;
    };
    double nextBreak = 0.0;
    if (IsInWorkingHourStopTime(transition, now, nextBreak))
        return refuse(WaitReasonCode::UnoperationTimeBand);
    if (waitsForEndOfProhibitedTime(transition, now, nextBreak))
        return refuse(WaitReasonCode::WorkProhibitedTimeBand);

    if (!IsSelectedProcess() && waitsForSelectableWork(transition, now))
        return CpnGuardCode::DisableStartFiring;
    return fireFor(transition, now, 0.0);
}

/// The units of a parallel work go on to their next work together. One that has only set up to join it is not among
/// them yet, and goes on to join.
bool WorkUnit::waitsForParallelPartners(CpnTransition& transition)
{
    if (waitsForPartnersToTakeTheirParts())
        return true;
    // Asked at every look at the unit's next work, nearly always of a unit in no parallel work.
    const int parallelWork = CurrentParallelWorkIndex();
    return parallelWork >= 0 && waitsForPartnersOf(parallelWork, transition);
}

bool WorkUnit::waitsForPartnersOf(int parallelWork, CpnTransition& transition)
{
    // One that stays in the parallel work only for parts that this unit is to take does not hold it back.
    const Symbol processId = IsSelectedProcess() ? CurrentProcess() : _workInfo.PreviousProcessId;
    const auto holdsBack = [processId](Ptr<WorkUnit> unit) {
        return !unit->StaysForPartnerParts() || !unit->HasPartsLeftFor(processId);
    };
    if (_isParallelReSetProcessWaiting || Model().CountParallelWorkUnitsIf(parallelWork, holdsBack) <= 0 ||
        openerSetUpToJoin())
        return false;
    if (goesOnToTheNextShare())
        return false;
    Model().ReEvaluateParallelWorkTransition(parallelWork, *this, transition);
    return true;
}

/// A partner that has worked its share of the parts made for it takes the next share at once, unless it called partners
/// of its own, which still read its work. The next share may also be one that another unit of the parallel work has
/// ended its work with and calls this station for.
bool WorkUnit::goesOnToTheNextShare() const
{
    const Ptr<WorkUnit> opener = _workInfo.PreviousParaWorkUnit;
    if (!opener || IsSelectedProcess() || !_workInfo.PreviousPlace ||
        !_workInfo.PreviousPlace->NextParallelWorkInfos.IsEmpty())
        return false;
    const Symbol processId = _workInfo.PreviousProcessId;
    const auto waitsForThisStation = [&](Ptr<WorkUnit> unit) {
        return unit->StaysForPartnerParts() && unit->HasPartsLeftFor(processId) &&
               _owner->ReservedParallelWorkUnits.Contains(unit);
    };
    return opener->HasPartsLeftFor(processId) ||
           Model().CountParallelWorkUnitsIf(_workInfo.PreviousParaWorkIndex, waitsForThisStation) > 0;
}

bool WorkUnit::waitsForEndOfProhibitedTime(CpnTransition& transition, double now, double nextEventTime)
{
    const double end = _owner->WorkProhibitedTime();
    if (end <= now)
        return false;
    Model().WaitUntil(transition, nextEventTime > now ? std::min(end, nextEventTime) : end);
    return true;
}

/// Tries the choice without making it. If there is nothing to do, arranges to be asked again when that may change.
bool WorkUnit::waitsForSelectableWork(CpnTransition& transition, double now)
{
    forgetKeptTrial();
    ReleaseSettedToolings(now);
    const CpnToken* leavingPart = nullptr;
    if (!isEnableSelectProcess(leavingPart)) {
        StartIdling(now, {}, WaitReasonCode::NA);
        Model().TryUpdateRelatedActivitiesStatusLog(*_owner, now, StaStatusCode::WaitingSelect, _waitReasonCode,
                                                    nullptr);
        keepRefusal(leavingPart, _owner->WaitUntilStopStartTime(transition, now), now);
        return true;
    }

    int nextOrderIndex = -1;
    double nextEventTime = -1.0;
    const WaitReasonCode reason = hasEnableProcess(now, nextOrderIndex, nextEventTime);
    if (const double wakeup = calcEndBreakTime(now, nextEventTime); wakeup > now)
        Model().WaitUntil(transition, wakeup);
    TryUpdateAttachedPartTokens();
    // A lot that waits to be drawn comes in where the sets begun with parts from elsewhere lack it once there is room
    // for it beside them, which worked parts that have left the front may only now have made.
    if (reason == WaitReasonCode::InsufficientInputParts && Model().HasReleasesToDraw())
        Model().DrawReleasedParts(*_owner);
    if (reason == WaitReasonCode::NA) {
        keepTrialForChoice(now);
        return false;
    }

    StartIdling(now, {}, reason);
    _owner->WaitUntilExecuteNextOrderWorkPlan(transition);
    _owner->WaitNextOrderTopProcess(transition, nextOrderIndex);
    _owner->WaitUntilStationWakeupTime(transition, now);
    _owner->RoutedPlace()->EvaluateAfterChangeState(transition);
    Model().WaitUntilShiftInDevices(transition);
    _owner->WaitUntilSelectTargetProcess(transition);
    return true;
}

/// Keeps what a choice that found nothing to select rested on, where asking again could be told from it. That needs a
/// station without a schedule, whose next plan asking would tidy, and a calendar whose answer at an instant nothing
/// can change: none, which always answers the same, or a shift without planned stops, which are used up as asked.
void WorkUnit::keepRefusal(const CpnToken* leavingPart, double wakeup, double now)
{
    const Ptr<WorkingHourGroup> group = _owner->Group();
    if (_owner->Schedule() || (group && group->HasStopPlan()))
        return;
    _keptRefusal = {.IsKept = true,
                    .IsAtInstant = group != nullptr,
                    .Time = now,
                    .Reason = _waitReasonCode,
                    .HasTargetProcesses =
                        _waitReasonCode < WaitReasonCode::InsufficientInputParts && _owner->HasTargetProcIds(),
                    .LeavingPart = leavingPart,
                    .Wakeup = wakeup};
}

/// Whether the choice would find nothing to select again, as kept, and if so does what it did then: the unit idles
/// for the same reason with nothing selected (so idling again changes nothing), the station has no prohibited time
/// running and its calendar answers as it did, and the part that waited to leave still waits, or the station still
/// has nothing for the unit. Nothing skipped draws a number; a failure generator is asked before, as always. The kept
/// refusal is forgotten wherever it is not repeated.
bool WorkUnit::repeatsKeptRefusal(CpnTransition& transition, double now)
{
    if (!_keptRefusal.IsKept)
        return false;
    if (repeatsRefusal(transition, now))
        return true;
    _keptRefusal.IsKept = false;
    return false;
}

bool WorkUnit::repeatsRefusal(CpnTransition& transition, double now)
{
    const KeptRefusal& kept = _keptRefusal;
    if ((kept.IsAtInstant && kept.Time != now) || !IsIdling() || _waitReasonCode != kept.Reason ||
        IsSelectedProcess() || _owner->WorkProhibitedTime() > now)
        return false;
    // A weaker reason could be outweighed by one derived afresh, which depends on the target processes.
    if (kept.Reason < WaitReasonCode::InsufficientInputParts && _owner->HasTargetProcIds() != kept.HasTargetProcesses)
        return false;
    if (kept.LeavingPart ? !_owner->MayStillLeave(kept.LeavingPart) : !hasNothingToSelect())
        return false;

    ReleaseSettedToolings(now);
    Model().TryUpdateRelatedActivitiesStatusLog(*_owner, now, StaStatusCode::WaitingSelect, _waitReasonCode, nullptr);
    if (kept.Wakeup > now)
        Model().WaitUntil(transition, kept.Wakeup);
    return true;
}

double WorkUnit::calcEndBreakTime(double now, double breakTime)
{
    const auto plan = GetNextMaintenancePlan();
    if (!plan || plan->End <= now)
        return breakTime;
    return breakTime > now ? std::min(plan->End, breakTime) : plan->End;
}

CpnGuardCode WorkUnit::PostSetProcessGuard(CpnTransition& transition, double now)
{
    const bool isNewWork = !IsSelectedProcess();
    if (isNewWork) {
        WaitReasonCode reason = WaitReasonCode::NA;
        if (SelectProcess(now, reason))
            prepareSelectedWork(now);
        else
            StartIdling(now, CurrentProcess(), reason);
    }
    if (!IsSelectedProcess() || !_workInfo.Place)
        return CpnGuardCode::EnableFinishFiring;

    const Symbol processId = CurrentProcess();
    const Placement& placement = *_workInfo.Place;
    _isParallelReSetProcessWaiting = false;
    // A work that waits for its start condition comes here again and again, but counts only once.
    if (isNewWork && !resumesCycle(processId) && !_workInfo.OrderWorkPlan && bom().Item(processId))
        _owner->UpdateProductionOfProductionAdjuster(processId);

    if (placement.IsSatisfyCauseCondition()) {
        moveStatusToken(transition);
    } else {
        StartIdling(now, processId, WaitReasonCode::UnfulfilledCauseCondition);
        logWaiting(processId, StaStatusCode::WaitingSelect, WaitReasonCode::UnfulfilledCauseCondition, now);
    }
    _owner->AddCurrentProcessStationActs(processId);
    return CpnGuardCode::EnableFinishFiring;
}

void WorkUnit::prepareSelectedWork(double now)
{
    // A linked work taken up again after the steps of its interruption is still in its linked work, which has had
    // its call answered and its partners' parts made.
    const bool isLinkedResumption = _workInfo.ParallelWorkIndex >= 0 && resumesCycle(CurrentProcess());
    if (isLinkedResumption)
        callPartnersAgain();
    else
        trySetParallelWorkInfo();
    _workInfo.ProcessRate = Model().GetProductionRate(CurrentProcess(), _workInfo.OrderIndex);
    _owner->GetProcessParam(now, _workInfo);
    if (!isLinkedResumption) {
        if (const Ptr<WorkUnit> opener = _workInfo.ParallelWorkUnit)
            opener->endAnsweredCalls(CurrentProcess());
        createOutputPartTokensIfParallelWork(now);
    }

    // A resumed cycle keeps the time it had, if that has come back with it.
    Placement& placement = *_workInfo.Place;
    if (executedTime(placement) <= 0.0 || _workInfo.CycleTime < 0.0)
        _workInfo.CycleTime = placement.GetNextCycletime(Model(), _workInfo, now);
    commitSelectedWork(now);
}

void WorkUnit::commitSelectedWork(double now)
{
    const Symbol processId = CurrentProcess();
    Placement& placement = *_workInfo.Place;
    AddToAttachedPartTokens(_workInfo);
    _owner->OverWriteByDefinedCycleTime(executedTime(placement), _workInfo);
    SetContinuousExecuteCount(processId, placement);
    ReserveProcessToolings(processId, now);
    Model().LoadPlan().ReserveLoadProduction(_workInfo);
    if (_sequencer)
        _sequencer->EvaluateNeedCount();
    if (!_pauseProcIds.Contains(processId))
        orderBook().Plan().CountUpOrderProcExecCount(_workInfo);
}

// ---- Starting

CpnGuardCode WorkUnit::WorkingGuard(CpnTransition& transition, double now)
{
    // Asked some six times a work, nearly always while the unit works or has chosen nothing; those asks save no
    // registers for the rest.
    if (transition.IsFiring() || PlaceAt(PLACE_READY).IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    return tryToStartWork(transition, now);
}

CpnGuardCode WorkUnit::tryToStartWork(CpnTransition& transition, double now)
{
    if (!canStartParallelWork(transition, now))
        return CpnGuardCode::DisableStartFiring;

    const Symbol processId = CurrentProcess();
    const Placement& placement = *_workInfo.Place;
    StationStatusCode calendarStatus = StationStatusCode::Idling;
    double endOfWorkingTime = -1.0;
    if (!_owner->IsInWorkingTime(now, calendarStatus, endOfWorkingTime) ||
        !IsSatisfyStopCondition(processId, placement, now, endOfWorkingTime))
        return refuseToWork(WaitReasonCode::UnoperationTimeBand, now);

    double interruption = findNextInterruption(placement, now, endOfWorkingTime);
    double rate = 0.0;
    if (!IsSatisfyProcDevices(PlaceAt(PLACE_GB_DEVICE), processId, placement, now, _workerTokens, rate, interruption))
        return refuseToWork(WaitReasonCode::WaitingWorkers, now);

    Stretch stretch = nextStretch(processId, placement, now, interruption, _workInfo.CycleTime, rate);
    if (isStalledByTooling(stretch)) {
        StartIdling(now, processId, WaitReasonCode::NoTooling);
        return refuseToWork(WaitReasonCode::NoTooling, now);
    }
    if (!leaveRoomForInterruption(stretch, rate)) {
        StartIdling(now, processId, WaitReasonCode::UnableInterruptMaintenance);
        return refuseToWork(WaitReasonCode::UnfulfilledFinishCondition, now);
    }
    if (repeatsWorkThatLeadsToNothing(processId, stretch, now))
        return refuseToWork(WaitReasonCode::NA, now);
    return startWorking(transition, stretch, now);
}

/// A work that takes no time and comes to nothing would be begun again at once for as long as its order stands, and
/// the clock would never move on. Begun once at an instant it is let be; begun again there, it ends the run. Parts
/// that came from another process run out, and the works they feed with them, unless those processes come to nothing
/// as well and hand their parts back round: such a loop goes round for ever once the factory holds again what it held
/// when the same work was begun before at that instant.
bool WorkUnit::repeatsWorkThatLeadsToNothing(Symbol processId, const Stretch& stretch, double now)
{
    if (stretch.Duration > 0.0 || !stretch.CompletesCycle)
        return false;
    const bool isAtSameInstant = _lastInstantWork.Time == now;
    const bool isRepeat = isAtSameInstant && _lastInstantWork.Process == processId;
    _lastInstantWork = {.Process = processId, .Time = now};
    if (!isAtSameInstant)
        return false;
    const Ptr<PbomNode> node = Model().Pbom().Item(processId);
    if (!node || !LeadsToNothing(Model().Pbom(), *node))
        return false;
    if (node->InputParts().IsEmpty() ? !isRepeat : !comesRoundAgain(processId, now))
        return false;
    Model().StopForEndlessWork({.Station = _owner->Name(), .Unit = this, .Process = processId, .Time = now});
    return true;
}

bool WorkUnit::comesRoundAgain(Symbol processId, double now)
{
    if (_instantRound.Time != now)
        _instantRound = {.Time = now, .TokensMade = {}};
    const std::uint64_t begun = Model().MarkingDigest() ^ (std::hash<Symbol>()(processId) * 0x9E3779B97F4A7C15ULL);
    const int tokensMade = Model().TokenCount();
    if (const Ptr<int> before = _instantRound.TokensMade.Find(begun))
        return *before != tokensMade;
    _instantRound.TokensMade.Add(begun, tokensMade);
    return false;
}

CpnGuardCode WorkUnit::refuseToWork(WaitReasonCode reason, double now)
{
    _workerTokens.Clear();
    const bool isResumption = resumesCycle(CurrentProcess());
    logWaiting(CurrentProcess(), isResumption ? StaStatusCode::WaitingResume : StaStatusCode::WaitingExecute, reason,
               now);
    return CpnGuardCode::DisableStartFiring;
}

bool WorkUnit::IsSatisfyStopCondition(Symbol processId, const Placement& placement, double now, double eventTime)
{
    bool mustEndInTime = placement.IsRequiredTerminateBeforeEndTime() && eventTime >= now;
    if (!placement.HasFinishModeDefinition()) {
        mustEndInTime = _owner->IsGroupInTeaminateBeforeEndTimeZone(now);
        const auto plan = GetNextMaintenancePlan();
        if (plan && plan->FinishMode == FinishMode::TerminateBeforeEndTime &&
            (eventTime < 0.0 || eventTime > plan->Start)) {
            eventTime = plan->Start;
            mustEndInTime = true;
        }
    }
    if (!mustEndInTime || now + expectedWorkTime(processId, placement) <= eventTime)
        return true;
    StartIdling(now, processId, WaitReasonCode::UnfulfilledFinishCondition);
    return false;
}

double WorkUnit::expectedWorkTime(Symbol processId, const Placement& placement) const
{
    return placement.GetLotCycle(processId, _workInfo.OrderIndex).Time();
}

/// The first break or maintenance for which the work would be suspended, or -1.
double WorkUnit::findNextInterruption(const Placement& placement, double now, double endOfWorkingTime)
{
    const double breakTime = _owner->IsGroupInSuspendFinishModeZone(placement, now) ? endOfWorkingTime : -1.0;
    const double maintenance = getNextSuspendTime(placement);
    return maintenance >= 0.0 && (breakTime < 0.0 || breakTime > maintenance) ? maintenance : breakTime;
}

double WorkUnit::getNextSuspendTime(const Placement& placement)
{
    const auto plan = GetNextMaintenancePlan();
    if (!plan)
        return -1.0;
    return suspendsWork(placement.HasFinishModeDefinition() ? placement.FinishMode : plan->FinishMode) ? plan->Start
                                                                                                       : -1.0;
}

double WorkUnit::CalcWorkTime(Symbol processId, const Placement& placement, double now, double breakTime,
                              double cycleTime, double rate)
{
    return nextStretch(processId, placement, now, breakTime, cycleTime, rate).Work;
}

WorkUnit::Stretch WorkUnit::nextStretch(Symbol processId, const Placement& placement, double now, double breakTime,
                                        double cycleTime, double rate)
{
    const double pace = rate > 0.0 ? rate : 1.0;
    const double executed = placement.ExecutedTimes[_index];
    const double remaining = std::max(cycleTime - executed, 0.0);
    const double uncut = remaining * pace;

    Stretch stretch{.Work = remaining, .Duration = uncut, .CompletesCycle = true};
    if (breakTime > now)
        stretch.Duration = std::min(stretch.Duration, breakTime - now);
    if (const auto life = GetSettedToolingMinLifeTime(processId, placement);
        life && stretch.Duration - life.value() > LIFE_TOLERANCE) {
        stretch.Duration = std::max(life.value(), 0.0);
        stretch.IsToolingUsedUp = life.value() <= LIFE_TOLERANCE;
    }
    // A firing that ended just after the failure would lose it: the generator draws anew once its time has passed.
    if (_trGenerator && !incidentalProcess(processId)) {
        if (const double failure = getNextStartTroubleTime(now); failure > now && now + stretch.Duration > failure)
            stretch.Duration = durationUntil(now, failure);
    }

    // Going back from the duration to the work loses a bit, which must not make an uncut cycle look unfinished.
    if (stretch.Duration < uncut) {
        stretch.Work = stretch.Duration / pace;
        stretch.CompletesCycle = executed + stretch.Work >= cycleTime;
    }
    return stretch;
}

bool WorkUnit::resumesCycle(Symbol processId) const
{
    return _pauseProcIds.Contains(processId) && !incidentalProcess(processId);
}

/// The interruption for a worn tooling has come and gone and it is still on the unit, so nothing will replace it.
bool WorkUnit::isStalledByTooling(const Stretch& stretch) const
{
    return stretch.IsToolingUsedUp && _pauseProcIds.Contains(CurrentProcess());
}

bool WorkUnit::leaveRoomForInterruption(Stretch& stretch, double rate)
{
    Placement& placement = *_workInfo.Place;
    if (stretch.CompletesCycle || _workInfo.CycleTime - (stretch.Work + executedTime(placement)) <= TIME_TOLERANCE)
        return true;
    if (const double setupTime = SumInterruptSetupTime(placement); setupTime > 0.0) {
        stretch.Work -= setupTime;
        stretch.Duration = rate > 0.0 ? stretch.Work * rate : stretch.Work;
    }
    return stretch.Work >= 0.0;
}

CpnGuardCode WorkUnit::startWorking(CpnTransition& transition, const Stretch& stretch, double now)
{
    const bool begins = startStretch(stretch, now);
    countStretch(stretch);
    if (stretch.CompletesCycle)
        _owner->ExecutedCount(); // Reading the counter is what advances it.
    AddTargetWorkers(transition.InpArc(WORKING_IN_WORKERS), transition.OutArc(WORKING_OUT_WORKERS), _workerTokens,
                     CurrentProcess(), stretch.CompletesCycle ? StartMode::FromFirst : StartMode::FromMiddle, now,
                     begins);
    logStartedWork(now);
    moveStatusToken(transition, WORKING_IN_STATUS, WORKING_OUT_STATUS);
    Model().SetStartTime(CurrentProcess(), _workInfo.LoadCtrlId, now);
    if (stretch.CompletesCycle)
        retireCompletingWork(now);
    return fireFor(transition, now, stretch.Duration);
}

bool WorkUnit::startStretch(const Stretch& stretch, double now)
{
    Placement& placement = *_workInfo.Place;
    _workedBeforeStretch = executedTime(placement);
    executedTime(placement) += stretch.Work;
    _owner->UpdateTokensStatus(_workInfo, now, TokenWorkState::Work, !resumesCycle(CurrentProcess()));
    _startTime = now;
    // A set-up that a stop cut goes on as the same set-up too, though it begins no cycle of the parts.
    const bool begins = !_pauseProcIds.Contains(CurrentProcess());
    StartWorkingOrMaintenance(now, CurrentProcess(), _workInfo.OrderIndex, CreateExecutingDeviceIds(), begins);
    Model().SetOutputTarget(_owner);
    return begins;
}

void WorkUnit::countStretch(const Stretch& stretch)
{
    const Symbol processId = CurrentProcess();
    if (!stretch.CompletesCycle) {
        _pauseProcIds.Add(processId);
        return;
    }
    const bool inBatches = Model().IsBatchProcessingForEachOrder();
    orderBook().CountupProcessExecNo(Id(), processId, _workInfo.ProcessRate, inBatches);
    // A work on an order's whole batch makes all of its units, which its production kanban counts as the book does:
    // counted as one, a kanban would let the station make several kanbans' parts, which the store never releases.
    _owner->UpdateKanbanSystemUnitOrder(processId, inBatches ? CeilingToInt(_workInfo.ProcessRate) : 1);
    _pauseProcIds.Remove(processId);
}

void WorkUnit::logStartedWork(double now)
{
    if (IsWorking()) {
        Model().TryUpdateActivityStatusLogToWorking(*_owner, *this, _workInfo, now);
    } else {
        Model().TryUpdateActivityStatusLogToMaintenance(*_owner, *this, StaStatusCode::MaintenanceForExecution,
                                                        *incidentalProcess(CurrentProcess()), now);
    }
}

std::optional<WorkUnderWay> WorkUnit::CountedWorkUnderWay() const
{
    // A cycle that this firing completes has gone over to the previous work as the firing began.
    if (!WorkingTransition()->IsFiring() || IsSelectedProcess() || _workInfo.PreviousProcessId.IsEmpty())
        return std::nullopt;
    return WorkUnderWay{.ProcessId = _workInfo.PreviousProcessId, .ProcessRate = _workInfo.ProcessRate};
}

void WorkUnit::retireCompletingWork(double now)
{
    orderBook().Plan().SetOrderStartTime(_workInfo.OrderIndex, now);
    if (!incidentalProcess(CurrentProcess()))
        _setUpOrderIndex = -1;
    executedTime(*_workInfo.Place) = 0.0;
    _workInfo.UpdateProcessInfo();
}

// ---- Ending

CpnGuardCode WorkUnit::PostWorkingGuard(CpnTransition& transition, double now)
{
    const Symbol processId = ProceedingProcess();
    if (IsSelectedProcess())
        suspendInterruptedWork(now);
    else
        finishCompletedWork(transition, now);

    _startTime = -1.0;
    if (_isFirstWorkFromOutOfHours && !incidentalProcess(processId))
        _isFirstWorkFromOutOfHours = false;
    if (IsWorking())
        History().AddWorkTime(now);
    _workerTokens.Clear();
    StartIdling(now, {}, WaitReasonCode::NA);
    Model().SetOutputTarget(_owner);
    return CpnGuardCode::EnableFinishFiring;
}

void WorkUnit::finishCompletedWork(CpnTransition& transition, double now)
{
    const Symbol processId = _workInfo.PreviousProcessId;
    Placement& placement = *_workInfo.PreviousPlace;
    placement.EndTime = now;
    Model().OutputProductCostData(processId, Id(), _workInfo, _status, now, _startTime);

    const auto node = bom().Item(processId);
    // The parts made ahead for the partners of a linked work are the outputs of that work, also where a step of its
    // interruption ends in between.
    const bool isIncidental = incidentalProcess(processId) != nullptr;
    List<Ref<Part>> noParts;
    TokenList noTokens;
    _owner->ConvertInputsToOutputs(transition.InpArc(WORKING_IN_PARTS), transition.OutArc(WORKING_OUT_PARTS), now,
                                   node && node->IsCreateTarget(), isIncidental ? noParts : _outputParts,
                                   isIncidental ? noTokens : _reservedOutputParts, _workInfo, _attachedPartTokens);
    if (!isIncidental)
        _outputParts.Clear();

    operateToolingSetting(processId, now);
    updateToolingWorkTime(placement, now, true);
    collectPostSetupProcesses(processId, placement, _incProcesses);
    TryUpdateAttachedPartTokens();

    updateSequencer(processId);
    Model().LoadPlan().AddLoadProduction(_workInfo);
    if (_workInfo.OrderWorkPlan)
        updateOrderWorkPlan(*_workInfo.OrderWorkPlan);
    Model().SetEndTime(_workInfo, now);
    _owner->UpdateTargetProcess(processId, this);

    if (_workInfo.PreviousParaWorkIndex >= 0)
        endParallelWork(_workInfo.PreviousParaWorkIndex);
    _workInfo.Initialize();
    _endTime = now;
}

/// The work stays selected and goes on when it can, unless the interruption calls for incidental processes first.
void WorkUnit::suspendInterruptedWork(double now)
{
    const Symbol processId = CurrentProcess();
    Placement& placement = *_workInfo.Place;
    placement.EndTime = now;
    _owner->UpdateTokensStatus(_workInfo, now, TokenWorkState::Idle, false);
    Model().OutputProductCostData(processId, Id(), nullptr, _status, now, _startTime);
    updateToolingWorkTime(placement, now, false);
    // A linked work goes on without its partners, also where it is parked for the steps of its interruption.
    if (_workInfo.ParallelWorkIndex >= 0)
        _isParallelReSetProcessWaiting = true;

    if (!incidentalProcess(processId)) {
        collectSuspendIncProcesses(processId, placement, _incProcesses);
        if (!_incProcesses.IsEmpty()) {
            _processor.Enqueue(_workInfo);
            _workInfo.UpdateProcessInfo();
            _workInfo.Initialize();
        }
    }
}

} // namespace quorvik::engine
