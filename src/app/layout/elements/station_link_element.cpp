/*
 * Draws the arrow between two station views and tells its base class when both ends show the same
 * station, comparing stations rather than views.
 */
#include "app/layout/elements/station_link_element.h"

#include "app/layout/elements/station_element.h"

namespace quorvik::app {

StationLinkElement::StationLinkElement(StationElement* source, StationElement* destination)
    : AbstractFlowLinkElement(source, destination)
{
    // With no button accepted, Qt passes mouse presses on to the items beneath the arrow.
    setAcceptedMouseButtons(Qt::NoButton);
}

bool StationLinkElement::SameElement(const FloatingContent& start, const FloatingContent& end) const
{
    const auto* from = qobject_cast<const StationElement*>(&start);
    const auto* to = qobject_cast<const StationElement*>(&end);
    return from != nullptr && to != nullptr && from->MyStation() == to->MyStation();
}

} // namespace quorvik::app
