#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// Two AGVs on call, each carrying one blank, go round a one-way loop of 60 m at 1 m/s in cells of their own length,
/// 1 m: from their parking bay 10 m up to the blank rack, 20 m along the aisle to the drill, and 30 m back by the
/// return corner. Loading and unloading take no time, and the drill bores a blank in 10 s; six brackets are wanted.
nlohmann::json agvLoop()
{
    nlohmann::json project = FactoryDrawing("Two AGVs on a loop", "Bracket shop")
                                 .Member("Loop AGV", "AGV_Unscheduled", 2, nlohmann::json::parse(R"({
              "operationArea": "Bay lane,Shop aisle,Drill exit,Return aisle",
              "properties": [{"type": "double", "name": "Speed", "value": "1"}, {"type": "double", "name": "Length", "value": "1"},
                             {"type": "integer", "name": "MaxLoadage", "value": "1"}],
              "units": [{"name": "WAIT_UNIT", "target": "Parking bay"}]})"))
                                 .Flow("Bracket flow", "Drilled bracket")
                                 .Step("Pick blanks", "Blank rack", std::nullopt)
                                 .Step("Drill brackets", "Drill press", 10)
                                 .Transport("Pick blanks", "Drill brackets")
                                 .Layout({{"size", "40,20"}})
                                 .Plan({{"Drilled bracket", 6}})
                                 .Json();
    nlohmann::json& shop = project["layouts"][0];
    shop["stations"][0].update(nlohmann::json::parse(R"({"x": 10, "y": 0, "h": 2, "v": 2,
      "ports": [{"name": "Rack dock", "x": 1, "y": 2, "arcs": [{"name": "Shop aisle", "dest": "Bracket shop:1:0"}]}]})"));
    shop["stations"][1].update(nlohmann::json::parse(R"({"x": 30, "y": 0, "h": 2, "v": 2,
      "ports": [{"name": "Drill dock", "x": 1, "y": 2, "arcs": [{"name": "Drill exit", "dest": "Bracket shop::1"}]}]})"));
    shop["nodes"] = nlohmann::json::parse(R"([
      {"name": "Parking bay", "x": 11, "y": 12, "arcs": [{"name": "Bay lane", "dest": "Bracket shop:0:0"}]},
      {"name": "Return corner", "x": 31, "y": 12, "arcs": [{"name": "Return aisle", "dest": "Bracket shop::0"}]}])");
    return project;
}

using AgvLoops = DrawnFactory;

/// The vehicles of this agent keep to the direction of the arcs they are given, so the loop is drawn one way round.
/// The first AGV sets off at once; the second follows one cell behind, a second later, since a cell holds one
/// vehicle. Each takes a blank at the rack at 10 and 11 s and brings it to the drill 20 s later, at 30 and 31 s, and
/// nothing stops them at the bay: they are back at the rack every 60 s, at 70 and 71 s, and at 130 and 131 s. The
/// drill works 30 to 50, 90 to 110 and 150 to 170 s.
TEST_F(AgvLoops, TwoAgvsOnALoopEachBringOneBlankARound)
{
    runToTheEnd(agvLoop());
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_EQ(result->BaseResult->Period, 170);
    EXPECT_EQ(spans("Drill press")["Working"], 60);
    std::vector<double> loaded;
    std::vector<double> delivered;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs) {
                if (log.Stations[0] == "Blank rack")
                    loaded.push_back(log.DepartureTimes[0].value_or(-1));
                else
                    delivered.push_back(log.ArrivedTimes[0].value_or(-1));
            }
    std::sort(loaded.begin(), loaded.end());
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(loaded, (std::vector<double>{10, 11, 70, 71, 130, 131}));
    EXPECT_EQ(delivered, (std::vector<double>{30, 31, 90, 91, 150, 151}));
}

/// The same loop with timetabled AGVs, whose parking bay has departures at 1, 3 and 5 minutes. A departure lets one
/// vehicle go and moves the timetable on to the next, so three blanks make the round, loaded 10 s after each
/// departure and at the drill 20 s later; the next departure would be at 0:01 of the next day, after the run's day,
/// and the three other blanks stay at the rack.
nlohmann::json timetabledLoop()
{
    nlohmann::json project = agvLoop();
    nlohmann::json& agv = project["assets"]["agents"][0];
    agv["model"] = "AGV_Scheduled";
    agv["tables"] = nlohmann::json::parse(R"([{"name": "TransportTable", "rows": [
        [{"type": "STRING", "name": "Time", "value": "0:01:00"}], [{"type": "STRING", "name": "Time", "value": "0:03:00"}],
        [{"type": "STRING", "name": "Time", "value": "0:05:00"}]]}])");
    return project;
}

/// When the blanks left the rack, in order.
std::vector<double> loadedAtTheRack(const models::RenderingResult& result)
{
    std::vector<double> loaded;
    for (const auto& [layout, byPart] : result.FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations[0] == "Blank rack" && log.DepartureTimes[0])
                    loaded.push_back(log.DepartureTimes[0].value());
    std::sort(loaded.begin(), loaded.end());
    return loaded;
}

TEST_F(AgvLoops, ATimetableSendsOneAgvPerDeparture)
{
    runToTheEnd(timetabledLoop());
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 86400);
    EXPECT_EQ(loadedAtTheRack(*result), (std::vector<double>{70, 190, 310}));
    EXPECT_EQ(spans("Drill press")["Working"], 30);
}

/// The timetable is kept by the clock. Begun at 0:04, a day to run, the loop has missed the departures at 0:01 and
/// 0:03: the first AGV leaves at 0:05 and loads at 310 s, and the next departures are at 0:01 and 0:03 of the next
/// day, loaded at 86,470 and 86,590 s; the one at 0:05 comes after the day. Begun at 0:01 of the second day, the run
/// keeps the departures of that day: 86,470, 86,590 and 86,710 s.
TEST_F(AgvLoops, ARunBegunAfterADepartureWaitsForTheNextByTheClock)
{
    for (const auto& [start, loads] : {std::pair{240.0, std::vector<double>{310, 86470, 86590}},
                                       std::pair{86460.0, std::vector<double>{86470, 86590, 86710}}}) {
        SCOPED_TRACE(start);
        nlohmann::json project = timetabledLoop();
        nlohmann::json& parameters = project["renderingCondition"]["renderingParameters"];
        parameters["currentTime"] = start;
        parameters["period"] = start + 86400;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(loadedAtTheRack(*result), loads);
    }
}

} // namespace
} // namespace quorvik::engine::proof
