/*
 * Runs the holiday side of the dialog: the list of calendars, the grid with the holidays of the
 * chosen one, and the edits to both. A calendar entry holds the rows shown next to the project's
 * calendar, and the two keep the same order, so one row number serves both. Choosing a calendar
 * goes through showHolidays, which rebuilds the grid, then SetWorkingAndHoliday and writeBack.
 * Typing goes from a cell's handler into the row's texts, then through checkHoliday into the
 * document and the row's colour. A wrong period records the calendar in HolidayCalendarErrorIndex,
 * and choosing another one leads back there until it is right.
 */
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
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

// The map is ordered by key, so the choices come in the order of the model's values, not of their
// captions.
std::vector<std::pair<int, QString>> holidayBehaviorChoices()
{
    const auto& items = WorkingHourGroupMasterDialog::BehaviorItems;
    return {items.begin(), items.end()};
}

// Reads the four texts of a row together as start and end. The result is empty when they give no
// period; a start that is not before its end still comes back, so callers compare the two
// themselves.
std::optional<std::pair<DateTime, DateTime>> periodOf(const HolidayCalendar& row)
{
    return MasterRules::ReadHoliday(row.StartDateDay, row.StartDateTime, row.EndDateDay, row.EndDateTime);
}

} // namespace

void WorkingHourGroupMasterDialog::fillCalendarList()
{
    fillNameList(*List_HolidayCalendars, HolidayCalendars,
                 &WorkingHourGroupMasterDialog::Text_HolidayCalendar_TextChanged,
                 &WorkingHourGroupMasterDialog::Text_HolidayCalendar_LostFocus,
                 &WorkingHourGroupMasterDialog::Text_HolidayCalendar_GotFocus);
}

// The list control's current row is -1 when nothing is selected. It is also checked against the
// vector, since the control and HolidayCalendars are filled separately and could differ in length
// for a moment.
int WorkingHourGroupMasterDialog::selectedCalendar() const
{
    const int at = List_HolidayCalendars->currentRow();
    return at >= 0 && at < static_cast<int>(HolidayCalendars.size()) ? at : -1;
}

WorkingHourGroupMasterDialog::CalendarEntry WorkingHourGroupMasterDialog::selectedCalendarEntry() const
{
    const int at = selectedCalendar();
    return at < 0 ? nullptr : HolidayCalendars[static_cast<std::size_t>(at)];
}

void WorkingHourGroupMasterDialog::selectCalendar(int index)
{
    List_HolidayCalendars->setCurrentRow(index);
}

// Rebuilds the whole grid for the entry; null leaves it without rows. Filling also runs the checks
// of each holiday, so this call can change the error state and not just the display.
void WorkingHourGroupMasterDialog::showHolidays(const CalendarEntry& entry)
{
    // Set before any cell is made, because addHolidayCells takes its rows from here.
    _shownHolidays = entry;
    DataGrid_HolidayCalendars->clearContents();
    DataGrid_HolidayCalendars->setRowCount(entry ? static_cast<int>(entry->HolidayCalendars.size()) : 0);
    if (!entry)
        return;
    for (int at = 0; at < static_cast<int>(entry->HolidayCalendars.size()); ++at)
        addHolidayCells(at);
    paintHolidayRows();
}

// Builds the widgets of one row and ties them to its holiday. _shownHolidays must be set and the
// row number must lie within it; neither is tested here.
void WorkingHourGroupMasterDialog::addHolidayCells(int at)
{
    QTableWidget& grid = *DataGrid_HolidayCalendars;
    // The handlers below capture this shared pointer by value, so the row outlives its removal
    // from the calendar for as long as a cell can still call back.
    const std::shared_ptr<HolidayCalendar> row = _shownHolidays->HolidayCalendars[static_cast<std::size_t>(at)];
    const auto open = [this](int tapped, QPoint point) {
        MasterGrid::ExecMenu(DataGrid_RightTapped(*DataGrid_HolidayCalendars, tapped),
                             *DataGrid_HolidayCalendars->viewport(), point);
    };
    using Handler = void (WorkingHourGroupMasterDialog::*)(ExTextBoxControl&, HolidayCalendar&);
    // A right click lands on the widget in the cell and not on the table beneath, so the widgets
    // are gathered to have each one pass it on with its row number.
    std::vector<QWidget*> cells;
    // The day and time boxes are checked whenever their text changes, also as they are filled.
    const auto dayOrTime = [&](int column, const QString& text, const QString& placeholder, Handler handler) {
        ExTextBoxControl* box = MasterGrid::TextCell(grid, at, column, text, ValidationType::None, true);
        box->SetPlaceholderText(placeholder);
        connect(box, &ExTextBoxControl::TextChanged, this, [this, box, row, handler] { (this->*handler)(*box, *row); });
        cells.push_back(box);
        return box;
    };
    const QString day = Texts::Get("WorkingHourGroupMaster__DayPlaceholder");
    ExTextBoxControl* startDay = dayOrTime(COLUMN_START_DAY, row->StartDateDay, day,
                                           &WorkingHourGroupMasterDialog::Holiday_StartDateDay_TextChanged);
    ExTextBoxControl* startTime = dayOrTime(COLUMN_START_CLOCK, row->StartDateTime, QStringLiteral("hh:mm"),
                                            &WorkingHourGroupMasterDialog::Holiday_StartDateTime_TextChanged);
    ExTextBoxControl* endDay =
        dayOrTime(COLUMN_END_DAY, row->EndDateDay, day, &WorkingHourGroupMasterDialog::Holiday_EndDateDay_TextChanged);
    ExTextBoxControl* endTime = dayOrTime(COLUMN_END_CLOCK, row->EndDateTime, QStringLiteral("hh:mm"),
                                          &WorkingHourGroupMasterDialog::Holiday_EndDateTime_TextChanged);
    QComboBox* behavior =
        MasterGrid::ChoiceCell(grid, at, COLUMN_HOLIDAY_BEHAVIOR, holidayBehaviorChoices(), row->Behavior);
    // The activated signal comes from a choice by the user and not from setting the index in code,
    // so filling the box writes nothing to the document.
    connect(behavior, &QComboBox::activated, this, [this, behavior, row] {
        Combo_HolidayCalendar_Behavior_SelectionChanged(behavior->currentData().toInt(), *row);
    });
    cells.push_back(behavior);
    ExTextBoxControl* periodicity =
        MasterGrid::TextCell(grid, at, COLUMN_PERIODICITY, row->Periodicity, ValidationType::Integer, false);
    connect(periodicity, &ExTextBoxControl::TextEdited, this,
            [this, periodicity, row] { HolidayCalendar_Periodicity_TextChanged(*periodicity, *row); });
    // Leaving a periodicity that was refused shows again what the holiday holds, which is what a run takes; unlike the
    // days and times, a refused one puts no row in error to hold the dialog.
    periodicity->SetNoteFloating(true);
    periodicity->SetRefusedOnLeave(RefusedOnLeave::GiveBack);
    // The edit handler copies even a refused text into the row, so the row takes the box's text
    // again once the box has been left.
    connect(periodicity, &ExTextBoxControl::LostFocus, this,
            [periodicity, row] { row->Periodicity = periodicity->LiveText(); });
    cells.push_back(periodicity);
    for (QWidget* cell : cells)
        MasterGrid::RouteContextMenu(*cell, grid, at, open);
    // The boxes were filled before their handlers listened; the fill is checked as it would have been.
    Holiday_StartDateDay_TextChanged(*startDay, *row);
    Holiday_StartDateTime_TextChanged(*startTime, *row);
    Holiday_EndDateDay_TextChanged(*endDay, *row);
    Holiday_EndDateTime_TextChanged(*endTime, *row);
}

// Both ends are judged, but just the one whose text changed is written. With a start on day 5 and
// an end typed as day 4 of the same month, the end is stored, the comparison fails and the row
// turns red. If the texts give no period, nothing is written and the row is marked as well.
void WorkingHourGroupMasterDialog::checkHoliday(HolidayCalendar& row, bool writeBegin, bool writeEnd)
{
    if (const auto period = periodOf(row)) {
        // The new end is stored even when it is not after the start; the row shows the error.
        if (writeBegin)
            row.ProjectHoliday->SetBegin(period->first);
        if (writeEnd)
            row.ProjectHoliday->SetEnd(period->second);
        // The comparison is strict: a holiday that starts and ends at the same moment has no
        // length and counts as an error.
        if (period->first < period->second) {
            row.SetBackground(Color_OK);
            List_HolidayCalendars_ClearError();
            paintHolidayRows();
            return;
        }
    }
    markHolidayError(row);
}

// The typed text goes into the row before the box is asked whether it is valid, so a check started
// from another box of the row sees what is on the screen. A refused text goes no further: neither
// the document nor the colour changes.
void WorkingHourGroupMasterDialog::Holiday_StartDateDay_TextChanged(ExTextBoxControl& box, HolidayCalendar& row)
{
    row.StartDateDay = box.LiveText();
    if (box.Verified())
        checkHoliday(row, true, false);
}

void WorkingHourGroupMasterDialog::Holiday_StartDateTime_TextChanged(ExTextBoxControl& box, HolidayCalendar& row)
{
    row.StartDateTime = box.LiveText();
    if (box.Verified())
        checkHoliday(row, true, false);
}

void WorkingHourGroupMasterDialog::Holiday_EndDateDay_TextChanged(ExTextBoxControl& box, HolidayCalendar& row)
{
    row.EndDateDay = box.LiveText();
    if (box.Verified())
        checkHoliday(row, false, true);
}

void WorkingHourGroupMasterDialog::Holiday_EndDateTime_TextChanged(ExTextBoxControl& box, HolidayCalendar& row)
{
    row.EndDateTime = box.LiveText();
    if (box.Verified())
        checkHoliday(row, false, true);
}

// The row follows each edit, while the document takes the number just when the box accepts the
// text.
void WorkingHourGroupMasterDialog::HolidayCalendar_Periodicity_TextChanged(ExTextBoxControl& box, HolidayCalendar& row)
{
    row.Periodicity = box.LiveText();
    if (box.Verified())
        row.ProjectHoliday->SetPeriodicity(MasterRules::PeriodicityOf(row.Periodicity));
}

// The key is cast straight to the enum, so the keys of BehaviorItems must be the model's own
// values.
void WorkingHourGroupMasterDialog::Combo_HolidayCalendar_Behavior_SelectionChanged(int key, HolidayCalendar& row)
{
    row.Behavior = key;
    row.ProjectHoliday->SetBehaviorOnTerminate(static_cast<models::BehaviorOnTerminate>(key));
}

void WorkingHourGroupMasterDialog::markHolidayError(HolidayCalendar& row)
{
    row.SetBackground(Color_NG);
    // This is the position of the calendar in the list, not the row of the holiday in the grid.
    // List_HolidayCalendars_Tapped and Text_HolidayCalendar_GotFocus use it to return to the
    // calendar in error.
    HolidayCalendarErrorIndex = List_HolidayCalendars->currentRow();
    List_HolidayCalendars_SetError();
    paintHolidayRows();
}

void WorkingHourGroupMasterDialog::List_HolidayCalendars_SetError()
{
    holdForError(*List_HolidayCalendars, true, *List_WorkingHours);
}

void WorkingHourGroupMasterDialog::List_HolidayCalendars_ClearError()
{
    holdForError(*List_HolidayCalendars, false, *List_WorkingHours);
}

// Appends to the project's calendar and to the rows alike, which keeps their numbering equal;
// deleting and moving rely on that. Without a chosen calendar nothing happens.
void WorkingHourGroupMasterDialog::AddHolidayCalendar()
{
    const CalendarEntry entry = selectedCalendarEntry();
    if (!entry)
        return;
    auto holiday = MakeRef<models::Holiday>();
    // The new holiday lasts one day, from the first to the second day of year 1, so it starts out
    // with a valid period and does not put the dialog in error.
    holiday->SetBegin(DateTime(1, 1, 1));
    holiday->SetEnd(DateTime(1, 1, 2));
    holiday->SetBehaviorOnTerminate(models::BehaviorOnTerminate::TerminateOnEndTime);
    holiday->SetPeriodicity(0);
    entry->ProjectCalendar->Holidays().Add(holiday);
    entry->HolidayCalendars.push_back(std::make_shared<HolidayCalendar>(holiday));
    if (_shownHolidays == entry)
        showHolidays(entry);
}

// Takes the same position out of the rows and out of the project's calendar. The grid is then
// rebuilt whole, because the remaining cells were given their row numbers when they were made.
void WorkingHourGroupMasterDialog::DeleteHolidayCalendar(int row)
{
    const CalendarEntry entry = selectedCalendarEntry();
    if (!entry || row < 0 || row >= static_cast<int>(entry->HolidayCalendars.size()))
        return;
    entry->HolidayCalendars.erase(entry->HolidayCalendars.begin() + row);
    entry->ProjectCalendar->Holidays().RemoveAt(row);
    if (_shownHolidays == entry)
        showHolidays(entry);
    if (_shownHolidays && _shownHolidays->HolidayCalendars.empty())
        // The last holiday has gone, and with it whatever was wrong; the calendars and the tree are free again.
        List_HolidayCalendars_ClearError();
    // A single holiday left over decides the state of this side alone: if its texts give a period,
    // the order of start and end either frees the lists or marks the row.
    if (!_shownHolidays || _shownHolidays->HolidayCalendars.size() != 1)
        return;
    HolidayCalendar& last = *_shownHolidays->HolidayCalendars.front();
    if (const auto period = periodOf(last)) {
        if (period->first < period->second) {
            last.SetBackground(Color_OK);
            List_HolidayCalendars_ClearError();
            paintHolidayRows();
        } else
            markHolidayError(last);
    }
}

// Both positions must exist, so moving the first row up (0 to -1) or the last of three down (2 to
// 3) does nothing. That is why the up and down methods need no checks of their own.
void WorkingHourGroupMasterDialog::moveHoliday(int from, int to)
{
    const CalendarEntry entry = selectedCalendarEntry();
    const int count = entry ? static_cast<int>(entry->HolidayCalendars.size()) : 0;
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    MasterGrid::MoveRow(entry->HolidayCalendars, from, to);
    entry->ProjectCalendar->Holidays().Move(from, to);
    if (_shownHolidays == entry)
        showHolidays(entry);
}

void WorkingHourGroupMasterDialog::MoveUpHolidayCalendar(int row)
{
    moveHoliday(row, row - 1);
}

void WorkingHourGroupMasterDialog::MoveDownHolidayCalendar(int row)
{
    moveHoliday(row, row + 1);
}

// Forgets any earlier drag on both sides first, so a drag that starts outside the rows leaves
// nothing to drop. The index may then be stale, but the drop looks at the pointer before using it.
void WorkingHourGroupMasterDialog::GridHolidayCalendars_DragStarting(int row)
{
    DragWorkingHour = nullptr;
    DragHolidayCalendar = nullptr;
    const CalendarEntry entry = selectedCalendarEntry();
    if (!entry || row < 0 || row >= static_cast<int>(entry->HolidayCalendars.size()))
        return;
    DragHolidayCalendar = entry->HolidayCalendars[static_cast<std::size_t>(row)];
    DragHolidayCalendarIndex = row;
}

// Rows are compared by identity, so dropping a holiday on itself changes nothing. Dragging row 0
// onto row 2 calls moveHoliday(0, 2).
void WorkingHourGroupMasterDialog::GridHolidayCalendars_Drop(int row)
{
    const CalendarEntry entry = selectedCalendarEntry();
    if (!DragHolidayCalendar || !entry || row < 0 || row >= static_cast<int>(entry->HolidayCalendars.size()))
        return;
    DropHolidayCalendar = entry->HolidayCalendars[static_cast<std::size_t>(row)];
    const int from = DragHolidayCalendarIndex;
    // The index dates from the start of the drag, so it is tested against the calendar chosen now.
    if (DropHolidayCalendar == DragHolidayCalendar || from < 0 ||
        from >= static_cast<int>(entry->HolidayCalendars.size()))
        return;
    moveHoliday(from, row);
}

void WorkingHourGroupMasterDialog::List_HolidayCalendars_Tapped()
{
    // The click has already moved the list's selection, so it is set back to the calendar in error
    // and the grid stays as it is.
    if (HolidayCalendarErrorFlg()) {
        selectCalendar(HolidayCalendarErrorIndex);
        return;
    }
    const CalendarEntry entry = selectedCalendarEntry();
    if (!entry)
        return;
    showHolidays(entry);
    SetWorkingAndHoliday();
    // Comes after SetWorkingAndHoliday, so that the project's groups receive the choice just made.
    writeBack();
}

// Entering a name box counts as choosing its calendar, with the same steps as a click on the
// entry.
void WorkingHourGroupMasterDialog::Text_HolidayCalendar_GotFocus(const CalendarEntry& entry)
{
    // While the dialog moves the keyboard focus itself, the event is not taken as a choice.
    if (_refocusing)
        return;
    if (HolidayCalendarErrorFlg()) {
        returnToEntryInError(*List_HolidayCalendars, HolidayCalendarErrorIndex);
        return;
    }
    const auto found = std::ranges::find(HolidayCalendars, entry);
    // An entry no longer in the vector gives -1, which clears the selection and ends the method
    // below.
    selectCalendar(found == HolidayCalendars.end() ? -1 : static_cast<int>(found - HolidayCalendars.begin()));
    const CalendarEntry selected = selectedCalendarEntry();
    if (!selected)
        return;
    showHolidays(selected);
    SetWorkingAndHoliday();
    writeBack();
}

// The entry's name follows the typing, while the project's calendar is renamed only once the box
// is valid and AcceptName agrees. Names are compared with those stored in the project, not with
// unfinished texts in other boxes.
void WorkingHourGroupMasterDialog::Text_HolidayCalendar_TextChanged(ExTextBoxControl& box,
                                                                    app::HolidayCalendarGroup& entry)
{
    const QString typed = box.LiveText();
    entry.Name = typed;
    if (!box.Verified())
        return;
    const std::string wanted = typed.toStdString();
    if (!MasterGrid::AcceptName(box, typed, wanted, HolidayCalendars, &entry,
                                [](const HolidayCalendarGroup& other) { return other.ProjectCalendar->Name(); }))
        return;
    entry.ProjectCalendar->SetName(wanted);
}

// All boxes of the list are passed, since renaming one calendar can also settle a duplicate marked
// at another.
void WorkingHourGroupMasterDialog::Text_HolidayCalendar_LostFocus()
{
    MasterGrid::ClearResolvedDuplicates(listBoxes(*List_HolidayCalendars));
}

std::unique_ptr<QMenu> WorkingHourGroupMasterDialog::Text_HolidayCalendar_RightTapped()
{
    SetWorkingAndHoliday();
    if (const CalendarEntry entry = selectedCalendarEntry())
        showHolidays(entry);
    auto menu = std::make_unique<QMenu>(this);
    // The item is enabled by the state of both sides when the menu opens: a new calendar becomes
    // the chosen one, which must not happen while a row is still wrong.
    MasterGrid::AddItem(*menu, "WorkingHourGroupMaster__Menu_New", !WorkingHourErrorFlg() && !HolidayCalendarErrorFlg(),
                        [this] { AddHolidayCalendarGroups(); });
    return menu;
}

// The function passed along answers whether a name is taken, by looking through the project's
// calendars rather than the entries shown.
QString WorkingHourGroupMasterDialog::GenerateHolidayCalendarName(int start) const
{
    return MasterRules::GenerateName(QStringLiteral("Holiday"), start, [this](const QString& name) {
        const std::string wanted = name.toStdString();
        return bool(
            MyProject->Masters().Calendars().FindIf([&](const auto& calendar) { return calendar->Name() == wanted; }));
    });
}

void WorkingHourGroupMasterDialog::AddHolidayCalendarGroups()
{
    if (!MyProject)
        return;
    auto calendar = MakeRef<models::Calendar>(GenerateHolidayCalendarName(1).toStdString());
    MyProject->Masters().Calendars().Add(calendar);
    HolidayCalendars.push_back(std::make_shared<HolidayCalendarGroup>(calendar));
    // The list has to be refilled before the selection, as the new entry has no line until then.
    // With three calendars before, the new one is selected at index 3.
    fillCalendarList();
    selectCalendar(static_cast<int>(HolidayCalendars.size()) - 1);
    showHolidays(HolidayCalendars.back());
    SetWorkingAndHoliday();
}

// Gives the first calendar to each node that had the deleted one, at any depth. The tree is walked
// with a stack of its own instead of recursion; the order of the visits does not matter.
void WorkingHourGroupMasterDialog::SetDefaultHoliday(const std::vector<Node>& items, const CalendarEntry& deleted,
                                                     const CalendarEntry& first)
{
    std::vector<Node> pending(items.begin(), items.end());
    while (!pending.empty()) {
        const Node node = pending.back();
        pending.pop_back();
        if (node->HolidayCalendarGroup == deleted)
            node->HolidayCalendarGroup = first;
        pending.insert(pending.end(), node->Children.begin(), node->Children.end());
    }
}

// The first calendar cannot be deleted, as it replaces the deleted one in the tree; so one always
// remains and front() is valid. Deleting index 2 of three moves its teams to index 0. An index of
// -1, for no entry, is refused too.
void WorkingHourGroupMasterDialog::DeleteHolidayCalendarGroups(int index)
{
    if (!MyProject || index <= 0 || index >= static_cast<int>(HolidayCalendars.size()))
        return;
    // A copy of the pointer, not a reference: the entry is still needed after the nodes let go of
    // it, and erasing it from the vector would leave a reference pointing at something else.
    const CalendarEntry deleted = HolidayCalendars[static_cast<std::size_t>(index)];
    SetDefaultHoliday(WorkingGroups, deleted, HolidayCalendars.front());
    MyProject->Masters().Calendars().Remove(deleted->ProjectCalendar);
    HolidayCalendars.erase(HolidayCalendars.begin() + index);
    fillCalendarList();
    selectCalendar(0);
    showHolidays(HolidayCalendars.front());
    // No group may go on naming a calendar that has left the project.
    writeBack();
}

} // namespace quorvik::app
