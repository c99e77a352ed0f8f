#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/manager/plug_in_fixture.h"
#include "engine/plugins/units/base_plug_in_agent_on_unit.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using plug_in_testing::IdleBehaviour;

/// A stationary agent at the saw's port with an agent riding on its unit there, and a vehicle of another
/// definition that waits at a node; then the run's copy of them.
class PlugInCopyTest : public LineFixture
{
protected:
    PlugInCopyTest()
    {
        model.Locations().Set("saw.out"_sym, MakeRef<CpnLocation>(0, 0));
        model.Locations().Set("n2"_sym, MakeRef<CpnLocation>(10, 0));
        model.Ports().Add("saw.out"_sym, model.Make<Port>("saw.out"_sym, "saw.out"_sym, "saw.out"_sym,
                                                          model.GetLocation("saw.out"_sym), &saw, model));
        saw.AddPortId("saw.out"_sym);

        station_ = &hosted("st", stationaryInfo);
        station_->SetAgentType(AgentType::StationaryType);
        model.CreatePlugInStationaryTypeAgentPath(*station_, {way("out")}, 1, 10);
        manager = model.GetPlugInAgentManager(station_);
        unit = &dynamic_cast<BasePlugInFunctionUnit&>(
            *model.CreateBasePlugInFunctionUnitIfNA(*station_, "LOAD_UNIT"_sym, "saw.out"_sym));
        unit->AddAgentAction(shared);
        riding = model.Make<BasePlugInAgentOnUnit>(*station_, station_->SharedPlugIn(), *unit, model);
        unit->SetBasePlugInAgent(manager, riding);
        model.SetPlugInAgentManager(riding->Id(), manager);
        manager->GetAgentNode("saw.out"_sym)->SetBasePlugInFunctionUnit(unit, manager);

        vehicle = &hosted("v1", vehicleInfo);
        model.CreateMobileTypePlugInAgentPath(*vehicle, {way("drive")}, 1, 5, true);
        waitUnit = &dynamic_cast<BasePlugInFunctionUnit&>(
            *model.CreateBasePlugInFunctionUnitIfNA(*vehicle, "WAIT_UNIT"_sym, "n2"_sym));
        waitUnit->AddAgentAction(shared);

        for (const Ptr<PremiseElement> element :
             List<Ptr<PremiseElement>>{station_, riding, vehicle, manager, model.GetPlugInAgentManager(nullptr)})
            model.RegisterCpnElements(*element);
        complete();
    }

    BasePlugInAgent& hosted(std::string_view id, AgentInfo& info)
    {
        const Symbol name(id);
        BasePlugInAgent& made = *model.Make<BasePlugInAgent>(name, name, name, &info, &always, AgentType::Device,
                                                             ElementType::PlugInAgent, MakeRef<IdleBehaviour>(), model);
        model.BasePlugInAgents().Set(name, &made);
        return made;
    }

    static CvPlugInArc way(std::string_view id)
    {
        CvPlugInArc made;
        made.Id = Symbol(id);
        made.LayoutId = "L"_sym;
        made.CvPlugInNodes = {{"saw.out"_sym, "saw.out"_sym}, {"n2"_sym, "n2"_sym}};
        return made;
    }

    AgentInfo& stationaryInfo = *model.Make<AgentInfo>("feeder"_sym, "feeder"_sym, "feeder"_sym, "AdvancedAgv2"_sym,
                                                       ""_sym, model, ElementType::Agent);
    AgentInfo& vehicleInfo =
        *model.Make<AgentInfo>("agv"_sym, "agv"_sym, "agv"_sym, "AdvancedAgv2"_sym, ""_sym, model, ElementType::Agent);
    Ref<AgentAction> shared = MakeRef<AgentAction>(AgentActionCode::Load, "saw.out"_sym);
    Ptr<BasePlugInAgent> station_;
    Ptr<BasePlugInAgent> vehicle;
    Ptr<AgentManager> manager;
    Ptr<BasePlugInFunctionUnit> unit;
    Ptr<BasePlugInFunctionUnit> waitUnit;
    Ptr<BasePlugInAgentOnUnit> riding;
};

TEST_F(PlugInCopyTest, TheRunsCopyLinksUnitsNodesSystemsAndRidingAgentsAgain)
{
    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);

    // A system filed under two keys is copied once; the shared one is copied too.
    const Ptr<AgentManager> copy = run->GetPlugInAgentManager(run->GetBasePlugInAgent("st"_sym));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, manager);
    EXPECT_EQ(run->AgentManagers().At(riding->Id()), copy);
    EXPECT_EQ(copy->BasePlugInAgent(), run->GetBasePlugInAgent("st"_sym));
    const Ptr<AgentManager> common = run->GetPlugInAgentManager(nullptr);
    ASSERT_NE(common, nullptr);
    EXPECT_NE(common, model.GetPlugInAgentManager(nullptr));
    EXPECT_EQ(common->Nodes().Count(), 2);

    BasePlugInAgent& stationCopy = *run->GetBasePlugInAgent("st"_sym);
    const List<Ptr<BasePlugInFunctionUnit>>& units = *run->GetBasePlugInFunctionUnits(stationCopy);
    ASSERT_EQ(units.Count(), 1);
    const BasePlugInFunctionUnit& unitCopy = *units[0];
    EXPECT_NE(&unitCopy, unit.Get());
    EXPECT_EQ(unitCopy.PlugInAgentManager(), copy);
    const AgentNode& node = *copy->GetAgentNode("saw.out"_sym);
    EXPECT_EQ(node.BasePlugInFunctionUnit().Get(), &unitCopy);
    EXPECT_EQ(node.PlugInAgentManager(), copy);
    EXPECT_EQ(node.Place()->Owner().Get(), static_cast<const PremiseElement*>(&node));
    EXPECT_EQ(node.GetTransitionName("out"_sym), manager->GetAgentNode("saw.out"_sym)->GetTransitionName("out"_sym));

    // The riding agent is copied onto the unit's copy, with its own guards and the copied creator's behaviour.
    const Ptr<BasePlugInAgentOnUnit> ridingCopy = unitCopy.BasePlugInAgent();
    ASSERT_NE(ridingCopy, nullptr);
    EXPECT_NE(ridingCopy, riding);
    EXPECT_EQ(&ridingCopy->FunctionUnit(), &unitCopy);
    EXPECT_EQ(&ridingCopy->PlugIn(), &stationCopy.PlugIn());
    EXPECT_EQ(ridingCopy->LoadTransition().Owner().Get(), static_cast<PremiseElement*>(ridingCopy.Get()));

    // An action at units of two agents is one action in the copy.
    const List<Ptr<BasePlugInFunctionUnit>>& vehicleUnits =
        *run->GetBasePlugInFunctionUnits(*run->GetBasePlugInAgent("v1"_sym));
    ASSERT_EQ(vehicleUnits.Count(), 1);
    EXPECT_EQ(vehicleUnits[0]->AgentActions()[0], unitCopy.AgentActions()[0]);
    EXPECT_NE(unitCopy.AgentActions()[0], shared);
}

} // namespace
} // namespace quorvik::engine

namespace quorvik::engine {
namespace {

/// In the run's copy the agent on the unit loads the saw's parts onto the node at the port, from which the path
/// takes them one at a time towards n2, where the first stays.
class RidingCopyRunTest : public PlugInCopyTest
{
protected:
    RidingCopyRunTest()
    {
        // What the conversion does: every node of the system knows it, and the agent on the unit is joined to the
        // saw and to the node.
        manager->GetAgentNode("n2"_sym)->SetBasePlugInFunctionUnit(nullptr, manager);
        model.ConnectInputArc(riding->LoadTransition(), *saw.RoutedPlace());
        model.ConnectOutputArc(riding->LoadTransition(), *manager->GetAgentNode("saw.out"_sym)->Place());
    }

    static Ref<AgentAction> loadOfTwo()
    {
        const auto load = MakeRef<AgentAction>(AgentActionCode::Load, "saw.out"_sym);
        load->Worktime = 7;
        load->TransportWorks.push_back({.PartId = "blank"_sym, .Quantity = 2});
        return load;
    }
};

TEST_F(RidingCopyRunTest, ALoadPutsItsQuantityOnTheNodeAfterItsTimeAndTheNextWaitsWhileTheNodeIsFull)
{
    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    BasePlugInAgent& stationCopy = *run->GetBasePlugInAgent("st"_sym);
    BasePlugInAgentOnUnit& ridingCopy = *(*run->GetBasePlugInFunctionUnits(stationCopy))[0]->BasePlugInAgent();
    CpnPlace& routed = *run->GetStation("saw"_sym)->RoutedPlace();
    CpnPlace& node = *run->GetPlugInAgentManager(&stationCopy)->GetAgentNode("saw.out"_sym)->Place();
    for (int i = 0; i < 5; ++i)
        routed.Add(MakeRef<CpnToken>("blank"_sym, run->NextTokenCount(), CpnTokenType::Part), false);
    ridingCopy.AddAction(loadOfTwo(), 0);
    ridingCopy.AddAction(loadOfTwo(), 0);

    CpnKernel kernel(*run, 0.0);
    std::string timeline;
    std::string last;
    for (int at = 0; at < 60; ++at) {
        kernel.ScheduleTimeEvent(
            [&, at](double) {
                const std::string seen = fmt::format("{} at the saw, {} on the node, {}", routed.Tokens().Count(),
                                                     node.Tokens().Count(), static_cast<int>(ridingCopy.Status()));
                if (seen != std::exchange(last, seen))
                    timeline += fmt::format("{}{}: {}", timeline.empty() ? "" : "; ", at, seen);
            },
            at + 0.5, TIMER_LANE);
    }
    kernel.Simulate({}, [](double) {});

    // The first load ends after its 7 s with two parts on the node. The second takes its two, but the node keeps a
    // part until the path can take it on, and the first part stays at the end of the path: it goes on loading.
    constexpr int LOADING = static_cast<int>(AgentStatusCode::Loading);
    EXPECT_EQ(timeline, fmt::format("0: 5 at the saw, 0 on the node, {0}; 7: 3 at the saw, 2 on the node, {0}; "
                                    "17: 3 at the saw, 1 on the node, {0}",
                                    LOADING));
    ASSERT_EQ(ridingCopy.AssetInfo().Statuses.size(), 1U);
    EXPECT_EQ(ridingCopy.AssetInfo().Statuses[0].Status, LOADING);
    EXPECT_EQ(ridingCopy.AssetInfo().Statuses[0].SpanTime, 7.0);
    EXPECT_EQ(ridingCopy.CountLoadedPart(Symbol()), 2);
    EXPECT_EQ(ridingCopy.ActionSchedule().Count(), 1);
}

} // namespace
} // namespace quorvik::engine
