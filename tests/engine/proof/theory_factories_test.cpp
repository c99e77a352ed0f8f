#include "example_files.h"
#include "factory_drawing.h"
#include "factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof::theory {
namespace {

constexpr long long TICKS_PER_SECOND = 10'000'000;

/// One machine of a straight line: what it does, how long it takes and how its time is spread.
struct Machine
{
    const char* Name;
    const char* Process;
    double Worktime;
    /// "D:EX" for exponential times of mean Worktime; empty for a fixed time.
    const char* Behavior = "";
    /// Members of the station beyond its name and place: buffers, failures, units side by side.
    nlohmann::json Settings = nlohmann::json::object();
};

/// A line of machines that hand one part each to the next, the first taking a raw part that is always there, and a
/// goal and an order of `count` of its product.
nlohmann::json straightLine(const char* name, const char* product, const std::vector<Machine>& machines, int count)
{
    FactoryDrawing line(name);
    line.Flow("Flow", product);
    for (const Machine& machine : machines) {
        line.Step(machine.Process, machine.Name, machine.Worktime).Station(machine.Name, machine.Settings);
        if (*machine.Behavior)
            line.Activity({{"behavior", machine.Behavior}});
    }
    nlohmann::json project = line.Plan({{product, count}}).Json();
    // Long enough for any of these runs: the run ends when the orders are done.
    project["renderingCondition"]["renderingParameters"] = {{"period", 100'000'000}};
    return project;
}

/// A long run of a random factory, with the figures that theory speaks of. Each run keeps the records that these
/// checks read: the status spans of the stations, the parts' lead times and the orders' ends.
class TheoryFactories : public FactoryRunTest
{
protected:
    TheoryFactories()
        : FactoryRunTest("theory", models::ExecMode::RateOfStationOperation | models::ExecMode::RateOfWorkerOperation |
                                       models::ExecMode::LeadTimes | models::ExecMode::ProductionOrder |
                                       models::ExecMode::ProductionOrderStartEndTime)
    {
    }

    /// The share of the run that one unit spent in a status.
    double share(const char* station, const char* status, int unit = 0) const
    {
        return spans(station, unit)[status] / result->BaseResult->Period;
    }

    double throughput() const { return result->BaseResult->Production / result->BaseResult->Period; }
};

/// A roughing lathe and a finishing lathe, both of exponential times with a mean of 10 s, with room for parts
/// between them; the buffers are set on the two lathes as in the cases below.
nlohmann::json twoLathes(const nlohmann::json& rougher, const nlohmann::json& finisher, const char* behavior, int count,
                         double finishing = 10)
{
    return straightLine("Two lathes and the room between them", "Turned flange",
                        {{"Roughing lathe", "Rough turn", 10, behavior, rougher},
                         {"Finishing lathe", "Finish turn", finishing, behavior, finisher}},
                        count);
}

/// Where the parts between two machines wait. A station's input buffer counts the parts it has received, the one in
/// work and the one finished but not yet routed out; its output buffer counts the parts routed out and not yet taken;
/// its total buffer counts both and the parts on their way to it. A finished part that the output buffer refuses stays
/// on the machine, which then starts nothing that would make another: blocking after service, the machine holding its
/// part. So with an output buffer of b1 on the rougher and an input buffer of b2 on the finisher, the finisher's own
/// part takes one of its b2 places and B = b1 + b2 - 1 parts wait between the two machines. With a total buffer of 1
/// on the rougher instead and an unlimited output, it takes a raw part only when it holds none at all: its finished
/// part waits in its output while the finisher works, and B = 0.
struct Room
{
    nlohmann::json Rougher;
    nlohmann::json Finisher;
    int Between;
    /// Why the rougher waits when it is blocked: its finished part has no room, or, with the total buffer, the raw
    /// part has none.
    const char* Blocked;
};

const std::vector<Room> ROOMS = {
    {{{"totalBufferSize", 1}}, {{"inputBufferSize", 1}}, 0, "Idling/NoFreeSpaceInFrontBuffer"},
    {{{"outputBufferSize", 1}}, {{"inputBufferSize", 1}}, 1, "Idling/NoFreeSpaceInBackBuffer"},
    {{{"outputBufferSize", 1}}, {{"inputBufferSize", 4}}, 4, "Idling/NoFreeSpaceInBackBuffer"},
    {{{"outputBufferSize", 2}}, {{"inputBufferSize", 3}}, 4, "Idling/NoFreeSpaceInBackBuffer"},
};

/// The buffer meaning pinned with fixed times: the rougher takes 10 s and the finisher, slower, 20 s, so the finisher
/// begins part i at 10 + 20 (i - 1) s and is never starved after the first. With B places between them the rougher
/// begins part j when the finisher begins part j - B - 1 (then B parts wait and the rougher holds the next), and
/// otherwise as soon as it is free: it begins part j at max(10 (j - 1), 20 j - 20 B - 30). From part 2 B + 3 on it
/// waits for room before each part, and it begins its twentieth at 370 - 20 B s, having worked 190 s of it and been
/// blocked the other 180 - 20 B s; after its last part it has nothing to make. The line ends with the finisher at
/// 10 + 20 x 20 = 410 s.
TEST_F(TheoryFactories, TheRoomBetweenTwoMachinesIsTheirBuffersLessTheFinishersOwnPart)
{
    for (const Room& room : ROOMS) {
        SCOPED_TRACE(room.Between);
        runToTheEnd(twoLathes(room.Rougher, room.Finisher, "", 20, 20));
        EXPECT_EQ(result->BaseResult->Production, 20);
        EXPECT_EQ(result->BaseResult->Period, 410);
        auto rougher = spans("Roughing lathe");
        EXPECT_EQ(rougher["Working"], 200);
        EXPECT_EQ(rougher[room.Blocked], 180 - 20 * room.Between);
        EXPECT_EQ(rougher["Idling/NoInputPartsRequired"], 410 - 200 - (180 - 20 * room.Between));
        EXPECT_EQ(spans("Finishing lathe")["Idling/NoInputPartsRequired"], 10);
    }
}

/// The same two lathes with exponential times of equal mean, 1 / mu = 10 s. The line is a Markov chain on the parts
/// past the rougher: none (the finisher starved), 1 to B + 1 (both working), and B + 1 with the rougher holding one
/// more (blocked): B + 3 states, and with equal rates up and down each is as likely as the others. The finisher
/// works in all but the first, so the line makes mu (B + 2) / (B + 3): 0.0667, 0.0750 and 0.0857 parts a second for
/// B = 0, 1 and 4. The rougher is blocked 1 / (B + 3) of the time and the finisher starved as long.
/// Over 20,000 parts the count of a renewal-like output has a relative deviation of at most 1 / sqrt(20,000) = 0.7 %,
/// and a share of time in one state, of a chain that forgets within 50 s over 230,000 s or more, a deviation below
/// 0.007: the checks allow 3 % and 0.03.
TEST_F(TheoryFactories, TwoExponentialMachinesWithRoomForBPartsMakeMuTimesBPlusTwoOverBPlusThree)
{
    constexpr double MU = 0.1;
    // The last room is the one before it drawn otherwise.
    for (const Room& room : std::vector<Room>(ROOMS.begin(), ROOMS.end() - 1)) {
        SCOPED_TRACE(room.Between);
        runToTheEnd(twoLathes(room.Rougher, room.Finisher, "D:EX", 20000));
        EXPECT_EQ(result->BaseResult->Production, 20000);
        const double states = room.Between + 3;
        EXPECT_NEAR(throughput(), MU * (room.Between + 2) / states, 0.03 * MU * (room.Between + 2) / states);
        EXPECT_NEAR(share("Roughing lathe", room.Blocked), 1 / states, 0.03);
        EXPECT_NEAR(share("Finishing lathe", "Idling/NoInputPartsRequired"), 1 / states, 0.03);
    }
}

/// A surface grinder that always has plates, 10 s a plate, with exponential times between failures of mean 900 s and
/// to mend of mean 100 s; 20,000 plates.
///
/// The failures run on the clock, drawn afresh from the end of each repair, and an interrupted plate is finished after
/// it. The grinder never waits for plates, so it is up exactly its 200,000 s of work, during which failures come at a
/// rate of 1 / 900: K of them, Poisson with mean 222.2 and a deviation of 14.9, each mended in an exponential time.
/// The run lasts 200,000 s plus their repairs, 222,222 s on average, so the grinder makes 0.1 x 900 / (900 + 100) =
/// 0.09 plates a second; the repairs add up to a deviation of sqrt(222.2 x 2 x 100^2) = 2,108 s, and the check allows
/// four of them, 8,400 s.
TEST_F(TheoryFactories, AGrinderThatFailsMakesItsRateTimesMtbfOverMtbfPlusMttr)
{
    nlohmann::json project = straightLine(
        "Grinder with random failures", "Ground plate",
        {{"Surface grinder", "Grind plate", 10, "", {{"mtbf", "EXP:900:0"}, {"mttr", "EXP:100:0"}}}}, 20000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20000);
    EXPECT_NEAR(result->BaseResult->Period, 200000 / 0.9, 8400);
    auto grinder = spans("Surface grinder");
    EXPECT_EQ(grinder["Working"], 200000);
    EXPECT_NEAR(grinder["Repairing"], result->BaseResult->Period - 200000, 1e-6);
    int failures = 0;
    for (const models::StatusInfo& record : result->Summary.StationStatuses.At("Surface grinder"_sym).Statuses[0])
        failures += models::STATION_STATUS_NAMES.at(record.Status) == "Repairing" ? 1 : 0;
    EXPECT_NEAR(failures, 200000 / 900.0, 4 * 14.9);
}

/// The same grinder behind a band saw that cuts a plate every 20 s: the grinder works half the time and waits for
/// plates the other half. Failures run on the clock, also while it waits, so it is down 100 / (900 + 100) = 10 % of
/// the run whatever its load; were they counted in working time only it would be down about 5 %. Over 400,000 s the
/// down share of an alternating renewal with exponential up and down times has a variance of
/// (900^2 x 100^2 + 100^2 x 900^2) / 1000^3 / 400,000, a deviation of 0.0064: the check allows 0.025. The saw sets
/// the pace: the grinder, able to make 0.09 a second, keeps up with 0.05 and the queue before it empties after each
/// repair.
TEST_F(TheoryFactories, FailuresRunOnTheClockAlsoWhileTheMachineWaits)
{
    nlohmann::json project =
        straightLine("Grinder behind a saw", "Ground plate",
                     {{"Band saw", "Saw plate", 20},
                      {"Surface grinder", "Grind plate", 10, "", {{"mtbf", "EXP:900:0"}, {"mttr", "EXP:100:0"}}}},
                     20000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20000);
    EXPECT_NEAR(share("Surface grinder", "Repairing"), 0.1, 0.025);
    EXPECT_EQ(spans("Surface grinder")["Working"], 200000);
    EXPECT_NEAR(throughput(), 0.05, 0.05 * 0.01);
}

/// A saw of exponential times with a mean of 20 s that always has bars, and a deburring bench behind it of
/// exponential times with a mean of 10 s and room for any queue; 20,000 parts.
///
/// A machine that is never starved nor blocked and works exponential times sends out a Poisson stream, so the bench
/// is a single server queue with Poisson arrivals at lambda = 0.05 and exponential service at mu = 0.1: a part spends
/// 1 / (mu - lambda) = 20 s there, waiting and worked, on top of its 20 s at the saw, 40 s in all. By Little's law
/// the mean work in progress is lambda x 40 = 2 parts: the one at the saw and rho / (1 - rho) = 1 at the bench. The
/// time average of the bench's queue over T = 400,000 s has a variance of 2 rho (1 + rho) / ((1 - rho)^4 mu T), a
/// deviation of 0.025 parts, so 1.2 % of the mean lead time; the check allows 5 %. The run's own figures obey the law
/// exactly: its integral of the work in progress over time, kept in whole part-minutes, is the sum of the parts' lead
/// times.
TEST_F(TheoryFactories, LittlesLawHoldsOnALineAndMatchesTheQueue)
{
    nlohmann::json project =
        straightLine("Saw and deburring bench", "Deburred bar",
                     {{"Bar saw", "Saw bar", 20, "D:EX"}, {"Deburring bench", "Deburr bar", 10, "D:EX"}}, 20000);
    runToTheEnd(project);
    ASSERT_EQ(result->BaseResult->Production, 20000);
    ASSERT_EQ(result->LeadTimes.Count(), 20000);
    const double lead = TotalLeadTime(*result);
    const double period = result->BaseResult->Period;
    EXPECT_NEAR(lead, result->BaseResult->Inventories * 60, 30);
    const double meanLead = lead / 20000;
    const double meanWork = result->BaseResult->Inventories * 60 / period;
    EXPECT_NEAR(meanWork, throughput() * meanLead, 0.001);
    EXPECT_NEAR(meanLead, 40, 0.05 * 40);
    EXPECT_NEAR(meanWork, 2, 0.05 * 2);
    EXPECT_NEAR(throughput(), 0.05, 4 * 0.05 / std::sqrt(20000.0));
}

/// A tube saw that cuts a tube every 10 s, a drying oven of three chambers side by side that dries a tube in 30 s,
/// and a packer that packs one in 10 s; thirty tubes. Three chambers of 30 s make one tube every 10 s, as fast as the
/// saw and the packer, so nothing waits: tube k is sawn by 10 k s, dried from 10 k to 10 k + 30 and packed by 10 k +
/// 40, the last at 340 s. The chambers take the tubes in turn and each dries ten. The five units work 300 + 900 + 300
/// of 5 x 340 s. Each tube is in the shop from the start of its sawing to the end of its packing, 50 s, so the work
/// in progress adds up to 30 x 50 s = 25 part-minutes.
TEST_F(TheoryFactories, ThreeChambersSideBySideMakeThreeTimesWhatOneMakes)
{
    nlohmann::json project = straightLine("Three drying chambers", "Dried tube",
                                          {{"Tube saw", "Saw tube", 10},
                                           {"Drying oven", "Dry tube", 30, "", {{"parallel", 3}}},
                                           {"Packer", "Pack tube", 10}},
                                          30);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 30);
    EXPECT_EQ(result->BaseResult->Period, 340);
    for (int chamber = 0; chamber < 3; ++chamber)
        EXPECT_EQ(spans("Drying oven", chamber)["Working"], 300) << chamber;
    EXPECT_EQ(spans("Packer")["Idling/NoInputPartsRequired"], 40);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, 1500.0 / (5 * 340));
    ASSERT_EQ(result->LeadTimes.Count(), 30);
    for (const models::LeadTimeInfo& tube : result->LeadTimes)
        EXPECT_EQ(tube.Endtime - tube.Starttime, 50);
    EXPECT_EQ(result->BaseResult->Inventories, 25);
}

/// The oven alone, always fed, with exponential drying times of mean 30 s and 12,000 tubes: three chambers never
/// starved make 3 / 30 = 0.1 tubes a second. The run is the sum of the 12,000 times shared by three, 120,000 s with a
/// deviation of 30 x sqrt(12,000) / 3 = 1,095 s, and a tail of at most a few drying times; the check allows 4 %.
TEST_F(TheoryFactories, ChambersWithRandomTimesMakeUnitsOverTheMeanCycle)
{
    nlohmann::json project = straightLine("Three drying chambers, random", "Dried tube",
                                          {{"Drying oven", "Dry tube", 30, "D:EX", {{"parallel", 3}}}}, 12000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 12000);
    EXPECT_NEAR(throughput(), 0.1, 0.004);
}

/// The three chambers, always fed and of fixed 30 s, each failing on its own after exponential times with a mean of
/// 900 s and mended in exponential times with a mean of 100 s: each chamber is up 900 / (900 + 100) of the time, so
/// the oven makes 3 / 30 x 0.9 = 0.09 tubes a second whatever the others do. A chamber dries about 4,000 of the 12,000
/// tubes, 120,000 s of work with some 133 failures whose repairs vary by sqrt(133 x 2 x 100^2) = 1,630 s, under 1.5 %
/// of the run; the check allows 4 %. A chamber's share of repairs, 0.1, varies by sqrt(16.2 / 133,000) = 0.011 (as for
/// the grinder behind the saw): the check allows 0.045.
TEST_F(TheoryFactories, ChambersThatFailEachOnTheirOwnMakeUnitsOverTheCycleTimesTheirAvailability)
{
    nlohmann::json project = straightLine(
        "Three drying chambers that fail", "Dried tube",
        {{"Drying oven", "Dry tube", 30, "", {{"parallel", 3}, {"mtbf", "EXP:900:0"}, {"mttr", "EXP:100:0"}}}}, 12000);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 12000);
    EXPECT_NEAR(throughput(), 0.09, 0.04 * 0.09);
    for (int chamber = 0; chamber < 3; ++chamber)
        EXPECT_NEAR(share("Drying oven", "Repairing", chamber), 0.1, 0.045) << chamber;
}

/// A press that stamps a clip in 10 s and has its die cleaned for 60 s after every fifth stroke, twenty clips: four
/// lots of five, each 5 x 10 + 60 = 110 s, but the run is over with the twentieth clip, before the fourth cleaning:
/// 4 x 50 + 3 x 60 = 380 s.
TEST_F(TheoryFactories, ACleaningEveryFifthStrokeMakesEachLotItsSetUpPlusFiveCycles)
{
    nlohmann::json project = straightLine("Clip press", "Spring clip", {{"Clip press", "Stamp clip", 10}}, 20);
    project["productionProcesses"][0]["processes"][0]["frequency"] = "5:60";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 380);
    EXPECT_EQ(spans("Clip press")["Working"], 200);
    EXPECT_EQ(spans("Clip press")["Maintenance"], 180) << "a cleaning is recorded as the machine's maintenance";
}

/// A blank cutter that cuts any blank in 1 s and a CNC lathe that turns a gear shaft in 40 s, a pin in 10 s and a
/// sleeve in 25 s, with orders of two of each, in that order; the lathe's activities name the rule by which it picks
/// its next job.
nlohmann::json latheWithRule(const char* rule)
{
    FactoryDrawing shop("Lathe that picks its jobs");
    const std::vector<std::pair<std::string, double>> products = {{"Gear shaft", 40}, {"Pin", 10}, {"Sleeve", 25}};
    for (const auto& [product, turning] : products)
        shop.Flow(product + " flow", product)
            .Step("Cut " + product, "Blank cutter", 1)
            .Step("Turn " + product, "CNC lathe", turning)
            .Activity({{"behavior", rule}});
    nlohmann::json project = shop.Plan({{"Gear shaft", 2}, {"Pin", 2}, {"Sleeve", 2}}).Json();
    return project;
}

/// The cutter works the orders as booked and has cut all six blanks by 6 s, but at 1 s only the first gear shaft's
/// blank is at the lathe, so it turns that one to 41 s, whatever the rule. Then all five wait, and the rule decides:
/// - shortest cycle first: the pins, 41 to 61 s, the sleeves to 111 s and the last gear shaft to 151 s;
/// - longest cycle first: the gear shaft to 81 s, the sleeves to 131 s and the pins to 151 s;
/// - no rule: the orders as booked, the gear shafts by 81 s, the pins by 101 s and the sleeves by 151 s.
/// The lathe never waits after 1 s, so every rule ends at 1 + 2 x (40 + 10 + 25) = 151 s.
TEST_F(TheoryFactories, TheLathesDispatchRuleDecidesInWhichOrderTheOrdersFinish)
{
    struct Case
    {
        const char* Rule;
        std::vector<double> Ends;
    };
    for (const Case& rule : {Case{"S:SC", {151, 61, 111}}, Case{"S:LC", {81, 151, 131}}, Case{"", {81, 101, 151}}}) {
        SCOPED_TRACE(rule.Rule);
        runToTheEnd(latheWithRule(rule.Rule));
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, 151);
        std::vector<double> ends;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            ends.push_back(order.EndTime.value_or(-1));
        EXPECT_EQ(ends, rule.Ends);
    }
}

/// A casting is split in 10 s into one flange and two hubs: the flanges are faced on a facing lathe in 30 s, the hubs
/// bored one at a time on a borer in 20 s, and a coupling is joined in 5 s from one flange and two hubs. Ten
/// couplings.
nlohmann::json couplings()
{
    return FactoryDrawing("Couplings split and joined", "Coupling shop")
        .Flow("Coupling flow", "Shaft coupling")
        .Step("Split casting", "Splitting saw", 10)
        .To("Face flange", 1, 1, "flange")
        .To("Bore hub", 1, 2, "hub")
        .Step("Face flange", "Facing lathe", 30)
        .To("Join coupling")
        .Step("Bore hub", "Hub borer", 20)
        .To("Join coupling", 2)
        .Step("Join coupling", "Joining press", 5)
        .Plan({{"Shaft coupling", 10}})
        .Json();
}

/// The saw splits casting k by 10 k s, faster than either branch. The lathe faces flange k by 10 + 30 k s; the borer,
/// with two hubs a coupling, bores hub j by 10 + 20 j s, so the pair of coupling k by 10 + 40 k s: the borer paces
/// the press, which joins coupling k from 10 + 40 k to 15 + 40 k s, the tenth at 415 s. The saw splits ten castings,
/// the lathe faces ten flanges and the borer bores twenty hubs.
TEST_F(TheoryFactories, ACastingSplitIntoOneFlangeAndTwoHubsIsJoinedAtThePaceOfTheHubs)
{
    runToTheEnd(couplings());
    EXPECT_EQ(result->BaseResult->Production, 10);
    EXPECT_EQ(result->BaseResult->Period, 415);
    EXPECT_EQ(spans("Splitting saw")["Working"], 100);
    EXPECT_EQ(spans("Facing lathe")["Working"], 300);
    EXPECT_EQ(spans("Hub borer")["Working"], 400);
    EXPECT_EQ(spans("Joining press")["Working"], 50);
}

/// The pie line of the examples, whose oven exit and boxing entry lie 20 m apart on one line, with an oven and a
/// boxing table of 1 s a pie each and a belt of the given model, cell length and speed; twelve pies.
nlohmann::json pieBelt(const char* model, const char* pitch, const char* speed)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "pies-on-an-accumulating-belt");
    nlohmann::json& belt = project["assets"]["agents"][0];
    belt["model"] = model;
    belt["properties"][0]["value"] = pitch;
    belt["properties"][1]["value"] = speed;
    project["stationActivities"][0]["worktime"] = 1;
    project["stationActivities"][1]["worktime"] = 1;
    SetPlan(project, {{"Apple pie", 12}});
    return project;
}

/// A pie crosses the belt in length / speed, whatever its cells; but each cell carries one pie at a time and takes
/// cell length / speed to cross, so the belt takes a pie on at most once every pitch / speed seconds. The oven, 1 s a
/// pie, is faster than that for cells of 10 m at 2 m/s (5 s) or one cell of 20 m (10 s), and the pies wait at its
/// exit: pie k leaves at 1 + c (k - 1), arrives 10 s later and is boxed 1 s after that, the twelfth at 12 + 11 c s,
/// 67 s and 122 s. Cells of 2 m take 1 s, as fast as the oven: pie k leaves at k s and the last is boxed at 12 + 10 +
/// 1 = 23 s. At 4 m/s the crossing takes 5 s and the 2 m cells half a second: the oven paces, 12 + 5 + 1 = 18 s.
TEST_F(TheoryFactories, ABeltTakesItsLengthOverItsSpeedAndCarriesAPieACellTime)
{
    struct Case
    {
        const char* Pitch;
        const char* Speed;
        double Period;
    };
    for (const char* model : {"BeltConveyor", "ConveyorAsyncFifo"})
        for (const Case& belt : {Case{"10", "2", 67}, Case{"20", "2", 122}, Case{"2", "2", 23}, Case{"2", "4", 18}}) {
            SCOPED_TRACE(std::string(model) + " " + belt.Pitch + " m at " + belt.Speed + " m/s");
            runToTheEnd(pieBelt(model, belt.Pitch, belt.Speed));
            EXPECT_EQ(result->BaseResult->Production, 12);
            EXPECT_NEAR(result->BaseResult->Period, belt.Period, 1e-6);
        }
}

/// One tow tractor at 1 m/s serves both legs of a line of three stations whose docks lie 10 m apart along a two-way
/// aisle: it brings each board from the panel saw (100 s a board) to the drill (30 s) and from the drill to the
/// packing table (10 s). Three boards. Each dock starts an arc of its own, so that it lies on the aisle at its own
/// cell rather than where the converter would attach a dock that only ends arcs.
nlohmann::json milkRun()
{
    nlohmann::json project =
        FactoryDrawing("One tractor for two legs", "Line hall")
            .Member("Line tractor", "TowTractor", 1,
                    {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "1"}}}}})
            .Flow("Shelf flow", "Packed shelf")
            .Step("Saw board", "Panel saw", 100)
            .Step("Drill board", "Drill", 30)
            .Step("Pack shelf", "Packing table", 10)
            .Transport("Saw board", "Drill board")
            .Transport("Drill board", "Pack shelf")
            .Layout({{"size", "30,10"}, {"nodes", {{{"name", "End of the aisle"}, {"x", 28}, {"y", 2}}}}})
            .Plan({{"Packed shelf", 3}})
            .Json();
    nlohmann::json& stations = project["layouts"][0]["stations"];
    const char* const docks[][3] = {{"Saw dock", "Saw lane", "Line hall:1:0"},
                                    {"Drill dock", "Drill lane", "Line hall:2:0"},
                                    {"Packing dock", "Aisle end", "Line hall::0"}};
    for (int k = 0; k < 3; ++k) {
        const auto& [dock, lane, end] = docks[k];
        stations[k].update({{"x", 10 * k}, {"h", 2}, {"v", 2}});
        stations[k]["ports"] = {
            {{"name", dock}, {"x", 1}, {"y", 2}, {"arcs", {{{"name", lane}, {"dest", end}, {"twoway", true}}}}}};
    }
    return project;
}

/// The tractor starts at the saw's dock, where its first job is. Board 1 is sawn at 100 s and at the drill at 110 s,
/// drilled by 140 s and, the tractor having waited at the drill, at the table at 150 s, packed by 160 s. The tractor
/// waits at the table until the saw calls at 200 s, drives 20 m back, and the second board is at the drill at 230 s,
/// drilled by 260 s, at the table at 270 s and packed by 280 s; the third likewise 100 s later, packed by 380 s. The
/// tractor drives 10 + 10, then twice 20 + 10 + 10 m: 100 s of driving.
TEST_F(TheoryFactories, OneTractorServesBothLegsOfALineAtItsSpeed)
{
    runToTheEnd(milkRun());
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 380);
    EXPECT_EQ(spans("Drill")["Working"], 90);
    EXPECT_EQ(spans("Drill")["Idling/NoInputPartsRequired"], 110 + 90 + 90);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 100);
}

/// One operator, who keeps to the marked walkway at 1 m/s, turns shafts on a lathe (30 s) and mills their keyways on
/// a mill (45 s) by hand. Each machine's door is on the walkway, 4 m down a spur from it, and the spurs' ends lie 9 m
/// apart: 17 m from door to door, though the machines stand 9 m apart. Four shafts.
nlohmann::json walkwayCell()
{
    nlohmann::json project = FactoryDrawing("Operator on the walkway", "Shaft cell")
                                 .Member("Operator", "WorkerWithPassage", 1, nlohmann::json::parse(R"({
                                   "operationArea": "Lathe spur,Walkway,Mill spur",
                                   "properties": [{"type": "BOOL", "name": "AllTwoWay", "value": "true"}]})"))
                                 .Flow("Shaft flow", "Keyed shaft")
                                 .Step("Turn shaft", "Lathe", 30)
                                 .Activity({{"assignments", "0"}})
                                 .Step("Mill keyway", "Mill", 45)
                                 .Activity({{"assignments", "0"}})
                                 .Layout({{"size", "20,10"}})
                                 .Plan({{"Keyed shaft", 4}})
                                 .Json();
    nlohmann::json& cell = project["layouts"][0];
    cell["stations"][0].update(nlohmann::json::parse(R"({"x": 0, "y": 0, "h": 4, "v": 3,
      "ports": [{"name": "Lathe door", "x": 2, "y": 3, "arcs": [{"name": "Lathe spur", "dest": "Shaft cell::0", "twoway": true}]}]})"));
    cell["stations"][1].update(nlohmann::json::parse(R"({"x": 10, "y": 0, "h": 3, "v": 3,
      "ports": [{"name": "Mill door", "x": 1, "y": 3, "arcs": [{"name": "Mill spur", "dest": "Shaft cell::1", "twoway": true}]}]})"));
    cell["nodes"] = nlohmann::json::parse(R"([
      {"name": "Walkway west", "x": 2, "y": 7, "arcs": [{"name": "Walkway", "dest": "Shaft cell::1", "twoway": true}]},
      {"name": "Walkway east", "x": 11, "y": 7}])");
    return project;
}

/// She works at a machine's own place, its centre, and goes between it and the walkway by its door: from the lathe's
/// centre (2, 1.5) to its door's cell centre (2.5, 3.5) is sqrt(0.25 + 4) = 2.06 m, from the mill's door to its
/// centre 2 m, so a walk between the machines is 17 + 2 + 2.06 = 21.06 m. She begins at the lathe and alternates: a
/// shaft turned, a walk to the mill, its keyway milled, a walk back. Eight jobs and seven walks: 4 x 75 + 7 x 21.06
/// = 447.4 s, of which she works 300 s.
TEST_F(TheoryFactories, AnOperatorOnTheWalkwayWalksItsLengthBetweenHerMachines)
{
    runToTheEnd(walkwayCell());
    EXPECT_EQ(result->BaseResult->Production, 4);
    const double walk = 17 + 2 + std::sqrt(4.25);
    EXPECT_NEAR(result->BaseResult->Period, 300 + 7 * walk, 1e-6);
    auto operatorSpans = AssetSpans(*result);
    EXPECT_EQ(operatorSpans["Working"], 300);
    EXPECT_NEAR(operatorSpans["Moving"], 7 * walk, 1e-6);
}

/// The saw of exponential times with a mean of 20 s again, now before a station of two deburring benches side by side,
/// each of exponential times with a mean of 20 s; 20,000 parts.
///
/// The saw's Poisson stream of lambda = 0.05 meets two servers of mu = 0.05 that take the parts from one queue, the
/// first bench to come free taking the next part: a queue of two servers with rho = lambda / (2 mu) = 0.5, whose idle
/// probability is (1 - rho) / (1 + rho) = 1/3 and whose mean queue is 1/3 x (lambda / mu)^2 x rho / (2 (1 - rho)^2)
/// = 1/3 part. A part waits 1/3 / lambda = 6.7 s and is worked 20 s: 20 + 26.7 = 46.7 s from saw to end. Had each part
/// been given a bench as it came, each bench would be a queue of its own with half the stream, and a part would spend
/// 1 / (mu - lambda / 2) = 40 s there, 60 s in all. The mean over 20,000 parts is good to about 1 %; the check allows
/// 5 %. The two benches together are busy 2 rho of the time, whichever of them takes a part when both are free.
TEST_F(TheoryFactories, TwoBenchesSideBySideServeOneQueue)
{
    nlohmann::json project = straightLine(
        "Saw and two deburring benches", "Deburred bar",
        {{"Bar saw", "Saw bar", 20, "D:EX"}, {"Deburring benches", "Deburr bar", 20, "D:EX", {{"parallel", 2}}}},
        20000);
    runToTheEnd(project);
    ASSERT_EQ(result->BaseResult->Production, 20000);
    ASSERT_EQ(result->LeadTimes.Count(), 20000);
    const double lead = TotalLeadTime(*result);
    EXPECT_NEAR(lead / 20000, 20 + 20 + 20.0 / 3, 0.05 * (40 + 20.0 / 3));
    EXPECT_NEAR(share("Deburring benches", "Working", 0) + share("Deburring benches", "Working", 1), 2 * 0.5, 0.03);
}

/// A machining centre on the early shift, 6:00 to 14:00, that fails 10,000 s after the start of the run and after
/// each repair and is mended in 5,000 s; a housing takes 10 s, and the run lasts a day.
///
/// Failures run on the clock also outside the shift, and a repair starts at once and needs nobody: the centre fails
/// at 10,000, 25,000, 40,000, 55,000, 70,000 and 85,000 s, and the last repair is cut by the end of the day at
/// 86,400 s, 5 x 5,000 + 1,400 = 26,400 s of repairs. In its shift, 21,600 to 50,400 s, it works 21,600 to 25,000,
/// 30,000 to 40,000 and 45,000 to 50,400 s: 18,800 s, 1,880 housings, every piece of it a whole number of them. Were
/// failures counted in working time only, it would fail 10,000 s into its shift and again at 46,600 s, and make
/// 2,000.
TEST_F(TheoryFactories, AMachineOnOneShiftFailsAndIsMendedAlsoAtNight)
{
    const auto at = [](double hours) { return static_cast<long long>(hours * 3600) * TICKS_PER_SECOND; };
    nlohmann::json project = straightLine("Early shift with failures", "Pump housing",
                                          {{"Machining centre",
                                            "Machine housing",
                                            10,
                                            "",
                                            {{"mtbf", "10000"}, {"mttr", "5000"}, {"workingHourGroup", 0}}}},
                                          10000);
    project["masters"]["worktimes"] = {{{"name", "Early shift"}, {"times", {{{"begin", at(6)}, {"end", at(14)}}}}}};
    project["masters"]["workingHourGroups"] = {{{"name", "Machining"}, {"worktime", 0}}};
    project["renderingCondition"]["renderingParameters"]["period"] = 86400;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 1880);
    EXPECT_EQ(result->BaseResult->Period, 86400);
    auto centre = spans("Machining centre");
    EXPECT_EQ(centre["Working"], 18800);
    EXPECT_EQ(centre["Repairing"], 26400);
}

/// A panel saw of exponential times with a mean of 20 s that deals its boards in turn to two drills standing apart,
/// each of exponential times with a mean of 20 s; 20,000 shelves.
nlohmann::json dealtBoards()
{
    nlohmann::json project = FactoryDrawing("Boards dealt in turn to two drills", "Shelf shop")
                                 .Flow("Board flow", "Shelf board")
                                 .Step("Cut board", "Panel saw", 20)
                                 .Activity({{"behavior", "D:EX;R:RR"}})
                                 .Step("Drill board", "North drill", 20)
                                 .Activity({{"behavior", "D:EX"}})
                                 .AlsoAt("South drill", 20)
                                 .Activity({{"behavior", "D:EX"}})
                                 .Plan({{"Shelf board", 20000}})
                                 .Json();
    project["renderingCondition"]["renderingParameters"] = {{"period", 100'000'000}};
    return project;
}

/// Every other board of a Poisson stream of lambda = 0.05 goes to each drill, so a drill sees gaps of two exponential
/// phases of rate lambda: a queue with Erlang-2 arrivals and one exponential server of mu = 0.05. Its arrivals find
/// the drill busy with the probability s that solves s = (lambda / (lambda + mu (1 - s)))^2, here s^3 - 4 s^2 + 4 s
/// - 1 = 0, s = (3 - sqrt 5) / 2 = 0.382, and a board spends 1 / (mu (1 - s)) = 32.4 s at its drill: 52.4 s from saw
/// to end. Between the single queue of two benches, 46.7 s, and boards given a drill at random, 60 s. The mean over
/// 20,000 boards is good to about 2 %; the check allows 5 %. Each drill makes half the shelves.
TEST_F(TheoryFactories, BoardsDealtInTurnToTwoDrillsQueueAsErlangArrivals)
{
    nlohmann::json project = dealtBoards();
    runToTheEnd(project);
    ASSERT_EQ(result->BaseResult->Production, 20000);
    ASSERT_EQ(result->LeadTimes.Count(), 20000);
    const double lead = TotalLeadTime(*result);
    const double busy = (3 - std::sqrt(5.0)) / 2;
    EXPECT_NEAR(lead / 20000, 20 + 20 / (1 - busy), 0.05 * (20 + 20 / (1 - busy)));
    EXPECT_EQ(made("North drill"), 10000);
    EXPECT_EQ(made("South drill"), 10000);
}

} // namespace
} // namespace quorvik::engine::proof::theory
