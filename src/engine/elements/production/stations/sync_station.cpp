#include "engine/elements/production/stations/sync_station.h"

#include "engine/elements/production/stations/synchronize_controller.h"
#include "engine/elements/production/work_units/sync_work_unit.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

SyncStation::SyncStation(Symbol id, Symbol name, Symbol layoutId, Symbol outputId, int totalSize, int inputSize,
                         int outputSize, double x, double y, double width, double depth, std::string mtbf,
                         std::string mttr, Ptr<SynchronizeController> controller, CpnModel& model)
    : WorkStation(id, name, layoutId, outputId, totalSize, inputSize, outputSize, 1, x, y, width, depth,
                  std::move(mtbf), std::move(mttr), model),
      _controller(controller)
{
}

SyncStation::SyncStation(const SyncStation& source, CpnModel& model)
    : WorkStation(source, model), _reservedProcIds(source._reservedProcIds)
{
}

Ptr<WorkStation> SyncStation::Clone(CpnModel& model, double /*time*/) const
{
    Unit(); // A station without its unit cannot be copied.
    return model.Make<SyncStation>(*this, model);
}

void SyncStation::CreateCpnElement()
{
    // Parts that are only passing through may go straight to the back.
    static constexpr OutputArc PASSING_THROUGH[] = {{TRANS_RECEIVE, PLACE_ROUTED}};
    createStationNet(PASSING_THROUGH);
}

Ptr<WorkUnit> SyncStation::createUnit(int /*index*/, std::string_view mtbf, std::string_view mttr)
{
    return Model().Make<SyncWorkUnit>(Id(), Name(), OutputId(), mtbf, mttr, *this, Model());
}

void SyncStation::SetSyncStartTime(double time)
{
    _controller->SetStartTime(time);
}

SyncWorkUnit& SyncStation::Unit() const
{
    return *WorkUnits()[0].Cast<SyncWorkUnit>();
}

Ptr<CpnPlace> SyncStation::ReadySetProcessPlace() const
{
    return WorkUnits()[0]->WaitSetProcessPlace();
}

/// Sends the finished parts on once the controller has given the word, and hands the word back with the last of them.
const GuardTable& SyncStation::Guards() const
{
    // Its routing lets the controller's word go on even when no worked part waits.
    static const GuardTable guards(WorkStation::Guards(), {{"RoutingGuard", &Station::RoutingGuard}});
    return guards;
}

CpnGuardCode SyncStation::RoutingGuard(CpnTransition& transition, double now)
{
    CpnInpArc& fromProcessed = transition.InpArc(ROUTING_FROM_PROCESSED);
    CpnInpArc& fromCycle = transition.InpArc(ROUTING_FROM_CYCLE);
    CpnOutArc& toReleased = transition.OutArc(ROUTING_TO_RELEASED);
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    const auto word = fromCycle.Place()->GetKeyTokens(Id());
    if (!word || word->IsEmpty())
        return CpnGuardCode::DisableStartFiring;

    // Each part leaves the register as it goes, so that one that comes back is counted again.
    routeWorkedParts(transition, now);
    const bool isEveryPartOnItsWay = fromProcessed.Target().Count() == fromProcessed.Place()->Tokens().Count();
    if (isEveryPartOnItsWay)
        markMove(*word->front(), fromCycle, toReleased);
    // Whatever has been marked must go now, or it would be marked again at the next look.
    if (!isEveryPartOnItsWay && !fromProcessed.HasTarget())
        return CpnGuardCode::DisableStartFiring;
    return fireAtOnce(transition, now);
}

bool SyncStation::routeWorkedPart(CpnToken& token, CpnTransition& routing, double now)
{
    if (token.IsAttached())
        return false;
    if (TryAddTagetsAsFinishProduct(token, routing, now) || tryRegisterMyRoutingPart(token, routing, now))
        return true;
    return tryMoveToBack(token, routing, routing.OutArc(ROUTING_TO_ROUTED), now);
}

} // namespace quorvik::engine
