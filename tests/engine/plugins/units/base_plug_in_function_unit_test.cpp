/*
 * Exercises a function unit inside a CpnModel that is built afresh for each test. Parameters go in
 * as rows of name, type and value and are read back through one getter per type, singly or as
 * tables. The copy test clones two units into a second model through one shared action map, which
 * is what keeps a shared action single there. The last test needs no model and checks the values
 * stored on an action.
 */
#include "engine/plugins/units/base_plug_in_function_unit.h"

#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/plug_in_property.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;
using testing::Optional;

// Each entry is name, type, value. The type text decides which getter later finds the parameter,
// so a wrong type here reads back as nullopt rather than as an error.
PlugInProperty row(List<std::array<std::string, 3>> values)
{
    PlugInProperty property;
    for (const auto& [name, type, value] : values)
        property.Add(Symbol(name), type, value);
    return property;
}

class FunctionUnitTest : public testing::Test
{
protected:
    // The model has to be declared before the unit, because members are initialized in this order
    // and the unit is made by the model and refers to it.
    CpnModel model{{.Seed = 1, .Period = 100}};
    BasePlugInFunctionUnit& unit =
        *model.Make<BasePlugInFunctionUnit>("WAIT_UNIT"_sym, "WAIT_UNIT"_sym, "n1"_sym, model);
};

TEST_F(FunctionUnitTest, IsNamedForWhatItIsAndStandsAtItsPoint)
{
    EXPECT_EQ(unit.Id(), "WAIT_UNIT"_sym);
    EXPECT_EQ(unit.OutputId(), "WAIT_UNIT"_sym);
    EXPECT_EQ(unit.WorkPoint(), "n1"_sym);
    EXPECT_EQ(unit.Type(), ElementType::PlugInFunctionUnit);
    EXPECT_TRUE(unit.Places().empty());
    EXPECT_FALSE(unit.IsEnabledMoving());
    EXPECT_EQ(unit.EnableWaitAgentCount(), 0);
    EXPECT_TRUE(unit.IsPlugInFunctionUnit("WAIT_UNIT"_sym));
    // The names differ in case only, so the comparison must be case-sensitive.
    EXPECT_FALSE(unit.IsPlugInFunctionUnit("Wait_Unit"_sym));
}

TEST_F(FunctionUnitTest, AParameterIsFoundUnderItsOwnTypeOnly)
{
    // Speed and Code carry the same text, 1.5, so only the declared type can tell them apart.
    // Count has its type in lower case and must still be read as an integer.
    unit.SetProperty(row({{"Speed", "DOUBLE", "1.5"}, {"Code", "STRING", "1.5"}, {"Count", "int", "3"}}));
    EXPECT_THAT(unit.GetDoubleParameter("Speed"_sym), Optional(1.5));
    EXPECT_THAT(unit.GetStringParameter("Code"_sym), Optional(std::string("1.5")));
    EXPECT_EQ(unit.GetDoubleParameter("Code"_sym), std::nullopt);
    EXPECT_EQ(unit.GetDoubleParameter("Count"_sym), std::nullopt);
    EXPECT_THAT(unit.GetIntParameter("Count"_sym), Optional(3));
    EXPECT_EQ(unit.GetIntParameter("Missing"_sym), std::nullopt);
    // An unknown table gives a null pointer, not an empty table, so callers have to test for it.
    EXPECT_EQ(unit.GetStringParametersOfTable("Missing"_sym), nullptr);
}

TEST_F(FunctionUnitTest, ALaterSetReplacesOnlyWhatItNames)
{
    unit.SetProperty(row({{"IsChargePoint", "BOOL", "true"}, {"Speed", "DOUBLE", "1"}}));
    // The second call names Speed alone: its value goes from 1 to 2, while IsChargePoint stays
    // from the first call.
    unit.SetProperty(row({{"Speed", "DOUBLE", "2"}}));
    EXPECT_THAT(unit.GetDoubleParameter("Speed"_sym), Optional(2.0));
    EXPECT_THAT(unit.GetBoolParameter("IsChargePoint"_sym), Optional(true));
}

TEST_F(FunctionUnitTest, TablesKeepARowPerRowAndGrowUnderTheirName)
{
    unit.SetPropertyOfTable({"LU"_sym,
                             {row({{"PartId", "STRING", "a"}, {"Worktime", "DOUBLE", "5"}}),
                              row({{"PartId", "STRING", "b"}, {"Worktime", "DOUBLE", "6"}})}});
    // The same table name again appends instead of replacing: two rows and one more make three.
    unit.SetPropertyOfTable({"LU"_sym, {row({{"PartId", "STRING", "c"}})}});

    const auto parts = unit.GetStringParametersOfTable("LU"_sym);
    ASSERT_NE(parts, nullptr);
    ASSERT_EQ(parts->Count(), 3);
    EXPECT_EQ((*parts)[0].At("PartId"_sym), "a");
    EXPECT_EQ((*parts)[2].At("PartId"_sym), "c");
    const auto times = unit.GetDoubleParametersOfTable("LU"_sym);
    ASSERT_EQ(times->Count(), 3);
    EXPECT_EQ((*times)[1].At("Worktime"_sym), 6.0);
    // The third row has no time, and its entry stays empty so that rows stay aligned.
    EXPECT_TRUE((*times)[2].IsEmpty());
}

TEST_F(FunctionUnitTest, TheCopyHasTheParametersButNobodyOnItAndSharesEachActionCopy)
{
    unit.SetProperty(row({{"IsChargePoint", "BOOL", "true"}}));
    unit.SetPropertyOfTable({"T"_sym, {row({{"x", "INTEGER", "1"}})}});
    unit.SetIsEnabledMoving(true);
    // A value other than the 0 a new unit starts with, so that the copy can only show it by having
    // taken it over.
    unit.SetEnableWaitAgentCountField(-1);
    BasePlugInFunctionUnit& other =
        *model.Make<BasePlugInFunctionUnit>("SYSTEM_UNIT"_sym, "SYSTEM_UNIT"_sym, "st1"_sym, model);
    // One action is placed three times: twice on the first unit and once on the second.
    const Ref<AgentAction> load = MakeRef<AgentAction>(AgentActionCode::Load, "st1"_sym);
    unit.AddAgentAction(load);
    unit.AddAgentAction(load);
    other.AddAgentAction(load);

    CpnModel run{{.Seed = 1, .Period = 100}};
    // Maps an original action to its copy. Both Clone calls get the same map; with a map each, the
    // two unit copies would end up with separate actions.
    AgentActionMap actions;
    const BasePlugInFunctionUnit& copy = *unit.Clone(run, actions);
    const BasePlugInFunctionUnit& otherCopy = *other.Clone(run, actions);

    EXPECT_EQ(copy.WorkPoint(), "n1"_sym);
    EXPECT_THAT(copy.GetBoolParameter("IsChargePoint"_sym), Optional(true));
    EXPECT_TRUE(copy.IsEnabledMoving());
    EXPECT_EQ(copy.EnableWaitAgentCount(), -1);
    EXPECT_TRUE(copy.OnUnitAgents().IsEmpty());
    EXPECT_EQ(copy.PlugInAgentManager(), nullptr);
    EXPECT_EQ(copy.BasePlugInAgent(), nullptr);

    ASSERT_EQ(copy.AgentActions().Count(), 2);
    const Ref<AgentAction>& copied = actions.At(load.Get());
    EXPECT_NE(copied.Get(), load.Get());
    EXPECT_EQ(copy.AgentActions()[0], copied);
    EXPECT_EQ(copy.AgentActions()[1], copied);
    EXPECT_THAT(otherCopy.AgentActions(), ElementsAre(copied));

    // The copy's tables are its own.
    const_cast<ParameterTable<int>&>(*copy.GetIntParametersOfTable("T"_sym))[0].Set("x"_sym, 9);
    // The copy's cell was set to 9. The original still reads 1, so the rows are not shared.
    EXPECT_EQ((*unit.GetIntParametersOfTable("T"_sym))[0].At("x"_sym), 1);
}

TEST(AgentActionTest, SelectionValuesAreZeroUntilStoredAndTheLastStoredHolds)
{
    AgentAction action(AgentActionCode::Unload, "st1"_sym);
    EXPECT_EQ(action.GetSelectTypEvaluateValue(PlugInSelectType::FI), 0.0);
    action.AddSelectTypeValue(PlugInSelectType::FI, 2);
    action.AddSelectTypeValue(PlugInSelectType::FI, 3);
    // Storing 2 and then 3 gives 3, not the sum 5.
    EXPECT_EQ(action.GetSelectTypEvaluateValue(PlugInSelectType::FI), 3.0);
}

} // namespace
} // namespace quorvik::engine
