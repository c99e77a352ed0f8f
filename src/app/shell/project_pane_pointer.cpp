#include "app/controls/outline_text_block.h"
#include "app/controls/texts.h"
#include "app/layout/elements/annotation_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/process/module_process_element.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/process/single_process_element.h"
#include "app/results/flow/custom_tool_tip.h"
#include "app/shell/project_pane.h"
#include "app/shell/station_processes.h"
#include "models/document/document.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quorvik::app {

namespace {

bool carries(const StationElement& station, const models::Process* process)
{
    for (const WeakRef<models::Process>& carried : station.MyActivityList)
        if (carried.Get() == process)
            return true;
    return false;
}

void dropCarried(StationElement& station, const models::Process* process)
{
    auto& list = station.MyActivityList;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->Get() == process) {
            list.erase(it);
            return;
        }
}

void addStationActivity(models::Project& project, StationElement& station, models::Process& process)
{
    station.MyActivityList.push_back(models::Share(Ptr<models::Process>(&process)));
    StationProcesses::AddStationActivity(project, *station.MyStation(), process);
}

/// Hands the pointer events of both editors' views to their pane before the views handle them.
class EditorPointerFilter : public QObject
{
public:
    explicit EditorPointerFilter(ProjectPane& pane) : QObject(&pane), _pane(pane) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            _pane.MyMoveTooltipPane_PointerPressed(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseMove:
            _pane.MyMoveTooltipPane_PointerMoved(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            _pane.MyMoveTooltipPane_PointerReleased(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::Leave:
            _pane.MyMoveTooltipPane_PointerExited();
            break;
        default:
            break;
        }
        return false;
    }

private:
    ProjectPane& _pane;
};

/// Only these two modifier sets are remembered from a press: each ends its gesture when let go.
bool isGestureKey(Qt::KeyboardModifiers modifiers)
{
    return modifiers == Qt::ControlModifier || modifiers == Qt::AltModifier;
}

} // namespace

ProjectPane::MoveProcessElement::MoveProcessElement(ProjectPane& pane)
    : DefaultMessage(Texts::Get("ProjectPane__MoveProcessElement_TooltipMessage")), MyProjectPane(pane)
{
    ToolTip = new CustomToolTip(DefaultMessage, &pane);
    // The pointer looks through the tooltip at the floor under it.
    ToolTip->setAttribute(Qt::WA_TransparentForMouseEvents);
    ToolTip->SetViewPosition(pane.NowPointerPoint.x() + ElementMargin, pane.NowPointerPoint.y() + ElementMargin);
    ToolTip->show();
    ToolTip->raise();
}

ProjectPane::MoveProcessElement::~MoveProcessElement()
{
    Remove();
}

void ProjectPane::MoveProcessElement::ChangeMessage(StationElement* element)
{
    SelectStationElement = element;
    ProcessElement* dragged = MyProjectPane.ActiveProcessElement;
    if (!ToolTip || !element || !dragged || !dragged->MyProcess)
        return;
    const char* id = carries(*element, dragged->MyProcess.Get())
                         ? "ProjectPane__MoveProcessElement_ReleaseTooltipMessage"
                         : "ProjectPane__MoveProcessElement_AssociateTooltipMessage";
    const QString station = element->DisplayName() ? element->DisplayName()->Text() : QString();
    ToolTip->SetText(
        Texts::Format(Texts::Get(id), {station, QString::fromStdString(dragged->MyProcess->Name().value_or(""))}));
}

void ProjectPane::MoveProcessElement::SetDefaultMessage()
{
    SelectStationElement = nullptr;
    if (ToolTip)
        ToolTip->SetText(DefaultMessage);
}

void ProjectPane::MoveProcessElement::Remove()
{
    if (!ToolTip)
        return;
    ToolTip->hide();
    ToolTip->Remove();
    ToolTip->deleteLater();
    ToolTip = nullptr;
}

void ProjectPane::MoveProcessElement::MoveTo(const QPointF& point)
{
    if (ToolTip)
        ToolTip->SetViewPosition(point.x() + ElementMargin, point.y() + ElementMargin);
}

void ProjectPane::MoveProcessElement::AddOrRemoveProcessToStation()
{
    ProcessElement* dragged = MyProjectPane.ActiveProcessElement;
    StationElement* station = SelectStationElement;
    if (station && dragged && dragged->MyProcess && station->MyStation()) {
        models::Process& process = *dragged->MyProcess;
        models::Project& project = *MyProjectPane.MyProject();
        // The station's own list decides, as the tooltip said.
        if (carries(*station, &process)) {
            dropCarried(*station, &process);
            StationProcesses::RemoveProcessFromStation(project, *station->MyStation(), process);
        } else {
            addStationActivity(project, *station, process);
        }
    }
    // With or without a station, the attribute panes collapse and the activity dialog shows the project anew.
    MyProjectPane.hideIfHosted(QStringLiteral("MyProcessAtteibutePane"));
    MyProjectPane.HideStationAttribute();
    MyProjectPane.ActivityReload();
}

void ProjectPane::StartMoveProcessElement()
{
    if (!ActiveProcessElement || ActiveMoveProcessElement)
        return;
    setHandCursor(true);
    ActiveMoveProcessElement = std::make_unique<MoveProcessElement>(*this);
    _isMovable = true;
}

void ProjectPane::EndMoveProcessElement()
{
    ActiveMoveProcessElement.reset();
    _isMovable = false;
    setHandCursor(false);
}

void ProjectPane::setHandCursor(bool hand)
{
    if (hand == _handCursor)
        return;
    _handCursor = hand;
    if (hand)
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void ProjectPane::AddProcessToStation(ProcessElement* element, StationElement* station)
{
    if (!element || !element->MyProcess || !station || !station->MyStation() ||
        carries(*station, element->MyProcess.Get()))
        return;
    addStationActivity(*_project, *station, *element->MyProcess);
}

void ProjectPane::RemoveAllProcessToStation(ProcessElement* element)
{
    if (!element || !element->MyProcess)
        return;
    const models::Process& process = *element->MyProcess;
    // The views on the floor shown lose the process; stations on other floors have only their activities.
    if (LayoutPane* layout = MyLayoutPane())
        for (const Ref<models::StationActivity>& activity : _project->StationActivities())
            if (activity->Process().Get() == &process)
                if (StationElement* view = layout->GetStationElement(activity->Station().Get()))
                    dropCarried(*view, &process);
    StationProcesses::RemoveAllProcessToStation(*_project, process);
}

// Pointer routing over both editors

void ProjectPane::routeEditorPointer(QWidget* viewport)
{
    if (!_pointerFilter)
        _pointerFilter = new EditorPointerFilter(*this);
    viewport->installEventFilter(_pointerFilter);
}

void ProjectPane::filterPressed(const QMouseEvent& e)
{
    LayoutPane* layout = MyLayoutPane();
    if (!layout || !layout->Scroller())
        return;
    const QPoint global = e.globalPosition().toPoint();
    LayoutPane::PointerArgs args;
    args.Position = layout->Scroller()->mapToScene(layout->Scroller()->viewport()->mapFromGlobal(global));
    args.PanePosition = layout->mapFromGlobal(global);
    args.Buttons = e.buttons();
    args.Modifiers = e.modifiers();
    layout->BackGrid_PointerPressed(args);
}

void ProjectPane::trackDragKey(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (key.key() == Qt::Key_A && !key.isAutoRepeat())
            _dragKeyDown = event.type() == QEvent::KeyPress;
        break;
    }
    case QEvent::ApplicationDeactivate:
        // A key let go in another window is never heard of here.
        _dragKeyDown = false;
        break;
    default:
        break;
    }
}

StationElement* ProjectPane::stationAt(const QPointF& globalPoint) const
{
    LayoutPane* layout = MyLayoutPane();
    if (!layout || !layout->Scroller())
        return nullptr;
    QWidget* floor = layout->Scroller()->viewport();
    // A dialog over the floor hides the stations under it.
    const QWidget* under = childAt(mapFromGlobal(globalPoint.toPoint()));
    if (under != floor && !floor->isAncestorOf(under))
        return nullptr;
    // The station's name may reach past its box; the name is still the station.
    for (QGraphicsItem* item : layout->Scroller()->items(floor->mapFromGlobal(globalPoint.toPoint())))
        for (QGraphicsItem* part = item; part; part = part->parentItem())
            if (auto* station = dynamic_cast<StationElement*>(part))
                return station;
    return nullptr;
}

void ProjectPane::MyMoveTooltipPane_PointerPressed(const QMouseEvent& e)
{
    NowPointerPoint = mapFromGlobal(e.globalPosition());
    NowVirtualKey = e.modifiers();
    if (e.buttons().testFlag(Qt::RightButton))
        return;
    // Alt or the A key carries the process box under the pointer to a station. A Ctrl press goes to the element
    // under it through its own editor's view.
    if ((_dragKeyDown || e.modifiers().testFlag(Qt::AltModifier)) && ActiveProcessElement && !ActiveMoveProcessElement)
        StartMoveProcessElement();
    if (!isGestureKey(NowVirtualKey))
        NowVirtualKey = Qt::NoModifier;
    if (ActiveMoveProcessElement)
        _isMovable = true;
}

void ProjectPane::MyMoveTooltipPane_PointerMoved(const QMouseEvent& e)
{
    NowPointerPoint = mapFromGlobal(e.globalPosition());
    if (NowVirtualKey == Qt::ControlModifier && e.modifiers() != Qt::ControlModifier) {
        // Ctrl let go: the link or arc being drawn goes, and nothing stays under the pointer.
        if (ProcessPane* process = MyProcessPane())
            process->ClearActiveLinkProcessElement();
        if (LayoutPane* layout = MyLayoutPane())
            layout->ClearActiveArcLinkElement();
        ActiveProcessElement = nullptr;
        ActiveSingleProcessElement = nullptr;
        ActiveModuleProcessElement = nullptr;
        ActiveNodeElement = nullptr;
        ActivePortElement = nullptr;
        ActiveStationElement = nullptr;
        ActiveAnnotationElement = nullptr;
        EndMoveProcessElement();
        NowVirtualKey = Qt::NoModifier;
    } else if (NowVirtualKey == Qt::AltModifier && e.modifiers() != Qt::AltModifier) {
        EndMoveProcessElement();
        NowVirtualKey = Qt::NoModifier;
    }
    if (ActiveProcessElement && ActiveMoveProcessElement) {
        ActiveMoveProcessElement->MoveTo(NowPointerPoint);
        // The view that took the press keeps the pointer, so the floor never hears it enter a station: look.
        StationElement* station = stationAt(e.globalPosition());
        if (station != ActiveMoveProcessElement->SelectStationElement) {
            if (station)
                ActiveMoveProcessElement->ChangeMessage(station);
            else
                ActiveMoveProcessElement->SetDefaultMessage();
        }
    } else if (!_isMovable && ActiveMoveProcessElement) {
        EndMoveProcessElement();
    }
}

void ProjectPane::MyMoveTooltipPane_PointerReleased(const QMouseEvent&)
{
    if (ActiveMoveProcessElement) {
        if (_isMovable)
            ActiveMoveProcessElement->AddOrRemoveProcessToStation();
        EndMoveProcessElement();
    }
    // A link or arc drawn with Ctrl is ended by its own editor, which also clears the move mode it set.
    NowVirtualKey = Qt::NoModifier;
    setHandCursor(false);
}

void ProjectPane::MyMoveTooltipPane_PointerExited()
{
    // An armed drag outlives the pointer leaving a view; it ends at the release.
    if (!_isMovable && ActiveMoveProcessElement)
        EndMoveProcessElement();
}

} // namespace quorvik::app
