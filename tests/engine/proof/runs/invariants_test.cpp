#include "engine/proof/example_files.h"
#include "engine/proof/random_factory.h"
#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/document.h"
#include "models/reports/rendering_result_extentions.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace quorvik::engine::proof {
namespace {

namespace fs = std::filesystem;
using models::RunningStatus;

/// How many factories the tests draw; the seeds are fixed, so a failure comes back on every run.
/// Under the address sanitizer the engine runs some ten times slower, and fewer of them are drawn.
#if defined(__SANITIZE_ADDRESS__)
constexpr int FACTORIES = 12;
#else
constexpr int FACTORIES = 40;
#endif
constexpr int EXAMPLE_SEED = 11;

/// Everything a run hands back but the wall-clock times, as one comparable document.
nlohmann::ordered_json outcome(const models::RenderingResult& result)
{
    std::ostringstream text;
    models::RenderingResultExtentions::WriteJson(result, text);
    auto json = nlohmann::ordered_json::parse(text.str());
    json.erase("ConvertTime");
    json.erase("RenderingTime");
    return json;
}

/// Where two outcomes part, as the first few operations of a JSON Patch; empty when they are the same.
std::string difference(const nlohmann::ordered_json& left, const nlohmann::ordered_json& right)
{
    const nlohmann::json patch = nlohmann::json::diff(nlohmann::json(left), nlohmann::json(right));
    std::string text;
    for (std::size_t index = 0; index < std::min<std::size_t>(patch.size(), 4); ++index)
        text += patch[index].dump().substr(0, 300) + "\n";
    return text;
}

/// Runs a project as the application does: through the run protocol, with the seed that the project names.
class Runner
{
public:
    explicit Runner(const std::string& name, int threads = 0)
        : _folder(fs::temp_directory_path() / ("quorvik-proof-" + name + "-" + std::to_string(::getpid()))),
          _protocol({.MaxThreadsOfReactor = threads, .SemaphoreName = name, .SlotFolder = _folder}, ProjectConverter())
    {
    }
    ~Runner() { fs::remove_all(_folder); }

    std::unique_ptr<models::RenderingResult> Run(models::Project& project)
    {
        auto result = std::make_unique<models::RenderingResult>(models::ExecMode::All);
        _protocol.Execute(*result, project, std::nullopt);
        return result;
    }

private:
    fs::path _folder;
    RunProtocol _protocol;
};

/// The checks that hold for every run that completes, whatever the factory.
void expectSound(const models::RenderingResult& result, std::optional<int> ordered)
{
    ASSERT_EQ(result.RunningStatus, RunningStatus::Completed) << result.Message.value_or("");
    ASSERT_TRUE(result.BaseResult);
    const double period = result.BaseResult->Period;

    // Every finished product is counted once, has a lead time of its own and was started before it ended.
    const int production = result.BaseResult->Production;
    if (ordered) {
        EXPECT_EQ(production, *ordered) << "a product was lost or made twice";
    }
    EXPECT_EQ(static_cast<int>(result.LeadTimes.Count()), production);
    std::set<std::string> instances;
    for (const models::LeadTimeInfo& product : result.LeadTimes) {
        EXPECT_TRUE(instances.insert(product.InstanceId.Text()).second)
            << "product " << product.InstanceId.Text() << " finished twice";
        EXPECT_LE(product.Starttime, product.Endtime);
        // Lead times are kept to three decimals.
        EXPECT_LE(product.Endtime, period + 0.0005);
    }

    // A station is in exactly one status at each instant, so the spans of each work unit fill the run.
    for (const auto& [id, station] : result.Summary.StationStatuses) {
        for (const List<models::StatusInfo>& unit : station.Statuses) {
            double spans = 0;
            for (const models::StatusInfo& info : unit) {
                EXPECT_GE(info.SpanTime, 0) << id.Text();
                spans += info.SpanTime;
            }
            EXPECT_NEAR(spans, period, 1e-6 * std::max(1.0, period)) << "station " << id.Text();
        }
    }
}

/// Sets the C and C++ locales to ones that write a decimal comma, and puts the old ones back.
class DecimalCommaLocale
{
public:
    DecimalCommaLocale() : _cxx(std::locale::global(std::locale(std::locale::classic(), new Comma)))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                HasCLocale = true;
                break;
            }
        }
    }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    ~DecimalCommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        std::locale::global(_cxx);
    }

    bool HasCLocale = false;

private:
    struct Comma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::locale _cxx;
};

/// Each drawn factory completes, loses and doubles no product, and fills each station's time; the same seed gives the
/// same result again, from a saved and reloaded copy, and from the converted model that the first run left behind.
TEST(Invariants, RandomFactoriesKeepTheirPartsAndTheirTime)
{
    for (int seed = 1; seed <= FACTORIES; ++seed) {
        RandomFactory drawn(seed);
        SCOPED_TRACE(testing::Message() << "factory " << seed << ":" << drawn.Description);
        const Ref<models::Project> project = drawn.Factory.Build();

        // One slot lets the protocol keep the converted model and run a clone of it the second time.
        Runner runner("invariants", 1);
        const auto first = runner.Run(*project);
        expectSound(*first, drawn.Ordered);
        if (testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(difference(outcome(*runner.Run(*project)), outcome(*first)), "")
            << "the first run changed the template";

        // A saved project does not keep its seed, which each run draws anew unless it is given.
        const Ref<models::Project> reloaded = models::Project::Load(project->SerializeToJson(true, false, false));
        SetSeed(*reloaded, drawn.Factory.Parameters().Seed.value());
        Runner fresh("reloaded");
        EXPECT_EQ(difference(outcome(*fresh.Run(*reloaded)), outcome(*first)), "")
            << "saving and loading changed the result";
    }
}

/// Two runs of one seed on two threads at once give what one run gives alone, and so does a run under a locale that
/// writes numbers with a decimal comma.
TEST(Invariants, OneSeedGivesOneResultOnTwoThreadsAndInAnyLocale)
{
    for (int seed = 1; seed <= FACTORIES; seed += 3) {
        RandomFactory drawn(seed);
        SCOPED_TRACE(testing::Message() << "factory " << seed << ":" << drawn.Description);
        const nlohmann::ordered_json alone = outcome(*Runner("alone").Run(*drawn.Factory.Build()));

        RandomFactory left(seed);
        RandomFactory right(seed);
        std::unique_ptr<models::RenderingResult> results[2];
        {
            std::jthread one([&] { results[0] = Runner("left").Run(*left.Factory.Build()); });
            std::jthread two([&] { results[1] = Runner("right").Run(*right.Factory.Build()); });
        }
        EXPECT_EQ(difference(outcome(*results[0]), alone), "");
        EXPECT_EQ(difference(outcome(*results[1]), alone), "");

        const DecimalCommaLocale comma;
        RandomFactory local(seed);
        EXPECT_EQ(difference(outcome(*Runner("comma").Run(*local.Factory.Build())), alone), "")
            << "the locale changed the result";
    }
}

/// The shipped examples keep the same invariants: they are what users first compare with their expectations.
TEST(Invariants, ExamplesKeepTheirPartsAndTheirTime)
{
    const fs::path examples = ExamplesFolder();
    ASSERT_FALSE(examples.empty());
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    for (const fs::directory_entry& entry : fs::directory_iterator(examples)) {
        if (!entry.is_directory())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string stored = ReadFile(entry.path() / "project.json");
        const Ref<models::Project> project = models::Project::Load(stored);
        SetSeed(*project, EXAMPLE_SEED);
        const nlohmann::ordered_json before = nlohmann::ordered_json::parse(project->SerializeToJson(true, true, true));

        Runner runner("examples", 1);
        const auto first = runner.Run(*project);
        expectSound(*first, std::nullopt);
        if (testing::Test::HasFatalFailure())
            continue;
        EXPECT_EQ(difference(outcome(*runner.Run(*project)), outcome(*first)), "")
            << "the first run changed the template";

        const Ref<models::Project> reloaded = models::Project::Load(project->SerializeToJson(true, false, false));
        SetSeed(*reloaded, EXAMPLE_SEED);
        EXPECT_EQ(difference(outcome(*Runner("reloaded").Run(*reloaded)), outcome(*first)), "")
            << "saving and loading changed the result";
        EXPECT_EQ(nlohmann::ordered_json::parse(project->SerializeToJson(true, true, true)), before)
            << "the run changed more of the project than where its ports meet the paths";
    }
}

} // namespace
} // namespace quorvik::engine::proof
