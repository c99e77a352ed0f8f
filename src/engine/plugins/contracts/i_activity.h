#pragma once

#include "base/symbol.h"

namespace quorvik::engine {

/// What a decision plug-in sees of a transport activity: where it loads and unloads, and between which processes.
class IActivity
{
public:
    virtual ~IActivity() = default;

    virtual Symbol StationId() const = 0;
    virtual Symbol ProcessId() const = 0;
    virtual Symbol NextStationId() const = 0;
    virtual Symbol NextProcessId() const = 0;
    virtual bool IsSatisfiedCauseCondition(double time) = 0;
};

} // namespace quorvik::engine
