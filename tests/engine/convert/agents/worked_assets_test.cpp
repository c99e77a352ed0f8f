#include "agent_fixture.h"

#include "engine/run/project_converter.h"
#include "engine/run/qvx_service.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

namespace quorvik::engine::convert {
namespace {

using models::ExecMode;
using models::RunningStatus;

/// The shelves of the first factory with Ann, who works twice as fast as the standard, at the saw.
class WorkedAssets : public testing::Test
{
protected:
    WorkedAssets()
    {
        factory.Member("Ann").Assign("Ann", "Cut");
        factory.MemberNamed("Ann").Agent()->SetProperties(fixture::makeProperties({{"DOUBLE", "Rating", "2"}}));
    }

    models::RenderingResult& run()
    {
        QVXService facade(ProjectConverter());
        facade.Execute(factory.Build().Get(), {}, result);
        EXPECT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
        return result;
    }

    test::FactoryBuilder factory = test::ShelfFactory();
    models::RenderingResult result{ExecMode::Minimum};
};

TEST_F(WorkedAssets, AWorkerOfRatingTwoCutsInHalfTheTime)
{
    // 13 / 2 for the first board, then the drill sets the pace.
    EXPECT_EQ(run().BaseResult->Period, 6.5 + 7 * 37.0);
    EXPECT_EQ(result.BaseResult->Production, 7);
}

TEST_F(WorkedAssets, APlannedMaintenanceOfTheSawHoldsBackTheFirstBoard)
{
    factory.Build()->SetDesc("The saw is serviced first thing.\n#MAINTENANCEPLANS\n"
                             "Saw,0001/01/01 00:00:00,0001/01/01 00:00:30,,0,Team,1");
    EXPECT_EQ(run().BaseResult->Period, 30 + 6.5 + 7 * 37.0);
}

} // namespace
} // namespace quorvik::engine::convert
