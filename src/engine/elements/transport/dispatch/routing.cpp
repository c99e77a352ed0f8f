/*
 * Gives a routing its goal and move time first, its geometry and start condition in a second step,
 * and copies it into another model by replacing what ties it to the old one.
 */
#include "engine/elements/transport/dispatch/routing.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

Routing::Routing(Ptr<Station> goalStation, double moveTime, bool transportToWorkableStation)
    : GoalStation(goalStation), MoveTime(moveTime), TransportToWorkableStation(transportToWorkableStation)
{
}

void Routing::SetTransportParameters(CpnModel& model, const Station& from, const Station& to,
                                     const List<std::string>& conditionItems)
{
    // Guards the divisions below: without a move time, angle and displacements stay as they were,
    // zero from the start.
    if (MoveTime > 0) {
        const CpnLocation& start = *from.Location();
        const CpnLocation& end = *to.Location();
        Angle = CpnLocation::CalculateAngle(start, end);
        // From X 10 to X 40 in 6 seconds gives 5.
        MoveUnitX = (end.X() - start.X()) / MoveTime;
        MoveUnitY = (end.Y() - start.Y()) / MoveTime;
    }
    if (!conditionItems.empty()) {
        Condition = MakeRef<CauseCondition>();
        Condition->SetCondition(model, from.LayoutId(), conditionItems);
    }
}

Ref<Routing> Routing::Clone(CpnModel& model) const
{
    // This copy still shares the condition and points at the old model's goal until both are
    // replaced below.
    Ref<Routing> copy = MakeRef<Routing>(*this);
    copy->PlainSetsFor = Symbol();
    if (GoalStation)
        copy->GoalStation = model.GetStation(GoalStation->Id());
    if (Condition)
        copy->Condition = Condition->Clone(model);
    return copy;
}

} // namespace quorvik::engine
