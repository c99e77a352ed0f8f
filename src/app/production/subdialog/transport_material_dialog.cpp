/*
 * Lets the user choose which parts a static transport carries, by moving them between a list of
 * the project's other parts and an ordered table of carried ones. Show loads both sides from the
 * pane, and the two move buttons change only the dialog's own PartsList and PartsInfoList,
 * redrawing the widgets from them. The activity itself is written in UpdateButton_Click, which
 * also rebuilds every stop's operations so that they stay in step with the new parts. Update and
 * Cancel both end in CloseWindow, which goes back to the transport activity control.
 */
#include "app/production/subdialog/transport_material_dialog.h"

#include "app/controls/dialog_buttons.h"
#include "app/controls/document_text.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

namespace quorvik::app {
namespace {

constexpr int MATERIAL_LIST_WIDTH = 240;
constexpr int MATERIAL_LIST_HEIGHT = 300;

} // namespace

// A part with an id is shown as id, dot, name, so id 12 and name Bolt give "12.Bolt"; without one
// its own display name is used. Each call makes a new entry, so two entries for one part are equal
// in their Part but not as pointers.
std::shared_ptr<PartsInfo> PartsInfo::Of(const Ref<models::Part>& part)
{
    auto info = std::make_shared<PartsInfo>();
    info->Name = TextOf(part->Name());
    info->DisplayName =
        part->Id() ? TextOf(part->Id()) + QLatin1Char('.') + info->Name : QString::fromStdString(part->DisplayName());
    info->Part = part;
    return info;
}

TransportMaterialDialog::TransportMaterialDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    // The frame gets CloseWindow as its handler, so leaving that way drops the edits just as
    // Cancel does.
    SetUpFrame({.titleId = QStringLiteral("TransportMaterialDialog__Title")}, [this] { CloseWindow(); });
    buildForm();
}

TransportMaterialDialog::~TransportMaterialDialog() = default;

void TransportMaterialDialog::buildForm()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    grid->setHorizontalSpacing(Spacing::MEDIUM);
    grid->setVerticalSpacing(Spacing::SMALL);
    grid->addWidget(new QLabel(Texts::Get("TransportMaterialDialog__Available"), this), 0, 0);
    grid->addWidget(new QLabel(Texts::Get("TransportMaterialDialog__Carried"), this), 0, 2);

    ListBox_Parts = new QListWidget(this);
    ListBox_Parts->setObjectName(QStringLiteral("ListBox_Parts"));
    // Several parts may be picked at once, which is why both click handlers work through a whole
    // selection.
    ListBox_Parts->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox_Parts->setMinimumSize(MATERIAL_LIST_WIDTH, MATERIAL_LIST_HEIGHT);
    grid->addWidget(ListBox_Parts, 1, 0);

    auto* moves = new QVBoxLayout;
    moves->addStretch();
    SelectButton = new QPushButton(Texts::Get("TransportMaterialDialog__Select"), this);
    SelectButton->setObjectName(QStringLiteral("SelectButton"));
    SelectButton->setToolTip(Texts::Get("TransportMaterialDialog__SelectTip"));
    DeselectButton = new QPushButton(Texts::Get("TransportMaterialDialog__Deselect"), this);
    DeselectButton->setObjectName(QStringLiteral("DeselectButton"));
    DeselectButton->setToolTip(Texts::Get("TransportMaterialDialog__DeselectTip"));
    moves->addWidget(SelectButton);
    moves->addWidget(DeselectButton);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);

    DataGrid_Material = new QTableWidget(0, 1, this);
    DataGrid_Material->setObjectName(QStringLiteral("DataGrid_Material"));
    DataGrid_Material->setHorizontalHeaderLabels({Texts::Get("TransportMaterialDialog__Column_Material")});
    DataGrid_Material->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid_Material->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DataGrid_Material->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid_Material->verticalHeader()->setVisible(false);
    DataGrid_Material->horizontalHeader()->setStretchLastSection(true);
    DataGrid_Material->setMinimumSize(MATERIAL_LIST_WIDTH, MATERIAL_LIST_HEIGHT);
    grid->addWidget(DataGrid_Material, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);

    // UpdateButton and CancelButton are set nowhere else in this method, so this call has to come
    // before the connects that use them.
    grid->addLayout(MakeUpdateCancelRow(this, "TransportMaterialDialog__Update", "TransportMaterialDialog__Cancel",
                                        UpdateButton, CancelButton, Spacing::MEDIUM),
                    2, 0, 1, 3);

    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButton_Click(); });
    connect(DeselectButton, &QPushButton::clicked, this, [this] { DeselectButton_Click(); });
    connect(UpdateButton, &QPushButton::clicked, this, [this] { UpdateButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

ProjectPane* TransportMaterialDialog::pane() const
{
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

// Starts afresh from the activity on each call, so moves abandoned by an earlier Cancel do not
// come back. With no active transport the carried side is empty and all the project's parts are
// available.
void TransportMaterialDialog::Show()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    // CloseWindow gives the keyboard back; the two calls belong together.
    Frame().KeepKeyboardFrom(owner->Hosted(QStringLiteral("MyTransportActivityControl")));
    PartsInfoList.clear();
    for (const Ref<models::Part>& part : owner->MyProject()->PartsList())
        PartsInfoList.push_back(PartsInfo::Of(part));
    PartsList.clear();
    if (const Ptr<models::StaticTransportActivity> activity = owner->ActiveStaticTransportActivity)
        PartsList = activity->TransportMaterials().ToList();
    // A carried part takes at most one entry off the available side. Parts with an id are matched
    // as the same object, those without by name.
    for (const Ref<models::Part>& part : PartsList) {
        // A product's part may be made anew for each list that names it; its name is what they share.
        const auto carried = std::ranges::find_if(PartsInfoList, [&](const std::shared_ptr<PartsInfo>& entry) {
            return part->Id() ? entry->Part == part : entry->Name == TextOf(part->Name());
        });
        if (carried != PartsInfoList.end())
            PartsInfoList.erase(carried);
    }
    // Only a copy is sorted, so PartsInfoList keeps the project's order. Entries with equal names
    // stay in that order too.
    std::vector<std::shared_ptr<PartsInfo>> sorted = PartsInfoList;
    std::ranges::stable_sort(
        sorted, [](const auto& a, const auto& b) { return QString::localeAwareCompare(a->Name, b->Name) < 0; });
    showAvailable(std::move(sorted));
    showCarried();
    // With row 0 selected, the next part picked goes in at index 1 rather than at the end.
    if (!PartsList.IsEmpty())
        DataGrid_Material->selectRow(0);
    FitFrame(Frame(), _placed);
}

// Row n of the list box stands for _shown[n], and SelectButton_Click relies on this to get from a
// row to its entry. Fill the list box only through here.
void TransportMaterialDialog::showAvailable(std::vector<std::shared_ptr<PartsInfo>> shown)
{
    _shown = std::move(shown);
    ListBox_Parts->clear();
    for (const auto& entry : _shown)
        ListBox_Parts->addItem(entry->DisplayName);
}

// Table rows follow PartsList index for index, so a row number can be used directly as a position
// in it.
void TransportMaterialDialog::showCarried()
{
    DataGrid_Material->clearContents();
    DataGrid_Material->setRowCount(PartsList.Count());
    for (int row = 0; row < PartsList.Count(); ++row) {
        auto* item = new QTableWidgetItem(PartsInfo::Of(PartsList[row])->DisplayName);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        DataGrid_Material->setItem(row, 0, item);
    }
}

// The row after which new parts go: the current row if it is among the selected ones, otherwise
// the first that the selection model reports, and -1 when nothing is selected.
int TransportMaterialDialog::selectedCarriedRow() const
{
    const QModelIndexList rows = DataGrid_Material->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const int current = DataGrid_Material->currentRow();
    for (const QModelIndex& row : rows)
        if (row.row() == current)
            return current;
    return rows.front().row();
}

void TransportMaterialDialog::SelectButton_Click()
{
    const QList<QListWidgetItem*> picked = ListBox_Parts->selectedItems();
    if (picked.isEmpty())
        return;
    const int selected = selectedCarriedRow();
    for (const QListWidgetItem* item : picked) {
        const int at = ListBox_Parts->row(item);
        if (at < 0 || at >= static_cast<int>(_shown.size()))
            continue;
        const std::shared_ptr<PartsInfo> entry = _shown[static_cast<std::size_t>(at)];
        // With row 1 selected, the part goes in at index 2, directly below it. With no selection
        // or an empty list it goes to the end.
        if (!PartsList.IsEmpty() && selected != -1)
            PartsList.insert(PartsList.begin() + selected + 1, entry->Part);
        else
            PartsList.push_back(entry->Part);
        // This compares pointers, and works because _shown and PartsInfoList share the same entry
        // objects.
        std::erase(PartsInfoList, entry);
    }
    // Redrawing waits until the loop is over, because clearing the list box deletes the items that
    // picked points to.
    showAvailable(PartsInfoList);
    showCarried();
}

void TransportMaterialDialog::DeselectButton_Click()
{
    const QModelIndexList rows = DataGrid_Material->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // The parts are collected before any is removed, since each removal shifts the rows below.
    // With A, B, C and rows 0 and 2 selected, C is at index 1 once A is gone.
    List<Ref<models::Part>> returned;
    for (const QModelIndex& row : rows)
        if (row.row() < PartsList.Count())
            returned.push_back(PartsList[row.row()]);
    // The position counts in what the list shows, and is used as it stands in the list of entries.
    const int shownAt = ListBox_Parts->currentRow();
    const int at = ListBox_Parts->currentItem() && ListBox_Parts->currentItem()->isSelected() ? shownAt : -1;
    for (const Ref<models::Part>& part : returned) {
        auto entry = PartsInfo::Of(part);
        if (!PartsInfoList.empty() && at != -1 && at + 1 <= static_cast<int>(PartsInfoList.size()))
            PartsInfoList.insert(PartsInfoList.begin() + at + 1, entry);
        else
            PartsInfoList.push_back(entry);
        const auto found = std::ranges::find(PartsList, part);
        if (found != PartsList.end())
            PartsList.erase(found);
    }
    showAvailable(PartsInfoList);
    showCarried();
}

void TransportMaterialDialog::UpdateButton_Click()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    if (const Ptr<models::StaticTransportActivity> activity = owner->ActiveStaticTransportActivity) {
        // Operations belong to parts by position alone, so the old order must be read before
        // Assign replaces it.
        const List<Ref<models::Part>> old = activity->TransportMaterials().ToList();
        const int count = old.Count();
        std::vector<LocationPartsInfo> former;
        for (const Ref<models::TransportWork>& work : activity->TransportWorks()) {
            // A stop may have fewer operations than there are parts; filling up with empty ones
            // makes index i valid for each old part below.
            while (work->Operations().Count() < count)
                work->Operations().Add(MakeRef<models::Operation>());
            LocationPartsInfo stop{work->Location(), {}};
            for (int i = 0; i < count; ++i)
                stop.PartsOperations.push_back({old[i], work->Operations()[i]});
            former.push_back(std::move(stop));
        }
        activity->TransportMaterials().Assign(PartsList);
        // k steps through former in the order the first loop filled it, so both loops must visit
        // the same stops in the same order.
        std::size_t k = 0;
        for (const Ref<models::TransportWork>& work : activity->TransportWorks()) {
            const auto& pairings = former[k++].PartsOperations;
            List<Ref<models::Operation>> operations;
            // Each stop's operations are laid out again in the new part order. If A, B had
            // operations a, b and the new list is B, C, the stop gets b and a new empty operation;
            // a goes with A.
            for (const Ref<models::Part>& part : PartsList) {
                // The very part, not one of the same name: two parts may share a name.
                const auto kept = std::ranges::find_if(
                    pairings, [&](const PartsOperationInfo& pairing) { return pairing.Part == part; });
                operations.push_back(kept != pairings.end() ? kept->Operation : MakeRef<models::Operation>());
            }
            work->Operations().Assign(operations);
        }
    }
    CloseWindow();
}

void TransportMaterialDialog::CancelButton_Click()
{
    // Nothing has to be undone, as the moves touched only the dialog's own lists.
    CloseWindow();
}

// Update must have written its changes before this runs, because the activity is handed to the
// transport activity control here.
void TransportMaterialDialog::CloseWindow()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    owner->ToggleTransportMaterial();
    owner->ToggleTransportActivityControl(owner->ActiveStaticTransportActivity);
    Frame().GiveKeyboardBack();
}

} // namespace quorvik::app
