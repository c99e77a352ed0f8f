// Hosted vehicles: their export, their definition, and the links of their function units with their path systems.
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/agents/plug_in_agents.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/cv_graph.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/behaviours/advanced_agv2.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"
#include "engine/support/collection_tools.h"
#include "models/document/assets/agent.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/assets.h"
#include "models/document/assets/member.h"
#include "models/document/project.h"

namespace quorvik::engine::convert {

namespace {

CvPlugInBaseInfo baseInfoOf(const CvNode& node)
{
    return {node.Id, node.Name};
}

/// The arc's start, the ports along it in order, and its end.
CvPlugInArc plugInArcOf(const CvArc& arc)
{
    // An arc from A to B with ports P1 and P2 gives the nodes A, P1, P2, B; without ports just A,
    // B.
    CvPlugInArc plugInArc;
    plugInArc.Id = arc.Id;
    plugInArc.Name = arc.Id;
    plugInArc.LayoutId = arc.LayoutId;
    plugInArc.CvPlugInNodes.push_back(baseInfoOf(*arc.StartNode));
    for (const Ref<CvNode>& port : arc.Ports)
        plugInArc.CvPlugInNodes.push_back(baseInfoOf(*port));
    plugInArc.CvPlugInNodes.push_back(baseInfoOf(*arc.EndNode));
    return plugInArc;
}

/// The station of a station's or port's id.
Ptr<Station> stationOfPoint(const CpnModel& model, Symbol pointId)
{
    // A station's id is tried before a port's. An id that is neither gives null, which
    // collectLinkedTable takes as a point to pass over.
    if (const Ptr<Station> station = model.GetStation(pointId))
        return station;
    const Ptr<Port> port = model.GetPort(pointId);
    return port ? port->Owner() : nullptr;
}

/// Makes the behaviour's definition of each of the member's agents, hands them their work, and links their units.
/// False when the member has no agents.
bool setUpPlugInMember(Conversion& conversion, models::Member& member, Ptr<const PlugInActionTable> actions,
                       SlotSet<Ptr<AgentManager>>& managers)
{
    CpnModel& model = conversion.Model;
    // Built once and handed to each vehicle of the member, since it depends on the agent's
    // document data alone.
    const CvPlugInAgent definition = createCvPlugInAgent(conversion, *member.Agent());
    const auto agents = getBasePlugInAgents(conversion, &member);
    if (!agents)
        return false;
    for (const Ptr<BasePlugInAgent> agent : *agents) {
        // `actions` is null for a member without work; its vehicles still get their definition and
        // their unit links.
        agent->ConvertPlugIn(definition, actions);
        convertPlugInFunctionUnit(model, *agent);
        // Vehicles may share a manager; the set keeps it once, so the caller registers its
        // elements once.
        if (const Ptr<AgentManager> manager = model.GetPlugInAgentManager(agent))
            managers.Add(manager);
        if (const auto units = model.GetBasePlugInFunctionUnits(*agent)) {
            for (const Ptr<BasePlugInFunctionUnit> unit : *units)
                setFunctionUnitParameter(conversion, agent->AgentInfo(), *unit);
        }
    }
    return true;
}

} // namespace

// ---- The agents and their definition

void exportBasePlugInAgent(Conversion& conversion, Ptr<WorkingHourGroup> group, models::Member& member,
                           Ptr<AgentInfo> agentInfo, Symbol id, Symbol outputId)
{
    // Each call makes a new behaviour, so vehicles exported here do not share one.
    const Ref<IPlugInAgent> behaviour = MakeRef<AdvancedAgv2>();
    // A member that fails this test gets no vehicle, and the export goes on without a message from
    // here.
    if (!isValidPlugInAgentSettings(member))
        return;
    createBasePlugInAgent(conversion, group, agentInfo, member, id, outputId, behaviour);
}

bool isValidPlugInAgentSettings(const models::Member& member)
{
    // Expects a member that has an agent; callers have to see to that.
    const models::Agent& agent = *member.Agent();
    const Ref<models::AgentModel>& model = agent.AgentModel();
    // A missing model, missing parameters or an unset Area all count as no demand for an area.
    // Once Area is set, an absent area and an empty one both fail.
    if (!model || !model->Parameters() || !model->Parameters()->Area)
        return true;
    return agent.OperationArea() && !agent.OperationArea()->IsEmpty();
}

void createBasePlugInAgent(Conversion& conversion, Ptr<WorkingHourGroup> group, Ptr<AgentInfo> agentInfo,
                           models::Member& member, Symbol id, Symbol outputId, Ref<IPlugInAgent> behaviour)
{
    CpnModel& model = conversion.Model;
    const Ptr<BasePlugInAgent> agent =
        model.Make<BasePlugInAgent>(id, ToSymbol(member.Name()), outputId, agentInfo, group, AgentType::Device,
                                    ElementType::PlugInAgent, std::move(behaviour), model);
    // createBasePlugInAgentSettings does nothing while this table is empty, and
    // setAssetsInitialPosition places the vehicles it finds here.
    model.BasePlugInAgents().Set(id, agent);
    // Every vehicle stores the agent's parameters again, with the same values, and its tables once more.
    addAgentParams(*member.Agent(), *agentInfo);
    registerNet(model, *agent);
    // The team's entry comes into being with its first vehicle, and later vehicles of the same
    // team join it.
    conversion.Assets.GroupPlugInAgents.GetOrAdd(member.WorkingHourGroup()).Add(agent);
    createPersonalPathIfNA(conversion, *member.Agent(), *agentInfo);
}

PlugInProperty createPlugInProperty(const List<Ref<models::AgentProperty>>& properties)
{
    PlugInProperty set;
    // A property without a type or value is kept, with empty text in its place.
    for (const Ref<models::AgentProperty>& property : properties)
        set.Add(ToSymbol(property->Name), models::OrEmpty(property->Type), models::OrEmpty(property->Value));
    return set;
}

CvPlugInAgent createCvPlugInAgent(const Conversion& conversion, const models::Agent& agent)
{
    CvPlugInAgent definition;
    if (const auto& area = agent.OperationArea()) {
        // The arcs are looked up with At, so each arc of the area is expected to have been
        // converted by now; createPersonalPathIfNA, in contrast, skips those it cannot find.
        for (const Ref<models::Arc>& arc : *area)
            definition.CvOperationArea.push_back(plugInArcOf(*conversion.CvArcs.At(arc.Get())));
    }
    // A unit that stands on nothing is left out: the behaviour could place nothing there.
    if (const auto& units = agent.Units()) {
        for (const Ref<models::AgentUnit>& unit : *units) {
            if (std::optional<CvPlugInFunctionUnit> functionUnit = createCvPlugInAgentUnit(conversion, *unit))
                definition.CvPlugInAgentUnits.push_back(std::move(*functionUnit));
        }
    }
    return definition;
}

std::optional<CvPlugInFunctionUnit> createCvPlugInAgentUnit(const Conversion& conversion, const models::AgentUnit& unit)
{
    const Symbol id = getNodeOrPortId(conversion, unit.Target());
    // The caller drops the unit on nullopt, so its properties and tables are not read at all.
    if (id.IsEmpty())
        return std::nullopt;
    CvPlugInFunctionUnit definition(ToSymbol(unit.Name()), id);
    addAgentUnitParams(unit, definition);
    return definition;
}

void addAgentUnitParams(const models::AgentUnit& unit, CvPlugInFunctionUnit& definition)
{
    if (const auto& properties = unit.Properties()) {
        // The type of a unit's own property is trimmed, while the cells of its tables go through
        // createPlugInProperty and keep the type as written.
        for (const Ref<models::AgentProperty>& property : *properties)
            definition.AddProperty(ToSymbol(property->Name), Trim(models::OrEmpty(property->Type)),
                                   models::OrEmpty(property->Value));
    }
    if (const auto& tables = unit.Tables()) {
        for (const Ref<models::AgentTable>& table : *tables) {
            List<PlugInProperty> rows;
            // A table without rows is still appended with an empty list, so its name stays in the
            // definition.
            if (table->Rows) {
                for (const List<Ref<models::AgentProperty>>& row : *table->Rows)
                    rows.push_back(createPlugInProperty(row));
            }
            definition.AppendPlugInPropertyTable(ToSymbol(table->Name), std::move(rows));
        }
    }
}

// ---- The step

void createBasePlugInAgentSettings(Conversion& conversion, models::Project& project)
{
    // Works in three passes: the members are set up while the links between load stations and
    // processes are gathered, then the links are made, then the managers' elements are registered.
    CpnModel& model = conversion.Model;
    // Without hosted plug-in agents there is nothing to set up.
    if (project.Assets().Members().IsEmpty() || model.BasePlugInAgents().IsEmpty())
        return;

    // Owns the chains that the `actions` pointers below refer to, so it has to outlive the loop
    // over the members.
    const MemberActionTable actionsByMember = convertToTransportActions(conversion, project);
    SlotMap<Symbol, SlotSet<Symbol>> linked;
    SlotSet<Ptr<AgentManager>> managers;
    for (const Ptr<models::Member> member : createBasePlugInAgentMembers(conversion, project.Assets())) {
        const Ptr<const PlugInActionTable> actions = actionsByMember.Find(member);
        // The order of the operands matters: setUpPlugInMember must run even when there are no
        // actions, or vehicles without work would get neither definition nor unit links.
        if (!setUpPlugInMember(conversion, *member, actions, managers) || !actions)
            continue;
        for (const auto& [pointId, heads] : *actions) {
            for (const Ref<AgentAction>& head : heads) {
                // Both sets are new for each chain, so a station is paired only with processes
                // served by the same chain. A chain that loads at S1 and S2 and unloads for P1
                // gives the pairs S1-P1 and S2-P1.
                SlotSet<Symbol> loadIds;
                SlotSet<Symbol> processIds;
                collectLinkedTable(model, *head, loadIds, processIds);
                for (const Symbol loadId : loadIds)
                    for (const Symbol processId : processIds)
                        Tools::AddToDictionary(loadId, processId, linked);
            }
        }
    }
    // Gathering the pairs first means that a pair found in several chains, or for several members,
    // is linked once.
    for (const auto& [loadId, processIds] : linked)
        for (const Symbol processId : processIds)
            addLinkedTable(conversion, loadId, processId);
    // Left to the end because vehicles of different members may still be connecting units to the
    // same manager during the loop.
    for (const Ptr<AgentManager> manager : managers)
        model.RegisterCpnElements(*manager);
}

// ---- Function units and path systems

void convertPlugInFunctionUnit(CpnModel& model, BasePlugInAgent& agent)
{
    // May be null for an agent without a path system. The units are connected even then, and only
    // the work on nodes is skipped.
    const Ptr<AgentManager> manager = model.GetPlugInAgentManager(&agent);
    if (const auto units = model.GetBasePlugInFunctionUnits(agent)) {
        // A unit may gain an agent riding on it, which adds nothing to this list.
        for (const Ptr<BasePlugInFunctionUnit> unit : List<Ptr<BasePlugInFunctionUnit>>(*units))
            connectNorvaneNetworkBetweenPlugInAgentAndUnit(model, manager, agent, *unit);
    }
    if (!manager)
        return;
    // Has to come after the units, because a node's manager is what tells that it has been
    // claimed. A node that has one already, through a unit or an earlier vehicle, is left as it
    // is.
    for (const auto& [nodeId, node] : manager->Nodes()) {
        if (!node->PlugInAgentManager())
            node->SetBasePlugInFunctionUnit(nullptr, manager);
    }
}

void connectNorvaneNetworkBetweenPlugInAgentAndUnit(CpnModel& model, Ptr<AgentManager> manager, BasePlugInAgent& agent,
                                                    BasePlugInFunctionUnit& unit)
{
    // Without a path system the unit's actions are still connected to the agent, just with no
    // node.
    if (!manager) {
        connectBasePlugInAgentAndUnit(nullptr, agent, unit, nullptr);
        return;
    }
    const Symbol place = unit.WorkPoint();
    // A node at the unit's own point takes precedence; the ports of a station are tried only when
    // there is none.
    if (const Ptr<AgentNode> node = manager->GetAgentNode(place)) {
        connectBasePlugInAgentAndUnit(manager, agent, unit, node);
        return;
    }
    // A unit at a station stands at every port of it that the system has a node for.
    const Ptr<Station> station = model.GetPlaceStation(place);
    // A place that is neither a node of the system nor at a station leaves the unit's actions
    // unconnected here.
    if (!station)
        return;
    // The actions are connected once for each port that has a node. With ports P1, P2 and P3,
    // nodes for P1 and P3, and two actions, ConnectFunctionUnitTransition is called four times.
    for (const Symbol portId : station->PortIds()) {
        if (const Ptr<AgentNode> node = manager->GetAgentNode(portId))
            connectBasePlugInAgentAndUnit(manager, agent, unit, node);
    }
}

void connectBasePlugInAgentAndUnit(Ptr<AgentManager> manager, BasePlugInAgent& agent, BasePlugInFunctionUnit& unit,
                                   Ptr<AgentNode> node)
{
    // The node is given its unit before the transitions that run over both are connected.
    if (node)
        node->SetBasePlugInFunctionUnit(&unit, manager);
    // Connecting may give the unit more actions to walk; those already there are connected.
    const List<Ref<AgentAction>> actions = unit.AgentActions();
    for (const Ref<AgentAction>& action : actions)
        agent.ConnectFunctionUnitTransition(manager, node, unit, *action);
}

void collectLinkedTable(const CpnModel& model, const AgentAction& action, SlotSet<Symbol>& loadIds,
                        SlotSet<Symbol>& processIds)
{
    // The walk stops where a chain leads back into itself.
    SlotSet<Ptr<const AgentAction>> seen;
    for (Ptr<const AgentAction> next = &action; next && !seen.Contains(next); next = next->NextAgentAction.Get()) {
        seen.Add(next);
        const Ptr<Station> station = stationOfPoint(model, next->WorkPoint);
        // A point without a station adds nothing, but the walk goes on with the next action.
        if (!station)
            continue;
        // Only loads and unloads count; an action with another code is walked past.
        if (next->AgentActionCode == AgentActionCode::Load)
            loadIds.Add(station->Id());
        else if (next->AgentActionCode == AgentActionCode::Unload) {
            // The processes come from the station's input table, one lookup for each part
            // unloaded. If part X feeds P1 and part Y feeds P1 and P2, unloading both adds P1 and
            // P2, each once.
            for (const PlugInTransportWork& work : next->TransportWorks)
                for (const Symbol processId : station->GetInputPartProcTable(work.PartId))
                    processIds.Add(processId);
        }
    }
}

} // namespace quorvik::engine::convert
