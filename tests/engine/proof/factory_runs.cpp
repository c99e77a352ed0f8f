#include "factory_runs.h"

#include "example_files.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/status_names.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

namespace quorvik::engine::proof {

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

void SetPlannedCount(nlohmann::json& project, int count)
{
    nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
    plan["goals"][0]["production"] = count;
    plan["orders"][0]["lotsize"] = count;
}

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

std::map<std::string, double> AssetSpans(const models::RenderingResult& result)
{
    std::map<std::string, double> found;
    for (const auto& [id, asset] : result.Summary.AssetStatuses)
        for (const models::StatusInfo& record : asset.Statuses)
            found[std::string(models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(record.Status)])] += record.SpanTime;
    return found;
}

double TotalLeadTime(const models::RenderingResult& result)
{
    double lead = 0;
    for (const models::LeadTimeInfo& product : result.LeadTimes)
        lead += product.Endtime - product.Starttime;
    return lead;
}

FactoryRunTest::FactoryRunTest(const std::string& name, models::ExecMode records)
    : folder(std::filesystem::temp_directory_path() / ("quorvik-" + name + "-" + std::to_string(::getpid()))),
      _semaphore(name), _records(records)
{
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
}

FactoryRunTest::~FactoryRunTest()
{
    std::filesystem::remove_all(folder);
}

const models::RenderingResult& FactoryRunTest::run(const nlohmann::json& document, int seed)
{
    const Ref<models::Project> project = models::Project::Load(document.dump());
    SetSeed(*project, seed);
    result = std::make_unique<models::RenderingResult>(_records);
    RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = _semaphore, .SlotFolder = folder},
                         ProjectConverter());
    const auto error = protocol.Execute(*result, *project, std::nullopt);
    EXPECT_FALSE(error) << error.value_or("");
    return *result;
}

const models::RenderingResult& FactoryRunTest::runToTheEnd(const nlohmann::json& document, int seed)
{
    const models::RenderingResult& done = run(document, seed);
    EXPECT_EQ(done.RunningStatus, models::RunningStatus::Completed) << done.Message.value_or("");
    return done;
}

} // namespace quorvik::engine::proof
