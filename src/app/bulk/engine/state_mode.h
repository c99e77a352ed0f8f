#pragma once

#include "app/bulk/engine/bulk_settings_host.h"
#include "app/bulk/engine/edit_rule_info.h"
#include "app/bulk/engine/layout_members_controller.h"
#include "app/bulk/engine/node_list.h"
#include "models/document/core/extended_values.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace quorvik::models {
class Project;
}

namespace quorvik::app {

class ColumnBase;
class DataImporter;
class PresetItemExtention;
class RowItem;

/// Whether a grid dialog writes into the project copy. At most one does at a time.
enum class WritingModes
{
    /// Nobody writes; this dialog may start.
    None = 0,
    /// Another dialog writes; this one only shows.
    ReadOnly = 1,
    Writing = 2,
};

enum class DialogKinds
{
    Normal = 0,
    /// Opened to receive a clipboard import.
    Importing = 1,
};

/// The state of one open bulk-settings grid dialog.
class StateDialog
{
public:
    StateDialog(StateMode& state, const List<NodeRef>& nodes, Ref<PresetItemExtention> preset, DialogKinds kind);

    /// The title text of a mode; empty for None.
    static std::string GetWritingModeText(WritingModes mode);

    WritingModes DialogMode = WritingModes::None;
    DialogKinds DialogKind = DialogKinds::Normal;
    /// The preset the dialog was opened from; for an import, the preset made for it.
    Ref<PresetItemExtention> Preset;
    /// The columns of the grid.
    NodeListForDataGrid SelectedNodesForDataGrid;
    /// The tree selection the dialog was opened with.
    NodeListForTreeView SelectedNodesByTreeview;
};

/// Where a grid stood: its scroll offsets, its current row with the values it had then, and its current column.
class ResumeStatus
{
public:
    double HorizontalOffset = 0;
    double VerticalOffset = 0;
    /// The cell of the current column in the current row.
    Ref<ColumnBase> Column;
    /// The grid's current column, as the grid numbers its columns.
    std::optional<int> CurrentColumn;
    /// The current row's values when it became current, by column position.
    std::map<int, std::string> RowItemBk;

    const Ref<RowItem>& SelectedRowItem() const { return _selectedRowItem; }
    /// Also remembers the row's values.
    void SetSelectedRowItem(Ref<RowItem> row);
    /// The current column, or -1.
    int SelectedColumnIndex() const { return CurrentColumn.value_or(-1); }

private:
    Ref<RowItem> _selectedRowItem;
};

/// The bulk-settings engine of one project pane. Its grid dialogs edit a working copy of the pane's project; applying
/// writes the difference back as one JSON Patch, cancelling makes a new copy. It hands out the dialogs' numbers and
/// keeps at most one of them writing.
class StateMode
{
public:
    StateMode();
    ~StateMode();
    StateMode(const StateMode&) = delete;
    StateMode& operator=(const StateMode&) = delete;

    void InitializeProjectPane(app::ProjectPane& pane);
    void InitializeProjectPane(std::unique_ptr<BulkSettingsHost> host);

    /// The number of a new grid dialog: one more than the highest open one.
    int GetNewInex() const;
    WritingModes SetModeNewDialog() const;
    DialogKinds SetKindNewDialog(DialogKinds kind) const;
    /// Whether that dialog may hold the writing lock. Throws a KeyError for a number that is not open.
    bool CanWriting(int index) const;
    /// Asks for the writing lock; returns the dialog's mode afterwards.
    WritingModes WritingStart(int index);
    /// Gives the lock back; returns the dialog's mode afterwards.
    WritingModes WritingFinish(int index);
    void ChangeMode(WritingModes mode, std::optional<int> index = std::nullopt);

    bool CloneProjectFromProjectPane();
    bool CancelProject();
    /// Writes the copy into the live project: 0 done or nothing to do, 1 failed, 2 failed on a product name that the
    /// masters would hold twice. `message` says why.
    int ApplyProject(std::optional<std::string>& message);
    bool ReloadAllSettingsDialog();
    bool ReLoadSettingsDialog(int index, const StateDialog& dialog);
    bool CloseSettingsDialog(int index);
    List<std::string> SetLayoutMemberNameList(bool clear);
    /// Stores the user presets (a JSON array, or null) in the copy's extended values; true without a copy.
    bool ApplyExtendedForClonePJ(const models::Json& value);
    bool ApplyExtendedForMyPJ(const models::Json& value);

    /// The pane; none before it was set.
    Ptr<BulkSettingsHost> ProjectPane() const { return _host.get(); }
    /// The copy; none before the first grid dialog opened.
    const Ref<models::Project>& Project() const { return _project; }
    void SetProject(Ref<models::Project> project) { _project = std::move(project); }
    EditRuleInfo& EditRule() { return _editRule; }
    const EditRuleInfo& EditRule() const { return _editRule; }
    const Ref<TreeViewNodeExtension>& RootNode() const { return _rootNode; }
    void SetRootNode(Ref<TreeViewNodeExtension> root) { _rootNode = std::move(root); }
    const Ref<PresetItemExtention>& SelectedPreset() const { return _selectedPreset; }
    void SetSelectedPreset(Ref<PresetItemExtention> preset) { _selectedPreset = std::move(preset); }
    /// The state of each open grid dialog by its number.
    std::map<int, Ref<StateDialog>>& BulksettingStateDic() { return _bulksettingStateDic; }
    const std::map<int, Ref<StateDialog>>& BulksettingStateDic() const { return _bulksettingStateDic; }
    /// The clipboard import waiting to be opened in a grid.
    const Ref<DataImporter>& ImportInfo() const { return _importInfo; }
    void SetImportInfo(Ref<DataImporter> importer) { _importInfo = std::move(importer); }
    app::LayoutMembersController& LayoutMembersController() { return _layoutMembersController; }

private:
    StateDialog& dialogAt(int index) const;
    BulkSettingGridView& gridDialog(int index) const;

    std::unique_ptr<BulkSettingsHost> _host;
    Ref<models::Project> _project;
    EditRuleInfo _editRule;
    Ref<TreeViewNodeExtension> _rootNode;
    Ref<PresetItemExtention> _selectedPreset;
    std::map<int, Ref<StateDialog>> _bulksettingStateDic;
    Ref<DataImporter> _importInfo;
    app::LayoutMembersController _layoutMembersController;
};

} // namespace quorvik::app
