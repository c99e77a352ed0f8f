#include "app/bulk/engine/layout_members_controller.h"

#include "app/bulk/engine/data_structure.h"
#include "app/bulk/engine/state_mode.h"

namespace quorvik::app {

std::string LayoutMembersController::joinedPath(const TreeViewNodeExtension& node)
{
    std::string text;
    for (const auto& segment : node.NodePath())
        text += segment;
    return text;
}

void LayoutMembersController::makeNodePathList()
{
    List<std::string> paths;
    for (const auto& node : _layoutMemberNodes)
        paths.push_back(joinedPath(*node));
    _layoutMembersNodePathList = std::move(paths);
}

List<std::string> LayoutMembersController::SetLayoutMemberNameList(Ptr<StateMode> state)
{
    _layoutMemberNameList = {};
    if (!state)
        return _layoutMemberNameList;

    std::ranges::stable_sort(_layoutMemberNodes, {}, &TreeViewNodeExtension::Depth);
    for (const auto& node : _layoutMemberNodes) {
        DataStructure structure(*state, List<NodeRef>{node});
        if (!structure.GridDataSource())
            continue;
        for (const auto& row : structure.GridDataSource().value()) {
            if (row->Columns().IsEmpty())
                continue;
            auto& cell = *row->Columns().back();
            const models::MemberValue value = cell.Value();
            if (!value.IsAbsent())
                _layoutMemberNameList.push_back(cell.TextOf(value));
        }
    }
    makeNodePathList();
    return _layoutMemberNameList;
}

bool LayoutMembersController::IsTargetNode(Ptr<const TreeViewNodeExtension> node)
{
    if (!node)
        return false;
    if (!_layoutMembersNodePathList)
        makeNodePathList();
    return _layoutMembersNodePathList->Contains(joinedPath(*node));
}

bool LayoutMembersController::UpdateMemberName(const models::OptionalText& oldName, const models::OptionalText& newName)
{
    if (!newName)
        return false;
    if (!_layoutMemberNameList.IsEmpty() && _layoutMemberNameList.Contains(newName.value()))
        return false;
    _layoutMemberNameList.push_back(newName.value());
    if (oldName)
        _layoutMemberNameList.Remove(oldName.value());
    return true;
}

} // namespace quorvik::app
