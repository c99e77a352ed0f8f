/*
 * Turns the kept history into one result record per status. The entries are compacted first, and
 * the model's clock ends the last one. Each kind of status then fills only the fields that mean
 * something for it, with process details looked up through the labels and loaded parts taken from
 * the load records in step.
 */
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/process_labels.h"
#include "engine/elements/records/status_kind.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

// Results tell an absent text from an empty one, so an empty one is replaced by a default symbol.
Symbol absentIfEmpty(Symbol text)
{
    return text.IsEmpty() ? Symbol() : text;
}

void setProcess(models::StatusInfo& record, const ProcessLabel& label, models::IdText order,
                std::span<const Symbol> devices)
{
    record.Process = label.Process;
    record.IsToolingActivity = label.IsIncidental;
    record.Tooling = label.Tooling;
    record.ToolingOperation = label.ToolingOperation;
    // An incidental process only serves another one, so it carries no order of its own.
    if (!label.IsIncidental)
        record.Order = order;
    record.DeviceIds.Append(devices);
}

} // namespace

List<models::StatusInfo> HistoricalData::CreateStatuses(CpnModel& model, models::StatusNames names, bool withOrder)
{
    failUnlessKept();
    const double endTime = model.SystemClock();
    compact(names, withOrder, endTime);

    const StatusKinds kinds(names);
    ProcessLabels labels(model);
    int loadIndex = 0;
    // Sized after compaction, so that records and entries share one index.
    List<models::StatusInfo> records(_entries.size());
    for (int index = 0; index < _entries.Count(); ++index) {
        const Entry& entry = _entries[index];
        models::StatusInfo& record = records[index];
        record.Status = entry.Code;
        record.SpanTime = spanOf(index, endTime);

        const auto addPlace = [&] { record.Place = absentIfEmpty(model.GetOutputId(entry.Place)); };
        const auto addProcess = [&] {
            // Without orders an absent symbol is passed, as the entry may still hold the order of
            // just the first work merged into it.
            if (!entry.ProcessId.IsEmpty())
                setProcess(record, labels.Of(entry.ProcessId), withOrder ? entry.Order : Symbol(), devicesOf(entry));
        };

        switch (const StatusKind kind = kinds[entry.Code]) {
        case StatusKind::Work:
        case StatusKind::Maintenance:
            // Merging added up the reports, so three equal neighbours reported once each give 3.
            record.ExecutedNumber = entry.Number;
            addPlace();
            // A maintenance with a label of its own, such as an off-line set-up, serves no process.
            if (kind == StatusKind::Work || entry.Attribute.IsEmpty())
                addProcess();
            break;
        case StatusKind::Idle:
            record.Attribute = absentIfEmpty(entry.Attribute);
            addPlace();
            addProcess();
            break;
        case StatusKind::Load:
            record.Place = model.GetOutputId(entry.Place);
            // The index moves on for load entries alone. A load without a finished record keeps
            // its place and span but lists no parts.
            if (loadIndex < _loads.Count())
                for (const auto& [key, count] : _loads.At(loadIndex++))
                    record.LoadedParts.Add(key, count);
            break;
        case StatusKind::Failure:
        case StatusKind::Pause:
        case StatusKind::DayOff:
            addPlace();
            break;
        case StatusKind::PlannedMaintenance:
            record.Attribute = absentIfEmpty(entry.Attribute);
            break;
        // Nothing beyond the status and its span is reported for these.
        case StatusKind::Passing:
        case StatusKind::Other:
            break;
        }
    }
    return records;
}

} // namespace quorvik::engine
