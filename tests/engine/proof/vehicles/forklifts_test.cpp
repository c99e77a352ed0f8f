#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A forklift takes each welded frame from the welding cell to the paint line, whose centres are 30 m apart, at
/// 2 m/s; the transport activity gives 8 s to handle each frame, when loading and again when unloading.
nlohmann::json forkliftPlant(double weldTime)
{
    return FactoryDrawing("Forklift to the paint line", "Rack plant")
        .Member("Forklift", "TowTractor", 1,
                {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
        .Flow("Rack flow", "Painted rack frame")
        .Step("Weld frame", "Welding cell", weldTime)
        .Step("Paint frame", "Paint line", 40)
        .Station("Welding cell", {{"x", 0}, {"v", 4}})
        .Station("Paint line", {{"x", 30}, {"v", 4}})
        .Transport("Weld frame", "Paint frame", {{"product", "Painted rack frame"}, {"behavior", "TW,1,8"}})
        .Plan({{"Painted rack frame", 5}})
        .Json();
}

using Forklifts = DrawnFactory;

/// A trip with a frame is 8 + 30 / 2 + 8 = 31 s; the way back empty is 15 s, so a round trip is 46 s. Welding a frame
/// in 60 s, the forklift waits for each: frame k reaches the paint line at 60k + 46 (the first at 91, since the
/// forklift starts at the cell), and the fifth is painted by 346 + 40 = 386 s. Welding one in 20 s, the forklift paces
/// the line: deliveries at 51 + 46 (k - 1), the fifth at 235 and painted by 275 s. Either way it loads and unloads
/// 5 x 8 s each and drives five trips out and four back.
TEST_F(Forklifts, AForkliftTakesDistanceOverSpeedPlusLoadingAndUnloading)
{
    for (const auto& [weldTime, period] : std::vector<std::pair<double, double>>{{60, 386}, {20, 275}}) {
        SCOPED_TRACE(weldTime);
        runToTheEnd(forkliftPlant(weldTime));
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, period);
        auto forklift = AssetSpans(*result);
        EXPECT_EQ(forklift["Loading"], 5 * 8);
        EXPECT_EQ(forklift["Unloading"], 5 * 8);
        EXPECT_EQ(forklift["Moving"], 9 * 15);
        EXPECT_EQ(spans("Paint line")["Working"], 5 * 40);
    }
}

/// An engineer who wants the carrying to take no time gives the forklift a speed of a million kilometres a second:
/// frame k reaches the paint line 8 + 8 s after it is welded, and the fifth is painted by 300 + 16 + 40 = 356 s. The
/// clock cannot tell the tractor's last nanometres from its arrival, and the run must not stall on them.
TEST_F(Forklifts, AForkliftFasterThanTheClockCanTellStillArrives)
{
    nlohmann::json project = forkliftPlant(60);
    project["assets"]["agents"][0]["properties"][0]["value"] = "1e9";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 5);
    EXPECT_NEAR(result->BaseResult->Period, 356, 1e-6);
}

} // namespace
} // namespace quorvik::engine::proof
