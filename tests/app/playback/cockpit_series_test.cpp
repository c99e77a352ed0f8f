/*
 * Checks the calculations that turn status rows and logs into chart lines, stacked bands, a gauge
 * value and display texts, on small inputs worked out by hand and without opening a window. The
 * helper builds rows with just a time and a count, and a test then fills in whatever else its case
 * needs, such as rates or station logs. Each test makes its own input, so they can run in any
 * order.
 */
#include "app/playback/cockpit_series.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvik::testing {
namespace {

using namespace app::CockpitSeries;

/// Rows that carry only a time and, where given, a production count.
app::StatusRows rowsAt(std::initializer_list<std::pair<double, std::optional<int>>> entries)
{
    app::StatusRows rows;
    for (const auto& [time, production] : entries) {
        app::StatusRow row;
        row.Time = time;
        row.Production = production;
        rows.push_back(row);
    }
    return rows;
}

TEST(CockpitSeries, TheSmoothedRateIsATrailingMeanOfTimeWeightedBuckets)
{
    // 200 buckets over 2000 s are 10 s each, and the line has one more point than buckets because
    // it begins with a point at the window's start.
    app::StatusRows rows = rowsAt({{0, 0}, {1000, 0}});
    const std::vector<double> shares{1.0, 0.0};
    // The rows carry no rate of their own, so the time tells the first row (fully at work until
    // 1000 s) from the second (idle from then on).
    const auto share = [&](const app::StatusRow& row) { return row.Time < 500 ? shares[0] : shares[1]; };
    const Line line = AddDataPoint_OperationRate(rows, 0, 2000, share, 200, 5);
    ASSERT_EQ(line.size(), 201u);
    EXPECT_EQ(line[0].y, 0);
    EXPECT_DOUBLE_EQ(line[100].x, 1000);
    EXPECT_DOUBLE_EQ(line[100].y, 100);
    // The mean looks back over five buckets: point 101 covers 960 to 1010 s, four buckets at 100
    // and one at 0, hence 80. By point 105 the last busy bucket has dropped out.
    EXPECT_DOUBLE_EQ(line[101].y, 80);
    EXPECT_DOUBLE_EQ(line[105].y, 0);
    EXPECT_DOUBLE_EQ(line[200].y, 0);

    // A change inside a bucket weighs by its stretch: half of [990, 1000] at 1, half at 0.5.
    app::StatusRows split = rowsAt({{0, 0}, {995, 0}, {1000, 0}});
    const auto halves = [](const app::StatusRow& row) { return row.Time < 500 ? 1.0 : row.Time < 999 ? 0.5 : 0.0; };
    const Line unsmoothed = AddDataPoint_OperationRate(split, 0, 2000, halves, 200, 1);
    EXPECT_DOUBLE_EQ(unsmoothed[100].y, 75);

    // A share that does not exist leaves a gap, and an empty window has no line.
    app::StatusRow empty, later;
    later.Time = 20;
    const Line gaps = AddDataPoint_OperationRate({empty, later}, 0, 10, GetRateOfStations, 2, 1);
    EXPECT_TRUE(std::isnan(gaps[1].y));
    EXPECT_TRUE(AddDataPoint_OperationRate(rows, 5, 5, share, 200, 5).empty());
}

TEST(CockpitSeries, ProductionIsAStaircaseAndItsHighestRateIsPerEightHours)
{
    // Each later row adds two points, the old count at the new time and then the new count, so the
    // line rises upright instead of sloping. The last point carries the final count on to the end
    // at 50.
    const Line steps = AddDataPoint_Production(rowsAt({{0, 0}, {10, 0}, {20, 5}, {30, 5}, {40, 8}}), 50);
    const std::vector<std::pair<double, double>> expected{{0, 0},  {10, 0}, {10, 0}, {20, 0}, {20, 5},
                                                          {30, 5}, {30, 5}, {40, 5}, {40, 8}, {50, 8}};
    ASSERT_EQ(steps.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(steps[i].x, expected[i].first) << i;
        EXPECT_EQ(steps[i].y, expected[i].second) << i;
    }
    EXPECT_EQ(AddDataPoint_Production(rowsAt({{0, std::nullopt}}), 50).size(), 1u);

    List<models::StatusLog> log;
    for (const auto& [time, count] : {std::pair{0.0, 0}, {100.0, 10}, {150.0, 10}, {200.0, 15}}) {
        models::StatusLog entry{};
        entry.Time = time;
        entry.Production = count;
        log.push_back(entry);
    }
    // Ten pieces in the first 100 s are 0.1 a second, and 0.1 x 28800 s makes 2880 in eight hours.
    EXPECT_DOUBLE_EQ(CalcMaxOperationRateOfVelocity(log), 2880);

    // The gauge averages from the earliest row of the window with another count.
    const app::StatusRows window = rowsAt({{0, 0}, {100, 10}, {200, 15}});
    // 15 pieces in 200 s are 2160 in eight hours, 75 % of the highest rate. Where no earlier row
    // has another count, there is nothing to average and the gauge stands at 0.
    EXPECT_DOUBLE_EQ(VelocityGauge(window, 2, 2880), 15.0 / 200 * 28800 / 2880 * 100);
    EXPECT_DOUBLE_EQ(VelocityGauge(rowsAt({{0, 3}, {10, 3}}), 1, 2880), 0);
}

TEST(CockpitSeries, StationBandsStackInOrderOfFirstAppearance)
{
    models::StaticItemLog s1a, s2a, s1b;
    s1a.Id = Symbol("S1");
    s1a.FrontBufInventory = 2;
    s2a.Id = Symbol("S2");
    s2a.BackBufInventory = 3;
    s1b.Id = Symbol("S1");
    s1b.WorkInBufInventory = 4;
    app::StatusRows rows = rowsAt({{0, 0}, {10, 0}});
    // The rows hold pointers to these logs, which must therefore outlive them. S1 comes as two
    // separate logs, so its band is found by Id and not by address.
    rows[0].Stations = {&s1a, &s2a};
    rows[1].Stations = {&s1b};
    StationArgb color;
    const std::vector<Band> bands = AddDataPoint_Buffer(rows, 20, color);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].upper.back().y, 4);
    EXPECT_EQ(bands[1].lower.back().y, 4);
    // S2 is absent from the second row but keeps its stock of 3, so its band lies from 4 to 7. At
    // first it reached 2 + 3 = 5.
    EXPECT_EQ(bands[1].upper.back().y, 7);
    EXPECT_EQ(bands[1].upper[1].y, 5);
    EXPECT_EQ((std::array{bands[0].a, bands[0].r, bands[0].g, bands[0].b}),
              (std::array<std::uint8_t, 4>{100, 32, 64, 128}));
    EXPECT_EQ((std::array{bands[1].r, bands[1].g, bands[1].b}), (std::array<std::uint8_t, 3>{48, 96, 192}));
    // Counts on from the two colours the bands used: thirteen more steps lead to the fifteenth.
    for (int i = 2; i < 15; ++i)
        color.CreateStationColor(false);
    EXPECT_EQ((std::array{color.r, color.g, color.b}), (std::array<std::uint8_t, 3>{32, 128, 128}));
}

TEST(CockpitSeries, TimesAreWholeSecondsWithDaysInFront)
{
    // Fractions are cut off, not rounded, so 3599.9 stays below the hour. 90061 s is one day, one
    // hour, one minute and one second.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00:00"}, {3599.9, "00:59:59"}, {43200, "12:00:00"}, {86400, "1.00:00:00"}, {90061, "1.01:01:01"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimeText(seconds), text) << seconds;
}

TEST(CockpitSeries, TheHighestRateIsAWholePercentWithAHalfRoundedUp)
{
    app::StatusRows rows = rowsAt({{0, {}}, {10, {}}, {20, {}}, {30, {}}});
    EXPECT_EQ(MaxRateText(rows, &app::StatusRow::OperationRateOfStations), "-");
    // 12.5 and 62.5 both lie halfway above an even number, so rounding halves to even would give
    // 12 and 62 and fail here.
    rows[1].OperationRateOfStations = 12.5;
    EXPECT_EQ(MaxRateText(rows, &app::StatusRow::OperationRateOfStations), "13%");
    rows[2].OperationRateOfStations = 62.5;
    rows[3].OperationRateOfStations = 62.49;
    EXPECT_EQ(MaxRateText(rows, &app::StatusRow::OperationRateOfStations), "63%");
}

} // namespace
} // namespace quorvik::testing
