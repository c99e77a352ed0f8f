/*
 * Edits a working copy of a static transport's stops and has the routes between them searched.
 * Show copies the stops into RoutingInfoList; adding, removing or moving a row changes that list,
 * redraws the grid and then starts a new search, whose reports come back through setResults and
 * searchCompleted. A row's index ties together its entry in the list, its grid line and the leg
 * that starts there, so list and grid must be brought back in step after a change.
 * UpdateButton_Click turns the rows into new transport works, and CloseWindow drops the search and
 * returns to the activity control.
 */
#include "app/production/subdialog/transport_work_dialog.h"

#include "app/controls/dialog_buttons.h"
#include "app/controls/input_text.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

namespace quorvik::app {
namespace {

// The location list is fixed at its width, while the grid takes its own as a minimum and gets the
// extra room.
constexpr int LIST_WIDTH = 200;
constexpr int GRID_WIDTH = 460;
constexpr int LISTS_HEIGHT = 320;

/// The places of a layout as the route search reads them; the graph lives as long as the search that read them.
RoutingProcess::PlaceSource placesOf(QPointer<LayoutPane> layout)
{
    // Shared rather than captured by value, because the closure may be copied and a call writes to
    // the graph: all copies then work on one graph, which lives until the last copy is gone.
    auto graph = std::make_shared<PlaceGraph>();
    return [layout, graph] {
        *graph = PlaceGraph();
        // Once the layout pane is gone the QPointer is null, and the search gets an empty list of
        // places instead of a dangling pane.
        std::vector<const PlaceInfo*> places;
        if (layout)
            for (const PlaceInfo* place : layout->GetPlaceInfoList(*graph))
                places.push_back(place);
        return places;
    };
}

// An element that is neither a port nor a node view is left alone, and so is null, since
// qobject_cast turns null into null. A caller can therefore pass the result of a lookup unchecked.
void setHighlight(FloatingContent* element, bool on)
{
    if (auto* port = qobject_cast<PortElement*>(element))
        port->SetIsSelect(on);
    else if (auto* node = qobject_cast<NodeElement*>(element))
        node->SetIsSelect(on);
}

} // namespace

TransportWorkDialog::TransportWorkDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    SetUpFrame({.titleId = QStringLiteral("TransportWorkDialog__Title")}, [this] { CloseWindow(); });
    buildForm();
}

TransportWorkDialog::~TransportWorkDialog() = default;

// Lays out three columns: the locations, the two buttons that move entries, and the stops. Stretch
// lies on the stops' column and on the row of the lists, so a larger dialog enlarges these and not
// the buttons or labels.
void TransportWorkDialog::buildForm()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    grid->setHorizontalSpacing(Spacing::MEDIUM);
    grid->setVerticalSpacing(Spacing::SMALL);

    grid->addWidget(new QLabel(Texts::Get("TransportWorkDialog__Locations"), this), 0, 0);
    grid->addWidget(new QLabel(Texts::Get("TransportWorkDialog__Stops"), this), 0, 2);

    ListBox_Location = new QListWidget(this);
    ListBox_Location->setObjectName(QStringLiteral("ListBox_Location"));
    ListBox_Location->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox_Location->setFixedWidth(LIST_WIDTH);
    ListBox_Location->setMinimumHeight(LISTS_HEIGHT);
    grid->addWidget(ListBox_Location, 1, 0);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    SelectButton = new QPushButton(Texts::Get("TransportWorkDialog__Select"), this);
    SelectButton->setObjectName(QStringLiteral("SelectButton"));
    SelectButton->setToolTip(Texts::Get("TransportWorkDialog__SelectTip"));
    DeselectButton = new QPushButton(Texts::Get("TransportWorkDialog__Deselect"), this);
    DeselectButton->setObjectName(QStringLiteral("DeselectButton"));
    DeselectButton->setToolTip(Texts::Get("TransportWorkDialog__DeselectTip"));
    moves->addWidget(SelectButton);
    moves->addWidget(DeselectButton);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);

    DataGrid_Routing = new QTableWidget(0, 3, this);
    DataGrid_Routing->setObjectName(QStringLiteral("DataGrid_Routing"));
    DataGrid_Routing->setHorizontalHeaderLabels({Texts::Get("TransportWorkDialog__Column_Location"),
                                                 Texts::Get("TransportWorkDialog__Column_Route"),
                                                 Texts::Get("TransportWorkDialog__Column_Distance")});
    DataGrid_Routing->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid_Routing->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DataGrid_Routing->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid_Routing->verticalHeader()->setVisible(false);
    // The route column takes the width that is left; showRows fits the other two to their
    // contents.
    DataGrid_Routing->horizontalHeader()->setSectionResizeMode(ColumnRoute, QHeaderView::Stretch);
    DataGrid_Routing->setContextMenuPolicy(Qt::CustomContextMenu);
    DataGrid_Routing->setMinimumSize(GRID_WIDTH, LISTS_HEIGHT);
    grid->addWidget(DataGrid_Routing, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);

    TextBlock_TotalDistance = new QLabel(this);
    TextBlock_TotalDistance->setObjectName(QStringLiteral("TextBlock_TotalDistance"));
    // Without this QLabel would guess from the content whether to read the text as rich text.
    TextBlock_TotalDistance->setTextFormat(Qt::PlainText);
    grid->addWidget(TextBlock_TotalDistance, 2, 2);

    grid->addLayout(MakeUpdateCancelRow(this, "TransportWorkDialog__Update", "TransportWorkDialog__Cancel",
                                        UpdateButton, CancelButton, Spacing::MEDIUM),
                    3, 0, 1, 3);

    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButton_Click(); });
    connect(DeselectButton, &QPushButton::clicked, this, [this] { DeselectButton_Click(); });
    connect(UpdateButton, &QPushButton::clicked, this, [this] { UpdateButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(ListBox_Location, &QListWidget::itemSelectionChanged, this,
            [this] { ListBox_Location_SelectionChanged(); });
    connect(DataGrid_Routing, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        DataGrid_Routing_RightTapped(DataGrid_Routing->viewport()->mapFrom(DataGrid_Routing, at));
    });
}

ProjectPane* TransportWorkDialog::pane() const
{
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

// Also false when no search was made yet, or when the last one was dropped because fewer than two
// rows were left.
bool TransportWorkDialog::IsSearching() const
{
    return _search && _search->IsBusy();
}

// The row is given the dialog's UnitOfLength, which Show therefore sets before it makes rows.
// Operations stay empty here; UpdateButton_Click takes that as the sign of a new stop.
std::unique_ptr<RoutingInfo> TransportWorkDialog::makeRow(const QString& name, Ptr<models::PathPoint> point) const
{
    auto row = std::make_unique<RoutingInfo>(UnitOfLength, QString());
    row->SetName(name);
    row->TransPortPoint = point;
    return row;
}

// Can run again for another activity: both lists are emptied and refilled, so edits that Update
// did not write are lost. Without an active static transport the locations are still offered and
// the grid stays empty.
void TransportWorkDialog::Show()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    Frame().KeepKeyboardFrom(owner->Hosted(QStringLiteral("MyTransportActivityControl")));
    if (LayoutPane* layoutPane = owner->MyLayoutPane()) {
        layoutPane->ViewAllPortNodeAsync(true);
        if (layoutPane->MyLayout)
            UnitOfLength = layoutPane->MyLayout->Unit();
    }
    LocationList.clear();
    RoutingInfoList.clear();

    const models::Project& project = *owner->MyProject();
    // Ports come first, station by station, then the nodes: with two stations of two ports each,
    // the first node is entry 4. The list box is filled in the same order and its row serves as
    // the index into LocationList, so it must not be sorted or filtered on its own.
    if (!project.Layouts().IsEmpty()) {
        const models::Layout& layout = *project.Layouts()[0];
        for (const auto& station : layout.Stations())
            for (const auto& port : station->Ports())
                LocationList.push_back({LocationName(port.Get()), port});
        for (const auto& node : layout.Nodes())
            LocationList.push_back({LocationName(node.Get()), node});
    }
    // Blocked so that clearing a list with a selection does not run
    // ListBox_Location_SelectionChanged while the list box and LocationList differ.
    ListBox_Location->blockSignals(true);
    ListBox_Location->clear();
    for (const LocationInfo& location : LocationList)
        ListBox_Location->addItem(location.Name);
    ListBox_Location->blockSignals(false);

    List<Ref<models::TransportWork>> works;
    if (const Ptr<models::StaticTransportActivity> activity = owner->ActiveStaticTransportActivity) {
        works = activity->TransportWorks().ToList();
        for (const Ref<models::TransportWork>& work : works) {
            const Ptr<models::PathPoint> point = work->Location();
            // A stop at anything but a port or node still gets its row, with an empty name and no
            // point, so the rows keep the number and order of the works.
            const bool known = point.Is<models::Port>() || point.Is<models::Node>();
            auto row = makeRow(known ? LocationName(point.Get()) : QString(), known ? point : nullptr);
            // The row carries the operations of its stop, so they travel along when the row is
            // moved and Update can write them back.
            row->Operations = work->Operations().ToList();
            RoutingInfoList.push_back(std::move(row));
        }
    }
    // For a single stop the search step clears the row at once, and showRows then draws the
    // result. Changes reported after that reach the grid through the connections that showRows
    // makes.
    searchRoutingLine(works);
    showRows();
    if (!RoutingInfoList.empty())
        DataGrid_Routing->selectRow(0);
    FitFrame(Frame(), _placed);
}

// Starts the search over for the rows as they stand, so it has to follow each change to their
// number or order. One stop alone has no leg and no route onward, so nothing is searched for it.
void TransportWorkDialog::searchRoutingLine(std::optional<List<Ref<models::TransportWork>>> workItems)
{
    if (RoutingInfoList.size() >= 2) {
        ProjectPane* owner = pane();
        if (!owner)
            return;
        QPointer<LayoutPane> layout = owner->MyLayoutPane();
        // Assigning the new search destroys the former one together with its connections, so
        // results counted by the old row order cannot arrive any more.
        _search =
            std::make_unique<RoutingProcess>(placesOf(layout), [layout] { return layout ? layout->CellSize : 1.0; });
        // Connected before Start, so that no early report is missed. The index is the row where a
        // leg begins: with stops A, B and C, 0 stands for A to B and 1 for B to C.
        connect(_search.get(), &RoutingProcess::ProgressChanged, this,
                [this, workItems](int index, const std::optional<std::vector<Routing>>& routes) {
                    setResults(index, routes, workItems);
                });
        connect(_search.get(), &RoutingProcess::RunWorkerCompleted, this,
                [this](bool cancelled, const QString& error) { searchCompleted(cancelled, error); });
        // One entry for each row, even for a row without a point; leaving one out would shift the
        // reported indices against the rows.
        std::vector<Ptr<models::PathPoint>> stops;
        for (const auto& row : RoutingInfoList)
            stops.push_back(row->TransPortPoint);
        _search->Start(stops);
    } else if (RoutingInfoList.size() == 1) {
        // A search started for earlier rows must not report into this one.
        _search.reset();
        clearOnwardRoute(*RoutingInfoList.front());
    } else {
        _search.reset();
    }
    refreshTotalDistance();
}

// After a cancelled or failed search the rows stay as the reports so far left them. Otherwise the
// last row is cleared, because a move or removal may have put a row there that still has routes to
// a former successor. setResults does not touch the total, so it is refreshed here once the legs
// are in.
void TransportWorkDialog::searchCompleted(bool cancelled, const QString& error)
{
    if (cancelled || !error.isEmpty())
        return;
    if (!RoutingInfoList.empty())
        clearOnwardRoute(*RoutingInfoList.back());
    refreshTotalDistance();
}

/// The last stop goes nowhere: a route it kept from when it stood before another stop is no longer its own.
void TransportWorkDialog::clearOnwardRoute(RoutingInfo& row)
{
    row.Clear();
    row.RouteItems.reset();
}

bool TransportWorkDialog::setResults(int index, const std::optional<std::vector<Routing>>& candidates,
                                     const std::optional<List<Ref<models::TransportWork>>>&)
{
    // The index comes from the search, so it is checked against the present rows before it is
    // used.
    if (index < 0 || index >= static_cast<int>(RoutingInfoList.size()))
        return false;
    RoutingInfo& row = *RoutingInfoList[static_cast<std::size_t>(index)];
    // No value means that the leg has nothing to offer. Candidates, route and text all go, and
    // Update then writes no route items for this stop.
    if (!candidates) {
        row.Candidate.clear();
        row.RouteItems.reset();
        row.SetText(std::nullopt);
        return false;
    }
    // The order of the routes counts as well as their content. An unchanged offer leaves the row
    // alone, and with it the user's choice: when C is appended behind A and B, the leg from A to B
    // is searched again, but the route chosen for it stays.
    if (row.Candidate.size() == candidates->size() &&
        std::ranges::equal(row.Candidate, *candidates, [](const Routing& a, const Routing& b) {
            return a.CellCount == b.CellCount && a.Text == b.Text && a.RouteItems == b.RouteItems;
        }))
        return true;
    row.Candidate = *candidates;
    row.SetText(QString());
    // The leg may lead elsewhere now: the row keeps the route it shows, where that is still offered, else the first.
    const Routing shown = row.Selected();
    if (!shown.Text.isEmpty())
        row.RouteItems = shown.RouteItems;
    else
        row.RouteItems = candidates->empty() ? std::vector<Ptr<models::PathPoint>>() : candidates->front().RouteItems;
    return false;
}

// Adds up the rows' distances, so legs of 12.5 and 7.5 give 20, written in the locale's number
// format with the unit behind it. A sum of zero gives an empty string, which leaves the label
// blank.
QString TransportWorkDialog::GetTotalDistance() const
{
    double sum = 0;
    for (const auto& row : RoutingInfoList)
        sum += row->Distance();
    if (sum <= 0)
        return {};
    return Texts::Format(Texts::Get("TransportWorkDialog__TotalDistance"), {LocaleDoubleText(sum)}) +
           UnitLabel(UnitOfLength);
}

// Has to be called wherever a route may have changed: the label is set here and does not follow
// the rows by itself.
void TransportWorkDialog::refreshTotalDistance()
{
    emit PropertyChanged(QStringLiteral("TotalDistance"));
    TextBlock_TotalDistance->setText(GetTotalDistance());
}

// Finds the one row that an insertion refers to when several are selected. The current row wins if
// it is itself selected: with rows 1, 2 and 3 selected and 3 current, the result is 3. The current
// row can also be unselected, for instance after a Ctrl+click on it; then the first selected row
// is taken. -1 means no selection.
int TransportWorkDialog::selectedRow() const
{
    const QModelIndexList rows = DataGrid_Routing->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const int current = DataGrid_Routing->currentRow();
    for (const QModelIndex& row : rows)
        if (row.row() == current)
            return current;
    return rows.front().row();
}

// Rebuilds all grid lines from RoutingInfoList. This drops the selection, so callers that need one
// read it before or set it again afterwards.
void TransportWorkDialog::showRows()
{
    _rowConnections.clear();
    DataGrid_Routing->clearContents();
    DataGrid_Routing->setRowCount(static_cast<int>(RoutingInfoList.size()));
    for (int row = 0; row < static_cast<int>(RoutingInfoList.size()); ++row) {
        // The slot holds the row's number, not the row, so the connections are made anew whenever
        // the rows change. One kept from before a move would redraw the wrong line.
        _rowConnections.push_back(RoutingInfoList[static_cast<std::size_t>(row)]->PropertyChanged.Connect(
            [this, row](const QString&) { showRow(row); }));
        showRow(row);
    }
    DataGrid_Routing->resizeColumnToContents(ColumnLocation);
    DataGrid_Routing->resizeColumnToContents(ColumnDistance);
}

void TransportWorkDialog::showRow(int row)
{
    // List and grid may differ in length between a change to the list and the next showRows, so
    // the row must exist in both.
    if (row < 0 || row >= DataGrid_Routing->rowCount() || row >= static_cast<int>(RoutingInfoList.size()))
        return;
    const RoutingInfo& info = *RoutingInfoList[static_cast<std::size_t>(row)];
    auto* name = new QTableWidgetItem(info.Name());
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    DataGrid_Routing->setItem(row, ColumnLocation, name);
    auto* distance = new QTableWidgetItem(info.DistanceString());
    distance->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    distance->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DataGrid_Routing->setItem(row, ColumnDistance, distance);
    // A stop without routes onward (the last, or one the search could not place) offers no chooser.
    if (!info.CandidateVisibility()) {
        DataGrid_Routing->removeCellWidget(row, ColumnRoute);
        return;
    }
    auto* chooser = qobject_cast<QComboBox*>(DataGrid_Routing->cellWidget(row, ColumnRoute));
    if (!chooser) {
        chooser = new QComboBox(DataGrid_Routing);
        chooser->setToolTip(Texts::Get("TransportWorkDialog__RouteTip"));
        // activated is emitted for a choice by the user, not for changes made in code, so
        // refilling the chooser below does not call ComboBox_SelectionChanged. The captured number
        // stays right because the chooser belongs to the grid line, whichever stop that line
        // shows.
        connect(chooser, &QComboBox::activated, this,
                [this, row](int candidate) { ComboBox_SelectionChanged(row, candidate); });
        DataGrid_Routing->setCellWidget(row, ColumnRoute, chooser);
    }
    QStringList texts;
    for (const Routing& route : info.Candidate)
        texts << route.Text;
    chooser->clear();
    chooser->addItems(texts);
    // The chosen route is found by its text: with texts R1 and R2 and R2 chosen, the index is 1. A
    // row without a text, or with one that is not offered, gets -1, which leaves the chooser
    // blank.
    chooser->setCurrentIndex(info.Text() ? static_cast<int>(texts.indexOf(*info.Text())) : -1);
}

// The picked locations stay in the list, so a transporter can stop at the same place more than
// once.
void TransportWorkDialog::SelectButton_Click()
{
    const QList<QListWidgetItem*> picked = ListBox_Location->selectedItems();
    if (picked.isEmpty())
        return;
    // Read before showRows drops the selection. With row 1 selected a new stop goes in at index 2;
    // with none selected it goes to the end.
    const int selected = selectedRow();
    for (const QListWidgetItem* item : picked) {
        const int at = ListBox_Location->row(item);
        if (at < 0 || at >= static_cast<int>(LocationList.size()))
            continue;
        const LocationInfo& location = LocationList[static_cast<std::size_t>(at)];
        auto row = makeRow(location.Name, location.TransPortPoint);
        if (!RoutingInfoList.empty() && selected != -1)
            RoutingInfoList.insert(RoutingInfoList.begin() + selected + 1, std::move(row));
        else
            RoutingInfoList.push_back(std::move(row));
    }
    showRows();
    searchRoutingLine(std::nullopt);
}

// A removed row takes its operations with it; selecting the same location again makes a new stop
// without them.
void TransportWorkDialog::DeselectButton_Click()
{
    const QModelIndexList rows = DataGrid_Routing->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    std::vector<int> doomed;
    for (const QModelIndex& row : rows)
        doomed.push_back(row.row());
    // Erased from the highest row down, so that the remaining numbers stay valid. For rows 1 and 3
    // of five, erasing 1 first would shift the others up, and index 3 would then hit the former
    // row 4.
    std::ranges::sort(doomed, std::greater<>());
    for (const int row : doomed)
        if (row < static_cast<int>(RoutingInfoList.size()))
            RoutingInfoList.erase(RoutingInfoList.begin() + row);
    showRows();
    searchRoutingLine(std::nullopt);
}

// The height must be relative to the viewport, as rowAt expects; relative to the whole grid it
// would be off by the header.
int TransportWorkDialog::GetDataGridRowIndex(QPoint position) const
{
    return DataGrid_Routing->rowAt(position.y());
}

void TransportWorkDialog::DataGrid_Routing_RightTapped(QPoint position)
{
    const int index = GetDataGridRowIndex(position);
    if (index == -1) {
        // A tap below the last row has no stop to act on, so it opens no menu and clears the
        // selection.
        DataGrid_Routing->clearSelection();
        return;
    }
    // Selecting the row shows which stop the menu will move.
    DataGrid_Routing->selectRow(index);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("RowMenu"));
    // The menu deletes itself on closing, and RowMenu, a QPointer, then turns null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* up = menu->addAction(Texts::Get("TransportWorkDialog__MoveUp"));
    up->setEnabled(index != 0);
    connect(up, &QAction::triggered, this, [this, index] { MoveUpRoutingInfo(index); });
    QAction* down = menu->addAction(Texts::Get("WorkingHourGroupMaster__Menu_MoveDown"));
    down->setEnabled(index != static_cast<int>(RoutingInfoList.size()) - 1);
    connect(down, &QAction::triggered, this, [this, index] { MoveDownRoutingInfo(index); });
    RowMenu = menu;
    // popup returns at once, so the index is held in the actions' lambdas, and the move methods
    // check it again when they run.
    menu->popup(DataGrid_Routing->viewport()->mapToGlobal(position));
}

// Swaps the owning pointers, so a stop moves with its operations and candidates. Moving row 2 of
// A, B, C gives A, C, B with row 1 selected; the legs are then different ones and must be searched
// again. Without a pane no search could start, so the rows are not swapped either.
void TransportWorkDialog::MoveUpRoutingInfo(int index)
{
    if (!pane() || index <= 0 || index >= static_cast<int>(RoutingInfoList.size()))
        return;
    std::swap(RoutingInfoList[static_cast<std::size_t>(index)], RoutingInfoList[static_cast<std::size_t>(index - 1)]);
    showRows();
    DataGrid_Routing->selectRow(index - 1);
    searchRoutingLine(std::nullopt);
}

// The counterpart of MoveUpRoutingInfo. The last row has nothing below it to change places with,
// hence the test of index + 1.
void TransportWorkDialog::MoveDownRoutingInfo(int index)
{
    if (!pane() || index < 0 || index + 1 >= static_cast<int>(RoutingInfoList.size()))
        return;
    std::swap(RoutingInfoList[static_cast<std::size_t>(index)], RoutingInfoList[static_cast<std::size_t>(index + 1)]);
    showRows();
    DataGrid_Routing->selectRow(index + 1);
    searchRoutingLine(std::nullopt);
}

// Text and RouteItems have to change together: showRow picks the chooser's entry by the text,
// while Update writes the route items.
void TransportWorkDialog::ComboBox_SelectionChanged(int row, int candidate)
{
    if (row < 0 || row >= static_cast<int>(RoutingInfoList.size()))
        return;
    RoutingInfo& info = *RoutingInfoList[static_cast<std::size_t>(row)];
    if (candidate < 0 || candidate >= static_cast<int>(info.Candidate.size()))
        return;
    const Routing route = info.Candidate[static_cast<std::size_t>(candidate)];
    info.SetText(route.Text);
    info.RouteItems = route.RouteItems;
    refreshTotalDistance();
}

void TransportWorkDialog::SelectLocationList(Ptr<models::Port> port, Ptr<models::Node> node)
{
    // Both are brought to the common base PathPoint, so that the address can be compared with the
    // one held in a location.
    const models::PathPoint* point = node ? static_cast<const models::PathPoint*>(node.Get()) : port.Get();
    const auto found = std::ranges::find_if(
        LocationList, [&](const LocationInfo& location) { return location.TransPortPoint.Get() == point; });
    // Nothing pressed, or a place outside the first layout, leaves the selection as it was.
    if (point == nullptr || found == LocationList.end())
        return;
    const int row = static_cast<int>(found - LocationList.begin());
    ListBox_Location->clearSelection();
    // This triggers ListBox_Location_SelectionChanged, which moves the highlight on the floor
    // plan.
    ListBox_Location->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    ListBox_Location->scrollToItem(ListBox_Location->item(row));
}

// Keeps at most one element highlighted on the floor plan. The former highlight goes first, so it
// also disappears when the selection became empty or the new location has no view.
void TransportWorkDialog::ListBox_Location_SelectionChanged()
{
    if (SelectedElement) {
        setHighlight(SelectedElement, false);
        SelectedElement = nullptr;
    }
    const QList<QListWidgetItem*> picked = ListBox_Location->selectedItems();
    if (picked.isEmpty())
        return;
    // With several locations selected the current one is highlighted; if that one was just
    // deselected, the first selected one takes its place.
    const QListWidgetItem* item = ListBox_Location->currentItem() && ListBox_Location->currentItem()->isSelected()
                                      ? ListBox_Location->currentItem()
                                      : picked.front();
    const int at = ListBox_Location->row(item);
    if (at < 0 || at >= static_cast<int>(LocationList.size()))
        return;
    const Ptr<models::PathPoint> point = LocationList[static_cast<std::size_t>(at)].TransPortPoint;
    ProjectPane* owner = pane();
    LayoutPane* layout = owner ? owner->MyLayoutPane() : nullptr;
    if (!point || !layout)
        return;
    if (const Ptr<models::Port> port = point.As<models::Port>())
        SelectedElement = layout->GetPortElement(port.Get());
    else if (const Ptr<models::Node> node = point.As<models::Node>())
        SelectedElement = layout->GetNodeElement(node.Get());
    setHighlight(SelectedElement, true);
}

// Builds a complete new list of works from the rows and assigns it in one step, so removed stops
// vanish and the new order holds. Without an active static transport it just closes.
void TransportWorkDialog::UpdateButton_Click()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    if (const Ptr<models::StaticTransportActivity> activity = owner->ActiveStaticTransportActivity) {
        const int materials = activity->TransportMaterials().Count();
        List<Ref<models::TransportWork>> works;
        for (const auto& row : RoutingInfoList) {
            auto work = MakeRef<models::TransportWork>();
            work->SetLocation(row->TransPortPoint);
            // A stop has one operation for each transported material. Stops taken over from the
            // activity keep theirs; a new stop gets fresh ones, so three for a transport of three
            // materials.
            if (!row->Operations.IsEmpty())
                work->Operations().Assign(row->Operations);
            else
                for (int material = 0; material < materials; ++material)
                    work->Operations().Add(MakeRef<models::Operation>());
            // Without a chosen route the new work keeps its default route items. Points that are
            // null are left out.
            if (row->RouteItems) {
                List<Ref<models::PathPoint>> items;
                for (const Ptr<models::PathPoint>& point : *row->RouteItems)
                    if (point)
                        items.push_back(point->SelfRef().As<models::PathPoint>());
                work->RouteItems().Assign(items);
            }
            works.push_back(work);
        }
        activity->TransportWorks().Assign(works);
    }
    CloseWindow();
}

// Nothing needs undoing, since the edits live in the rows and Show fills those afresh.
void TransportWorkDialog::CancelButton_Click()
{
    CloseWindow();
}

// The shared way out for Update, Cancel and the frame's close button. The highlight and the search
// are ended before the activity control is toggled, so neither outlasts the dialog's use.
void TransportWorkDialog::CloseWindow()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    if (SelectedElement)
        setHighlight(SelectedElement, false);
    SelectedElement = nullptr;
    _search.reset();
    owner->ToggleTransportWork();
    owner->ToggleTransportActivityControl(owner->ActiveStaticTransportActivity);
    Frame().GiveKeyboardBack();
}

} // namespace quorvik::app
