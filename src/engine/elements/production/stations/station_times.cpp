/*
 * Keeps a station's timetable and answers questions of time about it: when work may begin, when it
 * has to stop and which planned work comes next. The schedule is created by the first insertion
 * that needs one, and until then the queries here answer null, false or no value. Start times and
 * calendars are gathered from the placements of the station's related processes into two lists, a
 * snapshot of the moment they were gathered. Charge of an order is passed along the process flow,
 * except where another station's schedule plans the same process for it.
 */
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/order_work_plan.h"
#include "engine/elements/production/orders/schedule.h"
#include "engine/elements/production/orders/work_plan.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

// Adds the keys of the assignment's member table; a placement without an assignment adds nothing.
void addAssignedWorkingHourGroup(const Placement& placement, SlotSet<Ptr<WorkingHourGroup>>& groups)
{
    if (const Ptr<Assignment> assignment = placement.ActivityAssignment())
        groups.AddAll(assignment->GroupMembers.Keys());
}

/// The calendars of those who do the work and of those who set up for it.
void collectWorkerGroups(const Placement& placement, SlotSet<Ptr<WorkingHourGroup>>& groups)
{
    addAssignedWorkingHourGroup(placement, groups);
    if (!placement.IncProcTable)
        return;
    for (const auto& [trigger, processes] : placement.IncProcTable->Table()) {
        for (const Ptr<IncidentalProcess> process : processes)
            addAssignedWorkingHourGroup(*process->Place, groups);
    }
}

} // namespace

// ---- Preparation

engine::Schedule& Station::scheduleOrNew()
{
    if (!_schedule)
        _schedule = MakeRef<engine::Schedule>();
    return *_schedule;
}

void Station::InsertWorkProhibitedTime(const engine::WorkProhibitedTime& band)
{
    // Of bands with kind 0 only the latest end is kept, so ends of 50 and then 30 leave 50. They
    // create no schedule, and the queries below that go through the schedule do not consult this
    // value.
    if (band.Kind == 0)
        _workProhibitedTime = std::max(_workProhibitedTime, band.End);
    else
        scheduleOrNew().InsertWorkProhibitedTimes(band);
}

void Station::InsertWorkPlanToSchedule(double startTime, PrdInstruction& order, PbomNode& node,
                                       Ptr<Placement> placement, Symbol option)
{
    scheduleOrNew().InsertWorkPlan(startTime, order, node, placement, option);
}

void Station::RecreateSchedule()
{
    if (_schedule)
        _schedule->RecreateByNextStartTime(facade());
}

// Builds both lists anew, so what an earlier call gathered is replaced rather than added to.
void Station::CreateCanStartWorkingTimes()
{
    SlotSet<double> times;
    SlotSet<Ptr<WorkingHourGroup>> groups;
    for (const Symbol processId : relatedProcesses()) {
        for (const Ref<Placement>& placement : placementsOf(processId)) {
            // A start time of zero or less adds no time, but the placement's calendars are still
            // collected.
            if (placement->StartTime > 0)
                times.Add(placement->StartTime);
            collectWorkerGroups(*placement, groups);
        }
    }
    _relatedWhgs = groups.ToList();
    _canStartWorkingTimes = times.ToList();
    std::sort(_canStartWorkingTimes.begin(), _canStartWorkingTimes.end());
}

// Walks forward from the given process. A branch ends at a process that the order does not
// schedule, that has no placement here or that this station may not take for the order: with A, B
// and C in a row and no placement for B, C is not reached through B.
void Station::SetContinuousProcessChargeStation(Symbol processId, PrdInstruction& order)
{
    // The list grows as it is walked, and holds each process once even where the flow loops.
    List<Symbol> reached{processId};
    for (int index = 0; index < reached.Count(); ++index) {
        const Symbol id = reached[index];
        if (!order.IsScheduledProcess(id) || placementsOf(id).IsEmpty() || !order.IsChargeStation(id, this))
            continue;
        // An order on the schedules of two stations is in the charge of neither, and each works what it has been sent
        // for it: the first to begin does not take the order from the other.
        if (!isPlannedElsewhere(id, order))
            order.UpdateChargeStations(id, this);
        // The followers are reached even when the process itself is planned elsewhere, since that
        // holds back only its own charge.
        for (const Symbol nextId : bom().Item(id)->NextProcIds()) {
            if (!reached.Contains(nextId))
                reached.push_back(nextId);
        }
    }
}

// Only stations with a placement for the process are asked, and one without a schedule plans
// nothing. An unknown process counts as planned nowhere else.
bool Station::isPlannedElsewhere(Symbol processId, const PrdInstruction& order) const
{
    const Ptr<PbomNode> node = bom().Item(processId);
    if (!node)
        return false;
    for (const auto& [station, placements] : node->Placements()) {
        if (station.Get() != this && station->Schedule() && station->Schedule()->PlansProcess(order, node))
            return true;
    }
    return false;
}

// Passes the other stations that have a placement for the process to the activity manager; this
// station is left out.
void Station::AddCurrentProcessStationActs(Symbol processId)
{
    const Ptr<PbomNode> node = bom().Item(processId);
    if (!node)
        return;
    for (const auto& [station, placements] : node->Placements()) {
        if (station.Get() != this)
            Model().ActManager().SetStationActivity(*station);
    }
}

// ---- Working hours

StationStatusCode Station::GetWorkGroupStatus(double now, double& nextChange) const
{
    // Without a group, `nextChange` is left as the caller set it, so it needs a value beforehand.
    return Group() ? Group()->GetCurrentStationStatus(now, nextChange) : StationStatusCode::Idling;
}

// Both out-parameters are passed on for the status query to fill, also when the answer is false.
bool Station::IsInWorkingTime(double now, StationStatusCode& status, double& nextChange) const
{
    status = GetWorkGroupStatus(now, nextChange);
    return !IsOffDuty(status);
}

double Station::GetSpecificFinishModeStopTime(double now, FinishMode mode, Ptr<WorkUnit> /*unit*/) const
{
    return PremiseElement::GetSpecificFinishModeStopTime(now, mode);
}

double Station::GetTerminateBeforeEndtimeModeBreakTime(double now, const Placement& placement, Ptr<WorkUnit> unit) const
{
    // A placement without a mode of its own leaves it to the calendar, stop by stop.
    if (!placement.HasFinishModeDefinition())
        return GetSpecificFinishModeStopTime(now, FinishMode::TerminateBeforeEndTime, unit);
    // The placement has a mode of its own that does not ask for an early end, so no stop time
    // applies.
    if (!placement.IsRequiredTerminateBeforeEndTime())
        return NO_TIME;

    double periodEnd = NO_TIME;
    // Off duty, the next change does not end a working period, so it must not serve as a stop.
    if (IsOffDuty(GetWorkGroupStatus(now, periodEnd)))
        periodEnd = NO_TIME;
    const double unitStop = unit ? unit->GetNextStopEventTime(now) : NO_TIME;
    // The earlier of the two stops wins, and a unit stop already past is ignored. At 100 with the
    // period ending at 160, a unit stop of 130 gives 130, while one of 180 or 90 gives 160. A
    // negative period end means none, and then a unit stop still to come is taken.
    return unitStop >= now && (periodEnd < 0 || periodEnd >= unitStop) ? unitStop : periodEnd;
}

// ---- The schedule

Ref<WorkPlan> Station::nextScheduledPlan()
{
    return _schedule ? _schedule->GetNextWorkPlan(this) : nullptr;
}

// Gives the schedule's next plan only if at least one unfinished process in one of its open orders
// finds room for its parts. Null can therefore also mean a full station, while HasNextWorkPlan,
// which does not look at room, still answers true.
Ref<WorkPlan> Station::GetNextWorkPlan()
{
    const Ref<WorkPlan> plan = nextScheduledPlan();
    if (!plan)
        return nullptr;
    for (const Ref<OrderWorkPlan>& orderPlan : plan->OrderWorkPlans()) {
        if (orderPlan->IsCompleted())
            continue;
        for (const auto& [node, placements] : orderPlan->ProcessTable()) {
            if (!orderPlan->IsCompletedProcess(node) && hasInPartsFreeSpace(node->CreateParts(), 1.0) &&
                hasInPartsFreeSpace(node->InputParts(), 1.0))
                return plan;
        }
    }
    return nullptr;
}

Ref<OrderWorkPlan> Station::GetNextWorkPlan(double now, Symbol processId)
{
    return _schedule ? _schedule->GetNextWorkPlan(facade(), this, now, processId) : nullptr;
}

bool Station::HasNextWorkPlan()
{
    return static_cast<bool>(nextScheduledPlan());
}

Ptr<const List<Ref<WorkPlan>>> Station::GetWorkPlans() const
{
    // This points into the schedule itself, so it must not be used after the schedule is gone.
    return _schedule ? &_schedule->WorkPlans() : nullptr;
}

bool Station::IsDisturbeWorkProhibitedTime(double time)
{
    return _schedule && _schedule->IsDisturbeWorkProhibitedTime(time);
}

bool Station::HasWorkProhibitedTime(double time)
{
    return _schedule && _schedule->HasWorkProhibitedTime(time);
}

std::optional<WorkProhibitedTime> Station::IsInScheduledWorkProhibitedTime(double time, double& nextTime)
{
    // Without a schedule `nextTime` keeps the caller's value.
    return _schedule ? _schedule->IsInWorkProhibitedTime(time, nextTime) : std::nullopt;
}

} // namespace quorvik::engine
