#pragma once

#include "app/controls/row_table.h"
#include "app/production/activity_grid_delegate.h"
#include "app/production/ext_transport_activity.h"

#include <memory>
#include <vector>

namespace quorvik::app {

class ActivityDialog;

/// How a column is marked sorted.
enum class TransportSortMark
{
    None,
    Ascending,
    Descending,
};

/// The transport activity grid: one line per row in the order the dialog chose. Edits go to the dialog's handlers,
/// which write them into the project; the cells and headers carry the tags the dialog knows them by.
class TransportActivityTableModel : public RowTable<std::shared_ptr<ExtTransportActivity>>
{
    Q_OBJECT

public:
    enum Column
    {
        TransportActivity_Enable,
        TransportActivity_Product,
        TransportActivity_ModuleStationId_Source,
        TransportActivity_ProcessId_Source,
        TransportActivity_ModuleStationId_Next,
        TransportActivity_ProcessId_Next,
        TransportActivity_ModuleStation_Source,
        TransportActivity_Process_Source,
        TransportActivity_ModuleStation_Next,
        TransportActivity_Process_Next,
        TransportActivity_Assignments,
        TransportActivity_TransferTime,
        TransportActivity_Behavior,
        ColumnCount
    };

    TransportActivityTableModel(ActivityDialog& dialog, QObject* parent);

    /// The tag of a column; empty for the id columns, which have none.
    static QString Tag(int column);

    /// None outside the rows.
    std::shared_ptr<ExtTransportActivity> RowAt(int row) const;
    using RowTable::RowOf;
    int RowOf(const ExtTransportActivity& row) const;
    /// Tells the view that a row's cells changed.
    void RowChanged(const ExtTransportActivity& row);

    TransportSortMark Mark(int column) const { return _marks.at(static_cast<std::size_t>(column)); }
    void SetMark(int column, TransportSortMark mark);

    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ActivityDialog& _dialog;
    std::vector<TransportSortMark> _marks;
};

/// The editors of the transport grid: a drop-down of the products, text boxes for the time and the behaviour, and none
/// for the assignments, whose edit opens the assignments dialog instead.
class TransportActivityDelegate : public ActivityGridDelegate
{
    Q_OBJECT

public:
    TransportActivityDelegate(ActivityDialog& dialog, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace quorvik::app
