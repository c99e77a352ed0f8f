/*
 * Draws an arc between two floor elements and lets the pointer inspect, split or delete it. The
 * element constructors go through attachEnds, which finds the pane and connects SizeUpdated of
 * both ends, so a moved port or node leads through ReDraw_src or ReDraw_dest and boxOf to new
 * geometry. The colour text is held apart from the pens: a change of it shows only after a repaint
 * by Redraw_ElementInfo or SetLineStyle. Menu and pointer handlers check the pane and the arc they
 * need, then hand the work to the layout pane, the project pane or the shared selection deletion.
 */
#include "app/layout/elements/arc_link_element.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QMenu>

#include <cmath>

namespace quorvik::app {
namespace {

using namespace ElementSupport;

const QColor ARC_GREY(150, 150, 150);
const QColor ARC_SELECTED(255, 0, 0);

/// The box an arc end reports: a top or bottom port is wider than high, so the start of an arc there is taken
/// from a half-size box and its end from the box turned a quarter.
struct EndBox
{
    double x;
    double y;
    // Height stands before width, as SetSourceSize and SetDestinationSize take them; the
    // positional initialisers in boxOf rely on this order, with V as height and H as width.
    double height;
    double width;
};

// Gives no box for null or for an object that is neither port nor node, so callers leave the arc's
// geometry as it was.
std::optional<EndBox> boxOf(const QObject* element, bool asSource)
{
    const auto* port = qobject_cast<const PortElement*>(element);
    const auto* node = qobject_cast<const NodeElement*>(element);
    if (port == nullptr && node == nullptr)
        return std::nullopt;
    // One branch needs the cast: PortElement and NodeElement share only a base, and the reference
    // then binds to the element itself without a copy.
    const FloatingContent& end = port != nullptr ? static_cast<const FloatingContent&>(*port) : *node;
    const bool acrossSide =
        port != nullptr && (port->Direction == PortDirection::TOP || port->Direction == PortDirection::BOTTOM);
    if (!acrossSide)
        return EndBox{end.X, end.Y, end.V, end.H};
    // For a port at X 100, Y 50 with V 10 and H 20, d is 5. As source it reports x 105, y 55,
    // height 5, width 10; as destination x 105, y 45, height 20, width 10, which keeps the centre
    // at 110, 55.
    const double d = std::abs(end.V - end.H) / 2;
    if (asSource)
        return EndBox{end.X + d, end.Y + d, end.V / 2, end.H / 2};
    return EndBox{end.X + d, end.Y - d, end.H, end.V};
}

} // namespace

QString ArcLinkElement::DefaultColor()
{
    return QStringLiteral("160,128,128,128");
}

// The arc must not be null, since its colour is read at once. attachEnds runs first because it
// sets the pane and the pen width; it paints grey while _arc is still empty, and the closing
// Redraw_ElementInfo puts the arc's colour on.
ArcLinkElement::ArcLinkElement(QObject* source, QObject* destination, Ref<models::Arc> arc)
    : AbstractLinkElement(source, destination, DEFAULT_STROKE_THICKNESS)
{
    useBrokenLine = false;
    useLineEdge = false;
    attachEnds(source, destination);
    _arc = std::move(arc);
    if (_arc->Color())
        _color = TextOf(_arc->Color());
    else
        SetMyColor(std::nullopt);
    Redraw_ElementInfo();
}

// The int reference only selects this overload. attachEnds has to come first here too, because the
// generated name needs the pane; without a pane the arc gets no name.
ArcLinkElement::ArcLinkElement(QObject* source, QObject* destination, int&)
    : AbstractLinkElement(source, destination, DEFAULT_STROKE_THICKNESS)
{
    useBrokenLine = false;
    useLineEdge = false;
    attachEnds(source, destination);
    _arc = MakeRef<models::Arc>(_pane ? std::optional(_pane->GenerateArcName(1).toStdString()) : std::nullopt);
    // PointOf hands out a const pointer while the arc stores a mutable one. A destination that is
    // neither port nor node gives a null destination.
    _arc->SetDestination(const_cast<models::PathPoint*>(PointOf(destination).Get()));
    if (auto* node = qobject_cast<NodeElement*>(source))
        node->MyNode()->Arcs().Add(_arc);
    else if (auto* port = qobject_cast<PortElement*>(source))
        port->MyPort()->Arcs().Add(_arc);
    // Set after attachEnds has painted, so the arc stays grey until the next SetLineStyle or
    // Redraw_ElementInfo.
    _color = QStringLiteral("160,0,0,0");
}

ArcLinkElement::ArcLinkElement(LayoutPane* pane) : AbstractLinkElement(DEFAULT_STROKE_THICKNESS), _pane(pane)
{
    useBrokenLine = true;
    useLineEdge = true;
    // The rubber arrow only shows the gesture: it takes no pointer input.
    setAcceptHoverEvents(false);
    setAcceptedMouseButtons(Qt::NoButton);
    SetLineStyle();
}

LayoutPane* ArcLinkElement::MyLayoutPane() const
{
    return _pane.data();
}

// The pane is taken from the source alone, and before SetLineStyle, whose width depends on the
// pane's font factor. A null destination matches neither cast and is simply not connected.
void ArcLinkElement::attachEnds(QObject* source, QObject* destination)
{
    if (auto* node = qobject_cast<NodeElement*>(source)) {
        connect(node, &NodeElement::SizeUpdated, this, &ArcLinkElement::ReDraw_src);
        _pane = node->MyLayoutPane();
    } else if (auto* port = qobject_cast<PortElement*>(source)) {
        connect(port, &PortElement::SizeUpdated, this, &ArcLinkElement::ReDraw_src);
        _pane = port->MyLayoutPane();
    }
    SetLineStyle();
    if (auto* node = qobject_cast<NodeElement*>(destination))
        connect(node, &NodeElement::SizeUpdated, this, &ArcLinkElement::ReDraw_dest);
    else if (auto* port = qobject_cast<PortElement*>(destination))
        connect(port, &PortElement::SizeUpdated, this, &ArcLinkElement::ReDraw_dest);
}

double ArcLinkElement::fontFactor() const
{
    return FontFactorOf(_pane);
}

// Stores the text only; call Redraw_ElementInfo afterwards to show it.
void ArcLinkElement::SetMyColor(const std::optional<QString>& color)
{
    _color = color.value_or(DefaultColor());
}

// Changes the colour but not the width, which stays as SetLineStyle last set it.
void ArcLinkElement::Redraw_ElementInfo()
{
    MyLinePen.setColor(ColorOf(_color));
    SetPen(MyLinePen);
}

void ArcLinkElement::SetLineStyle()
{
    // An arc that is no longer selected shows its own colour again; the rubber arrow and a fresh arc are grey.
    MyLinePen.setColor(_arc && !_color.isEmpty() ? ColorOf(_color) : ARC_GREY);
    MyLinePen.setWidthF(fontFactor() * DEFAULT_STROKE_THICKNESS);
    SetPen(MyLinePen);
}

void ArcLinkElement::SetSelectedLineStyle()
{
    MySelectedLinePen.setColor(ARC_SELECTED);
    MySelectedLinePen.setWidthF(fontFactor() * SELECTED_STROKE_THICKNESS);
    SetPen(MySelectedLinePen);
}

void ArcLinkElement::SetStartPoint(double x, double y, std::optional<double> height, std::optional<double> width)
{
    StartPointX = x;
    StartPointY = y;
    // One size given alone makes the other 0, not 1: a height of 20 without a width gives a box 20
    // high and 0 wide.
    if (height || width)
        SetSourceSize(x, y, height.value_or(0), width.value_or(0));
    else
        SetSourceSize(x, y, 1.0, 1.0);
}

void ArcLinkElement::ViewVirtualityLinkElement(double x, double y)
{
    SetDestinationSize(x, y, 1.0, 1.0);
}

// Works only as a slot: on a direct call sender() is null, boxOf finds no box and nothing changes.
void ArcLinkElement::ReDraw_src()
{
    if (const auto box = boxOf(sender(), true))
        SetSourceSize(box->x, box->y, box->height, box->width);
}

void ArcLinkElement::ReDraw_dest()
{
    if (const auto box = boxOf(sender(), false))
        SetDestinationSize(box->x, box->y, box->height, box->width);
}

// ---- Pointer and menu

void ArcLinkElement::ArrowPath_PointerEntered(QGraphicsSceneHoverEvent*)
{
    if (_pane && _arc)
        _pane->SetArkInfo(*_arc);
}

void ArcLinkElement::ArrowPath_PointerExited(QGraphicsSceneHoverEvent*)
{
    if (_pane)
        _pane->ClearElementInfo();
}

void ArcLinkElement::ArrowPath_DoubleTapped(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_arc)
        return;
    if (ProjectPane* pane = ProjectPaneOf(_pane))
        pane->ToggleArcAttribute(this);
}

// The menu has no parent, so the caller owns it; Popup makes it delete itself. With this element
// as context object, Qt drops the connections if the arc's view goes while the menu is open.
QMenu* ArcLinkElement::BuildContextMenu()
{
    auto* menu = new QMenu;
    QObject::connect(menu->addAction(Texts::Get("ArcLinkElement__Arc_RouteSplit")), &QAction::triggered, this,
                     [this] { ArcLinkElement_Arc_RouteSplitClick(); });
    menu->addSeparator();
    QObject::connect(menu->addAction(Texts::Get("ArcLinkElement__DeleteLink")), &QAction::triggered, this,
                     [this] { ArcLinkElement_DeleteClick(); });
    return menu;
}

void ArcLinkElement::ArrowPath_RightTapped(QGraphicsSceneContextMenuEvent* event)
{
    if (!_arc) {
        // An ignored event goes on to the item below, which can then show its own menu.
        event->ignore();
        return;
    }
    Popup(BuildContextMenu(), event);
}

void ArcLinkElement::ArcLinkElement_Arc_RouteSplitClick()
{
    if (_pane && _arc)
        _pane->ArcRouteSplit(*_arc);
}

void ArcLinkElement::ArcLinkElement_DeleteClick()
{
    if (!_pane || !_arc)
        return;
    LayoutPane& pane = *_pane;
    const bool selected = std::ranges::find(pane.SelectedArcList, _arc) != pane.SelectedArcList.end();
    // With this arc and one node selected, both go through the checked deletion. An arc selected
    // alone, or one outside the selection, is deleted by itself below.
    if (selected && (!pane.SelectedStationElementList.isEmpty() || !pane.SelectedNodeElementList.isEmpty() ||
                     pane.SelectedArcList.size() > 1)) {
        auto deleting = DeleteSelection(&pane);
        Tasks::Spawn(&pane, std::move(deleting));
        return;
    }
    // Fetched before DeleteArc so that the redraw relies on this local alone and not on the view
    // or its members outliving the deletion.
    const QPointer<ProjectPane> projectPane(ProjectPaneOf(&pane));
    pane.DeleteArc(*_arc, true);
    if (projectPane)
        projectPane->ReDrawAgentDesigner();
}

} // namespace quorvik::app
