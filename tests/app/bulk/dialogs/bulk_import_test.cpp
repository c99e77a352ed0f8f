#include "bulk_dialogs_fixture.h"

#include "app/bulk/engine/check_sum.h"
#include "app/bulk/engine/data_importer.h"
#include "app/controls/texts.h"

namespace quorvik::testing {
namespace {

using app::WritingModes;

QString Lines(std::initializer_list<QString> lines)
{
    return QStringList(lines).join(QStringLiteral("\r\n"));
}

QString Text(const char* id)
{
    return app::Texts::Get(id);
}

class BulkImportTest : public BulkDialogsTest
{
protected:
    /// Copies the grid of station names and answers the clipboard's lines.
    QStringList Exported()
    {
        auto* grid = Open({NAME});
        grid->ExportButton_Click();
        EXPECT_EQ(grid->MessageText(), Text("BulkSettingsDialog__Export_Done"));
        EXPECT_FALSE(grid->MessageIsProblem()) << "a copy that worked is no error";
        QCoro::waitFor(grid->CloseWindow(false));
        Settle();
        return Desktop().clipboard.split(QStringLiteral("\r\n"));
    }

    /// Pastes the text through the preset dialog; answers the grid dialog the paste opened, if it stayed open.
    app::BulkSettingDialog* Paste(const QString& text)
    {
        Desktop().clipboard = text;
        const int next = Preset->State.GetNewInex();
        QCoro::waitFor(Preset->ImportButton_Click());
        Settle();
        return Grid(next);
    }

    /// The rows of the first report shown.
    QList<app::ImportReportField> Report()
    {
        return Desktop().asked.isEmpty() ? QList<app::ImportReportField>() : Desktop().asked.front().box.fields;
    }

    List<std::string> CopyNames() const
    {
        List<std::string> names;
        for (const auto& station : Preset->State.Project()->Layouts()[0]->Stations())
            names.push_back(station->Name().value_or(""));
        return names;
    }
};

TEST_F(BulkImportTest, ExportCopiesTheChecksumTheHeaderAndOneNumberedLinePerRow)
{
    const QStringList lines = Exported();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringLiteral("Index\t") + QLatin1String(NAME));
    EXPECT_EQ(lines[2], QStringLiteral("1\tF1"));
    EXPECT_EQ(lines[3], QStringLiteral("2\tF2"));
    EXPECT_EQ(lines[0].toStdString(), app::CheckSum::MakeHashValue("1\tF1\r\n2\tF2"));
}

TEST_F(BulkImportTest, APasteUpdatesAddsFromItsTemplateRowThenDeletesWhatItLeftOut)
{
    const QStringList lines = Exported();
    // Row 1 renamed, row 1 once more as a new row, row 2 left out.
    auto* grid = Paste(Lines({lines[0], lines[1], QStringLiteral("1\tSaw"), QStringLiteral("1\tDrill")}));
    ASSERT_TRUE(grid);
    EXPECT_TRUE(grid->Frame().isVisible());
    EXPECT_EQ(CopyNames(), (List<std::string>{"Saw", "Drill"}));
    EXPECT_EQ(grid->DialogKind(), app::DialogKinds::Importing);
    EXPECT_EQ(grid->DialogMode(), WritingModes::Writing);
    EXPECT_TRUE(OnlyShows(*grid));
    EXPECT_TRUE(grid->MessageText().endsWith(Text("BulkSettingsDialog__Import_Done")));
    EXPECT_FALSE(grid->MessageIsProblem());
    EXPECT_TRUE(Asked().isEmpty());
    EXPECT_FALSE(Named<QPushButton>(Preset, "ImportButton")->isEnabled());

    // Apply writes the paste into the project and closes the dialog.
    const int index = grid->DialogIndex;
    QCoro::waitFor(grid->ApplyButton_Click());
    Settle();
    List<std::string> live;
    for (const auto& station : Pane->MyProject()->Layouts()[0]->Stations())
        live.push_back(station->Name().value_or(""));
    EXPECT_EQ(live, (List<std::string>{"Saw", "Drill"}));
    EXPECT_FALSE(Grid(index));
}

TEST_F(BulkImportTest, ARowAddedUnderAnEarlierParentDoesNotShiftWhichRowsThePasteLeftOut)
{
    // One row per port: P1 of F1, then P2 of F2. The paste keeps P1, adds a port to F1 after it and leaves P2 out.
    auto* grid = Open({"Project/Layouts/Stations/Ports/Name"});
    ASSERT_EQ(Shown(*grid), (List<List<std::string>>{{"P1"}, {"P2"}}));
    grid->ExportButton_Click();
    QCoro::waitFor(grid->CloseWindow(false));
    Settle();
    const QStringList lines = Desktop().clipboard.split(QStringLiteral("\r\n"));
    auto* pasted = Paste(Lines({lines[0], lines[1], lines[2], QStringLiteral("1\tP3")}));
    ASSERT_TRUE(pasted);
    // F2 is left without ports, so its row is the empty one into which a port can be typed.
    EXPECT_EQ(Shown(*pasted), (List<List<std::string>>{{"P1"}, {"P3"}, {""}}));
    const auto& stations = Preset->State.Project()->Layouts()[0]->Stations();
    List<std::string> ports;
    for (const auto& station : stations)
        for (const auto& port : station->Ports())
            ports.push_back(port->Name().value_or(""));
    EXPECT_EQ(ports, (List<std::string>{"P1", "P3"}));
}

TEST_F(BulkImportTest, APasteOfValuesThatChangedSinceTheCopyIsRefusedAndReported)
{
    const QStringList lines = Exported();
    LiveHall().Stations()[1]->SetName(std::string("Drill"));
    auto* grid = Paste(Lines({lines[0], lines[1], QStringLiteral("1\tSaw"), lines[3]}));
    EXPECT_FALSE(grid);
    EXPECT_TRUE(Preset->State.BulksettingStateDic().empty());
    ASSERT_EQ(Asked().size(), 1);
    const QString ok = Text("MsgDialog__BulkSettingsImportResults_OK");
    const QString ng = Text("MsgDialog__BulkSettingsImportResults_NG");
    EXPECT_EQ(Report().mid(0, 3), (QList<app::ImportReportField>{
                                      {Text("MsgDialog__BulkSettingsImportResults_PJFormatCheck"), ok},
                                      {Text("MsgDialog__BulkSettingsImportResults_PJInfoCheckSum"), ng},
                                      {Text("MsgDialog__BulkSettingsImportResults_RowFomatAndMandatoryCheck"), "-"},
                                  }));
    EXPECT_EQ(CopyNames(), (List<std::string>{"F1", "Drill"}));
    EXPECT_FALSE(Preset->State.ImportInfo());
}

TEST_F(BulkImportTest, TextThatIsNoCopyOfAGridFailsTheFirstCheckUnderTheReportsHeading)
{
    EXPECT_FALSE(Paste(QStringLiteral("F1\tF2")));
    ASSERT_EQ(Desktop().asked.size(), 1);
    const app::MessageBox& box = Desktop().asked.front().box;
    EXPECT_EQ(box.title, Text("MsgDialog__BulkSettingsImportResults_ResultsTitle"));
    EXPECT_EQ(box.text, Text("MsgDialog__BulkSettingsImportResults_Alert_CancelProcessing"));
    EXPECT_EQ(box.fields, (QList<app::ImportReportField>{
                              {Text("MsgDialog__BulkSettingsImportResults_PJFormatCheck"),
                               Text("MsgDialog__BulkSettingsImportResults_NG")},
                              {Text("MsgDialog__BulkSettingsImportResults_PJInfoCheckSum"), "-"},
                              {Text("MsgDialog__BulkSettingsImportResults_RowFomatAndMandatoryCheck"), "-"},
                          }));
}

TEST_F(BulkImportTest, AnIndexThatNamesNoRowIsReportedWithItsRowNumber)
{
    const QStringList lines = Exported();
    EXPECT_FALSE(Paste(Lines({lines[0], lines[1], lines[2], lines[3], QStringLiteral("7\tSaw")})));
    ASSERT_EQ(Asked().size(), 1);
    ASSERT_FALSE(Report().isEmpty());
    EXPECT_EQ(Report().back().first, Text("MsgDialog__BulkSettingsImportResults_ErrorContents"));
    EXPECT_TRUE(Report().back().second.startsWith(QStringLiteral("Index[7] "))) << Report().back().second.toStdString();
    EXPECT_EQ(CopyNames(), (List<std::string>{"F1", "F2"}));
}

TEST_F(BulkImportTest, TheGridOfASuccessfulPasteIsTitledInTheInterfaceLanguage)
{
    const QStringList lines = Exported();
    app::Texts::Install(QStringLiteral("ja"));
    auto* grid = Paste(Lines({lines[0], lines[1], lines[2], lines[3]}));
    app::Texts::Install(QStringLiteral("en"));
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->DialogState().Preset->DisplayName, std::string("貼り付け"));
}

TEST(BulkImportReport, DetailsNameTheCellOrTheItemThatStoppedTheImport)
{
    app::StateMode state;
    app::DataImporter importer(state);
    importer.IsTSVCheckOk = true;
    importer.IsCheckSumOk = true;
    EXPECT_TRUE(app::BulkSettingPresetDialog::CreateDetailMessage(importer).isEmpty());
    app::ImportItem item;
    item.Index = 2;
    item.Data = {"Saw", "4"};
    item.ErrorMessage = "has the wrong index.";
    importer.ErrorItem = item;
    const QList<app::ImportReportField> detail{
        {Text("MsgDialog__BulkSettingsImportResults_InputValue"), "Saw, 4"},
        {Text("MsgDialog__BulkSettingsImportResults_ErrorContents"), "Index[3] has the wrong index."},
    };
    EXPECT_EQ(app::BulkSettingPresetDialog::CreateDetailMessage(importer), detail);
    const QList<app::ImportReportField> report = app::BulkSettingPresetDialog::ImportResultFields(importer);
    ASSERT_EQ(report.size(), 5);
    EXPECT_EQ(report[2], (app::ImportReportField{Text("MsgDialog__BulkSettingsImportResults_RowFomatAndMandatoryCheck"),
                                                 Text("MsgDialog__BulkSettingsImportResults_NG")}));
    EXPECT_EQ(report.mid(3), detail);
}

} // namespace
} // namespace quorvik::testing
