/*
 * Runs the path from an empty diagram to a saved project in the whole application window, after
 * signing in. The flow is drawn with mouse events sent to the pane's viewport, then saved through
 * the menu and the project info page. Saving finishes asynchronously, so each step after it waits
 * for a condition, and the active pane is fetched anew each time.
 */
#include "app/controls/texts.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/shell/frame.h"
#include "app/shell/main_page.h"
#include "app/shell/project_info_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/shell_fixture.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace quorvik::testing {
namespace {

TEST_F(ShellTest, AFlowDrawnInTheWindowIsSavedWithTheProject)
{
    SignIn();
    ASSERT_NE(ActivePane(), nullptr);
    app::ProcessPane& pane = *ActivePane()->MyProcessPane();
    QWidget* viewport = pane.Scroller()->viewport();
    // Starting 150 left of the centre leaves room for the drag, which ends 100 right of it.
    const QPoint at = viewport->rect().center() - QPoint(150, 0);

    QContextMenuEvent tap(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &tap);
    Settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        if (action->text() == app::Texts::Get("ProcessPane__CreateProcess")) {
            // Closing comes before triggering, so no popup is active when the drag begins.
            menu->close();
            action->trigger();
        }
    Settle();
    ASSERT_EQ(pane.ProcessBoxes().Count(), 1);

    // A Ctrl-drag from the box to empty canvas adds the next process.
    const QPoint from = at;
    const QPoint to = at + QPoint(250, 0);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ControlModifier, from);
    for (int step = 1; step <= 5; ++step) {
        const QPoint point = from + (to - from) * step / 5;
        // QTest::mouseMove accepts no modifier keys, so the moves are built by hand with Ctrl and
        // the left button held. They advance 50 pixels at a time, from +50 to +250.
        QMouseEvent move(QEvent::MouseMove, point, viewport->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                         Qt::ControlModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::ControlModifier, to);
    Settle();
    ASSERT_EQ(pane.ProcessBoxes().Count(), 2);
    SavePicture(Window, QStringLiteral("process-pane-window"));

    Click(Main()->MenuItem(QStringLiteral("Save")));
    app::ProjectInfoPage* info = nullptr;
    // The assignment inside the condition keeps the page that ended the wait; until it appears the
    // result is null and the waiting goes on.
    ASSERT_TRUE(WaitUntil([&] { return (info = Main()->ContentFrame()->ContentAs<app::ProjectInfoPage>()); }));
    info->TextBox_Name()->clear();
    Type(info->TextBox_Name(), QStringLiteral("Drawn"));
    Click(info->Button_Apply());
    // The project has no id until it has been saved, so the id marks the end of the save.
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() && ActivePane()->MyProject()->Id().has_value(); }));

    models::Project& saved = *ActivePane()->MyProject();
    EXPECT_FALSE(saved.IsChanged());
    ASSERT_EQ(saved.ProductionProcesses().Count(), 1);
    const auto& flow = *saved.ProductionProcesses().front();
    EXPECT_EQ(flow.Name(), models::OptionalText("Untitled0"));
    ASSERT_EQ(flow.Processes().Count(), 2);
    EXPECT_EQ(flow.Processes()[0]->Outputs().front()->DestValue(), models::OptionalText("Untitled0:1"));
    // The saved project is shown with its flow, whichever pane the shell shows it in once the server answers.
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() && ActivePane()->MyProcessPane(); }));
    EXPECT_EQ(ActivePane()->MyProcessPane()->ProcessBoxes().Count(), 2) << "saving keeps the diagram";
}

} // namespace
} // namespace quorvik::testing
