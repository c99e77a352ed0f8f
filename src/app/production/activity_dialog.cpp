/*
 * Lays out the activity dialog's frame, fills its filter and choice lists from the open project
 * and sets off the drawing of the three tables. Opening takes the project from the owning pane,
 * refills the choice lists, menus and filter, and draws the tables after them; a new filter choice
 * only resets the remembered rows and draws again. The filter box and ProductionProcessNameList
 * run in parallel, an index in one being an index in the other, so they are always refilled
 * together. After a sub-dialog, showBack rewrites single cells instead of drawing. The static
 * helpers at the end produce the assignment and stop texts.
 */
#include "app/production/activity_dialog.h"

#include "app/controls/data_grid.h"
#include "app/controls/desktop.h"
#include "app/controls/document_text.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/production/tooling_names.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "base/collation.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {
namespace {

// These numbers are the positions at which the tabs are inserted and also the values that the
// current index is compared with, so both uses have to change together. buildFrame inserts them in
// ascending order, because insertTab merely appends when the index lies past the last tab.
constexpr int TRANSPORT_TAB = 0;
constexpr int STATION_TAB = 1;
constexpr int STATIC_TRANSPORT_TAB = 2;
constexpr int DIALOG_MIN_WIDTH = 980;
constexpr int DIALOG_MIN_HEIGHT = 520;
constexpr int FILTER_MIN_WIDTH = 220;

} // namespace

ActivityDialog::ActivityDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    MappingRowIndex = -1;
    SetUpFrame({.titleId = QStringLiteral("ActivityDialog__Title"), .resizable = true}, [this] { CloseWindow(); });
    buildFrame();
    // Taken only after buildFrame, because DGrid_StationActivity is still null before it.
    StationActivity_DataGrid = DGrid_StationActivity;
    ActiveStationActivityIndex = -1;
}

ActivityDialog::~ActivityDialog() = default;

ProjectPane* ActivityDialog::pane() const
{
    // Looked up at each use instead of being stored. The callers here test for null and then do
    // nothing.
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

void ActivityDialog::placeTable(QWidget& page, QTableView& table, const QString& name, QAbstractItemModel& model,
                                QAbstractItemDelegate& delegate)
{
    table.setObjectName(name);
    // A view takes ownership of neither its model nor its delegate, so both need another owner and
    // must live as long as the table.
    table.setModel(&model);
    table.setItemDelegate(&delegate);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setContextMenuPolicy(Qt::CustomContextMenu);
    table.verticalHeader()->setVisible(false);
    // The new layout installs itself on the page, and addWidget makes the page the table's parent.
    // A page can hold one layout, so each page is filled only once.
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&table);
}

void ActivityDialog::buildFrame()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);

    auto* filter = new QHBoxLayout;
    filter->setSpacing(Spacing::MEDIUM);
    filter->addWidget(new QLabel(Texts::Get("ActivityDialog__ProductionProcess"), this));
    CBox_Process = new QComboBox(this);
    CBox_Process->setObjectName(QStringLiteral("CBox_Process"));
    CBox_Process->setMinimumWidth(FILTER_MIN_WIDTH);
    CBox_Process->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    filter->addWidget(CBox_Process);
    filter->addStretch();
    DButton_Clip = new QToolButton(this);
    DButton_Clip->setObjectName(QStringLiteral("DButton_Clip"));
    DButton_Clip->setText(Texts::Get("ActivityDialog__DButton_Clip"));
    DButton_Clip->setToolTip(Texts::Get("ActivityDialog__DButton_ClipTip"));
    // The button has no action of its own: a click opens its menu at once.
    DButton_Clip->setPopupMode(QToolButton::InstantPopup);
    DButton_Clip->setToolButtonStyle(Qt::ToolButtonTextOnly);
    filter->addWidget(DButton_Clip);
    DButton_Clip_StaticTransport = new QToolButton(this);
    DButton_Clip_StaticTransport->setObjectName(QStringLiteral("DButton_Clip_StaticTransport"));
    DButton_Clip_StaticTransport->setText(Texts::Get("ActivityDialog__DButton_Clip"));
    DButton_Clip_StaticTransport->setToolTip(Texts::Get("ActivityDialog__DButton_Clip_StaticTransportTip"));
    DButton_Clip_StaticTransport->setPopupMode(QToolButton::InstantPopup);
    DButton_Clip_StaticTransport->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The dialog starts on the transport tab, and the tab handler connected further down runs only
    // at a later switch, so the first state is set by hand.
    DButton_Clip_StaticTransport->hide();
    filter->addWidget(DButton_Clip_StaticTransport);
    layout->addLayout(filter);

    ActivityDialog_TabView = new QTabWidget(this);
    ActivityDialog_TabView->setObjectName(QStringLiteral("ActivityDialog_TabView"));
    TransportActivityPage = new QWidget;
    TransportActivityPage->setObjectName(QStringLiteral("TransportActivityPage"));
    StationActivityPage = new QWidget;
    StationActivityPage->setObjectName(QStringLiteral("StationActivityPage"));
    StaticTransportPage = new QWidget;
    StaticTransportPage->setObjectName(QStringLiteral("StaticTransportPage"));
    ActivityDialog_TabView->insertTab(TRANSPORT_TAB, TransportActivityPage,
                                      Texts::Get("ActivityDialog__Tab_TransportActivity"));
    ActivityDialog_TabView->insertTab(STATION_TAB, StationActivityPage,
                                      Texts::Get("ActivityDialog__Tab_StationActivity"));
    ActivityDialog_TabView->insertTab(STATIC_TRANSPORT_TAB, StaticTransportPage,
                                      Texts::Get("ActivityDialog__Tab_StaticTransport"));
    layout->addWidget(ActivityDialog_TabView, 1);
    setMinimumSize(DIALOG_MIN_WIDTH, DIALOG_MIN_HEIGHT);

    // The tables come after the tab pages, which are the widgets they are placed in.
    buildTransportTable();
    buildStationTable();
    buildStaticTransportTable();

    // The static transports have their own clipboard menu; the other one serves the two tables of the filter.
    connect(ActivityDialog_TabView, &QTabWidget::currentChanged, this, [this](int tab) {
        DButton_Clip->setVisible(tab != STATIC_TRANSPORT_TAB);
        DButton_Clip_StaticTransport->setVisible(tab == STATIC_TRANSPORT_TAB);
    });
    // Only a choice of the user redraws; rebuilding the entries does not.
    connect(CBox_Process, &QComboBox::activated, this, [this] { CBox_Process_SelectionChanged(); });
}

Ptr<models::ProductionProcess> ActivityDialog::FilterSelection() const
{
    const int index = CBox_Process->currentIndex();
    // The box reports -1 while it has no entries. The upper bound keeps its index from reaching
    // past the list.
    if (index < 0 || index >= static_cast<int>(ProductionProcessNameList.size()))
        return nullptr;
    return ProductionProcessNameList[static_cast<std::size_t>(index)].second.Get();
}

bool ActivityDialog::IsTransportTabSelected() const
{
    return ActivityDialog_TabView->currentIndex() == TRANSPORT_TAB;
}

void ActivityDialog::show(bool)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    // Set before the steps below, since the tooling choices and the filter are read from it;
    // without a project the filter stays empty and the tooling list holds only its blank entry.
    MyProject = owner->MyProject();
    if (TransportActivityListDic.empty())
        TransportActivityListDic = {};

    PrepareChoiceLists();

    // setMenu does not take ownership, and the button as parent would keep every former menu until
    // its own end. The old one is therefore deleted at each opening, after the new one has
    // replaced it; at the first opening it is null, which delete accepts.
    QMenu* previous = DButton_Clip->menu();
    DButton_Clip->setMenu(buildClipMenu());
    delete previous;
    addStaticTransportClipMenu();
    SetToolingParamLists();
    ReloadProductionProcessNameList();
    drawTables();
    // The filter's first appearance: it starts at its first entry.
    if (!_placed)
        CBox_Process_Loaded();
    FitFrame(Frame(), _placed);
}

void ActivityDialog::PrepareChoiceLists()
{
    // The lists are emptied first because every opening passes through here again and would
    // otherwise add the entries once more.
    StartConditionList.clear();
    // The blank entry shifts the conditions by one: the first of ToolingConditions() stands at
    // index 1. The operations below have no such entry and start at index 0.
    StartConditionList.push_back({QStringLiteral("-1"), QString()});
    for (models::ToolingCondition condition : ToolingConditions())
        StartConditionList.push_back({ToolingConditionName(condition), ToolingConditionText(condition)});
    ReloadToolingAssetList();
    ToolOperationList.clear();
    for (models::ToolingOperation operation : ToolingOperations())
        ToolOperationList.push_back({ToolingOperationName(operation), ToolingOperationText(operation)});
}

QMenu* ActivityDialog::buildClipMenu()
{
    auto* menu = new QMenu(DButton_Clip);
    menu->addAction(Texts::Get("ActivityDialog__DDButton_OutputClipboard"), this, [this] { OutputMenu_Click(); });
    menu->addAction(Texts::Get("ActivityDialog__DDButton_OutputAllClipboard"), this, [this] { OutputAllMenu_Click(); });
    menu->addSeparator();
    // Updating and removing are coroutines, and a plain menu callback cannot await them, so their
    // tasks are handed to Tasks::Spawn. The two output entries are ordinary calls.
    menu->addAction(Texts::Get("ActivityDialog__DDButton_UpdateClipboard"), this,
                    [this] { Tasks::Spawn(this, UpdateMenu_Click()); });
    menu->addAction(Texts::Get("ActivityDialog__DDButton_RemoveClipboard"), this,
                    [this] { Tasks::Spawn(this, RemoveMenu_Click()); });
    return menu;
}

void ActivityDialog::ReloadToolingAssetList()
{
    ToolingAssetList.clear();
    // The blank choice with no tooling comes first and is there even without a project.
    ToolingAssetList.emplace_back(QString(), nullptr);
    if (!MyProject)
        return;
    for (const Ref<models::Tooling>& tooling : MyProject->Assets().Toolings()) {
        const QString name = TextOf(tooling->Name());
        // Keyed by name: a later tooling of the same name takes the entry's place.
        const auto same =
            std::ranges::find_if(ToolingAssetList, [&](const auto& entry) { return entry.first == name; });
        // Position comes from the first tooling of a name, the object from the last: "Jig" (1),
        // "Cart", "Jig" (2) gives blank, "Jig" with tooling 2, "Cart".
        if (same != ToolingAssetList.end())
            same->second = tooling.Get();
        else
            ToolingAssetList.emplace_back(name, tooling.Get());
    }
}

void ActivityDialog::SetToolingParamLists()
{
    // The same texts as in the choice lists, but found by enum value instead of by position.
    StartConditionClip.clear();
    for (models::ToolingCondition condition : ToolingConditions())
        StartConditionClip[condition] = ToolingConditionText(condition);
    ToolOperationClip.clear();
    for (models::ToolingOperation operation : ToolingOperations())
        ToolOperationClip[operation] = ToolingOperationText(operation);
}

void ActivityDialog::ReloadProductionProcessNameList()
{
    // Clearing the box resets its current entry, and the first addItem makes that entry current by
    // itself. Blocking the signals hides these passing states from listeners until the proper
    // entry is set.
    const QSignalBlocker quiet(CBox_Process);
    CBox_Process->clear();
    ProductionProcessNameList.clear();
    if (!MyProject)
        return;
    List<Ref<models::ProductionProcess>> sorted = MyProject->ProductionProcesses().ToList();
    // The sort is stable, so processes with equal names keep the project's order and do not change
    // places between two reloads. A missing name sorts as an empty one.
    std::ranges::stable_sort(sorted, [](const auto& a, const auto& b) {
        return CompareText(models::OrEmpty(a->Name()), models::OrEmpty(b->Name())) < 0;
    });
    for (const Ref<models::ProductionProcess>& productionProcess : sorted)
        ProductionProcessNameList.emplace_back(TextOf(productionProcess->Name()), productionProcess);
    for (const auto& entry : ProductionProcessNameList)
        CBox_Process->addItem(entry.first);
    if (ProductionProcessNameList.empty()) {
        CBox_Process->setCurrentIndex(-1);
        return;
    }
    // The former choice is recognised by the object, not by its name, so it stays chosen when it
    // has been renamed or sorted to another place.
    const auto kept = std::ranges::find_if(ProductionProcessNameList, [this](const auto& entry) {
        return entry.second.Get() == SelectedProductionProcess.Get();
    });
    if (kept != ProductionProcessNameList.end() && SelectedProductionProcess) {
        CBox_Process->setCurrentIndex(static_cast<int>(kept - ProductionProcessNameList.begin()));
    } else {
        // Nothing was chosen before, or the chosen process is no longer in the project: the first
        // entry takes over, and the remembered choice follows it.
        CBox_Process->setCurrentIndex(0);
        SelectedProductionProcess = ProductionProcessNameList.front().second.Get();
    }
}

void ActivityDialog::CBox_Process_Loaded()
{
    // The tables are already drawn when this runs from show(), so a second drawing is needed only
    // if the entry really moves, for instance from 2 to 0.
    if (CBox_Process->count() == 0 || CBox_Process->currentIndex() == 0)
        return;
    CBox_Process->setCurrentIndex(0);
    // Called by hand because setCurrentIndex does not emit activated, the one signal that is
    // connected to this handler.
    CBox_Process_SelectionChanged();
}

void ActivityDialog::CBox_Process_SelectionChanged()
{
    // The remembered rows belong to the process shown before, so they go back to the first row
    // ahead of the drawing.
    InitializeSelectedItem();
    drawTables();
}

void ActivityDialog::ReloadActivity(bool reloadFilter)
{
    // The filter is rebuilt before the tables, because its entry decides which production process
    // they show.
    if (reloadFilter)
        ReloadProductionProcessNameList();
    InitializeSelectedItem();
    drawTables();
}

void ActivityDialog::drawTables()
{
    DrawTransportActivity(false);
    DrawStationActivity();
    DrawStaticTransportActivity();
}

void ActivityDialog::InitializeSelectedItem()
{
    _transportColumnIndex = 0;
    _transportRowIndex = 0;
    _stationRowIndex = 0;
    _staticRowIndex = 0;
}

void ActivityDialog::SetSelectedItem()
{
    // A grid may not exist yet or may have no model; either way it is left alone.
    if (DGrid_TransportActivity && DGrid_TransportActivity->model())
        DGrid_TransportActivity->selectRow(_transportRowIndex);
    SelectStationRowIndex(_stationRowIndex);
    if (DGrid_StaticTransport && DGrid_StaticTransport->model())
        DGrid_StaticTransport->selectRow(_staticRowIndex);
    if (DGrid_TransportActivity && DGrid_TransportActivity->model() &&
        DGrid_TransportActivity->currentIndex().isValid()) {
        const QModelIndex current = DGrid_TransportActivity->currentIndex();
        // selectRow puts the current cell at the start of the row, so the remembered column is
        // restored afterwards. A column of -1, meaning none, becomes 0, since an invalid index
        // would clear the current cell.
        const int column = std::max(_transportColumnIndex, 0);
        DGrid_TransportActivity->setCurrentIndex(current.siblingAtColumn(column));
    }
}

void ActivityDialog::showBack(Ptr<models::TransportActivity> transport, Ptr<models::StationActivity> station,
                              Ptr<models::ToolingActivity> tooling,
                              Ptr<models::StaticTransportActivity> staticTransport)
{
    // A transport activity that no row shows ends the refresh.
    if (transport && !RefreshTransportRowAssignments(*transport))
        return;
    // Rows are found by the identity of their activity, and the notification makes the grid update
    // that one cell. The search ends with the first group that holds a match.
    if (station) {
        for (const auto& group : StationInfoCollections) {
            const auto row = std::ranges::find_if(
                group->Rows, [&](const auto& info) { return info->activity.Get() == station.Get(); });
            if (row == group->Rows.end())
                continue;
            (*row)->assignments = GetAssignmentsValue(station->Assignments());
            (*row)->NotifyPropertyChanged(QStringLiteral("assignments"));
            break;
        }
    }
    // Unlike the station search above, this one goes through all station rows of all groups and
    // updates the first matching tooling line in each.
    if (tooling) {
        for (const auto& group : StationInfoCollections)
            for (const auto& row : group->Rows) {
                const auto info = std::ranges::find_if(row->ToolingInfos, [&](const auto& toolingInfo) {
                    return toolingInfo->toolingActivity.Get() == tooling.Get();
                });
                if (info == row->ToolingInfos.end())
                    continue;
                (*info)->assignments = GetAssignmentsValue(tooling->Assignments());
                (*info)->NotifyPropertyChanged(QStringLiteral("assignments"));
            }
    }
    if (staticTransport)
        RefreshStaticTransportRowAssignments(*staticTransport);
}

int ActivityDialog::GetDataGridRowIndex(const QTableView& grid, const QPoint& position)
{
    // Only the height counts, so a point to the right of the last column still yields its row.
    return grid.rowAt(position.y());
}

void ActivityDialog::CloseWindow()
{
    // The dialog does not hide itself: the pane, which keeps it between openings, is asked to
    // switch it off.
    if (ProjectPane* owner = pane())
        owner->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
}

QString ActivityDialog::GetWorkingHourGroupPath(Ptr<models::WorkingHourGroup> group, const QString& name)
{
    QString path = name;
    // A group cannot be its own ancestor, so the walk ends at the top level.
    for (Ptr<models::WorkingHourGroup> at = group; at; at = at->Parent())
        path = TextOf(at->Name()) + QLatin1Char('\\') + path;
    return path;
}

QString ActivityDialog::GetAssignmentsValue(const List<Ref<models::Assignee>>& assignments)
{
    QString text;
    int unnamed = 1;
    for (const Ref<models::Assignee>& item : assignments) {
        // The blank after the comma does not disturb reading the text back, because the clipboard
        // reader trims each item.
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        if (auto* member = item.As<models::Member>().Get()) {
            // This writes the name into the project's member, not just into the text, so merely
            // showing a list can change the document. Numbers start at 1 in each call: two unnamed
            // members in one list become "EMPTY1" and "EMPTY2", and later calls find them named.
            if (models::OrEmpty(member->Name()).empty())
                member->SetName("EMPTY" + std::to_string(unnamed++));
            text += GetWorkingHourGroupPath(member->WorkingHourGroup(), TextOf(member->Name()));
        } else if (auto* group = item.As<models::WorkingHourGroup>().Get()) {
            text += GetWorkingHourGroupPath(group->Parent(), TextOf(group->Name()));
        }
    }
    return text;
}

QString ActivityDialog::GetTransportWorkValue(const models::ObjectList<models::TransportWork>& works)
{
    QStringList names;
    for (const Ref<models::TransportWork>& work : works) {
        const Ptr<models::PathPoint> location = work->Location();
        // Other kinds of path point are left out without a gap: port A, a plain point and node B
        // give "A-B".
        if (location.Is<models::Port>() || location.Is<models::Node>())
            names << TextOf(location->Name());
    }
    return names.join(QLatin1Char('-'));
}

QCoro::Task<std::optional<QString>> ActivityDialog::GetClipboardText()
{
    const QString text = Desktop::Current().ClipboardText();
    // A null text means that the clipboard holds none; an empty text that is not null is passed on
    // as a text. Nothing is awaited here, but callers await it like the other clipboard steps.
    if (text.isNull())
        co_return std::nullopt;
    co_return text;
}

void ActivityDialog::UpdateMyActivityList(models::StationActivity& activity)
{
    ProjectPane* owner = pane();
    if (!owner || !owner->MyLayoutPane() || !activity.Station())
        return;
    // The element is found by the station's name, and a station without one is passed over. The
    // entry is weak, so it does not keep a removed process alive. No test is made for an entry
    // already there: two calls add two.
    if (StationElement* element = owner->MyLayoutPane()->GetStationElement(models::OrEmpty(activity.Station()->Name())))
        element->MyActivityList.push_back(WeakRef<models::Process>(models::Share(activity.Process())));
}

void ActivityDialog::ClearAllMyActivityList(const List<Ref<models::StationActivity>>& activities)
{
    ProjectPane* owner = pane();
    if (!owner || !owner->MyLayoutPane())
        return;
    for (const Ref<models::StationActivity>& activity : activities) {
        const models::OptionalText id = activity->Process() ? activity->Process()->Id() : std::nullopt;
        // Every element is searched, not only that of the activity's station, so entries for the
        // process at other stations go as well.
        for (StationElement* element : owner->MyLayoutPane()->GetStationElements())
            element->MyActivityList.RemoveIf([&](const WeakRef<models::Process>& process) {
                // Processes are compared by id, not by object. An entry whose process no longer
                // exists counts as having no id, so an activity without a process clears out just
                // those entries and the ones whose process has no id.
                const models::OptionalText other = process ? process->Id() : std::nullopt;
                return other == id;
            });
    }
}

} // namespace quorvik::app
