#include "app/bulk/engine/edit_rule_info.h"

#include "app/bulk/engine/tree_view_node_extension.h"

namespace quorvik::app {

const std::string EditRuleInfo::DefaultKeyProperty = "Name";

EditRuleAttributeExtension::EditRuleAttributeExtension(const models::EditRuleAttribute& rule)
    : models::EditRuleAttribute(rule), _keyProperty(EditRuleInfo::DefaultKeyProperty)
{
}

EditRuleInfo EditRuleInfo::CreateEditRuleList()
{
    EditRuleInfo result;
    List<EditRuleAttributeExtension> rules;
    for (const auto& modelClass : models::ClassInfo::All()) {
        // A class lists the rules of the members it inherits under its own name.
        for (const auto& member : modelClass->Members()) {
            if (!member.editRule)
                continue;
            EditRuleAttributeExtension rule(member.editRule.value());
            rule.SetParentClass(std::string(modelClass->Name()));
            rule.SetClassType(member.type);
            rule.SetPropertyName(std::string(member.name));
            rules.push_back(std::move(rule));
        }
    }
    result.SetEditRuleList(std::move(rules));
    return result;
}

bool EditRuleInfo::CreateReferencedDic(const List<Ptr<TreeViewNodeExtension>>& nodes)
{
    if (!_referencedDic.IsEmpty())
        return false;
    for (const auto& node : nodes) {
        const auto& rule = node->EditRule();
        if (!node->IsPlural() || rule.ReferOnly || !rule.ObjectType.IsEmpty())
            continue;
        const auto found = std::ranges::find(_referencedDic, node->Class(), &ReferencedClass::Class);
        if (found != _referencedDic.end())
            found->Nodes.push_back(node);
        else
            _referencedDic.push_back({node->Class(), {node}});
    }
    return true;
}

Ptr<const ReferencedClass> EditRuleInfo::FindReferenced(std::string_view className) const
{
    const auto found = std::ranges::find(_referencedDic, className, &ReferencedClass::Class);
    return found == _referencedDic.end() ? nullptr : &*found;
}

} // namespace quorvik::app
