/*
 * Shows static transport rows as a three-column grid in which only the behaviour text is written
 * through the model. A typed behaviour goes into the row, then to the dialog's cell-edit handler,
 * and then the row is announced as changed. Column tags link the parts: headers carry them, and
 * the delegate reads an empty tag as "edit in place" and a filled one as "open a sub-dialog".
 */
#include "app/production/static_transport_table_model.h"

#include "app/controls/texts.h"
#include "app/production/activity_dialog.h"
#include "app/production/activity_grid_header.h"
#include "models/document/document.h"

namespace quorvik::app {

// The columns must be added in the order of the Column enum, because data() and Tag() tell them
// apart by those positions. The dialog is captured by reference, so it has to outlive this model.
StaticTransportTableModel::StaticTransportTableModel(ActivityDialog& dialog, QObject* parent) : RowTable(parent)
{
    using Row = std::shared_ptr<StaticTransportInfo>;
    AddColumn({.header = Texts::Get("ActivityDialog__StaticTransport_Assignments"),
               .get = [](const Row& row) -> QVariant { return row->assignmentsString; }});
    AddColumn({.header = Texts::Get("ActivityDialog__StaticTransport_TransportWork"),
               .get = [](const Row& row) -> QVariant { return row->transportWork; }});
    AddColumn({.header = Texts::Get("ActivityDialog__StaticTransport_Behavior"),
               .get = [](const Row& row) -> QVariant { return QString::fromStdString(row->behavior.value_or("")); },
               .set =
                   [this, &dialog](Row& row, const QVariant& value) {
                       // The text is stored before the handler runs, since the handler receives
                       // only the cell's index and not the new text.
                       row->behavior = value.toString().toStdString();
                       const int at = RowOf(row);
                       dialog.DGrid_StaticTransport_CellEditEnded(index(at, StaticTransport_Behavior));
                       RowChanged(at);
                       return true;
                   }});
}

QString StaticTransportTableModel::Tag(int column)
{
    switch (column) {
    case StaticTransport_Assignments:
        return TAG_ASSIGNMENTS;
    case StaticTransport_TransportWork:
        return TAG_TRANSPORT_WORK;
    default:
        return {};
    }
}

std::shared_ptr<StaticTransportInfo> StaticTransportTableModel::RowAt(int row) const
{
    // Callers such as data() and RowChanged() test the result for null, so a row of -1 or one past
    // the end does no harm there.
    return row >= 0 && row < rowCount() ? RowTable::RowAt(row) : nullptr;
}

void StaticTransportTableModel::RowChanged(int row)
{
    if (RowAt(row))
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

QVariant StaticTransportTableModel::data(const QModelIndex& index, int role) const
{
    if (!RowAt(index.row()))
        return {};
    // The tag has to be answered before the role filter below, which would otherwise drop it.
    if (role == ActivityDialog::TAG_ROLE)
        return index.column() == StaticTransport_Assignments ? ActivityDialog::TAG_CELL_ASSIGNMENTS : QVariant();
    if (role == Qt::ToolTipRole && index.column() != StaticTransport_Behavior)
        return Texts::Get(index.column() == StaticTransport_Assignments
                              ? "ActivityDialog__StaticTransport_AssignmentsTip"
                              : "ActivityDialog__StaticTransport_TransportWorkTip");
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return RowTable::data(index, role);
}

Qt::ItemFlags StaticTransportTableModel::flags(const QModelIndex& index) const
{
    // Every cell takes an edit: the behaviour in place, the other two by their sub-dialogs.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

QVariant StaticTransportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return ActivityGridHeader(*this, section, orientation, role, Tag(section));
}

// The grid has no drop-down.
StaticTransportDelegate::StaticTransportDelegate(ActivityDialog& dialog, QObject* parent)
    : ActivityGridDelegate(dialog, Qt::EditRole, QVariant(), parent)
{
}

QWidget* StaticTransportDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    // Only the behaviour column has an empty tag, so it alone gets Qt's own editor.
    if (StaticTransportTableModel::Tag(index.column()).isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    return openInstead(index, &ActivityDialog::DGrid_StaticTransport_BeginningEdit);
}

} // namespace quorvik::app
