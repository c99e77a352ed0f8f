#include "engine/elements/production/bom/production_fixture.h"
#include "engine/elements/production/orders/input_plan.h"
#include "engine/elements/production/orders/prd_plan.h"
#include "models/results/base_result.h"

#include <functional>
#include <random>
#include <span>
#include <tuple>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

class OrderBookTest : public ProductionFixture
{
protected:
    /// A product of one process, which has the product's name.
    void simpleProduct(std::string_view name, int goal, int yield = 1)
    {
        product(name, goal);
        creates(name, "raw");
        finishes(name, yield);
    }

    List<std::string> lots() const
    {
        List<std::string> texts;
        for (const Ref<PrdInstruction>& each : plan.PrdInstructions())
            texts.push_back(
                fmt::format("{}{}{}", each->ProductName(), each->InputSize(), each->InputTime() ? "@" : ""));
        return texts;
    }

    const Symbol a = "A"_sym;
    WorkStation& s1 = addStation(model, "S1");
    WorkStation& s2 = addStation(model, "S2");
};

TEST_F(OrderBookTest, OnlyTheFirstCopyOfAnOrderHasItsInputTimeAndMayExceedTheGoal)
{
    simpleProduct("A", 10);
    simpleProduct("B", 3);
    connect();
    enter("A", 4, 100);
    enter("B", 4, 100);
    prepare();
    EXPECT_THAT(lots(), ElementsAre("A4@", "B4@", "A4", "A2"));
}

TEST_F(OrderBookTest, EnteredOrdersTakeTurnsUntilTheGoalsAreCovered)
{
    simpleProduct("A", 5);
    simpleProduct("B", 3);
    simpleProduct("C", 0);
    connect();
    enter("A", 2);
    enter("B", 3);
    EXPECT_FALSE(bom.EntryPlan("C"_sym, 1, 0, {}, {}, false));
    EXPECT_FALSE(bom.EntryPlan(a, 0, 0, {}, {}, false));
    prepare();
    EXPECT_THAT(lots(), ElementsAre("A2", "B3", "A2", "A1"));
    EXPECT_THAT(*bom.GetProduct(a)->Orders(), ElementsAre(0, 2, 3));
    EXPECT_EQ(bom.GetPlanNextTargetOrderIndex("C"_sym, s1), -1);
    EXPECT_EQ(bom.GetProcessRequirement(a), 5) << "the goal, not the last lot";
}

TEST_F(OrderBookTest, RushOrdersComeFirst)
{
    simpleProduct("A", 6);
    connect();
    enter("A", 1);
    enter("A", 2, {}, 2);
    enter("A", 3, {}, 1);
    prepare();
    EXPECT_THAT(lots(), ElementsAre("A2", "A3", "A1"));
    EXPECT_EQ(order(2).OrderIndex(), 0);
    EXPECT_EQ(bom.GetProcessRushLevel(a, s1), 2);
}

TEST_F(OrderBookTest, ALotEndsWithAPartialExecutionAndTheSelectionMovesOn)
{
    simpleProduct("A", 20, 4);
    process("A").Name = "Cast@lot"_sym;
    connect();
    enter("A", 10);
    prepare();
    EXPECT_EQ(bom.GetBatchProcessRate(a, 0), 2.5);

    for (const int orderIndex : {0, 1}) {
        for (const auto& [rate, credited] : {std::pair(1.0, 4), std::pair(1.0, 8), std::pair(0.5, 10)}) {
            ASSERT_EQ(bom.GetPlanNextTargetOrderIndex(a, s1), orderIndex);
            EXPECT_EQ(bom.GetProcessRate(a, orderIndex), rate);
            credit(bom, a, orderIndex, rate);
            EXPECT_EQ(order(orderIndex).GetPartRequirementInfo(a, ""_sym, a)->ActualCount, credited);
        }
    }
    EXPECT_EQ(bom.GetPlanNextTargetOrderIndex(a, s1), -1);
    EXPECT_FALSE(bom.HasSelectablePlannedOrderProcess(a, s1));
}

TEST_F(OrderBookTest, AProcessIsCompleteAsItsCreditsAndItsLotSizeSayAtEveryAsk)
{
    simpleProduct("A", 2);
    connect();
    enter("A", 2);
    prepare();
    EXPECT_FALSE(bom.IsCompletedOrder(a, 0));
    credit(bom, a, 0, 1.0);
    EXPECT_FALSE(bom.IsCompletedOrder(a, 0));
    credit(bom, a, 0, 1.0);
    EXPECT_TRUE(bom.IsCompletedOrder(a, 0));
    // No requirement was worked out for lots of three, so nothing is planned for such an order.
    order(0).SetInputSize(3);
    EXPECT_FALSE(bom.IsCompletedOrder(a, 0));
    order(0).SetInputSize(2);
    EXPECT_TRUE(bom.IsCompletedOrder(a, 0));
}

/// An order is credited for each process it goes through; what it has done for one says nothing of another.
TEST_F(OrderBookTest, AProcessIsCompleteByItsOwnCreditsWhateverTheOrderIsCreditedForAnotherProcess)
{
    product("A", 2);
    creates("M", "raw");
    link("M", 1, "X", 1, "A");
    finishes("A");
    connect();
    enter("A", 2);
    prepare();
    const Symbol maker = "M"_sym;
    credit(bom, maker, 0);
    EXPECT_FALSE(bom.IsCompletedOrder(maker, 0));
    credit(bom, maker, 0);
    EXPECT_TRUE(bom.IsCompletedOrder(maker, 0));
    credit(bom, a, 0);
    EXPECT_TRUE(bom.IsCompletedOrder(maker, 0));
    EXPECT_FALSE(bom.IsCompletedOrder(a, 0));
    credit(bom, a, 0);
    EXPECT_TRUE(bom.IsCompletedOrder(a, 0));
    EXPECT_TRUE(bom.IsCompletedOrder(maker, 0));
    // A piece taken back opens the maker's share again, and only that.
    credit(bom, maker, 0, -1.0);
    EXPECT_FALSE(bom.IsCompletedOrder(maker, 0));
    EXPECT_TRUE(bom.IsCompletedOrder(a, 0));
}

/// The plan of a process serves every order of its product, and the answers of one order are no answers of another.
TEST_F(OrderBookTest, TwoOrdersOfAProductAreCompleteEachByItsOwnCreditsAndByThePlanAsItIsNow)
{
    simpleProduct("A", 4);
    connect();
    enter("A", 2);
    prepare();
    ASSERT_THAT(lots(), ElementsAre("A2", "A2"));
    // As often credited, the second order with nothing.
    credit(bom, a, 0);
    credit(bom, a, 0);
    credit(bom, a, 1, 0.0);
    credit(bom, a, 1, 0.0);
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_TRUE(bom.IsCompletedOrder(a, 0));
        EXPECT_FALSE(bom.IsCompletedOrder(a, 1));
    }
    // A lot of two needing three pieces from now on: the credits of order 0 stay as they were.
    RequirementTable more;
    more.GetOrAdd(""_sym).GetOrAdd(a).Requirement = 3.0;
    plan.InquireProductPlan(a)->SetLotRequirement(2, &more);
    EXPECT_FALSE(bom.IsCompletedOrder(a, 0));
    credit(bom, a, 0);
    EXPECT_TRUE(bom.IsCompletedOrder(a, 0));
    EXPECT_FALSE(bom.IsCompletedOrder(a, 1));
}

/// The plan keeps its last answer on what a lot needs of a part: a later snapshot, another part, receiving process or
/// lot size and a copy given other tables each read the tables as they are.
TEST(PrdPlanTest, WhatALotNeedsOfAPartIsReadAsThePlanStandsNow)
{
    const Symbol a = "A"_sym;
    const Symbol next = "Next"_sym;
    const Part output(a, a, 1, next, false);
    const Part other("B"_sym, "B"_sym, 1, next, false);
    const Part elsewhere(a, a, 1, "Elsewhere"_sym, false);
    const auto snapshot = [&](PrdPlan& plan, int lotSize, double pieces) {
        RequirementTable outputs;
        outputs.GetOrAdd(next).GetOrAdd(a).Requirement = pieces;
        plan.SetLotRequirement(lotSize, &outputs);
    };
    PrdPlan plan;
    EXPECT_EQ(plan.GetLotRequirement(2, output), std::nullopt);
    snapshot(plan, 2, 3.0);
    // Each ask follows one about the planned part that it differs from in one key only.
    const std::pair<int, const Part*> unplanned[] = {{2, &other}, {2, &elsewhere}, {1, &output}};
    for (const auto& [lotSize, part] : unplanned) {
        EXPECT_EQ(plan.GetLotRequirement(2, output), 3.0);
        EXPECT_EQ(plan.GetLotRequirement(lotSize, *part), std::nullopt) << lotSize << " " << part->ProcessId;
    }
    snapshot(plan, 2, 5.0);
    EXPECT_EQ(plan.GetLotRequirement(2, output), 5.0);

    const Ref<PrdPlan> copy = plan.Clone();
    snapshot(*copy, 2, 7.0);
    EXPECT_EQ(copy->GetLotRequirement(2, output), 7.0);
    EXPECT_EQ(plan.GetLotRequirement(2, output), 5.0);
    // Given the tables of a plan that has taken as many snapshots, the plan answers from those.
    PrdPlan fewer;
    snapshot(fewer, 2, 4.0);
    snapshot(fewer, 2, 4.0);
    plan = fewer;
    EXPECT_EQ(plan.GetLotRequirement(2, output), 4.0);
}

TEST_F(OrderBookTest, RoundingNoiseCreditsNoExtraPiece)
{
    simpleProduct("A", 7, 25);
    connect();
    enter("A", 7);
    prepare();
    credit(bom, a, 0, 7.0 / 25);
    EXPECT_EQ(order(0).GetPartRequirementInfo(a, ""_sym, a)->ActualCount, 7);
}

/// A stock is handed to the orders in turn, each taking what its lot needs in place of what it had been credited.
TEST_F(OrderBookTest, AStockIsSharedOutAmongTheOrdersInTurnInPlaceOfTheirCredits)
{
    simpleProduct("A", 6);
    connect();
    enter("A", 3);
    prepare();
    credit(bom, a, 0);
    RequirementTable pool;
    double& stock = pool.GetOrAdd(""_sym).GetOrAdd(a).ActualCount;
    stock = 5;
    plan.SetOutputedCounts(a, bom.GetProcessOutputs(a), pool);
    EXPECT_EQ(order(0).GetPartRequirementInfo(a, ""_sym, a)->ActualCount, 3);
    EXPECT_EQ(order(1).GetPartRequirementInfo(a, ""_sym, a)->ActualCount, 2);
    EXPECT_EQ(stock, 0);
}

TEST_F(OrderBookTest, SelectionPassesOverBoundScheduledAndExcludedOrders)
{
    simpleProduct("A", 4);
    connect();
    enter("A", 1).SetChargeStations(a, s1);
    enter("A", 1);
    prepare();
    EXPECT_EQ(bom.GetPlanNextTargetOrderIndex(a, s1), 0);
    EXPECT_EQ(bom.GetPlanNextTargetOrderIndex(a, s2), 1);
    EXPECT_EQ(bom.GetPlanNextTargetOrderIndex(a, s2, 1), 3);
    EXPECT_EQ(bom.GetPlanNextTargetOrderIndex(a, s2), 1);
    EXPECT_EQ(bom.GetPlanNextTargetOrderIndex(a, s1, 4), -1);

    order(1).AddToScheduledProcessIds(a, 50);
    EXPECT_EQ(bom.GetPlanNextTargetOrderIndex(a, s2), 3);
    EXPECT_EQ(bom.GetBehaviorPoNextTargetOrderIndex(a, s2), 1);
    EXPECT_EQ(bom.GetPlanNextUnscheduledOrder(a, a, s2).Get(), &order(3));
}

// The book resumes each search where the last one ended, so everything that can open an order again is tried here.
TEST_F(OrderBookTest, SelectionAlwaysAgreesWithASearchFromTheFirstOrder)
{
    constexpr int ORDERS = 8;
    simpleProduct("A", ORDERS);
    connect();
    enter("A", 1);
    enter("A", 1).SetDefinedStationConstraints(List<Symbol>{});
    prepare();

    CpnModel other{ModelSettings{}};
    const List<Ptr<Station>> stations{addStation(other, "S1"), addStation(other, "S2"), addStation(other, "S3")};
    std::mt19937 random(1);
    for (int round = 0; round < 100; ++round) {
        const BRBOM& book = copyInto(other);
        const auto firstOpen = [&](Ptr<Station> station, int excludedIndex = -1) {
            for (int index = 0; index < ORDERS; ++index) {
                if (index != excludedIndex && book.IsPlanChargeStation(a, station, index) &&
                    !book.IsCompletedOrder(a, index))
                    return index;
            }
            return -1;
        };
        for (int step = 0; step < 50; ++step) {
            const int index = random() % ORDERS;
            PrdInstruction& changed = *book.GetPrdInstruction(index);
            switch (random() % 8) {
            case 0:
                credit(book, a, index, book.IsCompletedOrder(a, index) ? -1 : 1);
                break;
            case 1:
                changed.ClearChargeStations(a);
                break;
            case 2:
                book.Plan().UpdateTargetStations(random() % ORDERS, index);
                break;
            default:
                changed.UpdateChargeStations(a, stations[random() % stations.size()]);
            }
            for (const Ptr<Station>& station : stations) {
                // A search that passes over an order must not keep the next search from finding it.
                const int excludedIndex = random() % 2 == 0 ? firstOpen(station) : -1;
                ASSERT_EQ(book.GetPlanNextTargetOrderIndex(a, station, excludedIndex),
                          firstOpen(station, excludedIndex));
                ASSERT_EQ(book.GetPlanNextTargetOrderIndex(a, station), firstOpen(station));
            }
            // The orders still open, whichever station may work them, begin at the first that is not complete.
            const std::span<const int> open = book.OpenOrdersOfProcess(a);
            int incomplete = 0;
            while (incomplete < ORDERS && book.IsCompletedOrder(a, incomplete))
                ++incomplete;
            ASSERT_EQ(static_cast<int>(open.size()), ORDERS - incomplete);
            ASSERT_TRUE(open.empty() || open.front() == incomplete);
        }
    }
}

/// A station looks again only at the orders whose changes the book counted since its last look, so every change that
/// decides whether an order is complete or whose it is must be counted, and only that order's.
TEST_F(OrderBookTest, TheBookCountsEveryChangeThatDecidesWhetherAnOrderIsCompleteOrWhoseItIs)
{
    simpleProduct("A", 4);
    connect();
    enter("A", 2);
    prepare();
    const auto changesOf = [&](const std::function<void()>& change) {
        const std::uint64_t orders = plan.OrderChanges();
        const std::uint64_t charges = plan.ChargeChanges();
        change();
        return std::tuple(plan.HasOrderChangedSince(0, orders), plan.HasOrderChangedSince(1, orders),
                          plan.ChargeChanges() != charges);
    };
    using Seen = std::tuple<bool, bool, bool>;
    EXPECT_EQ(changesOf([&] { credit(bom, a, 0); }), Seen(true, false, false));
    EXPECT_EQ(changesOf([&] { order(1).SetInputSize(3); }), Seen(false, true, false));
    EXPECT_EQ(changesOf([&] { plan.NoteTakenUp(0); }), Seen(true, false, false));
    // Taking an undecided order up, and adding a station, count; a station already in charge does not.
    EXPECT_EQ(changesOf([&] { order(0).UpdateChargeStations(a, s1); }), Seen(false, false, true));
    EXPECT_EQ(changesOf([&] { order(0).UpdateChargeStations(a, s2); }), Seen(false, false, true));
    EXPECT_EQ(changesOf([&] { order(0).UpdateChargeStations(a, s2); }), Seen(false, false, false));
    EXPECT_EQ(changesOf([&] { plan.UpdateTargetStations(0, 1); }), Seen(false, false, true));
    EXPECT_EQ(changesOf([&] { order(1).ClearChargeStations(a); }), Seen(false, false, true));
    // An index that names no order has always changed.
    EXPECT_TRUE(plan.HasOrderChangedSince(-1, plan.OrderChanges()));
    EXPECT_FALSE(plan.HasOrderChangedSince(0, plan.OrderChanges()));
    // The book tells whose its last changes were, also of an index that names no order, and no more than those.
    credit(bom, a, 1);
    EXPECT_EQ(plan.ChangedOrder(plan.OrderChanges()), 1);
    plan.NoteTakenUp(-1);
    EXPECT_EQ(plan.ChangedOrder(plan.OrderChanges()), -1);
    const std::uint64_t first = plan.OrderChanges();
    for (int change = 0; change < 256; ++change)
        plan.NoteTakenUp(0);
    EXPECT_EQ(plan.ChangedOrder(first + 1), 0);
    EXPECT_EQ(plan.ChangedOrder(first), -2);
}

TEST_F(OrderBookTest, StationConstraintsKeepAProcessAtOneStation)
{
    PrdInstruction free;
    PrdInstruction constrained({.DefinedStationConstraints = List<Symbol>{}});
    for (PrdInstruction* each : {&free, &constrained}) {
        each->UpdateChargeStations(a, s1);
        each->UpdateChargeStations(a, s2);
    }
    EXPECT_EQ(free.GetChargeStations(a)->Count(), 2);
    EXPECT_THAT(*constrained.GetChargeStations(a), ElementsAre(Ptr<Station>(s2)));

    PrdInstruction follower;
    PrdInstruction leader;
    follower.ShareChargeStationTable(leader);
    follower.UpdateChargeStations(a, s1);
    EXPECT_FALSE(leader.IsChargeStation(a, s2));
    EXPECT_TRUE(leader.IsChargeStation(a, nullptr));
}

TEST_F(OrderBookTest, TheTwoScheduledOrderTestsAnswerOppositelyForALot)
{
    simpleProduct("A", 1);
    simpleProduct("B", 1);
    connect();
    enter("A", 1, {}, 0, true);
    enter("B", 1);
    prepare();
    EXPECT_TRUE(bom.IsScheduledOrder(a, 0));
    EXPECT_FALSE(bom.IsScheduledOrder(a, 0, s1));
    credit(bom, a, 0);
    EXPECT_FALSE(bom.IsScheduledOrder(a, 0));
    EXPECT_TRUE(bom.IsScheduledOrder(a, 0, s1));
    EXPECT_TRUE(bom.IsScheduledOrder(a, 1)) << "another product's order";
    EXPECT_FALSE(bom.IsScheduledOrder("B"_sym, 1)) << "not a lot";
}

TEST_F(OrderBookTest, StockIsHandedToTheOrdersFromTheFirstOn)
{
    simpleProduct("A", 9);
    connect();
    enter("A", 3);
    prepare();
    bom.CountupProcessPartOutputCount(a, ""_sym, a, 5);
    bom.SetPlanOutputedCounts({{"any"_sym, {a}}});
    EXPECT_EQ(bom.GetPlanNextTargetOrderIndex(a, s1), 1);
    EXPECT_EQ(order(1).GetPartRequirementInfo(a, ""_sym, a)->ActualCount, 2);
    EXPECT_EQ(bom.GetProcessPartActuralCount(a, ""_sym, a), 5);
}

TEST_F(OrderBookTest, AnInputPlanReleasesOneLotAtTheStationsInCharge)
{
    simpleProduct("A", 9, 2);
    place("A", s1);
    place("A", s2);
    connect();
    enter("A", 7, 100).SetChargeStations(a, s2);
    enter("A", 2, 200);
    prepare();

    const Ref<InputPlan> first = bom.CreateInputPlan(order(0), 0, a);
    EXPECT_EQ(first->Time, 100);
    EXPECT_EQ(first->Requirement, 3.5);
    EXPECT_THAT(first->StationIds(), ElementsAre("S2"_sym));
    EXPECT_TRUE(bom.GetProcessCreates(a).IsAbsent());
    EXPECT_EQ(bom.GetProcessInputs(a)[0]->Id, "raw"_sym);

    const Ref<InputPlan> second = bom.CreateInputPlan(*first, order(1), 1);
    EXPECT_EQ(second->Requirement, 1);
    EXPECT_EQ(second->Creates[0]->Id, "raw"_sym);
    EXPECT_THAT(second->StationIds(), ElementsAre("S1"_sym, "S2"_sym));
}

TEST_F(OrderBookTest, ALotIsDealtOutInWholeExecutionsToTheStationWithTheFewestPiecesWaiting)
{
    const Ptr<Station> one = &s1;
    const Ptr<Station> two = &s2;
    const struct
    {
        double Requirement;
        List<Ptr<Station>> Stations;
        List<int> Waiting;
        List<double> Shares;
        List<double> Whole;
    } cases[] = {
        {4, {one, two}, {0, 0}, {2, 2}, {4, 0}},
        {5, {one, two}, {0, 0}, {3, 2}, {5, 0}},
        // Three pieces wait at the first already: the second takes four of the five, and the whole lot.
        {5, {one, two}, {3, 0}, {1, 4}, {0, 5}},
        // The half execution goes with the third, to the first station: 1.5 + 1, or 2 + 1 pieces of a part of 1.
        {2.5, {one, two}, {0, 0}, {1.5, 1}, {2.5, 0}},
        {0.5, {one, two}, {0, 0}, {0.5, 0}, {0.5, 0}},
        {3, {one, nullptr, two}, {0, 0, 0}, {2, 0, 1}, {3, 0, 0}},
        {3.5, {nullptr, two}, {0, 7}, {0, 3.5}, {0, 3.5}},
        {2, {nullptr}, {0}, {0}, {0}},
    };
    for (const auto& plan : cases) {
        const InputPlan release(100, a, 0, plan.Stations, PartArray(), plan.Requirement);
        EXPECT_EQ(release.DealtOut(plan.Waiting), plan.Shares) << plan.Requirement << " over " << plan.Stations.Count();
        EXPECT_EQ(release.Whole(plan.Waiting), plan.Whole) << plan.Requirement << " over " << plan.Stations.Count();
    }
}

TEST_F(OrderBookTest, DeliveryFigures)
{
    simpleProduct("A", 4);
    connect();
    for (const double due : {100, 200, 300, 400})
        bom.EntryPlan(a, 1, 0, std::nullopt, due, false);
    prepare();

    models::BaseResult result;
    bom.CountUpPlanProduction(a, 1, 150, 1);
    bom.CountUpPlanProduction(a, 2, 300, 1);
    bom.CalculateDeliveryKPIs(result);
    EXPECT_EQ(result.DelayedDeliveryDate, std::nullopt);

    bom.CountUpPlanProduction(a, 0, 120, 1);
    bom.CalculateDeliveryKPIs(result);
    EXPECT_EQ(result.DelayedDeliveryDate, 20);
    EXPECT_EQ(result.MarginUpToDeliveryDate, 50);
    EXPECT_EQ(result.AbsStabilityOfDeliveryDate, 70);
    EXPECT_EQ(result.StabilityOfDeliveryDate, -30);
    EXPECT_EQ(result.OnTimeDeliveryCount, 2);
}

TEST_F(OrderBookTest, ReportLines)
{
    simpleProduct("A", 11);
    connect();
    enter("A", 10, 93'784);
    PrdInstruction& bound = enter("A", 1, {}, 0, true);
    bound.SetDefinedStation(s1);
    bound.SetDefinedProcId(a);
    prepare();
    order(0).CountUpActuralProduction(5, 7);

    std::string text;
    order(0).ToString(bom, text);
    order(1).ToString(bom, text);
    EXPECT_EQ(text, "\"A\",10,7,\"False\",,,1,02:03:04\r\n\"A\",1,0,\"True\",\"S1(S1)\",\"A(Line:A)\",,\r\n");
}

TEST_F(OrderBookTest, ARunLeavesTheOrdersOfItsTemplateAlone)
{
    simpleProduct("A", 2);
    connect();
    enter("A", 1, {}, 0, true).SetChargeStations(a, s1);
    prepare();

    for (int run = 0; run < 2; ++run) {
        CpnModel other{ModelSettings{}};
        WorkStation& first = addStation(other, "S1");
        WorkStation& second = addStation(other, "S2");
        BRBOM& copy = copyInto(other);
        EXPECT_EQ(copy.GetPlanNextTargetOrderIndex(a, second), -1);
        EXPECT_EQ(copy.GetPrdInstruction(0)->Product(), copy.GetProduct(a));
        for (const int index : {0, 1}) {
            EXPECT_EQ(copy.GetPlanNextTargetOrderIndex(a, first), index);
            copy.UpdateTargetStationsOfInstruction(a, index, second);
            credit(copy, a, index);
            copy.CountUpPlanProduction(a, index, 10, 1);
        }
        EXPECT_TRUE(copy.IsCompletedAllProducts());
    }
    EXPECT_EQ(bom.SumActualProduction(), 0);
    EXPECT_EQ(bom.GetPlanNextTargetOrderIndex(a, s1), 0);
}

/// A template that serves one run only gives the run its orders themselves: the orders entered once as they were
/// entered, the others as the copies booked from them. The run's book reads as a copy's would, product, stations in
/// charge and all, and the template keeps none.
TEST_F(OrderBookTest, ABookThatHandsItsOrdersToItsOnlyRunGivesItWhatACopyWouldHave)
{
    const Symbol b = "B"_sym;
    simpleProduct("A", 3);
    simpleProduct("B", 2);
    connect();
    enter("A", 2, 100, 0, true).SetChargeStations(a, s1);
    enter("B", 1, 50, 1).SetChargeStations(b, s2);
    enter("B", 1);
    prepare();
    EXPECT_THAT(lots(), ElementsAre("B1@", "A2@", "B1", "A1"));

    const auto lines = [](const BRBOM& book) {
        std::string text;
        for (const Ref<PrdInstruction>& each : book.Plan().PrdInstructions())
            each->ToString(book, text);
        return text;
    };
    CpnModel cloned{ModelSettings{}};
    addStation(cloned, "S1");
    addStation(cloned, "S2");
    const BRBOM& copy = copyInto(cloned);
    CpnModel handed{ModelSettings{}};
    WorkStation& first = addStation(handed, "S1");
    WorkStation& second = addStation(handed, "S2");
    handed.SetEngineeringBom(bom.HandOverOrders(handed));
    const BRBOM& own = handed.EngineeringBom();

    EXPECT_EQ(lines(own), lines(copy));
    EXPECT_THAT(*own.GetPrdInstruction(0)->GetChargeStations(b), ElementsAre(Ptr<Station>(second)));
    EXPECT_THAT(*own.GetPrdInstruction(1)->GetChargeStations(a), ElementsAre(Ptr<Station>(first)));
    for (const int index : {0, 1, 2, 3}) {
        const PrdInstruction& order = *own.GetPrdInstruction(index);
        EXPECT_EQ(order.Product(), own.GetProduct(order.ProductName()));
        EXPECT_EQ(order.Position(), index);
    }
    EXPECT_EQ(own.GetPlanNextTargetOrderIndex(a, first), 1);
    EXPECT_EQ(own.GetPlanNextTargetOrderIndex(a, second), -1);
    EXPECT_TRUE(bom.Plan().PrdInstructions().IsEmpty());
}

/// Each finished product widens its order's span of work, in whatever order the products are counted: the earliest
/// known start and the latest end stand, and a product whose start is unknown (-1) leaves a known start alone.
TEST(OrderWorkSpan, TheEarliestKnownStartAndTheLatestEndStand)
{
    PrdInstruction order;
    order.AddWorkStartAndEnd(nullptr, nullptr, -1, 50);
    EXPECT_EQ(order.StartEndTimes()[0], -1);
    const struct
    {
        double Start;
        double End;
    } products[] = {{40, 60}, {-1, 90}, {10, 70}, {20, 80}};
    for (const auto& product : products)
        order.AddWorkStartAndEnd(nullptr, nullptr, product.Start, product.End);
    EXPECT_EQ(order.StartEndTimes()[0], 10);
    EXPECT_EQ(order.StartEndTimes()[1], 90);
}
} // namespace
} // namespace quorvik::engine
