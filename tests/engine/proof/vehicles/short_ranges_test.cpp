#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"

#include "models/reports/standstill_account.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace quorvik::engine::proof {
namespace {

/// The battery cart of the examples as the catalogue's battery vehicle, which turns at 90 degrees a second, with its
/// charging bay made a charge point unless told: it charges at 1 % a second and charges first below 93 %. The bay is 20
/// m from the rack and the rack 30 m from the drill, at 2 m/s; a charge is spent every metre. Loading and unloading
/// take 10 s and the drill drills a blank in 10 s; twenty brackets.
nlohmann::json cartOfShortRange(bool chargePoint = true)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "battery-cart-to-the-drill");
    nlohmann::json& cart = project["assets"]["agents"][0];
    cart["model"] = "AdvancedAgv";
    for (nlohmann::json& property : cart["properties"])
        if (property["name"] == "PowerConsumption")
            property["value"] = "1";
    cart["properties"].push_back({{"type", "double"}, {"name", "MinimumChargeRate"}, {"value", "93"}});
    cart["properties"].push_back({{"type", "double"}, {"name", "ChargingSpeed"}, {"value", "60"}});
    if (chargePoint)
        cart["units"][0]["properties"] = {{{"type", "BOOL"}, {"name", "IsChargePoint"}, {"value", "true"}}};
    SetPlannedCount(project, 20);
    return project;
}

using ShortRanges = DrawnFactory;

/// A cart whose round trip costs all its charge is sent to charge after its first drop, and its charge is spent on
/// the way: 20 % to the rack by 10 s, 30 % more with the blanks by 35 s; unloaded by 45 s with 50 % left, below its
/// minimum, it turns about in 2 s and drives the 50 m back to the bay, where it comes in at 72 s with nothing left
/// and stands flat. The drill drills the two blanks by 65 s, and the run is told as one that cannot go on, with the
/// cause. It never charges.
TEST_F(ShortRanges, ACartWhoseTripCostsItsWholeChargeRunsFlatOnItsWayToCharge)
{
    runToAStandstill(cartOfShortRange());
    EXPECT_EQ(result->BaseResult->Period, 72);
    EXPECT_EQ(result->BaseResult->Production, 2);
    expectTold({"Goals not met: Drilled bracket 2 of 20.",
                "Battery cart 0.0 stands with a flat battery at Charging bay", "Blank rack holds 18"});
    std::map<std::string, double> cart;
    for (const models::StatusInfo& record : result->Summary.AssetStatuses.begin()->second.Statuses)
        cart[std::string(models::AGENT_STATUS_NAMES[static_cast<std::size_t>(record.Status) - 100])] += record.SpanTime;
    EXPECT_EQ(cart["Moving"], 10 + 25);
    EXPECT_EQ(cart["Transporting"], 15);
    EXPECT_EQ(cart["Rotating"], 2);
    EXPECT_EQ(cart.count("Undefined"), 0u) << "charging";
    EXPECT_EQ(models::StandstillText(*result->Standstill).find("nowhere to charge"), std::string::npos);
}

/// The same cart with its bay left as it is drawn, no charge point: it has nowhere to charge, and goes on below its
/// minimum. Back at the rack by 62 s with 20 % left, it loads the next two blanks by 72 s, turns about by 74 s and
/// runs flat 20 m down the aisle at 84 s. The account says that it has no charge point, beside where it stands.
TEST_F(ShortRanges, ACartWithNoChargePointRunsFlatOnItsRoundAndTheAccountSaysWhy)
{
    runToAStandstill(cartOfShortRange(false));
    EXPECT_EQ(result->BaseResult->Period, 84);
    EXPECT_EQ(result->BaseResult->Production, 2);
    expectTold({"Battery cart 0.0 stands with a flat battery between Rack dock and Drill dock",
                "Battery cart 0.0 has nowhere to charge, as none of its wait units is a charge point",
                "Battery cart 0.0 carries 2"});
}

} // namespace
} // namespace quorvik::engine::proof
