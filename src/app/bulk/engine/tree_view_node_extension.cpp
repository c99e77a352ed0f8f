/*
 * Implements the nodes of the project tree and the lookup of nodes by path. A node takes its path
 * from its parent's path when it is constructed, but its depth comes from the parent link that
 * AppendChild sets. ResolveNodePathTexts splits texts into paths and hands them to
 * ResolveNodePaths, which walks down from the root with FindChild.
 */
#include "app/bulk/engine/tree_view_node_extension.h"

#include "app/bulk/engine/model_access.h"
#include "base/text.h"

namespace quorvik::app {

const std::string TreeViewNodeExtension::SplitMark = "/";

namespace {

// Matches paths joined without a separator: the segments Project and Layouts give ProjectLayouts.
// As a prefix it also covers everything below Layouts.
constexpr std::string_view LAYOUTS_PATH = "ProjectLayouts";
constexpr std::string_view PLACEMENT_CLASS = "PlacementBase";

std::string concatenated(const NodePath& path)
{
    std::string text;
    for (const auto& segment : path)
        text += segment;
    return text;
}

} // namespace

TreeViewNodeExtension::TreeViewNodeExtension() = default;

// The parent path of the root holds one empty segment, so it is not an empty list.
TreeViewNodeExtension::TreeViewNodeExtension(const std::string& rootClassName)
    : _content(rootClassName), _isExpanded(true),
      _class(rootClassName), _nodePath{rootClassName}, _parentNodePath{std::string()}, _isReadOnly(true)
{
}

// Without a rule the node gets a default one, so EditRule can be read on every node.
TreeViewNodeExtension::TreeViewNodeExtension(const app::NodePath& parentPath, const models::MemberInfo& property,
                                             std::optional<EditRuleAttributeExtension> rule)
    : _content(property.name), _class(ModelAccess::ClassName(*property.type)), _classType(property.type),
      _property(property), _nodePath(MakeNodePath(parentPath, std::string(property.name))), _parentNodePath(parentPath),
      // A list is changed in place, never replaced.
      _isReadOnly(!property.IsWritable() && property.type->kind != models::ValueKind::List),
      _isPlural(property.type->IsPlural()), _editRule(rule ? std::move(rule.value()) : EditRuleAttributeExtension())
{
    _isLayoutMember = concatenated(parentPath).starts_with(LAYOUTS_PATH) &&
                      property.name == EditRuleInfo::DefaultKeyProperty && property.declaringClass == PLACEMENT_CLASS;
}

NodePath TreeViewNodeExtension::MakeNodePath(const app::NodePath& parentPath, const std::string& name)
{
    app::NodePath path = parentPath;
    path.push_back(name);
    return path;
}

std::string TreeViewNodeExtension::JoinNodePath(const app::NodePath& path)
{
    std::string text;
    for (int position = 0; position < path.Count(); ++position) {
        if (position > 0)
            text += SplitMark;
        text += path[position];
    }
    return text;
}

std::string TreeViewNodeExtension::NodePathJoinSplitMark() const
{
    return JoinNodePath(_nodePath);
}

bool TreeViewNodeExtension::IsArrayOrCollection() const
{
    return _classType && _classType->IsPlural();
}

List<Ptr<TreeViewNodeExtension>> TreeViewNodeExtension::GetMandatoryFamilyNode() const
{
    List<Ptr<TreeViewNodeExtension>> family;
    // Goes from this node's level upwards, nearest level first, and includes the node itself if it
    // is mandatory. The root is left out because it has no parent whose children could be listed.
    for (const TreeViewNodeExtension* level = this; level && level->Depth() >= 1; level = level->_parent.Get()) {
        for (const auto& sibling : level->_parent->Children())
            if (sibling->EditRule().Mandatory)
                family.push_back(sibling);
    }
    return family;
}

void TreeViewNodeExtension::AppendChild(Ref<TreeViewNodeExtension> child)
{
    // Until this link is set, Depth returns 0 for the child.
    child->_parent = this;
    _children.push_back(std::move(child));
}

int TreeViewNodeExtension::Depth() const
{
    int depth = 0;
    for (auto parent = _parent; parent; parent = parent->_parent)
        ++depth;
    return depth;
}

Ptr<TreeViewNodeExtension> TreeViewNodeExtension::FindChild(std::string_view content) const
{
    for (const auto& child : _children)
        if (child->Content() == content)
            return child;
    return nullptr;
}

std::optional<List<Ptr<TreeViewNodeExtension>>> ResolveNodePaths(Ptr<TreeViewNodeExtension> root,
                                                                 const std::optional<List<NodePath>>& paths)
{
    if (!paths || paths->IsEmpty())
        return std::nullopt;
    List<Ptr<TreeViewNodeExtension>> nodes;
    for (const auto& path : paths.value()) {
        Ptr<TreeViewNodeExtension> node = root;
        for (int position = 1; node && position < path.Count(); ++position) {
            const auto child = node->FindChild(path[position]);
            // A missing segment ends the walk at the deepest node found instead of dropping the
            // path, so the result holds one entry per path, in the same order. The first segment
            // is not compared, since the walk starts at the root whatever it says.
            if (!child)
                break;
            node = child;
        }
        nodes.push_back(node);
    }
    return nodes;
}

std::optional<List<Ptr<TreeViewNodeExtension>>> ResolveNodePathTexts(Ptr<TreeViewNodeExtension> root,
                                                                     const List<std::string>& texts)
{
    constexpr std::string_view ROOT = "Project";
    if (texts.IsEmpty() || !texts[0].starts_with(ROOT) || texts[0].size() <= ROOT.size())
        return std::nullopt;
    // The character after Project in the first text serves as separator for all texts:
    // Project/Layouts/Name gives the slash. A first text that is just Project has no such
    // character and was turned away above.
    const char separator = texts[0][ROOT.size()];
    List<NodePath> paths;
    for (const auto& text : texts)
        paths.push_back(Split(text, separator));
    return ResolveNodePaths(root, paths);
}

} // namespace quorvik::app
