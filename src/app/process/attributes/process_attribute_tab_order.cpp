#include "app/controls/ex_text_box.h"
#include "app/process/attributes/process_attribute_pane.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeWidget>

#include <algorithm>

namespace quorvik::app {

bool ProcessAttributePane::IsShiftKeyPressed()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool ProcessAttributePane::focus(QWidget* box)
{
    if (!box)
        return false;
    box->setFocus(Qt::TabFocusReason);
    return true;
}

ExTextBox* ProcessAttributePane::lastQuantityBox(const Groups& groups, std::size_t end)
{
    for (std::size_t index = std::min(end, groups.size()); index-- > 0;) {
        const auto& items = groups[index]->Items;
        if (!items.empty() && items.back()->QuantityControl)
            return items.back()->QuantityControl;
    }
    return nullptr;
}

ExTextBox* ProcessAttributePane::firstEntryBox(const Groups& groups, std::size_t start)
{
    for (std::size_t index = start; index < groups.size(); ++index) {
        const auto& items = groups[index]->Items;
        if (items.empty() || !items.front()->IdControl)
            continue;
        const IOPart& first = *items.front();
        if (first.IdControl->isEnabled())
            return first.IdControl;
        if (first.QuantityControl)
            return first.QuantityControl;
    }
    return nullptr;
}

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
    if (OutputParts)
        if (ExTextBox* box = lastQuantityBox(*OutputParts, OutputParts->size()))
            return focus(box);
    if (InputParts)
        if (ExTextBox* box = lastQuantityBox(*InputParts, InputParts->size()))
            return focus(box);
    return focus(Process_Final);
}

bool ProcessAttributePane::focusBefore(bool output, const GroupInfoCollection& group, int rowIndex)
{
    if (rowIndex > 0)
        return focus(group.Items[static_cast<std::size_t>(rowIndex) - 1]->QuantityControl);
    const auto& groups = *groupsOf(output);
    const auto position = std::ranges::find_if(groups, [&](const auto& item) { return item.get() == &group; });
    if (ExTextBox* box = lastQuantityBox(groups, static_cast<std::size_t>(position - groups.begin())))
        return focus(box);
    if (output && InputParts)
        if (ExTextBox* box = lastQuantityBox(*InputParts, InputParts->size()))
            return focus(box);
    return focus(Process_Final);
}

bool ProcessAttributePane::cellTab(bool output, Cell cell, IOPart& row, bool back)
{
    if (cell == Cell::Name)
        return focus(back ? row.IdControl : row.QuantityControl);
    if (cell == Cell::Id && !back)
        return focus(row.NameControl);

    int rowIndex = 0;
    std::size_t groupIndex = 0;
    const auto group = groupOfRow(output, row, rowIndex, groupIndex);
    if (!group)
        return false;
    if (back) {
        if (cell == Cell::Quantity && row.NameControl && row.NameControl->isEnabled())
            return focus(row.NameControl);
        return focusBefore(output, *group, rowIndex);
    }
    if (rowIndex + 1 < static_cast<int>(group->Items.size())) {
        const IOPart& next = *group->Items[static_cast<std::size_t>(rowIndex) + 1];
        return next.IdControl && next.IdControl->isEnabled() && focus(next.IdControl);
    }
    if (ExTextBox* box = firstEntryBox(*groupsOf(output), groupIndex + 1))
        return focus(box);
    if (!output && OutputParts)
        if (ExTextBox* box = firstEntryBox(*OutputParts, 0))
            return focus(box);
    return focus(Process_Name->TextBox());
}

bool ProcessAttributePane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        for (const bool output : {false, true}) {
            if (watched != gridOf(output).viewport())
                continue;
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            if (QMenu* menu = BuildGridMenu(output, menuEvent->pos()))
                menu->popup(menuEvent->globalPos());
            return true;
        }
    }
    if (event->type() != QEvent::KeyPress)
        return FloatingDialogBase::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return FloatingDialogBase::eventFilter(watched, event);
    const bool back =
        key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier) || IsShiftKeyPressed();
    if (watched == Process_Name->TextBox())
        return back && nameBoxBackTab();

    const QVariant output = watched->property("ioPartOutput");
    if (!output.isValid())
        return FloatingDialogBase::eventFilter(watched, event);
    const auto cell = static_cast<Cell>(watched->property("ioPartCell").toInt());
    const auto& groups = groupsOf(output.toBool());
    if (!groups)
        return false;
    for (const auto& group : *groups)
        for (const auto& row : group->Items)
            if (row->IdControl == watched || row->NameControl == watched || row->QuantityControl == watched)
                return cellTab(output.toBool(), cell, *row, back);
    return false;
}

} // namespace quorvik::app
