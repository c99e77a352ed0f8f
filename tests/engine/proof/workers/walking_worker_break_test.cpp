#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace quorvik::engine::proof {
namespace {

using WalkingWorkerBreak = DrawnFactory;

/// One operator runs a lathe and a drill 6 m apart, five jobs of 60 s on each, and walks between them, always to
/// the machine that has waited: the drill from 0 s, the lathe from 66 s, and so on, ten jobs and nine walks, 654 s.
/// Her shift breaks from 300 to 330 s, when the drill's third job, begun at 264 s, would run to 324 s. How its
/// shift ends decides:
/// - the job broken off and taken up after the break: every start after it 30 s later, 684 s;
/// - starting nothing that she cannot finish before the break: back at the lathe at 258 s, she waits there until the
///   break, walks to the drill after it and begins at 336 s, 42 s idle and every start after it 72 s later, 726 s;
/// - going on until the job is done: the break ends at 330 s all the same, so she rests 6 s, and every start after
///   it is 6 s later, 660 s;
/// - handing the job over, with nobody to take it, as the first.
/// She always works 600 s and walks 54 s.
TEST_F(WalkingWorkerBreak, TheShiftsFinishModeDecidesWhenTheWalkingOperatorGoesOn)
{
    struct Case
    {
        int Mode;
        double Period;
        double Rest;
        double Idle;
        std::vector<double> LatheStarts;
        std::vector<double> DrillStarts;
    };
    const Case cases[] = {
        {0, 684, 30, 0, {66, 198, 360, 492, 624}, {0, 132, 264, 426, 558}},
        {1, 726, 30, 42, {66, 198, 402, 534, 666}, {0, 132, 336, 468, 600}},
        {2, 660, 6, 0, {66, 198, 336, 468, 600}, {0, 132, 264, 402, 534}},
        {3, 684, 30, 0, {66, 198, 360, 492, 624}, {0, 132, 264, 426, 558}},
    };
    for (const Case& shift : cases) {
        SCOPED_TRACE(shift.Mode);
        nlohmann::json project = twoMachinesApart("A walking operator", {"Lathe", "Pin flow", "Pin", "Turn pin", 60, 5},
                                                  {"Drill", "Flange flow", "Flange", "Drill flange", 60, 5}, "Operator",
                                                  1, {{"assignments", ":0"}});
        project["masters"]["worktimes"] = {
            {{"name", "Shift with a break"},
             {"times",
              {{{"begin", 0}, {"end", 300 * TICKS_PER_SECOND}, {"behaviorOnTerminate", shift.Mode}},
               {{"begin", 330 * TICKS_PER_SECOND}, {"end", ticksAt(1)}, {"behaviorOnTerminate", shift.Mode}}}}}};
        project["masters"]["workingHourGroups"][0]["worktime"] = 0;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 10);
        EXPECT_EQ(result->BaseResult->Period, shift.Period);
        EXPECT_EQ(StartsAt(*result, "Lathe"), shift.LatheStarts);
        EXPECT_EQ(StartsAt(*result, "Drill"), shift.DrillStarts);
        auto operatorSpans = assetsSpans().at(0);
        EXPECT_EQ(operatorSpans["Working"], 600);
        EXPECT_EQ(operatorSpans["Moving"], 54);
        EXPECT_EQ(operatorSpans["Resting"], shift.Rest);
        EXPECT_EQ(operatorSpans["Idling"], shift.Idle);
    }
}

} // namespace
} // namespace quorvik::engine::proof
