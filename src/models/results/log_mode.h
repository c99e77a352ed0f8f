#pragma once

#include <cstdint>

namespace quorvik::models {

/// Which text report of a run result is written.
enum class LogMode : std::int32_t
{
    PartLog,
    StatusLog,
    FlowLog,
    BaseData,
    StatisticalData,
    CostData,
    Leadtimes,
    All,
};

} // namespace quorvik::models
