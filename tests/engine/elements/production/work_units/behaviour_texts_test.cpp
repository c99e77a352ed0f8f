/*
 * Turns the texts that describe station behaviour into objects and checks what they then answer.
 * Selection keys, start conditions and sequences are split or assembled by small helpers, while
 * failure settings go straight to their factory function. Sequences and schedules are also stepped
 * through, because their answers depend on the updates made before.
 */
#include "engine/elements/production/work_units/workshop.h"

#include "base/text.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/production/work_units/proc_sequencer.h"
#include "engine/elements/production/work_units/trouble_settings.h"
#include "engine/elements/records/trouble_generator.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

// Empty pieces are dropped, so an empty text gives no items at all and the condition has no types.
SelectCondition selection(std::string_view items)
{
    SelectCondition condition;
    condition.SetCondition(Split(items, ';', EmptyPieces::Drop));
    return condition;
}

TEST(SelectConditionTest, KeepsTheFirstOfEachKnownKey)
{
    // The unknown key fi is skipped, ANY adds no entry beside the others, and the later SC and PR
    // are ignored as repeats. The numbers therefore stay 1, 3 and 5 and do not become 9: the order
    // is 1, precedence starts at 3, and 5 is the continuous count.
    const SelectCondition keys = selection("SC;fi;PR,1,3,5;ANY;SC;PR,9,9,9");
    EXPECT_THAT(keys.Types(), ElementsAre(SelectType::SC, SelectType::PR));
    EXPECT_EQ(keys.GetOrder(), 1);
    EXPECT_FALSE(keys.GetPrecedeStatus(2));
    EXPECT_TRUE(keys.GetPrecedeStatus(3));
    EXPECT_EQ(keys.ContinuousCount(), 5);

    EXPECT_TRUE(selection("ANY").HasTypes());
    EXPECT_FALSE(selection("").HasTypes());
    // PR needs three numbers: a missing one and an unreadable one fail with different errors.
    EXPECT_THROW(selection("PR,1,3"), IndexError);
    EXPECT_THROW(selection("PR,1,x,5"), FormatError);

    // The keys up to the failing one are known, but the call sets no list.
    SelectCondition failed;
    // The call is made on a named object because selection would lose its own when it throws.
    EXPECT_THROW(failed.SetCondition({"SC", "PR,1,x,5"}), FormatError);
    EXPECT_TRUE(failed.Contains(SelectType::SC));
    EXPECT_TRUE(failed.Contains(SelectType::PR));
    EXPECT_FALSE(failed.HasTypes());
}

class BehaviourTextTest : public testing::Test, protected Workshop
{
protected:
    CauseCondition cause(std::string_view items)
    {
        CauseCondition condition;
        // Unlike selection, this split does not ask for empty pieces to be dropped, since a blank
        // field in INV;5;;FALSE holds a position.
        condition.SetCondition(Model(), LayoutId(), Split(items, ';'));
        return condition;
    }

    ProcSequencer sequence(std::initializer_list<std::string_view> needCounts)
    {
        ProcSequencer sequencer;
        // Entries are numbered from 1 in the order given. The trees are parsed after all of them
        // have been inserted.
        for (const std::string_view needCount : needCounts)
            sequencer.TryInsertFactor({Model(), "P"_sym, work, sequencer.Factors().Count() + 1, needCount});
        sequencer.ParseFactorTrees("Press"_sym);
        return sequencer;
    }

    // press must be declared before work, whose initializer uses it. The Workshop base is complete
    // by then, so both calls can use its model.
    WorkStation& press = AddStation("Press");
    Placement& work = AddProduct("P", press, 10, 1);
};

TEST_F(BehaviourTextTest, ReadsEachKindOfStartCondition)
{
    // Start, end and step: the times run 0, 1200, 2400, and the end at 3600 is left out.
    EXPECT_THAT(cause("FT;0;3600;1200;false").Values, ElementsAre(0, 1200, 2400));
    EXPECT_TRUE(cause("ST;1;3600;True").WaitLoad);
    EXPECT_THAT(cause("PULL;3").Values, ElementsAre(3));
    EXPECT_THAT(cause("PUSH;2").SubValues, ElementsAre(2));
    // INV with a number becomes a PULL condition. Keys are case-sensitive, so st below is not read
    // as a schedule and falls back to ANY.
    EXPECT_EQ(cause("INV;5;;FALSE").Type, CauseType::PULL);
    EXPECT_EQ(cause("ONE BY ONE PRODUCTION").Type, CauseType::OBOP);
    EXPECT_EQ(cause("st;1;3600;True").Type, CauseType::ANY);

    CauseCondition inventory = cause("INV;;Press.INSTOCK >= 2;true");
    EXPECT_FALSE(inventory.WaitLoad);
    // No stock has been added to Press, so the demand for at least 2 is not met. The station named
    // in the expression is picked up as related.
    EXPECT_FALSE(inventory.IsSatisfyCondition(0));
    EXPECT_TRUE(inventory.RelatedStations()->Contains(press));
}

TEST_F(BehaviourTextTest, AScheduleRepeatsAfterItsDaysOrEnds)
{
    CauseCondition daily = cause("ST;1;3600;7200;True");
    // A start at exactly 3600 moves on to 7200, so the next time is strictly later. After the last
    // time the schedule goes on one day later: 86400 + 3600 = 90000.
    for (const auto& [start, next] : {std::pair{3000, 3600}, {3600, 7200}, {7300, 90'000}}) {
        daily.UpdateCondition(start);
        // Asking a clone shows that the updated position is copied along with the times.
        EXPECT_EQ(daily.Clone(Model())->GetNextStartTime(), next);
    }
    EXPECT_EQ(cause("ST;1;3600;7200;True").GetNextStartTime(5000), 7200);
    EXPECT_EQ(cause("ST;1;3600;7200;True").GetNextStartTime(100'000), 90'000);
    // The leading 0 means no repeat, so once its times have passed the schedule answers -1.
    EXPECT_EQ(cause("ST;0;1;2;3;4;True").GetNextStartTime(100), -1);
}

TEST_F(BehaviourTextTest, AScheduleWithoutTimesHasEndedAndAnEndlessOneIsRefused)
{
    EXPECT_EQ(cause("ST;1;True").GetNextStartTime(), -1);
    // Start and end are equal, which leaves no times, because the end is excluded.
    EXPECT_EQ(cause("FT;10;10;5;True").GetNextStartTime(20), -1);
    // A step of 0 or less would never reach the end, so it is refused when the text is read.
    EXPECT_THROW(cause("FT;0;10;0;True"), ArgumentError);
    EXPECT_THROW(cause("FT;0;10;-1;True"), ArgumentError);
}

TEST_F(BehaviourTextTest, ASequenceEvaluatesAnExpressionEachTimeItsEntryComesUp)
{
    ProcSequencer sequencer = sequence({"39 / 10", "0"});
    // Number 2 is already taken by the second entry, so the insertion is turned down and the
    // sequence stays as it was.
    EXPECT_FALSE(sequencer.TryInsertFactor({Model(), "P"_sym, work, 2, "5"}));
    sequencer.EvaluateNeedCount();
    // 39 / 10 is 3.9 and is cut to 3. The first entry thus stays current for two updates, the
    // third moves on to the entry with 0, and the fourth wraps round.
    EXPECT_EQ(sequencer.GetFactor(0).NeedCount(), 3);
    for (const int index : {0, 0, 1, 0}) {
        sequencer.UpdateFactor();
        EXPECT_EQ(sequencer.Index(), index);
    }
    // Coming back to the entry clears its count to -1, so the expression has to be evaluated
    // again.
    EXPECT_EQ(sequencer.GetFactor(0).NeedCount(), -1);

    ProcSequencer unusable = sequence({"1 / 0"});
    unusable.EvaluateNeedCount();
    // A division by zero does not throw here; the count becomes the lowest int.
    EXPECT_EQ(unusable.GetFactor(0).NeedCount(), std::numeric_limits<int>::min());
}

TEST_F(BehaviourTextTest, ASequenceNamesTheEntryThatCannotBeRead)
{
    // The message quotes the entry as key, number and text, so SQ,2,2 + means that the second
    // entry, 2 +, failed.
    EXPECT_EQ(test::ErrorOf([&] {
                  sequence({"1", "2 +"});
              }),
              "Syntax error:Invalid expression.\r\nStation Activity(Press-P)\"SQ,2,2 +\" is not correct.");
}

TEST_F(BehaviourTextTest, FailureSettingsComeFromTheirTextsOrFromTheName)
{
    // The settings after @trbl in the name win over the separate text 100. Without them, as in the
    // next call, the two texts are used.
    const auto named = CreateTroubleGenerator("Press@trbl,3600,exp:600:0:9", "100", "");
    EXPECT_EQ(named->GetFailureTime(0), 3600);
    EXPECT_EQ(named->GetRepairingTime(), 600);
    EXPECT_EQ(CreateTroubleGenerator("", "EXP:3600:0", "1")->FailureDistribution(), DistributionType::Exponential);

    // No generator is made when the repair text is missing, the tag in the name is not known, or a
    // number cannot be read.
    EXPECT_FALSE(CreateTroubleGenerator("Press", "3600", ""));
    EXPECT_FALSE(CreateTroubleGenerator("Press@TROUBLE,3600", "", ""));
    EXPECT_FALSE(CreateTroubleGenerator("Press", "1:2:x", "1"));
}

} // namespace
} // namespace quorvik::engine
