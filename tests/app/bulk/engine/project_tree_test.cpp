/*
 * Checks the tree of nodes that stands for the members of a project: which members get a node,
 * what class, depth and index each node carries, and how paths lead back to nodes. Most tests read
 * the tree that State already holds; the depth test builds one with a factory of its own. The
 * later tests cover what hangs on the tree: mandatory families, checking and unchecking, the table
 * of edit rules, the referable collections and the names of layout members. The last test edits
 * the project copy and then has the name list collected again before it looks at it.
 */
#include "bulk_engine_fixture.h"

namespace quorvik::testing {
namespace {

using app::NodeRef;

class ProjectTreeTest : public BulkEngineTest
{
protected:
    // Looks at direct children only, so a test for a deeper member has to pass that member's own
    // parent.
    static bool Has(const NodeRef& parent, const std::string& child) { return bool(parent->FindChild(child)); }
};

TEST_F(ProjectTreeTest, TheRootStandsForTheProject)
{
    const auto& root = *State->RootNode();
    EXPECT_EQ(root.Content(), "Project");
    EXPECT_EQ(root.Class(), "Project");
    EXPECT_EQ(root.NodePath(), (app::NodePath{"Project"}));
    EXPECT_EQ(root.ParentNodePath(), (app::NodePath{""}));
    EXPECT_TRUE(root.IsReadOnly());
    EXPECT_TRUE(root.IsExpanded());
    EXPECT_EQ(root.Depth(), 0);
}

TEST_F(ProjectTreeTest, IgnoredMembersHaveNoNodeAndNorHasAnythingBelowThem)
{
    const auto root = State->RootNode();
    // One assertion serves all seven names, so the name is streamed into the message to tell which
    // one failed.
    for (const char* ignored : {"Name", "Id", "PartsList", "Modules", "Tags", "Extended", "ExtendedValue"})
        EXPECT_FALSE(Has(root, ignored)) << ignored;
    // The rule for this member, looked up in the rule table further down, has Ignore set; here its
    // effect on the tree shows.
    EXPECT_FALSE(Has(Node("Project/Layouts"), "Spaces"));
    EXPECT_FALSE(Has(Node("Project/Layouts/Stations"), "Id"));
}

TEST_F(ProjectTreeTest, ValuesAreLeavesAndListsStandForTheirElementClass)
{
    for (const char* leaf :
         {"Project/Layouts/Stations/Name", "Project/Layouts/Stations/X", "Project/Assets/Toolings/Unit",
          "Project/StationActivities/Headcount", "Project/Masters/Worktimes/Times/Begin"})
        EXPECT_FALSE(Node(leaf)->HasChildren()) << leaf;

    // One node stands for all elements of a list. It takes the element's class and has the
    // element's members as children, so Project/Layouts/Stations/Ports means the ports of every
    // station and the path needs no index.
    const auto stations = Node("Project/Layouts/Stations");
    EXPECT_TRUE(stations->IsPlural());
    EXPECT_EQ(stations->Class(), "Station");
    EXPECT_TRUE(Has(stations, "Ports"));
    // Being plural depends on the member's type and not on its name: Masters is one object, so it
    // keeps its own class.
    const auto masters = Node("Project/Masters");
    EXPECT_FALSE(masters->IsPlural());
    EXPECT_EQ(masters->Class(), "Masters");
    EXPECT_EQ(Node("Project/Layouts/Stations/Name")->Class(), "String");
}

TEST_F(ProjectTreeTest, ReferencesAreLeavesAndReferencesToSeveralClassesAreOfClassObject)
{
    // This node and the collection Project/Layouts/Stations share the class Station, but only the
    // collection has children. A reference points at an object that lives elsewhere and does not
    // hold its members.
    const auto station = Node("Project/StationActivities/Station");
    EXPECT_TRUE(station->EditRule().ReferOnly);
    EXPECT_EQ(station->Class(), "Station");
    EXPECT_FALSE(station->HasChildren());

    const auto assignments = Node("Project/StationActivities/Assignments");
    EXPECT_EQ(assignments->Class(), "Object");
    EXPECT_TRUE(assignments->IsPlural());
    EXPECT_FALSE(assignments->HasChildren());
    // Its classes are known as places the objects live in, in the dictionary's order.
    ASSERT_EQ(assignments->ReferencePath().Count(), 2);
    EXPECT_EQ(assignments->ReferencePath()[0].Class, "WorkingHourGroup");
    // The inner braces make one path of three segments. The parentheses around the list keep the
    // macro from taking its commas as argument separators.
    EXPECT_EQ(assignments->ReferencePath()[0].Paths,
              (List<app::NodePath>{{"Project", "Masters", "WorkingHourGroups"}}));
    EXPECT_EQ(assignments->ReferencePath()[1].Class, "Member");

    // A typed reference refers to every collection of its class.
    EXPECT_EQ(station->ReferencePath().Count(), 1);
    EXPECT_EQ(station->ReferencePath()[0].Paths, (List<app::NodePath>{{"Project", "Layouts", "Stations"}}));
}

TEST_F(ProjectTreeTest, NameNodesOfLayoutMembersAreMarked)
{
    for (const char* member : {"Project/Layouts/Stations/Name", "Project/Layouts/Stations/Ports/Name",
                               "Project/Layouts/Nodes/Name", "Project/Layouts/Nodes/Arcs/Name"})
        EXPECT_TRUE(Node(member)->IsLayoutMember()) << member;
    // One counterexample for each condition: a name that belongs to the layout itself, a name
    // outside the layouts, and a station member that is not the name.
    for (const char* other : {"Project/Layouts/Name", "Project/Masters/Products/Name", "Project/Layouts/Stations/X"})
        EXPECT_FALSE(Node(other)->IsLayoutMember()) << other;
}

TEST_F(ProjectTreeTest, TheDepthLimitBoundsTheTree)
{
    app::TreeViewFactory factory(*State);
    auto root = app::TreeViewFactory::CreateRootNode();
    // The limit counts levels below the root. With 2, Layouts and Stations get nodes, and
    // Stations, on the second level, gets no children, although it has some in the full tree.
    factory.GetMember(&app::TreeViewFactory::RootClass(), root, 2);
    const auto layouts = root->FindChild("Layouts");
    ASSERT_TRUE(layouts);
    EXPECT_TRUE(layouts->FindChild("Stations"));
    EXPECT_FALSE(layouts->FindChild("Stations")->HasChildren());
    int deepest = 0;
    for (const auto& node : AllNode)
        deepest = std::max(deepest, node->Depth());
    // The limit is an upper bound, so a tree that ends earlier passes as well.
    EXPECT_LE(deepest, app::TreeViewFactory::DEFAULT_DEPTH);
}

TEST_F(ProjectTreeTest, TheFullListIsInPreOrderWithIndexes)
{
    EXPECT_EQ(State->RootNode()->TreeViewIndex(), 0);
    EXPECT_EQ(State->RootNode()->Children().front()->TreeViewIndex(), 1);
    // Parents must come before their children everywhere in the list. Calling value() also makes a
    // node without an index fail the test instead of slipping through the comparison.
    for (const auto& node : AllNode)
        for (const auto& child : node->Children())
            EXPECT_LT(node->TreeViewIndex().value(), child->TreeViewIndex().value());
}

TEST_F(ProjectTreeTest, PathsResolveToTheirNodeOrTheNearestAncestor)
{
    // Each path yields one entry, in the order asked. The first is found in full, the second stops
    // at Layouts because Nothing is no member, and the third matches nothing and falls back to the
    // root.
    const auto resolved = Actions->GetNodeByNodePath(List<app::NodePath>{
        {"Project", "Layouts", "Stations", "Name"}, {"Project", "Layouts", "Nothing"}, {"Anything"}});
    ASSERT_TRUE(resolved);
    EXPECT_EQ(*resolved,
              (List<NodeRef>{Node("Project/Layouts/Stations/Name"), Node("Project/Layouts"), State->RootNode()}));
    // With no paths to resolve there is no result at all, not an empty list, and a missing list is
    // treated alike. Callers have to test the result before they use it.
    EXPECT_FALSE(Actions->GetNodeByNodePath(List<app::NodePath>{}));
    EXPECT_FALSE(Actions->GetNodeByNodePath(std::optional<List<app::NodePath>>()));

    const auto texts = Actions->GetNodeByNodePath(List<std::string>{"Project/Layouts/Name", "Project/Masters"});
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, (List<NodeRef>{Node("Project/Layouts/Name"), Node("Project/Masters")}));
    // Texts are taken more strictly than lists of segments: one that starts below the root gives
    // no result instead of the nearest ancestor, and the bare root is refused too.
    EXPECT_FALSE(Actions->GetNodeByNodePath(List<std::string>{"Layouts/Name"}));
    EXPECT_FALSE(Actions->GetNodeByNodePath(List<std::string>{"Project"}));
    // The joined path is the same text that found this node above, so it can be kept and resolved
    // again later.
    EXPECT_EQ(Node("Project/Layouts/Name")->NodePathJoinSplitMark(), "Project/Layouts/Name");
}

TEST_F(ProjectTreeTest, TheMandatoryFamilyHoldsTheMandatoryMembersOfEveryLevel)
{
    // The start node X is not mandatory and is not in the result. The family runs from the deepest
    // level upwards: the port's name, the station's, the layout's. Project adds nothing, as its
    // Name has no node.
    const auto family = Node("Project/Layouts/Stations/Ports/X")->GetMandatoryFamilyNode();
    EXPECT_EQ(family, (List<NodeRef>{Node("Project/Layouts/Stations/Ports/Name"), Node("Project/Layouts/Stations/Name"),
                                     Node("Project/Layouts/Name")}));
}

TEST_F(ProjectTreeTest, CheckingANodeChecksItsSubtreeInPreOrderAndUncheckingUnchecksIt)
{
    const auto ports = Node("Project/Layouts/Stations/Ports");
    // The tree view is used directly here, without Actions, so neither the mandatory members nor
    // the enabled state alter the selection.
    Tree.Check(*Node("Project/Layouts/Stations/Name"));
    Tree.Check(*ports);
    const auto& selected = Tree.SelectedNodes();
    // Guards the three index accesses that follow.
    ASSERT_GE(selected.Count(), 3);
    EXPECT_EQ(selected[0], Node("Project/Layouts/Stations/Name"));
    EXPECT_EQ(selected[1], ports);
    EXPECT_EQ(selected[2], ports->Children().front());
    EXPECT_TRUE(Tree.IsChecked(*Node("Project/Layouts/Stations/Ports/Arcs/Name")));

    // Unchecking inside a checked subtree clears only the part below; Ports stays checked although
    // its Arcs no longer are.
    Tree.Uncheck(*Node("Project/Layouts/Stations/Ports/Arcs"));
    EXPECT_FALSE(Tree.IsChecked(*Node("Project/Layouts/Stations/Ports/Arcs/Name")));
    EXPECT_TRUE(Tree.IsChecked(*ports));
    Tree.Uncheck(*ports);
    // The station's name lies outside the Ports subtree, so it outlives the unchecking.
    EXPECT_EQ(Tree.SelectedNodes(), (List<NodeRef>{Node("Project/Layouts/Stations/Name")}));
}

TEST(EditRuleInfo, TheRulesComeFromTheMemberTablesOfEveryClass)
{
    const auto info = app::EditRuleInfo::CreateEditRuleList();
    // Finds the first rule for an owner and member, or null if there is none. The return type is
    // spelled out because the two return statements have different types and could not be deduced.
    const auto find = [&](std::string_view owner,
                          std::string_view member) -> Ptr<const app::EditRuleAttributeExtension> {
        for (const auto& rule : info.EditRuleList())
            if (rule.ParentClass() == owner && rule.PropertyName() == member)
                return rule;
        return nullptr;
    };
    // Inherited members are listed under the class that inherits them.
    const auto stationName = find("Station", "Name");
    ASSERT_TRUE(stationName);
    EXPECT_TRUE(stationName->Mandatory);
    EXPECT_EQ(stationName->KeyProperty(), "Name");
    // Name has an entry under this class as well as under Station, so a rule can only be found by
    // owner and member together.
    ASSERT_TRUE(find("PlacementBase", "Name"));
    EXPECT_TRUE(find("Layout", "Spaces")->Ignore);
    EXPECT_TRUE(find("Layout", "Spaces")->EditBelowOnly);
    EXPECT_TRUE(find("Member", "Agent")->DisableNew);
    EXPECT_EQ(find("TransportWork", "Location")->ObjectType.Count(), 2);
    // The first member to get a read-only rule fails here. The grid test that uses made-up lists
    // for such a rule could then use a real one.
    for (const auto& rule : info.EditRuleList())
        EXPECT_FALSE(rule.ReadOnly) << rule.ParentClass() << "." << rule.PropertyName();
    EXPECT_EQ(app::EditRuleAttributeExtension().KeyProperty(), "");
}

TEST_F(ProjectTreeTest, TheReferableClassesAreTheCollectionsThatAreNoReferenceLists)
{
    const auto stations = State->EditRule().FindReferenced("Station");
    ASSERT_TRUE(stations);
    // Project/StationActivities/Station has the class Station too, but it only refers to stations,
    // so the collection that holds them is the sole entry.
    EXPECT_EQ(stations->Nodes, (List<NodeRef>{Node("Project/Layouts/Stations")}));
    // A class whose objects live in several collections leads to all of them: arcs belong to ports
    // and to nodes.
    const auto arcs = State->EditRule().FindReferenced("Arc");
    ASSERT_TRUE(arcs);
    EXPECT_EQ(arcs->Nodes,
              (List<NodeRef>{Node("Project/Layouts/Stations/Ports/Arcs"), Node("Project/Layouts/Nodes/Arcs")}));
    // Object is the class of references to several classes, such as Assignments, and names no
    // collection.
    EXPECT_FALSE(State->EditRule().FindReferenced("Object"));
    // A second fill changes nothing.
    EXPECT_FALSE(State->EditRule().CreateReferencedDic({Node("Project/Masters/Calendars")}));
    EXPECT_FALSE(State->EditRule().FindReferenced("Calendar")->Nodes.Contains(Node("Project/Layouts")));
}

TEST_F(ProjectTreeTest, LayoutMemberNamesAreSharedByAllLayoutsAndKinds)
{
    auto& members = State->LayoutMembersController();
    EXPECT_TRUE(members.IsTargetNode(Node("Project/Layouts/Stations/Name")));
    EXPECT_FALSE(members.IsTargetNode(Node("Project/Layouts/Stations")));
    EXPECT_FALSE(members.IsTargetNode(nullptr));
    const auto names = members.LayoutMemberNameList();
    for (const char* name : {"F1", "F2", "P1", "P2", "N1", "N2"})
        EXPECT_TRUE(names.Contains(name)) << name;

    // A second layout with a station of the same name lists it twice; renaming one removes one occurrence.
    auto second = MakeRef<models::Layout>(std::string("Annex"));
    Copy().Layouts().Add(second);
    second->Stations().Add(MakeRef<models::Station>(std::string("F1")));
    // False collects the names from the copy again, now with F1 from both layouts; true, used at
    // the end, empties the list.
    const auto twice = State->SetLayoutMemberNameList(false);
    EXPECT_EQ(std::ranges::count(twice, "F1"), 2);
    // One F1 is taken out and F9 is appended, so the two occurrences become one and F9 comes last.
    EXPECT_TRUE(members.UpdateMemberName(std::string("F1"), std::string("F9")));
    EXPECT_EQ(std::ranges::count(members.LayoutMemberNameList(), "F1"), 1);
    EXPECT_EQ(members.LayoutMemberNameList().back(), "F9");

    // A missing new name is refused, and so is a name already in the list: N1 cannot become F2,
    // even though the two come from different collections.
    EXPECT_FALSE(members.UpdateMemberName(std::string("F9"), std::nullopt));
    EXPECT_FALSE(members.UpdateMemberName(std::string("N1"), std::string("F2")));
    // Without an old name nothing is removed; the new name is only appended.
    EXPECT_TRUE(members.UpdateMemberName(std::nullopt, std::string("Z")));
    EXPECT_EQ(members.LayoutMemberNameList().back(), "Z");

    const auto nodes = members.LayoutMemberNodes();
    EXPECT_TRUE(State->SetLayoutMemberNameList(true).IsEmpty());
    EXPECT_EQ(members.LayoutMemberNodes(), nodes);
    // The list is empty by now, so an unchanged name is accepted without having to be in it.
    EXPECT_TRUE(members.UpdateMemberName(std::string("F1"), std::string("F1")));
}

} // namespace
} // namespace quorvik::testing
