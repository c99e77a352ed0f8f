#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A setter who is needed only for the set-ups, worked out by hand: the presses work alone, and she walks between
/// them at her speed each time one of them calls her.
class SetterCalls : public FactoryRunTest
{
protected:
    SetterCalls() : FactoryRunTest("setters") {}
};

/// Two presses whose centres stand 20 m apart stamp two covers and two bases, 30 s each, each stroke after a set-up
/// of 5 s that only the setter, walking at `speed` m/s, may do.
nlohmann::json twoPressesAndASetter(const std::string& speed)
{
    const nlohmann::json setUp = {{"condition", 1}, {"operation", 2}, {"worktime", 5}, {"assignments", "0"}};
    return FactoryDrawing("A setter for two presses", "Press shop")
        .Member("Setter", "Worker_Standard", 1,
                {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", speed}}}}})
        .Flow("Cover flow", "Cover")
        .Step("Stamp cover", "Cover press", 30)
        .Activity({{"toolingActivities", {setUp}}})
        .Flow("Base flow", "Base")
        .Step("Stamp base", "Base press", 30)
        .Activity({{"toolingActivities", {setUp}}})
        .Station("Cover press", {{"x", 0}, {"y", 0}})
        .Station("Base press", {{"x", 20}, {"y", 0}})
        .Layout({{"size", "30,10"}})
        .Plan({{"Cover", 2}, {"Base", 2}})
        .Json();
}

/// With w = 20 / speed s for a walk: she begins at one press and sets it up by 5 s, walks to the other, which has
/// waited for her, and sets it up by 10 + w s. She is called back only when the first has stamped, at 35 s, so it
/// waits w for her, is set up by 40 + w and done at 70 + w s. The second, done at 40 + w s, calls her as she
/// finishes at the first and waits w again: it is set up by 45 + 2 w and done at 75 + 2 w s, 115 s at 1 m/s and
/// 95 s at 2 m/s. She walks three times, sets up four times and stands by 35 - (10 + w) s at the second press and the
/// last 30 s.
TEST_F(SetterCalls, ASetterOnlyForTheSetUpsWalksToEachPressWhenItCallsHer)
{
    for (const auto& [speed, walk] : {std::pair{"1", 20.0}, std::pair{"2", 10.0}}) {
        SCOPED_TRACE(std::string(speed) + " m/s");
        runToTheEnd(twoPressesAndASetter(speed));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 75 + 2 * walk);
        EXPECT_EQ(result->BaseResult->Setuptime, 4 * 5);
        auto setter = AssetSpans(*result);
        EXPECT_EQ(setter["Moving"], 3 * walk);
        EXPECT_EQ(setter["Maintenance"], 4 * 5);
        EXPECT_EQ(setter["Idling"], 25 - walk + 30);
        // Which press she begins at is a tie between two calls at the start; the other waits for her first.
        std::vector<double> waits;
        for (const char* press : {"Cover press", "Base press"}) {
            auto stamped = spans(press);
            EXPECT_EQ(stamped["Working"], 60);
            waits.push_back(stamped["Idling/WaitingWorkers"]);
        }
        std::ranges::sort(waits);
        EXPECT_EQ(waits, (std::vector<double>{walk, 5 + 2 * walk}));
    }
}

} // namespace
} // namespace quorvik::engine::proof
