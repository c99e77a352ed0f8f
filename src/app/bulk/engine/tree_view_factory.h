#pragma once

#include "app/bulk/engine/node_list.h"

namespace quorvik::app {

class StateMode;

/// Builds the project tree from the member tables of the document: one node for every offered member of the class
/// that its parent stands for, lists and arrays standing for their element class.
class TreeViewFactory
{
public:
    static constexpr const char* RootNodeName = "Project";
    static constexpr const char* RootNodeFullName = "Quorvik.Models.Project";
    /// How deep the tree goes below the root; it bounds classes that contain themselves.
    static constexpr int DEFAULT_DEPTH = 10;

    explicit TreeViewFactory(StateMode& state);

    /// The kinds of value whose nodes are value nodes: flags, texts, whole numbers, numbers, dates and enumerations.
    static const List<models::ValueKind>& BasicCodes();
    /// The class of the root: the project.
    static const models::ClassInfo& RootClass();
    /// A new root node, expanded.
    static Ref<TreeViewNodeExtension> CreateRootNode();

    /// Adds the nodes of the members of `type` below `parent`, `depth` levels deep, and returns `parent`.
    NodeRef GetMember(Ptr<const models::ClassInfo> type, NodeRef parent, int depth);
    /// Fills the reference paths of the reference nodes among `nodes` from the dictionary of referable classes.
    void SetReferPath(const List<NodeRef>& nodes);

    /// The first tree this factory built (a blank node until then).
    const Ref<TreeViewNodeExtension>& OriginalTreeViewNode() const { return _originalTreeViewNode; }
    void SetOriginalTreeViewNode(Ref<TreeViewNodeExtension> node) { _originalTreeViewNode = std::move(node); }

private:
    void addMember(const models::MemberInfo& property, TreeViewNodeExtension& parent,
                   const List<Ptr<const EditRuleAttributeExtension>>& rules, int depth);

    StateMode& _state;
    Ref<TreeViewNodeExtension> _originalTreeViewNode;
};

} // namespace quorvik::app
