/*
 * Puts new stations, ports, nodes and notes on the layout and copies the selected stations and
 * nodes. A new model object goes into the layout model, gets a view on the canvas, and the view is
 * listed in the pane. The name generators read those lists, so a view must be listed before the
 * next name of its kind is asked for. Places come from shared pointer state such as RightTappedPt,
 * in pixels, and are divided by PixelScale to give the units the models keep. Copying takes
 * stations with their ports first, then nodes, then the arcs whose two ends were both copied.
 */
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/layout/elements/annotation_element.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "base/rounding.h"
#include "models/document/document.h"

#include <QGraphicsRectItem>

#include <algorithm>
#include <cmath>

namespace quorvik::app {

namespace {

/// The first name "prefix<n>", n counting up from `start`, that no model object behind the views carries.
template <class View, class NameOf>
QString firstFreeName(const char* prefix, int start, const QList<QPointer<View>>& views, NameOf nameOf)
{
    // Names are read through the views, so a view that has been destroyed or an object without a
    // name blocks no number.
    QSet<QString> taken;
    for (const QPointer<View>& view : views)
        if (view)
            if (const std::optional<std::string> name = nameOf(*view))
                taken.insert(QString::fromStdString(*name));
    // Gaps are filled again: with F1 and F3 taken and a start of 1, F1 is rejected and F2 is
    // returned.
    for (int number = start;; ++number) {
        const QString candidate = QString::fromLatin1(prefix) + QString::number(number);
        if (!taken.contains(candidate))
            return candidate;
    }
}

/// The unit column (or row) of a station that holds a coordinate: the first k with corner + k ≤ p ≤ corner + k + 1,
/// else the far edge.
int unitIndex(double corner, double p, int cells)
{
    // A coordinate on the line between two units goes to the lower one: with corner 2, p = 4
    // already fits k = 1 (from 3 to 4), so k = 2 is not tried.
    for (int k = 0; k < cells; ++k)
        if (corner + k <= p && p <= corner + k + 1)
            return k;
    // This also catches a p before the corner, and one in the fraction of a cell after the last
    // whole unit.
    return cells;
}

/// The stations of a layout, in grid cells.
std::vector<CellBox> stationBoxes(const models::Layout& layout)
{
    std::vector<CellBox> boxes;
    for (const Ref<models::Station>& station : layout.Stations())
        boxes.push_back({station->X(), station->Y(), station->H(), station->V()});
    return boxes;
}

} // namespace

// Names

QString LayoutPane::GenerateStationName(int start) const
{
    return firstFreeName("F", start, StationElements, [](const StationElement& view) {
        return view.MyStation() ? view.MyStation()->Name() : std::nullopt;
    });
}

QString LayoutPane::GeneratePortName(int start) const
{
    return firstFreeName("P", start, PortElements,
                         [](const PortElement& view) { return view.MyPort() ? view.MyPort()->Name() : std::nullopt; });
}

QString LayoutPane::GenerateNodeName(int start) const
{
    return firstFreeName("N", start, NodeElements,
                         [](const NodeElement& view) { return view.MyNode() ? view.MyNode()->Name() : std::nullopt; });
}

QString LayoutPane::GenerateArcName(int start) const
{
    return firstFreeName("AR", start, ArcLinkElements,
                         [](const ArcLinkElement& view) { return view.MyArc() ? view.MyArc()->Name() : std::nullopt; });
}

QString LayoutPane::GenerateAnnotationName(int start) const
{
    return firstFreeName("A", start, AnnotationElements, [](const AnnotationElement& view) {
        return view.MyAnnotation() ? view.MyAnnotation()->Name() : std::nullopt;
    });
}

// Stations

void LayoutPane::LayoutCanvas_CreateStation_Click()
{
    const std::string name = GenerateStationName(1).toStdString();
    auto station = MakeRef<models::Station>(name);
    station->SetDesc(name);
    const double step = GridStep();
    // A rectangle of width 0 does not count as drawn; the station then gets its default size at
    // the free box or at the pressed point.
    if (CurrentRect && CurrentRect->rect().width() != 0) {
        // The size is rounded up to whole grid steps: 130 pixels at 50 pixels per unit with a step
        // of 1 is 2.6, which becomes 3. The position is only rounded here and is snapped at the
        // end of the method.
        station->SetH(TolerantCeiling(CurrentRect->rect().width() / PixelScale / step) * step);
        station->SetV(TolerantCeiling(CurrentRect->rect().height() / PixelScale / step) * step);
        station->SetX(RoundHalfEven(CurrentRect->pos().x() / PixelScale, 2));
        station->SetY(RoundHalfEven(CurrentRect->pos().y() / PixelScale, 2));
    } else if (MenuByKeyboard) {
        // The default side grows with the scale of the layout: at twice DEFAULT_PIXEL_SCALE it is
        // twice DEFAULT_STATION_SIZE, then rounded up to whole steps.
        const double side = TolerantCeiling(DEFAULT_STATION_SIZE * PixelScale / DEFAULT_PIXEL_SCALE / step) * step;
        // A menu opened by key has no point the user chose, so the box is looked for around the
        // menu's point, given the stations that already stand there and the size of the floor. The
        // new station is added to the layout further down, so it is not among its own obstacles.
        const CellBox box =
            FreeStationBox({RightTappedPt.x() / PixelScale, RightTappedPt.y() / PixelScale}, side, side,
                           stationBoxes(*MyLayout), step, GridSize_W / PixelScale, GridSize_H / PixelScale);
        station->SetH(box.H);
        station->SetV(box.V);
        station->SetX(box.X);
        station->SetY(box.Y);
    } else {
        const double side = TolerantCeiling(DEFAULT_STATION_SIZE * PixelScale / DEFAULT_PIXEL_SCALE / step) * step;
        station->SetH(side);
        station->SetV(side);
        station->SetX(RoundHalfEven(PointerPressedPt.x() / PixelScale, 2));
        station->SetY(RoundHalfEven(PointerPressedPt.y() / PixelScale, 2));
    }
    station->SetColor(std::nullopt);
    MyLayout->Stations().Add(station);

    auto* element = new StationElement(station, this);
    AddToCanvas(element);
    StationElements.append(element);
    indexView(station.Get(), element);
    // A new station is placed as a dropped one: snapped to the grid, its position written back.
    element->IsMovable = true;
    element->Station_ManipulationCompleted();
    element->IsMovable = false;
}

// Ports

void LayoutPane::LayoutCanvas_CreatePort(StationElement* stationElement)
{
    if (!stationElement)
        return;
    const Ref<models::Station>& station = stationElement->MyStation();
    const QPointF p(RightTappedPt.x() / PixelScale, RightTappedPt.y() / PixelScale);
    // One port per unit of the outline: a station of 3 by 2 takes 2 * (3 + 2) = 10 ports.
    const int capacity = 2 * TruncateToInt(station->H() + station->V());
    if (stationElement->GetWithinRangePorts().Count() >= capacity) {
        refusePort();
        return;
    }
    const std::string name = GeneratePortName(1).toStdString();
    // Called before PortPointList is read below, since the choice of slot depends on its indices
    // and existPort marks.
    stationElement->CreateLatestPortPoint(false);

    const int width = TruncateToInt(std::floor(station->H()));
    const int depth = TruncateToInt(std::floor(station->V()));
    // From here to the search, i and j turn from the tapped cell into a slot on the outline. One
    // of them is moved just outside the cells: -1 is the left or top edge, width or depth the
    // right or bottom edge, while the other keeps its column or row.
    int i = unitIndex(station->X(), p.x(), width);
    int j = unitIndex(station->Y(), p.y(), depth);
    // The halves are whole numbers, so the middle column of an odd width counts as right: with
    // width 5 the half is 2, and column 2 fails 2 + 1 <= 2.
    const int halfWidth = width / 2;
    const int halfDepth = depth / 2;
    // The cell goes to the nearest edge of its quarter; equal distances go to the left or right edge.
    const bool left = i + 1 <= halfWidth;
    const bool upper = j + 1 <= halfDepth;
    // In a station of 4 by 4, cell (1, 0) has i > j and becomes slot (1, -1) on the top edge; cell
    // (0, 0) is a tie and becomes (-1, 0) on the left edge.
    if (left && upper) {
        if (i > j)
            j = -1;
        else
            i = -1;
    } else if (left) {
        if (i > depth - j - 1)
            j = depth;
        else
            i = -1;
    } else if (upper) {
        // The distance to the right edge is width - i - 1: with width 4, cell (3, 1) is 0 cells
        // from the right and 1 from the top, so it becomes (4, 1).
        if (width - i - 1 > j)
            j = -1;
        else
            i = width;
    } else {
        if (width - i - 1 > depth - j - 1)
            j = depth;
        else
            i = width;
    }

    const std::vector<PortPoint>& outline = stationElement->PortPointList;
    const auto matching = std::find_if(outline.begin(), outline.end(),
                                       [&](const PortPoint& slot) { return slot.xIndex == i && slot.yIndex == j; });
    const PortPoint* chosen = nullptr;
    if (matching != outline.end() && !matching->existPort) {
        chosen = &*matching;
    } else {
        // When the wanted slot is taken, the search goes on from the one after it and wraps round:
        // with 10 slots and slot 8 taken, it tries 9, 0, 1 and so on. When no slot has the wanted
        // indices, it starts at 0. An empty outline skips the loop, so the remainder is never
        // taken by zero.
        const std::size_t first = matching == outline.end() ? 0 : std::size_t(matching - outline.begin()) + 1;
        for (std::size_t tried = 0; tried < outline.size() && !chosen; ++tried) {
            const PortPoint& slot = outline[(first + tried) % outline.size()];
            if (!slot.existPort)
                chosen = &slot;
        }
    }
    // Every slot taken although fewer ports stand on them (two ports on one slot): there is no place to put it.
    if (!chosen) {
        refusePort();
        return;
    }

    auto port = MakeRef<models::Port>(name);
    // The model keeps the slot's indices on the station's outline, not a place on the floor; the
    // floor position goes to the view alone.
    port->SetX(chosen->xIndex);
    port->SetY(chosen->yIndex);
    const double x = chosen->x;
    const double y = chosen->y;
    station->Ports().Add(port);
    auto* element = new PortElement(x, y, port, stationElement, this);
    AddToCanvas(element);
    PortElements.append(element);
    indexView(port.Get(), element);
    // The texts are laid out last, when the new port is already in the model and on the canvas.
    stationElement->LayOutTexts();
}

void LayoutPane::refusePort()
{
    // Shown without waiting: the menu that asked has returned by the time the box closes.
    Tasks::Spawn<MsgDialog::Result>(
        this, MsgDialog::SimpleDialog(this, QStringLiteral("StationElement__AddPort_NoMoreSpaceError")),
        [](MsgDialog::Result) {});
}

// Nodes

void LayoutPane::LayoutCanvas_CreateNode_Click()
{
    CreateNodeElement(false);
}

NodeElement* LayoutPane::CreateNodeElement(bool atPointer)
{
    auto node = MakeRef<models::Node>(GenerateNodeName(1).toStdString());
    // Both points are in pixels. The node's position lies DefaultNodeSize to the left of and above
    // the point: with a size of 10 and 50 pixels per unit, x = 260 gives (260 - 10) / 50 = 5.
    const QPointF point = atPointer ? NowPointerPoint : RightTappedPt;
    node->SetX(RoundHalfEven((point.x() - NodeElement::DefaultNodeSize) / PixelScale, 2));
    node->SetY(RoundHalfEven((point.y() - NodeElement::DefaultNodeSize) / PixelScale, 2));
    MyLayout->Nodes().Add(node);
    auto* element = new NodeElement(node, this);
    AddToCanvas(element);
    NodeElements.append(element);
    indexView(node.Get(), element);
    // The task is not awaited, so the caller may get the element before that work has finished.
    Tasks::Spawn(element, element->Node_ManipulationCompleted(true));
    return element;
}

// Notes

void LayoutPane::LayoutCanvas_Annotation_Click()
{
    auto annotation = MakeRef<models::Annotation>();
    // Numbering starts after annotationIndex, not at 1: with an index of 4 the first name tried is
    // A5, even if A2 is free.
    annotation->SetName(GenerateAnnotationName(annotationIndex + 1).toStdString());
    annotation->SetText(std::string());
    annotation->SetX(RoundHalfEven(RightTappedPt.x() / PixelScale, 2));
    annotation->SetY(RoundHalfEven(RightTappedPt.y() / PixelScale, 2));
    MyLayout->Annotations().Add(annotation);
    auto* element = new AnnotationElement(annotation, this);
    AddToCanvas(element);
    AddAnnotationElements(element);
    if (MyProjectPane)
        MyProjectPane->ShowAnnotationAttribute(element);
}

// Duplication

void LayoutPane::LayoutCanvas_DuplicateElement_Click()
{
    if (SelectedStationElementList.isEmpty() && SelectedNodeElementList.isEmpty() && SelectedArcList.empty())
        return;
    std::vector<StationElement*> stations;
    for (const QPointer<StationElement>& view : SelectedStationElementList)
        if (view)
            stations.push_back(view);
    std::vector<NodeElement*> nodes;
    for (const QPointer<NodeElement>& view : SelectedNodeElementList)
        if (view)
            nodes.push_back(view);
    // Y grows downwards, so the smallest Y is the topmost view.
    const auto byTop = [](const FloatingContent* a, const FloatingContent* b) { return a->Y < b->Y; };
    const auto topStation = std::min_element(stations.begin(), stations.end(), byTop);
    const auto topNode = std::min_element(nodes.begin(), nodes.end(), byTop);
    // A selection of arcs alone passes the first test but ends here: the copies are placed
    // relative to a station or node, and there is none.
    if (topStation == stations.end() && topNode == nodes.end())
        return;
    // The topmost view is what lands at the tapped point; on equal heights the station wins. With
    // a station at (100, 300), a node at (400, 200) and a tap at (500, 500), the node is the
    // reference and the offset is (100, 300), before the views adjust it.
    QPointF reference;
    if (topStation != stations.end())
        reference = QPointF((*topStation)->X, (*topStation)->Y);
    if (topNode != nodes.end() && (topStation == stations.end() || (*topNode)->Y < (*topStation)->Y))
        reference = QPointF((*topNode)->X, (*topNode)->Y);
    QPointF offset = RightTappedPt - reference;
    // Each view receives the offset the one before it returned, and the final value serves all
    // copies. It must be settled before the first copy is made, or the copies would not keep their
    // arrangement.
    for (StationElement* view : stations)
        offset = view->FloatingContent_CalcDistance(offset, 1.0);
    for (NodeElement* view : nodes)
        offset = view->FloatingContent_CalcDistance(offset, 1.0);

    // Copied view → its copy, in the order of copying.
    std::vector<std::pair<PortElement*, PortElement*>> portCopies;
    std::vector<std::pair<NodeElement*, NodeElement*>> nodeCopies;
    {
        const RelinkHold hold(*this);
        for (StationElement* view : stations)
            duplicateStation(*view, offset, portCopies);
        for (NodeElement* view : nodes) {
            const models::Node& original = *view->MyNode();
            // Only the colour and the shifted position are taken over; the name is new, as names
            // are told apart by number.
            auto node = MakeRef<models::Node>(GenerateNodeName(1).toStdString());
            node->SetX(RoundHalfEven(original.X() + offset.x() / PixelScale, 2));
            node->SetY(RoundHalfEven(original.Y() + offset.y() / PixelScale, 2));
            node->SetColor(original.Color());
            MyLayout->Nodes().Add(node);
            auto* element = new NodeElement(node, this);
            AddToCanvas(element);
            // Listed within the pass, because GenerateNodeName reads NodeElements: otherwise the
            // next copy would get the same name.
            NodeElements.append(element);
            indexView(node.Get(), element);
            nodeCopies.emplace_back(view, element);
            Tasks::Spawn(element, element->Node_ManipulationCompleted(true));
        }

        // Finds the copy that stands for an arc's old destination, or null if that end was not
        // copied.
        const auto copyOf = [&](const models::PathPoint* destination) -> FloatingContent* {
            for (const auto& [copied, copy] : portCopies)
                if (copied->MyPort().Get() == destination)
                    return copy;
            for (const auto& [copied, copy] : nodeCopies)
                if (copied->MyNode().Get() == destination)
                    return copy;
            return nullptr;
        };
        // An arc is copied only if it ends at a copied port or node. With P1 and P2 copied as P3
        // and P4, an arc from P1 to P2 gives one from P3 to P4, while an arc from P1 to an
        // unselected node is left out.
        const auto copyArcs = [&](const models::PathPoint& original, FloatingContent* source,
                                  models::PathPoint& start) {
            for (const Ref<models::Arc>& arc : original.Arcs().ToList()) {
                FloatingContent* destination = copyOf(arc->Destination().Get());
                if (!destination)
                    continue;
                auto copy = MakeRef<models::Arc>(GenerateArcName(1).toStdString());
                copy->SetDestination(Ptr<models::DocumentObject>(pathPointOfView(destination).Get()));
                start.Arcs().Add(copy);
                addArcView(source, destination, copy);
            }
        };
        // Arcs wait until all ports and nodes have copies, since an arc may lead to one that was
        // copied later than its start.
        for (const auto& [copied, copy] : portCopies)
            copyArcs(*copied->MyPort(), copy, *copy->MyPort());
        for (const auto& [copied, copy] : nodeCopies)
            copyArcs(*copied->MyNode(), copy, *copy->MyNode());
        ViewAllPortNodeAsync(true);
    }
    if (MyProjectPane)
        MyProjectPane->ActivityReload();
}

// Copies one station with its ports and appends each pair of old and new port views to portCopies,
// which the caller needs to copy the arcs. The offset is in pixels.
void LayoutPane::duplicateStation(StationElement& view, QPointF offset,
                                  std::vector<std::pair<PortElement*, PortElement*>>& portCopies)
{
    const models::Station& original = *view.MyStation();
    auto station = MakeRef<models::Station>(GenerateStationName(1).toStdString());
    station->SetDesc(original.Desc());
    station->SetH(original.H());
    station->SetV(original.V());
    station->SetColor(original.Color());
    station->SetX(RoundHalfEven(original.X() + offset.x() / PixelScale, 2));
    station->SetY(RoundHalfEven(original.Y() + offset.y() / PixelScale, 2));
    MyLayout->Stations().Add(station);
    auto* element = new StationElement(station, this);
    AddToCanvas(element);
    StationElements.append(element);
    indexView(station.Get(), element);
    element->CreateLatestPortPoint(false);
    element->IsMovable = true;
    element->Station_ManipulationCompleted();
    element->IsMovable = false;
    element->Station_ManipulationCompleted();

    // Port views are children of the canvas, not of their station's view, so they are found by the
    // station they name. They are gathered before any copy is added to the same canvas.
    std::vector<PortElement*> ports;
    for (QGraphicsItem* child : LayoutCanvas->childItems())
        if (auto* port = dynamic_cast<PortElement*>(child); port && port->MyStationElement() == &view)
            ports.push_back(port);
    for (PortElement* copied : ports) {
        const models::Port& originalPort = *copied->MyPort();
        auto port = MakeRef<models::Port>(GeneratePortName(1).toStdString());
        // The slot indices are relative to the station, so they are copied without the offset.
        port->SetX(originalPort.X());
        port->SetY(originalPort.Y());
        port->SetColor(originalPort.Color());
        station->Ports().Add(port);
        // The view's place does take the offset: an X of 150 pixels, moved by 100 at 50 pixels per
        // unit, gives 5.
        auto* portElement = new PortElement((copied->X + offset.x()) / PixelScale,
                                            (copied->Y + offset.y()) / PixelScale, port, element, this);
        portElement->SetDirection(copied->Direction, PixelScale);
        AddToCanvas(portElement);
        PortElements.append(portElement);
        indexView(port.Get(), portElement);
        portCopies.emplace_back(copied, portElement);
        portElement->Target_ManipulationCompleted();
    }
    element->LayOutTexts();
}

// Gives the model behind a port or node view, the two kinds an arc can join here. Any other
// element, or null, gives null, so callers test the result where an end may be missing.
Ptr<models::PathPoint> LayoutPane::pathPointOfView(QObject* element)
{
    if (auto* port = qobject_cast<PortElement*>(element))
        return port->MyPort();
    if (auto* node = qobject_cast<NodeElement*>(element))
        return node->MyNode();
    return nullptr;
}

} // namespace quorvik::app
