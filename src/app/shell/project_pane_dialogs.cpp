#include "app/shell/project_pane.h"

#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"
#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/designer/agent_designer_dialog.h"
#include "app/layout/dialogs/layout_attribute_dialog.h"
#include "app/layout/layout_pane.h"
#include "app/masters/product_master_dialog.h"
#include "app/masters/tooling_master_dialog.h"
#include "app/masters/working_hour_group_master_dialog.h"
#include "app/process/process_pane.h"
#include "app/production/activity_dialog.h"
#include "app/production/production_process_dialog.h"
#include "app/production/stacked_column_chart_dialog.h"
#include "app/production/subdialog/assets_assignments_dialog.h"
#include "app/production/subdialog/working_position_dialog.h"
#include "app/shell/main_page.h"
#include "app/study/brisko_main_dialog.h"
#include "models/document/document.h"

namespace quorvik::app {

// The dialogs of the editors and masters, which the main page's menu and the editors open: each is made on first use
// and hosted under its name.

bool ProjectPane::hiddenByToggle(QWidget& frame, bool nothingToShow)
{
    if (!frame.isVisible() && !nothingToShow)
        return false;
    ShowHosted(&frame, false);
    return true;
}

bool ProjectPane::hiddenUnlessShown(QWidget& frame, std::optional<bool> show)
{
    if (show.value_or(frame.isHidden()))
        return false;
    ShowHosted(&frame, false);
    return true;
}

void ProjectPane::ToggleProductionProcess()
{
    auto& dialog =
        hostedOrMade<ProductionProcessDialog>(QStringLiteral("MyProductionProcess"), DialogKind::Floating, [this] {
            auto* made = new ProductionProcessDialog(this);
            connect(made, &ProductionProcessDialog::ProcessingStart, this, [this] {
                if (MainPage* main = MyMainPage())
                    main->SetIsProcessing(true);
            });
            connect(made, &ProductionProcessDialog::ProcessingEnd, this, [this] {
                if (MainPage* main = MyMainPage())
                    main->SetIsProcessing(false);
            });
            return made;
        });
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseMasterDialog();
    if (QWidget* activity = Hosted(QStringLiteral("MyActivity")))
        ShowHosted(activity, false);
    dialog.show();
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleStackedColumnChart()
{
    auto& dialog = hostedOrMade<StackedColumnChartDialog>(QStringLiteral("MyStackedColumnChart"), DialogKind::Floating);
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseMasterDialog();
    MainPage* main = MyMainPage();
    if (main)
        main->SetIsProcessing(true);
    ShowHosted(&dialog.Frame(), true);
    dialog.show();
    if (main)
        main->SetIsProcessing(false);
}

void ProjectPane::ToggleAgentDesigner()
{
    const QString name = QStringLiteral("MyAgentDesigner");
    // The designer offers the catalogue's models, so it waits until the catalogue has loaded.
    if (!HostedDialogAs<AgentDesignerDialog>(name) && !IsAgentModelLoaded()) {
        Tasks::Spawn<MsgDialog::Result>(this,
                                        MsgDialog::SimpleDialog(this, QStringLiteral("ProjectPane__AgentModelLoading")),
                                        [](MsgDialog::Result) {});
        return;
    }
    auto& dialog = hostedOrMade<AgentDesignerDialog>(name, DialogKind::Floating);
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseMasterDialog();
    dialog.DrawAgentProperty();
    dialog.DrawAsset();
    dialog.DrawParameter();
    ShowHosted(&dialog.Frame(), true);
}

namespace {

/// Shows a master dialog that the pane keeps, in place of the editing dialogs, or hides it again.
template <class Dialog>
void toggleMaster(ProjectPane& pane, Dialog& dialog)
{
    if (dialog.Frame().isVisible()) {
        pane.ShowHosted(&dialog.Frame(), false);
        return;
    }
    pane.CloseOtherMasterDialog();
    dialog.Show();
    pane.ShowHosted(&dialog.Frame(), true);
}

} // namespace

void ProjectPane::ToggleProductMaster()
{
    toggleMaster(*this, hostedOrMade<ProductMasterDialog>(QStringLiteral("MyProductMaster"), DialogKind::Floating));
}

void ProjectPane::ToggleToolingMaster()
{
    toggleMaster(*this, hostedOrMade<ToolingMasterDialog>(QStringLiteral("MyToolingMaster"), DialogKind::Floating));
}

void ProjectPane::ToggleWorkingHourGroupMaster()
{
    // Each opening makes the dialog anew, so that it starts from the project with every group folded.
    const QString name = QStringLiteral("MyWorkingHourGroupMaster");
    if (QWidget* frame = Hosted(name)) {
        // One hidden by another dialog is forgotten as well, so that it does not come back as it was left.
        const bool shown = frame->isVisible();
        RemoveHosted(name);
        if (shown)
            return;
    }
    toggleMaster(*this, hostedOrMade<WorkingHourGroupMasterDialog>(name, DialogKind::Floating));
}

void ProjectPane::ToggleBrisko()
{
    auto& dialog = hostedOrMade<BriskoMainDialog>(QStringLiteral("MyBrisko"), DialogKind::Floating,
                                                  [this] { return new BriskoMainDialog(MyMainPage(), this); });
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseOtherMasterDialog();
    // Shown before the line is read, so that a reading that fails can close it again.
    ShowHosted(&dialog.Frame(), true);
    Tasks::Spawn(&dialog, dialog.show());
}

void ProjectPane::ToggleBulkSettingPreset()
{
    // Floating: no other dialog closes and the filter stays as it is.
    QWidget* frame = &BulkSettingPresetDialog::CreateBulkSettingPresetDialog(*this).Frame();
    ShowHosted(frame, frame->isHidden());
}

void ProjectPane::ToggleBulkSettingViewer()
{
    auto& dialog = hostedOrMade<BulkSettingViewerDialog>(QStringLiteral("MyBulkSettingViewer"), DialogKind::Modal);
    if (hiddenByToggle(dialog.Frame()))
        return;
    dialog.show(MyLayoutPane(), MyProcessPane());
    ShowHosted(&dialog.Frame(), true);
    SetAddZIndex(&dialog.Frame());
    if (QWidget* preset = Hosted(QStringLiteral("MyBulkSettingPreset")))
        ShowHosted(preset, false);
}

void ProjectPane::ToggleActivity(bool hadDialog, Ptr<models::TransportActivity> transport,
                                 Ptr<models::StationActivity> station, Ptr<models::ToolingActivity> tooling,
                                 Ptr<models::StaticTransportActivity> staticTransport)
{
    auto& dialog = hostedOrMade<ActivityDialog>(QStringLiteral("MyActivity"), DialogKind::Floating);
    const bool anyActivity = transport || station || tooling || staticTransport;
    if (dialog.Frame().isVisible() && !anyActivity) {
        ShowHosted(&dialog.Frame(), false);
        return;
    }
    if (QWidget* productionProcess = Hosted(QStringLiteral("MyProductionProcess")))
        ShowHosted(productionProcess, false);
    CloseMasterDialog();
    // A return from a sub-dialog refreshes the rows of the activity it edited; any other opening rebuilds all.
    if (anyActivity)
        dialog.showBack(transport, station, tooling, staticTransport);
    else
        dialog.show(hadDialog);
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleWorkingPosition(Ptr<models::Station> station, Ptr<models::StationActivity> activity,
                                        Ptr<models::ToolingActivity> tooling)
{
    ActiveStation = station;
    ActiveStationActivity = activity;
    ActiveToolingActivity = tooling;
    ActiveStaticTransportActivity = nullptr;
    WorkingPositionDialog& dialog = *GetWorkingPositionDialog();
    if (dialog.Frame().isVisible()) {
        ShowHosted(&dialog.Frame(), false);
        return;
    }
    dialog.SetPosition(std::nullopt, std::nullopt);
    const models::OptionalText stored = activity ? activity->Position() : tooling ? tooling->Position() : std::nullopt;
    if (stored && !stored->empty()) {
        // The stored position is two numbers and a comma, written the same in every locale.
        const QStringList parts = QString::fromStdString(*stored).split(QLatin1Char(','));
        bool readX = false;
        bool readY = false;
        const double x = parts.value(0).trimmed().toDouble(&readX);
        const double y = parts.value(1).trimmed().toDouble(&readY);
        if (parts.size() >= 2 && readX && readY)
            dialog.SetPosition(x, y);
    }
    CloseMasterDialog();
    // Opened in place of the activity dialog, whose table gets the keyboard back afterwards.
    dialog.Frame().KeepKeyboardFrom(Hosted(QStringLiteral("MyActivity")));
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleAssetsAssignments(Ptr<models::TransportActivity> transport,
                                          Ptr<models::StationActivity> station, Ptr<models::ToolingActivity> tooling,
                                          Ptr<models::StaticTransportActivity> staticTransport)
{
    auto& dialog = hostedOrMade<AssetsAssignmentsDialog>(QStringLiteral("MyAssetsAssignments"), DialogKind::ModalOnTop);
    if (hiddenByToggle(dialog.Frame()))
        return;
    if (!transport && !station && !tooling && !staticTransport)
        return;
    CloseMasterDialog();
    dialog.Initialization(transport, station, tooling, staticTransport);
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleLayoutAttribute(Ptr<models::Layout> layout)
{
    auto& dialog = hostedOrMade<LayoutAttributeDialog>(QStringLiteral("MyLayoutAttribute"), DialogKind::Modal);
    if (!dialog.Frame().isVisible()) {
        CloseMasterDialog();
        dialog.Show(layout);
        ShowHosted(&dialog.Frame(), true);
        return;
    }
    // The floor is rebuilt for the new size, unit, grid and font height; a result drawn on the old one goes.
    ShowHosted(&dialog.Frame(), false);
    DiscardRenderingResults();
    if (LayoutPane* pane = MyLayoutPane())
        pane->Reload(true);
    OnPropertyChanged(QStringLiteral("MaterialFlowEnable"));
    OnPropertyChanged(QStringLiteral("CockpitEnable"));
}

bool ProjectPane::CancelBriskoRendering()
{
    auto* dialog = HostedDialogAs<BriskoMainDialog>(QStringLiteral("MyBrisko"));
    return dialog && dialog->CancelRendering();
}

} // namespace quorvik::app
