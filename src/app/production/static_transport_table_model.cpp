#include "app/production/static_transport_table_model.h"

#include "app/controls/texts.h"
#include "app/production/activity_dialog.h"
#include "models/document/document.h"

#include <QPointer>
#include <QTimer>

namespace quorvik::app {

StaticTransportTableModel::StaticTransportTableModel(ActivityDialog& dialog, QObject* parent)
    : QAbstractTableModel(parent), _dialog(dialog)
{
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

void StaticTransportTableModel::SetRows(std::vector<std::shared_ptr<StaticTransportInfo>> rows)
{
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
}

std::shared_ptr<StaticTransportInfo> StaticTransportTableModel::RowAt(int row) const
{
    return row >= 0 && row < static_cast<int>(_rows.size()) ? _rows[static_cast<std::size_t>(row)] : nullptr;
}

void StaticTransportTableModel::RowChanged(int row)
{
    if (RowAt(row))
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

int StaticTransportTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_rows.size());
}

int StaticTransportTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StaticTransportTableModel::data(const QModelIndex& index, int role) const
{
    const std::shared_ptr<StaticTransportInfo> row = RowAt(index.row());
    if (!row)
        return {};
    if (role == ActivityDialog::TAG_ROLE)
        return index.column() == StaticTransport_Assignments ? ActivityDialog::TAG_CELL_ASSIGNMENTS : QVariant();
    if (role == Qt::ToolTipRole && index.column() != StaticTransport_Behavior)
        return Texts::Get(index.column() == StaticTransport_Assignments
                              ? "ActivityDialog__StaticTransport_AssignmentsTip"
                              : "ActivityDialog__StaticTransport_TransportWorkTip");
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case StaticTransport_Assignments:
        return row->assignmentsString;
    case StaticTransport_TransportWork:
        return row->transportWork;
    case StaticTransport_Behavior:
        return QString::fromStdString(row->behavior.value_or(std::string()));
    default:
        return {};
    }
}

bool StaticTransportTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const std::shared_ptr<StaticTransportInfo> row = RowAt(index.row());
    if (!row || role != Qt::EditRole || index.column() != StaticTransport_Behavior)
        return false;
    row->behavior = value.toString().toStdString();
    _dialog.DGrid_StaticTransport_CellEditEnded(index);
    RowChanged(index.row());
    return true;
}

Qt::ItemFlags StaticTransportTableModel::flags(const QModelIndex& index) const
{
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

QVariant StaticTransportTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        static const char* const HEADERS[] = {"ActivityDialog__StaticTransport_Assignments",
                                              "ActivityDialog__StaticTransport_TransportWork",
                                              "ActivityDialog__StaticTransport_Behavior"};
        return Texts::Get(HEADERS[section]);
    }
    if (role == ActivityDialog::TAG_ROLE)
        return Tag(section);
    return {};
}

StaticTransportDelegate::StaticTransportDelegate(ActivityDialog& dialog, QObject* parent)
    : QStyledItemDelegate(parent), _dialog(dialog)
{
}

QWidget* StaticTransportDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    if (StaticTransportTableModel::Tag(index.column()).isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    // The sub-dialog opens once this edit has been turned down, so that the grid is left as it was.
    QPointer<ActivityDialog> dialog(&_dialog);
    const QPersistentModelIndex at(index);
    QTimer::singleShot(0, &_dialog, [dialog, at] {
        if (dialog && at.isValid())
            dialog->DGrid_StaticTransport_BeginningEdit(at);
    });
    return nullptr;
}

} // namespace quorvik::app
