/*
 * Gives the viewer's process and placement commands, its three text tab updates and its three
 * selection handlers bodies that do no work: each hands its own qualified name to NotBuilt.
 * Nothing of the dialog or the project is read or changed on the way. The plain commands let the
 * exception out to whoever called them, while the three updates are coroutines, so theirs is kept
 * in the returned task and comes out where that task is awaited.
 */
#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"

#include "base/not_built.h"

// The clipboard and row commands of the two grids and the three text tabs are still to come; until then they
// throw. Whoever builds one takes it out of here.

namespace quorvik::app {

void BulkSettingViewerDialog::CopyProcess()
{
    NotBuilt("BulkSettingViewerDialog::CopyProcess");
}

void BulkSettingViewerDialog::PasteProcess()
{
    NotBuilt("BulkSettingViewerDialog::PasteProcess");
}

void BulkSettingViewerDialog::InsertCopiedProcess()
{
    NotBuilt("BulkSettingViewerDialog::InsertCopiedProcess");
}

void BulkSettingViewerDialog::AddProcess()
{
    NotBuilt("BulkSettingViewerDialog::AddProcess");
}

void BulkSettingViewerDialog::DeleteProcess()
{
    NotBuilt("BulkSettingViewerDialog::DeleteProcess");
}

void BulkSettingViewerDialog::ReplaceAllProcess()
{
    NotBuilt("BulkSettingViewerDialog::ReplaceAllProcess");
}

void BulkSettingViewerDialog::CopyPlacement()
{
    NotBuilt("BulkSettingViewerDialog::CopyPlacement");
}

void BulkSettingViewerDialog::PastePlacement()
{
    NotBuilt("BulkSettingViewerDialog::PastePlacement");
}

void BulkSettingViewerDialog::InsertCopiedPlacement()
{
    NotBuilt("BulkSettingViewerDialog::InsertCopiedPlacement");
}

void BulkSettingViewerDialog::AddPlacement()
{
    NotBuilt("BulkSettingViewerDialog::AddPlacement");
}

void BulkSettingViewerDialog::DeletePlacement()
{
    NotBuilt("BulkSettingViewerDialog::DeletePlacement");
}

void BulkSettingViewerDialog::ReplaceAllPlacement()
{
    NotBuilt("BulkSettingViewerDialog::ReplaceAllPlacement");
}

QCoro::Task<bool> BulkSettingViewerDialog::UpdateTransportActivity()
{
    NotBuilt("BulkSettingViewerDialog::UpdateTransportActivity");
    // Having a co_return is what makes this body a coroutine; without it the function would have
    // to build and return a task itself. NotBuilt throws first, so the caller gets the exception
    // from its co_await and not this false.
    co_return false;
}

QCoro::Task<bool> BulkSettingViewerDialog::UpdateStationActivity()
{
    NotBuilt("BulkSettingViewerDialog::UpdateStationActivity");
    co_return false;
}

QCoro::Task<bool> BulkSettingViewerDialog::UpdatePlanning()
{
    NotBuilt("BulkSettingViewerDialog::UpdatePlanning");
    co_return false;
}

void BulkSettingViewerDialog::CBox_TransportActivity_ProductionProcess_SelectionChanged()
{
    NotBuilt("BulkSettingViewerDialog::CBox_TransportActivity_ProductionProcess_SelectionChanged");
}

void BulkSettingViewerDialog::CBox_StationActivity_ProductionProcess_SelectionChanged()
{
    NotBuilt("BulkSettingViewerDialog::CBox_StationActivity_ProductionProcess_SelectionChanged");
}

void BulkSettingViewerDialog::CBox_Planning_SelectionChanged()
{
    NotBuilt("BulkSettingViewerDialog::CBox_Planning_SelectionChanged");
}

} // namespace quorvik::app
