#include "viewer_fixture.h"

#include "app/controls/tasks.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace quorvik::testing {
namespace {

using ViewerDialogTest = ViewerTest;

TEST_F(ViewerDialogTest, OpensWithBothGridsAndClosesOnTheSecondToggle)
{
    app::BulkSettingViewerDialog& viewer = OpenViewer(TwoSteps());
    EXPECT_TRUE(viewer.Frame().isVisible());
    EXPECT_TRUE(Host->ModalFilter()->isVisible());
    EXPECT_EQ(viewer.ProcessesModel.size(), 2U);
    // Two stations and two nodes.
    EXPECT_EQ(viewer.PlacementModel.size(), 4U);
    EXPECT_EQ(viewer.PlanningList.size(), 1U);
    EXPECT_EQ(viewer.PlanningList[0].first, QStringLiteral("Default Plan"));

    Host->ToggleBulkSettingViewer();
    EXPECT_FALSE(viewer.Frame().isVisible());
    EXPECT_FALSE(Host->ModalFilter()->isVisible());
}
TEST_F(ViewerDialogTest, DetailSwitchesToThePresetDialogAndAnotherOpeningDropsUnsavedGridEdits)
{
    app::BulkSettingViewerDialog& viewer = OpenViewer(TwoSteps());
    viewer.ProcessesModel[0]->ProcessName = QStringLiteral("Edited");
    Named<QPlainTextEdit>(viewer, "Text_Planning")->setPlainText(QStringLiteral("kept"));
    Named<QPushButton>(viewer, "Button_Detail")->click();
    Settle();
    EXPECT_FALSE(viewer.Frame().isVisible());
    const QWidget* preset = Host->Hosted(QStringLiteral("MyBulkSettingPreset"));
    ASSERT_TRUE(preset);
    EXPECT_TRUE(preset->isVisible());

    Host->ToggleBulkSettingViewer();
    Settle();
    EXPECT_TRUE(viewer.Frame().isVisible());
    EXPECT_FALSE(preset->isVisible()) << "opening the viewer hides the preset dialog";
    EXPECT_EQ(viewer.ProcessesModel[0]->ProcessName, QStringLiteral("Cut"));
    EXPECT_EQ(Named<QPlainTextEdit>(viewer, "Text_Planning")->toPlainText(), QStringLiteral("kept"));
}

} // namespace
} // namespace quorvik::testing
