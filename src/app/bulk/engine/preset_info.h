#pragma once

#include "app/bulk/engine/preset_factory.h"

#include <memory>

namespace quorvik::app {

/// The preset operations of the preset dialog: loading the list, adding, deleting, overwriting and storing presets.
class PresetInfo
{
public:
    /// Loads the presets afresh and returns a snapshot of the list.
    List<Ref<PresetItemExtention>> InitializePresetList(StateMode& state,
                                                        std::optional<std::string> systemPresets = std::nullopt);
    /// A new snapshot of the list at each call.
    List<Ref<PresetItemExtention>> PresetSource() const;
    /// Makes, appends and stores a user preset ("New Preset 001", ...); none when no identifier is free.
    Ref<PresetItemExtention> AddPreset(const List<NodePath>& paths);
    /// The preset of an import grid, named "Import" in the interface language; neither listed nor stored.
    Ref<PresetItemExtention> CreatePresetForImport(const List<NodePath>& paths);
    /// Removes this very preset from the list and stores; true when it was listed.
    bool DeletePreset(const Ref<PresetItemExtention>& preset);
    /// Makes the preset's selection its stored one, then stores.
    Ref<PresetItemExtention> UpdatePreset(const Ref<PresetItemExtention>& preset);
    /// Stores the user presets into the live project and the project copy.
    void ApplyPresetList();

    Ptr<PresetFactory> Factory() const { return _presetFactory.get(); }

private:
    Ptr<StateMode> _state;
    std::unique_ptr<PresetFactory> _presetFactory;
};

} // namespace quorvik::app
