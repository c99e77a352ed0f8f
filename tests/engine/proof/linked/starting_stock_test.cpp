#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"
#include "engine/proof/linked/linked_shares.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// Where a blank of the chain may lie at the start: before the drill, or behind the saw.
constexpr std::pair<const char*, const char*> BLANK_STOCKS[] = {{"Shop:2", "inputStock"}, {"Shop:1", "outputStock"}};

/// The chain, with or without its operator, with a drill of two places that sets up before each work, by the workers
/// `setUpBy`, and a blank at the start at `station`, in its stock of that `kind`.
nlohmann::json setUpDrillAndABlank(bool withOperator, const char* setUpBy, const char* station, const char* kind)
{
    return withStock(profileChain(withOperator)
                         .Activity({{"toolingActivities", {setUpBeforeEachWork(setUpBy)}}})
                         .Station("Drill", {{"parallel", 2}})
                         .Json(),
                     station, kind, "Saw blanks out");
}

/// One profile lies at the start before the saw, or behind the extruder, and eight windows are wanted: the extruder
/// makes seven. The saw cuts the stocked profile alone from 0 to 45 s, as nobody is to join that cut, while the
/// extruder's call waits for it; from then on a profile every 5 + 45 = 50 s, the seventh extruded from 345 s and cut
/// from 350 s to 395 s. Had the saw opened a linked work of its own for the stocked profile, which nobody joins, the
/// extruder's call would never have been answered and the line stood still at 0 s.
TEST_F(LinkedShares, AStartingStockOfTheLinkedLineIsCutAloneBeforeTheFirstExtrusion)
{
    for (const auto& [station, stock] : {std::pair{"Shop:1", "inputStock"}, std::pair{"Shop:0", "outputStock"}}) {
        SCOPED_TRACE(stock);
        runToTheEnd(withStock(line({"", 1, 1, 45, 1, 8, 0, 0, 0}), station, stock, "Extrude profiles out"));
        EXPECT_EQ(result->BaseResult->Production, 8);
        EXPECT_EQ(result->BaseResult->Period, 395);
        EXPECT_EQ(made("Extruder"), 7);
        EXPECT_EQ(made("Saw"), 8);
        EXPECT_EQ(spans("Extruder")["Working"], 7 * 30);
    }
}

/// The extruder, the saw and the drill are linked, 5 s apart; the saw cuts two blanks of each profile, which the drill
/// drills one at a time, and four blanks are wanted. One profile lies at the start before the saw, or behind the
/// extruder: the saw and the drill work it as a linked pair of their own, the saw cutting from 0 to 45 s and the drill
/// drilling its blanks from 5 to 25 s and 25 to 45 s, while the extruder's call waits for them. Then the whole line
/// works the one profile still wanted: extruded from 45 to 75 s, cut from 50 to 95 s, its blanks drilled from 55 to
/// 75 s and 75 to 95 s. Before, the saw's linked work on the stocked profile waited for the extruder as well, which
/// never joins a work it made nothing for, and the line stood still at 0 s.
TEST_F(LinkedShares, AStartingStockBeforeTheMiddleOfALinkedChainIsWorkedByTheMachinesFromThereOn)
{
    const nlohmann::json chain = profileChain(false).Json();
    for (const auto& [station, stock] : {std::pair{"Shop:1", "inputStock"}, std::pair{"Shop:0", "outputStock"}}) {
        SCOPED_TRACE(stock);
        runToTheEnd(withStock(chain, station, stock, "Extrude profile out"));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 95);
        EXPECT_EQ(made("Extruder"), 1);
        EXPECT_EQ(made("Saw"), 2);
        EXPECT_EQ(made("Drill"), 4);
        EXPECT_EQ(spans("Drill")["Idling/NoInputPartsRequired"], 5 + 10) << "from 0 to 5 s and from 45 to 55 s";
    }
}

/// The extruder, the saw and the drill linked 5 s apart, one operator at the extruder and the drill, 12 m apart, four
/// blanks wanted and a starting stock. The extruder's linked work waits for the drill, which works the stock first and
/// needs the operator for it: he goes there, not to the extruder, where he would have waited for a partner that waited
/// for him, and the line stood still. A blank before the drill, or behind the saw: he drills it from 12 s to 32 s, is
/// back at the extruder by 44 s and extrudes a profile until 74 s, which is cut from 49 s to 94 s, and drills its
/// blanks from 86 s to 106 s and 126 s; the fourth blank is one of a second profile, extruded from 138 s to 168 s, cut
/// from 143 s and drilled from 180 s to 200 s. A profile before the saw, or behind the extruder: the saw cuts it from 0
/// to 45 s, the drill 5 s behind, and he drills its blanks from 12 s to 32 s and 52 s; then the one profile still
/// wanted, extruded from 64 s to 94 s, cut from 69 s and drilled from 106 s to 126 s and 146 s. The operator, not a
/// machine, sets the pace, so a second place at the extruder or the saw changes none of it.
TEST_F(LinkedShares, ALinkedChainWithOneOperatorAtBothEndsWorksItsStartingStockFirst)
{
    const auto chain = [](const char* twoPlaces) {
        FactoryDrawing drawing = profileChain(true);
        if (*twoPlaces)
            drawing.Station(twoPlaces, {{"parallel", 2}});
        return drawing.Json();
    };
    struct Stock
    {
        const char* Station;
        const char* Kind;
        const char* Part;
        double Period;
        int Extrusions;
        int Cuts;
        double Walked;
    };
    const auto madeAt = [&](const char* station, const char* twoPlaces) {
        return made(station) + (std::string(station) == twoPlaces ? made(station, 1) : 0);
    };
    for (const char* twoPlaces : {"", "Extruder", "Saw"}) {
        for (const Stock& stock : {Stock{"Shop:2", "inputStock", "Saw blanks out", 200, 2, 2, 5 * 12},
                                   Stock{"Shop:1", "outputStock", "Saw blanks out", 200, 2, 2, 5 * 12},
                                   Stock{"Shop:1", "inputStock", "Extrude profile out", 146, 1, 2, 3 * 12},
                                   Stock{"Shop:0", "outputStock", "Extrude profile out", 146, 1, 2, 3 * 12}}) {
            SCOPED_TRACE(std::string(stock.Part) + " " + stock.Kind + ", two places at " + twoPlaces);
            runToTheEnd(withStock(chain(twoPlaces), stock.Station, stock.Kind, stock.Part));
            EXPECT_EQ(result->BaseResult->Production, 4);
            EXPECT_EQ(result->BaseResult->Period, stock.Period);
            EXPECT_EQ(madeAt("Extruder", twoPlaces), stock.Extrusions);
            EXPECT_EQ(madeAt("Saw", twoPlaces), stock.Cuts);
            EXPECT_EQ(made("Drill"), 4);
            EXPECT_EQ(spans("Drill")["Working"], 4 * 20);
            EXPECT_EQ(AssetSpans(*result)["Moving"], stock.Walked);
        }
    }
}

/// The same chain and stock with a second place at the drill, a blank before the drill or behind the saw: the stocked
/// blank holds the line back no longer, and the operator takes the longer work first. With a drill of 20 s he extrudes
/// from 0 to 30 s and drills both blanks of the profile from 42 s to 82 s; back at the extruder by 94 s, he extrudes
/// until 124 s and, at the drill by 136 s, drills a blank of that profile until 156 s and the stocked one at the second
/// place until 176 s. With a drill of 40 s he drills the stocked blank first, from 12 s to 52 s, while the first place
/// waits in the extruder's linked work behind the saw, which needs nobody and waits for the extruder, which waits for
/// him: he is sent back to the extruder, not to the first place, and extrudes from 64 s to 94 s, and the line goes on
/// as with one place: the blanks from 106 s to 146 s and to 186 s, the last profile extruded from 198 s and its blank
/// drilled from 240 s to 280 s. Held back only for the saw, which waits for nobody, he was sent to the first place and
/// waited there for good.
TEST_F(LinkedShares, AStockedBlankAtASecondPlaceOfTheDrillGoesByTheLengthOfItsWork)
{
    struct Drilling
    {
        double Seconds;
        double Period;
        double Walked;
    };
    for (const Drilling& drilling : {Drilling{20, 176, 3 * 12}, Drilling{40, 280, 5 * 12}}) {
        for (const auto& [station, kind] : BLANK_STOCKS) {
            SCOPED_TRACE(std::to_string(drilling.Seconds) + " s, " + kind);
            runToTheEnd(withStock(profileChain(true, drilling.Seconds).Station("Drill", {{"parallel", 2}}).Json(),
                                  station, kind, "Saw blanks out"));
            EXPECT_EQ(result->BaseResult->Production, 4);
            EXPECT_EQ(result->BaseResult->Period, drilling.Period);
            EXPECT_EQ(made("Extruder"), 2);
            EXPECT_EQ(made("Drill") + made("Drill", 1), 4);
            EXPECT_EQ(spans("Drill")["Working"] + spans("Drill", 1)["Working"], 4 * drilling.Seconds);
            EXPECT_EQ(AssetSpans(*result)["Moving"], drilling.Walked);
        }
    }
}

/// The chain without an operator, a drill of two places that sets up in 5 s before each work, and a blank before the
/// drill or behind the saw. Both places set up from 0 to 5 s, the first to join the extruder's call and the second for
/// the stocked blank, which it drills from 5 s to 25 s. The extruder extrudes from 5 s, the saw cuts from 10 s to 55 s,
/// and the first place drills a blank of the profile from 15 s to 35 s; the second sets up again by 30 s and drills the
/// other until 50 s. The extruder calls again once the saw is done, at 55 s, the second place sets up to join by 60 s,
/// and drills the fourth blank from 70 s to 90 s. Before, the second place counted the first, set up for the call,
/// against the stocked blank, found it one too few, and opened a linked work of its own that nobody would join: the
/// run stood still at 115 s with three blanks.
TEST_F(LinkedShares, AStockedBlankIsLeftToThePlaceSetUpForItNotToOneSetUpToJoinTheLine)
{
    for (const auto& [station, kind] : BLANK_STOCKS) {
        SCOPED_TRACE(kind);
        runToTheEnd(setUpDrillAndABlank(false, "0", station, kind));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 90);
        EXPECT_EQ(result->BaseResult->Setuptime, 4 * 5);
        EXPECT_EQ(made("Extruder"), 2);
        EXPECT_EQ(made("Drill"), 1);
        EXPECT_EQ(made("Drill", 1), 3);
    }
}

/// The same with the operator at the extruder and the drill, 12 m apart. He walks to the drill and sets up its first
/// place to join the extruder's call from 12 s to 17 s, extrudes from 29 s to 59 s, drills the profile's blanks from
/// 71 s, setting up between them, until 116 s, and sets up for the next call until 121 s; he extrudes again from 133 s
/// to 163 s and drills a blank of that profile from 175 s to 195 s. The stocked blank is the fourth: he sets up the
/// second place for it until 200 s and drills it until 220 s. Before, the second place, set up for the last blank
/// wanted, found nothing to choose, since the station counted that blank as done by the place set up for it, and the
/// run stood still at 200 s.
TEST_F(LinkedShares, APlaceSetUpForTheLastBlankWantedDrillsIt)
{
    for (const auto& [station, kind] : BLANK_STOCKS) {
        SCOPED_TRACE(kind);
        runToTheEnd(setUpDrillAndABlank(true, "0,1", station, kind));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 220);
        EXPECT_EQ(result->BaseResult->Setuptime, 4 * 5);
        EXPECT_EQ(made("Drill"), 3);
        EXPECT_EQ(made("Drill", 1), 1);
        EXPECT_EQ(AssetSpans(*result)["Moving"], 5 * 12);
    }
}

} // namespace
} // namespace quorvik::engine::proof
