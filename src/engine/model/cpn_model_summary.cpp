// The summary of a finished run: products, processes, orders, stations, assets and tools.
#include "engine/model/cpn_model.h"

#include "base/ref.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/time_shift_data.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/records/tool_master.h"
#include "engine/elements/records/tooling.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <cmath>

namespace quorvik::engine {
namespace {

using models::ExecMode;

// Turns the end state of the model's elements into the summary of the result; apart from the
// times, a section is filled only if the run collects a mode that asks for it.
// outputSummaryReactorResult drives the other methods and fixes their order: works still under way
// are gathered from the stations before the process infos that subtract them, and product infos
// exist before the production volumes are attached to them by name. The helpers for optional
// numbers keep a value that is not known absent, so that it does not show up as zero.
constexpr double SECONDS_PER_HOUR = 3600.0;
constexpr double SECONDS_PER_DAY = 86400.0;

// A negative value means that nothing was measured: -1.0 becomes absent, while 0.0 stays a real
// measurement. NaN fails the comparison too and becomes absent.
std::optional<double> measured(double value)
{
    return value >= 0.0 ? std::optional(value) : std::nullopt;
}

/// The pieces of a process's output part that the bill of materials counts for works that a run cut short has left
/// in their last stretch: they are counted as that stretch begins, but not made.
double countedUnderWay(const PbomNode& node, const Part& part, const List<WorkUnderWay>& works, bool isBatch)
{
    double count = 0.0;
    for (const WorkUnderWay& work : works) {
        // Each work counts at its own process rate, so two works of one process can add different
        // amounts. With no match the sum stays 0.0, which subtracts nothing in createProcessInfos.
        if (work.ProcessId == node.Id())
            count += PbomNode::OutputCountOf(part, work.ProcessRate, isBatch);
    }
    return count;
}

/// An absent addend leaves the sum absent.
std::optional<double> plus(std::optional<double> sum, std::optional<double> addend)
{
    // 5 and 3 give 8, but 5 and an absent value give absent, and no later addend brings such a sum
    // back.
    return sum && addend ? std::optional(*sum + *addend) : std::nullopt;
}

} // namespace

Symbol CpnModel::summaryKey(const PremiseElement& element) const
{
    // The id of a device carries its layout in front of a tab, as createAssetInfo reads it, so it
    // tells layouts apart. Whoever looks up an entry of StationStatuses or AssetStatuses has to
    // make the same choice of key.
    return HasSeveralLayouts() ? element.Id() : element.OutputId();
}

void CpnModel::outputSummaryReactorResult()
{
    models::SummaryResult& summary = _result->Summary;

    // Cost is in both masks, so a run that collects only costs still gets its product infos and
    // its process infos.
    constexpr auto PRODUCT_RECORDS = ExecMode::Products | ExecMode::Productions | ExecMode::Cost;
    constexpr auto PROCESS_RECORDS = ExecMode::Processes | ExecMode::Cost;
    if (Collects(PRODUCT_RECORDS | PROCESS_RECORDS)) {
        List<WorkUnderWay> worksUnderWay;
        // Gathered once for all products, since the list covers every station; createProcessInfos
        // picks out the works of a process by their id.
        if (Collects(PROCESS_RECORDS)) {
            for (const Ptr<Station> station : allStations())
                station->CollectCountedWorksUnderWay(worksUnderWay);
        }
        for (const auto& [name, product] : Pbom().Products()) {
            if (Collects(PRODUCT_RECORDS))
                createProductInfos(*product, summary);
            if (Collects(PROCESS_RECORDS))
                createProcessInfos(*product, summary, worksUnderWay);
        }
    }
    if (Collects(ExecMode::ProductionOrder | ExecMode::ProductionOrderStartEndTime))
        createOrderInfos(summary);

    // The result outlives the model, so it keeps copies of the time course.
    summary.Times = _timeShift->Times();
    // At relies on the entries that createProductInfos has set above, hence the same mask. Filling
    // the volumes before that loop would find no entry, and the loop would then replace what had
    // been filled in.
    if (Collects(PRODUCT_RECORDS)) {
        for (const auto& [name, volumes] : _timeShift->Volumes())
            summary.Products.At(name).Productions = volumes;
    }

    constexpr auto STATION_RECORDS = ExecMode::WorkLoadChartOfStationWithLot | ExecMode::WorkLoadChartOfStation |
                                     ExecMode::RateOfStationOperation | ExecMode::DetailRateOfStationOperation |
                                     ExecMode::Stations | ExecMode::Inventories;
    if (Collects(STATION_RECORDS)) {
        // One status info per station serves all the modes of the mask. The station gets the full
        // mode of the result, not just this mask, to build it from.
        for (const Ptr<Station> station : allStations())
            summary.StationStatuses.Set(summaryKey(*station),
                                        station->CreateStatusInfo(_result->ExecMode, models::STATION_STATUS_NAMES));
    }

    constexpr auto ASSET_RECORDS =
        ExecMode::WorkLoadChartOfWorker | ExecMode::RateOfWorkerOperation | ExecMode::DetailRateOfWorkerOperation;
    // Workers and tractors go into the same table, so their keys have to differ across both kinds.
    if (Collects(ASSET_RECORDS)) {
        for (const auto& [id, worker] : _workers)
            summary.AssetStatuses.Set(summaryKey(*worker), createAssetInfo(*worker, models::DEVICE_STATUS_NAMES));
        for (const auto& [id, tractor] : _tractors)
            summary.AssetStatuses.Set(summaryKey(*tractor), createAssetInfo(*tractor, models::DEVICE_STATUS_NAMES));
    }

    if (Collects(ExecMode::Toolings | ExecMode::SettedStationChartOfTooling))
        createToolingInfos(summary);
    if (Collects(ExecMode::StatusesOfActivity))
        _engBom->CreateActivityStatusInfos(summary);
}

models::AssetInfo CpnModel::createAssetInfo(Device& device, models::StatusNames statusNames)
{
    models::AssetInfo asset(device.OutputId(), device.Name());
    const std::string_view id = device.Id().Text();
    // The layout is the text before the first tab: "L1\tW3" gives "L1". Without a tab, find
    // returns npos and substr yields the whole id.
    asset.LayoutId = Symbol(id.substr(0, id.find('\t')));
    // The callers pass only workers and tractors from the model's own registries.
    asset.IsPlugInAgent = false;
    // A device without a registered group has none to report.
    if (const Ptr<WorkingHourGroup> group = GetWorkingHourGroup(device.WorkingHourGroupId()))
        asset.WorkingHourGroup = models::BaseInfo(group->Id(), group->Name());
    asset.Statuses = device.History().CreateStatuses(*this, statusNames, false);
    return asset;
}

void CpnModel::createProductInfos(const Product& product, models::SummaryResult& summary) const
{
    // The entry starts out empty, and its Productions are filled in later by
    // outputSummaryReactorResult from the time course.
    models::ProductInfo& info = summary.Products.Set(product.Name(), {});
    info.Goal = product.TargetProduction();
    // The guard avoids a division by zero; a product of which nothing was made leaves its average
    // pitch unset. A pitch sum of 600 over 5 pieces gives 120.
    if (product.ActualProduction() > 0)
        info.AveragePitch = measured(product.SumPitch() / product.ActualProduction());
    info.MaxPitch = measured(product.MaxPitch());
    info.MinPitch = measured(product.MinPitch());
}

void CpnModel::createProcessInfos(const Product& product, models::SummaryResult& summary,
                                  const List<WorkUnderWay>& worksUnderWay)
{
    // Each process id of the product yields an info, even if the bill of materials has no node for
    // it; such an info carries no times and no parts.
    for (const Symbol processId : product.ProcessIds()) {
        const Ptr<PbomNode> node = Pbom().Item(processId);
        const auto info = MakeRef<models::ProcessInfo>(product.Name(), node ? node->PrdProcId() : ""_sym,
                                                       node ? node->Name() : ""_sym);
        if (node) {
            info->LayoutId = node->LayoutId();
            info->StartTime = node->StartTime();
            info->EndTime = node->EndTime();
            for (const Ref<Part>& part : node->OutputParts()) {
                // The totals are kept by part id alone, while the requirement is looked up by
                // process and part. Output parts with the same id for different processes
                // therefore add up, and a reset on the second one would lose the first.
                if (!info->Productions.Contains(part->Id)) {
                    info->Productions.Set(part->Id, 0.0);
                    info->Requirements.Set(part->Id, 0.0);
                }
                const Ptr<const RequirementInfo> requirement =
                    std::as_const(*node).GetOutputPartRequirementInfo(part->ProcessId, part->Id);
                std::optional<double>& required = info->Requirements.At(part->Id);
                // One output part without a required number makes the total for its id absent,
                // even if the others have one: 10 and absent give absent. The production below
                // adds 0.0 in that case instead, and so stays a number.
                required = plus(required, requirement ? requirement->Requirement : std::nullopt);
                std::optional<double>& produced = info->Productions.At(part->Id);
                // Production is the actual count less the initial inventory and less the pieces
                // counted but not yet made. With a count of 12, an inventory of 3 and 2 pieces
                // under way, 7 remain.
                produced = plus(produced, requirement ? requirement->ActualCount : 0.0);
                produced = plus(produced, requirement ? -requirement->InitialInvCount : 0.0);
                produced = plus(
                    produced,
                    requirement ? -countedUnderWay(*node, *part, worksUnderWay, IsBatchProcessingForEachOrder()) : 0.0);
            }
        } else {
            info->LayoutId = ""_sym;
        }
        summary.Processes.push_back(info);
        // The cost data gets the same object that the summary has just taken, not a second one
        // built from the node.
        if (Collects(ExecMode::Cost))
            _costData->SetProcessInfo(processId, info);
    }
}

void CpnModel::createOrderInfos(models::SummaryResult& summary) const
{
    for (const Ref<PrdInstruction>& order : Plan().PrdInstructions()) {
        // The reference is good for this pass only, since the next emplace_back may move the
        // entries.
        models::OrderInfo& info = summary.OrderInfos.emplace_back();
        info.ProductName = order->ProductName();
        info.Lotsize = order->InputSize();
        info.Production = order->ActualProductionVolume();
        info.IsLot = order->IsLot();
        if (const Ptr<Station> station = order->DefinedStation()) {
            info.Station = models::BaseInfo(station->OutputId(), station->Name());
            info.Station->LayoutId = station->LayoutId();
        }
        // The process is named only if the bill knows it and it has a production process id;
        // otherwise the field stays unset.
        if (const Symbol processId = order->DefinedProcId(); !processId.IsEmpty()) {
            const Ptr<PbomNode> node = Pbom().Item(processId);
            if (node && !node->PrdProcId().IsEmpty())
                info.Process = models::BaseInfo(node->PrdProcId(), node->Name());
        }
        if (const std::optional<double> input = order->InputTime()) {
            // Days count from 0, and the input time is the rest within the day: 190,800 s is day 2
            // and 18,000 s. Rounding down rather than towards zero keeps the rest non-negative, so
            // -3,600 s is day -1 and 82,800 s.
            const double day = std::floor(*input / SECONDS_PER_DAY);
            info.Day = static_cast<int>(day);
            info.InputTime = *input - day * SECONDS_PER_DAY;
        }
        info.StartTime = order->StartEndTimes()[0];
        info.EndTime = order->StartEndTimes()[1];
    }
}

void CpnModel::createToolingInfos(models::SummaryResult& summary) const
{
    for (const auto& [id, master] : _toolManager->Masters()) {
        models::ToolingInfo& info = summary.Toolings.emplace_back(master->OutputId(), master->Name());
        info.LayoutId = master->LayoutId();
        info.UsagePolicy =
            master->Policy() == UsePolicy::UNUSED ? models::UsagePolicy::Short : models::UsagePolicy::Long;
        const bool isTime = master->UnitOfLife() == LifeUnit::TIME;
        info.UnitOfLife = isTime ? models::UnitOfLife::Hour : models::UnitOfLife::Count;
        // Only a life measured in time is converted, from seconds to hours: 7,200 becomes 2,
        // whereas a life of 7,200 uses stays 7,200. A master without a life leaves the field
        // unset.
        if (master->HasLife())
            info.Life = isTime ? master->Life() / SECONDS_PER_HOUR : master->Life();

        int usedUp = 0;
        for (const Ref<Tooling>& tooling : master->Members()) {
            // A tooling without a life does not count as used up, and one at exactly 0 does.
            if (const std::optional<double> life = tooling->Life(); life && *life <= 0.0)
                ++usedUp;
            if (auto statuses = tooling->CreateStatusInfos())
                info.Statuses.Set(tooling->OutputId(), std::move(*statuses));
        }
        const int members = master->Members().Count();
        // The members do not include the unused toolings, so the total is the sum of the three
        // counts below. With 5 members, 2 of them used up, and 3 unused toolings, the total is 8:
        // 2 at zero life, 3 used and 3 unused.
        info.TotalCount = master->UnusedToolingCount() + members;
        info.ZeroLifeCount = usedUp;
        info.UsedCount = members - usedUp;
        info.UnusedCount = master->UnusedToolingCount();
    }
}

} // namespace quorvik::engine
