/*
 * Runs small lines from start to end and compares who has which activity in hand at which second.
 * Each test sets up blanks, placements, workers and activities, and `watch` then completes the
 * line, simulates a clone and returns the changes, with one column for each worker in the order
 * they were made. The expected seconds are sums of cutting time, walking at one metre a second and
 * welding time. Together the tests cover the choice of worker, the order of work, timed and pull
 * starts, and work interrupted by a rest.
 */
#include "engine/elements/transport/dispatch/device_controller.h"

#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/line_fixture.h"

namespace quorvik::engine {
namespace {

class DeviceControllerTest : public LineFixture
{
protected:
    /// One blank reaches the welder at second 10 and needs 60 s of welding.
    Placement& weldOneBlank()
    {
        makeBlanks(1, 10);
        route("PRIORITY", {{welder}});
        return place("weld", welder, 60);
    }

    /// Rests from second 30 to second 100.
    WorkingHourGroup& earlyRest(FinishMode mode)
    {
        // The mode applies to both up times and settles what becomes of work still open at second
        // 30. The second up time outlasts the 200 watched seconds.
        Shift shift;
        shift.AddUpTime(0, 30, mode, StopCode::REST);
        shift.AddUpTime(100, 5000, mode, StopCode::OUTOFHOUR);
        return group("early", shift);
    }

    WorkStation& welder = station("welder", 20);
};

TEST_F(DeviceControllerTest, TheNearerOfTwoIdleWorkersGoes)
{
    makeBlanks(1, 10);
    place("weld", welder);
    // Two workers are 5 m from the saw, and the one listed first goes. He needs 5 s to the saw and
    // 20 s to the welder: 10 + 5 + 20 = 35.
    carry("tra.0", welder, {{{worker("far", 8), worker("near", -5), worker("as near", 5)}}}, {});
    EXPECT_EQ(watch(jobsInHand), "0 -/-/-, 10 -/tra.0/-, 35 -/-/-");
    EXPECT_EQ(watch(jobsInHand), "0 -/-/-, 10 -/tra.0/-, 35 -/-/-") << "a run leaves the template as it was";
}

TEST_F(DeviceControllerTest, ThePreferredGroupGoesHoweverFar)
{
    makeBlanks(1, 10);
    place("weld", welder);
    Worker& near = worker("near", 5);
    Worker& far = worker("far", 8, group("drivers"));
    // Priority 1 beats priority 2 before distance is looked at. The far worker takes 8 + 20 = 28
    // s, from second 10 to 38.
    carry("tra.0", welder, {{{near}, 2}, {{far}, 1}}, {});
    EXPECT_EQ(watch(jobsInHand), "0 -/-, 10 -/tra.0, 38 -/-");
}

TEST_F(DeviceControllerTest, WithoutASharedKeyATransportGoesBeforeStationWork)
{
    makeBlanks(2, 1);
    Worker& only = worker("only", 0);
    operate("sta.0", place("weld", welder, 60), {{{only}}}, {.Selection = {"PR,1,0,1"}});
    carry("tra.1", welder, {{{only}}}, {.Selection = {"FI"}});
    // The first trip ends at 21, when a weld and the second blank both wait. The transport goes
    // first and takes 40 s with the way back to the saw, then two welds of 60 s follow: 61 + 120 =
    // 181.
    EXPECT_EQ(watch(jobsInHand), "0 -, 1 tra.1, 61 sta.0, 181 -");
}

TEST_F(DeviceControllerTest, ASharedKeyOverridesTheKindOfWork)
{
    makeBlanks(2, 1);
    Worker& only = worker("only", 0);
    carry("tra.0", welder, {{{only}}}, {.Selection = {"PR,2,5,1"}});
    operate("sta.1", place("weld", welder, 60), {{{only}}}, {.Selection = {"PR,1,5,1"}});
    // Both activities carry a PR key, so its values decide. At 21 the weld goes before the second
    // trip, the reverse of the order without a shared key.
    EXPECT_EQ(watch(jobsInHand), "0 -, 1 tra.0, 21 sta.1, 81 tra.0, 121 sta.1, 181 -");
}

TEST_F(DeviceControllerTest, ATimedTransportWakesTheDispatchAtEachOfItsTimes)
{
    makeBlanks(3, 1);
    place("weld", welder);
    carry("tra.0", welder, {{{worker("only", 0)}}}, {.Start = {"ST", "0", "15", "100", "False"}});
    // The second trip starts at the welder, so it takes 20 m back and 20 m out: 100 + 40 = 140.
    // The timetable has two times, so the third blank is never carried.
    EXPECT_EQ(watch(jobsInHand), "0 -, 15 tra.0, 35 -, 100 tra.0, 140 -");
}

TEST_F(DeviceControllerTest, ATimedErrandWithoutALoadMovesItsTimetableOn)
{
    // Out to the welder and back: the errand takes 40 s, so each start of the timetable shows.
    const auto out = MakeRef<DeviceCommand>(TaskCode::MOVE, welder.Id());
    const auto back = MakeRef<DeviceCommand>(TaskCode::MOVE, saw.Id());
    activity("tra.0", {out, back}, {{{worker("only", 0)}}}, {.Start = {"ST", "0", "15", "100", "False"}});
    EXPECT_EQ(watch(jobsInHand), "0 -, 15 tra.0, 55 -, 100 tra.0, 140 -");
}

TEST_F(DeviceControllerTest, ATimedErrandToWhereTheWorkerStandsIsDoneOnce)
{
    // After the first trip the worker stands at the goal, and each later start is an errand of no length.
    errand("tra.0", welder, {{{worker("only", 0)}}}, {.Start = {"ST", "0", "15", "100", "False"}});
    // An errand of no length would not show in `jobsInHand`, so this probe reads the execution
    // count and the next start instead. The next start is -1 once the timetable is used up.
    const auto startsLeft = [](CpnModel& run, double) {
        const Activity& trip = *run.ActManager().Item("tra.0"_sym);
        return fmt::format("{} done, next {}", trip.ExecCount(), trip.GetTransferStartTime());
    };
    EXPECT_EQ(watch(startsLeft), "0 0 done, next 15, 35 1 done, next 100, 100 2 done, next -1");
}

TEST_F(DeviceControllerTest, WorkCutByARestIsTakenOver)
{
    Worker& early = worker("early", 20, earlyRest(FinishMode::TakeOverAndExit));
    operate("sta.0", weldOneBlank(), {{{early}, 1}, {{worker("relief", 20)}, 2}}, {});
    // 20 of the 60 s are done when the rest begins at 30, and the relief needs only the other 40
    // s.
    EXPECT_EQ(watch(jobsInHand), "0 -/-, 10 sta.0/-, 30 -/sta.0, 70 -/-");
}

TEST_F(DeviceControllerTest, WorkThatMayNotBeTakenOverWaitsForItsWorker)
{
    Worker& early = worker("early", 20, earlyRest(FinishMode::TerminateWithoutTakeOver));
    operate("sta.0", weldOneBlank(), {{{early}, 1}, {{worker("relief", 20)}, 2}}, {});
    // The relief stands idle at the welder all the while. The remaining 40 s are worked from
    // second 100 on.
    EXPECT_EQ(watch(jobsInHand), "0 -/-, 10 sta.0/-, 30 -/-, 100 sta.0/-, 140 -/-");
}

TEST_F(DeviceControllerTest, WorkThatMustEndBeforeTheRestIsNotBegun)
{
    operate("sta.0", weldOneBlank(), {{{worker("early", 20, earlyRest(FinishMode::TerminateBeforeEndTime))}}}, {});
    // Begun at 10, the weld would last until 70 and run into the rest at 30, so it is put off to
    // second 100.
    EXPECT_EQ(watch(jobsInHand), "0 -, 100 sta.0, 160 -");
}

TEST_F(DeviceControllerTest, APullTransportWaitsForTheStockToFall)
{
    makeBlanks(4, 1);
    place("weld", welder, 150);
    carry("tra.0", welder, {{{worker("only", 0)}}}, {.Start = {"PULL", "2"}});
    // The welder holds 2 blanks at 61, which still allows a trip, and 3 at 101, which does not.
    // The first weld, begun at 21, ends at 171 and brings the stock back to 2.
    EXPECT_EQ(watch(jobsInHand), "0 -, 1 tra.0, 101 -, 171 tra.0");
}

TEST_F(DeviceControllerTest, APullThresholdIsTruncated)
{
    makeBlanks(4, 1);
    place("weld", welder, 150);
    carry("tra.0", welder, {{{worker("only", 0)}}}, {.Start = {"PULL", "2.9"}});
    // Rounded up to 3, the threshold would let the fourth trip leave at 101.
    EXPECT_EQ(watch(jobsInHand), "0 -, 1 tra.0, 101 -, 171 tra.0");
}

TEST_F(DeviceControllerTest, AskingWhetherATransportMayStartUsesUpNoRoom)
{
    makeBlanks(4, 1);
    WorkStation& small = station("small", 20, 2);
    place("weld", small, 150);
    carry("tra.0", small, {}, {});
    const auto answers = [](CpnModel& run, double now) {
        Activity& transport = *run.ActManager().Item("tra.0"_sym);
        std::string said;
        // The goal has two places. If asking took one, the third of the four answers would be 'n'.
        for (int ask = 0; ask < 4; ++ask)
            said += transport.IsEnableTransfer(now) ? 'y' : 'n';
        return said;
    };
    EXPECT_EQ(watch(answers), "0 nnnn, 1 yyyy");
}

TEST_F(DeviceControllerTest, TheWorkerWhoBroughtAPartAlsoWeldsIt)
{
    makeBlanks(1, 10);
    Worker& carrier = worker("carrier", 0);
    Worker& preferred = worker("preferred", 20, group("welders"));
    Activity& bring = carry("tra.0", welder, {{{carrier}}}, {});
    Activity& weld = operate("sta.1", place("weld", welder, 60), {{{carrier}, 2}, {{preferred}, 1}}, {});
    model.ActManager().InitializeSameAssetActivities({bring, weld}, {});
    // The preferred worker already stands at the welder, but linking the two activities binds the
    // weld to whoever brought the part.
    EXPECT_EQ(watch(jobsInHand), "0 -/-, 10 tra.0/-, 30 sta.1/-, 90 -/-");
}

TEST_F(DeviceControllerTest, AnActivityThatTakesNobodyDoesNotHangTheRun)
{
    Activity& work = operate("sta.0", weldOneBlank(), {{{worker("only", 20)}}}, {});
    // With nobody required, the activity can never be staffed. The point is that `watch` returns
    // at all.
    work.Assign()->Elements[0]->Requirement = 0;
    EXPECT_EQ(watch(jobsInHand), "0 -");
}

} // namespace
} // namespace quorvik::engine
