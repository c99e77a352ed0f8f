/*
 * Lists the server's projects in two grids, one for the user's own and one for shared ones, each
 * under a bar of tag buttons. Loading goes through GetProjectInfo, which starts loadTab: it
 * fetches the list, keeps the rows that belong to the tab, fills the grid and rebuilds the tag
 * buttons from _summary. Tab changes, tag clicks, Refresh and committed edits all end in such a
 * reload. The page indicator is shared by the tabs and follows loading, filtering and scrolling.
 */
#include "app/shell/project_open_page.h"

#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/catalogue_grid.h"
#include "app/shell/main_page.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"

#include <QCollator>
#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace quorvik::app {

namespace {

// The name is also the object name, which tagClicked and showTagToggleButton read back as the tag
// itself.
QToolButton* tagButton(const QString& name)
{
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(name);
    button->setCheckable(true);
    button->setProperty("tagButton", true);
    return button;
}

// The grid's stretch of 1 gives it all the spare height, so the tag bar keeps its natural one.
QWidget* tabWith(QWidget* tags, CatalogueGrid* grid)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, Spacing::MEDIUM, 0, 0);
    layout->setSpacing(Spacing::MEDIUM);
    layout->addWidget(tags);
    layout->addWidget(grid, 1);
    return page;
}

} // namespace

ProjectOpenPage::ProjectOpenPage(QWidget* parent) : Page(parent)
{
    setObjectName(QStringLiteral("ProjectOpenPage"));
    setAcceptDrops(true);
    auto* root = new QVBoxLayout(this);
    root->setObjectName(QStringLiteral("Grid_Root"));
    root->setContentsMargins(Spacing::SECTION, Spacing::LARGE, Spacing::SECTION, Spacing::LARGE);
    root->setSpacing(Spacing::MEDIUM);

    auto* top = new QHBoxLayout;
    auto* back = new QPushButton(Texts::Get("ProjectOpenPage__Back"));
    back->setObjectName(QStringLiteral("Button_Back"));
    auto* title = new QLabel(Texts::Get("ProjectOpenPage__Title"));
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    title->setFont(font);
    top->addWidget(back);
    top->addSpacing(Spacing::LARGE);
    top->addWidget(title);
    top->addStretch(1);
    root->addLayout(top);

    _userGrid = new MyExDataGridUser;
    _userGrid->setObjectName(QStringLiteral("DGrid_Projects_User"));
    _shareGrid = new MyExDataGridShare;
    _shareGrid->setObjectName(QStringLiteral("DGrid_Projects_Share"));
    // Makes a bar with the select-all button first and a stretch last; showTagToggleButton inserts
    // the tag buttons between these two, counting from index 1.
    const auto tagBar = [](const char* name, QToolButton*& selectAll) {
        auto* bar = new QWidget;
        bar->setObjectName(QString::fromLatin1(name));
        auto* layout = new QHBoxLayout(bar);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(Spacing::SMALL);
        selectAll = tagButton(Texts::Get("ProjectOpenPage__SelectAll"));
        selectAll->setChecked(true);
        layout->addWidget(selectAll);
        layout->addStretch(1);
        return bar;
    };
    _userTags = tagBar("WrapPanel_User_Tag", _userSelectAll);
    // Replaces the object name that tagButton took from the translated caption.
    _userSelectAll->setObjectName(QStringLiteral("ToggleButton_User_SelectAll"));
    _shareTags = tagBar("WrapPanel_Share_Tag", _shareSelectAll);
    _shareSelectAll->setObjectName(QStringLiteral("ToggleButton_Share_SelectAll"));

    _tabs = new QTabWidget;
    _tabs->setObjectName(QStringLiteral("TabView_ProjectOpenPage"));
    _tabs->addTab(tabWith(_userTags, _userGrid), Texts::Get("ProjectOpenPage__TabUser"));
    _tabs->addTab(tabWith(_shareTags, _shareGrid), Texts::Get("ProjectOpenPage__TabShare"));
    // GetSelectTabType relies on the order in which the three tabs are added.
    _tabs->addTab(new QWidget, Texts::Get("ProjectOpenPage__TabImage"));
    root->addWidget(_tabs, 1);

    auto* bottom = new QHBoxLayout;
    _pageText = new QLabel;
    _pageText->setObjectName(QStringLiteral("TextBlock_Page"));
    auto* open = new QPushButton(Texts::Get("ProjectOpenPage__Open"));
    open->setObjectName(QStringLiteral("Button_Open"));
    open->setDefault(true);
    auto* import = new QPushButton(Texts::Get("ProjectOpenPage__Import"));
    import->setObjectName(QStringLiteral("Button_Import"));
    auto* refreshButton = new QPushButton(Texts::Get("ProjectOpenPage__Refresh"));
    refreshButton->setObjectName(QStringLiteral("Button_Refresh"));
    bottom->addWidget(_pageText);
    bottom->addStretch(1);
    bottom->addWidget(refreshButton);
    bottom->addWidget(import);
    bottom->addWidget(open);
    root->addLayout(bottom);

    connect(back, &QPushButton::clicked, this, [this] {
        if (Frame* frame = OwnerFrame(); frame && frame->CanGoBack())
            frame->GoBack();
    });
    connect(open, &QPushButton::clicked, this, [this] { SelectProject(GetSelectTabType()); });
    connect(import, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, Button_Import_Click()); });
    connect(refreshButton, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, refresh()); });
    // Connected after the tabs are added, because adding the first one already emits
    // currentChanged. The first load is started at the end of the constructor instead. A tab
    // change passes no tags, so it drops any tag filter.
    connect(_tabs, &QTabWidget::currentChanged, this, [this] { GetProjectInfo(GetSelectTabType(), std::nullopt); });
    // clicked comes from the user only. With toggled, the setChecked calls in showTagToggleButton
    // would start another load.
    connect(_userSelectAll, &QToolButton::clicked, this, [this] { tagClicked(ProjectOpenTabType::MyProject); });
    connect(_shareSelectAll, &QToolButton::clicked, this, [this] { tagClicked(ProjectOpenTabType::ShareProject); });
    for (CatalogueGrid* grid : {static_cast<CatalogueGrid*>(_userGrid), static_cast<CatalogueGrid*>(_shareGrid)}) {
        connect(grid, &CatalogueGrid::ExecFilter, this, [this, grid] { ShowPageText(grid->FilteredSourceCount(), 1); });
        connect(grid->View(), &QAbstractItemView::doubleClicked, this, [this, grid] {
            SelectProject(grid == _userGrid ? ProjectOpenTabType::MyProject : ProjectOpenTabType::ShareProject);
        });
        connect(grid->View(), &QWidget::customContextMenuRequested, this,
                [this, grid](QPoint at) { ShowRowMenu(grid, grid->View()->viewport()->mapToGlobal(at)); });
        grid->View()->AllowEdit = [this, grid](const QModelIndex& index) { return mayEdit(grid, index); };
        // Makes the scroll bar count in pixels, the unit of the viewport height that PageOf
        // compares it with. Scrolling per item would count rows.
        grid->View()->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        connect(grid->View()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, grid] { scrolled(grid); });
    }
    // Only a committed edit reaches the model, and only that is sent.
    connect(_userGrid->Model(), &CatalogueModel::Edited, this,
            [this](Ref<service::ProjectInfo> info) { Tasks::Spawn(this, saveEdit(std::move(info))); });
    GetProjectInfo(ProjectOpenTabType::MyProject, std::nullopt);
}

MainPage* ProjectOpenPage::mainPage() const
{
    return QVKServiceEx::GetParent<MainPage>(this);
}

// The default case covers the first tab and also -1, which QTabWidget gives when no tab is
// current.
ProjectOpenTabType ProjectOpenPage::GetSelectTabType() const
{
    switch (_tabs->currentIndex()) {
    case 1:
        return ProjectOpenTabType::ShareProject;
    case 2:
        return ProjectOpenTabType::ImageLibrary;
    default:
        return ProjectOpenTabType::MyProject;
    }
}

// The image tab has no grid and gives null, so callers must test for it or rule that tab out
// first, as loadTab does.
CatalogueGrid* ProjectOpenPage::gridOf(ProjectOpenTabType tab) const
{
    if (tab == ProjectOpenTabType::ShareProject)
        return _shareGrid;
    if (tab == ProjectOpenTabType::ImageLibrary)
        return nullptr;
    return _userGrid;
}

QList<QToolButton*> ProjectOpenPage::TagButtons(ProjectOpenTabType tab) const
{
    QList<QToolButton*> buttons;
    if (tab == ProjectOpenTabType::ShareProject)
        buttons << _shareSelectAll << _shareTagButtons;
    else
        buttons << _userSelectAll << _userTagButtons;
    return buttons;
}

// Returns without waiting for the list. Absent tags and an empty list differ: absent tags also
// switch both select-all buttons back on, while an empty list leaves them as the user set them.
void ProjectOpenPage::GetProjectInfo(ProjectOpenTabType tab, std::optional<List<std::string>> tags)
{
    Tasks::Spawn(this, loadTab(tab, std::move(tags)));
}

// The tags are taken by value because the coroutine still needs them after its caller has
// returned.
QCoro::Task<> ProjectOpenPage::loadTab(ProjectOpenTabType tab, std::optional<List<std::string>> tags)
{
    QPointer<ProjectOpenPage> self(this);
    QPointer<QVKServiceEx> service = QVKServiceEx::Entity();
    if (!service)
        co_return;
    _summary = service->ProjectSummary();
    auto request = service->GetProjectListAsync(std::nullopt, tags, std::nullopt);
    const std::optional<service::ProjectInfoList> list = co_await Tasks::Guard(self, std::move(request));
    // Without a list, the old rows and buttons stay.
    if (!list || tab == ProjectOpenTabType::ImageLibrary)
        co_return;
    // The summary is taken again now that the list has come. If the service went away during the
    // wait, the pointer is null and the copy taken before the request serves.
    if (service)
        _summary = service->ProjectSummary();
    const bool shared = tab == ProjectOpenTabType::ShareProject;
    List<std::string> rowTags;
    std::vector<ExtProjectInfo> rows;
    for (const Ref<service::ProjectInfo>& info : *list) {
        // The list holds both kinds. On the shared tab an own project has true on both sides and
        // is skipped; on the user's tab a foreign one has false on both.
        if (info->IsOwner == shared)
            continue;
        rows.emplace_back(info);
        // Gathers each tag of the kept rows once, to decide which tag buttons still make sense.
        for (const std::string& tag : info->Tags)
            if (!rowTags.Contains(tag))
                rowTags.push_back(tag);
    }
    CatalogueGrid* grid = gridOf(tab);
    // Counted before the rows are moved into the model, as the vector cannot be relied on
    // afterwards.
    const int count = static_cast<int>(rows.size());
    grid->Model()->SetRows(std::move(rows));
    grid->Extract();
    _pageNow = 1;
    ShowPageText(count, 1);
    if (tags)
        showTagToggleButton(tab, tags, rowTags);
    else
        showTagToggleButton(tab, std::nullopt, std::nullopt);
}

// Rebuilds one tab's tag buttons. A tag gets one if no filter is given, if select-all is on, or if
// a listed row carries it. With tags A, B and C in the summary, A chosen, select-all off and rows
// carrying A and B, the bar shows A pressed and B, but not C.
void ProjectOpenPage::showTagToggleButton(ProjectOpenTabType tab, std::optional<List<std::string>> chosen,
                                          std::optional<List<std::string>> rowTags)
{
    if (!chosen && !rowTags) {
        _userSelectAll->setChecked(true);
        _shareSelectAll->setChecked(true);
    }
    if (tab != ProjectOpenTabType::MyProject && tab != ProjectOpenTabType::ShareProject)
        return;
    const bool shared = tab == ProjectOpenTabType::ShareProject;
    QList<QToolButton*>& buttons = shared ? _shareTagButtons : _userTagButtons;
    QWidget* bar = shared ? _shareTags : _userTags;
    // Read after the reset above, which may just have switched it on.
    const bool showAll = (shared ? _shareSelectAll : _userSelectAll)->isChecked();
    // Deleting a widget also takes it out of its layout. The list must be emptied too, since its
    // pointers are now dangling.
    qDeleteAll(buttons);
    buttons.clear();
    for (const std::string& tag : _summary.Tags) {
        const QString name = QString::fromStdString(tag);
        // On the shared tab a name that occurs more than once in the summary gets a single button.
        if (shared && std::any_of(buttons.begin(), buttons.end(),
                                  [&](QToolButton* button) { return button->objectName() == name; }))
            continue;
        const bool wanted = (!chosen && !rowTags) || showAll || (rowTags && rowTags->Contains(tag));
        if (!wanted)
            continue;
        QToolButton* button = tagButton(name);
        button->setChecked(chosen && chosen->Contains(tag));
        connect(button, &QToolButton::clicked, this, [this, tab] { tagClicked(tab); });
        buttons << button;
    }
    QCollator collator;
    // Pressed buttons come first, then names in the order of the locale. With C pressed, A, B and
    // C become C, A, B.
    std::stable_sort(buttons.begin(), buttons.end(), [&](QToolButton* a, QToolButton* b) {
        if (a->isChecked() != b->isChecked())
            return a->isChecked();
        return collator.compare(a->objectName(), b->objectName()) < 0;
    });
    // The cast holds because tagBar gives each bar a QHBoxLayout. Index + 1 keeps select-all in
    // front.
    auto* layout = static_cast<QHBoxLayout*>(bar->layout());
    for (int index = 0; index < buttons.size(); ++index)
        layout->insertWidget(index + 1, buttons[index]);
}

// Also runs for the select-all button, whose own state is not collected here but read when the
// buttons are rebuilt. With no tag pressed it passes an empty list, not an absent one, so that
// state survives the reload.
void ProjectOpenPage::tagClicked(ProjectOpenTabType tab)
{
    List<std::string> chosen;
    for (QToolButton* button : tab == ProjectOpenTabType::ShareProject ? _shareTagButtons : _userTagButtons)
        if (button->isChecked())
            chosen.push_back(button->objectName().toStdString());
    GetProjectInfo(tab, chosen);
}

void ProjectOpenPage::ShowPageText(int count, int page)
{
    // One project reads as one in English; Japanese counts the same either way.
    const QString pattern =
        Texts::Get(count == 1 ? "ProjectOpenPage__TextBlock_Page_One" : "ProjectOpenPage__TextBlock_Page");
    // Pads with blanks to three and two places, so 7 projects on page 2 give "  7" and " 2".
    // Longer numbers are not cut.
    _pageText->setText(Texts::Format(pattern, {QString::number(count).rightJustified(3, QLatin1Char(' ')),
                                               QString::number(page).rightJustified(2, QLatin1Char(' '))}));
}

// The height must be above zero, as it divides. With a height of 100 and a maximum of 250, the
// value 50 gives page 1, 100 gives 2 and 150 gives ceil(1.5) = 2. At 250 the end rule applies:
// ceil(2.5) + 1 = 4. If there is nothing to scroll, value and maximum are both 0 and the result is
// 1.
int ProjectOpenPage::PageOf(double value, double maximum, double height)
{
    int page = 1;
    if (height > value)
        page = 1;
    else if (value == height)
        page = 2;
    else
        page = static_cast<int>(std::ceil(value / height));
    // Scrolled to the end: the page after the last full one.
    if (maximum == value)
        page = static_cast<int>(std::ceil(maximum / height)) + 1;
    return page;
}

void ProjectOpenPage::scrolled(CatalogueGrid* grid)
{
    const QScrollBar* bar = grid->View()->verticalScrollBar();
    const double height = grid->View()->viewport()->height();
    // A viewport without height has no pages, and PageOf would divide by zero.
    if (height <= 0)
        return;
    _pageNow = PageOf(bar->value(), bar->maximum(), height);
    ShowPageText(grid->FilteredSourceCount(), _pageNow);
}

// Goes by the view's current row; without one, or on the image tab, nothing happens.
void ProjectOpenPage::SelectProject(ProjectOpenTabType tab)
{
    CatalogueGrid* grid = gridOf(tab);
    if (!grid)
        return;
    const QModelIndex current = grid->View()->currentIndex();
    const ExtProjectInfo* row = current.isValid() ? grid->RowAt(current.row()) : nullptr;
    if (!row)
        return;
    if (Frame* frame = OwnerFrame())
        frame->Navigate<ProjectsPage>(row->ProjectInfo());
}

QCoro::Task<> ProjectOpenPage::refresh()
{
    QPointer<ProjectOpenPage> self(this);
    if (QPointer<QVKServiceEx> service = QVKServiceEx::Entity()) {
        auto request = service->RefreshProjectListAsync();
        co_await Tasks::Guard(self, std::move(request));
    }
    // The tab is asked for after the wait, so a user who switched meanwhile gets the tab now in
    // view.
    GetProjectInfo(GetSelectTabType(), std::nullopt);
}

bool ProjectOpenPage::mayEdit(CatalogueGrid* grid, const QModelIndex& index)
{
    // The first attempt after the page opens is refused.
    if (_isEditCancel) {
        // Both grids share this flag, so one refused attempt in either of them frees both.
        _isEditCancel = false;
        return false;
    }
    const ExtProjectInfo* row = grid->RowAt(index.row());
    QVKServiceEx* service = QVKServiceEx::Entity();
    // A project that the service reports as loaded cannot be edited here. Without a service there
    // is nothing to ask, and an existing row may be edited.
    return row && !(service && service->ExistLoadProject(row->Id()));
}

// Holds its own reference to the project info, which keeps it alive across the waits. The update
// goes out as a list of one, and after a pause of 100 ms the user's tab is loaded again without
// tags, which also clears a tag filter.
QCoro::Task<> ProjectOpenPage::saveEdit(Ref<service::ProjectInfo> info)
{
    QPointer<ProjectOpenPage> self(this);
    if (QPointer<QVKServiceEx> service = QVKServiceEx::Entity()) {
        auto update = service->UpdateProjectsAsync(service::ProjectInfoList{info});
        co_await Tasks::Guard(self, std::move(update));
    }
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(100));
    co_await Tasks::Guard(self, std::move(pause));
    GetProjectInfo(ProjectOpenTabType::MyProject, std::nullopt);
}

} // namespace quorvik::app
