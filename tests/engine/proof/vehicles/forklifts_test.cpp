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

/// One forklift at 2 m/s for two saws 20 m either side of a drill: saw A cuts a board in 10 s, saw B in 40 s, three
/// each, and the drill drills any in 1 s. A trip is 5 s to load, 10 s to drive and 5 s to put down, and the forklift
/// starts at saw A, where its first transport begins. It cannot keep up, and which saw waits follows its rule.
nlohmann::json twoSawsOneForklift(const char* rule)
{
    return FactoryDrawing("Two saws and one forklift")
        .Member("Forklift", "TowTractor", 1,
                {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
        .Station("Saw A", {{"x", 0}, {"v", 4}})
        .Station("Drill", {{"x", 20}, {"v", 4}})
        .Station("Saw B", {{"x", 40}, {"v", 4}})
        .Flow("A flow", "Shelf A")
        .Step("Cut A", "Saw A", 10)
        .Step("Drill A", "Drill", 1)
        .Flow("B flow", "Shelf B")
        .Step("Cut B", "Saw B", 40)
        .Step("Drill B", "Drill", 1)
        .Transport("Cut A", "Drill A", {{"behavior", "TW,1,5"}, {"workerBehavior", rule}})
        .Transport("Cut B", "Drill B", {{"behavior", "TW,1,5"}, {"workerBehavior", rule}})
        .Plan({{"Shelf A", 3}, {"Shelf B", 3}})
        .Json();
}

/// The forklift takes A's first board at 10 s and puts it down at the drill by 30 s, and fetches A's second, the only
/// board waiting then, by 60 s. From then on it is back at the drill every 30 s with the next board, and at 60 s both
/// saws have one waiting: A's third since 30 s, B's first since 40 s.
/// - By default a transport serves first the destination with the least work waiting for it: at 60 s the drill has
///   A's second board and none of B's, so B's goes first; at 90 s it has B's and none of A's. The drill begins A, A, B,
///   A, B, B.
/// - By the board that has waited longest, A's third goes at 60 s: A, A, A, B, B, B.
/// Either way the last board is down by 180 s and drilled by 181 s, after 10 s of driving to the drill and five
/// rounds of 20 s.
TEST_F(Forklifts, AForkliftShortForTwoSawsServesThemByItsRule)
{
    for (const auto& [rule, order] : {std::pair{"", "AABABB"}, std::pair{"FI", "AAABBB"}}) {
        SCOPED_TRACE(rule);
        runToTheEnd(twoSawsOneForklift(rule));
        EXPECT_EQ(result->BaseResult->Period, 181);
        std::vector<std::pair<double, char>> drilled;
        for (const auto& [layout, logs] : result->FlowLogs)
            for (const auto& [part, flows] : logs)
                for (const models::PartFlowLog& flow : flows)
                    if (flow.Stations[0] == "Drill")
                        drilled.emplace_back(flow.StartWorkTimes[0].value(), flow.PartId.Text()[4]);
        std::ranges::sort(drilled);
        std::string drilledOrder;
        std::vector<double> starts;
        for (const auto& [start, saw] : drilled) {
            starts.push_back(start);
            drilledOrder += saw;
        }
        EXPECT_EQ(starts, (std::vector<double>{30, 60, 90, 120, 150, 180}));
        EXPECT_EQ(drilledOrder, order);
        auto forklift = AssetSpans(*result);
        EXPECT_EQ(forklift["Moving"], 10 + 5 * 20);
        EXPECT_EQ(forklift["Idling"], 10 + 1);
    }
}

/// A saw cuts a board in 5 s into room for two behind it; a drill 20 m on, with room for one board in front and one
/// behind, drills it in 10 s; a packer 20 m further packs the shelf in 1 s. One forklift at 2 m/s makes both moves,
/// one part at a time, 5 s to load it and 5 s to put it down, and starts at the saw. The drill's board fills its
/// front, so the forklift waits there until it is drilled. By the default rule the move to the station with less work
/// waiting goes first, and of two to stations with none the part that has waited longer: at 35 s the second board,
/// cut at 10 s, goes before the first shelf, just drilled; at 85 and 145 s a board goes before a shelf as the packer
/// has one to pack. Boards are put down at 25, 65, 125 and 185 s and shelves at 85, 145, 205 and 235 s, the last
/// packed by 236 s: eight trips of 10 s with a part, and empty from the drill to the saw, twice from the packer to the
/// saw and once from the packer to the drill.
TEST_F(Forklifts, AForkliftFeedsAndEmptiesADrillWithRoomForOneBoard)
{
    runToTheEnd(FactoryDrawing("A drill fed and emptied by one forklift")
                    .Member("Forklift", "TowTractor", 1,
                            {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
                    .Station("Saw", {{"x", 0}, {"v", 4}, {"outputBufferSize", 2}})
                    .Station("Drill", {{"x", 20}, {"v", 4}, {"inputBufferSize", 1}, {"outputBufferSize", 1}})
                    .Station("Packer", {{"x", 40}, {"v", 4}})
                    .Flow("Shelf flow", "Shelf")
                    .Step("Cut board", "Saw", 5)
                    .Step("Drill board", "Drill", 10)
                    .Step("Pack shelf", "Packer", 1)
                    .Transport("Cut board", "Drill board", {{"behavior", "TW,1,5"}})
                    .Transport("Drill board", "Pack shelf", {{"behavior", "TW,1,5"}})
                    .Plan({{"Shelf", 4}})
                    .Json());
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 236);
    EXPECT_EQ(StartsAt(*result, "Drill"), (std::vector<double>{25, 65, 125, 185}));
    EXPECT_EQ(StartsAt(*result, "Packer"), (std::vector<double>{85, 145, 205, 235}));
    auto forklift = AssetSpans(*result);
    EXPECT_EQ(forklift["Loading"], 8 * 5);
    EXPECT_EQ(forklift["Moving"], 8 * 10 + 10 + 20 + 20 + 10);
}

} // namespace
} // namespace quorvik::engine::proof
