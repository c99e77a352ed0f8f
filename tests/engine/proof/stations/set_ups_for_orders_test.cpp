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

using SetUpsForOrders = DrawnFactory;

/// A lathe turns a bush in 21 s and a collar in 10 s from a blank that a saw cuts in `saw` s; it or a mill turns a
/// pin in 10 s after a set-up of 5 s, the lathe doing its `toolings` after the set-up. A bush, a collar and three
/// pins are ordered from either station, and two more pins from the mill alone.
nlohmann::json bushesCollarsAndPins(double saw, const nlohmann::json& toolings = nlohmann::json::array())
{
    FactoryDrawing drawing("Bushes, collars and pins");
    drawing.Flow("Bush flow", "Bush")
        .Step("Turn bush", "Lathe", 21)
        .Flow("Collar flow", "Collar")
        .Step("Cut blank", "Saw", saw)
        .Step("Turn collar", "Lathe", 10)
        .Flow("Pin flow", "Pin")
        .Step("Turn pin", "Mill", 10)
        .Process({{"setup", 5.0}})
        .AlsoAt("Lathe", 10);
    if (!toolings.empty())
        drawing.Activity({{"toolingActivities", toolings}});
    nlohmann::json project = drawing.Plan({{"Bush", 1}, {"Collar", 1}, {"Pin", 5}}).Json();
    project["renderingCondition"]["productionSchedules"][0]["orders"] = nlohmann::json::parse(
        R"([{"product": "Bush", "lotsize": 1}, {"product": "Collar", "lotsize": 1}, {"product": "Pin", "lotsize": 3},
        {"product": "Pin", "lotsize": 2, "process": "Pin flow:0", "station": "Mill"}])");
    return project;
}

/// A welder welds a frame in 12 s, and each frame is moved in 3 s to a bench with room for one part in front, which
/// finishes it in 10 s; between frames the bench cuts stubs in 10 s from a part that it brings in itself, into the
/// same place. Three frames and six stubs are wanted. A stub is cut 0-10 s and 10-20 s while the first frame waits at
/// the welder; at 20 s the frame sets off and takes the bench's one place, so the bench waits for it rather than cut a
/// stub from nothing: frames 23-33, 36-46 and 49-59 s, each leaving the place to the next, then the four stubs left,
/// by 99 s. Every stub has its part.
TEST_F(SetUpsForOrders, AStationThatBringsInItsOwnPartWaitsForTheRoomThatAPartOnItsWayHasTaken)
{
    nlohmann::json project = FactoryDrawing("Frames and stubs")
                                 .Flow("Frame flow", "Frame")
                                 .Step("Weld frame", "Welder", 12, "frame")
                                 .Step("Finish frame", "Bench", 10)
                                 .Flow("Stub flow", "Stub")
                                 .Step("Cut stub", "Bench", 10)
                                 .Station("Bench", {{"inputBufferSize", 1}})
                                 .Transport("Weld frame", "Finish frame", {{"transferTime", 3.0}})
                                 .Plan({{"Frame", 3}, {"Stub", 6}})
                                 .Json();
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 9);
    EXPECT_EQ(result->BaseResult->Period, 99);
    EXPECT_EQ(spans("Bench")["Working"], 90);
    // Each stub is logged as made from the part the bench brought in for it.
    const List<models::IdText>& stubs = result->PartIdTable.At("Stub"_sym);
    ASSERT_EQ(stubs.Count(), 6);
    std::set<std::string> madeFrom;
    for (const auto& [id, logs] : result->FlowLogs.At("0"_sym)) {
        for (const models::PartFlowLog& log : logs) {
            if (log.PartId == "Cut stub raw" && std::ranges::find(stubs, log.NextPersonalId) != stubs.end())
                madeFrom.insert(log.NextPersonalId.Text());
        }
    }
    EXPECT_EQ(madeFrom.size(), 6U);
}

/// A lathe turns a bush in 21 s, and it or a mill turns a pin in 10 s after a set-up of 5 s. Three pins are ordered
/// from either station and two more from the mill alone. The mill sets up 0-5 s and turns the three free pins 5-35 s.
/// The lathe, done with the bush at 21 s, sets up for pins 21-26 s while the mill turns the last free one, and finds no
/// order left that it may take: its set-up makes nothing more, so the mill goes on with its own two pins, 35-55 s.
TEST_F(SetUpsForOrders, AStationSetUpForOrdersThatOthersHaveTakenLeavesTheLastPiecesToTheStationTheyAreFor)
{
    nlohmann::json project = FactoryDrawing("Bushes and pins")
                                 .Flow("Bush flow", "Bush")
                                 .Step("Turn bush", "Lathe", 21)
                                 .Flow("Pin flow", "Pin")
                                 .Step("Turn pin", "Mill", 10)
                                 .Process({{"setup", 5.0}})
                                 .AlsoAt("Lathe", 10)
                                 .Plan({{"Bush", 1}, {"Pin", 5}})
                                 .Json();
    project["renderingCondition"]["productionSchedules"][0]["orders"] =
        nlohmann::json::parse(R"([{"product": "Bush", "lotsize": 1}, {"product": "Pin", "lotsize": 3},
        {"product": "Pin", "lotsize": 2, "process": "Pin flow:0", "station": "Mill"}])");
    runToTheEnd(project);
    EXPECT_EQ(productionOf("Pin"), 5);
    EXPECT_EQ(result->BaseResult->Period, 55);
    EXPECT_EQ(MadeBy(*result, "Mill", 0), 5);
    EXPECT_EQ(MadeBy(*result, "Lathe", 0), 1);
    // The lathe's set-up is logged as maintenance.
    EXPECT_EQ(spans("Lathe")["Maintenance"], 5);
}

/// The same bushes and pins, and a collar that the lathe turns in 10 s from a blank that a saw cuts in `saw` s. The
/// lathe, set up for pins 21-26 s with no order of them left that it may take, is free for the collar: it turns it
/// from 40 s, when the blank comes, or at once at 26 s, when the blank has come during the set-up. The mill turns all
/// five pins, 5-55 s.
TEST_F(SetUpsForOrders, AStationSetUpForOrdersThatOthersHaveTakenGoesOnWithItsOtherWorks)
{
    struct Case
    {
        double Saw;
        double WaitsForTheBlank;
    };
    for (const Case& given : {Case{40, 14}, Case{24, 0}}) {
        SCOPED_TRACE(given.Saw);
        runToTheEnd(bushesCollarsAndPins(given.Saw));
        EXPECT_EQ(productionOf("Collar"), 1);
        EXPECT_EQ(productionOf("Pin"), 5);
        EXPECT_EQ(result->BaseResult->Period, 55);
        EXPECT_EQ(MadeBy(*result, "Mill", 0), 5);
        EXPECT_EQ(MadeBy(*result, "Lathe", 0), 2);
        auto lathe = spans("Lathe");
        EXPECT_EQ(lathe["Working"], 21 + 10);
        EXPECT_EQ(lathe["Maintenance"], 5);
        EXPECT_EQ(lathe["Idling/InsufficientInputParts"], given.WaitsForTheBlank);
    }
}

/// The same bushes, collars and pins, the lathe changing its blade twice, 10 s each time, after its set-up whenever it
/// starts a pin. The lathe sets up for pins 21-26 s and finds no order of them left that it may take: it leaves the
/// blade changes, which would make nothing, and turns the collar from 40 s, when the blank comes, or at once at 26 s,
/// when the blank has come during the set-up. The mill turns all five pins, 5-55 s. Before, the lathe went on changing
/// blades until 46 s, and turned the collar 46-56 s.
TEST_F(SetUpsForOrders, AStationSetUpForOrdersThatOthersHaveTakenLeavesTheRestOfItsSetUpsUndone)
{
    struct Case
    {
        double Saw;
        double CollarAt;
    };
    const nlohmann::json blade = {{"condition", 1}, {"operation", 2}, {"worktime", 10}};
    for (const Case& given : {Case{40, 40}, Case{24, 26}}) {
        SCOPED_TRACE(given.Saw);
        runToTheEnd(bushesCollarsAndPins(given.Saw, {blade, blade}));
        EXPECT_EQ(productionOf("Collar"), 1);
        EXPECT_EQ(productionOf("Pin"), 5);
        EXPECT_EQ(result->BaseResult->Period, 55);
        EXPECT_EQ(MadeBy(*result, "Mill", 0), 5);
        EXPECT_EQ(result->BaseResult->Setuptime, 5 + 5);
        auto lathe = spans("Lathe");
        EXPECT_EQ(lathe["Working"], 21 + 10);
        EXPECT_EQ(lathe["Maintenance"], 5);
        EXPECT_EQ(lathe["Idling/InsufficientInputParts"], given.CollarAt - 26);
        EXPECT_EQ(lathe["Idling/NoInputPartsRequired"], 55 - given.CollarAt - 10);
    }
}

/// A lathe turns a collar in 10 s from a blank that a saw cuts in 40 s; it or a mill turns a pin, in 10 s at the lathe
/// after two blade changes of 10 s each and in 50 s at the mill, after a set-up of 5 s at either. Three pins, which the
/// lathe chooses by rank, turns in runs of three, or turns in a sequence before the collar. The mill turns a pin 5-55 s
/// and the lathe one 25-35 s; the lathe then changes blades for the last 35-55 s. Only a unit that chose its work by
/// rank counts, set up for it, as that work to come: then the mill, free at 55 s, leaves the pin, and the lathe turns
/// it 55-65 s and the collar 65-75 s. In a run or a sequence the mill takes it at 55 s and turns it until 105 s, and
/// the lathe, its blades changed for nothing, turns the collar 55-65 s.
TEST_F(SetUpsForOrders, OnlyAUnitThatChoseThePinByRankKeepsItForTheBladesItChangesForIt)
{
    struct Path
    {
        const char* Pins;
        const char* Collar;
        double Period;
        int LatheMade;
        double MillIdle;
    };
    const nlohmann::json blade = {{"condition", 1}, {"operation", 2}, {"worktime", 10}};
    for (const Path& path : {Path{"", "", 75, 2 + 1, 75 - 55}, Path{"S:PR,1,0,3", "", 105, 1 + 1, 0},
                             Path{"S:SQ,1,*", "S:SQ,2,1", 105, 1 + 1, 0}}) {
        SCOPED_TRACE(path.Pins);
        nlohmann::json project = FactoryDrawing("Collars and pins")
                                     .Flow("Collar flow", "Collar")
                                     .Step("Cut blank", "Saw", 40)
                                     .Step("Turn collar", "Lathe", 10)
                                     .Activity({{"behavior", path.Collar}})
                                     .Flow("Pin flow", "Pin")
                                     .Step("Turn pin", "Mill", 50)
                                     .Process({{"setup", 5.0}})
                                     .AlsoAt("Lathe", 10)
                                     .Activity({{"toolingActivities", {blade, blade}}, {"behavior", path.Pins}})
                                     .Plan({{"Collar", 1}, {"Pin", 3}})
                                     .Json();
        runToTheEnd(project);
        EXPECT_EQ(productionOf("Pin"), 3);
        EXPECT_EQ(result->BaseResult->Period, path.Period);
        EXPECT_EQ(made("Lathe"), path.LatheMade);
        EXPECT_EQ(made("Mill"), 3 + 1 - path.LatheMade);
        auto lathe = spans("Lathe");
        EXPECT_EQ(lathe["Maintenance"], 5 + 2 * (10 + 10));
        EXPECT_EQ(lathe["Working"], 10 * path.LatheMade);
        EXPECT_EQ(spans("Mill")["Idling/NoInputPartsRequired"], path.MillIdle);
    }
}

} // namespace
} // namespace quorvik::engine::proof
