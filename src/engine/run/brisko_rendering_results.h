#pragma once

#include "engine/run/br_static_data.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvik::engine {

/// The hourly output of a study over its runs.
struct ProductionRenderingResult
{
    std::string ProductAvg;
    std::string ProductMin;
    std::string ProductMax;
    std::int32_t ProductMinNumber = 0;
    std::int32_t ProductMaxNumber = 0;
};

/// The operation rate and mean buffer inventory of one station over the runs of a study.
struct StationRenderingResult
{
    std::string StationName;
    std::string OpRateAvg;
    std::string OpRateMin;
    std::string OpRateMax;
    std::string OpRateMinNumber;
    std::string OpRateMaxNumber;
    std::string InventAvg;
    std::string InventMin;
    std::string InventMax;
    std::optional<std::string> InventMinNumber;
    std::optional<std::string> InventMaxNumber;
};

/// The averaged results of all runs read so far, as the study dialog shows and copies them and quorvik-sim writes
/// them. They are built from the statistics in the order in which the runs were read, so that runs made side by side
/// and read in the order of the study give the same figures as runs made one after another.
struct BriskoRenderingResults
{
    std::vector<ProductionRenderingResult> ProductionRenderingResults;
    std::vector<StationRenderingResult> StationRenderingResults;
    /// Worker label and its average operation rate, in order of first appearance.
    BROrderedDictionary<std::string> WorkerOpRateAvg;

    /// Averages, minima and maxima over every completely read run of the statistics.
    static BriskoRenderingResults Build(const BRStaticData& data);

    /// The summary for the clipboard: the average output, a header, then each station's and worker's average
    /// operation rate, tab-separated, every line ended by CR LF.
    std::string ClipboardText() const;

    /// The whole table as quorvik-sim writes it: how many runs were read, the hourly output, then each station and
    /// each worker, tab-separated with a header line to each block, every line ended by CR LF.
    std::string TableText(int runsRead) const;

    /// The line that heads the table in quorvik-sim's file and says what it is: a study of so many runs, with the
    /// seeds counted on from the first, or each run's own when there is no first.
    static std::string StudyTitle(int runs, const std::optional<int>& firstSeed);
};

} // namespace quorvik::engine
