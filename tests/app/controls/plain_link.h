#pragma once

#include "app/controls/link_elements.h"

namespace quorvik::app {

/// A link element that answers no pointer: it only draws its arrow.
class PlainLink : public AbstractLinkElement
{
public:
    using AbstractLinkElement::AbstractLinkElement;

protected:
    void ArrowPath_PointerEntered(QGraphicsSceneHoverEvent*) override {}
    void ArrowPath_PointerExited(QGraphicsSceneHoverEvent*) override {}
    void ArrowPath_RightTapped(QGraphicsSceneContextMenuEvent*) override {}
    void ArrowPath_DoubleTapped(QGraphicsSceneMouseEvent*) override {}
};

} // namespace quorvik::app
