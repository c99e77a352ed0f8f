#pragma once

// moc cannot read the standard library of this compiler, and it needs nothing from these.
#ifndef Q_MOC_RUN
#include "app/bulk/engine/bulk_settings_host.h"
#include "app/bulk/engine/preset_info.h"
#include "app/bulk/engine/state_mode.h"
#include "app/bulk/engine/tree_selection.h"
#include "app/bulk/engine/tree_view_actions.h"
#include "app/bulk/engine/tree_view_factory.h"
#endif
#include "app/controls/dialog_bases.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <map>
#include <memory>
#include <utility>

class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorvik::app {

class BulkSettingDialog;
class DataImporter;
class ProjectPane;

/// A row of the import report: its label and its value.
using ImportReportField = std::pair<QString, QString>;

/// Where bulk editing of a project starts: the project as a tree of object kinds and their members, whose nodes the
/// user ticks, and the presets, named selections of nodes. From a preset and the ticked nodes it opens grid
/// dialogs; it also pastes clipboard text into a new grid dialog, and saves, overwrites, renames and deletes presets.
/// It owns the engine state that every grid dialog of its pane shares.
class BulkSettingPresetDialog : public FloatingDialogBase, public BulkSettingPresetView
{
    Q_OBJECT

public:
    /// How deep the tree is built below the project.
    static constexpr int Number = TreeViewFactory::DEFAULT_DEPTH;

    explicit BulkSettingPresetDialog(QWidget* pane);
    ~BulkSettingPresetDialog() override;

    /// The pane's preset dialog, made on first use: hosted hidden as "MyBulkSettingPreset", with its tree built and
    /// its engine state bound to the pane. It then lives as long as the pane.
    static BulkSettingPresetDialog& CreateBulkSettingPresetDialog(ProjectPane& pane);
    /// The pane's preset dialog, or null before it is made.
    static BulkSettingPresetDialog* Of(const ProjectPane& pane);

    StateMode State;
    /// Handed to the selection rules; nothing is preselected.
    List<NodeRef> PreSelectedNodeList;
    /// Every node of the tree but the root, once the tree is built.
    NodeListForTreeView AllNode;

    /// Builds the tree on the first call, then refreshes the buttons.
    void Show();
    /// Hides the dialog through its pane.
    void CloseWindow();
    /// Opens one grid dialog for the nodes and answers its number.
    int CreateBulkSettingsWindow(const List<NodeRef>& nodes, DialogKinds kind);

    /// The preset chosen in the list; none when nothing is chosen.
    Ref<PresetItemExtention> SelectedPreset() const;
    void SetSelectedPreset(const Ref<PresetItemExtention>& preset);
    /// The presets the list shows, in its order.
    const List<Ref<PresetItemExtention>>& PresetList() const { return _presetItems; }
    /// The ticks of the project tree.
    TreeSelection& ProjectTree() { return _tree; }
    TreeViewActions* TreeActions() const { return _treeActions.get(); }

    void InitializeTreeView();
    void ProjectTreeView_Loaded();
    void InitializePresetMenu();
    /// Chooses the first default preset, else the first preset; none for an empty list.
    Ref<PresetItemExtention> GetPresetDefault();
    /// Shows the preset's selection in the tree; none clears the tree.
    void ChangingPreset(const Ref<PresetItemExtention>& preset, bool noScroll);
    /// Applies the selection rules after the ticks changed.
    void ClickNode(const std::optional<List<NodeRef>>& nodes, bool noScroll);
    /// Ticks or unticks a node as the user does, and applies the rules.
    void ToggleNode(const TreeViewNodeExtension& node, bool checked);

    // BulkSettingPresetView

    void UpdatePresetMenu(Ref<PresetItemExtention> preset) override;
    void ControlButton() override;
    void ControlOverwriteButton() override;
    void ControlSaveAsButton() override;
    void ControlDeleteButton() override;
    void ControlImportButton() override;
    void ControlOpenButton() override;
    void ControlProjectTreeView() override;

    void OpenButton_Click();
    QCoro::Task<> ImportButton_Click();
    void SaveAsButton_Click();
    void OverwriteButton_Click();
    void DeleteButton_Click();
    void PresetListView_Tapped(const Ref<PresetItemExtention>& preset);
    /// A tick set or cleared in the tree.
    void ProjectTreeView_Tapped(QTreeWidgetItem* item);
    QCoro::Task<> PresetListView_DoubleTapped(Ref<PresetItemExtention> preset);
    /// Reports a failed import in one summary box, then forgets the import.
    QCoro::Task<> ProsessError();

    /// The rows of the import report under its message: the three checks, then what stopped the import.
    static QList<ImportReportField> ImportResultFields(const DataImporter& importer);
    /// What stopped the import: the cell and its value, or the pasted line; none when nothing is known.
    static QList<ImportReportField> CreateDetailMessage(const DataImporter& importer);

private:
    QTreeWidget* ProjectTreeView = nullptr;
    QListWidget* PresetListView = nullptr;
    QPushButton* OverwriteButton = nullptr;
    QPushButton* SaveAsButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* ImportButton = nullptr;
    QPushButton* OpenButton = nullptr;

    void fillTreeWidget();
    void SetNodeStyle();
    void fillPresetList();
    BulkSettingDialog* gridDialog(int index) const;

    std::unique_ptr<PresetInfo> _presetMenu;
    std::unique_ptr<TreeViewActions> _treeActions;
    std::unique_ptr<TreeViewFactory> _nodesInfo;
    TreeSelection _tree;
    List<Ref<PresetItemExtention>> _presetItems;
    std::map<const TreeViewNodeExtension*, QTreeWidgetItem*> _items;
    bool _isOpenedPresetNameEditDialog = false;
    bool _filling = false;
};

} // namespace quorvik::app
