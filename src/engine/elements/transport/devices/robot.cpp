/*
 * Turns each load or unload command of a robot into a queued operation, with a move in front of it
 * when the robot is not yet at the right spot. Each parseCommand call uses up one command, looks
 * up the robot's spots for it and lets setMoveOperation add the swing to `_operations` before the
 * load operation is appended.
 */
#include "engine/elements/transport/devices/robot.h"

#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/operation.h"

namespace quorvik::engine {

namespace {

/// A robot's times come from its commands, so it has neither a speed nor a rate.
constexpr double NOT_APPLICABLE = -1.0;

} // namespace

Robot::Robot(Symbol id, Symbol name, Symbol outputId, double x, double y, Ptr<engine::AgentInfo> agentInfo,
             CpnModel& model)
    : Device(id, name, outputId, NOT_APPLICABLE, 0.0, 0.0, x, y, agentInfo, ElementType::Robot, model)
{
    // The base constructor is given no rate, so it is set once that has run.
    _rate = NOT_APPLICABLE;
}

void Robot::parseCommand(WorkType /*type*/, Symbol preProcId, Symbol postProcId, int /*unitIndex*/,
                         const Commands& commands)
{
    // The iterator advances before the task is checked, so a command of another kind is used up
    // without queuing anything.
    const DeviceCommand& command = *commands[_cmndItr++];
    const TaskCode task = command.Task();
    if (task != TaskCode::LOAD && task != TaskCode::UNLOAD)
        return;

    const Symbol placeId = command.WorkPlaceId();
    const Ptr<const RobotCommand> spots = command.GetRobotCommand(*this);
    if (!spots)
        throw KeyError(fmt::format("Robot \"{}\" has no positions for \"{}\".", Name(), placeId));
    // Only the unloading swing passes its timing. With a Distance of 2 and a MoveTime of 3, it is
    // entered as 2 long and taking 3, while the loading swing gets the straight-line distance and
    // a time of 0.
    if (task == TaskCode::LOAD)
        setMoveOperation(spots->LoadingLoc, placeId, nullptr);
    else
        setMoveOperation(spots->UnloadingLoc, placeId, spots);
    _operations.push_back(MakeRef<LoadOperation>(task, preProcId, postProcId, placeId, command.Works()));
}

/// Without `timing` the move takes no time.
void Robot::setMoveOperation(const Ref<CpnLocation>& target, Symbol placeId, Ptr<const RobotCommand> timing)
{
    if (isPresentPosition(target, placeId))
        return;
    const double distance = timing ? timing->Distance : CpnLocation::Distance(*_loc, *target);
    const Ref<MoveViaOperation> move = beginMove(placeId);
    move->Polyline.Add(target, placeId, nullptr, false, distance, timing ? timing->MoveTime : 0.0);
    _operations.push_back(move);
}

} // namespace quorvik::engine
