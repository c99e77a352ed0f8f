/*
 * Pins down how the text settings of activities are read: team assignments, start conditions of
 * transports, worker behaviours, same-asset statuses and routing rules. A test hands a text to one
 * reader and compares what comes back, and the larger readers are driven by tables of text and
 * expected result. Readers answer bad text in different ways: some fall back to a default, some
 * also set an invalid flag and some throw, so the expected values here are the contract. Tests
 * that need ids or side tables build on ConvertedLine and call convert() before they use cv().
 */
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/cv_assignment.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/kernel/kernel_types.h"
#include "support/errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "converted_line.h"

namespace quorvik::engine::convert {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// ---- "DH," texts

struct Split
{
    std::string Text;
    // One entry for each headcount: the teams that share it, upper-cased and in the order written,
    // with the number that follows them.
    List<std::pair<List<std::string>, int>> Details;
};

class AssignmentTextTest : public testing::TestWithParam<Split>
{
};

TEST_P(AssignmentTextTest, ReadsTeamsAndHeadcounts)
{
    const CvAssignment parsed(GetParam().Text);
    List<std::pair<List<std::string>, int>> details;
    int sum = 0;
    for (const CvAssignmentDetail& detail : parsed.Details) {
        details.push_back({detail.Assignments, detail.Headcount});
        sum += detail.Headcount;
    }
    // Entries are compared in order, and the summary must be their sum: TEAM.1+TEAM.2=2&TEAM.3=1
    // needs 2 + 1 = 3, and a text that yields no entry needs 0.
    EXPECT_EQ(details, GetParam().Details);
    EXPECT_EQ(parsed.SummaryRequirement, sum);
}

// A plus joins teams that share one headcount, and an ampersand after a headcount starts the next
// entry. Inside parentheses the ampersand joins teams as well, so (TEAM.1&TEAM.2)=2 is one entry
// of two teams. Spaces and letter case make no difference.
INSTANTIATE_TEST_SUITE_P(
    Texts, AssignmentTextTest,
    testing::Values(Split{"TEAM.1+TEAM.2=2&TEAM.3=1", {{{"TEAM.1", "TEAM.2"}, 2}, {{"TEAM.3"}, 1}}},
                    Split{" team.1 + Team.2 = 2", {{{"TEAM.1", "TEAM.2"}, 2}}},
                    Split{"(TEAM.1&TEAM.2)=2", {{{"TEAM.1", "TEAM.2"}, 2}}}, Split{"TEAM.12=10", {{{"TEAM.12"}, 10}}},
                    // Teams without a headcount after them are dropped, and so is a headcount that never comes.
                    Split{"TEAM.1", {}}, Split{"TEAM.1=", {}}, Split{"TEAM.1=1&TEAM.2", {{{"TEAM.1"}, 1}}},
                    Split{"", {}}));

TEST(AssignmentText, RefusesWhatItCannotRead)
{
    // Each of these is made of readable pieces in an order that has no meaning: a headcount
    // without a team, a plus after a headcount, a doubled equals sign.
    for (const std::string text : {"=2", "TEAM.1=2+TEAM.2=1", "+TEAM.1=1", "TEAM.1+=1", "TEAM.1=(2", "TEAM.1==1"})
        EXPECT_EQ(test::ErrorOf([&] { CvAssignment{text}; }), "Syntax error") << text;
    // Here a piece itself cannot be read. A headcount too large for a 32-bit int is reported the
    // same way and does not wrap round.
    for (const std::string text : {"TEAM.1=x", "TEAMS.1=1", "TEAM.=1", "1=1", "TEAM.1=999999999999"})
        EXPECT_EQ(test::ErrorOf([&] { CvAssignment{text}; }), "Invalid character") << text;
}

// ---- Start conditions of transports

struct Condition
{
    std::string Behavior;
    // The kind comes first and its arguments follow as text. Clock times become seconds since
    // midnight, so 8:00 is 28800.
    List<std::string> Words;
    // Set when an item names a kind but its arguments do not read. Words then hold the default
    // PUSH, 0, so the flag is what tells this case from a plain default.
    bool Invalid;
};

class StartConditionTest : public testing::TestWithParam<Condition>
{
};

// Items are separated by semicolons. A TC item or a bare C is passed over so that a later item can
// decide, but an unknown one such as X ends the search: X;PULL,1 gives PUSH, 0 while
// TC:TTWS;PULL,1 gives PULL, 1.
TEST_P(StartConditionTest, ReadsTheFirstItemThatNamesAKind)
{
    const StartCondition read = generateTransActBehavior(GetParam().Behavior);
    EXPECT_EQ(read.Words, GetParam().Words);
    EXPECT_EQ(read.Invalid, GetParam().Invalid);
}

// ST without a count gets 1, and its closing flag defaults to false. FT takes its interval in
// minutes, so 30 becomes 1800, and without an end it runs for a day: 28800 + 86400 = 115200. PUSH
// forgives an argument that does not read, whereas PULL,x is flagged. The spelling of the flags
// differs by kind (false, False, FALSE) and is compared exactly.
INSTANTIATE_TEST_SUITE_P(
    Behaviors, StartConditionTest,
    testing::Values(
        Condition{"", {"PUSH", "0"}, false}, Condition{"TC:TTWS", {"PUSH", "0"}, false},
        Condition{"PUSH,3", {"PUSH", "3"}, false}, Condition{"default", {"PUSH", "0"}, false},
        Condition{"PUSH,x", {"PUSH", "0"}, false}, Condition{"PULL,2", {"PULL", "2"}, false},
        Condition{"FQ,PULL,2", {"PULL", "2"}, false}, Condition{"FQ,2", {"PUSH", "0"}, true},
        Condition{"PULL,x", {"PUSH", "0"}, true},
        Condition{"ST,2,8:00,12:30", {"ST", "2", "28800", "45000", "false"}, false},
        Condition{"ST,8:00,true", {"ST", "1", "28800", "true"}, false}, Condition{"ST,2", {"PUSH", "0"}, true},
        Condition{"FT,8:00,30", {"FT", "28800", "115200", "1800", "False"}, false},
        Condition{"FT,8:00,30,17:00,true", {"FT", "28800", "61200", "1800", "True"}, false},
        // "C:" keeps only what lies before the next colon.
        Condition{"C:ST,1,8:00", {"PUSH", "0"}, true}, Condition{"ST,1,8:00", {"ST", "1", "28800", "false"}, false},
        Condition{"INV,5", {"INV", "5", "", "TRUE"}, false},
        Condition{"INV,A>3,false", {"INV", "", "A>3", "FALSE"}, false}, Condition{"INV,", {"PUSH", "0"}, true},
        Condition{"X;PULL,1", {"PUSH", "0"}, false}, Condition{"TC:TTWS;PULL,1", {"PULL", "1"}, false},
        Condition{"C;PULL,1", {"PULL", "1"}, false}, Condition{"one by one production", {"OBOP"}, false}));

TEST(StartCondition, OnlyClockAndStockMakeAnEngineCondition)
{
    CpnModel model{{.Project = "Works"}};
    // PUSH and OBOP read well yet give an empty result, so a caller has to test the result before
    // using it.
    EXPECT_FALSE(createCauseCondition(model, "0"_sym, "PUSH,1"));
    EXPECT_FALSE(createCauseCondition(model, "0"_sym, "OBOP"));
    EXPECT_TRUE(createCauseCondition(model, "0"_sym, "ST,1,8:00"));
}

TEST(InfoString, NamesTheIdOnlyWhenBothAreGiven)
{
    // The second argument decides: without it the result is empty even when an id is given.
    EXPECT_EQ(createInfoString("A", ""), "");
    EXPECT_EQ(createInfoString("", "B"), "B");
    EXPECT_EQ(createInfoString("A", "B"), "A(B)");
}

TEST(TransportCondition, AsksForWorkableStationsByKeyAndValue)
{
    // The item need not come first, and neither key nor value minds letter case. Spaces are not
    // trimmed, though, so a blank before TC hides the key.
    EXPECT_TRUE(parseTransportCondition("C:PULL,1;TC:TTWS"));
    EXPECT_TRUE(parseTransportCondition("tc:transporttoworkablestation"));
    EXPECT_FALSE(parseTransportCondition(" TC:TTWS"));
    EXPECT_FALSE(parseTransportCondition("TC"));
    EXPECT_FALSE(parseTransportCondition(std::nullopt));
}

TEST(TransportWork, TakesTheFirstReadableItem)
{
    using Info = std::pair<std::optional<int>, std::optional<double>>;
    EXPECT_EQ(createTransportWorkInfo("tw,3,12.5;TW,x,1"), Info(3, 12.5));
    // An item needs a whole number and then a number. The first item fails on x and is passed
    // over, and the fourth word of the second is ignored. When no item reads, both halves stay
    // empty together.
    EXPECT_EQ(createTransportWorkInfo("TW,x,1;TW,2,30,9"), Info(2, 30.0));
    EXPECT_EQ(createTransportWorkInfo("TW,3"), Info());
    EXPECT_EQ(createTransportWorkInfo("TW,1.5,2"), Info());
}

// ---- Worker behaviours

TEST(BehaviorPriorities, ReadsTheRankedTeams)
{
    const auto priorities = parseBehaviorPriorities("S:LS;ac:pr,team a=1, team b =2,C=1.5,D=,team a=3");
    List<std::pair<std::string, int>> entries;
    for (const auto& [name, priority] : priorities)
        entries.push_back({name, priority});
    // Names are upper-cased but keep their blanks. A repeated team keeps its first place and takes
    // the last value, so TEAM A ends with 3. C=1.5 and D= are dropped, since a priority must be a
    // whole number.
    EXPECT_THAT(entries,
                ElementsAre(std::pair<std::string, int>("TEAM A", 3), std::pair<std::string, int>(" TEAM B ", 2)));
    // The blank after PR is enough to make the item unknown.
    EXPECT_TRUE(parseBehaviorPriorities("AC:PR ,A=1").IsEmpty());
    EXPECT_TRUE(parseBehaviorPriorities(std::nullopt).IsEmpty());
}

struct Reading
{
    // The part before the dot picks the default selection: LW for sta, SW for tra.
    std::string Id;
    std::optional<std::string> Behavior;
    FinishMode Finish;
    List<std::string> Selection;
    bool Invalid;
};

// WithParamInterface is used because ConvertedLine already derives from testing::Test;
// TestWithParam would bring in that base a second time.
class DeviceBehaviorTest : public ConvertedLine, public testing::WithParamInterface<Reading>
{
};

TEST_P(DeviceBehaviorTest, ReadsFinishModeAndSelection)
{
    convert();
    const DeviceBehavior read = tryGenerateDeviceBehavior(cv(), Symbol(GetParam().Id), GetParam().Behavior, "");
    EXPECT_EQ(read.Finish, GetParam().Finish);
    EXPECT_EQ(read.Selection, GetParam().Selection);
    EXPECT_EQ(read.HasInvalidItem, GetParam().Invalid);
}

constexpr FinishMode UNDEFINED = FinishMode::Undefined;

// Reading a selection stops at the first part that fails and keeps what came before: LS+PR,1+ND
// leaves LS alone, as PR needs two numbers. A missing third number of PR becomes 1, and a star in
// SQ becomes -1. Items such as X:Y, DH or AC are left to other readers and do not set the flag.
INSTANTIATE_TEST_SUITE_P(
    Behaviors, DeviceBehaviorTest,
    testing::Values(
        Reading{"sta.3", std::nullopt, UNDEFINED, {"LW"}, false}, Reading{"tra.4", "", UNDEFINED, {"SW"}, false},
        Reading{"sta.0", "F:TBE;S:ND+LS", FinishMode::TerminateBeforeEndTime, {"ND", "LS"}, false},
        Reading{"sta.0", "f:continue_until_completed;LW", FinishMode::ContinueUntilCompleted, {"LW"}, false},
        Reading{"sta.0", "s:near distance", UNDEFINED, {"LW"}, false},
        Reading{"sta.0", "S:PR,1,2", UNDEFINED, {"PR,1,2,1"}, false},
        Reading{"sta.0", "S:PR,1,X", UNDEFINED, {"LW"}, true},
        Reading{"sta.0", "S:LS+PR,1+ND", UNDEFINED, {"LS"}, true},
        Reading{"sta.0", "SQ,2,*", UNDEFINED, {"SQ,2,-1"}, false}, Reading{"sta.0", "SQ,A", UNDEFINED, {"LW"}, true},
        Reading{"sta.0", "F;X:Y;DH,TEAM.1=1;AC:PR,A=1", UNDEFINED, {"LW"}, false},
        Reading{"sta.0", "F:", UNDEFINED, {"LW"}, true},
        // A later finish mode that does not read leaves the one read before.
        Reading{"sta.0", "F:TAE;F:XYZ", FinishMode::TakeOverAndExit, {"LW"}, true}));

TEST_F(ConvertedLine, SequenceAndJobItemsAreNotedForTheActivity)
{
    convert();
    const DeviceBehavior read = tryGenerateDeviceBehavior(cv(), "sta.1"_sym, "SQ,2,*;JOB,lift,1,2,wait;SQ,3", "");
    // The last SQ item becomes the selection, with 0 for its missing number, while the table below
    // keeps both items in the order read.
    EXPECT_EQ(read.Selection, (List<std::string>{"SQ,3,0"}));
    EXPECT_EQ(tables.SqActTable.At("sta.1"_sym), (List<std::string>{"SQ,2,-1", "SQ,3,0"}));
    // A JOB item is stored upper-cased, with FALSE added for the word left out.
    EXPECT_EQ(tables.JobActTable.At("sta.1"_sym), (List<std::string>{"LIFT,1,2,WAIT,FALSE"}));

    // A bad JOB item throws, whereas a bad selection only sets the flag. The message quotes the
    // behavior, and its text is compared to the letter.
    for (const std::string behavior : {"JOB,LIFT,1,2,STOP", "JOB,LIFT,1"})
        EXPECT_EQ(test::ErrorOf([&] { tryGenerateDeviceBehavior(cv(), "tra.2"_sym, behavior, ""); }),
                  "Syntax error\r\nTransport Activity , \"" + behavior + "\" is not correct.");
}

TEST_F(ConvertedLine, ActivityIdsShareOneCounter)
{
    convert();
    EXPECT_EQ(createActivityId(cv(), "sta"), "sta.0"_sym);
    // An unknown prefix gives no id and uses up no number; otherwise the next id would be tra.2.
    EXPECT_TRUE(createActivityId(cv(), "abc").IsAbsent());
    EXPECT_EQ(createActivityId(cv(), "tra"), "tra.1"_sym);
}

// ---- Station activities

TEST(SameAssetRule, ReadsTheStatusesAfterTo)
{
    // Repeated statuses are dropped, so rest+dayoff+rest gives two.
    EXPECT_EQ(tryGenerateSameAssetConditions("s:ls;a:sa,to+rest+dayoff+rest"),
              (List<DeviceStatusCode>{DeviceStatusCode::Resting, DeviceStatusCode::DayOff}));
    EXPECT_EQ(tryGenerateSameAssetConditions("A:SA,TO+OUTOFHOURS"),
              List<DeviceStatusCode>{DeviceStatusCode::OutOfHours});
    // A rule without statuses is present but empty, which differs from a text without the rule,
    // where there is no value at all.
    EXPECT_THAT(tryGenerateSameAssetConditions("A:SA").value(), IsEmpty());
    EXPECT_THAT(tryGenerateSameAssetConditions("A:SA,REST+DAYOFF").value(), IsEmpty());
    EXPECT_FALSE(tryGenerateSameAssetConditions("S:LS;B:SA"));
}

TEST_F(ConvertedLine, RoutingRuleComesFromTheFirstRoutingItem)
{
    factory.Product("Shelf").Step("Cut", "Saw", 13);
    convert();
    models::StationActivity& activity = factory.ActivityOf("Cut");
    const auto ruleOf = [&](std::optional<std::string> behavior) {
        activity.SetBehavior(std::move(behavior));
        return getRoutingBehavior(activity);
    };
    EXPECT_EQ(ruleOf(std::nullopt), "PRIORITY");
    EXPECT_EQ(ruleOf("S:LS;R:rr"), "ROUNDROBIN");
    EXPECT_EQ(ruleOf("R:MSAP,3"), "MinSetupAndAveragePartCountRouting,3");
    // The number is read and written anew, so +05 becomes 5. One that is missing or does not read
    // becomes 0.
    EXPECT_EQ(ruleOf("R:MSAP,+05"), "MinSetupAndAveragePartCountRouting,5");
    EXPECT_EQ(ruleOf("R:MSAW"), "MinSetupAndAverageWorkBalanceRouting,0");
    EXPECT_EQ(ruleOf("R:msaw,x"), "MinSetupAndAverageWorkBalanceRouting,0");
    EXPECT_EQ(ruleOf("R:MinSetupCountRouting"), "MinSetupCountRouting");
    EXPECT_EQ(ruleOf("R:MSIS"), "MinSetupAndIdlingStatusRouting");
    // An item with nothing after the colon is passed over, while an unknown rule ends the search
    // at PRIORITY. The key must be a capital R, though the rule after it may be in lower case.
    EXPECT_EQ(ruleOf("R:;R:RL"), "ROUNDROBIN");
    EXPECT_EQ(ruleOf("R:XYZ;R:RR"), "PRIORITY");
    EXPECT_EQ(ruleOf("r:RR"), "PRIORITY");
}

} // namespace
} // namespace quorvik::engine::convert
