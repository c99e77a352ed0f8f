/*
 * Turns the commands of the selected activity into a queue of operations and plans the way to a
 * command's place. getOperation hands out the front of _operations and parses the next command
 * once the queue is empty; parsing queues the move ahead of the work and advances _cmndItr. The
 * cursor thus names the next command to parse while operations of the one before may still be
 * waiting. A move is a polyline that starts at the device's own position and is extended point by
 * point, using the path graph's routes where there are any.
 */
#include "engine/elements/transport/devices/device.h"

#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/operation.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

bool handlesParts(const DeviceCommand& command)
{
    return command.Task() == TaskCode::LOAD || command.Task() == TaskCode::UNLOAD;
}

Symbol lastPlaceOf(const CpnPolyLine& line)
{
    return line.ViaPoints(line.Count() - 1);
}

} // namespace

Ptr<CommandInfo> Device::SelectedCommandInfo() const
{
    const CpnPlace& process = PlaceAt(PLACE_PROCESS);
    if (process.IsEmpty())
        return nullptr;
    return process.Tokens().front()->CommandItem();
}

Activity& Device::selectedActivity() const
{
    // Needs a token in the process place; without one there is no command to read the activity
    // from.
    return *SelectedCommandInfo()->DevActivity();
}

bool Device::hasCommandsLeft(const Activity& activity) const
{
    // The cursor alone is not enough: once the last command is parsed it equals Count(), while
    // that command's operations may still wait.
    return _cmndItr < activity.DeviceCmnds().Count() || !_operations.IsEmpty();
}

/// None when the next command asks for nothing, such as a move to where the device stands. One must be left.
Ref<Operation> Device::getOperation()
{
    if (_operations.IsEmpty()) {
        const Activity& activity = selectedActivity();
        parseCommand(activity.Type(), activity.PreviousProcessId(), activity.PostProcessId(),
                     SelectedCommandInfo()->ActivityIndex(), activity.DeviceCmnds());
    }
    if (_operations.IsEmpty())
        return nullptr;
    Ref<Operation> next = std::move(_operations.front());
    _operations.RemoveAt(0);
    return next;
}

void Device::parseCommand(WorkType type, Symbol preProcId, Symbol postProcId, int unitIndex, const Commands& commands)
{
    const DeviceCommand& command = *commands[_cmndItr];
    setMoveOperation(type, command, _cmndItr + 1 < commands.Count() ? commands[_cmndItr + 1].Get() : nullptr);

    const TaskCode task = command.Task();
    const Symbol placeId = command.WorkPlaceId();
    // A MOVE matches none of these branches, so the move queued above is all it can yield.
    if (task == TaskCode::M_WORK)
        _operations.push_back(MakeRef<WorkOperation>(task, Symbol(), placeId, 0));
    else if (task == TaskCode::S_WORK)
        _operations.push_back(MakeRef<WorkOperation>(task, postProcId, placeId, unitIndex));
    else if (handlesParts(command))
        _operations.push_back(MakeRef<LoadOperation>(task, preProcId, postProcId, placeId, command.Works()));
    ++_cmndItr;
}

// ---- The way to a command's place

void Device::setMoveOperation(WorkType type, const DeviceCommand& command, Ptr<const DeviceCommand> next)
{
    Ref<MoveViaOperation> move = planMove(type, command, next);
    if (move && !move->IsAtLastPoint())
        _operations.push_back(std::move(move));
}

Ref<MoveViaOperation> Device::planMove(WorkType type, const DeviceCommand& command, Ptr<const DeviceCommand> next) const
{
    const List<Symbol>& viaPoints = command.GetMoveViaPoints(agentId());
    if (viaPoints.IsEmpty())
        return type == WorkType::Transport ? planTransportMove(command, next) : planMoveToWork(command);
    // The flag is set, among others, when isEnableFinishTranfer steps back to repeat a command.
    // The prescribed way is then not driven a second time.
    if (_isEndedMoving)
        return nullptr;
    Ref<MoveViaOperation> move = beginMove({});
    setPolyLine(viaPoints, std::nullopt, *move);
    return move;
}

/// Any port of a station will do for loading and unloading.
Ref<MoveViaOperation> Device::planTransportMove(const DeviceCommand& command, Ptr<const DeviceCommand> next) const
{
    Symbol targetId = command.WorkPlaceId();
    if (const Ptr<Station> station = Model().GetStation(targetId)) {
        if (station->PortIds().Contains(WorkPoint()))
            return nullptr;
        // From inside the station, the device steps out to the port by which it will leave.
        if (WorkPoint() == targetId && next) {
            if (const List<Symbol> onward = pathBetween(targetId, next->WorkPlaceId()); !onward.IsEmpty())
                targetId = onward.front();
        }
    }
    // Also reached from inside the station when there is no next command or no path onward; the
    // device then works from where it stands.
    if (targetId == WorkPoint())
        return nullptr;

    Ref<MoveViaOperation> move = beginMove(targetId);
    setPolyLine(pathBetween(WorkPoint(), targetId), command.TransferTime(), *move);
    return move;
}

/// Work is done on an exact spot, so the last steps may lead off the graph.
Ref<MoveViaOperation> Device::planMoveToWork(const DeviceCommand& command) const
{
    const Symbol targetId = command.WorkPlaceId();
    const Ref<CpnLocation>& spot = command.WorkLocation();
    if (isPresentPosition(spot, targetId))
        return nullptr;

    Ref<MoveViaOperation> move = beginMove(targetId);
    CpnPolyLine& line = move->Polyline;
    setPolyLine(pathBetween(WorkPoint(), targetId), std::nullopt, *move);
    if (!spot)
        return move;

    // When the graph ends elsewhere, or the line holds nothing but its start, a straight segment
    // off the graph is added: a spot 6 away at speed 2 gives distance 6 and time 3. The start must
    // not be shifted, because that is where the device stands. Otherwise the line already ends at
    // the target place, and its last point is moved onto the exact spot.
    if (lastPlaceOf(line) != targetId || line.Count() == 1) {
        const double distance = CpnLocation::Distance(*line.Last(), *spot);
        line.Add(spot, targetId, nullptr, false, distance, distance / _speed);
    } else if (*line.Last() != *spot) {
        line.UpdateLastPosition(spot, _speed);
    }
    return move;
}

Ref<MoveViaOperation> Device::beginMove(Symbol goalPlaceId) const
{
    // The start point guarantees that lastPlaceOf and Last() have something to read while the line
    // is extended.
    Ref<MoveViaOperation> move = MakeRef<MoveViaOperation>(0, goalPlaceId);
    move->Polyline.Add(_loc->Clone(), WorkPoint(), nullptr, false, 0.0, 0.0);
    return move;
}

/// Continues a fresh move to the first of the points, and on through the rest. The transfer time is for the rest.
void Device::setPolyLine(const List<Symbol>& viaPoints, std::optional<double> transferTime,
                         MoveViaOperation& move) const
{
    if (viaPoints.IsEmpty())
        return;
    const List<Symbol> lead = pathBetween(WorkPoint(), viaPoints.front());
    // One more for the spot off the graph where a work may be done.
    move.Polyline.Reserve(move.Polyline.Count() + lead.Count() + viaPoints.Count() + 1);
    setMoveViaPoints(lead, std::nullopt, move);
    setMoveViaPoints(viaPoints, transferTime, move);
}

void Device::setMoveViaPoints(const List<Symbol>& points, std::optional<double> transferTime,
                              MoveViaOperation& move) const
{
    CpnPolyLine& line = move.Polyline;
    const int firstSegment = line.Count();
    double total = 0.0;
    const PathManager& graph = pathGraph();
    for (const Symbol pointId : points) {
        const Symbol fromId = lastPlaceOf(line);
        // A path may begin with the place where the line already ends; skipping it avoids a
        // segment from a place to itself.
        if (pointId == fromId)
            continue;
        const Ref<CpnLocation> location = locationOf(pointId);
        const Ptr<const Route> way = graph.GetRouteBetweenNodes(fromId, pointId);
        const Ptr<GraphArc> arc = way ? way->Arc : nullptr;
        const double speed = arc ? arc->LimitSpeed(_speed) : _speed;
        // Without a route, or with a negative route distance, the straight line between the two
        // points counts.
        const double distance =
            way && way->Distance >= 0 ? way->Distance : CpnLocation::Distance(*location, *line.Last());
        line.Add(location, pointId, arc, arc && way->IsRevirse, distance, distance > 0 ? distance / speed : 0.0);
        total += distance;
    }

    const double duration = transferTime.value_or(-1.0);
    // Points added before firstSegment, such as the lead to the first via point, keep their own
    // times. With 12 covered here and a transfer time of 4, the line is given speed 3. A transfer
    // time of 0 passes speed 0, which avoids the division.
    if (duration >= 0)
        line.UpdateTransferTime(duration > 0 ? total / duration : 0.0, firstSegment);
}

// ---- Whether the device is where a command wants it

bool Device::isPresentPosition(Ptr<const CpnLocation> location, Symbol placeId) const
{
    return location && *location == *_loc && WorkPoint() == placeId;
}

// Decides in order: a MOVE always needs the move; a command without a spot but with via points
// needs none if the device stands at the first of them; a device on the command's spot needs one
// only if the via points begin at another place. In the remaining cases a load or unload is spared
// the move when the device is already at a work place of the station.
bool Device::isRequiredMoveOperation(const DeviceCommand& command, const List<Symbol>& viaPoints) const
{
    if (command.Task() == TaskCode::MOVE)
        return true;

    const auto standsAt = [&](Symbol placeId) { return isPresentPosition(Model().GetLocation(placeId), placeId); };
    if (!command.WorkLocation() && !viaPoints.IsEmpty()) {
        if (standsAt(viaPoints.front()))
            return false;
    } else if (isPresentPosition(command.WorkLocation(), command.WorkPlaceId())) {
        return !viaPoints.IsEmpty() && viaPoints.front() != command.WorkPlaceId();
    }
    const Ptr<Station> station = handlesParts(command) ? Model().GetStation(command.WorkPlaceId()) : nullptr;
    return !station || !station->IsWorkPlace(WorkPoint());
}

bool Device::isTransportWorkPlace(const DeviceCommand& command, Symbol placeId, const List<Symbol>& viaPoints) const
{
    // The via points decide by their last entry, the place where the prescribed way ends.
    if (!handlesParts(command) || viaPoints.IsEmpty())
        return false;
    const Ptr<Station> station = Model().GetPlaceStation(placeId);
    return station && station->IsWorkPlace(viaPoints.back());
}

} // namespace quorvik::engine
