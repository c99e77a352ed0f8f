#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/symbol.h"

#include <array>

namespace quorvik::engine {

class Placement;

/// One hop of a part: the process that made it and the process it goes to. Either may be empty.
struct ProcessPair
{
    Symbol Previous;
    Symbol Next;

    bool operator==(const ProcessPair&) const = default;
};

/// A work whose outputs the bill of materials counted as its last stretch began, while the stretch is still going on.
struct WorkUnderWay
{
    Symbol ProcessId;
    double ProcessRate = 1.0;
};

/// The order that a process would serve if it started now.
struct OrderChoice
{
    Symbol LoadCtrlId;
    int OrderIndex = -1;
    /// The fraction of a full cycle's quantities that the order still needs.
    double Rate = 0.0;
};

/// The winner so far while a work unit compares the processes it could start. No process id means no winner yet.
struct BestProcess
{
    Symbol ProcessId;
    double PlannedTime = 0.0;
    Ptr<Placement> Place;
};

/// The side of a station on which stock lies.
enum class StockArea
{
    Front,
    Out
};

/// What the stations add up for the run's operation rate.
struct OpRateSums
{
    double WorkTime = 0.0;
    double SetupTime = 0.0;
    double SetupCount = 0.0;
    double UnitCount = 0.0;
};

} // namespace quorvik::engine
