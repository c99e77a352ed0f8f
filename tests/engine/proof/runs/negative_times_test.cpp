#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/document/activities/station_activity.h"
#include "models/results/rendering_result.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A band saw cuts a blank in 20 s and a mill mills a bracket from it in 30 s; four brackets are wanted, in one
/// order. The mill sets a die of 5 s before each bracket, and the shop has one die.
nlohmann::json bracketsWithADie()
{
    nlohmann::json project = FactoryDrawing("Brackets", "Bracket shop")
                                 .Flow("Bracket flow", "Bracket")
                                 .Step("Saw blank", "Band saw", 20, "blank")
                                 .Step("Mill bracket", "Milling machine", 30)
                                 .Plan({{"Bracket", 4}})
                                 .Json();
    project["stationActivities"][1]["toolingActivities"] = {
        ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Temporal)};
    project["stationActivities"][1]["toolingActivities"][0]["worktime"] = 5;
    project["assets"]["toolings"] = {{{"name", "Die"}, {"stock", 1}, {"life", 1000}}};
    return project;
}

using NegativeTimes = DrawnFactory;

/// A time below 0 s, which the window refuses but a file may hold, is run as 0 s, and the result says so under the
/// key of its message, naming the product, the process and the time given. Drawn right, the mill paces the shop: a
/// bracket every 5 + 30 s after the first blank, 20 + 4 x 35 = 160 s. Without the die's 5 s, 140 s; with a mill whose
/// work takes no time, each bracket is done 5 s after its blank comes from the saw, the last at 85 s. Before, nothing
/// was said.
TEST_F(NegativeTimes, ATimeBelowNoneRunsAsNoneAndTheResultSaysSo)
{
    using Edit = std::function<void(nlohmann::json&)>;
    struct Case
    {
        const char* Name;
        Edit Damage;
        double Period;
        const char* Key;
        std::string Told;
    };
    const std::vector<Case> cases = {
        {"the mill's work of -30 s", [](nlohmann::json& project) { project["stationActivities"][1]["worktime"] = -30; },
         85, "WarnInvalidWorktimeOnProcess",
         "* Warnning : Invalid Worktime. Worktime is chaged to \"0\". Product=\"Bracket\", Process=\"Bracket flow:1\", "
         "Worktime=\"-30\""},
        {"the process's work of -0.5 s, where the mill's activity names none",
         [](nlohmann::json& project) {
             project["stationActivities"][1].erase("worktime");
             project["productionProcesses"][0]["processes"][1]["worktime"] = -0.5;
         },
         85, "WarnInvalidWorktimeOnProcess",
         "* Warnning : Invalid Worktime. Worktime is chaged to \"0\". Product=\"Bracket\", Process=\"Bracket flow:1\", "
         "Worktime=\"-0.5\""},
        {"the die's use of -5 s",
         [](nlohmann::json& project) { project["stationActivities"][1]["toolingActivities"][0]["worktime"] = -5; }, 140,
         "WarnInvalidWorktimeOfTooling",
         "* Warnning : Invalid Worktime of Tooling. Worktime is changed to \"0\". Product=\"Bracket\", "
         "Process=\"Bracket flow:1\", Tooling=\"Die\", Worktime=\"-5\""},
        {"a die set in -4 s by the tooling's own time",
         [](nlohmann::json& project) {
             nlohmann::json& use = project["stationActivities"][1]["toolingActivities"][0];
             use = ToolingAct(models::ToolingCondition::StartedWork, models::ToolingOperation::Set);
             project["stationActivities"][1]["toolingActivities"].push_back(
                 ToolingAct(models::ToolingCondition::CompletedWork, models::ToolingOperation::Release));
             project["assets"]["toolings"][0]["setTime"] = -4;
         },
         140, "WarnInvalidWorktimeOfTooling",
         "* Warnning : Invalid Worktime of Tooling. Worktime is changed to \"0\". Product=\"Bracket\", "
         "Process=\"Bracket flow:1\", Tooling=\"Die\", Worktime=\"-4\""},
        {"a set-up of -60 s at the change of product",
         [](nlohmann::json& project) { project["productionProcesses"][0]["processes"][1]["setup"] = -60; }, 160,
         "WarnInvalidSetupWorkOnProcess",
         "* Warnning : Invalid SetupWork. SetupWork time is chaged to \"0\". Product=\"Bracket\", "
         "Process=\"Bracket flow:1\", SetupWork=\"-60\""},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.Name);
        nlohmann::json project = bracketsWithADie();
        given.Damage(project);
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 4);
        EXPECT_EQ(result->BaseResult->Period, given.Period);
        const Ptr<const List<std::string>> told = result->Warnnings.Find(Symbol(given.Key));
        if (!told) {
            ADD_FAILURE() << "nothing told under " << given.Key;
            continue;
        }
        EXPECT_EQ(std::vector<std::string>(told->begin(), told->end()), std::vector<std::string>{given.Told});
    }
}

/// Times of 0 s are times, and are taken without a word.
TEST_F(NegativeTimes, TimesOfNoneAreTakenAsTheyStand)
{
    nlohmann::json project = bracketsWithADie();
    project["stationActivities"][1]["worktime"] = 0;
    project["stationActivities"][1]["toolingActivities"][0]["worktime"] = 0;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Period, 80);
    EXPECT_TRUE(result->Warnnings.IsEmpty());
}

} // namespace
} // namespace quorvik::engine::proof
