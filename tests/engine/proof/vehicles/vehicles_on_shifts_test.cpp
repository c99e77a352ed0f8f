#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace quorvik::engine::proof {
namespace {

using VehiclesOnShifts = DrawnFactory;

/// The AGV on call of the examples, now with room for one blank: 24 s from its bay to the rack, 30 s on to the drill,
/// which drills a blank in 10 s, and 66 s round the two corners back to the bay. It brings the first blank at 54 s
/// and is back at the bay at 120 s.
/// - Working all day, it goes on through the bay to the rack for the second blank: at the drill at 174 s, drilled by
///   184 s.
/// - On a shift that ends at 100 s and begins again at 200 s, it comes back to its bay off duty and parks there until
///   200 s: at the drill at 254 s, drilled by 264 s. The loaded trip before it is not cut.
TEST_F(VehiclesOnShifts, AnAgvOffDutyParksAtItsBayAndFetchesTheNextBlankWhenItsShiftBegins)
{
    struct Case
    {
        bool Shift;
        double Period;
        std::vector<double> Drilled;
    };
    for (const Case& agv : {Case{false, 184, {54, 174}}, Case{true, 264, {54, 254}}}) {
        SCOPED_TRACE(agv.Shift);
        nlohmann::json project = ReadProject(ExamplesFolder() / "agv-on-call-to-the-drill");
        for (nlohmann::json& property : project["assets"]["agents"][0]["properties"])
            if (property["name"] == "MaxLoadage")
                property["value"] = "1";
        if (agv.Shift) {
            const auto piece = [](long long begin, long long end) {
                return nlohmann::json{{"begin", begin}, {"end", end}};
            };
            project["masters"]["worktimes"] = {
                {{"name", "All day"}, {"times", {piece(0, ticksAt(8))}}},
                {{"name", "AGV shift"},
                 {"times", {piece(0, 100 * TICKS_PER_SECOND), piece(200 * TICKS_PER_SECOND, ticksAt(8))}}}};
            project["masters"]["workingHourGroups"].push_back({{"name", "AGVs"}, {"worktime", 1}});
            project["assets"]["members"][0]["workingHourGroup"] = 1;
        }
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 2);
        EXPECT_NEAR(result->BaseResult->Period, agv.Period, 1e-9) << "cells of 1.2 m, summed";
        EXPECT_EQ(StartsAt(*result, "Drill press"), agv.Drilled);
    }
}

} // namespace
} // namespace quorvik::engine::proof
