/*
 * Runs the tooling grid that sits under a station row: its context menu, its combo boxes and
 * quantity cell, and the cells that open another pane. A right tap stores the tapped row and its
 * station in the Target fields, and the add and delete commands work from those fields later, so
 * the tap has to come first. Both commands change the document's station activity, redraw the
 * station table and then restore the selected row. The cell handlers get their ToolingInfo
 * directly and do not read the Target fields.
 */
#include "app/controls/data_grid.h"
#include "app/controls/texts.h"
#include "app/production/activity_dialog.h"
#include "app/production/station_activity_table_model.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QHeaderView>
#include <QMenu>

namespace quorvik::app {
namespace {

// Upper limit for a section, so that fitting a column to a long text cannot push the others out of
// view.
constexpr int TOOLING_COLUMN_MAX_WIDTH = 200;

} // namespace

void ActivityDialog::DGrid_StationActivity_Tooling_Loaded(QTableView& grid)
{
    // The headers come from the model by each column's tag; the grid only fits them.
    grid.horizontalHeader()->setMaximumSectionSize(TOOLING_COLUMN_MAX_WIDTH);
    // The limit has to be set before this call, because the fitting reads it.
    grid.resizeColumnsToContents();
}

void ActivityDialog::DGrid_StationActivity_Tooling_LoadingRow(const ToolingInfo& row)
{
    // A row index with no entry in the dictionary is passed over, so the tag is set just on rows
    // that are registered there.
    if (const auto found = ToolingActivity_DataGridRowDic.find(row.rowIndex);
        found != ToolingActivity_DataGridRowDic.end())
        found->second.first->setProperty("rowTag",
                                         QStringLiteral("ToolingActivityRow_") + QString::number(row.rowIndex));
}

void ActivityDialog::DGrid_StationActivity_Tooling_RightTapped(QTableView& grid,
                                                               const std::shared_ptr<StationInfo>& owner,
                                                               const QPoint& position)
{
    // rowAt gives -1 below the last row. The upper check matters as well, since the grid row is
    // used directly as an index into ToolingInfos.
    const int at = grid.rowAt(position.y());
    if (at < 0 || at >= static_cast<int>(owner->ToolingInfos.size()))
        return;
    // The targets are stored in members because popup returns at once and the menu's actions run
    // later, when this method's arguments are gone.
    ActiveToolingDataGrid = &grid;
    TargetToolingInfo = owner->ToolingInfos[static_cast<std::size_t>(at)];
    TargetToolingActivity = TargetToolingInfo->toolingActivity.Get();
    TargetStationInfo = owner;
    SelectStationRow(owner);
    TargetStationActivity = owner->activity.Get();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Texts::Get("ActivityDialog__DGrid_StationActivity_AddToolingActivity"), this,
                    [this] { StationActivity_AddToolingActivity_Click(); });
    menu->addSeparator();
    menu->addAction(Texts::Get("ActivityDialog__DGrid_StationActivity_DeleteToolingActivity"), this,
                    [this] { StationActivity_DeleteToolingActivity_Click(); });
    menu->popup(grid.viewport()->mapToGlobal(position));
}

void ActivityDialog::StationActivity_AddToolingActivity_Click()
{
    // Without a station row and its activity there is nothing to attach the tooling to.
    if (!TargetStationInfo || !TargetStationActivity)
        return;
    // The document gets the new activity first and the row's ToolingInfo is built on it
    // afterwards, so both refer to the same object.
    auto tooling = MakeRef<models::ToolingActivity>();
    tooling->SetCondition(models::ToolingCondition::ChangedProduct);
    TargetStationActivity->ToolingActivities().Add(tooling);
    StationInfo& row = *TargetStationInfo;
    row.CheckBoxVisibility = RowVisibility::Visible;
    row.ToolingVisibility = RowVisibility::Visible;
    row.activity->SetShowToolingActivities(true);
    row.ToolingInfos.push_back(CreateToolingInfo(row.activity, tooling));
    for (const char* property : {"CheckBoxVisibility", "ToolingVisibility", "showToolingActivities", "ToolingInfos"})
        row.NotifyPropertyChanged(QString::fromLatin1(property));
    SelectStationRow(TargetStationInfo);
    // The index is read after the target row is selected and before the redraw, then used to
    // select the same position again.
    const int selected = SelectedStationRowIndex();
    DrawStationActivity();
    SelectStationRowIndex(selected);
}

void ActivityDialog::StationActivity_DeleteToolingActivity_Click()
{
    if (!TargetStationActivity)
        return;
    // With no tooling targeted the removal is skipped, but the redraw and the reset of the targets
    // still happen.
    if (TargetToolingActivity)
        TargetStationActivity->ToolingActivities().Remove(TargetToolingActivity.Get());
    // This needs TargetStationInfo, so it has to run before the targets are cleared below.
    SelectStationRow(TargetStationInfo);
    const int selected = SelectedStationRowIndex();
    TargetToolingInfo = nullptr;
    TargetToolingActivity = nullptr;
    TargetStationInfo = nullptr;
    TargetStationActivity = nullptr;
    DrawStationActivity();
    SelectStationRowIndex(selected);
}

void ActivityDialog::DGrid_StationActivity_CBox_StartCondition_SelectionChanged(ToolingInfo& row, const QString& value)
{
    // The blank entry names no condition, and the row's setter passes it over.
    if (!value.isEmpty() && value != row.startCondition())
        row.setStartCondition(value);
}

void ActivityDialog::DGrid_StationActivity_CBox_ToolOperation_SelectionChanged(ToolingInfo& row, const QString& value)
{
    // A value equal to the current one is dropped too, so refilling the combo box does not write
    // to the document.
    if (!value.isEmpty() && value != row.operation())
        row.setOperation(value);
}

void ActivityDialog::DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(ToolingInfo& row,
                                                                              Ptr<models::Tooling> tooling)
{
    // The row must have a tooling activity here, as it is dereferenced without a check.
    models::ToolingActivity& activity = *row.toolingActivity;
    if (activity.Tooling() == tooling)
        return;
    activity.SetTooling(tooling);
    // Quantity and operation follow the tooling. Taking the tooling away forces quantity 0 and NA.
    // Choosing one lifts a quantity of 0 to 1 and NA to Set, while a quantity of 4 or another
    // operation stays as it was.
    if (!activity.Tooling()) {
        row.isReadOnly = true;
        row.isEnabled = false;
        row.setQuantity(QStringLiteral("0"));
        activity.SetOperation(models::ToolingOperation::NA);
    } else {
        row.isReadOnly = false;
        row.isEnabled = true;
        if (activity.Quantity() == 0)
            row.setQuantity(QStringLiteral("1"));
        if (activity.Operation() == models::ToolingOperation::NA)
            activity.SetOperation(models::ToolingOperation::Set);
    }
    // The two flags and the operation were set without going through the row's setters, so the
    // views are told here.
    for (const char* property : {"isReadOnly", "isEnabled", "quantity", "toolingActivity.Operation"})
        row.NotifyPropertyChanged(QString::fromLatin1(property));
}

void ActivityDialog::DGrid_StationActivity_Text_Quantity_LostFocus(ToolingInfo& row, const QString& text)
{
    // Blank text, unreadable text and negative numbers all end as "0": "-2" is read as -2 and
    // fails the check, while "3" is passed on as typed.
    const std::optional<int> value = text.trimmed().isEmpty() ? std::nullopt : ActivityNumbers::ReadInteger(text);
    row.setQuantity(value && *value >= 0 ? text : QStringLiteral("0"));
    row.NotifyPropertyChanged(QStringLiteral("quantity"));
}

void ActivityDialog::DGrid_StationActivity_Tooling_DoubleTapped(ToolingInfo& row, const QString& cellTag)
{
    if (cellTag != TAG_CELL_ASSIGNMENTS)
        return;
    ProjectPane* owner = pane();
    if (!owner)
        return;
    // The filter's choice is saved before the activity pane is toggled off.
    SelectedProductionProcess = FilterSelection();
    owner->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    owner->ToggleAssetsAssignments(nullptr, nullptr, row.toolingActivity.Get(), nullptr);
}

void ActivityDialog::DGrid_StationActivity_Tooling_BeginningEdit(const std::shared_ptr<StationInfo>& owner,
                                                                 ToolingInfo& row, const QString& columnTag)
{
    ProjectPane* host = pane();
    if (!host || columnTag.isEmpty() || !owner)
        return;
    // Position and assignments are edited in panes of their own, so the activity pane is switched
    // off first. Other column tags fall through and nothing happens here.
    if (columnTag == QStringLiteral("StationActivity_Tooling_Position")) {
        host->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
        host->ToggleWorkingPosition(owner->activity->Station(), nullptr, row.toolingActivity.Get());
    } else if (columnTag == QStringLiteral("StationActivity_Tooling_Assignments")) {
        host->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
        host->ToggleAssetsAssignments(nullptr, nullptr, row.toolingActivity.Get(), nullptr);
    }
}

} // namespace quorvik::app
