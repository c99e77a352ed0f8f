#pragma once

#include "engine/proof/example_files.h"
#include "engine/proof/factory_runs.h"

#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/kanban.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/run/project_converter.h"
#include "engine/run/standstill.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {

/// Kanban loops that no example shows, drawn as an engineer would and run as the application runs them. Each figure
/// below is worked out from the drawing before the run.
class KanbanFactory : public FactoryRunTest
{
protected:
    KanbanFactory() : FactoryRunTest("kanban") {}

    /// Twenty shelves off the ring of the saw, the planer and the drill: the planer's first lot at the drill at
    /// 93 + sqrt(4^2 + 6^2) / 2 s, and the drill, the slowest, boring the twenty without a gap.
    void expectTwentyShelvesOffTheRingBy96Point6()
    {
        EXPECT_EQ(result->BaseResult->Production, 20);
        EXPECT_NEAR(result->BaseResult->Period, 93 + std::sqrt(52.0) / 2 + 20 * 37, 1e-5);
        EXPECT_EQ(made("Saw"), 20);
        EXPECT_EQ(made("Planer"), 20);
        EXPECT_EQ(spans("Drill")["Working"], 20 * 37);
    }

    /// When the station's parts, or those of that id, left it, in order.
    std::vector<double> departures(const char* station, const char* partId = nullptr) const
    {
        std::vector<double> departures;
        for (const auto& [id, logs] : result->FlowLogs.At("0"_sym))
            for (const models::PartFlowLog& log : logs)
                if (log.Stations.Count() >= 1 && log.Stations[0] == station && log.DepartureTimes[0] &&
                    (!partId || log.PartId == partId))
                    departures.push_back(log.DepartureTimes[0].value());
        std::sort(departures.begin(), departures.end());
        return departures;
    }
    /// When the press's blanks left it, in order.
    std::vector<double> pressDepartures() const { return departures("Blanking press"); }

    /// The shelves of the examples with a way from the saw's store back to the park, and the carrier's area given in
    /// the order in which its ways are tried, run to a period's end.
    void runShelvesWithAFork(const char* area, double period)
    {
        nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
        project["layouts"][0]["stations"][0]["ports"][1]["arcs"].push_back(
            {{"name", "Saw-store-Park"}, {"dest", "Hall::0"}, {"twoway", true}});
        project["assets"]["agents"][0]["operationArea"] = area;
        project["renderingCondition"]["renderingParameters"]["period"] = period;
        runToTheEnd(project);
    }

    /// No shelf made, the saw's fifteen boards cut, and the end's account telling each of the lines.
    void expectFifteenBoardsAndTold(std::initializer_list<std::string> lines)
    {
        EXPECT_EQ(result->BaseResult->Production, 0);
        EXPECT_EQ(made("Saw"), 15);
        expectTold(lines);
    }
};

inline nlohmann::json& kanbanCell(nlohmann::json& project, const char* name)
{
    for (nlohmann::json& cell : project["assets"]["agents"][0]["tables"][0]["rows"][0])
        if (cell["name"] == name)
            return cell["value"];
    throw std::runtime_error(name);
}

inline nlohmann::json& postCell(nlohmann::json& project, const char* name)
{
    for (nlohmann::json& cell : project["assets"]["agents"][0]["units"][0]["tables"][0]["rows"][0])
        if (cell["name"] == name)
            return cell["value"];
    throw std::runtime_error(name);
}

/// The bracket loop whose card is made at the bender on a timetable instead of coming back from it.
inline nlohmann::json timetabledBins(const std::string& behaviour)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    postCell(project, "InitialInventory") = "0";
    nlohmann::json& units = project["assets"]["agents"][0]["units"];
    nlohmann::json benderPost = units[0];
    benderPost["target"] = "Bracket shop:Bender in";
    units.push_back(benderPost);
    for (nlohmann::json& cell : units[1]["tables"][0]["rows"][0]) {
        if (cell["name"] == "Behavior")
            cell["value"] = behaviour;
    }
    return project;
}

/// The shelves of the examples worked where each order is one batch, with orders of these lots.
inline void workInBatches(nlohmann::json& project, std::initializer_list<int> lots)
{
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    nlohmann::json& orders = project["renderingCondition"]["productionSchedules"][0]["orders"];
    orders = nlohmann::json::array();
    for (const int lot : lots)
        orders.push_back({{"product", "Shelf"}, {"lotsize", lot}});
}

/// The bracket loop with a production kanban in place of the withdrawal kanban.
inline nlohmann::json productionCard(int cards)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    kanbanCell(project, "Type") = "Production";
    postCell(project, "InitialInventory") = std::to_string(cards);
    return project;
}

inline nlohmann::json slowSaw()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["stationActivities"][0]["worktime"] = 37;
    project["stationActivities"][1]["worktime"] = 13;
    return project;
}

/// The shelves of the examples with a planer (Hall:2, 5 s a board) on the carrier's one-way ring, Park, saw's post,
/// saw's store, planer's way in, post and store, drill, Park, a production post of two cards of five and a store at
/// either machine, and a withdrawal post at the planer and the drill. Each store starts with one withdrawal card of
/// each loop it holds the lots of. With `cutOutsToTheDrill` the saw cuts each board into a cut-out for the drill and a
/// plank for the planer, and one kanban system serves three loops, saw to drill, saw to planer and planer to drill;
/// without, the planer planes the saw's cut-out for the drill, and the system serves saw to planer and planer to drill.
inline nlohmann::json planerOnTheRing(bool cutOutsToTheDrill)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    nlohmann::json& processes = project["productionProcesses"][0]["processes"];
    processes[0]["outputs"] = nlohmann::json::parse(
        R"([{"dest": "Flow:2", "materials": [{"id": "Plank", "name": "Plank", "quantity": 1, "production": 1}]}])");
    if (cutOutsToTheDrill)
        processes[0]["outputs"].insert(processes[0]["outputs"].begin(), nlohmann::json::parse(R"(
            {"dest": "Flow:1", "materials": [{"id": "Cut-out", "name": "Cut-out", "quantity": 1, "production": 1}]})"));
    processes.push_back(nlohmann::json::parse(R"({"name": "Plane", "outputs": [
        {"dest": "Flow:1", "materials": [{"id": "Planed", "name": "Planed", "quantity": 1, "production": 1}]}]})"));
    nlohmann::json& layout = project["layouts"][0];
    layout["nodes"][0]["arcs"] = nlohmann::json::parse(R"([{"name": "Park-Saw-post", "dest": "Hall:0:0"}])");
    nlohmann::json& stations = layout["stations"];
    stations[0]["ports"][0]["arcs"] = nlohmann::json::parse(R"([{"name": "Saw-post-Saw-store", "dest": "Hall:0:1"}])");
    stations[0]["ports"][1]["arcs"] = nlohmann::json::parse(R"([{"name": "Saw-store-Planer-in", "dest": "Hall:2:0"}])");
    stations[1]["ports"][0]["arcs"] = nlohmann::json::parse(R"([{"name": "Drill-in-Park", "dest": "Hall::0"}])");
    stations.push_back(nlohmann::json::parse(R"({"name": "Planer", "x": 2, "y": 12, "h": 2.0, "v": 2.0, "ports": [
        {"name": "Planer-in", "arcs": [{"name": "Planer-in-Planer-post", "dest": "Hall:2:1"}]},
        {"name": "Planer-post", "x": 2.0, "arcs": [{"name": "Planer-post-Planer-store", "dest": "Hall:2:2"}]},
        {"name": "Planer-store", "x": 4.0, "arcs": [{"name": "Planer-store-Drill-in", "dest": "Hall:1:0"}]}]})"));
    project["stationActivities"].push_back({{"station", "Hall:2"}, {"process", "Flow:2"}, {"worktime", 5.0}});
    nlohmann::json& transports = project["transportActivities"];
    const auto transport = [](const char* station, const char* process, const char* next, const char* nextProcess) {
        return nlohmann::json{{"enabled", true},     {"station", station},         {"process", process},
                              {"nextStation", next}, {"nextProcess", nextProcess}, {"assignments", "0"}};
    };
    if (!cutOutsToTheDrill)
        transports.clear();
    transports.push_back(transport("Hall:0", "Flow:0", "Hall:2", "Flow:2"));
    transports.push_back(transport("Hall:2", "Flow:2", "Hall:1", "Flow:1"));
    nlohmann::json& carrier = project["assets"]["agents"][0];
    carrier["operationArea"] = "Park-Saw-post,Saw-post-Saw-store,Saw-store-Planer-in,Planer-in-Planer-post,"
                               "Planer-post-Planer-store,Planer-store-Drill-in,Drill-in-Park";
    nlohmann::json& units = carrier["units"];
    const nlohmann::json sawPost = units[0];
    const nlohmann::json drillPost = units[1];
    const nlohmann::json sawStore = units[3];
    for (const auto& [unit, target] :
         {std::pair{drillPost, "Planer-in"}, std::pair{sawPost, "Planer-post"}, std::pair{sawStore, "Planer-store"}}) {
        nlohmann::json added = unit;
        added["target"] = target;
        units.push_back(added);
    }
    return project;
}

} // namespace quorvik::engine::proof
