/*
 * Paints a reserved area of the floor as a dashed rectangle that lets the pointer through.
 * Entering a scene triggers the one-time placement: the pane is found by climbing the scene's
 * parents, its pixel scale turns the space's stored rectangle into scene pixels, and the resulting
 * H and V drive both bounds and painting.
 */
#include "app/layout/elements/space_element.h"

#include "app/layout/layout_pane.h"
#include "models/document/document.h"

#include <QGraphicsScene>
#include <QPainter>

namespace quorvik::app {
namespace {

const QColor SPACE_FILL(250, 235, 215, 110);
const QColor SPACE_EDGE(160, 150, 135);

LayoutPane* layoutPaneOf(const QGraphicsScene* scene)
{
    // Compares the exact class, so an owner whose class derives from LayoutPane with a meta-object
    // of its own is passed over. A null scene ends the climb at once.
    for (QObject* owner = scene != nullptr ? scene->parent() : nullptr; owner != nullptr; owner = owner->parent())
        if (owner->metaObject() == &LayoutPane::staticMetaObject)
            return static_cast<LayoutPane*>(owner);
    return nullptr;
}

} // namespace

SpaceElement::SpaceElement(Ref<models::Space> space) : _space(std::move(space))
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

QVariant SpaceElement::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSceneHasChanged && scene() != nullptr)
        SpaceElement_Loaded();
    return QGraphicsObject::itemChange(change, value);
}

void SpaceElement::SpaceElement_Loaded()
{
    if (H != 0 || V != 0)
        return;
    const LayoutPane* pane = layoutPaneOf(scene());
    if (pane == nullptr)
        return;
    const double s = pane->PixelScale;
    // Must come before H and V change, because boundingRect reads them and the scene indexes its
    // items by it.
    prepareGeometryChange();
    X = s * _space->X();
    Y = s * _space->Y();
    H = s * _space->H();
    V = s * _space->V();
    setPos(X, Y);
}

QRectF SpaceElement::boundingRect() const
{
    return QRectF(0, 0, H, V).adjusted(-1, -1, 1, 1);
}

void SpaceElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (H <= 0 && V <= 0)
        return;
    QPen edge(SPACE_EDGE, 1, Qt::DashLine);
    edge.setCosmetic(true);
    painter->setPen(edge);
    painter->setBrush(BackColor.style() != Qt::NoBrush ? BackColor : QBrush(SPACE_FILL));
    painter->drawRect(QRectF(0, 0, H, V));
}

} // namespace quorvik::app
