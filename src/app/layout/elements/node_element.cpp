/*
 * Shows a path node as a filled circle on the floor and lets the pointer highlight, drag, pick and
 * delete it. Position flows both ways: placeOnNode sets the box from the node, and a drag moves
 * the box and writes the node back. A left press either picks a location for the transport-work
 * dialog or goes to _drag, which leads to the Target_ methods; these move this node alone or hand
 * over to the pane for a larger selection. Dropping and deleting are coroutines that hold the pane
 * through a guarded pointer.
 */
#include "app/layout/elements/node_element.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/value_helpers.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace quorvik::app {
namespace {

using namespace ElementSupport;

const QColor NODE_MARK(255, 0, 0);
const QColor NODE_SHADOW(0, 0, 0, 40);
constexpr double SELECT_FRAME = 2;
constexpr double SELECT_MARGIN = 2;

} // namespace

QString NodeElement::DefaultColor()
{
    return QStringLiteral("255,0,0,0");
}

NodeElement::NodeElement(Ref<models::Node> node, LayoutPane* pane) : _node(std::move(node)), _pane(pane)
{
    const double side = DefaultNodeSize * FontFactorOf(pane);
    // The size must be set before placeOnNode, which centres the circle using H and V.
    H = side;
    V = side;
    placeOnNode();
    // An unset colour becomes the opaque black default, whereas an empty text stays empty and is
    // drawn transparent.
    SetMyColor(_node->Color() ? std::optional(TextOf(_node->Color())) : std::nullopt);
    Redraw_ElementInfo();
}

NodeElement::~NodeElement() = default;

LayoutPane* NodeElement::MyLayoutPane() const
{
    return _pane.data();
}

void NodeElement::SetMyLayoutPane(LayoutPane* pane)
{
    _pane = pane;
}

ProjectPane* NodeElement::projectPane() const
{
    return ProjectPaneOf(_pane);
}

bool NodeElement::transportWorkOpen() const
{
    return TransportWorkOpen(_pane);
}

double NodeElement::pixelScale() const
{
    return _pane ? _pane->PixelScale : LayoutPane::DEFAULT_PIXEL_SCALE;
}

double NodeElement::zoom() const
{
    return _pane ? _pane->ZoomFactor() : Scale();
}

void NodeElement::placeOnNode()
{
    const double s = pixelScale();
    // The centre is offset by the constant DefaultNodeSize and not by H, so a larger display
    // factor grows the circle around the same point. Node_ManipulationDelta inverts this formula,
    // and the two must change together.
    const double cx = s * _node->X() + DefaultNodeSize;
    const double cy = s * _node->Y() + DefaultNodeSize;
    SetBox(cx - H * 0.5, cy - V * 0.5, H, V);
}

void NodeElement::SetMyColor(const std::optional<QString>& color)
{
    // Stores the text without repainting; Redraw_ElementInfo makes a later change visible.
    _color = color.value_or(DefaultColor());
}

void NodeElement::Redraw_ElementInfo()
{
    update();
}

void NodeElement::SetIsSelect(bool selected)
{
    _isSelect = selected;
    update();
}

void NodeElement::SetIsHighlight(bool highlighted)
{
    _isHighlight = highlighted;
    update();
}

void NodeElement::OnSizeUpdated()
{
    Q_EMIT SizeUpdated();
}

double NodeElement::GetPanelWidth() const
{
    return _pane ? _pane->GridSize_W : PanelWidth;
}

double NodeElement::GetPanelHeight() const
{
    return _pane ? _pane->GridSize_H : PanelHeight;
}

QRectF NodeElement::boundingRect() const
{
    // The selection frame is drawn 3 outside the circle's box with a pen 2 wide, so it reaches 4,
    // exactly this margin. Painting beyond it could leave traces when the node moves.
    const double margin = SELECT_FRAME + SELECT_MARGIN;
    return QRectF(0, 0, H, V).adjusted(-margin, -margin, margin, margin);
}

QPainterPath NodeElement::shape() const
{
    // Hits are tested against the circle alone, so the corners of its box and the selection frame
    // let the pointer through.
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, H, V));
    return circle;
}

void NodeElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, H, V);
    const QColor fill = ColorOf(_color);
    painter->setPen(Qt::NoPen);
    // A clear node shows nothing but its ring under the pointer, so it casts no shadow either.
    if (fill.alpha() > 0) {
        painter->setBrush(NODE_SHADOW);
        painter->drawEllipse(circle.translated(0.8, 0.8));
    }
    painter->setBrush(fill);
    painter->setPen(_isHighlight ? QPen(NODE_MARK, 1) : Qt::NoPen);
    painter->drawEllipse(circle);
    if (_isSelect) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(NODE_MARK, SELECT_FRAME));
        const double out = SELECT_MARGIN + SELECT_FRAME / 2;
        painter->drawRect(circle.adjusted(-out, -out, out, out));
    }
}

// ---- Pointer

void NodeElement::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::PointingHandCursor);
    SetIsHighlight(true);
    if (_pane)
        _pane->SetNodeInfo(*_node);
}

void NodeElement::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    SetIsHighlight(false);
    // While the project pane is movable the active element stays as it was; hoverMoveEvent holds
    // to the same condition.
    if (ProjectPane* pane = projectPane(); pane != nullptr && !pane->IsMovable()) {
        pane->ActiveNodeElement = nullptr;
        pane->ActivePortElement = nullptr;
        pane->ActiveStationElement = nullptr;
        pane->ActiveProcessElement.clear();
        pane->ActiveSingleProcessElement.clear();
        pane->ActiveModuleProcessElement.clear();
        setCursor(Qt::ArrowCursor);
    }
    if (_pane)
        _pane->ClearElementInfo();
}

void NodeElement::hoverMoveEvent(QGraphicsSceneHoverEvent*)
{
    ProjectPane* pane = projectPane();
    if (pane == nullptr || pane->IsMovable())
        return;
    pane->setFocus(Qt::OtherFocusReason);
    pane->ActiveNodeElement = this;
    pane->ActivePortElement = nullptr;
    pane->ActiveStationElement = nullptr;
    pane->ActiveProcessElement.clear();
    pane->ActiveSingleProcessElement.clear();
    pane->ActiveModuleProcessElement.clear();
}

// Qt sends this event in place of the second press, so a double click does not arm _drag again.
void NodeElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    ProjectPane* pane = projectPane();
    if (event->button() != Qt::LeftButton || pane == nullptr || transportWorkOpen())
        return;
    pane->ToggleNodeAttribute(this);
}

bool NodeElement::inLargerSelection() const
{
    if (!_pane || !_pane->SelectedNodeElementList.contains(this))
        return false;
    // A selection holding only this node does not count as larger, so the node is dragged and
    // deleted like an unselected one.
    return !(_pane->SelectedStationElementList.isEmpty() && _pane->SelectedNodeElementList.size() == 1 &&
             _pane->SelectedArcList.empty());
}

void NodeElement::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Picking returns before _drag sees the press, so a click meant for the dialog does not arm a
    // drag.
    if (transportWorkOpen()) {
        PickTransportLocation(_pane, nullptr, _node);
        event->accept();
        return;
    }
    _drag.Press(event->screenPos());
    event->accept();
}

void NodeElement::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    _drag.Follow(
        event->screenPos(), [this] { Target_ManipulationStarted(); },
        [this](QPointF translation) { Target_ManipulationDelta(translation); });
}

void NodeElement::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (_drag.Release())
        Target_ManipulationCompleted();
}

void NodeElement::Target_ManipulationStarted()
{
    if (!_pane || projectPane() == nullptr || transportWorkOpen() || _pane->IsScroll)
        return;
    if (inLargerSelection())
        _pane->AllSelectedElement_ManipulationStarted();
    else
        Node_ManipulationStarted();
}

void NodeElement::Target_ManipulationDelta(QPointF translation)
{
    if (!_pane || _pane->IsScroll)
        return;
    if (inLargerSelection()) {
        if (SelectionCount(*_pane) >= 2)
            _pane->AllSelectedElement_ManipulationDelta(translation);
    } else {
        // The returned distance can differ from the translation when the floor's edge limits it;
        // the comparison below detects the stop by that difference.
        const QPointF distance = FloatingContent_CalcDistance(translation, zoom());
        Node_ManipulationDelta(distance);
        // Without alignment, a circle that reached the floor's edge stays for the rest of the drag.
        if (!_pane->DoAlignGrid && distance != translation)
            IsMovable = false;
    }
    _pane->SetNodeInfo(*_node);
}

void NodeElement::Target_ManipulationCompleted()
{
    if (!_pane || _pane->IsScroll)
        return;
    if (inLargerSelection()) {
        if (SelectionCount(*_pane) >= 2)
            _pane->AllSelectedElement_ManipulationCompleted();
        return;
    }
    auto dropping = dropAndRelink();
    Tasks::Spawn(this, std::move(dropping));
}

QCoro::Task<> NodeElement::dropAndRelink()
{
    // This copy lives in the coroutine's frame: after the wait the node may be gone, and only the
    // local pointer is read.
    const QPointer<LayoutPane> pane(_pane);
    auto dropping = Node_ManipulationCompleted(false);
    co_await std::move(dropping);
    // The ports are linked once the drop has settled, so that a cancelled merge leaves their links as they were.
    if (pane)
        pane->ViewAllPortNodeAsync(true);
}

// ---- One node's drag

void NodeElement::Node_ManipulationStarted()
{
    // Set anew for each drag, which also undoes the stop Target_ManipulationDelta may have left.
    // This member is separate from the project pane's IsMovable().
    IsMovable = !(_pane && _pane->ActiveArcLinkElement) && !IsResizable;
    KeepX = _node->X();
    KeepY = _node->Y();
    RelationPortElementList.clear();
    if (!_pane)
        return;
    for (PortElement* port : _pane->GetPortElements(nullptr)) {
        PortNodeLineElement* line = port->PnLineElement;
        if (line == nullptr ||
            (line->GetSourceElement().Get() != _node.Get() && line->GetDestinationElement().Get() != _node.Get()))
            continue;
        // The link is taken down on both sides: the port's model values are cleared, then the line
        // leaves the view. deleteLater destroys the line only once control is back in the event
        // loop, and the port's pointer is cleared at once so that it does not dangle.
        // RelationPortElementList remembers which ports were detached.
        port->MyPort()->SetPn(nullptr);
        port->MyPort()->SetNx(std::nullopt);
        port->MyPort()->SetNy(std::nullopt);
        line->Remove();
        line->deleteLater();
        port->PnLineElement = nullptr;
        RelationPortElementList.emplace_back(port);
    }
}

void NodeElement::Node_ManipulationDelta(QPointF distance)
{
    ProjectPane* pane = projectPane();
    if (pane == nullptr || pane->IsMovable())
        return;
    FloatingContent_ManipulationDelta(distance, zoom());
    const double s = pixelScale();
    // The inverse of placeOnNode: with a scale of 10 and the circle's centre at 35 +
    // DefaultNodeSize, the node gets 3.5. The node is written before the signal goes out, so that
    // receivers read the new position.
    _node->SetX(Utils::RoundPosition((X + H * 0.5 - DefaultNodeSize) / s));
    _node->SetY(Utils::RoundPosition((Y + V * 0.5 - DefaultNodeSize) / s));
    OnSizeUpdated();
}

// ---- Menu

QMenu* NodeElement::BuildContextMenu()
{
    // The menu has no parent; it deletes itself after Popup, and a caller that does not show it
    // has to delete it.
    auto* menu = new QMenu;
    QObject::connect(menu->addAction(Texts::Get("NodeEllipse__DeleteNode")), &QAction::triggered, this,
                     [this] { Tasks::Spawn(this, NodeEllipse_DeleteNode_Click()); });
    return menu;
}

void NodeElement::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (projectPane() == nullptr || transportWorkOpen()) {
        event->ignore();
        return;
    }
    Popup(BuildContextMenu(), event);
}

QCoro::Task<> NodeElement::NodeEllipse_DeleteNode_Click()
{
    const QPointer<LayoutPane> pane(_pane);
    if (!pane)
        co_return;
    // Runs before the user is asked anything: a node still named by a transport or an agent's area
    // ends the attempt here.
    auto refusing = ShowAnyRefusal(pane.data(), DeleteRefusal(*this, pane, "NodeElement__StaticTransDeleteMessage",
                                                              "NodeElement__AgentDeleteMessage"));
    if (co_await std::move(refusing))
        co_return;
    auto deciding = MayDeleteAlone(this, pane, inLargerSelection(), !_node->Arcs().IsEmpty());
    if (!co_await std::move(deciding))
        co_return;
    // Fetched before the deletion, since this node may no longer exist afterwards; after
    // DeleteNode only the local pointer is used.
    const QPointer<ProjectPane> projectPane(ProjectPaneOf(pane));
    pane->DeleteNode(*_node, true);
    if (projectPane)
        projectPane->ReDrawAgentDesigner();
}

std::optional<QString> NodeElement::CheckStaticTransportActivities(LayoutPane* pane) const
{
    const ProjectPane* projectPane = ProjectPaneOf(pane);
    if (projectPane == nullptr)
        return std::nullopt;
    const auto route = ElementReferences::NodeInStaticTransport(*projectPane->MyProject(), *_node);
    return route ? std::optional(QString::fromStdString(*route)) : std::nullopt;
}

std::optional<QString> NodeElement::CheckAgentParameter(LayoutPane* pane) const
{
    const ProjectPane* projectPane = ProjectPaneOf(pane);
    if (projectPane == nullptr || !_pane)
        return std::nullopt;
    // The project comes from the pane passed in, but the arcs from the node's own pane, which is
    // why both are checked first.
    const auto agent = ElementReferences::PointInAgentArea(*projectPane->MyProject(), ShownArcs(*_pane), *_node);
    return agent ? std::optional(QString::fromStdString(*agent)) : std::nullopt;
}

bool NodeElement::CheckElementEquals(const QObject* element, const models::Node& node)
{
    const auto* view = qobject_cast<const NodeElement*>(element);
    // Compares addresses, so another node with equal values does not match; a null element or
    // another kind of view gives false.
    return view != nullptr && view->MyNode().Get() == &node;
}

} // namespace quorvik::app
