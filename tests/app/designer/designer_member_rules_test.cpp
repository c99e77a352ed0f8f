/*
 * Exercises the designer's member rules on a small in-memory project. A fixture builds two
 * activities, a transport and two working hour groups, and the tests append members to one flat
 * asset list. Drawing turns that list into groups for one agent, and the menu and group-move rules
 * take those groups as input. The moves change the flat list itself, so their results are checked
 * by reading the member names back in list order.
 */
#include "app/designer/designer_rules.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

namespace Rules = app::DesignerRules;

// GoogleTest builds a new fixture object for each test, so members, groups and icons set in one
// test do not reach the next.
class DesignerMembers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::FactoryBuilder factory;
        factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 10);
        factory.Transport("Cut", "Weld", 5);
        Project = factory.Build();
        auto& groups = Project->Masters().WorkingHourGroups();
        // Clearing first leaves exactly the two groups below, so the expected group counts and
        // neighbours do not depend on what the factory created.
        groups.Clear();
        // Night is added before Day on purpose: drawn groups come out as Day, Night, which shows
        // that they are sorted by name and not by creation.
        Night = groups.AddNew(std::string("Night"));
        Day = groups.AddNew(std::string("Day"));
        Agent = MakeRef<models::Agent>(std::string("Worker"));
        Other = MakeRef<models::Agent>(std::string("Vehicle"));
    }

    // Appends at the end of the asset list, so the order of the Add calls in a test is the
    // starting order that Order() reports.
    Ref<models::Member> Add(const std::string& name, const Ref<models::WorkingHourGroup>& group,
                            const Ref<models::Agent>& agent)
    {
        auto member = MakeRef<models::Member>(name);
        member->SetAgent(agent);
        member->SetWorkingHourGroup(group);
        Project->Assets().Members().Add(member);
        return member;
    }

    static Ref<models::IconData> Icon(int id, const std::string& name, int type = 0x100)
    {
        auto icon = MakeRef<models::IconData>();
        icon->Id = id;
        icon->Name = name;
        icon->Type = type;
        return icon;
    }

    // Lists members of both agents, including those that a drawing for one agent leaves out. The
    // name is dereferenced unchecked, so each member needs one.
    std::vector<std::string> Order() const
    {
        std::vector<std::string> order;
        for (const auto& member : Project->Assets().Members())
            order.push_back(*member->Name());
        return order;
    }

    Ref<models::Project> Project;
    Ref<models::WorkingHourGroup> Night;
    Ref<models::WorkingHourGroup> Day;
    Ref<models::Agent> Agent;
    Ref<models::Agent> Other;
};

TEST_F(DesignerMembers, DrawingGroupsByNameNamesBlanksAndMatchesIcons)
{
    const auto ann = Add("Ann", Night, Agent);
    const auto blank = Add(" ", Day, Agent);
    Add("Bob", Night, Other);
    const auto again = Add("", Night, Agent);
    // A second group object with the same name as Day. Its member cy must land under the same
    // header as blank, so grouping goes by name and not by identity.
    const auto twin = Project->Masters().WorkingHourGroups().AddNew(std::string("Day"));
    const auto cy = Add("Cy", twin, Agent);
    const List<Ref<models::IconData>> icons{Icon(1, "w0"), Icon(2, "w1")};
    // Id 7 is not in the icon list but the name w1 is, so the match has to yield the listed icon
    // with id 2.
    ann->SetIcon(Icon(7, "w1"));
    cy->SetIcon(Icon(8, "gone"));

    const auto groups = Rules::DrawMembers(*Project, *Agent, icons);
    // Stops the test on a wrong size, since the lines below index both groups.
    ASSERT_EQ(groups.size(), 2U);
    EXPECT_EQ(groups[0].key, QStringLiteral("Day"));
    EXPECT_EQ(groups[0].members, (List<Ptr<models::Member>>{blank, cy})) << "groups of equal names share a header";
    EXPECT_EQ(groups[1].key, QStringLiteral("Night"));
    EXPECT_EQ(groups[1].members, (List<Ptr<models::Member>>{ann, again}));
    EXPECT_EQ(blank->Name(), "EMPTY1");
    EXPECT_EQ(again->Name(), "EMPTY2");
    EXPECT_EQ(ann->Icon().Get(), icons[1].Get()) << "an icon is matched by name";
    EXPECT_EQ(blank->Icon().Get(), icons[1].Get()) << "a member without an icon shows the last one";
    EXPECT_FALSE(cy->Icon()) << "an icon whose name is gone is lost";

    // The other placeholder is still EMPTY2 here, yet the blank name gets EMPTY1 again and not
    // EMPTY3.
    blank->SetName(std::string(""));
    Rules::DrawMembers(*Project, *Agent, icons);
    EXPECT_EQ(blank->Name(), "EMPTY1") << "each drawing counts from 1 again";
}

TEST_F(DesignerMembers, IconsCycleInOrderAndWrapAround)
{
    const List<Ref<models::IconData>> icons{Icon(1, "a"), Icon(5, "b"), Icon(9, "c")};
    EXPECT_EQ(Rules::GetNextIconData(icons, std::nullopt).Get(), icons[0].Get());
    // The argument is the id of the current icon, not an index: id 5 is followed by id 9, and id
    // 9, the last one, wraps to id 1. An unknown id such as 4, like no id at all, starts at the
    // first icon.
    EXPECT_EQ(Rules::GetNextIconData(icons, 5).Get(), icons[2].Get());
    EXPECT_EQ(Rules::GetNextIconData(icons, 9).Get(), icons[0].Get());
    EXPECT_EQ(Rules::GetNextIconData(icons, 4).Get(), icons[0].Get());
    EXPECT_FALSE(Rules::GetNextIconData(std::nullopt, 1));
    // Of the two catalogue icons only the one with type 0x100 is kept; the one with type -1 is
    // filtered out.
    Project->SetIconList(MakeRef<models::IconCatalogue>(models::IconCatalogue{Icon(3, "x", -1), Icon(4, "y")}));
    ASSERT_EQ(Rules::MemberIcons(*Project).Count(), 1);
    EXPECT_EQ(Rules::MemberIcons(*Project).front()->Id, 4);
}

TEST_F(DesignerMembers, MenuOffersMovesWithinTheGroupAndToNeighbouringGroups)
{
    const auto ann = Add("Ann", Night, Agent);
    const auto bob = Add("Bob", Night, Agent);
    const auto cy = Add("Cy", Day, Agent);
    // Gives Day with Cy, then Night with Ann and Bob. Up and down look inside one group, while
    // previous and next group look at the neighbours in this sorted list.
    const auto groups = Rules::DrawMembers(*Project, *Agent, std::nullopt);
    const auto first = Rules::MemberMenu(*Project, *Agent, *ann, groups);
    EXPECT_FALSE(first.canUp);
    EXPECT_TRUE(first.canDown);
    EXPECT_TRUE(first.canPreviousGroup) << "Night sorts after Day";
    EXPECT_FALSE(first.canNextGroup);
    const auto alone = Rules::MemberMenu(*Project, *Agent, *cy, groups);
    EXPECT_FALSE(alone.canUp || alone.canDown);
    EXPECT_FALSE(alone.canPreviousGroup);
    EXPECT_TRUE(alone.canNextGroup);
    EXPECT_FALSE(Rules::MemberMenu(*Project, *Agent, *bob, groups).canDown);
}

TEST_F(DesignerMembers, MovesPassTheNeighbourAndJoinTheOtherGroupAtItsEnd)
{
    const auto ann = Add("Ann", Night, Agent);
    Add("Vic", Day, Other);
    const auto bob = Add("Bob", Night, Agent);
    const auto cy = Add("Cy", Day, Agent);
    Rules::AssetMoveUpOrDown(Project->Assets(), *bob, -1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Ann", "Vic", "Cy"}));
    // Day sorts first, so the next group of a Day member is Night.
    const auto groups = Rules::DrawMembers(*Project, *Agent, std::nullopt);
    // Cy is placed behind Ann, the last Night member in the flat list, and not at the end of the
    // whole list.
    Rules::AssetMoveGroupForwardOrBackward(Project->Assets(), *cy, groups, +1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Ann", "Cy", "Vic"}));
    EXPECT_EQ(cy->WorkingHourGroup().Get(), Night.Get());
    // The groups were drawn before Cy moved and still list Cy under Day. Ann nevertheless lands
    // behind Vic, who belongs to the other agent, so the position follows the members' current
    // groups.
    Rules::AssetMoveGroupForwardOrBackward(Project->Assets(), *ann, groups, -1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Cy", "Vic", "Ann"})) << "after the last Day member";
    EXPECT_EQ(ann->WorkingHourGroup().Get(), Day.Get());
}

// Vic and Wes share the group but belong to the other agent, so a drawing for Bob's agent hides
// them and a move must skip over them.
TEST_F(DesignerMembers, AMoveUpOrDownPassesTheNeighbourThatTheGridShows)
{
    Add("Ann", Night, Agent);
    Add("Vic", Night, Other);
    const auto bob = Add("Bob", Night, Agent);
    Add("Wes", Night, Other);
    Rules::AssetMoveUpOrDown(Project->Assets(), *bob, -1);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Ann", "Vic", "Wes"})) << "past Ann, not only past Vic";
    Rules::AssetMoveUpOrDown(Project->Assets(), *bob, +1);
    // Bob is inserted directly behind Ann. Swapping the two would have given Ann, Vic, Bob, Wes
    // only if Vic counted as a neighbour.
    EXPECT_EQ(Order(), (std::vector<std::string>{"Ann", "Bob", "Vic", "Wes"}));
}

TEST_F(DesignerMembers, DeletingMembersTakesThemOutOfTheActivities)
{
    const auto ann = Add("Ann", Night, Agent);
    const auto bob = Add("Bob", Night, Agent);
    Add("Vic", Day, Other);
    models::StationActivity& cut = *Project->StationActivities()[0];
    auto tooling = MakeRef<models::ToolingActivity>();
    // Tooling activities are nested in a station activity, so deletion has to reach one level
    // deeper than the station's own assignments.
    cut.ToolingActivities().Add(tooling);
    const Ref<models::TransportActivity> transport = Project->TransportActivities()[0];
    for (const auto& member : {ann, bob}) {
        cut.Assignments().Add(member);
        tooling->Assignments().Add(member);
        transport->Assignments().Add(member);
    }
    Rules::DeleteMember(*Project, *ann);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Bob", "Vic"}));
    EXPECT_FALSE(cut.Assignments().Contains(ann.Get()));
    EXPECT_FALSE(tooling->Assignments().Contains(ann.Get()));
    EXPECT_FALSE(transport->Assignments().Contains(ann.Get()));

    // Only Bob is left of this agent, and Vic must survive because he belongs to the other one.
    Rules::DeleteAgentMembers(*Project, *Agent);
    EXPECT_EQ(Order(), (std::vector<std::string>{"Vic"}));
    EXPECT_FALSE(transport->Assignments().Contains(bob.Get()));
    EXPECT_FALSE(cut.Assignments().Contains(bob.Get()));
}

TEST(DesignerMemberRules, PersonnelNumbersMustBePositive)
{
    // A false result means that there is no error. Text that is no number gets a different message
    // key from a number below 1.
    EXPECT_FALSE(Rules::PersonnelNumberError(QStringLiteral("3")));
    EXPECT_EQ(Rules::PersonnelNumberError(QStringLiteral("0")),
              QStringLiteral("AgentDesignerDialog__Validate_ZeroErrorMessage"));
    EXPECT_EQ(Rules::PersonnelNumberError(QStringLiteral("-3")),
              QStringLiteral("AgentDesignerDialog__Validate_ZeroErrorMessage"));
    EXPECT_EQ(Rules::PersonnelNumberError(QStringLiteral("abc")),
              QStringLiteral("AgentDesignerDialog__Validate_ErrorMessage"));
}

} // namespace
} // namespace quorvik::testing
