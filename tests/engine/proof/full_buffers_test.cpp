#include "factory_drawing.h"
#include "factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace quorvik::engine::proof {
namespace {

/// Factories whose stations fill up, where the room of a buffer must hold however many parts come at once.
class FullBuffers : public FactoryRunTest
{
protected:
    FullBuffers() : FactoryRunTest("full-buffers") {}

    /// The most parts that the status logs show in the station's back buffer at any instant.
    int mostBehind(const std::string& station) const
    {
        int most = 0;
        for (const auto& [layout, logs] : result->StatusLogs)
            for (const models::StatusLog& log : logs)
                for (const models::StaticItemLog& item : log.Stations)
                    if (item.Name.Text() == station)
                        most = std::max(most, item.BackBufInventory);
        return most;
    }
};

/// An edge bander with a place for one door behind it, before a hinge drill that takes a door every 30 s into a
/// front place of one; six doors. The bander bands `doorsAtOnce` doors in 10 s, so it is always ahead of the drill
/// and its back is full.
nlohmann::json bandedDoors(const nlohmann::json& bander, int doorsAtOnce)
{
    return FactoryDrawing("Door shop")
        .Station("Edge bander", bander)
        .Station("Hinge drill", {{"inputBufferSize", 1}})
        .Flow("Door flow", "Door")
        .Step("Band edges", "Edge bander", 10)
        .To("Drill hinges", 1, doorsAtOnce)
        .Step("Drill hinges", "Hinge drill", 30)
        .Plan({{"Door", 6}})
        .Json();
}

/// Doors that are finished at one instant go behind the bander only as far as its place allows: two places side by
/// side that end together, and one place that bands two doors in one go. The other door waits in the bander, which
/// starts no more doors until it has gone, and every door is still made.
TEST_F(FullBuffers, PartsFinishedTogetherGoBehindTheStationOnlyAsFarAsItsRoom)
{
    const nlohmann::json twinPlaces = bandedDoors({{"outputBufferSize", 1}, {"parallel", 2}}, 1);
    const nlohmann::json twoAtOnce = bandedDoors({{"outputBufferSize", 1}}, 2);
    for (const auto& [name, drawing] :
         {std::pair{"two places", twinPlaces}, std::pair{"two doors a cycle", twoAtOnce}}) {
        SCOPED_TRACE(name);
        runToTheEnd(drawing);
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(mostBehind("Edge bander"), 1) << "the bander held more doors behind it than it has room for";
    }
}

} // namespace
} // namespace quorvik::engine::proof
