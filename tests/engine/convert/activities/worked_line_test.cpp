#include "engine/run/project_converter.h"
#include "engine/run/qvx_service.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::engine::convert {
namespace {

using models::ExecMode;
using models::RunningStatus;

/// The shelves of the first factory, run through the whole conversion.
void run(test::FactoryBuilder& factory, models::RenderingResult& result)
{
    QVXService facade(ProjectConverter());
    facade.Execute(factory.Build().Get(), {}, result);
}

TEST(WorkedLine, OneWorkerCutsAndBoresEveryShelf)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Member("Ann").Assign("Ann", "Cut").Assign("Ann", "Bore");
    models::RenderingResult result(ExecMode::Minimum);
    run(factory, result);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 7);
    // One pair of hands does all 7 x (13 + 37) seconds of work.
    EXPECT_GE(result.BaseResult->Period, 350.0);
}

TEST(WorkedLine, AWorkerCarriesTheBoards)
{
    test::FactoryBuilder factory = test::ShelfFactory();
    factory.Member("Ann").Transport("Cut", "Bore", 5, "Ann");
    models::RenderingResult result(ExecMode::Minimum);
    run(factory, result);
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 7);
    // The first board reaches the drill 5 s after it is cut; each later one is there before the drill is free.
    EXPECT_EQ(result.BaseResult->Period, 13 + 5 + 7 * 37.0);
}

} // namespace
} // namespace quorvik::engine::convert
