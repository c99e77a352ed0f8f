#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"

#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

using Turns = DrawnFactory;

/// The battery AGV of the examples brings four blanks round the corner of the aisle in two trips of two. It drives at
/// 2 m/s, 20 m from its bay to the rack, 30 m on to the corner and 20 m down to the drill; it turns at 90 degrees a
/// second, and at the corner at 30. Loading and unloading take 10 s, the drill drills a blank in 10 s. Out: the rack
/// at 10 s, loaded by 20, the corner at 35, a quarter turn to 38, the drill at 48, unloaded by 58; a half turn to 60,
/// the corner at 70, a quarter turn to 73, the rack at 88, loaded by 98; a half turn to 100, the corner at 115, a
/// quarter turn to 118, the drill at 128, unloaded by 138; the last blank drilled by 158. At the corner on the way back
/// the AGV faces up the lane, whose way to the rack runs against an aisle drawn at 360 degrees: it turned three
/// quarters round the other way, 9 s, and the run took 164 s.
TEST_F(Turns, AVehicleTurnsAtMostHalfRoundWhateverTheAnglesItsWaysAreDrawnAt)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "battery-agv-round-the-corner");
    SetPlannedCount(project, 4);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 158);
    std::map<std::string, std::vector<double>> turns;
    double rotating = 0;
    for (const models::StatusInfo& record : result->Summary.AssetStatuses.begin()->second.Statuses) {
        if (models::AGENT_STATUS_NAMES[static_cast<std::size_t>(record.Status) - 100] != "Rotating")
            continue;
        turns[std::string(record.Place.Text())].push_back(record.SpanTime);
        rotating += record.SpanTime;
    }
    EXPECT_EQ(turns["Aisle corner"], (std::vector<double>{3, 3, 3}));
    EXPECT_EQ(turns["Drill dock"], (std::vector<double>{2}));
    EXPECT_EQ(turns["Rack dock"], (std::vector<double>{2}));
    EXPECT_EQ(rotating, 13);
}

/// The catalogue's battery vehicle on the battery cart's aisle, turning at 90 degrees a second, with a second charge
/// point at a bay 5 m below the drill's dock, on a lane that is not among its ways: it drives there and back in a
/// straight line. It goes back to charge after each drop, to the nearer bay, and sets off again at once while there
/// is work. After the first drop it faces east, turns south to the bay, 90 degrees in 1 s, and heads for the rack,
/// at 189 degrees: a turn of 99 degrees, 1.1 s; loaded at the rack it turns back east to the aisle, 171 degrees in
/// 1.9 s. The aisle runs 1 degree off east, a turn too small to take any time. Before, the turn at the bay was taken
/// for the heading itself, 189 degrees in 2.1 s, and at the rack the cart turned 81 degrees in 0.9 s.
TEST_F(Turns, AVehicleOffItsWaysTurnsFromWhereItFacesToWhereItHeads)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "battery-cart-to-the-drill");
    nlohmann::json& cart = project["assets"]["agents"][0];
    cart["model"] = "AdvancedAgv";
    cart["units"].push_back({{"name", "WAIT_UNIT"},
                             {"target", "Drill bay"},
                             {"properties", {{{"type", "BOOL"}, {"name", "IsChargePoint"}, {"value", "true"}}}}});
    project["layouts"][0]["nodes"].push_back(
        {{"name", "Drill bay"},
         {"x", 54},
         {"y", 5},
         {"arcs", {{{"name", "Drill lane"}, {"dest", "Bracket shop:1:0"}, {"twoway", true}}}}});
    SetPlannedCount(project, 4);
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 4);
    std::vector<double> turns;
    for (const models::StatusInfo& record : result->Summary.AssetStatuses.begin()->second.Statuses)
        if (models::AGENT_STATUS_NAMES[static_cast<std::size_t>(record.Status) - 100] == "Rotating")
            turns.push_back(record.SpanTime);
    ASSERT_GE(turns.size(), 4u);
    EXPECT_EQ(turns[0], 0) << "onto the aisle";
    EXPECT_EQ(turns[1], 1) << "at the drill, to the bay";
    EXPECT_NEAR(turns[2], 1.1, 1e-9) << "at the bay, to the rack";
    EXPECT_NEAR(turns[3], 1.9, 1e-9) << "at the rack, onto the aisle";
}

} // namespace
} // namespace quorvik::engine::proof
