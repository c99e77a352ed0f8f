#pragma once

#include "app/controls/validation.h"
#include "app/masters/master_rules.h"

#include <QPoint>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QMenu;
class QTableWidget;
class QVBoxLayout;
class QWidget;

namespace quorvik::app {

class ExTextBoxControl;
class FloatingDialogBase;

/// The cells of the master grids: every editable cell is a validated text box or a combo box of its own, so that
/// only typing or choosing in it reaches the row, never the filling.
namespace MasterGrid {

/// Frames a grid master dialog: its title, kept inside the pane, resizable, its close button running `close`.
/// Returns the layout of the dialog's content.
QVBoxLayout* FrameGridDialog(FloatingDialogBase& dialog, const QString& titleId, std::function<void()> close);

/// A grid of whole rows, without a sort, whose row headers can be dragged to move a row.
QTableWidget* MakeGrid(QWidget* parent, const QString& objectName, const QStringList& headers);

/// Gives a column the width, or the width its header needs when that is more.
void FitColumn(QTableWidget& grid, int column, int width);
/// Makes the grid at least as wide as its columns, so that none is cut off.
void FitWidth(QTableWidget& grid);

/// A text box without a restore button, filled with `text` as its original text.
ExTextBoxControl* FilledBox(const QString& text, ValidationType validation, bool blankAllowed);

/// Puts a text box into a cell, filled with `text` as its original text.
ExTextBoxControl* TextCell(QTableWidget& grid, int row, int column, const QString& text, ValidationType validation,
                           bool blankAllowed);

/// Gives a text cell the focus with its text selected, so that what the user types next replaces it.
void FocusForTyping(QTableWidget& grid, int row, int column);

/// Puts a combo box of (text, key) choices into a cell, showing the choice of `key`.
QComboBox* ChoiceCell(QTableWidget& grid, int row, int column, const std::vector<std::pair<int, QString>>& choices,
                      int key);

/// Routes a right click on a cell's own widget to the grid's menu, with the row and the position in the grid.
void RouteContextMenu(QWidget& cell, QTableWidget& grid, int row, const std::function<void(int, QPoint)>& open);

/// Calls `open` with the row under a right click on the grid's free space (-1 below the rows).
void RouteGridContextMenu(QTableWidget& grid, const std::function<void(int, QPoint)>& open);

/// Calls `moved(from, to)` when the user drags a row header onto another place; the grid's own order is put back,
/// since the owner rebuilds the rows from the moved list.
void RouteRowDrag(QTableWidget& grid, const std::function<void(int from, int to)>& moved);

/// Shows a menu at a position in `anchor` and returns; the menu deletes itself when it closes.
void ExecMenu(std::unique_ptr<QMenu> menu, QWidget& anchor, QPoint at);

/// Adds a menu item whose text is read by id.
QAction* AddItem(QMenu& menu, const char* id, bool enabled, std::function<void()> run);

/// Every text box of the grid's cells, row by row.
std::vector<ExTextBoxControl*> GetExTextBoxControlList(const QTableWidget& grid);

/// Sets the verdict of each box again whose text no other box shares and whose own check passes, which clears a
/// duplicate mark once the clash has gone.
void ClearResolvedDuplicates(const std::vector<ExTextBoxControl*>& boxes);

/// Runs `run` whenever the widget gets the focus, for as long as the widget lives.
void OnFocusIn(QWidget& widget, std::function<void()> run);

/// Marks a name that clashes or that the model cannot store: pink, and not valid.
void MarkRefused(ExTextBoxControl& box);

/// Has a name cell refuse a blank name itself and give back the name that its entry holds when it is left with one;
/// a name that another entry has is marked by `AcceptName` and keeps its mark until mended.
void GiveBackBlankNames(ExTextBoxControl& box);

/// Whether a typed name may go into its entry: it is not blank, and no other entry of the list than `self` carries
/// `compared` (`nameOf` gives an entry's stored name). A name that may not is marked on its box.
template <class Entries, class NameOf>
bool AcceptName(ExTextBoxControl& box, const QString& typed, const std::string& compared, const Entries& entries,
                const void* self, NameOf nameOf)
{
    const bool taken = std::ranges::any_of(
        entries, [&](const auto& other) { return other.get() != self && nameOf(*other) == compared; });
    if (taken || !MasterRules::IsStorableName(typed)) {
        MarkRefused(box);
        return false;
    }
    return true;
}

/// Moves the entry at `from` of a row list to `to`, as a drag or a move up or down does in the grid.
template <class Rows>
void MoveRow(Rows& rows, int from, int to)
{
    auto row = rows[static_cast<std::size_t>(from)];
    rows.erase(rows.begin() + from);
    rows.insert(rows.begin() + to, row);
}

} // namespace MasterGrid

} // namespace quorvik::app
