#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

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

namespace quorvik::engine::proof {
namespace {

using BillsOfMaterials = DrawnFactory;

/// Each product is made as often as it is ordered. The lathe never waits once it has begun: it turns 3 x 20 +
/// 2 x 30 + 4 x 45 = 300 s, and the washer, faster than any turning, washes the last shaft 10 s after it leaves the
/// lathe: 310 s. Taken order by order, the drive shafts are done at 70 s, the idlers at 130 s, the spindles at 310 s.
TEST_F(BillsOfMaterials, AMixOfThreeProductsIsMadeAsOrderedInTheSumOfItsWork)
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
TEST_F(BillsOfMaterials, StockAtTheStartIsUsedFirstAndCountsTowardsTheGoal)
{
    runToTheEnd(stockedBrackets());
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_EQ(result->BaseResult->Period, 90);
    EXPECT_EQ(spans("Band saw")["Working"], 20);
    EXPECT_EQ(spans("Milling machine")["Working"], 90);
    EXPECT_EQ(spans("Milling machine")["Idling/NoInputPartsRequired"], 0);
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
TEST_F(BillsOfMaterials, ASubAssemblyOfTwoPartsIsAssembledWithAThird)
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
TEST_F(BillsOfMaterials, StockOfASubAssemblyCutsWhatIsMadeBelowIt)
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

using Assemblies = DrawnFactory;

/// Five benches want ten frames and five seats. Frame k is welded by 12 + 20k s, so bench k has its pair at
/// 12 + 40k; seat k is sanded by 25 + 30k. Bench 1 starts when its seat comes, at 55 s, and ends at 90; from then on
/// the welder, at 40 s a bench, paces the assembly: benches start at 92, 132, 172 and 212 s, and the last is done at
/// 247 s. Before 32 s the bench has nothing at all; afterwards it waits with one frame or a frame pair and no seat
/// 23 + 2 + 3 x 5 = 40 s. The stations work 120 + 200 + 125 + 150 + 175 = 770 of 5 x 247 s.
TEST_F(Assemblies, AnAssemblyOfTwoFramesAndOneSeatIsPacedByTheLineThatMakesTwo)
{
    runToTheEnd(gardenBench());
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 247);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 770.0 / (5 * 247));
    EXPECT_EQ(spans("Frame welder")["Working"], 10 * 20);
    EXPECT_EQ(spans("Bench assembly")["Working"], 5 * 35);
    EXPECT_EQ(spans("Bench assembly")["Idling/NoInputPartsRequired"], 32);
    EXPECT_EQ(spans("Bench assembly")["Idling/InsufficientInputParts"], 40);
}

} // namespace
} // namespace quorvik::engine::proof
