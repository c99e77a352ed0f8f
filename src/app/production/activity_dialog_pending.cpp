/*
 * Lays out the station page as a GridView that fills it edge to edge, and routes station drawing,
 * row selection, cell editing and the clipboard commands to NotBuilt, each passing its own
 * qualified name.
 */
#include "app/production/activity_dialog.h"

#include "app/controls/data_grid.h"
#include "base/not_built.h"
#include "models/document/document.h"

#include <QVBoxLayout>

namespace quorvik::app {

void ActivityDialog::buildStationTable()
{
    auto* layout = new QVBoxLayout(StationActivityPage);
    layout->setContentsMargins(0, 0, 0, 0);
    DGrid_StationActivity = new GridView(StationActivityPage);
    layout->addWidget(DGrid_StationActivity);
}

void ActivityDialog::DrawStationActivity()
{
    NotBuilt("ActivityDialog::DrawStationActivity");
}

void ActivityDialog::SelectStationRowIndex(int)
{
    NotBuilt("ActivityDialog::SelectStationRowIndex");
}

void ActivityDialog::DGrid_PreparingCellForEdit(QWidget*)
{
    NotBuilt("ActivityDialog::DGrid_PreparingCellForEdit");
}

void ActivityDialog::OutputMenu_Click()
{
    NotBuilt("ActivityDialog::OutputMenu_Click");
}

void ActivityDialog::OutputAllMenu_Click()
{
    NotBuilt("ActivityDialog::OutputAllMenu_Click");
}

QCoro::Task<> ActivityDialog::UpdateMenu_Click()
{
    NotBuilt("ActivityDialog::UpdateMenu_Click");
    // A co_return makes this body a coroutine, which is how the caller gets its Task; without one
    // the function would have to return a Task itself.
    co_return;
}

QCoro::Task<> ActivityDialog::RemoveMenu_Click()
{
    NotBuilt("ActivityDialog::RemoveMenu_Click");
    co_return;
}

} // namespace quorvik::app
