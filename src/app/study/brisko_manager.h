#pragma once

#include "engine/run/brisko_manager.h"

#include <QCoro/QCoroTask>

#include <string>

namespace quorvik::models {
class RenderingResult;
}

namespace quorvik::app {

/// The study's statistics as the study dialog reads them: the report of each run is written through the service.
class BriskoManager : public engine::BriskoManager
{
public:
    /// Asks the service for the run's statistical report and reads it under the label. False only when the report
    /// could not be written; an incomplete report shows as a label missing from ChartNames.
    QCoro::Task<bool> ReadStatisticDataAsync(models::RenderingResult& result, std::string runLabel);
};

} // namespace quorvik::app
