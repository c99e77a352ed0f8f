#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// Two presses, 10 s a stroke, each of which sets two dies before its stroke, one at a time, and releases both
/// after it; there is one of each die, and each takes 2 s to set. The first press sets the die X first, the second
/// the die Y first, unless `sameOrder`; two pieces each. With `oneStation` the two are the units of one press that
/// stamps both.
nlohmann::json twoPressesSettingTwoDies(bool sameOrder, bool oneStation = false)
{
    const auto dies = [](int first, int second) {
        return nlohmann::json{
            ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Set, first),
            ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Set, second),
            ToolingAct(models::ToolingCondition::CompletedWork, models::ToolingOperation::Release, first),
            ToolingAct(models::ToolingCondition::CompletedWork, models::ToolingOperation::Release, second)};
    };
    FactoryDrawing drawing("Two presses and two dies", "Press shop");
    if (oneStation)
        drawing.Station("Press", {{"parallel", 2}});
    nlohmann::json project = drawing.Flow("Hinge flow", "Hinge")
                                 .Step("Stamp hinge", oneStation ? "Press" : "Hinge press", 10)
                                 .Activity({{"toolingActivities", dies(0, 1)}})
                                 .Flow("Latch flow", "Latch")
                                 .Step("Stamp latch", oneStation ? "Press" : "Latch press", 10)
                                 .Activity({{"toolingActivities", sameOrder ? dies(0, 1) : dies(1, 0)}})
                                 .Plan({{"Hinge", 2}, {"Latch", 2}})
                                 .Json();
    project["assets"]["toolings"] = {{{"name", "Die X"}, {"stock", 1}, {"setTime", 2}, {"releaseTime", 3}},
                                     {{"name", "Die Y"}, {"stock", 1}, {"setTime", 2}, {"releaseTime", 3}}};
    return project;
}

/// The same presses and dies, but the stock holds two of the die X and the hinge press sets the die Y first and then
/// both dies X at once, while the latch press sets one die X and then the die Y.
nlohmann::json hingePressSettingAPairOfDies()
{
    const auto hinge =
        nlohmann::json{ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Set, 1),
                       ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Set, 0, 2),
                       ToolingAct(models::ToolingCondition::CompletedWork, models::ToolingOperation::Release, 1),
                       ToolingAct(models::ToolingCondition::CompletedWork, models::ToolingOperation::Release, 0, 2)};
    const auto latch =
        nlohmann::json{ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Set, 0),
                       ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Set, 1),
                       ToolingAct(models::ToolingCondition::CompletedWork, models::ToolingOperation::Release, 0),
                       ToolingAct(models::ToolingCondition::CompletedWork, models::ToolingOperation::Release, 1)};
    nlohmann::json project = FactoryDrawing("Two presses and two dies", "Press shop")
                                 .Flow("Hinge flow", "Hinge")
                                 .Step("Stamp hinge", "Hinge press", 10)
                                 .Activity({{"toolingActivities", hinge}})
                                 .Flow("Latch flow", "Latch")
                                 .Step("Stamp latch", "Latch press", 10)
                                 .Activity({{"toolingActivities", latch}})
                                 .Plan({{"Hinge", 2}, {"Latch", 2}})
                                 .Json();
    project["assets"]["toolings"] = {{{"name", "Die X"}, {"stock", 2}, {"setTime", 2}, {"releaseTime", 3}},
                                     {{"name", "Die Y"}, {"stock", 1}, {"setTime", 2}, {"releaseTime", 3}}};
    return project;
}

using CrossedDies = DrawnFactory;

/// Each press sets its first die by 2 s and then waits for its second, which the other press has set: neither
/// ever strokes. The run stands still at 2 s and tells which die each waits for and who holds it. Set in the same
/// order, the first press to set X sets Y as well and the other waits its turn: four pieces.
TEST_F(CrossedDies, TwoPressesThatEachHoldTheDieTheOtherWaitsForAreToldWithTheDieAndItsHolder)
{
    runToAStandstill(twoPressesSettingTwoDies(false));
    EXPECT_EQ(result->BaseResult->Production, 0);
    expectTold({"The run came to a standstill at 2 s",
                "Hinge press waits for Die Y, which Latch press holds; Latch press waits for Die X, which Hinge press "
                "holds."});

    runToTheEnd(twoPressesSettingTwoDies(true));
    EXPECT_EQ(result->BaseResult->Production, 4);
}

/// Two units of one press in the same plight: each holds the die that the other waits for, and the press is told
/// with the die its first held-up unit waits for and that another unit of it holds the die.
TEST_F(CrossedDies, TwoUnitsOfAPressThatEachHoldTheDieTheOtherWaitsForAreToldSo)
{
    runToAStandstill(twoPressesSettingTwoDies(false, true));
    EXPECT_EQ(result->BaseResult->Production, 0);
    const std::string told = result->Message.value_or("");
    EXPECT_THAT(told, testing::HasSubstr("The run came to a standstill at 2 s"));
    EXPECT_THAT(told,
                testing::AnyOf(testing::HasSubstr("Waiting: Press waits for Die X, which another unit of it holds."),
                               testing::HasSubstr("Waiting: Press waits for Die Y, which another unit of it holds.")));
}

/// By 2 s the hinge press has set the die Y and the latch press one die X: the hinge press wants both dies X at once
/// and finds one free, the latch press wants the die Y. The one free die X does not make the hinge press's wait any
/// less the latch press's doing.
TEST_F(CrossedDies, APressThatWantsTwoOfADieOfWhichOneIsFreeIsToldWithTheStationHoldingTheOther)
{
    runToAStandstill(hingePressSettingAPairOfDies());
    EXPECT_EQ(result->BaseResult->Production, 0);
    expectTold({"The run came to a standstill at 2 s",
                "Hinge press waits for Die X, which Latch press holds; Latch press waits for Die Y, which Hinge press "
                "holds."});
}

} // namespace
} // namespace quorvik::engine::proof
