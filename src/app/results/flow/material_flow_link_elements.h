#pragma once

#include "app/controls/link_elements.h"

namespace quorvik::app {

/// The arrow between two stations of the floor that a flow or an asset of the material-flow chart went between,
/// shown while its line is pointed at.
class MaterialFlowStationLinkElement : public AbstractFlowLinkElement
{
    Q_OBJECT

public:
    MaterialFlowStationLinkElement(FloatingContent* lineStart, FloatingContent* lineEnd);
    MaterialFlowStationLinkElement(FloatingContent* lineStart, FloatingContent* lineEnd, QColor lineColor);

protected:
    bool SameElement(const FloatingContent& start, const FloatingContent& end) const override;
};

/// The arrow between two processes of the process diagram that a flow of the material-flow chart went through.
class MaterialFlowProcessLinkElement : public AbstractFlowLinkElement
{
    Q_OBJECT

public:
    MaterialFlowProcessLinkElement(FloatingContent* lineStart, FloatingContent* lineEnd);
    MaterialFlowProcessLinkElement(FloatingContent* lineStart, FloatingContent* lineEnd, QColor lineColor);

protected:
    bool SameElement(const FloatingContent& start, const FloatingContent& end) const override;
};

} // namespace quorvik::app
