#pragma once

#include "app/controls/floating_content.h"
#include "app/layout/elements/port_slots.h"
#include "base/list.h"
#include "base/ref.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QFont>
#include <QPointer>

#include <optional>
#include <vector>

class QMenu;

namespace quorvik::models {
class Process;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class OutlineTextBlock;
class PortElement;
class ProjectPane;

/// The box of one station on the floor: its label and name on the station's colour, a red border while selected
/// and a red fill while a mapped process lights it. It moves and resizes with the pointer, writes its corner and
/// size back in grid cells, snaps to the grid when the floor aligns, and carries its ports along.
class StationElement : public FloatingContent
{
    Q_OBJECT

public:
    /// The four corners of the box, in the order in which the move snap tries them.
    enum class PointAliment
    {
        TopLeft = 0,
        TopRight = 1,
        BottomLeft = 2,
        BottomRight = 3,
    };

    using PortPoint = app::PortPoint;

    StationElement(Ref<models::Station> station, LayoutPane* pane);
    ~StationElement() override;

    const Ref<models::Station>& MyStation() const { return _station; }
    LayoutPane* MyParent() const;
    void SetMyParent(LayoutPane* pane);

    /// The processes that the project's station activities perform here, once per activity. Filled when the view
    /// is made; the activity editors add to it and remove from it.
    List<WeakRef<models::Process>> MyActivityList;
    /// The slots of the current outline.
    std::vector<PortPoint> PortPointList;
    double DefaultFontSize = 12.0;
    /// The station's port views, taken from the pane at every press and drag start.
    std::vector<QPointer<PortElement>> PortElements;
    /// The status the result playback last showed here (a station status code; Idling at first).
    int StationLogStatus = 1;

    bool IsSelect() const { return _isSelect; }
    void SetIsSelect(bool selected);
    bool IsHighlight() const { return _isHighlight; }
    void SetIsHighlight(bool highlighted);
    /// Shows the station's name, label and colour again (after an edit of the station).
    void Redraw_ElementInfo();
    /// The label: the description, or the name when there is none.
    OutlineTextBlock* DisplayName() const { return _displayName; }
    /// The station's name as its corner shows it while the label shows the description, shortened with an ellipsis
    /// to the box's width; empty while the label shows the name.
    QString CornerName() const;
    /// Puts the label in the middle of the box, or, where a port's glyph or name crosses it there, at the bottom of the
    /// box or else above the station and its ports. Called again whenever a port of the station comes, goes or moves.
    void LayOutTexts();

    double GetPanelWidth() const override;
    double GetPanelHeight() const override;

    // Moving and resizing one station; the pane calls them for every station of a group drag.
    void Station_ManipulationStarted();
    /// A move by a screen delta that is already cut to the floor.
    void Station_ManipulationDelta(QPointF distance);
    /// Snaps and puts the ports back on the outline; relinks every port unless the caller does that once for a
    /// whole group.
    void Station_ManipulationCompleted(bool relink = true);

    /// Rebuilds the slots of the outline; unless `withoutFlags`, marks those a port stands on.
    void CreateLatestPortPoint(bool withoutFlags);
    /// The station's ports that stand on a slot of the current outline.
    List<Ref<models::Port>> GetWithinRangePorts() const;

    /// What still names the station's ports: a route of a static transport, or an agent's name.
    std::optional<QString> CheckStaticTransportActivities(LayoutPane* pane) const;
    std::optional<QString> CheckAgentParameter(LayoutPane* pane) const;

    /// The context menu, built anew; the caller shows it.
    QMenu* BuildContextMenu();

    // Menu actions.
    void StationBorder_CreatePort_Click();
    QCoro::Task<> StationBorder_DeleteStation_Click();
    void StationBorder_EditHyperlnk_Click();
    void StationBorder_OpenHyperlnk_Click(const QString& href);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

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
    /// This view is selected together with at least one more element.
    bool inSelectionGesture() const;
    void writeResizeBack();
    /// Moves a station that stands out of the floor back onto it, the view and the station alike; false when it stood
    /// on it.
    bool pullIntoFloor();
    void replacePorts();
    void SetMyStationActivities();
    double pixelScale() const;
    double zoom() const;
    /// The font of the name in the corner.
    QFont cornerFont() const;

    Ref<models::Station> _station;
    QPointer<LayoutPane> _parent;
    OutlineTextBlock* _displayName = nullptr;
    QString _stationName;
    bool _paintHighlight = false;
    bool _isSelect = false;
    bool _isHighlight = false;
    /// Screen position of the last drag step.
    QPointF _lastScreen;
    bool _pressed = false;
    bool _started = false;
};

} // namespace quorvik::app
