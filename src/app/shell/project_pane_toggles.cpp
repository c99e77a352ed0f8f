#include "app/shell/project_pane.h"

#include "base/not_built.h"

namespace quorvik::app {

// The editors' and dialogs' own subsystems fill these in with their dialogs; each dialog is made on first use and
// hosted under its name (HostDialog), then shown and hidden through ShowHosted.

void ProjectPane::ToggleWorkingHourGroupSelect(Ptr<models::Agent>, Ptr<models::AgentModel>)
{
    NotBuilt("ProjectPane::ToggleWorkingHourGroupSelect");
}

void ProjectPane::ToggleTransportActivityControl(Ptr<models::StaticTransportActivity>)
{
    NotBuilt("ProjectPane::ToggleTransportActivityControl");
}

void ProjectPane::ToggleTransportMaterial()
{
    NotBuilt("ProjectPane::ToggleTransportMaterial");
}

void ProjectPane::ToggleTransportWork()
{
    NotBuilt("ProjectPane::ToggleTransportWork");
}

void ProjectPane::ToggleProductIndividual(Ptr<models::ProductionProcess>, int)
{
    NotBuilt("ProjectPane::ToggleProductIndividual");
}

void ProjectPane::TogglePortAttribute(PortElement*)
{
    NotBuilt("ProjectPane::TogglePortAttribute");
}

void ProjectPane::ToggleNodeAttribute(NodeElement*)
{
    NotBuilt("ProjectPane::ToggleNodeAttribute");
}

void ProjectPane::ToggleArcAttribute(ArcLinkElement*)
{
    NotBuilt("ProjectPane::ToggleArcAttribute");
}

void ProjectPane::ToggleAnnotationAttribute(AnnotationElement*)
{
    NotBuilt("ProjectPane::ToggleAnnotationAttribute");
}

void ProjectPane::ShowAnnotationAttribute(AnnotationElement*)
{
    // The dialog of an earlier new annotation goes first, so that it is never left open without an owner.
    RemoveHosted(QStringLiteral("MyAnnotationAttributeDialog"));
    NotBuilt("ProjectPane::ShowAnnotationAttribute");
}

void ProjectPane::ToggleEditHyperlink()
{
    NotBuilt("ProjectPane::ToggleEditHyperlink");
}

void ProjectPane::ToggleBriskoRendering(std::optional<bool>)
{
    NotBuilt("ProjectPane::ToggleBriskoRendering");
}

void ProjectPane::ToggleBriskoWarning(std::optional<bool>, const List<std::string>&)
{
    NotBuilt("ProjectPane::ToggleBriskoWarning");
}

void ProjectPane::ToggleBRChartWindow(std::optional<bool>)
{
    NotBuilt("ProjectPane::ToggleBRChartWindow");
}

void ProjectPane::ToggleAssetsSelect(std::optional<bool>, std::optional<List<std::string>>)
{
    NotBuilt("ProjectPane::ToggleAssetsSelect");
}

void ProjectPane::ToggleBulkSettings(int, bool)
{
    NotBuilt("ProjectPane::ToggleBulkSettings");
}

void ProjectPane::ShowStationAttribute(StationElement* element)
{
    // Without a station the pane only hides, so that it shows no deleted station; one never made needs nothing.
    if (!element) {
        hideIfHosted(QStringLiteral("MyStationAttributePane"));
        return;
    }
    NotBuilt("ProjectPane::ShowStationAttribute");
}

void ProjectPane::ShowProcessAttribute(Ptr<models::ProductionProcess>, Ptr<models::Process>, ProcessElement*)
{
    NotBuilt("ProjectPane::ShowProcessAttribute");
}

void ProjectPane::HideStationAttribute()
{
    NotBuilt("ProjectPane::HideStationAttribute");
}

QWidget* ProjectPane::GetWorkingPositionDialog()
{
    NotBuilt("ProjectPane::GetWorkingPositionDialog");
}

} // namespace quorvik::app
