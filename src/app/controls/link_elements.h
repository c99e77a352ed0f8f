#pragma once

#include "app/controls/production_style.h"

#include <QColor>
#include <QGraphicsObject>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QPolygonF>

#include <vector>

namespace quorvik::app {

class FloatingContent;

/// The base of the arrows that join two boxes on a canvas (the floor plan's arcs, the process diagram's links): a
/// solid or dashed line with an open head, between the nearest edge midpoints of the boxes or between their
/// centres. The arrow is built along a horizontal line from its start and turned about the start; it draws nothing
/// until both boxes have a size. Either end may be deleted before the arrow.
class AbstractLinkElement : public QGraphicsObject
{
    Q_OBJECT

public:
    /// A candidate segment between two boxes.
    struct LineEdge
    {
        double PX1;
        double PY1;
        double PX2;
        double PY2;
    };

    explicit AbstractLinkElement(double thickness, QGraphicsItem* parent = nullptr);
    AbstractLinkElement(QObject* source, QObject* destination, double thickness, QGraphicsItem* parent = nullptr);
    AbstractLinkElement(QObject* source, QObject* destination, double thickness,
                        const ProductionStyle::ColorStyle& style, bool useBrokenLine, QGraphicsItem* parent = nullptr);

    bool useBrokenLine = false;
    bool useLineEdge = true;
    QPointer<QObject> sourceElement;
    QPointer<QObject> destElement;
    QPen MyLinePen;
    QPen MySelectedLinePen;

    /// The boxes in scene pixels, as (x, y, height, width).
    void SetSourceSize(double x, double y, double height, double width);
    void SetDestinationSize(double x, double y, double height, double width);
    /// Keeps the arrow on two boxes as they move or change size.
    void Follow(FloatingContent& source, FloatingContent& destination);

    void CalcShortestDistance();
    static LineEdge GetShortestLine(const std::vector<LineEdge>& candidates);
    void DrawLink(QPointF start, QPointF end);

    /// The drawn path, before the turn about its start; empty when nothing is drawn.
    const QPainterPath& ArrowPath() const { return _path; }
    /// The turn of the arrow in degrees, clockwise, about its start.
    double Angle() const { return _angle; }
    QPointF Start() const { return _start; }
    void SetPen(const QPen& pen);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    virtual void ArrowPath_PointerEntered(QGraphicsSceneHoverEvent* event) = 0;
    virtual void ArrowPath_PointerExited(QGraphicsSceneHoverEvent* event) = 0;
    virtual void ArrowPath_RightTapped(QGraphicsSceneContextMenuEvent* event) = 0;
    virtual void ArrowPath_DoubleTapped(QGraphicsSceneMouseEvent* event) = 0;

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override { ArrowPath_PointerEntered(event); }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override { ArrowPath_PointerExited(event); }
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override { ArrowPath_RightTapped(event); }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override { ArrowPath_DoubleTapped(event); }

private:
    bool _changedSource = false;
    bool _changedDestination = false;
    QRectF _source;
    QRectF _destination;
    QPainterPath _path;
    QPointF _start;
    double _angle = 0;
    QPen _pen;
    std::vector<QMetaObject::Connection> _following;
};

/// The base of the arrows between two draggable boxes of a flow (a process mapped onto stations, the material
/// flow): a centre-to-centre line with a closed head. It draws once it is on a scene; derived views reload it to
/// follow moves. No arrow is drawn from an element to itself.
class AbstractFlowLinkElement : public QGraphicsObject
{
    Q_OBJECT

public:
    AbstractFlowLinkElement(FloatingContent* start, FloatingContent* end, QGraphicsItem* parent = nullptr);
    AbstractFlowLinkElement(FloatingContent* start, FloatingContent* end, QColor color,
                            QGraphicsItem* parent = nullptr);

    QPointer<FloatingContent> lineStart;
    QPointer<FloatingContent> lineEnd;
    QColor LineColor;

    /// Copies the two boxes and draws.
    void Reload();
    void drawLineArrow(QPointF start, QPointF end);

    /// The drawn points, before the turn about the first.
    const QPolygonF& GetPolyline() const { return _polyline; }
    double Angle() const { return _angle; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    /// Whether the two ends show one element (two views of one station or one process); derived views say.
    virtual bool SameElement(const FloatingContent& start, const FloatingContent& end) const = 0;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    QPolygonF _polyline;
    double _angle = 0;
};

/// The turn that carries a horizontal arrow from `start` onto the direction of `end`, in degrees.
double ArrowAngle(QPointF start, QPointF end);

} // namespace quorvik::app
