#include "engine/proof/example_files.h"
#include "engine/proof/factory_runs.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace quorvik::engine::proof {
namespace {

namespace fs = std::filesystem;

/// Vehicles on their own paths whose speed is 0 or less: they cross their paths in no time, and load and unload as
/// they do at any speed.
class VehicleWithoutSpeed : public testing::Test
{
protected:
    VehicleWithoutSpeed()
    {
        models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    }
    ~VehicleWithoutSpeed() override { fs::remove_all(folder); }

    /// The example with the speed of its one vehicle agent set to the given text.
    static nlohmann::json exampleAt(const char* name, const char* speed)
    {
        nlohmann::json project = ReadProject(ExamplesFolder() / name);
        for (nlohmann::json& property : project["assets"]["agents"][0]["properties"]) {
            if (property["name"] == "Speed")
                property["value"] = speed;
        }
        return project;
    }

    /// The figures of a run that completed, or else of one that came to a standstill.
    const models::BaseResult& run(const nlohmann::json& document, bool standsStill = false)
    {
        const Ref<models::Project> project = models::Project::Load(document.dump());
        SetSeed(*project, 1);
        project->SetId(7);
        RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = "no-speed", .SlotFolder = folder},
                             ProjectConverter());
        result = std::make_unique<models::RenderingResult>(models::ExecMode::Minimum);
        const auto error = protocol.Execute(*result, *project, std::nullopt);
        if (standsStill)
            RequireStandstill(*result, error);
        else
            RequireEnded(*result, error);
        return *result->BaseResult;
    }

    fs::path folder = fs::temp_directory_path() / ("quorvik-no-speed-" + std::to_string(::getpid()));
    std::unique_ptr<models::RenderingResult> result;
};

/// The AGV on call of the examples, set to 0 or to a negative speed, is at the rack the moment it sets off, which is
/// the moment the two blanks are ready there: it takes both on at once, as its units have no work time, and drops
/// them at the drill in the same instant. Only the drill's time is left: 10 s a blank, both drilled by 20 s, and the
/// stations work 0 + 20 of 2 x 20 s.
TEST_F(VehicleWithoutSpeed, AnAgvOnCallFetchesWhatIsReadyAtTheInstantItSetsOff)
{
    for (const char* speed : {"0", "-1"}) {
        SCOPED_TRACE(speed);
        const models::BaseResult& figures = run(exampleAt("agv-on-call-to-the-drill", speed));
        EXPECT_EQ(figures.Production, 2);
        EXPECT_EQ(figures.Period, 20.0);
        EXPECT_DOUBLE_EQ(figures.WorkRateOfStation, 0.5);
    }
}

/// The timetabled AGV is held at its bay until its one departure at 60 s, and is then at the drill at once: the
/// blanks are drilled from 60 s to 80 s, and the stations work 0 + 20 of 2 x 80 s.
TEST_F(VehicleWithoutSpeed, ATimetabledAgvLeavesOnTimeAndArrivesAtOnce)
{
    const models::BaseResult& figures = run(exampleAt("agv-timetabled-to-the-drill", "0"));
    EXPECT_EQ(figures.Production, 2);
    EXPECT_EQ(figures.Period, 80.0);
    EXPECT_DOUBLE_EQ(figures.WorkRateOfStation, 0.125);
}

/// The kanban carrier of the shelves, set to 0, goes round its loop in no time. It takes the saw's first lot to the
/// drill the moment the fifth board is cut, at 65 s, and the drill, which then never waits for a lot, bores the 20
/// boards in 20 x 37 s: 65 + 20 x 37 = 805 s, the 4 s of the carrier's trip at 2 m/s gone. While it has nothing to
/// fetch it goes round once at each instant that something happens, not for ever at one.
TEST_F(VehicleWithoutSpeed, AKanbanCarrierGoesRoundInNoTimeAndOnceAnInstant)
{
    for (const char* speed : {"0", "1e300"}) {
        SCOPED_TRACE(speed);
        const models::BaseResult& figures = run(exampleAt("kanban-pulled-shelves", speed));
        EXPECT_EQ(figures.Production, 20);
        EXPECT_EQ(figures.Period, 805.0);
    }
}

/// Belts whose speed is 0 or less carry their parts in no time, and still queue them in front of a full station.
class BeltWithoutSpeed : public VehicleWithoutSpeed
{
protected:
    /// The example's belt laid as a loop: from the first station's port to the second's, on to a corner and back.
    /// What the second station has no room for rides past it and comes round again.
    static nlohmann::json laidAsLoop(nlohmann::json project)
    {
        nlohmann::json& layout = project["layouts"][0];
        const std::string hall = layout["name"];
        layout["size"] = "30,20";
        nlohmann::json& stations = layout["stations"];
        stations[0]["ports"][0]["arcs"] = {{{"name", "Out run"}, {"dest", hall + ":1:0"}}};
        stations[1]["ports"][0]["arcs"] = {{{"name", "Return run"}, {"dest", hall + "::0"}}};
        stations[1]["inputBufferSize"] = 1;
        layout["nodes"] = {{{"name", "Corner"},
                            {"x", 10.0},
                            {"y", 10.0},
                            {"arcs", {{{"name", "Back run"}, {"dest", hall + ":0:0"}}}}}};
        project["assets"]["agents"][0]["operationArea"] =
            hall + ":Out run," + hall + ":Return run," + hall + ":Back run";
        return project;
    }

    /// The pies' accumulating belt with units that keep the order in which the oven puts pies on.
    static nlohmann::json inFifoOrder(nlohmann::json project)
    {
        nlohmann::json& belt = project["assets"]["agents"][0];
        belt["properties"].push_back({{"type", "INTEGER"}, {"name", "INPUT_COUNT"}, {"value", "20"}});
        belt["units"][0]["name"] = "INPUT_FIFO_UNIT";
        belt["units"][1]["name"] = "OUTPUT_FIFO_UNIT";
        return project;
    }
};

/// Straight belts at 0 or less take nothing of the 10 s that 20 m at 2 m/s took: the loaves and the pies, baked every
/// 20 s, reach the table as they come out, and the table, 30 s a piece, works from 20 s without a gap: 20 + 8 x 30 =
/// 260 s, the stations 160 + 240 of 2 x 260 s. The boards, cut every 13 s, reach the drill at once: 13 + 7 x 37 s.
/// At a speed too small to speak of the 20 m take longer than the day, and nothing comes off the belt.
TEST_F(BeltWithoutSpeed, AStraightBeltCarriesInNoTimeAndACrawlingOneNotAtAll)
{
    const struct
    {
        const char* example;
        int production;
        double period;
    } belts[] = {
        {"bakery-belt", 8, 260.0}, {"pies-on-an-accumulating-belt", 8, 260.0}, {"shelves-on-a-belt", 7, 272.0}};
    for (const auto& belt : belts) {
        for (const char* speed : {"0", "-1"}) {
            SCOPED_TRACE(std::string(belt.example) + " at " + speed);
            const models::BaseResult& figures = run(exampleAt(belt.example, speed));
            EXPECT_EQ(figures.Production, belt.production);
            EXPECT_EQ(figures.Period, belt.period);
        }
        SCOPED_TRACE(belt.example);
        const models::BaseResult& crawling = run(exampleAt(belt.example, "1e-9"));
        EXPECT_EQ(crawling.Production, 0);
        EXPECT_EQ(crawling.Period, 86400.0);
    }
    EXPECT_DOUBLE_EQ(run(exampleAt("bakery-belt", "0")).WorkRateOfStation, 400.0 / 520.0);
}

/// A belt in a loop that moves in no time, or so fast that the clock cannot tell, would carry a board that the busy
/// drill has no room for round and round at one instant. The drill's unit keeps it at the drill instead, as it comes
/// round, until the drill has room: the drill then works from the first board without a gap, 13 + 7 x 37 = 272 s.
/// So for the pies, in either kind of unit: 20 + 8 x 30 = 260 s.
TEST_F(BeltWithoutSpeed, ALoopInNoTimeKeepsAtAFullStationWhatWouldGoRoundForEver)
{
    for (const char* speed : {"0", "1e300"}) {
        SCOPED_TRACE(speed);
        const models::BaseResult& boards = run(laidAsLoop(exampleAt("shelves-on-a-belt", speed)));
        EXPECT_EQ(boards.Production, 7);
        EXPECT_EQ(boards.Period, 272.0);
    }
    for (const bool isFifo : {false, true}) {
        SCOPED_TRACE(isFifo ? "fifo units" : "load and unload units");
        nlohmann::json pies = laidAsLoop(exampleAt("pies-on-an-accumulating-belt", "0"));
        const models::BaseResult& figures = run(isFifo ? inFifoOrder(pies) : pies);
        EXPECT_EQ(figures.Production, 8);
        EXPECT_EQ(figures.Period, 260.0);
    }
}

/// Pies that no unit of the loop takes off ride round for as long as the run goes on. In no time they go round at
/// most twice at each instant, so the run comes to a standstill, with no pie boxed. So too where the oven bakes in no
/// time and puts them on at the first instant of the run, when the clock could still tell the steps of a belt at 1e300
/// m/s.
TEST_F(BeltWithoutSpeed, PartsThatNoUnitTakesGoRoundOnlyTwiceAnInstant)
{
    for (const char* speed : {"0", "1e300"}) {
        for (const int bakingTime : {20, 0}) {
            SCOPED_TRACE(std::string(speed) + " m/s, baked in " + std::to_string(bakingTime) + " s");
            nlohmann::json pies = laidAsLoop(exampleAt("pies-on-an-accumulating-belt", speed));
            pies["assets"]["agents"][0]["units"][1]["tables"][0]["rows"][0][1]["value"] = "tart";
            pies["stationActivities"][0]["worktime"] = bakingTime;
            EXPECT_EQ(run(pies, true).Production, 0);
        }
    }
}

} // namespace
} // namespace quorvik::engine::proof
