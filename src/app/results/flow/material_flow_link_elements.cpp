/*
 * Defines the arrows shown between two stations or two processes while a flow line is pointed at.
 * Both classes leave the drawing to their base and differ in which elements they accept as ends.
 * Neither takes mouse buttons.
 */
#include "app/results/flow/material_flow_link_elements.h"

#include "app/layout/elements/station_element.h"
#include "app/process/process_element.h"

namespace quorvik::app {

MaterialFlowStationLinkElement::MaterialFlowStationLinkElement(FloatingContent* lineStart, FloatingContent* lineEnd)
    : AbstractFlowLinkElement(lineStart, lineEnd)
{
    // With no accepted buttons, Qt offers a press to the items beneath the arrow, so the stations
    // under it can still be clicked.
    setAcceptedMouseButtons(Qt::NoButton);
}

MaterialFlowStationLinkElement::MaterialFlowStationLinkElement(FloatingContent* lineStart, FloatingContent* lineEnd,
                                                               QColor lineColor)
    : AbstractFlowLinkElement(lineStart, lineEnd, lineColor)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

// Two elements count as the same when they show the same station, even if they are different
// objects. An end that is not a station element makes the cast null and the answer false.
bool MaterialFlowStationLinkElement::SameElement(const FloatingContent& start, const FloatingContent& end) const
{
    const auto* from = qobject_cast<const StationElement*>(&start);
    const auto* to = qobject_cast<const StationElement*>(&end);
    return from != nullptr && to != nullptr && from->MyStation() == to->MyStation();
}

MaterialFlowProcessLinkElement::MaterialFlowProcessLinkElement(FloatingContent* lineStart, FloatingContent* lineEnd)
    : AbstractFlowLinkElement(lineStart, lineEnd)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

MaterialFlowProcessLinkElement::MaterialFlowProcessLinkElement(FloatingContent* lineStart, FloatingContent* lineEnd,
                                                               QColor lineColor)
    : AbstractFlowLinkElement(lineStart, lineEnd, lineColor)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

// Works as for stations, but compares the process behind each element.
bool MaterialFlowProcessLinkElement::SameElement(const FloatingContent& start, const FloatingContent& end) const
{
    const auto* from = qobject_cast<const ProcessElement*>(&start);
    const auto* to = qobject_cast<const ProcessElement*>(&end);
    return from != nullptr && to != nullptr && from->GetProcess() == to->GetProcess();
}

} // namespace quorvik::app
