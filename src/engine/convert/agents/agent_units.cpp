// The units of conveyors, vehicle fleets and kanban systems at their nodes, and what the transports tell them.
#include "base/errors.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/bom/part_array.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/model/cpn_model.h"
#include "engine/support/resources.h"
#include "engine/support/time_tools.h"
#include "models/document/assets/agent.h"

#include <fmt/format.h>

namespace quorvik::engine::convert {

namespace {

// Places units at the nodes of conveyors, vehicle fleets and kanban systems, and tells them which
// transports to serve. createAgentUnits goes through the project's units and sends them by agent
// model to the conveyor or fleet mapping, which finds the node and reads the unit's tables.
// trySetAgentUnitParams later hands over one transport at a time, adding its work to the units at
// the station's ports and making default units where there are none. The project's units have to
// be in place before that, because a node that has units gets no default one.
bool isOneOf(Symbol model, std::initializer_list<std::string_view> names)
{
    return std::ranges::find(names, model.Text()) != names.end();
}

// A kanban system counts as a fleet when project units are placed, but trySetAgentUnitParams gives
// its transports a branch of their own.
bool isDeviceFleet(Symbol model)
{
    return isOneOf(model, {"AGV_Scheduled", "AGV_Unscheduled", "Kanban_System"});
}

bool isConveyor(Symbol model)
{
    return isOneOf(model, {"BeltConveyor", "ConveyorAsyncFifo"});
}

List<Symbol> partIdsOf(const PartArray& parts)
{
    List<Symbol> ids;
    for (const Ref<Part>& part : parts)
        ids.push_back(part->Id);
    return ids;
}

/// The departures of a wait unit; absent when the agent gives none.
std::optional<List<double>> departures(const models::Agent& agent)
{
    List<double> schedule = createTransportSchedule(agent.Tables());
    // A missing table and a table without one readable time both arrive as an empty list, so both
    // count as having no departures.
    return schedule.IsEmpty() ? std::nullopt : std::optional<List<double>>(std::move(schedule));
}

// Finds the units by looking them up at the node, so it must run after the unit is made. The
// settings go to all units that this agent has there, including those made for an earlier project
// unit at the same node.
void setAllocatedSettingsOfUnitsAt(AgentNode& node, const BaseAgent& agent, const models::AgentUnit& projectUnit,
                                   Conversion& conversion, bool isWaiting)
{
    const auto units = node.GetMappedAgentUnits(agent.Id());
    if (!units)
        return;
    for (const Ptr<AgentUnit> unit : *units) {
        if (isWaiting)
            addAllocatedSettingsToWaitDevUnit(conversion, *unit, projectUnit);
        else
            addAllocatedSettingsToLoadUnloadUnit(*unit, projectUnit, "");
    }
}

/// Where a project unit works: its kind and the agent's node at its target.
struct UnitPlace
{
    Symbol Kind;
    Symbol NodeId;
    Ptr<AgentNode> Node;
};

/// None for a unit that names no kind or stands where the agent has no node: it has nowhere to work.
std::optional<UnitPlace> unitPlaceOf(const Conversion& conversion, BaseAgent& agent, const models::AgentUnit& unit)
{
    // Upper case lets "Wait_Unit" match "WAIT_UNIT"; the kinds it is compared with later are all
    // written in upper case.
    const std::string kind = ToUpper(models::OrEmpty(unit.Name()));
    const Symbol nodeId = getNodeOrPortId(conversion, unit.Target());
    // An absent id is caught before the lookup, so a target that was not converted ends the same
    // way as a node foreign to the agent.
    const Ptr<AgentNode> node = nodeId.IsAbsent() ? nullptr : agent.GetAgentNode(nodeId);
    if (kind.empty() || !node)
        return std::nullopt;
    return UnitPlace{Symbol(kind), nodeId, node};
}

} // namespace

// ---- Units that the project gives its agents

void createAgentUnits(Conversion& conversion)
{
    for (const auto& [agent, projectAgent] : conversion.Assets.BaseAgents) {
        if (!projectAgent->Units() || projectAgent->Units()->IsEmpty())
            continue;
        // None of these models is known to isDeviceFleet or isConveyor either, so adding one there
        // has no effect while it is still listed here.
        if (isOneOf(agent->AgentModel(),
                    {"AutoPalletChanger", "LCS_VC_AGENT", "LCS_VC2_AGENT", "DefectInspector", "ConsumerModel"}))
            continue;
        for (const Ref<models::AgentUnit>& unit : *projectAgent->Units())
            createAgentAllocatedUnits(conversion, *agent, *projectAgent, *unit);
    }
}

void createAgentAllocatedUnits(Conversion& conversion, BaseAgent& agent, const models::Agent& projectAgent,
                               const models::AgentUnit& unit)
{
    // An agent of neither family passes through without a unit and without an error.
    if (isDeviceFleet(agent.AgentModel()))
        mappingAgentDeviceManagerUnits(conversion, agent, projectAgent, unit);
    else if (isConveyor(agent.AgentModel()))
        mappingConveyorUnits(conversion, agent, unit);
}

void mappingConveyorUnits(Conversion& conversion, BaseAgent& agent, const models::AgentUnit& unit)
{
    const std::optional<UnitPlace> place = unitPlaceOf(conversion, agent, unit);
    if (!place)
        return;
    const auto& [kind, nodeId, node] = *place;
    CpnModel& model = conversion.Model;
    // The reference cast throws if the object is not a Conveyor, so a model may be listed in
    // isConveyor only if its agents are made as that type.
    Conveyor& conveyor = dynamic_cast<Conveyor&>(agent);
    if (kind == "LOAD/UNLOAD_UNIT"_sym) {
        node->CreateConveyorLoadUnloadUnit(nodeId, kind, model, conveyor);
        setAllocatedSettingsOfUnitsAt(*node, agent, unit, conversion, false);
    } else if (isOneOf(kind, {"INPUT_FIFO_UNIT", "WAIT_FIFO_UNIT", "OUTPUT_FIFO_UNIT"})) {
        node->CreateFifoConveyorLoadUnloadUnit(nodeId, kind, model, conveyor);
    } else if (isOneOf(kind, {"SELECT_PATH_UNIT", "BRANCH_UNIT"})) {
        // A branching unit leaves no unit at the node; its table becomes conditions on the
        // conveyor, keyed by the node's outgoing transitions.
        getPathTargetParts(conversion, *node, conveyor, unit);
    }
}

void mappingAgentDeviceManagerUnits(Conversion& conversion, BaseAgent& agent, const models::Agent& projectAgent,
                                    const models::AgentUnit& unit)
{
    const std::optional<UnitPlace> place = unitPlaceOf(conversion, agent, unit);
    if (!place)
        return;
    const auto& [kind, nodeId, node] = *place;
    CpnModel& model = conversion.Model;
    if (kind == "WAIT_UNIT"_sym) {
        // The departures come from the agent's own table and are thus shared by its wait units,
        // while the size and start condition set next come from the project unit.
        node->CreateWaitUnit(nodeId, kind, departures(projectAgent), agent, model);
        setAllocatedSettingsOfUnitsAt(*node, agent, unit, conversion, true);
    } else if (isOneOf(kind, {"STORE_KANBAN_UNIT", "PRODUCTION_KANBAN_POST_UNIT", "WITHDRAWAL_KANBAN_POST_UNIT",
                              "LEVELING_WITHDRAWAL_KANBAN_POST_UNIT"})) {
        node->CreateKanbanUnit(nodeId, kind, agent, model);
    } else if (isOneOf(kind, {"FIX_LOAD/UNLOAD_UNIT", "UNFIX_LOAD/UNLOAD_UNIT"})) {
        // The new unit is returned and gets its settings directly, so units made earlier at the
        // node are not touched, unlike with the wait units above.
        const Ptr<AgentUnit> made = node->CreateElementLoadUnloadUnit(nodeId, kind, model, agent);
        addAllocatedSettingsToLoadUnloadUnit(*made, unit,
                                             kind == "FIX_LOAD/UNLOAD_UNIT"_sym ? "Fix_unit_" : "Unfix_unit_");
    }
}

void getPathTargetParts(Conversion& conversion, AgentNode& node, Conveyor& conveyor, const models::AgentUnit& unit)
{
    const Ptr<const PropertyRows> rows = getPropertyTable(unit.Tables(), "BRANCH");
    if (!rows)
        return;
    // Starting from the conditions the conveyor already has lets a second branching unit add to
    // those of the first when the table is set again at the end.
    std::optional<Conveyor::Conditions> conditions = conveyor.GetConditions();
    const auto textOf = [](const PropertyRow& row, std::string_view column) {
        // The first cell of that name counts; a missing column and an empty cell both give an
        // empty text, which the callers take as not set.
        for (const Ref<models::AgentProperty>& cell : row)
            if (cell->Name == column)
                return models::OrEmpty(cell->Value);
        return std::string();
    };
    for (const PropertyRow& row : *rows) {
        // The key is the layout id, a tab and the arc id: layout "L1" and arc "A3" give "L1", tab,
        // "A3". A row whose arc has no transition at this node is passed over.
        const Symbol transition =
            node.GetTransitionName(Symbol(fmt::format("{}\t{}", node.LayoutId(), textOf(row, "ArcID"))));
        if (transition.IsAbsent() || transition.IsEmpty())
            continue;
        if (const std::string parts = textOf(row, "PartID"); !parts.empty()) {
            AgentPathCondition& condition =
                createAgentPathConditionIfNA(conversion.Model, node.LayoutId(), transition, conditions);
            for (const std::string& piece : Split(parts, ','))
                condition.AddTargetPart(Symbol(piece));
        }
        // A row may give parts, a buffer condition or both. With both, the same transition key
        // leads to the same condition, so the two settings end up together.
        if (const std::string buffer = textOf(row, "BufferCondition"); !buffer.empty()) {
            AgentPathCondition& condition =
                createAgentPathConditionIfNA(conversion.Model, node.LayoutId(), transition, conditions);
            condition.SetBufferCondition(conversion.Model, node.LayoutId(), Split(buffer, ','));
        }
    }
    // Still absent when the conveyor had no conditions and no row gave one; the conveyor is then
    // left as it was.
    if (conditions)
        conveyor.SetPathTargetParts(std::move(conditions));
}

AgentPathCondition& createAgentPathConditionIfNA(CpnModel& model, Symbol layoutId, Symbol key,
                                                 std::optional<Conveyor::Conditions>& table)
{
    // The table comes into being with its first condition, so a conveyor without branch settings
    // keeps none at all.
    if (!table)
        table.emplace();
    if (const Ptr<AgentPathCondition> condition = table->Find(key))
        return *condition;
    return table->Add(key, AgentPathCondition(model, layoutId, {}));
}

// ---- What the transports tell the units

bool trySetAgentUnitParams(Conversion& conversion, Symbol loadStationId, Symbol unloadStationId, Ptr<BaseAgent> agent,
                           Ptr<models::Agent> projectAgent, Symbol previousProcessId, Symbol nextProcessId,
                           const PartArray& parts)
{
    if (!agent)
        return false;
    // Done before the choice by model, so agents that match no branch below still learn of the
    // transport, and the result is true for them too.
    agent->RegisterTargetTransActs(parts, loadStationId, unloadStationId, previousProcessId, nextProcessId);
    const Symbol model = agent->AgentModel();
    if (isOneOf(model,
                {"AGV_Scheduled", "AGV_Unscheduled", "AutoPalletChanger", "BeltConveyor", "ConveyorAsyncFifo"})) {
        // One transport is told twice: to the units at the load station's ports, then to those at
        // the unload station's.
        for (const Symbol workType : {"LOAD"_sym, "UNLOAD"_sym})
            setLoadUnloadUnitParams(conversion, *agent, loadStationId, unloadStationId, previousProcessId,
                                    nextProcessId, workType, parts);
    } else if (model == "Kanban_System"_sym) {
        if (!projectAgent)
            throw Error(fmt::format("{}\r\nMessage:The kanban system {} has no agent in the project.",
                                    ErrorResources::InvalidKanbanAgentMapping, agent->Name()));
        setKanbanSystemUnitParams(conversion, *agent.Cast<KanbanManager>(), *projectAgent, loadStationId,
                                  previousProcessId, nextProcessId);
    }
    return true;
}

void setLoadUnloadUnitParams(Conversion& conversion, BaseAgent& agent, Symbol loadStationId, Symbol unloadStationId,
                             Symbol previousProcessId, Symbol nextProcessId, Symbol workType, const PartArray& parts)
{
    CpnModel& model = conversion.Model;
    // The work type picks the end of the transport. If the model has no such station, that end is
    // skipped and the other one is still handled.
    const Ptr<Station> station = model.GetStation(workType == "LOAD"_sym ? loadStationId : unloadStationId);
    if (!station)
        return;
    const List<Symbol> partIds = partIdsOf(parts);
    bool hasUnits = false;
    for (const Symbol portId : station->PortIds()) {
        const Ptr<AgentNode> node = agent.GetAgentNode(portId);
        const auto units = node ? node->GetMappedAgentUnits(agent.Id()) : nullptr;
        if (!units)
            continue;
        // One port with units is enough: the remaining ports then get no default units, so the
        // user's choice of ports stands.
        hasUnits = true;
        // An unloading unit is also told the load station, not the station where it stands, so its
        // work can be tied to where the parts come from.
        for (const Ptr<AgentUnit> unit : *units)
            node->TryAddLoadUnloadUnitTransportWorks(*unit, {}, workType, loadStationId, previousProcessId,
                                                     nextProcessId, partIds);
    }
    // A "ConveyorAsyncFifo" gets no default units; it works with those that the project placed, or
    // with none.
    if (hasUnits || agent.AgentModel() == "ConveyorAsyncFifo"_sym)
        return;
    createLoadUnloadUnitsOnNode(conversion, agent, workType, loadStationId, station->PortIds(), previousProcessId,
                                nextProcessId, parts);
}

void createLoadUnloadUnitsOnNode(Conversion& conversion, BaseAgent& agent, Symbol workType, Symbol loadStationId,
                                 const SlotSet<Symbol>& portIds, Symbol previousProcessId, Symbol nextProcessId,
                                 const PartArray& parts)
{
    CpnModel& model = conversion.Model;
    const List<Symbol> partIds = partIdsOf(parts);
    for (const Symbol portId : portIds) {
        const Ptr<AgentNode> node = agent.GetAgentNode(portId);
        // Skips ports that the agent's paths do not reach. The test for units names no agent,
        // unlike the lookup in setLoadUnloadUnitParams.
        if (!node || node->HasMappedAgentUnits())
            continue;
        Ptr<AgentUnit> unit;
        // Both lookups are needed, since exportAgentDeviceManager files kanban managers in a table
        // apart from the other fleets.
        if (model.GetAgentDeviceManager(agent.Id()) || model.GetKanbanManager(agent.Id()))
            unit = node->CreateElementLoadUnloadUnit(portId, "UNFIX_LOAD/UNLOAD_UNIT"_sym, model, agent);
        else if (agent.AgentModel() == "BeltConveyor"_sym)
            unit = node->CreateConveyorLoadUnloadUnit(portId, "LOAD/UNLOAD_UNIT"_sym, model, agent);
        // Stays null for an agent that is neither a managed fleet nor a belt; the work is then not
        // registered at this port.
        if (unit)
            node->TryAddLoadUnloadUnitTransportWorks(*unit, {}, workType, loadStationId, previousProcessId,
                                                     nextProcessId, partIds);
    }
}

void addAllocatedSettingsToLoadUnloadUnit(AgentUnit& unit, const models::AgentUnit& projectUnit,
                                          std::string_view prefix)
{
    const AgentTables& tables = projectUnit.Tables();
    if (!tables)
        return;
    // The prefix goes before the table and its columns alike: "Fix_unit_" reads "Fix_unit_PartId"
    // from "Fix_unit_LU", and an empty prefix reads "PartId" from "LU".
    const std::string table = fmt::format("{}LU", prefix);
    const auto column = [&](std::string_view name) { return fmt::format("{}{}", prefix, name); };
    const auto kinds = getPropertiesOnTable<std::optional<std::string>>(tables, table, column("LoadUnload"));
    const auto partIds = getPropertiesOnTable<std::optional<std::string>>(tables, table, column("PartId"));
    const auto numbers = getPropertiesOnTable<int>(tables, table, column("PartNumber"));
    const auto minimums = getPropertiesOnTable<int>(tables, table, column("MinNumber"));
    const auto maximums = getPropertiesOnTable<int>(tables, table, column("MaxNumber"));
    const auto workTimes = getPropertiesOnTable<double>(tables, table, column("Worktime"));
    const auto forced = getPropertiesOnTable<bool>(tables, table, column("IsForcedWork"));
    // A column that a row lacks still gives 0 or nothing for that row, so the lists are absent
    // only when the table is missing or empty. They are equally long, which lets one row index
    // serve them all.
    if (!kinds || !partIds || !numbers || !minimums || !maximums || !workTimes || !forced)
        return;
    for (int row = 0; row < kinds->Count(); ++row) {
        const std::optional<std::string>& kind = (*kinds)[row];
        const std::optional<std::string>& partId = (*partIds)[row];
        if (!kind || kind->empty() || !partId || partId->empty())
            continue;
        // Unit types without quantity limits, such as the belt's "LOAD/UNLOAD_UNIT", pass on -1
        // for both.
        int minimum = -1;
        int maximum = -1;
        if (unit.UnitType() == "FIX_LOAD/UNLOAD_UNIT"_sym) {
            // A fixed unit moves an exact quantity: a PartNumber of 5 gives 5 for both limits. An
            // unfixed one takes its range from MinNumber and MaxNumber instead.
            minimum = maximum = (*numbers)[row];
        } else if (unit.UnitType() == "UNFIX_LOAD/UNLOAD_UNIT"_sym) {
            minimum = (*minimums)[row];
            maximum = (*maximums)[row];
        }
        // Upper case makes a table's "Load" the same word as the "LOAD" that the transports use as
        // work type.
        unit.RegisterTransportWorks(Symbol(ToUpper(*kind)), Symbol(*partId), minimum, maximum, (*workTimes)[row],
                                    (*forced)[row]);
    }
}

void addAllocatedSettingsToWaitDevUnit(Conversion& conversion, AgentUnit& unit, const models::AgentUnit& projectUnit)
{
    // No definitions are passed, so there is no model default to fall back on: a unit without
    // "WaitNumber" gets 0.
    const int size = getProperty<int>(projectUnit.Properties(), std::nullopt, "WaitNumber");
    const std::string behavior =
        getProperty<std::optional<std::string>>(projectUnit.Properties(), std::nullopt, "WAITBEHAVIOR")
            .value_or(std::string());
    const StartCondition condition = generateTransActBehavior(behavior);
    unit.SetWaitDeviceSize(unit.LayoutId(), size, condition.Words);
    // An unreadable behavior does not stop the conversion: the unit has already been given its
    // size and the words that came back, and the user gets a warning naming the agent and node.
    if (condition.Invalid) {
        const BaseAgent& agent = *unit.AgentBaseItem();
        conversion.Model.AddWarnning(FormatMessage(ErrorResources::WarnInvalidBehaviorOnAgentUnit, behavior,
                                                   createInfoString(agent.Name().Text(), agent.Id().Text()),
                                                   unit.NodeId()));
    }
}

void createWaitUnitOnNode(Conversion& conversion, BaseAgent& agent, int size, Ptr<const models::Agent> projectAgent)
{
    CpnModel& model = conversion.Model;
    for (const auto& [key, node] : agent.Nodes()) {
        if (node->HasMappedAgentUnits())
            continue;
        node->CreateWaitUnit(node->Id(), "WAIT_UNIT"_sym, projectAgent ? departures(*projectAgent) : std::nullopt,
                             agent, model);
        // Looks at what the node really holds after the call; if no unit of this agent turned up
        // there, the next node is tried.
        const auto units = node->GetMappedAgentUnits(agent.Id());
        if (!units || units->IsEmpty())
            continue;
        for (const Ptr<AgentUnit> unit : *units)
            unit->SetWaitDeviceSize(node->LayoutId(), size, {"PUSH", "0"});
        return;
    }
    // Reached when the agent has no nodes, or when none of them was free and took a wait unit.
    throw Error(FormatMessage(ErrorResources::InvalidAgentMapping, agent.Name(), "Wait Unit"));
}

List<double> createTransportSchedule(const AgentTables& tables)
{
    List<double> schedule;
    const std::optional<List<std::optional<std::string>>> times =
        getPropertiesOnTable<std::optional<std::string>>(tables, "TransportTable", "Time");
    if (!times)
        return schedule;
    for (const std::optional<std::string>& time : *times) {
        double seconds = 0;
        // A row without a time is skipped like an unreadable one, so the schedule can be shorter
        // than the table and its positions need not match the rows.
        if (time && Tools::TryTimeConversion(*time, seconds))
            schedule.push_back(seconds);
    }
    return schedule;
}

} // namespace quorvik::engine::convert
