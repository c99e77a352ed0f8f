/*
 * Runs the grid dialogs of one pane around a working copy of its project.
 * CloneProjectFromProjectPane makes the copy, and ApplyProject patches the live project with the
 * difference and then copies it afresh. The dialogs' modes are kept in _bulksettingStateDic, where
 * ChangeMode sets them together so that one writer turns the others read-only. The pane has to be
 * set first, since without it there is no project to copy.
 */
#include "app/bulk/engine/state_mode.h"

#include "app/bulk/engine/data_importer.h"
#include "app/bulk/engine/preset_item.h"
#include "app/controls/texts.h"
#include "models/document/core/extension_methods.h"
#include "models/document/project.h"

#include <nlohmann/json.hpp>

namespace quorvik::app {

namespace {

constexpr std::string_view DUPLICATED_PRODUCT = "Duplicated in Masters.Products:";

} // namespace

// The new dialog is not in the dictionary while this runs, so its mode depends on the others
// alone: ReadOnly when one of them writes, otherwise None.
StateDialog::StateDialog(StateMode& state, const List<NodeRef>& nodes, Ref<PresetItemExtention> preset,
                         DialogKinds kind)
    : DialogMode(state.SetModeNewDialog()), DialogKind(state.SetKindNewDialog(kind)), Preset(std::move(preset)),
      SelectedNodesForDataGrid(nodes), SelectedNodesByTreeview(nodes)
{
}

std::string StateDialog::GetWritingModeText(WritingModes mode)
{
    switch (mode) {
    case WritingModes::ReadOnly:
        return Texts::Get("BulkSettingsDialog__DisplayMode_ReadOnly").toStdString();
    case WritingModes::Writing:
        return Texts::Get("BulkSettingsDialog__DisplayMode_Writing").toStdString();
    case WritingModes::None:
        break;
    }
    return {};
}

void ResumeStatus::SetSelectedRowItem(Ref<RowItem> row)
{
    _selectedRowItem = std::move(row);
    // The texts are copied now, so later edits of the cells leave them alone; passing no row
    // clears them.
    RowItemBk = _selectedRowItem ? _selectedRowItem->ValueCopy() : std::map<int, std::string>();
}

StateMode::StateMode() : _editRule(EditRuleInfo::CreateEditRuleList()) {}

// Defined here, where the types that the header only declares are complete.
StateMode::~StateMode() = default;

void StateMode::InitializeProjectPane(app::ProjectPane& pane)
{
    _host = std::make_unique<PaneBulkSettingsHost>(pane);
}

void StateMode::InitializeProjectPane(std::unique_ptr<BulkSettingsHost> host)
{
    _host = std::move(host);
}

int StateMode::GetNewInex() const
{
    // The map is sorted, so its last key is the highest: with 1 and 4 open the next is 5. Gaps are
    // not filled, but a highest number that was closed is given out again.
    return _bulksettingStateDic.empty() ? 1 : _bulksettingStateDic.rbegin()->first + 1;
}

WritingModes StateMode::SetModeNewDialog() const
{
    const bool someoneWrites = std::ranges::any_of(
        _bulksettingStateDic, [](const auto& entry) { return entry.second->DialogMode == WritingModes::Writing; });
    return someoneWrites ? WritingModes::ReadOnly : WritingModes::None;
}

DialogKinds StateMode::SetKindNewDialog(DialogKinds kind) const
{
    return kind == DialogKinds::Importing && _importInfo ? DialogKinds::Importing : DialogKinds::Normal;
}

StateDialog& StateMode::dialogAt(int index) const
{
    const auto found = _bulksettingStateDic.find(index);
    if (found == _bulksettingStateDic.end() || !found->second)
        throw KeyError("There is no bulk settings dialog " + std::to_string(index) + ".");
    return *found->second;
}

BulkSettingGridView& StateMode::gridDialog(int index) const
{
    BulkSettingGridView* dialog = _host ? _host->GridDialog(index) : nullptr;
    if (!dialog)
        throw KeyError("The pane shows no bulk settings dialog " + std::to_string(index) + ".");
    return *dialog;
}

bool StateMode::CanWriting(int index) const
{
    // Looked up first, so that an unknown number throws even when nobody writes.
    const StateDialog& dialog = dialogAt(index);
    const auto writers = std::ranges::count_if(
        _bulksettingStateDic, [](const auto& entry) { return entry.second->DialogMode == WritingModes::Writing; });
    if (writers == 0)
        return true;
    return writers == 1 && dialog.DialogMode == WritingModes::Writing;
}

WritingModes StateMode::WritingStart(int index)
{
    if (dialogAt(index).DialogMode == WritingModes::Writing)
        return WritingModes::Writing;
    // If dialog 1 writes and dialog 2 asks, ChangeMode runs without a number, finds writer 1 again
    // and sets dialog 2 to ReadOnly, which the caller gets back.
    if (CanWriting(index))
        ChangeMode(WritingModes::Writing, index);
    else
        ChangeMode(WritingModes::Writing);
    return dialogAt(index).DialogMode;
}

WritingModes StateMode::WritingFinish(int index)
{
    // Does nothing while another dialog writes, so a reader cannot take the lock from the writer.
    if (CanWriting(index))
        ChangeMode(WritingModes::None, index);
    return dialogAt(index).DialogMode;
}

void StateMode::ChangeMode(WritingModes mode, std::optional<int> index)
{
    if (!index) {
        // Stays 0 when nobody writes; GetNewInex starts at 1, so that matches no dialog it
        // numbered.
        int writer = 0;
        for (const auto& [key, dialog] : _bulksettingStateDic)
            if (dialog->DialogMode == WritingModes::Writing)
                writer = key;
        index = writer;
    }
    if (mode != WritingModes::ReadOnly) {
        for (const auto& [key, dialog] : _bulksettingStateDic) {
            // Writing leaves one writer and turns the rest ReadOnly; None releases them all, so
            // that any may start next.
            if (mode == WritingModes::Writing)
                dialog->DialogMode = key == index ? WritingModes::Writing : WritingModes::ReadOnly;
            else
                dialog->DialogMode = WritingModes::None;
            // With a pane set, each entry needs its grid dialog there, or gridDialog throws a
            // KeyError.
            if (_host)
                gridDialog(key).ModeChanged();
        }
    }
    if (auto* preset = _host ? _host->PresetDialog() : nullptr) {
        preset->ControlButton();
        preset->ControlProjectTreeView();
    }
}

bool StateMode::CloneProjectFromProjectPane()
{
    if (!_host) {
        _layoutMembersController.SetLayoutMemberNameList(nullptr);
        return false;
    }
    // A pane that lost its project leaves no copy behind, so no grid goes on editing a stale one.
    const auto live = _host->MyProject();
    _project = live ? _host->CloneProject(*live) : nullptr;
    if (_project) {
        _layoutMembersController.SetLayoutMemberNameList(this);
        return true;
    }
    _layoutMembersController.SetLayoutMemberNameList(nullptr);
    return false;
}

bool StateMode::CancelProject()
{
    if (!_host)
        return false;
    const auto live = _host->MyProject();
    // The edits go with the old copy that is replaced here.
    _project = live ? _host->CloneProject(*live) : nullptr;
    if (!_project)
        return false;
    _layoutMembersController.SetLayoutMemberNameList(this);
    return true;
}

int StateMode::ApplyProject(std::optional<std::string>& message)
{
    if (!_host) {
        message = "Project pane is not specified.";
        return 1;
    }
    const auto live = _host->MyProject();
    // Without a copy there is nothing to compare; the live project's own unsaved changes are no bulk edit.
    if (!live || !_project) {
        message = "No project or fail to update project.";
        return 1;
    }
    try {
        const auto patch = live->CreatePatchDoc(_project);
        if (!patch) {
            message = "No changes to the project.";
            return 0;
        }
        // The change still counts as unsaved.
        const auto updated = live->Patch(patch, false);
        if (_host->MyProject() && updated) {
            // The live project is replaced before the copy is remade, so that the copy starts from
            // the updated project and the next patch holds just the new edits.
            _host->ReplaceProject(updated);
            _host->ReloadAll();
            CloneProjectFromProjectPane();
            message.reset();
            return 0;
        }
        // Remaking the copy drops the refused edits, whereas an exception from CreatePatchDoc or
        // Patch leaves the copy as it is.
        CloneProjectFromProjectPane();
        message = "No project or fail to update project.";
        return 1;
    } catch (const std::exception& failure) {
        const std::string text = failure.what();
        // The case is told apart by how the message begins, so DUPLICATED_PRODUCT has to match the
        // wording used where it is thrown.
        if (text.starts_with(DUPLICATED_PRODUCT)) {
            message = text;
            return 2;
        }
        message = "Fail to update project: " + text;
        return 1;
    }
}

bool StateMode::ReloadAllSettingsDialog()
{
    const bool someoneWrites = std::ranges::any_of(
        _bulksettingStateDic, [](const auto& entry) { return entry.second->DialogMode == WritingModes::Writing; });
    if (someoneWrites)
        return false;
    // The numbers are copied because a change to the map during a reload could break an iteration
    // over it.
    List<int> keys;
    for (const auto& entry : _bulksettingStateDic)
        keys.push_back(entry.first);
    bool result = true;
    // A reload may close a dialog and open it again under another number.
    for (const int key : keys) {
        const auto found = _bulksettingStateDic.find(key);
        if (found == _bulksettingStateDic.end() || !found->second) {
            result = false;
            continue;
        }
        // This reference keeps the state alive if the reload removes its entry.
        const Ref<StateDialog> dialog = found->second;
        if (!ReLoadSettingsDialog(key, *dialog))
            result = false;
    }
    return result;
}

bool StateMode::ReLoadSettingsDialog(int index, const StateDialog& dialog)
{
    if (dialog.DialogMode == WritingModes::Writing)
        return false;
    gridDialog(index).Show();
    return true;
}

// Brings the preset dialog up to date; the entry in _bulksettingStateDic is not removed here.
bool StateMode::CloseSettingsDialog(int)
{
    if (auto* preset = _host ? _host->PresetDialog() : nullptr) {
        preset->UpdatePresetMenu(nullptr);
        preset->ControlOverwriteButton();
        preset->ControlSaveAsButton();
        preset->ControlDeleteButton();
        preset->ControlImportButton();
        preset->ControlOpenButton();
        preset->ControlProjectTreeView();
    }
    return true;
}

List<std::string> StateMode::SetLayoutMemberNameList(bool clear)
{
    return _layoutMembersController.SetLayoutMemberNameList(clear ? nullptr : Ptr<StateMode>(this));
}

namespace {

bool storePresetList(models::Project& project, const models::Json& value)
{
    // A reference to the project's own value, so the assignment below changes the project itself.
    models::Json& own = models::ExtensionMethods::GetValue(project.ExtendedValue());
    if (!own.is_object())
        return false;
    // The same member that PresetFactory::PRESET_LIST_MEMBER names for reading.
    own["presetList"] = value;
    return true;
}

} // namespace

bool StateMode::ApplyExtendedForClonePJ(const models::Json& value)
{
    // Without a copy there is nothing to keep in step; a later one is made from the live project.
    return !_project || storePresetList(*_project, value);
}

bool StateMode::ApplyExtendedForMyPJ(const models::Json& value)
{
    const auto live = _host ? _host->MyProject() : nullptr;
    return live && storePresetList(*live, value);
}

} // namespace quorvik::app
