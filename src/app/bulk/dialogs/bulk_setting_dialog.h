#pragma once

// moc cannot read the standard library of this compiler, and it needs nothing from these.
#ifndef Q_MOC_RUN
#include "app/bulk/engine/bulk_settings_host.h"
#include "app/bulk/engine/data_structure.h"
#include "app/bulk/engine/state_mode.h"
#endif
#include "app/controls/dialog_bases.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;

namespace quorvik::app {

class DataImporter;
struct ImportItem;
class MyExDataGridBulk;

/// A grid dialog of the bulk settings: one row per object that a selection of the project tree reaches, one column
/// per selected member, all read from the engine's working copy of the pane's project. Edits go into the copy; Apply
/// writes the whole copy back into the project as one patch, Cancel throws it away. Several may be open over the
/// same copy; the engine lets one of them write at a time, and the others only show.
class BulkSettingDialog : public FloatingDialogBase, public BulkSettingGridView
{
    Q_OBJECT

public:
    /// The width of every column, in pixels.
    static constexpr int COLUMN_WIDTH = 150;
    /// The operation area of an agent: the one array whose elements the grid adds and removes.
    static inline const std::string OPERATION_AREA_PATH = "Project Assets Agents OperationArea";
    /// The class of a list of references to objects of any class.
    static inline const std::string ANY_OBJECT_CLASS = "Object";
    /// The milliseconds between the end of an edit and the refresh of the shown cells.
    static constexpr int EDIT_END_REFRESH_MS = 100;

    BulkSettingDialog(int index, StateMode& state, QWidget* pane);
    ~BulkSettingDialog() override;

    const int DialogIndex;
    /// The rows and columns of the current node list; replaced at every rebuild.
    const std::unique_ptr<DataStructure>& Structure() const { return _structure; }

    /// The dialog's entry in the engine; throws a KeyError once the engine has dropped it.
    StateDialog& DialogState() const;
    WritingModes DialogMode() const { return DialogState().DialogMode; }
    DialogKinds DialogKind() const { return DialogState().DialogKind; }
    /// Whether a row the grid shows has a cell in error.
    bool HasError() const;
    /// A blank and the path of the rows' parent, parts joined by " > ".
    QString DialogTopPathText() const;
    /// Whether a message says that something is done, or that something went wrong.
    enum class MessageKind
    {
        Problem,
        Done
    };
    /// The message line. A non-empty text is appended to what is shown, the empty text clears it.
    const QString& MessageText() const { return _messageText; }
    void SetMessageText(const QString& text, MessageKind kind = MessageKind::Problem);
    /// Whether the line holds a problem; only such a line is shown in the error colour.
    bool MessageIsProblem() const { return _messageIsProblem; }
    void SetRecordCountText(const QString& text);
    /// The record-count line: displayed, filtered and all rows; with `zero` only the total counts.
    QString CreateRecordCountText(bool zero);
    bool EditEndFlag() const { return _editEndFlag; }

    // BulkSettingGridView

    /// Builds the whole dialog anew from the engine's copy.
    void Show() override;
    void ModeChanged() override;

    /// Shows the rows of the next row list, keeping the remembered selection.
    void SetItemsSource();
    void ControlButton();
    /// Whether the grid takes edits, choices and filters: not while another grid writes, nor in an import.
    bool GridEditable() const;
    void ControlDataGrid();
    /// Asks for the writing lock; whether this dialog writes afterwards.
    bool WritingModeStart();
    /// Gives the lock back; whether this dialog's mode is None afterwards.
    bool WritingModeFinish();

    QCoro::Task<> ApplyButton_Click();
    QCoro::Task<> CancelButton_Click();
    /// Closes the dialog; in writing mode the edits are discarded, after asking when `isDisplayAlert` is set.
    QCoro::Task<> CloseWindow(bool isDisplayAlert);

    // Row editing

    /// Whether the row stands for an element of a collection that is still empty, so that typing into it adds one.
    bool CanAddCell(const RowItem& row) const;
    /// Whether an element may be added to, and removed from, the collection of the row.
    std::pair<bool, bool> CanAddDelPlural(const RowItem& row) const;
    /// Adds one element next to the row's object; true on success.
    bool AddMain(RowItem& row);
    /// Removes the row's object; true on success.
    bool DeleteMain(RowItem& row);
    /// The cell texts of every row of the full list.
    List<List<std::string>> CreateValueList() const;
    /// The position of the first row after an addition whose texts match no row before it; none when there is none.
    static std::optional<int> GetAddItem(const List<List<std::string>>& before, const List<List<std::string>>& after);
    /// Drops the placeholder objects that typing into an empty reference list left; true on success.
    bool RemoveDummyObjectData();
    /// Remembers the selected row, its texts and the current column.
    void CreatePageResume();
    /// Selects the remembered row and column again.
    void RestoreSelectedState();
    const ResumeStatus& PageResume() const { return _pageResume; }

    /// The grid has filtered its rows: the counts show zero until the rows are shown.
    void DGrid_ExecBulkFilter();
    /// The grid shows its first rows: the first row and column become current and the counts are shown.
    void DGrid_Bulk_Loaded();
    /// The colours and cell messages of the shown rows.
    void DGrid_Bulk_LoadingRow();
    /// The current cell moved; `previous` is where it was.
    void DGrid_Bulk_SelectionChanged(const QModelIndex& current, const QModelIndex& previous);

    /// What the user does in the grid.
    bool DGrid_Bulk_BeginningEdit(int shownRow, int column);
    void DGrid_Bulk_CellEditEnding(bool cancelled);
    void DGrid_Bulk_CellEditEnded();
    void DGrid_Bulk_KeyDown_Escape();
    /// The context menu of the row at a shown position; null while the grid only shows, or outside the rows.
    QMenu* DGrid_Bulk_RightTapped(int shownRow, const QPoint& globalPosition);
    void MenuFlyoutItem_Add();
    void MenuFlyoutItem_Delete();

    // Export and import

    void ExportButton_Click();
    /// The header line and the value lines of the clipboard text, over the full row list.
    std::string CreatePathTextForExport() const;
    std::string CreateValueListForExport() const;
    /// The first step of an import: overwrites existing rows with the pasted values.
    bool ImportDataLoading();
    /// The second step: adds the pasted new rows, then deletes the rows the paste left out.
    bool ImportDataLoaded();
    bool OverwriteValue();
    bool AddForImport();
    bool DeleteForImport();
    bool ErrorAddForImport(ImportItem& item);
    bool ErrorDeleteForImport(RowItem& row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MyExDataGridBulk* DGrid_Bulk = nullptr;
    QLabel* MessageErea = nullptr;
    QLabel* ListCountErea = nullptr;
    QLabel* TextBlock_DialogTopPath = nullptr;
    QPushButton* Button_Export = nullptr;
    QPushButton* Button_Apply = nullptr;
    QPushButton* Button_Cancel = nullptr;

    void setTitle();
    void buildStructure();
    void rebuildColumns();
    /// Structure, columns and rows anew, from the copy.
    void rebuildAll();
    void cancelAction(bool reload);
    void selectShownRow(int shownRow);
    int selectedIndex() const;
    Ref<RowItem> selectedRow() const;
    /// The selected row that the row menu's Add or Delete changes, with writing begun; none while the grid only shows,
    /// when no row is selected (told by the text of `noRowId`) or when the row's last column stands for no member.
    /// Add first moves to the last column.
    Ref<RowItem> rowToChange(const char* noRowId, bool toLastColumn);
    int currentColumn() const;
    void setCurrentColumn(int column);
    /// Remembers the grid's current column, and its cell in the remembered row.
    void rememberColumn();
    void wireGrid();
    DataImporter* importer() const;
    void refreshLayoutMemberNames();

    StateMode& _state;
    std::unique_ptr<DataStructure> _structure;
    List<NodeRef> _displayNodeItems;
    std::optional<RowList> _newItemSource = RowList();
    QString _messageText;
    bool _messageIsProblem = false;
    ResumeStatus _pageResume;
    bool _editEndFlag = false;
    /// The column that an edit started in; the begin-edit keeps it over a refresh.
    std::optional<int> _editColumn;
    bool _restoring = false;
    /// A cell editor is open.
    bool _cellEditing = false;
    /// Where each row of the grid as it was pasted onto stands now, after the paste's additions; empty before them.
    std::vector<int> _pastedRowPositions;
};

} // namespace quorvik::app
