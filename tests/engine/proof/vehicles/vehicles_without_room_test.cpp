#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// The project of the examples with its vehicles' maximum load set to `load`, run for an hour.
nlohmann::json withMaximumLoad(const char* example, const char* load)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / example);
    for (nlohmann::json& property : project["assets"]["agents"][0]["properties"])
        if (property["name"] == "MaxLoadage")
            property["value"] = load;
    project["renderingCondition"]["renderingParameters"]["period"] = 3600;
    return project;
}

using VehiclesWithoutRoom = DrawnFactory;

/// A vehicle of a fleet with a maximum load of 0 has no room aboard: it never takes a part, and nothing is ever
/// carried. The hour ends with none made, and its account says why. Before, it told only that the period had ended
/// before the goals were met. A maximum load below 0 sets no bound, and the AGV brings both blanks as in the example,
/// by 74 s. A kanban carrier takes its kanbans' lots, whatever its maximum load: the shelves of the examples are all
/// made.
TEST_F(VehiclesWithoutRoom, AVehicleWithNoRoomAboardNeverCarriesAndTheAccountSaysSo)
{
    runToTheEnd(withMaximumLoad("agv-on-call-to-the-drill", "0"));
    EXPECT_EQ(result->BaseResult->Period, 3600);
    EXPECT_EQ(result->BaseResult->Production, 0);
    expectTold({"The period ended at 3600 s", "Floor AGV 0.0 has room aboard for no part, so it never carries any"});

    runToTheEnd(withMaximumLoad("kanban-pulled-shelves", "0"));
    EXPECT_EQ(result->BaseResult->Production, 20);

    runToTheEnd(withMaximumLoad("agv-on-call-to-the-drill", "-1"));
    EXPECT_NEAR(result->BaseResult->Period, 74, 1e-6);
    EXPECT_EQ(result->BaseResult->Production, 2);
}

} // namespace
} // namespace quorvik::engine::proof
