/*
 * Holds two pairs of unit index and activity, the one in hand and the queue jumper, and clears,
 * promotes or copies them as pairs.
 */
#include "engine/elements/transport/devices/command_info.h"

#include "engine/elements/transport/dispatch/activity.h"

namespace quorvik::engine {

CommandInfo::CommandInfo(int actIndex, Ptr<Activity> activity, int queueJumpActIndex, Ptr<Activity> queueJumpActivity)
    : _actIndex(actIndex), _activity(activity), _queueJumpActIndex(queueJumpActIndex),
      _queueJumpActivity(queueJumpActivity)
{
}

Ref<CommandInfo> CommandInfo::Clone(Ptr<Activity> activity, Ptr<Activity> queueJumpActivity) const
{
    return MakeRef<CommandInfo>(_actIndex, activity, _queueJumpActIndex, queueJumpActivity);
}

Symbol CommandInfo::ActivityId() const
{
    return _activity ? _activity->Id() : Symbol();
}

Symbol CommandInfo::QueueJumpActivityId() const
{
    return _queueJumpActivity ? _queueJumpActivity->Id() : Symbol();
}

void CommandInfo::ClearActivity()
{
    // The queue-jumping pair is left as it is.
    _activity = nullptr;
    _actIndex = NO_INDEX;
}

// One assignment replaces both pairs and leaves the queue-jumping slot empty: indexes 2 and 5
// become 5 and -1.
void CommandInfo::TakeOverActivity()
{
    *this = CommandInfo(_queueJumpActIndex, _queueJumpActivity, NO_INDEX, nullptr);
}

} // namespace quorvik::engine
