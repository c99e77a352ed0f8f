/*
 * Plays through the dialogs that edit a static transport: a grid with a row per stop and a column
 * per carried material, a dialog that changes the materials and one for the stops. A test builds a
 * transport in the hall, opens a dialog through Host and reads the widgets, the model or both,
 * since some edits are written at once and others wait for Update. The dialogs share
 * Host->ActiveStaticTransportActivity, which has to be set before the material dialog is opened.
 * Operations belong to materials by position, so both lists must keep the same length and order.
 */
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/layout/elements/node_element.h"
#include "app/production/subdialog/transport_activity_control_dialog.h"
#include "app/production/subdialog/transport_material_dialog.h"
#include "app/production/subdialog/transport_work_dialog.h"
#include "subdialog_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace quorvik::testing {
namespace {

using app::TransportActivityControlDialog;
using app::TransportMaterialDialog;
using app::TransportWorkDialog;

class TransportDialogs : public SubDialogTest
{
protected:
    void SetUp() override { OpenHall(); }

    // Opens the activity dialog for a transport and returns it, or null when the pane's frame does
    // not hold a dialog of that type.
    TransportActivityControlDialog* Control(const Ref<models::StaticTransportActivity>& activity)
    {
        Host->ToggleTransportActivityControl(activity);
        Settle();
        return Hosted<TransportActivityControlDialog>("MyTransportActivityControl");
    }

    static QStringList Tags(const QTableWidget& grid)
    {
        QStringList tags;
        // Each column must have a header item, as its pointer is used unchecked. The tag
        // identifies a column whatever its heading says.
        for (int column = 0; column < grid.columnCount(); ++column)
            tags << grid.horizontalHeaderItem(column)->data(TransportActivityControlDialog::TAG_ROLE).toString();
        return tags;
    }
    static QStringList Headers(const QTableWidget& grid)
    {
        QStringList headers;
        for (int column = 0; column < grid.columnCount(); ++column)
            headers << grid.horizontalHeaderItem(column)->text();
        return headers;
    }
    static QStringList Items(const QListWidget& list)
    {
        QStringList texts;
        for (int row = 0; row < list.count(); ++row)
            texts << list.item(row)->text();
        return texts;
    }
    static QStringList Column(const QTableWidget& grid, int column)
    {
        QStringList texts;
        // A cell never given an item yields an empty string, so the list has one entry per row and
        // its indexes match the grid's rows.
        for (int row = 0; row < grid.rowCount(); ++row)
            texts << (grid.item(row, column) ? grid.item(row, column)->text() : QString());
        return texts;
    }
    /// Selects the list's rows with Ctrl-clicks, in the order given.
    static void PickRows(QListWidget& list, const QList<int>& rows)
    {
        // Dropping the old selection first leaves just the given rows selected; each select call
        // adds one index to those before it.
        list.clearSelection();
        for (int row : rows)
            list.selectionModel()->select(list.model()->index(row, 0), QItemSelectionModel::Select);
    }
};

TEST_F(TransportDialogs, TheControlGridHasAColumnPerMaterialAndPadsEveryStopWithOperations)
{
    // A product has no id and shows in brackets; a part without a name shows its id.
    const Ref<models::Part> car = Project->PartsList().FindIf([](const auto& part) { return !part->Id(); });
    ASSERT_TRUE(car);
    const Ref<models::Part> b = PartNamed("B");
    b->SetName(std::string());
    const auto activity = Transport({NodeNamed("N1"), PortNamed("F2", "P2")}, {PartNamed("A"), b, car});
    // The first stop starts with no operations and the second with one, so opening has to add
    // three and two to match the three materials. The four numbers are load 1 in time 2 and unload
    // 3 in time 4.
    activity->TransportWorks()[1]->Operations().Assign({Operation(1, 2, 3, 4)});

    TransportActivityControlDialog* dialog = Control(activity);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->Frame().isVisible());
    EXPECT_TRUE(Host->ModalFilter()->isVisible());
    const QTableWidget& grid = *Named<QTableWidget>(dialog, "DGrid_TransportWork");
    EXPECT_EQ(Tags(grid), QStringList({"TransportWok_Location", "TransportWok_Operation000",
                                       "TransportWok_Operation001", "TransportWok_Operation002"}));
    // Heading 0 belongs to the stop column and is skipped; material i therefore sits in grid
    // column i + 1.
    EXPECT_EQ(Headers(grid).mid(1), QStringList({"A", "b", "[Car]"}));
    EXPECT_EQ(Column(grid, 0), QStringList({"N1", "P2"}));
    for (const auto& work : activity->TransportWorks())
        EXPECT_EQ(work->Operations().Count(), 3) << "opening writes the missing operations";
    EXPECT_EQ(activity->TransportWorks()[1]->Operations()[0]->Load, 1);
    EXPECT_EQ(grid.item(1, 1)->text(),
              TransportActivityControlDialog::GetOperationString(*activity->TransportWorks()[1]->Operations()[0]));
    EXPECT_TRUE(grid.item(1, 1)->text().contains(QLatin1Char('\n')));
    // Opening selects no operation, so the fields have nothing to write to and stay disabled.
    EXPECT_FALSE(Named<app::ExTextBoxControl>(dialog, "TextBlock_Load_Quantity")->isEnabled());
}

TEST_F(TransportDialogs, WithoutMaterialTheGridHasOneBlankColumnThatEditsNothing)
{
    const auto activity = Transport({NodeNamed("N1")}, {});
    TransportActivityControlDialog* dialog = Control(activity);
    QTableWidget& grid = *Named<QTableWidget>(dialog, "DGrid_TransportWork");
    EXPECT_EQ(Tags(grid), QStringList({"TransportWok_Location", "TransportWok_Operation000"}));
    EXPECT_EQ(Headers(grid)[1], QString());
    // Column 1 would be material 0, but nothing is carried, so the index stays -1 and the fields
    // stay disabled.
    grid.setCurrentCell(0, 1);
    EXPECT_EQ(dialog->SelectedColIndex, -1);
    EXPECT_FALSE(Named<app::ExTextBoxControl>(dialog, "TextBlock_Load_Quantity")->isEnabled());
}

TEST_F(TransportDialogs, TheAssignmentSummaryNamesUnnamedMembersByTheirPosition)
{
    const auto activity = Transport({}, {});
    activity->Assignments().Add(MakeRef<models::Member>(std::string("Ann")));
    // Second in the list, hence EMPTY2; the position counts from one.
    activity->Assignments().Add(MakeRef<models::Member>(std::string()));
    activity->Assignments().Add(MakeRef<models::WorkingHourGroup>(std::string("Day")));
    TransportActivityControlDialog* dialog = Control(activity);
    EXPECT_EQ(dialog->AssignmentsTitle, QStringLiteral("Ann, EMPTY2, Day"));
    EXPECT_EQ(Named<QLabel>(dialog, "TransportActivityControl_TextBlock_Assignment")->text(),
              QStringLiteral("Ann, EMPTY2, Day"));
    EXPECT_EQ(Named<QTableWidget>(dialog, "DGrid_TransportWork")->rowCount(), 0);
}

TEST_F(TransportDialogs, TypingIntoAFieldWritesAtOnceAndLeavingItRedrawsTheSameCell)
{
    const auto activity = Transport({NodeNamed("N1"), NodeNamed("N2")}, {PartNamed("A"), PartNamed("B")});
    TransportActivityControlDialog* dialog = Control(activity);
    QTableWidget& grid = *Named<QTableWidget>(dialog, "DGrid_TransportWork");
    // Grid column 2 minus the stop column gives material index 1, which is B; row 1 is the second
    // stop, N2.
    grid.setCurrentCell(1, 2);
    ASSERT_EQ(dialog->SelectedRowIndex, 1);
    ASSERT_EQ(dialog->SelectedColIndex, 1);
    EXPECT_EQ(Named<QLabel>(dialog, "TextBlock_Location")->text(), QStringLiteral("N2"));
    EXPECT_EQ(Named<QLabel>(dialog, "TextBlock_Material")->text(), QStringLiteral("B"));
    ASSERT_TRUE(Named<app::ExTextBoxControl>(dialog, "TextBlock_Load_Quantity")->isEnabled());

    QWidget* quantity = Named<app::ExTextBoxControl>(dialog, "TextBlock_Load_Quantity")->TextBox();
    // A reference to the model's own operation, so a write made by a keystroke is seen here
    // without closing the dialog or leaving the field.
    const models::Operation& target = *activity->TransportWorks()[1]->Operations()[1];
    quantity->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(quantity, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(quantity, Qt::Key_Backspace);
    EXPECT_EQ(target.Load, 0) << "an emptied field keeps the stored value";
    // The value follows each digit: 1 is stored first and 12 after the second key, with no wait
    // for the field to lose focus.
    QTest::keyClick(quantity, Qt::Key_1);
    EXPECT_EQ(target.Load, 1);
    QTest::keyClick(quantity, Qt::Key_2);
    EXPECT_EQ(target.Load, 12);
    QTest::keyClick(quantity, Qt::Key_X);
    EXPECT_EQ(Named<app::ExTextBoxControl>(dialog, "TextBlock_Load_Quantity")->LiveText(), QStringLiteral("12"))
        << "an invalid keystroke is undone";
    Retype(Named<app::ExTextBoxControl>(dialog, "TextBlock_Unload_Time")->TextBox(), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(target.UnloadTime, 2.5);

    // Moving focus to the grid makes the field lose it, which is when the cell text is redrawn.
    // The redraw must keep the current cell, or the next edit would land in another operation.
    grid.setFocus(Qt::OtherFocusReason);
    Settle();
    EXPECT_EQ(grid.item(1, 2)->text(), TransportActivityControlDialog::GetOperationString(target));
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 2);
    EXPECT_EQ(Named<app::ExTextBoxControl>(dialog, "TextBlock_Load_Quantity")->Text(), QStringLiteral("12"));
    EXPECT_EQ(activity->TransportWorks()[0]->Operations()[1]->Load, 0) << "other stops keep theirs";
}

/// No stop can handle a material in less than no time: a minus sign put before a handling time is undone as an
/// invalid keystroke is, and the operation keeps its time.
TEST_F(TransportDialogs, AHandlingTimeBelowZeroIsUndoneAsItIsTyped)
{
    const auto activity = Transport({NodeNamed("N1")}, {PartNamed("A")});
    TransportActivityControlDialog* dialog = Control(activity);
    Named<QTableWidget>(dialog, "DGrid_TransportWork")->setCurrentCell(0, 1);
    const models::Operation& target = *activity->TransportWorks()[0]->Operations()[0];
    for (const char* name : {"TextBlock_Load_Time", "TextBlock_Unload_Time"}) {
        SCOPED_TRACE(name);
        auto* field = Named<app::ExTextBoxControl>(dialog, name);
        Retype(field->TextBox(), QStringLiteral("4"));
        // Home puts the cursor before the 4, so the minus sign would make -4, a well-formed
        // number; it is the range and not the syntax that is refused.
        QTest::keyClick(field->TextBox(), Qt::Key_Home);
        QTest::keyClick(field->TextBox(), Qt::Key_Minus);
        EXPECT_EQ(field->LiveText(), QStringLiteral("4"));
    }
    EXPECT_EQ(target.LoadTime, 4);
    EXPECT_EQ(target.UnloadTime, 4);
}

TEST_F(TransportDialogs, ClosingWaitsForAnInvalidFieldAndThenHidesTheDialog)
{
    const auto activity = Transport({NodeNamed("N1")}, {PartNamed("A")});
    TransportActivityControlDialog* dialog = Control(activity);
    Named<QTableWidget>(dialog, "DGrid_TransportWork")->setCurrentCell(0, 1);
    // The text "soon" is not a number, so CloseWindow leaves the dialog open; with "3" in the same
    // field the second call closes it.
    Named<app::ExTextBoxControl>(dialog, "TextBlock_Load_Time")->SetText(QStringLiteral("soon"));
    BackToActivities([&] { dialog->CloseWindow(); });
    EXPECT_TRUE(dialog->Frame().isVisible());

    Named<app::ExTextBoxControl>(dialog, "TextBlock_Load_Time")->SetText(QStringLiteral("3"));
    BackToActivities([&] { dialog->CloseWindow(); });
    EXPECT_FALSE(dialog->Frame().isVisible());
    // Closing also clears the active transport, unlike the hand-over to the other dialogs in the
    // next test, which keeps it.
    EXPECT_FALSE(Host->ActiveStaticTransportActivity);
}

TEST_F(TransportDialogs, TheButtonsHandOverToTheMaterialAndStopDialogsAndTheyComeBack)
{
    const auto activity = Transport({NodeNamed("N1")}, {PartNamed("A")});
    TransportActivityControlDialog* control = Control(activity);
    // An operation is selected here so that the check after the return can show that the selection
    // was reset.
    Named<QTableWidget>(control, "DGrid_TransportWork")->setCurrentCell(0, 1);
    QTest::mouseClick(Named<QPushButton>(control, "MaterialButton"), Qt::LeftButton);
    Settle();
    auto* material = Hosted<TransportMaterialDialog>("MyTransportMaterial");
    ASSERT_TRUE(material);
    EXPECT_FALSE(control->Frame().isVisible());
    EXPECT_TRUE(material->Frame().isVisible());
    QTest::mouseClick(Named<QPushButton>(material, "CancelButton"), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(material->Frame().isVisible());
    EXPECT_TRUE(control->Frame().isVisible());
    EXPECT_EQ(control->SelectedColIndex, -1) << "a showing starts without a selected operation";

    QTest::mouseClick(Named<QPushButton>(control, "RoutingButton"), Qt::LeftButton);
    Settle();
    auto* work = Hosted<TransportWorkDialog>("MyTransportWork");
    ASSERT_TRUE(work);
    EXPECT_TRUE(work->Frame().isVisible());
    EXPECT_FALSE(Host->ModalFilter()->isVisible()) << "the floor stays usable";
    QTest::mouseClick(Named<QPushButton>(work, "CancelButton"), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(control->Frame().isVisible());
    EXPECT_EQ(Host->ActiveStaticTransportActivity.Get(), activity.Get());

    // A double tap on the stop column's header goes to the stops, on a material's header to the materials.
    control->DGrid_TransportWork_DoubleTapped(1);
    // The pointers from the first showing still hold, because the pane shows the same dialog
    // objects again.
    EXPECT_TRUE(material->Frame().isVisible());
    material->CloseWindow();
    control->DGrid_TransportWork_DoubleTapped(0);
    EXPECT_TRUE(work->Frame().isVisible());
}

TEST_F(TransportDialogs, TheMaterialListLeavesOutWhatIsCarriedAndIsSortedByName)
{
    const Ref<models::Part> car = Project->PartsList().FindIf([](const auto& part) { return !part->Id(); });
    ASSERT_TRUE(car);
    // A product is recognised by its name, even as another object.
    const auto activity = Transport({}, {PartNamed("B"), MakeRef<models::Part>(car->Product())});
    Control(activity)->MaterialButton_Click();
    auto* dialog = Hosted<TransportMaterialDialog>("MyTransportMaterial");
    // Entries read id.name for a part with an id and [name] for a product.
    const QStringList shown = Items(*Named<QListWidget>(dialog, "ListBox_Parts"));
    EXPECT_FALSE(shown.contains(QStringLiteral("b.B")));
    EXPECT_FALSE(shown.contains(QStringLiteral("[Car]")));
    EXPECT_TRUE(shown.contains(QStringLiteral("a.A")));
    // The hall adds its parts as C, A, B, so this order does not come from the project's list. A
    // missing c.C would have index -1 and fail the comparison.
    EXPECT_LT(shown.indexOf(QStringLiteral("a.A")), shown.indexOf(QStringLiteral("c.C")));
    EXPECT_EQ(Column(*Named<QTableWidget>(dialog, "DataGrid_Material"), 0), QStringList({"b.B", "[Car]"}));
    // The first carried material is selected on opening, which gives newly chosen parts a row to
    // be inserted after.
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_Material")->currentRow(), 0);
}

TEST_F(TransportDialogs, SelectInsertsAfterTheSelectedRowAndUpdateMovesEveryOperationWithItsMaterial)
{
    const auto activity = Transport({NodeNamed("N1"), NodeNamed("N2")}, {PartNamed("A"), PartNamed("B")});
    // The second stop has fewer operations than materials; it is padded before the realignment.
    activity->TransportWorks()[0]->Operations().Assign({Operation(1, 1, 0, 0), Operation(2, 2, 0, 0)});
    activity->TransportWorks()[1]->Operations().Assign({Operation(3, 3, 0, 0)});
    // Held to compare identity later: a moved operation must be the same object, not a copy with
    // the same numbers.
    const Ref<models::Operation> a1 = activity->TransportWorks()[0]->Operations()[0];
    const Ref<models::Operation> b1 = activity->TransportWorks()[0]->Operations()[1];
    // The material dialog is opened without the activity dialog before it, so the transport it
    // reads has to be made active by hand.
    Host->ActiveStaticTransportActivity = activity;
    Host->ToggleTransportMaterial();
    auto* dialog = Hosted<TransportMaterialDialog>("MyTransportMaterial");

    // Carried A, B with A selected; C then Car chosen: both go after A, the last chosen first.
    const QStringList shown = Items(*Named<QListWidget>(dialog, "ListBox_Parts"));
    // The order of picking counts: C goes in after A to give A, C, B, and then Car goes in after A
    // to give A, Car, C, B.
    PickRows(*Named<QListWidget>(dialog, "ListBox_Parts"),
             {static_cast<int>(shown.indexOf("c.C")), static_cast<int>(shown.indexOf("[Car]"))});
    dialog->SelectButton_Click();
    EXPECT_EQ(Column(*Named<QTableWidget>(dialog, "DataGrid_Material"), 0),
              QStringList({"a.A", "[Car]", "c.C", "b.B"}));
    // Changes stay in the dialog until UpdateButton_Click, which is what lets Cancel drop them.
    EXPECT_EQ(activity->TransportMaterials().Count(), 2) << "nothing is written before Update";

    // A goes back to the list; the order written is Car, C, B.
    Named<QTableWidget>(dialog, "DataGrid_Material")->selectRow(0);
    dialog->DeselectButton_Click();
    EXPECT_TRUE(Items(*Named<QListWidget>(dialog, "ListBox_Parts")).contains(QStringLiteral("a.A")));
    dialog->UpdateButton_Click();
    Settle();

    ASSERT_EQ(activity->TransportMaterials().Count(), 3);
    EXPECT_EQ(activity->TransportMaterials()[1], PartNamed("C"));
    EXPECT_EQ(activity->TransportMaterials()[2], PartNamed("B"));
    const auto& first = activity->TransportWorks()[0]->Operations();
    ASSERT_EQ(first.Count(), 3);
    EXPECT_EQ(first[2], b1) << "B keeps its operation at its new position";
    EXPECT_EQ(first[0]->Load, 0) << "a new material starts with zeros";
    EXPECT_EQ(first[1]->Load, 0);
    EXPECT_FALSE(first.Contains(a1)) << "a dropped material's operations go";
    const auto& second = activity->TransportWorks()[1]->Operations();
    ASSERT_EQ(second.Count(), 3);
    // The only operation set up here, with load 3, belonged to A and went with it; B received a
    // padded one with zeros before the move, so the 3 must not turn up under B.
    EXPECT_EQ(second[2]->Load, 0) << "B was padded at the second stop";
    // Update leads to the activity dialog even though this test did not open it first.
    EXPECT_TRUE(Hosted<TransportActivityControlDialog>("MyTransportActivityControl")->Frame().isVisible());
}

TEST_F(TransportDialogs, CancelLeavesTheMaterialsAsTheyWere)
{
    const auto activity = Transport({NodeNamed("N1")}, {PartNamed("A")});
    Host->ActiveStaticTransportActivity = activity;
    Host->ToggleTransportMaterial();
    auto* dialog = Hosted<TransportMaterialDialog>("MyTransportMaterial");
    // Two parts are taken in and A is then put back, so there are pending changes in both
    // directions for Cancel to discard.
    PickRows(*Named<QListWidget>(dialog, "ListBox_Parts"), {0, 1});
    dialog->SelectButton_Click();
    // Row 0 is still A, as the parts just chosen went in after it.
    Named<QTableWidget>(dialog, "DataGrid_Material")->selectRow(0);
    dialog->DeselectButton_Click();
    // With no entry selected in the list, returned parts go to the end.
    EXPECT_EQ(Items(*Named<QListWidget>(dialog, "ListBox_Parts")).last(), QStringLiteral("a.A"));
    dialog->CancelButton_Click();
    ASSERT_EQ(activity->TransportMaterials().Count(), 1);
    EXPECT_EQ(activity->TransportMaterials()[0], PartNamed("A"));
}

} // namespace
} // namespace quorvik::testing
