#include "factory_drawing.h"
#include "factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A tractor's transport on a path worked out by hand: where it is at each moment follows from the length of the
/// lane, its speed, the load it waits for and the time it takes to load and to put down each part.
class HandWorkedTractors : public FactoryRunTest
{
protected:
    HandWorkedTractors()
        : FactoryRunTest("hand-worked-tractors",
                         models::ExecMode::MaterialFlowLogOfAll | models::ExecMode::RateOfStationOperation |
                             models::ExecMode::RateOfWorkerOperation | models::ExecMode::LeadTimes)
    {
    }

    /// When the station began each of its works, earliest first.
    std::vector<double> startsAt(const std::string& station) const
    {
        std::vector<double> starts;
        for (const auto& [layout, logs] : result->FlowLogs)
            for (const auto& [part, flows] : logs)
                for (const models::PartFlowLog& flow : flows)
                    for (int stop = 0; stop < flow.Stations.Count(); ++stop)
                        if (flow.Stations[stop].Text() == station && flow.StartWorkTimes[stop])
                            starts.push_back(flow.StartWorkTimes[stop].value());
        std::ranges::sort(starts);
        return starts;
    }
};

/// A panel saw cuts a board in 13 s and a drill, whose dock lies 20 m down the aisle from the saw's, drills it in
/// 37 s; a tractor driving at 2 m/s carries the boards, as the transport's behaviour says: "TW,n,t" takes n at a time
/// and t s to load each and to put each down. Four shelves. Each dock starts an arc of its own, so that both lie on
/// the aisle at their own cells.
nlohmann::json aTractorOnTheAisle(const std::string& behavior)
{
    nlohmann::json project = FactoryDrawing("Boards by tractor", "Shop")
                                 .Member("Tractor", "TowTractor", 1,
                                         {{"properties", {{{"type", "double"}, {"name", "Speed"}, {"value", "2"}}}}})
                                 .Flow("Shelf flow", "Shelf")
                                 .Step("Saw board", "Panel saw", 13)
                                 .Step("Drill board", "Drill", 37)
                                 .Transport("Saw board", "Drill board", {{"behavior", behavior}})
                                 .Layout({{"size", "30,10"}, {"nodes", {{{"name", "Aisle end"}, {"x", 28}, {"y", 2}}}}})
                                 .Plan({{"Shelf", 4}})
                                 .Json();
    nlohmann::json& layout = project["layouts"][0];
    const char* const docks[][3] = {{"Saw dock", "Aisle", "Shop:1:0"}, {"Drill dock", "Aisle's end", "Shop::0"}};
    for (int k = 0; k < 2; ++k) {
        const auto& [dock, lane, end] = docks[k];
        layout["stations"][k].update({{"x", 20 * k}, {"h", 2}, {"v", 2}});
        layout["stations"][k]["ports"] = {
            {{"name", dock}, {"x", 1}, {"y", 2}, {"arcs", {{{"name", lane}, {"dest", end}, {"twoway", true}}}}}};
    }
    return project;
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
TEST_F(HandWorkedTractors, ATractorWaitsForItsLoadAndTakesItsTimeForEachPartItLoadsAndPutsDown)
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
    };
    for (const Case& trip : cases) {
        SCOPED_TRACE(trip.Behavior);
        runToTheEnd(aTractorOnTheAisle(trip.Behavior));
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, trip.Period);
        EXPECT_EQ(startsAt("Drill"), trip.DrillStarts);
        auto tractor = AssetSpans(*result);
        EXPECT_EQ(tractor["Moving"], trip.Driven);
        EXPECT_EQ(tractor["Loading"], trip.Handled);
        EXPECT_EQ(tractor["Unloading"], trip.Handled);
        EXPECT_EQ(tractor["Idling"], trip.Idled);
    }
}

} // namespace
} // namespace quorvik::engine::proof
