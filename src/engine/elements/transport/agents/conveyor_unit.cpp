/*
 * Builds and drives the small net through which parts pass between a conveyor's node and a
 * station. One branch leads from the station's routed place through the load transition onto the
 * node, the other from the node through the unload transition into an intermediate place that
 * feeds the station's receive transition. Start guards pick a part, mark it as moving and set the
 * firing time; finish guards as a rule hold it back while its target place is full. FinishedWork
 * matters beyond the unit: the conveyor moves nothing off the node while a load/unload unit there
 * is unfinished.
 */
#include "engine/elements/transport/agents/conveyor_unit.h"

#include "base/errors.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {

namespace {

bool isLoadingKind(Symbol unitType)
{
    const std::string_view kind = unitType.Text();
    return kind == "LOAD/UNLOAD_UNIT" || kind == "INPUT_FIFO_UNIT" || kind == "WAIT_FIFO_UNIT" ||
           kind == "OUTPUT_FIFO_UNIT";
}

} // namespace

ConveyorUnit::ConveyorUnit(Symbol id, Symbol name, Symbol outputId, Symbol unitType, Ptr<engine::Station> station,
                           AgentNode& node, CpnPlace& nodePlace, Ptr<BaseAgent> agent, CpnModel& model)
    : AgentUnit(id, name, outputId, unitType, std::nullopt, station, node, agent, model), _nodePlace(&nodePlace)
{
}

ConveyorUnit::ConveyorUnit(const ConveyorUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent)
    : AgentUnit(source, model, node, agent)
{
}

Ptr<AgentUnit> ConveyorUnit::Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const
{
    return model.Make<ConveyorUnit>(*this, model, node, agent);
}

const GuardTable& ConveyorUnit::Guards() const
{
    // The names must match those given to AddTransition. LoadingGuard and UnloadingGuard are
    // virtual, so a call through these member pointers reaches a derived class's override.
    static const GuardTable guards{
        {"LoadingGuard", &ConveyorUnit::LoadingGuard},
        {"PostLoadingGuard", &ConveyorUnit::PostLoadingGuard},
        {"UnloadingGuard", &ConveyorUnit::UnloadingGuard},
        {"PostUnloadingGuard", &ConveyorUnit::PostUnloadingGuard},
    };
    return guards;
}

void ConveyorUnit::BuildNet()
{
    if (!isLoadingKind(UnitType()))
        return;
    StartIdling();
    // This call is virtual and so has to come after construction: a FIFO input unit also opens its
    // conveyor's order in it.
    createLoadUnloadUnitCpnElement(*_nodePlace);
}

engine::Station& ConveyorUnit::station() const
{
    if (!Owner())
        throw Error(fmt::format("The conveyor unit {} stands at no station.", Id()));
    return *Owner();
}

Conveyor& ConveyorUnit::conveyor() const
{
    // The cast gives null both for a unit without an agent and for an agent of another kind, so
    // both end in the error below.
    const Ptr<Conveyor> conveyor = dynamic_cast<Conveyor*>(AgentBaseItem().Get());
    if (!conveyor)
        throw Error(fmt::format("The conveyor unit {} belongs to no conveyor.", Id()));
    return *conveyor;
}

Ptr<CpnTransition> ConveyorUnit::transitionOrNone(int index) const
{
    // A unit whose kind builds no net has no transitions, so asking for its loading or unloading
    // transition gives none instead of reading past the list.
    return Transitions().Count() > index ? Transitions()[index] : nullptr;
}

void ConveyorUnit::createLoadUnloadUnitCpnElement(CpnPlace& nodePlace)
{
    engine::Station& served = station();
    // The order of these two calls fixes the indices: unloading must become 0 and loading 1, as
    // TRANS_UNLOAD and TRANS_LOAD say.
    CpnTransition& unload = AddTransition("UnloadingGuard", "PostUnloadingGuard");
    CpnTransition& load = AddTransition("LoadingGuard", "PostLoadingGuard");
    CpnPlace& unloaded = AddPlace(nodePlace.Location());
    AddOutputArc(0, unload, unloaded);
    unloaded.CreateTargetArcs();

    // The guards reach their places through InpArc(0) and OutArc(0), so these arcs must stay the
    // first of their transitions.
    AddInputArc(Symbol(fmt::format("Path-{}.inarc", Id())), nodePlace, unload);
    AddOutputArc(Symbol(fmt::format("{}-Path.inarc", Id())), load, nodePlace);
    AddInputArc(Symbol(fmt::format("{}.Routed-{}.inarc", served.Id(), Id())), *served.RoutedPlace(), load);
    AddInputArc(Symbol(fmt::format("{}-{}.inarc", Id(), served.Id())), unloaded, *served.ReceiveTransition());
}

bool ConveyorUnit::IsUnloadingTargetPart(const CpnToken& token) const
{
    const Ptr<const AgentWork> work = UnloadTable().Find(token.Name());
    if (!work)
        return false;
    const PartInfo& part = *token.PartItem();
    return work->IsTargetProcess(part.PreProcess(), part.PrePlace(), part.PostProcess());
}

bool ConveyorUnit::isForcedUnloadPart(Symbol partId) const
{
    // Looks at the part id alone, not at its processes; headToUnload asks only after
    // IsUnloadingTargetPart has matched those.
    const Ptr<const AgentWork> work = UnloadTable().Find(partId);
    return work && work->IsForced();
}

/// Takes a part that the station has routed here onto the conveyor, for as long as loading it takes.
CpnGuardCode ConveyorUnit::LoadingGuard(CpnTransition& transition, double time)
{
    const Ptr<CpnPlace> routed = readyInputPlace(transition, time);
    if (!routed)
        return CpnGuardCode::DisableStartFiring;

    const Ptr<CpnToken> token = selectLoadPart(*routed);
    if (!token) {
        // With nothing to load, the unit must not hold up the parts at the node.
        FinishedWork();
        return CpnGuardCode::DisableStartFiring;
    }
    startLoading(transition, *token, time);
    return CpnGuardCode::EnableStartFiring;
}

void ConveyorUnit::startLoading(CpnTransition& transition, CpnToken& token, double time)
{
    transition.InpArc(0).AddTarget(token);
    transition.OutArc(0).AddTarget(token);
    token.StartMove();
    token.PartItem()->AddOutputHistory(time);
    Model().SetOutputTarget(station().Id());

    const double workTime = getPartWorkTime(LoadTable(), token);
    // The part is under way for its work time: started at 10 with a work time of 4, the transition
    // is asked again at 14. With no work time there is no later instant to wait for.
    transition.SetFiringTime(time, workTime);
    if (workTime > 0.0)
        Model().WaitUntil(transition, time + workTime);
}

/// Waits while the node is full, unless the part at its head is leaving through this very unit.
CpnGuardCode ConveyorUnit::PostLoadingGuard(CpnTransition& transition, double /*time*/)
{
    CpnGuardCode result = CpnGuardCode::EnableFinishFiring;
    for (const Ptr<CpnOutArc> arc : transition.OutArcs()) {
        CpnPlace& place = *arc->Place();
        if (!arc->HasTarget() || !place.IsFull())
            continue;
        const CpnToken& head = *place.Tokens().front();
        // A head kept for this unit waits for room in the station. If the part coming out of the
        // station waited for that head in turn, the two could block each other, so the load may
        // finish although the node is full.
        if (head.IsMoving() && head.RoutedTo() == UnloadingTransition())
            continue;
        // Whichever transition takes a part off the node may free a slot, so this one registers
        // with all that lead out of it.
        for (const auto& [name, leaving] : place.OutArcs())
            leaving->Transition()->WaitFinishFiring(transition);
        result = CpnGuardCode::DisableFinishFiring1;
    }
    if (result == CpnGuardCode::EnableFinishFiring)
        FinishedWork();
    return result;
}

/// Takes the part at the head of the node into the station, or lets it ride on.
CpnGuardCode ConveyorUnit::UnloadingGuard(CpnTransition& transition, double time)
{
    const Ptr<CpnPlace> node = readyInputPlace(transition, time);
    if (!node)
        return CpnGuardCode::DisableStartFiring;
    // Passing true keeps a forced part at the node while the station is full; the FIFO unit passes
    // false, so there being forced is not a reason to stay.
    const Ref<CpnToken> head = headToUnload(transition, *node, time, true);
    if (!head)
        return CpnGuardCode::DisableStartFiring;
    startUnloading(transition, *head, time);
    return CpnGuardCode::EnableStartFiring;
}

Ptr<CpnPlace> ConveyorUnit::readyInputPlace(CpnTransition& transition, double time) const
{
    if (transition.IsFiring())
        return nullptr;
    CpnPlace& place = *transition.InpArc(0).Place();
    // Ruling out an empty place here is what lets headToUnload take the front token without a
    // check of its own.
    if (place.IsEmpty() || isOffDutyOfAgent(transition, time))
        return nullptr;
    return &place;
}

Ref<CpnToken> ConveyorUnit::headToUnload(CpnTransition& transition, CpnPlace& node, double time, bool keepsForcedParts)
{
    // Only the front part is considered: one further back is not unloaded past it, even if the
    // station has room for it.
    const Ref<CpnToken> head = node.Tokens().front();
    // A part that the conveyor is moving on, or that another unit holds, is not this unit's to take.
    if (head->IsMoving() && head->RoutedTo() != &transition)
        return {};
    // A part this unit does not unload is released at once, so that the conveyor can carry it on.
    if (!IsUnloadingTargetPart(*head)) {
        FinishedWork();
        return {};
    }
    engine::Station& served = station();
    if (!served.HasBufferFreeSpace(head->Name())) {
        // Registered before the choice below, so the guard is asked again on a change of inventory
        // whether the part is kept or rides on.
        served.WaitUntilChangeInventory(transition);
        // A part kept here stays kept. A belt that has brought the part round in no time would bring it round for ever.
        if (head->IsMoving() || (keepsForcedParts && isForcedUnloadPart(head->Name())) ||
            conveyor().HasComeRound(*head, node, time))
            keepForStation(transition, *head);
        else
            FinishedWork();
        return {};
    }
    return head;
}

void ConveyorUnit::keepForStation(CpnTransition& transition, CpnToken& head)
{
    // The conveyor keeps the part here for this unit until the station has room.
    head.StartMove();
    // The transition marks who holds the part: headToUnload lets a moving head through only for
    // this transition, and PostLoadingGuard recognises it by the same mark.
    head.SetRoutedTo(&transition);
}

void ConveyorUnit::startUnloading(CpnTransition& transition, CpnToken& head, double time)
{
    // Whatever held the part for this unit, it is bound for the station's receive transition now.
    head.SetRoutedTo(nullptr);
    station().AddRoutedPart(head);
    transition.InpArc(0).AddTarget(head);
    transition.OutArc(0).AddTarget(head);
    // A head that was kept for the station is already moving; this marks the one taken straight
    // away, so that the conveyor passes over it.
    head.StartMove();
    transition.SetFiringTime(time, getPartWorkTime(UnloadTable(), head));
}

CpnGuardCode ConveyorUnit::PostUnloadingGuard(CpnTransition& transition, double /*time*/)
{
    CpnGuardCode result = CpnGuardCode::EnableFinishFiring;
    for (const Ptr<CpnOutArc> arc : transition.OutArcs()) {
        CpnPlace& place = *arc->Place();
        // Unlike loading, there is no exception here: a full place blocks the finish whatever
        // stands at its head.
        if (!arc->HasTarget() || !place.IsFull())
            continue;
        for (const auto& [name, leaving] : place.OutArcs())
            leaving->Transition()->WaitFinishFiring(transition);
        result = CpnGuardCode::DisableFinishFiring1;
        // One full place is enough to refuse, so later arcs are not looked at.
        break;
    }
    // Reached on a refused finish as well as on a granted one.
    StartIdling();
    return result;
}

} // namespace quorvik::engine
