// The statistics of a finished run as sectioned text, written straight from the model.
#include "engine/model/statistics_text.h"

#include "engine/model/cpn_model.h"

#include "base/number_text.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/time_shift_data.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/records/tool_master.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/devices/worker.h"
#include "engine/support/collection_tools.h"
#include "models/reports/report_text.h"
#include "models/results/status_names.h"

namespace quorvik::engine {
namespace {

// Each line and each blank line between sections ends with this pair, whatever the platform's own
// line ending is.
constexpr std::string_view CRLF = "\r\n";
// How many status codes AddStatusTimes asks a station's history for. The header takes its columns
// from STATION_STATUS_NAMES instead, so a new status has to be reflected in both for times to stay
// under their names. DEVICE_CODE_COUNT and DEVICE_STATUS_NAMES are tied in the same way.
constexpr int STATION_CODE_COUNT = 10;
constexpr int DEVICE_CODE_COUNT = 11;
/// Statuses beyond the table are counted as out of hours.
constexpr int OUT_OF_HOURS_FALLBACK = 6;
constexpr double SECONDS_IN_HOUR = 3600.0;

void appendLine(std::string& text, std::string_view line)
{
    text += line;
    text += CRLF;
}

std::string inQuotes(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// A comma goes before each name, not between names, which leaves the first column empty. The rows
// of AddStatusTimes put their quoted label there, so the names stand over the times.
void appendStatusHeader(std::string& text, models::StatusNames names)
{
    for (const std::string_view name : names) {
        text += ',';
        text += name;
    }
    text += CRLF;
}

} // namespace

// The id is part of the label, so two stations with the same name still get different keys:
// "Press" with id "S1" becomes "Press(S1)". The sorted result sets the order of stations in the
// stock, rate and chart sections.
StatisticsText::StationPairs StatisticsText::createStationKeyValuePairs() const
{
    SlotMap<Symbol, Symbol> labels;
    for (const Ptr<Station> station : _model.allStations())
        labels.Add(addPremiseElementId(*station), station->Id());
    return Tools::SortToKeyValuePairs(labels);
}

Symbol StatisticsText::addPremiseElementId(const PremiseElement& element)
{
    return Symbol(std::string(element.Name().Text()) + "(" + std::string(element.Id().Text()) + ")");
}

// Workers and tow tractors share one map, so the device sections mix both kinds in a single order
// by key. Of the two stored symbols, the section writers use the second, the id, to fetch the
// device again through GetDevice.
StatisticsText::DevicePairs StatisticsText::createDeviceKeyValuePairs() const
{
    SlotMap<Symbol, std::array<Symbol, 2>> devices;
    const auto add = [&devices](const Device& device) {
        const Symbol key(device.DeviceKey());
        devices.Add(key, {key, device.Id()});
    };
    for (const auto& [id, worker] : _model._workers)
        add(*worker);
    for (const auto& [id, tractor] : _model._tractors)
        add(*tractor);
    return Tools::SortToKeyValuePairs(devices);
}

std::string StatisticsText::CreateStatisticStringOfBrisko()
{
    const StationPairs stations = createStationKeyValuePairs();
    const DevicePairs devices = createDeviceKeyValuePairs();
    std::string text;
    // The chart writer wants a detail text even when withDetail is false. This one is a local that
    // is dropped on return; only the main text reaches the caller.
    std::string detail;
    CreateProjectString(text);
    CreateProductionString(text);
    CreateStationString(text);
    CreateProcessString(text);
    _model._timeShift->SetString(text, *_model._loadPlan);
    CreateStockString(stations, text);
    CreateDeviceRateString(devices, text);
    CreateStationRateString(stations, text);
    CreateDeviceChartString(devices, false, detail, text);
    return text;
}

// Has no project section, so the text begins with the blank line that CreateProductionString
// writes ahead of its title.
std::string StatisticsText::CreateStatisticStringOfTarvemo()
{
    const StationPairs stations = createStationKeyValuePairs();
    const DevicePairs devices = createDeviceKeyValuePairs();
    std::string text;
    std::string detail;
    CreateProductionString(text);
    CreateProcessString(text);
    CreateStationChartString(stations, false, detail, text);
    CreateDeviceChartString(devices, false, detail, text);
    return text;
}

std::string StatisticsText::CreateGanttChartString()
{
    const StationPairs stations = createStationKeyValuePairs();
    const DevicePairs devices = createDeviceKeyValuePairs();
    std::string text;
    std::string detail;
    CreateStationChartString(stations, false, detail, text);
    CreateDeviceChartString(devices, false, detail, text);
    return text;
}

// Differs from CreateGanttChartString in that products and processes come first and the device
// charts are left out.
std::string StatisticsText::createStatisticStringOfGantt()
{
    const StationPairs stations = createStationKeyValuePairs();
    std::string text;
    std::string detail;
    CreateProductionString(text);
    CreateProcessString(text);
    CreateStationChartString(stations, false, detail, text);
    return text;
}

void StatisticsText::CreateProjectString(std::string& text) const
{
    appendLine(text, "$$Project");
    appendLine(text, inQuotes(_model.Project()));
}

// The leading blank line sets this section off from the project section, which ends without one.
// The other section writers only add a blank line at their end.
void StatisticsText::CreateProductionString(std::string& text) const
{
    text += CRLF;
    appendLine(text, "$$Products");
    _model.Pbom().CreateProductsString(text);
    text += CRLF;
}

void StatisticsText::CreateStationString(std::string& text) const
{
    appendLine(text, "$$Stations");
    appendLine(text, "StationID,StationName,X,Y,W,H,PortIDs,ProcessID,ProcessName,Product,Worktimes");
    // Rows are ordered by id alone here, unlike the sections that go by the "name(id)" label.
    SlotMap<Symbol, Ptr<Station>> stations;
    for (const Ptr<Station> station : _model.allStations())
        stations.Set(station->Id(), station);
    for (const Symbol id : stations.SortedKeys())
        stations.At(id)->SetString(text);
    text += CRLF;
}

// Rows are grouped by product in key order, and by sorted process id within a product, so the
// order doesn't depend on how the bill of materials stores them.
void StatisticsText::CreateProcessString(std::string& text) const
{
    appendLine(text, "$$Process");
    appendLine(text, "Product,ProcessID,ProcessName,Production,StartTime,EndTime");
    for (const Symbol name : _model.Pbom().Products().SortedKeys()) {
        List<Symbol> processIds = _model.Pbom().Products().At(name)->ProcessIds();
        std::sort(processIds.data(), processIds.data() + processIds.size());
        for (const Symbol processId : processIds) {
            // A process id may have no node. Its id and name are then written as empty quoted
            // fields, as in "P","","", so that the later columns don't shift.
            const Ptr<PbomNode> node = _model.Pbom().Item(processId);
            const std::string prefix = inQuotes(name.Text()) + "," + inQuotes(node ? node->PrdProcId().Text() : "") +
                                       "," + inQuotes(node ? node->Name().Text() : "");
            _model._engBom->SetProcessString(processId, prefix, text);
        }
    }
    text += CRLF;
}

void StatisticsText::CreateStockString(const StationPairs& stations, std::string& text) const
{
    appendLine(text, "$$Inventory Quantity");
    // Without stations there is nothing to build headers or samples from, so the section is just
    // its title and a blank line.
    if (stations.empty()) {
        text += CRLF;
        return;
    }
    // Both header lines grow station by station, so they can only be written once the loop has
    // passed every station. The rows below walk the same list in the same order, which keeps each
    // station's columns under its own header.
    std::string header1;
    std::string header2;
    int samples = 0;
    for (const auto& [label, id] : stations) {
        HistoricalData& history = _model.GetStation(id)->History();
        history.AddStockPartHeader(label.Text(), header1, header2);
        // The first station with a non-zero sample count sets the number of rows for all of them;
        // if none has samples, only the headers are written.
        if (samples == 0)
            samples = history.GetSampleCount();
    }
    appendLine(text, header1);
    appendLine(text, header2);

    // With 4 samples, an interval of 60 and a clock of 150, the rows are stamped 0, 60, 120 and
    // 150: after the third row the test 2 < 2 fails and the clock is taken. A single sample is
    // stamped 0.
    double time = 0.0;
    for (int sample = 0; sample < samples; ++sample) {
        text += NumberText(time);
        for (const auto& [label, id] : stations)
            _model.GetStation(id)->History().AddPartStocks(sample, text);
        text += CRLF;
        // The last row shows the end of the run rather than the next sampling instant.
        time = sample < samples - 2 ? time + _model.DataInterval() : _model.SystemClock();
    }
    text += CRLF;
}

void StatisticsText::CreateDeviceRateString(const DevicePairs& devices, std::string& text) const
{
    appendLine(text, "$$The Rate Of WorkerOperation");
    appendStatusHeader(text, models::DEVICE_STATUS_NAMES);
    for (const auto& [key, device] : devices)
        AddStatusTimes(key.Text(), _model.GetDevice(device[1])->History(), DEVICE_CODE_COUNT, OUT_OF_HOURS_FALLBACK,
                       text);
    text += CRLF;
}

// A work station gets a row for each of its work units, all under the same label, so a station
// with three units fills three rows. A station set has one history and gets one row. A station
// that is neither gets no row.
void StatisticsText::CreateStationRateString(const StationPairs& stations, std::string& text) const
{
    appendLine(text, "$$The Rate Of StationOperation");
    appendStatusHeader(text, models::STATION_STATUS_NAMES);
    for (const auto& [label, id] : stations) {
        if (const Ptr<WorkStation> station = _model.GetWorkStation(id)) {
            for (const Ptr<WorkUnit> unit : station->WorkUnits())
                AddStatusTimes(label.Text(), unit->History(), STATION_CODE_COUNT, OUT_OF_HOURS_FALLBACK, text);
        } else if (const Ptr<StationSet> stationSet = _model.GetStationSet(id)) {
            AddStatusTimes(label.Text(), stationSet->History(), STATION_CODE_COUNT, OUT_OF_HOURS_FALLBACK, text);
        }
    }
    text += CRLF;
}

// The times are written as GetStatusSumTime returns them; nothing here divides them by the length
// of the run.
void StatisticsText::AddStatusTimes(std::string_view label, const HistoricalData& history, int statusCount,
                                    int fallbackStatus, std::string& text) const
{
    text += inQuotes(label);
    for (const double time : history.GetStatusSumTime(statusCount, fallbackStatus, _model.SystemClock()))
        text += "," + NumberText(time);
    text += CRLF;
}

void StatisticsText::CreateStationChartString(const StationPairs& stations, bool withDetail, std::string& detail,
                                              std::string& text)
{
    appendLine(text, "$$Work Load Chart of Station");
    if (withDetail)
        appendLine(detail, "$$The detail rate Of station operation");
    // Closes each chart with a line break in the main text and, when detail is wanted, in the
    // detail text too, so both stay divided into the same blocks.
    const auto chart = [&](std::string_view label, HistoricalData& history) {
        history.SetChartString(label, models::STATION_STATUS_NAMES, _model, false, withDetail, text, detail);
        text += CRLF;
        if (withDetail)
            detail += CRLF;
    };
    // As in the rate section, a work station yields one chart per work unit under a repeated
    // label, and a station set yields one.
    for (const auto& [label, id] : stations) {
        if (const Ptr<WorkStation> station = _model.GetWorkStation(id)) {
            for (const Ptr<WorkUnit> unit : station->WorkUnits())
                chart(label.Text(), unit->History());
        } else if (const Ptr<StationSet> stationSet = _model.GetStationSet(id)) {
            chart(label.Text(), stationSet->History());
        }
    }
    text += CRLF;
    if (withDetail)
        detail += CRLF;
}

// Both texts are appended to, never cleared, so a caller can collect several sections in them. The
// detail text gets its title and line breaks only when withDetail is set.
void StatisticsText::CreateDeviceChartString(const DevicePairs& devices, bool withDetail, std::string& detail,
                                             std::string& text)
{
    appendLine(text, "$$Work Load Chart of Worker");
    if (withDetail)
        appendLine(detail, "$$The detail rate Of worker operation");
    for (const auto& [key, device] : devices) {
        _model.GetDevice(device[1])->History().SetChartString(key.Text(), models::DEVICE_STATUS_NAMES, _model, false,
                                                              withDetail, text, detail);
        text += CRLF;
        if (withDetail)
            detail += CRLF;
    }
    text += CRLF;
    if (withDetail)
        detail += CRLF;
}

void StatisticsText::CreateProductionOrderString(std::string& text) const
{
    appendLine(text, "$$Production order");
    appendLine(text, "Product,Quantity,ActualQuantity,Lot,Station,Process,Day,Time");
    for (const Ref<PrdInstruction>& order : _model.Plan().PrdInstructions())
        order->ToString(*_model._engBom, text);
    text += CRLF;
}

void StatisticsText::CreateToolingString(std::string& text) const
{
    appendLine(text, "$$Toolings");
    appendLine(text,
               "Name,Life,Unit of life,Usage policy,Total quantity,Used tooling quantity,Unused tooling quantity");
    for (const auto& [id, master] : _model._toolManager->Masters()) {
        const bool isTime = master->UnitOfLife() == LifeUnit::TIME;
        // Stays empty for tooling without a life, which leaves an empty field between two commas
        // instead of a 0 that would read as a real value.
        std::string life;
        // A life in time is turned from seconds into hours, so 7200 is written as 2; a life in
        // uses is written unchanged.
        if (master->HasLife())
            life = NumberText(isTime ? master->Life() / SECONDS_IN_HOUR : master->Life());
        // Members count as the used tooling, and the total is derived from them: 3 members and 5
        // unused give 8, 3 and 5 in the last three columns.
        const int members = master->Members().Count();
        text += inQuotes(std::string(master->Name().Text()) + "(" + std::string(master->Id().Text()) + ")") + "," +
                life + "," + inQuotes(isTime ? "TIME" : "COUNT") + "," +
                inQuotes(master->Policy() == UsePolicy::UNUSED ? "Used shorter first" : "Used Longer first") + "," +
                std::to_string(members + master->UnusedToolingCount()) + "," + std::to_string(members) + "," +
                std::to_string(master->UnusedToolingCount());
        text += CRLF;
    }
    text += CRLF;
}

} // namespace quorvik::engine
