#include "app/controls/outline_text_block.h"

#include "app/controls/color_picker.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace quorvik::app {

QColor ColorFromText(const QString& text)
{
    const std::string name = text.trimmed().toStdString();
    if (const auto index = NamedColorIndex(name))
        return ToQColor(ColorExtensions::ColorFromHex(ColorsDictionary()[*index].Value));
    return QColor::fromString(text.trimmed());
}

void PaintOutlinedText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, const QColor& fill,
                       const QColor& outline)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path,
                       QPen(outline, OutlineTextBlock::OUTLINE_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, fill);
    painter.restore();
}

OutlineTextBlock::OutlineTextBlock(QGraphicsItem* parent) : QGraphicsObject(parent) {}

void OutlineTextBlock::SetText(const QString& text)
{
    prepareGeometryChange();
    _text = text;
    update();
}

void OutlineTextBlock::SetForeground(const QString& color)
{
    _foreground = color;
    update();
}

void OutlineTextBlock::SetBorderColor(const QString& color)
{
    _borderColor = color;
    update();
}

void OutlineTextBlock::SetFontSize(double size)
{
    prepareGeometryChange();
    _fontSize = size;
    update();
}

QFont OutlineTextBlock::font() const
{
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(_fontSize)));
    return font;
}

QRectF OutlineTextBlock::boundingRect() const
{
    if (_text.isEmpty())
        return {};
    const QFontMetricsF metrics(font());
    const double margin = OUTLINE_WIDTH;
    return QRectF(-margin, -margin, metrics.horizontalAdvance(_text) + 2 * margin, metrics.height() + 2 * margin);
}

QRectF OutlineTextBlock::InkRect() const
{
    if (_text.isEmpty())
        return {};
    const QFontMetricsF metrics(font());
    const double outline = OUTLINE_WIDTH / 2;
    return metrics.tightBoundingRect(_text)
        .translated(0, metrics.ascent())
        .adjusted(-outline, -outline, outline, outline);
}

void OutlineTextBlock::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (_text.isEmpty())
        return;
    const QFontMetricsF metrics(font());
    PaintOutlinedText(*painter, QPointF(0, metrics.ascent()), _text, font(), ColorFromText(_foreground),
                      ColorFromText(_borderColor));
}

} // namespace quorvik::app
