#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/vehicles/vehicle_drawings.h"

#include "engine/plugins/contracts/plug_in_codes.h"
#include "engine/run/standstill.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// One or more AGVs on call, one blank or bracket at a time, go round a one-way loop of 60 m at 1 m/s: from their
/// bay 10 m up to the blank rack, 10 m on to the drill, 10 m on to the packer and 30 m back round a corner. They
/// take blanks from the rack to the drill, which drills one in 10 s, and brackets from the drill to the packer, which
/// packs one in 5 s; three brackets. Loading and unloading take no time.
nlohmann::json agvRound(int vehicles)
{
    return FactoryDrawing("AGV round", "Bracket hall")
        .Station("Blank rack", dockedStation(10, "Rack dock", "Rack aisle", "Bracket hall:1:0"))
        .Station("Drill", dockedStation(20, "Drill dock", "Drill aisle", "Bracket hall:2:0"))
        .Station("Packer", dockedStation(30, "Pack dock", "Pack exit", "Bracket hall::1"))
        .Layout({{"nodes",
                  {{{"name", "Bay"},
                    {"x", 11},
                    {"y", 12},
                    {"arcs", {{{"name", "Bay lane"}, {"dest", "Bracket hall:0:0"}}}}},
                   {{"name", "Corner"},
                    {"x", 31},
                    {"y", 12},
                    {"arcs", {{{"name", "Return"}, {"dest", "Bracket hall::0"}}}}}}}})
        .Member("AGV", "AGV_Unscheduled", vehicles, agvOfTheBay("Bay lane,Rack aisle,Drill aisle,Pack exit,Return", 1))
        .Flow("Bracket flow", "Packed bracket")
        .Step("Pick blank", "Blank rack", std::nullopt)
        .Step("Drill bracket", "Drill", 10)
        .Step("Pack bracket", "Packer", 5)
        .Transport("Pick blank", "Drill bracket")
        .Transport("Drill bracket", "Pack bracket")
        .Plan({{"Packed bracket", 3}})
        .Json();
}

using Deliveries = DrawnFactory;

/// Nothing holds an AGV at the bay while there is work, so each goes round and round, and at each dock it unloads
/// before it loads. One AGV takes blank k from the rack at 10 + 60 (k - 1) s, 10 s later to the drill; the bracket
/// is drilled 10 s after the AGV has left, so it goes on the next round, when the AGV has unloaded the next blank:
/// brackets leave the drill at 80, 140 and 200 s, are at the packer 10 s later, and the last is packed at 215 s.
/// A second AGV follows one cell, a second, behind: the first two blanks reach the drill at 20 and 21 s, and the
/// second waits until 30 s; the round after, the first AGV brings the third blank and takes bracket 1 (at the packer
/// at 90 s), the second takes bracket 2 (at 91 s, packed after the first, by 100 s); bracket 3 goes the round after
/// that, packed by 155 s.
TEST_F(Deliveries, AgvsGoingRoundTakeEachBracketOnTheRoundAfterItsBlank)
{
    struct Case
    {
        int Vehicles;
        double Period;
        std::vector<double> Loaded;    // blanks leaving the rack
        std::vector<double> Delivered; // brackets reaching the packer
    };
    for (const Case& round : {Case{1, 215, {10, 70, 130}, {90, 150, 210}}, Case{2, 155, {10, 11, 70}, {90, 91, 150}}}) {
        SCOPED_TRACE(round.Vehicles);
        runToTheEnd(agvRound(round.Vehicles));
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(result->BaseResult->Period, round.Period);
        EXPECT_EQ(spans("Drill")["Working"], 30);
        EXPECT_EQ(spans("Packer")["Working"], 15);
        std::vector<double> loaded;
        std::vector<double> delivered;
        for (const auto& [layout, byPart] : result->FlowLogs)
            for (const auto& [id, logs] : byPart)
                for (const models::PartFlowLog& log : logs) {
                    if (log.Stations[0] == "Blank rack")
                        loaded.push_back(log.DepartureTimes[0].value_or(-1));
                    if (log.Stations[0] == "Packer")
                        delivered.push_back(log.ArrivedTimes[0].value_or(-1));
                }
        std::sort(loaded.begin(), loaded.end());
        std::sort(delivered.begin(), delivered.end());
        EXPECT_EQ(loaded, round.Loaded);
        EXPECT_EQ(delivered, round.Delivered);
    }
}

/// The AGV loads both blanks at the rack at 10 s and passes the first drill at 20 s: the order is not to be drilled
/// there, so it keeps them on board, as the routing would keep a carrier from taking them there, and puts both down
/// at the scheduled drill at 30 s, which drills them by 40 and 50 s. The first drill never works.
TEST_F(Deliveries, AnAgvCarriesThePartsOnPastADrillThatIsNotToWorkTheirOrder)
{
    runToTheEnd(agvPastAnUnscheduledDrill());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 50);
    EXPECT_EQ(spans("Drill")["Working"], 0);
    EXPECT_EQ(spans("Scheduled drill")["Working"], 20);
    std::vector<double> arrived;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations[0] == "Scheduled drill")
                    arrived.push_back(log.ArrivedTimes[0].value_or(-1));
    EXPECT_EQ(arrived, (std::vector<double>{30, 30}));
}

/// Without the schedule either drill may drill the order, so the AGV puts both blanks down at the first drill it
/// passes, at 20 s, which drills them by 30 and 40 s; the second drill never works.
TEST_F(Deliveries, AnAgvPutsThePartsDownAtTheFirstDrillWhenNoScheduleKeepsThemFromIt)
{
    runToTheEnd(agvPastAnUnscheduledDrill(false));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 40);
    EXPECT_EQ(spans("Drill")["Working"], 20);
    EXPECT_EQ(spans("Scheduled drill")["Working"], 0);
}

/// With the way on to the drill listed after the rack's, the AGV loaded at Mid kept to the first way, round and round
/// by the rack, where it has nothing to do with a blank on board and no room for another, while the drill waited: no
/// bracket was drilled by the period's end. A loaded vehicle now passes over such a round at a crossing, as one with
/// nothing on board does, where another way leads to where it may put its load down: it loads blank 1 at the rack at
/// 20 s, takes the way from Mid to the drill at 30 s and puts the blank down there at 40 s; with nothing on board it is
/// back at Mid by 50 s and keeps to the rack's way, loads blank 2 at 60 s and brings it by 80 s. Both are drilled by
/// 90 s.
TEST_F(Deliveries, ALoadedAgvAtACrossingPassesOverARoundThatMissesWhereItPutsItsLoadDown)
{
    runToTheEnd(agvAtACrossing(true));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
}

/// With the way on to the drill listed first, the AGV at Mid with nothing on board kept to it, round and round between
/// Mid and the drill's dock, where it has nothing to load, while the blanks waited at the rack: no bracket was drilled
/// by the period's end, and the account told nothing of it. A vehicle with nothing on board now passes over a way at a
/// crossing that only takes it round where it has nothing to do, where another leads to where it may load: it is at
/// the rack by 20 s and, loaded, keeps to the first way at Mid, bringing blank 1 to the drill by 40 s; back at Mid by
/// 50 s it passes over the drill's round again, and brings blank 2 by 80 s. Both are drilled by 90 s.
TEST_F(Deliveries, AnEmptyAgvAtACrossingPassesOverARoundWhereItHasNothingToDo)
{
    runToTheEnd(agvAtACrossing(true, true));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
}

/// The kanban-pulled shelves with the carrier's lanes drawn one way: from its park to a crossing, J, from J to the
/// saw's store, on to the drill's post and back to J, and from J, listed after the way to the store, to the saw's post
/// and on to the park. The carrier comes to J from its park with nothing on board, and the round of the store and the
/// drill's post, whose units list no loads, read as one where it had nothing to do: it was sent round the saw's post
/// and the park again and again, and no shelf was made in the day. At the store it loads the lot of the store's
/// kanban, so it keeps to that round, and the loop runs as in the example: 20 shelves by 809 s.
TEST_F(Deliveries, AnEmptyKanbanCarrierAtACrossingKeepsToTheRoundOfItsStoreAndPost)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    nlohmann::json& hall = project["layouts"][0];
    const auto lane = [](const char* name, const char* to) { return nlohmann::json{{"name", name}, {"dest", to}}; };
    hall["stations"][0]["ports"][0]["arcs"] = {lane("Saw-post-Park", "Hall::0")};
    hall["stations"][0]["ports"][1]["arcs"] = {lane("Saw-store-Drill-in", "Hall:1:0")};
    hall["stations"][1]["ports"][0]["arcs"] = {lane("Drill-in-J", "Hall::1")};
    hall["nodes"][0]["arcs"] = {lane("Park-J", "Hall::1")};
    hall["nodes"].push_back(
        {{"name", "J"}, {"x", 10}, {"y", 12}, {"arcs", {lane("J-store", "Hall:0:1"), lane("J-Saw-post", "Hall:0:0")}}});
    project["assets"]["agents"][0]["operationArea"] =
        "Park-J,Saw-store-Drill-in,Drill-in-J,J-store,J-Saw-post,Saw-post-Park";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 809);
}

/// The AGV of the schedule with room for one blank and the way back in its area: 30 m from the scheduled drill round
/// to its bay. The rack puts out two blanks at a time, both made for the first of two orders of one bracket, and the
/// schedule gives the first order's drilling to the second drill.
nlohmann::json agvWithASpareBlank()
{
    nlohmann::json project = agvPastAnUnscheduledDrill();
    nlohmann::json& agv = project["assets"]["agents"][0];
    agv["operationArea"] = "Bay lane,Rack aisle,Drill aisle,Way back";
    agv["properties"][2]["value"] = "1";
    project["productionProcesses"][0]["processes"][0]["outputs"][0]["materials"][0]["production"] = 2;
    SetPlan(project, {{"Drilled bracket", 1}, {"Drilled bracket", 1}});
    project["renderingCondition"]["productionSchedules"][0]["goals"] = {
        {{"product", "Drilled bracket"}, {"production", 2}}};
    return project;
}

/// The AGV takes a blank at 10 s past the first drill to the scheduled one at 30 s, which drills it by 40 s: the first
/// order is done. The AGV drives round to its bay and on to the rack, takes the spare blank, made for the first order,
/// at 70 s and puts it down at the first drill at 80 s, since that order no longer keeps it from there; the drill
/// drills it for the second order by 90 s. Before, the AGV kept the spare blank on board at each drill, as made for an
/// order that neither was to work, and the second order was never drilled: the run went on to its limit, 86,400 s, with
/// 1 of 2 made.
TEST_F(Deliveries, AnAgvPutsDownAPartOfAnOrderThatIsDoneWhereTheOrderWasNotToBeWorked)
{
    runToTheEnd(agvWithASpareBlank());
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(spans("Drill")["Working"], 10);
    EXPECT_EQ(spans("Scheduled drill")["Working"], 10);
    EXPECT_EQ(arrivalsBesides("Blank rack"),
              (std::vector<std::pair<std::string, double>>{{"Drill", 80}, {"Scheduled drill", 30}}));
}

/// The battery vehicle in the AGV's place, taking one blank in each move, from a rack that puts out the two blanks of
/// the first order. The move to the first drill finds no blank that it may put down there, so the vehicle takes one to
/// the scheduled drill at 30 s, which begins the first order's one bracket there: that order is then done for the
/// drilling, and the move to the first drill, which comes first, takes the spare blank. Round by the way back to the
/// bay, the vehicle is at the rack at 70 s and puts the blank down at the first drill at 80 s, drilled for the second
/// order by 90 s. Before, that move took no blank of the first order still, and the vehicle took the spare blank round
/// to the scheduled drill instead, at 90 s, drilled by 100 s.
TEST_F(Deliveries, ABatteryVehicleTakesOnAPartOfAnOrderThatIsDoneForWhereTheOrderWasNotToBeWorked)
{
    nlohmann::json project = agvPastAnUnscheduledDrill(true, true);
    for (nlohmann::json& move : project["transportActivities"])
        move["behavior"] = "TW,1,0";
    project["productionProcesses"][0]["processes"][0]["outputs"][0]["materials"][0]["production"] = 2;
    SetPlan(project, {{"Drilled bracket", 1}, {"Drilled bracket", 1}});
    project["renderingCondition"]["productionSchedules"][0]["goals"] = {
        {{"product", "Drilled bracket"}, {"production", 2}}};
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(arrivalsBesides("Blank rack"),
              (std::vector<std::pair<std::string, double>>{{"Drill", 80}, {"Scheduled drill", 30}}));
}

/// The same with the battery vehicle, which has a move to each drill and picks the first that can start. With the
/// schedule, the move to the first drill finds no blank that it may put down there and cannot start, so the vehicle
/// takes the move to the scheduled drill: it loads both blanks at 10 s, drives past the first drill and puts them down
/// at 30 s, drilled by 40 and 50 s. Without it, it takes the move to the first drill, which drills them from 20 s by
/// 40 s. Before, it took both blanks to the first drill with the schedule too, which may not drill their order: the
/// run stood still at 20 s with 0 of 2 made and the blanks held there.
TEST_F(Deliveries, APlugInVehicleTakesOnlyThePartsThatItsMovePutsDownWhereTheirOrderMayBeWorked)
{
    struct Case
    {
        bool Scheduled;
        double Period;
        double AtDrill;
        double AtScheduledDrill;
        std::vector<double> Arrived;
    };
    for (const Case& drawn : {Case{true, 50, 0, 20, {30, 30}}, Case{false, 40, 20, 0, {20, 20}}}) {
        SCOPED_TRACE(drawn.Scheduled);
        runToTheEnd(agvPastAnUnscheduledDrill(drawn.Scheduled, true));
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, drawn.Period);
        EXPECT_EQ(spans("Drill")["Working"], drawn.AtDrill);
        EXPECT_EQ(spans("Scheduled drill")["Working"], drawn.AtScheduledDrill);
        std::vector<double> arrived;
        for (const auto& [layout, byPart] : result->FlowLogs)
            for (const auto& [id, logs] : byPart)
                for (const models::PartFlowLog& log : logs)
                    if (log.Stations[0] != "Blank rack")
                        arrived.push_back(log.ArrivedTimes[0].value_or(-1));
        EXPECT_EQ(arrived, drawn.Arrived);
    }
}

/// A rack puts out a blank for the saw and a blank for the drill of each bracket, and a bench joins the sawn and the
/// drilled blank in 5 s; the saw and the drill take 10 s a blank. The vehicle, with room for one blank, has a move from
/// the rack to the saw and one to the drill, and goes round a one-way loop of 60 m at 1 m/s: 10 m from its bay to the
/// rack, 10 m on to the saw, 10 m on to the drill and 30 m back. Loading and unloading take no time; two brackets.
/// `plugIn` draws a battery vehicle of a model of the user's own in place of the AGV on call.
nlohmann::json blanksForTheSawAndTheDrill(bool plugIn)
{
    FactoryDrawing drawing("Blanks for two machines", "Bracket hall");
    drawing.Station("Blank rack", dockedStation(10, "Rack dock", "Rack aisle", "Bracket hall:1:0"))
        .Station("Saw", dockedStation(20, "Saw dock", "Saw aisle", "Bracket hall:2:0"))
        .Station("Drill", dockedStation(30, "Drill dock", "Way back", "Bracket hall::0"))
        .Station("Bench", {{"x", 40}, {"h", 2}, {"v", 2}})
        .Layout({{"nodes",
                  {{{"name", "Bay"},
                    {"x", 1},
                    {"y", 2},
                    {"arcs", {{{"name", "Bay lane"}, {"dest", "Bracket hall:0:0"}}}}}}}})
        .Flow("Bracket flow", "Bracket")
        .Step("Pick blank", "Blank rack", std::nullopt, "Blank")
        .To("Saw blank")
        .To("Drill blank")
        .Step("Saw blank", "Saw", 10)
        .To("Join")
        .Step("Drill blank", "Drill", 10)
        .To("Join")
        .Step("Join", "Bench", 5);
    nlohmann::json vehicle = {{"operationArea", "Bay lane,Rack aisle,Saw aisle,Way back"},
                              {"units", {{{"name", "WAIT_UNIT"}, {"target", "Bay"}}}}};
    nlohmann::json move = nlohmann::json::object();
    if (plugIn) {
        vehicle["properties"] = {{{"type", "double"}, {"name", "MoveSpeed"}, {"value", "1"}},
                                 {{"type", "double"}, {"name", "Length"}, {"value", "1"}}};
        drawing.Member("AGV", "AdvancedAgv2", 1, vehicle);
        move = {{"behavior", "TW,1,0"}};
    } else {
        vehicle["properties"] = {{{"type", "double"}, {"name", "Speed"}, {"value", "1"}},
                                 {{"type", "double"}, {"name", "Length"}, {"value", "1"}},
                                 {{"type", "integer"}, {"name", "MaxLoadage"}, {"value", "1"}}};
        drawing.Member("AGV", "AGV_Unscheduled", 1, vehicle);
    }
    return drawing.Transport("Pick blank", "Saw blank", move)
        .Transport("Pick blank", "Drill blank", move)
        .Plan({{"Bracket", 2}})
        .Json();
}

/// The move to the saw comes first, and takes the saw's blanks: at the saw at 20 s and, once round, at 80 s, sawn by
/// 30 and 90 s. Then the move to the drill takes the drill's: at the drill at 150 s and, round again, at 210 s,
/// drilled by 160 and 220 s, and the second bracket is joined by 225 s. The AGV takes each blank only to the machine
/// that it was put out for; the battery vehicle does as well. Before, its move to the saw took all four blanks there,
/// at 20, 80, 140 and 200 s, the drill never had one, and the run stood still at 200 s with 0 of 2 made.
TEST_F(Deliveries, AVehicleTakesEachBlankToTheMachineThatItWasPutOutFor)
{
    for (const bool plugIn : {false, true}) {
        SCOPED_TRACE(plugIn);
        runToTheEnd(blanksForTheSawAndTheDrill(plugIn));
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, 225);
        EXPECT_EQ(spans("Saw")["Working"], 20);
        EXPECT_EQ(spans("Drill")["Working"], 20);
        std::vector<std::pair<std::string, double>> atTheMachines;
        for (const auto& [station, time] : arrivalsBesides("Blank rack"))
            if (station != "Bench")
                atTheMachines.emplace_back(station, time);
        EXPECT_EQ(atTheMachines, (std::vector<std::pair<std::string, double>>{
                                     {"Drill", 150}, {"Drill", 210}, {"Saw", 20}, {"Saw", 80}}));
    }
}

/// The two battery vehicles of the examples as they stand: each drives 20 m from its bay to the rack at 2 m/s, loads
/// both blanks there in 10 s and sets off with them. The blanks leave the rack when the loading ends, at 20 s, and the
/// flow log says so, as it does for every other carrier.
TEST_F(Deliveries, APlugInVehicleLogsTheBlanksLeavingTheRackWhenItHasLoadedThem)
{
    for (const char* example : {"battery-agv-round-the-corner", "battery-cart-to-the-drill"}) {
        SCOPED_TRACE(example);
        runToTheEnd(ReadProject(ExamplesFolder() / example));
        std::vector<std::optional<double>> left;
        for (const auto& [layout, byPart] : result->FlowLogs)
            for (const auto& [id, logs] : byPart)
                for (const models::PartFlowLog& log : logs)
                    if (log.Stations[0] == "Blank rack")
                        left.push_back(log.DepartureTimes[0]);
        EXPECT_EQ(left, (std::vector<std::optional<double>>{20.0, 20.0}));
    }
}

} // namespace
} // namespace quorvik::engine::proof
