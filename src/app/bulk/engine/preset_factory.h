#pragma once

#include "app/bulk/engine/preset_item.h"

namespace quorvik::app {

/// Reads the packaged presets and the presets stored in the project into one list with identifiers, hands out new
/// identifiers, and turns the user presets back into their stored form.
class PresetFactory
{
public:
    static constexpr const char* IndexPrefix = "Preset";
    /// The member of this application's entry in the project's extended values that holds the user presets.
    static constexpr const char* PRESET_LIST_MEMBER = "presetList";

    /// Reads both sources; `systemPresets` replaces the packaged XML text.
    explicit PresetFactory(StateMode& state, std::optional<std::string> systemPresets = std::nullopt);

    /// The packaged presets: each "PresetItem" child of the root, with its "DisplayName" and the "SelectedNodePath"
    /// texts of its "NodePathList".
    List<PresetItem> XmlRead() const;
    static List<PresetItem> XmlRead(const std::string& xml);
    /// The presets stored in the live project; none when the member is missing or null.
    std::optional<List<PresetItem>> ExtendedRead() const;
    void AddPresetForInitialize(const std::optional<List<PresetItem>>& system,
                                const std::optional<List<PresetItem>>& user);
    Ref<PresetItemExtention> PretyPresetForDefault(const std::string& id, const PresetItem& item);
    Ref<PresetItemExtention> PretyPresetForCustom(const std::string& id, const PresetItem& item);
    /// The first identifier that neither a listed preset nor an open grid dialog holds; empty when all are taken.
    std::string MakeIndexNumber() const;
    Ref<PresetItemExtention> CreatePresetByGui(const std::string& id, const List<NodePath>& paths);
    /// The stored form of the user presets, in list order.
    List<PresetItem> ApplyExtended() const;
    static PresetItem CreatePresetForExtended(const PresetItemExtention& preset);
    void InitializePresetList();

    /// The XML text of the presets that come with the application.
    static const std::string& SystemPreset();

    List<Ref<PresetItemExtention>>& PresetList() { return _presetList; }
    const List<Ref<PresetItemExtention>>& PresetList() const { return _presetList; }

private:
    StateMode& _state;
    std::string _systemPresets;
    List<Ref<PresetItemExtention>> _presetList;
};

} // namespace quorvik::app
