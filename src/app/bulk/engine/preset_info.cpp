/*
 * Changes the preset list and writes it to the projects after each change. InitializePresetList
 * has to run first, because the other operations, apart from PresetSource, use the factory and
 * state it sets. Adding, deleting and updating all end in ApplyPresetList, which stores the whole
 * list of user presets again.
 */
#include "app/bulk/engine/preset_info.h"

#include "app/bulk/engine/state_mode.h"
#include "app/controls/texts.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace quorvik::app {

List<Ref<PresetItemExtention>> PresetInfo::InitializePresetList(StateMode& state,
                                                                std::optional<std::string> systemPresets)
{
    _state = &state;
    _presetFactory = std::make_unique<PresetFactory>(state, std::move(systemPresets));
    return _presetFactory->PresetList();
}

List<Ref<PresetItemExtention>> PresetInfo::PresetSource() const
{
    return _presetFactory ? _presetFactory->PresetList() : List<Ref<PresetItemExtention>>();
}

Ref<PresetItemExtention> PresetInfo::AddPreset(const List<NodePath>& paths)
{
    auto preset = _presetFactory->CreatePresetByGui(_presetFactory->MakeIndexNumber(), paths);
    if (!preset)
        return nullptr;
    // Counted before the new preset is appended: with two user presets the name becomes "New
    // Preset 003".
    const auto userPresets =
        std::ranges::count_if(_presetFactory->PresetList(), [](const auto& listed) { return !listed->IsDefault; });
    // The number counts the user presets; it is not checked against their names.
    preset->DisplayName = fmt::format("New {} {:03}", PresetFactory::IndexPrefix, userPresets + 1);
    _presetFactory->PresetList().push_back(preset);
    preset->ResetSelectedNodesPath();
    ApplyPresetList();
    return preset;
}

Ref<PresetItemExtention> PresetInfo::CreatePresetForImport(const List<NodePath>& paths)
{
    auto preset = _presetFactory->CreatePresetByGui(_presetFactory->MakeIndexNumber(), paths);
    if (preset)
        preset->DisplayName = Texts::Get("BulkSettingsDialog__Preset_Import").toStdString();
    return preset;
}

bool PresetInfo::DeletePreset(const Ref<PresetItemExtention>& preset)
{
    auto& list = _presetFactory->PresetList();
    // Compares objects, so a preset from an earlier load is not found, even with the same
    // identifier.
    const auto found = std::ranges::find(list, preset.Get(), &Ref<PresetItemExtention>::Get);
    const bool removed = found != list.end();
    if (removed)
        list.erase(found);
    ApplyPresetList();
    return removed;
}

Ref<PresetItemExtention> PresetInfo::UpdatePreset(const Ref<PresetItemExtention>& preset)
{
    // Has to come before the reset, which would otherwise overwrite the new selection with the old
    // stored one.
    preset->UpdateSelectedNodesPath();
    preset->ResetSelectedNodesPath();
    ApplyPresetList();
    return preset;
}

void PresetInfo::ApplyPresetList()
{
    // Stays null without user presets, which ExtendedRead takes as none.
    models::Json value;
    const auto items = _presetFactory->ApplyExtended();
    if (!items.IsEmpty()) {
        value = models::Json::array();
        for (const auto& item : items)
            value.push_back(item.ToJson());
    }
    // Both projects get the list, since ApplyProject patches the live one with whatever differs in
    // the copy.
    _state->ApplyExtendedForMyPJ(value);
    _state->ApplyExtendedForClonePJ(value);
}

} // namespace quorvik::app
