#include "app/shell/main_page.h"

#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/about.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/exception_log.h"
#include "app/shell/project_info_page.h"
#include "app/shell/project_open_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"

#include <QCoro/QCoroSignal>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

/// The colour of the command bar; a viewer is told apart at a glance.
const QColor COMMAND_BAR{0x30, 0x30, 0x30};
const QColor VIEWER_COMMAND_BAR{0x4b, 0x00, 0x82};
/// Lighter than the section titles, so that a menu that does nothing now does not look as if it would.
const QColor DISABLED_MENU_TEXT{0xb4, 0xb9, 0xc0};

QToolButton* commandButton(const char* name, const char* textId, const char* toolTipId)
{
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(Texts::Get(textId));
    button->setToolTip(Texts::Get(toolTipId));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* sectionLabel(const char* textId)
{
    auto* label = new QLabel(Texts::Get(textId));
    label->setProperty("menuSection", true);
    return label;
}

} // namespace

MainPage::MainPage(QWidget* parent) : Page(parent)
{
    setObjectName(QStringLiteral("MainPage"));
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* menuPanel = new QWidget;
    menuPanel->setObjectName(QStringLiteral("NMenu"));
    menuPanel->setFixedWidth(200);
    auto* menu = new QVBoxLayout(menuPanel);
    menu->setContentsMargins(Spacing::MEDIUM, Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE);
    menu->setSpacing(Spacing::TIGHT);
    buildMenu(menu);
    root->addWidget(menuPanel);

    auto* work = new QVBoxLayout;
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    _commandBar = buildCommandBar();
    work->addWidget(_commandBar);
    _contentFrame = new Frame;
    _contentFrame->setObjectName(QStringLiteral("ContentFrame"));
    work->addWidget(_contentFrame, 1);
    root->addLayout(work, 1);

    setStyleSheet(QStringLiteral(R"(
#NMenu { background: %1; border-right: 1px solid %2; }
#NMenu QPushButton { text-align: left; padding: 6px 10px; border: none; border-radius: 3px; }
#NMenu QPushButton:enabled:hover { background: %3; }
#NMenu QPushButton:disabled { color: %5; }
#NMenu QLabel[menuSection="true"] { color: %4; padding: 10px 10px 2px 10px; font-size: 11px; }
#Bar_Command QToolButton { color: white; padding: 4px 10px; border: none; border-radius: 3px; }
#Bar_Command QToolButton:hover { background: rgba(255, 255, 255, 40); }
#Bar_Command QToolButton:focus { border: 1px solid rgba(255, 255, 255, 160); }
#Bar_Command QToolButton:checked { background: rgba(255, 255, 255, 70); }
#Bar_Command QToolButton:disabled { color: rgba(255, 255, 255, 110); }
#Bar_Command QLabel { color: white; }
)")
                      .arg(ThemeColor::BASE.name(), ThemeColor::BORDER.name(), ThemeColor::HOVER.name(),
                           ThemeColor::MUTED_TEXT.name(), DISABLED_MENU_TEXT.name()));

    _processing = new BusyOverlay(this);
    connect(_processing, &BusyOverlay::DoubleTapped, this, [this] { AnimationStopFlg = true; });
    _briskoRendering = new BusyOverlay(this);
    _briskoRendering->setObjectName(QStringLiteral("Brisko_Rendering_Base"));
    connect(_briskoRendering, &BusyOverlay::DoubleTapped, this, [this] {
        if (ProjectPane* pane = ActivePane())
            pane->CancelBriskoRendering();
    });

    connect(_contentFrame, &Frame::Navigated, this, &MainPage::contentFrameNavigated);
    for (const auto& [key, name] : {std::pair{Qt::Key_P, "P"}, std::pair{Qt::Key_E, "E"}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        shortcut->setObjectName(QStringLiteral("Shortcut_%1").arg(QLatin1String(name)));
        connect(shortcut, &QShortcut::activated, this, [this, key = key] { keyShortcut(key); });
    }
    if (QVKServiceEx* service = QVKServiceEx::Entity()) {
        // The hub raises catalogue changes on its own threads.
        connect(
            service, &service::QVKService::ProjectListUpdated, this, [this] { projectListUpdated(); },
            Qt::QueuedConnection);
    }
    projectChange(nullptr);
}

MainPage::~MainPage() = default;

void MainPage::buildMenu(QVBoxLayout* menu)
{
    menu->addWidget(sectionLabel("MainPage__Menu_File"));
    addMenuItem(menu, QStringLiteral("Open"), "MainPage__Menu_Open");
    addMenuItem(menu, QStringLiteral("Save"), "MainPage__Menu_Save");
    addMenuItem(menu, QStringLiteral("SaveAs"), "MainPage__Menu_SaveAs");
    addMenuItem(menu, QStringLiteral("OpenFile"), "MainPage__Menu_OpenFile");
    addMenuItem(menu, QStringLiteral("SaveFile"), "MainPage__Menu_SaveFile");
    addMenuItem(menu, QStringLiteral("SaveAsFile"), "MainPage__Menu_SaveAsFile");
    menu->addWidget(sectionLabel("MainPage__Menu_Edit"));
    addMenuItem(menu, QStringLiteral("ProductionProcess"), "MainPage__Menu_ProductionProcess");
    addMenuItem(menu, QStringLiteral("ActivityEditing"), "MainPage__Menu_ActivityEditing");
    addMenuItem(menu, QStringLiteral("AgentDesigner"), "MainPage__Menu_AgentDesigner");
    addMenuItem(menu, QStringLiteral("BulkSettingsPreset"), "MainPage__Menu_BulkSettingsPreset");
    addMenuItem(menu, QStringLiteral("BulkSettingViewer"), "MainPage__Menu_BulkSettingViewer");
    addMenuItem(menu, QStringLiteral("FitToScreen"), "MainPage__Menu_FitToScreen");
    menu->addWidget(sectionLabel("MainPage__Menu_Masters"));
    addMenuItem(menu, QStringLiteral("ProductMaster"), "MainPage__Menu_ProductMaster");
    addMenuItem(menu, QStringLiteral("ToolingMaster"), "MainPage__Menu_ToolingMaster");
    addMenuItem(menu, QStringLiteral("WorkingGMaster"), "MainPage__Menu_WorkingGMaster");
    menu->addStretch(1);
    QPushButton* settings = addMenuItem(menu, QStringLiteral("Settings"), "MainPage__Menu_Settings");
    settings->setObjectName(QStringLiteral("Main_Settings"));
}

QPushButton* MainPage::addMenuItem(QVBoxLayout* menu, const QString& tag, const char* textId)
{
    auto* item = new QPushButton;
    item->setObjectName(QStringLiteral("Main_") + tag);
    item->setProperty("tag", tag);
    item->setText(Texts::Get(textId));
    item->setFlat(true);
    item->setCursor(Qt::PointingHandCursor);
    connect(item, &QPushButton::clicked, this, [this, tag] { Tasks::Spawn(this, NMenu_ItemInvoked(tag)); });
    menu->addWidget(item);
    _menuItems[tag] = item;
    return item;
}

QWidget* MainPage::buildCommandBar()
{
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("Bar_Command"));
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, COMMAND_BAR);
    bar->setPalette(palette);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(Spacing::MEDIUM, Spacing::SMALL, Spacing::MEDIUM, Spacing::SMALL);
    layout->setSpacing(Spacing::SMALL);

    _rendering = commandButton("Button_Rendering", "MainPage__Rendering", "MainPage__RenderingToolTip");
    connect(_rendering, &QToolButton::clicked, this, [this] { Tasks::Spawn(this, Rendering()); });
    _cockpit = commandButton("Button_Cockpit", "MainPage__Cockpit", "MainPage__CockpitToolTip");
    _materialFlow = commandButton("Button_MaterialFlow", "MainPage__MaterialFlow", "MainPage__MaterialFlowToolTip");
    for (QToolButton* toggle : {_cockpit, _materialFlow})
        toggle->setCheckable(true);
    connect(_cockpit, &QToolButton::clicked, this, [this](bool checked) {
        if (_boundPane)
            _boundPane->SetCockpitVisible(checked);
    });
    connect(_materialFlow, &QToolButton::clicked, this, [this](bool checked) {
        if (_boundPane)
            _boundPane->SetMaterialFlowVisible(checked);
    });

    _analytics = commandButton("Button_Analytics", "MainPage__Analytics", "MainPage__AnalyticsToolTip");
    _analyticsMenu = new QMenu(_analytics);
    QAction* stacked = _analyticsMenu->addAction(Texts::Get("MainPage__Menu_StackedColumnChart"));
    stacked->setObjectName(QStringLiteral("Menu_StackedColumnChart"));
    connect(stacked, &QAction::triggered, this, [this] {
        if (_boundPane)
            _boundPane->ToggleStackedColumnChart();
    });
    QAction* brisko = _analyticsMenu->addAction(Texts::Get("MainPage__Menu_Brisko"));
    brisko->setObjectName(QStringLiteral("Menu_Brisko"));
    connect(brisko, &QAction::triggered, this, [this] {
        if (_boundPane)
            _boundPane->ToggleBrisko();
    });
    _animationExport = _analyticsMenu->addAction(Texts::Get("MainPage__Menu_AnimationExport"));
    _animationExport->setObjectName(QStringLiteral("Menu_AnimationExport"));
    connect(_animationExport, &QAction::triggered, this, [this] { Tasks::Spawn(this, Menu_AnimationExport_Click()); });
    connect(_analytics, &QToolButton::clicked, this, [this] {
        if (PrepareAnalyticsMenu())
            _analyticsMenu->popup(_analytics->mapToGlobal(QPoint(0, _analytics->height())));
    });

    auto* information = commandButton("Button_Information", "MainPage__Information", "MainPage__InformationToolTip");
    information->hide();

    auto* user = new QToolButton;
    user->setObjectName(QStringLiteral("Button_UserName"));
    user->setToolTip(Texts::Get("MainPage__UserToolTip"));
    user->setAutoRaise(true);
    user->setPopupMode(QToolButton::InstantPopup);
    auto* userMenu = new QMenu(user);
    QAction* exit = userMenu->addAction(Texts::Get("MainPage__Menu_Exit"));
    exit->setObjectName(QStringLiteral("Menu_Exit"));
    connect(exit, &QAction::triggered, this, [this] { Tasks::Spawn(this, Exit()); });
    user->setMenu(userMenu);
    _userName = user;

    auto* help = Theme::IconButton(Icon::Info, Texts::Get("MainPage__HelpToolTip"));
    help->setObjectName(QStringLiteral("Button_Help"));
    help->setStyleSheet(QStringLiteral("color: white;"));
    connect(help, &QToolButton::clicked, this, [this] { Tasks::Spawn(this, AboutDialogAsync()); });

    layout->addWidget(information);
    layout->addWidget(_rendering);
    layout->addWidget(_cockpit);
    layout->addWidget(_materialFlow);
    layout->addWidget(_analytics);
    layout->addStretch(1);
    layout->addWidget(user);
    layout->addWidget(help);
    return bar;
}

QAbstractButton* MainPage::MenuItem(const QString& tag) const
{
    const auto found = _menuItems.find(tag);
    return found == _menuItems.end() ? nullptr : found->second;
}

void MainPage::SetMenuEnabled(const QString& tag, bool enabled)
{
    if (QAbstractButton* item = MenuItem(tag)) {
        // A disabled item hands its focus on to the next one that takes it, the settings as a rule, which would then
        // stand framed under a page that they have nothing to do with; the page takes it instead.
        if (!enabled && item->hasFocus())
            _contentFrame->setFocus(Qt::OtherFocusReason);
        item->setEnabled(enabled);
        item->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

QAbstractButton* MainPage::Button_Rendering() const
{
    return _rendering;
}

QAbstractButton* MainPage::Button_Cockpit() const
{
    return _cockpit;
}

QAbstractButton* MainPage::Button_MaterialFlow() const
{
    return _materialFlow;
}

bool MainPage::IsProcessing() const
{
    return _processing->IsLoading();
}

void MainPage::SetIsProcessing(bool processing)
{
    _processing->SetIsLoading(processing);
}

QLabel* MainPage::Sub_Message() const
{
    return _processing->SubMessage();
}

ProjectsPage* MainPage::ShownProjectsPage() const
{
    return _contentFrame->Shows<ProjectsPage>() ? _contentFrame->ContentAs<ProjectsPage>() : nullptr;
}

ProjectPane* MainPage::ActivePane() const
{
    ProjectsPage* page = ShownProjectsPage();
    return page ? page->ActivePane() : nullptr;
}

void MainPage::OnNavigatedTo(NavigationMode, const std::any&)
{
    QVKServiceEx* service = QVKServiceEx::Entity();
    const bool viewer = service && service->IsViewMode();
    QPalette palette = _commandBar->palette();
    palette.setColor(QPalette::Window, viewer ? VIEWER_COMMAND_BAR : COMMAND_BAR);
    _commandBar->setPalette(palette);
    if (viewer)
        window()->setWindowTitle(Texts::Get("MainPage__Viewer"));
    _userName->setText(service ? QString::fromStdString(service->LoginUserName().value_or("")) : QString());

    Tasks::Spawn(this, [](QPointer<MainPage> page) -> QCoro::Task<> {
        page->SetIsProcessing(true);
        Ref<models::Project> project;
        if (QVKServiceEx* service = QVKServiceEx::Entity()) {
            auto creating = service->NewProject();
            project = co_await Tasks::Guard(page, std::move(creating));
        }
        page->SetIsProcessing(false);
        if (!project) {
            auto iconsLoadingNote = MsgDialog::SimpleDialog(page, QStringLiteral("MainPage__IconLoading"));
            co_await Tasks::Guard(page, std::move(iconsLoadingNote));
        }
        page->_contentFrame->Navigate<ProjectsPage>(MainPageProject{page, project});
    }(this));
}

void MainPage::contentFrameNavigated(Page* page)
{
    auto* projects = qobject_cast<ProjectsPage*>(page);
    _commandBar->setVisible(projects != nullptr);
    // The settings are the one item that the run page leaves enabled; leaving that page ends its run.
    SetMenuEnabled(QStringLiteral("Settings"), true);
    if (auto* rendering = qobject_cast<ProductionRenderingPage*>(page)) {
        connect(rendering, &ProductionRenderingPage::MainPageProcessingStart, this, [this] { SetIsProcessing(true); });
        connect(rendering, &ProductionRenderingPage::MainPageProcessingEnd, this, [this] { SetIsProcessing(false); });
        connect(rendering->RP_Base(), &BusyOverlay::LoadingChanged, this,
                [this](bool running) { SetMenuEnabled(QStringLiteral("Settings"), !running); });
        rendering->SetColumnWidth(width());
    }
    if (projects && !_contentFrameNavigatedProjectsPage) {
        _projectsPage = projects;
        connect(projects, &ProjectsPage::ProjectChange, this, &MainPage::projectChange);
        connect(projects, &ProjectsPage::MainPageMenuSaveEnabled, this,
                [this] { SetMenuEnabled(QStringLiteral("Save"), true); });
        connect(projects, &ProjectsPage::MainPageMenuSaveDisabled, this,
                [this] { SetMenuEnabled(QStringLiteral("Save"), false); });
        connect(projects, &ProjectsPage::MainPageMenuAllEnabled, this, [this] { setAllMenuItems(true); });
        connect(projects, &ProjectsPage::MainPageMenuAllDisabled, this, [this] { setAllMenuItems(false); });
        _contentFrameNavigatedProjectsPage = true;
        setAllMenuItems(true);
        // The first tab was made before these connections: its pane is bound here.
        projectChange(projects->ActivePane());
    }
    if (SaveAsFlg && _contentFrame->CanGoForward()) {
        SaveAsFlg = false;
        if (ProjectInfoPage::ApplyFlg && projects)
            Tasks::Spawn(projects, [](QPointer<ProjectsPage> page) -> QCoro::Task<> {
                auto savingAs = page->SaveAsProject();
                co_await Tasks::Guard(page, std::move(savingAs));
            }(projects));
    }
}

void MainPage::projectListUpdated()
{
    if (auto* page = _contentFrame->ContentAs<ProjectOpenPage>(); page && _contentFrame->Shows<ProjectOpenPage>())
        page->GetProjectInfo(ProjectOpenTabType::MyProject, std::nullopt);
}

void MainPage::setAllMenuItems(bool enabled)
{
    // The items of the project in the projects page, and the folder commands, which act only there; the settings
    // stay as they are.
    for (const char* tag : {"Open", "Save", "SaveAs", "OpenFile", "SaveFile", "SaveAsFile", "ProductionProcess",
                            "ActivityEditing", "AgentDesigner", "BulkSettingsPreset", "BulkSettingViewer",
                            "FitToScreen", "ProductMaster", "ToolingMaster", "WorkingGMaster"})
        SetMenuEnabled(QString::fromLatin1(tag), enabled);
}

void MainPage::projectChange(ProjectPane* pane)
{
    if (_boundPane)
        disconnect(_paneConnection);
    _boundPane = pane;
    _rendering->setEnabled(pane != nullptr);
    if (pane)
        _paneConnection = connect(pane, &ProjectPane::PropertyChanged, this, &MainPage::paneChanged);
    paneChanged({});
}

void MainPage::paneChanged(const QString&)
{
    ProjectPane* pane = _boundPane;
    _cockpit->setEnabled(pane && pane->CockpitEnable());
    _cockpit->setChecked(pane && pane->CockpitVisible());
    _materialFlow->setEnabled(pane && pane->MaterialFlowEnable());
    _materialFlow->setChecked(pane && pane->MaterialFlowVisible());
}

bool MainPage::PrepareAnalyticsMenu()
{
    ProjectPane* pane = ActivePane();
    if (!pane)
        return false;
    _animationExport->setEnabled(bool(pane->MyResult()));
    return true;
}

QCoro::Task<> MainPage::Rendering()
{
    QPointer<MainPage> self(this);
    ProjectPane* pane = ActivePane();
    if (!pane)
        co_return;
    if (!pane->IsAgentModelLoaded()) {
        auto modelsLoadingNote = MsgDialog::SimpleDialog(this, QStringLiteral("ProjectPane__AgentModelLoading"));
        co_await Tasks::Guard(self, std::move(modelsLoadingNote));
        co_return;
    }
    _contentFrame->Navigate<ProductionRenderingPage>(pane);
}

void MainPage::keyShortcut(int key)
{
    if (key == Qt::Key_E) {
        ExceptionLog::GetAll_Clipboard();
        return;
    }
    ProjectPane* pane = ActivePane();
    if (key == Qt::Key_P && _cockpit->isEnabled() && pane && pane->Hosted(QStringLiteral("MyCockpit")))
        pane->ToggleCockpit(!pane->CockpitVisible());
}

QCoro::Task<> MainPage::AboutDialogAsync()
{
    QPointer<MainPage> self(this);
    const About about;
    // The maker's portal is a setting of the installation; without one the links are left out.
    const QString portal = Desktop::Current().Setting(QStringLiteral("PortalUrl"), {}).toString();
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("AboutDialog"));
    dialog->setWindowTitle(Texts::Get("MainPage__HelpToolTip"));
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(Spacing::SECTION, Spacing::SECTION, Spacing::SECTION, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);
    auto* product = new QLabel(about.Product);
    QFont font = product->font();
    font.setPixelSize(16);
    product->setFont(font);
    layout->addWidget(product, 0, Qt::AlignHCenter);
    if (!portal.isEmpty()) {
        const QUrl address(portal);
        for (const auto& [text, path] :
             {std::pair{about.Company, QString()},
              std::pair{Texts::Get("MainPage__AboutReference"), QStringLiteral("/Contents/Reference%20Manual")}}) {
            auto* link = new QPushButton(text);
            link->setFlat(true);
            link->setCursor(Qt::PointingHandCursor);
            const QUrl target = path.isEmpty() ? address : address.resolved(QUrl(path));
            connect(link, &QPushButton::clicked, dialog, [target] { Desktop::Current().OpenUrl(target); });
            layout->addWidget(link, 0, Qt::AlignHCenter);
        }
    }
    auto* ok = new QPushButton(Texts::Get("MsgDialog__Ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    IsOpendAboutDialog = true;
    co_await OpenDialog(dialog);
    if (self)
        self->IsOpendAboutDialog = false;
}

QCoro::Task<bool> MainPage::askToExit()
{
    QPointer<MainPage> self(this);
    QVKServiceEx* service = QVKServiceEx::Entity();
    const bool viewMode = service && service->IsViewMode();
    QPointer<ProjectsPage> page = _projectsPage;
    if (page && !viewMode) {
        // Unsaved work is asked about project by project, as closing its tab does, before anything closes.
        auto askingForEach = page->ConfirmClosingUnsaved();
        const ProjectsPage::ClosingAnswer answer = co_await Tasks::Guard(self, std::move(askingForEach));
        if (answer != ProjectsPage::ClosingAnswer::NothingUnsaved)
            co_return answer == ProjectsPage::ClosingAnswer::AllMayClose;
    }
    const bool notSaved = viewMode && page && page->IsChangedProjectPages();
    // Chosen before the wait, since GCC 12 mishandles the temporaries of a ?: inside an awaited call.
    const QString question =
        notSaved ? QStringLiteral("MainPage__ExitMessageNotSaved") : QStringLiteral("MainPage__ExitMessage");
    // Closing over unsaved work is answered by Enter with Cancel.
    auto asking =
        notSaved ? MsgDialog::OkCancelDialogDefaultCancel(this, question) : MsgDialog::OkCancelDialog(this, question);
    const auto answer = co_await std::move(asking);
    co_return answer == MsgDialog::Result::Ok;
}

QCoro::Task<bool> MainPage::MainPage_CloseRequested()
{
    QPointer<MainPage> self(this);
    ProjectsPage* page = _projectsPage;
    if (!page)
        co_return false;
    if (CloseHeldBack())
        co_return false;
    auto askingToExit = askToExit();
    const bool agreed = co_await Tasks::Guard(self, std::move(askingToExit));
    // The page on show, a run page with its run under way say, is left only once the user has agreed to close.
    if (agreed && !_contentFrame->Shows<ProjectsPage>())
        _contentFrame->Navigate<ProjectsPage>(std::any());
    co_return agreed;
}

ProjectsPage* MainPage::MyProjectsPage() const
{
    return _projectsPage;
}

bool MainPage::CloseHeldBack() const
{
    ProjectPane* pane = _projectsPage ? _projectsPage->ActivePane() : nullptr;
    QWidget* assignments = pane ? pane->Hosted(QStringLiteral("MyAssetsAssignments")) : nullptr;
    return (assignments && assignments->isVisible()) || MsgDialog::IsOpend() || IsOpendAboutDialog;
}

bool MainPage::HasUnsavedWork() const
{
    return _projectsPage && _projectsPage->IsChangedProjectPages();
}

QList<QWidget*> MainPage::UnsavedTabs() const
{
    QList<QWidget*> unsaved;
    if (_projectsPage)
        for (ProjectPane* pane : _projectsPage->Panes())
            if (pane->HasUnsavedWork())
                unsaved << pane;
    return unsaved;
}

QCoro::Task<bool> MainPage::ConfirmEndingSession()
{
    if (!HasUnsavedWork())
        co_return true;
    // Unlike a close of the window, other boxes do not hold it back: it waits its turn behind them.
    auto asking = askToExit();
    co_return co_await std::move(asking);
}

QCoro::Task<> MainPage::Exit()
{
    QPointer<MainPage> self(this);
    if (!_contentFrame->ContentAs<ProjectsPage>())
        co_return;
    auto exitAsked = askToExit();
    if (co_await Tasks::Guard(self, std::move(exitAsked)))
        emit ExitRequested();
}

void MainPage::resizeEvent(QResizeEvent* event)
{
    Page::resizeEvent(event);
    sizeChanged(event->size());
}

void MainPage::sizeChanged(QSize size)
{
    if (!_sizeChangedTimer) {
        _sizeChangedTimer = new QTimer(this);
        _sizeChangedTimer->setInterval(100);
        connect(_sizeChangedTimer, &QTimer::timeout, this, [this] {
            if (MsgDialog::IsOpend())
                return;
            _sizeChangedTimer->stop();
            _sizeChangedTimer->deleteLater();
            _sizeChangedTimer = nullptr;
            Tasks::Spawn(this, warnAboutSize());
        });
    }
    if (size.width() < SMALLEST_WINDOW.width() || size.height() < SMALLEST_WINDOW.height())
        _sizeChangedTimer->start();
    else
        _sizeChangedTimer->stop();
}

QCoro::Task<> MainPage::warnAboutSize()
{
    co_await MsgDialog::SimpleDialog(this, QStringLiteral("MainPage__WindowSizeChanged"));
}

} // namespace quorvik::app
