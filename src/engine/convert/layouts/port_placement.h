#pragma once

#include "base/ptr.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/convert/convert_fwd.h"
#include "models/document/core/document_object.h"

#include <optional>
#include <utility>

// Where each port of a station meets the path network: on a node, at a point of an arc, at its own cell when it is
// part of the network itself, or else on the edge of its station. A place found for a port that had none is written
// into the port, so that the next conversion finds it there.
//
// All of this is in cells of the layout, before any offset or scale.

namespace quorvik::engine {

/// Hands the places that a conversion found for the ports of a snapshot to the same ports of the document that the
/// snapshot was taken from. It runs on the document's thread once the run is over; a port that has a place in the
/// document by then keeps it.
void CopyPortPlacements(const models::Project& snapshot, models::Project& document);

} // namespace quorvik::engine

namespace quorvik::engine::convert {

using PortSet = SlotSet<Ptr<models::Port>>;

/// The side of its station on which a port lies.
enum class DIRECTION
{
    TOP,
    BOTTOM,
    LEFT,
    RIGHT
};

/// A point of the layout, with the arc and the node on which it lies, if any.
struct PortNodePosition
{
    double X = 0;
    double Y = 0;
    Ptr<models::Arc> Arc;
    Ptr<models::Node> Node;
};

/// Places the port, makes its engine port and adds it to the converter's graph.
void exportPort(Conversion& conversion, models::Port& port, const models::Layout& layout, Symbol layoutKey,
                Station& station, double scale, double offsetX, double offsetY, const PortSet& connected);

/// The ports of the layout that are part of the path network themselves.
PortSet getConnectedArcPorts(const models::Layout& layout);
/// Adds the ports at which the arcs end.
void addPortInArc(const models::ObjectList<models::Arc>& arcs, PortSet& ports);
/// Whether the port has its place on the network already.
bool isMappedPort(const models::Port& port);

/// Finds the place of a port that has none and writes it into the port, or clears the port's place.
void calcPortNode(models::Port& port, const models::Layout& layout);
/// How far (px, py) lies from the line of an arc that starts at `start`. When that is less than `shortest`, `from`
/// and `to` become the arc's ends; otherwise they are left and `shortest` is returned.
double setTargetPortNodeByArc(double px, double py, double shortest, models::PathPoint& start, const models::Arc& arc,
                              Ptr<models::PathPoint>& from, Ptr<models::PathPoint>& to);
DIRECTION setPortDirection(const models::Port& port, std::optional<std::pair<Ptr<models::Port>, DIRECTION>> given);
/// The point of the port's arc nearest to (px, py), or the edge of its station when it has no arc.
PortNodePosition calculatePortNodePosition(const models::Port& port, double px, double py);
Ptr<models::Arc> getMappedArc(const models::Port& port);
/// Where the port's cell touches its station.
std::pair<double, double> correctByPortSize(const models::Port& port, double px, double py);

} // namespace quorvik::engine::convert
