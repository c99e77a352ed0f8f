#pragma once

#include "app/bulk/engine/edit_rule_info.h"

#include <optional>
#include <string>

namespace quorvik::app {

/// Names a node of the project tree: "Project", then the member names from the project down to the node. A list or
/// array member gives one segment, and the members of its elements follow it directly.
using NodePath = List<std::string>;

/// The classes that a reference may point to, each with the paths of the collections that hold such objects.
struct ReferenceTarget
{
    std::string Class;
    List<NodePath> Paths;
};

/// A node of the bulk-settings project tree. It stands for a member of a class of the document (a column of a grid),
/// not for an object; its path names it in node lists, presets and clipboard headers.
class TreeViewNodeExtension
{
public:
    /// The separator of a path's text form.
    static const std::string SplitMark;
    /// The class of a reference that may point to objects of several classes.
    static constexpr const char* ANY_CLASS = "Object";

    /// A blank node, used as a placeholder.
    TreeViewNodeExtension();
    /// The root, which stands for the project itself.
    explicit TreeViewNodeExtension(const std::string& rootClassName);
    /// The node of a member below the node of `parentPath`.
    TreeViewNodeExtension(const app::NodePath& parentPath, const models::MemberInfo& property,
                          std::optional<EditRuleAttributeExtension> rule);
    TreeViewNodeExtension(const TreeViewNodeExtension&) = delete;
    TreeViewNodeExtension& operator=(const TreeViewNodeExtension&) = delete;

    static app::NodePath MakeNodePath(const app::NodePath& parentPath, const std::string& name);
    /// The path's text form, as in "Project/Layouts/Name".
    std::string NodePathJoinSplitMark() const;
    static std::string JoinNodePath(const app::NodePath& path);
    /// Whether the member is a list or an array.
    bool IsArrayOrCollection() const;
    /// The mandatory members at the node's own level and at every level above it, the own level first.
    List<Ptr<TreeViewNodeExtension>> GetMandatoryFamilyNode() const;

    // The tree

    /// The member name; "Project" for the root.
    const std::string& Content() const { return _content; }
    Ptr<TreeViewNodeExtension> Parent() const { return _parent; }
    const List<Ref<TreeViewNodeExtension>>& Children() const { return _children; }
    bool HasChildren() const { return !_children.IsEmpty(); }
    void AppendChild(Ref<TreeViewNodeExtension> child);
    /// 0 for the root.
    int Depth() const;
    /// The first child with that content, or none.
    Ptr<TreeViewNodeExtension> FindChild(std::string_view content) const;
    bool IsExpanded() const { return _isExpanded; }
    void SetIsExpanded(bool expanded) { _isExpanded = expanded; }

    // The member it stands for

    /// The position in the full node list, in the tree's pre-order; unset on a node that never went through it.
    std::optional<int> TreeViewIndex() const { return _treeViewIndex; }
    void SetTreeViewIndex(std::optional<int> index) { _treeViewIndex = index; }
    /// The class of the member's type; of a list or array, the class of its elements; "Project" for the root.
    const std::string& Class() const { return _class; }
    bool IsAnyClass() const { return _class == ANY_CLASS; }
    void SetClass(std::string name) { _class = std::move(name); }
    /// The member's declared type; none for the root and a blank node.
    Ptr<const models::ValueType> ClassType() const { return _classType; }
    /// The member; none for the root and a blank node.
    Ptr<const models::MemberInfo> Property() const { return _property; }
    /// The class whose members the children stand for: the project for the root, the element class of a list.
    Ptr<const models::ClassInfo> ElementClass() const { return _elementClass; }
    void SetElementClass(Ptr<const models::ClassInfo> elementClass) { _elementClass = elementClass; }
    const app::NodePath& NodePath() const { return _nodePath; }
    const app::NodePath& ParentNodePath() const { return _parentNodePath; }
    /// Of a reference: per class it may point to, the paths of the collections that hold such objects.
    const List<ReferenceTarget>& ReferencePath() const { return _referencePath; }
    void SetReferencePath(List<ReferenceTarget> paths) { _referencePath = std::move(paths); }
    /// The member cannot be written; true for the root.
    bool IsReadOnly() const { return _isReadOnly; }
    /// Whether the node may be checked now.
    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled) { _isEnabled = enabled; }
    bool IsPlural() const { return _isPlural; }
    /// The name node of a member of a layout (station, port, node, arc, annotation).
    bool IsLayoutMember() const { return _isLayoutMember; }
    void SetIsLayoutMember(bool member) { _isLayoutMember = member; }
    const EditRuleAttributeExtension& EditRule() const { return _editRule; }

private:
    std::string _content;
    Ptr<TreeViewNodeExtension> _parent;
    List<Ref<TreeViewNodeExtension>> _children;
    bool _isExpanded = false;

    std::optional<int> _treeViewIndex;
    std::string _class;
    Ptr<const models::ValueType> _classType;
    Ptr<const models::MemberInfo> _property;
    Ptr<const models::ClassInfo> _elementClass;
    app::NodePath _nodePath;
    app::NodePath _parentNodePath;
    List<ReferenceTarget> _referencePath;
    bool _isReadOnly = false;
    bool _isEnabled = true;
    bool _isPlural = false;
    bool _isLayoutMember = false;
    EditRuleAttributeExtension _editRule;
};

/// Resolves node paths from the root: each segment after the first picks the first child of that name, and a path
/// that stops matching stands for the deepest node it reached. No paths give no list.
std::optional<List<Ptr<TreeViewNodeExtension>>> ResolveNodePaths(Ptr<TreeViewNodeExtension> root,
                                                                 const std::optional<List<NodePath>>& paths);
/// Resolves path texts such as "Project/Layouts/Name": the character after "Project" in the first text separates the
/// segments of all of them. Texts that do not begin so give no list.
std::optional<List<Ptr<TreeViewNodeExtension>>> ResolveNodePathTexts(Ptr<TreeViewNodeExtension> root,
                                                                     const List<std::string>& texts);

} // namespace quorvik::app
