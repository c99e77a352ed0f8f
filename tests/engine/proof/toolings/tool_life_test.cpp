#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/document/masters/tooling.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace quorvik::engine::proof {
namespace {

/// A die's life worked out by hand: the press wears the die it has set by each stroke, and changes it once its life
/// is over or, changed in advance, once what is left of it is too short for a stroke.
class ToolLife : public FactoryRunTest
{
protected:
    ToolLife() : FactoryRunTest("tool-life") {}
};

constexpr auto CHANGE_IN_ADVANCE = models::ToolingCondition::ChangeInAdvance;
constexpr auto END_OF_LIFE = models::ToolingCondition::EndOfLife;
constexpr auto IN_HOURS = models::ToolingUnit::Hour;
constexpr auto IN_STROKES = models::ToolingUnit::Count;

/// One press stamps five covers, 10 s a stroke. Before a stroke it takes off a die whose life is over (or, changed
/// in advance, too short for the stroke), in the die's release time of 3 s, and sets a fresh one from the three in
/// stock in its set time of 2 s. It has none set at the start.
nlohmann::json aPressThatWearsOutItsDie(models::ToolingCondition condition, double life, models::ToolingUnit unit)
{
    const nlohmann::json changeTheDie = {ToolingAct(condition, models::ToolingOperation::Release),
                                         ToolingAct(condition, models::ToolingOperation::Set)};
    nlohmann::json project = FactoryDrawing("A press that wears out its die", "Press shop")
                                 .Flow("Cover flow", "Cover")
                                 .Step("Stamp cover", "Press", 10)
                                 .Activity({{"toolingActivities", changeTheDie}})
                                 .Plan({{"Cover", 5}})
                                 .Json();
    project["assets"]["toolings"] = {{{"name", "Die"},
                                      {"stock", 3},
                                      {"setTime", 2},
                                      {"releaseTime", 3},
                                      {"life", life},
                                      {"unit", static_cast<int>(unit)}}};
    return project;
}

/// A die that lasts two strokes, counted once for each stroke finished: the press sets the first by 2 s and stamps
/// until 22 s, when it is used up; before the third stroke it takes it off by 25 s and sets the second by 27 s,
/// stamps until 47 s, changes again by 52 s and stamps the last cover until 62 s: three sets and two releases,
/// 12 s. Two dies are used up and go out of use, the third has one stroke left, and none is left in stock. A die is
/// the press's from the start of its set until the end of its release: the first from 0 to 25 s, the second from
/// 25 to 50 s, the third from 50 s to the end.
///
/// A die that lasts 25 s of stamping, changed at the end of its life: a stroke stops when the die's life runs out,
/// and the press changes the die before it goes on. The first die is set by 2 s and has 5 s left when the third
/// stroke begins at 22 s; that stroke stops at 27 s, the die is taken off by 30 s, the second set by 32 s, and the
/// stroke ends at 37 s. The second die stamps its 5 s and two more strokes, until 57 s, and is used up as the run
/// ends: two sets and one release, 7 s, and one die left in stock.
///
/// The same die changed in advance is taken off before a stroke once what is left of it, 5 s after two strokes, is
/// shorter than the stroke: it changes at 22 and 47 s, as the die of two strokes does, and ends at 62 s. Each die
/// taken off still has a life left, so it goes back to the store, and none is used up; the store gives the unused
/// ones out first.
TEST_F(ToolLife, APressChangesItsDieWhenItsLifeIsOverOrTooShortForAStroke)
{
    const ToolingStays threeDies = {
        {"0,0", {{"Press", 25}, {"FREE", 37}}}, {"0,1", {{"Press", 25}, {"FREE", 12}}}, {"0,2", {{"Press", 12}}}};
    struct Case
    {
        const char* Name;
        models::ToolingCondition Condition;
        double Life;
        models::ToolingUnit Unit;
        double Period;
        double SetUps;
        int UsedUp;
        int Used;
        int Unused;
        ToolingStays DieStays;
    };
    const Case cases[] = {
        {"two strokes", END_OF_LIFE, 2, IN_STROKES, 62, 3 * 2 + 2 * 3, 2, 1, 0, threeDies},
        {"25 s",
         END_OF_LIFE,
         25.0 / 3600,
         IN_HOURS,
         57,
         2 * 2 + 3,
         2,
         0,
         1,
         {{"0,0", {{"Press", 30}, {"FREE", 27}}}, {"0,1", {{"Press", 27}}}}},
        {"25 s, changed in advance", CHANGE_IN_ADVANCE, 25.0 / 3600, IN_HOURS, 62, 3 * 2 + 2 * 3, 0, 3, 0, threeDies},
    };
    for (const Case& die : cases) {
        SCOPED_TRACE(die.Name);
        runToTheEnd(aPressThatWearsOutItsDie(die.Condition, die.Life, die.Unit));
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, die.Period);
        EXPECT_EQ(result->BaseResult->Setuptime, die.SetUps);
        auto press = spans("Press");
        EXPECT_EQ(press["Working"], 5 * 10);
        EXPECT_EQ(press["Maintenance"], die.SetUps);

        ASSERT_EQ(result->Summary.Toolings.Count(), 1);
        const models::ToolingInfo& dies = result->Summary.Toolings[0];
        EXPECT_EQ(dies.Life, die.Life);
        EXPECT_EQ(dies.UnitOfLife, die.Unit == IN_STROKES ? models::UnitOfLife::Count : models::UnitOfLife::Hour);
        EXPECT_EQ(dies.TotalCount, 3);
        EXPECT_EQ(dies.ZeroLifeCount, die.UsedUp);
        EXPECT_EQ(dies.UsedCount, die.Used);
        EXPECT_EQ(dies.UnusedCount, die.Unused);
        EXPECT_EQ(StaysOfToolings(*result), die.DieStays);
    }
}

/// The die of two strokes in a press that fails after every 15 s and is repaired in 5 s, three covers. A failure
/// cuts a stroke, and a stroke counts against the die once, when it is finished, however often it was cut: the die
/// is set by 2 s, the first stroke ends at 12 s, the second is cut by the first failure and ends at 27 s with 5 s of
/// repair in it, and only then is the die used up. It is changed by 32 s, and the third stroke, cut by the second
/// failure, ends at 47 s. Whether the failures count from the start or from the first stroke, each stroke after the
/// first is cut once and the sum is the same: 30 s of stamping, 10 of repair and 7 of change. The first die is
/// used up and the second has a stroke left.
TEST_F(ToolLife, AStrokeCutByAFailureCountsOnceAgainstTheDie)
{
    nlohmann::json project = aPressThatWearsOutItsDie(END_OF_LIFE, 2, IN_STROKES);
    project["layouts"][0]["stations"][0].update({{"mtbf", "15"}, {"mttr", "5"}});
    SetPlannedCount(project, 3);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 47);
    EXPECT_EQ(result->BaseResult->Setuptime, 2 + 3 + 2);
    auto press = spans("Press");
    EXPECT_EQ(press["Working"], 3 * 10);
    EXPECT_EQ(press["Repairing"], 2 * 5);
    const models::ToolingInfo& dies = result->Summary.Toolings[0];
    EXPECT_EQ(dies.ZeroLifeCount, 1);
    EXPECT_EQ(dies.UsedCount, 1);
    EXPECT_EQ(dies.UnusedCount, 1);
}

} // namespace
} // namespace quorvik::engine::proof
