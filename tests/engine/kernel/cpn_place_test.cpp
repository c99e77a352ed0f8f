/*
 * Checks the lists that hold tokens, then a place, its transitions and its container, often by
 * making the same changes to a plain std::vector and comparing the results. A token that Stock
 * puts into a place enters one list of all tokens and one for its name. Once the place has a
 * container, the token also stands on a shelf, and ChangeTokenState moves it from one shelf to
 * another. The second fixture builds on the first and creates the container before a test body
 * runs, so that its tests stock no token without one.
 */
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/kernel/container.h"
#include "engine/kernel/test_net.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <random>

namespace quorvik::engine {
namespace {

// Net comes with a base and so exists before the member that asks it for a place. Tests stock up
// to 101 tokens here, so the 2 does not stop Stock from adding more; with four tokens IsFull
// answers true.
struct CpnPlaceTest : testing::Test, TestNet
{
    CpnPlace& Place = Net.Place(2);
};

struct ContainerTest : CpnPlaceTest
{
    ContainerTest() { Place.CreateContainer(); }

    // Lists the idle "p" alone, in the order of the shelf, as numbers counted from the first token
    // of the test. Tokens of other names use up numbers too: after p, q, p the second "p" is 2.
    std::vector<int> IdleIds() const
    {
        std::vector<int> ids;
        for (const Ptr<CpnToken> token : Place.Container()->InquirePartList(Container::Shelf::Idle, "p"_sym))
            ids.push_back(token->Id() - _firstId);
        return ids;
    }

private:
    // Read before the test body stocks anything, so that the first token comes out as 0 and the
    // expectations need not know how far the model has counted.
    int _firstId = Model.NextTokenCount() + 1;
};

Ref<Part> needs(Symbol partId, int quantity)
{
    return MakeRef<Part>(partId, partId, quantity, Symbol(), false);
}

TEST(QueueList, KeepsTheOrderOfAPlainVectorThroughAnyChanges)
{
    // The same changes, at the ends as often as inside, to a list changed by search, one without a gap (which takes its
    // insertions at the front by PushFront) and one changed near where it was changed last, which is read by Peek alone
    // between the changes and so may keep a gap open; and one that keeps its first cells inside itself.
    std::mt19937 random(1);
    QueueList<Ref<int>> list;
    QueueList<Ref<int>, false> closed;
    QueueList<Ref<int>> near;
    QueueList<Ref<int>, true, 2> inlined;
    std::vector<Ref<int>> expected;
    for (int step = 0; step < 6000; ++step) {
        // Each thousand steps first swell the lists and then roughly hold their size. An index
        // equal to the count inserts as well, so the second half still inserts in nearly half of
        // its steps: 30 in 100, plus about a quarter of the other 70.
        const bool grows = random() % 100 < (step % 1000 < 500 ? 70U : 30U);
        const int count = static_cast<int>(expected.size());
        // On an empty list the candidates are 0, 0, -1 and 0, each of which leads to an insertion,
        // so nothing is taken from an empty list. The + 1 lets the random index reach the end and
        // keeps the modulo from dividing by zero.
        const int index = std::array{0, count, count - 1, static_cast<int>(random() % (count + 1))}[random() % 4];
        if (grows || index < 0 || index == count) {
            const int at = std::max(index, 0);
            expected.insert(expected.begin() + at, MakeRef<int>(step));
            list.InsertAt(at, expected[at]);
            if (at == 0)
                closed.PushFront(expected[at]);
            else
                closed.InsertAt(at, expected[at]);
            near.InsertNear(at, expected[at]);
            inlined.InsertNear(at, expected[at]);
        } else {
            // The item stays in expected until the end of this branch, so that every list can be
            // compared with it. Remove goes by the item and the Take calls by the index; as each
            // item holds a different step number, a search cannot stop at an equal one.
            ASSERT_TRUE(list.Remove(expected[index]));
            ASSERT_EQ(inlined.TakeNear(index), expected[index]);
            ASSERT_EQ(closed.TakeAt(index), expected[index]);
            ASSERT_EQ(near.TakeNear(index), expected[index]);
            // The references returned above are gone by now, so a second owner would be a cell
            // that a list vacated without letting go of its item.
            ASSERT_TRUE(expected[index].IsSoleOwner());
            expected.erase(expected.begin() + index);
        }
        ASSERT_TRUE(std::ranges::equal(list, expected));
        ASSERT_TRUE(std::ranges::equal(closed, expected));
        ASSERT_TRUE(std::ranges::equal(inlined, expected));
        ASSERT_EQ(near.Count(), static_cast<int>(expected.size()));
        for (int at = 0; at < near.Count(); ++at)
            ASSERT_EQ(near.Peek(at), expected[at]);
    }
    // With no change left to come, near may be walked as a range, which has to give its items in
    // order even if a gap was still open.
    EXPECT_TRUE(std::ranges::equal(near, expected));
    // The count itself is the first index out of range, for reading and for taking alike.
    EXPECT_THROW(list[list.Count()], IndexError);
    EXPECT_THROW(closed.TakeAt(closed.Count()), IndexError);
}

TEST(QueueList, AListThatKeepsItsFirstCellsInsideItselfIsCopiedAndMovedWhole)
{
    // Within its inline cells, at their edge (a token at the front of a list that holds one) and beyond them.
    for (const int length : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(length);
        std::vector<Ref<int>> expected;
        QueueList<Ref<int>, true, 2> list;
        // Pushed at the front, the items end up in reverse: a length of 3 gives 2, 1, 0. The third
        // push is the first to outgrow the two inline cells.
        for (int i = 0; i < length; ++i) {
            expected.insert(expected.begin(), MakeRef<int>(i));
            list.PushFront(expected.front());
        }
        QueueList<Ref<int>, true, 2> copy(list);
        QueueList<Ref<int>, true, 2> assigned;
        // The target already holds an item, so the assignment has to replace the old content and
        // not add to it; for length 0 it must end up empty.
        assigned.push_back(MakeRef<int>(-1));
        assigned = copy;
        EXPECT_TRUE(std::ranges::equal(copy, expected));
        EXPECT_TRUE(std::ranges::equal(assigned, expected));
        // Each item is owned by the list it was moved to and the expected list alone.
        QueueList<Ref<int>, true, 2> moved(std::move(list));
        EXPECT_TRUE(std::ranges::equal(moved, expected));
        // The target holds references of its own to the same items and has to drop them here, or
        // the count below would be 3.
        copy = std::move(moved);
        EXPECT_TRUE(std::ranges::equal(copy, expected));
        assigned.clear();
        for (const Ref<int>& item : expected)
            EXPECT_EQ(item.Shared().use_count(), 2);
        // Emptied, the lists let every item go, also a list that has grown beyond its inline cells.
        copy.clear();
        EXPECT_TRUE(std::ranges::all_of(expected, [](const Ref<int>& item) { return item.IsSoleOwner(); }));
        // A cleared list has to take items like a new one. Length 0 left no item to reuse and
        // needs a fresh one, as back() of an empty vector is undefined.
        copy.push_back(expected.empty() ? MakeRef<int>(0) : expected.back());
        EXPECT_EQ(copy.Count(), 1);
    }
}

TEST(QueueList, ABurstOfChangesDeepInsideALongListEndsAsInAPlainVector)
{
    // Between the changes the list is read only by Peek, as a search between them does, so that a gap stays open.
    constexpr int LENGTH = 3000;
    struct Case
    {
        const char* Name;
        // Gets the count before the change. A result equal to the count is valid for an insertion
        // only.
        std::function<int(int step, int count)> Index; ///< Where the step changes the list.
        bool Inserts;
    };
    // Taking an item moves those behind it up by one, so an index that grows by one skips an item:
    // 2, 3, 4 take the items 2, 4 and 6. The sweep starts at 3000 / 2 - 1 = 1499 and goes on at
    // 1497, as the count shrinks too. The jumps go from 0 to 7919 % 2999 = 1921 and on to 15838 %
    // 2998 = 848.
    const Case cases[] = {
        {"every other item from the front", [](int step, int) { return 2 + step; }, false},
        {"every other item from the back", [](int step, int count) { return count - 3 - step; }, false},
        {"a sweep down from the middle", [](int step, int count) { return count / 2 - 1 - step % (count / 2); }, false},
        {"jumps to and fro", [](int step, int count) { return (step * 7919) % count; }, false},
        {"into the middle", [](int, int count) { return count / 2; }, true},
        {"ever further on", [](int step, int count) { return std::min(count, 40 + 2 * step); }, true},
        {"ever further back", [](int step, int count) { return std::max(0, count - 40 - 3 * step); }, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Name);
        QueueList<Ref<int>> list;
        std::vector<Ref<int>> expected;
        for (int i = 0; i < LENGTH; ++i) {
            expected.push_back(MakeRef<int>(i));
            list.push_back(expected.back());
        }
        // A thousand removals leave 2000 items, so the formulas stay in range to the last step,
        // where the first case takes index 1001 and the sweep arrives at 0.
        for (int step = 0; step < LENGTH / 3; ++step) {
            const int index = each.Index(step, static_cast<int>(expected.size()));
            if (each.Inserts) {
                expected.insert(expected.begin() + index, MakeRef<int>(LENGTH + step));
                list.InsertNear(index, expected[index]);
            } else {
                ASSERT_EQ(list.TakeNear(index), expected[index]);
                expected.erase(expected.begin() + index);
            }
            ASSERT_EQ(list.Count(), static_cast<int>(expected.size()));
            // Looks at both ends and at the spot of the change. The modulo serves a removal of the
            // last item, whose index equals the new count and wraps to 0.
            for (const int probe : {0, index % list.Count(), list.Count() - 1})
                ASSERT_EQ(list.Peek(probe), expected[probe]);
        }
        ASSERT_TRUE(std::ranges::equal(list, expected));
        // A change that follows a read works on the closed list.
        list.push_back(MakeRef<int>(-1));
        EXPECT_EQ(*list.back(), -1);
        EXPECT_EQ(list.IndexOf(expected[expected.size() / 2]), static_cast<int>(expected.size() / 2));
        // Nothing that was moved keeps a copy.
        list.clear();
        EXPECT_TRUE(std::ranges::all_of(expected, [](const Ref<int>& item) { return item.IsSoleOwner(); }));
    }
}

TEST(QueueList, AnOrderedSearchFindsAnItemWhereverTheOrderBreaks)
{
    // The 2 at index 5 breaks the order. The 11 behind it has to be found all the same, and a 4
    // must give -1, not the index where it would belong.
    QueueList<int> list;
    for (const int item : {1, 3, 5, 7, 9, 2, 11})
        list.push_back(item);
    // Each item is its own key, so the searches pass the same number twice.
    const auto self = [](int item) { return item; };
    EXPECT_EQ(list.IndexOfOrdered(7, 7, self), 3);
    EXPECT_EQ(list.IndexOfOrdered(11, 11, self), 6);
    EXPECT_EQ(list.IndexOfOrdered(2, 2, self), 5); // Out of order: found by the plain search.
    EXPECT_EQ(list.IndexOfOrdered(4, 4, self), -1);
    EXPECT_EQ(QueueList<int>().IndexOfOrdered(1, 1, self), -1);
}

TEST(QueueList, ASearchFromACursorFindsWhatAPlainSearchFindsWhereverTheCursorWasLeft)
{
    QueueList<int> list;
    for (int item = 0; item < 100; ++item)
        list.push_back(item);
    int cursor = 0;
    // Taken out one after another where the one before was, deep enough inside that a gap stays open.
    for (const int item : {50, 51, 52}) {
        // Each removal slides the next item to index 50: 51 after the first, then 52. The search
        // comes before the removal, as it is the search that sets the cursor.
        ASSERT_EQ(list.IndexOfOnceFrom(cursor, item), 50);
        list.TakeNear(50);
    }
    EXPECT_TRUE(list.HasGap());
    EXPECT_EQ(cursor, 50);
    // From 53 on, an item now lies 3 below its number: 54 at 51, 80 at 77, 99 at 96. A hit moves
    // the cursor, so each search starts where the last hit was.
    EXPECT_EQ(list.IndexOfOnceFrom(cursor, 54), 51) << "just behind the cursor";
    EXPECT_EQ(list.IndexOfOnceFrom(cursor, 53), 50) << "just before the cursor";
    EXPECT_EQ(list.IndexOfOnceFrom(cursor, 80), 77);
    EXPECT_EQ(list.IndexOfOnceFrom(cursor, 52), -1);
    EXPECT_EQ(cursor, 77) << "an item not there leaves the cursor where it was";
    EXPECT_EQ(list.IndexOfOnceFrom(cursor, 53), 50);
    // A cursor out of range, on either side, does not hide an item, and the hit brings it back
    // into range.
    for (const int left : {-1, 500}) {
        cursor = left;
        EXPECT_EQ(list.IndexOfOnceFrom(cursor, 99), 96) << left;
        EXPECT_EQ(cursor, 96);
    }
    // The cursor still stands at 96 here, far beyond the end of an empty list.
    EXPECT_EQ(QueueList<int>().IndexOfOnceFrom(cursor, 1), -1);
    // Without a cursor: each item, near either end or inside, where the plain search finds it, and none that is gone.
    for (const int item : {0, 1, 49, 53, 54, 98, 99, 52, 1000})
        EXPECT_EQ(list.IndexOfOnce(item), list.IndexOf(item)) << item;
    EXPECT_EQ(QueueList<int>().IndexOfOnce(1), -1);
}

TEST_F(CpnPlaceTest, ATokenIsTakenOutOfItsPlaceWhateverHappenedToItElsewhere)
{
    // A token numbered by another place since, a rush part at the back of its name's list, and a token that is no
    // longer here: each is taken out, or not, as a search of the whole list would have it.
    CpnPlace& other = Net.Place();
    std::vector<Ref<CpnToken>> tokens;
    for (int i = 0; i < 100; ++i)
        tokens.push_back(Stock(Place, i % 2 ? "a" : "b"));
    const Ref<CpnToken> rush = Stock(Place, "a", 0, 1, true);
    other.Add(*tokens[40], false);
    for (const int i : {40, 60, 61, 99})
        Place.Remove(*tokens[i]);
    Place.Remove(*rush);
    Place.Remove(*tokens[60]);
    // Even numbers are "b" and odd ones "a". 50 "b" less 40 and 60 leave 48; 50 "a" and the rush
    // part, less that part, 61 and 99, leave 48 as well. The second removal of 60 changes nothing.
    EXPECT_EQ(Place.Tokens().Count(), 96);
    EXPECT_EQ(Place.Count("a"_sym), 48);
    EXPECT_EQ(Place.Count("b"_sym), 48);
    for (const int i : {40, 60, 61, 99})
        EXPECT_FALSE(Place.Tokens().Contains(tokens[i]));
    EXPECT_FALSE(Place.Tokens().Contains(rush));
    // With the rush part gone from the front, index and number agree up to 39, and 41 moves up to
    // where 40 was.
    EXPECT_EQ(Place.Tokens()[40], tokens[41]);
    // Remove works on the place it is called on alone, so the other place keeps its token.
    EXPECT_EQ(other.Tokens().Count(), 1);
}

TEST_F(CpnPlaceTest, RushPartsGoToTheFrontAndNamesAreListedOnlyWhileTheyHaveTokens)
{
    const Ref<CpnToken> a = Stock(Place, "a");
    Stock(Place, "b");
    Stock(Place, "r", 0, 1, true);
    Stock(Place, "s", 0, 1, true);
    // Each rush part goes in front of the one before it, so "s" leads "r", while the plain parts
    // stay in order of arrival.
    EXPECT_EQ(NamesOf(Place.Tokens()), "srab");
    EXPECT_TRUE(Place.IsFull());

    Place.Remove(*a);
    // A name whose last token leaves has no list at all, not an empty one, so the result must be
    // tested before it is used.
    EXPECT_FALSE(Place.GetKeyTokens("a"_sym));
    EXPECT_EQ(Place.Count("a"_sym), 0);
    // Leaving does not clear the token's place: a Place() that is not null does not prove that the
    // place still holds the token.
    EXPECT_EQ(a->Place(), &Place);

    Stock(Place, "c");
    // Keys come in the order of their slots, not of arrival: "c" takes the first slot, which "a"
    // left.
    EXPECT_THAT(Place.KeyTokenTable().Keys(), testing::ElementsAre("c"_sym, "b"_sym, "r"_sym, "s"_sym));
}

TEST(ShortList, KeepsItsOrderPastItsOwnRoomAndAWalkByIndexSeesWhatIsAddedDuringIt)
{
    ShortList<int, 2> list;
    list.push_back(0);
    std::vector<int> seen;
    // The list outgrows its two inner cells during the walk, which may move the items. Index and
    // count are read anew each round, where an iterator or a saved end could go stale. Each round
    // adds the present count, 1 at index 0 and 4 at index 3, until there are five.
    for (int index = 0; index < list.Count(); ++index) {
        seen.push_back(list[index]);
        if (list.Count() < 5)
            list.push_back(list.Count());
    }
    EXPECT_EQ(seen, std::vector<int>({0, 1, 2, 3, 4}));
    EXPECT_TRUE(std::ranges::equal(list, seen));
    EXPECT_THROW(list[5], IndexError);
    // Cleared, it keeps its items inside itself again until they pass its room once more.
    list.clear();
    EXPECT_TRUE(list.IsEmpty());
    for (const int item : {7, 8, 9})
        list.push_back(item);
    EXPECT_TRUE(std::ranges::equal(list, std::vector<int>({7, 8, 9})));
}

TEST_F(CpnPlaceTest, EachNameKeepsItsOwnTokensWhileNamesComeAndGoInTurn)
{
    const Ref<CpnToken> a1 = Stock(Place, "a");
    const Ref<CpnToken> b1 = Stock(Place, "b");
    const Ref<CpnToken> a2 = Stock(Place, "a");
    Place.Remove(*a1);
    Place.Remove(*a2);
    EXPECT_FALSE(Place.GetKeyTokens("a"_sym));
    EXPECT_EQ(Place.Count("a"_sym), 0);
    // The old "a" has lost its list by now, so neither "c" nor the returning "a" may find a1 or a2
    // in the list it gets, and "b", which never left, has to keep b1 in front of b2.
    const Ref<CpnToken> c1 = Stock(Place, "c");
    const Ref<CpnToken> b2 = Stock(Place, "b");
    const Ref<CpnToken> a3 = Stock(Place, "a");
    EXPECT_EQ(NamesOf(*Place.GetKeyTokens("a"_sym)), "a");
    EXPECT_EQ(Place.GetKeyTokens("a"_sym)->front(), a3);
    EXPECT_TRUE(Place.GetKeyTokens("b"_sym)->ToList() == List<Ref<CpnToken>>({b1, b2}));
    EXPECT_EQ(Place.Count("c"_sym), 1);
    Place.Remove(*b1);
    Place.Remove(*b2);
    Place.Remove(*c1);
    EXPECT_THAT(Place.KeyTokenTable().Keys(), testing::ElementsAre("a"_sym));
    EXPECT_EQ(Place.Count("b"_sym) + Place.Count("c"_sym), 0);
    EXPECT_EQ(NamesOf(Place.Tokens()), "a");
}

TEST_F(CpnPlaceTest, ANamesListKeepsTheOrderOfArrivalWhenARushPartOrASecondNameJoinsIt)
{
    const Ref<CpnToken> a1 = Stock(Place, "a");
    const Ref<CpnToken> a2 = Stock(Place, "a");
    EXPECT_THAT(Place.KeyTokenTable().Keys(), testing::ElementsAre("a"_sym));
    // A rush part jumps the queue of the place but not that of its name: a3 leads all tokens and
    // yet comes last among the "a".
    const Ref<CpnToken> a3 = Stock(Place, "a", 0, 1, true);
    const Ref<CpnToken> b1 = Stock(Place, "b");
    EXPECT_TRUE(Place.Tokens().ToList() == List<Ref<CpnToken>>({a3, a1, a2, b1}));
    EXPECT_TRUE(Place.GetKeyTokens("a"_sym)->ToList() == List<Ref<CpnToken>>({a1, a2, a3}));
    EXPECT_TRUE(Place.GetKeyTokens("b"_sym)->ToList() == List<Ref<CpnToken>>({b1}));
    EXPECT_THAT(Place.KeyTokenTable().Keys(), testing::ElementsAre("a"_sym, "b"_sym));

    // "a" loses its last token before "b" does, which makes the slot of "b" the one freed last.
    // The keys expected at the end depend on this order.
    for (const Ref<CpnToken>& token : {a1, a2, a3, b1})
        Place.Remove(*token);
    const Ref<CpnToken> b2 = Stock(Place, "b");
    const Ref<CpnToken> c1 = Stock(Place, "c");
    const Ref<CpnToken> b3 = Stock(Place, "b");
    Place.Remove(*b2);
    EXPECT_TRUE(Place.GetKeyTokens("b"_sym)->ToList() == List<Ref<CpnToken>>({b3}));
    EXPECT_EQ(Place.GetKeyTokens("c"_sym)->front(), c1);
    EXPECT_FALSE(Place.GetKeyTokens("a"_sym));
    // The table hands out the slot freed last first: "b", entered as "c" came, takes the one it left.
    EXPECT_THAT(Place.KeyTokenTable().Keys(), testing::ElementsAre("c"_sym, "b"_sym));
}

TEST_F(CpnPlaceTest, BatchesCountTheirPieces)
{
    Stock(Place, "a", 0, 5);
    Stock(Place, "b", 0, 3);
    // This token has no part information and still counts as one, so the pieces add up to 5 + 3 +
    // 1 = 9.
    Place.Add(MakeRef<CpnToken>("mark"_sym, 7, CpnTokenType::Any), false);
    EXPECT_EQ(Place.Count(), 3);
    Model.SetIsBatchProcessingForEachOrder(true);
    EXPECT_EQ(Place.Count(), 9);
    EXPECT_EQ(Place.Count("b"_sym), 3);
    EXPECT_EQ(Place.Tokens().back()->IdText(), "");
}

TEST_F(CpnPlaceTest, APartTravelsWithItsPlaceButAnAgentElementKeepsItsOwnLocation)
{
    // The X tells where a location comes from: after the later move to 2, a location shared with
    // the place reads 2 and one of the token's own still reads 1.
    Place.Location()->SetX(1);
    const Ref<CpnToken> part = Stock(Place, "a");
    const auto element = MakeRef<CpnToken>("e"_sym, 0, CpnTokenType::AgentElement);
    Place.Add(element, false);
    const Ref<CpnToken> unloaded = Stock(Place, "b");
    Place.Remove(*unloaded);
    // A place without a location leaves the token where it was: the unloaded part keeps its 1 and
    // no longer follows the place it came from.
    CpnPlace nowhere("nowhere"_sym, nullptr, UNBOUNDED);
    nowhere.Add(unloaded, false);

    Place.Location()->SetX(2);
    EXPECT_EQ(part->Location()->X(), 2);
    EXPECT_EQ(element->Location()->X(), 1);
    EXPECT_EQ(unloaded->Location()->X(), 1);
}

TEST_F(CpnPlaceTest, ATargetedPlaceEvaluatesOnlyTheTransitionsThatTokensCameFor)
{
    std::string trace;
    // The guard writes down its mark, so the trace shows which transitions were evaluated and in
    // what order. The mark is captured by value because the guard runs after this call has
    // returned; the trace outlives every round and can be captured by reference.
    const auto reader = [&](char mark) -> CpnTransition& {
        return Net.Transition(0, [&, mark](CpnTransition&, double) {
            trace += mark;
            return CpnGuardCode::DisableStartFiring;
        });
    };
    CpnTransition& second = reader('b');
    // The arc of 'a' is connected first although 'b' is the older transition, so "ab" shows that
    // the order of the arcs counts.
    Model.ConnectInputArc(reader('a'), Place);
    Model.ConnectInputArc(second, Place);
    CpnTransition& controlled = reader('C');
    Model.ConnectCtrlArc(controlled, Place);
    CpnTransition& watcher = reader('W');
    // Registered twice, the watcher is still evaluated once in a round.
    Place.EvaluateAfterChangeState(watcher);
    Place.EvaluateAfterChangeState(watcher);
    // Empties the trace as it hands it out, so that each expectation sees the marks of its own
    // round alone.
    const auto evaluated = [&] {
        Place.Process(0);
        return std::exchange(trace, "");
    };

    EXPECT_EQ(evaluated(), "abCW");
    // From here on the output arcs wait for a target, while the control arc and the watcher are
    // evaluated in a round without one too.
    Place.CreateTargetArcs();
    EXPECT_EQ(evaluated(), "CW");
    Place.AddEvaluateTarget(second);
    // Null stands for all outputs: "b" comes from the target before it and "ab" from this one. The
    // round uses its targets up, so the next one gives "CW" again.
    Place.AddEvaluateTarget(nullptr);
    EXPECT_EQ(evaluated(), "babCW");
    EXPECT_EQ(evaluated(), "CW");
    // A control arc is among its transition's inputs but none of the place's outputs: a token that came for that
    // transition has no arc to be taken by.
    Place.AddEvaluateTarget(controlled);
    EXPECT_EQ(evaluated(), "CW");
    // Tokens that come for one transition after another each have its arc evaluated, and a transition that the place
    // had no arc to has its new one evaluated once it is connected.
    Place.AddEvaluateTarget(second);
    Place.AddEvaluateTarget(second);
    EXPECT_EQ(evaluated(), "bbCW");
    CpnTransition& later = reader('d');
    // This target finds no arc and is not kept for later: once the arc is there, it takes a new
    // target, and 'd' appears only once.
    Place.AddEvaluateTarget(later);
    EXPECT_EQ(evaluated(), "CW");
    Model.ConnectInputArc(later, Place);
    Place.AddEvaluateTarget(later);
    EXPECT_EQ(evaluated(), "dCW");
}

TEST_F(CpnPlaceTest, ATransitionWithManyArcsMovesItsTokensInTheOrderOfTheArcs)
{
    constexpr int ARCS = 200;
    CpnTransition& hub = Net.Transition(0);
    CpnPlace& goal = Net.Place();
    for (int arc = 0; arc < ARCS; ++arc) {
        Model.ConnectInputArc(hub, Net.Place());
        hub.AddOutput(*Model.Make<CpnOutArc>("out"_sym, hub, goal));
    }
    // The targets are given out of order, but the goal receives them by arc: 0, 8, 63, 64 and 199
    // spell "abcde".
    for (const auto& [arc, name] : {std::pair{199, "e"}, {64, "d"}, {0, "a"}, {63, "c"}, {8, "b"}}) {
        // Both arcs of the same number get the same token, one to take it out of its place and the
        // other to put it into the goal.
        const Ref<CpnToken> part = Stock(*hub.InpArc(arc).Place(), name);
        hub.InpArc(arc).AddTarget(part);
        hub.OutArc(arc).AddTarget(*part);
    }
    hub.FinishFiring(Model);
    // The first call has used the targets up, so the second must not bring a token to the goal
    // again.
    hub.FinishFiring(Model);
    EXPECT_EQ(NamesOf(goal.Tokens()), "abcde");
    EXPECT_TRUE(std::ranges::all_of(hub.InpArcs(), [](Ptr<CpnInpArc> arc) { return arc->Place()->IsEmpty(); }));
}

TEST_F(CpnPlaceTest, ATransitionThatCountsItsFilledInputsAnswersAsAWalkOverItsPlacesWould)
{
    CpnPlace& other = Net.Place();
    CpnTransition& counting = Net.Transition(0);
    CpnTransition& walking = Net.Transition(0);
    const auto connect = [&](CpnPlace& place, const char* name) {
        // Both transitions get the same arcs, so the one that does not count is the measure for
        // the one that does.
        for (CpnTransition* transition : {&counting, &walking})
            Model.CreateContrlArc(Symbol(name), *transition, place);
    };
    connect(Place, "first");
    const Ref<CpnToken> a = Stock(Place, "a");
    // It starts counting with a place already filled, and then gains arcs, two of them from one place.
    counting.CountFilledInputs();
    connect(other, "second");
    connect(other, "third");
    const Ref<CpnToken> b = Stock(other, "b");
    const Ref<CpnToken> c = Stock(other, "c");
    struct Step
    {
        CpnPlace& place;
        const Ref<CpnToken>& token;
        // HasEmptyInputs is true only when no input place holds a token. Without a, Place is
        // empty, but other still holds b and c, so the answer stays false until c has left as
        // well.
        bool isEmptyAfter;
    };
    for (const Step& step : {Step{Place, a, false}, Step{other, b, false}, Step{other, c, true}}) {
        ASSERT_FALSE(counting.HasEmptyInputs());
        step.place.Remove(*step.token);
        EXPECT_EQ(counting.HasEmptyInputs(), step.isEmptyAfter) << step.token->Name().Text();
        EXPECT_EQ(walking.HasEmptyInputs(), step.isEmptyAfter) << step.token->Name().Text();
    }
    // One token in other turns the answer back, although Place stays empty.
    Stock(other, "d");
    EXPECT_FALSE(counting.HasEmptyInputs());
}

TEST_F(ContainerTest, IdlePartsAreInOrderOfInputAndTiesGoWhereTheSearchMeetsThem)
{
    for (const double inputTime : {5, 5, 5, 5, 1, 9})
        Stock(Place, "p", inputTime);
    // The order of the ties fits a halving search that inserts at the first equal item it meets: 1
    // goes before 0, 2 before both, and 3 meets 1 in the middle of 2, 1, 0 and goes before it. The
    // times 1 and 9 then go to the ends.
    EXPECT_THAT(IdleIds(), testing::ElementsAre(4, 2, 3, 1, 0, 5));
    // A need without any part here, as "q", is passed over, and the earliest "p" decides.
    EXPECT_EQ(Place.GetFirstInputTime({needs("q"_sym, 1), needs("p"_sym, 1)}), 1);
}

TEST_F(ContainerTest, EachPartKeepsItsShelvesWhenPartsComeInTurn)
{
    const Ref<CpnToken> p = Stock(Place, "p", 2);
    const Ref<CpnToken> q = Stock(Place, "q", 1);
    Stock(Place, "p", 1);
    Place.ChangeTokenState(*q, TokenWorkState::Wait);
    Place.ChangeTokenState(*p, TokenWorkState::Wait);
    // A waiting part is no longer idle but still counts as in place, hence 0 and 1 for "q".
    EXPECT_EQ(std::tuple(Place.CountIdling("p"_sym), Place.CountIdling("q"_sym), Place.CountInPlace("q"_sym)),
              std::tuple(1, 0, 1));
    EXPECT_EQ(IdleIds(), std::vector<int>({2}));
    Place.Remove(*q);
    EXPECT_EQ(std::tuple(Place.CountInPlace("q"_sym), Place.CountInPlace("p"_sym), Place.CountInPlace()),
              std::tuple(0, 2, 2));
}

TEST_F(ContainerTest, AWorkedPartWaitsToLeaveAndIsNotIdleAgain)
{
    const Ref<CpnToken> part = Stock(Place, "p");
    const auto counts = [&] { return std::tuple(Place.CountIdling(), Place.CountInPlace(), Place.CountInProgress()); };
    Place.ChangeTokenState(*part, TokenWorkState::Wait);
    EXPECT_EQ(counts(), std::tuple(0, 1, 0));
    Place.ChangeTokenState(*part, TokenWorkState::Work);
    EXPECT_EQ(counts(), std::tuple(0, 0, 1));
    // After Work, this state puts the part on the waiting shelf: in place again, but not counted
    // as idle.
    Place.ChangeTokenState(*part, TokenWorkState::Idle);
    EXPECT_EQ(counts(), std::tuple(0, 1, 0));
    Place.Remove(*part);
    // A token that has left must not come back onto a shelf through a change of its state.
    Place.ChangeTokenState(*part, TokenWorkState::Work);
    EXPECT_EQ(counts(), std::tuple(0, 0, 0));
}

TEST_F(ContainerTest, TokensLeaveTheirShelvesAsAPlainSearchWouldTakeThem)
{
    // Long shelves of two parts, changed at their ends as often as inside, against plain lists changed as the container
    // promises: a token leaves the first shelf it is found on, the one it is moved from first, and goes to the back of
    // the one it is moved to.
    using Shelf = Container::Shelf;
    const Container& container = *Place.Container();
    // A fixed seed gives the same steps in each run, so the step number in a failure message leads
    // back to the same state.
    std::mt19937 random(1);
    std::vector<Ref<CpnToken>> held;
    for (int step = 0; step < 4000; ++step) {
        const char* name = random() % 3 == 0 ? "q" : "p";
        if (held.empty() || random() % 100 < (step % 1000 < 500 ? 65U : 35U)) {
            // Four input times for thousands of parts make ties common on the idle shelf.
            held.push_back(Stock(Place, name, static_cast<double>(random() % 4)));
            continue;
        }
        const Shelf picked = Shelf{static_cast<int>(random() % 3)};
        const Container::Parts& pickedParts = container.InquirePartList(picked, Symbol(name));
        const int count = pickedParts.Count();
        // The max keeps the modulo from dividing by zero on an empty shelf; the index is not used
        // then.
        const int at = std::array{0, count - 1, static_cast<int>(random() % std::max(count, 1))}[random() % 3];
        // With the picked shelf empty, any held token will do, of either name and on whatever
        // shelf, so changes also meet tokens that are not where the move expects them.
        CpnToken& token = count > 0 ? *pickedParts[at] : *held[random() % held.size()];

        // Taken from the container before the change, for the token's own name, which need not be
        // the name picked above. The order in which Stock fills the idle shelf is thus taken as
        // given here; only the effect of the change is checked.
        std::array<std::vector<Ptr<CpnToken>>, 3> expected;
        for (const Shelf shelf : {Shelf::Idle, Shelf::Waiting, Shelf::Working}) {
            const List<Ptr<CpnToken>> list = container.InquirePartList(shelf, token.Name()).ToList();
            expected[static_cast<int>(shelf)].assign(list.begin(), list.end());
        }
        const auto takeOff = [&](Shelf shelf) {
            std::vector<Ptr<CpnToken>>& parts = expected[static_cast<int>(shelf)];
            const auto found = std::find(parts.begin(), parts.end(), Ptr<CpnToken>(&token));
            if (found == parts.end())
                return false;
            parts.erase(found);
            return true;
        };
        // Stops at the first shelf that had the token, so one call takes it off one shelf at most.
        const auto takeOffAny = [&] {
            return takeOff(Shelf::Waiting) || takeOff(Shelf::Working) || takeOff(Shelf::Idle);
        };
        const bool isRemoved = random() % 4 == 0;
        if (isRemoved) {
            takeOffAny();
            Place.Remove(token);
        } else {
            static constexpr std::array moves{std::tuple(TokenWorkState::Wait, Shelf::Idle, Shelf::Waiting),
                                              std::tuple(TokenWorkState::Work, Shelf::Waiting, Shelf::Working),
                                              std::tuple(TokenWorkState::Idle, Shelf::Working, Shelf::Waiting)};
            const auto [state, from, to] = moves[random() % 3];
            // Work on a part still idle finds nothing on the waiting shelf, takes it off the idle
            // one and puts it straight on the working one. Wait on a part that waits already sends
            // it to the back of its own shelf.
            if (takeOff(from) || takeOffAny())
                expected[static_cast<int>(to)].push_back(&token);
            Place.ChangeTokenState(token, state);
        }
        for (const Shelf shelf : {Shelf::Idle, Shelf::Waiting, Shelf::Working}) {
            const List<Ptr<CpnToken>> list = container.InquirePartList(shelf, token.Name()).ToList();
            ASSERT_EQ(std::vector<Ptr<CpnToken>>(list.begin(), list.end()), expected[static_cast<int>(shelf)])
                << "step " << step << ", shelf " << static_cast<int>(shelf);
        }
        ASSERT_EQ(std::tuple(Place.CountIdling(token.Name()), Place.CountInPlace(token.Name()),
                             Place.CountInProgress(token.Name())),
                  std::tuple(static_cast<int>(expected[0].size()),
                             static_cast<int>(expected[0].size() + expected[1].size()),
                             static_cast<int>(expected[2].size())));
        // The checks above still read the token through a plain reference, so the test lets go of
        // it only after them.
        if (isRemoved)
            std::erase_if(held, [&](const Ref<CpnToken>& other) { return other.Get() == &token; });
    }
    // Each token held is counted once, in place or in progress, so none was lost or doubled on the
    // way.
    EXPECT_EQ(Place.CountInPlace() + Place.CountInProgress(), static_cast<int>(held.size()));
}

TEST_F(ContainerTest, AWorkReservesTheEarliestPartsAndBindsThemToItsProcess)
{
    const Ref<CpnToken> late = Stock(Place, "p", 3);
    const Ref<CpnToken> first = Stock(Place, "p", 1);
    const Ref<CpnToken> second = Stock(Place, "p", 2);
    // Three parts for a need of two make 1.5, without rounding. A need that nothing here meets, as
    // "q", brings the whole amount to 0.
    EXPECT_EQ(Place.GetAmountOfWork({needs("p"_sym, 2)}), 1.5);
    EXPECT_EQ(Place.GetAmountOfWork({needs("p"_sym, 2), needs("q"_sym, 1)}), 0);

    WorkInfo work;
    // The number is not an amount to add: 1 and then 2 leave two tokens in the work, not three.
    // The part stocked first stays out, as its input time is the latest.
    Place.SetSpecificToken("p"_sym, 1, "Cut"_sym, work);
    Place.SetSpecificToken("p"_sym, 2, "Cut"_sym, work);
    EXPECT_TRUE(work.InputPartTokens.ToList() == List<Ref<CpnToken>>({first, second}));
    EXPECT_EQ(second->ProcessId(), "Cut"_sym);
    EXPECT_TRUE(late->ProcessId().IsEmpty());
}

TEST_F(ContainerTest, TheUnroutedTestHasThreeAnswers)
{
    const auto answer = [&](int threshold) { return Place.HasUnRoutedPartAboveThreashold("p"_sym, threshold); };
    Stock(Place, "p")->SetRoutedTo(Net.Transition(0));
    // A threshold of 0 is met even when the only part is routed. Above that, nullopt says that
    // there is no unrouted part, and false that there are too few.
    EXPECT_EQ(answer(0), true);
    EXPECT_EQ(answer(1), std::nullopt);
    EXPECT_EQ(Place.GetFirstOutputTime("p"_sym), -1);
    Stock(Place, "p", 7, 4);
    // One unrouted token just meets a threshold of 1 and misses 2, although it holds 4 pieces. In
    // batch mode the pieces count, and 4 meets a threshold of 4.
    EXPECT_EQ(answer(1), true);
    EXPECT_EQ(answer(2), false);
    EXPECT_EQ(Place.GetFirstOutputTime("p"_sym), 7);
    Model.SetIsBatchProcessingForEachOrder(true);
    EXPECT_EQ(answer(4), true);
}

} // namespace
} // namespace quorvik::engine
