/*
 * Converts small factory documents, in which an agent carries shelves away from the saw, and
 * checks what the converter makes of the agent's properties and units. The first fixture's tests
 * alter the document through the factory, convert it and inspect the resulting model: the single
 * agent, its stored properties, its units and the type of its plug-in. The second fixture adds a
 * slower alternative station and runs the project through the service. There the choice made by
 * the agent is not read directly but inferred from the length of the run, since boring takes 37 at
 * one station and 50 at the other.
 */
#include "agent_fixture.h"

#include "base/errors.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/consumer/consumer_model.h"
#include "engine/plugins/decision/defect_inspector.h"
#include "engine/plugins/decision/set_select_condition_agent.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/plugins/lcs/lcs_vc_1st_agent.h"
#include "engine/plugins/lcs/lcs_vc_agent.h"
#include "engine/run/project_converter.h"
#include "engine/run/qvx_service.h"
#include "models/document/activities/transport_activity.h"
#include "models/document/assets/member.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

namespace quorvik::engine::convert {
namespace {

/// The shelves of the first factory, carried from the saw to the drill by an agent with a decision plug-in.
class DecisionPlugInConversion : public testing::Test
{
protected:
    DecisionPlugInConversion()
    {
        factory.Place("Saw", 0, 0).Place("Drill", 20, 0);
        factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in").Path({"Saw-out", "Drill-in"});
    }

    // Adds the carrier and its transport from cutting to boring, then hands back the agent inside
    // the document. Tests set properties and units on that reference, so they must do so before
    // calling convert().
    models::Agent& member(const std::string& agentModel, int count = 1)
    {
        factory.Member("Carrier", count, agentModel).Transport("Cut", "Bore", std::nullopt, "Carrier");
        return *factory.MemberNamed("Carrier").Agent();
    }

    static Ref<models::AgentUnit> unitAt(models::PathPoint& target, const std::string& name,
                                         std::initializer_list<fixture::Cell> cells)
    {
        const auto unit = MakeRef<models::AgentUnit>();
        unit->SetName(name);
        unit->SetTarget(&target);
        unit->SetProperties(fixture::makeProperties(cells));
        return unit;
    }

    // Each call converts the document as it stands at that moment, so a test can change a setting
    // and convert again to compare.
    std::unique_ptr<CpnModel> convert() { return fixture::convertProject(*factory.Build()); }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A wrong count
    // is recorded and the first agent is still returned, so the model must hold at least one. The
    // reference belongs to the model and is valid only as long as the model lives.
    static BaseAgent& onlyAgent(CpnModel& model)
    {
        EXPECT_EQ(model.BaseAgents().Count(), 1);
        return *model.BaseAgents().begin()->second;
    }

    test::FactoryBuilder factory = test::ShelfFactory();
};

TEST_F(DecisionPlugInConversion, AllMembersOfAnAgentShareOneInspector)
{
    // Three members are asked for, yet the conversion must yield one agent, which onlyAgent
    // checks.
    models::Agent& agent = member("DefectInspector", 3);
    agent.SetProperties(fixture::makeProperties({{"STRING", "CAUTION_PORT", "Drill,Drill-in,Drill"},
                                                 {"INT", "CAUTION_COUNT", "3"},
                                                 {"INTEGER", "Limit", "4"},
                                                 {"Bool", "Loose", "true"}}));
    const std::unique_ptr<CpnModel> model = convert();
    BaseAgent& inspector = onlyAgent(*model);
    EXPECT_EQ(inspector.AgentModel(), "DefectInspector"_sym);
    // Looking the agent up by its id must give the very same object, not an equal one.
    EXPECT_EQ(model->GetAgent(inspector.Id()).Get(), &inspector);

    // The station is named once however often it is listed; "INT" and "Bool" are kept as text.
    EXPECT_EQ(inspector.GetStringProperty("CAUTION_PORT"_sym), "0\tDrill");
    EXPECT_EQ(inspector.GetStringProperty("CAUTION_COUNT"_sym), "3");
    EXPECT_EQ(inspector.GetIntProperty("CAUTION_COUNT"_sym), std::nullopt);
    EXPECT_EQ(inspector.GetIntProperty("Limit"_sym), 4);
    EXPECT_EQ(inspector.GetStringProperty("Loose"_sym), "true");

    // The plug-in was set up from those parameters.
    const auto& plugIn = dynamic_cast<const DefectInspector&>(*inspector.PlugIn());
    ASSERT_TRUE(plugIn.CautionPlaceIds());
    EXPECT_EQ(plugIn.CautionPlaceIds()->ToList(), List<Symbol>{"0\tDrill"_sym});
    // The count was typed "INT" and so stored as text, with no integer to look up; the 3 here
    // shows that the number is still read out of that text for the plug-in.
    EXPECT_EQ(plugIn.CautionCount(), 3);
}

TEST_F(DecisionPlugInConversion, CautionPortsNameTheirStationsInOrder)
{
    models::Agent& agent = member("DefectInspector");
    agent.SetProperties(fixture::makeProperties({{"STRING", "CAUTION_PORT", "Drill-in,Saw"}}));
    // The port Drill-in is replaced by its station, while Saw already names one; the order is that
    // of the list. The temporary model lives until the end of the whole expression, long enough
    // for the comparison.
    EXPECT_EQ(onlyAgent(*convert()).GetStringProperty("CAUTION_PORT"_sym), "0\tDrill,0\tSaw");

    // An empty list leaves the property unset rather than set to an empty text.
    agent.SetProperties(fixture::makeProperties({{"STRING", "CAUTION_PORT", ""}}));
    EXPECT_EQ(onlyAgent(*convert()).GetStringProperty("CAUTION_PORT"_sym), std::nullopt);

    // Lathe is neither a station nor a port here, and one unknown name fails the conversion
    // although Drill before it is valid.
    agent.SetProperties(fixture::makeProperties({{"STRING", "CAUTION_PORT", "Drill,Lathe"}}));
    EXPECT_THROW(convert(), KeyError);
}

TEST_F(DecisionPlugInConversion, ANumberThatDoesNotReadStopsTheConversion)
{
    // A "DOUBLE" is parsed during conversion, unlike an "INT", which is kept as text, so an
    // unreadable value surfaces here and not later in a run.
    member("DefectInspector").SetProperties(fixture::makeProperties({{"DOUBLE", "Rate", "fast"}}));
    EXPECT_THROW(convert(), FormatError);
}

TEST_F(DecisionPlugInConversion, UnitsAtOneNodeShareTheLastUnitsParameters)
{
    models::PathPoint& drill = factory.PointNamed("Drill-in");
    member("DefectInspector")
        .SetUnits(List{unitAt(drill, "GOOD_UNIT", {{"STRING", "Mark", "first"}, {"STRING", "Only", "good"}}),
                       unitAt(drill, "DEFECT_UNIT", {{"STRING", "Mark", "second"}})});
    const std::unique_ptr<CpnModel> model = convert();
    const BaseAgent& inspector = onlyAgent(*model);
    // The node is found under the port's name, whereas the unit checks at the end use the
    // station's name.
    const Ptr<AgentNode> node = inspector.GetAgentNode("0\tDrill-in"_sym);
    ASSERT_TRUE(node);
    const auto units = node->GetMappedAgentUnits(inspector.Id());
    ASSERT_TRUE(units);
    // The size must be settled before the entries are indexed below.
    ASSERT_EQ(units->size(), 2u);
    for (const Ptr<AgentUnit> unit : *units)
        EXPECT_EQ(unit->Parameters().GetStringProperty("Mark"_sym), "second") << unit->UnitType();
    // What only the first unit named stays with the unit made for it.
    EXPECT_EQ((*units)[0]->UnitType(), "GOOD_UNIT"_sym);
    EXPECT_EQ((*units)[0]->Parameters().GetStringProperty("Only"_sym), "good");
    // Sharing works one way: the later unit's Mark overwrites the first's, but the first unit's
    // own parameter does not reach the second.
    EXPECT_EQ((*units)[1]->Parameters().GetStringProperty("Only"_sym), std::nullopt);
    // The units stand at the port's station, where the plug-in looks for them.
    EXPECT_TRUE(inspector.HasAgentUnit("0\tDrill"_sym, "GOOD_UNIT"_sym));
    EXPECT_TRUE(inspector.HasAgentUnit("0\tDrill"_sym, "DEFECT_UNIT"_sym));
}

TEST_F(DecisionPlugInConversion, ASelectionSetterWithTheStockRuleIsBuilt)
{
    member("Select_Condition_Set_Agent")
        .SetProperties(fixture::makeProperties({{"STRING", "DEFAULT_SELECT_CONDITION", "MNSS"}}));
    const std::unique_ptr<CpnModel> model = convert();
    const BaseAgent& setter = onlyAgent(*model);
    // The pointer form of the cast gives null for a plug-in of another type, which fails the
    // check.
    EXPECT_TRUE(dynamic_cast<const SetSelectConditionAgent*>(setter.PlugIn().Get()));
    EXPECT_EQ(setter.GetStringProperty("DEFAULT_SELECT_CONDITION"_sym), "MNSS");
}

TEST_F(DecisionPlugInConversion, AConsumerMarketAgentHoldsTheConsumerModel)
{
    member("ConsumerModel", 2);
    const std::unique_ptr<CpnModel> model = convert();
    const BaseAgent& market = onlyAgent(*model);
    EXPECT_EQ(market.AgentModel(), "ConsumerModel"_sym);
    EXPECT_TRUE(dynamic_cast<const ConsumerModel*>(market.PlugIn().Get()));
}

TEST_F(DecisionPlugInConversion, TheLifeCycleAgentsOfBothDesignsHoldTheirOwnPlugIns)
{
    member("LCS_VC_AGENT");
    std::unique_ptr<CpnModel> model = convert();
    EXPECT_TRUE(dynamic_cast<const LCS_VC_1st::LcsVcAgent*>(onlyAgent(*model).PlugIn().Get()));

    // Renames the model on the existing agent, because calling member() again would add a second
    // transport to the same document.
    factory.MemberNamed("Carrier").Agent()->AgentModel()->SetName("LCS_VC2_AGENT");
    model = convert();
    // Both designs name their class LcsVcAgent, so only the namespace in the cast tells them
    // apart.
    const auto* second = dynamic_cast<const LCS_VC::LcsVcAgent*>(onlyAgent(*model).PlugIn().Get());
    ASSERT_TRUE(second);
    // The agents of the second design share the model's controller.
    EXPECT_EQ(second->PlugInController().Get(), model->GetBaseAgentController("LCS_VC2_AGENT"_sym).Get());
}

/// Bored at the drill, or at the slower rework station, as the agent that carries from the saw decides.
class TwoDrills : public DecisionPlugInConversion
{
protected:
    TwoDrills()
    {
        // Replaces the factory that the base constructor filled, layout included, so places, ports
        // and paths are all laid again below.
        factory = test::FactoryBuilder("First")
                      .Product("Shelf")
                      .Step("Cut", "Saw", 13)
                      .Step("Bore", "Drill", 37)
                      .AlsoAt("Rework", 50)
                      .Order("Shelf", 7);
        factory.Place("Saw", 0, 0).Place("Drill", 20, 0).Place("Rework", 20, 20);
        factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in").Port("Rework", "Rework-in");
        factory.Path({"Saw-out", "Drill-in"}).Path({"Saw-out", "Rework-in"});
    }

    /// The period of a run in which the agent, or its whole team, carries from the saw to both stations.
    double period(const std::string& agentModel, List<Ref<models::AgentUnit>> units,
                  std::initializer_list<fixture::Cell> properties = {}, bool byTeam = false)
    {
        factory.Member("Carrier", 1, agentModel);
        models::Member& carrier = factory.MemberNamed("Carrier");
        carrier.Agent()->SetUnits(std::move(units));
        carrier.Agent()->SetProperties(fixture::makeProperties(properties));
        // The two transports differ only in their destination, which leaves the agent a real
        // choice. They are added to the document on each call, so a test should call this once.
        for (const char* station : {"Drill", "Rework"}) {
            const auto carry = MakeRef<models::TransportActivity>();
            carry->SetEnabled(true);
            carry->SetProcess(factory.ProcessNamed("Cut"));
            carry->SetStation(factory.StationNamed("Saw"));
            carry->SetNextProcess(factory.ProcessNamed("Bore"));
            carry->SetNextStation(factory.StationNamed(station));
            if (byTeam)
                carry->Assignments().Add(models::Share<models::WorkingHourGroup>(*carrier.WorkingHourGroup()));
            else
                carry->Assignments().Add(models::Share<models::Member>(carrier));
            factory.Build()->TransportActivities().Add(carry);
        }

        QVXService facade(ProjectConverter());
        models::RenderingResult result(models::ExecMode::Minimum);
        facade.Execute(factory.Build().Get(), {}, result);
        EXPECT_EQ(result.RunningStatus, models::RunningStatus::Completed) << result.Message.value_or("");
        EXPECT_EQ(result.BaseResult->Production, 7);
        return result.BaseResult->Period;
    }

    // The percentage is drawn at the saw's port, with the good unit at the drill and the defect
    // unit at the rework station. The tests pass 0 and 100, where chance plays no part and the
    // period can be stated exactly.
    double inspected(const std::string& percent)
    {
        return period("DefectInspector", List{unitAt(factory.PointNamed("Saw-out"), "UNIFORM_DIST_UNIT",
                                                     {{"DOUBLE", "PROBABILITY_OF_OCCURRENCE", percent}}),
                                              unitAt(factory.PointNamed("Drill-in"), "GOOD_UNIT", {}),
                                              unitAt(factory.PointNamed("Rework-in"), "DEFECT_UNIT", {})});
    }

    /// Priorities as the designer writes them, whole numbers typed "INT".
    double prioritised(const std::string& drill, const std::string& rework, bool byTeam = false)
    {
        return period("Select_Condition_Set_Agent",
                      List{unitAt(factory.PointNamed("Drill-in"), "SET_PRIORITY_UNIT", {{"INT", "PRIORITY", drill}}),
                           unitAt(factory.PointNamed("Rework-in"), "SET_PRIORITY_UNIT", {{"INT", "PRIORITY", rework}})},
                      {{"STRING", "DEFAULT_SELECT_CONDITION", "PRTY"}}, byTeam);
    }
};

TEST_F(TwoDrills, WithoutDefectsEveryShelfIsBoredAtTheDrill)
{
    // Cutting takes 13 and boring 37, so after the first cut a shelf is always waiting and the
    // seven borings follow without a gap: 13 + 259 = 272. Carrying adds nothing to the sum.
    EXPECT_DOUBLE_EQ(inspected("0"), 13 + 7 * 37.0);
}

TEST_F(TwoDrills, WithCertainDefectsEveryShelfIsReworked)
{
    // The same reckoning with 50 for each boring gives 13 + 350 = 363; any shelf bored at the
    // drill would change the figure.
    EXPECT_DOUBLE_EQ(inspected("100"), 13 + 7 * 50.0);
}

TEST_F(TwoDrills, PriorityOneIsServedBeforePriorityTwo)
{
    // The smaller number wins. It is given to the slower station, so 363 cannot come from a
    // preference for the faster one.
    EXPECT_DOUBLE_EQ(prioritised("2", "1"), 13 + 7 * 50.0);
}

TEST_F(TwoDrills, AnAgentAssignedThroughItsTeamChoosesToo)
{
    // The transport now names the team instead of the member; a choice that ignored the priorities
    // and used the drill would give 272 instead.
    EXPECT_DOUBLE_EQ(prioritised("2", "1", true), 13 + 7 * 50.0);
}

TEST_F(TwoDrills, TheDrillWithPriorityOneTakesEveryShelf)
{
    // With the numbers swapped the result falls to 272, which shows that the priorities decide and
    // not the order of the units or transports.
    EXPECT_DOUBLE_EQ(prioritised("1", "2"), 13 + 7 * 37.0);
}

} // namespace
} // namespace quorvik::engine::convert
