/*
 * Shows a number with a process name below it in a small rounded box on the floor. The font size
 * and the name are fixed in the constructor, the count grows through AddBufInventory, and the
 * number takes its colour when the label first enters a scene. Bounds and painting both measure
 * with the same two fonts, so a change to one of them must be made in the other.
 */
#include "app/playback/parts_number_element.h"

#include "app/layout/layout_pane.h"
#include "app/playback/material_item_element.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvik::app {

namespace {
constexpr double LABEL_PADDING = 3.0;
constexpr double NAME_FONT_SHARE = 0.55;
} // namespace

PartsNumberElement::PartsNumberElement(const models::DynamicItemLog& part, QColor color, LayoutPane* pane,
                                       QGraphicsItem* parent)
    : QGraphicsObject(parent), Part(part), ViewColor(color), ParentPane(pane)
{
    _fontSize = PlaybackFontFactor(pane) * DefaultFontSize;
    _processName = PlaybackPartName(pane, part.Id.Text());
    BufInventory = 1;
}

void PartsNumberElement::AddBufInventory()
{
    // Must come before the count changes: going from 9 to 10 widens the number and with it the
    // bounds.
    prepareGeometryChange();
    ++BufInventory;
    update();
}

QVariant PartsNumberElement::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Qt also reports this change when the item is taken out of a scene; scene() is null then and
    // nothing is to be loaded.
    if (change == ItemSceneHasChanged && scene())
        partsNumberElement_Loaded();
    return QGraphicsObject::itemChange(change, value);
}

void PartsNumberElement::partsNumberElement_Loaded()
{
    if (LoadedCompleted)
        return;
    _numberColor = ViewColor;
    // The process colour may be translucent; the number and frame are drawn opaque.
    _numberColor.setAlpha(255);
    LoadedCompleted = true;
    update();
}

QFont PartsNumberElement::numberFont() const
{
    QFont font;
    // Qt refuses pixel sizes of 0 or less, hence the floor of 1. A font size of 18 gives a number
    // of 18 pixels and a name of 9.9, rounded to 10.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(_fontSize))));
    font.setBold(true);
    return font;
}

QFont PartsNumberElement::nameFont() const
{
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(_fontSize * NAME_FONT_SHARE))));
    return font;
}

QRectF PartsNumberElement::boundingRect() const
{
    const QFontMetricsF number(numberFont());
    const QFontMetricsF name(nameFont());
    const double width =
        std::max(number.horizontalAdvance(PartsNumber()), name.horizontalAdvance(_processName)) + 2 * LABEL_PADDING;
    // The wider of the two texts sets the width: with 20 for the number and 48 for the name the
    // box is 48 + 6 = 54 wide.
    return {0, 0, width, number.height() + name.height() + 2 * LABEL_PADDING};
}

void PartsNumberElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF box = boundingRect();
    QColor fill(255, 255, 255, 200);
    painter->setPen(QPen(_numberColor, 1));
    painter->setBrush(fill);
    // Drawn half a pixel inside, so the pen one pixel wide stays within the bounds.
    painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const QFontMetricsF number(numberFont());
    painter->setFont(numberFont());
    painter->setPen(_numberColor);
    painter->drawText(QRectF(box.left(), box.top() + LABEL_PADDING, box.width(), number.height()), Qt::AlignCenter,
                      PartsNumber());
    painter->setFont(nameFont());
    painter->setPen(Qt::black);
    painter->drawText(QRectF(box.left(), box.top() + LABEL_PADDING + number.height(), box.width(),
                             box.height() - number.height() - 2 * LABEL_PADDING),
                      Qt::AlignCenter, _processName);
}

} // namespace quorvik::app
