/*
 * Drives a shown project pane through its focus order, hosted dialogs and project switch, then
 * checks two sets of functions that work on the models alone. The fixture builds one small project
 * and shows it in a pane. The labels it hosts as dialogs share one rectangle, so the widget found
 * at a point inside it tells which lies in front. The last tests build their own project or result
 * and need no widget.
 */
#include "app/layout/layout_pane.h"
#include "app/process/process_pane.h"
#include "app/shell/project_pane.h"
#include "app/shell/relation_flow_logs.h"
#include "app/shell/station_processes.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"
#include "support/widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>

namespace quorvik::testing {
namespace {

// The builder is a member, so it exists before the constructor's body builds the project from it.
// The size of 1000 by 700 leaves room outside the dialogs for looking at what lies beneath them.
class Pane : public WidgetFixture
{
protected:
    Pane()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
        pane = Show(new app::ProjectPane(nullptr, factory.Build()), QSize(1000, 700));
    }

    // Hosts a label without showing it. A test calls ShowHosted afterwards, and for floating
    // dialogs the order of those calls decides what lies in front.
    QWidget* Dialog(const char* name, app::DialogKind kind)
    {
        auto* dialog = new QLabel(QString::fromLatin1(name));
        dialog->setGeometry(20, 20, 200, 120);
        pane->HostDialog(dialog, QString::fromLatin1(name), kind);
        return dialog;
    }

    test::FactoryBuilder factory{"Line"};
    app::ProjectPane* pane = nullptr;
};

TEST_F(Pane, TabReachesTheFloorBeforeTheProcessDiagram)
{
    QWidget* floor = pane->MyLayoutPane();
    QWidget* diagram = pane->MyProcessPane();
    QStringList order;
    // The focus chain is a ring, so the walk ends when it comes back to the pane it started from.
    for (QWidget* widget = pane->nextInFocusChain(); widget != pane; widget = widget->nextInFocusChain()) {
        // The chain also holds widgets that Tab passes over; counting them would test an order no
        // user meets.
        if (!(widget->focusPolicy() & Qt::TabFocus))
            continue;
        if (floor->isAncestorOf(widget))
            order << QStringLiteral("floor");
        else if (diagram->isAncestorOf(widget))
            order << QStringLiteral("diagram");
    }
    // Without this a missing floor would pass below, since lastIndexOf gives -1, which is less
    // than any index found.
    ASSERT_TRUE(order.contains(QStringLiteral("floor")) && order.contains(QStringLiteral("diagram")));
    EXPECT_LT(order.lastIndexOf(QStringLiteral("floor")), order.indexOf(QStringLiteral("diagram")))
        << order.join(' ').toStdString();
}

TEST_F(Pane, DialogsComeForwardInTheOrderTheyAreRaisedOrPressed)
{
    QWidget* a = Dialog("MyProductMaster", app::DialogKind::Floating);
    QWidget* b = Dialog("MyToolingMaster", app::DialogKind::Floating);
    QWidget* c = Dialog("MyActivity", app::DialogKind::Floating);
    for (QWidget* dialog : {a, b, c})
        pane->ShowHosted(dialog, true);
    EXPECT_EQ(pane->ZIndex(a), 1);
    EXPECT_EQ(pane->ZIndex(b), 2);
    EXPECT_EQ(pane->ZIndex(c), 3);
    Click(c, {5, 5});
    EXPECT_EQ(pane->ZIndex(c), 3);
    // Pressing a takes it from 1 to 4, one above the highest index so far, while pressing c when
    // it was already in front changed nothing.
    Click(a, {5, 5});
    EXPECT_EQ(pane->ZIndex(a), 4);
    EXPECT_EQ(pane->childAt(30, 30), a);

    // The master dialogs close together; the others stay.
    pane->CloseMasterDialog();
    // All three are Floating, so the kind cannot be what spares c.
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(c->isVisible());
}

TEST_F(Pane, AModalDialogTakesTheKeyboardFromTheEditorsBelow)
{
    auto* dialog = new QWidget;
    dialog->setGeometry(20, 20, 200, 120);
    auto* field = new QLineEdit(dialog);
    pane->HostDialog(dialog, QStringLiteral("MyLayoutAttribute"), app::DialogKind::Modal);
    // Focus starts in the editor, so finding it in the field afterwards is the work of ShowHosted.
    // The window's focusWidget answers even when the window is not the active one.
    pane->MyLayoutPane()->Scroller()->setFocus();
    pane->ShowHosted(dialog, true);
    EXPECT_EQ(pane->window()->focusWidget(), field);

    // A floating dialog leaves the keyboard where it was.
    auto* floating = new QWidget;
    auto* other = new QLineEdit(floating);
    pane->HostDialog(floating, QStringLiteral("MyProductMaster"), app::DialogKind::Floating);
    // The modal dialog goes first and the focus is set again, so that only showing the floating
    // one could move it.
    pane->ShowHosted(dialog, false);
    pane->MyLayoutPane()->Scroller()->setFocus();
    pane->ShowHosted(floating, true);
    EXPECT_NE(pane->window()->focusWidget(), other);
}

TEST_F(Pane, AModalDialogBringsTheFilterAndAnyCloseTakesItAway)
{
    QWidget* first = Dialog("MyPortAttribute", app::DialogKind::Modal);
    QWidget* second = Dialog("MyNodeAttribute", app::DialogKind::ModalOnTop);
    EXPECT_EQ(pane->ZIndex(second), app::ProjectPane::FIXED_MODAL_Z_INDEX);
    pane->ShowHosted(first, true);
    pane->ShowHosted(second, true);
    EXPECT_TRUE(pane->ModalFilter()->isVisible());
    // The filter lies above the editors and below the dialogs.
    EXPECT_EQ(pane->childAt(500, 600), pane->ModalFilter());
    EXPECT_EQ(pane->childAt(30, 30), second);
    // Closing one modal dialog hides the filter even while another is still open; open dialogs are
    // not counted.
    pane->ShowHosted(first, false);
    EXPECT_FALSE(pane->ModalFilter()->isVisible());
    EXPECT_TRUE(second->isVisible());
    pane->CloseOtherMasterDialog();
    EXPECT_FALSE(second->isVisible());
}

TEST_F(Pane, NumberedDialogsAreKeptApartAndFilledWhileHidden)
{
    auto* one = new QLabel(QStringLiteral("one"));
    auto* two = new QLabel(QStringLiteral("two"));
    pane->HostNumbered(QStringLiteral("MyBulkSettings"), 1, one);
    pane->HostNumbered(QStringLiteral("MyBulkSettings"), 2, two);
    // Hosting leaves a numbered dialog hidden, and it can be filled in that state. Name and number
    // together find it again.
    EXPECT_FALSE(one->isVisible());
    one->setText(QStringLiteral("filled"));
    EXPECT_EQ(pane->Numbered(QStringLiteral("MyBulkSettings"), 1), one);
    pane->RemoveNumbered(QStringLiteral("MyBulkSettings"), 1);
    Settle();
    EXPECT_EQ(pane->NumberedDialogs(QStringLiteral("MyBulkSettings")).size(), 1u);
    EXPECT_EQ(pane->Numbered(QStringLiteral("MyBulkSettings"), 2), two);
}

TEST_F(Pane, AnotherProjectObjectTakesOverTheTabAndTellsTheDialogs)
{
    Ref<models::Project> copy = pane->MyProject()->Clone();
    copy->SetName(std::string("Applied"));
    Ref<models::Project> heard;
    // The signal has to arrive within ReplaceProject, since heard is checked right after it
    // returns; connecting later would miss it.
    QObject::connect(pane, &app::ProjectPane::ProjectReplaced, [&](Ref<models::Project> project) { heard = project; });
    pane->ReplaceProject(copy);
    EXPECT_EQ(pane->MyProject(), copy);
    EXPECT_EQ(heard, copy);
    EXPECT_EQ(pane->HeaderTextBlock()->text(), QStringLiteral("Applied"));
}

TEST(StationAssociations, AStationPerformsAProcessOnceUntilItsActivityGoes)
{
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
    Ref<models::Project> project = factory.Build();
    models::Process& cut = factory.ProcessNamed("Cut");
    models::Station& drill = factory.StationNamed("Drill");
    const int activities = project->StationActivities().Count();

    EXPECT_TRUE(app::StationProcesses::AddProcessToStation(*project, drill, cut));
    ASSERT_EQ(project->StationActivities().Count(), activities + 1);
    const auto& added = project->StationActivities().back();
    EXPECT_EQ(added->Station().Get(), &drill);
    EXPECT_EQ(added->Process().Get(), &cut);
    EXPECT_FALSE(app::StationProcesses::AddProcessToStation(*project, drill, cut));

    EXPECT_TRUE(app::StationProcesses::RemoveProcessFromStation(*project, drill, cut));
    EXPECT_EQ(project->StationActivities().Count(), activities);
    EXPECT_FALSE(app::StationProcesses::Performs(*project, drill, cut));
    EXPECT_FALSE(app::StationProcesses::RemoveProcessFromStation(*project, drill, cut));

    app::StationProcesses::AddProcessToStation(*project, drill, cut);
    // Two go: the activity just added for Drill and the one the builder made when it gave Cut to
    // Saw.
    EXPECT_EQ(app::StationProcesses::RemoveAllProcessToStation(*project, cut), 2);
}

models::PartFlowLog flowLog(int personalId, std::optional<int> next)
{
    models::PartFlowLog log{Symbol{}, models::IdText(personalId)};
    log.NextPersonalId = models::IdText(next);
    return log;
}

TEST(RelationFlowLogs, ChainsFollowThePartsEachOneBecameAndStopAtACycle)
{
    models::RenderingResult result(models::ExecMode{});
    auto& logs = result.FlowLogs.GetOrAdd(Symbol("Line"));
    logs.GetOrAdd(models::IdText(1)).push_back(flowLog(1, 2));
    logs.GetOrAdd(models::IdText(2)).push_back(flowLog(2, 1));
    // Two logs share the id 3 and nothing leads to either, so each starts an item, which makes
    // three with the chain from 1.
    logs.GetOrAdd(models::IdText(3)).push_back(flowLog(3, std::nullopt));
    logs.GetOrAdd(models::IdText(3)).push_back(flowLog(3, std::nullopt));

    const std::vector<app::RelationFlowItem> items = app::CreateRelationFlowLog(result);
    // 1 reaches 2, whose chain returns to 1 and ends there; 2 was reached, so it starts nothing of its own.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].logs.Count(), 2);
    EXPECT_EQ(items[0].logs[1]->PersonalId, models::IdText(2));
    EXPECT_EQ(items[1].groupId, 1);
    EXPECT_EQ(items[1].logs.Count(), 1);
    // The items point at the logs inside the result instead of copying them, so the result has to
    // outlive them.
    EXPECT_EQ(items[2].logs[0], &(*logs.Find(models::IdText(3)))[1]);
}

} // namespace
} // namespace quorvik::testing
