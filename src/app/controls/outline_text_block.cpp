#include "app/controls/outline_text_block.h"

#include "app/controls/color_picker.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quorvik::app {

namespace {

/// A piece of a line is cut at the first place where the line may break after so many letters...
constexpr qsizetype PIECE_LETTERS = 64;
/// ...or between two letters, where it may not break before this many.
constexpr qsizetype LONGEST_PIECE = 256;
/// Letters shown lower than this on the screen cannot be read, and only where they stand is drawn.
constexpr double READABLE_PIXELS = 3;

} // namespace

QColor ColorFromText(const QString& text)
{
    const std::string name = text.trimmed().toStdString();
    if (const auto index = NamedColorIndex(name))
        return ToQColor(ColorExtensions::ColorFromHex(ColorsDictionary()[*index].Value));
    return QColor::fromString(text.trimmed());
}

namespace {

/// Outlines every path before it fills any, so that no outline covers the letters beside it.
void paintOutlined(QPainter& painter, const QList<QPainterPath>& paths, const QColor& fill, const QColor& outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pen(outline, OutlineTextBlock::OUTLINE_WIDTH, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const QPainterPath& path : paths)
        painter.strokePath(path, pen);
    for (const QPainterPath& path : paths)
        painter.fillPath(path, fill);
    painter.restore();
}

} // namespace

void PaintOutlinedText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, const QColor& fill,
                       const QColor& outline)
{
    QPainterPath path;
    path.addText(baseline, font, text);
    paintOutlined(painter, {path}, fill, outline);
}

OutlineTextBlock::OutlineTextBlock(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    // Told what is exposed, it draws only the lines there: a long description runs far past its station.
    setFlag(ItemUsesExtendedStyleOption);
}

void OutlineTextBlock::SetText(const QString& text)
{
    if (text == _text)
        return;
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
    if (size == _fontSize)
        return;
    prepareGeometryChange();
    _fontSize = size;
    breakLines();
    update();
}

void OutlineTextBlock::SetWrapWidth(double width, double tallest)
{
    width = std::max(0.0, width);
    if (width == _wrapWidth && tallest == _tallest)
        return;
    prepareGeometryChange();
    _wrapWidth = width;
    _tallest = tallest;
    breakLines();
    update();
}

void OutlineTextBlock::breakLines()
{
    _lines.clear();
    _widths.clear();
    _pieces.clear();
    _firstPieces.clear();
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
        const QFontMetricsF metrics(font());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(_wrapWidth);
            _lines << _text.mid(line.textStart(), line.textLength()).trimmed();
            // Lines that would stand too tall are given up before the rest of a long text is laid out.
            if (boundsHeight(_lines.size(), metrics) > _tallest) {
                _lines = QStringList{_text};
                break;
            }
        }
        layout.endLayout();
    }
    const QFontMetricsF metrics(font());
    for (const QString& line : _lines) {
        _firstPieces << _pieces.size();
        _widths << cutIntoPieces(line, metrics);
        _widest = std::max(_widest, _widths.back());
    }
    _firstPieces << _pieces.size();
}

double OutlineTextBlock::boundsHeight(qsizetype lines, const QFontMetricsF& metrics) const
{
    return metrics.height() + static_cast<double>(lines - 1) * metrics.lineSpacing() + 2 * OUTLINE_WIDTH;
}

double OutlineTextBlock::cutIntoPieces(const QString& line, const QFontMetricsF& metrics)
{
    // Cut where the line could break, so that no letter is shaped apart from its neighbours; a stretch with no such
    // place is cut between two letters.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, line);
    double left = 0;
    qsizetype from = 0;
    while (from < line.size()) {
        qsizetype to = line.size();
        if (line.size() - from > PIECE_LETTERS) {
            breaks.setPosition(from + PIECE_LETTERS);
            to = breaks.isAtBoundary() ? breaks.position() : breaks.toNextBoundary();
            if (to < 0 || to - from > LONGEST_PIECE) {
                letters.setPosition(from + PIECE_LETTERS);
                to = letters.isAtBoundary() ? letters.position() : letters.toNextBoundary();
            }
            if (to < 0)
                to = line.size();
        }
        const double right = left + metrics.horizontalAdvance(line.mid(from, to - from));
        _pieces << Piece{from, to - from, left, right};
        left = right;
        from = to;
    }
    return left;
}

double OutlineTextBlock::lineLeft(qsizetype line) const
{
    return (_widest - _widths[line]) / 2;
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
    return QRectF(-margin, -margin, _widest + 2 * margin, boundsHeight(_lines.size(), metrics));
}

QRectF OutlineTextBlock::InkRect() const
{
    const QFontMetricsF metrics(font());
    const double outline = OUTLINE_WIDTH / 2;
    QRectF ink;
    for (qsizetype index = 0; index < _lines.size(); ++index)
        ink |= metrics.tightBoundingRect(_lines[index])
                   .translated(lineLeft(index), metrics.ascent() + index * metrics.lineSpacing());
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
    const double shown = option ? option->levelOfDetailFromTransform(painter->worldTransform()) : 1.0;
    if (metrics.height() * shown < READABLE_PIXELS) {
        paintBars(*painter, first, last, exposed, shown);
        return;
    }
    const QFont letters = font();
    const QColor fill = ColorFromText(_foreground);
    const QColor outline = ColorFromText(_borderColor);
    for (qsizetype index = first; index <= last; ++index) {
        const double left = lineLeft(index);
        // A piece's letters reach at most a letter's width past its advance, and their outline beyond that.
        const double reach = metrics.maxWidth() + OUTLINE_WIDTH;
        const auto begin = _pieces.begin() + _firstPieces[index];
        const auto end = _pieces.begin() + _firstPieces[index + 1];
        auto piece = std::lower_bound(begin, end, exposed.left() - left - reach,
                                      [](const Piece& each, double x) { return each.right < x; });
        // A path a piece: the cost of an outline grows faster than its letters.
        QList<QPainterPath> paths;
        for (; piece != end && piece->left <= exposed.right() - left + reach; ++piece) {
            paths.emplace_back();
            paths.back().addText(QPointF(left + piece->left, metrics.ascent() + index * spacing), letters,
                                 _lines[index].mid(piece->from, piece->length));
        }
        paintOutlined(*painter, paths, fill, outline);
    }
}

void OutlineTextBlock::paintBars(QPainter& painter, qsizetype first, qsizetype last, const QRectF& exposed,
                                 double shown) const
{
    const QFontMetricsF metrics(font());
    const double spacing = metrics.lineSpacing();
    // At least a pixel of the screen high, so that it shows.
    const double height = std::max(metrics.xHeight(), 1 / shown);
    const QColor fill = ColorFromText(_foreground);
    for (qsizetype index = first; index <= last; ++index) {
        const QRectF bar(lineLeft(index), index * spacing + metrics.ascent() - height, _widths[index], height);
        painter.fillRect(bar & exposed, fill);
    }
}

} // namespace quorvik::app
