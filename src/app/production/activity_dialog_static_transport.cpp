/*
 * Shows and edits the static transports of the project's first layout in a table. Every structural
 * change, whether from the context menu or the clipboard, is made on the layout's list and
 * followed by DrawStaticTransportActivity, which rebuilds StaticTransportInfoList and the model
 * from it. A right click stores its targets in members before the menu opens, and the chosen
 * action stores the row number just before its handler reads it. Clipboard updates go through a
 * manager that reports by signals, and they need a confirmation before the list is touched.
 */
#include "app/controls/desktop.h"
#include "app/controls/empty_view_hint.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/production/activity_dialog.h"
#include "app/production/static_transport_clipboard_manager.h"
#include "app/production/static_transport_info.h"
#include "app/production/static_transport_table_model.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QToolButton>

namespace quorvik::app {
namespace {

using StaticModel = StaticTransportTableModel;

constexpr int ASSIGNMENTS_WIDTH = 220;
constexpr int TRANSPORT_WORK_WIDTH = 260;

/// The static transports live on the first layout, whatever production process is shown.
models::ObjectList<models::StaticTransportActivity>* firstLayoutTransports(const Ref<models::Project>& project)
{
    // The emptiness test guards the [0] below. Callers must handle the null result, which covers
    // both a missing project and a project without layouts.
    if (!project || project->Layouts().IsEmpty())
        return nullptr;
    return &project->Layouts()[0]->StaticTransportActivities();
}

void showSummary(QWidget* owner, const QString& text)
{
    // The empty callback drops the dialog's result; callers carry on without waiting for it to
    // close.
    Tasks::Spawn(owner, MsgDialog::SummaryDialog(owner, text),
                 std::function<void(MsgDialog::Result)>([](MsgDialog::Result) {}));
}

} // namespace

void ActivityDialog::buildStaticTransportTable()
{
    DGrid_StaticTransport = new QTableView(StaticTransportPage);
    _staticTransportModel = new StaticTransportTableModel(*this, DGrid_StaticTransport);
    placeTable(*StaticTransportPage, *DGrid_StaticTransport, QStringLiteral("DGrid_StaticTransport"),
               *_staticTransportModel, *new StaticTransportDelegate(*this, DGrid_StaticTransport));
    // Double click is left out of the triggers because the handler below splits it: an assignments
    // cell opens the assignments pane, any other cell starts an edit.
    DGrid_StaticTransport->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
    DGrid_StaticTransport->horizontalHeader()->setStretchLastSection(true);
    DGrid_StaticTransport->setColumnWidth(StaticModel::StaticTransport_Assignments, ASSIGNMENTS_WIDTH);
    DGrid_StaticTransport->setColumnWidth(StaticModel::StaticTransport_TransportWork, TRANSPORT_WORK_WIDTH);
    ShowHintWhileEmpty(*DGrid_StaticTransport, Texts::Get("ActivityDialog__DGrid_StaticTransport_EmptyHint"));

    connect(DGrid_StaticTransport, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { DGrid_StaticTransport_RightTapped(position); });
    connect(DGrid_StaticTransport, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.data(TAG_ROLE).toString() == TAG_CELL_ASSIGNMENTS)
            DGrid_StaticTransport_DoubleTapped(index);
        else
            DGrid_StaticTransport->edit(index);
    });
    // This has to follow placeTable, which is given the model: a Qt view gets a new selection
    // model whenever its model is set, and a connection to the earlier one would hear nothing.
    connect(DGrid_StaticTransport->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DGrid_StaticTransport_CurrentCellChanged(); });
}

// Rebuilds all rows as new objects, so a row pointer taken before the call is no longer found in
// StaticTransportInfoList afterwards, even for the same transport. Without a project or layout the
// table ends up empty.
void ActivityDialog::DrawStaticTransportActivity()
{
    StaticTransportInfoList.clear();
    _staticTransportModel->SetRows({});
    if (const auto* transports = firstLayoutTransports(MyProject))
        for (const Ref<models::StaticTransportActivity>& transport : *transports) {
            auto row = std::make_shared<StaticTransportInfo>();
            row->activity = transport;
            row->assignmentsString = GetAssignmentsValue(transport->Assignments());
            // This points at the transport's own assignments, while the strings beside it are
            // snapshots that go stale when the transport changes.
            row->assignments = &transport->Assignments();
            row->transportWork = GetTransportWorkValue(transport->TransportWorks());
            row->behavior = transport->Behavior();
            StaticTransportInfoList.push_back(std::move(row));
        }
    _staticTransportModel->SetRows(StaticTransportInfoList);
    SetSelectedItem();
}

// Recomputes one row's assignments text in place, without the full redraw that would replace the
// row objects. Rows are matched by object identity, not by content; false means no row shows this
// transport.
bool ActivityDialog::RefreshStaticTransportRowAssignments(const models::StaticTransportActivity& activity)
{
    for (int at = 0; at < static_cast<int>(StaticTransportInfoList.size()); ++at) {
        const auto& row = StaticTransportInfoList[static_cast<std::size_t>(at)];
        if (row->activity.Get() != &activity)
            continue;
        row->assignmentsString = GetAssignmentsValue(activity.Assignments());
        row->NotifyPropertyChanged(QStringLiteral("assignmentsString"));
        _staticTransportModel->RowChanged(at);
        return true;
    }
    return false;
}

// Builds a new menu per call, which Qt deletes on closing so that menus do not pile up under the
// dialog. A negative rowIndex means the click was below the rows.
QMenu* ActivityDialog::StaticTransportMenu(int rowIndex)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("StaticTransportMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ActivityDialog> self(this);
    // The row number travels as text and is parsed again by the add handler.
    const QString parameter = QString::number(rowIndex);
    menu->addAction(Texts::Get("ActivityDialog__DGrid_StaticTransport_AddActivity"), menu, [self, parameter] {
        if (!self)
            return;
        self->StaticTransportMenuParameter = parameter;
        self->StaticTransportActivity_AddActivity_Click();
    });
    // Below the rows there is nothing to delete.
    if (rowIndex >= 0) {
        menu->addSeparator();
        menu->addAction(Texts::Get("ActivityDialog__DGrid_StaticTransport_DeleteActivity"), menu, [self, parameter] {
            if (!self)
                return;
            self->StaticTransportMenuParameter = parameter;
            self->StaticTransportActivity_DeleteActivity_Click();
        });
    }
    return menu;
}

void ActivityDialog::DGrid_StaticTransport_RightTapped(const QPoint& position)
{
    const QModelIndex index = DGrid_StaticTransport->indexAt(position);
    const std::shared_ptr<StaticTransportInfo> row =
        index.isValid() ? _staticTransportModel->RowAt(index.row()) : nullptr;
    int rowIndex = -1;
    if (row) {
        rowIndex = GetDataGridRowIndex(*DGrid_StaticTransport, position);
        TargetStaticTransportInfo = row;
        TargetStaticTransportActivity = row->activity.Get();
        // Selecting the row also makes it current, which the delete handler relies on when it
        // picks the row to select afterwards.
        DGrid_StaticTransport->selectRow(index.row());
    } else {
        // Below the rows the menu only adds; its targets belong to no list.
        TargetStaticTransportInfo = std::make_shared<StaticTransportInfo>();
        TargetStaticTransportInfo->activity = MakeRef<models::StaticTransportActivity>();
        TargetStaticTransportActivity = TargetStaticTransportInfo->activity.Get();
    }
    StaticTransportMenu(rowIndex)->popup(DGrid_StaticTransport->viewport()->mapToGlobal(position));
}

void ActivityDialog::StaticTransportActivity_AddActivity_Click()
{
    bool read = false;
    int rowIndex = StaticTransportMenuParameter.toInt(&read);
    // On failure toInt yields 0, a valid row, so the flag is needed to tell unreadable text from
    // the first row.
    if (!read)
        rowIndex = -1;
    auto* transports = firstLayoutTransports(MyProject);
    if (!transports)
        return;
    // The new transport goes just below the tapped row, or to the top if no row was hit. With 3
    // transports, row 1 inserts at 2 and row 2 at 3, the end; -1 inserts at 0. The cap keeps an
    // outdated larger number within the list.
    transports->Insert(rowIndex < 0 ? 0 : std::min(rowIndex + 1, transports->Count()),
                       MakeRef<models::StaticTransportActivity>());
    // The search must come before the redraw, which replaces the row objects. A click below the
    // rows stored a target that is in no list, giving -1 and leaving nothing selected. Inserting
    // after the tapped row does not shift its index.
    const auto tapped = std::ranges::find(StaticTransportInfoList, TargetStaticTransportInfo);
    const int selected =
        tapped == StaticTransportInfoList.end() ? -1 : static_cast<int>(tapped - StaticTransportInfoList.begin());
    DrawStaticTransportActivity();
    DGrid_StaticTransport->clearSelection();
    if (selected >= 0) {
        DGrid_StaticTransport->selectRow(selected);
        DGrid_StaticTransport->scrollTo(_staticTransportModel->index(selected, 0));
    }
}

void ActivityDialog::StaticTransportActivity_DeleteActivity_Click()
{
    auto* transports = firstLayoutTransports(MyProject);
    if (!transports)
        return;
    if (TargetStaticTransportActivity)
        transports->Remove(TargetStaticTransportActivity);
    // The current row is read before the redraw resets the model and loses it.
    const QModelIndex current = DGrid_StaticTransport->currentIndex();
    int selected = current.isValid() ? current.row() : -1;
    DrawStaticTransportActivity();
    // Keeps the selection at the same position, or on the new last row. Deleting row 2 of 3 leaves
    // 2 rows, so min(2, 1) selects row 1; deleting the only row gives min(0, -1), and nothing is
    // selected.
    selected = std::min(selected, _staticTransportModel->rowCount() - 1);
    if (selected >= 0) {
        DGrid_StaticTransport->selectRow(selected);
        DGrid_StaticTransport->scrollTo(_staticTransportModel->index(selected, 0));
    }
}

void ActivityDialog::DGrid_StaticTransport_DoubleTapped(const QModelIndex& index)
{
    if (index.data(TAG_ROLE).toString() != TAG_CELL_ASSIGNMENTS)
        return;
    ProjectPane* owner = pane();
    if (!owner)
        return;
    SelectedProductionProcess = FilterSelection();
    const std::shared_ptr<StaticTransportInfo> row = _staticTransportModel->RowAt(index.row());
    if (!row)
        return;
    owner->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    owner->ToggleAssetsAssignments(nullptr, nullptr, nullptr, row->activity);
}

// Chooses the pane by the column's tag: assignments and transport work each open their own, after
// ToggleActivity has been called with false. For other columns only SelectedProductionProcess is
// refreshed.
void ActivityDialog::DGrid_StaticTransport_BeginningEdit(const QModelIndex& index)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    SelectedProductionProcess = FilterSelection();
    const std::shared_ptr<StaticTransportInfo> row = _staticTransportModel->RowAt(index.row());
    if (!row)
        return;
    const QString tag = StaticModel::Tag(index.column());
    if (tag == StaticModel::TAG_ASSIGNMENTS) {
        owner->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
        owner->ToggleAssetsAssignments(nullptr, nullptr, nullptr, row->activity);
    } else if (tag == StaticModel::TAG_TRANSPORT_WORK) {
        owner->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
        owner->ToggleTransportActivityControl(row->activity);
    }
}

void ActivityDialog::DGrid_StaticTransport_CellEditEnded(const QModelIndex& index)
{
    const std::shared_ptr<StaticTransportInfo> row = _staticTransportModel->RowAt(index.row());
    if (!row || !row->behavior)
        return;
    // Tabs are removed before the text reaches the activity, so "a\tb" is stored as "ab". The
    // notification comes last and therefore announces the cleaned text.
    std::erase(*row->behavior, '\t');
    row->activity->SetBehavior(row->behavior);
    row->NotifyPropertyChanged(QStringLiteral("behavior"));
}

void ActivityDialog::DGrid_StaticTransport_CurrentCellChanged()
{
    const QModelIndex current = DGrid_StaticTransport->currentIndex();
    // The column is kept as its position on screen, which differs from the model's column number
    // once header sections are moved. The row is the model row; both are -1 without a current
    // cell.
    _staticColumnIndex =
        current.isValid() ? DGrid_StaticTransport->horizontalHeader()->visualIndex(current.column()) : -1;
    _staticRowIndex = current.isValid() ? current.row() : -1;
}

void ActivityDialog::addStaticTransportClipMenu()
{
    auto* menu = new QMenu(DButton_Clip_StaticTransport);
    menu->addAction(Texts::Get("ActivityDialog__DDButton_StaticTransport_OutputClipboard"), this,
                    [this] { OutputMenu_StaticTransport_Click(); });
    menu->addAction(Texts::Get("ActivityDialog__DDButton_StaticTransport_UpdateClipboard"), this,
                    [this] { Tasks::Spawn(this, UpdateMenu_StaticTransport_Click()); });
    QMenu* previous = DButton_Clip_StaticTransport->menu();
    DButton_Clip_StaticTransport->setMenu(menu);
    // Setting a button's menu does not delete the one it replaces, so repeated calls would leave
    // old menus under the button. On a first call this is null and the delete does nothing.
    delete previous;
}

void ActivityDialog::OutputMenu_StaticTransport_Click()
{
    // A local manager is enough here because the text is returned directly, with no later signals
    // to wait for.
    StaticTransportClipboardManager manager(MyProject);
    if (const std::optional<QString> text = manager.CreateOutputText())
        Desktop::Current().SetClipboardText(*text);
    else
        showSummary(this, manager.LastError);
}

// Starts the import and returns; the outcome arrives through the two signals. The manager is
// released on each path: by the error handler, by the result handler, or below when
// CreateNewTransports returns false. Both handlers are connected before that call, so a report
// raised during it is not missed.
QCoro::Task<> ActivityDialog::UpdateMenu_StaticTransport_Click()
{
    ProjectPane* owner = pane();
    if (!owner)
        co_return;
    // The manager lives until its searches have reported, even after this command has returned.
    auto* manager = new StaticTransportClipboardManager(MyProject, this);
    QPointer<ActivityDialog> self(this);
    manager->Subscriptions.push_back(manager->ErrorOccurred.Connect([self, manager](const QString& text) {
        if (self)
            showSummary(self, text);
        // The handler runs while the manager is still emitting, so deletion is put off to the
        // event loop instead of happening under its feet.
        manager->deleteLater();
    }));
    manager->Subscriptions.push_back(manager->NewTransportsCreated.Connect(
        [self, manager](const List<Ref<models::StaticTransportActivity>>& result) {
            if (self)
                Tasks::Spawn(self, self->applyStaticTransports(result));
            manager->deleteLater();
        }));
    auto reading = GetClipboardText();
    const std::optional<QString> text = co_await Tasks::Guard(this, std::move(reading));
    if (!manager->CreateNewTransports(owner->MyLayoutPane(), text)) {
        showSummary(this, manager->LastError);
        manager->deleteLater();
    }
}

// Takes the list by value so that the coroutine owns it while the confirmation is open; a
// reference to the signal's argument could dangle by then. Any answer but Ok leaves the project as
// it was.
QCoro::Task<> ActivityDialog::applyStaticTransports(List<Ref<models::StaticTransportActivity>> result)
{
    auto asking = MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("ActivityDialog_ConfirmUpdate"));
    const MsgDialog::Result answer = co_await Tasks::Guard(this, std::move(asking));
    if (answer != MsgDialog::Result::Ok)
        co_return;
    // Looked up only after the wait, since the project or its layouts may have changed while the
    // question was open.
    auto* transports = firstLayoutTransports(MyProject);
    if (!transports)
        co_return;
    transports->Assign(result);
    DrawStaticTransportActivity();
}

} // namespace quorvik::app
