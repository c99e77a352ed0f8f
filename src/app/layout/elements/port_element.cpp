/*
 * Draws a station's port as a coloured glyph with its name, answers the pointer, and settles a
 * dragged port on the nearest slot of any station. ViewX and ViewY hold the port's place on the
 * floor in cells, the model port holds its place relative to the station, and X, Y, H, V are the
 * glyph's pixel box derived from them. Pointer events go through the press-drag helper to the
 * Target_Manipulation methods, the last of which writes the model, recomputes the box and only
 * then moves the item. Bounding rectangle, stacking and painting share the same name geometry and
 * have to agree on it.
 */
#include "app/layout/elements/port_element.h"

#include "app/controls/outline_text_block.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/value_helpers.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

#include <cmath>
#include <limits>

namespace quorvik::app {
namespace {

using namespace ElementSupport;

/// The glyphs' size and offsets are those of the default pixel scale, whatever the zoom step.
constexpr double GLYPH_SCALE = 20.0;
const QColor SELECTED_FRAME(255, 0, 0);
const QColor SELECTED_FILL(255, 255, 255);
const QColor SELECTED_TEXT(255, 0, 0);
const QColor NAME_TEXT(255, 255, 255);
const QColor NAME_EDGE(150, 20, 20, 200);
/// The name's edge is stroked half its width beyond the letters, and smoothed a pixel further.
constexpr double NAME_EDGE_REACH = OutlineTextBlock::OUTLINE_WIDTH / 2 + 1;

// Tells the sides on which the port slides horizontally from those on which it slides vertically;
// the size, the centre and the drop all branch on it.
bool across(PortDirection side)
{
    return side == PortDirection::TOP || side == PortDirection::BOTTOM;
}

} // namespace

QString PortElement::DefaultColor()
{
    return QStringLiteral("160,255,0,0");
}

PortElement::PortElement(double x, double y, Ref<models::Port> port, StationElement* station, LayoutPane* pane)
    : _port(std::move(port)), _station(station), _pane(pane)
{
    // The pane and the port must not be null here, as both are dereferenced. The place is stored
    // first because the box is computed from it, and setPos comes last because
    // SetDirectionFromPlace fills X and Y without moving the item.
    ViewX = x;
    ViewY = y;
    _color = _port->Color() ? TextOf(_port->Color()) : DefaultColor();
    // Without this flag Qt does not report position changes to itemChange, and the name's shift at
    // the floor's edge would go stale.
    setFlag(ItemSendsGeometryChanges);
    Redraw_ElementInfo();
    SetDirectionFromPlace(pane->PixelScale, station, nullptr);
    setPos(X, Y);
}

PortElement::~PortElement() = default;

StationElement* PortElement::MyStationElement() const
{
    return _station.data();
}

void PortElement::SetMyStationElement(StationElement* station)
{
    // Changes the view's link only. Moving the model port between the stations' port lists is left
    // to the caller, as the drop does.
    _station = station;
}

LayoutPane* PortElement::MyLayoutPane() const
{
    return _pane.data();
}

void PortElement::SetMyLayoutPane(LayoutPane* pane)
{
    _pane = pane;
}

ProjectPane* PortElement::projectPane() const
{
    return ProjectPaneOf(_pane);
}

bool PortElement::transportWorkOpen() const
{
    return TransportWorkOpen(_pane);
}

double PortElement::fontFactor() const
{
    return FontFactorOf(_pane);
}

int PortElement::namePixelSize() const
{
    // Held at 1 or more, since QFont does not accept a pixel size of zero.
    return std::max(1, static_cast<int>(std::lround(DefaultFontSize * fontFactor())));
}

QTransform PortElement::uprightTransform() const
{
    // Maps a text area V wide and H high onto the glyph's box. The rotation applies to a point
    // first and the translation after it, so (x, y) becomes (H - y, x): with H 10 and V 30, the
    // text's start (0, 0) lands at (10, 0) and its far corner (30, 10) at (0, 30).
    QTransform transform;
    if (_upright) {
        transform.translate(H, 0);
        transform.rotate(90);
    }
    return transform;
}

QFont PortElement::nameFont() const
{
    QFont font;
    font.setPixelSize(namePixelSize());
    return font;
}

QRectF PortElement::centredNameRect() const
{
    // Measured in reading direction and then turned with the glyph. A long name gives a rectangle
    // that reaches beyond the glyph on both ends.
    const QFontMetricsF metrics(nameFont());
    const QRectF area = _upright ? QRectF(0, 0, V, H) : QRectF(0, 0, H, V);
    const double width = metrics.horizontalAdvance(_name);
    const QRectF name(area.center().x() - width / 2, area.center().y() - metrics.height() / 2, width, metrics.height());
    return uprightTransform().mapRect(name);
}

QPointF PortElement::nameShift(const QRectF& centred) const
{
    // Without a pane or a floor size there is no edge to keep to, so the name stays centred.
    if (!_pane || _pane->GridSize_W <= 0 || _pane->GridSize_H <= 0)
        return {};
    // The floor is drawn from the scene's origin.
    const QRectF name =
        mapRectToScene(centred).adjusted(-NAME_EDGE_REACH, -NAME_EDGE_REACH, NAME_EDGE_REACH, NAME_EDGE_REACH);
    // Gives the shift along one axis. On a floor 400 wide, a name from -3 to 40 moves by 3, and
    // one from 370 to 405 moves by -5. A name longer than the floor cannot fit and is left
    // centred.
    const auto inward = [](double low, double high, double floorEnd) {
        if (high - low > floorEnd)
            return 0.0;
        if (low < 0)
            return -low;
        if (high > floorEnd)
            return floorEnd - high;
        return 0.0;
    };
    return {inward(name.left(), name.right(), _pane->GridSize_W), inward(name.top(), name.bottom(), _pane->GridSize_H)};
}

QRectF PortElement::NameRect() const
{
    const QRectF centred = centredNameRect();
    return centred.translated(nameShift(centred));
}

QVariant PortElement::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Near the floor's edge the name's place follows the glyph's.
    if (change == ItemPositionChange)
        prepareGeometryChange();
    else if (change == ItemPositionHasChanged)
        stackName();
    // The two notices differ in timing: prepareGeometryChange has to run while the old position
    // still holds, because boundingRect depends on it through nameShift, whereas the stacking
    // needs the new one.
    return FloatingContent::itemChange(change, value);
}

void PortElement::stackName()
{
    // A name moved in from the floor's edge may run over the glyph of a port beside it, and is read on top of it.
    setZValue(nameShift(centredNameRect()).isNull() ? 0 : 1);
}

QRectF PortElement::boundingRect() const
{
    // Covers the shifted name with its outline as well as the glyph; anything painted outside
    // would leave traces when the port moves.
    return QRectF(0, 0, H, V) |
           NameRect().adjusted(-NAME_EDGE_REACH, -NAME_EDGE_REACH, NAME_EDGE_REACH, NAME_EDGE_REACH);
}

QPainterPath PortElement::shape() const
{
    // Leaves the name out, so a long name running over its surroundings does not catch the
    // pointer. QGraphicsItem's own shape would be the whole bounding rectangle.
    QPainterPath path;
    path.addRect(QRectF(0, 0, H, V));
    return path;
}

double PortElement::zoom() const
{
    return _pane ? _pane->ZoomFactor() : Scale();
}

void PortElement::SetMyColor(const std::optional<QString>& color)
{
    // Only stores the text; the new colour shows at the next repaint.
    _color = color.value_or(DefaultColor());
}

void PortElement::Redraw_ElementInfo()
{
    // A longer or shorter name changes what the glyph paints.
    prepareGeometryChange();
    // Set after prepareGeometryChange, since boundingRect measures this text. The colour is not
    // read again from the port here.
    _name = TextOf(_port->Name());
    stackName();
    update();
    // The station's name makes way for the name as it now reads.
    if (_station)
        _station->LayOutTexts();
}

void PortElement::SetIsSelect(bool selected)
{
    _isSelect = selected;
    update();
}

void PortElement::OnSizeUpdated()
{
    Q_EMIT SizeUpdated();
}

// ---- Geometry

void PortElement::SetDirection(DIRECTION side, double scale)
{
    // Sets the size and the pixel box for a side, but leaves the item where it is, so a caller has
    // to follow with setPos.
    Direction = side;
    // The font factor enlarges the glyph but not the offset of its centre, so it grows evenly
    // around a fixed point: an H going from 20 to 40 moves X from cx - 10 to cx - 20.
    const double f = fontFactor();
    prepareGeometryChange();
    if (across(side)) {
        H = GLYPH_SCALE * VIEW_WIDTH * f;
        V = GLYPH_SCALE * VIEW_HEIGHT * 2 * f;
    } else {
        H = GLYPH_SCALE * VIEW_HEIGHT * 2 * f;
        V = GLYPH_SCALE * VIEW_WIDTH * f;
    }
    _upright = !across(side);
    // Only the box is computed: a new glyph takes its place when it is put on the floor, a dropped one at the
    // end of the drop.
    const double cx = scale * ViewX + (across(side) ? GLYPH_SCALE * VIEW_WIDTH * 0.5 : GLYPH_SCALE * VIEW_HEIGHT);
    const double cy = scale * ViewY + (across(side) ? GLYPH_SCALE * VIEW_HEIGHT : GLYPH_SCALE * VIEW_WIDTH * 0.5);
    X = cx - H / 2;
    Y = cy - V / 2;
    stackName();
    update();
}

void PortElement::SetDirectionFromPlace(double scale, StationElement* station, const PortPoint* slot)
{
    // The side comes from the port's stored place, not from the computed glyph corner: sums of doubles such as
    // (0.9 - 0.3) + 0.3 do not come back exactly.
    if (station != nullptr)
        if (const auto side = PortSide(*station->MyStation(), *_port))
            Direction = *side;
    // A slot overrides the side found from the station. With neither, or when PortSide finds none,
    // the present direction stays.
    if (slot != nullptr)
        Direction = slot->direction;
    SetDirection(Direction, scale);
}

void PortElement::placeAt(double scale)
{
    // Uses the same centre as SetDirection, but hands the box to SetBox. The two formulas have to
    // stay equal, or a port would jump between being turned and being moved. The size is kept from
    // the last SetDirection.
    const bool horizontal = across(Direction);
    const double cx = scale * ViewX + (horizontal ? GLYPH_SCALE * VIEW_WIDTH * 0.5 : GLYPH_SCALE * VIEW_HEIGHT);
    const double cy = scale * ViewY + (horizontal ? GLYPH_SCALE * VIEW_HEIGHT : GLYPH_SCALE * VIEW_WIDTH * 0.5);
    SetBox(cx - H / 2, cy - V / 2, H, V);
}

void PortElement::SetPortByViewXY(double x, double y, double scale)
{
    // Changes the view alone; the port's stored place in its station is untouched.
    ViewX = x;
    ViewY = y;
    placeAt(scale);
}

void PortElement::SetPortMovement(double dx, double dy, double scale)
{
    // The shift is subtracted: from a ViewX of 5, a dx of 2 leads to 3.
    ViewX -= dx;
    ViewY -= dy;
    placeAt(scale);
}

void PortElement::ReloadPortGridOpacity(std::optional<double> opacity)
{
    // Only a port without a given opacity looks at the arcs of the floor.
    PortGrid_Opacity =
        opacity ? *opacity : (ExistRelationArc() || PnLineElement ? HIGHLIGHT_PORT_OPACITY : DEFAULT_PORT_OPACITY);
    update();
}

bool PortElement::ExistRelationArc() const
{
    if (!_pane)
        return false;
    // Arcs leaving the port are in its own list. Arcs arriving are found only by scanning the
    // pane's arc views, whose entries may have become null.
    if (!_port->Arcs().IsEmpty())
        return true;
    return std::ranges::any_of(_pane->ArcLinkElements, [&](const QPointer<ArcLinkElement>& element) {
        return element && element->MyArc() && element->MyArc()->Destination().Get() == _port.Get();
    });
}

bool PortElement::ExistRelationArc(const std::unordered_set<const models::PathPoint*>& arcDestinations) const
{
    if (!_pane)
        return false;
    // Gives the same answer from a set of arc destinations gathered by the caller, which spares a
    // scan of the floor's arcs for each port. The set has to be current.
    return !_port->Arcs().IsEmpty() || arcDestinations.contains(_port.Get());
}

void PortElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF box(0, 0, H, V);
    // Saved and restored around the fill so that the opacity fades only the glyph, not its frame
    // or name.
    painter->save();
    painter->setOpacity(_hovered ? 1.0 : PortGrid_Opacity);
    painter->fillRect(box, _isSelect ? SELECTED_FILL : ColorOf(_color));
    painter->restore();
    if (_isSelect) {
        painter->setPen(QPen(SELECTED_FRAME, 1));
        painter->drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // The shift has to be applied before the upright transform below, since it is measured along
    // the floor's axes; applied after the rotation it would push the name sideways.
    const QFont font = nameFont();
    painter->setFont(font);
    // A glyph at the floor's edge writes its name along the edge rather than past it.
    painter->translate(nameShift(centredNameRect()));
    // The name reads from top to bottom on the left and right sides.
    painter->setTransform(uprightTransform(), true);
    // In the painter's coordinates the text now runs left to right even when upright, hence the
    // swapped sides.
    const QRectF area = _upright ? QRectF(0, 0, V, H) : box;
    if (_isSelect) {
        painter->setPen(SELECTED_TEXT);
        painter->drawText(area, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, _name);
        return;
    }
    // White on a pale fill needs an edge to be read; the outlined name is made once per name and size.
    const QString key =
        QStringLiteral("%1|%2|%3x%4").arg(_name).arg(font.pixelSize()).arg(area.width()).arg(area.height());
    // The area's size is part of the key because the path holds absolute coordinates around the
    // area's centre; a resized glyph needs a new path even for the same name.
    if (key != _nameKey) {
        const QFontMetricsF metrics(font);
        // The baseline sits below the centre by half the difference of ascent and descent. With 12
        // and 4 it lies 4 below, and the letters span 8 above to 8 below the centre.
        const QPointF baseline(area.center().x() - metrics.horizontalAdvance(_name) / 2,
                               area.center().y() + (metrics.ascent() - metrics.descent()) / 2);
        _namePath = QPainterPath();
        _namePath.addText(baseline, font, _name);
        _nameKey = key;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    painter->strokePath(_namePath,
                        QPen(NAME_EDGE, OutlineTextBlock::OUTLINE_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Filled after the stroke, so the letters cover the inner half of the edge and keep their full
    // weight.
    painter->fillPath(_namePath, NAME_TEXT);
}

// ---- Pointer

void PortElement::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::PointingHandCursor);
    _hovered = true;
    update();
    if (_pane)
        _pane->SetPortInfo(*this);
}

void PortElement::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    _hovered = false;
    // Goes back to the opacity that the port's arcs and its line call for.
    ReloadPortGridOpacity(std::nullopt);
    // The active elements are left alone while the project pane is movable, as hoverMoveEvent does
    // not set them then either.
    if (ProjectPane* pane = projectPane(); pane != nullptr && !pane->IsMovable()) {
        pane->ActivePortElement = nullptr;
        pane->ActiveNodeElement = nullptr;
        pane->ActiveStationElement = nullptr;
        setCursor(Qt::ArrowCursor);
    }
    if (_pane)
        _pane->ClearElementInfo();
}

void PortElement::hoverMoveEvent(QGraphicsSceneHoverEvent*)
{
    ProjectPane* pane = projectPane();
    if (pane == nullptr || pane->IsMovable())
        return;
    pane->setFocus(Qt::OtherFocusReason);
    pane->ActivePortElement = this;
    pane->ActiveNodeElement = nullptr;
    pane->ActiveStationElement = nullptr;
}

void PortElement::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // An ignored press is offered to the items below, and no drag begins.
        event->ignore();
        return;
    }
    if (transportWorkOpen()) {
        // While transport work is open a press picks the port as a location. The drag helper is
        // not told, so the release that follows returns at once.
        PickTransportLocation(_pane, _port, nullptr);
        event->accept();
        return;
    }
    _drag.Press(event->screenPos());
    event->accept();
}

void PortElement::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    _drag.Follow(
        event->screenPos(), [this] { Target_ManipulationStarted(); },
        [this](QPointF translation) { Target_ManipulationDelta(translation); });
}

void PortElement::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (!_drag.IsPressed())
        return;
    if (_drag.Release())
        Target_ManipulationCompleted();
    FloatingContent_PointerReleased();
}

void PortElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    ProjectPane* pane = projectPane();
    if (event->button() != Qt::LeftButton || pane == nullptr || transportWorkOpen())
        return;
    pane->TogglePortAttribute(this);
}

// ---- Menu

QMenu* PortElement::BuildContextMenu()
{
    // The menu has no parent, so whoever calls this takes it over. The port is the context of the
    // connections, which therefore end with it.
    auto* menu = new QMenu;
    // The search is offered only while no arc leaves the port; arriving arcs do not matter here.
    if (_port->Arcs().IsEmpty()) {
        QObject::connect(menu->addAction(Texts::Get("PortBorder__PortNode_ReSearch")), &QAction::triggered, this,
                         [this] { PortBorder_PortNode_ReSearch_Click(); });
        menu->addSeparator();
    }
    QObject::connect(menu->addAction(Texts::Get("PortBorder__DeletePort")), &QAction::triggered, this,
                     [this] { Tasks::Spawn(this, PortBorder_DeletePort_Click()); });
    return menu;
}

void PortElement::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (projectPane() == nullptr || transportWorkOpen()) {
        event->ignore();
        return;
    }
    Popup(BuildContextMenu(), event);
}

void PortElement::PortBorder_PortNode_ReSearch_Click()
{
    // The old line goes first, so a search that finds nothing leaves the port without one.
    RemovePnLineElement();
    if (PortNodeLineElement* line = CalcPortNode())
        line->ViewLine();
}

QCoro::Task<> PortElement::PortBorder_DeletePort_Click()
{
    // Kept in a local pointer because the refusal may wait for the user.
    const QPointer<LayoutPane> pane(_pane);
    if (!pane)
        co_return;
    auto refusing = ShowAnyRefusal(pane.data(), DeleteRefusal(*this, pane, "PortElement__StaticTransDeleteMessage",
                                                              "PortElement__AgentDeleteMessage"));
    if (co_await std::move(refusing))
        co_return;
    // Asked for only after the wait, so it is the station that holds the port at that moment.
    const Ptr<models::Station> station = _port->Parent();
    if (!station)
        co_return;
    RemovePnLineElement();
    pane->DeletePort(*station, *_port);
}

// ---- Drag

void PortElement::Target_ManipulationStarted()
{
    // When the start is turned down here IsMovable is not set, and Target_ManipulationCompleted
    // places the port only if it is.
    if (!_pane || projectPane() == nullptr || transportWorkOpen() || _pane->IsScroll || _pane->ActiveArcLinkElement)
        return;
    if (!IsResizable)
        IsMovable = true;
    RemovePnLineElement();
}

void PortElement::Target_ManipulationDelta(QPointF translation)
{
    ProjectPane* pane = projectPane();
    if (pane == nullptr || _pane->IsScroll)
        return;
    // While the project pane is movable the port stays put, and only its information is refreshed.
    if (!pane->IsMovable()) {
        FloatingContent_ManipulationDelta(translation, zoom());
        OnSizeUpdated();
    }
    _pane->SetPortInfo(*this);
}

const PortPoint* PortElement::nearestSlot(StationElement*& owner) const
{
    // Returns a pointer into the owner's PortPointList, which is good only until that list is
    // rebuilt. `owner` is written only when a slot is found, and at equal distance the earlier
    // slot stays chosen.
    const double s = _pane->PixelScale;
    const double cx = X + H / 2;
    const double cy = Y + V / 2;
    double best = std::numeric_limits<double>::max();
    const PortPoint* chosen = nullptr;
    for (StationElement* station : _pane->GetStationElements()) {
        station->CreateLatestPortPoint(false);
        // Taken or free, the nearest slot wins; two ports may share one.
        for (const PortPoint& slot : station->PortPointList) {
            const double dx = cx - s * slot.center.x;
            const double dy = cy - s * slot.center.y;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
                best = d;
                chosen = &slot;
                owner = station;
            }
        }
    }
    return chosen;
}

void PortElement::Target_ManipulationCompleted()
{
    if (!_pane || _pane->IsScroll)
        return;
    if (IsMovable) {
        StationElement* target = nullptr;
        if (const PortPoint* found = nearestSlot(target)) {
            // Copied, so that it does not depend on the station's list staying as it is.
            const PortPoint slot = *found;
            const double s = _pane->PixelScale;
            constexpr double W = VIEW_WIDTH;
            // Along the side the port keeps where it was dropped, within the station's extent.
            const auto along = [&](double c, double corner, double extent, double& view) {
                // Sets `view` to the place on the floor and returns the place within the station,
                // both in cells. Taking W as 1, with a scale of 20, a corner at 100 and an extent
                // of 200, a drop at 170 gives 8 and 3, one at 90 gives 5 and 0, and one at 320
                // gives 14 and 9.
                if (c < corner) {
                    view = Utils::RoundPosition(corner / s);
                    return 0.0;
                }
                if (c > corner + extent) {
                    view = Utils::RoundPosition((corner + extent - s * W) / s);
                    return Utils::RoundPosition((extent - s * W) / s);
                }
                view = Utils::RoundPosition((c - W * 0.5 * s) / s);
                return Utils::RoundPosition((c - W * 0.5 * s - corner) / s);
            };
            // Only the coordinate along the side follows the drop; the other comes from the slot,
            // so the port sits on the station's edge.
            if (across(slot.direction)) {
                _port->SetX(along(X + H / 2, target->X, target->H, ViewX));
                ViewY = Utils::RoundPosition(slot.y);
                _port->SetY(Utils::RoundPosition(slot.yIndex));
            } else {
                ViewX = Utils::RoundPosition(slot.x);
                _port->SetX(Utils::RoundPosition(slot.xIndex));
                _port->SetY(along(Y + V / 2, target->Y, target->V, ViewY));
            }
            // Runs after ViewX and ViewY are set, because the box is derived from them. The slot
            // alone decides the side; no station is passed.
            SetDirectionFromPlace(s, nullptr, &slot);
            StationElement* from = MyStationElement();
            if (target != from) {
                // The view holds the port, so it outlives its removal from the first station.
                const Ref<models::Port> port = _port;
                if (from != nullptr)
                    from->MyStation()->Ports().Remove(port.Get());
                target->MyStation()->Ports().Add(port);
                SetMyStationElement(target);
            }
            setPos(X, Y);
            // Both stations' names make way for the glyph where it now stands, or take back its old place.
            if (from != nullptr && from != target)
                from->LayOutTexts();
            target->LayOutTexts();
        } else {
            // With no slot on the floor the port's stored place is unchanged, and the item just
            // takes the position of its box.
            setPos(X, Y);
        }
    }
    FloatingContent_ManipulationCompleted();
    // Announced once the final box stands, so that whatever follows the port reads its settled
    // place; the search for a new line comes after it for the same reason.
    OnSizeUpdated();
    PortBorder_PortNode_ReSearch_Click();
    _pane->ViewAllPortNodeAsync(true);
}

} // namespace quorvik::app
