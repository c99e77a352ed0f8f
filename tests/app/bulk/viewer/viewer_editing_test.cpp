/*
 * Drives the viewer's two grids the way a user would: right-clicks, edits through the grid model,
 * real keystrokes in a cell editor, and the copy command for all products. OpenViewer sets Viewer,
 * so it has to run before a test touches a grid or a row. A row in ProcessesModel is the same
 * object the grid edits, so a test keeps a pointer to it and reads the effect of an edit there.
 * The tests do not press Update; they look at rows, menus, model signals and the clipboard.
 */
#include "viewer_fixture.h"

#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTableView>

namespace quorvik::testing {
namespace {

using app::BulkSettingViewerDialog;

class ViewerEditingTest : public ViewerTest
{
protected:
    // Turns separators into "-" so that order and grouping are compared together. The right-click
    // can also change the selection, so a caller may use this for that effect alone. The menu is
    // destroyed on return; the texts are copied out before.
    QStringList MenuAt(QTableView& grid, QPoint at)
    {
        QStringList texts;
        const std::unique_ptr<QMenu> menu = Viewer->DataGrid_RightTapped(grid, at);
        for (QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
    // Takes text ids, not wording, so the expected lists do not depend on what the texts say. An
    // id that begins with '-' stands for a separator and is not looked up.
    static QStringList Texts(std::initializer_list<const char*> ids)
    {
        QStringList texts;
        for (const char* id : ids)
            texts << (*id == '-' ? QStringLiteral("-") : app::Texts::Get(id));
        return texts;
    }
};

TEST_F(ViewerEditingTest, TheMenuOffersRowCommandsOnlyOnARowAndDeleteOnlyWithASelection)
{
    OpenViewer(TwoSteps());
    QTableView& grid = *Named<QTableView>(Viewer, "DataGrid_Process");
    // Five pixels above the bottom edge of the viewport, which lies below the two rows, so the
    // click hits no row.
    const QPoint below(10, grid.viewport()->height() - 5);
    EXPECT_EQ(MenuAt(grid, below), Texts({"BulkSettingViewer__Menu_InsertCopied", "BulkSettingViewer__Menu_InsertNew",
                                          "BulkSettingViewer__Menu_ReplaceAll"}));

    const QPoint onSecond = grid.visualRect(grid.model()->index(1, 0)).center();
    EXPECT_EQ(MenuAt(grid, onSecond),
              Texts({"BulkSettingViewer__Menu_Copy", "BulkSettingViewer__Menu_Add_All_Ind_Process_and_Copy",
                     "BulkSettingViewer__Menu_Paste", "-", "BulkSettingViewer__Menu_InsertCopied",
                     "BulkSettingViewer__Menu_InsertNew", "BulkSettingViewer__Menu_Delete", "-",
                     "BulkSettingViewer__Menu_ReplaceAll"}));
    // Stops the test here when nothing is selected, because the next line reads element 0.
    ASSERT_EQ(Viewer->SelectedProcessRows().size(), 1U) << "the row right-clicked is selected";
    EXPECT_EQ(Viewer->SelectedProcessRows()[0]->ProcessName, QStringLiteral("Weld"));

    // A row inside a selection keeps the selection.
    grid.selectAll();
    // Called only for what the click does to the selection. Both rows are selected and the click
    // lands on one of them, so the count has to stay 2.
    MenuAt(grid, onSecond);
    EXPECT_EQ(Viewer->SelectedProcessRows().size(), 2U);

    Named<QTabWidget>(Viewer, "BulkSettingViewerDialog_TabView")
        ->setCurrentIndex(BulkSettingViewerDialog::PlacementTab);
    QTableView& placement = *Named<QTableView>(Viewer, "DataGrid_Placement");
    EXPECT_FALSE(MenuAt(placement, placement.visualRect(placement.model()->index(0, 0)).center())
                     .contains(app::Texts::Get("BulkSettingViewer__Menu_Add_All_Ind_Process_and_Copy")));
}

TEST_F(ViewerEditingTest, ATypedTextReachesTheRowOnlyWhenItHolds)
{
    OpenViewer(TwoSteps());
    app::ViewerGridModel<app::BulkSetting_ProductionProcess>& grid = Viewer->ProcessGrid();
    const app::ProcessRow cut = Viewer->ProcessesModel[0];
    // The production process makes one product, so every row belongs to it and may leave its name empty.
    cut->Product.clear();
    // Columns used here: 1 product, 2 process name, 3 work time, 5 work frequency, 10 next
    // process. A refused text marks the cell's box as not verified while the row keeps its last
    // good value, here "Cut".
    grid.CellTextChanged(0, 2, QString());
    EXPECT_FALSE(cut->ProcessNameTextBox->Verified());
    EXPECT_EQ(cut->ProcessName, QStringLiteral("Cut"));
    grid.CellTextChanged(0, 2, QStringLiteral("Cut\t2"));
    EXPECT_EQ(cut->ProcessName, QStringLiteral("Cut2")) << "tabs never get into a cell";
    grid.CellTextChanged(0, 3, QStringLiteral("-1"));
    EXPECT_FALSE(cut->WorkTimeTextBox->Verified());
    grid.CellTextChanged(0, 5, QStringLiteral("1:2:3"));
    EXPECT_FALSE(cut->FrequencyWorkTextBox->Verified());
    EXPECT_TRUE(cut->FrequencyWork.isEmpty());
    grid.CellTextChanged(0, 1, QStringLiteral("Truck"));
    EXPECT_TRUE(cut->ProductTextBox->Verified()) << "a row of a project product may rename it";

    // The next-process cell takes every text and follows what the row announces.
    grid.CellTextChanged(0, 10, QStringLiteral("not,a,group"));
    EXPECT_EQ(cut->NextProcess, QStringLiteral("not,a,group"));
    cut->NextProcess = QStringLiteral(",Weld,,,,");
    // The field was written directly, past the grid, so the change is announced by property name
    // and the cell must then show the new text.
    cut->OnPropertyChanged(QStringLiteral("NextProcess"));
    EXPECT_EQ(grid.data(grid.index(0, 10), Qt::DisplayRole).toString(), QStringLiteral(",Weld,,,,"));
}

TEST_F(ViewerEditingTest, EveryCellTakesTextAndAnEditShowsItsWholeRowAgain)
{
    OpenViewer(TwoSteps());
    app::ViewerGridModel<app::BulkSetting_ProductionProcess>& grid = Viewer->ProcessGrid();
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, Qt::DisplayRole),
              QVariant(app::Texts::Get("BulkSettingViewer__Column_Name")));
    EXPECT_EQ(grid.headerData(1, Qt::Vertical, Qt::DisplayRole), QVariant(2)) << "rows are numbered from one";
    const int last = grid.columnCount() - 1;
    EXPECT_TRUE(grid.flags(grid.index(1, last)) & Qt::ItemIsEditable);

    // A rule of one cell may change the others of its row.
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    grid.CellTextChanged(1, 2, QStringLiteral("Weld2"));
    EXPECT_EQ(Viewer->ProcessesModel[1]->ProcessName, QStringLiteral("Weld2"));
    // One signal has to cover the whole row, from column 0 to the last, and not just the edited
    // column 2.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), grid.index(1, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), grid.index(1, last));
}

TEST_F(ViewerEditingTest, WhatIsTypedIntoACellReachesItsRowAtEveryKeystroke)
{
    OpenViewer(TwoSteps());
    QTableView& grid = *Named<QTableView>(Viewer, "DataGrid_Process");
    const app::ProcessRow weld = Viewer->ProcessesModel[1];
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, 2));
    // F2 opens the editor on the current cell, so focus and current index are set first. The text
    // box looked up next exists as a child of the grid only while the cell is being edited.
    Press(&grid, Qt::Key_F2);
    auto* box = grid.findChild<app::ExTextBoxControl*>();
    ASSERT_NE(box, nullptr);
    // Selecting the old "Weld" makes the typed text replace it. The second burst then continues
    // the first: "Jo" and "in" give "Join".
    box->TextBox()->selectAll();
    Type(box->TextBox(), QStringLiteral("Jo"));
    EXPECT_EQ(weld->ProcessName, QStringLiteral("Jo")) << "before the editor closes";
    Type(box->TextBox(), QStringLiteral("in"));
    Press(box->TextBox(), Qt::Key_Return);
    EXPECT_EQ(weld->ProcessName, QStringLiteral("Join"));
    EXPECT_EQ(grid.model()->index(1, 2).data(), QVariant(QStringLiteral("Join")));
}

TEST_F(ViewerEditingTest, TheCopyForEveryProductMarksTheProcessesStillToBeMade)
{
    Ref<models::Project> project = TwoSteps();
    models::ProductionProcess& flow = *project->ProductionProcesses()[0];
    const Ref<models::Product> van = flow.Products().AddNew(std::string("Van"));
    // Cut gets its own copy for the car but none for the van. The clipboard therefore holds the
    // header, the general Cut row, the car's copy marked TRUE, and a generated van row marked
    // FALSE. All this is set up before the viewer opens and reads the project.
    flow.Processes()[0]->Add(flow.Products()[0]);
    OpenViewer(project);
    Viewer->AddAllProductIndividualProceeAndCopyProcess();
    const QStringList lines = Desktop().clipboard.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Configured\tName\tProduct\t")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TRUE\tFlow\t\tCut\t")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("TRUE\tFlow\tCar\tCut\t")));
    const QStringList generated = lines[3].split(QLatin1Char('\t'));
    EXPECT_EQ(generated.mid(0, 4), (QStringList{"FALSE", "Flow", "Van", "Cut"}));
    // The leading Configured column moves the grid's columns by one: 7 and 8 are the position, 9
    // is the final flag and 10 the individual flag.
    EXPECT_EQ(generated.mid(7, 4), (QStringList{{}, {}, "False", "True"})) << "no position, and individual";
}

} // namespace
} // namespace quorvik::testing
