/*
 * Runs the main page's menu commands as coroutines: a tag leads to a page to navigate to, a save
 * or open coroutine, or a toggle on the active pane. The three save commands first await the same
 * checks, which may ask the user and refuse, then hand over to the projects page or to the
 * information page. The animation export captures frames into a temporary folder, encodes them
 * into the chosen file and reports the outcome. Each wait goes through Tasks::Guard with an owner,
 * because the page can be destroyed while a coroutine is suspended.
 */
#include "app/shell/main_page.h"

#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/shell/animation_export.h"
#include "app/shell/app_settings_page.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/project_info_page.h"
#include "app/shell/project_open_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/save_checks.h"
#include "models/document/document.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QLabel>

#include <chrono>

namespace quorvik::app {

// The tag is taken by value so that it lives in the coroutine's frame across the waits.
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
        auto saving = SaveProject();
        co_await Tasks::Guard(self, std::move(saving));
        co_return;
    }
    if (tag == QLatin1String("SaveAs")) {
        auto savingAs = SaveAsProject();
        co_await Tasks::Guard(self, std::move(savingAs));
        co_return;
    }
    if (tag == QLatin1String("OpenFile")) {
        auto opening = OpenProjectFile();
        co_await Tasks::Guard(self, std::move(opening));
        co_return;
    }
    if (tag == QLatin1String("SaveFile")) {
        auto savingFile = SaveProjectFile(false);
        co_await Tasks::Guard(self, std::move(savingFile));
        co_return;
    }
    if (tag == QLatin1String("SaveAsFile")) {
        auto savingFileAsNew = SaveProjectFile(true);
        co_await Tasks::Guard(self, std::move(savingFileAsNew));
        co_return;
    }

    // The pane's own dialogs.
    ProjectPane* pane = ActivePane();
    // The tags above work without a project; those below act on a pane and do nothing when none is
    // active.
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

// An absent result means either no active pane or nothing unused, so saveChecks tests for the pane
// first.
std::optional<QString> MainPage::CheckAssociateProduction() const
{
    ProjectPane* pane = ActivePane();
    if (!pane)
        return std::nullopt;
    const auto unused = SaveChecks::CheckAssociateProduction(*pane->MyProject());
    return unused ? std::optional<QString>(QString::fromStdString(*unused)) : std::nullopt;
}

// False stops the save. View mode is explained in a dialog first; a missing page or pane ends it
// silently.
QCoro::Task<bool> MainPage::saveChecks()
{
    QPointer<MainPage> self(this);
    if (!_contentFrame->Shows<ProjectsPage>())
        co_return false;
    if (QVKServiceEx* service = QVKServiceEx::Entity(); service && service->IsViewMode()) {
        auto viewModeNote = MsgDialog::SimpleDialog(this, QStringLiteral("MainPage__Message_ViewMode"));
        co_await Tasks::Guard(self, std::move(viewModeNote));
        co_return false;
    }
    if (!ActivePane())
        co_return false;
    if (const std::optional<QString> unused = CheckAssociateProduction()) {
        const QStringList arguments(*unused);
        auto confirmation =
            MsgDialog::OkCancelDialog(this, QStringLiteral("ProjectsPage__SaveFailedMessageByProduction"), arguments);
        const auto answer = co_await Tasks::Guard(self, std::move(confirmation));
        // Unused products do not forbid saving: Ok lets it go on, any other answer stops it.
        co_return answer == MsgDialog::Result::Ok;
    }
    co_return true;
}

QCoro::Task<> MainPage::SaveProject()
{
    QPointer<MainPage> self(this);
    auto checks = saveChecks();
    if (!co_await Tasks::Guard(self, std::move(checks)))
        co_return;
    // The pane is looked up only after the checks, since the active tab may have changed while a
    // dialog was open. A project read by ProjectFolder::Read has no id, so it takes the route
    // through the information page.
    ProjectPane* pane = ActivePane();
    if (pane && pane->MyProject()->Id()) {
        auto savingShown = ShownProjectsPage()->SaveProject();
        co_await Tasks::Guard(self, std::move(savingShown));
        co_return;
    }
    // Never stored on the server: it is saved as a new project.
    SaveAsFlg = true;
    pane->SetIsChangeProjectProperty(false);
    // The parameter travels as std::any, so the receiver must ask for exactly
    // QPointer<ProjectPane>; a raw pointer type would not match. The QPointer turns null if the
    // pane is destroyed.
    _contentFrame->Navigate<ProjectInfoPage>(QPointer<ProjectPane>(pane));
}

QCoro::Task<> MainPage::SaveAsProject()
{
    QPointer<MainPage> self(this);
    auto checks = saveChecks();
    if (!co_await Tasks::Guard(self, std::move(checks)))
        co_return;
    ProjectPane* pane = ActivePane();
    // Unlike SaveProject, this goes to the information page even when the project has an id. The
    // flag is set before navigating so that it already holds when the page is entered.
    SaveAsFlg = true;
    pane->SetIsChangeProjectProperty(false);
    _contentFrame->Navigate<ProjectInfoPage>(QPointer<ProjectPane>(pane));
}

QCoro::Task<> MainPage::SaveProjectFile(bool asNew)
{
    QPointer<MainPage> self(this);
    auto checks = saveChecks();
    if (!co_await Tasks::Guard(self, std::move(checks)))
        co_return;
    if (ProjectsPage* page = ShownProjectsPage()) {
        auto savingFile = page->SaveProjectFile(asNew);
        // The guard watches the projects page, not this one, because it is that page's coroutine
        // that runs.
        co_await Tasks::Guard(page, std::move(savingFile));
    }
}

QCoro::Task<> MainPage::OpenProjectFile()
{
    if (ProjectsPage* page = _contentFrame->ContentAs<ProjectsPage>()) {
        auto opening = page->OpenProjectFile();
        co_await Tasks::Guard(page, std::move(opening));
    }
}

QCoro::Task<> MainPage::Menu_AnimationExport_Click()
{
    using namespace std::chrono_literals;
    QPointer<MainPage> self(this);
    FilePick pick;
    pick.filters = QStringList{ExportedFilesFilter(QLatin1String(FileExtension_Animation))};
    pick.suggestedName = QStringLiteral("animation") + QLatin1String(FileExtension_Animation);
    auto picking = Desktop::Current().PickFileToSave(this, pick);
    const QString target = co_await Tasks::Guard(self, std::move(picking));
    // Without a target it ends here, before a temporary folder is prepared or the cockpit is
    // opened.
    if (target.isEmpty())
        co_return;
    const QString folder = AnimationExport::PrepareTemporaryFolder();
    ProjectsPage* page = _contentFrame->ContentAs<ProjectsPage>();
    ProjectPane* pane = page ? page->ActivePane() : nullptr;
    if (!pane)
        co_return;
    if (!pane->CockpitVisible())
        pane->ToggleCockpit(true);
    AnimationPlayback& playback = pane->Playback();
    const auto& parameters = pane->MyProject()->RenderingCondition().RenderingParameters();
    // Capture and encoding both get this one value, so they agree on the sampling.
    const int sampling = AnimationExport::Sampling(parameters ? parameters->Sampling : std::nullopt);

    SetIsProcessing(true);
    Sub_Message()->setText(Texts::Get("MainPage__AnimationExportCancelHint"));
    // Returns to the event loop briefly so that the overlay and the hint can be painted before
    // capturing starts.
    co_await Tasks::Guard(self, QCoro::sleepFor(10ms));
    // Cleared for each export, or a stop left over from an earlier one would end this capture at
    // once.
    AnimationStopFlg = false;
    AnimationExport::Encoded saved;
    try {
        // The capture is also told to stop when the page is gone, hence the null test before the
        // flag is read.
        auto capturing =
            AnimationExport::Capture(playback, folder, sampling, [self] { return !self || self->AnimationStopFlg; });
        const int frames = co_await Tasks::Guard(self, std::move(capturing));
        Sub_Message()->clear();
        auto encoding = AnimationExport::Encode(folder, frames, sampling, target, [self](double percent) {
            if (self)
                self->Sub_Message()->setText(
                    Texts::Format(Texts::Get("MainPage__AnimationExportSaving"), {QString::number(percent, 'f', 0)}));
        });
        saved = co_await Tasks::Guard(self, std::move(encoding));
    } catch (const OwnerGone&) {
        // The page no longer exists, so only the local folder path is used, and the exception goes
        // on to end the callers too.
        QDir(folder).removeRecursively();
        throw;
    } catch (const std::exception&) {
        // A failed capture is reported like a failed encoding; the application goes on.
        saved = {};
    }
    // A video in place whose folder the system did not confirm is saved all the same, and said to be at risk.
    const QString told = !saved.written      ? QStringLiteral("MainPage__AnimationExportSavingUnSuccessful")
                         : saved.unconfirmed ? QStringLiteral("MainPage__AnimationExportSavedNotKept")
                                             : QStringLiteral("MainPage__AnimationExportSavingSuccessful");
    // A written video can carry only the unconfirmed note, an unwritten one its failure. With the
    // target C:/out/a.mp4 and the reason "disk full", Windows shows "C:\out\a.mp4: disk full".
    std::optional<QString> detail = saved.written ? saved.unconfirmed : saved.failure;
    if (detail)
        detail = QDir::toNativeSeparators(target) + QStringLiteral(": ") + *detail;
    auto telling = MsgDialog::SimpleDialog(this, told, detail);
    co_await Tasks::Guard(self, std::move(telling));
    // Cleaning up waits until the message is closed, and the processing state is lifted last, so
    // the page stays busy until then.
    QDir(folder).removeRecursively();
    Sub_Message()->clear();
    SetIsProcessing(false);
}

} // namespace quorvik::app
