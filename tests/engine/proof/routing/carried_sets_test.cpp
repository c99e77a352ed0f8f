#include "engine/proof/factory_runs.h"
#include "engine/proof/order_release_test.h"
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
namespace {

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

INSTANTIATE_TEST_SUITE_P(CarriedSets, CarriedSet,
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

using CarriedSets = OrderReleaseTest;

/// Lots of one, two and two frames, each with one pin, at two benches of 1 s that hold four parts; Bench, Bench2 and
/// the lathe, which turns a pin every 3 s, stand in a row 10 m apart. A worker carries the pins to either bench, in no
/// time, and walks back to the lathe at 1 m/s. The pin of 3 s goes to Bench, which takes up the first lot, and the
/// worker is back at the lathe at 26 s, where the other four pins wait: it takes three of them to Bench2, for which
/// room is left there, two for the second lot and one for the third, which Bench2 takes up with it. Bench2 assembles
/// from 26 s; the worker is back at 37 s, takes the last pin to Bench2 as well, and the run ends at 38 s. Before, the
/// third pin was counted under the second lot, which had its pins already, and left the third lot free: Bench took it
/// up with the last pin, and the run stood still at 37 s with 4 of 5 made and the pin it lacked at Bench2.
TEST_F(CarriedSets, APinAWorkerCarriesBeyondWhatALotNeedsTakesUpTheNextLotAtItsBench)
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
TEST_F(CarriedSets, PinsWaitingForTheBracingDoNotCountAsTheAssemblingsOwn)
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

INSTANTIATE_TEST_SUITE_P(
    CarriedSets, CarriedLot,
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

} // namespace
} // namespace quorvik::engine::proof
