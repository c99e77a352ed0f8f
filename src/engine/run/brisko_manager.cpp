#include "engine/run/brisko_manager.h"

#include "base/number_text.h"
#include "engine/run/run_protocol.h"
#include "models/results/log_mode.h"
#include "models/results/rendering_result.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace quorvik::engine {

namespace {

enum class LineState
{
    ExpectTitle,
    ExpectHeader,
    InData,
};

constexpr std::string_view TITLE_MARK = "$$";

bool IsRequiredTitle(std::string_view title)
{
    return std::find(BriskoManager::RSTYPES.begin(), BriskoManager::RSTYPES.end(), title) !=
           BriskoManager::RSTYPES.end();
}

/// A line without the carriage return that a report written on another system keeps.
std::string_view WithoutLineEnd(std::string_view line)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

/// The rows of an operation-rate section: a name, then the rates in the order given. A line with fewer fields than
/// `rates` asks for is passed over; `laterRates` follow them where the line has them. The rows name no run yet.
template <class Rate, std::size_t N, std::size_t M = 0>
std::vector<Rate> readRates(const std::vector<std::string>& lines, std::string Rate::*name,
                            const std::array<double Rate::*, N>& rates,
                            const std::array<double Rate::*, M>& laterRates = {})
{
    std::vector<Rate> rows;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = BriskoManager::SplitQuatedComma(line);
        if (fields.size() < 1 + N)
            continue;
        Rate row;
        row.*name = fields.at(0);
        for (std::size_t i = 0; i < N; ++i)
            row.*rates[i] = ParseDouble(fields.at(1 + i));
        // Columns that older reports lack count as 0 there.
        for (std::size_t i = 0; i < M && 1 + N + i < fields.size(); ++i)
            row.*laterRates[i] = ParseDouble(fields.at(1 + N + i));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool opensField(std::string_view line, std::size_t i)
{
    return i == 0 || line[i - 1] == ',';
}

bool closesField(std::string_view line, std::size_t i)
{
    return i + 1 == line.size() || line[i + 1] == ',';
}

/// The name of the line, quotes and all, that holds a double quote of its own; none where every quote stands around
/// a field. The report writes names as they are, so such a name cannot be told from the quotes around it, and its
/// line would be split in the wrong places or passed over. The line is walked as it is split: a quoted field ends at
/// its next quote, which must end the line or stand before a comma, and a field that is not quoted holds none, so a
/// name holding a quote beside a comma is caught too.
std::optional<std::string_view> nameHoldingAQuote(std::string_view line)
{
    std::size_t stray = std::string_view::npos;
    for (std::size_t i = 0; i < line.size() && stray == std::string_view::npos;) {
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos)
                stray = i;
            else if (!closesField(line, close))
                stray = close;
            else
                i = close + 2;
        } else {
            const std::size_t comma = std::min(line.find(',', i), line.size());
            const std::size_t quote = line.substr(i, comma - i).find('"');
            if (quote != std::string_view::npos)
                stray = i + quote;
            else
                i = comma + 1;
        }
    }
    if (stray == std::string_view::npos)
        return std::nullopt;
    std::size_t begin = stray;
    while (begin > 0 && !(line[begin - 1] == '"' && opensField(line, begin - 1)))
        --begin;
    std::size_t end = stray;
    while (end < line.size() && !(line[end] == '"' && closesField(line, end)))
        ++end;
    begin = begin > 0 ? begin - 1 : begin;
    return line.substr(begin, std::min(end + 1, line.size()) - begin);
}

/// The first name that the study reads in the section and that holds a double quote: read as the report stands, its
/// rows would be figures of the wrong stations, or missing without a word. The inventory's line of part names is not
/// read, and a part may be named 3/4" bolt there.
std::optional<std::string> nameHoldingAQuote(std::string_view title, const std::string& header,
                                             const std::vector<std::string>& lines)
{
    std::optional<std::string_view> name = nameHoldingAQuote(header);
    auto line = lines.begin();
    if (title == BriskoManager::RSTYPE_INVENTORY && line != lines.end())
        ++line;
    for (; !name && line != lines.end(); ++line)
        name = nameHoldingAQuote(*line);
    return name ? std::optional<std::string>(*name) : std::nullopt;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::vector<BRTimeProduction> timeProductionOf(const std::string& header, const std::vector<std::string>& lines)
{
    const std::size_t columns = BriskoManager::SplitQuatedComma(header).size();
    std::vector<BRTimeProduction> points;
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = BriskoManager::SplitQuatedComma(line);
        if (fields.size() < columns)
            continue;
        BRTimeProduction point;
        point.Time = ParseDouble(fields.at(0));
        for (std::size_t i = 1; i < columns; ++i)
            point.Production += ParseInt(fields.at(i));
        points.push_back(point);
    }
    return points;
}

std::vector<BRStationOperationRate> stationRatesOf(const std::vector<std::string>& lines)
{
    // The report's columns after the station's name, in its order.
    static constexpr std::array RATES{&BRStationOperationRate::Working,     &BRStationOperationRate::Idling,
                                      &BRStationOperationRate::BreakDown,   &BRStationOperationRate::Failure,
                                      &BRStationOperationRate::Maintenance, &BRStationOperationRate::Resting,
                                      &BRStationOperationRate::OutOfHours};
    static constexpr std::array LATER_RATES{&BRStationOperationRate::Repairing,
                                            &BRStationOperationRate::PlanedMaintenance};
    return readRates(lines, &BRStationOperationRate::Station, RATES, LATER_RATES);
}

std::vector<BRWorkerOperationRate> workerRatesOf(const std::vector<std::string>& lines)
{
    static constexpr std::array RATES{
        &BRWorkerOperationRate::Working,    &BRWorkerOperationRate::Loading, &BRWorkerOperationRate::Unloading,
        &BRWorkerOperationRate::Moving,     &BRWorkerOperationRate::Idling,  &BRWorkerOperationRate::Resting,
        &BRWorkerOperationRate::OutOfHours, &BRWorkerOperationRate::Failure, &BRWorkerOperationRate::Maintenance};
    return readRates(lines, &BRWorkerOperationRate::Worker, RATES);
}

BRStaticData::StationInventories inventoriesOf(const std::string& header, std::vector<std::string> lines)
{
    struct StationColumns
    {
        std::string Label;
        std::vector<std::size_t> Inputs;
        std::vector<std::size_t> Outputs;
    };
    const std::vector<std::string> columns = BriskoManager::SplitQuatedComma(header);
    std::vector<StationColumns> stations;
    auto stationNamed = [&stations](const std::string& label) -> StationColumns& {
        for (StationColumns& station : stations)
            if (station.Label == label)
                return station;
        return stations.emplace_back(StationColumns{label, {}, {}});
    };
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string& field = columns[i];
        if (EndsWith(field, "_IN"))
            stationNamed(field.substr(0, field.size() - 3)).Inputs.push_back(i);
        else if (EndsWith(field, "_OUT"))
            stationNamed(field.substr(0, field.size() - 4)).Outputs.push_back(i);
    }

    if (lines.empty())
        throw FormatError("The inventory section has no part-name line");
    lines.erase(lines.begin());

    std::vector<std::vector<BRTimeInventory>> series(stations.size());
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = BriskoManager::SplitQuatedComma(line);
        if (fields.size() < columns.size())
            continue;
        const double time = ParseDouble(fields.at(0));
        for (std::size_t s = 0; s < stations.size(); ++s) {
            std::int32_t inventory = 0;
            for (std::size_t i : stations[s].Inputs)
                inventory += ParseInt(fields.at(i));
            for (std::size_t i : stations[s].Outputs)
                inventory += ParseInt(fields.at(i));
            series[s].push_back({time, inventory});
        }
    }

    BRStaticData::StationInventories byStation;
    for (std::size_t s = 0; s < stations.size(); ++s)
        byStation.Add(stations[s].Label, std::move(series[s]));
    return byStation;
}

/// One of the four sections the study averages; throws where it cannot be read.
BriskoRunReport::Section sectionOf(const std::string& title, const std::string& header,
                                   const std::vector<std::string>& lines)
{
    if (title == BriskoManager::RSTYPE_TIME_PRODUCTION)
        return timeProductionOf(header, lines);
    if (title == BriskoManager::RSTYPE_STATION_OP_RATE)
        return stationRatesOf(lines);
    if (title == BriskoManager::RSTYPE_WORKER_OP_RATE)
        return workerRatesOf(lines);
    return inventoriesOf(header, lines);
}

template <class Rate>
std::vector<Rate> labelled(std::vector<Rate> rows, const std::string& runLabel)
{
    for (Rate& row : rows)
        row.ChartName = runLabel;
    return rows;
}

/// Stores a section under the run's label; throws where the run already has that section.
void store(BRStaticData& data, BriskoRunReport::Section section, const std::string& runLabel)
{
    if (auto* points = std::get_if<std::vector<BRTimeProduction>>(&section))
        data.TimeProductions.Add(runLabel, std::move(*points));
    else if (auto* stations = std::get_if<std::vector<BRStationOperationRate>>(&section))
        data.OperationRate.Add(runLabel, labelled(std::move(*stations), runLabel));
    else if (auto* workers = std::get_if<std::vector<BRWorkerOperationRate>>(&section))
        data.WorkerOperationRate.Add(runLabel, labelled(std::move(*workers), runLabel));
    else
        data.TimeInventories.Add(runLabel, std::get<BRStaticData::StationInventories>(std::move(section)));
}

} // namespace

std::optional<std::string> BriskoManager::StatisticData(models::RenderingResult& result)
{
    std::ostringstream stream;
    if (RunProtocol::WriteRenderingLog(stream, result, models::LogMode::StatisticalData))
        return std::nullopt;
    return std::move(stream).str();
}

std::string BriskoManager::NextRunLabel() const
{
    return AddOrdinal(static_cast<std::int32_t>(ResultData.ChartNames.size()) + 1);
}

bool BriskoManager::ReadStaticData(std::istream& reader, const std::string& runLabel)
{
    return Add(ReadRunReport(reader), runLabel);
}

std::string BriskoRefusal::Text() const
{
    switch (What) {
    case Kind::None:
        break;
    case Kind::SectionMissing:
        return "its report has no section \"" + Section + "\" closed by an empty line.";
    case Kind::SectionTwice:
        return "its report holds the section \"" + Section + "\" twice.";
    case Kind::SectionUnread:
        return "its section \"" + Section + "\" does not read: " + Detail;
    case Kind::NameHoldsQuote:
        return "its section \"" + Section +
               "\" does not read: a name in it holds a double quote, which the report cannot set apart from the quotes "
               "around names: " +
               Detail + ".";
    case Kind::LabelTaken:
        return "figures stand under its label " + Detail + " already.";
    }
    return {};
}

BriskoRunReport BriskoManager::ReadRunReport(std::istream& reader)
{
    BriskoRunReport report;
    std::string title;
    std::string header;
    std::vector<std::string> lines;
    std::set<std::string> titlesRead;
    LineState state = LineState::ExpectTitle;
    std::string raw;
    bool first = true;
    while (std::getline(reader, raw)) {
        std::string_view line = WithoutLineEnd(raw);
        if (first) {
            // The report may begin with a byte-order mark.
            if (line.substr(0, 3) == "\xEF\xBB\xBF")
                line.remove_prefix(3);
            first = false;
        }
        if (line.empty()) {
            // The stock of a run whose buffers held nothing at any count is written as its title and three empty
            // lines, without a header or a line of part names: it holds no station series.
            const bool noStock = state == LineState::ExpectHeader && title == RSTYPE_INVENTORY;
            if (IsRequiredTitle(title)) {
                if (!titlesRead.insert(title).second) {
                    report.Refused = true;
                    report.Refusal = {BriskoRefusal::Kind::SectionTwice, title, {}};
                    return report;
                }
                if (std::optional<std::string> name =
                        nameHoldingAQuote(title, noStock ? std::string() : header, lines)) {
                    report.Refused = true;
                    report.Refusal = {BriskoRefusal::Kind::NameHoldsQuote, title, std::move(*name)};
                    return report;
                }
                try {
                    report.Sections.push_back(noStock ? BriskoRunReport::Section(BRStaticData::StationInventories())
                                                      : sectionOf(title, header, lines));
                } catch (const std::exception& error) {
                    report.Refused = true;
                    report.Refusal = {BriskoRefusal::Kind::SectionUnread, title, error.what()};
                    return report;
                }
            }
            // The two empty lines that pad it close nothing.
            if (noStock)
                title.clear();
            lines.clear();
            state = LineState::ExpectTitle;
            continue;
        }
        switch (state) {
        case LineState::ExpectTitle:
            if (line.substr(0, TITLE_MARK.size()) == TITLE_MARK) {
                title = std::string(line.substr(TITLE_MARK.size()));
                state = LineState::ExpectHeader;
            }
            break;
        case LineState::ExpectHeader:
            header = std::string(line);
            state = LineState::InData;
            break;
        case LineState::InData:
            lines.emplace_back(line);
            break;
        }
    }
    // Lines after the last empty line belong to no closed section and are dropped.
    if (titlesRead.size() < RSTYPES.size())
        for (const std::string_view wanted : RSTYPES)
            if (!titlesRead.contains(std::string(wanted))) {
                report.Refusal = {BriskoRefusal::Kind::SectionMissing, std::string(wanted), {}};
                break;
            }
    return report;
}

bool BriskoManager::Add(BriskoRunReport report, const std::string& runLabel)
{
    // A report is taken whole or not at all: sections of a run left out would keep its label from the run after it,
    // which the study reads under the same label.
    // Each section is read once at most, so four of them are the four asked for.
    if (report.Refused || report.Sections.size() < RSTYPES.size()) {
        RunsLeftOut.push_back({runLabel, report.Refusal.Text(), report.Refusal});
        return false;
    }
    if (ResultData.TimeProductions.Contains(runLabel) || ResultData.OperationRate.Contains(runLabel) ||
        ResultData.WorkerOperationRate.Contains(runLabel) || ResultData.TimeInventories.Contains(runLabel)) {
        const BriskoRefusal taken{BriskoRefusal::Kind::LabelTaken, {}, runLabel};
        RunsLeftOut.push_back({runLabel, taken.Text(), taken});
        return false;
    }
    for (BriskoRunReport::Section& section : report.Sections)
        store(ResultData, std::move(section), runLabel);
    ResultData.ChartNames.push_back(runLabel);
    return true;
}

bool BriskoManager::ReadStaticData(const std::string& title, const std::string& header,
                                   const std::vector<std::string>& lines, const std::string& runLabel,
                                   std::set<std::string>& titlesRead)
{
    if (!IsRequiredTitle(title))
        return true;
    if (titlesRead.contains(title))
        return false;
    try {
        store(ResultData, sectionOf(title, header, lines), runLabel);
    } catch (const std::exception&) {
        return false;
    }
    titlesRead.insert(title);
    return true;
}

void BriskoManager::ReadTimeProduction(const std::string& header, const std::vector<std::string>& lines,
                                       const std::string& runLabel)
{
    store(ResultData, timeProductionOf(header, lines), runLabel);
}

void BriskoManager::ReadStationOpRate(const std::vector<std::string>& lines, const std::string& runLabel)
{
    store(ResultData, stationRatesOf(lines), runLabel);
}

void BriskoManager::ReadWorkerOpRate(const std::vector<std::string>& lines, const std::string& runLabel)
{
    store(ResultData, workerRatesOf(lines), runLabel);
}

void BriskoManager::ReadInventory(const std::string& header, std::vector<std::string> lines,
                                  const std::string& runLabel)
{
    store(ResultData, inventoriesOf(header, std::move(lines)), runLabel);
}

std::vector<std::string> BriskoManager::SplitQuatedComma(std::string_view line)
{
    std::vector<std::string> fields;
    if (line.empty())
        return fields;
    bool inQuotes = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            if (c == '"') {
                fields.emplace_back(line.substr(start, i - start));
                inQuotes = false;
                ++i; // the separating comma
                start = i + 1;
            }
        } else if (c == ',') {
            fields.emplace_back(line.substr(start, i - start));
            start = i + 1;
        } else if (c == '"') {
            start = i + 1;
            inQuotes = true;
        }
    }
    if (start <= line.size())
        fields.emplace_back(line.substr(start));
    return fields;
}

std::string BriskoManager::AddOrdinal(std::int32_t n)
{
    return "#" + std::to_string(n);
}

} // namespace quorvik::engine
