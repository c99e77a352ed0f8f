/*
 * Keeps the chosen row and column in step with the grid, and turns selection moves, cell edits,
 * Escape and the context menu into changes of the rows. wireGrid ties the view's callbacks and
 * signals to the handlers; these store the choice in _pageResume, and RestoreSelectedState puts it
 * back. Code that moves the selection itself raises _restoring meanwhile, so that the handlers
 * ignore the move. An edit passes through DGrid_Bulk_BeginningEdit, DGrid_Bulk_CellEditEnding and
 * DGrid_Bulk_CellEditEnded, in that order.
 */
#include "app/bulk/dialogs/bulk_setting_dialog.h"

#include "app/bulk/dialogs/my_ex_data_grid_bulk.h"
#include "app/controls/texts.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace quorvik::app {

// The selection

int BulkSettingDialog::selectedIndex() const
{
    const QModelIndex current = DGrid_Bulk->View()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

Ref<RowItem> BulkSettingDialog::selectedRow() const
{
    // With nothing selected this asks for row -1, so callers have to expect an empty result.
    return DGrid_Bulk->DisplayedRow(selectedIndex());
}

int BulkSettingDialog::currentColumn() const
{
    const QModelIndex current = DGrid_Bulk->View()->currentIndex();
    return current.isValid() ? current.column() : -1;
}

// Takes a position among the shown rows. A position outside them, such as the -1 of
// RestoreSelectedState, clears the selection.
void BulkSettingDialog::selectShownRow(int shownRow)
{
    QItemSelectionModel* selection = DGrid_Bulk->View()->selectionModel();
    // The old value is put back at the end instead of false, so a call made while _restoring is
    // already set does not end the outer restore too early.
    const bool restoring = std::exchange(_restoring, true);
    if (shownRow < 0 || shownRow >= DGrid_Bulk->ShownRowCount()) {
        selection->clear();
    } else {
        // The column stays the same across the row change; without a current cell, -1 becomes
        // column 0.
        const int column = std::max(currentColumn(), 0);
        selection->setCurrentIndex(DGrid_Bulk->Proxy()->index(shownRow, column),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    _restoring = restoring;
}

// Moves along the current row only, so the row has to be selected first: without one, or with a
// column out of range, nothing happens.
void BulkSettingDialog::setCurrentColumn(int column)
{
    const int row = selectedIndex();
    if (row < 0 || column < 0 || column >= DGrid_Bulk->Proxy()->columnCount())
        return;
    const bool restoring = std::exchange(_restoring, true);
    DGrid_Bulk->View()->selectionModel()->setCurrentIndex(
        DGrid_Bulk->Proxy()->index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    _restoring = restoring;
}

// Remembers the selected row and column as the state to return to. When no row is selected the
// earlier memory stays as it was.
void BulkSettingDialog::CreatePageResume()
{
    const int index = selectedIndex();
    if (index < 0)
        return;
    const Ref<RowItem> row = DGrid_Bulk->DisplayedRow(index);
    if (!row)
        return;
    _pageResume.SetSelectedRowItem(row);
    rememberColumn();
}

// Stores the column both as a number and as the cell whose node text equals the column's header.
// The row comes from _pageResume, not from the view, so the row must have been stored before.
void BulkSettingDialog::rememberColumn()
{
    const Ref<RowItem> row = _pageResume.SelectedRowItem();
    const int column = currentColumn();
    if (!row || column < 0)
        return;
    _pageResume.CurrentColumn = std::max(column, 0);
    const QString header =
        DGrid_Bulk->Table().headerData(*_pageResume.CurrentColumn, Qt::Horizontal, Qt::DisplayRole).toString();
    // Cleared first, so that a header without a matching node leaves no cell of an earlier column
    // behind. With equal texts the first cell wins.
    _pageResume.Column = nullptr;
    for (const Ref<ColumnBase>& cell : row->Columns())
        if (cell->Node() && QString::fromStdString(cell->Node()->Content()) == header) {
            _pageResume.Column = cell;
            break;
        }
}

// Brings the view back to the remembered row and column, for use after the rows were set anew. The
// row goes first, because setCurrentColumn does nothing without one.
void BulkSettingDialog::RestoreSelectedState()
{
    if (const Ref<RowItem> row = _pageResume.SelectedRowItem()) {
        selectShownRow(DGrid_Bulk->DisplayedPosition(*row));
        if (_pageResume.CurrentColumn)
            setCurrentColumn(*_pageResume.CurrentColumn);
    } else {
        selectShownRow(-1);
    }
    ControlButton();
}

// Hands on, for each shown row, the message of the first cell that has one.
void BulkSettingDialog::DGrid_Bulk_LoadingRow()
{
    for (const Ref<RowItem>& row : DGrid_Bulk->DisplayItemSource()) {
        const auto carrying =
            std::ranges::find_if(row->Columns(), [](const Ref<ColumnBase>& cell) { return !cell->Message().empty(); });
        if (carrying == row->Columns().end())
            continue;
        SetMessageText(QString::fromStdString((*carrying)->Message()));
        // All messages of the row are dropped, not just the one handed on, so the next pass over
        // the rows does not report them again.
        for (const Ref<ColumnBase>& cell : row->Columns())
            cell->SetMessage({});
    }
}

// What the user does in the grid

void BulkSettingDialog::wireGrid()
{
    GridView* view = DGrid_Bulk->View();
    view->AllowEdit = [this](const QModelIndex& index) {
        return DGrid_Bulk_BeginningEdit(index.row(), index.column());
    };
    // The selection cannot leave a row in error.
    view->AllowRowChange = [this](int from, int) {
        // Moves made by selectShownRow and setCurrentColumn pass even when the row they leave has
        // an error.
        if (_restoring)
            return true;
        const Ref<RowItem> row = DGrid_Bulk->DisplayedRow(from);
        return !(row && row->HasError());
    };
    connect(view, &GridView::EditBegun, this, [this] { _cellEditing = true; });
    connect(view, &GridView::EditCommitted, this, [this] {
        // The flag drops before the handlers run, so eventFilter treats the next Escape as one for
        // the whole row.
        _cellEditing = false;
        DGrid_Bulk_CellEditEnding(false);
        DGrid_Bulk_CellEditEnded();
    });
    connect(view, &GridView::EditCancelled, this, [this] {
        _cellEditing = false;
        DGrid_Bulk_CellEditEnding(true);
        DGrid_Bulk_CellEditEnded();
    });
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &BulkSettingDialog::DGrid_Bulk_SelectionChanged);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
        DGrid_Bulk_RightTapped(view->rowAt(at.y()), view->viewport()->mapToGlobal(at));
    });
    view->installEventFilter(this);
}

// Follows moves of the user only. A move within the row updates the column, a move to another row
// makes a new memory, and the loss of the current row keeps a memory that still has a row, so that
// RestoreSelectedState can find it again.
void BulkSettingDialog::DGrid_Bulk_SelectionChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (_restoring)
        return;
    if (current.isValid() && previous.isValid() && current.row() == previous.row()) {
        // Another column of the same row: the row's remembered texts stay.
        if (_pageResume.SelectedRowItem() == DGrid_Bulk->DisplayedRow(current.row()))
            rememberColumn();
        return;
    }
    const Ref<RowItem> added = current.isValid() ? DGrid_Bulk->DisplayedRow(current.row()) : nullptr;
    if (!added) {
        if (!_pageResume.SelectedRowItem())
            _pageResume = ResumeStatus();
        return;
    }
    if (added != _pageResume.SelectedRowItem())
        CreatePageResume();
}

// Escape reverts the whole row only while no cell is being edited; during an edit the key is left
// to the normal handling, which can cancel that cell alone. Returning true keeps the view from
// handling the key as well.
bool BulkSettingDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DGrid_Bulk->View() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !_cellEditing && GridEditable()) {
        DGrid_Bulk_KeyDown_Escape();
        return true;
    }
    return FloatingDialogBase::eventFilter(watched, event);
}

// Decides whether the cell may be edited. A row that stands for an empty collection has no element
// to type into, so one is added first, this edit is refused, and a new one is started on the
// rebuilt row. Other rows need only writing mode.
bool BulkSettingDialog::DGrid_Bulk_BeginningEdit(int shownRow, int column)
{
    SetMessageText(QString());
    ControlButton();
    _editColumn = column;
    const Ref<RowItem> row = DGrid_Bulk->DisplayedRow(shownRow);
    if (!row || shownRow < 0)
        return false;
    if (row != _pageResume.SelectedRowItem())
        CreatePageResume();
    bool allowed = false;
    if (CanAddCell(*row)) {
        if (CanAddDelPlural(*row).first) {
            if (DialogMode() != WritingModes::Writing)
                WritingModeStart();
            if (AddMain(*row)) {
                // AddMain rebuilds the rows, so the place is selected again by its numbers and
                // remembered anew before the message is shown.
                selectShownRow(shownRow);
                setCurrentColumn(column);
                CreatePageResume();
                SetMessageText(Texts::Get("BulkSettingsDialog__Alert_AddDone"));
                // The grid has been rebuilt under the edit: it goes on in the same place of the new rows.
                QTimer::singleShot(0, this, [this, shownRow, column] {
                    // The index is made inside the timer call, because one made before the rebuild
                    // would no longer belong to the model's present rows. That second edit comes
                    // back to DGrid_Bulk_BeginningEdit.
                    const QModelIndex cell = DGrid_Bulk->Proxy()->index(shownRow, column);
                    if (cell.isValid())
                        DGrid_Bulk->View()->QAbstractItemView::edit(cell);
                });
            }
        } else {
            SetMessageText(Texts::Get("BulkSettingsDialog__InputFailed_ThereIsNoDataMessage"));
        }
    } else {
        allowed = WritingModeStart();
        if (!allowed)
            SetMessageText(Texts::Get("BulkSettingsDialog__Alert_SelectEditMode"));
    }
    // Apply waits until the edit has ended.
    _editEndFlag = false;
    ControlButton();
    return allowed;
}

void BulkSettingDialog::DGrid_Bulk_CellEditEnding(bool cancelled)
{
    if (DialogMode() != WritingModes::Writing)
        WritingModeStart();
    if (!cancelled)
        return;
    // Escape in the cell puts back what the cell held when its row was chosen.
    const Ref<RowItem> row = selectedRow();
    // The column in which the edit began goes before the remembered one, since the two can differ.
    // The checks below then make sure that the remembered texts belong to this very row and have
    // one entry for each cell.
    const std::optional<int> column = _editColumn ? _editColumn : _pageResume.CurrentColumn;
    if (!row || row != _pageResume.SelectedRowItem() || !column ||
        static_cast<int>(_pageResume.RowItemBk.size()) != row->Columns().Count() || *column >= row->Columns().Count())
        return;
    ColumnBase& cell = *row->Columns()[*column];
    if (cell.Node() && DialogState().SelectedNodesForDataGrid.IsReadOnly(cell.Node()))
        return;
    const std::string& remembered = _pageResume.RowItemBk.at(*column);
    // Only a changed or faulty cell is written. If \"12\" was remembered and \"15\" is there now,
    // \"12\" goes back; an unchanged \"12\" without an error is left alone.
    if (cell.ValueText() != remembered || cell.IsError())
        cell.SetValue(models::MemberValue(remembered));
}

void BulkSettingDialog::DGrid_Bulk_CellEditEnded()
{
    _editEndFlag = true;
    // Cleared so that the next cancelled edit cannot pick up the column of this one.
    _editColumn.reset();
    // The cells are read again a moment later, when the grid has closed its editor.
    QTimer::singleShot(EDIT_END_REFRESH_MS, this, [this] { SetItemsSource(); });
}

// Puts every writable cell of the row back to its remembered text, then reads the rows again. When
// the memory belongs to another row or has another number of cells, no cell is touched, but the
// refresh and the message still follow.
void BulkSettingDialog::DGrid_Bulk_KeyDown_Escape()
{
    const Ref<RowItem> row = selectedRow();
    if (row && row == _pageResume.SelectedRowItem() && currentColumn() >= 0 && !row->Columns().IsEmpty() &&
        static_cast<int>(_pageResume.RowItemBk.size()) == row->Columns().Count()) {
        for (int column = 0; column < row->Columns().Count(); ++column) {
            ColumnBase& cell = *row->Columns()[column];
            if (cell.Node() && DialogState().SelectedNodesForDataGrid.IsReadOnly(cell.Node()))
                continue;
            const std::string& remembered = _pageResume.RowItemBk.at(column);
            if (cell.ValueText() != remembered || cell.IsError())
                cell.SetValue(models::MemberValue(remembered));
        }
    }
    SetMessageText(QString());
    SetItemsSource();
    SetMessageText(Texts::Get("BulkSettingsDialog__Alert_DiscardRowEdits"));
}

// Selects the row under the pointer and opens the menu for it; the result is null when the grid is
// not editable or no row was hit.
QMenu* BulkSettingDialog::DGrid_Bulk_RightTapped(int shownRow, const QPoint& globalPosition)
{
    if (!GridEditable())
        return nullptr;
    const Ref<RowItem> row = DGrid_Bulk->DisplayedRow(shownRow);
    if (!row)
        return nullptr;
    selectShownRow(shownRow);
    CreatePageResume();
    const Ref<RowItem> chosen = selectedRow();
    const auto [add, remove] = CanAddDelPlural(chosen ? *chosen : *row);
    auto* menu = new QMenu(this);
    // The menu deletes itself when it closes, so the returned pointer must not be kept beyond
    // that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // While there is an error, only deleting is offered.
    if (!HasError()) {
        QAction* adding = menu->addAction(Texts::Get("BulkSettingsDialog__MenuFlyoutItem_Add"));
        adding->setEnabled(add);
        connect(adding, &QAction::triggered, this, [this] { MenuFlyoutItem_Add(); });
    }
    QAction* deleting = menu->addAction(Texts::Get("BulkSettingsDialog__MenuFlyoutItem_Delete"));
    deleting->setEnabled(remove);
    connect(deleting, &QAction::triggered, this, [this] { MenuFlyoutItem_Delete(); });
    menu->popup(globalPosition);
    return menu;
}

// The checks shared by adding and deleting: it gives the selected row, or null when nothing may be
// changed. Only a missing selection is explained to the user, with the text of noRowId; the other
// refusals are silent. Writing mode is entered last, once the row has passed.
Ref<RowItem> BulkSettingDialog::rowToChange(const char* noRowId, bool toLastColumn)
{
    SetMessageText(QString());
    if (DialogMode() == WritingModes::ReadOnly)
        return nullptr;
    const Ref<RowItem> row = selectedRow();
    if (!row) {
        SetMessageText(Texts::Get(noRowId));
        return nullptr;
    }
    if (row->Columns().IsEmpty())
        return nullptr;
    if (toLastColumn)
        setCurrentColumn(row->Columns().Count() - 1);
    const ColumnBase& last = *row->Columns().back();
    if (!last.Node() || !last.ParentNode())
        return nullptr;
    if (DialogMode() == WritingModes::None)
        WritingModeStart();
    return row;
}

void BulkSettingDialog::MenuFlyoutItem_Add()
{
    const Ref<RowItem> row = rowToChange("BulkSettingsDialog__AddFailed_ErrorMessage", true);
    if (!row)
        return;
    // Read before AddMain, which rebuilds the grid.
    const int lastColumn = row->Columns().Count() - 1;
    const auto before = CreateValueList();
    if (!AddMain(*row))
        return;
    const auto after = CreateValueList();
    // AddMain does not tell where the new row landed, so the cell texts before and after are
    // compared. The result counts in the table, and DisplayedPosition turns it into a position
    // among the shown rows.
    const auto added = GetAddItem(before, after);
    if (!added)
        return;
    const Ref<RowItem> made = DGrid_Bulk->Table().RowAt(*added);
    if (!made)
        return;
    selectShownRow(DGrid_Bulk->DisplayedPosition(*made));
    setCurrentColumn(lastColumn);
    CreatePageResume();
}

void BulkSettingDialog::MenuFlyoutItem_Delete()
{
    const Ref<RowItem> row = rowToChange("BulkSettingsDialog__DeleteFailed_ErrorMessage", false);
    if (!row)
        return;
    // Taken before the row goes. Deleting index 5 selects position 4, and deleting index 0 stays
    // at 0; if no row is left, selectShownRow clears the selection.
    const int position = std::max(row->RowIndex() - 1, 0);
    DeleteMain(*row);
    selectShownRow(position);
    CreatePageResume();
}

} // namespace quorvik::app
