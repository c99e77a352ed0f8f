/*
 * Carries out the user's edits on the diagram: creating, inserting, deleting and joining
 * processes, and lighting their boxes. Most edits change the model through ProcessFlowEdits or the
 * process itself, bring boxes, arrows and titles into line, and then have the project pane reload
 * what depends on them. Joining two flows instead redraws the whole diagram from the model. Model
 * steps that can leave a flow empty get DeleteProcessBaseAndProductionProcess as a callback, which
 * drops that flow and its title.
 */
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/process/link_element.h"
#include "app/process/process_element.h"
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane.h"
#include "app/process/single_process_element.h"
#include "app/shell/project_pane.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

// The name under which HideProcessAttribute looks up the attribute pane in the project pane; it
// has to match the hosted name exactly.
const QString PROCESS_ATTRIBUTE = QStringLiteral("MyProcessAtteibutePane");

// Takes the pane as a QPointer by value: the coroutine keeps its own copy while it waits, and the
// pane may be destroyed before the user answers.
QCoro::Task<> deleteSelectionAfterAsking(QPointer<ProcessPane> pane)
{
    auto asking =
        MsgDialog::OkCancelDialogDefaultCancel(pane, QStringLiteral("StationElement__DeleteSelectedAllMessage"));
    const MsgDialog::Result answer = co_await Tasks::Guard(pane, std::move(asking));
    // The pane is tested after the wait, before its first use; any answer but Ok leaves the
    // selection as it was.
    if (answer != MsgDialog::Result::Ok || !pane)
        co_return;
    ProjectPane* projectPane = pane->MyProjectPane();
    if (!projectPane)
        co_return;
    pane->HideProcessAttribute();
    // Works on a copy, because deleting a box also removes it from the selection list that would
    // be walked here.
    const List<QPointer<ProcessElement>> boxes = pane->SelectedProcessElementList;
    for (const QPointer<ProcessElement>& box : boxes)
        if (box)
            pane->DeleteProcessElement(*box);
    pane->SelectedProcessElementList = {};
    const List<QPointer<SingleProcessElement>> singles = pane->SelectedSingleProcessElementList;
    for (const QPointer<SingleProcessElement>& box : singles)
        if (box)
            pane->DeleteSingleProcessElement(*box);
    pane->SelectedSingleProcessElementList = {};
    // DeleteSingleProcessElement does not ask for this reload itself, so it is done once after the
    // whole selection is gone.
    projectPane->ProductionProcessReload();
}

} // namespace

void ProcessPane::HideProcessAttribute()
{
    if (ProjectPane* projectPane = MyProjectPane())
        if (QWidget* dialog = projectPane->Hosted(PROCESS_ATTRIBUTE))
            projectPane->ShowHosted(dialog, false);
}

void ProcessPane::openMenuAt(QMenu* menu, QPointF panePoint)
{
    // popup returns at once, so the menu's commands run later, and the menu deletes itself when it
    // closes.
    menu->popup(_scroller->viewport()->mapToGlobal(panePoint.toPoint()));
}

// ---- The pane menu

void ProcessPane::MyProcessPane_RightTapped(QPointF panePoint)
{
    // Kept because the create command runs only after this method has returned and needs the point
    // then.
    RightTappedPoint = panePoint;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::aboutToHide, this, &ProcessPane::RightTappedMenu_Closing);
    // Whether the list is switched on, even while the pane itself is out of sight.
    if (!_titleList->isHidden())
        menu->addAction(Texts::Get("ProcessPane__HideProductionProcessList"), this,
                        &ProcessPane::BaseCanvas_HideProductionProcessList_Click);
    else
        menu->addAction(Texts::Get("ProcessPane__ShowProductionProcessList"), this,
                        &ProcessPane::BaseCanvas_ShowProductionProcessList_Click);
    menu->addSeparator();
    menu->addAction(Texts::Get("ProcessPane__CreateProcess"), this, &ProcessPane::BaseCanvas_CreateProcess_Click);
    openMenuAt(menu, panePoint);
}

void ProcessPane::BaseCanvas_ShowProductionProcessList_Click()
{
    _titleList->show();
}

void ProcessPane::BaseCanvas_HideProductionProcessList_Click()
{
    _titleList->hide();
}

void ProcessPane::BaseCanvas_CreateProcess_Click()
{
    // The stored point is in pane coordinates and is turned into canvas coordinates only now, with
    // the current scroll and zoom.
    NewProductionProcess(GetScrollPointerPosX(RightTappedPoint), GetScrollPointerPosY(RightTappedPoint));
}

// Adds a flow holding one process centred on the canvas point. Does nothing if the pane has no
// project pane.
void ProcessPane::NewProductionProcess(double x, double y)
{
    ProjectPane* projectPane = MyProjectPane();
    if (!projectPane)
        return;
    _myProject = projectPane->MyProject();
    const auto flow = MakeRef<models::ProductionProcess>(ProcessFlowEdits::NewProductionProcessName(*_myProject));
    _myProject->ProductionProcesses().Add(flow);
    _myProductionProcesses = &_myProject->ProductionProcesses();
    // The list now has a flow, so the hint for an empty diagram goes away.
    placeEmptyHint();
    const ProductionStyle::ColorStyle style = MyProductionStyle.LoadColorStyle(ColorIndex);
    appendTitle(QString::fromStdString(models::OrEmpty(flow->Name())), style);
    AddProcessElement(*flow, style, x, y, nullptr);
    projectPane->ActivityReload();
    projectPane->ProductionProcessReload();
    // Moves on so that the next flow made here gets another colour index: 0 for the first, 1 for
    // the second.
    ++ColorIndex;
}

void ProcessPane::CreateProcessMiddle(LinkElement& arrow, QPointF panePoint)
{
    // Both ends are read before the arrow is removed, as the arrow must not be used after that.
    QPointer<ProcessElement> source = arrow.GetSourceProcessElement();
    QPointer<ProcessElement> destination = arrow.GetDestProcessElement();
    if (!source || !destination)
        return;
    const QPointF at = ToCanvas(panePoint);
    // Turns A → B into A → N → B. This call already connects A to N in the model; the steps below
    // take out A → B, draw the two new arrows and connect N to B.
    ProcessElement* inserted =
        AddProcessElement(*source->MyProductionProcess, source->MyColorStyle, at.x(), at.y(), source);
    RemoveLinkElement(arrow);
    source->MyProcess->Disconnect(destination->MyProcess);
    AddLinkElement(*source, *inserted);
    AddLinkElement(*inserted, *destination);
    inserted->MyProcess->Connect(destination->MyProcess);
    if (ProjectPane* projectPane = MyProjectPane())
        projectPane->ActivityReload();
}

// ---- Taking boxes off the canvas

void ProcessPane::RemoveProcessElement(const models::Process& process)
{
    // Takes the box off the canvas, the selection and the map, but leaves the model and the arrows
    // to the caller.
    for (ProcessElement* box : ProcessBoxes())
        if (box->MyProcess.Get() == &process) {
            // Pointers to boxes that are already gone are swept out along with this one.
            SelectedProcessElementList.RemoveIf(
                [&](const QPointer<ProcessElement>& selected) { return !selected || selected == box; });
            removeFromCanvas(box);
        }
    // The map names no box that is gone.
    MyProcessElements.Erase(&process);
}

void ProcessPane::RemoveSingleProcesElement(SingleProcessElement& box)
{
    // The map entry is found through the box's flow, so it is erased before the box is given up.
    MySingleProcessElements.Erase(box.MyProductionProcess.Get());
    removeFromCanvas(&box);
}

// ---- Deleting

void ProcessPane::DeleteProcessElement(ProcessElement& box)
{
    ProjectPane* projectPane = MyProjectPane();
    if (!projectPane)
        return;
    HideProcessAttribute();
    // A reference of its own keeps the process alive once its flow has let it go; the two removals
    // after that still look it up by address.
    const Ref<models::Process> process = box.MyProcess;
    DeleteProcess(*process);
    RemoveLinkElement(*process);
    RemoveProcessElement(*process);
    projectPane->ProductionProcessReload();
}

void ProcessPane::DeleteProcess(models::Process& process)
{
    ProjectPane* projectPane = MyProjectPane();
    if (!projectPane)
        return;
    // Changes the model and, through the callback, the titles; the process's box and arrows stay
    // on the canvas until the caller removes them.
    ProcessFlowEdits::DeleteProcess(*projectPane->MyProject(), process, [this](const models::OptionalText& name) {
        DeleteProcessBaseAndProductionProcess(name);
    });
}

// Drops the named flow if it is empty, together with its title line. Without a name nothing
// happens, not even the reload.
void ProcessPane::DeleteProcessBaseAndProductionProcess(const models::OptionalText& name)
{
    if (!name)
        return;
    ProjectPane* projectPane = MyProjectPane();
    if (!projectPane)
        return;
    if (ProcessFlowEdits::RemoveEmptyProductionProcess(*projectPane->MyProject(), name)) {
        const QString title = QString::fromStdString(name.value());
        // Titles are matched by text, and the search stops at the first hit: of two lines with the
        // same name only one goes, and the loop does not run on over shifted indexes.
        for (int i = 0; i < _titleLayout->count(); ++i) {
            auto* line = qobject_cast<QLabel*>(_titleLayout->itemAt(i)->widget());
            if (line && line->text() == title) {
                delete _titleLayout->takeAt(i);
                delete line;
                break;
            }
        }
    }
    projectPane->ActivityReload();
}

void ProcessPane::DeleteSingleProcessElement(SingleProcessElement& box)
{
    ProjectPane* projectPane = MyProjectPane();
    if (!projectPane)
        return;
    HideProcessAttribute();
    // Held here because the flow is still needed after its box has been removed.
    const Ref<models::ProductionProcess> flow = box.MyProductionProcess;
    // Arrows are filed by process, so those of a collapsed flow are cleared process by process
    // too.
    for (const Ref<models::Process>& process : flow->Processes().ToList())
        RemoveLinkElement(*process);
    SelectedSingleProcessElementList.RemoveIf(
        [&](const QPointer<SingleProcessElement>& selected) { return !selected || selected == &box; });
    RemoveSingleProcesElement(box);
    ProcessFlowEdits::DeleteProductionProcess(
        *projectPane->MyProject(), *flow,
        [this](const models::OptionalText& name) { DeleteProcessBaseAndProductionProcess(name); });
}

void ProcessPane::DeleteAllSelectedProcessElements()
{
    // Returns before the user has answered; the deleting happens in the spawned task.
    Tasks::Spawn(this, deleteSelectionAfterAsking(this));
}

// ---- Joining flows

void ProcessPane::openJoinMenu(ProcessElement& source, ProcessElement& target)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Holds QPointers and is captured by value: the menu outlives this call, and a box may be gone
    // by the time an entry is chosen.
    const LinkProcessParam param{&source, &target};
    // Linking while keeping both flows apart is offered only if the source is a final process; the
    // two joining entries are always there.
    if (source.MyProcess->IsFinal()) {
        menu->addAction(Texts::Get("LinkElement__ConnectToDifferentProductionProcess"), this,
                        [this, param] { ConnectToDifferentProductionProcess(param); });
        menu->addSeparator();
    }
    const QString pattern = Texts::Get("LinkElement__ConnectAsProductionProcess");
    // A flow's name is shown as it is: an ampersand would otherwise mark a shortcut.
    const auto shown = [](const Ptr<models::ProductionProcess>& flow) {
        return QString::fromStdString(models::OrEmpty(flow->Name())).replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    menu->addAction(Texts::Format(pattern, {shown(source.MyProductionProcess)}), this,
                    [this, param] { ConnectAsProductionProcessFrom(param); });
    menu->addAction(Texts::Format(pattern, {shown(target.MyProductionProcess)}), this,
                    [this, param] { ConnectAsProductionProcessTo(param); });
    openMenuAt(menu, MovePointerPoint);
}

// Links the two processes without moving either into the other's flow.
void ProcessPane::ConnectToDifferentProductionProcess(const LinkProcessParam& param)
{
    if (!param.FromElement || !param.ToElement)
        return;
    ProcessElement& source = *param.FromElement;
    ProcessElement& target = *param.ToElement;
    // Tested again, since the process may have changed while the menu was open.
    if (!source.MyProcess->IsFinal())
        return;
    // A process is not linked to itself, though the reload below still runs.
    if (&source != &target) {
        source.MyProcess->Connect(target.MyProcess);
        AddLinkElement(source, target);
    }
    if (ProjectPane* projectPane = MyProjectPane())
        projectPane->ActivityReload();
}

void ProcessPane::ConnectAsProductionProcessFrom(const LinkProcessParam& param)
{
    joinFlows(param, true);
}

void ProcessPane::ConnectAsProductionProcessTo(const LinkProcessParam& param)
{
    joinFlows(param, false);
}

void ProcessPane::joinFlows(const LinkProcessParam& param, bool intoSourceFlow)
{
    if (!param.FromElement || !param.ToElement)
        return;
    // The processes are held apart from their boxes, because the redraw below replaces every box.
    const Ref<models::Process> source = param.FromElement->MyProcess;
    const Ref<models::Process> destination = param.ToElement->MyProcess;
    // With the source in flow A and the target in flow B, true moves the target's side into A and
    // false moves the source's side into B. The link runs from source to target in both cases.
    if (intoSourceFlow)
        ChangeProductionProcess(*destination, *param.FromElement->MyProductionProcess);
    else
        ChangeProductionProcess(*source, *param.ToElement->MyProductionProcess);
    source->Connect(destination);
    // Draws everything from the model again, so the moved processes take their new flow's colour
    // and no arrow has to be added by hand. It also empties the selection.
    ProcessPane_Init();
    if (ProjectPane* projectPane = MyProjectPane())
        projectPane->ActivityReload();
}

void ProcessPane::ChangeProductionProcess(models::Process& process, models::ProductionProcess& target)
{
    ProjectPane* projectPane = MyProjectPane();
    if (!projectPane)
        return;
    // The callback takes out the flow it is given by name if the move has left it empty.
    ProcessFlowEdits::ChangeProductionProcess(
        *projectPane->MyProject(), process, target,
        [this](const models::OptionalText& name) { DeleteProcessBaseAndProductionProcess(name); });
}

// ---- Highlights

void ProcessPane::Mapping_Station(const List<WeakRef<models::Process>>& activityList, bool on)
{
    // Collected once, since lighting a box adds none and removes none.
    const List<ProcessElement*> boxes = ProcessBoxes();
    const List<SingleProcessElement*> singles = SingleBoxes();
    for (const WeakRef<models::Process>& performed : activityList) {
        const Ptr<models::Process> process = performed.Get();
        // The list holds weak references, so a process that has since been deleted is skipped.
        if (!process)
            continue;
        for (ProcessElement* box : boxes)
            if (box->MyProcess.Get() == process.Get())
                box->SetIsHighlight(on);
        // A collapsed flow has no box per process, so its one box is lit for any process that
        // belongs to it.
        for (SingleProcessElement* box : singles)
            if (box->MyProductionProcess.Get() == process->Parent().Get())
                box->SetIsHighlight(on);
    }
}

void ProcessPane::ClearHighlightProcessElement()
{
    // The map holds QPointers, which turn null when a box is deleted, hence the test before use.
    for (const auto& [process, box] : MyProcessElements.Entries())
        if (box && box->IsHighlight())
            box->SetIsHighlight(false);
}

} // namespace quorvik::app
