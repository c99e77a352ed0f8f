#pragma once

#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/model/cpn_model.h"
#include "models/results/rendering_result.h"

#include <functional>
#include <string_view>

namespace quorvik::engine {

/// A hand-built floor with roads, stations and devices. The test itself gives the devices their orders.
class ShopFloor
{
public:
    enum Traffic
    {
        ONE_WAY,
        TWO_WAY
    };

    static inline const Symbol PART{"part"};

    explicit ShopFloor(UnitOfLength unit = UnitOfLength::m);

    CpnModel& Model() { return _model; }
    /// What the run collects: the key figures alone unless a test asks for more.
    models::RenderingResult& Result() { return _result; }
    PathManager& Graph() { return _model.PathManager(); }

    WorkingHourGroup& AddGroup(std::string_view id, std::optional<Shift> shift, std::optional<StopPlan> stops = {});
    GraphNode& AddNode(std::string_view id, double x, double y, int waitCapacity = 0);
    /// The arc's id is the two node ids joined by "-".
    GraphArc& AddArc(std::string_view from, std::string_view to, Traffic traffic = ONE_WAY, double maxSpeed = -1.0);
    WorkStation& AddStation(std::string_view id, double x, double y, int inputSize = -1);
    /// A port at the node's position, registered there. With the node's own id, the node is the port.
    void AddPort(Station& station, std::string_view id, std::string_view nodeId);
    /// Parts that wait at the station to be fetched.
    void AddParts(Station& station, int count);

    Worker& AddWorker(std::string_view id, std::string_view at, double speed, double rate = 1.0);
    TowTractor& AddTractor(std::string_view id, std::string_view at, double speed, double length);
    /// Registers the device with the controller and sets it down at a place.
    void Enrol(Device& device, std::string_view at);

    /// A trip, or an off-line set-up, that only this device may make.
    Activity& AddTransport(Device& device, Activity::Commands commands, const List<std::string>& startItems = {},
                           FinishMode mode = FinishMode::Undefined);
    /// An activity of a kind ("tra", "mta", "sta"), which its id begins with, that only this device may carry out.
    Activity& AddActivity(Device& device, std::string_view kind, Activity::Commands commands,
                          const List<std::string>& startItems = {}, FinishMode mode = FinishMode::Undefined);
    /// Hands the activity to the device at a time, as the dispatcher would.
    void Order(Device& device, Activity& activity, double time = 0.0);
    void OrderMove(Device& device, std::string_view to, double time = 0.0);
    /// Calls `look` at a time, with the positions of all devices up to date.
    void At(double time, std::function<void()> look);
    void Simulate();
    /// When the device last finished something; -1 unless it has reported back to the controller.
    double FreeSince(const Device& device) const;

private:
    models::RenderingResult _result{models::ExecMode::Minimum};
    CpnModel _model;
    Ptr<WorkingHourGroup> _crew;
    List<std::pair<double, CpnTimeEventHandler>> _script;
};

/// "A B C" as a list of ids.
List<Symbol> Ids(std::string_view text);

Ref<DeviceCommand> MoveTo(std::string_view placeId, std::optional<double> transferTime = {});
Ref<DeviceCommand> Handle(TaskCode task, std::string_view placeId, int quantity, double timePerPart);

} // namespace quorvik::engine
