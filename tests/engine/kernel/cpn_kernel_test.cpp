/*
 * Runs small hand-built nets through the kernel and checks when and in which order guards are
 * asked, and how a run ends. Many tests give their transitions guards that write a mark or the
 * time into a trace, which is compared once the run is over. A guard asked before a firing decides
 * whether it starts; one asked at its end may let it finish or hold it open, to be asked again
 * later. The last three tests leave the nets aside and use the calendar and its lanes directly.
 */
#include "engine/kernel/test_net.h"
#include "engine/support/collection_tools.h"
#include "support/errors.h"

#include <gmock/gmock.h>

#include <random>
#include <thread>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;
using testing::StartsWith;
using Guard = ScriptedElement::Guard;
using enum CpnGuardCode;

// Makes a guard that adds its mark to the trace each time it is asked and gives the same answer
// throughout. The trace is held by reference and has to outlive the run.
Guard noting(std::string& trace, char mark, CpnGuardCode answer)
{
    return [&trace, mark, answer](CpnTransition&, double) {
        trace += mark;
        return answer;
    };
}

// Like noting, but it keeps the time of each call, so a test can read off when a transition was
// asked.
Guard timing(std::vector<double>& times, CpnGuardCode answer)
{
    return [&times, answer](CpnTransition&, double now) {
        times.push_back(now);
        return answer;
    };
}

/// Sends on the first part of the input place, one at a time.
CpnGuardCode takeOne(CpnTransition& transition, double /*now*/)
{
    const CpnPlace& input = *transition.InpArc(0).Place();
    // The test for an empty place must come before front() is used. A front part that is already
    // moving has been taken by an earlier firing and must not be sent twice.
    if (transition.IsFiring() || input.IsEmpty() || input.Tokens().front()->IsMoving())
        return DisableStartFiring;
    const Ref<CpnToken>& part = input.Tokens().front();
    // The same part becomes the target of both arcs: it is to leave the input place and to arrive
    // in the output place.
    transition.InpArc(0).AddTarget(part);
    transition.OutArc(0).AddTarget(part);
    // Marks the part as taken, which the check above relies on when the guard is asked again.
    part->StartMove();
    return EnableStartFiring;
}

/// Part a takes 100 s to the one waiting place, which part b leaves after 250 s.
struct BlockedLine : TestNet
{
    explicit BlockedLine(double period, bool hasProduct = true) : TestNet(period, hasProduct)
    {
        Net.Join(Store, Net.Starter(100), Buffer);
        Net.Join(Buffer, Net.Starter(250), Net.Sink());
        Stock(Buffer, "b");
    }

    // Members are built in the order of declaration and before the constructor's body. The places
    // therefore exist when A is stocked, and all of them when the body joins them.
    CpnPlace& Store = Net.Place();
    CpnPlace& Buffer = Net.Place(1);
    Ref<CpnToken> A = Stock(Store, "a");
};

TEST(CpnKernel, ABlockedFiringFinishesWhenItsPlaceHasRoom)
{
    BlockedLine line(1000);
    // Part a is ready at 100 s but finds the one place taken by b until 250 s. It moves in at that
    // moment and needs 250 s more: 250 + 250 = 500, well before the period of 1000 s is over.
    EXPECT_EQ(line.Run(), 500);
    EXPECT_TRUE(line.Model.PartTokens().IsEmpty());
    // Two parts for 250 s and one for 250 s are 12.5 part-minutes.
    EXPECT_EQ(line.Result.BaseResult.value().Inventories, 12);
}

TEST(CpnKernel, AnEventAtTheEndOfThePeriodIsNotHandled)
{
    // The last finish falls at 500 s, just at the end of this period, so part a is left in the
    // buffer, still moving.
    BlockedLine line(500);
    EXPECT_EQ(line.Run(), 500);
    EXPECT_EQ(line.A->Place(), &line.Buffer);
    EXPECT_TRUE(line.A->IsMoving());
}

TEST(CpnKernel, WithNothingToProduceTheRunEndsAtTheFirstFinish)
{
    // The firing due at 100 s is blocked by the full buffer and does not count as a finish; the
    // first that does is b's at 250 s.
    EXPECT_EQ(BlockedLine(1000, false).Run(), 250);
}

TEST(CpnKernel, SimultaneousFiringsFinishInTheCalendarsOrder)
{
    // In one lane a new record goes in front of the equal one that the search meets first. The
    // lane grows as A, BA, CBA and then CDBA, since among three records the search meets the
    // middle one first. With A in a lane of its own that wins the tie, the others line up as B,
    // CB, DCB and follow it.
    for (const auto& [laneOfA, expected] : {std::pair{DEFAULT_LANE, "CDBA"}, {TIMER_LANE, "ADCB"}}) {
        TestNet test;
        std::string trace;
        for (const char mark : {'A', 'B', 'C', 'D'})
            test.Net.Starter(10, {}, noting(trace, mark, EnableFinishFiring));
        test.Net.TransitionAt(0).SetOrder(laneOfA);
        test.Run();
        EXPECT_EQ(trace, expected);
    }
}

TEST(CpnKernel, ATransitionQueuedDuringAPassTakesTheSlotFreedLast)
{
    TestNet test;
    std::string trace;
    const auto step = [&](char mark, Ptr<CpnTransition> next = nullptr) -> CpnTransition& {
        // The mark and the next transition are copied because they are parameters of step, which
        // has returned long before the guard is asked.
        return test.Net.Transition(0, [&, mark, next](CpnTransition& self, double) {
            trace += mark;
            // Without a next transition the guard queues the very transition being evaluated. That
            // brings no second turn, as each letter stands in the trace just once.
            test.Model.QueueEvaluateTransition(next ? *next : self);
            return DisableStartFiring;
        });
    };
    // A, B and C take slots 0 to 2. D is queued while A still holds its slot and so goes behind C.
    // E is queued after A's slot has been freed, takes it, and has its turn before C and D: ABECD.
    test.Model.QueueEvaluateTransition(step('A', step('D')));
    test.Model.QueueEvaluateTransition(step('B', step('E')));
    test.Model.QueueEvaluateTransition(step('C'));
    test.Model.Process(0);
    EXPECT_EQ(trace, "ABECD");
}

TEST(CpnKernel, AWorkSetThatGrowsWhileItIsWalkedEndsTheRun)
{
    TestNet test;
    CpnTransition& other = test.Net.Transition(0);
    test.Model.QueueTransition(test.Net.Transition(0, [&](CpnTransition& self, double) {
        // The transition is in the set already, so queuing it again adds nothing and is allowed.
        // Queuing the other one makes the set grow during the walk, and that ends the run with an
        // error.
        EXPECT_NO_THROW(test.Model.QueueTransition(self));
        test.Model.QueueTransition(other);
        return DisableStartFiring;
    }));
    EXPECT_THROW(test.Model.Process(0), Error);
}

TEST(CpnKernel, APostGuardCanAskToBeRetriedOrRestarted)
{
    TestNet test(170);
    std::vector<double> retries;
    std::vector<double> restarts;
    test.Net.Starter(100, {}, [&](CpnTransition& self, double now) {
        retries.push_back(now);
        // The answer below asks for another try after the firing time set here: 100, 130 and 160
        // s. The next would be at 190 s, beyond the period of 170 s.
        self.SetFiringTime(30);
        return DisableFinishFiring2;
    });
    // This answer starts the firing over with its full time, so the guard is asked at 60 and 120
    // s; 180 s is beyond the period.
    test.Net.Starter(60, {}, timing(restarts, DisableFinishFiring3));
    test.Run();
    EXPECT_THAT(retries, ElementsAre(100, 130, 160));
    EXPECT_THAT(restarts, ElementsAre(60, 120));
}

TEST(CpnKernel, AFollowerIsAskedAgainAfterEachAnswerOfItsLeader)
{
    TestNet test;
    std::vector<double> asked;
    CpnTransition& follower = test.Net.Starter(10, {}, timing(asked, DisableFinishFiring1));
    // Both guards write into the same list. The follower is asked at its own end at 10 s; at 40 s
    // the leader is asked, and its answer has the follower asked once more, although the leader
    // did not finish.
    test.Net.Starter(40, {}, timing(asked, DisableFinishFiring1)).WaitEvaluateFiring(follower);
    test.Run();
    EXPECT_THAT(asked, ElementsAre(10, 40, 40));
}

TEST(CpnKernel, TimedWakeupsEvaluateOnceAtEachTimeInTheOrderOfWaiting)
{
    TestNet test;
    std::string trace;
    const auto sleeper = [&](char mark) -> CpnTransition& {
        return test.Net.Transition(0, [&, mark](CpnTransition&, double now) {
            trace += fmt::format("{}{} ", mark, now);
            return DisableStartFiring;
        });
    };
    CpnTransition& a = sleeper('a');
    CpnTransition& b = sleeper('b');
    test.Net.Starter(0, [&](CpnTransition&, double) {
        // At 50 s a comes before b although b asked for that time first: a was the first to wait
        // for any time, and that order decides. The second request of a for 50 s adds no further
        // call.
        test.Model.WaitUntil(a, 80);
        test.Model.WaitUntil(b, 50);
        test.Model.WaitUntil(a, 50);
        test.Model.WaitUntil(a, 50);
        return DisableStartFiring;
    });
    // The run lasts until the last wake-up at 80 s, although no firing is left by then.
    EXPECT_EQ(test.Run(), 80);
    EXPECT_EQ(trace, "a50 b50 a80 ");
}

TEST(CpnKernel, AFinishedWaiterIsNotCutShortByAnotherTransitionItWaitedFor)
{
    TestNet test;
    std::vector<double> finishes;
    CpnTransition& early = test.Net.Starter(20);
    CpnTransition& late = test.Net.Starter(50);
    CpnTransition& waiter = test.Net.Starter(10, {}, [&](CpnTransition& self, double now) {
        // At 10 s the waiter holds its firing open and waits for both others. The first of them
        // finishes at 20 s, which has the waiter asked again, and this time it finishes.
        if (now == 10) {
            self.WaitFor(early);
            self.WaitFor(late);
            return DisableFinishFiring1;
        }
        finishes.push_back(now);
        // The next firing takes 100 s from 20 s on and so ends at 120 s. The finish of the late
        // transition at 50 s must not reach into it; if the old wait still stood, 50 would appear
        // among the finishes.
        self.SetFiringTime(100);
        return EnableFinishFiring;
    });
    early.EvaluateAfterFiring(waiter);
    test.Run();
    EXPECT_THAT(finishes, ElementsAre(20, 120));
}

TEST(CpnKernel, ATransitionThatFinishedWithNobodyWaitingTellsThoseWhoComeToWaitLater)
{
    // A loop that finishes every 10 s, and is first waited for at 15 s.
    TestNet test(45);
    std::vector<double> asked;
    CpnPlace& loop = test.Net.Place();
    CpnTransition& lap = test.Net.Starter(10, takeOne);
    test.Net.Join(loop, lap, loop);
    test.Stock(loop, "a");
    CpnTransition& waiter = test.Net.Transition(0, timing(asked, DisableStartFiring));
    test.Net.Starter(15, {}, [&](CpnTransition&, double) {
        // The lap at 10 s found nobody waiting. The waiter registers at 15 s, so the lap at 20 s
        // is the first to tell it.
        lap.EvaluateAfterFiring(waiter);
        return EnableFinishFiring;
    });
    test.Run();
    // The registration is used up at 20 s, so the laps at 30 and 40 s do not ask the waiter again.
    EXPECT_THAT(asked, ElementsAre(20));
}

TEST(CpnKernel, AWaitRecordStandsUntilATransitionItNamesLetsItsWaitersGo)
{
    TestNet test;
    std::vector<double> asked;
    CpnTransition& early = test.Net.Starter(10);
    CpnTransition& late = test.Net.Starter(30);
    CpnTransition& waiter = test.Net.Transition(0, timing(asked, DisableStartFiring));

    CpnWaitRecord record;
    // RecordWaits hands back the record that was in use before. Putting that one back afterwards
    // ends the recording and lets recordings be nested.
    const Ptr<CpnWaitRecord> before = waiter.RecordWaits(&record);
    early.EvaluateAfterFiring(waiter);
    late.EvaluateAfterFiring(waiter);
    late.EvaluateAfterFiring(waiter); // Registered already, and noted all the same.
    EXPECT_EQ(waiter.RecordWaits(before), &record);
    late.EvaluateAfterFiring(waiter); // Not recorded any more.
    // One link from the early transition and two from the late one; the fourth registration came
    // after the old record was put back.
    EXPECT_EQ(record.Links.Count(), 3);
    EXPECT_TRUE(record.Stands());

    // A registration of another kind makes a record that is never trusted.
    TestNet other;
    CpnTransition& notifier = other.Net.Starter(10);
    CpnTransition& otherWaiter = other.Net.Transition(0);
    CpnWaitRecord untracked;
    (void)otherWaiter.RecordWaits(&untracked);
    notifier.EvaluateAfterFiring(otherWaiter);
    // WaitEvaluateFiring is the other kind of registration. It spoils the whole record, including
    // the link noted just before it.
    notifier.WaitEvaluateFiring(otherWaiter);
    (void)otherWaiter.RecordWaits(nullptr);
    EXPECT_FALSE(untracked.Stands());

    test.Run();
    // The late transition was given the same waiter three times but asks it just once, at 30 s.
    EXPECT_THAT(asked, ElementsAre(10, 30));
    EXPECT_FALSE(record.Stands());
    EXPECT_EQ(early.RestartReleases(), 1);
    EXPECT_EQ(late.RestartReleases(), 1);
}

TEST(CpnKernel, ABlockageClearsBackAlongALineAtOnce)
{
    TestNet test;
    List<Ptr<CpnPlace>> cells;
    for (const char* part : {"a", "b", "c"}) {
        cells.push_back(test.Net.Place(1));
        test.Stock(*cells.back(), part);
    }
    // The first two moves are ready after 1 s but find the next cell full. When c leaves at 100 s,
    // b and then a move up at that same moment, so the last cell sends off a part at 100, 200 and
    // 300 s. If a blocked move took its 1 s again, the run would end later.
    test.Net.Join(*cells[0], test.Net.Starter(1, takeOne), *cells[1]);
    test.Net.Join(*cells[1], test.Net.Starter(1, takeOne), *cells[2]);
    test.Net.Join(*cells[2], test.Net.Starter(100, takeOne), test.Net.Sink());
    EXPECT_EQ(test.Run(), 300);
    EXPECT_TRUE(test.Model.PartTokens().IsEmpty());
}

TEST(CpnKernel, AFeederLeftUnaskedWhileItsInputIsEmptyIsAskedOnceThatInputHoldsAPart)
{
    // A feeder is left unasked while its input is empty where its room is of no use, or where it is idle while
    // its first input is empty; also once its input has held a part and is empty again.
    enum class Feeder
    {
        // The feeder is asked as soon as the buffer has room, even with nothing in its input.
        Plain,
        RoomOfNoUse,
        IdleWhileFirstInputEmpty
    };
    struct Case
    {
        Feeder feeder;
        bool hasInput;
        const char* asked;
        // Stocks the input and empties it again before the run, to show that what counts is
        // whether it holds a part now and not whether it ever did.
        bool isInputTakenAgain = false;
    };
    for (const Case& each :
         {Case{Feeder::Plain, false, "f"}, Case{Feeder::RoomOfNoUse, false, ""}, Case{Feeder::RoomOfNoUse, true, "f"},
          Case{Feeder::RoomOfNoUse, true, "", true}, Case{Feeder::IdleWhileFirstInputEmpty, false, ""},
          Case{Feeder::IdleWhileFirstInputEmpty, true, "f"}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(each.feeder) << each.hasInput << each.isInputTakenAgain);
        TestNet test;
        std::string trace;
        CpnPlace& input = test.Net.Place();
        CpnPlace& buffer = test.Net.Place(1);
        // The guard refuses each time, so the feeder never fires and the trace shows just whether
        // it was asked.
        const Guard guard = noting(trace, 'f', DisableStartFiring);
        CpnTransition& feeder = each.feeder == Feeder::IdleWhileFirstInputEmpty
                                    ? test.Net.IdleWhileFirstInputEmpty(1, guard)
                                    : test.Net.Transition(1, guard);
        test.Net.Join(input, feeder, buffer);
        // Says that new room in the buffer alone is no reason to ask the feeder; with a part in
        // the input it is asked all the same.
        if (each.feeder == Feeder::RoomOfNoUse)
            feeder.OutArc(0).SetRoomOfNoUse();
        if (each.hasInput) {
            const Ref<CpnToken> part = test.Stock(input, "a");
            if (each.isInputTakenAgain)
                input.Remove(*part);
        }
        test.Net.Join(buffer, test.Net.Starter(10, takeOne), test.Net.Sink());
        test.Stock(buffer, "b");
        // Only the taker's finish makes room, which asks the feeder unless it is left unasked.
        EXPECT_EQ(test.Run(), 10);
        EXPECT_EQ(trace, each.asked);
    }
}

TEST(CpnKernel, PartsThatReachASinkAreFreed)
{
    constexpr int PARTS = 2000;
    TestNet test(PARTS);
    // Weak references do not keep the parts alive, so at the end they show which parts the net
    // still holds.
    List<WeakRef<CpnToken>> made;
    CpnPlace& belt = test.Net.Place();
    const auto feed = [&](CpnTransition& self, double) {
        // The guard may be asked again during a firing. Without this check it would make another
        // part each time and the count below would be off.
        if (self.IsFiring())
            return DisableStartFiring;
        const Ref<CpnToken> part = test.NewPart("p");
        made.push_back(part);
        self.OutArc(0).AddTarget(part);
        return EnableStartFiring;
    };
    CpnTransition& source = test.Net.Starter(0.5, feed);
    // The source has no input place, so just its output arc is connected.
    test.Model.ConnectOutputArc(source, belt);
    test.Net.Join(belt, test.Net.Transition(0.5, takeOne), test.Net.Sink());
    test.Run();
    EXPECT_EQ(made.Count(), PARTS);
    // The few parts allowed here are those still on their way when the period ends.
    EXPECT_LE(std::ranges::count_if(made, [](const auto& part) { return static_cast<bool>(part); }), 3);
}

TEST(CpnKernel, AFailingGuardEndsTheRunWithItsTransitionAndTime)
{
    // The return type has to be spelled out: a lambda that merely throws would return void and
    // could not serve as a guard.
    const Guard fail = [](CpnTransition&, double) -> CpnGuardCode { throw Error("x"); };

    TestNet start(5000);
    CpnTransition& failing = start.Net.Transition(0, fail);
    // Has the failing guard asked when this firing ends, so the report has to show 3600 s. The
    // period of 5000 s leaves room for that.
    start.Net.Starter(3600).EvaluateAfterFiring(failing);
    EXPECT_THAT(test::ErrorOf([&] { start.Run(); }),
                StartsWith("PreGuard Error\r\nTransition.Name : net.trn.0\r\nSimulation.Time : 3600\r\nMessage : x"));
    EXPECT_FALSE(start.Result.BaseResult);

    TestNet finish;
    finish.Net.Starter(7, {}, fail);
    EXPECT_THAT(test::ErrorOf([&] { finish.Run(); }), StartsWith("PostGuard Error"));

    TestNet reportedAsStart;
    // The last argument has a failure at the end of the firing reported as one at its start, with
    // the time at which it happened.
    reportedAsStart.Net.Starter(7, {}, fail, true);
    EXPECT_THAT(test::ErrorOf([&] { reportedAsStart.Run(); }),
                StartsWith("PreGuard Error\r\nTransition.Name : net.trn.0\r\nSimulation.Time : 7"));

    // Only what the standard library can describe is described; anything else goes on as it was thrown.
    TestNet foreign;
    foreign.Net.Starter(0, [](CpnTransition&, double) -> CpnGuardCode { throw 7; });
    EXPECT_THROW(foreign.Run(), int);

    TestNet cancelled;
    // A cancellation is not wrapped in a guard's error message; it leaves the run as the type it
    // was thrown as, so a caller can tell it from a failure.
    cancelled.Net.Starter(0, [](CpnTransition&, double) -> CpnGuardCode { throw CancelledError(); });
    EXPECT_THROW(cancelled.Run(), CancelledError);
}

TEST(CpnKernel, ACancellationFromAnotherThreadLeavesNoKeyFigures)
{
    TestNet test;
    std::stop_source stop;
    test.Net.Starter(1, {}, [&](CpnTransition&, double) {
        // Joining the thread makes sure that the request has been made before the guard returns.
        // The answer asks for another try each second, so the run does not end by finishing its
        // work.
        std::thread([&] { stop.request_stop(); }).join();
        return DisableFinishFiring2;
    });
    EXPECT_THROW(test.Run(stop.get_token()), CancelledError);
    EXPECT_FALSE(test.Result.BaseResult);
}

TEST(CpnKernel, ACancellationEndsASingleFiringThatStocksAGreatManyParts)
{
    constexpr int PARTS = 100000;
    TestNet test;
    std::stop_source stop;
    CpnPlace& stock = test.Net.Place();
    // Counted outside the guard, so that the number is still there after the exception has left
    // the loop.
    int stocked = 0;
    test.Net.Starter(1, {}, [&](CpnTransition&, double) {
        std::thread([&] { stop.request_stop(); }).join();
        // The whole loop is one call of a guard, so a check between events would come too late.
        // The cancellation has to take effect while parts are being stocked, and fewer than 10000
        // of the 100000 may get in.
        for (; stocked < PARTS; ++stocked)
            test.Stock(stock, "p");
        return DisableFinishFiring2;
    });
    EXPECT_THROW(test.Run(stop.get_token()), CancelledError);
    EXPECT_LT(stocked, PARTS / 10);
    EXPECT_FALSE(test.Result.BaseResult);
}

TEST(CpnKernel, TheWatchdogEndsARunWhoseClockStands)
{
    TestNet test(5000);
    test.Net.Starter(3600, {}, [](CpnTransition& self, double) {
        // A new try after no time at all is due at once, so the clock stays at 3600 s however
        // often the guard is asked. The watchdog has to break this off, since the end of the
        // period is never reached.
        self.SetFiringTime(0);
        return DisableFinishFiring2;
    });
    EXPECT_EQ(test::ErrorOf([&] { test.Run(); }), "Watchdog error.\r\nSystemClock:3600");
}

TEST(CpnCalendar, TheEarliestLaneWinsAndANegativeTimeBlocksItsLane)
{
    CpnCalendar calendar;
    // Lane 4 comes first with time 9; lanes 1 and 3 tie at 10 and the lower number wins. In lane 2
    // the record with -1 stands in front of the one with 4 and holds it back.
    for (const auto& [lane, time] : {std::pair{3, 10.0}, {1, 10.0}, {4, 9.0}, {2, -1.0}, {2, 4.0}})
        calendar.Enqueue({.Order = lane, .Time = time});
    for (const int lane : {4, 1, 3})
        EXPECT_EQ(calendar.Dequeue().Order, lane);
    // Both records of lane 2 are still counted, yet the calendar calls itself empty because none
    // of them can be taken.
    EXPECT_EQ(calendar.Count(), 2);
    EXPECT_EQ(test::ErrorOf([&] { calendar.Dequeue(); }), "Calendar is empty");
    // Lanes are numbered from 0, so LANE_COUNT is the first number out of range.
    EXPECT_THROW(calendar.Enqueue({.Order = LANE_COUNT}), IndexError);
}

TEST(CpnEventBlock, ANewRecordGoesInFrontOfTheEqualTimeTheSearchMeetsFirst)
{
    constexpr double NAN_TIME = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        std::vector<double> Before; ///< Enqueued in this order.
        double Time;
        int Position; ///< Where the new record lands in the lane.
    };
    // The search halves the lane, taking the lower middle. Among three equal times it meets index
    // 1 first, among two index 0, and the new record goes there. For 3.5 in 2, 3, 4 it passes 3
    // and stops in front of 4, at position 2.
    const std::vector<Case> cases = {
        {{}, 5.0, 0},
        {{5.0}, 5.0, 0},
        {{5.0, 5.0}, 5.0, 0},
        {{5.0, 5.0, 5.0}, 5.0, 1},
        {{1.0, 5.0}, 5.0, 1},
        {{5.0, 9.0}, 5.0, 0},
        {{2.0, 3.0, 4.0}, 1.0, 0},
        {{2.0, 3.0, 4.0}, 9.0, 3},
        {{2.0, 3.0, 4.0}, 3.5, 2},
        // A time that compares with none leaves the lane as 7, NaN, 3, and the search alone says where 10 goes.
        {{3.0, NAN_TIME, 7.0}, 10.0, 1},
    };
    for (const Case& test : cases) {
        CpnEventBlock lane;
        for (const double time : test.Before)
            lane.Enqueue({.Order = 0, .Time = time});
        lane.Enqueue({.Order = 1, .Time = test.Time});
        int position = 0;
        // The records put in before have order 0 and the new one has order 1, so the number taken
        // out ahead of it is its position.
        while (lane.Dequeue().Order != 1)
            ++position;
        EXPECT_EQ(position, test.Position)
            << "inserting " << test.Time << " after " << test.Before.size() << " records";
    }
}

TEST(CpnEventBlock, TakesItsRecordsInTheOrderThatTheSearchAloneGives)
{
    // Times that mostly grow with the steps, with many alike and now and then one that compares with none, put in and
    // taken out in turn, the lane filling and emptying by spells: each record lands where the search puts it in a plain
    // row of the records.
    std::mt19937 random(7);
    CpnEventBlock lane;
    std::vector<CpnEventRecord> expected;
    for (int step = 0; step < 20000; ++step) {
        // Spells of 500 steps take turns: two additions in three steps fill the lane, one in three
        // empties it. Step 620 lies in the second spell, so additions is 1 there.
        const unsigned additions = (step / 500) % 2 == 0 ? 2 : 1; // in three
        // With nothing to take out, the step has to be an addition.
        if (expected.empty() || random() % 3 < additions) {
            // The base time grows by 1 every 40 steps and up to 5 is added at random, so equal
            // times are common: step 620 gives 15 to 20.
            const double time = random() % 400 == 0 ? std::numeric_limits<double>::quiet_NaN()
                                                    : static_cast<double>(step / 40 + static_cast<int>(random() % 6));
            // The step serves as the order, which makes each record unique, so comparing orders
            // shows that the very same record came out.
            const CpnEventRecord record{.Order = step, .Time = time};
            // The plain vector is the model: the search runs over all of its records, and the lane
            // has to give the same order however it stores its own.
            const int at = Tools::InsertionIndex(expected, time, [](const CpnEventRecord& each) { return each.Time; });
            expected.insert(expected.begin() + at, record);
            lane.Enqueue(record);
        } else {
            // An assertion that stops the test, because after one wrong record the lane and the
            // model no longer hold the same contents and later differences would say nothing.
            ASSERT_EQ(lane.Dequeue().Order, expected.front().Order) << "at step " << step;
            expected.erase(expected.begin());
        }
        ASSERT_EQ(lane.Count(), static_cast<int>(expected.size()));
    }
}

} // namespace
} // namespace quorvik::engine
