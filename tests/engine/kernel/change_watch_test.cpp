/*
 * Checks how a reader learns that something it relied on has changed. The reader hands a watch its
 * flags and a slot; the next change clears that slot and drops the reader, so it has to set the
 * flag and register again before it can be told again. The first tests use the watch and the flags
 * alone, the later ones reach them through the places, tokens and transitions of a net. The last
 * two cover what a transition itself keeps about additions to its target arcs.
 */
#include "engine/kernel/change_watch.h"
#include "engine/kernel/test_net.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

// Fixture with a net and one reader's flags. TestNet is a base and so is built before the members,
// which lets Place be made from Net in its initializer.
struct ChangeWatchTest : testing::Test, TestNet
{
    // Three slots, all set. A set slot means that its reader has not been told of a change yet.
    ChangeFlags Flags = ChangeFlags(3, true);
    CpnPlace& Place = Net.Place();

    /// Has the element that owns the place clear flag 0 at its next change.
    void RelyOnTheElement() { Net.Watch().Add(Flags, 0); }

    /// A transition that takes from the place and from another, with target arcs to keep.
    CpnTransition& TakerOfTwo()
    {
        CpnPlace& other = Net.Place();
        CpnTransition& taker = Net.Transition(1.0);
        // Two joins give the taker two input arcs, which the tests tell apart as InpArc(0) and
        // InpArc(1).
        Net.Join(Place, taker, Net.Sink());
        Net.Join(other, taker, Net.Sink());
        taker.CreateTargetArcs();
        return taker;
    }
};

TEST_F(ChangeWatchTest, ItClearsTheFlagsOfItsReadersOnceAtTheNextChangeAndAddsNoReaderTwice)
{
    ChangeWatch watch;
    ChangeFlags other(1, true);
    watch.Add(Flags, 0);
    watch.Add(Flags, 2);
    watch.Add(Flags, 0);
    watch.Add(other, 0);
    watch.NoteChange();
    EXPECT_EQ(Flags, ChangeFlags({0, 1, 0}));
    EXPECT_EQ(other, ChangeFlags({false})) << "the same slot of other flags is another reader";

    // Told once: a flag set again stays until the reader relies on the watch again.
    Flags = ChangeFlags(3, true);
    watch.NoteChange();
    EXPECT_EQ(Flags, ChangeFlags(3, true));

    // Slot 1 is registered before the watch is copied and assigned, so a copy that took the
    // readers along would clear it. The original still holds the reader and clears the slot at the
    // end.
    watch.Add(Flags, 1);
    ChangeWatch copy = watch;
    ChangeWatch assigned;
    assigned = watch;
    copy.NoteChange();
    assigned.NoteChange();
    EXPECT_EQ(Flags, ChangeFlags(3, true)) << "a copy has no readers";
    watch.NoteChange();
    EXPECT_EQ(Flags, ChangeFlags({1, 0, 1}));
}

TEST_F(ChangeWatchTest, FlagsCountThoseSetHoweverTheyAreSetOrCleared)
{
    ChangeFlags flags{true, false};
    // The added flag starts clear: slots 0 and 1 are set and slot 2 is not, which makes a count of
    // 2.
    flags.AddFlag();
    flags.Set(1);
    flags.Set(1);
    EXPECT_EQ(flags.SetCount(), 2);

    ChangeWatch watch;
    watch.Add(flags, 0);
    // Slot 2 is clear already, so the change lowers the count just for slot 0, from 2 to 1.
    watch.Add(flags, 2);
    watch.NoteChange();
    EXPECT_EQ(flags, ChangeFlags({false, true, false})) << "a clear flag cleared again is not counted twice";
    EXPECT_EQ(flags.SetCount(), 1);
    flags.Clear(1);
    flags.Clear(1);
    EXPECT_EQ(flags.SetCount(), 0);
    flags.Set(2);
    flags.ClearAll();
    EXPECT_EQ(flags, ChangeFlags(3, false));
    EXPECT_EQ(flags.SetCount(), 0);
}

// Being told early costs a reader no more than a needless look, whereas being told late would
// leave it relying on something that has changed. A watch may therefore let readers go before a
// change, but may not lose one.
TEST_F(ChangeWatchTest, AWatchWithManyReadersTellsThemEarlyRatherThanLate)
{
    ChangeFlags many(40, true);
    ChangeWatch watch;
    for (int slot = 0; slot < 40; ++slot)
        watch.Add(many, slot);
    EXPECT_GT(many.Count() - many.SetCount(), 0) << "some are told before any change";
    watch.NoteChange();
    EXPECT_EQ(many.Count() - many.SetCount(), 40) << "none is left untold by the change";
}

TEST_F(ChangeWatchTest, AnElementTellsOfEveryTokenTakenInOrOutOfItsPlaces)
{
    RelyOnTheElement();
    const Ref<CpnToken> part = Stock(Place, "a");
    EXPECT_FALSE(Flags.IsSet(0));

    // Taking the token in used up the registration, so the flag and the registration are both
    // renewed before the token is taken out.
    Flags.Set(0);
    RelyOnTheElement();
    Place.Remove(*part);
    EXPECT_FALSE(Flags.IsSet(0));
}

TEST_F(ChangeWatchTest, APlaceWithAWatchOfItsOwnTellsOfItsTokensAloneAndAnyOtherPlaceAsksTheElementsWatch)
{
    CpnPlace& other = Net.Place();
    Net.PlaceWatch(Place).Add(Flags, 0);
    EXPECT_EQ(&Net.PlaceWatch(other), &Net.Watch()) << "one place has a watch of its own";
    const Ref<CpnToken> elsewhere = Stock(other, "b");
    // The token has to be watched for its move to be told at all; without this the check below
    // would hold for the wrong reason.
    elsewhere->Watch();
    elsewhere->StartMove();
    EXPECT_TRUE(Flags.IsSet(0)) << "the element's other places";

    const Ref<CpnToken> part = Stock(Place, "a");
    EXPECT_FALSE(Flags.IsSet(0)) << "a token taken in";
    Flags.Set(0);
    Net.PlaceWatch(Place).Add(Flags, 0);
    part->Watch();
    part->StartMove();
    EXPECT_FALSE(Flags.IsSet(0)) << "a watched token's change";
    Flags.Set(0);
    Net.PlaceWatch(Place).Add(Flags, 0);
    // Slot 0 now relies on the place's own watch and slot 1 on the element's, so the removal shows
    // in both slots if both are told.
    Net.Watch().Add(Flags, 1);
    Place.Remove(*part);
    EXPECT_EQ(Flags, ChangeFlags({0, 0, 1})) << "a token taken out tells both";
}

TEST_F(ChangeWatchTest, AWatchedTokenTellsTheOwnerOfItsPlaceOfItsNextChangeOfStateOrPart)
{
    const Ref<CpnToken> part = Stock(Place, "a");
    // Each change is made three times to the same token, so it has to be told even where the token
    // is already in that state. A new PartInfo is made at each call, although its id stays "a".
    const std::vector<std::pair<const char*, std::function<void(CpnToken&)>>> changes{
        {"start moving", [](CpnToken& token) { token.StartMove(); }},
        {"end moving", [](CpnToken& token) { token.EndMove(); }},
        {"start working", [](CpnToken& token) { token.StartWork(); }},
        {"generated", [](CpnToken& token) { token.Generated(); }},
        {"another part", [](CpnToken& token) { token.SetPartItem(MakeRef<PartInfo>("a"_sym, Symbol(), Symbol())); }},
        {"its part changed", [](CpnToken& token) { token.NoteChange(); }},
    };
    for (const auto& [name, change] : changes) {
        RelyOnTheElement();
        change(*part);
        EXPECT_TRUE(Flags.IsSet(0)) << name << ": the token was not watched";

        // The change above told nobody, so the registration from the start of the round still
        // stands and needs no renewal.
        part->Watch();
        change(*part);
        EXPECT_FALSE(Flags.IsSet(0)) << name;
        Flags.Set(0);

        // Told once: the next change is not told until the token is watched again.
        RelyOnTheElement();
        change(*part);
        EXPECT_TRUE(Flags.IsSet(0)) << name;
        // The last change left its reader registered. Telling it by hand empties the watch for the
        // next round, and the flag that this clears is set again.
        Net.Watch().NoteChange();
        Flags.Set(0);
    }
}

TEST_F(ChangeWatchTest, ATransitionTellsWhenItLetsItsWaitersGo)
{
    CpnTransition& notifier = Net.Transition(1.0);
    CpnTransition& waiter = Net.Transition(1.0);
    notifier.ReleaseWatch().Add(Flags, 1);
    // Coming to wait is not a release, so the flag stays set until the waiters are let go.
    notifier.EvaluateAfterFiring(waiter);
    EXPECT_TRUE(Flags.IsSet(1));
    int released = 0;
    notifier.ReleaseRestartTransitions([&](CpnTransition&) { ++released; });
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(Flags.IsSet(1));
}

TEST_F(ChangeWatchTest, ATransitionCountsTheArcsAddedToItsTargetsButNotThoseAddedAgain)
{
    CpnTransition& taker = TakerOfTwo();
    taker.AddTarget(taker.InpArc(0));
    taker.AddTarget(taker.InpArc(0));
    EXPECT_EQ(taker.TargetAdditions(), 1);

    // An arc taken out by someone else and then another added leave the count of arcs as it was, but not this.
    taker.TargetArcs()->Remove(taker.InpArcs()[0]);
    taker.AddTarget(taker.InpArc(1));
    EXPECT_EQ(taker.TargetAdditions(), 2);
    // Clearing the targets counts as well, so whoever compares the count with an earlier one sees
    // that the targets are no longer the same.
    taker.ClearTargets();
    EXPECT_EQ(taker.TargetAdditions(), 3);
}

TEST_F(ChangeWatchTest, ATransitionListsTheArcsAddedToItsTargetsOnceAskedTo)
{
    CpnTransition& taker = TakerOfTwo();
    taker.AddTarget(taker.InpArc(0));
    EXPECT_TRUE(taker.AddedTargets().IsEmpty());

    taker.KeepAddedTargets();
    taker.AddTarget(taker.InpArc(1));
    // Arc 0 is a target already, so adding it again lists nothing and arc 1 stays the sole entry.
    taker.AddTarget(taker.InpArc(0));
    EXPECT_EQ(taker.AddedTargets(), List<Ptr<CpnInpArc>>{taker.InpArcs()[1]});
    taker.ForgetAddedTargets();
    // With the targets cleared, arc 0 is new once more and is listed when it is added.
    taker.ClearTargets();
    taker.AddTarget(taker.InpArc(0));
    EXPECT_EQ(taker.AddedTargets(), List<Ptr<CpnInpArc>>{taker.InpArcs()[0]});
}

} // namespace
} // namespace quorvik::engine
