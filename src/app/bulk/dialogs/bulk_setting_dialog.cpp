/*
 * Builds a grid dialog over the engine's working copy and takes it through its modes, from filling
 * the grid to applying, cancelling and closing. Show takes the node list from the dialog's entry
 * in the engine, has a DataStructure turn it into rows and a trimmed node list, makes the columns
 * from that list, and hands the rows to the grid. The mode and kind are read from the engine at
 * every use, so titles, buttons and editability are set again whenever the mode may have changed.
 * Apply and Cancel settle the shared copy first, then give up the writing lock, then rebuild.
 * CloseWindow drops the engine's entry as its last step.
 */
#include "app/bulk/dialogs/bulk_setting_dialog.h"

#include "app/bulk/dialogs/my_ex_data_grid_bulk.h"
#include "app/bulk/engine/preset_item.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "base/errors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <climits>

namespace quorvik::app {

namespace {

constexpr int DIALOG_WIDTH = 780;
constexpr int DIALOG_HEIGHT = 460;
constexpr int CASCADE_MARGIN = 24;
constexpr int CASCADE_STEP = 28;
constexpr int CASCADE_PLACES = 8;
/// The rows of a grid in error stand out; a read-only column is greyed.
const QColor GRID_ERROR_STYLE{0xff, 0xd6, 0xdc};

} // namespace

// The constructor builds and wires the widgets but loads no rows; these come with Show. The state
// is held by reference, so it has to outlive the dialog.
BulkSettingDialog::BulkSettingDialog(int index, StateMode& state, QWidget* pane)
    : FloatingDialogBase(pane), DialogIndex(index), _state(state)
{
    setObjectName(QStringLiteral("BulkSettingDialog"));
    // The callback runs CloseWindow with its question switched on, so unsaved edits are not
    // dropped without asking.
    SetUpFrame({.resizable = true}, [this] { Tasks::Spawn(this, CloseWindow(true)); });
    Frame().WindowSizeMinWidth = 420;
    Frame().WindowSizeMinHeight = 260;

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::MEDIUM);
    outer->setSpacing(Spacing::SMALL);

    TextBlock_DialogTopPath = new QLabel(this);
    TextBlock_DialogTopPath->setObjectName(QStringLiteral("TextBlock_DialogTopPath"));
    // Plain text keeps names that look like markup from being drawn as rich text, which a QLabel
    // would otherwise detect by itself.
    TextBlock_DialogTopPath->setTextFormat(Qt::PlainText);
    outer->addWidget(TextBlock_DialogTopPath);

    DGrid_Bulk = new MyExDataGridBulk(this);
    DGrid_Bulk->setObjectName(QStringLiteral("DGrid_Bulk"));
    DGrid_Bulk->DisplayRowMaxCount = INT_MAX;
    outer->addWidget(DGrid_Bulk, 1);

    MessageErea = new QLabel(this);
    MessageErea->setObjectName(QStringLiteral("MessageErea"));
    MessageErea->setTextFormat(Qt::PlainText);
    MessageErea->setWordWrap(true);
    MessageErea->setStyleSheet(QStringLiteral("QLabel[problem=\"true\"] { color: #b3261e; }"));
    outer->addWidget(MessageErea);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(Spacing::MEDIUM);
    ListCountErea = new QLabel(this);
    ListCountErea->setObjectName(QStringLiteral("ListCountErea"));
    ListCountErea->setTextFormat(Qt::PlainText);
    bottom->addWidget(ListCountErea, 1);
    Button_Export = new QPushButton(Texts::Get("BulkSettingsDialog__Button_Export"), this);
    Button_Export->setObjectName(QStringLiteral("Button_Export"));
    Button_Export->setToolTip(Texts::Get("BulkSettingsDialog__Button_ExportTip"));
    Button_Apply = new QPushButton(Texts::Get("BulkSettingsDialog__Button_Apply"), this);
    Button_Apply->setObjectName(QStringLiteral("Button_Apply"));
    Button_Apply->setToolTip(Texts::Get("BulkSettingsDialog__Button_ApplyTip"));
    Button_Cancel = new QPushButton(Texts::Get("BulkSettingsDialog__Button_Cancel"), this);
    Button_Cancel->setObjectName(QStringLiteral("Button_Cancel"));
    Button_Cancel->setToolTip(Texts::Get("BulkSettingsDialog__Button_CancelTip"));
    for (QPushButton* button : {Button_Export, Button_Apply, Button_Cancel})
        bottom->addWidget(button);
    outer->addLayout(bottom);

    connect(Button_Export, &QPushButton::clicked, this, [this] { ExportButton_Click(); });
    connect(Button_Apply, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, ApplyButton_Click()); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, CancelButton_Click()); });
    // The filter runs before the rows are shown; the rows then show the real counts.
    connect(DGrid_Bulk, &MyExDataGridBulk::ExecBulkFilter, this, &BulkSettingDialog::DGrid_ExecBulkFilter);
    // The row number counts in the source table, not among the shown rows. A null row or one
    // without errors gets QColor(), which is an invalid colour.
    DGrid_Bulk->SetRowColor([this](int sourceRow) {
        const Ref<RowItem> row = DGrid_Bulk->Table().RowAt(sourceRow);
        return row && row->HasError() ? GRID_ERROR_STYLE : QColor();
    });
    wireGrid();

    // The dialog exists only for a state the engine holds.
    DialogState();
    Frame().resize(DIALOG_WIDTH, DIALOG_HEIGHT);
    // Each grid opens a little below and right of the one before, so that none hides another whole.
    const int step = CASCADE_STEP * ((index - 1) % CASCADE_PLACES);
    // Index 1 opens at 24, index 2 at 52 and index 8 at 220; index 9 wraps round to 24 again.
    Frame().move(CASCADE_MARGIN + step, CASCADE_MARGIN + step);
}

BulkSettingDialog::~BulkSettingDialog()
{
    // The grid goes after this object; what it tells on its way out is heard by nobody.
    GridView* view = DGrid_Bulk->View();
    // The grid is a child widget, so the QWidget base deletes it once this class's members are
    // already gone. Callbacks and connections are therefore cut here, while both sides still
    // exist. The selection model is a sender of its own and needs its own disconnect.
    view->AllowEdit = nullptr;
    view->AllowRowChange = nullptr;
    view->selectionModel()->disconnect(this);
    view->disconnect(this);
    DGrid_Bulk->disconnect(this);
}

// The entry is looked up at every call and not cached, and an entry that holds null counts as
// missing. DialogMode and DialogKind go through here, so they throw under the same conditions.
StateDialog& BulkSettingDialog::DialogState() const
{
    const auto found = _state.BulksettingStateDic().find(DialogIndex);
    if (found == _state.BulksettingStateDic().end() || !found->second)
        throw KeyError("There is no bulk settings dialog " + std::to_string(DialogIndex) + ".");
    return *found->second;
}

// An empty list has no error, so a grid that shows no rows does not keep ControlButton from
// offering Apply.
bool BulkSettingDialog::HasError() const
{
    const RowList shown = DGrid_Bulk->DisplayItemSource();
    return std::ranges::any_of(shown, [](const Ref<RowItem>& row) { return row->HasError(); });
}

QString BulkSettingDialog::DialogTopPathText() const
{
    NodeRef top;
    // The node nearest the root decides, and among equals the first one: for depths 3, 2, 2 it is
    // the second node. Without nodes the text is the single blank.
    for (const NodeRef& node : _displayNodeItems)
        if (!top || node->Depth() < top->Depth())
            top = node;
    QStringList parts;
    if (top)
        for (const std::string& part : top->ParentNodePath())
            parts << QString::fromStdString(part);
    return QLatin1Char(' ') + parts.join(QStringLiteral(" > "));
}

// Texts add up and a problem sticks: a Problem "A" followed by a Done "B" reads "AB" and stays in
// the error colour. Callers that want to replace the line clear it with an empty text first.
void BulkSettingDialog::SetMessageText(const QString& message, MessageKind kind)
{
    if (message.isEmpty()) {
        _messageText.clear();
        _messageIsProblem = false;
    } else {
        _messageText += message;
        _messageIsProblem = _messageIsProblem || kind == MessageKind::Problem;
    }
    MessageErea->setText(_messageText);
    MessageErea->setProperty("problem", _messageIsProblem);
    // Qt does not match style sheet selectors again when a dynamic property changes, so without
    // this the label would keep its former colour.
    MessageErea->style()->unpolish(MessageErea);
    MessageErea->style()->polish(MessageErea);
    MessageErea->setVisible(!_messageText.isEmpty());
}

void BulkSettingDialog::SetRecordCountText(const QString& count)
{
    ListCountErea->setText(count);
}

QString BulkSettingDialog::CreateRecordCountText(bool zero)
{
    const int total = DGrid_Bulk->AllItemSource().Count();
    int filtered = DGrid_Bulk->FilteredSourceCount();
    int displayed = DGrid_Bulk->ShownRowCount();
    // A filter that lets nothing through also forces the displayed count to 0, whatever the grid
    // reports. With 40 rows, 12 of them filtered and `zero` set, the counts are 0, 0 and 40.
    if (zero || total == 0 || filtered == 0) {
        filtered = 0;
        displayed = 0;
    }
    return Texts::Get("BulkSettingsDialog__RecordCount_Display") + QString::number(displayed) + QStringLiteral("  ") +
           Texts::Get("BulkSettingsDialog__RecordCount_Filtered") + QString::number(filtered) + QStringLiteral("  ") +
           Texts::Get("BulkSettingsDialog__RecordCount_All") + QString::number(total);
}

// Building

void BulkSettingDialog::Show()
{
    // The order matters: the selection feeds buildStructure, which replaces the node list that the
    // columns and the path line are made from. The remembered selection is reset with the columns,
    // so Show starts at the first row again, while SetItemsSource alone keeps the row.
    _displayNodeItems = DialogState().SelectedNodesForDataGrid;
    SetMessageText(QString());
    setTitle();
    buildStructure();
    rebuildColumns();
    SetItemsSource();
    DGrid_Bulk_Loaded();
    TextBlock_DialogTopPath->setText(DialogTopPathText());
}

void BulkSettingDialog::DGrid_ExecBulkFilter()
{
    SetRecordCountText(CreateRecordCountText(true));
}

void BulkSettingDialog::DGrid_Bulk_Loaded()
{
    selectShownRow(0);
    // A column that is already current is kept, and a grid without columns gets none.
    if (currentColumn() < 0 && DGrid_Bulk->Table().columnCount() > 0)
        setCurrentColumn(0);
    // The first row is chosen as if the user had chosen it.
    CreatePageResume();
    SetRecordCountText(CreateRecordCountText(false));
}

void BulkSettingDialog::setTitle()
{
    const StateDialog& state = DialogState();
    // A missing preset or name leaves an empty part, so the blank that joins the parts still
    // stands after the title.
    QStringList parts{Texts::Get("BulkSettingsDialog__Title"),
                      QString::fromStdString(state.Preset ? state.Preset->DisplayName.value_or("") : "")};
    if (state.DialogMode != WritingModes::None)
        parts << QStringLiteral(" - ") + QString::fromStdString(StateDialog::GetWritingModeText(state.DialogMode));
    Frame().SetTitleBarTextName(parts.join(QLatin1Char(' ')));
}

void BulkSettingDialog::buildStructure()
{
    _structure = std::make_unique<DataStructure>(_state, _displayNodeItems);
    // The structure's own node list takes over, so that the columns fit the rows made with it.
    // rebuildColumns therefore has to run after this.
    _displayNodeItems = _structure->UsedNodeItems();
    _newItemSource = _structure->GridDataSource();
}

void BulkSettingDialog::rebuildColumns()
{
    // The remembered row and column belong to the old columns and would point at the wrong cells
    // among the new ones.
    _pageResume = ResumeStatus();
    QStringList headers;
    QStringList tooltips;
    std::vector<bool> readOnly;
    DGrid_Bulk->FilterCustomSettings.clear();
    const StateDialog& state = DialogState();
    for (int position = 0; position < _displayNodeItems.Count(); ++position) {
        const NodeRef& node = _displayNodeItems[position];
        headers << QString::fromStdString(node->Content());
        tooltips << QString::fromStdString(TreeViewNodeExtension::JoinNodePath(node->NodePath()));
        readOnly.push_back(state.SelectedNodesForDataGrid.IsReadOnly(node));
        ColumnHeaderFilterViewModel filter;
        // The filter's index is the position in the node list, which is also the column number in
        // the table.
        filter.Index = position;
        filter.HedderTooltip = tooltips.back();
        DGrid_Bulk->FilterCustomSettings.push_back(filter);
    }
    // New columns get new filters; the old ones go with their columns.
    DGrid_Bulk->Filters().clear();
    DGrid_Bulk->Table().SetColumns(headers, tooltips, readOnly);
    // The table takes a flag per column, the grid the numbers of the flagged ones: false, true,
    // true becomes 1, 2.
    std::vector<int> readOnlyColumns;
    for (std::size_t column = 0; column < readOnly.size(); ++column)
        if (readOnly[column])
            readOnlyColumns.push_back(static_cast<int>(column));
    DGrid_Bulk->SetReadOnlyColumns(readOnlyColumns);
    QHeaderView* header = DGrid_Bulk->View()->horizontalHeader();
    header->setStretchLastSection(false);
    for (int column = 0; column < static_cast<int>(headers.size()); ++column) {
        // Fixed sections cannot be dragged by the user; together with the unstretched last section
        // this holds every column at COLUMN_WIDTH.
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, COLUMN_WIDTH);
    }
}

// Unlike Show, this starts from the current node list and not from the engine's selection, and it
// leaves the title and the message line alone.
void BulkSettingDialog::rebuildAll()
{
    buildStructure();
    rebuildColumns();
    SetItemsSource();
}

void BulkSettingDialog::SetItemsSource()
{
    if (!_newItemSource)
        throw ArgumentError("The bulk settings grid has no rows to show.");
    // New rows mean that no edit is under way. ControlButton reads this flag for Apply, so it is
    // set before that call.
    _editEndFlag = true;
    // The flag is up just while the rows are swapped and is down again before the remembered row
    // is selected.
    _restoring = true;
    DGrid_Bulk->SetAllItemSource(*_newItemSource);
    _restoring = false;
    RestoreSelectedState();
    ControlDataGrid();
    // HasError looks at the shown rows, so the buttons can be decided only after the new rows are
    // in the grid.
    ControlButton();
    DGrid_Bulk_LoadingRow();
    SetRecordCountText(CreateRecordCountText(false));
}

// Modes

void BulkSettingDialog::ModeChanged()
{
    setTitle();
    Frame().TitlebarTextReloard();
    ControlDataGrid();
    ControlButton();
    SetMessageText(QString());
}

void BulkSettingDialog::ControlButton()
{
    // In ReadOnly mode all three buttons are hidden. In Writing mode Cancel is there throughout,
    // while a row in error or an unfinished edit hides Apply.
    const WritingModes mode = DialogMode();
    Button_Export->setVisible(mode == WritingModes::None);
    Button_Apply->setVisible(mode == WritingModes::Writing && !HasError() && _editEndFlag);
    Button_Cancel->setVisible(mode == WritingModes::Writing);
}

bool BulkSettingDialog::GridEditable() const
{
    // An import's grid takes no edits even in Writing mode, although Apply and Cancel work there.
    return DialogKind() != DialogKinds::Importing && DialogMode() != WritingModes::ReadOnly;
}

void BulkSettingDialog::ControlDataGrid()
{
    const bool editable = GridEditable();
    // A grid that only shows still scrolls, so that every row and column of a paste or of another grid's edit can
    // be read; its cells and filters take nothing.
    DGrid_Bulk->Table().SetLocked(!editable);
    DGrid_Bulk->Header()->setEnabled(editable);
    DGrid_Bulk->View()->setEditTriggers(editable
                                            ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                  QAbstractItemView::AnyKeyPressed
                                            : QAbstractItemView::NoEditTriggers);
}

bool BulkSettingDialog::WritingModeStart()
{
    return _state.WritingStart(DialogIndex) == WritingModes::Writing;
}

bool BulkSettingDialog::WritingModeFinish()
{
    return _state.WritingFinish(DialogIndex) == WritingModes::None;
}

// Apply, cancel, close

QCoro::Task<> BulkSettingDialog::ApplyButton_Click()
{
    if (DialogMode() != WritingModes::Writing)
        co_return;
    // Apply writes the whole copy, so the placeholders have to be gone before it; otherwise they
    // would go into the project as well.
    if (!RemoveDummyObjectData()) {
        SetMessageText(QString());
        SetMessageText(Texts::Get("BulkSettingsDialog__ProcessingFailed_ErrorMessage") +
                       QStringLiteral(": Fail to remove dummy object data."));
        co_return;
    }
    std::optional<std::string> message;
    const int result = _state.ApplyProject(message);
    if (result != 0) {
        // A product name that the masters would hold twice has its own text.
        const char* failure = result == 2 ? "BulkSettingsDialog__ProductRegistered_ErrorMessage"
                                          : "BulkSettingsDialog__ProcessingFailed_ErrorMessage";
        // The empty text clears the line first, since SetMessageText would append to an earlier
        // message. The dialog stays in writing mode, so the user can correct the edits and apply
        // again.
        SetMessageText(QString());
        SetMessageText(Texts::Get(failure) + QStringLiteral(": ") + QString::fromStdString(message.value_or("")));
        co_return;
    }
    SetMessageText(QString());
    // The mode is given back before Show so that the title and buttons are built for the new mode.
    // Once it is no longer Writing, the CloseWindow below neither asks nor discards.
    WritingModeFinish();
    Show();
    _state.ReloadAllSettingsDialog();
    if (DialogKind() == DialogKinds::Importing) {
        auto closing = CloseWindow(true);
        co_await std::move(closing);
    } else
        SetItemsSource();
}

QCoro::Task<> BulkSettingDialog::CancelButton_Click()
{
    if (DialogMode() != WritingModes::Writing)
        co_return;
    // CloseWindow puts the discard question itself, so an import is not asked about here as well.
    if (DialogKind() == DialogKinds::Importing) {
        auto closing = CloseWindow(true);
        co_await std::move(closing);
        co_return;
    }
    auto asking =
        MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("ContentDialog__Alert_DiscardEditedData"));
    const MsgDialog::Result answer = co_await Tasks::Guard(this, std::move(asking));
    // Any other answer leaves the edits and the writing mode as they are.
    if (answer == MsgDialog::Result::Ok)
        cancelAction(true);
}

void BulkSettingDialog::cancelAction(bool reload)
{
    if (DialogMode() != WritingModes::Writing)
        return;
    // When the copy cannot be discarded, the writing mode is kept and the failure is told, and
    // neither this grid nor the others are rebuilt.
    if (!_state.CancelProject()) {
        SetMessageText(QString());
        SetMessageText(Texts::Get("BulkSettingsDialog__ProcessingFailed_ErrorMessage"));
        return;
    }
    WritingModeFinish();
    // The other grids showed the discarded copy; an edit there would be lost, so they show the new one.
    if (const auto host = _state.ProjectPane())
        for (const auto& [index, dialog] : _state.BulksettingStateDic())
            if (index != DialogIndex)
                if (BulkSettingGridView* other = host->GridDialog(index))
                    other->Show();
    if (reload) {
        Show();
        SetItemsSource();
    }
}

QCoro::Task<> BulkSettingDialog::CloseWindow(bool isDisplayAlert)
{
    if (!_state.ProjectPane())
        co_return;
    if (DialogMode() == WritingModes::Writing) {
        if (isDisplayAlert) {
            auto asking =
                MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("ContentDialog__Alert_DiscardEditedData"));
            const MsgDialog::Result answer = co_await Tasks::Guard(this, std::move(asking));
            // A refusal ends the closing before anything has been changed, so the dialog stays
            // open with its edits.
            if (answer != MsgDialog::Result::Ok)
                co_return;
        }
        // A normal grid is rebuilt from the fresh copy; an import's rows are not built again.
        cancelAction(DialogKind() == DialogKinds::Normal);
    }
    DGrid_Bulk->Table().SetColumns({}, {}, {});
    SetRecordCountText(QString());
    SetMessageText(QString());
    // The index and the state are taken out of the dialog first, so that the last call needs no
    // member should the pane destroy the dialog while toggling it off.
    const int index = DialogIndex;
    StateMode& state = _state;
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleBulkSettings(index, true);
    // The engine's entry goes last because the mode and kind checks above read it; after this
    // DialogState throws.
    state.CloseSettingsDialog(index);
}

} // namespace quorvik::app
