#pragma once

#include "app/bulk/engine/column_base.h"

#include <map>

namespace quorvik::app {

/// One row of a bulk-settings grid (or of its structure): its cells in column order.
class RowItem
{
public:
    void AddItem(Ref<ColumnBase> cell) { _columns.push_back(std::move(cell)); }
    /// A row holding the same cell objects in the same order.
    Ref<RowItem> Copy() const;
    /// Each cell's position and the text of its value.
    std::map<int, std::string> ValueCopy() const;

    const List<Ref<ColumnBase>>& Columns() const { return _columns; }
    int RowIndex() const { return _rowIndex; }
    void SetRowIndex(int index) { _rowIndex = index; }
    bool HasError() const;
    /// The texts of the mandatory cells, in column order.
    List<std::string> MandatoryKeys() const;
    std::string MandatoryKey() const;

private:
    List<Ref<ColumnBase>> _columns;
    int _rowIndex = 0;
};

using RowList = List<Ref<RowItem>>;

} // namespace quorvik::app
