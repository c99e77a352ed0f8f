/*
 * Matches workers and other devices with the work or maintenance of a unit. IsSatisfyProcDevices
 * picks those at the place that canServe accepts, and AddTargetWorkers books them as working and
 * puts their tokens on the arcs. The other methods answer for dispatching: which activity the unit
 * waits for, and whether a device should rather be left to a linked unit up the line. The choice
 * counts acquirements in the Assignment itself, so these must be cleared after each pass.
 */
#include "engine/elements/production/work_units/work_unit.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

/// Linked lines are a few machines long; a longer walk up one would be a loop.
constexpr int LONGEST_LINKED_LINE = 64;

} // namespace

/// First come, first chosen; the elements of the assignment only cap how many come from each requirement.
bool WorkUnit::IsSatisfyProcDevices(CpnPlace& devicePlace, Symbol processId, const Placement& placement, double now,
                                    TokenList& selected, double& rate, double& nextBreak)
{
    const auto assignment = placement.ActivityAssignment();
    // A placement without an assignment needs no workers: it passes with nothing selected and with
    // rate and nextBreak untouched.
    if (!assignment)
        return true;

    const int headcount = assignment->Headcount;
    if (devicePlace.Tokens().Count() >= headcount) {
        Activity& activity = *placement.DevActivity;
        // Only what is left of the cycle counts. With a cycle of 50, of which 20 are executed, a
        // worker has to fit in 30.
        const double remainingTime = _workInfo.CycleTime - placement.ExecutedTimes[_index];
        for (const Ref<CpnToken>& token : devicePlace.Tokens()) {
            Device& device = *Model().GetDevice(token->Name());
            if (!canServe(device, activity, remainingTime, now))
                continue;
            token->SetRoutedTo(device.SlaveWorkTransition());
            selected.push_back(token);
            // canServe reads this count for the next token; without it one requirement could fill
            // the whole headcount.
            assignment->AddElementAcquirement(device);
            const double ownBreak = device.GetSuspendBreakTime(now, activity.FinishMode());
            // A nextBreak before now means that none is known yet. At 100, own breaks at 150 and
            // 130 bring it from -1 to 150 and then to 130.
            if (ownBreak > now && (nextBreak < now || ownBreak < nextBreak))
                nextBreak = ownBreak;
            rate += device.Rate();
            if (selected.Count() == headcount) {
                // The sum turns into a mean: rates of 1.0 and 0.8 give 0.9. This holds only if the
                // caller passes a rate of 0. When too few are found it remains a bare sum, and the
                // method returns false.
                rate /= headcount;
                break;
            }
        }
        // The assignment outlives this call, so counts left in it would make its elements look
        // filled at the next try.
        assignment->ClearElementsAcquirement();
    }
    if (selected.Count() >= headcount)
        return true;
    // A failed choice leaves the unit idling with a reason to show, and no half crew in the list.
    StartIdling(now, processId, WaitReasonCode::WaitingWorkers);
    selected.Clear();
    return false;
}

bool WorkUnit::canServe(Device& device, Activity& activity, double remainingTime, double now)
{
    const Assignment& assignment = *activity.Assign();
    double nextChange = -1.0;
    // A device drops out if it is not in the assignment, was sent for other work, belongs to an
    // element that is already filled, or is in downtime. These tests come before the more detailed
    // one on finish modes and the station's stop.
    if (!assignment.ContainsDevice(device) || !IsSelectedSameProcess(device) ||
        assignment.IsSatisfyAssignElement(device) || device.IsInDowntime(now, nextChange))
        return false;
    const double stationStop = _owner->GetSpecificFinishModeStopTime(now, FinishMode::TerminateBeforeEndTime, this);
    return device.IsSatisfyGroupFinishMode(activity, remainingTime, stationStop, now);
}

bool WorkUnit::IsSelectedSameProcess(Device& device) const
{
    const auto command = device.SelectedCommandInfo();
    const auto activity = command ? command->DevActivity() : nullptr;
    // The process alone is not enough: the first command must lead to this very unit, and the
    // index must match too, as other units may run the same process.
    return activity && activity->PostProcessId() == CurrentProcess() &&
           activity->DeviceCmnds().front()->WorkPlaceId() == Id() && command->ActivityIndex() == _index;
}

void WorkUnit::AddTargetWorkers(CpnInpArc& inArc, CpnOutArc& outArc, const TokenList& tokens, Symbol processId,
                                StartMode startMode, double now, bool beginsExecution)
{
    // A start from the middle is booked as a suspension, both on the device and in the activity's
    // execution count.
    const bool isSuspending = startMode == StartMode::FromMiddle;
    for (const Ref<CpnToken>& token : tokens) {
        Device& device = *Model().GetDevice(token->Name());
        const CommandInfo& command = *device.SelectedCommandInfo();
        if (isSuspending)
            device.ChangeToSuspended();
        device.UpdateActivityExecCount(*command.DevActivity(), command.ActivityIndex(), isSuspending);
        device.StartWorking(now, processId, beginsExecution);

        // The same token goes on both arcs, so the firing that takes the worker from the place
        // also gives him back.
        inArc.AddTarget(token);
        outArc.AddTarget(token);
        token->StartMove();
        Model().SetIsOutputTime(true);
        if (const Ref<CpnToken>& deviceToken = device.DeviceToken())
            Model().SetOutputStatusDevices(deviceToken->Device());
    }
}

SlotSet<Symbol> WorkUnit::CreateExecutingDeviceIds() const
{
    SlotSet<Symbol> ids;
    // The set stays empty if the model does not ask for the ids, which spares collecting them.
    if (!_workerTokens.IsEmpty() && Model().IsRequiredDeviceIds()) {
        for (const Ref<CpnToken>& token : _workerTokens)
            ids.Add(token->Name());
    }
    return ids;
}

void WorkUnit::selectDevices(Activity& activity, Assignment& assignment, const AssignElement& element)
{
    // Charges devices until the element's Requirement is met: with a requirement of 2 and three
    // open devices, the first two are taken. If there are fewer, it charges those and reports
    // nothing. The acquirements remain counted on return.
    int charged = 0;
    for (const Ptr<Device>& device : assignment.GetElementDevices(element)) {
        if (assignment.IsSatisfyAssignElement(*device))
            continue;
        activity.UpdateChargedDevices(*device, _index, activity.FinishMode());
        assignment.AddElementAcquirement(*device);
        if (++charged == element.Requirement)
            return;
    }
}

Ptr<Activity> WorkUnit::GetSuspendActivity() const
{
    const auto activity = _workInfo.Place ? _workInfo.Place->DevActivity : nullptr;
    return activity && activity->HasSuspendedUnit() ? activity : nullptr;
}

bool WorkUnit::IsSuspendedActivity(Symbol processId, Ptr<const Placement> placement) const
{
    // Placements are compared by identity, not by content, and two missing ones count as equal.
    return CurrentProcess() == processId && _workInfo.Place.Get() == placement.Get();
}

bool WorkUnit::IsRequiringActivity(const Activity& activity)
{
    // An idling unit asks for the activity of its chosen placement, matched by identity. A unit in
    // maintenance is matched by the plan's id, and only until its crew has come. In any other
    // status it asks for nobody.
    if (IsIdling())
        return _workInfo.Place && _workInfo.Place->DevActivity.Get() == &activity;
    if (!IsPlanedMaintenance() || activity.MaintenancePlanId().IsEmpty() ||
        _statusAttribute != StatusAttributeCode::WaitingDevice)
        return false;
    const auto plan = GetNextMaintenancePlan();
    return plan && plan->Id == activity.MaintenancePlanId();
}

/// A linked partner cannot begin before its opener has worked, or left, and a worker sent to it waits there. Where the
/// opener waits for the same workers, as when one operator runs both machines, he would wait for good; so he would
/// where the opener needs nobody and waits in turn for its own opener, further up the line, and that one waits for him.
/// A partner that may also be run by someone the openers do not take is still sent its workers, but not those they wait
/// for.
template <typename WantsWorkers>
bool WorkUnit::anOpenerStillToBeManned(WantsWorkers wants)
{
    const int line = _workInfo.ParallelWorkIndex;
    const WorkUnit* partner = this;
    for (int step = 0; step < LONGEST_LINKED_LINE; ++step) {
        const Ptr<WorkUnit> opener = partner->_workInfo.ParallelWorkUnit;
        // The walk ends where there is no opener, where a unit opens itself, or where it comes
        // back to its start. Past the first step it must also stay on the same parallel index, or
        // it would stray into another line.
        if (!opener || opener.Get() == partner || opener.Get() == this ||
            (step > 0 && opener->_workInfo.ParallelWorkIndex != line))
            return false;
        double startTime = 0.0;
        // Once an opener has met the condition, its partner has nothing to wait for, so units
        // further up no longer matter. The start time is needed only for the call.
        if (opener->IsSatisfiedParallelWorkCondition(partner->CurrentProcess(), *partner->_owner, Model().CurrentTime(),
                                                     startTime))
            return false;
        const Ptr<Activity> activity = opener->_workInfo.Place ? opener->_workInfo.Place->DevActivity : nullptr;
        // An opener that waits for no crew does not end the search. If C is opened by B, which
        // needs nobody, and B by A, which waits for the operator, the second step finds A.
        if (activity && activity->Assign() && opener->IsRequiringActivity(*activity) &&
            activity->IsRequiringAssignment(opener->_index) && wants(*activity->Assign()))
            return true;
        partner = opener.Get();
    }
    return false;
}

bool WorkUnit::WaitsForItsOpenerToBeManned(const Activity& activity)
{
    // Asked first with a test that accepts any assignment, because all_of is true for an empty
    // member table and would report a wait where no opener waits.
    if (!activity.Assign() || !anOpenerStillToBeManned([](const Assignment&) { return true; }))
        return false;
    // One member whom no opener wants is enough to send for workers. If X and Y can run the unit
    // and the opener wants X, this is false, and LeavesToItsOpener holds back X alone.
    return std::ranges::all_of(activity.Assign()->MemberTable,
                               [&](const auto& member) { return LeavesToItsOpener(member.first); });
}

bool WorkUnit::LeavesToItsOpener(Ptr<Device> device)
{
    if (_workInfo.ParallelWorkUnit.Get() == this)
        return false;
    return anOpenerStillToBeManned([&](const Assignment& assignment) { return assignment.ContainsDevice(device); });
}

} // namespace quorvik::engine
