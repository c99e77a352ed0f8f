#pragma once

#include "app/controls/place_info.h"
#include "app/controls/production_style.h"
#include "app/layout/elements/element_references.h"
#include "app/layout/elements/port_element.h"
#include "base/list.h"
#include "base/ref.h"
#include "base/signal.h"

#include <QCoro/QCoroTask>
#include <QGraphicsView>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QLabel;
class QToolButton;

namespace quorvik::models {
class Annotation;
class Arc;
class DocumentObject;
class ImageInfo;
class Layout;
class Module;
class Node;
class PathPoint;
class Port;
class Process;
class Project;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

class AnnotationElement;
class ArcLinkElement;
class FloatingContent;
class LayoutPane;
class ModuleElement;
class NodeElement;
class PortElement;
class ProjectPane;
class StationElement;
class StationLinkElement;

/// A parent item on the floor that holds views and draws nothing itself; its children stack in the order they
/// were added.
class LayoutCanvasItem : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit LayoutCanvasItem(QGraphicsItem* parent = nullptr);

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

/// The scrolling, zooming view of the floor. Its transform is the zoom factor; the pixels per grid cell are in
/// the item coordinates. It draws the floor and its grid lines behind the items.
class LayoutScroller : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr double MIN_ZOOM_FACTOR = 0.1;
    static constexpr double MAX_ZOOM_FACTOR = 10.0;
    /// How much one notch of the wheel with Ctrl zooms in (or, turned back, out).
    static constexpr double WHEEL_ZOOM_STEP = 1.25;

    explicit LayoutScroller(LayoutPane& pane, QWidget* parent = nullptr);

    float ZoomFactor() const;
    double MaxZoomFactor() const { return MAX_ZOOM_FACTOR; }
    /// Scrolls to the offsets (in zoomed pixels) and zooms; the zoom is kept within the view's bounds.
    void ChangeView(std::optional<double> horizontalOffset, std::optional<double> verticalOffset,
                    std::optional<float> zoomFactor);
    double HorizontalOffset() const;
    double VerticalOffset() const;

    /// Grid steps in scene pixels; 0 draws no lines.
    double HorizontalStep = 0;
    double VerticalStep = 0;

Q_SIGNALS:
    void ViewChanged();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void scrollContentsBy(int dx, int dy) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// With Ctrl the wheel zooms the view about the pointer; without it the wheel scrolls.
    void wheelEvent(QWheelEvent* event) override;

private:
    /// Shrinks the scene to the floor and what the view shows of the room beside it.
    void giveBackRoom();

    LayoutPane& _pane;
    /// Set while the view itself places the scene and the view, which then keeps all the room it gave.
    bool _placing = false;
    /// Whether the scene may still hold room beside the floor that a wheel zoom gave it.
    bool _roomGiven = false;
};

/// The floor-plan editor of one project: it shows the project's first layout with one view per module, space,
/// station, port, node, arc and note, and lets the user select, drag, create, copy, split and delete them.
///
/// Every edit goes straight into the project's objects; the pane keeps no copy of the model. The element views
/// call back into the pane for information lines, deletions, arc splitting and relinking of ports.
class LayoutPane : public QWidget
{
    Q_OBJECT

public:
    /// Floor size, in grid cells, of a layout that the pane makes for a project that has none.
    static inline const char* const DEFAULT_LAYOUT_SIZE = "50,50";
    /// Pixels per grid cell at zoom step 0.
    static constexpr double DEFAULT_PIXEL_SCALE = 20.0;
    /// The factor of one zoom step.
    static constexpr double PIXEL_SCALE_INTERVAL = 2.0 / 3.0;
    /// The least travel, in pixels, of a gesture that draws an arc.
    static constexpr double DragDistance = 20.0;
    /// The side of a new station at the default pixel scale.
    static constexpr int DEFAULT_STATION_SIZE = 3;
    /// Screen pixels a rectangle drawn with Ctrl must span before it zooms.
    static constexpr double ZOOM_RECT_THRESHOLD = 40.0;

    /// One arrow of a process mapping: from a station that carries the process to one that carries what follows.
    struct LinkStation
    {
        QPointer<StationElement> SrcStation;
        QPointer<StationElement> DestStation;
    };

    /// A pointer event as the pane's gestures see it.
    struct PointerArgs
    {
        /// Floor (scene) pixels.
        QPointF Position;
        /// Pixels relative to the pane.
        QPointF PanePosition;
        Qt::MouseButtons Buttons = Qt::NoButton;
        Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
        /// The left button has just been let go.
        bool LeftButtonReleased = false;
        /// The event comes from a mouse (not a pen or a touch).
        bool IsMouse = true;
    };

    explicit LayoutPane(QWidget* parent = nullptr);
    ~LayoutPane() override;

    // Model and host

    Ref<models::Project> MyProject;
    /// The layout shown: always the first of the project's layouts.
    Ptr<models::Layout> MyLayout;
    QPointer<ProjectPane> MyProjectPane;

    // Geometry of the floor

    /// Layout units per grid cell.
    double CellSize = 1.0;
    /// Pixels per grid cell: DEFAULT_PIXEL_SCALE × PIXEL_SCALE_INTERVAL ^ PixelScaleCount.
    double PixelScale = DEFAULT_PIXEL_SCALE;
    int PixelScaleCount = 0;
    /// The floor in pixels.
    double GridSize_H = 0;
    double GridSize_W = 0;
    bool DrawGridFlg = true;
    /// Station and node views snap to the grid after a drag while the grid is shown.
    bool DoAlignGrid = true;
    bool IsFirstDraw = true;

    // Element views, in canvas order

    QList<QPointer<ModuleElement>> ModuleElements;
    QList<QPointer<StationElement>> StationElements;
    QList<QPointer<PortElement>> PortElements;
    QList<QPointer<NodeElement>> NodeElements;
    /// Also holds the rubber arrow while an arc is being drawn.
    QList<QPointer<ArcLinkElement>> ArcLinkElements;
    QList<QPointer<AnnotationElement>> AnnotationElements;
    /// The dashed links from ports to the path network, as the last relink drew them.
    QList<QPointer<PortElement::PortNodeLineElement>> PortNodeLineElements;

    // Selection

    QList<QPointer<StationElement>> SelectedStationElementList;
    QList<QPointer<NodeElement>> SelectedNodeElementList;
    /// The arcs of the last rubber band; an arc deleted since stays readable.
    std::vector<Ref<models::Arc>> SelectedArcList;

    // Active elements of a pointer gesture (not the project pane's fields of the same names)

    QPointer<StationElement> ActiveStationElement;
    QPointer<PortElement> ActivePortElement;
    QPointer<NodeElement> ActiveNodeElement;
    /// The rubber arrow of an arc being drawn.
    QPointer<ArcLinkElement> ActiveArcLinkElement;

    // Pointer and gesture state (floor pixels unless said otherwise)

    QPointF RightTappedPt;
    QPointF PointerPressedPt;
    /// The last menu of the floor was opened with the keyboard: what it makes has no pointer to go by.
    bool MenuByKeyboard = false;
    QPointF StartPointerPoint;
    QPointF NowPointerPoint;
    QPointF ClickPoint;
    /// The rubber band, from a press on the empty floor until it is cleared.
    QGraphicsRectItem* CurrentRect = nullptr;
    /// One-shot vetoes of the next click that would clear the selection.
    bool ClearSelectedStationCancelFlg = false;
    bool ClearSelectedNodeCancelFlg = false;
    /// A Shift-drag pan is under way.
    bool IsScroll = false;
    /// The rubber band started with Ctrl: its release zooms.
    bool IsZooming = false;
    QPoint PressedPoint;
    double TargetH = 0;
    double TargetV = 0;

    /// Notes added through AddAnnotationElements while the pane lives; new notes are numbered from it.
    int annotationIndex = 0;

    // Process mapping

    std::vector<LinkStation> LinkStations;
    QColor LinkColor;

    ProductionStyle MyProductionStyle;

    // Result playback: its views keep these here.

    bool _IsEnableAnimation = false;
    double _AnimationTime = 0;
    bool IsEnableInventory = false;
    double AssetScale = 1.0;
    std::map<std::string, QColor> Animation_ProcessColorDic;
    bool IsEnableAnimation() const { return _IsEnableAnimation; }
    /// Shows or hides the playback layers; the piles only while the buffers are drawn as piles.
    void SetIsEnableAnimation(bool enable);
    double AnimationTime() const { return _AnimationTime; }
    /// Shows the playback at a time, once the cockpit has rolled the result out.
    void SetAnimationTime(double time);
    /// One cover per station view and one pile drawing per cover, in place of those there were.
    void InitializeAnimationElements();
    /// Removes the station covers and pile drawings; the assets stay.
    void ClearAnimationElements();
    void ClearAssetCanvas();
    void ResetAnimation_ProcessColorDic();
    void PutStaionElement_Animation();
    void PutInventoryElement();
    void PutMemberAssets();
    void StationElement_Animation_VisibleBufInventory(bool visible);
    /// The playback's menu: the grid switch and the switch between labels and piles.
    void AnimationCanvas_RightTapped(QPointF position, QPoint globalPosition);
    void AnimationCanvas_PointerMoved(QPointF position);
    void AnimationCanvas_ShowInventory_Click();

    // Surfaces

    /// The view of the floor, with its zoom factor.
    LayoutScroller* Scroller() const { return _scroller; }
    QGraphicsScene* Scene = nullptr;
    /// Holds every element view and the port links.
    LayoutCanvasItem* LayoutCanvas = nullptr;
    LayoutCanvasItem* AnimationCanvas = nullptr;
    LayoutCanvasItem* InventoryCanvas = nullptr;
    LayoutCanvasItem* AssetCanvas = nullptr;
    QGraphicsPixmapItem* BackImage = nullptr;
    /// BackImage once the layout has a picture.
    QGraphicsPixmapItem* MyBackImage = nullptr;

    /// Puts a view on the layout canvas, above those already there.
    void AddToCanvas(QGraphicsItem* item);
    /// Takes a view off the canvas; a view object is deleted once its own handlers have returned.
    void RemoveFromCanvas(QGraphicsItem* item);

    // Loading

    /// Rebuilds every view from the model; with `resetView` the floor is fitted into the view afterwards.
    void Reload(bool resetView);
    void PutElements();
    void ReDrawAgentDesigner();

    // Look-ups (the first in list order)

    StationElement* GetStationElement(const std::string& name) const;
    StationElement* GetStationElement(const models::Station* station) const;
    NodeElement* GetNodeElement(const models::Node* node) const;
    PortElement* GetPortElement(const models::Port* port) const;
    ArcLinkElement* GetArcLinkElement(const models::Arc* arc) const;
    /// The port or node view of a point of the path network.
    FloatingContent* GetPathPointElement(const models::PathPoint* point) const;
    std::vector<StationElement*> GetStationElements() const;
    std::vector<NodeElement*> GetNodeElements() const;
    /// With null, every port view; else the port views of that station view.
    std::vector<PortElement*> GetPortElements(const StationElement* station) const;
    std::vector<ArcLinkElement*> GetArcLinkElements() const;
    std::vector<AnnotationElement*> GetAnnotationElements() const;
    void AddAnnotationElements(AnnotationElement* element);

    // Zoom, grid, picture

    void SetGridSize();
    /// The room the floor and everything drawn on it take, names included, with a margin all round. What is hidden
    /// is not drawn and takes none, until it shows again.
    QRectF ContentRect() const;
    /// The same without looking at every item where the scene has held all of it since it last looked: it may then
    /// take in places where something drawn stood before it moved.
    QRectF HeldContentRect() const;
    /// Makes the scene the room given, which must take in the content, keeping what the scene knows of it.
    void SetSceneRoom(const QRectF& room);
    /// Makes the scene exactly the content's room, so that nothing drawn near an edge is cut.
    void FitSceneRect();
    /// Redraws the picture, then fits the floor into the view and scrolls to its top-left corner.
    void ResetScroller(bool fitToGrid);
    QCoro::Task<> SetBackGroundImageAsync(Ptr<models::ImageInfo> image);
    void RefreshBackground();
    void LayoutCanvas_Grid_Click();
    void LayoutCanvas_AlignGrid_Click();
    /// One zoom step out.
    void MenuUpScaleItem_Click();
    /// One zoom step in.
    void MenuDownScaleItem_Click();
    void MenuBackgroundItem_Click();
    void ButtonRefresh_Tapped();
    void LayoutName_Click();
    void Scroller_ViewChanged();
    float ZoomFactor() const;
    double RealDistanceToPixel(double distance) const { return distance * PixelScale / CellSize; }
    double PixelToRealDistance(double pixels) const { return pixels / PixelScale * CellSize; }
    /// The step of the drawn grid in layout units: the layout's "gridSize", else 1.
    double GridStep() const;

    // Port links and the place list of the route search

    /// Recomputes and redraws the link of every port to the path network; it runs to its end before it returns.
    void ViewAllPortNodeAsync(bool override);
    /// Flattens the floor into places wired for the route search; the graph owns them.
    std::vector<PlaceInfo*> GetPlaceInfoList(PlaceGraph& graph) const;
    static PlaceInfo* FindPlaceInfo(ItemType type, const QString& name, const std::vector<PlaceInfo*>& list);
    static void GetItemTypeNameByObject(ItemType& type, QString& name, const models::DocumentObject* item);
    static void GetItemTypeNameByElement(ItemType& type, QString& name, const QObject* element);
    static PlaceInfo* GetPlaceInfoPortNodePort(const models::Port& port, const std::vector<PlaceInfo*>& list);
    static PlaceInfo* GetPlaceInfoPortNodeSource(const models::Node& node, const std::vector<PlaceInfo*>& list);
    std::vector<PlaceInfo*> GetPlaceInfoSameArc(const PlaceInfo& link, const std::vector<PlaceInfo*>& list) const;

    // Pointer input and selection

    void LayoutCanvas_PointerPressed(const PointerArgs& e);
    void LayoutCanvas_PointerMoved(const PointerArgs& e);
    void LayoutCanvas_PointerReleased(const PointerArgs& e);
    void LayoutCanvas_PointerExited(const PointerArgs& e);
    void BackGrid_PointerMoved(const PointerArgs& e);
    void BackGrid_PointerPressed(const PointerArgs& e);
    /// Starts a Shift-drag pan; true when it did.
    bool Scroller_PointerPressed(const PointerArgs& e, QPoint globalPosition);
    void ClearSelectedStations();
    void ClearSelectedNodes();
    void ClearSelectedStations(const PointerArgs& e);
    void ClearSelectedNodes(const PointerArgs& e);
    int SelectStations();
    int SelectNodes();
    void ClearCurrentRect();
    void DragMenu_Closing();
    /// True when no station, node, port or note view lies under the point (a miss).
    bool CheckStationNodePortAnnotation(QPointF point) const;
    /// The port, station or node view under the point.
    FloatingContent* GetStationNodePort(QPointF point) const;

    // Arc drawing (the pane's own overlay calls these in the order of a gesture)

    void MyLayoutPane_KeyDown(Qt::KeyboardModifiers modifiers, AnnotationElement* element);
    void MyLayoutPane_KeyDown(Qt::KeyboardModifiers modifiers, StationElement* element);
    void MyLayoutPane_KeyDown(Qt::KeyboardModifiers modifiers, PortElement* element);
    void MyLayoutPane_KeyDown(Qt::KeyboardModifiers modifiers, NodeElement* element);
    void MyLayoutPane_PointerPressed(const PointerArgs& e);
    void MyLayoutPane_PointerMoved(const PointerArgs& e, NodeElement* element);
    void MyLayoutPane_PointerMoved(const PointerArgs& e, PortElement* element);
    void MyLayoutPane_PointerReleased(const PointerArgs& e);
    void MyLayoutPane_PointerExited();
    void ClearActiveArcLinkElement();
    void SelectArk();

    // Group drag: the dragged view hands each step here when it belongs to a selection of two or more.

    void AllSelectedElement_ManipulationStarted();
    /// `delta` in screen pixels.
    void AllSelectedElement_ManipulationDelta(QPointF delta);
    void AllSelectedElement_ManipulationCompleted();

    // Creation and naming

    QString GenerateStationName(int start) const;
    QString GeneratePortName(int start) const;
    QString GenerateNodeName(int start) const;
    QString GenerateArcName(int start) const;
    QString GenerateAnnotationName(int start) const;
    void LayoutCanvas_CreateStation_Click();
    void LayoutCanvas_CreatePort(StationElement* station);
    void LayoutCanvas_CreateNode_Click();
    NodeElement* CreateNodeElement(bool atPointer);
    void LayoutCanvas_Annotation_Click();

    // Deletion

    void DeleteStation(models::Station& station);
    void DeletePort(models::Station& station, models::Port& port);
    void DeleteNode(models::Node& node, bool withArcs);
    void DeleteArc(models::Arc& arc, bool relink);
    void DeleteAnnotation(models::Annotation& annotation);
    /// Asks, then deletes the selected stations and nodes; refuses when something else still uses one of them.
    QCoro::Task<> DeleteAllSelectedElement();

    // Arc editing

    void Arc_ChangeSource(models::Arc& arc, FloatingContent* from, FloatingContent* to);
    void Arc_ChangeDestination(models::Arc& arc, FloatingContent* source, FloatingContent* to);
    void ArcRouteSplit(models::Arc& arc);

    // Duplication

    void LayoutCanvas_DuplicateElement_Click();

    // Canvas menu

    /// `viewPosition` is where the menu opens, in the view's pixels.
    void LayoutCanvas_RightTapped(QPointF position, QPoint globalPosition);
    void SetRightTappedPosition(QPointF point) { RightTappedPt = point; }
    void RightTappedMenu_Closing() { ClearSelectedStationCancelFlg = true; }
    /// Shows or hides the background picture.
    void Delete_Click();
    void MenuModuleItem_Click(std::optional<int> projectId);

    // Information line

    void SetNodeInfo(const models::Node& node);
    void SetPortInfo(const PortElement& element);
    void SetStationInfo(const models::Station& station);
    void SetArkInfo(const models::Arc& arc);
    /// Empties the line about the element under the pointer, as the pointer leaves it.
    void ClearElementInfo();

    // Process mapping

    void Mapping_Process(models::Process& source, const List<Ptr<models::Process>>& destinations);
    void Mapping_Process(const models::Station& source, const models::Station& destination);
    void Link_Station();
    void UnLink_Station();
    void Unmapping_Process();
    void ClearHighlightStationElement();
    void Mapping_Station(StationElement* element, bool on);

    /// The menu opened last by the pane (the canvas menu or the band's menu), for tests.
    QMenu* LastMenu() const { return _lastMenu; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LayoutScroller;

    LayoutScroller* _scroller = nullptr;
    QPointer<QMenu> DragMenu;
    QLabel* PointerInfo = nullptr;
    QLabel* ElementInfo = nullptr;
    QLabel* LayoutInfo = nullptr;
    QLabel* TextScrollScale = nullptr;
    QToolButton* LayoutName = nullptr;
    QToolButton* ButtonRefresh = nullptr;

    /// Holds back the relinks asked for while it lives, and relinks once at its end when any was asked for.
    class RelinkHold
    {
    public:
        explicit RelinkHold(LayoutPane& pane);
        ~RelinkHold();
        RelinkHold(const RelinkHold&) = delete;
        RelinkHold& operator=(const RelinkHold&) = delete;

    private:
        QPointer<LayoutPane> _pane;
    };

    void layoutPane_Loaded();
    void floorReleased(QMouseEvent* mouse);
    void refusePort();
    void duplicateStation(StationElement& view, QPointF offset,
                          std::vector<std::pair<PortElement*, PortElement*>>& portCopies);
    static Ptr<models::PathPoint> pathPointOfView(QObject* element);
    std::vector<ShownArc> shownArcs() const;
    QString unitName() const;
    void startRubberArrow();
    void followPointer(const PointerArgs& e, bool withElement);
    ArcLinkElement* addNewArcView(FloatingContent* source, FloatingContent* destination);
    void splitAt(const Ref<models::Arc>& kept, const Ref<models::Node>& node, QObject* source, QObject* destination,
                 ArcLinkElement* old);
    void endPan();
    void relinkNow();
    void buildForm();
    void chooseLayout();
    void addArcViews(FloatingContent* source, const models::PathPoint& start);
    ArcLinkElement* addArcView(FloatingContent* source, FloatingContent* destination, const Ref<models::Arc>& arc);
    void raiseSizeUpdated(QObject* element);
    void removeIncomingArcs(QObject* element);
    void removeOutgoingArcs(models::PathPoint& point);
    /// Empties the element line when the element it may tell of has gone.
    void forgetElementInfo();
    void removeArcView(ArcLinkElement* element);
    void removeRubberArrow();
    void releaseArc(const PointerArgs& e);
    void toggleStationAt(const PointerArgs& e);
    void openDragMenu(const PointerArgs& e);
    void zoomToRect();
    /// Draws the floor the steps further out (positive) or in (negative), rebuilds its views and fits it again.
    void stepZoom(int steps);
    /// The sub-menu of the modules whose boxes hold the point, when there are any.
    void addModuleItems(QMenu& menu, QPointF position);
    void applyGridSteps();
    /// Widens the scene when something drawn has grown past its edge; it never narrows it.
    void growSceneRect();
    /// The same for the places of the scene that have changed: where all of them lie well inside a scene that took
    /// in everything drawn when last looked at, nothing can have grown past its edge.
    void growSceneRect(const QList<QRectF>& changed);
    /// What the scene was when it last took in everything drawn, and what decided then what counts as drawn.
    struct HeldScene
    {
        QRectF Rect;
        double Width = 0;
        double Height = 0;
        bool Playback = false;
        bool Inventory = false;
        bool Assets = false;
        const QGraphicsItem* Band = nullptr;
        const QGraphicsItem* Arrow = nullptr;
        bool operator==(const HeldScene&) const = default;
    };
    HeldScene heldScene() const;
    std::optional<HeldScene> _heldScene;
    /// The content when the scene last took in everything drawn, with every place that has changed since.
    QRectF _heldContent;
    void subscribeBackground();
    bool transportWorkVisible() const;
    QRectF bandRect() const;
    /// The pane's own overlay: it sees every pointer event of the floor before the views do.
    bool viewportEvent(QEvent* event);
    PointerArgs pointerArgs(const QPointF& viewPosition, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                            bool leftReleased) const;
    FloatingContent* activeOverlayElement(QPointF point) const;
    /// Rebuilds the look-up tables by model object.
    void reindex() const;
    /// The view of a model object, if it is of that kind.
    template <class View>
    View* viewOf(const void* model) const
    {
        reindex();
        return qobject_cast<View*>(_byModel.value(model).data());
    }
    /// Enters a new view in the look-up tables.
    void indexView(const void* model, QObject* view);

    int _relinkHolds = 0;
    bool _relinkPending = false;
    bool _pressCarriedCtrl = false;
    /// The press of the current gesture started an arc.
    bool _pressStartedArc = false;
    bool _overlayPressed = false;
    bool _menuOpen = false;
    QPointer<QMenu> _lastMenu;
    Connection _backgroundConnection;
    Ptr<models::ImageInfo> _subscribedImage;
    /// A digest of the bytes whose picture `BackImage` shows; 0 for none.
    std::size_t _shownPicture = 0;
    mutable bool _indexDirty = true;
    mutable QHash<const void*, QPointer<QObject>> _byModel;
};

} // namespace quorvik::app
