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

/// Brackets are made for a goal of their own; without one, none would ever reach the bench, and the run is refused
/// with the reason.
TEST_F(IntermediateProducts, AnIntermediateProductWithoutAGoalIsNamed)
{
    runToAnAbort(shelfUnitsWithBrackets({{"Shelf unit", 3}}));
    EXPECT_THAT(result->Message.value_or(""),
                testing::StartsWith("Shelf unit takes Bracket at Assemble unit, but Bracket has no production goal, "
                                    "so none of it is made.\r\n"));
}

} // namespace
} // namespace quorvik::engine::proof
