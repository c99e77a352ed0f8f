/*
 * Runs small factories from a builder through conversion and the engine and checks the results
 * that come out: status, production, period, logs and summary. Each test shapes a project, mostly
 * the fixture's two-step line or the shelf factory, hands it to the fixture's run helper and reads
 * the result the helper keeps. Where a test compares whole results, it compares their JSON export
 * with the wall-clock times cut out. One test goes around the engine: it converts a project and
 * feeds the material flow by hand.
 */
#include "base/text.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/model/cpn_model.h"
#include "engine/run/line_converter.h"
#include "engine/run/material_flow.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/document.h"
#include "models/reports/rendering_result_extentions.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include <unistd.h>

namespace quorvik::engine {
namespace {

using models::ExecMode;
using models::RunningStatus;
using testing::ElementsAre;
using testing::StartsWith;

/// Runs projects through the engine's own converter, as the application does.
class EngineRunTest : public testing::Test
{
protected:
    EngineRunTest()
    {
        // Untroubled, this line turns until 10, 20 and 30 s and mills until 30, 50 and 70 s. The
        // tests on the period and on breakdowns rest on these times, so a change to a duration or
        // to the order size changes what they must expect.
        factory.Product("P").Step("Turn", "S1", 10).Step("Mill", "S2", 20).Order("P", 3).Seed(11);
        folder = std::filesystem::temp_directory_path() / ("quorvik-engine-run-" + std::to_string(::getpid()));
    }
    ~EngineRunTest() override { std::filesystem::remove_all(folder); }

    models::RenderingResult& run(models::Project& project, ExecMode mode,
                                 const std::optional<std::string>& patch = std::nullopt)
    {
        // Results are held by pointer, so a reference returned for an earlier run stays valid when
        // the list grows. Tests rely on this when they compare two or three runs side by side.
        results.push_back(std::make_unique<models::RenderingResult>(mode));
        // Overwritten by each run, so it tells of the latest one only.
        lastError = protocol.Execute(*results.back(), project, patch);
        return *results.back();
    }

    /// The whole result as exported, without the wall-clock times, which differ from run to run.
    static std::string exported(const models::RenderingResult& result)
    {
        std::ostringstream json;
        models::RenderingResultExtentions::WriteJson(result, json);
        // The match runs from the key up to the next comma and leaves that comma in place. What
        // remains is good for comparing two exports as text, not for parsing. Being static, the
        // pattern is compiled once.
        static const std::regex WALL_CLOCK(R"re("(ConvertTime|RenderingTime)":[^,]*)re");
        return std::regex_replace(json.str(), WALL_CLOCK, "");
    }

    test::FactoryBuilder factory;
    std::filesystem::path folder;
    RunProtocol protocol{{.MaxThreadsOfReactor = 1, .SemaphoreName = "engine", .SlotFolder = folder},
                         ProjectConverter()};
    List<std::unique_ptr<models::RenderingResult>> results;
    std::optional<std::string> lastError;
};

TEST_F(EngineRunTest, TheLineMakesItsGoalAndIsSummedUp)
{
    // The handle that Build returns is a temporary which lives to the end of this statement, long
    // enough for the run. Tests that run one project several times hold it in a Ref instead.
    const models::RenderingResult& result = run(*factory.Build(), ExecMode::All);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    ExpectTheLineSummedUp(result);
}

TEST_F(EngineRunTest, APeriodCutsTheRunShort)
{
    // The cut at 45 s falls between the end of the first part at 30 s and that of the second at 50
    // s, so just one counts as produced.
    factory.Period(45);
    const Ref<models::Project> project = factory.Build();
    const models::RenderingResult& all = run(*project, ExecMode::All);
    ASSERT_EQ(all.RunningStatus, RunningStatus::Completed) << all.Message.value_or("");
    EXPECT_EQ(all.BaseResult->Production, 1);
    EXPECT_THAT(all.Summary.Times, ElementsAre(0.0, 45.0));
    // The log is closed at the time of the cut itself, although no step ends between 30 and 45 s.
    EXPECT_EQ(all.PartLogs.Values().front().Back().Time, 45.0);

    // The least mode must come to the same production and period as the full one, while its part,
    // status and flow logs stay empty.
    const models::RenderingResult& minimum = run(*project, ExecMode::Minimum);
    ASSERT_EQ(minimum.RunningStatus, RunningStatus::Completed) << minimum.Message.value_or("");
    EXPECT_EQ(minimum.BaseResult->Production, 1);
    EXPECT_EQ(minimum.BaseResult->Period, 45.0);
    EXPECT_TRUE(minimum.PartLogs.IsEmpty());
    EXPECT_TRUE(minimum.StatusLogs.IsEmpty());
    EXPECT_TRUE(minimum.FlowLogs.IsEmpty());
}

TEST_F(EngineRunTest, GoalsMetAtTheStartEndTheRunThereWhateverItCollects)
{
    // Everything is made at 0 s; the first breakdown, at 300 s, is the next thing to happen, after the end.
    test::FactoryBuilder instant;
    instant.Product("P").Step("Pick", "S1", 0).Step("Pass", "S2", 0).Order("P", 3);
    instant.StationNamed("S2").SetMTBF("300");
    instant.StationNamed("S2").SetMTTR("60");
    const Ref<models::Project> project = instant.Build();
    // The modes differ in what they collect, and none of that may move the end of the run.
    for (const ExecMode mode : {ExecMode::Minimum, ExecMode::PartLog, ExecMode::StatusLog, ExecMode::All}) {
        const models::RenderingResult& result = run(*project, mode);
        ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
        EXPECT_EQ(result.BaseResult->Production, 3);
        // A run that went on to its next event before ending would tell 300 here. The mode is
        // printed as a number to show which pass of the loop failed.
        EXPECT_EQ(result.BaseResult->Period, 0.0) << static_cast<int>(mode);
    }
}

TEST_F(EngineRunTest, AProjectWithoutLayoutsIsAbortedByTheEngine)
{
    const Ref<models::Project> project = factory.Build();
    project->Layouts().Clear();
    const models::RenderingResult& result = run(*project, ExecMode::All);
    EXPECT_EQ(result.RunningStatus, RunningStatus::Aborted);
    EXPECT_THAT(result.Message.value_or(""), StartsWith("FoorPlan is not defined."));
    // A fault is not told as a factory that stood still.
    EXPECT_FALSE(result.CameToAStandstill);
    // The abort is told through the result's status and message; the error that Execute returns
    // stays unset.
    EXPECT_FALSE(lastError);
}

TEST_F(EngineRunTest, APatchedRunLeavesTheNextPlainRunAsTheFirst)
{
    const Ref<models::Project> project = factory.Build();
    // All three runs use this one project object under one id, so the patch is the only thing that
    // sets the second run apart.
    project->SetId(3);
    const models::RenderingResult& first = run(*project, ExecMode::All);
    ASSERT_EQ(first.RunningStatus, RunningStatus::Completed) << first.Message.value_or("");
    // A model converted from a patched copy must not serve the plain project afterwards.
    const models::RenderingResult& patched =
        run(*project, ExecMode::All, R"([{"op":"replace","path":"/name","value":"Patched"}])");
    ASSERT_EQ(patched.RunningStatus, RunningStatus::Completed) << patched.Message.value_or("");
    const models::RenderingResult& third = run(*project, ExecMode::All);
    ASSERT_EQ(third.RunningStatus, RunningStatus::Completed) << third.Message.value_or("");
    // Compares everything exported but the wall-clock times, so a leftover of the patched run
    // would show in any other field too, not just in the name.
    EXPECT_EQ(exported(third), exported(first));
    EXPECT_EQ(patched.Project, "Patched");
    EXPECT_EQ(third.Project, first.Project);
}

TEST_F(EngineRunTest, OneSeedGivesOneResultEvenWithDispersedWork)
{
    // The dispersion leaves the turning time to random draws. Equal exports then show that the
    // second run drew the same numbers as the first, rather than that nothing was drawn.
    factory.ActivityOf("Turn").SetDispersion(3);
    const Ref<models::Project> project = factory.Build();
    const models::RenderingResult& first = run(*project, ExecMode::All);
    const models::RenderingResult& second = run(*project, ExecMode::All);
    ASSERT_EQ(first.RunningStatus, RunningStatus::Completed) << first.Message.value_or("");
    // The seed set in the fixture is reported back with the result.
    EXPECT_EQ(first.Seed, 11);
    EXPECT_EQ(exported(second), exported(first));
}

TEST_F(EngineRunTest, EveryOutputIsCollectedWhileWorkersWorkAndCarry)
{
    test::FactoryBuilder worked = test::ShelfFactory();
    worked.Member("Ann").Assign("Ann", "Cut").Assign("Ann", "Bore");
    test::FactoryBuilder carried = test::ShelfFactory();
    carried.Member("Bob").Transport("Cut", "Bore", 5, "Bob");
    // The loop variable hides the fixture's own factory, which takes no part in this test.
    // Pointers let both builders be used in place, without copying them into the list.
    for (test::FactoryBuilder* factory : {&worked, &carried}) {
        const models::RenderingResult& result = run(*factory->Build(), ExecMode::All);
        ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
        EXPECT_EQ(result.BaseResult->Production, 7);
        EXPECT_EQ(result.Summary.AssetStatuses.Count(), 1);
        // One lead time for each of the seven shelves.
        EXPECT_EQ(result.LeadTimes.Count(), 7);
        // Some snapshot shows the person.
        bool isSeen = false;
        // One snapshot with an asset in it, in any layout, is enough.
        for (const auto& [layoutId, logs] : result.StatusLogs) {
            for (const models::StatusLog& log : logs)
                isSeen = isSeen || !log.Assets.empty();
        }
        EXPECT_TRUE(isSeen);
    }
}

TEST_F(EngineRunTest, ATowTractorDrivesBetweenDocksOfOneNameOverThePaths)
{
    // Both docks are called "Dock", as a script may write them. The tractor must still drive from the one to the other,
    // 3 m down the saw's spur, 20 m along the aisle and 3 m up the drill's, rather than stand at the saw's dock.
    test::FactoryBuilder hauled = test::ShelfFactory();
    // Port places count from their station: the drill stands at 20, 0, so its dock at 1, 2 lies at
    // 21, 2 in the hall, 3 m from the node East at 21, 5.
    hauled.Place("Drill", 20, 0)
        .Port("Saw", "Dock", 1, 2)
        .Port("Drill", "Dock", 1, 2)
        .Node("West", 1, 5)
        .Node("East", 21, 5)
        .Path({"West", "East"})
        .Member("Tug", 1, "TowTractor")
        .Transport("Cut", "Bore", std::nullopt, "Tug");
    const std::pair<const char*, const char*> spurs[] = {{"Saw", "West"}, {"Drill", "East"}};
    for (const auto& [station, node] : spurs) {
        // The dock is reached through its station, since a search by the name Dock would fit both.
        models::Port& dock = *hauled.StationNamed(station).Ports().front();
        const auto spur = dock.Arcs().AddNew(std::string(station) + " spur");
        spur->SetDestination(hauled.PointNamed(node));
        // The arc starts at the dock and ends at the node. One way only, it would lead out of the
        // drill's dock but never into it.
        spur->SetTwoway(true);
    }

    const models::RenderingResult& result = run(*hauled.Build(), ExecMode::All);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 7);
}

TEST_F(EngineRunTest, AWorkerOnAMilkRunIsLoggedOnHerRounds)
{
    test::FactoryBuilder milkRun = test::ShelfFactory();
    milkRun.Place("Drill", 20, 0)
        .Port("Saw", "Saw-out")
        .Port("Drill", "Drill-in", 20, 0)
        .Path({"Saw-out", "Drill-in"})
        .Member("Ann");
    const auto route = MakeRef<models::StaticTransportActivity>();
    route->TransportMaterials().Add(MakeRef<models::Part>("Cut-out", "Cut-out"));
    route->Assignments().Add(models::Share<models::Member>(milkRun.MemberNamed("Ann")));
    // Each round takes one piece at the saw and leaves one at the drill, so seven shelves need at
    // least seven rounds.
    for (const auto& [port, load, unload] : {std::tuple("Saw-out", 1, 0), std::tuple("Drill-in", 0, 1)}) {
        models::TransportWork& stop = *route->TransportWorks().AddNew();
        stop.SetLocation(milkRun.PointNamed(port));
        models::Operation& operation = *stop.Operations().AddNew();
        operation.Load = load;
        operation.Unload = unload;
    }
    milkRun.Hall().StaticTransportActivities().Add(route);

    const models::RenderingResult& result = run(*milkRun.Build(), ExecMode::All);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 7);
    int assetRecords = 0;
    for (const auto& [layoutId, logs] : result.StatusLogs) {
        for (const models::StatusLog& log : logs)
            assetRecords += log.Assets.Count();
    }
    // Counts asset entries over all snapshots of all layouts; more than seven means more than one
    // entry per shelf on average.
    EXPECT_GT(assetRecords, 7);
}

TEST_F(EngineRunTest, TheLeadTimeTableGivesAnOrderNoMoreRowsThanItsSize)
{
    models::RenderingResult converted(ExecMode::All);
    // Converts the project without running it, so the lead times below are made up by the test and
    // not simulated.
    const std::unique_ptr<CpnModel> model = ProjectConverter()({}, *factory.Build(), converted, std::nullopt);
    ASSERT_EQ(model->Plan().PrdInstructions().Count(), 1);
    // This size is the limit under test: four instances are entered below, one more than the order
    // has.
    ASSERT_EQ(model->Plan().PrdInstructions()[0]->InputSize(), 3);

    MaterialFlow flow(*model, "hour");
    LeadTimeTable table;
    for (const int instance : {1, 2, 3, 4}) {
        const std::string id = std::to_string(instance);
        flow.Parse("P\tTurn\tS1\t\t" + id + "\t0\t0\t3600\t3600");
        LeadTime& leadTime = table.GetOrAdd("P"_sym).emplace_back(models::IdText(Symbol(id)));
        // Instance n takes n hours in seconds. The table is written in hours, so the first row
        // ends in start 0, lead time 1 and end 1.
        leadTime.Times = {0.0, 3600.0 * instance};
    }
    const List<std::string> lines = Split(flow.ToString(table), '\n');
    // The header, three rows and what follows the last line break.
    ASSERT_EQ(lines.Count(), 5);
    // Lines end in a carriage return and a line feed; splitting at the feed leaves the return on
    // each row.
    EXPECT_TRUE(lines[0].ends_with("\tStartProductingTime(hour)\tLeadTime(hour)\tEndProductingTime(hour)\r"));
    EXPECT_TRUE(lines[1].starts_with("P\t1\t"));
    EXPECT_TRUE(lines[1].ends_with("\t0\t1\t1\r"));
    EXPECT_TRUE(lines[3].starts_with("P\t3\t"));
    // Writing takes the lead times it prints out of the table: three of the four are gone and the
    // one beyond the order's size is left.
    EXPECT_EQ(table.At("P"_sym).Count(), 1);
}

TEST_F(EngineRunTest, BreakdownsShowInTheStatusLogsAndTheSummary)
{
    factory.StationNamed("S2").SetMTBF("30");
    factory.StationNamed("S2").SetMTTR("5");
    const models::RenderingResult& result = run(*factory.Build(), ExecMode::All);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 3);
    // Without breakdowns the last part would be milled at 10 + 3 x 20 = 70 s, so anything above
    // that is time lost to repairs.
    EXPECT_GT(result.BaseResult->Period, 70.0);
    const models::StationInfo& drill = result.Summary.StationStatuses.At("S2"_sym);
    ASSERT_EQ(drill.Statuses.Count(), 1);
    EXPECT_GT(drill.Statuses[0].Count(), 1);
    // The plant figures are percentages of the time available.
    const List<List<models::StatusLog>> layouts = result.StatusLogs.Values();
    // The list of layouts is kept in a local so that the logs walked here outlive the loop's range
    // expression.
    for (const models::StatusLog& log : layouts.front()) {
        // The rate is optional, and entries without one are passed over.
        if (log.OperationRateOfStations) {
            EXPECT_GE(*log.OperationRateOfStations, 0.0);
            EXPECT_LE(*log.OperationRateOfStations, 100.0);
        }
    }
}

} // namespace
} // namespace quorvik::engine
