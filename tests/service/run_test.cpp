/*
 * Runs a project through a signed-in client and judges the run by the result object it was given.
 * One test takes a run to completion and then writes its log; the other has a message subscriber
 * throw, once with the client still there and once with it destroyed in mid-run. Both sign in
 * without the hub and clear the service's static cache after a run.
 */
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

/// A run that fails tells its service, unless that service was replaced by another and went while the run went on:
/// then the failure touches nothing of it.
TEST_F(RunTest, ARunThatFailsTellsItsServiceOnlyWhileTheServiceIsThere)
{
    for (const bool serviceGoes : {false, true}) {
        SCOPED_TRACE(serviceGoes ? "the service goes while the run goes on" : "the service stays");
        auto alice = SignIn("alice", false);
        const Ref<models::Project> project = test::ShelfFactory().Build();
        const auto result = MakeRef<models::RenderingResult>(models::ExecMode::Minimum);
        // True from the start when the service stays, so the subscriber throws at once. False when
        // it goes, which holds the run at Started until the service has been destroyed.
        std::atomic<bool> mayFail = !serviceGoes;
        result->MessageReceived.Add([&](const models::RenderingResult&, models::RenderingEventArgs args) {
            if (args.RunningStatus != models::RunningStatus::Started)
                return;
            // The run must call this on a thread other than the test's; on that one the loop would
            // keep mayFail from ever being set.
            while (!mayFail)
                std::this_thread::yield();
            throw Error("A subscriber failed.");
        });
        QCoro::Task<> run = alice->ExecRenderingAsync(result, project, std::nullopt);
        if (serviceGoes)
            alice.reset();
        mayFail = true;
        Await(std::move(run));
        EXPECT_EQ(result->RunningStatus, models::RunningStatus::Aborted);
        // On the second pass alice is null, and only the result can show the failure.
        if (alice) {
            ASSERT_TRUE(alice->LastError());
            EXPECT_EQ(alice->LastError()->Messages().back(), "A subscriber failed.");
        }
        QVKService::ClearCache();
    }
}

} // namespace
} // namespace quorvik::service::testing
