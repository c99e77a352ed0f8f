#include "example_files.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace quorvik::engine::proof {
namespace {

namespace fs = std::filesystem;

/// Vehicles on their own paths whose speed is 0 or less: they cross their paths in no time, and load and unload as
/// they do at any speed.
class VehicleWithoutSpeed : public testing::Test
{
protected:
    VehicleWithoutSpeed()
    {
        models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    }
    ~VehicleWithoutSpeed() override { fs::remove_all(folder); }

    /// The example with the speed of its one vehicle agent set to the given text.
    static nlohmann::json exampleAt(const char* name, const char* speed)
    {
        nlohmann::json project = ReadProject(ExamplesFolder() / name);
        for (nlohmann::json& property : project["assets"]["agents"][0]["properties"]) {
            if (property["name"] == "Speed")
                property["value"] = speed;
        }
        return project;
    }

    const models::BaseResult& run(const nlohmann::json& document)
    {
        const Ref<models::Project> project = models::Project::Load(document.dump());
        SetSeed(*project, 1);
        project->SetId(7);
        RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = "no-speed", .SlotFolder = folder},
                             [](const std::stop_token& token, models::Project& converted,
                                models::RenderingResult& into) { return ProjectConverter()(token, converted, into); });
        result = std::make_unique<models::RenderingResult>(models::ExecMode::Minimum);
        const auto error = protocol.Execute(*result, *project, std::nullopt);
        EXPECT_FALSE(error) << error.value_or("");
        EXPECT_EQ(result->RunningStatus, models::RunningStatus::Completed) << result->Message.value_or("");
        return *result->BaseResult;
    }

    fs::path folder = fs::temp_directory_path() / ("quorvik-no-speed-" + std::to_string(::getpid()));
    std::unique_ptr<models::RenderingResult> result;
};

/// The AGV on call of the examples, set to 0 or to a negative speed, is at the rack the moment it sets off, which is
/// the moment the two blanks are ready there: it takes both on at once, as its units have no work time, and drops
/// them at the drill in the same instant. Only the drill's time is left: 10 s a blank, both drilled by 20 s, and the
/// stations work 0 + 20 of 2 x 20 s.
TEST_F(VehicleWithoutSpeed, AnAgvOnCallFetchesWhatIsReadyAtTheInstantItSetsOff)
{
    for (const char* speed : {"0", "-1"}) {
        SCOPED_TRACE(speed);
        const models::BaseResult& figures = run(exampleAt("agv-on-call-to-the-drill", speed));
        EXPECT_EQ(figures.Production, 2);
        EXPECT_EQ(figures.Period, 20.0);
        EXPECT_DOUBLE_EQ(figures.WorkRateOfStation, 0.5);
    }
}

/// The timetabled AGV is held at its bay until its one departure at 60 s, and is then at the drill at once: the
/// blanks are drilled from 60 s to 80 s, and the stations work 0 + 20 of 2 x 80 s.
TEST_F(VehicleWithoutSpeed, ATimetabledAgvLeavesOnTimeAndArrivesAtOnce)
{
    const models::BaseResult& figures = run(exampleAt("agv-timetabled-to-the-drill", "0"));
    EXPECT_EQ(figures.Production, 2);
    EXPECT_EQ(figures.Period, 80.0);
    EXPECT_DOUBLE_EQ(figures.WorkRateOfStation, 0.125);
}

/// The kanban carrier of the shelves, set to 0, goes round its loop in no time. It takes the saw's first lot to the
/// drill the moment the fifth board is cut, at 65 s, and the drill, which then never waits for a lot, bores the 20
/// boards in 20 x 37 s: 65 + 20 x 37 = 805 s, the 4 s of the carrier's trip at 2 m/s gone. While it has nothing to
/// fetch it goes round once at each instant that something happens, not for ever at one.
TEST_F(VehicleWithoutSpeed, AKanbanCarrierGoesRoundInNoTimeAndOnceAnInstant)
{
    const models::BaseResult& figures = run(exampleAt("kanban-pulled-shelves", "0"));
    EXPECT_EQ(figures.Production, 20);
    EXPECT_EQ(figures.Period, 805.0);
}

} // namespace
} // namespace quorvik::engine::proof
