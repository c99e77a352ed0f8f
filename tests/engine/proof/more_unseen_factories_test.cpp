#include "example_files.h"
#include "factory_drawing.h"
#include "factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::more {
namespace {

constexpr long long TICKS_PER_SECOND = 10'000'000;

/// More factories that no example shows, each figure worked out from the drawing before the run.
class MoreUnseenFactories : public FactoryRunTest
{
protected:
    MoreUnseenFactories() : FactoryRunTest("more-unseen") {}

    int productionOf(const char* product) const
    {
        return result->Summary.Products.At(Symbol(product)).Productions.back();
    }

    /// A lathe turns a bush in 21 s and a collar in 10 s from a blank that a saw cuts in `saw` s; it or a mill turns a
    /// pin in 10 s after a set-up of 5 s, the lathe doing its `toolings` after the set-up. A bush, a collar and three
    /// pins are ordered from either station, and two more pins from the mill alone.
    static nlohmann::json bushesCollarsAndPins(double saw, const nlohmann::json& toolings = nlohmann::json::array())
    {
        FactoryDrawing drawing("Bushes, collars and pins");
        drawing.Flow("Bush flow", "Bush")
            .Step("Turn bush", "Lathe", 21)
            .Flow("Collar flow", "Collar")
            .Step("Cut blank", "Saw", saw)
            .Step("Turn collar", "Lathe", 10)
            .Flow("Pin flow", "Pin")
            .Step("Turn pin", "Mill", 10)
            .Process({{"setup", 5.0}})
            .AlsoAt("Lathe", 10);
        if (!toolings.empty())
            drawing.Activity({{"toolingActivities", toolings}});
        nlohmann::json project = drawing.Plan({{"Bush", 1}, {"Collar", 1}, {"Pin", 5}}).Json();
        project["renderingCondition"]["productionSchedules"][0]["orders"] = nlohmann::json::parse(
            R"([{"product": "Bush", "lotsize": 1}, {"product": "Collar", "lotsize": 1}, {"product": "Pin", "lotsize": 3},
            {"product": "Pin", "lotsize": 2, "process": "Pin flow:0", "station": "Mill"}])");
        return project;
    }
};

/// A turning line for three kinds of shaft: the lathe turns a drive shaft in 20 s, an idler shaft in 30 s and a
/// spindle in 45 s, and the washer behind it washes any of them in 10 s. The week's orders are three drive shafts,
/// two idlers and four spindles.
nlohmann::json shaftMix()
{
    return FactoryDrawing("Three shafts on one lathe", "Turning shop")
        .Flow("Drive flow", "Drive shaft")
        .Step("Turn drive shaft", "CNC lathe", 20)
        .Step("Wash drive shaft", "Parts washer", 10)
        .Flow("Idler flow", "Idler shaft")
        .Step("Turn idler shaft", "CNC lathe", 30)
        .Step("Wash idler shaft", "Parts washer", 10)
        .Flow("Spindle flow", "Spindle")
        .Step("Turn spindle", "CNC lathe", 45)
        .Step("Wash spindle", "Parts washer", 10)
        .Plan({{"Drive shaft", 3}, {"Idler shaft", 2}, {"Spindle", 4}})
        .Json();
}

/// Each product is made as often as it is ordered. The lathe never waits once it has begun: it turns 3 x 20 +
/// 2 x 30 + 4 x 45 = 300 s, and the washer, faster than any turning, washes the last shaft 10 s after it leaves the
/// lathe: 310 s. Taken order by order, the drive shafts are done at 70 s, the idlers at 130 s, the spindles at 310 s.
TEST_F(MoreUnseenFactories, AMixOfThreeProductsIsMadeAsOrderedInTheSumOfItsWork)
{
    runToTheEnd(shaftMix());
    EXPECT_EQ(result->BaseResult->Production, 9);
    EXPECT_EQ(productionOf("Drive shaft"), 3);
    EXPECT_EQ(productionOf("Idler shaft"), 2);
    EXPECT_EQ(productionOf("Spindle"), 4);
    EXPECT_EQ(result->BaseResult->Period, 310);
    EXPECT_EQ(spans("CNC lathe")["Working"], 300);
    EXPECT_EQ(spans("Parts washer")["Working"], 90);
    std::vector<double> ends;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        ends.push_back(order.EndTime.value_or(-1));
    EXPECT_EQ(ends, (std::vector<double>{70, 130, 310}));
}

/// The lathe is set up for 30 s whenever it changes to another shaft, and the orders come as two drive shafts, two
/// idlers and one more drive shaft. Taken in the order of the book, that is three set-ups, before the first shaft
/// too: 30 + 40, 30 + 60 and 30 + 20 s of the lathe, and the last shaft washed at 220 s.
TEST_F(MoreUnseenFactories, OrdersThatComeBackToAProductCostAnotherSetUp)
{
    nlohmann::json project = shaftMix();
    for (int flow = 0; flow < 3; ++flow)
        project["productionProcesses"][flow]["processes"][0]["setup"] = 30;
    nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
    plan["goals"] = nlohmann::json::parse(
        R"([{"product": "Drive shaft", "production": 3}, {"product": "Idler shaft", "production": 2}])");
    plan["orders"] = nlohmann::json::parse(R"([{"product": "Drive shaft", "lotsize": 2},
        {"product": "Idler shaft", "lotsize": 2}, {"product": "Drive shaft", "lotsize": 1}])");
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 220);
    EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 3);
    EXPECT_EQ(result->BaseResult->Setuptime, 90);
    EXPECT_EQ(spans("CNC lathe")["Working"], 120);
    std::vector<double> ends;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        ends.push_back(order.EndTime.value_or(-1));
    EXPECT_EQ(ends, (std::vector<double>{80, 170, 220}));
}

/// A press that stamps a cover in 30 s works three orders that the planner has put on the calendar: four covers to
/// start at once and due at 150 s, three to start at 300 s and due at 360 s, two to start at 310 s and due at 500 s.
nlohmann::json scheduledCovers()
{
    nlohmann::json project = FactoryDrawing("Covers on a schedule", "Press shop")
                                 .Flow("Cover flow", "Cover")
                                 .Step("Stamp cover", "Cover press", 30)
                                 .Plan({{"Cover", 9}})
                                 .Json();
    nlohmann::json& orders = project["renderingCondition"]["productionSchedules"][0]["orders"];
    orders = nlohmann::json::parse(R"([{"product": "Cover", "lotsize": 4, "deliveryTime": 150},
                                       {"product": "Cover", "lotsize": 3, "deliveryTime": 360},
                                       {"product": "Cover", "lotsize": 2, "deliveryTime": 500}])");
    orders[0]["daytime"] = 0;
    orders[1]["daytime"] = 300 * TICKS_PER_SECOND;
    orders[2]["daytime"] = 310 * TICKS_PER_SECOND;
    return project;
}

/// The first order runs 0 to 120 s, 30 s early. The press then waits: the second may not start before 300 s and is
/// done at 390 s, 30 s late. The third was free from 310 s but finds the press busy and runs 390 to 450 s, 50 s early.
/// Late 30 s in all, early 80 s, two on time; the signed deviations add to 30 - 80 = -50 s. The press stands idle
/// from 120 to 300 s for the sheets of the second order. An order's start and end in the summary are those of its first
/// cover's start and its last cover's end, not those of one cover: 0 to 120 s, 300 to 390 s and 390 to 450 s; its
/// input time is that of the plan, 0, 300 and 310 s of day 0.
TEST_F(MoreUnseenFactories, ScheduledOrdersStartNoSoonerThanPlannedAndAreLateAsThePressAllows)
{
    runToTheEnd(scheduledCovers());
    EXPECT_EQ(result->BaseResult->Production, 9);
    EXPECT_EQ(result->BaseResult->Period, 450);
    EXPECT_EQ(spans("Cover press")["Working"], 270);
    const models::BaseResult& figures = *result->BaseResult;
    EXPECT_EQ(figures.DelayedDeliveryDate, 30);
    EXPECT_EQ(figures.MarginUpToDeliveryDate, 80);
    EXPECT_EQ(figures.OnTimeDeliveryCount, 2);
    EXPECT_EQ(figures.AbsStabilityOfDeliveryDate, 110);
    EXPECT_EQ(figures.StabilityOfDeliveryDate, -50);
    EXPECT_EQ(spans("Cover press")["Idling/InsufficientInputParts"], 180);
    std::vector<std::vector<double>> times;
    for (const models::OrderInfo& order : result->Summary.OrderInfos)
        times.push_back({order.InputTime.value_or(-1), order.StartTime.value_or(-1), order.EndTime.value_or(-1)});
    EXPECT_EQ(times, (std::vector<std::vector<double>>{{0, 0, 120}, {300, 300, 390}, {310, 390, 450}}));
}

/// A saw cuts a blank in 20 s and a mill mills it into a bracket in 30 s. At the start two sawn blanks already wait
/// before the mill, and the mill's finished-goods store holds three brackets; six brackets are wanted.
nlohmann::json stockedBrackets()
{
    nlohmann::json project = FactoryDrawing("Brackets from stock", "Bracket shop")
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Saw blank", "Band saw", 20, "blank")
                                 .Step("Mill bracket", "Milling machine", 30)
                                 .Plan({{"Bracket", 6}})
                                 .Json();
    project["renderingCondition"]["stationStatus"] = nlohmann::json::parse(R"([{"station": "Bracket shop:1",
        "inventories": [{"part": "blank", "inputStock": 2}, {"product": "Bracket", "outputStock": 3}]}])");
    return project;
}

/// The three stored brackets count at once, so three are left to make, and two of their blanks are already sawn:
/// the mill begins at 0 s and mills the stocked blanks by 60 s, while the saw cuts the one blank still wanted by
/// 20 s; the third is milled 60 to 90 s. The saw works 20 s, the mill 90 s.
TEST_F(MoreUnseenFactories, StockAtTheStartIsUsedFirstAndCountsTowardsTheGoal)
{
    runToTheEnd(stockedBrackets());
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(spans("Band saw")["Working"], 20);
    EXPECT_EQ(spans("Milling machine")["Working"], 90);
    EXPECT_EQ(spans("Milling machine")["Idling/NoInputPartsRequired"], 0);
}

/// A bakery moulds a loaf in 10 s, bakes loaves four at a time in a deck oven for 60 s and bags a loaf in 8 s; twelve
/// loaves are wanted. The oven's process takes four moulded loaves and gives four baked ones.
nlohmann::json deckOven()
{
    return FactoryDrawing("Loaves through a deck oven", "Bakehouse")
        .Flow("Loaf flow", "Farmhouse loaf")
        .Step("Mould loaf", "Moulder", 10)
        .To("Bake four loaves", 4)
        .Step("Bake four loaves", "Deck oven", 60)
        .To("Bag loaf", 1, 4)
        .Step("Bag loaf", "Bagging table", 8)
        .Plan({{"Farmhouse loaf", 12}})
        .Json();
}

/// The oven starts a batch when four loaves wait and it is free: the first four are moulded by 40 s and baked 40 to
/// 100 s; the next four wait from 80 s and are baked 100 to 160 s, the last four 160 to 220 s. Each batch is bagged
/// as soon as it comes out, 4 x 8 s: the last loaf at 220 + 32 = 252 s. The oven fires three times, 180 s.
///
/// Ten loaves leave two for the last batch: they are moulded by 100 s and baked 160 to 220 s, a full bake for half
/// a load, and bagged by 236 s.
TEST_F(MoreUnseenFactories, ADeckOvenBakesFourLoavesAtOnceBetweenSinglePieceStations)
{
    for (const auto& [loaves, period] : std::vector<std::pair<int, double>>{{12, 252}, {10, 236}}) {
        SCOPED_TRACE(loaves);
        nlohmann::json project = deckOven();
        SetPlannedCount(project, loaves);
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, loaves);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(spans("Moulder")["Working"], loaves * 10);
        EXPECT_EQ(spans("Deck oven")["Working"], 180);
        EXPECT_EQ(made("Deck oven"), 3);
        EXPECT_EQ(spans("Bagging table")["Working"], loaves * 8);
        EXPECT_EQ(spans("Bagging table")["Idling/NoInputPartsRequired"], period - loaves * 8);
    }
}

/// A panel saw cuts a board every 5 s for two drills side by side that bore the same holes: a new drill in 25 s,
/// listed first, and an old one in 40 s. Twelve shelves are wanted.
nlohmann::json twoDrills()
{
    return FactoryDrawing("A new and an old drill", "Shelf shop")
        .Flow("Board flow", "Shelf board")
        .Step("Cut board", "Panel saw", 5)
        .Step("Drill board", "New drill", 25)
        .AlsoAt("Old drill", 40)
        .Plan({{"Shelf board", 12}})
        .Json();
}

/// The board is given a drill as it leaves the saw, not when a drill comes free: the drill with fewer boards, in work,
/// waiting or on their way, and between equals the one with the smaller turn, a count that grows with every look at
/// the drill and every board it finishes. The drills hold equal counts at each even board, and the new drill, which
/// finishes more, then has the larger turn: the boards go in turn, six to each. The old drill works without a gap
/// from 10 s, 10 + 6 x 40 = 250 s, and the new one, done at 5 + 6 x 25 = 155 s, stands idle the rest. (A free drill
/// taking the next board would have given the new one seven and ended at 210 s.)
TEST_F(MoreUnseenFactories, TwoDrillsOfDifferentSpeedShareTheBoardsOfOneSaw)
{
    runToTheEnd(twoDrills());
    EXPECT_EQ(result->BaseResult->Production, 12);
    EXPECT_EQ(made("New drill"), 6);
    EXPECT_EQ(made("Old drill"), 6);
    EXPECT_EQ(result->BaseResult->Period, 250);
    EXPECT_EQ(spans("New drill")["Working"], 150);
    EXPECT_EQ(spans("Old drill")["Working"], 240);
}

/// With one place before each drill a board waits at the saw until a drill has room, which the drill that takes up
/// its waiting board first makes: the boards go as if each drill, once free, took the next. The new drill bores
/// seven, 5 + 7 x 25 = 180 s, and the old one five, 10 + 5 x 40 = 210 s.
TEST_F(MoreUnseenFactories, APlaceBeforeEachDrillLetsTheFasterOneTakeMore)
{
    nlohmann::json project = twoDrills();
    project["layouts"][0]["stations"][1]["inputBufferSize"] = 1;
    project["layouts"][0]["stations"][2]["inputBufferSize"] = 1;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 12);
    EXPECT_EQ(made("New drill"), 7);
    EXPECT_EQ(made("Old drill"), 5);
    EXPECT_EQ(result->BaseResult->Period, 210);
    EXPECT_EQ(spans("New drill")["Working"], 175);
    EXPECT_EQ(spans("New drill")["Idling/NoInputPartsRequired"], 5 + 30);
}

/// The saw's behaviour can name the rule by which its boards are shared. Round robin gives them in turn, six each,
/// like the default. The rules of fewest set-ups compare set-ups first, of which no drill has any, and then boards
/// in work, waiting or on their way, the first-listed drill on a tie; so does the work-balance rule, whose tolerance
/// scales the drills' work volume, which is none: the new drill, emptied sooner, gets seven and the old one five,
/// done at 10 + 5 x 40 = 210 s. Allowing two boards of difference, the old drill is chosen only when it has three
/// fewer: eight go to the new drill, 5 + 8 x 25 = 205 s.
TEST_F(MoreUnseenFactories, TheSawsRoutingRuleDecidesTheDrillsShares)
{
    struct Case
    {
        const char* Rule;
        int New;
        int Old;
        double Period;
    };
    for (const Case& rule : {Case{"R:RR", 6, 6, 250}, Case{"R:MS", 7, 5, 210}, Case{"R:MSIS", 7, 5, 210},
                             Case{"R:MSAW,1", 7, 5, 210}, Case{"R:MSAP,2", 8, 4, 205}}) {
        SCOPED_TRACE(rule.Rule);
        nlohmann::json project = twoDrills();
        project["stationActivities"][0]["behavior"] = rule.Rule;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 12);
        EXPECT_EQ(made("New drill"), rule.New);
        EXPECT_EQ(made("Old drill"), rule.Old);
        EXPECT_EQ(result->BaseResult->Period, rule.Period);
    }
}

/// A pump is a rotor and a housing; a rotor is an impeller and a shaft. The caster casts an impeller in 10 s, the
/// lathe turns a shaft in 15 s, the press fits a rotor in 20 s, the mill machines a housing in 30 s and the pump is
/// assembled in 25 s. Four pumps are wanted.
nlohmann::json pumpWithRotor()
{
    return FactoryDrawing("Pump with a rotor sub-assembly", "Pump shop")
        .Flow("Pump flow", "Circulation pump")
        .Step("Cast impeller", "Impeller caster", 10)
        .To("Press rotor")
        .Step("Turn shaft", "Shaft lathe", 15)
        .Step("Press rotor", "Rotor press", 20, "rotor")
        .To("Assemble pump")
        .Step("Machine housing", "Housing mill", 30)
        .Step("Assemble pump", "Pump assembly", 25)
        .Plan({{"Circulation pump", 4}})
        .Json();
}

/// Shaft k is turned by 15k s, so rotor k is pressed from max(15k, the end of rotor k - 1): 15-35, 35-55, 55-75 and
/// 75-95 s. Housing k is ready at 30k s. Pump k starts when its rotor, its housing and the bench are there: 35-60,
/// 60-85, 90-115 and 120-145 s; the mill paces the end of the line. Each station makes four of its part.
TEST_F(MoreUnseenFactories, ASubAssemblyOfTwoPartsIsAssembledWithAThird)
{
    runToTheEnd(pumpWithRotor());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 145);
    EXPECT_EQ(made("Impeller caster"), 4);
    EXPECT_EQ(made("Shaft lathe"), 4);
    EXPECT_EQ(made("Rotor press"), 4);
    EXPECT_EQ(made("Housing mill"), 4);
    EXPECT_EQ(spans("Rotor press")["Working"], 80);
    EXPECT_EQ(spans("Pump assembly")["Working"], 100);
    EXPECT_EQ(spans("Pump assembly")["Idling/NoInputPartsRequired"] +
                  spans("Pump assembly")["Idling/InsufficientInputParts"],
              45);
}

/// Two rotors already wait at the assembly bench: only two more are wanted, so the press fits two, the caster casts
/// two impellers and the lathe turns two shafts, while the mill still machines all four housings. The pumps start as
/// their housings come, 30, 60, 90 and 120 s, and the last is done at 145 s as before.
TEST_F(MoreUnseenFactories, StockOfASubAssemblyCutsWhatIsMadeBelowIt)
{
    nlohmann::json project = pumpWithRotor();
    project["renderingCondition"]["stationStatus"] =
        nlohmann::json::parse(R"([{"station": "Pump shop:4", "inventories": [{"part": "rotor", "inputStock": 2}]}])");
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 145);
    EXPECT_EQ(made("Impeller caster"), 2);
    EXPECT_EQ(made("Shaft lathe"), 2);
    EXPECT_EQ(made("Rotor press"), 2);
    EXPECT_EQ(made("Housing mill"), 4);
    EXPECT_EQ(made("Pump assembly"), 4);
}

/// A heat-treatment furnace that runs only on the night shift, 22:00 to 6:00 of the next morning; a charge takes an
/// hour and twenty are wanted.
nlohmann::json nightFurnace()
{
    nlohmann::json project = FactoryDrawing("Furnace on the night shift", "Hardening shop")
                                 .Flow("Gear flow", "Hardened gear")
                                 .Step("Harden gear", "Furnace", 3600)
                                 .Station("Furnace", {{"workingHourGroup", 0}})
                                 .Plan({{"Hardened gear", 20}})
                                 .Json();
    project["masters"]["worktimes"] = {{{"name", "Night shift"}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Night crew"}, {"worktime", 0}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 604800;
    project["masters"]["worktimes"][0]["times"] = {
        {{"begin", 22LL * 3600 * TICKS_PER_SECOND}, {"end", 30LL * 3600 * TICKS_PER_SECOND}}};
    return project;
}

/// The run begins at midnight, inside the shift that began at 22:00 the evening before: six charges by 6:00, two more
/// from 22:00 to midnight, six after it, two again before the second midnight and the last four by 4:00 of the third
/// day: 2 x 86,400 + 4 x 3,600 = 187,200 s, of which 72,000 s are work.
TEST_F(MoreUnseenFactories, ANightShiftRunsOnPastMidnight)
{
    runToTheEnd(nightFurnace());
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 187200);
    EXPECT_EQ(spans("Furnace")["Working"], 72000);
}

/// The night shift in two pieces, 22:00 to 2:00 and 2:30 to 6:00, with half-hour charges: four charges before the
/// break of the first night, seven after it, eight before the break of the second night and the last from 2:30 to
/// 3:00, at 86,400 + 10,800 = 97,200 s. Two breaks of 1,800 s, and the day off from 6:00 to 22:00.
TEST_F(MoreUnseenFactories, ABreakAfterMidnightSplitsTheNightShift)
{
    nlohmann::json project = nightFurnace();
    const auto at = [](double hours) { return static_cast<long long>(hours * 3600) * TICKS_PER_SECOND; };
    project["masters"]["worktimes"][0]["times"] = {{{"begin", at(22)}, {"end", at(26)}},
                                                   {{"begin", at(26.5)}, {"end", at(30)}}};
    project["stationActivities"][0]["worktime"] = 1800;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 97200);
    auto furnace = spans("Furnace");
    EXPECT_EQ(furnace["Working"], 20 * 1800);
    EXPECT_EQ(furnace["Resting"], 2 * 1800);
    EXPECT_EQ(furnace["DayOff"], 16 * 3600);
}

/// A deburring station that always has castings, 2,000 of them, whose time per casting varies: a mean of 20 s and, by
/// the behaviour, a uniform spread of 10 s either side, a normal one with a standard deviation of 4 s, or an
/// exponential one.
nlohmann::json deburring(const char* distribution, double dispersion)
{
    return FactoryDrawing("Deburring with varying times", "Fettling shop")
        .Flow("Casting flow", "Deburred casting")
        .Step("Deburr casting", "Deburring station", 20)
        .Activity({{"behavior", std::string("D:") + distribution}, {"dispersion", dispersion}})
        .Plan({{"Deburred casting", 2000}})
        .Json();
}

/// The station is never starved, so the run lasts the sum of its 2,000 times and the mean cycle is the period over
/// 2,000. Its standard deviation is sigma / sqrt(2000): 10 / sqrt(3) / 44.7 = 0.13 s for the uniform spread, 4 / 44.7
/// = 0.09 s for the normal and 20 / 44.7 = 0.45 s for the exponential (whose spread the dispersion does not set); the
/// check allows four of them. The same seed gives the same run to the bit, another seed another run.
TEST_F(MoreUnseenFactories, RandomWorkTimesAverageToTheirMeanAndRepeatWithTheirSeed)
{
    struct Case
    {
        const char* Distribution;
        double Dispersion;
        double Sigma;
    };
    for (const Case& spread : {Case{"UNIFORM", 10, 10 / std::sqrt(3.0)}, Case{"GA", 4, 4}, Case{"EX", 0, 20}}) {
        SCOPED_TRACE(spread.Distribution);
        runToTheEnd(deburring(spread.Distribution, spread.Dispersion), 1);
        EXPECT_EQ(result->BaseResult->Production, 2000);
        const double period = result->BaseResult->Period;
        EXPECT_NEAR(period / 2000, 20, 4 * spread.Sigma / std::sqrt(2000.0));
        EXPECT_DOUBLE_EQ(spans("Deburring station")["Working"], period);
        EXPECT_NE(period, 40000) << "the times vary";
        runToTheEnd(deburring(spread.Distribution, spread.Dispersion), 1);
        EXPECT_EQ(result->BaseResult->Period, period);
        runToTheEnd(deburring(spread.Distribution, spread.Dispersion), 7);
        EXPECT_NE(result->BaseResult->Period, period);
    }
}

/// Three presses in a row, 4 m between centres, each pressing ten bushes in 40 s a piece, and two setters who walk at
/// 1 m/s and are both assigned to all three.
nlohmann::json threePresses()
{
    FactoryDrawing presses("Two setters for three presses", "Press row");
    presses.Member("Setter", "Worker_Standard", 2);
    for (const std::string bush : {"A", "B", "C"})
        presses.Flow(bush + " flow", "Bush " + bush)
            .Step("Press bush " + bush, "Press " + bush, 40)
            .Activity({{"assignments", "0"}})
            .Station("Press " + bush, {{"x", 4 * (bush[0] - 'A')}, {"h", 3}, {"v", 3}});
    nlohmann::json project = presses.Plan({{"Bush A", 10}, {"Bush B", 10}, {"Bush C", 10}}).Json();
    return project;
}

/// Thirty jobs of 40 s for two setters: 1,200 s of work, so no less than 600 s. A free setter goes to the press that
/// has called longest, which is never the one she has just served, since that one calls only now: every job but a
/// setter's last is followed by a walk. The first setter begins at press A at once; the second walks to B (4 s), and
/// at 40 s the first leaves A for C, which has waited since 0 (8 s), while at 44 s the second leaves B for A. From
/// then on each walks 8, 4, 4 m in turn: the first 14 walks after her 15 jobs, 76 s, done at 676 s; the second her
/// first 4 m, then 14 walks of 4, 8, 4, ... m, 80 s, done at 4 + 600 + 76 = 680 s. So 156 s of walking in all.
TEST_F(MoreUnseenFactories, TwoSettersServeThreePresses)
{
    runToTheEnd(threePresses());
    EXPECT_EQ(result->BaseResult->Production, 30);
    for (const char* press : {"Press A", "Press B", "Press C"})
        EXPECT_EQ(spans(press)["Working"], 400) << press;
    auto setters = AssetSpans(*result);
    EXPECT_EQ(setters["Working"], 1200);
    EXPECT_EQ(setters["Moving"], 156);
    EXPECT_EQ(result->BaseResult->Period, 680);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfDevice, 1200.0 / (2 * 680));
}

/// The pie line of the examples with an oven that bakes a pie every 5 s and may keep only one baked pie, a 20 m
/// accumulating cooling belt at 2 m/s whose cell length is set, and the boxing table, 30 s a pie with one place
/// before it; twelve pies.
nlohmann::json pieBelt(const char* model, const char* pitch)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "pies-on-an-accumulating-belt");
    project["assets"]["agents"][0]["model"] = model;
    project["assets"]["agents"][0]["properties"][0]["value"] = pitch;
    project["stationActivities"][0]["worktime"] = 5;
    project["layouts"][0]["stations"][0]["outputBufferSize"] = 1;
    SetPlannedCount(project, 12);
    return project;
}

/// The belt is cut into ceiling(20 / pitch) cells, and a pie rests only in the places between two cells and in the
/// places at the belt's two ends, one pie each: one place more than cells. So the pies between the oven and the table
/// are the belt's cells and a fixed number of places off the belt, the same for every pitch: 5, 2 and 1 cells for
/// pitches of 4, 10 and 20 m. The shorter the belt's capacity, the longer the oven stands blocked with its one baked
/// pie; with cells of 2 m, ten of them, the belt takes all that the oven bakes and the oven never waits. The table
/// paces the line either way: 30 s a pie from the first pie's arrival 15 s in, 375 s.
TEST_F(MoreUnseenFactories, AnAccumulatingBeltHoldsOnePiePerCellAndBlocksTheOvenWhenFull)
{
    for (const char* model : {"ConveyorAsyncFifo", "BeltConveyor"}) {
        std::map<int, int> heldOffTheBelt;
        double blockedBefore = -1;
        for (const auto& [pitch, cells] : std::vector<std::pair<const char*, int>>{{"20", 1}, {"10", 2}, {"4", 5}}) {
            SCOPED_TRACE(std::string(model) + " " + pitch);
            runToTheEnd(pieBelt(model, pitch));
            EXPECT_EQ(result->BaseResult->Production, 12);
            EXPECT_NEAR(result->BaseResult->Period, 375, 0.01);
            std::vector<std::pair<double, int>> events; // +1 when a pie leaves the oven, -1 when the table starts it
            for (const auto& [layout, byPart] : result->FlowLogs)
                for (const auto& [id, logs] : byPart)
                    for (const models::PartFlowLog& log : logs) {
                        if (log.Stations[0] == "Pie oven")
                            events.emplace_back(log.DepartureTimes[0].value(), 1);
                        else
                            events.emplace_back(log.StartWorkTimes[0].value(), -1);
                    }
            std::sort(events.begin(), events.end());
            int between = 0;
            int most = 0;
            for (const auto& [time, change] : events)
                most = std::max(most, between += change);
            heldOffTheBelt[most - cells] += 1;
            const double blocked = spans("Pie oven")["Idling/NoFreeSpaceInBackBuffer"];
            EXPECT_GT(blocked, 0);
            if (blockedBefore >= 0) {
                EXPECT_LT(blocked, blockedBefore);
            }
            blockedBefore = blocked;
        }
        EXPECT_EQ(heldOffTheBelt.size(), 1u) << model;
        runToTheEnd(pieBelt(model, "2"));
        EXPECT_EQ(spans("Pie oven")["Idling/NoFreeSpaceInBackBuffer"], 0) << model;
    }
}

/// Two AGVs on call, each carrying one blank, go round a one-way loop of 60 m at 1 m/s in cells of their own length,
/// 1 m: from their parking bay 10 m up to the blank rack, 20 m along the aisle to the drill, and 30 m back by the
/// return corner. Loading and unloading take no time, and the drill bores a blank in 10 s; six brackets are wanted.
nlohmann::json agvLoop()
{
    nlohmann::json project = FactoryDrawing("Two AGVs on a loop", "Bracket shop")
                                 .Member("Loop AGV", "AGV_Unscheduled", 2, nlohmann::json::parse(R"({
              "operationArea": "Bay lane,Shop aisle,Drill exit,Return aisle",
              "properties": [{"type": "double", "name": "Speed", "value": "1"}, {"type": "double", "name": "Length", "value": "1"},
                             {"type": "integer", "name": "MaxLoadage", "value": "1"}],
              "units": [{"name": "WAIT_UNIT", "target": "Parking bay"}]})"))
                                 .Flow("Bracket flow", "Drilled bracket")
                                 .Step("Pick blanks", "Blank rack", std::nullopt)
                                 .Step("Drill brackets", "Drill press", 10)
                                 .Transport("Pick blanks", "Drill brackets")
                                 .Layout({{"size", "40,20"}})
                                 .Plan({{"Drilled bracket", 6}})
                                 .Json();
    nlohmann::json& shop = project["layouts"][0];
    shop["stations"][0].update(nlohmann::json::parse(R"({"x": 10, "y": 0, "h": 2, "v": 2,
      "ports": [{"name": "Rack dock", "x": 1, "y": 2, "arcs": [{"name": "Shop aisle", "dest": "Bracket shop:1:0"}]}]})"));
    shop["stations"][1].update(nlohmann::json::parse(R"({"x": 30, "y": 0, "h": 2, "v": 2,
      "ports": [{"name": "Drill dock", "x": 1, "y": 2, "arcs": [{"name": "Drill exit", "dest": "Bracket shop::1"}]}]})"));
    shop["nodes"] = nlohmann::json::parse(R"([
      {"name": "Parking bay", "x": 11, "y": 12, "arcs": [{"name": "Bay lane", "dest": "Bracket shop:0:0"}]},
      {"name": "Return corner", "x": 31, "y": 12, "arcs": [{"name": "Return aisle", "dest": "Bracket shop::0"}]}])");
    return project;
}

/// The vehicles of this agent keep to the direction of the arcs they are given, so the loop is drawn one way round.
/// The first AGV sets off at once; the second follows one cell behind, a second later, since a cell holds one
/// vehicle. Each takes a blank at the rack at 10 and 11 s and brings it to the drill 20 s later, at 30 and 31 s, and
/// nothing stops them at the bay: they are back at the rack every 60 s, at 70 and 71 s, and at 130 and 131 s. The
/// drill works 30 to 50, 90 to 110 and 150 to 170 s.
TEST_F(MoreUnseenFactories, TwoAgvsOnALoopEachBringOneBlankARound)
{
    runToTheEnd(agvLoop());
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_EQ(result->BaseResult->Period, 170);
    EXPECT_EQ(spans("Drill press")["Working"], 60);
    std::vector<double> loaded;
    std::vector<double> delivered;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs) {
                if (log.Stations[0] == "Blank rack")
                    loaded.push_back(log.DepartureTimes[0].value_or(-1));
                else
                    delivered.push_back(log.ArrivedTimes[0].value_or(-1));
            }
    std::sort(loaded.begin(), loaded.end());
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(loaded, (std::vector<double>{10, 11, 70, 71, 130, 131}));
    EXPECT_EQ(delivered, (std::vector<double>{30, 31, 90, 91, 150, 151}));
}

/// The same loop with timetabled AGVs, whose parking bay has departures at 1, 3 and 5 minutes. A departure lets one
/// vehicle go and moves the timetable on to the next, so three blanks make the round, loaded 10 s after each
/// departure and at the drill 20 s later; the next departure would be at 0:01 of the next day, after the run's day,
/// and the three other blanks stay at the rack.
TEST_F(MoreUnseenFactories, ATimetableSendsOneAgvPerDeparture)
{
    nlohmann::json project = agvLoop();
    nlohmann::json& agv = project["assets"]["agents"][0];
    agv["model"] = "AGV_Scheduled";
    agv["tables"] = nlohmann::json::parse(R"([{"name": "TransportTable", "rows": [
        [{"type": "STRING", "name": "Time", "value": "0:01:00"}], [{"type": "STRING", "name": "Time", "value": "0:03:00"}],
        [{"type": "STRING", "name": "Time", "value": "0:05:00"}]]}])");
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 86400);
    std::vector<double> loaded;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations[0] == "Blank rack" && log.DepartureTimes[0])
                    loaded.push_back(log.DepartureTimes[0].value());
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (std::vector<double>{70, 190, 310}));
    EXPECT_EQ(spans("Drill press")["Working"], 30);
}

/// A lathe turns a bronze bush in 20 s, a gauge checks its bore in 10 s and a packing table packs it in 5 s. The
/// gauge's inspection agent finds one bush in five out of size and sends it back to the lathe, which reworks and
/// finishes it in 30 s; a thousand bushes are wanted.
nlohmann::json gaugedBushes()
{
    nlohmann::json project = FactoryDrawing("Bushes gauged and reworked on the lathe", "Bush shop")
                                 .Member("Bore gauge", "DefectInspector", 1, nlohmann::json::parse(R"({"units": [
              {"name": "UNIFORM_DIST_UNIT", "target": "Gauge out",
               "properties": [{"type": "DOUBLE", "name": "PROBABILITY_OF_OCCURRENCE", "value": "20"}]},
              {"name": "GOOD_UNIT", "target": "Packing in"}, {"name": "DEFECT_UNIT", "target": "Lathe in"}]})"))
                                 .Flow("Bush flow", "Bronze bush")
                                 .Step("Turn bush", "Lathe", 20)
                                 .Step("Gauge bore", "Gauge", 10)
                                 .Step("Pack bush", "Packing table", 5)
                                 .AlsoAt("Lathe", 30)
                                 .Transport("Gauge bore", "Pack bush")
                                 .Transport("Gauge bore", "Pack bush", nlohmann::json::object(), "Lathe")
                                 .Layout({{"size", "30,20"}})
                                 .Plan({{"Bronze bush", 1000}})
                                 .Json();
    nlohmann::json& stations = project["layouts"][0]["stations"];
    stations[0].update(nlohmann::json::parse(R"({"x": 0, "y": 10, "h": 4, "v": 4,
      "ports": [{"name": "Lathe in", "x": 4, "y": 2, "arcs": [{"name": "Rework lane", "dest": "Bush shop:1:0", "twoway": true}]}]})"));
    stations[1].update(nlohmann::json::parse(R"({"x": 0, "y": 0, "h": 4, "v": 4,
      "ports": [{"name": "Gauge out", "x": 4, "y": 2, "arcs": [{"name": "Packing lane", "dest": "Bush shop:2:0", "twoway": true}]}]})"));
    stations[2].update(nlohmann::json::parse(R"({"x": 12, "y": 0, "h": 4, "v": 4,
      "ports": [{"name": "Packing in", "x": 0, "y": 2, "arcs": [{"name": "Packing return", "dest": "Bush shop:1:0"}]}]})"));
    return project;
}

/// The lathe always has a bar or a reject at hand, so it never waits until its last job: it turns 1,000 bushes and
/// reworks the R rejects, 20,000 + 30 R s, with R binomial, 200 on average and a standard deviation of
/// sqrt(1000 x 0.2 x 0.8) = 12.6; the check allows four. The run ends with the lathe, or 10 + 5 s after it when the
/// last bush passes. The gauge and the table, faster than the lathe, never keep a bush waiting, so a good bush is in
/// the shop 20 + 10 + 5 = 35 s; a reject reaches the lathe 10 s into its next job and takes 10 + 30 s more, 70 s. By
/// Little's law the work in progress integrated over the run is the sum of those lead times.
TEST_F(MoreUnseenFactories, RejectsSentBackToTheLatheShareItsTimeWithNewWork)
{
    runToTheEnd(gaugedBushes());
    EXPECT_EQ(result->BaseResult->Production, 1000);
    const int reworked = made("Lathe") - 1000;
    EXPECT_NEAR(reworked, 200, 4 * 12.6);
    EXPECT_EQ(made("Packing table"), 1000 - reworked);
    const double worked = spans("Lathe")["Working"];
    EXPECT_EQ(worked, 20000 + 30 * reworked);
    const double period = result->BaseResult->Period;
    EXPECT_GE(period, worked);
    EXPECT_LE(period, worked + 15);
    const double lead = TotalLeadTime(*result);
    ASSERT_EQ(result->LeadTimes.Count(), 1000);
    EXPECT_NEAR(lead, result->BaseResult->Inventories * 60, 30) << "the integral is kept in whole part-minutes";
    EXPECT_GE(lead, 1000 * 35 + reworked * 35);
    EXPECT_LE(lead, 1000 * 35 + reworked * (35 + 30));
}

/// A machining centre that runs round the clock, tended by Anna on the early shift, 6:00 to 14:00, and by Ben on the
/// late one, 14:00 to 22:00, both assigned to it; a housing takes 700 s, and the shifts end by one finish mode.
nlohmann::json twoCrews(int finishMode)
{
    const auto at = [](double hours) { return static_cast<long long>(hours * 3600) * TICKS_PER_SECOND; };
    nlohmann::json project = FactoryDrawing("Early and late machinists", "Machining hall")
                                 .Flow("Housing flow", "Pump housing")
                                 .Step("Machine housing", "Machining centre", 700)
                                 .Activity({{"assignments", "0,1"}})
                                 .Station("Machining centre", {{"workingHourGroup", 0}})
                                 .Plan({{"Pump housing", 200}})
                                 .Json();
    project["masters"].update(nlohmann::json::parse(R"({
      "worktimes": [{"name": "Early shift"}, {"name": "Late shift"}],
      "workingHourGroups": [{"name": "Machines", "worktime": -1, "calendar": -1},
                            {"name": "Early crew", "worktime": 0}, {"name": "Late crew", "worktime": 1}]})"));
    project["assets"] = nlohmann::json::parse(R"({"agents": [{"name": "Machinist", "model": "Worker_Standard"}],
      "members": [{"name": "Anna", "agent": 0, "workingHourGroup": 1, "count": 1},
                  {"name": "Ben", "agent": 0, "workingHourGroup": 2, "count": 1}]})");
    project["renderingCondition"]["renderingParameters"]["period"] = 86400;
    project["masters"]["worktimes"][0]["times"] = {
        {{"begin", at(6)}, {"end", at(14)}, {"behaviorOnTerminate", finishMode}}};
    project["masters"]["worktimes"][1]["times"] = {
        {{"begin", at(14)}, {"end", at(22)}, {"behaviorOnTerminate", finishMode}}};
    return project;
}

/// The seconds that one machinist spent working.
double workedBy(const models::RenderingResult& result, int member)
{
    double worked = 0;
    int index = 0;
    for (const auto& [id, asset] : result.Summary.AssetStatuses) {
        if (index++ != member)
            continue;
        for (const models::StatusInfo& record : asset.Statuses)
            if (models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(record.Status)] == "Working")
                worked += record.SpanTime;
    }
    return worked;
}

/// Anna makes 41 housings by 13:58:20. Then, by the finish mode:
/// - stopping at the end and going on after it: the 42nd, 100 s in at 14:00, waits for Anna, who began it, and so
///   does the machine; Ben stands by all his shift: 41 housings;
/// - starting nothing that cannot be finished: Anna waits the last 100 s, Ben makes 41 from 14:00: 82;
/// - going on until the job is done: Anna finishes the 42nd at 14:10, Ben begins at 14:10 and goes on past 22:00
///   with his 41st, to 22:08:20: 83;
/// - handing the job over: Ben takes the 42nd over at 14:00 and works until 22:00, 57,600 s of work in all, 82
///   housings and 200 s of the 83rd, which waits from 22:00 for someone to take it.
/// Before 6:00 nobody is there.
TEST_F(MoreUnseenFactories, TheFinishModeDecidesWhetherTheLateShiftTakesOverTheEarlyShiftsJob)
{
    struct Case
    {
        int Mode;
        int Made;
        double Anna;
        double Ben;
    };
    for (const Case& crews :
         {Case{0, 41, 28800, 0}, Case{1, 82, 28700, 28700}, Case{2, 83, 29400, 28700}, Case{3, 82, 28800, 28800}}) {
        SCOPED_TRACE(crews.Mode);
        runToTheEnd(twoCrews(crews.Mode));
        EXPECT_EQ(result->BaseResult->Production, crews.Made);
        EXPECT_EQ(workedBy(*result, 0), crews.Anna);
        EXPECT_EQ(workedBy(*result, 1), crews.Ben);
        auto machine = spans("Machining centre");
        EXPECT_EQ(machine["Working"], crews.Anna + crews.Ben);
        EXPECT_EQ(machine["Idling/NoWorkers"], crews.Mode == 2 ? 6 * 3600 + 6700 : 6 * 3600);
    }
}

/// A welder welds a frame in 12 s, and each frame is moved in 3 s to a bench with room for one part in front, which
/// finishes it in 10 s; between frames the bench cuts stubs in 10 s from a part that it brings in itself, into the
/// same place. Three frames and six stubs are wanted. A stub is cut 0-10 s and 10-20 s while the first frame waits at
/// the welder; at 20 s the frame sets off and takes the bench's one place, so the bench waits for it rather than cut a
/// stub from nothing: frames 23-33, 36-46 and 49-59 s, each leaving the place to the next, then the four stubs left,
/// by 99 s. Every stub has its part.
TEST_F(MoreUnseenFactories, AStationThatBringsInItsOwnPartWaitsForTheRoomThatAPartOnItsWayHasTaken)
{
    nlohmann::json project = FactoryDrawing("Frames and stubs")
                                 .Flow("Frame flow", "Frame")
                                 .Step("Weld frame", "Welder", 12, "frame")
                                 .Step("Finish frame", "Bench", 10)
                                 .Flow("Stub flow", "Stub")
                                 .Step("Cut stub", "Bench", 10)
                                 .Station("Bench", {{"inputBufferSize", 1}})
                                 .Transport("Weld frame", "Finish frame", {{"transferTime", 3.0}})
                                 .Plan({{"Frame", 3}, {"Stub", 6}})
                                 .Json();
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 9);
    EXPECT_EQ(result->BaseResult->Period, 99);
    EXPECT_EQ(spans("Bench")["Working"], 90);
    // Each stub is logged as made from the part the bench brought in for it.
    const List<models::IdText>& stubs = result->PartIdTable.At("Stub"_sym);
    ASSERT_EQ(stubs.Count(), 6);
    std::set<std::string> madeFrom;
    for (const auto& [id, logs] : result->FlowLogs.At("0"_sym)) {
        for (const models::PartFlowLog& log : logs) {
            if (log.PartId == "Cut stub raw" && std::ranges::find(stubs, log.NextPersonalId) != stubs.end())
                madeFrom.insert(log.NextPersonalId.Text());
        }
    }
    EXPECT_EQ(madeFrom.size(), 6U);
}

/// A lathe turns a bush in 21 s, and it or a mill turns a pin in 10 s after a set-up of 5 s. Three pins are ordered
/// from either station and two more from the mill alone. The mill sets up 0-5 s and turns the three free pins 5-35 s.
/// The lathe, done with the bush at 21 s, sets up for pins 21-26 s while the mill turns the last free one, and finds no
/// order left that it may take: its set-up makes nothing more, so the mill goes on with its own two pins, 35-55 s.
TEST_F(MoreUnseenFactories, AStationSetUpForOrdersThatOthersHaveTakenLeavesTheLastPiecesToTheStationTheyAreFor)
{
    nlohmann::json project = FactoryDrawing("Bushes and pins")
                                 .Flow("Bush flow", "Bush")
                                 .Step("Turn bush", "Lathe", 21)
                                 .Flow("Pin flow", "Pin")
                                 .Step("Turn pin", "Mill", 10)
                                 .Process({{"setup", 5.0}})
                                 .AlsoAt("Lathe", 10)
                                 .Plan({{"Bush", 1}, {"Pin", 5}})
                                 .Json();
    project["renderingCondition"]["productionSchedules"][0]["orders"] =
        nlohmann::json::parse(R"([{"product": "Bush", "lotsize": 1}, {"product": "Pin", "lotsize": 3},
        {"product": "Pin", "lotsize": 2, "process": "Pin flow:0", "station": "Mill"}])");
    runToTheEnd(project);
    EXPECT_EQ(productionOf("Pin"), 5);
    EXPECT_EQ(result->BaseResult->Period, 55);
    EXPECT_EQ(MadeBy(*result, "Mill", 0), 5);
    EXPECT_EQ(MadeBy(*result, "Lathe", 0), 1);
    // The lathe's set-up is logged as maintenance.
    EXPECT_EQ(spans("Lathe")["Maintenance"], 5);
}

/// The same bushes and pins, and a collar that the lathe turns in 10 s from a blank that a saw cuts in `saw` s. The
/// lathe, set up for pins 21-26 s with no order of them left that it may take, is free for the collar: it turns it
/// from 40 s, when the blank comes, or at once at 26 s, when the blank has come during the set-up. The mill turns all
/// five pins, 5-55 s.
TEST_F(MoreUnseenFactories, AStationSetUpForOrdersThatOthersHaveTakenGoesOnWithItsOtherWorks)
{
    struct Case
    {
        double Saw;
        double WaitsForTheBlank;
    };
    for (const Case& given : {Case{40, 14}, Case{24, 0}}) {
        SCOPED_TRACE(given.Saw);
        runToTheEnd(bushesCollarsAndPins(given.Saw));
        EXPECT_EQ(productionOf("Collar"), 1);
        EXPECT_EQ(productionOf("Pin"), 5);
        EXPECT_EQ(result->BaseResult->Period, 55);
        EXPECT_EQ(MadeBy(*result, "Mill", 0), 5);
        EXPECT_EQ(MadeBy(*result, "Lathe", 0), 2);
        auto lathe = spans("Lathe");
        EXPECT_EQ(lathe["Working"], 21 + 10);
        EXPECT_EQ(lathe["Maintenance"], 5);
        EXPECT_EQ(lathe["Idling/InsufficientInputParts"], given.WaitsForTheBlank);
    }
}

/// The same bushes, collars and pins, the lathe changing its blade twice, 10 s each time, after its set-up whenever it
/// starts a pin. The lathe sets up for pins 21-26 s and finds no order of them left that it may take: it leaves the
/// blade changes, which would make nothing, and turns the collar from 40 s, when the blank comes, or at once at 26 s,
/// when the blank has come during the set-up. The mill turns all five pins, 5-55 s. Before, the lathe went on changing
/// blades until 46 s, and turned the collar 46-56 s.
TEST_F(MoreUnseenFactories, AStationSetUpForOrdersThatOthersHaveTakenLeavesTheRestOfItsSetUpsUndone)
{
    struct Case
    {
        double Saw;
        double CollarAt;
    };
    const nlohmann::json blade = {{"condition", 1}, {"operation", 2}, {"worktime", 10}};
    for (const Case& given : {Case{40, 40}, Case{24, 26}}) {
        SCOPED_TRACE(given.Saw);
        runToTheEnd(bushesCollarsAndPins(given.Saw, {blade, blade}));
        EXPECT_EQ(productionOf("Collar"), 1);
        EXPECT_EQ(productionOf("Pin"), 5);
        EXPECT_EQ(result->BaseResult->Period, 55);
        EXPECT_EQ(MadeBy(*result, "Mill", 0), 5);
        EXPECT_EQ(result->BaseResult->Setuptime, 5 + 5);
        auto lathe = spans("Lathe");
        EXPECT_EQ(lathe["Working"], 21 + 10);
        EXPECT_EQ(lathe["Maintenance"], 5);
        EXPECT_EQ(lathe["Idling/InsufficientInputParts"], given.CollarAt - 26);
        EXPECT_EQ(lathe["Idling/NoInputPartsRequired"], 55 - given.CollarAt - 10);
    }
}

/// A lathe turns a collar in 10 s from a blank that a saw cuts in 40 s; it or a mill turns a pin, in 10 s at the lathe
/// after two blade changes of 10 s each and in 50 s at the mill, after a set-up of 5 s at either. Three pins, which the
/// lathe chooses by rank, turns in runs of three, or turns in a sequence before the collar. The mill turns a pin 5-55 s
/// and the lathe one 25-35 s; the lathe then changes blades for the last 35-55 s. Only a unit that chose its work by
/// rank counts, set up for it, as that work to come: then the mill, free at 55 s, leaves the pin, and the lathe turns
/// it 55-65 s and the collar 65-75 s. In a run or a sequence the mill takes it at 55 s and turns it until 105 s, and
/// the lathe, its blades changed for nothing, turns the collar 55-65 s.
TEST_F(MoreUnseenFactories, OnlyAUnitThatChoseThePinByRankKeepsItForTheBladesItChangesForIt)
{
    struct Path
    {
        const char* Pins;
        const char* Collar;
        double Period;
        int LatheMade;
        double MillIdle;
    };
    const nlohmann::json blade = {{"condition", 1}, {"operation", 2}, {"worktime", 10}};
    for (const Path& path : {Path{"", "", 75, 2 + 1, 75 - 55}, Path{"S:PR,1,0,3", "", 105, 1 + 1, 0},
                             Path{"S:SQ,1,*", "S:SQ,2,1", 105, 1 + 1, 0}}) {
        SCOPED_TRACE(path.Pins);
        nlohmann::json project = FactoryDrawing("Collars and pins")
                                     .Flow("Collar flow", "Collar")
                                     .Step("Cut blank", "Saw", 40)
                                     .Step("Turn collar", "Lathe", 10)
                                     .Activity({{"behavior", path.Collar}})
                                     .Flow("Pin flow", "Pin")
                                     .Step("Turn pin", "Mill", 50)
                                     .Process({{"setup", 5.0}})
                                     .AlsoAt("Lathe", 10)
                                     .Activity({{"toolingActivities", {blade, blade}}, {"behavior", path.Pins}})
                                     .Plan({{"Collar", 1}, {"Pin", 3}})
                                     .Json();
        runToTheEnd(project);
        EXPECT_EQ(productionOf("Pin"), 3);
        EXPECT_EQ(result->BaseResult->Period, path.Period);
        EXPECT_EQ(made("Lathe"), path.LatheMade);
        EXPECT_EQ(made("Mill"), 3 + 1 - path.LatheMade);
        auto lathe = spans("Lathe");
        EXPECT_EQ(lathe["Maintenance"], 5 + 2 * (10 + 10));
        EXPECT_EQ(lathe["Working"], 10 * path.LatheMade);
        EXPECT_EQ(spans("Mill")["Idling/NoInputPartsRequired"], path.MillIdle);
    }
}

/// A drill of two places drills a bush in 15 s and a pin in 10 s after a set-up of 10 s, and it has a schedule: its two
/// washers, of 5 s each, from the start. Both places drill a washer 0-5 s; then one drills the bush 5-20 s and the
/// other sets up 5-15 s and drills a pin 15-25 s. The first sets up for the second pin 20-30 s, counting as that pin to
/// come, so the station, done with the first at 25 s, counts its pins done. Before, the place that had set up, at a
/// station with a schedule that held no more work, did not look for work again, and the run stood still at 30 s with
/// one pin of two; now it drills the pin 30-40 s.
TEST_F(MoreUnseenFactories, AScheduledStationSetUpForItsLastPinDrillsIt)
{
    nlohmann::json project = FactoryDrawing("Bushes, pins and washers")
                                 .Station("Drill", {{"parallel", 2}})
                                 .Flow("Bush flow", "Bush")
                                 .Step("Drill bush", "Drill", 15)
                                 .Flow("Pin flow", "Pin")
                                 .Step("Drill pin", "Drill", 10)
                                 .Process({{"setup", 10.0}})
                                 .Flow("Washer flow", "Washer")
                                 .Step("Drill washer", "Drill", 5)
                                 .Activity({{"behavior", "P:WORKPLAN,0,2"}})
                                 .Plan({{"Bush", 1}, {"Pin", 2}, {"Washer", 2}})
                                 .Json();
    runToTheEnd(project);
    EXPECT_EQ(productionOf("Pin"), 2);
    EXPECT_EQ(result->BaseResult->Production, 1 + 2 + 2);
    EXPECT_EQ(result->BaseResult->Period, 40);
    EXPECT_EQ(result->BaseResult->Setuptime, 2 * 10);
    EXPECT_EQ(LeadSpans(*result),
              (std::vector<std::pair<double, double>>{{0, 5}, {0, 5}, {5, 20}, {15, 25}, {30, 40}}));
}

/// A press stamps a washer in 10 s and a shim in 6 s, and its schedule holds the order of each from the start. Each
/// place that is free takes the first order of the schedule that still has a piece to begin, and a piece counts for its
/// order as it begins. So one washer is stamped 0-10 s however many places the press has; three washers on two places
/// are stamped two 0-10 s and one 10-20 s; with a shim as well, the place free at 10 s stamps it 10-16 s while the
/// other stamps the last washer 10-20 s (the shim first gives 0-6 s, then a washer 6-16 s beside two 0-20 s). Before,
/// a place took the order of the schedule without counting the pieces that the other places had begun: the press
/// stamped one washer on each place, four of three on two places, and with the shim four washers and two shims by
/// 26 s.
TEST_F(MoreUnseenFactories, AScheduledOrderIsMadeAsOftenAsOrderedWhateverThePlaces)
{
    struct Case
    {
        int Places;
        int Washers;
        int Shims;
        double Period;
    };
    for (const Case& c :
         {Case{1, 1, 0, 10}, Case{2, 1, 0, 10}, Case{3, 1, 0, 10}, Case{2, 3, 0, 20}, Case{2, 3, 1, 20}}) {
        SCOPED_TRACE(testing::Message() << c.Places << " places, " << c.Washers << " washers, " << c.Shims << " shims");
        FactoryDrawing drawing("Washers and shims");
        drawing.Station("Press", {{"parallel", c.Places}})
            .Flow("Washer flow", "Washer")
            .Step("Stamp washer", "Press", 10)
            .Activity({{"behavior", "P:WORKPLAN,0,0"}});
        std::vector<PlannedLot> lots{{"Washer", c.Washers}};
        if (c.Shims > 0) {
            drawing.Flow("Shim flow", "Shim").Step("Stamp shim", "Press", 6).Activity({{"behavior", "P:WORKPLAN,0,1"}});
            lots.push_back({"Shim", c.Shims});
        }
        runToTheEnd(drawing.Plan(lots).Json());
        EXPECT_EQ(productionOf("Washer"), c.Washers);
        if (c.Shims > 0) {
            EXPECT_EQ(productionOf("Shim"), c.Shims);
        }
        EXPECT_EQ(result->BaseResult->Production, c.Washers + c.Shims);
        EXPECT_EQ(result->BaseResult->Period, c.Period);
    }
}

/// As above, with a set-up of 4 s before the washers and a shim of 6 s that no schedule holds, and none ordered, or
/// one. A set-up does not count for the order, so every place that is free at 0 s finds a washer still to begin and
/// sets up for it 0-4 s; the washers are stamped 4-14 s, and a place whose washer has begun elsewhere meanwhile lets
/// its set-up go unused. The place left over on two places then takes the shim 4-10 s, as the schedule has nothing
/// more for the press.
TEST_F(MoreUnseenFactories, EveryFreePlaceSetsUpForAScheduledWorkNotYetBegun)
{
    struct Case
    {
        int Places;
        int Washers;
        int Shims;
    };
    for (const Case& c : {Case{3, 1, 0}, Case{3, 2, 0}, Case{2, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.Places << " places, " << c.Washers << " washers, " << c.Shims << " shims");
        FactoryDrawing drawing("Washers and shims");
        drawing.Station("Press", {{"parallel", c.Places}})
            .Flow("Washer flow", "Washer")
            .Step("Stamp washer", "Press", 10)
            .Process({{"setup", 4.0}})
            .Activity({{"behavior", "P:WORKPLAN,0,0"}});
        std::vector<PlannedLot> lots{{"Washer", c.Washers}};
        if (c.Shims > 0) {
            drawing.Flow("Shim flow", "Shim").Step("Stamp shim", "Press", 6);
            lots.push_back({"Shim", c.Shims});
        }
        runToTheEnd(drawing.Plan(lots).Json());
        EXPECT_EQ(productionOf("Washer"), c.Washers);
        EXPECT_EQ(result->BaseResult->Production, c.Washers + c.Shims);
        EXPECT_EQ(result->BaseResult->Setuptime, c.Places * 4);
        EXPECT_EQ(result->BaseResult->Period, 14);
    }
}

} // namespace
} // namespace quorvik::engine::proof::more
