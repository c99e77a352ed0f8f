/*
 * Checks the text report that StatisticsText builds from a model, comparing titles, rows and line
 * endings literally because readers parse it by them. The Create methods append to a string that
 * the caller owns, so sections can be chained into one text. The rows of stations come from
 * key-value pairs that are made first and then handed to the method that writes the rates.
 */
#include "base/text.h"
#include "engine/elements/production/work_units/workshop.h"
#include "engine/model/cpn_model.h"
#include "engine/model/statistics_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

TEST(StatisticsText, SectionsAreTitledAndEndedAsTheReadersExpect)
{
    CpnModel model({.Project = "Works"});
    StatisticsText statistics(model);
    std::string text;
    statistics.CreateProjectString(text);
    statistics.CreateProductionString(text);
    EXPECT_THAT(text, StartsWith("$$Project\r\n\"Works\"\r\n\r\n$$Products\r\n"));
    EXPECT_TRUE(text.ends_with("\r\n\r\n"));

    std::string stock;
    // With no stations the title still comes out, closed by its blank line.
    statistics.CreateStockString({}, stock);
    EXPECT_EQ(stock, "$$Inventory Quantity\r\n\r\n");
}

TEST(StatisticsText, EachWorkUnitHasARowOfRatesAndOfTheChart)
{
    Workshop shop;
    shop.AddStation("S", {.Units = 3});
    StatisticsText statistics(shop.Model());
    const StatisticsText::StationPairs stations = statistics.createStationKeyValuePairs();
    ASSERT_EQ(stations.Count(), 1);
    EXPECT_EQ(stations[0].first, Symbol("S(Hall\tS)"));

    std::string rates;
    statistics.CreateStationRateString(stations, rates);
    // Splitting at '\n' leaves the '\r' of each line ending in place, hence the expected titles
    // end in it.
    const List<std::string> lines = Split(rates, '\n');
    EXPECT_EQ(lines[0], "$$The Rate Of StationOperation\r");
    EXPECT_EQ(lines[1], ",Working,Idling,BreakDown,Failure,Maintenance,Resting,OutOfHours,Repairing,"
                        "PlanedMaintenance,DayOff\r");
    // One station gives one pair above, but its three units give three rows.
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& line) { return line.starts_with("\"S(Hall"); }), 3);
}

TEST(StatisticsText, AToolLifeInSecondsIsShownInHours)
{
    Workshop shop;
    shop.AddToolMaster("T", 4, 7200.0);
    std::string text;
    StatisticsText(shop.Model()).CreateToolingString(text);
    EXPECT_THAT(text, HasSubstr("\r\n\"T(T)\",2,\"TIME\",\"Used shorter first\",4,0,4\r\n"));
}

} // namespace
} // namespace quorvik::engine
