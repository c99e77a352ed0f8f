#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"
#include "engine/proof/theory/theory_factories.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::theory {
namespace {

/// The pie line of the examples, whose oven exit and boxing entry lie 20 m apart on one line, with an oven and a
/// boxing table of 1 s a pie each and a belt of the given model, cell length and speed; twelve pies.
nlohmann::json pieBelt(const char* model, const char* pitch, const char* speed)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "pies-on-an-accumulating-belt");
    nlohmann::json& belt = project["assets"]["agents"][0];
    belt["model"] = model;
    belt["properties"][0]["value"] = pitch;
    belt["properties"][1]["value"] = speed;
    project["stationActivities"][0]["worktime"] = 1;
    project["stationActivities"][1]["worktime"] = 1;
    SetPlan(project, {{"Apple pie", 12}});
    return project;
}

using TransportTimes = TheoryFactories;

/// A pie crosses the belt in length / speed, whatever its cells; but each cell carries one pie at a time and takes
/// cell length / speed to cross, so the belt takes a pie on at most once every pitch / speed seconds. The oven, 1 s a
/// pie, is faster than that for cells of 10 m at 2 m/s (5 s) or one cell of 20 m (10 s), and the pies wait at its
/// exit: pie k leaves at 1 + c (k - 1), arrives 10 s later and is boxed 1 s after that, the twelfth at 12 + 11 c s,
/// 67 s and 122 s. Cells of 2 m take 1 s, as fast as the oven: pie k leaves at k s and the last is boxed at 12 + 10 +
/// 1 = 23 s. At 4 m/s the crossing takes 5 s and the 2 m cells half a second: the oven paces, 12 + 5 + 1 = 18 s.
TEST_F(TransportTimes, ABeltTakesItsLengthOverItsSpeedAndCarriesAPieACellTime)
{
    struct Case
    {
        const char* Pitch;
        const char* Speed;
        double Period;
    };
    for (const char* model : {"BeltConveyor", "ConveyorAsyncFifo"})
        for (const Case& belt : {Case{"10", "2", 67}, Case{"20", "2", 122}, Case{"2", "2", 23}, Case{"2", "4", 18}}) {
            SCOPED_TRACE(std::string(model) + " " + belt.Pitch + " m at " + belt.Speed + " m/s");
            runToTheEnd(pieBelt(model, belt.Pitch, belt.Speed));
            EXPECT_EQ(result->BaseResult->Production, 12);
            EXPECT_NEAR(result->BaseResult->Period, belt.Period, 1e-6);
        }
}

/// One tow tractor at 1 m/s serves both legs of a line of three stations whose docks lie 10 m apart along a two-way
/// aisle: it brings each board from the panel saw (100 s a board) to the drill (30 s) and from the drill to the
/// packing table (10 s). Three boards. Each dock starts an arc of its own, so that it lies on the aisle at its own
/// cell rather than where the converter would attach a dock that only ends arcs.
nlohmann::json milkRun()
{
    nlohmann::json project =
        FactoryDrawing("One tractor for two legs", "Line hall")
            .Member("Line tractor", "TowTractor", 1,
                    {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "1"}}}}})
            .Flow("Shelf flow", "Packed shelf")
            .Step("Saw board", "Panel saw", 100)
            .Step("Drill board", "Drill", 30)
            .Step("Pack shelf", "Packing table", 10)
            .Transport("Saw board", "Drill board")
            .Transport("Drill board", "Pack shelf")
            .Layout({{"size", "30,10"}, {"nodes", {{{"name", "End of the aisle"}, {"x", 28}, {"y", 2}}}}})
            .Plan({{"Packed shelf", 3}})
            .Json();
    nlohmann::json& stations = project["layouts"][0]["stations"];
    const char* const docks[][3] = {{"Saw dock", "Saw lane", "Line hall:1:0"},
                                    {"Drill dock", "Drill lane", "Line hall:2:0"},
                                    {"Packing dock", "Aisle end", "Line hall::0"}};
    for (int k = 0; k < 3; ++k) {
        const auto& [dock, lane, end] = docks[k];
        stations[k].update({{"x", 10 * k}, {"h", 2}, {"v", 2}});
        stations[k]["ports"] = {
            {{"name", dock}, {"x", 1}, {"y", 2}, {"arcs", {{{"name", lane}, {"dest", end}, {"twoway", true}}}}}};
    }
    return project;
}

/// The tractor starts at the saw's dock, where its first job is. Board 1 is sawn at 100 s and at the drill at 110 s,
/// drilled by 140 s and, the tractor having waited at the drill, at the table at 150 s, packed by 160 s. The tractor
/// waits at the table until the saw calls at 200 s, drives 20 m back, and the second board is at the drill at 230 s,
/// drilled by 260 s, at the table at 270 s and packed by 280 s; the third likewise 100 s later, packed by 380 s. The
/// tractor drives 10 + 10, then twice 20 + 10 + 10 m: 100 s of driving.
TEST_F(TransportTimes, OneTractorServesBothLegsOfALineAtItsSpeed)
{
    runToTheEnd(milkRun());
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 380);
    EXPECT_EQ(spans("Drill")["Working"], 90);
    EXPECT_EQ(spans("Drill")["Idling/NoInputPartsRequired"], 110 + 90 + 90);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 100);
}

/// One operator, who keeps to the marked walkway at 1 m/s, turns shafts on a lathe (30 s) and mills their keyways on
/// a mill (45 s) by hand. Each machine's door is on the walkway, 4 m down a spur from it, and the spurs' ends lie 9 m
/// apart: 17 m from door to door, though the machines stand 9 m apart. Four shafts.
nlohmann::json walkwayCell()
{
    nlohmann::json project = FactoryDrawing("Operator on the walkway", "Shaft cell")
                                 .Member("Operator", "WorkerWithPassage", 1, nlohmann::json::parse(R"({
                                   "operationArea": "Lathe spur,Walkway,Mill spur",
                                   "properties": [{"type": "BOOL", "name": "AllTwoWay", "value": "true"}]})"))
                                 .Flow("Shaft flow", "Keyed shaft")
                                 .Step("Turn shaft", "Lathe", 30)
                                 .Activity({{"assignments", "0"}})
                                 .Step("Mill keyway", "Mill", 45)
                                 .Activity({{"assignments", "0"}})
                                 .Layout({{"size", "20,10"}})
                                 .Plan({{"Keyed shaft", 4}})
                                 .Json();
    nlohmann::json& cell = project["layouts"][0];
    cell["stations"][0].update(nlohmann::json::parse(R"({"x": 0, "y": 0, "h": 4, "v": 3,
      "ports": [{"name": "Lathe door", "x": 2, "y": 3, "arcs": [{"name": "Lathe spur", "dest": "Shaft cell::0", "twoway": true}]}]})"));
    cell["stations"][1].update(nlohmann::json::parse(R"({"x": 10, "y": 0, "h": 3, "v": 3,
      "ports": [{"name": "Mill door", "x": 1, "y": 3, "arcs": [{"name": "Mill spur", "dest": "Shaft cell::1", "twoway": true}]}]})"));
    cell["nodes"] = nlohmann::json::parse(R"([
      {"name": "Walkway west", "x": 2, "y": 7, "arcs": [{"name": "Walkway", "dest": "Shaft cell::1", "twoway": true}]},
      {"name": "Walkway east", "x": 11, "y": 7}])");
    return project;
}

/// She works at a machine's own place, its centre, and goes between it and the walkway by its door: from the lathe's
/// centre (2, 1.5) to its door's cell centre (2.5, 3.5) is sqrt(0.25 + 4) = 2.06 m, from the mill's door to its
/// centre 2 m, so a walk between the machines is 17 + 2 + 2.06 = 21.06 m. She begins at the lathe and alternates: a
/// shaft turned, a walk to the mill, its keyway milled, a walk back. Eight jobs and seven walks: 4 x 75 + 7 x 21.06
/// = 447.4 s, of which she works 300 s.
TEST_F(TransportTimes, AnOperatorOnTheWalkwayWalksItsLengthBetweenHerMachines)
{
    runToTheEnd(walkwayCell());
    EXPECT_EQ(result->BaseResult->Production, 4);
    const double walk = 17 + 2 + std::sqrt(4.25);
    EXPECT_NEAR(result->BaseResult->Period, 300 + 7 * walk, 1e-6);
    auto operatorSpans = AssetSpans(*result);
    EXPECT_EQ(operatorSpans["Working"], 300);
    EXPECT_NEAR(operatorSpans["Moving"], 7 * walk, 1e-6);
}

} // namespace
} // namespace quorvik::engine::proof::theory
