/*
 * Builds the list of presets and turns the user's own ones back into stored items. XmlRead
 * supplies the packaged presets, ExtendedRead those kept in the project, and
 * AddPresetForInitialize wraps both as PresetItemExtention objects, packaged ones first.
 * Identifiers come from MakeIndexNumber, which looks at the list built so far, so a preset has to
 * be appended before the next identifier is asked for. ApplyExtended goes the other way and leaves
 * the packaged presets out.
 */
#include "app/bulk/engine/preset_factory.h"

#include "app/bulk/engine/state_mode.h"
#include "app/controls/texts.h"
#include "models/document/project.h"

#include <QXmlStreamReader>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <map>

namespace quorvik::app {

PresetFactory::PresetFactory(StateMode& state, std::optional<std::string> systemPresets)
    : _state(state), _systemPresets(systemPresets ? std::move(systemPresets.value()) : SystemPreset())
{
    AddPresetForInitialize(XmlRead(), ExtendedRead());
}

// Replaces the listed presets with new objects. Identifiers held by open grid dialogs are passed
// over, so numbers can shift: with a dialog open on Preset001, the second preset becomes
// Preset002.
void PresetFactory::InitializePresetList()
{
    AddPresetForInitialize(XmlRead(), ExtendedRead());
}

List<PresetItem> PresetFactory::XmlRead() const
{
    return XmlRead(_systemPresets);
}

namespace {

// Expects the reader on the element's start and leaves it at its end. Each branch consumes its
// child completely, because readNextStartElement would otherwise step into the child.
PresetItem readPresetElement(QXmlStreamReader& reader)
{
    PresetItem item;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("DisplayName")) {
            item.DisplayName = reader.readElementText().toStdString();
        } else if (reader.name() == QLatin1String("NodePathList")) {
            while (reader.readNextStartElement()) {
                if (reader.name() == QLatin1String("SelectedNodePath"))
                    item.OriginalSelectedNodesPath.push_back(reader.readElementText().toStdString());
                else
                    reader.skipCurrentElement();
            }
        } else {
            reader.skipCurrentElement();
        }
    }
    return item;
}

} // namespace

List<PresetItem> PresetFactory::XmlRead(const std::string& xml)
{
    List<PresetItem> items;
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    // Enters the root element whatever its name; an empty text has none and gives an empty list.
    if (!reader.readNextStartElement())
        return items;
    // Malformed XML ends this loop too, and the items read up to then are returned.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("PresetItem") && reader.namespaceUri().isEmpty())
            items.push_back(readPresetElement(reader));
        else
            reader.skipCurrentElement();
    }
    return items;
}

std::optional<List<PresetItem>> PresetFactory::ExtendedRead() const
{
    const auto host = _state.ProjectPane();
    const auto project = host ? host->MyProject() : nullptr;
    if (!project)
        return std::nullopt;
    const auto stored = project->ExtendedValue().Find(PRESET_LIST_MEMBER);
    if (!stored || stored->is_null())
        return std::nullopt;

    List<PresetItem> items;
    if (!stored->is_array())
        return items;
    for (const auto& entry : *stored) {
        // An entry that is no object still yields an item, without name or paths; the list then
        // shows its identifier as the name.
        PresetItem item;
        if (entry.is_object()) {
            if (const auto name = entry.find("displayName"); name != entry.end() && name->is_string())
                item.DisplayName = name->get<std::string>();
            if (const auto paths = entry.find("initialSelectedNodesPath"); paths != entry.end() && paths->is_array())
                for (const auto& path : *paths) {
                    // Each stored entry keeps its place, without the parts that are not text:
                    // ["a", 1, "b"] gives "a" and "b", and an entry that is no array gives an
                    // empty path.
                    NodePath segments;
                    if (path.is_array())
                        for (const auto& segment : path)
                            if (segment.is_string())
                                segments.push_back(segment.get<std::string>());
                    item.InitialSelectedNodesPath.push_back(std::move(segments));
                }
        }
        items.push_back(std::move(item));
    }
    return items;
}

void PresetFactory::AddPresetForInitialize(const std::optional<List<PresetItem>>& system,
                                           const std::optional<List<PresetItem>>& user)
{
    // Cleared first, so that the old list's identifiers are free again: two packaged presets and
    // one user preset get Preset000, Preset001 and Preset002 when no dialog is open.
    _presetList.clear();
    if (system)
        for (const auto& item : system.value())
            if (auto preset = PretyPresetForDefault(MakeIndexNumber(), item))
                _presetList.push_back(std::move(preset));
    if (user)
        for (const auto& item : user.value())
            if (auto preset = PretyPresetForCustom(MakeIndexNumber(), item))
                _presetList.push_back(std::move(preset));
}

namespace {

/// The packaged presets are named in English in their XML; the list shows them in the interface's language.
std::string shownSystemPresetName(const std::string& name)
{
    static const std::map<std::string, const char*, std::less<>> ids{
        {"Stations", "BulkSettingsDialog__Preset_Stations"},
        {"Station activities", "BulkSettingsDialog__Preset_StationActivities"},
        {"Transport activities", "BulkSettingsDialog__Preset_TransportActivities"},
        {"Members", "BulkSettingsDialog__Preset_Members"},
        {"Toolings", "BulkSettingsDialog__Preset_Toolings"},
        {"Orders", "BulkSettingsDialog__Preset_Orders"},
    };
    const auto id = ids.find(name);
    return id == ids.end() ? name : Texts::Get(id->second).toStdString();
}

} // namespace

Ref<PresetItemExtention> PresetFactory::PretyPresetForDefault(const std::string& id, const PresetItem& item)
{
    if (id.empty())
        return nullptr;
    auto preset = MakeRef<PresetItemExtention>(id, &_state, item, item.OriginalSelectedNodesPath);
    preset->IsDefault = true;
    // The constructor has already put the identifier in place of an empty name, so a nameless
    // preset shows as "[ Preset004 ]".
    preset->DisplayName = "[ " + shownSystemPresetName(models::OrEmpty(preset->DisplayName)) + " ]";
    return preset;
}

Ref<PresetItemExtention> PresetFactory::PretyPresetForCustom(const std::string& id, const PresetItem& item)
{
    if (id.empty())
        return nullptr;
    auto preset = MakeRef<PresetItemExtention>(id, &_state, item, std::nullopt);
    // IsDefault starts out true, and ApplyExtended would skip the preset if it stayed so.
    preset->IsDefault = false;
    return preset;
}

std::string PresetFactory::MakeIndexNumber() const
{
    for (int number = 0; number < 100; ++number) {
        const std::string candidate = fmt::format("{}{:03}", IndexPrefix, number);
        const bool listed = std::ranges::any_of(
            _presetList, [&](const Ref<PresetItemExtention>& preset) { return preset->Id == candidate; });
        // A dialog can hold a preset that is not in the list, such as a deleted one or that of an
        // import, so the list alone does not show which identifiers are taken.
        if (!listed && !PresetItemExtention::IsOpenedIn(_state, candidate))
            return candidate;
    }
    return {};
}

Ref<PresetItemExtention> PresetFactory::CreatePresetByGui(const std::string& id, const List<NodePath>& paths)
{
    if (id.empty())
        return nullptr;
    auto preset = MakeRef<PresetItemExtention>(id, &_state, paths);
    preset->IsDefault = false;
    return preset;
}

List<PresetItem> PresetFactory::ApplyExtended() const
{
    List<PresetItem> items;
    for (const auto& preset : _presetList)
        if (!preset->IsDefault)
            items.push_back(CreatePresetForExtended(*preset));
    return items;
}

PresetItem PresetFactory::CreatePresetForExtended(const PresetItemExtention& preset)
{
    // Takes the name and the stored paths; a changed selection is left out until
    // UpdateSelectedNodesPath has made it the stored one.
    return PresetItem(preset);
}

} // namespace quorvik::app
