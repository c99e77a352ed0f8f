/*
 * Holds a preset's paths twice: InitialSelectedNodesPath is the stored selection and
 * SelectedNodesPath the one being made in the tree. Both start equal, ChangeSelectedNodesPath
 * moves the second, and IsCnanged compares them. ResetSelectedNodesPath then goes back to the
 * stored paths, while UpdateSelectedNodesPath takes the selection over as the stored one. Packaged
 * presets bring their paths as texts, which ReplaceNodePath splits.
 */
#include "app/bulk/engine/preset_item.h"

#include "app/bulk/engine/state_mode.h"
#include "base/text.h"

#include <nlohmann/json.hpp>

#include <set>

namespace quorvik::app {

// OriginalSelectedNodesPath stays empty, so ToJson writes an empty array for it.
PresetItem::PresetItem(const PresetItemExtention& preset)
    : DisplayName(preset.DisplayName), InitialSelectedNodesPath(preset.InitialSelectedNodesPath)
{
}

List<NodePath> PresetItem::ReplaceNodePath(const List<models::OptionalText>& texts)
{
    List<NodePath> paths;
    if (texts.IsEmpty() || models::OrEmpty(texts.front()).empty())
        return paths;
    // Just the first text decides whether there are paths at all; an empty text further down still
    // adds a path.
    for (const auto& text : texts) {
        NodePath path;
        for (const auto& segment : Split(models::OrEmpty(text), TreeViewNodeExtension::SplitMark))
            path.push_back(std::string(Trim(segment)));
        paths.push_back(std::move(path));
    }
    return paths;
}

models::Json PresetItem::ToJson() const
{
    models::Json original = models::Json::array();
    for (const auto& text : OriginalSelectedNodesPath)
        original.push_back(text ? models::Json(text.value()) : models::Json());
    models::Json initial = models::Json::array();
    for (const auto& path : InitialSelectedNodesPath) {
        // Starting from an explicit array makes an empty path [] and not null.
        models::Json segments = models::Json::array();
        for (const auto& segment : path)
            segments.push_back(segment);
        initial.push_back(std::move(segments));
    }
    // PresetFactory::ExtendedRead looks for "displayName" and "initialSelectedNodesPath", so these
    // names have to stay the same in both places.
    return {{"displayName", DisplayName ? models::Json(DisplayName.value()) : models::Json()},
            {"originalSelectedNodesPath", std::move(original)},
            {"initialSelectedNodesPath", std::move(initial)}};
}

PresetItemExtention::PresetItemExtention(const std::string& id, Ptr<StateMode> state, const PresetItem& item,
                                         const std::optional<List<models::OptionalText>>& pathTexts)
    : State(state), Id(id)
{
    DisplayName = models::OrEmpty(item.DisplayName).empty() ? models::OptionalText(id) : item.DisplayName;
    if (pathTexts) {
        OriginalSelectedNodesPath = pathTexts.value();
        InitialSelectedNodesPath = ReplaceNodePath(pathTexts.value());
    } else {
        InitialSelectedNodesPath = item.InitialSelectedNodesPath;
    }
    SelectedNodesPath = InitialSelectedNodesPath;
}

// IsDefault is still true after this; PresetFactory::CreatePresetByGui clears it.
PresetItemExtention::PresetItemExtention(const std::string& id, Ptr<StateMode> state, const List<NodePath>& paths)
    : State(state), Id(id), SelectedNodesPath(paths)
{
    DisplayName = id;
    InitialSelectedNodesPath = paths;
}

bool PresetItemExtention::IsOpened() const
{
    return State && IsOpenedIn(*State, Id);
}

bool PresetItemExtention::IsOpenedIn(const StateMode& state, const std::string& id)
{
    // Compares identifiers, not objects, so a preset loaded again under the same identifier counts
    // as open as well.
    return std::ranges::any_of(state.BulksettingStateDic(), [&](const auto& entry) {
        return entry.second && entry.second->Preset && entry.second->Preset->Id == id;
    });
}

bool PresetItemExtention::IsCnanged() const
{
    if (InitialSelectedNodesPath.Count() != SelectedNodesPath.Count())
        return true;
    // The paths are compared as their segments run together.
    const auto joined = [](const NodePath& path) {
        std::string text;
        for (const auto& segment : path)
            text += segment;
        return text;
    };
    // The counts are equal here, so the stored selection is empty too.
    if (SelectedNodesPath.IsEmpty())
        return false;
    // A set makes the order irrelevant: stored paths A, B and a selection of B, A count as
    // unchanged.
    std::set<std::string> initial;
    for (const auto& path : InitialSelectedNodesPath)
        initial.insert(joined(path));
    return std::ranges::any_of(SelectedNodesPath,
                               [&](const NodePath& path) { return !initial.contains(joined(path)); });
}

void PresetItemExtention::ChangeSelectedNodesPath(const List<NodeRef>& nodes)
{
    SelectedNodesPath.clear();
    for (const auto& node : nodes)
        SelectedNodesPath.push_back(node->NodePath());
}

void PresetItemExtention::ResetSelectedNodesPath()
{
    SelectedNodesPath = InitialSelectedNodesPath.IsEmpty() ? List<NodePath>() : InitialSelectedNodesPath;
}

void PresetItemExtention::UpdateSelectedNodesPath()
{
    // The project keeps its old list until PresetInfo::ApplyPresetList runs.
    InitialSelectedNodesPath = SelectedNodesPath;
}

} // namespace quorvik::app
