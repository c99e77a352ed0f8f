/*
 * Checks how a node of a transport line keeps agent units apart by agent: what it answers about
 * their kinds and waiting capacity, how it names and files them, and how its path table and a
 * takeover behave. The fixture puts one node and two agents into the model; the tests add units
 * through the node and read them back under the agent's id. Units of one agent come back in the
 * order they were added, which the tests rely on when they take the front or back of a list.
 */
#include "engine/elements/transport/agents/agent_node.h"

#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "support/errors.h"

namespace quorvik::engine {
namespace {

class AgentNodeTest : public LineFixture
{
protected:
    BaseAgent& agent(std::string_view id)
    {
        const Symbol name(id);
        return *model.Make<BaseAgent>(name, name, name, "L"_sym, "DefectInspector"_sym, ""_sym, nullptr, model);
    }

    // The new unit is picked up as the last in its owner's list, which holds because the node
    // appends each unit at the end.
    AgentUnit& waitUnit(BaseAgent& owner, int size)
    {
        node.AddPlugInAgentUnit("WAIT_UNIT"_sym, owner, model);
        AgentUnit& made = *node.GetMappedAgentUnits(owner.Id())->back();
        made.SetWaitDeviceSize("L"_sym, size, {});
        return made;
    }

    AgentNode& node = *model.Make<AgentNode>("L\tbelt.n1"_sym, "belt.n1"_sym, "belt.1"_sym, "n1"_sym, "L"_sym, model);
    BaseAgent& first = agent("first");
    BaseAgent& second = agent("second");
};

TEST_F(AgentNodeTest, ParkingCapacitiesAddUpUnlessOneIsUnlimited)
{
    EXPECT_EQ(node.GetWaitUnitDeviceSize(first.Id()), 0);
    waitUnit(first, 2);
    waitUnit(first, 3);
    EXPECT_EQ(node.GetWaitUnitDeviceSize(first.Id()), 5);
    // A size of 0 means no limit and turns the total into -1. The 3 added after it must not be
    // summed on top, which would give 2.
    waitUnit(second, 2);
    waitUnit(second, 0);
    waitUnit(second, 3);
    EXPECT_EQ(node.GetWaitUnitDeviceSize(second.Id()), -1);
}

TEST_F(AgentNodeTest, EachAgentFindsOnlyItsOwnUnits)
{
    node.AddPlugInAgentUnit("LOAD/UNLOAD_UNIT"_sym, first, model);
    node.AddPlugInAgentUnit("WAIT_UNIT"_sym, second, model);
    node.AddPlugInAgentUnit("PRODUCTION_KANBAN_POST_UNIT"_sym, second, model);
    EXPECT_TRUE(node.HasLoadUnloadUnit(first.Id()));
    EXPECT_FALSE(node.HasLoadUnloadUnit(second.Id()));
    EXPECT_TRUE(node.HasMappedTypeAgentUnits(second.Id(), "PRODUCTION_KANBAN_POST_UNIT"_sym));
    EXPECT_FALSE(node.HasMappedTypeAgentUnits(first.Id(), "WAIT_UNIT"_sym));
    // An agent without units here gets null, not an empty list, so a caller has to test the result
    // before reading a count from it.
    EXPECT_EQ(node.GetMappedAgentUnits("third"_sym), nullptr);
    EXPECT_FALSE(node.IsPortWithUnit("third"_sym));
    ASSERT_EQ(node.GetMappedAgentUnits(second.Id())->Count(), 2);
    EXPECT_EQ(node.GetMappedAgentUnits(second.Id())->back()->UnitType(), "PRODUCTION_KANBAN_POST_UNIT"_sym);
}

TEST_F(AgentNodeTest, AUnitIsNamedAfterItsNodeAndItsNetIsRegisteredOnce)
{
    const Ptr<Port> port = model.Make<Port>("n1"_sym, "n1"_sym, "n1"_sym, 0.0, 0.0, &saw, model);
    model.Ports().Add(port->Id(), port);
    node.AddPlugInAgentUnit("SELECT_ROUTE_UNIT"_sym, first, model);
    const AgentUnit& made = *node.GetMappedAgentUnits(first.Id())->front();
    // Id, name and output id are the node's own with the kind appended, so the id keeps the
    // tab-separated prefix that the name lacks.
    EXPECT_EQ(made.Id(), "L\tbelt.n1.SELECT_ROUTE_UNIT"_sym);
    EXPECT_EQ(made.Name(), "belt.n1.SELECT_ROUTE_UNIT"_sym);
    EXPECT_EQ(made.OutputId(), "belt.1.SELECT_ROUTE_UNIT"_sym);
    // The node stands on the saw's port, so the unit serves the saw.
    EXPECT_EQ(made.Owner(), &saw);
    EXPECT_TRUE(node.IsPortWithUnit(first.Id()));
    EXPECT_EQ(first.getAgentUnits("SELECT_ROUTE_UNIT"_sym)->Count(), 1);
}

TEST_F(AgentNodeTest, TheFirstPathUnderAKeyStays)
{
    CpnTransition& one = *model.Make<CpnTransition>("one"_sym, 0.0);
    CpnTransition& two = *model.Make<CpnTransition>("two"_sym, 0.0);
    node.AddPathInfo("a1"_sym, one);
    // This second add under a1 is dropped, so the key keeps "one". Transition two is then known by
    // a2 and a3, and the reverse lookup gives the first of them.
    node.AddPathInfo("a1"_sym, two);
    node.AddPathInfo("a2"_sym, two);
    node.AddPathInfo("a3"_sym, two);
    EXPECT_EQ(node.GetTransitionName("a1"_sym), "one"_sym);
    EXPECT_EQ(node.GetPathArc(two), "a2"_sym);
    EXPECT_TRUE(node.GetTransitionName("a9"_sym).IsAbsent());
    EXPECT_FALSE(node.IsRequiredWaitingFunctionUnit());
}

TEST_F(AgentNodeTest, TakingOverCopiesEveryAgentsUnitsInOrder)
{
    AgentNode& other = *model.Make<AgentNode>("o"_sym, "o"_sym, "o"_sym, "o"_sym, "L"_sym, model);
    other.AddPlugInAgentUnit("GOOD_UNIT"_sym, first, model);
    other.AddPlugInAgentUnit("DEFECT_UNIT"_sym, first, model);
    other.AddPlugInAgentUnit("GOOD_UNIT"_sym, second, model);
    AgentNode& copy = *model.Make<AgentNode>("c"_sym, "c"_sym, "c"_sym, "c"_sym, "L"_sym, model);
    AgentNode::UnitMap map;
    // The map leads from each old unit to its copy. Although second is passed, the units of first
    // are copied as well: 2 + 1 gives the 3 entries.
    other.TakeOver(model, &second, copy, map);
    ASSERT_EQ(copy.GetMappedAgentUnits(first.Id())->Count(), 2);
    EXPECT_EQ(copy.GetMappedAgentUnits(first.Id())->back()->UnitType(), "DEFECT_UNIT"_sym);
    EXPECT_EQ(copy.GetMappedAgentUnits(second.Id())->Count(), 1);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(&map.At(other.GetMappedAgentUnits(first.Id())->front())->Node(), &copy);
    EXPECT_TRUE(saw.AgentUnits().IsEmpty());
}

TEST_F(AgentNodeTest, OnlyLoadUnloadUnitsTakeTransports)
{
    node.AddPlugInAgentUnit("WAIT_UNIT"_sym, first, model);
    node.AddPlugInAgentUnit("LOAD/UNLOAD_UNIT"_sym, first, model);
    // Both units are offered the same work. The waiting unit ignores it without an error, so a
    // caller need not sort the units by kind first.
    for (const Ptr<AgentUnit> unit : *node.GetMappedAgentUnits(first.Id()))
        node.TryAddLoadUnloadUnitTransportWorks(*unit, {}, "UNLOAD"_sym, "saw"_sym, "cut"_sym, "weld"_sym,
                                                {"blank"_sym});
    EXPECT_TRUE(node.GetMappedAgentUnits(first.Id())->front()->UnloadTable().IsEmpty());
    EXPECT_TRUE(node.GetMappedAgentUnits(first.Id())->back()->UnloadTable().Contains("blank"_sym));
}

TEST_F(AgentNodeTest, ASecondUnitOfAKindAtANodeIsRefusedAndNotFiled)
{
    node.SetPlace(model.Make<CpnPlace>("L\tbelt.n1"_sym, MakeRef<CpnLocation>(0.0, 0.0), 1));
    node.CreateConveyorLoadUnloadUnit("saw"_sym, "LOAD/UNLOAD_UNIT"_sym, model, first);
    EXPECT_NE(
        test::ErrorOf([&] { node.CreateConveyorLoadUnloadUnit("saw"_sym, "LOAD/UNLOAD_UNIT"_sym, model, first); }),
        "(no error)");
    // The failed second call leaves both lists at one entry, so neither the agent nor the saw
    // holds the refused unit.
    EXPECT_EQ(node.GetMappedAgentUnits(first.Id())->Count(), 1);
    EXPECT_EQ(saw.AgentUnits().Count(), 1);
    // A conveyor unit that serves no station cannot be joined to one.
    EXPECT_EQ(
        test::ErrorOf([&] { node.CreateConveyorLoadUnloadUnit("nowhere"_sym, "INPUT_FIFO_UNIT"_sym, model, first); }),
        "The conveyor unit L\tbelt.n1.INPUT_FIFO_UNIT stands at no station.");
}

} // namespace
} // namespace quorvik::engine
