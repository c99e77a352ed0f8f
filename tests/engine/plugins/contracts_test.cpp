#include "engine/kernel/cpn_model.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/plug_in_property.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

TEST(PlugInProperty, AParameterIsFoundOnlyUnderItsOwnType)
{
    PlugInProperty parameters;
    parameters.Add("Speed"_sym, "double", "1.5");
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

    load->NextAgentAction = nullptr;
    copy->NextAgentAction = nullptr;
}

} // namespace
} // namespace quorvik::engine
