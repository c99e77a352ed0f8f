/*
 * Has the service write a run's statistical report into memory, then parses it from there under
 * the run's label.
 */
#include "app/study/brisko_manager.h"

#include "app/shell/qvk_service_ex.h"
#include "models/results/log_mode.h"
#include "models/results/rendering_result.h"

#include <sstream>

namespace quorvik::app {

// The result is held by reference across the wait, so the caller keeps it alive until the task
// finishes.
QCoro::Task<bool> BriskoManager::ReadStatisticDataAsync(models::RenderingResult& result, std::string runLabel)
{
    QVKServiceEx* service = QVKServiceEx::Entity();
    if (!service)
        co_return false;
    std::stringstream stream;
    if (!co_await service->WriteRenderingLogAsync(stream, result, models::LogMode::StatisticalData))
        co_return false;
    stream.seekg(0);
    ReadStaticData(stream, runLabel);
    co_return true;
}

} // namespace quorvik::app
