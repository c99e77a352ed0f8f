#include "engine/proof/drawn_factory.h"
#include "engine/proof/vehicles/vehicle_drawings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace quorvik::engine::proof {
namespace {

using TransportCounts = DrawnFactory;

/// The two carts of a user's own model of the shared lane, whose transports give a count of 0 or below: such a count
/// sets none, and a vehicle of such a model without a count takes one part a trip, as with "TW,1,5". So the run is
/// the one worked out for the shared lane: four parts by 78 s. Before, the count bounded each load to nothing: the
/// carts drove empty all period and nothing was made.
TEST_F(TransportCounts, AVehicleOfAUsersModelGivenACountOfZeroOrBelowTakesOnePartATrip)
{
    for (const char* behavior : {"TW,0,5", "TW,-2,5"}) {
        SCOPED_TRACE(behavior);
        nlohmann::json project = cartsBothWays(std::nullopt);
        for (nlohmann::json& transport : project["transportActivities"])
            transport["behavior"] = behavior;
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, 78);
    }
}

} // namespace
} // namespace quorvik::engine::proof
