/*
 * Pins down the Tools helpers for part lists, sorted times, token lists and guard errors with
 * small literal cases; each test builds its own values and shares none with the others.
 */
#include "engine/support/part_tools.h"

#include <gmock/gmock.h>

namespace quorvik::engine {
namespace {

Ref<Part> part(Symbol id, int quantity, bool isFinal = false)
{
    return MakeRef<Part>(id, id, quantity, ""_sym, isFinal);
}

TEST(PartTools, OutputsAreTheSameOnlyWhenNothingIsMadeOrUsedUp)
{
    const Symbol a = "A"_sym;
    const Symbol b = "B"_sym;
    const auto isSame = [&](const PartList& outputs) {
        // The first two lists are added up by part, so A 2 + 3 and B 1 must come out as A 5 and B
        // 1, in either order.
        return Tools::IsSamePartArray({part(a, 2), part(b, 1)}, {part(a, 3)}, outputs);
    };
    EXPECT_TRUE(isSame({part(b, 1), part(a, 5)}));
    EXPECT_FALSE(isSame({part(b, 2), part(a, 5)}));
    EXPECT_FALSE(isSame({part(a, 5)}));
    // Equal quantities are not enough: a B marked as final differs from the plain B that went in.
    EXPECT_FALSE(isSame({part(b, 1, true), part(a, 5)}));
    EXPECT_TRUE(Tools::IsSamePartArray(ABSENT_PARTS, ABSENT_PARTS, ABSENT_PARTS));
}

TEST(PartTools, BinarySearchStopsAtTheFirstEqualTimeItMeets)
{
    const List<double> times{1, 5, 5, 5, 9};
    // The middle of the five entries is index 2 and already equal; 7 is missing, so the place
    // where it would go, 4, comes back.
    EXPECT_EQ(Tools::BinarySearch(times, 5), 2);
    EXPECT_EQ(Tools::BinarySearch(times, 7), 4);
    EXPECT_EQ(Tools::BinarySearch(times, 10), 5);
    EXPECT_EQ(Tools::BinarySearch(List<double>(), 10), 0);
}

TEST(PartTools, TokensBeyondTheRequirementAreDropped)
{
    List<int> tokens{1, 2, 3};
    Tools::ClearOverRequirementTokens(tokens, 5);
    Tools::ClearOverRequirementTokens(tokens, 2);
    EXPECT_THAT(tokens, testing::ElementsAre(1, 2));
    Tools::ClearOverRequirementTokens(tokens, -1);
    EXPECT_TRUE(tokens.IsEmpty());
}

TEST(PartTools, AGuardErrorNamesTheTransitionAndTheTime)
{
    EXPECT_STREQ(
        Tools::CreatePreGuardErrorMessage(Error("x"), "S1.trn.2"_sym, 3600).what(),
        "PreGuard Error\r\nTransition.Name : S1.trn.2\r\nSimulation.Time : 3600\r\nMessage : x\r\nPosition : ");
}

} // namespace
} // namespace quorvik::engine
