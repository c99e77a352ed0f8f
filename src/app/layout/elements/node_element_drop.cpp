/*
 * Settles what becomes of a path node when its drag ends. Node_ManipulationCompleted tries the
 * outcomes in a fixed order: a merge into a node it lies on, then a refusal over a station, then
 * the grid snap or a plain correction at the floor's edge. Positions live twice, as cells in the
 * model node and as a pixel box (X, Y, H, V) on the floor, and each outcome has to leave the two
 * in step before OnSizeUpdated tells the arcs. The merge waits for the user, so its pointers are
 * tested again after the wait.
 */
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/value_helpers.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <cmath>

namespace quorvik::app {
namespace {

// Looks only at arcs leaving `from` and compares the end by identity; an arc running the other way
// does not count.
bool reaches(const models::PathPoint& from, const models::PathPoint* to)
{
    return std::ranges::any_of(from.Arcs(),
                               [&](const Ref<models::Arc>& arc) { return arc->Destination().Get() == to; });
}

} // namespace

// Relies on KeepX and KeepY from the start of the drag. It does not announce the move, so the
// caller has to run OnSizeUpdated afterwards or the arcs stay at the dropped place.
void NodeElement::restore()
{
    _node->SetX(Utils::RoundPosition(KeepX));
    _node->SetY(Utils::RoundPosition(KeepY));
    placeOnNode();
}

bool NodeElement::droppedOnStation() const
{
    // The circle's centre is turned from pixels into cells, the unit of the station's box: at a
    // scale of 20, a centre at 110 is tested as 5.5. A centre exactly on the station's border
    // counts as inside.
    const double s = pixelScale();
    const double x = (X + H * 0.5) / s;
    const double y = (Y + V * 0.5) / s;
    for (const StationElement* element : _pane->GetStationElements()) {
        const models::Station& station = *element->MyStation();
        if (station.X() <= x && x <= station.X() + station.H() && station.Y() <= y && y <= station.Y() + station.V())
            return true;
    }
    return false;
}

void NodeElement::snapToGrid()
{
    const double s = pixelScale();
    const double step = _pane->MyLayout ? LayoutGridStep(*_pane->MyLayout) : 1.0;
    const CellPoint snapped =
        SnapNodeToGrid({_node->X(), _node->Y()}, step, _pane->GridSize_W / s, _pane->GridSize_H / s);
    _node->SetX(snapped.x);
    _node->SetY(snapped.y);
    // The circle's centre lies DefaultNodeSize pixels beyond the scaled node position. With a
    // scale of 20, H of 10 and a node at 3, the box starts at 60 + 10 - 5 = 65.
    double x = s * _node->X() + DefaultNodeSize - H * 0.5;
    double y = s * _node->Y() + DefaultNodeSize - V * 0.5;
    // A circle snapped beyond the floor comes back so that it ends at the edge.
    if (x < 0) {
        // The node is worked back from the corrected box. With the same numbers, a circle flush
        // with the left edge gives (5 - 10) / 20 = -0.25, so a slightly negative node position is
        // valid.
        x = 0;
        _node->SetX(Utils::RoundPosition((H * 0.5 - DefaultNodeSize) / s));
    }
    if (x + H > _pane->GridSize_W) {
        x = _pane->GridSize_W - H;
        _node->SetX(Utils::RoundPosition((x + H * 0.5 - DefaultNodeSize) / s));
    }
    if (y < 0) {
        y = 0;
        _node->SetY(Utils::RoundPosition((V * 0.5 - DefaultNodeSize) / s));
    }
    if (y + V > _pane->GridSize_H) {
        y = _pane->GridSize_H - V;
        _node->SetY(Utils::RoundPosition((y + V * 0.5 - DefaultNodeSize) / s));
    }
    SetBox(x, y, H, V);
}

QCoro::Task<> NodeElement::Node_ManipulationCompleted(bool notJoin)
{
    // Taken before the base class ends the drag, so that a correction made there shows as a
    // difference further down.
    const QPointF before(X, Y);
    FloatingContent_ManipulationCompleted();
    if (!_pane)
        co_return;
    // False also stands for a declined or refused merge, so a node that was put back still passes
    // the station test and the alignment below.
    bool merged = false;
    if (!notJoin && !_pane->ActiveArcLinkElement) {
        auto merging = mergeStage();
        merged = co_await Tasks::Guard(this, std::move(merging));
    }
    bool refused = false;
    if (!notJoin && !merged && droppedOnStation()) {
        restore();
        refused = true;
    }
    if (!merged && !refused) {
        // Aligned, the node snaps from where it was dropped, and the grid's own edge rule brings its circle onto the
        // floor. Otherwise a circle made where it would stand out of the floor is drawn back onto it, and the node
        // goes with it, so that the floor stores what it shows.
        if (_pane->DrawGridFlg && _pane->DoAlignGrid) {
            snapToGrid();
        } else if (QPointF(X, Y) != before) {
            const double s = pixelScale();
            _node->SetX(Utils::RoundPosition((X + H * 0.5 - DefaultNodeSize) / s));
            _node->SetY(Utils::RoundPosition((Y + V * 0.5 - DefaultNodeSize) / s));
        }
    }
    _pane->ClearSelectedNodeCancelFlg = true;
    OnSizeUpdated();
}

QCoro::Task<bool> NodeElement::mergeStage()
{
    const QPointer<LayoutPane> pane(_pane);
    const QPointer<ProjectPane> projectPane(ElementSupport::ProjectPaneOf(pane));
    // Nodes touch when their centres are less than this circle's diameter apart. With H at 10, a
    // distance of 9.4 merges and exactly 10 does not. The first match in the pane's order is
    // taken, not the nearest.
    const QPointF centre(X + H * 0.5, Y + V * 0.5);
    QPointer<NodeElement> target;
    for (NodeElement* other : pane->GetNodeElements()) {
        if (other == this)
            continue;
        const QPointF there(other->X + other->H * 0.5, other->Y + other->V * 0.5);
        if (std::hypot(there.x() - centre.x(), there.y() - centre.y()) < H) {
            target = other;
            break;
        }
    }
    bool merged = false;
    if (target) {
        // Only the dropped node is checked, because it is the one a merge deletes; the target
        // keeps its identity.
        if (const auto route = CheckStaticTransportActivities(pane)) {
            auto showing = ElementSupport::ShowRefusal(pane.data(),
                                                       {"NodeElement__StaticTransDeleteMessage", route->toStdString()});
            co_await Tasks::Guard(this, std::move(showing));
            restore();
            OnSizeUpdated();
        } else {
            const QStringList names = {ElementSupport::TextOf(_node->Name()),
                                       ElementSupport::TextOf(target->MyNode()->Name())};
            auto asking =
                MsgDialog::OkCancelDialogDefaultCancel(pane, QStringLiteral("NodeElement__MergeMessage"), names);
            const MsgDialog::Result answer = co_await Tasks::Guard(this, std::move(asking));
            // The target or the pane may have gone while the question was open, and a yes then
            // counts as a no.
            if (answer == MsgDialog::Result::Ok && target && pane) {
                merge(*target);
                merged = true;
            } else {
                restore();
                OnSizeUpdated();
            }
        }
    }
    // Runs on every path that gets here, even when no target was found.
    if (projectPane)
        projectPane->ReDrawAgentDesigner();
    co_return merged;
}

void NodeElement::merge(NodeElement& target)
{
    // Arcs are moved first and the node is deleted last. A port with arcs to both nodes loses the
    // one to the dropped node; a port with an arc to the dropped node alone has it redirected to
    // the kept one.
    models::Node& dropped = *_node;
    models::Node& kept = *target.MyNode();
    LayoutPane& pane = *_pane;
    // The arcs that would repeat one of the kept node's, or run from it to itself, are deleted.
    const auto deleteAll = [&](const std::vector<Ref<models::Arc>>& arcs) {
        for (const Ref<models::Arc>& arc : arcs)
            pane.DeleteArc(*arc, false);
    };
    for (PortElement* element : pane.GetPortElements(nullptr)) {
        std::vector<Ref<models::Arc>> repeated;
        models::Port& port = *element->MyPort();
        for (const Ref<models::Arc>& arc : port.Arcs().ToList()) {
            if (arc->Destination().Get() != &dropped)
                continue;
            if (reaches(port, &kept))
                repeated.push_back(arc);
            else
                pane.Arc_ChangeDestination(*arc, element, &target);
        }
        deleteAll(repeated);
    }
    // Every node's arcs into the dropped node move, not only those of the nodes before the kept one.
    for (NodeElement* element : pane.GetNodeElements()) {
        if (element == this)
            continue;
        std::vector<Ref<models::Arc>> repeated;
        models::Node& node = *element->MyNode();
        for (const Ref<models::Arc>& arc : node.Arcs().ToList()) {
            if (arc->Destination().Get() != &dropped)
                continue;
            // An arc from the kept node into the dropped one would become a loop on the kept node,
            // so it goes with the repeated ones.
            if (element == &target || reaches(node, &kept))
                repeated.push_back(arc);
            else
                pane.Arc_ChangeDestination(*arc, element, &target);
        }
        deleteAll(repeated);
    }
    std::vector<Ref<models::Arc>> repeated;
    // Arc_ChangeSource takes arcs away from the dropped node, so the loop walks the result of
    // ToList and not the live collection. If both nodes lead to C, the dropped node's arc to C is
    // deleted.
    for (const Ref<models::Arc>& arc : dropped.Arcs().ToList()) {
        if (arc->Destination().Get() == &kept || reaches(kept, arc->Destination().Get()))
            repeated.push_back(arc);
        else
            pane.Arc_ChangeSource(*arc, this, &target);
    }
    deleteAll(repeated);
    // Looked up before the deletion, after which this function uses neither node view again.
    const QPointer<ProjectPane> projectPane(ElementSupport::ProjectPaneOf(&pane));
    pane.DeleteNode(dropped, false);
    if (projectPane)
        projectPane->ActivityReload();
}

} // namespace quorvik::app
