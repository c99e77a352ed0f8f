#include "app/shell/project_pane.h"

#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"
#include "app/controls/tasks.h"
#include "app/designer/agent_designer_dialog.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane.h"
#include "app/production/activity_dialog.h"
#include "app/production/production_process_dialog.h"
#include "app/shell/main_page.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QApplication>
#include <QFrame>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace quorvik::app {

namespace {

/// An editor's place in the pane, which the editor fills.
QFrame* editorPlace(const char* name)
{
    auto* place = new QFrame;
    place->setObjectName(QString::fromLatin1(name));
    place->setFrameShape(QFrame::StyledPanel);
    place->setAutoFillBackground(true);
    place->setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    return place;
}

void fill(QWidget* place, QWidget* editor)
{
    if (editor)
        place->layout()->addWidget(editor);
}

/// The unit of the editors' first shares; the splitter scales them to its height.
constexpr int EDITOR_SHARE = 1000;

} // namespace

ProjectPane::ProjectPane(MainPage* mainPage, Ref<models::Project> project, QWidget* parent)
    : QWidget(parent), _project(std::move(project)), _mainPage(mainPage)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _editors = new QSplitter(Qt::Vertical, this);
    _editors->setObjectName(QStringLiteral("Editors"));
    _editors->addWidget(editorPlace("LayoutPlace"));
    _editors->addWidget(editorPlace("ProcessPlace"));
    _editors->setStretchFactor(0, 3);
    _editors->setStretchFactor(1, 2);
    // The same three parts to two from the start, whatever the editors' own hints say.
    _editors->setSizes({3 * EDITOR_SHARE, 2 * EDITOR_SHARE});
    layout->addWidget(_editors);
    // The diagram is made before the floor, whose views look it up, but put in its place after it, so that Tab
    // reaches the floor above it first.
    _processPane = new ProcessPane;

    // The filter lies above both editors and below every dialog.
    _filter = new QWidget(this);
    _filter->setObjectName(QStringLiteral("ProjectPaneFilter"));
    _filter->setAttribute(Qt::WA_StyledBackground);
    _filter->setStyleSheet(QStringLiteral("#ProjectPaneFilter { background: rgba(31, 35, 40, 40); }"));
    _filter->hide();
    _filter->installEventFilter(this);

    CloseMasterDialog();
    CloseOtherMasterDialog();

    const QString name = QString::fromStdString(_project->Name().value_or(""));
    _header = new QLabel;
    _header->setTextFormat(Qt::PlainText);
    _header->setMinimumWidth(80);
    _header->setMaximumWidth(200);
    SetHeaderText(name);

    qApp->installEventFilter(this);
    InstallEditors(new LayoutPane, nullptr);
    InstallEditors(nullptr, _processPane);
}

bool ProjectPane::HasUnsavedWork() const
{
    if (_project->IsChanged())
        return true;
    const BulkSettingPresetDialog* preset = BulkSettingPresetDialog::Of(*this);
    return preset && std::ranges::any_of(preset->State.BulksettingStateDic(), [](const auto& entry) {
               return entry.second && entry.second->DialogMode == WritingModes::Writing;
           });
}

ProjectPane::~ProjectPane()
{
    qApp->removeEventFilter(this);
    // The header lives in the tab bar, which deletes it when the tab goes.
    delete _header.data();
    setHandCursor(false);
    // The editors and dialogs go while the pane is whole: as they go, a field that loses the focus still hands its
    // text on, and the pane hears of it.
    // One at a time, since one that goes may take another with it.
    while (QWidget* child = findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
}

void ProjectPane::InstallEditors(QWidget* layoutPane, QWidget* processPane)
{
    // Each editor is installed once; a null one leaves its place as it is.
    if (layoutPane) {
        _layoutPane = layoutPane;
        fill(_editors->widget(0), layoutPane);
        if (LayoutPane* pane = MyLayoutPane(); pane && pane->Scroller())
            routeEditorPointer(pane->Scroller()->viewport());
    }
    if (processPane) {
        _processPane = processPane;
        fill(_editors->widget(1), processPane);
        if (ProcessPane* pane = MyProcessPane(); pane && pane->Scroller())
            routeEditorPointer(pane->Scroller()->viewport());
    }
}

ProcessPane* ProjectPane::MyProcessPane() const
{
    return qobject_cast<ProcessPane*>(_processPane.data());
}

LayoutPane* ProjectPane::MyLayoutPane() const
{
    return qobject_cast<LayoutPane*>(_layoutPane.data());
}

MainPage* ProjectPane::MyMainPage() const
{
    return _mainPage ? _mainPage.data() : QVKServiceEx::GetParent<MainPage>(this);
}

void ProjectPane::SetHeaderText(const QString& title)
{
    if (!_header)
        return;
    // A name wider than the tab may grow ends in an ellipsis; its tooltip holds it whole.
    const QMargins margins = _header->contentsMargins();
    const int room = _header->maximumWidth() - margins.left() - margins.right() - 2 * _header->margin();
    _header->setText(_header->fontMetrics().elidedText(title, Qt::ElideRight, room));
    _header->setToolTip(title);
    // The tab bar sizes a tab by the label's present size, and only when a tab changes: a longer name would be cut
    // at the width of the one before.
    _header->adjustSize();
    if (auto* bar = qobject_cast<QTabBar*>(_header->parentWidget()))
        for (int index = 0; index < bar->count(); ++index)
            if (bar->tabButton(index, QTabBar::LeftSide) == _header)
                bar->setTabText(index, bar->tabText(index));
}

void ProjectPane::ReplaceProject(Ref<models::Project> project)
{
    if (!project || project == _project)
        return;
    _project = std::move(project);
    if (auto* service = QVKServiceEx::Entity())
        service->ReplaceLoadedProject(_project);
    SetHeaderText(QString::fromStdString(_project->Name().value_or("")));
    emit ProjectReplaced(_project);
}

void ProjectPane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(_loaded, true))
        return;
    // The main page's result buttons read the pane once it is on screen.
    for (const char* name : {"CockpitEnable", "CockpitVisible", "MaterialFlowEnable", "MaterialFlowVisible"})
        OnPropertyChanged(QString::fromLatin1(name));
}

void ProjectPane::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    _filter->setGeometry(rect());
}

void ProjectPane::ViewAll()
{
    if (LayoutPane* pane = MyLayoutPane())
        pane->ResetScroller(false);
    if (ProcessPane* pane = MyProcessPane())
        pane->ResetScroller(false);
}

// Reloads: each acts on a dialog or an editor only when it exists.

void ProjectPane::ActivityReload()
{
    if (auto* dialog = HostedDialogAs<ActivityDialog>(QStringLiteral("MyActivity")))
        dialog->ReloadActivity(true);
}

void ProjectPane::ProductionProcessReload()
{
    if (auto* dialog = HostedDialogAs<ProductionProcessDialog>(QStringLiteral("MyProductionProcess"));
        dialog && dialog->Frame().isVisible())
        dialog->show();
}

void ProjectPane::ReDrawAgentDesigner()
{
    auto* dialog = HostedDialogAs<AgentDesignerDialog>(QStringLiteral("MyAgentDesigner"));
    if (!dialog)
        return;
    dialog->DrawAgentProperty();
    dialog->DrawAsset();
    dialog->DrawParameter();
}

void ProjectPane::ReloadAll()
{
    CloseMasterDialog();
    CloseOtherMasterDialog();
    for (const char* name : {"CockpitEnable", "CockpitVisible", "MaterialFlowEnable", "MaterialFlowVisible"})
        OnPropertyChanged(QString::fromLatin1(name));
    ProcessPane_ReloadPane();
    if (LayoutPane* pane = MyLayoutPane())
        pane->Reload(true);
}

void ProjectPane::ProcessPane_ReloadPane()
{
    if (ProcessPane* pane = MyProcessPane())
        pane->ProcessPane_Init();
}

void ProjectPane::ProcessPane_ReloadProductTitle()
{
    if (ProcessPane* pane = MyProcessPane())
        pane->ReloadProductTitle();
}

void ProjectPane::RebuildActivityLists()
{
    LayoutPane* pane = MyLayoutPane();
    if (!pane)
        return;
    for (StationElement* element : pane->GetStationElements()) {
        element->MyActivityList.clear();
        for (const Ref<models::StationActivity>& activity : _project->StationActivities())
            if (activity->Station().Get() == element->MyStation().Get())
                element->MyActivityList.push_back(WeakRef<models::Process>(models::Share(activity->Process())));
    }
}

void ProjectPane::Mapping_Station(StationElement* element, bool on)
{
    if (ProcessPane* pane = MyProcessPane(); pane && element)
        pane->Mapping_Station(element->MyActivityList, on);
}

void ProjectPane::Mapping_Process(models::Process& process, const List<Ptr<models::Process>>& destinations)
{
    if (LayoutPane* pane = MyLayoutPane()) {
        pane->Mapping_Process(process, destinations);
        pane->Link_Station();
    }
}

void ProjectPane::Mapping_Process(models::Station& from, models::Station& to)
{
    if (LayoutPane* pane = MyLayoutPane()) {
        pane->Mapping_Process(from, to);
        pane->Link_Station();
    }
}

void ProjectPane::Mapping_ProductionProcess(models::ProductionProcess& productionProcess)
{
    LayoutPane* pane = MyLayoutPane();
    if (!pane)
        return;
    for (const Ref<models::Process>& process : productionProcess.Processes())
        pane->Mapping_Process(*process, ProcessFlowEdits::GetDestination(*process));
    pane->Link_Station();
}

void ProjectPane::Unmapping_Process()
{
    if (LayoutPane* pane = MyLayoutPane())
        pane->Unmapping_Process();
}

List<Ptr<models::Station>> ProjectPane::SelectedStations() const
{
    List<Ptr<models::Station>> stations;
    if (LayoutPane* pane = MyLayoutPane())
        for (const QPointer<StationElement>& element : pane->SelectedStationElementList)
            if (element)
                stations.push_back(element->MyStation());
    return stations;
}

void ProjectPane::ClearSelectedStations()
{
    if (LayoutPane* pane = MyLayoutPane())
        pane->ClearSelectedStations();
}

bool ProjectPane::IsAgentModelLoaded()
{
    if (models::AgentModel::LoadingState() == models::OptionalText("Completed"))
        return true;
    if (auto* service = QVKServiceEx::Entity())
        Tasks::Spawn(service, service->ReloadAgentModelsAsync());
    return false;
}

} // namespace quorvik::app
