#pragma once

#include "app/bulk/engine/node_list.h"
#include "models/document/core/extended_values.h"

namespace quorvik::app {

class PresetItemExtention;
class StateMode;

/// A preset as it is stored: a name and the node paths it selects.
class PresetItem
{
public:
    PresetItem() = default;
    explicit PresetItem(const PresetItemExtention& preset);

    /// "a / b" gives the path of the segments "a" and "b"; a list whose first text is empty gives no paths.
    static List<NodePath> ReplaceNodePath(const List<models::OptionalText>& texts);

    /// The stored form in the project document.
    models::Json ToJson() const;

    models::OptionalText DisplayName;
    /// The path texts of a packaged preset.
    List<models::OptionalText> OriginalSelectedNodesPath;
    List<NodePath> InitialSelectedNodesPath;
};

/// A preset of the preset list: stored form, identifier and the selection currently made in the tree.
class PresetItemExtention : public PresetItem
{
public:
    PresetItemExtention() = default;
    /// From a stored preset; with path texts, the paths are read from those.
    PresetItemExtention(const std::string& id, Ptr<StateMode> state, const PresetItem& item,
                        const std::optional<List<models::OptionalText>>& pathTexts);
    /// From a selection in the tree.
    PresetItemExtention(const std::string& id, Ptr<StateMode> state, const List<NodePath>& paths);

    /// Whether a grid dialog of the state uses a preset of this identifier.
    bool IsOpened() const;
    /// Whether a grid dialog of the state uses a preset of the given identifier.
    static bool IsOpenedIn(const StateMode& state, const std::string& id);
    /// Whether the selection differs from the stored one.
    bool IsCnanged() const;
    void ChangeSelectedNodesPath(const List<NodeRef>& nodes);
    void ResetSelectedNodesPath();
    /// Makes the selection the stored one (without storing it in the project).
    void UpdateSelectedNodesPath();

    Ptr<StateMode> State;
    /// Preset000 to Preset099; lives only in memory.
    std::string Id;
    /// A packaged preset.
    bool IsDefault = true;
    List<NodePath> SelectedNodesPath;
};

} // namespace quorvik::app
