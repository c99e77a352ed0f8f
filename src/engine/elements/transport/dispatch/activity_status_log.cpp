/*
 * Keeps a running record of one status of a station activity. A new entry starts with a zero span;
 * UpdateSpanTime then adds whatever has passed since the last evaluation, and UpdateCode turns the
 * same entry over to another status. The waiting test decides both whether an entry is worth
 * keeping and how it is written.
 */
#include "engine/elements/transport/dispatch/activity_status_log.h"

#include "base/number_text.h"

namespace quorvik::engine {

ActivityStatusLog::ActivityStatusLog(double startTime, double evaluateTime, double spanTime,
                                     engine::StaStatusCode status, engine::WaitReasonCode reason, Symbol attribute)
    : StartTime(startTime), EvaluateTime(evaluateTime), SpanTime(spanTime), StaStatusCode(status),
      WaitReasonCode(reason), StatusAttribute(attribute)
{
}

ActivityStatusLog::ActivityStatusLog(double time, engine::StaStatusCode status, engine::WaitReasonCode reason,
                                     Symbol attribute)
    : ActivityStatusLog(time, time, 0.0, status, reason, attribute)
{
}

void ActivityStatusLog::UpdateSpanTime(double time)
{
    // The difference must be taken before EvaluateTime moves. With a span of 2 evaluated at 10, a
    // call at 15 gives 7, and a second call at 15 adds nothing.
    SpanTime += time - EvaluateTime;
    EvaluateTime = time;
}

void ActivityStatusLog::UpdateCode(engine::StaStatusCode status, engine::WaitReasonCode reason)
{
    // EvaluateTime and StatusAttribute stay as they are, so the next UpdateSpanTime counts for the
    // new status from the last evaluation.
    SpanTime = 0.0;
    StaStatusCode = status;
    WaitReasonCode = reason;
}

bool ActivityStatusLog::IsSame(engine::StaStatusCode status, engine::WaitReasonCode reason, Symbol attribute) const
{
    return StaStatusCode == status && WaitReasonCode == reason && StatusAttribute == attribute;
}

bool ActivityStatusLog::IsWaitingStatus() const
{
    using enum engine::StaStatusCode;
    return StaStatusCode == WaitingSelect || StaStatusCode == WaitingExecute || StaStatusCode == WaitingResume;
}

bool ActivityStatusLog::IsRequired(double time) const
{
    // A wait with a zero span that was last evaluated at another time is still required, because
    // its span has yet to be brought up to date.
    return !(IsWaitingStatus() && SpanTime == 0 && EvaluateTime == time);
}

std::string ActivityStatusLog::ToString() const
{
    using enum engine::StaStatusCode;
    std::string text = engine::ToString(StaStatusCode);
    // Waiting statuses are tested first, so they show their reason whatever their place in the
    // enumeration. The range test after it depends on the order of the enumerators.
    if (IsWaitingStatus())
        text += fmt::format("@{0}@{1}", engine::ToString(WaitReasonCode), StatusAttribute);
    else if (StaStatusCode >= Executing && StaStatusCode <= MaintenanceForResumption)
        text += '@' + StatusAttribute.Text();
    return text + '\t' + NumberText(SpanTime);
}

} // namespace quorvik::engine
