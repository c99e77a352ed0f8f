/*
 * Checks what an agent keeps when its model is cloned, what clones record when they run, and how
 * the agent and the model answer questions about parameters, guards, calendars and executed time.
 * The fixture lays out a 20 m way from A to B and a behaviour that sends its agent to B for 5 s of
 * work. Tests that clone first connect the devices and initialize the model, then clone it. Runs
 * take place on clones only, so the fixture's own agent and behaviour show whether anything leaked
 * back.
 */
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/plugins/host/host_floor.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

class HostCopyTest : public testing::Test, public HostFloor
{
protected:
    HostCopyTest()
    {
        AddNode("A", 0, 0, -1);
        AddNode("B", 20, 0, -1);
        AddArc("A", "B");
        behaviour = MakeRef<RecordingBehaviour>();
        behaviour->MoveSpeed = 2;
        // The counter is part of the closure, and cloning the behaviour copies the closure with
        // its present value. As the fixture's behaviour never runs, each clone starts at 0 and
        // gives its agent the one action.
        behaviour->OnIdle = [next = 0](IPlugInAgentOwner& owner, double now) mutable {
            if (next++ == 0)
                owner.AddAction(Work(AgentActionCode::StationWork, "B", 5), now);
        };
    }

    /// A copy of the model, run to its end.
    std::unique_ptr<CpnModel> run(models::RenderingResult& result)
    {
        // The kernel moves only the copy. The caller owns what is returned and may drop it when
        // the figures filed in `result` are enough.
        auto copy = Model().Clone(result);
        CpnKernel(*copy, 0.0).Simulate({}, [](double) {});
        return copy;
    }

    // Settings changed here before a clone is made reach that clone; events heard by a clone go to
    // the clone's own list.
    Ref<RecordingBehaviour> behaviour;
};

TEST_F(HostCopyTest, ACopyKeepsStateAndSettingsButNoActionsAndSharesNothing)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("A"_sym);
    agent.UpdateSignal(0, "Charging"_sym, true);
    agent.SetPlugInSelectType(PlugInSelectType::PR);
    agent.SetPlugInSelectType(PlugInSelectType::FI);
    // These calls give the original a scheduled action, a current one and a status change at 3, so
    // that finding none of the actions or records in the copy means something.
    agent.AddAction(Work(AgentActionCode::StationWork, "A", 5), 0);
    agent.StartWorktime(0);
    agent.UpdateAgentStatusCode(AgentStatusCode::Working, 3, "Busy"_sym);
    Model().ConnectDeviceToActivities();
    Model().Initialize();

    models::RenderingResult result(models::ExecMode::Minimum);
    const auto copyModel = Model().Clone(result);
    BasePlugInAgent& copy = *copyModel->GetBasePlugInAgent("Agv"_sym);

    EXPECT_NE(&copy, &agent);
    EXPECT_EQ(copy.Status(), AgentStatusCode::Working);
    EXPECT_EQ(copy.StatusAttribute(), "Busy"_sym);
    EXPECT_EQ(copy.WorkPoint(), "A"_sym);
    EXPECT_TRUE(copy.ActionSchedule().empty());
    EXPECT_FALSE(copy.CurrentAction());
    EXPECT_TRUE(copy.AssetInfo().Statuses.empty());
    // The select types keep the order in which they were set, PR before FI.
    EXPECT_EQ(copy.GetPlugInSelectTypes().ToList(),
              (List<PlugInSelectType>{PlugInSelectType::PR, PlugInSelectType::FI}));
    EXPECT_TRUE(copy.GetSignal("Charging"_sym));
    // Clearing the signal in the copy and reading it in the original shows that the two do not
    // share one store.
    copy.UpdateSignal(0, "Charging"_sym, false);
    EXPECT_TRUE(agent.GetSignal("Charging"_sym));

    // Objects are compared by address, not by value: the copy has a location of its own, and each
    // of its places must refer to that one and not to the original's.
    EXPECT_NE(copy.Location().Get(), agent.Location().Get());
    for (const Ptr<CpnPlace> place : copy.Places())
        EXPECT_EQ(place->Location().Get(), copy.Location().Get());
    // The behaviour was cloned too, and its owner must be the new agent; otherwise its status
    // changes and actions would go to the original.
    EXPECT_EQ(copy.PlugIn().Owner().Get(), static_cast<IPlugInAgentOwner*>(&copy));
    EXPECT_EQ(copy.StartActionTransition().PreGuardMethod(), "StartActionGuard");
    EXPECT_EQ(copy.LoadTransition().PostGuardMethod(), "PostLoadingGuard");
    EXPECT_NE(copy.Group().Get(), agent.Group().Get()) << "its calendar is its own";
    // The definition keeps its id but is a separate object.
    EXPECT_EQ(copy.AgentInfo()->Id(), agent.AgentInfo()->Id());
    EXPECT_NE(copy.AgentInfo().Get(), agent.AgentInfo().Get());
}

TEST_F(HostCopyTest, TwoRunsOfOneModelRecordTheSameAndLeaveTheModelAsItWas)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("A"_sym);
    Model().ConnectDeviceToActivities();
    Model().Initialize();

    List<List<std::pair<int, double>>> runs;
    // Both runs start from the same model. Had the first one used up the behaviour's counter, the
    // second would get no action and its records would differ.
    for (int attempt = 0; attempt < 2; ++attempt) {
        models::RenderingResult result(models::ExecMode::Minimum);
        const auto copy = run(result);
        List<std::pair<int, double>> records;
        for (const models::StatusInfo& record : copy->GetBasePlugInAgent("Agv"_sym)->AssetInfo().Statuses)
            records.emplace_back(record.Status, record.SpanTime);
        runs.push_back(records);
    }
    // 20 m at speed 2 take 10 s, followed by the 5 s of work at B.
    EXPECT_THAT(runs[0], testing::ElementsAre(std::pair{103, 10.0}, std::pair{100, 5.0}));
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_TRUE(agent.AssetInfo().Statuses.empty());
    EXPECT_TRUE(behaviour->Events.empty());
    EXPECT_EQ(agent.WorkPoint(), "A"_sym);
}

TEST_F(HostCopyTest, ARunWithTheirOutputsFilesTheFiguresAtEachSampleAndTheRecordsAndPositions)
{
    // The part before the colon is the key under which the figures are looked up in the option
    // table below.
    behaviour->Result = "Charge[%]:100";
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.SetInitialPosition("A"_sym);
    behaviour->MoveSpeed = 0.1; // 200 s for the 20 m
    Model().ConnectDeviceToActivities();
    Model().Initialize();

    using models::ExecMode;
    models::RenderingResult result(ExecMode::StatusLog | ExecMode::ParametersOfPlugInAgent |
                                   ExecMode::WorkLoadChartOfWorker);
    // The returned copy is dropped at once; everything checked from here on is read from `result`.
    run(result);
    // Samples at 0, 60, 120 and 180, and one at the end.
    const models::AssetInfo& asset = result.Summary.AssetStatuses.At("Agv"_sym);
    EXPECT_EQ(asset.OptionTable.At("Charge[%]"_sym).Count(), 5);
    // One record for the 200 s drive and one for the 5 s of work, so the run ends at 205.
    ASSERT_EQ(asset.Statuses.Count(), 2);
    EXPECT_EQ(asset.Statuses[0].Status, 103);
    EXPECT_EQ(asset.Statuses[0].SpanTime, 200);
    EXPECT_TRUE(asset.IsPlugInAgent);

    List<double> xs;
    for (const models::StatusLog& log : result.StatusLogs.At("floor"_sym)) {
        for (const models::DynamicItemLog& record : log.Assets) {
            if (record.Id == "Agv"_sym)
                xs.push_back(record.X);
        }
    }
    // Asserted, since front and back need a list that is not empty. The positions may repeat while
    // the agent works at B, which the sort check allows, but they must not go back.
    ASSERT_GE(xs.Count(), 3);
    EXPECT_EQ(xs.front(), 0.0);
    EXPECT_EQ(xs.back(), 20.0);
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));

    // The same run without ParametersOfPlugInAgent: the behaviour still offers its result, yet the
    // option table stays empty.
    models::RenderingResult plain(ExecMode::StatusLog | ExecMode::WorkLoadChartOfWorker);
    run(plain);
    EXPECT_TRUE(plain.Summary.AssetStatuses.At("Agv"_sym).OptionTable.IsEmpty());
}

TEST_F(HostCopyTest, ParametersLiveInTheDefinitionUnderTheirOwnTypeAndTablesAreHandedOutAsStored)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    agent.UpdateParameter("Speed"_sym, 1.5);
    agent.UpdateParameter("Count"_sym, 3);
    agent.UpdateParameter("Charges"_sym, true);
    agent.UpdateParameter("Rule"_sym, std::string("PR"));
    agent.AgentInfo()->Parameters().DblPropertyTables.Set("Curve"_sym, {ParameterRow<double>()});

    EXPECT_EQ(agent.GetDoubleParameter("Speed"_sym), 1.5);
    // A value is found only under the type it was stored with; the double 1.5 is not converted for
    // a caller who asks for an int.
    EXPECT_EQ(agent.GetIntParameter("Speed"_sym), std::nullopt);
    EXPECT_EQ(agent.GetIntParameter("Count"_sym), 3);
    EXPECT_EQ(agent.GetBoolParameter("Charges"_sym), true);
    EXPECT_EQ(agent.GetStringParameter("Rule"_sym), "PR");
    EXPECT_EQ(agent.AgentInfo()->GetDoubleProperty("Speed"_sym), 1.5) << "the agent keeps none of its own";
    // Equal addresses show that the caller gets the stored table itself and not a copy.
    EXPECT_EQ(agent.GetDoubleParametersOfTable("Curve"_sym).Get(),
              agent.AgentInfo()->Parameters().DblPropertyTables.Find("Curve"_sym).Get());
    EXPECT_FALSE(agent.GetIntParametersOfTable("Curve"_sym));
    EXPECT_THROW(agent.GetDoubleParameter(Symbol()), ArgumentError);
}

TEST_F(HostCopyTest, GuardsAreFoundByTheirExactNames)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    // An empty name gives no guard, while an unknown one throws. "loadingGuard" is the tail of
    // "PostUnloadingGuard", so a search by part of the name would wrongly find it.
    EXPECT_FALSE(agent.GetGuardLogic(""));
    EXPECT_EQ(agent.GetGuardLogic("PostUnloadingGuard").Name(), "PostUnloadingGuard");
    EXPECT_THROW(agent.GetGuardLogic("loadingGuard"), Error);
}

TEST_F(HostCopyTest, WorkingTimeIsAskedOfTheAgentsCalendar)
{
    Shift shift;
    shift.AddUpTime(0, 40, FinishMode::TerminateBeforeEndTime, StopCode::REST);
    shift.AddUpTime(60, 80000, FinishMode::TerminateBeforeEndTime, StopCode::OUTOFHOUR);
    BasePlugInAgent& agent = AddAgent("Agv", behaviour, AgentType::Device, &AddGroup("day", shift));

    EXPECT_EQ(Model().GetCurrentWorkingTimeCode(agent, 10), WorkingTimeCode::OperationTime);
    // At 10 the agent is already in working time and the answer is -1; at 50, in the break from 40
    // to 60, it is the end of the break.
    EXPECT_EQ(Model().GetNextStartOperationTime(agent, 10), -1);
    EXPECT_EQ(Model().GetCurrentWorkingTimeCode(agent, 50), WorkingTimeCode::RestingTime);
    EXPECT_EQ(Model().GetNextStartOperationTime(agent, 50), 60);
}

TEST_F(HostCopyTest, TheModelAnswersForAnAgentByItsIdAndForOneItDoesNotKnowWithNothing)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    const auto action = Work(AgentActionCode::StationWork, "A", 5);
    // 0 means that the agent is known but has no time noted for this action; the stranger below
    // gets -1 instead.
    EXPECT_EQ(Model().GetExecutedTime(agent, *action), 0);
    Model().UpdateExecutedTime(agent, *action, 4);
    EXPECT_EQ(Model().GetExecutedTime(agent, *action), 4);
    EXPECT_FALSE(Model().GetPlugInAgentSignal(agent, "Unset"_sym));
    EXPECT_EQ(agent.CountLoadedPart(Symbol()), 0);

    // The stranger belongs to a second floor with its own model, so this model has no agent of
    // that id. Updating its signal is then ignored without an error.
    HostFloor other;
    BasePlugInAgent& stranger = other.AddAgent("Stranger", MakeRef<RecordingBehaviour>());
    EXPECT_EQ(Model().GetExecutedTime(stranger, *action), -1);
    Model().UpdatePlugInAgentSignal(stranger, 0, "Charging"_sym, true);
    EXPECT_FALSE(stranger.GetSignal("Charging"_sym));
}

TEST_F(HostCopyTest, StartingWorkTimeTakesUpTheFirstScheduledActionWithoutRemovingIt)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    const auto first = Work(AgentActionCode::StationWork, "A", 5);
    agent.AddAction(first, 0);
    agent.StartWorktime(0);
    // Starting work time makes the first action current but leaves it in the schedule, so the
    // count stays 1; ending work time clears the current action again.
    EXPECT_EQ(agent.CurrentAction(), first);
    EXPECT_EQ(agent.ActionSchedule().Count(), 1);
    agent.EndWorktime(0);
    EXPECT_FALSE(agent.CurrentAction());
}

} // namespace
} // namespace quorvik::engine
