/*
 * Records the production per product at sample instants, integrates the number of parts over time,
 * and writes the time courses as comma-separated report sections. A product needs its column
 * before counts can be appended, and the logged times determine the rows. The inventory integral
 * is independent of the samples and advances only when the number of parts changes.
 */
#include "engine/elements/records/time_shift_data.h"

#include "base/text.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/support/collection_tools.h"
#include "models/reports/report_text.h"
#include "models/reports/shared_sections.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

/// Per property in the order of first appearance, its value in each sample; empty where a sample lacks it.
SlotMap<std::string, List<std::string>> parseProperties(const List<std::string>& samples)
{
    SlotMap<std::string, List<std::string>> properties;
    for (int sample = 0; sample < samples.Count(); ++sample) {
        for (const std::string& item : Split(samples[sample], ',')) {
            const List<std::string> nameAndValue = Split(item, ':');
            // An item without a colon has no value and is skipped.
            if (nameAndValue.Count() < 2)
                continue;
            List<std::string>& values = properties.GetOrAdd(nameAndValue[0]);
            // Sizes the column for all samples at once, so that those lacking the property stay
            // empty. "Charge:80,Speed:1.5" followed by "Charge:75" gives Charge the values 80 and
            // 75, and Speed 1.5 and an empty text.
            values.resize(samples.size());
            values[sample] = nameAndValue[1];
        }
    }
    return properties;
}

} // namespace

TimeShiftData::TimeShiftData(List<double> times, SlotMap<Symbol, List<int>> volumes,
                             SlotMap<Symbol, List<std::string>> resultOfPlugIn, double preTime, double preCount,
                             double intInventory)
    : _times(std::move(times)), _volumes(std::move(volumes)), _resultOfPlugIn(std::move(resultOfPlugIn)),
      _pretime(preTime), _preCount(preCount), _intInventory(intInventory)
{
}

List<std::pair<Symbol, List<int>>> TimeShiftData::SortedVolumes() const
{
    return Tools::SortToKeyValuePairs(_volumes);
}

void TimeShiftData::SetProductKey(Symbol key)
{
    _volumes.GetOrAdd(key);
}

void TimeShiftData::SetProduction(Symbol key, int count)
{
    _volumes.At(key).push_back(count);
}

void TimeShiftData::CalcIntInventory(int count, double time)
{
    // Leaves _pretime alone, so the time spent at an unchanged count is added in one piece at the
    // next change.
    if (count == _preCount)
        return;
    // The stretch that ends now is weighted with the old count, so this must precede the update of
    // _preCount. With 5 parts since 10, a change to 7 at 30 adds 20 * 5 = 100. A second change at
    // the same instant adds nothing and just replaces the count.
    if (time > _pretime) {
        _intInventory += (time - _pretime) * _preCount;
        _pretime = time;
    }
    _preCount = count;
}

void TimeShiftData::SetString(std::string& text, const LoadingPlan& plan) const
{
    models::AppendLine(text, "$$Time Course of the Production");
    if (plan.IsRegistered()) {
        // This row, the header and the samples all walk _volumes in the same order, which keeps
        // the columns aligned.
        for (const auto& [key, counts] : _volumes)
            models::Append(text, ',', models::Quoted(plan.GetSerialProduct(key).Text()));
        models::AppendLine(text);
    }
    text += "Time";
    for (const auto& [key, counts] : _volumes)
        models::Append(text, ',', models::Quoted(key.Text()));
    models::AppendLine(text);

    for (int sample = 0; sample < _times.Count(); ++sample) {
        models::Append(text, models::SampleTime(_times, sample));
        // A column shorter than the time list repeats its last count: with counts 3 and 5, sample
        // 4 reads index min(4, 1) and prints 5. A product that was never counted prints 0.
        for (const auto& [key, counts] : _volumes)
            models::Append(text, ',', counts.empty() ? 0 : counts[std::min(sample, counts.Count() - 1)]);
        models::AppendLine(text);
    }
    models::AppendLine(text);
}

std::string TimeShiftData::SetPlugInString() const
{
    std::string agentRow;
    std::string propertyRow;
    List<List<std::string>> columns;
    for (const auto& [agent, samples] : _resultOfPlugIn) {
        // Both heading rows and `columns` grow together, one entry per property, so the agent's
        // name is repeated above each of its properties.
        for (const auto& [property, values] : parseProperties(samples)) {
            models::Append(agentRow, ',', agent);
            models::Append(propertyRow, ',', property);
            // Fits the column to the logged times, so that values[sample] below stays in range
            // even when an agent has fewer samples.
            columns.emplace_back(values).resize(_times.size());
        }
    }

    std::string text;
    models::AppendLine(text, "$$Time Course of Agent Property");
    models::AppendLine(text, agentRow);
    models::AppendLine(text, propertyRow);
    for (int sample = 0; sample < _times.Count(); ++sample) {
        models::Append(text, models::SampleTime(_times, sample));
        for (const List<std::string>& values : columns)
            models::Append(text, ',', values[sample]);
        models::AppendLine(text);
    }
    models::AppendLine(text);
    return text;
}

} // namespace quorvik::engine
