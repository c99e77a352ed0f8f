/*
 * Builds small workshops, runs them through the simulation and compares when products finish, what
 * stations log and which parts are left over. A test first describes stations, goals and
 * processes, which are joined by links naming the same part and the same two processes at both
 * ends. Callbacks are handed to At before Simulate, which carries them out at their simulated
 * times. AddStation returns the station as described, and InRun finds its counterpart in the run,
 * so results are read through InRun. Where a test compares several shops, it builds a new Workshop
 * for each, so that nothing carries over.
 */
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/workshop.h"
#include "engine/elements/records/historical_data.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

// The fixture is itself a Workshop, so tests call its builders directly. Loops over several shops
// make local ones instead and reach the same helpers through Workshop::Link.
class StationRun : public testing::Test, protected Workshop
{
protected:
    /// The product "P": cut at `first`, finished at `second`.
    void addLine(Station& first, double firstTime, Station& second, double secondTime, int goal)
    {
        // The same link is the output of "Cut" and the input of "Finish". One blank goes into each
        // product, so a goal of 3 means three cuts and three finishes.
        AddGoal("P", goal);
        AddProcess("P", "Cut", first, firstTime, {}, {Link("Blank", "Cut", "Finish")});
        AddProcess("P", "Finish", second, secondTime, {Link("Blank", "Cut", "Finish")});
    }

    /// One "C" is fitted from two "A", made in 5 s each, and a "B", made in 30 s.
    Placement& addAssembly(Station& bench)
    {
        // The "Lathe" has two "A" ready at 5 and 10 s and the "Mill" its "B" at 30 s, so "Fit" can
        // run from 30 to 40 s. Its placement is returned for tests that put conditions on it.
        AddGoal("C", 1);
        AddProcess("C", "MakeA", AddStation("Lathe"), 5, {}, {Link("A", "MakeA", "Fit")});
        AddProcess("C", "MakeB", AddStation("Mill"), 30, {}, {Link("B", "MakeB", "Fit")});
        return AddProcess("C", "Fit", bench, 10, {Link("A", "MakeA", "Fit", 2), Link("B", "MakeB", "Fit")});
    }
};

TEST_F(StationRun, PartsPassDownALineAndLeaveNothingBehind)
{
    // Blanks are cut by 10, 20 and 30 s. The slower second station sets the pace: it works from 10
    // to 25, 25 to 40 and 40 to 55 s.
    Station& a = AddStation("A");
    Station& b = AddStation("B");
    addLine(a, 10, b, 15, 3);
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(25, 40, 55));
    EXPECT_EQ(InRun(a).CountAllParts({}) + InRun(b).CountAllParts({}), 0);
    EXPECT_TRUE(InRun(a).Model().PartTokens().IsEmpty());
}

/// A saw cuts many blanks at once, all sent to a bench with room for them, which finishes them one by one: each
/// arrives once, however long the list of those on their way and in whatever order they come, and the bench is owed
/// none at the end. Sixty of each of two kinds, fitted in pairs, arrive in turn from two lists that share where the
/// last one was found.
TEST_F(StationRun, ManyPartsSentAtOnceArriveOneByOneAndAreOwedNoMore)
{
    // One cut yields the blanks for the whole goal at 10 s, and the bench then needs 1 s for each,
    // so the last of 40 finishes at 50 s and the last of 200 at 210 s. A blank delivered twice or
    // lost would show in the count, the last time or the parts left over.
    for (const int blanks : {40, 200}) {
        Workshop shop;
        Station& saw = shop.AddStation("Saw");
        Station& bench = shop.AddStation("Bench");
        shop.AddGoal("P", blanks);
        shop.AddProcess("P", "Cut", saw, 10, {}, {Workshop::Link("Blank", "Cut", "Finish", blanks)});
        shop.AddProcess("P", "Finish", bench, 1, {Workshop::Link("Blank", "Cut", "Finish")});
        shop.Simulate();
        EXPECT_EQ(shop.Finishes("P").Count(), blanks);
        EXPECT_EQ(shop.Finishes("P").back(), 10 + blanks);
        EXPECT_EQ(shop.InRun(bench).CountRoutedMyParts(), 0);
        EXPECT_EQ(shop.InRun(saw).CountAllParts({}) + shop.InRun(bench).CountAllParts({}), 0);
    }

    // One cut gives 60 "A" and 60 "B" at 10 s. Each fitting uses one of both for 5 s, so the last
    // ends at 10 + 60 * 5 = 310 s.
    Station& saw = AddStation("Saw");
    Station& bench = AddStation("Bench");
    AddGoal("P", 60);
    const PartList pair{Link("A", "Cut", "Fit"), Link("B", "Cut", "Fit")};
    AddProcess("P", "Cut", saw, 10, {}, {Link("A", "Cut", "Fit", 60), Link("B", "Cut", "Fit", 60)});
    AddProcess("P", "Fit", bench, 5, pair);
    Simulate();
    EXPECT_EQ(Finishes("P").Count(), 60);
    EXPECT_EQ(Finishes("P").back(), 10 + 60 * 5);
    EXPECT_EQ(InRun(bench).CountRoutedMyParts(), 0);
    EXPECT_EQ(InRun(saw).CountAllParts({}) + InRun(bench).CountAllParts({}), 0);
}

TEST_F(StationRun, TwoProcessesOnOneStationHandTheirPartBack)
{
    // With room for a single part, a blank has to be finished before the next is cut: cut to 10 s,
    // finished at 25, cut to 35, finished at 50. Were both blanks cut first, the first product
    // would not be done before 35 s.
    Station& a = AddStation("A", {.Total = 1});
    addLine(a, 10, a, 15, 2);
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(25, 50));
}

TEST_F(StationRun, FullBuffersBlockTheStationUpstream)
{
    WorkStation& a = AddStation("A", {.Back = 1});
    addLine(a, 10, AddStation("B", {.Front = 1}), 30, 4);
    // The bench works on its first blank from 10 to 40 s. Three cuts are done by 30 s, and with
    // the buffers between the stations full, one blank is still at the machine at 35 s and holds
    // up the fourth cut.
    At(35, [&] { EXPECT_EQ(InRun(a).WorkedPlace()->Count(), 1); });
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(40, 70, 100, 130));
    // The bench takes its next blank at 40 s, which makes room all the way back, so the fourth cut
    // starts at that instant. The match ends after the time 50, leaving open which reason is
    // logged there.
    EXPECT_THAT(Timeline(a), testing::StartsWith("0 Cut, 30 NoFreeSpaceInBackBuffer, 40 Cut, 50 "));
}

/// A saw cuts three "A" and two "B" at once into its back, where "A" and "B" may have a room of their own; the bench
/// takes nothing, so what the saw sends back stays there. The parts cut together go behind the saw one by one as far
/// as the room for all and for their own kind holds, each counting those sent before it, all and of its kind.
TEST_F(StationRun, PartsCutTogetherGoBehindTheMachineAsFarAsTheRoomOfAllAndOfTheirKind)
{
    // One row gives the sizes behind the saw and what should still be at the machine after the cut
    // of three "A" and two "B".
    struct Case
    {
        int Back;
        int RoomOfA; ///< -1 for none of its own
        int RoomOfB;
        int Left;                   ///< cut and still at the machine
        std::optional<int> LeftOfA; ///< none where it depends on which kind goes first
    };
    const int all = Buffer::UNLIMITED;
    // With a room of two for "A", one "A" stays whether the room for all is four or unlimited.
    // With none for "A", its three stay while both "B" go. In the last row the kinds have room for
    // three and two, but four places for five parts leave one behind, of either kind.
    for (const Case& shape : {Case{4, 2, -1, 1, 1}, Case{all, 2, -1, 1, 1}, Case{4, 0, -1, 3, 3}, Case{all, 3, 2, 0, 0},
                              Case{4, 3, 2, 1, {}}}) {
        SCOPED_TRACE(testing::Message() << shape.Back << " " << shape.RoomOfA << " " << shape.RoomOfB);
        Workshop shop;
        WorkStation& saw = shop.AddStation("Saw", {.Back = shape.Back});
        // The last argument picks the side the size applies to: false is the back, true the front.
        saw.SetBufferSizePerParts("A"_sym, shape.RoomOfA, false);
        saw.SetBufferSizePerParts("B"_sym, shape.RoomOfB, false);
        shop.AddGoal("P", 1);
        const PartList parts{Workshop::Link("B", "Cut", "Fit", 2), Workshop::Link("A", "Cut", "Fit", 3)};
        shop.AddProcess("P", "Cut", saw, 10, {}, parts);
        shop.AddProcess("P", "Fit", shop.AddStation("Bench", {.Total = 0}), 20, parts);
        // No row expects -1, so a callback that never ran would fail the comparison.
        int left = -1;
        int leftOfA = -1;
        // The cut ends at 10 s, so by 15 s the parts have gone back as far as they can. The bench
        // has a total room of 0 and takes none away.
        shop.At(15, [&] {
            left = shop.InRun(saw).WorkedPlace()->Count();
            leftOfA = shop.InRun(saw).WorkedPlace()->Count("A"_sym);
        });
        shop.Simulate();
        EXPECT_EQ(left, shape.Left);
        if (shape.LeftOfA) {
            EXPECT_EQ(leftOfA, shape.LeftOfA.value());
        }
    }
}

TEST_F(StationRun, UnitsAndStationSetsWorkSideBySide)
{
    // Three works of 10 s each: a single unit does them in turn, two units do two at once and then
    // the third, and the station set, which has no units to limit it, does the three together.
    AddProduct("One", AddStation("Single"), 10, 3);
    WorkStation& twin = AddStation("Twin", {.Units = 2});
    AddProduct("Two", twin, 10, 3);
    AddProduct("Set", AddStationSet("Dryer"), 10, 3);
    Simulate();
    EXPECT_THAT(Finishes("One"), ElementsAre(10, 20, 30));
    EXPECT_THAT(Finishes("Two"), ElementsAre(10, 10, 20));
    EXPECT_THAT(Finishes("Set"), ElementsAre(10, 10, 10));

    OpRateSums sums;
    // Within the first 20 s one unit of the twin works 20 s and the other 10 s. The sum is 30 s
    // over two units, so the work time may exceed the time that has passed.
    InRun(twin).CalculateBaseResultOpRate(20, sums);
    EXPECT_EQ(sums.WorkTime, 30);
    EXPECT_EQ(sums.UnitCount, 2);
}

TEST_F(StationRun, AnAssemblyWaitsForAllItsPartsAndUsesThemUp)
{
    // "Fit" has no output part, so a back without room does not hold up its end.
    WorkStation& bench = AddStation("Bench", {.Back = 0});
    addAssembly(bench);
    Ref<CpnToken> firstA;
    // At 20 s both "A" have arrived and the "B" is still being made, so the front token is an "A".
    // The reference keeps it readable after the model has dropped it from its part tokens.
    At(20, [&] { firstA = InRun(bench).ReceivedPlace()->Tokens().front(); });
    Simulate();
    EXPECT_THAT(Timeline(bench), testing::EndsWith("InsufficientInputParts, 30 Fit"));
    EXPECT_THAT(Finishes("C"), ElementsAre(40));
    EXPECT_TRUE(InRun(bench).Model().PartTokens().IsEmpty());
    EXPECT_EQ(firstA->PartItem()->PreProcess(), "Fit");
    EXPECT_EQ(firstA->ProcessId(), "");
}

TEST_F(StationRun, ASequencedStationSetAlsoWaitsForAllItsParts)
{
    // The same key is set on the placement and in the station's sequence, which is parsed before
    // the run. Following a sequence must not let the set start early: it still ends at 30 + 10 =
    // 40 s.
    StationSet& bench = AddStationSet("Bench");
    Placement& fit = addAssembly(bench);
    fit.SetSelectCondition("Fit"_sym, {"SQ,1,1"}, false);
    bench.SetProcSequence("Fit"_sym, fit, {"SQ,1,1"});
    bench.ParseStationSequencer();
    Simulate();
    EXPECT_THAT(Finishes("C"), ElementsAre(40));
}

TEST_F(StationRun, SelectionKeysDecideWhichProcessGoesFirst)
{
    // "Quick" finishes at 5 s if it goes first and at 20 + 5 = 25 s if it follows "Slow". Without
    // a key, "Slow", which was added first, leads. The last row shows that a key ahead of "SC"
    // need not keep "SC" from deciding.
    const struct
    {
        List<std::string> Keys;
        double QuickFinish;
    } cases[] = {{{"SC"}, 5}, {{"LC"}, 25}, {{}, 25}, {{"PO"}, 25}, {{"FI", "SC"}, 5}};
    for (const auto& [keys, quickFinish] : cases) {
        Workshop shop;
        WorkStation& press = shop.AddStation("Press");
        shop.AddProduct("Slow", press, 20, 1).SetSelectCondition("Slow"_sym, keys, false);
        shop.AddProduct("Quick", press, 5, 1).SetSelectCondition("Quick"_sym, keys, false);
        shop.Simulate();
        EXPECT_THAT(shop.Finishes("Quick"), ElementsAre(quickFinish)) << testing::PrintToString(keys);
    }
}

TEST_F(StationRun, ABlockedPartIsCountedOnceHoweverManyOthersPassIt)
{
    // A size of 0 for "Blank" behind the press keeps the cut blank at the machine for good. The
    // three "Q" end while it waits there, and none of those ends may count it as output again.
    WorkStation& press = AddStation("Press", {.Units = 2});
    press.SetBufferSizePerParts("Blank"_sym, 0, false);
    addLine(press, 10, AddStation("Bench"), 10, 1);
    AddProduct("Q", press, 15, 3);
    Simulate();
    EXPECT_EQ(Finishes("Q").Count(), 3);
    EXPECT_EQ(InRun(press).WorkedPlace()->Count("Blank"_sym), 1);
    EXPECT_EQ(InRun(press).CountOutput("Blank"_sym), 1);
}

TEST_F(StationRun, AStationSetFinishesItsWorksInTheOrderOfTheirEnds)
{
    StationSet& dryer = AddStationSet("Dryer");
    AddProduct("Quick", dryer, 5, 1);
    AddProduct("Slow", dryer, 10, 1);
    // The shorter ban is given last but does not cut the longer one short: both works start at 100
    // s and end at 105 and 110 s.
    dryer.InsertWorkProhibitedTime({0, 100, 0});
    dryer.InsertWorkProhibitedTime({0, 50, 0});
    // At 107 s "Quick" is done and "Slow" is still running, so the set as a whole works while one
    // of its processes no longer does.
    At(107, [&] {
        EXPECT_TRUE(InRun(dryer).IsWorking());
        EXPECT_FALSE(InRun(dryer).IsWorkingTargetProcess("Quick"_sym));
        const Ptr<Placement> slow = InRun(dryer).Model().Pbom().GetIndexPlacement("Slow"_sym, InRun(dryer), 0);
        EXPECT_EQ(InRun(dryer).GetActivityStatusCode("Slow"_sym, slow, 107), ActivityStatusCode::WRKG);
    });
    Simulate();
    EXPECT_THAT(Finishes("Quick"), ElementsAre(105));
    EXPECT_THAT(Finishes("Slow"), ElementsAre(110));
    // The works overlap from 100 to 105 s. That time counts once, giving 10 s and not 5 + 10.
    EXPECT_EQ(InRun(dryer).SummaryWorkTime(), 10);
}

TEST_F(StationRun, AFailedStationSetStartsNothingAndAnIdleOneKeepsItsWeightiestReason)
{
    StationSet& idle = AddStationSet("Idle");
    // Idling without a given reason is recorded as having no activity. A weightier reason replaces
    // it, and a lighter one that comes later does not displace the weightier.
    idle.StartIdling(0, {}, WaitReasonCode::NA);
    EXPECT_EQ(idle.WaitReason(), WaitReasonCode::NoActivityAssociated);
    idle.StartIdling(1, {}, WaitReasonCode::InsufficientInputParts);
    idle.StartIdling(2, {}, WaitReasonCode::NoInputPartsRequired);
    EXPECT_EQ(idle.WaitReason(), WaitReasonCode::InsufficientInputParts);

    StationSet& dryer = AddStationSet("Dryer");
    AddProduct("P", dryer, 10, 1);
    // The failure is set on a prepared station and nothing ends it, so the goal of one stays
    // unmade.
    Prepare();
    dryer.StartFailure(0);
    Simulate();
    EXPECT_THAT(Finishes("P"), testing::IsEmpty());
    EXPECT_EQ(InRun(dryer).Status(), StationStatusCode::Failure);
}

TEST_F(StationRun, ResumedWorksAreShortenedByTheTimeAlreadyRunButNotBelowZero)
{
    StationSet& dryer = AddStationSet("Dryer");
    AddProduct("P", dryer, 10, 3);
    // A work already run for 3 s of its 10 is due at 7 s, and one just begun at 10 s. One run for
    // 12 s ends at 0 s, not at -2. Five entries still give no more than the three finishes of the
    // goal.
    dryer.SetReplanRunningProcess("P"_sym, {std::nullopt, 0.0, 3.0, -1.0, 12.0});
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(0, 7, 10));
}

TEST_F(StationRun, AStationSetTimesAWorkByTheLotOfItsOwnOrder)
{
    // The eight pieces travel as one lot: cutting takes 8 * 1 s, and the drying formula gives 8 *
    // 10 = 80 s, so the eight finish together at 88 s.
    Model().SetIsBatchProcessingForEachOrder(true);
    AddGoal("P", 8);
    AddProcess("P", "Cut", AddStation("Saw"), 1, {}, {Link("Blank", "Cut", "Dry")});
    Placement& drying = AddProcess("P", "Dry", AddStationSet("Dryer"), 1, {Link("Blank", "Cut", "Dry")});
    // The drying is not a first process, so no target order is at hand when it is chosen.
    drying.Cycletime = MakeRef<Cycletime>(DistributionType::Uniform, 1, 0, "$LOTSIZE * 10", drying, Model());
    Simulate();
    EXPECT_EQ(Finishes("P"), List<double>(8, 88.0));
}

TEST_F(StationRun, KanbanCountsLimitHowOftenAProcessRuns)
{
    WorkStation& press = AddStation("Press");
    AddProduct("P", press, 10, 5);
    // The first work is already under way when the counts arrive. They are not added up to five:
    // the press stops at 30 s after three works, although the goal is five.
    At(5, [&] {
        PbomNode& process = *InRun(press).Model().Pbom().Item("P"_sym);
        InRun(press).AddRequireOrderProcess(process, 3);
        InRun(press).AddRequireOrderProcess(process, 2);
    });
    Simulate();
    EXPECT_EQ(Timeline(press), "0 P, 30 NoProductionKanban");
    EXPECT_FALSE(InRun(press).HasProductionOrder());
}

TEST_F(StationRun, ReleasedPartsStartTheUnitAtOnce)
{
    WorkStation& bench = AddStation("Bench");
    WorkStation& saw = AddStation("Saw");
    addLine(saw, 10, bench, 10, 3);
    // The ban keeps the saw from cutting, so the bench can get blanks only through the release
    // below.
    saw.InsertWorkProhibitedTime({0, 1000, 0});
    At(20, [&] {
        // Two blanks a time at a rate of 1.5 make 2 * 1.5 = 3. They still lie in the input place
        // when the call returns, and the first work starts at the same instant, ending at 30 s.
        InRun(bench).InputPlanParts("Finish"_sym, {Link("Blank", "Cut", "Finish", 2)}, 1.5, 20, 0, "ANY"_sym, false);
        EXPECT_EQ(InRun(bench).ReceivedPlace()->Count(), 3);
    });
    Simulate();
    EXPECT_THAT(Finishes("P"), ElementsAre(30, 40, 50));
}

TEST_F(StationRun, TheStatusIsLoggedOnlyWhenItChanges)
{
    WorkStation& press = AddStation("Press");
    AddProduct("P", press, 10, 1);
    Prepare();
    // The first question is answered with a log, and the second, with nothing changed between,
    // with none. Asking therefore uses the change up.
    EXPECT_EQ(press.CreateLogIfRequired().value().Process, "");
    EXPECT_FALSE(press.CreateLogIfRequired());
    At(5, [&] {
        const models::StaticItemLog log = InRun(press).CreateLogIfRequired().value();
        EXPECT_EQ(log.Status, static_cast<int>(StationStatusCode::Working));
        EXPECT_EQ(log.Product, "P");
        EXPECT_EQ(log.Process, "P");
        EXPECT_EQ(log.FrontBufInventory, 0);
        EXPECT_EQ(log.WorkInBufInventory, 1);
    });
    Simulate();
    EXPECT_EQ(InRun(press).CreateLogIfRequired().value().Production, 1);
}

TEST_F(StationRun, TheStatusTextNamesTheWorkUnderWayBetweenTheStocksAndTheStatus)
{
    WorkStation& press = AddStation("Press");
    AddProduct("P", press, 10, 1);
    Prepare();
    const models::StaticItemLog idle = press.CreateLogIfRequired().value();
    EXPECT_EQ(idle.Product, "");
    EXPECT_EQ(idle.Process, "");
    At(5, [&] {
        std::string text;
        InRun(press).OutputStatus(text);
        const int working = static_cast<int>(StationStatusCode::Working);
        EXPECT_EQ(text, "3\t" + press.Id().Text() + "\t0\t1\t0\tP\tP\t" + std::to_string(working) + "\t0\r\n");
        // The call appends to the text it is given. The first line end is still the last two
        // characters, so the second call added no line.
        InRun(press).OutputStatus(text);
        EXPECT_EQ(text.find("\r\n"), text.size() - 2) << "nothing changed, so nothing more is written";
    });
    Simulate();
}

TEST_F(StationRun, RunsOnClonesAgreeAndLeaveTheTemplateAlone)
{
    WorkStation& a = AddStation("A", {.Back = 1});
    addLine(a, 10, AddStationSet("B", {.Front = 1}), 30, 4);
    Prepare();
    // The targets are taken before the clones run, to compare with the template's afterwards.
    const auto targets = a.sortedTargetProcIds();

    for (int run = 0; run < 2; ++run) {
        models::RenderingResult result(models::ExecMode::Minimum);
        // Each pass has its own clone and kernel, starting at 0 s. The first cut takes 10 s and
        // four finishes of 30 s follow one another, which gives a period of 130 s both times.
        const auto clone = Model().Clone(result);
        CpnKernel(*clone, 0.0).Simulate({}, [](double) {});
        EXPECT_EQ(clone->Period(), 130);
        EXPECT_EQ(clone->GetStation(a.Id())->CountOutput({}), 4);
    }
    EXPECT_EQ(a.sortedTargetProcIds(), targets);
    EXPECT_EQ(a.CountOutput({}), 0);
}

/// Whether a station has any target is kept as its targets change; in a line, an assembly and two units on one
/// station, looked at every second of the run, it answers as a fresh look through its targets does.
TEST_F(StationRun, WhetherAStationHasTargetsFollowsItsTargetsThroughARun)
{
    // Works the answer out anew from the list of targets: a process whose set of orders is empty
    // does not count as a target.
    const auto fresh = [](const Station& station) {
        const auto targets = station.sortedTargetProcIds();
        return std::any_of(targets.begin(), targets.end(), [](const auto& target) { return !target.second.IsEmpty(); });
    };
    for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(shape);
        Workshop shop;
        List<Ptr<Station>> stations;
        if (shape == 0) {
            WorkStation& first = shop.AddStation("A", {.Back = 1});
            WorkStation& second = shop.AddStation("B", {.Front = 1});
            shop.AddGoal("P", 6);
            shop.AddProcess("P", "Cut", first, 10, {}, {Workshop::Link("Blank", "Cut", "Finish")});
            shop.AddProcess("P", "Finish", second, 30, {Workshop::Link("Blank", "Cut", "Finish")});
            stations = {&first, &second};
        } else if (shape == 1) {
            WorkStation& bench = shop.AddStation("Bench", {.Back = 0});
            shop.AddGoal("C", 3);
            shop.AddProcess("C", "MakeA", shop.AddStation("Lathe"), 5, {}, {Workshop::Link("A", "MakeA", "Fit")});
            shop.AddProcess("C", "MakeB", shop.AddStation("Mill"), 30, {}, {Workshop::Link("B", "MakeB", "Fit")});
            shop.AddProcess("C", "Fit", bench, 10,
                            {Workshop::Link("A", "MakeA", "Fit", 2), Workshop::Link("B", "MakeB", "Fit")});
            stations = {&bench};
        } else {
            WorkStation& twin = shop.AddStation("Twin", {.Units = 2});
            shop.AddProduct("One", twin, 10, 3);
            shop.AddProduct("Two", twin, 25, 2);
            stations = {&twin};
        }
        int having = 0;
        int lacking = 0;
        for (int second = 0; second < 400; ++second) {
            // The processes take whole seconds, so a look at a quarter past each second falls
            // between their events and not in the middle of one.
            shop.At(second + 0.25, [&] {
                for (const Ptr<Station> station : stations) {
                    const Station& inRun = shop.InRun(*station);
                    EXPECT_EQ(inRun.HasTargetProcIds(), fresh(inRun)) << second << " " << inRun.Id();
                    (inRun.HasTargetProcIds() ? having : lacking) += 1;
                }
            });
        }
        shop.Simulate();
        // The comparison would prove little if the answer never changed, so both answers must have
        // come up in each shape.
        EXPECT_GT(having, 0);
        EXPECT_GT(lacking, 0);
    }
}

} // namespace
} // namespace quorvik::engine
