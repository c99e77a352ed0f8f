/*
 * Shows the transport hops between stations as a table and writes edits back to the project.
 * Drawing drops hops that the station activities no longer back, makes rows from the remaining
 * activities of the chosen production process, and adds rows without an activity for possible hops
 * not yet recorded. SetTransportActivity creates the activity for such a row when it is first
 * written. TransportActivityList is the master list: sorting, adding and deleting start from it
 * and hand the table a newly ordered set. Hovering runs separately, through an event filter and
 * MappingRowIndex.
 */
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/production/activity_dialog.h"
#include "app/production/ext_transport_activity.h"
#include "app/production/transport_activity_order.h"
#include "app/production/transport_activity_table_model.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>

#include <algorithm>

namespace quorvik::app {
namespace {

using TransportModel = TransportActivityTableModel;

// Caps what resizeColumnsToContents can give a column, so one long name does not take the whole
// width.
constexpr int MAX_TRANSPORT_COLUMN_WIDTH = 240;

/// Hands the pointer's moves over the transport grid to the dialog, which draws the hop under it on the floor.
class TransportHoverFilter : public QObject
{
public:
    // The parent owns the filter, while the dialog is held by reference and so has to outlive it.
    TransportHoverFilter(ActivityDialog& dialog, QObject* parent) : QObject(parent), _dialog(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        // The enter case takes the cursor's screen position and maps it into the watched widget,
        // so it arrives in the same coordinates as the move case.
        case QEvent::Enter:
            _dialog.DGrid_TransportActivity_PointerEntered(
                static_cast<QWidget*>(watched)->mapFromGlobal(QCursor::pos()));
            break;
        case QEvent::MouseMove:
            _dialog.DGrid_TransportActivity_PointerMoved(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            _dialog.DGrid_TransportActivity_PointerExited();
            break;
        default:
            break;
        }
        // The event is passed on, not swallowed, so selection and editing in the grid still get
        // it.
        return QObject::eventFilter(watched, event);
    }

private:
    ActivityDialog& _dialog;
};

using Row = std::shared_ptr<ExtTransportActivity>;

/// The paths of the groups and members joined by ","; an unnamed member is named "EMPTY" and the next number.
QString transportAssignmentsText(const List<Ref<models::Assignee>>& assignments, int& unnamed)
{
    // Building the text can change the document: a member without a name is given one, and it
    // keeps it. With the counter at 1, two unnamed members become "EMPTY1" and "EMPTY2". The
    // counter is a reference, so a caller can carry it from one row to the next. Groups are listed
    // by path and are not renamed.
    QStringList paths;
    for (const Ref<models::Assignee>& assignee : assignments) {
        if (auto* member = assignee.As<models::Member>().Get()) {
            if (models::OrEmpty(member->Name()).empty())
                member->SetName("EMPTY" + std::to_string(unnamed++));
            paths << ActivityDialog::GetWorkingHourGroupPath(member->WorkingHourGroup(),
                                                             QString::fromStdString(models::OrEmpty(member->Name())));
        } else if (auto* group = assignee.As<models::WorkingHourGroup>().Get()) {
            paths << ActivityDialog::GetWorkingHourGroupPath(group->Parent(),
                                                             QString::fromStdString(models::OrEmpty(group->Name())));
        }
    }
    return paths.join(QLatin1Char(','));
}

bool sameProcess(const Ptr<models::Process>& a, const Ptr<models::Process>& b)
{
    // A process without an id matches nothing, not even itself, because the missing id is ruled
    // out before the comparison.
    const models::OptionalText id = a ? a->Id() : std::nullopt;
    return id && b && b->Id() == id;
}

bool sameStationId(const Ptr<models::Station>& a, const Ptr<models::Station>& b)
{
    // Compares ids, not addresses, and a null on either side counts as different.
    return a && b && a->Id() == b->Id();
}

} // namespace

void ActivityDialog::buildTransportTable()
{
    DGrid_TransportActivity = new QTableView(TransportActivityPage);
    _transportModel = new TransportActivityTableModel(*this, DGrid_TransportActivity);
    placeTable(*TransportActivityPage, *DGrid_TransportActivity, QStringLiteral("DGrid_TransportActivity"),
               *_transportModel, *new TransportActivityDelegate(*this, DGrid_TransportActivity));
    // Double click is left out of the triggers because the doubleClicked handler below decides
    // whether to edit the cell or open the assignments.
    DGrid_TransportActivity->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                                             QAbstractItemView::AnyKeyPressed);
    // Without tracking, Qt sends move events just while a button is held, and the hover drawing
    // would not follow the pointer.
    DGrid_TransportActivity->setMouseTracking(true);
    QHeaderView* header = DGrid_TransportActivity->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setMaximumSectionSize(MAX_TRANSPORT_COLUMN_WIDTH);
    DGrid_TransportActivity->setWordWrap(false);
    // The ids are for the clipboard text; the grid shows the names.
    for (int column :
         {TransportModel::TransportActivity_ModuleStationId_Source, TransportModel::TransportActivity_ProcessId_Source,
          TransportModel::TransportActivity_ModuleStationId_Next, TransportModel::TransportActivity_ProcessId_Next})
        DGrid_TransportActivity->setColumnHidden(column, true);
    // Each column starts as wide as its title, which is longer in some languages than the default width.
    header->resizeSections(QHeaderView::ResizeToContents);

    // Mouse events of an item view arrive at its viewport, so the filter is installed there and
    // not on the table itself.
    DGrid_TransportActivity->viewport()->installEventFilter(new TransportHoverFilter(*this, DGrid_TransportActivity));
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int column) { DGrid_TransportActivity_Sorting(column); });
    connect(DGrid_TransportActivity, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& position) { DGrid_TransportActivity_RightTapped(position); });
    connect(DGrid_TransportActivity, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.data(TAG_ROLE).toString() == TAG_CELL_ASSIGNMENTS)
            DGrid_TransportActivity_DoubleTapped(index);
        else if (index.flags() & Qt::ItemIsEditable)
            DGrid_TransportActivity->edit(index);
    });
    // A view has a selection model once it has been given a model, so this connection must follow
    // the table's setup above.
    connect(DGrid_TransportActivity->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { DGrid_TransportActivity_CurrentCellChanged(); });
}

const ActivityDialog::TransportRows& ActivityDialog::ShownTransportRows() const
{
    return _transportModel->Rows();
}

void ActivityDialog::DrawTransportActivity(bool)
{
    // The table is emptied before the checks, so with no production process or no project it stays
    // blank instead of showing rows of the previous choice.
    _transportModel->SetRows({});
    SelectedProductionProcess = FilterSelection();
    if (!SelectedProductionProcess || !MyProject)
        return;
    TransportActivityList.clear();
    TransportRows rows;
    TransportRows hops;

    // Hops that the station activities no longer back go, whatever production process they belong to.
    const List<Ref<models::TransportActivity>> valid =
        CheckTransportActivity(MyProject->TransportActivities(), MyProject->StationActivities());
    // Drawing therefore writes to the project: the filtered list replaces the stored one.
    MyProject->TransportActivities().Assign(valid);

    // Rows keep a pointer to this member, so it is refilled in place before they are made. The
    // first entry is blank and stands for no product.
    ProductList.clear();
    ProductList.emplace_back(QString(), nullptr);
    for (const Ref<models::Product>& product : SelectedProductionProcess->Products())
        ProductList.emplace_back(QString::fromStdString(models::OrEmpty(product->Name())), product.Get());

    // The returned number is the next free order index. Three recorded activities take 0, 1 and 2,
    // and the rows without an activity go on from 3.
    const int next =
        createTransportActivityList(MyProject->TransportActivities(), 0, *SelectedProductionProcess, rows, hops);
    CreateDummyTransportActivity(ProductList, MyProject->StationActivities(), next, *SelectedProductionProcess, rows,
                                 hops);
    TransportActivityList = rows;
    // The removal through the clipboard takes rows from here and from the table alike, so the two must be the same
    // rows: rows of an earlier drawing may stand for activities that have left the project since.
    TransportActivityListDic[CBox_Process->currentIndex()] = TransportActivityList;

    // The model's mark and the header's arrow are separate states, so both are reset to match the
    // default order set below.
    _transportModel->SetMark(TransportModel::TransportActivity_ModuleStation_Source, TransportSortMark::Ascending);
    DGrid_TransportActivity->horizontalHeader()->setSortIndicator(
        TransportModel::TransportActivity_ModuleStation_Source, Qt::AscendingOrder);
    _transportModel->SetRows(TransportActivityOrder::Default(TransportActivityList));
    // Every header and name whole, up to a width that leaves room for the others.
    DGrid_TransportActivity->resizeColumnsToContents();
    SetSelectedItem();
}

List<Ref<models::TransportActivity>>
ActivityDialog::CheckTransportActivity(const models::ObjectList<models::TransportActivity>& transports,
                                       const models::ObjectList<models::StationActivity>& stationActivities)
{
    // A hop stays when both its ends are backed. The source needs a station activity with the same
    // station and process, and an output of that process leading to the next process. The target
    // needs one with the next station and next process. A hop from P1 at S1 to P2 at S2 is dropped
    // once no station activity runs P2 at S2, even if S1 is unchanged.
    List<Ref<models::TransportActivity>> valid;
    for (const Ref<models::TransportActivity>& transport : transports) {
        const bool fromBacked = std::ranges::any_of(stationActivities, [&](const auto& activity) {
            const Ptr<models::Process> process = activity->Process();
            return activity->Station() && process && activity->Station() == transport->Station() &&
                   process == transport->Process() && process->Outputs().FindIf([&](const auto& output) {
                       return output->Destination() == transport->NextProcess();
                   });
        });
        // The null checks come first so that a hop with no next station or process cannot match an
        // activity that lacks the same thing.
        const bool toBacked = std::ranges::any_of(stationActivities, [&](const auto& activity) {
            return activity->Station() && activity->Process() && activity->Station() == transport->NextStation() &&
                   activity->Process() == transport->NextProcess();
        });
        if (fromBacked && toBacked)
            valid.push_back(transport);
    }
    return valid;
}

int ActivityDialog::createTransportActivityList(const models::ObjectList<models::TransportActivity>& transports,
                                                int orderIndex, models::ProductionProcess& productionProcess,
                                                TransportRows& rows, TransportRows& hops)
{
    // One counter serves the rows of this pass, so unnamed members in different rows get different
    // numbers.
    int unnamed = 1;
    for (const Ref<models::TransportActivity>& transport : transports) {
        // Activities of other production processes stay in the project and just get no row here.
        if (!transport->Process() || !productionProcess.Processes().Contains(transport->Process()))
            continue;
        auto row = std::make_shared<ExtTransportActivity>();
        row->Enabled = transport->Enabled();
        row->Product = transport->Product();
        row->Process = transport->Process();
        row->Station = transport->Station();
        row->NextProcess = transport->NextProcess();
        row->NextStation = transport->NextStation();
        row->TransferTime = transport->TransferTime();
        row->Behavior = transport->Behavior();
        row->WorkerBehavior = transport->WorkerBehavior();
        row->ProductList = &ProductList;
        row->orderIndex = orderIndex++;
        // This link marks a row as recorded: later writes go to this activity instead of creating
        // a new one.
        row->originalActivity = transport.Get();
        row->Assignments = transport->Assignments().Items();
        row->assignments = transportAssignmentsText(row->Assignments, unnamed);
        // Copies of the recorded hops are collected so that the next step can tell which hops
        // already have a row.
        hops.push_back(row->clone(0, true));
        rows.push_back(std::move(row));
    }
    return orderIndex;
}

void ActivityDialog::CreateDummyTransportActivity(const NamedChoices<Ptr<models::Product>>& products,
                                                  const models::ObjectList<models::StationActivity>& stationActivities,
                                                  int orderIndex, models::ProductionProcess& productionProcess,
                                                  TransportRows& rows, TransportRows& hops)
{
    // Pairs each placed source with each placed target of its outputs. If P1 runs at S1 and S2 and
    // leads to P2 at S2 and S3, the pairs are S1 to S2, S1 to S3 and S2 to S3. S2 to S2 is skipped
    // because nothing has to be moved within one station.
    for (const Ref<models::Process>& process : productionProcess.Processes()) {
        for (const Ref<models::StationActivity>& source : stationActivities) {
            if (!source->Station() || !sameProcess(process, source->Process()))
                continue;
            for (const Ref<models::InOut>& output : source->Process()->Outputs()) {
                if (!output->Destination())
                    continue;
                for (const Ref<models::StationActivity>& target : stationActivities) {
                    if (!target->Station() || !sameProcess(output->Destination(), target->Process()) ||
                        sameStationId(target->Station(), source->Station()))
                        continue;
                    auto row = std::make_shared<ExtTransportActivity>();
                    row->Enabled = true;
                    row->Process = source->Process();
                    row->Station = source->Station();
                    row->NextProcess = target->Process();
                    row->NextStation = target->Station();
                    row->ProductList = &products;
                    // The number is used up even when the hop turns out to be known, so gaps are
                    // normal: if 3 is known, the next new row gets 4. What counts is the order,
                    // not an unbroken sequence.
                    row->orderIndex = orderIndex++;
                    // The list holds the recorded hops and those added in this loop, so a hop
                    // reached twice, for instance through two outputs to the same process, gets
                    // one row.
                    const bool known = std::ranges::any_of(hops, [&](const Row& hop) { return hop->SameHop(*row); });
                    if (known)
                        continue;
                    hops.push_back(row->clone(0, true));
                    rows.push_back(std::move(row));
                }
            }
        }
    }
}

// Brings the document in line with a row. A recorded row updates its activity, while a row without
// one gets a new activity and is linked to it. A refusal is caught here, so callers that need the
// activity have to check originalActivity afterwards.
void ActivityDialog::SetTransportActivity(ExtTransportActivity& row)
{
    try {
        // Just the enabled flag, product, behavior and typed transfer time are written here.
        // Assignments, headcount and worker behavior of a recorded activity are left as the
        // document has them.
        if (const Ptr<models::TransportActivity> activity = row.originalActivity) {
            activity->SetEnabled(row.Enabled);
            activity->SetProduct(row.Product);
            activity->SetBehavior(row.Behavior);
            // Only what was typed decides: nothing clears, a number of 0 or more is taken, anything else is not.
            if (row.InputData) {
                if (row.InputData->isEmpty())
                    activity->SetTransferTime(std::nullopt);
                else if (const std::optional<double> time = ActivityNumbers::ReadDecimal(*row.InputData);
                         time && *time >= 0)
                    activity->SetTransferTime(*time);
            }
            return;
        }
        // The activity is filled completely before it joins the project, so if a setter refuses a
        // value, the project gets no half-filled entry and the row stays unlinked.
        auto activity = MakeRef<models::TransportActivity>();
        activity->SetEnabled(row.Enabled);
        activity->SetProduct(row.Product);
        activity->SetStation(row.Station);
        activity->SetProcess(row.Process);
        activity->SetNextStation(row.NextStation);
        activity->SetNextProcess(row.NextProcess);
        activity->SetTransferTime(row.TransferTime);
        for (const Ref<models::Assignee>& assignee : row.Assignments)
            activity->Assignments().Add(assignee);
        activity->SetHeadcount(row.Headcount);
        activity->SetWorkerBehavior(row.WorkerBehavior);
        activity->SetBehavior(row.Behavior);
        MyProject->TransportActivities().Add(activity);
        // Set last, so that the next write for this row updates this activity and does not add a
        // second one.
        row.originalActivity = activity.Get();
    } catch (const std::exception& refused) {
        // The document refused the value (a product that is no longer valid); the user hears why.
        Tasks::Spawn(this, MsgDialog::SummaryDialog(this, QString::fromUtf8(refused.what())),
                     std::function<void(MsgDialog::Result)>([](MsgDialog::Result) {}));
    }
}

// Copies the assignment data of an activity back into its row without redrawing the table. The row
// is found by the activity's address, and false tells the caller that no row of the current list
// stands for it.
bool ActivityDialog::RefreshTransportRowAssignments(const models::TransportActivity& activity)
{
    const auto row = std::ranges::find_if(TransportActivityList,
                                          [&](const Row& one) { return one->originalActivity.Get() == &activity; });
    if (row == TransportActivityList.end())
        return false;
    (*row)->Assignments = activity.Assignments().Items();
    (*row)->Headcount = activity.Headcount();
    (*row)->WorkerBehavior = activity.WorkerBehavior();
    int unnamed = 1;
    (*row)->assignments = transportAssignmentsText((*row)->Assignments, unnamed);
    (*row)->NotifyPropertyChanged(QStringLiteral("assignments"));
    _transportModel->RowChanged(**row);
    return true;
}

void ActivityDialog::ShowTransportActivityList()
{
    _transportModel->SetRows(TransportActivityOrder::Default(TransportActivityList));
}

void ActivityDialog::markSelectedTransportRow()
{
    // The grid may not exist yet, or may have no model, when this is called.
    if (!DGrid_TransportActivity || !DGrid_TransportActivity->selectionModel() ||
        !DGrid_TransportActivity->selectionModel()->hasSelection())
        return;
    // selectedRows lists just the rows selected across their whole width, so it can be empty
    // although something is selected.
    const QModelIndexList selected = DGrid_TransportActivity->selectionModel()->selectedRows();
    if (const Row row = selected.isEmpty() ? nullptr : _transportModel->RowAt(selected.front().row()))
        row->Init = true;
}

void ActivityDialog::DGrid_TransportActivity_Sorting(int column)
{
    const QString tag = TransportModel::Tag(column);
    if (tag.isEmpty())
        return;
    // A column marked ascending turns descending, and an unmarked or descending one turns
    // ascending. After a drawing the source station column is marked ascending, so the first click
    // on it sorts it descending.
    const bool descending = _transportModel->Mark(column) == TransportSortMark::Ascending;
    // Sorting starts from the master list, not from the order on screen, so earlier sorts do not
    // add up. With no result the rows stay as they are, but the marks below still change.
    if (std::optional<TransportRows> sorted = TransportActivityOrder::ByColumn(TransportActivityList, tag, descending))
        _transportModel->SetRows(std::move(*sorted));
    _transportModel->SetMark(column, descending ? TransportSortMark::Descending : TransportSortMark::Ascending);
    DGrid_TransportActivity->horizontalHeader()->setSortIndicator(column, descending ? Qt::DescendingOrder
                                                                                     : Qt::AscendingOrder);
    // One column is marked at a time. Columns without a tag are skipped, and so are columns that
    // share the clicked column's tag.
    for (int other = 0; other < TransportModel::ColumnCount; ++other) {
        const QString otherTag = TransportModel::Tag(other);
        if (!otherTag.isEmpty() && otherTag != tag)
            _transportModel->SetMark(other, TransportSortMark::None);
    }
}

QMenu* ActivityDialog::TransportActivityMenu(const std::shared_ptr<ExtTransportActivity>& row)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TransportActivityMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The actions hold the dialog weakly and the row strongly: a closed dialog turns a click into
    // nothing, and the row object survives a redraw that happens while the menu is open.
    QPointer<ActivityDialog> self(this);
    menu->addAction(Texts::Get("ActivityDialog__DGrid_TransportActivity_AddActivity"), menu, [self, row] {
        if (self)
            self->TransportActivity_AddActivity_Click(row);
    });
    // Deleting is offered from two rows up, so this menu does not empty the table.
    if (TransportActivityList.size() > 1) {
        menu->addSeparator();
        menu->addAction(Texts::Get("ActivityDialog__DGrid_TransportActivity_DeleteActivity"), menu, [self, row] {
            if (self)
                Tasks::Spawn(self, self->TransportActivity_DeleteActivity_Click(row));
        });
    }
    return menu;
}

void ActivityDialog::DGrid_TransportActivity_RightTapped(const QPoint& position)
{
    const QModelIndex index = DGrid_TransportActivity->indexAt(position);
    // A tap on empty space gives an invalid index, and no menu opens.
    const Row row = index.isValid() ? _transportModel->RowAt(index.row()) : nullptr;
    if (!row)
        return;
    DGrid_TransportActivity->selectRow(index.row());
    TransportActivityMenu(row)->popup(DGrid_TransportActivity->viewport()->mapToGlobal(position));
}

void ActivityDialog::DGrid_TransportActivity_DoubleTapped(const QModelIndex& index)
{
    if (index.data(TAG_ROLE).toString() != TAG_CELL_ASSIGNMENTS)
        return;
    DGrid_TransportActivity_BeginningEdit(index);
}

void ActivityDialog::DGrid_TransportActivity_BeginningEdit(const QModelIndex& index)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    SelectedProductionProcess = FilterSelection();
    if (TransportModel::Tag(index.column()) != TAG_KEY_ASSIGNMENTS)
        return;
    const Row row = _transportModel->RowAt(index.row());
    if (!row)
        return;
    // Assignments are edited on an activity, so a row that has none gets one first. The second
    // check is needed because a refused value leaves the link empty, and the panes must not be
    // switched then.
    if (!row->originalActivity)
        SetTransportActivity(*row);
    if (!row->originalActivity)
        return;
    owner->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    owner->ToggleAssetsAssignments(row->originalActivity, nullptr, nullptr, nullptr);
}

void ActivityDialog::DGrid_TransportActivity_CellEditEnded(const QModelIndex& index)
{
    // Runs after an edit has reached the row: it tidies the value first and then saves the row.
    // Saving also gives an activity to a row that had none, so editing a single cell is enough to
    // record the hop.
    const Row row = _transportModel->RowAt(index.row());
    if (!row)
        return;
    // A missing or negative time is reset to empty text, and the view is told so that it does not
    // go on showing the old entry.
    if (index.column() == TransportModel::TransportActivity_TransferTime &&
        (!row->TransferTime || *row->TransferTime < 0)) {
        row->setTransferTime(QString());
        row->NotifyPropertyChanged(QStringLiteral("transferTime"));
    }
    if (index.column() == TransportModel::TransportActivity_Behavior && row->Behavior) {
        // Tabs are removed from the text, so "A", a tab and "B" are stored as "AB".
        std::erase(*row->Behavior, '\t');
        row->NotifyPropertyChanged(QStringLiteral("Behavior"));
    }
    // The assignments column is left out because its changes are made in another pane, on the
    // activity itself.
    if (TransportModel::Tag(index.column()) != TAG_KEY_ASSIGNMENTS)
        SetTransportActivity(*row);
}

void ActivityDialog::DGrid_TransportActivity_CurrentCellChanged()
{
    const QModelIndex current = DGrid_TransportActivity->currentIndex();
    // The column is kept as its position in the header, which differs from the model's column
    // number once sections have been moved. With no current cell both fields are -1.
    _transportColumnIndex =
        current.isValid() ? DGrid_TransportActivity->horizontalHeader()->visualIndex(current.column()) : -1;
    _transportRowIndex = current.isValid() ? current.row() : -1;
}

void ActivityDialog::DGrid_TransportActivity_PointerEntered(const QPoint& position)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    const int index = GetDataGridRowIndex(*DGrid_TransportActivity, position);
    const Row row = _transportModel->RowAt(index);
    // Off the rows, the drawn hop is taken away and the remembered index reset.
    if (!row) {
        owner->Unmapping_Process();
        MappingRowIndex = -1;
        return;
    }
    // While the pane reports itself movable, no hop is drawn and the remembered row stays as it
    // was.
    if (owner->IsMovable())
        return;
    if (row->Station && row->NextStation)
        owner->Mapping_Process(*row->Station, *row->NextStation);
    // The row is remembered even if a station is missing and nothing was drawn, so moves within it
    // do not try again.
    MappingRowIndex = index;
}

void ActivityDialog::DGrid_TransportActivity_PointerMoved(const QPoint& position)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    const int index = GetDataGridRowIndex(*DGrid_TransportActivity, position);
    // Moves arrive for each small step of the pointer, and the drawing changes just when another
    // row is reached. Going from row 2 to row 3 clears the old hop and draws the new one, while
    // moving along row 2 does nothing.
    if (index == MappingRowIndex || owner->IsMovable())
        return;
    owner->Unmapping_Process();
    DGrid_TransportActivity_PointerEntered(position);
}

void ActivityDialog::DGrid_TransportActivity_PointerExited()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    owner->Unmapping_Process();
    // Resetting the index lets a return to the same row draw its hop again.
    MappingRowIndex = -1;
}

void ActivityDialog::DGrid_TransportActivity_CheckBox_Click(ExtTransportActivity& row, std::optional<bool> checked)
{
    // A check box without a definite state changes nothing.
    if (!checked)
        return;
    row.Enabled = *checked;
    SetTransportActivity(row);
}

void ActivityDialog::TransportActivity_ProductList_SelectionChanged(ExtTransportActivity& row,
                                                                    Ptr<models::Product> product)
{
    // A null product is accepted here and is what the blank entry of the product list carries.
    row.Product = product;
    SetTransportActivity(row);
}

void ActivityDialog::TransportActivity_AddActivity_Click(const std::shared_ptr<ExtTransportActivity>& row)
{
    if (!row)
        return;
    // The copy goes into the list and the table, while this method adds no activity to the
    // project. With five rows in the list, the copy is numbered 5.
    TransportActivityList.push_back(row->clone(static_cast<int>(TransportActivityList.size()), true));
    _transportModel->SetRows(TransportActivityOrder::Default(TransportActivityList));
    // The row looked up is the one the command was called on, not the copy, and its place may have
    // changed with the new order.
    if (const int at = _transportModel->RowOf(*row); at >= 0) {
        DGrid_TransportActivity->selectRow(at);
        DGrid_TransportActivity->scrollTo(_transportModel->index(at, 0));
    }
}

// The row is taken by value because the coroutine can pause at the question, and the menu that
// held the row may be gone by the time it resumes.
QCoro::Task<> ActivityDialog::TransportActivity_DeleteActivity_Click(std::shared_ptr<ExtTransportActivity> row)
{
    if (!row)
        co_return;
    const QModelIndex current = DGrid_TransportActivity->currentIndex();
    // The position is noted before the question and the removal, since filling the table anew can
    // lose the current cell.
    int selected = current.isValid() ? current.row() : -1;
    // If another row covers the same stations and processes, the hop keeps a row and this one goes
    // without asking. The last row of a hop needs an OK, with Cancel as the default.
    const bool shared = std::ranges::any_of(TransportActivityList, [&](const Row& other) {
        return other != row && other->Station == row->Station && other->Process == row->Process &&
               other->NextStation == row->NextStation && other->NextProcess == row->NextProcess;
    });
    if (!shared) {
        auto asking = MsgDialog::OkCancelDialogDefaultCancel(
            this, QStringLiteral("ActivityDialog__Dialog_DeleteDummyTransportActivity"));
        const MsgDialog::Result answer = co_await Tasks::Guard(this, std::move(asking));
        if (answer != MsgDialog::Result::Ok)
            co_return;
    }
    // A row that was not recorded has nothing in the project to remove and leaves just the list
    // and the table.
    if (row->originalActivity && MyProject)
        MyProject->TransportActivities().Remove(row->originalActivity);
    std::erase(TransportActivityList, row);
    _transportModel->SetRows(TransportActivityOrder::Default(TransportActivityList));
    const int count = _transportModel->rowCount();
    // Keeps the selection inside the shorter table: deleting with row 4 of five current leaves
    // four rows, so row 3 is selected. With no rows left the value becomes -1 and nothing is
    // selected.
    if (selected >= count)
        selected = count - 1;
    if (selected >= 0) {
        DGrid_TransportActivity->selectRow(selected);
        DGrid_TransportActivity->scrollTo(_transportModel->index(selected, 0));
    }
}

} // namespace quorvik::app
