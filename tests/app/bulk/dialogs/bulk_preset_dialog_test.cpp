/*
 * Drives the preset dialog through its own handlers and checks the preset list, the buttons and
 * the grids that result. A test ticks nodes, calls a click handler, lets the events run with
 * Settle and then reads Preset->State, whose BulksettingStateDic is keyed by the number that Grid
 * takes. Tick begins with an empty selection, so a test may tick twice without the first choice
 * reaching into the second.
 */
#include "bulk_dialogs_fixture.h"

#include "app/bulk/engine/preset_item.h"
#include "app/controls/texts.h"

namespace quorvik::testing {
namespace {

using app::WritingModes;

class BulkPresetDialogTest : public BulkDialogsTest
{
protected:
    /// Ticks exactly these nodes, as clicks in the tree do.
    void Tick(std::initializer_list<std::string> paths)
    {
        Preset->ChangingPreset(Preset->SelectedPreset(), true);
        // ToggleNode below only adds the named nodes, so whatever the preset had ticked must go
        // first for the selection to be exactly these paths.
        Preset->ProjectTree().Clear();
        Preset->ClickNode(std::nullopt, true);
        for (const auto& path : paths)
            Preset->ToggleNode(*Node(path), true);
    }

    // Relies on SaveAs leaving the new preset selected, so that the selected one can be returned.
    Ref<app::PresetItemExtention> UserPreset()
    {
        Tick({NAME});
        Preset->SaveAsButton_Click();
        return Preset->SelectedPreset();
    }
};

TEST_F(BulkPresetDialogTest, ItStartsWithTheFirstDefaultPresetAndItsSelection)
{
    ASSERT_FALSE(Preset->PresetList().IsEmpty());
    const auto selected = Preset->SelectedPreset();
    ASSERT_TRUE(selected);
    EXPECT_TRUE(selected->IsDefault);
    EXPECT_EQ(Preset->State.SelectedPreset().Get(), selected.Get());
    EXPECT_TRUE(Named<QTreeWidget>(Preset, "ProjectTreeView")->isEnabled());
    EXPECT_TRUE(Named<QPushButton>(Preset, "SaveAsButton")->isEnabled());
    // A packaged preset is neither deleted nor overwritten.
    EXPECT_FALSE(Named<QPushButton>(Preset, "DeleteButton")->isEnabled());
    EXPECT_FALSE(Named<QPushButton>(Preset, "OverwriteButton")->isEnabled());
    // What is ticked at the start comes from the preset, so the button is compared with the
    // selection and not with a fixed value.
    EXPECT_EQ(Named<QPushButton>(Preset, "OpenButton")->isEnabled(), !Preset->ProjectTree().SelectedNodes().IsEmpty());
}

TEST_F(BulkPresetDialogTest, OpenShowsTheSameGridAgainForTheSameSelection)
{
    Tick({NAME});
    ASSERT_TRUE(Named<QPushButton>(Preset, "OpenButton")->isEnabled());
    Preset->OpenButton_Click();
    Settle();
    ASSERT_EQ(Preset->State.BulksettingStateDic().size(), 1u);
    const int index = Preset->State.BulksettingStateDic().begin()->first;
    // A QPointer turns null when its dialog is destroyed, which later tells a replaced grid from a
    // hidden one.
    const QPointer<app::BulkSettingDialog> first = Grid(index);
    Preset->OpenButton_Click();
    Settle();
    EXPECT_EQ(Preset->State.BulksettingStateDic().size(), 1u);
    EXPECT_EQ(Grid(index), first.data());

    // Another selection replaces the grid of the preset that nobody is editing.
    Tick({NAME, X});
    Preset->OpenButton_Click();
    Settle();
    // Still one entry: the new grid takes the place of the old one and is not added beside it.
    ASSERT_EQ(Preset->State.BulksettingStateDic().size(), 1u);
    EXPECT_FALSE(first);
    EXPECT_TRUE(Grid(Preset->State.BulksettingStateDic().begin()->first));
}

TEST_F(BulkPresetDialogTest, OpenWhileThePresetsGridIsEditedShowsThatGrid)
{
    Tick({NAME});
    Preset->OpenButton_Click();
    Settle();
    const int index = Preset->State.BulksettingStateDic().begin()->first;
    auto* grid = Grid(index);
    // An entry puts the grid into Writing, and that is what keeps the next Open from replacing it.
    TypeInto(*grid, 0, ColumnOf(*grid, NAME), QStringLiteral("Saw"));
    ASSERT_EQ(grid->DialogMode(), WritingModes::Writing);
    EXPECT_FALSE(Named<QPushButton>(Preset, "ImportButton")->isEnabled());
    Tick({NAME, X});
    Preset->OpenButton_Click();
    Settle();
    EXPECT_EQ(Preset->State.BulksettingStateDic().size(), 1u);
    // The refusal is shown in the edited grid itself, marked as a problem.
    EXPECT_EQ(grid->MessageText(), app::Texts::Get("BulkSettingsDialog__Alert_BeingEdited"));
    EXPECT_TRUE(grid->MessageIsProblem());
}

TEST_F(BulkPresetDialogTest, UserPresetsAreSavedOverwrittenAndDeleted)
{
    // Taken first because the number of packaged presets is not fixed here: saving must add one
    // and deleting must lead back to this count.
    const int before = Preset->PresetList().Count();
    const auto mine = UserPreset();
    ASSERT_TRUE(mine);
    EXPECT_FALSE(mine->IsDefault);
    EXPECT_EQ(Preset->PresetList().Count(), before + 1);
    EXPECT_TRUE(Named<QPushButton>(Preset, "DeleteButton")->isEnabled());
    // Right after saving, the ticks equal what the preset holds, so there is nothing to overwrite
    // until X is ticked as well.
    EXPECT_FALSE(Named<QPushButton>(Preset, "OverwriteButton")->isEnabled());

    Preset->ToggleNode(*Node(X), true);
    EXPECT_TRUE(mine->IsCnanged());
    EXPECT_TRUE(Named<QPushButton>(Preset, "OverwriteButton")->isEnabled());
    Preset->OverwriteButton_Click();
    EXPECT_FALSE(mine->IsCnanged());
    // Overwriting makes the current ticks the preset's new starting point, which is why IsCnanged
    // turns false.
    EXPECT_EQ(mine->InitialSelectedNodesPath.Count(), Preset->ProjectTree().SelectedNodes().Count());

    Preset->DeleteButton_Click();
    EXPECT_EQ(Preset->PresetList().Count(), before);
    ASSERT_TRUE(Preset->SelectedPreset());
    EXPECT_TRUE(Preset->SelectedPreset()->IsDefault);
}

TEST_F(BulkPresetDialogTest, OnlyAUserPresetThatIsNotOpenCanBeRenamed)
{
    const auto packaged = Preset->SelectedPreset();
    const auto name = packaged->DisplayName;
    // The handler is a coroutine; waitFor runs the event loop until it ends, so the checks see its
    // final state.
    QCoro::waitFor(Preset->PresetListView_DoubleTapped(packaged));
    EXPECT_EQ(packaged->DisplayName, name);
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(BulkPresetDialogTest, ThePaneTogglesThePresetDialog)
{
    EXPECT_TRUE(Preset->Frame().isHidden());
    Pane->ToggleBulkSettingPreset();
    EXPECT_FALSE(Preset->Frame().isHidden());
    EXPECT_EQ(Pane->ZIndex(&Preset->Frame()), Pane->TopZIndex());
    Preset->CloseWindow();
    EXPECT_TRUE(Preset->Frame().isHidden());
    // The same dialog object is handed back after CloseWindow, so closing hides it and does not
    // end it.
    EXPECT_EQ(&app::BulkSettingPresetDialog::CreateBulkSettingPresetDialog(*Pane), Preset);
}

} // namespace
} // namespace quorvik::testing
