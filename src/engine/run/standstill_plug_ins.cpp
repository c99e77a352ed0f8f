#include "engine/run/carrier_account.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/plugins/behaviours/advanced_agv2.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"

#include <cmath>

namespace quorvik::engine::carrier_account {

namespace {

using Hold = models::Standstill::Hold;

/// A plug-in vehicle with nothing to do, although the parts of one of its transports are ready for it: it sets off
/// only once there is room for its whole load where it is to put it down. Or one whose load never lies ready where it
/// loads, the only one told at a period's end, as room may yet come.
void addWaitingForRoom(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent, bool periodEnd)
{
    const Ptr<List<Ptr<BasePlugInFunctionUnit>>> units = model.GetBasePlugInFunctionUnits(agent);
    if (!units || !agent.ActionSchedule().IsEmpty())
        return;
    for (const Ptr<BasePlugInFunctionUnit> unit : *units) {
        for (const Ref<AgentAction>& load : unit->AgentActions()) {
            const Ptr<AgentAction> unload = load->NextAgentAction.Get();
            if (load->AgentActionCode != AgentActionCode::Load || !unload ||
                unload->AgentActionCode != AgentActionCode::Unload)
                continue;
            if (!model.CanExecuteLoadAction(agent, *load)) {
                const Ptr<Station> from = model.GetPlaceStation(load->WorkPoint);
                if (from && std::ranges::any_of(load->TransportWorks, [&](const PlugInTransportWork& work) {
                        return addLoadNeverReady(standstill, agent, *from, work.PartId, CpnModel::LotCount(work));
                    }))
                    return;
                continue;
            }
            if (periodEnd || model.CanExecuteUnloadAction(agent, *unload))
                continue;
            const Ptr<Station> station = model.GetPlaceStation(unload->WorkPoint);
            models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
            held.Element = agent.Name().Text();
            held.Hold = Hold::RoomForLoad;
            held.Detail = agent.OutputId().Text();
            held.At = station ? station->Name().Text() : PlainId(unload->WorkPoint);
            for (const PlugInTransportWork& work : unload->TransportWorks)
                held.Wanted += CpnModel::LotCount(work);
            return;
        }
    }
}

/// A plug-in vehicle takes its work only from the actions of its units, whatever transports it is assigned: one none of
/// whose units has any never sets off.
bool addVehicleWithoutWork(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent)
{
    if (const Ptr<List<Ptr<BasePlugInFunctionUnit>>> units = model.GetBasePlugInFunctionUnits(agent))
        for (const Ptr<BasePlugInFunctionUnit> unit : *units)
            if (!unit->AgentActions().IsEmpty())
                return false;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = agent.Name().Text();
    held.Hold = Hold::NoWork;
    held.Detail = agent.OutputId().Text();
    return true;
}

/// Tells a plug-in vehicle whose work point is empty between the node it passed last and the one its leg heads for.
void tellBetweenNodes(models::Standstill::HeldUp& held, BasePlugInAgent& agent)
{
    // As it moves, its leg is the action at hand, or the first of its schedule before it takes that up.
    Ref<AgentAction> leg = agent.CurrentAction();
    if (!leg && !agent.ActionSchedule().IsEmpty())
        leg = agent.ActionSchedule().front();
    tellBetween(held, agent.PreviousWorkPoint(), leg ? leg->Destination : Symbol());
}

/// A battery vehicle that ran flat with nowhere to charge: none of its wait units is a charge point, so that it goes on
/// working below its minimum charge until its battery is spent, however the rest is drawn.
void addVehicleWithoutChargePoint(models::Standstill& standstill, BasePlugInAgent& agent)
{
    const auto* battery = dynamic_cast<const AdvancedAgv2*>(&agent.PlugIn());
    if (!battery || battery->HasChargePoint())
        return;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = agent.Name().Text();
    held.Hold = Hold::NoChargePoint;
    held.Detail = agent.OutputId().Text();
}

/// A plug-in vehicle whose battery ran flat: it stays out of service where it stopped, at a node or on its way.
bool addFlatVehicle(models::Standstill& standstill, BasePlugInAgent& agent)
{
    if (agent.Status() != AgentStatusCode::Terminated)
        return false;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = agent.Name().Text();
    held.Hold = Hold::FlatBattery;
    held.Detail = agent.OutputId().Text();
    // One that ran flat on its way stands between nodes, where its work point is empty.
    if (!agent.WorkPoint().IsEmpty())
        held.At = PlainId(agent.WorkPoint());
    else
        tellBetweenNodes(held, agent);
    addVehicleWithoutChargePoint(standstill, agent);
    return true;
}

/// A plug-in vehicle that charges with no charging speed: its charge never rises, and the charge never ends.
bool addChargingForGood(models::Standstill& standstill, BasePlugInAgent& agent)
{
    const Ref<AgentAction> action = agent.CurrentAction();
    if (!action || action->AgentActionCode != AgentActionCode::AgentWork || action->AgentStatus != "Charging"_sym ||
        std::isfinite(action->Worktime))
        return false;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
    held.Element = agent.Name().Text();
    held.Hold = Hold::ChargesForGood;
    held.Detail = agent.OutputId().Text();
    held.At = PlainId(!agent.WorkPoint().IsEmpty() ? agent.WorkPoint() : action->WorkPoint);
    return true;
}

/// The vehicles on the two-way stretches that a plug-in vehicle waits for, between their nodes, as one that ran flat
/// there or that comes the other way stands: it waits for them to move on.
void addVehiclesOnWaitedStretches(models::Standstill::HeldUp& held, const BasePlugInAgent& agent)
{
    for (const Ptr<GraphArc> arc : agent.WaitArcs())
        for (const Ptr<BasePlugInAgent> other : arc->BasePlugInAgents())
            if (other.Get() != &agent && other->WorkPoint().IsEmpty())
                nameOnce(held.Ahead, *other);
}

/// What holds the places that a plug-in vehicle on its way waits for: the vehicles on the stretches, those idle on
/// the nodes and those that reserved them.
void addWhatHoldsThePlaces(models::Standstill::HeldUp& held, CpnModel& model, const BasePlugInAgent& agent)
{
    addVehiclesOnWaitedStretches(held, agent);
    for (const Ptr<GraphNode> node : agent.WaitNodes()) {
        addIdlePlugInVehiclesAt(held.IdleThere, model, *node, agent);
        addReservingPlugInVehicles(held.ReservedBy, *node, agent);
    }
}

/// Where a plug-in vehicle on its way stands, between the node it passed last and the one its leg heads for where its
/// work point is empty, and what holds the places it waits for.
void addWhereOnItsWay(models::Standstill::HeldUp& held, CpnModel& model, BasePlugInAgent& agent)
{
    if (agent.WorkPoint().IsEmpty())
        tellBetweenNodes(held, agent);
    addWhatHoldsThePlaces(held, model, agent);
}

} // namespace

void addPlugInVehicle(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent)
{
    if (agent.IsPersonalAgentType() || addFlatVehicle(standstill, agent) || addChargingForGood(standstill, agent) ||
        addVehicleWithoutWork(standstill, model, agent))
        return;
    const AgentStatusCode status = agent.Status();
    const Symbol at = !agent.WorkPoint().IsEmpty() ? agent.WorkPoint() : agent.PreviousWorkPoint();
    const bool onItsWay = agent.IsMoving();
    const std::string_view standing =
        onItsWay
            ? std::string_view()
            : standingStatus(status, AgentStatusCode::Working, AgentStatusCode::Loading, AgentStatusCode::Unloading,
                             models::AGENT_STATUS_NAMES[static_cast<std::size_t>(status) - 100]);
    addCarrier(standstill, agent, onItsWay, standing, at, &agent.WaitNodes());
    if (onItsWay)
        addWhereOnItsWay(standstill.Waiting.back(), model, agent);
    if (!onItsWay && standing.empty())
        addWaitingForRoom(standstill, model, agent, false);
}

/// A plug-in vehicle that stands on its way at a period's end, for nodes or stretches that others hold, that has
/// nothing to do at all, or that waits for a load that never lies ready.
void addPlugInVehicleAtPeriodEnd(models::Standstill& standstill, CpnModel& model, BasePlugInAgent& agent)
{
    if (agent.IsPersonalAgentType() || addFlatVehicle(standstill, agent) || addChargingForGood(standstill, agent) ||
        addVehicleWithoutWork(standstill, model, agent))
        return;
    if (!agent.IsMoving()) {
        addWaitingForRoom(standstill, model, agent, true);
        return;
    }
    if (!agent.WaitsOnItsWay())
        return;
    addCarrier(standstill, agent, true, {}, agent.WorkPoint(), &agent.WaitNodes());
    addWhereOnItsWay(standstill.Waiting.back(), model, agent);
}

} // namespace quorvik::engine::carrier_account
