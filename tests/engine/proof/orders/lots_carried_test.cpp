#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "support/factory_builder.h"

#include "models/document/document.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A saw cuts a shelf every 10 s for either of two drills, each boring one in 10 s and each with a porter of its own,
/// who walks the 15 m from the saw's dock to her drill's at 1 m/s; she takes what waits for her drill when she is back
/// at the saw. The plan is two shelves and then a lot of two. The first porter takes the first shelf to the drill by
/// 25 s and the second porter the second to the second drill by 35 s: the first order is made by 45 s.
nlohmann::json shelvesForTwoDrillsAndTheirPorters()
{
    return nlohmann::json::parse(R"({"name": "Shelves for two drills",
 "masters": {"products": [{"name": "Shelf"}], "workingHourGroups": [{"name": "Team"}]},
 "assets": {"agents": [{"name": "Porter", "model": "Worker_Standard"}, {"name": "Porter2", "model": "Worker_Standard"}],
   "members": [{"name": "Porter", "agent": 0, "workingHourGroup": 0, "count": 1},
               {"name": "Porter2", "agent": 1, "workingHourGroup": 0, "count": 1}]},
 "layouts": [{"name": "Hall", "size": "30,20", "unit": 2, "stations": [
   {"name": "Saw", "x": 0, "y": 0, "h": 2, "v": 2, "ports": [{"name": "Saw dock", "x": 2, "y": 1,
     "arcs": [{"name": "Saw-Mid", "dest": "Hall::0", "twoway": true}]}]},
   {"name": "Drill", "x": 17, "y": 0, "h": 2, "v": 2, "ports": [{"name": "Drill dock", "x": 0, "y": 1,
     "arcs": [{"name": "Drill-Mid", "dest": "Hall::0", "twoway": true}]}]},
   {"name": "Drill2", "x": 12, "y": 5, "h": 2, "v": 2, "ports": [{"name": "Drill2 dock", "x": 0, "y": 1,
     "arcs": [{"name": "Drill2-Mid", "dest": "Hall::0", "twoway": true}]}]}],
   "nodes": [{"name": "Mid", "x": 12, "y": 1, "arcs": []}]}],
 "productionProcesses": [{"name": "Flow", "productIndexes": [0], "processes": [
   {"name": "Cut", "inputs": [{"materials": [{"id": "Cut-raw", "name": "Cut-raw", "quantity": 1}]}],
    "outputs": [{"dest": "Flow:1", "materials": [{"id": "Cut-out", "name": "Cut-out", "production": 1, "quantity": 1}]}]},
   {"name": "Bore", "outputs": [{"materials": [{"production": 1}]}]}]}],
 "stationActivities": [{"station": "Hall:0", "process": "Flow:0", "worktime": 10},
   {"station": "Hall:1", "process": "Flow:1", "worktime": 10}, {"station": "Hall:2", "process": "Flow:1", "worktime": 10}],
 "transportActivities": [
   {"enabled": true, "station": "Hall:0", "process": "Flow:0", "nextStation": "Hall:1", "nextProcess": "Flow:1",
    "assignments": "0"},
   {"enabled": true, "station": "Hall:0", "process": "Flow:0", "nextStation": "Hall:2", "nextProcess": "Flow:1",
    "assignments": "1"}],
 "renderingCondition": {"productionSchedules": [{"goals": [{"product": "Shelf", "production": 4}],
   "orders": [{"product": "Shelf", "lotsize": 2}, {"product": "Shelf", "lotsize": 2, "aslot": true}]}]}})");
}

using LotsCarried = DrawnFactory;

/// The third shelf, the lot's first piece, is cut by 30 s, while the first order's second shelf is still on its way to
/// the second drill: the first porter, at her drill since 25 s, is sent for it under the first order, and so the lot is
/// taken up at her drill too. The fourth shelf, cut by 40 s, is the lot's as well, and waits for her rather than go
/// with the second porter, free at the second drill since 35 s: back at the saw at 45 s, she takes both to her drill by
/// 60 s, which bores them by 80 s. Before, the second porter took the fourth to the second drill, which took the lot
/// up, and the first drill waited for good for the lot's other piece, holding the third: the run stood still with
/// three shelves made.
TEST_F(LotsCarried, APieceOfALotTakenToADrillUnderAnEarlierOrderTakesTheLotUpThere)
{
    runToTheEnd(shelvesForTwoDrillsAndTheirPorters());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 80);
    EXPECT_EQ(made("Drill"), 3);
    EXPECT_EQ(made("Drill2"), 1);
    std::vector<double> ends;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        ends.push_back(order.EndTime.value_or(-1));
    EXPECT_EQ(ends, (std::vector<double>{45, 80}));
}

/// The same saw, cutting a shelf every 9 s, and one porter for both drills, who serves them in turn and takes along
/// what waits for the drill when she is at the saw; the plan is three shelves and then a lot of two. She takes the
/// first shelf to the first drill by 24 s and is back at 39 s, where the second and third wait with the fourth, the
/// lot's first piece, cut at 36 s: she takes all three to the second drill by 54 s, the fourth counted there under the
/// first order, and so the lot is taken up there. The second drill bores the first order's two by 74 s; the fifth
/// shelf, cut at 45 s, goes with her at 69 s to the second drill too, by 84 s, and the lot is bored by 94 s. Before,
/// the fourth, loaded beside the parts she was sent for, left the lot free: the first drill, next in turn, took it up
/// with the fifth, and the second drill held the fourth for good: the run stood still at 94 s with four shelves made.
TEST_F(LotsCarried, APieceOfALotLoadedBesideAnEarlierOrdersPartsTakesTheLotUpWhereItGoes)
{
    nlohmann::json project = shelvesForTwoDrillsAndTheirPorters();
    project["assets"]["agents"].erase(1);
    project["assets"]["members"].erase(1);
    project["transportActivities"][1]["assignments"] = "0";
    project["stationActivities"][0]["worktime"] = 9;
    project["renderingCondition"]["productionSchedules"][0]["goals"][0]["production"] = 5;
    project["renderingCondition"]["productionSchedules"][0]["orders"][0]["lotsize"] = 3;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 94);
    EXPECT_EQ(made("Drill"), 1);
    EXPECT_EQ(made("Drill2"), 4);
    std::vector<double> ends;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        ends.push_back(order.EndTime.value_or(-1));
    EXPECT_EQ(ends, (std::vector<double>{74, 94}));
}

/// The same saw, cutting a shelf every 5 s, one porter for both drills, which bore a shelf in 30 s, and two lots of
/// four. The shelf's name is not its id: a carrier judges the lots by the part's id, which the processes list, and so
/// the run goes as it does where the name is the id, the eight shelves made. Before, the lot checks looked the name up
/// among the drill's inputs, found no such part and let everything pass: the porter took three of the second lot's
/// shelves to the first drill beside the first lot, the second drill took the second lot up with its fourth, and the
/// run stood still at 140 s with five shelves made, the first drill holding the three for good.
TEST_F(LotsCarried, APartWhoseNameIsNotItsIdIsCarriedAsOneNamedByItsId)
{
    const auto drawing = [](bool isNamedApart) {
        nlohmann::json project = shelvesForTwoDrillsAndTheirPorters();
        project["assets"]["agents"].erase(1);
        project["assets"]["members"].erase(1);
        project["transportActivities"][1]["assignments"] = "0";
        project["stationActivities"][0]["worktime"] = 5;
        project["stationActivities"][1]["worktime"] = 30;
        project["stationActivities"][2]["worktime"] = 30;
        nlohmann::json& schedule = project["renderingCondition"]["productionSchedules"][0];
        schedule["goals"][0]["production"] = 8;
        schedule["orders"] = nlohmann::json::parse(R"([{"product": "Shelf", "lotsize": 4, "aslot": true},
            {"product": "Shelf", "lotsize": 4, "aslot": true}])");
        if (isNamedApart)
            project["productionProcesses"][0]["processes"][0]["outputs"][0]["materials"][0]["name"] = "Cut out";
        return project;
    };
    runToTheEnd(drawing(false));
    const double period = result->BaseResult->Period;
    const int drill = made("Drill");
    const int drill2 = made("Drill2");
    EXPECT_EQ(result->BaseResult->Production, 8);
    runToTheEnd(drawing(true));
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, period);
    EXPECT_EQ(made("Drill"), drill);
    EXPECT_EQ(made("Drill2"), drill2);
}

/// The saw cuts a shelf in 20 s for three orders, of one, one and three shelves, none of them a lot. The first porter
/// carries for both drills and runs the second, which bores a shelf in 30 s; the second porter runs the first drill,
/// which bores one in 20 s and keeps to the process it worked last, so that each order becomes a lot order as that
/// drill takes it up. The first shelf goes to the first drill, the second and third, made for the second and third
/// orders, together to the second drill, both counted there under the second order, the drill's next. The second
/// drill chooses its bore for the second order with the third shelf and waits for the porter, who is away carrying
/// the last two shelves to the first drill. That drill takes the third order up meanwhile: the second drill holds a
/// piece of it, taken for the bore of the second order, and the second shelf, which only the third order can still
/// use, so it is put in charge of the third order as well and bores that shelf after the other. The first drill bores
/// the first order's shelf and two of the third's, the second drill two shelves. Before, only the pieces of the order
/// that waited free counted: the second drill, holding none, was left out, and the run stood still with its second
/// shelf never bored, four of five made.
TEST_F(LotsCarried, APieceOfAnOrderTakenForAnotherOrdersWorkPutsItsDrillInChargeOfTheOrderBecomingALot)
{
    nlohmann::json project = shelvesForTwoDrillsAndTheirPorters();
    project["transportActivities"][1]["assignments"] = "0";
    nlohmann::json& activities = project["stationActivities"];
    activities[0]["worktime"] = 20;
    activities[1]["worktime"] = 20;
    activities[1]["behavior"] = "SP1";
    activities[1]["assignments"] = "1";
    activities[2]["worktime"] = 30;
    activities[2]["assignments"] = "0";
    nlohmann::json& schedule = project["renderingCondition"]["productionSchedules"][0];
    schedule["goals"][0]["production"] = 5;
    schedule["orders"] = nlohmann::json::parse(R"([{"product": "Shelf", "lotsize": 1},
        {"product": "Shelf", "lotsize": 1}, {"product": "Shelf", "lotsize": 3}])");
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(made("Drill"), 3);
    EXPECT_EQ(made("Drill2"), 2);
}

} // namespace
} // namespace quorvik::engine::proof
