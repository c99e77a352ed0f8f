/*
 * Works out which incidental processes a unit must run around its works, whether the next one can
 * start, and how much setup a placement would cost. The collect methods gather a placement's
 * processes by trigger and pass the list to getNextRequireIncProcess, which prunes its head;
 * getNextEnableIncProcess repeats that pruning on the pending _incProcesses before it checks for a
 * start. The time estimates skip these conditions: they replay the processes on a set of tooling
 * ids and add up the times of those with something to do. They share the scratch members
 * _tmpIncProcesses and _tempReqToolingIds, which summaryRequiredSetupTime leaves empty for the
 * next call.
 */
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/production/work_units/work_unit_shorthands.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/records/tool_setting.h"
#include "engine/model/cpn_model.h"
#include "engine/support/agent_resources.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

using Key = AgentResources;

// The triggers that are looked at, in the order in which their processes run.
constexpr IncProcessKey BEFORE_WORK[] = {Key::AttachChanged,      Key::ReleaseChanged,      Key::AttachStartWork,
                                         Key::ReleaseStartWork,   Key::AttachATH,           Key::ReleaseATH,
                                         Key::AttachChangedOrATH, Key::ReleaseChangedOrATH, Key::ReleaseLifeIsUsedup,
                                         Key::ReleaseLifeIsShort};
// The two AttachLife triggers are looked at here, after the work, while their ReleaseLife
// counterparts wait in BEFORE_WORK for the next one.
constexpr IncProcessKey AFTER_WORK[] = {Key::AttachEndWork,     Key::AttachFreq,     Key::AttachLifeIsUsedup,
                                        Key::AttachLifeIsShort, Key::ReleaseEndWork, Key::ReleaseFreq};
constexpr IncProcessKey AT_INTERRUPTION[] = {
    Key::AttachInterrupt,  Key::AttachLifeIsUsedup,  Key::AttachResumeWork,  Key::AttachATH,  Key::AttachChangedOrATH,
    Key::ReleaseInterrupt, Key::ReleaseLifeIsUsedup, Key::ReleaseResumeWork, Key::ReleaseATH, Key::ReleaseChangedOrATH};

// The estimates take every process under these as due.
constexpr IncProcessKey ESTIMATED_AT_INTERRUPTION[] = {Key::AttachInterrupt, Key::ReleaseInterrupt};
// Wider than BEFORE_WORK: it also holds the AttachLife triggers that a real run looks at after the
// work.
constexpr IncProcessKey ESTIMATED_AT_START[] = {
    Key::AttachChanged,      Key::ReleaseChanged,      Key::AttachStartWork,    Key::ReleaseStartWork,
    Key::AttachATH,          Key::ReleaseATH,          Key::AttachChangedOrATH, Key::ReleaseChangedOrATH,
    Key::AttachLifeIsUsedup, Key::ReleaseLifeIsUsedup, Key::AttachLifeIsShort,  Key::ReleaseLifeIsShort};
constexpr IncProcessKey ESTIMATED_LATER[] = {Key::AttachEndWork,    Key::ReleaseEndWork,   Key::AttachFreq,
                                             Key::ReleaseFreq,      Key::AttachInterrupt,  Key::ReleaseInterrupt,
                                             Key::AttachResumeWork, Key::ReleaseResumeWork};

/// Has the work time taken from the first candidate's parent.
constexpr double UNKNOWN_WORK_TIME = -1.0;

/// Whether the process would have anything to do with these toolings on the unit; they are updated as if it ran.
bool simulate(const IncidentalProcess& process, SlotSet<Symbol>& toolingIds)
{
    if (!process.Tooling)
        return true;
    switch (process.Operation) {
    case OperateCode::SET:
        // The set holds ids, not quantities, so a tooling is simply on or off, and a second SET of
        // the same tooling counts for nothing.
        return toolingIds.Add(process.Tooling->Id);
    case OperateCode::RELEASE:
        return toolingIds.Remove(process.Tooling->Id);
    default:
        // A TEMPORAL process counts but leaves the set as it was; any other operation counts for
        // nothing.
        return process.Operation == OperateCode::TEMPORAL;
    }
}

} // namespace

// ---- What is due. After each collection the list is empty or starts with a process that is needed.

void WorkUnit::collectPreSetupProcesses(Symbol previousProcessId, const Placement& placement, int orderIndex,
                                        IncProcessList& processes)
{
    if (placement.IncProcTable)
        placement.IncProcTable->CollectProcesses(BEFORE_WORK, processes);
    if (processes.IsEmpty())
        return;
    // Toolings must last for the coming work, whereas a product change is judged by the previous one.
    const Symbol processId = placement.Parent ? placement.Parent->Id() : previousProcessId;
    getNextRequireIncProcess(previousProcessId, placement.GetWorkingTime(_index, processId, orderIndex),
                             _isFirstWorkFromOutOfHours, processes);
}

void WorkUnit::collectPostSetupProcesses(Symbol processId, const Placement& placement, IncProcessList& processes)
{
    if (placement.IncProcTable)
        placement.IncProcTable->CollectProcesses(AFTER_WORK, processes);
    // Called even without a table, so that entries already in the list are pruned too.
    getNextRequireIncProcess(processId, UNKNOWN_WORK_TIME, _isFirstWorkFromOutOfHours, processes);
}

void WorkUnit::collectSuspendIncProcesses(Symbol processId, const Placement& placement, IncProcessList& processes)
{
    if (placement.IncProcTable)
        placement.IncProcTable->CollectProcesses(AT_INTERRUPTION, processes);
    // Whether the interruption lasts overnight is not known yet, so the after-holiday processes stay in for now.
    getNextRequireIncProcess(processId, UNKNOWN_WORK_TIME, true, processes);
}

/// Drops the processes at the head of the list that are not needed, and returns the first that is.
Ptr<IncidentalProcess> WorkUnit::getNextRequireIncProcess(Symbol processId, double workTime, bool isFirstWork,
                                                          IncProcessList& processes)
{
    // Stops at the first needed process and leaves the rest unjudged, since running the head can
    // change their answer. With one A mounted and Quantity 1, a SET of A behind a RELEASE of A
    // would fail now (1 < 1), but passes once A is off (0 < 1).
    for (; !processes.IsEmpty(); processes.RemoveAt(0)) {
        IncidentalProcess& candidate = *processes.front();
        // Looked up once per call: the clamp to 0.0 makes the value non-negative, so later
        // candidates are judged by the same time.
        if (workTime < 0.0)
            workTime = std::max(getProcessWorkime(candidate.ParentProcess), 0.0);
        if (isRequireIncProcess(candidate, processId, workTime, isFirstWork))
            return candidate;
    }
    return nullptr;
}

bool WorkUnit::isRequireIncProcess(IncidentalProcess& process, Symbol processId, double workTime, bool isFirstWork)
{
    // Life-triggered processes are left to the tool setting and bypass the mounted count check
    // below.
    if (!process.IsLifeStartup())
        return isSatisfyIncProcCondition(process, processId, isFirstWork);
    // For a work time of 30, LifeIsShort asks with 30 and the other life triggers with 0.
    const double requiredLife = process.StartCode == StartupCode::LifeIsShort ? workTime : 0.0;
    return _tlSetting->IsRequiredLifeIncProcess(orderBook(), processId, process, requiredLife);
}

bool WorkUnit::isSatisfyIncProcCondition(IncidentalProcess& process, Symbol processId, bool isFirstWork)
{
    if (!orderBook().IsSatisfyStartupCondition(Id(), process, processId, isFirstWork))
        return false;
    if (!process.Tooling)
        return true;
    const int mounted = _tlSetting->CountSettedToolings(process.Tooling->Id);
    // With Quantity 2, one mounted piece still calls for the SET and two do not.
    if (process.Operation == OperateCode::SET)
        return mounted < process.Tooling->Quantity;
    return process.Operation != OperateCode::RELEASE || mounted > 0;
}

// ---- Whether it can start

bool WorkUnit::IsExecutableAllRequiredIncProcesses(Symbol previousProcessId, const Placement& placement, int orderIndex,
                                                   double now, IncProcessList& processes, WaitReasonCode& reason)
{
    collectPreSetupProcesses(previousProcessId, placement, orderIndex, processes);
    // An empty list means nothing stands in the way. Otherwise the head alone is tested, and the
    // place assignment is not, unlike in getNextEnableIncProcess.
    return processes.IsEmpty() || canStartIncProcess(*processes.front(), placement, orderIndex, now, reason);
}

/// The head of the pending list, if it may start now. It stays in the list.
Ptr<IncidentalProcess> WorkUnit::getNextEnableIncProcess(Symbol processId, double now, WaitReasonCode& reason)
{
    // Works on the member list itself, so unneeded heads are gone for good even when nullptr is
    // returned.
    const auto process =
        getNextRequireIncProcess(processId, UNKNOWN_WORK_TIME, _isFirstWorkFromOutOfHours, _incProcesses);
    // The process stays pending here and reason is not touched, so nullptr alone does not tell the
    // caller that the list is empty.
    if (!process || (!process->IsFinishedStartup() && !isStillToDo(process->ParentProcess, now)))
        return nullptr;
    // canStartIncProcess must come first: it rejects a process without a Place, which the second
    // check dereferences.
    const bool canStart = canStartIncProcess(*process, nullptr, -1, now, reason) &&
                          Model().IsSatisfyPlaceAssignment(*process->Place, now, reason);
    return canStart ? process : nullptr;
}

bool WorkUnit::MayServeSetUpProcess(Symbol processId) const
{
    const BRBOM& book = orderBook();
    return !book.HasPlanInputOrder(processId) || book.HasSelectablePlannedOrderProcess(processId, _owner);
}

/// A unit that has set up for a process has a claim on one execution, even if the others complete the requirement.
bool WorkUnit::isStillToDo(Symbol processId, double now)
{
    return !Model().IsCompletedSchedule(Id(), processId, now) || bom().IsExecutedToolingActWorkUnit(processId, this);
}

// The pending list passes no main placement and -1 as the order index; the check before a main
// work passes both.
bool WorkUnit::canStartIncProcess(const IncidentalProcess& process, Ptr<const Placement> mainPlacement, int orderIndex,
                                  double now, WaitReasonCode& reason)
{
    if (!isEnableIncProcess(process, mainPlacement, orderIndex, reason) || !process.Place)
        return false;
    const double breakTime = _owner->GetTerminateBeforeEndtimeModeBreakTime(now, *process.Place, this);
    return process.IsSatisfyPlaceCondition(now, breakTime, reason);
}

// ---- Estimates

double WorkUnit::SumInterruptSetupTime(const Placement& placement, Ptr<SlotSet<Symbol>> toolingIds)
{
    // Leaves before anything is collected, so a set passed by the caller stays as it was.
    if (!placement.IncProcTable)
        return 0.0;
    placement.IncProcTable->CollectProcesses(ESTIMATED_AT_INTERRUPTION, _tmpIncProcesses);
    return summaryRequiredSetupTime(_tmpIncProcesses, toolingIds);
}

double WorkUnit::CalcSummaryToolingActsTime(const Placement& placement, bool withEnd, Ptr<SlotSet<Symbol>> toolingIds)
{
    if (!placement.IncProcTable)
        return 0.0;
    placement.IncProcTable->CollectProcesses(ESTIMATED_AT_START, _tmpIncProcesses);
    // Collected second because the replay depends on order: what the start processes mount or take
    // off decides what the later ones still have to do.
    if (withEnd)
        placement.IncProcTable->CollectProcesses(ESTIMATED_LATER, _tmpIncProcesses);
    return summaryRequiredSetupTime(_tmpIncProcesses, toolingIds);
}

/// Empties the list.
double WorkUnit::summaryRequiredSetupTime(IncProcessList& processes, Ptr<SlotSet<Symbol>> toolingIds)
{
    SlotSet<Symbol>& mountedIds = toolingIds ? *toolingIds : _tempReqToolingIds;
    _tlSetting->CollectSettedToolingIds(mountedIds);
    double sum = 0.0;
    for (const Ptr<IncidentalProcess>& process : processes) {
        // With A mounted, RELEASE A (5), SET A (3), SET B (4) and again SET B (4) give 5 + 3 + 4 =
        // 12.
        if (simulate(*process, mountedIds))
            sum += process->Place->GetWorkingTime(_index);
    }
    processes.Clear();
    // Ids left in the scratch set would make the next estimate take those toolings as mounted. A
    // caller's own set is kept, holding the state after the replay.
    if (!toolingIds)
        _tempReqToolingIds.Clear();
    return sum;
}

int WorkUnit::CalcRequiredSetupCount(Ptr<const Placement> previous, const Placement& next) const
{
    if (previous && !previous->IncProcTable)
        return 0;

    // Start from taking everything off, then put right what the next placement needs.
    int count = previous ? previous->IncProcRequireToolings()->Count() : _tlSetting->CountSettedToolingTypes();
    if (!next.IncProcTable)
        return count;
    for (const auto& [toolingId, required] : next.IncProcTable->RequireToolings()) {
        // Toolings shared by both placements cancel out: from {A, B} to {B, C} the count goes 2 -
        // 1 + 1 = 2, A off and C on.
        if (previous) {
            count += previous->IncProcRequireToolings()->Contains(toolingId) ? -1 : 1;
        } else {
            // Without a previous placement the mounted pieces decide. With one A and one B mounted
            // and two B and one C required, the count starts at 2, stays 2 for B (+1 to top up, -1
            // for not taking it off) and ends at 3 with C.
            const int mounted = _tlSetting->CountSettedToolings(toolingId);
            count += static_cast<int>(required > mounted) - static_cast<int>(mounted > 0);
        }
    }
    return count;
}

int WorkUnit::CountRequiredMaintenaceCount(Symbol processId) const
{
    const Symbol currentId = mainProcessOf(ProceedingProcess());
    if (currentId == processId)
        return 0;
    // The current process may have no placement, in which case the mounted toolings are counted,
    // but processId must have one because it is dereferenced.
    return CalcRequiredSetupCount(firstPlacementOf(currentId), *firstPlacementOf(processId));
}

} // namespace quorvik::engine
