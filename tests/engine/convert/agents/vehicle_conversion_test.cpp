#include "agent_fixture.h"

#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/run/project_converter.h"
#include "engine/run/qvx_service.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

namespace quorvik::engine::convert {
namespace {

using models::ExecMode;
using models::RunningStatus;

/// The shelves of the first factory with a guided vehicle from the saw to the drill, 10 m apart.
class VehicleConversion : public testing::Test
{
protected:
    VehicleConversion()
    {
        factory.Place("Saw", 0, 0).Place("Drill", 10, 0);
        factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in").Node("Park", 5, -5);
        factory.Path({"Saw-out", "Drill-in", "Park", "Saw-out"});
        factory.Member("Agv", 1, "AGV_Scheduled").Transport("Cut", "Bore", std::nullopt, "Agv");
        models::Agent& agv = *factory.MemberNamed("Agv").Agent();
        agv.SetProperties(fixture::makeProperties({{"DOUBLE", "Length", "2"},
                                                   {"DOUBLE", "Width", "1"},
                                                   {"DOUBLE", "Speed", "2"},
                                                   {"INTEGER", "MaxLoadage", "1"}}));
        agv.SetOperationArea(List<Ref<models::Arc>>{factory.PointNamed("Saw-out").Arcs().front(),
                                                    factory.PointNamed("Drill-in").Arcs().front(),
                                                    factory.PointNamed("Park").Arcs().front()});
    }

    std::unique_ptr<CpnModel> convert() { return fixture::convertProject(*factory.Build()); }

    test::FactoryBuilder factory = test::ShelfFactory();
};

TEST_F(VehicleConversion, TheFleetLaysItsLoopAndParksItsVehicle)
{
    const std::unique_ptr<CpnModel> model = convert();
    ASSERT_EQ(model->AgentDeviceManagers().Count(), 1);
    const AgentDeviceManager& manager = *model->AgentDeviceManagers().begin()->second;
    EXPECT_EQ(manager.ArcTable().Count(), 3);

    // Saw to drill: 10 m in five cells of the vehicle's length of 2 m, one second each at 2 m/s, heading along +x.
    List<std::string> cells;
    for (const Ptr<CpnTransition> cell : manager.Transitions())
        if (cell->Name().Text().find("Saw-out-") != std::string_view::npos)
            cells.push_back(fmt::format("{} {}", cell->FiringTime(), cell->Tag().value_or(-1)));
    EXPECT_EQ(cells, List<std::string>(5, "1 0"));

    // The transport gave each port a load point; the vehicle had no wait room, so the park got a wait unit.
    List<std::string> units;
    for (const auto& [id, node] : manager.Nodes())
        if (const auto mapped = node->GetMappedAgentUnits(manager.Id()))
            for (const Ptr<AgentUnit> unit : *mapped)
                units.push_back(fmt::format("{} {} {}/{}", id, unit->UnitType(), unit->LoadTable().Count(),
                                            unit->UnloadTable().Count()));
    EXPECT_EQ(units, (List<std::string>{"0\tSaw-out UNFIX_LOAD/UNLOAD_UNIT 1/0",
                                        "0\tDrill-in UNFIX_LOAD/UNLOAD_UNIT 0/1", "0\tPark WAIT_UNIT 0/0"}));
    ASSERT_EQ(manager.Devices().Count(), 1);
    const AgentDevice& vehicle = *manager.Devices().begin()->second;
    EXPECT_EQ(vehicle.WorkPoint(), "0\tPark"_sym);
    EXPECT_EQ(vehicle.Name(), "Agv"_sym);
    EXPECT_EQ(std::tuple(vehicle.Width(), vehicle.Length(), vehicle.BufferSize()), std::tuple(1.0, 2.0, 1));
}

/// The first instance of a fleet makes its manager, named after the agent; every instance of every member of the
/// fleet adds a vehicle named after its member.
TEST_F(VehicleConversion, EveryInstanceOfTheFleetsMembersIsAVehicleOfOneManager)
{
    factory.MemberNamed("Agv").SetCount(2);
    factory.MemberNamed("Agv").Agent()->SetName("Fleet");
    factory.Member("Spare", 1, "AGV_Scheduled");
    factory.MemberNamed("Spare").SetAgent(factory.MemberNamed("Agv").Agent());
    factory.Transport("Cut", "Bore", std::nullopt, "Spare");
    const std::unique_ptr<CpnModel> model = convert();
    ASSERT_EQ(model->AgentDeviceManagers().Count(), 1);
    EXPECT_TRUE(model->KanbanManagers().IsEmpty());
    const AgentDeviceManager& manager = *model->AgentDeviceManagers().begin()->second;
    EXPECT_EQ(manager.Name(), "Fleet"_sym);
    List<Symbol> names;
    for (const auto& [id, vehicle] : manager.Devices())
        names.push_back(vehicle->Name());
    EXPECT_EQ(names, (List<Symbol>{"Agv"_sym, "Agv"_sym, "Spare"_sym}));
}

/// From the park the vehicle reaches the saw before the first board is cut and finds nothing it must wait for, so
/// it goes round once: park, saw, drill, park, saw again, where the board waits, and on to the drill. From then on
/// the drill is the bottleneck.
TEST_F(VehicleConversion, TheVehicleCarriesTheBoardsToTheDrillRunAfterRun)
{
    const std::unique_ptr<CpnModel> model = convert();
    const AgentDeviceManager& manager = *model->AgentDeviceManagers().begin()->second;
    const double parkCell = manager.Model()
                                .GetCpnTransition(Symbol(fmt::format("{}.0\tPark-0\tSaw-out.agnt.trn.1", manager.Id())))
                                ->FiringTime();
    // The way from the park to a port, 7.07 m, is laid in four cells of 1.77 m.
    const double firstAtDrill = 4 * parkCell + 5 + 4 * parkCell + 4 * parkCell + 5;

    // The service converts once and runs a copy each time; the copy shares nothing that a run changes.
    QVXService facade(ProjectConverter());
    for (int round = 0; round < 2; ++round) {
        models::RenderingResult result(ExecMode::Minimum);
        facade.Execute(round == 0 ? factory.Build().Get() : nullptr, {}, result);
        ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
        EXPECT_EQ(result.BaseResult->Production, 7);
        EXPECT_NEAR(result.BaseResult->Period, firstAtDrill + 7 * 37.0, 1e-9);
    }
}

/// The vehicle leaves the saw empty at 3.5 s, as nothing is cut yet. On the way its work point is empty and the
/// saw's port its previous one; it turns to the drill's port as it enters the last of the five 1 s cells, the saw's
/// port, which it passed last, staying its previous one.
TEST_F(VehicleConversion, TheWorkPointIsEmptyBetweenNodesAndTheNextNodeOnTheLastCell)
{
    const std::unique_ptr<CpnModel> model = convert();
    const double toSaw = 4 * model
                                 ->GetCpnTransition(Symbol(fmt::format("{}.0\tPark-0\tSaw-out.agnt.trn.1",
                                                                       model->AgentDeviceManagers().begin()->first)))
                                 ->FiringTime();
    models::RenderingResult result(ExecMode::Minimum);
    const std::unique_ptr<CpnModel> copy = model->Clone(result);
    const AgentDevice& vehicle = *copy->AgentDeviceManagers().begin()->second->Devices().begin()->second;
    CpnKernel kernel(*copy, 0.0);
    List<std::string> seen;
    for (const double after : {0.5, 3.5, 4.5}) {
        kernel.ScheduleTimeEvent(
            [&, after](double) {
                seen.push_back(fmt::format("{} {}/{} {}", after, vehicle.WorkPoint(), vehicle.PreviousWorkPoint(),
                                           vehicle.Angle()));
            },
            toSaw + after, TIMER_LANE);
    }
    kernel.Simulate({}, [](double) {});
    EXPECT_EQ(seen, (List<std::string>{"0.5 /0\tSaw-out 0", "3.5 /0\tSaw-out 0", "4.5 0\tDrill-in/0\tSaw-out 0"}));
}

/// The vehicle of the fleet with a fixed lot of three boards at the saw, each loaded in 5 s.
class VehicleLots : public VehicleConversion
{
protected:
    void loadPoint(const std::string& kind, const std::string& prefix, int minimum, int maximum)
    {
        const auto point = MakeRef<models::AgentUnit>();
        point->SetName(kind);
        point->SetTarget(factory.PointNamed("Saw-out"));
        point->SetTables(List<Ref<models::AgentTable>>{
            fixture::makeTable(prefix + "LU", {{{"STRING", prefix + "LoadUnload", "LOAD"},
                                                {"STRING", prefix + "PartId", "Cut-out"},
                                                {"INTEGER", prefix + "PartNumber", std::to_string(maximum)},
                                                {"INTEGER", prefix + "MinNumber", std::to_string(minimum)},
                                                {"INTEGER", prefix + "MaxNumber", std::to_string(maximum)},
                                                {"DOUBLE", prefix + "Worktime", "5"},
                                                {"BOOL", prefix + "IsForcedWork", "false"}}})});
        models::Agent& agv = *factory.MemberNamed("Agv").Agent();
        agv.SetUnits(List<Ref<models::AgentUnit>>{point});
        agv.SetProperties(fixture::makeProperties(
            {{"DOUBLE", "Length", "2"}, {"DOUBLE", "Speed", "2"}, {"INTEGER", "MaxLoadage", "3"}}));
    }

    /// When the vehicle set off from the saw, to the tenth of a second, with how many boards, in a run of the project.
    std::string departures(double until)
    {
        const std::unique_ptr<CpnModel> model = convert();
        models::RenderingResult result(ExecMode::Minimum);
        const std::unique_ptr<CpnModel> copy = model->Clone(result);
        const AgentDevice& vehicle = *copy->AgentDeviceManagers().begin()->second->Devices().begin()->second;
        CpnKernel kernel(*copy, 0.0);
        std::string seen;
        Symbol last;
        for (int tenth = 0; tenth < until * 10; ++tenth) {
            kernel.ScheduleTimeEvent(
                [&, tenth](double) {
                    if (last == "0\tSaw-out"_sym && vehicle.WorkPoint() != last)
                        seen += fmt::format("{}{} {}", seen.empty() ? "" : ", ", tenth / 10.0,
                                            vehicle.LoadedPartPlace().Count());
                    last = vehicle.WorkPoint();
                },
                tenth / 10.0 + 0.05, TIMER_LANE);
        }
        kernel.Simulate({}, [](double) {});
        return seen;
    }
};

/// The vehicle reaches the saw at 3.5 s, before any board is cut, and waits: boards come at 13, 26 and 39 s and
/// take 5 s each to load, so it leaves with three at 44 s.
TEST_F(VehicleLots, AFixedLotWaitsForEveryBoardTheSawStillMakes)
{
    loadPoint("FIX_LOAD/UNLOAD_UNIT", "Fix_unit_", 3, 3);
    EXPECT_EQ(departures(45), "44 3");
}

/// With a board cut every second, three wait at the saw when the vehicle comes at 3.5 s: it takes the 15 s that
/// loading them needs and leaves at 18.5 s.
TEST_F(VehicleLots, AFixedLotAtHandTakesOnlyItsLoadingTime)
{
    factory.ActivityOf("Cut").SetWorktime(1);
    loadPoint("FIX_LOAD/UNLOAD_UNIT", "Fix_unit_", 3, 3);
    EXPECT_EQ(departures(20), "18.5 3");
}

/// With a lot of two to three it leaves once the second board is on, at 31 s, as the third is not at hand yet.
TEST_F(VehicleLots, ALotBetweenItsLimitsTakesOnlyWhatIsAtHand)
{
    loadPoint("UNFIX_LOAD/UNLOAD_UNIT", "Unfix_unit_", 2, 3);
    EXPECT_EQ(departures(32), "31 2");
}

} // namespace
} // namespace quorvik::engine::convert
