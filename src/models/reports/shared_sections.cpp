/*
 * Builds report text by appending rows to a string that the caller owns, next to small
 * calculations on sampled values. A table or chart writes a heading row and a value row from one
 * sequence, so that the columns of both agree. The cost report gathers its rows in any order and
 * puts them in order only when its text is asked for.
 */
#include "models/reports/shared_sections.h"

#include "base/collation.h"
#include "base/rounding.h"
#include "models/reports/report_text.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace quorvik::models {

namespace {

// Sorts the list it is given and not a copy, which is why CostReport::Text is not const: its row
// lists stay sorted afterwards.
void appendSortedLines(std::string& text, List<std::string>& lines)
{
    std::sort(lines.begin(), lines.end(), CollationLess());
    for (const std::string& line : lines)
        AppendLine(text, line);
}

} // namespace

double SampleTime(const List<double>& times, int sample)
{
    // A run that ended at 74 s may carry its end as 74.00000000000004 s; it ended in the 74th second, not the 75th.
    return sample == times.Count() - 1 ? TolerantCeiling(times[sample]) : times[sample];
}

bool WasEverStocked(const List<int>& samples)
{
    return std::any_of(samples.begin(), samples.end(), [](int count) { return count > 0; });
}

double Average(const List<double>& values)
{
    // The 0.0 makes the sum a double. With a plain 0, accumulate would cut off the fraction after
    // each addition.
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / values.Count();
}

void OutputDetailStatusRateTable(std::string& text, std::string_view label, const SlotMap<std::string, double>& totals)
{
    // The leading comma leaves the first column free above the label.
    List<std::string> keys = totals.Keys();
    std::sort(keys.begin(), keys.end(), CollationLess());
    for (const std::string& key : keys)
        Append(text, ',', key);
    Append(text, LINE_BREAK, Quoted(label));
    for (const std::string& key : keys)
        Append(text, ',', totals.At(key));
}

void AppendToolingChart(std::string& text, std::string_view label, const List<StatusInfo>& stays)
{
    for (const StatusInfo& stay : stays)
        Append(text, ',', stay.Place == "FREE"_sym ? stay.Place.Text() : Quoted(stay.Place.Text()));
    Append(text, LINE_BREAK, Quoted(label));
    for (const StatusInfo& stay : stays)
        Append(text, ',', stay.SpanTime);
}

std::string CostReport::Text()
{
    // This changes the headings only; the rows must already carry the layout id themselves.
    const std::string_view layoutColumn = HasLayoutColumn ? "[LayoutId]," : "";
    std::string text;
    AppendLine(text, "##Project");
    AppendLine(text, Project, LINE_BREAK);
    AppendLine(text, "##Simulation Period(sec)");
    AppendLine(text, Period, LINE_BREAK);
    AppendLine(text, "##Production Volume");
    AppendLine(text, "[Product],[Production]");
    AppendLine(text, ProductionVolume);

    AppendLine(text, "##Process Information");
    AppendLine(text, layoutColumn,
               "[Product],[Process],[Station],[Assignments],[Required Number],[ActualProduction],[ProcessTime(sec)]");
    appendSortedLines(text, ProcessRows);
    AppendLine(text);

    AppendLine(text, "##Indirect Operation Average Time");
    AppendLine(text, layoutColumn,
               "[Product],[Process],[NextProcess],[WaitMoveTime(sec)],[MoveTime(sec)],[WaitProcessTime(sec)]");
    appendSortedLines(text, IndirectRows);
    return text;
}

} // namespace quorvik::models
