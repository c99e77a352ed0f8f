#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A shelf unit is a sawn board and two brackets, assembled in 25 s; the saw saws a board in 20 s. The brackets are a
/// product of their own flow: a blank is cut in 10 s and bent in 15 s, and the press brake hands each bracket to the
/// shelf flow's assembly. Three shelf units are wanted, and the brackets that the lots say.
nlohmann::json shelfUnitsWithBrackets(std::vector<PlannedLot> lots)
{
    nlohmann::json project = FactoryDrawing("Shelf units with brackets", "Shelf shop")
                                 .Flow("Shelf flow", "Shelf unit")
                                 .Step("Saw board", "Panel saw", 20)
                                 .Step("Assemble unit", "Assembly bench", 25)
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Cut blank", "Blank cutter", 10)
                                 .Step("Bend bracket", "Press brake", 15)
                                 .Plan(lots)
                                 .Json();
    nlohmann::json& bracket = project["productionProcesses"][1]["processes"][1]["outputs"][0];
    bracket["dest"] = "Shelf flow:1";
    bracket["materials"][0]["quantity"] = 2;
    return project;
}

using IntermediateProducts = DrawnFactory;

/// Brackets come off the brake at 25, 40, 55 s and on every 15 s; boards at 20, 40 and 60 s. Each unit waits for its
/// second bracket: 40 to 65 s, then 70 to 95 s, then 100 to 125 s. Two brackets more than the shelves take are made
/// as well, the last at 130 s, and stay behind.
TEST_F(IntermediateProducts, AShelfUnitWaitsForTheTwoBracketsOfTheOtherFlow)
{
    runToTheEnd(shelfUnitsWithBrackets({{"Shelf unit", 3}, {"Bracket", 6}}));
    EXPECT_EQ(productionOf("Shelf unit"), 3);
    EXPECT_EQ(productionOf("Bracket"), 6);
    EXPECT_EQ(result->BaseResult->Period, 125);
    // A board and two brackets go into each unit.
    const std::vector<double> units = {40, 40, 40, 70, 70, 70, 100, 100, 100};
    EXPECT_EQ(StartsAt(*result, "Assembly bench"), units);

    runToTheEnd(shelfUnitsWithBrackets({{"Shelf unit", 3}, {"Bracket", 8}}));
    EXPECT_EQ(productionOf("Bracket"), 8);
    EXPECT_EQ(StartsAt(*result, "Assembly bench"), units);
    EXPECT_EQ(result->BaseResult->Period, 130);
}

/// Brackets already made at the start are used first. Three in the brake's store count towards the brackets' goal, so
/// the brake bends three more, by 25, 40 and 55 s: the units are assembled from 20, 45 and 70 s, done by 95 s. Two
/// before the bench count towards the shelves' need but not the brackets' goal: the units are assembled at the same
/// times, and the brake bends its six by 100 s.
TEST_F(IntermediateProducts, BracketsInStockAreTakenFirst)
{
    struct Case
    {
        const char* Stock;
        int Bent;
        double Period;
    };
    for (const Case& c :
         {Case{R"([{"station": "Shelf shop:3", "inventories": [{"product": "Bracket", "outputStock": 3}]}])", 3, 95},
          Case{R"([{"station": "Shelf shop:1", "inventories": [{"product": "Bracket", "inputStock": 2}]}])", 6, 100}}) {
        SCOPED_TRACE(c.Stock);
        nlohmann::json project = shelfUnitsWithBrackets({{"Shelf unit", 3}, {"Bracket", 6}});
        project["renderingCondition"]["stationStatus"] = nlohmann::json::parse(c.Stock);
        runToTheEnd(project);
        EXPECT_EQ(productionOf("Shelf unit"), 3);
        EXPECT_EQ(made("Press brake"), c.Bent);
        EXPECT_EQ(StartsAt(*result, "Assembly bench"), (std::vector<double>{20, 20, 20, 45, 45, 45, 70, 70, 70}));
        EXPECT_EQ(result->BaseResult->Period, c.Period);
    }
}

/// Brackets are made for a goal of their own; without one, none would ever reach the bench, and the run is refused
/// with the reason.
TEST_F(IntermediateProducts, AnIntermediateProductWithoutAGoalIsNamed)
{
    runToAnAbort(shelfUnitsWithBrackets({{"Shelf unit", 3}}));
    EXPECT_THAT(result->Message.value_or(""),
                testing::StartsWith("Shelf unit takes Bracket at Assemble unit, but Bracket has no production goal, "
                                    "so none of it is made.\r\n"));
}

/// The brackets of the shelf shop also go to a wall rack, which mounts a rail drilled in 30 s on one bracket in
/// 10 s. The brake's line to each flow gives out a bracket, so each bend makes two: at 25, 40 and 55 s.
nlohmann::json bracketsForShelvesAndRacks(std::vector<PlannedLot> lots)
{
    nlohmann::json project = FactoryDrawing("Brackets for shelves and racks", "Shelf shop")
                                 .Flow("Shelf flow", "Shelf unit")
                                 .Step("Saw board", "Panel saw", 20)
                                 .Step("Assemble unit", "Assembly bench", 25)
                                 .Flow("Rack flow", "Wall rack")
                                 .Step("Drill rail", "Rail drill", 30)
                                 .Step("Mount rack", "Rack bench", 10)
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Cut blank", "Blank cutter", 10)
                                 .Step("Bend bracket", "Press brake", 15)
                                 .Plan(lots)
                                 .Json();
    project["productionProcesses"][2]["processes"][1]["outputs"] = nlohmann::json::parse(R"([
        {"dest": "Shelf flow:1", "materials": [{"production": 1, "quantity": 2}]},
        {"dest": "Rack flow:1", "materials": [{"production": 1, "quantity": 1}]}])");
    return project;
}

/// Two shelf units and two racks. Each bracket goes to the flow whose order comes first in the plan, until that order
/// has all it takes. Shelves first: the four brackets of 25 and 40 s make the units 25-50 and 50-75 s, and the racks
/// get theirs at 55 s, mounted 55-65 and, with the rail of 60 s, 65-75 s. Racks first: the two of 25 s go to the racks,
/// mounted with the rails of 30 and 60 s; the units wait for 40 and 55 s, 40-65 and 65-90 s.
TEST_F(IntermediateProducts, EachBracketGoesToTheFlowWhoseOrderComesFirst)
{
    struct Case
    {
        std::vector<PlannedLot> Lots;
        std::vector<double> Units;
        std::vector<double> Racks;
        double Period;
    };
    const std::vector<Case> cases = {
        {{{"Shelf unit", 2}, {"Wall rack", 2}, {"Bracket", 6}}, {25, 25, 25, 50, 50, 50}, {55, 55, 65, 65}, 75},
        {{{"Wall rack", 2}, {"Shelf unit", 2}, {"Bracket", 6}}, {40, 40, 40, 65, 65, 65}, {30, 30, 60, 60}, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Lots[0].Product + " first");
        runToTheEnd(bracketsForShelvesAndRacks(c.Lots));
        EXPECT_EQ(made("Press brake"), 3);
        EXPECT_EQ(productionOf("Bracket"), 6);
        EXPECT_EQ(StartsAt(*result, "Assembly bench"), c.Units);
        EXPECT_EQ(StartsAt(*result, "Rack bench"), c.Racks);
        EXPECT_EQ(result->BaseResult->Period, c.Period);
    }
}

/// Where each order is worked as one batch, the brackets' orders of four and two are bent in one work each, two
/// brackets a bend: 20-50 s from blanks cut by 20 s, and 50-65 s. The batch of four is what the shelves take, so the
/// batch of two goes to the racks: the units are assembled in one work from 50 to 100 s, the racks mounted from 65 to
/// 85 s. Before, the shelves' need was counted in batches, one of four brackets counting as one, and they took both.
TEST_F(IntermediateProducts, InBatchesABracketOrderCountsAsTheBracketsItCarries)
{
    nlohmann::json project =
        bracketsForShelvesAndRacks({{"Shelf unit", 2}, {"Wall rack", 2}, {"Bracket", 4}, {"Bracket", 2}});
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    project["renderingCondition"]["productionSchedules"][0]["goals"][2]["production"] = 6;
    project["renderingCondition"]["productionSchedules"][0]["goals"].erase(3);
    runToTheEnd(project);
    EXPECT_EQ(productionOf("Shelf unit"), 2);
    EXPECT_EQ(productionOf("Wall rack"), 2);
    EXPECT_EQ(StartsAt(*result, "Assembly bench"), (std::vector<double>{50, 50}));
    EXPECT_EQ(StartsAt(*result, "Rack bench"), (std::vector<double>{65, 65}));
    EXPECT_EQ(result->BaseResult->Period, 100);
}

} // namespace
} // namespace quorvik::engine::proof
