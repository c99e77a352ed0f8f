#pragma once

#include "app/controls/dialog_floating_content.h"
#include "app/shell/project_folder.h"
#include "app/shell/project_pane_host.h"
#include "base/observable_list.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QMouseEvent;
class QSplitter;

namespace quorvik::models {
class DocumentObject;
class AgentModel;
struct Hyperlink;
class Agent;
class RenderingResult;
} // namespace quorvik::models

namespace quorvik::app {

class AnimationPlayback;
class KneadRenderingResult;
class ProductionCockpitDialog;
class AnnotationElement;
class CustomToolTip;
class ArcLinkElement;
class LayoutPane;
class MainPage;
class MaterialFlowDialog;
class NodeElement;
class PortElement;
class ModuleProcessElement;
class ProcessElement;
class ProcessPane;
class SingleProcessElement;
class TransportWorkDialog;
class WorkingPositionDialog;

/// How a dialog in the pane behaves.
enum class DialogKind
{
    /// Comes to the front when pressed; shown without the filter.
    Floating,
    /// Shown above the filter that covers both editors.
    Modal,
    /// Modal, and always above the floating dialogs that have not been raised past it.
    ModalOnTop,
};

/// The workspace of one open project: its floor plan and process flow, and every dialog that edits the project.
///
/// The pane makes each dialog on first use and keeps it, shows and hides it through one toggle, and stacks the
/// dialogs by one counter: the dialog raised last has the highest number. The dialogs are its children, so they
/// close with its tab.
class ProjectPane : public QWidget, public ProjectPaneHost
{
    Q_OBJECT

public:
    static constexpr int FIXED_MODAL_Z_INDEX = 10;

    ProjectPane(MainPage* mainPage, Ref<models::Project> project, QWidget* parent = nullptr);
    ~ProjectPane() override;

    Ref<models::Project> MyProject() const override { return _project; }
    /// Puts another object in place of the project (a bulk edit applies to a copy): the tab, the open server
    /// projects and the dialogs follow it.
    void ReplaceProject(Ref<models::Project> project);
    MainPage* MyMainPage() const;
    /// Closing would lose work: the project has unsaved changes, or a bulk-settings grid holds edits of its working
    /// copy that only Apply takes into the project.
    bool HasUnsavedWork() const;
    /// The folder the project was read from or saved to; empty for one that lives on the server or nowhere.
    const QString& MyProjectFolder() const { return _projectFolder; }
    /// The folder, and its files as the project was last read from it or written to it, by which a save tells that
    /// another program has changed them since.
    void SetMyProjectFolder(const QString& folder, FolderDigest fileDigest = {})
    {
        _projectFolder = folder;
        _projectFileDigest = std::move(fileDigest);
    }
    const FolderDigest& MyProjectFileDigest() const { return _projectFileDigest; }
    /// The tab header: the project's name, with the name as its tooltip.
    QLabel* HeaderTextBlock() const { return _header; }
    void SetHeaderText(const QString& title);
    /// Set while the information page edits the project's name, description and share level.
    bool isChangeProjectProperty() const { return _isChangeProjectProperty; }
    void SetIsChangeProjectProperty(bool changing) { _isChangeProjectProperty = changing; }

    /// Puts the floor-plan editor and the process editor in their places.
    void InstallEditors(QWidget* layoutPane, QWidget* processPane);
    QWidget* GetLayoutPane() const { return _layoutPane; }
    LayoutPane* MyLayoutPane() const;
    QWidget* GetProcessPane() const { return _processPane; }
    ProcessPane* MyProcessPane() const;
    /// The stations selected on the floor plan, in selection order, and the clearing of that selection.
    List<Ptr<models::Station>> SelectedStations() const;
    void ClearSelectedStations();

    // Hosting

    /// Takes a new dialog into the pane under its element name, hidden.
    void HostDialog(QWidget* dialog, const QString& name, DialogKind kind);
    /// The hosted dialog of that name, or null.
    QWidget* Hosted(const QString& name) const;
    template <class T>
    T* HostedAs(const QString& name) const
    {
        return qobject_cast<T*>(Hosted(name));
    }
    /// The dialog inside the hosted frame of that name, or null.
    template <class Dialog>
    Dialog* HostedDialogAs(const QString& name) const
    {
        const auto* frame = HostedAs<DialogFloatingContent>(name);
        return frame ? qobject_cast<Dialog*>(frame->Content()) : nullptr;
    }
    /// Hides the dialog and forgets it; it is deleted once its own handlers have returned.
    void RemoveHosted(const QString& name);
    /// Dialogs of which the pane keeps any number, by number. One may be filled while still hidden.
    void HostNumbered(const QString& name, int number, QWidget* dialog);
    QWidget* Numbered(const QString& name, int number) const;
    std::map<int, QPointer<QWidget>> NumberedDialogs(const QString& name) const;
    void RemoveNumbered(const QString& name, int number);

    /// Gives the dialog the next number of the pane's stacking counter.
    void SetAddZIndex(QWidget* dialog);
    /// Brings the dialog to the front unless it is there already.
    void SetAddZIndex_MaxZIndexCheck(QWidget* dialog);
    int ZIndex(QWidget* dialog) const;
    int TopZIndex() const { return _tmpZindex; }
    QWidget* ModalFilter() const { return _filter; }
    void ShowModalFilter(bool visible);
    /// Shows a floating or modal dialog by the rules of its kind, or hides it.
    void ShowHosted(QWidget* dialog, bool visible, bool raise = true);

    /// Hides the master-data dialogs.
    void CloseMasterDialog();
    /// Hides the editing dialogs and the filter.
    void CloseOtherMasterDialog();

    /// Whether the activity dialog, the process attribute pane or the transport-work dialog is shown; false for
    /// one that has not been made.
    bool GetVisibilityActivity() const { return isShown(QStringLiteral("MyActivity")); }
    bool GetVisibilityProcessAttribute() const { return isShown(QStringLiteral("MyProcessAtteibutePane")); }
    bool IsVisibleTransportWork() const { return isShown(QStringLiteral("MyTransportWork")); }
    bool ActivityDialogVisibility() const { return GetVisibilityActivity(); }

    /// Display switches that the run views keep here.
    bool RenderingMode_InitialOn = true;
    bool RenderingMode_BufferOn = true;
    bool RenderingMode_AgentOn = true;
    bool RenderingMode_FirstLotOn = true;

    // The dialogs of the editors, masters, activities and studies, each made on first use and then shown or hidden.

    void ToggleWorkingHourGroupSelect(Ptr<models::Agent> agent, Ptr<models::AgentModel> model);
    void ToggleTransportActivityControl(Ptr<models::StaticTransportActivity> activity);
    void ToggleTransportMaterial();
    void ToggleTransportWork();
    void ToggleProductIndividual(Ptr<models::ProductionProcess> productionProcess, int tabType);
    void TogglePortAttribute(PortElement* element);
    void ToggleNodeAttribute(NodeElement* element);
    void ToggleArcAttribute(ArcLinkElement* element);
    void ToggleAnnotationAttribute(AnnotationElement* element);
    /// A new annotation's dialog; an earlier one of this kind is closed first, so that none is left open.
    void ShowAnnotationAttribute(AnnotationElement* element);
    /// Edits the links of a station or process (`owner`, which holds the list); with none it hides the dialog.
    void ToggleEditHyperlink(Ref<models::DocumentObject> owner = {},
                             ObservableList<Ref<models::Hyperlink>>* hyperlinks = nullptr);
    void ToggleBriskoRendering(std::optional<bool> show);
    void ToggleBriskoWarning(std::optional<bool> show, const List<std::string>& warnings);
    void ToggleBRChartWindow(std::optional<bool> show);
    void ToggleAssetsSelect(std::optional<bool> show, std::optional<List<std::string>> names);
    void ToggleBulkSettings(int number, bool close);
    void ShowStationAttribute(StationElement* element);
    void ShowProcessAttribute(Ptr<models::ProductionProcess> productionProcess, Ptr<models::Process> process,
                              ProcessElement* element);
    void HideStationAttribute();
    WorkingPositionDialog* GetWorkingPositionDialog();
    /// The transport work dialog, or null before it is made.
    TransportWorkDialog* MyTransportWork() const;

    // The dialogs of the main menu

    void ToggleProductionProcess();
    void ToggleStackedColumnChart();
    void ToggleAgentDesigner();
    void ToggleProductMaster();
    void ToggleToolingMaster();
    void ToggleWorkingHourGroupMaster();
    void ToggleBrisko();
    void ToggleBulkSettingPreset();
    void ToggleBulkSettingViewer();
    /// Fits both editors to their content.
    void ViewAll();
    bool CancelBriskoRendering();

    // ProjectPaneHost

    void ActivityReload() override;
    void ProductionProcessReload() override;
    void ReDrawAgentDesigner() override;
    void ReloadAll() override;
    void ProcessPane_ReloadPane() override;
    void ProcessPane_ReloadProductTitle() override;
    void RebuildActivityLists() override;
    void Mapping_Station(StationElement* element, bool on) override;
    void Mapping_Process(models::Process& process, const List<Ptr<models::Process>>& destinations) override;
    void Mapping_Process(models::Station& from, models::Station& to) override;
    void Mapping_ProductionProcess(models::ProductionProcess& productionProcess) override;
    void Unmapping_Process() override;
    void ToggleActivity(bool hadDialog, Ptr<models::TransportActivity> transport, Ptr<models::StationActivity> station,
                        Ptr<models::ToolingActivity> tooling,
                        Ptr<models::StaticTransportActivity> staticTransport) override;
    void ToggleWorkingPosition(Ptr<models::Station> station, Ptr<models::StationActivity> activity,
                               Ptr<models::ToolingActivity> tooling) override;
    void ToggleAssetsAssignments(Ptr<models::TransportActivity> transport, Ptr<models::StationActivity> station,
                                 Ptr<models::ToolingActivity> tooling,
                                 Ptr<models::StaticTransportActivity> staticTransport) override;
    void ToggleLayoutAttribute(Ptr<models::Layout> layout) override;
    void ToggleLayoutBackground(Ptr<models::Layout> layout) override;
    bool IsAgentModelLoaded() override;

    // The run result

    const Ref<models::RenderingResult>& MyResult() const { return _myResult; }
    /// The result as the result views read it (down-sampled logs and the pictures at the selected time).
    const std::shared_ptr<KneadRenderingResult>& MyKneadResult() const { return _myKneadResult; }
    /// Set when the members' icons have changed since the assets were drawn; cleared with every new result.
    bool MemberAssetIconChanged = false;
    void SetMyResult(Ref<models::RenderingResult> result);
    void DiscardRenderingResults();
    bool CockpitEnable() const { return bool(_myResult); }
    bool CockpitVisible() const;
    void SetCockpitVisible(bool visible) { ToggleCockpit(visible); }
    bool MaterialFlowEnable() const { return _materialFlowEnable; }
    void SetMaterialFlowEnable(bool enable);
    /// Drops the material-flow chart of an earlier result, if there is one, so that the next one is made afresh.
    void ResetMaterialFlowDialog();
    /// The material-flow chart, made hidden on first use; with `renew` an earlier one is dropped first.
    MaterialFlowDialog* GetMaterialFlowDialog(bool renew);
    /// Chains the result's flow logs on a worker into the chart's flow lines and their colour groups, then enables
    /// the chart. Returns at once.
    void SetMaterialFlowParam(MaterialFlowDialog* dialog);
    bool MaterialFlowVisible() const;
    void SetMaterialFlowVisible(bool visible) { ToggleMaterialFlow(visible, std::nullopt); }
    void ToggleCockpit(std::optional<bool> show) override;
    void ToggleMaterialFlow(std::optional<bool> show, std::optional<List<std::string>> processNames) override;
    /// The cockpit's playback on the floor plan, which the animation export records.
    AnimationPlayback& Playback();
    /// True while a time that the cockpit chose is being shown on the floor plan.
    bool isBusy() const { return _isBusy; }
    /// When set, the cockpit hides itself once it has drawn its result, and the flag falls.
    bool MyCockpitDrawEndedCollapsed = false;

    // Pointer state, kept for both editors

    bool IsMovable() const { return _isMovable; }
    void SetIsMovable(bool movable) { _isMovable = movable; }

    /// A process box being dragged onto a station of the floor plan, with the tooltip that says what releasing
    /// it there will do.
    class MoveProcessElement
    {
    public:
        /// The tooltip's offset, right and down, from the pointer.
        static constexpr int ElementMargin = 5;

        explicit MoveProcessElement(ProjectPane& pane);
        ~MoveProcessElement();
        MoveProcessElement(const MoveProcessElement&) = delete;
        MoveProcessElement& operator=(const MoveProcessElement&) = delete;

        /// The station now under the pointer: the tooltip says whether releasing associates or dissociates.
        void ChangeMessage(StationElement* element);
        /// No station under the pointer any more.
        void SetDefaultMessage();
        /// Takes the tooltip out of the pane.
        void Remove();
        /// Follows the pointer, at the margin's distance.
        void MoveTo(const QPointF& point);
        /// The release: toggles the association of the dragged process with the station under the pointer, if
        /// any, then collapses the attribute panes and reloads the activity dialog.
        void AddOrRemoveProcessToStation();

        const QString DefaultMessage;
        ProjectPane& MyProjectPane;
        QPointer<CustomToolTip> ToolTip;
        QPointer<StationElement> SelectStationElement;
    };

    /// The pointer point of the last press or move, relative to the pane.
    QPointF NowPointerPoint;
    /// The modifiers of the last press when they were exactly Control or exactly Alt; none otherwise.
    Qt::KeyboardModifiers NowVirtualKey = Qt::NoModifier;
    /// The pointer over either editor, seen before the editor's own view handles it. Each view still hands its
    /// events to its editor; the pane adds what crosses the two: the process-to-station drag, and the end of a Ctrl
    /// or Alt gesture when its key is let go.
    void MyMoveTooltipPane_PointerPressed(const QMouseEvent& e);
    void MyMoveTooltipPane_PointerMoved(const QMouseEvent& e);
    void MyMoveTooltipPane_PointerReleased(const QMouseEvent& e);
    void MyMoveTooltipPane_PointerExited();
    /// Whether the A key, which starts a drag like Alt, is held. Window managers often take Alt with a drag.
    bool IsDragKeyDown() const { return _dragKeyDown; }
    /// The drag under way, if any.
    std::unique_ptr<MoveProcessElement> ActiveMoveProcessElement;
    /// Starts a process-to-station drag from the process box under the pointer, unless one is under way; the
    /// cursor becomes a hand and the drag is armed.
    void StartMoveProcessElement();
    /// Ends the drag, if any, and disarms it; the cursor returns to the arrow.
    void EndMoveProcessElement();
    /// Lets the station perform the box's process, unless it does already.
    void AddProcessToStation(ProcessElement* element, StationElement* station);
    /// Takes the box's process from every station, also from those not on the floor plan shown.
    void RemoveAllProcessToStation(ProcessElement* element);
    /// The activity whose working position is being picked on the floor, or the tooling activity and its station.
    Ptr<models::StationActivity> ActiveStationActivity;
    Ptr<models::ToolingActivity> ActiveToolingActivity;
    Ptr<models::Station> ActiveStation;
    /// The static transport whose stops, materials and loads the transport dialogs edit.
    Ptr<models::StaticTransportActivity> ActiveStaticTransportActivity;
    /// The production process whose product variants are edited; none once that dialog is closed.
    Ptr<models::ProductionProcess> ActiveProductionProcess;
    /// The floor's views under the pointer, which the pane's keyboard and pointer commands act on.
    QPointer<StationElement> ActiveStationElement;
    QPointer<PortElement> ActivePortElement;
    QPointer<NodeElement> ActiveNodeElement;
    QPointer<AnnotationElement> ActiveAnnotationElement;
    /// The process diagram's boxes under the pointer.
    QPointer<ProcessElement> ActiveProcessElement;
    QPointer<SingleProcessElement> ActiveSingleProcessElement;
    QPointer<ModuleProcessElement> ActiveModuleProcessElement;

    /// Tells the views that a property of the pane has changed, by name.
    void OnPropertyChanged(const QString& name) { emit PropertyChanged(name); }

signals:
    void PropertyChanged(const QString& name);
    /// Another object now stands for the project; dialogs close or bind to it.
    void ProjectReplaced(quorvik::Ref<quorvik::models::Project> project);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct HostedDialog
    {
        QPointer<QWidget> dialog;
        DialogKind kind = DialogKind::Floating;
        int zIndex = 0;
        /// The order of hosting, which breaks ties of the stacking number.
        long order = 0;
    };

    HostedDialog* find(QWidget* dialog);
    const HostedDialog* find(QWidget* dialog) const;
    void host(QWidget* dialog, DialogKind kind);
    void restack();
    void hideIfHosted(const QString& name);
    /// The dialog inside the hosted frame of that name; on first use `make` makes it and its frame is hosted.
    template <class Dialog, class Make>
    Dialog& hostedOrMade(const QString& name, DialogKind kind, Make make)
    {
        if (Dialog* dialog = HostedDialogAs<Dialog>(name))
            return *dialog;
        Dialog* dialog = make();
        HostDialog(&dialog->Frame(), name, kind);
        return *dialog;
    }
    template <class Dialog>
    Dialog& hostedOrMade(const QString& name, DialogKind kind)
    {
        return hostedOrMade<Dialog>(name, kind, [this] { return new Dialog(this); });
    }
    /// A toggle's first step: a dialog that is shown, or that has nothing to show, is hidden, and the toggle ends.
    bool hiddenByToggle(QWidget& frame, bool nothingToShow = false);
    /// As hiddenByToggle for a dialog that may be told to show or to hide; told nothing, it shows when it is hidden.
    bool hiddenUnlessShown(QWidget& frame, std::optional<bool> show);
    template <class Dialog, class Element>
    void toggleElementDialog(const char* name, Element* element);
    void discardResult();
    ProductionCockpitDialog* cockpit() const;
    ProductionCockpitDialog* makeCockpit();
    void MyCockpit_AnimationTimeChanged(double selectedTime, double assetScale);
    void MyCockpit_AnimationApertureChanged(double start, double end);
    void MyCockpit_RollingOut();
    void MyCockpit_DrawEnded();
    /// Sends the pointer events of an editor's view through the pane first.
    void routeEditorPointer(QWidget* viewport);
    /// A press on the filter still picks a working position on the floor under it.
    void filterPressed(const QMouseEvent& e);
    /// Follows the A key from the key events of the whole application.
    void trackDragKey(const QEvent& event);
    /// The station on the floor plan under a point of the screen, unless a dialog covers it there.
    StationElement* stationAt(const QPointF& globalPoint) const;
    void setHandCursor(bool hand);
    /// Drops the flow lines and asset data of the chart, if there is one.
    void discardMaterialFlowData();
    /// The material-flow chart, or null before it is made.
    MaterialFlowDialog* materialFlowChart() const;
    bool isShown(const QString& name) const
    {
        const QWidget* dialog = Hosted(name);
        return dialog && dialog->isVisible();
    }

    Ref<models::Project> _project;
    QPointer<MainPage> _mainPage;
    QString _projectFolder;
    FolderDigest _projectFileDigest;
    QPointer<QLabel> _header;
    bool _isChangeProjectProperty = false;

    QSplitter* _editors = nullptr;
    QPointer<QWidget> _layoutPane;
    QPointer<QWidget> _processPane;
    QWidget* _filter = nullptr;
    std::map<QString, QPointer<QWidget>> _named;
    std::map<QString, std::map<int, QPointer<QWidget>>> _numbered;
    std::vector<HostedDialog> _hosted;
    int _tmpZindex = 0;
    long _hostedCount = 0;

    Ref<models::RenderingResult> _myResult;
    std::shared_ptr<KneadRenderingResult> _myKneadResult;
    std::shared_ptr<AnimationPlayback> _playback;
    /// The cockpit has switched the main page's processing overlay on for a roll-out that has not ended.
    bool _cockpitRollingOut = false;
    bool _materialFlowEnable = false;
    bool _isBusy = false;
    bool _isMovable = false;
    QObject* _pointerFilter = nullptr;
    bool _dragKeyDown = false;
    bool _handCursor = false;
    bool _loaded = false;
};

} // namespace quorvik::app
