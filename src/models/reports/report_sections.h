#pragma once

#include "models/reports/report_writer.h"
#include "models/results/rendering_result.h"

#include <algorithm>
#include <string>
#include <vector>

// The sections that the reports are put together from. Only the sources of this folder need them.

namespace quorvik::models {

/// An element of a result with the text that heads its rows.
template <typename Info>
struct Labelled
{
    std::string Label;
    Ptr<Info> Element;
};

using StationList = List<Ptr<const StationInfo>>;
using AssetList = List<Labelled<const AssetInfo>>;

/// The assets that have status records.
struct AssetLists
{
    /// Workers and other devices, sorted by label.
    AssetList Workers;
    /// In the order of the result.
    AssetList PlugInAgents;
};

enum class StationOrder
{
    ById,
    ByName,
};

// report_elements.cpp

/// "name(id)", or "name(layout/id)" when there are several layouts.
std::string ElementLabel(const RenderingResult& result, const BaseInfo& element, std::string_view separator = "/");
/// With several layouts, the stations of each stand together.
StationList CreateSortedStationInfos(const RenderingResult& result, StationOrder order);
AssetLists CreateSortedAssetInfos(const RenderingResult& result);
// The orders of records, in the collation of every report. Sort with them stably.
/// By product, then by id.
bool CompareProcessInfo(const ProcessBaseInfo& a, const ProcessBaseInfo& b);
/// By name, then by id.
bool CompareBaseInfo(const BaseInfo& a, const BaseInfo& b);
/// By id, then by name.
bool CompareBaseInfoId(const BaseInfo& a, const BaseInfo& b);
/// The records of a list of the result, sorted stably by `less`. A report writes them in that order while the result
/// keeps its own: an export must not change what a later export reads.
template <typename Info, typename Less>
std::vector<const Info*> SortedView(const List<Info>& records, Less less)
{
    std::vector<const Info*> view;
    view.reserve(records.size());
    for (const Info& record : records)
        view.push_back(&record);
    std::stable_sort(view.begin(), view.end(), [&](const Info* a, const Info* b) { return less(*a, *b); });
    return view;
}
/// Where the name of a record's status stands among `count` names; throws when it has none.
std::size_t StatusIndex(const StatusInfo& status, std::size_t count);

// base_data_report.cpp

/// The project, and its layouts, products, stations, processes, toolings and orders as far as the run collected them.
void CreateBaseData(const RenderingResult& result, ReportWriter& writer);

// statistics_report.cpp

void CreateStatisticalResult(const RenderingResult& result, ReportWriter& writer);
void CreateProductionOrderStartEndTime(const RenderingResult& result, ReportWriter& writer);
void CreatePartIdTable(const RenderingResult& result, ReportWriter& writer);

// chart_report.cpp

/// The detail rate tables of workers, agents and stations, and then their work-load charts.
void CreateDetailsAndCharts(const RenderingResult& result, const AssetLists& assets, const StationList& stations,
                            ReportWriter& writer);
void CreateWorkLoadChartOfTooling(const RenderingResult& result, ReportWriter& writer);
void OutputActivityStatuses(const RenderingResult& result, ReportWriter& writer);

// log_report.cpp

void CreateStatusLog(const RenderingResult& result, ReportWriter& writer);
void CreatePartLog(const RenderingResult& result, ReportWriter& writer);
void CreateMaterialFlowLog(const RenderingResult& result, ReportWriter& writer);
/// The key figures, one to a line.
void CreateMiningResult(const RenderingResult& result, ReportWriter& writer);

// cost_report.cpp

void CreateCostReulst(const RenderingResult& result, ReportWriter& writer);
void CreateLeadTimeResult(const RenderingResult& result, ReportWriter& writer);

} // namespace quorvik::models
