/*
 * Draws arrows between two boxes, as a line link that can follow its boxes and as a flow arrow
 * that reads them on Reload. Both lay their figure out flat, running right from the start point
 * for the full distance, and store the angle to the real end. boundingRect, shape and paint then
 * apply the same turn about the start, so figure, start and angle must change together. A line
 * link stays undrawn until both boxes have a size; a flow arrow is first built when it enters a
 * scene.
 */
#include "app/controls/link_elements.h"

#include "app/controls/color_picker.h"
#include "app/controls/floating_content.h"

#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>
#include <limits>

namespace quorvik::app {
namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr int DASH_SEGMENTS = 100;
constexpr double HEAD_LENGTH = 15;
constexpr double HEAD_HALF_WIDTH = 5;
constexpr double FLOW_HEAD_LENGTH = 20;
constexpr double FLOW_HEAD_HALF_WIDTH = 5;
constexpr double HIT_WIDTH = 8;

QPainterPath hitShape(const QPainterPath& path, const QTransform& turn, double penWidth)
{
    QPainterPathStroker stroker;
    // A thin line would be hard to hit, so the clickable band is at least 8 wide: a pen of 2 gets
    // 8, a pen of 6 gets 10.
    stroker.setWidth(std::max(HIT_WIDTH, penWidth + 4));
    return turn.map(stroker.createStroke(path));
}

QTransform turnAbout(QPointF centre, double degrees)
{
    // QTransform applies the last call first: a point is shifted so that the centre lies at the
    // origin, then turned, then shifted back. With y pointing down, positive degrees turn
    // clockwise on the screen.
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(degrees);
    turn.translate(-centre.x(), -centre.y());
    return turn;
}

double length(QPointF start, QPointF end)
{
    return std::sqrt(std::pow(std::abs(start.y() - end.y()), 2) + std::pow(std::abs(start.x() - end.x()), 2));
}

} // namespace

double ArrowAngle(QPointF start, QPointF end)
{
    const double l = length(start, end);
    // Coinciding points have no direction, and the division below would be 0 / 0.
    if (l == 0)
        return 0;
    // The arcsine gives only the steepness, 0 to 90 degrees; the comparisons below choose the
    // quadrant. From (0, 0) to (-3, 4) it is 53.13, and as the end lies below and to the left, the
    // result is 126.87. An end straight to the left gives -180.
    const double a = std::asin(std::abs(start.y() - end.y()) / l) * DEGREES_PER_RADIAN;
    if (end.y() > start.y())
        return end.x() > start.x() ? a : 180 - a;
    return end.x() > start.x() ? -a : -(180 - a);
}

// ---- AbstractLinkElement

AbstractLinkElement::AbstractLinkElement(double thickness, QGraphicsItem* parent) : QGraphicsObject(parent)
{
    _pen = QPen(QColor(0x60, 0x60, 0x60), thickness, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Only _pen is painted; a change to MyLinePen or MySelectedLinePen shows once it is copied
    // there.
    MyLinePen = _pen;
    MySelectedLinePen = QPen(QColor(0x2f, 0x6f, 0xb3), thickness + 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

AbstractLinkElement::AbstractLinkElement(QObject* source, QObject* destination, double thickness, QGraphicsItem* parent)
    : AbstractLinkElement(thickness, parent)
{
    sourceElement = source;
    destElement = destination;
    setAcceptHoverEvents(true);
}

AbstractLinkElement::AbstractLinkElement(QObject* source, QObject* destination, double thickness,
                                         const ProductionStyle::ColorStyle& style, bool brokenLine,
                                         QGraphicsItem* parent)
    : AbstractLinkElement(source, destination, thickness, parent)
{
    useBrokenLine = brokenLine;
    MyLinePen.setColor(ToQColor(style.Line));
    _pen = MyLinePen;
}

void AbstractLinkElement::SetPen(const QPen& pen)
{
    _pen = pen;
    update();
}

void AbstractLinkElement::SetSourceSize(double x, double y, double height, double width)
{
    // The height comes before the width in the parameters, but QRectF takes the width first.
    _source = QRectF(x, y, width, height);
    // A box without a size counts as not yet placed, which holds back the drawing and leaves the
    // last path as it was.
    _changedSource = height != 0 && width != 0;
    CalcShortestDistance();
}

void AbstractLinkElement::SetDestinationSize(double x, double y, double height, double width)
{
    _destination = QRectF(x, y, width, height);
    _changedDestination = height != 0 && width != 0;
    CalcShortestDistance();
}

void AbstractLinkElement::Follow(FloatingContent& source, FloatingContent& destination)
{
    // Without this a second call would leave the link listening to the former boxes as well, and
    // their moves would overwrite the new ends.
    for (auto& connection : _following)
        disconnect(connection);
    QPointer<FloatingContent> from(&source);
    QPointer<FloatingContent> to(&destination);
    _following = {
        connect(&source, &FloatingContent::BoxChanged, this,
                [this, from] {
                    if (from)
                        SetSourceSize(from->X, from->Y, from->V, from->H);
                }),
        connect(&destination, &FloatingContent::BoxChanged, this,
                [this, to] {
                    if (to)
                        SetDestinationSize(to->X, to->Y, to->V, to->H);
                }),
    };
    // BoxChanged reports only later changes, so the present boxes are read once here to draw the
    // link at once.
    SetSourceSize(source.X, source.Y, source.V, source.H);
    SetDestinationSize(destination.X, destination.Y, destination.V, destination.H);
}

AbstractLinkElement::LineEdge AbstractLinkElement::GetShortestLine(const std::vector<LineEdge>& candidates)
{
    LineEdge shortest{};
    double best = std::numeric_limits<double>::max();
    for (const LineEdge& edge : candidates) {
        // Squared lengths order the same way as lengths, so no root is needed. The strict
        // comparison below keeps the first of equal candidates, and an empty list yields an edge
        // of zeros.
        const double squared =
            (edge.PX2 - edge.PX1) * (edge.PX2 - edge.PX1) + (edge.PY2 - edge.PY1) * (edge.PY2 - edge.PY1);
        if (squared < best) {
            best = squared;
            shortest = edge;
        }
    }
    return shortest;
}

void AbstractLinkElement::CalcShortestDistance()
{
    if (!_changedSource || !_changedDestination)
        return;
    const QPointF sourceCentre = _source.center();
    const QPointF destinationCentre = _destination.center();
    if (!useLineEdge) {
        DrawLink(sourceCentre, destinationCentre);
        return;
    }
    auto midpoints = [](const QRectF& box) {
        const QPointF c = box.center();
        return std::array{QPointF(c.x(), box.top()), QPointF(box.left(), c.y()), QPointF(c.x(), box.bottom()),
                          QPointF(box.right(), c.y())};
    };
    std::vector<LineEdge> candidates;
    // The order settles ties. For boxes of 10 by 10 at (0, 0) and (20, 20), right to top and
    // bottom to left both give 450; the destination's top comes first, so right to top wins.
    for (const QPointF& to : midpoints(_destination))
        for (const QPointF& from : midpoints(_source))
            candidates.push_back({from.x(), from.y(), to.x(), to.y()});
    const LineEdge line = GetShortestLine(candidates);
    DrawLink(QPointF(line.PX1, line.PY1), QPointF(line.PX2, line.PY2));
}

void AbstractLinkElement::DrawLink(QPointF start, QPointF end)
{
    prepareGeometryChange();
    const double l = length(start, end);
    // Without a length there is no direction to point in, so the link is cleared instead of
    // keeping its old path.
    if (l == 0) {
        _path = QPainterPath();
        update();
        return;
    }
    const QPointF e(start.x() + l, start.y());
    QPainterPath path;
    if (useBrokenLine) {
        // Only the odd hundredths are drawn, which makes dashes and gaps equal and lets the last
        // dash end exactly at the full length. With l 200 the dashes run from 2 to 4, 6 to 8 and
        // so on up to 198 to 200.
        for (int i = 1; i < DASH_SEGMENTS; i += 2) {
            path.moveTo(start.x() + l * i / DASH_SEGMENTS, start.y());
            path.lineTo(start.x() + l * (i + 1) / DASH_SEGMENTS, start.y());
        }
    } else if (useLineEdge) {
        path.moveTo(start);
        path.lineTo(e);
    } else {
        // The ends are box centres here, so half of each width is cut off along the line, whatever
        // its direction: with l 300 and two widths of 100 it runs from 50 to 250.
        path.moveTo(start.x() + _source.width() / 2, start.y());
        path.lineTo(e.x() - _destination.width() / 2, e.y());
    }
    const QPointF tip = useLineEdge ? e : QPointF(e.x() - _destination.width() / 2, e.y());
    path.moveTo(tip.x() - HEAD_LENGTH, tip.y() + HEAD_HALF_WIDTH);
    path.lineTo(tip);
    path.moveTo(tip);
    path.lineTo(tip.x() - HEAD_LENGTH, tip.y() - HEAD_HALF_WIDTH);
    _path = path;
    _start = start;
    _angle = ArrowAngle(start, end);
    update();
}

QRectF AbstractLinkElement::boundingRect() const
{
    // Leaves room for the stroke beyond the bare path; a pen of 3 gives 8 / 2 + 1 = 5.
    const double margin = std::max(HIT_WIDTH, _pen.widthF()) / 2 + 1;
    return turnAbout(_start, _angle).map(_path).boundingRect().adjusted(-margin, -margin, margin, margin);
}

QPainterPath AbstractLinkElement::shape() const
{
    return hitShape(_path, turnAbout(_start, _angle), _pen.widthF());
}

void AbstractLinkElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (_path.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // The true combines the turn with the painter's present transform; replacing it would lose the
    // item's position and the view's zoom.
    painter->setTransform(turnAbout(_start, _angle), true);
    QPen pen = _pen;
    // Round caps would close the gaps of a dashed line, which are as short as its dashes.
    if (useBrokenLine)
        pen.setCapStyle(Qt::FlatCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(_path);
}

// ---- AbstractFlowLinkElement

AbstractFlowLinkElement::AbstractFlowLinkElement(FloatingContent* start, FloatingContent* end, QGraphicsItem* parent)
    : AbstractFlowLinkElement(start, end, QColor(0xFF, 0xA5, 0x00), parent)
{
}

AbstractFlowLinkElement::AbstractFlowLinkElement(FloatingContent* start, FloatingContent* end, QColor color,
                                                 QGraphicsItem* parent)
    : QGraphicsObject(parent), lineStart(start), lineEnd(end), LineColor(color)
{
}

QVariant AbstractFlowLinkElement::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // This change is also reported when the item leaves its scene, with no scene set.
    if (change == ItemSceneHasChanged && scene() != nullptr)
        Reload();
    return QGraphicsObject::itemChange(change, value);
}

void AbstractFlowLinkElement::Reload()
{
    if (!lineStart || !lineEnd || SameElement(*lineStart, *lineEnd))
        return;
    // Takes the box centres as they are now; a later move shows after the next call.
    const QPointF start(lineStart->X + lineStart->H / 2, lineStart->Y + lineStart->V / 2);
    const QPointF end(lineEnd->X + lineEnd->H / 2, lineEnd->Y + lineEnd->V / 2);
    drawLineArrow(start, end);
}

void AbstractFlowLinkElement::drawLineArrow(QPointF start, QPointF end)
{
    if (start == end)
        return;
    prepareGeometryChange();
    const double l = length(start, end);
    const QPointF e(start.x() + l, start.y());
    // The order of the points matters, as paint picks the head out by index: 0 start, 1 neck, 2
    // and 4 the wings, 3 the tip, 5 the neck again. From (0, 0) with l 100 the neck is at (80, 0),
    // the wings at (80, -5) and (80, 5) and the tip at (100, 0).
    _polyline = QPolygonF{start,
                          QPointF(e.x() - FLOW_HEAD_LENGTH, e.y()),
                          QPointF(e.x() - FLOW_HEAD_LENGTH, e.y() - FLOW_HEAD_HALF_WIDTH),
                          e,
                          QPointF(e.x() - FLOW_HEAD_LENGTH, e.y() + FLOW_HEAD_HALF_WIDTH),
                          QPointF(e.x() - FLOW_HEAD_LENGTH, e.y())};
    _angle = ArrowAngle(start, end);
    update();
}

QRectF AbstractFlowLinkElement::boundingRect() const
{
    if (_polyline.isEmpty())
        return {};
    return turnAbout(_polyline.front(), _angle)
        .map(_polyline)
        .boundingRect()
        .adjusted(-HIT_WIDTH, -HIT_WIDTH, HIT_WIDTH, HIT_WIDTH);
}

QPainterPath AbstractFlowLinkElement::shape() const
{
    if (_polyline.isEmpty())
        return {};
    QPainterPath path;
    path.addPolygon(_polyline);
    // The 2 is the pen width that paint uses; keep them equal.
    return hitShape(path, turnAbout(_polyline.front(), _angle), 2);
}

void AbstractFlowLinkElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (_polyline.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setTransform(turnAbout(_polyline.front(), _angle), true);
    painter->setPen(QPen(LineColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(LineColor);
    painter->drawPolyline(_polyline);
    // drawPolyline never fills, so the head is drawn again as a closed polygon to take the brush.
    painter->drawPolygon(QPolygonF{_polyline[2], _polyline[3], _polyline[4]});
}

} // namespace quorvik::app
