#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QGraphicsSimpleTextItem;

namespace quorvik::app {

class LayoutPane;

/// A small pile of parts on the floor during playback: one flat disc per part over a grey shadow, stacked upward
/// from the element's bottom edge, with the number of parts above it. Lengths are layout units scaled to the
/// pane's pixels and the layout's font factor.
class MaterialItemElement : public QGraphicsObject
{
    Q_OBJECT

public:
    using ViewPart = std::pair<QString, QColor>;

    static constexpr double MaterialWidth = 1.0;
    static constexpr double MaterialHeight = 0.25;
    /// The rise from one disc to the next.
    static constexpr double Space = 0.125;
    /// How far a disc sits above its own shadow.
    static constexpr double ShadeSpace = 0.03125;
    /// The most discs drawn; the count text still gives them all.
    static constexpr int MaxCount = 100;

    explicit MaterialItemElement(QGraphicsItem* parent = nullptr);

    double DefaultFontSize = 8.0;
    /// The pane whose scale the pile follows; set it before the parts.
    QPointer<LayoutPane> MyLayoutPane;

    const std::optional<std::vector<ViewPart>>& ViewParts() const { return _viewParts; }
    /// Rebuilds the pile: one disc per pair, its text as the disc's tooltip. None clears the pile and keeps the
    /// count text.
    void SetViewParts(std::optional<std::vector<ViewPart>> parts);
    int ViewCount() const { return _viewCount; }
    /// Writes a number into the count text (a carrier shows all its parts, also beyond the discs drawn).
    void SetViewCount(int count);
    QString CountText() const;
    /// The discs drawn (shadows not counted).
    int DiscCount() const { return _discs; }
    /// Where the count is written, in the element's coordinates.
    QRectF CountTextRect() const;

    /// The width of a pile, in pixels.
    static double GetMaterialWidth(const LayoutPane* pane);
    /// From the bottom of the lowest shadow to the top of the highest disc of a pile of `count` parts, in pixels.
    static double GetMaterialHeight(int count, const LayoutPane* pane);

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    void placeCountText();

    std::optional<std::vector<ViewPart>> _viewParts;
    int _viewCount = 0;
    int _discs = 0;
    QGraphicsSimpleTextItem* _countText = nullptr;
    QList<QGraphicsItem*> _shapes;
};

/// Pixels per layout unit of the pane; 1 without a pane.
double PlaybackPixelsPerUnit(const LayoutPane* pane);
/// Pixels per layout unit of the pane, times the layout's font factor; 1 without a pane.
double PlaybackUnitScale(const LayoutPane* pane);
/// The layout's font factor ("fontHeight"); 1 without a pane.
double PlaybackFontFactor(const LayoutPane* pane);
/// How the playback names a part to the user: by its id, or, for a card of a kanban loop, by the kind of card with
/// the process and the product it calls for. Without a pane, or for a card whose process is not in the project, the
/// id as it stands.
QString PlaybackPartName(const LayoutPane* pane, const std::string& id);

} // namespace quorvik::app
