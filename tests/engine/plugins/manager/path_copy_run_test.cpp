#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/manager/plug_in_fixture.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using plug_in_testing::IdleBehaviour;

/// A stationary agent's path for parts from a over b and c to d: 10 m from a to b in cells of 4 m, then 4 m to
/// each of c and d, at 2 m/s. Parts may gather at a; the unit at c holds what it has until it is let go.
class PathCopyRunTest : public LineFixture
{
protected:
    PathCopyRunTest()
    {
        for (const auto& [id, x] : {std::pair{"a", 0.0}, std::pair{"b", 10.0}, std::pair{"c", 14.0}, {"d", 18.0}})
            model.Locations().Set(Symbol(id), MakeRef<CpnLocation>(x, 0));
        BasePlugInAgent& feeder = *model.Make<BasePlugInAgent>("feeder"_sym, "feeder"_sym, "feeder"_sym, &info, &always,
                                                               AgentType::StationaryType, ElementType::PlugInAgent,
                                                               MakeRef<IdleBehaviour>(), model);
        model.BasePlugInAgents().Set(feeder.Id(), &feeder);
        model.CreateBasePlugInFunctionUnitIfNA(feeder, "WAIT_UNIT"_sym, "a"_sym)->SetEnableWaitAgentCount(-1);
        BasePlugInFunctionUnit& gate = dynamic_cast<BasePlugInFunctionUnit&>(
            *model.CreateBasePlugInFunctionUnitIfNA(feeder, "LOAD_UNIT"_sym, "c"_sym));

        CvPlugInArc way;
        way.Id = "way"_sym;
        way.LayoutId = "L"_sym;
        way.CvPlugInNodes = {{"a"_sym, "a"_sym}, {"b"_sym, "b"_sym}, {"c"_sym, "c"_sym}, {"d"_sym, "d"_sym}};
        model.CreatePlugInStationaryTypeAgentPath(feeder, {way}, 2, 4);
        AgentManager& manager = *model.GetPlugInAgentManager(&feeder);
        for (const auto& [nodeId, node] : manager.Nodes())
            node->SetBasePlugInFunctionUnit(nodeId == "c"_sym ? &gate : nullptr, &manager);
        model.RegisterCpnElements(feeder);
        model.RegisterCpnElements(manager);
        complete();
    }

    AgentInfo& info = *model.Make<AgentInfo>("feeder"_sym, "feeder"_sym, "feeder"_sym, "AdvancedAgv2"_sym, ""_sym,
                                             model, ElementType::Agent);
};

TEST_F(PathCopyRunTest, InTheRunsCopyPartsGoCellByCellAndQueueBehindABlockedOne)
{
    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model.Clone(result);
    AgentManager& path = *run->GetPlugInAgentManager(run->GetBasePlugInAgent("feeder"_sym));
    const auto nodePlace = [&](std::string_view id) -> CpnPlace& { return *path.GetAgentNode(Symbol(id))->Place(); };

    // The stretch from a to b: three cells, each taking 3.33333 m at 2 m/s.
    List<double> firingTimes;
    for (const Ptr<CpnTransition> transition : path.Transitions()) {
        if (transition->Name().Text().starts_with("feeder.AgentManager.a-b."))
            firingTimes.push_back(transition->FiringTime());
    }
    EXPECT_EQ(firingTimes, (List<double>{1.666665, 1.666665, 1.666665}));

    const auto part = [&](std::string_view name, CpnPlace& place, double inputTime) {
        const auto token = MakeRef<CpnToken>(Symbol(name), run->NextTokenCount(), CpnTokenType::Part);
        token->SetInputTime(inputTime);
        place.Add(token, false);
        return token;
    };
    part("blocker", nodePlace("c"), 0.5);
    const Ref<CpnToken> first = part("first", nodePlace("a"), 1);
    const Ref<CpnToken> second = part("second", nodePlace("a"), 2);

    CpnKernel kernel(*run, 0.0);
    CpnTransition& leaveA = *path.GetAgentNode("a"_sym)->Path().At("way"_sym);
    CpnTransition& leaveC = *path.GetAgentNode("c"_sym)->Path().At("way"_sym);
    run->WaitUntil(leaveA, 0);
    kernel.ScheduleTimeEvent(
        [&](double now) {
            path.GetAgentNode("c"_sym)->UpdateFunctionUnitEnableMovingStatus(true);
            run->WaitUntil(leaveC, now);
        },
        20, TIMER_LANE);

    const auto where = [&](const CpnToken& token) {
        for (const std::string_view node : {"a", "b", "c", "d"}) {
            if (token.Place().Get() == &nodePlace(node))
                return std::string(node);
        }
        return "cell " + token.Place()->Name().Text().substr(token.Place()->Name().Text().size() - 1);
    };
    std::string timeline;
    std::string last;
    for (int at = 0; at < 40; ++at) {
        kernel.ScheduleTimeEvent(
            [&, at](double) {
                const std::string seen = where(*first) + " / " + where(*second);
                if (seen != std::exchange(last, seen))
                    timeline += fmt::format("{}{}: {}", timeline.empty() ? "" : ", ", at, seen);
            },
            at + 0.5, TIMER_LANE);
    }
    kernel.Simulate({}, [](double) {});

    // The first waits at b for the blocker to leave c, and the second behind it in the last cell; when the gate at
    // c lets the blocker go at 20, it reaches d at 22 and both follow on at once.
    EXPECT_EQ(timeline, "0: a / a, 2: cell 1 / a, 3: cell 2 / cell 1, 5: b / cell 2, 22: c / b");
    EXPECT_EQ(nodePlace("d").Tokens().Count(), 1);
}

} // namespace
} // namespace quorvik::engine
