#include "example_files.h"
#include "factory_runs.h"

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

nlohmann::json& kanbanCell(nlohmann::json& project, const char* name)
{
    for (nlohmann::json& cell : project["assets"]["agents"][0]["tables"][0]["rows"][0])
        if (cell["name"] == name)
            return cell["value"];
    throw std::runtime_error(name);
}

nlohmann::json& postCell(nlohmann::json& project, const char* name)
{
    for (nlohmann::json& cell : project["assets"]["agents"][0]["units"][0]["tables"][0]["rows"][0])
        if (cell["name"] == name)
            return cell["value"];
    throw std::runtime_error(name);
}

/// The bracket loop whose card is made at the bender on a timetable instead of coming back from it.
nlohmann::json timetabledBins(const std::string& behaviour)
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
void workInBatches(nlohmann::json& project, std::initializer_list<int> lots)
{
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    nlohmann::json& orders = project["renderingCondition"]["productionSchedules"][0]["orders"];
    orders = nlohmann::json::array();
    for (const int lot : lots)
        orders.push_back({{"product", "Shelf"}, {"lotsize", lot}});
}

/// The bracket loop with a production kanban in place of the withdrawal kanban.
nlohmann::json productionCard(int cards)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    kanbanCell(project, "Type") = "Production";
    postCell(project, "InitialInventory") = std::to_string(cards);
    return project;
}

nlohmann::json slowSaw()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["stationActivities"][0]["worktime"] = 37;
    project["stationActivities"][1]["worktime"] = 13;
    return project;
}

/// Left and right wall brackets, stamped on one press in 10 s and bent on one bender in 15 s, each product with its
/// own production card of two blanks; the runner of the bracket loop carries the bins.
nlohmann::json twoProductsOnePress()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    project["masters"]["products"] = nlohmann::json::parse(R"([{"name": "Left bracket"}, {"name": "Right bracket"}])");
    project["productionProcesses"] = nlohmann::json::array();
    project["stationActivities"] = nlohmann::json::array();
    project["transportActivities"] = nlohmann::json::array();
    nlohmann::json& rows = project["assets"]["agents"][0]["tables"][0]["rows"];
    nlohmann::json& posts = project["assets"]["agents"][0]["units"][0]["tables"][0]["rows"];
    const nlohmann::json card = rows[0];
    const nlohmann::json post = posts[0];
    rows = nlohmann::json::array();
    posts = nlohmann::json::array();
    int index = 0;
    for (const std::string side : {"Left", "Right"}) {
        const std::string flow = side + " flow";
        project["productionProcesses"].push_back(
            {{"name", flow},
             {"productIndexes", {index}},
             {"processes",
              {{{"x", 40},
                {"y", 40},
                {"name", "Blank " + side},
                {"inputs", {{{"materials", {{{"id", "strip"}, {"name", "Steel strip"}, {"quantity", 1}}}}}}},
                {"outputs",
                 {{{"dest", flow + ":1"},
                   {"materials",
                    {{{"id", side + "-blank"}, {"name", side + " blank"}, {"production", 1}, {"quantity", 1}}}}}}}},
               {{"x", 280},
                {"y", 40},
                {"name", "Bend " + side},
                {"outputs", {{{"materials", {{{"production", 1}}}}}}}}}}});
        project["stationActivities"].push_back(
            {{"station", "Bracket shop:0"}, {"process", flow + ":0"}, {"worktime", 10}});
        project["stationActivities"].push_back(
            {{"station", "Bracket shop:1"}, {"process", flow + ":1"}, {"worktime", 15}});
        project["transportActivities"].push_back({{"enabled", true},
                                                  {"product", side + " bracket"},
                                                  {"station", "Bracket shop:0"},
                                                  {"process", flow + ":0"},
                                                  {"nextStation", "Bracket shop:1"},
                                                  {"nextProcess", flow + ":1"},
                                                  {"assignments", "0"}});
        nlohmann::json row = card;
        nlohmann::json postRow = post;
        for (nlohmann::json& cell : row) {
            if (cell["name"] == "Id")
                cell["value"] = side;
            else if (cell["name"] == "Type")
                cell["value"] = "Production";
            else if (cell["name"] == "PartName")
                cell["value"] = side + " blank";
        }
        for (nlohmann::json& cell : postRow)
            if (cell["name"] == "KanbanId")
                cell["value"] = side;
        rows.push_back(row);
        posts.push_back(postRow);
        ++index;
    }
    SetPlan(project, {{"Left bracket", 4}, {"Right bracket", 4}});
    return project;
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

/// The shelves of the examples with a planer (Hall:2, 5 s a board) on the carrier's one-way ring, Park, saw's post,
/// saw's store, planer's way in, post and store, drill, Park, a production post of two cards of five and a store at
/// either machine, and a withdrawal post at the planer and the drill. Each store starts with one withdrawal card of
/// each loop it holds the lots of. With `cutOutsToTheDrill` the saw cuts each board into a cut-out for the drill and a
/// plank for the planer, and one kanban system serves three loops, saw to drill, saw to planer and planer to drill;
/// without, the planer planes the saw's cut-out for the drill, and the system serves saw to planer and planer to drill.
nlohmann::json planerOnTheRing(bool cutOutsToTheDrill)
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
    const std::unique_ptr<CpnModel> model = ProjectConverter()({}, *project, converted);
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

/// The ring with the planer between the saw and the drill: saw to planer, the saw's store holding the lots of cut-outs,
/// and planer to drill, the planer's store holding the lots of planed boards. The saw's first lot is full at 65 s; the
/// carrier takes it to the planer, 3 s on, whose lot is full 5 x 5 s later, at 93 s. Passing the planer's store at 70
/// s, when it holds no planed board yet, the carrier goes on round the ring, 16.7 s, rather than wait there for a lot
/// not begun, finds three of the lot's boards at 86.7 s, waits for the rest and takes the lot to the drill, at
/// 93 + sqrt(4^2 + 6^2) / 2 = 96.6 s; the drill, the slowest at 37 s a shelf, bores the twenty without a gap.
/// Before, the carrier kept its turn at the saw's store, the saw's lot on board, for the planed lot that the planer's
/// store holds, and no shelf was made.
TEST_F(KanbanFactory, ACarrierOfTwoStoresWaitsAtEachOnlyForTheLotsItHolds)
{
    runToTheEnd(planerOnTheRing(false));
    expectTwentyShelvesOffTheRingBy96Point6();
}

/// The same ring with a goal of twenty-one: the saw cuts four lots of planks and one plank over, which fills no lot and
/// stays at the saw, and the planer planes the four lots. Waiting at the saw's store for the lot that never fills, the
/// carrier has the drill's cards for the planer's lots on board, and sets off with them for the planer's store rather
/// than keep them: as with twenty, the drill bores the twenty without a gap, by 93 + sqrt(4^2 + 6^2) / 2 + 20 x 37 s.
/// With nothing left to do, the carrier then stands at the saw's store for good. The account counts neither card
/// there as a kanban whose parts are to come: the planer loop's lot is fetched at the planer's store, and the saw
/// loop's can never fill, which the account tells with the one board kept for it. Before, the carrier stood there with
/// the drill's cards on board, ten shelves made and the planer's other two lots in its store, and the account counted
/// both cards as kanbans whose parts the carrier waits for at the saw's store.
TEST_F(KanbanFactory, ACarrierOfTwoStoresIsToldWaitingOnlyForTheKanbansOfTheStoreItStandsAt)
{
    nlohmann::json project = planerOnTheRing(false);
    SetPlannedCount(project, 21);
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_NEAR(result->BaseResult->Period, 93 + std::sqrt(52.0) / 2 + 20 * 37, 1e-5);
    EXPECT_EQ(made("Saw"), 21);
    EXPECT_EQ(made("Planer"), 20);
    expectTold(
        {"\r\nWaiting: Carrier keeps 1 part at Saw-store for a lot of 5 for Plane, and no more of them are to be "
         "made.\r\nParts held: Saw holds 1."});
    EXPECT_EQ(StandstillText(*result->Standstill).find("more kanban"), std::string::npos);
}

/// The ring with the planer between the saw and the drill, and production cards of ten at either machine against
/// withdrawal cards of five. The saw loop's card brings the planer five planks of its first lot of ten, and the card
/// goes back round the ring once the planer begins on them. The planer's card orders ten boards, which its store
/// releases only as one lot: with the five planed, the planer has nothing left to plane, and the carrier comes to its
/// store with the saw loop's card on board, the one card that fetches the other five planks. It sets off with the
/// card rather than wait there for a lot that only what the card fetches can fill, and the ring makes its twenty
/// shelves, every board planed and bored once. Before, the carrier waited at the planer's store for good, and the
/// ring stood still once the saw had cut its twenty boards, with no shelf made.
TEST_F(KanbanFactory, ACarrierSetsOffWithTheCardThatFetchesThePartsOfTheLotItWaitsFor)
{
    nlohmann::json project = planerOnTheRing(false);
    nlohmann::json& card = project["assets"]["agents"][0]["properties"][3];
    ASSERT_EQ(card["name"], "NumberOfProductionProduct");
    card["value"] = "10";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(made("Saw"), 20);
    EXPECT_EQ(made("Planer"), 20);
    EXPECT_EQ(spans("Planer")["Working"], 20 * 5);
    EXPECT_EQ(spans("Drill")["Working"], 20 * 37);
}

/// The ring with the planer between the saw and the drill, and production cards of three at either machine against
/// withdrawal cards of five. The saw cuts the plan's planks in lots of three, and the saw loop's card takes them to
/// the planer five at a time; the planer's store releases the planed boards in lots of three too, and the drill's card
/// takes them five at a time. Of a plan of nine, the planer gets five planks and the saw keeps four, too few for the
/// card: its store releases three of the five planed boards, too few for the drill's, and no shelf is made. Of twelve,
/// the planer gets ten and the saw keeps two; the drill bores five shelves and the planer's store keeps four released
/// and one not. With the planks kept at the saw for good, the planer can plane none of the rest of the plan, and the
/// account tells the boards at its store as kept for lots that never fill, not the carrier, with the drill's card on
/// board, as waiting there for the parts of one more kanban. Before, the plan's planing left to do counted the drill's
/// lot as still to come: with twelve, the account told the carrier waiting at the planer's store for it, and with
/// nine, where the carrier stands at the saw's store, nothing of the five boards at the planer's.
TEST_F(KanbanFactory, ALotWhosePartsAreKeptShortForGoodBeforeItsProcessIsNotCountedAsComing)
{
    const struct
    {
        int plan;
        int shelves;
        std::string told;
    } cases[] = {
        {9, 0,
         "Waiting: Carrier keeps 4 parts at Saw-store for a lot of 5 for Plane, and no more of them are to be made; "
         "Carrier keeps 3 parts at Planer-store for a lot of 5 for Bore, and no more of them are to be made; Carrier "
         "keeps 2 parts at Planer-store for a lot of 3 for Bore, and no more of them are to be made."},
        {12, 5,
         "Waiting: Carrier keeps 2 parts at Saw-store for a lot of 5 for Plane, and no more of them are to be made; "
         "Carrier keeps 4 parts at Planer-store for a lot of 5 for Bore, and no more of them are to be made; Carrier "
         "keeps 1 part at Planer-store for a lot of 3 for Bore, and no more of them are to be made."},
    };
    for (const auto& [plan, shelves, told] : cases) {
        SCOPED_TRACE(plan);
        nlohmann::json project = planerOnTheRing(false);
        nlohmann::json& card = project["assets"]["agents"][0]["properties"][3];
        ASSERT_EQ(card["name"], "NumberOfProductionProduct");
        card["value"] = "3";
        SetPlannedCount(project, plan);
        runToAStandstill(project);
        EXPECT_EQ(result->BaseResult->Production, shelves);
        EXPECT_EQ(made("Saw"), plan);
        EXPECT_EQ(made("Planer"), plan - plan % 5);
        expectTold({told});
        EXPECT_EQ(StandstillText(*result->Standstill).find("more kanban"), std::string::npos);
    }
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

/// The shelves of the examples worked in batches, one for each of four orders of five. A batch of five is one
/// production card's lot: the saw cuts the first by 65 s against one card and begins the second at once against the
/// other; the first lot is exchanged for the store's withdrawal card, reaches the drill 8 m away at 69 s, and the
/// first card is back at the saw for the third batch at 130 s. Each later lot is at the drill long before it has bored
/// the one before, so the drill bores all twenty without a gap: 69 + 20 x 37 = 809 s.
TEST_F(KanbanFactory, EachBatchOfAnOrderIsTheLotOfOneProductionCard)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    workInBatches(project, {5, 5, 5, 5});
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 809);
    EXPECT_EQ(spans("Saw")["Working"], 20 * 13);
    EXPECT_EQ(spans("Drill")["Working"], 20 * 37);
}

/// The same in batches of ten, five and five, with two withdrawal cards in the store. The saw cuts the ten by 130 s
/// against one production card; both cards are in the store then, and the ten pieces cover both, so both go with it
/// and are exchanged for the store's two withdrawal cards, and the carrier brings the batch to the drill at 134 s. The
/// drill bores the batch as one work: from 134 s all ten pieces are in use and neither card's lot is held, so both
/// cards go back to the store with the carrier at once, for the two batches of five that the saw cuts by 195 s and
/// 260 s. These are at the drill long before it has bored the ten, so it bores the twenty without a gap:
/// 134 + 20 x 37 = 874 s. Before, the pieces in use counted as one, so one card stayed at the drill for the nine it
/// held, and the loop stood still at fifteen.
TEST_F(KanbanFactory, ABatchInUseAtTheDrillFreesTheCardsOfAllItsPieces)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    workInBatches(project, {10, 5, 5});
    project["assets"]["agents"][0]["units"][3]["properties"][0]["value"] = "2";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 134 + 20 * 37);
    EXPECT_EQ(spans("Saw")["Working"], 20 * 13);
    EXPECT_EQ(spans("Drill")["Working"], 20 * 37);
}

/// The shelves of the examples in a batch of seventeen and one of three, against the two production cards of five and
/// the withdrawal card. The first card's order is for five; the saw cuts the seventeen against it by 221 s, and the
/// twelve over fill the second card's lot and the first's next, and two pieces of the second's next: the cards they
/// fill open no order, and the second's next is an order of three, which the saw's batch of three fills. The carrier
/// brings the seventeen to the drill with the withdrawal card at 225 s, and the card comes back for the lots they
/// fill without parts to fetch; the three go with it last, long before the drill has bored the seventeen. So the
/// drill bores the twenty without a gap: 225 + 20 x 37 = 965 s. Before, the twelve over were lost to the cards: the
/// second card opened an order of five and went with the seventeen, the three were cut against that order, and they
/// stayed at the store without a card, with seventeen shelves made.
TEST_F(KanbanFactory, PiecesABatchMakesBeyondItsOrderFillTheLotsOfTheCardsAfterIt)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    workInBatches(project, {17, 3});
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 225 + 20 * 37);
    EXPECT_EQ(spans("Drill")["Working"], 20 * 37);
}

/// The shelves of the examples with production cards of ten against the withdrawal card of five, whose lot takes half
/// of a card's, plainly and in four batches of five. The saw cuts the first lot of ten by 130 s; it is exchanged for
/// the store's withdrawal card, and the carrier brings the first five to the drill at 134 s. The other five stay in
/// stock: plainly the exchange has sent the lot's card back to the saw, a lot of five standing for one card of ten,
/// and in batches the second batch keeps the card. Either way the withdrawal card, freed as the drill starts on its
/// lot, fetches the five left on its next round, and the saw's second lot, cut by 260 s, goes five by five the same
/// way, each long before the drill has bored the five before it. So the drill bores the twenty without a gap,
/// 134 + 20 x 37 = 874 s. Before, the five left were never exchanged, waiting for a card that had gone back ahead of
/// them or that had gone with the first batch, and the loop stood still at 504 s with ten shelves made.
TEST_F(KanbanFactory, HalfALotLeftInStockIsStillExchanged)
{
    for (const bool inBatches : {false, true}) {
        SCOPED_TRACE(inBatches ? "in batches" : "plainly");
        nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
        nlohmann::json& card = project["assets"]["agents"][0]["properties"][3];
        ASSERT_EQ(card["name"], "NumberOfProductionProduct");
        card["value"] = "10";
        if (inBatches) {
            workInBatches(project, {5, 5, 5, 5});
        }
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 20);
        EXPECT_EQ(result->BaseResult->Period, 134 + 20 * 37);
        EXPECT_EQ(spans("Drill")["Working"], 20 * 37);
    }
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

/// The shelves of the examples with a cut-out in the saw's store and two before the drill at the start. The three
/// count towards the twenty, so the saw cuts seventeen; the drill bores its two and three lots of five, and the last
/// three cut-outs, too few for a lot, stay in the store for good. The standstill names them where they lie, beside
/// the saw, and tells that they are kept for a lot of five of which no more are to be made.
TEST_F(KanbanFactory, CutOutsTooFewForALotAreHeldAtTheSawWhenTheLoopStandsStill)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["renderingCondition"]["stationStatus"] = nlohmann::json::parse(R"([
        {"station": "Hall:0", "inventories": [{"part": "Cut-out", "outputStock": 1}]},
        {"station": "Hall:1", "inventories": [{"part": "Cut-out", "inputStock": 2}]}])");
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 17);
    EXPECT_EQ(made("Saw"), 17);
    ASSERT_TRUE(result->Standstill);
    ASSERT_EQ(result->Standstill->Held.Count(), 1);
    EXPECT_EQ(result->Standstill->Held[0].Station, "Saw");
    EXPECT_EQ(result->Standstill->Held[0].Parts, 3);
    expectTold({"Carrier keeps 3 parts at Saw-store for a lot of 5 for Bore, and no more of them are to be made."});
}

/// The shelves of the examples with two withdrawal cards in the saw's store at the start and a goal of one lot of
/// five. The carrier's first load is the store's two cards, and it waits at the store for their lots. The saw cuts
/// the lot against its production cards by 65 s; it is exchanged for the first card and goes aboard. The plan asks
/// for no more, so the second card's lot can never come, and the carrier sets off with the first rather than wait
/// for it for good: it is at the drill, 8 m on, at 69 s, and the drill bores the five by 69 + 5 x 37 = 254 s. Before,
/// the carrier stayed at the store with the lot aboard, and the loop stood still at 65 s with no shelf made.
TEST_F(KanbanFactory, ACarrierSetsOffWithItsLotRatherThanWaitForOneThatCanNeverCome)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["assets"]["agents"][0]["units"][3]["properties"][0]["value"] = "2";
    SetPlannedCount(project, 5);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 254);
    EXPECT_EQ(made("Saw"), 5);
    EXPECT_EQ(spans("Drill")["Working"], 5 * 37);
}

/// The ring of three loops out of the saw's cuts with a goal of eighteen, which is no number of lots of five: the saw
/// cuts its eighteen boards into three lots of five cut-outs and three over, and three of planks and three over.
/// The planer planes its three lots, and the drill bores the fifteen shelves of three lots of each. The carrier waits
/// at the saw's store for the planks' fourth lot, which never fills, only until the drill's cards are used up, and
/// then fetches the third lots: as with twenty, the planer's first lot is at the drill at 96.6 s and the drill bores
/// the fifteen without a gap, by 93 + sqrt(4^2 + 6^2) / 2 + 15 x 37 s, where the ring stands still. The account tells
/// the three cut-outs and three planks that the store keeps for lots of five of which no more are to be made. Before,
/// the carrier waited at the store for the planks' fourth lot while the drill's cards waited for it, and the ring
/// stood still at 466.6 s with ten shelves made.
TEST_F(KanbanFactory, ACarrierWaitingForALotThatNeverFillsFetchesTheCardsUsedUpMeanwhile)
{
    nlohmann::json project = planerOnTheRing(true);
    SetPlannedCount(project, 18);
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 15);
    EXPECT_NEAR(result->BaseResult->Period, 93 + std::sqrt(52.0) / 2 + 15 * 37, 1e-5);
    EXPECT_EQ(made("Saw"), 18);
    EXPECT_EQ(made("Planer"), 15);
    EXPECT_EQ(spans("Drill")["Working"], 15 * 37);
    expectTold(
        {"\r\nWaiting: Carrier keeps 3 parts at Saw-store for a lot of 5 for Bore, and no more of them are to be made; "
         "Carrier keeps 3 parts at Saw-store for a lot of 5 for Plane, and no more of them are to be made.\r\n"});
}

/// The ring of three loops out of the saw's cuts worked in a batch of eight and one of one, for a goal of nine. The
/// carrier takes the eight cut-outs and the eight planks, three of each beyond their lots, and brings the planks to the
/// planer 3 s on, which planes them in 8 x 5 s, while it comes back round to the saw's store for the next lots, which
/// the one board, where each lacks two, can never fill. The planer's store exchanges its card for the eight planed
/// boards, and the carrier sets off for them rather than wait for good, 5 s round to the planer's store, and brings
/// them to the drill, which bores the eight without a gap; the ring then stands still with the one board's cut-out and
/// plank kept at the saw's store. Before, the carrier kept its turn at the saw's store while the planed lot waited for
/// it at the planer's, and the ring stood still as the planer finished, with no shelf made.
TEST_F(KanbanFactory, ACarrierWaitingForALotThatNeverFillsFetchesALotReadyAtAnotherStore)
{
    nlohmann::json project = planerOnTheRing(true);
    workInBatches(project, {8, 1});
    project["renderingCondition"]["productionSchedules"][0]["goals"][0]["production"] = 9;
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(spans("Saw")["Working"], 9 * 13);
    EXPECT_EQ(spans("Planer")["Working"], 8 * 5);
    EXPECT_EQ(spans("Drill")["Working"], 8 * 37);
    // The part log keeps its times to the millisecond.
    const std::vector<double> planks = departures("Saw", "Plank");
    const std::vector<double> planed = departures("Planer");
    ASSERT_EQ(planks.size(), 1u);
    ASSERT_EQ(planed.size(), 1u);
    EXPECT_NEAR(planed[0], planks[0] + 3 + 8 * 5 + 5, 1e-3);
    EXPECT_NEAR(result->BaseResult->Period, planed[0] + std::sqrt(52.0) / 2 + 8 * 37, 1e-3);
    expectTold(
        {"\r\nWaiting: Carrier keeps 1 part at Saw-store for a lot of 5 for Bore, and no more of them are to be made; "
         "Carrier keeps 1 part at Saw-store for a lot of 5 for Plane, and no more of them are to be made.\r\n"});
}

/// The slow saw of 37 s a board with a drill of 35 s, two withdrawal cards in the store at the start and a goal of
/// fifteen: the saw cuts without a gap, and its lots are full at 185, 370 and 555 s. The carrier takes the first two
/// to the drill, 370 + 4 s, and brings the first card back as the drill starts on the first lot. The drill frees the
/// second card as it starts on the second lot, 374 + 5 x 35 = 549 s, while the saw cuts the fifteenth board, the
/// plan's last: the lot can still fill, and the carrier waits for it, leaving with it at 555 s. The drill bores it
/// after the second, by 374 + 15 x 35 = 899 s. Before, the carrier counted the board under the saw as never to come,
/// set off at 549 s for the second card, and took the third lot only on coming back, at 561.1 s.
TEST_F(KanbanFactory, ACarrierWaitsForTheLotWhoseLastBoardIsUnderTheSaw)
{
    nlohmann::json project = slowSaw();
    project["stationActivities"][1]["worktime"] = 35;
    project["assets"]["agents"][0]["units"][3]["properties"][0]["value"] = "2";
    SetPlannedCount(project, 15);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 15);
    EXPECT_EQ(result->BaseResult->Period, 899);
    const std::vector<double> left = departures("Saw", "Cut-out");
    ASSERT_EQ(left.size(), 15u);
    EXPECT_EQ(std::vector<double>(left.begin() + 10, left.end()), std::vector<double>(5, 555));
}

/// The slow saw with two withdrawal cards in the store at the start and a goal of seven. The first lot is full at
/// 185 s and goes aboard; the sixth board is in the store at 222 s, and the seventh, the plan's last, is cut from 222
/// to 259 s. A period that ends at 240 s finds the carrier waiting for the second lot, which can still fill, and the
/// account does not tell the board in the store as kept for a lot of which no more are to be made. Run on, the
/// carrier sets off with the first lot at 259 s, the drill bores it by 259 + 4 + 5 x 13 = 328 s, and the loop stands
/// still with the two boards kept, which the account now tells. Before, the end at 240 s told the one board as kept
/// for good.
TEST_F(KanbanFactory, TheAccountTellsAShortLotOnlyOnceTheLastBoardIsCut)
{
    nlohmann::json project = slowSaw();
    project["assets"]["agents"][0]["units"][3]["properties"][0]["value"] = "2";
    SetPlannedCount(project, 7);
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 328);
    expectTold({"Carrier keeps 2 parts at Saw-store for a lot of 5 for Bore, and no more of them are to be made"});

    project["renderingCondition"]["renderingParameters"]["period"] = 240;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    ASSERT_TRUE(result->Standstill);
    const std::string told = StandstillText(*result->Standstill);
    EXPECT_NE(told.find("Carrier 0.0 waits at Saw-store for the parts of 1 more kanban"), std::string::npos) << told;
    EXPECT_EQ(told.find("no more of them are to be made"), std::string::npos) << told;
}

/// The shelves of the examples with production cards of ten and a withdrawal card of fifteen: the twenty boards fill
/// its lot once, and the drill bores the fifteen, while the five over can never fill a second. The carrier waits at
/// the store with the card, for a lot that never comes, and the account tells the five kept for it and counts no
/// kanban whose parts are to come. Before, it also told the carrier as waiting there for the parts of one more kanban.
TEST_F(KanbanFactory, AKanbanWhoseLotCanNeverComeIsNotCountedAsComing)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    nlohmann::json& properties = project["assets"]["agents"][0]["properties"];
    ASSERT_EQ(properties[3]["name"], "NumberOfProductionProduct");
    ASSERT_EQ(properties[4]["name"], "NumberOfWithdrawalProduct");
    properties[3]["value"] = "10";
    properties[4]["value"] = "15";
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 15);
    EXPECT_EQ(made("Saw"), 20);
    expectTold({"Waiting: Carrier keeps 5 parts at Saw-store for a lot of 15 for Bore, and no more of them are to be "
                "made."});
    EXPECT_EQ(StandstillText(*result->Standstill).find("more kanban"), std::string::npos);
}

/// The shelves of the examples with production cards of fifteen, or seven, against the withdrawal card of five. The
/// store releases a production card's lot only once it is full, and the withdrawal card takes it to the drill five by
/// five. With fifteen, the plan leaves five to cut of the second card's order of fifteen: they are never released,
/// and the loop stands still with fifteen shelves made. With seven, the saw cuts two lots of seven and six of a third:
/// the drill bores two lots of five, four pieces are left released, too few for a withdrawal card's lot, and the six
/// are never released. The account tells each against the lot it falls short of. Before, it counted the pieces not
/// released as the lot still to come and told the carrier as waiting for the parts of one more kanban.
TEST_F(KanbanFactory, PiecesTooFewForAProductionLotAreNotCountedAsComing)
{
    const struct
    {
        const char* productionLot;
        int shelves;
        std::string told;
    } cases[] = {
        {"15", 15,
         "Waiting: Carrier keeps 5 parts at Saw-store for a lot of 15 for Bore, and no more of them are to be made."},
        {"7", 10,
         "Waiting: Carrier keeps 4 parts at Saw-store for a lot of 5 for Bore, and no more of them are to be made; "
         "Carrier keeps 6 parts at Saw-store for a lot of 7 for Bore, and no more of them are to be made."},
    };
    for (const auto& [productionLot, shelves, told] : cases) {
        SCOPED_TRACE(productionLot);
        nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
        nlohmann::json& card = project["assets"]["agents"][0]["properties"][3];
        ASSERT_EQ(card["name"], "NumberOfProductionProduct");
        card["value"] = productionLot;
        runToAStandstill(project);
        EXPECT_EQ(result->BaseResult->Production, shelves);
        EXPECT_EQ(made("Saw"), 20);
        expectTold({told});
        EXPECT_EQ(StandstillText(*result->Standstill).find("more kanban"), std::string::npos);
    }
}

/// The shelves of the examples in a batch of eight and one of one, for a goal of nine. The eight cut against the first
/// card's order of five go to the drill with the withdrawal card, three of them beyond its lot; the one is cut against
/// the second card's order, opened for the two that the three leave short, which so stays one short. The card comes
/// back for a lot of five, of which three went aboard with the eight, and of which the one is all that is left to
/// come: four, so the lot never comes, and the account tells the one kept for it. Before, the three that the exchange
/// took beyond its lot were counted a second time, as if still to be exchanged, and the account told the carrier as
/// waiting for the parts of one more kanban.
TEST_F(KanbanFactory, PiecesABatchTookBeyondItsLotCountOnceTowardsTheNext)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    workInBatches(project, {8, 1});
    project["renderingCondition"]["productionSchedules"][0]["goals"][0]["production"] = 9;
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 8);
    expectTold({"Waiting: Carrier keeps 1 part at Saw-store for a lot of 5 for Bore, and no more of them are to be "
                "made."});
    EXPECT_EQ(StandstillText(*result->Standstill).find("more kanban"), std::string::npos);
}

/// The shelves of the examples with no withdrawal card in the saw's store and a goal of nine. The saw's two production
/// cards of five let it cut all nine: the first lot of five is bound to one card, the other four to the second. With
/// no withdrawal card anywhere no lot is ever exchanged, and the saw has nothing left to cut by 117 s. The carrier
/// drives its round until the period ends at 1000 s, when nothing waits but the nine cut-outs kept at the store for a
/// card that never comes, which the account tells.
TEST_F(KanbanFactory, LotsKeptAtTheStoreForAWithdrawalCardThatTheLoopLacksAreTold)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["assets"]["agents"][0]["units"][3]["properties"][0]["value"] = "0";
    project["renderingCondition"]["renderingParameters"]["period"] = 1000;
    SetPlannedCount(project, 9);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(made("Saw"), 9);
    expectTold({"\r\nWaiting at the end: Carrier keeps 9 parts at Saw-store for a withdrawal kanban, of which it has "
                "none."});
}

/// As above with the example's goal of twenty and a period of 100 s: the saw cuts the first lot by 65 s, which goes
/// aboard, and is at the eighth board, begun at 91 s, when the period ends. The carrier waits at the store for the
/// second card's parts then, and the account of the period's end says so.
TEST_F(KanbanFactory, ACarrierThatWaitsAtTheStoreForItsFirstCardsIsToldAtThePeriodsEnd)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["assets"]["agents"][0]["units"][3]["properties"][0]["value"] = "2";
    project["renderingCondition"]["renderingParameters"]["period"] = 100;
    runToTheEnd(project);
    EXPECT_EQ(made("Saw"), 8);
    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(StandstillText(*result->Standstill),
              "The period ended at 100 s, before the run's goals were met.\r\nGoals not met: Shelf 0 of 20.\r\n"
              "Waiting at the end: Carrier 0.0 waits at Saw-store for the parts of 1 more kanban.");
}

/// The bracket loop of the examples with a goal of three: the press stamps its three blanks by 30 s, the first two
/// go to the bender in their bin and are bent by 60 s, and the card, back at the press at 45 s, finds one blank there
/// for its bin of two. Only a full bin goes, so the loop stands still at 60 s; the account names the card that waits
/// for it and the blank at the press.
TEST_F(KanbanFactory, ABinThatCanNeverFillIsToldInTheAccount)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    SetPlannedCount(project, 3);
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 60);
    const std::string message = result->Message.value_or("");
    for (const char* said : {"Goals not met: Wall bracket 2 of 3.",
                             "\r\nWaiting: Bin runner BIN-1 waits for a full bin of 2 at Blanking press, which has 1.",
                             "\r\nParts held: Blanking press holds 1."})
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// The bracket loop of the examples worked in batches, its one order of four a single batch: the press stamps all four
/// blanks by 40 s as one batch, which fills the bin of two and more, so the whole batch goes in it; the runner brings
/// it the 10 m to the bender by 50 s, and the bender bends the four in 60 s, by 110 s.
TEST_F(KanbanFactory, ABatchLargerThanABinGoesWholeInTheBin)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 110);
    EXPECT_EQ(spans("Blanking press")["Working"], 4 * 10);
    EXPECT_EQ(spans("Bending machine")["Working"], 4 * 15);
}

/// The same with a bin of five: the batch of four, stamped by 40 s, never fills it, and the account counts the four
/// blanks of the batch that the bin waits for at the press.
TEST_F(KanbanFactory, ABinThatABatchNeverFillsIsToldWithTheBatchsParts)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    project["assets"]["agents"][0]["tables"][0]["rows"][0][4]["value"] = "5";
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 40);
    const std::string message = result->Message.value_or("");
    const char* said = "\r\nWaiting: Bin runner BIN-1 waits for a full bin of 5 at Blanking press, which has 4.";
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// The bracket loop of the examples with room for one blank in front of the bender: the press stamps a blank every
/// 10 s, and the first two fill the bin by 20 s, but the runner sets off with a bin only where there is room for the
/// whole of it, which there never is. The press stamps its four blanks by 40 s and the loop stands still; the account
/// names the bin that waits and the room it waits for. With two cards of the kanban at the press, the third and fourth
/// blanks fill a second bin by 40 s, which waits behind the first for the same room: the kanban is told once.
TEST_F(KanbanFactory, ABinWithNoRoomForItWhereItGoesIsToldInTheAccount)
{
    for (const char* cards : {"1", "2"}) {
        SCOPED_TRACE(cards);
        nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
        postCell(project, "InitialInventory") = cards;
        project["layouts"][0]["stations"][1]["inputBufferSize"] = 1;
        runToAStandstill(project);
        EXPECT_EQ(result->BaseResult->Production, 0);
        EXPECT_EQ(result->BaseResult->Period, 40);
        const std::string message = result->Message.value_or("");
        for (const char* said : {"Goals not met: Wall bracket 0 of 4.",
                                 "\r\nWaiting: Bin runner BIN-1 waits for room for 2 parts at Bending machine.\r\n",
                                 "\r\nParts held: Blanking press holds 4."})
            EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
    }
}

/// The same loop with no card of its withdrawal kanban at the press's post: the press stamps its four blanks by 40 s,
/// and no bin of them is ever carried, as the loop has no card to carry one with. The account says so.
TEST_F(KanbanFactory, ALoopWithoutAWithdrawalCardIsToldKeepingThePartsForIt)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    postCell(project, "InitialInventory") = "0";
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 40);
    const std::string message = result->Message.value_or("");
    for (const char* said : {"\r\nWaiting: Bin runner keeps 4 parts at Blanking press for a withdrawal kanban, of "
                             "which it has none.\r\n",
                             "\r\nParts held: Blanking press holds 4."})
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// The same loop worked in batches with room for three blanks in front of the bender: the press stamps its one batch
/// of four by 40 s, and the whole batch goes in the bin of two, but the bender has no room for the four of it. The
/// runner never sets off, and the account tells the room for the batch's four pieces that the bin waits for.
TEST_F(KanbanFactory, ABatchInABinWithNoRoomForItWhereItGoesIsToldWithItsParts)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    project["layouts"][0]["stations"][1]["inputBufferSize"] = 3;
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 40);
    const std::string message = result->Message.value_or("");
    const char* said = "\r\nWaiting: Bin runner BIN-1 waits for room for 4 parts at Bending machine.\r\n";
    EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// The same with a production card in place of the withdrawal card: the press stamps two blanks against it, at 10 and
/// 20 s, and the card waits with its bin to go to the bender, where there is never room for the bin; the press waits
/// for a card from 20 s, and the loop stands still there. The account names the card's wait and the press's.
TEST_F(KanbanFactory, AProductionCardWithNoRoomForItsBinWhereItGoesIsToldInTheAccount)
{
    nlohmann::json project = productionCard(1);
    project["layouts"][0]["stations"][1]["inputBufferSize"] = 1;
    runToAStandstill(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 20);
    const std::string message = result->Message.value_or("");
    for (const char* said : {"\r\nWaiting: Blanking press waits for a production kanban; Bin runner BIN-1 waits for "
                             "room for 2 parts at Bending machine.",
                             "\r\nParts held: Blanking press holds 2."})
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
}

/// The same production card with a goal of three: the press stamps two blanks against it by 20 s, the runner brings
/// the bin to the bender at 30 s, and the bender bends both by 60 s, when the card goes back to the press by signal.
/// The press stamps the third blank by 70 s and no more, so the card waits at the press for a second blank for good,
/// and the loop stands still. The account names the card's wait, as it does a withdrawal card's.
/// With two cards of the kanban at the press from the start, the press stamps the first one's blanks by 20 s and the
/// third blank against the second by 30 s; the first card's bin is bent by 60 s, and the card comes back to wait behind
/// the second, which the press's one blank is for. The kanban is told once: its cards wait for the same blank.
TEST_F(KanbanFactory, AProductionCardWhoseBinCanNeverFillIsToldInTheAccount)
{
    for (const auto& [cards, period] : {std::pair{1, 70}, {2, 60}}) {
        SCOPED_TRACE(cards);
        nlohmann::json project = productionCard(cards);
        SetPlannedCount(project, 3);
        runToAStandstill(project);
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, period);
        const std::string message = result->Message.value_or("");
        const char* said =
            "Goals not met: Wall bracket 2 of 3.\r\nWaiting: Bin runner BIN-1 waits for a full bin of 2 at "
            "Blanking press, which has 1.\r\nParts held: Blanking press holds 1.";
        EXPECT_NE(message.find(said), std::string::npos) << said << " in " << message;
    }
}

/// The shelves of the examples without the arc from the saw's store to the drill, for a period of 600 s. The store,
/// with no arc of its own left, is placed on the nearest arc, the one from the park to the saw's post, and the
/// carrier's ways, which run as their arcs are drawn, go park, store, post, store, post and so on: nothing leads on to
/// the drill. The saw cuts its two cards' ten boards by 130 s. The first lot of five, full at 65 s, is exchanged at the
/// store for the withdrawal card, which goes aboard with it and sends one production card back: the saw cuts five more
/// by 195 s. The carrier drives its lot round for good, so no card comes back again, and the saw waits for one. The
/// account says so.
TEST_F(KanbanFactory, ACarrierWhoseWaysDoNotLeadToThePostOfItsCardIsToldAtTheEnd)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["layouts"][0]["stations"][0]["ports"][1]["arcs"] = nlohmann::json::array();
    project["assets"]["agents"][0]["operationArea"] = "Park-Saw-post,Saw-post-Saw-store,Drill-in-Park";
    project["renderingCondition"]["renderingParameters"]["period"] = 600;
    runToTheEnd(project);
    expectFifteenBoardsAndTold({"Goals not met: Shelf 0 of 20.",
                                "\r\nWaiting at the end: Saw waits for a production kanban; Carrier 0.0 carries 5 "
                                "parts for Drill-in, to which none of its ways leads from Saw-"});
}

/// The shelves of the examples with one more arc, from the saw's store back to the park, put in the carrier's area
/// before the way on to the drill: its ways fork at the store, where the carrier keeps to the first of them. Its loop
/// runs park, post, store, park and so on, and never comes to the drill. As above, the saw cuts its two cards' ten
/// boards by 130 s; the first lot, full at 65 s, goes aboard with the withdrawal card and sends one production card
/// back, for five more boards by 195 s; the lot then rides round for good. The account tells of the fork.
TEST_F(KanbanFactory, ACarrierWhoseWaysForkIsToldAtTheEnd)
{
    runShelvesWithAFork("Park-Saw-post,Saw-post-Saw-store,Saw-store-Park,Saw-store-Drill-in,Drill-in-Park", 600);
    expectFifteenBoardsAndTold({"Goals not met: Shelf 0 of 20.",
                                "\r\nWaiting at the end: Saw waits for a production kanban; Carrier 0.0 carries 5 "
                                "parts for Drill-in, and its ways fork at Saw-store, where it takes no choice of way "
                                "and keeps to the first, which never leads there."});
}

/// The same fork with the way on to the drill first at the store: the carrier keeps to it, and its loop runs park,
/// post, store, drill and back to the park. At the period's end, 67 s, it carries the first lot of five, full at
/// 65 s, on to the drill, which it reaches in 4 s. The fork is no cause of the goals not met: nothing tells of it.
TEST_F(KanbanFactory, ACarrierWhoseFirstWayAtAForkLeadsToThePostIsNotToldOfTheFork)
{
    runShelvesWithAFork("Park-Saw-post,Saw-post-Saw-store,Saw-store-Drill-in,Saw-store-Park,Drill-in-Park", 67);
    ASSERT_TRUE(result->Standstill);
    const std::string told = StandstillText(*result->Standstill);
    EXPECT_NE(told.find("Goals not met: Shelf 0 of 20."), std::string::npos) << told;
    EXPECT_EQ(told.find("Carrier"), std::string::npos) << told;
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

/// The shelves of the examples with an operator who runs both the saw and the drill, and who, like the carrier, works
/// a day with a break from 85 to 285 s. The carrier comes back to its park empty and sets off again for the saw's post
/// just before 85 s: as the break begins it is still on its first stretch from the park, so it drives on and rests
/// when it is next at the park, and takes up the loop after the break. The operator cuts and bores every shelf, 20 x
/// (13 + 37) = 1,000 s of work, long before the day is out. Before, the park's wait unit took the carrier off duty as
/// well, which left it both in the park and on its way; it never moved again, and the day ended with 5 of 20 made.
TEST_F(KanbanFactory, ACarrierSettingOffFromItsParkAsABreakBeginsDrivesOnAndRestsThereNextTime)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    constexpr std::int64_t TICKS_OF_A_SECOND = 10'000'000;
    project["masters"]["worktimes"] = {{{"name", "Day with a break"},
                                        {"times",
                                         {{{"begin", 0}, {"end", 85 * TICKS_OF_A_SECOND}},
                                          {{"begin", 285 * TICKS_OF_A_SECOND}, {"end", 86'400 * TICKS_OF_A_SECOND}}}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Team"}, {"worktime", 0}}};
    project["assets"]["agents"].push_back({{"name", "Operator"}, {"model", "Worker_Standard"}});
    project["assets"]["members"].push_back({{"name", "Operator"}, {"agent", 1}, {"workingHourGroup", 0}, {"count", 1}});
    for (nlohmann::json& activity : project["stationActivities"])
        activity["assignments"] = "1";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(AssetSpans(*result)["Working"], 20 * (13 + 37));
    EXPECT_EQ(spans("Drill")["Working"], 20 * 37);
}

/// The shelves of the examples, logged with every record a run collects. The saw cuts board n from 13n to 13(n + 1) s,
/// and its cut-out goes into the store beside the saw as the cut ends: a stop at the saw under the boring it waits
/// for, begun and ended as it arrives, and then the drill's. The first lot of five is full at 65 s, reaches the drill
/// in 4 s and is bored one after the other in 37 s each: 106, 143, 180, 217 and 254 s. Every board leads to the cut-out
/// made from it, however many stops under one process that cut-out makes.
TEST_F(KanbanFactory, EveryBoardIsLoggedAsLeadingToItsCutOut)
{
    runToTheEnd(ReadProject(ExamplesFolder() / "kanban-pulled-shelves"));
    ASSERT_EQ(result->BaseResult->Production, 20);
    ASSERT_EQ(result->BaseResult->Period, 809);

    std::unordered_map<models::IdText, const models::PartFlowLog*> cutOuts;
    std::vector<const models::PartFlowLog*> boards;
    for (const auto& [id, logs] : result->FlowLogs.At("0"_sym))
        for (const models::PartFlowLog& log : logs) {
            if (log.PartId == "Cut-out")
                cutOuts[log.PersonalId] = &log;
            else if (log.PartId == "Cut-raw")
                boards.push_back(&log);
        }
    ASSERT_EQ(cutOuts.size(), 20u);
    ASSERT_EQ(boards.size(), 20u);
    std::sort(boards.begin(), boards.end(), [](const models::PartFlowLog* a, const models::PartFlowLog* b) {
        return a->ArrivedTimes[0] < b->ArrivedTimes[0];
    });

    const double boredBy[] = {106, 143, 180, 217, 254};
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        const models::PartFlowLog& board = *boards[n];
        EXPECT_EQ(board.Stations, (List<Symbol>{"Saw"_sym}));
        EXPECT_EQ(board.Processes, (List<Symbol>{"Flow:0"_sym}));
        EXPECT_EQ(board.ArrivedTimes[0], 13.0 * n);
        EXPECT_EQ(board.EndWorkTimes[0], 13.0 * (n + 1));
        ASSERT_TRUE(cutOuts.contains(board.NextPersonalId));
        const models::PartFlowLog& cutOut = *cutOuts[board.NextPersonalId];
        cutOuts.erase(board.NextPersonalId);
        EXPECT_EQ(cutOut.Stations, (List<Symbol>{"Saw"_sym, "Drill"_sym}));
        EXPECT_EQ(cutOut.Processes, (List<Symbol>{"Flow:1"_sym, "Flow:1"_sym}));
        EXPECT_EQ(cutOut.ArrivedTimes[0], 13.0 * (n + 1));
        EXPECT_EQ(cutOut.EndWorkTimes[0], 13.0 * (n + 1));
        if (n < 5) {
            EXPECT_EQ(cutOut.DepartureTimes[0], 65);
            EXPECT_EQ(cutOut.ArrivedTimes[1], 69);
            EXPECT_EQ(cutOut.EndWorkTimes[1], boredBy[n]);
        }
    }
}

/// The shelves of the examples again. A cut-out's stop in the store beside the saw is logged under the boring it
/// waits for, so a shelf's lead time must not end there: board n comes to the saw at 13n s, and the drill, which
/// has its first lot at 69 s and then works without a gap, finishes shelf n at 69 + 37(n + 1) s.
TEST_F(KanbanFactory, AShelfsLeadTimeEndsWhenItIsBoredNotWhenItLeavesTheStore)
{
    runToTheEnd(ReadProject(ExamplesFolder() / "kanban-pulled-shelves"));
    const std::vector<std::pair<double, double>> leads = LeadSpans(*result);
    ASSERT_EQ(leads.size(), 20u);
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(leads[n], std::make_pair(13.0 * n, 69 + 37.0 * (n + 1))) << n;
    for (const models::LeadTimeInfo& shelf : result->LeadTimes)
        EXPECT_EQ(shelf.EndStationName, "Drill"_sym);
}

/// The bracket loop whose bins are called by a timetable at the bender instead of by the card coming back: each
/// entry day:hour:minute+count makes that many cards at the bender, which go to the press by signal and leave it with
/// the runner as soon as two blanks are there for them. The press makes its four blanks by 40 s whatever happens.
/// - One card at 0 and one at 2 minutes: the first bin leaves at 20 s and is put down at 30, bent by 60; the runner
///   waits at the bender until the second card comes at 120 s, walks the 10 m aisle and leaves the press at 130, and
///   the bender bends from 140 to 170. An entry without its day (8:00+1) is passed over.
/// - Two cards at 0, in one entry or two: the second bin is full at 40 s, the runner is back for it at 50, and the
///   bender works from 60 to 90 without a gap, as with two cards that come back.
/// Used cards leave the loop, so with no card later in the timetable the blanks after them would stay at the press.
TEST_F(KanbanFactory, ATimetableAtTheBenderCallsTheBinsFromThePress)
{
    struct Case
    {
        const char* timetable;
        double period;
        std::vector<double> departures;
    };
    for (const Case& check : {Case{"LEVELING,0:0:0+1,8:00+1,0:0:2+1", 170, {20, 20, 130, 130}},
                              Case{"LEVELING,0:0:0+2", 90, {20, 20, 50, 50}},
                              Case{"leveling,0:0:0+1,,0:0:0+1,0:0:5+0", 90, {20, 20, 50, 50}}}) {
        SCOPED_TRACE(check.timetable);
        runToTheEnd(timetabledBins(check.timetable));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, check.period);
        EXPECT_EQ(pressDepartures(), check.departures);
        EXPECT_EQ(spans("Bending machine")["Working"], 60);
        EXPECT_EQ(spans("Bending machine")["Idling/NoInputPartsRequired"], check.period - 60);
    }
}

/// Only a behaviour that begins with the word LEVELING and a comma is a timetable; anything before it makes the card an
/// ordinary withdrawal kanban, of which the post holds none here. So no bin is ever called: the press makes its four
/// blanks by 40 s and they stay there, and the run comes to a standstill with nothing made.
TEST_F(KanbanFactory, ATimetableThatDoesNotBeginWithTheWordIsNoTimetable)
{
    runToAStandstill(timetabledBins("0:0:9+1,LEVELING,0:0:0+2"));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 40);
    EXPECT_EQ(spans("Blanking press")["Working"], 40);
    EXPECT_TRUE(pressDepartures().empty());
    expectTold({"\r\nWaiting: Bin runner keeps 4 parts at Blanking press for a withdrawal kanban, of which it has "
                "none."});
}

/// The same loop with a bender that fails every 100 s, which keeps the clock going to the period's end at 1000 s: the
/// four blanks still wait for a card that never comes, and the account of the period's end tells them as the
/// standstill's does, where before it told only the goals short.
TEST_F(KanbanFactory, BlanksKeptForAWithdrawalCardThatTheSystemLacksAreToldAtThePeriodsEnd)
{
    nlohmann::json project = timetabledBins("0:0:9+1,LEVELING,0:0:0+2");
    project["layouts"][0]["stations"][1]["mtbf"] = "100";
    project["layouts"][0]["stations"][1]["mttr"] = "50";
    project["renderingCondition"]["renderingParameters"]["period"] = 1000;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 0);
    expectTold({"\r\nWaiting at the end: Bin runner keeps 4 parts at Blanking press for a withdrawal kanban, of which "
                "it has none."});
}

/// The bracket loop with a production card in place of the withdrawal card: the press stamps only against a card at
/// its post, two blanks a card, and the card travels with its bin to the bender, is issued there for the two bends and
/// goes back to the press by signal when they are done.
/// - One card: blanks at 10 and 20 s, the bin leaves at 20 and is put down at 30, bent by 60. The card is back at the
///   press at 60, which has waited for it since 20; blanks at 70 and 80, the runner walks back from the bender and
///   leaves the press with them at 90, and the bender is done at 100 + 30 = 130 s.
/// - Two cards: the second is issued when the first bin is full, so blanks 3 and 4 are made by 40 s without waiting;
///   the runner fetches them at 50 and the bender works from 60 to 90 without a gap.
TEST_F(KanbanFactory, ProductionCardsTravellingWithTheBinsBoundWhatThePressMakes)
{
    runToTheEnd(productionCard(1));
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 130);
    EXPECT_EQ(pressDepartures(), (std::vector<double>{20, 20, 90, 90}));
    EXPECT_EQ(spans("Blanking press")["Idling/NoProductionKanban"], 40);
    EXPECT_EQ(spans("Blanking press")["Working"], 40);
    EXPECT_EQ(spans("Bending machine")["Idling/NoInputPartsRequired"], 130 - 60);

    runToTheEnd(productionCard(2));
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(pressDepartures(), (std::vector<double>{20, 20, 50, 50}));
    EXPECT_EQ(spans("Blanking press")["Idling/NoProductionKanban"], 0);
    EXPECT_EQ(spans("Bending machine")["Idling/NoInputPartsRequired"], 30);
}

/// Left and right brackets share the press and the bender, one card of two blanks each, both cards at the press at
/// the start. The press takes one card at a time: left blanks at 10 and 20 s, right ones at 30 and 40. The runner puts
/// the left bin down at 30, walks back for the right one at 40 and brings it at 60; the bender bends left from 30 to
/// 60 and right from 60 to 90, each card going back as soon as its bends are done. Left blanks at 70 and 80 leave with
/// the runner at 90 and are bent from 100 to 130; right blanks at 100 and 110 are fetched when they are ready, at
/// 110, put down at 130 and bent by 160 s. The press waits for a card 40 to 60 and 80 to 90 s. Of either product
/// never more than a card's two blanks are between the press and the end of their bending.
TEST_F(KanbanFactory, TwoProductsOnOnePressAreEachBoundByTheirOwnCard)
{
    runToTheEnd(twoProductsOnePress());
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 160);
    EXPECT_EQ(pressDepartures(), (std::vector<double>{20, 20, 50, 50, 90, 90, 120, 120}));
    EXPECT_EQ(spans("Blanking press")["Working"], 80);
    EXPECT_EQ(spans("Blanking press")["Idling/NoProductionKanban"], 30);
    EXPECT_EQ(spans("Bending machine")["Working"], 120);
    EXPECT_EQ(spans("Bending machine")["Idling/NoInputPartsRequired"], 40);

    std::map<std::string, std::vector<std::pair<double, int>>> events; // by product: +1 stamping starts, -1 bent
    for (const auto& [id, logs] : result->FlowLogs.At("0"_sym))
        for (const models::PartFlowLog& log : logs) {
            ASSERT_EQ(log.Stations.Count(), 1);
            const bool stamped = log.Stations[0] == "Blanking press";
            events[std::string(log.Products[0].Text())].emplace_back(
                stamped ? log.StartWorkTimes[0].value() : log.EndWorkTimes[0].value(), stamped ? 1 : -1);
        }
    ASSERT_EQ(events.size(), 2u);
    for (auto& [product, changes] : events) {
        SCOPED_TRACE(product);
        std::sort(changes.begin(), changes.end());
        int inLoop = 0;
        int most = 0;
        for (const auto& [time, change] : changes)
            most = std::max(most, inLoop += change);
        EXPECT_EQ(most, 2);
        EXPECT_EQ(inLoop, 0);
    }
}

nlohmann::json ridesOfRandomLength()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "scooter-batteries-rented-and-returned");
    for (nlohmann::json& cell : project["assets"]["agents"][0]["tables"][0]["rows"][0]) {
        if (cell["name"] == "VARIATION_IN_USAGE_TIME")
            cell["value"] = "1500";
        else if (cell["name"] == "REQUIRED_UPATE")
            cell["value"] = "true";
    }
    SetPlannedCount(project, 6);
    return project;
}

/// The scooter batteries of the examples with rides of random length: uniform 2,700 s +- 1,500, drawn afresh for each
/// ride, six batteries. Each ride takes its minutes off the battery's health of 100, so a battery comes back fit for
/// the refurbishing bench (health at least 50) exactly when its ride lasted no more than 3,000 s, else it goes to the
/// recycling bay; both finish the battery. With four rides in ten over 3,000 s, three seeds use both ways.
TEST_F(KanbanFactory, BatteriesBackFromRidesOfRandomLengthGoWhereTheirHealthSends)
{
    std::map<std::string, int> ways;
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        runToTheEnd(ridesOfRandomLength(), seed);
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(made("Refurbishing bench") + made("Recycling bay"), 6);
        int rides = 0;
        for (const auto& [id, logs] : result->FlowLogs.At("0"_sym))
            for (const models::PartFlowLog& log : logs) {
                if (log.Stations[0] != "Rental fleet.USE")
                    continue;
                const double ride = log.EndWorkTimes[0].value() - log.StartWorkTimes[0].value();
                EXPECT_GE(ride, 1200);
                EXPECT_LE(ride, 4200);
                ASSERT_EQ(log.NextStations.Count(), 1);
                const std::string way(log.NextStations[0].Text());
                EXPECT_EQ(way, ride <= 3000 ? "Refurbishing bench" : "Recycling bay") << ride;
                ++ways[way];
                ++rides;
            }
        EXPECT_EQ(rides, 6);
    }
    EXPECT_EQ(ways.size(), 2u);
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
    const std::unique_ptr<CpnModel> model = ProjectConverter()({}, *loaded, converted);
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

} // namespace
} // namespace quorvik::engine::proof
