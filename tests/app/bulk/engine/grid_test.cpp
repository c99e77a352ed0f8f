/*
 * Checks how a grid turns the project copy into rows and how text entered in a cell is converted,
 * refused or written back. A test usually changes the model, builds a grid from node paths, sets a
 * cell's text and then looks at three things: the cell's error and message, the text it shows, and
 * the model value. A refused entry must leave the model as it was. Because the first message of a
 * cell stays, tests take a new cell after an error.
 */
#include "bulk_engine_fixture.h"

#include "app/controls/texts.h"

namespace quorvik::testing {
namespace {

using app::MessageKey;
using models::MemberValue;

// Each call of Grid or Cell replaces Structure, so a test that still needs the structure behind
// some rows has to use it before asking for another grid.
class GridTest : public BulkEngineTest
{
protected:
    /// The rows of a grid over the copy for these node paths.
    app::RowList Grid(std::initializer_list<std::string> paths)
    {
        Structure = std::make_unique<app::DataStructure>(*State, Nodes(paths));
        // A structure without a data source gives an empty list, so tests can check the row count
        // instead of an optional.
        return Structure->GridDataSource().value_or(app::RowList());
    }

    /// The first cell of the first row of a one-column grid.
    Ref<app::ColumnBase> Cell(const std::string& path, int row = 0) { return Grid({path})[row]->Columns().front(); }

    // Looks the text up in the language installed at the time of the call, so tests compare by key
    // and do not depend on the wording.
    static std::string MessageOf(MessageKey key) { return app::Texts::Get(app::MessageDic(key)).toStdString(); }

    models::Station& CopyStation(int index) const { return *CopyHall().Stations()[index]; }
    models::StationActivity& CopyActivity() const { return *Copy().StationActivities().front(); }
    // Gives the tooling nodes an object to show; the returned reference lets tests read the model
    // value behind the cell.
    Ref<models::Tooling> AddTooling()
    {
        auto jig = MakeRef<models::Tooling>(std::string("Jig"));
        Copy().Assets().Toolings().Add(jig);
        return jig;
    }

    // Kept after Grid returns so that tests can go on to delete records or inspect the nodes used
    // by the same grid.
    std::unique_ptr<app::DataStructure> Structure;
};

TEST_F(GridTest, MembersOfSingleObjectsGiveOneRow)
{
    const auto rows = Grid({"Project/RenderingCondition/RenderingParameters/Period"});
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows[0]->Columns().Count(), 1);
    // The structure source has three columns for this path, while the grid itself shows only the
    // one that was asked for.
    EXPECT_EQ(Structure->StructureSource()[0]->Columns().Count(), 3);
}

TEST_F(GridTest, StationsOfEveryLayoutGiveOneRowEachAndALayoutWithoutStationsOneEmptyRow)
{
    auto annex = MakeRef<models::Layout>(std::string("Annex"));
    Copy().Layouts().Add(annex);
    annex->Stations().Add(MakeRef<models::Station>(std::string("S1")));
    Copy().Layouts().Add(MakeRef<models::Layout>(std::string("Empty")));
    CopyStation(0).SetX(2.5);
    CopyStation(1).SetX(7);

    // The paths are given out of order on purpose: the columns must come out with the layout's
    // name before its station's name and X.
    const auto rows = Grid({"Project/Layouts/Stations/Name", "Project/Layouts/Name", "Project/Layouts/Stations/X"});
    EXPECT_EQ(
        CellTexts(rows),
        (List<List<std::string>>{{"Hall", "F1", "2.5"}, {"Hall", "F2", "7"}, {"Annex", "S1", "0"}, {"Empty", "", ""}}));
    EXPECT_EQ(Structure->UsedNodeItems(),
              Nodes({"Project/Layouts/Name", "Project/Layouts/Stations/Name", "Project/Layouts/Stations/X"}));
    for (int row = 0; row < rows.Count(); ++row)
        EXPECT_EQ(rows[row]->RowIndex(), row);
    // An empty cell has no object behind it, so its instance must be nothing and not some station
    // of another layout.
    EXPECT_TRUE(rows[3]->Columns()[1]->ClassInstance().IsNothing());
}

TEST_F(GridTest, ASelectedReferenceListIsALevelOfItsOwn)
{
    auto& activities = Copy().StationActivities();
    ASSERT_GE(activities.Count(), 2);
    activities[0]->Assignments().Add(Copy().Masters().WorkingHourGroups().front());
    activities[0]->Assignments().Add(Copy().Assets().Members().front());
    // The first activity has two assignments and the second none, so the expected rows are two for
    // F1 and one for F2 with an empty cell.
    activities[1]->Assignments().Clear();

    const auto rows = Grid({"Project/StationActivities/Station", "Project/StationActivities/Assignments"});
    const auto group = Copy().Masters().WorkingHourGroups().front()->Name().value();
    // An element is shown as class and key because this list mixes groups and members, and a key
    // alone would not tell them apart.
    EXPECT_EQ(CellTexts(rows),
              (List<List<std::string>>{{"F1", "WorkingHourGroup:" + group}, {"F1", "Member:Alice"}, {"F2", ""}}));
    ASSERT_GE(activities.Count(), 2);

    // Deleting a row of such a list drops only the reference.
    EXPECT_TRUE(Structure->RemoveDataSourceRecord(*rows[1], *Node("Project/StationActivities/Assignments")));
    EXPECT_EQ(activities[0]->Assignments().Count(), 1);
    EXPECT_EQ(Copy().Assets().Members().Count(), 1);
}

TEST_F(GridTest, DeletingARowRemovesItsObjectFromItsList)
{
    const auto rows = Grid({"Project/Layouts/Stations/Name"});
    // The node given, not the column shown, sets the level at which the record is removed. The row
    // shows Name, but the Stations node makes it delete the whole station, so F2 moves up to index
    // 0.
    EXPECT_TRUE(Structure->RemoveDataSourceRecord(*rows[0], *Node("Project/Layouts/Stations")));
    ASSERT_EQ(CopyHall().Stations().Count(), 1);
    EXPECT_EQ(CopyStation(0).Name(), "F2");
}

TEST_F(GridTest, EmptyEntriesFollowTheMembersType)
{
    // Nothing into nothing changes nothing.
    auto desc = Cell("Project/Layouts/Stations/Desc");
    desc->SetValue(std::string());
    EXPECT_FALSE(desc->IsError());

    // A text and a value that may be absent are emptied.
    desc->SetValue(std::string("Lathe"));
    EXPECT_EQ(CopyStation(0).Desc(), "Lathe");
    desc->SetValue(std::string());
    EXPECT_EQ(CopyStation(0).Desc(), std::nullopt);
    // A value is set first so that the empty entry has something to clear; otherwise an ignored
    // entry would pass as well.
    CopyStation(0).SetParallel(2);
    auto parallel = Cell("Project/Layouts/Stations/Parallel");
    parallel->SetValue(std::string());
    EXPECT_FALSE(parallel->IsError());
    EXPECT_EQ(CopyStation(0).Parallel(), std::nullopt);

    // A number and a mandatory member are refused.
    auto x = Cell("Project/Layouts/Stations/X");
    x->SetValue(std::string());
    EXPECT_EQ(x->Message(), MessageOf(MessageKey::EmptyError));
    // Name could be absent as far as its type goes, but it is mandatory, so it is refused like the
    // number above and F1 stays.
    auto name = Cell("Project/Layouts/Stations/Name");
    name->SetValue(std::string());
    EXPECT_TRUE(name->IsError());
    EXPECT_EQ(name->Message(), MessageOf(MessageKey::EmptyError));
    EXPECT_EQ(CopyStation(0).Name(), "F1");
}

TEST_F(GridTest, AColourIsFourWholeNumbersOrEmptyParts)
{
    struct Case
    {
        std::string text;
        bool valid;
    };
    // Only the shape is checked: four parts divided by commas, each a whole number or empty. The
    // range is not, so -1 and 300 pass, and a valid text is stored exactly as entered. Three
    // parts, five parts or a letter fail.
    for (const Case& entry : {Case{"255,10,20,30", true}, Case{",,,", true}, Case{"-1,300,0,0", true},
                              Case{"10,20,30", false}, Case{"1,a,2,3", false}, Case{"1,2,3,4,5", false}}) {
        // Each case gets its own cell, since a message left by one refused text would still be
        // there for the next.
        auto color = Cell("Project/Layouts/Stations/Color");
        color->SetValue(entry.text);
        EXPECT_EQ(color->IsError(), !entry.valid) << entry.text;
        if (entry.valid)
            EXPECT_EQ(CopyStation(0).Color(), entry.text);
        else
            EXPECT_EQ(color->Message(), MessageOf(MessageKey::ColorFormatError)) << entry.text;
    }
}

TEST_F(GridTest, EnteredTextIsConvertedToTheMembersType)
{
    const auto jig = AddTooling();
    auto unit = Cell("Project/Assets/Toolings/Unit");
    EXPECT_EQ(unit->ValueText(), "Hour");
    unit->SetValue(std::string("Count"));
    EXPECT_EQ(jig->Unit(), models::ToolingUnit::Count);
    // An enumeration is read by name or by number: Count is entered by name above, and 0 gives
    // Hour here.
    Cell("Project/Assets/Toolings/Unit")->SetValue(std::string("0"));
    EXPECT_EQ(jig->Unit(), models::ToolingUnit::Hour);

    auto stock = Cell("Project/Assets/Toolings/Stock");
    stock->SetValue(std::string("12"));
    EXPECT_EQ(jig->Stock(), 12);
    stock = Cell("Project/Assets/Toolings/Stock");
    stock->SetValue(std::string("12a"));
    EXPECT_TRUE(stock->IsError());
    // Only the beginning is compared because the reason for the failed conversion follows the
    // general text.
    EXPECT_TRUE(stock->Message().starts_with(MessageOf(MessageKey::ConvertError)));
    EXPECT_EQ(jig->Stock(), 12);
    // The refused entry stays visible.
    EXPECT_EQ(stock->ValueText(), "12a");

    // The first message of a cell stays.
    stock->SetValue(std::string());
    EXPECT_TRUE(stock->Message().starts_with(MessageOf(MessageKey::ConvertError)));
}

TEST_F(GridTest, AnEntryThatDoesNotReadIsExplainedInTheInterfaceLanguage)
{
    AddTooling();
    // The language is shared by the whole program. The entry is made and its message read while
    // Japanese is installed, and English is put back before the first check, so that a failure
    // cannot leave other tests in Japanese.
    app::Texts::Install(QStringLiteral("ja"));
    auto stock = Cell("Project/Assets/Toolings/Stock");
    stock->SetValue(std::string("12a"));
    const std::string message = stock->Message();
    app::Texts::Install(QStringLiteral("en"));
    EXPECT_TRUE(message.ends_with(" : 「12a」は整数として読めません。")) << message;
    // In English too the column's type is named in plain words, not by the name of a programming type.
    auto english = Cell("Project/Assets/Toolings/Stock");
    english->SetValue(std::string("12b"));
    EXPECT_TRUE(english->Message().ends_with(" : \"12b\" is not a valid whole number.")) << english->Message();
}

TEST_F(GridTest, DatesAreShownAndEnteredAsYearMonthDayAndTime)
{
    auto shift = MakeRef<models::Worktime>(std::string("Shift"));
    auto time = MakeRef<models::Time>();
    time->SetBegin(DateTime(1, 1, 1, 6, 0, 0));
    shift->Times().Add(time);
    // The existing worktimes are dropped so that the first row belongs to the shift made here.
    Copy().Masters().Worktimes().Clear();
    Copy().Masters().Worktimes().Add(shift);

    auto begin = Cell("Project/Masters/Worktimes/Times/Begin");
    EXPECT_EQ(begin->ValueText(), "0001/01/01 06:00:00");
    // The seconds are left out and must be read as zero.
    begin->SetValue(std::string("0001/01/02 07:30"));
    EXPECT_FALSE(begin->IsError()) << begin->Message();
    EXPECT_EQ(time->Begin(), DateTime(1, 1, 2, 7, 30, 0));

    // There is no month 13, so the entry is refused and the time set just before stays.
    begin->SetValue(std::string("0001/13/02 07:30"));
    EXPECT_TRUE(begin->Message().starts_with(MessageOf(MessageKey::ConvertError)));
    EXPECT_EQ(time->Begin(), DateTime(1, 1, 2, 7, 30, 0));
}

TEST_F(GridTest, ANameUsedOnAnyLayoutIsRefused)
{
    auto node = Cell("Project/Layouts/Nodes/Name");
    // F2 is the name of a station, yet it is refused for a node, since layout members share one
    // set of names. Unlike a failed conversion, this refusal does not keep the entry visible: the
    // cell turns empty while the node stays N1.
    node->SetValue(std::string("F2"));
    EXPECT_EQ(node->Message(), MessageOf(MessageKey::IsUsedWord));
    EXPECT_EQ(node->ValueText(), "");
    EXPECT_EQ(CopyHall().Nodes()[0]->Name(), "N1");

    // A free name is taken and the list follows it.
    node = Cell("Project/Layouts/Nodes/Name");
    node->SetValue(std::string("N9"));
    EXPECT_FALSE(node->IsError());
    const auto& names = State->LayoutMembersController().LayoutMemberNameList();
    EXPECT_EQ(names.back(), "N9");
    EXPECT_FALSE(names.Contains("N1"));
}

TEST_F(GridTest, AReferenceIsShownAndEnteredByTheKeyOfItsObject)
{
    auto station = Cell("Project/StationActivities/Station");
    EXPECT_EQ(station->ValueText(), "F1");
    station->SetValue(std::string("F2"));
    EXPECT_FALSE(station->IsError());
    EXPECT_EQ(CopyActivity().Station()->Name(), "F2");
    EXPECT_EQ(station->ValueText(), "F2");

    // No station has the key F7, so the reference must stay at F2 and not become null.
    station->SetValue(std::string("F7"));
    EXPECT_EQ(station->Message(), MessageOf(MessageKey::NoReferencedData));
    EXPECT_EQ(CopyActivity().Station()->Name(), "F2");
}

TEST_F(GridTest, AReferenceToSeveralClassesNamesTheClassAndTheKey)
{
    auto& assignments = CopyActivity().Assignments();
    assignments.Clear();
    assignments.Add(Copy().Masters().WorkingHourGroups().front());
    const Ref<models::Member> alice = Copy().Assets().Members().front();

    // The same reference is written with a plain colon, with a full-width colon, given as its
    // three UTF-8 bytes, and with blanks around both parts. The second text is split into two
    // literals because the A of Alice would otherwise be read as a further digit of the
    // hexadecimal escape.
    for (const std::string text : {"Member:Alice",
                                   "Member\xEF\xBC\x9A"
                                   "Alice",
                                   " Member :  Alice "}) {
        // Puts the group back before each text, so that finding Alice afterwards proves this entry
        // was written and not the one before.
        assignments.Replace(0, Copy().Masters().WorkingHourGroups().front());
        auto cell = Cell("Project/StationActivities/Assignments");
        cell->SetValue(text);
        EXPECT_FALSE(cell->IsError()) << text << ": " << cell->Message();
        ASSERT_EQ(assignments.Count(), 1);
        EXPECT_EQ(assignments[0].Get(), alice.Get()) << text;
    }

    struct Case
    {
        std::string text;
        MessageKey key;
    };
    // The tooling Jig does exist, so the third case below fails because its class is not allowed
    // in this list, not because the object is missing.
    AddTooling();
    for (const Case& entry :
         {Case{"Alice", MessageKey::FormatError}, Case{"Member:", MessageKey::FormatError},
          Case{"Tooling:Jig", MessageKey::TypeNotFound}, Case{"Member:Nobody", MessageKey::NoReferencedData}}) {
        auto cell = Cell("Project/StationActivities/Assignments");
        cell->SetValue(entry.text);
        EXPECT_EQ(cell->Message(), MessageOf(entry.key)) << entry.text;
        // Alice was left there by the loop above, and none of the refused texts may replace her.
        EXPECT_EQ(assignments[0].Get(), alice.Get());
    }
}

TEST_F(GridTest, AReferenceListCellReplacesItsElementOrAddsOneWhenItHasGone)
{
    auto& assignments = CopyActivity().Assignments();
    assignments.Clear();
    const auto group = Copy().Masters().WorkingHourGroups().front();
    assignments.Add(group);
    auto cell = Cell("Project/StationActivities/Assignments");
    // The list is emptied behind the cell's back. The cell was made for an element that has gone,
    // so the entry has to add one, where an operation area cell in the same position reports an
    // error.
    assignments.Clear();
    cell->SetValue(std::string("Member:Alice"));
    EXPECT_FALSE(cell->IsError()) << cell->Message();
    ASSERT_EQ(assignments.Count(), 1);
    EXPECT_EQ(assignments[0]->Name(), "Alice");
}

TEST_F(GridTest, ACopiedRowSharesItsCells)
{
    const auto rows = Grid({"Project/Layouts/Stations/Name"});
    const auto copy = rows[0]->Copy();
    // The name is written through the copy and read through the original, which works only if both
    // rows hold the same cell objects.
    copy->Columns()[0]->SetValue(std::string("Saw"));
    EXPECT_EQ(rows[0]->Columns()[0]->ValueText(), "Saw");
    EXPECT_EQ(copy->RowIndex(), rows[0]->RowIndex());
    EXPECT_EQ(rows[0]->MandatoryKey(), "Saw");
    EXPECT_FALSE(rows[0]->HasError());
}

TEST(SplitClassName, SplitsAtEitherColonAndTrims)
{
    EXPECT_EQ(app::ColumnBase::SplitClassName(" Port : P1 "), std::pair(std::string("Port"), std::string("P1")));
    // The split is made at the first colon, here the full-width one. The second colon ends the
    // key, so the x after it is dropped.
    EXPECT_EQ(app::ColumnBase::SplitClassName("Port\xEF\xBC\x9AP1:x"),
              std::pair(std::string("Port"), std::string("P1")));
    // Without a colon there is no pair at all, not a pair with an empty class.
    EXPECT_FALSE(app::ColumnBase::SplitClassName("P1"));
    EXPECT_FALSE(app::ColumnBase::SplitClassName(""));
}

} // namespace
} // namespace quorvik::testing
