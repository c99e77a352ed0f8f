#pragma once

#include "engine/proof/factory_runs.h"
#include "support/factory_builder.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvik::engine::proof {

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

} // namespace quorvik::engine::proof
