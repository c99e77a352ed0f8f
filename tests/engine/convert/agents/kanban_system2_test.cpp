#include "agent_fixture.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/converter.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/kanban2/ks_activity.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/elements/transport/kanban2/ks_post_unit.h"
#include "engine/elements/transport/kanban2/ks_worker.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

#include <filesystem>

#include <unistd.h>

namespace quorvik::engine::convert {
namespace {

using fixture::makeProperties;
using fixture::makeTable;
using testing::ElementsAre;

/// Shelves cut at the saw, carried two at a time by a kanban worker with an electrical withdrawal kanban, and bored
/// at the drill.
class KanbanSystem2 : public testing::Test
{
protected:
    KanbanSystem2()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
        factory.Place("Saw", 0, 0).Port("Saw", "Saw-out").Place("Drill", 10, 0).Port("Drill", "Drill-in");
        factory.Path({"Saw-out", "Drill-in"});
        factory.Member("Loop", 1, "Kanban_System2").Transport("Cut", "Bore", std::nullopt, "Loop");
        models::Agent& agent = *factory.MemberNamed("Loop").Agent();
        agent.SetOperationArea(List<Ref<models::Arc>>{factory.PointNamed("Saw-out").Arcs().front()});
        setKanbans({kanbanRow("K1", "Withdrawal", 2, true)});
        postTable("Saw-out", {{"K1", 1}});
    }

    static List<Ref<models::AgentProperty>> kanbanRow(const std::string& id, const std::string& type, int number,
                                                      bool electrical, const std::string& part = "Cut-out",
                                                      const std::string& from = "0\tSaw",
                                                      const std::string& to = "0\tDrill")
    {
        return makeProperties({{"BOOL", "Activation", "true"},
                               {"STRING", "Id", id},
                               {"STRING", "Type", type},
                               {"STRING", "PartName", part},
                               {"INTEGER", "Number", std::to_string(number)},
                               {"BOOL", "IsElectrical", electrical ? "true" : "false"},
                               {"STRING", "FromStation", from},
                               {"STRING", "ToStation", to}});
    }

    void setKanbans(List<List<Ref<models::AgentProperty>>> rows)
    {
        const auto table = MakeRef<models::AgentTable>();
        table->Name = "KanbanTable";
        table->Rows = std::move(rows);
        factory.MemberNamed("Loop").Agent()->SetTables(List<Ref<models::AgentTable>>{table});
    }

    /// A post table at a port: kanban id, first kanbans, and a behaviour.
    void postTable(const std::string& port, List<std::tuple<std::string, int, std::string>> rows)
    {
        const auto table = MakeRef<models::AgentTable>();
        table->Name = "KanbanPostTable";
        table->Rows.emplace();
        for (const auto& [id, count, behavior] : rows)
            table->Rows->push_back(makeProperties({{"STRING", "KanbanId", id},
                                                   {"INTEGER", "InitialInventory", std::to_string(count)},
                                                   {"STRING", "Behavior", behavior}}));
        const auto unit = MakeRef<models::AgentUnit>();
        unit->SetName("KANBAN_POST_UNIT");
        unit->SetTarget(factory.PointNamed(port));
        unit->SetTables(List<Ref<models::AgentTable>>{table});
        models::Agent& agent = *factory.MemberNamed("Loop").Agent();
        auto units = agent.Units().value_or(List<Ref<models::AgentUnit>>());
        units.push_back(unit);
        agent.SetUnits(units);
    }
    void postTable(const std::string& port, List<std::pair<std::string, int>> rows)
    {
        List<std::tuple<std::string, int, std::string>> full;
        for (const auto& [id, count] : rows)
            full.emplace_back(id, count, "");
        postTable(port, std::move(full));
    }

    CpnModel& convert()
    {
        model = Converter().Execute({}, *factory.Build(), result);
        return *model;
    }

    KsController& controller() const
    {
        const KsWorker& worker = *model->Workers().begin()->second.Cast<KsWorker>();
        return worker.KsController();
    }

    /// The converted model's transport of the kanban worker, which is the only one.
    Ptr<KsActivity> kanbanTransport() const
    {
        Ptr<KsActivity> found;
        for (const auto& [id, activity] : model->ActManager().Activities()) {
            if (const Ref<KsActivity> transport = activity.As<KsActivity>())
                found = transport.Get();
        }
        return found;
    }

    test::FactoryBuilder factory;
    models::RenderingResult result{models::ExecMode::All};
    std::unique_ptr<CpnModel> model;
};

TEST_F(KanbanSystem2, MakesOneControllerWithItsKanbanPostsAndAKanbanTransport)
{
    factory.Order("Shelf", 6);
    convert();
    ASSERT_EQ(model->Workers().Count(), 1);
    KsController& loop = controller();
    EXPECT_EQ(loop.Id(), loop.OutputId());
    ASSERT_EQ(loop.Kanbans().Count(), 1);
    const KsKanban& kanban = *loop.GetKanban("K1"_sym);
    EXPECT_EQ(kanban.Type(), KsKanbanCode::WithdrawalKanban);
    ASSERT_EQ(kanban.RelatedProcesses().Count(), 1);
    EXPECT_EQ(kanban.RelatedProcesses()[0].Count(), 2);

    const Ptr<KsPostUnit> saw = loop.GetKsPostUnit(model->GetStation("0\tSaw"_sym));
    const Ptr<KsPostUnit> drill = loop.GetKsPostUnit(model->GetStation("0\tDrill"_sym));
    ASSERT_TRUE(saw && drill);
    // The first kanban waits at the supplying post for its batch.
    EXPECT_EQ(saw->InputedWithKanbanPlace().Count(), 1);
    // The consuming post sends its kanbans straight back, and the worker hands over what it brings.
    List<Symbol> arcs;
    for (const Ptr<CpnInpArc> arc : saw->ReceiveKanbanTransition().InpArcs())
        arcs.push_back(arc->Name());
    EXPECT_THAT(arcs, ElementsAre("0\tSaw.0\tDrill.transkanban"_sym, "\t0.0.0\tSaw.inarc.Kanban"_sym));

    int kanbanTransports = 0;
    for (const auto& [id, activity] : model->ActManager().Activities()) {
        if (const Ref<KsActivity> transport = activity.As<KsActivity>()) {
            ++kanbanTransports;
            EXPECT_THAT(transport->KsKanbanIds(), ElementsAre("K1"_sym));
            EXPECT_EQ(transport->DeviceCmnds()[0]->Works()[0]->Quantity, 2);
        }
    }
    EXPECT_EQ(kanbanTransports, 1);
}

/// Every instance of the member is a worker of the one controller, sized from the agent, with 1 for what is missing
/// or not above nought.
TEST_F(KanbanSystem2, EachInstanceIsAKanbanWorkerOfTheOneController)
{
    factory.MemberNamed("Loop").SetCount(2);
    factory.MemberNamed("Loop").Agent()->SetProperties(
        makeProperties({{"DOUBLE", "Width", "-3"}, {"DOUBLE", "Length", "0.5"}}));
    factory.Order("Shelf", 6);
    convert();
    ASSERT_EQ(model->Workers().Count(), 2);
    List<Ptr<KsWorker>> workers;
    for (const auto& [id, worker] : model->Workers())
        workers.push_back(worker.Cast<KsWorker>());
    for (const Ptr<KsWorker> worker : workers) {
        EXPECT_EQ(worker->Width(), 1.0);
        EXPECT_EQ(worker->Length(), 0.5);
        EXPECT_EQ(worker->Speed(), 1.0);
        // The dispatcher has its own token for each of them.
        EXPECT_EQ(worker->DeviceToken()->Device(), worker);
    }
    EXPECT_EQ(&workers[0]->KsController(), &workers[1]->KsController());
    EXPECT_NE(workers[0]->AgentInfo(), nullptr);
    EXPECT_EQ(workers[0]->AgentInfo(), workers[1]->AgentInfo());
    EXPECT_NE(model->GetPathManager(workers[0]->AgentInfo()).Get(), &model->PathManager());
    // Each hands its kanbans to the posts of its stations.
    for (const std::string_view station : {"0\tSaw", "0\tDrill"}) {
        const CpnTransition& receive = *controller().GetReceiveKanbanTransition(model->GetStation(Symbol(station)));
        int handOvers = 0;
        for (const Ptr<CpnInpArc> arc : receive.InpArcs())
            handOvers += arc->Name().Text().ends_with(".inarc.Kanban") ? 1 : 0;
        EXPECT_EQ(handOvers, 2) << station;
    }
}

/// A kanban worker who has put a batch down at the drill goes on only once the drill has the parts and its post the
/// kanban; for a transport that serves no kanban, only the parts count.
TEST_F(KanbanSystem2, AWorkerFinishesUnloadingOnceTheStationHasThePartsAndThePostTheKanban)
{
    struct Case
    {
        bool ServesKanbans;
        bool PartLeft;
        bool KanbanLeft;
        bool Finishes;
    };
    factory.Order("Shelf", 6);
    for (const Case c : {Case{true, false, false, true}, Case{true, false, true, false}, Case{true, true, false, false},
                         Case{false, false, true, true}, Case{false, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.ServesKanbans << c.PartLeft << c.KanbanLeft);
        if (!c.ServesKanbans)
            setKanbans({});
        convert();
        KsWorker& worker = *model->Workers().begin()->second.Cast<KsWorker>();
        const Ptr<KsActivity> transport = kanbanTransport();
        ASSERT_TRUE(transport);
        ASSERT_EQ(transport->ServesKanbans(), c.ServesKanbans);

        const auto command = MakeRef<CpnToken>("command"_sym, CpnToken::NO_ID, CpnTokenType::Instruction);
        command->SetCommandItem(MakeRef<CommandInfo>(0, transport, -1, nullptr));
        worker.PlaceAt(Device::PLACE_PROCESS).Add(command, false);
        CpnToken& token = *worker.DeviceToken();
        worker.PlaceAt(Device::PLACE_READY).Remove(token);
        worker.PlaceAt(Device::PLACE_FIN_UNLOAD).Add(token, false);
        if (c.PartLeft)
            worker.PlaceAt(Device::PLACE_UNHOLD)
                .Add(MakeRef<CpnToken>("Cut-out"_sym, model->NextTokenCount(), CpnTokenType::Part), false);
        if (c.KanbanLeft)
            worker.UnholdKanbanPlace().Add(MakeRef<CpnToken>("K1"_sym, CpnToken::NO_ID, CpnTokenType::Kanban), false);

        CpnTransition& finish = worker.TransitionAt(Device::TRANS_FIN_UNLOAD);
        EXPECT_EQ(worker.FinishUnloadGuard(finish, 0.0) == CpnGuardCode::EnableStartFiring, c.Finishes);
    }
}

/// The kanban transport may start while a kanban waits at the saw's post for somebody to be sent, bound or not yet.
TEST_F(KanbanSystem2, AKanbanTransportStartsOnlyForAKanbanThatNobodyIsSentFor)
{
    factory.Order("Shelf", 6);
    convert();
    const Ptr<KsActivity> transport = kanbanTransport();
    ASSERT_TRUE(transport);
    KsController& loop = controller();
    Station& saw = *model->GetStation("0\tSaw"_sym);
    CpnPlace& waiting = *loop.GetWaitTransportKanbanPlace(&saw);
    // A batch is ready at the saw, which would be enough for a plain transport.
    for (int i = 0; i < 2; ++i) {
        const auto part = MakeRef<CpnToken>("Cut-out"_sym, model->NextTokenCount(), CpnTokenType::Part);
        part->SetPartItem(MakeRef<PartInfo>("Cut-out"_sym, Symbol(), Symbol()));
        saw.RoutedPlace()->Add(part, false);
    }
    EXPECT_FALSE(transport->IsEnableTransfer(0.0));

    const auto card = MakeRef<CpnToken>("K1"_sym, CpnToken::NO_ID, CpnTokenType::Kanban);
    card->SetRoutedTo(loop.GetReceiveKanbanTransition(model->GetStation("0\tDrill"_sym)));
    waiting.Add(card, false);
    EXPECT_FALSE(transport->IsEnableTransfer(0.0));
    card->SetRoutedTo(nullptr);
    EXPECT_TRUE(transport->IsEnableTransfer(0.0));
    // Nobody is charged with a kanban that has no parts yet.
    List<Ref<CpnToken>> charged;
    transport->SelectChargeParts(0, charged);
    EXPECT_TRUE(charged.IsEmpty());
    EXPECT_FALSE(card->RoutedTo());
}

/// Two kanbans for the one part: the transport serves both, in the order of the table, and carries the first one's
/// batch.
TEST_F(KanbanSystem2, TheFirstKanbanOfAPartSetsTheBatchThatTheTransportCarries)
{
    setKanbans({kanbanRow("K1", "Withdrawal", 2, true), kanbanRow("K2", "Withdrawal", 3, true)});
    factory.Order("Shelf", 6);
    convert();
    for (const auto& [id, activity] : model->ActManager().Activities()) {
        if (const Ref<KsActivity> transport = activity.As<KsActivity>()) {
            EXPECT_THAT(transport->KsKanbanIds(), ElementsAre("K1"_sym, "K2"_sym));
            for (const Ref<DeviceCommand>& command : transport->DeviceCmnds()) {
                const Work& work = *command->Works().front();
                EXPECT_EQ(work.Quantity, 2);
                for (const Goal& goal : work.Ends)
                    EXPECT_EQ(goal.Number, 2);
            }
        }
    }
}

TEST_F(KanbanSystem2, RowsWithFaultsAreSkippedAndTheFirstIdWins)
{
    setKanbans({kanbanRow("K1", "Withdrawal", 2, true), kanbanRow("K1", "Production", 3, false),
                kanbanRow("K2", "Withdrawal", 2, true, "nothing"),
                kanbanRow("K3", "Withdrawal", 2, true, "Cut-out", "x"), kanbanRow("K4", "withdrawal", 2, true)});
    factory.Order("Shelf", 6);
    convert();
    KsController& loop = controller();
    EXPECT_THAT(loop.Kanbans().Keys(), ElementsAre("K1"_sym, "K4"_sym));
    EXPECT_EQ(loop.GetKanban("K1"_sym)->Number(), 2);
    EXPECT_EQ(loop.GetKanban("K4"_sym)->Type(), KsKanbanCode::ProductionKanban);
}

TEST_F(KanbanSystem2, ALevelingBehaviourAtTheConsumingStationMakesALevelingKanban)
{
    postTable("Drill-in", {{"K1", 0, "leveling,0:8:30+2"}});
    factory.Order("Shelf", 6);
    convert();
    const KsController& loop = controller();
    EXPECT_EQ(loop.GetKanban("K1"_sym)->Type(), KsKanbanCode::LevelingWithdrawalKanban);
    const KsPostUnit& drill = *loop.GetKsPostUnit(model->GetStation("0\tDrill"_sym));
    ASSERT_EQ(drill.GenerateEvents().Count(), 1);
    EXPECT_EQ(drill.GenerateEvents()[0].Count, 2);
    EXPECT_EQ(drill.GenerateEvents()[0].Time, 30600.0);
}

/// The schedule goes by the clock: a run begun at 0:10 keeps the entry of its start and the later ones, and drops the
/// one before it.
TEST_F(KanbanSystem2, ALevelingScheduleKeepsOnlyTheEntriesFromALaterStart)
{
    postTable("Drill-in", {{"K1", 0, "LEVELING,0:0:0+1,0:0:10+2,0:1:0+3"}});
    factory.Order("Shelf", 6);
    factory.Parameters().CurrentTime = 600;
    factory.Parameters().Period = 600 + 86400;
    convert();
    const KsPostUnit& drill = *controller().GetKsPostUnit(model->GetStation("0\tDrill"_sym));
    ASSERT_EQ(drill.GenerateEvents().Count(), 2);
    EXPECT_EQ(drill.GenerateEvents()[0].Count, 2);
    EXPECT_EQ(drill.GenerateEvents()[0].Time, 600.0);
    EXPECT_EQ(drill.GenerateEvents()[1].Count, 3);
    EXPECT_EQ(drill.GenerateEvents()[1].Time, 3600.0);
}

/// Kanbans between one pair of stations share one return arc, electrical or not. A production kanban's first
/// cards wait to be issued where nothing is made or in stock yet; an unknown id in a post table is passed over.
TEST_F(KanbanSystem2, OnePairOfStationsHasOneReturnArcAndTheFirstProductionCardsWaitToBeIssued)
{
    setKanbans({kanbanRow("K1", "Withdrawal", 2, true), kanbanRow("K2", "Withdrawal", 2, false),
                kanbanRow("K3", "Production", 2, false)});
    factory.MemberNamed("Loop").Agent()->SetUnits(std::nullopt);
    postTable("Saw-out", {{"K3", 2}, {"nothing", 1}});
    postTable("Drill-in", {{"K3", 3}, {"K1", -1}});
    factory.Order("Shelf", 6);
    convert();
    const KsController& loop = controller();
    const KsPostUnit& saw = *loop.GetKsPostUnit(model->GetStation("0\tSaw"_sym));
    const KsPostUnit& drill = *loop.GetKsPostUnit(model->GetStation("0\tDrill"_sym));
    int returns = 0;
    for (const Ptr<CpnInpArc> arc : saw.ReceiveKanbanTransition().InpArcs())
        returns += arc->Name().Text().ends_with(".transkanban") ? 1 : 0;
    EXPECT_EQ(returns, 1);

    // The saw has made nothing yet: its card waits to be received; the drill has nothing to work on: its cards are
    // issued already.
    const auto kanbans = [](const CpnPlace& place) {
        List<std::string> names;
        for (const Ref<CpnToken>& token : place.Tokens())
            names.push_back(fmt::format("{} at {}", token->Name(), token->PartItem()->PrePlace()));
        return names;
    };
    EXPECT_EQ(kanbans(saw.InputedPrdKanbanPlace()), (List<std::string>{"K3 at 0\tSaw", "K3 at 0\tSaw"}));
    EXPECT_TRUE(saw.SelectPrdKanbanPlace().IsEmpty());
    EXPECT_EQ(kanbans(drill.SelectPrdKanbanPlace()),
              (List<std::string>{"K3 at 0\tDrill", "K3 at 0\tDrill", "K3 at 0\tDrill"}));
    EXPECT_TRUE(drill.InputedPrdKanbanPlace().IsEmpty());
    EXPECT_TRUE(drill.InputedWithKanbanPlace().IsEmpty());
}

/// Runs the project through the engine as the application does.
models::RenderingResult& simulateKanbanProject(test::FactoryBuilder& factory, models::RenderingResult& run)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quorvik-kanban2-" + std::to_string(::getpid()));
    RunProtocol protocol{{.MaxThreadsOfReactor = 1, .SemaphoreName = "kanban2", .SlotFolder = folder},
                         ProjectConverter()};
    protocol.Execute(run, *factory.Build(), std::nullopt);
    std::filesystem::remove_all(folder);
    return run;
}

TEST_F(KanbanSystem2, TheWorkerCarriesEachBatchWithItsKanbanUntilTheGoalIsMet)
{
    factory.Order("Shelf", 6);
    models::RenderingResult run(models::ExecMode::All);
    simulateKanbanProject(factory, run);
    ASSERT_EQ(run.RunningStatus, models::RunningStatus::Completed) << run.Message.value_or("");
    EXPECT_EQ(run.BaseResult->Production, 6);
}

/// A kanban that no process leads along, from the drill back to the saw, gets no chain; the other is built whole.
TEST_F(KanbanSystem2, AKanbanWithoutAChainLeavesTheOthersWhole)
{
    setKanbans({kanbanRow("K9", "Withdrawal", 2, true, "Cut-out", "0\tDrill", "0\tSaw"),
                kanbanRow("K1", "Withdrawal", 2, true)});
    factory.Order("Shelf", 6);
    convert();
    const KsController& loop = controller();
    EXPECT_TRUE(loop.GetKanban("K9"_sym)->RelatedProcesses().IsEmpty());
    EXPECT_EQ(loop.GetKanban("K1"_sym)->RelatedProcesses().Count(), 1);
    EXPECT_EQ(loop.PostUnits().Count(), 2);
    models::RenderingResult run(models::ExecMode::All);
    simulateKanbanProject(factory, run);
    ASSERT_EQ(run.RunningStatus, models::RunningStatus::Completed) << run.Message.value_or("");
    EXPECT_EQ(run.BaseResult->Production, 6);
}

/// With no kanbans the controller has no posts, and the worker carries what the stations route, as any worker does.
TEST_F(KanbanSystem2, WithoutKanbansTheWorkerCarriesAsAnyWorker)
{
    setKanbans({});
    factory.Order("Shelf", 6);
    convert();
    EXPECT_TRUE(controller().PostUnits().IsEmpty());
    int plainKanbanTransports = 0;
    for (const auto& [id, activity] : model->ActManager().Activities()) {
        if (const Ref<KsActivity> transport = activity.As<KsActivity>())
            plainKanbanTransports += transport->KsKanbans() ? 0 : 1;
    }
    EXPECT_EQ(plainKanbanTransports, 1);
    models::RenderingResult run(models::ExecMode::All);
    simulateKanbanProject(factory, run);
    ASSERT_EQ(run.RunningStatus, models::RunningStatus::Completed) << run.Message.value_or("");
    EXPECT_EQ(run.BaseResult->Production, 6);
}

TEST_F(KanbanSystem2, APartShortOfAWholeBatchIsNeverCarried)
{
    factory.Order("Shelf", 7).Period(3600);
    models::RenderingResult run(models::ExecMode::All);
    simulateKanbanProject(factory, run);
    // The seventh shelf is never made, and nothing is left that could make it.
    ASSERT_EQ(run.RunningStatus, models::RunningStatus::Aborted);
    EXPECT_TRUE(run.Message.value_or("").starts_with("The run came to a standstill")) << run.Message.value_or("");
    EXPECT_EQ(run.BaseResult->Production, 6);
}

/// A production kanban of 10 for a cut that gives 3 pieces, returned by nobody once it has reached the drill.
TEST_F(KanbanSystem2, AProductionKanbanOrdersWhatItsBatchTakesAndNoMore)
{
    factory.ProcessNamed("Cut").Outputs().front()->Materials().front()->SetProduction(3);
    factory.Order("Shelf", 20).Period(3600);
    setKanbans({kanbanRow("P1", "Production", 10, false)});
    postTable("Saw-out", {{"P1", 1}});
    convert();
    KsKanban& kanban = *controller().GetKanban("P1"_sym);
    ASSERT_EQ(kanban.RelatedProcesses().Count(), 1);
    EXPECT_EQ(kanban.CalculateRequireNumber(*kanban.RelatedProcesses()[0][0]), 4);

    models::RenderingResult run(models::ExecMode::All);
    simulateKanbanProject(factory, run);
    // Ten shelves of the twenty ordered, and no kanban left to order more.
    ASSERT_EQ(run.RunningStatus, models::RunningStatus::Aborted);
    EXPECT_TRUE(run.Message.value_or("").starts_with("The run came to a standstill")) << run.Message.value_or("");
    std::optional<double> cut;
    for (const Ref<models::ProcessInfo>& process : run.Summary.Processes)
        if (const auto made = process->Productions.Find("Cut-out"_sym))
            cut = *made;
    EXPECT_EQ(cut, 12.0);
    // The kanban took ten of them to the drill, which bores as many as one kanban orders there.
    EXPECT_EQ(run.BaseResult->Production, 10);
}

/// Two slow workers share two kanbans of one part each: every batch arrives, and nobody is left waiting at the saw.
TEST_F(KanbanSystem2, TwoWorkersShareTheKanbansAndNoneIsLeftWaiting)
{
    models::Member& loop = factory.MemberNamed("Loop");
    loop.SetCount(2);
    loop.Agent()->SetProperties(makeProperties({{"DOUBLE", "Speed", "0.05"}}));
    setKanbans({kanbanRow("K1", "Withdrawal", 1, true)});
    loop.Agent()->SetUnits(std::nullopt);
    postTable("Saw-out", {{"K1", 2}});
    factory.Order("Shelf", 6).Period(36000);
    convert();
    models::RenderingResult run(models::ExecMode::All);
    const std::unique_ptr<CpnModel> copy = model->Clone(run);
    CpnKernel(*copy, 0).Simulate({}, [](double) {});
    EXPECT_EQ(run.BaseResult->Production, 6);
    EXPECT_LT(run.BaseResult->Period, 36000.0);
    // Nobody is left waiting at the saw for parts that another has taken.
    for (const auto& [id, worker] : copy->Workers()) {
        EXPECT_TRUE(worker->PlaceAt(Device::PLACE_LOAD).IsEmpty()) << id.Text();
        EXPECT_TRUE(worker->PlaceAt(Device::PLACE_HOLD).IsEmpty()) << id.Text();
    }
}

/// "LEVELING,0:8:30+2" at the drill: two kanbans at 30,600 s, once; each fetches one batch and then leaves the model.
TEST_F(KanbanSystem2, LevelingKanbansComeOnceFetchABatchEachAndLeave)
{
    factory.Order("Shelf", 4).Period(40000);
    models::Agent& agent = *factory.MemberNamed("Loop").Agent();
    agent.SetUnits(std::nullopt);
    postTable("Drill-in", {{"K1", 0, "LEVELING,0:8:30+2"}});
    convert();
    ASSERT_EQ(controller().GetKanban("K1"_sym)->Type(), KsKanbanCode::LevelingWithdrawalKanban);

    models::RenderingResult run(models::ExecMode::All);
    const std::unique_ptr<CpnModel> copy = model->Clone(run);
    CpnKernel kernel(*copy, 0);
    kernel.Simulate({}, [](double) {});
    EXPECT_EQ(run.BaseResult->Production, 4);
    EXPECT_GT(run.BaseResult->Period, 30600.0);
    EXPECT_TRUE(copy->KanbanTokens().IsEmpty());
    // The template keeps its schedule for the next run.
    const KsPostUnit& drill = *controller().GetKsPostUnit(model->GetStation("0\tDrill"_sym));
    EXPECT_EQ(drill.GenerateEvents().Count(), 1);
}

/// Two kanbans with their batches wait at the saw: a second worker charged before the first has loaded gets the
/// other batch, not the same one again.
TEST_F(KanbanSystem2, EachChargeTakesABatchThatNobodyIsOnTheWayFor)
{
    factory.Order("Shelf", 6);
    convert();
    KsController& loop = controller();
    KsKanban& kanban = *loop.GetKanban("K1"_sym);
    Station& saw = *model->GetStation("0\tSaw"_sym);
    Station& drill = *model->GetStation("0\tDrill"_sym);
    CpnPlace& waiting = *loop.GetWaitTransportKanbanPlace(&saw);
    List<Ref<CpnToken>> cards;
    for (int batch = 0; batch < 2; ++batch) {
        for (int i = 0; i < 2; ++i) {
            const auto part = MakeRef<CpnToken>("Cut-out"_sym, model->NextTokenCount(), CpnTokenType::Part);
            part->SetPartItem(MakeRef<PartInfo>("Cut-out"_sym, Symbol(), Symbol()));
            saw.RoutedPlace()->Add(part, false);
        }
        const auto card = MakeRef<CpnToken>("K1"_sym, CpnToken::NO_ID, CpnTokenType::Kanban);
        ASSERT_TRUE(kanban.TryAddTargetTokens(*card, *saw.RoutedPlace()));
        waiting.Add(card, false);
        cards.push_back(card);
    }
    const Ptr<KsActivity> transport = kanbanTransport();
    ASSERT_TRUE(transport);

    for (const Ref<CpnToken>& card : cards) {
        List<Ref<CpnToken>> charged;
        transport->SelectChargeParts(0, charged);
        const auto bound = kanban.GetTargetPartTokens(*card);
        EXPECT_EQ(charged, List<Ref<CpnToken>>(bound->begin(), bound->end()));
        EXPECT_EQ(card->RoutedTo(), loop.GetReceiveKanbanTransition(&drill));
        // A worker charged with this batch loads exactly this kanban.
        EXPECT_EQ(transport->GetLoadTargetKanbanToken(&waiting, charged), card.Get());
    }
}

TEST_F(KanbanSystem2, TwoRunsOfOneModelAgreeAndLeaveTheModelAsItWas)
{
    factory.Order("Shelf", 6);
    convert();
    List<double> periods;
    for (int run = 0; run < 2; ++run) {
        models::RenderingResult out(models::ExecMode::All);
        const std::unique_ptr<CpnModel> copy = model->Clone(out);
        CpnKernel(*copy, 0).Simulate({}, [](double) {});
        EXPECT_EQ(out.BaseResult->Production, 6);
        periods.push_back(out.BaseResult->Period);
    }
    EXPECT_EQ(periods[0], periods[1]);
    const KsPostUnit& saw = *controller().GetKsPostUnit(model->GetStation("0\tSaw"_sym));
    EXPECT_EQ(saw.InputedWithKanbanPlace().Count(), 1);
    EXPECT_TRUE(saw.WaitTransportKanbanPlace().IsEmpty());
}

/// An electrical production kanban goes round: the saw cuts a batch, the runner takes it to the drill, which bores
/// it, and the card goes back to the saw for the next.
TEST_F(KanbanSystem2, AnElectricalProductionKanbanKeepsTheLoopGoing)
{
    setKanbans({kanbanRow("P1", "Production", 2, true)});
    factory.MemberNamed("Loop").Agent()->SetUnits(std::nullopt);
    postTable("Saw-out", {{"P1", 1}});
    factory.Order("Shelf", 6).Period(3600);
    models::RenderingResult run(models::ExecMode::All);
    simulateKanbanProject(factory, run);
    ASSERT_EQ(run.RunningStatus, models::RunningStatus::Completed) << run.Message.value_or("");
    EXPECT_EQ(run.BaseResult->Production, 6);
    EXPECT_LT(run.BaseResult->Period, 3600.0);
}

/// A run works on copies: the kanban transport's copy keeps its same-asset setting and belongs to the copy of the
/// worker's controller.
TEST_F(KanbanSystem2, TheCopyOfAKanbanTransportKeepsItsSettingsAndBelongsToTheCopiedController)
{
    factory.Order("Shelf", 6);
    convert();
    const Ptr<KsActivity> original = kanbanTransport();
    ASSERT_TRUE(original);
    original->SetSameAssetActivityIndex(0, 0, {DeviceStatusCode::Idling});

    models::RenderingResult run(models::ExecMode::All);
    const std::unique_ptr<CpnModel> copy = model->Clone(run);
    const Ptr<KsActivity> cloned = copy->GetActivity(original->Id()).As<KsActivity>();
    ASSERT_TRUE(cloned);
    using enum FinishMode;
    EXPECT_EQ(cloned->UpdateFinishModeBySameAssetCondition(TerminateWithoutTakeOver, DeviceStatusCode::Idling),
              TakeOverAndExit);
    const KsWorker& worker = *copy->Workers().begin()->second.Cast<KsWorker>();
    EXPECT_EQ(&cloned->KsController(), &worker.KsController());
    EXPECT_NE(&cloned->KsController(), &original->KsController());
    EXPECT_THAT(cloned->KsKanbanIds(), ElementsAre("K1"_sym));
    EXPECT_EQ(cloned->KsKanbans()->front(), worker.KsController().GetKanban("K1"_sym));

    // What a run notes of the worker's suspended job stays in the run.
    copy->Workers().begin()->second->SuspendStatus().ExecCount = 5;
    EXPECT_EQ(model->Workers().begin()->second->SuspendStatus().ExecCount, 0);
}

/// The kanban system behind an assignment is the one of its first member, and only when that is a kanban worker.
TEST_F(KanbanSystem2, AnAssignmentLeadsToTheControllerOfItsFirstMemberOnly)
{
    factory.Order("Shelf", 6);
    convert();
    const Ptr<KsWorker> worker = model->Workers().begin()->second.Cast<KsWorker>();
    Worker& plain =
        *model->Make<Worker>("plain"_sym, "plain"_sym, "plain"_sym, 1, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, nullptr, *model);
    Assignment workersFirst(1);
    workersFirst.MemberTable.Set(worker, MakeRef<AssignElement>());
    workersFirst.MemberTable.Set(&plain, MakeRef<AssignElement>());
    EXPECT_EQ(convert::getKsCotnroller(&workersFirst), &worker->KsController());
    Assignment plainFirst(1);
    plainFirst.MemberTable.Set(&plain, MakeRef<AssignElement>());
    plainFirst.MemberTable.Set(worker, MakeRef<AssignElement>());
    EXPECT_EQ(convert::getKsCotnroller(&plainFirst), nullptr);
    EXPECT_EQ(convert::getKsCotnroller(nullptr), nullptr);
}

/// A production kanban for the cut part from the saw to a sander two steps on: the part must keep its name all the way.
class ProductionChain : public KanbanSystem2
{
protected:
    ProductionChain()
    {
        factory.Step("Sand", "Sander", 20).Order("Shelf", 4);
        factory.Transport("Bore", "Sand", std::nullopt, "Loop");
        setKanbans({kanbanRow("P", "Production", 2, true, "Cut-out", "0\tSaw", "0\tSander")});
    }

    void keepPartNameToTheSander()
    {
        factory.ProcessNamed("Bore").Outputs().front()->Materials().front()->Part()->SetName("Cut-out");
    }

    List<Symbol> servedBy(std::string_view previousProcess) const
    {
        for (const auto& [id, activity] : model->ActManager().Activities())
            if (const Ref<KsActivity> transport = activity.As<KsActivity>())
                if (transport->PreviousProcessId().Text().ends_with(previousProcess))
                    return transport->KsKanbanIds();
        return {};
    }
};

TEST_F(ProductionChain, RunsThroughEveryProcessOfTheChainWithAPostAtEachStation)
{
    keepPartNameToTheSander();
    convert();
    KsController& loop = controller();
    const KsKanban& kanban = *loop.GetKanban("P"_sym);
    ASSERT_EQ(kanban.RelatedProcesses().Count(), 1);
    EXPECT_EQ(kanban.RelatedProcesses()[0].Count(), 3);
    for (const std::string_view station : {"0\tSaw", "0\tDrill", "0\tSander"}) {
        const Ptr<KsPostUnit> post = loop.GetKsPostUnit(model->GetStation(Symbol(station)));
        ASSERT_TRUE(post) << station;
        ASSERT_EQ(post->TargetPrdProcTable().Count(), 1) << station;
        EXPECT_EQ(post->TargetPrdProcTable()[0].second.Count(), 1) << station;
    }
    // Both transports on the way carry the kanban's parts.
    EXPECT_THAT(servedBy(".0"), ElementsAre("P"_sym));
    EXPECT_THAT(servedBy(".1"), ElementsAre("P"_sym));
}

/// Both transports wake the dispatcher at the drill's post, over one arc.
TEST_F(ProductionChain, OneControlArcJoinsAPostToTheDispatcher)
{
    keepPartNameToTheSander();
    convert();
    const CpnTransition& dispatch = *model->DevController().DispatchTransition();
    for (const std::string_view station : {"0\tSaw", "0\tDrill", "0\tSander"}) {
        const CpnPlace& waiting = *controller().GetWaitTransportKanbanPlace(model->GetStation(Symbol(station)));
        List<Symbol> arcs;
        for (const Ptr<CpnInpArc> arc : waiting.CtrlArcs())
            if (arc->Transition().Get() == &dispatch) {
                arcs.push_back(arc->Name());
            }
        EXPECT_THAT(arcs, ElementsAre(Symbol(std::string(station) + "-dev_controller.ctrlarc"))) << station;
    }
}

/// The card goes round all three stations: each bores or sands the batch it brings, and the sander sends it back.
TEST_F(ProductionChain, TheKanbanOrdersEachStepOfTheChainInTurn)
{
    keepPartNameToTheSander();
    factory.MemberNamed("Loop").Agent()->SetUnits(std::nullopt);
    postTable("Saw-out", {{"P", 1}});
    factory.Period(3600);
    models::RenderingResult run(models::ExecMode::All);
    simulateKanbanProject(factory, run);
    ASSERT_EQ(run.RunningStatus, models::RunningStatus::Completed) << run.Message.value_or("");
    EXPECT_EQ(run.BaseResult->Production, 4);
    EXPECT_LT(run.BaseResult->Period, 3600.0);
}

TEST_F(ProductionChain, APartThatChangesItsNameOnTheWayLeavesTheKanbanWithoutChainOrPosts)
{
    convert();
    KsController& loop = controller();
    EXPECT_TRUE(loop.GetKanban("P"_sym)->RelatedProcesses().IsEmpty());
    EXPECT_TRUE(loop.PostUnits().IsEmpty());
    EXPECT_TRUE(servedBy(".0").IsEmpty());
}

} // namespace
} // namespace quorvik::engine::convert
