#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A forklift on call, at 2 m/s, takes each frame, welded in 60 s, from the welding cell to the paint line 30 m
/// away, 15 s a way, handling it `handling` s when it loads and again when it unloads; the line paints a frame in
/// `painting` s; five frames.
nlohmann::json carriedFrames(int handling, double painting)
{
    return FactoryDrawing("Carried frames", "Rack plant")
        .Member("Forklift", "TowTractor", 1,
                {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
        .Flow("Rack flow", "Painted rack frame")
        .Step("Weld frame", "Welding cell", 60)
        .Step("Paint frame", "Paint line", painting)
        .Station("Welding cell", {{"x", 0}, {"v", 4}})
        .Station("Paint line", {{"x", 30}, {"v", 4}})
        .Transport("Weld frame", "Paint frame",
                   {{"product", "Painted rack frame"}, {"behavior", "TW,1," + std::to_string(handling)}})
        .Plan({{"Painted rack frame", 5}})
        .Json();
}

using CarriedPartTimes = DrawnFactory;

/// The cost records of the welding give, for each frame carried to the paint line, how long it waited at the cell for
/// the forklift to begin loading it, how long from then until the line took it in, and how long it then waited there
/// for its paint. Frame k is welded at 60k s.
/// - Without handling, the forklift, at the cell at the start, loads frame 1 at once and is at the line at 75 s; it
///   waits there to be called and drives back for each later frame, which thus waits 15 s and is carried 15 s. The
///   line, done 40 s after each frame came, is free when the next comes.
/// - Handling each frame 20 s, the forklift paces the line: it begins to load frame k at 70k - 5 s, from the
///   second on, so frame k waits 10k - 5 s; each is taken in 15 + 2 x 20 s after it is first loaded.
/// - Without handling and painting 80 s a frame, frame 1 is painted from 75 to 155 s and frame k comes at 60k + 30 s
///   while the frame before it is painted until 80k - 5 s: it waits 20k - 35 s.
TEST_F(CarriedPartTimes, EachCarriedPartWaitsForTheCarrierIsCarriedAndWaitsForItsWork)
{
    struct Case
    {
        int Handling;
        double Painting;
        double Period;
        std::vector<double> WaitsForTheCarrier;
        std::vector<double> Carried;
        std::vector<double> WaitsForWork;
    };
    const Case cases[] = {
        {0, 40, 370, {0, 15, 15, 15, 15}, {15, 15, 15, 15, 15}, {0, 0, 0, 0, 0}},
        {20, 40, 440, {0, 15, 25, 35, 45}, {55, 55, 55, 55, 55}, {0, 0, 0, 0, 0}},
        {0, 80, 475, {0, 15, 15, 15, 15}, {15, 15, 15, 15, 15}, {0, 5, 25, 45, 65}},
    };
    for (const Case& frames : cases) {
        SCOPED_TRACE(testing::Message() << "handling " << frames.Handling << ", painting " << frames.Painting);
        runToTheEnd(carriedFrames(frames.Handling, frames.Painting));
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, frames.Period);
        const models::ProcessInfo& welding = *result->Summary.Processes.front();
        ASSERT_EQ(welding.Name, "Weld frame");
        ASSERT_EQ(welding.IndirectWorkInfos.Count(), 1);
        const models::IndirectWorkInfo& handed = welding.IndirectWorkInfos.begin()->second;
        EXPECT_THAT(handed.WaitTransportTimes, testing::ElementsAreArray(frames.WaitsForTheCarrier));
        EXPECT_THAT(handed.TransportTimes, testing::ElementsAreArray(frames.Carried));
        EXPECT_THAT(handed.WaitWorkTimes, testing::ElementsAreArray(frames.WaitsForWork));
    }
}

} // namespace
} // namespace quorvik::engine::proof
