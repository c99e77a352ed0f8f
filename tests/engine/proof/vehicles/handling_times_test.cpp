#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// A forklift on call takes each frame, welded in 60 s, from the welding cell to the paint line 30 m away at 2 m/s,
/// 15 s a way; the transport's behaviour gives the time to handle each frame, when loading and again when unloading.
/// The line paints a frame in 40 s; five frames.
nlohmann::json handledFrames(const std::string& behavior)
{
    return FactoryDrawing("Handled frames", "Rack plant")
        .Member("Forklift", "TowTractor", 1,
                {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
        .Flow("Rack flow", "Painted rack frame")
        .Step("Weld frame", "Welding cell", 60)
        .Step("Paint frame", "Paint line", 40)
        .Station("Welding cell", {{"x", 0}, {"v", 4}})
        .Station("Paint line", {{"x", 30}, {"v", 4}})
        .Transport("Weld frame", "Paint frame", {{"product", "Painted rack frame"}, {"behavior", behavior}})
        .Plan({{"Painted rack frame", 5}})
        .Json();
}

using HandlingTimes = DrawnFactory;

/// With h s to handle a frame, the forklift, which starts at the cell, brings the first at 60 + 2h + 15 s. It waits at
/// the paint line to be called, so a frame takes it 30 + 2h s from the call: while that is no more than the 60 s of a
/// weld, frame k comes at 60k + 30 + 2h, and the fifth is painted by 370 + 4h s. Handling each for 20 s, the second
/// comes at 120 + 70 s, and from then on the forklift paces the line: each later one comes when it is back and has
/// handled it, 70 s after the one before, the fifth at 400 s, painted by 440 s. It drives five ways out and four
/// back, and handles each frame twice.
TEST_F(HandlingTimes, EachFrameIsHandledAtBothEndsAndTheForkliftPacesTheLineOnceItsRoundIsLongerThanAWeld)
{
    for (const auto& [handling, period] : {std::pair{0, 370}, {8, 386}, {20, 440}}) {
        SCOPED_TRACE(handling);
        runToTheEnd(handledFrames("TW,1," + std::to_string(handling)));
        EXPECT_EQ(result->BaseResult->Production, 5);
        EXPECT_EQ(result->BaseResult->Period, period);
        auto forklift = AssetSpans(*result);
        EXPECT_EQ(forklift["Loading"], 5 * handling);
        EXPECT_EQ(forklift["Unloading"], 5 * handling);
        EXPECT_EQ(forklift["Moving"], 9 * 15);
        EXPECT_EQ(spans("Paint line")["Working"], 5 * 40);
    }
}

/// A handling time below 0 would run the forklift's clock back, and the run would tell of negative loading times and
/// of frames painted before they were carried. The run is refused, naming the transport and the time.
TEST_F(HandlingTimes, AHandlingTimeBelowZeroIsRefusedNamingTheTransport)
{
    runToAnAbort(handledFrames("TW,1,-8"));
    EXPECT_EQ(result->Message.value_or(""),
              "The transport from Welding cell to Paint line handles each part in -8 s; a handling time cannot be "
              "negative.\r\n   at the conversion of the project.");
}

} // namespace
} // namespace quorvik::engine::proof
