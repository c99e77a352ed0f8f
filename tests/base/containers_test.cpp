/*
 * Pins down the behaviour of the base containers, pointers, symbols and signals, above all the
 * order in which slot containers are walked. A removal leaves a gap, the gap freed last is filled
 * first, and a walk runs in slot order, so the order of items follows from the history of adds and
 * removes. Small cases spell this out by hand, while two longer ones drive a container and a
 * simple model through the same random steps. Their seeds are fixed, so a failing step comes back
 * on the next run.
 */
#include "base/collation.h"
#include "base/index_slot_set.h"
#include "base/list.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"

#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unicode/locid.h>

#include <gmock/gmock.h>

namespace quorvik {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST(SlotOrder, TheSlotFreedLastIsReusedFirst)
{
    SlotSet<char> set{'A', 'B', 'C'};
    set.Remove('A');
    set.Remove('B');
    // Slot 0 was freed first and slot 1 last, so D goes to slot 1 and E to slot 0, which puts E at
    // the front of the walk.
    set.Add('D');
    set.Add('E');
    EXPECT_THAT(set, ElementsAre('E', 'D', 'C'));
}

TEST(SlotOrder, ASetTellsTheSlotOfAnItemInTheOrderOfItsWalk)
{
    SlotSet<char> set{'A', 'B', 'C'};
    set.Remove('B');
    set.Add('D');
    EXPECT_LT(set.SlotOf('A'), set.SlotOf('D'));
    EXPECT_LT(set.SlotOf('D'), set.SlotOf('C'));
    EXPECT_EQ(set.SlotOf('B'), -1);
}

TEST(SlotOrder, AnEmptiedSetRestartsButAMapOnlyWhenCleared)
{
    // Both containers get the same steps, so the different orders come only from how each treats
    // its free slots once the last item is gone.
    SlotSet<char> set{'A', 'B'};
    SlotMap<char, int> map{{'A', 0}, {'B', 0}};
    for (char key : {'A', 'B'}) {
        set.Remove(key);
        map.Remove(key);
    }
    for (char key : {'C', 'D'}) {
        set.Add(key);
        map.Add(key, 0);
    }
    // The emptied set forgets its gaps and fills slots 0 and 1 in turn. The map still remembers
    // them, so C takes slot 1, freed last, and D takes slot 0.
    EXPECT_THAT(set, ElementsAre('C', 'D'));
    EXPECT_THAT(map.Keys(), ElementsAre('D', 'C'));

    map.Clear();
    map.Add('E', 0);
    map.Add('F', 0);
    EXPECT_THAT(map.Keys(), ElementsAre('E', 'F'));
}

TEST(SlotOrder, AFreedSlotKeepsItsEntryButNotItsKey)
{
    SlotMap<char, int> map{{'A', 1}, {'B', 2}, {'C', 3}};
    SlotSet<char> set{'A', 'B', 'C'};
    map.Remove('B');
    set.Remove('B');
    EXPECT_FALSE(map.Contains('B'));
    EXPECT_FALSE(map.Find('B'));
    EXPECT_EQ(map.ValueOr('B', -1), -1);
    EXPECT_FALSE(set.Contains('B'));
    EXPECT_EQ(set.SlotOf('B'), -1);
    // C must still be found behind the gap at slot 1, and B, when added again, returns to that gap
    // and not to the end.
    EXPECT_EQ(map.At('C'), 3);
    EXPECT_TRUE(map.TryAdd('B', 4));
    EXPECT_THAT(map.Keys(), ElementsAre('A', 'B', 'C'));
}

TEST(SlotOrder, ACopyClosesTheGaps)
{
    SlotSet<int> set{1, 2, 3};
    set.Remove(1);
    // The copy holds 2 and 3 in slots 0 and 1 with nothing free, so 4 goes to the end. Had the gap
    // at slot 0 been copied too, the walk would give 4, 2, 3.
    SlotSet<int> copy = set;
    copy.Add(4);
    EXPECT_THAT(copy, ElementsAre(2, 3, 4));
}

TEST(SlotMap, AgreesWithAPlainListOfSlotsAtAnySize)
{
    constexpr int FREE = -1;
    SlotMap<int, int> map;
    // The model: a position in slots is a slot number, and freed is a stack of gaps whose top is
    // reused first. Keys run from 0 to 199, so FREE can't be mistaken for one.
    std::vector<int> slots;
    std::vector<std::size_t> freed;
    std::mt19937 random(1);
    for (int step = 1; step <= 6000; ++step) {
        const int key = static_cast<int>(random() % 200);
        if (const auto found = std::ranges::find(slots, key); found != slots.end()) {
            ASSERT_TRUE(map.Remove(key));
            *found = FREE;
            freed.push_back(found - slots.begin());
        } else {
            ASSERT_TRUE(map.TryAdd(key, key));
            if (freed.empty()) {
                slots.push_back(key);
            } else {
                slots[freed.back()] = key;
                freed.pop_back();
            }
        }
        // Clears at steps 2500 and 5000, so the final comparison covers 1000 steps of filling and
        // reuse after a clear.
        if (step % 2500 == 0) {
            map.Clear();
            slots.clear();
            freed.clear();
        }
    }
    std::erase(slots, FREE);
    EXPECT_THAT(map.Values(), ElementsAreArray(slots));
}

TEST(SlotMap, ValuesStayInPlaceAndWrongKeysThrow)
{
    SlotMap<int, std::string> map;
    // Keeps the address of the first value; the 99 keys added next must not move it, however the
    // map grows.
    const std::string* first = &map.Add(0, "first");
    for (int key = 1; key < 100; ++key)
        map.GetOrAdd(key);
    EXPECT_EQ(map.Find(0).Get(), first);
    EXPECT_FALSE(map.Find(100));
    EXPECT_THROW(map.At(100), KeyError);
    EXPECT_THROW(map.Add(0, "again"), ArgumentError);
}

TEST(SlotSet, AWalkFollowsChangesAheadOfIt)
{
    SlotSet<int> set{1, 2, 3};
    List<int> seen;
    for (int item : set) {
        seen.push_back(item);
        if (item == 1) {
            // The order matters: 4 is added while no slot is free and lands in slot 3, ahead of
            // the walk. Removing 2 first would give 4 slot 1, and the walk would see 1, 4, 3.
            set.Add(4);
            set.Remove(2);
        }
    }
    EXPECT_THAT(seen, ElementsAre(1, 3, 4));
}

TEST(SlotSet, ASetOfReferencesIsSearchedByTheObjectsThemselves)
{
    List<Ref<int>> owners;
    for (int number = 0; number < 40; ++number)
        owners.push_back(MakeRef<int>(number));
    // Equal in value to the object of owners[1] but at another address, so a search by value would
    // wrongly find it.
    const int stranger = 1;
    for (const int size : {3, 40}) { // searched slot by slot, and through the index
        SlotSet<Ref<int>> set;
        for (int index = 0; index < size; ++index)
            set.Add(owners[index]);
        for (int index = 0; index < size; ++index)
            EXPECT_TRUE(set.Contains(*owners[index])) << size << " " << index;
        EXPECT_FALSE(set.Contains(stranger));
        EXPECT_FALSE(set.Remove(stranger));

        // The object outlives its removal because owners still holds a reference, so it can be
        // looked up again below.
        EXPECT_TRUE(set.Remove(*owners[1]));
        EXPECT_FALSE(set.Contains(*owners[1]));
        EXPECT_FALSE(set.Remove(*owners[1]));
        EXPECT_TRUE(set.Contains(owners[2]));
        EXPECT_EQ(set.Count(), size - 1);
    }
}

TEST(IndexSlotSet, FindsWhatAWalkBelowABoundWouldMeetAtAnySize)
{
    IndexSlotSet set;
    SlotSet<int> plain;
    std::mt19937 random(1);
    for (int step = 1; step <= 4000; ++step) {
        // Up to some 300 items, -1 among them, with runs of removals that empty the set now and then.
        const int item = static_cast<int>(random() % 301) - 1;
        if (step % 1000 < 400 && step > 1000) {
            if (!plain.IsEmpty()) {
                const int first = plain.First();
                EXPECT_TRUE(set.Remove(first));
                plain.Remove(first);
            }
        } else if (random() % 3 == 0) {
            EXPECT_EQ(set.Remove(item), plain.Remove(item));
        } else {
            EXPECT_EQ(set.Add(item), plain.Add(item));
        }
        if (step % 997 == 0) {
            // Copying closes gaps and so changes which slot comes next; both sides are copied at
            // the same step to stay comparable.
            set = IndexSlotSet(set);
            plain = SlotSet<int>(plain);
        }
        ASSERT_TRUE(std::ranges::equal(set, plain)) << "step " << step;
        if (!plain.IsEmpty()) {
            EXPECT_EQ(set.Least(), std::ranges::min(plain.ToList()));
        }
        // Bounds run from -2 to 317 and items from -1 to 299, so some bounds lie below every item
        // and some above.
        const int bound = static_cast<int>(random() % 320) - 2;
        List<int> below;
        for (const int kept : plain)
            if (kept < bound)
                below.push_back(kept);
        // The set may do without its search structure only while it holds fewer than TREE_FROM
        // items; the bounded search is then skipped for this step.
        if (!set.KnowsStretches()) {
            ASSERT_LT(plain.Count(), IndexSlotSet::TREE_FROM) << "step " << step;
            continue;
        }
        List<int> met;
        // Each search resumes one slot after the last hit, so the hits must come in walk order,
        // without repeats, until NO_SLOT.
        for (int slot = set.FirstBelow(0, bound); slot != IndexSlotSet::NO_SLOT;
             slot = set.FirstBelow(slot + 1, bound)) {
            EXPECT_EQ(set.SlotOf(set.ItemAt(slot)), slot);
            met.push_back(set.ItemAt(slot));
        }
        ASSERT_EQ(met, below) << "step " << step;
        EXPECT_EQ(set.Least(), std::ranges::min(plain.ToList()));
    }
}

TEST(List, EveryAccessIsChecked)
{
    List<int> list{3, 1, 2};
    std::ranges::sort(list);
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
    EXPECT_THROW(list[-1], IndexError);
    EXPECT_THROW(list[3], IndexError);
    EXPECT_THROW(list.InsertAt(4, 0), IndexError);
    // Unlike a slot set, a list doesn't allow removal during its own walk: it must throw rather
    // than carry on over shifted items.
    EXPECT_THROW(for (int item : list) list.Remove(item), IndexError);
    EXPECT_THROW(List<int>().back(), IndexError);
}

TEST(Pointers, EmptyOnesAndWrongCastsThrow)
{
    struct Machine
    {
        // Makes Machine polymorphic, so the real type behind a base pointer can be told at run
        // time.
        virtual ~Machine() = default;
    };
    struct Lathe : Machine
    {
    };
    struct Press : Machine
    {
    };

    Ref<Machine> owner = MakeRef<Lathe>();
    const Ptr<Machine> pointer = owner;
    const WeakRef<Machine> weak = owner;
    EXPECT_TRUE(pointer.Cast<Lathe>() == pointer && pointer == owner);
    // As answers a wrong type with an empty pointer, where Cast throws.
    EXPECT_FALSE(pointer.As<Press>());
    EXPECT_THROW(owner.Cast<Press>(), CastError);

    // Drops the only owning reference. The weak one then throws although pointer still exists, so
    // a Ptr keeps nothing alive and this one must not be dereferenced from here on.
    owner = nullptr;
    EXPECT_THROW(*owner, NullError);
    EXPECT_THROW(*weak, NullError);
    EXPECT_THROW(*Ptr<Machine>(), NullError);
}

TEST(Symbol, AbsentDiffersFromEmptyAndOrderIsTheCollation)
{
    EXPECT_EQ(Symbol("Saw"), "Saw"_sym);
    EXPECT_NE(Symbol(), ""_sym);

    // Danish puts capitals first, and the user's locale must not matter.
    UErrorCode status = U_ZERO_ERROR;
    // The ICU default locale is shared by the whole process, so it is kept here and put back below
    // for the tests that follow.
    const icu::Locale previousIcu = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("da", "DK"), status);
    SlotMap<Symbol, int> map;
    for (const char* key : {"St9", "Banana", "Apple", "St10", "apple"})
        map.Add(Symbol(key), 0);
    // Lower case comes first between equal letters, and digits compare one by one, so St10 stands
    // before St9.
    EXPECT_THAT(map.SortedKeys(), ElementsAre("apple", "Apple", "Banana", "St10", "St9"));
    EXPECT_LT(CompareText("aa", "z"), 0) << "Danish would sort aa as the last letter";
    icu::Locale::setDefault(previousIcu, status);
    EXPECT_LT("a"_sym, "a\x01"_sym); // The collation ignores control characters; the bytes decide.
}

TEST(Symbol, ThreadsThatMakeOneNameAtOnceGetOneSymbol)
{
    // Runs side by side make the same names at once; each name must still be one entry, or equal names differ.
    constexpr int THREADS = 8;
    constexpr int NAMES = 2000;
    // Sized up front, so each thread appends only to its own inner vector and needs no lock.
    std::vector<std::vector<Symbol>> made(THREADS);
    std::latch together(THREADS);
    {
        // The jthreads join when this block ends, so the comparisons below read finished vectors.
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < THREADS; ++thread)
            threads.emplace_back([&made, &together, thread] {
                // Holds each thread until all eight have arrived, so that they compete for the
                // same names from the start.
                together.arrive_and_wait();
                for (int name = 0; name < NAMES; ++name)
                    made[thread].emplace_back("made at once " + std::to_string(name));
            });
    }
    for (int thread = 1; thread < THREADS; ++thread)
        EXPECT_EQ(made[thread], made[0]) << "thread " << thread;
    EXPECT_EQ(made[0][7], Symbol("made at once 7"));
}

TEST(Signal, AConnectionEndsWithItsHandleEvenDuringAnEvent)
{
    Signal<int> signal;
    List<int> calls;
    // Declared before the first handler, which captures it by reference, and connected only
    // afterwards.
    Connection second;
    Connection first = signal.Connect([&](int value) {
        calls.push_back(value);
        second.Disconnect();
    });
    second = signal.Connect([&](int value) { calls.push_back(-value); });
    // The first handler records 1 and disconnects the second before its turn, so -1 is never
    // recorded. Replacing the first handle then ends that connection too, and the value 2 reaches
    // nobody.
    signal.Emit(1);
    first = {};
    signal.Emit(2);
    EXPECT_THAT(calls, ElementsAre(1));
}

} // namespace
} // namespace quorvik
