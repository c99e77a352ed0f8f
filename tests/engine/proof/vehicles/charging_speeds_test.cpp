#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// The battery cart of the examples, which fetches two blanks from the rack in one trip and drops them at the drill
/// press, with its charging bay made a charge point and a charging speed of `speed` % a minute; it never sets off
/// below 93 %. The bay is 20 m from the rack and the rack 30 m from the drill, at 2 m/s; a charge is spent every 10 m.
/// Loading and unloading take 10 s and the drill drills a blank in 10 s; six brackets.
nlohmann::json cartCharging(const std::string& speed)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "battery-cart-to-the-drill");
    nlohmann::json& cart = project["assets"]["agents"][0];
    cart["properties"].push_back({{"type", "double"}, {"name", "MinimumChargeRate"}, {"value", "93"}});
    cart["properties"].push_back({{"type", "double"}, {"name", "ChargingSpeed"}, {"value", speed}});
    cart["units"][0]["properties"] = {{{"type", "BOOL"}, {"name", "IsChargePoint"}, {"value", "true"}}};
    SetPlannedCount(project, 6);
    return project;
}

using ChargingSpeeds = DrawnFactory;

/// As with a charging speed: blanks 1 and 2 are at the drill at 45 s, blanks 3 and 4 at 95 s with 89 % left, below
/// the minimum, and the cart drives the 25 s to the bay, at 120 s. With no charging speed, or one below none, its
/// charge never rises and its charge never ends: nothing else is left to happen, with four brackets drilled and two
/// blanks at the rack, and the account says why. Before, it named only the blanks.
TEST_F(ChargingSpeeds, ACartChargingWithNoSpeedNeverComesBackAndTheAccountSaysSo)
{
    for (const char* speed : {"0", "-60"}) {
        SCOPED_TRACE(speed);
        runToAStandstill(cartCharging(speed));
        EXPECT_EQ(result->BaseResult->Period, 120);
        EXPECT_EQ(result->BaseResult->Production, 4);
        expectTold({"Goals not met: Drilled bracket 4 of 6.",
                    "Battery cart 0.0 charges at Charging bay with no charging speed and never comes back into service",
                    "Blank rack holds 2"});
    }
}

} // namespace
} // namespace quorvik::engine::proof
