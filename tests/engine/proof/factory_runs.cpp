/*
 * Runs a project document through the run protocol and reduces the result to sums, maps and sorted
 * lists that a test can compare with figures worked out by hand. A run loads the document, seeds
 * it, executes it and checks how it ended before handing the result back. The fixture keeps only
 * the latest result, and its reading helpers dereference that, so a run must come before them. A
 * run that ends wrongly both records a test failure and throws, which keeps later expectations
 * from reading its figures.
 */
#include "factory_runs.h"

#include "example_files.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/reports/standstill_account.h"
#include "models/results/status_names.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include <unistd.h>

namespace quorvik::engine::proof {

// Replaces all the schedules by a single one and leaves the other rendering conditions alone. Lots
// of the same product are not merged: each adds its own goal and order.
void SetPlan(nlohmann::json& project, const std::vector<PlannedLot>& lots)
{
    nlohmann::json goals = nlohmann::json::array();
    nlohmann::json orders = nlohmann::json::array();
    for (const PlannedLot& lot : lots) {
        goals.push_back({{"product", lot.Product}, {"production", lot.Count}});
        orders.push_back({{"product", lot.Product}, {"lotsize", lot.Count}});
    }
    project["renderingCondition"]["productionSchedules"] = {{{"goals", goals}, {"orders", orders}}};
}

// Changes only the first goal and first order of the first schedule, so the plan must be there
// already: on a document without one, `operator[]` would create entries that name no product.
void SetPlannedCount(nlohmann::json& project, int count)
{
    nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
    plan["goals"][0]["production"] = count;
    plan["orders"][0]["lotsize"] = count;
}

// Records with the same key add up: waits of 4 s and 6 s for one reason give 10. A status that
// never occurred has no key, and reading it with `[]` from the returned map gives 0.
std::map<std::string, double> StationSpans(const models::RenderingResult& result, const char* station, int unit)
{
    std::map<std::string, double> found;
    for (const models::StatusInfo& record : result.Summary.StationStatuses.At(Symbol(station)).Statuses[unit]) {
        std::string name(models::STATION_STATUS_NAMES.at(record.Status));
        if (record.Attribute.IsPresent())
            name += "/" + record.Attribute.Text();
        found[name] += record.SpanTime;
    }
    return found;
}

int MadeBy(const models::RenderingResult& result, const char* station, int unit)
{
    int count = 0;
    for (const models::StatusInfo& record : result.Summary.StationStatuses.At(Symbol(station)).Statuses[unit])
        if (models::STATION_STATUS_NAMES.at(record.Status) == "Working")
            count += record.ExecutedNumber;
    return count;
}

// Spans of different assets fall under the same key, so two assets that each idle 5 s give 10 s,
// which may exceed the run's period.
std::map<std::string, double> AssetSpans(const models::RenderingResult& result)
{
    std::map<std::string, double> found;
    for (const auto& [id, asset] : result.Summary.AssetStatuses)
        for (const models::StatusInfo& record : asset.Statuses)
            found[std::string(models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(record.Status)])] += record.SpanTime;
    return found;
}

// Overlapping products each count in full: spans of 0 to 10 s and 5 to 20 s give 25, not 20.
double TotalLeadTime(const models::RenderingResult& result)
{
    double lead = 0;
    for (const models::LeadTimeInfo& product : result.LeadTimes)
        lead += product.Endtime - product.Starttime;
    return lead;
}

std::vector<std::pair<double, double>> LeadSpans(const models::RenderingResult& result)
{
    std::vector<std::pair<double, double>> spans;
    for (const models::LeadTimeInfo& product : result.LeadTimes)
        spans.emplace_back(product.Starttime, product.Endtime);
    std::sort(spans.begin(), spans.end());
    return spans;
}

std::vector<double> StartsAt(const models::RenderingResult& result, const std::string& station)
{
    std::vector<double> starts;
    for (const auto& [layout, logs] : result.FlowLogs)
        for (const auto& [part, flows] : logs)
            for (const models::PartFlowLog& flow : flows)
                for (int stop = 0; stop < flow.Stations.Count(); ++stop)
                    if (flow.Stations[stop].Text() == station && flow.StartWorkTimes[stop])
                        starts.push_back(flow.StartWorkTimes[stop].value());
    // The logs are grouped by layout and part, so the times are not gathered in order. Equal times
    // are kept.
    std::ranges::sort(starts);
    return starts;
}

// A tooling with no recorded stay gets no entry at all.
ToolingStays StaysOfToolings(const models::RenderingResult& result)
{
    ToolingStays stays;
    for (const models::ToolingInfo& toolings : result.Summary.Toolings)
        for (const auto& [tooling, statuses] : toolings.Statuses)
            for (const models::StatusInfo& stay : statuses)
                stays[tooling.Text()].emplace_back(stay.Place.Text(), stay.SpanTime);
    return stays;
}

void RequireEnded(const models::RenderingResult& result, const std::optional<std::string>& error,
                  models::RunningStatus expected)
{
    // A run expected to abort passes without figures, so a caller that reads them after an abort
    // must check for them first.
    const bool hasFigures = result.BaseResult.has_value() || expected == models::RunningStatus::Aborted;
    if (!error && result.RunningStatus == expected && hasFigures)
        return;
    // `ADD_FAILURE` only records the failure and carries on; the exception below is what leaves
    // the test body.
    ADD_FAILURE() << "The run was to end " << models::NameOf(expected) << " and ended "
                  << models::NameOf(result.RunningStatus) << (hasFigures ? "" : " without figures") << ": "
                  << error.value_or(result.Message.value_or(""));
    // Its figures are not to be read, so the test goes no further.
    throw std::runtime_error("the run did not end as the test expects");
}

void RequireStandstill(const models::RenderingResult& result, const std::optional<std::string>& error)
{
    RequireEnded(result, error, models::RunningStatus::Aborted);
    const std::string message = result.Message.value_or("");
    // An abort alone could have another cause, so the message, the flag and the figures must all
    // agree. The check depends on the exact opening words of the message.
    if (message.starts_with("The run came to a standstill at ") && result.BaseResult && result.CameToAStandstill)
        return;
    ADD_FAILURE() << "The run was to come to a standstill with its figures, and ended"
                  << (result.BaseResult ? "" : " without figures") << ": " << message;
    throw std::runtime_error("the run did not end as the test expects");
}

// The process id in the folder's name keeps test processes that run at the same time out of each
// other's slots.
FactoryRunTest::FactoryRunTest(const std::string& name, models::ExecMode records)
    : folder(std::filesystem::temp_directory_path() / ("quorvik-" + name + "-" + std::to_string(::getpid()))),
      _semaphore(name), _records(records)
{
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
}

FactoryRunTest::~FactoryRunTest()
{
    // `remove_all` accepts a folder that was never created, as when a test ends before its first
    // run.
    std::filesystem::remove_all(folder);
}

const models::RenderingResult& FactoryRunTest::run(const nlohmann::json& document, int seed,
                                                   models::RunningStatus expected)
{
    // Loading from the dumped text leaves the caller's document untouched, so it can be run again.
    const Ref<models::Project> project = models::Project::Load(document.dump());
    SetSeed(*project, seed);
    // This destroys the former result, so a reference returned by an earlier run must not be used
    // after this line.
    result = std::make_unique<models::RenderingResult>(_records);
    RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = _semaphore, .SlotFolder = folder},
                         ProjectConverter());
    const auto error = protocol.Execute(*result, *project, std::nullopt);
    RequireEnded(*result, error, expected);
    return *result;
}

const models::RenderingResult& FactoryRunTest::runToTheEnd(const nlohmann::json& document, int seed)
{
    return run(document, seed, models::RunningStatus::Completed);
}

const models::RenderingResult& FactoryRunTest::runToAnAbort(const nlohmann::json& document, int seed)
{
    return run(document, seed, models::RunningStatus::Aborted);
}

const models::RenderingResult& FactoryRunTest::runToAStandstill(const nlohmann::json& document, int seed)
{
    run(document, seed, models::RunningStatus::Aborted);
    // `run` has already checked the error, hence the empty one here; this call adds the checks
    // that tell a standstill from other aborts.
    RequireStandstill(*result, std::nullopt);
    return *result;
}

std::vector<std::map<std::string, double>> FactoryRunTest::assetsSpans() const
{
    std::vector<std::map<std::string, double>> found;
    for (const auto& [id, asset] : result->Summary.AssetStatuses) {
        // An asset without records still gets its empty map, so positions keep matching the order
        // of the assets.
        std::map<std::string, double>& spans = found.emplace_back();
        for (const models::StatusInfo& record : asset.Statuses)
            spans[std::string(models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(record.Status)])] += record.SpanTime;
    }
    return found;
}

void FactoryRunTest::expectTold(std::initializer_list<std::string> lines) const
{
    // A failed assertion leaves only this function, and the calling test goes on.
    ASSERT_TRUE(result->Standstill);
    const std::string told = StandstillText(*result->Standstill);
    // Lines are looked for as substrings, in no set order, and each missing one is reported
    // separately.
    for (const std::string& said : lines)
        EXPECT_NE(told.find(said), std::string::npos) << said << " in " << told;
}

} // namespace quorvik::engine::proof
