#pragma once

#include "base/symbol.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::engine {

class CpnLocation;

/// What was last written to the status log for a station, device or agent, so that it is not written again.
struct PreStatus
{
    static constexpr int NOTHING_LOGGED = -1;

    PreStatus(int state, double x, double y, double angle);
    PreStatus(double x, double y, double angle, std::array<int, 3> stocks, int state, int outcome,
              std::optional<std::string> processId, Symbol placeId);

    PreStatus Clone() const { return *this; }

    // For elements that move.
    bool IsSameStatus(int state, Symbol placeId, const CpnLocation& location, double angle) const;
    void Update(int state, Symbol placeId, double angle, const CpnLocation& location);

    // For stations.
    bool IsSameStatus(int state, int inputStock, int inWork, int outputStock, int outcome, std::string_view text) const;
    void Update(int state, int inputStock, int inWork, int outputStock, int outcome, std::string_view text);

    double X;
    double Y;
    double Angle;
    /// Input stock, parts in work, output stock.
    std::array<int, 3> Stocks{NOTHING_LOGGED, NOTHING_LOGGED, NOTHING_LOGGED};
    int State;
    int Outcome = 0;
    /// A station's status text: its product and its process, with a tab between them.
    std::optional<std::string> ProcessId;
    Symbol PlaceId;
};

} // namespace quorvik::engine
