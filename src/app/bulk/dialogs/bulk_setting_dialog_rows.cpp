/*
 * Decides where elements of the document's collections may be added or deleted through a grid row,
 * and does it. The last cell of a row is decisive: its node, or the plural parent of that node,
 * names the collection. CanAddCell and CanAddDelPlural only ask, while AddMain and DeleteMain
 * change the data through the structure or a DataCollector and then rebuild the rows.
 * CreateValueList and GetAddItem let callers find the row that such a change brought.
 */
#include "app/bulk/dialogs/bulk_setting_dialog.h"

#include "app/bulk/dialogs/my_ex_data_grid_bulk.h"
#include "app/bulk/engine/data_collector.h"
#include "app/controls/texts.h"
#include "models/document/assets/agent.h"

#include <fmt/format.h>

namespace quorvik::app {

namespace {

/// The number of elements of a collection; none for anything that is no collection.
std::optional<int> countOf(const Instance& instance)
{
    return instance.IsCollection() ? std::optional(instance.Count()) : std::nullopt;
}

// Joins the steps of the path with blanks, \"a\" and \"b\" to \"a b\", the form in which it is
// compared with OPERATION_AREA_PATH.
std::string spacedPath(const TreeViewNodeExtension& node)
{
    return fmt::format("{}", fmt::join(node.NodePath(), " "));
}

bool isReferenceList(const TreeViewNodeExtension& node)
{
    return node.IsPlural() && node.EditRule().ReferOnly;
}

bool isArrayNode(const TreeViewNodeExtension& node)
{
    return node.ClassType() && node.ClassType()->kind == models::ValueKind::Array;
}

/// An object of the bare class, which only a reference list of objects of any class may hold for a moment.
bool isBareObject(const Instance& instance)
{
    // The class is compared by address, so an object of a derived class does not count.
    const auto object = instance.Object();
    return object && &object->Class() == &models::DocumentObject::StaticClass();
}

} // namespace

// Rows that stand for an element of an empty collection

bool BulkSettingDialog::CanAddCell(const RowItem& row) const
{
    if (row.Columns().IsEmpty())
        return false;
    const ColumnBase& last = *row.Columns().back();
    const NodeRef node = last.Node();
    const NodeRef parent = last.ParentNode();
    if (!node)
        return false;
    const auto parentCount = countOf(last.ParentInstance());
    const bool operationArea = spacedPath(*node) == OPERATION_AREA_PATH;
    if (!node->IsPlural()) {
        if (parent && parent->IsPlural()) {
            if (node->EditRule().ReferOnly) {
                // A reference keeps its list in the cell's own instance, so that count is asked
                // instead of the parent's.
                const auto ownCount = countOf(last.ClassInstance());
                return ownCount && *ownCount == 0;
            }
            return parentCount && *parentCount == 0;
        }
        return operationArea && (!parentCount || *parentCount == 0);
    }
    if (operationArea)
        return !parentCount || *parentCount == 0;
    return node->EditRule().ReferOnly && parentCount && *parentCount == 0;
}

// Gives the pair of add and delete for the row's last cell. Adding mostly needs an instance to add
// to, deleting one that can be removed. At the end the edit rules of the collection's node can
// take these rights away again.
std::pair<bool, bool> BulkSettingDialog::CanAddDelPlural(const RowItem& row) const
{
    if (row.Columns().IsEmpty())
        return {false, false};
    const ColumnBase& last = *row.Columns().back();
    const NodeRef node = last.Node();
    const NodeRef parent = last.ParentNode();
    if (!node)
        return {false, false};
    bool add = false;
    bool remove = false;
    // The node whose rules count at the end: the reference list itself, or the plural parent of a
    // single node.
    NodeRef tested;
    if (node->IsPlural()) {
        if (!node->EditRule().ReferOnly)
            return {false, false};
        tested = node;
        if (spacedPath(*node) == OPERATION_AREA_PATH && node->Class() == "Arc" && isArrayNode(*node)) {
            // The structure row holds the agent on the level above its arcs.
            const RowList& structure = _structure ? _structure->StructureSource() : RowList();
            // The structure row is looked up by the same row index; an index outside the structure
            // gives null, and then neither right is granted here.
            const Ptr<RowItem> level =
                row.RowIndex() >= 0 && row.RowIndex() < structure.Count() ? structure[row.RowIndex()].Get() : nullptr;
            const int count = level ? level->Columns().Count() : 0;
            // With four cells in the structure row, the agent is sought in cell 2, the one before
            // the last. Fewer than two cells, or an object of another class, leave both rights
            // false.
            const auto owner = count >= 2 ? level->Columns()[count - 2]->ClassInstance().Object() : nullptr;
            if (const auto* agent = dynamic_cast<const models::Agent*>(owner.Get())) {
                add = true;
                // An agent without an operation area, or with an empty one, can still get a first
                // arc but has none to delete.
                remove = agent->OperationArea() && !agent->OperationArea()->IsEmpty();
            }
        } else {
            add = !last.ParentInstance().IsNothing();
            remove = !last.ClassInstance().IsNothing();
        }
    } else {
        if (!parent || !parent->IsPlural())
            return {false, false};
        tested = parent;
        if (node->EditRule().ReferOnly) {
            const RowList& structure = _structure ? _structure->StructureSource() : RowList();
            const Ptr<RowItem> level =
                row.RowIndex() >= 0 && row.RowIndex() < structure.Count() ? structure[row.RowIndex()].Get() : nullptr;
            // For a single reference, the right to add comes from the structure row, while the
            // right to delete comes from the grid row's own cell.
            add = level && !level->Columns().IsEmpty() && !level->Columns().back()->ParentInstance().IsNothing();
            remove = !last.ParentInstance().IsNothing();
        } else {
            add = !last.ParentInstance().IsNothing();
            remove = !last.ClassInstance().IsNothing();
        }
    }
    // Read-only takes both rights away; DisableNew below takes only the right to add, so existing
    // elements can still be deleted.
    if (tested->IsReadOnly())
        return {false, false};
    if (tested->EditRule().DisableNew)
        add = false;
    return {add, remove};
}

// Adding and deleting

bool BulkSettingDialog::AddMain(RowItem& row)
{
    try {
        if (row.Columns().IsEmpty() || !_structure) {
            SetMessageText(Texts::Get("BulkSettingsDialog__AddFailed_ErrorMessage"));
            return false;
        }
        ColumnBase& last = *row.Columns().back();
        const NodeRef node = last.Node();
        const NodeRef parent = last.ParentNode();
        NodeRef target;
        if (node && !node->IsPlural()) {
            if (parent && parent->IsPlural())
                target = parent;
        } else if (node && node->EditRule().ReferOnly)
            target = node;
        // The rules of CanAddDelPlural are tested again here, because AddForImport comes without
        // asking it first.
        if (!target || target->IsReadOnly() || target->EditRule().DisableNew) {
            SetMessageText(Texts::Get("BulkSettingsDialog__AddFailed_ErrorMessage"));
            return false;
        }

        DataCollector collector(*_structure, &row, _state);
        bool produced = false;
        // Three ways lead to a new element: an arc in an agent's operation area, a reference in a
        // list of any class, and an object in an ordinary collection.
        if (node->IsPlural()) {
            if (!target->IsAnyClass()) {
                // The operation area's arcs are the one array that can grow here; every other
                // plural node that is not of any class is refused.
                if (!isArrayNode(*node) || spacedPath(*node) != OPERATION_AREA_PATH || node->Class() != "Arc") {
                    SetMessageText(Texts::Get("BulkSettingsDialog__AddFailed_ErrorMessage"));
                    return false;
                }
                produced = collector.CreateNewArray(&row, last, false).has_value();
                SetMessageText(QString::fromStdString(collector.MessageText()));
            } else {
                // The lists of this document hold objects of their own classes only, so the new element refers to
                // an object that is there already, as every new reference of the bulk settings does; the user
                // then types the one meant.
                const Instance list = last.ParentInstance();
                const List<Ref<models::DocumentObject>> current = list.Objects();
                Ref<models::DocumentObject> placeholder;
                // The classes are tried in the order of the reference path, and the first that
                // yields an object supplies the placeholder.
                for (const ReferenceTarget& candidate : node->ReferencePath()) {
                    placeholder = DataCollector::GetReferedDataForDummy(candidate.Class, _state, &current);
                    if (placeholder)
                        break;
                }
                // Tested before Append, so a list without a fitting object stays unchanged.
                if (!placeholder || !list.IsCollection()) {
                    SetMessageText(Texts::Get("BulkSettingsDialog__AddFailed_ErrorMessage"));
                    return false;
                }
                list.Append(placeholder);
                produced = true;
            }
        } else {
            produced = collector.CreateNewCollection(&row, last).has_value();
            SetMessageText(QString::fromStdString(collector.MessageText()));
            // A message from the collector ends the work before the rebuild, and the rows stay as
            // they are.
            if (!_messageText.isEmpty())
                return false;
        }
        // Covers the case where nothing was made and no reason was given, which would otherwise
        // pass for success.
        if (_messageText.isEmpty() && !produced)
            SetMessageText(Texts::Get("BulkSettingsDialog__ProcessingFailed_ErrorMessage"));
        rebuildAll();
        refreshLayoutMemberNames();
        return _messageText.isEmpty();
    } catch (const std::exception& failure) {
        SetMessageText(Texts::Get("BulkSettingsDialog__DefaultErrorMessage") + QString::fromStdString(failure.what()));
        return false;
    }
}

// Removes the element behind the row's last cell. The collection is found as in AddMain: a
// reference list is its own target, a single node uses its plural parent. Success returns straight
// after the rebuild; what fails further down ends in the common refresh with an error message.
bool BulkSettingDialog::DeleteMain(RowItem& row)
{
    try {
        if (row.Columns().IsEmpty() || !_structure) {
            SetMessageText(Texts::Get("BulkSettingsDialog__DataGetFailed_ErrorMessage"));
            return false;
        }
        ColumnBase& last = *row.Columns().back();
        const NodeRef node = last.Node();
        const NodeRef parent = last.ParentNode();
        NodeRef target;
        if (node && node->IsPlural() && node->EditRule().ReferOnly)
            target = node;
        else if (node && !node->IsPlural() && parent && parent->IsPlural())
            target = parent;
        if (!target) {
            SetMessageText(Texts::Get("BulkSettingsDialog__DataGetFailed_ErrorMessage"));
            return false;
        }

        if (isArrayNode(*target)) {
            // Only an agent's operation area is an array whose elements are removed one by one.
            if (spacedPath(*node) == OPERATION_AREA_PATH) {
                DataCollector collector(*_structure, &row, _state);
                // The same call as in AddMain, but with true as its last argument, here takes the
                // arc away. An empty message from the collector means that it worked.
                collector.CreateNewArray(&row, last, true);
                if (collector.MessageText().empty()) {
                    rebuildAll();
                    refreshLayoutMemberNames();
                    return true;
                }
            }
        } else if (_structure->RemoveDataSourceRecord(row, *target)) {
            rebuildAll();
            refreshLayoutMemberNames();
            return true;
        }
        // Reached when the removal was refused, also for arrays other than the operation area. The
        // message is set after the refresh, so it is the last thing put in place.
        rebuildColumns();
        SetItemsSource();
        refreshLayoutMemberNames();
        SetMessageText(Texts::Get("BulkSettingsDialog__ProcessingFailed_ErrorMessage"));
        return false;
    } catch (const std::exception& failure) {
        SetMessageText(Texts::Get("BulkSettingsDialog__DefaultErrorMessage") + QString::fromStdString(failure.what()));
        return false;
    }
}

// Copies the texts of all rows, not just the shown ones, so the list can be compared after a
// rebuild has replaced the rows.
List<List<std::string>> BulkSettingDialog::CreateValueList() const
{
    List<List<std::string>> texts;
    for (const Ref<RowItem>& row : DGrid_Bulk->AllItemSource()) {
        List<std::string> cells;
        for (const Ref<ColumnBase>& cell : row->Columns())
            cells.push_back(cell->ValueText());
        texts.push_back(std::move(cells));
    }
    return texts;
}

// Gives the position of the first row in after that has no partner in before, or nothing when all
// have one. Each old row can serve as partner only once, which makes doubles work: with before A,
// B and after A, A, B, the first A uses up the old A and the second is reported, position 1.
std::optional<int> BulkSettingDialog::GetAddItem(const List<List<std::string>>& before,
                                                 const List<List<std::string>>& after)
{
    const auto joined = [](const List<std::string>& cells) { return fmt::format("{}", fmt::join(cells, "")); };
    std::vector<bool> matched(before.size(), false);
    for (int position = 0; position < after.Count(); ++position) {
        const std::string key = joined(after[position]);
        bool found = false;
        for (int old = 0; old < before.Count() && !found; ++old) {
            if (!matched[static_cast<std::size_t>(old)] && joined(before[old]) == key) {
                matched[static_cast<std::size_t>(old)] = true;
                found = true;
            }
        }
        if (!found)
            return position;
    }
    return std::nullopt;
}

// Takes objects of the bare class out of their collections again. Having nothing to remove counts
// as success; only an exception gives false.
bool BulkSettingDialog::RemoveDummyObjectData()
{
    try {
        // Without a reference list among the displayed nodes no row can qualify, so the rows are
        // not searched at all.
        if (!std::ranges::any_of(_displayNodeItems, [](const NodeRef& node) { return isReferenceList(*node); }))
            return true;
        for (const Ref<RowItem>& row : DGrid_Bulk->AllItemSource()) {
            const bool holdsOne = std::ranges::any_of(row->Columns(), [](const Ref<ColumnBase>& cell) {
                return cell->Node() && isReferenceList(*cell->Node()) && isBareObject(cell->ClassInstance());
            });
            if (!holdsOne)
                continue;
            // The row qualified through a reference list, but all its cells are looked at, and
            // each bare object whose parent is a collection is removed from it.
            for (const Ref<ColumnBase>& cell : row->Columns())
                if (isBareObject(cell->ClassInstance()) && cell->ParentInstance().IsCollection())
                    cell->ParentInstance().Remove(*cell->ClassInstance().Object());
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// AddMain and DeleteMain call this after their rebuild, so that the layout member names are set
// from the changed data.
void BulkSettingDialog::refreshLayoutMemberNames()
{
    _state.SetLayoutMemberNameList(false);
}

} // namespace quorvik::app
