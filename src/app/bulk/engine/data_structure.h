#pragma once

#include "app/bulk/engine/row_item.h"

namespace quorvik::app {

/// Turns a selection of tree nodes into the rows and cells of a grid over the project copy: one row per object of the
/// deepest level, one cell per selected member, the cells of the upper levels first.
class DataStructure
{
public:
    DataStructure(StateMode& state, const List<NodeRef>& displayItems);

    std::optional<RowList> CreateItemSource();
    /// Expands each of `rows` by the objects of one level.
    RowList CreateStructure(int level, NodeRef node, RowList rows);
    std::optional<RowList> CreateSourceFromStructure();
    /// Removes the object of a grid row from its collection, `node` being the collection's node. A row of a list of
    /// references only loses the reference.
    bool RemoveDataSourceRecord(const RowItem& row, const TreeViewNodeExtension& node);

    /// The selected nodes that became columns, in column order.
    const List<NodeRef>& UsedNodeItems() const { return _usedNodeItems; }
    /// One row per object of the deepest level, with the object of each level from the project down.
    const RowList& StructureSource() const { return _structureSource; }
    /// The grid's rows, at the same positions as the structure's; none when the selection gives no structure.
    const std::optional<RowList>& GridDataSource() const { return _gridDataSource; }
    const NodePath& NodeNames() const { return _nodeNames; }

private:
    Ref<ColumnBase> makeCell(const TreeViewNodeExtension& node, const ColumnBase& level) const;

    StateMode& _state;
    List<NodeRef> _displayItems;
    NodePath _nodeNames;
    List<NodeRef> _usedNodeItems;
    RowList _structureSource;
    std::optional<RowList> _gridDataSource;
};

} // namespace quorvik::app
