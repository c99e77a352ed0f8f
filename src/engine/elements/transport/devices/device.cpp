/*
 * Builds and copies devices and works out where they stand. A device is located by its work point;
 * while that is empty, the move operation tells which points it is between, so the layout and
 * stretch queries look at both. Copying takes two steps: the constructor copies the state and
 * finds the occupied arcs again in the new model, and CloneTargetActivities adds activities and
 * sequence once that model has them. Placing goes through UpdateCurrentPosition, which brings
 * location, places, work point and graph occupancy into line.
 */
#include "engine/elements/transport/devices/device.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/act_sequencer.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/operation.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"

#include <limits>

namespace quorvik::engine {

namespace {

constexpr double NOWHERE = std::numeric_limits<double>::max();

} // namespace

// The speed comes in metres per second and is held in the model's unit of length, so 1.5 becomes
// 1500 in a model measured in millimetres.
Device::Device(Symbol id, Symbol name, Symbol outputId, double speed, double width, double length, double x, double y,
               Ptr<engine::AgentInfo> agentInfo, ElementType type, CpnModel& model)
    : PremiseElement(id, name, outputId, type, model), _loc(MakeRef<CpnLocation>(x, y)), _width(width), _length(length),
      _speed(speed * CpnModel::CalculateAlignmentOfLength(model.UnitOfLength(), UnitOfLength::m)),
      _agentInfo(agentInfo), _preStatus(PreStatus::NOTHING_LOGGED, NOWHERE, NOWHERE, 0.0)
{
}

// The location is cloned here, before delegating, so that the base class and _loc receive the same
// new object and share nothing with the source.
Device::Device(const Device& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken)
    : Device(source, model, agentInfo, deviceToken, source._loc->Clone())
{
}

Device::Device(const Device& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken,
               const Ref<CpnLocation>& location)
    : PremiseElement(source, model, location), _bufferSize(source._bufferSize), _loc(location), _width(source._width),
      _length(source._length), _loc_time(source._loc_time), _speed(source._speed), _angle(source._angle),
      _rate(source._rate), _agentInfo(agentInfo), _deviceToken(deviceToken.SelfRef()),
      _deviceState(source._deviceState), _callbackPreGuards(CloneCallBacks(model, source._callbackPreGuards)),
      _callbackPstGuards(CloneCallBacks(model, source._callbackPstGuards)), _cmndItr(source._cmndItr),
      _loadedWorks(source._loadedWorks), _bUpdate(source._bUpdate), _preStatus(source._preStatus),
      _currentArcs(source.CloneCurrentArcs(model, agentInfo)), _cmndId(source._cmndId), _jobId(source._jobId),
      _jobItr(source._jobItr), _execCount(source._execCount), _suspendStatus(source._suspendStatus),
      _isEnableAct(source._isEnableAct), _isEndedMoving(source._isEndedMoving), _isSuspended(source._isSuspended)
{
    // Ties the token back to the device, which already holds the token through _deviceToken.
    deviceToken.SetDevice(this);
}

Device::~Device() = default;

void Device::CloneTargetActivities(CpnModel& model, Device& clone) const
{
    // Activities are matched by id, since the source's pointers belong to its own model.
    for (const Ptr<Activity> activity : _activities)
        clone._activities.Add(model.GetActivity(activity->Id()));
    clone._sequencer = _sequencer ? _sequencer->Clone(model) : nullptr;
}

List<Ptr<GraphArc>> Device::CloneCurrentArcs(CpnModel& model, Ptr<engine::AgentInfo> clonedAgentInfo) const
{
    List<Ptr<GraphArc>> arcs;
    // Order and repeated entries are kept, as an arc may be listed twice. The graph is that of the
    // cloned agent, so it must already hold these arcs.
    for (const Ptr<GraphArc> arc : _currentArcs)
        arcs.push_back(model.GetPathManager(clonedAgentInfo)->GetArc(arc->Id()));
    return arcs;
}

List<Symbol> Device::sortedCurrentArcIds() const
{
    return Tools::SortedIds(_currentArcs);
}

List<Symbol> Device::sortedActivityIds() const
{
    return Tools::SortedIds(_activities);
}

Symbol Device::agentId() const
{
    return _agentInfo ? _agentInfo->Id() : Symbol();
}

// ---- Where the device is

void Device::UpdateCurrentPosition(const CpnLocation& location, Symbol placeId)
{
    *_loc = location;
    // The location object was overwritten in place, not replaced, so those who share it already
    // see the new position.
    for (const Ptr<CpnPlace> place : Places())
        place->SetLocation(_loc);
    SetWorkPoint(placeId);
    updateDeviceOnNode(placeId, true);
}

void Device::SetInitialLocation()
{
    // The activity that the sequence starts with takes precedence; without one, the first of the
    // device's activities decides.
    Ptr<Activity> activity = GetInitialSequence();
    if (!activity && !_activities.IsEmpty())
        activity = _activities.First();
    // With nothing to go by, the device stays at the coordinates it was constructed with.
    if (!activity || activity->DeviceCmnds().IsEmpty())
        return;

    const Commands& commands = activity->DeviceCmnds();
    const DeviceCommand& first = *commands.front();
    if (!activity->IsTransportWork() && first.WorkLocation()) {
        UpdateCurrentPosition(*first.WorkLocation(), first.WorkPlaceId());
        return;
    }

    // A transport starts where its way begins, which for a station is the port that it leaves by.
    List<Symbol> way;
    // The first command's own via points are preferred. Failing these, the path from the first to
    // the second command's work place is used, which needs at least two commands.
    if (activity->IsTransportWork()) {
        way = first.GetMoveViaPoints(agentId());
        if (way.IsEmpty() && commands.Count() > 1)
            way = pathBetween(first.WorkPlaceId(), commands[1]->WorkPlaceId());
    }
    // For a way of port P, node N and port Q the device is set down at P. Without a way it is set
    // down at the first command's work place.
    const Symbol placeId = way.IsEmpty() ? first.WorkPlaceId() : way.front();
    UpdateCurrentPosition(*locationOf(placeId), placeId);
}

Ptr<Station> Device::GetStayStation() const
{
    return WorkPoint().IsEmpty() ? nullptr : Model().GetPlaceStation(WorkPoint());
}

Symbol Device::GetCurrentLayoutId() const
{
    return layoutIdOf(WorkPoint().IsEmpty() && _moveOperation ? _moveOperation->GetCurrViaPoint() : WorkPoint());
}

std::optional<std::pair<Symbol, Symbol>> Device::StretchBetween() const
{
    // The check for the last point must come before the look-up below, which reads the via point
    // after the current one.
    if (!WorkPoint().IsEmpty() || !_moveOperation || _moveOperation->IsAtLastPoint())
        return std::nullopt;
    const Symbol passed = _moveOperation->GetCurrViaPoint();
    const Symbol next = _moveOperation->Polyline.ViaPoints(_moveOperation->ViaPoint + 1);
    if (passed.IsEmpty() || next.IsEmpty())
        return std::nullopt;
    return std::pair{passed, next};
}

Symbol Device::layoutIdOf(Symbol placeId) const
{
    if (placeId.IsEmpty())
        return {};
    if (const Ptr<Station> station = Model().GetPlaceStation(placeId))
        return station->LayoutId();
    // The device's own graph is asked first; a place missing there is looked up again without an
    // agent.
    Ptr<GraphNode> node = graphNode(placeId);
    if (!node)
        node = Model().GetPathNode(nullptr, placeId);
    return node ? node->LayoutId() : Symbol();
}

PathManager& Device::pathGraph() const
{
    return *Model().GetPathManager(_agentInfo);
}

Ptr<GraphNode> Device::graphNode(Symbol id) const
{
    return id.IsEmpty() ? nullptr : pathGraph()[id];
}

List<Symbol> Device::pathBetween(Symbol fromId, Symbol toId) const
{
    return Model().GetMoveViaPoints(_agentInfo, fromId, toId);
}

Ref<CpnLocation> Device::locationOf(Symbol placeId) const
{
    // Callers dereference the result at once, so a missing location raises an error here that
    // names the device and the place.
    Ref<CpnLocation> location = Model().GetLocation(placeId);
    if (!location)
        throw KeyError(fmt::format("\"{}\" is sent to \"{}\", which has no location.", Name(), placeId));
    return location;
}

} // namespace quorvik::engine
