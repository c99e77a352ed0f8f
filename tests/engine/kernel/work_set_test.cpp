#include "engine/kernel/work_set.h"

#include <gmock/gmock.h>

#include <string>

namespace quorvik::engine {
namespace {

using testing::ElementsAre;

struct Member
{
    char Mark;
    WorkSlot Slot;
};

using Members = WorkSet<Member, &Member::Slot>;

std::string drained(Members& set)
{
    std::string trace;
    set.Drain([&](Member& member) { trace += member.Mark; });
    return trace;
}

TEST(WorkSet, DrainVisitsInSlotOrderAndLeavesTheSetEmptyForItsNextRound)
{
    Member a{'a'}, b{'b'}, c{'c'}, d{'d'};
    Members set;
    set.Add(a);
    set.Add(b);
    set.Add(c);
    set.Remove(a); // Its slot is taken by the next to come.
    set.Add(d);
    set.Add(b);
    EXPECT_EQ(drained(set), "dbc");
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_FALSE(Members::Contains(b));

    // The slots of the round before count for nothing.
    set.Add(c);
    set.Add(a);
    set.Remove(c);
    EXPECT_EQ(set.First(), &a);
    EXPECT_EQ(drained(set), "a");
    EXPECT_EQ(drained(set), "");
}

TEST(WorkSet, WhileDrainedItsMembersMayBeAddedAgainButNoneComesOrGoes)
{
    Member a{'a'}, b{'b'}, stranger{'s'};
    Members set;
    set.Add(a);
    set.Add(b);
    std::string trace;
    set.Drain([&](Member& member) {
        trace += member.Mark;
        // Both before and after its visit, a member added again is visited once.
        EXPECT_NO_THROW(set.Add(a));
        EXPECT_NO_THROW(set.Add(b));
        EXPECT_THROW(set.Add(stranger), InvalidOperationError);
        EXPECT_THROW(set.Remove(a), InvalidOperationError);
        EXPECT_THROW(set.Remove(b), InvalidOperationError);
        EXPECT_NO_THROW(set.Remove(stranger));
    });
    EXPECT_EQ(trace, "ab");
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_FALSE(Members::Contains(a));
    EXPECT_FALSE(Members::Contains(stranger));
    set.Add(stranger);
    EXPECT_THAT(set.ToList(), ElementsAre(&stranger));
}

} // namespace
} // namespace quorvik::engine
