/*
 * Turns the gathered cost figures into result records and into a text report. Both outputs walk
 * the processes product by product in the order of the model's bill of materials, and pass over
 * those without gathered data. OutputCostData makes sure that result records exist before it fills
 * them, since the figures of one process are also written into the records of its predecessors.
 * ToString needs no result records and builds its rows straight from the gathered data.
 */
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/model/cpn_model.h"
#include "models/reports/report_text.h"
#include "models/reports/shared_sections.h"
#include "models/results/rendering_result.h"

#include <algorithm>
#include <utility>

namespace quorvik::engine {

namespace {

/// Visits the product name and the id of every process, product by product.
template <typename Visit>
void forEachProcess(CpnModel& model, Visit visit)
{
    for (const auto& [name, product] : model.Pbom().Products())
        for (const Symbol processId : product->ProcessIds())
            visit(name, processId);
}

std::string processLabel(const PBOM& bom, Symbol processId)
{
    return models::NameWithId(bom.InquireName(processId), bom.InquireProductionProcessId(processId));
}

/// A text for each device assigned to the placement, group by group.
template <typename Describe>
List<std::string> describeMembers(const Placement& placement, Describe describe)
{
    List<std::string> texts;
    // A placement without an assignment gives an empty list.
    if (const Ptr<Assignment> assignment = placement.ActivityAssignment())
        for (const auto& [group, members] : assignment->GroupMembers)
            for (const Ptr<Device> device : members.Devices)
                texts.push_back(describe(*group, *device));
    return texts;
}

std::string memberText(const WorkingHourGroup& group, const Device& device)
{
    constexpr int MEMBER_FIELD = 1;
    const std::string& id = device.Id().Text();
    // The whole id stands in when it lacks the wanted field.
    return fmt::format("{}.{}({})", group.Name(), device.Name(), models::FindTabField(id, MEMBER_FIELD).value_or(id));
}

// No assignment gives no value instead of zero. The result record keeps that difference, while the
// report row prints 0.
std::optional<int> headcountOf(const Placement& placement)
{
    const Ptr<Assignment> assignment = placement.ActivityAssignment();
    return assignment ? std::optional(assignment->Headcount) : std::nullopt;
}

PlacementList placementsOf(CpnModel& model, Symbol processId, Ptr<Station> station)
{
    // A missing list becomes an empty one, so callers can loop over the result without a check.
    const Ptr<const PlacementList> placements = model.EngineeringBom().GetProcessPlacements(processId, station);
    return placements ? *placements : PlacementList();
}

void appendDirectString(CpnModel& model, Symbol product, Symbol processId, const List<WorkData>& works,
                        List<std::string>& rows)
{
    const auto deviceKey = [](const WorkingHourGroup&, const Device& device) { return device.DeviceKey(); };
    for (const WorkData& work : works) {
        const Ptr<Station> station = model.GetStation(work.Station);
        // Work is recorded per station, not per placement, so each placement's row repeats the
        // station's totals. With two placements and an output of 10, two rows show 10 each, and
        // adding up the rows would count the output twice.
        for (const auto& placement : placementsOf(model, processId, station))
            rows.push_back(models::JoinFields(',', product, processLabel(model.Pbom(), processId),
                                              models::NameWithId(station->Name(), work.Station),
                                              models::JoinItems('&', describeMembers(*placement, deviceKey)),
                                              headcountOf(*placement).value_or(0), work.OutputCount, work.WorkTime));
    }
}

bool compareIndirectTimes(const IndirectTime& a, const IndirectTime& b)
{
    return a.PreProcess < b.PreProcess;
}

// Sorts the caller's list itself, not a copy, so making the report also reorders the gathered
// entries. The search for an entry compares predecessors one by one and does not depend on their
// order.
void appendIndirectString(const PBOM& bom, Symbol product, Symbol processId, List<IndirectTime>& times,
                          List<std::string>& rows)
{
    // Entries with equal predecessors keep the order in which they were gathered.
    std::stable_sort(times.begin(), times.end(), compareIndirectTimes);
    for (const IndirectTime& from : times)
        rows.push_back(models::JoinFields(',', product, processLabel(bom, from.PreProcess),
                                          processLabel(bom, processId), from.ToString()));
}

} // namespace

void CostCalcData::SetProcessInfo(Symbol processId, Ref<models::ProcessInfo> info)
{
    _processInfos.Set(processId, std::move(info));
}

void CostCalcData::OutputCostData(CpnModel& model, models::RenderingResult& result)
{
    // Records are made only while none is named. Naming a single one beforehand therefore means
    // that none is made for the other processes.
    if (_processInfos.IsEmpty())
        createProcessInfos(model, result);
    forEachProcess(model, [&](Symbol, Symbol processId) {
        if (const Ptr<ProcessData> data = _procList.Find(processId))
            outputCostProcessInfo(model, processId, *data);
    });
}

void CostCalcData::createProcessInfos(CpnModel& model, models::RenderingResult& result)
{
    // Runs through all processes before any figure is written, because a process may write into
    // the record of a predecessor that comes later in the walk.
    const PBOM& bom = model.Pbom();
    forEachProcess(model, [&](Symbol product, Symbol processId) {
        const auto info = MakeRef<models::ProcessInfo>(product, bom.InquireProductionProcessId(processId),
                                                       bom.InquireName(processId));
        info->LayoutId = bom.InquireLayoutId(processId);
        SetProcessInfo(processId, info);
        // The summary and the lookup table refer to the same record, so figures filled in
        // afterwards through the table show up in the result.
        result.Summary.Processes.push_back(info);
    });
}

void CostCalcData::outputCostProcessInfo(CpnModel& model, Symbol processId, const ProcessData& data)
{
    // Handling is measured as parts arrive, but reported with the process that they come from.
    const PBOM& bom = model.Pbom();
    // The key names the process that the parts go to, whereas the record is looked up by the
    // process they come from. For parts going from A to B, `data` belongs to B, and the times land
    // in A's record under B's key.
    const Symbol processKey(models::JoinFields('\t', bom.InquireLayoutId(processId),
                                               bom.InquireProcessProductName(processId),
                                               bom.InquireProductionProcessId(processId), bom.InquireName(processId)));
    for (const IndirectTime& from : data.Times)
        _processInfos.At(from.PreProcess)
            ->IndirectWorkInfos.Set(processKey, {.WaitWorkTimes = from.InputWaits,
                                                 .TransportTimes = from.Conveys,
                                                 .WaitTransportTimes = from.OutputWaits});

    for (const WorkData& work : data.Works) {
        // Counts the placements of one station and starts again at 0 for the next. Two placements
        // that agree in layout, output id and name still get separate keys, ending in 0 and 1;
        // without the number they would share one.
        int number = 0;
        for (const auto& placement : placementsOf(model, processId, model.GetStation(work.Station))) {
            const Station& station = *placement->Station;
            const Symbol key(
                models::JoinFields('\t', station.LayoutId(), station.OutputId(), station.Name(), number++));
            // As in the report, each placement carries the full totals of its station; only
            // members and headcount are its own.
            _processInfos.At(processId)->StationActInfos.Set(
                key, {.Production = work.OutputCount,
                      .DirectWorkInfo = models::DirectWorkInfo{work.OutputCount, work.WorkTime},
                      .Members = describeMembers(*placement, memberText),
                      .Headcount = headcountOf(*placement)});
        }
    }
}

std::string CostCalcData::ToString(CpnModel& model)
{
    models::CostReport report;
    report.Project = model.Project();
    report.Period = model.SystemClock();
    model.Pbom().CreateProductionsString(report.ProductionVolume);
    forEachProcess(model, [&](Symbol product, Symbol processId) {
        if (const Ptr<ProcessData> data = _procList.Find(processId)) {
            // Both kinds of rows are collected in the same walk but go to separate lists, so their
            // order within each list follows the products.
            appendIndirectString(model.Pbom(), product, processId, data->Times, report.IndirectRows);
            appendDirectString(model, product, processId, data->Works, report.ProcessRows);
        }
    });
    return report.Text();
}

} // namespace quorvik::engine
