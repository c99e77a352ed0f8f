#pragma once

#include "app/bulk/engine/tree_selection.h"

namespace quorvik::app {

class StateMode;
class TreeViewFactory;

/// The selection rules of the project tree. After every change of the check marks they trim what the tree checked
/// by itself, add the mandatory members, cascade unchecks and mark which nodes may still be checked, so that a
/// grid always gets the members of one class of objects, with simple members of the objects above them.
class TreeViewActions
{
public:
    TreeViewActions(StateMode& state, TreeSelection& treeView, const List<NodeRef>& allNode,
                    const std::optional<List<NodeRef>>& presetSelection, const TreeViewFactory& nodesInfo);

    /// Remembers the current check marks; a click compares against them.
    void RecordingTreeView();
    /// Applies the rules after the check marks changed; `nodes` is what to compare with the recorded selection,
    /// the current selection when absent.
    void Click(const std::optional<List<NodeRef>>& nodes = std::nullopt);

    std::optional<List<NodeRef>> GetNodeByNodePath(const std::optional<List<NodePath>>& paths) const;
    std::optional<List<NodeRef>> GetNodeByNodePath(const List<std::string>& texts) const;

    // The steps of a click

    std::optional<List<NodeRef>> MakeAddNodeList() const;
    void ReSelectNode(const std::optional<List<NodeRef>>& added);
    void SelectMandatoryNodes(const List<NodeRef>& current);
    void ReDecreaseNodes(const List<NodeRef>& nodes);
    void CheckIsEnable(const std::optional<List<NodeRef>>& added);
    static void ChangeIsEnableUnderFloor(NodeRef node, bool enabled);
    void ChangeIsEnableUpperFloor(const NodePath& path);
    void CheckIsDisableNode();

    // The kinds of node the rules tell apart

    /// A flag, text, whole number, number, date or enumeration that may not be absent.
    static bool IsValueNode(const TreeViewNodeExtension& node);
    /// A number, flag, date or enumeration that may be absent.
    static bool IsNullableNode(const TreeViewNodeExtension& node);
    static bool IsSingleReferenceNode(const TreeViewNodeExtension& node);
    static bool IsReferenceListNode(const TreeViewNodeExtension& node);
    static bool IsSimpleChild(const TreeViewNodeExtension& node);

    const NodeListForTreeView& AllNode() const { return _allNode; }
    const NodeListForTreeView& PreSelecteds() const { return _preSelecteds; }

private:
    NodeListForTreeView snapshot() const;
    void uncheck(NodeRef node);

    StateMode& _state;
    TreeSelection& _treeView;
    const TreeViewFactory& _nodesInfo;
    NodeListForTreeView _allNode;
    NodeListForTreeView _preSelecteds;
};

} // namespace quorvik::app
