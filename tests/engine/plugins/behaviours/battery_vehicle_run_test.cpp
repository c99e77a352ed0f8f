#include "engine/elements/transport/agents/agent_info.h"
#include "vehicle_floor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The battery vehicle on a real host, on a hand-built floor.
namespace quorvik::engine::behaviour_testing {
namespace {

using ::testing::ElementsAre;
using Record = std::tuple<int, double, std::string>;

constexpr int MOVING = 103;
constexpr int LOADING = 101;
constexpr int UNLOADING = 102;
constexpr int TRANSPORTING = 112;
constexpr int ROTATING = 111;
constexpr int UNDEFINED = 114;

struct Transit
{
    std::string Event;
    double Time;
    AgentActionCode Code;
    std::string Charge;

    friend bool operator==(const Transit&, const Transit&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Transit& transit)
    {
        return out << transit.Event << "@" << transit.Time << " " << static_cast<int>(transit.Code) << " "
                   << transit.Charge;
    }
};

List<Transit> endsOf(const WatchedBehaviour& behaviour)
{
    List<Transit> ends;
    for (const WatchedBehaviour::Note& note : behaviour.NotesOf("Ended"))
        ends.push_back({note.Event, note.Time, note.Code, note.Charge});
    return ends;
}

/// One vehicle definition, at 2 m/s, on the straight road.
struct BatteryRun
{
    BatteryRun() : floor(2), definition(floor.AddDefinition("Agv"))
    {
        definition->Parameters().AddProperty("MoveSpeed"_sym, 2.0);
    }

    /// Carries parts from the pick-up to the drop, `quantity` at a time.
    Ref<AgentAction> pickAndDrop(int quantity, double loadTime)
    {
        const Ref<AgentAction> load = VehicleFloor::Transport(AgentActionCode::Load, floor.pick, quantity, loadTime);
        load->NextAgentAction = VehicleFloor::Transport(AgentActionCode::Unload, floor.drop, quantity, 10);
        return load;
    }

    BasePlugInAgent& vehicle(std::string_view id, const BasePlugInAgent::ActionTable& actions,
                             const CvPlugInFunctionUnit& waitUnit)
    {
        BasePlugInAgent& agent = floor.AddVehicle(id, definition);
        CvPlugInAgent cv;
        cv.CvPlugInAgentUnits.push_back(waitUnit);
        floor.Convert(agent, cv, actions);
        return agent;
    }

    VehicleFloor floor;
    Ptr<AgentInfo> definition;
};

class BatteryVehicleRun : public ::testing::Test, public BatteryRun
{
};

TEST_F(BatteryVehicleRun, BelowItsMinimumItChargesToTheMinimumAndThenToFullAtItsChargePoint)
{
    definition->Parameters().AddProperty("PowerConsumption"_sym, 10.0);
    definition->Parameters().AddProperty("MinimumChargeRate"_sym, 96.0);
    definition->Parameters().AddProperty("ChargingSpeed"_sym, 6.0);
    floor.AddParts(floor.pick, 2);
    BasePlugInAgent& agv = vehicle("Agv1", {{floor.pick.Id(), {pickAndDrop(2, 10)}}}, VehicleFloor::ChargePoint("W"));
    floor.Simulate();

    // 20 m out, 30 m loaded, 50 m back to the charge point at 10 m per 1 %.
    EXPECT_THAT(StatusRecords(agv),
                ElementsAre(Record{MOVING, 10, ""}, Record{LOADING, 10, ""}, Record{TRANSPORTING, 15, ""},
                            Record{UNLOADING, 10, ""}, Record{MOVING, 25, ""}, Record{UNDEFINED, 100, "Charging"}));
    const List<Transit> ends = endsOf(floor.Watch(agv));
    ASSERT_EQ(ends.Count(), 8);
    EXPECT_EQ(ends[3], (Transit{"Ended", 45, AgentActionCode::Unload, "ChargeRate[%]:95"}));
    EXPECT_EQ(ends[5], (Transit{"Ended", 70, AgentActionCode::Move, "ChargeRate[%]:90"}));
    EXPECT_EQ(ends[6], (Transit{"Ended", 130, AgentActionCode::AgentWork, "ChargeRate[%]:96"}));
    EXPECT_EQ(ends[7], (Transit{"Ended", 170, AgentActionCode::AgentWork, "ChargeRate[%]:100"}));
    EXPECT_EQ(agv.CountLoadedPart(Symbol()), 0);
}

TEST_F(BatteryVehicleRun, WithoutChargingSpeedItChargesOnWithoutATimer)
{
    definition->Parameters().AddProperty("PowerConsumption"_sym, 10.0);
    floor.AddParts(floor.pick, 2);
    BasePlugInAgent& agv = vehicle("Agv1", {{floor.pick.Id(), {pickAndDrop(2, 10)}}}, VehicleFloor::ChargePoint("W"));
    definition->Parameters().AddProperty("ReturnSetting"_sym, std::string("COA"));
    floor.Simulate();

    // Back at its charge point at 70 s, the vehicle charges for as long as the run lasts.
    const List<WatchedBehaviour::Note> starts = floor.Watch(agv).NotesOf("Started");
    ASSERT_FALSE(starts.IsEmpty());
    EXPECT_EQ(starts.back().Code, AgentActionCode::AgentWork);
    EXPECT_EQ(starts.back().Time, 70.0);
    EXPECT_TRUE(std::isinf(starts.back().Worktime));
    EXPECT_EQ(agv.Status(), AgentStatusCode::Undefined);
    EXPECT_EQ(agv.StatusAttribute(), "Charging"_sym);
    for (const double wakeup : agv.ExecuteActionTransition().WakeupTimes())
        EXPECT_TRUE(std::isfinite(wakeup));
}

TEST_F(BatteryVehicleRun, ACornerIsTurnedOnceAtTheHostsTurningTime)
{
    definition->Parameters().AddProperty("RotateSpeed"_sym, 40.0);
    floor.AddNode("E", 20, 20);
    floor.AddArc("P", "E", ShopFloor::TWO_WAY);
    WorkStation& corner = floor.AddStation("Corner", 20, 20);
    floor.AddPort(corner, "E", "E");
    floor.AddParts(corner, 1);
    BasePlugInAgent& agv =
        vehicle("Agv1", {{corner.Id(), {VehicleFloor::Transport(AgentActionCode::Load, corner, 1, 5)}}},
                CvPlugInFunctionUnit("WAIT_UNIT"_sym, "W"_sym));
    floor.Model().ConnectInputArc(agv.LoadTransition(), *corner.RoutedPlace());
    floor.Simulate();

    // 90 degrees at 40 degrees a second.
    EXPECT_THAT(StatusRecords(agv), ElementsAre(Record{MOVING, 10, ""}, Record{ROTATING, 2.2, ""},
                                                Record{MOVING, 10, ""}, Record{LOADING, 5, ""}));
}

TEST_F(BatteryVehicleRun, ThePriorityKeyServesTheSmallerPriorityFirst)
{
    for (const bool ranksByPriority : {false, true}) {
        BatteryRun run;
        if (ranksByPriority)
            run.definition->Parameters().AddProperty("SelectCondition"_sym, std::string("PR"));
        run.floor.AddParts(run.floor.pick, 1);
        run.floor.AddParts(run.floor.drop, 1);
        const Ref<AgentAction> first = VehicleFloor::Transport(AgentActionCode::Load, run.floor.pick, 1, 5);
        first->SetBehaviors(Symbol(), "LOAD;PR,2"_sym);
        const Ref<AgentAction> second = VehicleFloor::Transport(AgentActionCode::Load, run.floor.drop, 1, 5);
        second->SetBehaviors(Symbol(), "LOAD;PR,1"_sym);
        BasePlugInAgent& agv = run.vehicle("Agv1", {{run.floor.pick.Id(), {first}}, {run.floor.drop.Id(), {second}}},
                                           CvPlugInFunctionUnit("WAIT_UNIT"_sym, "W"_sym));
        run.floor.Simulate();

        List<Symbol> loads;
        for (const WatchedBehaviour::Note& note : run.floor.Watch(agv).NotesOf("Ended")) {
            if (note.Code == AgentActionCode::Load)
                loads.push_back(note.WorkPoint);
        }
        const List<Symbol> expected =
            ranksByPriority ? List<Symbol>{"Drop"_sym, "Pick"_sym} : List<Symbol>{"Pick"_sym, "Drop"_sym};
        EXPECT_EQ(loads, expected) << ranksByPriority;
    }
}

TEST_F(BatteryVehicleRun, TwoVehiclesOfOneAgentTakeAPartEachAndLoadForTheFullTime)
{
    floor.AddParts(floor.pick, 2);
    const BasePlugInAgent::ActionTable actions{{floor.pick.Id(), {pickAndDrop(1, 30)}}};
    BasePlugInAgent& first = vehicle("Agv1", actions, CvPlugInFunctionUnit("WAIT_UNIT"_sym, "W"_sym));
    BasePlugInAgent& second = vehicle("Agv2", actions, CvPlugInFunctionUnit("WAIT_UNIT"_sym, "W"_sym));
    // One follows the other onto the road once it is clear; their loads overlap for 20 s.
    floor.Simulate();

    for (const BasePlugInAgent* agv : {&first, &second}) {
        int loads = 0;
        for (const auto& [status, span, attribute] : StatusRecords(*agv)) {
            if (status == LOADING) {
                ++loads;
                EXPECT_EQ(span, 30.0) << agv->Id();
            }
        }
        EXPECT_EQ(loads, 1) << agv->Id();
        const List<WatchedBehaviour::Note> ends = floor.Watch(*agv).NotesOf("Ended");
        ASSERT_FALSE(ends.IsEmpty());
        EXPECT_EQ(ends.back().Code, AgentActionCode::Unload) << agv->Id();
        EXPECT_EQ(agv->CountLoadedPart(Symbol()), 0) << agv->Id();
    }
}

/// Two vehicles below their minimum after a trip each: the second, done at the drop at 65 s, waits there while the
/// first comes the other way along the road from the pick-up, until 70 s, and drives the 50 m home by 95 s with 90 %.
/// It charges from then on only, 6 % at 0.1 % a second to its minimum by 155 s and on to full by 195 s: the wait is no
/// charging time.
TEST_F(BatteryVehicleRun, AVehicleThatWaitsOnItsWayHomeChargesOnlyOnceItIsThere)
{
    definition->Parameters().AddProperty("PowerConsumption"_sym, 10.0);
    definition->Parameters().AddProperty("MinimumChargeRate"_sym, 96.0);
    definition->Parameters().AddProperty("ChargingSpeed"_sym, 6.0);
    floor.AddParts(floor.pick, 2);
    const BasePlugInAgent::ActionTable actions{{floor.pick.Id(), {pickAndDrop(1, 30)}}};
    vehicle("Agv1", actions, VehicleFloor::ChargePoint("W"));
    BasePlugInAgent& second = vehicle("Agv2", actions, VehicleFloor::ChargePoint("W"));
    floor.Simulate();

    constexpr int IDLING = 104;
    EXPECT_THAT(StatusRecords(second),
                ElementsAre(Record{MOVING, 10, ""}, Record{LOADING, 30, ""}, Record{TRANSPORTING, 15, ""},
                            Record{UNLOADING, 10, ""}, Record{IDLING, 5, ""}, Record{MOVING, 25, ""},
                            Record{UNDEFINED, 100, "Charging"}));
    List<Transit> charges;
    for (const Transit& end : endsOf(floor.Watch(second)))
        if (end.Code == AgentActionCode::AgentWork)
            charges.push_back(end);
    EXPECT_THAT(charges, ElementsAre(Transit{"Ended", 155, AgentActionCode::AgentWork, "ChargeRate[%]:96"},
                                     Transit{"Ended", 195, AgentActionCode::AgentWork, "ChargeRate[%]:100"}));
    // Its move home, started again after the wait, held one registration of its battery's handler, which went with
    // the move's end: with its charges done, it holds none.
    EXPECT_FALSE(second.HasRepeatEvent());
}

} // namespace
} // namespace quorvik::engine::behaviour_testing
