/*
 * Takes one grid through appending columns, binding rows, editing a cell and then dropping columns
 * and rows separately. The edit goes in through the Qt model and is read back from the grid's rows
 * and its selected item, so all three have to agree on the data. The steps build on each other:
 * the edit needs bound rows, and the counts at the end depend on what was removed before.
 */
#include "app/designer/models/designer_grid.h"

#include <gtest/gtest.h>

namespace quorvik::app {
namespace {

TEST(DesignerGrid, ACellShowsAndWritesTheEntryOfItsNameAndAReadOnlyColumnTakesNoEdit)
{
    DesignerGrid grid(QStringLiteral("LU"));
    grid.AppendColumn(
        {.header = QStringLiteral("Speed"), .tag = QStringLiteral("Speed"), .binding = QStringLiteral("Speed")});
    grid.AppendColumn({.header = QStringLiteral("SpeedType"),
                       .tag = QStringLiteral("SpeedType"),
                       .binding = QStringLiteral("SpeedType"),
                       .visible = false});
    PropertyBag fast;
    fast.Set(QStringLiteral("Speed"), QStringLiteral("3"));
    grid.SetItemsSource(std::vector<PropertyBag>{fast, PropertyBag()});
    DesignerGridModel& model = grid.Model();
    EXPECT_EQ(model.index(0, 0).data(), QVariant(QStringLiteral("3")));
    EXPECT_FALSE(model.index(0, 1).data().isValid()) << "an entry the row lacks shows nothing";
    EXPECT_TRUE(grid.isColumnHidden(1));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole), QVariant(QStringLiteral("Speed")));

    ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("5"), Qt::EditRole));
    EXPECT_EQ(grid.Rows()[1].Value(QStringLiteral("Speed")), QStringLiteral("5"));
    grid.SetSelectedIndex(1);
    ASSERT_TRUE(grid.SelectedItem());
    EXPECT_EQ(grid.SelectedItem()->Value(QStringLiteral("Speed")), QStringLiteral("5"));

    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    grid.SetColumnReadOnly(0, true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

    // Columns and rows are independent. Dropping the columns leaves both rows bound, and only
    // ClearItemsSource takes the count to 0.
    grid.RemoveAllColumns();
    EXPECT_EQ(model.columnCount(), 0);
    EXPECT_EQ(model.rowCount(), 2);
    grid.ClearItemsSource();
    EXPECT_FALSE(grid.HasItemsSource());
    EXPECT_EQ(model.rowCount(), 0);
    grid.SetItemsSource(std::vector<PropertyBag>());
    EXPECT_TRUE(grid.HasItemsSource()) << "an empty list of rows is an item source";
}

} // namespace
} // namespace quorvik::app
