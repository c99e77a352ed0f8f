#pragma once

#include "models/document/core/document_object.h"

#include <optional>
#include <string>

namespace quorvik::app {

class StateMode;
class TreeViewNodeExtension;

/// Keeps the names that the members of all layouts (stations, ports, nodes, arcs, annotations) already use, so that a
/// name typed or made for one of them is unique across every layout and every kind of member.
class LayoutMembersController
{
public:
    /// Rebuilds the name list from the state's copy of the project; without a state it empties the list.
    List<std::string> SetLayoutMemberNameList(Ptr<StateMode> state);
    /// Whether the node is the name node of a kind of layout member.
    bool IsTargetNode(Ptr<const TreeViewNodeExtension> node);
    /// Puts the new name in place of one occurrence of the old one; false, changing nothing, when the new name is
    /// absent or already listed.
    bool UpdateMemberName(const models::OptionalText& oldName, const models::OptionalText& newName);

    const List<Ptr<TreeViewNodeExtension>>& LayoutMemberNodes() const { return _layoutMemberNodes; }
    void SetLayoutMemberNodes(List<Ptr<TreeViewNodeExtension>> nodes) { _layoutMemberNodes = std::move(nodes); }
    /// May hold a name more than once, when members of two layouts share it.
    const List<std::string>& LayoutMemberNameList() const { return _layoutMemberNameList; }

private:
    static std::string joinedPath(const TreeViewNodeExtension& node);
    void makeNodePathList();

    List<Ptr<TreeViewNodeExtension>> _layoutMemberNodes;
    List<std::string> _layoutMemberNameList;
    std::optional<List<std::string>> _layoutMembersNodePathList;
};

} // namespace quorvik::app
