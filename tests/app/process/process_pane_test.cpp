/*
 * Simulated mouse gestures drive the process diagram, and the tests compare the boxes and arrows
 * on the canvas with the processes and outputs in the model. What a drag does depends on its key
 * and starting point: plain moves a box or draws a selection band, Ctrl links from a box or zooms
 * from empty canvas, and Shift pans. Gestures take view points, so canvas positions go through At
 * or Centre first. After a direct change to the model the tests run ProcessPane_Init and Settle,
 * then look their boxes up again. A box's canvas position is its process's position plus the
 * pane's offsets.
 */
#include "app/process/process_pane_fixture.h"

#include "app/process/process_flow_edits.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QToolButton>

#include <set>

namespace quorvik::testing {
namespace {

using models::OptionalText;

// Returns a reference into the project, so the project has to outlive the result. The search goes
// on to later flows if one of the right name lacks the process, and it throws when none has it,
// which fails the calling test with the name that was sought.
const models::Process& processOf(const models::Project& project, const std::string& flow, const std::string& name)
{
    for (const auto& candidate : project.ProductionProcesses())
        if (candidate->Name() == OptionalText(flow))
            if (const auto process = models::FindByName(candidate->Processes(), name))
                return *process;
    throw std::runtime_error("no process " + flow + "." + name);
}

// Gives one entry per output, in output order. An output without a destination becomes an empty
// string instead of being skipped, so a comparison also notices outputs that lead nowhere.
List<std::string> destinationsOf(const models::Process& process)
{
    List<std::string> names;
    for (const auto& output : process.Outputs())
        names.push_back(output->Destination() ? models::OrEmpty(output->Destination()->Name()) : "");
    return names;
}

TEST_F(ProcessPaneTest, AFirstFlowIsDrawnLinkedAndSplitWithTheMouse)
{
    test::FactoryBuilder empty("Line");
    app::ProcessPane& pane = Open(empty.Build());
    ASSERT_TRUE(pane.ProcessBoxes().IsEmpty());

    Choose(RightClick({300, 200}), "ProcessPane__CreateProcess");
    ASSERT_EQ(Project().ProductionProcesses().Count(), 1);
    EXPECT_EQ(Project().ProductionProcesses().front()->Name(), OptionalText("Untitled0"));
    EXPECT_EQ(pane.TitleTexts(), QStringList{QStringLiteral("Untitled0")});
    app::ProcessElement* first = Box("Process0");
    ASSERT_NE(first, nullptr);
    // A box of the default size would be centred where the menu was opened.
    const QPointF defaultCentre(first->X + app::ProcessElement::DefaultHorizontal / 2,
                                first->Y + app::ProcessElement::DefaultVertical / 2);
    // One pixel of slack covers the rounding from canvas units to whole view pixels.
    EXPECT_LE((At(defaultCentre) - QPoint(300, 200)).manhattanLength(), 1);

    // A Ctrl-drag onto empty canvas makes the next process there, linked from the first.
    DragWith(Centre(*first), {600, 200}, Qt::ControlModifier);
    app::ProcessElement* second = Box("Process1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(destinationsOf(*first->MyProcess), List<std::string>{"Process1"});
    ASSERT_EQ(pane.Arrows().Count(), 1);
    EXPECT_FALSE(pane.Arrows().front()->useBrokenLine);

    // Inserting into the arrow puts a third process between them.
    const QPoint onArrow = (Centre(*first) + Centre(*second)) / 2;
    // The point halfway between the centres lies on the straight arrow and clear of both boxes, at
    // about (450, 200) here. On a box the right-click would not reach the arrow.
    QMenu* arrowMenu = RightClick(onArrow);
    ASSERT_NE(arrowMenu, nullptr);
    // A solid arrow offers both entries; the dashed arrow in
    // ArrowsFollowTheOutputsAndCrossingOnesAreDashed offers the deletion alone.
    EXPECT_EQ(Entries(arrowMenu), (QStringList{app::Texts::Get("LinkElement__CreateHere"), QStringLiteral("-"),
                                               app::Texts::Get("LinkElement__DeleteLink")}));
    Choose(arrowMenu, "LinkElement__CreateHere");
    ASSERT_NE(Box("Process2"), nullptr);
    EXPECT_EQ(pane.Arrows().Count(), 2);

    // Checks the links as they are stored, not as they are drawn. With the processes counted from
    // 0 in the order they were made, Process0 points to number 2 and Process2 to number 1, so the
    // chain runs 0, 2, 1. The references below point into this project, which must stay held until
    // the last check.
    const Ref<models::Project> saved = Reopened();
    const models::Process& process0 = processOf(*saved, "Untitled0", "Process0");
    const models::Process& process2 = processOf(*saved, "Untitled0", "Process2");
    ASSERT_EQ(process0.Outputs().Count(), 1);
    EXPECT_EQ(process0.Outputs().front()->DestValue(), OptionalText("Untitled0:2"));
    ASSERT_EQ(process2.Outputs().Count(), 1);
    EXPECT_EQ(process2.Outputs().front()->DestValue(), OptionalText("Untitled0:1"));
    EXPECT_TRUE(processOf(*saved, "Untitled0", "Process1").Outputs().IsEmpty());

    SavePicture(projectPane, QStringLiteral("process-pane-first-flow"));
}

TEST_F(TwoFlows, ANewProcessIsCentredOnItsPointAndACollapsedFlowMovesAsAWhole)
{
    app::ProcessPane& pane = Open(factory.Build());
    ASSERT_DOUBLE_EQ(pane.OffsetLeft, 1000);
    ASSERT_DOUBLE_EQ(pane.OffsetTop, 1000);
    // The point is given in canvas units, and the process stores the box's corner without the
    // offsets. 1100 - 1000 is 100, less half the box's width of 77.9 gives 61.05; 1050 - 1000 is
    // 50, less half its height of 32.6 gives 33.7.
    app::ProcessElement* added = pane.AddProcessElement(flow(0), Box("Cut")->MyColorStyle, 1100, 1050, nullptr);
    EXPECT_EQ(added->MyProcess->Name(), OptionalText("Process2"));
    EXPECT_DOUBLE_EQ(added->MyProcess->X(), 61.05);
    EXPECT_DOUBLE_EQ(added->MyProcess->Y(), 33.7);
    EXPECT_EQ(pane.GetProcessElement(added->MyProcess), added) << "a new box is mapped at once";
    added->SetIsHighlight(true);
    pane.ClearHighlightProcessElement();
    EXPECT_FALSE(added->IsHighlight()) << "the charts' clearing reaches the new box too";
    // The process is kept instead of its box, because the flow is collapsed next and its boxes
    // give way to a single one.
    const Ref<models::Process> process2 = added->MyProcess;

    flow(0).SetVisibility(models::VisibilityEx::Single);
    pane.ProcessPane_Init();
    Settle();
    ASSERT_EQ(pane.SingleBoxes().Count(), 1);
    // The drag below is given in view pixels and checked in canvas units; the two agree only at
    // zoom 1.
    ASSERT_DOUBLE_EQ(pane.ZoomFactor(), 1);
    app::SingleProcessElement& single = *pane.SingleBoxes().front();
    // Cut and Bore both stand at Y 0 and the new process at 33.7, so the tie for the highest place
    // has to fall to Cut.
    EXPECT_EQ(single.BaseProcess.Get(), &factory.ProcessNamed("Cut")) << "the product-free process highest up";

    // Each process of the flow shifts by the same (30, 40): Bore goes from 200 to 230, and the new
    // process from (61.05, 33.7) to (91.05, 73.7). Their distances from one another therefore
    // survive the move.
    Drag(Viewport(), Centre(single), Centre(single) + QPoint(30, 40));
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Cut").X(), 30);
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Cut").Y(), 40);
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Bore").X(), 230);
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Bore").Y(), 40);
    EXPECT_DOUBLE_EQ(process2->X(), 91.05);
    EXPECT_DOUBLE_EQ(process2->Y(), 73.7);
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Paint").X(), 0) << "the other flow stays";
}

TEST_F(TwoFlows, APaneShownForTheFirstTimeDrawsItsDiagram)
{
    // The pane is made and shown here directly instead of through Open, and stored in projectPane
    // because the fixture's helpers work on that pane.
    projectPane = Show(new app::ProjectPane(nullptr, factory.Build()), QSize(900, 1000));
    Settle();
    EXPECT_EQ(Pane().ProcessBoxes().Count(), 3);
    EXPECT_GT(Pane().ZoomFactor(), 0) << "the fit waited for the view to have its size";
    // The leftmost process stands at X 0, and a margin of 100 puts the origin at -100. The
    // tolerance is one view pixel expressed in canvas units, since scrolling moves by whole
    // pixels.
    EXPECT_NEAR(Pane().OriginX, -100, 1 / Pane().ZoomFactor());
    EXPECT_LE((At(QPointF(Box("Cut")->X, Box("Cut")->Y)) - QPoint(100, 100) * Pane().ZoomFactor()).manhattanLength(),
              2);
}

TEST_F(TwoFlows, TheFirstFitKeepsABorderAndTheMarginAndNeverZoomsIn)
{
    // A negative position forces the offsets to grow: left of 0 the usual offset of 1000 would
    // leave less than the wanted border.
    place("Cut", -400, -50);
    app::ProcessPane& pane = Open(factory.Build());
    // The leftmost box would stand at 600: the offsets grow until it stands at 1000.
    EXPECT_DOUBLE_EQ(pane.OffsetLeft, 1400);
    // The top offset grows by the same rule: -50 + 1050 is 1000.
    EXPECT_DOUBLE_EQ(pane.OffsetTop, 1050);
    EXPECT_DOUBLE_EQ(Box("Cut")->X, 1000);
    // Bore keeps its distance from Cut, as both use the enlarged offset: 200 + 1400 is 1600.
    EXPECT_DOUBLE_EQ(Box("Bore")->X, 1600);
    EXPECT_DOUBLE_EQ(pane.ZoomFactor(), 1);
    // The origin counts in process positions, not canvas positions: Cut's -400 less the margin of
    // 100 gives -500, and -50 less 100 gives -150 below.
    EXPECT_DOUBLE_EQ(pane.OriginX, -500) << "the content's corner shows the margin inside the view";
    EXPECT_DOUBLE_EQ(pane.OriginY, -150);
    EXPECT_EQ(pane.TextScrollScale()->text(), QString()) << "at 100 % the zoom is not shown";
    EXPECT_EQ(pane.TextUpperLeftPoint()->text(), QStringLiteral("-500.00,-150.00"));
    // A point of the view maps to the canvas through the view's scroll and zoom.
    EXPECT_EQ(At(QPointF(Box("Cut")->X, Box("Cut")->Y)), QPoint(100, 100));
}

TEST_F(TwoFlows, ArrowsFollowTheOutputsAndCrossingOnesAreDashed)
{
    // Bore belongs to the first flow and Paint to the second, so this output crosses between
    // flows. The link from Cut to Bore comes with the fixture and stays within one flow.
    factory.ProcessNamed("Bore").Connect(factory.ProcessNamed("Paint"));
    app::ProcessPane& pane = Open(factory.Build());
    ASSERT_EQ(pane.Arrows().Count(), 2);
    // Walks the pane's current arrows on each call, so it can still be used after ProcessPane_Init
    // has redrawn them. The result is null if no arrow starts at that process, and callers use it
    // unchecked, which is why the number of arrows is asserted first.
    const auto arrow = [&](const std::string& from) {
        for (app::LinkElement* link : pane.Arrows())
            if (link->SourceProcess->Name() == OptionalText(from))
                return link;
        // The cast gives both return statements the same type; a plain nullptr would keep the
        // compiler from deducing the lambda's result.
        return static_cast<app::LinkElement*>(nullptr);
    };
    EXPECT_FALSE(arrow("Cut")->useBrokenLine);
    EXPECT_TRUE(arrow("Bore")->useBrokenLine);
    EXPECT_EQ(arrow("Bore")->GetDestProcessElement(), Box("Paint"));
    EXPECT_EQ(Entries(RightClick((Centre(*Box("Bore")) + Centre(*Box("Paint"))) / 2)),
              QStringList{app::Texts::Get("LinkElement__DeleteLink")})
        << "a dashed arrow takes no new process";
    // The menu was opened only to read its entries. Left open, it would remain the active popup
    // during the redraw and the right-click that follow.
    QApplication::activePopupWidget()->close();

    // A collapsed destination: the arrow ends on its box.
    flow(1).SetVisibility(models::VisibilityEx::Single);
    pane.ProcessPane_Init();
    Settle();
    ASSERT_EQ(pane.Arrows().Count(), 2);
    // An expanded destination is reached through GetDestProcessElement, as above; a collapsed one
    // has no process box, so the arrow is asked for its floating content.
    EXPECT_EQ(arrow("Bore")->GetDestFloatingContent(), pane.SingleBoxes().front());

    SavePicture(projectPane, QStringLiteral("process-pane-collapsed"));

    // Deleting the arrow cuts the link.
    Choose(RightClick((Centre(*Box("Cut")) + Centre(*Box("Bore"))) / 2), "LinkElement__DeleteLink");
    EXPECT_EQ(pane.Arrows().Count(), 1);
    // An output that had merely lost its destination would show up as an empty string, so the
    // empty list proves that the output itself is gone.
    EXPECT_EQ(destinationsOf(factory.ProcessNamed("Cut")), List<std::string>{});
}

TEST_F(TwoFlows, ABandAddsToTheSelectionAndTheSelectionDragsTogether)
{
    // Paint stands 120 below Cut and Bore, so a band that starts 20 under Bore's lower edge can
    // touch the upper two without reaching it.
    place("Paint", 0, 120);
    app::ProcessPane& pane = Open(factory.Build());
    app::ProcessElement& cut = *Box("Cut");
    app::ProcessElement& bore = *Box("Bore");
    app::ProcessElement& paint = *Box("Paint");

    // A band from below right to above left that touches Cut and Bore but ends short of Paint.
    DragWith(At(QPointF(bore.X + 10, bore.Y + bore.V + 20)), At(QPointF(cut.X + 5, cut.Y - 20)));
    EXPECT_TRUE(cut.IsSelect());
    EXPECT_TRUE(bore.IsSelect());
    EXPECT_FALSE(paint.IsSelect());
    EXPECT_EQ(pane.CurrentRect(), nullptr);

    // A Ctrl-click adds Paint; a band over selected boxes keeps them.
    DragWith(Centre(paint), Centre(paint), Qt::ControlModifier);
    EXPECT_TRUE(paint.IsSelect());
    EXPECT_EQ(pane.SelectedProcessElementList.Count(), 3);
    DragWith(At(QPointF(cut.X - 20, cut.Y - 20)), At(QPointF(cut.X + 5, cut.Y + 5)));
    EXPECT_EQ(pane.SelectedProcessElementList.Count(), 3);

    // Dragging one moves all three, and their positions are stored rounded.
    Drag(Viewport(), Centre(cut), Centre(cut) + QPoint(25, 15));
    // Every selected process gets the full step of (25, 15), not only the one under the mouse: 0 +
    // 25, 200 + 25, and 120 + 15 for Paint's Y.
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Cut").X(), 25);
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Bore").X(), 225);
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Paint").Y(), 135);

    // The release that ended the drag keeps the selection; the next plain click clears it.
    Click(Viewport(), At(QPointF(cut.X - 50, cut.Y - 50)));
    EXPECT_EQ(pane.SelectedProcessElementList.Count(), 3);
    Click(Viewport(), At(QPointF(cut.X - 50, cut.Y - 50)));
    EXPECT_TRUE(pane.SelectedProcessElementList.IsEmpty());
    EXPECT_FALSE(cut.IsSelect());
}

TEST_F(TwoFlows, ACollapsedFlowInTheSelectionMovesWithTheProcessBoxes)
{
    flow(1).SetVisibility(models::VisibilityEx::Single);
    app::ProcessPane& pane = Open(factory.Build());
    app::SingleProcessElement& single = *pane.SingleBoxes().front();
    // Start and end are the same point, so this counts as a Ctrl-click and selects. The same key
    // with a real distance between the points would draw a link.
    DragWith(Centre(single), Centre(single), Qt::ControlModifier);
    EXPECT_TRUE(single.IsSelect());
    DragWith(Centre(*Box("Cut")), Centre(*Box("Cut")), Qt::ControlModifier);
    // Process boxes and collapsed flows are selected into two separate lists, and a group drag has
    // to move the members of both.
    ASSERT_EQ(pane.SelectedSingleProcessElementList.Count(), 1);
    ASSERT_EQ(pane.SelectedProcessElementList.Count(), 1);

    Drag(Viewport(), Centre(*Box("Cut")), Centre(*Box("Cut")) + QPoint(20, 10));
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Cut").X(), 20);
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Paint").X(), 20) << "the collapsed flow came along";
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Paint").Y(), 210);
    EXPECT_DOUBLE_EQ(factory.ProcessNamed("Bore").X(), 200) << "not selected";

    // Once one box meets its panel's edge the whole group stops there.
    Box("Cut")->X = 5;
    pane.AllSelectedElement_ManipulationStarted();
    const double singleX = single.X;
    // Cut has only 5 units left, so the step of -20 shrinks to -5 for the collapsed box as well.
    // With Cut at 0 the next step moves nothing, and the group keeps its shape.
    pane.AllSelectedElement_ManipulationDelta({-20, 0});
    EXPECT_DOUBLE_EQ(Box("Cut")->X, 0);
    EXPECT_DOUBLE_EQ(single.X, singleX - 5);
    pane.AllSelectedElement_ManipulationDelta({-20, 0});
    EXPECT_DOUBLE_EQ(single.X, singleX - 5);
}

TEST_F(TwoFlows, ALinkDroppedOnACollapsedFlowMakesANewProcessThere)
{
    flow(1).SetVisibility(models::VisibilityEx::Single);
    app::ProcessPane& pane = Open(factory.Build());
    app::SingleProcessElement& single = *pane.SingleBoxes().front();
    // The new process joins the flow the link started from, not the collapsed one it was dropped
    // on, which still holds its single process. Cut then has two destinations, Bore from the
    // fixture and the new Process2.
    DragWith(Centre(*Box("Cut")), Centre(single), Qt::ControlModifier);
    app::ProcessElement* made = Box("Process2");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->MyProductionProcess.Get(), &flow(0));
    EXPECT_EQ(flow(1).Processes().Count(), 1);
    EXPECT_EQ(app::ProcessFlowEdits::GetDestination(factory.ProcessNamed("Cut")).Count(), 2);

    // Dropping a link 60 units away on its own (long) box links and selects nothing.
    factory.ProcessNamed("Cut").SetName("Cut the boards to their length");
    // The name was changed in the model alone, so the pane has to be rebuilt before the box is
    // found by its new name and has the width that the name needs.
    pane.ProcessPane_Init();
    Settle();
    app::ProcessElement& cut = *Box("Cut the boards to their length");
    // Guards the gesture below: it runs from 5 to 65 units inside the left edge, and both ends
    // must fall on this box for it to be a drop on itself.
    ASSERT_GT(cut.H, 130);
    DragWith(At(QPointF(cut.X + 5, cut.Y + 5)), At(QPointF(cut.X + 65, cut.Y + 5)), Qt::ControlModifier);
    // Still Bore and Process2; a link to itself would have made three.
    EXPECT_EQ(app::ProcessFlowEdits::GetDestination(*cut.MyProcess).Count(), 2);
    EXPECT_FALSE(cut.IsSelect()) << "a drag is no click";
    EXPECT_FALSE(projectPane->IsMovable());
}

TEST_F(TwoFlows, TheRefreshButtonGrowsTheCanvasForABoxDraggedFarRight)
{
    app::ProcessPane& pane = Open(factory.Build());
    const double width = pane.CanvasWidth();
    app::ProcessElement& bore = *Box("Bore");
    // Bore starts at canvas X 1200, its position of 200 plus the offset of 1000, so 800 more
    // brings it to 2000.
    Drag(Viewport(), Centre(bore), Centre(bore) + QPoint(800, 0));
    ASSERT_DOUBLE_EQ(bore.X, 2000);
    Click(pane.ButtonRefresh());
    // The width reaches from 0 to the right edge of the farthest box, plus the border. The box
    // itself is still used after the click, so the refresh must resize the canvas without
    // replacing the boxes.
    EXPECT_DOUBLE_EQ(pane.CanvasWidth(), 2000 + bore.H + app::ProcessPane::DEFAULT_OFFSET);
    EXPECT_GT(pane.CanvasWidth(), width);
    // Each box carries a panel width of its own, which must follow the canvas.
    EXPECT_DOUBLE_EQ(bore.PanelWidth, pane.CanvasWidth());
}

TEST_F(TwoFlows, TitlesAndBoxesFollowARenamedFlowAndColoursFollowIds)
{
    flow(1).SetId(0);
    app::ProcessPane& pane = Open(factory.Build());
    EXPECT_EQ(Box("Cut")->MyColorStyle, Box("Paint")->MyColorStyle)
        << "id 0 and the first flow without an id ask for the same colour";
    // Only the second flow's id changes, so a difference in colour after the redraw can come from
    // nothing else.
    flow(1).SetId(5);
    pane.ProcessPane_Init();
    Settle();
    EXPECT_NE(Box("Cut")->MyColorStyle, Box("Paint")->MyColorStyle);

    flow(0).SetName("Shelf line");
    // A rename needs no ProcessPane_Init: this call alone renews the titles, the text in the boxes
    // and the width that depends on that text.
    projectPane->ProcessPane_ReloadProductTitle();
    EXPECT_EQ(pane.TitleTexts(), (QStringList{QStringLiteral("Shelf line"), QStringLiteral("Flow2")}));
    EXPECT_EQ(Box("Cut")->TextProcessId(), QStringLiteral("Shelf line.Cut"));
    EXPECT_GT(Box("Cut")->H, app::ProcessElement::DefaultHorizontal) << "the box fits its longer text";
}

TEST_F(TwoFlows, AControlBandZoomsOntoItsRectangle)
{
    app::ProcessPane& pane = Open(factory.Build());
    const QPointF corner(Box("Cut")->X - 50, Box("Cut")->Y - 50);
    // Ctrl on empty canvas starts a zoom band, where on a box it would start a link.
    DragWith(At(corner), At(corner + QPointF(30, 30)), Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(pane.ZoomFactor(), 1) << "too small a band does nothing";
    // The band may end over a box.
    const QPointF onBore(Box("Bore")->X + 5, Box("Bore")->Y + 5);
    DragWith(At(corner), At(onBore), Qt::ControlModifier);
    EXPECT_EQ(pane.CurrentRect(), nullptr);
    EXPECT_FALSE(pane.IsZooming);
    const QPointF band = onBore - corner;
    // The smaller ratio is taken so that the whole band stays in view, and 10 is the upper limit.
    // The band measures 255 by 55: a view of 1020 by 550 would give 4 across and 10 down, hence a
    // zoom of 4.
    const double expected = std::min(10.0, std::min(Viewport()->width() / band.x(), Viewport()->height() / band.y()));
    EXPECT_DOUBLE_EQ(pane.ZoomFactor(), expected);
    EXPECT_TRUE(pane.SelectedProcessElementList.IsEmpty());
    EXPECT_LE((At(corner) - QPoint(0, 0)).manhattanLength(), 2) << "the band's corner goes to the view's corner";
}

TEST_F(TwoFlows, ShiftDragPansTheView)
{
    app::ProcessPane& pane = Open(factory.Build());
    const double originX = pane.OriginX;
    DragWith({400, 300}, {300, 260}, Qt::ShiftModifier);
    // The canvas follows the mouse, so dragging 100 pixels to the left raises the origin by 100.
    EXPECT_DOUBLE_EQ(pane.OriginX, originX + 100);
    EXPECT_FALSE(pane.IsScroll);
    EXPECT_TRUE(pane.SelectedProcessElementList.IsEmpty());
}

} // namespace
} // namespace quorvik::testing

namespace quorvik::testing {
namespace {

TEST_F(ProcessPaneTest, EveryExampleIsDrawnWithABoxPerProcessAndAnArrowPerDestination)
{
    const QDir examples(QStringLiteral(QUORVIK_SOURCE_DIR "/examples"));
    const QStringList folders = examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // With no folders the loop would check nothing and the test would still pass.
    ASSERT_FALSE(folders.isEmpty());
    for (const QString& folder : folders) {
        QFile file(examples.filePath(folder + QStringLiteral("/project.json")));
        // A folder without a readable project.json is passed over and does not count as a failure.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Adds the folder's name to each failure reported in this round.
        SCOPED_TRACE(folder.toStdString());
        app::ProcessPane& pane = Open(models::Project::Load(file.readAll().toStdString()));
        int boxes = 0;
        int arrows = 0;
        for (const auto& flow : Project().ProductionProcesses())
            for (const auto& process : flow->Processes()) {
                // A process that has a product gets no box, so neither it nor its outputs enter
                // the expected numbers.
                if (process->Product())
                    continue;
                ++boxes;
                // Several outputs to the same process share one arrow: destinations A, A and B
                // count as 2.
                List<Ptr<models::Process>> destinations;
                for (const Ptr<models::Process> destination : app::ProcessFlowEdits::GetDestination(*process))
                    if (!destinations.Contains(destination))
                        destinations.push_back(destination);
                arrows += destinations.Count();
            }
        EXPECT_EQ(pane.ProcessBoxes().Count(), boxes);
        EXPECT_EQ(pane.Arrows().Count(), arrows);
        EXPECT_GT(pane.ZoomFactor(), 0);
        // One who opens the example sees every process: no box lies on another.
        std::set<std::pair<double, double>> corners;
        // The insertion reports false when an earlier box already has exactly this corner.
        for (const app::ProcessElement* box : pane.ProcessBoxes())
            EXPECT_TRUE(corners.insert({box->X, box->Y}).second) << box->MyProcess->Name().value_or("");
        // Every round opens a pane of its own, so the current one is removed and its pending
        // events are handled first.
        delete projectPane;
        Settle();
    }
}

TEST_F(ProcessPaneTest, AnExampleShowsEveryProcessAndLinkAndTheBoxesCanBeSpreadOut)
{
    QFile file(QStringLiteral(QUORVIK_SOURCE_DIR "/examples/stool-assembly/project.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    app::ProcessPane& pane = Open(models::Project::Load(file.readAll().toStdString()));
    const auto& flows = Project().ProductionProcesses();
    int processes = 0;
    int links = 0;
    for (const auto& flow : flows)
        for (const auto& process : flow->Processes()) {
            // Unlike the test above, links are counted for processes with a product too and
            // repeated destinations are not merged. The numbers agree only while this example has
            // neither case.
            processes += process->Product() ? 0 : 1;
            links += app::ProcessFlowEdits::GetDestination(*process).Count();
        }
    // The drags below begin at index 1, so with a single box they would test nothing.
    ASSERT_GT(processes, 1);
    EXPECT_EQ(pane.ProcessBoxes().Count(), processes);
    EXPECT_EQ(pane.Arrows().Count(), links);

    // Each box is dragged along by a step of its own, and its process keeps where it was let go.
    const List<app::ProcessElement*> boxes = pane.ProcessBoxes();
    std::vector<double> before;
    for (const app::ProcessElement* box : boxes)
        before.push_back(box->MyProcess->X());
    // The last box moves farthest and goes first, which clears the way for boxes lined up from
    // left to right; a box let go on top of a waiting one would catch its mouse press. With three
    // boxes, number 2 moves by (320, 0), then number 1 by (160, 60), and number 0 stays.
    for (int i = boxes.Count() - 1; i > 0; --i)
        Drag(Viewport(), Centre(*boxes[i]), Centre(*boxes[i]) + QPoint(160 * i, 60 * (i % 2)));
    for (int i = 1; i < boxes.Count(); ++i)
        EXPECT_DOUBLE_EQ(boxes[i]->MyProcess->X() - before[static_cast<std::size_t>(i)], 160.0 * i);
    SavePicture(projectPane, QStringLiteral("process-pane-stool-assembly"));
}

} // namespace
} // namespace quorvik::testing
