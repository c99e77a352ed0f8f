#include "engine/proof/example_files.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "engine/model/cpn_model.h"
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
#include <tuple>
#include <vector>

#include <unistd.h>

namespace quorvik::engine::proof {
namespace {

namespace fs = std::filesystem;

/// Settings of the examples that the run cannot take as they stand: the run goes on as it may, and the result says
/// what became of the setting.
class SilentMistake : public testing::Test
{
protected:
    SilentMistake()
    {
        models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    }
    ~SilentMistake() override { fs::remove_all(folder); }

    static nlohmann::json example(const char* name) { return ReadProject(ExamplesFolder() / name); }

    /// Runs the project once, or twice on one protocol, so that the second run takes the kept model.
    const models::RenderingResult& run(const nlohmann::json& document, int runs = 1)
    {
        const Ref<models::Project> project = models::Project::Load(document.dump());
        SetSeed(*project, 1);
        project->SetId(7);
        RunProtocol protocol({.MaxThreadsOfReactor = 1, .SemaphoreName = "mistakes", .SlotFolder = folder},
                             [this](const std::stop_token& token, models::Project& converted,
                                    models::RenderingResult& into, std::optional<std::int64_t> room) {
                                 ++conversions;
                                 return ProjectConverter()(token, converted, into, room);
                             });
        for (int time = 0; time < runs; ++time) {
            result = std::make_unique<models::RenderingResult>(models::ExecMode::Minimum);
            const auto error = protocol.Execute(*result, *project, std::nullopt);
            RequireEnded(*result, error);
        }
        return *result;
    }

    /// The warnings of the last run under one message key.
    std::vector<std::string> warnings(const char* key) const
    {
        const Ptr<const List<std::string>> texts = result->Warnnings.Find(Symbol(key));
        return texts ? std::vector<std::string>(texts->begin(), texts->end()) : std::vector<std::string>();
    }

    fs::path folder = fs::temp_directory_path() / ("quorvik-mistakes-" + std::to_string(::getpid()));
    std::unique_ptr<models::RenderingResult> result;
    int conversions = 0;
};

nlohmann::json tractorAt(const char* speed)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "tractor-to-the-kiln");
    project["assets"]["agents"][0]["properties"] = {{{"type", "DOUBLE"}, {"name", "Speed"}, {"value", speed}}};
    return project;
}

/// A tow tractor set to a speed of 0 or less drives at 1 m/s, as one set to 1 m/s does; the result says so, naming the
/// setting, the asset and the speed it was given, also when a second run takes the model kept from the first.
TEST_F(SilentMistake, ATractorThatCannotMoveDrivesAtOneMetreASecondAndTheResultSaysSo)
{
    run(tractorAt("1"));
    const int made = result->BaseResult->Production;
    const double period = result->BaseResult->Period;
    EXPECT_TRUE(result->Warnnings.IsEmpty());

    for (const char* speed : {"0", "-2"}) {
        SCOPED_TRACE(speed);
        conversions = 0;
        run(tractorAt(speed), 2);
        EXPECT_EQ(conversions, 1) << "the second run takes the kept model";
        EXPECT_EQ(result->BaseResult->Production, made);
        EXPECT_EQ(result->BaseResult->Period, period);
        const std::vector<std::string> told = warnings("WarnInvalidAsset");
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(std::string("Speed=") + speed + " in asset is invalid. Speed is changed to 1."),
                  std::string::npos)
            << told[0];
        EXPECT_NE(told[0].find("AgentModel:TowTractor"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("Asset:Yard tractor"), std::string::npos) << told[0];
    }
}

/// A formula that comes out below 0 s is told once, when the run meets it, also when a second run takes the model
/// kept from the first and meets it again: a mill whose formula gives a lot of 6 -2 s.
TEST_F(SilentMistake, AWorkTimeFormulaBelowNoughtIsToldOnceARun)
{
    nlohmann::json project = FactoryDrawing("Blanks sawn and milled")
                                 .Flow("Blank flow", "Blank")
                                 .Step("Saw blank", "Saw", 20)
                                 .Step("Mill blank", "Mill", std::nullopt)
                                 .Activity({{"formula", "$LOTSIZE - 8"}})
                                 .Plan({{"Blank", 6}})
                                 .Json();
    project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
    conversions = 0;
    run(project, 2);
    EXPECT_EQ(conversions, 1) << "the second run takes the kept model";
    EXPECT_EQ(warnings("WarnInvalidWorktimeOnProcess"),
              std::vector<std::string>{"* Warnning : Invalid Worktime. Worktime is chaged to \"0\". Product=\"Blank\", "
                                       "Process=\"Blank flow:1\", Worktime=\"$LOTSIZE - 8 = -2\""});
}

/// A formula that divides by 0 gives the largest time there is, so the mill never ends its lot of 6 and the run falls
/// short of its goal at the end of its day; the result names the formula. 0 / 0 gives 0 and is no such division.
TEST_F(SilentMistake, AWorkTimeFormulaThatDividesByNoughtIsTold)
{
    for (const auto& [formula, made, told] : std::vector<std::tuple<std::string, int, std::vector<std::string>>>{
             {"$LOTSIZE / ($LOTSIZE - 6)",
              0,
              {"* Warnning : Worktime formula divides by zero, so the work does not end. Product=\"Blank\", "
               "Process=\"Blank flow:1\", Worktime=\"$LOTSIZE / ($LOTSIZE - 6) = 1.79769313486232E+308\""}},
             {"($LOTSIZE - 6) / ($LOTSIZE - 6)", 6, {}}}) {
        SCOPED_TRACE(formula);
        nlohmann::json project = FactoryDrawing("Blanks sawn and milled")
                                     .Flow("Blank flow", "Blank")
                                     .Step("Saw blank", "Saw", 20)
                                     .Step("Mill blank", "Mill", std::nullopt)
                                     .Activity({{"formula", formula}})
                                     .Plan({{"Blank", 6}})
                                     .Json();
        project["desc"] = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
        run(project);
        EXPECT_EQ(result->BaseResult->Production, made);
        EXPECT_EQ(warnings("WarnWorktimeDividedByZero"), told);
    }
}

/// The bracket loop with its one kanban row written twice: the second row is passed over, the loop runs on the one
/// card of the example (its 4 brackets by 95 s), and the result names the kanban id that was given twice.
TEST_F(SilentMistake, AKanbanRowWhoseIdIsTakenIsPassedOverAndTheResultSaysSo)
{
    nlohmann::json project = example("bracket-kanban-loop");
    nlohmann::json& rows = project["assets"]["agents"][0]["tables"][0]["rows"];
    rows.push_back(rows[0]);
    run(project);
    EXPECT_EQ(result->BaseResult->Production, 4);
    EXPECT_EQ(result->BaseResult->Period, 95);
    const std::vector<std::string> told = warnings("WarnInvalidKanbanIdInKanbanSystem2");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(
        told[0],
        "* Warnning : Kanban Id is duplicated. Kanban Id='BIN-1', AgentName='Bin runner', AgentModel='Kanban_System2'");
}

/// More mistakes drawn into the two-machine cell of the examples, each of which the run ends with figures that show
/// it. A part that no process makes is bought in, whatever its name, even the shaft itself: the cell makes its 8
/// shafts by 22,282.5 s as drawn. A mill whose input buffer has room for no part takes none, so nothing is made in the
/// whole day of the run (the check before a run warns of it).
TEST_F(SilentMistake, PartsNobodyMakesAreBoughtInAndABufferWithoutRoomStopsTheLine)
{
    struct Case
    {
        const char* what;
        void (*draw)(nlohmann::json& project);
        int made;
        double period;
    };
    const std::vector<Case> cases = {
        {"the mill also takes a feather key",
         [](nlohmann::json& project) {
             project["productionProcesses"][0]["processes"][1]["inputs"] =
                 nlohmann::json::parse(R"([{"materials": [{"id": "key", "name": "Feather key", "quantity": 1}]}])");
         },
         8, 22282.5},
        {"the lathe takes the drive shaft itself",
         [](nlohmann::json& project) {
             project["productionProcesses"][0]["processes"][0]["inputs"][0]["materials"][0] =
                 nlohmann::json::parse(R"({"name": "Drive shaft", "quantity": 1})");
         },
         8, 22282.5},
        {"the mill's input buffer holds no part",
         [](nlohmann::json& project) { project["layouts"][0]["stations"][1]["inputBufferSize"] = 0; }, 0, 86400},
    };
    for (const Case& mistake : cases) {
        SCOPED_TRACE(mistake.what);
        nlohmann::json project = example("two-machine-cell");
        mistake.draw(project);
        run(project);
        EXPECT_EQ(result->BaseResult->Production, mistake.made);
        EXPECT_EQ(result->BaseResult->Period, mistake.period);
    }
}

/// An order due an hour before the run starts is launched when it starts, as one due at the start is.
TEST_F(SilentMistake, AnOrderDueBeforeTheRunStartsIsLaunchedAtTheStart)
{
    nlohmann::json project = example("two-machine-cell");
    nlohmann::json& order = project["renderingCondition"]["productionSchedules"][0]["orders"][0];
    order["daytime"] = 0;
    run(project);
    const double atTheStart = result->BaseResult->Period;
    order["daytime"] = -3600LL * 10'000'000;
    run(project);
    EXPECT_EQ(result->BaseResult->Production, 8);
    EXPECT_EQ(result->BaseResult->Period, atTheStart);
}

} // namespace
} // namespace quorvik::engine::proof
