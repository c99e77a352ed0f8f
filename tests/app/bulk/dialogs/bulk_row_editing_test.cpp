/*
 * Checks how rows of a grid dialog are matched, edited, put back, added and deleted. Entries go
 * into the working copy held by Preset->State, so CopyNames reads that copy, while LiveHall shows
 * the project that stays as it was. Rows are chosen through the view and its proxy, so row numbers
 * are positions in the displayed grid.
 */
#include "bulk_dialogs_fixture.h"

#include "app/controls/texts.h"

#include <QMenu>

namespace quorvik::testing {
namespace {

using app::BulkSettingDialog;
using app::WritingModes;

class BulkRowEditingTest : public BulkDialogsTest
{
protected:
    // A station without a name gives an empty string, so the list has one entry per station and
    // its length is the station count.
    List<std::string> CopyNames() const
    {
        List<std::string> names;
        for (const auto& station : Preset->State.Project()->Layouts()[0]->Stations())
            names.push_back(station->Name().value_or(""));
        return names;
    }

    // Gives -1 when the view has no current row.
    static int Selected(const BulkSettingDialog& dialog)
    {
        const QModelIndex current = BulkGrid(dialog)->View()->currentIndex();
        return current.isValid() ? current.row() : -1;
    }

    static void Select(BulkSettingDialog& dialog, int row, int column = 0)
    {
        BulkGrid(dialog)->View()->setCurrentIndex(BulkGrid(dialog)->Proxy()->index(row, column));
        // The dialog may answer the move by putting the selection back, so its events run before
        // the caller looks.
        Settle();
    }
};

TEST(BulkRowMatching, TheAddedRowIsTheFirstWhoseTextsMatchNoRowBefore)
{
    using Rows = List<List<std::string>>;
    EXPECT_EQ(BulkSettingDialog::GetAddItem({{"a"}, {"b"}}, {{"a"}, {"b"}, {"S1"}}), 2);
    // "a" matches "a" and "S1" matches nothing, so the answer is position 1, although "b" has
    // moved from 1 to 2.
    EXPECT_EQ(BulkSettingDialog::GetAddItem({{"a"}, {"b"}}, {{"a"}, {"S1"}, {"b"}}), 1);
    // Each row before matches one row after: a second "a" is new.
    EXPECT_EQ(BulkSettingDialog::GetAddItem({{"a"}, {"b"}}, {{"a"}, {"b"}, {"a"}}), 2);
    // Every row after has its partner, so nothing was added.
    EXPECT_EQ(BulkSettingDialog::GetAddItem({{"a"}}, {{"a"}}), std::nullopt);
    EXPECT_EQ(BulkSettingDialog::GetAddItem(Rows{}, {{"x", "y"}}), 0);
}

TEST_F(BulkRowEditingTest, EscapeOutsideACellPutsBackTheRowAsItWasChosen)
{
    auto* grid = Open({X, NAME});
    // Row 1 has to be current before typing, because Escape returns to the texts the row had when
    // it was chosen.
    Select(*grid, 1, 1);
    TypeInto(*grid, 1, 1, QStringLiteral("Drill"));
    TypeInto(*grid, 1, 0, QStringLiteral("7"));
    EXPECT_EQ(CopyNames(), (List<std::string>{"F1", "Drill"}));
    EXPECT_EQ(Selected(*grid), 1);
    // With the focus on the view and not on a cell editor, Escape concerns the whole row: both the
    // name and X, 7, go back, X to 10.
    BulkGrid(grid)->View()->setFocus();
    QTest::keyClick(BulkGrid(grid)->View(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(CopyNames(), (List<std::string>{"F1", "F2"}));
    EXPECT_EQ(Preset->State.Project()->Layouts()[0]->Stations()[1]->X(), 10);
    EXPECT_EQ(grid->MessageText(), app::Texts::Get("BulkSettingsDialog__Alert_DiscardRowEdits"));
}

TEST_F(BulkRowEditingTest, TheSelectionCannotLeaveARowInError)
{
    auto* grid = Open({NAME});
    // An empty name puts row 0 in error, so the move to row 1 below does not last.
    TypeInto(*grid, 0, 0, QString());
    ASSERT_TRUE(grid->HasError());
    Select(*grid, 1);
    EXPECT_EQ(Selected(*grid), 0);
    QMenu* menu = grid->DGrid_Bulk_RightTapped(0, QPoint());
    ASSERT_TRUE(menu);
    // No Add while a row is in error; Delete stays.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), app::Texts::Get("BulkSettingsDialog__MenuFlyoutItem_Delete"));
    menu->close();
}

TEST_F(BulkRowEditingTest, TheMenuAddsARowBesideTheChosenOneAndSelectsIt)
{
    auto* grid = Open({NAME});
    QMenu* menu = grid->DGrid_Bulk_RightTapped(0, QPoint());
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[0]->isEnabled());
    EXPECT_TRUE(menu->actions()[1]->isEnabled());
    menu->actions()[0]->trigger();
    menu->close();
    Settle();
    ASSERT_EQ(CopyNames().Count(), 3);
    EXPECT_EQ(grid->DialogMode(), WritingModes::Writing);
    EXPECT_EQ(Selected(*grid), 2);
    // Ties the selected row to the third station of the copy by comparing their names.
    EXPECT_EQ(BulkGrid(grid)->DisplayedRow(2)->Columns()[0]->ValueText(), CopyNames()[2]);
    // Only the copy has grown to three.
    EXPECT_EQ(LiveHall().Stations().Count(), 2);
}

TEST_F(BulkRowEditingTest, DeletingARowSelectsThePositionBeforeIt)
{
    auto* grid = Open({NAME});
    Select(*grid, 1);
    grid->MenuFlyoutItem_Delete();
    Settle();
    EXPECT_EQ(CopyNames(), (List<std::string>{"F1"}));
    EXPECT_EQ(Selected(*grid), 0);
    EXPECT_EQ(grid->DialogMode(), WritingModes::Writing);
    Select(*grid, 0);
    grid->MenuFlyoutItem_Delete();
    Settle();
    EXPECT_TRUE(CopyNames().IsEmpty());
}

TEST_F(BulkRowEditingTest, TypingIntoTheRowOfAnEmptyListAddsAnElementAndGoesOn)
{
    // Emptied before Open, because the first grid dialog makes its copy from the live project.
    LiveHall().Stations().Clear();
    auto* grid = Open({NAME});
    // A list without elements still shows one row to type into; CanAddCell holds for it until the
    // entry has made a station.
    ASSERT_EQ(BulkGrid(grid)->AllItemSource().Count(), 1);
    EXPECT_TRUE(grid->CanAddCell(*BulkGrid(grid)->AllItemSource()[0]));
    TypeInto(*grid, 0, 0, QStringLiteral("Saw"));
    EXPECT_EQ(CopyNames(), (List<std::string>{"Saw"}));
    EXPECT_FALSE(grid->CanAddCell(*BulkGrid(grid)->AllItemSource()[0]));
    EXPECT_EQ(grid->DialogMode(), WritingModes::Writing);
}

TEST_F(BulkRowEditingTest, AReadOnlyDialogOffersNoMenuAndRefusesEdits)
{
    auto* writer = Open({NAME});
    auto* reader = Open({NAME, X});
    // The entry makes the first dialog the writer and leaves the other one, opened before it,
    // read-only.
    TypeInto(*writer, 0, 0, QStringLiteral("Saw"));
    EXPECT_FALSE(reader->DGrid_Bulk_RightTapped(0, QPoint()));
    EXPECT_FALSE(reader->DGrid_Bulk_BeginningEdit(0, 0));
    EXPECT_EQ(reader->MessageText(), app::Texts::Get("BulkSettingsDialog__Alert_SelectEditMode"));
}

} // namespace
} // namespace quorvik::testing
