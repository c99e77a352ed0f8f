#pragma once

#include <cstdint>

namespace quorvik::models {

/// The flag set that selects what a run collects and which report sections exist.
enum class ExecMode : std::int32_t
{
    Minimum = 0,
    PartLog = 1 << 0,
    StatusLog = 1 << 1,
    MaterialFlowLogOfAll = 1 << 2,
    MaterialFlowLogOfFirstPartOfLot = 1 << 3,
    LeadTimes = 1 << 4,
    Products = 1 << 5,
    Productions = 1 << 6,
    ProductionOrder = 1 << 7,
    Stations = 1 << 8,
    Processes = 1 << 9,
    Toolings = 1 << 10,
    Inventories = 1 << 11,
    RateOfWorkerOperation = 1 << 12,
    RateOfStationOperation = 1 << 13,
    DetailRateOfWorkerOperation = 1 << 14,
    DetailRateOfStationOperation = 1 << 15,
    WorkLoadChartOfWorker = 1 << 16,
    WorkLoadChartOfStation = 1 << 17,
    WorkLoadChartOfStationWithLot = 1 << 18,
    StatusesOfActivity = 1 << 19,
    Cost = 1 << 20,
    PartIdTable = 1 << 21,
    ProductionOrderStartEndTime = 1 << 22,
    SettedStationChartOfTooling = 1 << 23,
    ModuleInformation = 1 << 24,
    ParametersOfPlugInAgent = 1 << 25,
    All = (1 << 26) - 1,
};

constexpr ExecMode operator|(ExecMode a, ExecMode b)
{
    return static_cast<ExecMode>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

constexpr ExecMode operator&(ExecMode a, ExecMode b)
{
    return static_cast<ExecMode>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

/// Every flag that `mode` lacks.
constexpr ExecMode operator~(ExecMode mode)
{
    return static_cast<ExecMode>(~static_cast<std::int32_t>(mode)) & ExecMode::All;
}

/// Whether `mode` holds all of `flags`; always true for `Minimum`.
constexpr bool HasFlag(ExecMode mode, ExecMode flags)
{
    return (mode & flags) == flags;
}

/// Whether `mode` holds at least one of `flags`.
constexpr bool HasAnyFlag(ExecMode mode, ExecMode flags)
{
    return (mode & flags) != ExecMode::Minimum;
}

} // namespace quorvik::models
