/*
 * Files incidental processes by their trigger key and keeps, beside them, how many of each tooling
 * must be set for the work. Add maintains both tables, and lookups and cloning read them. The
 * three report methods walk the processes through forEachProcess, so that header, recorded
 * statuses and saved text line up column by column.
 */
#include "engine/elements/production/work_units/inc_process_table.h"

#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

/// In the order of the report's columns.
template <class Visit>
void forEachProcess(const SlotMap<IncProcessKey, IncProcessList>& table, Visit visit)
{
    for (const auto& [key, processes] : table) {
        for (const Ptr<IncidentalProcess>& process : processes)
            visit(*process);
    }
}

} // namespace

// The required toolings depend on the order of calls. Setting 2 and then 3 of a tooling requires
// 3, and releasing 1 before the work then leaves 2; a release added before its set takes nothing
// off.
void IncProcessTable::Add(IncidentalProcess& process)
{
    _incProcTable.GetOrAdd(process.Key()).push_back(process);
    if (!process.Tooling || process.Tooling->Quantity < 1)
        return;
    if (process.Operation == OperateCode::SET)
        addRequireTooling(*process.Tooling);
    else if (process.Operation == OperateCode::RELEASE)
        removeRequireTooling(process.StartCode, *process.Tooling);
}

Ptr<const IncProcessList> IncProcessTable::GetStartupConditionProcesses(IncProcessKey key) const
{
    return _incProcTable.Find(key);
}

void IncProcessTable::collectProcesses(std::span<const IncProcessKey> keys, IncProcessList& processes) const
{
    // Processes come out in the order of the keys, and within a key in the order they were added.
    // A key given twice yields its processes twice.
    for (const IncProcessKey key : keys) {
        if (const auto filed = _incProcTable.Find(key))
            processes.Append(*filed);
    }
}

Ref<IncProcessTable> IncProcessTable::Clone(const SlotMap<Symbol, Ref<IncidentalProcess>>& clonedProcesses) const
{
    auto copy = MakeRef<IncProcessTable>();
    forEachProcess(_incProcTable, [&](const IncidentalProcess& process) {
        // The clones are looked up by id, so the given map must hold one for each process filed
        // here.
        copy->_incProcTable.GetOrAdd(process.Key()).push_back(clonedProcesses.At(process.Id));
    });
    // Toolings are keyed by id and can be copied as they are. Adding them up again in table order
    // could give other numbers than the order in which the processes were first added.
    copy->_requireToolings = _requireToolings;
    return copy;
}

void IncProcessTable::CreateActiviesHeader(std::string& text) const
{
    forEachProcess(_incProcTable, [&](const IncidentalProcess& process) {
        const std::string tooling =
            process.Tooling ? fmt::format("{}-{}", process.Tooling->Name, process.Tooling->Quantity) : "-";
        text += fmt::format("{}-{}-{},", ToString(process.StartCode), ToString(process.Operation), tooling);
    });
}

void IncProcessTable::OutputIncProcStatuses(Station& station, double now) const
{
    forEachProcess(_incProcTable, [&](const IncidentalProcess& process) {
        // Each call appends one status per process to the process's own place, stamped by the
        // caller's time.
        process.Place->Statuses.push_back(station.GetActivityStatusCode(process.Id, process.Place, now));
    });
}

void IncProcessTable::SavePlaceStatuses(int index, std::string& text) const
{
    // The index picks one recorded status, so each place must already hold more than that many.
    forEachProcess(_incProcTable,
                   [&](const IncidentalProcess& process) { text += ToString(process.Place->Statuses[index]) + ","; });
}

void IncProcessTable::addRequireTooling(const Part& tooling)
{
    int& required = _requireToolings.GetOrAdd(tooling.Id);
    // Several processes that set the same tooling share it, so the largest quantity counts, not
    // the sum.
    required = std::max(required, tooling.Quantity);
}

void IncProcessTable::removeRequireTooling(StartupCode code, const Part& tooling)
{
    // Only a tooling that comes off before the work is not needed for it.
    if (code != StartupCode::StartWork && code != StartupCode::ProductChanged &&
        code != StartupCode::ProductChangedOrATH)
        return;
    // A tooling that was not required counts as 0. Entries that fall to 0 or below are removed, so
    // the table holds positive quantities only.
    const int remaining = _requireToolings.ValueOr(tooling.Id, 0) - tooling.Quantity;
    if (remaining > 0)
        _requireToolings.Set(tooling.Id, remaining);
    else
        _requireToolings.Remove(tooling.Id);
}

} // namespace quorvik::engine
