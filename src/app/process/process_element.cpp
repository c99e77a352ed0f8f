#include "app/process/process_element.h"

#include "app/controls/color_picker.h"
#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/texts.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane.h"
#include "app/shell/project_pane.h"
#include "app/shell/station_processes.h"
#include "base/rounding.h"

#include <QFontMetricsF>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>

namespace quorvik::app {

namespace {

const QColor RED(255, 0, 0);
const QColor WHITE(255, 255, 255);
const QColor LIGHT_YELLOW(255, 255, 224);
constexpr double CORNER = 10;
constexpr double FRAME = 2.5;
constexpr double PADDING = 8;
/// Where Create before and Create after put the new box, from the box's corner.
constexpr double CREATE_DISTANCE = 100;

struct Corners
{
    double topLeft;
    double topRight;
    double bottomRight;
    double bottomLeft;
};

QPainterPath roundedPath(const QRectF& box, Corners corners)
{
    const auto square = [](double radius) { return 2 * radius; };
    QPainterPath path;
    path.moveTo(box.left() + corners.topLeft, box.top());
    path.lineTo(box.right() - corners.topRight, box.top());
    path.arcTo(
        QRectF(box.right() - square(corners.topRight), box.top(), square(corners.topRight), square(corners.topRight)),
        90, -90);
    path.lineTo(box.right(), box.bottom() - corners.bottomRight);
    path.arcTo(QRectF(box.right() - square(corners.bottomRight), box.bottom() - square(corners.bottomRight),
                      square(corners.bottomRight), square(corners.bottomRight)),
               0, -90);
    path.lineTo(box.left() + corners.bottomLeft, box.bottom());
    path.arcTo(QRectF(box.left(), box.bottom() - square(corners.bottomLeft), square(corners.bottomLeft),
                      square(corners.bottomLeft)),
               270, -90);
    path.lineTo(box.left(), box.top() + corners.topLeft);
    path.arcTo(QRectF(box.left(), box.top(), square(corners.topLeft), square(corners.topLeft)), 180, -90);
    path.closeSubpath();
    return path;
}

QFont nameFont()
{
    QFont font;
    font.setPointSizeF(9);
    font.setBold(true);
    return font;
}

QFont idFont()
{
    QFont font;
    font.setPointSizeF(7.5);
    return font;
}

QString text(const models::OptionalText& value)
{
    return QString::fromStdString(models::OrEmpty(value));
}

/// An address the hyperlink dialog accepts; nothing else goes to the desktop's launcher.
bool isLaunchable(const QString& href)
{
    static const QRegularExpression pattern(QStringLiteral("^s?https?://[-_.!~*'()a-zA-Z0-9;/?:@&=+$,%#]+$"));
    return pattern.match(href).hasMatch();
}

QString processPath(const models::Process& process)
{
    const Ptr<models::ProductionProcess> flow = process.Parent();
    const Ptr<models::Project> project = flow ? flow->Parent() : nullptr;
    return text(project ? project->Name() : std::nullopt) + QStringLiteral(".") +
           text(flow ? flow->Name() : std::nullopt) + QStringLiteral(".") + text(process.Name());
}

ProjectPane* projectPaneOf(const QPointer<ProcessPane>& pane)
{
    return pane ? pane->MyProjectPane() : nullptr;
}

bool inMoveMode(const QPointer<ProcessPane>& pane)
{
    ProjectPane* projectPane = projectPaneOf(pane);
    return projectPane && projectPane->IsMovable();
}

/// Records the box under the pointer as the pane's active one, of its kind, and clears the others.
template <class Box>
void makeActive(ProjectPane& pane, Box* box)
{
    pane.ActiveProcessElement = nullptr;
    pane.ActiveSingleProcessElement = nullptr;
    pane.ActiveModuleProcessElement = nullptr;
    pane.ActiveNodeElement = nullptr;
    pane.ActivePortElement = nullptr;
    pane.ActiveStationElement = nullptr;
    if constexpr (std::is_same_v<Box, ProcessElement>)
        pane.ActiveProcessElement = box;
    else if constexpr (std::is_same_v<Box, SingleProcessElement>)
        pane.ActiveSingleProcessElement = box;
    else
        pane.ActiveModuleProcessElement = box;
}

/// What leaving any box of the diagram does on the floor plan and to the active boxes.
void leaveBox(ProjectPane* pane, QGraphicsItem& box)
{
    if (!pane)
        return;
    pane->Unmapping_Process();
    if (pane->IsMovable())
        return;
    pane->ActiveProcessElement = nullptr;
    pane->ActiveSingleProcessElement = nullptr;
    pane->ActiveModuleProcessElement = nullptr;
    box.unsetCursor();
}

void collapseAttributePanes(ProjectPane& projectPane)
{
    for (const char* name : {"MyProcessAtteibutePane", "MyStationAttributePane"})
        if (QWidget* dialog = projectPane.Hosted(QString::fromLatin1(name)))
            projectPane.ShowHosted(dialog, false);
}

} // namespace

// ---- ProcessElement

ProcessElement::ProcessElement(models::ProductionProcess& flow, models::Process& process,
                               const ProductionStyle::ColorStyle& style, ProcessPane& parent, bool isNew)
    : MyProductionProcess(Share<models::ProductionProcess>(flow)), MyColorStyle(style),
      MyProcess(Share<models::Process>(process)), MyParent(&parent), IsNew(isNew)
{
    setZValue(1);
    X = RoundHalfEven(process.X() + parent.OffsetLeft, 2);
    Y = RoundHalfEven(process.Y() + parent.OffsetTop, 2);
    H = DefaultHorizontal;
    V = DefaultVertical;
    PanelWidth = parent.CanvasWidth();
    PanelHeight = parent.CanvasHeight();
    measure();
    setPos(X, Y);
}

void ProcessElement::measure()
{
    const models::OptionalText& name = MyProcess->Name();
    _textId = text(MyProductionProcess->Name()) + QStringLiteral(".") + text(name);
    _textName = name ? text(name) : text(MyProcess->Id());
    const QFontMetricsF idMetrics(idFont());
    const QFontMetricsF nameMetrics(nameFont());
    const double width =
        std::max(idMetrics.horizontalAdvance(_textId), nameMetrics.horizontalAdvance(_textName)) + 2 * PADDING;
    const double height = idMetrics.height() + nameMetrics.height() + PADDING;
    // The body fits its text, as it does whenever the text changes.
    prepareGeometryChange();
    H = RoundHalfEven(std::max(DefaultHorizontal, width), 2);
    V = RoundHalfEven(std::max(DefaultVertical, height), 2);
    IsNew = false;
    update();
    Q_EMIT BoxChanged();
}

QRectF ProcessElement::boundingRect() const
{
    return QRectF(0, 0, H, V);
}

void ProcessElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, H, V);
    const Corners select = _isSelect ? Corners{CORNER, 0, CORNER, 0} : Corners{CORNER, CORNER, CORNER, CORNER};
    painter->setPen(Qt::NoPen);
    painter->setBrush(ToQColor(MyColorStyle.Border));
    painter->drawPath(roundedPath(box, select));

    const QColor body = _isHiglight ? RED : _isSelect ? WHITE : ToQColor(MyColorStyle.Background);
    const QRectF inner = box.adjusted(FRAME, FRAME, -FRAME, -FRAME);
    const double r = CORNER - FRAME;
    painter->setBrush(body);
    painter->setPen(QPen(_pointerOver ? RED : ToQColor(MyColorStyle.Border), _pointerOver ? 1.5 : 1));
    painter->drawPath(roundedPath(inner, _isSelect ? Corners{r, 0, r, 0} : Corners{r, r, r, r}));

    const QFontMetricsF idMetrics(idFont());
    const QRectF lines = inner.adjusted(PADDING / 2, PADDING / 4, -PADDING / 2, -PADDING / 4);
    painter->setPen(_isHiglight ? WHITE : QColor(0x55, 0x5b, 0x63));
    painter->setFont(idFont());
    painter->drawText(QRectF(lines.left(), lines.top(), lines.width(), idMetrics.height()), Qt::AlignCenter, _textId);
    painter->setPen(_isHiglight ? WHITE : QColor(0x1f, 0x23, 0x28));
    painter->setFont(nameFont());
    painter->drawText(
        QRectF(lines.left(), lines.top() + idMetrics.height(), lines.width(), lines.height() - idMetrics.height()),
        Qt::AlignCenter, _textName);
}

void ProcessElement::SetIsHighlight(bool highlight)
{
    _isHiglight = highlight;
    update();
}

void ProcessElement::SetIsSelect(bool select)
{
    _isSelect = select;
    update();
}

void ProcessElement::Redraw()
{
    IsNew = false;
    measure();
}

void ProcessElement::MoveElement(double dx, double dy)
{
    X = RoundHalfEven(X + dx, 2);
    Y = RoundHalfEven(Y + dy, 2);
    FloatingContent_MoveElement(dx, dy);
    setPos(X, Y);
    Q_EMIT BoxChanged();
}

void ProcessElement::SetPanelSize(double width, double height)
{
    PanelWidth = width;
    PanelHeight = height;
}

ProjectPane* ProcessElement::projectPane() const
{
    return projectPaneOf(MyParent);
}

bool ProcessElement::moveMode() const
{
    return inMoveMode(MyParent);
}

bool ProcessElement::InMultipleSelection() const
{
    if (!MyParent ||
        !MyParent->SelectedProcessElementList.Contains(QPointer<ProcessElement>(const_cast<ProcessElement*>(this))))
        return false;
    return MyParent->SelectedProcessElementList.Count() > 1 || !MyParent->SelectedSingleProcessElementList.IsEmpty();
}

void ProcessElement::Target_ManipulationStarted()
{
    if (!MyParent || MyParent->IsScroll)
        return;
    if (InMultipleSelection()) {
        MyParent->AllSelectedElement_ManipulationStarted();
        return;
    }
    if (!IsResizable)
        IsMovable = true;
}

void ProcessElement::Target_ManipulationDelta(QPointF delta)
{
    if (!projectPane() || MyParent->IsScroll || moveMode())
        return;
    if (InMultipleSelection()) {
        MyParent->AllSelectedElement_ManipulationDelta(delta);
        return;
    }
    const QPointF allowed = FloatingContent_CalcDistance(delta, MyParent->ZoomFactor());
    Process_ManipulationDelta(allowed);
    if (allowed.x() != delta.x() || allowed.y() != delta.y())
        IsMovable = false;
}

void ProcessElement::Process_ManipulationDelta(QPointF delta)
{
    FloatingContent_ManipulationDelta(delta, MyParent ? MyParent->ZoomFactor() : 1);
}

void ProcessElement::Target_ManipulationCompleted()
{
    if (!projectPane() || MyParent->IsScroll || moveMode())
        return;
    if (InMultipleSelection())
        MyParent->AllSelectedElement_ManipulationCompleted();
    else
        Process_ManipulationCompleted();
}

void ProcessElement::Process_ManipulationCompleted()
{
    FloatingContent_ManipulationCompleted();
    if (!MyParent)
        return;
    MyProcess->SetX(RoundHalfEven(X - MyParent->OffsetLeft, 2));
    MyProcess->SetY(RoundHalfEven(Y - MyParent->OffsetTop, 2));
    MyParent->ClearSelectedProcessCancelFlg = true;
    Q_EMIT BoxChanged();
}

void ProcessElement::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    FloatingContent_PointerPressed(mapToParent(event->pos()));
    Target_ManipulationStarted();
    _lastScreen = event->screenPos();
    _dragging = false;
    event->accept();
}

void ProcessElement::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF screen = event->screenPos();
    const QPointF delta = screen - _lastScreen;
    _lastScreen = screen;
    if (delta.isNull())
        return;
    _dragging = true;
    Target_ManipulationDelta(delta);
}

void ProcessElement::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (_dragging)
        Target_ManipulationCompleted();
    _dragging = false;
    IsMovable = false;
}

void ProcessElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    ProcessBorder_DoubleTapped();
}

void ProcessElement::ProcessBorder_DoubleTapped()
{
    if (ProjectPane* pane = projectPane())
        pane->ShowProcessAttribute(MyProductionProcess, MyProcess, this);
}

void ProcessElement::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    Target_PointerEntered();
}

void ProcessElement::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    FloatingContent::hoverLeaveEvent(event);
    Target_PointerExited();
}

void ProcessElement::Target_PointerEntered()
{
    _pointerOver = true;
    update();
    ProjectPane* pane = projectPane();
    if (!pane || pane->IsMovable())
        return;
    pane->Mapping_Process(*MyProcess, GetDestination(*MyProcess));
}

void ProcessElement::Target_PointerExited()
{
    _pointerOver = false;
    update();
    leaveBox(projectPane(), *this);
}

void ProcessElement::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    FloatingContent::hoverMoveEvent(event);
    Target_PointerMoved();
}

void ProcessElement::Target_PointerMoved()
{
    if (ProjectPane* pane = projectPane(); pane && !pane->IsMovable())
        makeActive(*pane, this);
}

List<Ptr<models::Process>> ProcessElement::GetDestination(const models::Process& process)
{
    return ProcessFlowEdits::GetDestination(process);
}

List<Ptr<models::Process>>& ProcessElement::GetAllDestination(const models::Process& process,
                                                              List<Ptr<models::Process>>& found)
{
    return ProcessFlowEdits::GetAllDestination(process, found);
}

void ProcessElement::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->accept();
    BuildMenu()->popup(event->screenPos());
}

QMenu* ProcessElement::BuildMenu()
{
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ProcessElement> self(this);
    const auto run = [self](void (ProcessElement::*command)()) {
        return [self, command] {
            if (self)
                (self.data()->*command)();
        };
    };
    ProjectPane* pane = projectPane();
    const bool associate = pane && !pane->SelectedStations().IsEmpty();
    const bool disassociate =
        pane && pane->MyProject()->StationActivities().FindIf(
                    [&](const Ref<models::StationActivity>& activity) { return activity->Process() == MyProcess; });
    if (associate)
        menu->addAction(Texts::Get("ProcessPane__Associate"), menu, run(&ProcessElement::Associate_Click));
    if (disassociate)
        menu->addAction(Texts::Get("ProcessPane__Disassociate"), menu, run(&ProcessElement::Disassociate_Click));
    if (associate || disassociate)
        menu->addSeparator();
    menu->addAction(Texts::Get("ProcessPane__CreateBefore"), menu, run(&ProcessElement::CreateBefore_Click));
    menu->addAction(Texts::Get("ProcessPane__CreateAfter"), menu, run(&ProcessElement::CreateAfter_Click));
    menu->addSeparator();
    menu->addAction(Texts::Get("ProcessPane__DeleteProcess"), menu, run(&ProcessElement::Delete_Click));
    menu->addSeparator();
    menu->addAction(Texts::Get("ProcessPane__SelectTheRelevantElementWorkFromHere"), menu,
                    run(&ProcessElement::SelectTheRelevantElementWorkFromHere_Click));
    menu->addAction(Texts::Get("ProcessPane__SelectAllElementOperations"), menu,
                    run(&ProcessElement::SelectAllElementOperations_Click));
    menu->addSeparator();
    for (const Ref<models::Hyperlink>& link : MyProcess->Hyperlinks()) {
        const QString href = text(link->Href);
        QAction* open =
            menu->addAction(text(link->Name).replace(QLatin1Char('&'), QStringLiteral("&&")), menu, [self, href] {
                if (self)
                    self->OpenHyperlnk_Click(href);
            });
        open->setEnabled(!href.isEmpty());
    }
    menu->addAction(Texts::Get("ProcessPane__EditHyperlink"), menu, run(&ProcessElement::EditHyperlnk_Click));
    if (MyParent && !MyParent->SelectedProcessElementList.IsEmpty()) {
        menu->addSeparator();
        menu->addAction(Texts::Get("ProcessPane__ShowMaterialFlowWithSelectedElementWork"), menu,
                        run(&ProcessElement::ShowMaterialFlowWithSelectedElementWork_Click));
    }
    return menu;
}

void ProcessElement::CreateBefore_Click()
{
    if (!MyParent)
        return;
    ProcessElement* created = MyParent->AddProcessElement(*MyProductionProcess, MyColorStyle, X - CREATE_DISTANCE,
                                                          Y - CREATE_DISTANCE, nullptr);
    MyParent->AddLinkElement(*created, *this);
    created->MyProcess->Connect(MyProcess);
}

void ProcessElement::CreateAfter_Click()
{
    if (!MyParent)
        return;
    ProcessElement* created = MyParent->AddProcessElement(*MyProductionProcess, MyColorStyle, X + H + CREATE_DISTANCE,
                                                          Y + V + CREATE_DISTANCE, nullptr);
    MyParent->AddLinkElement(*this, *created);
    MyProcess->Connect(created->MyProcess);
}

void ProcessElement::Delete_Click()
{
    if (!MyParent)
        return;
    if (InMultipleSelection())
        MyParent->DeleteAllSelectedProcessElements();
    else
        MyParent->DeleteProcessElement(*this);
}

void ProcessElement::SelectTheRelevantElementWorkFromHere_Click()
{
    if (!MyParent)
        return;
    MyParent->Select(*this);
    List<Ptr<models::Process>> reached{MyProcess};
    ProcessFlowEdits::GetAllDestination(*MyProcess, reached);
    for (ProcessElement* box : MyParent->ProcessBoxes())
        for (const Ptr<models::Process> process : reached)
            if (process->Id() == box->MyProcess->Id())
                MyParent->Select(*box);
}

void ProcessElement::SelectAllElementOperations_Click()
{
    if (!MyParent)
        return;
    for (ProcessElement* box : MyParent->ProcessBoxes())
        MyParent->Select(*box);
}

void ProcessElement::OpenHyperlnk_Click(const QString& href)
{
    // A loaded project may carry any address; only a web address is handed on.
    if (isLaunchable(href))
        Desktop::Current().OpenUrl(QUrl(href));
    else
        MsgDialog::Toast(MyParent, QStringLiteral("ProcessPane__HyperlinkNotOpened"), href);
}

void ProcessElement::EditHyperlnk_Click()
{
    if (ProjectPane* pane = projectPane())
        pane->ToggleEditHyperlink(MyProcess, &MyProcess->Hyperlinks());
}

void ProcessElement::Associate_Click()
{
    ProjectPane* pane = projectPane();
    if (!pane)
        return;
    ProcessFlowEdits::AssociateProcess(*pane->MyProject(), *MyProcess, pane->SelectedStations());
    pane->ClearSelectedStations();
    pane->RebuildActivityLists();
    collapseAttributePanes(*pane);
}

void ProcessElement::Disassociate_Click()
{
    ProjectPane* pane = projectPane();
    if (!pane)
        return;
    StationProcesses::RemoveAllProcessToStation(*pane->MyProject(), *MyProcess);
    pane->RebuildActivityLists();
    collapseAttributePanes(*pane);
}

void ProcessElement::ShowMaterialFlowWithSelectedElementWork_Click()
{
    ProjectPane* pane = projectPane();
    if (!pane || !MyParent)
        return;
    List<std::string> ids;
    for (const QPointer<ProcessElement>& box : MyParent->SelectedProcessElementList)
        if (box)
            ids.push_back(models::OrEmpty(box->MyProcess->Id()));
    pane->ToggleMaterialFlow(true, ids);
}

// ---- SingleProcessElement

SingleProcessElement::SingleProcessElement(models::ProductionProcess& flow, const ProductionStyle::ColorStyle& style,
                                           ProcessPane& parent)
    : MyProductionProcess(Share<models::ProductionProcess>(flow)), MyParent(&parent), MyColorStyle(style)
{
    setZValue(1);
    List<Ref<models::Process>> candidates =
        flow.Processes().Where([](const Ref<models::Process>& process) { return !process->Product(); });
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Ref<models::Process>& a, const Ref<models::Process>& b) { return a->Y() < b->Y(); });
    // A flow of individual copies alone has no base: its box stands at the diagram's origin and stores no drag.
    if (!candidates.IsEmpty())
        BaseProcess = candidates.front();
    X = (BaseProcess ? BaseProcess->X() : 0) + parent.OffsetLeft;
    Y = (BaseProcess ? BaseProcess->Y() : 0) + parent.OffsetTop;
    _text = text(flow.Name());
    measure();
    setPos(X, Y);
}

void SingleProcessElement::measure()
{
    const QFontMetricsF metrics(nameFont());
    prepareGeometryChange();
    H = std::max(ProcessElement::DefaultHorizontal + 20, metrics.horizontalAdvance(_text) + 4 * PADDING);
    V = std::max(ProcessElement::DefaultVertical + 8, metrics.height() + 3 * PADDING);
    IsNew = false;
    update();
    Q_EMIT BoxChanged();
}

QRectF SingleProcessElement::boundingRect() const
{
    return QRectF(0, 0, H, V);
}

void SingleProcessElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, H, V);
    const Corners corners = _isSelect ? Corners{0, CORNER, 0, CORNER} : Corners{0, 0, 0, 0};
    // A stacked look: a collapsed flow stands for several processes.
    painter->setPen(QPen(ToQColor(MyColorStyle.Border), 1));
    painter->setBrush(ToQColor(MyColorStyle.Background));
    painter->drawPath(roundedPath(box.adjusted(4, 0, 0, -4), corners));
    painter->setBrush(_isHiglight ? RED : ToQColor(MyColorStyle.Background));
    painter->setPen(QPen(_pointerOver ? RED : ToQColor(MyColorStyle.Border), 2));
    painter->drawPath(roundedPath(box.adjusted(1, 5, -5, -1), corners));
    painter->setPen(_isHiglight ? WHITE : QColor(0x1f, 0x23, 0x28));
    painter->setFont(nameFont());
    painter->drawText(box.adjusted(1, 5, -5, -1), Qt::AlignCenter, _text);
}

void SingleProcessElement::SetIsHighlight(bool highlight)
{
    _isHiglight = highlight;
    update();
}

void SingleProcessElement::SetIsSelect(bool select)
{
    _isSelect = select;
    update();
}

void SingleProcessElement::ReloadProductname()
{
    _text = text(MyProductionProcess->Name());
    update();
}

void SingleProcessElement::MoveElement(double dx, double dy)
{
    X += dx;
    Y += dy;
    FloatingContent_MoveElement(dx, dy);
    setPos(X, Y);
    Q_EMIT BoxChanged();
}

void SingleProcessElement::SetPanelSize(double width, double height)
{
    PanelWidth = width;
    PanelHeight = height;
}

bool SingleProcessElement::InMultipleSelection() const
{
    if (!MyParent || !MyParent->SelectedSingleProcessElementList.Contains(
                         QPointer<SingleProcessElement>(const_cast<SingleProcessElement*>(this))))
        return false;
    return !MyParent->SelectedProcessElementList.IsEmpty() || MyParent->SelectedSingleProcessElementList.Count() > 1;
}

void SingleProcessElement::Target_ManipulationStarted()
{
    if (!MyParent || MyParent->IsScroll)
        return;
    if (InMultipleSelection()) {
        MyParent->AllSelectedElement_ManipulationStarted();
        return;
    }
    if (!IsResizable)
        IsMovable = true;
}

void SingleProcessElement::Target_ManipulationDelta(QPointF delta)
{
    if (!MyParent)
        return;
    if (InMultipleSelection()) {
        MyParent->AllSelectedElement_ManipulationDelta(delta);
        return;
    }
    const QPointF allowed = FloatingContent_CalcDistance(delta, MyParent->ZoomFactor());
    SingleProcess_ManipulationDelta(allowed);
    if (allowed.x() != delta.x() || allowed.y() != delta.y())
        IsMovable = false;
}

void SingleProcessElement::SingleProcess_ManipulationDelta(QPointF delta)
{
    FloatingContent_ManipulationDelta(delta, MyParent ? MyParent->ZoomFactor() : 1);
}

void SingleProcessElement::Target_ManipulationCompleted()
{
    if (inMoveMode(MyParent) || !MyParent)
        return;
    if (InMultipleSelection())
        MyParent->AllSelectedElement_ManipulationCompleted();
    else
        SingleProcess_ManipulationCompleted();
}

void SingleProcessElement::SingleProcess_ManipulationCompleted()
{
    if (!projectPaneOf(MyParent) || inMoveMode(MyParent))
        return;
    FloatingContent_ManipulationCompleted();
    if (!BaseProcess)
        return;
    const double oldX = BaseProcess->X();
    const double oldY = BaseProcess->Y();
    BaseProcess->SetX(X - MyParent->OffsetLeft);
    BaseProcess->SetY(Y - MyParent->OffsetTop);
    const double dx = BaseProcess->X() - oldX;
    const double dy = BaseProcess->Y() - oldY;
    for (const Ref<models::Process>& process : MyProductionProcess->Processes())
        if (process != BaseProcess) {
            process->SetX(process->X() + dx);
            process->SetY(process->Y() + dy);
        }
    Q_EMIT BoxChanged();
}

void SingleProcessElement::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    FloatingContent_PointerPressed(mapToParent(event->pos()));
    Target_ManipulationStarted();
    _lastScreen = event->screenPos();
    _dragging = false;
    event->accept();
}

void SingleProcessElement::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF delta = event->screenPos() - _lastScreen;
    _lastScreen = event->screenPos();
    if (delta.isNull())
        return;
    _dragging = true;
    Target_ManipulationDelta(delta);
}

void SingleProcessElement::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (_dragging)
        Target_ManipulationCompleted();
    _dragging = false;
    IsMovable = false;
}

void SingleProcessElement::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    _pointerOver = true;
    update();
    ProjectPane* pane = projectPaneOf(MyParent);
    if (pane && !pane->IsMovable())
        pane->Mapping_ProductionProcess(*MyProductionProcess);
}

void SingleProcessElement::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    FloatingContent::hoverLeaveEvent(event);
    _pointerOver = false;
    update();
    leaveBox(projectPaneOf(MyParent), *this);
}

void SingleProcessElement::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    FloatingContent::hoverMoveEvent(event);
    Target_PointerMoved();
}

void SingleProcessElement::Target_PointerMoved()
{
    if (ProjectPane* pane = projectPaneOf(MyParent); pane && !pane->IsMovable())
        makeActive(*pane, this);
}

void SingleProcessElement::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->accept();
    BuildMenu()->popup(event->screenPos());
}

QMenu* SingleProcessElement::BuildMenu()
{
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SingleProcessElement> self(this);
    menu->addAction(Texts::Get("ProcessPane__DeleteProcess"), menu, [self] {
        if (self)
            self->Delete_Click();
    });
    return menu;
}

void SingleProcessElement::Delete_Click()
{
    if (!MyParent)
        return;
    if (InMultipleSelection())
        MyParent->DeleteAllSelectedProcessElements();
    else
        MyParent->DeleteSingleProcessElement(*this);
}

// ---- ModuleProcessElement

QString ModuleToolTip(const models::Module& module)
{
    QStringList lines;
    for (const Ref<models::Mapping>& mapping : module.Mappings()) {
        const Ptr<models::Process> own = mapping->Asset().As<models::Process>();
        const Ptr<models::AssetView> view = mapping->View();
        const Ptr<models::Process> viewed = view ? view->Asset().As<models::Process>() : nullptr;
        if (mapping->Type() == models::Mapping::MappingType::Equal || !own || !viewed)
            continue;
        const bool inbound = mapping->Type() == models::Mapping::MappingType::Inbound;
        lines << (inbound ? QStringLiteral("Type:Inbound") : QStringLiteral("Type:Outbound"));
        lines << QStringLiteral("In : ") + processPath(inbound ? *own : *viewed);
        lines << QStringLiteral("Out : ") + processPath(inbound ? *viewed : *own);
        lines << QString();
    }
    return lines.join(QChar(10));
}

ModuleProcessElement::ModuleProcessElement(models::Module& module, const ProductionStyle::ColorStyle& style,
                                           ProcessPane& parent)
    : MyModule(Share<models::Module>(module)), MyParent(&parent), MyColorStyle(style)
{
    setZValue(1);
    ReloadProductname();
    _toolTip = ModuleToolTip(module);
    // Names come from the projects: shown as they are, never as markup.
    setToolTip(Qt::convertFromPlainText(_toolTip, Qt::WhiteSpaceNormal));
    X = parent.OffsetLeft;
    Y = parent.OffsetTop;
    setPos(X, Y);
}

void ModuleProcessElement::measure()
{
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF projectMetrics(idFont());
    prepareGeometryChange();
    H = std::max(ProcessElement::DefaultHorizontal,
                 std::max(nameMetrics.horizontalAdvance(_moduleName), projectMetrics.horizontalAdvance(_projectName)) +
                     2 * PADDING);
    V = std::max(ProcessElement::DefaultVertical, nameMetrics.height() + projectMetrics.height() + PADDING);
    IsNew = false;
    update();
    Q_EMIT BoxChanged();
}

void ModuleProcessElement::ReloadProductname()
{
    _moduleName = text(MyModule->Name());
    _projectName = text(MyModule->Project() ? MyModule->Project()->Name() : std::nullopt);
    measure();
}

QRectF ModuleProcessElement::boundingRect() const
{
    return QRectF(0, 0, H, V);
}

void ModuleProcessElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, H, V);
    painter->setBrush(_isHiglight ? RED : ToQColor(MyColorStyle.Background));
    painter->setPen(QPen(_pointerOver ? RED : ToQColor(MyColorStyle.Border), 2));
    painter->drawPath(
        roundedPath(box.adjusted(1, 1, -1, -1), _isSelect ? Corners{0, CORNER, 0, CORNER} : Corners{0, 0, 0, 0}));
    const QFontMetricsF nameMetrics(nameFont());
    painter->setPen(QColor(0x1f, 0x23, 0x28));
    painter->setFont(nameFont());
    painter->drawText(QRectF(0, PADDING / 2, H, nameMetrics.height()), Qt::AlignCenter, _moduleName);
    painter->setFont(idFont());
    painter->drawText(QRectF(0, PADDING / 2 + nameMetrics.height(), H, V - nameMetrics.height() - PADDING),
                      Qt::AlignCenter, _projectName);
}

void ModuleProcessElement::SetIsHighlight(bool highlight)
{
    _isHiglight = highlight;
    update();
}

void ModuleProcessElement::SetIsSelect(bool select)
{
    _isSelect = select;
    update();
}

void ModuleProcessElement::SetPlace(double x, double y)
{
    X = x;
    Y = y;
    setPos(X, Y);
    Q_EMIT BoxChanged();
}

void ModuleProcessElement::MoveElement(double dx, double dy)
{
    X += dx;
    Y += dy;
    FloatingContent_MoveElement(dx, dy);
    setPos(X, Y);
    Q_EMIT BoxChanged();
}

void ModuleProcessElement::ModuleProcess_ManipulationDelta(QPointF delta)
{
    FloatingContent_ManipulationDelta(delta, MyParent ? MyParent->ZoomFactor() : 1);
}

void ModuleProcessElement::ModuleProcess_ManipulationCompleted()
{
    if (!projectPaneOf(MyParent) || inMoveMode(MyParent))
        return;
    FloatingContent_ManipulationCompleted();
    if (ConnectProductionProcess)
        ProcessFlowEdits::StoreModulePlace(*ConnectProductionProcess, X - MyParent->OffsetLeft,
                                           Y - MyParent->OffsetTop);
    Q_EMIT BoxChanged();
}

void ModuleProcessElement::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    FloatingContent_PointerPressed(mapToParent(event->pos()));
    if (MyParent && !MyParent->IsScroll && !IsResizable)
        IsMovable = true;
    _lastScreen = event->screenPos();
    _dragging = false;
    event->accept();
}

void ModuleProcessElement::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF delta = event->screenPos() - _lastScreen;
    _lastScreen = event->screenPos();
    if (delta.isNull() || !MyParent)
        return;
    _dragging = true;
    const QPointF allowed = FloatingContent_CalcDistance(delta, MyParent->ZoomFactor());
    ModuleProcess_ManipulationDelta(allowed);
    if (allowed.x() != delta.x() || allowed.y() != delta.y())
        IsMovable = false;
}

void ModuleProcessElement::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    if (_dragging && !inMoveMode(MyParent))
        ModuleProcess_ManipulationCompleted();
    _dragging = false;
    IsMovable = false;
}

void ModuleProcessElement::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    _pointerOver = true;
    update();
}

void ModuleProcessElement::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    FloatingContent::hoverLeaveEvent(event);
    _pointerOver = false;
    update();
    leaveBox(projectPaneOf(MyParent), *this);
}

void ModuleProcessElement::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    FloatingContent::hoverMoveEvent(event);
    Target_PointerMoved();
}

void ModuleProcessElement::Target_PointerMoved()
{
    if (ProjectPane* pane = projectPaneOf(MyParent); pane && !pane->IsMovable())
        makeActive(*pane, this);
}

} // namespace quorvik::app
