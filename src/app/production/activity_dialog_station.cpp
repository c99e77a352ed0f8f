/*
 * Fills and runs the dialog's grid of station activities. A full draw picks the project's
 * activities whose process belongs to the selected production process, gathers them into groups by
 * station text, sorts the groups and hands them to the table model. The grid then gets spans for
 * its group headers and a nested grid for each tooling line. Clicks and edits work on shared row
 * objects, and changes to the set of rows lead back to a rebuild. The remembered selection counts
 * station rows, not grid lines. buildStationTable has to run first, because the drawing steps use
 * its grid and model.
 */
#include "app/controls/data_grid.h"
#include "app/controls/document_text.h"
#include "app/controls/texts.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/production/activity_dialog.h"
#include "app/production/station_activity_table_model.h"
#include "app/shell/project_pane.h"
#include "base/collation.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace quorvik::app {
namespace {

// Caps the width a column takes when it is fitted to its contents, so one long text cannot push
// the others out of view. Qt does not apply the cap to the stretched last column.
constexpr int STATION_COLUMN_MAX_WIDTH = 240;
constexpr int TOOLING_GRID_HEADER = 28;
constexpr int TOOLING_GRID_ROW = 32;

/// "description(name)" of a station: the key of its group and the text of the group's header.
QString stationKey(const models::Station& station)
{
    // A description "Drill" and a name "S1" give "Drill(S1)". Two stations with equal description
    // and name therefore share one group.
    return TextOf(station.Desc()) + QLatin1Char('(') + TextOf(station.Name()) + QLatin1Char(')');
}

/// The products a station row offers: none first, then those of the production process shown, by name.
NamedChoices<Ptr<models::Product>> productChoices(const models::ProductionProcess* productionProcess)
{
    // The empty first choice lets the user take the product away again; without a production
    // process it is the one choice left.
    NamedChoices<Ptr<models::Product>> choices{{QString(), nullptr}};
    if (productionProcess)
        for (const Ref<models::Product>& product : productionProcess->Products())
            choices.emplace_back(TextOf(product->Name()), product.Get());
    return choices;
}

// Compares by id, not by address. A process without an id matches nothing, not even itself, so an
// activity of such a process is not drawn.
bool sameProcessId(const models::Process* a, const models::Process* b)
{
    return a && b && a->Id() && a->Id() == b->Id();
}

} // namespace

// The order matters: the selection model is asked for after placeTable, because a Qt view gets a
// new selection model whenever a model is set on it, and connections to an earlier one would stay
// silent.
void ActivityDialog::buildStationTable()
{
    DGrid_StationActivity = new GridView(StationActivityPage);
    _stationModel = new StationActivityTableModel(*this, this);
    placeTable(*StationActivityPage, *DGrid_StationActivity, QStringLiteral("DGrid_StationActivity"), *_stationModel,
               *new ActivityCellDelegate(*this, DGrid_StationActivity));
    DGrid_StationActivity->horizontalHeader()->setMaximumSectionSize(STATION_COLUMN_MAX_WIDTH);
    DGrid_StationActivity->horizontalHeader()->setStretchLastSection(true);
    DGrid_StationActivity->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);

    // The working position and the assignments are edited in their sub-dialogs, which open as the edit begins.
    DGrid_StationActivity->AllowEdit = [this](const QModelIndex& index) {
        // The answer false keeps the cell editor from opening, since the sub-dialog has been
        // opened in its place. Calling this predicate thus has a side effect for these two
        // columns.
        const QString tag = StationActivityTableModel::ColumnTag(index.column());
        if (tag == TAG_KEY_SA_POSITION || tag == TAG_KEY_SA_ASSIGNMENTS) {
            DGrid_StationActivity_BeginningEdit(index);
            return false;
        }
        return true;
    };
    connect(DGrid_StationActivity, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& position) { DGrid_StationActivity_RightTapped(position); });
    connect(DGrid_StationActivity, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { DGrid_StationActivity_DoubleTapped(index); });
    // Selecting a row in code moves the current cell before the selection; the row is read once both have moved.
    connect(DGrid_StationActivity->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DGrid_StationActivity_CurrentCellChanged(); });
    connect(DGrid_StationActivity->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { DGrid_StationActivity_CurrentCellChanged(); });
}

void ActivityDialog::DrawStationActivity()
{
    // Emptying the grid moves its current cell, which is no choice of the user's: the row remembered before is the
    // one selected again afterwards.
    const int remembered = _stationRowIndex;
    // The handlers in this list know their rows by grid line number, which means nothing once the
    // model is reset, so they go first.
    _rowConnections.clear();
    _stationModel->Reset({});
    // Both maps hold pointers to nested grids, which the view drops when its model is reset; they
    // must not outlast that reset.
    StationActivity_DataGridDic.clear();
    ToolingActivity_DataGridRowDic.clear();
    SelectedProductionProcess = FilterSelection();
    // With nothing to show the grid stays empty, but the remembered row is put back, so a later
    // draw can still return to it.
    if (!SelectedProductionProcess || !MyProject) {
        _stationRowIndex = remembered;
        return;
    }
    StationInfoCollections.clear();
    ToolingInfoList.clear();
    models::ProductionProcess& productionProcess = *SelectedProductionProcess;
    for (const Ref<models::StationActivity>& activity : MyProject->StationActivities()) {
        // Activities without a station gather under the empty key.
        const QString key = activity->Station() ? stationKey(*activity->Station()) : QString();
        // An activity is shown if its process has the same id as one of the selected production
        // process.
        const bool shown = std::ranges::any_of(productionProcess.Processes(), [&](const Ref<models::Process>& process) {
            return sameProcessId(process.Get(), activity->Process().Get());
        });
        if (!shown)
            continue;
        const auto same =
            std::ranges::find_if(StationInfoCollections, [&](const auto& group) { return group->Key == key; });
        // An existing group is extended in place, so the returned pointer is needed only for a new
        // one.
        if (same != StationInfoCollections.end())
            GetStationsGroup(productionProcess, key, activity, *same);
        else
            StationInfoCollections.push_back(GetStationsGroup(productionProcess, key, activity, nullptr));
    }
    // The sorted list is a copy of pointers: both lists share the same groups, while
    // StationInfoCollections keeps the order in which the groups were first met.
    StationInfoCollectionViewSource = StationInfoCollections;
    // Keys that the collation treats as equal stay in the order of their first activity, so
    // repeated draws do not swap them.
    std::ranges::stable_sort(StationInfoCollectionViewSource, [](const auto& a, const auto& b) {
        return CompareText(a->Key.toStdString(), b->Key.toStdString()) < 0;
    });
    showStationGroups();
    // This selection runs the current-cell handler, which overwrites _stationRowIndex. The
    // remembered value is therefore written back before SetSelectedItem is called.
    SelectStationRowIndex(ActiveStationActivityIndex);
    _stationRowIndex = remembered;
    SetSelectedItem();
}

// Adds one activity to its group as a row with its tooling rows. Passing no group makes a new one;
// otherwise the given group is extended and returned.
std::shared_ptr<StationInfoCollection> ActivityDialog::GetStationsGroup(models::ProductionProcess& productionProcess,
                                                                        const QString& key,
                                                                        const Ref<models::StationActivity>& activity,
                                                                        std::shared_ptr<StationInfoCollection> group)
{
    if (!group)
        group = std::make_shared<StationInfoCollection>(key);
    std::shared_ptr<StationInfo> row = CreateStationInfo(*group, activity);
    for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities()) {
        row->ToolingInfos.push_back(CreateToolingInfo(activity, tooling));
        // The same row object goes into both lists, so a change made through one is seen through
        // the other.
        ToolingInfoList.push_back(row->ToolingInfos.back());
    }
    if (row->ToolingInfos.empty()) {
        row->CheckBoxVisibility = RowVisibility::Collapsed;
        // This writes to the activity itself, not just to its row: an activity without tooling
        // cannot stay unfolded. It has to come before the flag is read for ToolingVisibility
        // below.
        activity->SetShowToolingActivities(false);
    } else {
        row->CheckBoxVisibility = RowVisibility::Visible;
    }
    row->ToolingVisibility = activity->ShowToolingActivities() ? RowVisibility::Visible : RowVisibility::Collapsed;
    row->ProductList = productChoices(&productionProcess);
    group->Add(row);
    return group;
}

// Makes the row without adding it to the group; the callers do that once they have set visibility
// and products. The row keeps a plain pointer to the group, so the group has to outlive its use.
std::shared_ptr<StationInfo> ActivityDialog::CreateStationInfo(StationInfoCollection& group,
                                                               const Ref<models::StationActivity>& activity)
{
    auto row = std::make_shared<StationInfo>(activity);
    row->parent = &group;
    row->product = activity->Product();
    // A missing work time becomes an empty text, which keeps it apart from a work time of zero.
    if (const std::optional<double> worktime = activity->Worktime())
        row->setWorktime(ActivityNumbers::Text(*worktime));
    else
        row->setWorktime(QString());
    row->setDispersion(ActivityNumbers::Text(activity->Dispersion()));
    row->setDefectives(ActivityNumbers::Text(activity->Defectives()));
    row->assignments = GetAssignmentsValue(activity->Assignments());
    row->ToolingInfos.clear();
    return row;
}

std::shared_ptr<ToolingInfo> ActivityDialog::CreateToolingInfo(const Ref<models::StationActivity>& activity,
                                                               const Ref<models::ToolingActivity>& tooling)
{
    // The running count becomes the row's rowIndex and goes on across stations: if one station's
    // two toolings take 0 and 1, the next station's first takes 2. ToolingActivity_DataGridRowDic
    // uses it as its key, so it must not repeat within a draw.
    auto row = std::make_shared<ToolingInfo>(activity, tooling, ToolingActivityCount);
    row->assignments = GetAssignmentsValue(tooling->Assignments());
    if (const std::optional<double> worktime = tooling->Worktime())
        row->setWorktime(ActivityNumbers::Text(*worktime));
    else
        row->setWorktime(QString());
    // The choice lists belong to the dialog and are shared by pointer, so tooling rows must not be
    // used after the dialog is gone.
    row->StartConditionList = &StartConditionList;
    row->ToolingAssetList = &ToolingAssetList;
    row->ToolOperationList = &ToolOperationList;
    ++ToolingActivityCount;
    return row;
}

// Rebuilds the grid from StationInfoCollectionViewSource without making new row objects. That is
// why a caller may hold on to a row and select it again afterwards, which a full
// DrawStationActivity does not allow.
void ActivityDialog::showStationGroups()
{
    _rowConnections.clear();
    // Spans are stored by line number, so those of the previous content would otherwise merge
    // cells of unrelated lines.
    DGrid_StationActivity->clearSpans();
    _stationModel->Reset(StationInfoCollectionViewSource);
    StationActivity_DataGridDic.clear();
    ToolingActivity_DataGridRowDic.clear();
    const auto& lines = _stationModel->Lines();
    int item = -1;
    for (int at = 0; at < static_cast<int>(lines.size()); ++at) {
        const StationActivityTableModel::Line& line = lines[static_cast<std::size_t>(at)];
        if (line.kind == StationActivityTableModel::RowKind::Group) {
            DGrid_StationActivity->setSpan(at, 0, 1, StationActivityTableModel::StationActivityColumnCount);
            continue;
        }
        if (line.kind == StationActivityTableModel::RowKind::Station) {
            ++item;
            // The handler repaints the whole line whichever property changed. The captured line
            // number holds until the next reset, before which _rowConnections is emptied.
            _rowConnections.push_back(line.row->PropertyChanged.Connect([this, at](const QString&) {
                emit _stationModel->dataChanged(
                    _stationModel->index(at, 0),
                    _stationModel->index(at, StationActivityTableModel::StationActivityColumnCount - 1));
            }));
            continue;
        }
        DGrid_StationActivity->setSpan(at, 0, 1, StationActivityTableModel::StationActivityColumnCount);
        QTableView* grid = makeToolingGrid(line.row);
        // The view takes ownership of the nested grid here; until this call nothing owns it.
        DGrid_StationActivity->setIndexWidget(_stationModel->index(at, 0), grid);
        // A height of 0 folds the line away, yet its grid exists all the same.
        DGrid_StationActivity->setRowHeight(at, DGrid_StationActivity_LoadingRowDetails(*line.row));
        StationActivity_DataGridDic[item] = grid;
    }
    DGrid_StationActivity->resizeColumnsToContents();
    // Fitting the columns to their contents takes the last one's stretch; it fills the grid again.
    DGrid_StationActivity->horizontalHeader()->setStretchLastSection(false);
    DGrid_StationActivity->horizontalHeader()->setStretchLastSection(true);
}

// Builds the nested grid for one station's toolings. The model is a child of the grid and goes
// with it, and the captured owner keeps the station row alive as long as the grid's handlers
// exist. The grid itself has no parent yet, so the caller must place it.
QTableView* ActivityDialog::makeToolingGrid(const std::shared_ptr<StationInfo>& owner)
{
    auto* grid = new GridView;
    auto* model = new ToolingActivityTableModel(*this, owner, grid);
    // Must precede the connection to selectionModel() below, which is null while the grid has no
    // model.
    grid->setModel(model);
    grid->setItemDelegate(new ActivityCellDelegate(*this, grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->verticalHeader()->setVisible(false);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    grid->AllowEdit = [this, owner](const QModelIndex& index) {
        const QString tag = ToolingActivityTableModel::ColumnTag(index.column());
        if (tag != QStringLiteral("StationActivity_Tooling_Position"))
            return true;
        // The nested grid's row number is used directly as an index into ToolingInfos, so the
        // model must keep its rows in that list's order and number.
        DGrid_StationActivity_Tooling_BeginningEdit(owner, *owner->ToolingInfos[static_cast<std::size_t>(index.row())],
                                                    tag);
        return false;
    };
    connect(grid, &QTableView::customContextMenuRequested, this, [this, grid, owner](const QPoint& position) {
        DGrid_StationActivity_Tooling_RightTapped(*grid, owner, position);
    });
    connect(grid, &QTableView::doubleClicked, this, [this, owner](const QModelIndex& index) {
        DGrid_StationActivity_Tooling_DoubleTapped(*owner->ToolingInfos[static_cast<std::size_t>(index.row())],
                                                   index.data(ActivityCellRole::CellTag).toString());
    });
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, grid] {
        // Set before the shared handler runs, so the grid the user last moved in is already known.
        ActiveToolingDataGrid = grid;
        DGrid_StationActivity_CurrentCellChanged();
    });
    for (const std::shared_ptr<ToolingInfo>& row : owner->ToolingInfos) {
        ToolingActivity_DataGridRowDic[row->rowIndex] = {grid, row->rowIndex};
        DGrid_StationActivity_Tooling_LoadingRow(*row);
        // The raw pointer to the row is deliberate in effect: a shared one, stored in the row's
        // own signal, would keep the row alive for good. The model pointer is valid as long as the
        // nested grid is.
        _rowConnections.push_back(
            row->PropertyChanged.Connect([model, info = row.get()](const QString&) { model->RowChanged(*info); }));
    }
    DGrid_StationActivity_Tooling_Loaded(*grid);
    return grid;
}

QString ActivityDialog::DGrid_StationActivity_LoadingRowGroup(const StationInfoCollection& group)
{
    // One row is enough to name the group, because all its rows were gathered under the same
    // station key. An empty group, or a first activity without station or process, gives an empty
    // header.
    if (group.Rows.empty())
        return {};
    const models::StationActivity& activity = *group.Rows.front()->activity;
    if (!activity.Station() || !activity.Process())
        return {};
    return stationKey(*activity.Station());
}

// Gives the height of the tooling line under a station. Three shown toolings need 28 + 32 * 3 =
// 124; hidden ones need 0.
int ActivityDialog::DGrid_StationActivity_LoadingRowDetails(const StationInfo& row)
{
    if (!row.activity->ShowToolingActivities())
        return 0;
    return TOOLING_GRID_HEADER + TOOLING_GRID_ROW * static_cast<int>(row.ToolingInfos.size());
}

// Turns a grid line into its station row. Group and tooling lines give null, as does a number out
// of range, such as the -1 that Qt's rowAt returns below the last line.
std::shared_ptr<StationInfo> ActivityDialog::StationRowAt(int gridRow) const
{
    const auto& lines = _stationModel->Lines();
    if (gridRow < 0 || gridRow >= static_cast<int>(lines.size()))
        return nullptr;
    const StationActivityTableModel::Line& line = lines[static_cast<std::size_t>(gridRow)];
    return line.kind == StationActivityTableModel::RowKind::Station ? line.row : nullptr;
}

// A position in this list is what the dialog means by a station row index.
std::vector<std::shared_ptr<StationInfo>> ActivityDialog::ShownStationRows() const
{
    std::vector<std::shared_ptr<StationInfo>> rows;
    for (const auto& line : _stationModel->Lines())
        if (line.kind == StationActivityTableModel::RowKind::Station)
            rows.push_back(line.row);
    return rows;
}

int ActivityDialog::SelectedStationRowIndex() const
{
    const QModelIndexList selected = DGrid_StationActivity->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return -1;
    const std::shared_ptr<StationInfo> row = StationRowAt(selected.front().row());
    const auto rows = ShownStationRows();
    const auto found = std::ranges::find(rows, row);
    return row && found != rows.end() ? static_cast<int>(found - rows.begin()) : -1;
}

void ActivityDialog::SelectStationRowIndex(int index)
{
    const auto rows = ShownStationRows();
    // An index out of range, such as -1 or one past a shortened list, becomes null and so clears
    // the selection.
    SelectStationRow(index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(index)]
                                                                         : nullptr);
}

// Finds the row by identity, not by content. A row object from before a full redraw is no longer
// among the lines and merely clears the selection, so callers that redraw go by index instead.
void ActivityDialog::SelectStationRow(const std::shared_ptr<StationInfo>& row)
{
    const auto& lines = _stationModel->Lines();
    for (int at = 0; at < static_cast<int>(lines.size()); ++at)
        if (row && lines[static_cast<std::size_t>(at)].kind == StationActivityTableModel::RowKind::Station &&
            lines[static_cast<std::size_t>(at)].row == row) {
            DGrid_StationActivity->selectRow(at);
            DGrid_StationActivity->scrollTo(_stationModel->index(at, 0));
            return;
        }
    DGrid_StationActivity->clearSelection();
}

void ActivityDialog::DGrid_StationActivity_CurrentCellChanged()
{
    _stationRowIndex = SelectedStationRowIndex();
}

void ActivityDialog::DGrid_PreparingCellForEdit(QWidget* editor)
{
    markSelectedTransportRow();
    // The list opens on the next turn of the event loop, once the view has placed and shown the
    // editor. With the box as context, the call is dropped if the editor is destroyed before then.
    if (auto* box = qobject_cast<QComboBox*>(editor))
        QTimer::singleShot(0, box, [box] { box->showPopup(); });
}

void ActivityDialog::DGrid_StationActivity_RightTapped(const QPoint& position)
{
    const std::shared_ptr<StationInfo> row = StationRowAt(DGrid_StationActivity->rowAt(position.y()));
    if (!row)
        return;
    // The menu's actions run later and work on these targets, so they are set before the menu
    // appears.
    TargetStationInfo = row;
    TargetStationActivity = row->activity.Get();
    SelectStationRow(row);
    auto* menu = new QMenu(this);
    // popup returns at once while the menu stays open, so it cannot live on the stack; it deletes
    // itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Texts::Get("ActivityDialog__DGrid_StationActivity_AddActivity"), this,
                    [this] { StationActivity_AddActivity_Click(); });
    menu->addAction(Texts::Get("ActivityDialog__DGrid_StationActivity_AddToolingActivity"), this,
                    [this] { StationActivity_AddToolingActivity_Click(); });
    menu->addSeparator();
    menu->addAction(Texts::Get("ActivityDialog__DGrid_StationActivity_DeleteActivity"), this,
                    [this] { StationActivity_DeleteActivity_Click(); });
    menu->popup(DGrid_StationActivity->viewport()->mapToGlobal(position));
}

void ActivityDialog::StationActivity_AddActivity_Click()
{
    if (!TargetStationActivity || !TargetStationInfo || !TargetStationInfo->parent || !MyProject)
        return;
    auto activity = MakeRef<models::StationActivity>();
    // Taking process and station from the clicked row puts the new activity in the same group and
    // lets it pass the same filter on the next draw.
    activity->SetProcess(TargetStationActivity->Process());
    activity->SetStation(TargetStationActivity->Station());
    MyProject->StationActivities().Add(activity);
    StationInfoCollection& group = *TargetStationInfo->parent;
    std::shared_ptr<StationInfo> row = CreateStationInfo(group, activity);
    // A new activity has no tooling yet, so there is nothing to unfold.
    row->CheckBoxVisibility = RowVisibility::Collapsed;
    row->ToolingVisibility = RowVisibility::Collapsed;
    row->ProductList = productChoices(SelectedProductionProcess.Get());
    group.Add(row);
    const std::shared_ptr<StationInfo> selected = TargetStationInfo;
    // Only the grid is rebuilt, not the rows, so the clicked row can be selected again by its
    // pointer.
    showStationGroups();
    SelectStationRow(selected);
}

void ActivityDialog::StationActivity_DeleteActivity_Click()
{
    ProjectPane* owner = pane();
    if (!owner || !TargetStationActivity || !MyProject)
        return;
    // Holds a reference, so that the activity survives its removal from the project until this
    // method ends.
    const Ref<models::StationActivity> activity = models::Share(TargetStationActivity);
    if (activity->Station() && owner->MyLayoutPane())
        if (StationElement* element =
                owner->MyLayoutPane()->GetStationElement(models::OrEmpty(activity->Station()->Name()))) {
            const models::Process* process = activity->Process().Get();
            // Erases one entry for the process from the layout element; further entries for the
            // same process stay.
            const auto first = std::ranges::find_if(
                element->MyActivityList, [&](const WeakRef<models::Process>& at) { return at.Get() == process; });
            if (first != element->MyActivityList.end())
                element->MyActivityList.erase(first);
        }
    MyProject->StationActivities().Remove(activity.Get());
    // The plain pointer would dangle once the activity is released, and the menu handlers test it
    // for null.
    TargetStationActivity = nullptr;
    // Read before the redraw, which moves the selection.
    int selected = SelectedStationRowIndex();
    DrawTransportActivity(false);
    DrawStationActivity();
    const int count = static_cast<int>(ShownStationRows().size());
    // Keeps the selection near the deleted row: deleting the last of four rows gives index 3 with
    // 3 rows left, so 2 is selected. If no row is left the index becomes -1 and clears the
    // selection.
    if (selected >= count)
        selected = count - 1;
    SelectStationRowIndex(selected);
}

void ActivityDialog::StationActivity_Dispersion_LostFocus(StationInfo& row, const QString& text)
{
    const std::optional<double> value = text.trimmed().isEmpty() ? std::nullopt : ActivityNumbers::ReadDecimal(text);
    // The typed text itself is kept when it reads as a number from zero up; an empty, unreadable
    // or negative entry such as "-2" becomes "0".
    row.setDispersion(value && *value >= 0 ? text : QStringLiteral("0"));
    row.NotifyPropertyChanged(QStringLiteral("dispersion"));
}

void ActivityDialog::StationActivity_Defectives_LostFocus(StationInfo& row, const QString& text)
{
    // Defectives are a whole percentage.
    const std::optional<int> value = text.trimmed().isEmpty() ? std::nullopt : ActivityNumbers::ReadInteger(text);
    // Both ends are allowed: "100" is kept, while "101" becomes "0".
    row.setDefectives(value && *value >= 0 && *value <= 100 ? text : QStringLiteral("0"));
    row.NotifyPropertyChanged(QStringLiteral("defectives"));
}

// The remembered box tells a user's choice from a change made by code: a selection change is
// applied only while a product box has the focus.
void ActivityDialog::StationActivity_ProductList_GettingFocus(QComboBox& box)
{
    _focusedProductBox = &box;
}

void ActivityDialog::StationActivity_ProductList_LostFocus(QComboBox& box)
{
    // A box clears the mark only if it is its own, so a late loss of focus does not wipe out the
    // box that gained it meanwhile.
    if (_focusedProductBox == &box)
        _focusedProductBox = nullptr;
}

void ActivityDialog::StationActivity_ProductList_SelectionChanged(StationInfo& row, Ptr<models::Product> product)
{
    if (_focusedProductBox)
        StationActivity_ProductList_DropDownClosed(row, product);
}

void ActivityDialog::StationActivity_ProductList_DropDownClosed(StationInfo& row, Ptr<models::Product> product)
{
    // The model refuses a product that is not valid, which must not end the program: the row keeps its product.
    if (product && !product->IsValid()) {
        // The notification makes the line repaint, so the cell shows the kept product again
        // instead of the refused one.
        row.NotifyPropertyChanged(QStringLiteral("product"));
        return;
    }
    row.activity->SetProduct(product);
    row.product = product;
    row.NotifyPropertyChanged(QStringLiteral("product"));
}

void ActivityDialog::StationActivity_Tooling_Visibility_Click(StationInfo& row, bool show)
{
    row.setShowToolingActivities(show);
    // The redraw replaces the row objects, so row must not be used after this call.
    DrawStationActivity();
}

void ActivityDialog::DGrid_StationActivity_DoubleTapped(const QModelIndex& index)
{
    // Double clicks on cells other than the assignments are left to the grid's own editing.
    if (!index.isValid() || index.data(ActivityCellRole::CellTag).toString() != TAG_CELL_ASSIGNMENTS)
        return;
    ProjectPane* owner = pane();
    if (!owner)
        return;
    SelectedProductionProcess = FilterSelection();
    const std::shared_ptr<StationInfo> row = StationRowAt(index.row());
    if (!row)
        return;
    owner->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    owner->ToggleAssetsAssignments(nullptr, row->activity.Get(), nullptr, nullptr);
}

// Called from AllowEdit before an editor exists. Columns other than the working position and the
// assignments open nothing here.
void ActivityDialog::DGrid_StationActivity_BeginningEdit(const QModelIndex& index)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    SelectedProductionProcess = FilterSelection();
    const std::shared_ptr<StationInfo> row = StationRowAt(index.row());
    if (!row)
        return;
    const QString tag = StationActivityTableModel::ColumnTag(index.column());
    if (tag == TAG_KEY_SA_POSITION) {
        owner->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
        owner->ToggleWorkingPosition(nullptr, row->activity.Get(), nullptr);
    } else if (tag == TAG_KEY_SA_ASSIGNMENTS) {
        owner->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
        owner->ToggleAssetsAssignments(nullptr, row->activity.Get(), nullptr, nullptr);
    }
}

} // namespace quorvik::app
