#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// A tooling shared by two stations, worked out by hand: each sets it before its work and releases it after, in the
/// times that the tooling itself gives, and the other waits for it meanwhile.
class SharedDies : public FactoryRunTest
{
protected:
    SharedDies() : FactoryRunTest("shared-dies") {}
};

/// Two presses, 10 s a stroke, share the one die there is: each sets it before each stroke and releases it after,
/// taking the die's own times, 2 s to set and 3 s to release. `count` pieces each, the press of `first` drawn first.
nlohmann::json twoPressesAndOneDie(int count, const std::string& first, const std::string& second)
{
    const nlohmann::json dieForEachStroke = {
        ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Set),
        ToolingAct(models::ToolingCondition::CompletedWork, models::ToolingOperation::Release)};
    nlohmann::json project = FactoryDrawing("Two presses and one die", "Press shop")
                                 .Flow(first + " flow", first)
                                 .Step("Stamp " + first, first + " press", 10)
                                 .Activity({{"toolingActivities", dieForEachStroke}})
                                 .Flow(second + " flow", second)
                                 .Step("Stamp " + second, second + " press", 10)
                                 .Activity({{"toolingActivities", dieForEachStroke}})
                                 .Plan({{first, count}, {second, count}})
                                 .Json();
    project["assets"]["toolings"] = {{{"name", "Die"}, {"stock", 1}, {"setTime", 2}, {"releaseTime", 3}}};
    return project;
}

/// Both presses want the die at the start, and the one drawn second takes it, whatever the names: each chooses its
/// work at the end of a firing of no length begun in the order the presses were drawn, and of two events at one
/// instant the later scheduled is taken first. It sets the die by 2 s, stamps until 12 s and has released it by
/// 15 s, while the other waits for it. The other then sets it by 17 s and stamps until 27 s, when one of each is made
/// and the run ends before the release. With two of each the press that has waited longer takes the die each time:
/// the second drawn has it again from 30 to 45 s, and the first drawn stamps its second piece from 47 to 57 s. The
/// first drawn waits 15 s for each of its dies, the second drawn for each but its first.
TEST_F(SharedDies, TwoPressesTakeTurnsWithTheOneDieInItsOwnSetAndReleaseTimes)
{
    struct Case
    {
        int Count;
        const char* First;
        const char* Second;
        double Period;
        double SetUps;
        double FirstWaits;
        double SecondWaits;
    };
    const Case cases[] = {
        {1, "Cover", "Base", 27, 2 + 3 + 2, 15, 0},
        {1, "Base", "Cover", 27, 2 + 3 + 2, 15, 0},
        {2, "Cover", "Base", 57, 3 * (2 + 3) + 2, 2 * 15, 15},
    };
    for (const Case& presses : cases) {
        SCOPED_TRACE(std::to_string(presses.Count) + " of each, " + presses.First + " drawn first");
        runToTheEnd(twoPressesAndOneDie(presses.Count, presses.First, presses.Second));
        EXPECT_EQ(result->BaseResult->Production, 2 * presses.Count);
        EXPECT_EQ(result->BaseResult->Period, presses.Period);
        EXPECT_EQ(result->BaseResult->Setuptime, presses.SetUps);
        const std::string first = std::string(presses.First) + " press";
        const std::string second = std::string(presses.Second) + " press";
        EXPECT_EQ(spans(first.c_str())["Working"], 10 * presses.Count);
        EXPECT_EQ(spans(second.c_str())["Working"], 10 * presses.Count);
        EXPECT_EQ(spans(first.c_str())["Idling/NoTooling"], presses.FirstWaits);
        EXPECT_EQ(spans(second.c_str())["Idling/NoTooling"], presses.SecondWaits);
    }
}

} // namespace
} // namespace quorvik::engine::proof
