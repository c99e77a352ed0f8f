/*
 * Runs small factories through conversion and simulation and compares the production and the
 * period with times worked out by hand. The shelf factory makes seven shelves, each cut for 13 s
 * and bored for 37 s, and the tests vary who or what brings the boards to the drill. Two tests
 * also convert the project on their own, to look at the device commands that the run will carry
 * out. The status is asserted before the figures, so a failed run reports its message first.
 */
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/model/cpn_model.h"
#include "engine/run/project_converter.h"
#include "engine/run/qvx_service.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"
#include "models/results/summary_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace quorvik::engine::convert {
namespace {

using models::ExecMode;
using models::RunningStatus;

/// The shelves of the first factory, run through the whole conversion.
void run(test::FactoryBuilder& factory, models::RenderingResult& result)
{
    // The service is new on each call, so the project is converted afresh with whatever the
    // factory has gained since the last run.
    QVXService facade(ProjectConverter());
    facade.Execute(factory.Build().Get(), {}, result);
}

TEST(WorkedLine, OneWorkerCutsAndBoresEveryShelf)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Member("Ann").Assign("Ann", "Cut").Assign("Ann", "Bore");
    models::RenderingResult result(ExecMode::Minimum);
    run(factory, result);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 7);
    // One pair of hands does all 7 x (13 + 37) seconds of work.
    EXPECT_GE(result.BaseResult->Period, 350.0);
}

// The drill sets the period: it starts at 18 s, when the first board arrives, and bores without a
// break for 7 x 37 = 259 s, which ends at 277 s.
TEST(WorkedLine, AWorkerCarriesTheBoards)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Member("Ann").Transport("Cut", "Bore", 5, "Ann");
    models::RenderingResult result(ExecMode::Minimum);
    run(factory, result);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 7);
    // The first board reaches the drill 5 s after it is cut; each later one is there before the drill is free.
    EXPECT_EQ(result.BaseResult->Period, 13 + 5 + 7 * 37.0);
}

TEST(WorkedLine, AWorkerCarriesTwoBoardsAtATimeAndTakesItsTimeOverEach)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Member("Ann").Transport("Cut", "Bore", 5, "Ann");
    // The second field becomes the quantity of each load and unload work and the third its time in
    // seconds, as the commands below show.
    factory.Build()->TransportActivities().back()->SetBehavior(std::string("TW,2,30"));

    models::RenderingResult converted(ExecMode::Minimum);
    const std::unique_ptr<CpnModel> model = ProjectConverter()({}, *factory.Build(), converted, std::nullopt);
    List<Ptr<Activity>> carried;
    // The model also holds activities of other kinds; the prefix of the id picks out the
    // transports.
    for (const auto& [id, activity] : model->ActManager().Activities())
        if (id.Text().starts_with("tra."))
            carried.push_back(activity);
    ASSERT_EQ(carried.Count(), 1);
    // Flattens the commands to one entry per work, so a single comparison covers the order, place,
    // quantity and time.
    List<std::tuple<TaskCode, Symbol, int, double>> commands;
    for (const Ref<DeviceCommand>& command : carried[0]->DeviceCmnds())
        for (const Ref<Work>& work : command->Works())
            commands.push_back({command->Task(), command->WorkPlaceId(), work->Quantity, work->Time});
    EXPECT_EQ(commands, (List<std::tuple<TaskCode, Symbol, int, double>>{{TaskCode::LOAD, "0\tSaw"_sym, 2, 30.0},
                                                                         {TaskCode::UNLOAD, "0\tDrill"_sym, 2, 30.0}}));

    // The run needs these modes because the asset statuses are read below; the other runs here ask
    // for less.
    models::RenderingResult result(ExecMode::WorkLoadChartOfWorker | ExecMode::StatusLog);
    run(factory, result);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    // Seven is odd, so three full pairs are not enough: a trip with a single board must be
    // possible too.
    EXPECT_EQ(result.BaseResult->Production, 7);
    // Gathers the statuses of all assets in one set. It proves that loading and unloading occur in
    // the run, not which asset does them.
    SlotSet<std::string_view> statuses;
    for (const auto& [id, asset] : result.Summary.AssetStatuses)
        for (const models::StatusInfo& record : asset.Statuses)
            statuses.Add(models::DEVICE_STATUS_NAMES[record.Status]);
    EXPECT_TRUE(statuses.Contains("Loading"));
    EXPECT_TRUE(statuses.Contains("Unloading"));
}

TEST(WorkedLine, RoundRobinSharesTheBoardsBetweenTwoDrills)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.AlsoAt("Drill2", 37);
    factory.ActivityOf("Cut").SetBehavior("R:RR");
    models::RenderingResult result(ExecMode::Minimum);
    run(factory, result);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    // The first drill bores from 13, 50, 87 and 124 s. Drill2 gets boards 2, 4 and 6 and is done
    // at 26 + 3 x 37 = 137 s, so the first drill ends the run.
    EXPECT_EQ(result.BaseResult->Production, 7);
    // Boards 1, 3, 5 and 7 go to the first drill, which bores the last from 124 s to 161 s.
    EXPECT_EQ(result.BaseResult->Period, 161.0);
}

/// When each unit left its last process, in the order of the units.
List<double> finishTimes(const models::RenderingResult& result)
{
    List<double> times;
    for (const models::LeadTimeInfo& unit : result.LeadTimes)
        times.push_back(unit.Endtime);
    // Sorting by time frees the tests from the order in which the result lists the units.
    std::sort(times.begin(), times.end());
    return times;
}

TEST(WorkedLine, AStationPushesItsPartsOnByItselfUnlessItsTransportIsDisabled)
{
    test::FactoryBuilder factory;
    factory.Product("P").Step("A", "S1", 10).Step("B", "S2", 20).Order("P", 3).Period(1000);
    // Takes the status that the run should end with, so the same helper serves the run that is
    // meant to fail. LeadTimes is the mode that the finish times are read from.
    const auto run = [&](RunningStatus ended = RunningStatus::Completed) {
        auto result = std::make_unique<models::RenderingResult>(ExecMode::LeadTimes);
        QVXService(ProjectConverter()).Execute(factory.Build().Get(), {}, *result);
        EXPECT_EQ(result->RunningStatus, ended) << result->Message.value_or("");
        return result;
    };
    // S2 sets the pace once the first part has come through S1.
    EXPECT_EQ(finishTimes(*run()), (List<double>{30, 50, 70}));

    factory.Transport("A", "B", 15);
    // The first part now reaches S2 at 10 + 15 = 25 s and leaves at 45 s. The second is there at
    // 35 s, before S2 is free, so the 15 s count only once.
    EXPECT_EQ(finishTimes(*run()), (List<double>{45, 65, 85}));

    // With the only way to B closed, the parts stay at S1 and the run comes to a standstill.
    factory.Build()->TransportActivities().front()->SetEnabled(false);
    const auto closed = run(RunningStatus::Aborted);
    EXPECT_TRUE(closed->LeadTimes.IsEmpty());
    // An aborted run still has a base result to read, with nothing produced.
    EXPECT_EQ(closed->BaseResult->Production, 0);
}

TEST(WorkedLine, AMilkRunCarriesTheBoards)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    // The route stops at ports and not at stations, so both stations need one, and the path gives
    // Ann a way between them.
    factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in").Path({"Saw-out", "Drill-in"}).Member("Ann");
    const auto route = MakeRef<models::StaticTransportActivity>();
    // The part is a new object that shares the id of the board made by Cut.
    route->TransportMaterials().Add(MakeRef<models::Part>("Cut-out", "Cut-out"));
    route->Assignments().Add(models::Share<models::Member>(factory.MemberNamed("Ann")));
    // The order of the stops is the order of the trip: one board is loaded at the saw, then
    // unloaded at the drill. The commands checked below follow it.
    for (const auto& [port, load, unload] : {std::tuple("Saw-out", 1, 0), std::tuple("Drill-in", 0, 1)}) {
        models::TransportWork& stop = *route->TransportWorks().AddNew();
        stop.SetLocation(factory.PointNamed(port));
        models::Operation& operation = *stop.Operations().AddNew();
        operation.Load = load;
        operation.Unload = unload;
    }
    factory.Hall().StaticTransportActivities().Add(route);

    models::RenderingResult converted(ExecMode::Minimum);
    const std::unique_ptr<CpnModel> model = ProjectConverter()({}, *factory.Build(), converted, std::nullopt);
    // The milk run is the only transport of this project, so it has the number 0.
    const Ptr<Activity> trip = model->ActManager().Item("tra.0"_sym);
    ASSERT_TRUE(trip);
    ASSERT_EQ(trip->DeviceCmnds().Count(), 2);
    EXPECT_EQ(trip->DeviceCmnds()[0]->Task(), TaskCode::LOAD);
    EXPECT_EQ(trip->DeviceCmnds()[1]->Task(), TaskCode::UNLOAD);

    models::RenderingResult result(ExecMode::Minimum);
    run(factory, result);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    // The plan moves one board per trip, so reaching seven shows that the trip is repeated.
    EXPECT_EQ(result.BaseResult->Production, 7);
}

} // namespace
} // namespace quorvik::engine::convert
