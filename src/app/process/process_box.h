#pragma once

#include "app/controls/floating_content.h"
#include "app/controls/production_style.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointer>

namespace quorvik::app {

class ProcessPane;
class ProjectPane;

/// What the boxes of the process diagram share: the highlight and selection marks, the red frame under the
/// pointer, and the steps that a mouse gesture on a box goes through. Each kind of box says what a drag does and
/// which of the project pane's active boxes it is; leaving any box clears the floor plan's marks.
class ProcessBox : public FloatingContent
{
    Q_OBJECT

public:
    ProcessBox(ProcessPane& parent, const ProductionStyle::ColorStyle& style);

    QPointer<ProcessPane> MyParent;
    ProductionStyle::ColorStyle MyColorStyle;
    bool IsNew = true;

    bool IsHighlight() const { return _isHiglight; }
    void SetIsHighlight(bool highlight);
    bool IsSelect() const { return _isSelect; }
    void SetIsSelect(bool select);
    void SetPanelSize(double width, double height);
    /// Moves the box with the rest of the diagram; its position is not rounded.
    virtual void MoveElement(double dx, double dy);
    void OnSizeUpdated() { Q_EMIT BoxChanged(); }

    /// Whether the box drags and deletes with the rest of the selection.
    virtual bool InMultipleSelection() const { return false; }

    /// A box of a multiple selection hands the whole gesture to the pane, which moves every selected box.
    void Target_ManipulationStarted();
    /// `delta` is the pointer's move since the last step, in screen pixels.
    virtual void Target_ManipulationDelta(QPointF delta);
    virtual void Target_ManipulationCompleted();
    /// Frames the box in red; the kinds that map something onto the floor plan add that.
    virtual void Target_PointerEntered();
    /// Takes the frame away, clears the floor plan's marks and, outside move mode, the active boxes.
    void Target_PointerExited();
    /// Outside move mode, makes this box the project pane's active one.
    void Target_PointerMoved();

protected:
    struct Corners
    {
        double topLeft;
        double topRight;
        double bottomRight;
        double bottomLeft;
    };
    static const QColor RED;
    static const QColor WHITE;
    static const QColor LIGHT_YELLOW;
    static const QColor TEXT;
    static const QColor DIM_TEXT;
    static constexpr double CORNER = 10;
    static constexpr double PADDING = 8;

    static QPainterPath RoundedPath(const QRectF& box, Corners corners);
    static QFont NameFont();
    static QFont SmallFont();
    static QString Text(const std::optional<std::string>& value);

    /// The project pane that holds the diagram; none outside one.
    ProjectPane* projectPane() const;
    /// The project pane is carrying a process towards the floor plan.
    bool moveMode() const;
    /// The canvas zoom, 1 without a pane.
    double zoom() const;
    bool pointerOver() const { return _pointerOver; }
    /// Sets the project pane's active box of this kind, the others being cleared already.
    virtual void makeActive(ProjectPane& pane) = 0;
    /// Ends a drag of this box alone and writes where it now stands.
    virtual void completeDrag() = 0;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    bool _isHiglight = false;
    bool _isSelect = false;
    bool _pointerOver = false;
    bool _dragging = false;
    QPointF _lastScreen;
};

} // namespace quorvik::app
