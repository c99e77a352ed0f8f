#include "engine/proof/example_files.h"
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

} // namespace
} // namespace quorvik::engine::proof
