/*
 * Answers header requests for a grid's columns, passing vertical or out-of-range sections to the
 * base model.
 */
#include "app/production/activity_grid_header.h"

#include "app/production/activity_dialog.h"

namespace quorvik::app {

QVariant ActivityGridHeader(const RowTableModel& table, int section, Qt::Orientation orientation, int role,
                            const QString& tag, bool withTips)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= table.columnCount())
        return table.RowTableModel::headerData(section, orientation, role);
    if (role == ActivityDialog::TAG_ROLE)
        return tag;
    // The qualified call bypasses overrides, so a model can call this from its own headerData
    // without recursing.
    if (role == Qt::DisplayRole || (withTips && role == Qt::ToolTipRole))
        return table.RowTableModel::headerData(section, orientation, role);
    return {};
}

} // namespace quorvik::app
