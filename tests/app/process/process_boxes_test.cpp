/*
 * Checks where the single box of a collapsed flow is placed, which process it stands for and what
 * its menu offers, with a tie in height and a higher individual copy to mislead the choice.
 */
#include "app/process/process_pane_fixture.h"

namespace quorvik::testing {
namespace {

using models::OptionalText;

TEST_F(ProcessPaneTest, ACollapsedFlowStandsAtItsProductFreeProcessHighestUp)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Step("Sand", "Sander", 5);
    models::ProductionProcess& flow = *factory.Build()->ProductionProcesses()[0];
    factory.ProcessNamed("Cut").SetY(50);
    factory.ProcessNamed("Bore").SetY(10);
    // Bore and Sand tie at 10, above Cut at 50, since Y grows downwards.
    factory.ProcessNamed("Sand").SetY(10);
    factory.ProcessNamed("Sand").SetX(400);
    // An individual copy higher up still, which never stands for the flow.
    factory.ProcessNamed("Cut").Add(factory.ProductNamed("Shelf"));
    // Only the individual copy carries a product, which tells it from the three steps.
    const Ptr<models::Process> copy =
        flow.Processes().FindIf([](const Ref<models::Process>& process) { return process->Product() != nullptr; });
    ASSERT_TRUE(copy);
    // At -100 it would win over Bore at 10 if copies were counted.
    copy->SetY(-100);
    flow.SetVisibility(models::VisibilityEx::Single);

    app::ProcessPane& pane = Open(factory.Build());
    ASSERT_EQ(pane.SingleBoxes().Count(), 1);
    const app::SingleProcessElement& box = *pane.SingleBoxes().front();
    EXPECT_EQ(box.BaseProcess.Get(), &factory.ProcessNamed("Bore")) << "the earlier of the two highest";
    // Boxes are placed in canvas coordinates, so the pane's offset is taken off before comparing
    // with the position in the model.
    EXPECT_DOUBLE_EQ(box.X - pane.OffsetLeft, factory.ProcessNamed("Bore").X());
    EXPECT_DOUBLE_EQ(box.Y - pane.OffsetTop, 10);
    EXPECT_EQ(box.TextProductName(), QString::fromStdString(models::OrEmpty(flow.Name())));

    // Its menu has the one entry, and a box alone in the selection is deleted alone.
    QMenu* menu = RightClick(Centre(box));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu), QStringList{app::Texts::Get("ProcessPane__DeleteProcess")});
    menu->close();
}

} // namespace
} // namespace quorvik::testing
