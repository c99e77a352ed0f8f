/*
 * Shows and edits the working-time sets: a list of sets, and a grid with the working times of the
 * one being shown. Typed text goes into the row first, and into the project once both times of the
 * row read; the row's colour tells whether its times are in order. The rows of a set and the times
 * in its project set run in the same order, so each change is made to both at the same index.
 * Choosing a set also gives it to the group chosen in the tree. While an error is noted, the list
 * returns to the set that holds it.
 */
#include "app/controls/ex_text_box.h"
#include "app/masters/master_grid.h"
#include "app/masters/master_rules.h"
#include "app/masters/working_hour_group_master_dialog.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>

namespace quorvik::app {
namespace {

std::vector<std::pair<int, QString>> behaviorChoices()
{
    const auto& items = WorkingHourGroupMasterDialog::BehaviorItems;
    return {items.begin(), items.end()};
}

// There is no band while either time does not read, so callers must test the result before they
// compare.
std::optional<std::pair<DateTime, DateTime>> bandOf(const WorkingHour& row)
{
    if (!row.StartTime || !row.EndTime)
        return std::nullopt;
    return MasterRules::ReadBand(*row.StartTime, row.StartTimeNextDay, *row.EndTime, row.EndTimeNextDay);
}

} // namespace

void WorkingHourGroupMasterDialog::fillWorkingTimeList()
{
    fillNameList(*List_WorkingHours, WorkTimes, &WorkingHourGroupMasterDialog::TextBox_WorkingHour_TextChanged,
                 &WorkingHourGroupMasterDialog::TextBox_WorkingHour_LostFocus,
                 &WorkingHourGroupMasterDialog::TextBox_WorkingHour_GotFocus);
}

// Gives -1 without a selected row, and also for a list row that WorkTimes has no entry for, so a
// result that is not negative can be used as an index.
int WorkingHourGroupMasterDialog::selectedWorkTime() const
{
    const int at = List_WorkingHours->currentRow();
    return at >= 0 && at < static_cast<int>(WorkTimes.size()) ? at : -1;
}

WorkingHourGroupMasterDialog::WorkTimeEntry WorkingHourGroupMasterDialog::selectedWorkTimeEntry() const
{
    const int at = selectedWorkTime();
    return at < 0 ? nullptr : WorkTimes[static_cast<std::size_t>(at)];
}

void WorkingHourGroupMasterDialog::selectWorkTime(int index)
{
    List_WorkingHours->setCurrentRow(index);
}

// Draws the grid anew for one set; null leaves it empty. The entry is remembered before the cells
// are made, because addWorkingHourCells reads its rows from there.
void WorkingHourGroupMasterDialog::showWorkingHours(const WorkTimeEntry& entry)
{
    _shownWorkingHours = entry;
    DataGrid_WorkingHours->clearContents();
    DataGrid_WorkingHours->setRowCount(entry ? static_cast<int>(entry->WorkingHours.size()) : 0);
    if (!entry)
        return;
    for (int at = 0; at < static_cast<int>(entry->WorkingHours.size()); ++at)
        addWorkingHourCells(at);
    paintWorkingHourRows();
}

void WorkingHourGroupMasterDialog::addWorkingHourCells(int at)
{
    QTableWidget& grid = *DataGrid_WorkingHours;
    // The handlers share ownership of the row, so it stays valid for them even after it has left
    // the set.
    const std::shared_ptr<WorkingHour> row = _shownWorkingHours->WorkingHours[static_cast<std::size_t>(at)];
    const auto open = [this](int tapped, QPoint point) {
        MasterGrid::ExecMenu(DataGrid_RightTapped(*DataGrid_WorkingHours, tapped), *DataGrid_WorkingHours->viewport(),
                             point);
    };
    ExTextBoxControl* start =
        MasterGrid::TextCell(grid, at, COLUMN_START_TIME, row->StartTime48, ValidationType::None, false);
    ExTextBoxControl* end =
        MasterGrid::TextCell(grid, at, COLUMN_END_TIME, row->EndTime48, ValidationType::None, false);
    start->SetPlaceholderText(QStringLiteral("hh:mm"));
    end->SetPlaceholderText(QStringLiteral("hh:mm"));
    connect(start, &ExTextBoxControl::TextEdited, this,
            [this, start, row] { Time_StartTime_TextChanged(*start, *row); });
    connect(end, &ExTextBoxControl::TextEdited, this, [this, end, row] { Time_EndTime_TextChanged(*end, *row); });
    QComboBox* behavior = MasterGrid::ChoiceCell(grid, at, COLUMN_WORKING_BEHAVIOR, behaviorChoices(), row->Behavior);
    // `activated` comes from the user's choice and not from setting the box in code, so filling
    // the cell writes nothing back.
    connect(behavior, &QComboBox::activated, this, [this, behavior, row] {
        Combo_WorkingHour_Behavior_SelectionChanged(behavior->currentData().toInt(), *row);
    });
    // The row number is handed over as it is now, so adding, moving or removing a row has to be
    // followed by showWorkingHours, which makes the cells again.
    for (QWidget* cell : {static_cast<QWidget*>(start), static_cast<QWidget*>(end), static_cast<QWidget*>(behavior)})
        MasterGrid::RouteContextMenu(*cell, grid, at, open);
}

// Splits the typed text into a time of day and a next-day mark: "25:30" becomes "01:30" on the
// next day. A text that the box does not verify stays in StartTime48 and goes no further.
void WorkingHourGroupMasterDialog::Time_StartTime_TextChanged(ExTextBoxControl& box, WorkingHour& row)
{
    row.StartTime48 = box.LiveText();
    if (!box.Verified())
        return;
    const MasterRules::Time48 start = MasterRules::ToTime48(row.StartTime48);
    row.StartTime = start.time ? std::optional(start.time24) : std::nullopt;
    row.StartTimeNextDay = start.nextDay;
    const std::optional<QTime> end = row.EndTime ? MasterRules::ToTime(*row.EndTime) : std::nullopt;
    // Both times must read before the start is stored, even though only the start was typed.
    if (start.time && end) {
        const DateTime begin = MasterRules::WorkingMoment(*start.time, row.StartTimeNextDay);
        // The start is stored even when it is not before the end; the row shows the error.
        row.ProjectTime->SetBegin(begin);
        if (begin < MasterRules::WorkingMoment(*end, row.EndTimeNextDay)) {
            if (_shownWorkingHours)
                CheckWorkingHours();
            return;
        }
    }
    // Reached when one of the times does not read, and when the start is not before the end.
    markWorkingHourError(row);
}

// Works like the start, with the roles exchanged. The comparison is strict, so 09:00 to 09:00 is
// an error, while 22:00 to 26:00 passes because it ends at 02:00 on the next day.
void WorkingHourGroupMasterDialog::Time_EndTime_TextChanged(ExTextBoxControl& box, WorkingHour& row)
{
    row.EndTime48 = box.LiveText();
    if (!box.Verified())
        return;
    const MasterRules::Time48 end = MasterRules::ToTime48(row.EndTime48);
    row.EndTime = end.time ? std::optional(end.time24) : std::nullopt;
    row.EndTimeNextDay = end.nextDay;
    const std::optional<QTime> start = row.StartTime ? MasterRules::ToTime(*row.StartTime) : std::nullopt;
    if (start && end.time) {
        const DateTime finish = MasterRules::WorkingMoment(*end.time, row.EndTimeNextDay);
        row.ProjectTime->SetEnd(finish);
        if (MasterRules::WorkingMoment(*start, row.StartTimeNextDay) < finish) {
            if (_shownWorkingHours)
                CheckWorkingHours();
            return;
        }
    }
    markWorkingHourError(row);
}

void WorkingHourGroupMasterDialog::Combo_WorkingHour_Behavior_SelectionChanged(int key, WorkingHour& row)
{
    row.Behavior = key;
    row.ProjectTime->SetBehaviorOnTerminate(static_cast<models::BehaviorOnTerminate>(key));
}

void WorkingHourGroupMasterDialog::CheckWorkingHours()
{
    if (!_shownWorkingHours)
        return;
    const auto& rows = _shownWorkingHours->WorkingHours;
    for (const auto& a : rows) {
        bool overlapping = false;
        for (const auto& b : rows) {
            // Rows are told apart by pointer, so a row is not held against itself, while two
            // separate rows with equal times are still compared.
            if (a == b)
                continue;
            const auto bandA = bandOf(*a);
            const auto bandB = bandOf(*b);
            if (bandA && bandB && MasterRules::Overlaps(*bandA, *bandB))
                overlapping = true;
        }
        if (overlapping) {
            a->SetBackground(Color_NG);
            WorkingHourErrorIndex = List_WorkingHours->currentRow();
            List_WorkingHours_SetError();
        } else {
            a->SetBackground(Color_OK);
            List_WorkingHours_ClearError();
        }
    }
    paintWorkingHourRows();
}

void WorkingHourGroupMasterDialog::markWorkingHourError(WorkingHour& row)
{
    row.SetBackground(Color_NG);
    // This is the row of the set in the list, not of the working time in the grid;
    // List_WorkingHours_Tapped uses it to go back to that set.
    WorkingHourErrorIndex = List_WorkingHours->currentRow();
    List_WorkingHours_SetError();
    paintWorkingHourRows();
}

void WorkingHourGroupMasterDialog::List_WorkingHours_SetError()
{
    holdForError(*List_WorkingHours, true, *List_HolidayCalendars);
}

void WorkingHourGroupMasterDialog::List_WorkingHours_ClearError()
{
    holdForError(*List_WorkingHours, false, *List_HolidayCalendars);
}

// Adds a working time to the selected set, in the project and in the rows alike. An empty set gets
// a full day, from 00:00 to 00:00 of the next day. Otherwise the new time starts after the last
// one listed, which need not be the latest: an end at 18:00 gives 19:00 to 24:00.
void WorkingHourGroupMasterDialog::AddWorkingHour()
{
    const WorkTimeEntry entry = selectedWorkTimeEntry();
    if (!entry)
        return;
    auto& times = entry->ProjectWorktime->Times();
    auto time = MakeRef<models::Time>();
    if (times.IsEmpty())
        time->SetBegin(DateTime(1, 1, 1));
    else
        // One hour after the last band; the model keeps it on the working day or the next.
        time->SetBegin(times.back()->End().AddSeconds(3600));
    time->SetEnd(DateTime(1, 1, 2));
    time->SetBehaviorOnTerminate(models::BehaviorOnTerminate::TerminateOnEndTime);
    times.Add(time);
    auto row = std::make_shared<WorkingHour>(time);
    entry->WorkingHours.push_back(row);
    if (_shownWorkingHours == entry)
        showWorkingHours(entry);
    // A last time that ends at 24:00 gives a start of 01:00 on the next day. That is after the
    // fixed end, so the new row begins in error until its times are changed.
    if (time->Begin() < time->End()) {
        if (_shownWorkingHours)
            CheckWorkingHours();
    } else
        markWorkingHourError(*row);
}

void WorkingHourGroupMasterDialog::DeleteWorkingHour(int row)
{
    const WorkTimeEntry entry = selectedWorkTimeEntry();
    if (!entry || row < 0 || row >= static_cast<int>(entry->WorkingHours.size()))
        return;
    // The same index serves the rows and the project's times, which holds because adding and
    // moving keep both in the same order.
    entry->WorkingHours.erase(entry->WorkingHours.begin() + row);
    entry->ProjectWorktime->Times().RemoveAt(row);
    if (_shownWorkingHours == entry)
        showWorkingHours(entry);
    if (!_shownWorkingHours)
        return;
    const auto& rows = _shownWorkingHours->WorkingHours;
    if (rows.size() == 1) {
        // A single band cannot overlap; only its own start and end are compared.
        WorkingHour& last = *rows.front();
        // A remaining row whose times do not read has no band, and its colour and the error state
        // stay as they are.
        if (const auto band = bandOf(last)) {
            if (band->first < band->second) {
                last.SetBackground(Color_OK);
                List_WorkingHours_ClearError();
                paintWorkingHourRows();
            } else
                markWorkingHourError(last);
        }
    } else if (!rows.empty())
        CheckWorkingHours();
    else
        // The last working time has gone, and with it whatever was wrong; the set and the tree are free again.
        List_WorkingHours_ClearError();
}

// Refuses positions outside the set, so moving the first row up, to -1, or the last one down does
// nothing. The bands are not checked again, as their order has no bearing on whether they overlap.
void WorkingHourGroupMasterDialog::moveWorkingHour(int from, int to)
{
    const WorkTimeEntry entry = selectedWorkTimeEntry();
    const int count = entry ? static_cast<int>(entry->WorkingHours.size()) : 0;
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    MasterGrid::MoveRow(entry->WorkingHours, from, to);
    entry->ProjectWorktime->Times().Move(from, to);
    if (_shownWorkingHours == entry)
        showWorkingHours(entry);
}

void WorkingHourGroupMasterDialog::MoveUpWorkingHour(int row)
{
    moveWorkingHour(row, row - 1);
}

void WorkingHourGroupMasterDialog::MoveDownWorkingHour(int row)
{
    moveWorkingHour(row, row + 1);
}

// Both kinds of drag are forgotten first, so a start that finds no row leaves nothing for a later
// drop to move.
void WorkingHourGroupMasterDialog::GridWorkingHours_DragStarting(int row)
{
    DragHolidayCalendar = nullptr;
    DragWorkingHour = nullptr;
    const WorkTimeEntry entry = selectedWorkTimeEntry();
    if (!entry || row < 0 || row >= static_cast<int>(entry->WorkingHours.size()))
        return;
    DragWorkingHour = entry->WorkingHours[static_cast<std::size_t>(row)];
    DragWorkingHourIndex = row;
}

// The start index was noted when the drag began, so it is checked against the set as it is now.
// Dropping a row on itself changes nothing.
void WorkingHourGroupMasterDialog::GridWorkingHours_Drop(int row)
{
    const WorkTimeEntry entry = selectedWorkTimeEntry();
    if (!DragWorkingHour || !entry || row < 0 || row >= static_cast<int>(entry->WorkingHours.size()))
        return;
    DropWorkingHour = entry->WorkingHours[static_cast<std::size_t>(row)];
    const int from = DragWorkingHourIndex;
    if (DropWorkingHour == DragWorkingHour || from < 0 || from >= static_cast<int>(entry->WorkingHours.size()))
        return;
    moveWorkingHour(from, row);
}

// Choosing a set shows it, gives it to the chosen group and writes that to the project at once.
// While a working time is in error, the list goes back to the set that holds it and nothing is
// assigned.
void WorkingHourGroupMasterDialog::List_WorkingHours_Tapped()
{
    if (WorkingHourErrorFlg()) {
        selectWorkTime(WorkingHourErrorIndex);
        return;
    }
    const WorkTimeEntry entry = selectedWorkTimeEntry();
    if (!entry)
        return;
    showWorkingHours(entry);
    SetWorkingAndHoliday();
    writeBack();
}

void WorkingHourGroupMasterDialog::TextBox_WorkingHour_GotFocus(const WorkTimeEntry& entry)
{
    if (_refocusing)
        return;
    if (WorkingHourErrorFlg()) {
        returnToEntryInError(*List_WorkingHours, WorkingHourErrorIndex);
        return;
    }
    const auto found = std::ranges::find(WorkTimes, entry);
    // The list row is set before the entry is asked for, because selectedWorkTimeEntry and
    // SetWorkingAndHoliday both read the list's current row.
    selectWorkTime(found == WorkTimes.end() ? -1 : static_cast<int>(found - WorkTimes.begin()));
    const WorkTimeEntry selected = selectedWorkTimeEntry();
    if (!selected)
        return;
    showWorkingHours(selected);
    SetWorkingAndHoliday();
    writeBack();
}

// The entry keeps the typed text even when it is refused, while the project's set keeps its last
// accepted name.
void WorkingHourGroupMasterDialog::TextBox_WorkingHour_TextChanged(ExTextBoxControl& box, app::WorkingHourGroup& entry)
{
    const QString typed = box.LiveText();
    entry.Name = typed;
    if (!box.Verified())
        return;
    const std::string wanted = typed.toStdString();
    if (!MasterGrid::AcceptName(box, typed, wanted, WorkTimes, &entry,
                                [](const app::WorkingHourGroup& other) { return other.ProjectWorktime->Name(); }))
        return;
    entry.ProjectWorktime->SetName(wanted);
}

void WorkingHourGroupMasterDialog::TextBox_WorkingHour_LostFocus()
{
    MasterGrid::ClearResolvedDuplicates(listBoxes(*List_WorkingHours));
}

std::unique_ptr<QMenu> WorkingHourGroupMasterDialog::Text_WorkingHours_RightTapped()
{
    SetWorkingAndHoliday();
    if (const WorkTimeEntry entry = selectedWorkTimeEntry())
        showWorkingHours(entry);
    auto menu = std::make_unique<QMenu>(this);
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_New", !WorkingHourErrorFlg() && !HolidayCalendarErrorFlg(),
                        [this] { AddWorkingHourGroups(); });
    return menu;
}

// Looks for taken names among the project's sets and not in the list, whose entries may hold a
// text that was refused.
QString WorkingHourGroupMasterDialog::GenerateWorkingHourName(int start) const
{
    return MasterRules::GenerateName(QStringLiteral("Working"), start, [this](const QString& name) {
        const std::string wanted = name.toStdString();
        return bool(MyProject->Masters().Worktimes().FindIf([&](const auto& set) { return set->Name() == wanted; }));
    });
}

void WorkingHourGroupMasterDialog::AddWorkingHourGroups()
{
    if (!MyProject)
        return;
    auto worktime = MakeRef<models::Worktime>(GenerateWorkingHourName(1).toStdString());
    MyProject->Masters().Worktimes().Add(worktime);
    WorkTimes.push_back(std::make_shared<app::WorkingHourGroup>(worktime));
    fillWorkingTimeList();
    // The list is refilled first so that the new row exists, and the row is selected before
    // SetWorkingAndHoliday runs, so that the new set becomes that of the chosen group.
    selectWorkTime(static_cast<int>(WorkTimes.size()) - 1);
    showWorkingHours(WorkTimes.back());
    SetWorkingAndHoliday();
}

// Puts `first` in place of `deleted` in `items` and all nodes below them. Nodes without a set are
// left alone, and the order of the walk does not matter.
void WorkingHourGroupMasterDialog::SetDefaultWorking(const std::vector<Node>& items, const WorkTimeEntry& deleted,
                                                     const WorkTimeEntry& first)
{
    std::vector<Node> pending(items.begin(), items.end());
    while (!pending.empty()) {
        const Node node = pending.back();
        pending.pop_back();
        if (node->WorkingHourGroup == deleted)
            node->WorkingHourGroup = first;
        pending.insert(pending.end(), node->Children.begin(), node->Children.end());
    }
}

// Index 0 is refused because the first set is what the groups fall back to. As it stays, front()
// has an entry both before and after the removal.
void WorkingHourGroupMasterDialog::DeleteWorkingHourGroups(int index)
{
    if (!MyProject || index <= 0 || index >= static_cast<int>(WorkTimes.size()))
        return;
    const WorkTimeEntry deleted = WorkTimes[static_cast<std::size_t>(index)];
    SetDefaultWorking(WorkingGroups, deleted, WorkTimes.front());
    MyProject->Masters().Worktimes().Remove(deleted->ProjectWorktime);
    WorkTimes.erase(WorkTimes.begin() + index);
    fillWorkingTimeList();
    selectWorkTime(0);
    showWorkingHours(WorkTimes.front());
    // No group may go on naming a set that has left the project.
    writeBack();
}

} // namespace quorvik::app
