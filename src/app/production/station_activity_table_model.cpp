/*
 * Builds the station activity grid and the tooling grid below its rows, with the delegate that
 * edits both. Reset() flattens the station groups into lines, and a line's kind decides what
 * data(), setData() and flags() answer. Drop-down values travel as positions: an Offer lists the
 * texts and where the row's value stands, the delegate fills a combo box from it, and the column's
 * setter builds the offer again to check the position before the dialog gets the chosen value.
 * Text cells go either straight to a setter of the record or through a dialog handler.
 */
#include "app/production/station_activity_table_model.h"

#include "app/controls/document_text.h"
#include "app/controls/texts.h"
#include "app/production/activity_dialog.h"
#include "app/production/activity_grid_header.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QFont>

#include <array>

namespace quorvik::app {
namespace {

/// What a drop-down cell offers, and where its row's value stands among the offers (-1 for none of them).
struct Offer
{
    // One text per choice, in the order of the source list, so that a position here also indexes
    // that list.
    QStringList texts;
    int at = -1;

    // An invalid variant leaves the cell blank when the row's value is not among the choices.
    QVariant Shown() const { return at >= 0 ? QVariant(texts[at]) : QVariant(); }
    /// The choice at a position the drop-down handed back, if it is one.
    bool Holds(int position) const { return position >= 0 && position < texts.size(); }
};

// Compares each choice's value with the row's value and collects the texts. The two callables let
// lists of pairs and lists of info records share this one search.
template <class Choices, class Value, class ValueOf, class TextOf>
Offer offerOf(const Choices& choices, const Value& value, ValueOf valueOf, TextOf textOf)
{
    Offer offer;
    for (const auto& choice : choices) {
        // The first match wins. The position is taken before the text is appended, so it equals
        // the number of texts already collected: for the values A, B, B and the row value B, it
        // becomes 1 and stays 1.
        if (offer.at < 0 && valueOf(choice) == value)
            offer.at = static_cast<int>(offer.texts.size());
        offer.texts << textOf(choice);
    }
    return offer;
}

// Each choice is a pair: the first part is the text shown, the second the value compared.
template <class T>
Offer namedOffer(const NamedChoices<T>& choices, const T& value)
{
    return offerOf(
        choices, value, [](const auto& choice) { return choice.second; },
        [](const auto& choice) { return choice.first; });
}

Offer productOffer(const StationInfo& row)
{
    return namedOffer(row.ProductList, row.product);
}

// The match is made on the text that startCondition() returns, not on the model's enumerator, so a
// choice's value must be spelled exactly like it. The list pointer is dereferenced unchecked and
// must be set before the row is shown.
Offer startConditionOffer(const ToolingInfo& row)
{
    return offerOf(
        *row.StartConditionList, row.startCondition(), [](const StartConditionInfo& choice) { return choice.value; },
        [](const StartConditionInfo& choice) { return choice.startCondition; });
}

Offer toolingAssetOffer(const ToolingInfo& row)
{
    return namedOffer(*row.ToolingAssetList, row.toolingActivity->Tooling());
}

// Matches by the operation's name, like the start condition, and likewise needs its list pointer
// set.
Offer toolOperationOffer(const ToolingInfo& row)
{
    return offerOf(
        *row.ToolOperationList, row.operation(), [](const ToolOperationInfo& choice) { return choice.value; },
        [](const ToolOperationInfo& choice) { return choice.toolOperation; });
}

/// The roles a drop-down cell adds to its shown text.
QVariant offerData(const Offer& offer, int role)
{
    // Even an empty list makes a valid variant, and validity is what marks a cell as a drop-down
    // for createEditor() and setActivityCell().
    if (role == ActivityCellRole::Choices)
        return offer.texts;
    if (role == ActivityCellRole::ChoiceIndex)
        return offer.at;
    return {};
}

/// What an editor of the activity grids hands back: a drop-down the position of the choice, any other the value.
bool setActivityCell(RowTableModel& table, const QModelIndex& index, const QVariant& value, int role)
{
    // A drop-down cell refuses every role but the position's, so a plain EditRole write cannot put
    // a text where its setter expects a number. The position is passed on under EditRole. The base
    // is named explicitly because a virtual call would return to the override that called this
    // helper and never end.
    if (index.data(ActivityCellRole::Choices).isValid())
        return role == ActivityCellRole::ChoiceIndex && table.RowTableModel::setData(index, value, Qt::EditRole);
    return table.RowTableModel::setData(index, value, role);
}

/// The working position takes no text, but opens its sub-dialog as its edit begins.
Qt::ItemFlags activityCellFlags(const RowTableModel& table, const QModelIndex& index, int positionColumn)
{
    // Naming the base class keeps this from calling the model's own flags() again, which would
    // recurse.
    const Qt::ItemFlags flags = table.RowTableModel::flags(index);
    return index.column() == positionColumn ? flags | Qt::ItemIsEditable : flags;
}

/// A text cell of the activity grids shows its text also as its tip, and a number right-aligned; the assignments
/// carry their cell tag.
QVariant textCellData(const RowTableModel& table, const QModelIndex& index, int role, bool number, bool assignments)
{
    if (role == ActivityCellRole::CellTag)
        return assignments ? QVariant(ActivityDialog::TAG_CELL_ASSIGNMENTS) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    // The tip is fetched under DisplayRole, so it goes through the same getter as the visible text
    // and cannot differ from it.
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return table.RowTableModel::data(index, role == Qt::ToolTipRole ? Qt::DisplayRole : role);
    return {};
}

/// The record behind a line of the station grid or a row of a tooling grid.
StationInfo& recordOf(const StationActivityLine& line)
{
    // A Group line has no row, so this may be reached only for the other kinds. The checks on the
    // line's kind in data() and setData() see to that.
    return *line.row;
}

// This overload lets the text helpers below serve both grids, whose row types differ.
ToolingInfo& recordOf(const std::shared_ptr<ToolingInfo>& row)
{
    return *row;
}

/// A text cell that shows what an accessor of its record reads.
template <class Row, class Record>
std::function<QVariant(const Row&)> readText(QString (Record::*read)() const)
{
    // Only the member pointer is captured; the record is looked up on each read, so one column
    // function serves every row.
    return [read](const Row& row) -> QVariant { return (recordOf(row).*read)(); };
}

/// A text cell whose record takes every text through a setter.
template <class Row, class Record>
std::function<bool(Row&, const QVariant&)> writeText(void (Record::*store)(const QString&))
{
    return [store](Row& row, const QVariant& value) {
        (recordOf(row).*store)(value.toString());
        return true;
    };
}

/// A text cell whose text goes to a handler of the dialog, which checks it and writes the record.
template <class Row, class Record>
std::function<bool(Row&, const QVariant&)> handText(ActivityDialog& dialog,
                                                    void (ActivityDialog::*handler)(Record&, const QString&))
{
    // Handlers return nothing, so the cell reports success even when the dialog rejected the text.
    // The dialog is held by reference and must outlive the column.
    return [&dialog, handler](Row& row, const QVariant& value) {
        (dialog.*handler)(recordOf(row), value.toString());
        return true;
    };
}

QVariant bold()
{
    QFont font;
    font.setBold(true);
    return font;
}

const QColor GREYED{Qt::gray};

} // namespace

// These rows offer their choices by position, so a drop-down hands back the position of the choice, -1 for none.
ActivityCellDelegate::ActivityCellDelegate(ActivityDialog& dialog, QObject* parent)
    : ActivityGridDelegate(dialog, ActivityCellRole::ChoiceIndex, -1, parent)
{
}

QWidget* ActivityCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    // This is the same test that setActivityCell() makes, so the kind of editor opened always
    // agrees with the role accepted on the way back.
    const QVariant choices = index.data(ActivityCellRole::Choices);
    QWidget* editor = nullptr;
    if (choices.isValid()) {
        QComboBox* box = ChoiceEditor(*this, parent);
        const QStringList texts = choices.toStringList();
        // Each item carries its position as its data, because the ChoiceIndex role is read and
        // written as a position and not as a text.
        for (int position = 0; position < texts.size(); ++position)
            box->addItem(texts[position], position);
        editor = box;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    // The dialog gets the editor only after the items are in, so a list it opens is already
    // filled.
    dialog().DGrid_PreparingCellForEdit(editor);
    return editor;
}

// The columns have to follow the Column enum, since data(), flags() and ColumnTag() address them
// by its values. The setters capture the dialog by reference, so it must outlive the model.
StationActivityTableModel::StationActivityTableModel(ActivityDialog& dialog, QObject* parent) : RowTable(parent)
{
    // A handler may write other cells of the row as well.
    EditChangesRow = true;
    // With both template arguments fixed here, the columns below need to name only the accessor.
    const auto text = readText<Line, StationInfo>;
    const auto write = writeText<Line, StationInfo>;
    AddColumn({.header = QString(),
               .get = [](const Line& line) -> QVariant { return line.row->showToolingActivities(); },
               .set =
                   [&dialog](Line& line, const QVariant& checked) {
                       // The click redraws the table, which must not happen under the grid's own edit.
                       QMetaObject::invokeMethod(
                           &dialog,
                           [dialog = &dialog, row = line.row, checked = checked.toBool()] {
                               // Runs from the event loop after the edit has returned. The
                               // captured shared pointer keeps the record alive even if a Reset()
                               // drops its line in the meantime, and with the dialog as context
                               // object Qt discards the call if the dialog is destroyed first.
                               dialog->StationActivity_Tooling_Visibility_Click(*row, checked);
                           },
                           Qt::QueuedConnection);
                       // The click is only queued at this point, so success here does not mean
                       // that the tooling rows have already been shown or hidden.
                       return true;
                   },
               .kind = CellKind::Check,
               .editable = [](const Line& line) { return line.row->CheckBoxVisibility == RowVisibility::Visible; },
               .tooltip = Texts::Get("ActivityDialog__Column_StationActivity_ShowToolingTip")});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Product"),
               .get = [](const Line& line) { return productOffer(*line.row).Shown(); },
               .set =
                   [&dialog](Line& line, const QVariant& choice) {
                       // The drop-down may hand back -1 when nothing is chosen. Holds() then
                       // fails, the dialog is not called and the product stays, yet the edit still
                       // counts as done. The drop-downs of the tooling grid refuse such a position
                       // instead.
                       if (productOffer(*line.row).Holds(choice.toInt()))
                           dialog.StationActivity_ProductList_DropDownClosed(
                               *line.row, line.row->ProductList[static_cast<std::size_t>(choice.toInt())].second);
                       return true;
                   }});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Process"),
               .get = [](const Line& line) -> QVariant {
                   // An activity may have no process, in which case the cell is empty.
                   const models::StationActivity& activity = *line.row->activity;
                   return activity.Process() ? TextOf(activity.Process()->Name()) : QString();
               }});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Assignments"),
               .get = [](const Line& line) -> QVariant { return line.row->assignments; }});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_WorkTime"),
               .get = text(&StationInfo::worktime),
               .set = write(&StationInfo::setWorktime)});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Dispersion"),
               .get = text(&StationInfo::dispersion),
               .set = handText<Line>(dialog, &ActivityDialog::StationActivity_Dispersion_LostFocus)});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Defectives"),
               .get = text(&StationInfo::defectives),
               .set = handText<Line>(dialog, &ActivityDialog::StationActivity_Defectives_LostFocus)});
    // There is no setter: activityCellFlags() makes the cell editable only so that an edit can
    // begin and open the sub-dialog.
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Position"),
               .get = [](const Line& line) -> QVariant { return TextOf(line.row->activity->Position()); }});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Behavior"),
               .get = text(&StationInfo::behavior),
               .set = write(&StationInfo::setBehavior)});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Activation"),
               .get = text(&StationInfo::activation),
               .set = write(&StationInfo::setActivation)});
}

// Two rows in one group, the first with visible tooling activities, give four lines: Group,
// Station, Details, Station. The rows are laid out from scratch, so this has to run again after a
// group, a row or a tooling visibility changes.
void StationActivityTableModel::Reset(const std::vector<std::shared_ptr<StationInfoCollection>>& groups)
{
    std::vector<Line> lines;
    for (const auto& group : groups) {
        // The line keeps a plain pointer to the group, so the caller must keep the groups alive as
        // long as these lines are in use. The station rows are shared and need no such care.
        lines.push_back({RowKind::Group, group.get(), nullptr});
        for (const auto& row : group->Rows) {
            lines.push_back({RowKind::Station, group.get(), row});
            // Both tests are needed: a row marked visible but without tooling activities would
            // otherwise get an empty Details line. The Details line shares its record with the
            // Station line just above it.
            if (row->ToolingVisibility == RowVisibility::Visible && !row->ToolingInfos.empty())
                lines.push_back({RowKind::Details, group.get(), row});
        }
    }
    SetRows(std::move(lines));
}

QString StationActivityTableModel::ColumnTag(int column)
{
    // The check box column has none.
    static const std::array<const QString*, StationActivityColumnCount> TAGS = {
        nullptr,
        &ActivityDialog::TAG_KEY_SA_PRODUCT,
        &ActivityDialog::TAG_KEY_SA_PROCESS,
        &ActivityDialog::TAG_KEY_SA_ASSIGNMENTS,
        &ActivityDialog::TAG_KEY_SA_WORK_TIME,
        &ActivityDialog::TAG_KEY_SA_DISPERSION,
        &ActivityDialog::TAG_KEY_SA_DEFECTIVES,
        &ActivityDialog::TAG_KEY_SA_POSITION,
        &ActivityDialog::TAG_KEY_SA_BEHAVIOR,
        &ActivityDialog::TAG_KEY_SA_ACTIVATION,
    };
    // The header passes its section straight in, so the range is checked before the array is
    // indexed.
    if (column < 0 || column >= StationActivityColumnCount)
        return {};
    // A Column value added without an entry in the table still compiles; its pointer is null and
    // its tag comes out empty.
    const QString* tag = TAGS[static_cast<std::size_t>(column)];
    return tag ? *tag : QString();
}

QVariant StationActivityTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Group and Details lines are settled before the switch, because the column code below reads
    // line.row, which is null for a group.
    const Line& line = RowAt(index.row());
    if (line.kind == RowKind::Group) {
        // The title stands in the first column only, while the bold font is given for every column
        // of the line.
        if (index.column() == 0 && role == Qt::DisplayRole)
            return ActivityDialog::DGrid_StationActivity_LoadingRowGroup(*line.group);
        return role == Qt::FontRole ? bold() : QVariant();
    }
    // The cells of this line stay empty; the values of the tooling activities come from
    // ToolingActivityTableModel.
    if (line.kind == RowKind::Details)
        return {};
    switch (index.column()) {
    case StationActivity_Tooling_ShowToolingActivities:
        // A row without tooling activities shows no box.
        if (role == Qt::CheckStateRole && line.row->CheckBoxVisibility == RowVisibility::Visible)
            return RowTable::data(index, role);
        return {};
    case StationActivity_Product:
        // The shown text comes from the column's getter; the choices and the position come from a
        // freshly built offer, so they match the row's present product list.
        if (role == Qt::DisplayRole)
            return RowTable::data(index, role);
        return offerData(productOffer(*line.row), role);
    default:
        return textCellData(*this, index, role,
                            index.column() == StationActivity_WorkTime ||
                                index.column() == StationActivity_Dispersion ||
                                index.column() == StationActivity_Defectives,
                            index.column() == StationActivity_Assignments);
    }
}

bool StationActivityTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The setters dereference the line's row, which a Group line lacks, and a Details line must
    // not edit the station above it. Both are therefore refused here.
    if (!index.isValid() || index.row() >= rowCount() || RowAt(index.row()).kind != RowKind::Station)
        return false;
    return setActivityCell(*this, index, value, role);
}

Qt::ItemFlags StationActivityTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    // Without the selectable and editable flags, headers and Details lines can be neither selected
    // nor edited.
    if (RowAt(index.row()).kind != RowKind::Station)
        return Qt::ItemIsEnabled;
    return activityCellFlags(*this, index, StationActivity_Position);
}

QVariant StationActivityTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return ActivityGridHeader(*this, section, orientation, role, ColumnTag(section), true);
}

// Holding the owner by shared pointer keeps the station record alive while its tooling grid
// exists, even after the station grid has dropped the line.
ToolingActivityTableModel::ToolingActivityTableModel(ActivityDialog& dialog, std::shared_ptr<StationInfo> owner,
                                                     QObject* parent)
    : RowTable(parent), _owner(std::move(owner))
{
    using Row = std::shared_ptr<ToolingInfo>;
    // A handler may write other cells of the row as well.
    EditChangesRow = true;
    const auto text = readText<Row, ToolingInfo>;
    const auto write = writeText<Row, ToolingInfo>;
    // A drop-down hands back the position of the choice; one outside the offers is refused.
    const auto choice = [](const char* header, Offer (*offer)(const ToolingInfo&), auto chosen) {
        // The offer is built anew for each read and each write, so a list that another cell's
        // handler has changed is respected at once. For three choices, positions 0 to 2 pass,
        // while -1 and 3 are refused before the list is indexed.
        return RowTable::Column{.header = Texts::Get(header),
                                .get = [offer](const Row& row) { return offer(*row).Shown(); },
                                .set =
                                    [offer, chosen](Row& row, const QVariant& position) {
                                        if (!offer(*row).Holds(position.toInt()))
                                            return false;
                                        chosen(*row, static_cast<std::size_t>(position.toInt()));
                                        return true;
                                    },
                                .marksRefused = false};
    };
    AddColumn(choice("ActivityDialog__Column_StationActivity_Tooling_StartCondition", startConditionOffer,
                     [&dialog](ToolingInfo& row, std::size_t at) {
                         // The checked position indexes the source list directly, because the
                         // offer keeps that list's order. The dialog receives the value, not the
                         // text shown.
                         dialog.DGrid_StationActivity_CBox_StartCondition_SelectionChanged(
                             row, (*row.StartConditionList)[at].value);
                     }));
    AddColumn(choice("ActivityDialog__Column_StationActivity_Tooling_ToolingAsset", toolingAssetOffer,
                     [&dialog](ToolingInfo& row, std::size_t at) {
                         dialog.DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(
                             row, (*row.ToolingAssetList)[at].second);
                     }));
    // The cell is locked while isReadOnly is set, which is how a ToolingInfo without a tooling
    // asset starts out.
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Tooling_Quantity"),
               .get = text(&ToolingInfo::quantity),
               .set = handText<Row>(dialog, &ActivityDialog::DGrid_StationActivity_Text_Quantity_LostFocus),
               .editable = [](const Row& row) { return !row->isReadOnly; }});
    RowTable::Column operation = choice("ActivityDialog__Column_StationActivity_Tooling_ToolOperation",
                                        toolOperationOffer, [&dialog](ToolingInfo& row, std::size_t at) {
                                            dialog.DGrid_StationActivity_CBox_ToolOperation_SelectionChanged(
                                                row, (*row.ToolOperationList)[at].value);
                                        });
    // The rule is added after the call because the shared builder sets none; it ties the operation
    // to isEnabled, the flag that also greys the cell in data().
    operation.editable = [](const Row& row) { return row->isEnabled; };
    AddColumn(std::move(operation));
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Tooling_Assignments"),
               .get = [](const Row& row) -> QVariant { return row->assignments; }});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Tooling_WorkTime"),
               .get = text(&ToolingInfo::worktime),
               .set = write(&ToolingInfo::setWorktime)});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Tooling_Position"),
               .get = [](const Row& row) -> QVariant { return TextOf(row->toolingActivity->Position()); }});
    AddColumn({.header = Texts::Get("ActivityDialog__Column_StationActivity_Tooling_Behavior"),
               .get = text(&ToolingInfo::behavior),
               .set = write(&ToolingInfo::setBehavior)});
    // Reads the member, since the owner parameter was moved from in the initializer list.
    SetRows(_owner->ToolingInfos);
}

QString ToolingActivityTableModel::ColumnTag(int column)
{
    // The names must stay in the order of the Column enum, as the column number picks one. Column
    // 2, for example, gives "StationActivity_Tooling_Quantity".
    static const char* const NAMES[] = {"StartCondition", "ToolingAsset", "Quantity", "ToolOperation",
                                        "Assignments",    "WorkTime",     "Position", "Behavior"};
    if (column < 0 || column >= ColumnCount)
        return {};
    return QStringLiteral("StationActivity_Tooling_") + QLatin1String(NAMES[column]);
}

void ToolingActivityTableModel::RowChanged(const ToolingInfo& row)
{
    // Rows are matched by address, not by content, so two equal tooling rows are not confused. A
    // record that is not in this grid announces nothing.
    for (int at = 0; at < rowCount(); ++at)
        if (RowAt(at).get() == &row)
            emit dataChanged(index(at, 0), index(at, ColumnCount - 1));
}

QVariant ToolingActivityTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ToolingInfo& row = *RowAt(index.row());
    switch (index.column()) {
    case StartCondition:
        // Only the shown text needs the column's getter; the offer supplies the drop-down roles
        // and leaves the others empty.
        return role == Qt::DisplayRole ? RowTable::data(index, role) : offerData(startConditionOffer(row), role);
    case ToolingAsset:
        return role == Qt::DisplayRole ? RowTable::data(index, role) : offerData(toolingAssetOffer(row), role);
    case ToolOperation:
        // The colour is decided first, since offerData() has no answer for it.
        if (role == Qt::ForegroundRole)
            return row.isEnabled ? QVariant() : QVariant(GREYED);
        return role == Qt::DisplayRole ? RowTable::data(index, role) : offerData(toolOperationOffer(row), role);
    case Quantity:
        if (role == Qt::ForegroundRole)
            return row.isReadOnly ? QVariant(GREYED) : QVariant();
        // The remaining roles of the quantity are those of an ordinary text cell, so it joins the
        // shared path below.
        break;
    default:
        break;
    }
    return textCellData(*this, index, role, index.column() == Quantity || index.column() == WorkTime,
                        index.column() == Assignments);
}

bool ToolingActivityTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Unlike the station grid, no check of a kind is needed, because each row here is a tooling
    // record.
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    return setActivityCell(*this, index, value, role);
}

Qt::ItemFlags ToolingActivityTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    return activityCellFlags(*this, index, Position);
}

QVariant ToolingActivityTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return ActivityGridHeader(*this, section, orientation, role, ColumnTag(section));
}

} // namespace quorvik::app
