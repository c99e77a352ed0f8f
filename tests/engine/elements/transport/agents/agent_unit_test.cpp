/*
 * Checks the decisions an agent unit takes: whether a lot is complete, which part to load, and
 * whether a vehicle may leave now or when to ask again. Loading rests on the load and unload
 * tables, filled by registered works and target parts, together with the count of parts already
 * worked. Departure rests on an optional timetable and an optional start condition, and
 * UpdateTransportSchedule has to be called for a departure to be used up. The last tests cover
 * filing with agent and station, translation of waiting transitions into a cloned model, and
 * activity views that can be bound to another activity.
 */
#include "engine/elements/transport/agents/agent_unit.h"

#include "base/text.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/base_plug_in_activity.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine {
namespace {

class AgentUnitTest : public LineFixture
{
protected:
    // The unit serves no station and is not yet filed with its agent; that takes AttachToOwners.
    // Without a schedule there is no timetable to hold a vehicle back.
    AgentUnit& unit(std::optional<List<double>> schedule = {})
    {
        return *model.Make<AgentUnit>("n.WAIT_UNIT"_sym, "n.WAIT_UNIT"_sym, "n.WAIT_UNIT"_sym, "WAIT_UNIT"_sym,
                                      std::move(schedule), nullptr, node, &agent, model);
    }

    /// A blank that the saw made for the weld.
    Ref<CpnToken> blank(Symbol station = "saw"_sym, Symbol next = "weld"_sym)
    {
        // Each call takes a fresh number from the model, so several blanks in one place stay
        // distinct tokens of the same name.
        const auto token = MakeRef<CpnToken>("blank"_sym, model.NextTokenCount(), CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>("blank"_sym, station, "cut"_sym, next, 1, "ANY"_sym, 0, false, false));
        return token;
    }

    // The completion checks have three outcomes, and absent is not the same as false. False means
    // the minimum is still missing; absent means that neither limit decides. As text, all three
    // fit into one table of expected values.
    static std::string answer(std::optional<bool> completed)
    {
        return completed ? (*completed ? "true" : "false") : "absent";
    }

    BaseAgent& agent =
        *model.Make<BaseAgent>("agv"_sym, "agv"_sym, "agv"_sym, "L"_sym, "AGV_Scheduled"_sym, ""_sym, nullptr, model);
    AgentNode& node = *model.Make<AgentNode>("n"_sym, "n"_sym, "n"_sym, "n"_sym, "L"_sym, model);
};

TEST_F(AgentUnitTest, ALotIsCompleteAtItsMaximumAndShortBelowItsMinimum)
{
    struct Case
    {
        int Minimum;
        int Maximum;
        int Worked;
        std::string_view Expected;
    };
    // With limits 3 to 5, 2 parts are too few, 3 and 4 leave it open, and 5 or more complete the
    // lot. The maximum is tested before the minimum: with 5 and 2, 3 parts already count as
    // complete. A limit of -1 is switched off, so even 9 parts decide nothing.
    for (const Case& each : List<Case>{{3, 5, 0, "false"},
                                       {3, 5, 2, "false"},
                                       {3, 5, 3, "absent"},
                                       {3, 5, 4, "absent"},
                                       {3, 5, 5, "true"},
                                       {3, 5, 7, "true"},
                                       {5, 2, 3, "true"},
                                       {-1, -1, 9, "absent"}}) {
        // Worked parts add up within a unit, so each case gets a new one, with an id built from
        // its numbers.
        AgentUnit& tested =
            *model.Make<AgentUnit>(Symbol(fmt::format("u{}{}{}", each.Minimum, each.Maximum, each.Worked)), "u"_sym,
                                   "u"_sym, "WAIT_UNIT"_sym, std::nullopt, nullptr, node, nullptr, model);
        for (int worked = 0; worked < each.Worked; ++worked)
            tested.addWorkedPart(*blank());
        const AgentWork work(false, 0.0, each.Minimum, each.Maximum);
        EXPECT_EQ(answer(tested.isCompletedLoadingWork(work, "blank"_sym)), each.Expected)
            << each.Minimum << " to " << each.Maximum << " after " << each.Worked;
    }
}

TEST_F(AgentUnitTest, TheLoadingOfATableStopsAtTheFirstWorkThatIsNotComplete)
{
    AgentUnit& tested = unit();
    EXPECT_EQ(answer(tested.isCompletedLoading({})), "absent");
    AgentWorkTable table;
    table.Add("blank"_sym, AgentWork(false, 0.0, -1, -1));
    // A maximum of 0 is reached with nothing worked, so this work alone is complete. The table
    // still answers absent, because the blank before it has no limits and stays undecided.
    table.Add("cover"_sym, AgentWork(false, 0.0, -1, 0));
    EXPECT_EQ(answer(tested.isCompletedLoading(table)), "absent");
    table.Set("blank"_sym, AgentWork(false, 0.0, 0, 0));
    EXPECT_EQ(answer(tested.isCompletedLoading(table)), "true");
}

TEST_F(AgentUnitTest, RegisteredPartsGetWorksUntilWorksAreGivenExplicitly)
{
    AgentUnit& tested = unit();
    tested.RegisterTargetPart("saw"_sym, "cut"_sym, "weld"_sym, {"blank"_sym}, "LOAD"_sym);
    tested.RegisterTargetPart("saw"_sym, "cut"_sym, "weld"_sym, {"blank"_sym}, "UNLOAD"_sym);
    tested.RegisterTargetPart("saw"_sym, "cut"_sym, "weld"_sym, {"blank"_sym}, "UNLOAD"_sym);
    const AgentWork& load = tested.LoadTable().At("blank"_sym);
    const AgentWork& unload = tested.UnloadTable().At("blank"_sym);
    // An implicit load has no limits, so it is undecided from the start. An implicit unload asks
    // for at least one part: it is false at 0 and absent after the first blank, since no maximum
    // closes it.
    EXPECT_EQ(answer(tested.isCompletedLoadingWork(load, "blank"_sym)), "absent");
    EXPECT_EQ(answer(tested.isCompletedLoadingWork(unload, "blank"_sym)), "false");
    // Registering the same target twice leaves a single next process under cut and saw.
    EXPECT_EQ(unload.TransportTable().At("cut"_sym).At("saw"_sym).Count(), 1);
    tested.addWorkedPart(*blank());
    EXPECT_EQ(answer(tested.isCompletedLoadingWork(unload, "blank"_sym)), "absent");

    // An explicit work, even of a kind that stores nothing, ends the implicit ones.
    tested.RegisterTransportWorks("MOVE"_sym, "cover"_sym, 1, 1, 5.0, false);
    // The cover gets no work any more, but the blank already has one, and that one still takes on
    // paint as a further next process.
    tested.RegisterTargetPart("saw"_sym, "cut"_sym, "paint"_sym, {"cover"_sym, "blank"_sym}, "LOAD"_sym);
    EXPECT_FALSE(tested.LoadTable().Contains("cover"_sym));
    EXPECT_TRUE(load.IsTargetProcess("cut"_sym, "saw"_sym, "paint"_sym));
    EXPECT_FALSE(load.IsTargetProcess("saw"_sym, "cut"_sym, "paint"_sym));
}

TEST_F(AgentUnitTest, TheFirstMatchingPartThatIsFreeIsLoaded)
{
    AgentUnit& tested = unit();
    tested.RegisterTransportWorks("LOAD"_sym, "blank"_sym, -1, -1, 12.0, false);
    tested.RegisterTargetPart("saw"_sym, "cut"_sym, "weld"_sym, {"blank"_sym}, "LOAD"_sym);
    CpnPlace& place = *saw.RoutedPlace();
    const Ref<CpnToken> elsewhere = blank("drill"_sym);
    const Ref<CpnToken> moving = blank();
    const Ref<CpnToken> routed = blank();
    const Ref<CpnToken> free = blank();
    moving->StartMove();
    routed->SetRoutedTo(saw.ReceiveTransition());
    // The free blank goes in last, so the selection has to pass over one from another station, one
    // on the move and one already routed elsewhere.
    for (const Ref<CpnToken>& token : {elsewhere, moving, routed, free})
        place.Add(token, false);
    EXPECT_EQ(tested.selectLoadPart(place), free.Get());
    EXPECT_EQ(AgentUnit::getPartWorkTime(tested.LoadTable(), *free), 12.0);
    EXPECT_EQ(AgentUnit::getPartWorkTime(tested.UnloadTable(), *free), 0.0);

    // A maximum of 0 counts as a complete lot, so nothing is selected although the free blank is
    // still there. The target is registered again so that the null comes from the limit and not
    // from a missing target.
    tested.RegisterTransportWorks("LOAD"_sym, "blank"_sym, -1, 0, 12.0, false);
    tested.RegisterTargetPart("saw"_sym, "cut"_sym, "weld"_sym, {"blank"_sym}, "LOAD"_sym);
    EXPECT_EQ(tested.selectLoadPart(place), nullptr);
}

TEST_F(AgentUnitTest, AParameterIsLookedForAmongTextsFirst)
{
    AgentUnit& tested = unit();
    tested.Parameters().AddProperty("Count"_sym, 3);
    // The text wins although the whole number was added first under the same name.
    tested.Parameters().AddProperty("Count"_sym, std::string("three"));
    tested.Parameters().AddProperty("Rate"_sym, 0.1);
    // Adding under the same name and type replaces the earlier value, and the number comes back
    // exactly, without rounding.
    tested.Parameters().AddProperty("Rate"_sym, 0.30000000000000004);
    EXPECT_EQ(tested.GetParameter("Count"_sym), ParameterValue(std::string("three")));
    EXPECT_EQ(tested.GetParameter("Rate"_sym), ParameterValue(0.30000000000000004));
    EXPECT_FALSE(tested.GetParameter("Other"_sym));
}

TEST_F(AgentUnitTest, DeparturesFollowTheTimetableDayAfterDay)
{
    AgentUnit& tested = unit(List<double>{3600, 7200});
    double next = -1;
    EXPECT_FALSE(tested.IsSatisfyStartCondition(1800, next));
    EXPECT_EQ(next, 3600);
    tested.UpdateTransportSchedule(100);
    EXPECT_EQ(tested.getScheduledTime(), 3600);
    EXPECT_TRUE(tested.IsSatisfyStartCondition(3600, next));
    // Each update at a departure time moves on by one entry. After 7200 the index wraps to 0 and
    // the loop count becomes 1, so the next departure is one day plus the first entry: 86400 +
    // 3600 = 90000.
    tested.UpdateTransportSchedule(3600);
    tested.UpdateTransportSchedule(7200);
    EXPECT_EQ(tested.TimeIndex(), 0);
    EXPECT_EQ(tested.LoopCount(), 1);
    EXPECT_EQ(tested.getScheduledTime(), 90000);

    // A vehicle that passes on the second day before the first departure uses none up.
    tested.UpdateTransportSchedule(86400 + 100);
    EXPECT_EQ(tested.getScheduledTime(), 90000);
    EXPECT_FALSE(tested.IsSatisfyStartCondition(86400 + 100, next));
    EXPECT_EQ(next, 90000);
}

TEST_F(AgentUnitTest, AStartConditionDecidesOnceTheTimetableAllows)
{
    AgentUnit& tested = unit();
    double next = -1;
    EXPECT_TRUE(tested.IsSatisfyStartCondition(0, next));
    for (const CauseType type : {CauseType::ANY, CauseType::PULL, CauseType::OBOP}) {
        tested.SetInitiation(MakeRef<CauseCondition>());
        // With nothing but its type set, a condition of these kinds refuses. It leaves next
        // untouched, as the -1 checked further down shows, so a caller gets no time to ask again.
        tested.Initiation()->Type = type;
        EXPECT_FALSE(tested.IsSatisfyStartCondition(0, next));
    }
    tested.Initiation()->Type = CauseType::PUSH;
    tested.Initiation()->SubValues = {4};
    EXPECT_TRUE(tested.IsSatisfyStartCondition(0, next));
    EXPECT_EQ(next, -1);
    // A push condition without its count is refused, not read past its end.
    tested.Initiation()->SubValues.clear();
    EXPECT_THROW(tested.IsSatisfyStartCondition(0, next), FormatError);

    // A start-time condition says when to ask again, and lets the vehicle go from its start time on.
    const auto timed = MakeRef<CauseCondition>();
    timed->SetCondition(model, "L"_sym, Split("ST;1;3600;7200;True", ';'));
    tested.SetInitiation(timed);
    EXPECT_FALSE(tested.IsSatisfyStartCondition(1800, next));
    EXPECT_EQ(next, 3600);
    EXPECT_TRUE(tested.IsSatisfyStartCondition(3600, next));
    // This update uses up the start at 3600. The unit has no timetable, so it is the condition
    // that moves on, and 3700 now has to wait for 7200.
    tested.UpdateTransportSchedule(3600);
    EXPECT_FALSE(tested.IsSatisfyStartCondition(3700, next));
    EXPECT_EQ(next, 7200);
}

TEST_F(AgentUnitTest, AUnitIsFiledWithItsAgentAndItsStation)
{
    AgentUnit& served = *model.Make<AgentUnit>("a"_sym, "a"_sym, "a"_sym, "LOAD/UNLOAD_UNIT"_sym, std::nullopt, &saw,
                                               node, &agent, model);
    AgentUnit& alone = unit();
    // Filing is a step of its own. Both units go into the agent's lists by kind, but only the one
    // with a station reaches the saw, hence its count of 1.
    served.AttachToOwners();
    alone.AttachToOwners();
    EXPECT_EQ(saw.AgentUnits().Count(), 1);
    EXPECT_EQ(agent.getAgentUnits("LOAD/UNLOAD_UNIT"_sym)->front(), &served);
    EXPECT_EQ(agent.getAgentUnits("WAIT_UNIT"_sym)->front(), &alone);
    EXPECT_TRUE(served.IsLoadUnloadUnit());
    EXPECT_FALSE(alone.IsLoadUnloadUnit());
    EXPECT_EQ(served.OwnerId(), "saw"_sym);
    EXPECT_TRUE(alone.OwnerId().IsAbsent());
}

TEST_F(AgentUnitTest, TheTransitionsThatWaitForAUnitAreThoseOfTheirNameInARun)
{
    makeBlanks(1, 10);
    using Status = AgentUnit::UnitStatusCode;
    CallbackTable<Status> waiting;
    waiting.GetOrAdd(Status::FINISHED_WORK).Add(saw.ReceiveTransition());
    // Added twice on purpose: the set keeps one entry, and the copy must have one as well.
    waiting.GetOrAdd(Status::FINISHED_WORK).Add(saw.ReceiveTransition());
    complete();
    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    const CallbackTable<Status> copy = AgentUnit::CloneCallBackTransitions(waiting, *run);
    const TransitionSet& finished = copy.At(Status::FINISHED_WORK);
    ASSERT_EQ(finished.Count(), 1);
    // The copied table has to point at the run's own transition. One that still pointed at the
    // template would wake a transition outside the running model.
    EXPECT_EQ(*finished.begin(), run->GetStation("saw"_sym)->ReceiveTransition());
    EXPECT_NE(*finished.begin(), saw.ReceiveTransition());
}

} // namespace
} // namespace quorvik::engine

namespace quorvik::engine {
namespace {

using BasePlugInActivityTest = LineFixture;

TEST_F(BasePlugInActivityTest, AViewAnswersByItsActivityAndACopyByTheOtherOne)
{
    WorkStation& welder = station("welder", 10);
    Activity& scheduled = carry("scheduled", welder, {}, {.Start = {"ST", "1", "100", "False"}});
    Activity& free = carry("free", welder, {}, {});
    const BasePlugInActivity view("saw"_sym, "cut"_sym, "welder"_sym, "weld"_sym, scheduled);
    // Clone keeps the view's stations and processes and swaps the activity it refers to, as a
    // copied model needs.
    BasePlugInActivity copy = view.Clone(free);
    EXPECT_EQ(copy.StationId(), "saw"_sym);
    EXPECT_EQ(copy.NextProcessId(), "weld"_sym);
    EXPECT_EQ(&copy.Activity(), &free);
    BasePlugInActivity again = view.Clone(scheduled);
    // The times before and at the scheduled start of 100 show that the view passes the question on
    // to its activity.
    for (const double time : {0.0, 50.0, 100.0})
        EXPECT_EQ(again.IsSatisfiedCauseCondition(time), scheduled.IsEnableTransfer(time)) << time;
    EXPECT_EQ(copy.IsSatisfiedCauseCondition(0.0), free.IsEnableTransfer(0.0));
}

} // namespace
} // namespace quorvik::engine
