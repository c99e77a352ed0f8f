#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A press on a day shift of 8:00 to 17:00, in a works calendar with a holiday from 12:00 of the second day to 10:00
/// of the third, ended by the finish mode `mode`; a cover takes 45 minutes and twenty are wanted.
nlohmann::json pressWithAHolidayInItsShift(int mode)
{
    nlohmann::json project = FactoryDrawing("Press with a holiday", "Press shop")
                                 .Flow("Cover flow", "Cover")
                                 .Step("Stamp cover", "Press", 2700)
                                 .Station("Press", {{"workingHourGroup", 0}})
                                 .Plan({{"Cover", 20}})
                                 .Json();
    project["masters"]["worktimes"] = {
        {{"name", "Day shift"}, {"times", {{{"begin", ticksAt(8)}, {"end", ticksAt(17)}}}}}};
    project["masters"]["calendars"] = {
        {{"name", "Works calendar"},
         {"holidays", {{{"begin", ticksAt(36)}, {"end", ticksAt(58)}, {"behaviorOnTerminate", mode}}}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Pressing"}, {"worktime", 0}, {"calendar", 0}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 604800;
    return project;
}

using HolidayInAShift = DrawnFactory;

/// Twelve covers fill the first day's shift, 28,800 to 61,200 s. On the second day five more are stamped from
/// 115,200 s, and the sixth, begun at 128,700 s, has 900 s done when the holiday begins at 129,600 s. The holiday ends
/// at 10:00 of the third day, 208,800 s, inside the shift. By the holiday's finish mode:
/// - stopping at its start and going on after it: the 1,800 s left end at 210,600 s, and the last two at 216,000 s;
/// - starting nothing that cannot be finished before it: the press waits 900 s, and stamps the last three from
///   208,800 s, to 216,900 s;
/// - going on until the job is done: it ends 1,800 s into the holiday, and the last two are stamped by 214,200 s;
/// - handing the job over, with nobody to take it, is the first case.
/// The holiday is out of hours also over the night inside it: 79,200 s, less what a job goes on into it. The day off
/// is the first night and the night after the first day, 28,800 + 54,000 s.
TEST_F(HolidayInAShift, TheHolidaysFinishModeDecidesWhatBecomesOfTheCoverItCuts)
{
    struct Case
    {
        int Mode;
        double Period;
        std::map<std::string, double> Spans;
        std::vector<double> LastStarts;
    };
    const Case cases[] = {
        {0, 216000, {{"DayOff", 82800}, {"OutOfHours", 79200}, {"Working", 54000}}, {128700, 210600, 213300}},
        {1,
         216900,
         {{"DayOff", 82800}, {"Idling/UnfulfilledFinishCondition", 900}, {"OutOfHours", 79200}, {"Working", 54000}},
         {208800, 211500, 214200}},
        {2, 214200, {{"DayOff", 82800}, {"OutOfHours", 77400}, {"Working", 54000}}, {128700, 208800, 211500}},
        {3, 216000, {{"DayOff", 82800}, {"OutOfHours", 79200}, {"Working", 54000}}, {128700, 210600, 213300}},
    };
    for (const Case& holiday : cases) {
        SCOPED_TRACE(holiday.Mode);
        runToTheEnd(pressWithAHolidayInItsShift(holiday.Mode));
        EXPECT_EQ(result->BaseResult->Production, 20);
        EXPECT_EQ(result->BaseResult->Period, holiday.Period);
        EXPECT_EQ(spans("Press"), holiday.Spans);
        const std::vector<double> starts = StartsAt(*result, "Press");
        ASSERT_EQ(starts.size(), 20u);
        EXPECT_EQ(starts[0], 28800);
        EXPECT_EQ(starts[12], 115200);
        EXPECT_EQ(std::vector<double>(starts.end() - 3, starts.end()), holiday.LastStarts);
    }
}

} // namespace
} // namespace quorvik::engine::proof
