#include "app/bulk/engine/tree_view_factory.h"

#include "app/bulk/engine/state_mode.h"
#include "models/document/project.h"

namespace quorvik::app {

using models::ValueKind;

TreeViewFactory::TreeViewFactory(StateMode& state)
    : _state(state), _originalTreeViewNode(MakeRef<TreeViewNodeExtension>())
{
}

const List<ValueKind>& TreeViewFactory::BasicCodes()
{
    static const List<ValueKind> codes = {ValueKind::Flag,   ValueKind::Text, ValueKind::Integer,    ValueKind::Long,
                                          ValueKind::Number, ValueKind::Date, ValueKind::Enumeration};
    return codes;
}

const models::ClassInfo& TreeViewFactory::RootClass()
{
    return models::Project::StaticClass();
}

Ref<TreeViewNodeExtension> TreeViewFactory::CreateRootNode()
{
    auto root = MakeRef<TreeViewNodeExtension>(std::string(RootNodeName));
    root->SetElementClass(&RootClass());
    return root;
}

NodeRef TreeViewFactory::GetMember(Ptr<const models::ClassInfo> type, NodeRef parent, int depth)
{
    if (depth <= 0 || !type || !parent)
        return parent;
    List<Ptr<const EditRuleAttributeExtension>> rules;
    for (const auto& rule : _state.EditRule().EditRuleList())
        if (rule.ParentClass() == parent->Class())
            rules.push_back(rule);
    try {
        for (const auto& property : type->Members())
            addMember(property, *parent, rules, depth);
    } catch (const std::exception&) {
        // A class that cannot be walked keeps the nodes made so far.
    }
    return parent;
}

namespace {

/// The class whose members a node's children would stand for: the class of an object, or of a list's elements.
Ptr<const models::ClassInfo> elementClassOf(const models::ValueType& type)
{
    const models::ValueType& element = type.IsPlural() && type.element ? *type.element : type;
    if (element.kind != ValueKind::Object || !element.objectClass)
        return nullptr;
    return &element.objectClass();
}

bool isUniversal(Ptr<const models::ClassInfo> elementClass)
{
    return elementClass.Get() == &models::DocumentObject::StaticClass();
}

} // namespace

void TreeViewFactory::addMember(const models::MemberInfo& property, TreeViewNodeExtension& parent,
                                const List<Ptr<const EditRuleAttributeExtension>>& rules, int depth)
{
    // The stored forms of other members and the back references are no properties a user edits.
    if (property.isInternal)
        return;
    Ptr<const EditRuleAttributeExtension> rule;
    for (const auto& candidate : rules)
        if (candidate->PropertyName() == property.name) {
            rule = candidate;
            break;
        }
    if (rule && rule->Ignore)
        return;
    // Pictures, the free-form values and lists of plain values have no members to edit.
    const ValueKind kind = property.type->kind;
    if (kind == ValueKind::Binary || kind == ValueKind::Extended)
        return;
    if (property.type->IsPlural() && !elementClassOf(*property.type))
        return;

    auto node = MakeRef<TreeViewNodeExtension>(parent.NodePath(), property,
                                               rule ? std::optional<EditRuleAttributeExtension>(*rule) : std::nullopt);
    const auto elementClass = elementClassOf(*property.type);
    node->SetElementClass(elementClass);
    // A reference that may point to objects of several classes names them in its rule; such a member is a leaf
    // of the class "Object", whatever base its classes share. Any other member of no particular class is left out.
    const bool anyClass = rule && rule->ReferOnly && !rule->ObjectType.IsEmpty();
    if (anyClass || isUniversal(elementClass)) {
        if (!anyClass)
            return;
        node->SetClass(TreeViewNodeExtension::ANY_CLASS);
        parent.AppendChild(std::move(node));
        return;
    }
    const NodeRef added = node;
    parent.AppendChild(std::move(node));
    if (elementClass && !(rule && rule->ReferOnly))
        GetMember(elementClass, added, depth - 1);
}

void TreeViewFactory::SetReferPath(const List<NodeRef>& nodes)
{
    const auto& dictionary = _state.EditRule().ReferencedDic();
    const auto pathsOf = [](const ReferencedClass& entry) {
        List<NodePath> paths;
        for (const auto& node : entry.Nodes)
            paths.push_back(node->NodePath());
        return paths;
    };
    for (const auto& node : nodes) {
        const auto& rule = node->EditRule();
        if (!rule.ReferOnly || !node->ReferencePath().IsEmpty())
            continue;
        if (!node->IsAnyClass()) {
            if (const auto entry = _state.EditRule().FindReferenced(node->Class()))
                node->SetReferencePath({{node->Class(), pathsOf(*entry)}});
            continue;
        }
        if (rule.ObjectType.IsEmpty())
            continue;
        List<ReferenceTarget> targets;
        for (const auto& entry : dictionary) {
            const bool listed = std::ranges::any_of(
                rule.ObjectType, [&](models::ClassHandle handle) { return handle().Name() == entry.Class; });
            if (listed)
                targets.push_back({entry.Class, pathsOf(entry)});
        }
        node->SetReferencePath(std::move(targets));
    }
}

} // namespace quorvik::app
