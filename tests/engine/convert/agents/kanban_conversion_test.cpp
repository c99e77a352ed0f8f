#include "agent_fixture.h"

#include "engine/convert/agents/agent_steps.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/kanban.h"
#include "engine/elements/transport/agents/kanban_manager.h"
#include "engine/elements/transport/agents/kanban_unit.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/run/project_converter.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

namespace quorvik::engine::convert {
namespace {

using models::ExecMode;

/// The shelves of the first factory pulled by kanbans: a production post and the store at the saw, a withdrawal
/// post at the drill, and one carrier that goes round from its park past all three.
class KanbanConversion : public testing::Test
{
protected:
    KanbanConversion()
    {
        factory.Place("Saw", 0, 0).Place("Drill", 10, 0);
        factory.Port("Saw", "Saw-post").Port("Saw", "Saw-store", 2, 0).Port("Drill", "Drill-in");
        factory.Node("Park", 5, -5).Path({"Park", "Saw-post", "Saw-store", "Drill-in", "Park"});
        factory.Member("Carrier", 1, "Kanban_System").Transport("Cut", "Bore", std::nullopt, "Carrier");
        models::Agent& system = *factory.MemberNamed("Carrier").Agent();
        system.SetProperties(fixture::makeProperties({{"DOUBLE", "Length", "2"},
                                                      {"DOUBLE", "Speed", "2"},
                                                      {"INTEGER", "MaxLoadage", "10"},
                                                      {"INTEGER", "NumberOfProductionProduct", "5"},
                                                      {"INTEGER", "NumberOfWithdrawalProduct", "5"}}));
        List<Ref<models::Arc>> area;
        for (const std::string point : {"Park", "Saw-post", "Saw-store", "Drill-in"})
            area.push_back(factory.PointNamed(point).Arcs().front());
        system.SetOperationArea(area);
        unit("PRODUCTION_KANBAN_POST_UNIT", "Saw-post", "INITIAL_INVENTORY_ON_PKU", 2);
        unit("WITHDRAWAL_KANBAN_POST_UNIT", "Drill-in", "INITIAL_INVENTORY_ON_WKU", 0);
        unit("WAIT_UNIT", "Park", "WaitNumber", 1);
    }

    void unit(const std::string& kind, const std::string& point, const std::string& stock, int count)
    {
        const auto made = MakeRef<models::AgentUnit>();
        made->SetName(kind);
        made->SetTarget(factory.PointNamed(point));
        made->SetProperties(fixture::makeProperties({{"INTEGER", stock, std::to_string(count)}}));
        models::Agent& system = *factory.MemberNamed("Carrier").Agent();
        List<Ref<models::AgentUnit>> units = system.Units().value_or(List<Ref<models::AgentUnit>>());
        units.push_back(made);
        system.SetUnits(units);
    }

    std::unique_ptr<CpnModel> convert() { return fixture::convertProject(*factory.Build()); }

    /// Runs a copy of the converted model to its end and hands it back.
    std::unique_ptr<CpnModel> run(const CpnModel& model)
    {
        _result = std::make_unique<models::RenderingResult>(ExecMode::Minimum);
        std::unique_ptr<CpnModel> copy = model.Clone(*_result);
        CpnKernel kernel(*copy, copy->SimulationStartTime());
        kernel.Simulate({}, [](double) {});
        return copy;
    }

    /// Converts the project and makes the copy that a run would run, keeping both.
    CpnModel& copyToRun()
    {
        _template = convert();
        _result = std::make_unique<models::RenderingResult>(ExecMode::Minimum);
        _copy = _template->Clone(*_result);
        return *_copy;
    }

    static KanbanManager& systemOf(CpnModel& model) { return *model.KanbanManagers().begin()->second; }

    static KanbanUnit& unitOf(const KanbanManager& system, std::string_view kind)
    {
        return *system.getAgentUnits(Symbol(kind))->front().Cast<KanbanUnit>();
    }

    /// Demand far beyond what the kanbans let through.
    test::FactoryBuilder factory = test::FactoryBuilder("Pulled")
                                       .Product("Shelf")
                                       .Step("Cut", "Saw", 13)
                                       .Step("Bore", "Drill", 37)
                                       .Order("Shelf", 100);
    std::unique_ptr<models::RenderingResult> _result;
    std::unique_ptr<CpnModel> _template;
    std::unique_ptr<CpnModel> _copy;
};

TEST_F(KanbanConversion, TheLoopHasOneKanbanOfEachKindLinkedToTheOther)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 1);
    const std::unique_ptr<CpnModel> model = convert();
    KanbanManager& system = systemOf(*model);
    ASSERT_EQ(system.Kanbans().Count(), 2);
    const Kanban& withdrawal = *system.Kanbans().At("W_KANBAN.Shelf.Flow:1"_sym);
    const Kanban& production = *system.Kanbans().At("P_KANBAN.Shelf.Flow:0"_sym);
    EXPECT_EQ(withdrawal.LinkedKanbanNames(), List<Symbol>{production.Name()});
    EXPECT_EQ(production.LinkedKanbanNames(), List<Symbol>{withdrawal.Name()});
    // A lot of five boards, for the drill's process; the production kanban orders the saw's.
    ASSERT_EQ(withdrawal.Parts().Count(), 1);
    EXPECT_EQ(withdrawal.Parts().front()->Quantity, 5);
    EXPECT_TRUE(withdrawal.ProcessIds()[0].IsAbsent());
    EXPECT_EQ(production.GetQuantity(production.ProcessIds()[0]), 5);
    EXPECT_TRUE(system.IsKanbanSystemTargetProcess(withdrawal.ProcessIds()[2]));
    EXPECT_FALSE(system.IsKanbanSystemTargetProcess(withdrawal.ProcessIds()[1]));
    // The product's name and the step's id name a process; a process of none has no name.
    EXPECT_EQ(createOutputProcessId(model->EngineeringBom(), withdrawal.ProcessIds()[2]), "Shelf.Flow:1"_sym);
    EXPECT_TRUE(createOutputProcessId(model->EngineeringBom(), Symbol()).IsAbsent());

    // The initial stocks, and the first carrier's errand to fetch the store's withdrawal kanban.
    EXPECT_EQ(unitOf(system, "PRODUCTION_KANBAN_POST_UNIT").PlaceAt(KanbanUnit::PLACE_P_KANBAN_UNUSED).Count(), 2);
    KanbanUnit& store = unitOf(system, "STORE_KANBAN_UNIT");
    EXPECT_EQ(store.PlaceAt(KanbanUnit::PLACE_STR_WK_UNUSED).Count(), 1);
    const AgentDevice& carrier = *system.Devices().begin()->second;
    EXPECT_EQ(carrier.GetLoadTargetKanbanCount(withdrawal.Name()), 1);

    // Joining the loop again adds no arc.
    KanbanUnit& post = unitOf(system, "PRODUCTION_KANBAN_POST_UNIT");
    KanbanUnit& withdrawalPost = unitOf(system, "WITHDRAWAL_KANBAN_POST_UNIT");
    const auto arcCount = [&] {
        return post.TransitionAt(KanbanUnit::TRANS_P_KANBAN_RECEIVE).InpArcs().Count() +
               post.TransitionAt(KanbanUnit::TRANS_P_KANBAN_USE).OutArcs().Count() +
               withdrawalPost.TransitionAt(KanbanUnit::TRANS_W_KANBAN_UNLOAD).OutArcs().Count() +
               store.TransitionAt(KanbanUnit::TRANS_STR_PART_RECEIVE).InpArcs().Count();
    };
    const int before = arcCount();
    system.ConnectKanbanUnits(post, store, withdrawalPost, *model->GetStation("0\tDrill"_sym)->ReceivedPlace(),
                              *model->GetStation("0\tSaw"_sym)->RoutedPlace());
    EXPECT_EQ(arcCount(), before);
}

/// Two production kanbans of five and no withdrawal kanban: the saw makes two lots, the store releases both with
/// their kanbans, and with nothing to exchange them for the loop stands still.
TEST_F(KanbanConversion, WithoutAWithdrawalKanbanTheSawMakesTwoLotsAndStops)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 0);
    const std::unique_ptr<CpnModel> model = convert();
    // Without withdrawal kanbans in the store the carrier has nothing to fetch there.
    EXPECT_EQ(systemOf(*model).Devices().begin()->second->GetLoadTargetKanbanCount("W_KANBAN.Shelf.Flow:1"_sym), 0);
    const std::unique_ptr<CpnModel> done = run(*model);
    const KanbanManager& system = systemOf(*done);
    const KanbanUnit& store = unitOf(system, "STORE_KANBAN_UNIT");
    EXPECT_EQ(store.CountParts("Cut-out"_sym), 10);
    EXPECT_EQ(store.PlaceAt(KanbanUnit::PLACE_STR_PART_UNUSED).Count(), 10);
    EXPECT_EQ(store.PlaceAt(KanbanUnit::PLACE_STR_PK_UNUSED).Count(), 2);
    EXPECT_TRUE(unitOf(system, "PRODUCTION_KANBAN_POST_UNIT").ProductionOrders()->IsEmpty());
}

/// With one withdrawal kanban in the store the carrier waits there for the first lot, released when the fifth board
/// is cut at 65 s, and brings it 8 m on to the drill in four 1 s cells. The kanban goes back as soon as the drill
/// starts on the lot, so the next lot is always there in time: the drill works from 69 s without a break.
TEST_F(KanbanConversion, OneWithdrawalKanbanKeepsTheDrillBusyRunAfterRun)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 1);
    const std::unique_ptr<CpnModel> model = convert();
    for (int round = 0; round < 2; ++round) {
        const std::unique_ptr<CpnModel> done = run(*model);
        ASSERT_TRUE(_result->BaseResult);
        EXPECT_EQ(_result->BaseResult->Production, 100);
        EXPECT_DOUBLE_EQ(_result->BaseResult->Period, 65 + 4 + 100 * 37.0);
    }
    // The runs worked on copies: the converted stocks are as they were.
    KanbanManager& system = systemOf(*model);
    EXPECT_EQ(unitOf(system, "STORE_KANBAN_UNIT").PlaceAt(KanbanUnit::PLACE_STR_WK_UNUSED).Count(), 1);
    EXPECT_EQ(unitOf(system, "PRODUCTION_KANBAN_POST_UNIT").PlaceAt(KanbanUnit::PLACE_P_KANBAN_UNUSED).Count(), 2);
    EXPECT_EQ(system.Devices().begin()->second->GetLoadTargetKanbanCount("W_KANBAN.Shelf.Flow:1"_sym), 1);
}

/// The carrier loads the first lot at 65 s and is on its way to the drill until 69 s with the whole lot of five and
/// its one withdrawal kanban on board.
TEST_F(KanbanConversion, TheCarrierBringsAWholeLotWithItsKanban)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 1);
    CpnModel& copy = copyToRun();
    const AgentDevice& carrier = *systemOf(copy).Devices().begin()->second;
    CpnKernel kernel(copy, 0.0);
    List<std::string> seen;
    for (const double time : {64.5, 67.0})
        kernel.ScheduleTimeEvent(
            [&](double now) {
                seen.push_back(fmt::format("{} {}+{}", now, carrier.LoadedPartPlace().Count(),
                                           carrier.LoadedKanbanPlace().Count()));
            },
            time, TIMER_LANE);
    kernel.Simulate({}, [](double) {});
    EXPECT_EQ(seen, (List<std::string>{"64.5 0+0", "67 5+1"}));
}

/// Two carriers on one loop queue behind each other at the nodes; each lets the one behind go on when it leaves, so
/// the drill is as busy as with one.
TEST_F(KanbanConversion, TwoCarriersTakeTurnsOnTheLoop)
{
    factory.MemberNamed("Carrier").SetCount(2);
    models::AgentUnit& park = *factory.MemberNamed("Carrier").Agent()->Units()->back();
    park.SetProperties(fixture::makeProperties({{"INTEGER", "WaitNumber", "2"}}));
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 1);
    const std::unique_ptr<CpnModel> model = convert();
    ASSERT_EQ(systemOf(*model).Devices().Count(), 2);
    // Only the first carrier is sent for the store's withdrawal kanban; the other has nothing to fetch yet.
    List<int> toFetch;
    for (const auto& [id, carrier] : systemOf(*model).Devices())
        toFetch.push_back(carrier->GetLoadTargetKanbanCount("W_KANBAN.Shelf.Flow:1"_sym));
    EXPECT_EQ(toFetch, (List<int>{1, 0}));
    run(*model);
    ASSERT_TRUE(_result->BaseResult);
    EXPECT_EQ(_result->BaseResult->Production, 100);
    EXPECT_DOUBLE_EQ(_result->BaseResult->Period, 65 + 4 + 100 * 37.0);
}

/// However often the transport's assignments reach the system, through a member of two or through its team, the loop
/// is set up once and the withdrawal post holds its initial stock once.
TEST_F(KanbanConversion, TheWithdrawalPostsStockIsLaidOnceHoweverTheCarrierIsAssigned)
{
    models::Member& carrier = factory.MemberNamed("Carrier");
    carrier.SetCount(2);
    models::Agent& system = *carrier.Agent();
    (*system.Units())[1]->SetProperties(fixture::makeProperties({{"INTEGER", "INITIAL_INVENTORY_ON_WKU", "3"}}));
    system.Units()->back()->SetProperties(fixture::makeProperties({{"INTEGER", "WaitNumber", "2"}}));
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 1);
    const auto postStock = [&] {
        const std::unique_ptr<CpnModel> model = convert();
        return unitOf(systemOf(*model), "WITHDRAWAL_KANBAN_POST_UNIT").WkpUnusedKanbanPlace()->Count();
    };
    EXPECT_EQ(postStock(), 3);

    models::TransportActivity& move = *factory.Build()->TransportActivities().front();
    move.Assignments().Clear();
    move.Assignments().Add(models::Share<models::WorkingHourGroup>(*carrier.WorkingHourGroup()));
    EXPECT_EQ(postStock(), 3);
}

Ref<CpnToken> kanbanToken(CpnModel& model, Symbol name)
{
    return MakeRef<CpnToken>(name, model.NextTokenCount(), CpnTokenType::Kanban);
}

TEST_F(KanbanConversion, APushCountIsMetByThePostsUsedKanbansOrElseByTheStores)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 0);
    const std::unique_ptr<CpnModel> model = convert();
    KanbanManager& system = systemOf(*model);
    for (int used = 0; used < 2; ++used)
        unitOf(system, "WITHDRAWAL_KANBAN_POST_UNIT")
            .PlaceAt(KanbanUnit::PLACE_W_KANBAN_USED)
            .Add(kanbanToken(*model, "W"_sym), false);
    for (int waiting = 0; waiting < 5; ++waiting)
        unitOf(system, "STORE_KANBAN_UNIT")
            .PlaceAt(KanbanUnit::PLACE_STR_WK_USED)
            .Add(kanbanToken(*model, "W"_sym), false);
    EXPECT_TRUE(system.IsSatisfyPushCount(2));
    EXPECT_TRUE(system.IsSatisfyPushCount(3));
    EXPECT_FALSE(system.IsSatisfyPushCount(6));
}

/// Only the store counts parts; and the idle parts of a place allow as many executions as the scarcest part gives
/// whole ones.
TEST_F(KanbanConversion, TheStoreCountsItsPartsAndTheScarcestPartBoundsTheExecutions)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 0);
    const std::unique_ptr<CpnModel> model = convert();
    const KanbanManager& system = systemOf(*model);
    const KanbanUnit& post = unitOf(system, "PRODUCTION_KANBAN_POST_UNIT");
    const KanbanUnit& store = unitOf(system, "STORE_KANBAN_UNIT");
    const Symbol kanban = post.PlaceAt(KanbanUnit::PLACE_P_KANBAN_UNUSED).Tokens().front()->Name();
    EXPECT_EQ(post.CountParts(kanban), 0);
    for (const int place :
         {KanbanUnit::PLACE_STR_PART_BIND, KanbanUnit::PLACE_STR_PART_UNUSED, KanbanUnit::PLACE_STR_PART_USED})
        store.PlaceAt(place).Add(MakeRef<CpnToken>("Cut-out"_sym, model->NextTokenCount(), CpnTokenType::Part), false);
    EXPECT_EQ(store.CountParts("Cut-out"_sym), 3);

    CpnPlace stock("stock"_sym, MakeRef<CpnLocation>(0.0, 0.0), -1);
    stock.CreateContainer();
    for (const auto& [partId, count] : {std::pair("A", 7), std::pair("B", 4)})
        for (int piece = 0; piece < count; ++piece)
            stock.Add(MakeRef<CpnToken>(Symbol(partId), model->NextTokenCount(), CpnTokenType::Part), false);
    const List<Ref<Part>> parts{MakeRef<Part>("A"_sym, "A"_sym, 3, "bore"_sym, false),
                                MakeRef<Part>("B"_sym, "B"_sym, 1, "bore"_sym, false)};
    EXPECT_EQ(store.CountMinProcExecCount(stock, parts), 2);
    EXPECT_EQ(store.CountMinProcExecCount(stock, {}), 0);
}

/// The saw's post uses one of its two waiting kanbans as an order of five cuts; the other waits until the saw has
/// counted that order down to nothing.
TEST_F(KanbanConversion, TheProductionPostOpensOneOrderAtATimeForAProcess)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 0);
    const std::unique_ptr<CpnModel> model = convert();
    KanbanUnit& post = unitOf(systemOf(*model), "PRODUCTION_KANBAN_POST_UNIT");
    const Symbol cut = systemOf(*model).Kanbans().At("P_KANBAN.Shelf.Flow:0"_sym)->ProcessIds()[0];
    CpnTransition& use = post.TransitionAt(KanbanUnit::TRANS_P_KANBAN_USE);
    ASSERT_EQ(post.PkpUseProductionKanbanGuard(use, 0.0), CpnGuardCode::EnableStartFiring);
    EXPECT_EQ(use.OutArc(0).Target().Count(), 1);
    EXPECT_EQ(post.ProductionOrders()->ValueOr(cut, 0), 5);
    EXPECT_EQ(post.PkpUseProductionKanbanGuard(use, 0.0), CpnGuardCode::DisableStartFiring);

    post.UpdateProductionOrder("elsewhere"_sym);
    for (int done = 0; done < 4; ++done)
        post.UpdateProductionOrder(cut);
    EXPECT_TRUE(post.HasEnableProductionOrder(cut));
    post.UpdateProductionOrder(cut);
    EXPECT_FALSE(post.HasEnableProductionOrder(cut));
    EXPECT_TRUE(post.ProductionOrders()->IsEmpty());
}

/// Two kanbans of five wait at the drill's post: a kanban is freed for each lot that the stock no longer covers.
TEST_F(KanbanConversion, TheWithdrawalPostFreesTheKanbansOfUsedUpLots)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 0);
    for (const auto& [stock, freed] : {std::pair(10, 0), std::pair(9, 1), std::pair(4, 2), std::pair(0, 2)}) {
        const std::unique_ptr<CpnModel> model = convert();
        KanbanUnit& post = unitOf(systemOf(*model), "WITHDRAWAL_KANBAN_POST_UNIT");
        const Symbol name("W_KANBAN.Shelf.Flow:1");
        const Symbol bore = systemOf(*model).Kanbans().At(name)->ProcessIds()[2];
        const Symbol cut = systemOf(*model).Kanbans().At(name)->ProcessIds()[1];
        for (int kanban = 0; kanban < 2; ++kanban)
            post.PlaceAt(KanbanUnit::PLACE_W_KANBAN_UNUSED).Add(kanbanToken(*model, name), false);
        CpnPlace& received = *model->GetStation("0\tDrill"_sym)->ReceivedPlace();
        for (int board = 0; board < stock; ++board) {
            const Ref<CpnToken> part = MakeRef<CpnToken>("Cut-out"_sym, model->NextTokenCount(), CpnTokenType::Part);
            part->SetPartItem(MakeRef<PartInfo>("Cut-out"_sym, cut, bore));
            received.Add(part, false);
        }
        CpnTransition& use = post.TransitionAt(KanbanUnit::TRANS_W_KANBAN_USE);
        post.WkpUseWithdrawalKanbanGuard(use, 0.0);
        EXPECT_EQ(use.OutArc(0).Target().Count(), freed) << stock << " boards";
    }
}

TEST_F(KanbanConversion, ARunsCopyLinksTheCopiedKanbansAndFilesTheCopiedPostWithItsStation)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 1);
    const std::unique_ptr<CpnModel> model = convert();
    models::RenderingResult result(ExecMode::Minimum);
    const std::unique_ptr<CpnModel> copy = model->Clone(result);
    const KanbanManager& original = systemOf(*model);
    const KanbanManager& copied = systemOf(*copy);
    const Ptr<Kanban> withdrawal = copied.Kanbans().At("W_KANBAN.Shelf.Flow:1"_sym);
    const Ptr<Kanban> production = copied.Kanbans().At("P_KANBAN.Shelf.Flow:0"_sym);
    EXPECT_NE(withdrawal, original.Kanbans().At("W_KANBAN.Shelf.Flow:1"_sym));
    EXPECT_EQ(withdrawal->LinkedKanbans().First(), production);
    EXPECT_NE(withdrawal->Parts().front(), original.Kanbans().At(withdrawal->Name())->Parts().front());
    EXPECT_EQ(withdrawal->GetQuantity(withdrawal->ProcessIds()[2]), 5);

    const KanbanUnit& post = unitOf(copied, "PRODUCTION_KANBAN_POST_UNIT");
    const SlotMap<Symbol, Ptr<KanbanUnit>>& filed = copy->GetStation("0\tSaw"_sym)->KanbanUnitTable();
    ASSERT_EQ(filed.Count(), 1);
    EXPECT_EQ(filed.begin()->second.Get(), &post);
    // The store sends its lots to the copy of the withdrawal post.
    EXPECT_EQ(unitOf(copied, "STORE_KANBAN_UNIT").RoutedTo(),
              &unitOf(copied, "WITHDRAWAL_KANBAN_POST_UNIT").TransitionAt(KanbanUnit::TRANS_W_KANBAN_UNLOAD));
}

/// A kanban system without a lot size: its kanbans stand for no parts, and free, release and exchange nothing.
TEST_F(KanbanConversion, AKanbanOfNoLotMovesNothing)
{
    models::Agent& system = *factory.MemberNamed("Carrier").Agent();
    system.SetProperties(fixture::makeProperties({{"DOUBLE", "Length", "2"},
                                                  {"DOUBLE", "Speed", "2"},
                                                  {"INTEGER", "NumberOfProductionProduct", "0"},
                                                  {"INTEGER", "NumberOfWithdrawalProduct", "0"}}));
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 1);
    const std::unique_ptr<CpnModel> model = convert();
    KanbanManager& kanbans = systemOf(*model);
    const Symbol name("W_KANBAN.Shelf.Flow:1");
    KanbanUnit& post = unitOf(kanbans, "WITHDRAWAL_KANBAN_POST_UNIT");
    post.PlaceAt(KanbanUnit::PLACE_W_KANBAN_UNUSED).Add(kanbanToken(*model, name), false);
    CpnTransition& use = post.TransitionAt(KanbanUnit::TRANS_W_KANBAN_USE);
    EXPECT_EQ(post.WkpUseWithdrawalKanbanGuard(use, 0.0), CpnGuardCode::DisableStartFiring);

    const KanbanUnit& store = unitOf(kanbans, "STORE_KANBAN_UNIT");
    const CpnPlace& released = store.PlaceAt(KanbanUnit::PLACE_STR_PART_UNUSED);
    EXPECT_EQ(store.CalculateReleaseKanbanCount("P_KANBAN.Shelf.Flow:0"_sym, 3, released), 0);
    EXPECT_EQ(store.CountEnableWithdrawalKanban(name, -1, released), 0);
    EXPECT_EQ(store.CountEnableProductionKanban(name, 2), 0);

    // Nor is a kanban of a lot but of no parts, as the drill takes nothing from itself, exchanged for anything.
    const Symbol bore = kanbans.Kanbans().At(name)->ProcessIds()[2];
    kanbans.SetWithdrawalKanbanParams("W_KANBAN.none"_sym, bore, bore, 5);
    ASSERT_TRUE(kanbans.GetKanbanParts("W_KANBAN.none"_sym).IsEmpty());
    EXPECT_EQ(store.CountEnableWithdrawalKanban("W_KANBAN.none"_sym, 3, released), 0);
}

/// A loop needs a store: without one the conversion stops, saying what is wrong with the mapping and why.
TEST_F(KanbanConversion, ALoopWithoutAStoreIsAMappingError)
{
    try {
        convert();
        FAIL() << "converted a kanban loop without a store";
    } catch (const std::exception& error) {
        EXPECT_TRUE(std::string_view(error.what())
                        .starts_with("Invalid setting in mappings of AgentModel:Kanban_System.\r\nMessage:"))
            << error.what();
    }
}

/// Where orders go in batches a part token holds a batch of pieces: the store counts a lot in pieces, takes batches
/// until their pieces cover it, and never reaches past the last batch there is.
TEST_F(KanbanConversion, TheStoreTakesBatchesUntilTheirPiecesCoverTheLot)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 0);
    const std::unique_ptr<CpnModel> model = convert();
    model->SetIsBatchProcessingForEachOrder(true);
    KanbanUnit& store = unitOf(systemOf(*model), "STORE_KANBAN_UNIT");
    const auto batch = [&](int place, int pieces) {
        const Ref<CpnToken> token = MakeRef<CpnToken>("Cut-out"_sym, model->NextTokenCount(), CpnTokenType::Part);
        const Ref<PartInfo> part = MakeRef<PartInfo>("Cut-out"_sym, Symbol(), Symbol());
        part->SetQuantity(pieces);
        token->SetPartItem(part);
        store.PlaceAt(place).Add(token, false);
    };
    const auto kanban = [&](int place, std::string_view name) {
        store.PlaceAt(place).Add(kanbanToken(*model, Symbol(name)), false);
    };

    // A lot of five made of batches of three and two, with its bound production kanban: both batches go.
    batch(KanbanUnit::PLACE_STR_PART_BIND, 3);
    batch(KanbanUnit::PLACE_STR_PART_BIND, 2);
    kanban(KanbanUnit::PLACE_STR_PK_BIND, "P_KANBAN.Shelf.Flow:0");
    CpnTransition& release = store.TransitionAt(KanbanUnit::TRANS_STR_RELEASE_PK_PART);
    ASSERT_EQ(store.StrReleasePkanbanAndPartGuard(release, 0.0), CpnGuardCode::EnableStartFiring);
    EXPECT_EQ(release.OutArc(0).Target().Count(), 2);
    EXPECT_EQ(release.OutArc(1).Target().Count(), 1);

    // Two batches of five in stock and one withdrawal kanban back: one batch is exchanged, the other stays, and keeps
    // the production kanban, without which it would never be exchanged.
    batch(KanbanUnit::PLACE_STR_PART_UNUSED, 5);
    batch(KanbanUnit::PLACE_STR_PART_UNUSED, 5);
    kanban(KanbanUnit::PLACE_STR_PK_UNUSED, "P_KANBAN.Shelf.Flow:0");
    kanban(KanbanUnit::PLACE_STR_WK_UNUSED, "W_KANBAN.Shelf.Flow:1");
    CpnTransition& exchange = store.TransitionAt(KanbanUnit::TRANS_STR_USE);
    ASSERT_EQ(store.StrExchangeKanbanGuard(exchange, 0.0), CpnGuardCode::EnableStartFiring);
    List<int> moved;
    for (const Ptr<CpnOutArc> arc : exchange.OutArcs())
        moved.push_back(arc->Target().Count());
    EXPECT_EQ(moved, (List<int>{1, 0, 1}));
}

/// Where orders go in batches, a batch of seventeen in stock was released with two production kanbans of five, the
/// most its pieces cover, and a batch of five after it with a third. A withdrawal kanban of five takes the first batch
/// whole: the five pieces left cover one lot, so the third kanban stays with them and both of the first go back to
/// the post. Before, the exchange gave back one kanban for the one withdrawal kanban, and the other stayed attached to
/// stock that was gone.
TEST_F(KanbanConversion, ABatchLargerThanTheWithdrawalLotGivesBackEveryProductionKanbanItWasReleasedWith)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 0);
    const std::unique_ptr<CpnModel> model = convert();
    model->SetIsBatchProcessingForEachOrder(true);
    KanbanUnit& store = unitOf(systemOf(*model), "STORE_KANBAN_UNIT");
    for (const int pieces : {17, 5}) {
        const Ref<CpnToken> token = MakeRef<CpnToken>("Cut-out"_sym, model->NextTokenCount(), CpnTokenType::Part);
        const Ref<PartInfo> part = MakeRef<PartInfo>("Cut-out"_sym, Symbol(), Symbol());
        part->SetQuantity(pieces);
        token->SetPartItem(part);
        store.PlaceAt(KanbanUnit::PLACE_STR_PART_UNUSED).Add(token, false);
    }
    for (int kanban = 0; kanban < 3; ++kanban)
        store.PlaceAt(KanbanUnit::PLACE_STR_PK_UNUSED).Add(kanbanToken(*model, "P_KANBAN.Shelf.Flow:0"_sym), false);
    store.PlaceAt(KanbanUnit::PLACE_STR_WK_UNUSED).Add(kanbanToken(*model, "W_KANBAN.Shelf.Flow:1"_sym), false);

    CpnTransition& exchange = store.TransitionAt(KanbanUnit::TRANS_STR_USE);
    ASSERT_EQ(store.StrExchangeKanbanGuard(exchange, 0.0), CpnGuardCode::EnableStartFiring);
    ASSERT_EQ(exchange.OutArc(0).Target().Count(), 1);
    EXPECT_EQ(exchange.OutArc(0).Target().front()->BatchCount(), 17);
    EXPECT_EQ(exchange.OutArc(1).Target().Count(), 2);
    EXPECT_EQ(exchange.OutArc(2).Target().Count(), 1);
}

/// One withdrawal kanban back at the store, plainly, with cut-outs in stock and production kanbans attached to them.
/// It gives back as many production kanbans as its lot stands for, rounded up, and is exchanged only while one is
/// attached: half of a production lot of ten, whose kanban has not gone back yet, waits for it.
TEST_F(KanbanConversion, AWithdrawalKanbanIsExchangedWhileAProductionKanbanIsAttachedUnlessItWentBackAhead)
{
    const struct
    {
        int Production;
        int Withdrawal;
        int Pieces;
        int Attached;
        List<int> Moved; ///< Parts, production kanbans, withdrawal kanbans.
    } cases[] = {
        {5, 5, 5, 0, {0, 0, 0}},    // no kanban attached: the exchange waits
        {5, 5, 5, 1, {5, 1, 1}},    // a lot of each
        {5, 10, 10, 2, {10, 2, 1}}, // a withdrawal lot of two production lots gives back both kanbans
        {10, 5, 5, 0, {0, 0, 0}},   // half a lot of ten whose kanban has not gone back: the exchange waits for it
        {10, 5, 10, 1, {5, 1, 1}},  // the first half gives back the lot's kanban
    };
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 0);
    for (const auto& [production, withdrawal, pieces, attached, moved] : cases) {
        SCOPED_TRACE(testing::Message() << production << " against " << withdrawal << ", " << pieces << " in stock, "
                                        << attached << " attached");
        factory.MemberNamed("Carrier").Agent()->SetProperties(
            fixture::makeProperties({{"DOUBLE", "Length", "2"},
                                     {"DOUBLE", "Speed", "2"},
                                     {"INTEGER", "MaxLoadage", "10"},
                                     {"INTEGER", "NumberOfProductionProduct", std::to_string(production)},
                                     {"INTEGER", "NumberOfWithdrawalProduct", std::to_string(withdrawal)}}));
        const std::unique_ptr<CpnModel> model = convert();
        KanbanUnit& store = unitOf(systemOf(*model), "STORE_KANBAN_UNIT");
        for (int piece = 0; piece < pieces; ++piece) {
            const Ref<CpnToken> token = MakeRef<CpnToken>("Cut-out"_sym, model->NextTokenCount(), CpnTokenType::Part);
            token->SetPartItem(MakeRef<PartInfo>("Cut-out"_sym, Symbol(), Symbol()));
            store.PlaceAt(KanbanUnit::PLACE_STR_PART_UNUSED).Add(token, false);
        }
        for (int kanban = 0; kanban < attached; ++kanban)
            store.PlaceAt(KanbanUnit::PLACE_STR_PK_UNUSED).Add(kanbanToken(*model, "P_KANBAN.Shelf.Flow:0"_sym), false);
        store.PlaceAt(KanbanUnit::PLACE_STR_WK_UNUSED).Add(kanbanToken(*model, "W_KANBAN.Shelf.Flow:1"_sym), false);

        CpnTransition& exchange = store.TransitionAt(KanbanUnit::TRANS_STR_USE);
        const bool exchanges = moved.back() > 0;
        EXPECT_EQ(store.StrExchangeKanbanGuard(exchange, 0.0),
                  exchanges ? CpnGuardCode::EnableStartFiring : CpnGuardCode::DisableStartFiring);
        List<int> counted;
        for (const Ptr<CpnOutArc> arc : exchange.OutArcs())
            counted.push_back(arc->Target().Count());
        EXPECT_EQ(counted, moved);
    }
}

/// Two lots of ten cut-outs in stock, each with its production kanban, and withdrawal kanbans of five coming back one
/// after the other: the first half of the first lot gives back its kanban, the second half owes none and needs none,
/// and the second lot keeps its kanban. Rounded up for each exchange, the second half took the second lot's kanban.
TEST_F(KanbanConversion, TheSecondHalfOfAProductionLotGivesBackNoKanbanOfTheNextLot)
{
    unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 0);
    factory.MemberNamed("Carrier").Agent()->SetProperties(
        fixture::makeProperties({{"DOUBLE", "Length", "2"},
                                 {"DOUBLE", "Speed", "2"},
                                 {"INTEGER", "MaxLoadage", "10"},
                                 {"INTEGER", "NumberOfProductionProduct", "10"},
                                 {"INTEGER", "NumberOfWithdrawalProduct", "5"}}));
    const std::unique_ptr<CpnModel> model = convert();
    KanbanUnit& store = unitOf(systemOf(*model), "STORE_KANBAN_UNIT");
    for (int piece = 0; piece < 20; ++piece) {
        const Ref<CpnToken> token = MakeRef<CpnToken>("Cut-out"_sym, model->NextTokenCount(), CpnTokenType::Part);
        token->SetPartItem(MakeRef<PartInfo>("Cut-out"_sym, Symbol(), Symbol()));
        store.PlaceAt(KanbanUnit::PLACE_STR_PART_UNUSED).Add(token, false);
    }
    for (int kanban = 0; kanban < 2; ++kanban)
        store.PlaceAt(KanbanUnit::PLACE_STR_PK_UNUSED).Add(kanbanToken(*model, "P_KANBAN.Shelf.Flow:0"_sym), false);

    CpnTransition& exchange = store.TransitionAt(KanbanUnit::TRANS_STR_USE);
    for (const List<int>& moved : {List<int>{5, 1, 1}, List<int>{5, 0, 1}}) {
        store.PlaceAt(KanbanUnit::PLACE_STR_WK_UNUSED).Add(kanbanToken(*model, "W_KANBAN.Shelf.Flow:1"_sym), false);
        ASSERT_EQ(store.StrExchangeKanbanGuard(exchange, 0.0), CpnGuardCode::EnableStartFiring);
        List<int> counted;
        for (const Ptr<CpnOutArc> arc : exchange.OutArcs())
            counted.push_back(arc->Target().Count());
        EXPECT_EQ(counted, moved);
        exchange.FinishFiring(*model);
    }
    EXPECT_EQ(store.PlaceAt(KanbanUnit::PLACE_STR_PK_UNUSED).Count(), 1) << "the second lot's kanban";
}

/// The leveling post at the drill creates withdrawal kanbans by its timetable instead of passing freed ones on.
class LevelingConversion : public KanbanConversion
{
protected:
    LevelingConversion()
    {
        models::Agent& system = *factory.MemberNamed("Carrier").Agent();
        List<Ref<models::AgentUnit>> units = system.Units().value();
        units.erase(units.begin() + 1); // the plain withdrawal post
        const auto leveling = MakeRef<models::AgentUnit>();
        leveling->SetName("LEVELING_WITHDRAWAL_KANBAN_POST_UNIT");
        leveling->SetTarget(factory.PointNamed("Drill-in"));
        leveling->SetTables(
            List<Ref<models::AgentTable>>{fixture::makeTable("LW_KANBAN_TABLE", {{{"STRING", "Time", "6:30"},
                                                                                  {"STRING", "Product", "Shelf"},
                                                                                  {"INTEGER", "Day", "2"},
                                                                                  {"INTEGER", "Number", "1"}},
                                                                                 {{"STRING", "Time", "0:00:30"},
                                                                                  {"STRING", "Product", "default"},
                                                                                  {"INTEGER", "Day", "0"},
                                                                                  {"INTEGER", "Number", "2"}},
                                                                                 {{"STRING", "Time", "never"},
                                                                                  {"STRING", "Product", "Shelf"},
                                                                                  {"INTEGER", "Day", "0"},
                                                                                  {"INTEGER", "Number", "5"}},
                                                                                 {{"STRING", "Time", "0:00:30"},
                                                                                  {"STRING", "Product", "Bench"},
                                                                                  {"INTEGER", "Day", "-1"},
                                                                                  {"INTEGER", "Number", "3"}}})});
        units.push_back(leveling);
        system.SetUnits(units);
        unit("STORE_KANBAN_UNIT", "Saw-store", "INITIAL_INVENTORY_OF_WK_ON_STU", 0);
    }
};

TEST_F(LevelingConversion, TheTimetableKeepsItsReadableRowsInOrderOfTime)
{
    const std::unique_ptr<CpnModel> model = convert();
    const KanbanUnit& post = unitOf(systemOf(*model), "LEVELING_WITHDRAWAL_KANBAN_POST_UNIT");
    List<std::string> events;
    for (const KanbanUnit::GenerateEvent& event : *post.GenerateEvents())
        events.push_back(
            fmt::format("{} {} {}", event.Time, event.Name.IsAbsent() ? "any" : event.Name.Text(), event.Count));
    // A later row of the same time goes in front; a day of 0 or less adds nothing.
    EXPECT_EQ(events, (List<std::string>{"30 Bench 3", "30 any 2", "196200 Shelf 1"}));
}

/// At 30 s the timetable makes two kanbans for the drill's process and none for a product that the system does not
/// carry; the carrier takes them to the store, where the saw's lots are waiting.
TEST_F(LevelingConversion, TheCarrierFetchesALotForEachKanbanTheTimetableMakes)
{
    const std::unique_ptr<CpnModel> model = convert();
    const std::unique_ptr<CpnModel> done = run(*model);
    const KanbanManager& system = systemOf(*done);
    const KanbanUnit& post = unitOf(system, "LEVELING_WITHDRAWAL_KANBAN_POST_UNIT");
    // The day's run ends long before the event of the third day.
    EXPECT_EQ(post.GenerateEvents()->Count(), 1);
    ASSERT_TRUE(_result->BaseResult);
    // Two lots of five reach the drill; the kanbans of bored lots leave the model.
    EXPECT_EQ(_result->BaseResult->Production, 10);
    EXPECT_EQ(post.PlaceAt(KanbanUnit::PLACE_LW_KANBAN_USED).Count(), 0);
}

/// With a push condition of one kanban at its park the carrier stays there until the timetable's kanbans wait at the
/// leveling post at 30 s; their arrival lets it go, with no timer set for it.
TEST_F(LevelingConversion, APushConditionHoldsTheCarrierUntilAKanbanWaits)
{
    const List<Ref<models::AgentUnit>>& units = *factory.MemberNamed("Carrier").Agent()->Units();
    models::AgentUnit& park =
        **std::ranges::find_if(units, [](const auto& unit) { return unit->Name() == "WAIT_UNIT"; });
    park.SetProperties(fixture::makeProperties({{"INTEGER", "WaitNumber", "1"}, {"STRING", "WAITBEHAVIOR", "PUSH,1"}}));
    CpnModel& copy = copyToRun();
    const AgentDevice& carrier = *systemOf(copy).Devices().begin()->second;
    CpnKernel kernel(copy, 0.0);
    List<std::string> seen;
    for (const double time : {29.5, 30.5})
        kernel.ScheduleTimeEvent([&](double now) { seen.push_back(fmt::format("{} {}", now, carrier.WorkPoint())); },
                                 time, TIMER_LANE);
    kernel.Simulate({}, [](double) {});
    EXPECT_EQ(seen, (List<std::string>{"29.5 0\tPark", "30.5 "}));
    EXPECT_EQ(_result->BaseResult->Production, 10);
}

} // namespace
} // namespace quorvik::engine::convert
