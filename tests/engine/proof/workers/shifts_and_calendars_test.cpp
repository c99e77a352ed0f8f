#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A heat-treatment furnace that runs only on the night shift, 22:00 to 6:00 of the next morning; a charge takes an
/// hour and twenty are wanted.
nlohmann::json nightFurnace()
{
    nlohmann::json project = FactoryDrawing("Furnace on the night shift", "Hardening shop")
                                 .Flow("Gear flow", "Hardened gear")
                                 .Step("Harden gear", "Furnace", 3600)
                                 .Station("Furnace", {{"workingHourGroup", 0}})
                                 .Plan({{"Hardened gear", 20}})
                                 .Json();
    project["masters"]["worktimes"] = {{{"name", "Night shift"}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Night crew"}, {"worktime", 0}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 604800;
    project["masters"]["worktimes"][0]["times"] = {{{"begin", ticksAt(22)}, {"end", ticksAt(30)}}};
    return project;
}

using ShiftChanges = DrawnFactory;

/// The run begins at midnight, inside the shift that began at 22:00 the evening before: six charges by 6:00, two more
/// from 22:00 to midnight, six after it, two again before the second midnight and the last four by 4:00 of the third
/// day: 2 x 86,400 + 4 x 3,600 = 187,200 s, of which 72,000 s are work.
TEST_F(ShiftChanges, ANightShiftRunsOnPastMidnight)
{
    runToTheEnd(nightFurnace());
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 187200);
    EXPECT_EQ(spans("Furnace")["Working"], 72000);
}

/// The night shift in two pieces, 22:00 to 2:00 and 2:30 to 6:00, with half-hour charges: four charges before the
/// break of the first night, seven after it, eight before the break of the second night and the last from 2:30 to
/// 3:00, at 86,400 + 10,800 = 97,200 s. Two breaks of 1,800 s, and the day off from 6:00 to 22:00.
TEST_F(ShiftChanges, ABreakAfterMidnightSplitsTheNightShift)
{
    nlohmann::json project = nightFurnace();
    project["masters"]["worktimes"][0]["times"] = {{{"begin", ticksAt(22)}, {"end", ticksAt(26)}},
                                                   {{"begin", ticksAt(26.5)}, {"end", ticksAt(30)}}};
    project["stationActivities"][0]["worktime"] = 1800;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 97200);
    auto furnace = spans("Furnace");
    EXPECT_EQ(furnace["Working"], 20 * 1800);
    EXPECT_EQ(furnace["Resting"], 2 * 1800);
    EXPECT_EQ(furnace["DayOff"], 16 * 3600);
}

/// A machining centre that runs round the clock, tended by Anna on the early shift, 6:00 to 14:00, and by Ben on the
/// late one, 14:00 to 22:00, both assigned to it; a housing takes 700 s, and the shifts end by one finish mode.
nlohmann::json twoCrews(int finishMode)
{
    nlohmann::json project = FactoryDrawing("Early and late machinists", "Machining hall")
                                 .Flow("Housing flow", "Pump housing")
                                 .Step("Machine housing", "Machining centre", 700)
                                 .Activity({{"assignments", "0,1"}})
                                 .Station("Machining centre", {{"workingHourGroup", 0}})
                                 .Plan({{"Pump housing", 200}})
                                 .Json();
    project["masters"].update(nlohmann::json::parse(R"({
      "worktimes": [{"name": "Early shift"}, {"name": "Late shift"}],
      "workingHourGroups": [{"name": "Machines", "worktime": -1, "calendar": -1},
                            {"name": "Early crew", "worktime": 0}, {"name": "Late crew", "worktime": 1}]})"));
    project["assets"] = nlohmann::json::parse(R"({"agents": [{"name": "Machinist", "model": "Worker_Standard"}],
      "members": [{"name": "Anna", "agent": 0, "workingHourGroup": 1, "count": 1},
                  {"name": "Ben", "agent": 0, "workingHourGroup": 2, "count": 1}]})");
    project["renderingCondition"]["renderingParameters"]["period"] = 86400;
    project["masters"]["worktimes"][0]["times"] = {
        {{"begin", ticksAt(6)}, {"end", ticksAt(14)}, {"behaviorOnTerminate", finishMode}}};
    project["masters"]["worktimes"][1]["times"] = {
        {{"begin", ticksAt(14)}, {"end", ticksAt(22)}, {"behaviorOnTerminate", finishMode}}};
    return project;
}

/// The seconds that one machinist spent working.
double workedBy(const models::RenderingResult& result, int member)
{
    double worked = 0;
    int index = 0;
    for (const auto& [id, asset] : result.Summary.AssetStatuses) {
        if (index++ != member)
            continue;
        for (const models::StatusInfo& record : asset.Statuses)
            if (models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(record.Status)] == "Working")
                worked += record.SpanTime;
    }
    return worked;
}

/// Anna makes 41 housings by 13:58:20. Then, by the finish mode:
/// - stopping at the end and going on after it: the 42nd, 100 s in at 14:00, waits for Anna, who began it, and so
///   does the machine; Ben stands by all his shift: 41 housings;
/// - starting nothing that cannot be finished: Anna waits the last 100 s, Ben makes 41 from 14:00: 82;
/// - going on until the job is done: Anna finishes the 42nd at 14:10, Ben begins at 14:10 and goes on past 22:00
///   with his 41st, to 22:08:20: 83;
/// - handing the job over: Ben takes the 42nd over at 14:00 and works until 22:00, 57,600 s of work in all, 82
///   housings and 200 s of the 83rd, which waits from 22:00 for someone to take it.
/// Before 6:00 nobody is there.
TEST_F(ShiftChanges, TheFinishModeDecidesWhetherTheLateShiftTakesOverTheEarlyShiftsJob)
{
    struct Case
    {
        int Mode;
        int Made;
        double Anna;
        double Ben;
    };
    for (const Case& crews :
         {Case{0, 41, 28800, 0}, Case{1, 82, 28700, 28700}, Case{2, 83, 29400, 28700}, Case{3, 82, 28800, 28800}}) {
        SCOPED_TRACE(crews.Mode);
        runToTheEnd(twoCrews(crews.Mode));
        EXPECT_EQ(result->BaseResult->Production, crews.Made);
        EXPECT_EQ(workedBy(*result, 0), crews.Anna);
        EXPECT_EQ(workedBy(*result, 1), crews.Ben);
        auto machine = spans("Machining centre");
        EXPECT_EQ(machine["Working"], crews.Anna + crews.Ben);
        EXPECT_EQ(machine["Idling/NoWorkers"], crews.Mode == 2 ? 6 * 3600 + 6700 : 6 * 3600);
    }
}

/// The housings that were finished on each day of the run.
std::vector<int> madePerDay(const models::RenderingResult& result, const char* station, int days)
{
    std::vector<int> made(days);
    double time = 0;
    for (const models::StatusInfo& record : result.Summary.StationStatuses.At(Symbol(station)).Statuses[0]) {
        time += record.SpanTime;
        if (models::STATION_STATUS_NAMES.at(record.Status) == "Working")
            made.at(static_cast<int>((time - 1e-6) / 86400)) += record.ExecutedNumber;
    }
    return made;
}

using ShiftsAndCalendars = DrawnFactory;

/// A working day is 4 + 3.5 + 4 + 3.5 h = 54,000 s, 90 housings, each shift piece a whole number of them. The six
/// working days make 540; the last is finished at 22:00 of the seventh day, 6 x 86,400 + 79,200 = 597,600 s, and the
/// first was begun at 6:00 of the first, so the span of work is 576,000 s. The breaks are six days of two half hours.
/// The calendar words name the rest: the gap after the day's last shift is "off" (a day off), the holiday is "out" of
/// hours: 24 h out of hours and 6 + 8 + 2 + 6 + 3 x 8 = 46 h off.
TEST_F(ShiftsAndCalendars, TwoShiftsADayMakeTheSameEveryWorkingDayAndNothingOnTheHoliday)
{
    runToTheEnd(twoShiftWeek());
    EXPECT_EQ(result->BaseResult->Production, 540);
    EXPECT_EQ(result->BaseResult->Period, 597600);
    EXPECT_EQ(result->BaseResult->Worktime, 576000);
    EXPECT_EQ(madePerDay(*result, "Machining centre", 7), (std::vector<int>{90, 90, 0, 90, 90, 90, 90}));
    auto seconds = spans("Machining centre");
    EXPECT_EQ(seconds["Working"], 540 * 600);
    EXPECT_EQ(seconds["Resting"], 6 * 2 * 1800);
    EXPECT_EQ(seconds["OutOfHours"], 86400);
    EXPECT_EQ(seconds["DayOff"], 46 * 3600);
}

/// The two shifts over three weeks whose weekends are holidays: one holiday of the sixth and seventh day that comes
/// back every seven days. Fifteen working days of 90 housings.
TEST_F(ShiftsAndCalendars, AHolidayThatComesBackEveryWeekStopsEveryWeekend)
{
    nlohmann::json project = twoShiftWeek();
    project["masters"]["calendars"][0]["holidays"] = {
        {{"begin", 5 * 86400 * TICKS_PER_SECOND}, {"end", 7 * 86400 * TICKS_PER_SECOND}, {"periodicity", 7}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 21 * 86400;
    SetPlannedCount(project, 2000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 15 * 90);
    std::vector<int> week = {90, 90, 90, 90, 90, 0, 0};
    std::vector<int> weeks;
    for (int repeat = 0; repeat < 3; ++repeat)
        weeks.insert(weeks.end(), week.begin(), week.end());
    EXPECT_EQ(madePerDay(*result, "Machining centre", 21), weeks);
    EXPECT_EQ(spans("Machining centre")["OutOfHours"], 3 * 2 * 86400);
}

/// The two-shift machining centre with a machinist who works only the early shift, 6:00 to 14:00, and has no break
/// of her own. Only while both work is a housing made: 6:00 to 10:00 and 10:30 to 14:00, 7.5 h or 45 housings a day.
/// She stands idle through the machine's break; the machine waits for her from 14:00 to 22:00 but for its own
/// break at 18:00.
TEST_F(ShiftsAndCalendars, AMachinistOnTheEarlyShiftWorksOnlyWhileHerMachineDoesToo)
{
    nlohmann::json project = twoShiftWeek();
    nlohmann::json& masters = project["masters"];
    masters["worktimes"].push_back(
        {{"name", "Early shift"}, {"times", {{{"begin", ticksAt(6)}, {"end", ticksAt(14)}}}}});
    masters["workingHourGroups"].push_back({{"name", "Early crew"}, {"worktime", 1}});
    masters["calendars"][0]["holidays"] = nlohmann::json::array();
    project["assets"] = nlohmann::json::parse(R"({
      "agents": [{"name": "Machinist", "model": "Worker_Standard"}],
      "members": [{"name": "Machinist", "agent": 0, "workingHourGroup": 1, "count": 1}]})");
    project["stationActivities"][0]["assignments"] = "0";
    project["renderingCondition"]["renderingParameters"]["period"] = 2 * 86400;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2 * 45);
    EXPECT_EQ(madePerDay(*result, "Machining centre", 2), (std::vector<int>{45, 45}));
    EXPECT_EQ(AssetSpans(*result)["Working"], 2 * 27000);
    EXPECT_EQ(AssetSpans(*result)["Idling"], 2 * 1800);
    EXPECT_EQ(spans("Machining centre")["Idling/NoWorkers"], 2 * (8 * 3600 - 1800));
}

/// The two shifts with a job of 700 s, which fits no shift piece but the half shifts of 12,600 s, 18 jobs: 4 h pieces
/// leave 400 s of a 21st job. Over one day the finish mode of the working time decides what happens to it:
/// - work that stops at the end and goes on after the break does 54,000 s of work, 77 jobs;
/// - starting nothing that cannot be finished before the end does 20 + 18 + 20 + 18 = 76;
/// - going on until the job is done runs 300 s into the break at 10:00 (next job at 10:30), 21 jobs; from 10:30 to
///   18:00 without a break (the half shifts meet at 14:00) 38 jobs and a 39th into the 18:00 break; then 18 from
///   18:30 to 22:00: 78;
/// - handing the job over, with nobody to take it, is the first case for a station alone.
TEST_F(ShiftsAndCalendars, TheFinishModeOfAShiftDecidesWhatBecomesOfTheJobAtItsEnd)
{
    for (const auto& [mode, made] : std::vector<std::pair<int, int>>{{0, 77}, {1, 76}, {2, 78}, {3, 77}}) {
        SCOPED_TRACE(mode);
        nlohmann::json project = twoShiftWeek();
        for (nlohmann::json& time : project["masters"]["worktimes"][0]["times"])
            time["behaviorOnTerminate"] = mode;
        project["stationActivities"][0]["worktime"] = 700;
        project["renderingCondition"]["renderingParameters"]["period"] = 86400;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, made);
        EXPECT_EQ(result->BaseResult->Period, 86400);
        const double worked = mode == 2 ? made * 700 : mode == 1 ? 76 * 700 : 54000;
        EXPECT_EQ(spans("Machining centre")["Working"], worked);
    }
}

} // namespace
} // namespace quorvik::engine::proof
