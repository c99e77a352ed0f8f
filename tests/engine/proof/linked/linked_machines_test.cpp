#include "engine/proof/example_files.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "models/results/status_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace quorvik::engine::proof {
namespace {

namespace fs = std::filesystem;

std::string_view nameOf(const models::StatusInfo& record)
{
    return models::STATION_STATUS_NAMES.at(record.Status);
}

/// The linked extrusion line of the examples, with the saw's time per profile changed.
std::unique_ptr<models::RenderingResult> runLinkedLine(double sawTime)
{
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    const Ref<models::Project> project =
        models::Project::Load(ReadFile(ExamplesFolder() / "linked-extrusion-line" / "project.json"));
    SetSeed(*project, 1);
    project->StationActivities()[1]->SetWorktime(sawTime);

    const fs::path folder = fs::temp_directory_path() / ("quorvik-linked-" + std::to_string(::getpid()));
    auto result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
    {
        RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = "linked", .SlotFolder = folder},
                             ProjectConverter());
        protocol.Execute(*result, *project, std::nullopt);
    }
    fs::remove_all(folder);
    return result;
}

/// The saw joins each profile 5 s after the extruder begins it. When it cuts in 20 s, it is done 5 s before the
/// extruder (30 s), leaves the linked work first, and nothing holds the extruder back: it begins a profile every
/// 30 s, at 0, 30, ..., 210, and the saw cuts profile k from 30k + 5 to 30k + 25. The eighth is cut at 235 s, which
/// meets the goal and ends the run while the extruder still has 5 s of that profile before it: the saw's work was
/// started on the parts the extruder made for it in advance, and nothing in a linked work makes the follower wait for
/// the leader's end. The extruder has worked without a pause for the whole run and began eight profiles, not nine.
TEST(LinkedMachines, ASawFasterThanItsExtruderEndsTheRunWithEightProfilesBegunAndCut)
{
    const auto result = runLinkedLine(20);
    ASSERT_EQ(result->RunningStatus, models::RunningStatus::Completed) << result->Message.value_or("");
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 235);
    EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfStation, (235.0 + 8 * 20.0) / (2 * 235.0));

    const List<models::StatusInfo>& extruder = result->Summary.StationStatuses.At("Extruder"_sym).Statuses[0];
    ASSERT_EQ(extruder.Count(), 1);
    EXPECT_EQ(nameOf(extruder[0]), "Working");
    EXPECT_EQ(extruder[0].SpanTime, 235);
    EXPECT_EQ(extruder[0].ExecutedNumber, 8) << "the record that closes the run counted as a work";

    int cuts = 0;
    for (const models::StatusInfo& record : result->Summary.StationStatuses.At("Saw"_sym).Statuses[0]) {
        if (nameOf(record) != "Working")
            continue;
        EXPECT_EQ(record.SpanTime, 20);
        cuts += record.ExecutedNumber;
    }
    EXPECT_EQ(cuts, 8);
}

/// The slower saw of the example itself (45 s) holds the extruder back until it has left the linked work: a profile
/// every 5 + 45 = 50 s, and the extruder waits 20 s after each of its 30 s works.
TEST(LinkedMachines, ASawSlowerThanItsExtruderPacesTheLine)
{
    const auto result = runLinkedLine(45);
    ASSERT_EQ(result->RunningStatus, models::RunningStatus::Completed) << result->Message.value_or("");
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, 400);

    int works = 0;
    double working = 0;
    for (const models::StatusInfo& record : result->Summary.StationStatuses.At("Extruder"_sym).Statuses[0]) {
        if (nameOf(record) == "Working") {
            works += record.ExecutedNumber;
            working += record.SpanTime;
        }
    }
    EXPECT_EQ(works, 8);
    EXPECT_EQ(working, 8 * 30);
}

} // namespace
} // namespace quorvik::engine::proof
