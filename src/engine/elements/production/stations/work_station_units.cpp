/*
 * Answers questions about what a station's units are doing, when they must stop, what the schedule
 * still holds and how long they have worked. Nearly every answer is worked out afresh by walking
 * the unit list in index order, so no result has to be kept up to date as units change. Where one
 * unit has to speak for the station, the first that fits decides. The queries leave the units'
 * records alone; only the last two methods have the units book something.
 */
#include "engine/elements/production/stations/station_shorthands.h"
#include "engine/elements/production/stations/work_station.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/order_work_plan.h"
#include "engine/elements/production/orders/schedule.h"
#include "engine/elements/production/orders/work_plan.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <fmt/format.h>

namespace quorvik::engine {

namespace {

// Stops at the first unit that fits and answers false for an empty list.
template <class Predicate>
bool anyUnit(const List<Ptr<WorkUnit>>& units, Predicate holds)
{
    return std::any_of(units.begin(), units.end(), [&](Ptr<WorkUnit> unit) { return holds(*unit); });
}

template <class Predicate>
int countUnits(const List<Ptr<WorkUnit>>& units, Predicate holds)
{
    return static_cast<int>(
        std::count_if(units.begin(), units.end(), [&](Ptr<WorkUnit> unit) { return holds(*unit); }));
}

} // namespace

// ---- What the units are doing

bool WorkStation::IsWorking() const
{
    return anyUnit(_units, [](const WorkUnit& unit) { return unit.IsWorking(); });
}

bool WorkStation::HasWorkedStatus() const
{
    // Past work counts as well: a unit that is idle now but has work time in its history still
    // makes the answer true.
    return anyUnit(_units, [](const WorkUnit& unit) {
        return !unit.ProceedingProcess().IsEmpty() || unit.IsWorking() || unit.IsMaintenance() ||
               unit.History().SumWorkTime() > 0;
    });
}

bool WorkStation::IsSelectedProcess() const
{
    return anyUnit(_units, [](const WorkUnit& unit) { return unit.IsSelectedProcess(); });
}

bool WorkStation::IsWorkingTargetProcess(Symbol processId) const
{
    return anyUnit(_units, [&](const WorkUnit& unit) { return unit.IsSelectedSameProcess(processId); });
}

bool WorkStation::HasIdlingWorkUnit(Ptr<WorkUnit> except) const
{
    // A station with a single unit answers false at once, even if that unit idles and `except` is
    // null. With more units, a null `except` leaves none of them out.
    return _units.Count() > 1 && anyUnit(_units, [&](const WorkUnit& unit) {
               return &unit != except.Get() && unit.IsIdling() && !unit.IsSelectedProcess();
           });
}

Ptr<WorkUnit> WorkStation::findUnit(int index) const
{
    // Null for an index outside the list, negative ones included. The callers turn that into false
    // or an empty symbol.
    return index >= 0 && index < _units.Count() ? _units[index] : nullptr;
}

bool WorkStation::IsSuspendingUnitByToolingAct(int unitIndex, Symbol processId) const
{
    const Ptr<WorkUnit> unit = findUnit(unitIndex);
    return unit && unit->IsSuspendingByToolingAct(processId);
}

Symbol WorkStation::GetUnitCurrentProcess(int unitIndex) const
{
    const Ptr<WorkUnit> unit = findUnit(unitIndex);
    return unit ? unit->ProceedingProcess() : Symbol();
}

double WorkStation::GetUnitCurrentCycleTime(int unitIndex) const
{
    // The index is used unchecked here, so it must be from 0 to one below the number of units.
    return _units[unitIndex]->GetCurrentCycleTime();
}

int WorkStation::CountUsingPartCount(Symbol processId) const
{
    int count = 0;
    // Adds up parts, not units: two units working the process with 3 and 4 parts give 7.
    for (const Ptr<WorkUnit> unit : _units) {
        if (unit->IsWorking() && unit->ProceedingProcess() == processId)
            count += unit->CountProceedingParts();
    }
    return count;
}

int WorkStation::CountSelectProcessUnits(Symbol processId) const
{
    // Counts units that hold the process but have not begun on it. CountWorkingUnits counts those
    // that have, so no unit is in both numbers.
    return countUnits(_units, [&](const WorkUnit& unit) {
        return unit.CurrentProcess() == processId && !unit.IsWorking() && !unit.IsMaintenance();
    });
}

int WorkStation::CountWorkingUnits(Symbol processId) const
{
    return countUnits(_units,
                      [&](const WorkUnit& unit) { return unit.IsWorking() && unit.ProceedingProcess() == processId; });
}

int WorkStation::CountSelectStartUpIncProcessUnits(Symbol processId, int exceptUnitIndex) const
{
    return countUnits(_units, [&](const WorkUnit& unit) {
        // One set up to join a linked work takes the parts made for it there, not those that lie here.
        if (unit.UnitIndex() == exceptUnitIndex || unit.SetsUpToJoinALinkedWork())
            return false;
        // The lookup gives nothing unless the unit proceeds with an incidental process, so a unit
        // already on the main process is not counted.
        const Ptr<IncidentalProcess> setup = bom().InquireIncProcess(unit.ProceedingProcess());
        return setup && setup->ParentProcess == processId && setup->IsStartOrChangeStartup();
    });
}

int WorkStation::CountRequiredSetupCount(Symbol processId)
{
    // -1 stands for no unit seen yet, and is also the result for an empty list. Units that need 3,
    // 1 and 2 set-ups take it to 3, then 1, and leave it at 1.
    int fewest = -1;
    for (const Ptr<WorkUnit> unit : _units) {
        const Symbol current = mainProcessOf(unit->ProceedingProcess());
        // A unit already on the process needs nothing, and 0 cannot be beaten, so the search ends
        // there. For any other unit the first placement of `processId` is dereferenced and must
        // exist.
        const int count = current == processId
                              ? 0
                              : unit->CalcRequiredSetupCount(firstPlacement(current), *firstPlacement(processId));
        if (count == 0)
            return 0;
        if (fewest < 0 || count < fewest)
            fewest = count;
    }
    return fewest;
}

int WorkStation::GetWaitDeviceUnitIndex(Activity& activity, double /*now*/)
{
    for (int index = 0; index < _units.Count(); ++index) {
        const Ptr<ChargeDevices> crew = activity.getChargeDevices(index);
        // A crew is short if it has suspenders or too few operators, as with 1 operator for a
        // headcount of 2. A unit without a crew for the activity is passed over.
        const bool isShort = crew && (crew->HasSuspenders() || crew->OperatorsCount() < activity.Assign()->Headcount);
        if (isShort && _units[index]->IsRequiringActivity(activity))
            return index;
    }
    return -1;
}

int WorkStation::GetCurrentStatus(StatusWork& work) const
{
    StationStatusCode status = StationStatusCode::Idling;
    for (const Ptr<WorkUnit> unit : _units) {
        // The first working unit speaks for the whole station, whatever the others do, and only
        // then are a product and a process reported.
        if (unit->IsWorking()) {
            const Symbol processId = unit->ProceedingProcess();
            work = {.Product = bom().InquireProcessProductName(processId),
                    .Process = bom().InquireProductionProcessId(processId),
                    .IsTold = true};
            return static_cast<int>(StationStatusCode::Working);
        }
        status = status == StationStatusCode::DayOff ? StationStatusCode::OutOfHours : unit->Status();
    }
    work = {.Product = ""_sym, .Process = ""_sym, .IsTold = true};
    return static_cast<int>(status);
}

ActivityStatusCode WorkStation::GetActivityStatusCode(Symbol processId, Ptr<Placement> placement, double /*now*/) const
{
    // Units without a say in the activity return no value, so the next one is asked. Only when
    // none answers does the status for unattended processes apply.
    for (const Ptr<WorkUnit> unit : _units) {
        if (const auto status = activityStatusAt(*unit, processId, placement))
            return status.value();
    }
    return unattendedStatusOf(processId);
}

/// No value when the unit has nothing to do with the activity.
std::optional<ActivityStatusCode> WorkStation::activityStatusAt(const WorkUnit& unit, Symbol processId,
                                                                Ptr<Placement> placement) const
{
    // A busy unit speaks for the activity it works on, or, during maintenance, for the process its
    // maintenance belongs to. Otherwise it has no say, even if the activity is suspended at it.
    if (unit.IsWorking() || unit.IsMaintenance()) {
        if (unit.IsWorkingInformation(processId, placement))
            return ActivityStatusCode::WRKG;
        if (!unit.IsMaintenance() || !unit.IsMaintenanceParentProcess(processId, *placement))
            return std::nullopt;
        // The lookup is dereferenced unchecked. It relies on the test above having tied the unit's
        // maintenance to a parent process, which takes an incidental process.
        const bool isBeforeWork = bom().InquireIncProcess(unit.ProceedingProcess())->IsStartOrChangeStartup();
        return isBeforeWork ? ActivityStatusCode::WFBT : ActivityStatusCode::WFAT;
    }

    // From here on the unit is neither working nor in maintenance, so only an activity suspended
    // at it concerns it. The status then tells what holds it up.
    if (!unit.IsSuspendedActivity(processId, placement))
        return std::nullopt;
    if (unit.IsFailure() || unit.IsRepairing())
        return ActivityStatusCode::WFSR;
    return IsOffDuty(unit.Status()) ? ActivityStatusCode::WFSO : ActivityStatusCode::WFWD;
}

// ---- Stops and the schedule

double WorkStation::GetSpecificFinishModeStopTime(double now, FinishMode mode, Ptr<WorkUnit> unit) const
{
    const double groupStop = Station::GetSpecificFinishModeStopTime(now, mode, unit);

    Ptr<MaintenanceTime> earliest;
    const auto consider = [&](Ptr<WorkUnit> candidate) {
        const Ptr<MaintenanceTime> plan = candidate->GetNextMaintenancePlan();
        // Plans with another finish mode are ignored. The comparison is strict, so of two plans
        // with the same start the first one found stays.
        if (plan && plan->FinishMode == mode && (!earliest || plan->Start < earliest->Start))
            earliest = plan;
    };
    if (unit)
        consider(unit);
    else
        std::for_each(_units.begin(), _units.end(), consider);

    // A plan that began before `now` no longer sets a stop, while one that begins exactly at `now`
    // does. A negative group stop means there is none.
    if (!earliest || earliest->Start < now)
        return groupStop >= 0 ? groupStop : NO_TIME;
    // With now at 100 and maintenance at 150, a group stop at 130 gives 130. One at 90 has passed,
    // so the result is 150.
    return groupStop >= now ? std::min(earliest->Start, groupStop) : earliest->Start;
}

bool WorkStation::HasWorkProhibitedTimeFinishTime(double start, double end) const
{
    return Schedule() && Schedule()->HasWorkProhibitedTimeFinishTime(start, end);
}

int WorkStation::CountExecutableWorkPlans(double time, const SlotSet<Ptr<PbomNode>>& nodes) const
{
    if (!Schedule())
        return 0;
    int count = 0;
    for (const Ref<WorkPlan>& plan : Schedule()->WorkPlans()) {
        // Leaving the loop here requires the plans to be in order of their start times. A plan
        // that starts exactly at `time` is not counted.
        if (plan->StartTime() >= time)
            break;
        for (const Ref<OrderWorkPlan>& orderPlan : plan->OrderWorkPlans()) {
            if (orderPlan->IsCompleted())
                continue;
            // Each open process of each order counts by itself: an order with three processes, one
            // completed, adds 2 when `nodes` is empty.
            for (const auto& [node, isCompleted] : orderPlan->CompletedTable())
                count += !isCompleted && (nodes.IsEmpty() || nodes.Contains(node)) ? 1 : 0;
        }
    }
    return count;
}

// ---- Results

double WorkStation::SummaryWorkTime() const
{
    return _units.front()->SummaryWorkTime();
}

double WorkStation::GetUnitsSumTime(double now, double& outOfHours) const
{
    double work = 0.0;
    for (const Ptr<WorkUnit> unit : _units) {
        const HistoricalData& history = unit->History();
        work += history.SumWorkTime();
        outOfHours += history.SumOutOfHourTime();
        // The sums in the history lack the stretch still running, so it is added here. With 40
        // booked and work going on since 90, the unit has 50 at 100. `outOfHours` is only added
        // to, so the caller must set its starting value.
        if (unit->IsWorking())
            work += now - history.StatusStartTime();
        else if (unit->IsOutOfHours())
            outOfHours += now - history.StatusStartTime();
    }
    return work;
}

void WorkStation::SetUnitsLastStatus(double time)
{
    for (const Ptr<WorkUnit> unit : _units)
        unit->SetLastStatus(time);
}

void WorkStation::OutputWorkUnitsCostData(double time)
{
    for (const Ptr<WorkUnit> unit : _units)
        unit->OutputWorkingCostData(time);
}

} // namespace quorvik::engine
