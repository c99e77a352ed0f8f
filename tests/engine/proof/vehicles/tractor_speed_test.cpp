#include "engine/proof/factory_runs.h"
#include "engine/proof/order_release_test.h"
#include "support/factory_builder.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvik::engine::proof {
namespace {

using TractorSpeed = OrderReleaseTest;

/// The same drawing with a tractor of no speed of its own, in a process that has loaded no agent models: it goes at
/// the speed that its model gives, 1.5 m/s, as it does once the models are loaded or the drawing is saved and opened
/// again. The first pin is at the first bench by 3 + 20 / 1.5 s, the tractor back at 3 + 40 / 1.5 = 29.7 s and at the
/// second bench by 29.7 + 10 / 1.5 = 36.3 s, back by 43 s, and at the first bench with the last pin by 43 + 20 / 1.5
/// s: the last frame by 57.3 s. Before, the tractor went at 1 m/s until the models were loaded, and took 84 s.
TEST_F(TractorSpeed, ATractorOfNoSpeedOfItsOwnGoesAtItsModelsSpeedWhateverWasLoadedBefore)
{
    const List<Ref<models::AgentModel>> loaded = models::AgentModel::Items();
    models::AgentModel::SetItems({});
    factory.Product("Frame").Step("Assemble", "Bench", 1);
    factory.AlsoAt("Bench2", 1);
    factory.FedBy("Pin", "Lathe", 3).Member("Tractor", 1, "TowTractor");
    models::AgentModel::SetItems(loaded);
    pinsCarriedBy("Tractor", {"Bench", "Bench2"});
    plan("Frame", 4, {{2, {}}, {2, {}}}, true);
    run();

    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_NEAR(result->BaseResult->Period, 3 + 80 / 1.5 + 1, 1e-9);
    EXPECT_EQ(MadeBy(*result, "Bench"), 2);

    // Saved, and opened again where the catalogue has been loaded, as the command-line simulator does.
    const std::string saved = factory.Build()->SerializeToJson(false, false, false);
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    const Ref<models::Project> reopened = models::Project::Load(saved);
    models::AgentModel::SetItems(loaded);
    models::RenderingResult again(models::ExecMode::All);
    RequireEnded(again, protocol.Execute(again, *reopened, std::nullopt));
    EXPECT_EQ(again.BaseResult->Period, result->BaseResult->Period);
}

} // namespace
} // namespace quorvik::engine::proof
