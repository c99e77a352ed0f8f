#include "factory_drawing.h"
#include "factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// Which of two presses that want the one die at the start gets it, worked out from the order of events: each
/// press's choice of its work, taken at the start in the order the presses were drawn, is carried out at the end of a
/// firing of no length, and of two firings that end at one instant the later scheduled is taken first. So the press
/// drawn second chooses first and reserves the die, and the one drawn first finds it gone and waits for it.
class HandWorkedDieTies : public FactoryRunTest
{
protected:
    HandWorkedDieTies() : FactoryRunTest("hand-worked-die-ties") {}
};

/// Two presses, 10 s a stroke, one piece each, share the one die: each sets it before its stroke in 2 s and releases
/// it after in 3 s. They are drawn in the order given.
nlohmann::json twoPressesDrawnInOrder(const std::string& first, const std::string& second)
{
    const nlohmann::json dieForEachStroke = {{{"condition", 1}, {"tooling", 0}, {"quantity", 1}, {"operation", 0}},
                                             {{"condition", 2}, {"tooling", 0}, {"quantity", 1}, {"operation", 1}}};
    nlohmann::json project = FactoryDrawing("Two presses and one die", "Press shop")
                                 .Flow(first + " flow", first)
                                 .Step("Stamp " + first, first + " press", 10)
                                 .Activity({{"toolingActivities", dieForEachStroke}})
                                 .Flow(second + " flow", second)
                                 .Step("Stamp " + second, second + " press", 10)
                                 .Activity({{"toolingActivities", dieForEachStroke}})
                                 .Plan({{first, 1}, {second, 1}})
                                 .Json();
    project["assets"]["toolings"] = {{{"name", "Die"}, {"stock", 1}, {"setTime", 2}, {"releaseTime", 3}}};
    return project;
}

/// The press drawn second sets the die by 2 s, stamps until 12 s and releases it by 15 s; the one drawn first waits
/// for it those 15 s, sets it by 17 s and stamps until 27 s. Whichever name comes first, the drawing decides.
TEST_F(HandWorkedDieTies, OfTwoPressesThatWantTheOneDieAtTheStartThePressDrawnSecondTakesItFirst)
{
    for (const auto& [first, second] : {std::pair{"Cover", "Base"}, std::pair{"Base", "Cover"}}) {
        SCOPED_TRACE(std::string(first) + " drawn first");
        runToTheEnd(twoPressesDrawnInOrder(first, second));
        EXPECT_EQ(result->BaseResult->Period, 27);
        const std::string drawnFirst = std::string(first) + " press";
        const std::string drawnSecond = std::string(second) + " press";
        EXPECT_EQ(spans(drawnFirst.c_str())["Idling/NoTooling"], 15);
        EXPECT_EQ(spans(drawnSecond.c_str())["Idling/NoTooling"], 0);
    }
}

} // namespace
} // namespace quorvik::engine::proof
