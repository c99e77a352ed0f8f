#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/symbol.h"

#include <string>

namespace quorvik::engine {

class CauseCondition;
class CpnModel;
class Station;

/// One way by which a finished part may leave its station. (A `Route` is something else: a way of the path graph.)
///
/// A routing control drops the routings it no longer needs, so whoever keeps one holds it by `SelfRef()`.
class Routing : public RefCounted<Routing>
{
public:
    Routing(Ptr<Station> goalStation, double moveTime, bool transportToWorkableStation);

    /// Works out the straight line between the two stations and reads the start condition, if there is one.
    void SetTransportParameters(CpnModel& model, const Station& from, const Station& to,
                                const List<std::string>& conditionItems);

    Ref<Routing> Clone(CpnModel& model) const;

    Ptr<Station> GoalStation;
    double MoveTime = 0.0;
    Ref<CauseCondition> Condition;           ///< Empty when the part may always go.
    bool TransportToWorkableStation = false; ///< Only while the goal is within its working hours.
    double Angle = 0.0;
    double MoveUnitX = 0.0; ///< Displacement per second of the move.
    double MoveUnitY = 0.0;
    /// False where another part that the next process takes has no transport to the goal and none lies there at the
    /// start: parts sent there would wait for it for ever.
    bool OtherPartsReachGoal = true;

    /// Whether the goal can hold one whole set of the inputs of the next process HoldsSetFor, as the routing control
    /// last worked it out, at the goal's count of size changes HoldsSetAt (-1 before the first time). A copy works it
    /// out again.
    bool HoldsSet = true;
    Symbol HoldsSetFor;
    int HoldsSetAt = -1;
    /// Whether the next process PlainSetsFor takes its sets at the goal one piece at a time, as the routing control
    /// worked it out (none before the first time). A copy works it out again.
    bool TakesPlainSets = false;
    Symbol PlainSetsFor;
};

} // namespace quorvik::engine
