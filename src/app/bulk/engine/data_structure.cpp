/*
 * Turns the selected nodes into grid rows in two passes. CreateItemSource picks the path that
 * decides what a row stands for and has CreateStructure extend the rows level by level, one cell
 * per level. CreateSourceFromStructure then makes the cells to show, with makeCell choosing the
 * column type. Structure rows and grid rows keep the same positions, and RemoveDataSourceRecord
 * uses this to get from a grid row back to its objects.
 */
#include "app/bulk/engine/data_structure.h"

#include "app/bulk/engine/state_mode.h"
#include "models/document/project.h"

namespace quorvik::app {

namespace {

bool isReferenceList(const TreeViewNodeExtension& node)
{
    return node.IsPlural() && node.EditRule().ReferOnly;
}

} // namespace

DataStructure::DataStructure(StateMode& state, const List<NodeRef>& displayItems)
    : _state(state), _displayItems(displayItems)
{
    _gridDataSource = CreateItemSource();
}

std::optional<RowList> DataStructure::CreateItemSource()
{
    if (_displayItems.IsEmpty())
        return std::nullopt;

    int greatest = 0;
    // The deepest nodes alone decide the rows; nodes higher up just add columns, so their values
    // repeat on the rows below them.
    for (const auto& node : _displayItems)
        greatest = std::max(greatest, node->Depth());
    List<NodeRef> deepest;
    for (const auto& node : _displayItems)
        if (node->Depth() == greatest)
            deepest.push_back(node);

    // A selected list of references is a level of its own; a selected list of values or a plain member gives rows
    // of the objects that hold it.
    NodeRef last;
    for (const auto& node : deepest)
        if (isReferenceList(*node))
            last = node;
    // For a node with the path A B C, a reference list gives rows at level C, and another node
    // gives rows at B, its parent. Among several reference lists the last one decides.
    if (last) {
        _nodeNames = last->NodePath();
    } else {
        for (const auto& node : deepest)
            if (node->IsPlural())
                last = node;
        _nodeNames = last ? last->ParentNodePath() : deepest.front()->ParentNodePath();
    }

    _usedNodeItems.clear();
    RowList rows{MakeRef<RowItem>()};
    NodeRef node = _state.RootNode();
    for (int level = 0; level < _nodeNames.Count(); ++level) {
        if (level > 0)
            node = node ? node->FindChild(_nodeNames[level]) : nullptr;
        RowList next;
        // Rows are extended one at a time because CreateStructure takes the owner from the first
        // row it gets. Two objects with three entries and none give 3 + 1 = 4 rows.
        for (const auto& row : rows)
            next.Append(CreateStructure(level, node, RowList{row}));
        rows = std::move(next);
    }
    _structureSource = std::move(rows);
    for (int position = 0; position < _structureSource.Count(); ++position)
        _structureSource[position]->SetRowIndex(position);
    return CreateSourceFromStructure();
}

RowList DataStructure::CreateStructure(int level, NodeRef node, RowList rows)
{
    if (level >= _nodeNames.Count())
        return rows;

    models::MemberValue value;
    Instance valueInstance;
    Instance parent;
    // The last cell's object is the owner whose member this level reads. Without an owner the
    // level is the first one, and the value is the project itself.
    if (!rows.IsEmpty() && !rows.front()->Columns().IsEmpty()) {
        const Instance& owner = rows.front()->Columns().back()->ClassInstance();
        const auto object = owner.Object();
        const auto property = object ? ModelAccess::FindProperty(*object, _nodeNames[level]) : nullptr;
        if (property)
            valueInstance = ModelAccess::ReadInstance(*object, *property);
        parent = owner;
    } else {
        if (_state.Project())
            valueInstance = Instance(Ref<models::DocumentObject>(_state.Project()));
        rows = RowList{MakeRef<RowItem>()};
    }

    List<Ref<StructureColumn>> columns;
    // A missing value, or a node that is not plural, leads to a single cell, so the row stays. A
    // plural node whose value is no collection adds no cell, and its row drops out.
    if (!valueInstance.IsNothing() && node && node->IsPlural()) {
        if (valueInstance.IsCollection()) {
            const int count = valueInstance.Count();
            if (count < 1) {
                // An empty collection still gives one row, so that a first object can be added to it.
                columns.push_back(MakeRef<StructureColumn>(Instance(), node, valueInstance));
            } else {
                // Each cell keeps the collection as its parent instance, so that an element can
                // later be removed from it or another added.
                for (int position = 0; position < count; ++position)
                    columns.push_back(
                        MakeRef<StructureColumn>(Instance(valueInstance.At(position).Object()), node, valueInstance));
            }
        }
    } else {
        columns.push_back(MakeRef<StructureColumn>(valueInstance, node, parent));
    }

    RowList result;
    for (const auto& column : columns)
        for (const auto& row : rows) {
            // Each new cell goes on its own copy of the row: one row and three elements become
            // three rows with the same cells above.
            auto copy = row->Copy();
            copy->AddItem(column);
            result.push_back(std::move(copy));
        }
    return result;
}

std::optional<RowList> DataStructure::CreateSourceFromStructure()
{
    if (_structureSource.IsEmpty() || !_structureSource.front() || _structureSource.front()->Columns().IsEmpty())
        return std::nullopt;

    RowList result;
    for (int row = 0; row < _structureSource.Count(); ++row)
        result.push_back(MakeRef<RowItem>());
    _usedNodeItems.clear();
    // The first row can stand for all of them, since each level adds exactly one cell to a row.
    const auto levels = _structureSource.front()->Columns();
    for (int level = 0; level < levels.Count(); ++level) {
        const NodeRef levelNode = levels[level]->ParentNode();
        List<NodeRef> nodes;
        // Other nodes are shown at the level of their parent; a reference list is shown at its own
        // level, after them.
        for (const auto& node : _displayItems)
            if (!isReferenceList(*node) && levelNode && node->ParentNodePath() == levelNode->NodePath())
                nodes.push_back(node);
        for (const auto& node : _displayItems)
            if (isReferenceList(*node) && levelNode && node->NodePath() == levelNode->NodePath())
                nodes.push_back(node);

        for (const auto& node : nodes) {
            _usedNodeItems.push_back(node);
            for (int row = 0; row < _structureSource.Count(); ++row) {
                const auto& cell = *_structureSource[row]->Columns()[level];
                result[row]->AddItem(makeCell(*node, cell));
                result[row]->SetRowIndex(row);
            }
        }
    }
    return result;
}

Ref<ColumnBase> DataStructure::makeCell(const TreeViewNodeExtension& node, const ColumnBase& level) const
{
    const NodeRef member(const_cast<TreeViewNodeExtension&>(node));
    if (!node.EditRule().ReferOnly)
        return MakeRef<PrimitiveColumn>(member, level.ParentNode(), level.ClassInstance(), level.ParentInstance(),
                                        _state);
    // In a reference list the level already stands on the referenced object and its parent
    // instance is the list, so both are passed on unchanged.
    if (node.IsPlural()) {
        if (node.IsAnyClass())
            return MakeRef<ReferObjectColumn>(member, level.ParentNode(), level.ClassInstance(), level.ParentInstance(),
                                              _state);
        return MakeRef<ReferClassColumn>(member, level.ParentNode(), level.ClassInstance(), level.ParentInstance(),
                                         _state);
    }
    // A single reference: the cell stands on the referenced object, held by the level's object.
    Instance target;
    // Without an owner the target stays empty, but the cell is still made, so that the rows keep
    // the same number of columns.
    if (const auto owner = level.ClassInstance().Object())
        if (const auto property = ModelAccess::FindProperty(*owner, node.Content()))
            target = ModelAccess::ReadInstance(*owner, *property);
    if (node.IsAnyClass())
        return MakeRef<ReferObjectColumn>(member, level.ParentNode(), target, level.ClassInstance(), _state);
    return MakeRef<ReferClassColumn>(member, level.ParentNode(), target, level.ClassInstance(), _state);
}

bool DataStructure::RemoveDataSourceRecord(const RowItem& row, const TreeViewNodeExtension& node)
{
    if (row.Columns().IsEmpty())
        throw InvalidOperationError("The row has no cells.");
    const auto& last = *row.Columns().back();
    // The row must come from this structure's own grid, as its index is used without a range test.
    const auto& structureRow = *_structureSource[row.RowIndex()];
    if (structureRow.Columns().Count() < 2)
        throw InvalidOperationError("The row has no object of its own.");
    const Instance owner = structureRow.Columns()[structureRow.Columns().Count() - 2]->ClassInstance();
    Instance item = structureRow.Columns().back()->ClassInstance();

    Instance collection;
    if (last.Node() && isReferenceList(*last.Node())) {
        // Only the reference goes; the object stays where it lives.
        if (!last.Node()->IsAnyClass())
            return false;
        item = last.ClassInstance();
        collection = last.ParentInstance();
    } else if (const auto object = owner.Object()) {
        if (const auto property = ModelAccess::FindProperty(*object, node.Content()))
            collection = ModelAccess::ReadInstance(*object, *property);
    }
    const auto element = item.Object();
    // The row of an empty collection has no element, so the result is false and nothing is
    // removed.
    return element && collection.Remove(*element);
}

} // namespace quorvik::app
