/*
 * Checks the way of a run from the request to its result, at three levels: QVXService converts a
 * project and simulates it, RunProtocol adds notifications, the reuse of converted models and the
 * wait for a slot, and RunSlots limits how many runs go at once. A LineConverter takes the place
 * of the real conversion, so the outcome of a completed run is known and conversions can be
 * counted. Tests take slots through a RunSlots with the same folder and name as the protocol's
 * policy, which is how they make a run wait. Tests with threads steer them through atomics set in
 * message handlers.
 */
#include "engine/run/line_converter.h"
#include "engine/run/qvx_service.h"
#include "engine/run/run_protocol.h"
#include "engine/run/run_slots.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvik::engine {
namespace {

using models::ExecMode;
using models::RunningStatus;
using testing::Each;
using testing::ElementsAre;
using testing::StartsWith;

/// What one run told its subscribers.
struct Notifications
{
    // The handler keeps `this`, so the object must stay where it is for as long as the result may
    // send messages. It only appends, so `Seen` holds the messages in the order they came.
    explicit Notifications(models::RenderingResult& result)
    {
        result.MessageReceived.Add([this](const models::RenderingResult& /*sender*/, models::RenderingEventArgs args) {
            Seen.emplace_back(args.RunningStatus, args.Time);
        });
    }
    List<std::pair<RunningStatus, double>> Seen;
};

class RunProtocolTest : public testing::Test
{
protected:
    // The folder is named after the process id so that test programs running at the same time do
    // not take each other's slots. It is not created here; tests that need it beforehand do so
    // themselves.
    RunProtocolTest()
    {
        project->SetId(7);
        folder = std::filesystem::temp_directory_path() / ("quorvik-run-test-" + std::to_string(::getpid()));
    }
    // Takes the slot files away so that the next test starts afresh. A folder that was not made is
    // no error for remove_all.
    ~RunProtocolTest() override { std::filesystem::remove_all(folder); }

    // The name and folder match those that the tests give their own RunSlots, so both compete for
    // the same slots. A thread count of 0 stands for no limit.
    RunPolicy policy(int threads = 1) const
    {
        return {.MaxThreadsOfReactor = threads, .SemaphoreName = "slots", .SlotFolder = folder};
    }

    /// A one-cut shelf line with a seed of its own and an id, so that a protocol may keep its converted model.
    static Ref<models::Project> seededShelf()
    {
        test::FactoryBuilder factory;
        factory.Product("Shelf").Step("Cut", "Saw", 13).Order("Shelf", 1).Seed(5);
        const Ref<models::Project> shelf = factory.Build();
        shelf->SetId(9);
        return shelf;
    }

    // The functions that it hands out point back to it, so it has to outlive every facade and
    // protocol that uses them; those are local to the tests and end first.
    LineConverter line;
    Ref<models::Project> project = test::ShelfFactory().Build();
    std::filesystem::path folder;
};

// S1 finishes its pieces at 10, 20 and 30 s. S2 needs 20 s for each and works from 10 to 30, 30 to
// 50 and 50 to 70, so the run ends at 70 s.
TEST_F(RunProtocolTest, TheFacadeRunsTheLineToItsGoalAndSumsItUp)
{
    QVXService facade(line.Function());
    models::RenderingResult result(ExecMode::All);
    const double end = facade.Execute(project.Get(), {}, result);

    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(end, 70.0);
    ExpectTheLineSummedUp(result);
    // The last part and status samples fall on the end; the parts have all left by then.
    EXPECT_EQ(result.PartLogs.At(Workshop::LayoutId()).Back().Time, 70.0);
    EXPECT_TRUE(result.PartLogs.At(Workshop::LayoutId()).Back().Parts.empty());
    EXPECT_EQ(result.StatusLogs.At(Workshop::LayoutId()).back().Time, 70.0);
}

// In this mode no sample is taken on the way, so the logs and products stay empty and the one time
// in the summary is the end, 70 s. The key figures must be the same as in a full run.
TEST_F(RunProtocolTest, KeyFiguresAloneNeedNoLogs)
{
    QVXService facade(line.Function());
    models::RenderingResult result(ExecMode::Minimum);
    facade.Execute(project.Get(), {}, result);

    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    EXPECT_EQ(result.BaseResult->Production, 3);
    EXPECT_EQ(result.BaseResult->Period, 70.0);
    EXPECT_TRUE(result.PartLogs.IsEmpty());
    EXPECT_TRUE(result.StatusLogs.IsEmpty());
    EXPECT_TRUE(result.Summary.Products.IsEmpty());
    EXPECT_THAT(result.Summary.Times, ElementsAre(70.0));
}

// A null project on a facade that has converted nothing does not throw. The call returns 0 and the
// result carries the abort and its message.
TEST_F(RunProtocolTest, AFacadeWithoutAModelAborts)
{
    QVXService facade(line.Function());
    models::RenderingResult result(ExecMode::All);
    EXPECT_EQ(facade.Execute(nullptr, {}, result), 0.0);
    EXPECT_EQ(result.RunningStatus, RunningStatus::Aborted);
    EXPECT_THAT(result.Message.value_or(""), StartsWith("Base project is null."));
}

TEST_F(RunProtocolTest, AConversionThatGivesNoModelLeavesNoModelToRun)
{
    bool givesNothing = false;
    const ConvertFunction convert = line.Function();
    // The line is still converted, but its model is thrown away when `givesNothing` is set. One
    // facade can so be given a good conversion first and an empty one after it.
    QVXService facade([&](const std::stop_token& token, models::Project& converted, models::RenderingResult& result,
                          std::optional<std::int64_t> room) {
        std::unique_ptr<CpnModel> model = convert(token, converted, result, room);
        return givesNothing ? nullptr : std::move(model);
    });
    models::RenderingResult first(ExecMode::All);
    facade.Execute(project.Get(), {}, first);
    ASSERT_EQ(first.RunningStatus, RunningStatus::Completed) << first.Message.value_or("");

    // The model of the first project must not be simulated for the second.
    givesNothing = true;
    models::RenderingResult second(ExecMode::All);
    facade.Execute(project.Get(), {}, second);
    EXPECT_EQ(second.RunningStatus, RunningStatus::Aborted);
    EXPECT_THAT(second.Message.value_or(""), StartsWith("Base project is null."));
    // The empty conversion must also clear what the facade had before, or a later call could still
    // run the first model.
    EXPECT_FALSE(facade.HasConverted());
}

// A missing or empty result gives 0. With samples at 12, 14 and 13 the latest, 14, counts. Once
// there is a period it wins even when it is smaller, as 5 is here.
TEST_F(RunProtocolTest, TheLastTimeIsThePeriodOrElseTheLatestSample)
{
    models::RenderingResult result(ExecMode::All);
    EXPECT_EQ(QVXService::getLastSimulationTime(nullptr), 0.0);
    EXPECT_EQ(QVXService::getLastSimulationTime(&result), 0.0);
    result.PartLogs.GetOrAdd("A"_sym).Add(12.0);
    result.StatusLogs.GetOrAdd("A"_sym).emplace_back(14.0);
    result.Summary.Times = {0.0, 13.0};
    EXPECT_EQ(QVXService::getLastSimulationTime(&result), 14.0);
    result.BaseResult.emplace().Period = 5.0;
    EXPECT_EQ(QVXService::getLastSimulationTime(&result), 5.0);
}

TEST_F(RunProtocolTest, ARunIsStartedRunningAndCompletedAtItsEnd)
{
    RunProtocol protocol(policy(), line.Function());
    models::RenderingResult result(ExecMode::All);
    const Notifications notifications(result);
    // Execute returns an optional text, which is empty here; how the run went is read from the
    // result's status.
    EXPECT_FALSE(protocol.Execute(result, *project));

    EXPECT_EQ(result.RunningStatus, RunningStatus::Completed);
    ASSERT_EQ(notifications.Seen.Count(), 3);
    // Start and running are both reported at 0 s, and the completion at the 70 s where the line
    // ends.
    EXPECT_EQ(notifications.Seen[0], std::pair(RunningStatus::Started, 0.0));
    EXPECT_EQ(notifications.Seen[1], std::pair(RunningStatus::Running, 0.0));
    EXPECT_EQ(notifications.Seen[2], std::pair(RunningStatus::Completed, 70.0));
}

// The cancel is seen before any work begins: the status changes, but no subscriber is told and the
// converter is not called. A run cancelled during its wait, further down, does send messages.
TEST_F(RunProtocolTest, ARunCancelledBeforehandConvertsNothingAndSaysNothing)
{
    RunProtocol protocol(policy(), line.Function());
    models::RenderingResult result(ExecMode::All);
    const Notifications notifications(result);
    result.Cancel();
    EXPECT_FALSE(protocol.Execute(result, *project));

    EXPECT_EQ(result.RunningStatus, RunningStatus::Cancelled);
    EXPECT_TRUE(notifications.Seen.empty());
    EXPECT_EQ(line.Conversions, 0);
}

// A seed in the project is used unchanged. Without one a seed is drawn between 0 and 2147483646,
// which leaves out the largest 32-bit number.
TEST_F(RunProtocolTest, TheSeedOfTheRunParametersIsTakenAsItStands)
{
    test::FactoryBuilder factory;
    factory.Product("Shelf").Step("Cut", "Saw", 13).Order("Shelf", 1).Seed(4711);
    EXPECT_EQ(RunProtocol::DrawSeed(*factory.Build()), 4711);
    const int drawn = RunProtocol::DrawSeed(*test::ShelfFactory().Build());
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 2147483646);
}

TEST_F(RunProtocolTest, AnUnchangedProjectReusesItsModelAndItsLayouts)
{
    const Ref<models::Project> seeded = seededShelf();
    RunProtocol protocol(policy(), line.Function());

    models::RenderingResult first(ExecMode::All);
    protocol.Execute(first, *seeded);
    models::RenderingResult second(ExecMode::All);
    protocol.Execute(second, *seeded);

    // The second run did not call the converter, which is what fills in the layouts. That they are
    // there all the same shows that they are kept together with the model.
    EXPECT_EQ(line.Conversions, 1);
    EXPECT_EQ(second.RunningStatus, RunningStatus::Completed);
    EXPECT_EQ(second.Layouts.Count(), 1);
    EXPECT_EQ(protocol.CachedCount(), 1);

    // Another cost setting needs another model.
    models::RenderingResult costless(ExecMode::PartLog);
    // The same project asked for in another mode does not get the kept model, so the count goes up
    // to 2.
    protocol.Execute(costless, *seeded);
    EXPECT_EQ(line.Conversions, 2);
}

TEST_F(RunProtocolTest, AProjectGivenUpGoesOnceConvertedUnlessItsModelIsKept)
{
    for (const int threads : {0, 1}) {
        SCOPED_TRACE(threads);
        RunProtocol protocol(policy(threads), line.Function());
        Ref<models::Project> seeded = seededShelf();
        // A weak reference tells whether the project still exists without keeping it alive.
        const WeakRef<models::Project> given(seeded);
        models::RenderingResult result(ExecMode::All);
        List<bool> goneWhileRunning;
        result.MessageReceived.Add([&](const models::RenderingResult& /*sender*/, models::RenderingEventArgs args) {
            // The check is made at the Running message, as the conversion is over by then and no
            // longer needs the project.
            if (args.RunningStatus == RunningStatus::Running)
                goneWhileRunning.push_back(!given);
        });
        // The test's one strong reference is moved in, so from here on the protocol alone decides
        // how long the project lives.
        EXPECT_FALSE(protocol.Execute(result, std::move(seeded)));

        EXPECT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
        EXPECT_EQ(result.BaseResult->Period, 70.0);
        // A model kept for the next runs needs the project to the end, for the hash that they compare.
        ASSERT_FALSE(goneWhileRunning.empty());
        // With 0 threads no model is kept and the project must be gone in each message; with 1 it
        // must still be there in each.
        EXPECT_THAT(goneWhileRunning, Each(threads == 0));
        EXPECT_EQ(protocol.CachedCount(), threads);
        // In both cases the project is gone once the run is over, so a kept model does not hold on
        // to it.
        EXPECT_FALSE(given);
    }
}

TEST_F(RunProtocolTest, AnEditedModuleProjectIsConvertedAgain)
{
    const Ref<models::Project> plant = seededShelf();
    const auto cell = MakeRef<models::Project>("Cell");
    models::Station& robot = *cell->Layouts().AddNew("Floor")->Stations().AddNew("Robot");
    // The plant reaches the robot only through this module, which refers to a project of its own.
    // An edit there leaves the plant's own settings as they were.
    const Ref<models::Module> module = plant->Modules().AddNew("Cell");
    module->SetProject(cell);
    module->SetLayout(plant->Layouts()[0].Get());
    RunProtocol protocol(policy(), line.Function());

    models::RenderingResult first(ExecMode::All);
    protocol.Execute(first, *plant);
    models::RenderingResult unchanged(ExecMode::All);
    protocol.Execute(unchanged, *plant);
    // Shows first that the plant does reuse its model when nothing changes, so that the second
    // conversion further down can be put down to the edit.
    EXPECT_EQ(line.Conversions, 1);

    // The plant's own document names the module's project only by its number.
    robot.SetH(4);
    models::RenderingResult edited(ExecMode::All);
    protocol.Execute(edited, *plant);
    EXPECT_EQ(line.Conversions, 2);
}

TEST_F(RunProtocolTest, APatchedOrFailedConversionIsNeverReused)
{
    const Ref<models::Project> seeded = seededShelf();
    RunProtocol protocol(policy(), line.Function());

    models::RenderingResult plain(ExecMode::All);
    protocol.Execute(plain, *seeded);
    models::RenderingResult patched(ExecMode::All);
    protocol.Execute(patched, *seeded, R"([{"op":"replace","path":"/name","value":"Other"}])");
    models::RenderingResult again(ExecMode::All);
    protocol.Execute(again, *seeded);
    // One conversion for each run: the patched run does not take the plain model, and the run
    // after it does not take the patched one. The same figures as in the first run confirm that
    // the patch left no trace.
    EXPECT_EQ(line.Conversions, 3);
    EXPECT_EQ(again.BaseResult->Production, plain.BaseResult->Production);
    EXPECT_EQ(again.Summary.Times, plain.Summary.Times);

    line.Fails = true;
    models::RenderingResult failed(ExecMode::All);
    // The hash has not changed, but the model that failed to convert must not be taken for the old one.
    seeded->SetName("Renamed");
    // A failed conversion does not come back as a returned text either; it shows as an aborted
    // status with a message in the result.
    EXPECT_FALSE(protocol.Execute(failed, *seeded));
    EXPECT_EQ(failed.RunningStatus, RunningStatus::Aborted);
    EXPECT_THAT(failed.Message.value_or(""), StartsWith("The project cannot be converted."));
    seeded->SetName("Factory");
    models::RenderingResult afterFailure(ExecMode::All);
    protocol.Execute(afterFailure, *seeded);
    // `Fails` is still set, so a run that took a kept model would end as completed. The abort and
    // the fifth conversion show that this one was converted anew.
    EXPECT_EQ(afterFailure.RunningStatus, RunningStatus::Aborted);
    EXPECT_EQ(line.Conversions, 5);
}

// The one slot is held by the test for the whole run. A protocol without a limit does not ask for
// it, so its first message is Started and not Waiting, and no model is kept afterwards.
TEST_F(RunProtocolTest, WithoutALimitNothingIsCachedAndNothingWaits)
{
    RunProtocol protocol(policy(0), line.Function());
    const RunSlots slots(folder, "slots", 1);
    const std::optional<RunSlot> held = slots.TryTake();
    models::RenderingResult result(ExecMode::Minimum);
    const Notifications notifications(result);
    protocol.Execute(result, *project);
    EXPECT_EQ(result.RunningStatus, RunningStatus::Completed);
    EXPECT_EQ(notifications.Seen.front().first, RunningStatus::Started);
    EXPECT_EQ(protocol.CachedCount(), 0);
}

// The two policies differ only in `EndsWithProcess`, so the setting may change how models are
// disposed of but not what a run gives.
TEST_F(RunProtocolTest, ARunOfAProcessThatEndsWithItGivesTheSameResult)
{
    RunPolicy ending = policy(0);
    ending.EndsWithProcess = true;
    models::RenderingResult freed(ExecMode::All);
    RunProtocol(policy(0), line.Function()).Execute(freed, *project);
    models::RenderingResult left(ExecMode::All);
    RunProtocol(ending, line.Function()).Execute(left, *project);

    ASSERT_EQ(left.RunningStatus, RunningStatus::Completed);
    EXPECT_EQ(left.BaseResult->Production, freed.BaseResult->Production);
    EXPECT_EQ(left.Summary.Times, freed.Summary.Times);

    // A facade that runs again works on a copy of its own each time.
    QVXService facade(line.Function());
    facade.LeaveModelsToExit();
    models::RenderingResult first(ExecMode::All);
    facade.Execute(project.Get(), {}, first);
    models::RenderingResult second(ExecMode::All);
    // Null is accepted here, unlike on a fresh facade, because the first call left a converted
    // model to run again. The equal times show that the first run did not use that model up.
    facade.Execute(nullptr, {}, second);
    EXPECT_EQ(second.RunningStatus, RunningStatus::Completed);
    EXPECT_EQ(second.Summary.Times, freed.Summary.Times);
}

TEST_F(RunProtocolTest, ARunWaitsForTheSlotAndSaysSo)
{
    RunProtocol protocol(policy(), line.Function());
    const RunSlots slots(folder, "slots", 1);
    // Not const, because the test gives the slot back by resetting it. It is taken before the run
    // starts, so the run is bound to find none free.
    std::optional<RunSlot> held = slots.TryTake();
    ASSERT_TRUE(held && held->IsShared());

    models::RenderingResult result(ExecMode::Minimum);
    // The handler is called from the run's thread while the test reads the flag from its own, so
    // it has to be atomic.
    std::atomic<bool> isWaiting = false;
    result.MessageReceived.Add([&](const models::RenderingResult&, models::RenderingEventArgs args) {
        if (args.RunningStatus == RunningStatus::Waiting)
            isWaiting = true;
    });
    std::thread run([&] { protocol.Execute(result, *project); });
    // The result itself is the run's own until it ends: only what it tells its subscribers may be read meanwhile.
    while (!isWaiting)
        std::this_thread::yield();
    // Giving the slot back is what lets the run go on; a join before this would not return.
    held.reset();
    run.join();
    EXPECT_EQ(result.RunningStatus, RunningStatus::Completed);
}

/// Where the slots cannot be made, the runs of this process still take turns: those of one project share its
/// converted model, which serves one run at a time.
TEST_F(RunProtocolTest, RunsOfOneProjectTakeTurnsWhereTheSlotsCannotBeMade)
{
    std::filesystem::create_directories(folder);
    // A plain file stands where the path needs a folder, so the slot folder below it cannot be
    // created.
    std::ofstream(folder / "in-the-way") << "a file, not a folder";
    RunPolicy unreachable = policy();
    unreachable.SlotFolder = folder / "in-the-way" / "slots";
    RunProtocol protocol(unreachable, line.Function());
    const Ref<models::Project> shelf = seededShelf();

    // The first run stays at its start until the second has told how it begins.
    models::RenderingResult first(ExecMode::Minimum);
    std::atomic<bool> firstStarted = false;
    std::atomic<bool> firstGoesOn = false;
    first.MessageReceived.Add([&](const models::RenderingResult&, models::RenderingEventArgs args) {
        if (args.RunningStatus != RunningStatus::Started)
            return;
        firstStarted = true;
        // Blocks the first run inside its own message, so it keeps its turn until the test lets it
        // go.
        while (!firstGoesOn)
            std::this_thread::yield();
    });
    std::thread firstRun([&] { protocol.Execute(first, *shelf); });
    while (!firstStarted)
        std::this_thread::yield();

    models::RenderingResult second(ExecMode::Minimum);
    std::atomic<bool> firstDone = false;
    std::atomic<int> secondBegan = -1;
    second.MessageReceived.Add([&](const models::RenderingResult&, models::RenderingEventArgs args) {
        int none = -1;
        // Stores the second run's first status and no later one: the exchange works only while the
        // value is still -1. `none` is set anew for each message because a failed exchange
        // overwrites it.
        secondBegan.compare_exchange_strong(none, static_cast<int>(args.RunningStatus));
        // Should it not wait, it goes on only after the first all the same, so that this test never runs the model
        // twice at once.
        if (args.RunningStatus == RunningStatus::Started)
            while (!firstDone)
                std::this_thread::yield();
    });
    std::thread secondRun([&] { protocol.Execute(second, *shelf); });
    // The first run may go on only after the second has sent a message. Released earlier, it could
    // be finished before the second asks for its turn, and there would be nothing to wait for.
    while (secondBegan == -1)
        std::this_thread::yield();
    firstGoesOn = true;
    firstRun.join();
    // Set after the join, so a second run held at its start goes on only when the first has really
    // ended.
    firstDone = true;
    secondRun.join();

    EXPECT_EQ(secondBegan, static_cast<int>(RunningStatus::Waiting));
    EXPECT_EQ(first.RunningStatus, RunningStatus::Completed);
    EXPECT_EQ(second.RunningStatus, RunningStatus::Completed);
    EXPECT_EQ(line.Conversions, 1) << "the second run takes the model of the first";
}

TEST_F(RunProtocolTest, ARunStoppedWhileItWaitsForASlotEndsAsCancelled)
{
    // The policy allows two runs and the test takes both slots, so the run has to wait although
    // its limit is above one.
    RunProtocol protocol(policy(2), line.Function());
    const RunSlots slots(folder, "slots", 2);
    std::optional<RunSlot> first = slots.TryTake();
    std::optional<RunSlot> second = slots.TryTake();
    ASSERT_TRUE(first && second && first->IsShared() && second->IsShared());

    models::RenderingResult result(ExecMode::Minimum);
    const Notifications notifications(result);
    std::atomic<bool> isWaiting = false;
    result.MessageReceived.Add([&](const models::RenderingResult&, models::RenderingEventArgs args) {
        if (args.RunningStatus == RunningStatus::Waiting)
            isWaiting = true;
    });
    // A future can be waited for with a time limit, which a thread's join cannot; this lets the
    // test notice a run that does not stop.
    std::future<std::optional<std::string>> run =
        std::async(std::launch::async, [&] { return protocol.Execute(result, *project); });
    while (!isWaiting)
        std::this_thread::yield();
    result.Cancel();
    // Every slot is still held: only the cancel can end the wait.
    const bool ended = run.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!ended) {
        // Lets the run go, so that the test fails instead of hanging.
        first.reset();
        second.reset();
    }
    // Comes after the slots are released on purpose. Leaving the test destroys the future, which
    // waits for its task, and with the slots still held that would hang.
    ASSERT_TRUE(ended) << "the run still waits after its cancel";
    EXPECT_FALSE(run.get());
    EXPECT_EQ(result.RunningStatus, RunningStatus::Cancelled);
    // The run goes from waiting straight to cancelled, without Started or Running between them,
    // and both messages carry the time 0.
    EXPECT_THAT(notifications.Seen,
                ElementsAre(std::pair(RunningStatus::Waiting, 0.0), std::pair(RunningStatus::Cancelled, 0.0)));
    EXPECT_EQ(line.Conversions, 0);
    EXPECT_FALSE(slots.TryTake().has_value()) << "the cancelled run took no slot";
}

TEST_F(RunProtocolTest, ASlotHeldByAProcessThatDiedIsFreeAgain)
{
    const RunSlots slots(folder, "slots", 1);
    const pid_t child = fork();
    // The child takes the slot and kills itself with a signal that cannot be handled. No
    // destructor runs, so the slot cannot depend on its holder's cleanup to become free.
    if (child == 0) {
        const std::optional<RunSlot> slot = slots.TryTake();
        ::raise(SIGKILL);
    }
    int status = 0;
    // The wait has to come before the next TryTake: until the child is known to be dead it may
    // still hold the slot, or not have taken it yet.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(slots.TryTake().has_value());
}

TEST_F(RunProtocolTest, DiagnosticFilesStayInTheirFolder)
{
    QVXService facade(line.Function());
    facade.SetDiagnosticsFolder(folder);
    // Just the last name of each path is used: "../up" becomes "up" and "../../away.json" becomes
    // "away.json", so the file lands below the folder that was set.
    facade.saveJsonString("../up", "../../away.json", R"({"a":1})");
    EXPECT_TRUE(std::filesystem::exists(folder / "up" / "away.json"));
    // The last name of ".." is no usable folder name, so it is refused with an error and not
    // mapped to something else.
    EXPECT_THROW(facade.saveJsonString("..", "x.json", "{}"), ArgumentError);
}

TEST_F(RunProtocolTest, AReportThatCannotBeWrittenIsReportedNotThrown)
{
    models::RenderingResult result(ExecMode::All);
    std::ostringstream closed;
    // With the bad bit set every write to this stream fails, as on a broken pipe or a full disk.
    closed.setstate(std::ios::badbit);
    // A text in the returned optional tells of the failure; an empty one, as for the open stream
    // below, means that the report was written.
    EXPECT_TRUE(RunProtocol::WriteRenderingLog(closed, result, models::LogMode::All).has_value());
    std::ostringstream open;
    EXPECT_FALSE(RunProtocol::WriteRenderingLog(open, result, models::LogMode::PartLog).has_value());
}

TEST_F(RunProtocolTest, SlotsAreCountedAcrossHolders)
{
    // The holders are in one process here, and they count against each other as those of separate
    // processes do. The slots have to be kept in variables, since one that is dropped is free
    // again at once.
    const RunSlots slots(folder, "slots", 2);
    const std::optional<RunSlot> first = slots.TryTake();
    const std::optional<RunSlot> second = slots.TryTake();
    EXPECT_TRUE(first && second);
    EXPECT_FALSE(slots.TryTake().has_value());
}

/// Runs that took slots of their own while the shared ones could not be made go on so until the last has ended: a
/// shared slot taken beside them once the folder can be made again would let more runs go at once than there are
/// slots. The shared slots that the process holds count the same way where their folder has gone.
TEST_F(RunProtocolTest, TheSlotsOfAProcessCountWhetherTheSharedOnesCanBeMadeOrNot)
{
    std::filesystem::create_directories(folder);
    const std::filesystem::path inTheWay = folder / "in-the-way";
    const RunSlots slots(inTheWay / "slots", "slots", 1);
    // block() puts a file where the parent of the slot folder belongs, so the folder cannot be
    // made. unblock() removes whatever stands there, be it that file or a folder with slots in it.
    const auto block = [&] { std::ofstream(inTheWay) << "a file, not a folder"; };
    const auto unblock = [&] { std::filesystem::remove_all(inTheWay); };

    block();
    std::optional<RunSlot> own = slots.TryTake();
    // With the folder out of reach the process falls back to a slot of its own, which is marked as
    // not shared.
    ASSERT_TRUE(own && !own->IsShared());
    unblock();
    EXPECT_FALSE(slots.TryTake().has_value()) << "a shared slot beside the one of its own";
    // Once the slot of its own is given back, the next one can come from the folder again.
    own.reset();
    std::optional<RunSlot> shared = slots.TryTake();
    ASSERT_TRUE(shared && shared->IsShared());

    // Deletes the slot folder while its slot is held and then blocks the path. The held slot must
    // still count, though nothing on disk shows it any more.
    unblock();
    block();
    EXPECT_FALSE(slots.TryTake().has_value()) << "a slot of its own beside the shared one";
    shared.reset();
    // With the shared slot given back nothing is held, so a slot can be had again even with the
    // path still blocked.
    EXPECT_TRUE(slots.TryTake().has_value());
}

} // namespace
} // namespace quorvik::engine
