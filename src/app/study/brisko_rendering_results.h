#pragma once

#include "app/study/br_static_data.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorvik::app {

/// The hourly output of a study over its runs.
struct ProductionRenderingResult
{
    QString ProductAvg;
    QString ProductMin;
    QString ProductMax;
    std::int32_t ProductMinNumber = 0;
    std::int32_t ProductMaxNumber = 0;
};

/// The operation rate and mean buffer inventory of one station over the runs of a study.
struct StationRenderingResult
{
    QString StationName;
    QString OpRateAvg;
    QString OpRateMin;
    QString OpRateMax;
    QString OpRateMinNumber;
    QString OpRateMaxNumber;
    QString InventAvg;
    QString InventMin;
    QString InventMax;
    std::optional<QString> InventMinNumber;
    std::optional<QString> InventMaxNumber;
};

/// The averaged results of all runs read so far, as the study dialog shows and copies them.
struct BriskoRenderingResults
{
    std::vector<ProductionRenderingResult> ProductionRenderingResults;
    std::vector<StationRenderingResult> StationRenderingResults;
    /// Worker label and its average operation rate, in order of first appearance.
    BROrderedDictionary<QString> WorkerOpRateAvg;

    /// Averages, minima and maxima over every completely read run of the statistics.
    static BriskoRenderingResults Build(const BRStaticData& data);

    /// The summary for the clipboard: the average output, a header, then each station's and worker's average
    /// operation rate, tab-separated, every line ended by CR LF.
    QString ClipboardText() const;
};

} // namespace quorvik::app
