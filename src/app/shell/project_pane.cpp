#include "app/shell/project_pane.h"

#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"
#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"
#include "app/controls/dialog_floating_content.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/designer/agent_designer_dialog.h"
#include "app/layout/dialogs/layout_attribute_dialog.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/masters/product_master_dialog.h"
#include "app/masters/tooling_master_dialog.h"
#include "app/masters/working_hour_group_master_dialog.h"
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane.h"
#include "app/production/activity_dialog.h"
#include "app/production/production_process_dialog.h"
#include "app/production/stacked_column_chart_dialog.h"
#include "app/production/subdialog/assets_assignments_dialog.h"
#include "app/production/subdialog/working_position_dialog.h"
#include "app/shell/main_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/study/brisko_main_dialog.h"
#include "models/document/document.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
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

/// Gives the keyboard to the first control of the dialog that Tab stops at, its content's before its frame's.
void focusFirstTabStop(QWidget& dialog)
{
    auto* frame = qobject_cast<DialogFloatingContent*>(&dialog);
    for (QWidget* inside : {frame ? frame->Content() : nullptr, &dialog}) {
        if (!inside)
            continue;
        for (QWidget* widget = inside->nextInFocusChain(); widget != inside; widget = widget->nextInFocusChain())
            if (inside->isAncestorOf(widget) && widget->isVisibleTo(inside) && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus)) {
                widget->setFocus(Qt::TabFocusReason);
                return;
            }
    }
}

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

// Hosting

ProjectPane::HostedDialog* ProjectPane::find(QWidget* dialog)
{
    const auto found = std::find_if(_hosted.begin(), _hosted.end(),
                                    [&](const HostedDialog& hosted) { return hosted.dialog == dialog; });
    return found == _hosted.end() ? nullptr : &*found;
}

const ProjectPane::HostedDialog* ProjectPane::find(QWidget* dialog) const
{
    return const_cast<ProjectPane*>(this)->find(dialog);
}

void ProjectPane::host(QWidget* dialog, DialogKind kind)
{
    std::erase_if(_hosted, [](const HostedDialog& hosted) { return !hosted.dialog; });
    dialog->setParent(this);
    dialog->hide();
    HostedDialog hosted{dialog, kind, kind == DialogKind::ModalOnTop ? FIXED_MODAL_Z_INDEX : 0, ++_hostedCount};
    _hosted.push_back(hosted);
    restack();
}

void ProjectPane::HostDialog(QWidget* dialog, const QString& name, DialogKind kind)
{
    dialog->setObjectName(name);
    _named[name] = dialog;
    host(dialog, kind);
}

QWidget* ProjectPane::Hosted(const QString& name) const
{
    const auto found = _named.find(name);
    return found == _named.end() ? nullptr : found->second.data();
}

void ProjectPane::RemoveHosted(const QString& name)
{
    const auto found = _named.find(name);
    if (found == _named.end())
        return;
    if (QWidget* dialog = found->second) {
        dialog->hide();
        dialog->deleteLater();
    }
    _named.erase(found);
}

void ProjectPane::HostNumbered(const QString& name, int number, QWidget* dialog)
{
    dialog->setObjectName(name);
    _numbered[name][number] = dialog;
    host(dialog, DialogKind::Floating);
}

QWidget* ProjectPane::Numbered(const QString& name, int number) const
{
    const auto kind = _numbered.find(name);
    if (kind == _numbered.end())
        return nullptr;
    const auto found = kind->second.find(number);
    return found == kind->second.end() ? nullptr : found->second.data();
}

std::map<int, QPointer<QWidget>> ProjectPane::NumberedDialogs(const QString& name) const
{
    const auto kind = _numbered.find(name);
    return kind == _numbered.end() ? std::map<int, QPointer<QWidget>>() : kind->second;
}

void ProjectPane::RemoveNumbered(const QString& name, int number)
{
    const auto kind = _numbered.find(name);
    if (kind == _numbered.end())
        return;
    if (const auto found = kind->second.find(number); found != kind->second.end()) {
        if (QWidget* dialog = found->second) {
            dialog->hide();
            dialog->deleteLater();
        }
        kind->second.erase(found);
    }
}

void ProjectPane::SetAddZIndex(QWidget* dialog)
{
    if (HostedDialog* hosted = find(dialog)) {
        hosted->zIndex = ++_tmpZindex;
        restack();
    }
}

void ProjectPane::SetAddZIndex_MaxZIndexCheck(QWidget* dialog)
{
    if (ZIndex(dialog) != _tmpZindex)
        SetAddZIndex(dialog);
}

int ProjectPane::ZIndex(QWidget* dialog) const
{
    const HostedDialog* hosted = find(dialog);
    return hosted ? hosted->zIndex : 0;
}

void ProjectPane::restack()
{
    std::vector<HostedDialog> order;
    for (const HostedDialog& hosted : _hosted)
        if (hosted.dialog)
            order.push_back(hosted);
    std::stable_sort(order.begin(), order.end(), [](const HostedDialog& a, const HostedDialog& b) {
        return a.zIndex != b.zIndex ? a.zIndex < b.zIndex : a.order < b.order;
    });
    _filter->raise();
    for (const HostedDialog& hosted : order)
        hosted.dialog->raise();
}

void ProjectPane::ShowModalFilter(bool visible)
{
    _filter->setGeometry(rect());
    _filter->setVisible(visible);
    restack();
}

void ProjectPane::ShowHosted(QWidget* dialog, bool visible, bool raise)
{
    const HostedDialog* hosted = find(dialog);
    if (!hosted)
        return;
    const bool modal = hosted->kind != DialogKind::Floating;
    if (!visible) {
        if (modal)
            ShowModalFilter(false);
        dialog->hide();
        return;
    }
    if (modal)
        ShowModalFilter(true);
    dialog->show();
    if (raise && !modal)
        SetAddZIndex(dialog);
    else
        restack();
    // The filter keeps the pointer from what lies below a modal dialog; the keyboard goes into the dialog as well.
    if (modal && !dialog->isAncestorOf(window()->focusWidget()))
        focusFirstTabStop(*dialog);
}

void ProjectPane::hideIfHosted(const QString& name)
{
    if (QWidget* dialog = Hosted(name))
        dialog->hide();
}

void ProjectPane::CloseMasterDialog()
{
    for (const char* name : {"MyProductMaster", "MyWorkingHourGroupMaster", "MyToolingMaster"})
        hideIfHosted(QString::fromLatin1(name));
}

void ProjectPane::CloseOtherMasterDialog()
{
    for (const char* name : {"MyActivity", "MyProductionProcess", "MyAgentDesigner", "MyWorkingHourGroupSelect",
                             "MyWorkingPosition", "MyAssetsAssignments", "MyMaterialFlow", "MyAssetsSelect",
                             "MyPortAttribute", "MyNodeAttribute", "MyArcAttribute", "MyLayoutAttribute"})
        hideIfHosted(QString::fromLatin1(name));
    ShowModalFilter(false);
}

bool ProjectPane::eventFilter(QObject* watched, QEvent* event)
{
    trackDragKey(*event);
    if (watched == _filter && event->type() == QEvent::MouseButtonPress)
        filterPressed(*static_cast<QMouseEvent*>(event));
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        // A press anywhere on a floating dialog brings it to the front.
        for (auto* widget = static_cast<QWidget*>(watched); widget && widget != this; widget = widget->parentWidget()) {
            if (widget->parentWidget() != this)
                continue;
            if (const HostedDialog* hosted = find(widget); hosted && hosted->kind == DialogKind::Floating)
                SetAddZIndex_MaxZIndexCheck(widget);
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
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

// The dialogs of the editors and masters: each is made on first use and hosted under its name.

bool ProjectPane::hiddenByToggle(QWidget& frame, bool nothingToShow)
{
    if (!frame.isVisible() && !nothingToShow)
        return false;
    ShowHosted(&frame, false);
    return true;
}

bool ProjectPane::hiddenUnlessShown(QWidget& frame, std::optional<bool> show)
{
    if (show.value_or(frame.isHidden()))
        return false;
    ShowHosted(&frame, false);
    return true;
}

void ProjectPane::ToggleProductionProcess()
{
    auto& dialog =
        hostedOrMade<ProductionProcessDialog>(QStringLiteral("MyProductionProcess"), DialogKind::Floating, [this] {
            auto* made = new ProductionProcessDialog(this);
            connect(made, &ProductionProcessDialog::ProcessingStart, this, [this] {
                if (MainPage* main = MyMainPage())
                    main->SetIsProcessing(true);
            });
            connect(made, &ProductionProcessDialog::ProcessingEnd, this, [this] {
                if (MainPage* main = MyMainPage())
                    main->SetIsProcessing(false);
            });
            return made;
        });
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseMasterDialog();
    if (QWidget* activity = Hosted(QStringLiteral("MyActivity")))
        ShowHosted(activity, false);
    dialog.show();
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleStackedColumnChart()
{
    auto& dialog = hostedOrMade<StackedColumnChartDialog>(QStringLiteral("MyStackedColumnChart"), DialogKind::Floating);
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseMasterDialog();
    MainPage* main = MyMainPage();
    if (main)
        main->SetIsProcessing(true);
    ShowHosted(&dialog.Frame(), true);
    dialog.show();
    if (main)
        main->SetIsProcessing(false);
}

void ProjectPane::ToggleAgentDesigner()
{
    const QString name = QStringLiteral("MyAgentDesigner");
    // The designer offers the catalogue's models, so it waits until the catalogue has loaded.
    if (!HostedDialogAs<AgentDesignerDialog>(name) && !IsAgentModelLoaded()) {
        Tasks::Spawn<MsgDialog::Result>(this,
                                        MsgDialog::SimpleDialog(this, QStringLiteral("ProjectPane__AgentModelLoading")),
                                        [](MsgDialog::Result) {});
        return;
    }
    auto& dialog = hostedOrMade<AgentDesignerDialog>(name, DialogKind::Floating);
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseMasterDialog();
    dialog.DrawAgentProperty();
    dialog.DrawAsset();
    dialog.DrawParameter();
    ShowHosted(&dialog.Frame(), true);
}

namespace {

/// Shows a master dialog that the pane keeps, in place of the editing dialogs, or hides it again.
template <class Dialog>
void toggleMaster(ProjectPane& pane, Dialog& dialog)
{
    if (dialog.Frame().isVisible()) {
        pane.ShowHosted(&dialog.Frame(), false);
        return;
    }
    pane.CloseOtherMasterDialog();
    dialog.Show();
    pane.ShowHosted(&dialog.Frame(), true);
}

} // namespace

void ProjectPane::ToggleProductMaster()
{
    toggleMaster(*this, hostedOrMade<ProductMasterDialog>(QStringLiteral("MyProductMaster"), DialogKind::Floating));
}

void ProjectPane::ToggleToolingMaster()
{
    toggleMaster(*this, hostedOrMade<ToolingMasterDialog>(QStringLiteral("MyToolingMaster"), DialogKind::Floating));
}

void ProjectPane::ToggleWorkingHourGroupMaster()
{
    // Each opening makes the dialog anew, so that it starts from the project with every group folded.
    const QString name = QStringLiteral("MyWorkingHourGroupMaster");
    if (QWidget* frame = Hosted(name)) {
        // One hidden by another dialog is forgotten as well, so that it does not come back as it was left.
        const bool shown = frame->isVisible();
        RemoveHosted(name);
        if (shown)
            return;
    }
    toggleMaster(*this, hostedOrMade<WorkingHourGroupMasterDialog>(name, DialogKind::Floating));
}

void ProjectPane::ToggleBrisko()
{
    auto& dialog = hostedOrMade<BriskoMainDialog>(QStringLiteral("MyBrisko"), DialogKind::Floating,
                                                  [this] { return new BriskoMainDialog(MyMainPage(), this); });
    if (hiddenByToggle(dialog.Frame()))
        return;
    CloseOtherMasterDialog();
    // Shown before the line is read, so that a reading that fails can close it again.
    ShowHosted(&dialog.Frame(), true);
    Tasks::Spawn(&dialog, dialog.show());
}

void ProjectPane::ToggleBulkSettingPreset()
{
    // Floating: no other dialog closes and the filter stays as it is.
    QWidget* frame = &BulkSettingPresetDialog::CreateBulkSettingPresetDialog(*this).Frame();
    ShowHosted(frame, frame->isHidden());
}

void ProjectPane::ToggleBulkSettingViewer()
{
    auto& dialog = hostedOrMade<BulkSettingViewerDialog>(QStringLiteral("MyBulkSettingViewer"), DialogKind::Modal);
    if (hiddenByToggle(dialog.Frame()))
        return;
    dialog.show(MyLayoutPane(), MyProcessPane());
    ShowHosted(&dialog.Frame(), true);
    SetAddZIndex(&dialog.Frame());
    if (QWidget* preset = Hosted(QStringLiteral("MyBulkSettingPreset")))
        ShowHosted(preset, false);
}

void ProjectPane::ToggleActivity(bool hadDialog, Ptr<models::TransportActivity> transport,
                                 Ptr<models::StationActivity> station, Ptr<models::ToolingActivity> tooling,
                                 Ptr<models::StaticTransportActivity> staticTransport)
{
    auto& dialog = hostedOrMade<ActivityDialog>(QStringLiteral("MyActivity"), DialogKind::Floating);
    const bool anyActivity = transport || station || tooling || staticTransport;
    if (dialog.Frame().isVisible() && !anyActivity) {
        ShowHosted(&dialog.Frame(), false);
        return;
    }
    if (QWidget* productionProcess = Hosted(QStringLiteral("MyProductionProcess")))
        ShowHosted(productionProcess, false);
    CloseMasterDialog();
    // A return from a sub-dialog refreshes the rows of the activity it edited; any other opening rebuilds all.
    if (anyActivity)
        dialog.showBack(transport, station, tooling, staticTransport);
    else
        dialog.show(hadDialog);
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleWorkingPosition(Ptr<models::Station> station, Ptr<models::StationActivity> activity,
                                        Ptr<models::ToolingActivity> tooling)
{
    ActiveStation = station;
    ActiveStationActivity = activity;
    ActiveToolingActivity = tooling;
    ActiveStaticTransportActivity = nullptr;
    WorkingPositionDialog& dialog = *GetWorkingPositionDialog();
    if (dialog.Frame().isVisible()) {
        ShowHosted(&dialog.Frame(), false);
        return;
    }
    dialog.SetPosition(std::nullopt, std::nullopt);
    const models::OptionalText stored = activity ? activity->Position() : tooling ? tooling->Position() : std::nullopt;
    if (stored && !stored->empty()) {
        // The stored position is two numbers and a comma, written the same in every locale.
        const QStringList parts = QString::fromStdString(*stored).split(QLatin1Char(','));
        bool readX = false;
        bool readY = false;
        const double x = parts.value(0).trimmed().toDouble(&readX);
        const double y = parts.value(1).trimmed().toDouble(&readY);
        if (parts.size() >= 2 && readX && readY)
            dialog.SetPosition(x, y);
    }
    CloseMasterDialog();
    // Opened in place of the activity dialog, whose table gets the keyboard back afterwards.
    dialog.Frame().KeepKeyboardFrom(Hosted(QStringLiteral("MyActivity")));
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleAssetsAssignments(Ptr<models::TransportActivity> transport,
                                          Ptr<models::StationActivity> station, Ptr<models::ToolingActivity> tooling,
                                          Ptr<models::StaticTransportActivity> staticTransport)
{
    auto& dialog = hostedOrMade<AssetsAssignmentsDialog>(QStringLiteral("MyAssetsAssignments"), DialogKind::ModalOnTop);
    if (hiddenByToggle(dialog.Frame()))
        return;
    if (!transport && !station && !tooling && !staticTransport)
        return;
    CloseMasterDialog();
    dialog.Initialization(transport, station, tooling, staticTransport);
    ShowHosted(&dialog.Frame(), true);
}

void ProjectPane::ToggleLayoutAttribute(Ptr<models::Layout> layout)
{
    auto& dialog = hostedOrMade<LayoutAttributeDialog>(QStringLiteral("MyLayoutAttribute"), DialogKind::Modal);
    if (!dialog.Frame().isVisible()) {
        CloseMasterDialog();
        dialog.Show(layout);
        ShowHosted(&dialog.Frame(), true);
        return;
    }
    // The floor is rebuilt for the new size, unit, grid and font height; a result drawn on the old one goes.
    ShowHosted(&dialog.Frame(), false);
    DiscardRenderingResults();
    if (LayoutPane* pane = MyLayoutPane())
        pane->Reload(true);
    OnPropertyChanged(QStringLiteral("MaterialFlowEnable"));
    OnPropertyChanged(QStringLiteral("CockpitEnable"));
}

void ProjectPane::ViewAll()
{
    if (LayoutPane* pane = MyLayoutPane())
        pane->ResetScroller(false);
    if (ProcessPane* pane = MyProcessPane())
        pane->ResetScroller(false);
}

bool ProjectPane::CancelBriskoRendering()
{
    auto* dialog = HostedDialogAs<BriskoMainDialog>(QStringLiteral("MyBrisko"));
    return dialog && dialog->CancelRendering();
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
