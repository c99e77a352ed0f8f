/*
 * Shows a static transport's stops against its materials in a table and edits the load and unload
 * amounts of the picked cell. Show takes the activity from the project pane and builds the table;
 * picking a cell stores its stop and material index, and the four fields write through these
 * straight into the operation. Leaving a field rebuilds the table from the activity and picks the
 * same cell again. Both indexes are -1 and the fields disabled while no operation is picked.
 * Closing, and changing to the stops or materials, go through the pane.
 */
#include "app/production/subdialog/transport_activity_control_dialog.h"

#include "app/controls/document_text.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/input_text.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/production/subdialog/routing_info.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>

namespace quorvik::app {
namespace {

constexpr int COLUMN_MAX_WIDTH = 200;
constexpr int FIELD_WIDTH = 110;
constexpr int GRID_MIN_WIDTH = 520;
constexpr int GRID_MIN_HEIGHT = 260;

/// A part with an id shows its name (the id when it has none); a product shows its name in brackets.
QString materialHeader(const models::Part& part)
{
    if (part.Id()) {
        const QString name = TextOf(part.Name());
        return name.isEmpty() ? TextOf(part.Id()) : name;
    }
    return QLatin1Char('[') + TextOf(part.Name()) + QLatin1Char(']');
}

/// The name of a stop's port or node, without its station.
QString stopName(const models::TransportWork& work)
{
    const Ptr<models::PathPoint> point = work.Location();
    // The point is dereferenced only after one of the type tests has accepted it; a stop at
    // anything else shows an empty name.
    if (point.Is<models::Port>() || point.Is<models::Node>())
        return TextOf(point->Name());
    return {};
}

} // namespace

TransportActivityControlDialog::TransportActivityControlDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    SetUpFrame({.titleId = QStringLiteral("TransportActivityControlDialog__Title")}, [this] { CloseWindow(); });
    buildForm();
    // Has to follow buildForm, because it empties and disables the fields made there.
    ClearOperationData();
}

TransportActivityControlDialog::~TransportActivityControlDialog() = default;

ExTextBoxControl* TransportActivityControlDialog::addField(QGridLayout& grid, int row, int column, const char* label,
                                                           Field field)
{
    grid.addWidget(new QLabel(Texts::Get(label), this), row, column);
    auto* box = new ExTextBoxControl(this);
    box->SetRestoreVisible(false);
    box->SetTextAlignment(Qt::AlignRight);
    box->setFixedWidth(FIELD_WIDTH);
    // Quantities are whole numbers and times are decimals; fieldEdited splits the fields the same
    // way when it parses them.
    const bool quantity = field == Field::LoadQuantity || field == Field::UnloadQuantity;
    // A stop cannot handle a material in less than no time; a run refuses such a stop.
    box->SetValidation(quantity ? ValidationType::Integer : ValidationType::PositiveDecimal);
    // An emptied field thus counts as unverified. fieldEdited then leaves the stored value alone,
    // and CloseWindow keeps the dialog open.
    box->SetBlankAllowed(false);
    grid.addWidget(box, row, column + 1);
    // Edits go into the operation as they are typed, while the table is brought up to date when
    // the field loses the focus.
    connect(box, &ExTextBoxControl::TextEdited, this, [this, box, field] { fieldEdited(*box->TextBox(), field); });
    connect(box, &ExTextBoxControl::LostFocus, this, [this] { fieldLeft(); });
    return box;
}

void TransportActivityControlDialog::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);

    auto* assignment = new QHBoxLayout;
    assignment->addWidget(new QLabel(Texts::Get("TransportActivityControlDialog__Assignment"), this));
    TransportActivityControl_TextBlock_Assignment = new QLabel(this);
    TransportActivityControl_TextBlock_Assignment->setObjectName(
        QStringLiteral("TransportActivityControl_TextBlock_Assignment"));
    // A label would otherwise guess the format, and a name that looks like markup would not be
    // shown as it was typed.
    TransportActivityControl_TextBlock_Assignment->setTextFormat(Qt::PlainText);
    assignment->addWidget(TransportActivityControl_TextBlock_Assignment, 1);
    layout->addLayout(assignment);

    DGrid_TransportWork = new QTableWidget(this);
    DGrid_TransportWork->setObjectName(QStringLiteral("DGrid_TransportWork"));
    DGrid_TransportWork->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are for reading and picking; their values are changed in the fields below the
    // table.
    DGrid_TransportWork->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGrid_TransportWork->verticalHeader()->setVisible(false);
    DGrid_TransportWork->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The limit also holds when columns are fitted to their contents, so a long text wraps within
    // 200 pixels and makes the row taller instead.
    DGrid_TransportWork->horizontalHeader()->setMaximumSectionSize(COLUMN_MAX_WIDTH);
    DGrid_TransportWork->horizontalHeader()->setMinimumSectionSize(0);
    DGrid_TransportWork->setWordWrap(true);
    DGrid_TransportWork->setMinimumSize(GRID_MIN_WIDTH, GRID_MIN_HEIGHT);
    // Mouse presses on the cells arrive at the viewport and not at the table itself, so the filter
    // has to sit there.
    DGrid_TransportWork->viewport()->installEventFilter(this);
    layout->addWidget(DGrid_TransportWork, 1);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(Spacing::MEDIUM);
    fields->setVerticalSpacing(Spacing::SMALL);
    fields->addWidget(new QLabel(Texts::Get("TransportActivityControlDialog__Location"), this), 0, 0);
    TextBlock_Location = new QLabel(this);
    TextBlock_Location->setObjectName(QStringLiteral("TextBlock_Location"));
    TextBlock_Location->setTextFormat(Qt::PlainText);
    fields->addWidget(TextBlock_Location, 0, 1);
    fields->addWidget(new QLabel(Texts::Get("TransportActivityControlDialog__Material"), this), 0, 2);
    TextBlock_Material = new QLabel(this);
    TextBlock_Material->setObjectName(QStringLiteral("TextBlock_Material"));
    TextBlock_Material->setTextFormat(Qt::PlainText);
    fields->addWidget(TextBlock_Material, 0, 3);
    // A field takes two grid columns, one for the label and one for the box, so the second field
    // of a row starts at column 2.
    TextBlock_Load_Quantity =
        addField(*fields, 1, 0, "TransportActivityControlDialog__LoadQuantity", Field::LoadQuantity);
    TextBlock_Load_Quantity->setObjectName(QStringLiteral("TextBlock_Load_Quantity"));
    TextBlock_Load_Time = addField(*fields, 1, 2, "TransportActivityControlDialog__LoadTime", Field::LoadTime);
    TextBlock_Load_Time->setObjectName(QStringLiteral("TextBlock_Load_Time"));
    TextBlock_Unload_Quantity =
        addField(*fields, 2, 0, "TransportActivityControlDialog__UnloadQuantity", Field::UnloadQuantity);
    TextBlock_Unload_Quantity->setObjectName(QStringLiteral("TextBlock_Unload_Quantity"));
    TextBlock_Unload_Time = addField(*fields, 2, 2, "TransportActivityControlDialog__UnloadTime", Field::UnloadTime);
    TextBlock_Unload_Time->setObjectName(QStringLiteral("TextBlock_Unload_Time"));
    // The empty column 4 takes up the spare width, which keeps the fields together at the left.
    fields->setColumnStretch(4, 1);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Spacing::MEDIUM);
    buttons->addStretch();
    RoutingButton = new QPushButton(Texts::Get("TransportActivityControlDialog__Routing"), this);
    RoutingButton->setObjectName(QStringLiteral("RoutingButton"));
    RoutingButton->setToolTip(Texts::Get("TransportActivityControlDialog__RoutingTip"));
    MaterialButton = new QPushButton(Texts::Get("TransportActivityControlDialog__Materials"), this);
    MaterialButton->setObjectName(QStringLiteral("MaterialButton"));
    MaterialButton->setToolTip(Texts::Get("TransportActivityControlDialog__MaterialsTip"));
    buttons->addWidget(RoutingButton);
    buttons->addWidget(MaterialButton);
    layout->addLayout(buttons);

    // The signal's arguments are dropped because the handler reads the current cell from the
    // table. This is what lets CreateTransportActivityControlDataGrid call it directly as well.
    connect(DGrid_TransportWork, &QTableWidget::currentCellChanged, this,
            [this] { DGrid_TransportWork_CurrentCellChanged(); });
    connect(DGrid_TransportWork->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            [this](int section) { DGrid_TransportWork_DoubleTapped(section); });
    connect(RoutingButton, &QPushButton::clicked, this, [this] { RoutingButton_Click(); });
    connect(MaterialButton, &QPushButton::clicked, this, [this] { MaterialButton_Click(); });
}

ProjectPane* TransportActivityControlDialog::pane() const
{
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

void TransportActivityControlDialog::Show()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    // Opened in place of the activity dialog, whose table gets the keyboard back on closing; the stops and
    // materials, opened in place of this one, come back to it.
    Frame().KeepKeyboardFrom(owner->Hosted(QStringLiteral("MyActivity")));
    // Taken from the pane each time the dialog is shown, so that it follows the activity active
    // there.
    MyStaticTransportActivity = owner->ActiveStaticTransportActivity;
    AssignmentsTitle =
        MyStaticTransportActivity ? GetAssignmentsValue(MyStaticTransportActivity->Assignments()) : QString();
    TransportActivityControl_TextBlock_Assignment->setText(AssignmentsTitle);
    // An index of -1 for both stop and material builds the table without picking a cell.
    if (MyStaticTransportActivity)
        CreateTransportActivityControlDataGrid(*MyStaticTransportActivity, -1, -1);
    else {
        DGrid_TransportWork->setRowCount(0);
        DGrid_TransportWork->setColumnCount(0);
    }
    // The stops and materials may have changed since the dialog was last shown.
    ClearOperationData();
    FitFrame(Frame(), _placed);
}

QString TransportActivityControlDialog::GetAssignmentsValue(const models::ObjectList<models::Assignee>& assignments)
{
    QString text;
    int position = 1;
    for (const Ref<models::Assignee>& item : assignments) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        if (item.Is<models::Member>()) {
            const QString name = TextOf(item->Name());
            // A member without a name is listed by its place: as the second assignee it reads
            // "EMPTY2".
            text += name.isEmpty() ? QStringLiteral("EMPTY") + QString::number(position) : name;
        } else if (item.Is<models::WorkingHourGroup>()) {
            text += TextOf(item->Name());
        }
        // Groups are counted too, so a nameless member that follows one group is also "EMPTY2".
        ++position;
    }
    return text;
}

QString TransportActivityControlDialog::GetOperationString(const models::Operation& operation)
{
    const QString loads = Texts::Format(Texts::Get("TransportActivityControlDialog__TransportWork_OperationText1"),
                                        {QString::number(operation.Load), LocaleDoubleText(operation.LoadTime)});
    const QString unloads = Texts::Format(Texts::Get("TransportActivityControlDialog__TransportWork_OperationText2"),
                                          {QString::number(operation.Unload), LocaleDoubleText(operation.UnloadTime)});
    // The line break puts the unloads below the loads within one cell, which is why the rows are
    // fitted to their contents after filling.
    return loads + QLatin1Char('\n') + unloads;
}

// Rebuilds the whole table from the activity, then picks the cell for the given stop and material.
// colIndex counts materials, so it is one less than the table's column, column 0 being the
// location.
void TransportActivityControlDialog::CreateTransportActivityControlDataGrid(models::StaticTransportActivity& activity,
                                                                            int rowIndex, int colIndex)
{
    QTableWidget& grid = *DGrid_TransportWork;
    // Without this, clearing the table and moving the current cell would run the change handler on
    // a half-built table. The handler is called by hand at the end instead.
    const QSignalBlocker quiet(grid);
    grid.clear();
    grid.setCurrentCell(-1, -1);

    const auto& materials = activity.TransportMaterials();
    // One column for the location and at least one beside it: three materials give 4 columns, none
    // gives 2.
    const int columns = 1 + std::max(1, materials.Count());
    grid.setColumnCount(columns);
    auto* location = new QTableWidgetItem(Texts::Get("TransportActivityControlDialog__Column_TransportWork_Location"));
    location->setData(TAG_ROLE, TAG_KEY_TRANSPORTWORK_LOCATION);
    grid.setHorizontalHeaderItem(0, location);
    for (int i = 0; i < columns - 1; ++i) {
        auto* header = new QTableWidgetItem(materials.IsEmpty() ? QString() : materialHeader(*materials[i]));
        // The tag ends in the material's index, padded to three digits, so the third material's
        // tag ends in "002". The change handler reads the index back from it.
        header->setData(TAG_ROLE,
                        TAG_KEY_TRANSPORTWORK_OPERATION + QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
        grid.setHorizontalHeaderItem(1 + i, header);
    }

    const auto& works = activity.TransportWorks();
    grid.setRowCount(works.Count());
    for (int row = 0; row < works.Count(); ++row) {
        models::TransportWork& work = *works[row];
        auto* name = new QTableWidgetItem(stopName(work));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid.setItem(row, 0, name);
        // Every material has its operation at every stop, in the materials' order.
        while (work.Operations().Count() < materials.Count())
            work.Operations().Add(MakeRef<models::Operation>());
        // Operations beyond the last column are left out of the table but stay in the stop.
        for (int i = 0; i < std::min(work.Operations().Count(), columns - 1); ++i) {
            auto* cell = new QTableWidgetItem(GetOperationString(*work.Operations()[i]));
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid.setItem(row, 1 + i, cell);
        }
    }
    // Columns come first, because wrapped text makes a row's height depend on the column widths.
    grid.resizeColumnsToContents();
    grid.resizeRowsToContents();

    // The stop or material may no longer exist after a rebuild, so both indexes are checked. Stop
    // 1 with material 2 picks table cell (1, 3); a material out of range selects the whole row.
    if (rowIndex >= 0 && rowIndex < grid.rowCount()) {
        if (colIndex >= 0 && colIndex + 1 < grid.columnCount())
            grid.setCurrentCell(rowIndex, colIndex + 1);
        else
            grid.selectRow(rowIndex);
    }
    // The table's signals are still blocked here, so the fields would not follow the picked cell
    // without this call.
    DGrid_TransportWork_CurrentCellChanged();
}

// Brings the fields in line with the current cell. The column's header tag tells whether it holds
// a material and which one; the location column, or no current cell at all, empties and disables
// the fields.
void TransportActivityControlDialog::DGrid_TransportWork_CurrentCellChanged()
{
    const QTableWidget& grid = *DGrid_TransportWork;
    const int column = grid.currentColumn();
    const int row = grid.currentRow();
    const QTableWidgetItem* header = column >= 0 ? grid.horizontalHeaderItem(column) : nullptr;
    const QString tag = header ? header->data(TAG_ROLE).toString() : QString();
    bool parsed = false;
    // A tag without the operation prefix leaves parsed false. The padded digits are read as
    // decimal, so "010" is 10.
    const int material = tag.startsWith(TAG_KEY_TRANSPORTWORK_OPERATION)
                             ? tag.mid(TAG_KEY_TRANSPORTWORK_OPERATION.size()).toInt(&parsed)
                             : -1;
    if (!parsed || row < 0) {
        ClearOperationData();
        return;
    }
    const models::StaticTransportActivity* activity = MyStaticTransportActivity.Get();
    // The indexes are checked against the activity itself and not against the table, which is a
    // separate copy of its contents. The empty column shown when there are no materials stops here
    // as well, since 0 is not below a count of 0.
    if (!pane() || !activity || material >= activity->TransportMaterials().Count() ||
        row >= activity->TransportWorks().Count())
        return;
    models::TransportWork& work = *activity->TransportWorks()[row];
    if (material >= work.Operations().Count())
        return;
    // Set before the fields are filled, so that selectedOperation already means the operation that
    // the fields are about to show.
    SelectedColIndex = material;
    SelectedRowIndex = row;
    TextBlock_Location->setText(stopName(work));
    TextBlock_Material->setText(TextOf(activity->TransportMaterials()[material]->Name()));
    enableFields(true);
    fillFields(*work.Operations()[material]);
}

void TransportActivityControlDialog::fillFields(const models::Operation& operation)
{
    TextBlock_Load_Quantity->SetText(QString::number(operation.Load));
    // Written in the locale's form, because fieldEdited reads the text back with
    // ParseLocaleDouble.
    TextBlock_Load_Time->SetText(LocaleDoubleText(operation.LoadTime));
    TextBlock_Unload_Quantity->SetText(QString::number(operation.Unload));
    TextBlock_Unload_Time->SetText(LocaleDoubleText(operation.UnloadTime));
}

void TransportActivityControlDialog::enableFields(bool enabled)
{
    for (ExTextBoxControl* box :
         {TextBlock_Load_Quantity, TextBlock_Load_Time, TextBlock_Unload_Quantity, TextBlock_Unload_Time})
        box->setEnabled(enabled);
}

void TransportActivityControlDialog::ClearOperationData()
{
    // The indexes go first, so that selectedOperation returns null while the fields are being
    // emptied and no blank text can be taken for an edit of the operation.
    SelectedColIndex = -1;
    SelectedRowIndex = -1;
    TextBlock_Location->clear();
    TextBlock_Material->clear();
    for (ExTextBoxControl* box :
         {TextBlock_Load_Quantity, TextBlock_Load_Time, TextBlock_Unload_Quantity, TextBlock_Unload_Time})
        box->SetText(QString());
    // Disabled fields also tell CloseWindow that there is no edit to check.
    enableFields(false);
}

// Looks the operation up from the two indexes at each call instead of keeping a pointer, so a stop
// or operation that has gone gives null. The result is meant for immediate use, as the activity
// owns the operation.
models::Operation* TransportActivityControlDialog::selectedOperation() const
{
    if (SelectedColIndex < 0 || SelectedRowIndex < 0 || !MyStaticTransportActivity)
        return nullptr;
    const auto& works = MyStaticTransportActivity->TransportWorks();
    if (SelectedRowIndex >= works.Count())
        return nullptr;
    const auto& operations = works[SelectedRowIndex]->Operations();
    return SelectedColIndex < operations.Count() ? operations[SelectedColIndex].Get() : nullptr;
}

void TransportActivityControlDialog::fieldEdited(ExTextBox& box, Field field)
{
    models::Operation* operation = selectedOperation();
    if (!operation)
        return;
    const QString text = box.text();
    const bool quantity = field == Field::LoadQuantity || field == Field::UnloadQuantity;
    // Both references are bound whatever the field, but quantity decides which one is used. For
    // LoadTime, count refers to Unload and is not touched.
    int& count = field == Field::LoadQuantity ? operation->Load : operation->Unload;
    double& time = field == Field::LoadTime ? operation->LoadTime : operation->UnloadTime;
    if (box.Verified()) {
        if (quantity) {
            // A text that does not parse, or that gives the number already stored, writes nothing.
            if (const auto value = ParseLocaleInt(text); value && *value != count)
                count = *value;
        } else if (const auto value = ParseLocaleDouble(text); value && *value != time) {
            time = *value;
        }
        // The table still shows the old value at this point; fieldLeft refreshes it.
        return;
    }
    // An invalid keystroke is undone at once; an emptied field keeps the stored value until it is refilled.
    if (!text.isEmpty())
        box.CtlParent().SetText(quantity ? QString::number(count) : LocaleDoubleText(time));
}

void TransportActivityControlDialog::fieldLeft()
{
    // With both indexes at -1 there was nothing to edit and the table is left as it is. Otherwise
    // the rebuild gets the indexes by value, so it can pick the same cell again even though its
    // handler sets them anew.
    if ((SelectedRowIndex >= 0 || SelectedColIndex >= 0) && MyStaticTransportActivity)
        CreateTransportActivityControlDataGrid(*MyStaticTransportActivity, SelectedRowIndex, SelectedColIndex);
}

void TransportActivityControlDialog::DGrid_TransportWork_Tapped()
{
    ClearOperationData();
}

bool TransportActivityControlDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A press on a cell selects it; one on the empty grid below the rows lets the editor go.
    if (watched == DGrid_TransportWork->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!DGrid_TransportWork->indexAt(press->position().toPoint()).isValid()) {
            // Dropping the current cell runs the change handler if there was one; the call after
            // it empties the fields in the other case too.
            DGrid_TransportWork->setCurrentItem(nullptr);
            DGrid_TransportWork_Tapped();
        }
    }
    // The press is passed on to the base class and not swallowed here.
    return FloatingDialogBase::eventFilter(watched, event);
}

// Leaves this dialog for the stops or the materials. The pane does the switching, so without a
// pane nothing happens.
void TransportActivityControlDialog::handOver(bool toStops)
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    // Passes the active activity, unlike CloseWindow, which passes null.
    owner->ToggleTransportActivityControl(owner->ActiveStaticTransportActivity);
    if (toStops)
        owner->ToggleTransportWork();
    else
        owner->ToggleTransportMaterial();
}

void TransportActivityControlDialog::DGrid_TransportWork_DoubleTapped(int section)
{
    const QTableWidgetItem* header = DGrid_TransportWork->horizontalHeaderItem(section);
    if (!header)
        return;
    // The location column leads to the stops, a material's column to the materials.
    handOver(header->text() == Texts::Get("TransportActivityControlDialog__Column_TransportWork_Location"));
}

void TransportActivityControlDialog::RoutingButton_Click()
{
    handOver(true);
}

void TransportActivityControlDialog::MaterialButton_Click()
{
    handOver(false);
}

// Closes the dialog unless a picked operation has a field that does not verify, in which case it
// stays open with the entry for the user to correct.
void TransportActivityControlDialog::CloseWindow()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    const std::array fields{TextBlock_Load_Quantity, TextBlock_Load_Time, TextBlock_Unload_Quantity,
                            TextBlock_Unload_Time};
    // enableFields switches the four boxes together, so enabled boxes mean that an operation is
    // picked. Without this test the blank fields of an unpicked table would keep the dialog from
    // closing.
    const bool editing = std::ranges::all_of(fields, [](const ExTextBoxControl* box) { return box->isEnabled(); });
    if (editing && std::ranges::any_of(fields, [](const ExTextBoxControl* box) { return !box->Verified(); }))
        return;
    // Hidden first, so that the activity dialog that comes back keeps the pane's filter as it wants it.
    owner->ToggleTransportActivityControl(nullptr);
    owner->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    // Comes after the call that brings the activity dialog back, since the keyboard is meant for
    // that dialog's table.
    Frame().GiveKeyboardBack();
}

} // namespace quorvik::app
