/*
 * Deletes processes through the pane's context menu and checks what goes with them in the model
 * and in the diagram. The fixture builds three linked flows; each test opens them, right-clicks a
 * box, chooses the delete entry and compares what is left with what it expects. The factory's
 * project is shared by test and pane, so the model can be read directly after a menu choice. A
 * search helper looks for links whose far end has dropped out of the project.
 */
#include "app/controls/texts.h"
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane_fixture.h"

namespace quorvik::testing {
namespace {

using models::OptionalText;

// A process without a Parent counts as removed from the project. An output with no destination at
// all is a plain end of the chain and is passed over, so only links that still hold on to a
// deleted process are reported.
bool anyOutputLeadsOutOfTheProject(const models::Project& project)
{
    for (const auto& flow : project.ProductionProcesses())
        for (const auto& process : flow->Processes())
            for (const auto& output : process->Outputs())
                if (output->Destination() && !output->Destination()->Parent())
                    return true;
    return false;
}

/// Flow makes a shelf by Cut and Bore; Flow2's Paint is fed by the final Bore and by Flow3's Glue.
class Deleting : public ProcessPaneTest
{
protected:
    Deleting()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
        factory.Product("Stool").Step("Paint", "Booth", 20);
        factory.Product("Bench").Step("Glue", "Press", 9);
        factory.ProcessNamed("Bore").Connect(factory.ProcessNamed("Paint"));
        factory.ProcessNamed("Glue").Connect(factory.ProcessNamed("Paint"));
        // Row i belongs to the i-th name in the loop below, so Paint gets {200, 200}. A name added
        // there needs its row at the same index.
        const double places[][2] = {{0, 0}, {200, 0}, {200, 200}, {400, 200}};
        int i = 0;
        for (const char* name : {"Cut", "Bore", "Paint", "Glue"}) {
            factory.ProcessNamed(name).SetX(places[i][0]);
            factory.ProcessNamed(name).SetY(places[i][1]);
            ++i;
        }
    }

    // The tests rely on each Build() giving the same project: a visibility set through this
    // reference has to be seen by the pane that is opened with factory.Build() afterwards.
    models::Project& project() const { return *factory.Build(); }
    test::FactoryBuilder factory{"Line"};
};

TEST_F(Deleting, TheLastProcessOfAFlowTakesTheFlowItsTitleAndItsActivitiesWithIt)
{
    app::ProcessPane& pane = Open(factory.Build());
    // Fetched before the deletion, because the pane is asked for this same object later, when the
    // name no longer finds a box.
    const Ref<models::Process> paint = Share<models::Process>(factory.ProcessNamed("Paint"));
    QMenu* menu = RightClick(Centre(*Box("Paint")));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu).front(), app::Texts::Get("ProcessPane__Disassociate"));
    Choose(menu, "ProcessPane__DeleteProcess");

    EXPECT_EQ(Box("Paint"), nullptr);
    EXPECT_EQ(pane.GetProcessElement(paint), nullptr);
    EXPECT_EQ(pane.TitleTexts(), (QStringList{QStringLiteral("Flow"), QStringLiteral("Flow3")}));
    // Three links existed before: Cut to Bore, Bore to Paint and Glue to Paint. The last two ended
    // at the deleted process.
    EXPECT_EQ(pane.Arrows().Count(), 1) << "only Cut to Bore is left";
    const Ref<models::Project> saved = Reopened();
    EXPECT_EQ(saved->ProductionProcesses().Count(), 2);
    // Booth is the station of Paint alone, so an activity found there would be one that outlived
    // its process.
    EXPECT_FALSE(saved->StationActivities().FindIf(
        [](const auto& activity) { return activity->Station()->Name() == OptionalText("Booth"); }));
    EXPECT_FALSE(anyOutputLeadsOutOfTheProject(project()));
    EXPECT_TRUE(app::ProcessFlowEdits::GetDestination(factory.ProcessNamed("Glue")).IsEmpty());
}

TEST_F(Deleting, ACollapsedFlowGoesWithEveryLinkIntoIt)
{
    // Index 1 is Flow2, the second product built. It is collapsed before Open so that the pane
    // draws it as one single box from the start.
    project().ProductionProcesses()[1]->SetVisibility(models::VisibilityEx::Single);
    app::ProcessPane& pane = Open(factory.Build());
    ASSERT_EQ(pane.SingleBoxes().Count(), 1);
    Choose(RightClick(Centre(*pane.SingleBoxes().front())), "ProcessPane__DeleteProcess");
    EXPECT_TRUE(pane.SingleBoxes().IsEmpty());
    EXPECT_EQ(project().ProductionProcesses().Count(), 2);
    EXPECT_FALSE(anyOutputLeadsOutOfTheProject(project())) << "Bore and Glue fed the deleted Paint";
    EXPECT_EQ(pane.Arrows().Count(), 1);
    EXPECT_EQ(pane.TitleTexts(), (QStringList{QStringLiteral("Flow"), QStringLiteral("Flow3")}));
}

TEST_F(Deleting, ASelectionIsDeletedOnlyAfterTheUserAgrees)
{
    app::ProcessPane& pane = Open(factory.Build());
    // A drag from a point to itself is a click; with Ctrl held it adds the box to the selection.
    DragWith(Centre(*Box("Cut")), Centre(*Box("Cut")), Qt::ControlModifier);
    DragWith(Centre(*Box("Bore")), Centre(*Box("Bore")), Qt::ControlModifier);
    ASSERT_EQ(pane.SelectedProcessElementList.Count(), 2);

    // The answer has to be queued before the entry is chosen, since the question is already
    // counted as asked when Choose returns.
    Desktop().answers.enqueue(app::MessageBox::Button::Secondary);
    Choose(RightClick(Centre(*Box("Cut"))), "ProcessPane__DeleteProcess");
    ASSERT_EQ(Desktop().asked.count(), 1);
    EXPECT_EQ(project().ProductionProcesses().Count(), 3) << "cancelled";
    EXPECT_EQ(pane.SelectedProcessElementList.Count(), 2);
    // Enter, pressed out of habit, keeps them too.
    Desktop().pressEnter = true;
    Choose(RightClick(Centre(*Box("Cut"))), "ProcessPane__DeleteProcess");
    Settle();
    // Switched off again so that the last round is decided by the queued Primary answer.
    Desktop().pressEnter = false;
    ASSERT_EQ(Desktop().asked.count(), 2);
    EXPECT_EQ(project().ProductionProcesses().Count(), 3) << "Enter";
    EXPECT_EQ(pane.SelectedProcessElementList.Count(), 2);

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    Choose(RightClick(Centre(*Box("Cut"))), "ProcessPane__DeleteProcess");
    EXPECT_EQ(project().ProductionProcesses().Count(), 2) << "both boxes of Flow went, and Flow with them";
    EXPECT_TRUE(pane.SelectedProcessElementList.IsEmpty());
    EXPECT_EQ(pane.TitleTexts(), (QStringList{QStringLiteral("Flow2"), QStringLiteral("Flow3")}));
    EXPECT_FALSE(anyOutputLeadsOutOfTheProject(project()));
}

TEST_F(Deleting, DeletingAProcessTakesItsIndividualCopies)
{
    // Adds an individual copy of Cut for the product, which makes three processes with Cut and
    // Bore. Deleting Cut must take the copy too and leave one, Bore.
    factory.ProcessNamed("Cut").Add(factory.ProductNamed("Shelf"));
    ASSERT_EQ(project().ProductionProcesses()[0]->Processes().Count(), 3);
    Open(factory.Build());
    Choose(RightClick(Centre(*Box("Cut"))), "ProcessPane__DeleteProcess");
    EXPECT_EQ(project().ProductionProcesses()[0]->Processes().Count(), 1);
}

} // namespace
} // namespace quorvik::testing
