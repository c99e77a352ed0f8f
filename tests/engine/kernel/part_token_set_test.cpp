#include "base/slot_set.h"
#include "engine/kernel/part_token_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace quorvik::engine {
namespace {

template <class Tokens>
std::string idsOf(const Tokens& tokens)
{
    std::string ids;
    for (const Ref<CpnToken>& token : tokens)
        ids += std::to_string(token->Id()) + " ";
    return ids;
}

/// Tokens come and go as a run's parts do, some of them during a walk, and the set is walked as a SlotSet of the same
/// tokens would be: the order of a walk is what reaches the results. With more tokens the slots in use spread over
/// several words of the set's marks.
class PartTokenSetWalk : public testing::TestWithParam<int>
{
};

TEST_P(PartTokenSetWalk, WalksAsASlotSetOfTheSameTokensWouldWhateverComesAndGoes)
{
    List<Ref<CpnToken>> tokens;
    for (int id = 0; id < GetParam(); ++id)
        tokens.push_back(MakeRef<CpnToken>("part"_sym, id, CpnTokenType::Part));
    PartTokenSet set;
    SlotSet<Ref<CpnToken>> expected;
    std::uint32_t draw = 12345;
    const auto next = [&draw](std::uint32_t below) {
        draw = draw * 1664525 + 1013904223;
        return static_cast<int>((draw >> 8) % below);
    };
    for (int step = 0; step < 5000; ++step) {
        const Ref<CpnToken>& token = tokens[next(tokens.Count())];
        switch (next(7)) {
        case 0: { // A walk in which the token met takes its leave and another comes.
            std::string walked, expectedWalk;
            const Ref<CpnToken>& newcomer = tokens[next(tokens.Count())];
            for (const Ref<CpnToken>& met : set) {
                walked += std::to_string(met->Id()) + " ";
                set.Remove(*met);
                set.Add(newcomer);
            }
            for (const Ref<CpnToken>& met : expected) {
                expectedWalk += std::to_string(met->Id()) + " ";
                expected.Remove(met);
                expected.Add(newcomer);
            }
            ASSERT_EQ(walked, expectedWalk) << "at step " << step;
            break;
        }
        case 1:
        case 2:
        case 3:
            EXPECT_EQ(set.Add(token), expected.Add(token));
            break;
        default:
            EXPECT_EQ(set.Remove(*token), expected.Remove(token));
            break;
        }
        ASSERT_EQ(idsOf(set), idsOf(expected)) << "at step " << step;
        ASSERT_EQ(set.Count(), expected.Count());
        ASSERT_EQ(set.Contains(token), expected.Contains(token));
    }
}

INSTANTIATE_TEST_SUITE_P(Tokens, PartTokenSetWalk, testing::Values(40, 300));

TEST(PartTokenSet, StartsFromItsFirstSlotAgainOnceEmpty)
{
    const auto a = MakeRef<CpnToken>("a"_sym, 1, CpnTokenType::Part);
    const auto b = MakeRef<CpnToken>("b"_sym, 2, CpnTokenType::Part);
    const auto c = MakeRef<CpnToken>("c"_sym, 3, CpnTokenType::Part);
    PartTokenSet set;
    set.AddAll(List<Ref<CpnToken>>{a, b, c});
    EXPECT_FALSE(set.Add(b));
    set.Remove(*a);
    set.Remove(*b);
    set.Add(a); // Into the slot freed last, b's.
    EXPECT_EQ(idsOf(set), "1 3 ");
    set.Remove(*a);
    set.Remove(*c);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_FALSE(set.Remove(*c));
    set.Add(c);
    set.Add(b);
    EXPECT_EQ(idsOf(set), "3 2 ");
    EXPECT_FALSE(set.Contains(a));
}

TEST(PartTokenSet, WalksOnlyItsNewTokensAfterEmptyingManySlots)
{
    List<Ref<CpnToken>> tokens;
    for (int id = 0; id < 200; ++id)
        tokens.push_back(MakeRef<CpnToken>("part"_sym, id, CpnTokenType::Part));
    PartTokenSet set;
    set.AddAll(tokens);
    for (const int id : {150, 3, 64, 199, 63}) // Across the words of the marks, the first and last slots among them.
        set.Remove(*tokens[id]);
    std::string expected;
    for (int id = 0; id < 200; ++id)
        expected += id == 150 || id == 3 || id == 64 || id == 199 || id == 63 ? "" : std::to_string(id) + " ";
    EXPECT_EQ(idsOf(set), expected);
    for (const Ref<CpnToken>& token : tokens)
        set.Remove(*token);
    set.Add(tokens[130]);
    set.Add(tokens[7]);
    EXPECT_EQ(idsOf(set), "130 7 ");
}

} // namespace
} // namespace quorvik::engine
