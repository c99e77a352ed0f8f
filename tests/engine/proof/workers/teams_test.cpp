#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// A lathe turns three shafts, 60 s each, and a mill 6 m to its right mills `milled` covers, 60 s each. Two teams
/// serve both, the fitters (team 1: Ann, then Cid when `cid`) and the turners (team 2: Bob), all walking at 1 m/s;
/// each job wants `headcount` of them. The lathe's worker behaviour is `atTheLathe`, the mill's `atTheMill`. All
/// stand at the lathe, the first station, at the start.
nlohmann::json twoTeams(int headcount, const std::string& atTheLathe, int milled = 0, const std::string& atTheMill = {},
                        bool cid = false)
{
    FactoryDrawing drawing("Two teams", "Turnery");
    drawing.Station("Lathe", {{"x", 0}}).Station("Mill", {{"x", 6}});
    drawing.Member("Ann", "Worker_Standard").Member("Bob", "Worker_Standard");
    if (cid)
        drawing.Member("Cid", "Worker_Standard");
    const nlohmann::json lathe = {{"assignments", ":0,:1"}, {"headcount", headcount}, {"workerBehavior", atTheLathe}};
    drawing.Flow("Shaft flow", "Shaft").Step("Turn shaft", "Lathe", 60).Activity(lathe);
    std::vector<PlannedLot> plan{{"Shaft", 3}};
    if (milled > 0) {
        const nlohmann::json mill = {{"assignments", ":0,:1"}, {"headcount", headcount}, {"workerBehavior", atTheMill}};
        drawing.Flow("Cover flow", "Cover").Step("Mill cover", "Mill", 60).Activity(mill);
        plan.push_back({"Cover", milled});
    }
    nlohmann::json project = drawing.Plan(plan).Json();
    project["masters"]["workingHourGroups"] = {{{"name", "Fitters"}}, {{"name", "Turners"}}};
    project["assets"]["members"][1]["workingHourGroup"] = 1;
    return project;
}

using Teams = DrawnFactory;

/// Who worked, Ann, Bob and Cid in this order, by seconds of work.
std::vector<double> workedBy(const std::vector<std::map<std::string, double>>& assets)
{
    std::vector<double> worked;
    for (auto spans : assets)
        worked.push_back(spans["Working"]);
    return worked;
}

/// Only the lathe has work, so everyone stands there at the start: every worker is as near as the others, and the
/// rank of the teams decides. A team that the behaviour does not rank counts 0 and so goes before a team ranked 1.
/// With no rank, the first of the assignment's members, Ann, takes every shaft. The rate of the workers is the 180 s
/// of work over the two workers' 180 s each.
TEST_F(Teams, TheTeamRankedFirstServesTheLatheAndAnUnrankedTeamCountsNought)
{
    const std::pair<const char*, std::vector<double>> cases[] = {
        {"", {180, 0}},
        {"AC:PR,TURNERS=1,FITTERS=2", {0, 180}},
        {"AC:PR,TURNERS=1", {180, 0}},
        {"ac:pr,fitters=3,turners=2", {0, 180}},
    };
    for (const auto& [behavior, worked] : cases) {
        SCOPED_TRACE(behavior);
        runToTheEnd(twoTeams(1, behavior));
        EXPECT_EQ(result->BaseResult->Period, 180);
        EXPECT_EQ(workedBy(assetsSpans()), worked);
        EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfDevice, 180.0 / (2 * 180));
    }
}

/// Each machine ranks another team first: the lathe its turners, the mill its fitters, or the other way round. The
/// flows are taken by their names, the covers' first, so everyone starts at the mill, where the cover's job is. The
/// one ranked first at the mill mills the cover from 0 to 60 s; the other walks the 6 m to the lathe and turns the
/// three shafts from 6 to 186 s, and is still the lathe's first choice at 60 and 120 s, when both are free. The rate
/// of the workers is their 240 s of work over 2 x 186 s.
TEST_F(Teams, EachMachineGetsTheTeamItRanksFirst)
{
    struct Case
    {
        const char* AtTheLathe;
        const char* AtTheMill;
        double AnnWalked;
        double BobWalked;
        std::vector<double> Worked;
    };
    const Case cases[] = {
        {"AC:PR,TURNERS=1,FITTERS=2", "AC:PR,FITTERS=1,TURNERS=2", 0, 6, {60, 180}},
        {"AC:PR,FITTERS=1,TURNERS=2", "AC:PR,TURNERS=1,FITTERS=2", 6, 0, {180, 60}},
    };
    for (const Case& ranks : cases) {
        SCOPED_TRACE(ranks.AtTheLathe);
        runToTheEnd(twoTeams(1, ranks.AtTheLathe, 1, ranks.AtTheMill));
        EXPECT_EQ(result->BaseResult->Period, 186);
        auto assets = assetsSpans();
        EXPECT_EQ(workedBy(assets), ranks.Worked);
        EXPECT_EQ(assets[0]["Moving"], ranks.AnnWalked) << "Ann";
        EXPECT_EQ(assets[1]["Moving"], ranks.BobWalked) << "Bob";
        EXPECT_EQ(StartsAt(*result, "Lathe"), (std::vector<double>{6, 66, 126}));
        EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfDevice, 240.0 / (2 * 186));
    }
}

/// Each shaft wants two at once. With no split, the two first members of the assignment, the fitters Ann and Cid,
/// turn all three; split one fitter and one turner, Ann and Bob do. The rate of the workers is 360 s over 3 x 180 s.
TEST_F(Teams, AJobSplitOverTeamsTakesItsShareFromEach)
{
    const std::pair<const char*, std::vector<double>> cases[] = {
        {"", {180, 0, 180}},
        {"DH,TEAM.1=1&TEAM.2=1", {180, 180, 0}},
    };
    for (const auto& [behavior, worked] : cases) {
        SCOPED_TRACE(behavior);
        runToTheEnd(twoTeams(2, behavior, 0, {}, true));
        EXPECT_EQ(result->BaseResult->Period, 180);
        EXPECT_EQ(workedBy(assetsSpans()), worked);
        EXPECT_DOUBLE_EQ(result->BaseResult->WorkRateOfDevice, 360.0 / (3 * 180));
    }
}

/// The cost record of the lathe, whose job wants two, names each member that its teams give it, team by team in the
/// order of the assignment, with the headcount, and counts the three shafts and their 180 s of work, however the job
/// is split.
TEST_F(Teams, TheLathesCostRecordNamesTheTeamsMembersAndTheHeadcount)
{
    for (const char* behavior : {"", "DH,TEAM.1=1&TEAM.2=1"}) {
        SCOPED_TRACE(behavior);
        runToTheEnd(twoTeams(2, behavior, 0, {}, true));
        const models::ProcessInfo& turning = *result->Summary.Processes.front();
        ASSERT_EQ(turning.StationActInfos.Count(), 1);
        const models::StationActivityInfo& lathe = turning.StationActInfos.begin()->second;
        EXPECT_EQ(lathe.Headcount, 2);
        EXPECT_EQ(lathe.Members, (List<std::string>{"Fitters.Ann(0.0)", "Fitters.Cid(2.0)", "Turners.Bob(1.0)"}));
        EXPECT_EQ(lathe.Production, 3);
        EXPECT_EQ(lathe.DirectWorkInfo.value().Worktime, 180);
    }
}

/// A split that names a team there is not, wants more than the job, names a team twice or leaves the rest of the
/// job to no team is refused with the conversion; one that wants two of a team of one waits for good from the start
/// and says how many are wanted of which team and how many there are: Ann alone is a fitter, though Bob is assigned
/// too, and the conversion has warned of it already.
TEST_F(Teams, AnImpossibleSplitIsRefusedOrSaysWhatItWaitsFor)
{
    const std::pair<const char*, const char*> refused[] = {
        {"DH,TEAM.3=1", "Unexist team number is selected in the WorkerBehavior."},
        {"DH,TEAM.1=3", "The behavior is defined the bigger number than Headcount."},
        {"DH,TEAM.1=1&TEAM.1=1", "The same team is selected in the behavior."},
    };
    for (const auto& [behavior, message] : refused) {
        SCOPED_TRACE(behavior);
        runToAnAbort(twoTeams(2, behavior));
        EXPECT_EQ(result->Message.value_or(""), std::string(message) + "\r\n   at the conversion of the project.");
    }
    nlohmann::json fittersOnly = twoTeams(2, "DH,TEAM.1=1");
    fittersOnly["stationActivities"][0]["assignments"] = ":0";
    runToAnAbort(fittersOnly);
    EXPECT_EQ(result->Message.value_or(""),
              "The number of the WorkingHourGroup is short for the headcount.\r\n   at the conversion of the project.");

    runToAStandstill(twoTeams(2, "DH,TEAM.1=2"));
    expectTold({"Goals not met: Shaft 0 of 3.",
                "Lathe waits for workers, 2 of Fitters wanted at once for Turn shaft of Shaft and 1 assigned."});
    EXPECT_EQ(result->Warnnings.ValueOr("WarnInvalidAssignmentOnStA"_sym),
              (List<std::string>{"* Warnning : Invalid Assignment, Station=\"Lathe\", Product=\"Shaft\", "
                                 "Process=\"Turn shaft\",  Assignment=\"2 of Fitters wanted at once, 1 assigned\""}));
}

} // namespace
} // namespace quorvik::engine::proof
