#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"
#include "engine/proof/theory/theory_factories.h"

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

using QueueingLines = TheoryFactories;

/// The buffer meaning pinned with fixed times: the rougher takes 10 s and the finisher, slower, 20 s, so the finisher
/// begins part i at 10 + 20 (i - 1) s and is never starved after the first. With B places between them the rougher
/// begins part j when the finisher begins part j - B - 1 (then B parts wait and the rougher holds the next), and
/// otherwise as soon as it is free: it begins part j at max(10 (j - 1), 20 j - 20 B - 30). From part 2 B + 3 on it
/// waits for room before each part, and it begins its twentieth at 370 - 20 B s, having worked 190 s of it and been
/// blocked the other 180 - 20 B s; after its last part it has nothing to make. The line ends with the finisher at
/// 10 + 20 x 20 = 410 s.
TEST_F(QueueingLines, TheRoomBetweenTwoMachinesIsTheirBuffersLessTheFinishersOwnPart)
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
TEST_F(QueueingLines, TwoExponentialMachinesWithRoomForBPartsMakeMuTimesBPlusTwoOverBPlusThree)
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
TEST_F(QueueingLines, LittlesLawHoldsOnALineAndMatchesTheQueue)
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
TEST_F(QueueingLines, TheLathesDispatchRuleDecidesInWhichOrderTheOrdersFinish)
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
TEST_F(QueueingLines, ACastingSplitIntoOneFlangeAndTwoHubsIsJoinedAtThePaceOfTheHubs)
{
    runToTheEnd(couplings());
    EXPECT_EQ(result->BaseResult->Production, 10);
    EXPECT_EQ(result->BaseResult->Period, 415);
    EXPECT_EQ(spans("Splitting saw")["Working"], 100);
    EXPECT_EQ(spans("Facing lathe")["Working"], 300);
    EXPECT_EQ(spans("Hub borer")["Working"], 400);
    EXPECT_EQ(spans("Joining press")["Working"], 50);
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
TEST_F(QueueingLines, TwoBenchesSideBySideServeOneQueue)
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
TEST_F(QueueingLines, BoardsDealtInTurnToTwoDrillsQueueAsErlangArrivals)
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
