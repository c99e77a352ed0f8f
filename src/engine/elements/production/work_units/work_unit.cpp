/*
 * Answers what a unit is working on, how long that work still takes and which process it counts
 * for. The selected and the last started work are in _workInfo, the works put off are in
 * _processor, and the time already spent on a cycle is kept in the placement under the unit's
 * index. Queries such as IsWorkingInformation read the selected work if there is one and otherwise
 * the previous one, because a work about to complete has already moved there. Set-ups and other
 * incidental processes are traced to their parent by mainProcessOf.
 */
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/production/work_units/work_unit_shorthands.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/trouble_settings.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/tool_setting.h"
#include "engine/elements/records/trouble_generator.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

// The generator is null when neither the two settings nor the name gives a valid pair, and the
// unit then never fails. A mean time between failures of 0 or less makes the constructor throw.
WorkUnit::WorkUnit(Symbol id, Symbol name, Symbol outputId, int index, std::string_view mtbf, std::string_view mttr,
                   WorkStation& owner, CpnModel& model)
    : PremiseElement(id, name, outputId, ElementType::WorkUnit, model), _owner(owner), _index(index),
      _trGenerator(CreateTroubleGenerator(name.Text(), mtbf, mttr)), _tlSetting(MakeRef<engine::ToolSetting>())
{
}

// The trouble generator and the tool setting are cloned, so that the two models do not share them;
// a unit without a generator gets a clone without one.
WorkUnit::WorkUnit(const WorkUnit& source, CpnModel& clonedModel)
    : PremiseElement(source, clonedModel), _index(source._index), _status(source._status),
      _waitReasonCode(source._waitReasonCode), _statusAttribute(source._statusAttribute),
      _callbackPreGuards(CloneCallBacks(clonedModel, source._callbackPreGuards)),
      _isFirstWorkFromOutOfHours(source._isFirstWorkFromOutOfHours), _startTime(source._startTime),
      _workedBeforeStretch(source._workedBeforeStretch), _endTime(source._endTime), _pauseProcIds(source._pauseProcIds),
      _workProhibitedTime(source._workProhibitedTime),
      _trGenerator(source._trGenerator ? MakeRef<TroubleGenerator>(source._trGenerator->Clone()) : nullptr),
      _tlSetting(MakeRef<engine::ToolSetting>(source._tlSetting->Clone(clonedModel))), _tempIds(source._tempIds),
      _tempReqToolingIds(source._tempReqToolingIds)
{
}

WorkUnit::~WorkUnit() = default;

Ptr<WorkUnit> WorkUnit::Clone(CpnModel& clonedModel) const
{
    return clonedModel.Make<WorkUnit>(*this, clonedModel);
}

bool WorkUnit::IsWorkingInformation(Symbol processId, Ptr<const Placement> place) const
{
    const Ptr<Placement> proceedingPlace = IsSelectedProcess() ? _workInfo.Place : _workInfo.PreviousPlace;
    return processId == ProceedingProcess() && place.Get() == proceedingPlace.Get();
}

bool WorkUnit::IsMaintenanceParentProcess(Symbol processId, const Placement& place) const
{
    const auto process = incidentalProcess(ProceedingProcess());
    if (!process || process->ParentProcess != processId || !place.IncProcTable)
        return false;
    // Having the right parent is not enough: this placement must also file the process under its
    // own trigger, since another placement of the same parent may file different ones.
    const auto filed = place.IncProcTable->GetStartupConditionProcesses(process->Key());
    return filed && filed->Contains(process);
}

bool WorkUnit::IsWorkingOrWaitWorking(double now, const SlotSet<Ptr<PbomNode>>& nodes) const
{
    // An empty set of nodes matches every process.
    const auto matches = [&](Symbol processId) { return nodes.IsEmpty() || ContainsProcess(processId, nodes); };
    const CpnTransition& working = TransitionAt(TRANS_WORKING);
    // The end is exclusive: work started at 100 for 50 counts as running at 149 but no longer at
    // 150.
    const bool isRunning = IsWorking() && now < working.StartTime() + working.FiringTime();
    if ((isRunning || IsSelectedProcess()) && matches(ProceedingProcess()))
        return true;
    // Only the head of the repeat queue is looked at, and Peek needs a queue that is not empty.
    return _processor.HasQueuedProcess() && matches(_processor.Peek());
}

bool WorkUnit::ContainsProcess(Symbol processId, const SlotSet<Ptr<PbomNode>>& nodes) const
{
    return nodes.Contains(bom().Item(mainProcessOf(processId)));
}

bool WorkUnit::IsSelectedSameProcess(Symbol processId) const
{
    return processId == CurrentProcess() || (IsWorking() && processId == ProceedingProcess());
}

double WorkUnit::GetCurrentCycleTime() const
{
    if (!_workInfo.Place)
        return 0.0;
    // A negative cycle time has not been drawn yet, so the expected one stands in. With a cycle of
    // 60 and 20 already executed, 40 is returned.
    const bool isDrawn = _workInfo.CycleTime >= 0.0;
    const double cycleTime = isDrawn ? _workInfo.CycleTime : _workInfo.Place->GetExpectedCycleTime(CurrentProcess());
    return cycleTime - executedTime(*_workInfo.Place);
}

double WorkUnit::SummaryWorkTime() const
{
    const double worked = History().SumWorkTime();
    if (IsWorking())
        return worked + _workInfo.CycleTime;
    const auto process = IsMaintenance() ? incidentalProcess(ProceedingProcess()) : nullptr;
    if (process && bom().Item(process->ParentProcess))
        return worked + firstPlacementOf(process->Id)->GetExpectedCycleTime(process->Id);
    return worked;
}

void WorkUnit::OutputWorkingCostData(double period)
{
    // Charges the part of the running work that falls before the end of the period: started at 80
    // with a period of 100, it costs 20. Work started at or after that end is left out.
    if (IsWorking() && _startTime < period)
        Model().CostData().SetStationProperty(ProceedingProcess(), Id(), period - _startTime, 0);
}

Symbol WorkUnit::mainProcessOf(Symbol processId) const
{
    const auto process = incidentalProcess(processId);
    return process ? process->ParentProcess : processId;
}

Ptr<Placement> WorkUnit::firstPlacementOf(Symbol processId) const
{
    return bom().GetIndexPlacement(processId, _owner, 0);
}

double& WorkUnit::executedTime(Placement& placement) const
{
    // Returned by reference, so a caller that writes to it changes the placement's record itself,
    // even through a const unit.
    return placement.ExecutedTimes[_index];
}

// Weighs a process by the first source that applies: the rest of a parked work, the lot cycle of
// its order, or the cycle time from the bill of materials. A parked cycle of 100 with 30 executed
// gives 70.
double WorkUnit::getProcessWorkime(Symbol processId) const
{
    if (const auto parked = _processor.GetPlacement(processId))
        return _processor.GetCycleTime(processId) - executedTime(*parked);
    // A lot worked whole is weighed whole, for the order that the unit works for. A step of a change has begun its
    // cycle and let go of that order by now, and only the first step was taken for it, so the steps after it weigh
    // the work by the order that the change was begun for.
    int orderIndex = _workInfo.OrderIndex;
    // Applies only while no order is selected and the last process was a step for this very
    // parent. A previous order index of 4 is used as it is; with -1 the order kept for the set-up
    // is taken.
    if (const auto step = incidentalProcess(_workInfo.PreviousProcessId);
        orderIndex < 0 && step && step->ParentProcess == processId)
        orderIndex = _workInfo.PreviousOrderIndex >= 0 ? _workInfo.PreviousOrderIndex : _setUpOrderIndex;
    if (orderIndex >= 0 && Model().IsBatchProcessingForEachOrder()) {
        // Without a placement on this station there is no lot to weigh, and the general inquiry
        // below answers instead.
        if (const Ptr<Placement> first = firstPlacementOf(processId))
            return first->GetLotCycle(processId, orderIndex).Time();
    }
    return bom().InquireCycleTime(_owner, processId);
}

void WorkUnit::logWaiting(Symbol processId, StaStatusCode status, WaitReasonCode reason, double now) const
{
    Model().TryUpdateActivityStatusLogToWaiting(*_owner, processId, status, reason, now);
}

} // namespace quorvik::engine
