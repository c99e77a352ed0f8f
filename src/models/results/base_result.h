#pragma once

#include <optional>

namespace quorvik::models {

/// The key figures of a run. Times are seconds; the delivery figures are absent when no order with a delivery time
/// was finished.
struct BaseResult
{
    int Production = 0;
    /// The share of the period, 0 to 1, that the stations spent working.
    double WorkRateOfStation = 0;
    /// The same for the workers.
    double WorkRateOfDevice = 0;
    /// The simulated clock at the end of the run.
    double Period = 0;
    /// The integral of the work in progress, in whole part-minutes.
    double Inventories = 0;
    /// From the first start to the last end of production; -1 when either is missing.
    double Worktime = 0;
    int ExecCountOfSetup = 0;
    double Setuptime = 0;
    /// The summed lateness of the late orders.
    std::optional<double> DelayedDeliveryDate;
    /// The summed margin of the punctual orders.
    std::optional<double> MarginUpToDeliveryDate;
    /// The summed absolute deviation from the delivery times.
    std::optional<double> AbsStabilityOfDeliveryDate;
    /// The summed signed deviation from the delivery times.
    std::optional<double> StabilityOfDeliveryDate;
    int OnTimeDeliveryCount = 0;
};

} // namespace quorvik::models
