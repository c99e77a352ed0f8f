/*
 * Turns the statistics gathered from the runs of a study into formatted averages, minima and
 * maxima, and lays these out as tab-separated text. Build first collects one figure per run for
 * the output and for each station and worker, then condenses each list into a spread and formats
 * it as strings. The text methods work on those finished strings and compute no figures again. Run
 * order matters throughout, because a position in a list becomes the run number that is shown.
 */
#include "engine/run/brisko_rendering_results.h"

#include "base/number_text.h"
#include "engine/run/brisko_manager.h"
#include "engine/run/study_runs.h"

#include <algorithm>
#include <numeric>
#include <string_view>

namespace quorvik::engine {

namespace {

constexpr double SECONDS_PER_HOUR = 3600;
constexpr int RESULT_DECIMALS = 2;
constexpr const char* LINE_END = "\r\n";

/// The mean, the extremes and the positions (from 1) of their first occurrences.
struct Spread
{
    double Mean = 0;
    double Min = 0;
    double Max = 0;
    int MinNumber = 0;
    int MaxNumber = 0;

    // An empty list gives zeros throughout, and the number 0 then stands for no run, since real
    // positions start at 1. For example, {4, 2, 2, 6} gives mean 3.5, least 2 at number 2 and most
    // 6 at number 4.
    static Spread Of(const std::vector<double>& values)
    {
        Spread spread;
        if (values.empty())
            return spread;
        // The start value must be 0.0: with an integer 0 the sum would be kept as an integer and
        // lose its fractions.
        spread.Mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
        // Ties go to the earliest run; a rate that is not a number never wins a comparison.
        std::size_t minIndex = 0;
        std::size_t maxIndex = 0;
        for (std::size_t i = 1; i < values.size(); ++i) {
            if (values[i] < values[minIndex])
                minIndex = i;
            if (values[i] > values[maxIndex])
                maxIndex = i;
        }
        spread.Min = values[minIndex];
        spread.Max = values[maxIndex];
        spread.MinNumber = static_cast<int>(minIndex) + 1;
        spread.MaxNumber = static_cast<int>(maxIndex) + 1;
        return spread;
    }
};

// Rounding happens here, after the averaging, so that rounded figures do not enter a mean.
std::string ResultText(double value)
{
    return FixedText(value, RESULT_DECIMALS);
}

std::string RunNumber(int position)
{
    return BriskoManager::AddOrdinal(position);
}

/// Lists of values per label, labels in order of first appearance.
class LabelledValues
{
public:
    // Searches the labels one by one instead of sorting them, which keeps the order of first
    // appearance that the rows of the result take over.
    void Append(const std::string& label, double value)
    {
        for (auto& [known, values] : _lists)
            if (known == label) {
                values.push_back(value);
                return;
            }
        _lists.push_back({label, {value}});
    }

    // The pointer leads into the list itself and may dangle after the next Append of a new label,
    // so look values up once all are collected, as Build does.
    const std::vector<double>* Find(const std::string& label) const
    {
        for (const auto& [known, values] : _lists)
            if (known == label)
                return &values;
        return nullptr;
    }

    auto begin() const { return _lists.begin(); }
    auto end() const { return _lists.end(); }

private:
    std::vector<std::pair<std::string, std::vector<double>>> _lists;
};

/// The parts an hour over the time the run went on. The series begins with the count at the clock the run began at,
/// which is not 0 for a run that begins later on the clock.
double HourlyOutput(const std::vector<BRTimeProduction>& series)
{
    // Taking the first or last element of an empty vector is undefined, so a run without samples
    // counts as 0 an hour.
    if (series.empty())
        return 0;
    const BRTimeProduction& last = series.back();
    // The last count is spread over the time between the first and the last sample: 40 parts with
    // samples from 1800 to 9000 seconds give 40 * 3600 / 7200 = 20 an hour.
    return last.Production * SECONDS_PER_HOUR / (last.Time - series.front().Time);
}

} // namespace

BriskoRenderingResults BriskoRenderingResults::Build(const BRStaticData& data)
{
    std::vector<double> outputs;
    LabelledValues stationRates;
    LabelledValues workerRates;
    LabelledValues inventories;
    for (const std::string& run : data.ChartNames) {
        // Each run adds exactly one output, even an empty one, so that positions in this list
        // match those in ChartNames.
        outputs.push_back(HourlyOutput(data.TimeProductions.At(run)));
        for (const BRStationOperationRate& row : data.OperationRate.At(run))
            stationRates.Append(row.Station, row.GetOperationRate());
        for (const BRWorkerOperationRate& row : data.WorkerOperationRate.At(run))
            workerRates.Append(row.Worker, row.GetOperationRate());
        for (const auto& [station, series] : data.TimeInventories.At(run)) {
            // A series without samples has no mean; it adds nothing rather than a made-up zero.
            if (series.empty())
                continue;
            // A run adds its mean over the samples, each weighing the same: 2, 4 and 9 add 5. The
            // least and most inventory of a station are therefore extremes of run means, not of
            // single samples.
            double total = 0;
            for (const BRTimeInventory& point : series)
                total += point.Inventory;
            inventories.Append(station, total / static_cast<double>(series.size()));
        }
    }

    BriskoRenderingResults results;
    // The operation rates decide which stations get a row and in what order; inventories are
    // looked up by name for those rows.
    for (const auto& [station, rates] : stationRates) {
        StationRenderingResult row;
        row.StationName = station;
        const Spread rate = Spread::Of(rates);
        row.OpRateAvg = ResultText(rate.Mean);
        row.OpRateMin = ResultText(rate.Min);
        row.OpRateMax = ResultText(rate.Max);
        row.OpRateMinNumber = RunNumber(rate.MinNumber);
        row.OpRateMaxNumber = RunNumber(rate.MaxNumber);
        const std::vector<double>* inventory = inventories.Find(station);
        // Without inventory figures the three amounts read as zero, while the run numbers stay
        // unset and TableText leaves their cells empty.
        const Spread held = inventory ? Spread::Of(*inventory) : Spread{};
        row.InventAvg = ResultText(held.Mean);
        row.InventMin = ResultText(held.Min);
        row.InventMax = ResultText(held.Max);
        if (inventory) {
            row.InventMinNumber = RunNumber(held.MinNumber);
            row.InventMaxNumber = RunNumber(held.MaxNumber);
        }
        results.StationRenderingResults.push_back(std::move(row));
    }
    for (const auto& [worker, rates] : workerRates)
        results.WorkerOpRateAvg.Add(worker, ResultText(Spread::Of(rates).Mean));

    // The production row is added even when no run was read, with zero figures and run number 0.
    // Its run numbers stay plain integers, unlike the station rows, whose numbers are labels from
    // RunNumber.
    const Spread output = Spread::Of(outputs);
    results.ProductionRenderingResults.push_back(
        {ResultText(output.Mean), ResultText(output.Min), ResultText(output.Max), output.MinNumber, output.MaxNumber});
    return results;
}

std::string BriskoRenderingResults::ClipboardText() const
{
    std::string text;
    // Before the first run there is no production row; the first line then stays empty.
    if (!ProductionRenderingResults.empty())
        text += ProductionRenderingResults.front().ProductAvg;
    text += LINE_END;
    text += "Station/Worker\tOperating Rate";
    text += LINE_END;
    for (const StationRenderingResult& row : StationRenderingResults)
        text += row.StationName + '\t' + row.OpRateAvg + LINE_END;
    for (const auto& [worker, average] : WorkerOpRateAvg)
        text += worker + '\t' + average + LINE_END;
    return text;
}

std::string BriskoRenderingResults::TableText(int runsRead) const
{
    // The cells are views, so temporaries such as those from std::to_string must outlive the call;
    // they do, as each lasts until the end of the full expression that calls this.
    const auto line = [](std::initializer_list<std::string_view> cells) {
        std::string text;
        for (const std::string_view& cell : cells) {
            // Compares addresses, not contents, to find the first cell; by content, a later cell
            // equal to the first would lose its tab. The loop must therefore take its cells by
            // reference.
            if (&cell != cells.begin())
                text += '\t';
            text += cell;
        }
        return text + std::string(LINE_END);
    };
    std::string text = line({"Runs read", std::to_string(runsRead)});
    text += LINE_END;
    text += line({"Parts an hour", "Least", "Run", "Most", "Run"});
    for (const ProductionRenderingResult& row : ProductionRenderingResults)
        text += line({row.ProductAvg, row.ProductMin, std::to_string(row.ProductMinNumber), row.ProductMax,
                      std::to_string(row.ProductMaxNumber)});
    text += LINE_END;
    text +=
        line({"Station", "Operating rate", "Least", "Run", "Most", "Run", "Inventory", "Least", "Run", "Most", "Run"});
    for (const StationRenderingResult& row : StationRenderingResults)
        text += line({row.StationName, row.OpRateAvg, row.OpRateMin, row.OpRateMinNumber, row.OpRateMax,
                      row.OpRateMaxNumber, row.InventAvg, row.InventMin, row.InventMinNumber.value_or(""),
                      row.InventMax, row.InventMaxNumber.value_or("")});
    text += LINE_END;
    text += line({"Worker", "Operating rate"});
    for (const auto& [worker, average] : WorkerOpRateAvg)
        text += line({worker, average});
    return text;
}

// The run index given to SeedOf counts from 0, so the last of 5 runs has index 4. The closing line
// end lets the table follow directly.
std::string BriskoRenderingResults::StudyTitle(int runs, const std::optional<int>& firstSeed)
{
    std::string title = "Averages of a line study of " + std::to_string(runs) + (runs == 1 ? " run" : " runs");
    if (!firstSeed)
        title += ", each with a seed drawn for it";
    else if (runs == 1)
        title += ", seed " + std::to_string(*firstSeed);
    else
        title +=
            ", seeds " + std::to_string(*firstSeed) + " to " + std::to_string(*StudyRuns::SeedOf(firstSeed, runs - 1));
    return title + LINE_END;
}

} // namespace quorvik::engine
