/*
 * Drives the filterable grid as a user would, with clicks, typing and key presses, and checks
 * which source rows remain and in what order. The header button opens a pop-up for a column;
 * confirming it changes that column's entry in Filters() and the rows shown, while closing it
 * otherwise restores the backed-up values. Where a test sets a filter in code, it follows the same
 * path by hand: write the value, call CreateBackUp, then SetItemSource. Later tests cover presets,
 * row caps, and the hooks that refuse edits or row changes.
 */
#include "app/controls/data_grid.h"
#include "support/widgets/widget_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

namespace quorvik::app {
namespace {

using StandardGrid = ExDataGridTextControl;

// Provides a shown grid over three rows: zabc 3, ac 1 and xa1c 2. The expected lists in the tests
// rest on these names, counts and their order.
class DataGridTest : public testing::WidgetFixture
{
protected:
    DataGridTest()
    {
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Count")});
        for (const auto& [name, count] : {std::pair("zabc", 3), std::pair("ac", 1), std::pair("xa1c", 2)}) {
            auto* number = new QStandardItem(QString::number(count));
            // The cell's text is a string, so the number is stored separately under the sort role,
            // for ordering by value.
            number->setData(count, SORT_KEY_ROLE);
            model.appendRow({new QStandardItem(QString::fromLatin1(name)), number});
        }
        grid = Show(new StandardGrid(), QSize(400, 240));
        grid->SetItemsSource(&model);
    }

    // Reads the names through SourceRow, from shown position to model row, so the result reflects
    // both filtering and sorting.
    QStringList Shown() const
    {
        QStringList names;
        for (int row = 0; row < grid->ShownRowCount(); ++row)
            names << model.item(grid->SourceRow(row), 0)->text();
        return names;
    }

    /// Opens a column's filter by clicking its header button.
    ColumnHeadersFilter* OpenByClick(int column)
    {
        Click(grid->Header()->viewport(), grid->Header()->ButtonRect(column).center());
        auto* popup = grid->findChild<ColumnHeadersFilter*>();
        // The ASSERT macros work only in functions returning void. A missing pop-up is therefore
        // recorded here and null is returned, which the caller has to check before going on.
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    QStandardItemModel model;
    StandardGrid* grid = nullptr;
};

TEST_F(DataGridTest, APatternConfirmedWithEnterFiltersAndOneLeftOpenChangesNothing)
{
    ColumnHeadersFilter* popup = OpenByClick(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(grid->CurrentColumn(), 0);
    EXPECT_TRUE(grid->Filters()[0].IsOpened);
    // The ? stands for exactly one character, and the pattern may match inside the text: abc in
    // zabc and a1c in xa1c fit, while ac has nothing between its letters.
    Type(popup->ContainsBox(), QStringLiteral("a?c"));
    Press(popup->ContainsBox(), Qt::Key_Return);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("zabc"), QStringLiteral("xa1c")}));
    EXPECT_EQ(grid->Filters()[0].IconContent, Icon::Filter);

    popup = OpenByClick(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->ContainsBox()->text(), QStringLiteral("a?c"));
    // Typed but not confirmed: Escape must bring back a?c in the filter and leave the rows alone.
    // Had zzz been applied, no row would be left.
    Type(popup->ContainsBox(), QStringLiteral("zzz"));
    Press(popup->ContainsBox(), Qt::Key_Escape);
    EXPECT_EQ(grid->Filters()[0].ContainsText, QStringLiteral("a?c"));
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("zabc"), QStringLiteral("xa1c")}));

    // A press outside a pop-up reaches the pop-up itself, which closes.
    popup = OpenByClick(0);
    ASSERT_NE(popup, nullptr);
    Type(popup->ContainsBox(), QStringLiteral("q"));
    Click(popup, QPoint(-20, -20));
    EXPECT_EQ(grid->findChild<ColumnHeadersFilter*>(), nullptr);
    EXPECT_EQ(grid->Filters()[0].ContainsText, QStringLiteral("a?c"));
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("zabc"), QStringLiteral("xa1c")}));
}

TEST_F(DataGridTest, AColumnAddedWhileAFilterIsOpenClosesIt)
{
    ColumnHeadersFilter* popup = OpenByClick(1);
    ASSERT_NE(popup, nullptr);
    Type(popup->ContainsBox(), QStringLiteral("3"));
    model.appendColumn({new QStandardItem(QStringLiteral("p")), new QStandardItem(QStringLiteral("q")),
                        new QStandardItem(QStringLiteral("r"))});
    // Lets pending events run, so that the pop-up's closing has taken effect before it is looked
    // for.
    Settle();
    EXPECT_EQ(grid->findChild<ColumnHeadersFilter*>(), nullptr);
    ASSERT_EQ(grid->Filters().size(), 3u);
    EXPECT_TRUE(grid->Filters()[1].ContainsText.isEmpty()) << "the unconfirmed pattern falls back";
    EXPECT_EQ(Shown().size(), 3);
}

TEST_F(DataGridTest, SortingOneColumnClearsTheOtherAndClearEmptiesAll)
{
    // Descending by name gives zabc, xa1c, ac. The ascending sort by count that follows gives 1,
    // 2, 3 and must replace the first sort, not add to it.
    Click(OpenByClick(0)->SortZtoAButton());
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("zabc"), QStringLiteral("xa1c"), QStringLiteral("ac")}));
    Click(OpenByClick(1)->SortAtoZButton());
    EXPECT_FALSE(grid->Filters()[0].SortDirection);
    EXPECT_EQ(grid->Filters()[1].SortDirection, Qt::AscendingOrder);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("ac"), QStringLiteral("xa1c"), QStringLiteral("zabc")}));

    grid->Filters()[0].ContainsText = QStringLiteral("z");
    // Makes the new pattern the backed-up value as well, because a reset returns to the back-up;
    // SetItemSource then applies it to the rows.
    grid->Filters()[0].CreateBackUp();
    grid->SetItemSource();
    EXPECT_EQ(grid->ShownRowCount(), 1);
    // Opened from column 1, the button must also clear the pattern of column 0, so the three rows
    // return.
    Click(OpenByClick(1)->ClearButton());
    EXPECT_TRUE(grid->Filters()[0].ContainsText.isEmpty());
    EXPECT_FALSE(grid->Filters()[1].SortDirection);
    EXPECT_EQ(grid->ShownRowCount(), 3);
}

TEST_F(DataGridTest, FiltersStayOnePerColumnOverRefreshesAndNewColumns)
{
    grid->Filters()[0].ContainsText = QStringLiteral("a?c");
    grid->Filters()[0].CreateBackUp();
    grid->SetItemSource();
    // Hiding and showing again must not connect the header a second time, which would open two
    // pop-ups for one click.
    grid->hide();
    grid->show();
    Settle();
    ColumnHeadersFilter* popup = OpenByClick(1);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(grid->findChildren<ColumnHeadersFilter*>().size(), 1) << "one filter button handler";
    // The filters of both columns must hold together: a?c leaves zabc and xa1c, and excluding 2
    // removes xa1c.
    Type(popup->NotContainsBox(), QStringLiteral("2"));
    Press(popup->NotContainsBox(), Qt::Key_Return);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("zabc")});
    // The new row passes both filters, since qabc contains abc and 9 has no 2. It appears without
    // a call to Extract, and the number of filters stays at one per column.
    model.appendRow({new QStandardItem(QStringLiteral("qabc")), new QStandardItem(QStringLiteral("9"))});
    EXPECT_EQ(grid->Filters().size(), 2u);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("zabc"), QStringLiteral("qabc")}));

    model.setColumnCount(3);
    model.setHorizontalHeaderItem(2, new QStandardItem(QStringLiteral("Note")));
    // Called after the header item is set, so that the new filter can take its tooltip from it.
    // The existing patterns must survive.
    grid->Extract();
    ASSERT_EQ(grid->Filters().size(), 3u);
    EXPECT_EQ(grid->Filters()[2].HedderTooltip, QStringLiteral("Note"));
    EXPECT_EQ(grid->Filters()[0].ContainsText, QStringLiteral("a?c"));
    // Source row 1 is ac, which the pattern hides, so it has no shown position.
    EXPECT_EQ(grid->ShownRow(1), -1);
}

TEST_F(DataGridTest, PresetsApplyAfterTheBackUpAndCapsDifferBetweenTheGrids)
{
    StandardGrid text;
    ColumnHeaderFilterViewModel preset;
    preset.Index = 0;
    preset.ContainsText = QStringLiteral("zab");
    // Presets are given before the source, since SetItemsSource is what builds the filters and
    // applies them. Index 0 selects the name column, where zab matches just zabc.
    text.FilterCustomSettings.push_back(preset);
    text.SetItemsSource(&model);
    EXPECT_EQ(text.ShownRowCount(), 1);
    EXPECT_EQ(text.Filters()[0].HedderTooltip, QStringLiteral("Name"));
    text.Filters()[0].ReSet();
    EXPECT_TRUE(text.Filters()[0].ContainsText.isEmpty()) << "the back-up holds the values from before the preset";

    // The name filter was emptied above, so the cap alone explains the count. In this grid a cap
    // of 0 shows no rows; in the template grid below 0 means no limit, while 2 cuts the three rows
    // to two.
    text.DisplayRowMaxCount = 0;
    text.Extract();
    EXPECT_EQ(text.ShownRowCount(), 0);
    ExDataGridTemplateControl composed;
    composed.DisplayRowMaxCount = 0;
    composed.SetItemsSource(&model);
    EXPECT_EQ(composed.ShownRowCount(), 3);
    composed.DisplayRowMaxCount = 2;
    composed.Extract();
    EXPECT_EQ(composed.ShownRowCount(), 2);
}

TEST_F(DataGridTest, VetoesHoldEditsAndRowChanges)
{
    grid->View()->AllowEdit = [](const QModelIndex& index) { return index.column() == 1; };
    QSignalSpy begun(grid->View(), &GridView::EditBegun);
    QSignalSpy cancelled(grid->View(), &GridView::EditCancelled);
    DoubleClick(grid->View()->viewport(), grid->View()->visualRect(grid->Proxy()->index(0, 1)).center());
    EXPECT_EQ(begun.count(), 1);
    // The key goes to the widget with the focus, which is the open cell editor, not the view.
    Press(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
    // Column 0 is refused by the hook. The spy keeps counting from before, so an unchanged 1 means
    // that F2 opened nothing.
    grid->View()->setCurrentIndex(grid->Proxy()->index(1, 0));
    Press(grid->View(), Qt::Key_F2);
    EXPECT_EQ(begun.count(), 1) << "the veto keeps the editor closed";

    // The start row is set before the hook is installed. Moving to row 2 must then leave the
    // current row at 0, and the move to row 1 shows that one refusal does not block later changes.
    grid->View()->setCurrentIndex(grid->Proxy()->index(0, 0));
    grid->View()->AllowRowChange = [](int, int to) { return to != 2; };
    grid->View()->setCurrentIndex(grid->Proxy()->index(2, 0));
    EXPECT_EQ(grid->View()->currentIndex().row(), 0);
    grid->View()->setCurrentIndex(grid->Proxy()->index(1, 0));
    EXPECT_EQ(grid->View()->currentIndex().row(), 1);
}

} // namespace
} // namespace quorvik::app
