#include "example_files.h"
#include "factory_drawing.h"
#include "factory_runs.h"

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

/// Factories that no example shows, drawn as an engineer would and run as the application runs them. Each figure
/// below is worked out from the drawing before the run.
class UnseenFactory : public FactoryRunTest
{
protected:
    UnseenFactory() : FactoryRunTest("unseen") {}

    /// The length of the run by the records of one unit: they follow each other without a gap.
    double spannedTime(const char* station, int unit = 0) const
    {
        double total = 0;
        for (const auto& [name, seconds] : spans(station, unit))
            total += seconds;
        return total;
    }
};

/// A garden bench is two welded side frames and one sanded seat. The frame line cuts a tube kit in 12 s and welds a
/// frame in 20 s; the seat line saws a seat in 25 s and sands it in 30 s; the bench is assembled in 35 s.
nlohmann::json gardenBench()
{
    return FactoryDrawing("Garden bench assembly", "Bench shop")
        .Flow("Bench flow", "Garden bench")
        .Step("Cut frame tubes", "Tube cutter", 12)
        .Step("Weld side frame", "Frame welder", 20)
        .To("Assemble bench", 2)
        .Step("Saw seat", "Seat saw", 25)
        .Step("Sand seat", "Seat sander", 30)
        .Step("Assemble bench", "Bench assembly", 35)
        .Plan({{"Garden bench", 5}})
        .Json();
}

/// Five benches want ten frames and five seats. Frame k is welded by 12 + 20k s, so bench k has its pair at
/// 12 + 40k; seat k is sanded by 25 + 30k. Bench 1 starts when its seat comes, at 55 s, and ends at 90; from then on
/// the welder, at 40 s a bench, paces the assembly: benches start at 92, 132, 172 and 212 s, and the last is done at
/// 247 s. Before 32 s the bench has nothing at all; afterwards it waits with one frame or a frame pair and no seat
/// 23 + 2 + 3 x 5 = 40 s. The stations work 120 + 200 + 125 + 150 + 175 = 770 of 5 x 247 s.
TEST_F(UnseenFactory, AnAssemblyOfTwoFramesAndOneSeatIsPacedByTheLineThatMakesTwo)
{
    runToTheEnd(gardenBench());
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 247);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 770.0 / (5 * 247));
    EXPECT_EQ(spans("Frame welder")["Working"], 10 * 20);
    EXPECT_EQ(spans("Bench assembly")["Working"], 5 * 35);
    EXPECT_EQ(spans("Bench assembly")["Idling/NoInputPartsRequired"], 32);
    EXPECT_EQ(spans("Bench assembly")["Idling/InsufficientInputParts"], 40);
}

/// Caps and lids are dosed in 5 s each and moulded on a station of two presses; a press is set up for 60 s before
/// its first cap and for 40 s when it changes to lids. Caps take 20 s, lids 30 s, and the orders are four of each.
nlohmann::json twinMoulding()
{
    return FactoryDrawing("Twin moulding presses", "Moulding shop")
        .Flow("Cap flow", "Jar cap")
        .Step("Dose cap pellets", "Pellet doser", 5)
        .Step("Mould cap", "Moulding presses", 20)
        .Process({{"setup", 60}})
        .Flow("Lid flow", "Jar lid")
        .Step("Dose lid pellets", "Pellet doser", 5)
        .Step("Mould lid", "Moulding presses", 30)
        .Process({{"setup", 40}})
        .Station("Moulding presses", {{"parallel", 2}})
        .Plan({{"Jar cap", 4}, {"Jar lid", 4}})
        .Json();
}

/// The doser hands out the caps at 5, 10, 15 and 20 s and the lids after them. Press 1 takes cap 1 at 5 s, is set
/// up until 65 and moulds caps 1 and 3 by 105 s; press 2 takes cap 2 at 10 s and moulds caps 2 and 4 by 110 s. Each
/// is then set up for lids (to 145 and 150 s) and moulds two lids: the last is done at 150 + 60 = 210 s. So four
/// set-ups of 60 + 60 + 40 + 40 = 200 s, each press 100 s setting up and 100 s moulding; set-ups are no work, so the
/// stations work 40 + 200 of 3 x 210 s.
TEST_F(UnseenFactory, TwoPressesSideBySideEachSetUpForEveryChangeOfProduct)
{
    runToTheEnd(twinMoulding());
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 210);
    EXPECT_EQ(result->BaseResult->ExecCountOfSetup, 4);
    EXPECT_EQ(result->BaseResult->Setuptime, 200);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 240.0 / (3 * 210));
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        EXPECT_EQ(spans("Moulding presses", press)["Working"], 100);
        EXPECT_EQ(spans("Moulding presses", press)["Maintenance"], 100) << "a set-up is recorded as maintenance";
        EXPECT_EQ(spannedTime("Moulding presses", press), 210);
    }
}

constexpr long long TICKS_PER_SECOND = 10'000'000;

/// A machining centre on two shifts, 6:00 to 14:00 and 14:00 to 22:00, each with a half-hour break (10:00 and
/// 18:00), over a week whose third day is a public holiday. A housing takes 10 minutes.
nlohmann::json twoShiftWeek()
{
    const auto at = [](double hours) { return static_cast<long long>(hours * 3600) * TICKS_PER_SECOND; };
    nlohmann::json project = FactoryDrawing("Pump housings on two shifts", "Machining hall")
                                 .Flow("Housing flow", "Pump housing")
                                 .Step("Machine housing", "Machining centre", 600)
                                 .Station("Machining centre", {{"workingHourGroup", 0}})
                                 .Plan({{"Pump housing", 540}})
                                 .Json();
    project["masters"].update(nlohmann::json::parse(R"({
      "worktimes": [{"name": "Two shifts with breaks"}], "calendars": [{"name": "Works calendar"}],
      "workingHourGroups": [{"name": "Machining", "worktime": 0, "calendar": 0}]})"));
    project["renderingCondition"]["renderingParameters"]["period"] = 604800;
    nlohmann::json& times = project["masters"]["worktimes"][0]["times"];
    for (const auto& [begin, end] : std::vector<std::pair<double, double>>{{6, 10}, {10.5, 14}, {14, 18}, {18.5, 22}})
        times.push_back({{"begin", at(begin)}, {"end", at(end)}});
    project["masters"]["calendars"][0]["holidays"] = {{{"begin", at(48)}, {"end", at(72)}}};
    return project;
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

/// A working day is 4 + 3.5 + 4 + 3.5 h = 54,000 s, 90 housings, each shift piece a whole number of them. The six
/// working days make 540; the last is finished at 22:00 of the seventh day, 6 x 86,400 + 79,200 = 597,600 s, and the
/// first was begun at 6:00 of the first, so the span of work is 576,000 s. The breaks are six days of two half hours.
/// The calendar words name the rest: the gap after the day's last shift is "off" (a day off), the holiday is "out" of
/// hours: 24 h out of hours and 6 + 8 + 2 + 6 + 3 x 8 = 46 h off.
TEST_F(UnseenFactory, TwoShiftsADayMakeTheSameEveryWorkingDayAndNothingOnTheHoliday)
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
TEST_F(UnseenFactory, AHolidayThatComesBackEveryWeekStopsEveryWeekend)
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
TEST_F(UnseenFactory, AMachinistOnTheEarlyShiftWorksOnlyWhileHerMachineDoesToo)
{
    nlohmann::json project = twoShiftWeek();
    nlohmann::json& masters = project["masters"];
    masters["worktimes"].push_back(
        {{"name", "Early shift"},
         {"times", {{{"begin", 6 * 3600 * TICKS_PER_SECOND}, {"end", 14 * 3600 * TICKS_PER_SECOND}}}}});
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

/// One fitter runs a lathe that turns pins and a drill that bores flanges, 40 s a piece and ten of each; the machines'
/// centres are 4 m apart and she walks at 1 m/s.
nlohmann::json oneFitter()
{
    return FactoryDrawing("One fitter for two machines", "Fitting shop")
        .Member("Fitter", "Worker_Standard")
        .Flow("Pin flow", "Hinge pin")
        .Step("Turn pin", "Pin lathe", 40)
        .Activity({{"assignments", "0"}})
        .Flow("Flange flow", "Pipe flange")
        .Step("Drill flange", "Flange drill", 40)
        .Activity({{"assignments", "0"}})
        .Station("Pin lathe", {{"x", 0}, {"h", 3}, {"v", 3}})
        .Station("Flange drill", {{"x", 4}, {"h", 3}, {"v", 3}})
        .Plan({{"Hinge pin", 10}, {"Pipe flange", 10}})
        .Json();
}

/// Alone, each machine would be done in 400 s. With one fitter the twenty jobs follow each other, and since both
/// machines always have work she serves them in turn: twenty jobs and nineteen walks of 4 s,
/// 876 s. She is busy 800 s of them; each machine works 400 s and waits for her the rest, but for the 44 s that the
/// machine she served first stands idle with nothing left to do.
TEST_F(UnseenFactory, AFitterSharedByTwoMachinesPacesBoth)
{
    runToTheEnd(oneFitter());
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 876);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfDevice, 800.0 / 876);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 400.0 / 876);
    EXPECT_EQ(AssetSpans(*result)["Working"], 800);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 19 * 4);
    const double waited = spans("Pin lathe")["Idling/WaitingWorkers"] + spans("Flange drill")["Idling/WaitingWorkers"];
    EXPECT_EQ(waited, 2 * 876 - 800 - 44);
}

/// A forklift takes each welded frame from the welding cell to the paint line, whose centres are 30 m apart, at
/// 2 m/s; the transport activity gives 8 s to handle each frame, when loading and again when unloading.
nlohmann::json forkliftPlant(double weldTime)
{
    return FactoryDrawing("Forklift to the paint line", "Rack plant")
        .Member("Forklift", "TowTractor", 1,
                {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
        .Flow("Rack flow", "Painted rack frame")
        .Step("Weld frame", "Welding cell", weldTime)
        .Step("Paint frame", "Paint line", 40)
        .Station("Welding cell", {{"x", 0}, {"v", 4}})
        .Station("Paint line", {{"x", 30}, {"v", 4}})
        .Transport("Weld frame", "Paint frame", {{"product", "Painted rack frame"}, {"behavior", "TW,1,8"}})
        .Plan({{"Painted rack frame", 5}})
        .Json();
}

/// A trip with a frame is 8 + 30 / 2 + 8 = 31 s; the way back empty is 15 s, so a round trip is 46 s. Welding a frame
/// in 60 s, the forklift waits for each: frame k reaches the paint line at 60k + 46 (the first at 91, since the
/// forklift starts at the cell), and the fifth is painted by 346 + 40 = 386 s. Welding one in 20 s, the forklift paces
/// the line: deliveries at 51 + 46 (k - 1), the fifth at 235 and painted by 275 s. Either way it loads and unloads
/// 5 x 8 s each and drives five trips out and four back.
TEST_F(UnseenFactory, AForkliftTakesDistanceOverSpeedPlusLoadingAndUnloading)
{
    for (const auto& [weldTime, period] : std::vector<std::pair<double, double>>{{60, 386}, {20, 275}}) {
        SCOPED_TRACE(weldTime);
        runToTheEnd(forkliftPlant(weldTime));
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, period);
        auto forklift = AssetSpans(*result);
        EXPECT_EQ(forklift["Loading"], 5 * 8);
        EXPECT_EQ(forklift["Unloading"], 5 * 8);
        EXPECT_EQ(forklift["Moving"], 9 * 15);
        EXPECT_EQ(spans("Paint line")["Working"], 5 * 40);
    }
}

/// An engineer who wants the carrying to take no time gives the forklift a speed of a million kilometres a second:
/// frame k reaches the paint line 8 + 8 s after it is welded, and the fifth is painted by 300 + 16 + 40 = 356 s. The
/// clock cannot tell the tractor's last nanometres from its arrival, and the run must not stall on them.
TEST_F(UnseenFactory, AForkliftFasterThanTheClockCanTellStillArrives)
{
    nlohmann::json project = forkliftPlant(60);
    project["assets"]["agents"][0]["properties"][0]["value"] = "1e9";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_NEAR(result->BaseResult->Period, 356, 1e-6);
}

/// The kanban-pulled shelves with cards of one board: three production kanbans at the saw's post and one withdrawal
/// kanban at the store; the saw cuts in 10 s, the drill bores in 30 s.
nlohmann::json threeCardLoop()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
    project["stationActivities"][0]["worktime"] = 10;
    project["stationActivities"][1]["worktime"] = 30;
    nlohmann::json& carrier = project["assets"]["agents"][0];
    for (nlohmann::json& property : carrier["properties"])
        if (property["name"] == "NumberOfProductionProduct" || property["name"] == "NumberOfWithdrawalProduct")
            property["value"] = "1";
    for (nlohmann::json& unit : carrier["units"])
        for (nlohmann::json& property : unit["properties"])
            if (property["name"] == "INITIAL_INVENTORY_ON_PKU")
                property["value"] = "3";
    return project;
}

/// The saw cuts a board only against a kanban, and a board holds its card until the drill starts on it, so the
/// boards cut and not yet at work on the drill are never more than the four cards. The saw, three times faster, still
/// keeps the drill fed: the first board is cut at 10 s and carried the 8 m to the drill in 4 s, and the drill then
/// bores twenty without a gap, 14 + 20 x 30 = 614 s. The rest of the time the saw waits for a card.
TEST_F(UnseenFactory, KanbanCardsBoundTheWorkInProgressAndTheBottleneckStillSetsThePace)
{
    runToTheEnd(threeCardLoop());
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 614);
    EXPECT_EQ(spans("Drill")["Working"], 600);
    EXPECT_EQ(spans("Saw")["Working"], 200);
    EXPECT_GT(spans("Saw")["Idling/NoProductionKanban"], 0);

    std::vector<std::pair<double, int>> events; // +1 when a board leaves the saw, -1 when the drill starts on it
    double lingered = 0;
    int boards = 0;
    for (const auto& [id, logs] : result->FlowLogs.At("0"_sym))
        for (const models::PartFlowLog& log : logs) {
            if (log.PartId != "Cut-out")
                continue; // the raw board, logged at the saw alone
            ASSERT_EQ(log.Stations.Count(), 2);
            events.emplace_back(log.EndWorkTimes[0].value(), 1);
            events.emplace_back(log.StartWorkTimes[1].value(), -1);
            lingered += log.EndWorkTimes[1].value() - log.EndWorkTimes[0].value();
            ++boards;
        }
    ASSERT_EQ(boards, 20);
    std::sort(events.begin(), events.end());
    int waiting = 0;
    int most = 0;
    for (const auto& [time, change] : events)
        most = std::max(most, waiting += change);
    EXPECT_EQ(most, 4);

    // By Little's law the boards in the loop are the throughput, one each 30 s, times their mean time there; with at
    // most four waiting and one on the drill, that mean time is at most 5 x 30 s.
    EXPECT_LE(lingered / boards, 5 * 30);
}

/// The two shifts with a job of 700 s, which fits no shift piece but the half shifts of 12,600 s, 18 jobs: 4 h pieces
/// leave 400 s of a 21st job. Over one day the finish mode of the working time decides what happens to it:
/// - work that stops at the end and goes on after the break does 54,000 s of work, 77 jobs;
/// - starting nothing that cannot be finished before the end does 20 + 18 + 20 + 18 = 76;
/// - going on until the job is done runs 300 s into the break at 10:00 (next job at 10:30), 21 jobs; from 10:30 to
///   18:00 without a break (the half shifts meet at 14:00) 38 jobs and a 39th into the 18:00 break; then 18 from
///   18:30 to 22:00: 78;
/// - handing the job over, with nobody to take it, is the first case for a station alone.
TEST_F(UnseenFactory, TheFinishModeOfAShiftDecidesWhatBecomesOfTheJobAtItsEnd)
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

/// The hone, slowest and never starved by the faster saw nor blocked by the faster washer, works 200 x 36 = 7,200 s
/// from 12 s on and fails at 900, 1900, ..., 7900 s, eight times before its last body is done: 12 + 7,200 + 800 s,
/// and the last wash ends 18 s later, at 8,030 s. The line makes what the hone makes. The saw begins a body only when
/// the hone begins the one two before it; otherwise it waits for room behind the full places. Its last body is begun
/// with the hone's 198th, at 7,804 s (the 200th is begun at 7,876 s, cut by the failure at 7,900 s and finished at
/// 8,012 s), so it waits for room all but its 2,400 s of work and the 8,030 - 7,816 = 214 s after it. The washer
/// works 3,600 s and is starved the rest.
TEST_F(UnseenFactory, ABreakdownInTheMiddleOfALineBlocksTheMachinesBeforeItAndStarvesThoseAfter)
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

/// The bracket loop of the examples, of the second kanban design, with two cards of its one withdrawal kanban
/// instead of one, and eight brackets.
nlohmann::json twoCardBracketLoop()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    for (nlohmann::json& cell : project["assets"]["agents"][0]["units"][0]["tables"][0]["rows"][0])
        if (cell["name"] == "InitialInventory")
            cell["value"] = "2";
    SetPlannedCount(project, 8);
    return project;
}

/// The press stamps a blank every 10 s, two to a bin; the runner walks the 10 m aisle at 1 m/s and waits where it
/// puts a bin down until it is called. Cards go back to the press by signal as soon as the bender's blanks, with
/// those on their way, are short of a full bin for each card at the bender. The first bin leaves at 20 s and is put
/// down at 30; the second card's bin is full at 40, and the runner walks back and brings it at 60. Both cards are then
/// at the bender with two blanks: one card goes back, finds blanks 5 and 6 made and leaves with the runner at 70. At
/// 80 the cards are at the bender again with three blanks, and blanks 7 and 8 leave at 90. The bender, 15 s a blank,
/// never waits after its first bin: 30 + 8 x 15 = 150 s. With one card it would wait for the runner between bins.
TEST_F(UnseenFactory, TwoCardsOfAWithdrawalKanbanKeepTheBenderBusy)
{
    runToTheEnd(twoCardBracketLoop());
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 150);
    EXPECT_EQ(spans("Bending machine")["Idling/NoInputPartsRequired"], 30);
    std::vector<double> departures;
    for (const auto& [id, logs] : result->FlowLogs.At("0"_sym))
        for (const models::PartFlowLog& log : logs)
            if (log.Stations.Count() == 1 && log.Stations[0] == "Blanking press")
                departures.push_back(log.DepartureTimes[0].value());
    std::sort(departures.begin(), departures.end());
    EXPECT_EQ(departures, (std::vector<double>{20, 20, 50, 50, 70, 70, 90, 90}));
}

/// The leak test of the examples over 2,000 valves, with a rework bench fast enough never to hold the line back. Each
/// valve fails with a probability of 30 %, so the bench reworks a binomial number of them: 600 on average, with a
/// standard deviation of sqrt(2000 x 0.3 x 0.7) = 20.5. The check allows four.
TEST_F(UnseenFactory, AnInspectionRejectsItsShareOfALongRun)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "valve-leak-test");
    project["stationActivities"][2]["worktime"] = 10;
    SetPlannedCount(project, 2000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2000);
    const int reworked = MadeBy(*result, "Rework bench");
    EXPECT_NEAR(reworked, 600, 4 * 20.5);
    EXPECT_EQ(spans("Leak tester")["Working"], 2000 * 20);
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
TEST_F(UnseenFactory, AGrinderThatFailsFinishesItsInterruptedPlatesAfterEachRepair)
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
TEST_F(UnseenFactory, FailureSettingsThatCannotHappenStopTheRunWithAMessage)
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

/// What an engineer may draw by mistake, and what the run makes of it: each ends, and its figures say what happened.
TEST_F(UnseenFactory, DrawingMistakesEndWithFiguresThatShowThem)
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
    // Begun at 100 s, it stands still at 312 s, and its period and rates are those of the clock's end, as any run's.
    nlohmann::json lateStart = noSander;
    lateStart["renderingCondition"]["renderingParameters"] = {{"currentTime", 100}, {"period", 3600}};
    runToAStandstill(lateStart);
    EXPECT_EQ(result->BaseResult->Period, 312);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 445.0 / (5 * 312));

    // The sander hands its seats back to the saw instead of to the assembly. The circle of saw and sander no longer
    // leads to the bench, whose bill of materials is now two frames alone: the seat line never works, and the
    // benches are made as before.
    nlohmann::json seatCircle = gardenBench();
    seatCircle["productionProcesses"][0]["processes"][3]["outputs"][0]["dest"] = "Bench flow:2";
    runToTheEnd(seatCircle);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 247);
    EXPECT_EQ(spans("Seat saw")["Working"] + spans("Seat sander")["Working"], 0);

    // The assembly hands its benches back to the tube cutter: no process finishes the bench, the cutter waits for a
    // bench that only it can start, and nothing is made at all; the seat line, bound by nothing, saws and sands
    // until the hour of the run is over. (The run page refuses a flow without a final process before a run.)
    nlohmann::json benchCircle = gardenBench();
    benchCircle["productionProcesses"][0]["processes"][4]["outputs"][0] = nlohmann::json::parse(
        R"({"dest": "Bench flow:0", "materials": [{"id": "bench", "name": "Bench", "production": 1, "quantity": 1}]})");
    benchCircle["renderingCondition"]["renderingParameters"] = {{"period", 3600}};
    runToTheEnd(benchCircle);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(result->BaseResult->Period, 3600);
    EXPECT_EQ(spans("Frame welder")["Working"] + spans("Bench assembly")["Working"], 0);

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
