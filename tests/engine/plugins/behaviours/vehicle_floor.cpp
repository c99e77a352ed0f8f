/*
 * Sets up a straight test road with two stations and puts vehicles on it whose actions are
 * recorded for the tests. AddVehicle wraps an AdvancedAgv2 in a WatchedBehaviour, registers the
 * vehicle with the model and joins it to both stations; Convert then hands the vehicle its
 * definition and action table. From then on each started or ended action goes to the inner
 * behaviour first and into Notes second, where tests read it through Watch.
 */
#include "vehicle_floor.h"

#include "base/rounding.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/plugins/behaviours/advanced_agv2.h"

namespace quorvik::engine::behaviour_testing {

// The copy wraps a clone of the inner behaviour and starts with no notes of its own, so what the
// original recorded stays with the original.
Ref<IPlugInAgent> WatchedBehaviour::Clone(INvnModel& model, AgentActionMap& actions) const
{
    return MakeRef<WatchedBehaviour>(_inner->Clone(model, actions));
}

void WatchedBehaviour::ActionStarted(INvnModel& model, double time, AgentAction& action)
{
    // The inner behaviour goes first because it may change the action or its own charge; the note
    // must hold the state after the event.
    _inner->ActionStarted(model, time, action);
    note("Started", time, action);
}

void WatchedBehaviour::ActionEnded(INvnModel& model, double time, AgentAction& action)
{
    _inner->ActionEnded(model, time, action);
    note("Ended", time, action);
}

void WatchedBehaviour::note(std::string_view event, double time, const AgentAction& action)
{
    Notes.push_back({std::string(event), time, action.AgentActionCode, action.WorkPoint, action.Worktime,
                     _inner->GetResultAtIntervalTime(time).value_or("")});
}

List<WatchedBehaviour::Note> WatchedBehaviour::NotesOf(std::string_view event) const
{
    List<Note> notes;
    for (const Note& entry : Notes) {
        if (entry.Event == event)
            notes.push_back(entry);
    }
    return notes;
}

// P and D lie at the coordinates of their stations, so the road runs 20 from W to P and another 30
// from P to D.
VehicleFloor::VehicleFloor(int waitCapacity) : pick(AddStation("Pick", 20, 0)), drop(AddStation("Drop", 50, 0))
{
    AddNode("W", 0, 0, waitCapacity);
    AddNode("P", 20, 0, waitCapacity);
    AddNode("D", 50, 0, waitCapacity);
    AddArc("W", "P", TWO_WAY);
    AddArc("P", "D", TWO_WAY);
    AddPort(pick, "P", "P");
    AddPort(drop, "D", "D");
}

Ptr<AgentInfo> VehicleFloor::AddDefinition(std::string_view id)
{
    const Symbol name(id);
    return Model().Make<AgentInfo>(name, name, name, "AdvancedAgv2"_sym, Symbol(), Model(), ElementType::Agent);
}

BasePlugInAgent& VehicleFloor::AddVehicle(std::string_view id, Ptr<AgentInfo> definition)
{
    const Symbol name(id);
    const auto behaviour = MakeRef<WatchedBehaviour>(MakeRef<AdvancedAgv2>());
    BasePlugInAgent& vehicle =
        *Model().Make<BasePlugInAgent>(name, name, name, definition, &AddGroup(fmt::format("{}.hours", id), {}),
                                       AgentType::Device, ElementType::PlugInAgent, behaviour, Model());
    Model().BasePlugInAgents().Add(name, vehicle);
    Model().RegisterCpnElements(vehicle);
    // Both stations get the same three arcs, so a vehicle can load and unload at either one.
    for (Station* station : {static_cast<Station*>(&pick), static_cast<Station*>(&drop)}) {
        Model().ConnectInputArc(vehicle.LoadTransition(), *station->RoutedPlace());
        Model().ConnectCtrlArc(vehicle.StartActionTransition(), *station->RoutedPlace());
        Model().ConnectInputArc(*station->ReceiveTransition(), vehicle.UnloadedPartPlace());
    }
    return vehicle;
}

void VehicleFloor::Convert(BasePlugInAgent& vehicle, const CvPlugInAgent& definition,
                           const BasePlugInAgent::ActionTable& actions)
{
    vehicle.ConvertPlugIn(definition, &actions);
}

Ref<AgentAction> VehicleFloor::Transport(AgentActionCode code, Station& station, int quantity, double worktime)
{
    const auto action = MakeRef<AgentAction>(code, station.Id());
    action->UnitOfWorktime = UnitOfWorktime::Sec;
    action->TransportWorks.push_back({.PartId = PART, .Worktime = worktime, .Quantity = quantity});
    return action;
}

CvPlugInFunctionUnit VehicleFloor::ChargePoint(std::string_view node)
{
    CvPlugInFunctionUnit unit("WAIT_UNIT"_sym, Symbol(node));
    unit.AddProperty("IsChargePoint"_sym, "BOOL", "true");
    return unit;
}

WatchedBehaviour& VehicleFloor::Watch(const BasePlugInAgent& vehicle) const
{
    // The cast throws std::bad_cast for a vehicle whose plug-in is not a WatchedBehaviour, so use
    // it on vehicles made by AddVehicle.
    return dynamic_cast<WatchedBehaviour&>(vehicle.PlugIn());
}

List<std::tuple<int, double, std::string>> StatusRecords(const BasePlugInAgent& vehicle)
{
    List<std::tuple<int, double, std::string>> records;
    // Spans are rounded to six decimals so that tests can compare them exactly: a sum such as 0.1
    // + 0.2 comes out as 0.3.
    for (const models::StatusInfo& record : vehicle.AssetInfo().Statuses)
        records.emplace_back(record.Status, RoundHalfEven(record.SpanTime, 6), record.Attribute.Text());
    return records;
}

} // namespace quorvik::engine::behaviour_testing
