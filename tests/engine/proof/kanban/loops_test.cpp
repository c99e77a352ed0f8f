#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"
#include "engine/proof/kanban/kanban_factory.h"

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
#include "models/results/status_names.h"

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
namespace {

/// Each kanban of the model's first kanban system, by name, with the names of the kanbans linked to it.
std::map<std::string, std::vector<std::string>> kanbanLinks(CpnModel& model)
{
    std::map<std::string, std::vector<std::string>> links;
    for (const auto& [name, kanban] : model.KanbanManagers().begin()->second->Kanbans())
        for (const Symbol other : kanban->LinkedKanbanNames())
            links[std::string(name.Text())].push_back(std::string(other.Text()));
    return links;
}

/// The shelves of the examples and boards of a second product, ten of each: the saw also rips a board's strip in 13 s,
/// which a planer (Hall:2) planes in 37 s. The carrier's one kanban system serves both loops, saw to drill and saw to
/// planer, on a one-way ring from its park past the saw's post and store, the drill and the planer: the saw's post has
/// two production cards of five for each of its processes, the store starts with a withdrawal card of each loop, and
/// the drill and the planer each have a withdrawal post.
nlohmann::json sawForTwoProducts()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["masters"]["products"].push_back({{"name", "Board"}});
    project["productionProcesses"].push_back(nlohmann::json::parse(R"({"name": "Boards", "productIndexes": [1],
        "processes": [
            {"x": 40, "y": 160, "name": "Rip", "inputs": [{"materials": [{"id": "Rip-raw", "name": "Rip-raw",
                                                                          "quantity": 1}]}],
             "outputs": [{"dest": "Boards:1", "materials": [{"id": "Strip", "name": "Strip", "quantity": 1,
                                                             "production": 1}]}]},
            {"x": 280, "y": 160, "name": "Plane", "outputs": [{"materials": [{"production": 1}]}]}]})"));
    nlohmann::json& layout = project["layouts"][0];
    layout["nodes"][0]["arcs"] = nlohmann::json::parse(R"([{"name": "Park-Saw-post", "dest": "Hall:0:0"}])");
    nlohmann::json& stations = layout["stations"];
    stations[0]["ports"][0]["arcs"] = nlohmann::json::parse(R"([{"name": "Saw-post-Saw-store", "dest": "Hall:0:1"}])");
    stations[0]["ports"][1]["arcs"] = nlohmann::json::parse(R"([{"name": "Saw-store-Drill-in", "dest": "Hall:1:0"}])");
    stations[1]["ports"][0]["arcs"] = nlohmann::json::parse(R"([{"name": "Drill-in-Planer-in", "dest": "Hall:2:0"}])");
    stations.push_back(nlohmann::json::parse(R"({"name": "Planer", "x": 2, "y": 12, "h": 2.0, "v": 2.0,
        "ports": [{"name": "Planer-in", "arcs": [{"name": "Planer-in-Park", "dest": "Hall::0"}]}]})"));
    project["stationActivities"].push_back({{"station", "Hall:0"}, {"process", "Boards:0"}, {"worktime", 13.0}});
    project["stationActivities"].push_back({{"station", "Hall:2"}, {"process", "Boards:1"}, {"worktime", 37.0}});
    project["transportActivities"].push_back({{"enabled", true},
                                              {"station", "Hall:0"},
                                              {"process", "Boards:0"},
                                              {"nextStation", "Hall:2"},
                                              {"nextProcess", "Boards:1"},
                                              {"assignments", "0"}});
    nlohmann::json& carrier = project["assets"]["agents"][0];
    carrier["operationArea"] = "Park-Saw-post,Saw-post-Saw-store,Saw-store-Drill-in,Drill-in-Planer-in,Planer-in-Park";
    nlohmann::json planerPost = carrier["units"][1];
    planerPost["target"] = "Planer-in";
    carrier["units"].push_back(planerPost);
    SetPlan(project, {{"Shelf", 10}, {"Board", 10}});
    return project;
}

/// The shelves of the examples with the saw, now 37 s a board, slower than the drill at 13 s. Two production cards of
/// five are enough to keep the saw cutting without a gap, 20 x 37 = 740 s: a lot is full every 185 s, long after the
/// withdrawal card is back at the store. Each lot is carried the 8 m to the drill in 4 s and bored in 65 s, so the
/// drill waits for every lot and the last is done at 740 + 4 + 65 = 809 s. The saw paces the loop; the cards do not.
TEST_F(KanbanFactory, ASlowSawPacesAKanbanLoopWhoseCardsAreNeverShort)
{
    runToTheEnd(slowSaw());
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 809);
    EXPECT_EQ(spans("Saw")["Working"], 740);
    EXPECT_EQ(spans("Saw")["Idling/NoInputPartsRequired"], 809 - 740);
    EXPECT_EQ(spans("Drill")["Working"], 20 * 13);
}

/// The shelves of the examples with a planer that planes a board for each shelf in 5 s, the carrier's one kanban
/// system serving both loops, saw to drill and planer to drill: a post of two production cards of five at either
/// machine, the store beside the saw taking the lots of both, and one withdrawal card of each loop in the store at the
/// start. Each loop keeps a card of its own: the planer's first lot is full at 25 s and the saw's at 65 s, the carrier
/// loads both and brings them to the drill at 69 s, and the drill, the slowest at 37 s a shelf, bores all twenty
/// without a gap: 69 + 20 x 37 = 809 s, as with a kanban system for each loop. Before, the second loop's withdrawal
/// card took the place of the first's, and no shelf was made.
TEST_F(KanbanFactory, OneKanbanSystemServingTwoLoopsIntoOneDrillKeepsACardForEachLoop)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["productionProcesses"][0]["processes"].push_back(nlohmann::json::parse(R"({
        "name": "Plane", "inputs": [{"materials": [{"id": "Plank-raw", "name": "Plank-raw", "quantity": 1}]}],
        "outputs": [{"dest": "Flow:1", "materials": [{"id": "Planed", "name": "Planed", "production": 1,
                                                      "quantity": 1}]}]})"));
    nlohmann::json& stations = project["layouts"][0]["stations"];
    stations[0]["ports"][1]["arcs"].push_back(
        {{"name", "Saw-store-Planer-post"}, {"dest", "Hall:2:0"}, {"twoway", true}});
    stations.push_back(nlohmann::json::parse(
        R"({"name": "Planer", "x": 2, "y": 12, "h": 2.0, "v": 2.0, "ports": [{"name": "Planer-post"}]})"));
    project["stationActivities"].push_back({{"station", "Hall:2"}, {"process", "Flow:2"}, {"worktime", 5.0}});
    project["transportActivities"].push_back({{"enabled", true},
                                              {"station", "Hall:2"},
                                              {"process", "Flow:2"},
                                              {"nextStation", "Hall:1"},
                                              {"nextProcess", "Flow:1"},
                                              {"assignments", "0"}});
    nlohmann::json& carrier = project["assets"]["agents"][0];
    carrier["operationArea"] = carrier["operationArea"].get<std::string>() + ",Saw-store-Planer-post";
    nlohmann::json planerPost = carrier["units"][0];
    planerPost["target"] = "Planer-post";
    carrier["units"].push_back(planerPost);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 809);
    EXPECT_EQ(made("Planer"), 20);
    EXPECT_EQ(spans("Planer")["Working"], 20 * 5);
    EXPECT_EQ(spans("Drill")["Working"], 20 * 37);
}

/// The ring of the saw, the planer and the drill, one kanban system serving three loops, two of them out of the saw:
/// saw to drill, saw to planer and planer to drill. Each loop has a withdrawal card of its own and a production card
/// linked to it: the saw's two loops order the same cut, so the further one's card is named by the cut and by its
/// loop's withdrawal card, and the drill's two loops are told apart by where they come from. Each loop joins the
/// withdrawal post of the station that takes its lots, the drill's or the planer's, and a run's copy of the system
/// keeps every link. Before, the saw's second production card took the place of its first, whose withdrawal card
/// still linked it, and a run's copy aborted at the start.
TEST_F(KanbanFactory, TwoLoopsOutOfTheSawKeepAProductionCardEachInARunsCopy)
{
    const Ref<models::Project> project = models::Project::Load(planerOnTheRing(true).dump());
    models::RenderingResult converted(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> model = ProjectConverter()({}, *project, converted, std::nullopt);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"W_KANBAN.Shelf.Flow:1", {"P_KANBAN.Shelf.Flow:0"}},
        {"P_KANBAN.Shelf.Flow:0", {"W_KANBAN.Shelf.Flow:1"}},
        {"W_KANBAN.Shelf.Flow:2", {"P_KANBAN.Shelf.Flow:0.Shelf.Flow:2"}},
        {"P_KANBAN.Shelf.Flow:0.Shelf.Flow:2", {"W_KANBAN.Shelf.Flow:2"}},
        {"W_KANBAN.Shelf.Flow:1.Shelf.Flow:2", {"P_KANBAN.Shelf.Flow:2"}},
        {"P_KANBAN.Shelf.Flow:2", {"W_KANBAN.Shelf.Flow:1.Shelf.Flow:2"}},
    };
    EXPECT_EQ(kanbanLinks(*model), expected);
    // The saw's card for the planer stands for a lot of five planks.
    const KanbanManager& system = *model->KanbanManagers().begin()->second;
    const Kanban& planks = *system.Kanbans().At("P_KANBAN.Shelf.Flow:0.Shelf.Flow:2"_sym);
    ASSERT_EQ(planks.Parts().Count(), 1);
    EXPECT_EQ(planks.Parts().front()->Id, "Plank"_sym);
    EXPECT_EQ(planks.Parts().front()->Quantity, 5);
    // Both withdrawal posts hand their lots to their own station.
    for (const Ptr<AgentUnit> unit : *system.getAgentUnits("WITHDRAWAL_KANBAN_POST_UNIT"_sym)) {
        const Ptr<CpnPlace> received = unit->Owner()->ReceivedPlace();
        const List<Ptr<CpnOutArc>>& arcs =
            unit.Cast<KanbanUnit>()->TransitionAt(KanbanUnit::TRANS_W_KANBAN_UNLOAD).OutArcs();
        EXPECT_TRUE(std::ranges::any_of(arcs, [&](const Ptr<CpnOutArc> arc) { return arc->Place() == received; }))
            << unit->NodeId();
    }

    models::RenderingResult run(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> copy = model->Clone(run);
    EXPECT_EQ(kanbanLinks(*copy), expected);
}

/// The saw's two products, each with a loop of the one kanban system: the store sends each loop's lots to the post of
/// the station that takes them, the drill ten lots' worth of cut-outs and the planer ten of strips, and the saw cuts
/// and rips ten boards each. Before, the store sent every lot to the post joined last, the planer's, whose station has
/// no step for a cut-out, and the run aborted.
TEST_F(KanbanFactory, EachLoopOfOneKanbanSystemBringsItsLotsToItsOwnStation)
{
    runToTheEnd(sawForTwoProducts());
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(made("Saw"), 20);
    EXPECT_EQ(made("Drill"), 10);
    EXPECT_EQ(made("Planer"), 10);
}

/// The ring of three loops, two of them out of the saw, whose each cut makes a cut-out for the drill and a plank for
/// the planer. An order of five cuts makes the lots of both loops and takes a production card of each to the store, so
/// that both lots are full at 65 s. The carrier takes both, leaves the planks at the planer at 68 s and the cut-outs
/// at the drill, and, as on the ring without cut-outs, brings the planer's first lot to the drill at 96.6 s, after
/// which the drill bores the twenty without a gap. Before, an order was the saw card's of one loop alone, the planks
/// or cut-outs it made with its lot were bound to no card, and with the twenty boards cut the run stood still short of
/// its shelves.
TEST_F(KanbanFactory, OneOrderOfCutsMakesTheLotsOfBothLoopsOutOfTheSaw)
{
    runToTheEnd(planerOnTheRing(true));
    expectTwentyShelvesOffTheRingBy96Point6();
}

/// The shelves of the examples with a saw of two places, each cutting a board in 13 s: both places end together every
/// 13 s, and the store beside the saw takes both boards, one after the other. The first lot of five is full at 39 s,
/// reaches the drill at 43 s, and the drill then bores all twenty at 37 s without a gap, the saw being well ahead:
/// 43 + 20 x 37 = 783 s.
TEST_F(KanbanFactory, TheStoreTakesTheBoardsOfASawWhosePlacesEndTogether)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["layouts"][0]["stations"][0]["parallel"] = 2;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 783);
    EXPECT_EQ(spans("Saw", 0)["Working"] + spans("Saw", 1)["Working"], 20 * 13);
    EXPECT_EQ(spans("Drill")["Working"], 20 * 37);
}

/// The shelves of the examples, each bored with a peg that a peg cutter beside the drill makes in 1 s and hands
/// straight on. The pegs are at the drill long before the boards, so the loop runs as the example's does and the last
/// shelf is bored at 809 s. The pegs that wait there cover no lot of boards: the withdrawal kanban is freed as the
/// drill starts on each lot as before. Before, they were counted with the boards as a lot still in stock, the kanban
/// stayed at the drill, and the day ended with the first lot of 5 made.
TEST_F(KanbanFactory, PartsFromElsewhereAtTheDrillKeepNoWithdrawalKanbanFromTheStore)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["productionProcesses"][0]["processes"].push_back(nlohmann::json::parse(R"({
        "name": "Cut peg", "inputs": [{"materials": [{"id": "Peg-raw", "name": "Dowel rod", "quantity": 1}]}],
        "outputs": [{"dest": "Flow:1", "materials": [{"id": "Peg", "name": "Peg", "production": 1, "quantity": 1}]}]})"));
    project["layouts"][0]["stations"].push_back(
        {{"name", "Peg cutter"}, {"x", 10.0}, {"y", 12}, {"h", 2.0}, {"v", 2.0}});
    project["stationActivities"].push_back({{"station", "Hall:2"}, {"process", "Flow:2"}, {"worktime", 1.0}});
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 809);
    EXPECT_EQ(made("Peg cutter"), 20);
}

/// The shelves of the examples with a second saw (Hall:2) beside the ring, which cuts the same boards in the same 13 s:
/// one kanban system serves both loops from a saw to the drill, each saw with a production post of two cards of five
/// and a store starting with a withdrawal card, and the carrier goes round Park, saw's post and store, the second
/// saw's post and store, drill. The second loop, between the same processes as the first, keeps a withdrawal card and a
/// production card of its own, named by its saw, and a run's copy keeps every link. Both saws' first lots are full at
/// 65 s; the carrier takes the first saw's, is at the second saw's store 3 s + 1 s later and brings both to the drill,
/// sqrt(6^2 + 6^2) / 2 s on, at 69 + 3 sqrt(2) s, after which the drill bores the twenty without a gap. Before, the
/// second loop's withdrawal card took the place of the first's, which the first saw's production card still linked,
/// and the run aborted at the start.
TEST_F(KanbanFactory, TwoSawsOfOneKanbanSystemKeepACardEachForTheSameDrill)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    nlohmann::json& layout = project["layouts"][0];
    layout["nodes"][0]["arcs"] = nlohmann::json::parse(R"([{"name": "Park-Saw-post", "dest": "Hall:0:0"}])");
    nlohmann::json& stations = layout["stations"];
    stations[0]["ports"][0]["arcs"] = nlohmann::json::parse(R"([{"name": "Saw-post-Saw-store", "dest": "Hall:0:1"}])");
    stations[0]["ports"][1]["arcs"] = nlohmann::json::parse(R"([{"name": "Saw-store-Saw2-post", "dest": "Hall:2:0"}])");
    stations[1]["ports"][0]["arcs"] = nlohmann::json::parse(R"([{"name": "Drill-in-Park", "dest": "Hall::0"}])");
    stations.push_back(nlohmann::json::parse(R"({"name": "Saw2", "x": 2, "y": 12, "h": 2.0, "v": 2.0, "ports": [
        {"name": "Saw2-post", "arcs": [{"name": "Saw2-post-Saw2-store", "dest": "Hall:2:1"}]},
        {"name": "Saw2-store", "x": 2.0, "arcs": [{"name": "Saw2-store-Drill-in", "dest": "Hall:1:0"}]}]})"));
    project["stationActivities"].push_back({{"station", "Hall:2"}, {"process", "Flow:0"}, {"worktime", 13.0}});
    project["transportActivities"].push_back({{"enabled", true},
                                              {"station", "Hall:2"},
                                              {"process", "Flow:0"},
                                              {"nextStation", "Hall:1"},
                                              {"nextProcess", "Flow:1"},
                                              {"assignments", "0"}});
    nlohmann::json& carrier = project["assets"]["agents"][0];
    carrier["operationArea"] = "Park-Saw-post,Saw-post-Saw-store,Saw-store-Saw2-post,Saw2-post-Saw2-store,"
                               "Saw2-store-Drill-in,Drill-in-Park";
    nlohmann::json& units = carrier["units"];
    nlohmann::json post = units[0];
    post["target"] = "Saw2-post";
    nlohmann::json store = units[3];
    store["target"] = "Saw2-store";
    units.push_back(post);
    units.push_back(store);

    const Ref<models::Project> loaded = models::Project::Load(project.dump());
    models::RenderingResult converted(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> model = ProjectConverter()({}, *loaded, converted, std::nullopt);
    const std::map<std::string, std::vector<std::string>> expected = {
        {"W_KANBAN.Shelf.Flow:1", {"P_KANBAN.Shelf.Flow:0"}},
        {"P_KANBAN.Shelf.Flow:0", {"W_KANBAN.Shelf.Flow:1"}},
        {"W_KANBAN.Shelf.Flow:1.0:Saw2", {"P_KANBAN.Shelf.Flow:0.Shelf.Flow:1.0:Saw2"}},
        {"P_KANBAN.Shelf.Flow:0.Shelf.Flow:1.0:Saw2", {"W_KANBAN.Shelf.Flow:1.0:Saw2"}},
    };
    EXPECT_EQ(kanbanLinks(*model), expected);
    models::RenderingResult copied(models::ExecMode::Minimum);
    EXPECT_EQ(kanbanLinks(*model->Clone(copied)), expected);

    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_NEAR(result->BaseResult->Period, 69 + 3 * std::sqrt(2.0) + 20 * 37, 1e-5);
    EXPECT_GE(made("Saw"), 5);
    EXPECT_GE(made("Saw2"), 5);
    EXPECT_EQ(made("Saw") + made("Saw2"), 20);
    EXPECT_EQ(spans("Drill")["Working"], 20 * 37);
}

/// The kanban-pulled shelves with cards of one board: three production kanbans at the saw's post and one withdrawal
/// kanban at the store; the saw cuts in 10 s, the drill bores in 30 s.
nlohmann::json threeCardLoop()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["stationActivities"][0]["worktime"] = 10;
    project["stationActivities"][1]["worktime"] = 30;
    nlohmann::json& carrier = project["assets"]["agents"][0];
    for (nlohmann::json& property : carrier["properties"])
        if (property["name"] == "NumberOfProductionProduct" || property["name"] == "NumberOfWithdrawalProduct")
            property["value"] = "1";
    for (nlohmann::json& unit : carrier["units"])
        for (nlohmann::json& property : unit["properties"])
            if (property["name"] == "INITIAL_INVENTORY_ON_PKU")
                property["value"] = "3";
    return project;
}

using KanbanLoops = DrawnFactory;

/// The saw cuts a board only against a kanban, and a board holds its card until the drill starts on it, so the
/// boards cut and not yet at work on the drill are never more than the four cards. The saw, three times faster, still
/// keeps the drill fed: the first board is cut at 10 s and carried the 8 m to the drill in 4 s, and the drill then
/// bores twenty without a gap, 14 + 20 x 30 = 614 s. The rest of the time the saw waits for a card.
TEST_F(KanbanLoops, KanbanCardsBoundTheWorkInProgressAndTheBottleneckStillSetsThePace)
{
    runToTheEnd(threeCardLoop());
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 614);
    EXPECT_EQ(spans("Drill")["Working"], 600);
    EXPECT_EQ(spans("Saw")["Working"], 200);
    EXPECT_GT(spans("Saw")["Idling/NoProductionKanban"], 0);

    std::vector<std::pair<double, int>> events; // +1 when a board leaves the saw, -1 when the drill starts on it
    double lingered = 0;
    int boards = 0;
    for (const auto& [id, logs] : result->FlowLogs.At("0"_sym))
        for (const models::PartFlowLog& log : logs) {
            if (log.PartId != "Cut-out")
                continue; // the raw board, logged at the saw alone
            ASSERT_EQ(log.Stations.Count(), 2);
            events.emplace_back(log.EndWorkTimes[0].value(), 1);
            events.emplace_back(log.StartWorkTimes[1].value(), -1);
            lingered += log.EndWorkTimes[1].value() - log.EndWorkTimes[0].value();
            ++boards;
        }
    ASSERT_EQ(boards, 20);
    std::sort(events.begin(), events.end());
    int waiting = 0;
    int most = 0;
    for (const auto& [time, change] : events)
        most = std::max(most, waiting += change);
    EXPECT_EQ(most, 4);

    // By Little's law the boards in the loop are the throughput, one each 30 s, times their mean time there; with at
    // most four waiting and one on the drill, that mean time is at most 5 x 30 s.
    EXPECT_LE(lingered / boards, 5 * 30);
}

/// The bracket loop of the examples, of the second kanban design, with two cards of its one withdrawal kanban
/// instead of one, and eight brackets.
nlohmann::json twoCardBracketLoop()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    for (nlohmann::json& cell : project["assets"]["agents"][0]["units"][0]["tables"][0]["rows"][0])
        if (cell["name"] == "InitialInventory")
            cell["value"] = "2";
    SetPlannedCount(project, 8);
    return project;
}

/// The press stamps a blank every 10 s, two to a bin; the runner walks the 10 m aisle at 1 m/s and waits where it
/// puts a bin down until it is called. Cards go back to the press by signal as soon as the bender's blanks, with
/// those on their way, are short of a full bin for each card at the bender. The first bin leaves at 20 s and is put
/// down at 30; the second card's bin is full at 40, and the runner walks back and brings it at 60. Both cards are then
/// at the bender with two blanks: one card goes back, finds blanks 5 and 6 made and leaves with the runner at 70. At
/// 80 the cards are at the bender again with three blanks, and blanks 7 and 8 leave at 90. The bender, 15 s a blank,
/// never waits after its first bin: 30 + 8 x 15 = 150 s. With one card it would wait for the runner between bins.
TEST_F(KanbanLoops, TwoCardsOfAWithdrawalKanbanKeepTheBenderBusy)
{
    runToTheEnd(twoCardBracketLoop());
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 150);
    EXPECT_EQ(spans("Bending machine")["Idling/NoInputPartsRequired"], 30);
    std::vector<double> departures;
    for (const auto& [id, logs] : result->FlowLogs.At("0"_sym))
        for (const models::PartFlowLog& log : logs)
            if (log.Stations.Count() == 1 && log.Stations[0] == "Blanking press")
                departures.push_back(log.DepartureTimes[0].value());
    std::sort(departures.begin(), departures.end());
    EXPECT_EQ(departures, (std::vector<double>{20, 20, 50, 50, 70, 70, 90, 90}));
}

} // namespace
} // namespace quorvik::engine::proof
