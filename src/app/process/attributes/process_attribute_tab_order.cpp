/*
 * Carries Tab and Shift+Tab through the cells of the part grids and between the grids and the
 * pane's boxes. A key pressed in a cell comes to cellTab and Shift+Tab in the name box comes to
 * eventFilter; both work out a TabTarget from the groups and hand it to moveTo. A false result
 * means that no move was made and the key is left to the default order. The searches walk the
 * groups and not the grid's lines, so title lines and empty groups drop out by themselves.
 */
#include "app/controls/data_grid.h"
#include "app/controls/ex_text_box.h"
#include "app/process/attributes/process_attribute_pane.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>

namespace quorvik::app {

// Qt keeps this state from the events it has received, so it can lag behind the physical keyboard.
bool ProcessAttributePane::IsShiftKeyPressed()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

// True means that the key is used up, even when the wanted cell refuses editing; false comes only
// from an absent target.
bool ProcessAttributePane::moveTo(const std::optional<TabTarget>& target)
{
    if (!target)
        return false;
    if (target->box) {
        target->box->setFocus(Qt::TabFocusReason);
        return true;
    }
    // A cell that cannot be edited still takes the grid's focus, as a box that refuses it would keep its own.
    if (!EditCell(target->output, *target->row, target->column))
        gridOf(target->output).View()->setFocus(Qt::TabFocusReason);
    return true;
}

// The end is exclusive. With end 2 and groups of 3, 0 and 4 rows, group 1 is found empty and the
// third row of group 0 is returned; with end 0 there is no result.
std::optional<ProcessAttributePane::TabTarget> ProcessAttributePane::lastQuantityCell(bool output, const Groups& groups,
                                                                                      std::size_t end)
{
    // The comparison uses the value before the decrement, so the body still runs for index 0 and
    // the loop then ends.
    for (std::size_t index = std::min(end, groups.size()); index-- > 0;)
        if (const auto& items = groups[index]->Items; !items.empty())
            return TabTarget{output, items.back().get(), QUANTITY_COLUMN, nullptr};
    return std::nullopt;
}

std::optional<ProcessAttributePane::TabTarget> ProcessAttributePane::firstEntryCell(bool output, const Groups& groups,
                                                                                    std::size_t start)
{
    for (std::size_t index = start; index < groups.size(); ++index)
        if (const auto& items = groups[index]->Items; !items.empty()) {
            const IOPart& first = *items.front();
            // A row whose id is fixed is entered at its quantity, passing over the name.
            return TabTarget{output, &first, first.IdEnabled ? ID_COLUMN : QUANTITY_COLUMN, nullptr};
        }
    return std::nullopt;
}

// Matches the row by address, since different groups can hold rows with the same part. The two out
// values count only when a group is returned; after a failed search groupIndex has run past the
// last group.
std::shared_ptr<ProcessAttributePane::GroupInfoCollection>
ProcessAttributePane::groupOfRow(bool output, const IOPart& row, int& rowIndex, std::size_t& groupIndex) const
{
    const auto& groups = groupsOf(output);
    if (!groups)
        return nullptr;
    for (groupIndex = 0; groupIndex < groups->size(); ++groupIndex) {
        const auto& items = (*groups)[groupIndex]->Items;
        const auto found = std::ranges::find_if(items, [&](const auto& item) { return item.get() == &row; });
        if (found != items.end()) {
            rowIndex = static_cast<int>(found - items.begin());
            return (*groups)[groupIndex];
        }
    }
    return nullptr;
}

bool ProcessAttributePane::nameBoxBackTab()
{
    std::optional<TabTarget> target;
    if (OutputParts)
        target = lastQuantityCell(true, *OutputParts, OutputParts->size());
    if (!target && InputParts)
        target = lastQuantityCell(false, *InputParts, InputParts->size());
    // The check box is the last resort, so there is a target even when both grids are empty or not
    // yet drawn.
    return moveTo(target ? target : TabTarget{false, nullptr, ID_COLUMN, Process_Final});
}

std::optional<ProcessAttributePane::TabTarget>
ProcessAttributePane::targetBefore(bool output, const GroupInfoCollection& group, int rowIndex) const
{
    if (rowIndex > 0)
        return TabTarget{output, group.Items[static_cast<std::size_t>(rowIndex) - 1].get(), QUANTITY_COLUMN, nullptr};
    const auto& groups = *groupsOf(output);
    const auto position = std::ranges::find_if(groups, [&](const auto& item) { return item.get() == &group; });
    // The group's own position is the exclusive end, so its rows are not searched again. For group
    // 0 nothing is found, and the search goes on to the inputs or the check box.
    if (auto target = lastQuantityCell(output, groups, static_cast<std::size_t>(position - groups.begin())))
        return target;
    if (output && InputParts)
        if (auto target = lastQuantityCell(false, *InputParts, InputParts->size()))
            return target;
    return TabTarget{false, nullptr, ID_COLUMN, Process_Final};
}

bool ProcessAttributePane::cellTab(bool output, int line, GridColumn column, bool back,
                                   const std::function<void()>& close)
{
    if (line < 0 || line >= linesOf(output).rowCount() || !linesOf(output).RowAt(line).Row)
        return false;
    const IOPart& row = *linesOf(output).RowAt(line).Row;
    // Without a target the caller's close is not run, so the cell is left as it is; with one,
    // close runs before the focus moves.
    const auto go = [&](std::optional<TabTarget> target) {
        if (!target)
            return false;
        close();
        return moveTo(target);
    };
    // Within a row: id, name, quantity.
    if (column == NAME_COLUMN)
        return go(TabTarget{output, &row, back ? ID_COLUMN : QUANTITY_COLUMN, nullptr});
    if (column == ID_COLUMN && !back)
        return go(TabTarget{output, &row, NAME_COLUMN, nullptr});

    int rowIndex = 0;
    std::size_t groupIndex = 0;
    const auto group = groupOfRow(output, row, rowIndex, groupIndex);
    if (!group)
        return false;
    if (back) {
        // A name that cannot be edited, or that has no part to carry it, is stepped over.
        if (column == QUANTITY_COLUMN && row.NameEnabled && row.Part)
            return go(TabTarget{output, &row, NAME_COLUMN, nullptr});
        return go(targetBefore(output, *group, rowIndex));
    }
    // Forwards from a quantity: the next row's id, else the first entry of the groups after, else the outputs.
    if (rowIndex + 1 < static_cast<int>(group->Items.size())) {
        const IOPart& next = *group->Items[static_cast<std::size_t>(rowIndex) + 1];
        // Only the very next row is tried: if its id is fixed, the key goes to the default order.
        return next.IdEnabled && go(TabTarget{output, &next, ID_COLUMN, nullptr});
    }
    auto target = firstEntryCell(output, *groupsOf(output), groupIndex + 1);
    // After the last input group the search starts again at output group 0; after the last output
    // group the name box is next.
    if (!target && !output && OutputParts)
        target = firstEntryCell(true, *OutputParts, 0);
    return go(target ? target : TabTarget{false, nullptr, ID_COLUMN, Process_Name->TextBox()});
}

bool ProcessAttributePane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == Process_Name->TextBox()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift held, so both forms count.
        const bool back =
            key->key() == Qt::Key_Backtab ||
            (key->key() == Qt::Key_Tab && (key->modifiers().testFlag(Qt::ShiftModifier) || IsShiftKeyPressed()));
        if (back)
            return nameBoxBackTab();
    }
    return FloatingDialogBase::eventFilter(watched, event);
}

} // namespace quorvik::app
