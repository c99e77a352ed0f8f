#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QString>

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
    /// width keeps a line of its own. 0 keeps the text on one line.
    void SetWrapWidth(double width);
    int LineCount() const { return static_cast<int>(_lines.size()); }

    /// Where the letters and their outline are drawn: tighter than the bounds, which hold the whole line.
    QRectF InkRect() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QFont font() const;
    void breakLines();
    /// Where a line begins, its first letter at the left edge of the widest line: lines are centred on each other.
    double lineLeft(const QString& line) const;

    QString _text;
    QStringList _lines;
    /// The width of the widest line, which every line is centred on; measured once, when the lines are broken.
    double _widest = 0;
    double _wrapWidth = 0;
    QString _foreground = QStringLiteral("Black");
    QString _borderColor = QStringLiteral("White");
    double _fontSize = 12;
};

} // namespace quorvik::app
