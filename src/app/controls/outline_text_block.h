#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsObject>
#include <QString>

#include <limits>

namespace quorvik::app {

/// Reads a colour text as drawings take it: a colour name ("White") or "#AARRGGBB" / "#RRGGBB". An unknown text
/// gives an invalid colour.
QColor ColorFromText(const QString& text);

/// Draws a text filled in one colour inside an outline of another, so that a name stays legible over any floor.
void PaintOutlinedText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font, const QColor& fill,
                       const QColor& outline);

/// The display name of a station or module on the floor: the text in `Foreground`, outlined in `BorderColor`.
class OutlineTextBlock : public QGraphicsObject
{
    Q_OBJECT

public:
    static constexpr double OUTLINE_WIDTH = 3;

    explicit OutlineTextBlock(QGraphicsItem* parent = nullptr);

    QString Text() const { return _text; }
    void SetText(const QString& text);
    QString Foreground() const { return _foreground; }
    void SetForeground(const QString& color);
    QString BorderColor() const { return _borderColor; }
    void SetBorderColor(const QString& color);
    double FontSize() const { return _fontSize; }
    void SetFontSize(double size);
    /// Breaks the text into lines no wider than this, at the places where a line may break; a word longer than the
    /// width keeps a line of its own. 0 keeps the text on one line, and so do lines whose bounds would be taller than
    /// `tallest`.
    void SetWrapWidth(double width, double tallest = std::numeric_limits<double>::infinity());
    int LineCount() const { return static_cast<int>(_lines.size()); }

    /// Where the letters and their outline are drawn: tighter than the bounds, which hold the whole line.
    QRectF InkRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QFont font() const;
    void breakLines();
    /// The height of the bounds of so many lines.
    double boundsHeight(qsizetype lines, const QFontMetricsF& metrics) const;
    /// Where a line begins, its first letter at the left edge of the widest line: lines are centred on each other.
    double lineLeft(qsizetype line) const;

    /// A stretch of a line that is drawn by itself, so that a long line draws only what is exposed of it.
    struct Piece
    {
        qsizetype from = 0;
        qsizetype length = 0;
        /// Where it begins, from the line's first letter.
        double left = 0;
        double right = 0;
    };
    /// Cuts a line into its pieces and gives its width.
    double cutIntoPieces(const QString& line, const QFontMetricsF& metrics);
    /// Fills in where the lines would be, for text drawn too small to read.
    void paintBars(QPainter& painter, qsizetype first, qsizetype last, const QRectF& exposed, double shown) const;

    QString _text;
    QStringList _lines;
    /// Each line's width, and the width of the widest line, which every line is centred on; measured once, when the
    /// lines are broken.
    QList<double> _widths;
    double _widest = 0;
    /// Every line's pieces in turn, from left to right; a line's first piece is at `_firstPieces`, and one more entry
    /// there marks the end.
    QList<Piece> _pieces;
    QList<qsizetype> _firstPieces;
    double _wrapWidth = 0;
    double _tallest = std::numeric_limits<double>::infinity();
    QString _foreground = QStringLiteral("Black");
    QString _borderColor = QStringLiteral("White");
    double _fontSize = 12;
};

} // namespace quorvik::app
