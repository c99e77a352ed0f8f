#pragma once

#include "base/ptr.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/i_activity.h"

namespace quorvik::engine {

class Activity;

/// What a decision plug-in sees of one transport that its agent serves: from which station and process to which.
class BasePlugInActivity : public IActivity
{
public:
    BasePlugInActivity(Symbol stationId, Symbol processId, Symbol nextStationId, Symbol nextProcessId,
                       engine::Activity& activity);

    Symbol StationId() const override { return _stationId; }
    Symbol ProcessId() const override { return _processId; }
    Symbol NextStationId() const override { return _nextStationId; }
    Symbol NextProcessId() const override { return _nextProcessId; }
    engine::Activity& Activity() const { return *_activity; }

    /// Whether the transport may start at `time`, by the activity's own rule.
    bool IsSatisfiedCauseCondition(double time) override;

    /// The same view of another activity, the counterpart of this one in a run's model.
    BasePlugInActivity Clone(engine::Activity& activity) const;

private:
    Symbol _stationId;
    Symbol _processId;
    Symbol _nextStationId;
    Symbol _nextProcessId;
    Ptr<engine::Activity> _activity;
};

} // namespace quorvik::engine
