#pragma once

#include "base/symbol.h"
#include "engine/elements/transport/dispatch/activity_codes.h"

#include <string>

namespace quorvik::engine {

/// A stretch of time during which a station activity kept one status and one wait reason.
struct ActivityStatusLog
{
    ActivityStatusLog(double startTime, double evaluateTime, double spanTime, engine::StaStatusCode status,
                      engine::WaitReasonCode reason, Symbol attribute);
    /// A stretch that begins at `time`.
    ActivityStatusLog(double time, engine::StaStatusCode status, engine::WaitReasonCode reason, Symbol attribute = {});

    ActivityStatusLog Clone() const { return *this; }

    void AddToSpanTime(double duration) { SpanTime += duration; }
    void UpdateSpanTime(double time);
    /// Reuses the entry for another status; it keeps its start.
    void UpdateCode(engine::StaStatusCode status, engine::WaitReasonCode reason);

    bool IsSame(engine::StaStatusCode status, engine::WaitReasonCode reason, Symbol attribute = {}) const;
    bool IsWaitingStatus() const;
    /// False for a wait that ends in the instant it began: not worth an entry of its own.
    bool IsRequired(double time) const;

    /// For example "WaitingSelect@NoWorkers@", a tab and the span.
    std::string ToString() const;

    double StartTime;
    double EvaluateTime; ///< When the span was last brought up to date.
    double SpanTime;
    engine::StaStatusCode StaStatusCode;
    engine::WaitReasonCode WaitReasonCode;
    Symbol StatusAttribute;
};

} // namespace quorvik::engine
