#pragma once

#include "base/slot_set.h"
#include "engine/convert/cv_graph.h"

#include <stop_token>

// From the converter's graph to a path graph: the model's, or an agent's own.

namespace quorvik::engine {
class GraphArc;
} // namespace quorvik::engine

namespace quorvik::engine::convert {

/// Makes a graph node for each of the nodes, except that a port that lies on a node becomes another name for that.
/// The nodes in `forcedStandbyIds` are turnouts, with room for any number of waiting vehicles.
void exportNode(CpnModel& model, PathManager& paths, const CvNodeTable& nodes,
                const SlotSet<Symbol>& forcedStandbyIds = {});

/// The arcs that start at those of the nodes that belong to the layout.
CvArcTable exportArc(const CpnModel& model, Symbol layoutKey, const CvNodeTable& nodes);
/// The arcs that start at `starts`, all of one layout, and end at any of `nodes`.
CvArcTable exportArc(const CpnModel& model, const CvNodeTable& starts, const CvNodeTable& nodes,
                     const PortsOnArcTable& portsOnArcs);

/// Makes the graph's arcs and the ways along them. The arcs named in `twoWayNames` may be travelled both ways.
void exportGraph(CpnModel& model, PathManager& paths, const CvArcTable& arcs, const SlotSet<Symbol>& twoWayNames = {},
                 const std::stop_token& cancellation = {});

/// Lays the ways along one direction of an arc: from each point of it to every later one, ports included.
/// The ways grow with the square of the ports, so the cancellation is looked at for each port.
void createPathLink(PathManager& paths, GraphArc& arc, bool reverse, Symbol fromId, Symbol toId,
                    const List<Ref<CvNode>>& ports, const std::stop_token& cancellation = {});

} // namespace quorvik::engine::convert
