#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using CostMembers = LineFixture;

/// A member is shown by its group, its name and the part of its id that names it within its team.
TEST_F(CostMembers, AnIdWithoutATeamIsShownWhole)
{
    WorkStation& welder = station("welder", 10);
    makeBlanks(1, 10);
    Worker& ann = worker("ann", 0);
    Worker& bob = worker("crew\tbob", 0);
    operate("sta.0", place("weld", welder, 60), {{{ann, bob}}}, {});
    connect();

    CostCalcData costs;
    costs.Create("weld"_sym, {&welder});
    models::RenderingResult result(models::ExecMode::Cost);
    costs.OutputCostData(model, result);

    const models::ProcessInfo& welding = *result.Summary.Processes.back();
    ASSERT_EQ(welding.StationActInfos.Count(), 1);
    EXPECT_THAT(welding.StationActInfos.begin()->second.Members,
                testing::ElementsAre("always.ann(ann)", "always.crew\tbob(bob)"));
}

} // namespace
} // namespace quorvik::engine
