/*
 * Gathers the model names that agents carry in the example projects, then looks up each catalogue
 * model in that set; the check runs one way, so an example naming an unknown model passes here.
 */
#include "engine/proof/example_files.h"

#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace quorvik::engine::proof {
namespace {

/// Whoever wants to see an agent model at work opens an example: each model of the catalogue is used by one.
TEST(ExampleCatalogue, EveryAgentModelOfTheCatalogueIsUsedByAnExample)
{
    std::set<std::string> used;
    for (const auto& entry : std::filesystem::directory_iterator(ExamplesFolder())) {
        if (!entry.is_directory())
            continue;
        const auto project = ReadProject(entry.path());
        // Both keys are tested first, as reading a missing key of a const JSON object is
        // undefined.
        if (project.contains("assets") && project["assets"].contains("agents"))
            for (const auto& agent : project["assets"]["agents"])
                used.insert(agent.value("model", ""));
    }
    const List<Ref<models::AgentModel>> catalogue =
        models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath());
    // With an empty catalogue the loop below would check nothing and pass.
    ASSERT_FALSE(catalogue.IsEmpty());
    for (const Ref<models::AgentModel>& model : catalogue) {
        const std::string name = models::OrEmpty(model->Name());
        // EXPECT lets the loop go on, so one run names every unused model.
        EXPECT_TRUE(used.contains(name)) << "no example uses the agent model " << name;
    }
}

} // namespace
} // namespace quorvik::engine::proof
