/*
 * Checks RowTable together with the grid that shows it: editing, refusal marks, selection, drag
 * and drop, cell tips and folding. The fixture binds a table of Machine pointers to a visible
 * grid, so an accepted edit changes the machine itself, and tests compare machines, table and
 * view. Some tests act through the grid's proxy or with mouse and keys, others call the table
 * directly. The two count rows differently as soon as rows are folded away.
 */
#include "app/controls/ex_text_box.h"
#include "app/controls/row_table.h"
#include "app/controls/texts.h"
#include "support/widgets/widget_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolTip>

namespace quorvik::app {
namespace {

// The sample row. The tests on indents and groups also use count as the row's depth in the tree.
struct Machine
{
    QString name;
    int count = 0;
    bool active = false;
    QString kind;
};

class RowTableTest : public testing::WidgetFixture
{
protected:
    // Adds the columns Name, Count, Active and Kind, which the tests address by position as 0 to
    // 3. A column added by a test gets position 4.
    RowTableTest()
    {
        machines = {{QStringLiteral("Saw"), 1}, {QStringLiteral("Drill"), 2}, {QStringLiteral("Lathe"), 3}};
        table.AddColumn({.header = QStringLiteral("Name"),
                         .get = [](Machine* const& m) { return QVariant(m->name); },
                         .set =
                             [this](Machine*& m, const QVariant& value) {
                                 // Trims before checking, so a text of blanks is refused like an
                                 // empty one. Returning false refuses the edit and leaves the
                                 // machine and the counter alone.
                                 const QString name = value.toString().trimmed();
                                 if (name.isEmpty())
                                     return false;
                                 m->name = name;
                                 ++edits;
                                 return true;
                             }});
        table.AddColumn({.header = QStringLiteral("Count"),
                         .get = [](Machine* const& m) { return QVariant(m->count); },
                         .set =
                             [](Machine*& m, const QVariant& value) {
                                 // Accepts whatever it is handed, and toInt turns a text that is
                                 // no number into 0. Keeping such texts out is the job of the
                                 // validating editor.
                                 m->count = value.toInt();
                                 return true;
                             },
                         .kind = CellKind::ValidatedText,
                         .validation = ValidationType::PositiveInteger,
                         .sortKey = [](Machine* const& m) { return QVariant(m->count); }});
        table.AddColumn({.header = QStringLiteral("Active"),
                         .get = [](Machine* const& m) { return QVariant(m->active); },
                         .set =
                             [](Machine*& m, const QVariant& value) {
                                 m->active = value.toBool();
                                 return true;
                             },
                         .kind = CellKind::Check});
        table.AddColumn({.header = QStringLiteral("Kind"),
                         .get = [](Machine* const& m) { return QVariant(m->kind); },
                         .set =
                             [](Machine*& m, const QVariant& value) {
                                 m->kind = value.toString();
                                 return true;
                             },
                         .kind = CellKind::Choice,
                         .choices =
                             [](Machine* const&) {
                                 // Each entry is a pair, and its second half is what the setter
                                 // receives: picking the entry at position 1 writes "C".
                                 return QVariantList{QVariantList{QStringLiteral("Press"), QStringLiteral("P")},
                                                     QVariantList{QStringLiteral("Cell"), QStringLiteral("C")}};
                             }});
        grid = Show(new ExDataGridTextControl(), QSize(500, 240));
        table.Bind(*grid);
        table.SetRows(pointers());
    }

    // The pointers lead into machines and become stale when that vector is given new contents of
    // another size. A test that replaces the machines must therefore call SetRows with fresh
    // pointers before the table is used again.
    std::vector<Machine*> pointers()
    {
        std::vector<Machine*> rows;
        for (Machine& machine : machines)
            rows.push_back(&machine);
        return rows;
    }

    // Counts rows as the grid shows them. IsMarked, IsFolded and RowAt count the table's own rows,
    // which differ once a fold hides some.
    QModelIndex Cell(int row, int column) const { return grid->Proxy()->index(row, column); }

    /// Rests the pointer on the cell, or on the editor open over it, as the platform does before a tip; returns
    /// whether a tip shows.
    bool RestOn(const QModelIndex& cell) const
    {
        // A tip goes a moment after it is told to.
        QToolTip::hideText();
        // Without this wait, a tip left from an earlier call would still be visible and make the
        // result true for a cell that shows none.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        const QPoint at = grid->View()->visualRect(cell).center();
        QWidget* viewport = grid->View()->viewport();
        // An open editor is a child of the viewport and lies over the cell, so the event must go
        // to it, as it would with a real pointer. Without an editor the viewport takes it.
        QWidget* under = viewport->childAt(at) != nullptr ? viewport->childAt(at) : viewport;
        QHelpEvent rest(QEvent::ToolTip, under->mapFrom(viewport, at), viewport->mapToGlobal(at));
        QApplication::sendEvent(under, &rest);
        return QToolTip::isVisible();
    }

    /// The tip as it reads on the screen.
    static QString ShownTip()
    {
        const QString tip = QToolTip::text();
        // A rich tip is turned back into plain text, so a name that was escaped for the tip
        // compares equal to the name itself.
        return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
    }

    // Owns the rows that the table merely points to. Declared before the table, it is destroyed
    // after it.
    std::vector<Machine> machines;
    RowTable<Machine*> table;
    ExDataGridTextControl* grid = nullptr;
    int edits = 0;
};

TEST_F(RowTableTest, UserEditsReachTheRowAndRefusalsAreMarked)
{
    EXPECT_EQ(Cell(1, 0).data().toString(), QStringLiteral("Drill"));
    EXPECT_TRUE(grid->Proxy()->setData(Cell(1, 0), QStringLiteral("  "), Qt::EditRole) == false);
    // The refusal marks and colours the cell, while the machine keeps its name. The accepted edit
    // below removes the mark again.
    EXPECT_TRUE(table.IsMarked(1, 0));
    EXPECT_EQ(Cell(1, 0).data(Qt::BackgroundRole).value<QColor>(), ThemeColor::INVALID);
    EXPECT_EQ(machines[1].name, QStringLiteral("Drill"));
    EXPECT_TRUE(grid->Proxy()->setData(Cell(1, 0), QStringLiteral("Mill"), Qt::EditRole));
    EXPECT_FALSE(table.IsMarked(1, 0));
    EXPECT_EQ(machines[1].name, QStringLiteral("Mill"));

    EXPECT_TRUE(grid->Proxy()->setData(Cell(0, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(machines[0].active);
    table.SetRows(pointers());
    // The one edit counted is "Mill": the blank name was refused, and the check box belongs to
    // another column.
    EXPECT_EQ(edits, 1) << "filling the grid runs no setter";
}

TEST_F(RowTableTest, ValidatedCellsTurnPinkAndNeverHandOnAFailingText)
{
    DoubleClick(grid->View()->viewport(), grid->View()->visualRect(Cell(0, 1)).center());
    auto* box = grid->View()->findChild<ExTextBoxControl*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->LiveText(), QStringLiteral("1"));
    // The editor opens with the stored number and no shade; shading starts with the typing.
    EXPECT_EQ(box->TextBox()->CurrentShade(), ExTextBox::Shade::None);
    box->TextBox()->selectAll();
    Type(box->TextBox(), QStringLiteral("-4"));
    EXPECT_EQ(box->TextBox()->CurrentShade(), ExTextBox::Shade::Ng);
    Press(box->TextBox(), Qt::Key_Return);
    // Return does not pass on a text shaded as wrong, so the setter does not run. Had it run, it
    // would have stored -4.
    EXPECT_EQ(machines[0].count, 1);

    grid->View()->setFocus();
    grid->View()->setCurrentIndex(Cell(0, 1));
    Press(grid->View(), Qt::Key_F2);
    // Looked up again, since an item view disposes of an editor when it closes and the earlier
    // pointer may be stale.
    box = grid->View()->findChild<ExTextBoxControl*>();
    ASSERT_NE(box, nullptr);
    box->TextBox()->selectAll();
    Type(box->TextBox(), QStringLiteral("12"));
    Press(box->TextBox(), Qt::Key_Return);
    EXPECT_EQ(machines[0].count, 12);
}

TEST_F(RowTableTest, AChoiceCommitsWhenPicked)
{
    DoubleClick(grid->View()->viewport(), grid->View()->visualRect(Cell(2, 3)).center());
    auto* choice = grid->View()->findChild<QComboBox*>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->count(), 2);
    EXPECT_TRUE(machines[2].kind.isEmpty()) << "opening the choice writes nothing";
    choice->setCurrentIndex(1);
    EXPECT_TRUE(machines[2].kind.isEmpty()) << "a change of the current entry alone is no choice";
    // Qt emits activated for a pick by the user and not for setCurrentIndex, so the test emits it
    // by hand to stand for the click.
    Q_EMIT choice->activated(1);
    Settle();
    EXPECT_EQ(machines[2].kind, QStringLiteral("C"));
}

TEST_F(RowTableTest, SelectionIsKeptByObjectInPickingOrder)
{
    QItemSelectionModel* selection = grid->View()->selectionModel();
    selection->select(Cell(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(Cell(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The order is that in which the rows were picked, 2 before 0, and not their order in the
    // grid.
    EXPECT_EQ(table.Selected(), (std::vector<Machine*>{&machines[2], &machines[0]}));

    // The list is reordered and refreshed later, twice: one refresh, the same objects selected.
    int refreshes = 0;
    table.RequestRefresh([&] {
        ++refreshes;
        return std::vector<Machine*>{&machines[2], &machines[1], &machines[0]};
    });
    table.RequestRefresh([&] {
        ++refreshes;
        return std::vector<Machine*>{&machines[2], &machines[1], &machines[0]};
    });
    Settle();
    // The second request was merged with the first, which had not run yet, so one of the two
    // functions was called.
    EXPECT_EQ(refreshes, 1);
    // The refresh swaps the machines in rows 0 and 2, so the selected row numbers look the same as
    // before. The order tells the difference: a selection kept by position would now read {0, 2}.
    EXPECT_EQ(table.Selected(), (std::vector<Machine*>{&machines[2], &machines[0]}));
    EXPECT_TRUE(selection->isRowSelected(0));
    EXPECT_FALSE(selection->isRowSelected(1));
    EXPECT_TRUE(selection->isRowSelected(2));
}

TEST_F(RowTableTest, ARemovedRowTakesItsMarkAndSelectionAndTheRowsBelowKeepTheirs)
{
    // An empty name is refused, which leaves a mark on rows 0 and 2 and none on the row between
    // them.
    grid->Proxy()->setData(Cell(0, 0), QString(), Qt::EditRole);
    grid->Proxy()->setData(Cell(2, 0), QString(), Qt::EditRole);
    QItemSelectionModel* selection = grid->View()->selectionModel();
    selection->select(Cell(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(Cell(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QSignalSpy removed(&table, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&table, &QAbstractItemModel::modelReset);

    table.RemoveRowAt(0);
    EXPECT_EQ(removed.count(), 1);
    // The removal is announced as such. A reset would make the view forget its selection and other
    // state.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(table.Rows(), (std::vector<Machine*>{&machines[1], &machines[2]}));
    EXPECT_EQ(table.Selected(), (std::vector<Machine*>{&machines[2]}));
    EXPECT_FALSE(table.IsMarked(0, 0)) << "the drill was never refused";
    // The lathe moved up from row 2 to row 1 and took its mark along.
    EXPECT_TRUE(table.IsMarked(1, 0));
    table.RemoveRowAt(5);
    EXPECT_EQ(table.rowCount(), 2) << "a position outside the rows removes nothing";
}

TEST_F(RowTableTest, ColumnsAreReplacedWithTheirRowsInOneResetAndRemovedAtOnce)
{
    QSignalSpy reset(&table, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&table, &QAbstractItemModel::columnsRemoved);
    table.SetColumns({{.header = QStringLiteral("Count"), .get = [](Machine* const& m) { return QVariant(m->count); }}},
                     {&machines[2]});
    // New columns and new rows arrive under one reset, so the view gets no separate notice for
    // each.
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(table.columnCount(), 1);
    EXPECT_EQ(table.index(0, 0).data(), QVariant(3));
    table.RemoveAllColumns();
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(table.columnCount(), 0);
    // The row set above outlives its columns.
    EXPECT_EQ(table.rowCount(), 1);
}

TEST_F(RowTableTest, ACellMayShowAnotherTextThanItEditsAndRefuseWithoutAMark)
{
    // Tells the table that an edit in one cell may alter others. Needed here because the added
    // column writes the name, which column 0 shows as well.
    table.EditChangesRow = true;
    table.AddColumn({.header = QStringLiteral("Code"),
                     .get = [](Machine* const& m) { return QVariant(m->name.toUpper()); },
                     .set =
                         [](Machine*& m, const QVariant& value) {
                             if (value.toString().isEmpty())
                                 return false;
                             m->name = value.toString();
                             return true;
                         },
                     .show = [](Machine* const& m) { return QVariant(m->name.left(1)); },
                     .marksRefused = false});
    // Column 4 is the one just added. It shows "D", the first letter, but hands "DRILL" to an
    // editor.
    const QModelIndex code = table.index(1, 4);
    EXPECT_EQ(code.data(Qt::DisplayRole), QVariant(QStringLiteral("D")));
    EXPECT_EQ(code.data(Qt::EditRole), QVariant(QStringLiteral("DRILL")));

    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    // With marksRefused off, a refusal leaves no trace: no mark, the old text, and no change
    // announced.
    EXPECT_FALSE(table.setData(code, QString(), Qt::EditRole));
    EXPECT_FALSE(table.IsMarked(1, 4));
    EXPECT_EQ(code.data(Qt::EditRole), QVariant(QStringLiteral("DRILL")));
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(table.setData(code, QStringLiteral("Mill"), Qt::EditRole));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), table.index(1, 0)) << "the name column shows the edit too";
    EXPECT_EQ(changed[0][1].toModelIndex(), table.index(1, 4));

    // A check box takes only its check.
    EXPECT_FALSE(table.setData(table.index(0, 2), true, Qt::EditRole));
    // The same column does take a value under the check state role, as the user's click sends it.
    EXPECT_FALSE(machines[0].active);
}

TEST_F(RowTableTest, DropsAndMenusGoThroughTheListOperations)
{
    std::vector<std::pair<int, int>> moves;
    table.Move = [&](int from, int to) { moves.emplace_back(from, to); };
    QMimeData* data = table.mimeData({table.index(0, 0)});
    // Row and column -1 with a valid parent mean a drop onto that cell, here row 2. The table does
    // not choose the operation itself but hands both positions, 0 and 2, to Move.
    table.dropMimeData(data, Qt::MoveAction, -1, -1, table.index(2, 0));
    // The data returned by mimeData belongs to the caller, and the drop does not take it over.
    delete data;
    EXPECT_EQ(moves, (std::vector{std::pair(0, 2)}));

    QMenu menu;
    int added = 0;
    AddListActions(menu, {.New = [&] { ++added; }, .Up = [] {}, .Delete = [] {}, .canUp = false});
    const auto actions = menu.actions();
    // New, Up, a separator and Delete. An operation without a function gets no entry, so nothing
    // stands for moving down; Up has one but is greyed out by canUp.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("New"));
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isSeparator());
    actions[0]->trigger();
    EXPECT_EQ(added, 1);
}

TEST_F(RowTableTest, ATextCutShortByItsColumnIsShownWholeAsTheCellsTip)
{
    machines[0].name = QStringLiteral("Weld frame @ Welding booth(ST01)");
    table.SetRows(pointers());
    // Narrow enough to cut the long name off, yet wide enough for "Drill".
    grid->View()->setColumnWidth(0, 80);
    Settle();

    EXPECT_FALSE(RestOn(Cell(1, 0))) << "Drill fits its cell";
    EXPECT_TRUE(RestOn(Cell(0, 0)));
    EXPECT_EQ(ShownTip(), machines[0].name);

    // A cell's own tip comes first, however long its text.
    EXPECT_FALSE(grid->Proxy()->setData(Cell(0, 0), QStringLiteral(" "), Qt::EditRole));
    EXPECT_TRUE(RestOn(Cell(0, 0)));
    // The refused edit left the long name in place, so both tips would apply, and the one for the
    // refusal is shown.
    EXPECT_EQ(ShownTip(), Texts::Get("RowTable__Refused"));

    // A name is shown as it stands, never as markup.
    machines[2].name = QStringLiteral("<b>Lathe</b> of the east wing");
    table.SetRows(pointers());
    EXPECT_TRUE(RestOn(Cell(2, 0)));
    // Taken as markup, the tip would read "Lathe of the east wing" without the tags.
    EXPECT_EQ(ShownTip(), machines[2].name);

    // An editor open over the cell shows the text as it is being edited.
    DoubleClick(grid->View()->viewport(), grid->View()->visualRect(Cell(2, 0)).center());
    QWidget* editor = grid->View()->indexWidget(Cell(2, 0));
    ASSERT_NE(editor, nullptr);
    // The pointer now rests on the editor, so no tip appears although the cell's text is still too
    // long.
    EXPECT_FALSE(RestOn(Cell(2, 0)));
    Press(editor, Qt::Key_Escape);
}

TEST_F(RowTableTest, AFoldMarkAndAnIndentTakeRoomFromTheTextOfTheirCell)
{
    // The second row has the third as its child, so it has a fold mark, and the third is indented.
    machines = {{QStringLiteral("Weld")}, {QStringLiteral("Weld")}, {QStringLiteral("Weld"), 1}};
    // Uses count as depth: 0 for the first two rows and 1 for the last, which makes it a child of
    // the second.
    table.Depth = [&](int row) { return table.RowAt(row)->count; };
    table.SetRows(pointers());
    // Leaves 12 pixels beside the text. That is enough for the plain first row, but not for a row
    // that gives up room to a fold mark or an indent.
    grid->View()->setColumnWidth(0, grid->View()->fontMetrics().horizontalAdvance(QStringLiteral("Weld")) + 12);
    Settle();

    EXPECT_FALSE(RestOn(Cell(0, 0)));
    EXPECT_TRUE(RestOn(Cell(1, 0))) << "beside its fold mark";
    EXPECT_TRUE(RestOn(Cell(2, 0))) << "indented";
    // Takes the last tip down so that it does not stay on the screen after the test.
    QToolTip::hideText();
}

TEST_F(RowTableTest, GroupRowsSpanTheGridAndFoldTheirChildren)
{
    machines = {{QStringLiteral("Presses")},
                {QStringLiteral("P1")},
                {QStringLiteral("P1 die")},
                {QStringLiteral("Welds")},
                {QStringLiteral("W1")}};
    // Depths by row are 0, 1, 2, 0, 1: Presses holds P1, which holds its die, and Welds holds W1.
    // Both rows of depth 0 are groups.
    machines[1].count = 1;
    machines[2].count = 2;
    machines[4].count = 1;
    table.Depth = [&](int row) { return table.RowAt(row)->count; };
    table.IsGroup = [&](int row) { return table.RowAt(row)->count == 0; };
    table.SetRows(pointers());
    // A group's first cell stretches over all four columns, while an ordinary row keeps its
    // separate cells.
    EXPECT_EQ(grid->View()->columnSpan(0, 0), 4);
    EXPECT_EQ(grid->View()->columnSpan(1, 0), 1);
    EXPECT_FALSE(Cell(0, 0).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(Cell(1, 0).flags() & Qt::ItemIsEditable);

    const QRect mark = grid->View()->visualRect(Cell(0, 0));
    // Six pixels in from the left edge hits the fold mark and not the text beside it.
    Click(grid->View()->viewport(), QPoint(mark.left() + 6, mark.center().y()));
    EXPECT_TRUE(table.IsFolded(0));
    // Folding Presses hides everything deeper below it up to the next row of depth 0, so P1 and
    // its die go and 5 - 2 = 3 rows remain. The second row shown is then Welds, row 3 of the
    // table.
    ASSERT_EQ(grid->ShownRowCount(), 3);
    EXPECT_EQ(grid->SourceRow(1), 3);

    // Folding follows the row over a refresh that moves it.
    table.SetRows({&machines[3], &machines[4], &machines[0], &machines[1], &machines[2]});
    // Presses now stands at row 2 and is still folded, while Welds, which took over row 0, is not.
    EXPECT_TRUE(table.IsFolded(2));
    EXPECT_FALSE(table.IsFolded(0));
    EXPECT_EQ(grid->ShownRowCount(), 3);

    table.SetFolded(2, false);
    EXPECT_EQ(grid->ShownRowCount(), 5);
}

} // namespace
} // namespace quorvik::app
