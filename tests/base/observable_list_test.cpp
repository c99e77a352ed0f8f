/*
 * Drives an observable list through accepted and refused changes and checks who is told, in which
 * order and with what contents. Owner hooks a check, a handler and two signals to one list and
 * logs each call with the count at that moment. The later tests watch the reported changes
 * themselves and the lifetime of removed objects.
 */
#include "base/observable_list.h"

#include <gmock/gmock.h>

#include <string>

namespace quorvik {
namespace {

using testing::ElementsAre;

/// Refuses negative numbers and notes everything that happens, with the length of the list at that moment.
struct Owner
{
    Owner()
    {
        list.CheckWith(this, &Owner::Check);
        list.HandleWith(this, &Owner::Handle);
    }

    void Check(const ListChange<int>& change)
    {
        for (const int number : change.Added())
            if (number < 0)
                throw ArgumentError("negative");
    }
    void Handle(const ListChange<int>&) { Note("handler"); }
    void Note(const std::string& what) { log.push_back(what + std::to_string(list.Count())); }

    ObservableList<int> list;
    List<std::string> log;
    // Declared after the list and the log it captures, so it is destroyed before them.
    Connection before = list.AboutToChange.Connect([this](const auto&) { Note("before"); });
    Connection after = list.Changed.Connect([this](const auto&) { Note("after"); });
};

TEST(ObservableList, TellsTheOwnerBeforeTheSubscribersAndNobodyOfARefusal)
{
    Owner owner;
    EXPECT_THROW(owner.list.Add(-1), ArgumentError);
    EXPECT_THROW(owner.list.Insert(1, 5), IndexError);
    EXPECT_THROW(owner.list.Move(0, 0), IndexError);
    owner.list.Add(7);
    // The refused calls left no entry, not even "before", so the check precedes that signal. For
    // Add(7) the count is still 0 at "before" and 1 from the handler on.
    EXPECT_THAT(owner.log, ElementsAre("before0", "handler1", "after1"));
}

TEST(ObservableList, ReordersByMovesAndNamesTheOldItemsOfAReset)
{
    ObservableList<int> list;
    list.Assign({1, 2, 3, 2});
    List<ListChange<int>> changes;
    const Connection watching = list.Changed.Connect([&](const auto& change) { changes.push_back(change); });

    // Two 1s and one 2 are no rearrangement of 1, 2, 3, 2, so nothing moves.
    EXPECT_THROW(list.Reorder({3, 2, 1, 1}), ArgumentError);
    list.Reorder({2, 2, 3, 1});
    EXPECT_THAT(changes, testing::Each(testing::Field(&ListChange<int>::action, ListAction::Move)));
    list.Replace(0, 9);
    list.Clear();
    EXPECT_THAT(changes.back().oldItems, ElementsAre(9, 2, 3, 1));
}

TEST(ObservableList, KeepsRemovedObjectsAliveAsLongAsItself)
{
    WeakRef<std::string> removed;
    {
        ObservableList<Ref<std::string>> list;
        removed = list.AddNew("saw");
        EXPECT_TRUE(list.Remove(*removed));
        EXPECT_EQ(*removed, "saw");
    }
    // Remove dropped the item but the list still held the object; its end releases it.
    EXPECT_FALSE(removed);
}

} // namespace
} // namespace quorvik
