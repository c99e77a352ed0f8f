/*
 * Builds the process table by walking the line in order and matching the project's station
 * activities to each process. For each match it records the parts used at the station and averages
 * the station's initial inventories of those parts into one row. The use maps fill up during the
 * walk, so the checks for shared parts run only after it; the check for shared stations reads the
 * project directly. The project is held by reference and must outlive the object that builds the
 * rows.
 */
#include "app/study/brisko_process_rows.h"

#include "app/controls/texts.h"
#include "models/document/document.h"

#include <algorithm>
#include <cmath>

namespace quorvik::app {

namespace {

constexpr const char* PART_USED_IN_KEY = "BriskoMainDialog__PartUsedByMultipleProcessStationIn";
constexpr const char* PART_USED_OUT_KEY = "BriskoMainDialog__PartUsedByMultipleProcessStationOut";
constexpr const char* STATION_SHARED_KEY = "BriskoMainDialog__StationAssociatedWithMultipleProcess";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string Warning(const char* key, const QStringList& arguments)
{
    return Texts::Format(Texts::Get(key), arguments).toStdString();
}

/// The mean of the values present, truncated toward zero; none when no value is present.
std::optional<int> TruncatedMean(const std::vector<std::optional<int>>& values)
{
    // The sum is kept as a double so that adding many large sizes cannot overflow an int. Absent
    // values count neither in the sum nor in the divisor: 4, none and 7 give 11 / 2 = 5.5,
    // truncated to 5.
    double total = 0;
    int count = 0;
    for (const std::optional<int>& value : values)
        if (value) {
            total += *value;
            ++count;
        }
    if (count == 0)
        return std::nullopt;
    return static_cast<int>(std::trunc(total / count));
}

int TruncatedMean(const std::vector<int>& values)
{
    // A stock has no unset state, so no matching inventory means a stock of 0, whereas the
    // overload for capacities returns none.
    if (values.empty())
        return 0;
    double total = 0;
    for (int value : values)
        total += value;
    return static_cast<int>(std::trunc(total / static_cast<double>(values.size())));
}

QString CapacityText(const std::optional<int>& capacity)
{
    return capacity ? QString::number(*capacity) : QString();
}

Ptr<models::StationStatus> InitialStateOf(const models::Project& project, const models::Station& station)
{
    // The station is matched by address, so it must be the project's own object and not a copy.
    // The result is null when no state belongs to it.
    return project.RenderingCondition().StationStatus().FindIf(
        [&station](const Ref<models::StationStatus>& status) { return status->Station().Get() == &station; });
}

/// The stocks and buffer sizes that the initial inventories give for the parts of one side of a process.
struct SideStocks
{
    std::vector<std::optional<int>> Capacities;
    std::vector<int> Stocks;
};

} // namespace

PartUseMap::Parts& PartUseMap::Station(const std::string& stationViewName)
{
    for (auto& [station, parts] : _stations)
        if (station == stationViewName)
            return parts;
    // Adding a station can move the entries, so a reference returned earlier must not be used
    // after a call that adds another one.
    return _stations.emplace_back(stationViewName, Parts{}).second;
}

std::vector<std::string>& PartUseMap::Part(Parts& parts, const std::string& partKey)
{
    for (auto& [part, processes] : parts)
        if (part == partKey)
            return processes;
    return parts.emplace_back(partKey, std::vector<std::string>{}).second;
}

std::string BriskoProcessRows::PartKey(const models::Part& part)
{
    return part.Id() ? *part.Id() : part.DisplayName();
}

bool BriskoProcessRows::SamePart(const models::Part& a, const models::Part& b)
{
    // A product's part has no id; it is the same part wherever the product's name is the same.
    if (a.Id() || b.Id())
        return a.Id() == b.Id();
    return a.Name() == b.Name();
}

std::string BriskoProcessRows::GetStationViewName(const models::Station& station)
{
    const std::string& name = models::OrEmpty(station.Name());
    if (station.Desc())
        return *station.Desc() + "(" + name + ")";
    return name;
}

List<Ref<models::InOut>> BriskoProcessRows::makeProcessInputs(const models::Process& process) const
{
    // The process's own inputs come first; outputs of other processes that lead here are appended,
    // since they too deliver parts to it. Destinations are compared by address, not by id.
    List<Ref<models::InOut>> inputs = process.Inputs().ToList();
    for (const auto& productionProcess : _project.ProductionProcesses())
        for (const auto& other : productionProcess->Processes())
            for (const auto& output : other->Outputs())
                if (output->Destination().Get() == &process)
                    inputs.push_back(output);
    return inputs;
}

void BriskoProcessRows::MakeStationActivityInOutPartList(const std::string& stationViewName,
                                                         const List<Ref<models::InOut>>& lines,
                                                         const std::string& processName, PartUseMap& uses)
{
    // This reference stays valid through the loops because they add parts to this station only and
    // no further station.
    PartUseMap::Parts& parts = uses.Station(stationViewName);
    for (const Ref<models::InOut>& line : lines)
        for (const auto& material : line->Materials())
            if (const Ptr<models::Part> part = material->Part())
                PartUseMap::Part(parts, PartKey(*part)).push_back(processName);
}

void BriskoProcessRows::checkPartsUsedByMultipleProcess(const PartUseMap& uses, const char* key,
                                                        std::vector<std::string>& warnings)
{
    // The list holds one name per use, not per distinct process. Two materials of one process with
    // the same part at one station therefore also reach the limit of 2.
    for (const auto& [station, parts] : uses)
        for (const auto& [part, processes] : parts)
            if (processes.size() >= 2)
                warnings.push_back(Warning(key, {Q(part), Q(station)}));
}

void BriskoProcessRows::checkStationAssociatedWithMultipleProcess(std::vector<std::string>& warnings) const
{
    // A list of pairs keeps the stations in the order of their first activity, and the warnings
    // follow that order. Activities at A, B and A give A two entries and B one, so a single
    // warning names A.
    std::vector<std::pair<std::string, std::vector<Ptr<models::Station>>>> byStation;
    for (const auto& activity : _project.StationActivities()) {
        const Ptr<models::Station> station = activity->Station();
        if (!station)
            continue;
        const std::string id = models::OrEmpty(station->Id());
        auto group = std::ranges::find_if(byStation, [&id](const auto& entry) { return entry.first == id; });
        if (group == byStation.end())
            byStation.emplace_back(id, std::vector<Ptr<models::Station>>{station});
        else
            group->second.push_back(station);
    }
    // Activities without a station were skipped above, so the front entry can be dereferenced.
    for (const auto& [id, stations] : byStation)
        if (stations.size() >= 2)
            warnings.push_back(Warning(STATION_SHARED_KEY, {Q(GetStationViewName(*stations.front()))}));
}

std::vector<BriskoProcessRow>
BriskoProcessRows::CalcProcessParameters(const std::vector<ProductProcessInfo>& topProcesses,
                                         std::vector<std::string>& warnings) const
{
    const std::vector<ProductProcessInfo> line = BriskoLine::Build(topProcesses);
    PartUseMap inputUses;
    PartUseMap outputUses;
    std::vector<BriskoProcessRow> rows;
    for (const ProductProcessInfo& entry : line) {
        // Each entry of the line must have its process set; it is dereferenced without a test.
        const models::Process& process = *entry.Process;
        const auto processId = process.Id();
        const List<Ref<models::InOut>> inputs = makeProcessInputs(process);
        for (const auto& activity : _project.StationActivities()) {
            const Ptr<models::Process> activityProcess = activity->Process();
            // Activities are matched by process id, not by address. One without a process or a
            // station yields no row and records no part use.
            if (!activityProcess || activityProcess->Id() != processId)
                continue;
            const Ptr<models::Station> station = activity->Station();
            if (!station)
                continue;
            const std::string viewName = GetStationViewName(*station);
            const std::string processName = models::OrEmpty(process.Name());
            // Recorded once per activity: a process with activities at two stations counts once at
            // each, which alone raises no warning about shared parts.
            MakeStationActivityInOutPartList(viewName, inputs, processName, inputUses);
            MakeStationActivityInOutPartList(viewName, process.Outputs().ToList(), processName, outputUses);
            rows.push_back(makeRow(entry, *station, *activity, inputs));
        }
    }
    checkPartsUsedByMultipleProcess(inputUses, PART_USED_IN_KEY, warnings);
    checkPartsUsedByMultipleProcess(outputUses, PART_USED_OUT_KEY, warnings);
    checkStationAssociatedWithMultipleProcess(warnings);
    return rows;
}

BriskoProcessRow BriskoProcessRows::makeRow(const ProductProcessInfo& entry, const models::Station& station,
                                            const models::StationActivity& activity,
                                            const List<Ref<models::InOut>>& inputs) const
{
    const models::Process& process = *entry.Process;
    SideStocks input;
    SideStocks output;
    // Without an initial state the lists stay empty, which leaves both buffer capacities unset and
    // both stocks at 0.
    if (const Ptr<models::StationStatus> state = InitialStateOf(_project, station)) {
        // An inventory that matches several materials counts once for each of them.
        for (const auto& inventory : state->Inventories()) {
            const Ptr<models::Part> part = inventory->Part();
            if (!part)
                continue;
            for (const Ref<models::InOut>& line : inputs)
                for (const auto& material : line->Materials())
                    if (material->Part() && SamePart(*material->Part(), *part)) {
                        // A part that appears in two input materials weighs double: a stock of 10
                        // matched twice and another of 4 matched once average to 24 / 3 = 8.
                        input.Stocks.push_back(inventory->InputStock());
                        input.Capacities.push_back(inventory->InputBufferSize());
                    }
            for (const auto& line : process.Outputs())
                for (const auto& material : line->Materials())
                    if (material->Part() && SamePart(*material->Part(), *part)) {
                        output.Capacities.push_back(inventory->OutputBufferSize());
                        output.Stocks.push_back(inventory->OutputStock());
                    }
        }
    }

    auto row = std::make_shared<BriskoProcessParameter>();
    row->ProductName = Q(models::OrEmpty(entry.Product->Name()));
    row->ProcessName = Q(models::OrEmpty(process.Name()));
    row->ProcessID = Q(models::OrEmpty(process.Id()));
    row->StationName = Q(GetStationViewName(station));
    row->StationID = Q(models::OrEmpty(station.Id()));
    // The order matters: the stocks and capacities are held to the values already set.
    row->SetWorkTime(activity.Worktime().value_or(process.Worktime()));
    row->SetDispersion(activity.Dispersion());
    // The capacity goes in before the stock, so the stock gives way: means of 5 and 8 end as 5 and
    // 5. In the reverse order the stock of 8 would raise the capacity to 8. A mean below 1 is
    // refused by the setter and leaves the capacity unset.
    row->SetInputCapacity(CapacityText(TruncatedMean(input.Capacities)));
    row->SetInputIniInventory(TruncatedMean(input.Stocks));
    row->SetOutputCapacity(CapacityText(TruncatedMean(output.Capacities)));
    row->SetOutputIniInventory(TruncatedMean(output.Stocks));
    // Set last, so the total does not cut the buffers; instead it is raised to their sum when both
    // are set. Buffers of 5 and 4 with a station total of 7 give 9.
    row->SetTotalCapacity(CapacityText(station.TotalBufferSize()));
    return row;
}

} // namespace quorvik::app
