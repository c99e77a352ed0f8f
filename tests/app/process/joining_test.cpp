/*
 * Joins the processes of one flow to another and checks that everything tied to them follows. Some
 * tests go through the pane, where a Ctrl-drag from box to box opens a menu offering a join into
 * either flow or, for a final process, a link across flows. Others call the flow edits directly to
 * test how a chain is collected, moved and renamed. The fixture holds two flows with a clashing
 * process name, so that a move also has to rename.
 */
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane_fixture.h"
#include "models/document/processes/part_registration.h"

namespace quorvik::testing {
namespace {

using models::OptionalText;

/// The chain A → B → C of Flow, with a second flow Flow2 that has a process B of its own, and everything a move
/// must keep: materials, station and transport activities, an initial stock, an individual copy and an order.
class Joining : public ProcessPaneTest
{
protected:
    Joining()
    {
        factory.Product("Shelf").Step("A", "Saw", 10).Step("B", "Drill", 20).Step("C", "Pack", 5).Order("Shelf", 7);
        factory.Product("Stool").Step("B", "Lathe", 7);
        // Names the two ends of a link inside Flow, so the activity has to follow both processes
        // when the chain moves and B is renamed.
        factory.Transport("A", "B", 5);
        const double xs[] = {0, 200, 400};
        for (int i = 0; i < 3; ++i)
            p().Processes()[i]->SetX(xs[i]);
        // Flow2's B stands straight below Flow's own B, at (200, 200) against (200, 0). Both are
        // reached by index here because the name B fits either.
        q().Processes()[0]->SetX(200);
        q().Processes()[0]->SetY(200);

        const auto stock = MakeRef<models::StationStatus>();
        stock->SetStation(factory.StationNamed("Drill"));
        const auto inventory = stock->Inventories().AddNew();
        // A-out is the part that A hands to B. The steps above have to exist before it can be
        // looked up in the parts list.
        inventory->SetPart(models::FindPart(project()->PartsList(), "A-out"));
        inventory->SetInputStock(4);
        project()->RenderingCondition().StationStatus().Add(stock);

        // Adds the individual copy as a fourth process of Flow, besides A, B and C.
        a().Add(factory.ProductNamed("Shelf"));
        const auto& order = factory.Plan().Orders().front();
        // Ties the order to A itself, so the move has to keep this reference pointing at the same
        // process in its new flow.
        order->SetProcess(a());
        order->SetStation(factory.StationNamed("Saw"));
    }

    Ref<models::Project> project() const { return factory.Build(); }
    models::ProductionProcess& p() const { return *project()->ProductionProcesses()[0]; }
    // Valid only while both flows exist. Once a join empties Flow and removes it, Flow2 moves up
    // to index 0, so a test has to look for it there.
    models::ProductionProcess& q() const { return *project()->ProductionProcesses()[1]; }
    models::Process& a() const { return *p().Processes()[0]; }

    /// The box of Flow2's own B.
    app::ProcessElement* OtherB() const
    {
        // Box("B") could not tell the two processes of that name apart, so the box is picked by
        // the flow it belongs to.
        for (app::ProcessElement* box : Pane().ProcessBoxes())
            if (box->MyProductionProcess.Get() == &q())
                return box;
        return nullptr;
    }

    test::FactoryBuilder factory{"Line"};
};

// Gives null when no process has the name, so callers assert on the result before they follow it.
models::Process* named(const models::ProductionProcess& flow, const std::string& name)
{
    return models::FindByName(flow.Processes(), name).Get();
}

TEST_F(Joining, AChainDraggedOntoAnotherFlowMovesThereWithAllItCarries)
{
    app::ProcessPane& pane = Open(project());
    app::ProcessElement* c = Box("C");
    app::ProcessElement* otherB = OtherB();
    ASSERT_TRUE(c && otherB);

    DragWith(Centre(*c), Centre(*otherB), Qt::ControlModifier);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    const QString pattern = app::Texts::Get("LinkElement__ConnectAsProductionProcess");
    const QString intoFlow2 = app::Texts::Format(pattern, {QStringLiteral("Flow2")});
    // The link across flows comes first, then a separator, then one join for each of the two flows
    // at the ends of the drag.
    EXPECT_EQ(Entries(menu),
              (QStringList{app::Texts::Get("LinkElement__ConnectToDifferentProductionProcess"), QStringLiteral("-"),
                           app::Texts::Format(pattern, {QStringLiteral("Flow")}), intoFlow2}))
        << "C is final, so it may also feed the other flow as it is";
    SavePicture(menu, QStringLiteral("process-pane-join-menu"));
    // Chosen by its finished text, because both joins come from the same text key and differ only
    // in the flow name filled in.
    ChooseText(menu, intoFlow2);

    const Ref<models::Project> saved = Reopened();
    ASSERT_EQ(saved->ProductionProcesses().Count(), 1) << "the emptied flow is gone";
    EXPECT_EQ(pane.TitleTexts(), QStringList{QStringLiteral("Flow2")});
    const models::ProductionProcess& joined = *saved->ProductionProcesses().front();
    models::Process* a = named(joined, "A");
    // Flow2 already has a B, so the arriving one becomes B-0. The joined chain is A to B-0 to C to
    // B, where the last link is the one drawn by the drag.
    models::Process* b0 = named(joined, "B-0");
    models::Process* c2 = named(joined, "C");
    models::Process* b = named(joined, "B");
    ASSERT_TRUE(a && b0 && c2 && b);
    EXPECT_EQ(app::ProcessFlowEdits::GetDestination(*a), List<Ptr<models::Process>>{b0});
    EXPECT_EQ(app::ProcessFlowEdits::GetDestination(*b0), List<Ptr<models::Process>>{c2});
    EXPECT_EQ(app::ProcessFlowEdits::GetDestination(*c2).Count(), 1);
    EXPECT_EQ(app::ProcessFlowEdits::GetDestination(*c2).front().Get(), b);
    EXPECT_EQ(a->Outputs().front()->Materials().front()->Id(), OptionalText("A-out")) << "the link keeps its part";
    EXPECT_DOUBLE_EQ(b0->X(), 200) << "positions stay";

    // The individual copy of A came along and names its base's new place.
    const List<Ref<models::Process>> copies = a->Individuals();
    ASSERT_EQ(copies.Count(), 1);
    EXPECT_EQ(copies.front()->Original().Get(), a);

    // Compares process objects within the saved project, so an activity that merely names a
    // process of the same name would not count.
    const auto performs = [&](const models::Process* process) {
        return saved->StationActivities().FindIf(
                   [&](const auto& activity) { return activity->Process().Get() == process; }) != nullptr;
    };
    EXPECT_TRUE(performs(a) && performs(b0) && performs(c2));
    ASSERT_EQ(saved->TransportActivities().Count(), 1);
    EXPECT_EQ(saved->TransportActivities().front()->Process().Get(), a);
    // The transport ran from A to B; its far end has to be the renamed process and not Flow2's own
    // B.
    EXPECT_EQ(saved->TransportActivities().front()->NextProcess().Get(), b0);
    ASSERT_EQ(saved->RenderingCondition().StationStatus().front()->Inventories().Count(), 1);
    // The stock of 4 was entered at station Drill before the move and must be neither lost nor
    // doubled by it.
    EXPECT_EQ(saved->RenderingCondition().StationStatus().front()->Inventories().front()->InputStock(), 4);
    const auto& order = saved->RenderingCondition().ProductionSchedules().front()->Orders().front();
    EXPECT_EQ(order->Process().Get(), a);
    EXPECT_EQ(order->Station()->Name(), OptionalText("Saw"));

    // The diagram was drawn again: every box now in the other flow's colour.
    ASSERT_EQ(pane.ProcessBoxes().Count(), 4);
    for (app::ProcessElement* box : pane.ProcessBoxes())
        EXPECT_EQ(box->MyColorStyle, pane.ProcessBoxes().front()->MyColorStyle);
    SavePicture(projectPane, QStringLiteral("process-pane-joined"));
}

TEST_F(Joining, AChainIsFoundBothWaysAndWhatIsNotLinkedStaysBehind)
{
    // Joined to nothing, so it must stay behind and keep Flow alive when the chain leaves.
    models::Process& loose = *p().Processes().AddNew("Loose");
    app::ProcessFlowEdits::ChainRecord chain;
    // Starts in the middle of the chain, at B, so that both directions have to be walked.
    app::ProcessFlowEdits::GetConectedProcesses(*p().Processes()[1], chain);
    List<std::string> order;
    for (const auto& [process, links] : chain)
        order.push_back(models::OrEmpty(process->Name()));
    EXPECT_EQ(order, (List<std::string>{"B", "C", "A"})) << "downstream first, then upstream; no copies";

    // The callback at the end takes an optional text; this test has no use for it and passes one
    // that does nothing.
    app::ProcessFlowEdits::ChangeProductionProcess(*project(), *p().Processes()[1], q(), [](const OptionalText&) {});
    EXPECT_EQ(project()->ProductionProcesses().Count(), 2);
    // Flow held five processes: A, B, C, the copy of A and Loose. The copy leaves with its base
    // although the chain record does not list it.
    EXPECT_EQ(p().Processes().Count(), 1);
    EXPECT_EQ(p().Processes().front().Get(), &loose);
    // Flow2 had Stool and gains Shelf, while Flow keeps Shelf for the process left in it.
    EXPECT_EQ(q().Products().Count(), 2) << "the flow that took the chain has the other's products too";
    EXPECT_EQ(p().Products().Count(), 1);
}

TEST_F(Joining, AClashingNameTakesTheFirstFreeSuffixAndACrossLinkIsNoChain)
{
    // The suffix counts from 0 and skips names already taken in the target flow: with B and B-0
    // present the next is B-1.
    EXPECT_EQ(app::ProcessFlowEdits::FreeProcessName(q(), "B"), "B-0");
    q().Processes().AddNew("B-0");
    EXPECT_EQ(app::ProcessFlowEdits::FreeProcessName(q(), "B"), "B-1");

    // C feeds Flow2's B across the flows: that B still forms a chain of its own.
    p().Processes()[2]->Connect(q().Processes()[0]);
    app::ProcessFlowEdits::ChainRecord chain;
    app::ProcessFlowEdits::GetConectedProcesses(*q().Processes()[0], chain);
    // The starting process is in its own record even when nothing is linked to it, here with an
    // empty list of links.
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_TRUE(chain.front().second.empty());
}

TEST_F(Joining, AFinalProcessMayFeedAnotherFlowWithoutMoving)
{
    app::ProcessPane& pane = Open(project());
    app::ProcessElement* c = Box("C");
    app::ProcessElement* otherB = OtherB();
    ASSERT_TRUE(c && otherB);
    // The cross link is refused from a process that is not final, even when asked for directly.
    pane.ConnectToDifferentProductionProcess({Box("A"), otherB});
    // A still feeds B and nothing else; the two arrows are A to B and B to C.
    EXPECT_EQ(app::ProcessFlowEdits::GetDestination(a()).Count(), 1);
    EXPECT_EQ(pane.Arrows().Count(), 2);

    DragWith(Centre(*c), Centre(*otherB), Qt::ControlModifier);
    Choose(OpenMenu(), "LinkElement__ConnectToDifferentProductionProcess");
    EXPECT_EQ(project()->ProductionProcesses().Count(), 2);
    // The box pointers taken before the menu choice are read again here and below, so the test
    // relies on the cross link leaving the existing boxes in place.
    EXPECT_EQ(app::ProcessFlowEdits::GetDestination(*c->MyProcess), List<Ptr<models::Process>>{otherB->MyProcess});
    ASSERT_EQ(pane.Arrows().Count(), 3);
    // The new arrow is appended last, and a link between two flows is drawn with a broken line.
    EXPECT_TRUE(pane.Arrows().back()->useBrokenLine);

    // From a process that is not final only the two joins are offered.
    DragWith(Centre(*Box("A")), Centre(*otherB), Qt::ControlModifier);
    ASSERT_NE(OpenMenu(), nullptr);
    // Two entries means that the separator is missing along with the cross link.
    EXPECT_EQ(Entries(OpenMenu()).count(), 2);
    OpenMenu()->close();
}

} // namespace
} // namespace quorvik::testing
