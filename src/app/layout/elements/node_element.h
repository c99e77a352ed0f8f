#pragma once

#include "app/controls/floating_content.h"
#include "app/layout/elements/press_drag.h"
#include "base/ref.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

class QMenu;

namespace quorvik::models {
class Node;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class PortElement;
class ProjectPane;

/// The circle of one path node on the floor, in the node's colour, ringed red under the pointer and framed red
/// while selected. A drag moves the node; a drop onto another node merges the two after a question, a drop onto a
/// station is taken back, and elsewhere the node snaps to the grid.
class NodeElement : public FloatingContent
{
    Q_OBJECT

public:
    /// The circle's diameter at display factor 1, and the margin by which node positions lie inside the canvas.
    static constexpr double DefaultNodeSize = 10.0;
    /// The colour of a node that has none: opaque black.
    static QString DefaultColor();

    NodeElement(Ref<models::Node> node, LayoutPane* pane);
    ~NodeElement() override;

    const Ref<models::Node>& MyNode() const { return _node; }
    LayoutPane* MyLayoutPane() const;
    void SetMyLayoutPane(LayoutPane* pane);

    /// The node's position when the drag started, in grid cells.
    double KeepX = 0;
    double KeepY = 0;
    /// The ports whose link lines the drag took down.
    std::vector<QPointer<PortElement>> RelationPortElementList;

    bool IsSelect() const { return _isSelect; }
    void SetIsSelect(bool selected);
    void SetIsSelected(bool selected) { SetIsSelect(selected); }
    bool IsHighlight() const { return _isHighlight; }
    void SetIsHighlight(bool highlighted);
    /// The colour text drawn; none stores the default. Nothing is redrawn until Redraw_ElementInfo.
    const QString& MyColor() const { return _color; }
    void SetMyColor(const std::optional<QString>& color);
    void Redraw_ElementInfo();

    void OnSizeUpdated();
    void ReloadNodeElement() { OnSizeUpdated(); }

    double GetPanelWidth() const override;
    double GetPanelHeight() const override;

    // The drag; the pane calls these for every node of a group drag.
    void Node_ManipulationStarted();
    /// A move by a screen delta that is already cut to the floor.
    void Node_ManipulationDelta(QPointF distance);
    /// The drop: a merge into a node it lies on (unless `notJoin`), a refusal over a station, else the grid snap.
    /// It may wait for the user's answer; the pane calls it with `notJoin` and it then ends at once.
    QCoro::Task<> Node_ManipulationCompleted(bool notJoin);

    /// What still names the node: the route of a static transport, or an agent's name.
    std::optional<QString> CheckStaticTransportActivities(LayoutPane* pane) const;
    std::optional<QString> CheckAgentParameter(LayoutPane* pane) const;
    static bool CheckElementEquals(const QObject* element, const models::Node& node);

    QMenu* BuildContextMenu();
    QCoro::Task<> NodeEllipse_DeleteNode_Click();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    /// After every move of the circle; the arcs at the node follow.
    void SizeUpdated();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    void Target_ManipulationStarted();
    void Target_ManipulationDelta(QPointF translation);
    void Target_ManipulationCompleted();
    ProjectPane* projectPane() const;
    bool transportWorkOpen() const;
    /// This view is selected together with anything else.
    bool inLargerSelection() const;
    double pixelScale() const;
    double zoom() const;
    /// Puts the circle around the node's position.
    void placeOnNode();
    /// Puts the node back where the drag started.
    void restore();
    void snapToGrid();
    /// Offers to merge this node into the one it was dropped on; true when it was merged.
    QCoro::Task<bool> mergeStage();
    void merge(NodeElement& target);
    bool droppedOnStation() const;
    /// The drop, then the relink of every port once it has ended.
    QCoro::Task<> dropAndRelink();

    Ref<models::Node> _node;
    QPointer<LayoutPane> _pane;
    QString _color;
    bool _isSelect = false;
    bool _isHighlight = false;
    PressDrag _drag;
};

} // namespace quorvik::app
