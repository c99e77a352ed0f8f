/*
 * Copies a job step for a cloned model, finding its activity by id in the cloned manager, which
 * must be filled first.
 */
#include "engine/elements/production/work_units/job_factor.h"

#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"

namespace quorvik::engine {

JobFactor JobFactor::Clone(ActivityManager& clonedManager) const
{
    JobFactor copy = *this;
    if (DevActivity)
        copy.DevActivity = clonedManager.Item(DevActivity->Id());
    return copy;
}

} // namespace quorvik::engine
