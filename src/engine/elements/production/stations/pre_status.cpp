/*
 * Compares a new status with the one last noted, and notes a new one. There are two pairs of
 * methods, one for position, angle and place, one for stocks, outcome and text, and both share the
 * state. Comparing changes nothing, so the matching Update must follow once a status has been
 * written.
 */
#include "engine/elements/production/stations/pre_status.h"

#include "engine/kernel/cpn_location.h"

namespace quorvik::engine {

PreStatus::PreStatus(int state, double x, double y, double angle) : X(x), Y(y), Angle(angle), State(state) {}

PreStatus::PreStatus(double x, double y, double angle, std::array<int, 3> stocks, int state, int outcome,
                     std::optional<std::string> processId, Symbol placeId)
    : X(x), Y(y), Angle(angle), Stocks(stocks), State(state), Outcome(outcome), ProcessId(std::move(processId)),
      PlaceId(placeId)
{
}

bool PreStatus::IsSameStatus(int state, Symbol placeId, const CpnLocation& location, double angle) const
{
    // Coordinates and angle are compared exactly, so the slightest movement counts as a new
    // status.
    return State == state && X == location.X() && Y == location.Y() && Angle == angle && PlaceId == placeId;
}

void PreStatus::Update(int state, Symbol placeId, double angle, const CpnLocation& location)
{
    State = state;
    X = location.X();
    Y = location.Y();
    PlaceId = placeId;
    Angle = angle;
}

bool PreStatus::IsSameStatus(int state, int inputStock, int inWork, int outputStock, int outcome,
                             std::string_view text) const
{
    // A text that has not been set yet differs from any text, even an empty one, so the first
    // comparison of a station fails.
    return State == state && Stocks == std::array{inputStock, inWork, outputStock} && Outcome == outcome &&
           ProcessId == text;
}

void PreStatus::Update(int state, int inputStock, int inWork, int outputStock, int outcome, std::string_view text)
{
    State = state;
    Stocks = {inputStock, inWork, outputStock};
    Outcome = outcome;
    ProcessId = text;
}

} // namespace quorvik::engine
