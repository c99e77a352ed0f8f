#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// Fixed trips worked out by hand: where the carrier is at each moment follows from the distances, her speed and
/// the loading and unloading times of each stop.
class FixedTrips : public FactoryRunTest
{
protected:
    FixedTrips()
        : FactoryRunTest("fixed-trips", models::ExecMode::MaterialFlowLogOfAll |
                                            models::ExecMode::RateOfStationOperation |
                                            models::ExecMode::RateOfWorkerOperation | models::ExecMode::LeadTimes)
    {
    }
};

/// The boards down the aisle, carried by a carrier walking at 1 m/s who takes `load` boards at a time on a fixed trip
/// from dock to dock and back, taking `loadTime` to load them all and `unloadTime` to put them all down.
nlohmann::json fixedTrip(int load, double loadTime, double unloadTime)
{
    nlohmann::json project = BoardsDownTheAisle("Boards on a fixed trip").Member("Carrier", "Worker_Standard").Json();
    project["layouts"][0]["staticTransportActivities"] = {
        {{"assignments", "0"},
         {"transportMaterials", {{{"id", "Saw board out"}, {"name", "Saw board out"}}}},
         {"transportWorks",
          {{{"location", "Saw dock"}, {"operations", {{{"load", load}, {"loadTime", loadTime}}}}},
           {{"location", "Drill dock"}, {"operations", {{{"unload", load}, {"unloadTime", unloadTime}}}}}}}}};
    return project;
}

/// The carrier waits at the saw's dock for a load, loads it, walks 20 s, unloads it and walks back; the stop's times
/// are for the whole load, shared out evenly among its boards. One board at a time, without handling times: board k
/// is sawn by 13 k s, but the carrier is back at the saw only every 40 s, so the drill begins at 33, 73, 113 and 153
/// s and the last shelf is done at 190 s, the carrier having walked seven legs and idled 13 s before the first and
/// 37 s after the last. With 4 s to load and 6 s to unload each trip takes 10 s longer: the drill begins at 43, 93,
/// 143 and 193 s. Two boards at a time, 8 s to load them and 12 s to unload them: the carrier waits for the second
/// board until 26 s, loads until 34 s, is at the drill at 54 s and puts them down by 66 s; the drill takes in what
/// was unloaded only once the whole load is down, as the carrier unloads one board after another without the
/// factory looking at what each has made possible, so it begins then and not at 60 s. The second pair has been
/// waiting since 52 s when the carrier is back at 86 s, is down by 126 s, while the drill is busy until 140 s, and
/// the last shelf is done at 214 s: three legs walked, 26 s idle before the first and 88 s after the last.
TEST_F(FixedTrips, AFixedTripTakesItsWalkAndItsHandlingTimesAndDeliversEachLoadWhole)
{
    struct Case
    {
        int Load;
        double LoadTime;
        double UnloadTime;
        double Period;
        std::vector<double> DrillStarts;
        double Walked;
        double Idled;
    };
    const Case cases[] = {
        {1, 0, 0, 190, {33, 73, 113, 153}, 7 * 20, 13 + 37},
        {1, 4, 6, 230, {43, 93, 143, 193}, 7 * 20, 13 + 37},
        {2, 8, 12, 214, {66, 103, 140, 177}, 3 * 20, 26 + 88},
    };
    for (const Case& trip : cases) {
        SCOPED_TRACE(std::to_string(trip.Load) + " at a time");
        runToTheEnd(fixedTrip(trip.Load, trip.LoadTime, trip.UnloadTime));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, trip.Period);
        EXPECT_EQ(StartsAt(*result, "Drill"), trip.DrillStarts);
        auto carrier = AssetSpans(*result);
        EXPECT_EQ(carrier["Loading"], 4 / trip.Load * trip.LoadTime);
        EXPECT_EQ(carrier["Unloading"], 4 / trip.Load * trip.UnloadTime);
        EXPECT_EQ(carrier["Moving"], trip.Walked);
        EXPECT_EQ(carrier["Idling"], trip.Idled);
    }
}

/// A stop's time below 0 would run the carrier's clock back: a board would reach the drill before the walk there was
/// over. The run is refused, naming the stop, what is handled there and the time.
TEST_F(FixedTrips, AHandlingTimeBelowZeroAtAStopIsRefused)
{
    for (const auto& [loadTime, unloadTime, message] :
         {std::tuple{-4.0, 6.0,
                     "The static transport loads Saw board out at Saw dock in -4 s; a handling time cannot "
                     "be negative."},
          {4.0, -6.5,
           "The static transport unloads Saw board out at Drill dock in -6.5 s; a handling time cannot be "
           "negative."}}) {
        SCOPED_TRACE(message);
        runToAnAbort(fixedTrip(1, loadTime, unloadTime));
        EXPECT_EQ(result->Message.value_or(""), std::string(message) + "\r\n   at the conversion of the project.");
    }
}

/// Two boards that reach the drill at one instant are not worked in the order they were carried: a station files a
/// part that comes in at the same moment as another ahead of it, so the second board of each pair is drilled first.
/// Each shelf's lead time counts from the cut of its board.
TEST_F(FixedTrips, OfTwoBoardsPutDownTogetherTheLastIsDrilledFirst)
{
    runToTheEnd(fixedTrip(2, 8, 12));
    const std::vector<std::pair<double, double>> shelves = {{0, 140}, {13, 103}, {26, 214}, {39, 177}};
    EXPECT_EQ(LeadSpans(*result), shelves);
}

} // namespace
} // namespace quorvik::engine::proof
