#include "agent_fixture.h"

#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/conveyor.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_model.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/run/project_converter.h"
#include "engine/run/qvx_service.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <cmath>

namespace quorvik::engine::convert {
namespace {

using models::ExecMode;
using models::RunningStatus;

/// The shelves of the first factory with a belt from the saw to the drill in place of the tunnel.
class ConveyorConversion : public testing::Test
{
protected:
    ConveyorConversion()
    {
        factory.Place("Saw", 0, 0).Place("Drill", 20, 0);
        factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in").Path({"Saw-out", "Drill-in"});
        factory.Member("Belt", 1, "BeltConveyor").Transport("Cut", "Bore", std::nullopt, "Belt");
        models::Agent& belt = *factory.MemberNamed("Belt").Agent();
        belt.SetProperties(fixture::makeProperties({{"DOUBLE", "Pitch", "4"}, {"DOUBLE", "Speed", "2"}}));
        belt.SetOperationArea(List<Ref<models::Arc>>{factory.PointNamed("Saw-out").Arcs().front()});
    }

    std::unique_ptr<CpnModel> convert()
    {
        models::RenderingResult converted(ExecMode::Minimum);
        return ProjectConverter()({}, *factory.Build(), converted);
    }

    test::FactoryBuilder factory = test::ShelfFactory();
};

/// The ports lie at (0.5, 0.5) and (20.5, 0): 20.006 m apart, so the 4 m pitch gives six cells of 3.334375 m. The
/// cells are laid in the whole degrees of the direction, 359, which makes each step (3.33387, -0.05819) after
/// rounding; they are crossed at 2 m/s.
const double CELL_TIME = std::hypot(3.33387, 0.05819) / 2;

TEST_F(ConveyorConversion, TheBeltIsLaidAlongItsArcWithAUnitAtEachStation)
{
    const std::unique_ptr<CpnModel> model = convert();
    ASSERT_EQ(model->Conveyors().Count(), 1);
    const Conveyor& belt = *model->Conveyors().begin()->second;
    EXPECT_EQ(belt.Name(), "Belt"_sym);
    EXPECT_EQ(belt.OutputId(), "0.0"_sym);
    ASSERT_EQ(belt.Transitions().Count(), 6);
    for (const Ptr<CpnTransition> cell : belt.Transitions())
        EXPECT_DOUBLE_EQ(cell->FiringTime(), CELL_TIME);

    // The transport found no units at the stations' ports, so each got one: loading at the saw, unloading at the
    // drill, both for the boards the saw cuts for the drill.
    List<std::string> units;
    for (const auto& [id, node] : belt.Nodes())
        if (const auto mapped = node->GetMappedAgentUnits(belt.Id()))
            for (const Ptr<AgentUnit> unit : *mapped)
                units.push_back(fmt::format("{} {} {}/{} {}", id, unit->UnitType(), unit->LoadTable().Count(),
                                            unit->UnloadTable().Count(), unit->OwnerId()));
    EXPECT_EQ(units, (List<std::string>{"0\tSaw-out LOAD/UNLOAD_UNIT 1/0 0\tSaw",
                                        "0\tDrill-in LOAD/UNLOAD_UNIT 0/1 0\tDrill"}));
}

TEST_F(ConveyorConversion, TheBoardsRideTheBeltToTheDrill)
{
    QVXService facade(ProjectConverter());
    models::RenderingResult result(ExecMode::Minimum);
    facade.Execute(factory.Build().Get(), {}, result);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 7);
    // The first board is cut at 13 s and crosses in six cells; the later ones are at the drill before it is free.
    EXPECT_DOUBLE_EQ(result.BaseResult->Period, 13 + 6 * CELL_TIME + 7 * 37.0);
}

} // namespace
} // namespace quorvik::engine::convert
