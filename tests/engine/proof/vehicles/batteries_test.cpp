#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/vehicles/vehicle_drawings.h"

#include "engine/plugins/contracts/plug_in_codes.h"
#include "engine/run/standstill.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

using Batteries = DrawnFactory;

/// The battery vehicle of the catalogue in its place, with none of its battery's values set: the catalogue's default
/// spends 1 % of charge every 100 m, so the 30 m to the scheduled drill leave it nearly full, and it runs as the one of
/// the user's own model, ending at 50 s. Before, the default spent 1 % every 0.01 m, and the battery was flat after 1
/// m: the run stood still at 1 s with 0 of 2 made.
TEST_F(Batteries, TheCatalogueBatteryVehicleRunsOnItsDefaultCharge)
{
    nlohmann::json project = agvPastAnUnscheduledDrill(true, true);
    project["assets"]["agents"][0]["model"] = "AdvancedAgv";
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 2);
    EXPECT_EQ(result->BaseResult->Period, 50);
}

/// The battery cart of the examples, which fetches two blanks from the rack in one trip and drops them at the drill
/// press, with its charging bay made a charge point: it charges at 1 % a second and never sets off below 93 %. The
/// bay is 20 m from the rack and the rack 30 m from the drill, at 2 m/s; a charge is spent every 10 m. Loading and
/// unloading take 10 s and the drill drills a blank in 10 s; six brackets.
nlohmann::json batteryCart()
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "battery-cart-to-the-drill");
    nlohmann::json& cart = project["assets"]["agents"][0];
    cart["properties"].push_back({{"type", "double"}, {"name", "MinimumChargeRate"}, {"value", "93"}});
    cart["properties"].push_back({{"type", "double"}, {"name", "ChargingSpeed"}, {"value", "60"}});
    cart["units"][0]["properties"] = {{{"type", "BOOL"}, {"name", "IsChargePoint"}, {"value", "true"}}};
    SetPlannedCount(project, 6);
    return project;
}

/// A trip from the bay costs 2 % out and 3 % with the blanks, one from the drill 3 % back: the cart brings blanks
/// 1 and 2 at 45 s with 95 % left, blanks 3 and 4 at 95 s with 89 %. Below its minimum it goes to charge: 25 s to the
/// bay, where it has 84 %, and 9 s to charge up to the minimum, not full; back at the rack at 139 s it brings blanks 5
/// and 6 at 174 s, drilled by 194 s, when it is on its way to charge again. It charges once, drives 10 + 15 + 25 + 10
/// + 20 s empty and 3 x 15 s loaded.
TEST_F(Batteries, ABatteryCartChargesUpToItsMinimumWhenItHasFallenBelow)
{
    runToTheEnd(batteryCart());
    EXPECT_EQ(result->BaseResult->Production, 6);
    EXPECT_NEAR(result->BaseResult->Period, 194, 1e-6);
    std::vector<double> arrived;
    for (const auto& [layout, byPart] : result->FlowLogs)
        for (const auto& [id, logs] : byPart)
            for (const models::PartFlowLog& log : logs)
                if (log.Stations[0] == "Drill press")
                    arrived.push_back(log.ArrivedTimes[0].value_or(-1));
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, (std::vector<double>{45, 45, 95, 95, 174, 174}));
    std::map<std::string, double> cart;
    for (const models::StatusInfo& record : result->Summary.AssetStatuses.begin()->second.Statuses)
        cart[std::string(models::AGENT_STATUS_NAMES[static_cast<std::size_t>(record.Status) - 100])] += record.SpanTime;
    EXPECT_NEAR(cart["Undefined"], 9, 1e-6) << "charging";
    EXPECT_NEAR(cart["Moving"], 80, 1e-6);
    EXPECT_EQ(cart["Transporting"], 45);
    EXPECT_EQ(cart["Loading"], 30);
    EXPECT_EQ(cart["Unloading"], 30);
}

} // namespace
} // namespace quorvik::engine::proof
