#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/document/activities/station_activity.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A potter throws a pot in `potter` s and a kiln fires it in 40 s; four pots are wanted. The kiln warms up for 30 s
/// before each firing, or after it, and its behaviour may make that 5 s while it is still warm: "CC:WT,60,5" is 5 s
/// where the kiln's last firing ended less than 60 s ago.
nlohmann::json pottery(double potter, const std::string& behavior, models::ToolingCondition when)
{
    nlohmann::json warmUp = ToolingAct(when, models::ToolingOperation::NA);
    warmUp.erase("tooling");
    warmUp["worktime"] = 30;
    warmUp["behavior"] = behavior;
    return FactoryDrawing("Pottery")
        .Flow("Pot flow", "Pot")
        .Step("Throw pot", "Potter's wheel", potter)
        .Step("Fire pot", "Kiln", 40)
        .Activity({{"toolingActivities", {warmUp}}})
        .Plan({{"Pot", 4}})
        .Json();
}

using WarmUps = DrawnFactory;

/// Worked out pot by pot:
/// - a pot every 100 s: the cold kiln warms up 100-130 s and fires until 170 s; each later pot comes 30 or 55 s after
///   the firing before it ended, so 5 s: firings from 205, 305 and 405 s, and the last ends at 445 s;
/// - a pot every 150 s: each comes 80 s after the last firing, so 30 s every time: firings from 180, 330, 480 and
///   630 s; without the behaviour every warm-up takes 30 s: firings from 130, 230, 330 and 430 s;
/// - a pot every 20 s: the first comes at 20 s, to a kiln that has fired nothing yet, which warms up for 30 s and
///   fires 50-90 s; the others wait and find it warm: 5 s each, firings from 95, 140 and 185 s;
/// - warmed after each firing, a kiln that has just fired always is: 5 s after each firing but the last, which ends
///   the run, and the firings every 100 s from 100 s.
TEST_F(WarmUps, AKilnWarmsUpShortWhileItsLastFiringIsRecentAndNeverBeforeItsFirst)
{
    struct Case
    {
        double Potter;
        const char* Behavior;
        models::ToolingCondition When;
        double Period;
        double SetUpTime;
        std::vector<double> Firings;
    };
    constexpr auto BEFORE = models::ToolingCondition::StartedWork;
    constexpr auto AFTER = models::ToolingCondition::CompletedWork;
    for (const Case& given : {
             Case{100, "CC:WT,60,5", BEFORE, 445, 30 + 3 * 5, {130, 205, 305, 405}},
             Case{150, "CC:WT,60,5", BEFORE, 670, 4 * 30, {180, 330, 480, 630}},
             Case{100, "", BEFORE, 470, 4 * 30, {130, 230, 330, 430}},
             Case{20, "CC:WT,60,5", BEFORE, 225, 30 + 3 * 5, {50, 95, 140, 185}},
             Case{100, "CC:WT,60,5", AFTER, 440, 3 * 5, {100, 200, 300, 400}},
         }) {
        SCOPED_TRACE(std::to_string(given.Potter) + " s a pot, " + given.Behavior);
        runToTheEnd(pottery(given.Potter, given.Behavior, given.When));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(result->BaseResult->Setuptime, given.SetUpTime);
        EXPECT_EQ(StartsAt(*result, "Kiln"), given.Firings);
    }
}

/// The kiln alone, on a day shift of 8:00 to 12:00 and 13:00 to 17:00, with a works holiday on the third day; a pot
/// is always there, and a firing takes half an hour. A warm-up of 10 minutes is due only on the first firing after
/// the holiday ("OR:ATH"), not after a night or a break.
nlohmann::json kilnAfterAHoliday(int finishMode)
{
    nlohmann::json warmUp = ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::NA);
    warmUp.erase("tooling");
    warmUp["worktime"] = 600;
    warmUp["behavior"] = "OR:ATH";
    nlohmann::json project = FactoryDrawing("Pottery with a holiday")
                                 .Flow("Pot flow", "Pot")
                                 .Step("Throw pot", "Potter's wheel", 60)
                                 .Step("Fire pot", "Kiln", 1800)
                                 .Activity({{"toolingActivities", {warmUp}}})
                                 .Station("Kiln", {{"workingHourGroup", 0}})
                                 .Plan({{"Pot", 40}})
                                 .Json();
    project["masters"]["worktimes"] = {{{"name", "Day shift"}}};
    for (const auto& [begin, end] : std::vector<std::pair<double, double>>{{8, 12}, {13, 17}})
        project["masters"]["worktimes"][0]["times"].push_back(
            {{"begin", ticksAt(begin)}, {"end", ticksAt(end)}, {"behaviorOnTerminate", finishMode}});
    project["masters"]["calendars"] = {{{"name", "Works calendar"}}};
    project["masters"]["calendars"][0]["holidays"] = {{{"begin", ticksAt(48)}, {"end", ticksAt(72)}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Kiln hours"}, {"worktime", 0}, {"calendar", 0}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 7 * 86400;
    return project;
}

/// Each half of a day's shift holds eight firings exactly: 32 pots on the first two days, with no warm-up. On the
/// fourth day the kiln warms up from 8:00 to 8:10 and fires from 8:10 every half hour; the eighth firing would end at
/// 12:10. Where nothing may begin that cannot end before the break, the kiln stands idle for 20 minutes and fires the
/// last pot from 13:00 to 13:30; where work stops at the break and goes on after it, the last firing runs from 11:40
/// to 12:00 and from 13:00 to 13:10.
TEST_F(WarmUps, AKilnWarmsUpOnlyAfterTheHoliday)
{
    std::vector<double> firings;
    for (const double day : {0.0, 24.0})
        for (const double start : {8.0, 13.0})
            for (int firing = 0; firing < 8; ++firing)
                firings.push_back((day + start + firing * 0.5) * 3600);
    for (int firing = 0; firing < 7; ++firing)
        firings.push_back((72 + 8 + 10.0 / 60 + firing * 0.5) * 3600);
    for (const auto& [mode, last, period] :
         {std::tuple{1, 85.0, 85.5}, std::tuple{0, 83 + 40.0 / 60, 85 + 10.0 / 60}}) {
        SCOPED_TRACE(mode);
        runToTheEnd(kilnAfterAHoliday(mode));
        EXPECT_EQ(result->BaseResult->Production, 40);
        EXPECT_DOUBLE_EQ(result->BaseResult->Period, period * 3600);
        EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 1);
        EXPECT_EQ(result->BaseResult->Setuptime, 600);
        std::vector<double> expected = firings;
        expected.push_back(last * 3600);
        const std::vector<double> found = StartsAt(*result, "Kiln");
        ASSERT_EQ(found.size(), expected.size());
        for (std::size_t firing = 0; firing < found.size(); ++firing)
            EXPECT_NEAR(found[firing], expected[firing], 1e-6) << firing;
        EXPECT_EQ(spans("Kiln")["OutOfHours"], 86400);
        EXPECT_EQ(spans("Kiln")["Idling/UnfulfilledFinishCondition"], mode == 1 ? 1200 : 0);
    }
}

} // namespace
} // namespace quorvik::engine::proof
