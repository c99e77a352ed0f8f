#pragma once

#include "app/controls/row_table.h"

namespace quorvik::app {

/// The header of one of the activity dialog's grids: a column's text, its tip only where the grid shows tips, and
/// the tag by which the dialog's handlers know the column.
QVariant ActivityGridHeader(const RowTableModel& table, int section, Qt::Orientation orientation, int role,
                            const QString& tag, bool withTips = false);

} // namespace quorvik::app
