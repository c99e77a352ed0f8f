/*
 * Creates the object behind a new grid row and puts it in the list or array it belongs to.
 * CreateNewCollection finds the list through a row's last cell, has the factory make an element
 * and hands it to AddMethod. CreateNewArray serves the operation area, where AddArcArray and
 * RemoveArcArray write the whole array back to its owner. GetReferedData and
 * GetReferedDataForDummy search the project for an existing object to refer to. Both creators
 * clear the outcome fields first, so class name, new instance and message belong to the last call.
 */
#include "app/bulk/engine/data_collector.h"

#include "app/bulk/engine/state_mode.h"
#include "app/controls/texts.h"
#include "models/document/document.h"

namespace quorvik::app {

using models::MemberValue;

namespace {

constexpr std::string_view OPERATION_AREA_PATH = "Project Assets Agents OperationArea";
constexpr std::string_view OPERATION_AREA = "OperationArea";

std::string text(const char* id)
{
    return Texts::Get(id).toStdString();
}

// A member that the class does not have counts as not set, the same as one whose value is absent.
// The const_cast is there because the property getter takes a mutable object.
bool referenceSet(const models::DocumentObject& object, std::string_view member)
{
    const auto property = ModelAccess::FindProperty(object, member);
    return property && !property->get(const_cast<models::DocumentObject&>(object)).IsAbsent();
}

/// Whether a new element is complete enough to be added to its list.
bool isMade(std::string_view className, const Ref<models::DocumentObject>& element)
{
    if (!element)
        return false;
    // Both references are needed: an activity with a Station but no Process is refused. Classes
    // not named here pass as soon as the element exists.
    if (className == "StationActivity" || className == "TransportActivity")
        return referenceSet(*element, "Station") && referenceSet(*element, "Process");
    if (className == "Member")
        return referenceSet(*element, "Agent") && referenceSet(*element, "WorkingHourGroup");
    return true;
}

std::string joinedWithBlanks(const NodePath& path)
{
    std::string joined;
    for (int position = 0; position < path.Count(); ++position)
        joined += (position > 0 ? " " : "") + path[position];
    return joined;
}

} // namespace

DataCollector::DataCollector(DataStructure& structure, Ptr<RowItem> selectedRow, StateMode& state)
    : _structure(structure), _selectedRowItem(selectedRow), _state(state), _factory(state)
{
    InitializeProperty();
}

void DataCollector::InitializeProperty()
{
    _className.clear();
    _newInstance = {};
    _messageText.clear();
}

NodeRef DataCollector::pluralNode(const ColumnBase& cell)
{
    if (cell.Node() && cell.Node()->IsPlural())
        return cell.Node();
    if (cell.ParentNode() && cell.ParentNode()->IsPlural())
        return cell.ParentNode();
    return nullptr;
}

std::optional<Instance> DataCollector::CreateNewCollection(Ptr<RowItem> row, ColumnBase& cell)
{
    InitializeProperty();
    const NodeRef node = pluralNode(cell);
    // Arrays are turned away here without a message; they go through CreateNewArray, which
    // replaces them as a whole.
    if (!node || !node->ClassType() || node->ClassType()->kind == models::ValueKind::Array)
        return std::nullopt;
    const Ptr<RowItem> source = row ? row : _selectedRowItem;
    if (!source || source->Columns().IsEmpty())
        return std::nullopt;
    // The last cell belongs to the deepest level shown, and its parent instance is the list
    // itself. This holds for an empty list too, whose row has no object but still carries the
    // collection.
    const Instance list = source->Columns().back()->ParentInstance();
    if (!list.IsCollection() || !list.ElementClass())
        return std::nullopt;
    _className = std::string(list.ElementClass()->Name());

    Ref<models::DocumentObject> element;
    if (_className == "StationActivity")
        element = _factory.StationActivityClassNew(node, list);
    else if (_className == "TransportActivity")
        element = _factory.TransportActivityClassNew(node, list);
    else if (_className == "Member")
        element = _factory.MemberClassNew(node, list);
    else if (_className == "Material")
        element = _factory.MaterialClassNew(node, list);
    else if (_className == "Goal")
        element = _factory.GoalClassNew(node, list);
    else if (_className == "Order")
        element = _factory.OrderClassNew(node, list);
    else if (_className == "StationStatus")
        element = _factory.StationStatusClassNew(node, list);
    else if (_className == "Inventory")
        element = _factory.InventoryClassNew(node, list);
    else
        element = _factory.CreateArgInstance(node, list);

    // An incomplete element is refused before AddMethod runs, and the factory's own text follows
    // the general one to give the reason.
    if (!isMade(_className, element)) {
        _messageText = text("BulkSettingsDialog__ProcessingFailed_ErrorMessage") + _factory.MessageText();
        return std::nullopt;
    }
    _newInstance = MemberValue(element);
    return AddMethod(list, element);
}

std::optional<Instance> DataCollector::AddMethod(const Instance& list, Ref<models::DocumentObject> element)
{
    if (list.IsNothing())
        return std::nullopt;
    // Only lists add; an array is replaced as a whole.
    if (!element || !list.IsList()) {
        _messageText = text("BulkSettingsDialog__ProcessingFailed_ErrorMessage");
        return std::nullopt;
    }
    try {
        list.Append(std::move(element));
    } catch (const std::exception& failure) {
        _messageText = text("BulkSettingsDialog__ProcessingFailed_ErrorMessage") + failure.what();
    }
    return list;
}

Ptr<RowItem> DataCollector::structureRow() const
{
    if (!_selectedRowItem)
        return nullptr;
    // Structure rows and grid rows share their positions, so the index of the selected grid row
    // finds its structure row. The range test turns away an index that does not fit, such as 3
    // with three rows.
    const auto& rows = _structure.StructureSource();
    const int index = _selectedRowItem->RowIndex();
    return index >= 0 && index < rows.Count() ? Ptr<RowItem>(rows[index]) : nullptr;
}

// The last cell of a structure row stands for the array entry, the one before it for the object
// that holds the array. Callers must first make sure that the row exists and has at least two
// cells, since neither is tested here.
Ref<models::DocumentObject> DataCollector::operationAreaOwner() const
{
    const auto row = structureRow();
    const auto& cells = row->Columns();
    return cells[cells.Count() - 2]->ClassInstance().Object();
}

std::optional<Instance> DataCollector::CreateNewArray(Ptr<RowItem>, ColumnBase& cell, bool remove)
{
    InitializeProperty();
    const NodeRef node = pluralNode(cell);
    if (!node)
        return std::nullopt;
    // Any other array is handed back as it is and leaves no message.
    if (joinedWithBlanks(node->NodePath()) != OPERATION_AREA_PATH)
        return cell.ParentInstance();

    std::optional<Instance> result;
    try {
        if (remove) {
            if (auto remaining = RemoveArcArray(cell)) {
                MemberValue::Array arcs;
                for (auto& arc : remaining.value())
                    arcs.push_back(MemberValue(arc));
                _newInstance = MemberValue(std::move(arcs));
                // The owner needs no test here, because RemoveArcArray returns a value only after
                // it has found the row, the owner and the property.
                const auto owner = operationAreaOwner();
                result = Instance::Collection(owner, *ModelAccess::FindProperty(*owner, OPERATION_AREA));
            }
        } else if (auto arc = AddArcArray()) {
            _newInstance = MemberValue(arc);
            result = cell.ParentInstance();
        }
    } catch (const std::exception&) {
        result.reset();
    }
    // The general text fills in where no step has left a more exact one; a missing arc, for
    // example, keeps its message about referenced data. A caught exception ends here as well.
    if (!result && _messageText.empty())
        _messageText = text("BulkSettingsDialog__ProcessingFailed_ErrorMessage");
    return result;
}

Ref<models::DocumentObject> DataCollector::AddArcArray()
{
    const auto row = structureRow();
    // With a single cell there is no owner before the last one, and operationAreaOwner would reach
    // outside the row.
    if (!row || row->Columns().Count() <= 1)
        return nullptr;
    const auto owner = operationAreaOwner();
    if (!owner) {
        _messageText = text("BulkSettingsDialog__DataGetFailed_ErrorMessage");
        return nullptr;
    }
    const auto property = ModelAccess::FindProperty(*owner, OPERATION_AREA);
    const MemberValue current = property ? property->get(*owner) : MemberValue();

    // The arcs are an array, which has no test of what it holds: the placeholder is the last arc there is.
    const auto arc = GetReferedDataForDummy("Arc", _state, nullptr);
    if (!arc) {
        _messageText = text("BulkSettingsDialog__InputFailed_NoReferencedDataMessage");
        return nullptr;
    }
    if (!property || !property->IsWritable()) {
        _messageText = text("BulkSettingsDialog__AddFailed_ErrorMessage");
        return nullptr;
    }
    // The new arc goes first and the old entries follow: C added to [A, B] gives [C, A, B]. An
    // absent array starts with the new arc alone.
    MemberValue::Array arcs{MemberValue(arc)};
    if (!row->Columns().back()->ParentInstance().IsNothing() && !current.IsAbsent())
        for (const auto& existing : current.As<MemberValue::Array>())
            arcs.push_back(existing);
    property->set(*owner, MemberValue(std::move(arcs)));
    return arc;
}

std::optional<List<Ref<models::DocumentObject>>> DataCollector::RemoveArcArray(ColumnBase& cell)
{
    const auto row = structureRow();
    if (!row || row->Columns().Count() <= 1)
        return std::nullopt;
    const auto owner = operationAreaOwner();
    const auto property = owner ? ModelAccess::FindProperty(*owner, OPERATION_AREA) : nullptr;
    const MemberValue current = property ? property->get(*owner) : MemberValue();
    if (!owner || row->Columns().back()->ParentInstance().IsNothing() || current.IsAbsent()) {
        _messageText = text("BulkSettingsDialog__DataGetFailed_ErrorMessage");
        return std::nullopt;
    }
    const auto removed = cell.ClassInstance().Object();
    List<Ref<models::DocumentObject>> remaining;
    MemberValue::Array arcs;
    // Entries are compared by object, so each one that refers to the cell's arc goes: removing C
    // from [C, A, C] leaves [A]. The two lists are filled together, one for the caller and one for
    // the property.
    for (const auto& existing : current.As<MemberValue::Array>())
        if (existing.Object() != removed) {
            remaining.push_back(existing.Object());
            arcs.push_back(existing);
        }
    property->set(*owner, MemberValue(std::move(arcs)));
    return remaining;
}

std::optional<List<Ref<DataStructure>>> DataCollector::GetReferedData(const List<NodeRef>& nodes, StateMode& state)
{
    List<Ref<DataStructure>> structures;
    for (const auto& node : nodes) {
        if (node->NodePath().IsEmpty())
            return std::nullopt;
        const auto& key =
            node->EditRule().KeyProperty().empty() ? EditRuleInfo::DefaultKeyProperty : node->EditRule().KeyProperty();
        const NodePath target = TreeViewNodeExtension::MakeNodePath(node->NodePath(), key);
        NodeRef found = state.RootNode();
        // The walk starts at position 1 because position 0 is the root, which is already in hand.
        // A target of four names takes three steps, and a missing child ends the whole search
        // without a partial list.
        for (int position = 1; found && position < target.Count(); ++position)
            found = found->FindChild(target[position]);
        if (!found)
            return std::nullopt;
        structures.push_back(MakeRef<DataStructure>(state, List<NodeRef>{found}));
    }
    return structures;
}

Ref<models::DocumentObject> DataCollector::GetReferedDataForDummy(std::string_view className, StateMode& state,
                                                                  const List<Ref<models::DocumentObject>>* current)
{
    const auto entry = state.EditRule().FindReferenced(className);
    if (!entry || entry->Nodes.IsEmpty())
        return nullptr;
    const auto structures = GetReferedData(entry->Nodes, state);
    if (!structures)
        return nullptr;
    List<Ref<models::DocumentObject>> candidates;
    for (const auto& structure : structures.value()) {
        if (!structure->GridDataSource())
            continue;
        for (const auto& row : structure->GridDataSource().value()) {
            if (row->Columns().IsEmpty())
                continue;
            // The structure was built from one key node, so the first cell leads to the object
            // that holds the key. The row of an empty collection has no object and is passed over,
            // and an object met in several rows counts once.
            const auto object = row->Columns().front()->ClassInstance().Object();
            if (object && !candidates.Contains(object))
                candidates.push_back(object);
        }
    }
    if (candidates.IsEmpty())
        return nullptr;
    // With candidates [A, B, C], a current list of [A] gives B, and one that holds all three falls
    // through to C.
    if (current)
        for (const auto& candidate : candidates)
            if (!current->Contains(candidate))
                return candidate;
    return candidates.back();
}

} // namespace quorvik::app
