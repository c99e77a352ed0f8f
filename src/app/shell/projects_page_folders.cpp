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
#include "app/shell/replacing_file.h"
#include "models/document/project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTabWidget>

#include <cerrno>

#include <sys/stat.h>

namespace quorvik::app {

namespace {

/// A new project folder is made as the user's umask has it, as every other folder of theirs.
constexpr mode_t FOLDER_MODE = 0777;

QCoro::Task<> tell(QWidget* parent, FolderFailure failure)
{
    // The detail is made before the wait: GCC 12 destroys a temporary that a ?: makes inside an awaited call twice,
    // which let go of the detail's text while the failure still held it.
    std::optional<QString> detail;
    if (!failure.detail.isEmpty())
        detail = failure.detail;
    auto telling = MsgDialog::SimpleDialog(parent, failure.messageKey, detail);
    co_await std::move(telling);
}

/// Whether two paths name one folder: a link, or another spelling of the path, leads to the same folder. A folder
/// that is no longer there is known by its path alone.
bool sameFolder(const QString& one, const QString& other)
{
    struct stat oneStat = {};
    struct stat otherStat = {};
    if (::stat(QFile::encodeName(one).constData(), &oneStat) == 0 &&
        ::stat(QFile::encodeName(other).constData(), &otherStat) == 0)
        return oneStat.st_dev == otherStat.st_dev && oneStat.st_ino == otherStat.st_ino;
    return QDir::cleanPath(QFileInfo(one).absoluteFilePath()) == QDir::cleanPath(QFileInfo(other).absoluteFilePath());
}

} // namespace

QCoro::Task<bool> ProjectsPage::alreadyOpenProjectPath(QString path)
{
    for (ProjectPane* pane : Panes())
        if (!pane->MyProjectFolder().isEmpty() && sameFolder(pane->MyProjectFolder(), path)) {
            co_await MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__ProjectFileAlreadyOpenMessage"));
            co_return true;
        }
    co_return false;
}

QCoro::Task<ProjectsPage::FolderProject> ProjectsPage::loadProjectFile(QString folder)
{
    QPointer<ProjectsPage> self(this);
    QVKServiceEx* service = QVKServiceEx::Entity();
    ProjectFolder::ReadResult read = ProjectFolder::Read(folder, service ? service->IconList() : nullptr);
    // The reading is over: a message about it is not shown under the busy cover.
    if (read.failure || read.backgroundFailure)
        showBusy(false);
    if (read.failure) {
        auto tellingFailure = tell(this, *read.failure);
        co_await Tasks::Guard(self, std::move(tellingFailure));
        co_return FolderProject{};
    }
    if (read.backgroundFailure) {
        auto tellingBackgroundFailure = tell(this, *read.backgroundFailure);
        co_await Tasks::Guard(self, std::move(tellingBackgroundFailure));
    }
    co_return FolderProject{read.project, read.fileDigest};
}

QCoro::Task<> ProjectsPage::openPaneOf(FolderProject read, QString folder)
{
    QPointer<ProjectsPage> self(this);
    read.project->InitHash();
    auto repairing = CleansingProject::Repair(this, read.project);
    co_await Tasks::Guard(self, std::move(repairing));
    ProjectPane* pane = AddProjectPane(read.project);
    pane->SetMyProjectFolder(folder, read.fileDigest);
}

QCoro::Task<> ProjectsPage::OpenProjectFile()
{
    QPointer<ProjectsPage> self(this);
    FilePick pick;
    pick.title = Texts::Get("ProjectsPage__ChooseFolder");
    auto pickFolder = Desktop::Current().PickFolder(this, FilePick{Texts::Get("ProjectsPage__ChooseFolder"), {}, {}});
    const QString folder = co_await Tasks::Guard(self, std::move(pickFolder));
    if (folder.isEmpty())
        co_return;
    auto alreadyOpen = alreadyOpenProjectPath(folder);
    if (co_await Tasks::Guard(self, std::move(alreadyOpen)))
        co_return;
    showBusy(true);
    auto loading = loadProjectFile(folder);
    FolderProject read = co_await Tasks::Guard(self, std::move(loading));
    showBusy(false);
    if (read.project) {
        auto openingPane = openPaneOf(std::move(read), folder);
        co_await Tasks::Guard(self, std::move(openingPane));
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
        auto showing = dialog->ShowAsync();
        if (!co_await Tasks::Guard(self, std::move(showing)) || !alive)
            break;
        const QString name = dialog->Text();
        if (const auto failure = ProjectFolder::CheckName(name)) {
            auto tellingFailure = tell(this, *failure);
            co_await Tasks::Guard(self, std::move(tellingFailure));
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
        auto naming = inputProjectName(name);
        const std::optional<QString> chosen = co_await Tasks::Guard(self, std::move(naming));
        if (!chosen)
            co_return std::nullopt;
        name = *chosen;
        const QString folder = QDir(parent).filePath(name);
        if (!QFileInfo(folder).isDir()) {
            // Made by the system itself, so that the message can say why it refused: a name too long, say.
            if (::mkdir(QFile::encodeName(folder).constData(), FOLDER_MODE) != 0) {
                const QString reason = SystemReason(errno);
                const FolderFailure failure{QStringLiteral("ProjectsPage__CreateProjectFolderFailedMessage"),
                                            folder + QStringLiteral(": ") + reason};
                auto tellingFailure = tell(this, failure);
                co_await Tasks::Guard(self, std::move(tellingFailure));
                co_return std::nullopt;
            }
            co_return folder;
        }
        auto alreadyOpen = alreadyOpenProjectPath(folder);
        if (co_await Tasks::Guard(self, std::move(alreadyOpen)))
            continue;
        const QStringList arguments(name);
        auto overwriteQuestion = MsgDialog::OkCancelDialogDefaultCancel(
            this, QStringLiteral("ProjectsPage__OverwriteSameProjectFileMessage"), arguments);
        const auto answer = co_await Tasks::Guard(self, std::move(overwriteQuestion));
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
        auto pickParent = Desktop::Current().PickFolder(this, pick);
        const QString parent = co_await Tasks::Guard(self, std::move(pickParent));
        if (parent.isEmpty())
            co_return false;
        auto creating = createProjectFolder(parent, QString::fromStdString(project->Name().value_or("")));
        const auto created = co_await Tasks::Guard(self, std::move(creating));
        if (!created || !pane)
            co_return false;
        folder = *created;
    } else {
        if (!project->IsChanged()) {
            auto notChangedNote =
                MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__ProjectNotChangedMessage"));
            co_await Tasks::Guard(self, std::move(notChangedNote));
            co_return false;
        }
        // Another program may have written the files since the project was read or saved here, or while the question
        // stood; a plain yes to the usual question would lose its work without a word. The answer holds only for the
        // files as they were when asked.
        for (FolderDigest asked = ProjectFolder::FileDigest(folder);;) {
            // Either question replaces what the folder holds, so Enter answers it with Cancel.
            const QString question = ProjectFolder::Unchanged(pane->MyProjectFileDigest(), asked, *project)
                                         ? QStringLiteral("ProjectsPage__OverwriteProjectFileMessage")
                                         : QStringLiteral("ProjectsPage__OverwriteChangedProjectFileMessage");
            auto overwriteQuestion = MsgDialog::OkCancelDialogDefaultCancel(this, question);
            const auto answer = co_await Tasks::Guard(self, std::move(overwriteQuestion));
            if (answer != MsgDialog::Result::Ok || !pane)
                co_return false;
            FolderDigest now = ProjectFolder::FileDigest(folder);
            if (ProjectFolder::Unchanged(asked, now, *project))
                break;
            asked = std::move(now);
        }
    }

    showBusy(true);
    ProjectFolder::Written written;
    const std::optional<FolderFailure> failure = ProjectFolder::SaveAs(folder, *project, &written);
    showBusy(false);
    if (failure) {
        auto tellingFailure = tell(this, *failure);
        co_await Tasks::Guard(self, std::move(tellingFailure));
        co_return false;
    }
    if (!written.unconfirmed)
        project->InitHash();
    if (pane) {
        pane->SetMyProjectFolder(folder, written.digest);
        setProjectTabTitle(pane, QString::fromStdString(project->Name().value_or("")));
    }
    if (id) {
        // The tab now stands for the folder, and the server copy is forgotten.
        if (QVKServiceEx* service = QVKServiceEx::Entity())
            service->UnloadProject(*id);
        setTabId(tabWithId(*id), std::nullopt);
    }
    if (!written.unconfirmed) {
        MsgDialog::Toast(this, QStringLiteral("ProjectsPage__SavedFileMessage"), QDir::toNativeSeparators(folder));
        co_return true;
    }
    // The files are in place but may not outlast a stop of the computer: the project is not taken as saved, so that
    // it can be saved again and closing still asks about it.
    auto tellingUnconfirmed =
        tell(this, FolderFailure{QStringLiteral("ProjectsPage__SavedNotKeptMessage"), *written.unconfirmed});
    co_await Tasks::Guard(self, std::move(tellingUnconfirmed));
    co_return true;
}

} // namespace quorvik::app
