#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/symbol.h"

#include <optional>
#include <string>

namespace quorvik::models {
class Assignee;
} // namespace quorvik::models

namespace quorvik::engine {

class Station;

/// One transport between two processes of a product: from the station that finished the first to one that does the
/// next. With someone assigned it becomes a device's activity, without it a routing of the station.
struct CvTransportActivity
{
    Symbol PreviousProcessId;
    Ptr<Station> LoadStation;
    Symbol PostProcessId;
    Ptr<Station> UnloadStation;
    /// The worker behaviour; empty when the project gives none.
    std::string DeviceBehavior;
    /// The start condition; empty when the project gives none.
    std::string Behavior;
    int Headcount = 0;
    /// How long the move takes whatever the carrier; absent for the carrier's own pace.
    std::optional<double> Movetime;
    /// Teams and members; absent when nobody is meant to carry.
    std::optional<List<Ptr<models::Assignee>>> Assignments;
};

} // namespace quorvik::engine
