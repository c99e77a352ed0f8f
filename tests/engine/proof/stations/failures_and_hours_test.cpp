#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/document/activities/station_activity.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A shift of two pieces, 0 to 300 s and 400 s to 8:00, both ended by the finish mode `mode`.
nlohmann::json shiftWithABreak(int mode = 0)
{
    const auto piece = [mode](long long begin, long long end) {
        return nlohmann::json{{"begin", begin}, {"end", end}, {"behaviorOnTerminate", mode}};
    };
    return {{{"name", "Shift with a break"},
             {"times", {piece(0, 300 * TICKS_PER_SECOND), piece(400 * TICKS_PER_SECOND, ticksAt(8))}}}};
}

/// A press on that shift that stamps a cover in 100 s, eight covers, failing `mtbf` s after it was last mended and
/// mended in 30 s. Failures are counted on the clock, whatever the shift.
nlohmann::json pressOnAShift(const char* mtbf, int mode = 0)
{
    nlohmann::json project = FactoryDrawing("Press shop")
                                 .Station("Press", {{"mtbf", mtbf}, {"mttr", "30"}, {"workingHourGroup", 0}})
                                 .Flow("Cover flow", "Cover")
                                 .Step("Press cover", "Press", 100)
                                 .Plan({{"Cover", 8}})
                                 .Json();
    project["masters"]["worktimes"] = shiftWithABreak(mode);
    project["masters"]["workingHourGroups"] = {{{"name", "Presses"}, {"worktime", 0}}};
    return project;
}

using FailuresAndHours = DrawnFactory;

/// The press fails 350 s after it was last mended. Three covers by the break at 300 s; the failure at 350 s comes in
/// the break and is mended in it, by 380 s, and the press rests on until 400 s. The next failure is drawn from 380 s,
/// for 730 s, in the seventh cover, begun at 700 s: mended by 760 s, it is done at 830 s and the last at 930 s. The
/// press rests 50 + 20 s, not the whole break.
TEST_F(FailuresAndHours, AFailureDueInTheBreakIsMendedInItAndTheNextCountsFromThatRepair)
{
    runToTheEnd(pressOnAShift("350"));
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 930);
    EXPECT_EQ(StartsAt(*result, "Press"), (std::vector<double>{0, 100, 200, 400, 500, 600, 700, 830}));
    EXPECT_EQ(spans("Press"),
              (std::map<std::string, double>{{"Failure", 0}, {"Repairing", 60}, {"Resting", 70}, {"Working", 800}}));
}

/// The press fails 250 s after it was last mended: in the third cover, begun at 200 s, with 50 s of it done; it is
/// mended by 280 s, 20 s before the break, and the next failure is due 250 s after that repair. The shift's finish
/// mode decides what becomes of the 50 s left:
/// - stopping at the break and going on after it: 20 s before it and 30 s after, done at 430 s; the fourth ends at
///   530 s, the very moment of the next failure, mended by 560 s; the seventh, begun at 760 s, is cut by the failure
///   at 810 s and done at 890 s, the last at 990 s;
/// - starting nothing that cannot be finished before the break: the press waits from 280 to 300 s and finishes the
///   third from 400 s; the fourth, begun at 450 s, is cut at 530 s and done at 580 s; the seventh, begun at 780 s, is
///   cut at 810 s and done at 910 s, the last at 1,010 s;
/// - going on until the job is done: the third is done 30 s into the break, at 330 s; the fifth, begun at 500 s, is
///   cut at 530 s and done at 630 s; the seventh, begun at 730 s, is cut at 810 s and done at 860 s, the last at
///   960 s;
/// - handing the job over, with nobody to take it, as the first.
/// Three failures by any mode, each mended in 30 s; the press works its 800 s.
TEST_F(FailuresAndHours, AFailureBeforeTheBreakLeavesTheRestOfTheCoverToTheShiftsFinishMode)
{
    struct Case
    {
        int Mode;
        double Period;
        std::vector<double> Starts;
        double Resting;
        double Waiting;
    };
    const Case cases[] = {
        {0, 990, {0, 100, 200, 430, 560, 660, 760, 890}, 100, 0},
        {1, 1010, {0, 100, 200, 450, 580, 680, 780, 910}, 100, 20},
        {2, 960, {0, 100, 200, 400, 500, 630, 730, 860}, 70, 0},
        {3, 990, {0, 100, 200, 430, 560, 660, 760, 890}, 100, 0},
    };
    for (const Case& shift : cases) {
        SCOPED_TRACE(shift.Mode);
        runToTheEnd(pressOnAShift("250", shift.Mode));
        EXPECT_EQ(result->BaseResult->Production, 8);
        EXPECT_EQ(result->BaseResult->Period, shift.Period);
        EXPECT_EQ(StartsAt(*result, "Press"), shift.Starts);
        auto press = spans("Press");
        EXPECT_EQ(press["Working"], 800);
        EXPECT_EQ(press["Repairing"], 3 * 30);
        EXPECT_EQ(press["Resting"], shift.Resting);
        EXPECT_EQ(press["Idling/UnfulfilledFinishCondition"], shift.Waiting);
    }
}

/// A lathe on no shift of its own turns a pin in 100 s, eight pins, worked by an operator on that shift; it fails
/// 350 s after it was last mended and is mended in 30 s. The operator leaves at 300 s and the lathe waits for her,
/// idle, so the failure at 350 s happens while she rests and the lathe is mended by 380 s without her. From 400 s it
/// goes as the press did: the seventh pin is cut by the failure at 730 s, and she waits at the lathe through its
/// repair; 930 s. She works 800 s and rests 100 s.
TEST_F(FailuresAndHours, ALatheFailsWhileItsOperatorIsOnHerBreakAndIsMendedWithoutHer)
{
    nlohmann::json project = FactoryDrawing("Lathe shop")
                                 .Station("Lathe", {{"mtbf", "350"}, {"mttr", "30"}})
                                 .Member("Operator", "Worker_Standard")
                                 .Flow("Pin flow", "Pin")
                                 .Step("Turn pin", "Lathe", 100)
                                 .Activity({{"assignments", ":0"}})
                                 .Plan({{"Pin", 8}})
                                 .Json();
    project["masters"]["worktimes"] = shiftWithABreak();
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 930);
    EXPECT_EQ(StartsAt(*result, "Lathe"), (std::vector<double>{0, 100, 200, 400, 500, 600, 700, 830}));
    EXPECT_EQ(spans("Lathe"), (std::map<std::string, double>{
                                  {"Failure", 0}, {"Idling/NoWorkers", 70}, {"Repairing", 60}, {"Working", 800}}));
    EXPECT_EQ(assetsSpans().at(0), (std::map<std::string, double>{{"Idling", 30}, {"Resting", 100}, {"Working", 800}}));
}

/// The kanban loop of the examples, whose bender now fails 50 s after it was last mended and is mended in 20 s. The
/// first bin is at the bender at 30 s; it bends the first blank by 45 s, when the card goes back to the press, and the
/// second is cut by the failure at 50 s with 5 s done. The runner brings the second bin at 65 s, while the bender is
/// mended; it finishes the second blank by 80 s and bends the last two by 110 s, before the next failure at 120 s.
TEST_F(FailuresAndHours, AKanbanLoopWaitsOnlyForTheRepairOfItsFailingBender)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    nlohmann::json& bender = project["layouts"][0]["stations"][1];
    ASSERT_EQ(bender["name"], "Bending machine");
    bender["mtbf"] = "50";
    bender["mttr"] = "20";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 110);
    EXPECT_EQ(spans("Bending machine"),
              (std::map<std::string, double>{
                  {"Failure", 0}, {"Idling/NoInputPartsRequired", 30}, {"Repairing", 20}, {"Working", 60}}));
    EXPECT_EQ(spans("Blanking press")["Working"], 40);
}

/// A furnace on a night shift, 22:00 to 6:00, a charge an hour and eight wanted, failing 5,000 s after it was last
/// mended and mended in 1,000 s. The run begins at midnight, inside the shift. Failures come by the clock, through the
/// day off as well: the first at 5,000 s, in the second charge, then every 6,000 s. Five charges are done by 21,000 s
/// and the sixth has 600 s done when the shift ends at 6:00; ten failures, from 23,000 to 77,000 s, are mended in the
/// day off, and the next is due at 83,000 s. From 22:00 the sixth ends at 82,200 s, the seventh is cut at 83,000 s
/// and the eighth at 89,000 s: 91,400 s, with fifteen repairs.
TEST_F(FailuresAndHours, FailuresOfANightFurnaceComeByTheClockThroughMidnightAndItsDayOff)
{
    nlohmann::json project = FactoryDrawing("Furnace on the night shift", "Hardening shop")
                                 .Station("Furnace", {{"workingHourGroup", 0}, {"mtbf", "5000"}, {"mttr", "1000"}})
                                 .Flow("Gear flow", "Hardened gear")
                                 .Step("Harden gear", "Furnace", 3600)
                                 .Plan({{"Hardened gear", 8}})
                                 .Json();
    project["masters"]["worktimes"] = {
        {{"name", "Night"}, {"times", {{{"begin", ticksAt(22)}, {"end", ticksAt(30)}}}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Night crew"}, {"worktime", 0}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 604800;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 91400);
    EXPECT_EQ(StartsAt(*result, "Furnace"), (std::vector<double>{0, 3600, 8200, 12800, 16400, 21000, 82200, 86800}));
    EXPECT_EQ(spans("Furnace"),
              (std::map<std::string, double>{
                  {"DayOff", 57600 - 10 * 1000}, {"Failure", 0}, {"Repairing", 15 * 1000}, {"Working", 8 * 3600}}));
}

/// The statuses of a station's first unit one after the other, those of no length left out and those that follow one
/// of the same name joined to it, with their seconds.
std::vector<std::pair<std::string, double>> statusTrack(const models::RenderingResult& result, const char* station)
{
    std::vector<std::pair<std::string, double>> track;
    for (const models::StatusInfo& record : result.Summary.StationStatuses.At(Symbol(station)).Statuses[0]) {
        const std::string name(models::STATION_STATUS_NAMES.at(record.Status));
        if (record.SpanTime == 0)
            continue;
        if (!track.empty() && track.back().first == name)
            track.back().second += record.SpanTime;
        else
            track.emplace_back(name, record.SpanTime);
    }
    return track;
}

/// A press that stamps a cover in 100 s, two covers, failing 50 s after it was last mended and mended in 30 s, with a
/// set-up of 10 s that is due where its work is cut off, or where it takes cut-off work up again.
/// - Cut off: the set-up must be done before the failure, so each stretch of work ends 10 s before it and the set-up
///   fills the rest: 40 s of the first cover to 40 s, the set-up to the failure at 50 s, the repair to 80 s; 40 s more
///   and the set-up to the failure at 130 s; the last 20 s of it from 160 s and 20 s of the second to 200 s, the
///   set-up, the failure at 210 s; 40 s, the set-up, the failure at 290 s, and its last 40 s from 320 to 360 s.
/// - Taken up again: each failure cuts the work at its time and the set-up follows the repair: 50 s of the first
///   cover, the repair to 80 s, the set-up, 40 s to the failure at 130 s; after the next repair and set-up its last
///   10 s and 30 s of the second to the failure at 210 s, then 40 s to the failure at 290 s and its last 30 s from 330
///   to 360 s.
/// Both take 360 s, with four failures and four set-ups.
TEST_F(FailuresAndHours, ASetUpDueWhereAFailureCutsTheWorkIsDoneBeforeItOrAfterTheRepair)
{
    using Track = std::vector<std::pair<std::string, double>>;
    const std::pair<models::ToolingCondition, Track> cases[] = {
        {models::ToolingCondition::InterruptedWork,
         {{"Working", 40},
          {"Maintenance", 10},
          {"Repairing", 30},
          {"Working", 40},
          {"Maintenance", 10},
          {"Repairing", 30},
          {"Working", 40},
          {"Maintenance", 10},
          {"Repairing", 30},
          {"Working", 40},
          {"Maintenance", 10},
          {"Repairing", 30},
          {"Working", 40}}},
        {models::ToolingCondition::ResumedWork,
         {{"Working", 50},
          {"Repairing", 30},
          {"Maintenance", 10},
          {"Working", 40},
          {"Repairing", 30},
          {"Maintenance", 10},
          {"Working", 40},
          {"Repairing", 30},
          {"Maintenance", 10},
          {"Working", 40},
          {"Repairing", 30},
          {"Maintenance", 10},
          {"Working", 30}}},
    };
    for (const auto& [when, track] : cases) {
        SCOPED_TRACE(static_cast<int>(when));
        nlohmann::json setUp = ToolingAct(when, models::ToolingOperation::NA);
        setUp.erase("tooling");
        setUp["worktime"] = 10;
        runToTheEnd(FactoryDrawing("Press shop")
                        .Station("Press", {{"mtbf", "50"}, {"mttr", "30"}})
                        .Flow("Cover flow", "Cover")
                        .Step("Press cover", "Press", 100)
                        .Activity({{"toolingActivities", {setUp}}})
                        .Plan({{"Cover", 2}})
                        .Json());
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_EQ(result->BaseResult->Period, 360);
        EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 4);
        EXPECT_EQ(statusTrack(*result, "Press"), track);
    }
}

/// The walking operator's lathe and drill, 60 s a job, five jobs each, with the lathe failing 100 s after it was last
/// mended and mended in 20 s. She drills from 0 s and turns from 66 s; the failure at 100 s cuts the first pin, she
/// waits at the lathe through its repair and finishes it by 146 s; the drill from 152 s; at the lathe at 218 s, cut by
/// the failure at 220 s and done by 298 s. The next three failures, at 340, 460 and 580 s, come while the lathe waits
/// for her at the drill: each is mended in 20 s by the time she is back, at 370, 502 and 634 s, so the run still ends
/// at 694 s, but the lathe fails five times, not twice. Before, a failure due while the lathe waited for her was lost,
/// and the next was drawn from the moment she came.
TEST_F(FailuresAndHours, ALatheThatWaitsForItsWalkingOperatorFailsByTheClock)
{
    nlohmann::json project = twoMachinesApart("A walking operator", {"Lathe", "Pin flow", "Pin", "Turn pin", 60, 5},
                                              {"Drill", "Flange flow", "Flange", "Drill flange", 60, 5}, "Operator", 1,
                                              {{"assignments", ":0"}});
    project["layouts"][0]["stations"][0].update({{"mtbf", "100"}, {"mttr", "20"}});
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 10);
    EXPECT_EQ(result->BaseResult->Period, 694);
    EXPECT_EQ(StartsAt(*result, "Lathe"), (std::vector<double>{66, 218, 370, 502, 634}));
    EXPECT_EQ(StartsAt(*result, "Drill"), (std::vector<double>{0, 152, 304, 436, 568}));
    EXPECT_EQ(statusTrack(*result, "Lathe"),
              (std::vector<std::pair<std::string, double>>{
                  {"Idling", 66},  {"Working", 34},   {"Repairing", 20}, {"Working", 26},   {"Idling", 72},
                  {"Working", 2},  {"Repairing", 20}, {"Working", 58},   {"Idling", 42},    {"Repairing", 20},
                  {"Idling", 10},  {"Working", 60},   {"Idling", 30},    {"Repairing", 20}, {"Idling", 22},
                  {"Working", 60}, {"Idling", 18},    {"Repairing", 20}, {"Idling", 34},    {"Working", 60}}));
    EXPECT_EQ(assetsSpans().at(0), (std::map<std::string, double>{{"Idling", 40}, {"Moving", 54}, {"Working", 600}}));
}

/// A coil cutter, 15 s a strip, and an eccentric press of two units, 60 s a bracket, that fail 40 s after they were
/// last mended and take 50 s to mend, one worker for both, 6 s apart; five brackets. Both units fail by the clock, at
/// once, at 40 s and every 90 s after it, whether they work, idle or wait for her, so the press, which takes in no
/// parts while a unit of it is out of order, is whole from 0 to 40 s, from 90 to 130 s and so on. She cuts each strip
/// and stamps its bracket, waiting at the press through the repairs of the unit that stamps it:
/// - the first strip by 15 s, stamped from 21 s, cut at 40 and 130 s and done by 181 s;
/// - the second from 187 s, stamped from 208 s, done by 368 s; the third from 374 s, stamped from 395 s, done by 555 s;
/// - the fourth from 561 s, taken in at 576 s; the failure at 580 s comes while the unit waits for her, and she stamps
///   it after the repair, from 630 s, done by 740 s;
/// - the fifth from 746 s, cut by 761 s while the press is mended; taken in at 810 s, she walks over and stamps it
///   from 816 s, cut at 850 s and done by 926 s.
/// Ten failures of each unit. Before, the failure at 580 s was lost to the unit that waited for her, the units failed
/// in turn from then on, the press never again took in a part, and the fifth strip waited behind the cutter for good.
TEST_F(FailuresAndHours, TheUnitsOfAPressFailInStepSoThatItTakesItsPartsBetweenTheRepairs)
{
    runToTheEnd(FactoryDrawing("Press shop")
                    .Member("Lone hand", "Worker_Standard", 1)
                    .Flow("Wall bracket flow", "Wall bracket")
                    .Step("Cut wall strip", "Coil cutter", 15)
                    .Activity({{"assignments", "0"}})
                    .Step("Stamp wall bracket", "Eccentric press", 60)
                    .Activity({{"assignments", "0"}})
                    .Station("Eccentric press", {{"parallel", 2}, {"mtbf", "40"}, {"mttr", "50"}})
                    .Plan({{"Wall bracket", 5}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 926);
    EXPECT_EQ(StartsAt(*result, "Coil cutter"), (std::vector<double>{0, 187, 374, 561, 746}));
    EXPECT_EQ(StartsAt(*result, "Eccentric press"), (std::vector<double>{21, 208, 395, 630, 816}));
    for (int unit : {0, 1}) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(spans("Eccentric press", unit)["Repairing"], 10 * 50);
        EXPECT_EQ(spannedTime("Eccentric press", unit), 926);
    }
    EXPECT_EQ(made("Eccentric press", 0) + made("Eccentric press", 1), 5);
    EXPECT_EQ(assetsSpans().at(0), (std::map<std::string, double>{{"Idling", 497}, {"Moving", 54}, {"Working", 375}}));
}

} // namespace
} // namespace quorvik::engine::proof
