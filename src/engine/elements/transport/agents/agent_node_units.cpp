// The node's unit factories: each kind of unit is made here, its net registered and the unit filed.
#include "engine/elements/transport/agents/agent_device_unit.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/apc_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/conveyor_unit.h"
#include "engine/elements/transport/agents/fifo_conveyor_unit.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/model/cpn_model.h"
#include "engine/support/agent_resources.h"

#include <fmt/format.h>

namespace quorvik::engine {

// Builds the three names from the node's own id, name and output id, each with the unit type after
// a dot: a node with the id "N4" and the type "WAIT_UNIT" give "N4.WAIT_UNIT". The node and the
// type alone decide them, so asking twice for one type at one node gives the same names again.
AgentNode::UnitNames AgentNode::unitNames(Symbol unitType) const
{
    return {Symbol(fmt::format("{}.{}", Id(), unitType)), Symbol(fmt::format("{}.{}", Name(), unitType)),
            Symbol(fmt::format("{}.{}", OutputId(), unitType))};
}

// The station is looked up in the model being built. The result may be null, and the unit then has
// no owner.
Ptr<Station> AgentNode::ownerStation(const CpnModel& model, Symbol stationOrPortId)
{
    return model.GetPlaceStation(stationOrPortId);
}

// The net goes into the model before the unit goes into the lists, so a name clash leaves the unit
// out of the node's, the station's and the agent's lists.
void AgentNode::file(AgentUnit& unit, Symbol agentId, CpnModel& model)
{
    // Registering is adding: a name that the model knows already stops the conversion.
    for (const Ptr<CpnPlace> place : unit.Places())
        model.Places().Add(place->Name(), place);
    for (const Ptr<CpnTransition> transition : unit.Transitions())
        model.Transitions().Add(transition->Name(), transition);
    // Units are kept by agent id, in the order they were made, since several agents can have units
    // at one node. The list holds plain pointers; the model owns the units.
    _units.GetOrAdd(agentId).push_back(&unit);
    // The constructor does not attach the unit, so this call is what makes the station and the
    // agent know it.
    unit.AttachToOwners();
}

void AgentNode::CreateWaitUnit(Symbol stationOrPortId, Symbol unitType, std::optional<List<double>> schedule,
                               BaseAgent& agent, CpnModel& model)
{
    // Any other type is passed over without an error, and nothing is made.
    if (unitType != "WAIT_UNIT"_sym)
        return;
    const std::string_view agentModel = agent.AgentModel().Text();
    // Both vehicle models park in the same kind of unit. An agent whose model is neither of these
    // nor the kanban system gets no wait unit.
    if (agentModel == AgentResources::AGV_SCHEDULED || agentModel == AgentResources::AGV_UNSCHEDULED) {
        const UnitNames names = unitNames(unitType);
        // The departures are moved into the unit, and this is the one branch that uses them: a
        // kanban unit is made without a timetable.
        const Ptr<AgentDeviceUnit> unit =
            model.Make<AgentDeviceUnit>(names.Id, names.Name, names.OutputId, unitType, std::move(schedule),
                                        ownerStation(model, stationOrPortId), *this, *_place, &agent, model);
        file(*unit, agent.Id(), model);
    } else if (agentModel == AgentResources::KANBAN_SYSTEM) {
        // That factory files its unit itself, so filing it here as well would add its names a
        // second time.
        CreateKanbanUnit(stationOrPortId, unitType, agent, model);
    }
}

Ptr<AgentUnit> AgentNode::CreateElementLoadUnloadUnit(Symbol stationOrPortId, Symbol unitType, CpnModel& model,
                                                      BaseAgent& agent)
{
    const UnitNames names = unitNames(unitType);
    // The output id differs from that of the other factories: the output id "X" and the unit id
    // "N4.T" give "X.unit.N4.T".
    const Symbol outputId(fmt::format("{}.unit.{}", OutputId(), names.Id));
    // The same class as for a vehicle's wait unit, told apart by its unit type and made without
    // departures.
    const Ptr<AgentDeviceUnit> unit =
        model.Make<AgentDeviceUnit>(names.Id, names.Name, outputId, unitType, std::nullopt,
                                    ownerStation(model, stationOrPortId), *this, *_place, &agent, model);
    file(*unit, agent.Id(), model);
    // The unit is already filed when the caller gets it, and must not be filed again.
    return unit;
}

Ptr<AgentUnit> AgentNode::CreateConveyorLoadUnloadUnit(Symbol stationOrPortId, Symbol unitType, CpnModel& model,
                                                       BaseAgent& agent)
{
    const UnitNames names = unitNames(unitType);
    const Ptr<ConveyorUnit> unit =
        model.Make<ConveyorUnit>(names.Id, names.Name, names.OutputId, unitType, ownerStation(model, stationOrPortId),
                                 *this, *_place, &agent, model);
    file(*unit, agent.Id(), model);
    return unit;
}

void AgentNode::CreateFifoConveyorLoadUnloadUnit(Symbol stationOrPortId, Symbol unitType, CpnModel& model,
                                                 BaseAgent& agent)
{
    const UnitNames names = unitNames(unitType);
    const Ptr<FifoConveyorUnit> unit =
        model.Make<FifoConveyorUnit>(names.Id, names.Name, names.OutputId, unitType,
                                     ownerStation(model, stationOrPortId), *this, *_place, &agent, model);
    // Nothing is returned here, so the unit is reached through the node's list, its station or its
    // agent.
    file(*unit, agent.Id(), model);
}

void AgentNode::CreateKanbanUnit(Symbol stationOrPortId, Symbol unitType, BaseAgent& agent, CpnModel& model)
{
    const UnitNames names = unitNames(unitType);
    const Ptr<KanbanUnit> unit =
        model.Make<KanbanUnit>(names.Id, names.Name, names.OutputId, unitType, ownerStation(model, stationOrPortId),
                               *this, *_place, &agent, model);
    file(*unit, agent.Id(), model);
}

void AgentNode::AddPlugInAgentUnit(Symbol unitType, BaseAgent& agent, CpnModel& model)
{
    const UnitNames names = unitNames(unitType);
    // The plain base class builds no sub-net in its constructor and so is not given the node's
    // place. No station is passed in: the node's own id serves as the key for the owner.
    const Ptr<AgentUnit> unit = model.Make<AgentUnit>(names.Id, names.Name, names.OutputId, unitType, std::nullopt,
                                                      ownerStation(model, _nodeId), *this, &agent, model);
    file(*unit, agent.Id(), model);
}

void AgentNode::CreateAutoPalletChangerUnit(Symbol unitType, KanbanManager& manager, CpnModel& model)
{
    const UnitNames names = unitNames(unitType);
    // The kanban manager takes the place of the agent, both in the constructor and, by its id, as
    // the key under which the unit is filed.
    const Ptr<ApcUnit> unit = model.Make<ApcUnit>(names.Id, names.Name, names.OutputId, unitType,
                                                  ownerStation(model, _nodeId), *this, *_place, manager, model);
    file(*unit, manager.Id(), model);
}

} // namespace quorvik::engine
