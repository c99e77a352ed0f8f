#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/convert/convert_fwd.h"

#include <optional>

// The converter's own graph, which stands between the layouts and the path graphs that are exported from it.
// Elements may read it while they are built, but must keep no pointer into it.

namespace quorvik::engine {

/// A node or a port of a layout.
struct CvNode
{
    Symbol Id = {};
    Symbol Name = {};
    Symbol OutputId = {};
    Symbol LayoutId = {};
    /// In model units. For a port this is where it meets the path network.
    double X = 0;
    double Y = 0;
    /// The waiting places; absent for a port.
    std::optional<int> Standby = {};
    Ptr<models::PathPoint> Owner = {};
    /// For a port: its station, and the node or the arc on which it lies, if any.
    Ptr<Station> Parent = {};
    Ptr<models::Node> MappedNode = {};
    Ptr<models::Arc> MappedArc = {};
    /// The arcs that start here.
    List<Ptr<models::Arc>> DirectConnectedArcs = {};
    /// For a node: the ports that lie on it.
    List<Symbol> MappedPortIds = {};
};

/// An arc of a layout, with the ports that lie on it.
struct CvArc
{
    Symbol Id = {};
    Symbol Name = {};
    Symbol OutputId = {};
    Symbol LayoutId = {};
    Ref<CvNode> StartNode = {};
    Ref<CvNode> EndNode = {};
    bool Twoway = false;
    /// In model units per second; -1 for none.
    double Limit = -1;
    /// The ports from the start onwards, and how far from it each one lies.
    List<Ref<CvNode>> Ports = {};
    List<double> Distances = {};

    /// Whole degrees in (0, 360]: 360 points along +x and 90 along +y. An arc of no length has 360.
    double Angle() const;
    /// A port as far from the start as a listed one goes before that.
    void AddMappedPort(const Ref<CvNode>& port);

    static double getDistance(const CvNode& a, const CvNode& b);
};

using CvNodeTable = SlotMap<Ptr<models::PathPoint>, Ref<CvNode>>;
using CvArcTable = SlotMap<Ptr<models::Arc>, Ref<CvArc>>;
/// The ports that lie along each arc, in the order in which they were converted.
using PortsOnArcTable = SlotMap<Ptr<models::Arc>, List<Ref<CvNode>>>;

} // namespace quorvik::engine
