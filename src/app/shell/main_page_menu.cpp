#include "app/shell/main_page.h"

#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/shell/app_settings_page.h"
#include "app/shell/project_info_page.h"
#include "app/shell/project_open_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/save_checks.h"
#include "base/not_built.h"
#include "models/document/project.h"

namespace quorvik::app {

QCoro::Task<> MainPage::NMenu_ItemInvoked(QString tag)
{
    QPointer<MainPage> self(this);
    if (tag == QLatin1String("Settings")) {
        _contentFrame->Navigate<AppSettingsPage>(std::any());
        co_return;
    }
    if (tag == QLatin1String("Open")) {
        _contentFrame->Navigate<ProjectOpenPage>(std::any());
        co_return;
    }
    if (tag == QLatin1String("Save")) {
        co_await Tasks::Guard(self, SaveProject());
        co_return;
    }
    if (tag == QLatin1String("SaveAs")) {
        co_await Tasks::Guard(self, SaveAsProject());
        co_return;
    }
    if (tag == QLatin1String("OpenFile")) {
        co_await Tasks::Guard(self, OpenProjectFile());
        co_return;
    }
    if (tag == QLatin1String("SaveFile")) {
        co_await Tasks::Guard(self, SaveProjectFile(false));
        co_return;
    }
    if (tag == QLatin1String("SaveAsFile")) {
        co_await Tasks::Guard(self, SaveProjectFile(true));
        co_return;
    }

    // The pane's own dialogs.
    ProjectPane* pane = ActivePane();
    if (!pane)
        co_return;
    if (tag == QLatin1String("ProductionProcess"))
        pane->ToggleProductionProcess();
    else if (tag == QLatin1String("ActivityEditing"))
        pane->ToggleActivity(pane->Hosted(QStringLiteral("MyActivity")) != nullptr, {}, {}, {}, {});
    else if (tag == QLatin1String("AgentDesigner"))
        pane->ToggleAgentDesigner();
    else if (tag == QLatin1String("BulkSettingsPreset"))
        pane->ToggleBulkSettingPreset();
    else if (tag == QLatin1String("BulkSettingViewer"))
        pane->ToggleBulkSettingViewer();
    else if (tag == QLatin1String("FitToScreen"))
        pane->ViewAll();
    else if (tag == QLatin1String("ProductMaster"))
        pane->ToggleProductMaster();
    else if (tag == QLatin1String("ToolingMaster"))
        pane->ToggleToolingMaster();
    else if (tag == QLatin1String("WorkingGMaster"))
        pane->ToggleWorkingHourGroupMaster();
}

std::optional<QString> MainPage::CheckAssociateProduction() const
{
    ProjectPane* pane = ActivePane();
    if (!pane)
        return std::nullopt;
    const auto unused = SaveChecks::CheckAssociateProduction(*pane->MyProject());
    return unused ? std::optional<QString>(QString::fromStdString(*unused)) : std::nullopt;
}

QCoro::Task<bool> MainPage::saveChecks()
{
    QPointer<MainPage> self(this);
    if (!_contentFrame->Shows<ProjectsPage>())
        co_return false;
    if (QVKServiceEx* service = QVKServiceEx::Entity(); service && service->IsViewMode()) {
        co_await Tasks::Guard(self, MsgDialog::SimpleDialog(this, QStringLiteral("MainPage__Message_ViewMode")));
        co_return false;
    }
    if (!ActivePane())
        co_return false;
    if (const std::optional<QString> unused = CheckAssociateProduction()) {
        const QStringList arguments(*unused);
        const auto answer = co_await Tasks::Guard(
            self,
            MsgDialog::OkCancelDialog(this, QStringLiteral("ProjectsPage__SaveFailedMessageByProduction"), arguments));
        co_return answer == MsgDialog::Result::Ok;
    }
    co_return true;
}

QCoro::Task<> MainPage::SaveProject()
{
    QPointer<MainPage> self(this);
    if (!co_await Tasks::Guard(self, saveChecks()))
        co_return;
    ProjectPane* pane = ActivePane();
    if (pane && pane->MyProject()->Id()) {
        co_await Tasks::Guard(self, ShownProjectsPage()->SaveProject());
        co_return;
    }
    // Never stored on the server: it is saved as a new project.
    SaveAsFlg = true;
    pane->SetIsChangeProjectProperty(false);
    _contentFrame->Navigate<ProjectInfoPage>(QPointer<ProjectPane>(pane));
}

QCoro::Task<> MainPage::SaveAsProject()
{
    QPointer<MainPage> self(this);
    if (!co_await Tasks::Guard(self, saveChecks()))
        co_return;
    ProjectPane* pane = ActivePane();
    SaveAsFlg = true;
    pane->SetIsChangeProjectProperty(false);
    _contentFrame->Navigate<ProjectInfoPage>(QPointer<ProjectPane>(pane));
}

QCoro::Task<> MainPage::SaveProjectFile(bool asNew)
{
    QPointer<MainPage> self(this);
    if (!co_await Tasks::Guard(self, saveChecks()))
        co_return;
    if (ProjectsPage* page = ShownProjectsPage())
        co_await Tasks::Guard(page, page->SaveProjectFile(asNew));
}

QCoro::Task<> MainPage::OpenProjectFile()
{
    if (ProjectsPage* page = _contentFrame->ContentAs<ProjectsPage>())
        co_await Tasks::Guard(page, page->OpenProjectFile());
}

QCoro::Task<> MainPage::Menu_AnimationExport_Click()
{
    NotBuilt("MainPage::Menu_AnimationExport_Click");
    co_return;
}

} // namespace quorvik::app
