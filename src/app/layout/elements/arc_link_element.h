#pragma once

#include "app/controls/link_elements.h"
#include "base/ref.h"

#include <QPointer>

#include <optional>

class QMenu;

namespace quorvik::models {
class Arc;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;

/// The arrow of one transport arc from a port or node to a port or node. It follows both ends, shows the arc's
/// colour, a grey normal and a red selected style, the arc's line in the pane while the pointer is on it, and a menu
/// that splits or deletes the arc. Made with only a pane, it is the dashed rubber arrow of arc drawing, which has no
/// arc and takes no input.
class ArcLinkElement : public AbstractLinkElement
{
    Q_OBJECT

public:
    static constexpr double DEFAULT_STROKE_THICKNESS = 2.0;
    static constexpr double SELECTED_STROKE_THICKNESS = 3.0;
    /// The colour of an arc that has none ("160" alpha, grey).
    static QString DefaultColor();

    /// The view of an existing arc; the destination view may be missing.
    ArcLinkElement(QObject* source, QObject* destination, Ref<models::Arc> arc);
    /// Makes a new arc from the source's port or node to the destination's and adds it to the source's arcs.
    /// `unused` is not read.
    ArcLinkElement(QObject* source, QObject* destination, int& unused);
    /// The rubber arrow.
    explicit ArcLinkElement(LayoutPane* pane);

    /// The arc shown; none for the rubber arrow.
    const Ref<models::Arc>& MyArc() const { return _arc; }
    const Ref<models::Arc>& GetArc() const { return _arc; }
    LayoutPane* MyLayoutPane() const;
    QObject* GetSourceElement() const { return sourceElement.data(); }
    QObject* GetDestElement() const { return destElement.data(); }

    double StartPointX = 0;
    double StartPointY = 0;

    const QString& MyColor() const { return _color; }
    void SetMyColor(const std::optional<QString>& color);
    /// Paints the stroke in MyColor.
    void Redraw_ElementInfo();
    /// Grey, 2 x the display factor thick.
    void SetLineStyle();
    /// Red, 3 x the display factor thick.
    void SetSelectedLineStyle();

    /// The rubber arrow's start box; 1 x 1 without a size.
    void SetStartPoint(double x, double y, std::optional<double> height = std::nullopt,
                       std::optional<double> width = std::nullopt);
    /// The rubber arrow's end: a 1 x 1 box at the pointer.
    void ViewVirtualityLinkElement(double x, double y);

    /// Take the box of the end that reported a move.
    void ReDraw_src();
    void ReDraw_dest();

    QMenu* BuildContextMenu();
    void ArcLinkElement_Arc_RouteSplitClick();
    void ArcLinkElement_DeleteClick();

protected:
    void ArrowPath_PointerEntered(QGraphicsSceneHoverEvent* event) override;
    void ArrowPath_PointerExited(QGraphicsSceneHoverEvent* event) override;
    void ArrowPath_RightTapped(QGraphicsSceneContextMenuEvent* event) override;
    void ArrowPath_DoubleTapped(QGraphicsSceneMouseEvent* event) override;

private:
    void attachEnds(QObject* source, QObject* destination);
    double fontFactor() const;

    Ref<models::Arc> _arc;
    QPointer<LayoutPane> _pane;
    QString _color;
};

} // namespace quorvik::app
