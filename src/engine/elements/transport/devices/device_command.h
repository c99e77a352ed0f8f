#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/transport/devices/device_codes.h"

#include <optional>

namespace quorvik::engine {

class CpnLocation;
class CpnModel;
class Robot;

/// Where one robot picks up and puts down for a command, and what the swing between the two takes.
struct RobotCommand
{
    Ref<CpnLocation> LoadingLoc;
    Ref<CpnLocation> UnloadingLoc;
    double Distance = 0.0;
    double MoveTime = 0.0;
};

/// One step of an activity: what the device does, where, by which way it gets there and which parts it handles.
class DeviceCommand
{
public:
    using PartTimes = SlotMap<Symbol, double>;

    DeviceCommand(TaskCode task, Symbol workPlaceId, Ref<CpnLocation> workLocation = {}, List<Symbol> viaPoints = {},
                  List<Ref<Work>> works = {}, std::optional<double> transferTime = {},
                  SlotSet<Symbol> ignoreViaPointAgents = {});

    /// Part set-up times and robot commands are not copied.
    Ref<DeviceCommand> Clone(CpnModel& model) const;

    TaskCode Task() const { return _task; }
    void SetTask(TaskCode task) { _task = task; }
    /// A station, a port or a path node.
    Symbol WorkPlaceId() const { return _workPlaceId; }
    void SetWorkPlaceId(Symbol id) { _workPlaceId = id; }
    /// The exact spot, where there is one.
    const Ref<CpnLocation>& WorkLocation() const { return _workLocation; }
    void SetWorkLocation(Ref<CpnLocation> location) { _workLocation = std::move(location); }
    const List<Ref<Work>>& Works() const { return _works; }
    void SetWorks(List<Ref<Work>> works) { _works = std::move(works); }
    /// When given, the way to the work place takes this long whatever the device's speed.
    std::optional<double> TransferTime() const { return _transferTime; }
    void SetTransferTime(std::optional<double> time) { _transferTime = time; }

    /// The nodes that the agent's devices must pass; empty when they may choose their way.
    const List<Symbol>& GetMoveViaPoints(Symbol agentId = {}) const;
    void AddIgnoreAgentId(Symbol agentId) { _ignoreViaPointAgents.Add(agentId); }

    const PartTimes& PartSetupTimes() const { return _partSetupTimes; }
    void SetPartSetupTimes(PartTimes times) { _partSetupTimes = std::move(times); }
    /// -1 when the part has none.
    double GetPartSetupTime(Symbol partId) const { return _partSetupTimes.ValueOr(partId, -1.0); }

    void AddRobotCommand(const Robot& robot, RobotCommand command);
    Ptr<const RobotCommand> GetRobotCommand(const Robot& robot) const;

    /// Tells the works of a load where `commands` will deliver them. Other commands are left as they are.
    void SetPartDestination(CpnModel& model, const List<Ref<DeviceCommand>>& commands);
    /// The same for the load's work of the part alone.
    void SetPartDestination(CpnModel& model, const List<Ref<DeviceCommand>>& commands, Symbol partId);

private:
    List<Goal> createDestination(CpnModel& model, Symbol partId, const List<Ref<DeviceCommand>>& commands) const;
    bool isSameWorkPosition(CpnModel& model, const DeviceCommand& other) const;

    Symbol _workPlaceId;
    Ref<CpnLocation> _workLocation;
    List<Symbol> _moveViaPoints;
    SlotSet<Symbol> _ignoreViaPointAgents;
    TaskCode _task;
    List<Ref<Work>> _works;
    std::optional<double> _transferTime;
    PartTimes _partSetupTimes;
    SlotMap<Ptr<const Robot>, RobotCommand> _robotCommands;
};

} // namespace quorvik::engine
