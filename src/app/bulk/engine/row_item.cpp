/*
 * Keeps a grid row as shared cell objects and derives its texts, error state and mandatory key
 * from them on request.
 */
#include "app/bulk/engine/row_item.h"

namespace quorvik::app {

Ref<RowItem> RowItem::Copy() const
{
    auto copy = MakeRef<RowItem>();
    // Copies the references, so a change to a cell shows in both rows.
    copy->_columns = _columns;
    copy->_rowIndex = _rowIndex;
    return copy;
}

std::map<int, std::string> RowItem::ValueCopy() const
{
    std::map<int, std::string> values;
    for (int position = 0; position < _columns.Count(); ++position)
        values[position] = _columns[position]->ValueText();
    return values;
}

bool RowItem::HasError() const
{
    return std::ranges::any_of(_columns, [](const Ref<ColumnBase>& cell) { return cell->IsError(); });
}

List<std::string> RowItem::MandatoryKeys() const
{
    List<std::string> keys;
    for (const auto& cell : _columns)
        if (cell->IsMandatory())
            keys.push_back(cell->ValueText());
    return keys;
}

std::string RowItem::MandatoryKey() const
{
    // Joined without a separator: "A" and "B" give "AB".
    std::string key;
    for (const auto& text : MandatoryKeys())
        key += text;
    return key;
}

} // namespace quorvik::app
