#include "viewer_fixture.h"

#include "app/controls/tasks.h"

#include <QMenu>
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
} // namespace
} // namespace quorvik::testing
