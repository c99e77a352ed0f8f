/*
 * Answers the engine's requests through a project pane held by a QPointer, which turns null when
 * the pane is destroyed. From then on the lookups give null, and replacing or reloading does
 * nothing.
 */
#include "app/bulk/engine/bulk_settings_host.h"

#include "app/controls/dialog_floating_content.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"

namespace quorvik::app {

namespace {

/// A dialog hosted in its floating frame is the frame's content.
QWidget* dialogIn(QWidget* hosted)
{
    // A null widget fails the cast and is returned as null, so a dialog that is not open needs no
    // test of its own.
    if (auto* frame = qobject_cast<DialogFloatingContent*>(hosted))
        return frame->Content();
    return hosted;
}

} // namespace

PaneBulkSettingsHost::PaneBulkSettingsHost(ProjectPane& pane) : _pane(&pane) {}

ProjectPane* PaneBulkSettingsHost::Pane() const
{
    return _pane;
}

Ref<models::Project> PaneBulkSettingsHost::MyProject() const
{
    return _pane ? _pane->MyProject() : nullptr;
}

void PaneBulkSettingsHost::ReplaceProject(Ref<models::Project> project)
{
    if (_pane)
        _pane->ReplaceProject(std::move(project));
}

void PaneBulkSettingsHost::ReloadAll()
{
    if (_pane)
        _pane->ReloadAll();
}

Ref<models::Project> PaneBulkSettingsHost::CloneProject(models::Project& project) const
{
    // Works without the pane, so a copy can be made even after the pane has gone.
    return QVKServiceEx::CloneProject(project);
}

BulkSettingGridView* PaneBulkSettingsHost::GridDialog(int index) const
{
    // The view interface is not a QObject, so dynamic_cast crosses over from the widget to it and
    // gives null for a widget that does not implement it.
    return _pane
               ? dynamic_cast<BulkSettingGridView*>(dialogIn(_pane->Numbered(QStringLiteral("MyBulkSettings"), index)))
               : nullptr;
}

BulkSettingPresetView* PaneBulkSettingsHost::PresetDialog() const
{
    return _pane ? dynamic_cast<BulkSettingPresetView*>(dialogIn(_pane->Hosted(QStringLiteral("MyBulkSettingPreset"))))
                 : nullptr;
}

} // namespace quorvik::app
