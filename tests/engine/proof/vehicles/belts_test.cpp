#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// The pie line of the examples with an oven that bakes a pie every 5 s and may keep only one baked pie, a 20 m
/// accumulating cooling belt at 2 m/s whose cell length is set, and the boxing table, 30 s a pie with one place
/// before it; twelve pies.
nlohmann::json pieBelt(const char* model, const char* pitch)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "pies-on-an-accumulating-belt");
    project["assets"]["agents"][0]["model"] = model;
    project["assets"]["agents"][0]["properties"][0]["value"] = pitch;
    project["stationActivities"][0]["worktime"] = 5;
    project["layouts"][0]["stations"][0]["outputBufferSize"] = 1;
    SetPlannedCount(project, 12);
    return project;
}

using Belts = DrawnFactory;

/// The belt is cut into ceiling(20 / pitch) cells, and a pie rests only in the places between two cells and in the
/// places at the belt's two ends, one pie each: one place more than cells. So the pies between the oven and the table
/// are the belt's cells and a fixed number of places off the belt, the same for every pitch: 5, 2 and 1 cells for
/// pitches of 4, 10 and 20 m. The shorter the belt's capacity, the longer the oven stands blocked with its one baked
/// pie; with cells of 2 m, ten of them, the belt takes all that the oven bakes and the oven never waits. The table
/// paces the line either way: 30 s a pie from the first pie's arrival 15 s in, 375 s.
TEST_F(Belts, AnAccumulatingBeltHoldsOnePiePerCellAndBlocksTheOvenWhenFull)
{
    for (const char* model : {"ConveyorAsyncFifo", "BeltConveyor"}) {
        std::map<int, int> heldOffTheBelt;
        double blockedBefore = -1;
        for (const auto& [pitch, cells] : std::vector<std::pair<const char*, int>>{{"20", 1}, {"10", 2}, {"4", 5}}) {
            SCOPED_TRACE(std::string(model) + " " + pitch);
            runToTheEnd(pieBelt(model, pitch));
            EXPECT_EQ(result->BaseResult->Production, 12);
            EXPECT_NEAR(result->BaseResult->Period, 375, 0.01);
            std::vector<std::pair<double, int>> events; // +1 when a pie leaves the oven, -1 when the table starts it
            for (const auto& [layout, byPart] : result->FlowLogs)
                for (const auto& [id, logs] : byPart)
                    for (const models::PartFlowLog& log : logs) {
                        if (log.Stations[0] == "Pie oven")
                            events.emplace_back(log.DepartureTimes[0].value(), 1);
                        else
                            events.emplace_back(log.StartWorkTimes[0].value(), -1);
                    }
            std::sort(events.begin(), events.end());
            int between = 0;
            int most = 0;
            for (const auto& [time, change] : events)
                most = std::max(most, between += change);
            heldOffTheBelt[most - cells] += 1;
            const double blocked = spans("Pie oven")["Idling/NoFreeSpaceInBackBuffer"];
            EXPECT_GT(blocked, 0);
            if (blockedBefore >= 0) {
                EXPECT_LT(blocked, blockedBefore);
            }
            blockedBefore = blocked;
        }
        EXPECT_EQ(heldOffTheBelt.size(), 1u) << model;
        runToTheEnd(pieBelt(model, "2"));
        EXPECT_EQ(spans("Pie oven")["Idling/NoFreeSpaceInBackBuffer"], 0) << model;
    }
}

} // namespace
} // namespace quorvik::engine::proof
