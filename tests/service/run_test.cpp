#include "service_fixture.h"

#include "models/results/log_mode.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <sstream>

namespace quorvik::service::testing {
namespace {

using RunTest = ServiceTest;

TEST_F(RunTest, AProjectRunsOnAWorkerAndComesBackCompleted)
{
    auto alice = SignIn("alice", false);
    const Ref<models::Project> project = test::ShelfFactory().Build();
    const auto result = MakeRef<models::RenderingResult>(models::ExecMode::All);
    Await(alice->ExecRenderingAsync(result, project, std::nullopt));
    EXPECT_EQ(result->RunningStatus, models::RunningStatus::Completed) << result->Message.value_or("");
    QVKService::ClearCache();

    std::ostringstream report;
    EXPECT_TRUE(Await(alice->WriteRenderingLogAsync(report, *result, models::LogMode::StatisticalData)));
    EXPECT_FALSE(report.str().empty());

    EXPECT_THROW(Await(alice->ExecRenderingAsync(nullptr, project, std::nullopt)), ArgumentError);
}

} // namespace
} // namespace quorvik::service::testing
