#pragma once

#include "base/list.h"
#include "base/ref.h"

#include <optional>

namespace quorvik::models {
class Layout;
class Process;
class Project;
class ProductionProcess;
class Station;
class StationActivity;
class StaticTransportActivity;
class ToolingActivity;
class TransportActivity;
} // namespace quorvik::models

namespace quorvik::app {

class StationElement;

/// What the dialogs and views of a project ask of the pane that hosts them. The pane is the one implementation;
/// a test of a dialog can put a fake in its place.
class ProjectPaneHost
{
public:
    virtual ~ProjectPaneHost() = default;

    /// The project being edited. After a bulk edit is applied it is another object: listen to ProjectReplaced.
    virtual Ref<models::Project> MyProject() const = 0;

    // Reloads after an edit that the dialog cannot show by itself.
    virtual void ActivityReload() = 0;
    virtual void ProductionProcessReload() = 0;
    virtual void ReDrawAgentDesigner() = 0;
    virtual void ReloadAll() = 0;
    virtual void ProcessPane_ReloadPane() = 0;
    virtual void ProcessPane_ReloadProductTitle() = 0;
    /// Rebuilds each station view's list of the processes it performs from the project's station activities.
    virtual void RebuildActivityLists() = 0;

    // Highlights on the two editors.
    virtual void Mapping_Station(StationElement* element, bool on) = 0;
    virtual void Mapping_Process(models::Process& process, const List<Ptr<models::Process>>& destinations) = 0;
    virtual void Mapping_Process(models::Station& from, models::Station& to) = 0;
    virtual void Mapping_ProductionProcess(models::ProductionProcess& productionProcess) = 0;
    virtual void Unmapping_Process() = 0;

    // The dialogs that other dialogs open.
    virtual void ToggleActivity(bool hadDialog, Ptr<models::TransportActivity> transport,
                                Ptr<models::StationActivity> station, Ptr<models::ToolingActivity> tooling,
                                Ptr<models::StaticTransportActivity> staticTransport) = 0;
    virtual void ToggleWorkingPosition(Ptr<models::Station> station, Ptr<models::StationActivity> activity,
                                       Ptr<models::ToolingActivity> tooling) = 0;
    virtual void ToggleAssetsAssignments(Ptr<models::TransportActivity> transport, Ptr<models::StationActivity> station,
                                         Ptr<models::ToolingActivity> tooling,
                                         Ptr<models::StaticTransportActivity> staticTransport) = 0;
    virtual void ToggleLayoutAttribute(Ptr<models::Layout> layout) = 0;
    virtual void ToggleLayoutBackground(Ptr<models::Layout> layout) = 0;
    virtual void ToggleCockpit(std::optional<bool> show) = 0;
    virtual void ToggleMaterialFlow(std::optional<bool> show, std::optional<List<std::string>> processNames) = 0;
    virtual bool IsAgentModelLoaded() = 0;
};

} // namespace quorvik::app
