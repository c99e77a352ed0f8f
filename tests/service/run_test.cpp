#include "service_fixture.h"

#include "models/results/log_mode.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <atomic>
#include <sstream>
#include <thread>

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

/// A service replaced by another goes while its runs go on: a failure that a run ends with afterwards, which would
/// have been that service's last error, touches nothing of it.
TEST_F(RunTest, ARunThatFailsAfterItsServiceWentEndsAlone)
{
    auto alice = SignIn("alice", false);
    const Ref<models::Project> project = test::ShelfFactory().Build();
    const auto result = MakeRef<models::RenderingResult>(models::ExecMode::Minimum);
    std::atomic<bool> serviceGone = false;
    result->MessageReceived.Add([&](const models::RenderingResult&, models::RenderingEventArgs args) {
        if (args.RunningStatus != models::RunningStatus::Started)
            return;
        while (!serviceGone)
            std::this_thread::yield();
        throw Error("A subscriber failed.");
    });
    QCoro::Task<> run = alice->ExecRenderingAsync(result, project, std::nullopt);
    alice.reset();
    serviceGone = true;
    Await(std::move(run));
    EXPECT_EQ(result->RunningStatus, models::RunningStatus::Aborted);
    QVKService::ClearCache();
}

} // namespace
} // namespace quorvik::service::testing
