/*
 * Checks what disappears from the model, the views and the saved JSON when a station or a band
 * selection is deleted from the floor, and what must stay. The fixture joins three stations and a
 * node so that every arc and transport touches the drill, the station that the tests delete or
 * select. Deleting a selection runs as a spawned task that asks a question first, so the tests
 * queue an answer, spawn the task, let it settle and then compare the counts. The questions asked
 * add up over a test.
 */
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "floor_fixture.h"
#include "models/document/document.h"
#include "models/document/json/document_json.h"
#include "support/factory_builder.h"

namespace quorvik::testing {
namespace {

using Json = models::Json;

// Deleting stations and selections, and what goes with them

class Deletion : public Floor
{
protected:
    Deletion()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 10).Step("Bore", "Drill", 20).Step("Pack", "Bench", 30);
        factory.Place("Saw", 2, 3).Place("Drill", 10, 3).Place("Bench", 18, 3);
        // Saw's P1 leads into Drill's P2 and Drill's P3 into Bench's P4; with the arc from N1 to
        // P2, Drill has two arcs coming in and one going out.
        factory.Port("Saw", "P1", 2, 0).Port("Drill", "P2", -1, 0).Port("Drill", "P3", 2, 0).Port("Bench", "P4", -1, 0);
        factory.Node("N1", 6, 8).Path({"P1", "P2"}).Path({"P3", "P4"}).Path({"N1", "P2"});
        factory.Transport("Cut", "Bore", 5).Transport("Bore", "Pack", 5);
        const Ref<models::Project> project = Factory(factory);
        // The status is added before Open(), so that the deletion has a recorded state of Drill to
        // clear.
        const auto status = MakeRef<models::StationStatus>();
        status->SetStation(project->GetStationById("Drill"));
        project->RenderingCondition().StationStatus().Add(status);
        Open(project);
    }

    test::FactoryBuilder factory{"Line"};
};

TEST_F(Deletion, DeletingAStationTakesItsPortsArcsActivitiesAndStateAndTheRestStillNamesTheRightStations)
{
    // This reference keeps the station alive after its deletion, so the pointer comparisons below
    // are made against a live object.
    const Ref<models::Station> drill = models::Share(Project->GetStationById("Drill"));
    Pane->DeleteStation(*drill);
    Settle();
    const Json layout = SavedLayout();
    ASSERT_EQ(layout["stations"].size(), 2u);
    EXPECT_TRUE(Named(layout["stations"], "Drill").is_null());
    // Arcs into and out of the station's ports are gone, at their sources too.
    EXPECT_FALSE(Named(layout["stations"], "Saw")["ports"][0].contains("arcs"));
    // An arc is saved with its source, so N1 loses its entry although the node itself stays.
    EXPECT_FALSE(Named(layout["nodes"], "N1").contains("arcs"));
    EXPECT_FALSE(Named(layout["stations"], "Bench")["ports"][0].contains("arcs"));
    EXPECT_TRUE(Pane->GetArcLinkElements().empty());
    // Four ports less Drill's two; null asks for the ports of all stations.
    EXPECT_EQ(Pane->GetPortElements(nullptr).size(), 2u);
    EXPECT_TRUE(Project->RenderingCondition().StationStatus().IsEmpty());
    for (const Ref<models::StationActivity>& activity : Project->StationActivities())
        EXPECT_NE(activity->Station().Get(), drill.Get());
    // Drill was the end of one transport and the start of the other, so both ends are checked.
    for (const Ref<models::TransportActivity>& transport : Project->TransportActivities()) {
        EXPECT_NE(transport->Station().Get(), drill.Get());
        EXPECT_NE(transport->NextStation().Get(), drill.Get());
    }

    // Ids are renumbered: after saving and loading, each activity still names its own station.
    const Ref<models::Project> loaded = models::Project::Load(Project->SerializeToJson(false, false, false));
    std::map<std::string, std::string> stationOf;
    for (const Ref<models::StationActivity>& activity : loaded->StationActivities())
        stationOf[*activity->Process()->Name()] = *activity->Station()->Name();
    // Bench moves from third place to second, so a stale number would show here as a wrong station
    // for Pack. Bore is gone with Drill.
    EXPECT_EQ(stationOf, (std::map<std::string, std::string>{{"Cut", "Saw"}, {"Pack", "Bench"}}));
}

TEST_F(Deletion, TheSelectionGoesOnlyAfterOkAndTakesItsStationsAndNodes)
{
    // At 20 pixels a cell the band spans cells 5.5 to 12.5 across and 2 to 9.5 down: it takes in
    // Drill at (10, 3) and N1 at (6, 8), but neither Saw at 2 nor Bench at 18.
    DragOnFloor({110, 40}, {250, 190});
    ASSERT_EQ(Pane->SelectedStationElementList.size(), 1);
    ASSERT_EQ(Pane->SelectedNodeElementList.size(), 1);

    Desktop().answers.enqueue(app::MessageBox::Button::Secondary);
    app::Tasks::Spawn(Pane, Pane->DeleteAllSelectedElement());
    Settle();
    EXPECT_EQ(Asked(), QStringList{app::Texts::Get("StationElement__DeleteSelectedAllMessage")});
    EXPECT_EQ(Project->Layouts()[0]->Stations().Count(), 3);
    EXPECT_EQ(Pane->SelectedStationElementList.size(), 1);
    // Enter, pressed out of habit, keeps the selection's stations.
    Desktop().pressEnter = true;
    // The queued answer was used up by the first question, so Enter alone decides this one.
    app::Tasks::Spawn(Pane, Pane->DeleteAllSelectedElement());
    Settle();
    ASSERT_EQ(Asked().size(), 2);
    EXPECT_EQ(Project->Layouts()[0]->Stations().Count(), 3);
    EXPECT_EQ(Project->Layouts()[0]->Nodes().Count(), 1);
    Desktop().pressEnter = false;

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    app::Tasks::Spawn(Pane, Pane->DeleteAllSelectedElement());
    Settle();
    EXPECT_EQ(Project->Layouts()[0]->Stations().Count(), 2);
    EXPECT_TRUE(Project->Layouts()[0]->Nodes().IsEmpty());
    // The lists must be emptied too, or they would go on naming elements whose objects have left
    // the floor.
    EXPECT_TRUE(Pane->SelectedStationElementList.isEmpty());
    EXPECT_TRUE(Pane->SelectedNodeElementList.isEmpty());
}

TEST_F(Deletion, ASelectionIsRefusedWhenAnyOfItsNodesLiesOnTheRouteOfAStaticTransport)
{
    // The node is not the element whose menu asks: every selected one is checked.
    const Ref<models::Node> node = Project->Layouts()[0]->Nodes()[0];
    // The route holds just N1, the one node on the floor; Drill, selected with it below, is on no
    // static route.
    const auto work = MakeRef<models::TransportWork>();
    work->RouteItems().Add(node);
    const auto transport = MakeRef<models::StaticTransportActivity>();
    transport->TransportWorks().Add(work);
    Project->Layouts()[0]->StaticTransportActivities().Add(transport);
    DragOnFloor({110, 40}, {250, 190});
    ASSERT_EQ(Pane->SelectedNodeElementList.size(), 1);

    // OK stands ready, so if the deletion went on to ask for confirmation it would go through and
    // the counts below would show it.
    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    app::Tasks::Spawn(Pane, Pane->DeleteAllSelectedElement());
    Settle();
    EXPECT_EQ(Asked(), QStringList{app::Texts::Get("NodeElement__StaticTransDeleteMessage")});
    // The refusal covers the whole selection: Drill stays as well, and with it all three arcs.
    EXPECT_EQ(Project->Layouts()[0]->Stations().Count(), 3);
    EXPECT_EQ(Project->Layouts()[0]->Nodes().Count(), 1);
    EXPECT_EQ(Pane->GetArcLinkElements().size(), 3u);
}

} // namespace
} // namespace quorvik::testing
