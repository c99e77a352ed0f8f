/*
 * Opens, fills and closes the project pane's dialogs. Typically a toggle fetches its dialog, lets
 * a helper decide whether the call is a closing one, and otherwise closes the master dialog, fills
 * the dialog and shows its frame. Dialogs that depend on each other meet through their hosted
 * names, so a name must be spelled alike wherever it is used. The station and process attribute
 * panes replace each other, and only when neither holds a refused entry. Bulk grids are hosted by
 * number instead and share one working copy of the project.
 */
#include "app/shell/project_pane.h"

#include "app/bulk/dialogs/bulk_setting_dialog.h"
#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"
#include "app/controls/dialog_floating_content.h"
#include "app/designer/working_hour_group_select_dialog.h"
#include "app/layout/dialogs/arc_attribute_dialog.h"
#include "app/layout/dialogs/point_attribute_dialog.h"
#include "app/layout/dialogs/station_attribute_pane.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/layout/notes/annotation_attribute_dialog.h"
#include "app/layout/notes/layout_background_dialog.h"
#include "app/process/attributes/process_attribute_pane.h"
#include "app/process/edit_hyperlink_dialog.h"
#include "app/production/subdialog/product_individual_dialog.h"
#include "app/production/subdialog/transport_activity_control_dialog.h"
#include "app/production/subdialog/transport_material_dialog.h"
#include "app/production/subdialog/transport_work_dialog.h"
#include "app/production/subdialog/working_position_dialog.h"
#include "app/results/flow/assets_select_dialog.h"
#include "app/results/flow/material_flow_dialog.h"
#include "app/study/br_chart_window.h"
#include "app/study/brisko_main_dialog.h"
#include "app/study/brisko_rendering_dialog.h"
#include "app/study/brisko_warning_dialog.h"

#include <algorithm>

namespace quorvik::app {

/// Opens an element's dialog when it is hidden, or closes it; nothing is reloaded.
template <class Dialog, class Element>
void ProjectPane::toggleElementDialog(const char* name, Element* element)
{
    Dialog& dialog = hostedOrMade<Dialog>(QString::fromLatin1(name), DialogKind::Modal);
    // A null element forces the closing side, so a call with null never opens the dialog, even
    // when it was hidden.
    if (hiddenByToggle(dialog.Frame(), !element))
        return;
    CloseMasterDialog();
    dialog.Show(element);
    ShowHosted(&dialog.Frame(), true);
}

// Each dialog is made on first use and hosted under its name (HostDialog), then shown and hidden through ShowHosted.

void ProjectPane::ToggleWorkingHourGroupSelect(Ptr<models::Agent> agent, Ptr<models::AgentModel>)
{
    auto& dialog =
        hostedOrMade<WorkingHourGroupSelectDialog>(QStringLiteral("MyWorkingHourGroupSelect"), DialogKind::Floating);
    // Set before the closing test, so a call with a null agent also clears the agent the dialog
    // held. The master dialog is left alone here.
    dialog.ActiveAgent = agent;
    if (hiddenByToggle(dialog.Frame(), !agent))
        return;
    dialog.Initialization();
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleTransportActivityControl(Ptr<models::StaticTransportActivity> activity)
{
    // Stored before the dialog is made or shown, since Show is not handed the activity. A closing
    // call stores it too.
    ActiveStaticTransportActivity = activity;
    auto& dialog =
        hostedOrMade<TransportActivityControlDialog>(QStringLiteral("MyTransportActivityControl"), DialogKind::Modal);
    // No condition is passed here, so a null activity does not by itself force the dialog closed,
    // as a null agent does above.
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseMasterDialog();
    dialog.Show();
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleTransportMaterial()
{
    auto& dialog = hostedOrMade<TransportMaterialDialog>(QStringLiteral("MyTransportMaterial"), DialogKind::Modal);
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseMasterDialog();
    dialog.Show();
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleTransportWork()
{
    // Without the filter, so that ports and nodes on the floor can be pressed to pick the stops.
    auto& dialog = hostedOrMade<TransportWorkDialog>(QStringLiteral("MyTransportWork"), DialogKind::Floating);
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseMasterDialog();
    ShowHosted(&dialog.Frame(), true);
    dialog.Show();
}

// Only looks the dialog up: the result is null until ToggleTransportWork has made it.
TransportWorkDialog* ProjectPane::MyTransportWork() const
{
    return HostedDialogAs<TransportWorkDialog>(QStringLiteral("MyTransportWork"));
}

void ProjectPane::ToggleProductIndividual(Ptr<models::ProductionProcess> productionProcess, int tabType)
{
    // Remembered on closing calls as well, so closing with null also clears the pane's active
    // production process.
    ActiveProductionProcess = productionProcess;
    auto& dialog = hostedOrMade<ProductIndividualDialog>(QStringLiteral("MyProductIndividual"), DialogKind::Floating);
    if (hiddenByToggle(dialog.Frame(), !productionProcess))
        return;
    CloseMasterDialog();
    ShowHosted(&dialog.Frame(), true);
    // The number is cast without a range check, so callers must pass a value of TabType.
    dialog.Show(static_cast<TabType>(tabType));
}

void ProjectPane::TogglePortAttribute(PortElement* element)
{
    toggleElementDialog<PortAttributeDialog>("MyPortAttribute", element);
}

void ProjectPane::ToggleNodeAttribute(NodeElement* element)
{
    toggleElementDialog<NodeAttributeDialog>("MyNodeAttribute", element);
}

void ProjectPane::ToggleArcAttribute(ArcLinkElement* element)
{
    toggleElementDialog<ArcAttributeDialog>("MyArcAttribute", element);
}

namespace {

const QString ANNOTATION_DIALOG = QStringLiteral("MyAnnotationAttributeDialog");
const QString BACKGROUND_DIALOG = QStringLiteral("MyLayoutBackground");
const QString HYPERLINK_DIALOG = QStringLiteral("MyEditHyperlink");

} // namespace

void ProjectPane::ToggleAnnotationAttribute(AnnotationElement* element)
{
    // ShowAnnotationAttribute hosts its floating dialog under the same name, so the one found here
    // need not be modal. That is why this method switches the filter itself instead of using
    // hiddenByToggle.
    auto& dialog = hostedOrMade<AnnotationAttributeDialog>(ANNOTATION_DIALOG, DialogKind::Modal);
    if (dialog.Frame().isVisible() || !element) {
        ShowModalFilter(false);
        ShowHosted(&dialog.Frame(), false);
        return;
    }
    CloseMasterDialog();
    dialog.Show(MyProject(), element);
    ShowModalFilter(true);
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleLayoutBackground(Ptr<models::Layout> layout)
{
    // The connection is made inside the factory, so it is set up once per dialog and not on every
    // opening. The layout pane is looked up when the signal arrives, because it may be absent by
    // then.
    auto& dialog = hostedOrMade<LayoutBackgroundDialog>(BACKGROUND_DIALOG, DialogKind::Modal, [this] {
        auto* made = new LayoutBackgroundDialog(this);
        connect(made, &LayoutBackgroundDialog::OnChangeBackground, this, [this] {
            if (LayoutPane* pane = MyLayoutPane())
                pane->RefreshBackground();
        });
        return made;
    });
    if (hiddenByToggle(dialog.Frame(), !layout))
        return;
    CloseMasterDialog();
    dialog.Show(layout);
    ShowHosted(&dialog.Frame(), true);
}

// Always builds a fresh dialog and never toggles. The filter is not switched on, so the floor
// stays usable while the annotation is edited.
void ProjectPane::ShowAnnotationAttribute(AnnotationElement* element)
{
    // The dialog of an earlier new annotation goes first, so that it is never left open without an owner.
    RemoveHosted(ANNOTATION_DIALOG);
    auto* dialog = new AnnotationAttributeDialog(this);
    HostDialog(&dialog->Frame(), ANNOTATION_DIALOG, DialogKind::Floating);
    // Shown where the pane's stack puts a new dialog, without a raise.
    ShowHosted(&dialog->Frame(), true, false);
    dialog->Show(MyProject(), element);
}

void ProjectPane::ToggleEditHyperlink(Ref<models::DocumentObject> owner,
                                      models::ObjectList<models::Hyperlink>* hyperlinks)
{
    auto& dialog = hostedOrMade<EditHyperlinkDialog>(HYPERLINK_DIALOG, DialogKind::Modal);
    // The list decides, not the owner: a null list closes the dialog. The owner is moved only
    // after this test, so a closing call hands nothing to the dialog.
    if (hiddenByToggle(dialog.Frame(), !hyperlinks))
        return;
    CloseMasterDialog();
    dialog.Show(std::move(owner), hyperlinks);
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleBriskoRendering(std::optional<bool> show)
{
    const QString name = QStringLiteral("MyBriskoRendering");
    // The factory runs only when no dialog is hosted yet, so the MyBrisko dialog is looked up at
    // that moment and passed as null if there is none.
    auto& dialog = hostedOrMade<BriskoRenderingDialog>(name, DialogKind::Floating, [this] {
        return new BriskoRenderingDialog(HostedDialogAs<BriskoMainDialog>(QStringLiteral("MyBrisko")), this);
    });
    if (hiddenUnlessShown(dialog.Frame(), show))
        return;
    CloseMasterDialog();
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleBriskoWarning(std::optional<bool> show, const List<std::string>& warnings)
{
    const QString name = QStringLiteral("MyBriskoWarning");
    const std::vector<std::string> texts(warnings.begin(), warnings.end());
    auto* dialog = HostedDialogAs<BriskoWarningDialog>(name);
    if (!dialog) {
        dialog = new BriskoWarningDialog(HostedDialogAs<BriskoMainDialog>(QStringLiteral("MyBrisko")), texts, this);
        HostDialog(&dialog->Frame(), name, DialogKind::Floating);
    } else if (!texts.empty()) {
        // An empty list keeps the texts already shown. After a call with two warnings, a call with
        // none still shows those two, so the dialog can be reopened or hidden without repeating
        // them. New texts are taken over even if the call then hides the dialog.
        dialog->SetWarnings(texts);
    }
    if (hiddenUnlessShown(dialog->Frame(), show))
        return;
    CloseMasterDialog();
    ShowHosted(&dialog->Frame(), true);
}

void ProjectPane::ToggleBRChartWindow(std::optional<bool> show)
{
    const QString name = QStringLiteral("MyBRChartWindow");
    auto* study = HostedDialogAs<BriskoMainDialog>(QStringLiteral("MyBrisko"));
    auto* window = HostedDialogAs<BRChartWindow>(name);
    if (!window) {
        window = new BRChartWindow(this);
        HostDialog(&window->Frame(), name, DialogKind::Floating);
        // The study gets its pointer to the window only when the window is created, and only if
        // the study is hosted by then.
        if (study)
            study->ChartWindow = window;
    }
    if (hiddenUnlessShown(window->Frame(), show))
        return;
    // The window shares the statistics with the study that holds them.
    const std::shared_ptr<BriskoManager> manager = study ? study->BriskoResult : nullptr;
    // The old data is let go before SetData, so the window does not still hold it when the new
    // data arrives. This runs on every opening, so a result computed since the last one is picked
    // up.
    window->StaticData = nullptr;
    // The pointer addresses ResultData but shares ownership of the whole manager, so the
    // statistics stay valid while the window holds them, even if the study drops its result.
    // Without a study or a result the window gets null.
    window->SetData(manager ? std::shared_ptr<engine::BRStaticData>(manager, &manager->ResultData) : nullptr);
    ShowHosted(&window->Frame(), true);
}

void ProjectPane::ToggleAssetsSelect(std::optional<bool> show, std::optional<List<std::string>> names)
{
    // The asset choice stands over the filter while the chart is hidden, and takes the chart's process selection
    // back to it.
    const QString name = QStringLiteral("MyAssetsSelect");
    auto& dialog = hostedOrMade<AssetsSelectDialog>(name, DialogKind::Modal);
    if (hiddenUnlessShown(dialog.Frame(), show))
        return;
    CloseMasterDialog();
    dialog.Initialization(GetMaterialFlowDialog(false), std::move(names));
    ShowHosted(&dialog.Frame(), true);
    // Raised after it is shown, so that it ends up above the dialogs already open.
    SetAddZIndex(&dialog.Frame());
}

void ProjectPane::ToggleBulkSettings(int number, bool close)
{
    const QString name = QStringLiteral("MyBulkSettings");
    BulkSettingPresetDialog& preset = BulkSettingPresetDialog::CreateBulkSettingPresetDialog(*this);
    StateMode& state = preset.State;
    if (close) {
        // The dialog and its entry in the shared state go together, so a later dialog with this
        // number does not find the old entry.
        RemoveNumbered(name, number);
        state.BulksettingStateDic().erase(number);
        return;
    }
    if (QWidget* open = Numbered(name, number)) {
        // An open grid is raised only when the preset dialog covers it. With the preset at 7, a
        // grid at 5 is raised, while one at 9 keeps its place. Either way no second dialog is made
        // for the number.
        if (ZIndex(&preset.Frame()) > ZIndex(open))
            SetAddZIndex(open);
        return;
    }
    // The first grid dialog starts the working copy that all of them share.
    const auto openDialogs = NumberedDialogs(name);
    // Must run before HostNumbered, or the new dialog would count as open and the copy would never
    // be started. Entries whose dialog is gone are null and do not count. With grids 1 and 2 open,
    // opening 3 keeps the copy and its edits; once all are gone, the next one clones the project
    // afresh.
    if (std::ranges::none_of(openDialogs, [](const auto& entry) { return bool(entry.second); }))
        state.CloneProjectFromProjectPane();
    auto* dialog = new BulkSettingDialog(number, state, this);
    HostNumbered(name, number, &dialog->Frame());
    dialog->Show();
    preset.Frame().show();
    SetAddZIndex(&dialog->Frame());
    // An import fills the dialog before it is shown; a step that fails leaves it hidden.
    if (dialog->DialogKind() == DialogKinds::Importing) {
        // The import has two steps, and Show runs after each so that the dialog takes in what that
        // step brought. The second step is not tried when the first fails.
        if (!dialog->ImportDataLoading())
            return;
        dialog->Show();
        if (!dialog->ImportDataLoaded())
            return;
        dialog->Show();
    }
    dialog->Frame().show();
    restack();
}

void ProjectPane::ShowStationAttribute(StationElement* element)
{
    // Without a station the pane only hides, so that it shows no deleted station; one never made needs nothing.
    if (!element || !element->MyStation()) {
        hideIfHosted(QStringLiteral("MyStationAttributePane"));
        return;
    }
    StationAttributePane& stationPane =
        hostedOrMade<StationAttributePane>(QStringLiteral("MyStationAttributePane"), DialogKind::Floating);
    // A pane with a refused entry keeps its station until the entry is put right.
    const auto* processPane = HostedDialogAs<ProcessAttributePane>(QStringLiteral("MyProcessAtteibutePane"));
    // Both panes are checked before either is touched, so a refused entry in one leaves both
    // exactly as they were.
    if (!stationPane.CheckAllVerified() || (processPane && !processPane->CheckAllVerified()))
        return;
    hideIfHosted(QStringLiteral("MyProcessAtteibutePane"));
    stationPane.Show(element);
    // Placed at the top right only when opening, so a pane the user has moved stays put while it
    // switches stations. In a project pane 1000 wide, a frame of 300 lands at 700 less
    // KEEP_INSIDE. If the frame is wider than the pane, the left edge is held at 0 so that it
    // stays reachable.
    if (!stationPane.Frame().isVisible())
        stationPane.Frame().move(
            std::max(0, width() - stationPane.Frame().width() - DialogFloatingContent::KEEP_INSIDE),
            DialogFloatingContent::KEEP_INSIDE);
    ShowHosted(&stationPane.Frame(), true);
}

void ProjectPane::ShowProcessAttribute(Ptr<models::ProductionProcess> productionProcess, Ptr<models::Process> process,
                                       ProcessElement* element)
{
    const QString name = QStringLiteral("MyProcessAtteibutePane");
    // Has to be read before hostedOrMade, after which the name is always hosted.
    const bool created = !Hosted(name);
    ProcessAttributePane& pane = hostedOrMade<ProcessAttributePane>(name, DialogKind::Floating);
    // Without a production process the pane only hides, whatever it holds, so that it shows no deleted process.
    if (!productionProcess) {
        // Hides without checking the entries, since a refused entry must not keep a deleted
        // process on show.
        ShowHosted(&pane.Frame(), false);
        return;
    }
    const auto* station = HostedDialogAs<StationAttributePane>(QStringLiteral("MyStationAttributePane"));
    if (!pane.CheckAllVerified() || (station && !station->CheckAllVerified()))
        return;
    ShowHosted(&pane.Frame(), true);
    pane.Show(productionProcess, process, element);
    // Size and position are worked out only the first time, and after Show has filled the pane,
    // because the size depends on its content. Later calls keep the place the pane has.
    if (created) {
        pane.Frame().adjustSize();
        pane.Frame().RePositionSetUp();
    }
    hideIfHosted(QStringLiteral("MyStationAttributePane"));
}

// Hides without checking for refused entries and makes no pane if there is none. Dropping a
// dragged process on the floor relies on this to collapse the pane.
void ProjectPane::HideStationAttribute()
{
    hideIfHosted(QStringLiteral("MyStationAttributePane"));
}

// Makes the dialog if needed but does not show it, so showing is up to the caller. The result is
// never null.
WorkingPositionDialog* ProjectPane::GetWorkingPositionDialog()
{
    // Floating, so that the floor stays open to the clicks that pick the position.
    return &hostedOrMade<WorkingPositionDialog>(QStringLiteral("MyWorkingPosition"), DialogKind::Floating);
}

} // namespace quorvik::app
