// The vehicle agent's path net and the two guards that move its vehicles along it.
#include "engine/elements/transport/agents/agent_device_manager.h"

#include "base/errors.h"
#include "engine/convert/cv_graph.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_unit.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"

#include <fmt/format.h>

#include <algorithm>

namespace quorvik::engine {

AgentDeviceManager::AgentDeviceManager(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, Symbol agentModel,
                                       Symbol module, CpnModel& model)
    : BaseAgent(id, name, outputId, layoutId, agentModel, module, nullptr, model)
{
}

AgentDeviceManager::AgentDeviceManager(const AgentDeviceManager& source, CpnModel& model, Ref<IAgentPlugIn> plugIn,
                                       DeviceTable devices, ArcNodeTable arcTable)
    : BaseAgent(source, model, std::move(plugIn)), _devices(std::move(devices)), _arcTable(std::move(arcTable))
{
}

const GuardTable& AgentDeviceManager::Guards() const
{
    static const GuardTable guards{
        {"MoveDeviceGuard", &AgentDeviceManager::MoveDeviceGuard},
        // Its failures are reported as those of the move's start.
        {"PostMoveDeviceGuard", &AgentDeviceManager::PostMoveDeviceGuard, true},
    };
    return guards;
}

void AgentDeviceManager::CreateCpnElements(const CvArc& arc, const List<Symbol>& nodeIds)
{
    for (int index = 1; index < nodeIds.Count(); ++index)
        createCpnPath(arc.Id, arc.Limit, nodeIds[index - 1], nodeIds[index], "MoveDeviceGuard", "PostMoveDeviceGuard");
    if (arc.Id.IsAbsent())
        throw ArgumentError(fmt::format("The agent {} is given an arc without an id.", Id()));
    _arcTable.Set(arc.Id, nodeIds);
}

void AgentDeviceManager::AddMember(AgentDevice& device)
{
    if (_devices.Contains(device.Id()))
        return;
    _devices.Add(device.Id(), &device);
    if (AgentModel() == "AutoPalletChanger"_sym)
        connectApcUnitToElement(device);
}

Ptr<AgentDevice> AgentDeviceManager::GetMemberDevice(Symbol deviceId) const
{
    return _devices.ValueOr(deviceId);
}

void AgentDeviceManager::SetGroup(Ptr<WorkingHourGroup> group)
{
    for (const auto& [id, device] : _devices)
        device->SetGroup(group);
}

AgentDevice& AgentDeviceManager::memberOf(const CpnToken& token) const
{
    const Ptr<AgentDevice> device = GetMemberDevice(token.Name());
    if (!device)
        throw KeyError(
            fmt::format("The token {} on the paths of the agent {} is none of its vehicles.", token.Name(), Id()));
    return *device;
}

// ---- Setting off along a cell

/// Lets the vehicle that has waited longest set off, unless a wait unit still holds it or it is busy at a unit.
CpnGuardCode AgentDeviceManager::MoveDeviceGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnOutArc& out = transition.OutArc(0);
    // One wake-up for the whole evaluation: the earliest that a wait unit reports for any of the arcs.
    double waitTime = -1.0;
    Ptr<CpnInpArc> chosenArc;
    Ptr<CpnToken> chosen;
    for (const Ptr<CpnInpArc> arc : transition.InpArcs()) {
        CpnPlace& place = *arc->Place();
        if (place.IsEmpty())
            continue;
        // Only the vehicle at the head of the place is offered.
        CpnToken& token = *place.Tokens().front();
        AgentDevice& device = memberOf(token);
        if (!isSatisfyWaitUnitCondition(place, device, now, waitTime)) {
            if (waitTime > now)
                Model().WaitUntil(transition, waitTime);
            waitSatisfyCauseCondition(transition, place);
            continue;
        }
        if (token.IsMoving())
            continue;
        if (!device.IsEnableMoving()) {
            device.WaitUntilEnableMoving(transition);
            continue;
        }
        // A vehicle takes no choice of way, but passes over a way at a crossing that would only take it round and
        // round where it has nothing to do, where another leads to where it has something to do.
        if (IsIdleRound(transition, place, device))
            continue;
        // A vehicle that has gone round in no time with nothing new on board rests until the clock moves on.
        if (IsInstantNodeCell(transition, place, now) &&
            _instantRounds.SetOffs(token, transition, loadOf(device), now) > 0) {
            Model().WaitUntilNextInstant(transition);
            continue;
        }
        // An input time of 0 never holds the choice: it is a vehicle that has not moved yet.
        if (!chosen || chosen->InputTime() <= 0.0 || token.InputTime() < chosen->InputTime()) {
            chosenArc = arc;
            chosen = &token;
        }
    }
    if (!chosen)
        return CpnGuardCode::DisableStartFiring;

    if (IsInstantNodeCell(transition, *chosenArc->Place(), now))
        _instantRounds.NoteSetOff(*chosen, transition, loadOf(memberOf(*chosen)), now);
    chosenArc->AddTarget(*chosen);
    out.AddTarget(*chosen);
    chosen->StartMove();
    updateDeviceStatus(*chosen, out, now, transition);
    updateUnitStatus(*chosenArc, now);
    return CpnGuardCode::EnableStartFiring;
}

/// Holds the vehicle at the end of its cell while the next place is full, and lets it on once that one empties.
CpnGuardCode AgentDeviceManager::PostMoveDeviceGuard(CpnTransition& transition, double /*now*/)
{
    for (const Ptr<CpnOutArc> arc : transition.OutArcs()) {
        CpnPlace& next = *arc->Place();
        if (!arc->HasTarget() || !next.IsFull())
            continue;
        // Any vehicle agent, a kanban system's included, lets the waiting one know when it has moved on.
        for (const auto& [name, leaving] : next.OutArcs()) {
            CpnTransition& blocker = *leaving->Transition();
            if (blocker.Owner().As<AgentDeviceManager>())
                transition.WaitFor(blocker);
        }
        _heldMoves.Add(&transition);
        return CpnGuardCode::DisableFinishFiring1;
    }
    _heldMoves.Remove(&transition);
    const CpnToken& token = *transition.OutArc(0).Target().front();
    Model().SetOutputStatusDevices(&memberOf(token));
    return CpnGuardCode::EnableFinishFiring;
}

AgentDeviceManager::Load AgentDeviceManager::loadOf(const AgentDevice& device)
{
    return {device.LoadedPartPlace().Count(), device.LoadedKanbanPlace().Count()};
}

// ---- Rounds that lead nowhere

bool AgentDeviceManager::IsIdleRound(const CpnTransition& way, const CpnPlace& from, const AgentDevice& device) const
{
    // Most places are cells with one way on: the ways are walked only at a crossing.
    if (WaysFrom(from) < 2 || wayOn(way, from, device) != WayOn::GoesRound)
        return false;
    for (const auto& [name, arc] : from.OutArcs()) {
        const CpnTransition& other = *arc->Transition();
        if (&other != &way && other.Owner().Get() == this && wayOn(other, from, device) == WayOn::ComesToWork)
            return true;
    }
    return false;
}

Ptr<const CpnTransition> AgentDeviceManager::WayKeptFrom(const CpnPlace& place, const AgentDevice& device) const
{
    for (const auto& [name, arc] : place.OutArcs())
        if (arc->Transition()->Owner().Get() == this && !IsIdleRound(*arc->Transition(), place, device))
            return arc->Transition();
    return nullptr;
}

bool AgentDeviceManager::hasWorkAt(const AgentUnit& unit, const AgentDevice& device)
{
    // A kanban carrier takes up kanbans at a post and the lots of a store's kanbans there, whose units list no loads.
    if (!dynamic_cast<const AgentDeviceUnit*>(&unit) || !unit.IsLoadUnloadUnit())
        return true;
    // A vehicle's load or unload point that only takes parts off has nothing for an empty vehicle.
    if (!unit.LoadTable().IsEmpty() && (!device.HasLoadedWork() || device.HasFreeSpace()))
        return true;
    return unit.Owner() && device.HasUnloadTargetPart(unit.UnloadTable(), *unit.Owner());
}

AgentDeviceManager::WayOn AgentDeviceManager::wayOn(const CpnTransition& way, const CpnPlace& from,
                                                    const AgentDevice& device) const
{
    const auto hasWorkThere = [&](const CpnPlace& place) {
        const Ptr<AgentNode> node = place.Owner().As<AgentNode>();
        const Ptr<List<Ptr<AgentUnit>>> units = node ? node->GetMappedAgentUnits(Id()) : nullptr;
        return units &&
               std::ranges::any_of(*units, [&](const Ptr<AgentUnit> unit) { return hasWorkAt(*unit, device); });
    };
    SlotSet<Ptr<const CpnPlace>> passed;
    passed.Add(&from);
    for (Ptr<const CpnTransition> next = &way; next;) {
        const CpnPlace& place = *next->OutArc(0).Place();
        if (hasWorkThere(place))
            return WayOn::ComesToWork;
        if (!passed.Add(&place))
            return WayOn::GoesRound;
        next = FirstWayFrom(place);
    }
    return WayOn::EndsDead;
}

Ptr<const CpnTransition> AgentDeviceManager::FirstWayFrom(const CpnPlace& place) const
{
    // A unit's transitions at a node take a vehicle nowhere: the ways are the agent's own cells.
    for (const auto& [name, arc] : place.OutArcs())
        if (arc->Transition()->Owner().Get() == this)
            return arc->Transition();
    return nullptr;
}

int AgentDeviceManager::WaysFrom(const CpnPlace& place) const
{
    int ways = 0;
    for (const auto& [name, arc] : place.OutArcs())
        ways += arc->Transition()->Owner().Get() == this ? 1 : 0;
    return ways;
}

bool AgentDeviceManager::isSatisfyWaitUnitCondition(const CpnPlace& place, AgentDevice& device, double now,
                                                    double& waitTime)
{
    if (device.HasLoadedWork())
        return true;
    const Ptr<AgentNode> node = place.Owner().As<AgentNode>();
    if (!node)
        return true;
    const Ptr<List<Ptr<AgentUnit>>> units = node->GetMappedAgentUnits(Id());
    if (!units)
        return true;
    for (const Ptr<AgentUnit> unit : *units) {
        if (unit->UnitType() != "WAIT_UNIT"_sym)
            continue;
        // A full wait unit lets vehicles pass.
        if (!unit->HasEnableStopSpace())
            return true;
        if (!unit->IsSatisfyStartCondition(now, waitTime))
            return false;
        if (const Ptr<WorkingHourGroup> group = device.Group()) {
            double next = -1.0;
            const DeviceStatusCode status = group->GetCurrentDeviceStatus(now, next);
            if (status == DeviceStatusCode::DayOff || status == DeviceStatusCode::OutOfHours ||
                status == DeviceStatusCode::Resting)
                return false;
        }
    }
    return true;
}

void AgentDeviceManager::waitSatisfyCauseCondition(CpnTransition& transition, const CpnPlace& place)
{
    const Ptr<AgentNode> node = place.Owner().As<AgentNode>();
    if (!node)
        return;
    const Ptr<List<Ptr<AgentUnit>>> units = node->GetMappedAgentUnits(Id());
    if (!units)
        return;
    for (const Ptr<AgentUnit> unit : *units) {
        const Ref<CauseCondition>& condition = unit->Initiation();
        if (condition && condition->Type == CauseType::INV && condition->Condition)
            condition->Condition->WaitSatisfyCondition(transition);
    }
}

void AgentDeviceManager::updateDeviceStatus(const CpnToken& token, const CpnOutArc& outArc, double now,
                                            const CpnTransition& transition)
{
    AgentDevice& device = memberOf(token);
    if (const Ptr<AgentNode> node = outArc.Place()->Owner().As<AgentNode>()) {
        device.UpdateWorkPoint(node->NodeId());
        // Unloading starts as the vehicle enters the last cell before a load or unload point.
        if (node->HasLoadUnloadUnit(Id()))
            device.StartUnloading(now);
    } else {
        device.UpdateWorkPoint(""_sym);
    }
    device.SetAngle(static_cast<double>(transition.Tag().value_or(0)));
}

} // namespace quorvik::engine
