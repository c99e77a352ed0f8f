// Members of the floor's element views that are still being written.

#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/element_references.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/space_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/elements/station_link_element.h"
#include "base/not_built.h"

#include <QMenu>

namespace quorvik::app {

// ---- StationElement

StationElement::StationElement(Ref<models::Station>, LayoutPane*)
{
    // There is no initialiser list and both parameters are unnamed, so neither the station nor the
    // pane is stored; the bases and members already stand with their defaults when NotBuilt is
    // called.
    NotBuilt("StationElement");
}
// Defaulted out of line: it does nothing but destroy the members and bases. It does not run for an
// object whose constructor ends in an exception; then only the parts already built are destroyed.
StationElement::~StationElement() = default;
LayoutPane* StationElement::MyParent() const
{
    // No value is returned after the call, here or in the other members with a result, so these
    // bodies hold only as long as NotBuilt does not return; running off the end of such a function
    // is undefined behaviour.
    NotBuilt("StationElement::MyParent");
}
void StationElement::SetMyParent(LayoutPane*)
{
    NotBuilt("StationElement::SetMyParent");
}
void StationElement::SetIsSelect(bool)
{
    NotBuilt("StationElement::SetIsSelect");
}
void StationElement::SetIsHighlight(bool)
{
    NotBuilt("StationElement::SetIsHighlight");
}
void StationElement::Redraw_ElementInfo()
{
    NotBuilt("StationElement::Redraw_ElementInfo");
}
double StationElement::GetPanelWidth() const
{
    NotBuilt("StationElement::GetPanelWidth");
}
double StationElement::GetPanelHeight() const
{
    NotBuilt("StationElement::GetPanelHeight");
}
void StationElement::Station_ManipulationStarted()
{
    NotBuilt("StationElement::Station_ManipulationStarted");
}
// The pane has a matching trio, its AllSelectedElement methods, to which a dragged view hands its
// steps when it belongs to a selection of two or more; there the step is in screen pixels.
void StationElement::Station_ManipulationDelta(QPointF)
{
    NotBuilt("StationElement::Station_ManipulationDelta");
}
void StationElement::Station_ManipulationCompleted()
{
    NotBuilt("StationElement::Station_ManipulationCompleted");
}
// The file station_port_slots.cpp defines this member and the three after it as well. A program
// can hold only one definition of each, so that file and these bodies cannot be linked together.
void StationElement::CreateLatestPortPoint(bool)
{
    NotBuilt("StationElement::CreateLatestPortPoint");
}
List<Ref<models::Port>> StationElement::GetWithinRangePorts() const
{
    NotBuilt("StationElement::GetWithinRangePorts");
}
std::optional<QString> StationElement::CheckStaticTransportActivities(LayoutPane*) const
{
    NotBuilt("StationElement::CheckStaticTransportActivities");
}
std::optional<QString> StationElement::CheckAgentParameter(LayoutPane*) const
{
    NotBuilt("StationElement::CheckAgentParameter");
}
QMenu* StationElement::BuildContextMenu()
{
    NotBuilt("StationElement::BuildContextMenu");
}
void StationElement::StationBorder_CreatePort_Click()
{
    NotBuilt("StationElement::StationBorder_CreatePort_Click");
}
// Without co_await or co_return the body is an ordinary function despite its task type, so
// NotBuilt runs at the call itself, before a caller can await the result. The first such keyword
// added turns it into a coroutine.
QCoro::Task<> StationElement::StationBorder_DeleteStation_Click()
{
    NotBuilt("StationElement::StationBorder_DeleteStation_Click");
}
void StationElement::StationBorder_EditHyperlnk_Click()
{
    NotBuilt("StationElement::StationBorder_EditHyperlnk_Click");
}
void StationElement::StationBorder_OpenHyperlnk_Click(const QString&)
{
    NotBuilt("StationElement::StationBorder_OpenHyperlnk_Click");
}
// Qt calls this while it paints the scene, so a visible item is enough to reach NotBuilt, without
// a direct call from the program.
void StationElement::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
    NotBuilt("StationElement::paint");
}
// Qt makes the item that accepts a press the mouse grabber and sends the moves and the release to
// it; an item that ignores the press gets neither, so the three handlers work as one set.
void StationElement::mousePressEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("StationElement::mousePressEvent");
}
void StationElement::mouseMoveEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("StationElement::mouseMoveEvent");
}
void StationElement::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("StationElement::mouseReleaseEvent");
}
// On a double click Qt sends press, release, double click and release, so the press handler has
// already run once when this one is called.
void StationElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("StationElement::mouseDoubleClickEvent");
}
// Hover handlers are called only for an item that accepts hover events, which Qt leaves off by
// default.
void StationElement::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    NotBuilt("StationElement::hoverEnterEvent");
}
void StationElement::hoverMoveEvent(QGraphicsSceneHoverEvent*)
{
    NotBuilt("StationElement::hoverMoveEvent");
}
void StationElement::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    NotBuilt("StationElement::hoverLeaveEvent");
}
void StationElement::contextMenuEvent(QGraphicsSceneContextMenuEvent*)
{
    NotBuilt("StationElement::contextMenuEvent");
}

// ---- PortElement

QString PortElement::DefaultColor()
{
    NotBuilt("PortElement::DefaultColor");
}
PortElement::PortNodeLineElement::PortNodeLineElement(PortElement*, LayoutPane*, Ptr<models::PathPoint>,
                                                      Ptr<models::PathPoint>)
{
    // The nested class gives its name without the PortElement prefix, so a search for the text
    // must use the short form.
    NotBuilt("PortNodeLineElement");
}
// The pane keeps these links in a list of QPointer, whose entries turn null by themselves when the
// link object is deleted.
PortElement::PortNodeLineElement::~PortNodeLineElement() = default;
void PortElement::PortNodeLineElement::ViewLine()
{
    NotBuilt("PortNodeLineElement::ViewLine");
}
void PortElement::PortNodeLineElement::Remove()
{
    NotBuilt("PortNodeLineElement::Remove");
}
// The first two arguments are both plain doubles, so the compiler cannot catch them being swapped;
// the same holds for SetPortByViewXY and SetPortMovement, which take three.
PortElement::PortElement(double, double, Ref<models::Port>, StationElement*, LayoutPane*)
{
    NotBuilt("PortElement");
}
PortElement::~PortElement() = default;
StationElement* PortElement::MyStationElement() const
{
    NotBuilt("PortElement::MyStationElement");
}
void PortElement::SetMyStationElement(StationElement*)
{
    NotBuilt("PortElement::SetMyStationElement");
}
LayoutPane* PortElement::MyLayoutPane() const
{
    NotBuilt("PortElement::MyLayoutPane");
}
void PortElement::SetMyLayoutPane(LayoutPane*)
{
    NotBuilt("PortElement::SetMyLayoutPane");
}
void PortElement::SetMyColor(const std::optional<QString>&)
{
    NotBuilt("PortElement::SetMyColor");
}
void PortElement::Redraw_ElementInfo()
{
    NotBuilt("PortElement::Redraw_ElementInfo");
}
void PortElement::SetIsSelect(bool)
{
    NotBuilt("PortElement::SetIsSelect");
}
void PortElement::OnSizeUpdated()
{
    NotBuilt("PortElement::OnSizeUpdated");
}
void PortElement::SetDirection(DIRECTION, double)
{
    NotBuilt("PortElement::SetDirection");
}
void PortElement::SetDirectionFromPlace(double, StationElement*, const PortPoint*)
{
    NotBuilt("PortElement::SetDirectionFromPlace");
}
void PortElement::SetPortByViewXY(double, double, double)
{
    NotBuilt("PortElement::SetPortByViewXY");
}
void PortElement::SetPortMovement(double, double, double)
{
    NotBuilt("PortElement::SetPortMovement");
}
// An absent value and 0.0 are different arguments: testing the optional itself gives true for 0.0,
// as it asks whether there is a value, not whether it is nonzero.
void PortElement::ReloadPortGridOpacity(std::optional<double>)
{
    NotBuilt("PortElement::ReloadPortGridOpacity");
}
bool PortElement::ExistRelationArc() const
{
    NotBuilt("PortElement::ExistRelationArc");
}
// Both overloads hand NotBuilt the same text, so the text alone does not tell which was called;
// the CalcPortNode pair below does the same.
bool PortElement::ExistRelationArc(const std::unordered_set<const models::PathPoint*>&) const
{
    NotBuilt("PortElement::ExistRelationArc");
}
PortElement::PortNodeLineElement* PortElement::CalcPortNode()
{
    NotBuilt("PortElement::CalcPortNode");
}
// The candidates come by value, so passing a named vector copies it unless the caller moves it,
// while the set is only borrowed. The two types are those that LinkCandidates and ArcDestinations
// return.
PortElement::PortNodeLineElement* PortElement::CalcPortNode(std::vector<PortNodeElement>,
                                                            const std::unordered_set<const models::PathPoint*>&)
{
    NotBuilt("PortElement::CalcPortNode");
}
std::vector<PortNodeElement> PortElement::LinkCandidates(LayoutPane&)
{
    NotBuilt("PortElement::LinkCandidates");
}
// The set holds raw pointers and owns nothing, so its entries are good only while the path points
// live; two entries count as the same point when their addresses match.
std::unordered_set<const models::PathPoint*> PortElement::ArcDestinations(LayoutPane&)
{
    NotBuilt("PortElement::ArcDestinations");
}
void PortElement::RemovePnLineElement()
{
    NotBuilt("PortElement::RemovePnLineElement");
}
std::optional<QString> PortElement::CheckStaticTransportActivities(LayoutPane*) const
{
    NotBuilt("PortElement::CheckStaticTransportActivities");
}
std::optional<QString> PortElement::CheckAgentParameter(LayoutPane*) const
{
    NotBuilt("PortElement::CheckAgentParameter");
}
bool PortElement::CheckElementEquals(const QObject*, const models::Port&)
{
    NotBuilt("PortElement::CheckElementEquals");
}
QMenu* PortElement::BuildContextMenu()
{
    NotBuilt("PortElement::BuildContextMenu");
}
void PortElement::PortBorder_PortNode_ReSearch_Click()
{
    NotBuilt("PortElement::PortBorder_PortNode_ReSearch_Click");
}
QCoro::Task<> PortElement::PortBorder_DeletePort_Click()
{
    NotBuilt("PortElement::PortBorder_DeletePort_Click");
}
void PortElement::Target_ManipulationStarted()
{
    NotBuilt("PortElement::Target_ManipulationStarted");
}
void PortElement::Target_ManipulationDelta(QPointF)
{
    NotBuilt("PortElement::Target_ManipulationDelta");
}
void PortElement::Target_ManipulationCompleted()
{
    NotBuilt("PortElement::Target_ManipulationCompleted");
}
void PortElement::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
    NotBuilt("PortElement::paint");
}
void PortElement::mousePressEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("PortElement::mousePressEvent");
}
void PortElement::mouseMoveEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("PortElement::mouseMoveEvent");
}
void PortElement::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("PortElement::mouseReleaseEvent");
}
void PortElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("PortElement::mouseDoubleClickEvent");
}
void PortElement::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    NotBuilt("PortElement::hoverEnterEvent");
}
void PortElement::hoverMoveEvent(QGraphicsSceneHoverEvent*)
{
    NotBuilt("PortElement::hoverMoveEvent");
}
void PortElement::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    NotBuilt("PortElement::hoverLeaveEvent");
}
void PortElement::contextMenuEvent(QGraphicsSceneContextMenuEvent*)
{
    NotBuilt("PortElement::contextMenuEvent");
}
// The parent goes to QGraphicsObject before the body runs, so a shape given a parent is already
// its child when NotBuilt is called.
PortLinkShape::PortLinkShape(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    NotBuilt("PortLinkShape");
}
void PortLinkShape::SetPath(const QPainterPath&)
{
    NotBuilt("PortLinkShape::SetPath");
}
// Qt declares boundingRect and paint pure virtual in QGraphicsItem, so a class derived from it
// needs a definition of both before an object of it can be made.
QRectF PortLinkShape::boundingRect() const
{
    NotBuilt("PortLinkShape::boundingRect");
}
void PortLinkShape::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
    NotBuilt("PortLinkShape::paint");
}

// ---- NodeElement

QString NodeElement::DefaultColor()
{
    NotBuilt("NodeElement::DefaultColor");
}
NodeElement::NodeElement(Ref<models::Node>, LayoutPane*)
{
    NotBuilt("NodeElement");
}
NodeElement::~NodeElement() = default;
LayoutPane* NodeElement::MyLayoutPane() const
{
    NotBuilt("NodeElement::MyLayoutPane");
}
void NodeElement::SetMyLayoutPane(LayoutPane*)
{
    NotBuilt("NodeElement::SetMyLayoutPane");
}
void NodeElement::SetIsSelect(bool)
{
    NotBuilt("NodeElement::SetIsSelect");
}
void NodeElement::SetIsHighlight(bool)
{
    NotBuilt("NodeElement::SetIsHighlight");
}
void NodeElement::SetMyColor(const std::optional<QString>&)
{
    NotBuilt("NodeElement::SetMyColor");
}
void NodeElement::Redraw_ElementInfo()
{
    NotBuilt("NodeElement::Redraw_ElementInfo");
}
void NodeElement::OnSizeUpdated()
{
    NotBuilt("NodeElement::OnSizeUpdated");
}
double NodeElement::GetPanelWidth() const
{
    NotBuilt("NodeElement::GetPanelWidth");
}
double NodeElement::GetPanelHeight() const
{
    NotBuilt("NodeElement::GetPanelHeight");
}
void NodeElement::Node_ManipulationStarted()
{
    NotBuilt("NodeElement::Node_ManipulationStarted");
}
void NodeElement::Node_ManipulationDelta(QPointF)
{
    NotBuilt("NodeElement::Node_ManipulationDelta");
}
// Returns a task where the station's and the port's counterparts return void, so a caller that
// depends on the end of the work has to await it.
QCoro::Task<> NodeElement::Node_ManipulationCompleted(bool)
{
    NotBuilt("NodeElement::Node_ManipulationCompleted");
}
std::optional<QString> NodeElement::CheckStaticTransportActivities(LayoutPane*) const
{
    NotBuilt("NodeElement::CheckStaticTransportActivities");
}
std::optional<QString> NodeElement::CheckAgentParameter(LayoutPane*) const
{
    NotBuilt("NodeElement::CheckAgentParameter");
}
bool NodeElement::CheckElementEquals(const QObject*, const models::Node&)
{
    NotBuilt("NodeElement::CheckElementEquals");
}
QMenu* NodeElement::BuildContextMenu()
{
    NotBuilt("NodeElement::BuildContextMenu");
}
QCoro::Task<> NodeElement::NodeEllipse_DeleteNode_Click()
{
    NotBuilt("NodeElement::NodeEllipse_DeleteNode_Click");
}
QRectF NodeElement::boundingRect() const
{
    NotBuilt("NodeElement::boundingRect");
}
// Qt uses the shape for hit tests and collisions, and without an override takes the whole bounding
// rectangle, corners included; both are in the item's own coordinates.
QPainterPath NodeElement::shape() const
{
    NotBuilt("NodeElement::shape");
}
void NodeElement::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
    NotBuilt("NodeElement::paint");
}
void NodeElement::mousePressEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("NodeElement::mousePressEvent");
}
void NodeElement::mouseMoveEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("NodeElement::mouseMoveEvent");
}
void NodeElement::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("NodeElement::mouseReleaseEvent");
}
void NodeElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent*)
{
    NotBuilt("NodeElement::mouseDoubleClickEvent");
}
void NodeElement::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    NotBuilt("NodeElement::hoverEnterEvent");
}
void NodeElement::hoverMoveEvent(QGraphicsSceneHoverEvent*)
{
    NotBuilt("NodeElement::hoverMoveEvent");
}
void NodeElement::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    NotBuilt("NodeElement::hoverLeaveEvent");
}
// Qt offers a context menu event to the topmost item under the pointer and goes on to those
// beneath while it is ignored, so accepting it is what ends the search.
void NodeElement::contextMenuEvent(QGraphicsSceneContextMenuEvent*)
{
    NotBuilt("NodeElement::contextMenuEvent");
}

// ---- ArcLinkElement

QString ArcLinkElement::DefaultColor()
{
    NotBuilt("ArcLinkElement::DefaultColor");
}
ArcLinkElement::ArcLinkElement(QObject*, QObject*, Ref<models::Arc>) : AbstractLinkElement(DEFAULT_STROKE_THICKNESS)
{
    NotBuilt("ArcLinkElement");
}
// The int is a non-const reference, so a caller must pass a variable of its own, which a
// constructor body could change; a literal does not compile.
ArcLinkElement::ArcLinkElement(QObject*, QObject*, int&) : AbstractLinkElement(DEFAULT_STROKE_THICKNESS)
{
    NotBuilt("ArcLinkElement");
}
ArcLinkElement::ArcLinkElement(LayoutPane*) : AbstractLinkElement(DEFAULT_STROKE_THICKNESS)
{
    NotBuilt("ArcLinkElement");
}
LayoutPane* ArcLinkElement::MyLayoutPane() const
{
    NotBuilt("ArcLinkElement::MyLayoutPane");
}
void ArcLinkElement::SetMyColor(const std::optional<QString>&)
{
    NotBuilt("ArcLinkElement::SetMyColor");
}
void ArcLinkElement::Redraw_ElementInfo()
{
    NotBuilt("ArcLinkElement::Redraw_ElementInfo");
}
void ArcLinkElement::SetLineStyle()
{
    NotBuilt("ArcLinkElement::SetLineStyle");
}
void ArcLinkElement::SetSelectedLineStyle()
{
    NotBuilt("ArcLinkElement::SetSelectedLineStyle");
}
// Two doubles come first and two optionals after; a plain double converts silently to an optional,
// so four numbers in a wrong order still compile.
void ArcLinkElement::SetStartPoint(double, double, std::optional<double>, std::optional<double>)
{
    NotBuilt("ArcLinkElement::SetStartPoint");
}
void ArcLinkElement::ViewVirtualityLinkElement(double, double)
{
    NotBuilt("ArcLinkElement::ViewVirtualityLinkElement");
}
void ArcLinkElement::ReDraw_src()
{
    NotBuilt("ArcLinkElement::ReDraw_src");
}
void ArcLinkElement::ReDraw_dest()
{
    NotBuilt("ArcLinkElement::ReDraw_dest");
}
QMenu* ArcLinkElement::BuildContextMenu()
{
    NotBuilt("ArcLinkElement::BuildContextMenu");
}
void ArcLinkElement::ArcLinkElement_Arc_RouteSplitClick()
{
    NotBuilt("ArcLinkElement::ArcLinkElement_Arc_RouteSplitClick");
}
void ArcLinkElement::ArcLinkElement_DeleteClick()
{
    NotBuilt("ArcLinkElement::ArcLinkElement_DeleteClick");
}
void ArcLinkElement::ArrowPath_PointerEntered(QGraphicsSceneHoverEvent*)
{
    NotBuilt("ArcLinkElement::ArrowPath_PointerEntered");
}
void ArcLinkElement::ArrowPath_PointerExited(QGraphicsSceneHoverEvent*)
{
    NotBuilt("ArcLinkElement::ArrowPath_PointerExited");
}
void ArcLinkElement::ArrowPath_RightTapped(QGraphicsSceneContextMenuEvent*)
{
    NotBuilt("ArcLinkElement::ArrowPath_RightTapped");
}
void ArcLinkElement::ArrowPath_DoubleTapped(QGraphicsSceneMouseEvent*)
{
    NotBuilt("ArcLinkElement::ArrowPath_DoubleTapped");
}

// ---- StationLinkElement, SpaceElement

StationLinkElement::StationLinkElement(StationElement*, StationElement*) : AbstractFlowLinkElement(nullptr, nullptr)
{
    // The base has been given two null ends by now, as the parameters are unnamed; the definition
    // in station_link_element.cpp passes the source and destination on instead.
    NotBuilt("StationLinkElement");
}
bool StationLinkElement::SameElement(const FloatingContent&, const FloatingContent&) const
{
    NotBuilt("StationLinkElement::SameElement");
}
SpaceElement::SpaceElement(Ref<models::Space>)
{
    NotBuilt("SpaceElement");
}
void SpaceElement::SpaceElement_Loaded()
{
    NotBuilt("SpaceElement::SpaceElement_Loaded");
}
QRectF SpaceElement::boundingRect() const
{
    NotBuilt("SpaceElement::boundingRect");
}
void SpaceElement::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*)
{
    NotBuilt("SpaceElement::paint");
}
// QGraphicsItem calls this when its state changes, and for some changes, such as a coming move of
// an item that asks for geometry changes, uses the returned value in place of the proposed one.
// The result therefore matters even for a change of no interest.
QVariant SpaceElement::itemChange(GraphicsItemChange, const QVariant&)
{
    NotBuilt("SpaceElement::itemChange");
}

} // namespace quorvik::app
