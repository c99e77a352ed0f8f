#pragma once

#include "app/controls/row_table.h"
#include "app/production/activity_grid_delegate.h"
#include "app/production/static_transport_info.h"

#include <memory>
#include <vector>

namespace quorvik::app {

class ActivityDialog;

/// The static transport grid: who drives, where it stops, and the behaviour, which is typed in place. The first
/// two open their sub-dialogs when an edit begins; the cells and headers carry the tags the dialog knows them by.
class StaticTransportTableModel : public RowTable<std::shared_ptr<StaticTransportInfo>>
{
public:
    enum Column
    {
        StaticTransport_Assignments,
        StaticTransport_TransportWork,
        StaticTransport_Behavior,
        ColumnCount
    };

    static inline const QString TAG_ASSIGNMENTS = QStringLiteral("StaticTransportActivity_Assignments");
    static inline const QString TAG_TRANSPORT_WORK = QStringLiteral("StaticTransportActivity_TransportWork");

    StaticTransportTableModel(ActivityDialog& dialog, QObject* parent);

    /// The tag of a column; empty for the behaviour column.
    static QString Tag(int column);

    /// None outside the rows.
    std::shared_ptr<StaticTransportInfo> RowAt(int row) const;
    void RowChanged(int row);

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

/// Turns the edit of the assignments and stops cells into their sub-dialogs; the behaviour is a text box.
class StaticTransportDelegate : public ActivityGridDelegate
{
    Q_OBJECT

public:
    StaticTransportDelegate(ActivityDialog& dialog, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace quorvik::app
