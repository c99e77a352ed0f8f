#pragma once

#include "app/controls/production_style.h"
#include "base/list.h"
#include "base/ref.h"
#include "models/document/document.h"

#include <QGraphicsView>
#include <QPointer>
#include <QWidget>

#include <unordered_map>
#include <utility>
#include <vector>

class QGraphicsRectItem;
class QGraphicsScene;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace quorvik::app {

class FloatingContent;
class LinkElement;
class ModuleProcessElement;
class ProcessBox;
class ProcessElement;
class ProcessPane;
class ProjectPane;
class SingleProcessElement;

/// Boxes by the object they show, in the order they were entered.
template <class Key, class Box>
class BoxMap
{
public:
    Box* Find(const Key* key) const
    {
        const auto found = _index.find(key);
        return found == _index.end() ? nullptr : _entries[found->second].second.data();
    }
    void Insert(Ptr<Key> key, Box* box)
    {
        if (const auto found = _index.find(key.Get()); found != _index.end()) {
            _entries[found->second].second = box;
            return;
        }
        _index.emplace(key.Get(), _entries.size());
        _entries.emplace_back(key, box);
    }
    void Erase(const Key* key)
    {
        const auto found = _index.find(key);
        if (found == _index.end())
            return;
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(found->second));
        _index.clear();
        for (std::size_t i = 0; i < _entries.size(); ++i)
            _index.emplace(_entries[i].first.Get(), i);
    }
    int Count() const { return static_cast<int>(_entries.size()); }
    const std::vector<std::pair<Ptr<Key>, QPointer<Box>>>& Entries() const { return _entries; }

private:
    std::vector<std::pair<Ptr<Key>, QPointer<Box>>> _entries;
    std::unordered_map<const Key*, std::size_t> _index;
};

/// The process diagram's view: it hands the pointer to the pane's gestures before the boxes see it.
class ProcessView : public QGraphicsView
{
    Q_OBJECT

public:
    ProcessView(QGraphicsScene* scene, ProcessPane& pane);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    /// The view takes the room the pane gives it; the canvas is far larger than any useful size.
    QSize sizeHint() const override { return {480, 240}; }

private:
    void finishPendingFit();
    /// The box that a drag carries, none outside a drag of a box on this canvas.
    ProcessBox* draggedBox() const;
    /// A drag of a box or of a band near or past the view's edge scrolls the view on, as long as the pointer stays
    /// there; what is dragged keeps to the pointer.
    void followDrag(QPoint pointer, Qt::MouseButtons buttons);
    void scrollDragOn();

    ProcessPane& _pane;
    bool _band = false;
    /// The pane's gestures took the last press; any other press went on to the boxes, which must see its release.
    bool _pressTaken = false;
    QTimer* _dragScroll;
    /// Viewport pixels that each tick of `_dragScroll` scrolls by.
    QPoint _dragScrollStep;
    /// The box whose drag scrolled the view; it is shown whole where it is let go.
    QPointer<ProcessBox> _scrolledBox;
};

/// The process diagram of a project: every flow in its colour, a box per process (or one per collapsed flow),
/// module boxes, and arrows from each process to the destinations of its outputs. The user links, inserts, moves,
/// joins, associates and deletes processes on it; every edit goes straight into the project.
///
/// Positions: a box lies at its process's X, Y plus the pane's offsets, which keep an empty border of at least
/// DEFAULT_OFFSET around the boxes. "Pane points" are points of the view's viewport.
class ProcessPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr double DEFAULT_OFFSET = 1000.0;
    static constexpr double DEFAULT_MARGIN = 100.0;
    /// Beyond this many process boxes, further expanded flows are drawn as one box each.
    static constexpr int MAX_PROCESS_ELEMENTS = 1000;

    /// The rubber link of a Ctrl-drag from a process box: a dashed line from the press to the pointer.
    class LinkProcessElement
    {
    public:
        LinkProcessElement(ProcessElement* source, ProcessPane& pane);
        ~LinkProcessElement();

        void SetStartPoint(double x, double y) { StartPoint = QPointF(x, y); }
        /// Draws the line to a pane point; nothing before the press was seen.
        void MoveCursor(double x, double y);
        /// Links the source to `target`, or (without one) to a new process made at the canvas point.
        void LinkProcess(ProcessElement* target, double x, double y);
        void Remove();

        ProcessPane& Pane;
        QPointF StartPoint;
        QPointer<ProcessElement> MyProcessElement;
        bool HasLine() const { return _line.has_value(); }
        QLineF Line() const { return _line.value_or(QLineF()); }

    private:
        std::optional<QLineF> _line;
    };

    /// The two ends given to the commands that join two flows.
    struct LinkProcessParam
    {
        QPointer<ProcessElement> FromElement;
        QPointer<ProcessElement> ToElement;
    };

    explicit ProcessPane(QWidget* parent = nullptr);
    ~ProcessPane() override;

    // The diagram

    void ProcessPane_Init();
    void ReloadProductTitle();
    ProcessElement* GetProcessElement(Ptr<models::Process> process) const;
    ProcessElement* AddProcessElement(models::ProductionProcess& flow, const ProductionStyle::ColorStyle& style,
                                      double x, double y, ProcessElement* predecessor);
    Ptr<models::ObjectList<models::ProductionProcess>> MyProductionProcesses() const { return _myProductionProcesses; }
    Ref<models::Project> MyProject() const { return _myProject; }
    ProjectPane* MyProjectPane() const;

    BoxMap<models::Process, ProcessElement> MyProcessElements;
    BoxMap<models::ProductionProcess, SingleProcessElement> MySingleProcessElements;
    BoxMap<models::Module, ModuleProcessElement> MyModuleProcessElements;
    /// The arrows by the process they start from, in the order first filed.
    std::vector<std::pair<Ptr<models::Process>, List<QPointer<LinkElement>>>> MyLinkElements;

    double OffsetLeft = DEFAULT_OFFSET;
    double OffsetTop = DEFAULT_OFFSET;
    double InitZoom = 1;
    double OriginX = 0;
    double OriginY = 0;
    bool IsScroll = false;
    bool IsZooming = false;
    bool ClearSelectedProcessCancelFlg = false;
    ProductionStyle MyProductionStyle;
    QPointF RightTappedPoint;
    std::optional<QPointF> NowPointerPoint;
    QPointF MovePointerPoint;
    QPointF ReleasedPointerPoint;
    std::unique_ptr<LinkProcessElement> ActiveLinkProcessElement;
    List<QPointer<ProcessElement>> SelectedProcessElementList;
    List<QPointer<SingleProcessElement>> SelectedSingleProcessElementList;
    int ColorIndex = 0;

    QGraphicsScene* ProcessCanvas() const { return _canvas; }
    ProcessView* Scroller() const { return _scroller; }
    QWidget* ProductionProcessTitleList() const { return _titleList; }
    QLabel* TextScrollScale() const { return _textScrollScale; }
    QLabel* TextUpperLeftPoint() const { return _textUpperLeft; }
    QLabel* TextBottomRightPoint() const { return _textBottomRight; }
    QToolButton* ButtonRefresh() const { return _buttonRefresh; }
    double ZoomFactor() const;
    double CanvasWidth() const { return _canvasWidth; }
    double CanvasHeight() const { return _canvasHeight; }
    /// The boxes on the canvas, in the order they were put there.
    List<ProcessElement*> ProcessBoxes() const;
    List<SingleProcessElement*> SingleBoxes() const;
    List<ModuleProcessElement*> ModuleBoxes() const;
    List<LinkElement*> Arrows() const;
    /// The title lines, in order.
    QStringList TitleTexts() const;

    // Arrows

    void CreateLinkElements();
    void AddLinkElement(ProcessElement& from, ProcessElement& to);
    void RemoveLinkElement(LinkElement& arrow);
    void RemoveLinkElement(const models::Process& process);

    // Viewport

    void ResetScroller(bool first);
    void ButtonRefresh_Tapped();
    void Scroller_ViewChanged();
    void RedrawPointerText();
    double GetScrollPointerPosX(QPointF panePoint) const;
    double GetScrollPointerPosY(QPointF panePoint) const;
    QPointF ToCanvas(QPointF panePoint) const;
    /// Starts a pan when the press is the left button with Shift alone; true when it did.
    bool Scroller_PointerPressed(QMouseEvent& event);
    void CoreWindow_PointerMoved(QPointF windowPoint);
    void CoreWindow_PointerReleased();

    // Link gesture

    void MyProcessPane_KeyDown(Qt::KeyboardModifiers modifiers, ProcessElement* box);
    /// `overBox`: a box is under the pointer, so that a release with Ctrl can tell a click from a drag.
    void MyProcessPane_PointerPressed(QPointF panePoint, bool overBox = false);
    void MyProcessPane_PointerMoved(QPointF panePoint, ProcessElement* box);
    void MyProcessPane_PointerReleased(QPointF panePoint, Qt::KeyboardModifiers modifiers, ProcessElement* box,
                                       SingleProcessElement* single);
    void MyProcessPane_PointerExited();
    void ClearActiveLinkProcessElement();

    // Selection and group drag

    static bool CheckElemnt(double x, double y, double width, double height, QPointF point);
    bool CheckProcessElement(QPointF canvasPoint) const;
    void ProcessCanvas_PointerPressed(QPointF canvasPoint, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void ProcessCanvas_PointerMoved(QPointF canvasPoint, Qt::MouseButtons buttons);
    void ProcessCanvas_PointerReleased(bool leftButtonReleased, Qt::KeyboardModifiers modifiers);
    /// The pointer left the canvas: a band ends as if let go, though not by a click.
    void ProcessCanvas_PointerExited();
    void ClearCurrentRect();
    void ClearSelectedProcesses(bool leftButtonReleased, Qt::KeyboardModifiers modifiers);
    void ClearSelectedProcesses();
    int SelectProcessElement();
    void AllSelectedElement_ManipulationStarted();
    void AllSelectedElement_ManipulationDelta(QPointF delta);
    void AllSelectedElement_ManipulationCompleted();
    QGraphicsRectItem* CurrentRect() const { return _currentRect; }
    /// Toggles a box in its selection list.
    void ToggleSelection(ProcessElement& box);
    void ToggleSelection(SingleProcessElement& box);
    void Select(ProcessElement& box);

    // Editing commands

    void MyProcessPane_RightTapped(QPointF panePoint);
    /// However the pane menu closes, the click that closed it keeps the selection.
    void RightTappedMenu_Closing() { ClearSelectedProcessCancelFlg = true; }
    void BaseCanvas_ShowProductionProcessList_Click();
    void BaseCanvas_HideProductionProcessList_Click();
    /// A new flow at the point where the pane menu was opened.
    void BaseCanvas_CreateProcess_Click();
    void NewProductionProcess(double x, double y);
    void CreateProcessMiddle(LinkElement& arrow, QPointF panePoint);
    void RemoveProcessElement(const models::Process& process);
    void RemoveSingleProcesElement(SingleProcessElement& box);
    void DeleteProcessElement(ProcessElement& box);
    void DeleteProcess(models::Process& process);
    void DeleteProcessBaseAndProductionProcess(const models::OptionalText& name);
    void DeleteSingleProcessElement(SingleProcessElement& box);
    /// Asks, then deletes the whole selection. Completes when the user has answered.
    void DeleteAllSelectedProcessElements();
    /// Hides the process attribute pane, so that it shows no process that is being deleted.
    void HideProcessAttribute();

    // Joining flows

    void ConnectToDifferentProductionProcess(const LinkProcessParam& param);
    void ConnectAsProductionProcessFrom(const LinkProcessParam& param);
    void ConnectAsProductionProcessTo(const LinkProcessParam& param);
    void ChangeProductionProcess(models::Process& process, models::ProductionProcess& target);

    // Highlights

    /// Lights (or puts out) the boxes of the processes a station performs.
    void Mapping_Station(const List<WeakRef<models::Process>>& activityList, bool on);
    void ClearHighlightProcessElement();

    /// The box under a canvas point, of each kind.
    ProcessElement* ProcessBoxAt(QPointF canvasPoint) const;
    SingleProcessElement* SingleBoxAt(QPointF canvasPoint) const;
    ModuleProcessElement* ModuleBoxAt(QPointF canvasPoint) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    /// The first showing builds the diagram, unless a caller has built it already.
    void showEvent(QShowEvent* event) override;

private:
    friend class ProcessView;

    void clearCanvas();
    /// Shows the hint over an empty diagram, and only there.
    void placeEmptyHint();
    void appendTitle(const QString& name, const ProductionStyle::ColorStyle& style);
    void removeFromCanvas(QGraphicsItem* item);
    List<QPointer<LinkElement>>& linksOf(Ptr<models::Process> process);
    void eraseLink(LinkElement& arrow);
    void setCanvasSize(double width, double height);
    void giveBoxesPanelSize();
    /// The process and flow boxes, which a fit keeps inside the canvas.
    List<FloatingContent*> fittedBoxes() const;
    /// Shifts the diagram until DEFAULT_OFFSET of canvas lies left of and above the boxes, and grows the canvas to
    /// keep that much beyond them; returns the least box X and Y.
    QPointF keepBorderAroundBoxes(const List<FloatingContent*>& boxes, double w, double h);
    void finishFit(double minpeX, double minpeY);
    void openMenuAt(QMenu* menu, QPointF panePoint);
    void openJoinMenu(ProcessElement& source, ProcessElement& target);
    /// Moves the chain of `moved` into `target`, links the two ends of the gesture and draws the diagram again.
    void joinFlows(const LinkProcessParam& param, bool intoSourceFlow);

    Ptr<models::ObjectList<models::ProductionProcess>> _myProductionProcesses;
    Ref<models::Project> _myProject;

    QGraphicsScene* _canvas = nullptr;
    ProcessView* _scroller = nullptr;
    QWidget* _titleList = nullptr;
    /// Says how to begin while the project has no production process.
    QLabel* _emptyHint = nullptr;
    QVBoxLayout* _titleLayout = nullptr;
    QLabel* _textScrollScale = nullptr;
    QLabel* _textUpperLeft = nullptr;
    QLabel* _textBottomRight = nullptr;
    QToolButton* _buttonRefresh = nullptr;
    QWidget* _linkLayer = nullptr;
    QGraphicsRectItem* _currentRect = nullptr;
    QPointF _clickPoint;
    double _canvasWidth = 0;
    double _canvasHeight = 0;
    /// A fit waits for the view to have a size.
    std::optional<std::pair<double, double>> _pendingFit;
    /// The model extent the last fit zooms to, margins and the largest box included.
    std::pair<double, double> _fitSpan{1, 1};

    // The pan
    QPointF _pressedPoint;
    int _targetH = 0;
    int _targetV = 0;
};

} // namespace quorvik::app
