/*
 * Checks whether the toolings set on a work unit suffice for a work, and carries out the
 * incidental processes that fetch or release them. Before a change is chosen, isEnableIncProcess
 * asks the store and, if it cannot supply, registers the unit to be woken. ReserveProcessToolings
 * then sets the toolings aside, and operateToolingSetting fits or releases what was reserved, so
 * the two must come in that order. Working time is booked as wear on the toolings in between. All
 * of this goes through _tlSetting, which holds the unit's toolings.
 */
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/production/work_units/work_unit_shorthands.h"

#include "base/rounding.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/records/tool_setting.h"
#include "engine/model/cpn_model.h"
#include "engine/support/agent_resources.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

constexpr int WEAR_DECIMALS = 5;

/// Whether one of the processes handles the tooling.
bool isShortChangeTarget(Ptr<const IncProcessList> processes, Symbol toolingId)
{
    // A missing list counts as no match, and processes without a tooling are passed over.
    return processes && std::ranges::any_of(*processes, [&](const Ptr<IncidentalProcess>& process) {
               return process->Tooling && process->Tooling->Id == toolingId;
           });
}

// Toolings for which lifeOf gives nothing do not limit the result: 40, nothing and 25 give 25. The
// result is empty only if none of them has a life.
template <class LifeOf>
std::optional<double> shortestLife(const IncProcessTable& table, LifeOf lifeOf)
{
    std::optional<double> shortest;
    for (const auto& [toolingId, count] : table.RequireToolings()) {
        const std::optional<double> life = lifeOf(toolingId);
        if (life && (!shortest || life < shortest))
            shortest = life;
    }
    return shortest;
}

} // namespace

void WorkUnit::SetToolManager(Ptr<ToolManager> manager)
{
    _tlSetting->SetToolManager(manager);
}

void WorkUnit::AddToolingId(Symbol toolingId)
{
    _tlSetting->AddToolingKey(toolingId);
}

void WorkUnit::SetInitialToolStatus(Symbol toolingId, int count, double time)
{
    _tlSetting->InitializeSetting(_owner->OutputId(), toolingId, count, time);
}

// ---- What is at hand

bool WorkUnit::IsSatisfyToolingCondition(const Placement& placement, Symbol processId, int orderIndex) const
{
    if (!placement.IncProcTable)
        return true;
    const auto earlyChanges = placement.IncProcTable->GetStartupConditionProcesses(AgentResources::ReleaseLifeIsShort);
    for (const auto& [toolingId, count] : placement.IncProcTable->RequireToolings()) {
        // A tooling that may be changed early because its life is short has to last for the whole
        // work; the others are asked for a work time of 0. If the work takes 30, the first kind is
        // checked against 30 and the second against 0.
        const double workTime = isShortChangeTarget(earlyChanges, toolingId)
                                    ? placement.GetWorkingTime(_index, processId, orderIndex)
                                    : 0.0;
        if (!_tlSetting->IsSatisfyToolingCondition(toolingId, count, workTime))
            return false;
    }
    return true;
}

std::optional<double> WorkUnit::GetSettedToolingMinLifeTime(Symbol processId, const Placement& placement) const
{
    // An incidental process is no work that wears the toolings of the placement, so it gets no
    // life, just like a placement without a table.
    if (!placement.IncProcTable || incidentalProcess(processId))
        return std::nullopt;
    return shortestLife(*placement.IncProcTable, [&](Symbol id) { return _tlSetting->GetMinLifeTime(id); });
}

std::optional<double> WorkUnit::GetSettedToolingMinLife(Symbol processId, const Placement& placement) const
{
    if (!placement.IncProcTable || incidentalProcess(processId))
        return std::nullopt;
    return shortestLife(*placement.IncProcTable, [&](Symbol id) { return _tlSetting->GetMinLife(id); });
}

/// Whether the store can supply the process. If not, the unit chooses again when a tooling of the kind comes back.
bool WorkUnit::isEnableIncProcess(const IncidentalProcess& process, Ptr<const Placement> mainPlacement, int orderIndex,
                                  WaitReasonCode& reason)
{
    if (!process.Tooling || isExistRequireTooling(process, mainPlacement, orderIndex, reason))
        return true;
    // The wait is kept under the tooling's id, the same key with which operateToolingSetting wakes
    // the waiting transitions after a release.
    Model().WaitUntilReleaseTool(TransitionAt(TRANS_SETPROCESS), process.Tooling->Id);
    return false;
}

bool WorkUnit::isExistRequireTooling(const IncidentalProcess& process, Ptr<const Placement> mainPlacement,
                                     int orderIndex, WaitReasonCode& reason) const
{
    // The life enters twice: it helps to settle how many toolings are needed, and each search in
    // the store is made with it. The reason is raised only when the store falls short.
    const double life = requiredToolingLife(process, mainPlacement, orderIndex);
    const int count = _tlSetting->GetRequireToolingCount(process.Tooling, process.StartCode, process.Operation, life);
    if (_tlSetting->GetToolManager()->IsExistFreeTooling(process.Tooling->Id, count, life))
        return true;
    RaiseWaitReason(reason, WaitReasonCode::NoTooling);
    return false;
}

/// How long a tooling that the process fetches, or leaves on the unit, must last: for the main work on the placement
/// for the order of that index, if given.
double WorkUnit::requiredToolingLife(const IncidentalProcess& process, Ptr<const Placement> mainPlacement,
                                     int orderIndex) const
{
    // A process started by a used-up life asks for no minimum life. Otherwise the work to come
    // decides: that of the parent process if no placement is given, else the working time on the
    // placement, under its parent's id or, without a parent, under the current process.
    if (process.StartCode == StartupCode::LifeIsUsedup)
        return 0.0;
    if (!mainPlacement)
        return getProcessWorkime(process.ParentProcess);
    const Symbol processId = mainPlacement->Parent ? mainPlacement->Parent->Id() : CurrentProcess();
    return mainPlacement->GetWorkingTime(_index, processId, orderIndex);
}

// ---- A tool change: reserved when it is selected, carried out when it ends

void WorkUnit::ReserveProcessToolings(Symbol processId, double now)
{
    // A main process has no incidental process behind it and reserves nothing. RELEASE marks
    // toolings on the unit, while the other operations take free ones from the store.
    const auto process = incidentalProcess(processId);
    if (!process || !process->Tooling)
        return;
    if (process->Operation == OperateCode::RELEASE)
        reserveReleaseTooling(*process);
    else if (process->Operation != OperateCode::NA)
        reserveUseTooling(*process, now);
}

void WorkUnit::reserveUseTooling(const IncidentalProcess& process, double now)
{
    // Life and count are worked out by the same calls as in isExistRequireTooling. Keep the two in
    // step, or the reservation may ask for something other than what was checked.
    const double life = requiredToolingLife(process);
    const int count = _tlSetting->GetRequireToolingCount(process.Tooling, process.StartCode, process.Operation, life);
    _tlSetting->ReserveFreeTooling(process.Tooling, count, _owner->OutputId(), life, now);
}

void WorkUnit::reserveReleaseTooling(const IncidentalProcess& process)
{
    // Where the life sets off the process, the required life goes along to tell which toolings
    // fall short of it; otherwise the life plays no part in the choice.
    if (process.IsLifeStartup())
        _tlSetting->ReserveShortageSettingTooling(*process.Tooling, requiredToolingLife(process));
    else
        _tlSetting->ReserveSettingTooling(*process.Tooling);
}

void WorkUnit::operateToolingSetting(Symbol processId, double now)
{
    const auto process = incidentalProcess(processId);
    if (!process)
        return;
    // Counted before the tooling is looked at, so an incidental process without one is a set-up
    // too.
    History().CountupSetupCount();
    if (!process->Tooling || process->Operation == OperateCode::NA)
        return;
    if (process->Operation == OperateCode::SET) {
        _tlSetting->SetReserveTooling(process->Tooling->Id);
    } else {
        _tlSetting->ReleaseReserveTooling(now);
        // Has to follow the release, since the woken transitions look for a free tooling in the
        // store.
        Model().WakeupWaitToolTransitions(process->Tooling->Id);
    }
}

void WorkUnit::updateToolingWorkTime(const Placement& placement, double now, bool isCompleted)
{
    // Must run while the unit is still working and _startTime still belongs to this work; in any
    // other status nothing is booked.
    if (!IsWorking() || !placement.IncProcTable)
        return;
    // Rounded to five decimals before it is booked, so 12.3456789 becomes 12.34568. Each required
    // tooling gets this full time, whatever its count.
    const double worked = RoundHalfEven(now - _startTime, WEAR_DECIMALS);
    for (const auto& [toolingId, count] : placement.IncProcTable->RequireToolings())
        _tlSetting->UpdateWorkTime(toolingId, worked, isCompleted);
}

void WorkUnit::ReleaseSettedToolings(double now)
{
    // The times are compared exactly, so this acts only when called at the very moment the
    // prohibited time ends; at other times the period stays in place.
    if (!_workProhibitedTime || now != _workProhibitedTime.value().End)
        return;
    // Toolings come off only if the unit had stopped working before that moment. With the end at
    // 500, a work that ended at 480 lets them go, but one that ended at 500 keeps them. The period
    // is cleared either way, so it acts once.
    if (now - _endTime >= TIME_TOLERANCE && _workProhibitedTime.value().ReleasesToolings()) {
        _tlSetting->ReleaseAllSettedToolings(now);
        _workInfo.UpdateProcessInfo(); // Forgetting the last process makes the next one a product change.
    }
    _workProhibitedTime.reset();
}

} // namespace quorvik::engine
