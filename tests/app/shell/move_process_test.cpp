/*
 * Drives the dragging of process boxes onto stations, and the neighbouring link and arc gestures,
 * and checks what they leave behind. Some tests call the host's operations directly in the order a
 * gesture would: set the active process, start the move, change the message, apply it, end it.
 * Others send pointer and key events through the window, so that hit testing, modifiers and the
 * hand-over between the two views take part. Results are compared on several sides: the project's
 * list of station activities, the saved document, the list each station element carries, and the
 * text of the tooltip. The starting associations are Cut with Saw and Bore with Drill, and the
 * expected counts build on them.
 */
#include "app/controls/outline_text_block.h"
#include "app/controls/texts.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/floor_fixture.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/results/flow/custom_tool_tip.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

namespace quorvik::testing {
namespace {

class MoveProcess : public FloorTest
{
protected:
    // The position of Bore is set on the model before the project is opened and the process pane
    // reloaded, so the boxes already stand apart when a test first looks for them.
    MoveProcess()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
        // Off to the side of the stations, where arcs begin.
        factory.Node("N1", 2, 12);
        Ref<models::Project> project = factory.Build();
        // Side by side, as a user would have drawn them.
        factory.ProcessNamed("Bore").SetX(200);
        Open(project);
        Host->ProcessPane_ReloadPane();
        Settle();
    }

    // Finds the box by the name of its process and gives null when no box matches. The pointer
    // helpers dereference the result at once, so they need a name that exists.
    app::ProcessElement* Box(const std::string& name) const
    {
        for (app::ProcessElement* box : Host->MyProcessPane()->ProcessBoxes())
            if (box->MyProcess->Name() == models::OptionalText(name))
                return box;
        return nullptr;
    }

    /// The station activities that join the station and the process, in list order.
    std::vector<models::StationActivity*> Joining(const std::string& station, const std::string& process) const
    {
        // Matches by object identity, not by name or id, so the factory must still refer to the
        // very stations and processes of the open project. Two activities for the same pair are
        // both listed, which lets a test tell which of them was removed.
        std::vector<models::StationActivity*> found;
        for (const auto& activity : Project->StationActivities())
            if (activity->Station().Get() == &factory.StationNamed(station) &&
                activity->Process().Get() == &factory.ProcessNamed(process))
                found.push_back(activity.Get());
        return found;
    }

    // Reads the station element's own list, the side that is displayed, whereas Joining reads the
    // project. Tests check both because an association has to change in the two places together.
    // Empty entries are skipped.
    static bool Carries(const app::StationElement& station, const std::string& process)
    {
        for (const auto& carried : station.MyActivityList)
            if (carried && carried->Name() == models::OptionalText(process))
                return true;
        return false;
    }

    // Valid only while a move is under way, since the move element owns the text being read and is
    // gone once the move ends or is cancelled.
    QString Tip() const { return Host->ActiveMoveProcessElement->ToolTip->Text(); }

    // Gestures through the window, as the platform delivers them: the view that takes a press keeps the pointer.

    QWindow* Window() const { return Host->window()->windowHandle(); }
    // Takes the centre of a scene rectangle through viewport coordinates to window coordinates,
    // which the simulated events use. A centre scrolled out of the viewport would land on some
    // other widget, so that is reported. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    QPoint InWindow(const QGraphicsView& view, const QRectF& box) const
    {
        const QPoint inView = view.mapFromScene(box.center());
        EXPECT_TRUE(view.viewport()->rect().contains(inView));
        return view.viewport()->mapTo(Host->window(), inView);
    }
    QPoint BoxPoint(const std::string& name) const
    {
        // A box dragged beyond the view's edge scrolls it for as long as the gesture lingers there, which is up to the
        // machine: the box to press is brought into sight first, as a user would.
        QGraphicsView& view = *Host->MyProcessPane()->Scroller();
        // This may scroll the process view, so a point taken from a box earlier can be out of date
        // afterwards. The rectangle is therefore mapped after the scroll, not before.
        view.ensureVisible(Box(name)->sceneBoundingRect(), 0, 0);
        return InWindow(view, Box(name)->sceneBoundingRect());
    }
    QPoint StationPoint(const std::string& name) const
    {
        return InWindow(*Pane->Scroller(), Pane->GetStationElement(name)->sceneBoundingRect());
    }
    void PointerTo(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        // QTest::mouseMove takes no modifiers. The general call lets a move report Alt or Ctrl as
        // held, or as let go, which is what the cancelling tests depend on.
        QTest::mouseEvent(QTest::MouseMove, Window(), Qt::NoButton, modifiers, at);
    }
    /// Presses on the box, carries it in steps to the point and stops there, still pressed.
    void CarryBox(const std::string& box, QPoint to, Qt::KeyboardModifiers modifiers)
    {
        // The start is worked out here, after the caller has already fixed the end point, and
        // bringing the box into sight happens before the first move is sent.
        const QPoint from = BoxPoint(box);
        // The platform drops a move to where the pointer already is: come from beside the point.
        PointerTo(from + QPoint(2, 2), modifiers);
        PointerTo(from, modifiers);
        QTest::mousePress(Window(), Qt::LeftButton, modifiers, from);
        // Multiplying before dividing keeps rounding from adding up and makes the last step land
        // exactly on the target. For a distance of (0, 90) the offsets are 15, 30, 45, 60, 75 and
        // 90.
        for (int step = 1; step <= 6; ++step)
            PointerTo(from + (to - from) * step / 6, modifiers);
    }
    void LetGo(QPoint at, Qt::KeyboardModifiers modifiers)
    {
        // The point should be where the carry stopped. The modifiers are passed again because the
        // release event reports its own key state.
        QTest::mouseRelease(Window(), Qt::LeftButton, modifiers, at);
        Settle();
    }
    /// The station activities of the saved document as (station id, process id).
    std::vector<std::pair<std::string, std::string>> SavedActivities() const
    {
        // Going through the saved form shows that a change reaches the document as written, and
        // keeps the order, so whole lists can be compared before and after a gesture.
        std::vector<std::pair<std::string, std::string>> pairs;
        const models::Json saved = Saved();
        for (const auto& activity : saved["stationActivities"])
            pairs.emplace_back(activity.value("station", ""), activity.value("process", ""));
        return pairs;
    }

    // Kept as a member because the tests look up stations and processes through it long after the
    // project is built.
    test::FactoryBuilder factory{"Line"};
};

TEST_F(MoveProcess, DroppingAProcessOnAStationTogglesTheAssociationInTheListAndTheProject)
{
    app::ProcessElement* cut = Box("Cut");
    app::StationElement* drill = Pane->GetStationElement(std::string("Drill"));
    ASSERT_TRUE(cut && drill);
    // No pointer event has passed over the box here, so the active process and the pointer
    // position are set by hand before the move starts.
    Host->ActiveProcessElement = cut;
    Host->NowPointerPoint = QPointF(100, 60);

    Host->StartMoveProcessElement();
    ASSERT_TRUE(Host->ActiveMoveProcessElement);
    EXPECT_TRUE(Host->IsMovable());
    // The tooltip sits 5 to the right of and 5 below the pointer: (100, 60) gives (105, 65).
    EXPECT_EQ(Host->ActiveMoveProcessElement->ToolTip->pos(), QPoint(105, 65));
    EXPECT_EQ(Tip(), app::Texts::Get("ProjectPane__MoveProcessElement_TooltipMessage"));
    // A QPointer turns null when its object is destroyed, so it can show later that the tooltip
    // itself is gone and not merely the host's reference to it.
    QPointer<app::CustomToolTip> tip = Host->ActiveMoveProcessElement->ToolTip;

    // Stands for the pointer entering the station: it sets the text and also the station that the
    // following AddOrRemoveProcessToStation acts on.
    Host->ActiveMoveProcessElement->ChangeMessage(drill);
    EXPECT_EQ(Tip(), app::Texts::Format(app::Texts::Get("ProjectPane__MoveProcessElement_AssociateTooltipMessage"),
                                        {QStringLiteral("Drill"), QStringLiteral("Cut")}));
    // The association must be applied before the move is ended, because ending it clears the
    // active move element.
    Host->ActiveMoveProcessElement->AddOrRemoveProcessToStation();
    Host->EndMoveProcessElement();
    EXPECT_FALSE(Host->IsMovable());
    EXPECT_FALSE(Host->ActiveMoveProcessElement);
    Settle();
    EXPECT_FALSE(tip);
    ASSERT_EQ(Joining("Drill", "Cut").size(), 1u);
    EXPECT_TRUE(Carries(*drill, "Cut"));

    // The same gesture dissociates them, and says so before the release.
    Host->StartMoveProcessElement();
    Host->ActiveMoveProcessElement->ChangeMessage(drill);
    EXPECT_EQ(Tip(), app::Texts::Format(app::Texts::Get("ProjectPane__MoveProcessElement_ReleaseTooltipMessage"),
                                        {QStringLiteral("Drill"), QStringLiteral("Cut")}));
    Host->ActiveMoveProcessElement->AddOrRemoveProcessToStation();
    Host->EndMoveProcessElement();
    EXPECT_TRUE(Joining("Drill", "Cut").empty());
    EXPECT_FALSE(Carries(*drill, "Cut"));

    // Leaving the station and releasing over the bare floor changes nothing, but closes the attribute panes.
    Host->ShowStationAttribute(drill);
    Host->ShowProcessAttribute(cut->MyProductionProcess, cut->MyProcess, cut);
    ASSERT_TRUE(Host->GetVisibilityProcessAttribute());
    ASSERT_FALSE(Host->Hosted(QStringLiteral("MyStationAttributePane"))->isVisible()) << "one of them at a time";
    // Showing the process pane hid the station pane, so the station pane is opened again to have
    // one visible when the release should close it.
    Host->ShowStationAttribute(drill);
    ASSERT_TRUE(Host->Hosted(QStringLiteral("MyStationAttributePane"))->isVisible());
    const int activities = Project->StationActivities().Count();
    Host->StartMoveProcessElement();
    Host->ActiveMoveProcessElement->ChangeMessage(drill);
    // Stands for the pointer leaving the station. It restores the plain text and forgets the
    // target, so the next call finds nothing to associate.
    Host->ActiveMoveProcessElement->SetDefaultMessage();
    EXPECT_EQ(Tip(), app::Texts::Get("ProjectPane__MoveProcessElement_TooltipMessage"));
    Host->ActiveMoveProcessElement->AddOrRemoveProcessToStation();
    Host->EndMoveProcessElement();
    EXPECT_EQ(Project->StationActivities().Count(), activities);
    EXPECT_FALSE(Carries(*drill, "Cut"));
    EXPECT_FALSE(Host->GetVisibilityProcessAttribute());
    EXPECT_FALSE(Host->Hosted(QStringLiteral("MyStationAttributePane"))->isVisible());
}

TEST_F(MoveProcess, AnAltDragOfABoxOntoAStationAddsOneStationActivityAndTheSameGestureRemovesIt)
{
    // The list is kept whole, not just its size, so that the second gesture can be shown to
    // restore the same pairs in the same order.
    const auto before = SavedActivities();
    const QPoint drill = StationPoint("Drill");
    CarryBox("Cut", drill, Qt::AltModifier);
    ASSERT_TRUE(Host->ActiveMoveProcessElement);
    EXPECT_EQ(Tip(), app::Texts::Format(app::Texts::Get("ProjectPane__MoveProcessElement_AssociateTooltipMessage"),
                                        {QStringLiteral("Drill"), QStringLiteral("Cut")}));
    // The tooltip follows the pointer over the other editor.
    EXPECT_EQ(Host->ActiveMoveProcessElement->ToolTip->pos(), Host->mapFrom(Host->window(), drill) + QPoint(5, 5));
    // The override cursor exists only during the move. After the release the same call has to give
    // null, which shows that the cursor was handed back.
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    LetGo(drill, Qt::AltModifier);

    EXPECT_FALSE(Host->ActiveMoveProcessElement);
    EXPECT_FALSE(Host->IsMovable());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    auto after = SavedActivities();
    ASSERT_EQ(after.size(), before.size() + 1);
    // A new activity is appended, so it is the last pair in the saved list.
    EXPECT_EQ(after.back(), std::make_pair(*factory.StationNamed("Drill").Id(), *factory.ProcessNamed("Cut").Id()));
    EXPECT_TRUE(Carries(*Pane->GetStationElement(std::string("Drill")), "Cut"));

    // The station now carries Cut, so the same drag offers a release instead of an association.
    CarryBox("Cut", drill, Qt::AltModifier);
    EXPECT_EQ(Tip(), app::Texts::Format(app::Texts::Get("ProjectPane__MoveProcessElement_ReleaseTooltipMessage"),
                                        {QStringLiteral("Drill"), QStringLiteral("Cut")}));
    LetGo(drill, Qt::AltModifier);
    EXPECT_EQ(SavedActivities(), before);
    EXPECT_FALSE(Carries(*Pane->GetStationElement(std::string("Drill")), "Cut"));
}

TEST_F(MoveProcess, TheAKeyStartsTheDragAndLettingAltGoOnTheWayCancelsIt)
{
    const auto before = SavedActivities();
    const QPoint drill = StationPoint("Drill");
    // Alt let go before the release: the drag ends where it is and the release changes nothing.
    CarryBox("Cut", drill, Qt::AltModifier);
    ASSERT_TRUE(Host->ActiveMoveProcessElement);
    // No key release is sent: the move itself reports that Alt is up, and that is enough to
    // cancel. The point is shifted by one pixel because a move to the current position would be
    // dropped.
    PointerTo(drill + QPoint(1, 1));
    EXPECT_FALSE(Host->ActiveMoveProcessElement);
    LetGo(drill, {});
    EXPECT_EQ(SavedActivities(), before);

    // A plain drag carries nothing.
    CarryBox("Cut", drill, {});
    EXPECT_FALSE(Host->ActiveMoveProcessElement);
    LetGo(drill, {});
    EXPECT_EQ(SavedActivities(), before);

    // The host remembers the A key between its press and its release, so the drag below works
    // although its mouse events carry no modifiers.
    QTest::keyPress(Window(), Qt::Key_A);
    EXPECT_TRUE(Host->IsDragKeyDown());
    // Bore starts out on Drill only, so dropping it on Saw adds an association and does not toggle
    // one off.
    CarryBox("Bore", StationPoint("Saw"), {});
    ASSERT_TRUE(Host->ActiveMoveProcessElement);
    LetGo(StationPoint("Saw"), {});
    QTest::keyRelease(Window(), Qt::Key_A);
    EXPECT_FALSE(Host->IsDragKeyDown());
    EXPECT_EQ(SavedActivities().size(), before.size() + 1);
    EXPECT_EQ(Joining("Saw", "Bore").size(), 1u);
}

TEST_F(MoveProcess, TheBoxTipAndTheDropTextTellOfTheAKeyInEitherLanguage)
{
    // Many desktops move the window on an Alt-drag, so the A key is the gesture to learn.
    for (const auto& [language, key] : {std::pair{"en", "A key"}, std::pair{"ja", "A キー"}}) {
        app::Texts::Install(QString::fromLatin1(language));
        // Texts already placed on the boxes do not follow a new language by themselves in this
        // test: the pane is reloaded first, and the boxes are then looked up afresh.
        Host->ProcessPane_ReloadPane();
        Settle();
        EXPECT_TRUE(Box("Cut")->toolTip().contains(QString::fromUtf8(key))) << language;
        QTest::keyPress(Window(), Qt::Key_A);
        // A short carry of 30 downwards is enough to start the move and show its plain text, which
        // must name the key too.
        CarryBox("Cut", BoxPoint("Cut") + QPoint(0, 30), {});
        ASSERT_TRUE(Host->ActiveMoveProcessElement) << language;
        EXPECT_TRUE(Tip().contains(QString::fromUtf8(key))) << language << ": " << Tip().toStdString();
        // The box point is asked for again, so the release follows the box's present place if the
        // view has scrolled.
        LetGo(BoxPoint("Cut") + QPoint(0, 30), {});
        QTest::keyRelease(Window(), Qt::Key_A);
    }
    // The language is installed through a static call and outlives the fixture, so it is set back
    // for the tests that follow.
    app::Texts::Install(QStringLiteral("en"));
}

TEST_F(MoveProcess, AStationDeletedUnderThePointerLeavesNeitherItsLineNorItsProcessesLit)
{
    // Hovering the station lights the processes it carries and fills the info line. The pointer
    // then stays where it is, so no leave event can do the clearing: the deletion has to do it.
    PointerTo(StationPoint("Saw") + QPoint(1, 0));
    PointerTo(StationPoint("Saw"));
    ASSERT_TRUE(Box("Cut")->IsHighlight());
    ASSERT_TRUE(Named<QLabel>(Pane, "ElementInfo")->text().contains(QStringLiteral("Saw")));
    Pane->DeleteStation(factory.StationNamed("Saw"));
    Settle();
    EXPECT_FALSE(Box("Cut")->IsHighlight());
    EXPECT_EQ(Named<QLabel>(Pane, "ElementInfo")->text(), QString());
}

TEST_F(MoveProcess, ANameThatReachesPastItsStationsBoxTakesTheDropForTheStation)
{
    app::StationElement* drill = Pane->GetStationElement(std::string("Drill"));
    factory.StationNamed("Drill").SetDesc(models::OptionalText("Drill press with its long description"));
    // The name's extent comes from the drawn text, so the element is redrawn before its rectangles
    // are measured.
    drill->Redraw_ElementInfo();
    const QRectF box = drill->sceneBoundingRect();
    const QRectF name = drill->DisplayName()->sceneBoundingRect();
    // Makes sure that the strip beyond the box is wide enough. With more than 10 of overhang and a
    // strip starting 2 past the edge, its centre lies more than 6 outside the box, so only the
    // name can take the drop there.
    ASSERT_GT(name.right(), box.right() + 10);
    const QPoint past = InWindow(*Pane->Scroller(), QRectF(QPointF(box.right() + 2, name.top()), name.bottomRight()));

    CarryBox("Cut", past, Qt::AltModifier);
    ASSERT_TRUE(Host->ActiveMoveProcessElement);
    EXPECT_EQ(Tip(),
              app::Texts::Format(app::Texts::Get("ProjectPane__MoveProcessElement_AssociateTooltipMessage"),
                                 {QStringLiteral("Drill press with its long description"), QStringLiteral("Cut")}));
    LetGo(past, Qt::AltModifier);
    EXPECT_EQ(Joining("Drill", "Cut").size(), 1u);
}

TEST_F(MoveProcess, ARightPressStartsNoDragAndAReleaseOverBareFloorOnlyEndsIt)
{
    const auto before = SavedActivities();
    // The press is sent by hand because CarryBox uses the left button. Alt is held as well, so the
    // button is the one thing that differs from a gesture that would start a move.
    const QPoint cut = BoxPoint("Cut");
    PointerTo(cut, Qt::AltModifier);
    QTest::mousePress(Window(), Qt::RightButton, Qt::AltModifier, cut);
    EXPECT_FALSE(Host->ActiveMoveProcessElement);
    QTest::mouseRelease(Window(), Qt::RightButton, Qt::AltModifier, cut);
    // The box's own menu, which the platform opened for the right press.
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();
    // An open popup would take the pointer events of the next drag, so the menu has to be gone
    // before the box is carried.
    Settle();

    // Over the floor between the stations.
    const QPoint bare = (StationPoint("Saw") + StationPoint("Drill")) / 2;
    CarryBox("Cut", bare, Qt::AltModifier);
    ASSERT_TRUE(Host->ActiveMoveProcessElement);
    EXPECT_EQ(Tip(), app::Texts::Get("ProjectPane__MoveProcessElement_TooltipMessage"));
    LetGo(bare, Qt::AltModifier);
    EXPECT_FALSE(Host->ActiveMoveProcessElement);
    EXPECT_EQ(SavedActivities(), before);
}

TEST_F(MoveProcess, ACtrlDragFromABoxDrawsOneLinkAndACtrlClickSelectsOnceThroughThePane)
{
    app::ProcessPane& flow = *Host->MyProcessPane();
    QGraphicsView& view = *flow.Scroller();
    // A scrolled view keeps the layer that draws the rubber link over its whole viewport.
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + 10);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + 10);
    // Looking at direct children alone finds just the link layer, so the count also shows that no
    // second layer was laid over the viewport.
    const auto layers = view.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(layers.size(), 1);
    EXPECT_EQ(layers[0]->geometry(), view.viewport()->rect());

    const int processes = Project->ProductionProcesses()[0]->Processes().Count();
    const QPoint from = BoxPoint("Cut");
    // Straight below Cut, while Bore stands to the side at x 200, so the link ends over empty
    // space and not on another box.
    const QPoint to = from + QPoint(0, 90);
    CarryBox("Cut", to, Qt::ControlModifier);
    EXPECT_FALSE(Host->ActiveMoveProcessElement);
    ASSERT_TRUE(flow.ActiveLinkProcessElement);
    ASSERT_TRUE(flow.ActiveLinkProcessElement->HasLine());
    // The line is drawn in viewport coordinates, so the window point is mapped back before it is
    // compared.
    EXPECT_EQ(flow.ActiveLinkProcessElement->Line().p2(), QPointF(view.viewport()->mapFrom(Host->window(), to)));
    LetGo(to, Qt::ControlModifier);
    EXPECT_FALSE(flow.ActiveLinkProcessElement);
    EXPECT_FALSE(Host->IsMovable());
    // Letting go of the link over empty space creates one further process.
    EXPECT_EQ(Project->ProductionProcesses()[0]->Processes().Count(), processes + 1);

    app::ProcessElement* bore = Box("Bore");
    // The click is judged by a change from this state. If both the box and the pane handled it,
    // the selection would flip twice and end up as it began.
    const bool selected = bore->IsSelect();
    const QPoint at = BoxPoint("Bore");
    PointerTo(at + QPoint(2, 2), Qt::ControlModifier);
    PointerTo(at, Qt::ControlModifier);
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::ControlModifier, at);
    Settle();
    EXPECT_NE(bore->IsSelect(), selected);
    // A Ctrl-click without a drag must not count as a link, so the number of processes stays as
    // the drag left it.
    EXPECT_EQ(Project->ProductionProcesses()[0]->Processes().Count(), processes + 1);
}

TEST_F(MoveProcess, LettingCtrlGoDuringAnArcFromANodeForgetsEveryElementUnderThePointer)
{
    ASSERT_FALSE(Pane->NodeElements.isEmpty());
    app::NodeElement* node = Pane->NodeElements.first();
    const QPoint at = InWindow(*Pane->Scroller(), node->sceneBoundingRect());
    PointerTo(at + QPoint(1, 1), Qt::ControlModifier);
    PointerTo(at, Qt::ControlModifier);
    // Hovering makes the node the active element, and the press that follows starts the arc from
    // it.
    ASSERT_EQ(Host->ActiveNodeElement, node);
    QTest::mousePress(Window(), Qt::LeftButton, Qt::ControlModifier, at);
    PointerTo(at + QPoint(40, 40), Qt::ControlModifier);
    ASSERT_TRUE(Pane->ActiveArcLinkElement);
    EXPECT_TRUE(Host->IsMovable());

    // This move reports no Ctrl, which ends the arc while the button is still down. The remembered
    // elements and the key state must go with it, or the next gesture would start from a stale
    // element.
    PointerTo(at + QPoint(60, 60));
    EXPECT_FALSE(Pane->ActiveArcLinkElement);
    EXPECT_FALSE(Host->IsMovable());
    EXPECT_FALSE(Host->ActiveNodeElement);
    EXPECT_FALSE(Host->ActiveStationElement);
    EXPECT_FALSE(Host->ActiveProcessElement);
    EXPECT_EQ(Host->NowVirtualKey, Qt::NoModifier);
    // The button comes up after the arc was already cancelled, and that late release must not
    // start or finish anything.
    LetGo(at + QPoint(60, 60), {});
    EXPECT_FALSE(Host->IsMovable());
}

TEST_F(MoveProcess, OneDissociationRemovesOnlyTheFirstOfTwoEqualStationActivities)
{
    app::StationElement* saw = Pane->GetStationElement(std::string("Saw"));
    ASSERT_TRUE(saw && Carries(*saw, "Cut"));
    // The twin joins the same station and process as the existing activity and is added after it,
    // so the two differ only in identity and position.
    auto twin = MakeRef<models::StationActivity>();
    twin->SetStation(&factory.StationNamed("Saw"));
    twin->SetProcess(&factory.ProcessNamed("Cut"));
    Project->StationActivities().Add(twin);
    ASSERT_EQ(Joining("Saw", "Cut").size(), 2u);

    Host->ActiveProcessElement = Box("Cut");
    Host->StartMoveProcessElement();
    Host->ActiveMoveProcessElement->ChangeMessage(saw);
    Host->ActiveMoveProcessElement->AddOrRemoveProcessToStation();
    Host->EndMoveProcessElement();
    // The comparison is by pointer: the earlier activity is gone and the twin is the one left.
    EXPECT_EQ(Joining("Saw", "Cut"), std::vector<models::StationActivity*>{twin.Get()});
}

TEST_F(MoveProcess, TheDirectOperationsAddOnceAndRemoveEveryActivityOfTheProcess)
{
    app::ProcessElement* bore = Box("Bore");
    app::StationElement* drill = Pane->GetStationElement(std::string("Drill"));
    app::StationElement* saw = Pane->GetStationElement(std::string("Saw"));
    ASSERT_TRUE(bore && drill && saw);
    const int activities = Project->StationActivities().Count();
    // Bore is already on Drill. Unlike the drop, which toggles, this operation leaves an existing
    // association as it is.
    Host->AddProcessToStation(bore, drill);
    EXPECT_EQ(Project->StationActivities().Count(), activities);

    Host->AddProcessToStation(bore, saw);
    EXPECT_EQ(Joining("Saw", "Bore").size(), 1u);
    EXPECT_TRUE(Carries(*saw, "Bore"));

    // Takes Bore off Drill and Saw in one call. From a starting count n, the refused add leaves n,
    // the add to Saw gives n + 1, and removing both gives n - 1.
    Host->RemoveAllProcessToStation(bore);
    EXPECT_EQ(Project->StationActivities().Count(), activities - 1);
    EXPECT_TRUE(Joining("Drill", "Bore").empty());
    EXPECT_FALSE(Carries(*saw, "Bore"));
    EXPECT_FALSE(Carries(*drill, "Bore"));
    // Saw loses Bore but keeps Cut, so the removal goes by process and does not empty the station.
    EXPECT_TRUE(Carries(*saw, "Cut"));
}

} // namespace
} // namespace quorvik::testing
