/*
 * Edits the stops of a static transport activity through the transport work dialog and checks what
 * is shown, routed and written back. Open hands the activity to the host and shows the dialog,
 * which keeps its working copy of the stops in RoutingInfoList. Changing the stops starts a new
 * route search, so the tests call WaitForRoutes before they rely on routes. UpdateButton_Click is
 * the step that carries the rows into the activity's TransportWorks; until then the activity keeps
 * its old stops. A leg's route belongs to the stop it leaves from, so the last stop has none.
 */
#include "app/controls/texts.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/production/subdialog/transport_activity_control_dialog.h"
#include "app/production/subdialog/transport_work_dialog.h"
#include "subdialog_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>

namespace quorvik::testing {
namespace {

using app::Routing;
using app::TransportWorkDialog;

class TransportWork : public SubDialogTest
{
protected:
    void SetUp() override { OpenHall(); }

    // The toggle takes no argument, so the activity has to be set on the host before it. The
    // dialog is returned after its first search has ended, so a test can read candidates and
    // distances at once.
    TransportWorkDialog* Open(const Ref<models::StaticTransportActivity>& activity)
    {
        Host->ActiveStaticTransportActivity = activity;
        Host->ToggleTransportWork();
        auto* dialog = Hosted<TransportWorkDialog>("MyTransportWork");
        WaitForRoutes(dialog);
        return dialog;
    }
    // Waits up to 20 seconds while events keep running, which lets search results reach the
    // dialog. A timeout marks the test as failed but does not stop it, as EXPECT_TRUE is not
    // fatal.
    static void WaitForRoutes(TransportWorkDialog* dialog)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->IsSearching(); }, 20000));
        Settle();
    }
    // Reads the dialog's own rows rather than the activity, so stops that are not yet written are
    // included, in list order.
    static QStringList Names(const TransportWorkDialog& dialog)
    {
        QStringList names;
        for (const auto& row : dialog.RoutingInfoList)
            names << row->Name();
        return names;
    }
    // Selects exactly the named locations. The old selection is cleared first, and
    // QItemSelectionModel::Select then adds to the picks made so far instead of replacing them. A
    // name that is not in the list is passed over without a failure, so a misspelt name shows up
    // later as a missing stop.
    static void PickLocations(TransportWorkDialog& dialog, const QStringList& names)
    {
        Named<QListWidget>(dialog, "ListBox_Location")->clearSelection();
        for (const QString& name : names)
            for (int row = 0; row < Named<QListWidget>(dialog, "ListBox_Location")->count(); ++row)
                if (Named<QListWidget>(dialog, "ListBox_Location")->item(row)->text() == name)
                    Named<QListWidget>(dialog, "ListBox_Location")
                        ->selectionModel()
                        ->select(Named<QListWidget>(dialog, "ListBox_Location")->model()->index(row, 0),
                                 QItemSelectionModel::Select);
    }
    // The centre is in scene coordinates, which is what the tests pass on to ClickOnFloor. The
    // node needs an element on the pane.
    QPointF CentreOf(const models::Node& node) const
    {
        return Pane->GetNodeElement(&node)->sceneBoundingRect().center();
    }
};

// The node "Far" sits in a second layout that is added before the dialog opens, so its absence
// from the list comes from the layout it belongs to and not from the time it was added.
TEST_F(TransportWork, TheLocationsAreThePortsAndNodesOfTheFirstLayout)
{
    auto second = MakeRef<models::Layout>();
    second->Nodes().Add(MakeRef<models::Node>(std::string("Far")));
    Project->Layouts().Add(second);
    TransportWorkDialog* dialog = Open(Transport({NodeNamed("N2")}, {}));
    QStringList shown;
    for (int row = 0; row < Named<QListWidget>(dialog, "ListBox_Location")->count(); ++row)
        shown << Named<QListWidget>(dialog, "ListBox_Location")->item(row)->text();
    // The whole list is compared, so the order counts too: ports first, written as station and
    // port with a dot between, then the nodes.
    EXPECT_EQ(shown, QStringList({"F1.P1", "F2.P2", "N1", "N2", "N3"}));

    // One stop: no search, no candidates, no distance.
    EXPECT_EQ(Names(*dialog), QStringList({"N2"}));
    EXPECT_TRUE(dialog->RoutingInfoList[0]->Candidate.empty());
    EXPECT_EQ(Named<QLabel>(dialog, "TextBlock_TotalDistance")->text(), QString());
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_Routing")->currentRow(), 0);
}

// Three stops make two legs. Rows 0 and 1 stand for N1-N2 and N2-N3, and row 2 has nowhere to go.
TEST_F(TransportWork, TheSearchGivesEachLegItsRoutesAndTheLastStopNone)
{
    TransportWorkDialog* dialog = Open(Transport({NodeNamed("N1"), NodeNamed("N2"), NodeNamed("N3")}, {}));
    ASSERT_EQ(dialog->RoutingInfoList.size(), 3u);
    const app::RoutingInfo& first = *dialog->RoutingInfoList[0];
    ASSERT_FALSE(first.Candidate.empty());
    EXPECT_EQ(first.Text(), first.Candidate.front().Text) << "first results choose the shortest route";
    ASSERT_TRUE(first.RouteItems);
    EXPECT_EQ(first.RouteItems->size(), first.Candidate.front().RouteItems.size());
    EXPECT_TRUE(dialog->RoutingInfoList[2]->Candidate.empty());
    // The first leg is 10 and the total below is 20, so the second leg has to add the other 10.
    EXPECT_DOUBLE_EQ(first.Distance(), 10);
    EXPECT_EQ(
        dialog->TotalDistance(),
        app::Texts::Get("TransportWorkDialog__TotalDistance").replace(QStringLiteral("{0}"), QStringLiteral("20")) +
            QStringLiteral("m"));
    EXPECT_EQ(Named<QLabel>(dialog, "TextBlock_TotalDistance")->text(), dialog->TotalDistance());
    // The route chooser is a widget set into the table cell, not item text, so it is fetched with
    // cellWidget and cast. A row without a combo box gives null, which the ASSERT stops on.
    const auto* chooser = qobject_cast<QComboBox*>(
        Named<QTableWidget>(dialog, "DataGrid_Routing")->cellWidget(0, TransportWorkDialog::ColumnRoute));
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->currentText(), *first.Text());
}

// setResults returns true when the row already holds the same results and false when it had to
// take new ones. The steps go from a choice still offered, to a choice no longer offered, to no
// results at all.
TEST_F(TransportWork, ResultsThatAreTheSameChangeNothingAndOthersKeepTheChoice)
{
    TransportWorkDialog* dialog = Open(Transport({NodeNamed("N1"), NodeNamed("N3")}, {}));
    app::RoutingInfo& row = *dialog->RoutingInfoList[0];
    // This has to be a copy: setResults replaces the row's candidates, and found is needed again
    // afterwards.
    const std::vector<Routing> found = row.Candidate;
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(dialog->setResults(0, found, std::nullopt));

    const QString chosen = *row.Text();
    // The chosen route now stands second in the list. That the text stays the same shows that the
    // choice follows the route's text and not its index, which would now give "elsewhere".
    std::vector<Routing> other = {Routing(1, {}, QStringLiteral("elsewhere"), 3, {}), found.front()};
    EXPECT_FALSE(dialog->setResults(0, other, std::nullopt));
    EXPECT_EQ(row.Text(), chosen) << "a choice that is still offered stays";
    EXPECT_EQ(row.Candidate.size(), 2u);

    // With no candidate under the kept text, the row has no route to measure and its distance
    // reads 0.
    other = {Routing(1, {}, QStringLiteral("elsewhere"), 3, {})};
    EXPECT_FALSE(dialog->setResults(0, other, std::nullopt));
    EXPECT_EQ(row.Text(), chosen) << "the choice stays, though no route of that name is offered now";
    EXPECT_EQ(row.Distance(), 0);

    // Having no results differs from having other results: here the choice is dropped as well, and
    // the total becomes an empty text rather than a zero.
    EXPECT_FALSE(dialog->setResults(0, std::nullopt, std::nullopt));
    EXPECT_TRUE(row.Candidate.empty());
    EXPECT_FALSE(row.RouteItems);
    EXPECT_FALSE(row.Text());
    EXPECT_EQ(dialog->GetTotalDistance(), QString());
}

// Follows one list of stops through insert, append, move and remove. Each step starts from the
// order the step before it left, so a change to one step shifts the expected names of those after
// it.
TEST_F(TransportWork, SelectInsertsAfterTheSelectedStopAndTheMenuMovesStops)
{
    TransportWorkDialog* dialog = Open(Transport({NodeNamed("N1"), NodeNamed("N2"), NodeNamed("N3")}, {}));
    Named<QTableWidget>(dialog, "DataGrid_Routing")->selectRow(0);
    // The picks end up reversed. With N1 as the fixed insertion point, F1.P1 goes in right after
    // it, and F2.P2 then lands between the two.
    PickLocations(*dialog, {"F1.P1", "F2.P2"});
    dialog->SelectButton_Click();
    EXPECT_EQ(Names(*dialog), QStringList({"N1", "F2.P2", "F1.P1", "N2", "N3"}));
    EXPECT_TRUE(dialog->IsSearching()) << "a change of the stops searches again";
    WaitForRoutes(dialog);

    // Without this the row selected earlier could still serve as the insertion point, and N1 would
    // not go to the end.
    Named<QTableWidget>(dialog, "DataGrid_Routing")->clearSelection();
    PickLocations(*dialog, {"N1"});
    dialog->SelectButton_Click();
    EXPECT_EQ(Names(*dialog).last(), QStringLiteral("N1")) << "without a selected stop, appended; twice is fine";

    // The handler takes a position, not a row, so the middle of row 0 is worked out from the
    // table's visual rectangle.
    const QRect firstRow = Named<QTableWidget>(dialog, "DataGrid_Routing")
                               ->visualRect(Named<QTableWidget>(dialog, "DataGrid_Routing")->model()->index(0, 0));
    dialog->DataGrid_Routing_RightTapped(firstRow.center());
    QMenu* menu = Named<QMenu>(dialog, "RowMenu");
    ASSERT_TRUE(menu);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_FALSE(actions[0]->isEnabled()) << "the first stop cannot move up";
    EXPECT_TRUE(actions[1]->isEnabled());
    actions[1]->trigger();
    // Triggering an action from code does not close its menu as a click would, so it is closed by
    // hand.
    menu->close();
    EXPECT_EQ(Names(*dialog).mid(0, 2), QStringList({"F2.P2", "N1"}));
    WaitForRoutes(dialog);

    Named<QTableWidget>(dialog, "DataGrid_Routing")->clearSelection();
    // The stops are now F2.P2, N1, F1.P1, N2, N3, N1. Removing row 1 takes out the first N1, and
    // F1.P1 moves up into its place.
    Named<QTableWidget>(dialog, "DataGrid_Routing")->selectRow(1);
    dialog->DeselectButton_Click();
    EXPECT_EQ(Names(*dialog).mid(0, 2), QStringList({"F2.P2", "F1.P1"}));
    WaitForRoutes(dialog);
}

// An operation belongs to a stop and a part, so with three parts each stop carries three
// operations.
TEST_F(TransportWork, UpdateWritesTheStopsWithTheirOperationsAndNewStopsGetZeros)
{
    const auto activity =
        Transport({NodeNamed("N1"), NodeNamed("N3")}, {PartNamed("A"), PartNamed("B"), PartNamed("C")});
    activity->TransportWorks()[0]->Operations().Assign(
        {MakeRef<models::Operation>(), MakeRef<models::Operation>(), MakeRef<models::Operation>()});
    activity->TransportWorks()[0]->Operations()[1]->Load = 4;
    // Held as a reference so that the check after Update can compare identity: the stop must keep
    // this very operation, not an equal copy.
    const Ref<models::Operation> kept = activity->TransportWorks()[0]->Operations()[1];
    TransportWorkDialog* dialog = Open(activity);
    Named<QTableWidget>(dialog, "DataGrid_Routing")->selectRow(0);
    PickLocations(*dialog, {"N2"});
    dialog->SelectButton_Click();
    WaitForRoutes(dialog);

    // The user picks another route for the first leg, when there is one.
    app::RoutingInfo& first = *dialog->RoutingInfoList[0];
    ASSERT_FALSE(first.Candidate.empty());
    // Takes the last candidate. With a single candidate this is index 0, the route already chosen,
    // and the checks below still hold.
    dialog->ComboBox_SelectionChanged(0, static_cast<int>(first.Candidate.size()) - 1);
    EXPECT_EQ(first.Text(), first.Candidate.back().Text);
    EXPECT_EQ(activity->TransportWorks().Count(), 2) << "nothing is written before Update";

    dialog->UpdateButton_Click();
    Settle();
    const auto& works = activity->TransportWorks();
    ASSERT_EQ(works.Count(), 3);
    EXPECT_EQ(works[0]->Location().Get(), NodeNamed("N1").Get());
    EXPECT_EQ(works[1]->Location().Get(), NodeNamed("N2").Get());
    EXPECT_EQ(works[0]->Operations()[1], kept);
    ASSERT_EQ(works[1]->Operations().Count(), 3);
    EXPECT_EQ(works[1]->Operations()[0]->Load, 0);
    // The route written has to be the one picked by hand, not the first candidate that the search
    // had chosen.
    ASSERT_EQ(works[0]->RouteItems().Count(), static_cast<int>(first.Candidate.back().RouteItems.size()));
    EXPECT_EQ(works[0]->RouteItems().front().Get(), NodeNamed("N1").Get());
    EXPECT_FALSE(dialog->Frame().isVisible());
    // Update hides this dialog and leads back to the control dialog.
    EXPECT_TRUE(Hosted<app::TransportActivityControlDialog>("MyTransportActivityControl")->Frame().isVisible());
}

/// Each stop written holds the route from itself to the next stop, or none; the last stop holds none.
void ExpectEachStopItsOwnLeg(const models::ObjectList<models::TransportWork>& works)
{
    for (int stop = 0; stop < works.Count(); ++stop) {
        const auto& route = works[stop]->RouteItems();
        if (stop + 1 == works.Count()) {
            EXPECT_TRUE(route.IsEmpty()) << "the last stop goes nowhere";
        } else if (!route.IsEmpty()) {
            // An empty route between two stops is accepted here, so a test that needs a route
            // there has to check its length itself.
            EXPECT_EQ(route.front().Get(), works[stop]->Location().Get()) << "stop " << stop;
            EXPECT_EQ(route.back().Get(), works[stop + 1]->Location().Get()) << "stop " << stop;
        }
    }
}

TEST_F(TransportWork, UpdateAfterAnInsertedStopWritesEachLegsOwnRoute)
{
    // N1 to N3 runs by N2; once N2 is a stop of its own, the first leg ends there.
    const auto activity = Transport({NodeNamed("N1"), NodeNamed("N3")}, {});
    TransportWorkDialog* dialog = Open(activity);
    ASSERT_TRUE(dialog->RoutingInfoList[0]->RouteItems);
    // Records the state before the insertion: the first leg still ends at N3. If Update wrote this
    // old route, its end would not match the new second stop N2.
    ASSERT_EQ(dialog->RoutingInfoList[0]->RouteItems->back().Get(), NodeNamed("N3").Get());
    Named<QTableWidget>(dialog, "DataGrid_Routing")->selectRow(0);
    PickLocations(*dialog, {"N2"});
    dialog->SelectButton_Click();
    WaitForRoutes(dialog);
    dialog->UpdateButton_Click();
    Settle();
    const auto& works = activity->TransportWorks();
    ASSERT_EQ(works.Count(), 3);
    // The exact counts are asserted first because ExpectEachStopItsOwnLeg lets an empty route
    // pass.
    ASSERT_EQ(works[0]->RouteItems().Count(), 2) << "N1-N2";
    ASSERT_EQ(works[1]->RouteItems().Count(), 2) << "N2-N3";
    ExpectEachStopItsOwnLeg(works);
}

// N2 starts in the middle with a route to N3. Once it is last it must hold none, and N3, which had
// none, is now followed by N2.
TEST_F(TransportWork, AStopMovedToTheEndLeavesTheRouteItHadBehind)
{
    const auto activity = Transport({NodeNamed("N1"), NodeNamed("N2"), NodeNamed("N3")}, {});
    TransportWorkDialog* dialog = Open(activity);
    // Makes sure there is a route to leave behind; without one the test would pass without showing
    // anything.
    ASSERT_TRUE(dialog->RoutingInfoList[1]->RouteItems);
    dialog->MoveDownRoutingInfo(1);
    WaitForRoutes(dialog);
    EXPECT_EQ(Names(*dialog), QStringList({"N1", "N3", "N2"}));
    dialog->UpdateButton_Click();
    Settle();
    ASSERT_EQ(activity->TransportWorks().Count(), 3);
    ExpectEachStopItsOwnLeg(activity->TransportWorks());
}

TEST_F(TransportWork, PressingANodeOnTheFloorPicksItsLocationWhileTheDialogIsShown)
{
    TransportWorkDialog* dialog = Open(Transport({NodeNamed("N1")}, {}));
    ClickOnFloor(CentreOf(*NodeNamed("N2")));
    ASSERT_EQ(Named<QListWidget>(dialog, "ListBox_Location")->selectedItems().size(), 1);
    EXPECT_EQ(Named<QListWidget>(dialog, "ListBox_Location")->selectedItems().front()->text(), QStringLiteral("N2"));
    app::NodeElement* n2 = Pane->GetNodeElement(NodeNamed("N2").Get());
    EXPECT_EQ(dialog->SelectedElement.data(), n2);
    EXPECT_TRUE(n2->IsSelect());

    // Calls the selection directly with a port, to see the highlight pass from a node element to a
    // port element.
    dialog->SelectLocationList(PortNamed("F1", "P1"), nullptr);
    EXPECT_FALSE(n2->IsSelect()) << "one highlight at a time";
    EXPECT_TRUE(Pane->GetPortElement(PortNamed("F1", "P1").Get())->IsSelect());

    dialog->CancelButton_Click();
    Settle();
    EXPECT_FALSE(Pane->GetPortElement(PortNamed("F1", "P1").Get())->IsSelect());
    // Once the dialog is cancelled, a press on the floor must not reach its list. An older
    // selection may remain, so the check asks just that N3 was not picked.
    ClickOnFloor(CentreOf(*NodeNamed("N3")));
    EXPECT_TRUE(Named<QListWidget>(dialog, "ListBox_Location")->selectedItems().isEmpty() ||
                Named<QListWidget>(dialog, "ListBox_Location")->selectedItems().front()->text() !=
                    QStringLiteral("N3"));
}

} // namespace
} // namespace quorvik::testing
