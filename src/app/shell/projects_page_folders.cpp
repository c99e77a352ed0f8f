#include "app/shell/projects_page.h"

#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/shell/cleansing_project.h"
#include "app/shell/project_folder.h"
#include "app/shell/project_name_dialog.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/project.h"

#include <QDir>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>

namespace quorvik::app {

namespace {

QCoro::Task<> tell(QWidget* parent, FolderFailure failure)
{
    co_await MsgDialog::SimpleDialog(parent, failure.messageKey,
                                     failure.detail.isEmpty() ? std::nullopt : std::optional<QString>(failure.detail));
}

QString folderPath(const QString& folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

} // namespace

QCoro::Task<bool> ProjectsPage::alreadyOpenProjectPath(QString path)
{
    for (ProjectPane* pane : Panes())
        if (!pane->MyProjectFolder().isEmpty() && folderPath(pane->MyProjectFolder()) == folderPath(path)) {
            co_await MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__ProjectFileAlreadyOpenMessage"));
            co_return true;
        }
    co_return false;
}

QCoro::Task<Ref<models::Project>> ProjectsPage::loadProjectFile(QString folder)
{
    QPointer<ProjectsPage> self(this);
    QVKServiceEx* service = QVKServiceEx::Entity();
    ProjectFolder::ReadResult read = ProjectFolder::Read(folder, service ? service->IconList() : nullptr);
    if (read.failure) {
        auto awaited1 = tell(this, *read.failure);
        co_await Tasks::Guard(self, std::move(awaited1));
        co_return Ref<models::Project>();
    }
    if (read.backgroundFailure) {
        auto awaited2 = tell(this, *read.backgroundFailure);
        co_await Tasks::Guard(self, std::move(awaited2));
    }
    co_return read.project;
}

QCoro::Task<> ProjectsPage::openPaneOf(Ref<models::Project> project, QString folder)
{
    QPointer<ProjectsPage> self(this);
    project->InitHash();
    auto awaited3 = CleansingProject::Repair(this, project);
    co_await Tasks::Guard(self, std::move(awaited3));
    ProjectPane* pane = AddProjectPane(project);
    pane->SetMyProjectFolder(folder);
}

QCoro::Task<> ProjectsPage::OpenProjectFile()
{
    QPointer<ProjectsPage> self(this);
    FilePick pick;
    pick.title = Texts::Get("ProjectsPage__ChooseFolder");
    auto awaited4 = Desktop::Current().PickFolder(this, FilePick{Texts::Get("ProjectsPage__ChooseFolder"), {}, {}});
    const QString folder = co_await Tasks::Guard(self, std::move(awaited4));
    if (folder.isEmpty())
        co_return;
    auto awaited5 = alreadyOpenProjectPath(folder);
    if (co_await Tasks::Guard(self, std::move(awaited5)))
        co_return;
    showBusy(true);
    auto awaited6 = loadProjectFile(folder);
    Ref<models::Project> project = co_await Tasks::Guard(self, std::move(awaited6));
    showBusy(false);
    if (project) {
        auto awaited7 = openPaneOf(project, folder);
        co_await Tasks::Guard(self, std::move(awaited7));
    }
}

QCoro::Task<std::optional<QString>> ProjectsPage::inputProjectName(QString projectName)
{
    QPointer<ProjectsPage> self(this);
    auto* dialog = new ProjectNameDialog(this);
    QPointer<ProjectNameDialog> alive(dialog);
    dialog->SetText(projectName);
    std::optional<QString> chosen;
    for (;;) {
        auto awaited8 = dialog->ShowAsync();
        if (!co_await Tasks::Guard(self, std::move(awaited8)) || !alive)
            break;
        const QString name = dialog->Text();
        if (const auto failure = ProjectFolder::CheckName(name)) {
            auto awaited9 = tell(this, *failure);
            co_await Tasks::Guard(self, std::move(awaited9));
            if (!alive)
                break;
            continue;
        }
        chosen = name;
        break;
    }
    if (alive)
        dialog->deleteLater();
    co_return chosen;
}

QCoro::Task<std::optional<QString>> ProjectsPage::createProjectFolder(QString parent, QString projectName)
{
    QPointer<ProjectsPage> self(this);
    QString name = projectName;
    for (;;) {
        auto awaited10 = inputProjectName(name);
        const std::optional<QString> chosen = co_await Tasks::Guard(self, std::move(awaited10));
        if (!chosen)
            co_return std::nullopt;
        name = *chosen;
        const QString folder = QDir(parent).filePath(name);
        if (!QFileInfo(folder).isDir()) {
            if (!QDir(parent).mkdir(name)) {
                const FolderFailure failure{QStringLiteral("ProjectsPage__CreateProjectFolderFailedMessage"), folder};
                auto awaited11 = tell(this, failure);
                co_await Tasks::Guard(self, std::move(awaited11));
                co_return std::nullopt;
            }
            co_return folder;
        }
        auto awaited12 = alreadyOpenProjectPath(folder);
        if (co_await Tasks::Guard(self, std::move(awaited12)))
            continue;
        const QStringList arguments(name);
        auto awaited13 =
            MsgDialog::OkCancelDialog(this, QStringLiteral("ProjectsPage__OverwriteSameProjectFileMessage"), arguments);
        const auto answer = co_await Tasks::Guard(self, std::move(awaited13));
        if (answer == MsgDialog::Result::Ok)
            co_return folder;
    }
}

QCoro::Task<bool> ProjectsPage::SaveProjectFile(bool asNew)
{
    QPointer<ProjectsPage> self(this);
    QPointer<ProjectPane> pane = ActivePane();
    if (!pane)
        co_return false;
    Ref<models::Project> project = pane->MyProject();
    const std::optional<int> id = project->Id();
    QString folder = asNew ? QString() : pane->MyProjectFolder();
    if (folder.isEmpty()) {
        FilePick pick;
        pick.title = Texts::Get("ProjectsPage__ChooseParentFolder");
        auto awaited14 = Desktop::Current().PickFolder(this, pick);
        const QString parent = co_await Tasks::Guard(self, std::move(awaited14));
        if (parent.isEmpty())
            co_return false;
        auto awaited15 = createProjectFolder(parent, QString::fromStdString(project->Name().value_or("")));
        const auto created = co_await Tasks::Guard(self, std::move(awaited15));
        if (!created || !pane)
            co_return false;
        folder = *created;
    } else {
        if (!project->IsChanged()) {
            auto awaited16 = MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__ProjectNotChangedMessage"));
            co_await Tasks::Guard(self, std::move(awaited16));
            co_return false;
        }
        auto awaited17 = MsgDialog::OkCancelDialog(this, QStringLiteral("ProjectsPage__OverwriteProjectFileMessage"));
        const auto answer = co_await Tasks::Guard(self, std::move(awaited17));
        if (answer != MsgDialog::Result::Ok || !pane)
            co_return false;
    }

    showBusy(true);
    const std::optional<FolderFailure> failure = ProjectFolder::SaveAs(folder, *project);
    showBusy(false);
    if (failure) {
        auto awaited18 = tell(this, *failure);
        co_await Tasks::Guard(self, std::move(awaited18));
        co_return false;
    }
    project->InitHash();
    if (!pane)
        co_return true;
    pane->SetMyProjectFolder(folder);
    setProjectTabTitle(pane, QString::fromStdString(project->Name().value_or("")));
    if (id) {
        // The tab now stands for the folder, and the server copy is forgotten.
        if (QVKServiceEx* service = QVKServiceEx::Entity())
            service->UnloadProject(*id);
        setTabId(tabWithId(*id), std::nullopt);
    }
    co_return true;
}

} // namespace quorvik::app
