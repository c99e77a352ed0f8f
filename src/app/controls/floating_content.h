#pragma once

#include <QGraphicsObject>
#include <QPointF>

#include <limits>

namespace quorvik::app {

/// The base of every box that can be dragged on an editor canvas (stations, ports, nodes, notes and modules on the
/// floor; processes and modules in the process diagram). The box lies at (X, Y) in scene pixels with the size
/// H (width) by V (height); its position is the item's position. It is kept inside a panel, and a box that allows
/// it can be resized by its edges, never below 20 pixels a side.
///
/// Derived views may use the mouse handlers given here or call the operations from their own.
class FloatingContent : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr double MIN_SIDE = 20;

    explicit FloatingContent(QGraphicsItem* parent = nullptr);

    double X = 0;
    double Y = 0;
    double H = 0;
    double V = 0;
    double PanelWidth = std::numeric_limits<double>::max();
    double PanelHeight = std::numeric_limits<double>::max();
    bool IsMovable = false;
    bool IsResizable = false;
    bool IsLeft = false;
    bool IsRight = false;
    bool IsTop = false;
    bool IsBottom = false;
    Qt::CursorShape DefaultCursor = Qt::ArrowCursor;
    /// Last pointer position of a resize, in the coordinates of the item's parent (the scene).
    QPointF PointerPressedPt;
    /// Whether the edges resize the box.
    bool ResizableBorder = false;
    int ResizeRange = 8;

    virtual double GetPanelWidth() const { return PanelWidth; }
    virtual double GetPanelHeight() const { return PanelHeight; }

    /// Places the box; position and size in scene pixels.
    void SetBox(double x, double y, double width, double height);

    void FloatingContent_ManipulationStarted();
    /// Moves the box by a pointer delta in screen pixels at a zoom; a box at an edge rebounds instead of leaving.
    void FloatingContent_ManipulationDelta(QPointF delta, double scale);
    /// The part of a screen delta that keeps the box inside its panel.
    QPointF FloatingContent_CalcDistance(QPointF delta, double scale) const;
    /// Ends a drag and clamps the box into its panel.
    void FloatingContent_ManipulationCompleted();
    /// Moves the drawn box without changing X and Y (group moves commit them afterwards).
    void FloatingContent_MoveElement(double dx, double dy);

    /// Points in the coordinates of the item's parent (the scene).
    void FloatingContent_PointerPressed(QPointF point);
    void FloatingContent_PointerMoved(QPointF point);
    void FloatingContent_PointerReleased();
    /// `stillPressed` says whether the pointer left with its button held (the resize goes on).
    void FloatingContent_PointerExited(bool stillPressed);
    Qt::CursorShape GetCoreCursorType(double x, double y);

    QRectF boundingRect() const override { return QRectF(0, 0, H, V); }

Q_SIGNALS:
    /// After every change of the box's position or size.
    void BoxChanged();

protected:
    /// The canvas zoom: the first view's horizontal scale, 1 without a view.
    virtual double Scale() const;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void commitPosition();

    QPointF _lastScreen;
};

} // namespace quorvik::app
