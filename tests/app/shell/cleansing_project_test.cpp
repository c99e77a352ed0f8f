/*
 * Runs the project cleansing on a small shelf line and checks what it removes, what it reorders
 * and what it reports. The fixture builds the line once per test; a test then adds flaws to it and
 * compares the returned message ids and the remaining items.
 */
#include "app/shell/cleansing_project.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

class Repair : public ::testing::Test
{
protected:
    Repair()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7);
        factory.Port("Saw", "out").Node("A", 0, 0).Path({"out", "A"});
        project = factory.Build();
    }

    Ref<models::WorkingHourGroup> group(const std::string& name)
    {
        return project->Masters().WorkingHourGroups().AddNew(models::OptionalText(name));
    }

    List<std::string> groupNames() const
    {
        List<std::string> names;
        for (const auto& group : project->Masters().WorkingHourGroups())
            names.push_back(*group->Name());
        return names;
    }

    test::FactoryBuilder factory{"Line"};
    Ref<models::Project> project;
};

TEST_F(Repair, AProjectWithNothingToMendStaysUntouched)
{
    group("Day");
    int changes = 0;
    // Connected after the group is added, so only changes made by the cleansing itself are
    // counted.
    const Connection counted = project->Masters().WorkingHourGroups().Changed.Connect([&](const auto&) { ++changes; });
    EXPECT_TRUE(CleansingProject::Cleansing(*project).empty());
    EXPECT_EQ(changes, 0);
}

TEST_F(Repair, EmptyTimesAndDanglingArcsAreRemovedAndAnnouncedInRuleOrder)
{
    auto worktime = project->Masters().Worktimes().AddNew(models::OptionalText("Shift"));
    auto& times = worktime->Times();
    auto empty = times.AddNew();
    empty->SetBegin(DateTime(1, 1, 1, 8));
    empty->SetEnd(DateTime(1, 1, 1, 8));
    // Runs from 17 back to 8 and still survives: only the range whose begin equals its end, 8 to
    // 8, is taken out.
    auto backwards = times.AddNew();
    backwards->SetBegin(DateTime(1, 1, 1, 17));
    backwards->SetEnd(DateTime(1, 1, 1, 8));
    // Two teams share the working time: it is cleaned once.
    group("Day")->SetWorktime(worktime.Get());
    group("Night")->SetWorktime(worktime.Get());

    auto& node = factory.PointNamed("A");
    // Two arcs to remove: this one has a name but is given no destination, the next has a
    // destination but no name.
    node.Arcs().AddNew(models::OptionalText("nowhere"));
    auto unnamed = node.Arcs().AddNew();
    unnamed->SetDestination(&factory.PointNamed("out"));
    const int arcs = node.Arcs().Count();

    // Three items go, one time and two arcs, but only two messages come back: a rule reports once,
    // however much it removed.
    EXPECT_EQ(CleansingProject::Cleansing(*project),
              (List<std::string>{"CleansingProject__CleansingMsg1", "CleansingProject__CleansingMsg3"}));
    EXPECT_EQ(times.Count(), 1);
    EXPECT_EQ(times[0], backwards);
    EXPECT_EQ(node.Arcs().Count(), arcs - 2);
    EXPECT_TRUE(CleansingProject::Cleansing(*project).empty());
}

TEST_F(Repair, AnArcWithAnEmptyNameButADestinationStays)
{
    auto& node = factory.PointNamed("A");
    // An empty text still counts as a name, unlike the missing one in the test above.
    auto arc = node.Arcs().AddNew(models::OptionalText(""));
    arc->SetDestination(&factory.PointNamed("out"));
    EXPECT_FALSE(CleansingProject::CleanArc(*project));
    EXPECT_TRUE(node.Arcs().Contains(arc));
}

TEST_F(Repair, TeamsComeAfterTheirParentsAndKeepWhatTheyHold)
{
    auto child = group("Child");
    auto parent = group("Parent");
    group("Other");
    // Child now stands before its parent in the list, so it must move behind it while Other stays
    // last. The move is not reported: the returned list is empty.
    child->SetParent(parent.Get());
    auto worktime = project->Masters().Worktimes().AddNew(models::OptionalText("Shift"));
    child->SetWorktime(worktime.Get());
    EXPECT_TRUE(CleansingProject::Cleansing(*project).empty());
    EXPECT_EQ(groupNames(), (List<std::string>{"Parent", "Child", "Other"}));
    EXPECT_EQ(child->Worktime().Get(), worktime.Get());
    EXPECT_EQ(child->Parent().Get(), parent.Get());
}

} // namespace
} // namespace quorvik::app
