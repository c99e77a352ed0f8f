/*
 * Builds and copies one step of an activity, and works out for a load where its parts will go.
 * Both SetPartDestination overloads go through createDestination, which searches the given
 * commands for works of the same part, and they write the goals found into the load's own works.
 * Clone copies the works instead of sharing them, so destinations set on a copy leave the original
 * alone.
 */
#include "engine/elements/transport/devices/device_command.h"

#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/support/part_tools.h"

namespace quorvik::engine {

DeviceCommand::DeviceCommand(TaskCode task, Symbol workPlaceId, Ref<CpnLocation> workLocation, List<Symbol> viaPoints,
                             List<Ref<Work>> works, std::optional<double> transferTime,
                             SlotSet<Symbol> ignoreViaPointAgents)
    : _workPlaceId(workPlaceId), _workLocation(std::move(workLocation)), _moveViaPoints(std::move(viaPoints)),
      _ignoreViaPointAgents(std::move(ignoreViaPointAgents)), _task(task), _works(std::move(works)),
      _transferTime(transferTime)
{
}

Ref<DeviceCommand> DeviceCommand::Clone(CpnModel& model) const
{
    List<Ref<Work>> works;
    for (const Ref<Work>& work : _works)
        works.push_back(MakeRef<Work>(*work));

    Ref<CpnLocation> location;
    if (_workLocation) {
        // The model's registered location is shared as long as it equals the command's spot; a
        // spot that differs from it is cloned.
        const Ref<CpnLocation> registered = model.GetLocation(_workPlaceId);
        location = registered && *registered == *_workLocation ? registered : _workLocation->Clone();
    }
    return MakeRef<DeviceCommand>(_task, _workPlaceId, location, _moveViaPoints, std::move(works), _transferTime,
                                  _ignoreViaPointAgents);
}

const List<Symbol>& DeviceCommand::GetMoveViaPoints(Symbol agentId) const
{
    // The result is a reference, so the empty list has to outlive the call. Without an agent id
    // the via points apply.
    static const List<Symbol> NONE;
    return !agentId.IsEmpty() && _ignoreViaPointAgents.Contains(agentId) ? NONE : _moveViaPoints;
}

void DeviceCommand::AddRobotCommand(const Robot& robot, RobotCommand command)
{
    _robotCommands.Add(&robot, std::move(command));
}

Ptr<const RobotCommand> DeviceCommand::GetRobotCommand(const Robot& robot) const
{
    return _robotCommands.Find(&robot);
}

void DeviceCommand::SetPartDestination(CpnModel& model, const List<Ref<DeviceCommand>>& commands)
{
    if (_task != TaskCode::LOAD)
        return;
    for (const Ref<Work>& work : _works)
        work->Ends = createDestination(model, work->Id, commands);
}

void DeviceCommand::SetPartDestination(CpnModel& model, const List<Ref<DeviceCommand>>& commands, Symbol partId)
{
    if (_task != TaskCode::LOAD)
        return;
    if (const Ptr<Work> work = Tools::SelectWork(_works, partId))
        work->Ends = createDestination(model, partId, commands);
}

List<Goal> DeviceCommand::createDestination(CpnModel& model, Symbol partId,
                                            const List<Ref<DeviceCommand>>& commands) const
{
    List<Goal> goals;
    for (const Ref<DeviceCommand>& command : commands) {
        const Ptr<Work> delivery = Tools::SelectWork(command->_works, partId);
        // A load at A whose part also appears in commands at B with quantity 2 and at C with
        // quantity 3 gets the goals B:2 and C:3, in that order. The load itself, when it is in the
        // list, is passed over by the position test.
        if (delivery && !isSameWorkPosition(model, *command))
            goals.push_back({command->_workPlaceId, delivery->Quantity});
    }
    return goals;
}

bool DeviceCommand::isSameWorkPosition(CpnModel& model, const DeviceCommand& other) const
{
    if (other._workPlaceId == _workPlaceId)
        return true;
    // Delivering to a port of the station that holds this place is no change of position, so it
    // makes no goal.
    const Ptr<Station> station = model.GetPlaceStation(_workPlaceId);
    return station && station->PortIds().Contains(other._workPlaceId);
}

} // namespace quorvik::engine
