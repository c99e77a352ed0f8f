#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace quorvik::engine::proof {
namespace {

namespace fs = std::filesystem;
using models::RunningStatus;
using namespace std::chrono_literals;

/// A run told to stop by another thread while it reports its progress ends as cancelled, without key figures, and
/// says so to its subscribers. Under the thread sanitizer this shows that the two threads share nothing unguarded.
TEST(Cancellation, ARunStoppedFromAnotherThreadWhileItReportsItsProgressEndsAsCancelled)
{
    // Far more shelves than the run can make before the cancel reaches it.
    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 100000);
    const Ref<models::Project> project = factory.Build();
    const fs::path folder = fs::temp_directory_path() / ("quorvik-cancellation-" + std::to_string(::getpid()));
    RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = "cancellation", .SlotFolder = folder},
                         ProjectConverter());

    models::RenderingResult result(models::ExecMode::All);
    std::mutex mutex;
    std::vector<RunningStatus> seen;
    std::promise<void> simulating;
    result.MessageReceived.Add([&](const models::RenderingResult& /*sender*/, models::RenderingEventArgs args) {
        const std::lock_guard lock(mutex);
        // The first report from inside the simulation comes once the model is converted and its clock started.
        if (args.RunningStatus == RunningStatus::Running && std::ranges::count(seen, RunningStatus::Running) == 0)
            simulating.set_value();
        seen.push_back(args.RunningStatus);
    });

    std::future<std::optional<std::string>> run =
        std::async(std::launch::async, [&] { return protocol.Execute(result, *project); });
    ASSERT_EQ(simulating.get_future().wait_for(120s), std::future_status::ready) << "the run never reported";
    result.Cancel();
    ASSERT_EQ(run.wait_for(60s), std::future_status::ready) << "the run goes on after its cancel";

    EXPECT_FALSE(run.get());
    EXPECT_EQ(result.RunningStatus, RunningStatus::Cancelled);
    EXPECT_FALSE(result.BaseResult);
    const std::lock_guard lock(mutex);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), RunningStatus::Started);
    EXPECT_EQ(seen.back(), RunningStatus::Cancelled);
    fs::remove_all(folder);
}

} // namespace
} // namespace quorvik::engine::proof
