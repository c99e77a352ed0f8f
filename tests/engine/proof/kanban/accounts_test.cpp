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

} // namespace
} // namespace quorvik::engine::proof
