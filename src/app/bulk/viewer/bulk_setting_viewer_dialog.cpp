/*
 * Builds a floating dialog that shows a project's production set-up in two table tabs and three
 * text tabs, and sends the user's edits back on Update. The constructor lays out widgets and
 * signals once; each opening then goes through show(), which takes the project from the parent
 * pane and refills the name lists, the boxes and both grids. The grids show row lists held by the
 * dialog, so a changed list needs its matching refresh call. Update picks the writing coroutine
 * from the current tab and, once something was written, reloads the parent pane.
 */
#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"

#include "app/bulk/viewer/placement_rows.h"
#include "app/bulk/viewer/process_rows.h"
#include "app/bulk/viewer/viewer_grid_model.h"
#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/layout_pane.h"
#include "app/production/tooling_names.h"
#include "app/run/plan_models.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "base/collation.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quorvik::app {

namespace {

constexpr int DIALOG_WIDTH = 1200;
constexpr int DIALOG_HEIGHT = 560;
constexpr int COLUMN_WIDTH = 96;
constexpr int WIDE_COLUMN_WIDTH = 220;

/// A tab stop wide enough that each field name of the text tabs' header lines stands above its column.
qreal headerTabStop(const QFontMetrics& metrics)
{
    // An editor has one uniform tab distance, so a single value must fit the widest field of all
    // the headers measured here. Fields of 40, 130 and 75 pixels give 130 plus Spacing::MEDIUM,
    // the gap that keeps the widest field off its neighbour.
    int widest = 0;
    for (const QString& header :
         {BulkSettingViewerTexts::TransportActivityHeader, BulkSettingViewerTexts::StationActivityHeader1,
          BulkSettingViewerTexts::StationActivityHeader2})
        for (const QString& field : header.split(QLatin1Char('\t')))
            widest = std::max(widest, metrics.horizontalAdvance(field));
    return widest + Spacing::MEDIUM;
}

// The model must already have its columns: the delegate gets a one-time list of checks in which
// entry i belongs to column i, so a column declared after this call would have no entry. The view
// does not take ownership of the model.
template <class Row>
QTableView* makeGrid(const char* name, ViewerGridModel<Row>& model, QWidget* parent)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(&model);
    std::vector<std::pair<ValidationType, bool>> checks;
    for (const ViewerColumn<Row>& column : model.Columns())
        checks.emplace_back(column.validation, column.blankAllowed);
    // The grid is the delegate's parent because setItemDelegate does not take ownership. wireForm
    // later casts the grid's delegate back to this type.
    auto* delegate = new ViewerCellDelegate(std::move(checks), grid);
    grid->setItemDelegate(delegate);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A single click is left out of the triggers, so clicking selects rows for the row commands
    // without opening an editor; a double click, the edit key or plain typing starts an edit.
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    // With this policy the view emits customContextMenuRequested, which wireForm answers with the
    // grid's menu.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->setWordWrap(false);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setDefaultSectionSize(COLUMN_WIDTH);
    return grid;
}

// Qt does not promise selected indexes in row order, so they are sorted first: rows clicked as 5,
// 2, 9 come back as 2, 5, 9. The result shares ownership of the rows, so they stay alive even if
// the caller then removes them from the dialog's list. A missing grid or model gives an empty
// result.
template <class Row>
std::vector<std::shared_ptr<Row>> selectedRows(const QTableView* grid, const ViewerGridModel<Row>* model)
{
    std::vector<std::shared_ptr<Row>> rows;
    if (!grid || !model)
        return rows;
    QModelIndexList selected = grid->selectionModel()->selectedRows();
    std::ranges::sort(selected, [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : selected)
        if (index.row() < model->rowCount())
            rows.push_back(model->RowAt(index.row()));
    return rows;
}

} // namespace

BulkSettingViewerDialog::BulkSettingViewerDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    setObjectName(QStringLiteral("BulkSettingViewerDialog"));
    // The handler given to the frame leads to CloseWindow, the same path the Close button takes.
    SetUpFrame({.titleId = QStringLiteral("BulkSettingViewer__Title"), .resizable = true}, [this] { CloseWindow(); });
    Frame().WindowSizeMinWidth = 640;
    Frame().WindowSizeMinHeight = 320;
    Frame().DefaultWidth = DIALOG_WIDTH;
    Frame().DefaultHeight = DIALOG_HEIGHT;
    Frame().SetWindowWidth(DIALOG_WIDTH);
    Frame().SetWindowHeight(DIALOG_HEIGHT);
    buildForm();
}

// Defined here, where the project's type is complete; the header only forward-declares it.
BulkSettingViewerDialog::~BulkSettingViewerDialog() = default;

// The order matters. The two grid model pointers start as null and buildTabs dereferences them, so
// the columns must be declared first. wireForm comes last because it connects widgets that the
// earlier steps create.
void BulkSettingViewerDialog::buildForm()
{
    declareProcessColumns();
    declarePlacementColumns();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);

    // The stretch factor gives the tabs all the extra height when the dialog is resized, while the
    // button row keeps its own.
    layout->addWidget(buildTabs(), 1);
    layout->addLayout(buildButtons());
    wireForm();
}

// The tabs must be added in the order of the Tab enum, because DataGrid_RightTapped compares the
// current index with ProductionProcessTab. The page's object name matters too: Button_Update_Click
// chooses what to write by it, and a name it does not know makes Update end without writing or
// telling anything.
QTabWidget* BulkSettingViewerDialog::buildTabs()
{
    BulkSettingViewerDialog_TabView = new QTabWidget(this);
    BulkSettingViewerDialog_TabView->setObjectName(QStringLiteral("BulkSettingViewerDialog_TabView"));
    DataGrid_Process = makeGrid("DataGrid_Process", *_processGrid, this);
    DataGrid_Placement = makeGrid("DataGrid_Placement", *_placementGrid, this);
    const auto gridTab = [this](QTableView* grid, const char* name) {
        auto* tab = new QWidget(this);
        tab->setObjectName(QString::fromLatin1(name));
        auto* inner = new QVBoxLayout(tab);
        inner->setContentsMargins(0, Spacing::SMALL, 0, 0);
        inner->addWidget(grid);
        return tab;
    };
    BulkSettingViewerDialog_TabView->addTab(gridTab(DataGrid_Process, "TabView_ProductionProcess"),
                                            Texts::Get("BulkSettingViewer__Tab_ProductionProcess"));
    BulkSettingViewerDialog_TabView->addTab(gridTab(DataGrid_Placement, "TabView_Placement"),
                                            Texts::Get("BulkSettingViewer__Tab_Placement"));
    BulkSettingViewerDialog_TabView->addTab(
        buildTextTab("TabView_TransportActivity", CBox_TransportActivity_ProductionProcess,
                     "CBox_TransportActivity_ProductionProcess", Text_TransportActivity, "Text_TransportActivity"),
        Texts::Get("BulkSettingViewer__Tab_TransportActivity"));
    BulkSettingViewerDialog_TabView->addTab(
        buildTextTab("TabView_StationActivity", CBox_StationActivity_ProductionProcess,
                     "CBox_StationActivity_ProductionProcess", Text_StationActivity, "Text_StationActivity"),
        Texts::Get("BulkSettingViewer__Tab_StationActivity"));
    BulkSettingViewerDialog_TabView->addTab(
        buildTextTab("TabView_Planning", CBox_Planning, "CBox_Planning", Text_Planning, "Text_Planning"),
        Texts::Get("BulkSettingViewer__Tab_Planning"));
    return BulkSettingViewerDialog_TabView;
}

// The returned layout has no parent until buildForm adds it to the dialog's layout; the buttons
// are children of the dialog from the start.
QHBoxLayout* BulkSettingViewerDialog::buildButtons()
{
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Spacing::MEDIUM);
    const auto button = [this](const char* name, const char* textId) {
        auto* made = new QPushButton(Texts::Get(textId), this);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    Button_Detail = button("Button_Detail", "BulkSettingViewer__Button_Detail");
    Button_Detail->setToolTip(Texts::Get("BulkSettingViewer__Button_Detail_Tip"));
    Button_Update = button("Button_Update", "BulkSettingViewer__Button_Update");
    Button_Update->setToolTip(Texts::Get("BulkSettingViewer__Button_Update_Tip"));
    Button_Close = button("Button_Close", "BulkSettingViewer__Button_Close");
    buttons->addWidget(Button_Detail);
    buttons->addStretch(1);
    buttons->addWidget(Button_Update);
    buttons->addWidget(Button_Close);
    return buttons;
}

void BulkSettingViewerDialog::wireForm()
{
    connect(Button_Detail, &QPushButton::clicked, this, [this] { Button_Detail_Click(); });
    // The update is a coroutine that waits for dialogs and writing, so it is handed to
    // Tasks::Spawn instead of being called like the other two handlers.
    connect(Button_Update, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, Button_Update_Click()); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { Button_Close_Click(); });
    for (QTableView* grid : {DataGrid_Process, DataGrid_Placement})
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
            // exec blocks until the menu closes, and a chosen action is triggered before it
            // returns, so the menu can be destroyed at the end of this handler. The point arrives
            // in viewport coordinates, while exec needs global ones.
            std::unique_ptr<QMenu> menu = DataGrid_RightTapped(*grid, at);
            menu->exec(grid->viewport()->mapToGlobal(at));
        });
    // The static cast relies on makeGrid having installed a ViewerCellDelegate on both grids; with
    // another delegate type it would be undefined behaviour.
    for (QTableView* grid : {DataGrid_Process, DataGrid_Placement})
        connect(static_cast<ViewerCellDelegate*>(grid->itemDelegate()), &ViewerCellDelegate::PreparingCellForEdit, this,
                [this](QWidget* editor) { DataGrid_PreparingCellForEdit(editor); });
    connectActivityBoxes(true);
}

void BulkSettingViewerDialog::DataGrid_PreparingCellForEdit(QWidget* editor)
{
    // The cast gives null for an editor that is not a combo box, so text editors open unchanged.
    if (auto* choice = qobject_cast<QComboBox*>(editor))
        choice->showPopup();
}

// box and text are references to the dialog's pointer members, so this call is what sets them.
// They must be set before wireForm and the list-filling methods use them.
QWidget* BulkSettingViewerDialog::buildTextTab(const char* name, QComboBox*& box, const char* boxName,
                                               QPlainTextEdit*& text, const char* textName)
{
    auto* tab = new QWidget(this);
    tab->setObjectName(QString::fromLatin1(name));
    auto* inner = new QVBoxLayout(tab);
    inner->setContentsMargins(0, Spacing::SMALL, 0, 0);
    inner->setSpacing(Spacing::SMALL);
    box = new QComboBox(tab);
    box->setObjectName(QString::fromLatin1(boxName));
    box->setMinimumWidth(WIDE_COLUMN_WIDTH);
    // The box is still empty here and is refilled at each opening, so its width has to follow its
    // items; the minimum above keeps an empty one usable.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* top = new QHBoxLayout;
    top->addWidget(box);
    top->addStretch(1);
    inner->addLayout(top);
    text = new QPlainTextEdit(tab);
    text->setObjectName(QString::fromLatin1(textName));
    // Wrapping would break a record over several lines and its tab-separated fields would no
    // longer stand under the header.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The Tab key must type a tab character, the field separator, instead of moving the focus
    // away.
    text->setTabChangesFocus(false);
    text->setTabStopDistance(headerTabStop(text->fontMetrics()));
    inner->addWidget(text, 1);
    return tab;
}

// Existing connections are dropped in either case, so switching on twice still leaves one handler
// per box. Switching off lets the boxes be refilled without running the selection handlers.
void BulkSettingViewerDialog::connectActivityBoxes(bool on)
{
    for (QMetaObject::Connection& connection : _activityBoxConnections)
        disconnect(connection);
    _activityBoxConnections.clear();
    if (!on)
        return;
    _activityBoxConnections.push_back(connect(CBox_TransportActivity_ProductionProcess, &QComboBox::currentIndexChanged,
                                              this,
                                              [this] { CBox_TransportActivity_ProductionProcess_SelectionChanged(); }));
    _activityBoxConnections.push_back(connect(CBox_StationActivity_ProductionProcess, &QComboBox::currentIndexChanged,
                                              this,
                                              [this] { CBox_StationActivity_ProductionProcess_SelectionChanged(); }));
}

// Without a project the call stops early and leaves the earlier contents as they are. The
// first-time position is clamped at zero: a pane 1600 pixels wide puts a 1200 pixel frame at x =
// 200, while a pane of 1000 would give -100 and uses 0.
void BulkSettingViewerDialog::show(LayoutPane* layoutPane, ProcessPane* processPane)
{
    MyParent = QVKServiceEx::GetParent<ProjectPane>(this);
    MyProject = MyParent ? MyParent->MyProject() : Ref<models::Project>();
    MyLayoutPane = layoutPane;
    MyProcessPane = processPane;
    if (!MyProject)
        return;
    // The first opening puts the viewer in the middle of its pane; later ones leave it where the user put it.
    if (!std::exchange(_placed, true) && MyParent)
        Frame().move(std::max(0, (MyParent->width() - Frame().width()) / 2),
                     std::max(0, (MyParent->height() - Frame().height()) / 2));
    // The boxes are filled before ShowUnbuiltTextTabs, which builds texts for the entries they
    // have chosen. MyProject and MyLayoutPane must be set by now, because the steps below read
    // them without taking arguments.
    ReloadProductionProcessNameList();
    SetToolingParamLists();
    SetPlanningLists();
    ShowUnbuiltTextTabs();
    ViewProductionProcessList();
    ViewPlacement();
}

// Closing goes through the pane's toggle instead of hiding the frame here. Before the first show()
// there is no parent and nothing happens.
void BulkSettingViewerDialog::CloseWindow()
{
    if (MyParent)
        MyParent->ToggleBulkSettingViewer();
}

void BulkSettingViewerDialog::Button_Detail_Click()
{
    if (!MyParent)
        return;
    MyParent->ToggleBulkSettingViewer();
    MyParent->ToggleBulkSettingPreset();
}

QCoro::Task<> BulkSettingViewerDialog::Button_Update_Click()
{
    // The error text is carried out of the handler because C++ does not allow co_await inside a
    // catch block; the message is shown after the try statement.
    std::optional<QString> failure;
    try {
        bool written = false;
        const QString tab = BulkSettingViewerDialog_TabView->currentWidget()->objectName();
        if (tab == QLatin1String("TabView_ProductionProcess")) {
            auto updating = UpdateProductionProcess();
            written = co_await Tasks::Guard(this, std::move(updating));
        } else if (tab == QLatin1String("TabView_Placement")) {
            auto updating = UpdatePlacement();
            written = co_await Tasks::Guard(this, std::move(updating));
        } else if (tab == QLatin1String("TabView_TransportActivity")) {
            auto updating = UpdateTransportActivity();
            written = co_await Tasks::Guard(this, std::move(updating));
        } else if (tab == QLatin1String("TabView_StationActivity")) {
            auto updating = UpdateStationActivity();
            written = co_await Tasks::Guard(this, std::move(updating));
        } else if (tab == QLatin1String("TabView_Planning")) {
            auto updating = UpdatePlanning();
            written = co_await Tasks::Guard(this, std::move(updating));
        }
        // False means that nothing was written, so the pane is not reloaded and no success message
        // appears.
        if (!written)
            co_return;
        if (MyParent) {
            MyParent->ReloadAll();
            // The reload takes the filter away; the viewer still stands above it.
            if (Frame().isVisible())
                MyParent->ShowHosted(&Frame(), true);
        }
        auto telling = MsgDialog::SimpleDialog(this, QStringLiteral("BulkSettingViewer__Dialog_UpdateSuccessfully"));
        co_await Tasks::Guard(this, std::move(telling));
    } catch (const OwnerGone&) {
        // Passed on so that the code below, which uses this dialog as the owner of a message, does
        // not run.
        throw;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        auto telling = MsgDialog::SimpleDialog(this, QStringLiteral("BulkSettingViewer__Dialog_InvalidError"), failure);
        co_await Tasks::Guard(this, std::move(telling));
    }
}

std::shared_ptr<Observable> BulkSettingViewerDialog::GetDataGridRowValue(QTableView& grid, const QPoint& at) const
{
    const QModelIndex index = grid.indexAt(at);
    // A point beside or below the cells has no valid index and gives null.
    if (!index.isValid())
        return {};
    // The grid is recognised by its address, so a table that is neither of the dialog's two also
    // gives null.
    if (&grid == DataGrid_Process && index.row() < _processGrid->rowCount())
        return _processGrid->RowAt(index.row());
    if (&grid == DataGrid_Placement && index.row() < _placementGrid->rowCount())
        return _placementGrid->RowAt(index.row());
    return {};
}

// A right click inside the selection keeps it, so commands still act on several rows: with rows 2
// to 4 selected, clicking row 3 keeps all three, while clicking row 7 leaves only row 7 selected.
std::unique_ptr<QMenu> BulkSettingViewerDialog::DataGrid_RightTapped(QTableView& grid, const QPoint& at)
{
    const std::shared_ptr<Observable> row = GetDataGridRowValue(grid, at);
    if (row) {
        const int position = grid.indexAt(at).row();
        if (!grid.selectionModel()->isRowSelected(position, {}))
            grid.selectRow(position);
    }
    auto menu = std::make_unique<QMenu>(&grid);
    // The command set follows the current tab and not the grid argument, so the caller must pass
    // the grid of the shown tab.
    const bool processTab = BulkSettingViewerDialog_TabView->currentIndex() == ProductionProcessTab;
    const auto add = [&](const char* textId, void (BulkSettingViewerDialog::*process)(),
                         void (BulkSettingViewerDialog::*placement)()) {
        QAction* action = menu->addAction(Texts::Get(textId));
        const auto chosen = processTab ? process : placement;
        // The handler copies the chosen method pointer, because it runs after this lambda's local
        // variables are gone.
        connect(action, &QAction::triggered, this, [this, chosen] { (this->*chosen)(); });
    };
    using D = BulkSettingViewerDialog;
    // Copy and Paste are offered only when the click hit a row.
    if (row) {
        add("BulkSettingViewer__Menu_Copy", &D::CopyProcess, &D::CopyPlacement);
        // This entry exists on the process tab alone; the same method is given twice only because
        // the helper takes one for each tab.
        if (processTab)
            add("BulkSettingViewer__Menu_Add_All_Ind_Process_and_Copy", &D::AddAllProductIndividualProceeAndCopyProcess,
                &D::AddAllProductIndividualProceeAndCopyProcess);
        add("BulkSettingViewer__Menu_Paste", &D::PasteProcess, &D::PastePlacement);
        menu->addSeparator();
    }
    // The insert entries do not depend on a row under the point, so an empty grid can still
    // receive its first rows.
    add("BulkSettingViewer__Menu_InsertCopied", &D::InsertCopiedProcess, &D::InsertCopiedPlacement);
    add("BulkSettingViewer__Menu_InsertNew", &D::AddProcess, &D::AddPlacement);
    // Delete depends on the selection and not on the clicked point, so it is also offered for a
    // click below the rows while some are selected.
    if (grid.selectionModel()->hasSelection()) {
        add("BulkSettingViewer__Menu_Delete", &D::DeleteProcess, &D::DeletePlacement);
        menu->addSeparator();
    }
    add("BulkSettingViewer__Menu_ReplaceAll", &D::ReplaceAllProcess, &D::ReplaceAllPlacement);
    return menu;
}

namespace {

/// Columns as wide as their texts, within reason: long next-process texts scroll inside their cell.
void fitColumns(QTableView& grid)
{
    grid.resizeColumnsToContents();
    // The limits come to 48 and 440 pixels: a column whose contents need 30 becomes 48, one that
    // needs 600 becomes 440, and one that needs 150 keeps 150.
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        grid.setColumnWidth(column, std::clamp(grid.columnWidth(column), COLUMN_WIDTH / 2, WIDE_COLUMN_WIDTH * 2));
}

} // namespace

// The widths are fitted after the reset so that they follow the new texts. A width the user
// dragged by hand is replaced at each refresh.
void BulkSettingViewerDialog::RefreshProcessGrid()
{
    _processGrid->Reset();
    fitColumns(*DataGrid_Process);
}

void BulkSettingViewerDialog::RefreshPlacementGrid()
{
    _placementGrid->Reset();
    fitColumns(*DataGrid_Placement);
}

std::vector<ProcessRow> BulkSettingViewerDialog::SelectedProcessRows() const
{
    return selectedRows(DataGrid_Process, _processGrid);
}

std::vector<PlacementRow> BulkSettingViewerDialog::SelectedPlacementRows() const
{
    return selectedRows(DataGrid_Placement, _placementGrid);
}

// Only a repaint is requested. The models are not reset, so the selection and the column widths
// stay as they are.
void BulkSettingViewerDialog::repaintGrids()
{
    DataGrid_Process->viewport()->update();
    DataGrid_Placement->viewport()->update();
}

// Replaces the row list with one built from the project, which drops edits not yet written.
// MyProject must be set, as it is dereferenced without a check.
void BulkSettingViewerDialog::ViewProductionProcessList()
{
    ProcessesModel = ProcessRows::Build(*MyProject);
    // Emptied together with the row list, so that no deletion noted against the old rows outlives
    // them.
    DeletedProcessesModel.clear();
    RefreshProcessGrid();
    DataGrid_Process->clearSelection();
}

// Clearing, adding and choosing items emit currentIndexChanged, so the handlers are disconnected
// until both boxes are complete; otherwise they would run on half-filled lists.
void BulkSettingViewerDialog::ReloadProductionProcessNameList()
{
    connectActivityBoxes(false);
    CBox_TransportActivity_ProductionProcess->clear();
    CBox_StationActivity_ProductionProcess->clear();
    ProductionProcessNameList.clear();
    // The map orders its keys by plain string comparison, so the boxes get a separate list that
    // can be sorted with CompareText. Processes named B, A, B give the boxes A and B, where B
    // stands for the first of the two.
    std::vector<std::pair<std::string, Ptr<models::ProductionProcess>>> named;
    for (const Ref<models::ProductionProcess>& productionProcess : MyProject->ProductionProcesses()) {
        const std::string name = models::OrEmpty(productionProcess->Name());
        // Names are unique in a saved project; should two share one, the first keeps it.
        if (ProductionProcessNameList.emplace(name, productionProcess.Get()).second)
            named.emplace_back(name, productionProcess.Get());
    }
    // A stable sort keeps project order between different names that CompareText treats as equal.
    std::ranges::stable_sort(named, [](const auto& a, const auto& b) { return CompareText(a.first, b.first) < 0; });
    for (QComboBox* box : {CBox_TransportActivity_ProductionProcess, CBox_StationActivity_ProductionProcess}) {
        for (const auto& [name, productionProcess] : named)
            box->addItem(QString::fromStdString(name));
        // The first entry is chosen while the handlers are off, so this alone builds no text. An
        // empty list chooses nothing.
        box->setCurrentIndex(named.empty() ? -1 : 0);
    }
    connectActivityBoxes(true);
}

void BulkSettingViewerDialog::AddAllProductIndividualProceeAndCopyProcess()
{
    // Works from the whole row list, whatever is selected in the grid.
    Desktop::Current().SetClipboardText(ProcessRows::AddAllProductIndividualText(ProcessesModel));
}

QStringList BulkSettingViewerDialog::createCopyProcessTexts(const std::vector<ProcessRow>& rows) const
{
    return ProcessRows::CreateCopyProcessTexts(rows);
}

void BulkSettingViewerDialog::ViewPlacement()
{
    // Both lists are cleared before the layout is checked, so that without a layout pane or a
    // layout the grid ends up empty instead of keeping the rows of an earlier one.
    PlacementModel.clear();
    DeletedPlacementModel.clear();
    if (MyLayoutPane && MyLayoutPane->MyLayout)
        PlacementModel = PlacementRows::Build(*MyProject, *MyLayoutPane->MyLayout);
    RefreshPlacementGrid();
    DataGrid_Placement->clearSelection();
}

// Both maps are keyed by the enum value, so going through them follows the order of those values
// and not the order in which the functions list them.
void BulkSettingViewerDialog::SetToolingParamLists()
{
    StartConditionList.clear();
    for (models::ToolingCondition condition : ToolingConditions())
        StartConditionList[condition] = ToolingConditionText(condition);
    ToolOperationList.clear();
    for (models::ToolingOperation operation : ToolingOperations())
        ToolOperationList[operation] = ToolingOperationText(operation);
}

void BulkSettingViewerDialog::SetPlanningLists()
{
    // Refilling the box would otherwise run the selection handler for each intermediate state. At
    // the first opening the connection is still a default one, and disconnecting it has no effect.
    disconnect(_planningConnection);
    CBox_Planning->clear();
    PlanningList.clear();
    models::RenderingCondition& condition = MyProject->RenderingCondition();
    // A project without schedules gets a plan here, added through a reference to its own rendering
    // condition, so merely opening the viewer can change the project. Products are collected once
    // each in order of first appearance: processes with P1, P2 and P2, P3 give P1, P2, P3.
    if (condition.ProductionSchedules().IsEmpty()) {
        List<Ptr<models::Product>> products;
        for (const Ref<models::ProductionProcess>& productionProcess : MyProject->ProductionProcesses())
            for (const Ref<models::Product>& product : productionProcess->Products())
                if (std::ranges::find(products, product.Get()) == products.end())
                    products.push_back(product.Get());
        PlanRules::AddPlanOfOneEach(condition, products);
    }
    for (const Ref<models::ProductionSchedule>& schedule : condition.ProductionSchedules()) {
        // The number is the list's size before the entry is added, so the names run "Default
        // Plan", "Plan1", "Plan2". List and box grow together, which keeps a box index valid as an
        // index into PlanningList.
        const int named = static_cast<int>(PlanningList.size());
        const QString name = named == 0 ? QStringLiteral("Default Plan") : QStringLiteral("Plan%1").arg(named);
        PlanningList.emplace_back(name, schedule.Get());
        CBox_Planning->addItem(name);
    }
    // A stored index outside the list chooses nothing: with two schedules, 1 selects "Plan1",
    // while 2 or -1 leaves the box without a choice. The handler is connected only afterwards, so
    // this choice does not trigger it.
    const int index = condition.ProductionScheduleIndex();
    CBox_Planning->setCurrentIndex(index >= 0 && index < static_cast<int>(PlanningList.size()) ? index : -1);
    _planningConnection =
        connect(CBox_Planning, &QComboBox::currentIndexChanged, this, [this] { CBox_Planning_SelectionChanged(); });
}

} // namespace quorvik::app
