/*
 * Keeps the open projects as tabs and carries each through opening, saving, reloading and closing.
 * Buttons, tab signals and menu entries start coroutines, which wait for dialogs and for the
 * service, then look at the tabs again because these may have changed meanwhile. A pane holds its
 * project, while the tab's data holds the server id under which the project is to be unloaded, so
 * the two are set and cleared separately. New panes enter through AddProjectPane.
 * RemoveProjectPane works on the selected tab, so a caller that means a certain pane selects it
 * first.
 */
#include "app/shell/projects_page.h"

#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/app.h"
#include "app/shell/cleansing_project.h"
#include "app/shell/main_page.h"
#include "app/shell/project_info_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/relogin_dialog.h"
#include "app/shell/save_checks.h"
#include "models/document/project.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {

namespace {

// With no service the answer is false, so closing a tab then still asks about unsaved work.
bool isViewMode()
{
    QVKServiceEx* service = QVKServiceEx::Entity();
    return service && service->IsViewMode();
}

/// A tab bar that keeps the height it had with tabs when it has none, so that the button in its corner, which starts
/// a new project, stays in sight after the last project is closed.
class ProjectTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

    QSize sizeHint() const override { return keptHeight(QTabBar::sizeHint()); }
    QSize minimumSizeHint() const override { return keptHeight(QTabBar::minimumSizeHint()); }

private:
    // Both size hints feed one remembered height. If hints of 28 and then 30 come while tabs
    // exist, 30 is kept; once the bar is empty, a hint of 0 comes back as 30. While there are tabs
    // the hint itself is returned unaltered.
    QSize keptHeight(QSize size) const
    {
        if (count() > 0)
            _height = std::max(_height, size.height());
        else
            size.setHeight(std::max(size.height(), _height));
        return size;
    }

    // Mutable because the size hints that update it are const. It only grows, so a smaller hint
    // later does not lower it.
    mutable int _height = 0;
};

/// The project tabs, on the tab bar above.
class ProjectTabs : public QTabWidget
{
public:
    // QTabWidget::setTabBar is protected, which is why a subclass is needed, and Qt requires the
    // call before the first tab is added.
    ProjectTabs() { setTabBar(new ProjectTabBar(this)); }
};

} // namespace

ProjectsPage::ProjectsPage(QWidget* parent) : Page(parent)
{
    setObjectName(QStringLiteral("ProjectsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _tabs = new ProjectTabs;
    _tabs->setObjectName(QStringLiteral("TabView_Projects"));
    _tabs->setTabsClosable(true);
    _tabs->setMovable(false);
    _tabs->setDocumentMode(true);
    auto* add = Theme::IconButton(Icon::Add, Texts::Get("ProjectsPage__AddTab"));
    add->setObjectName(QStringLiteral("AddTabButton"));
    _tabs->setCornerWidget(add, Qt::TopLeftCorner);
    layout->addWidget(_tabs);
    _reLogin = new ReLoginDialog(this);

    // A signal cannot wait for a coroutine, so each handler hands its task to Tasks::Spawn with
    // the page as owner.
    connect(add, &QToolButton::clicked, this, [this] { Tasks::Spawn(this, AddNewProject()); });
    connect(_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) { Tasks::Spawn(this, CloseTab(index)); });
    connect(_tabs, &QTabWidget::currentChanged, this, &ProjectsPage::selectionChanged);

    // An error that nobody caught is logged with the project in use.
    App::SetProjectInUse([page = QPointer<ProjectsPage>(this)]() -> models::Project* {
        // The callback can outlive the page. Its QPointer is null by then, and it reports no
        // project, just as it does when no tab is open.
        ProjectPane* pane = page ? page->ActivePane() : nullptr;
        return pane ? pane->MyProject().Get() : nullptr;
    });
}

ProjectsPage::~ProjectsPage() = default;

ProjectPane* ProjectsPage::ActivePane() const
{
    // Null when there is no tab, since currentWidget is null then; callers have to check.
    return qobject_cast<ProjectPane*>(_tabs->currentWidget());
}

// The list is a fresh copy in tab order, so closing a tab does not disturb a loop over it, though
// the pointers in it can go stale across a wait.
QList<ProjectPane*> ProjectsPage::Panes() const
{
    QList<ProjectPane*> panes;
    for (int index = 0; index < _tabs->count(); ++index)
        if (auto* pane = qobject_cast<ProjectPane*>(_tabs->widget(index)))
            panes << pane;
    return panes;
}

bool ProjectsPage::IsChangedProjectPages() const
{
    // Panes returns by value: begin and end must come from this one list, not from two calls.
    const QList<ProjectPane*> panes = Panes();
    return std::any_of(panes.begin(), panes.end(), [](ProjectPane* pane) { return pane->HasUnsavedWork(); });
}

int ProjectsPage::tabOf(ProjectPane* pane) const
{
    return _tabs->indexOf(pane);
}

// Reads the id from the tab, not from the project. A tab without an id holds an invalid QVariant,
// and so does the lookup for a pane that has no tab (index -1); both give nullopt, which keeps "no
// id" apart from an id of 0.
std::optional<int> ProjectsPage::TabId(ProjectPane* pane) const
{
    const QVariant id = _tabs->tabBar()->tabData(tabOf(pane));
    return id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
}

// Storing nullopt clears the id. An index of -1, as tabOf and tabWithId give for no match, is
// ignored by QTabBar.
void ProjectsPage::setTabId(int index, std::optional<int> id)
{
    _tabs->tabBar()->setTabData(index, id ? QVariant(*id) : QVariant());
}

int ProjectsPage::tabWithId(int id) const
{
    for (int index = 0; index < _tabs->count(); ++index) {
        const QVariant tag = _tabs->tabBar()->tabData(index);
        // The validity test matters: an invalid QVariant converts to 0, so a tab without an id
        // would otherwise match a search for id 0.
        if (tag.isValid() && tag.toInt() == id)
            return index;
    }
    return -1;
}

// Passes the flag on without counting, so a nested false ends the outer busy state too and a
// repeated false is to be expected, as when loadProjectFile has already lifted it before its
// message.
void ProjectsPage::showBusy(bool busy)
{
    if (_mainPage)
        _mainPage->SetIsProcessing(busy);
}

void ProjectsPage::OnNavigatedTo(NavigationMode mode, const std::any& parameter)
{
    if (mode == NavigationMode::New) {
        // The pointer form of any_cast gives null for another type instead of throwing, so the
        // possible parameter types can be tried in turn. A catalogue row returns early because its
        // coroutine enables the menu itself.
        if (const auto* row = std::any_cast<Ref<service::ProjectInfo>>(&parameter)) {
            Tasks::Spawn(this, openCatalogueRow(*row));
            return;
        }
        if (const auto* pair = std::any_cast<MainPageProject>(&parameter)) {
            // Set before a pane is added: the pane is constructed with it, and selectionChanged
            // sends no save signal while it is null.
            _mainPage = pair->mainPage;
            if (pair->project)
                AddProjectPane(pair->project);
        }
    } else if (ProjectPane* pane = ActivePane()) {
        // The information page may have renamed the project.
        setProjectTabTitle(pane, QString::fromStdString(pane->MyProject()->Name().value_or("")));
    }
    // The order counts: everything is enabled first, then saving is taken away again for a project
    // the user may only read.
    emit MainPageMenuAllEnabled();
    if (ProjectPane* pane = ActivePane();
        pane && SaveChecks::IsReadOnlyForUser(*pane->MyProject(), QVKServiceEx::SignedInUser()))
        emit MainPageMenuSaveDisabled();
}

// The row is taken by value because the coroutine goes on after OnNavigatedTo, and the parameter
// it came from, have ended.
QCoro::Task<> ProjectsPage::openCatalogueRow(Ref<service::ProjectInfo> row)
{
    QPointer<ProjectsPage> self(this);
    ProjectPane* pane = ActivePane();
    // All conditions must hold: a project with a server id or a folder keeps its tab even when
    // unchanged. With no unsaved work, the removal below asks no question.
    if (pane && !pane->MyProject()->Id() && pane->MyProjectFolder().isEmpty() && !pane->HasUnsavedWork()) {
        // A blank new project that nobody touched gives way to the opened one.
        auto removing = RemoveProjectPane(true);
        co_await Tasks::Guard(self, std::move(removing));
    }
    emit MainPageMenuAllEnabled();
    auto opening = OpenProjectById(row->Id);
    co_await Tasks::Guard(self, std::move(opening));
}

void ProjectsPage::OnNavigatedFrom()
{
    emit MainPageMenuAllDisabled();
}

ProjectPane* ProjectsPage::AddProjectPane(Ref<models::Project> project)
{
    // A new project has never been stored: it is unchanged as the pane first shows it.
    if (!project->Id() && !project->JsonInitial())
        project->InitHash();
    // The project is moved into the pane here, so everything after this line reads it through
    // MyProject.
    auto* pane = new ProjectPane(_mainPage, std::move(project));
    QLabel* header = pane->HeaderTextBlock();
    header->installEventFilter(this);
    // This mark lets eventFilter recognise a header without looking at a pane that may already be
    // on its way out.
    header->setProperty("paneHeader", true);
    // The text stays empty because the header label stands in for it. The first tab becomes
    // current inside this call, so selectionChanged can run before the header and the id are in
    // place; it may rely only on the pane and its project.
    const int index = _tabs->addTab(pane, QString());
    _tabs->tabBar()->setTabButton(index, QTabBar::LeftSide, header);
    setTabId(index, pane->MyProject()->Id());
    _tabs->setCurrentIndex(index);
    return pane;
}

// The title belongs to the pane's header label; setting the tab text would show it beside the
// label.
void ProjectsPage::setProjectTabTitle(ProjectPane* pane, const QString& title)
{
    pane->SetHeaderText(title);
}

// Adds no tab itself: it navigates to this page with the new project, and OnNavigatedTo adds the
// pane. A null project still navigates but adds nothing.
QCoro::Task<> ProjectsPage::AddNewProject()
{
    QPointer<ProjectsPage> self(this);
    QVKServiceEx* service = QVKServiceEx::Entity();
    if (!service)
        co_return;
    auto creating = service->NewProject();
    Ref<models::Project> project = co_await Tasks::Guard(self, std::move(creating));
    if (Frame* frame = OwnerFrame())
        frame->Navigate<ProjectsPage>(MainPageProject{_mainPage, project});
}

// The index is good only until the first wait, since other tabs may close while the question
// stands. From then on the pane is followed by QPointer and its index looked up anew.
QCoro::Task<> ProjectsPage::CloseTab(int index)
{
    QPointer<ProjectsPage> self(this);
    QPointer<ProjectPane> pane = qobject_cast<ProjectPane*>(_tabs->widget(index));
    if (!pane)
        co_return;
    if (!isViewMode() && pane->HasUnsavedWork()) {
        auto closingQuestion =
            MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("ProjectsPage__ClosingMessage"));
        const auto answer = co_await Tasks::Guard(self, std::move(closingQuestion));
        if (answer != MsgDialog::Result::Ok || !pane)
            co_return;
    }
    // Read before removeTab, which discards the tab's data along with the tab.
    const std::optional<int> id = TabId(pane);
    _tabs->removeTab(tabOf(pane));
    // removeTab takes the page out of the widget without deleting it, so the pane has to be
    // deleted here.
    pane->deleteLater();
    // The id comes from the tab, so a tab whose id was cleared closes without unloading a project
    // that another pane now uses.
    if (id)
        if (QVKServiceEx* service = QVKServiceEx::Entity())
            service->UnloadProject(*id);
}

// Gives true only when a tab was really removed; with no tab open, or after Cancel, it gives false
// and callers stop there.
QCoro::Task<bool> ProjectsPage::RemoveProjectPane(bool confirme)
{
    QPointer<ProjectsPage> self(this);
    QPointer<ProjectPane> pane = ActivePane();
    if (!pane)
        co_return false;
    if (confirme && !isViewMode() && pane->HasUnsavedWork()) {
        auto closingQuestion =
            MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("ProjectsPage__ClosingMessage"));
        const auto answer = co_await Tasks::Guard(self, std::move(closingQuestion));
        if (answer != MsgDialog::Result::Ok || !pane)
            co_return false;
    }
    const std::optional<int> id = TabId(pane);
    _tabs->removeTab(tabOf(pane));
    pane->deleteLater();
    if (id)
        if (QVKServiceEx* service = QVKServiceEx::Entity())
            service->UnloadProject(*id);
    co_return true;
}

QCoro::Task<ProjectsPage::ClosingAnswer> ProjectsPage::ConfirmClosingUnsaved()
{
    QPointer<ProjectsPage> self(this);
    // The list is fixed before the first question: a pane closed meanwhile is skipped, and work
    // that becomes unsaved later is not asked about. With two unsaved panes among three tabs there
    // are at most two questions, and Cancel on the first gives KeepOpen without the second.
    QList<QPointer<ProjectPane>> unsaved;
    for (ProjectPane* pane : Panes())
        if (pane->HasUnsavedWork())
            unsaved << pane;
    if (unsaved.isEmpty())
        co_return ClosingAnswer::NothingUnsaved;
    for (const QPointer<ProjectPane>& pane : unsaved) {
        if (!pane)
            continue;
        _tabs->setCurrentWidget(pane);
        const QString name = QString::fromStdString(pane->MyProject()->Name().value_or(""));
        auto closingQuestion = MsgDialog::OkCancelDialogDefaultCancel(
            this, QStringLiteral("ProjectsPage__ExitClosingMessage"), QStringList{name});
        const auto answer = co_await Tasks::Guard(self, std::move(closingQuestion));
        if (answer != MsgDialog::Result::Ok)
            co_return ClosingAnswer::KeepOpen;
    }
    co_return ClosingAnswer::AllMayClose;
}

void ProjectsPage::selectionChanged()
{
    ProjectPane* pane = ActivePane();
    if (_mainPage && pane) {
        const auto& project = *pane->MyProject();
        // A project without a server id skips the read-only check, so saving stays enabled for it.
        if (project.Id() && SaveChecks::IsReadOnlyForUser(project, QVKServiceEx::SignedInUser()))
            emit MainPageMenuSaveDisabled();
        else
            emit MainPageMenuSaveEnabled();
    }
    // Sent with null too, when the last tab has closed, so receivers must cope with having no
    // pane.
    emit ProjectChange(pane);
}

QCoro::Task<> ProjectsPage::OpenProjectById(int id)
{
    QPointer<ProjectsPage> self(this);
    // An id that is already open only has its tab selected; nothing is loaded, and changes in that
    // tab stay.
    if (const int index = tabWithId(id); index >= 0) {
        _tabs->setCurrentIndex(index);
        co_return;
    }
    QVKServiceEx* service = QVKServiceEx::Entity();
    if (!service)
        co_return;
    showBusy(true);
    auto loading = service->LoadProject(id);
    Ref<models::Project> project = co_await Tasks::Guard(self, std::move(loading));
    showBusy(false);
    if (!project) {
        auto loadFailureNote = MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__LoadFailedMessage"));
        co_await Tasks::Guard(self, std::move(loadFailureNote));
        co_return;
    }
    ProjectPane* pane = AddProjectPane(project);
    pane->ProcessPane_ReloadPane();
}

// Reads the service's last error, so it has to run straight after the failed save, before another
// call can replace that error. With no error recorded, only the general message appears.
QCoro::Task<> ProjectsPage::reportSaveFailure()
{
    QPointer<ProjectsPage> self(this);
    QVKServiceEx* service = QVKServiceEx::Entity();
    const std::optional<service::LastError> error = service ? service->LastError() : std::nullopt;
    if (!error) {
        auto saveFailureNote = MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__SaveFailedMessage"));
        co_await Tasks::Guard(self, std::move(saveFailureNote));
        co_return;
    }
    const QString message = QVKServiceEx::FailureText(*error, false);
    const int code = error->LastCode();
    if (!error->IsWarning) {
        auto saveFailureNote =
            MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__SaveFailedMessage"), message);
        co_await Tasks::Guard(self, std::move(saveFailureNote));
    }
    // Stands outside the warning test: a warning shows no message here, but with code 401 it still
    // brings up this dialog.
    if (code == 401)
        _reLogin->Show();
}

QCoro::Task<bool> ProjectsPage::SaveProject()
{
    QPointer<ProjectsPage> self(this);
    QPointer<ProjectPane> pane = ActivePane();
    // Asks whether the project itself changed, not HasUnsavedWork as closing does. Nothing to save
    // counts as false, the same as Cancel or a failure.
    if (!pane || !pane->MyProject()->IsChanged())
        co_return false;
    auto saveQuestion = MsgDialog::OkCancelDialog(this, QStringLiteral("ProjectsPage__SaveProjectMessage"));
    const auto answer = co_await Tasks::Guard(self, std::move(saveQuestion));
    // Fetched after the wait, so the pointer is not carried across the question.
    QVKServiceEx* service = QVKServiceEx::Entity();
    if (answer != MsgDialog::Result::Ok || !pane || !service)
        co_return false;
    showBusy(true);
    auto saving = service->SaveProject(pane->MyProject());
    Ref<models::Project> saved = co_await Tasks::Guard(self, std::move(saving));
    showBusy(false);
    if (!saved) {
        // The bulk-setting dialogs hear of it in their own message areas.
        auto reporting = reportSaveFailure();
        co_await Tasks::Guard(self, std::move(reporting));
        co_return false;
    }
    // A first save gives the project its server id, and the tab must carry it for tabWithId to
    // find the project and for closing to unload it. The pane may have closed while the save ran.
    if (pane && !TabId(pane))
        setTabId(tabOf(pane), saved->Id());
    MsgDialog::Toast(this, QStringLiteral("ProjectsPage__SavedMessage"),
                     QString::fromStdString(saved->Name().value_or("")));
    co_return true;
}

// Stores the project under SaveAsProject, closes its tab and opens what the server returns for the
// saved id. The old tab goes only after the save succeeded, so a failed save leaves it untouched.
QCoro::Task<bool> ProjectsPage::SaveAsProject()
{
    QPointer<ProjectsPage> self(this);
    QPointer<ProjectPane> pane = ActivePane();
    QVKServiceEx* service = QVKServiceEx::Entity();
    if (!pane || !service)
        co_return false;
    showBusy(true);
    auto savingAs = service->SaveAsProject(pane->MyProject());
    Ref<models::Project> saved = co_await Tasks::Guard(self, std::move(savingAs));
    showBusy(false);
    if (!saved) {
        auto reporting = reportSaveFailure();
        co_await Tasks::Guard(self, std::move(reporting));
        co_return false;
    }
    if (!pane)
        co_return false;
    // Decides what the removal unloads. A tab without an id takes the saved one, say 12, so 12 is
    // unloaded and then loaded afresh; a tab with id 7 keeps it, so 7 is unloaded and 12 loaded.
    if (!TabId(pane))
        setTabId(tabOf(pane), saved->Id());
    // The user may have switched tabs during the save, and RemoveProjectPane would otherwise close
    // whichever is selected.
    _tabs->setCurrentWidget(pane);
    auto removing = RemoveProjectPane(false);
    if (!co_await Tasks::Guard(self, std::move(removing)))
        co_return false;
    showBusy(true);
    service = QVKServiceEx::Entity();
    Ref<models::Project> loaded;
    if (service) {
        auto reloading = service->LoadProject(*saved->Id());
        loaded = co_await Tasks::Guard(self, std::move(reloading));
    }
    showBusy(false);
    if (!loaded) {
        auto loadFailureNote = MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__LoadFailedMessage"));
        co_await Tasks::Guard(self, std::move(loadFailureNote));
        co_return false;
    }
    ProjectPane* added = AddProjectPane(loaded);
    added->ProcessPane_ReloadPane();
    // The pane now stands for the server copy. An empty folder also makes SaveProjectFile ask
    // where to save instead of writing to an earlier place.
    added->SetMyProjectFolder({});
    MsgDialog::Toast(this, QStringLiteral("ProjectsPage__SavedMessage"),
                     QString::fromStdString(loaded->Name().value_or("")));
    co_return true;
}

bool ProjectsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->property("paneHeader").toBool()) {
        // The header is only compared: a header that goes with its tab still passes its last events by.
        ProjectPane* pane = nullptr;
        for (ProjectPane* candidate : Panes())
            if (candidate->HeaderTextBlock() == watched)
                pane = candidate;
        // The press is not consumed: it selects the tab and still goes on to the base class,
        // whereas the double click and the context menu end here.
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // The header covers most of the tab: a press on it selects the tab.
            if (pane)
                _tabs->setCurrentWidget(pane);
        } else if (event->type() == QEvent::MouseButtonDblClick && pane) {
            // After the information page, OnNavigatedTo refreshes the title of the active pane, so
            // this tab has to be the selected one.
            _tabs->setCurrentWidget(pane);
            pane->SetIsChangeProjectProperty(true);
            if (Frame* frame = OwnerFrame())
                frame->Navigate<ProjectInfoPage>(QPointer<ProjectPane>(pane));
            return true;
        } else if (event->type() == QEvent::ContextMenu && pane) {
            // The menu's commands act on the active pane, so it opens only on the selected tab's
            // header; on another header the event is swallowed without a menu.
            if (pane == ActivePane())
                showTabMenu(pane, static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void ProjectsPage::showTabMenu(ProjectPane* pane, QPoint at)
{
    // On the heap because popup returns at once while the menu is still open; it deletes itself on
    // closing.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TabClickMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* reload = menu->addAction(Texts::Get("ProjectsPage__TabClickMenuDiscardChangesAndReload"));
    reload->setObjectName(QStringLiteral("TabClickMenu_DiscardChangesAndReload"));
    // Reloading needs a source, a server id or a folder; DiscardChangesAndReload checks the same
    // again.
    reload->setEnabled(pane->MyProject()->Id() || !pane->MyProjectFolder().isEmpty());
    connect(reload, &QAction::triggered, this, [this] { Tasks::Spawn(this, DiscardChangesAndReload()); });
    QAction* discard = menu->addAction(Texts::Get("ProjectsPage__TabClickMenuDiscardRenderingResults"));
    discard->setObjectName(QStringLiteral("TabClickMenu_DiscardRenderingResults"));
    discard->setEnabled(bool(pane->MyResult()));
    connect(discard, &QAction::triggered, this, [this] { Tasks::Spawn(this, DiscardRenderingResults()); });
    menu->popup(at);
}

QCoro::Task<> ProjectsPage::DiscardChangesAndReload()
{
    QPointer<ProjectsPage> self(this);
    ProjectPane* pane = ActivePane();
    if (!pane)
        co_return;
    // Copied before the question, so the reload does not depend on the pane afterwards. When both
    // are present the id wins and the folder is not read.
    const std::optional<int> id = pane->MyProject()->Id();
    const QString folder = pane->MyProjectFolder();
    if (!id && folder.isEmpty())
        co_return;
    QPointer<ProjectPane> discarded = pane;
    auto discardQuestion =
        MsgDialog::OkCancelDialogDefaultCancel(this, QStringLiteral("ProjectsPage__DiscardChangesMessage"));
    const auto answer = co_await Tasks::Guard(self, std::move(discardQuestion));
    if (answer != MsgDialog::Result::Ok || !discarded)
        co_return;
    Ref<models::Project> project;
    FolderDigest fileDigest;
    // The stored copy is read before the tab goes: one that cannot be read leaves the tab as it was, changes and all.
    showBusy(true);
    if (id) {
        QVKServiceEx* service = QVKServiceEx::Entity();
        if (service) {
            // The open server projects hand back the copy in the tab; the server's is fetched in its stead.
            service->UnloadProject(*id);
            auto loading = service->LoadProject(*id);
            project = co_await Tasks::Guard(self, std::move(loading));
            // After a failed load the tab's own project is put back, undoing the unload above.
            // That is done only if the tab still exists and nothing else has been loaded under the
            // id during the wait.
            service = QVKServiceEx::Entity();
            if (!project && service && discarded && !service->ExistLoadProject(*id))
                service->ReplaceLoadedProject(discarded->MyProject());
        }
        if (!project) {
            showBusy(false);
            auto loadFailureNote = MsgDialog::SimpleDialog(this, QStringLiteral("ProjectsPage__LoadFailedMessage"));
            co_await Tasks::Guard(self, std::move(loadFailureNote));
            co_return;
        }
    } else {
        auto loadingFile = loadProjectFile(folder);
        FolderProject read = co_await Tasks::Guard(self, std::move(loadingFile));
        // loadProjectFile has already told the user why, so no second message follows.
        if (!read.project) {
            showBusy(false);
            co_return;
        }
        project = read.project;
        fileDigest = read.fileDigest;
        // Taken before the repair, so that whatever Repair alters is measured against the project
        // as it was read. openPaneOf keeps the same order.
        project->InitHash();
        auto repairing = CleansingProject::Repair(this, project);
        co_await Tasks::Guard(self, std::move(repairing));
    }
    // If the tab was closed during the loading there is nothing to remove, and the project read
    // still opens below.
    if (discarded) {
        // The id now stands for the copy just read, which the discarded tab must not let go of as it closes.
        setTabId(tabOf(discarded), std::nullopt);
        _tabs->setCurrentWidget(discarded);
        auto removing = RemoveProjectPane(false);
        co_await Tasks::Guard(self, std::move(removing));
    }
    // The reloaded project gets a new tab at the end of the row, not the old one's place, and
    // takes its id from the project.
    ProjectPane* added = AddProjectPane(project);
    // Only a project read from a folder gets the folder and the digest of the file read, which
    // SaveProjectFile later compares to notice changes made elsewhere.
    if (!id)
        added->SetMyProjectFolder(folder, fileDigest);
    added->ProcessPane_ReloadPane();
    showBusy(false);
}

QCoro::Task<> ProjectsPage::DiscardRenderingResults()
{
    QPointer<ProjectsPage> self(this);
    if (!ActivePane())
        co_return;
    auto discardResultQuestion = MsgDialog::OkCancelDialogDefaultCancel(
        this, QStringLiteral("ProjectsPage__DiscardRenderingResultConfirmMessage"));
    const auto answer = co_await Tasks::Guard(self, std::move(discardResultQuestion));
    // The pane is looked up again after the answer, since the tabs may have changed while the
    // question stood.
    if (answer == MsgDialog::Result::Ok)
        if (ProjectPane* pane = ActivePane())
            pane->DiscardRenderingResults();
}

} // namespace quorvik::app
