#include "engine/proof/factory_runs.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace quorvik::engine::proof {
namespace {

using testing::ElementsAre;

constexpr std::int64_t TICKS_OF_A_SECOND = 10'000'000;

/// One order of the plan: its lot, when it is released and when it is due, in seconds.
struct PlannedOrder
{
    int Lot;
    std::optional<double> Release;
    std::optional<double> Due = std::nullopt;
};

/// Shelves are cut at the saw in 10 s and bored at the drill in 20 s; nothing limits the parts between them. A lot
/// released at t therefore leaves the drill after t + 10 + n x 20 s, n being the pieces released by then, and its
/// orders are served in the order of the plan: the first four pieces go to the first order.
class OrderReleaseTest : public testing::Test
{
protected:
    OrderReleaseTest()
        : folder(std::filesystem::temp_directory_path() / ("quorvik-order-release-" + std::to_string(::getpid())))
    {
    }
    ~OrderReleaseTest() override { std::filesystem::remove_all(folder); }

    /// The line, with a second saw beside the first if asked.
    void shelves(bool twoSaws = false)
    {
        factory.Product("Shelf").Step("Cut", "Saw", 10);
        if (twoSaws)
            factory.AlsoAt("Saw2", 10);
        factory.Step("Bore", "Drill", 20);
    }

    /// Each shelf is cut and then sanded at the same saw of two, each work taking a batten, glued at the gluer in 5 s;
    /// each order is worked as one batch. The line goes on from the saws at the caller's drill.
    void sawsCuttingAndSandingEachOrdersBatch()
    {
        factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
        factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 5, 1);
        factory.Step("Sand", "Saw", 10).AlsoAt("Saw2", 10);
        const auto batten =
            MakeRef<models::Material>(factory.ProcessNamed("Glue").Outputs().front()->Materials().front()->Part());
        factory.ProcessNamed("Glue").Connect(factory.ProcessNamed("Sand"))->Materials().Add(batten);
    }

    /// Each order is worked as one batch; a shelf is cut in 10 s at any of `saws` from a batten glued at the gluer in
    /// 5 s.
    void sawsCuttingGluedBattensInBatches(const std::vector<std::string>& saws)
    {
        factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
        factory.Product("Shelf").Step("Cut", saws.front(), 10);
        for (std::size_t i = 1; i < saws.size(); ++i)
            factory.AlsoAt(saws[i], 10);
        factory.FedBy("Glue", "Gluer", 5, 1);
    }

    /// Each order is worked as one batch; the saw alone, with room for `room` parts, cuts a shelf in 20 s from a batten
    /// glued at the gluer in 5 s and two blanks for the order, which the cut brings in itself; three orders of two.
    void sawCuttingTwoBlanksAShelfForThreeOrders(int room)
    {
        factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
        factory.Product("Shelf").Step("Cut", "Saw", 20).FedBy("Glue", "Gluer", 5, 1);
        factory.ProcessNamed("Cut").Inputs().front()->Materials().front()->SetQuantity(2);
        factory.Buffers("Saw", room, {});
        plan("Shelf", 6, {{2, {}}, {2, {}}, {2, {}}});
    }

    /// Each order is worked as one batch. Two orders of one shelf, both at the start, are cut in 1 s at either saw and
    /// bored in 10 s at either drill, each with a plug that the plugger makes in 5 s.
    void twoShelvesCutAndBoredWithPlugs()
    {
        factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
        factory.Product("Shelf").Step("Cut", "Saw", 1).AlsoAt("Saw2", 1);
        factory.Step("Bore", "Drill", 10).AlsoAt("Drill2", 10).FedBy("Plug", "Plugger", 5, 1);
    }

    /// Seats are moulded in 5 s, at a second bench as well if asked; each stool takes one at the stool bench in 10 s,
    /// or at the seat bench as well if asked.
    void stoolsWithSeats(bool twoBenches = false, bool assembledAtTheSeatBench = false)
    {
        factory.Product("Seat").Step("Mould", "Seat bench", 5);
        if (twoBenches)
            factory.AlsoAt("Seat bench2", 5);
        factory.Product("Stool").Step("Assemble", "Stool bench", 10);
        if (assembledAtTheSeatBench)
            factory.AlsoAt("Seat bench", 10);
        models::InOut& seats = *factory.ProcessNamed("Mould").Outputs().front();
        seats.SetDestination(factory.ProcessNamed("Assemble"));
        seats.Materials().Clear();
        const auto seat = seats.Materials().AddNew();
        seat->SetProduction(1);
        seat->SetQuantity(1);
    }

    void plan(const std::string& product, int goal, const List<PlannedOrder>& entries, bool asLots = false)
    {
        factory.Plan().Goals().AddNew(factory.ProductNamed(product))->SetProduction(goal);
        for (const PlannedOrder& entry : entries) {
            const auto order = factory.Plan().Orders().AddNew(factory.ProductNamed(product));
            order->SetLotsize(entry.Lot);
            if (entry.Release)
                order->SetDaytime(static_cast<std::int64_t>(*entry.Release * TICKS_OF_A_SECOND));
            order->SetDeliveryTime(entry.Due);
            order->SetAslot(asLots);
        }
    }

    const models::RenderingResult& run()
    {
        result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
        const auto error = protocol.Execute(*result, *factory.Build(), std::nullopt);
        RequireEnded(*result, error);
        return *result;
    }

    /// Gives the order of the plan, the last if none is named, to the station for the process.
    void giveOrderTo(const std::string& process, const std::string& station, std::optional<int> index = std::nullopt)
    {
        auto& orders = factory.Plan().Orders();
        models::Order& order = *orders[index.value_or(orders.Count() - 1)];
        order.SetProcess(&factory.ProcessNamed(process));
        order.SetStation(&factory.StationNamed(station));
    }

    /// Puts the order of the plan on the schedule of the station, from `start`.
    void scheduleAt(const std::string& station, double start, int index)
    {
        for (const auto& activity : factory.Build()->StationActivities()) {
            if (activity->Station() == &factory.StationNamed(station))
                activity->SetBehavior(fmt::format("P:WORKPLAN,{},{}", start, index));
        }
    }

    /// Lets the member carry the pins from the feeder to each of the benches.
    void pinsCarriedBy(const std::string& member, const List<std::string>& benches)
    {
        carriedBy(member, "Pin", "Assemble", benches);
    }

    /// Lets the member carry what the process makes to each of the stations, for the next process.
    void carriedBy(const std::string& member, const std::string& process, const std::string& next,
                   const List<std::string>& stations)
    {
        for (const std::string& station : stations) {
            const auto carry = MakeRef<models::TransportActivity>();
            carry->SetEnabled(true);
            carry->SetProcess(factory.ProcessNamed(process));
            carry->SetStation(factory.ActivityOf(process).Station());
            carry->SetNextProcess(factory.ProcessNamed(next));
            carry->SetNextStation(factory.StationNamed(station));
            carry->SetTransferTime(0);
            carry->Assignments().Add(models::Share<models::Member>(factory.MemberNamed(member)));
            factory.Build()->TransportActivities().Add(carry);
        }
    }

    /// One stop of a milk run: the station at whose dock it calls, and the pins loaded and left there.
    struct Stop
    {
        std::string Station;
        int Load;
        int Unload;
    };

    /// Adds a milk run of the member that calls at the stops in turn.
    void pinsOnAMilkRun(const std::string& member, const List<Stop>& stops)
    {
        const auto route = MakeRef<models::StaticTransportActivity>();
        route->TransportMaterials().Add(MakeRef<models::Part>("Pin-out", "Pin-out"));
        route->Assignments().Add(models::Share<models::Member>(factory.MemberNamed(member)));
        for (const Stop& stop : stops) {
            models::TransportWork& work = *route->TransportWorks().AddNew();
            work.SetLocation(factory.PointNamed(stop.Station + " dock"));
            models::Operation& operation = *work.Operations().AddNew();
            operation.Load = stop.Load;
            operation.Unload = stop.Unload;
        }
        factory.Hall().StaticTransportActivities().Add(route);
    }

    /// Adds a milk run of the member that takes `pins` from the feeder's dock and leaves as many at each bench's dock,
    /// in turn.
    void pinsOnAMilkRun(const std::string& member, const List<std::string>& benches, int pins)
    {
        List<Stop> stops{{"Feeder", pins, 0}};
        for (const std::string& bench : benches)
            stops.push_back({bench, 0, pins});
        pinsOnAMilkRun(member, stops);
    }

    /// Plans `count` orders of one frame each, and a goal of as many.
    void frames(int count)
    {
        List<PlannedOrder> orders;
        for (int order = 0; order < count; ++order)
            orders.push_back({1, {}});
        plan("Frame", count, orders);
    }

    /// Frames fitted with `pins` pins each, which a feeder makes in 3 s, at a first bench of 1 s or at either of two of
    /// 3 s.
    test::FactoryBuilder& framesAtThreeBenches(int pins)
    {
        factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3).AlsoAt("Bench3", 3);
        return factory.FedBy("Pin", "Feeder", 3, pins);
    }

    /// Puts the first order of the plan on the schedules of the second and the third bench, from the start.
    void onTheSchedulesOfTheSecondAndThirdBench()
    {
        scheduleAt("Bench2", 0, 0);
        scheduleAt("Bench3", 0, 0);
    }

    List<int> madePerOrder() const
    {
        List<int> made;
        for (const models::OrderInfo& order : result->Summary.OrderInfos)
            made.push_back(order.Production);
        return made;
    }

    /// Each of the two orders of one shelf made and ended when given, each drill with its number of works, and the
    /// run ended with the last order.
    void expectBothShelvesBoredBy(double firstEnd, double secondEnd, int worksAtEachDrill) const
    {
        EXPECT_EQ(madePerOrder(), (List<int>{1, 1}));
        const auto& orders = result->Summary.OrderInfos;
        EXPECT_EQ(orders[0].EndTime, firstEnd);
        EXPECT_EQ(orders[1].EndTime, secondEnd);
        EXPECT_EQ(MadeBy(*result, "Drill"), worksAtEachDrill);
        EXPECT_EQ(MadeBy(*result, "Drill2"), worksAtEachDrill);
        EXPECT_EQ(result->BaseResult->Period, secondEnd);
    }

    /// Lets each of the stations keep to the process it worked last, which makes an order a lot order as soon as it
    /// takes it up.
    void keepToTheirProcess(const List<std::string>& stations)
    {
        for (const auto& activity : factory.Build()->StationActivities()) {
            if (stations.Contains(activity->Station()->Name().value_or("")))
                activity->SetBehavior(std::string("SP1"));
        }
    }

    /// What each order made, what each saw cut and when the run ended.
    void expectCut(const List<int>& made, int bySaw, int bySaw2, double period) const
    {
        EXPECT_EQ(madePerOrder(), made);
        EXPECT_EQ(MadeBy(*result, "Saw"), bySaw);
        EXPECT_EQ(MadeBy(*result, "Saw2"), bySaw2);
        EXPECT_EQ(result->BaseResult->Period, period);
    }

    test::FactoryBuilder factory;
    std::filesystem::path folder;
    RunProtocol protocol{{.MaxThreadsOfReactor = 1, .SemaphoreName = "order-release", .SlotFolder = folder},
                         ProjectConverter()};
    std::unique_ptr<models::RenderingResult> result;
};

/// The fixture over a table of cases, each named in the output by its `Name`.
template <class Case>
class OrderReleaseCases : public OrderReleaseTest, public testing::WithParamInterface<Case>
{
};

/// Names each test of a table after its case.
struct CaseName
{
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.Name;
    }
};

struct ReleaseCase
{
    const char* Name;
    int Goal;
    List<PlannedOrder> Entries;
    bool AsLots;
    List<int> Made;
    double Period;

    friend void PrintTo(const ReleaseCase& plan, std::ostream* out) { *out << plan.Name; }
};

using ReleasedPlans = OrderReleaseCases<ReleaseCase>;

TEST_P(ReleasedPlans, EveryOrderIsMadeOnceItIsReleased)
{
    const ReleaseCase& plan = GetParam();
    shelves();
    this->plan("Shelf", plan.Goal, plan.Entries, plan.AsLots);
    run();

    EXPECT_EQ(madePerOrder(), plan.Made);
    EXPECT_EQ(result->BaseResult->Production, plan.Goal);
    EXPECT_EQ(result->BaseResult->Period, plan.Period);
}

INSTANTIATE_TEST_SUITE_P(
    OrderReleaseTest, ReleasedPlans,
    testing::Values(
        // An order without a time of its own is released with the one listed before it: 100 + 10 + 8 x 20.
        ReleaseCase{"UntimedAfterTimed", 8, {{4, 100}, {4, {}}}, false, {4, 4}, 270},
        ReleaseCase{"UntimedLotsAfterTimed", 8, {{4, 100}, {4, {}}}, true, {4, 4}, 270},
        // The goal is cut into lots of 4, 4 and 2, of which only the first keeps the time; all go at 100 s.
        ReleaseCase{"LotsCutFromTheGoal", 10, {{4, 100}}, false, {4, 4, 2}, 310},
        // The releases keep the order of the plan: the second waits for the first, both go at 300 s.
        ReleaseCase{"EarlierBehindLater", 8, {{4, 300}, {4, 100}}, false, {4, 4}, 470},
        // With the first order untimed, the saw makes every part as it starts, from the beginning: 10 + 8 x 20.
        ReleaseCase{"TimedAfterUntimed", 8, {{4, {}}, {4, 100}}, false, {4, 4}, 170}),
    CaseName());

TEST_F(OrderReleaseTest, OrdersReleasedTogetherMeetTheirDueTimes)
{
    // The first order's fourth shelf leaves the drill at 190 s, the second's at 270 s.
    shelves();
    plan("Shelf", 8, {{4, 100, 200}, {4, {}, 300}});
    run();

    EXPECT_EQ(result->BaseResult->OnTimeDeliveryCount, 2);
    EXPECT_EQ(result->BaseResult->MarginUpToDeliveryDate, 10 + 30);
    EXPECT_FALSE(result->BaseResult->DelayedDeliveryDate);
}

TEST_F(OrderReleaseTest, AnotherProductListedAfterATimedOrderStillMakesItsOwnParts)
{
    // Boards are planed in 15 s from the start; their parts are made as the planer starts.
    shelves();
    factory.Product("Board").Step("Plane", "Planer", 15);
    plan("Shelf", 4, {{4, 100}});
    plan("Board", 3, {{3, {}}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(4, 3));
    EXPECT_EQ(MadeBy(*result, "Planer"), 3);
    EXPECT_EQ(StationSpans(*result, "Planer").at("Working"), 45);
    EXPECT_EQ(result->BaseResult->Period, 100 + 10 + 4 * 20);
}

/// Wall and shelf brackets are both cut from a coil at one cutter, in 10 s a piece. Three wall brackets are released
/// at 0 s, and with them the three shelf brackets and six more wall brackets listed after them: the nine coils for the
/// wall brackets are brought in then, and the cutter takes a coil of its own for each shelf bracket. It cuts all twelve
/// one after another, by 120 s. Before, the shelf brackets were cut from three of the coils released for the wall
/// brackets, and the last order, three short, came to a standstill at 90 s.
TEST_F(OrderReleaseTest, AProductThatMakesItsOwnPartsLeavesThoseReleasedForAnotherOfTheSamePart)
{
    factory.Product("Wall bracket").Step("Cut wall", "Cutter", 10);
    factory.Product("Shelf bracket").Step("Cut shelf", "Cutter", 10);
    const auto coil = MakeRef<models::Part>("Coil", "Coil");
    for (const char* process : {"Cut wall", "Cut shelf"}) {
        auto& materials = factory.ProcessNamed(process).Inputs().front()->Materials();
        materials.Clear();
        const auto material = MakeRef<models::Material>(coil);
        material->SetProduction(std::nullopt);
        materials.Add(material);
    }
    factory.Plan().Goals().AddNew(factory.ProductNamed("Wall bracket"))->SetProduction(9);
    factory.Plan().Goals().AddNew(factory.ProductNamed("Shelf bracket"))->SetProduction(3);
    for (const auto& [product, lot] : {std::pair{"Wall bracket", 3}, {"Shelf bracket", 3}, {"Wall bracket", 6}}) {
        const auto order = factory.Plan().Orders().AddNew(factory.ProductNamed(product));
        order->SetLotsize(lot);
        if (factory.Plan().Orders().Count() == 1)
            order->SetDaytime(0);
    }
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(3, 3, 6));
    EXPECT_EQ(MadeBy(*result, "Cutter"), 12);
    EXPECT_EQ(result->BaseResult->Period, 120);
}

TEST_F(OrderReleaseTest, EachOrderIsReleasedAtTheStationItIsChargedTo)
{
    // Two saws cut side by side from 100 s; the drill bores all eight: 100 + 10 + 8 x 20.
    shelves(true);
    plan("Shelf", 8, {{4, 100}, {4, {}}});
    const char* saws[] = {"Saw", "Saw2"};
    for (int index = 0; index < 2; ++index) {
        models::Order& order = *factory.Plan().Orders()[index];
        order.SetProcess(&factory.ProcessNamed("Cut"));
        order.SetStation(&factory.StationNamed(saws[index]));
    }
    run();

    expectCut({4, 4}, 4, 4, 270);
}

/// Two saws cut side by side, and the order names neither: its lot is shared between them, and what the drill bores
/// is as with one saw. Each of the n pieces is in the shop from its release at 100 s until it leaves the drill at
/// 100 + 10 + k x 20 s.
struct SharedCase
{
    const char* Name;
    int Lot;
    bool AsLot;
    int BySaw;
    int BySaw2;
    double Period;
    /// Part-minutes, rounded.
    double Inventories;

    friend void PrintTo(const SharedCase& plan, std::ostream* out) { *out << plan.Name; }
};

using SharedByTwoSaws = OrderReleaseCases<SharedCase>;

TEST_P(SharedByTwoSaws, TheLotIsReleasedOnceBetweenThem)
{
    const SharedCase& plan = GetParam();
    shelves(true);
    this->plan("Shelf", plan.Lot, {{plan.Lot, 100}}, plan.AsLot);
    run();

    expectCut({plan.Lot}, plan.BySaw, plan.BySaw2, plan.Period);
    EXPECT_EQ(result->BaseResult->Inventories, plan.Inventories);
}

INSTANTIATE_TEST_SUITE_P(OrderReleaseTest, SharedByTwoSaws,
                         testing::Values(
                             // (4 x 30 + 3 x 20 + 2 x 20 + 20) s = 4 part-minutes.
                             SharedCase{"EvenLot", 4, false, 2, 2, 190, 4},
                             // (5 x 30 + 4 x 20 + 3 x 20 + 2 x 20 + 20) s = 5.83 part-minutes.
                             SharedCase{"OddLot", 5, false, 3, 2, 210, 6},
                             // A lot order stays together at the first saw, which cuts ahead of the drill.
                             SharedCase{"LotOrder", 4, true, 4, 0, 190, 4}),
                         CaseName());

TEST_F(OrderReleaseTest, LotOrdersReleasedTogetherGoToTheSawsInTurn)
{
    // Each lot stays at one saw, and the second goes to the saw that has none waiting. Both saws cut in 20 s from
    // 100 s, and the drill bores each pair in 5 + 5 s: the last at 100 + 4 x 20 + 10.
    factory.Product("Shelf").Step("Cut", "Saw", 20).AlsoAt("Saw2", 20).Step("Bore", "Drill", 5);
    plan("Shelf", 8, {{4, 100}, {4, 100}}, true);
    run();

    expectCut({4, 4}, 4, 4, 190);
}

TEST_F(OrderReleaseTest, SawsThatSetUpTogetherTakeTheOrdersOneEach)
{
    // Both saws set up for the first order in 7 s and then cut in 3 s and 34 s. The first order goes to one saw, the
    // next to the other: the quick saw cuts the second and the third by 13 s, the slow one the first by 41 s.
    factory.Product("Shelf").Step("Cut", "Saw", 3).AlsoAt("Saw2", 34);
    factory.ProcessNamed("Cut").SetSetup(7);
    plan("Shelf", 3, {{1, {}}, {1, {}}, {1, {}}});
    run();

    expectCut({1, 1, 1}, 2, 1, 41);
}

TEST_F(OrderReleaseTest, AnOrderThatNamesBothSawsIsSharedBetweenThemAndCutWhole)
{
    // Naming its stations makes the order follow the saw that last took it up; the share of the other saw is cut all
    // the same, and the drill bores as with one saw: 100 + 10 + 4 x 20.
    shelves(true);
    plan("Shelf", 4, {{4, 100}});
    for (const char* saw : {"Saw", "Saw2"})
        factory.Plan().Orders().front()->Stations().Add(models::Share<models::Station>(factory.StationNamed(saw)));
    run();

    expectCut({4}, 2, 2, 190);
    EXPECT_EQ(result->BaseResult->Inventories, 4);
}

TEST_F(OrderReleaseTest, ASawSharedWithAnotherProductIsNotFilledWithPiecesThatNobodyCuts)
{
    // The saw also sands boards, which come from the planer every 60 s; it holds two parts. With all four shelves at
    // each saw, the two that the first saw never cut would keep the boards out for ever. Boards leave the saw 10 s
    // after they come: the last at 4 x 60 + 10.
    shelves(true);
    factory.Product("Board").Step("Plane", "Planer", 60).Step("Sand", "Saw", 10);
    factory.Buffers("Saw", 2, {});
    plan("Shelf", 4, {{4, 100}});
    plan("Board", 4, {{4, {}}});
    run();

    expectCut({4, 4}, 2 + 4, 2, 250);
}

TEST_F(OrderReleaseTest, SawsThatAlsoTakeFedPartsDrawTheLotAsTheirBattensCome)
{
    // Each cut takes two battens, glued in 5 s. The second saw holds one part, never a set, so every batten goes to
    // the first saw, and with them the whole lot: a share of it at the second saw would wait there for battens for
    // ever.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 5, 2);
    factory.Step("Bore", "Drill", 20).Buffers("Saw2", 1, {});
    plan("Shelf", 4, {{4, 100}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(4));
    EXPECT_EQ(MadeBy(*result, "Saw"), 4);
}

TEST_F(OrderReleaseTest, ALotForSawsThatAlsoTakeFedPartsIsBroughtInOnceAtItsRelease)
{
    // Each cut takes one batten, glued in 60 s; the pieces to glue and to cut are released at 100 s and are in the
    // shop from then on, four parts. A saw takes in a piece of the lot as a batten is sent to it, at 160 s and 220 s;
    // each is cut in 10 s, by 170 s and 230 s, and bored in 20 s, by 190 s and 250 s. One part fewer at the end of
    // each cut and at each shelf that leaves: 70 s of four, 20 s of three, 40 s of two and 20 s of one, 440
    // part-seconds, 7 part-minutes. Pieces that came in only as they were drawn would make 4 part-minutes, a whole
    // lot at each saw, whose two spare pieces stay to the end, 12.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 60, 1);
    factory.Step("Bore", "Drill", 20);
    plan("Shelf", 2, {{2, 100}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2));
    EXPECT_EQ(MadeBy(*result, "Saw") + MadeBy(*result, "Saw2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 250);
    EXPECT_EQ(result->BaseResult->Inventories, 7);
}

TEST_F(OrderReleaseTest, AnOrdersBatchForSawsThatAlsoTakeFedPartsIsBroughtInOnce)
{
    // The same lot where each order is worked as one batch, whose works take their time for each piece: glued from
    // 100 to 220 s, cut by 240 s and bored by 280 s, at the saw that the battens go to. The shop holds the lot's batch
    // and the battens' from 100 s, and the cut one from 240 to 280 s: 320 batch-seconds, 5 part-minutes, as a batch
    // counts once. Before, each saw was given the whole batch, and the second saw's stayed to the end, 180 s more: 8.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 60, 1);
    factory.Step("Bore", "Drill", 20);
    plan("Shelf", 2, {{2, 100}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2));
    EXPECT_EQ(MadeBy(*result, "Saw") + MadeBy(*result, "Saw2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 280);
    EXPECT_EQ(result->BaseResult->Inventories, 5);
}

struct BatchRoomCase
{
    const char* Name;
    std::optional<int> SawRoom;
    std::optional<int> Saw2Room;
    bool AsLots;
    int BySaw;
    int BySaw2;

    friend void PrintTo(const BatchRoomCase& plan, std::ostream* out) { *out << plan.Name; }
};

using BatchesDrawnWhereTheyFit = OrderReleaseCases<BatchRoomCase>;

TEST_P(BatchesDrawnWhereTheyFit, EachBatchIsCutWholeAtASawThatHoldsItAndNoneIsLeft)
{
    // The saws of the batch above, with orders of two at 100 and 110 s. A batch of two takes two places in a saw's
    // front, and its battens, which come in as one batch, another: a saw with fewer than three never holds a set. The
    // gluer glues the first order's battens from 100 to 220 s and the second's from 220 to 340 s, and the saw that has
    // room draws each batch as its battens are sent to it: cut by 240 and 360 s, bored by 280 and 400 s. The shop
    // holds each order's batch and the battens' from its release to its cut, and the cut one for 40 s: 320 and 540
    // batch-seconds, 14 part-minutes. Before, each saw was given both batches: those at the saw that does not cut
    // them stayed to the end, 590 s more, 24 part-minutes, and where the small saw was the second, both saws were full
    // beyond their room and the run stood still at 340 s with none made.
    const BatchRoomCase& plan = GetParam();
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 60, 1);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", plan.SawRoom, {}).Buffers("Saw2", plan.Saw2Room, {});
    this->plan("Shelf", 4, {{2, 100}, {2, 110}}, plan.AsLots);
    run();

    expectCut({2, 2}, plan.BySaw, plan.BySaw2, 400);
    EXPECT_EQ(result->BaseResult->Inventories, 14);
}

INSTANTIATE_TEST_SUITE_P(
    OrderReleaseTest, BatchesDrawnWhereTheyFit,
    testing::Values(BatchRoomCase{"BatchesBesideASawWithRoomForOne", 1, {}, false, 0, 2},
                    BatchRoomCase{"LotsBesideASawWithRoomForOne", 1, {}, true, 0, 2},
                    // Drawn whole without asking for room, the first lot went to this saw and stood still there.
                    BatchRoomCase{"LotsBesideASawWithRoomForTwo", 2, {}, true, 0, 2},
                    BatchRoomCase{"BatchesAtTheOnlySawWithRoomForThem", 3, 1, false, 2, 0},
                    BatchRoomCase{"LotsAtTheOnlySawWithRoomForThem", 3, 1, true, 2, 0}),
    CaseName());

TEST_F(OrderReleaseTest, ABatchIsDrawnWhereTheBatchOfItsBattensFindsOnePlaceBesideIt)
{
    // Orders of one at 100 and 110 s, each cut taking two battens; the first saw has room for one part, the second for
    // two. The two battens of a set come in as one batch, into one free place, so only the second saw holds a set:
    // it draws each order's piece as its battens, glued from 100 to 220 s and from 220 to 340 s, are sent to it, and
    // cuts and bores them by 250 and 370 s. The shop holds each piece and its battens' batch from its release to its
    // cut, and the cut one for 20 s: 280 and 500 batch-seconds, 13 part-minutes. Before, each saw was given both
    // pieces, and neither had a place left for the battens: the run stood still at 340 s with none made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 60, 2);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 1, {}).Buffers("Saw2", 2, {});
    plan("Shelf", 2, {{1, 100}, {1, 110}});
    run();

    expectCut({1, 1}, 0, 2, 370);
    EXPECT_EQ(result->BaseResult->Inventories, 13);
}

TEST_F(OrderReleaseTest, ABatchOfBattensGoesToASawThatCanDrawTheBatchOfItsOwnOrder)
{
    // The saws of the batch above, the first with room for two parts, and orders of three at 100 s and of one at
    // 110 s. A cut takes the batch of its own order's battens: the first order's, glued from 100 to 115 s, go to the
    // second saw, as the first never holds that order's three pieces beside them, and are cut with them from 115 to
    // 145 s; the second order's, glued by 120 s, go to the first saw, which cuts them with its piece by 130 s. The
    // drill bores the first order's batch from 145 to 205 s and the second's by 225 s. Before, the first order's
    // battens went to the first saw, which drew the second order's piece beside them, and the second's to the second
    // saw, which drew the first order's batch: neither made a set, and the run stood still at 120 s with none made.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 2, {});
    plan("Shelf", 4, {{3, 100}, {1, 110}});
    run();

    expectCut({3, 1}, 1, 1, 225);
}

TEST_F(OrderReleaseTest, ABatchOfBattensTakesItsTurnOnlyAtASawThatCanDrawTheBatchOfItsOwnOrder)
{
    // As above, with the battens sent to the saws in turn. The turn stands at the first saw, which never holds the
    // first order's three pieces beside that order's battens: it passes to the second, which cuts them with them from
    // 115 to 145 s, and comes back to the first for the second order's battens, which it cuts with its piece by 130 s.
    // Before, the first saw took the first order's battens, as the second order's piece would fit there, and the run
    // stood still at 130 s with the first saw holding six parts.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 2, {});
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    plan("Shelf", 4, {{3, 100}, {1, 110}});
    run();

    expectCut({3, 1}, 1, 1, 225);
}

TEST_F(OrderReleaseTest, AnOrderThatBecomesALotAtTheSawItKeepsToIsDrawnWholeWhereItFits)
{
    // The first saw keeps to the process it worked last, so the order of four becomes a lot order as soon as it takes
    // it up, and has room for three parts, never the four pieces beside a batten; the second has room for all. The
    // batten glued by 105 s goes to the second saw, which draws the whole lot and cuts it with the battens of 105 to
    // 120 s from 105 to 145 s; the drill bores from 115 s to 195 s. Before, the first saw drew a piece for the first
    // batten and, cutting it, took up the order, whose other three pieces it never had room for beside a batten and no
    // other saw might draw: the run stood still at 135 s with one made.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 5, 1);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 3, {});
    plan("Shelf", 4, {{4, 100}});
    keepToTheirProcess({"Saw"});
    run();

    expectCut({4}, 0, 4, 195);
}

TEST_F(OrderReleaseTest, AnOrderThatBecomesALotMidwayIsDrawnWholeFromThen)
{
    // The drill keeps to the process it worked last, so the order of five becomes a lot order when the drill takes it
    // up; the first saw, of 10 s, has room for three parts, the second, of 12 s, for all. Battens are glued every 6 s.
    // Those of 106 and 112 s draw a piece each, at the first saw, cut by 116 s, and at the second, by 124 s. The drill
    // bores from 116 s and the order becomes a lot order: its three pieces left are drawn whole, and never fit at the
    // first saw beside a batten. The batten of 118 s goes to the second, which draws them; it cuts them with those of
    // 124 and 130 s from 124 to 160 s, and the drill bores the last from 196 to 216 s.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 12).FedBy("Glue", "Gluer", 6, 1);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 3, {});
    plan("Shelf", 5, {{5, 100}});
    keepToTheirProcess({"Drill"});
    run();

    expectCut({5}, 1, 4, 216);
}

TEST_F(OrderReleaseTest, SawsThatHoldPiecesOfAnOrderWhenItBecomesALotWorkThem)
{
    // The drill keeps to the process it worked last. The lot of four is dealt out at 100 s, two pieces to each saw,
    // which cut one each by 110 s; the drill then takes the order up, and it becomes a lot order while each saw still
    // holds a piece of it. Both take the cut up with it and cut those pieces by 120 s; the drill bores from 110 to
    // 190 s. Before, the saw that chose its next cut first had the order alone, and the other's piece was never cut:
    // the run stood still at 170 s with 3 of 4 made.
    shelves(true);
    plan("Shelf", 4, {{4, 100}});
    keepToTheirProcess({"Drill"});
    run();

    expectCut({4}, 2, 2, 190);
}

TEST_F(OrderReleaseTest, ASawThatDrewAPieceJustBeforeTheOrderBecameALotWorksIt)
{
    // The drill keeps to the process it worked last; the first saw has room for two parts. Battens are glued every
    // 5 s. That of 105 s draws a piece at the first saw, cut by 115 s, that of 110 s one at the second, cut by 120 s,
    // and that of 115 s, as the first saw's cut ends, one more at the second. The drill then bores the first shelf from
    // 115 s and the order becomes a lot order: the second saw, holding its piece and batten, takes the cut up with it,
    // and the batten of 120 s goes there too and draws the last piece. The second saw cuts them by 130 and 140 s, and
    // the drill bores the last from 175 to 195 s. Before, the batten of 120 s drew the last piece at the first saw,
    // which had the cut alone: the second saw's piece and batten were never cut, and the run stood still at 175 s
    // with 3 of 4 made.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 5, 1);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 2, {});
    plan("Shelf", 4, {{4, 100}});
    keepToTheirProcess({"Drill"});
    run();

    expectCut({4}, 1, 3, 195);
}

TEST_F(OrderReleaseTest, ACarrierTakesABatchOfBattensToASawThatCanDrawTheBatchOfItsOwnOrder)
{
    // The saws and orders above, the first saw with room for three parts, and a carrier that takes the battens from the
    // gluer to either saw. The first saw holds the first order's batch of battens but never its three pieces beside
    // them, so the carrier takes those battens, glued by 115 s, to the second saw, which cuts them with the pieces
    // from 115 to 145 s, and those of the second order, glued by 120 s, at 130 s to the first saw: cut with its piece
    // by 140 s. The drill bores the batches from 145 to 205 s and by 225 s. Before, the carrier took the first order's
    // battens to the first saw, where only the second order's piece would fit: the run stood still at 150 s with none
    // made. Were that batch still counted for the first saw's load, the carrier would set out only at 135 s, with both
    // batches for the second saw, and the run end at 245 s.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 3, {}).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
    plan("Shelf", 4, {{3, 100}, {1, 110}});
    run();

    expectCut({3, 1}, 1, 1, 225);
}

TEST_F(OrderReleaseTest, ACarrierTakesABatchOfBattensPastASawWhereAnotherOrdersBatchWaits)
{
    // Two saws with room for four parts each, a carrier that takes the battens from the gluer to either saw, and
    // orders of one, two and three at 100, 110 and 120 s. The first order's batten goes to the first saw, cut with its
    // piece by 115 s and bored by 135 s; the second order's two battens, glued by 120 s, to the second saw, which
    // draws that order's two pieces beside them and cuts them from 140 to 160 s. At 140 s the third order's three
    // battens find at the second saw only the second order's pieces, which are not theirs, and no room for their own
    // three: they go to the first saw, which draws the three pieces and cuts them from 150 to 180 s. The drill bores
    // the second order's batch from 160 to 200 s and the third's by 260 s. Before, the second order's pieces waiting
    // there were taken for those of the battens' set, and the carrier took them to the second saw, where the third
    // order's pieces never fitted beside them: the run stood still at 200 s with 3 of 6 made.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 4, {}).Buffers("Saw2", 4, {}).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
    plan("Shelf", 6, {{1, 100}, {2, 110}, {3, 120}});
    run();

    expectCut({1, 2, 3}, 2, 1, 260);
}

TEST_F(OrderReleaseTest, EachOrdersSandingBattenGoesToTheSawWhereItsCutBegan)
{
    // Each shelf is cut and then sanded at the same saw, each work taking a batten; the gluer makes an order's batch
    // for the cut and its batch for the sanding together, in 5 s a batten, and each work takes as long a piece. Orders
    // of one and two at 100 s: the first's battens are glued by 105 s, cut at the first saw by 115 s, sanded there by
    // 125 s and bored by 145 s. The second's are glued by 115 s and go to the second saw, as the first is sanding: cut
    // by 135 s, sanded by 155 s, bored from 155 to 195 s. Before, each sanding batch went to the saw where no cut had
    // begun, and the run stood still at 135 s with nothing made.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20);
    plan("Shelf", 3, {{1, 100}, {2, 100}});
    run();

    // Each saw cuts and sands one order.
    expectCut({1, 2}, 2, 2, 195);
}

TEST_F(OrderReleaseTest, ARoundRobinSendsASandingBattenOutOfTurnToTheSawWhereItsOrdersCutBegan)
{
    // The saws above, each with room for six parts, the battens sent to them in turn, and orders of two, one and two
    // at 100 s, glued from 100 to 110, 115 and 125 s. The first order is cut at the first saw from 110 to 130 s,
    // sanded there by 150 s and bored by 190 s; the second is cut at the second saw from 115 to 125 s, sanded there by
    // 135 s and bored by 210 s. The third order's battens for the cut go to the second saw at 125 s, which cuts them
    // from 135 to 155 s; its battens for the sanding, whose turn is the first saw's while neither saw has room, go to
    // the second out of turn, which sands them from 155 to 175 s: the drill bores them from 210 to 250 s.
    // Before, they went to the first saw, whose turn it was, where no cut of their order was: the run stood still at
    // 210 s with the third order unmade.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 6, {}).Buffers("Saw2", 6, {});
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    plan("Shelf", 5, {{2, 100}, {1, 100}, {2, 100}});
    run();

    // The first saw cuts and sands the first order, the second the others.
    expectCut({2, 1, 2}, 2, 4, 250);
}

TEST_F(OrderReleaseTest, AnOrdersSandingBattenWaitsForTheSawWhereItsCutBegan)
{
    // The saws above, each with room for nine parts, and orders of two at 100 s, glued from 100 to 110, 120 and 130 s.
    // The first order is cut at the first saw from 110 to 130 s, sanded there by 150 s and bored by 190 s; the second
    // is cut at the second saw from 120 to 140 s, sanded there by 160 s and bored by 230 s. The third order's battens
    // go to one saw or the other at 130 s, its battens for the sanding waiting for the saw where its cut is: cut and
    // sanded there by 190 or 200 s, it is bored from 230 to 270 s. Before, a sanding batten that could not yet go to
    // the saw where its cut was went to the other process, booked over to the cut of another order, and the run stood
    // still at 230 s with the third order unmade.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 9, {}).Buffers("Saw2", 9, {});
    plan("Shelf", 6, {{2, 100}, {2, 100}, {2, 100}});
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{2, 2, 2}));
    EXPECT_EQ(MadeBy(*result, "Saw") + MadeBy(*result, "Saw2"), 6);
    EXPECT_EQ(result->BaseResult->Period, 270);
}

TEST_F(OrderReleaseTest, ASandingBatchComesInOnlyWhereItLeavesRoomForItsOrdersCutBatch)
{
    // The saws above, each with room for three parts, the battens sent to them in turn, and one order of two at 100 s.
    // Its battens are glued by 110 s, when the first saw draws the order's two blanks for its cut: the batch for the
    // sanding waits while the saw's one free place is the cut batch's, which comes in and is cut from 110 to 130 s.
    // The sanding batch then comes in beside the two cut shelves and is sanded by 150 s; the drill bores from 150 to
    // 190 s. Before, the sanding batch came in first, beside the blanks, and the cut batch never found room: the run
    // stood still at 110 s with nothing made.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 3, {}).Buffers("Saw2", 3, {});
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    plan("Shelf", 2, {{2, 100}});
    run();

    expectCut({2}, 2, 0, 190);
}

TEST_F(OrderReleaseTest, EachOrdersPlugGoesToTheDrillWhereItsShelfWaits)
{
    // Each order is worked as one batch. Two orders of one shelf, both at the start, are cut in 1 s, one at each saw,
    // and sent to the drills in turn, one to each; each is bored in 10 s with a plug that the plugger makes for each
    // order in turn in 5 s. The first order's plug, made by 5 s, goes to the drill where its shelf waits, which bores
    // it from 5 to 15 s; the second's, made by 10 s, goes to the other drill, which bores it from 10 to 20 s.
    // Before, the first plug went to the drill whose turn it was, beside the second order's shelf, and the second plug
    // to the other: the run stood still at 10 s with nothing made.
    twoShelvesCutAndBoredWithPlugs();
    plan("Shelf", 2, {{1, {}}, {1, {}}});
    run();

    expectBothShelvesBoredBy(15, 20, 1);
}

TEST_F(OrderReleaseTest, EachOrdersPlugForItsBoringGoesToTheDrillWhereItsShelfWaitsAlsoWhereTheDrillsCapWithPlugs)
{
    // The orders and saws above, and each plug work makes two plugs: one for the boring and one for the capping, which
    // the drills do as well in 10 s with a raw cap for the packing. The packer packs an order's bored shelf with its
    // cap in 1 s. The first order's shelf waits at the second drill: its plug for the boring, made by 5 s, goes there
    // and is bored from 5 to 15 s, while the first drill caps with the other plug; the second order's plugs, made by
    // 10 s, are bored at the first drill, where its shelf waits, and capped at the second, both from 15 to 25 s. The
    // packer packs the first order by 16 s and the second by 26 s. Before, the first plug for the boring went to the
    // first drill, beside the second order's shelf: the run stood still at 20 s with nothing made.
    twoShelvesCutAndBoredWithPlugs();
    factory.Step("Pack", "Packer", 1).FedBy("Cap", "Drill", 10).ProcessAlsoAt("Cap", "Drill2", 10);
    const auto plug =
        MakeRef<models::Material>(factory.ProcessNamed("Plug").Outputs().front()->Materials().front()->Part());
    factory.ProcessNamed("Plug").Connect(factory.ProcessNamed("Cap"))->Materials().Add(plug);
    plan("Shelf", 2, {{1, {}}, {1, {}}});
    run();

    // Each drill bored one shelf and capped one.
    expectBothShelvesBoredBy(16, 26, 2);
}

TEST_F(OrderReleaseTest, ACarrierTakesEachOfAnOrdersBatchesOfBattensForItsOwnProcess)
{
    // The saws above and a carrier that takes the battens from the gluer to either saw, for the cut and for the
    // sanding, and one order of two at 100 s. Its batches are glued by 110 s: the carrier takes the cut batch to the
    // first saw, which cuts it with the order's two blanks from 110 to 130 s, and the sanding batch once the cut
    // shelves are there, sanded from 130 to 150 s; the drill bores from 150 to 190 s. Before, the carrier's way for the
    // cut took the sanding batch as well, as a second cut batch of the order: the saw cut one of them, and the run
    // stood still at 130 s with nothing made.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
    carriedBy("Carrier", "Glue", "Sand", {"Saw", "Saw2"});
    plan("Shelf", 2, {{2, 100}});
    run();

    expectCut({2}, 2, 0, 190);
}

TEST_F(OrderReleaseTest, AnOrdersBatchGoesToTheSawThatCanHoldItsWholeWork)
{
    // Each order is worked as one batch. The order of two shelves is one cut of its two battens, glued in 5 s each, and
    // the saw's own blank, which it brings in at the start of the cut. The first saw has room for two: the battens
    // would fill it, and the blank could never come in. So the battens, glued by 10 s, go to the second saw, whose
    // room is unlimited, and it cuts both shelves in one work, 10 s each, by 30 s. Before, they went to the first
    // saw, and the run stood still at 10 s with nothing made.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Buffers("Saw", 2, {});
    plan("Shelf", 2, {{2, {}}});
    run();

    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(MadeBy(*result, "Saw"), 0);
    EXPECT_EQ(MadeBy(*result, "Saw2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 30);
}

TEST_F(OrderReleaseTest, ARoundRobinBatchWaitsForTheSawThatCanHoldItsWholeWork)
{
    // As above, with the battens sent to the saws in turn, the second saw with room for three, and two orders of two.
    // The first order's battens, glued by 10 s, pass over the first saw to the second, which cuts them with its blank
    // from 10 to 30 s. The second order's, glued by 20 s, find the turn at the first saw while the second is full: they
    // wait until it is empty at 30 s, and it cuts them by 50 s. Before, they went to the first saw, whose turn it was,
    // and the run stood still there with two made.
    sawsCuttingGluedBattensInBatches({"Saw", "Saw2"});
    factory.Buffers("Saw", 2, {}).Buffers("Saw2", 3, {});
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    plan("Shelf", 4, {{2, {}}, {2, {}}});
    run();

    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(MadeBy(*result, "Saw"), 0);
    EXPECT_EQ(MadeBy(*result, "Saw2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 50);
}

TEST_F(OrderReleaseTest, ASawAloneThatCannotHoldItsBlankBesideTheBattensIsNamedTooSmall)
{
    // As above, but the saw with room for two is the only one. The battens, glued by 10 s, fill it, and its blank never
    // comes in: the run stands still at 10 s, and the account names the saw too small for the three parts of the cut.
    // Before, it told only that the saw waits for room in front.
    sawsCuttingGluedBattensInBatches({"Saw"});
    factory.Buffers("Saw", 2, {});
    plan("Shelf", 2, {{2, {}}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 10);
    EXPECT_NE(
        result->Message.value_or("").find("Too small for one work: Cut takes 3 parts at once, but Saw has room for 2."),
        std::string::npos)
        << *result->Message;
}

TEST_F(OrderReleaseTest, ASawFilledPastItsRoomByBatchesOfSeveralOrdersIsNamedFullInFront)
{
    // The saw alone, with room for three parts, a cut taking 20 s a shelf, and four orders of two at 10 s, whose
    // releases put their eight blanks in front of the saw, each batch whole. No batten finds a place beside them: the
    // gluer glues the four orders' battens by 50 s, and the run stands still then with nothing made. The account says
    // that batches filled the front past its room.
    sawsCuttingGluedBattensInBatches({"Saw"});
    factory.Buffers("Saw", 3, {});
    plan("Shelf", 8, {{2, 10}, {2, 10}, {2, 10}, {2, 10}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 50);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_NE(result->Message.value_or("").find(
                  "Full in front: Saw holds 8 parts in front, more than its room for 3, as a batch is put there whole "
                  "where one place is free, and a release or a starting stock even where none is; the parts that its "
                  "next work still takes find no room."),
              std::string::npos)
        << *result->Message;
}

TEST_F(OrderReleaseTest, ALaterOrdersBattensLeaveTheSawThePlaceForTheBlankOfTheCutBeforeThem)
{
    // The saw alone, with room for three parts, a cut taking 20 s a shelf, and four orders of two. The first order's
    // battens, glued by 10 s, come in beside a free place for the blank that the cut brings in itself, and the saw cuts
    // from 10 to 50 s. The second order's battens come in beside a place for its blank; the third's and the fourth's
    // wait at the gluer, each until the cut before it has brought in its blank, and the saw cuts the four orders one
    // after another by 170 s. Before, each batch came in where it found a place, they filled the front past its room,
    // and the run stood still at 50 s with two made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 20).FedBy("Glue", "Gluer", 5, 1);
    factory.Buffers("Saw", 3, {});
    plan("Shelf", 8, {{2, {}}, {2, {}}, {2, {}}, {2, {}}});
    run();

    EXPECT_FALSE(result->CameToAStandstill);
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 170);
}

TEST_F(OrderReleaseTest, ALaterOrdersBattensLeaveTheSawThePlacesForTheOrderAheadAndTheBlankItsCutBringsIn)
{
    // The saw alone and two orders of two: the first's battens are glued at a slow gluer in 30 s each, the second's at
    // the gluer in 5 s. The saw cuts the first order first: the second's battens, glued by 10 s, wait at the gluer for
    // the first order's and the place for the blank that its cut brings in itself. The saw cuts the first order from
    // 60 to 80 s and the second by 100 s. Before, the second's battens counted only the places of the first order's,
    // came in, and left too few for them and their blank: the run stood still at 60 s with nothing made.
    for (const int room : {3, 4}) {
        SCOPED_TRACE(room);
        factory = test::FactoryBuilder();
        sawsCuttingGluedBattensInBatches({"Saw"});
        factory.ProcessAlsoAt("Glue", "Slow gluer", 30).Buffers("Saw", room, {});
        plan("Shelf", 4, {{2, {}}, {2, {}}});
        giveOrderTo("Glue", "Slow gluer", 0);
        giveOrderTo("Glue", "Gluer", 1);
        run();

        EXPECT_FALSE(result->CameToAStandstill);
        EXPECT_EQ(madePerOrder(), (List<int>{2, 2}));
        EXPECT_EQ(result->BaseResult->Period, 100);
    }
}

TEST_F(OrderReleaseTest, ASawCutsEveryOrderWhereItsBlanksFindPlacesBesideTheBatches)
{
    // The first order's two battens, glued by 10 s, leave room for its two blanks, and the saw cuts from 10 to 50 s,
    // then each order after the other, six shelves of 20 s, by 130 s. With room for six, the next two orders' four
    // battens leave the two places where the second order's cut brings in its blanks. With room for five, the third
    // order's battens wait at the gluer until that cut has brought them in. Before, with room for five, they came in
    // beside the second order's, as that batch on its way counted only the one place it comes in at, and the run stood
    // still at 50 s with two made.
    for (const int room : {5, 6}) {
        SCOPED_TRACE(room);
        factory = test::FactoryBuilder();
        sawCuttingTwoBlanksAShelfForThreeOrders(room);
        run();

        EXPECT_FALSE(result->CameToAStandstill);
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, 130);
    }
}

TEST_F(OrderReleaseTest, ASawWhoseFrontLeavesNoRoomForTheBatchThatACarrierBringsIsNamedFullInFront)
{
    // The saw alone, with room for five parts, a carrier that takes the battens from the gluer to it, and two orders of
    // two at 100 s, whose releases put their four blanks in front of the saw. A cut takes an order's two blanks and its
    // two battens, which fit the room; but the first order's battens, glued by 110 s, find one place, and the carrier
    // waits for room for both. The second order's are glued by 120 s, and the run stands still then with nothing made.
    // The account says that the front holds what is not a whole work. Before, it gave no reason.
    sawsCuttingGluedBattensInBatches({"Saw"});
    factory.Buffers("Saw", 5, {}).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw"});
    plan("Shelf", 4, {{2, 100}, {2, 100}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 120);
    EXPECT_EQ(result->BaseResult->Production, 0);
    const std::string said = result->Message.value_or("");
    EXPECT_NE(said.find("Carrier 0.0 waits for room for 2 parts at Saw."), std::string::npos) << said;
    EXPECT_NE(said.find("Full in front: Saw holds 4 parts in front, where it has room for 5, but not all that its next "
                        "work takes."),
              std::string::npos)
        << said;
}

TEST_F(OrderReleaseTest, APlugBatchWaitsForTheShelfOnItsWayToTheDrill)
{
    // Each order is worked as one batch. One order of a shelf, cut in 5 s, which a carrier takes to the drill in 30 s,
    // by 35 s. The drill, with room for three parts, bores it in 10 s with three plugs, which the plugger makes by
    // 30 s. The plugs would fill the drill's three places before the shelf comes in, so they wait at the plugger until
    // it has, and the drill bores by 45 s. Before, the plugs came in as the last batch of the work, though the shelf
    // was still on its way, and the run stood still at 35 s with nothing made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 5);
    factory.Step("Bore", "Drill", 10).FedBy("Plug", "Plugger", 10, 3).Buffers("Drill", 3, {}).Member("Carrier");
    carriedBy("Carrier", "Cut", "Bore", {"Drill"});
    factory.Build()->TransportActivities().back()->SetTransferTime(30);
    plan("Shelf", 1, {{1, std::nullopt}});
    run();

    EXPECT_FALSE(result->CameToAStandstill);
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(result->BaseResult->Period, 45);
}

TEST_F(OrderReleaseTest, ALaterOrdersPlugsWaitWhileThoseOfTheOrderAheadFillTheDrillsLastPlace)
{
    // Each order is worked as one batch. Three orders of one shelf, all at the start, cut at the saw in 10 s each. The
    // drill, with room for three parts, bores each in 1 s with three plugs, which the plugger makes as one batch for
    // each order in 1 s. Each order's plugs wait at the plugger until its shelf is in, and then fill the drill's places
    // beside it; the drill bores each shelf as it is cut, the last from 30 to 31 s. Before, the second order's plugs
    // came in beside the first's while those were on their way and would fill two places more than the one left: the
    // room counted below none read as a drill without a limit. The run stood still at 30 s with one shelf made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 10);
    factory.Step("Bore", "Drill", 1).FedBy("Plug", "Plugger", 1, 3).Buffers("Drill", 3, {});
    plan("Shelf", 3, {{1, std::nullopt}, {1, std::nullopt}, {1, std::nullopt}});
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{1, 1, 1}));
    EXPECT_EQ(result->BaseResult->Period, 31);
}

TEST_F(OrderReleaseTest, ACarrierBringsAnOrdersCutBatchBeforeItsSandingBatchToASmallSaw)
{
    // The saws above, each with room for four parts, a carrier that takes the battens from the gluer to either saw,
    // for the cut and for the sanding, and one order of two at 100 s, glued by 110 s. The first saw holds the order's
    // two blanks: the sanding batch, brought first, would fill its last two places and keep out the cut batch, so the
    // carrier brings the cut batch first, at once, as its carrying takes no time, and the saw cuts from 110 to 130 s.
    // Only then is there room for the sanding batch: the carrier, still at the saw, walks the 20 m back to the gluer
    // at a metre a second, brings the batch at 150 s, and the saw sands it by 170 s; the drill bores by 210 s.
    // Before, the count of what the carrier's way for the sanding could load took in the cut batch, which its loading
    // then left: the carrier set out again and again, and the run went on to the end of the day with nothing made.
    sawsCuttingAndSandingEachOrdersBatch();
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 4, {}).Buffers("Saw2", 4, {}).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
    carriedBy("Carrier", "Glue", "Sand", {"Saw", "Saw2"});
    plan("Shelf", 2, {{2, 100}});
    run();

    EXPECT_FALSE(result->CameToAStandstill);
    expectCut({2}, 2, 0, 210);
}

TEST_F(OrderReleaseTest, ALaterOrdersBatchLeavesTheDrillRoomForTheOrderItBoresFirst)
{
    // Each order is worked as one batch. The first of two orders of a shelf, both at the start, is given to the saw,
    // which cuts in 20 s; the second is cut at the other saw in 1 s. The drill, with room for one part, bores the
    // orders in the plan's order, in 5 s each. The second order's shelf, cut by 1 s, waits at its saw while the drill's
    // one place is the first order's, which comes in at 20 s and is bored by 25 s; the second comes in then and is
    // bored by 30 s. Before, the second order's shelf came in first, and the first never found room: the run stood
    // still at 20 s with nothing made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 20).AlsoAt("Saw2", 1);
    factory.Step("Bore", "Drill", 5).Buffers("Drill", 1, {});
    plan("Shelf", 2, {{1, std::nullopt}, {1, std::nullopt}});
    giveOrderTo("Cut", "Saw", 0);
    run();

    expectCut({1, 1}, 1, 1, 30);
}

TEST_F(OrderReleaseTest, ALaterOrdersBatchGoesToTheSpareDrillWhileTheOrderAheadWaitsAtTheOther)
{
    // Each order is worked as one batch. Two orders of a shelf, both at the start: the first is cut at the saw in 1 s,
    // the second at the other saw in 2 s. Both drills bore the shelves' orders in the plan's order, the drill in 20 s
    // with room for two parts and the spare drill in 5 s with room for one; each turns a stool first, the drill from 0
    // to 10 s and the spare drill from 0 to 1.5 s. The first order's shelf finds the spare drill full at 1 s, goes to
    // the drill and waits there for the stool. The second's, cut by 2 s, goes to the spare drill, which bores it once
    // the drill has taken up the first order at 10 s, by 15 s; the drill bores the first by 30 s. Before, the second
    // order's shelf waited at its saw for room for the first order's shelf, though that was at the other drill, until
    // the drill took the first order up at 10 s, and then went to the drill, which bored it by 50 s.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 1).AlsoAt("Saw2", 2);
    factory.Step("Bore", "Drill", 20).AlsoAt("Drill2", 5).Buffers("Drill", 2, {}).Buffers("Drill2", 1, {});
    plan("Shelf", 2, {{1, std::nullopt}, {1, std::nullopt}});
    giveOrderTo("Cut", "Saw", 0);
    giveOrderTo("Cut", "Saw2", 1);
    factory.Product("Stool").Step("Turn", "Drill", 10).AlsoAt("Drill2", 1.5);
    plan("Stool", 2, {{1, std::nullopt}, {1, std::nullopt}});
    giveOrderTo("Turn", "Drill", 2);
    giveOrderTo("Turn", "Drill2", 3);
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{1, 1, 1, 1}));
    EXPECT_EQ(MadeBy(*result, "Drill"), 2);
    EXPECT_EQ(MadeBy(*result, "Drill2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 30);
}

TEST_F(OrderReleaseTest, ALaterOrdersShelfLeavesTheDrillRoomForTheShelfAndPlugsOfTheOrderItBoresFirst)
{
    // Each order is worked as one batch. Two orders of a shelf, both at the start: the first is cut at the saw in 20 s,
    // the second at the other saw in 1 s. The drill, with room for two parts, bores the orders in the plan's order in
    // 5 s, each shelf with two plugs, which the plugger makes in 1 s for each order. The second order's shelf, cut by
    // 1 s, would leave one place, where the first order's shelf comes in but not its plugs after it; so it waits at its
    // saw. The first order's shelf comes in at 20 s, its plugs after it, and the drill bores it by 25 s and the second
    // by 30 s. Before, the second order's shelf came in at 1 s, as one place was left for the first order's shelf, and
    // the run stood still at 20 s with nothing made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 20).AlsoAt("Saw2", 1);
    factory.Step("Bore", "Drill", 5).FedBy("Plug", "Plugger", 1, 2).Buffers("Drill", 2, {});
    plan("Shelf", 2, {{1, std::nullopt}, {1, std::nullopt}});
    giveOrderTo("Cut", "Saw", 0);
    giveOrderTo("Cut", "Saw2", 1);
    run();

    expectCut({1, 1}, 1, 1, 30);
}

TEST_F(OrderReleaseTest, AnOrdersBatchBehindALaterOnesGoesOnceThePolisherTakesItUp)
{
    // Each order is worked as one batch. Three orders of one stool, all at the start: the first is turned at the spare
    // lathe in 10 s, the other two together at the lathe, with two units, in 3 s. The polisher, with room for one part
    // in front and one behind, polishes the orders in the plan's order in 5 s each. The third order's stool lies at the
    // lathe before the second's, and waits there for the polisher to take up the second; the second's is sent on once
    // the first is polished. Before, the third's refusal passed over the second's with it, as a part of the same kind,
    // and the run stood still at 15 s with one stool made.
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Stool").Step("Turn", "Lathe", 3).AlsoAt("Spare lathe", 10).Step("Polish", "Polisher", 5);
    factory.Buffers("Lathe", 2, {}).Buffers("Spare lathe", 3, {}).Buffers("Polisher", 1, 1);
    factory.StationNamed("Lathe").SetParallel(2);
    plan("Stool", 3, {{1, {}}, {1, {}}, {1, {}}});
    giveOrderTo("Turn", "Spare lathe", 0);
    giveOrderTo("Turn", "Lathe", 1);
    giveOrderTo("Turn", "Lathe", 2);
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{1, 1, 1}));
    EXPECT_EQ(result->BaseResult->Period, 25);
}

struct PlugRoomCase
{
    const char* Name;
    bool SpareDrill;
    int ByDrill;
    int ByDrill2;

    friend void PrintTo(const PlugRoomCase& plan, std::ostream* out) { *out << plan.Name; }
};

using PlugsLeaveRoomForTheirShelf = OrderReleaseCases<PlugRoomCase>;

TEST_P(PlugsLeaveRoomForTheirShelf, TheOrdersPlugsComeInOnlyBesideAPlaceForItsShelf)
{
    // Each order is worked as one batch. One order of one shelf, cut at the saw in 20 s and bored in 5 s with two
    // plugs, which the plugger makes in 1 s each, as one batch by 2 s. The drill has room for two parts: a batch comes
    // in where one place is free, so the shelf and then the plugs fit, but the plugs first fill both places and keep
    // the shelf out. So the plugs wait at the plugger until the shelf is in at 20 s, or go to the spare drill, whose
    // room is unlimited and where the shelf follows them; either drill bores from 20 to 25 s. Before, the plugs went to
    // the drill at 2 s, and the run stood still at 20 s with nothing made.
    const PlugRoomCase& plan = GetParam();
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    factory.Product("Shelf").Step("Cut", "Saw", 20).Step("Bore", "Drill", 5);
    if (plan.SpareDrill)
        factory.AlsoAt("Drill2", 5);
    factory.FedBy("Plug", "Plugger", 1, 2).Buffers("Drill", 2, {});
    this->plan("Shelf", 1, {{1, std::nullopt}});
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{1}));
    EXPECT_EQ(MadeBy(*result, "Drill"), plan.ByDrill);
    if (plan.SpareDrill) {
        EXPECT_EQ(MadeBy(*result, "Drill2"), plan.ByDrill2);
    }
    EXPECT_EQ(result->BaseResult->Period, 25);
}

INSTANTIATE_TEST_SUITE_P(OrderReleaseTest, PlugsLeaveRoomForTheirShelf,
                         testing::Values(PlugRoomCase{"AtTheOnlyDrill", false, 1, 0},
                                         PlugRoomCase{"BesideASpareDrill", true, 0, 1}),
                         CaseName());

TEST_F(OrderReleaseTest, PiecesOfALotThatNoSawHasDrawnStandInFrontOfTheFirstSaw)
{
    // Each cut takes two battens, glued at the gluer in 5 s, and a piece of the lot; neither saw has room for the three
    // parts of a set, so no batten is sent and no piece drawn. The lot of four comes into the shop at 100 s with what
    // the battens are glued from, and stands in front of the first saw; the gluer glues the eight battens by 140 s,
    // and the run stands still.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 5, 2);
    factory.Step("Bore", "Drill", 20).Buffers("Saw", 2, {}).Buffers("Saw2", 2, {});
    plan("Shelf", 4, {{4, 100}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 140);
    std::map<std::string, int> held;
    for (const models::Standstill::PartsHeld& station : result->Standstill->Held)
        held[station.Station] = station.Parts;
    EXPECT_EQ(held, (std::map<std::string, int>{{"Gluer", 8}, {"Saw", 4}}));
    // The last picture of the part log has them at the saw as well.
    std::map<std::string, int> owners;
    for (const auto& [layout, logs] : result->PartLogs) {
        ASSERT_FALSE(logs.IsEmpty());
        EXPECT_EQ(logs.back().Time, 140);
        for (const models::DynamicItemLog& part : logs.back().Parts)
            ++owners[part.Owner.IsPresent() ? std::string(part.Owner.Text()) : "none"];
    }
    EXPECT_EQ(owners, (std::map<std::string, int>{{"Gluer", 8}, {"Saw", 4}}));
    // The status log, which begins as they come in, counts them in the saw's front.
    std::map<double, int> sawFront;
    for (const auto& [layout, logs] : result->StatusLogs)
        for (const models::StatusLog& log : logs)
            for (const models::StaticItemLog& station : log.Stations)
                if (station.Id == "Saw")
                    sawFront[log.Time] = station.FrontBufInventory;
    EXPECT_EQ(sawFront, (std::map<double, int>{{100, 4}}));
    // The samples of its input stock count them too, to the last.
    EXPECT_EQ(result->Summary.StationStatuses.At("Saw"_sym).FrontInventories.At("Cut-raw"_sym).back(), 4);
}

TEST_F(OrderReleaseTest, ASawThatGluesItsOwnBattensDrawsTheLotForThem)
{
    // The saw glues each batten in 60 s and keeps it for the cut, which the second saw may do as well. The pieces to
    // glue and to cut are released at 100 s; the batten is glued by 160 s, cut with the piece drawn for it by 170 s
    // and bored by 190 s. Two parts in the shop until the cut and one until the shelf leaves, 160 part-seconds.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Saw", 60, 1);
    factory.Step("Bore", "Drill", 20);
    plan("Shelf", 1, {{1, 100}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1));
    EXPECT_EQ(MadeBy(*result, "Saw2"), 0);
    EXPECT_EQ(result->BaseResult->Period, 190);
    EXPECT_EQ(result->BaseResult->Inventories, 3);
}

TEST_F(OrderReleaseTest, TwoBattensGluedInOneCycleDrawAPieceEach)
{
    // The saw glues two battens in one cycle, from the release at 100 s to 160 s, and keeps both for the cut. It draws
    // a piece for each: the cuts end at 170 s and 180 s, the borings at 190 s and 210 s.
    factory.Product("Shelf").Step("Cut", "Saw", 10).AlsoAt("Saw2", 10).FedBy("Glue", "Saw", 60, 1);
    factory.Step("Bore", "Drill", 20);
    factory.ProcessNamed("Glue").Outputs().front()->Materials().front()->SetProduction(2);
    plan("Shelf", 2, {{2, 100}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2));
    EXPECT_EQ(MadeBy(*result, "Saw2"), 0);
    EXPECT_EQ(result->BaseResult->Period, 210);
}

TEST_F(OrderReleaseTest, APieceReleasedForAnOrderGivenToOneStationIsLeftForThatOrder)
{
    // The first lathe turns in 4 s, the second in 10 s, and the third order is given to the first. The release puts the
    // first order's piece at the first lathe, deals the second order's three out to the second, the first and the
    // second lathe, and puts the third order's piece at the first lathe. That lathe turns two pieces of the first two
    // orders and then, from 8 to 12 s, the one it kept for the third, which only it may turn; the second lathe turns
    // its two by 20 s. Spent on the second order, the kept piece left the third with none, and the run stood still at 4
    // of 5.
    factory.Product("Shaft").Step("Turn", "Lathe", 4).AlsoAt("Lathe2", 10);
    plan("Shaft", 5, {{1, 0}, {3, {}}, {1, {}}});
    giveOrderTo("Turn", "Lathe");
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 3, 1));
    EXPECT_EQ(MadeBy(*result, "Lathe"), 3);
    EXPECT_EQ(MadeBy(*result, "Lathe2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 20);
}

TEST_F(OrderReleaseTest, AFedPartMadeForAnOrderGivenToOneStationGoesThereAndWaitsForIt)
{
    // A feeder makes a pin every 2 s, for the orders in turn, two each; the benches assemble a frame from a pin in 9
    // and 20 s, and the third order is given to the first bench. The pins of the first two orders go to the benches in
    // turn, those of the third, made by 10 and 12 s, to the first bench only. The first bench assembles from 2 and 11 s
    // and keeps the third order's pins until the second bench takes up the second order's last frame at 24 s; it then
    // assembles them from 24 and 33 s. The second bench assembles from 4 and 24 s: the last frame at 44 s. Before, a
    // pin of the third order went to the second bench, and the first bench spent the other on the second order.
    factory.Product("Frame").Step("Assemble", "Bench", 9).AlsoAt("Bench2", 20).FedBy("Pin", "Feeder", 2);
    plan("Frame", 6, {{2, {}}, {2, {}}, {2, {}}});
    giveOrderTo("Assemble", "Bench");
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2, 2, 2));
    EXPECT_EQ(MadeBy(*result, "Bench"), 4);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 44);
}

TEST_F(OrderReleaseTest, APieceReleasedForAnOrderGivenToOneStationIsLeftForItThoughALaterOrderFollows)
{
    // As above, with a fourth order of one after the third, whose piece goes to the second lathe. The first lathe keeps
    // the third order's piece for the third and turns its three pieces by 12 s; the second lathe turns its three, two
    // for the second order and one for the fourth, by 30 s. Spent on the second order because a later order was still
    // open, the kept piece left the third order with none, which the second lathe cannot work, and the run stood still
    // at 5 of 6 with a piece at the second lathe.
    factory.Product("Shaft").Step("Turn", "Lathe", 4).AlsoAt("Lathe2", 10);
    plan("Shaft", 6, {{1, 0}, {3, {}}, {1, {}}, {1, {}}});
    giveOrderTo("Turn", "Lathe", 2);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 3, 1, 1));
    EXPECT_EQ(MadeBy(*result, "Lathe"), 3);
    EXPECT_EQ(MadeBy(*result, "Lathe2"), 3);
    EXPECT_EQ(result->BaseResult->Period, 30);
}

TEST_F(OrderReleaseTest, APieceKeptForAnOrderGivenToAStationTooSmallForItsSetLeavesTheFreeOrdersToTheOther)
{
    // Each cut takes a batten, glued in 1 s, besides its piece; the first saw holds one part, never a set, and the
    // third order is given to it. The three orders are released together at 100 s: the third order's piece goes to the
    // first saw, the other two stand in front of it to be drawn. The battens of the first two orders, glued by 101 and
    // 102 s, go to the second saw, which draws their pieces and cuts them from 101 and 108 s: the second at 115 s. The
    // third order is never cut, and the run stands still there. Counted as a set begun for the free orders, the piece
    // kept for the third order sent the second order's batten nowhere, and the run stood still at 108 s with one cut.
    factory.Product("Shelf").Step("Cut", "Saw", 5).AlsoAt("Saw2", 7).FedBy("Glue", "Gluer", 1, 1);
    factory.Buffers("Saw", 1, {});
    plan("Shelf", 3, {{1, 100}, {1, {}}, {1, {}}});
    giveOrderTo("Cut", "Saw");
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 1, 0));
    EXPECT_EQ(MadeBy(*result, "Saw"), 0);
    EXPECT_EQ(MadeBy(*result, "Saw2"), 2);
    ASSERT_TRUE(result->Standstill);
    EXPECT_EQ(result->Standstill->Time, 115);
}

/// Each cut takes a batten, glued in 1 s, besides its piece; the first saw cuts in 5 s and holds four parts, the
/// machine's among them, the second cuts in 3 s. Orders of two are released together at 100 s, and one of them is
/// given to the first saw, whose two pieces go there. The battens of 101 and 102 s complete the sets of those pieces:
/// the first saw cuts them from 101 and 106 s, and is full from 102 s.
struct KeptSetCase
{
    const char* Name;
    int Orders;
    int Given;
    int MadeBySecond;
    double Period;

    friend void PrintTo(const KeptSetCase& shelves, std::ostream* out) { *out << shelves.Name; }
};

using KeptSet = OrderReleaseCases<KeptSetCase>;

TEST_P(KeptSet, TakesItsBattenFromNoFreeOrder)
{
    factory.Product("Shelf").Step("Cut", "Saw", 5).AlsoAt("Saw2", 3).FedBy("Glue", "Gluer", 1, 1);
    factory.Buffers("Saw", 4, {});
    List<PlannedOrder> shelves;
    for (int order = 0; order < GetParam().Orders; ++order)
        shelves.push_back({2, 100});
    plan("Shelf", 2 * GetParam().Orders, shelves);
    giveOrderTo("Cut", "Saw", GetParam().Given);
    run();

    EXPECT_THAT(madePerOrder(), testing::Each(2));
    EXPECT_EQ(MadeBy(*result, "Saw"), 2);
    EXPECT_EQ(MadeBy(*result, "Saw2"), GetParam().MadeBySecond);
    EXPECT_EQ(result->BaseResult->Period, GetParam().Period);
}

// Before, the batten that waits at the first saw beside its kept piece was counted as a set begun there for a free
// order as well, so the second saw was refused a batten that it had work for, and the first saw cut it last.
INSTANTIATE_TEST_SUITE_P(OrderReleaseTest, KeptSet,
                         testing::Values(
                             // The battens of 103 and 104 s go to the second saw, which cuts from 103 and 106 s.
                             // Before, the one of 104 s waited for room at the first saw: cut by 116 s.
                             KeptSetCase{"GivenFirst", 2, 0, 2, 111},
                             // Between two free orders, the second saw takes the battens of 103 to 106 s and cuts
                             // them from 103 s, one after another, by 115 s. Before, the one of 106 s went to the
                             // first saw: cut by 116 s.
                             KeptSetCase{"GivenBetween", 3, 1, 4, 115}),
                         CaseName());

TEST_F(OrderReleaseTest, APieceKeptForAnOrderGivenToOneStationWaitsWhileTheSharedTurnerIsAtTheOtherLathe)
{
    // One turner runs both lathes, a 10 s walk apart, and goes where the most work waits: the pieces there times the
    // cycle. The lathes turn in 24 s and 35 s; the first order's four pieces are released at 100 s, two to each lathe,
    // and the second order's two, given to the first lathe, with them. The turner starts at the first lathe, 96 s of
    // work against 70 s, and stays for the second piece, 72 against 70; then goes to the second, 70 against 48, from
    // 158 to 193 s; back to the first, 48 against 35, from 203 to 227 s, now on the second order, since its own
    // pieces of the first are done and the other two are kept; to the second, 35 against 24, from 237 to 272 s, which
    // ends the first order; and back for the last piece, 282 to 306 s. Before, the first lathe turned a kept piece at
    // 203 s for the first order, whose last piece still waited for the turner at the second lathe, and the run stood
    // still at 251 s, 5 of 6, with that piece at the second lathe and no order left that it could serve.
    factory.Product("Shaft").Step("Turn", "Lathe", 24).AlsoAt("Lathe2", 35);
    factory.Member("Turner").Assign("Turner", "Turn");
    plan("Shaft", 6, {{4, 100}, {2, {}}});
    giveOrderTo("Turn", "Lathe");
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(4, 2));
    EXPECT_EQ(MadeBy(*result, "Lathe"), 4);
    EXPECT_EQ(MadeBy(*result, "Lathe2"), 2);
    const auto& orders = result->Summary.OrderInfos;
    EXPECT_EQ(orders[0].EndTime, 272);
    EXPECT_EQ(orders[1].StartTime, 203);
    EXPECT_EQ(result->BaseResult->Period, 306);
}

/// Two lathes turn shafts in 28 s and 23 s, and a lot is released at 100 s with a plain order of one behind it. A lot
/// goes whole to the lathe with the fewest pieces waiting, the first of those that tie, and the plain order's piece
/// to the other; each lathe then turns what it was given for the order it came for.
struct LotCase
{
    const char* Name;
    List<PlannedOrder> Entries;
    /// The entry that is a lot order; none where a lathe keeps to the process it worked last, which makes an order a
    /// lot order as soon as that lathe takes it up.
    std::optional<int> LotOrder;
    List<int> Made;
    int ByLathe;
    int ByLathe2;
    double Period;
    /// The lathes that keep to their process, where no entry is a lot order.
    List<std::string> Keeping = {"Lathe", "Lathe2"};
    /// When the first lathe fails, for 100 s.
    std::optional<int> LatheFailsAt = std::nullopt;

    friend void PrintTo(const LotCase& plan, std::ostream* out) { *out << plan.Name; }
};

using ReleasedLots = OrderReleaseCases<LotCase>;

TEST_P(ReleasedLots, EachLatheTurnsTheOrderItWasGivenPiecesFor)
{
    const LotCase& plan = GetParam();
    factory.Product("Shaft").Step("Turn", "Lathe", 28).AlsoAt("Lathe2", 23);
    if (plan.LatheFailsAt) {
        factory.StationNamed("Lathe").SetMTBF("UNI:" + std::to_string(*plan.LatheFailsAt) + ":0");
        factory.StationNamed("Lathe").SetMTTR(std::string("UNI:100:0"));
    }
    this->plan("Shaft", 3, plan.Entries);
    if (plan.LotOrder) {
        factory.Plan().Orders()[*plan.LotOrder]->SetAslot(true);
    } else {
        for (const auto& activity : factory.Build()->StationActivities()) {
            if (plan.Keeping.Contains(activity->Station()->Name().value_or("")))
                activity->SetBehavior(std::string("SP1"));
        }
    }
    run();

    EXPECT_EQ(madePerOrder(), plan.Made);
    EXPECT_EQ(MadeBy(*result, "Lathe"), plan.ByLathe);
    EXPECT_EQ(MadeBy(*result, "Lathe2"), plan.ByLathe2);
    EXPECT_EQ(result->BaseResult->Period, plan.Period);
}

INSTANTIATE_TEST_SUITE_P(
    OrderReleaseTest, ReleasedLots,
    testing::Values(
        // The first lathe turns the lot by 100 + 2 x 28 s, the second the plain order's piece by 123 s. Before, the
        // second lathe took up the lot order with the plain order's piece, and the first, left out of its own lot,
        // turned one of its pieces for the plain order: the other waited there, and the run stood still at 128 s.
        LotCase{"LotOrderFirst", {{2, 100}, {1, {}}}, 0, {2, 1}, 2, 1, 156},
        // The plain order's piece is turned at the first lathe by 128 s, the lot at the second by 100 + 2 x 23 s.
        // Before, the second lathe spent a piece of its lot on the plain order, and a piece was left with no order.
        LotCase{"LotOrderSecond", {{1, 100}, {2, {}}}, 1, {1, 2}, 1, 2, 146},
        // As the first, with an order that becomes a lot once a lathe takes it up.
        LotCase{"LotOnceTakenUp", {{2, 100}, {1, {}}}, {}, {2, 1}, 2, 1, 156},
        // As the first, where only the second lathe keeps to its process: the first lathe, which the lot goes to,
        // never makes the order a lot order, yet the second may not take it up with the plain order's piece.
        LotCase{"LotAtALatheThatDoesNotKeepToIt", {{2, 100}, {1, {}}}, {}, {2, 1}, 2, 1, 156, {"Lathe2"}},
        // The first lathe is down from 90 s to 190 s, when the lot reaches it: the second turns the plain order's
        // piece by 123 s and leaves the lot alone, which the first turns by 190 + 2 x 28 s.
        LotCase{"LotAtALatheThatIsDown", {{2, 100}, {1, {}}}, 0, {2, 1}, 2, 1, 246, {}, 90}),
    CaseName());

TEST_F(OrderReleaseTest, APairOfPinsGoesToABenchOnlyWhileAnOrderItMayServeIsLeftForIt)
{
    // A feeder makes a pin every 3 s; each frame takes two and a piece of its own, at a bench of 1 s given the first
    // order, of two, or at benches of 3 s and 39 s for the second, of five. The first bench breaks down at 1 s for
    // 100 s, and again after each second of work. The pins of 3 and 6 s, 15 and 18 s, 27 and 30 s go to the second
    // bench, which assembles from 6, 18 and 30 s; those of 9 and 12 s and of 21 and 24 s to the third, which
    // assembles from 12 s and, once free, from 51 s: the second order's five. The four pins of 33 to 42 s wait for
    // the first bench, which assembles from 101 s and, after its next repair, from 202 s: the last frame at 203 s.
    // Before, the second bench took the pins of 33 and 36 s for the second order's last frame, and those of 21 and
    // 24 s stayed at the third bench, which no open order was left to, while the first order lacked them for ever.
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3).AlsoAt("Bench3", 39);
    factory.FedBy("Pin", "Feeder", 3, 2);
    factory.StationNamed("Bench").SetMTBF("1");
    factory.StationNamed("Bench").SetMTTR("100");
    plan("Frame", 7, {{2, {}}, {5, {}}});
    giveOrderTo("Assemble", "Bench", 0);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2, 5));
    EXPECT_EQ(MadeBy(*result, "Bench"), 2);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 3);
    EXPECT_EQ(MadeBy(*result, "Bench3"), 2);
    EXPECT_EQ(result->BaseResult->Period, 203);
}

TEST_F(OrderReleaseTest, PinsGoToABenchWithoutAnOrderOfItsOwnOnlyForTheFreeOrdersTheOtherBenchWillNotTake)
{
    // A feeder makes a pin every second; each frame takes two and a piece of its own, at either of two benches of
    // 11 s. Of the orders of three, two and one frames, the second is given to the first bench. The pins of 1 and
    // 2 s go to the first bench, which assembles from 2 s, those of 3 and 4 s to the second, from 4 s, and those of
    // 5 and 6 s to the second for its next frame. The first bench's next frame, from the pins of 7 and 8 s, takes the
    // first order's last one, as the bench takes the orders in the book's order, so the only free frame left, the
    // third order's, is the second bench's: the pins of 9 to 12 s go to the first bench for its own order. The
    // second bench assembles the third order's frame from 15 s; the first bench the first order's last from 13 s
    // and its own two from 24 and 35 s, the last frame at 46 s. Before, the pins of 9 and 10 s went to the second
    // bench, which was left with them and no order, while the first bench's own order lacked them.
    factory.Product("Frame").Step("Assemble", "Bench", 11).AlsoAt("Bench2", 11);
    factory.FedBy("Pin", "Feeder", 1, 2);
    plan("Frame", 6, {{3, {}}, {2, {}}, {1, {}}});
    giveOrderTo("Assemble", "Bench", 1);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(3, 2, 1));
    EXPECT_EQ(MadeBy(*result, "Bench"), 4);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 46);
}

/// A feeder makes a pin every 3 s; each frame takes two and a piece of its own, at a bench of 1 s given the first
/// order, of one frame, or at a second bench of 3 s whose schedule holds the second, of two, from `Start`.
struct ScheduledBenchCase
{
    const char* Name;
    double Start;
    double Period;

    friend void PrintTo(const ScheduledBenchCase& bench, std::ostream* out) { *out << bench.Name; }
};

using ScheduledBench = OrderReleaseCases<ScheduledBenchCase>;

TEST_P(ScheduledBench, TakesThePinsForTheOrderOnItsSchedule)
{
    // The pins of 3 and 6 s go to the first bench, which assembles from 6 s. Those of 9 and 12 s, and of 15 and 18 s,
    // go to the second: the first bench has no order left, and the second has the two frames of its schedule. Before,
    // the scheduled order counted as no work left at the second bench, which was sent no pin, and the run stood still
    // at 18 s with one frame made.
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3);
    factory.FedBy("Pin", "Feeder", 3, 2);
    plan("Frame", 3, {{1, {}}, {2, {}}});
    giveOrderTo("Assemble", "Bench", 0);
    scheduleAt("Bench2", GetParam().Start, 1);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 2));
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
    EXPECT_EQ(result->BaseResult->Period, GetParam().Period);
}

INSTANTIATE_TEST_SUITE_P(OrderReleaseTest, ScheduledBench,
                         testing::Values(
                             // The second bench assembles as each pair comes in: from 12 and 18 s.
                             ScheduledBenchCase{"FromTheStart", 0, 21},
                             // The pins wait there for the start of the schedule: from 30 and 33 s.
                             ScheduledBenchCase{"Later", 30, 36}),
                         CaseName());

TEST_F(OrderReleaseTest, PinsMadeForAScheduledOrderThatIsDoneServeTheOrderLeft)
{
    // Three frames of one each: the first order given to a bench of 1 s, which breaks down at 1 s for 30 s, the
    // second free, the third on the schedule of a bench of 3 s. The feeder makes the pins of 3 to 18 s in the orders'
    // turn. The second bench takes those of 3 to 12 s, which the first bench cannot, and assembles from 6 and 12 s:
    // the free order and the scheduled one. The pins made for the scheduled order then wait for the first bench, which
    // assembles the last frame from 31 s. Before, they waited for the scheduled order, which took nothing more, and
    // the run went on to the end of the day with only the first bench's failures.
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3);
    factory.FedBy("Pin", "Feeder", 3, 2);
    factory.StationNamed("Bench").SetMTBF("1");
    factory.StationNamed("Bench").SetMTTR("30");
    plan("Frame", 3, {{1, {}}, {1, {}}, {1, {}}});
    giveOrderTo("Assemble", "Bench", 0);
    scheduleAt("Bench2", 0, 2);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 1, 1));
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
    EXPECT_EQ(result->BaseResult->Period, 32);
}

TEST_F(OrderReleaseTest, AnOrderOnTheSchedulesOfTwoBenchesIsWorkLeftAtEach)
{
    // The second frame is on the schedules of the second and the third bench, which are then neither of them in
    // charge of it. The pins of 3 and 6 s go to the first bench, which assembles the first frame from 6 s; those of 9
    // and 12 s to the second, the first of the two with the second frame left to it, which assembles from 12 s. Before,
    // the order counted as work left at neither, and the run stood still at 12 s with one frame made.
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3).AlsoAt("Bench3", 3);
    factory.FedBy("Pin", "Feeder", 3, 2);
    plan("Frame", 2, {{1, {}}, {1, {}}});
    giveOrderTo("Assemble", "Bench", 0);
    scheduleAt("Bench2", 0, 1);
    scheduleAt("Bench3", 0, 1);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 1));
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 15);
}

TEST_F(OrderReleaseTest, ASetBegunForAScheduledOrderLeavesTheFreeOrdersAlone)
{
    // Each frame takes a piece cut at one of two saws, of 2 s and 20 s, and two pins, made every 4 s. Of two saws
    // that start together the second takes up the first order and the first the second, as elsewhere. The piece for
    // the second frame, on the second bench's schedule, goes there at 2 s; the pins of 4 and 8 s, made for the first
    // frame, go to the first bench, which is given it, and those of 12 and 16 s to the second bench, which assembles
    // from 16 s. The first frame's piece comes at 20 s and is assembled by 21 s. Before, the set begun at the second
    // bench counted as one that would take the first bench's order, which then had no work left for the first pins,
    // and the run stood still at 20 s with nothing made.
    factory.Product("Frame").Step("Cut", "Saw", 2).AlsoAt("Saw2", 20).Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3);
    factory.FedBy("Pin", "Feeder", 4, 2);
    plan("Frame", 2, {{1, {}}, {1, {}}});
    giveOrderTo("Assemble", "Bench", 0);
    scheduleAt("Bench2", 0, 1);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 1));
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 21);
}

TEST_F(OrderReleaseTest, APinForAScheduledOrderGoesToItsBenchWhereNoOrderIsGivenToAStation)
{
    // A feeder makes a pin every 2 s, in the orders' turn; each frame takes one, at either of two benches of 1 s. The
    // first order, of two frames, is on the first bench's schedule from 10 s; the second, of one, is free, and no
    // order is given to a station. The pin of 2 s goes to the first bench, the only one that may work the first order,
    // which assembles the free frame with it before its schedule starts. The pin of 4 s goes there too, and so does
    // that of 6 s: the free order is done, and the scheduled one still lacks it. The first bench assembles its two
    // frames from 10 and 11 s. Before, no order given to a station meant no count of the work left, the pin of 6 s
    // went to the second bench, which had no order for it, and the run stood still at 11 s with two frames made.
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 1);
    factory.FedBy("Pin", "Feeder", 2);
    plan("Frame", 3, {{2, {}}, {1, {}}});
    scheduleAt("Bench", 10, 0);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2, 1));
    EXPECT_EQ(MadeBy(*result, "Bench"), 3);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 0);
    EXPECT_EQ(result->BaseResult->Period, 12);
}

TEST_F(OrderReleaseTest, AnOrderOnTheSchedulesOfTwoDrillsIsTakenFromNeitherByTheOtherBeginning)
{
    // A saw cuts a shelf every 5 s; the order of four is on the schedules of a drill of 3 s and of one of 16 s with
    // room for one shelf, both from 50 s. The shelf of 5 s goes to the first drill, that of 10 s to the second, and
    // those of 15 and 20 s, with the second full, to the first. At 50 s both begin: the first drill bores its three
    // by 59 s, the second its one by 66 s. Before, the first drill to begin took the order for itself, and the run
    // stood still at 59 s with the second drill's shelf unbored.
    factory.Product("Shelf").Step("Cut", "Saw", 5).Step("Bore", "Drill", 3).AlsoAt("Drill2", 16);
    factory.StationNamed("Drill2").SetInputBufferSize(1);
    plan("Shelf", 4, {{4, {}}});
    scheduleAt("Drill", 50, 0);
    scheduleAt("Drill2", 50, 0);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(4));
    EXPECT_EQ(MadeBy(*result, "Drill"), 3);
    EXPECT_EQ(MadeBy(*result, "Drill2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 66);
}

/// A feeder makes a pin every 3 s, in the orders' turn; each frame takes two, at a first bench of 1 s that has no
/// schedule, or at two benches of 3 s whose schedules both hold the first order, which is then in neither's charge.
/// The pins of 3 and 6 s, made for that order, go to the second bench, which assembles from 6 s; those of 9 and 12 s,
/// for a second order if there is one, free or given to it, go to the first bench, which assembles from 12 s.
struct TwoSchedulesCase
{
    const char* Name;
    int Orders;
    bool IsSecondGiven;
    int MadeByTheFirst;
    double Period;

    friend void PrintTo(const TwoSchedulesCase& bench, std::ostream* out) { *out << bench.Name; }
};

using OrderOnTwoSchedules = OrderReleaseCases<TwoSchedulesCase>;

TEST_P(OrderOnTwoSchedules, HasItsPartsSentOnlyToTheBenchesOfTheSchedules)
{
    framesAtThreeBenches(2);
    frames(GetParam().Orders);
    if (GetParam().IsSecondGiven)
        giveOrderTo("Assemble", "Bench", 1);
    onTheSchedulesOfTheSecondAndThirdBench();
    run();

    EXPECT_THAT(madePerOrder(), testing::Each(1));
    EXPECT_EQ(MadeBy(*result, "Bench"), GetParam().MadeByTheFirst);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
    EXPECT_EQ(result->BaseResult->Period, GetParam().Period);
}

// Before, the first bench looked in charge of the order that no station is charged with, and was sent its pins, which
// waited there for good or served the second order there.
INSTANTIATE_TEST_SUITE_P(OrderReleaseTest, OrderOnTwoSchedules,
                         testing::Values(
                             // Stood still at 6 s with both pins at the first bench.
                             TwoSchedulesCase{"Alone", 1, false, 0, 9},
                             // Ended at 15 s, the second bench assembling from 12 s.
                             TwoSchedulesCase{"BeforeAFreeOrder", 2, false, 1, 13},
                             // Stood still at 12 s with one frame made and two pins at the feeder.
                             TwoSchedulesCase{"BeforeAnOrderGivenToTheFirstBench", 2, true, 1, 13}),
                         CaseName());

/// A feeder makes a pin in 3 s, and a carrier takes it to one of three benches, each of which fits a frame with one
/// pin: a first bench of 1 s with no schedule, and two of 3 s whose schedules both hold the one order. The pin made at
/// 3 s is carried to the second bench, which fits the frame by 6 s. Before, the carrier took it to the first bench,
/// which looked in charge of an order that no station is charged with, and the run stood still at 3 s.
TEST_F(OrderReleaseTest, AnOrderOnTwoSchedulesHasItsPartsCarriedOnlyToTheBenchesOfTheSchedules)
{
    framesAtThreeBenches(1).Member("Carrier");
    pinsCarriedBy("Carrier", {"Bench", "Bench2", "Bench3"});
    frames(1);
    onTheSchedulesOfTheSecondAndThirdBench();
    run();

    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 6);
}

/// As above, with each order's parts worked as one batch, and a milk run from the feeder to the first, the second and
/// the third bench, all at one spot, that leaves the pin at the first stop that may take it. The pin made at 3 s is
/// left at the second bench, which fits the frame by 6 s. Before, it was left at the first bench, which the count of
/// the load had passed over, and the run stood still at 3.5 s with the pin there.
TEST_F(OrderReleaseTest, AnOrderOnTwoSchedulesHasItsPartsLeftByAMilkRunOnlyAtTheBenchesOfTheSchedules)
{
    framesAtThreeBenches(1).Member("Carrier");
    factory.Build()->SetDesc("$$BATCH_PROCESSING_FOR_EACH_ORDER");
    for (const std::string station : {"Feeder", "Bench", "Bench2", "Bench3"})
        factory.Place(station, 0, 0).Port(station, station + " dock");
    factory.Path({"Feeder dock", "Bench dock", "Bench2 dock", "Bench3 dock"});
    pinsOnAMilkRun("Carrier", {"Bench", "Bench2", "Bench3"}, 1);
    frames(1);
    onTheSchedulesOfTheSecondAndThirdBench();
    run();

    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
    EXPECT_EQ(result->BaseResult->Period, 6);
}

/// A feeder makes a pin every 3 s; each frame takes two and a piece of its own, at a bench of 1 s or at either of two
/// of 3 s, and a carrier takes the pins from the feeder to the bench that it chooses. All stand at one spot, so the
/// carrying takes no time. Where `WithGates`, two gates of 2 s are hung at the same benches from the start.
struct CarriedSetCase
{
    const char* Name;
    const char* Model;
    int Orders;
    bool OnTwoSchedules;
    bool WithGates;
    double Period;

    friend void PrintTo(const CarriedSetCase& set, std::ostream* out) { *out << set.Name; }
};

using CarriedSet = OrderReleaseCases<CarriedSetCase>;

TEST_P(CarriedSet, GoesWholeToOneBench)
{
    framesAtThreeBenches(2).Member("Carrier", 1, GetParam().Model);
    pinsCarriedBy("Carrier", {"Bench", "Bench2", "Bench3"});
    for (const char* station : {"Bench", "Bench2", "Bench3", "Feeder"})
        factory.Place(station, 0, 0);
    frames(GetParam().Orders);
    if (GetParam().WithGates) {
        factory.Product("Gate").Step("Hang", "Bench", 2).AlsoAt("Bench2", 2).AlsoAt("Bench3", 2);
        plan("Gate", 2, {{2, {}}});
    }
    if (GetParam().OnTwoSchedules)
        onTheSchedulesOfTheSecondAndThirdBench();
    run();

    EXPECT_EQ(result->BaseResult->Production, GetParam().Orders + (GetParam().WithGates ? 2 : 0));
    EXPECT_EQ(result->BaseResult->Period, GetParam().Period);
}

INSTANTIATE_TEST_SUITE_P(OrderReleaseTest, CarriedSet,
                         testing::Values(
                             // The pin of 3 s begins a set at the first bench, and that of 6 s, the last, is owed to
                             // it: assembled by 7 s. Before, it was carried to the second bench, and the run stood
                             // still at 6 s with a pin at each.
                             CarriedSetCase{"Free", "Worker_Standard", 1, false, false, 7},
                             // With two frames to make the pin of 6 s may begin a set at the second bench, as two
                             // more are to come: the first bench assembles from 9 s, the second from 12 s. Before,
                             // the run stood still at 13 s with one frame made.
                             CarriedSetCase{"FreeTwo", "Worker_Standard", 2, false, false, 15},
                             // The order is on the schedules of the second and third benches: both pins go to the
                             // second, which assembles from 6 s. Before, one went to each; stood still at 6 s.
                             CarriedSetCase{"OnTwoSchedules", "Worker_Standard", 1, true, false, 9},
                             CarriedSetCase{"ByAVehicle", "TowTractor", 1, false, false, 7},
                             // The gates are hung at the second and third benches by 2 s, the frame at the first by
                             // 7 s. Before, stood still at 6 s.
                             CarriedSetCase{"WithGates", "Worker_Standard", 1, false, true, 7}),
                         CaseName());

/// The same pins and frames, without the third bench. The benches and the feeder stand 10 m apart in a row, Bench,
/// Bench2 and the feeder, each with a dock, and a carrier who walks at 1 m/s serves the milk runs drawn, each from the
/// feeder and back: 20 s from the feeder's dock to Bench's, 10 s to Bench2's, 10 s from one bench's to the other's.
class MilkRunsTest : public OrderReleaseTest
{
protected:
    /// Each frame takes `pins` pins.
    explicit MilkRunsTest(int pins = 2)
    {
        factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 3);
        factory.FedBy("Pin", "Feeder", 3, pins).Member("Carrier");
        for (const char* station : {"Bench", "Bench2", "Feeder"})
            factory.Port(station, std::string(station) + " dock");
        factory.Path({"Bench dock", "Feeder dock", "Bench2 dock"});
    }

    /// A round of the carrier that takes two pins to Bench, two to Bench2 and two to Bench again, calling at the feeder
    /// before each.
    void pinsOnARoundThatCallsAtBenchTwice()
    {
        pinsOnAMilkRun(
            "Carrier",
            {{"Feeder", 2, 0}, {"Bench", 0, 2}, {"Feeder", 2, 0}, {"Bench2", 0, 2}, {"Feeder", 2, 0}, {"Bench", 0, 2}});
    }
};

/// One frame. The run listed first takes the first pin, made at 3 s, and so begins the frame's set at its bench; the
/// second pin, made at 6 s, is owed to that set, and the other run has nothing to take. To Bench2 first: the first pin
/// is there at 13 s, the carrier back at 23 s and the second there at 33 s, assembled by 36 s. To Bench first: there at
/// 23 s, back at 43 s, the second there at 63 s, assembled by 64 s. Before, the other run counted the second pin as its
/// load, which its loading then refused: the carrier walked that run empty, again and again, until the period's end.
TEST_F(MilkRunsTest, ASecondPinGoesOnTheRunToTheBenchWhereItsSetIsBegun)
{
    struct Case
    {
        const char* FirstBench;
        const char* OtherBench;
        double Period;
    };
    frames(1);
    for (const Case& given : {Case{"Bench2", "Bench", 36}, Case{"Bench", "Bench2", 64}}) {
        SCOPED_TRACE(given.FirstBench);
        pinsOnAMilkRun("Carrier", {given.FirstBench}, 1);
        pinsOnAMilkRun("Carrier", {given.OtherBench}, 1);
        run();
        EXPECT_EQ(result->BaseResult->Production, 1);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        factory.Hall().StaticTransportActivities().Clear();
    }
}

/// One frame, and a run that takes both pins to Bench, whose front holds two parts, one fewer than a frame's set with
/// its own piece: the loading takes no pin for it, and nothing counts as its load. The run stands still at 6 s, once
/// the feeder has made both pins, and the carrier never sets out. Before, the carrier walked the run empty until the
/// period's end.
TEST_F(MilkRunsTest, ARunToABenchTooSmallForASetStandsStillWithoutSettingOut)
{
    frames(1);
    factory.Buffers("Bench", 2, std::nullopt);
    pinsOnAMilkRun("Carrier", {"Bench"}, 2);
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));
    EXPECT_EQ(result->BaseResult->Period, 6);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 0);
}

/// Three frames, and one run that takes two pins at a time, to leave two at Bench and two at Bench2: 40 s a round.
/// Each load goes to Bench, the first goal, whose set it makes whole: pins 1 and 2 are taken at 6 s and assembled at
/// 26 s, pins 3 and 4 at 46 s and 66 s, pins 5 and 6 at 86 s and 106 s, done by 107 s. Before, the second round,
/// finding four pins, charged the last two to Bench2 as well, but took only its two: they were left bound for Bench2,
/// counted as carried, and the run stood still at 76 s, when that round was over.
TEST_F(MilkRunsTest, ARoundToTwoBenchesChargesNoMorePinsThanItLoads)
{
    frames(3);
    pinsOnAMilkRun("Carrier", {"Bench", "Bench2"}, 2);
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 107);
    EXPECT_EQ(MadeBy(*result, "Bench"), 3);
}

/// Two lots of one frame, and two runs of one pin each, to Bench and to Bench2, which go in turn, each chosen as the
/// round before it is over. The feeder makes the pins at 3, 6, 9 and 12 s, the first two for the first lot and the
/// others for the second. At 3 s the run to Bench takes pin 1, and Bench takes up the first lot; at 23 s, at Bench,
/// the carrier chooses the run to Bench2, which takes pin 3, and Bench2 takes up the second; at 53 s the run to Bench
/// takes pin 2, which makes Bench's set whole by 83 s; at 83 s the run to Bench2 takes pin 4, there at 113 s, and the
/// second frame is assembled by 116 s. Before, the run to Bench2 took pin 2, made for the lot that Bench had taken up,
/// and put that lot in Bench2's charge as well; Bench then took pin 3, and with it the second lot too, and assembled
/// by 84 s, when the run stood still, with pin 2 at Bench2 and the last pin at the feeder, neither station taking it.
TEST_F(MilkRunsTest, EachLotsPinsGoOnTheRunToTheBenchThatTookItUp)
{
    plan("Frame", 2, {{1, {}}, {1, {}}}, true);
    pinsOnAMilkRun("Carrier", {"Bench"}, 1);
    pinsOnAMilkRun("Carrier", {"Bench2"}, 1);
    run();
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 116);
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
}

/// Two frames, and one run that takes two pins to Bench, goes back to the feeder and takes two more to Bench2: 60 s a
/// round. The first two pins are loaded at 6 s, left at Bench at 26 s and assembled by 27 s; the carrier is back at
/// 46 s, where the other two wait, leaves them at Bench2 at 56 s, and the second frame is assembled by 59 s. Before,
/// each load was charged first to Bench, the first bench of the round, so the second load's pins stayed on board at
/// Bench2, and the run stood still at 56 s with one frame made.
TEST_F(MilkRunsTest, ARoundThatCallsAtTheFeederTwiceLeavesEachLoadAtTheBenchAfterIt)
{
    frames(2);
    pinsOnAMilkRun("Carrier", {{"Feeder", 2, 0}, {"Bench", 0, 2}, {"Feeder", 2, 0}, {"Bench2", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Period, 59);
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
}

/// Four frames and the same round, but Bench2's front holds three parts, one set. The first round leaves pins 1 and 2
/// at Bench at 26 s and pins 3 and 4 at Bench2 at 56 s, whose set fills its front until the frame is assembled at
/// 59 s. Only then is there room for the two pins that the next round brings Bench2, and it sets out: at the feeder at
/// 69 s, at Bench at 89 s, where the third frame is assembled by 90 s, and at Bench2 at 119 s, by 122 s the fourth.
/// Before, the second load's pins were announced to Bench, where the round had called already, and Bench2 was asked
/// for no room at all: the round set out at 56 s, with Bench2's front full.
TEST_F(MilkRunsTest, ARoundThatCallsAtTheFeederTwiceAsksTheSecondBenchForRoomForItsLoad)
{
    frames(4);
    factory.Buffers("Bench2", 3, std::nullopt);
    pinsOnAMilkRun("Carrier", {{"Feeder", 2, 0}, {"Bench", 0, 2}, {"Feeder", 2, 0}, {"Bench2", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 122);
    EXPECT_EQ(MadeBy(*result, "Bench"), 2);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
}

/// A lot of three frames and one of one, and one run that takes a pin to Bench, goes back to the feeder and takes one
/// to Bench2: 60 s a round, from 3 s, each leaving its pins at Bench 20 s and at Bench2 50 s after it sets out. The
/// feeder makes the first lot's six pins by 18 s and the second's by 24 s. The first round's pin goes to Bench, which
/// takes up the first lot; the second lot's pins go to Bench2 at 53 and 113 s, which assembles it by 116 s. After
/// that the second load finds no pin that Bench2 takes, and leaves the first lot's for the next round's first load:
/// one a round, at Bench at 23, 83, 143, 203, 263 and 323 s, so the last frame is assembled by 324 s. Before, the
/// second load took them on to the next round, whose charge, counting only what it loads, sent a pin more for Bench
/// with each: the last was still on board when the feeder had no pin left to set a round out, and the run stood
/// still at 293 s with three frames made.
TEST_F(MilkRunsTest, ARoundThatCallsAtTheFeederTwiceTakesNoPinOnIntoItsNextRound)
{
    plan("Frame", 4, {{3, {}}, {1, {}}}, true);
    pinsOnAMilkRun("Carrier", {{"Feeder", 1, 0}, {"Bench", 0, 1}, {"Feeder", 1, 0}, {"Bench2", 0, 1}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 324);
    EXPECT_EQ(MadeBy(*result, "Bench"), 3);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
}

/// Two frames and the same round, but Bench's front holds two parts, too few for a frame's set with its own piece,
/// and Bench2's three, one set: every pin goes to Bench2. The round sets out at 6 s with the first two pins, passes
/// Bench with them at 26 s and the feeder at 46 s, where it takes no more, as they make Bench2's set, and leaves them
/// at Bench2 at 56 s. The carrier waits there until the frame is assembled at 59 s, when Bench2 has room again for the
/// next round's load; the next round, from 69 s, leaves pins 3 and 4 at Bench2 at 119 s, and the second frame is
/// assembled by 122 s. Before, both loads of the round announced the first two pins to Bench2, four parts where it
/// holds three, and the round never set out: the run stood still at 12 s, when the feeder made its last pin.
TEST_F(MilkRunsTest, ARoundThatCallsAtTheFeederTwiceAnnouncesEachPinOnceToABenchWithALimitedFront)
{
    frames(2);
    factory.Buffers("Bench", 2, std::nullopt).Buffers("Bench2", 3, std::nullopt);
    pinsOnAMilkRun("Carrier", {{"Feeder", 2, 0}, {"Bench", 0, 2}, {"Feeder", 2, 0}, {"Bench2", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 122);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
}

/// Three frames, the same round and the same fronts. Each round takes two pins to Bench2, as above, loading them at
/// the feeder at 6, 69 and 132 s, and the third frame is assembled by 185 s. When the second round is to set out, four
/// pins wait at the feeder; the first load, of which Bench takes none, asks Bench2 for room for no more than the two
/// that the round leaves there. Before, it asked room there for all four, two of them in Bench's stead, where there is
/// room for three, and the round never set out: the run stood still at 59 s with one frame made.
TEST_F(MilkRunsTest, ALoadOfWhichTheFirstBenchTakesNoneAsksTheNextForRoomForNoMoreThanItsShare)
{
    frames(3);
    factory.Buffers("Bench", 2, std::nullopt).Buffers("Bench2", 3, std::nullopt);
    pinsOnAMilkRun("Carrier", {{"Feeder", 2, 0}, {"Bench", 0, 2}, {"Feeder", 2, 0}, {"Bench2", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 185);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 3);
}

/// A frame and then a lot of two, and one round that loads up to eight pins at the feeder and leaves four at Bench2 and
/// four at Bench. Bench2, the first stop, takes four pins: the frame's two and two made for the lot, which it takes up,
/// so Bench may take none of the lot's pins; the last two go to Bench2 on a later round, and Bench2 makes all three.
/// Before, the pins after the first were charged to Bench2 under the frame's order, the lot was not taken up there, and
/// Bench took it up with the last two pins: the run stood still with two frames made and two pins at Bench2.
TEST_F(MilkRunsTest, ALotWhosePinsARoundLeavesAtItsFirstStopIsTakenUpThere)
{
    plan("Frame", 3, {{1, {}}, {2, {}}});
    factory.Plan().Orders()[1]->SetAslot(true);
    pinsOnAMilkRun("Carrier", {{"Feeder", 8, 0}, {"Bench2", 0, 4}, {"Bench", 0, 4}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(madePerOrder(), (List<int>{1, 2}));
    EXPECT_EQ(MadeBy(*result, "Bench2"), 3);
}

/// Five frames, and a round that takes two pins to Bench, two to Bench2 and two to Bench again, calling at the feeder
/// before each: 20 s from the feeder to Bench and back, 10 s to Bench2 and back. Bench2's front holds two parts, too
/// few for a frame's set with its own piece, so every pin goes to Bench, whose front holds four. The first round sets
/// out at 6 s with the first two pins, left at Bench at 26 s and 86 s; the carrier waits there for the second frame,
/// assembled by 87 s, and the next rounds bring pins at 127 and 187 s and at 228 s: the fifth frame by 229 s. Before,
/// the first load of a round told Bench of two pins for its last stop as well, beyond the two that it takes, and the
/// second load of two more: the round that found six pins at 87 s asked for room for six at Bench and never set out.
TEST_F(MilkRunsTest, ALoadTellsItsStopsOfNoMorePinsThanItTakes)
{
    frames(5);
    factory.Buffers("Bench", 4, std::nullopt).Buffers("Bench2", 2, std::nullopt);
    pinsOnARoundThatCallsAtBenchTwice();
    run();
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_EQ(result->BaseResult->Period, 229);
    EXPECT_EQ(MadeBy(*result, "Bench"), 5);
}

/// Six frames, in two orders of three, and the same round, where Bench's front holds three parts, a frame's set with
/// its own piece, and Bench2's has no limit. Each round leaves two pins at Bench at its second stop, two at Bench2 and
/// two at Bench again at its last: the first sets out at 6 s, with pins at Bench at 26 and 86 s and at Bench2 at 56 s.
/// The carrier waits at Bench until the frame whose pins fill its front is assembled, by 87 s, and the second round
/// leaves pins at 127, 157 and 187 s: the sixth frame is assembled by 188 s, four by Bench and two by Bench2. Before,
/// the test of the last stop counted the two pins that the round leaves at Bench at its second stop as well, and asked
/// for room for four there: the second round never set out, and the run stood still at 87 s with three frames made.
TEST_F(MilkRunsTest, ARoundThatCallsAtABenchTwiceAsksRoomThereForWhatEachCallBrings)
{
    plan("Frame", 6, {{3, {}}, {3, {}}});
    factory.Buffers("Bench", 3, std::nullopt);
    pinsOnARoundThatCallsAtBenchTwice();
    run();
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_EQ(result->BaseResult->Period, 188);
    EXPECT_EQ(MadeBy(*result, "Bench"), 4);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 2);
}

/// Three frames, and a round that loads six pins at the feeder and leaves two at Bench, two at Bench2 and two at Bench
/// again, passing the feeder between the benches: Bench's front holds three parts, a frame's set with its own piece.
/// The load tells Bench of both its calls' pins, but charges it only those of the first. The round waits for the sixth
/// pin, sets out at 18 s with four, leaves two at Bench at 38 s, where the first frame is assembled by 39 s, and two at
/// Bench2 at 48 s, and calls at Bench again at 58 s with none; the next round leaves the last two there at 98 s, and
/// the third frame is assembled by 99 s. Before, the first call asked room at Bench for all four pins told: the round
/// never set out, and the run stood still at 18 s with no frame made.
TEST_F(MilkRunsTest, ALoadForTwoCallsAtABenchAsksRoomAtEachOnlyForWhatThatCallLeaves)
{
    frames(3);
    factory.Buffers("Bench", 3, std::nullopt);
    pinsOnAMilkRun("Carrier", {{"Feeder", 6, 0}, {"Bench", 0, 2}, {"Bench2", 0, 2}, {"Bench", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 99);
    EXPECT_EQ(MadeBy(*result, "Bench"), 2);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
}

/// The same where each order is worked as one batch: the feeder makes each frame's two pins as one batch, and a call of
/// two puts down two batches, four pins, more than Bench's front holds. The round never sets out, and the run stands
/// still at 18 s, the account naming the room for the four pins of the call. Before, the call was asked room for two
/// pins, and the round set out and left four at Bench, which shut its own piece out: the run stood still at 58 s.
TEST_F(MilkRunsTest, ACallOfABatchModeRoundIsAskedRoomForTheWholeBatchesItPutsDown)
{
    frames(3);
    factory.Buffers("Bench", 3, std::nullopt);
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    pinsOnAMilkRun("Carrier", {{"Feeder", 6, 0}, {"Bench", 0, 2}, {"Bench2", 0, 2}, {"Bench", 0, 2}});
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));
    EXPECT_EQ(result->BaseResult->Period, 18);
    EXPECT_EQ(result->BaseResult->Production, 0);
    EXPECT_EQ(AssetSpans(*result)["Moving"], 0);
    EXPECT_THAT(result->Message.value_or(""), testing::HasSubstr("Carrier 0.0 waits for room for 4 parts at Bench."));
}

/// The same batches and the same round as the first, but calls of one batch each: the round waits for the feeder's
/// three batches, made by 18 s, and then goes as the round without batches does, with two of them, one for each bench,
/// and the third on the next round: two frames at Bench, the last by 99 s. Before, each call deducted a pin for the
/// batch it put down, and the first call at Bench was asked room for both of Bench's batches, four pins: the round
/// never set out, and the run stood still at 18 s.
TEST_F(MilkRunsTest, ALoadForTwoCallsAtABenchInBatchesAsksRoomAtEachForTheBatchItLeaves)
{
    frames(3);
    factory.Buffers("Bench", 3, std::nullopt);
    factory.Build()->SetDesc(std::string("$$BATCH_PROCESSING_FOR_EACH_ORDER"));
    pinsOnAMilkRun("Carrier", {{"Feeder", 3, 0}, {"Bench", 0, 1}, {"Bench2", 0, 1}, {"Bench", 0, 1}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 99);
    EXPECT_EQ(MadeBy(*result, "Bench"), 2);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 1);
}

/// A pin that a round loads at the feeder without having charged it when it set out counts as carried to its bench,
/// which takes up the lot it was made for, as it does for a pin charged then. The rounds call at the feeder before
/// each bench; the feeder makes a pin every 3 s, and a frame takes two.
/// - One order of three frames, to Bench and Bench2 in turn, 60 s a round from 3 s: pins at Bench at 23 and 83 s, at
///   Bench2 at 53 and 113 s, frames by 84 and 116 s. The fifth pin is at Bench at 143 s; the sixth, the last, would
///   begin a set at Bench2 while Bench's lacks one, so it waits for the next round, at Bench at 203 s, and the third
///   frame is assembled by 204 s. Before, the pins loaded on the way counted as still to come, and the sixth went to
///   Bench2: each bench held one pin, and the run stood still at 173 s with two frames made.
/// - Two lots of one frame, to Bench, Bench2 and Bench again, 80 s a round from 3 s: the first lot's pins at Bench at
///   23 and 83 s, assembled by 84 s; the second's first pin at Bench2 at 53 s, which takes up that lot, and the
///   second, loaded at 103 s, there at 153 s, assembled by 156 s. Before, Bench2 did not take up the second lot with
///   the pin that the second load took at 43 s, so its other pin went to Bench, and the run stood still at 183 s with
///   one frame made.
TEST_F(MilkRunsTest, APinLoadedOnTheWayIsChargedToItsBenchAsOneChargedAtTheStart)
{
    struct Case
    {
        const char* Name;
        List<PlannedOrder> Orders;
        bool AsLots;
        List<Stop> Stops;
        double Period;
        int ByBench;
        int ByBench2;
    };
    const Case cases[] = {
        {"one order",
         {{3, {}}},
         false,
         {{"Feeder", 1, 0}, {"Bench", 0, 1}, {"Feeder", 1, 0}, {"Bench2", 0, 1}},
         204,
         2,
         1},
        {"two lots",
         {{1, {}}, {1, {}}},
         true,
         {{"Feeder", 1, 0}, {"Bench", 0, 1}, {"Feeder", 1, 0}, {"Bench2", 0, 1}, {"Feeder", 1, 0}, {"Bench", 0, 1}},
         156,
         1,
         1},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.Name);
        factory.Plan().Goals().Clear();
        factory.Plan().Orders().Clear();
        factory.Hall().StaticTransportActivities().Clear();
        int frames = 0;
        for (const PlannedOrder& order : given.Orders)
            frames += order.Lot;
        plan("Frame", frames, given.Orders, given.AsLots);
        pinsOnAMilkRun("Carrier", given.Stops);
        run();
        EXPECT_EQ(result->BaseResult->Production, frames);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        EXPECT_EQ(MadeBy(*result, "Bench"), given.ByBench);
        EXPECT_EQ(MadeBy(*result, "Bench2"), given.ByBench2);
    }
}

/// The same with frames of one pin each.
class MilkRunsOfOnePinAFrame : public MilkRunsTest
{
protected:
    MilkRunsOfOnePinAFrame() : MilkRunsTest(1) {}
};

/// A lot of one frame and one of two, and one run that takes up to four pins at a time to leave two at Bench and two
/// at Bench2: 40 s a round. It sets out at 9 s, when the feeder has made the three pins, the first for the first lot
/// and the others for the second. Bench takes the first two, and with them both lots, so the third, made for a lot
/// that Bench holds, is not for Bench2: it waits for the next round, at 49 s. Bench assembles the first two frames by
/// 30 and 31 s and the third, its pin there at 69 s, by 70 s: the second pin, carried for the process that the first
/// settled, counts under the first of Bench's lots that its pins leave short, the second. Counted under Bench's next
/// order, the first lot, it would leave the second lot to Bench2 with the third pin, and the run would stand still at
/// 42 s with two frames made and a pin at Bench that it could never use.
TEST_F(MilkRunsOfOnePinAFrame, EachPinOfALoadGoesForTheLotThatItWasMadeFor)
{
    plan("Frame", 3, {{1, {}}, {2, {}}}, true);
    pinsOnAMilkRun("Carrier", {{"Feeder", 4, 0}, {"Bench", 0, 2}, {"Bench2", 0, 2}});
    run();
    EXPECT_EQ(result->BaseResult->Production, 3);
    EXPECT_EQ(result->BaseResult->Period, 70);
    EXPECT_EQ(MadeBy(*result, "Bench"), 3);
}

/// A lathe turns a pin every 3 s; each frame takes one, or as many as `Pins`, at a bench of 1 s, and two lots of two
/// frames are planned, or the `Lots` given. The benches stand in a row 10 m apart, the lathe 10 m past the last, and a
/// tow tractor at 1 m/s, waiting at the lathe, takes the pins that wait there to the bench it is sent to, as many as
/// that bench may take, all in one load. The lathe turns the pins for the lots in the order of the plan.
struct CarriedLotCase
{
    const char* Name;
    int Benches;
    double Period;
    std::vector<int> MadeAt;
    int Pins = 1;
    std::vector<int> Lots = {2, 2};

    friend void PrintTo(const CarriedLotCase& lot, std::ostream* out) { *out << lot.Name; }
};

using CarriedLot = OrderReleaseCases<CarriedLotCase>;

TEST_P(CarriedLot, TakesNoMoreThanTheLotNeedsAtItsBench)
{
    List<std::string> benches{"Bench"};
    factory.Product("Frame").Step("Assemble", "Bench", 1);
    for (int bench = 2; bench <= GetParam().Benches; ++bench) {
        benches.push_back(fmt::format("Bench{}", bench));
        factory.AlsoAt(benches.back(), 1);
    }
    factory.FedBy("Pin", "Lathe", 3, GetParam().Pins)
        .Member("Tractor", 1, "TowTractor")
        .Parameter("Tractor", "Speed", "1");
    factory.MemberNamed("Tractor").Agent()->Properties().value().back()->Type = "double";
    pinsCarriedBy("Tractor", benches);
    List<PlannedOrder> lots;
    int frames = 0;
    for (const int lot : GetParam().Lots) {
        lots.push_back({lot, {}});
        frames += lot;
    }
    plan("Frame", frames, lots, true);
    run();

    EXPECT_EQ(result->BaseResult->Production, frames);
    EXPECT_EQ(result->BaseResult->Period, GetParam().Period);
    std::vector<int> made;
    for (const std::string& bench : benches)
        made.push_back(MadeBy(*result, bench.c_str()));
    EXPECT_EQ(made, GetParam().MadeAt);
}

/// Lots of one, two and two frames, each with one pin, at two benches of 1 s that hold four parts; Bench, Bench2 and
/// the lathe, which turns a pin every 3 s, stand in a row 10 m apart. A worker carries the pins to either bench, in no
/// time, and walks back to the lathe at 1 m/s. The pin of 3 s goes to Bench, which takes up the first lot, and the
/// worker is back at the lathe at 26 s, where the other four pins wait: it takes three of them to Bench2, for which
/// room is left there, two for the second lot and one for the third, which Bench2 takes up with it. Bench2 assembles
/// from 26 s; the worker is back at 37 s, takes the last pin to Bench2 as well, and the run ends at 38 s. Before, the
/// third pin was counted under the second lot, which had its pins already, and left the third lot free: Bench took it
/// up with the last pin, and the run stood still at 37 s with 4 of 5 made and the pin it lacked at Bench2.
TEST_F(OrderReleaseTest, APinAWorkerCarriesBeyondWhatALotNeedsTakesUpTheNextLotAtItsBench)
{
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 1);
    factory.FedBy("Pin", "Lathe", 3, 1).Member("Worker");
    factory.Place("Bench", 0, 0).Place("Bench2", 10, 0).Place("Lathe", 20, 0);
    factory.Buffers("Bench", 4, std::nullopt).Buffers("Bench2", 4, std::nullopt);
    pinsCarriedBy("Worker", {"Bench", "Bench2"});
    plan("Frame", 5, {{1, {}}, {2, {}}, {2, {}}}, true);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 2, 2));
    EXPECT_EQ(MadeBy(*result, "Bench"), 1);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 4);
    EXPECT_EQ(result->BaseResult->Period, 38);
}

/// Frames whose pins serve two processes at a bench: two to assemble a frame and one more to brace it, of 1 s each at
/// Bench and at Bench2. The feeder makes a pin every 3 s; Bench, Bench2 and the feeder stand in a row 10 m apart, and
/// a tow tractor at 1 m/s takes the pins for either process to either bench. Two lots of two frames, each worked whole
/// at the bench that takes it up: six pins a lot, four for its assembling and two for its bracing. Before, a bench
/// counted the pins that wait there for the bracing as its assembling's as well, so that with the other lot taken up
/// elsewhere it took no more pins to assemble with: the run stood still at 84 s with two frames made.
TEST_F(OrderReleaseTest, PinsWaitingForTheBracingDoNotCountAsTheAssemblingsOwn)
{
    factory.Product("Frame").Step("Assemble", "Bench", 1).AlsoAt("Bench2", 1);
    factory.FedBy("Pin", "Feeder", 3, 2);
    factory.Step("Brace", "Bench", 1).AlsoAt("Bench2", 1);
    const auto pin =
        MakeRef<models::Material>(factory.ProcessNamed("Pin").Outputs().front()->Materials().front()->Part());
    factory.ProcessNamed("Pin").Connect(factory.ProcessNamed("Brace"))->Materials().Add(pin);
    factory.Member("Tractor", 1, "TowTractor").Parameter("Tractor", "Speed", "1");
    factory.MemberNamed("Tractor").Agent()->Properties().value().back()->Type = "double";
    factory.Place("Bench", 0, 0).Place("Bench2", 10, 0).Place("Feeder", 20, 0);
    for (const char* bench : {"Bench", "Bench2"}) {
        for (const char* next : {"Assemble", "Brace"}) {
            const auto carry = MakeRef<models::TransportActivity>();
            carry->SetEnabled(true);
            carry->SetProcess(factory.ProcessNamed("Pin"));
            carry->SetStation(factory.ActivityOf("Pin").Station());
            carry->SetNextProcess(factory.ProcessNamed(next));
            carry->SetNextStation(factory.StationNamed(bench));
            carry->SetTransferTime(0);
            carry->Assignments().Add(models::Share<models::Member>(factory.MemberNamed("Tractor")));
            factory.Build()->TransportActivities().Add(carry);
        }
    }
    plan("Frame", 4, {{2, {}}, {2, {}}}, true);
    run();

    EXPECT_EQ(result->BaseResult->Production, 4);
    // Each bench assembled and braced the two frames of one lot.
    EXPECT_EQ(MadeBy(*result, "Bench"), 4);
    EXPECT_EQ(MadeBy(*result, "Bench2"), 4);
}

/// The same drawing with a tractor of no speed of its own, in a process that has loaded no agent models: it goes at
/// the speed that its model gives, 1.5 m/s, as it does once the models are loaded or the drawing is saved and opened
/// again. The first pin is at the first bench by 3 + 20 / 1.5 s, the tractor back at 3 + 40 / 1.5 = 29.7 s and at the
/// second bench by 29.7 + 10 / 1.5 = 36.3 s, back by 43 s, and at the first bench with the last pin by 43 + 20 / 1.5
/// s: the last frame by 57.3 s. Before, the tractor went at 1 m/s until the models were loaded, and took 84 s.
TEST_F(OrderReleaseTest, ATractorOfNoSpeedOfItsOwnGoesAtItsModelsSpeedWhateverWasLoadedBefore)
{
    const List<Ref<models::AgentModel>> loaded = models::AgentModel::Items();
    models::AgentModel::SetItems({});
    factory.Product("Frame").Step("Assemble", "Bench", 1);
    factory.AlsoAt("Bench2", 1);
    factory.FedBy("Pin", "Lathe", 3).Member("Tractor", 1, "TowTractor");
    models::AgentModel::SetItems(loaded);
    pinsCarriedBy("Tractor", {"Bench", "Bench2"});
    plan("Frame", 4, {{2, {}}, {2, {}}}, true);
    run();

    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_NEAR(result->BaseResult->Period, 3 + 80 / 1.5 + 1, 1e-9);
    EXPECT_EQ(MadeBy(*result, "Bench"), 2);

    // Saved, and opened again where the catalogue has been loaded, as the command-line simulator does.
    const std::string saved = factory.Build()->SerializeToJson(false, false, false);
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    const Ref<models::Project> reopened = models::Project::Load(saved);
    models::AgentModel::SetItems(loaded);
    models::RenderingResult again(models::ExecMode::All);
    RequireEnded(again, protocol.Execute(again, *reopened, std::nullopt));
    EXPECT_EQ(again.BaseResult->Period, result->BaseResult->Period);
}

INSTANTIATE_TEST_SUITE_P(
    OrderReleaseTest, CarriedLot,
    testing::Values(
        // The pin of 3 s takes the first lot to the first bench, 20 m off: there by 23 s, a frame by 24 s. Back at the
        // lathe by 43 s, the tractor finds the pins of 6, 9 and 12 s and is sent to the second bench, which takes
        // those of 9 and 12 s, made for the second lot, and leaves that of 6 s for the first lot: there by 53 s, two
        // frames by 55 s. Back by 63 s, it takes the last pin to the first bench by 83 s: the last frame by 84 s.
        // Before, the second bench took all three, and the run stood still at 55 s with three frames made and a pin
        // there for a lot that was the first bench's.
        CarriedLotCase{"TwoBenches", 2, 84, {2, 2}},
        // As before, 10 m further each way, and the third bench makes none: the first pin is at the first bench by
        // 33 s, the second lot's two at the second by 83 s, and the last pin at the first by 133 s. Before, the run
        // stood still at 85 s as it did with two.
        CarriedLotCase{"ThreeBenches", 3, 134, {2, 2, 0}},
        // Two pins a frame, for lots of one and three frames: the pins of 3 and 6 s are the first lot's, those of 9
        // to 24 s the second's. The pin of 3 s takes the first lot to the first bench by 23 s. Back at the lathe by
        // 43 s, the tractor takes the second lot's six pins to the second bench, and leaves that of 6 s for the first
        // lot: there by 53 s, three frames by 56 s. Back by 63 s, it takes the last pin to the first bench by 83 s:
        // the last frame by 84 s. Before, it took the pin of 6 s to the second bench as the sixth that its lot still
        // lacked, and left that of 24 s, which the first bench may not take for a lot that is not its own: the run
        // stood still at 56 s with three frames made and a pin at the first bench.
        CarriedLotCase{"ALotsOwnPins", 2, 84, {1, 3}, 2, {1, 3}}),
    CaseName());

/// Seats are made at the seat bench in 5 s, from the start, as the line asks for them; each stool takes one at the
/// stool bench in 10 s. A stool order that is released opens the shipping of its seats.
struct SeatCase
{
    const char* Name;
    List<PlannedOrder> Stools;
    List<int> Made;

    friend void PrintTo(const SeatCase& plan, std::ostream* out) { *out << plan.Name; }
};

using ReleasedWithSeats = OrderReleaseCases<SeatCase>;

TEST_P(ReleasedWithSeats, EveryOrderIsShippedTheSeatsItNeeds)
{
    stoolsWithSeats();
    plan("Stool", 6, GetParam().Stools);
    plan("Seat", 6, {{6, {}}});
    run();

    // Both stool orders are released at 100 s, and the six stools are assembled one after the other.
    EXPECT_EQ(madePerOrder(), GetParam().Made);
    EXPECT_EQ(result->BaseResult->Production, 12);
    EXPECT_EQ(result->BaseResult->Period, 100 + 6 * 10);
}

TEST_F(OrderReleaseTest, SeatsReleasedByTimeStayTogetherAtTheFirstBench)
{
    // The six seats released at 100 s are moulded one after the other, and each stool is assembled as its seat comes:
    // the last at 100 + 5 + 6 x 10. A second bench is given none of them, so the shop holds what it holds with one.
    const auto seatsAt100 = [this](bool twoBenches) {
        factory = test::FactoryBuilder();
        stoolsWithSeats(twoBenches);
        plan("Seat", 6, {{6, 100}});
        plan("Stool", 6, {{6, {}}});
        run();
        EXPECT_THAT(madePerOrder(), ElementsAre(6, 6));
        EXPECT_EQ(MadeBy(*result, "Seat bench"), 6);
        EXPECT_EQ(result->BaseResult->Period, 165);
        return result->BaseResult->Inventories;
    };
    const double withOneBench = seatsAt100(false);
    EXPECT_EQ(seatsAt100(true), withOneBench);
    EXPECT_EQ(MadeBy(*result, "Seat bench2"), 0);
}

TEST_F(OrderReleaseTest, ABenchThatAssemblesTheSeatItMouldedDrawsTheStoolsLotForIt)
{
    // The seat is moulded by 5 s and shipped at the stool order's release, 100 s. It stays at the seat bench, which
    // may assemble the stool as well, and the bench draws the stool's piece for it: the stool is assembled by 110 s.
    stoolsWithSeats(false, true);
    plan("Stool", 1, {{1, 100}});
    plan("Seat", 1, {{1, {}}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(1, 1));
    EXPECT_EQ(MadeBy(*result, "Stool bench"), 0);
    EXPECT_EQ(result->BaseResult->Period, 110);
}

TEST_F(OrderReleaseTest, TwoSeatsShippedAtOnceToTheBenchThatMouldedThemDrawAPieceEach)
{
    // Both seats are moulded by 10 s and shipped together at the stools' release, 100 s. Each draws a stool's piece at
    // the seat bench, which assembles the stools by 110 s and 120 s.
    stoolsWithSeats(false, true);
    plan("Stool", 2, {{2, 100}});
    plan("Seat", 2, {{2, {}}});
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(2, 2));
    EXPECT_EQ(MadeBy(*result, "Stool bench"), 0);
    EXPECT_EQ(result->BaseResult->Period, 120);
}

INSTANTIATE_TEST_SUITE_P(OrderReleaseTest, ReleasedWithSeats,
                         testing::Values(SeatCase{"UntimedAfterTimed", {{3, 100}, {3, {}}}, {3, 3, 6}},
                                         // The second stool order is cut from the goal, and listed after the seats.
                                         SeatCase{"CutFromTheGoal", {{3, 100}}, {3, 6, 3}}),
                         CaseName());

/// Each cut takes a batten, glued at the gluer in 6 s, besides its piece; the first saw cuts in 5 s and holds three
/// parts, the second cuts in 3 s. The battens are glued at 106, 112, 118 and 124 s and go to the saws in turn, a saw
/// that holds an incomplete set keeping its turn. A lot order stays whole at the saw where its first set is begun,
/// which draws the lot there.
class LotsDrawnWhole : public OrderReleaseTest
{
protected:
    LotsDrawnWhole()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 5).AlsoAt("Saw2", 3).FedBy("Glue", "Gluer", 6, 1);
        factory.Buffers("Saw", 3, {});
    }
};

TEST_F(LotsDrawnWhole, TwoLotsReleasedApartEachGoWholeToOneSaw)
{
    // Lots of two at 100 and 110 s. The batten of 106 s draws the first lot to the first saw, which cuts it from 106
    // and 112 s; those of 118 and 124 s draw the second to the second saw, which cuts it by 127 s. Before, each lot
    // was handed whole to both saws: the first saw held five parts against its three from 110 s, and the last batten
    // was owed to the first lot, whose saw had no room for it: the run stood still at 127 s, 3 of 4.
    plan("Shelf", 4, {{2, 100}, {2, 110}}, true);
    run();

    expectCut({2, 2}, 2, 2, 127);
}

TEST_F(LotsDrawnWhole, ALotAmongOrdersGivenToASawIsDrawnWhereItsSetIsBegun)
{
    // Orders of two at 100 s, the first given to the first saw, and a lot of two at 105 s; six battens, glued from 106
    // to 136 s. The first order is cut at the first saw, the second at the second, and the lot, drawn at 130 s by the
    // second saw, is cut from 130 and 136 s: by 139 s. Before, the lot was handed to both saws as well, and the run
    // stood still at 136 s with 2 of 6 made and six parts at the first saw.
    plan("Shelf", 6, {{2, 100}, {2, 100}, {2, 105}});
    factory.Plan().Orders()[2]->SetAslot(true);
    giveOrderTo("Cut", "Saw", 0);
    run();

    expectCut({2, 2, 2}, 2, 4, 139);
}

TEST_F(LotsDrawnWhole, ABattenGoesPastASawWhereTheLotItWouldDrawNeverFits)
{
    // Lots of one at 100 s and of three at 105 and 110 s; seven battens, glued from 106 to 142 s. The first saw holds
    // the lot of one beside its batten, and cuts it from 106 s; the second draws the first lot of three with the
    // batten of 112 s and keeps its turn until that lot is cut, from 124 s. The batten of 130 s, the first saw's turn,
    // passes it: the lot of three that waits would take four places there beside it, of three. The second saw draws
    // the lot there and cuts it from 130, 136 and 142 s: by 145 s. Before, the batten went to the first saw, where it
    // waited for good for a lot that never came in, and the run stood still at 142 s with 4 of 7 made.
    plan("Shelf", 7, {{1, 100}, {3, 105}, {3, 110}}, true);
    run();

    expectCut({1, 3, 3}, 1, 6, 145);
}

/// Each shelf is sanded after its cut, at the same saws in 1 s, with another batten, and a lot of three is planned at
/// 100 s. It never fits at the first saw beside a batten, in its three places, so the battens for either process go
/// past that saw, and the second saw, of unlimited room, draws the lot and cuts and sands all three shelves. Before, a
/// batten that serves two processes was not asked whether the lot fits where it went: it went to the first saw, or,
/// shared in turn, waited at the gluer for good for the lot to fit there, and the run stood still at 122 s and 118 s.
class LotsDrawnWholeAndSanded : public LotsDrawnWhole
{
protected:
    LotsDrawnWholeAndSanded()
    {
        factory.Step("Sand", "Saw", 1).AlsoAt("Saw2", 1);
        const auto batten =
            MakeRef<models::Material>(factory.ProcessNamed("Glue").Outputs().front()->Materials().front()->Part());
        factory.ProcessNamed("Glue").Connect(factory.ProcessNamed("Sand"))->Materials().Add(batten);
        plan("Shelf", 3, {{3, 100}}, true);
    }

    void expectAllAtTheSecondSaw()
    {
        run();
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(MadeBy(*result, "Saw"), 0);
        EXPECT_EQ(MadeBy(*result, "Saw2"), 6);
    }
};

TEST_F(LotsDrawnWholeAndSanded, ABattenThatServesTwoProcessesGoesPastASawWhereTheLotNeverFits)
{
    expectAllAtTheSecondSaw();
}

TEST_F(LotsDrawnWholeAndSanded, ARoundRobinPassesTheTurnOfASawWhereTheLotNeverFits)
{
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    expectAllAtTheSecondSaw();
}

/// The shelves of the saws above, but the second saw cuts in 10 s and holds four parts: a lot of three fits there
/// beside one batten, and nowhere beside the first saw's three places.
class LotsDrawnBesideASlowSaw : public OrderReleaseTest
{
protected:
    LotsDrawnBesideASlowSaw()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 5).AlsoAt("Saw2", 10).FedBy("Glue", "Gluer", 6, 1);
        factory.Buffers("Saw", 3, {});
        factory.Buffers("Saw2", 4, {});
    }
};

TEST_F(LotsDrawnBesideASlowSaw, ABattenWaitsWhileThePieceAtTheSawHasItsBattenAlready)
{
    // Lots of three at 100 and 101 s; battens glued from 106 s every 6 s. The second saw draws the first lot with the
    // batten of 106 s and cuts it from 106, 116 and 126 s, each batten coming in as room is made. The fourth batten
    // finds the last piece there with its batten already, and waits until the saw is empty at 136 s to draw the
    // second lot, which it cuts from 136, 146 and 156 s: by 166 s. Before, that piece was taken to be the batten's, so
    // it went to the saw, the second lot found no room beside it, and the run stood still at 136 s with 3 of 6 made.
    plan("Shelf", 6, {{3, 100}, {3, 101}}, true);
    run();

    EXPECT_THAT(madePerOrder(), ElementsAre(3, 3));
    EXPECT_EQ(MadeBy(*result, "Saw2"), 6);
    EXPECT_EQ(result->BaseResult->Period, 166);
}

TEST_F(LotsDrawnBesideASlowSaw, ARoundRobinWaitsRatherThanSendABattenWhereTheLotNeverComesIn)
{
    // An order of four at 100 s and a lot of three at 101 s, the battens shared in turn. The order's battens of 106,
    // 112, 118 and 124 s go to the saws in turn, each drawing its piece: two cut at the first saw, two at the second,
    // the last from 124 to 134 s. The batten of 130 s, the first saw's turn, would take the lot to neither saw: the
    // first never has room for it and the second is still cutting. It waits until the second saw is empty at 134 s,
    // which draws the lot and cuts it from 134, 144 and 154 s: by 164 s. Before, it went to the first saw, whose turn
    // it was, and waited there for good for a lot that never came in: the run stood still at 146 s with 5 of 7 made.
    plan("Shelf", 7, {{4, 100}, {3, 101}});
    factory.Plan().Orders()[1]->SetAslot(true);
    factory.ActivityOf("Glue").SetBehavior("R:RR");
    run();

    expectCut({4, 3}, 2, 5, 164);
}

TEST_F(LotsDrawnWhole, ABattenMadeForALotThatNeverFitsAtItsSawLeavesThatLotToTheOther)
{
    // Lots of three at 100 s and of one at 105 and 110 s; five battens, glued from 106 to 130 s. The batten of 106 s,
    // made for the lot of three, goes to the first saw, where that lot would take four places beside it, of three:
    // it draws the lot of one there instead, cut from 106 s. The second saw draws the lot of three with the batten of
    // 112 s and keeps its turn until that lot is cut, from 112, 118 and 124 s; the batten of 130 s draws the last lot
    // to the first saw, cut by 135 s. Before, the batten of 106 s took the lot of three up at the first saw, which
    // could never hold it, and the second saw might no longer cut it: the run stood still at 130 s with 2 of 5 made.
    plan("Shelf", 5, {{3, 100}, {1, 105}, {1, 110}}, true);
    run();

    expectCut({3, 1, 1}, 2, 3, 135);
}

TEST_F(LotsDrawnWhole, ABattenMadeForALotGivenToASawThatIsCutAlreadyServesAnother)
{
    // Lots of three at 100 and 105 s, and of one at 110 s given to the first saw; seven battens, glued from 106 to
    // 142 s. The second saw draws the first lot with the batten of 106 s and keeps its turn until it is cut, from 106,
    // 112 and 118 s. The batten of 124 s, made for the second lot, which never fits at the first saw beside a batten,
    // draws the given lot there, cut by 129 s; the second saw draws the second lot with the batten of 130 s and cuts
    // it from 130, 136 and 142 s: by 145 s. The batten of 142 s was made for the lot given to the first saw, which that
    // saw has cut already with another. Before, it was kept for that lot, which only the first saw may cut, and the
    // run stood still at 142 s with 6 of 7 made.
    plan("Shelf", 7, {{3, 100}, {3, 105}, {1, 110}}, true);
    giveOrderTo("Cut", "Saw");
    run();

    expectCut({3, 3, 1}, 1, 6, 145);
}

TEST_F(LotsDrawnWhole, ALotGivenToASawComesInOnlyOnceItFitsBesideABatten)
{
    // Lots of two at 100 s, of one at 105 s and of three at 110 s, given to the first saw, which holds four parts; six
    // battens, glued from 106 to 136 s. The first saw draws the lot of two with the batten of 106 s and keeps its turn
    // until it is cut, from 106 and 112 s; the second draws the lot of one with that of 118 s. The lot of three waits
    // in front of the first saw until that saw is empty, and is drawn there by the batten of 124 s, made for it: cut
    // from 124, 130 and 136 s, by 141 s. Before, it was handed to the first saw at its release, beside the piece of
    // the lot of two that still waited for its batten: the four places were full, no batten came in, and the run
    // stood still at 136 s with 2 of 6 made.
    factory.Buffers("Saw", 4, {});
    plan("Shelf", 6, {{2, 100}, {1, 105}, {3, 110}}, true);
    giveOrderTo("Cut", "Saw");
    run();

    expectCut({2, 1, 3}, 5, 1, 141);
}

TEST_F(LotsDrawnWhole, ALotGivenToASawWhereItNeverFitsBesideABattenIsHandedToItWhole)
{
    // A lot of three at 100 s, given to the first saw, which never holds it beside a batten in its three places, and
    // a lot of two at 105 s; five battens, glued from 106 to 130 s. The given lot is handed whole to the first saw, as
    // kept back it would never come in there: the three battens made for it wait at the gluer for room, and those of
    // 124 and 130 s draw the lot of two to the second saw, which cuts it by 133 s, where the run stands still with 2 of
    // 5 made. Before, the given lot waited in front of the first saw for good, taking the room there, and the run stood
    // still at 130 s with none made.
    plan("Shelf", 5, {{3, 100}, {2, 105}}, true);
    giveOrderTo("Cut", "Saw", 0);
    result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    RequireStandstill(*result, protocol.Execute(*result, *factory.Build(), std::nullopt));

    expectCut({0, 2}, 0, 2, 133);
}

TEST_F(LotsDrawnWhole, ABattenCarriedToASawWhereItsLotNeverFitsLeavesThatLotToTheOther)
{
    // Lots of three at 100 s and of one at 105 s; the saws and the gluer stand in a row 10 m apart, and a carrier takes
    // the battens to either saw in no time and walks at 1 m/s. The batten of 106 s, made for the lot of three, goes to
    // the first saw, where that lot would take four places beside it, of three: it draws the lot of one there, cut
    // from 106 s, and leaves the lot of three free. The batten of 112 s is charged to the second saw, which draws the
    // lot of three with it; the carrier walks the 20 m back from the first saw and brings the three battens that wait
    // at the gluer to the second saw at 132 s, which cuts from 132, 135 and 138 s: by 141 s. Before, the first saw took
    // the lot of three up with the batten of 106 s, as the carrier charged it there, and the run stood still at 124 s
    // with 1 of 4 made.
    factory.Place("Saw", 0, 0).Place("Saw2", 10, 0).Place("Gluer", 20, 0).Member("Carrier");
    carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
    plan("Shelf", 4, {{3, 100}, {1, 105}}, true);
    run();

    expectCut({3, 1}, 1, 3, 141);
}

/// Each shelf, cut at either saw with a glued batten, is sanded at either sander with another. The saws, the gluer and
/// the sanders stand in a row 10 m apart, and a carrier takes the battens to the saws and the sanders, and the first
/// saw's shelves to the sanders, in no time, walking at 1 m/s; the second saw's shelves go to the sanders without it.
class SawnAndSandedByACarrier : public OrderReleaseTest
{
protected:
    explicit SawnAndSandedByACarrier(int sawRoom)
    {
        factory.Product("Shelf").Step("Cut", "Saw", 5).AlsoAt("Saw2", 3).FedBy("Glue", "Gluer", 6, 1);
        factory.Step("Sand", "Sander", 2).AlsoAt("Sander2", 3).Buffers("Saw", sawRoom, {}).Member("Carrier");
        const auto batten =
            MakeRef<models::Material>(factory.ProcessNamed("Glue").Outputs().front()->Materials().front()->Part());
        factory.ProcessNamed("Glue").Connect(factory.ProcessNamed("Sand"))->Materials().Add(batten);
        carriedBy("Carrier", "Glue", "Cut", {"Saw", "Saw2"});
        carriedBy("Carrier", "Glue", "Sand", {"Sander", "Sander2"});
        carriedBy("Carrier", "Cut", "Sand", {"Sander", "Sander2"});
    }

    /// What each order made, what each station made and when the run ended.
    void expectMade(const List<int>& made, const List<int>& byStation, double period) const
    {
        EXPECT_EQ(madePerOrder(), made);
        EXPECT_THAT((List<int>{MadeBy(*result, "Saw"), MadeBy(*result, "Saw2"), MadeBy(*result, "Sander"),
                               MadeBy(*result, "Sander2")}),
                    testing::ElementsAreArray(byStation));
        EXPECT_EQ(result->BaseResult->Period, period);
    }
};

/// The first saw holds one part, too few for a set, so the second saw cuts every shelf.
class SawnAndSandedBesideASmallSaw : public SawnAndSandedByACarrier
{
protected:
    SawnAndSandedBesideASmallSaw() : SawnAndSandedByACarrier(1) {}
};

TEST_F(SawnAndSandedBesideASmallSaw, ABattenMadeForALotDoneElsewhereIsCarriedToTheLotThatLacksIt)
{
    // Lots of two at 100 s, of one at 105 s and of three at 110 s: the shelf of the lot of one goes to the second
    // sander at 135 s, which takes that lot up, while the carrier takes five of the six sanding battens to the first
    // sander at 136 s, where the lots of two and three are sanded by 146 s. The batten left was made for the lot of
    // three, which the first sander took up and has sanded now: the carrier walks the 10 m back to the gluer and takes
    // it to the second sander at 156 s, which sands the lot of one by 159 s. Before, that batten was never counted for
    // the second sander, which may not work the lot it was made for, though that lot was done: the run stood still at
    // 146 s with 5 of 6 made.
    plan("Shelf", 6, {{2, 100}, {1, 105}, {3, 110}}, true);
    run();

    expectMade({2, 1, 3}, {0, 6, 5, 1}, 159);
}

/// The first saw holds three parts: a lot of one fits there beside a batten, a lot of three never does.
class SawnAndSandedBesideASawOfThree : public SawnAndSandedByACarrier
{
protected:
    SawnAndSandedBesideASawOfThree() : SawnAndSandedByACarrier(3) {}
};

TEST_F(SawnAndSandedBesideASawOfThree, ACarrierBringsASawNoBattenForALotThatNeverComesInThere)
{
    // A lot of one at 100 s and of three at 110 s, which the second saw draws. The carrier, at the gluer at 126 s,
    // takes one of the two battens of 106 s to the first saw, which draws the lot of one and cuts it from 126 to
    // 131 s; at 146 s it takes three battens to the second saw, which cuts the lot of three by 149, 152 and 155 s, and
    // at 156 s four to the first sander, which sands those shelves by 158, 160 and 162 s, and the first saw's, brought
    // at 186 s, by 188 s. Before, the carrier took both battens of 106 s to the first saw, the second for the lot of
    // three, which can never come in there beside it: it stayed there, the second saw's last piece lacked it, and the
    // run stood still at 188 s with 3 of 4 made.
    plan("Shelf", 4, {{1, 100}, {3, 110}}, true);
    run();

    expectMade({1, 3}, {1, 3, 4, 0}, 188);
}

/// The first saw holds four parts: a lot of three fits there beside a batten.
class SawnAndSandedBesideALargerSaw : public SawnAndSandedByACarrier
{
protected:
    SawnAndSandedBesideALargerSaw() : SawnAndSandedByACarrier(4) {}
};

TEST_F(SawnAndSandedBesideALargerSaw, ABattenGluedForSandingIsCarriedToASawForACut)
{
    // Lots of three at 100 s and of one at 105 s. The carrier, back at the gluer at 126 s, takes a batten to the first
    // saw, which draws the lot of three and cuts one shelf from 126 s; back at 146 s, it takes one to the second saw,
    // which draws the lot of one and cuts it by 149 s, and at 156 s it takes four to the first sander, which sands the
    // lot of one by 158 s. It takes the first saw's shelf to the sander at 186 s, sanded by 188 s, and is back at the
    // gluer at 196 s, where the last two battens wait, glued for sanding: it takes them to the first saw for the
    // lot's other two pieces, cut from 196 and 201 s, and their shelves to the sander at 201 and 236 s: sanded by
    // 238 s. Before, those battens were counted for the cut only where the saw may sand the order they were glued
    // for, which it never does, so the carrier was never sent, and the run stood still at 188 s with 2 of 4 made.
    plan("Shelf", 4, {{3, 100}, {1, 105}}, true);
    run();

    expectMade({3, 1}, {3, 1, 4, 0}, 238);
}

TEST_F(SawnAndSandedBesideALargerSaw, ALotComesInOnceACutHasMadeRoomForItBesideTheSetItLacks)
{
    // A lot of one at 100 s and of three at 120 s. The carrier, at the gluer at 126 s, takes both battens of 106 s to
    // the first saw, which draws the lot of one and cuts it from 126 s; beside its piece and two battens there is no
    // room for the lot of three. The cut leaves one batten there at 131 s, and the three pieces now fit beside it:
    // cut from 131 s. Back at the gluer at 146 s, the carrier takes the four battens of 126 and 132 s to the first
    // sander, the two shelves to it at 176 s, sanded by 180 s, and the last two battens to the first saw at 186 s,
    // cut by 191 and 196 s; their shelves reach the sander at 191 s and, the carrier setting out at 196 s, at 226 s:
    // sanded by 228 s. Before, nothing drew the lot when the cut made room for it, and the run stood still at 178 s
    // with 1 of 4 made.
    plan("Shelf", 4, {{1, 100}, {3, 120}}, true);
    run();

    expectMade({1, 3}, {4, 0, 4, 0}, 228);
}

TEST_F(OrderReleaseTest, AStoolOrderMadeALotByItsSeatsIsLeftToTheBenchesThatHoldItsSeats)
{
    // Seats are moulded in 5 s, four for an order that is not a lot and then one for a lot order, all shipped to one
    // stool order of five, which the stool bench assembles in 10 s and the second in 100 s; the seats go to the benches
    // in turn. The first, by 5 s, is assembled at the first bench by 15 s, the second, by 10 s, at the second by 110 s;
    // the third, by 15 s, at the first by 25 s; the fourth, by 20 s, waits at the second. The fifth, by 25 s, is the
    // lot's, and makes the stool order a lot order: the second bench holds a seat of it and is put in charge of it, the
    // first holds none. So the fifth seat goes to the second bench too, which assembles the last two stools by 210 s
    // and 310 s. Before, the first bench took the lot up with the fifth seat, and the second held the fourth for good:
    // the run stood still at 110 s with four stools made.
    stoolsWithSeats();
    factory.AlsoAt("Stool bench2", 100);
    plan("Stool", 5, {{5, {}}});
    plan("Seat", 5, {{4, {}}, {1, {}}});
    factory.Plan().Orders()[2]->SetAslot(true);
    run();

    EXPECT_EQ(madePerOrder(), (List<int>{5, 4, 1}));
    EXPECT_EQ(MadeBy(*result, "Stool bench"), 2);
    EXPECT_EQ(MadeBy(*result, "Stool bench2"), 3);
    EXPECT_EQ(result->BaseResult->Period, 310);
}
} // namespace
} // namespace quorvik::engine::proof
