/*
 * Names a run's status and passes its progress to subscribers, whose table one mutex guards.
 */
#include "models/results/rendering_result.h"

#include <array>
#include <utility>

namespace quorvik::models {

std::string_view NameOf(RunningStatus status)
{
    // Ordered as the enumerators, whose values index it: `Completed` is 3 and finds the fourth
    // name.
    static constexpr std::array<std::string_view, 6> NAMES = {"Waiting",   "Started",   "Running",
                                                              "Completed", "Cancelled", "Aborted"};
    // A value outside the enum throws `std::out_of_range`; a negative one wraps to a huge index
    // and throws too.
    return NAMES.at(static_cast<std::size_t>(status));
}

int ProgressEvent::Add(Handler handler)
{
    const std::lock_guard lock(_mutex);
    // Counts up before use, so the first number is 1, and a removed number is not handed out
    // again.
    _handlers.Add(++_lastSubscription, std::move(handler));
    return _lastSubscription;
}

void ProgressEvent::Remove(int subscription)
{
    const std::lock_guard lock(_mutex);
    _handlers.Remove(subscription);
}

void ProgressEvent::Raise(const RenderingResult& sender, RenderingEventArgs args) const
{
    // Handlers run unlocked: one may wait for a thread that is just subscribing.
    std::unique_lock lock(_mutex);
    // The loop walks this copy, so a handler may itself call Add or Remove; the change counts from
    // the next Raise.
    const SlotMap<int, Handler> handlers = _handlers;
    lock.unlock();

    for (const auto& [subscription, handler] : handlers)
        handler(sender, args);
}

} // namespace quorvik::models
