#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A tractor's transport on a path worked out by hand: where it is at each moment follows from the length of the
/// lane, its speed, the load it waits for and the time it takes to load and to put down each part.
class TractorLoading : public FactoryRunTest
{
protected:
    TractorLoading()
        : FactoryRunTest("tractor-loading", models::ExecMode::MaterialFlowLogOfAll |
                                                models::ExecMode::RateOfStationOperation |
                                                models::ExecMode::RateOfWorkerOperation | models::ExecMode::LeadTimes)
    {
    }
};

/// The boards down the aisle, carried by a tractor driving at 2 m/s as the transport's behaviour says: "TW,n,t" takes
/// n at a time and t s to load each and to put each down.
nlohmann::json aTractorOnTheAisle(const std::string& behavior)
{
    return BoardsDownTheAisle("Boards by tractor")
        .Member("Tractor", "TowTractor", 1, {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
        .Transport("Saw board", "Drill board", {{"behavior", behavior}})
        .Json();
}

/// The tractor starts at the saw's dock, where its work begins, and drives the 20 m in 10 s.
/// - One board at a time, 5 s to load it and 5 s to put it down: board k is cut by 13 k s; the tractor loads the
///   first by 18 s and puts it down at the drill by 33 s, and is back at the saw every 30 s, so the drill begins at
///   33, 70, 107 and 144 s, each board but the first waiting there for the one before: 181 s, seven legs driven.
/// - Two boards at a time: the tractor waits for the second board until 26 s, loads the two by 36 s and puts them
///   down from 46 to 56 s. The first is down at 51 s, but a station sees what was put down only at the next event
///   that ends a firing: the carrier goes on unloading, and the net is not evaluated between the parts of one
///   unloading. The saw's fourth board, at 52 s, is that event: the drill begins then. Back at the saw by 66 s, the
///   tractor loads boards 3 and 4 by 76 s and puts them down by 96 s while the drill is busy until 126 s: 200 s,
///   three legs driven.
/// - Without a count or a time, the tractor takes what lies ready, at once: the first board at 13 s, to the drill by
///   23 s. It waits there, with nothing ready, until the second board at 26 s, brings it by 46 s, and comes back
///   with boards 3 and 4 by 66 s. The drill begins at 23, 60, 97 and 134 s: 171 s, five legs driven.
/// - A count of 0 sets none, as the unloading reads it, with 5 s for each board: the tractor loads the first by 18 s
///   and puts it down by 33 s. Back at 43 s, it loads boards 2 and 3 and, cut at 52 s meanwhile, board 4 by 58 s,
///   and puts the three down from 68 to 83 s; the drill sees them when the unloading ends: it begins at 33, 83, 120
///   and 157 s, 194 s, three legs driven. Before, the count of 0 bounded each load to nothing, and the tractor drove
///   empty to and fro all period while nothing was made.
TEST_F(TractorLoading, ATractorWaitsForItsLoadAndTakesItsTimeForEachPartItLoadsAndPutsDown)
{
    struct Case
    {
        const char* Behavior;
        double Period;
        std::vector<double> DrillStarts;
        double Driven;
        double Handled;
        double Idled;
    };
    const Case cases[] = {
        {"TW,1,5", 181, {33, 70, 107, 144}, 7 * 10, 4 * 5, 13 + (181 - 123)},
        {"TW,2,5", 200, {52, 89, 126, 163}, 3 * 10, 4 * 5, 26 + (200 - 96)},
        {"", 171, {23, 60, 97, 134}, 5 * 10, 0, 13 + 3 + (171 - 66)},
        {"TW,0,5", 194, {33, 83, 120, 157}, 3 * 10, 4 * 5, 13 + (194 - 83)},
    };
    for (const Case& trip : cases) {
        SCOPED_TRACE(trip.Behavior);
        runToTheEnd(aTractorOnTheAisle(trip.Behavior));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, trip.Period);
        EXPECT_EQ(StartsAt(*result, "Drill"), trip.DrillStarts);
        auto tractor = AssetSpans(*result);
        EXPECT_EQ(tractor["Moving"], trip.Driven);
        EXPECT_EQ(tractor["Loading"], trip.Handled);
        EXPECT_EQ(tractor["Unloading"], trip.Handled);
        EXPECT_EQ(tractor["Idling"], trip.Idled);
    }
}

/// The aisle limited to 3.6 km/h, 1 m/s, holds the tractor to 20 s a leg, one board at a time, 5 s to load it and 5 s
/// to put it down: the first board is at the drill by 13 + 5 + 20 + 5 = 43 s, and the tractor, back at the saw 20 s
/// later, is every 50 s there with the next board, which lies ready: the drill, free after 37 s, waits for each and
/// begins at 43, 93, 143 and 193 s, 230 s in all, seven legs driven. A limit above its speed, 36 km/h, changes
/// nothing: 181 s as above.
TEST_F(TractorLoading, ATractorKeepsToTheSpeedLimitOfTheLane)
{
    struct Case
    {
        double Limit;
        double Period;
        std::vector<double> DrillStarts;
        double Driven;
    };
    for (const Case& lane : {Case{3.6, 230, {43, 93, 143, 193}, 7 * 20}, Case{36, 181, {33, 70, 107, 144}, 7 * 10}}) {
        SCOPED_TRACE(lane.Limit);
        nlohmann::json project = aTractorOnTheAisle("TW,1,5");
        project["layouts"][0]["stations"][0]["ports"][0]["arcs"][0]["limit"] = lane.Limit;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Period, lane.Period);
        EXPECT_EQ(StartsAt(*result, "Drill"), lane.DrillStarts);
        auto tractor = AssetSpans(*result);
        EXPECT_EQ(tractor["Moving"], lane.Driven);
        EXPECT_EQ(tractor["Idling"], lane.Period - lane.Driven - 2 * 4 * 5);
    }
}

} // namespace
} // namespace quorvik::engine::proof
