#include "viewer_fixture.h"

#include "app/controls/texts.h"

#include <QTableView>

namespace quorvik::testing {
namespace {

using app::BulkSettingViewerDialog;

class ViewerClipboardTest : public ViewerTest
{
protected:
    void SetUp() override { OpenViewer(TwoSteps()); }

    static void SelectRows(QTableView* grid, std::initializer_list<int> rows)
    {
        grid->clearSelection();
        for (const int row : rows)
            grid->selectionModel()->select(grid->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QStringList Ids() const
    {
        QStringList ids;
        for (const auto& row : Viewer->PlacementModel)
            ids << row->Id;
        return ids;
    }

    QString Placement(const QString& id, const QString& name) const
    {
        return QStringLiteral("Station\t") + id + QLatin1Char('\t') + name;
    }

    QString Clipboard(std::initializer_list<QString> lines)
    {
        return Desktop().clipboard = QStringList(lines).join(QStringLiteral("\r\n"));
    }
};

TEST_F(ViewerClipboardTest, CopyWritesTheHeaderAndTheSelectedRowsWithoutATrailingLineEnd)
{
    SelectRows(Named<QTableView>(Viewer, "DataGrid_Placement"), {0, 2});
    Viewer->CopyPlacement();
    const QStringList lines = Desktop().clipboard.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], BulkSettingViewerDialog::PlacementHeader);
    EXPECT_EQ(lines[0].size(), 140);
    EXPECT_EQ(lines[1].split(QLatin1Char('\t')).size(), 18);
    EXPECT_TRUE(
        lines[1].startsWith(Viewer->PlacementModel[0]->Type + QLatin1Char('\t') + Viewer->PlacementModel[0]->Id));
    EXPECT_FALSE(Desktop().clipboard.endsWith(QStringLiteral("\r\n")));
}

TEST_F(ViewerClipboardTest, ALineFillsTheColumnsItHasAndTheirBoxes)
{
    auto row = Viewer->PlacementModel[0];
    ShowAllCells();
    const QString x = row->X;
    BulkSettingViewerDialog::SetPlacementValueFromText(*row, QStringLiteral("Node\tQ1\tQueue"));
    EXPECT_EQ(row->Type, QStringLiteral("Node"));
    EXPECT_EQ(row->Id, QStringLiteral("Q1"));
    EXPECT_EQ(row->Name, QStringLiteral("Queue"));
    EXPECT_EQ(row->X, x);
    ASSERT_TRUE(row->NameTextBox);
    EXPECT_EQ(row->NameTextBox->Text(), QStringLiteral("Queue"));
}

TEST_F(ViewerClipboardTest, PasteOverwritesTheSelectedRowsAndInsertsTheRestAfterThem)
{
    const auto element = Viewer->PlacementModel[1]->ProjectElement;
    SelectRows(Named<QTableView>(Viewer, "DataGrid_Placement"), {1});
    Clipboard({BulkSettingViewerDialog::PlacementHeader, Placement("A", "a"), QStringLiteral("\t\t"),
               Placement("B", "b"), Placement("C", "c")});
    Viewer->PastePlacement();
    EXPECT_EQ(Ids().mid(1, 3), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(Viewer->PlacementModel.size(), 6U);
    EXPECT_EQ(Viewer->PlacementModel[1]->ProjectElement.Get(), element.Get());
    EXPECT_FALSE(Viewer->PlacementModel[2]->ProjectElement);
    // A new row has nothing beyond the pasted columns.
    EXPECT_EQ(Viewer->PlacementModel[2]->X, QString());
}

TEST_F(ViewerClipboardTest, TextThatIsNoPlacementCopyIsRefused)
{
    const QStringList before = Ids();
    for (const QString& text : {BulkSettingViewerDialog::PlacementHeader,
                                BulkSettingViewerDialog::ProcessHeader + QStringLiteral("\r\nP\tCar")}) {
        Desktop().clipboard = text;
        Viewer->PastePlacement();
        Viewer->InsertCopiedPlacement();
        Viewer->ReplaceAllPlacement();
        Settle();
    }
    EXPECT_EQ(Ids(), before);
    EXPECT_EQ(Shown().size(), 6);
    EXPECT_EQ(Shown().front(), app::Texts::Get("BulkSettingViewer__Dialog_ClipboardError"));
}

TEST_F(ViewerClipboardTest, InsertCopiedPutsTheLinesAfterTheLastSelectedRowOrAtTheTop)
{
    Clipboard({BulkSettingViewerDialog::PlacementHeader, Placement("A", "a"), BulkSettingViewerDialog::PlacementHeader,
               Placement("B", "b")});
    Viewer->InsertCopiedPlacement();
    EXPECT_EQ(Ids().mid(0, 2), (QStringList{"A", "B"}));
    SelectRows(Named<QTableView>(Viewer, "DataGrid_Placement"), {2, 3});
    Viewer->InsertCopiedPlacement();
    EXPECT_EQ(Ids().mid(4, 2), (QStringList{"A", "B"}));
    EXPECT_EQ(Viewer->PlacementModel.size(), 8U);
}

TEST_F(ViewerClipboardTest, ReplaceAllKeepsTheElementsOfRowsOfTheSameTypeAndId)
{
    SelectRows(Named<QTableView>(Viewer, "DataGrid_Placement"), {0, 1, 2, 3});
    Viewer->CopyPlacement();
    const auto elements = [&] {
        std::vector<const models::DocumentObject*> found;
        for (const auto& row : Viewer->PlacementModel)
            found.push_back(row->ProjectElement.Get());
        return found;
    };
    const auto before = elements();
    Viewer->ReplaceAllPlacement();
    EXPECT_EQ(elements(), before);
    EXPECT_TRUE(Viewer->DeletedPlacementModel.empty());

    Clipboard({BulkSettingViewerDialog::PlacementHeader, Placement("New", "n")});
    Viewer->ReplaceAllPlacement();
    EXPECT_EQ(Ids(), QStringList{"New"});
    EXPECT_EQ(Viewer->DeletedPlacementModel.size(), 4U);
}

TEST_F(ViewerClipboardTest, InsertNewAndDeleteChangeOnlyTheRows)
{
    SelectRows(Named<QTableView>(Viewer, "DataGrid_Placement"), {1, 2, 3});
    const QString first = Viewer->PlacementModel[1]->Id;
    Viewer->AddPlacement();
    EXPECT_EQ(Viewer->PlacementModel.size(), 7U);
    EXPECT_EQ(Ids().mid(1, 4), (QStringList{"", "", "", first}));
    Named<QTableView>(Viewer, "DataGrid_Placement")->clearSelection();
    Viewer->AddPlacement();
    EXPECT_EQ(Ids().front(), QString());
    EXPECT_EQ(Viewer->PlacementModel.size(), 8U);

    SelectRows(Named<QTableView>(Viewer, "DataGrid_Placement"), {0, 1});
    Viewer->DeletePlacement();
    EXPECT_EQ(Viewer->PlacementModel.size(), 6U);
    EXPECT_EQ(Viewer->DeletedPlacementModel.size(), 2U);
    EXPECT_EQ(Project->Layouts()[0]->Stations().Count(), 2);
}

TEST(ViewerConfiguredText, KeepsTheLinesMarkedTrueWithoutTheirMark)
{
    const QStringList lines{BulkSettingViewerDialog::AddIndividualProcessHeader,
                            QStringLiteral("TRUE\tP\tCar"),
                            QStringLiteral("false\tQ\tCar"),
                            QStringLiteral("True\tR\tCar"),
                            QString(),
                            QStringLiteral("\tS\tCar")};
    const QStringList kept = BulkSettingViewerDialog::removeNotConfiguredProcessLines(lines);
    ASSERT_EQ(kept.size(), 3);
    EXPECT_TRUE(kept[0].startsWith(BulkSettingViewerDialog::ProcessHeader));
    EXPECT_EQ(kept[1], QStringLiteral("P\tCar"));
    EXPECT_EQ(kept[2], QStringLiteral("R\tCar"));
}

TEST_F(ViewerClipboardTest, ProcessRowsArePastedInsertedAndReplacedByTheirCopy)
{
    SelectRows(Named<QTableView>(Viewer, "DataGrid_Process"), {0, 1});
    Viewer->CopyProcess();
    const QStringList copied = Desktop().clipboard.split(QStringLiteral("\r\n"));
    ASSERT_EQ(copied.size(), 3);
    EXPECT_TRUE(copied[0].startsWith(BulkSettingViewerDialog::ProcessHeader));

    // Replacing every row by its own copy keeps every process.
    std::vector<const models::Process*> processes;
    for (const auto& row : Viewer->ProcessesModel)
        processes.push_back(row->ProjectProcess.Get());
    Viewer->ReplaceAllProcess();
    EXPECT_TRUE(Viewer->DeletedProcessesModel.empty());
    ASSERT_EQ(Viewer->ProcessesModel.size(), 2U);
    EXPECT_EQ(Viewer->ProcessesModel[0]->ProjectProcess.Get(), processes[0]);
    EXPECT_EQ(Viewer->ProcessesModel[1]->ProjectProcess.Get(), processes[1]);

    // Paste over one selected row: the first line overwrites it, the second is inserted after it.
    SelectRows(Named<QTableView>(Viewer, "DataGrid_Process"), {1});
    Viewer->PasteProcess();
    ASSERT_EQ(Viewer->ProcessesModel.size(), 3U);
    EXPECT_EQ(Viewer->ProcessesModel[1]->ProcessName, Viewer->ProcessesModel[0]->ProcessName);
    EXPECT_FALSE(Viewer->ProcessesModel[2]->ProjectProcess);

    SelectRows(Named<QTableView>(Viewer, "DataGrid_Process"), {2});
    Viewer->DeleteProcess();
    EXPECT_EQ(Viewer->ProcessesModel.size(), 2U);
    EXPECT_EQ(Viewer->DeletedProcessesModel.size(), 1U);
    Named<QTableView>(Viewer, "DataGrid_Process")->clearSelection();
    Viewer->AddProcess();
    EXPECT_EQ(Viewer->ProcessesModel.front()->ProcessName, QString());
    Viewer->InsertCopiedProcess();
    EXPECT_EQ(Viewer->ProcessesModel.size(), 5U);
}

TEST(ViewerProcessCopy, EveryCellEndsInATabAndTheHeaderNamesTheGroupsOfTheWidestRow)
{
    const auto row = [](const char* next) {
        auto made = std::make_shared<app::BulkSetting_ProductionProcess>();
        made->Name = QStringLiteral("Flow");
        made->ProcessName = QStringLiteral("Cut");
        made->NextProcess = QString::fromLatin1(next);
        return made;
    };
    const auto destinations = [](int groups) {
        QString names;
        for (int n = 1; n <= groups; ++n)
            for (const char* column :
                 {"ProductionProcessName", "ProcessName", "PartID", "PartName", "PartOutputCount", "PartInputCount"})
                names += QStringLiteral("Dest%1-").arg(n) + QString::fromLatin1(column) + QLatin1Char('\t');
        return names;
    };
    // The ten cells of the rows: the name, no product, the process and seven empty ones.
    const QString cells = QStringLiteral("Flow\t\tCut\t\t\t\t\t\t\t\t");

    EXPECT_EQ(app::ProcessRows::CreateCopyProcessTexts({}), QStringList{BulkSettingViewerDialog::ProcessHeader});
    EXPECT_EQ(app::ProcessRows::CreateCopyProcessTexts({row(",Paint,A1,Bolt,2,3")}),
              (QStringList{BulkSettingViewerDialog::ProcessHeader + destinations(1),
                           cells + QStringLiteral("\tPaint\tA1\tBolt\t2\t3\t")}));
    // An empty next-process text is one group of one empty cell.
    EXPECT_EQ(app::ProcessRows::CreateCopyProcessTexts({row("")}),
              (QStringList{BulkSettingViewerDialog::ProcessHeader + destinations(1), cells + QLatin1Char('\t')}));
    const QStringList wide =
        app::ProcessRows::CreateCopyProcessTexts({row("Paint,Dry,,,,"), row("Paint,Dry,,,,:Pack,Box,,,,:,,,,,")});
    ASSERT_EQ(wide.size(), 3);
    EXPECT_EQ(wide[0], BulkSettingViewerDialog::ProcessHeader + destinations(3));
    EXPECT_EQ(wide[1], cells + QStringLiteral("Paint\tDry\t\t\t\t\t"));
}

} // namespace
} // namespace quorvik::testing
