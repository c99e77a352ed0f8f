#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include "models/reports/standstill_account.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

using LateRelease = DrawnFactory;

/// A saw cuts a board in 10 s and a drill bores it in 20 s. Four shelves are released at the start and three at 2:00,
/// but the period ends at 1:00: the four are done by 90 s, and the three are never released. The account of the
/// period's end says so, beside the goal's shortfall; an order released within the period is not named.
TEST_F(LateRelease, AnOrderReleasedAfterThePeriodIsToldAtItsEnd)
{
    nlohmann::json project = FactoryDrawing("Shelves released late")
                                 .Flow("Shelf flow", "Shelf")
                                 .Step("Saw board", "Saw", 10)
                                 .Step("Drill board", "Drill", 20)
                                 .Plan({{"Shelf", 7}})
                                 .Json();
    nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
    plan["orders"] = {{{"product", "Shelf"}, {"lotsize", 4}, {"daytime", 0}},
                      {{"product", "Shelf"}, {"lotsize", 3}, {"daytime", ticksAt(2)}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 3600;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 3600);
    EXPECT_EQ(spans("Drill")["Working"], 80);
    ASSERT_TRUE(result->Standstill);
    ASSERT_EQ(result->Standstill->ReleasedAfterTheEnd.Count(), 1);
    expectTold({"Goals not met: Shelf 4 of 7.", "Released after the end: Shelf order of 3 at 7200 s."});

    project["renderingCondition"]["renderingParameters"]["period"] = 7200 + 10;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 4);
    ASSERT_TRUE(result->Standstill);
    EXPECT_TRUE(result->Standstill->ReleasedAfterTheEnd.IsEmpty());
    EXPECT_EQ(models::StandstillText(*result->Standstill).find("Released after"), std::string::npos);
}

} // namespace
} // namespace quorvik::engine::proof
