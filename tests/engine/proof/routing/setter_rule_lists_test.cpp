#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// The shelf shop of the examples: the panel saw cuts a board at 13, 26, ..., 91 s, and the setter sends each to the
/// pillar drill, of priority 1, or to the radial drill, of priority 2, by its rules `rules`. The pillar drill bores a
/// board in 37 s, the radial drill in `radial` s. With `atTheSaw`, the saw has a rule list of its own.
nlohmann::json shelvesByRules(const std::string& rules, double radial, const std::string& atTheSaw = {})
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "shelf-drilling-by-priority");
    nlohmann::json& setter = project["assets"]["agents"][0];
    setter["properties"][0]["value"] = rules;
    if (!atTheSaw.empty())
        setter["units"].push_back(
            {{"name", "SET_SELECT_CONDITION_UNIT"},
             {"target", "Saw out"},
             {"properties", {{{"type", "STRING"}, {"name", "SELECT_CONDITION"}, {"value", atTheSaw}}}}});
    project["stationActivities"][2]["worktime"] = radial;
    return project;
}

using SetterRuleLists = DrawnFactory;

/// Each board weighs both drills by the rules in turn, the pillar drill first, as its transport is listed first. A
/// drill weighed later takes the board from the one before when it comes out lower by any rule, not only by the first
/// in which the two differ:
/// - "PRTY,MNWT" against a radial drill of 30 s: the pillar drill is (1, 37) and the radial drill (2, 30); the radial
///   drill is lower by its work, and takes all seven: 13 + 7 x 30 = 223 s. By priority alone the pillar drill takes
///   them: 13 + 7 x 37 = 272 s.
/// - "PRTY,MNWT" against the radial drill of 50 s, (1, 37) and (2, 50): lower by nothing, the radial drill stands by.
/// - "MNWT,MNWT" counts the work twice and decides as "MNWT" does: 223 s.
/// - A code with a blank before or after it is no code to the setter, its piece being five letters long: " MNWT,PRTY"
///   decides by priority alone, and "XXXX,MNWT " by no rule, so that the two tie and the first listed, the pillar
///   drill, takes all seven: 272 s. (The conversion, which trims the pieces, finds a code in either and keeps the
///   setter.)
TEST_F(SetterRuleLists, ADrillLowerByAnyRuleOfTheListTakesTheBoard)
{
    struct Case
    {
        const char* Rules;
        double Radial;
        double Period;
        int AtThePillar;
    };
    for (const Case& rules :
         {Case{"PRTY,MNWT", 30, 223, 0}, Case{"PRTY", 30, 272, 7}, Case{"PRTY,MNWT", 50, 272, 7},
          Case{"MNWT,MNWT", 30, 223, 0}, Case{" MNWT,PRTY", 30, 272, 7}, Case{"XXXX,MNWT ", 30, 272, 7}}) {
        SCOPED_TRACE(testing::Message() << rules.Rules << ", radial drill " << rules.Radial << " s");
        runToTheEnd(shelvesByRules(rules.Rules, rules.Radial));
        EXPECT_EQ(result->BaseResult->Production, 7);
        EXPECT_EQ(result->BaseResult->Period, rules.Period);
        EXPECT_EQ(made("Pillar drill"), rules.AtThePillar);
        EXPECT_EQ(made("Radial drill"), 7 - rules.AtThePillar);
    }
}

/// The saw's own rule list goes before the setter's: with "MNWT" at the saw and priority for the rest, the radial
/// drill of 30 s takes all seven, 223 s. A list at the saw with no code in it leaves the setter's priority: 272 s.
TEST_F(SetterRuleLists, TheSawsOwnRulesGoBeforeTheSetters)
{
    runToTheEnd(shelvesByRules("PRTY", 30, "MNWT"));
    EXPECT_EQ(result->BaseResult->Period, 223);
    EXPECT_EQ(made("Radial drill"), 7);

    runToTheEnd(shelvesByRules("PRTY", 30, "NONE"));
    EXPECT_EQ(result->BaseResult->Period, 272);
    EXPECT_EQ(made("Pillar drill"), 7);
}

/// The rules are read in capitals only, so a setter whose one rule is written "mnwt" holds none and is left out: the
/// boards go as they go in the shop without it, and the run says which list of which asset holds no rule. A list with
/// a known rule beside a slip keeps the setter and says nothing.
TEST_F(SetterRuleLists, ASetterWithoutARuleInCapitalsIsLeftOutAndSaysSo)
{
    nlohmann::json withoutSetter = shelvesByRules("PRTY", 30);
    withoutSetter["assets"]["members"] = nlohmann::json::array();
    runToTheEnd(withoutSetter);
    const double period = result->BaseResult->Period;
    const int atThePillar = made("Pillar drill");

    runToTheEnd(shelvesByRules("mnwt", 30));
    EXPECT_EQ(result->BaseResult->Period, period);
    EXPECT_EQ(made("Pillar drill"), atThePillar);
    const List<std::string> told{
        "* Warnning : DEFAULT_SELECT_CONDITION=\"mnwt\" in asset holds no selection rule, so the asset is left out. "
        "The rules are MNOP, MXTL, MNSK, MNSS, LSSZ, PRTY, MNWT and MNST, in capitals.\r\n                    "
        "AgentModel:Select_Condition_Set_Agent / WorkingHourGroup:Shelf shop / Asset:Drill dispatch"};
    EXPECT_EQ(result->Warnnings.ValueOr(Symbol("WarnSetterWithoutRule")), told);

    runToTheEnd(shelvesByRules("mnwt,MNWT", 30));
    EXPECT_EQ(result->BaseResult->Period, 223);
    EXPECT_FALSE(result->Warnnings.Find(Symbol("WarnSetterWithoutRule")));
}

} // namespace
} // namespace quorvik::engine::proof
