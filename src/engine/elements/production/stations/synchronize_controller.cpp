/*
 * Keeps the stations of a tact line in step by passing one token per member round a net of three
 * places. Units put their tokens in the ready place; when all are there, the start guard moves
 * them together to the worked place, after what is left of the tact. Each member's routing then
 * takes its own token on to the released place, and once all have arrived the end guard sends them
 * home to their units. The start time is shared by the whole line and is cleared at the end of
 * each cycle.
 */
#include "engine/elements/production/stations/synchronize_controller.h"

#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {

SynchronizeController::SynchronizeController(Symbol id, Symbol name, double tactTime, CpnModel& model)
    : PremiseElement(id, name, id, ElementType::Controller, model), _tactTime(tactTime)
{
}

SynchronizeController::SynchronizeController(const SynchronizeController& source, CpnModel& model,
                                             List<Ptr<SyncStation>> members)
    : PremiseElement(source, model), _startTime(source._startTime), _tactTime(source._tactTime),
      _members(std::move(members))
{
    // A copied station has no controller, and its SetSyncStartTime calls through that pointer, so
    // each copy is tied to this one here.
    for (const Ptr<SyncStation> member : _members)
        member->SetSyncController(this);
}

Ptr<SynchronizeController> SynchronizeController::Clone(CpnModel& model, double time) const
{
    List<Ptr<SyncStation>> members;
    for (const Ptr<SyncStation> member : _members) {
        const Ptr<SyncStation> copy = member->Clone(model, time).Cast<SyncStation>();
        members.push_back(copy);
        model.SyncStations().Set(copy->Id(), copy);
    }
    return model.Make<SynchronizeController>(*this, model, std::move(members));
}

const GuardTable& SynchronizeController::Guards() const
{
    static const GuardTable guards{{"StartSynchronizeGuard", &SynchronizeController::StartSynchronizeGuard},
                                   {"EndSynchronizeGuard", &SynchronizeController::EndSynchronizeGuard}};
    return guards;
}

// The guards fetch their arcs by index, so the start transition's arc to the worked place has to
// stay its output 0.
void SynchronizeController::BuildNet()
{
    CpnTransition& start = AddTransition("StartSynchronizeGuard");
    CpnTransition& end = AddTransition("EndSynchronizeGuard");
    const Ref<CpnLocation> origin = MakeRef<CpnLocation>(0.0, 0.0);
    CpnPlace& ready = AddPlace(origin);
    CpnPlace& worked = AddPlace(origin);
    CpnPlace& released = AddPlace(origin);
    AddOutputArc(0, start, worked);
    AddInputArc(0, ready, start);
    AddInputArc(1, released, end);
}

void SynchronizeController::SetStartTime(double time)
{
    // A negative start means that none is set, so the first call in a cycle counts: after calls at
    // 100 and 104 it stays 100.
    if (_startTime < 0.0)
        _startTime = time;
}

double SynchronizeController::WaitTime(double now) const
{
    const double elapsed = now - _startTime;
    // With a tact of 60 and a start at 100, the wait is 30 at time 130 and 0 at 175, never
    // negative.
    return _tactTime > elapsed ? _tactTime - elapsed : 0.0;
}

// Raises the number of tokens both guards wait for, so a member that is added but not connected
// would hold up the whole line.
void SynchronizeController::AddMember(SyncStation& station)
{
    _members.push_back(&station);
}

// BuildNet must have run before, since the member is joined to the places and the end transition
// made there.
void SynchronizeController::ConnectMemberCpnElement(SyncStation& member)
{
    // All ends first, so that a member without them is refused before anything is joined.
    const WorkUnit& unit = *member.WorkUnits()[0];
    CpnTransition& setProcess = *unit.Transitions()[WorkUnit::TRANS_SETPROCESS];
    CpnTransition& working = *unit.Transitions()[WorkUnit::TRANS_WORKING];
    CpnPlace& idling = *unit.Places()[WorkUnit::PLACE_IDLING];
    CpnTransition& routing = *member.Transitions()[WorkStation::TRANS_ROUTING];
    CpnPlace& ready = PlaceAt(PLACE_READY);
    CpnPlace& worked = PlaceAt(PLACE_WORKED);

    // The member's id keeps arc names apart: controller C1 and station S3 give C1.outarc.0.S3.
    const auto name = [&](std::string_view kind, int number) {
        return Symbol(fmt::format("{}.{}.{}.{}", Id(), kind, number, member.Id()));
    };
    CpnModel& model = Model();
    model.CreateOutputArc(name("outarc", 0), setProcess, ready);
    model.CreateOutputArc(name("outarc", 1), working, ready);
    // SyncStation addresses this arc as output 5 of its routing and the cycle arc as input 1, so
    // both must join after the station's own arcs.
    model.CreateOutputArc(name("outarc", 2), routing, PlaceAt(PLACE_RELEASED));
    // The end of the cycle finds the way back to each unit by this arc's entry in the unit's idle place.
    model.CreateOutputArc(name("outarc", 3), TransitionAt(TRANS_ENDSYNC), idling);

    // One arc serves twice: the ready place has the member's routing evaluated when a token comes in, and the worked
    // place hands the member its token through it.
    CpnInpArc& cycle = *model.Make<CpnInpArc>(name("inarc", 0), worked, routing);
    ready.AddOutput(cycle);
    working.AddInput(cycle);
    worked.AddOutput(cycle);
    routing.AddInput(cycle);
}

bool SynchronizeController::isEveryMemberIn(const CpnPlace& place) const
{
    return _members.Count() <= place.Tokens().Count();
}

CpnGuardCode SynchronizeController::StartSynchronizeGuard(CpnTransition& transition, double now)
{
    CpnInpArc& fromReady = transition.InpArc(0);
    const CpnPlace& ready = *fromReady.Place();
    // Without members the count alone would pass on an empty place, hence the separate check for
    // emptiness.
    if (transition.IsFiring() || ready.IsEmpty() || !isEveryMemberIn(ready))
        return CpnGuardCode::DisableStartFiring;

    CpnOutArc& toWorked = transition.OutArc(0);
    for (const Ref<CpnToken>& token : ready.Tokens()) {
        fromReady.AddTarget(token);
        toWorked.AddTarget(token);
        token->StartMove();
    }
    // The members' parts go on together, once the tact is over or the slowest member is done.
    transition.SetFiringTime(now, WaitTime(now));
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode SynchronizeController::EndSynchronizeGuard(CpnTransition& transition, double now)
{
    CpnInpArc& fromReleased = transition.InpArc(0);
    const CpnPlace& released = *fromReleased.Place();
    if (transition.IsFiring() || !isEveryMemberIn(released))
        return CpnGuardCode::DisableStartFiring;

    for (const Ref<CpnToken>& token : released.Tokens()) {
        // The token's name is its station's id, which leads each token back to its own unit.
        const SyncStation& member = *Model().GetSyncStation(token->Name());
        CpnOutArc& home = *member.ReadySetProcessPlace()->GetInpArc(transition.Name());
        fromReleased.AddTarget(token);
        home.AddTarget(token);
        token->StartMove();
    }
    // Cleared so that the next cycle's first SetStartTime is taken; otherwise the old start would
    // stay and the tact would seem over.
    _startTime = -1.0;
    transition.SetFiringTime(now, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

} // namespace quorvik::engine
