#pragma once

#include "base/ref.h"

#include <QBrush>
#include <QGraphicsObject>

namespace quorvik::models {
class Space;
} // namespace quorvik::models

namespace quorvik::app {

/// The rectangle of a reserved area of the floor. It only shows: it takes no input and never writes to the space.
/// Its place is taken once, when it first comes onto a layout pane's canvas, at that pane's pixel scale.
class SpaceElement : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit SpaceElement(Ref<models::Space> space);

    const Ref<models::Space>& MySpace() const { return _space; }
    /// Offered to the look; the element never sets it.
    QBrush BackColor;
    /// The rectangle in scene pixels; H and V stay 0 until it is placed.
    double X = 0;
    double Y = 0;
    double H = 0;
    double V = 0;

    /// Takes the rectangle from the space at the pane's pixel scale, unless it has a size already.
    void SpaceElement_Loaded();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    Ref<models::Space> _space;
};

} // namespace quorvik::app
