#include "engine/proof/drawings.h"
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
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

using LeadTimes = DrawnFactory;

/// Ten pins are wanted: three cuts of three, and a fourth that is a third of a batch and cuts the one pin still
/// wanted, at 30, 60, 90 and 120 s. Leaves come every 20 s. Hinge k waits for its second pin: hinges 1 to 5 are
/// pressed from 30, 60, 70, 90 and 120 s, the last done at 130 s. The press has nothing at all until the first leaf
/// at 20 s, and then waits with too few parts 10 + 20 + 10 + 20 s.
///
/// A hinge's lead time runs from the earliest input among its own steps and those of the parts in it, each process
/// counted by the first step met: the hinge's first part at the press is a pin, and the wire of that pin was begun
/// at 0, 0, 30, 60 and 60 s. The flow log writes one line a stop, ending with the part it went into; the statistics
/// sample the hinges made and the parts waiting at each station every minute and at the end.
TEST_F(LeadTimes, PinsCutThreeAtATimeAreJoinedTwoAtATime)
{
    runToTheEnd(hinges());
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 130);
    EXPECT_EQ(spans("Pin cutter")["Working"], 120);
    EXPECT_EQ(made("Pin cutter"), 4);
    EXPECT_EQ(spans("Leaf mill")["Working"], 100);
    auto press = spans("Hinge press");
    EXPECT_EQ(press["Working"], 50);
    EXPECT_EQ(press["Idling/NoInputPartsRequired"], 20);
    EXPECT_EQ(press["Idling/InsufficientInputParts"], 60);

    std::map<std::string, double> madeOf;
    for (const Ref<models::ProcessInfo>& process : result->Summary.Processes)
        for (const auto& [part, count] : process->Productions)
            madeOf[std::string(part.Text())] = count.value_or(-1);
    EXPECT_EQ(madeOf, (std::map<std::string, double>{{"Hinge", 5}, {"Leaf", 5}, {"Pin", 10}}));

    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 40}, {0, 70}, {30, 80}, {60, 100}, {60, 130}}));
    EXPECT_EQ(TotalLeadTime(*result), 40 + 70 + 50 + 40 + 70);

    std::vector<std::vector<double>> pinsAtThePress; // arrived, begun, ended
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.PartId == "Pin"_sym)
                    pinsAtThePress.push_back({log.ArrivedTimes.back().value_or(-1),
                                              log.StartWorkTimes.back().value_or(-1),
                                              log.EndWorkTimes.back().value_or(-1)});
    std::sort(pinsAtThePress.begin(), pinsAtThePress.end());
    EXPECT_EQ(pinsAtThePress, (std::vector<std::vector<double>>{{30, 30, 40},
                                                                {30, 30, 40},
                                                                {30, 60, 70},
                                                                {60, 60, 70},
                                                                {60, 70, 80},
                                                                {60, 70, 80},
                                                                {90, 90, 100},
                                                                {90, 90, 100},
                                                                {90, 120, 130},
                                                                {120, 120, 130}}));

    const std::string flow = report(models::LogMode::FlowLog);
    std::istringstream lines(flow);
    std::string line;
    int cutterLines = 0;
    int pressLines = 0;
    while (std::getline(lines, line)) {
        cutterLines += line.find("\tPin cutter\tHinge press\tCut pins raw\t") != std::string::npos;
        pressLines += line.find("\tHinge press\t\t") != std::string::npos;
    }
    EXPECT_EQ(cutterLines, 10) << flow;
    EXPECT_EQ(pressLines, 15) << flow;

    // Sampled each minute and at the end: hinges made so far, and the parts waiting before each station.
    const std::string statistics = report(models::LogMode::StatisticalData);
    EXPECT_NE(statistics.find("Time,\"Hinge\"\r\n0,0\r\n60,1\r\n120,4\r\n130,5\r\n"), std::string::npos) << statistics;
    EXPECT_NE(statistics.find("\r\n60,2,4,1,1\r\n120,1,2,0,0\r\n130,0,0,0,0\r\n"), std::string::npos) << statistics;

    const std::string leadTimes = report(models::LogMode::Leadtimes);
    EXPECT_NE(leadTimes.find("\tHinge flow:0\tCut pins\tPin cutter\tPin cutter\tHinge flow:2\tPress hinge\tHinge "
                             "press\tHinge press\t30\t50\t80\r\n"),
              std::string::npos)
        << leadTimes;
}

/// The same hinges with the leaf mill's process named as where a hinge's lead time starts and the press's as where
/// it ends, the second mark in small letters. The pins, of the same product, count by its marks too, so only the leaf's
/// start at the mill counts: a hinge's leaf was begun at 0, 20, 40, 60 and 80 s.
TEST_F(LeadTimes, MarkedProcessesDecideWhereAHingesLeadTimeStartsAndEnds)
{
    nlohmann::json project = hinges();
    nlohmann::json& processes = project["productionProcesses"][0]["processes"];
    processes[1]["name"] = "Mill leaf@S";
    processes[2]["name"] = "Press hinge@e";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    std::vector<std::pair<double, double>> leads;
    for (const models::LeadTimeInfo& hinge : result->LeadTimes) {
        leads.emplace_back(hinge.Starttime, hinge.Endtime);
        EXPECT_EQ(hinge.StartProcessName.Text(), "Mill leaf@S");
        EXPECT_EQ(hinge.EndStationName.Text(), "Hinge press");
    }
    EXPECT_EQ(leads, (std::vector<std::pair<double, double>>{{0, 40}, {20, 70}, {40, 80}, {60, 100}, {80, 130}}));
}

/// Only a product that has left the shop has a lead time. Shelves are cut in 10 s and take 15 s to the drill, which
/// bores them in 20 s: the first is cut by 10 s, at the drill at 25 s and done at 45 s; the second is cut by 20 s and
/// waits at the drill from 35 s. A run of 30 s ends with one shelf at the drill and the other on its way there, which
/// has passed its last stop so far, and so has no lead time; one of 50 s has the first shelf's, from 0 to 45 s.
TEST_F(LeadTimes, AShelfStillOnItsWayHasNoLeadTime)
{
    using Spans = std::vector<std::pair<double, double>>;
    for (const auto& [period, made, leads] : {std::tuple{30, 0, Spans{}}, std::tuple{50, 1, Spans{{0, 45}}}}) {
        SCOPED_TRACE(period);
        test::FactoryBuilder factory;
        factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20).Transport("Cut", "Bore", 15);
        factory.Order("Shelf", 2).Period(period);
        runToTheEnd(nlohmann::json::parse(factory.Build()->SerializeToJson(false, false, false)));
        EXPECT_EQ(result->BaseResult->Production, made);
        EXPECT_EQ(LeadSpans(*result), leads);
    }
}

/// Loaves baked in 20 s and bagged in `bagging` s, three ordered, with two baked loaves waiting at the oven from the
/// start. They are logged there under the bagging they wait for, and go to the table at once.
nlohmann::json loavesInStock(int bagging)
{
    nlohmann::json project = nlohmann::json::parse(R"({
      "name": "Loaves in stock", "masters": {"products": [{"name": "Loaf"}]},
      "layouts": [{"name": "Bakery", "size": "20,10", "stations": [
        {"name": "Oven", "x": 0, "y": 0, "h": 2, "v": 2}, {"name": "Table", "x": 10, "y": 0, "h": 2, "v": 2}]}],
      "productionProcesses": [{"name": "Bread", "productIndexes": [0], "processes": [
        {"x": 40, "y": 40, "name": "Bake", "inputs": [{"materials": [{"id": "dough", "name": "Dough", "quantity": 1}]}],
         "outputs": [{"dest": "Bread:1", "materials": [{"id": "baked", "name": "Baked", "production": 1, "quantity": 1}]}]},
        {"x": 280, "y": 40, "name": "Bag", "outputs": [{"materials": [{"production": 1}]}]}]}],
      "stationActivities": [{"station": "Bakery:0", "process": "Bread:0", "worktime": 20},
                            {"station": "Bakery:1", "process": "Bread:1", "worktime": 30}],
      "renderingCondition": {"productionSchedules": [{"goals": [{"product": "Loaf", "production": 3}],
                                                      "orders": [{"product": "Loaf", "lotsize": 3}]}],
        "stationStatus": [{"station": "Bakery:0", "inventories": [{"part": "baked", "outputStock": 2}]}]}})");
    project["stationActivities"][1]["worktime"] = bagging;
    return project;
}

/// Bagged in 30 s, the two loaves from the stock are bagged from 0 to 30 and 30 to 60 s; the oven bakes the third by
/// 20 s, bagged from 60 to 90 s. Bagged in no time, the two from the stock are bagged at 0 s, the instant they are
/// logged at the oven, and the third at 20 s. Each lead time ends at the table, where its loaf is bagged, not at the
/// oven, where it waited for the bagging.
TEST_F(LeadTimes, ALoafFromTheStockAtTheOvenEndsItsLeadTimeWhenItIsBagged)
{
    using Spans = std::vector<std::pair<double, double>>;
    for (const auto& [bagging, period, leads] :
         {std::tuple{30, 90, Spans{{0, 30}, {0, 60}, {0, 90}}}, std::tuple{0, 20, Spans{{0, 0}, {0, 0}, {0, 20}}}}) {
        SCOPED_TRACE(bagging);
        runToTheEnd(loavesInStock(bagging));
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(LeadSpans(*result), leads);
        for (const models::LeadTimeInfo& loaf : result->LeadTimes)
            EXPECT_EQ(loaf.EndStationName, "Table"_sym);
    }
}

/// A saw in one hall cuts boards in 10 s for a drill in another that drills each in 20 s: the three shelves are begun
/// at 0, 10 and 20 s and drilled by 30, 50 and 70 s. Each lead time names the hall it began in and the one it ended
/// in, as the results name layouts, by their place in the project, and the report shows both in its layout columns.
TEST_F(LeadTimes, AShelfMadeInTwoHallsNamesTheHallOfItsStartAndOfItsEnd)
{
    nlohmann::json project = FactoryDrawing("Two halls", "Saw hall")
                                 .Flow("Shelf flow", "Shelf")
                                 .Step("Saw board", "Saw", 10)
                                 .Step("Drill board", "Drill", 20)
                                 .Plan({{"Shelf", 3}})
                                 .Json();
    nlohmann::json& sawHall = project["layouts"][0];
    nlohmann::json drillHall = {{"name", "Drill hall"}, {"size", "60,20"}};
    drillHall["stations"] = nlohmann::json::array({sawHall["stations"][1]});
    sawHall["stations"].erase(1);
    project["layouts"].push_back(drillHall);
    project["stationActivities"][1]["station"] = "Drill hall:0";
    runToTheEnd(project);

    EXPECT_EQ(LeadSpans(*result), (std::vector<std::pair<double, double>>{{0, 30}, {10, 50}, {20, 70}}));
    for (const models::LeadTimeInfo& shelf : result->LeadTimes) {
        EXPECT_EQ(shelf.StartLayoutId, "0"_sym);
        EXPECT_EQ(shelf.StartStationName, "Saw"_sym);
        EXPECT_EQ(shelf.EndLayoutId, "1"_sym);
        EXPECT_EQ(shelf.EndStationName, "Drill"_sym);
    }
    std::istringstream lines(report(models::LogMode::Leadtimes));
    std::string header;
    std::string first;
    std::getline(lines, header);
    std::getline(lines, first);
    EXPECT_NE(header.find("\tStartProcessName\tStartLayoutId\tStartStationId\t"), std::string::npos) << header;
    EXPECT_NE(first.find("\tSaw board\t0\tSaw\tSaw\tShelf flow:1\tDrill board\t1\tDrill\tDrill\t0\t30\t30"),
              std::string::npos)
        << first;
}

} // namespace
} // namespace quorvik::engine::proof
