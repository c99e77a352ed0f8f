/*
 * Names the largest holder of memory when a run has run out of it. Each helper estimates one kind
 * of record as a count and a number of bytes, and DescribeMemoryRunOut puts the largest of them
 * into a message for the user. The sizes are estimates from element counts, not measurements of
 * the heap.
 */
#include "engine/run/memory_account.h"

#include "base/number_text.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/model/cpn_model.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace quorvik::engine {
namespace {

// A decimal megabyte, not 1,048,576 bytes.
constexpr double MEGABYTE = 1e6;
/// What a part costs at least, as the records of long runs measured it.
constexpr std::size_t BYTES_A_PART = 1'200;

/// One record of the run and what it holds.
struct Record
{
    std::string What;
    std::int64_t Count = 0;
    std::size_t Bytes = 0;
};

// Counts the elements in use, not the reserved capacity, and nothing that an element owns
// elsewhere. Callers therefore add the inner lists themselves.
template <class T>
std::size_t bytesOf(const List<T>& list)
{
    return list.size() * sizeof(T);
}

Record statusLog(const models::RenderingResult& result)
{
    Record record{.What = "entries of the status log"};
    for (const auto& [layoutId, logs] : result.StatusLogs) {
        record.Count += logs.Count();
        record.Bytes += bytesOf(logs);
        for (const models::StatusLog& log : logs)
            record.Bytes += bytesOf(log.Stations) + bytesOf(log.Assets) + bytesOf(log.Toolings);
    }
    return record;
}

Record partLog(const models::RenderingResult& result)
{
    Record record{.What = "instants of the part log"};
    for (const auto& [layoutId, series] : result.PartLogs) {
        record.Count += series.Count();
        record.Bytes += series.KeptBytes();
    }
    return record;
}

Record partRoutes(const models::RenderingResult& result)
{
    Record record{.What = "routes of parts in the flow log"};
    for (const auto& [layoutId, parts] : result.FlowLogs) {
        for (const auto& [partId, routes] : parts) {
            record.Count += routes.Count();
            record.Bytes += bytesOf(routes);
            for (const models::PartFlowLog& route : routes)
                record.Bytes += bytesOf(route.Products) + bytesOf(route.Processes) + bytesOf(route.Stations);
        }
    }
    return record;
}

/// The element that keeps the longest course of statuses.
Record statusCourse(CpnModel& model)
{
    Record record;
    const auto weigh = [&](const PremiseElement& element) {
        const HistoricalData& history = element.History();
        // Only a strictly larger history replaces the record, so the first element wins a tie and
        // names are formatted only for a new largest. If no element holds statuses, the record
        // stays at 0 bytes and cannot win the final comparison.
        if (history.StatusBytes() <= record.Bytes)
            return;
        record = {.What = fmt::format("statuses of {}", element.Name().Text()),
                  .Count = history.StatusCount(),
                  .Bytes = history.StatusBytes()};
    };
    for (const auto& [id, station] : model.WorkStations()) {
        weigh(*station);
        for (const Ptr<WorkUnit> unit : station->WorkUnits())
            weigh(*unit);
    }
    for (const auto& [id, worker] : model.Workers())
        weigh(*worker);
    return record;
}

Record parts(const CpnModel& model)
{
    const std::int64_t count = model.PartTokens().Count();
    // For example, 2,000 parts are put at 2,400,000 bytes, which the message rounds to 2 MB.
    return {.What = "parts in the plant", .Count = count, .Bytes = static_cast<std::size_t>(count) * BYTES_A_PART};
}

} // namespace

std::string DescribeMemoryRunOut(CpnModel& model, const models::RenderingResult& result, double time)
{
    // Starting from the parts gives the message a subject even when the logs are empty, and lets
    // the parts win a tie.
    Record largest = parts(model);
    // Taken by value because the elements of a braced list are const and could not be moved from.
    for (Record record : {statusLog(result), partLog(result), partRoutes(result), statusCourse(model)})
        if (record.Bytes > largest.Bytes)
            largest = std::move(record);
    return fmt::format("The memory of the run ran out at {} s, with {} {} in some {} MB. A shorter period, fewer parts "
                       "at once or a run that collects fewer logs keeps less.",
                       NumberText(time), largest.Count, largest.What,
                       NumberText(std::round(static_cast<double>(largest.Bytes) / MEGABYTE)));
}

} // namespace quorvik::engine
