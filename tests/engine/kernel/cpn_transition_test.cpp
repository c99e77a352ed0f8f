#include "engine/kernel/cpn_transition.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quorvik::engine {
namespace {

TEST(CpnTransition, NamesTheDelayRoutineItWasGivenUntilItsGuardsAreSetWithoutOne)
{
    CpnTransition transition("t"_sym, 1.0, {}, {}, {"Slower", [](CpnTransition&) { return 2.0; }});
    EXPECT_EQ(transition.OptionGuardMethod(), "Slower");
    transition.SetDelayTimeLogic({"Faster", {}});
    EXPECT_EQ(transition.OptionGuardMethod(), "Faster");
    transition.SetGuardLogic({}, {});
    EXPECT_EQ(transition.OptionGuardMethod(), "");
    EXPECT_EQ(CpnTransition("u"_sym, 1.0).OptionGuardMethod(), "");
}

TEST(ArcMarks, FindTheNextMarkAsAWalkOverEveryPositionWould)
{
    // Far more positions than the words of the first marks cover, few of them marked at a time, so that most words
    // are empty, and marks set and cleared at random: each look from a position anywhere, the end included, finds
    // what a walk over every position finds.
    constexpr int POSITIONS = 64 * 70 + 5;
    std::mt19937 random(3);
    ArcMarks marks;
    marks.Reserve(POSITIONS - 1);
    std::vector<bool> expected(POSITIONS);
    for (int step = 0; step < 40000; ++step) {
        const int position = static_cast<int>(random() % POSITIONS);
        const bool isSet = random() % 40 == 0;
        if (isSet)
            marks.Set(position);
        else
            marks.Reset(position);
        expected[position] = isSet;
        const int start = static_cast<int>(random() % (POSITIONS + 1));
        int next = start;
        while (next < POSITIONS && !expected[next])
            ++next;
        ASSERT_EQ(marks.Next(start), next == POSITIONS ? ArcMarks::NONE : next) << "from " << start;
    }
}

TEST(ArcMarks, MarksOfATransitionWithFewArcsFindNone)
{
    // Only a transition with more arcs than it looks at one by one reserves marks; the others are asked all the same.
    const ArcMarks marks;
    EXPECT_EQ(marks.Next(0), ArcMarks::NONE);
    EXPECT_EQ(marks.Next(70), ArcMarks::NONE);
}

} // namespace
} // namespace quorvik::engine
