#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A change of die at a change of product, worked out by hand: before the first piece of another product the press
/// takes off the die of the last one and sets its own, each in the times of that die.
class DieChanges : public FactoryRunTest
{
protected:
    DieChanges() : FactoryRunTest("die-changes") {}
};

/// One press stamps covers and bases, 10 s a piece, two of each, the orders planned in the order given. At a change
/// of product it takes off the other product's die and sets its own: the cover die takes 2 s to set and 3 s to take
/// off, the base die 4 and 5 s. There is one of each and neither is set at the start.
nlohmann::json onePressTwoDies(const std::vector<PlannedLot>& plan)
{
    const auto changeTo = [](int die, int other) {
        return nlohmann::json{
            ToolingAct(models::ToolingCondition::ChangedProduct, models::ToolingOperation::Release, other),
            ToolingAct(models::ToolingCondition::ChangedProduct, models::ToolingOperation::Set, die)};
    };
    nlohmann::json project = FactoryDrawing("One press, two dies", "Press shop")
                                 .Flow("Cover flow", "Cover")
                                 .Step("Stamp cover", "Press", 10)
                                 .Activity({{"toolingActivities", changeTo(0, 1)}})
                                 .Flow("Base flow", "Base")
                                 .Step("Stamp base", "Press", 10)
                                 .Activity({{"toolingActivities", changeTo(1, 0)}})
                                 .Plan(plan)
                                 .Json();
    project["assets"]["toolings"] = {{{"name", "Cover die"}, {"stock", 1}, {"setTime", 2}, {"releaseTime", 3}},
                                     {{"name", "Base die"}, {"stock", 1}, {"setTime", 4}, {"releaseTime", 5}}};
    return project;
}

/// The press works the orders as planned. Covers first: the first piece is a change from nothing, and with no base
/// die set only the cover die is set, by 2 s; two covers to 22 s; the cover die is off by 25 s and the base die set
/// by 29 s; two bases to 49 s. A die is the press's from the start of its set to the end of its release. Bases first:
/// the base die is set by 4 s, two bases to 24 s, it is off by 29 s, the cover die set by 31 s, two covers to 51 s.
TEST_F(DieChanges, AtAChangeOfProductThePressChangesItsDieInTheTimesOfEachDie)
{
    struct Case
    {
        const char* Name;
        std::vector<PlannedLot> Plan;
        double Period;
        double SetUps;
        ToolingStays DieStays;
    };
    const Case cases[] = {
        {"covers first",
         {{"Cover", 2}, {"Base", 2}},
         49,
         2 + 3 + 4,
         {{"0,0", {{"Press", 25}, {"FREE", 49 - 25}}}, {"1,0", {{"Press", 49 - 25}}}}},
        {"bases first",
         {{"Base", 2}, {"Cover", 2}},
         51,
         4 + 5 + 2,
         {{"1,0", {{"Press", 29}, {"FREE", 51 - 29}}}, {"0,0", {{"Press", 51 - 29}}}}},
    };
    for (const Case& plan : cases) {
        SCOPED_TRACE(plan.Name);
        runToTheEnd(onePressTwoDies(plan.Plan));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, plan.Period);
        EXPECT_EQ(result->BaseResult->Setuptime, plan.SetUps);
        auto press = spans("Press");
        EXPECT_EQ(press["Working"], 4 * 10);
        EXPECT_EQ(press["Maintenance"], plan.SetUps);
        EXPECT_EQ(StaysOfToolings(*result), plan.DieStays);
    }
}

} // namespace
} // namespace quorvik::engine::proof
