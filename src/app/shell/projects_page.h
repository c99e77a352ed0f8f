#pragma once

#include "app/shell/frame.h"
#include "app/shell/main_page.h"
#include "app/shell/project_folder.h"
#include "base/ref.h"
#include "service/project_info.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

class QTabWidget;

namespace quorvik::models {
class Project;
}

namespace quorvik::app {

class MainPage;
class ProjectPane;
class ReLoginDialog;

/// The navigation parameter with which the main page opens the projects page: itself and a project to show.
struct MainPageProject
{
    QPointer<MainPage> mainPage;
    Ref<models::Project> project;
};

/// The open projects, one tab and one ProjectPane each; it opens, saves and closes them, on the server and in
/// folders. The main page reaches the open projects only through it.
class ProjectsPage : public Page
{
    Q_OBJECT

public:
    explicit ProjectsPage(QWidget* parent = nullptr);
    ~ProjectsPage() override;

    bool KeepAlive() const override { return true; }
    void OnNavigatedTo(NavigationMode mode, const std::any& parameter) override;
    void OnNavigatedFrom() override;

    MainPage* MyMainPage() const { return _mainPage; }
    /// The pane of the selected tab.
    ProjectPane* ActivePane() const;
    QList<ProjectPane*> Panes() const;
    /// Some open project has unsaved changes.
    bool IsChangedProjectPages() const;
    QTabWidget* Tabs() const { return _tabs; }
    ReLoginDialog* MyReLogin() const { return _reLogin; }

    ProjectPane* AddProjectPane(Ref<models::Project> project);
    /// Closes the selected tab, asking first about unsaved changes when `confirme` is set.
    QCoro::Task<bool> RemoveProjectPane(bool confirme);

    /// How the user answered for the projects that closing the window would close with unsaved changes.
    enum class ClosingAnswer
    {
        NothingUnsaved,
        AllMayClose,
        KeepOpen,
    };
    /// Asks for each project with unsaved changes, its tab shown, whether it may close with them; the first Cancel
    /// ends the asking. Nothing is closed here.
    QCoro::Task<ClosingAnswer> ConfirmClosingUnsaved();
    QCoro::Task<> OpenProjectById(int id);
    QCoro::Task<bool> SaveProject();
    QCoro::Task<bool> SaveAsProject();
    QCoro::Task<> AddNewProject();
    QCoro::Task<> CloseTab(int index);
    void setProjectTabTitle(ProjectPane* pane, const QString& title);
    /// The server id that the tab of the pane carries.
    std::optional<int> TabId(ProjectPane* pane) const;

    // Local folders
    QCoro::Task<> OpenProjectFile();
    QCoro::Task<bool> SaveProjectFile(bool asNew);
    /// A project read from its folder, with the digest of the file it was read from; no project when it could not be.
    struct FolderProject
    {
        Ref<models::Project> project;
        FolderDigest fileDigest;
    };
    /// Reads a folder, telling the user what went wrong.
    QCoro::Task<FolderProject> loadProjectFile(QString folder);
    /// Asks for a folder name below `parent` until it is usable.
    QCoro::Task<std::optional<QString>> createProjectFolder(QString parent, QString projectName);
    QCoro::Task<std::optional<QString>> inputProjectName(QString projectName);
    QCoro::Task<bool> alreadyOpenProjectPath(QString path);

    // The commands of the tab header's menu
    QCoro::Task<> DiscardChangesAndReload();
    QCoro::Task<> DiscardRenderingResults();

signals:
    void ProjectChange(quorvik::app::ProjectPane* pane);
    void MainPageMenuSaveEnabled();
    void MainPageMenuSaveDisabled();
    void MainPageMenuAllEnabled();
    void MainPageMenuAllDisabled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectionChanged();
    void setTabId(int index, std::optional<int> id);
    int tabOf(ProjectPane* pane) const;
    int tabWithId(int id) const;
    void showBusy(bool busy);
    void showTabMenu(ProjectPane* pane, QPoint at);
    QCoro::Task<> reportSaveFailure();
    QCoro::Task<> openCatalogueRow(Ref<service::ProjectInfo> row);
    QCoro::Task<> openPaneOf(FolderProject read, QString folder);

    QPointer<MainPage> _mainPage;
    QTabWidget* _tabs = nullptr;
    ReLoginDialog* _reLogin = nullptr;
};

} // namespace quorvik::app
