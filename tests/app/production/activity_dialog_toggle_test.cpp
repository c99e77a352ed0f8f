#include "activity_fixture.h"
#include "app/controls/data_grid.h"
#include "app/controls/dialog_floating_content.h"
#include "app/production/station_activity_table_model.h"
#include "app/production/subdialog/assets_assignments_dialog.h"

#include <QApplication>
#include <QPushButton>

namespace quorvik::testing {
namespace {

class ActivityToggle : public ActivityTest
{
protected:
    app::ActivityDialog* Shown() const { return Hosted<app::ActivityDialog>("MyActivity"); }
};

TEST_F(ActivityToggle, ThePaneOpensTheDialogOnceClosesItAndBringsItBackAfterASubDialog)
{
    Host->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    Settle();
    app::ActivityDialog* dialog = Shown();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->Frame().isVisible());
    EXPECT_EQ(dialog->CBox_Process->currentText(), QStringLiteral("Flow"));
    EXPECT_EQ(dialog->ShownStationRows().size(), 2u);

    dialog->CloseWindow();
    EXPECT_FALSE(dialog->Frame().isVisible());
    // The main menu's toggle, which says that the dialog has been made, opens and closes it as well.
    Host->ToggleActivity(true, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(dialog->Frame().isVisible());
    Host->ToggleActivity(true, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(dialog->Frame().isVisible());

    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    cut->Assignments().Add(Group("Team"));
    Host->ToggleActivity(false, nullptr, cut.Get(), nullptr, nullptr);
    EXPECT_EQ(Shown(), dialog);
    EXPECT_TRUE(dialog->Frame().isVisible());
    EXPECT_EQ(dialog->ShownStationRows().front()->assignments, QStringLiteral("Team"));
}

TEST_F(ActivityToggle, DeletingARowKeepsTheSelectionInsideTheTable)
{
    Host->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    app::ActivityDialog& dialog = *Shown();
    for (int expected : {0, -1}) {
        const auto rows = dialog.ShownStationRows();
        dialog.SelectStationRowIndex(static_cast<int>(rows.size()) - 1);
        dialog.TargetStationInfo = rows.back();
        dialog.TargetStationActivity = rows.back()->activity.Get();
        dialog.StationActivity_DeleteActivity_Click();
        EXPECT_EQ(dialog.SelectedStationRowIndex(), expected);
    }
    EXPECT_TRUE(Project->StationActivities().IsEmpty());
}

TEST_F(ActivityToggle, UpdateAndCancelOfTheAssignmentsGiveTheKeyboardBackToTheTableThatOpenedThem)
{
    Host->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    app::ActivityDialog& dialog = *Shown();
    Host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Host));
    dialog.ActivityDialog_TabView->setCurrentWidget(dialog.StationActivityPage);
    QAbstractItemView* table = dialog.DGrid_StationActivity;
    const QAbstractItemModel& model = *table->model();
    const int column = app::StationActivityTableModel::StationActivity_Assignments;
    int row = 0;
    while (row < model.rowCount() && model.index(row, column).data(app::ActivityCellRole::CellTag).toString() !=
                                         app::ActivityDialog::TAG_CELL_ASSIGNMENTS)
        ++row;
    ASSERT_LT(row, model.rowCount());

    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "Update" : "Cancel");
        table->setFocus(Qt::OtherFocusReason);
        // A double click on the assignments cell opens the dialog in place of the activities.
        DoubleClick(table->viewport(), table->visualRect(model.index(row, column)).center());
        auto* assignments = Hosted<app::AssetsAssignmentsDialog>("MyAssetsAssignments");
        ASSERT_TRUE(assignments && assignments->Frame().isVisible());
        ASSERT_TRUE(assignments->isAncestorOf(QApplication::focusWidget()));

        QTest::mouseClick(update ? assignments->UpdateButton : assignments->CancelButton, Qt::LeftButton);
        Settle();
        EXPECT_FALSE(assignments->Frame().isVisible());
        EXPECT_TRUE(dialog.Frame().isVisible());
        EXPECT_EQ(QApplication::focusWidget(), table);
    }
}

} // namespace
} // namespace quorvik::testing
