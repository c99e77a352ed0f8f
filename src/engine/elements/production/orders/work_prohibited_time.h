#pragma once

namespace quorvik::engine {

/// A stretch of time, from Start up to but not including End, in which a station must not start work.
struct WorkProhibitedTime
{
    /// The kind of band at whose end the work units release their toolings.
    static constexpr double RELEASES_TOOLINGS = 1;

    bool ReleasesToolings() const { return Kind == RELEASES_TOOLINGS; }

    double Start = 0;
    double End = 0;
    double Kind = RELEASES_TOOLINGS;
};

} // namespace quorvik::engine
