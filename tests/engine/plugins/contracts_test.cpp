/*
 * These tests check two contracts: a parameter table that is read by type, and agent actions that
 * are deep-copied for a model. Parameters go in as a name, a type word and a text, and come back
 * through a getter for one type. Actions form chains through `NextAgentAction`, and one map of
 * copies is passed through all clones of a run. That map is what keeps rings finite and shared
 * successors shared.
 */
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/plug_in_property.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

TEST(PlugInProperty, AParameterIsFoundOnlyUnderItsOwnType)
{
    PlugInProperty parameters;
    parameters.Add("Speed"_sym, "double", "1.5");
    // "INT" and "Integer" feed the same integer table, so the second Add replaces 2 by 3. The text
    // "many" then throws, and the getter still returns 3 afterwards.
    parameters.Add("Count"_sym, "INT", "2");
    parameters.Add("Count"_sym, "Integer", "3");
    parameters.Add("Charges"_sym, "BOOL", "True");
    parameters.Add("Rule"_sym, "SELECT", "4");
    EXPECT_THROW(parameters.Add("Count"_sym, "INT", "many"), FormatError);

    EXPECT_EQ(parameters.GetDoubleProperty("Speed"_sym), 1.5);
    EXPECT_EQ(parameters.GetIntProperty("Speed"_sym), std::nullopt);
    EXPECT_EQ(parameters.GetIntProperty("Count"_sym), 3);
    EXPECT_EQ(parameters.GetBoolProperty("Charges"_sym), true);
    EXPECT_EQ(parameters.GetStringProperty("Rule"_sym), "4");
}

TEST(AgentAction, AChainThatLeadsBackToItselfIsCopiedOnce)
{
    CpnModel model({});
    const auto load = MakeRef<AgentAction>(AgentActionCode::Load, "Saw"_sym);
    const auto unload = MakeRef<AgentAction>(AgentActionCode::Unload, "Drill"_sym);
    load->NextAgentAction = unload;
    unload->NextAgentAction = load;

    AgentActionMap copies;
    const Ref<AgentAction> copy = load->Clone(model, copies);
    EXPECT_EQ(copies.Count(), 2);
    EXPECT_EQ(copy->NextAgentAction->WorkPoint, "Drill"_sym);
    EXPECT_EQ(copy->NextAgentAction->NextAgentAction, copy);

    // Load and unload point at each other, and so do their copies. Cutting one link in each ring
    // lets counted references fall to zero when the handles go.
    load->NextAgentAction = nullptr;
    copy->NextAgentAction = nullptr;
}

TEST(AgentAction, ACopyCarriesTheWorkButNotTheBehaviourTextsOrThePriority)
{
    CpnModel model({});
    const auto next = MakeRef<AgentAction>(AgentActionCode::Unload, "Drill"_sym);
    SlotMap<PlugInSelectType, double> keys;
    keys.Set(PlugInSelectType::PR, 2);
    const auto action = MakeRef<AgentAction>(
        "Fetching"_sym, "Saw"_sym, "Saw.1"_sym, 12.5, UnitOfWorktime::PcPerSec, true, AgentActionCode::Load,
        ActionStatusCode::Completed, 7, 3,
        List<PlugInTransportWork>{{.PartId = "Blank"_sym, .Worktime = 2, .Quantity = 4, .TargetQuantity = 3}}, next,
        keys, nullptr);
    action->SetBehaviors("B"_sym, "D"_sym);
    action->Priority = 9;
    EXPECT_EQ(action->WorkPoint, "Saw.1"_sym);
    EXPECT_EQ(action->Behavior, "B"_sym);

    AgentActionMap copies;
    // The successor is cloned first so that the map already holds its copy when `action` is cloned
    // through the same map.
    const auto nextCopy = next->Clone(model, copies);
    const Ref<AgentAction> copy = action->Clone(model, copies);
    EXPECT_EQ(copy->AgentStatus, "Fetching"_sym);
    EXPECT_EQ(copy->Destination, "Saw"_sym);
    EXPECT_EQ(copy->Worktime, 12.5);
    EXPECT_EQ(copy->UnitOfWorktime, UnitOfWorktime::PcPerSec);
    EXPECT_TRUE(copy->CanInterrupt);
    EXPECT_EQ(copy->ActionStatusCode, ActionStatusCode::Completed);
    EXPECT_EQ(copy->GoalValue, 7);
    EXPECT_EQ(copy->CurrentValue, 3);
    EXPECT_EQ(copy->GetSelectTypEvaluateValue(PlugInSelectType::PR), 2);
    // A select type that was not set in the keys reads as 0.
    EXPECT_EQ(copy->GetSelectTypEvaluateValue(PlugInSelectType::FI), 0);
    ASSERT_EQ(copy->TransportWorks.Count(), 1);
    EXPECT_EQ(copy->TransportWorks[0].Quantity, 4);
    // The source work has a target quantity of 3, but the copy starts again at 0 while the
    // quantity of 4 is kept.
    EXPECT_EQ(copy->TransportWorks[0].TargetQuantity, 0);
    EXPECT_EQ(copy->NextAgentAction, nextCopy) << "a chained action that was copied already is taken from the map";
    EXPECT_EQ(copy->Behavior, Symbol());
    EXPECT_EQ(copy->DeviceBehavior, Symbol());
    EXPECT_EQ(copy->Priority, 0);
}

} // namespace
} // namespace quorvik::engine
