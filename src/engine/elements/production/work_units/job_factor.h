#pragma once

#include "base/ptr.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/selection_types.h"

namespace quorvik::engine {

class Activity;
class ActivityManager;

/// One step of a device job.
struct JobFactor
{
    Symbol Id; ///< The job's id.
    int Order = 0;
    int Times = 0;
    JobType Type = JobType::Wait;
    Ptr<Activity> DevActivity;
    bool IsExclusive = false;

    JobFactor Clone(ActivityManager& clonedManager) const;
};

} // namespace quorvik::engine
