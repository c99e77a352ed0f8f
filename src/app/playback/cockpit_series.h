#pragma once

#include "app/run/knead_rendering_result.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvik::app {

/// The arithmetic of the cockpit's charts and gauges over the rows of a time window. Times are seconds of the
/// run; a value that does not exist is NaN, which the plot draws as a gap.
namespace CockpitSeries {

struct Point
{
    double x = 0;
    double y = 0;
};
using Line = std::vector<Point>;

/// A station's buffer contents as a band stacked on the stations met before it.
struct Band
{
    std::string id;
    std::string title;
    std::uint8_t a = 0, r = 0, g = 0, b = 0;
    Line lower;
    Line upper;
};

/// The running colour of the bands; every plot starts it anew.
struct StationArgb
{
    static constexpr std::uint8_t STATIONARGB_BASE_A = 50, STATIONARGB_BASE_R = 16, STATIONARGB_BASE_G = 32,
                                  STATIONARGB_BASE_B = 64;
    std::uint8_t a = STATIONARGB_BASE_A, r = STATIONARGB_BASE_R, g = STATIONARGB_BASE_G, b = STATIONARGB_BASE_B;

    /// The next band colour; `reset` starts the sequence again.
    void CreateStationColor(bool reset);
};

/// The share of the row's stations that work; NaN without stations.
double GetRateOfStations(const StatusRow& row);
/// The share of the row's assets that work, load, unload or move; NaN without assets.
double GetRateOfAssets(const StatusRow& row);

/// The time-weighted share in `divisions` buckets of the window, each point the trailing mean of at most
/// `smoothing` buckets, in percent. Before the first row the share is 0, and after the last row nothing counts.
Line AddDataPoint_OperationRate(const StatusRows& rows, double start, double end,
                                const std::function<double(const StatusRow&)>& f, int divisions, int smoothing);
/// The rates the run recorded, held to the window's end.
Line AddDataPoint_OperationRateTotalOfStations(const StatusRows& rows, double start, double end);
Line AddDataPoint_OperationRateTotalOfAssets(const StatusRows& rows, double start, double end);
/// The production count as a staircase that rises at each change.
Line AddDataPoint_Production(const StatusRows& rows, double end);
/// One band per station, in order of first appearance, stacked in that order.
std::vector<Band> AddDataPoint_Buffer(const StatusRows& rows, double end, StationArgb& color);

/// The run's highest production rate, in parts per 8 hours, over the whole status log.
double CalcMaxOperationRateOfVelocity(const List<models::StatusLog>& log);
/// The average production rate from the earliest row of the window with another count up to row `index`, in
/// percent of the run's highest rate; 0 when no row differs or the run never produced faster than nothing.
double VelocityGauge(const StatusRows& rows, int index, double maxVelocity);

/// The highest recorded rate of the window's rows, as "87%", a half rounded up as the progress of a run is;
/// "-" when no row has one.
std::string MaxRateText(const StatusRows& rows, std::optional<double> StatusRow::*field);
/// The most parts in all stations' buffers at one row of the window.
int MaxStockCount(const StatusRows& rows);

/// A span of seconds, truncated to whole seconds, as "hh:mm:ss", with the days in front once it reaches a day
/// ("1.01:01:01").
std::string TimeText(double seconds);

} // namespace CockpitSeries

} // namespace quorvik::app
