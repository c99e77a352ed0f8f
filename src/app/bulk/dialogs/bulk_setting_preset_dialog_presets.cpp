/*
 * Keeps the preset list, the chosen preset in State and the ticks in the tree in step. PresetInfo
 * is the source of the presets; _presetItems copies its list, and the list widget shows that copy
 * row for row. After each save, overwrite, delete or rename, UpdatePresetMenu rebuilds the list,
 * finds the preset again and passes it to ChangingPreset, which replays its nodes as ticks. A
 * click on a row goes straight to ChangingPreset.
 */
#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"

#include "app/bulk/engine/preset_item.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/production/subdialog/preset_name_edit_dialog.h"

#include <QListWidget>

namespace quorvik::app {

// Rebuilding drops the selection, so the caller has to choose a preset afterwards. Without a
// preset menu the list becomes empty.
void BulkSettingPresetDialog::fillPresetList()
{
    _presetItems = _presetMenu ? _presetMenu->PresetSource() : List<Ref<PresetItemExtention>>();
    // Clearing and filling would signal changes of the current item while the rows do not yet
    // match _presetItems.
    const QSignalBlocker quiet(PresetListView);
    PresetListView->clear();
    for (const Ref<PresetItemExtention>& preset : _presetItems) {
        auto* item = new QListWidgetItem(QString::fromStdString(preset->DisplayName.value_or("")), PresetListView);
        item->setToolTip(Texts::Get(preset->IsDefault ? "BulkSettingPresetDialog__DefaultPresetTip"
                                                      : "BulkSettingPresetDialog__UserPresetTip"));
    }
}

void BulkSettingPresetDialog::InitializePresetMenu()
{
    _presetMenu = std::make_unique<PresetInfo>();
    _presetMenu->InitializePresetList(State);
    fillPresetList();
    // GetPresetDefault also selects the preset it returns. The tree actions must exist by now, or
    // ChangingPreset returns without ticking anything.
    ChangingPreset(GetPresetDefault(), true);
}

Ref<PresetItemExtention> BulkSettingPresetDialog::SelectedPreset() const
{
    // Qt can keep a current row that is no longer selected, so both are tested before the row
    // counts as a choice.
    const int row = PresetListView->currentRow();
    return row >= 0 && row < _presetItems.Count() && PresetListView->currentItem() &&
                   PresetListView->currentItem()->isSelected()
               ? _presetItems[row]
               : nullptr;
}

void BulkSettingPresetDialog::SetSelectedPreset(const Ref<PresetItemExtention>& preset)
{
    const QSignalBlocker quiet(PresetListView);
    // A preset that is not in the list is treated like none: the selection is cleared and State
    // gets null, so State never names a preset the list lacks.
    const int row = preset ? _presetItems.IndexOf(preset) : -1;
    if (row < 0) {
        PresetListView->clearSelection();
        PresetListView->setCurrentRow(-1);
    } else {
        PresetListView->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    State.SetSelectedPreset(row < 0 ? nullptr : preset);
}

// Selects as well as answers. For user A, default B, default C it picks B; for user A, user D it
// picks A.
Ref<PresetItemExtention> BulkSettingPresetDialog::GetPresetDefault()
{
    Ref<PresetItemExtention> chosen;
    for (const Ref<PresetItemExtention>& preset : _presetItems)
        if (preset->IsDefault) {
            chosen = preset;
            break;
        }
    if (!chosen && !_presetItems.IsEmpty())
        chosen = _presetItems.front();
    SetSelectedPreset(chosen);
    return chosen;
}

void BulkSettingPresetDialog::UpdatePresetMenu(Ref<PresetItemExtention> preset)
{
    // Read before the refill, which wipes the selection.
    const Ref<PresetItemExtention> candidate = preset ? preset : SelectedPreset();
    fillPresetList();
    Ref<PresetItemExtention> listed;
    // The Id finds the preset even if the list now holds another object for it. A preset with an
    // empty Id is not looked up and gives way to the default.
    if (candidate && !candidate->Id.empty())
        for (const Ref<PresetItemExtention>& item : _presetItems)
            if (item == candidate || item->Id == candidate->Id) {
                listed = item;
                break;
            }
    if (listed)
        SetSelectedPreset(listed);
    else
        GetPresetDefault();
    ChangingPreset(SelectedPreset(), false);
}

void BulkSettingPresetDialog::ChangingPreset(const Ref<PresetItemExtention>& preset, bool noScroll)
{
    if (!_treeActions)
        return;
    // Resolved into a list of its own before the ticks are cleared, so the steps below cannot
    // alter what is to be ticked.
    std::optional<List<NodeRef>> nodes;
    if (preset)
        nodes = _treeActions->GetNodeByNodePath(preset->SelectedNodesPath);
    // Only the shown preset keeps its working paths; with no preset, all of them are reset.
    for (const Ref<PresetItemExtention>& other : _presetItems)
        if (!preset || other->Id != preset->Id)
            other->ResetSelectedNodesPath();
    _tree.Clear();
    if (!preset) {
        SetSelectedPreset(nullptr);
        SetNodeStyle();
        ControlButton();
        ControlProjectTreeView();
        return;
    }
    // Only State is set, because the row has already been chosen by the click or by
    // SetSelectedPreset.
    State.SetSelectedPreset(preset);
    ClickNode(std::nullopt, noScroll);
    bool any = false;
    if (nodes)
        for (const NodeRef& node : *nodes) {
            // The rules run after each tick and may tick further nodes. If ticking A also ticks B,
            // then of A, B, C only A and C are ticked here.
            if (_tree.IsChecked(*node))
                continue;
            _tree.Check(*node);
            // The rules get a copy of the ticks, so changing the tree does not change their input.
            ClickNode(List<NodeRef>(_tree.SelectedNodes()), noScroll);
            any = true;
        }
    // With nothing ticked in the loop the rules still run once more, without nodes.
    if (!any)
        ClickNode(std::nullopt, noScroll);
    ControlButton();
    ControlProjectTreeView();
}

void BulkSettingPresetDialog::SaveAsButton_Click()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    if (!preset || !_presetMenu)
        return;
    // The new preset takes the current paths before the reset of the old one, which would
    // otherwise come too early to pass them on.
    const Ref<PresetItemExtention> made = _presetMenu->AddPreset(preset->SelectedNodesPath);
    preset->ResetSelectedNodesPath();
    UpdatePresetMenu(made);
}

void BulkSettingPresetDialog::OverwriteButton_Click()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    if (!preset || !_presetMenu)
        return;
    // The current paths become the stored ones before the reset and before the list is applied.
    preset->InitialSelectedNodesPath = preset->SelectedNodesPath;
    preset->ResetSelectedNodesPath();
    _presetMenu->ApplyPresetList();
    UpdatePresetMenu(preset);
}

void BulkSettingPresetDialog::DeleteButton_Click()
{
    const Ref<PresetItemExtention> preset = SelectedPreset();
    if (!preset || !_presetMenu)
        return;
    _presetMenu->DeletePreset(preset);
    // The deleted preset is still the selected one at this point. Once it is gone from the
    // refilled list, the default takes over.
    UpdatePresetMenu(nullptr);
}

void BulkSettingPresetDialog::PresetListView_Tapped(const Ref<PresetItemExtention>& preset)
{
    if (preset)
        ChangingPreset(preset, false);
}

// The preset is taken by value because the coroutine waits for the dialog, and _presetItems may be
// replaced meanwhile. Default and opened presets cannot be renamed.
QCoro::Task<> BulkSettingPresetDialog::PresetListView_DoubleTapped(Ref<PresetItemExtention> preset)
{
    if (!preset || preset->IsDefault || preset->IsOpened() || _isOpenedPresetNameEditDialog || !_presetMenu)
        co_return;
    // Ignores further double clicks until the name dialog is done, so only one is open at a time.
    _isOpenedPresetNameEditDialog = true;
    SetSelectedPreset(preset);
    auto* dialog = new PresetNameEditDialog(this);
    const QString name = QString::fromStdString(preset->DisplayName.value_or(""));
    dialog->PlaceholderText = name;
    dialog->Text = name;
    auto showing = dialog->ShowAsync();
    const PresetNameEditDialog::Result result = co_await Tasks::Guard(this, std::move(showing));
    // Any other answer leaves the name and the list as they were.
    if (result == PresetNameEditDialog::Result::Primary) {
        preset->DisplayName = dialog->Text.toStdString();
        _presetMenu->ApplyPresetList();
        UpdatePresetMenu(preset);
    }
    _isOpenedPresetNameEditDialog = false;
    dialog->deleteLater();
}

} // namespace quorvik::app
