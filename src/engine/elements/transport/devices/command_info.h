#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "base/symbol.h"

namespace quorvik::engine {

class Activity;

/// What a device's instruction token carries: the activity in hand, and the one that is to displace it.
///
/// An index is that of the unit for which the device is charged, not a position among the activity's commands.
class CommandInfo
{
public:
    static constexpr int NO_INDEX = -1;

    CommandInfo() = default;
    CommandInfo(int actIndex, Ptr<Activity> activity, int queueJumpActIndex, Ptr<Activity> queueJumpActivity);

    /// The same indexes with another model's activities.
    Ref<CommandInfo> Clone(Ptr<Activity> activity, Ptr<Activity> queueJumpActivity) const;

    Ptr<Activity> DevActivity() const { return _activity; }
    Symbol ActivityId() const;
    int ActivityIndex() const { return _actIndex; }
    void SetActivity(Ptr<Activity> activity) { _activity = activity; }
    void SetActivityIndex(int index) { _actIndex = index; }
    void ClearActivity();

    bool HasQueueJumpingActivity() const { return static_cast<bool>(_queueJumpActivity); }
    Ptr<Activity> QueueJumpActivity() const { return _queueJumpActivity; }
    Symbol QueueJumpActivityId() const;
    int QueueJumpActivityIndex() const { return _queueJumpActIndex; }
    void SetQueueJumpingActivity(Ptr<Activity> activity) { _queueJumpActivity = activity; }
    void SetQueueJumpingActivityIndex(int index) { _queueJumpActIndex = index; }

    /// The activity that jumped the queue becomes the one in hand.
    void TakeOverActivity();

private:
    int _actIndex = NO_INDEX;
    Ptr<Activity> _activity;
    int _queueJumpActIndex = NO_INDEX;
    Ptr<Activity> _queueJumpActivity;
};

} // namespace quorvik::engine
