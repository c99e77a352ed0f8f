#include "engine/proof/drawings.h"
#include "engine/proof/factory_drawing.h"
#include "engine/proof/factory_runs.h"

#include "models/document/masters/tooling.h"
#include "models/results/rendering_result.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvik::engine::proof {
namespace {

/// The directive of a project's description that has every station work each order's lot whole, in one go.
constexpr const char* LOTS_WORKED_WHOLE = "$$BATCH_PROCESSING_FOR_EACH_ORDER";

/// Factories that work each order's lot whole: a lot takes a piece's time once for every piece, unless a formula over
/// the lot's size gives its time. Each figure is worked out from the drawing before the run.
class LotsWorkedWhole : public FactoryRunTest
{
protected:
    LotsWorkedWhole() : FactoryRunTest("lots-worked-whole") {}

    static void setOrders(nlohmann::json& project, const std::string& product, const std::vector<int>& lots)
    {
        nlohmann::json& plan = project["renderingCondition"]["productionSchedules"][0];
        int goal = 0;
        plan["orders"] = nlohmann::json::array();
        for (const int lot : lots) {
            plan["orders"].push_back({{"product", product}, {"lotsize", lot}});
            goal += lot;
        }
        plan["goals"] = {{{"product", product}, {"production", goal}}};
    }

    /// Ten covers stamped at a press in two lots of five, each worked whole: the lot's time comes from `activity`, and
    /// the press changes its toolings as `changes` says.
    static nlohmann::json coversPressedLotByLot(const std::string& name, const nlohmann::json& activity,
                                                const nlohmann::json& changes)
    {
        nlohmann::json project = FactoryDrawing(name)
                                     .Flow("Cover flow", "Cover")
                                     .Step("Stamp cover", "Press", std::nullopt)
                                     .Activity(activity)
                                     .Activity({{"toolingActivities", changes}})
                                     .Plan({{"Cover", 10}})
                                     .Json();
        setOrders(project, "Cover", {5, 5});
        project["desc"] = LOTS_WORKED_WHOLE;
        return project;
    }

    /// A tooling of the press: three in stock, each lasting 60 s of work, set in 2 s and taken off in 3 s, handed out
    /// by `policy`.
    static nlohmann::json pressTooling(const char* name, models::ToolingPolicy policy)
    {
        return {{"name", name},
                {"stock", 3},
                {"setTime", 2},
                {"releaseTime", 3},
                {"life", 60.0 / 3600},
                {"unit", static_cast<int>(models::ToolingUnit::Hour)},
                {"policy", static_cast<int>(policy)}};
    }

    /// A saw cuts a blank in 20 s and a mill mills it for a time its formula gives; lots of 10 and 6 are ordered.
    static nlohmann::json sawAndMill(const std::string& formula, bool isWorkedWhole)
    {
        nlohmann::json project = FactoryDrawing("Blanks sawn and milled")
                                     .Flow("Blank flow", "Blank")
                                     .Step("Saw blank", "Saw", 20)
                                     .Step("Mill blank", "Mill", std::nullopt)
                                     .Activity({{"formula", formula}})
                                     .Plan({{"Blank", 16}})
                                     .Json();
        setOrders(project, "Blank", {10, 6});
        if (isWorkedWhole)
            project["desc"] = LOTS_WORKED_WHOLE;
        return project;
    }

    /// A machining centre on one day shift, 6:00 to 10:00 and 10:30 to 14:00, whose finish mode is given; a housing
    /// takes 10 minutes, and lots of 20 and 5 are ordered.
    static nlohmann::json housingsOnADayShift(const nlohmann::json& activity, int finishMode)
    {
        nlohmann::json project = FactoryDrawing("Housings machined lot by lot", "Machining hall")
                                     .Flow("Housing flow", "Housing")
                                     .Step("Machine housing", "Machining centre", std::nullopt)
                                     .Activity(activity)
                                     .Station("Machining centre", {{"workingHourGroup", 0}})
                                     .Plan({{"Housing", 25}})
                                     .Json();
        setOrders(project, "Housing", {20, 5});
        project["desc"] = LOTS_WORKED_WHOLE;
        project["masters"]["worktimes"] = {{{"name", "Day shift"}}};
        project["masters"]["workingHourGroups"] = {{{"name", "Machining"}, {"worktime", 0}}};
        for (const auto& [begin, end] : std::vector<std::pair<double, double>>{{6, 10}, {10.5, 14}})
            project["masters"]["worktimes"][0]["times"].push_back(
                {{"begin", ticksAt(begin)}, {"end", ticksAt(end)}, {"behaviorOnTerminate", finishMode}});
        project["renderingCondition"]["renderingParameters"]["period"] = 86400;
        return project;
    }
};

/// The saw cuts the lot of 10 in 200 s and that of 6 in 120 s. The mill's formula gives ceil(10 / 4) x 30 + 15 =
/// 105 s to the first lot, from 200 s to 305 s, and ceil(6 / 4) x 30 + 15 = 75 s to the second, from 320 s, when the
/// saw is done with it, to 395 s. Where pieces go one by one the formula gives no time: the mill takes none, and the
/// saw paces the line at 16 x 20 = 320 s.
TEST_F(LotsWorkedWhole, AFormulaGivesEachLotItsTimeFromTheLotsSize)
{
    runToTheEnd(sawAndMill("MATH.CEILING($LOTSIZE / 4) * 30 + 15", true));
    EXPECT_EQ(result->BaseResult->Production, 16);
    EXPECT_EQ(result->BaseResult->Period, 395);
    EXPECT_EQ(spans("Saw")["Working"], 320);
    EXPECT_EQ(spans("Mill")["Working"], 180);

    runToTheEnd(sawAndMill("MATH.CEILING($LOTSIZE / 4) * 30 + 15", false));
    EXPECT_EQ(result->BaseResult->Production, 16);
    EXPECT_EQ(result->BaseResult->Period, 320);
    EXPECT_EQ(spans("Mill")["Working"], 0);
}

/// What a formula reads stops at the first thing outside its language, and a lot's time is what it has read by then:
/// "1,5" is 1 s, "MATH.ROUND(2.5" is 2 s, rounded to even, and "$LOTSIZE * 1e400" is the lot's size in seconds. The
/// mill's second lot ends 1, 2 or 6 s after the saw's 320 s.
TEST_F(LotsWorkedWhole, AFormulaIsReadUpToWhatItsLanguageHasNoWordFor)
{
    for (const auto& [formula, period] : std::vector<std::pair<std::string, double>>{
             {"1,5", 321}, {"MATH.ROUND(2.5", 322}, {"$LOTSIZE * 1e400", 326}}) {
        SCOPED_TRACE(formula);
        runToTheEnd(sawAndMill(formula, true));
        EXPECT_EQ(result->BaseResult->Period, period);
    }
}

/// A formula has no minus sign, but a difference comes out below 0 for a small lot, and the work then takes no time.
/// "$LOTSIZE - 8" gives the lot of 10 its 2 s, from 200 s to 202 s, and the lot of 6 -2 s: it is milled the moment the
/// saw is done with it, at 320 s. The run tells it the first time it comes, in the words of a work time below 0 s in
/// the drawing; "$LOTSIZE - 20", below 0 for both lots, is told once.
TEST_F(LotsWorkedWhole, AFormulaThatComesOutBelowNoughtTakesNoTimeAndIsTold)
{
    for (const auto& [formula, milled, told] : std::vector<std::tuple<std::string, double, std::string>>{
             {"$LOTSIZE - 8", 2, "$LOTSIZE - 8 = -2"}, {"$LOTSIZE - 20", 0, "$LOTSIZE - 20 = -10"}}) {
        SCOPED_TRACE(formula);
        runToTheEnd(sawAndMill(formula, true));
        EXPECT_EQ(result->BaseResult->Production, 16);
        EXPECT_EQ(result->BaseResult->Period, 320);
        EXPECT_EQ(spans("Mill")["Working"], milled);
        EXPECT_EQ(result->Warnnings.ValueOr("WarnInvalidWorktimeOnProcess"_sym),
                  List<std::string>{"* Warnning : Invalid Worktime. Worktime is chaged to \"0\". Product=\"Blank\", "
                                    "Process=\"Blank flow:1\", Worktime=\"" +
                                    told + "\""});
    }
}

/// A formula that cannot be read ends the run before it starts, with what is wrong with it.
TEST_F(LotsWorkedWhole, AFormulaThatCannotBeReadEndsTheRunWithItsFault)
{
    for (const auto& [formula, fault] :
         std::vector<std::pair<std::string, std::string>>{{"MATH.ABS(2)", "Invalid character."},
                                                          {"MATH.FLOOR ($LOTSIZE)", "Invalid character."},
                                                          {"-5", "Invalid expression."},
                                                          {"MATH.ROUND( )", "Expression end in the middle."},
                                                          {"(3 + 4", "')' is not enough."}}) {
        SCOPED_TRACE(formula);
        runToAnAbort(sawAndMill(formula, true));
        EXPECT_THAT(result->Message.value_or(""), testing::HasSubstr(fault));
    }
}

/// A hinge is two pins and a leaf, and the pin cutter cuts three pins at a time in 30 s. The lot of 10 hinges wants 20
/// pins, 20 / 3 cuts in 200 s, and its leaves take the leaf mill 200 s; the lot of 5 wants 10 pins in 100 s and
/// leaves for 100 s. The press presses the first lot from 200 s to 300 s and the second from 300 s to 350 s.
TEST_F(LotsWorkedWhole, ALotOfAssembliesTakesTheCutsItsPartsNeed)
{
    nlohmann::json project = hinges();
    setOrders(project, "Hinge", {10, 5});
    project["desc"] = LOTS_WORKED_WHOLE;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 15);
    EXPECT_EQ(result->BaseResult->Period, 350);
    EXPECT_EQ(spans("Pin cutter")["Working"], 300);
    EXPECT_EQ(spans("Leaf mill")["Working"], 300);
    EXPECT_EQ(spans("Hinge press")["Working"], 150);
}

/// Two saws cut a blank in 10 s each, and lots of 10, 6 and 4 come in together: one saw cuts the lot of 10 in 100 s,
/// the other the lots of 6 and 4 one after the other in the same 100 s.
TEST_F(LotsWorkedWhole, TwoSawsShareTheLotsAndEachCutsALotWhole)
{
    nlohmann::json project = FactoryDrawing("Blanks on two saws")
                                 .Flow("Blank flow", "Blank")
                                 .Step("Saw blank", "Saw", 10)
                                 .AlsoAt("Second saw", 10)
                                 .Plan({{"Blank", 20}})
                                 .Json();
    setOrders(project, "Blank", {10, 6, 4});
    project["desc"] = LOTS_WORKED_WHOLE;
    runToTheEnd(project);
    EXPECT_EQ(result->BaseResult->Production, 20);
    EXPECT_EQ(result->BaseResult->Period, 100);
    EXPECT_EQ(spans("Saw")["Working"], 100);
    EXPECT_EQ(spans("Second saw")["Working"], 100);
    EXPECT_EQ((std::multiset<int>{made("Saw"), made("Second saw")}), (std::multiset<int>{1, 2}));
}

/// The lot of 20 housings takes 12,000 s, from 6:00 to 9:20. The lot of 5 takes 3,000 s and would run into the break
/// at 10:00:
/// - where work may only begin that ends before the break, the centre waits the 2,400 s until 10:00, rests, and
///   machines the lot from 10:30 to 11:20, 40,800 s into the day, whether a formula gives the lot's time or the lot
///   takes a housing's time once for each of its housings;
/// - where work stops at the break and goes on after it, the lot is machined from 9:20 to 10:00 and from 10:30 to
///   10:40, 38,400 s into the day.
/// The centre is off from midnight to 6:00, 21,600 s.
TEST_F(LotsWorkedWhole, ALotThatWouldRunIntoTheBreakWaitsForItWhereWorkMustEndBeforeIt)
{
    const nlohmann::json pieceTime = {{"worktime", 600}};
    const nlohmann::json formula = {{"formula", "$LOTSIZE * 600"}};
    struct Case
    {
        nlohmann::json Activity;
        int FinishMode;
        double Period;
        double Waiting;
    };
    for (const auto& [activity, finishMode, period, waiting] :
         std::vector<Case>{{pieceTime, 1, 40800, 2400}, {formula, 1, 40800, 2400}, {pieceTime, 0, 38400, 0}}) {
        SCOPED_TRACE(activity.dump() + " finishing by " + std::to_string(finishMode));
        runToTheEnd(housingsOnADayShift(activity, finishMode));
        EXPECT_EQ(result->BaseResult->Production, 25);
        EXPECT_EQ(result->BaseResult->Period, period);
        std::map<std::string, double> found = spans("Machining centre");
        EXPECT_EQ(found["Working"], 15000);
        EXPECT_EQ(found["Resting"], 1800);
        EXPECT_EQ(found["DayOff"], 21600);
        EXPECT_EQ(period - 15000 - 1800 - 21600, waiting);
    }
}

/// A press on a shift from 0 to 50 s and from 80 s on, which begins only work that ends before the break, presses a
/// lot of five covers at the start and a lot of one released at 200 s, 13 s a cover. The lot of five takes 65 s, so
/// it waits for the break's end and is pressed from 80 to 145 s, the other from 200 to 213 s; a formula is read for the
/// lot it times, not for the order booked last, whose one cover would seem to fit before the break.
TEST_F(LotsWorkedWhole, ALotIsWeighedByItsOwnOrderAgainstTheBreak)
{
    for (const nlohmann::json& activity : {nlohmann::json{{"worktime", 13}}, {{"formula", "$LOTSIZE * 13"}}}) {
        SCOPED_TRACE(activity.dump());
        nlohmann::json project = FactoryDrawing("Covers pressed lot by lot")
                                     .Flow("Cover flow", "Cover")
                                     .Step("Press cover", "Press", std::nullopt)
                                     .Activity(activity)
                                     .Station("Press", {{"workingHourGroup", 0}})
                                     .Plan({{"Cover", 6}})
                                     .Json();
        setOrders(project, "Cover", {5, 1});
        nlohmann::json& orders = project["renderingCondition"]["productionSchedules"][0]["orders"];
        orders[0]["daytime"] = 0;
        orders[1]["daytime"] = 200 * TICKS_PER_SECOND;
        project["desc"] = LOTS_WORKED_WHOLE;
        project["masters"]["worktimes"] = {
            {{"name", "Shift"},
             {"times",
              {{{"begin", 0}, {"end", 50 * TICKS_PER_SECOND}, {"behaviorOnTerminate", 1}},
               {{"begin", 80 * TICKS_PER_SECOND}, {"end", 86399 * TICKS_PER_SECOND}, {"behaviorOnTerminate", 1}}}}}};
        project["masters"]["workingHourGroups"] = {{{"name", "Pressing"}, {"worktime", 0}}};
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 6);
        EXPECT_EQ(result->BaseResult->Period, 213);
        EXPECT_EQ(spans("Press")["Working"], 78);
        EXPECT_EQ(spans("Press")["Resting"], 30);
        EXPECT_EQ(StartsAt(*result, "Press"), (std::vector<double>{80, 200}));
    }
}

/// A slow saw cuts a blank in 17 s and a fast one in 7 s, both on a shift from 0 to 180 s and from 216 s on, and lots
/// of 3 and 11 blanks come in together. Without the shift the fast saw cuts the 3 by 21 s and the slow one the 11 by
/// 187 s. On the shift, where work may only begin that ends before the break, the slow saw leaves the 11 alone, since
/// it would end past 180 s, and the fast saw cuts them after the 3, from 21 to 98 s; so it is whether a formula gives
/// each lot its time or the lot takes a blank's time once for each of its blanks.
TEST_F(LotsWorkedWhole, ALotThatOneStationCouldNotEndBeforeTheBreakIsLeftToAnother)
{
    struct Case
    {
        nlohmann::json Slow;
        nlohmann::json Fast;
        bool OnTheShift;
        double Period;
    };
    const nlohmann::json slow = {{"worktime", 17}};
    const nlohmann::json fast = {{"worktime", 7}};
    for (const auto& [slowSaw, fastSaw, onTheShift, period] :
         std::vector<Case>{{slow, fast, false, 187},
                           {slow, fast, true, 98},
                           {{{"formula", "$LOTSIZE * 17"}}, {{"formula", "$LOTSIZE * 7"}}, true, 98}}) {
        SCOPED_TRACE(slowSaw.dump() + (onTheShift ? " on the shift" : ""));
        nlohmann::json project = FactoryDrawing("Blanks for a slow and a fast saw")
                                     .Flow("Blank flow", "Blank")
                                     .Step("Cut blank", "Slow saw", std::nullopt)
                                     .Activity(slowSaw)
                                     .AlsoAt("Fast saw", std::nullopt)
                                     .Activity(fastSaw)
                                     .Plan({{"Blank", 14}})
                                     .Json();
        setOrders(project, "Blank", {3, 11});
        project["desc"] = LOTS_WORKED_WHOLE;
        if (onTheShift) {
            project["masters"]["worktimes"] = {
                {{"name", "Shift"},
                 {"times",
                  {{{"begin", 0}, {"end", 180 * TICKS_PER_SECOND}, {"behaviorOnTerminate", 1}},
                   {{"begin", 216 * TICKS_PER_SECOND},
                    {"end", 86399 * TICKS_PER_SECOND},
                    {"behaviorOnTerminate", 1}}}}}};
            project["masters"]["workingHourGroups"] = {{{"name", "Sawing"}, {"worktime", 0}}};
            for (nlohmann::json& station : project["layouts"][0]["stations"])
                station["workingHourGroup"] = 0;
        }
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 14);
        EXPECT_EQ(result->BaseResult->Period, period);
        EXPECT_EQ(spans("Slow saw")["Working"], onTheShift ? 0 : 187);
        EXPECT_EQ(spans("Fast saw")["Working"], onTheShift ? 98 : 21);
    }
}

/// A saw cuts two lots of ten blanks, 10 s a blank, and may not work from 150 to 200 s. The first lot takes it to
/// 100 s; the second would run into the band, so the saw waits for its end and cuts the lot from 200 to 300 s, whether
/// a formula gives the lot's time or the lot takes a blank's time once for each of its blanks.
TEST_F(LotsWorkedWhole, ALotThatWouldRunIntoAProhibitedBandWaitsForItsEnd)
{
    for (const nlohmann::json& activity : {nlohmann::json{{"worktime", 10}}, {{"formula", "$LOTSIZE * 10"}}}) {
        SCOPED_TRACE(activity.dump());
        nlohmann::json project = FactoryDrawing("Blanks cut round a prohibited band")
                                     .Flow("Blank flow", "Blank")
                                     .Step("Cut blank", "Saw", std::nullopt)
                                     .Activity(activity)
                                     .Plan({{"Blank", 20}})
                                     .Json();
        setOrders(project, "Blank", {10, 10});
        project["desc"] = LOTS_WORKED_WHOLE;
        project["renderingCondition"]["stationStatus"] = {
            {{"station", "Shop:0"}, {"workProhibitedTimes", {{150, 200, 1}}}}};
        runToTheEnd(project);
        EXPECT_EQ(result->BaseResult->Production, 20);
        EXPECT_EQ(result->BaseResult->Period, 300);
        EXPECT_EQ(spans("Saw")["Working"], 200);
    }
}

/// A press that sets a die of 60 s of stamping from the three in stock in 2 s, and takes it off in 3 s once what is
/// left of it is too short for the coming work, presses two lots of five covers, 10 s a cover. The die is set by 2 s
/// and the first lot pressed until 52 s, which leaves 10 s of the die: too short for the second lot's 50 s, so the die
/// is taken off by 55 s, a fresh one set by 57 s, and the lot pressed until 107 s, whether a formula gives the lot's
/// time or the lot takes a cover's time once for each of its covers. Both dies go back with 10 s left, and the third
/// is never used. Where the store hands out the used die that still lasts before a fresh one, the die taken off is
/// not set again: it would last for one cover, not for the lot.
TEST_F(LotsWorkedWhole, ALotIsWeighedWholeAgainstWhatIsLeftOfItsDie)
{
    const nlohmann::json changeTheDie = {
        ToolingAct(models::ToolingCondition::ChangeInAdvance, models::ToolingOperation::Release),
        ToolingAct(models::ToolingCondition::ChangeInAdvance, models::ToolingOperation::Set)};
    for (const auto policy : {models::ToolingPolicy::ShorterFirst, models::ToolingPolicy::LongerFirst})
        for (const nlohmann::json& activity : {nlohmann::json{{"worktime", 10}}, {{"formula", "$LOTSIZE * 10"}}}) {
            SCOPED_TRACE(activity.dump() + (policy == models::ToolingPolicy::LongerFirst ? " longer first" : ""));
            nlohmann::json project =
                coversPressedLotByLot("Covers pressed lot by lot with a die", activity, changeTheDie);
            project["assets"]["toolings"] = {pressTooling("Die", policy)};
            runToTheEnd(project);
            EXPECT_EQ(result->BaseResult->Production, 10);
            EXPECT_EQ(result->BaseResult->Period, 107);
            EXPECT_EQ(result->BaseResult->Setuptime, 2 + 3 + 2);
            EXPECT_EQ(spans("Press")["Working"], 100);
            EXPECT_EQ(StartsAt(*result, "Press"), (std::vector<double>{2, 57}));
            ASSERT_EQ(result->Summary.Toolings.Count(), 1);
            const models::ToolingInfo& dies = result->Summary.Toolings[0];
            EXPECT_EQ(dies.ZeroLifeCount, 0);
            EXPECT_EQ(dies.UsedCount, 2);
            EXPECT_EQ(dies.UnusedCount, 1);
            EXPECT_EQ(StaysOfToolings(*result),
                      (ToolingStays{{"0,0", {{"Press", 55}, {"FREE", 52}}}, {"0,1", {{"Press", 52}}}}));
        }
}

/// The same press sets a punch of 60 s beside its die, each changed in two steps, so that a change of both takes four:
/// the die is taken off in 3 s and set in 2, then the punch. Both are set by 4 s, the first lot pressed until 54 s,
/// and each is left with 10 s: too short for the second lot's 50 s. So the die is changed from 54 to 59 s and the
/// punch from 59 to 64 s, and the lot pressed until 114 s. Weighed by one cover after the change's second step, the
/// punch would be kept, and would give out after one cover of the lot. The same holds whether a formula gives the
/// lot's time and whichever used tooling the store hands out first.
TEST_F(LotsWorkedWhole, EveryStepOfALongChangeWeighsTheLotWhole)
{
    nlohmann::json changeBoth = nlohmann::json::array();
    for (const int tooling : {0, 1})
        for (const auto operation : {models::ToolingOperation::Release, models::ToolingOperation::Set})
            changeBoth.push_back(ToolingAct(models::ToolingCondition::ChangeInAdvance, operation, tooling));
    for (const auto policy : {models::ToolingPolicy::ShorterFirst, models::ToolingPolicy::LongerFirst})
        for (const nlohmann::json& activity : {nlohmann::json{{"worktime", 10}}, {{"formula", "$LOTSIZE * 10"}}}) {
            SCOPED_TRACE(activity.dump() + (policy == models::ToolingPolicy::LongerFirst ? " longer first" : ""));
            nlohmann::json project =
                coversPressedLotByLot("Covers pressed lot by lot with a die and a punch", activity, changeBoth);
            for (const char* name : {"Die", "Punch"})
                project["assets"]["toolings"].push_back(pressTooling(name, policy));
            runToTheEnd(project);
            EXPECT_EQ(result->BaseResult->Production, 10);
            EXPECT_EQ(result->BaseResult->Period, 114);
            EXPECT_EQ(result->BaseResult->Setuptime, 2 * 2 + 2 * (3 + 2));
            EXPECT_EQ(StartsAt(*result, "Press"), (std::vector<double>{4, 64}));
            ASSERT_EQ(result->Summary.Toolings.Count(), 2);
            for (const models::ToolingInfo& tooling : result->Summary.Toolings) {
                EXPECT_EQ(tooling.ZeroLifeCount, 0);
                EXPECT_EQ(tooling.UsedCount, 2);
                EXPECT_EQ(tooling.UnusedCount, 1);
            }
        }
}

} // namespace
} // namespace quorvik::engine::proof
