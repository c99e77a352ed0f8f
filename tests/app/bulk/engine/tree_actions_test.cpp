/*
 * Replays clicks on the project tree and checks which nodes end up checked, which may still be
 * checked, and which columns a grid makes of them. A step first changes the tree view, then calls
 * Actions->Click, which adds mandatory members, drops what does not fit and sets the enabled
 * state, and then RecordingTreeView. The later tests build NodeListForDataGrid directly from
 * nodes, without clicks, to see how it picks and orders columns and when a column is read-only.
 * The last one needs no project at all and makes its own small tree.
 */
#include "bulk_engine_fixture.h"

namespace quorvik::testing {
namespace {

using app::NodeRef;

/// Checks and unchecks nodes as the user does on the preset dialog's tree.
class TreeActionsTest : public BulkEngineTest
{
protected:
    // The path must name an existing node, as the node found is used without a check.
    void Check(const std::string& path)
    {
        Tree.Check(*Node(path));
        Click();
    }
    void Uncheck(const std::string& path)
    {
        Tree.Uncheck(*Node(path));
        Click();
    }
    // Must run after the tree view has changed, because Click works on the nodes checked at that
    // moment.
    void Click()
    {
        Actions->Click();
        Actions->RecordingTreeView();
    }
    // Sorted by text, so the tests compare which nodes are checked and not the order of checking.
    // Expected lists have to be written in that order: Stations/Name, Stations/Ports/Name,
    // Stations/Ports/X, Stations/X.
    List<std::string> Checked() const
    {
        List<std::string> paths;
        for (const auto& node : Tree.SelectedNodes())
            paths.push_back(node->NodePathJoinSplitMark());
        std::ranges::sort(paths);
        return paths;
    }
    // Enabled means that a node may be checked now; it says nothing about whether it is.
    bool Enabled(const std::string& path) const { return Node(path)->IsEnabled(); }
};

TEST_F(TreeActionsTest, ACheckedCollectionKeepsItsSimpleMembersAndTheMandatoryOnesAbove)
{
    Check("Project/Layouts/Stations");
    const auto checked = Checked();
    // The last path was never checked by the user: the layout's name is mandatory and comes in
    // from the level above.
    for (const char* kept : {"Project/Layouts/Stations", "Project/Layouts/Stations/X", "Project/Layouts/Stations/Name",
                             "Project/Layouts/Stations/WorkingHourGroup", "Project/Layouts/Name"})
        EXPECT_TRUE(checked.Contains(kept)) << kept;
    // Checking the collection marks its whole subtree in the tree view, so these were checked
    // until the click took them out again.
    for (const char* dropped : {"Project/Layouts/Stations/Ports", "Project/Layouts/Stations/Ports/Name",
                                "Project/Layouts/Stations/Hyperlinks"})
        EXPECT_FALSE(checked.Contains(dropped)) << dropped;

    // Only the stations' subtree and what lies on the way down to it may still be checked.
    EXPECT_TRUE(Enabled("Project/Layouts/Stations/Ports/Name"));
    // Desc belongs to the layout, which lies on the way to the stations; Nodes is a collection
    // beside them and is closed off.
    EXPECT_TRUE(Enabled("Project/Layouts/Desc"));
    EXPECT_FALSE(Enabled("Project/Layouts/Nodes"));
    EXPECT_FALSE(Enabled("Project/Masters"));
}

TEST_F(TreeActionsTest, ACheckedValueAloneEnablesItsClassAndTheWayDownToIt)
{
    Check("Project/Assets/Toolings/Stock");
    // No mandatory member joins in here, unlike under Stations.
    EXPECT_EQ(Checked(), (List<std::string>{"Project/Assets/Toolings/Stock"}));
    EXPECT_TRUE(Enabled("Project/Assets/Toolings/Name"));
    EXPECT_TRUE(Enabled("Project/Assets/Toolings"));
    EXPECT_TRUE(Enabled("Project/Assets"));
    // Members is another branch under Assets. The way down opens Assets itself but not what lies
    // beside Toolings.
    EXPECT_FALSE(Enabled("Project/Assets/Members"));
    EXPECT_FALSE(Enabled("Project/Layouts"));

    // A node that may not be checked now is unchecked again.
    Check("Project/Layouts/Name");
    EXPECT_EQ(Checked(), (List<std::string>{"Project/Assets/Toolings/Stock"}));

    // Unchecking the last node makes everything checkable again.
    Uncheck("Project/Assets/Toolings/Stock");
    EXPECT_TRUE(Checked().IsEmpty());
    for (const auto& node : AllNode)
        EXPECT_TRUE(node->IsEnabled()) << node->NodePathJoinSplitMark();
}

TEST_F(TreeActionsTest, AReferenceListCheckedAloneStaysAndEnablesItsWay)
{
    Check("Project/StationActivities/Assignments");
    EXPECT_EQ(Checked(), (List<std::string>{"Project/StationActivities/Assignments"}));
    EXPECT_TRUE(Enabled("Project/StationActivities/Station"));
    EXPECT_TRUE(Enabled("Project/StationActivities/Headcount"));
    // Headcount and Station are simple members and can stand next to the list. ToolingActivities
    // is a level of its own and cannot, although it stays open when Headcount alone is checked, as
    // a later test shows.
    EXPECT_FALSE(Enabled("Project/StationActivities/ToolingActivities"));
    EXPECT_FALSE(Enabled("Project/TransportActivities"));
}

TEST_F(TreeActionsTest, GoingDownALevelLeavesOnlyTheSimpleMembersAboveCheckable)
{
    Check("Project/Layouts/Stations/X");
    EXPECT_TRUE(Enabled("Project/Layouts/Stations/Hyperlinks"));

    // The ports become the rows: of the stations, only what a port row can show stays checkable.
    Check("Project/Layouts/Stations/Ports/X");
    // The port's name comes in with its X, while the names of the station and the layout were
    // already added by the first check.
    EXPECT_EQ(Checked(), (List<std::string>{"Project/Layouts/Name", "Project/Layouts/Stations/Name",
                                            "Project/Layouts/Stations/Ports/Name", "Project/Layouts/Stations/Ports/X",
                                            "Project/Layouts/Stations/X"}));
    // Open after the first check and closed now: Hyperlinks is no simple member, so a port row
    // cannot show it, whereas the station's Y below can still be added.
    EXPECT_FALSE(Enabled("Project/Layouts/Stations/Hyperlinks"));
    EXPECT_TRUE(Enabled("Project/Layouts/Stations/Y"));
    EXPECT_TRUE(Enabled("Project/Layouts/Stations/Ports/Arcs/Name"));

    // Back at the stations, their whole class may be checked again.
    Uncheck("Project/Layouts/Stations/Ports/Name");
    EXPECT_EQ(Checked(), (List<std::string>{"Project/Layouts/Name", "Project/Layouts/Stations/Name",
                                            "Project/Layouts/Stations/X"}));
    EXPECT_TRUE(Enabled("Project/Layouts/Stations/Hyperlinks"));
}

TEST_F(TreeActionsTest, AReferenceListAddedToAGridNarrowsItToTheListUntilItIsUncheckedAgain)
{
    Check("Project/StationActivities/Headcount");
    // With only a simple member checked, the level below the activities is still open. This is the
    // state that the last step has to bring back.
    EXPECT_TRUE(Enabled("Project/StationActivities/ToolingActivities/Condition"));

    Check("Project/StationActivities/Assignments");
    EXPECT_EQ(Checked(),
              (List<std::string>{"Project/StationActivities/Assignments", "Project/StationActivities/Headcount"}));
    EXPECT_TRUE(Enabled("Project/StationActivities/Worktime"));
    // The reference list closes the nested level, both the collection and the members in it.
    EXPECT_FALSE(Enabled("Project/StationActivities/ToolingActivities"));
    EXPECT_FALSE(Enabled("Project/StationActivities/ToolingActivities/Condition"));

    Uncheck("Project/StationActivities/Assignments");
    EXPECT_EQ(Checked(), (List<std::string>{"Project/StationActivities/Headcount"}));
    // Nothing of the narrowing is left over once the list is unchecked; Headcount alone decides
    // again.
    EXPECT_TRUE(Enabled("Project/StationActivities/ToolingActivities/Condition"));
}

TEST_F(TreeActionsTest, CheckingAMemberChecksTheMandatoryMembersOfItsLevelAndAbove)
{
    Check("Project/Layouts/Stations/X");
    // X itself is not mandatory. It brings in the name of its own level and that of the layout
    // above.
    EXPECT_EQ(Checked(), (List<std::string>{"Project/Layouts/Name", "Project/Layouts/Stations/Name",
                                            "Project/Layouts/Stations/X"}));

    // Unchecking a mandatory member unchecks its level and everything below.
    Uncheck("Project/Layouts/Stations/Name");
    // X falls together with the station's name, but the layout's name lies above the unchecked
    // level and stays.
    EXPECT_EQ(Checked(), (List<std::string>{"Project/Layouts/Name"}));
}

TEST_F(TreeActionsTest, AClickThatChangesNothingDoesNothing)
{
    Check("Project/Assets/Toolings/Stock");
    // After the check above Layouts is disabled, so enabling it by hand leaves a mark: a click
    // that worked out the enabled state again would disable it. The checked nodes are the same as
    // at the last recording, so the mark stays.
    Node("Project/Layouts")->SetIsEnabled(true);
    Click();
    EXPECT_TRUE(Enabled("Project/Layouts"));
}

TEST_F(TreeActionsTest, TheGridTakesTheRowMembersAndTheSimpleMembersAboveInTreeOrder)
{
    // Given out of order on purpose, and with the collections Layouts and Stations among them,
    // which do not become columns.
    const auto nodes = Nodes({"Project/Layouts/Stations/Name", "Project/Layouts", "Project/Layouts/Stations/X",
                              "Project/Layouts/Stations", "Project/Layouts/Name"});
    const app::NodeListForDataGrid grid(nodes);
    // The order is that of the tree and not of the text: X comes before Name here, while Checked()
    // would sort them the other way round.
    EXPECT_EQ(static_cast<const List<NodeRef>&>(grid),
              Nodes({"Project/Layouts/Name", "Project/Layouts/Stations/X", "Project/Layouts/Stations/Name"}));

    // Disabled nodes are no columns.
    Node("Project/Layouts/Name")->SetIsEnabled(false);
    // Of the three columns above, two are left.
    EXPECT_EQ(app::NodeListForDataGrid(nodes).Count(), 2);
    EXPECT_FALSE(app::NodeListForDataGrid::GetCanUseSortedNodes(std::nullopt));
}

TEST_F(TreeActionsTest, ColumnsOfAClassEditedBelowOnlyAreReadOnlyWhileTheGridShowsADeeperLevel)
{
    // The stations are the deepest level here, so the layout's name is shown for information only,
    // while the station's X can be edited.
    const app::NodeListForDataGrid stations(
        Nodes({"Project/Layouts/Name", "Project/Layouts/Stations/X", "Project/Layouts/Stations/Name"}));
    EXPECT_TRUE(stations.IsReadOnly(Node("Project/Layouts/Name")));
    EXPECT_FALSE(stations.IsReadOnly(Node("Project/Layouts/Stations/X")));

    // Now the ports are the deepest level and the station's name turns read-only. Whether a column
    // can be edited thus depends on the other nodes in the list and not on its own node alone.
    const app::NodeListForDataGrid ports(Nodes({"Project/Layouts/Stations/Name", "Project/Layouts/Stations/Ports/X"}));
    EXPECT_TRUE(ports.IsReadOnly(Node("Project/Layouts/Stations/Name")));
    EXPECT_FALSE(ports.IsReadOnly(Node("Project/Layouts/Stations/Ports/X")));

    // A member without a setter is read-only; an empty list says nothing is.
    const auto shown = Node("Project/Layouts/StaticTransportActivities/TransportMaterials/DisplayName");
    EXPECT_TRUE(shown->IsReadOnly());
    EXPECT_TRUE(app::NodeListForDataGrid(List<NodeRef>{shown}).IsReadOnly(shown));
    EXPECT_FALSE(app::NodeListForDataGrid().IsReadOnly(shown));
}

// No member of the document carries a read-only rule yet, so two made-up lists stand in: one under such a rule, one
// without.
TEST(GridNodeListTest, AReadOnlyRuleOnAListMakesTheColumnsBelowItReadOnly)
{
    // The list type and the member descriptions below keep pointers to these two, so they are
    // static and outlive everything built from them.
    static const models::ValueType number{.kind = models::ValueKind::Number};
    static const models::ValueType list{.kind = models::ValueKind::List, .element = &number};
    const auto member = [](std::string_view name) {
        models::MemberInfo info{.name = name, .declaringClass = "Line", .type = &number};
        // The setter does nothing, but it has to be there: a member without one is read-only by
        // itself, and the test could not tell that from the effect of the rule.
        info.set = [](models::DocumentObject&, const models::MemberValue&) {};
        return info;
    };
    const auto listMember = [](std::string_view name) {
        return models::MemberInfo{.name = name, .declaringClass = "Line", .type = &list};
    };
    static const models::MemberInfo locked = listMember("Locked"), open = listMember("Open"), speed = member("Speed"),
                                    rate = member("Rate");

    const auto root = MakeRef<app::TreeViewNodeExtension>("Project");
    models::EditRuleAttribute readOnly;
    readOnly.ReadOnly = true;
    const auto lockedNode =
        MakeRef<app::TreeViewNodeExtension>(root->NodePath(), locked, app::EditRuleAttributeExtension(readOnly));
    // The counterpart without a rule, so that the rule is the one difference between the two
    // branches.
    const auto openNode = MakeRef<app::TreeViewNodeExtension>(root->NodePath(), open, std::nullopt);
    const auto speedNode = MakeRef<app::TreeViewNodeExtension>(lockedNode->NodePath(), speed, std::nullopt);
    const auto rateNode = MakeRef<app::TreeViewNodeExtension>(openNode->NodePath(), rate, std::nullopt);
    // The constructors got only the paths of the parents; these calls join the nodes into a tree
    // with the same shape as the paths.
    root->AppendChild(lockedNode);
    root->AppendChild(openNode);
    lockedNode->AppendChild(speedNode);
    openNode->AppendChild(rateNode);

    const app::NodeListForDataGrid grid(List<NodeRef>{speedNode, rateNode});
    // Speed carries no rule itself and has a setter, so the result can only come from the list
    // above it. Rate, built alike under the other list, stays editable.
    EXPECT_TRUE(grid.IsReadOnly(speedNode));
    EXPECT_FALSE(grid.IsReadOnly(rateNode));
    // The rule speaks of the members below it, not of the list itself.
    EXPECT_FALSE(app::NodeListForDataGrid(List<NodeRef>{lockedNode}).IsReadOnly(lockedNode));
}

} // namespace
} // namespace quorvik::testing
