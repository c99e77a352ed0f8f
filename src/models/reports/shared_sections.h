#pragma once

#include "base/list.h"
#include "base/slot_map.h"
#include "models/results/status_info.h"

#include <optional>
#include <string>
#include <string_view>

// The pieces that the result's reports have in common with the texts that the engine's own records write.

namespace quorvik::models {

/// The time that heads a row of a time course. The run may end between two seconds: the last one is rounded up.
double SampleTime(const List<double>& times, int sample);
bool WasEverStocked(const List<int>& samples);
/// 0 for an empty list.
double Average(const List<double>& values);

/// Appends the two rows of a detail rate table, sorted by key, without ending the second.
void OutputDetailStatusRateTable(std::string& text, std::string_view label, const SlotMap<std::string, double>& totals);
/// Appends the two rows that chart the stays of one tool, without ending the second.
void AppendToolingChart(std::string& text, std::string_view label, const List<StatusInfo>& stays);

/// The cost report, collected row by row.
struct CostReport
{
    std::string Text();

    std::optional<std::string> Project;
    double Period = 0;
    /// Finished lines.
    std::string ProductionVolume;
    /// Whether the rows begin with a layout id.
    bool HasLayoutColumn = false;
    List<std::string> ProcessRows;
    List<std::string> IndirectRows;
};

} // namespace quorvik::models
