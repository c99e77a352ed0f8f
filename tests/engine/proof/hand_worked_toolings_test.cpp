#include "factory_drawing.h"
#include "factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A tooling shared by two stations, worked out by hand: each sets it before its work and releases it after, in the
/// times that the tooling itself gives, and the other waits for it meanwhile.
class HandWorkedToolings : public FactoryRunTest
{
protected:
    HandWorkedToolings() : FactoryRunTest("hand-worked-toolings") {}
};

/// A cover press and a base press, 10 s a stroke, share the one die there is: each sets it before each stroke and
/// releases it after, taking the die's own times, 2 s to set and 3 s to release. `count` covers and bases.
nlohmann::json twoPressesAndOneDie(int count)
{
    const nlohmann::json dieForEachStroke = {{{"condition", 1}, {"tooling", 0}, {"quantity", 1}, {"operation", 0}},
                                             {{"condition", 2}, {"tooling", 0}, {"quantity", 1}, {"operation", 1}}};
    nlohmann::json project = FactoryDrawing("Two presses and one die", "Press shop")
                                 .Flow("Cover flow", "Cover")
                                 .Step("Stamp cover", "Cover press", 10)
                                 .Activity({{"toolingActivities", dieForEachStroke}})
                                 .Flow("Base flow", "Base")
                                 .Step("Stamp base", "Base press", 10)
                                 .Activity({{"toolingActivities", dieForEachStroke}})
                                 .Plan({{"Cover", count}, {"Base", count}})
                                 .Json();
    project["assets"]["toolings"] = {{{"name", "Die"}, {"stock", 1}, {"setTime", 2}, {"releaseTime", 3}}};
    return project;
}

/// One press takes the die at the start: it sets it by 2 s, stamps until 12 s and has released it by 15 s, while the
/// other waits for it. The other then sets it by 17 s and stamps until 27 s, when one of each is made and the run ends
/// before the release. With two of each the press that has waited longer takes the die each time: the second press
/// releases it by 30 s, the first has it from 30 to 45 s, and the second stamps its second piece from 47 to 57 s.
/// Whichever holds the die, the other waits 15 s for it: the first press for each die but its first, the second for
/// every one.
TEST_F(HandWorkedToolings, TwoPressesTakeTurnsWithTheOneDieInItsOwnSetAndReleaseTimes)
{
    struct Case
    {
        int Count;
        double Period;
        double SetUps;
        std::vector<double> Waits;
    };
    for (const Case& presses : {Case{1, 27, 2 + 3 + 2, {0, 15}}, Case{2, 57, 3 * (2 + 3) + 2, {15, 30}}}) {
        SCOPED_TRACE(std::to_string(presses.Count) + " of each");
        runToTheEnd(twoPressesAndOneDie(presses.Count));
        EXPECT_EQ(result->BaseResult->Production, 2 * presses.Count);
        EXPECT_EQ(result->BaseResult->Period, presses.Period);
        EXPECT_EQ(result->BaseResult->Setuptime, presses.SetUps);
        // Which press takes the die first is a tie between two calls at the start; the other waits for it first.
        std::vector<double> waits;
        for (const char* press : {"Cover press", "Base press"}) {
            auto stamped = spans(press);
            EXPECT_EQ(stamped["Working"], 10 * presses.Count);
            waits.push_back(stamped["Idling/NoTooling"]);
        }
        std::ranges::sort(waits);
        EXPECT_EQ(waits, presses.Waits);
    }
}

} // namespace
} // namespace quorvik::engine::proof
