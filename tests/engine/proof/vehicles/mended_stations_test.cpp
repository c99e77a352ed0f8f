#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"

#include "engine/plugins/contracts/plug_in_codes.h"
#include "engine/run/standstill.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A saw that cuts a blank in the seconds given, a carrier that takes it to the drill in 5 s, and a drill that makes a
/// bracket of it in 10 s and fails 30 s after the start and after each repair, mended in 100 s; one bracket wanted.
nlohmann::json carriedBracket(double sawSeconds)
{
    return FactoryDrawing("Carried brackets")
        .Member("Carrier", "Worker_Standard")
        .Flow("Bracket flow", "Bracket")
        .Step("Saw blank", "Saw", sawSeconds)
        .Step("Drill bracket", "Drill", 10)
        .Station("Drill", {{"mtbf", "30"}, {"mttr", "100"}})
        .Transport("Saw blank", "Drill bracket", {{"transferTime", 5}})
        .Plan({{"Bracket", 1}})
        .Json();
}

using CarriersAtMendedStations = DrawnFactory;

/// A saw cuts a blank in 40 s, a carrier takes it to the drill in 5 s, and the drill makes a bracket of it in 10 s. The
/// drill fails 30 s after the start and after each repair, and is mended in 100 s.
TEST_F(CarriersAtMendedStations, ACarrierTakesTheBlankOnOnceTheDrillIsMended)
{
    // When the blank is cut at 40 s, the drill is down, and nothing else is going on that would have the carrier look
    // again. Once the drill is mended at 130 s, it carries the blank by 135 s, and the drill drills it by 145 s.
    runToTheEnd(carriedBracket(40));
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(result->BaseResult->Period, 145);
}

/// As above, with the blank cut in 30 s, just as the drill fails: the carrier, called for it in that instant, finds the
/// drill down by the time it would set out.
TEST_F(CarriersAtMendedStations, ACarrierCalledJustAsTheDrillFailsTakesTheBlankOnOnceItIsMended)
{
    // The drill is mended at 130 s; the carrier carries the blank by 135 s, and the drill drills it by 145 s. Before,
    // nothing had the carrier look again, and the blank stayed at the saw for the rest of the day.
    runToTheEnd(carriedBracket(30));
    EXPECT_EQ(result->BaseResult->Production, 1);
    EXPECT_EQ(result->BaseResult->Period, 145);
}

/// As above, with a paint booth after the drill (10 s), which fails 50 s after the start and is mended in 100 s. The
/// carrier makes both moves, one after the other, as the steps of a sequence or of a job that waits for each.
TEST_F(CarriersAtMendedStations, ACarrierInASequenceOrJobTakesTheBracketOnOnceThePaintBoothIsMended)
{
    // The blank is carried by 45 s and drilled by 55 s. The carrier then goes straight on to its second move and finds
    // the booth down. Once it is mended at 150 s, the bracket is carried by 155 s and painted by 165 s.
    for (const auto& [first, second] :
         {std::pair{"S:SQ,1,1", "S:SQ,2,1"}, std::pair{"S:JOB,Brackets,1,1,WAIT", "S:JOB,Brackets,2,1,WAIT"}}) {
        SCOPED_TRACE(first);
        nlohmann::json project =
            FactoryDrawing("Painted brackets")
                .Member("Carrier", "Worker_Standard")
                .Flow("Bracket flow", "Bracket")
                .Step("Saw blank", "Saw", 40)
                .Step("Drill bracket", "Drill", 10)
                .Step("Paint bracket", "Paint booth", 10)
                .Station("Paint booth", {{"mtbf", "50"}, {"mttr", "100"}})
                .Transport("Saw blank", "Drill bracket", {{"transferTime", 5}, {"workerBehavior", first}})
                .Transport("Drill bracket", "Paint bracket", {{"transferTime", 5}, {"workerBehavior", second}})
                .Plan({{"Bracket", 1}})
                .Json();
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 1);
        EXPECT_EQ(result->BaseResult->Period, 165);
    }
}

} // namespace
} // namespace quorvik::engine::proof
