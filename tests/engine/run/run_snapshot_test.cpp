/*
 * Builds a small plant in memory and checks that a run can work on a copy of it without touching
 * the document. The fixture is rebuilt for each test. The tests take a snapshot, compare object
 * identities between copy and original, place a port in the copy, and then hand that placement
 * back to the document.
 */
#include "engine/convert/layouts/port_placement.h"
#include "engine/run/run_snapshot.h"
#include "models/document/document.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

/// A plant whose hall holds a cell module; the cell's station has a port beside a road of two nodes.
class RunSnapshotTest : public testing::Test
{
protected:
    RunSnapshotTest()
    {
        models::Layout& hall = *plant->Layouts().AddNew("Hall");
        models::Layout& floor = *cell->Layouts().AddNew("Floor");
        models::Station& robot = *floor.Stations().AddNew("Robot");
        robot.SetX(2);
        robot.SetY(4);
        robot.SetH(3);
        robot.SetV(2);
        port = robot.Ports().AddNew("Up");
        port->SetX(1);
        port->SetY(-1);
        models::Node& start = *floor.Nodes().AddNew("N0");
        models::Node& end = *floor.Nodes().AddNew("N1");
        end.SetX(10);
        start.Arcs().AddNew("N0-N1")->SetDestination(&end);

        // Both modules refer to the same cell, so a copy made per module instead of per project
        // would show up as two different pointers.
        for (const char* name : {"Left", "Right"}) {
            const Ref<models::Module> module = plant->Modules().AddNew(name);
            module->SetProject(cell);
            module->SetLayout(&hall);
        }
        // The parameters object has to be set before the seed can be written through it.
        plant->RenderingCondition().SetRenderingParameters(MakeRef<models::RenderingParameters>());
        plant->RenderingCondition().RenderingParameters()->Seed = 41;
    }

    Ref<models::Project> plant = MakeRef<models::Project>("Plant");
    Ref<models::Project> cell = MakeRef<models::Project>("Cell");
    Ref<models::Port> port;
};

TEST_F(RunSnapshotTest, TheSnapshotOwnsItsModulesProjectsAndKeepsTheSeed)
{
    const Ref<models::Project> snapshot = TakeRunSnapshot(*plant);
    const Ref<models::Project>& left = snapshot->Modules()[0]->Project();
    ASSERT_TRUE(left);
    EXPECT_NE(left.Get(), cell.Get());
    // Two modules of one project still share one copy, as they shared the original.
    EXPECT_EQ(snapshot->Modules()[1]->Project().Get(), left.Get());
    ASSERT_TRUE(snapshot->RenderingCondition().RenderingParameters());
    EXPECT_EQ(snapshot->RenderingCondition().RenderingParameters()->Seed, 41);
}

TEST_F(RunSnapshotTest, PlacesFoundInTheSnapshotReachTheDocumentOnlyWhenHandedBack)
{
    const Ref<models::Project> snapshot = TakeRunSnapshot(*plant);
    models::Project& copiedCell = *snapshot->Modules()[0]->Project();
    const models::Layout& floor = *copiedCell.Layouts()[0];
    // As the conversion does on the run's thread.
    convert::calcPortNode(*floor.Stations()[0]->Ports()[0], floor);
    ASSERT_TRUE(convert::isMappedPort(*floor.Stations()[0]->Ports()[0]));
    // The document's port stays unmapped although its copy is now placed, which shows that the two
    // share no port.
    EXPECT_FALSE(convert::isMappedPort(*port));

    ReturnPortPlacements(*snapshot, *plant);
    EXPECT_TRUE(convert::isMappedPort(*port));
    // The source must be the document's own N0, where the arc starts, and not the snapshot's copy
    // of that node, which the document must not refer to.
    EXPECT_EQ(port->Source(), cell->Layouts()[0]->Nodes()[0].Get());
}

TEST_F(RunSnapshotTest, AModuleThatPlacesItsOwnAncestorIsCopiedOnce)
{
    const Ref<models::Module> loop = cell->Modules().AddNew("Back");
    // Closes a circle: plant, module Left, cell, module Back, plant again. Copying and handing
    // back must both come to an end on it.
    loop->SetProject(plant);
    loop->SetLayout(cell->Layouts()[0].Get());

    const Ref<models::Project> snapshot = TakeRunSnapshot(*plant);
    models::Project& copiedCell = *snapshot->Modules()[0]->Project();
    // The way back leads to the snapshot itself, so the root project counts as already copied when
    // the cell's module is reached.
    EXPECT_EQ(copiedCell.Modules()[0]->Project().Get(), snapshot.Get());
    ReturnPortPlacements(*snapshot, *plant);
    // Neither circle would ever be freed otherwise.
    copiedCell.Modules()[0]->SetProject({});
    loop->SetProject({});
}

} // namespace
} // namespace quorvik::engine
