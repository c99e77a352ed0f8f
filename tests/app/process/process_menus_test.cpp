/*
 * Drives the process diagram's context menus, highlighting, module boxes and box limit through
 * real mouse events, then checks the model, the boxes and the address launcher. The fixture base
 * opens a project pane, turns canvas points into viewport points and picks menu entries by their
 * text. Tests change the model first and then open the pane or rebuild the diagram, since what is
 * drawn reflects the model at that moment. The last tests also bring in the floor plan, where
 * pointing at or selecting something on one side affects the other.
 */
#include "app/controls/dialog_floating_content.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/process/edit_hyperlink_dialog.h"
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane_fixture.h"
#include "base/rounding.h"

#include <QApplication>

namespace quorvik::testing {
namespace {

using models::OptionalText;

/// Flow: Cut → Bore → Sand → Cut (a cycle) and a loose Oil; Flow2: Paint.
class Menus : public ProcessPaneTest
{
protected:
    // Leaves Cut, Bore, Sand and Oil in one row at X 0, 200, 400 and 600, with Paint 200 below the
    // row, so that no two boxes share a place and a click on a centre meets one box only.
    Menus()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Step("Sand", "Sander", 5);
        // Oil is added straight to the flow rather than as a step, so it gets neither a station
        // nor an activity nor a link to its neighbours.
        factory.Build()->ProductionProcesses()[0]->Processes().AddNew("Oil");
        factory.Product("Stool").Step("Paint", "Booth", 20);
        factory.ProcessNamed("Sand").Connect(factory.ProcessNamed("Cut"));
        double x = 0;
        for (const char* name : {"Cut", "Bore", "Sand", "Oil"}) {
            factory.ProcessNamed(name).SetX(x);
            x += 200;
        }
        factory.ProcessNamed("Paint").SetY(200);
    }

    // Relies on the factory handing out the same project on each Build, so a change made here
    // shows up in the pane that was opened from it.
    models::Project& project() const { return *factory.Build(); }
    test::FactoryBuilder factory{"Line"};
};

TEST_F(Menus, TheProcessMenuOffersWhatTheProcessAllows)
{
    models::Process& oil = factory.ProcessNamed("Oil");
    const auto sheet = oil.Hyperlinks().AddNew();
    sheet->Href = "https://example.com/oil";
    sheet->Name = "Data sheet";
    oil.Hyperlinks().AddNew()->Name = "Nowhere";
    Open(factory.Build());

    QMenu* menu = RightClick(Centre(*Box("Oil")));
    ASSERT_NE(menu, nullptr);
    const QStringList entries = Entries(menu);
    // The associate entries would otherwise come first, as they do when a station is selected on
    // the floor plan; here creating a box leads the menu.
    EXPECT_EQ(entries.front(), app::Texts::Get("ProcessPane__CreateBefore")) << "no stations, no activities";
    EXPECT_TRUE(entries.contains(QStringLiteral("Data sheet")));
    EXPECT_FALSE(entries.contains(app::Texts::Get("ProcessPane__ShowMaterialFlowWithSelectedElementWork")));
    for (QAction* action : menu->actions()) {
        if (action->text() == QStringLiteral("Nowhere")) {
            EXPECT_FALSE(action->isEnabled()) << "a link without an address";
        }
    }
    ChooseText(menu, QStringLiteral("Data sheet"));
    ASSERT_EQ(Desktop().openedUrls.count(), 1);
    EXPECT_EQ(Desktop().openedUrls.front(), QUrl(QStringLiteral("https://example.com/oil")));

    // A loaded project may hold any address: only a web address reaches the launcher.
    Box("Oil")->OpenHyperlnk_Click(QStringLiteral("file:///etc/passwd"));
    Box("Oil")->OpenHyperlnk_Click(QStringLiteral("javascript:alert(1)"));
    EXPECT_EQ(Desktop().openedUrls.count(), 1);

    // Create after asks for a box beyond the lower right corner and links to it.
    app::ProcessElement& box = *Box("Oil");
    // The middle of the new box belongs 100 beyond the right edge, so half a default width is
    // taken off to get its left edge, and the pane's offset is removed to get from canvas to model
    // coordinates. It is worked out before the menu is used, from the box as it stood when asked.
    const double x = box.X + box.H + 100 - app::ProcessElement::DefaultHorizontal / 2 - Pane().OffsetLeft;
    Choose(RightClick(Centre(box)), "ProcessPane__CreateAfter");
    // The flow held four processes before the new one, hence the number in the name.
    app::ProcessElement* after = Box("Process4");
    ASSERT_NE(after, nullptr);
    // The model keeps positions to two decimals, with halves rounded to even, so the expected
    // value needs the same rounding.
    EXPECT_DOUBLE_EQ(after->MyProcess->X(), RoundHalfEven(x, 2));
    EXPECT_EQ(app::ProcessFlowEdits::GetDestination(oil), List<Ptr<models::Process>>{after->MyProcess});
}

TEST_F(Menus, CreateBeforeLinksANewBoxUpAndLeftOfTheBox)
{
    Open(factory.Build());
    app::ProcessElement& oil = *Box("Oil");
    // Mirrors the sum for creating after: the middle of the new box lies 100 left of this box's
    // left edge.
    const double x = oil.X - 100 - app::ProcessElement::DefaultHorizontal / 2 - Pane().OffsetLeft;
    Choose(RightClick(Centre(oil)), "ProcessPane__CreateBefore");
    app::ProcessElement* before = Box("Process4");
    ASSERT_NE(before, nullptr);
    EXPECT_DOUBLE_EQ(before->MyProcess->X(), RoundHalfEven(x, 2));
    // The link runs from the new box to Oil, the reverse of creating after, where Oil is the
    // source.
    EXPECT_EQ(app::ProcessFlowEdits::GetDestination(*before->MyProcess),
              List<Ptr<models::Process>>{Share<models::Process>(factory.ProcessNamed("Oil"))});
}

TEST_F(Menus, ANewBoxOutsideTheViewIsBroughtIntoSight)
{
    Open(factory.Build());
    const QRect view = Pane().Scroller()->viewport()->rect();
    // Maps the box from the scene into viewport coordinates before comparing. The whole rectangle
    // must fit, so a box cut off at the edge counts as not shown.
    const auto shown = [&](const app::ProcessElement& box) {
        return view.contains(Pane().Scroller()->mapFromScene(box.sceneBoundingRect()).boundingRect());
    };
    // Each box of a chain lies below and right of the one before, so a chain grown from the last box leaves the view.
    for (int made = 0; made < 8; ++made) {
        // A new box is appended to the list, so the last entry is both the one to grow from and,
        // after the choice, the one just made.
        app::ProcessElement* last = Pane().ProcessBoxes().back();
        Choose(RightClick(Centre(*last)), "ProcessPane__CreateAfter");
        ASSERT_NE(Pane().ProcessBoxes().back(), last);
        EXPECT_TRUE(shown(*Pane().ProcessBoxes().back())) << made;
    }
    // Now boxes are added in the other direction, each time from Cut, so the view must also follow
    // up and to the left.
    for (int made = 0; made < 8; ++made) {
        app::ProcessElement* first = Box("Cut");
        Choose(RightClick(Centre(*first)), "ProcessPane__CreateBefore");
        EXPECT_TRUE(shown(*Pane().ProcessBoxes().back())) << made;
    }
}

TEST_F(Menus, EditLinksEditsTheProcesssOwnListAndANamedLinkOpensFromTheMenu)
{
    models::Process& oil = factory.ProcessNamed("Oil");
    Open(factory.Build());
    Choose(RightClick(Centre(*Box("Oil"))), "ProcessPane__EditHyperlink");
    auto* frame = qobject_cast<app::DialogFloatingContent*>(projectPane->Hosted(QStringLiteral("MyEditHyperlink")));
    ASSERT_NE(frame, nullptr);
    auto* dialog = qobject_cast<app::EditHyperlinkDialog*>(frame->Content());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(frame->isVisible());
    // Compares addresses: the dialog works on the process's own list, not on a copy, so an added
    // link is in the model at once.
    EXPECT_EQ(dialog->TargetHyperlinks(), &oil.Hyperlinks());

    dialog->Add_Click(-1);
    Settle();
    ASSERT_EQ(oil.Hyperlinks().Count(), 1);
    EXPECT_EQ(QApplication::focusWidget(), dialog->HrefCell(0)->TextBox()) << "a new link takes the typing";
    Type(dialog->HrefCell(0)->TextBox(), QStringLiteral("https://a/b"));
    SavePicture(frame, QStringLiteral("process-hyperlink-dialog"));
    frame->ClosedWindow();
    Settle();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(oil.Hyperlinks()[0]->Name, std::string("a/b"));

    ChooseText(RightClick(Centre(*Box("Oil"))), QStringLiteral("a/b"));
    ASSERT_EQ(Desktop().openedUrls.count(), 1);
    EXPECT_EQ(Desktop().openedUrls.front(), QUrl(QStringLiteral("https://a/b")));
}

TEST_F(Menus, SelectingDownstreamFollowsACycleOnceAndSelectAllTakesEveryFlow)
{
    app::ProcessPane& pane = Open(factory.Build());
    Choose(RightClick(Centre(*Box("Bore"))), "ProcessPane__SelectTheRelevantElementWorkFromHere");
    List<std::string> selected;
    for (const auto& box : pane.SelectedProcessElementList)
        selected.push_back(models::OrEmpty(box->MyProcess->Name()));
    // From Bore the links lead to Sand, then Cut, then back to Bore, where the walk has to stop.
    // The list comparison also fixes the order, which is not the order of the walk.
    EXPECT_EQ(selected, (List<std::string>{"Bore", "Cut", "Sand"}));
    EXPECT_FALSE(Box("Oil")->IsSelect());

    // Oil itself is not selected; the material flow entry appears because other boxes are. Without
    // a selection the same menu lacks it.
    QMenu* menu = RightClick(Centre(*Box("Oil")));
    EXPECT_TRUE(Entries(menu).contains(app::Texts::Get("ProcessPane__ShowMaterialFlowWithSelectedElementWork")));
    Choose(menu, "ProcessPane__SelectAllElementOperations");
    // Four boxes of the first flow and Paint from the second.
    EXPECT_EQ(pane.SelectedProcessElementList.Count(), 5);
    EXPECT_TRUE(Box("Paint")->IsSelect());
}

TEST_F(Menus, ThePaneMenuTogglesTheTitlesAndMakesNewFlowsWithFreeNames)
{
    app::ProcessPane& pane = Open(factory.Build());
    // Takes the name that a third flow would be given first, as two flows exist: Untitled2 is
    // refused and the count moves on to Untitled3.
    project().ProductionProcesses()[1]->SetName("Untitled2");
    // A point on the empty canvas away from the boxes, so the pane's own menu opens instead of
    // that of a process.
    QMenu* menu = RightClick({900, 600});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu).front(), app::Texts::Get("ProcessPane__HideProductionProcessList"));
    Choose(menu, "ProcessPane__HideProductionProcessList");
    EXPECT_FALSE(pane.ProductionProcessTitleList()->isVisible());
    EXPECT_EQ(Entries(RightClick({900, 600})).front(), app::Texts::Get("ProcessPane__ShowProductionProcessList"));
    // This menu was opened only to read its first entry, so it has to be closed before the next
    // right-click.
    OpenMenu()->close();
    Settle();

    Choose(RightClick({900, 600}), "ProcessPane__CreateProcess");
    ASSERT_EQ(project().ProductionProcesses().Count(), 3);
    EXPECT_EQ(project().ProductionProcesses().back()->Name(), OptionalText("Untitled3"))
        << "Untitled2 is taken, the count starts at the number of flows";
    EXPECT_EQ(pane.ColorIndex, 1);
    // The menu's closing keeps the selection through the click that dismissed it.
    EXPECT_TRUE(pane.ClearSelectedProcessCancelFlg);
}

TEST_F(Menus, AStationsProcessesLightUpWhileThePointerRestsOnIt)
{
    // Set before opening, so that the second flow is drawn as one collapsed box and Paint has no
    // box of its own.
    project().ProductionProcesses()[1]->SetVisibility(models::VisibilityEx::Single);
    app::ProcessPane& pane = Open(factory.Build());
    const List<WeakRef<models::Process>> performed{Share<models::Process>(factory.ProcessNamed("Cut")),
                                                   Share<models::Process>(factory.ProcessNamed("Bore")),
                                                   Share<models::Process>(factory.ProcessNamed("Paint"))};
    // Paint is in the list only to reach the collapsed flow: its flow box lights up in its place.
    pane.Mapping_Station(performed, true);
    EXPECT_TRUE(Box("Cut")->IsHighlight());
    EXPECT_TRUE(Box("Bore")->IsHighlight());
    EXPECT_FALSE(Box("Sand")->IsHighlight());
    EXPECT_TRUE(pane.SingleBoxes().front()->IsHighlight()) << "a collapsed flow lights as a whole";
    SavePicture(projectPane, QStringLiteral("process-pane-highlights"));

    pane.ClearHighlightProcessElement();
    EXPECT_FALSE(Box("Cut")->IsHighlight());
    EXPECT_TRUE(pane.SingleBoxes().front()->IsHighlight()) << "the chart's clearing leaves flow boxes alone";
    // Flow boxes lose their light through this call with the same processes, not through the
    // general clearing above.
    pane.Mapping_Station(performed, false);
    EXPECT_FALSE(pane.SingleBoxes().front()->IsHighlight());

    // Pointing at a box is harmless without a floor plan; the frame turns red and back.
    Hover(Viewport(), Centre(*Box("Cut")));
    Hover(Viewport(), {900, 600});
}

TEST_F(Menus, AssociatingKeepsTheActivityOfAStationThatStays)
{
    models::Process& cut = factory.ProcessNamed("Cut");
    // Holding a reference keeps the object alive, so the later check really compares identity and
    // not a new activity at a reused address.
    const Ref<models::StationActivity> kept = Share<models::StationActivity>(factory.ActivityOf("Cut"));
    // A value set on the activity itself, which would be lost if associating removed the activity
    // and made a new one.
    kept->SetWorktime(17.5);
    factory.AlsoAt("Lathe", 4);
    models::Station& saw = factory.StationNamed("Saw");
    models::Station& drill = factory.StationNamed("Drill");

    // The stations passed are the complete new set: Saw stays, Drill is added and Lathe, not being
    // named, drops out.
    app::ProcessFlowEdits::AssociateProcess(project(), cut, {saw, drill});
    List<std::string> stations;
    for (const auto& activity : project().StationActivities())
        if (activity->Process().Get() == &cut)
            stations.push_back(models::OrEmpty(activity->Station()->Name()));
    EXPECT_EQ(stations, (List<std::string>{"Saw", "Drill"})) << "the lathe no longer cuts";
    EXPECT_TRUE(project().StationActivities().Contains(kept)) << "the saw's activity is the same object";
    EXPECT_EQ(kept->Worktime(), std::optional(17.5));
}

TEST_F(Menus, ModuleBoxesStandBesideTheProcessTheyMapAndKeepTheirPlace)
{
    // The module stands for a second project. The mapping joins its process Press to Bore in this
    // project, with the asset view naming the process on this side.
    const auto other = MakeRef<models::Project>("Supplier");
    const auto otherFlow = other->ProductionProcesses().AddNew("Parts");
    const auto press = otherFlow->Processes().AddNew("Press");
    const auto module = project().Modules().AddNew("Supply");
    module->SetProject(other);
    const auto view = project().AssetViews().AddNew();
    view->SetAsset(factory.ProcessNamed("Bore"));
    factory.ProcessNamed("Bore").SetY(300);
    const auto mapping = module->Mappings().AddNew();
    mapping->SetType(models::Mapping::MappingType::Inbound);
    mapping->SetAsset(press);
    mapping->SetView(view);

    app::ProcessPane& pane = Open(factory.Build());
    ASSERT_EQ(pane.ModuleBoxes().Count(), 1);
    app::ModuleProcessElement& box = *pane.ModuleBoxes().front();
    // Bore stands at (200, 300), so the module box starts 100 to its right and 100 above it.
    EXPECT_DOUBLE_EQ(box.X - pane.OffsetLeft, 300);
    EXPECT_DOUBLE_EQ(box.Y - pane.OffsetTop, 200);
    EXPECT_EQ(box.TextToolTip(), QStringLiteral("Type:Inbound\nIn : Supplier.Parts.Press\nOut : Line.Flow.Bore\n"));
    // Three links form the cycle and the fourth arrow is the mapping's.
    ASSERT_EQ(pane.Arrows().Count(), 4);

    // The drag of (40, 10) takes the box from (300, 200) to (340, 210). The place is stored in the
    // extended values of the flow it is attached to, and the rebuild below must read it back.
    Drag(Viewport(), Centre(box), Centre(box) + QPoint(40, 10));
    const auto& flow = *project().ProductionProcesses()[0];
    EXPECT_EQ(flow.ExtendedValue().FindNumber("moduleX"), std::optional(340.0));
    EXPECT_EQ(flow.ExtendedValue().FindNumber("moduleY"), std::optional(210.0));
    pane.ProcessPane_Init();
    Settle();
    // The box is fetched from the pane again, because the rebuild may have replaced the one used
    // for the drag.
    EXPECT_DOUBLE_EQ(pane.ModuleBoxes().front()->X - pane.OffsetLeft, 340);

    // An equal mapping draws no arrow and does not place the box.
    mapping->SetType(models::Mapping::MappingType::Equal);
    pane.ProcessPane_Init();
    Settle();
    ASSERT_EQ(pane.ModuleBoxes().Count(), 1);
    EXPECT_EQ(pane.Arrows().Count(), 3);
    EXPECT_EQ(pane.ModuleBoxes().front()->ConnectProductionProcess, nullptr);
    EXPECT_EQ(pane.ModuleBoxes().front()->TextToolTip(), QString()) << "an equal mapping has no line";
    // An outbound mapping reads the other way round: from this project's process out to the module's.
    mapping->SetType(models::Mapping::MappingType::Outbound);
    EXPECT_EQ(app::ModuleToolTip(*module),
              QStringLiteral("Type:Outbound\nIn : Line.Flow.Bore\nOut : Supplier.Parts.Press\n"));
    mapping->SetType(models::Mapping::MappingType::Equal);

    // No box for a module that is switched off, nor for one whose flows are all empty.
    module->SetEnabled(false);
    pane.ProcessPane_Init();
    Settle();
    EXPECT_TRUE(pane.ModuleBoxes().IsEmpty());
    module->SetEnabled(true);
    // With the module on again, removing Press leaves its only flow empty, so this alone accounts
    // for the missing box.
    otherFlow->Processes().RemoveAt(0);
    pane.ProcessPane_Init();
    Settle();
    EXPECT_TRUE(pane.ModuleBoxes().IsEmpty());
}

TEST_F(ProcessPaneTest, BeyondAThousandBoxesFurtherExpandedFlowsAreDrawnCollapsed)
{
    struct Case
    {
        std::vector<int> processes;
        // Counts only the boxes of flows drawn process by process; collapsed flows are checked by
        // name instead.
        int boxes;
        std::vector<std::string> collapsed;
    };
    // The limit is tested once before each flow, so the flow that passes it is still drawn box by box.
    const Case cases[] = {
        {{600, 500, 2}, 1100, {"F3"}},
        {{1000, 1}, 1001, {}},
        {{1001, 1, 1}, 1001, {"F2", "F3"}},
    };
    // With 600, 500 and 2 processes, the count before the second flow is 600, so it is drawn and
    // brings 1100; the third is then collapsed. Exactly 1000 is still within the limit, so one
    // more flow is drawn, while 1001 collapses all that follow.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.boxes);
        const auto project = MakeRef<models::Project>("Big");
        for (const int count : test.processes) {
            const auto flow =
                project->ProductionProcesses().AddNew("F" + std::to_string(project->ProductionProcesses().Count() + 1));
            for (int i = 0; i < count; ++i)
                flow->Processes().AddNew("P" + std::to_string(i))->SetX(i % 40 * 100);
        }
        app::ProcessPane& pane = Open(project);
        EXPECT_EQ(pane.ProcessBoxes().Count(), test.boxes);
        std::vector<std::string> collapsed;
        for (app::SingleProcessElement* box : pane.SingleBoxes())
            collapsed.push_back(models::OrEmpty(box->MyProductionProcess->Name()));
        EXPECT_EQ(collapsed, test.collapsed);
        // Each flow keeps its title, whether expanded or collapsed.
        EXPECT_EQ(pane.TitleTexts().count(), static_cast<int>(test.processes.size()));
        // Opening makes a new pane for each case, so the old one goes first, and settling lets
        // pending events finish before the next is shown.
        delete projectPane;
        Settle();
    }
}

} // namespace
} // namespace quorvik::testing

#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"

namespace quorvik::testing {
namespace {

TEST_F(Menus, PointingAtAProcessLightsItsStationsAndPointingAtAStationLightsItsProcesses)
{
    Open(factory.Build());
    // Opening gives the diagram the full width; here the floor plan needs room too, and the reload
    // then fills it.
    projectPane->findChild<QSplitter*>(QStringLiteral("Editors"))->setSizes({400, 400});
    Settle();
    projectPane->ReloadAll();
    Settle();
    app::LayoutPane& layout = *projectPane->MyLayoutPane();
    const auto station = [&](const char* name) -> app::StationElement* {
        for (app::StationElement* element : layout.GetStationElements())
            if (element->MyStation()->Name() == OptionalText(name))
                return element;
        return nullptr;
    };
    // The lookup returns null for an unknown station, so this guards the dereferences that follow.
    ASSERT_TRUE(station("Saw") && station("Drill"));

    Hover(Viewport(), Centre(*Box("Cut")));
    EXPECT_TRUE(station("Saw")->IsHighlight());
    EXPECT_FALSE(station("Drill")->IsHighlight());
    // Only the way onward from Cut is drawn; the link from Sand back into Cut adds no second
    // arrow.
    ASSERT_EQ(layout.LinkStations.size(), 1u) << "an arrow from the saw to the drill, where Bore is done";
    // Moving to an empty spot ends the pointing, which must remove both the light and the arrow.
    Hover(Viewport(), {5, 5});
    EXPECT_FALSE(station("Saw")->IsHighlight());
    EXPECT_TRUE(layout.LinkStations.empty());

    // The station's own pointer handlers make these calls (the floor plan's tests drive them).
    app::StationElement& drill = *station("Drill");
    projectPane->Mapping_Station(&drill, true);
    EXPECT_TRUE(Box("Bore")->IsHighlight());
    EXPECT_FALSE(Box("Cut")->IsHighlight());
    projectPane->Mapping_Station(&drill, false);
    EXPECT_FALSE(Box("Bore")->IsHighlight());
}

TEST_F(Menus, TheMenuAssociatesAProcessWithTheStationsSelectedOnTheFloor)
{
    Open(factory.Build());
    projectPane->ReloadAll();
    Settle();
    app::LayoutPane& layout = *projectPane->MyLayoutPane();
    app::StationElement* drill = nullptr;
    for (app::StationElement* element : layout.GetStationElements())
        if (element->MyStation()->Name() == OptionalText("Drill"))
            drill = element;
    ASSERT_NE(drill, nullptr);
    // The selection is set directly, in place of clicks on the floor plan; the process menu reads
    // it when it opens.
    layout.SelectedStationElementList = {drill};

    QMenu* menu = RightClick(Centre(*Box("Cut")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu).mid(0, 3),
              (QStringList{app::Texts::Get("ProcessPane__Associate"), app::Texts::Get("ProcessPane__Disassociate"),
                           QStringLiteral("-")}));
    Choose(menu, "ProcessPane__Associate");
    List<std::string> stations;
    for (const auto& activity : project().StationActivities())
        if (activity->Process().Get() == &factory.ProcessNamed("Cut"))
            stations.push_back(models::OrEmpty(activity->Station()->Name()));
    // Associating replaces the stations, so Saw, where Cut was done before, is gone.
    EXPECT_EQ(stations, List<std::string>{"Drill"});
    EXPECT_TRUE(layout.SelectedStationElementList.isEmpty());
    EXPECT_EQ(drill->MyActivityList.Count(), 2) << "the drill's view knows it bores and cuts";

    // The selection was emptied by associating, yet the entry still works, since Cut now has an
    // activity to remove. Drill is left with Bore alone.
    Choose(RightClick(Centre(*Box("Cut"))), "ProcessPane__Disassociate");
    EXPECT_EQ(drill->MyActivityList.Count(), 1);
}

} // namespace
} // namespace quorvik::testing
