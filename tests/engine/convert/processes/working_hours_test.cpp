/*
 * Checks how working times and holidays of a project become shifts, stop plans and working hour
 * groups of the engine. The first tests build small calendars and ask the results for the zone
 * around or after a given second. One test runs a whole factory to see that a station waits for
 * its team's hours. The last ones look at the ids that teams get, where an earlier request decides
 * what a later one returns.
 */
#include "converted_flow.h"
#include "engine/convert/working_hours.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/run/project_converter.h"
#include "engine/run/qvx_service.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine::convert {

namespace {

// Day 1 at 00:00 is second 0 of the calendar, so day 2 at 08:00 comes to 86,400 + 28,800 = 115,200
// s.
DateTime onDay(int day, int hour, int minute = 0)
{
    return DateTime(1, 1, day, hour, minute);
}

void addTime(models::Worktime& worktime, DateTime begin, DateTime end)
{
    const auto time = worktime.Times().AddNew();
    time->SetBegin(begin);
    time->SetEnd(end);
}

TEST(WorkingHoursTest, BreakFollowsEachPeriodButTheLast)
{
    models::Worktime day;
    addTime(day, onDay(1, 8), onDay(1, 12));
    addTime(day, onDay(1, 13), onDay(1, 17));
    const std::optional<Shift> shift = createWorkingHourGroupShift(day);
    ASSERT_TRUE(shift);

    const std::optional<TimeZone> morning = shift->GetNextTimeZone(30'000);
    ASSERT_TRUE(morning);
    EXPECT_EQ(morning->Start, 28'800);
    EXPECT_EQ(morning->End, 43'200);
    // The code tells what follows the period: REST since another one comes after it, DAYOFF after
    // the last.
    EXPECT_EQ(morning->StopCode, StopCode::REST);
    const std::optional<TimeZone> afternoon = shift->GetNextTimeZone(50'000);
    ASSERT_TRUE(afternoon);
    EXPECT_EQ(afternoon->Start, 46'800);
    EXPECT_EQ(afternoon->End, 61'200);
    EXPECT_EQ(afternoon->StopCode, StopCode::DAYOFF);
}

TEST(WorkingHoursTest, PeriodsOfNoLengthOrAWholeDayAreLeftOut)
{
    // One period has no length and the other lasts 24 hours; with neither usable, the answer is no
    // shift, not an empty one.
    models::Worktime none;
    addTime(none, onDay(1, 0), onDay(1, 0));
    addTime(none, onDay(1, 0), onDay(2, 0));
    EXPECT_FALSE(createWorkingHourGroupShift(none));

    models::Worktime night;
    addTime(night, onDay(1, 22), onDay(2, 6));
    // End is a time of day too: 06:00 gives 21,600, so a zone that runs past midnight has an End
    // below its Start.
    const std::optional<TimeZone> zone = createWorkingHourGroupShift(night)->GetNextTimeZone(23 * 3600);
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->Start, 79'200);
    EXPECT_EQ(zone->End, 21'600);
}

TEST(WorkingHoursTest, HolidaysAreSecondsFromTheFirstDayOfTheYearOne)
{
    models::Calendar calendar;
    const auto holiday = calendar.Holidays().AddNew();
    holiday->SetBegin(onDay(2, 0));
    holiday->SetEnd(onDay(3, 0));
    // A negative periodicity comes out as 0.
    holiday->SetPeriodicity(-3);
    const auto backwards = calendar.Holidays().AddNew();
    backwards->SetBegin(onDay(5, 0));
    backwards->SetEnd(onDay(4, 0));

    std::optional<StopPlan> plan = createStopPlan(calendar);
    ASSERT_TRUE(plan);
    const std::optional<TimeZone> stop = plan->GetNextDowntime(0);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->Start, 86'400);
    EXPECT_EQ(stop->End, 172'800);
    EXPECT_EQ(stop->Periodicity, 0);
    EXPECT_EQ(convertDateTimeToSecond(onDay(2, 8)), 32 * 3600);

    // Only the holiday that ends before it begins is left; it is not taken over, and without a
    // usable one there is no plan.
    calendar.Holidays().RemoveAt(0);
    EXPECT_FALSE(createStopPlan(calendar));
}

TEST(WorkingHoursRun, StationWorksOnlyInTheTimesOfItsTeam)
{
    // Seven shelves, cut in 13 s and bored in 37 s; the saw's team works from 08:00 to 12:00 and 13:00 to 17:00.
    test::FactoryBuilder factory = test::ShelfFactory();
    const Ref<models::Project> project = factory.Build();
    models::Worktime& day = *project->Masters().Worktimes().AddNew("Day");
    addTime(day, onDay(1, 8), onDay(1, 12));
    addTime(day, onDay(1, 13), onDay(1, 17));
    models::WorkingHourGroup& team = *project->Masters().WorkingHourGroups().AddNew("Saw team");
    team.SetWorktime(&day);
    factory.StationNamed("Saw").SetWorkingHourGroup(&team);

    models::RenderingResult result(models::ExecMode::Minimum);
    QVXService(ProjectConverter()).Execute(project.Get(), {}, result);
    ASSERT_EQ(result.RunningStatus, models::RunningStatus::Completed) << result.Message.value_or("");
    // Boring takes 7 * 37 = 259 s, so all is done at 29,072 s, long before the break at 12:00,
    // which therefore adds nothing.
    EXPECT_EQ(result.BaseResult->Production, 7);
    // Nothing is cut before 08:00; then the line runs as it would from 0.
    EXPECT_EQ(result.BaseResult->Period, 28'800 + 13 + 7 * 37.0);
}

class TeamCalendarTest : public ConvertedFlow
{
};

TEST_F(TeamCalendarTest, FirstRequestFixesTheIdAndTeamsAboveOthersGetNone)
{
    prepare();
    auto& groups = project->Masters().WorkingHourGroups();
    models::WorkingHourGroup& parent = *groups.AddNew("Plant");
    models::WorkingHourGroup& team = *groups.AddNew("Team");
    cv().WhGroupHierarchyTable.GetOrAdd(parent).Add(team);

    // A group with members in the hierarchy table gets no calendar of its own, nor does a null
    // team.
    EXPECT_FALSE(createWorkingHourGroupIfNA(cv(), *project, "0"_sym, parent));
    EXPECT_FALSE(createWorkingHourGroupIfNA(cv(), *project, "0"_sym, nullptr));
    const Ptr<WorkingHourGroup> made = createWorkingHourGroupIfNA(cv(), *project, "0"_sym, team);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->Id(), Symbol("0\t1"));
    // The team was made under "0" with its index 1; asking with module id "1" returns the same
    // object and keeps that id.
    EXPECT_EQ(createWorkingHourGroupIfNA(cv(), *project, "1"_sym, team), made);
    EXPECT_EQ(model().GetWorkingHourGroup(Symbol("0\t1")), made);
}

TEST_F(TeamCalendarTest, ModuleTeamAtATakenIdGetsAnotherOne)
{
    prepare();
    project->Masters().WorkingHourGroups().AddNew("Team");
    models::Project module("Module");
    models::WorkingHourGroup& moduleTeam = *module.Masters().WorkingHourGroups().AddNew("Cell");

    const Ptr<WorkingHourGroup> own =
        createWorkingHourGroupIfNA(cv(), *project, "0"_sym, project->Masters().WorkingHourGroups().front());
    // Cell is also the first group of its project, so "0\t0" would fit it as well; the test asks
    // only that its id differs.
    const Ptr<WorkingHourGroup> theirs = createWorkingHourGroupIfNA(cv(), module, "0"_sym, moduleTeam);
    ASSERT_TRUE(own && theirs);
    EXPECT_EQ(own->Id(), Symbol("0\t0"));
    EXPECT_NE(theirs->Id(), own->Id());
    EXPECT_EQ(theirs->Name(), "Cell"_sym);
}

} // namespace

} // namespace quorvik::engine::convert
