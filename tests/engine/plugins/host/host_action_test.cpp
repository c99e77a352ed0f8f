/*
 * Puts hosted agents through actions, status changes, shifts and repeat events, and checks what
 * their behaviour hears and which status spans they record. The fixture is itself the floor, so a
 * test adds agents straight to its own model and hands them a behaviour that logs events with
 * their times. The timed tests schedule changes with At or Nudge, call Simulate, and read the log
 * and the records after the run. The others call the agent or model directly with explicit times
 * and never start the clock.
 */
#include "engine/kernel/cpn_token.h"
#include "engine/plugins/host/host_floor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;
using Event = RecordingBehaviour::Event;

class HostActionTest : public testing::Test, public HostFloor
{
protected:
    // The node has to be there before a test passes its id to SetInitialPosition or to an action.
    HostActionTest()
    {
        AddNode("Home", 0, 0);
        behaviour = MakeRef<RecordingBehaviour>();
    }

    /// Gives the agent `action` once the clock has reached `time`.
    void AddOnceAt(double time, Ref<AgentAction> action)
    {
        // The flag lives in the closure, so the action is given once however often the agent turns
        // idle. The handler runs only on an idle event, which need not fall exactly on `time`;
        // hence the comparison with >=. A test that needs the event at a set time adds a Nudge.
        behaviour->OnIdle = [time, action, added = false](IPlugInAgentOwner& owner, double now) mutable {
            if (!added && now >= time) {
                owner.AddAction(action, now);
                added = true;
            }
        };
    }

    // Reduces each record to its status code and span, so that whole histories compare in one
    // line; place and attribute are left out and checked separately where they matter.
    List<std::pair<int, double>> statuses(const BasePlugInAgent& agent) const
    {
        List<std::pair<int, double>> spans;
        for (const models::StatusInfo& record : agent.AssetInfo().Statuses)
            spans.emplace_back(record.Status, record.SpanTime);
        return spans;
    }

    // Made anew for each test. Its Events list outlives the run, which is what lets the tests read
    // it after Simulate.
    Ref<RecordingBehaviour> behaviour;
};

TEST_F(HostActionTest, ANewHostHasItsNetWithTheStatusTokenIdlingAndTheWorkTimeTokenOnShift)
{
    // Read before the agent exists, so the later check counts just the two tokens made with it,
    // whatever the floor has used already.
    const int tokens = Model().NextTokenCount();
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);

    // These two assertions stop the test on a wrong count, because the next lines index up to
    // transition 8 and place 7.
    ASSERT_EQ(agent.Transitions().Count(), 9);
    ASSERT_EQ(agent.Places().Count(), 8);
    EXPECT_EQ(agent.TransitionAt(8).Name(), "Agv.trn.8"_sym);
    EXPECT_EQ(agent.PlaceAt(7).Name(), "Agv.plc.7"_sym);
    EXPECT_EQ(agent.PlaceAt(BasePlugInAgent::PLACE_IDLING).Tokens().front()->Name(), "Agv.Status"_sym);
    EXPECT_EQ(agent.PlaceAt(BasePlugInAgent::PLACE_SHIFT_IN).Tokens().front()->Name(), "Agv.Worktime"_sym);
    EXPECT_EQ(Model().NextTokenCount(), tokens + 2);
    EXPECT_TRUE(agent.StartActionTransition().IsInitTarget());
    EXPECT_TRUE(agent.EndOperationTransition().IsInitTarget());
    EXPECT_EQ(agent.ExecuteActionTransition().Order(), 4);
    EXPECT_EQ(agent.StartOperationTransition().Order(), 0);
    EXPECT_EQ(agent.LoadTransition().InpArcs().Count(), 2) << "only its two control arcs until it is wired";
    EXPECT_EQ(agent.Status(), AgentStatusCode::Idling);
    EXPECT_EQ(behaviour->Owner().Get(), static_cast<IPlugInAgentOwner*>(&agent));

    // A behaviour that has an owner keeps it.
    BasePlugInAgent& second = AddAgent("Agv2", behaviour);
    EXPECT_NE(behaviour->Owner().Get(), static_cast<IPlugInAgentOwner*>(&second));
}

TEST_F(HostActionTest, AStationWorkRaisesTheEventsOfOneActionInOrder)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("Home"_sym);
    // The handler declines at 0, as the action is not yet due; the nudge makes the idle agent ask
    // again at 100.
    AddOnceAt(100, Work(AgentActionCode::StationWork, "Home", 30));
    Nudge(agent, 100);
    Simulate();

    // Taking the token out of the idling place asks the execute transition once more at 100.
    EXPECT_THAT(behaviour->Events,
                ElementsAre(Event{"Idle", 0}, Event{"Idle", 100}, Event{"Started", 100}, Event{"Situation", 100},
                            Event{"Situation", 130}, Event{"Ended", 130}, Event{"Idle", 130}));
    // Idle from 0 to 100, then 30 s of work up to 130. The idling that begins at 130 adds no third
    // record.
    EXPECT_THAT(statuses(agent), ElementsAre(std::pair{104, 100.0}, std::pair{100, 30.0}));
    EXPECT_EQ(agent.PreviousAction()->ActionStatusCode, ActionStatusCode::Idling) << "ready to be scheduled again";
    EXPECT_TRUE(agent.ActionSchedule().empty());
}

// Both kinds of work start and end at 0; they differ in the records, where station work leaves one
// entry of zero length and agent work leaves none.
TEST_F(HostActionTest, AnActionWithoutDurationEndsAtOnceAndOnlyWorkIsRecordedWithoutSpan)
{
    struct Case
    {
        AgentActionCode Code;
        List<std::pair<int, double>> Records;
    };
    for (const Case& given : {Case{AgentActionCode::AgentWork, {}}, Case{AgentActionCode::StationWork, {{100, 0.0}}}}) {
        // Each case has a floor of its own, so the id "Agv" can be used again and no records carry
        // over from the case before.
        HostFloor floor;
        floor.AddNode("Home", 0, 0);
        const auto quick = MakeRef<RecordingBehaviour>();
        quick->OnIdle = [&given, added = false](IPlugInAgentOwner& owner, double now) mutable {
            // The exchange returns the old flag, so only the first call adds. Without it, the idle
            // event after the action's end at 0 would add another action without length, and time
            // would not move on.
            if (!std::exchange(added, true))
                owner.AddAction(Work(given.Code, "Home", 0), now);
        };
        BasePlugInAgent& agent = floor.AddAgent("Agv", quick);
        agent.SetInitialPosition("Home"_sym);
        floor.Simulate();

        EXPECT_EQ(quick->TimesOf("Ended"), List<double>{0.0});
        List<std::pair<int, double>> records;
        for (const models::StatusInfo& record : agent.AssetInfo().Statuses)
            records.emplace_back(record.Status, record.SpanTime);
        EXPECT_EQ(records, given.Records);
    }
}

TEST_F(HostActionTest, AStatusChangeWhileWorkingStartsTheActionAgainWithItsWholeTime)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("Home"_sym);
    AddOnceAt(0, Work(AgentActionCode::StationWork, "Home", 30));
    // The status changes at 10, in the middle of the action, and the execute transition is queued
    // at the same moment to look at it again. The action then needs its full 30 s from 10, which
    // gives the end at 40.
    At(10, [&] {
        agent.UpdateAgentStatusCode(AgentStatusCode::Working, 10, "Tuning"_sym);
        Model().QueueEvaluateTransition(agent.ExecuteActionTransition());
    });
    Simulate();

    EXPECT_EQ(behaviour->TimesOf("Started"), (List<double>{0, 10}));
    EXPECT_EQ(behaviour->TimesOf("Ended"), List<double>{40}) << "the 10 s worked before the change do not count";
    const auto& records = agent.AssetInfo().Statuses;
    // Three records: 0 to 10 before the change, a zero-length one with the text "Tuning", and 10
    // to 40 after the restart. The count is asserted because the records are indexed below.
    ASSERT_EQ(records.Count(), 3);
    EXPECT_EQ(records[0].Attribute, Symbol()) << "an action without status text reports none";
    EXPECT_EQ(records[1].Attribute, "Tuning"_sym);
    EXPECT_EQ(records[1].SpanTime, 0.0) << "the restart sets the action's own text again at once";
    EXPECT_EQ(records[2].SpanTime, 30.0);
}

TEST_F(HostActionTest, StatusRecordsMergeWhenNothingChangesAndASameStatusIsNoChange)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("Home"_sym);
    // Working at 5 closes a first span of 5 s, and the call at 7 changes nothing. Idling both
    // begins and ends at 9, so it leaves no record, and the work on either side merges: 4 s up to
    // 9 and 3 s up to 12 make 7.
    agent.UpdateAgentStatusCode(AgentStatusCode::Working, 5, Symbol());
    agent.UpdateAgentStatusCode(AgentStatusCode::Working, 7, Symbol());
    agent.UpdateAgentStatusCode(AgentStatusCode::Idling, 9, Symbol());
    agent.UpdateAgentStatusCode(AgentStatusCode::Working, 9, Symbol());
    agent.UpdateAgentStatusCode(AgentStatusCode::Idling, 12, Symbol());

    EXPECT_THAT(statuses(agent), ElementsAre(std::pair{104, 5.0}, std::pair{100, 7.0}));
    EXPECT_EQ(agent.AssetInfo().Statuses[1].Place, "Home"_sym);

    // A converted node reports under an output id of its own; the records of one place still merge.
    Graph().CreateGraphNodeIfNA("Bay"_sym, "Bay"_sym, "3"_sym, "floor"_sym, 0, MakeRef<CpnLocation>(5, 0), Model());
    // The agent has been idle since 12, so 12 to 14 gives 2 s at the new place. Work from 14 to 17
    // and from 17 to 20 merges into 6 s, but not with the earlier 7 s.
    agent.UpdateWorkPoint("Bay"_sym);
    agent.UpdateAgentStatusCode(AgentStatusCode::Working, 14, Symbol());
    agent.UpdateAgentStatusCode(AgentStatusCode::Idling, 17, Symbol());
    agent.UpdateAgentStatusCode(AgentStatusCode::Working, 17, Symbol());
    agent.UpdateAgentStatusCode(AgentStatusCode::Idling, 20, Symbol());
    EXPECT_THAT(statuses(agent),
                ElementsAre(std::pair{104, 5.0}, std::pair{100, 7.0}, std::pair{104, 2.0}, std::pair{100, 6.0}));
    EXPECT_EQ(agent.AssetInfo().Statuses[2].Place, "3"_sym);
}

TEST_F(HostActionTest, ABehaviourThatSendsTheAgentOffDutyIsAskedAgainAtItsNextEventTime)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("Home"_sym);
    // The return to Idling at 20 raises no idle event by itself; the next one comes at 50, the
    // time the behaviour names here.
    behaviour->NextEvent = 50;
    behaviour->OnIdle = [&](IPlugInAgentOwner& owner, double now) {
        if (now == 0)
            owner.UpdateAgentStatusCode(AgentStatusCode::Resting, now, Symbol());
    };
    At(20, [&] { agent.UpdateAgentStatusCode(AgentStatusCode::Idling, 20, Symbol()); });
    Simulate();

    EXPECT_EQ(behaviour->TimesOf("Idle"), (List<double>{0, 50}));
}

TEST_F(HostActionTest, ATerminatedAgentEndsItsOperationOnceAndStaysOutUntilItIsIdleAgain)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    // FollowsBreaks stays false, so the behaviour sets no status itself and both changes come from
    // the test: out at 0, back at 20.
    agent.UpdateAgentStatusCode(AgentStatusCode::Terminated, 0, Symbol());
    At(20, [&] { agent.UpdateAgentStatusCode(AgentStatusCode::Idling, 20, Symbol()); });
    Simulate();

    EXPECT_EQ(behaviour->TimesOf("OperationEnded"), List<double>{0});
    EXPECT_EQ(behaviour->TimesOf("OperationStarted"), List<double>{20});
}

TEST_F(HostActionTest, ABreakEndsAndStartsOperationAndHoldsTheActionsBack)
{
    Shift shift;
    // Working time is 0 to 40 and 60 to 80000. The action is due at 45, inside the break, so it
    // starts at 60 and ends at 65.
    shift.AddUpTime(0, 40, FinishMode::TerminateBeforeEndTime, StopCode::REST);
    shift.AddUpTime(60, 80000, FinishMode::TerminateBeforeEndTime, StopCode::OUTOFHOUR);
    BasePlugInAgent& agent = AddAgent("Agv", behaviour, AgentType::Device, &AddGroup("day", shift));
    agent.SetInitialPosition("Home"_sym);
    // With this set, the behaviour passes the status it is given at 40 on to the agent and sets it
    // to Idling at 60.
    behaviour->FollowsBreaks = true;
    AddOnceAt(45, Work(AgentActionCode::StationWork, "Home", 5));
    Nudge(agent, 45);
    Simulate();

    EXPECT_EQ(behaviour->TimesOf("OperationEnded"), (List<double>{40, 80000}));
    EXPECT_EQ(behaviour->TimesOf("OperationStarted"), List<double>{60});
    EXPECT_EQ(behaviour->TimesOf("Started"), List<double>{60});
    EXPECT_EQ(behaviour->TimesOf("Ended"), List<double>{65});
    // Only the spans around the break are of interest, since the run goes on to 80000; the check
    // after this one fixes the break as the second record.
    EXPECT_THAT(statuses(agent),
                testing::IsSupersetOf({std::pair{104, 40.0}, std::pair{105, 20.0}, std::pair{100, 5.0}}));
    EXPECT_EQ(statuses(agent)[1], (std::pair{105, 20.0}));
}

TEST_F(HostActionTest, RepeatHandlersAreCalledOncePerRegistrationWithTheTimeElapsed)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    List<double> elapsed;
    const RepeatEventHandler drain{"drain"_sym,
                                   [&](INvnModel&, Ptr<AgentAction>, double, double dt) { elapsed.push_back(dt); }};
    // The same handler is registered twice from time 10, so the first call at 15 runs it twice
    // with 5 s each. The second call at 15 finds no time elapsed and runs nothing. After one
    // removal, the call at 18 gives a single 3.
    Model().AddRepeatEventOfBasePlugInAgent(agent, 10, drain);
    Model().AddRepeatEventOfBasePlugInAgent(agent, 10, drain);
    agent.InvokeRepeatEvent(Model(), 15);
    agent.InvokeRepeatEvent(Model(), 15);
    EXPECT_EQ(elapsed, (List<double>{5, 5}));

    Model().RemoveRepeatEventOfBasePlugInAgent(agent, drain);
    EXPECT_TRUE(agent.HasRepeatEvent()) << "one registration is left";
    agent.InvokeRepeatEvent(Model(), 18);
    EXPECT_EQ(elapsed, (List<double>{5, 5, 3}));
}

TEST_F(HostActionTest, AnInsertOutsideTheScheduleFails)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.AddAction(Work(AgentActionCode::StationWork, "Home", 1), 0);
    // One action is scheduled, so position 2 would leave a gap and is refused; position 0 is valid
    // and puts the new action in front.
    EXPECT_THROW(agent.InsertAction(2, Work(AgentActionCode::AgentWork, "Home", 1)), ArgumentError);
    agent.InsertAction(0, Work(AgentActionCode::AgentWork, "Home", 1));
    EXPECT_EQ(agent.ActionSchedule().front()->AgentActionCode, AgentActionCode::AgentWork);
}

} // namespace
} // namespace quorvik::engine
