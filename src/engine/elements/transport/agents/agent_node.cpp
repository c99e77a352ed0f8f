// The node's units as one agent sees them, its paths, its hooks into hosted plug-ins, and its copy for a run.
#include "engine/elements/transport/agents/agent_node.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"

namespace quorvik::engine {

AgentNode::AgentNode(Symbol id, Symbol name, Symbol outputId, Symbol nodeId, Symbol layoutId, CpnModel& model)
    : PremiseElement(id, name, outputId, ElementType::Agent, model), _layoutId(layoutId), _nodeId(nodeId)
{
}

AgentNode::AgentNode(const AgentNode& source, CpnModel& model, Symbol nodeId, PathTable path, Ptr<CpnPlace> place)
    : PremiseElement(source, model), _layoutId(source._layoutId), _nodeId(nodeId), _place(place), _path(std::move(path))
{
    // The place must lead back to this copy, as code that starts from a place finds its element
    // through the owner.
    if (_place)
        _place->SetOwner(this);
}

// ---- Units

Ptr<List<Ptr<AgentUnit>>> AgentNode::GetMappedAgentUnits(Symbol agentId)
{
    return _units.Find(agentId);
}

Ptr<const List<Ptr<AgentUnit>>> AgentNode::GetMappedAgentUnits(Symbol agentId) const
{
    return _units.Find(agentId);
}

int AgentNode::GetWaitUnitDeviceSize(Symbol agentId) const
{
    const auto units = GetMappedAgentUnits(agentId);
    // No units here means room for 0 vehicles, which is not the same as the negative answer below.
    if (!units)
        return 0;
    int size = 0;
    for (const Ptr<AgentUnit> unit : *units) {
        if (unit->UnitType() != "WAIT_UNIT"_sym)
            continue;
        // One parking unit without a limit makes the whole node unlimited, whatever was added up
        // before. Sizes 2 and 3 give 5, while 2 and 0 give -1; GetRequiredWaitDeviceSize then
        // reports that no room is missing.
        if (unit->WaitDeviceSize() <= 0)
            return -1;
        size += unit->WaitDeviceSize();
    }
    return size;
}

bool AgentNode::HasMappedTypeAgentUnits(Symbol agentId, Symbol unitType) const
{
    const auto units = GetMappedAgentUnits(agentId);
    return units && std::ranges::any_of(*units, [&](Ptr<AgentUnit> unit) { return unit->UnitType() == unitType; });
}

bool AgentNode::HasLoadUnloadUnit(Symbol agentId) const
{
    const auto units = GetMappedAgentUnits(agentId);
    return units && std::ranges::any_of(*units, [](Ptr<AgentUnit> unit) { return unit->IsLoadUnloadUnit(); });
}

bool AgentNode::IsPortWithUnit(Symbol agentId) const
{
    const auto units = GetMappedAgentUnits(agentId);
    return units && std::ranges::any_of(*units, [](Ptr<AgentUnit> unit) { return unit->Owner() != nullptr; });
}

void AgentNode::TryAddLoadUnloadUnitTransportWorks(AgentUnit& unit, Symbol /*extra*/, Symbol workType,
                                                   Symbol previousStationId, Symbol previousProcessId,
                                                   Symbol nextProcessId, const List<Symbol>& partIds)
{
    // The work type comes before the station here but goes last into `RegisterTargetPart`. The ids
    // are all of type Symbol, so the compiler does not notice a swap.
    if (unit.IsLoadUnloadUnit())
        unit.RegisterTargetPart(previousStationId, previousProcessId, nextProcessId, partIds, workType);
}

// ---- Paths

void AgentNode::AddPathInfo(Symbol key, CpnTransition& transition)
{
    _path.TryAdd(key, &transition);
}

Symbol AgentNode::GetTransitionName(Symbol key) const
{
    // An unknown key gives null here and so an absent name, not an error.
    const Ptr<CpnTransition> transition = _path.ValueOr(key);
    return transition ? transition->Name() : Symbol();
}

Symbol AgentNode::GetPathArc(const CpnTransition& transition) const
{
    // The table is keyed the other way round, so this walks through it and compares addresses; a
    // transition of the same name in another model does not match.
    for (const auto& [key, path] : _path) {
        if (path.Get() == &transition)
            return key;
    }
    return {};
}

// ---- Hosted plug-in agents

void AgentNode::PartIsArrivedEvent(double time)
{
    // The node belongs to a plug-in path system, whose agent hears of the part when it never travels.
    _plugInAgentManager->BasePlugInAgent()->NodeOrPortArrivedEvent(NodeId(), time);
}

void AgentNode::UpdateFunctionUnitEnableMovingStatus(bool enable)
{
    if (_functionUnit)
        _functionUnit->UpdateToEnableMovingStatus(enable);
}

bool AgentNode::IsRequiredWaitingFunctionUnit() const
{
    // A node without a function unit never holds anything up; with one, the wait lasts until
    // moving is enabled.
    return _functionUnit && !_functionUnit->IsEnabledMoving();
}

// Both are set together, and PartIsArrivedEvent calls the agent through the manager stored here,
// so this has to come first.
void AgentNode::SetBasePlugInFunctionUnit(Ptr<engine::BasePlugInFunctionUnit> functionUnit,
                                          Ptr<engine::AgentManager> agentManager)
{
    _plugInAgentManager = agentManager;
    _functionUnit = functionUnit;
}

// ---- Cloning

Ptr<AgentNode> AgentNode::Clone(Symbol nodeId, PathTable path, CpnModel& model) const
{
    // The place is looked up by name and not copied, so the run's model must already hold its
    // places when the nodes are cloned. A node without a place stays without one.
    const Ptr<CpnPlace> place = _place ? model.GetCpnPlace(_place->Name()) : nullptr;
    return model.Make<AgentNode>(*this, model, nodeId, std::move(path), place);
}

// Runs after Clone, which leaves the new node without units. The copies keep the agent id and the
// order of the source, and SetElementsInitialPosition depends on that order, since a vehicle parks
// at the first wait unit that takes it.
void AgentNode::TakeOver(CpnModel& model, Ptr<BaseAgent> agent, AgentNode& newNode, UnitMap& unitMap) const
{
    for (const auto& [agentId, units] : _units) {
        for (const Ptr<AgentUnit> unit : units) {
            const Ptr<AgentUnit> copy = unit->Clone(model, newNode, agent);
            newNode._units.GetOrAdd(agentId).push_back(copy);
            // Asks the copy and not the source for its station, so that the copy is entered at the
            // station it will serve.
            if (const Ptr<Station> station = copy->Owner())
                station->AddMappedAgent(*copy);
            // Lets the caller turn references to a template's unit into references to its copy.
            unitMap.Set(unit, copy);
        }
    }
}

} // namespace quorvik::engine
