#include "engine/proof/example_files.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace quorvik::engine::proof {
namespace {

namespace fs = std::filesystem;

/// The coil tractor of the examples without its table of two-way passages: its spurs are two-way on the floor, but
/// the main aisle runs only from the slitter to the press, and no passage of its own leads back. A move that finds no
/// way takes the straight line between the two docks instead, 24 m or 16 s at 1.5 m/s, through the hall.
TEST(OwnPassages, ATractorWithoutAWayBackTakesTheStraightLine)
{
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    const Ref<models::Project> project =
        models::Project::Load(ReadFile(ExamplesFolder() / "coil-tractor-on-its-own-passages" / "project.json"));
    SetSeed(*project, 1);
    project->Assets().Agents()[0]->SetTables(std::nullopt);

    const fs::path folder = fs::temp_directory_path() / ("quorvik-passages-" + std::to_string(::getpid()));
    models::RenderingResult result(models::ExecMode::All);
    {
        RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = "passages", .SlotFolder = folder},
                             ProjectConverter());
        protocol.Execute(result, *project, std::nullopt);
    }
    fs::remove_all(folder);
    ASSERT_EQ(result.RunningStatus, models::RunningStatus::Completed) << result.Message.value_or("");

    // Coil 1 is delivered at 60 + 20 = 80 s. The tractor waits at the press for the next coil, slit at 120 s, drives
    // back in 16 s and delivers it 20 s later, at 156 s; coils 3 and 4 follow at 216 and 276 s, and the press stamps
    // the last by 306 s.
    EXPECT_EQ(result.BaseResult->Production, 4);
    EXPECT_EQ(result.BaseResult->Period, 306);
    int backs = 0;
    for (const auto& [id, asset] : result.Summary.AssetStatuses)
        for (const models::StatusInfo& record : asset.Statuses)
            if (record.SpanTime == 16)
                ++backs;
    EXPECT_EQ(backs, 3);
}

} // namespace
} // namespace quorvik::engine::proof
