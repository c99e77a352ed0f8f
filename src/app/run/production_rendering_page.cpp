/*
 * Builds the page on which production plans are prepared, checked and set up for a run, and keeps
 * its tabs in step with the project's list of production schedules. Navigation starts a coroutine
 * that takes the project from a pane, fills the module tree and makes one tab per schedule;
 * leaving hands the mode switches back to the pane and lets go of everything else. A tab's
 * position doubles as the schedule's index in the rendering condition, so a flag silences the
 * selection handler while tabs are rebuilt. The run button starts disabled, is enabled by a check
 * without errors, and is disabled again by a change of plan unless the pane's project has modules.
 */
#include "app/run/production_rendering_page.h"

#include "app/controls/dialog_floating_content.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/dialogs/station_attribute_pane.h"
#include "app/run/plan_tab_view.h"
#include "app/run/rendering_settings_pane.h"
#include "app/shell/app.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {

namespace {

QPushButton* commandButton(const char* name, const char* textId, const char* toolTipId)
{
    auto* button = new QPushButton(Texts::Get(textId));
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(Texts::Get(toolTipId));
    return button;
}

// The menu is made as a child of the button because QToolButton::setMenu does not take ownership;
// without that parent it would outlive the button. InstantPopup opens the menu on a press, so the
// button has no action of its own.
QToolButton* dropDownButton(const char* name, const char* textId, const char* toolTipId)
{
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(Texts::Get(textId));
    button->setToolTip(Texts::Get(toolTipId));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMenu(new QMenu(button));
    return button;
}

/// Lets the event loop draw what has just been shown before the work goes on.
QCoro::Task<> letItDraw()
{
    // Even a sleep of zero milliseconds suspends the coroutine and returns to the event loop,
    // which can then handle pending paint events before the caller resumes.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
}

/// The check's messages in the interface language.
std::string textOfKey(std::string_view key)
{
    return Texts::Get(QString::fromUtf8(key)).toStdString();
}

/// A tree item's node, kept in the item.
ModuleTreeItem* nodeOf(const QTreeWidgetItem* item)
{
    // The stored pointer does not own the node, which belongs to _moduleTreeItems. It is valid
    // only as long as that vector keeps the node, so the tree has to be emptied before the nodes
    // are freed.
    return item ? static_cast<ModuleTreeItem*>(item->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Builds the items depth first. A null parent puts the nodes at the top level of the tree; each
// recursion passes the item just made as the parent of the node's children.
void addTreeItems(QTreeWidgetItem* parent, QTreeWidget* tree, const std::vector<std::unique_ptr<ModuleTreeItem>>& nodes)
{
    for (const auto& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, node->Name);
        item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(node.get())));
        addTreeItems(item, tree, node->Children);
        // Expansion takes effect only for an item that already belongs to a tree widget, which the
        // constructors above see to.
        item->setExpanded(node->IsExpanded);
    }
}

} // namespace

// Widgets are created without a parent and get one when their layout, splitter or tab widget is
// attached to the page. The signals are connected at the end, so nothing done while building
// reaches a handler.
ProductionRenderingPage::ProductionRenderingPage(QWidget* parent) : Page(parent)
{
    setObjectName(QStringLiteral("ProductionRenderingPage"));
    _back = commandButton("Button_Back", "ProductionRenderingPage__Back", "ProductionRenderingPage__BackToolTip");
    _clip = dropDownButton("DButton_Clip", "ProductionRenderingPage__Clipboard",
                           "ProductionRenderingPage__ClipboardToolTip");
    _settings = commandButton("Button_Settings", "ProductionRenderingPage__Settings",
                              "ProductionRenderingPage__SettingsToolTip");
    _check = commandButton("Button_Check", "ProductionRenderingPage__Check", "ProductionRenderingPage__CheckToolTip");
    _execute =
        commandButton("Button_Execute", "ProductionRenderingPage__Execute", "ProductionRenderingPage__ExecuteToolTip");
    _execute->setDefault(true);
    _export =
        dropDownButton("Button_Export", "ProductionRenderingPage__Export", "ProductionRenderingPage__ExportToolTip");

    auto* title = new QLabel(Texts::Get("ProductionRenderingPage__Title"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(Spacing::MEDIUM);
    bar->addWidget(_back);
    bar->addSpacing(Spacing::LARGE);
    bar->addWidget(title);
    bar->addStretch(1);
    bar->addWidget(_clip);
    bar->addWidget(_settings);
    bar->addSpacing(Spacing::LARGE);
    bar->addWidget(_check);
    bar->addWidget(_execute);
    bar->addWidget(_export);

    _tree = new QTreeWidget;
    _tree->setObjectName(QStringLiteral("TreeModules"));
    _tree->setHeaderHidden(true);
    _tree->setToolTip(Texts::Get("ProductionRenderingPage__ModulesToolTip"));
    _modulesGrid = new QWidget;
    _modulesGrid->setObjectName(QStringLiteral("ModulesGrid"));
    auto* modules = new QVBoxLayout(_modulesGrid);
    modules->setContentsMargins(0, 0, 0, 0);
    auto* modulesTitle = new QLabel(Texts::Get("ProductionRenderingPage__Modules"));
    modules->addWidget(modulesTitle);
    modules->addWidget(_tree, 1);
    _modulesGrid->setMinimumWidth(180);
    // Stays hidden until fillModuleTree finds a project that has modules.
    _modulesGrid->hide();

    _planTab = new QTabWidget;
    _planTab->setObjectName(QStringLiteral("PlanTab"));
    _planTab->setDocumentMode(true);
    auto* addTab = Theme::IconButton(Icon::Add, Texts::Get("ProductionRenderingPage__AddPlanToolTip"));
    addTab->setObjectName(QStringLiteral("PlanTab_AddTabButton"));
    _planTab->setCornerWidget(addTab, Qt::TopRightCorner);

    _messages = new QTableWidget(0, 2);
    _messages->setObjectName(QStringLiteral("DataGrid_ParameterCheckMessage"));
    _messages->setHorizontalHeaderLabels({QString(), Texts::Get("ProductionRenderingPage__CheckMessage")});
    _messages->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    _messages->horizontalHeader()->setStretchLastSection(true);
    _messages->verticalHeader()->hide();
    _messages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _messages->setSelectionBehavior(QAbstractItemView::SelectRows);
    _messages->setWordWrap(true);
    // With tab key navigation on, the table would use Tab to move between its own cells and the
    // page's focus order could not lead out of it.
    _messages->setTabKeyNavigation(false);
    _messages->hide();

    _settingsPane = new RenderingSettingsPane;
    _settingsPane->setMaximumWidth(320);

    // A project without stations, processes or products gets no plan; the place of the plans then says what is
    // missing, in the words of the check.
    _noPlans = new QLabel;
    // Plain text keeps Qt from reading a message that happens to contain markup characters as rich
    // text.
    _noPlans->setTextFormat(Qt::PlainText);
    _noPlans->setObjectName(QStringLiteral("PlanTab_Empty"));
    _noPlans->setAlignment(Qt::AlignCenter);
    _noPlans->setWordWrap(true);
    _noPlans->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::MUTED_TEXT.name()));
    _noPlans->hide();
    auto* plans = new QWidget;
    auto* plansLayout = new QVBoxLayout(plans);
    plansLayout->setContentsMargins(0, 0, 0, 0);
    plansLayout->addWidget(_planTab);
    plansLayout->addWidget(_noPlans);

    auto* centre = _centre = new QSplitter(Qt::Vertical);
    centre->addWidget(plans);
    centre->addWidget(_messages);
    // Spare height is shared three to one between plans and messages. When the messages first
    // appear, ExecParameterCheck sets the sizes itself.
    centre->setStretchFactor(0, 3);
    centre->setStretchFactor(1, 1);
    centre->setChildrenCollapsible(false);

    auto* body = new QHBoxLayout;
    body->setSpacing(Spacing::LARGE);
    body->addWidget(_modulesGrid);
    body->addWidget(centre, 1);
    body->addWidget(_settingsPane);

    auto* top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("TopGrid"));
    top->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    top->setSpacing(Spacing::MEDIUM);
    top->addLayout(bar);
    top->addLayout(body, 1);

    // The overlay is a direct child of the page and is not put into the layout, so it takes no
    // room from the other controls.
    _overlay = new BusyOverlay(this);
    _overlay->setObjectName(QStringLiteral("RP_Base"));

    _settingsPane->show();
    // No check has been made yet; Button_Check_Click enables the button once one passes without an
    // error.
    _execute->setEnabled(false);
    buildExportMenu();

    connect(_back, &QPushButton::clicked, this, [this] {
        if (Frame* frame = OwnerFrame(); frame && frame->CanGoBack())
            frame->GoBack();
    });
    connect(_settings, &QPushButton::clicked, this, [this] { _settingsPane->setVisible(!_settingsPane->isVisible()); });
    connect(_check, &QPushButton::clicked, this, &ProductionRenderingPage::Button_Check_Click);
    // The click handler is a coroutine, so it is handed to Tasks::Spawn rather than connected
    // directly.
    connect(_execute, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, Button_Execute_Click()); });
    connect(_overlay, &BusyOverlay::DoubleTapped, this, [this] { Tasks::Spawn(this, RP_Base_DoubleTapped()); });
    connect(addTab, &QToolButton::clicked, this, &ProductionRenderingPage::PlanTab_AddTabButtonClick);
    connect(_planTab, &QTabWidget::tabCloseRequested, this, &ProductionRenderingPage::PlanTab_TabClosing);
    connect(_planTab, &QTabWidget::currentChanged, this, &ProductionRenderingPage::PlanTab_SelectionChanged);
    connect(_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { Tasks::Spawn(this, TreeModules_Tapped(nodeOf(item))); });
    // Expanding and collapsing are written back to the node, so that the node and not just the
    // widget knows the state that addTreeItems applies.
    connect(_tree, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* item) {
        if (ModuleTreeItem* node = nodeOf(item))
            node->IsExpanded = true;
    });
    connect(_tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (ModuleTreeItem* node = nodeOf(item))
            node->IsExpanded = false;
    });
}

QLabel* ProductionRenderingPage::RP_Message() const
{
    return _overlay->MainMessage();
}

void ProductionRenderingPage::OnNavigatedTo(NavigationMode mode, const std::any& parameter)
{
    // The pointer form of any_cast gives null instead of throwing when the parameter holds another
    // type. The parameter must hold exactly a ProjectPane*; otherwise, or if that pointer is null,
    // the page is set up without loading a project.
    ProjectPane* const* pane = std::any_cast<ProjectPane*>(&parameter);
    const bool load = mode == NavigationMode::New && pane && *pane;
    Tasks::Spawn(this, setUp(this, load ? *pane : nullptr, load));
}

// Runs in two parts: loading, which is done only for a new visit with a pane, and the finishing
// steps, which are done in either case. The start and end signals enclose both, with a pause after
// the first so that the busy state can be drawn.
QCoro::Task<> ProductionRenderingPage::setUp(QPointer<ProductionRenderingPage> self, ProjectPane* pane, bool load)
{
    emit MainPageProcessingStart();
    auto drawing = letItDraw();
    co_await Tasks::Guard(self, std::move(drawing));
    if (load && pane) {
        // An error that escapes a handler is logged with the working project, and once the page has gone with the
        // project of the active tab again.
        App::SetProjectInUse([page = QPointer<ProductionRenderingPage>(this),
                              main = QPointer<MainPage>(pane->MyMainPage())]() -> models::Project* {
            if (page && page->_project)
                return page->_project.Get();
            ProjectPane* active = main ? main->ActivePane() : nullptr;
            return active ? active->MyProject().Get() : nullptr;
        });
        // _pane and _project must be set before the steps below: fillModuleTree reads _project,
        // and SetPlanTab looks at the pane's result.
        _pane = pane;
        _project = pane->MyProject();
        _result = nullptr;
        models::RenderingCondition& condition = _project->RenderingCondition();
        if (!condition.RenderingParameters()) {
            // Parameters that are all unset say what none say: a project without changes gets none by them.
            const bool unchanged = !_project->IsChanged();
            condition.SetRenderingParameters(MakeRef<models::RenderingParameters>());
            if (unchanged)
                _project->InitHash();
        }
        _settingsPane->SetMyRenderingParameters(condition.RenderingParameters());
        _settingsPane->SetRenderingMode_InitialOn(pane->RenderingMode_InitialOn);
        _settingsPane->SetRenderingMode_BufferOn(pane->RenderingMode_BufferOn);
        _settingsPane->SetRenderingMode_AgentOn(pane->RenderingMode_AgentOn);
        _settingsPane->SetRenderingMode_FirstLotOn(pane->RenderingMode_FirstLotOn);
        fillModuleTree();
        SetPlanTab(_project);
    }
    buildClipMenu();
    if (_project) {
        const int index = _project->RenderingCondition().ProductionScheduleIndex();
        // An index of -1 stands for no chosen plan, and one beyond the last tab is ignored. The
        // tab is switched only if SetPlanTab has not already selected it.
        if (_planTab->count() > 0 && index != -1 && index < _planTab->count() && _planTab->currentIndex() != index)
            _planTab->setCurrentIndex(index);
    }
    // Comes after the tabs are made, because whether they can be closed depends on their number.
    SettingUpdated();
    emit MainPageProcessingEnd();
}

void ProductionRenderingPage::OnNavigatedFrom()
{
    // Leaving the page (the window closes, say) leaves nobody to wait for the run.
    stopRun();
    // A page object serves one visit, so the four switches are kept in the pane, where setUp of
    // the next page reads them. This must happen before _pane is cleared.
    if (_pane) {
        _pane->RenderingMode_InitialOn = _settingsPane->RenderingMode_InitialOn();
        _pane->RenderingMode_BufferOn = _settingsPane->RenderingMode_BufferOn();
        _pane->RenderingMode_AgentOn = _settingsPane->RenderingMode_AgentOn();
        _pane->RenderingMode_FirstLotOn = _settingsPane->RenderingMode_FirstLotOn();
    }
    _pane = nullptr;
    _project = nullptr;
    _result = nullptr;
    _productItems.Clear();
    // Removing the current tab makes QTabWidget emit currentChanged; the flag makes
    // PlanTab_SelectionChanged return at once while the tabs go.
    _rebuildingTabs = true;
    while (_planTab->count() > 0) {
        QWidget* tab = _planTab->widget(0);
        // removeTab takes the page out of the tab widget but does not delete it, so each one is
        // deleted separately. deleteLater waits for the event loop, which lets events already
        // under way for the tab finish.
        _planTab->removeTab(0);
        tab->deleteLater();
    }
    _rebuildingTabs = false;
    // The items go first because they hold bare pointers to the nodes freed on the next line.
    _tree->clear();
    _moduleTreeItems.clear();
}

void ProductionRenderingPage::fillModuleTree()
{
    _tree->clear();
    _moduleTreeItems.clear();
    if (_project->Modules().IsEmpty()) {
        _modulesGrid->hide();
        return;
    }
    // Holds the projects from the root down to the one being entered and is empty again when
    // SetModuleTree returns.
    std::vector<const models::Project*> path;
    SetModuleTree(_moduleTreeItems, _project, path);
    addTreeItems(nullptr, _tree, _moduleTreeItems);
    _modulesGrid->show();
}

// Walks the modules depth first, filling the children of a node before adding the node to the list
// of its parent. If A places B and B places A, the result is A with B below it, since A is still
// on the path when B's modules are read. If A places B twice, B appears twice, because it leaves
// the path after the first visit.
void ProductionRenderingPage::SetModuleTree(std::vector<std::unique_ptr<ModuleTreeItem>>& items,
                                            const Ref<models::Project>& project,
                                            std::vector<const models::Project*>& path)
{
    if (!project || std::ranges::find(path, project.Get()) != path.end())
        return;
    auto node = std::make_unique<ModuleTreeItem>();
    node->Name = QString::fromStdString(project->Name().value_or(""));
    node->Project = project;
    path.push_back(project.Get());
    for (const Ref<models::Module>& module : project->Modules())
        SetModuleTree(node->Children, module->Project(), path);
    path.pop_back();
    items.push_back(std::move(node));
}

QCoro::Task<> ProductionRenderingPage::TreeModules_Tapped(ModuleTreeItem* item)
{
    if (!item || item->Project == _project)
        co_return;
    // The project is copied out of the node before the coroutine suspends; the node may be freed
    // in the meantime if the tree is rebuilt, while the reference keeps the project alive.
    const Ref<models::Project> project = item->Project;
    QPointer<ProductionRenderingPage> self(this);
    emit MainPageProcessingStart();
    auto drawing = letItDraw();
    co_await Tasks::Guard(self, std::move(drawing));
    _project = project;
    SetPlanTab(_project);
    DisableExecuteButton();
    emit MainPageProcessingEnd();
}

// Works out a column width from the page width, with 120 as the lower limit; addPlanTab passes the
// result to the plans made afterwards. A width of 1850 gives (1850 - 450) / 7 = 200, times 5 is
// 1000, less 520 is 480, and half of that is 240. A width of 1150 gives -10, so 120 stays.
void ProductionRenderingPage::SetColumnWidth(double width)
{
    ColWidth = 120;
    const double x = (((width - 200 - 250) / 7) * 5 - 520) * 0.5;
    if (x > 120)
        ColWidth = x;
}

void ProductionRenderingPage::SettingUpdated()
{
    _planTab->setTabsClosable(_planTab->count() > 1);
}

void ProductionRenderingPage::DisableExecuteButton()
{
    // The pane's own project decides here, not the working project, which may be one chosen in the
    // module tree. Without a pane the button is disabled.
    const bool hasModules = _pane && !_pane->MyProject()->Modules().IsEmpty();
    if (!hasModules)
        _execute->setEnabled(false);
}

// Finds the main page by climbing the parents and remembers it. The QPointer turns null if that
// page is destroyed, and the next call searches again. The result is null while the page is not
// placed below a main page.
MainPage* ProductionRenderingPage::myMainPage()
{
    if (!_mainPage) {
        for (QObject* parent = this->parent(); parent; parent = parent->parent())
            if (auto* main = qobject_cast<MainPage*>(parent)) {
                _mainPage = main;
                break;
            }
    }
    return _mainPage;
}

QCoro::Task<> ProductionRenderingPage::ShowProgress(bool busy)
{
    if (MainPage* main = myMainPage())
        main->SetIsProcessing(busy);
    // Only the start waits for a redraw, since the work that follows could otherwise keep the
    // event loop from showing the indicator. Switching it off lets the caller go on at once.
    if (busy) {
        auto drawing = letItDraw();
        co_await Tasks::Guard(this, std::move(drawing));
    }
}

// The plans

std::vector<PlanTabView*> ProductionRenderingPage::PlanTabItems() const
{
    std::vector<PlanTabView*> tabs;
    for (int index = 0; index < _planTab->count(); ++index)
        tabs.push_back(qobject_cast<PlanTabView*>(_planTab->widget(index)));
    return tabs;
}

PlanTabView* ProductionRenderingPage::SelectedPlan() const
{
    return qobject_cast<PlanTabView*>(_planTab->currentWidget());
}

// The schedule must already be in the project's list when this is called outside a rebuild: the
// first tab added to an empty tab widget becomes current at once, and the selection handler then
// compares its index with the number of schedules.
void ProductionRenderingPage::addPlanTab(const Ref<models::ProductionSchedule>& schedule, const QString& title)
{
    ProductionSchedule plan;
    plan.Title = title;
    plan.ProjectSchedule = schedule;
    plan.ColumWidth = ColWidth;
    auto* tab = new PlanTabView(*this, std::move(plan));
    _planTab->addTab(tab, title);
    tab->ShowGoal();
    tab->ShowOrder();
}

QList<QWidget*> ProductionRenderingPage::FocusChain() const
{
    QList<QWidget*> chain{_back,
                          _clip,
                          _settings,
                          _check,
                          _execute,
                          _export,
                          _tree,
                          _planTab->tabBar(),
                          _planTab->cornerWidget(Qt::TopRightCorner)};
    // The controls of all plans go in, not just those of the selected one; focusNextPrevChild
    // passes over the ones that are not visible.
    for (PlanTabView* plan : PlanTabItems())
        chain << plan->FocusChain();
    chain << _messages;
    const RenderingSettingsPane& pane = *_settingsPane;
    for (ExTextBoxControl* box : {pane.Setting_Period(), pane.Setting_DispersionPattern()})
        chain << box->TextBox();
    chain << pane.Setting_DispersionPatternAuto();
    for (ExTextBoxControl* box : {pane.Setting_StartTime(), pane.Setting_Sampling(), pane.Setting_DataInterval()})
        chain << box->TextBox();
    chain << pane.RenderingMode_Buffer() << pane.RenderingMode_Agent() << pane.RenderingMode_FirstLot();
    return chain;
}

bool ProductionRenderingPage::focusNextPrevChild(bool next)
{
    // The plans and the editors of their cells are made after the rest of the page, so Qt's own order would send
    // Tab from a grid to whatever was made last: the page walks its own order from the control that holds the focus.
    const QList<QWidget*> chain = FocusChain();
    QWidget* focused = QApplication::focusWidget();
    // A cell editor is a descendant of its grid, so the grid counts as the holder while one of its
    // cells is edited.
    const auto holder = std::ranges::find_if(
        chain, [&](QWidget* widget) { return widget && (widget == focused || widget->isAncestorOf(focused)); });
    if (holder == chain.end())
        return Page::focusNextPrevChild(next);
    const qsizetype from = holder - chain.begin();
    // Walks from the neighbour of the holder in the wanted direction until a control can take the
    // focus. From position 0, Tab starts at 1, while Shift+Tab starts at -1, so the loop does not
    // run and the base class decides where the focus goes. The same happens past the end of the
    // chain.
    for (qsizetype at = next ? from + 1 : from - 1; at >= 0 && at < chain.size(); at += next ? 1 : -1) {
        QWidget* widget = chain[at];
        if (widget && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)) {
            widget->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return Page::focusNextPrevChild(next);
}

// Replaces all tabs by those of the given project. The handler is silenced throughout: removing or
// adding tabs changes the current one, and the handler would write that passing position into the
// project as the plan to run, before the stored index is read below.
void ProductionRenderingPage::SetPlanTab(const Ref<models::Project>& project)
{
    _rebuildingTabs = true;
    while (_planTab->count() > 0) {
        QWidget* tab = _planTab->widget(0);
        _planTab->removeTab(0);
        tab->deleteLater();
    }
    _counter = 0;
    // Comes before the schedules are listed, so that any plan it adds gets a tab as well.
    PlanRules::AddDefaults(*project);
    _productItems = PlanRules::PlanProducts(*project);
    for (const Ref<models::ProductionSchedule>& schedule : project->RenderingCondition().ProductionSchedules()) {
        const QString title = _counter == 0 ? QString::fromLatin1(PLANTAB_NAME_DEFAULT)
                                            : QString::fromLatin1(PLANTAB_NAME) + QString::number(_counter);
        addPlanTab(schedule, title);
        // Ends up as the number for the next added plan. With three schedules the first has the
        // default title, the others are numbered 1 and 2, and the counter is left at 3.
        ++_counter;
    }
    const int index = project->RenderingCondition().ProductionScheduleIndex();
    if (index != -1 && index < _planTab->count())
        _planTab->setCurrentIndex(index);
    // The pane's last result, if it has figures, can be exported without a new run, and its seed
    // is shown as the previous dispersion pattern.
    if (_pane && _pane->MyResult() && _pane->MyResult()->HasFigures()) {
        _export->setEnabled(true);
        _settingsPane->SetPreviousDispersionPattern(_pane->MyResult()->Seed);
    }
    _rebuildingTabs = false;
    showPlansOrWhyNone(*project);
}

// Shows either the tabs or the reasons for having none, one reason per line. The label's text is
// renewed only when it is about to be shown.
void ProductionRenderingPage::showPlansOrWhyNone(const models::Project& project)
{
    const bool noPlan = _planTab->count() == 0;
    if (noPlan) {
        QStringList reasons;
        for (const ParameterCheckMessage& message : ParameterCheck::WhyNoPlan(project, textOfKey))
            reasons << QString::fromStdString(message.Message);
        _noPlans->setText(reasons.join(QLatin1Char('\n')));
    }
    _planTab->setVisible(!noPlan);
    _noPlans->setVisible(noPlan);
}

void ProductionRenderingPage::PlanTab_AddTabButtonClick()
{
    if (!_project)
        return;
    auto schedule = MakeRef<models::ProductionSchedule>();
    // The schedule joins the project before its tab exists. Selecting the tab below calls the
    // selection handler, which accepts only an index within the list of schedules.
    _project->RenderingCondition().ProductionSchedules().Add(schedule);
    const QString title = QString::fromLatin1(PLANTAB_NAME) + QStringLiteral(" ") + QString::number(_counter);
    // Closing a tab does not lower the counter, so a number is not given out again until
    // SetPlanTab rebuilds the tabs.
    ++_counter;
    addPlanTab(schedule, title);
    _planTab->setCurrentIndex(_planTab->count() - 1);
    SettingUpdated();
    showPlansOrWhyNone(*_project);
}

void ProductionRenderingPage::PlanTab_TabClosing(int index)
{
    auto* tab = qobject_cast<PlanTabView*>(_planTab->widget(index));
    // The last tab is never closed from here, which leaves the project with a plan to run.
    if (!tab || !_project || _planTab->count() <= 1)
        return;
    models::RenderingCondition& condition = _project->RenderingCondition();
    // The schedule and its tab go one after the other, and in between the positions of the two
    // lists differ. The flag keeps the selection handler from acting until both are gone.
    _rebuildingTabs = true;
    condition.ProductionSchedules().Remove(tab->Plan().ProjectSchedule);
    _planTab->removeTab(index);
    tab->deleteLater();
    _rebuildingTabs = false;
    // Removing a plan moves the plan to run to the first; the selected tab stays the plan to run.
    condition.SetProductionScheduleIndex(_planTab->currentIndex());
    SettingUpdated();
}

// Makes the selected tab the plan to run and refreshes its goals and orders. The check looks at
// the plan to run, so a result for the former plan no longer covers this one and the run button is
// disabled. An index of -1, sent when no tab is left, stores nothing.
void ProductionRenderingPage::PlanTab_SelectionChanged(int index)
{
    if (!_project || _rebuildingTabs)
        return;
    models::RenderingCondition& condition = _project->RenderingCondition();
    if (index >= 0 && index < condition.ProductionSchedules().Count())
        condition.SetProductionScheduleIndex(index);
    if (PlanTabView* tab = SelectedPlan()) {
        DisableExecuteButton();
        tab->ShowGoal();
        tab->ShowOrder();
    }
}

// The check

List<ParameterCheckMessage> ProductionRenderingPage::GetParameterCheck() const
{
    if (!_project)
        return {};
    ParameterEntryState entries{_settingsPane->ResPeriod, _settingsPane->ResStartTime, _settingsPane->ResSampling,
                                _settingsPane->ResDataInterval, _settingsPane->RenderingMode_BufferOn()};
    const std::vector<PlanTabView*> plans = PlanTabItems();
    const int index = _project->RenderingCondition().ProductionScheduleIndex();
    // Only the plan to run is asked for a refused entry; one left in another tab is not reported
    // here.
    if (index >= 0 && index < static_cast<int>(plans.size()) && plans[index] && plans[index]->HoldsRefusedEntry())
        entries.PlanWithRefusedEntry = plans[index]->Plan().Title.toStdString();
    entries.DispersionPattern = _settingsPane->ResDispersionPattern;
    // A station's pane stays open while it shows an entry that was not taken; the station keeps its last values.
    const QString stationPane = QStringLiteral("MyStationAttributePane");
    // A hidden frame is passed over, so a station is reported only while its pane is open, has an
    // unverified entry and has a station to name.
    if (const auto* frame = _pane ? _pane->HostedAs<DialogFloatingContent>(stationPane) : nullptr;
        frame && !frame->isHidden())
        if (const auto* station = _pane->HostedDialogAs<StationAttributePane>(stationPane);
            station && !station->CheckAllVerified() && station->MyStation())
            entries.StationWithRefusedEntry = station->MyStation()->Name().value_or("");
    return ParameterCheck::Run(*_project, entries, textOfKey);
}

void ProductionRenderingPage::ExecParameterCheck()
{
    _checkMessages = GetParameterCheck();
    _messages->setRowCount(0);
    for (const ParameterCheckMessage& message : _checkMessages) {
        const int row = _messages->rowCount();
        _messages->insertRow(row);
        auto* mark = new QTableWidgetItem(QString::fromUtf8(message.MessageTypeMark()));
        auto* text = new QTableWidgetItem(QString::fromStdString(message.Message));
        QColor colour(0x00, 0x00, 0x00);
        switch (message.MessageType) {
        case ParameterCheckMessageType::Warning:
            colour = QColor(0xDA, 0xA5, 0x20);
            break;
        case ParameterCheckMessageType::Error:
            colour = QColor(0xFF, 0x00, 0x00);
            break;
        case ParameterCheckMessageType::Information:
            colour = QColor(0x00, 0x00, 0x8B);
            break;
        default:
            break;
        }
        for (QTableWidgetItem* item : {mark, text})
            item->setForeground(colour);
        _messages->setItem(row, 0, mark);
        _messages->setItem(row, 1, text);
    }
    _messages->resizeRowsToContents();
    // Has to be read before the table's visibility changes. The height is divided only when the
    // table appears, so a later check keeps the position to which the user has dragged the
    // splitter.
    const bool wasHidden = _messages->isHidden();
    _messages->setVisible(!_checkMessages.IsEmpty());
    if (wasHidden && !_checkMessages.IsEmpty()) {
        const int height = _centre->height();
        // The second part is taken as the remainder so that rounding loses no pixel: a height of
        // 601 gives 400 and 201.
        _centre->setSizes({height * 2 / 3, height - height * 2 / 3});
    }
}

void ProductionRenderingPage::Button_Check_Click()
{
    ExecParameterCheck();
    // Warnings and information do not hold back a run; only an error keeps this click from
    // enabling the button.
    if (!ParameterCheck::HasError(_checkMessages))
        _execute->setEnabled(true);
}

} // namespace quorvik::app
