#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A saw that cuts twenty blanks, each in the given seconds, and may not work in the times its starting state names.
nlohmann::json sawWithProhibitedTimes(double seconds, const nlohmann::json& times)
{
    nlohmann::json project = FactoryDrawing("Saw with prohibited times")
                                 .Flow("Blank flow", "Blank")
                                 .Step("Cut blank", "Saw", seconds)
                                 .Plan({{"Blank", 20}})
                                 .Json();
    project["renderingCondition"]["stationStatus"] = {{{"station", "Shop:0"}, {"workProhibitedTimes", times}}};
    return project;
}

using ProhibitedTimes = DrawnFactory;

/// A time whose flag is 0, or that has no flag, keeps the saw from beginning any work before it ends: it cuts its
/// twenty 10-s blanks from 120 to 320 s. One whose flag is 1 is a band in which no work may run: the saw cuts five
/// blanks by 50 s and the other fifteen from 120 s, by 270 s. A band that ends before it begins keeps nothing from
/// work.
TEST_F(ProhibitedTimes, ASawBeginsAfterATimeWithoutBandAndStopsForABand)
{
    struct Case
    {
        nlohmann::json Times;
        double Period;
    };
    for (const auto& [times, period] : std::vector<Case>{{nlohmann::json::parse("[[50, 120, 0]]"), 320},
                                                         {nlohmann::json::parse("[[50, 120]]"), 320},
                                                         {nlohmann::json::parse("[[50, 120, 1]]"), 270},
                                                         {nlohmann::json::parse("[[120, 50, 1]]"), 200}}) {
        SCOPED_TRACE(times.dump());
        runToTheEnd(sawWithProhibitedTimes(10, times));
        EXPECT_EQ(result->BaseResult->Production, 20);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(spans("Saw")["Working"], 200);
    }
}

/// A cut of 15 s begins only where it ends before the next band: the saw cuts three blanks by 45 s, waits through
/// the band from 50 to 120 s, cuts five more by 195 s, waits through the band from 200 to 230 s and cuts the last
/// twelve by 410 s.
TEST_F(ProhibitedTimes, ACutThatWouldRunIntoABandWaitsForItsEnd)
{
    runToTheEnd(sawWithProhibitedTimes(15, nlohmann::json::parse("[[50, 120, 1], [200, 230, 1]]")));
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 410);
    EXPECT_EQ(spans("Saw")["Working"], 300);
    EXPECT_EQ(StartsAt(*result, "Saw")[3], 120);
    EXPECT_EQ(StartsAt(*result, "Saw")[8], 230);
}

} // namespace
} // namespace quorvik::engine::proof
