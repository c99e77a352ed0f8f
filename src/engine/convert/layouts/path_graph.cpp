/*
 * Carries the converter's own graph over into the PathManager in three stages: exportNode makes
 * the graph nodes and ties ports to them, exportArc builds a table of arcs with their ports in
 * order, and exportGraph turns that table into graph arcs and links. exportArc leaves the model
 * unchanged and lets an arc without a destination through; exportGraph is what refuses it.
 * createPathLink makes the links of one direction, so a two-way arc needs it twice.
 */
#include "engine/convert/layouts/path_graph.h"

#include "base/cancellation.h"
#include "engine/convert/ids.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"

#include <fmt/format.h>

namespace quorvik::engine::convert {

namespace {

/// A turnout has room for any number of waiting vehicles.
constexpr int TURNOUT_WAIT_CAPACITY = 100;
constexpr double SECONDS_PER_HOUR = 3600;

/// The layout arc's own name, which follows the layout key and a tab in the id.
Symbol layoutArcName(Symbol arcId)
{
    const std::string& id = arcId.Text();
    const std::size_t tab = id.find('\t');
    if (tab == std::string::npos)
        return ""_sym;
    // "1.0\tA1" and "1.0\tA1\t2" both give "A1"; when there is no second tab, npos makes substr
    // run to the end.
    const std::size_t end = id.find('\t', tab + 1);
    return Symbol(std::string_view(id).substr(tab + 1, end == std::string::npos ? end : end - tab - 1));
}

} // namespace

void exportNode(CpnModel& model, PathManager& paths, const CvNodeTable& nodes, const SlotSet<Symbol>& forcedStandbyIds)
{
    // Ports that lie on a node whose graph node is not made yet.
    SlotMap<Symbol, SlotSet<Ptr<Port>>> pending;
    for (const auto& [owner, node] : nodes) {
        const auto location = MakeRef<CpnLocation>(node->X, node->Y);
        const int waitCapacity =
            forcedStandbyIds.Contains(node->Id) ? TURNOUT_WAIT_CAPACITY : node->Standby.value_or(0);

        // Ports without a MappedNode, such as those along an arc, come this way too and get graph
        // nodes of their own; a port on a node shares that node's.
        if (!node->MappedNode) {
            const Ptr<GraphNode> graphNode = paths.CreateGraphNodeIfNA(node->Id, node->Name, node->OutputId,
                                                                       node->LayoutId, waitCapacity, location, model);
            // The table may list a port before its node. Such a port waits in pending until the
            // node is made here; one listed after its node is registered at once in the other
            // branch.
            if (const Ptr<SlotSet<Ptr<Port>>> ports = pending.Find(node->Id)) {
                paths.RegisterGraphNode(*ports, *graphNode);
                pending.Remove(node->Id);
            }
        } else {
            const Symbol targetId = nodes.At(node->MappedNode)->Id;
            auto& ports = pending.GetOrAdd(targetId);
            if (const Ptr<Port> port = model.GetPort(node->Id))
                ports.Add(port);
            if (const Ptr<GraphNode> graphNode = paths.get_Item(targetId)) {
                paths.RegisterGraphNode(ports, *graphNode);
                pending.Remove(targetId);
            }
        }
        model.Locations().Set(node->Id, location);
    }
}

CvArcTable exportArc(const CpnModel& model, Symbol layoutKey, const CvNodeTable& nodes)
{
    CvNodeTable starts;
    PortsOnArcTable portsOnArcs;
    for (const auto& [owner, node] : nodes) {
        // Only arcs that start in this layout are exported, but ports and arc ends are taken from
        // the whole table, so an arc may end in another layout.
        if (node->LayoutId == layoutKey)
            starts.Add(owner, node);
        if (node->MappedArc)
            portsOnArcs.GetOrAdd(node->MappedArc).push_back(node);
    }
    return exportArc(model, starts, nodes, portsOnArcs);
}

CvArcTable exportArc(const CpnModel& model, const CvNodeTable& starts, const CvNodeTable& nodes,
                     const PortsOnArcTable& portsOnArcs)
{
    // With a model in metres this is 1000, so a limit of 3.6 km/h becomes 3.6 * 1000 / 3600 = 1
    // unit a second.
    const double unitsPerKilometre = CpnModel::CalculateAlignmentOfLength(model.UnitOfLength(), UnitOfLength::km);
    CvArcTable arcs;
    for (const auto& [owner, start] : starts) {
        const Symbol layoutKey = start->LayoutId;
        for (const Ptr<models::Arc> arc : start->DirectConnectedArcs) {
            auto cvArc = MakeRef<CvArc>();
            cvArc->Id = createUniqueId(layoutKey, *arc);
            cvArc->Name = cvArc->Id;
            cvArc->OutputId = ToSymbol(arc->Name());
            cvArc->LayoutId = layoutKey;
            cvArc->StartNode = start;
            if (const Ptr<models::PathPoint> destination = arc->Destination())
                cvArc->EndNode = nodes.At(destination);
            cvArc->Twoway = arc->Twoway().value_or(false);
            // The layout gives km/h; the graph wants model units a second.
            cvArc->Limit = arc->Limit() ? arc->Limit().value() * unitsPerKilometre / SECONDS_PER_HOUR : -1;
            // AddMappedPort measures from StartNode, which must be set by now, and sorts the ports
            // by distance whatever their order here.
            if (const Ptr<const List<Ref<CvNode>>> ports = portsOnArcs.Find(arc))
                for (const Ref<CvNode>& port : *ports)
                    cvArc->AddMappedPort(port);
            arcs.Set(arc, cvArc);
        }
    }
    return arcs;
}

void exportGraph(CpnModel& model, PathManager& paths, const CvArcTable& arcs, const SlotSet<Symbol>& twoWayNames,
                 const std::stop_token& cancellation)
{
    for (const auto& [owner, arc] : arcs) {
        // This check must come before the lines below, where the end's id and Angle read EndNode.
        if (!arc->EndNode)
            throw Error(fmt::format("The arc \"{}\" leads nowhere.", arc->OutputId));
        const bool isTwoway = arc->Twoway || twoWayNames.Contains(layoutArcName(arc->Id));
        const Symbol startId = arc->StartNode->Id;
        const Symbol endId = arc->EndNode->Id;
        const Ptr<GraphArc> graphArc = paths.CreateArcIfNA(arc->Id, arc->Name, arc->OutputId, startId, endId,
                                                           arc->Limit, isTwoway, arc->Angle(), model);
        createPathLink(paths, *graphArc, false, startId, endId, arc->Ports, cancellation);
        if (isTwoway) {
            // On the way back the port nearest the end is met first.
            const List<Ref<CvNode>> backwards(arc->Ports.rbegin(), arc->Ports.rend());
            createPathLink(paths, *graphArc, true, endId, startId, backwards, cancellation);
        }
    }
}

void createPathLink(PathManager& paths, GraphArc& arc, bool reverse, Symbol fromId, Symbol toId,
                    const List<Ref<CvNode>>& ports, const std::stop_token& cancellation)
{
    // Ports P1 and P2 between A and B give the links [A] to P1, [A, P1] to P2 and [A, P1, P2] to
    // B; without ports only [A] to B is made.
    List<Symbol> passed{fromId};
    for (const Ref<CvNode>& port : ports) {
        ThrowIfCancelled(cancellation);
        paths.CreateGraphLink(passed, port->Id, arc, reverse);
        passed.push_back(port->Id);
        arc.AddPort(port->Id);
    }
    paths.CreateGraphLink(passed, toId, arc, reverse);
}

} // namespace quorvik::engine::convert
