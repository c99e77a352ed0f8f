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
#include "models/document/project.h"
#include "models/reports/standstill_account.h"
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

} // namespace
} // namespace quorvik::engine::proof
