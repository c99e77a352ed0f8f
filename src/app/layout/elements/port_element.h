#pragma once

#include "app/controls/floating_content.h"
#include "app/layout/elements/port_node_search.h"
#include "app/layout/elements/port_slots.h"
#include "app/layout/elements/press_drag.h"
#include "base/ref.h"

#include <QBrush>
#include <QCoro/QCoroTask>
#include <QFont>
#include <QObject>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QTransform>

#include <optional>
#include <unordered_set>
#include <vector>

class QMenu;

namespace quorvik::models {
class PathPoint;
class Port;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class PortLinkShape;
class ProjectPane;
class PortElement;
class PortNodeLineElement;
class StationElement;

/// The glyph of one port on its station's outline: a small box in the port's colour with its name, upright on the
/// left and right sides. It follows its station, can be dragged onto the nearest side of any station, and shows its
/// link to the path network as a dashed green line.
class PortElement : public FloatingContent
{
    Q_OBJECT

public:
    using DIRECTION = PortDirection;

    static constexpr double VIEW_WIDTH = PortGlyph::VIEW_WIDTH;
    static constexpr double VIEW_HEIGHT = PortGlyph::VIEW_HEIGHT;
    static constexpr double POINT_DEFLECTION = PortGlyph::POINT_DEFLECTION;
    /// The link line's thickness at display factor 1.
    static constexpr double DEFAULT_STROKE_THICKNESS = 1.0;
    /// A port without an arc and without a link.
    static constexpr double DEFAULT_PORT_OPACITY = 0.5;
    /// A port with an arc or a link.
    static constexpr double HIGHLIGHT_PORT_OPACITY = 0.9;
    /// The colour of a port that has none ("160" alpha, red).
    static QString DefaultColor();

    using PortNodeLineElement = app::PortNodeLineElement;

    /// `x`, `y`: the glyph's corner in grid cells.
    PortElement(double x, double y, Ref<models::Port> port, StationElement* station, LayoutPane* pane);
    ~PortElement() override;

    const Ref<models::Port>& MyPort() const { return _port; }
    StationElement* MyStationElement() const;
    void SetMyStationElement(StationElement* station);
    LayoutPane* MyLayoutPane() const;
    void SetMyLayoutPane(LayoutPane* pane);

    DIRECTION Direction = DIRECTION::TOP;
    /// The glyph's corner in grid cells.
    double ViewX = 0;
    double ViewY = 0;
    double PortGrid_Opacity = DEFAULT_PORT_OPACITY;
    double DefaultFontSize = 8.0;
    /// The line of the port's link, or none.
    QPointer<PortNodeLineElement> PnLineElement;

    /// The colour text drawn; none stores the default. Nothing is redrawn until Redraw_ElementInfo.
    const QString& MyColor() const { return _color; }
    void SetMyColor(const std::optional<QString>& color);
    /// Shows the port's name and colour again.
    void Redraw_ElementInfo();
    bool IsSelect() const { return _isSelect; }
    void SetIsSelect(bool selected);

    void OnSizeUpdated();

    /// Draws the glyph for a side at a pixel scale.
    void SetDirection(DIRECTION side, double scale);
    /// Takes the side from a slot when one is given, else from the port's place on the station; draws and fills.
    void SetDirectionFromPlace(double scale, StationElement* station, const PortPoint* slot);
    /// Puts the glyph's corner at (x, y) in grid cells.
    void SetPortByViewXY(double x, double y, double scale);
    /// Follows a station that moved by (-dx, -dy) grid cells.
    void SetPortMovement(double dx, double dy, double scale);
    /// The fill's opacity; without a value, by whether the port has an arc or a link.
    void ReloadPortGridOpacity(std::optional<double> opacity);
    /// The port has an arc of its own or one that ends here.
    bool ExistRelationArc() const;
    bool ExistRelationArc(const std::unordered_set<const models::PathPoint*>& arcDestinations) const;

    /// Searches the port's link (none for a port with an arc) and stores it; returns the new line, not yet drawn.
    PortNodeLineElement* CalcPortNode();
    /// The same over a candidate list and the set of arc destinations that the caller built once.
    PortNodeLineElement* CalcPortNode(std::vector<PortNodeElement> candidates,
                                      const std::unordered_set<const models::PathPoint*>& arcDestinations);
    /// Every arc of the pane's ports and nodes as a link candidate.
    static std::vector<PortNodeElement> LinkCandidates(LayoutPane& pane);
    /// The ports and nodes at which the pane's arcs end.
    static std::unordered_set<const models::PathPoint*> ArcDestinations(LayoutPane& pane);
    /// Drops the port's link and takes its line down.
    void RemovePnLineElement();

    /// What still names the port: the route of a static transport, or an agent's name.
    std::optional<QString> CheckStaticTransportActivities(LayoutPane* pane) const;
    std::optional<QString> CheckAgentParameter(LayoutPane* pane) const;
    static bool CheckElementEquals(const QObject* element, const models::Port& port);

    QMenu* BuildContextMenu();
    void PortBorder_PortNode_ReSearch_Click();
    QCoro::Task<> PortBorder_DeletePort_Click();

    // The drag; the pane ends one itself after placing a new port.
    void Target_ManipulationStarted();
    void Target_ManipulationDelta(QPointF translation);
    void Target_ManipulationCompleted();

    /// Where the port's name is written, in the glyph's coordinates: centred on the glyph, upright on the left and
    /// right sides, and wider than the glyph where the name is long; moved along the glyph where it would reach past
    /// the floor's edge.
    QRectF NameRect() const;

    /// The glyph and its outlined name, which may reach beyond the glyph on every side.
    QRectF boundingRect() const override;
    /// Only the glyph takes the pointer: a long name over its station leaves the station to be picked.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    /// After every move of the glyph; the arcs at the port follow.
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
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    ProjectPane* projectPane() const;
    bool transportWorkOpen() const;
    double fontFactor() const;
    int namePixelSize() const;
    QFont nameFont() const;
    /// The name centred on the glyph, wherever the glyph stands.
    QRectF centredNameRect() const;
    /// How far a centred name moves to stay on the floor; nothing where it is wider than the floor.
    QPointF nameShift(const QRectF& centred) const;
    /// Puts a glyph whose name is moved in above the other glyphs.
    void stackName();
    /// Turns the glyph's name upright on the left and right sides.
    QTransform uprightTransform() const;
    double zoom() const;
    /// Puts the glyph around its view position for the current side.
    void placeAt(double scale);
    /// The nearest slot of any station to the glyph's centre, and whose it is.
    const PortPoint* nearestSlot(StationElement*& owner) const;

    Ref<models::Port> _port;
    QPointer<StationElement> _station;
    QPointer<LayoutPane> _pane;
    QString _color;
    QString _name;
    /// The outlined name as last drawn, and what it was drawn for.
    QString _nameKey;
    QPainterPath _namePath;
    bool _isSelect = false;
    bool _hovered = false;
    /// The glyph drawn upright (left and right sides).
    bool _upright = false;
    PressDrag _drag;
};

/// The drawing of a port's link: a dashed line from the glyph to the link point, and a circle there when the
/// point lies on an arc.
class PortNodeLineElement : public QObject
{
public:
    static constexpr int ELLIPSE_LENGTH = 6;

    PortNodeLineElement(PortElement* port, LayoutPane* pane, Ptr<models::PathPoint> source,
                        Ptr<models::PathPoint> destination);
    ~PortNodeLineElement() override;

    /// Draws the line (again) on the pane's canvas.
    void ViewLine();
    /// Takes the line down.
    void Remove();

    PortElement* GetPortElement() const { return MyPortElement; }
    Ptr<models::PathPoint> GetSourceElement() const { return MySourceElement.Get(); }
    Ptr<models::PathPoint> GetDestinationElement() const { return MyDestinationElement.Get(); }

    QPointer<LayoutPane> MyLayoutPane;
    QPointer<PortElement> MyPortElement;
    /// The pane's pixel scale when the line was made.
    double scale = 0;
    WeakRef<models::PathPoint> MySourceElement;
    WeakRef<models::PathPoint> MyDestinationElement;
    QPointer<PortLinkShape> LinkLine;
    QPointer<PortLinkShape> LinkEllipse;
};

/// A shape of a port's link on the canvas (the dashed line or the circle at its point).
class PortLinkShape : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit PortLinkShape(QGraphicsItem* parent = nullptr);

    QPainterPath Path;
    QPen Pen;
    QBrush Brush;

    void SetPath(const QPainterPath& path);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
};

} // namespace quorvik::app
