/*
 * Writes the two grids of the viewer back into the project. Both updates run in the same steps:
 * check the rows from the top until one fails, repaint so that marked cells show, let mayWrite
 * report the failure or ask for consent, write, and rebuild the views. Objects whose rows were
 * deleted are removed through the process and layout panes, not directly in the project. False
 * means that nothing was written.
 */
#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"

#include "app/bulk/viewer/placement_checks.h"
#include "app/bulk/viewer/placement_update.h"
#include "app/bulk/viewer/process_checks.h"
#include "app/bulk/viewer/process_update.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/layout_pane.h"
#include "app/process/process_pane.h"
#include "models/document/document.h"

namespace quorvik::app {

namespace {

/// The detail of a check's message: the row, counted from 1.
QString errorLine(int row)
{
    return Texts::Format(Texts::Get("BulkSettingViewer__Dialog_ErrorLine"), {QString::number(row)});
}

/// The message of a failed check and the row it names, counted from 1.
using CheckFailure = std::pair<QString, int>;

/// Shows the first failure of a tab's checks, or, when every row passed, asks before anything is written; true to
/// go on and write.
QCoro::Task<bool> mayWrite(QWidget* dialog, std::optional<CheckFailure> failed)
{
    // A failure leads to a message and a refusal without a question, so rows that do not pass
    // cannot be confirmed by the user.
    if (failed) {
        auto telling = MsgDialog::SimpleDialog(dialog, failed->first, errorLine(failed->second));
        co_await Tasks::Guard(dialog, std::move(telling));
        co_return false;
    }
    auto asking =
        MsgDialog::OkCancelDialogDefaultCancel(dialog, QStringLiteral("BulkSettingViewer__Dialog_UpdateChange"));
    const MsgDialog::Result answer = co_await Tasks::Guard(dialog, std::move(asking));
    // Every answer other than Cancel lets the write go on.
    co_return answer != MsgDialog::Result::Cancel;
}

} // namespace

QCoro::Task<bool> BulkSettingViewerDialog::UpdateProductionProcess()
{
    // With no rows there is nothing to check or ask, and the deleted rows are not written either.
    if (ProcessesModel.empty())
        co_return false;
    const ProcessChecks checks(*MyProject, ProcessesModel);
    std::optional<CheckFailure> failed;
    // The row number starts at 1 because it is shown in the message; the vector is read at n - 1.
    // The loop ends with the first failure, so a fault in rows 3 and 5 is reported for row 3.
    for (int n = 1; n <= static_cast<int>(ProcessesModel.size()) && !failed; ++n) {
        BulkSetting_ProductionProcess& row = *ProcessesModel[static_cast<std::size_t>(n - 1)];
        // The check of the row alone comes first, and the check across rows runs only when it has
        // passed, so each row yields at most one message.
        if (!checks.SingleCheck_ProductionProcess(row))
            failed.emplace(QStringLiteral("BulkSettingViewer__Dialog_InvalidError"), n);
        else if (const ProcessCheckCode code = checks.MultipleCheck_ProductionProcess(row);
                 code != ProcessCheckCode::Ok)
            failed.emplace(QString::fromLatin1(ProcessChecks::MessageKey(code)), n);
    }
    // The checks mark cells in the rows themselves; the grids are repainted before the dialog
    // opens so that the marks can be seen behind it.
    repaintGrids();
    auto asking = mayWrite(this, std::move(failed));
    if (!co_await Tasks::Guard(this, std::move(asking)))
        co_return false;

    ProcessUpdate(*MyProject, ProcessesModel).Write(DeletedProcessesModel, [this](models::Process& process) {
        // The callback does nothing when no process pane is there.
        if (MyProcessPane)
            MyProcessPane->DeleteProcess(process);
    });
    ViewProductionProcessList();
    // The placement tab is rebuilt too, since its buffer and tooling cells are derived from the
    // processes and their activities.
    ViewPlacement();
    co_return true;
}

QCoro::Task<bool> BulkSettingViewerDialog::UpdatePlacement()
{
    const PlacementChecks checks(*MyProject, PlacementModel);
    std::optional<CheckFailure> failed;
    for (int n = 1; n <= static_cast<int>(PlacementModel.size()) && !failed; ++n) {
        BulkSetting_Placement& row = *PlacementModel[static_cast<std::size_t>(n - 1)];
        if (!checks.SingleCheck_Placement(row))
            failed.emplace(QStringLiteral("BulkSettingViewer__Dialog_InvalidError"), n);
        else if (const PlacementCheckCode code = checks.MultipleCheck_Placement(row); code != PlacementCheckCode::Ok)
            failed.emplace(code == PlacementCheckCode::DuplicatedId
                               ? QStringLiteral("BulkSettingViewer__Dialog_DuplicatedIdError")
                               : QStringLiteral("BulkSettingViewer__Dialog_InvalidError"),
                           n);
    }
    repaintGrids();
    auto asking = mayWrite(this, std::move(failed));
    if (!co_await Tasks::Guard(this, std::move(asking)))
        co_return false;
    // Looked at after the answer, directly before the pane is used: the coroutine was suspended
    // while the dialog was open. Without a layout the update ends here with the project unchanged.
    if (!MyLayoutPane || !MyLayoutPane->MyLayout)
        co_return false;

    PlacementUpdate(*MyProject, *MyLayoutPane->MyLayout)
        .Write(PlacementModel, DeletedPlacementModel,
               PlacementUpdate::Removal{
                   [this](models::Station& station) { MyLayoutPane->DeleteStation(station); },
                   [this](models::Node& node) { MyLayoutPane->DeleteNode(node, true); },
               });
    ViewPlacement();
    co_return true;
}

} // namespace quorvik::app
