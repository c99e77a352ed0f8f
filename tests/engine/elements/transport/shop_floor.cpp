/*
 * Builds a small working model for the transport tests and runs it. The Add methods fill the
 * tables of the model and register what takes part in the run. Orders and observations are only
 * collected in a script, which Simulate hands to the kernel as timed events. Floor, devices and
 * activities must therefore be complete before Simulate is called, and results are read in At
 * callbacks or afterwards.
 */
#include "engine/elements/transport/shop_floor.h"

#include "base/text.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"

namespace quorvik::engine {

namespace {

const Symbol LAYOUT("floor");

void moveToken(CpnToken& token, CpnPlace& to)
{
    // The token is held here because the place may give up the last reference to it on removal,
    // before the next place has taken it.
    const Ref<CpnToken> kept = token.SelfRef();
    token.Place()->Remove(token);
    to.Add(kept, true);
    to.AddEvaluateTarget(token.RoutedTo());
}

} // namespace

ShopFloor::ShopFloor(UnitOfLength unit) : _model({.UnitOfLength = unit})
{
    _model.SetResult(_result);
    _model.RegisterCpnElements(_model.DevController());
    _model.RegisterCpnElements(_model.TransTunnel());
    _model.CreateLayoutDesc(LAYOUT, 0, 0, unit);
    // A run ends when every product is finished.
    _model.Pbom().InsertMasterProduct("never made"_sym, 1, 0, false);
    // Stations and devices are put into this group as they are added, so it has to exist from the
    // start. It has no shift.
    _crew = AddGroup("crew", std::nullopt);
}

WorkingHourGroup& ShopFloor::AddGroup(std::string_view id, std::optional<Shift> shift, std::optional<StopPlan> stops)
{
    const Symbol name(id);
    return *_model.WorkingHourGroups().Add(name, _model.Make<WorkingHourGroup>(name, name, shift, stops));
}

GraphNode& ShopFloor::AddNode(std::string_view id, double x, double y, int waitCapacity)
{
    const Symbol name(id);
    const Ref<CpnLocation> location = _model.Locations().Add(name, MakeRef<CpnLocation>(x, y));
    return *Graph().CreateGraphNodeIfNA(name, name, name, LAYOUT, waitCapacity, location, _model);
}

GraphArc& ShopFloor::AddArc(std::string_view from, std::string_view to, Traffic traffic, double maxSpeed)
{
    const Symbol id(fmt::format("{}-{}", from, to));
    const Symbol start(from);
    const Symbol end(to);
    // Both ends must already be nodes with a location. The angle is that of the direction from
    // start to end, also for a two-way arc.
    const double angle = CpnLocation::CalculateAngle(*_model.GetLocation(start), *_model.GetLocation(end));
    GraphArc& arc = *Graph().CreateArcIfNA(id, id, id, start, end, maxSpeed, traffic == TWO_WAY, angle, _model);
    // The way back is a second link on the same arc, marked as reverse. An arc from A to B gets
    // the id "A-B" in both cases.
    Graph().CreateGraphLink({start}, end, arc, false);
    if (traffic == TWO_WAY)
        Graph().CreateGraphLink({end}, start, arc, true);
    return arc;
}

WorkStation& ShopFloor::AddStation(std::string_view id, double x, double y, int inputSize)
{
    const Symbol name(id);
    WorkStation& station =
        *_model.Make<WorkStation>(name, name, LAYOUT, name, -1, inputSize, -1, 1, x, y, 1.0, 1.0, "", "", _model);
    station.SetGroup(_crew);
    _model.WorkStations().Add(name, station);
    _model.RegisterCpnElements(station);
    return station;
}

void ShopFloor::AddPort(Station& station, std::string_view id, std::string_view nodeId)
{
    const Symbol name(id);
    // The node must be in the graph already, as the result is dereferenced without a check.
    GraphNode& node = *Graph()[Symbol(nodeId)];
    // The port gets its own copy of the location. If the name has one already, as when a port is
    // called like its node, that one stays.
    _model.Locations().TryAdd(name, node.Location()->Clone());
    _model.Ports().Add(name, _model.Make<Port>(name, name, name, _model.GetLocation(name), station, _model));
    station.AddPortId(name);
    Graph().RegisterGraphNode(SlotSet<Symbol>{name}, node);
}

void ShopFloor::AddParts(Station& station, int count)
{
    for (int i = 0; i < count; ++i) {
        // Each part is a token with a number of its own, and the model has to know it before it
        // lies in the place. A count of zero adds nothing.
        const auto part = MakeRef<CpnToken>(PART, _model.NextTokenCount(), CpnTokenType::Part);
        part->SetPartItem(MakeRef<PartInfo>(PART, ""_sym, ""_sym));
        _model.AddPartToken(*part);
        station.RoutedPlace()->Add(part, true);
        station.RoutedPlace()->AddEvaluateTarget(nullptr);
    }
}

Worker& ShopFloor::AddWorker(std::string_view id, std::string_view at, double speed, double rate)
{
    const Symbol name(id);
    Worker& worker = *_model.Make<Worker>(name, name, name, 1, 1.0, 1.0, 0.0, 0.0, speed, rate, nullptr, _model);
    _model.Workers().Add(name, worker);
    Enrol(worker, at);
    return worker;
}

TowTractor& ShopFloor::AddTractor(std::string_view id, std::string_view at, double speed, double length)
{
    const Symbol name(id);
    TowTractor& tractor = *_model.Make<TowTractor>(name, name, name, 1.0, length, 0.0, 0.0, speed, nullptr, _model);
    _model.Tractors().Add(name, tractor);
    Enrol(tractor, at);
    return tractor;
}

void ShopFloor::Enrol(Device& device, std::string_view at)
{
    // The shared last step for workers and tractors, which are already in their own tables by now.
    // The device idles from time 0, which is also when the kernel in Simulate starts.
    device.SetGroup(_crew);
    _model.DevController().AddMember(device);
    _model.RegisterCpnElements(device);
    device.UpdateCurrentPosition(*_model.GetLocation(Symbol(at)), Symbol(at));
    device.StartIdling(0.0);
}

Activity& ShopFloor::AddTransport(Device& device, Activity::Commands commands, const List<std::string>& startItems,
                                  FinishMode mode)
{
    // The first command decides the kind, so the list must not be empty. It is read before the
    // list is moved on.
    const bool isSetup = commands.front()->Task() == TaskCode::M_WORK;
    return AddActivity(device, isSetup ? "mta" : "tra", std::move(commands), startItems, mode);
}

Activity& ShopFloor::AddActivity(Device& device, std::string_view kind, Activity::Commands commands,
                                 const List<std::string>& startItems, FinishMode mode)
{
    const auto crew = MakeRef<AssignElement>();
    // One member of the group is required, and the table below lists only this device, so no other
    // can be chosen.
    crew->Groups = {device.Group()};
    crew->Requirement = 1;
    const auto assignment = MakeRef<Assignment>(1);
    assignment->AddGroupMemberTable(*device.Group(), {device}, 0);
    assignment->SetElementList({crew});

    // Each command is given the whole list, so this has to wait until the list is complete.
    for (const Ref<DeviceCommand>& command : commands)
        command->SetPartDestination(_model, commands);
    // The number counts the activities of both kinds together: a transport followed by a setup
    // gives "tra.0" and "mta.1".
    const Symbol id(fmt::format("{}.{}", kind, _model.ActManager().Activities().Count()));
    const auto activity = MakeRef<Activity>(id, LAYOUT, Symbol(), Symbol(), Symbol(), commands, assignment, startItems,
                                            List<std::string>(), mode, _model);
    _model.ActManager().Add(activity);
    return *activity;
}

void ShopFloor::Order(Device& device, Activity& activity, double time)
{
    // Nothing happens before the run reaches this time. The device and the activity are captured
    // by reference and must live until then.
    _script.emplace_back(time, [this, &device, &activity](double) {
        const DeviceController& controller = _model.DevController();
        // The instruction token of the device has to lie in the storage place at this moment, so a
        // second order must not come due while the first still has it.
        CpnToken& instruction = *controller.CommandStoragePlace()->GetKeyTokens(device.CmndId())->front();
        *instruction.CommandItem() = CommandInfo(0, activity, CommandInfo::NO_INDEX, nullptr);
        // The route is set before the token is moved, because moveToken reads it to tell the new
        // place which transition to evaluate.
        instruction.SetRoutedTo(device.ReceiveTransition());
        activity.AddCharger(device, 0);
        moveToken(instruction, *controller.IssuedInstPlace());
        moveToken(*device.DeviceToken(), controller.PlaceAt(DeviceController::PLACE_WAIT_ACK));
    });
}

void ShopFloor::OrderMove(Device& device, std::string_view to, double time)
{
    Order(device, AddTransport(device, {MoveTo(to)}), time);
}

void ShopFloor::At(double time, std::function<void()> look)
{
    _script.emplace_back(time, [this, look](double now) {
        // Positions of moving devices are brought up to this moment first. Otherwise the callback
        // could see where they were at an earlier event.
        for (const Ref<CpnToken>& token : _model.MoveTokens())
            token->Device()->EvaluateLocation(now);
        look();
    });
}

void ShopFloor::Simulate()
{
    // Devices and activities are connected before the model is initialized, and the script is
    // scheduled only after that, in the order it was written.
    _model.ConnectDeviceToActivities();
    _model.Initialize();
    CpnKernel kernel(_model, 0.0);
    kernel.SetWatchdogLimit(10000);
    for (const auto& [time, routine] : _script)
        kernel.ScheduleTimeEvent(routine, time, TIMER_LANE);
    kernel.Simulate({}, [](double) {});
}

double ShopFloor::FreeSince(const Device& device) const
{
    const CpnPlace& free = _model.DevController().PlaceAt(DeviceController::PLACE_READY_DEVICE);
    // The result -1 means not free. It cannot be mistaken for a time, since the run starts at 0.
    return device.DeviceToken()->Place().Get() == &free ? device.History().StatusStartTime() : -1.0;
}

List<Symbol> Ids(std::string_view text)
{
    List<Symbol> ids;
    // Empty pieces are dropped, so an empty text gives an empty list. An id that contains a space
    // cannot be written this way.
    for (const std::string& id : Split(text, ' ', EmptyPieces::Drop))
        ids.emplace_back(id);
    return ids;
}

Ref<DeviceCommand> MoveTo(std::string_view placeId, std::optional<double> transferTime)
{
    const auto command = MakeRef<DeviceCommand>(TaskCode::MOVE, Symbol(placeId));
    command->SetTransferTime(transferTime);
    return command;
}

Ref<DeviceCommand> Handle(TaskCode task, std::string_view placeId, int quantity, double timePerPart)
{
    const auto command = MakeRef<DeviceCommand>(task, Symbol(placeId));
    command->SetWorks({MakeRef<Work>(Work{ShopFloor::PART, ShopFloor::PART, quantity, timePerPart, {}})});
    return command;
}

} // namespace quorvik::engine
