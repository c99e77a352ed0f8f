/*
 * Works out the port slots on a station's outline and which ports sit on them, and looks up the
 * static transport route or agent area that refers to the station. CreateLatestPortPoint fills
 * PortPointList and GetWithinRangePorts reads it, so the answer is only as fresh as the last
 * rebuild.
 */
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

namespace quorvik::app {

void StationElement::CreateLatestPortPoint(bool withoutFlags)
{
    PortPointList = OutlineSlots(*_station);
    if (withoutFlags || !_parent)
        return;
    std::vector<std::pair<double, double>> corners;
    // A port without a view in the pane adds no corner to the marking.
    for (const Ref<models::Port>& port : PortsOnSlots(*_station, PortPointList))
        if (const PortElement* element = _parent->GetPortElement(port.Get()))
            corners.emplace_back(element->ViewX, element->ViewY);
    MarkOccupiedSlots(PortPointList, corners);
}

List<Ref<models::Port>> StationElement::GetWithinRangePorts() const
{
    return PortsOnSlots(*_station, PortPointList);
}

std::optional<QString> StationElement::CheckStaticTransportActivities(LayoutPane* pane) const
{
    const ProjectPane* projectPane = ElementSupport::ProjectPaneOf(pane);
    // No project can be searched here, so nullopt means either no reference found or nothing
    // checked.
    if (projectPane == nullptr)
        return std::nullopt;
    const auto route = ElementReferences::StationInStaticTransport(*projectPane->MyProject(), *_station);
    return route ? std::optional(QString::fromStdString(*route)) : std::nullopt;
}

std::optional<QString> StationElement::CheckAgentParameter(LayoutPane* pane) const
{
    const ProjectPane* projectPane = ElementSupport::ProjectPaneOf(pane);
    if (projectPane == nullptr || !_parent)
        return std::nullopt;
    // The project comes from the pane passed in, but the arcs from the pane in _parent, so both
    // are needed.
    const auto agent = ElementReferences::StationInAgentArea(*projectPane->MyProject(),
                                                             ElementSupport::ShownArcs(*_parent), *_station);
    return agent ? std::optional(QString::fromStdString(*agent)) : std::nullopt;
}

} // namespace quorvik::app
