#pragma once

#include "models/document/core/document_object.h"

#include <QPointer>

namespace quorvik::models {
class Project;
}

namespace quorvik::app {

class PresetItemExtention;
class ProjectPane;

/// What the engine asks of an open bulk-settings grid dialog.
class BulkSettingGridView
{
public:
    virtual ~BulkSettingGridView() = default;
    /// The writing modes changed: refresh the title, the buttons and whether the grid may be edited.
    virtual void ModeChanged() = 0;
    /// Rebuild the grid from the current project copy.
    virtual void Show() = 0;
};

/// What the engine asks of the bulk-settings preset dialog.
class BulkSettingPresetView
{
public:
    virtual ~BulkSettingPresetView() = default;
    /// Shows the preset list again, selecting `preset` (the current one when none).
    virtual void UpdatePresetMenu(Ref<PresetItemExtention> preset) = 0;
    virtual void ControlButton() = 0;
    virtual void ControlOverwriteButton() = 0;
    virtual void ControlSaveAsButton() = 0;
    virtual void ControlDeleteButton() = 0;
    virtual void ControlImportButton() = 0;
    virtual void ControlOpenButton() = 0;
    virtual void ControlProjectTreeView() = 0;
};

/// What the engine asks of the project pane that owns it: the live project, putting the patched project in its
/// place, the working copy and the open bulk-settings dialogs.
class BulkSettingsHost
{
public:
    virtual ~BulkSettingsHost() = default;

    /// The live project; none when the pane has gone.
    virtual Ref<models::Project> MyProject() const = 0;
    /// Puts the patched project in place of the live one.
    virtual void ReplaceProject(Ref<models::Project> project) = 0;
    /// Reloads every view of the pane after the project was replaced.
    virtual void ReloadAll() = 0;
    /// A working copy of the project that keeps its run-condition selection.
    virtual Ref<models::Project> CloneProject(models::Project& project) const = 0;
    /// The open grid dialog of that number, or none.
    virtual BulkSettingGridView* GridDialog(int index) const = 0;
    /// The preset dialog, or none.
    virtual BulkSettingPresetView* PresetDialog() const = 0;
};

/// The host of a real project pane: its grid dialogs are its numbered dialogs "MyBulkSettings", and its preset dialog
/// is the one hosted as "MyBulkSettingPreset".
class PaneBulkSettingsHost final : public BulkSettingsHost
{
public:
    explicit PaneBulkSettingsHost(ProjectPane& pane);

    ProjectPane* Pane() const;

    Ref<models::Project> MyProject() const override;
    void ReplaceProject(Ref<models::Project> project) override;
    void ReloadAll() override;
    Ref<models::Project> CloneProject(models::Project& project) const override;
    BulkSettingGridView* GridDialog(int index) const override;
    BulkSettingPresetView* PresetDialog() const override;

private:
    QPointer<ProjectPane> _pane;
};

} // namespace quorvik::app
