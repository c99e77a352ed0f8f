/*
 * Turns the status rows of a time window into the lines, stacked bands, gauge values and texts of
 * the cockpit. The functions keep no state between calls, except that the buffer chart advances
 * the StationArgb handed to it. The line builders go through the rows from first to last and carry
 * the last known value forward, so they rely on rows sorted by time.
 * CalcMaxOperationRateOfVelocity yields the parts per 8 hours that VelocityGauge takes as its
 * maxVelocity.
 */
#include "app/playback/cockpit_series.h"

#include "app/results/flow/chart_constants.h"
#include "base/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvik::app::CockpitSeries {

namespace {

constexpr double EIGHT_HOURS = 60.0 * 60.0 * 8.0;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::uint8_t raised(std::uint8_t channel, int step, std::uint8_t restart)
{
    const int next = channel + step;
    return next > 255 ? restart : static_cast<std::uint8_t>(next);
}

/// The rates the run recorded, held to the window's end.
Line recordedRate(const StatusRows& rows, double start, double end, std::optional<double> StatusRow::*field)
{
    Line line;
    // The first recorded value is also placed at the window's start, so the line has no gap at the
    // left when early rows lack a rate.
    const auto first =
        std::find_if(rows.begin(), rows.end(), [&](const StatusRow& row) { return (row.*field).has_value(); });
    if (first != rows.end())
        line.push_back({start, *((*first).*field)});
    double remembered = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (const std::optional<double>& value = rows[i].*field) {
            line.push_back({rows[i].Time, *value});
            remembered = *value;
        }
        if (i + 1 == rows.size())
            line.push_back({end, remembered});
    }
    return line;
}

} // namespace

// A reset gives 100, 32, 64 and 128 for a, r, g and b. Later calls leave a alone and wrap each
// channel by itself: red has 14 values, green 6 and blue 2, so a colour comes back after 42 calls.
void StationArgb::CreateStationColor(bool reset)
{
    if (reset) {
        a = 2 * STATIONARGB_BASE_A;
        r = 2 * STATIONARGB_BASE_R;
        g = 2 * STATIONARGB_BASE_G;
        b = 2 * STATIONARGB_BASE_B;
        return;
    }
    b = raised(b, STATIONARGB_BASE_B, 2 * STATIONARGB_BASE_B);
    g = raised(g, STATIONARGB_BASE_G, 2 * STATIONARGB_BASE_G);
    r = raised(r, STATIONARGB_BASE_R, 2 * STATIONARGB_BASE_R);
}

double GetRateOfStations(const StatusRow& row)
{
    const auto working = std::count_if(row.Stations.begin(), row.Stations.end(),
                                       [](const models::StaticItemLog* station) { return station->Status == 0; });
    return row.Stations.empty() ? NaN : static_cast<double>(working) / static_cast<double>(row.Stations.size());
}

// An asset without a status counts in the total but not as working: statuses 1, 3, 5 and none give
// 2 / 4 = 0.5.
double GetRateOfAssets(const StatusRow& row)
{
    const auto working = std::count_if(row.Assets.begin(), row.Assets.end(), [](const models::DynamicItemLog* asset) {
        return asset->Status && *asset->Status <= 3;
    });
    return row.Assets.empty() ? NaN : static_cast<double>(working) / static_cast<double>(row.Assets.size());
}

// Integrates the value of `f`, which holds from its row until the next, over each bucket. With a
// window of 0 to 10, two buckets, smoothing 2 and rows of 1.0 at 2 and 0.5 at 7, the means are 3 /
// 5 = 0.6 and 2 / 5 = 0.4, so the points are (0, 0), (5, 60) and (10, 50).
Line AddDataPoint_OperationRate(const StatusRows& rows, double start, double end,
                                const std::function<double(const StatusRow&)>& f, int divisions, int smoothing)
{
    Line line;
    // Written as a negation so that a NaN bound also yields an empty line.
    if (!(end > start) || divisions <= 0)
        return line;
    const double width = (end - start) / divisions;
    std::vector<double> means;
    means.reserve(static_cast<std::size_t>(divisions));
    line.reserve(static_cast<std::size_t>(divisions) + 1);
    line.push_back({start, 0});
    double held = 0;
    std::size_t next = 0;
    for (int k = 0; k < divisions; ++k) {
        const double low = start + k * width;
        const double high = start + (k + 1) * width;
        double sum = 0;
        double at = low;
        // A row at the bucket's end still belongs to it; its value counts from the next bucket on.
        while (next < rows.size() && rows[next].Time <= high) {
            const double from = std::max(rows[next].Time, low);
            if (from > at) {
                sum += held * (from - at);
                at = from;
            }
            // A NaN from `f` that lasts for some time makes its bucket NaN, and with it each
            // trailing mean that includes the bucket.
            held = f(rows[next]);
            ++next;
        }
        if (next < rows.size())
            sum += held * (high - at);
        means.push_back(sum / width);
        const int first = std::max(0, k - smoothing + 1);
        double total = 0;
        for (int j = first; j <= k; ++j)
            total += means[static_cast<std::size_t>(j)];
        line.push_back({high, 100.0 * total / (k - first + 1)});
    }
    return line;
}

Line AddDataPoint_OperationRateTotalOfStations(const StatusRows& rows, double start, double end)
{
    return recordedRate(rows, start, end, &StatusRow::OperationRateOfStations);
}

Line AddDataPoint_OperationRateTotalOfAssets(const StatusRows& rows, double start, double end)
{
    return recordedRate(rows, start, end, &StatusRow::OperationRateOfAssets);
}

// A row first repeats the old count at its own time, then adds the new one, which makes the step
// vertical. Counts of 3 at 10 and 5 at 20 with the end at 30 give (10, 3), (20, 3), (20, 5), (30,
// 5).
Line AddDataPoint_Production(const StatusRows& rows, double end)
{
    Line line;
    double count = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Production) {
            if (!line.empty())
                line.push_back({rows[i].Time, count});
            count = *rows[i].Production;
            line.push_back({rows[i].Time, count});
        }
        if (i + 1 == rows.size())
            line.push_back({end, count});
    }
    return line;
}

std::vector<Band> AddDataPoint_Buffer(const StatusRows& rows, double end, StationArgb& color)
{
    std::vector<Band> bands;
    std::map<std::string, std::size_t> byId;
    std::vector<int> totals;
    // Each band's lower edge is the sum of the totals before it: totals of 5 and 3 give 0 to 5 and
    // 5 to 8.
    const auto pass = [&](double time) {
        double stacked = 0;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            bands[i].lower.push_back({time, stacked});
            stacked += totals[i];
            bands[i].upper.push_back({time, stacked});
        }
    };
    for (std::size_t x = 0; x < rows.size(); ++x) {
        const StatusRow& row = rows[x];
        if (row.Stations.empty())
            continue;
        // Called with the old totals here and with the new ones after the station loop, so a
        // change shows as a vertical step.
        pass(row.Time);
        for (const models::StaticItemLog* station : row.Stations) {
            const std::string& id = station->Id.Text();
            auto found = byId.find(id);
            if (found == byId.end()) {
                color.CreateStationColor(bands.empty());
                Band band;
                band.id = id;
                band.title = station->Name.IsPresent() ? station->Name.Text() : id;
                band.a = color.a;
                band.r = color.r;
                band.g = color.g;
                band.b = color.b;
                // A band that starts late starts where it is first met.
                bands.push_back(std::move(band));
                totals.push_back(0);
                found = byId.emplace(id, bands.size() - 1).first;
            }
            totals[found->second] =
                station->FrontBufInventory + station->WorkInBufInventory + station->BackBufInventory;
        }
        pass(row.Time);
        if (x + 1 == rows.size())
            pass(end);
    }
    return bands;
}

// Measures each rise from the entry where the previous highest count was first seen, so waiting
// time counts. With 10 at 0 s, 10 again at 50 s and 12 at 100 s the rate is 2 / 100 * 28800 = 576.
double CalcMaxOperationRateOfVelocity(const List<models::StatusLog>& log)
{
    const models::StatusLog* reference = nullptr;
    double best = 0;
    for (const models::StatusLog& entry : log) {
        if (!entry.Production)
            continue;
        if (!reference) {
            reference = &entry;
            continue;
        }
        if (*entry.Production > *reference->Production) {
            const double span = entry.Time - reference->Time;
            if (span > 0)
                best = std::max(best, (*entry.Production - *reference->Production) / span);
            reference = &entry;
        }
    }
    return best * EIGHT_HOURS;
}

// The loop runs on to row 0 and overwrites `gauge`, so the earliest usable row decides. With 10 at
// 0 s, 30 at 3600 s and a maxVelocity of 320 it gives 20 / 3600 * 28800 / 320 * 100 = 50.
double VelocityGauge(const StatusRows& rows, int index, double maxVelocity)
{
    if (index < 0 || index >= static_cast<int>(rows.size()) || !rows[static_cast<std::size_t>(index)].Production)
        return 0;
    const StatusRow& selected = rows[static_cast<std::size_t>(index)];
    double gauge = 0;
    for (int j = index; j >= 0; --j) {
        const StatusRow& row = rows[static_cast<std::size_t>(j)];
        if (!row.Production || *row.Production == *selected.Production)
            continue;
        const double span = selected.Time - row.Time;
        if (span != 0 && maxVelocity > 0)
            gauge = (*selected.Production - *row.Production) / span * EIGHT_HOURS / maxVelocity * 100.0;
    }
    return gauge;
}

std::string MaxRateText(const StatusRows& rows, std::optional<double> StatusRow::*field)
{
    std::optional<double> best;
    for (const StatusRow& row : rows)
        if (const std::optional<double>& value = row.*field; value && (!best || *value > *best))
            best = value;
    return best ? FixedText(*best, 0) + "%" : std::string("-");
}

// Unlike the bands of AddDataPoint_Buffer, which keep the last total of an absent station, this
// adds just the stations listed in the row.
int MaxStockCount(const StatusRows& rows)
{
    int best = 0;
    for (const StatusRow& row : rows) {
        int total = 0;
        for (const models::StaticItemLog* station : row.Stations)
            total += station->FrontBufInventory + station->WorkInBufInventory + station->BackBufInventory;
        best = std::max(best, total);
    }
    return best;
}

// The clamp comes before the cast because converting a double beyond the integer type's range is
// undefined. Truncation goes toward zero, so -1.5 becomes -1.
std::string TimeText(double seconds)
{
    const double clipped = std::clamp(seconds, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                      static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return DurationText(static_cast<long long>(std::trunc(clipped)));
}

} // namespace quorvik::app::CockpitSeries
