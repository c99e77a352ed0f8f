/*
 * Opens the tooling master dialog in the hosted application and checks that its grid and the
 * project's list of toolings stay in step. Where a test needs toolings, it puts them into the
 * project before opening the dialog, because the rows it then addresses are expected to stand
 * there from the start. Edits go in through the cell boxes, the context menu or a direct call of a
 * dialog handler, and the result is read back from the project's own objects. A row of the grid
 * and an entry of the list share one index, so a wrong move or a refused text shows up on either
 * side.
 */
#include "app/controls/texts.h"
#include "app/masters/tooling_master_dialog.h"
#include "masters_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>

namespace quorvik::testing {
namespace {

using app::ToolingMasterDialog;

class ToolingMasterTest : public MastersTest
{
protected:
    void SetUp() override { OpenHall(); }

    // Call it after the toolings are added. The master is asked for through the host, and the
    // dialog is looked up by its object name once Settle has returned.
    ToolingMasterDialog& Dialog()
    {
        Host->ToggleToolingMaster();
        Settle();
        return *Hosted<ToolingMasterDialog>("MyToolingMaster");
    }
    Ref<models::Tooling> AddTooling(const std::string& name)
    {
        auto tooling = MakeRef<models::Tooling>(name);
        Project->Assets().Toolings().Add(tooling);
        return tooling;
    }
    QStringList Names() const
    {
        QStringList names;
        for (const auto& tooling : Project->Assets().Toolings())
            names << QString::fromStdString(tooling->Name().value_or(""));
        return names;
    }
    // The row and column must name a cell whose widget is an ExTextBoxControl, because the result
    // of the cast is dereferenced at once.
    static app::ExTextBoxControl& Cell(ToolingMasterDialog& dialog, int row, int column)
    {
        return *qobject_cast<app::ExTextBoxControl*>(
            Named<QTableWidget>(dialog, "DataGrid_ToolingMaster")->cellWidget(row, column));
    }
};

TEST_F(ToolingMasterTest, AnEmptyListSaysHowToFillItUntilItHasARow)
{
    ASSERT_TRUE(Project->Assets().Toolings().IsEmpty());
    ToolingMasterDialog& dialog = Dialog();
    // The hint is a label inside the viewport of the grid, not a row, so it is found by its object
    // name and does not count in rowCount.
    auto* tip = Named<QTableWidget>(dialog, "DataGrid_ToolingMaster")
                    ->viewport()
                    ->findChild<QLabel*>(QStringLiteral("EmptyViewHint"));
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), app::Texts::Get("ToolingMaster__GridTip"));
    // There is no Settle between this call and the check, so the hint has to go within the call
    // itself.
    dialog.AddTooling();
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(ToolingMasterTest, ANewToolingIsTheFirstFreeToolWithOneInStock)
{
    // Taking Tool0 makes the search for a free name step on: Tool0 is in use, so the new tooling
    // becomes Tool1.
    AddTooling("Tool0");
    ToolingMasterDialog& dialog = Dialog();
    dialog.AddTooling();
    const models::Tooling& added = *Project->Assets().Toolings()[1];
    EXPECT_EQ(added.Name(), std::string("Tool1"));
    EXPECT_EQ(added.Stock(), 1);
    EXPECT_EQ(added.SetTime(), 0);
    EXPECT_EQ(added.Life(), 0);
    EXPECT_EQ(added.Unit(), models::ToolingUnit::Hour);
    EXPECT_EQ(added.Policy(), models::ToolingPolicy::ShorterFirst);
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_ToolingMaster")->rowCount(), 2);
    EXPECT_EQ(Cell(dialog, 1, ToolingMasterDialog::COLUMN_QUANTITY).Text(), QStringLiteral("1"));
    // The keys go to whatever widget has the focus. The name becomes Die, not Tool1Die, if the new
    // row's name box has the focus and its text is selected.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Die"));
    Settle();
    EXPECT_EQ(added.Name(), std::string("Die")) << "what the user types next names the new tooling";
}

TEST_F(ToolingMasterTest, LifeInCountsIsWholeAndFollowsAChangeOfUnit)
{
    const auto tooling = AddTooling("Die");
    ToolingMasterDialog& dialog = Dialog();
    app::ExTextBoxControl& life = Cell(dialog, 0, ToolingMasterDialog::COLUMN_LIFE);
    Retype(life, QStringLiteral("12.7"));
    EXPECT_DOUBLE_EQ(tooling->Life(), 12.7);
    EXPECT_EQ(dialog.ToolingMasters[0]->Life, QStringLiteral("12.7"));

    // Index 1 stands for counts. The fraction is cut and not rounded: 12.7 becomes 12 where
    // rounding would give 13, and both the tooling and the box take the new value.
    dialog.Combo_LifeUnit_SelectionChanged(1, *dialog.ToolingMasters[0]);
    EXPECT_EQ(tooling->Unit(), models::ToolingUnit::Count);
    EXPECT_EQ(tooling->Life(), 12);
    EXPECT_EQ(life.LiveText(), QStringLiteral("12"));

    // Once the unit is counts, a typed life is cut on entry as well: 7.9 is stored and shown as 7.
    Paste(life, QStringLiteral("7.9"));
    EXPECT_EQ(tooling->Life(), 7);
    EXPECT_EQ(life.LiveText(), QStringLiteral("7"));

    // A life the box refuses stays out of the tooling, also when the unit changes.
    Paste(life, QStringLiteral("x"));
    // Index 0 goes back to hours. The last accepted life, 7, stays in the tooling while the box
    // goes on showing the refused text.
    dialog.Combo_LifeUnit_SelectionChanged(0, *dialog.ToolingMasters[0]);
    EXPECT_EQ(tooling->Life(), 7);
    EXPECT_EQ(life.LiveText(), QStringLiteral("x"));

    dialog.Combo_UsagePolicy_SelectionChanged(1, *dialog.ToolingMasters[0]);
    EXPECT_EQ(tooling->Policy(), models::ToolingPolicy::LongerFirst);
}

TEST_F(ToolingMasterTest, NumbersAreStoredAsTyped)
{
    const auto tooling = AddTooling("Die");
    ToolingMasterDialog& dialog = Dialog();
    Retype(Cell(dialog, 0, ToolingMasterDialog::COLUMN_QUANTITY), QStringLiteral("4"));
    Retype(Cell(dialog, 0, ToolingMasterDialog::COLUMN_SET_TIME), QStringLiteral("2.5"));
    Retype(Cell(dialog, 0, ToolingMasterDialog::COLUMN_RELEASE_TIME), QStringLiteral("30"));
    EXPECT_EQ(tooling->Stock(), 4);
    EXPECT_DOUBLE_EQ(tooling->SetTime(), 2.5);
    EXPECT_DOUBLE_EQ(tooling->ReleaseTime(), 30);
    // A text the stock box refuses is not stored.
    Retype(Cell(dialog, 0, ToolingMasterDialog::COLUMN_QUANTITY), QStringLiteral("x"));
    EXPECT_EQ(tooling->Stock(), 4);
}

TEST_F(ToolingMasterTest, AClashingNameIsMarkedUntilItIsGoneAndANameCellIsLeft)
{
    AddTooling("Die");
    AddTooling("Jig");
    ToolingMasterDialog& dialog = Dialog();
    app::ExTextBoxControl& jig = Cell(dialog, 1, ToolingMasterDialog::COLUMN_NAME);
    // The second row asks for the name of the first. The box is marked and the project keeps Jig.
    Paste(jig, QStringLiteral("Die"));
    EXPECT_FALSE(jig.Verified());
    EXPECT_EQ(Names(), QStringList({"Die", "Jig"}));
    Paste(jig, QStringLiteral("Jig2"));
    EXPECT_EQ(Names(), QStringList({"Die", "Jig2"}));
    // The mark is set by hand on a name that clashes with nothing, Jig2 beside Die, so that the
    // check made on leaving a name cell has a stale mark to lift.
    jig.TextBox()->SetVerified(false);
    Cell(dialog, 0, ToolingMasterDialog::COLUMN_NAME).TextBox()->setFocus();
    Settle();
    dialog.DataGrid_Name_LostFocus();
    EXPECT_TRUE(jig.Verified()) << "no other cell has its text any more";
}

TEST_F(ToolingMasterTest, RowsMoveTogetherWithTheToolingList)
{
    AddTooling("A");
    AddTooling("B");
    AddTooling("C");
    ToolingMasterDialog& dialog = Dialog();
    const QString up = T("ToolingMaster__Menu_MoveUp");
    const QString down = T("ToolingMaster__Menu_MoveDown");
    const QString remove = T("ToolingMaster__Menu_Delete");
    const QString add = T("ToolingMaster__Menu_New");
    // Items adds "(off)" to a disabled entry and gives a separator as "-". The first row cannot go
    // up and the last cannot go down; row -1 is free space and offers just the new entry.
    EXPECT_EQ(Items(*dialog.DataGrid_ToolingMaster_RightTapped(0)),
              QStringList({add, "-", up + " (off)", down, "-", remove}));
    EXPECT_EQ(Items(*dialog.DataGrid_ToolingMaster_RightTapped(2)),
              QStringList({add, "-", up, down + " (off)", "-", remove}));
    EXPECT_EQ(Items(*dialog.DataGrid_ToolingMaster_RightTapped(-1)), QStringList({add}));

    Choose(*dialog.DataGrid_ToolingMaster_RightTapped(0), "ToolingMaster__Menu_MoveDown");
    EXPECT_EQ(Names(), QStringList({"B", "A", "C"}));
    // Dragging row 2 to row 0 takes C out of B, A, C and puts it in front, giving C, B, A.
    // Swapping the two rows would give C, A, B instead.
    dialog.Grid_DragStarting(2);
    dialog.Grid_Drop(0);
    EXPECT_EQ(Names(), QStringList({"C", "B", "A"}));
    dialog.Grid_DragStarting(1);
    dialog.Grid_Drop(1);
    EXPECT_EQ(Names(), QStringList({"C", "B", "A"})) << "a drop on the dragged row changes nothing";
    EXPECT_EQ(Cell(dialog, 0, ToolingMasterDialog::COLUMN_NAME).Text(), QStringLiteral("C"));
}

TEST_F(ToolingMasterTest, AToolingInUseCannotBeDeletedAndADeletedOneLeavesTheInitialStates)
{
    const auto die = AddTooling("Die");
    const auto jig = AddTooling("Jig");
    models::StationActivity& cut = Factory.ActivityOf("Cut");
    auto setup = MakeRef<models::ToolingActivity>();
    // Die is used by an activity of a station, which blocks its deletion. Jig stands in an initial
    // station state, which does not block it but has to be emptied with it.
    setup->SetTooling(die);
    cut.ToolingActivities().Add(setup);
    auto state = MakeRef<models::StationStatus>(&Factory.StationNamed("F1"));
    state->Toolings().Add(jig);
    Project->RenderingCondition().StationStatus().Add(state);

    ToolingMasterDialog& dialog = Dialog();
    const QString remove = T("ToolingMaster__Menu_Delete");
    EXPECT_TRUE(Items(*dialog.DataGrid_ToolingMaster_RightTapped(0)).contains(remove + " (off)"));
    cut.ToolingActivities().Clear();
    auto menu = dialog.DataGrid_ToolingMaster_RightTapped(1);
    EXPECT_TRUE(Items(*menu).contains(remove));
    Choose(*menu, "ToolingMaster__Menu_Delete");
    EXPECT_EQ(Names(), QStringList({"Die"}));
    EXPECT_TRUE(state->Toolings().IsEmpty()) << "no initial state keeps a deleted tooling";
    EXPECT_EQ(Named<QTableWidget>(dialog, "DataGrid_ToolingMaster")->rowCount(), 1);
}

} // namespace
} // namespace quorvik::testing
