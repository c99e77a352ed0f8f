/*
 * Builds the right-click menu of a process box and carries out its commands. Each entry calls a
 * handler on the box: some change the diagram through the pane that holds it, some change the
 * document through ProcessFlowEdits and StationProcesses, and the rest open a dialog, a web
 * address or the material flow. The menu is shown without waiting, so a handler runs later and
 * looks up the pane again instead of relying on what held when the menu was built.
 */
#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/texts.h"
#include "app/process/edit_hyperlink_dialog.h"
#include "app/process/process_element.h"
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane.h"
#include "app/shell/project_pane.h"
#include "app/shell/station_processes.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>

namespace quorvik::app {
namespace {

/// Where Create before and Create after put the new box, from the box's corner.
constexpr double CREATE_DISTANCE = 100;

/// An association changes what the open attribute panes show, so both are put away.
void collapseAttributePanes(ProjectPane& projectPane)
{
    // The panes are looked up by object name, and a name that nothing hosted bears is passed over.
    for (const char* name : {"MyProcessAtteibutePane", "MyStationAttributePane"})
        if (QWidget* dialog = projectPane.Hosted(QString::fromLatin1(name)))
            projectPane.ShowHosted(dialog, false);
}

} // namespace

// Accepting the event keeps it from going on to items beneath the box. popup() returns at once, so
// the menu lives on after this method and must free itself.
void ProcessElement::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    event->accept();
    BuildMenu()->popup(event->screenPos());
}

// The associate, disassociate and material flow entries appear only if the selection or the
// activities allow them at this moment, which is why the menu is built for each showing and not
// kept.
QMenu* ProcessElement::BuildMenu()
{
    auto* menu = new QMenu;
    // The menu has no parent that would delete it, so closing it does.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The box can be deleted while its menu is still open. The guarded pointer then turns null and
    // the chosen command does nothing.
    QPointer<ProcessElement> self(this);
    const auto run = [self](void (ProcessElement::*command)()) {
        return [self, command] {
            if (self)
                (self.data()->*command)();
        };
    };
    ProjectPane* pane = projectPane();
    const bool associate = pane && !pane->SelectedStations().IsEmpty();
    // One activity that names this process is enough to offer the entry; the station selection
    // plays no part in it.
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
        // The address is captured as a string, so the entry still works if the link is edited or
        // removed while the menu is open.
        const QString href = Text(link->Href);
        // Qt takes a single & in a menu text as the mark of a shortcut key. Doubling it shows the
        // name as written: "R&D" is passed as "R&&D" and appears as "R&D".
        QAction* open =
            menu->addAction(Text(link->Name).replace(QLatin1Char('&'), QStringLiteral("&&")), menu, [self, href] {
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

// A box at X 300, Y 200 gets its predecessor at 200, 100. The arrow and the document's link both
// run from the new process to this one.
void ProcessElement::CreateBefore_Click()
{
    if (!MyParent)
        return;
    ProcessElement* created = MyParent->AddProcessElement(*MyProductionProcess, MyColorStyle, X - CREATE_DISTANCE,
                                                          Y - CREATE_DISTANCE, nullptr);
    MyParent->AddLinkElement(*created, *this);
    created->MyProcess->Connect(MyProcess);
    MyParent->Scroller()->ensureVisible(created);
}

// The offset counts from the far corner, so the box's own size is added: at X 300 with H 80 the
// new box stands at 480. The link runs from this process to the new one.
void ProcessElement::CreateAfter_Click()
{
    if (!MyParent)
        return;
    ProcessElement* created = MyParent->AddProcessElement(*MyProductionProcess, MyColorStyle, X + H + CREATE_DISTANCE,
                                                          Y + V + CREATE_DISTANCE, nullptr);
    MyParent->AddLinkElement(*this, *created);
    MyProcess->Connect(created->MyProcess);
    // A chain grows down to the right, out of the view after a few boxes: the new one is brought into sight.
    MyParent->Scroller()->ensureVisible(created);
}

// A box that is part of a multiple selection takes the whole selection with it. Either call can
// remove this very box, so nothing of it is used afterwards.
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
    // Starting the list with the box's own process makes the walk treat it as already found, so a
    // loop leading back here does not add it again.
    List<Ptr<models::Process>> reached{MyProcess};
    ProcessFlowEdits::GetAllDestination(*MyProcess, reached);
    // Boxes are matched by process id and not by object, so a box whose process shares the id of a
    // reached one is selected too.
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
    if (EditHyperlinkDialog::IsUrl(href))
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
    // The selection is read here and may be cleared only afterwards.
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
    // The list holds guarded pointers, and entries whose box is gone are skipped.
    for (const QPointer<ProcessElement>& box : MyParent->SelectedProcessElementList)
        if (box)
            ids.push_back(models::OrEmpty(box->MyProcess->Id()));
    pane->ToggleMaterialFlow(true, ids);
}

} // namespace quorvik::app
