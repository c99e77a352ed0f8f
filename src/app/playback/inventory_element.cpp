/*
 * Turns the labels of a station cover into a row of disc piles, one per label in label order,
 * resting on a common floor line. Redraw deletes the old piles and builds new ones, so no pile is
 * carried over from one call to the next. The piles are child items, from which Piles and the
 * bounding rectangle are both derived.
 */
#include "app/playback/inventory_element.h"

#include "app/layout/layout_pane.h"
#include "app/playback/material_item_element.h"
#include "app/playback/parts_number_element.h"
#include "app/playback/station_element_animation.h"

#include <algorithm>

namespace quorvik::app {

InventoryElement::InventoryElement(StationElement_Animation* element, QGraphicsItem* parent)
    : QGraphicsObject(parent), MyElement(element)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

QList<MaterialItemElement*> InventoryElement::Piles() const
{
    QList<MaterialItemElement*> piles;
    for (QGraphicsItem* child : childItems())
        if (auto* pile = dynamic_cast<MaterialItemElement*>(child))
            piles << pile;
    return piles;
}

QRectF InventoryElement::boundingRect() const
{
    return childrenBoundingRect();
}

void InventoryElement::Redraw()
{
    // The bounds follow the children, so the scene must be told before piles are deleted or added.
    prepareGeometryChange();
    for (MaterialItemElement* pile : Piles())
        delete pile;
    // Once the cover is gone the QPointer reads null, and the drawing stays empty.
    if (!MyElement)
        return;
    LayoutPane* pane = MyElement->MyLayout;
    const std::vector<PartsNumberElement*> labels = MyElement->LabelsInOrder();

    const double width = MaterialItemElement::GetMaterialWidth(pane);
    int highest = 0;
    std::vector<MaterialItemElement*> piles;
    for (const PartsNumberElement* label : labels) {
        auto* pile = new MaterialItemElement(this);
        pile->MyLayoutPane = pane;
        // A negative buffer counts as empty: its pile has no discs but still takes up its column.
        pile->SetViewParts(std::vector<MaterialItemElement::ViewPart>(
            static_cast<std::size_t>(std::max(0, label->BufInventory)), {label->ProcessName(), label->ViewColor}));
        piles.push_back(pile);
        highest = std::max(highest, label->BufInventory);
    }
    // The panel is as high as its highest pile, and every pile stands on its bottom edge.
    const double panelHeight = MaterialItemElement::GetMaterialHeight(highest, pane);
    for (std::size_t i = 0; i < piles.size(); ++i)
        piles[i]->setPos(static_cast<double>(i) * width, panelHeight - piles[i]->boundingRect().height());

    const QRectF& station = MyElement->StationBox();
    const int count = static_cast<int>(labels.size());
    const int rise = labels.empty() ? 0 : highest - 1;
    // Half of the row lies left of the station's centre: three piles start 1.5 pile widths to the
    // left of it.
    setPos(station.x() + 0.5 * station.width() - 0.5 * count * width,
           station.y() + 0.5 * station.height() + 0.5 * MaterialItemElement::GetMaterialHeight(1, pane) -
               MaterialItemElement::GetMaterialHeight(rise, pane));
}

} // namespace quorvik::app
