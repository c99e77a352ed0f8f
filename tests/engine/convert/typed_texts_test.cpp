// The examples of docs/typed-texts.md, each read by the reader that a run uses, with the meaning the page gives.

#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/cv_assignment.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/description.h"
#include "engine/convert/processes/process_behavior.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/expressions/calc_tree.h"
#include "engine/elements/production/expressions/wt_calculator.h"
#include "engine/elements/production/work_units/workshop.h"
#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/plugins/lcs/lcs_fakes.h"
#include "engine/run/material_flow.h"
#include "models/document/activities/station_activity.h"
#include "models/document/project.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

using testing::ElementsAre;

ProcessBehavior stationBehavior(std::string_view text)
{
    ProcessBehavior behavior;
    parseProcessBehavior(text, behavior);
    return behavior;
}

TEST(TypedTextExamples, StationBehaviours)
{
    EXPECT_EQ(stationBehavior("S:ST+NE").SelectionRule, "LS+ND");
    EXPECT_EQ(stationBehavior("ST+NE").SelectionRule, "LS+ND");
    EXPECT_EQ(stationBehavior("C:Press.Blank.INSTOCK >= 3").StartCondition, "Press.Blank.INSTOCK >= 3");
    EXPECT_EQ(stationBehavior("T:TI,08:00").StartTime, 8 * 3600);
    // The last field counts days: 86400 + 28800 = 115200 s.
    EXPECT_EQ(stationBehavior("T:TI,08:00,1").StartTime, 86400 + 8 * 3600);
    const std::optional<WorkPlanItem> plan = stationBehavior("P:WORKPLAN,3600,2").WorkPlan;
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->StartTime, 3600);
    EXPECT_EQ(plan->OrderIndex, "2");
    EXPECT_EQ(stationBehavior("D:EX").Distribution, DistributionType::Exponential);
    EXPECT_EQ(stationBehavior("d:wa").Distribution, DistributionType::Wald);
    EXPECT_EQ(stationBehavior("F:CUC").Finish, FinishMode::ContinueUntilCompleted);
    // Commas belong to the rule, so the numbers after PR and SQ stay in its text.
    EXPECT_EQ(stationBehavior("S:PR,1,5,3").SelectionRule, "PR,1,5,3");
    EXPECT_EQ(stationBehavior("S:SQ,1,4").SelectionRule, "SQ,1,4");

    const ProcessBehavior whole = stationBehavior("S:sh+sp2+po+lo;D:ga;T:TI,08:00");
    EXPECT_EQ(whole.SelectionRule, "SC+SP2+PO+LC");
    EXPECT_EQ(whole.Distribution, DistributionType::Gaussian);
    EXPECT_EQ(whole.StartTime, 8 * 3600);

    const auto routing = [](std::string behavior) {
        const auto activity = MakeRef<models::StationActivity>();
        activity->SetBehavior(std::move(behavior));
        return getRoutingBehavior(*activity);
    };
    EXPECT_EQ(routing("R:RR"), "ROUNDROBIN");
    EXPECT_EQ(routing("R:MSAP,3"), "MinSetupAndAveragePartCountRouting,3");
    // The key R is matched in upper case only: "r:RR" falls back to PRIORITY, unlike "d:wa" above,
    // which is read.
    EXPECT_EQ(routing("r:RR"), "PRIORITY");
}

TEST(TypedTextExamples, ToolingBehaviours)
{
    ToolingBehavior behavior;
    parseToolingActivityBehavior("cc:wt,10,20;or:poa;so:paa", behavior);
    ASSERT_TRUE(behavior.ConditionalCycletimes);
    EXPECT_EQ(behavior.ConditionalCycletimes->Gap, 10);
    EXPECT_EQ(behavior.ConditionalCycletimes->Time, 20);
    EXPECT_EQ(behavior.Startup, StartupCode::ProductChangedOrATH);
    EXPECT_EQ(behavior.PartStatus, PartStatusCode::Attach);
    EXPECT_EQ(createOverrideStartupCondition("ATH"), StartupCode::AfterTheHoliday);
}

TEST(TypedTextExamples, TransportBehaviours)
{
    const auto words = [](std::string_view text) { return generateTransActBehavior(text).Words; };
    EXPECT_THAT(words("PUSH"), ElementsAre("PUSH", "0"));
    EXPECT_THAT(words(""), ElementsAre("PUSH", "0"));
    // A leading FQ is dropped, so this reads the same as the next line.
    EXPECT_THAT(words("FQ,PULL,2"), ElementsAre("PULL", "2"));
    EXPECT_THAT(words("PULL,2"), ElementsAre("PULL", "2"));
    // INV has fixed places: number, condition, flag. A number or condition left out stays as an
    // empty word, and the flag is TRUE unless given.
    EXPECT_THAT(words("INV,4,FALSE"), ElementsAre("INV", "4", "", "FALSE"));
    EXPECT_THAT(words("INV,Press.COUNT>2"), ElementsAre("INV", "", "Press.COUNT>2", "TRUE"));
    EXPECT_THAT(words("ST,2,8:00,12:30"), ElementsAre("ST", "2", "28800", "45000", "false"));
    // The words come in another order than the text: start, end, interval. The 30 is in minutes,
    // so it turns into 1800 s, while 8:00 and 17:00 become 28800 and 61200.
    EXPECT_THAT(words("FT,8:00,30,17:00"), ElementsAre("FT", "28800", "61200", "1800", "False"));
    EXPECT_THAT(words("OBOP"), ElementsAre("OBOP"));
    // The TC item is passed over here and the C item decides; TC is read by
    // parseTransportCondition below.
    EXPECT_THAT(words("TC:TTWS;C:PULL,3"), ElementsAre("PULL", "3"));
    // The first item decides even when it cannot be read.
    EXPECT_THAT(words("X;PULL,1"), ElementsAre("PUSH", "0"));

    EXPECT_EQ(createTransportWorkInfo("TW,2,10"), std::pair(std::optional(2), std::optional(10.0)));
    EXPECT_TRUE(parseTransportCondition("TC:TTWS"));
}

/// A conversion of an empty project, enough for the readers of worker behaviours and of descriptions.
struct BareConversion
{
    // The description is set after all members have been built, conversion included, so it takes
    // effect only through readers called later.
    explicit BareConversion(const std::string& desc = {}) : project(MakeRef<models::Project>("Plant"))
    {
        project->SetDesc(desc);
    }

    Ref<models::Project> project;
    CpnModel model{ModelSettings()};
    AssetTables assets;
    Conversion conversion{*project, model, assets};
};

TEST(TypedTextExamples, WorkerBehaviours)
{
    BareConversion bare;
    // All calls share one conversion, so what a text enters in its tables stays for the checks
    // that follow.
    const auto read = [&](std::string text) {
        return tryGenerateDeviceBehavior(bare.conversion, "sta.0"_sym, std::move(text), "");
    };
    const DeviceBehavior chosen = read("PR,1,5,3;F:TBE");
    EXPECT_EQ(chosen.Selection, List<std::string>{"PR,1,5,3"});
    EXPECT_EQ(chosen.Finish, FinishMode::TerminateBeforeEndTime);
    EXPECT_FALSE(chosen.HasInvalidItem);
    EXPECT_EQ(read("S:ND+LS").Selection, (List<std::string>{"ND", "LS"}));
    // SW is kept for workers, while a station's "S:SW" becomes LW.
    EXPECT_EQ(read("SW").Selection, List<std::string>{"SW"});

    // The result is not used: a JOB item is entered in JobActTable under the process id. It is put
    // in upper case, and FALSE fills the missing last field.
    read("JOB,Shift,1,2,WAIT");
    EXPECT_EQ(bare.assets.JobActTable.At("sta.0"_sym), List<std::string>{"SHIFT,1,2,WAIT,FALSE"});

    // "&" separates the details and "+" joins the teams that share one headcount, so the sum is 2
    // + 1 = 3.
    const CvAssignment split("TEAM.1+TEAM.2=2&TEAM.3=1");
    ASSERT_EQ(split.Details.Count(), 2);
    EXPECT_THAT(split.Details[0].Assignments, ElementsAre("TEAM.1", "TEAM.2"));
    EXPECT_EQ(split.Details[0].Headcount, 2);
    EXPECT_EQ(split.SummaryRequirement, 3);

    // Names are stored in upper case with their spaces, so they have to be looked up that way.
    const SlotMap<std::string, int> ranks = parseBehaviorPriorities("AC:PR,Day shift=1,Night shift=2");
    EXPECT_EQ(ranks.At("DAY SHIFT"), 1);
    EXPECT_EQ(ranks.At("NIGHT SHIFT"), 2);

    EXPECT_EQ(tryGenerateSameAssetConditions("A:SA,TO+REST"), List<DeviceStatusCode>{DeviceStatusCode::Resting});
}

/// Three blanks wait at the press for the product P, whose goal and single lot are 10.
class TypedTextExpressions : public testing::Test, protected Workshop
{
protected:
    TypedTextExpressions()
    {
        AddProduct("P", press, 10, 10);
        Prepare();
        press.SetPlaceStocks("Blank"_sym, "Blank"_sym, -1, 3, "P"_sym, StockArea::Front, 0.0);
    }

    // Parse must come before Evaluate. A condition that holds comes out as 1.
    double condition(std::string_view text)
    {
        BinaryTree tree(Model(), LayoutId(), text);
        tree.Parse();
        return tree.Evaluate().ToDouble();
    }

    // The base Workshop is complete before members are initialised, so AddStation can be called
    // here, and both stations exist before the constructor's body uses press.
    WorkStation& press = AddStation("Press");
    WorkStation& saw = AddStation("Saw");
};

TEST_F(TypedTextExpressions, Conditions)
{
    // Operators of equal rank group from the right: 10 - 4 - 3 is 10 - (4 - 3) = 9, and it takes
    // parentheses to get 3. Dividing 0 by 0 gives 0, a remainder by 0 gives the left side back,
    // and an unknown station counts as 0.
    for (const auto& [text, value] : {std::pair<std::string_view, double>{"Press.Blank.INSTOCK >= 3", 1},
                                      {"Press.COUNT > 2 & Saw.OUTSTOCK = 0", 1},
                                      {"P.AOG", 10},
                                      {"10 - 4 - 3", 9},
                                      {"(10 - 4) - 3", 3},
                                      {"Press.COUNT > 2.5", 1},
                                      {"Press.COUNT > 2", 1},
                                      {"5 / 2", 2.5},
                                      {"0 / 0", 0},
                                      {"7 % 0", 7},
                                      {"Nowhere.COUNT", 0}})
        EXPECT_EQ(condition(text), value) << text;

    CalcTree count(Model(), "Press.Blank.INSTOCK / 2", LayoutId());
    count.Parse();
    // A clone of a parsed tree needs no Parse() of its own; 3 / 2 gives 1.5.
    EXPECT_EQ(count.Clone(Model())->Evaluate(), 1.5);

    // A count that multiplies keeps its "*": twice the blanks at the press.
    const std::string key = generateSequenceCondition({"SQ", "1", "Press.Blank.INSTOCK * 2"});
    // The count is the part after the last comma of the key; 3 * 2 = 6.
    CalcTree twice(Model(), key.substr(key.rfind(',') + 1), LayoutId());
    twice.Parse();
    EXPECT_EQ(twice.Evaluate(), 6);
}

TEST_F(TypedTextExpressions, Formulas)
{
    // $LOTSIZE is 10 here, the lot of P: 10 * 12.5 + 60 = 185.
    EXPECT_EQ(WtCalculator(Model(), nullptr, "$LOTSIZE * 12.5 + 60").Evaluate(0), 185);
    // 10 / 4 = 2.5 is raised to 3, and 3 * 30 = 90.
    EXPECT_EQ(WtCalculator(Model(), nullptr, "MATH.CEILING($LOTSIZE / 4) * 30").Evaluate(0), 90);
    // A half is not rounded up here: 2.5 gives 2.
    EXPECT_EQ(WtCalculator(Model(), nullptr, "MATH.ROUND(2.5)").Evaluate(0), 2);
}

TEST(TypedTextExamples, LifeCycleRules)
{
    lcs_test::FakePart part;
    part.With("SOH"_sym, {90});
    // Grouping is from the right here too, and "^" does not bind before "*": 2^3*2 is 2^(3*2) =
    // 64. A function takes what follows into its argument, so MATH.COS(0)*2 is the cosine of 0,
    // which is 1, unless the call has parentheses around it. The logarithm has base 10. A status
    // the part lacks counts as 0.
    for (const auto& [text, value] : {std::pair<std::string, double>{"10-3-2", 9},
                                      {"2^3*2", 64},
                                      {"MATH.COS(0)*2", 1},
                                      {"(MATH.COS(0))*2", 2},
                                      {"math.log(100)", 2},
                                      {"0/0", 0},
                                      {"7%0", 7},
                                      {"STATUS.SOH-PROPERTY.USEDTIME/3600", 90},
                                      {"STATUS.Other+1", 1}})
        EXPECT_EQ(LcsCalculator(text).Evaluate(part), value) << text;
    // A number alone compares nothing and does not hold, even when it is not 0.
    for (const auto& [text, holds] :
         {std::pair<std::string, bool>{"STATUS.SOH>=80", true}, {"(1=1)", true}, {"1", false}, {"1<2<0", true}})
        EXPECT_EQ(LcsConditionJudge(text).Evaluate(part), holds) << text;
}

TEST(TypedTextExamples, NameMarks)
{
    // The letters after "@" decide, in either case; S and E together mark both ends.
    EXPECT_EQ(MarkOfProcessName("Cut@S"), ProcessMark::Start);
    EXPECT_EQ(MarkOfProcessName("Pack@e"), ProcessMark::End);
    EXPECT_EQ(MarkOfProcessName("Weld@SE"), ProcessMark::StartAndEnd);
}

TEST(TypedTextExamples, DescriptionLines)
{
    // Failure stations stand on the line after their mark, split by commas.
    BareConversion options("$$OUTPUT_DEVICE_ID\n$$BATCH_PROCESSING_FOR_EACH_ORDER\n$$FAILURE_STATIONS\nPress,Saw");
    setOptionSettingsFromDescription(options.conversion, *options.project);
    EXPECT_TRUE(options.model.IsRequiredDeviceIds());
    EXPECT_TRUE(options.model.IsBatchProcessingForEachOrder());
    EXPECT_TRUE(options.conversion.FailureStationIds.Contains("Press"_sym));
    EXPECT_TRUE(options.conversion.FailureStationIds.Contains("Saw"_sym));

    // The first line is plain text and is passed over; the settings are the NAME=VALUE lines below
    // the mark.
    BareConversion log(
        "Line 3, early shift\n$$ACTIVITYSTATUSLOGPARAMETERS\nOUTPUT=ON\nTIME=8:00-17:00\nSTATION=press,saw");
    const Ref<ActivityStatusLogParameters> parameters = createActivityStatusLogParameters(*log.project);
    ASSERT_TRUE(parameters);
    // TIME is split at "-" into start and end, in seconds of the day.
    EXPECT_EQ(parameters->Starttime, 8 * 3600);
    EXPECT_EQ(parameters->Endtime, 17 * 3600);
    ASSERT_TRUE(parameters->Stations);
    EXPECT_EQ(parameters->Stations->Count(), 2);
}

} // namespace
} // namespace quorvik::engine::convert
