#include "app/controls/outline_text_block.h"

#include "app/controls/color_picker.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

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

OutlineTextBlock::OutlineTextBlock(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    // Told what is exposed, it draws only the lines there: a long description runs far past its station.
    setFlag(ItemUsesExtendedStyleOption);
}

void OutlineTextBlock::SetText(const QString& text)
{
    prepareGeometryChange();
    _text = text;
    breakLines();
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
    breakLines();
    update();
}

void OutlineTextBlock::SetWrapWidth(double width)
{
    width = std::max(0.0, width);
    if (width == _wrapWidth)
        return;
    prepareGeometryChange();
    _wrapWidth = width;
    breakLines();
    update();
}

void OutlineTextBlock::breakLines()
{
    _lines.clear();
    _widest = 0;
    if (_text.isEmpty())
        return;
    if (_wrapWidth <= 0) {
        _lines << _text;
    } else {
        QTextLayout layout(_text, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(_wrapWidth);
            _lines << _text.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    const QFontMetricsF metrics(font());
    for (const QString& line : _lines)
        _widest = std::max(_widest, metrics.horizontalAdvance(line));
}

double OutlineTextBlock::lineLeft(const QString& line) const
{
    return (_widest - QFontMetricsF(font()).horizontalAdvance(line)) / 2;
}

QFont OutlineTextBlock::font() const
{
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(_fontSize)));
    return font;
}

QRectF OutlineTextBlock::boundingRect() const
{
    if (_lines.isEmpty())
        return {};
    const QFontMetricsF metrics(font());
    const double margin = OUTLINE_WIDTH;
    const double height = metrics.height() + (_lines.size() - 1) * metrics.lineSpacing();
    return QRectF(-margin, -margin, _widest + 2 * margin, height + 2 * margin);
}

QRectF OutlineTextBlock::InkRect() const
{
    const QFontMetricsF metrics(font());
    const double outline = OUTLINE_WIDTH / 2;
    QRectF ink;
    for (qsizetype index = 0; index < _lines.size(); ++index)
        ink |= metrics.tightBoundingRect(_lines[index])
                   .translated(lineLeft(_lines[index]), metrics.ascent() + index * metrics.lineSpacing());
    return ink.isNull() ? ink : ink.adjusted(-outline, -outline, outline, outline);
}

void OutlineTextBlock::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*)
{
    if (_lines.isEmpty())
        return;
    const QFontMetricsF metrics(font());
    const double spacing = metrics.lineSpacing();
    const QRectF exposed = option ? option->exposedRect : boundingRect();
    // A line reaches its outline's width above its top and below its bottom.
    const auto lineAt = [&](double y) { return static_cast<qsizetype>(std::floor(y / spacing)); };
    const qsizetype first = std::max<qsizetype>(0, lineAt(exposed.top() - metrics.height() - OUTLINE_WIDTH));
    const qsizetype last = std::min<qsizetype>(_lines.size() - 1, lineAt(exposed.bottom() + OUTLINE_WIDTH));
    for (qsizetype index = first; index <= last; ++index)
        PaintOutlinedText(*painter, QPointF(lineLeft(_lines[index]), metrics.ascent() + index * spacing), _lines[index],
                          font(), ColorFromText(_foreground), ColorFromText(_borderColor));
}

} // namespace quorvik::app
