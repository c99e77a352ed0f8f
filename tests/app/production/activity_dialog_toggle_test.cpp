/*
 * Drives the activity dialog through its host window: ToggleActivity opens or closes it, a cell or
 * button opens a sub-dialog in its place, and leaving that one brings it back. Each test first
 * calls ToggleActivity and then reaches the hosted dialog through Shown(), not through the
 * fixture's Dialog pointer. Clicks that open or close a dialog are followed by Settle() or a timed
 * wait before the outcome is read. The two focus tests also need the host window active, and
 * follow the keyboard back step by step to the widget it came from.
 */
#include "activity_fixture.h"
#include "app/controls/data_grid.h"
#include "app/controls/dialog_floating_content.h"
#include "app/production/static_transport_table_model.h"
#include "app/production/station_activity_table_model.h"
#include "app/production/subdialog/assets_assignments_dialog.h"
#include "app/production/subdialog/transport_activity_control_dialog.h"
#include "app/production/subdialog/transport_material_dialog.h"
#include "app/production/subdialog/transport_work_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace quorvik::testing {
namespace {

class ActivityToggle : public ActivityTest
{
protected:
    // Call it after ToggleActivity, which puts the dialog on the pane. The first test asserts the
    // pointer; the others dereference it directly.
    app::ActivityDialog* Shown() const { return Hosted<app::ActivityDialog>("MyActivity"); }
};

TEST_F(ActivityToggle, ThePaneOpensTheDialogOnceClosesItAndBringsItBackAfterASubDialog)
{
    Host->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    Settle();
    app::ActivityDialog* dialog = Shown();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->Frame().isVisible());
    // The fixture's flow is chosen without any user action, and its two activities, Cut's and
    // Weld's, make the two rows.
    EXPECT_EQ(Named<QComboBox>(dialog, "CBox_Process")->currentText(), QStringLiteral("Flow"));
    EXPECT_EQ(dialog->ShownStationRows().size(), 2u);

    dialog->CloseWindow();
    EXPECT_FALSE(dialog->Frame().isVisible());
    // The main menu's toggle, which says that the dialog has been made, opens and closes it as well.
    Host->ToggleActivity(true, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(dialog->Frame().isVisible());
    Host->ToggleActivity(true, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(dialog->Frame().isVisible());

    // The group is added while the dialog is hidden, so reopening has to show the model's present
    // state and not the rows of the first opening.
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
    // Each pass deletes the last row. With two rows, index 1 goes and the selection moves to 0;
    // with one row, index 0 goes and nothing is left to select, hence -1.
    for (int expected : {0, -1}) {
        const auto rows = dialog.ShownStationRows();
        dialog.SelectStationRowIndex(static_cast<int>(rows.size()) - 1);
        // The click handler takes no arguments, so the row and its activity are handed to it
        // through these two fields.
        dialog.TargetStationInfo = rows.back();
        dialog.TargetStationActivity = rows.back()->activity.Get();
        dialog.StationActivity_DeleteActivity_Click();
        EXPECT_EQ(dialog.SelectedStationRowIndex(), expected);
    }
    EXPECT_TRUE(Project->StationActivities().IsEmpty());
}

TEST_F(ActivityToggle, SubDialogsOfTheStationTableGiveTheKeyboardBackToItWhenTheyClose)
{
    Host->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    app::ActivityDialog& dialog = *Shown();
    // Qt reports a focus widget only while a window of the application is active; without this
    // wait the focus checks below would see null.
    Host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Host));
    Named<QTabWidget>(dialog, "ActivityDialog_TabView")
        ->setCurrentWidget(Named<QWidget>(dialog, "StationActivityPage"));
    QAbstractItemView* table = Named<app::GridView>(dialog, "DGrid_StationActivity");
    const QAbstractItemModel& model = *table->model();
    using Model = app::StationActivityTableModel;
    // Finds the first row whose assignments cell carries the tag. The loop stops at the row count
    // when there is none, which the assertion after it turns into a failure.
    int row = 0;
    while (row < model.rowCount() &&
           model.index(row, Model::StationActivity_Assignments).data(app::ActivityCellRole::CellTag).toString() !=
               app::ActivityDialog::TAG_CELL_ASSIGNMENTS)
        ++row;
    ASSERT_LT(row, model.rowCount());

    struct Case
    {
        const char* name;
        int column;
        const char* dialog;
        /// What the user leaves the dialog by; the title bar's close button when absent.
        QAbstractButton* (*leave)(QWidget& shown);
    };
    const Case cases[] = {
        {"assignments, Cancel", Model::StationActivity_Assignments, "MyAssetsAssignments",
         [](QWidget& shown) -> QAbstractButton* { return Named<QPushButton>(shown, "CancelButton"); }},
        {"assignments, Update", Model::StationActivity_Assignments, "MyAssetsAssignments",
         [](QWidget& shown) -> QAbstractButton* { return Named<QPushButton>(shown, "UpdateButton"); }},
        {"working position", Model::StationActivity_Position, "MyWorkingPosition", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        table->setFocus(Qt::OtherFocusReason);
        // A double click on a cell of a row not yet chosen opens the dialog in place of the activities; one on the
        // chosen row would open it with its first click and give the second to what lies below.
        table->clearSelection();
        // visualRect gives viewport coordinates, so the cell must be scrolled into view first or
        // the double click would miss it.
        table->scrollTo(model.index(row, test.column));
        DoubleClick(table->viewport(), table->visualRect(model.index(row, test.column)).center());
        Settle();
        auto* shown = Hosted<app::FloatingDialogBase>(test.dialog);
        ASSERT_TRUE(shown && shown->Frame().isVisible());
        ASSERT_FALSE(dialog.Frame().isVisible());
        // The working position is picked on the floor, which takes the keyboard.
        ClickOnFloor(QPointF(5, 5));

        QAbstractButton* leave = test.leave ? test.leave(*shown) : shown->Frame().CloseButton();
        QTest::mouseClick(leave, Qt::LeftButton);
        Settle();
        EXPECT_FALSE(shown->Frame().isVisible());
        EXPECT_TRUE(dialog.Frame().isVisible());
        // The keyboard went to the sub-dialog and the floor in between, so closing has to hand it
        // back to the table itself, not just show the dialog again.
        EXPECT_EQ(QApplication::focusWidget(), table);
    }
}

TEST_F(ActivityToggle, TheStopsOfAStaticTransportGiveTheKeyboardBackToTheirDialogAndItToTheTable)
{
    // Gives the static transport table a row to click: one transport from N1 to N2 carrying part
    // A.
    Transport({NodeNamed("N1"), NodeNamed("N2")}, {PartNamed("A")});
    Host->ToggleActivity(false, nullptr, nullptr, nullptr, nullptr);
    app::ActivityDialog& dialog = *Shown();
    Host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Host));
    Named<QTabWidget>(dialog, "ActivityDialog_TabView")
        ->setCurrentWidget(Named<QWidget>(dialog, "StaticTransportPage"));
    QTableView* table = Named<QTableView>(dialog, "DGrid_StaticTransport");
    ASSERT_GT(table->model()->rowCount(), 0);
    table->setFocus(Qt::OtherFocusReason);
    const QModelIndex stops = table->model()->index(0, app::StaticTransportTableModel::StaticTransport_TransportWork);
    // A click on the stops of the chosen row opens their dialog in place of the activities, once it is plain that
    // no double click follows.
    table->selectRow(0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(stops).center());
    // Looked up at each poll, because the dialog may not exist until the delayed single click has
    // opened it; the wait therefore checks for null before asking for visibility.
    const auto control = [this] { return Hosted<app::TransportActivityControlDialog>("MyTransportActivityControl"); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return control() && control()->Frame().isVisible(); }, 20'000));

    app::TransportActivityControlDialog& stopsDialog = *control();
    for (QPushButton* opener :
         {Named<QPushButton>(stopsDialog, "RoutingButton"), Named<QPushButton>(stopsDialog, "MaterialButton")}) {
        SCOPED_TRACE(opener->text().toStdString());
        QTest::mouseClick(opener, Qt::LeftButton);
        Settle();
        ASSERT_FALSE(stopsDialog.Frame().isVisible());
        // Each button opens another dialog type, and its Cancel button is looked up only now that
        // the click has opened that dialog.
        QPushButton* cancel =
            opener == Named<QPushButton>(stopsDialog, "RoutingButton")
                ? Named<QPushButton>(Hosted<app::TransportWorkDialog>("MyTransportWork"), "CancelButton")
                : Named<QPushButton>(Hosted<app::TransportMaterialDialog>("MyTransportMaterial"), "CancelButton");
        QTest::mouseClick(cancel, Qt::LeftButton);
        Settle();
        EXPECT_TRUE(stopsDialog.Frame().isVisible());
        // The focus returns to the very button that opened the sub-dialog, so the second pass also
        // tells the two openers apart.
        EXPECT_EQ(QApplication::focusWidget(), opener);
    }

    // The last step back: the table had the focus before the stops were clicked, and gets it
    // although two further dialogs were opened in between.
    stopsDialog.Frame().ClosedWindow();
    Settle();
    EXPECT_TRUE(dialog.Frame().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), table);
}

} // namespace
} // namespace quorvik::testing
