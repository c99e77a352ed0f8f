/*
 * Pairs a transport's station and process ids with the activity behind it, and leaves the decision
 * whether it may start to that activity.
 */
#include "engine/elements/transport/agents/base_plug_in_activity.h"

#include "engine/elements/transport/dispatch/activity.h"

namespace quorvik::engine {

BasePlugInActivity::BasePlugInActivity(Symbol stationId, Symbol processId, Symbol nextStationId, Symbol nextProcessId,
                                       engine::Activity& activity)
    : _stationId(stationId), _processId(processId), _nextStationId(nextStationId), _nextProcessId(nextProcessId),
      _activity(&activity)
{
}

bool BasePlugInActivity::IsSatisfiedCauseCondition(double time)
{
    return _activity->IsEnableTransfer(time);
}

BasePlugInActivity BasePlugInActivity::Clone(engine::Activity& activity) const
{
    // The ids carry over unchanged; only the activity differs, so the copy asks the one passed in.
    return {_stationId, _processId, _nextStationId, _nextProcessId, activity};
}

} // namespace quorvik::engine
