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
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

using DrawingMistakes = DrawnFactory;

/// What an engineer may draw by mistake, and what the run makes of it: each ends, and its figures say what happened.
TEST_F(DrawingMistakes, DrawingMistakesEndWithFiguresThatShowThem)
{
    // Work times of 0 everywhere: the line is infinitely fast, and the run is over at once with everything made.
    nlohmann::json zeroTimes = gardenBench();
    for (nlohmann::json& activity : zeroTimes["stationActivities"])
        activity["worktime"] = 0;
    runToTheEnd(zeroTimes);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 0);

    // No station sands the seats: no bench can be assembled, and the run stops when nothing more can happen, once the
    // welder has welded its tenth frame at 12 + 10 x 20 s. It says that the assembly waits for parts, with the ten
    // frames, while the five seats stay at the saw.
    nlohmann::json noSander = gardenBench();
    noSander["stationActivities"].erase(3);
    runToAStandstill(noSander);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(spans("Bench assembly")["Working"], 0);
    // Its figures are those of the 212 s it ran, and its rates shares of them, not of the day it never reached: the
    // cutter, the welder and the saw work 120 + 200 + 125 s of the five stations' 5 x 212 s.
    EXPECT_EQ(result->BaseResult->Period, 212);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 445.0 / (5 * 212));
    EXPECT_EQ(result->Message.value_or(""),
              "The run came to a standstill at 212 s, before its goals were met: nothing that could still happen was "
              "left.\r\nGoals not met: Garden bench 0 of 5.\r\nWaiting: Bench assembly waits for parts.\r\nParts "
              "held: Seat saw holds 5; Bench assembly holds 10.");
    // Begun at 100 s, it stands still at 312 s, its period the clock's end, as any run's; its rates are still shares
    // of the 212 s it ran.
    nlohmann::json lateStart = noSander;
    lateStart["renderingCondition"]["renderingParameters"] = {{"currentTime", 100}, {"period", 3600}};
    runToAStandstill(lateStart);
    EXPECT_EQ(result->BaseResult->Period, 312);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 445.0 / (5 * 212));

    // The sander hands its seats back to the saw instead of to the assembly. The circle of saw and sander no longer
    // leads to the bench, whose bill of materials is now two frames alone: the seat line never works, and the
    // benches are made as before.
    nlohmann::json seatCircle = gardenBench();
    seatCircle["productionProcesses"][0]["processes"][3]["outputs"][0]["dest"] = "Bench flow:2";
    runToTheEnd(seatCircle);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 247);
    EXPECT_EQ(spans("Seat saw")["Working"] + spans("Seat sander")["Working"], 0);

    // The assembly hands its benches back to the tube cutter: no process finishes the bench, so no bench can ever be
    // made. The run would go on for its whole period while the seat line, bound by nothing, saws and sands; it is
    // refused before it begins, as the run page refuses a flow without a final process.
    nlohmann::json benchCircle = gardenBench();
    benchCircle["productionProcesses"][0]["processes"][4]["outputs"][0] = nlohmann::json::parse(
        R"({"dest": "Bench flow:0", "materials": [{"id": "bench", "name": "Bench", "production": 1, "quantity": 1}]})");
    runToAnAbort(benchCircle);
    EXPECT_THAT(result->Message.value_or(""),
                testing::StartsWith("No process of Bench flow gives out Garden bench, so its goal of 5 can never be "
                                    "met.\r\n"));

    // A holiday all week long: the machining centre never works, and the run lasts its whole period.
    nlohmann::json holidays = twoShiftWeek();
    holidays["masters"]["calendars"][0]["holidays"][0]["end"] = 7 * 86400 * TICKS_PER_SECOND;
    holidays["masters"]["calendars"][0]["holidays"][0]["begin"] = 0;
    runToTheEnd(holidays);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 604800);

    // A shift without any working time is no shift: the group works round the clock and keeps only the holiday.
    nlohmann::json noHours = twoShiftWeek();
    noHours["masters"]["worktimes"][0]["times"] = nlohmann::json::array();
    runToTheEnd(noHours);
    EXPECT_EQ(result->BaseResult->Production, 540);
    EXPECT_EQ(result->BaseResult->Period, 540 * 600 + 86400);
}

} // namespace
} // namespace quorvik::engine::proof
