#include "engine/proof/factory_runs.h"
#include "engine/proof/random_factory.h"

#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace quorvik::engine::proof::drawn {
namespace {

/// The number of stations of a drawn factory that have two docks.
int stationsWithTwoDocks(const RandomFactory& drawn)
{
    int docked = 0;
    for (const auto& station : drawn.Factory.Hall().Stations())
        docked += station->Ports().Count() > 1 ? 1 : 0;
    return docked;
}

class RandomFactories : public FactoryRunTest
{
protected:
    RandomFactories() : FactoryRunTest("random-factories") {}
};

/// Vehicles meet at a station whose step both receives its part by one and sends it on by another: its two docks are
/// two ports, and each must have a name of its own. Drawing alone shows it, without a run.
TEST_F(RandomFactories, NeverNameTwoPortsOfAStationAlike)
{
    int docked = 0;
    for (int seed = 1; seed <= 1000; ++seed) {
        const RandomFactory drawn(seed);
        for (const auto& station : drawn.Factory.Hall().Stations()) {
            std::set<std::string> names;
            for (const auto& port : station->Ports())
                EXPECT_TRUE(names.insert(port->Name().value()).second)
                    << "factory " << seed << ":" << drawn.Description << " names two ports of "
                    << station->Name().value() << " " << port->Name().value();
        }
        docked += stationsWithTwoDocks(drawn);
    }
    EXPECT_GT(docked, 0) << "no station was drawn with two docks";
}

/// The first factory whose vehicles meet at a station runs to its end and makes what it was ordered.
TEST_F(RandomFactories, VehiclesThatMeetAtAStationBothServeIt)
{
    int seed = 1;
    while (stationsWithTwoDocks(RandomFactory(seed)) == 0)
        ++seed;
    RandomFactory drawn(seed);
    SCOPED_TRACE(testing::Message() << "factory " << seed << ":" << drawn.Description);
    const auto project = drawn.Factory.Build();
    runToTheEnd(nlohmann::json::parse(project->SerializeToJson(true, false, false)),
                drawn.Factory.Parameters().Seed.value());
    ASSERT_TRUE(result->BaseResult);
    EXPECT_EQ(result->BaseResult->Production, drawn.Ordered);
}

} // namespace
} // namespace quorvik::engine::proof::drawn
