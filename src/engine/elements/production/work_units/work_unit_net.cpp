/*
 * Builds the Petri net of a work unit: the transitions, places and arcs through which its single
 * status token and the worker and device tokens move. The status token starts in the idling place
 * and goes either through the working net, by way of ready, or through the stop branch, by way of
 * stopped and restored, and both lead back to idling. The unit's net is joined to that of its
 * station, which owns the received and worked places and the transitions that grab and release
 * workers. The small helpers at the end let guards bind tokens to arcs and set firing times.
 */
#include "engine/elements/production/work_units/work_unit.h"

#include "engine/elements/production/stations/work_station.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

// At one instant works end first and new ones are chosen last, when all parts have moved.
constexpr int WORKING_LANE = 0;
constexpr int SET_PROCESS_LANE = 2;

} // namespace

const GuardTable& WorkUnit::Guards() const
{
    // Built once and shared by all units, which works because it holds member pointers and no
    // unit. The strings are the keys that AddTransition is given below, so a guard renamed here
    // must be renamed there too.
    static const GuardTable guards{
        {"SetProcessGuard", &WorkUnit::SetProcessGuard},
        {"PostSetProcessGuard", &WorkUnit::PostSetProcessGuard},
        {"WorkingGuard", &WorkUnit::WorkingGuard},
        {"PostWorkingGuard", &WorkUnit::PostWorkingGuard},
        {"BreakStationGuard", &WorkUnit::BreakStationGuard, NamedGuard::IdleWhileFirstInputEmpty()},
        {"BreakDeviceGuard", &WorkUnit::BreakDeviceGuard},
        {"StartStopStatusGuard", &WorkUnit::StartStopStatusGuard},
        {"RepairingGuard", &WorkUnit::RepairingGuard},
        {"EndStopStatusGuard", &WorkUnit::EndStopStatusGuard}};
    return guards;
}

// An Id of S1 with index 2 gives "S1.unit.2"; the index keeps apart units that share an Id.
std::string WorkUnit::NetPrefix() const
{
    // Not through the formatting library, which cost more than the rest of naming a place of the unit.
    return Id().Text() + ".unit." + std::to_string(_index);
}

void WorkUnit::CreateCpnElement()
{
    // The order matters: the stop branch and the status token both look up the idling place that
    // the working net adds.
    createWorkingNet();
    createStopBranch();
    // The suffix carries on the numbering of the input arcs, the last of which is 13 in the stop
    // branch.
    createStatusToken(Symbol(Id().Text() + ".Status"), ".inarc.14");
}

void WorkUnit::createWorkingNet()
{
    CpnTransition& setProcess = AddTransition("SetProcessGuard", "PostSetProcessGuard");
    CpnTransition& breakStation = AddTransition("BreakStationGuard");
    CpnTransition& breakDevice = AddTransition("BreakDeviceGuard");
    CpnTransition& working = AddTransition("WorkingGuard", "PostWorkingGuard");
    // Idling, where the status token begins, feeds this transition and the start of a stop, so
    // these two are the initial targets.
    setProcess.SetInitialTarget();
    setProcess.SetOrder(SET_PROCESS_LANE);
    working.SetOrder(WORKING_LANE);

    CpnPlace& idling = AddPlace(_owner->Location(), 1);
    CpnPlace& ready = AddPlace(_owner->Location(), 1);
    CpnPlace& grabbedWorkers = AddPlace(_owner->Location());
    CpnPlace& releasedWorkers = AddPlace(_owner->Location());
    // These two places belong to the station, which must have created them, and its worker
    // transitions, before its units build their nets.
    CpnPlace& received = *_owner->ReceivedPlace();
    CpnPlace& worked = *_owner->WorkedPlace();

    AddOutputArc(0, setProcess, ready);
    // Breaking off the station returns the status token from ready to idling without any work
    // being done.
    AddOutputArc(1, breakStation, idling);
    AddOutputArc(2, working, worked);
    AddOutputArc(3, working, idling);
    AddOutputArc(4, working, releasedWorkers);
    // Grabbed workers leave by either of two ways, the end of work or a device break, and both end
    // in the place that the station's release transition empties.
    AddOutputArc(5, breakDevice, releasedWorkers);
    AddOutputArc(6, *_owner->GrabWorkerTransition(), grabbedWorkers);

    AddInputArc(0, idling, setProcess);
    AddInputArc(1, received, setProcess);
    AddInputArc(2, worked, setProcess);
    // This is the first input of the transition, the one that the idle rule in the guard table
    // refers to, so an arc added before it would change when the guard rests.
    AddInputArc(3, ready, breakStation);
    AddInputArc(4, received, working);
    AddInputArc(5, ready, working);
    AddInputArc(6, grabbedWorkers, working);
    AddInputArc(7, grabbedWorkers, breakDevice);
    AddInputArc(8, releasedWorkers, *_owner->ReleaseWorkerTransition());
}

void WorkUnit::createStopBranch()
{
    CpnTransition& startStop = AddTransition("StartStopStatusGuard");
    CpnTransition& restore = AddTransition("RepairingGuard");
    CpnTransition& endStop = AddTransition("EndStopStatusGuard");
    startStop.SetInitialTarget();

    CpnPlace& idling = PlaceAt(PLACE_IDLING);
    CpnPlace& stopped = AddPlace(_owner->Location());
    CpnPlace& restored = AddPlace(_owner->Location());
    CpnPlace& grabbedDevices = AddPlace(_owner->Location());
    CpnPlace& releasedDevices = AddPlace(_owner->Location());

    AddOutputArc(7, startStop, stopped);
    AddOutputArc(8, restore, restored);
    AddOutputArc(9, restore, releasedDevices);
    // The end of a stop only ever waits for the status token to be restored, and then takes it at once or, without
    // failures or maintenance slots, never; until then room in the places it returns the token to is nothing to it.
    AddOutputArc(10, endStop, idling).SetRoomOfNoUse();
    // With this second way out, the status token can go from one stop into another without passing
    // through idling.
    AddOutputArc(11, endStop, stopped).SetRoomOfNoUse();
    // The station's grab transition thus feeds two places of the unit, one for work and this one
    // for repair, and its release transition empties two in the same way.
    AddOutputArc(12, *_owner->GrabWorkerTransition(), grabbedDevices);

    AddInputArc(9, idling, startStop);
    AddInputArc(10, stopped, restore);
    AddInputArc(11, grabbedDevices, restore);
    AddInputArc(12, restored, endStop);
    AddInputArc(13, releasedDevices, *_owner->ReleaseWorkerTransition());
}

void WorkUnit::createStatusToken(Symbol name, std::string_view controlArcSuffix)
{
    CpnPlace& idling = PlaceAt(PLACE_IDLING);
    AddControlArc(NetName(controlArcSuffix), idling, *_owner->GrabWorkerTransition());
    idling.Add(MakeRef<CpnToken>(name, Model().NextTokenCount(), CpnTokenType::Any), true);
}

// The same token is bound to both arcs, so it is moved on and not replaced by a new one; the
// binding comes before the move starts.
void WorkUnit::moveToken(const Ref<CpnToken>& token, CpnTransition& transition, int inArc, int outArc)
{
    transition.InpArc(inArc).AddTarget(token);
    transition.OutArc(outArc).AddTarget(token);
    token->StartMove();
}

void WorkUnit::moveStatusToken(CpnTransition& transition, int inArc, int outArc)
{
    // Takes the front token unchecked, so the caller must know that the input place is not empty.
    moveToken(transition.InpArc(inArc).Place()->Tokens().front(), transition, inArc, outArc);
}

// Returns the enabling code so that a guard can set the time and end in one statement.
CpnGuardCode WorkUnit::fireFor(CpnTransition& transition, double now, double duration)
{
    transition.SetFiringTime(now, duration);
    return CpnGuardCode::EnableStartFiring;
}

} // namespace quorvik::engine
