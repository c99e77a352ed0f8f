/*
 * Gives agents of four models a path system limited to the arcs of their operation area. A new
 * PathManager is hung on the AgentInfo first, then filled with nodes and afterwards with arcs, all
 * taken from the tables that the conversion already holds. The search in these path systems is
 * prepared in a separate step over all AgentInfos, which has to follow the creation. The remaining
 * functions turn the targets of an agent's units into node or port ids.
 */
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/layouts/path_graph.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/model/cpn_model.h"
#include "models/document/assets/agent.h"
#include "models/document/layouts/node.h"
#include "models/document/layouts/path_point.h"

#include <fmt/format.h>

#include <array>

namespace quorvik::engine::convert {

namespace {

/// The models whose agents keep to the arcs of their operation area.
constexpr std::array<std::string_view, 4> MODELS_WITH_OWN_PATHS{"TowTractorWithPassage", "WorkerWithPassage",
                                                                "Kanban_System2", "AdvancedAgv"};

/// The nodes and ports of the area's arcs, and the ports that are mapped onto a node of them.
CvNodeTable personalNodes(const Conversion& conversion, const CvArcTable& arcs)
{
    CvNodeTable nodes;
    for (const auto& [arc, cvArc] : arcs) {
        nodes.Set(cvArc->StartNode->Owner, cvArc->StartNode);
        nodes.Set(cvArc->EndNode->Owner, cvArc->EndNode);
        for (const Ref<CvNode>& port : cvArc->Ports)
            nodes.Set(port->Owner, port);
    }
    // This pass has to follow the one over the arcs, because a node from elsewhere joins only when
    // the point it is mapped onto has been collected. An owner already entered through an arc
    // keeps that entry.
    for (const auto& [owner, node] : conversion.CvNodes) {
        const Ptr<models::PathPoint> mapped(node->MappedNode.Get());
        if (mapped && conversion.CvNodes.Contains(mapped) && nodes.Contains(mapped) && !nodes.Contains(node->Owner))
            nodes.Set(node->Owner, node);
    }
    return nodes;
}

} // namespace

void createPersonalPathIfNA(Conversion& conversion, const models::Agent& agent, AgentInfo& agentInfo)
{
    // The second test makes repeated calls harmless: createBasePlugInAgent calls this for each
    // vehicle, and vehicles that share an AgentInfo share the path system made for the first.
    if (std::ranges::find(MODELS_WITH_OWN_PATHS, agentInfo.AgentModel().Text()) == MODELS_WITH_OWN_PATHS.end() ||
        agentInfo.PathManager())
        return;
    CpnModel& model = conversion.Model;
    const Symbol id(fmt::format("{}.pathmanager", agentInfo.Id()));
    PathManager& paths = *model.Make<PathManager>(id, id, model);
    // Set before the area is looked at, so an agent without an area keeps an empty path system,
    // and hasArea then searches that one for a station's ports instead of the model's.
    agentInfo.SetPathManager(&paths);
    if (!agent.OperationArea() || agent.OperationArea()->empty())
        return;

    CvArcTable arcs;
    // An arc of the area that has no entry in CvArcs is left out of the path system.
    for (const Ref<models::Arc>& arc : *agent.OperationArea())
        if (const Ptr<const Ref<CvArc>> cvArc = conversion.CvArcs.Find(arc.Get()))
            arcs.Set(arc.Get(), *cvArc);
    exportNode(model, paths, personalNodes(conversion, arcs), getMappedUnitNodes(conversion, agent, "TURNOUT_UNIT"));

    SlotSet<Symbol> twoWayNames;
    // With AllTwoWay set, the names of all the area's arcs are used and the table is not read;
    // otherwise only the names in its ArcID column count.
    if (getProperty<bool>(agent.Properties(), getPropertyDefinitions(agent), "AllTwoWay")) {
        for (const Ref<models::Arc>& arc : *agent.OperationArea())
            twoWayNames.Add(Symbol(models::OrEmpty(arc->Name())));
    } else {
        for (const std::string& name : getTableStringParams(agent, "TwoWayArcTable", "ArcID"))
            twoWayNames.Add(Symbol(name));
    }
    exportGraph(model, paths, arcs, twoWayNames, conversion.Cancellation);
}

SlotSet<Symbol> getMappedUnitNodes(const Conversion& conversion, const models::Agent& agent, std::string_view unitName)
{
    SlotSet<Symbol> ids;
    if (!agent.Units())
        return ids;
    for (const Ref<models::AgentUnit>& unit : *agent.Units()) {
        if (unit->Name() != unitName)
            continue;
        const Symbol id = getNodeOrPortId(conversion, unit->Target());
        // Units without a usable node or port add nothing, and two units on the same node give one
        // id.
        if (!id.IsAbsent() && !id.IsEmpty())
            ids.Add(id);
    }
    return ids;
}

Symbol getMappedNodeOrPort(const Conversion& conversion, const models::AgentUnit& unit)
{
    return getNodeOrPortId(conversion, unit.Target());
}

void initializePersonalPaths(Conversion& conversion)
{
    // An AgentInfo without a path system of its own is passed over.
    for (const auto& [agent, info] : conversion.Assets.AgentInfos)
        if (const Ptr<PathManager> paths = info->PathManager())
            paths->InitializeSearchParameters();
}

} // namespace quorvik::engine::convert
