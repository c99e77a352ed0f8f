/*
 * Checks how rows are added to and deleted from a grid and which objects the new ones refer to.
 * Tests first arrange the project copy, then build a DataStructure from node paths, take its first
 * row and hand both to a DataCollector, whose work is read back from the copy. The grid is built
 * inside AddRow, so the model has to be ready before that call. A collector reports failure
 * through its message, which is empty on success. The closing tests write through a cell and ask
 * the placeholder lookup directly, without a collector.
 */
#include "bulk_engine_fixture.h"

#include "app/bulk/engine/data_collector.h"
#include "app/controls/texts.h"

namespace quorvik::testing {
namespace {

std::string TextOf(const char* id)
{
    return app::Texts::Get(id).toStdString();
}

/// Adds and deletes rows as the grid dialog's buttons do.
class CollectorTest : public BulkEngineTest
{
protected:
    /// Adds a row to the grid of these nodes, after its first row; returns the collector's message.
    std::string AddRow(std::initializer_list<std::string> paths)
    {
        app::DataStructure grid(*State, Nodes(paths));
        const auto row = grid.GridDataSource()->front();
        app::DataCollector collector(grid, row, *State);
        // The last column of the row tells the collector which list is meant, so the deepest or
        // last node of the paths decides what is made.
        const auto list = collector.CreateNewCollection(row, *row->Columns().back());
        // A returned list and an empty message must go together; a list with a message, or neither
        // of them, fails here in whichever test called.
        EXPECT_EQ(bool(list), collector.MessageText().empty()) << collector.MessageText();
        // A refused row leaves an absent instance, which becomes null here instead of being
        // dereferenced.
        Made = collector.NewInstance().IsAbsent() ? nullptr : collector.NewInstance().Object();
        return collector.MessageText();
    }

    models::ObjectList<models::Order>& Orders() const
    {
        return Copy().RenderingCondition().ProductionSchedules().front()->Orders();
    }

    // The object made by the latest AddRow, or null when that call made none; each call overwrites
    // it.
    Ref<models::DocumentObject> Made;
};

TEST_F(CollectorTest, NewOrdersReferToTheProductsNoOrderUsesYetThenToTheLast)
{
    for (const char* name : {"Van", "Bus"})
        Copy().Masters().Products().Add(MakeRef<models::Product>(std::string(name)));
    // With no orders left, none of the three products is in use. The four additions then take Car,
    // Van and Bus in turn, and the fourth, finding no unused product, takes the last one, Bus,
    // again.
    Orders().Clear();
    List<std::string> products;
    for (int added = 0; added < 4; ++added) {
        EXPECT_EQ(AddRow({"Project/RenderingCondition/ProductionSchedules/Orders/Product",
                          "Project/RenderingCondition/ProductionSchedules/Orders/Lotsize"}),
                  "");
        products.push_back(Orders().back()->Product()->Name().value());
    }
    EXPECT_EQ(products, (List<std::string>{"Car", "Van", "Bus", "Bus"}));
    EXPECT_EQ(Made.Get(), Orders().back().Get());
}

TEST_F(CollectorTest, ANewMemberGetsTheFirstFreeNameAndExistingAgentAndGroup)
{
    auto& members = Copy().Assets().Members();
    // Member0 and Member2 are taken, so the gap at Member1 must be filled. Numbering by the count
    // of members, which is two, would collide with Member2.
    members[0]->SetName(std::string("Member0"));
    auto second = MakeRef<models::Member>(std::string("Member2"));
    second->SetAgent(members[0]->Agent());
    second->SetWorkingHourGroup(members[0]->WorkingHourGroup());
    members.Add(second);

    EXPECT_EQ(AddRow({"Project/Assets/Members/Name", "Project/Assets/Members/Count"}), "");
    ASSERT_EQ(members.Count(), 3);
    EXPECT_EQ(members[2]->Name(), "Member1");
    EXPECT_EQ(members[2]->Agent().Get(), members[0]->Agent().Get());
}

TEST_F(CollectorTest, ANewMemberWithoutAGroupToReferToIsNotAdded)
{
    auto& groups = Copy().Masters().WorkingHourGroups();
    for (const auto& member : Copy().Assets().Members())
        member->SetWorkingHourGroup(nullptr);
    // Both sources of a group are removed, the references held by members and the master list
    // itself, so the new member has nothing to refer to.
    groups.Clear();
    ASSERT_EQ(groups.Count(), 0);

    // The message is two texts joined, the general failure followed by its reason, so both have to
    // be present and in this order.
    EXPECT_EQ(AddRow({"Project/Assets/Members/Name"}),
              TextOf("BulkSettingsDialog__ProcessingFailed_ErrorMessage") +
                  TextOf("BulkSettingsDialog__InputFailed_NoReferencedDataMessage"));
    EXPECT_EQ(Copy().Assets().Members().Count(), 1);
}

TEST_F(CollectorTest, ANewStationActivityWithoutAStationToReferToIsNotAdded)
{
    auto& activities = Copy().StationActivities();
    activities.Clear();
    // The activities are emptied first and then the stations, so neither an existing activity nor
    // the layout can supply a station for the new row.
    CopyHall().Stations().Clear();
    EXPECT_EQ(AddRow({"Project/StationActivities/Headcount"}),
              TextOf("BulkSettingsDialog__ProcessingFailed_ErrorMessage") +
                  TextOf("BulkSettingsDialog__InputFailed_NoReferencedDataMessage"));
    EXPECT_EQ(activities.Count(), 0);
}

TEST_F(CollectorTest, OtherClassesAreMadeWithAFreeKey)
{
    EXPECT_EQ(AddRow({"Project/Assets/Toolings/Name"}), "");
    ASSERT_EQ(Copy().Assets().Toolings().Count(), 1);
    EXPECT_EQ(Copy().Assets().Toolings()[0]->Name(), "Tooling0");

    // Names of layout members are free across every layout and kind of member.
    CopyHall().Stations()[0]->SetName(std::string("Node0"));
    // The rename above went straight to the model and not through a cell, so the name list is set
    // again before the row is added. Node0 is then held by a station, and the new node must become
    // Node1 although no node has that name.
    State->SetLayoutMemberNameList(false);
    EXPECT_EQ(AddRow({"Project/Layouts/Nodes/Name"}), "");
    EXPECT_EQ(CopyHall().Nodes().back()->Name(), "Node1");
}

TEST_F(CollectorTest, ANewMaterialHasANewPart)
{
    EXPECT_EQ(AddRow({"Project/ProductionProcesses/Processes/Inputs/Materials/Quantity"}), "");
    // The material is reached through Made because the collector, not the test, knows the list it
    // was added to.
    const auto material = Made.Cast<models::Material>();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->Part()->Id(), "Part0");
    EXPECT_EQ(material->Part()->Name(), std::nullopt);
}

TEST_F(CollectorTest, AClassMadeOnlyForAnotherObjectCannotBeMadeBlank)
{
    app::ClassNewFactory factory(*State);
    const auto& processes = Copy().ProductionProcesses()[0]->Processes();
    const auto inputs = Node("Project/ProductionProcesses/Processes/Inputs");
    // Wraps the Materials list of the first input as a collection instance, which is the parent
    // the factory is given for a new element.
    const app::Instance materials = app::Instance::Collection(
        processes[0]->Inputs()[0], *app::ModelAccess::FindProperty(*processes[0]->Inputs()[0], "Materials"));
    EXPECT_FALSE(factory.CreateArgInstance(Node("Project/ProductionProcesses/Processes/Inputs/Materials"), materials));
    EXPECT_TRUE(inputs);
    // Here the parent is an empty instance, and the factory must answer with nothing for this node
    // too.
    EXPECT_FALSE(factory.CreateArgInstance(inputs, app::Instance()));
}

TEST_F(CollectorTest, AnAgentsOperationAreaGetsAPlaceholderArcInFrontAndLosesEveryCopyOfADeletedOne)
{
    auto& nodes = CopyHall().Nodes();
    List<Ref<models::Arc>> arcs;
    for (const char* name : {"A", "B", "C"}) {
        arcs.push_back(MakeRef<models::Arc>(std::string(name)));
        nodes[0]->Arcs().Add(arcs.back());
    }
    auto& agent = *Copy().Assets().Agents()[0];
    agent.SetOperationArea(List<Ref<models::Arc>>{arcs[0], arcs[1]});

    // Reads the area afresh at each call, so the same lambda serves before and after the array is
    // replaced. It needs the area and each arc name to be set, since value() throws on an absent
    // one.
    const auto names = [&] {
        List<std::string> texts;
        for (const auto& arc : agent.OperationArea().value())
            texts.push_back(arc->Name().value());
        return texts;
    };
    {
        app::DataStructure grid(*State, Nodes({"Project/Assets/Agents/OperationArea"}));
        const auto row = grid.GridDataSource()->front();
        app::DataCollector collector(grid, row, *State);
        // The last argument chooses the action: false puts a placeholder in, true takes the row's
        // arc out.
        EXPECT_TRUE(collector.CreateNewArray(nullptr, *row->Columns().back(), false));
        EXPECT_EQ(collector.MessageText(), "");
        // An array cannot say what it holds, so the placeholder is the last arc there is.
        EXPECT_EQ(names(), (List<std::string>{"C", "A", "B"}));
    }
    // A now stands at both ends. The first row shows A, and deleting it must remove both copies,
    // leaving B alone. A new grid is built below because the earlier one was made from the old
    // array.
    agent.SetOperationArea(List<Ref<models::Arc>>{arcs[0], arcs[1], arcs[0]});
    {
        app::DataStructure grid(*State, Nodes({"Project/Assets/Agents/OperationArea"}));
        const auto row = grid.GridDataSource()->front();
        app::DataCollector collector(grid, row, *State);
        EXPECT_TRUE(collector.CreateNewArray(nullptr, *row->Columns().back(), true));
        EXPECT_EQ(names(), (List<std::string>{"B"}));
    }
}

TEST_F(CollectorTest, AnOperationAreaCellNamesItsArcAndIsWrittenInPlace)
{
    auto& arcs = CopyHall().Nodes()[0]->Arcs();
    for (const char* name : {"A", "B"})
        arcs.Add(MakeRef<models::Arc>(std::string(name)));
    auto& agent = *Copy().Assets().Agents()[0];
    // The same arc is entered twice on purpose: after writing B to the first cell only position 0
    // may change, which shows that the write goes by position and not by matching the arc.
    agent.SetOperationArea(List<Ref<models::Arc>>{arcs[0], arcs[0]});

    app::DataStructure grid(*State, Nodes({"Project/Assets/Agents/OperationArea"}));
    ASSERT_EQ(CellTexts(grid.GridDataSource().value()), (List<List<std::string>>{{"A"}, {"A"}}));
    const auto cell = grid.GridDataSource().value()[0]->Columns().front();
    cell->SetValue(std::string("B"));
    EXPECT_FALSE(cell->IsError()) << cell->Message();
    EXPECT_EQ(agent.OperationArea()->front().Get(), arcs[1].Get());
    EXPECT_EQ(agent.OperationArea()->back().Get(), arcs[0].Get());

    // An arc that has left the array is not written past its end.
    agent.SetOperationArea(List<Ref<models::Arc>>{});
    // The cell still stands for position 0 while the array is empty, so the entry must end in an
    // error and must not add an element.
    cell->SetValue(std::string("A"));
    EXPECT_TRUE(cell->IsError());
    EXPECT_TRUE(agent.OperationArea()->IsEmpty());
}

TEST_F(CollectorTest, APlaceholderIsTheFirstObjectNotYetReferredTo)
{
    const auto& stations = CopyHall().Stations();
    const List<Ref<models::DocumentObject>> none;
    const List<Ref<models::DocumentObject>> first{stations[0]};
    const List<Ref<models::DocumentObject>> both{stations[0], stations[1]};
    // With two stations, an empty list of used objects gives the first, a list holding the first
    // gives the second, and a list holding both falls back to the last.
    EXPECT_EQ(app::DataCollector::GetReferedDataForDummy("Station", *State, &none).Get(), stations[0].Get());
    EXPECT_EQ(app::DataCollector::GetReferedDataForDummy("Station", *State, &first).Get(), stations[1].Get());
    EXPECT_EQ(app::DataCollector::GetReferedDataForDummy("Station", *State, &both).Get(), stations[1].Get());
    // A null list of used objects goes directly to the last station, unlike an empty list, which
    // gives the first.
    EXPECT_EQ(app::DataCollector::GetReferedDataForDummy("Station", *State, nullptr).Get(), stations[1].Get());
    EXPECT_FALSE(app::DataCollector::GetReferedDataForDummy("Nothing", *State, nullptr));
}

} // namespace
} // namespace quorvik::testing
