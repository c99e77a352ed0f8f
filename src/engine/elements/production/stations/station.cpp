/*
 * Builds a station and its copies, completes the sub-net that a kind of station has begun, and
 * gives the default answers that kinds may override. A copy is made in two steps: the constructor
 * takes over the tables, then TakeOverActivity adds what refers to other elements of the new
 * model. A kind adds its transitions first and then calls buildPlacesAndArcs, which relies on the
 * kind's place and transition accessors. The look-ups near the end keep answers of the bill of
 * materials, so that repeated questions do not reach it.
 */
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "base/rounding.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/schedule.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

constexpr int SIZE_DECIMALS = 5;

} // namespace

// Width and depth are rounded to 5 decimals, so 1.2345678 is kept as 1.23457. The buffer receives
// this station while it is still being built, which works because its constructor just stores the
// pointer.
Station::Station(Symbol id, Symbol name, Symbol layoutId, Symbol outputId, int totalSize, int inputSize, int outputSize,
                 double x, double y, double width, double depth, CpnModel& model)
    : PremiseElement(id, name, outputId, ElementType::Station, model),
      _layoutId(layoutId), _size{RoundHalfEven(width, SIZE_DECIMALS), RoundHalfEven(depth, SIZE_DECIMALS)},
      _loc(MakeRef<CpnLocation>(x, y)), _buffer(this, totalSize, inputSize, outputSize),
      _preStatus(PreStatus::NOTHING_LOGGED, x, y, 0.0)
{
}

// The location is cloned once and passed on, so that the base class and _loc are given the same
// object; cloning it in both places would let them drift apart.
Station::Station(const Station& source, CpnModel& model) : Station(source, model, source._loc->Clone()) {}

Station::Station(const Station& source, CpnModel& model, const Ref<CpnLocation>& location)
    : PremiseElement(source, model, location), _layoutId(source._layoutId), _executedCount(source._executedCount),
      _workVolume(source._workVolume), _size(source._size), _loc(location), _buffer(source._buffer.Clone(this)),
      _preStatus(source._preStatus.Clone()), _portIds(source._portIds), _setupActivityIds(source._setupActivityIds),
      _workProhibitedTime(source._workProhibitedTime), _canStartWorkingTimes(source._canStartWorkingTimes),
      _outProcPartTable(source._outProcPartTable), _inpPartTable(source._inpPartTable),
      _frontProcTable(source._frontProcTable), _backProcTable(source._backProcTable),
      _inPartProcIds(source._inPartProcIds), _unloadParts(source._unloadParts), _unloadTokens(source._unloadTokens),
      _disableOutParts(source._disableOutParts), _targetProcIds(source._targetProcIds),
      _behaviorPoProcIds(source._behaviorPoProcIds), _nextPoProcIds(source._nextPoProcIds),
      _unRoutedParts(source._unRoutedParts)
{
    // The copied orders count on this station's count, which starts as the source's.
    for (auto& [processId, orders] : _targetProcIds)
        orders.Bind(_filledTargets);
    _filledTargets = source._filledTargets;
    // The groups are looked up by id in the new model, so they must be there before a station is
    // copied. Copying the pointers would tie the copy to the source model's calendars.
    for (const Ptr<WorkingHourGroup> group : source._relatedWhgs)
        _relatedWhgs.push_back(model.GetWorkingHourGroup(group->Id()));
}

Station::~Station() = default;

// Runs on the source and fills the clone. The model passed in is the clone's, and its activities
// must exist by then, since they are found by id.
void Station::TakeOverActivity(CpnModel& model, Station& clone) const
{
    // A source without a schedule leaves the clone without one too, whatever it held before.
    clone._schedule = _schedule ? _schedule->Clone(model) : nullptr;
    for (const auto& [processId, control] : _routeManager)
        clone.AddRouteManager(processId, control->Clone(model));
    for (const Ptr<Activity> activity : _activities)
        clone._activities.Add(model.GetActivity(activity->Id()));
    for (const auto& [processId, orders] : _targetProcIds) {
        for (const int orderIndex : orders)
            clone.SetTargetProcess(processId, orderIndex);
    }
}

// ---- The sub-net

const GuardTable& Station::Guards() const
{
    // One table serves all stations, since it holds member functions and no station. RoutingGuard
    // is virtual, so its entry leads to the override of the kind.
    static const GuardTable guards{
        {"ReceivingGuard", &Station::ReceivingGuard},
        {"PostReceivingGuard", &Station::PostReceivingGuard},
        // With no worked part it routes nothing. A kind whose routing may fire without one names it again unmarked.
        {"RoutingGuard", &Station::RoutingGuard, NamedGuard::IdleWhileFirstInputEmpty()},
        {"OffLineSetupPartGuard", &Station::OffLineSetupPartGuard},
        {"PostOffLineSetupPartGuard", &Station::PostOffLineSetupPartGuard},
        {"ShippingGuard", &Station::ShippingGuard},
        {"PostShippingGuard", &Station::PostShippingGuard},
    };
    return guards;
}

// Places come first, because the arcs look them up by index. An arc's number is its position in
// the span given, counted through across all transitions, so changing the order of the entries
// renumbers the arcs.
void Station::buildPlacesAndArcs(int placeCount, std::span<const OutputArc> outputs, std::span<const InputArc> inputs)
{
    for (int index = 0; index < placeCount; ++index)
        AddPlace(_loc);
    for (int number = 0; const OutputArc& arc : outputs)
        AddOutputArc(number++, TransitionAt(arc.Transition), PlaceAt(arc.Place));
    for (int number = 0; const InputArc& arc : inputs)
        AddInputArc(number++, PlaceAt(arc.Place), TransitionAt(arc.Transition));

    // Every kind must supply these five places, as they are used without a check. The type code
    // also decides what Tokens() reports: a place that lacks it is passed over there.
    for (const Ptr<CpnPlace> place :
         {ReceivedPlace(), WorkedPlace(), RoutedPlace(), WaitAttachPlace(), WaitReleasePlace()}) {
        place->SetTypeCode(CpnPlaceTypeCode::ProductPlace);
        place->CreateContainer();
    }

    // Every transport is joined to these two, so they look only at the arcs along which a part has come.
    ReceiveTransition()->CreateTargetArcs();
    RoutedPlace()->CreateTargetArcs();
    RoutingTransition()->SetOrder(FIRST_LANE);
}

void Station::markMove(CpnToken& token, CpnInpArc& from, CpnOutArc& to)
{
    // Both arcs hold the same token, so one reference is copied to the first and the original is
    // moved into the second.
    Ref<CpnToken> moved = token.SelfRef();
    from.AddTarget(moved);
    to.AddTarget(std::move(moved));
    token.StartMove();
}

CpnGuardCode Station::fireAtOnce(CpnTransition& transition, double now)
{
    // The firing time must be set before the code is returned, so that a guard can end with this
    // call.
    transition.SetFiringTime(now, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

// ---- Ports and tokens

bool Station::IsWorkPlace(Symbol id) const
{
    // The station's own id is settled without a look-up. An id that is no port of the model gives
    // false, and so does a port of another station.
    if (id == Id())
        return true;
    const Ptr<Port> port = Model().GetPort(id);
    return port && port->Owner().Get() == this;
}

void Station::AddPortId(Symbol portId)
{
    _portIds.Add(portId);
}

List<Symbol> Station::CreatePortIds() const
{
    List<Symbol> outputIds;
    // Each id given to AddPortId must belong to a port of the model by the time this runs, since
    // the port found is used directly.
    for (const Symbol portId : _portIds)
        outputIds.push_back(Model().GetPort(portId)->OutputId());
    std::sort(outputIds.begin(), outputIds.end());
    return outputIds;
}

void Station::AddMappedAgent(AgentUnit& unit)
{
    _agentUnits.push_back(&unit);
}

List<Ref<IToken>> Station::Tokens() const
{
    List<Ref<IToken>> tokens;
    for (const Ptr<CpnPlace> place : Places()) {
        if (place->TypeCode() == CpnPlaceTypeCode::ProductPlace)
            tokens.Append(place->Tokens());
    }
    // Then the parts on their way here, which still lie where they were sent from.
    for (const auto& [partId, routed] : _myRoutedParts)
        tokens.Append(routed);
    return tokens;
}

// ---- The answers of a station that is of no particular kind

const List<Ptr<WorkUnit>>& Station::WorkUnits() const
{
    // The method returns a reference, so the empty list must outlive the call.
    static const List<Ptr<WorkUnit>> NO_UNITS;
    return NO_UNITS;
}

void Station::CollectCountedWorksUnderWay(List<WorkUnderWay>& works) const
{
    // The base has no units and adds nothing; a kind that overrides WorkUnits gets its works
    // collected here. Entries already in the list stay.
    for (const Ptr<WorkUnit> unit : WorkUnits()) {
        if (const std::optional<WorkUnderWay> work = unit->CountedWorkUnderWay())
            works.push_back(*work);
    }
}

ActivityStatusCode Station::GetActivityStatusCode(Symbol /*processId*/, Ptr<Placement> /*placement*/,
                                                  double /*now*/) const
{
    return ActivityStatusCode::IDLG;
}

// ---- Shorthands for the questions that every part of the class asks

bool Station::isBatchMode() const
{
    return Model().IsBatchProcessingForEachOrder();
}

int Station::nextTargetOrder(Symbol processId) const
{
    return facade().GetPlanNextTargetOrderIndex(processId, AsStation());
}

const List<Symbol>& Station::relatedProcesses() const
{
    static const List<Symbol> NO_PROCESSES;
    // A missing answer is turned into an empty list, so callers can walk the result without a
    // check.
    const auto processIds = knownRelatedProcesses();
    return processIds ? *processIds : NO_PROCESSES;
}

/// The processes that the bill of materials gives the station, asked for until it has them.
Ptr<const List<Symbol>> Station::knownRelatedProcesses() const
{
    // Only an answer that was found ends the asking. Keeping a missing one as final would leave a
    // copied station without processes, because it may ask before its bill of materials has been
    // filled.
    if (!_relatedProcesses)
        _relatedProcesses = bom().InquireRelatedProcesses(AsStation());
    return _relatedProcesses;
}

const List<Ref<Placement>>& Station::placementsOfAnother(Symbol processId) const
{
    static const List<Ref<Placement>> NO_PLACEMENTS;
    const auto placements = knownPlacementsOf(processId);
    return placements ? *placements : NO_PLACEMENTS;
}

/// The bill of materials' placements of the process at this station, asked again only for another process.
Ptr<const List<Ref<Placement>>> Station::knownPlacementsOf(Symbol processId) const
{
    // One answer is kept, that of the process found last. Asked for A, A, B and A in turn, the
    // station goes to the bill of materials for the first, third and fourth.
    if (_knownPlacements.Placements && _knownPlacements.ProcessId == processId)
        return _knownPlacements.Placements;
    const auto placements = bom().InquirePlacements(processId, AsStation());
    // A process without placements is not kept, so the answer held for another process survives
    // the question.
    if (placements)
        _knownPlacements = {.ProcessId = processId, .Placements = placements};
    return placements;
}

Symbol Station::mainProcessOf(Symbol processId) const
{
    // This goes up one step: the parent is returned as it stands, without asking whether it is
    // incidental itself.
    const Ptr<IncidentalProcess> incidental = bom().InquireIncProcess(processId);
    return incidental ? incidental->ParentProcess : processId;
}

ActivityStatusCode Station::unattendedStatusOf(Symbol processId) const
{
    // Being listed is enough here: a process whose set of orders has run empty still counts as a
    // target until it is taken out of the table.
    return _targetProcIds.Contains(processId) ? ActivityStatusCode::SFSB : ActivityStatusCode::IDLG;
}

} // namespace quorvik::engine
