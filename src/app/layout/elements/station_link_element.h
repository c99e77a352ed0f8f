#pragma once

#include "app/controls/link_elements.h"

namespace quorvik::app {

class StationElement;

/// The orange arrow from one station to the next while a process flow is mapped onto the floor. It takes the two
/// boxes once, when it is put on the canvas, and draws nothing between two views of one station.
class StationLinkElement : public AbstractFlowLinkElement
{
    Q_OBJECT

public:
    StationLinkElement(StationElement* source, StationElement* destination);

protected:
    bool SameElement(const FloatingContent& start, const FloatingContent& end) const override;
};

} // namespace quorvik::app
