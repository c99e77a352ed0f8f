#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "models/results/base_info.h"
#include "models/results/status_info.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvik::models {

/// What a tool's life is measured in.
enum class UnitOfLife : std::int32_t
{
    Hour,
    Count,
};

/// Which of several tools of one kind is used first: the one with the longer or the shorter life left.
enum class UsagePolicy : std::int32_t
{
    Long,
    Short,
};

/// Whether an asset is driven by a plug-in.
enum class AssetType : std::int32_t
{
    Default,
    PlugIn,
};

/// The summary of one station.
struct StationInfo : BaseInfo
{
    using BaseInfo::BaseInfo;

    /// x and y.
    List<double> Position;
    /// Width and height.
    List<double> Size;
    List<Symbol> Ports;
    List<ProcessBaseInfo> ProcessBaseInfos;
    /// Per part, the input buffer's quantity at each sample instant.
    SlotMap<Symbol, List<int>> FrontInventories;
    /// Per part, the output buffer's quantity at each sample instant.
    SlotMap<Symbol, List<int>> BackInventories;
    /// One list per work unit; a station without work units has one.
    List<List<StatusInfo>> Statuses;
};

/// The summary of one worker, vehicle or plug-in agent.
struct AssetInfo : BaseInfo
{
    using BaseInfo::BaseInfo;

    bool IsPlugInAgent = false;
    std::optional<BaseInfo> WorkingHourGroup;
    List<StatusInfo> Statuses;
    /// Per option name, its value at each sample instant.
    SlotMap<Symbol, List<std::string>> OptionTable;
};

/// The summary of one kind of tool.
struct ToolingInfo : BaseInfo
{
    using BaseInfo::BaseInfo;

    std::optional<double> Life;
    models::UnitOfLife UnitOfLife = models::UnitOfLife::Hour;
    models::UsagePolicy UsagePolicy = models::UsagePolicy::Long;
    int TotalCount = 0;
    /// Tools that are used up.
    std::optional<int> ZeroLifeCount;
    std::optional<int> UsedCount;
    std::optional<int> UnusedCount;
    /// Per tool, where it was mounted over time.
    SlotMap<Symbol, List<StatusInfo>> Statuses;
};

/// What one station made in one process, and in how much time.
struct DirectWorkInfo
{
    int Production = 0;
    double Worktime = 0;
};

/// The handling times, one entry per part, between a process and one that follows it.
struct IndirectWorkInfo
{
    List<double> WaitWorkTimes;
    List<double> TransportTimes;
    List<double> WaitTransportTimes;
};

/// The direct work of a process at one station, and who was assigned to it.
struct StationActivityInfo
{
    int Production = 0;
    std::optional<models::DirectWorkInfo> DirectWorkInfo;
    List<std::string> Members;
    std::optional<int> Headcount;
};

/// The summary of one process of one product.
struct ProcessInfo : ProcessBaseInfo
{
    using ProcessBaseInfo::ProcessBaseInfo;

    std::optional<double> StartTime;
    /// Absent until the process has made its required quantity.
    std::optional<double> EndTime;
    /// Per output part, the quantity made.
    SlotMap<Symbol, std::optional<double>> Productions;
    /// Per output part, the quantity required.
    SlotMap<Symbol, std::optional<double>> Requirements;
    /// Keyed by the following process: layout id, product, process id and name, joined by tabs.
    SlotMap<Symbol, IndirectWorkInfo> IndirectWorkInfos;
    /// Keyed by layout id, station id, station name and placement number, joined by tabs.
    SlotMap<Symbol, StationActivityInfo> StationActInfos;
};

/// The summary of one product.
struct ProductInfo
{
    int Goal = 0;
    /// The finished quantity up to each sample instant; the last entry is the actual production.
    List<int> Productions;
    std::optional<double> AveragePitch;
    std::optional<double> MaxPitch;
    std::optional<double> MinPitch;
};

/// The summary of one production order.
struct OrderInfo
{
    Symbol ProductName;
    int Lotsize = 0;
    int Production = 0;
    bool IsLot = false;
    std::optional<BaseInfo> Station;
    std::optional<BaseInfo> Process;
    std::optional<int> Day;
    std::optional<double> InputTime;
    std::optional<double> DeliveryTime;
    std::optional<double> StartTime;
    std::optional<double> EndTime;
};

/// The summary tables of a run.
struct SummaryResult
{
    List<OrderInfo> OrderInfos;
    /// The sample instants of the time courses.
    List<double> Times;
    SlotMap<Symbol, ProductInfo> Products;
    SlotMap<Symbol, StationInfo> StationStatuses;
    SlotMap<Symbol, AssetInfo> AssetStatuses;
    /// Shared with the run's cost data, which adds its figures to them last.
    List<Ref<ProcessInfo>> Processes;
    List<ToolingInfo> Toolings;
    /// Per activity, lines of a status, a tab and a span. The key is joined by "-" and starts with the layout id.
    SlotMap<Symbol, List<std::string>> StatusesOfActivity;
};

} // namespace quorvik::models
