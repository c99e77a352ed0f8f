#pragma once

#include <QGraphicsObject>
#include <QPointer>

namespace quorvik::app {

class MaterialItemElement;
class StationElement_Animation;

/// A station's buffers drawn as piles of discs during playback, one pile per process, side by side and centred on
/// the station. The piles are counted from the station cover's labels, so they agree with its tooltip.
class InventoryElement : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit InventoryElement(StationElement_Animation* element, QGraphicsItem* parent = nullptr);

    QPointer<StationElement_Animation> MyElement;

    /// Builds the piles anew from the cover's labels and places the drawing.
    void Redraw();
    /// The piles from left to right.
    QList<MaterialItemElement*> Piles() const;

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

} // namespace quorvik::app
