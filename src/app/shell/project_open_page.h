#pragma once

#include "app/shell/frame.h"
#include "base/list.h"
#include "service/project_info.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <optional>
#include <string>

class QAbstractButton;
class QLabel;
class QTabWidget;
class QToolButton;

namespace quorvik::app {

class CatalogueGrid;
class ExtProjectInfo;
class MainPage;
class MyExDataGridShare;
class MyExDataGridUser;

/// Which catalogue tab to load.
enum class ProjectOpenTabType
{
    None = 0,
    MyProject = 1,
    ShareProject = 2,
    ImageLibrary = 3
};

/// The server's catalogue: the user's own projects and those shared with them, to open, edit, export and delete.
class ProjectOpenPage : public Page
{
    Q_OBJECT

public:
    static constexpr const char* FileExtension_Projects = ".qvr";

    explicit ProjectOpenPage(QWidget* parent = nullptr);

    /// Reloads one tab from the server, with only the projects that carry all the tags when tags are given.
    void GetProjectInfo(ProjectOpenTabType tab, std::optional<List<std::string>> tags);
    ProjectOpenTabType GetSelectTabType() const;
    /// Opens the selected row of a tab's grid in the projects page.
    void SelectProject(ProjectOpenTabType tab);
    void ShowPageText(int count, int page);
    /// The page that a scroll position shows, in the page indicator's own counting.
    static int PageOf(double value, double maximum, double height);

    MyExDataGridUser* DGrid_Projects_User() const { return _userGrid; }
    MyExDataGridShare* DGrid_Projects_Share() const { return _shareGrid; }
    QTabWidget* TabView_ProjectOpenPage() const { return _tabs; }
    QLabel* TextBlock_Page() const { return _pageText; }
    /// The tag buttons of a tab, in their order; the first is the select-all button.
    QList<QToolButton*> TagButtons(ProjectOpenTabType tab) const;

    // Row actions
    QCoro::Task<> Button_Delete_Click();
    QCoro::Task<> Button_Export_Click();
    QCoro::Task<> Button_Import_Click();
    QCoro::Task<> ImportProject(QString file);
    /// Imports the export files among dropped files, side by side.
    QCoro::Task<> DropFiles(QList<QUrl> urls);
    /// The menu of a row; null when it shows none.
    QMenu* ShowRowMenu(CatalogueGrid* grid, QPoint at);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QCoro::Task<> loadTab(ProjectOpenTabType tab, std::optional<List<std::string>> tags);
    void showTagToggleButton(ProjectOpenTabType tab, std::optional<List<std::string>> chosen,
                             std::optional<List<std::string>> rowTags);
    void tagClicked(ProjectOpenTabType tab);
    CatalogueGrid* gridOf(ProjectOpenTabType tab) const;
    QCoro::Task<> refresh();
    QCoro::Task<> saveEdit(Ref<service::ProjectInfo> info);
    bool mayEdit(CatalogueGrid* grid, const QModelIndex& index);
    QCoro::Task<bool> refusedInViewMode();
    void showProgress(bool busy);
    void scrolled(CatalogueGrid* grid);
    MainPage* mainPage() const;

    QTabWidget* _tabs;
    MyExDataGridUser* _userGrid;
    MyExDataGridShare* _shareGrid;
    QWidget* _userTags;
    QWidget* _shareTags;
    QToolButton* _userSelectAll;
    QToolButton* _shareSelectAll;
    QList<QToolButton*> _userTagButtons;
    QList<QToolButton*> _shareTagButtons;
    QLabel* _pageText;
    service::ProjectSumarry _summary;
    bool _isEditCancel = true;
    int _pageNow = 1;
};

} // namespace quorvik::app
