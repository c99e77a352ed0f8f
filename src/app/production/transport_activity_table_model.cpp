/*
 * Feeds the transport grid with cells and headers and carries the user's edits to the activity
 * dialog. The constructor describes each column by a getter and, where RowTable is to handle its
 * edits, a setter; these setters change the row or look up the choice, call the dialog's handler
 * and then have the view read the whole row again. The check box takes its own path through
 * setData. The delegate supplies the editors, and the key that its product drop-down stores is the
 * one the product setter looks up. Column numbers are shared by the header table, the column
 * definitions, the flags and the delegate, so their order has to agree.
 */
#include "app/production/transport_activity_table_model.h"

#include "app/controls/document_text.h"
#include "app/controls/texts.h"
#include "app/production/activity_dialog.h"
#include "app/production/activity_grid_header.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QTimer>

#include <array>

namespace quorvik::app {
namespace {

using Model = TransportActivityTableModel;

struct TransportColumnInfo
{
    // Points at the dialog's own tag rather than copying it; null marks a column without a tag.
    const QString* tag;
    const char* header;
};

// Indexed by Column, so the entries must keep the order of that enumeration. An entry left out
// would still compile: those after it would move up one place and the last would have a null
// header.
const std::array<TransportColumnInfo, Model::ColumnCount>& transportColumns()
{
    static const std::array<TransportColumnInfo, Model::ColumnCount> COLUMNS = {{
        {&ActivityDialog::TAG_KEY_ENABLE, "ActivityDialog__TransportActivity_Enable"},
        {&ActivityDialog::TAG_KEY_PRODUCT, "ActivityDialog__TransportActivity_Product"},
        {nullptr, "ActivityDialog__TransportActivity_StationId"},
        {nullptr, "ActivityDialog__TransportActivity_ProcessId"},
        {nullptr, "ActivityDialog__TransportActivity_NextStationId"},
        {nullptr, "ActivityDialog__TransportActivity_NextProcessId"},
        {&ActivityDialog::TAG_KEY_MODULE_STATION_SOURCE, "ActivityDialog__TransportActivity_Station"},
        {&ActivityDialog::TAG_KEY_PROCESS_SOURCE, "ActivityDialog__TransportActivity_Process"},
        {&ActivityDialog::TAG_KEY_MODULE_STATION_NEXT, "ActivityDialog__TransportActivity_NextStation"},
        {&ActivityDialog::TAG_KEY_PROCESS_NEXT, "ActivityDialog__TransportActivity_NextProcess"},
        {&ActivityDialog::TAG_KEY_ASSIGNMENTS, "ActivityDialog__TransportActivity_Assignments"},
        {&ActivityDialog::TAG_KEY_TRANSFER_TIME, "ActivityDialog__TransportActivity_TransferTime"},
        {&ActivityDialog::TAG_KEY_BEHAVIOR, "ActivityDialog__TransportActivity_Behavior"},
    }};
    return COLUMNS;
}

// The key under which the row's list holds its product, which is what the drop-down offers. A
// product that is no longer in the list is shown by its name instead; a row without a product or
// without a list shows an empty text.
QString productKey(const ExtTransportActivity& row)
{
    if (!row.Product || !row.ProductList)
        return QString();
    for (const auto& [key, product] : *row.ProductList)
        if (product == row.Product)
            return key;
    return QString::fromStdString(models::OrEmpty(row.Product->Name()));
}

} // namespace

TransportActivityTableModel::TransportActivityTableModel(ActivityDialog& dialog, QObject* parent)
    : RowTable(parent), _dialog(dialog), _marks(ColumnCount, TransportSortMark::None)
{
    using Row = std::shared_ptr<ExtTransportActivity>;
    // Every edit goes to the dialog's handler and then shows the whole row again.
    const auto edited = [this](Row& row, auto&& handle) {
        // Holds the row alive through the handler, which may lead the model to drop or reorder its
        // rows. RowChanged then looks the row up afresh and does nothing if it is gone.
        const std::shared_ptr<ExtTransportActivity> kept = row;
        handle(*kept);
        RowChanged(*kept);
        // Reports the edit as taken whatever the handler did with it; the refreshed row shows the
        // outcome.
        return true;
    };
    const auto header = [](int column) {
        return Texts::Get(transportColumns()[static_cast<std::size_t>(column)].header);
    };
    // Has no setter, because setData handles the check box before RowTable is asked.
    AddColumn({.header = header(TransportActivity_Enable),
               .get = [](const Row& row) -> QVariant { return row->Enabled; },
               .kind = CellKind::Check});
    AddColumn({.header = header(TransportActivity_Product),
               .get = [](const Row& row) -> QVariant { return productKey(*row); },
               .set =
                   [this, edited](Row& row, const QVariant& value) {
                       // Turns the key back into a product. A key that matches nothing, or a row
                       // without a list, leaves the product null, and the handler is called with
                       // that.
                       return edited(row, [&](ExtTransportActivity& line) {
                           Ptr<models::Product> product;
                           if (line.ProductList)
                               for (const auto& [key, choice] : *line.ProductList)
                                   if (key == value.toString())
                                       product = choice;
                           _dialog.TransportActivity_ProductList_SelectionChanged(line, product);
                       });
                   }});
    AddColumn({.header = header(TransportActivity_ModuleStationId_Source),
               .get = [](const Row& row) -> QVariant { return TextOf(row->stationId()); }});
    AddColumn({.header = header(TransportActivity_ProcessId_Source),
               .get = [](const Row& row) -> QVariant { return TextOf(row->processId()); }});
    AddColumn({.header = header(TransportActivity_ModuleStationId_Next),
               .get = [](const Row& row) -> QVariant { return TextOf(row->nextStationId()); }});
    AddColumn({.header = header(TransportActivity_ProcessId_Next),
               .get = [](const Row& row) -> QVariant { return TextOf(row->nextProcessId()); }});
    AddColumn({.header = header(TransportActivity_ModuleStation_Source),
               .get = [](const Row& row) -> QVariant { return row->station(); }});
    AddColumn({.header = header(TransportActivity_Process_Source),
               .get = [](const Row& row) -> QVariant { return row->process(); }});
    AddColumn({.header = header(TransportActivity_ModuleStation_Next),
               .get = [](const Row& row) -> QVariant { return row->nextStation().value_or(QString()); }});
    AddColumn({.header = header(TransportActivity_Process_Next),
               .get = [](const Row& row) -> QVariant { return row->nextProcess().value_or(QString()); }});
    AddColumn({.header = header(TransportActivity_Assignments),
               .get = [](const Row& row) -> QVariant { return row->assignments; }});
    AddColumn({.header = header(TransportActivity_TransferTime),
               .get = [](const Row& row) -> QVariant { return row->transferTime(); },
               .set =
                   [this, edited](Row& row, const QVariant& value) {
                       // The handler is given just the cell's index, so the row must hold the new
                       // text before the call.
                       return edited(row, [&](ExtTransportActivity& line) {
                           line.setTransferTime(value.toString());
                           _dialog.DGrid_TransportActivity_CellEditEnded(
                               index(RowOf(line), TransportActivity_TransferTime));
                       });
                   }});
    AddColumn({.header = header(TransportActivity_Behavior),
               .get = [](const Row& row) -> QVariant { return TextOf(row->Behavior); },
               .set =
                   [this, edited](Row& row, const QVariant& value) {
                       // Here too the row is written first. Clearing the cell stores an empty
                       // string, not an absent behaviour.
                       return edited(row, [&](ExtTransportActivity& line) {
                           line.Behavior = value.toString().toStdString();
                           _dialog.DGrid_TransportActivity_CellEditEnded(
                               index(RowOf(line), TransportActivity_Behavior));
                       });
                   }});
}

// The range check matters beyond bad columns: headerData passes its section here for both
// orientations, so row numbers arrive as well. With 13 columns, section 20 of the vertical header
// gets an empty tag.
QString TransportActivityTableModel::Tag(int column)
{
    if (column < 0 || column >= ColumnCount)
        return {};
    const QString* tag = transportColumns()[static_cast<std::size_t>(column)].tag;
    return tag ? *tag : QString();
}

// Hides the RowTable method of the same name to add the range check, so that callers can test for
// null instead of checking the row number first.
std::shared_ptr<ExtTransportActivity> TransportActivityTableModel::RowAt(int row) const
{
    return row >= 0 && row < rowCount() ? RowTable::RowAt(row) : nullptr;
}

// Finds the row by its address, so a copy with equal contents is not found and gives -1.
int TransportActivityTableModel::RowOf(const ExtTransportActivity& row) const
{
    for (std::size_t at = 0; at < Rows().size(); ++at)
        if (Rows()[at].get() == &row)
            return static_cast<int>(at);
    return -1;
}

// Announces the full width of the row, as an edit in one cell can alter what others show. A row
// that the model does not hold is passed over.
void TransportActivityTableModel::RowChanged(const ExtTransportActivity& row)
{
    if (const int at = RowOf(row); at >= 0)
        emit dataChanged(index(at, 0), index(at, ColumnCount - 1));
}

// A column outside the range makes at() throw, negative ones included, since the cast turns them
// into huge numbers. The signal is needed for the header to be read again; it does not reorder the
// rows.
void TransportActivityTableModel::SetMark(int column, TransportSortMark mark)
{
    _marks.at(static_cast<std::size_t>(column)) = mark;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant TransportActivityTableModel::data(const QModelIndex& index, int role) const
{
    if (!RowAt(index.row()))
        return {};
    // Lets the dialog recognise an assignments cell from its index; the other columns answer with
    // an invalid value.
    if (role == ActivityDialog::TAG_ROLE)
        return index.column() == TransportActivity_Assignments ? ActivityDialog::TAG_CELL_ASSIGNMENTS : QVariant();
    if (role == Qt::ToolTipRole && index.column() == TransportActivity_Assignments)
        return Texts::Get("ActivityDialog__TransportActivity_AssignmentsTip");
    // Roles such as font, colour and alignment stop here, which leaves them to the view's
    // defaults.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::CheckStateRole)
        return {};
    return RowTable::data(index, role);
}

bool TransportActivityTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The shared pointer keeps the row usable after the click handler returns, even if the model's
    // rows were replaced meanwhile.
    const std::shared_ptr<ExtTransportActivity> row = RowAt(index.row());
    if (!row)
        return false;
    if (index.column() == TransportActivity_Enable && role == Qt::CheckStateRole) {
        // The handler is told a partial check as none.
        const auto state = static_cast<Qt::CheckState>(value.toInt());
        _dialog.DGrid_TransportActivity_CheckBox_Click(
            *row, state == Qt::PartiallyChecked ? std::nullopt : std::optional<bool>(state == Qt::Checked));
        // The handler decides what the row's state becomes, so the cell is read again rather than
        // assumed to match the click.
        RowChanged(*row);
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    // Ends in the setters given to AddColumn in the constructor.
    return RowTable::setData(index, value, role);
}

Qt::ItemFlags TransportActivityTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    // Checkable but not editable: a click goes to setData with the check state role and opens no
    // editor.
    case TransportActivity_Enable:
        return flags | Qt::ItemIsUserCheckable;
    case TransportActivity_Product:
    case TransportActivity_Assignments:
    case TransportActivity_TransferTime:
    case TransportActivity_Behavior:
        // The assignments' edit opens their dialog, through the grid's delegate.
        return flags | Qt::ItemIsEditable;
    default:
        return flags;
    }
}

QVariant TransportActivityTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return ActivityGridHeader(*this, section, orientation, role, Tag(section));
}

// A row takes its product by key, so a drop-down hands back the key of the choice, and none for none.
TransportActivityDelegate::TransportActivityDelegate(ActivityDialog& dialog, QObject* parent)
    : ActivityGridDelegate(dialog, Qt::EditRole, QVariant(), parent)
{
}

QWidget* TransportActivityDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    // The cast gives null if the view shows another model, such as a proxy; no editor is opened
    // then.
    const auto* model = qobject_cast<const TransportActivityTableModel*>(index.model());
    const std::shared_ptr<ExtTransportActivity> row = model ? model->RowAt(index.row()) : nullptr;
    if (!row)
        return nullptr;
    // The next transfer-time text is the one the user types into this editor.
    row->Init = true;
    if (index.column() == TransportActivityTableModel::TransportActivity_Assignments)
        return openInstead(index, &ActivityDialog::DGrid_TransportActivity_BeginningEdit);
    if (index.column() == TransportActivityTableModel::TransportActivity_Product) {
        // Each choice stores its key as data beside the visible text. An empty key is shown as a
        // blank but still stored as empty, so it matches the list's key when the edit is written
        // back. Without a list the box stays empty.
        QComboBox* box = ChoiceEditor(*this, parent);
        if (row->ProductList)
            for (const auto& [key, product] : *row->ProductList)
                box->addItem(key.isEmpty() ? QStringLiteral(" ") : key, key);
        // Unlike the station grid's, this drop-down opens its own list: the dialog is not told of the edit.
        QTimer::singleShot(0, box, [box] { box->showPopup(); });
        // The view places the box after this return, so the popup waits for the event loop. With
        // the box as context, the pending call lapses if the box is destroyed first.
        return box;
    }
    // Serves the time and the behaviour with Qt's default editor for the cell's value, a line edit
    // for text.
    return QStyledItemDelegate::createEditor(parent, option, index);
}

} // namespace quorvik::app
