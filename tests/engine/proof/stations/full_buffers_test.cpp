#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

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

/// A bench joins a bracket in 10 s from a plate and `bolts` bolts that it brings in itself; its front has room for
/// `room` parts in all, or for any number, each part's for as many as one bracket takes. Three brackets are wanted.
nlohmann::json boltedBrackets(int bolts, std::optional<int> room)
{
    const nlohmann::json bench = room ? nlohmann::json{{"inputBufferSize", *room}} : nlohmann::json::object();
    nlohmann::json project = FactoryDrawing("Bolted brackets")
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Join bracket", "Bench", 10)
                                 .Station("Bench", bench)
                                 .Plan({{"Bracket", 3}})
                                 .Json();
    project["productionProcesses"][0]["processes"][0]["inputs"] = {
        {{"materials",
          {{{"id", "plate"}, {"name", "plate"}, {"quantity", 1}},
           {{"id", "bolt"}, {"name", "bolt"}, {"quantity", bolts}}}}}};
    project["renderingCondition"]["stationStatus"] = {
        {{"station", "Shop:0"},
         {"inventories",
          {{{"part", "plate"}, {"inputBufferSize", 1}}, {{"part", "bolt"}, {"inputBufferSize", bolts}}}}}};
    return project;
}

/// Each part's own room holds what one bracket takes of it, and the front's room, unlimited or just the 1 + `bolts`
/// parts of a bracket, holds them together: every bracket is brought in and joined at once, 3 x 10 = 30 s.
TEST_F(FullBuffers, AWorkBringsInPartsThatEachFillTheirOwnRoom)
{
    const std::pair<int, std::optional<int>> benches[] = {{1, {}}, {2, {}}, {1, 2}, {2, 3}};
    for (const auto& [bolts, room] : benches) {
        SCOPED_TRACE(testing::Message() << bolts << " bolts, room " << room.value_or(-1));
        runToTheEnd(boltedBrackets(bolts, room));
        EXPECT_EQ(result->BaseResult->Production, 3);
        EXPECT_EQ(result->BaseResult->Period, 30);
        EXPECT_EQ(spans("Bench")["Working"], 30);
    }
}

/// With room for fewer parts in all than one bracket takes, the work can never bring them in.
TEST_F(FullBuffers, AWorkDoesNotBringInMorePartsThanTheFrontHolds)
{
    runToAStandstill(boltedBrackets(2, 2));
    EXPECT_EQ(result->BaseResult->Production, 0);
}

} // namespace
} // namespace quorvik::engine::proof
