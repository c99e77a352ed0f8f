/*
 * Opens the product individual dialog on a production process and checks its two tabs, their
 * filters and the editing of a product's cell through the real widgets. The host opens it on a
 * given tab, and the dialog then shows that tab's grid and enables or disables the property
 * choice. An accepted edit ends up in a process of its own for the product, while the grid is
 * refreshed only by a rebuild.
 */
#include "app/production/subdialog/product_individual_dialog.h"
#include "app/shell/project_pane.h"
#include "subdialog_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace quorvik::testing {
namespace {

using app::ProductIndividualDialog;
using app::TabType;

class VariantDialog : public SubDialogTest
{
protected:
    void SetUp() override
    {
        OpenHall();
        // The dialog is opened on the first production process of the hall; its title label is
        // expected to read "Flow".
        Flow = Project->ProductionProcesses()[0];
    }

    // The host takes the tab as a plain number, hence the cast. After a close the same dialog
    // object is returned again.
    ProductIndividualDialog* Toggle(TabType tab)
    {
        Host->ToggleProductIndividual(Flow, static_cast<int>(tab));
        Settle();
        return Hosted<ProductIndividualDialog>("MyProductIndividual");
    }

    Ref<models::ProductionProcess> Flow;
};

// Opens on Parts first and on Property second, so the second half also shows that whatever Parts
// hid or disabled is brought back.
TEST_F(VariantDialog, OpensOnTheChosenTabAndClosesThroughThePane)
{
    ProductIndividualDialog* dialog = Toggle(TabType::Parts);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Named<QTabWidget>(dialog, "TabView_ProductIndividualDialog")->currentIndex(), 1);
    EXPECT_FALSE(Named<QWidget>(dialog, "Grid_Property")->isVisible());
    EXPECT_FALSE(Named<QComboBox>(dialog, "CBox_Property")->isEnabled());
    EXPECT_TRUE(Named<QWidget>(dialog, "Grid_Parts")->isVisible());
    EXPECT_EQ(Named<QLabel>(dialog, "TextBlock_ProductionProcess")->text(), QStringLiteral("Flow"));
    EXPECT_GT(Named<QTableWidget>(dialog, "DataGrid_Parts")->rowCount(), 0);
    // Process, destination and three default columns, then three for the one product.
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_Parts")->columnCount(), 8);

    dialog->CloseWindow();
    Settle();
    EXPECT_FALSE(dialog->isVisible());
    // Closing has to reset the host's active production process too, not just hide the dialog.
    EXPECT_FALSE(Host->ActiveProductionProcess);

    ASSERT_EQ(Toggle(TabType::Property), dialog);
    EXPECT_EQ(Named<QTabWidget>(dialog, "TabView_ProductIndividualDialog")->currentIndex(), 0);
    EXPECT_TRUE(Named<QWidget>(dialog, "Grid_Property")->isVisible());
    EXPECT_TRUE(Named<QComboBox>(dialog, "CBox_Property")->isEnabled());
    EXPECT_FALSE(Named<QWidget>(dialog, "Grid_Parts")->isVisible());
    EXPECT_EQ(Named<QComboBox>(dialog, "CBox_Property")->count(), 3);
    EXPECT_EQ(Named<QComboBox>(dialog, "CBox_Property")->currentIndex(), 0);
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_Property")->rowCount(), 2);
}

TEST_F(VariantDialog, SwitchingTabsEmptiesTheFiltersAndEnterAppliesThem)
{
    ProductIndividualDialog* dialog = Toggle(TabType::Property);
    ASSERT_TRUE(dialog);
    // Typing alone does not filter: both rows stay until Return is pressed, and then just Weld is
    // left.
    Retype(Named<QLineEdit>(dialog, "TextBox_Process"), QStringLiteral("Weld"));
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_Property")->rowCount(), 2);
    QTest::keyClick(Named<QLineEdit>(dialog, "TextBox_Process"), Qt::Key_Return);
    Settle();
    ASSERT_EQ(Named<QTableWidget>(dialog, "DataGrid_Property")->rowCount(), 1);
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_Property")->item(0, 0)->text(), QStringLiteral("Weld"));

    // Changes the tab on the widget itself, as a user would, instead of going through the host.
    Named<QTabWidget>(dialog, "TabView_ProductIndividualDialog")->setCurrentIndex(1);
    Settle();
    EXPECT_TRUE(Named<QLineEdit>(dialog, "TextBox_Process")->text().isEmpty());
    EXPECT_EQ(Named<QComboBox>(dialog, "CBox_Property")->currentIndex(), 0);
    EXPECT_FALSE(Named<QComboBox>(dialog, "CBox_Property")->isEnabled());
}

TEST_F(VariantDialog, AnEditedProductCellWritesTheProductsVariant)
{
    ProductIndividualDialog* dialog = Toggle(TabType::Property);
    ASSERT_TRUE(dialog);
    QTableWidget& grid = *Named<QTableWidget>(dialog, "DataGrid_Property");
    // Process name, default value and one column for the product Car. Just the last can be edited;
    // the default belongs to the base process.
    ASSERT_EQ(grid.columnCount(), 3);
    EXPECT_FALSE(grid.item(0, 1)->flags() & Qt::ItemIsEditable);
    ASSERT_TRUE(grid.item(0, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(ProductIndividualDialog::ColumnTag(grid, 2), QStringLiteral("Property_Value_Car"));

    grid.setCurrentCell(0, 2);
    // Opening the editor moves the focus into it, so the keys below are sent to whichever widget
    // has the focus.
    grid.editItem(grid.item(0, 2));
    Settle();
    // Selects the old value first; otherwise the 42 could be added to it instead of replacing it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("42"));
    // Tab moves on to the next cell before the edit is handed over.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
    // The variant is appended behind the existing processes. A base process has no product, so the
    // next check makes sure that the last entry really is a variant.
    const Ref<models::Process> variant = Flow->Processes().back();
    ASSERT_TRUE(variant->Product());
    EXPECT_EQ(variant->Worktime(), 42);
    // The grid keeps what was typed until it is rebuilt; the reset entry comes with the rebuild.
    EXPECT_EQ(grid.item(0, 2)->text(), QStringLiteral("42"));
    EXPECT_FALSE(dialog->PropertyMenu(0, 2));
    dialog->ShowDataOnTabType();
    EXPECT_TRUE(dialog->PropertyMenu(0, 2));
    // The default column gets no menu even after the rebuild, since there is nothing to reset it
    // to.
    EXPECT_FALSE(dialog->PropertyMenu(0, 1));
}

} // namespace
} // namespace quorvik::testing
