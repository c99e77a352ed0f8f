/*
 * Checks how assigned teams and members, a headcount and a behavior text turn into an assignment
 * of workers. The fixture converts a line, adds teams and wraps the conversion call; the tests
 * then compare the resulting elements, device table or error text. Where teams form a hierarchy, a
 * test edits the conversion tables by hand first. The last tests cover the lookups that find
 * devices and maintenance workers by team or name.
 */
#include "engine/elements/production/work_units/assignment.h"
#include "models/document/assets/member.h"
#include "support/errors.h"

#include <gtest/gtest.h>

#include "converted_line.h"

namespace quorvik::engine::convert {
namespace {

/// Teams A, B and C with two, one and one workers, and the parent team P of the leaf teams L1 and L2.
class AssignmentOfWork : public ConvertedLine
{
protected:
    // The order of creation matters: the behavior texts name teams by number, and A, B and C
    // answer to 1, 2 and 3.
    AssignmentOfWork()
    {
        convert();
        a = addTeam("A", 2);
        b = addTeam("B");
        c = addTeam("C");
    }

    Ref<Assignment> assign(const Assignees& assignees, std::optional<int> headcount,
                           std::optional<std::string> behavior = std::nullopt)
    {
        return createDeviceAssignments(cv(), *project, assignees, headcount, behavior, "work");
    }

    /// Each element as its teams' names and its requirement.
    static List<std::pair<std::string, int>> elementsOf(const Assignment& assignment)
    {
        // Names are joined without a separator, so an element that may draw from A and C reads as
        // "AC".
        List<std::pair<std::string, int>> elements;
        for (const Ref<AssignElement>& element : assignment.Elements) {
            std::string names;
            for (const Ptr<WorkingHourGroup>& group : element->Groups)
                names += group->Name().Text();
            elements.push_back({names, element->Requirement});
        }
        return elements;
    }

    std::string errorOf(const Assignees& assignees, std::optional<int> headcount, std::string behavior)
    {
        return test::ErrorOf([&] { assign(assignees, headcount, std::move(behavior)); });
    }

    Ptr<models::WorkingHourGroup> a, b, c;
};

using Elements = List<std::pair<std::string, int>>;

TEST_F(AssignmentOfWork, TheRestOfTheHeadcountFallsToTheTeamsThatNoItemNames)
{
    // One of the four is asked of A and the remaining three fall to B, although B has a single
    // worker: requirements are not capped by team size. The member table counts the real workers,
    // two and one.
    const auto assignment = assign({a, b}, 4, "DH,TEAM.1=1");
    ASSERT_TRUE(assignment);
    EXPECT_EQ(assignment->Headcount, 4);
    EXPECT_EQ(elementsOf(*assignment), (Elements{{"A", 1}, {"B", 3}}));
    EXPECT_EQ(assignment->MemberTable.Count(), 3);

    // Items are separated by semicolons and read in any case, and a plus joins teams into one
    // element. Two of three come from A or C together, which leaves one for B. When the items use
    // up the headcount, no element with zero is added.
    EXPECT_EQ(elementsOf(*assign({a, b, c}, 3, "s:ls;dh,team.1+team.3=2")), (Elements{{"AC", 2}, {"B", 1}}));
    EXPECT_EQ(elementsOf(*assign({a}, 3, "DH,TEAM.1=3")), (Elements{{"A", 3}}));
    // Without a headcount one worker is needed, from any team.
    EXPECT_EQ(elementsOf(*assign({a, b}, std::nullopt)), (Elements{{"AB", 1}}));
}

TEST_F(AssignmentOfWork, NobodyToAssignGivesNoAssignment)
{
    EXPECT_FALSE(assign({}, std::nullopt));
    EXPECT_FALSE(assign({a}, 0));
    EXPECT_FALSE(assign({a}, -1));
    // A team without workers counts as nobody, even with a positive headcount.
    models::WorkingHourGroup& empty = addTeam("Empty", 0);
    EXPECT_FALSE(assign({empty}, 1));
}

TEST_F(AssignmentOfWork, ItemsThatDoNotFitTheTeamsAreRefused)
{
    EXPECT_EQ(errorOf({a}, 2, "DH,TEAM.1=3"), "The behavior is defined the bigger number than Headcount.");
    // With nobody assigned and no headcount given, even one worker is more than needed.
    EXPECT_EQ(errorOf({}, std::nullopt, "DH,TEAM.1=1"), "The behavior is defined the bigger number than Headcount.");
    // One worker is left over, but the sole team is already named, so no team can take the rest.
    EXPECT_EQ(errorOf({a}, 2, "DH,TEAM.1=1"), "The number of the WorkingHourGroup is short for the headcount.");
    // Team numbers start at 1 and go up to 3 here, so 4 and 0 name nothing. Number 2 exists but is
    // not among the assignees, which is a different error.
    EXPECT_EQ(errorOf({a}, 2, "DH,TEAM.4=1"), "Unexist team number is selected in the WorkerBehavior.");
    EXPECT_EQ(errorOf({a}, 2, "DH,TEAM.0=1"), "Unexist team number is selected in the WorkerBehavior.");
    EXPECT_EQ(errorOf({a}, 2, "DH,TEAM.2=1"), "Unassigned team is selected in the behavior.");
    EXPECT_EQ(errorOf({a, b}, 2, "DH,TEAM.1=1&TEAM.1=1"), "The same team is selected in the behavior.");
    EXPECT_EQ(errorOf({a}, 1, "DH,TEAM.1=x"), "Invalid character");
    // Added as 32-bit integers, the two requirements could wrap to -2 and slip under the headcount
    // of 5.
    EXPECT_EQ(errorOf({a, b}, 5, "DH,TEAM.1=2147483647&TEAM.2=2147483647"),
              "The behavior is defined the bigger number than Headcount.");
}

TEST_F(AssignmentOfWork, AParentTeamStandsForItsLeaves)
{
    models::WorkingHourGroup& parent = addTeam("P", 0);
    // Taking P out of the table and entering L1 below it makes P a parent; the assignment to P
    // then resolves to L1.
    cv().WorkingHourGroupTable.Remove(parent);
    models::WorkingHourGroup& leaf = addTeam("L1", 1);
    cv().WhGroupHierarchyTable.GetOrAdd(parent).Add(leaf);
    const auto assignment = assign({parent}, 1);
    ASSERT_TRUE(assignment);
    EXPECT_EQ(elementsOf(*assignment), (Elements{{"L1", 1}}));
    // The parent itself has no calendar, so no item can name it.
    EXPECT_EQ(errorOf({parent}, 1, "DH,TEAM.4=1"), "Unassigned team is selected in the behavior.");
    EXPECT_EQ(getChildWorkingHourGroups(cv(), parent), (List<Ptr<models::WorkingHourGroup>>{leaf}));
}

TEST_F(AssignmentOfWork, AMemberBringsItsOwnDevices)
{
    factory.Member("Ann", 1);
    models::Member& ann = factory.MemberNamed("Ann");
    ann.SetWorkingHourGroup(b);
    const Ptr<Device> own = addWorker("Ann.0", *getWorkingHourGroup(cv(), b));
    // The device is filed under the member, and the assignment finds it there: B's other worker
    // stays out of the member table.
    tables.DeviceTable.GetOrAdd(ann).Add(own);

    const auto assignment = assign({models::Share<models::Member>(ann)}, 1);
    ASSERT_TRUE(assignment);
    EXPECT_EQ(assignment->MemberTable.Keys(), List<Ptr<Device>>{own});

    // Filed directly under a team that has teams below it, the member's devices would belong to no calendar.
    models::WorkingHourGroup& parent = addTeam("P", 0);
    cv().WorkingHourGroupTable.Remove(parent);
    // B now lies below P, so moving Ann from B to P files her under a team with a team beneath it.
    cv().WhGroupHierarchyTable.GetOrAdd(parent).Add(b);
    ann.SetWorkingHourGroup(parent);
    EXPECT_EQ(test::ErrorOf([&] { assign({models::Share<models::Member>(ann)}, 1); }),
              "The member \"Ann\" belongs to a team that has teams below it; assign it to one of those teams.");
}

TEST_F(AssignmentOfWork, PrioritiesRankTheTeamsByName)
{
    // X matches no assigned team and is ignored; A is not listed and falls back to priority 0.
    const auto assignment = assign({a, b}, 1, "AC:PR,B=5,X=2");
    ASSERT_TRUE(assignment);
    EXPECT_EQ(assignment->GetAssignedGroupPriority(getWorkingHourGroup(cv(), b)), 5);
    EXPECT_EQ(assignment->GetAssignedGroupPriority(getWorkingHourGroup(cv(), a)), 0);
    EXPECT_EQ(assignment->GetAssignedGroupMember(getWorkingHourGroup(cv(), b))->Count(), 1);
}

TEST_F(AssignmentOfWork, AnItemThatOnlyLooksLikeOneEndsTheReading)
{
    // The warning goes nowhere; the items after it are not read, so the bad team number is never seen.
    const auto assignment = assign({a}, 1, "DHX;DH,TEAM.9=1");
    ASSERT_TRUE(assignment);
    EXPECT_EQ(elementsOf(*assignment), (Elements{{"A", 1}}));
}

TEST_F(AssignmentOfWork, DevicesAreFoundThroughTeamsAndMembers)
{
    // The second worker of A is found although A is listed after C, so the search goes past the
    // first assignee.
    const Ptr<Device> inA = tables.GroupDevicesTable.At(a)[0][1];
    EXPECT_TRUE(containsAssignment(cv(), {c, a}, *inA));
    EXPECT_FALSE(containsAssignment(cv(), {b, c}, *inA));
}

TEST_F(AssignmentOfWork, MaintenancePicksWorkersByTeamAndName)
{
    // The third argument sets a type: a tow tractor is no maintenance worker even in the right
    // team, while "WorkerA" is one.
    factory.Member("Ann", 1).Member("Tug", 1, "TowTractor").Member("Wendy", 1, "WorkerA");
    models::Member& ann = factory.MemberNamed("Ann");
    // The builder files them under the first team, A.
    EXPECT_TRUE(isMaintenanceMemberOfGroup(ann, "A"));
    // Matching by team alone is exact in case; matching by team and name ignores case and
    // surrounding spaces in both.
    EXPECT_FALSE(isMaintenanceMemberOfGroup(ann, "a"));
    EXPECT_TRUE(isMaintenanceMemberOfGroupAndName(ann, "A", "ANN"));
    EXPECT_TRUE(isMaintenanceMemberOfGroupAndName(ann, " a", "ann "));
    EXPECT_FALSE(isMaintenanceMemberOfGroupAndName(ann, "A", "BOB"));
    EXPECT_FALSE(isMaintenanceMemberOfGroup(factory.MemberNamed("Tug"), "A"));
    EXPECT_TRUE(isMaintenanceMemberOfGroup(factory.MemberNamed("Wendy"), "A"));
}

} // namespace
} // namespace quorvik::engine::convert
