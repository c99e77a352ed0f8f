#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "support/factory_builder.h"

#include "models/document/document.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A lathe that turns round the clock, a pin in 650 s, and one operator on the day shift, 8:00 to 10:00 and 10:30
/// to 12:00, whose shift ends by one finish mode; the run ends at 12:00 with more pins wanted than fit.
nlohmann::json operatorWithABreak(int finishMode)
{
    nlohmann::json project = FactoryDrawing("Break shop")
                                 .Member("Turner", "Worker_Standard")
                                 .Flow("Pin flow", "Pin")
                                 .Step("Turn pin", "Pin lathe", 650)
                                 .Activity({{"assignments", ":0"}})
                                 .Plan({{"Pin", 100}})
                                 .Json();
    project["masters"]["worktimes"] = {
        {{"name", "Day shift"},
         {"times",
          {{{"begin", ticksAt(8)}, {"end", ticksAt(10)}, {"behaviorOnTerminate", finishMode}},
           {{"begin", ticksAt(10.5)}, {"end", ticksAt(12)}, {"behaviorOnTerminate", finishMode}}}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
    project["renderingCondition"]["renderingParameters"]["period"] = 12 * 3600;
    return project;
}

using BrokenOffWork = DrawnFactory;

/// The two hours before the break hold eleven pins and 50 s of a twelfth. By the finish mode:
/// - stopping at the break and going on after it: the twelfth waits for its turner through the break and is done
///   600 s after it; seven more by 11:55:50: 19 pins, 12,600 s of work;
/// - starting nothing that cannot be finished: the turner stands idle the last 50 s before the break and 200 s
///   before noon, and turns eight pins after the break: 19 pins, 12,350 s;
/// - going on until the job is done: the twelfth is done at 10:10, she rests until 10:30, and eight more and a part
///   of a ninth follow: 20 pins, 13,200 s.
/// Before 8:00 she is off (what follows the last shift of a day), and the lathe has nobody.
TEST_F(BrokenOffWork, AnOperatorsBreakCutsHerJobByHerShiftsFinishMode)
{
    struct Case
    {
        int Mode;
        int Made;
        double Worked;
        double Rested;
        double Idle;
    };
    for (const Case& shift :
         {Case{0, 19, 12600, 1800, 0}, Case{1, 19, 12350, 1800, 250}, Case{2, 20, 13200, 1200, 0}}) {
        SCOPED_TRACE(shift.Mode);
        runToTheEnd(operatorWithABreak(shift.Mode));
        EXPECT_EQ(result->BaseResult->Production, shift.Made);
        EXPECT_EQ(result->BaseResult->Period, 12 * 3600);
        auto turner = assetsSpans().at(0);
        EXPECT_EQ(turner["Working"], shift.Worked);
        EXPECT_EQ(turner["Resting"], shift.Rested);
        EXPECT_EQ(turner["Idling"], shift.Idle);
        EXPECT_EQ(turner["DayOff"], 8 * 3600);
        auto lathe = spans("Pin lathe");
        EXPECT_EQ(lathe["Working"], shift.Worked);
        EXPECT_EQ(lathe["Idling/NoWorkers"] + lathe["Idling/WaitingWorkers"], 12 * 3600 - shift.Worked);
    }
}

/// A lathe that turns an axle in 30 s and fails 20 s after it last came back, mended in 50 s, and a drill 6 m
/// along that drills a bracket in 30 s, from a blank that is there or, when `sawn`, that a saw beside it cuts in 40 s;
/// one operator, who walks at 1 m/s, runs both, and one axle and one bracket are wanted.
nlohmann::json operatorAtAFailingLathe(bool sawn)
{
    FactoryDrawing drawing("Failing lathe");
    drawing.Station("Lathe", {{"mtbf", "20"}, {"mttr", "50"}})
        .Station("Drill")
        .Member("Operator", "Worker_Standard")
        .Flow("Axle flow", "Axle")
        .Step("Turn axle", "Lathe", 30)
        .Activity({{"assignments", "0"}})
        .Flow("Bracket flow", "Bracket");
    if (sawn)
        drawing.Step("Saw blank", "Saw", 40);
    return drawing.Step("Drill bracket", "Drill", 30)
        .Activity({{"assignments", "0"}})
        .Plan({{"Axle", 1}, {"Bracket", 1}})
        .Json();
}

/// The works that the operator is recorded doing, by process: each counts once, where it began.
std::map<std::string, int> operatorsWorks(const models::RenderingResult& result)
{
    std::map<std::string, int> works;
    for (const auto& [id, asset] : result.Summary.AssetStatuses)
        for (const models::StatusInfo& record : asset.Statuses)
            if (models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(record.Status)] == "Working")
                works[std::string(record.Process->Name.Text())] += record.ExecutedNumber;
    return works;
}

/// A job cut by a failure is interrupted work, and the operator on it stays bound to it: when she comes free she is
/// offered only that job, which cannot go on during the repair. Other work reaches her only when something new
/// happens at its station. Both machines want her at 0 s, and the lathe, whose activity comes first, has her: its
/// axle is cut at 20 s, and she stands by it through the repair while the drill waits, resumes at 70 s and is done
/// at 80 s; then she walks to the drill, 86 to 116 s. With the sawn blank, which reaches the drill at 40 s, she goes
/// there during the repair and drills 46 to 76 s; back at the lathe at 82 s she resumes the axle, but the next
/// failure, due 20 s after the repair, cuts it again at 90 s, and its last 2 s follow the second repair, at 142 s.
TEST_F(BrokenOffWork, AnOperatorStaysByTheJobAFailureCutUntilOtherWorkCalls)
{
    runToTheEnd(operatorAtAFailingLathe(false));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 116);
    auto operatorSpans = assetsSpans().at(0);
    EXPECT_EQ(operatorSpans["Idling"], 50);
    EXPECT_EQ(operatorSpans["Moving"], 6);
    EXPECT_EQ(spans("Drill")["Idling/WaitingWorkers"], 86);
    EXPECT_EQ(made("Lathe"), 1) << "the axle, turned in two stretches";
    EXPECT_EQ(operatorsWorks(*result), (std::map<std::string, int>{{"Drill bracket", 1}, {"Turn axle", 1}}));

    runToTheEnd(operatorAtAFailingLathe(true));
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 142);
    EXPECT_EQ(made("Lathe"), 1) << "the axle, turned in three stretches";
    EXPECT_EQ(operatorsWorks(*result), (std::map<std::string, int>{{"Drill bracket", 1}, {"Turn axle", 1}}));
    operatorSpans = assetsSpans().at(0);
    EXPECT_EQ(operatorSpans["Moving"], 12);
    EXPECT_EQ(operatorSpans["Working"], 60);
    auto lathe = spans("Lathe");
    EXPECT_EQ(lathe["Repairing"], 100);
    EXPECT_EQ(lathe["Idling/WaitingWorkers"], 12);
}

/// A lathe that may start no work before 0:01:40 (100 s) of the day, run by an operator whose shift begins at 50 s;
/// a shaft takes 20 s, three are wanted. At 50 s the operator comes on shift but the lathe may not start yet, so it
/// waits for its start time again: the shafts are turned from 100 s to 160 s. Before, the lathe's wait until the shift
/// had used up its one start time, and it waited for its operator until the period ended, with no shaft made.
TEST_F(BrokenOffWork, AStationWhoseStartTimeFallsInItsOperatorsShiftStartsAtIt)
{
    nlohmann::json project = FactoryDrawing("Lathe from 0:01:40")
                                 .Station("Lathe")
                                 .Member("Operator", "Worker_Standard")
                                 .Flow("Shaft flow", "Shaft")
                                 .Step("Turn shaft", "Lathe", 20)
                                 .Activity({{"assignments", "0"}, {"behavior", "T:TI,00:01:40"}})
                                 .Plan({{"Shaft", 3}})
                                 .Json();
    project["masters"]["worktimes"] = {
        {{"name", "Shift"}, {"times", {{{"begin", 50 * TICKS_PER_SECOND}, {"end", ticksAt(1)}}}}}};
    project["masters"]["workingHourGroups"][0]["worktime"] = 0;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 160);
    EXPECT_EQ(spans("Lathe")["Working"], 60);
    EXPECT_EQ(assetsSpans().at(0)["Working"], 60);
}

/// A press that presses a bracket in 30 s, one wanted, worked by Ann or Bob. Ann is on from 13 s to 28 s, from 88 s,
/// starting nothing she cannot finish, and from 200 s on. She presses the first 15 s. Where her work stops at the end
/// of her first shift it waits for her, and Bob is on from 30 s to 90 s: back at 88 s for 7 s, too little for the
/// 15 s left, she stands idle until 95 s and presses the rest from 200 s, by 215 s. Where another may take it over,
/// Bob is on from 88 s and presses the rest in her stead, by 103 s. Back for 20 s, too little for a whole bracket but
/// enough for the rest of hers, she goes on with it herself either way and is done by 103 s. Before, she was sent to
/// the press at 88 s with 7 s, left it at once for want of time and was sent back, and the clock never moved on.
TEST_F(BrokenOffWork, AWorkerBackIsSentToTheWorkSheBrokeOffOnlyWithTheTimeToFinishIt)
{
    constexpr int WITHOUT_TAKE_OVER = 0;
    constexpr int TAKE_OVER = 3;
    const struct
    {
        int firstStop;
        int backUntil;
        int bobFrom;
        int bobUntil;
        int period;
        int annWorking;
    } cases[] = {
        {WITHOUT_TAKE_OVER, 95, 30, 90, 215, 30},
        {WITHOUT_TAKE_OVER, 108, 30, 90, 103, 30},
        {TAKE_OVER, 95, 88, 3600, 103, 15},
        {TAKE_OVER, 108, 88, 3600, 103, 30},
    };
    for (const auto& [firstStop, backUntil, bobFrom, bobUntil, period, annWorking] : cases) {
        SCOPED_TRACE(testing::Message() << firstStop << ", back until " << backUntil);
        nlohmann::json project = FactoryDrawing("Bracket shop")
                                     .Station("Press")
                                     .Member("Ann", "Worker_Standard")
                                     .Member("Bob", "Worker_Standard")
                                     .Flow("Bracket flow", "Bracket")
                                     .Step("Press bracket", "Press", 30)
                                     .Activity({{"assignments", "0,1"}})
                                     .Plan({{"Bracket", 1}})
                                     .Json();
        const auto band = [](int begin, int end, int finishMode) {
            return nlohmann::json{{"begin", begin * TICKS_PER_SECOND},
                                  {"end", end * TICKS_PER_SECOND},
                                  {"behaviorOnTerminate", finishMode}};
        };
        project["masters"]["worktimes"] = {
            {{"name", "Ann's"}, {"times", {band(13, 28, firstStop), band(88, backUntil, 1), band(200, 3600, 0)}}},
            {{"name", "Bob's"}, {"times", {band(bobFrom, bobUntil, 0)}}}};
        project["masters"]["workingHourGroups"] = {{{"name", "Ann's"}, {"worktime", 0}},
                                                   {{"name", "Bob's"}, {"worktime", 1}}};
        project["assets"]["members"][1]["workingHourGroup"] = 1;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 1);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(spans("Press")["Working"], 30);
        EXPECT_EQ(assetsSpans().at(0)["Working"], annWorking);
        EXPECT_EQ(assetsSpans().at(1)["Working"], 30 - annWorking);
    }
}

/// A twin press, 30 s a bracket, that fails after 5 s of work and is mended in 300 s, worked by Ann alone; a work that
/// goes on after a failure first sets the die again. A unit's bracket waits behind that step while its die is set, and
/// holds none of the press's work then: Ann goes to the other unit, which wants her. Before, she was sent back to the
/// unit under repair, left it at once and was sent back, and the clock never moved on.
TEST_F(BrokenOffWork, AWorkerIsNotSentBackToAUnitWhoseWorkWaitsBehindItsToolingSteps)
{
    nlohmann::json project =
        FactoryDrawing("Die shop")
            .Station("Twin press", {{"parallel", 2}, {"mtbf", "5"}, {"mttr", "300"}})
            .Member("Ann", "Worker_Standard")
            .Flow("Bracket flow", "Bracket")
            .Step("Press bracket", "Twin press", 30)
            .Activity({{"assignments", "0"},
                       {"toolingActivities",
                        {ToolingAct(models::ToolingCondition::ResumedWork, models::ToolingOperation::Set)}}})
            .Plan({{"Bracket", 3}})
            .Json();
    project["assets"]["toolings"] = {{{"name", "Die"}, {"stock", 2}, {"setTime", 5}, {"releaseTime", 3}}};
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 3);
}

} // namespace
} // namespace quorvik::engine::proof
