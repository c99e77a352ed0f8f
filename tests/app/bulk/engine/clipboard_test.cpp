/*
 * Checks the text form of a grid, a checksum line, a header of node paths and numbered value
 * lines, on its way out to text and back into the working copy. ClipboardText writes it from the
 * rows of a DataStructure. DataImporter reads it in stages: the look of the lines, then items for
 * the nodes in the header, then checks against the current grid, and last the writing of updated
 * rows. Paste covers the first two stages and Load the others, so Load needs a Paste that returned
 * true.
 */
#include "bulk_engine_fixture.h"

#include "app/bulk/engine/check_sum.h"
#include "app/bulk/engine/clipboard_text.h"
#include "app/bulk/engine/data_importer.h"
#include "app/controls/texts.h"
#include "support/widgets/fake_desktop.h"

namespace quorvik::testing {
namespace {

using app::Importkind;

TEST(CheckSum, IsTheMd5OfTheTextAsAsciiInUpperCaseDigits)
{
    EXPECT_EQ(app::CheckSum::MakeHashValue(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(app::CheckSum::MakeHashValue("abc"), "90DAD17FCFF9DC007EECF3757E79146E");
    // Every character outside ASCII counts as a question mark.
    EXPECT_EQ(app::CheckSum::MakeHashValue("F\xC3\xA9"), app::CheckSum::MakeHashValue("F?"));
    // A character of three bytes and one of two bytes each become a single question mark, so their
    // digests agree.
    EXPECT_EQ(app::CheckSum::MakeHashValue("\xE5\xB7\xA5"), app::CheckSum::MakeHashValue("\xC3\xBC"));
}

TEST(CheckSum, ComparesDigestsByTheirBytes)
{
    // Five digits give two bytes: 0a and Ff are read in either case, and the last digit, without a
    // partner, is dropped.
    EXPECT_EQ(app::CheckSum::StringToByteArray("0aFf1"), (std::vector<std::uint8_t>{0x0A, 0xFF}));
    EXPECT_EQ(app::CheckSum::ByteArrayToString({0x0A, 0xFF}), "0AFF");
    EXPECT_TRUE(
        app::CheckSum::CompareHashValues("900150983cd24fb0d6963f7d28e17f72", "90DAD17FCFF9DC007EECF3757E79146E"));
    // A digest that is too short differs even where its bytes agree with the start of the other;
    // one with letters that are not hexadecimal differs too.
    EXPECT_FALSE(app::CheckSum::CompareHashValues("9001", "90DAD17FCFF9DC007EECF3757E79146E"));
    EXPECT_FALSE(
        app::CheckSum::CompareHashValues("ZZ0150983CD24FB0D6963F7D28E17F72", "90DAD17FCFF9DC007EECF3757E79146E"));
}

/// Copies a grid to text and pastes text back into a grid of the same nodes, as the grid dialogs do.
class ClipboardTest : public BulkEngineTest
{
protected:
    static constexpr const char* NAME = "Project/Layouts/Stations/Name";
    static constexpr const char* X = "Project/Layouts/Stations/X";
    static constexpr const char* CELL_SIZE = "Project/Layouts/CellSize";

    // Keeps the structure in a member, so it lives until the next call builds another. A missing
    // data source becomes an empty list of rows.
    app::RowList Grid(const List<app::NodeRef>& nodes)
    {
        Structure = std::make_unique<app::DataStructure>(*State, nodes);
        return Structure->GridDataSource().value_or(app::RowList());
    }

    // Needs nodes that give at least one row: without rows ExportText returns nothing and value()
    // throws.
    std::string Copied(const List<app::NodeRef>& nodes) { return app::ClipboardText::ExportText(Grid(nodes)).value(); }

    /// Reads the text and makes its items; false when either step refuses it.
    bool Paste(const std::string& text)
    {
        // A new importer for each paste, so no items or errors of an earlier text remain.
        Importer = MakeRef<app::DataImporter>(*State);
        State->SetImportInfo(Importer);
        return Importer->ReadImportText(text) && Importer->CreateImportItems(*Actions);
    }

    /// Runs the checks of the import grid and writes the updated rows; false at the first check that refuses.
    bool Load()
    {
        Rows = Grid(Importer->ImportNodes());
        Dialog = MakeRef<app::StateDialog>(*State, Importer->ImportNodes(), nullptr, app::DialogKinds::Importing);
        // The order counts: each check runs only if those before it passed, and CheckIndex must
        // have accepted the indexes before the loop below uses them to reach into Rows.
        if (!Importer->CheckHashValues(app::ClipboardText::ValuesBlock(Rows)) || !Importer->CheckIndex(Rows) ||
            !Importer->ReadOnlyCellValueCheck(*Dialog, Rows) || !Importer->MakeDeleteItem(Rows))
            return false;
        // Only Update items are written here; an Add item has no row to write into and is passed
        // over.
        for (auto& item : Importer->ImportItems())
            if (item.Kind == Importkind::Update &&
                !Importer->UpdatedRow(*Dialog, *Rows[item.Index.value()], item, true))
                return false;
        return true;
    }

    // Joins with CR LF, the break that the importer expects. No break is added while the text is
    // still empty, so an empty first line leaves no trace, while later empty lines keep theirs.
    static std::string Lines(std::initializer_list<std::string> lines)
    {
        std::string text;
        for (const auto& line : lines)
            text += (text.empty() ? "" : "\r\n") + line;
        return text;
    }

    std::unique_ptr<app::DataStructure> Structure;
    Ref<app::DataImporter> Importer;
    app::RowList Rows;
    Ref<app::StateDialog> Dialog;
};

TEST_F(ClipboardTest, AGridIsCopiedAsChecksumHeaderAndNumberedValueLines)
{
    // Changed in the copy alone, so the 7 in the text shows that the copy is what gets exported.
    CopyHall().Stations()[1]->SetX(7);
    // Row numbers start at 1. The checksum covers these lines with their numbers, but not the
    // header.
    const std::string values = "1\tF1\t0\r\n2\tF2\t7";
    EXPECT_EQ(Copied(Nodes({NAME, X})),
              app::CheckSum::MakeHashValue(values) + "\r\nIndex\t" + NAME + "\t" + X + "\r\n" + values);
    EXPECT_FALSE(app::ClipboardText::ExportText({}));
}

TEST_F(ClipboardTest, APastedTextUpdatesDeletesAndAddsRows)
{
    const std::string copied = Copied(Nodes({NAME, X}));
    const std::string header = app::DataImporter::PrettyUpText(copied)[1];
    const std::string checksum = app::DataImporter::PrettyUpText(copied)[0];
    // Row 1 renamed and moved, row 2 left out, row 1 pasted a second time.
    ASSERT_TRUE(Paste(Lines({checksum, header, "1\tSaw\t4.5", "1\tDrill\t8"})));
    ASSERT_EQ(Importer->ImportItems().Count(), 2);
    EXPECT_EQ(Importer->ImportItems()[0].Kind, Importkind::Update);
    // Index 1 was used by the line before, so this one becomes a new row; its Data holds the
    // values without the index.
    EXPECT_EQ(Importer->ImportItems()[1].Kind, Importkind::Add);
    EXPECT_EQ(Importer->ImportItems()[1].Data, (List<std::string>{"Drill", "8"}));

    ASSERT_TRUE(Load());
    EXPECT_TRUE(Importer->IsCheckSumOk);
    EXPECT_EQ(CopyHall().Stations()[0]->Name(), "Saw");
    EXPECT_EQ(CopyHall().Stations()[0]->X(), 4.5);
    ASSERT_EQ(Importer->DeleteItems().Count(), 1);
    // Indexes of items start at 0: the row left out is number 2 in the text and 1 here.
    EXPECT_EQ(Importer->DeleteItems()[0].Index, 1);
    EXPECT_EQ(Importer->DeleteItems()[0].Kind, Importkind::Delete);
}

TEST_F(ClipboardTest, TheClipboardIsReadThroughTheDesktop)
{
    FakeDesktopScope desktop;
    app::DataImporter importer(*State);
    EXPECT_FALSE(importer.GetImportText());
    desktop->clipboard = QString::fromStdString(Copied(Nodes({NAME})));
    EXPECT_TRUE(importer.GetImportText());
    EXPECT_TRUE(importer.IsTSVCheckOk);
    // Checksum, header and one line for each of the two stations.
    EXPECT_EQ(importer.OriginImportText()->Count(), 4);
}

TEST_F(ClipboardTest, TheTextChecksLookAtTheLinesAlone)
{
    // Only the look of a checksum matters at this stage, 32 digits, so any such text will do.
    const std::string sum = std::string(32, 'A');
    struct Case
    {
        std::string text;
        bool passes;
    };
    // Spaces around the checksum and lines that are empty or hold only tabs do no harm. The second
    // line must begin with "Index" in this case, so "Indexes" passes and "index" does not.
    // Checksums of 31 or 33 digits and bare line feeds are refused. A data line without an index
    // still passes here and is caught when the items are made.
    for (const Case& entry : {
             Case{Lines({sum, "Index\tProject/Layouts/Name"}), true},
             Case{Lines({"  " + sum + " ", "Index", "", "1\ta", "\t\t", ""}) + "\r\n", true},
             Case{Lines({sum, "Indexes"}), true},
             Case{Lines({sum, " 12 \tx"}), false},
             Case{Lines({sum, "index"}), false},
             Case{Lines({sum.substr(1), "Index"}), false},
             Case{Lines({sum + "A", "Index"}), false},
             Case{sum + "\nIndex\n1\ta", false},
             Case{Lines({sum, "Index", "x\ta"}), false},
             Case{Lines({sum, "Index", "\ta"}), true},
             Case{"", false},
         }) {
        app::DataImporter importer(*State);
        EXPECT_EQ(importer.ReadImportText(entry.text), entry.passes) << entry.text;
    }
}

TEST_F(ClipboardTest, EveryDataLineMustHoldAnIndexAndOneValuePerColumn)
{
    const std::string head = Lines({std::string(32, 'A'), std::string("Index\t") + NAME + "\t" + X});
    struct Case
    {
        std::string data;
        bool passes;
    };
    // With two columns a line needs three fields, so two or four are refused, and so is an empty
    // index before values. A line of tabs alone counts as blank and passes. The smallest 32-bit
    // integer is refused as an index.
    for (const Case& entry : {Case{"1\tF1\t0", true}, Case{"1\tF1", false}, Case{"1\tF1\t0\t9", false},
                              Case{"\tF1\t0", false}, Case{"\t\t", true}, Case{"-2147483648\tF1\t0", false}}) {
        EXPECT_EQ(Paste(head + "\r\n" + entry.data), entry.passes) << entry.data;
    }
    // A header naming nodes the tree does not have is refused.
    EXPECT_FALSE(Paste(Lines({std::string(32, 'A'), "Index\tLayouts/Name", "1\tx"})));
}

TEST_F(ClipboardTest, AnIndexOutsideTheGridIsWrong)
{
    const auto lines = app::DataImporter::PrettyUpText(Copied(Nodes({NAME})));
    // The grid has rows 1 and 2, so these are the nearest numbers outside it on either side. Paste
    // accepts them, because the range is checked only against the grid in Load.
    for (const char* index : {"0", "3"}) {
        ASSERT_TRUE(Paste(Lines({lines[0], lines[1], "1\tF1", std::string(index) + "\tX"})));
        EXPECT_FALSE(Load()) << index;
        EXPECT_EQ(Importer->ImportItems()[1].ErrorMessage, "has the wrong index.");
        // Only the item at fault carries a message.
        EXPECT_EQ(Importer->ImportItems()[0].ErrorMessage, "");
    }
    // A text without rows has no items and fails here too.
    ASSERT_TRUE(Paste(Lines({lines[0], lines[1]})));
    EXPECT_FALSE(Load());
}

TEST_F(ClipboardTest, TheChecksumTiesTheTextToTheDataItWasCopiedFrom)
{
    const auto lines = app::DataImporter::PrettyUpText(Copied(Nodes({NAME})));
    // The pasted lines are just as they were copied; it is the grid that has changed since, so the
    // checksum of its present values no longer matches.
    CopyHall().Stations()[1]->SetName(std::string("Lathe"));
    ASSERT_TRUE(Paste(Lines({lines[0], lines[1], "1\tF1", "2\tF2"})));
    EXPECT_FALSE(Load());
    EXPECT_FALSE(Importer->IsCheckSumOk);
    EXPECT_EQ(CopyHall().Stations()[0]->Name(), "F1");
}

TEST_F(ClipboardTest, AReadOnlyCellAcceptsOnlyItsOwnValue)
{
    CopyHall().SetCellSize(2);
    // Copied after the size is set, so that the checksum fits and Load gets as far as the check of
    // read-only cells.
    const auto lines = app::DataImporter::PrettyUpText(Copied(Nodes({CELL_SIZE, NAME})));
    // The cell size belongs to the layout and is read-only in a station's row. A difference of
    // 0.000001 still counts as the same value, while 2.1 below does not.
    ASSERT_TRUE(Paste(Lines({lines[0], lines[1], "1\t2.000001\tF1", "2\t2\tF2"})));
    EXPECT_TRUE(Load());

    ASSERT_TRUE(Paste(Lines({lines[0], lines[1], "1\t2.1\tF1", "2\t2\tF2"})));
    EXPECT_FALSE(Load());
    EXPECT_FALSE(Importer->IsFormatCheckOK);
    // The refused text and its cell are kept, so that a message can name them.
    EXPECT_EQ(Importer->ErrorValue, "2.1");
    ASSERT_TRUE(Importer->ErrorCoulumn);
    EXPECT_EQ(Importer->ErrorCoulumn->Node(), Node(CELL_SIZE));
    EXPECT_EQ(Importer->ErrorCoulumn->Message(),
              app::Texts::Get(app::MessageDic(app::MessageKey::IsReadOnlyError)).toStdString());
}

TEST_F(ClipboardTest, ARowWithoutItsObjectTurnsIntoAnAddition)
{
    // A layout without stations still gives a grid row, number 3, with no station behind it.
    // Values pasted there have nothing to update, so the item ends as an Add.
    Copy().Layouts().Add(MakeRef<models::Layout>(std::string("Empty")));
    const auto lines = app::DataImporter::PrettyUpText(Copied(Nodes({NAME, X})));
    ASSERT_TRUE(Paste(Lines({lines[0], lines[1], "1\tF1\t0", "2\tF2\t10", "3\tF3\t5"})));
    ASSERT_TRUE(Load());
    EXPECT_EQ(Importer->ImportItems()[2].Kind, Importkind::Add);

    // A value that does not convert stops the import at its cell.
    ASSERT_TRUE(Paste(Lines({lines[0], lines[1], "1\tF1\tfar", "2\tF2\t10", "3\t\t"})));
    EXPECT_FALSE(Load());
    EXPECT_EQ(Importer->ErrorValue, "far");
    EXPECT_EQ(Importer->ErrorCoulumn->Node(), Node(X));
}

TEST_F(ClipboardTest, PastingBackWhatWasCopiedChangesNothing)
{
    auto jig = MakeRef<models::Tooling>(std::string("Jig"));
    jig->SetUnit(models::ToolingUnit::Count);
    jig->SetLife(12.25);
    Live->Assets().Toolings().Add(jig);
    Live->Layouts()[0]->Stations()[0]->SetColor(std::string("255,1,2,3"));
    const auto team = Live->Masters().WorkingHourGroups().front();
    Live->Layouts()[0]->Stations()[0]->SetWorkingHourGroup(team);
    Live->StationActivities().front()->Assignments().Add(team);
    Live->StationActivities().front()->Assignments().Add(Live->Assets().Members().front());
    // The additions above went into the live project after SetUp had made the copy; this replaces
    // that copy with one that has them.
    State->CancelProject();
    ASSERT_EQ(Copy().Assets().Toolings().Count(), 1);
    // The three sets cover different kinds of cell: references, a colour, a unit from an
    // enumeration, a decimal number and a list that mixes a team with a member.
    for (const auto& paths : List<List<std::string>>{
             {NAME, X, "Project/Layouts/Stations/WorkingHourGroup", "Project/Layouts/Stations/Color"},
             {"Project/Assets/Toolings/Name", "Project/Assets/Toolings/Unit", "Project/Assets/Toolings/Life"},
             {"Project/StationActivities/Station", "Project/StationActivities/Process",
              "Project/StationActivities/Headcount", "Project/StationActivities/Assignments"}}) {
        List<app::NodeRef> nodes;
        for (const auto& path : paths)
            nodes.push_back(Node(path));
        const std::string text = Copied(nodes);
        ASSERT_TRUE(Paste(text)) << text;
        EXPECT_TRUE(Load()) << text;
        EXPECT_TRUE(Importer->DeleteItems().IsEmpty());
        EXPECT_EQ(Importer->ImportItems().Count(), Rows.Count());
        // No patch between the live project and the copy means that the written values are equal
        // to the old ones. It also leaves the copy unchanged for the next set.
        EXPECT_EQ(Live->CreatePatchDoc(State->Project()), std::nullopt) << text;
    }
}

TEST(DataImporter, FindsTheTextsThatOccurMoreThanOnce)
{
    // Each repeated text is listed once, in the order of its first appearance: "3" occurs three
    // times, "1" twice, and "2" only once and is left out.
    EXPECT_EQ(app::DataImporter::FindDuplication({"3", "1", "3", "2", "1", "3"}), (List<std::string>{"3", "1"}));
    EXPECT_TRUE(app::DataImporter::FindDuplication({"1", "2"}).IsEmpty());
}

} // namespace
} // namespace quorvik::testing
