#include "example_files.h"
#include "factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// Kanban loops that no example shows, drawn as an engineer would and run as the application runs them. Each figure
/// below is worked out from the drawing before the run.
class KanbanFactory : public FactoryRunTest
{
protected:
    KanbanFactory() : FactoryRunTest("kanban") {}

    /// When the press's blanks left it, in order.
    std::vector<double> pressDepartures() const
    {
        std::vector<double> departures;
        for (const auto& [id, logs] : result->FlowLogs.At("0"_sym))
            for (const models::PartFlowLog& log : logs)
                if (log.Stations.Count() >= 1 && log.Stations[0] == "Blanking press" && log.DepartureTimes[0])
                    departures.push_back(log.DepartureTimes[0].value());
        std::sort(departures.begin(), departures.end());
        return departures;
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
/// blanks by 40 s and they stay there, and the run ends with nothing made.
TEST_F(KanbanFactory, ATimetableThatDoesNotBeginWithTheWordIsNoTimetable)
{
    runToTheEnd(timetabledBins("0:0:9+1,LEVELING,0:0:0+2"));
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 40);
    EXPECT_EQ(spans("Blanking press")["Working"], 40);
    EXPECT_TRUE(pressDepartures().empty());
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

} // namespace
} // namespace quorvik::engine::proof
