#include "engine/proof/drawings.h"
#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"
#include "support/factory_builder.h"

#include "models/document/document.h"
#include "models/results/rendering_result.h"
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

/// A press that is set up for 100 s before its first cover and then stamps a cover in 20 s, five covers; it fails
/// 50 s after it last came back and is mended in 30 s.
nlohmann::json pressSetUpAndFailing()
{
    return FactoryDrawing("Cover shop")
        .Station("Cover press", {{"mtbf", "50"}, {"mttr", "30"}})
        .Flow("Cover flow", "Cover")
        .Step("Stamp cover", "Cover press", 20)
        .Process({{"setup", 100}})
        .Plan({{"Cover", 5}})
        .Json();
}

using StopsAndSetUps = DrawnFactory;

/// Only a main work is cut at the failure time; a set-up runs to its end. Failures come by the clock all the same: the
/// one due at 50 s falls into the set-up and begins when the set-up ends at 100 s, mended by 130 s. Covers 1 and 2 are
/// stamped 130 to 170 s, cover 3 from 170 s until the next failure at 180 s, mended by 210 s and finished 10 s later;
/// the next failure is due at 260 s, the moment the fifth cover is done.
TEST_F(StopsAndSetUps, AFailureDueDuringASetUpBeginsWhenTheSetUpEnds)
{
    runToTheEnd(pressSetUpAndFailing());
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 260);
    EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 1);
    EXPECT_EQ(result->BaseResult->Setuptime, 100);
    auto press = spans("Cover press");
    EXPECT_EQ(press["Maintenance"], 100);
    EXPECT_EQ(press["Working"], 100);
    EXPECT_EQ(press["Repairing"], 60) << "two repairs";

    // The status log samples the plant at every change: covers made, the share of the time so far that the press
    // worked in percent, and nothing for assets, which it has none of.
    std::istringstream log(report(models::LogMode::StatusLog));
    std::vector<std::string> plant;
    for (std::string line; std::getline(log, line);)
        if (line.starts_with("1\t"))
            plant.push_back(line.substr(2, line.find('\r') - 2));
    EXPECT_EQ(plant, (std::vector<std::string>{"0\t0\t0", "0\t0\t0", "0\t0\t0", "1\t13.3\t0", "2\t23.5\t0",
                                               "2\t27.8\t0", "2\t23.8\t0", "3\t27.3\t0", "4\t33.3\t0", "5\t38.5\t0"}));
}

/// A press in a plant whose calendar has a stop from 1,000 s to 2,000 s of the first day, ended by one finish mode;
/// it stamps a cover in 300 s and six are wanted.
nlohmann::json pressWithAStop(int finishMode)
{
    nlohmann::json project = FactoryDrawing("Stop shop")
                                 .Station("Cover press", {{"workingHourGroup", 0}})
                                 .Flow("Cover flow", "Cover")
                                 .Step("Stamp cover", "Cover press", 300)
                                 .Plan({{"Cover", 6}})
                                 .Json();
    project["masters"]["calendars"] = {{{"name", "Plant calendar"},
                                        {"holidays",
                                         {{{"begin", 1000 * TICKS_PER_SECOND},
                                           {"end", 2000 * TICKS_PER_SECOND},
                                           {"behaviorOnTerminate", finishMode}}}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Plant"}, {"worktime", -1}, {"calendar", 0}}};
    return project;
}

/// The fourth cover is on the press, begun at 900 s, when the stop begins. By the finish mode:
/// - stopping at the start and going on after it: 100 s of it are done, the other 200 s after the stop, and the last
///   cover is done at 2,800 s;
/// - starting nothing that cannot be finished before the stop: the press waits from 900 s and stamps the last three
///   from 2,000 s, to 2,900 s;
/// - going on until the job is done: the fourth is done at 1,200 s and the last two from 2,000 s, to 2,600 s;
/// - handing the job over, with nobody to hand it to, is the first case.
/// A stop of the calendar is out of hours (a day off is what follows the last shift of a day). A job cut by the stop
/// is one execution, counted in the first of the two working records it spans: six covers, six executions.
TEST_F(StopsAndSetUps, TheFinishModeOfAStopDecidesWhatBecomesOfTheCoverOnThePress)
{
    struct Case
    {
        int Mode;
        double Period;
        double Stopped;
        double Waited;
    };
    for (const Case& stop :
         {Case{0, 2800, 1000, 0}, Case{1, 2900, 1000, 100}, Case{2, 2600, 800, 0}, Case{3, 2800, 1000, 0}}) {
        SCOPED_TRACE(stop.Mode);
        runToTheEnd(pressWithAStop(stop.Mode));
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, stop.Period);
        auto press = spans("Cover press");
        EXPECT_EQ(press["Working"], 1800);
        EXPECT_EQ(press["OutOfHours"], stop.Stopped);
        EXPECT_EQ(press["Idling/UnfulfilledFinishCondition"], stop.Waited);
        EXPECT_EQ(press["DayOff"], 0);
        EXPECT_EQ(made("Cover press"), 6);
    }
}

/// The same press set up for 1,100 s before its covers, stopping at the stop's start and going on after it: the set-up
/// is cut at 1,000 s and its last 100 s follow the stop, so the six covers are stamped from 2,100 to 3,900 s. It is
/// one set-up, counted in the first of its two records.
TEST_F(StopsAndSetUps, ASetUpThatAStopCutsIsOneSetUp)
{
    nlohmann::json project = pressWithAStop(0);
    project["productionProcesses"][0]["processes"][0]["setup"] = 1100;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Period, 3900);
    std::vector<std::pair<double, int>> setUps;
    for (const models::StatusInfo& record : result->Summary.StationStatuses.At("Cover press"_sym).Statuses[0])
        if (models::STATION_STATUS_NAMES.at(record.Status) == "Maintenance")
            setUps.emplace_back(record.SpanTime, record.ExecutedNumber);
    EXPECT_EQ(setUps, (std::vector<std::pair<double, int>>{{1000, 1}, {100, 0}}));
    EXPECT_EQ(made("Cover press"), 6);
}

/// Valve bodies are sawn in 12 s, honed in 36 s and washed in 18 s, with one place after the saw, one before and
/// after the hone and one before the washer; the hone fails every 900 s after its last repair, for 100 s.
nlohmann::json valveLine()
{
    return FactoryDrawing("Valve body line", "Valve shop")
        .Flow("Valve flow", "Valve body")
        .Step("Saw body", "Bar saw", 12)
        .Step("Hone bore", "Honing machine", 36)
        .Step("Wash body", "Parts washer", 18)
        .Station("Bar saw", {{"outputBufferSize", 1}})
        .Station("Honing machine", {{"inputBufferSize", 1}, {"outputBufferSize", 1}, {"mtbf", "900"}, {"mttr", "100"}})
        .Station("Parts washer", {{"inputBufferSize", 1}})
        .Plan({{"Valve body", 200}})
        .Json();
}

using StationFailures = DrawnFactory;

/// The hone, slowest and never starved by the faster saw nor blocked by the faster washer, works 200 x 36 = 7,200 s
/// from 12 s on and fails at 900, 1900, ..., 7900 s, eight times before its last body is done: 12 + 7,200 + 800 s,
/// and the last wash ends 18 s later, at 8,030 s. The line makes what the hone makes. The saw begins a body only when
/// the hone begins the one two before it; otherwise it waits for room behind the full places. Its last body is begun
/// with the hone's 198th, at 7,804 s (the 200th is begun at 7,876 s, cut by the failure at 7,900 s and finished at
/// 8,012 s), so it waits for room all but its 2,400 s of work and the 8,030 - 7,816 = 214 s after it. The washer
/// works 3,600 s and is starved the rest.
TEST_F(StationFailures, ABreakdownInTheMiddleOfALineBlocksTheMachinesBeforeItAndStarvesThoseAfter)
{
    runToTheEnd(valveLine());
    EXPECT_EQ(result->BaseResult->Production, 200);
    EXPECT_EQ(result->BaseResult->Period, 8030);
    auto hone = spans("Honing machine");
    EXPECT_EQ(hone["Working"], 7200);
    EXPECT_EQ(hone["Repairing"], 800);
    EXPECT_EQ(hone["Idling/NoInputPartsRequired"], 12 + 18);
    auto saw = spans("Bar saw");
    EXPECT_EQ(saw["Working"], 2400);
    EXPECT_EQ(saw["Idling/NoFreeSpaceInBackBuffer"], 8030 - 2400 - 214);
    EXPECT_EQ(spans("Parts washer")["Idling/NoInputPartsRequired"], 8030 - 3600);
}

/// A surface grinder that always has plates to grind, 11 s each, and 800 to grind.
nlohmann::json grinder(const char* mtbf, const char* mttr)
{
    return FactoryDrawing("Grinder that breaks down", "Grinding bay")
        .Flow("Plate flow", "Ground plate")
        .Step("Grind plate", "Surface grinder", 11)
        .Station("Surface grinder", {{"mtbf", mtbf}, {"mttr", mttr}})
        .Plan({{"Ground plate", 800}})
        .Json();
}

/// 800 plates are 8,800 s of grinding. Failing 900 s after each repair, the grinder fails at 900, 1900, ..., 8900 s
/// of the clock (none at the end of a plate), nine times, and each interrupted plate is finished after its repair:
/// 8,800 + 9 x 100 = 9,700 s. With repairs that take no time the failures cost nothing.
TEST_F(StationFailures, AGrinderThatFailsFinishesItsInterruptedPlatesAfterEachRepair)
{
    for (const auto& [mttr, period] : std::vector<std::pair<const char*, double>>{{"100", 9700}, {"0", 8800}}) {
        SCOPED_TRACE(mttr);
        runToTheEnd(grinder("900", mttr));
        EXPECT_EQ(result->BaseResult->Production, 800);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(spans("Surface grinder")["Working"], 8800);
    }
}

/// A machine that fails again as soon as it is mended never works, and a run of it would never end; a repair that
/// takes less than no time would put the clock back and make the run shorter than its work. Both are refused with a
/// message that names the station and the setting.
TEST_F(StationFailures, FailureSettingsThatCannotHappenStopTheRunWithAMessage)
{
    const std::vector<std::pair<const char*, const char*>> settings = {
        {"0", "0"}, {"0", "100"}, {"-5", "10"}, {"EXP:0:0", "EXP:0:0"}, {"900", "-50"}};
    for (const auto& [mtbf, mttr] : settings) {
        SCOPED_TRACE(std::string(mtbf) + " / " + mttr);
        runToAnAbort(grinder(mtbf, mttr));
        const std::string message = result->Message.value_or("");
        EXPECT_NE(message.find("station Surface grinder"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("\"") + (std::string(mttr).starts_with("-") ? mttr : mtbf) + "\""),
                  std::string::npos)
            << message;
    }
}

} // namespace
} // namespace quorvik::engine::proof
