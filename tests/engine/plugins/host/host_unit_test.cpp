/*
 * Checks how an agent definition and its planned actions become function units, and how those
 * units are then wired into the agent's net and the nets of the stations. The usual order is to
 * add the agent, convert the definition with a table of actions by point, and then connect an
 * action of a unit, which is what draws the arcs. Instead of running the clock, the tests inspect
 * the units, arcs, places and schedules directly. The fixture provides two stations, of which only
 * the saw has a port.
 */
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/kernel/net_wiring.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/host/host_floor.h"
#include "engine/plugins/units/base_plug_in_agent_on_unit.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

class HostUnitTest : public testing::Test, public HostFloor
{
protected:
    HostUnitTest() : saw(AddStation("Saw", 0, 0)), drill(AddStation("Drill", 20, 0))
    {
        AddNode("S", 0, 0);
        AddNode("D", 20, 0);
        // Only the saw is tied to a node by a port. Node D has the drill's coordinates but no
        // port, so it can serve as a point that is no station.
        AddPort(saw, "S.1", "S");
        behaviour = MakeRef<RecordingBehaviour>();
    }

    /// The unit of the agent at the point, which must be there.
    BasePlugInFunctionUnit& unitAt(BasePlugInAgent& agent, std::string_view point)
    {
        return *Model().GetBasePlugInFunctionUnit(agent, Symbol(point));
    }

    // Compares places by address and counts every matching arc, so a result of 1 shows both that
    // the two are joined and that connecting again has not drawn a second arc.
    int inputArcsFrom(const CpnTransition& transition, const CpnPlace& place) const
    {
        int count = 0;
        for (const Ptr<CpnInpArc> arc : transition.InpArcs())
            count += arc->Place().Get() == &place;
        return count;
    }

    WorkStation& saw;
    WorkStation& drill;
    Ref<RecordingBehaviour> behaviour;
};

// The actions are handled first, so the saw already has its unit when the definition names it
// again, and that unit stays. The chained unload gives the drill a unit too, but one without
// actions of its own. Saw, Drill and D make the three units that are counted.
TEST_F(HostUnitTest, ConversionPutsTheActionsAtUnitsAndThenMakesTheDefinitionsUnits)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    const Ref<AgentAction> load = Work(AgentActionCode::Load, "Saw", 0);
    const Ref<AgentAction> unload = Work(AgentActionCode::Unload, "Drill", 0);
    load->NextAgentAction = unload;
    BasePlugInAgent::ActionTable actions;
    actions.Set("Saw"_sym, {load, Work(AgentActionCode::StationWork, "Saw", 4)});
    CvPlugInAgent definition;
    definition.CvPlugInAgentUnits.push_back(CvPlugInFunctionUnit("WAIT_UNIT"_sym, "D"_sym));
    definition.CvPlugInAgentUnits.push_back(CvPlugInFunctionUnit("WAIT_UNIT"_sym, "Saw"_sym));
    definition.CvPlugInAgentUnits.push_back(CvPlugInFunctionUnit("UNPLACED"_sym, Symbol()));
    definition.CvPlugInAgentUnits.back().AddProperty("Rate"_sym, "DOUBLE", "2");
    agent.ConvertPlugIn(definition, &actions);

    BasePlugInFunctionUnit& atSaw = unitAt(agent, "Saw");
    EXPECT_EQ(atSaw.Name(), "SYSTEM_UNIT"_sym) << "the unit made for the actions keeps its name";
    EXPECT_EQ(atSaw.AgentActions().Count(), 2) << "both actions at the saw, but not the chained one";
    EXPECT_EQ(atSaw.EnableWaitAgentCount(), -1);
    EXPECT_TRUE(unitAt(agent, "Drill").AgentActions().empty());
    EXPECT_EQ(unitAt(agent, "D").Name(), "WAIT_UNIT"_sym);
    EXPECT_EQ(Model().GetBasePlugInFunctionUnits(agent)->Count(), 3) << "the unit at no point is skipped";
    EXPECT_EQ(behaviour->TimesOf("Convert"), List<double>{0});
}

// In an entry, "<" marks an arc that draws from a place and ">" one that leads to it. The first
// line thus reads: select takes from idling (0), is tied to in shift (5) and fills selected (1).
// Select, execute, load and unload have an arc from place 5, the end of an action has none. Adding
// arcs in another order would shift the numbers.
TEST_F(HostUnitTest, TheAgentsNetHasItsNumberedArcsWhereTheGuardsLookForThem)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    // Select, execute, end, load, unload, start and end of the working hours, start and end of a collaborative work;
    // the places are idling, selected, executing, loaded, unloaded, in shift, out of shift, waiting to collaborate.
    const List<std::string> wiring{
        ".inarc.0<.plc.0 .inarc.9.ctrl<.plc.5 .outarc.0>.plc.1 ",
        ".inarc.1<.plc.1 .inarc.10.ctrl<.plc.5 .outarc.1>.plc.2 .outarc.2>.plc.0 ",
        ".inarc.2<.plc.2 .outarc.3>.plc.0 ",
        ".inarc.11.ctrl<.plc.5 .inarc.13.ctrl<.plc.1 .outarc.4>.plc.3 ",
        ".inarc.3<.plc.3 .inarc.12.ctrl<.plc.5 .inarc.14.ctrl<.plc.1 .outarc.5>.plc.4 ",
        ".inarc.5<.plc.6 .outarc.6>.plc.5 ",
        ".inarc.4<.plc.5 .outarc.7>.plc.6 ",
        ".outarc.8>.plc.7 ",
        ".inarc.6<.plc.7 ",
    };
    // Asserted so that the loop below never asks for a transition the agent does not have.
    ASSERT_EQ(agent.Transitions().Count(), wiring.Count());
    for (int index = 0; index < wiring.Count(); ++index)
        EXPECT_EQ(WiringOf(agent.TransitionAt(index), "Agv"), wiring[index]) << "transition " << index;

    // A place asks its transitions again in the order its arcs were drawn.
    const auto takers = [](const CpnPlace& place) {
        std::string names;
        for (const auto& [transition, arc] : place.OutArcs())
            names += arc->Name().Text().substr(std::string_view("Agv").size()) + " ";
        return names;
    };
    EXPECT_EQ(takers(agent.PlaceAt(BasePlugInAgent::PLACE_SHIFT_IN)),
              ".inarc.4 .inarc.9.ctrl .inarc.10.ctrl .inarc.11.ctrl .inarc.12.ctrl ");
    EXPECT_EQ(takers(agent.PlaceAt(BasePlugInAgent::PLACE_SELECTED)), ".inarc.1 .inarc.13.ctrl .inarc.14.ctrl ");
}

// Only the load is passed in, yet the drill is joined as well, because connecting follows the
// chain of next actions. The second, identical call must add nothing. The saw does not receive
// from the agent, since the chain unloads only at the drill.
TEST_F(HostUnitTest, AChainOfActionsJoinsTheAgentToTheStationOfEachOnce)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    const Ref<AgentAction> load = Work(AgentActionCode::Load, "Saw", 0);
    const Ref<AgentAction> unload = Work(AgentActionCode::Unload, "Drill", 0);
    load->NextAgentAction = unload;
    BasePlugInAgent::ActionTable actions;
    actions.Set("Saw"_sym, {load});
    agent.ConvertPlugIn(CvPlugInAgent(), &actions);

    agent.ConnectFunctionUnitTransition(nullptr, nullptr, unitAt(agent, "Saw"), *load);
    agent.ConnectFunctionUnitTransition(nullptr, nullptr, unitAt(agent, "Saw"), *load);

    EXPECT_EQ(inputArcsFrom(agent.LoadTransition(), *saw.RoutedPlace()), 1);
    EXPECT_EQ(inputArcsFrom(*drill.ReceiveTransition(), agent.UnloadedPartPlace()), 1);
    EXPECT_EQ(inputArcsFrom(*saw.ReceiveTransition(), agent.UnloadedPartPlace()), 0);
    EXPECT_EQ(inputArcsFrom(agent.StartActionTransition(), *drill.WorkedPlace()), 1);
}

// The agent on the unit is wired to the station in place of its host, and actions added to the
// host are passed on to it: the load lands in its schedule, the station work in neither. The host
// keeps its parameters and remains the owner that the behaviour sees.
TEST_F(HostUnitTest, APersonalAgentGetsOneAgentOnTheUnitThatDoesItsLoadsAndUnloads)
{
    BasePlugInAgent& agent = AddAgent("Cell", behaviour, AgentType::StationaryType);
    agent.UpdateParameter("Rate"_sym, 2.5);
    const Ref<AgentAction> load = Work(AgentActionCode::Load, "Saw", 0);
    const Ref<AgentAction> unload = Work(AgentActionCode::Unload, "Saw", 0);
    BasePlugInAgent::ActionTable actions;
    actions.Set("Saw"_sym, {load, unload});
    agent.ConvertPlugIn(CvPlugInAgent(), &actions);
    BasePlugInFunctionUnit& unit = unitAt(agent, "Saw");
    agent.ConnectFunctionUnitTransition(nullptr, nullptr, unit, *load);
    agent.ConnectFunctionUnitTransition(nullptr, nullptr, unit, *unload);

    const Ptr<BasePlugInAgentOnUnit> rider = unit.BasePlugInAgent();
    ASSERT_TRUE(rider);
    EXPECT_EQ(rider->Id(), "Cell.OnUnit.Saw"_sym);
    // Finding the transition by name in the model shows that the new agent's net has been
    // registered there and not merely built.
    EXPECT_EQ(Model().GetCpnTransition("Cell.OnUnit.Saw.trn.0"_sym).Get(), &rider->StartActionTransition());
    EXPECT_EQ(inputArcsFrom(agent.LoadTransition(), *saw.RoutedPlace()), 0) << "the host itself stays unconnected";
    EXPECT_EQ(inputArcsFrom(rider->LoadTransition(), *saw.RoutedPlace()), 1);
    EXPECT_EQ(agent.GetDoubleParameter("Rate"_sym), 2.5);
    EXPECT_EQ(behaviour->Owner().Get(), static_cast<IPlugInAgentOwner*>(&agent));

    agent.AddAction(load, 0);
    agent.AddAction(Work(AgentActionCode::StationWork, "Saw", 3), 0);
    EXPECT_TRUE(agent.ActionSchedule().empty());
    EXPECT_EQ(rider->ActionSchedule().Count(), 1) << "the work of the station is dropped";
}

// Converting succeeds and makes a unit at D; the missing station is noticed only on connecting.
// Lying at the drill's coordinates does not make D a station, as it has no port.
TEST_F(HostUnitTest, AnActionAtAPointThatIsNoStationFailsToConnectNamingTheAgentAndThePoint)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    const Ref<AgentAction> load = Work(AgentActionCode::Load, "D", 0);
    BasePlugInAgent::ActionTable actions;
    actions.Set("D"_sym, {load});
    agent.ConvertPlugIn(CvPlugInAgent(), &actions);
    EXPECT_THAT([&] { agent.ConnectFunctionUnitTransition(nullptr, nullptr, unitAt(agent, "D"), *load); },
                testing::ThrowsMessage<NullError>(testing::HasSubstr("Agv has work at D")));
}

// The unit has to exist before the agent is placed, since placing is what enters the agent among
// those standing on it. The unit is found by the port's name, S.1, and not by the node's.
TEST_F(HostUnitTest, AnAgentStartingAtItsUnitStandsOnIt)
{
    BasePlugInAgent& agent = AddAgent("Agv", behaviour);
    CvPlugInAgent definition;
    definition.CvPlugInAgentUnits.push_back(CvPlugInFunctionUnit("WAIT_UNIT"_sym, "S.1"_sym));
    agent.ConvertPlugIn(definition, nullptr);
    agent.SetInitialPosition("S.1"_sym);
    EXPECT_TRUE(unitAt(agent, "S.1").OnUnitAgents().Contains(&agent));
}

// Both rounds build the same stationary path and differ only in the type set afterwards, so the
// type alone decides whether the behaviour hears of the part. It is told at 3 for the stationary
// agent and not at all for the device.
TEST_F(HostUnitTest, APartArrivingOnThePathSystemOfAnAgentThatNeverTravelsIsNewsToItsBehaviour)
{
    for (const AgentType type : {AgentType::StationaryType, AgentType::Device}) {
        HostFloor floor;
        floor.AddNode("S", 0, 0);
        floor.AddNode("D", 20, 0);
        const auto cell = MakeRef<RecordingBehaviour>();
        BasePlugInAgent& agent = floor.AddAgent("Cell", cell);
        CvPlugInArc way;
        way.Id = "S-D"_sym;
        way.Name = way.Id;
        way.LayoutId = "floor"_sym;
        way.CvPlugInNodes = {{"S"_sym, "S"_sym}, {"D"_sym, "D"_sym}};
        floor.Model().CreatePlugInStationaryTypeAgentPath(agent, {way}, 1, 5);
        AgentNode& node = *floor.Model().GetPlugInAgentNode(agent, "D"_sym);
        // The node gets the manager but no unit, so the news has to reach the behaviour without
        // one.
        node.SetBasePlugInFunctionUnit(nullptr, floor.Model().GetPlugInAgentManager(&agent));
        agent.SetAgentType(type);

        node.PartIsArrivedEvent(3);
        EXPECT_EQ(cell->TimesOf("Arrived"), type == AgentType::StationaryType ? List<double>{3} : List<double>{});
    }
}

} // namespace
} // namespace quorvik::engine
