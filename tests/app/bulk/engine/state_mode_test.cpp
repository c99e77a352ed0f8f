/*
 * Exercises StateMode, which keeps the editing copy of the project and the state of each open grid
 * dialog. WritingStart and WritingFinish pass a single writing lock between the dialogs and have
 * them refreshed. ApplyProject carries the edits of the copy into a new live project, while
 * CancelProject drops them and copies the live project again. Host plays the surroundings: it
 * holds the live project and records mode changes, shows, reloads and calls to the preset dialog,
 * and the tests read these records to see who was told.
 */
#include "bulk_engine_fixture.h"

#include "app/bulk/engine/data_importer.h"
#include "app/bulk/engine/preset_item.h"
#include "models/document/core/extension_methods.h"

#include <nlohmann/json.hpp>

namespace quorvik::testing {
namespace {

using app::WritingModes;

class StateModeTest : public BulkEngineTest
{
protected:
    // Gives the modes in the order of the dictionary, which the tests expect to be by number: with
    // dialog 2 of two writing, the result is ReadOnly, Writing.
    List<WritingModes> Modes() const
    {
        List<WritingModes> modes;
        for (const auto& [index, dialog] : State->BulksettingStateDic())
            modes.push_back(dialog->DialogMode);
        return modes;
    }
    // An unknown number throws, so a wrong index cannot pass for a dialog with no changes.
    int ModeChanges(int index) const { return Host->grids.at(index)->modeChanges; }
    List<app::NodeRef> StationNames() const { return Nodes({"Project/Layouts/Stations/Name"}); }
};

TEST_F(StateModeTest, NumbersDialogsFromOneAfterTheHighestOpenOne)
{
    // Asking reserves nothing: the first dialog opened afterwards still gets 1.
    EXPECT_EQ(State->GetNewInex(), 1);
    const int first = OpenGrid(StationNames());
    const int second = OpenGrid(StationNames());
    const int third = OpenGrid(StationNames());
    EXPECT_EQ((List<int>{first, second, third}), (List<int>{1, 2, 3}));
    CloseGrid(2);
    // With 1 and 3 open the next number is 3 + 1 = 4; the gap left by 2 is not filled. Once none
    // is open, counting starts at 1 again.
    EXPECT_EQ(State->GetNewInex(), 4);
    CloseGrid(1);
    CloseGrid(3);
    EXPECT_EQ(State->GetNewInex(), 1);
}

TEST_F(StateModeTest, OneDialogWritesAtATimeAndTheOthersOnlyShow)
{
    const int first = OpenGrid(StationNames());
    const int second = OpenGrid(StationNames());
    EXPECT_EQ(Modes(), (List<WritingModes>{WritingModes::None, WritingModes::None}));

    // The result is the mode the asking dialog now has, so a refusal shows as ReadOnly and not as
    // an error.
    EXPECT_EQ(State->WritingStart(second), WritingModes::Writing);
    EXPECT_EQ(Modes(), (List<WritingModes>{WritingModes::ReadOnly, WritingModes::Writing}));
    EXPECT_EQ(ModeChanges(first), 1);
    // The preset dialog is told about the change as well, with these two calls in this order.
    EXPECT_EQ(Host->preset->calls, (List<std::string>{"ControlButton", "ControlProjectTreeView"}));

    // A dialog opened meanwhile only shows.
    const int third = OpenGrid(StationNames());
    EXPECT_EQ(State->BulksettingStateDic().at(third)->DialogMode, WritingModes::ReadOnly);

    // The writer asking again changes and tells nothing.
    EXPECT_EQ(State->WritingStart(second), WritingModes::Writing);
    EXPECT_EQ(ModeChanges(first), 1);

    // Another dialog is refused, the writer keeps the lock, and everybody refreshes.
    EXPECT_EQ(State->WritingStart(first), WritingModes::ReadOnly);
    EXPECT_EQ(State->BulksettingStateDic().at(second)->DialogMode, WritingModes::Writing);
    // The third dialog was opened after the first switch and missed that refresh, which is why the
    // same refusal leaves the counts at 2 and 1.
    EXPECT_EQ(ModeChanges(first), 2);
    EXPECT_EQ(ModeChanges(third), 1);

    // Only the writer gives the lock back.
    EXPECT_EQ(State->WritingFinish(first), WritingModes::ReadOnly);
    EXPECT_EQ(State->BulksettingStateDic().at(second)->DialogMode, WritingModes::Writing);
    EXPECT_EQ(State->WritingFinish(second), WritingModes::None);
    EXPECT_EQ(Modes(), (List<WritingModes>(3, WritingModes::None)));
    // The two finishes together raise the count by one, from 1 to 2: a refused finish, unlike a
    // refused start, refreshes nobody.
    EXPECT_EQ(ModeChanges(third), 2);

    // Finishing while nobody writes sets every dialog to None again and refreshes them.
    EXPECT_EQ(State->WritingFinish(first), WritingModes::None);
    EXPECT_EQ(ModeChanges(third), 3);
}

TEST_F(StateModeTest, ANumberThatIsNotOpenIsAnError)
{
    // No dialog is open in this test. An unknown number throws instead of giving a mode, so a
    // number must not be used after its dialog has closed.
    EXPECT_THROW(State->CanWriting(7), KeyError);
    EXPECT_THROW(State->WritingStart(7), KeyError);
}

TEST_F(StateModeTest, AnImportDialogNeedsAPendingImport)
{
    // The wish for an import dialog is turned into Normal while no import is set. Callers must go
    // by the returned kind, and SetImportInfo has to come first.
    EXPECT_EQ(State->SetKindNewDialog(app::DialogKinds::Importing), app::DialogKinds::Normal);
    State->SetImportInfo(MakeRef<app::DataImporter>(*State));
    EXPECT_EQ(State->SetKindNewDialog(app::DialogKinds::Importing), app::DialogKinds::Importing);
    // A pending import permits the import kind but does not force it on a normal dialog.
    EXPECT_EQ(State->SetKindNewDialog(app::DialogKinds::Normal), app::DialogKinds::Normal);
}

TEST_F(StateModeTest, TheModeTitlesAreTexts)
{
    EXPECT_EQ(app::StateDialog::GetWritingModeText(WritingModes::None), "");
    // Only that the titles exist and differ is checked, so their wording may change.
    EXPECT_FALSE(app::StateDialog::GetWritingModeText(WritingModes::ReadOnly).empty());
    EXPECT_NE(app::StateDialog::GetWritingModeText(WritingModes::ReadOnly),
              app::StateDialog::GetWritingModeText(WritingModes::Writing));
}

TEST_F(StateModeTest, ApplyingWritesTheCopyIntoTheLiveProjectAsOnePatch)
{
    const int grid = OpenGrid(StationNames());
    // Holds on to the old live project, so that it can still be read after the host has been given
    // another one.
    const Ref<models::Project> before = Live;
    CopyHall().Stations()[0]->SetName(std::string("Saw"));

    // Starts with a leftover text to show that a successful apply clears the message.
    std::optional<std::string> message = "old";
    // The codes used in these tests: 0 for applied or nothing to apply, 1 for a missing pane or
    // copy, 2 for a duplicate name.
    EXPECT_EQ(State->ApplyProject(message), 0);
    EXPECT_EQ(message, std::nullopt);
    // Applying does not change the live object in place. The host gets a new one that reads Saw,
    // while the old one still reads F1.
    ASSERT_NE(Host->live.Get(), before.Get());
    EXPECT_EQ(Host->live->Layouts()[0]->Stations()[0]->Name(), "Saw");
    EXPECT_EQ(before->Layouts()[0]->Stations()[0]->Name(), "F1");
    EXPECT_EQ(Host->reloads, 1);
    // The change still counts as unsaved, and the new copy is a copy of the new project.
    EXPECT_TRUE(Host->live->IsChanged());
    // If both were the same object, the next edit in a dialog would go straight into the live
    // project.
    EXPECT_NE(State->Project().Get(), Host->live.Get());
    EXPECT_EQ(CopyHall().Stations()[0]->Name(), "Saw");
    // The name list has to follow the new copy, or F1 would still count as taken.
    const auto& names = State->LayoutMembersController().LayoutMemberNameList();
    EXPECT_TRUE(names.Contains("Saw"));
    EXPECT_FALSE(names.Contains("F1"));

    EXPECT_TRUE(State->ReloadAllSettingsDialog());
    EXPECT_EQ(Host->grids.at(grid)->shows, 1);
}

TEST_F(StateModeTest, ApplyingAnUnchangedCopyKeepsIt)
{
    // Kept to compare addresses: a fresh copy with equal contents would fail the test too.
    const Ref<models::Project> copy = State->Project();
    std::optional<std::string> message;
    EXPECT_EQ(State->ApplyProject(message), 0);
    // The code is the same as for a real apply, so only the message tells the two apart.
    EXPECT_EQ(message, "No changes to the project.");
    EXPECT_EQ(State->Project().Get(), copy.Get());
    EXPECT_EQ(Host->live.Get(), Live.Get());
}

TEST_F(StateModeTest, AProductNameTwiceInTheMastersIsRefusedAndChangesNothing)
{
    auto van = MakeRef<models::Product>(std::string("Van"));
    Copy().Masters().Products().Add(van);
    // The product joins the list as Van and becomes a second Car only now, so the clash is already
    // in the copy when ApplyProject looks at it.
    van->SetName(std::string("Car"));
    const Ref<models::Project> copy = State->Project();

    std::optional<std::string> message;
    EXPECT_EQ(State->ApplyProject(message), 2);
    EXPECT_EQ(message, "Duplicated in Masters.Products: Car");
    EXPECT_EQ(Host->live.Get(), Live.Get());
    EXPECT_EQ(Live->Masters().Products().Count(), 1);
    // The refused copy stays in place with its edits, so the name can be corrected and applied
    // again.
    EXPECT_EQ(State->Project().Get(), copy.Get());
}

TEST_F(StateModeTest, ApplyingWithoutAPaneOrACopyFails)
{
    app::StateMode lonely;
    std::optional<std::string> message;
    EXPECT_EQ(lonely.ApplyProject(message), 1);
    EXPECT_EQ(message, "Project pane is not specified.");

    // Without a copy the live project's own unsaved changes must not count as a bulk edit.
    State->SetProject(nullptr);
    Live->Layouts()[0]->Stations()[0]->SetName(std::string("Saw"));
    EXPECT_EQ(State->ApplyProject(message), 1);
    EXPECT_EQ(Host->live.Get(), Live.Get());
}

TEST_F(StateModeTest, CancellingMakesAFreshCopyAndLeavesTheLiveProject)
{
    CopyHall().Stations()[0]->SetName(std::string("Saw"));
    EXPECT_TRUE(State->CancelProject());
    EXPECT_EQ(CopyHall().Stations()[0]->Name(), "F1");
    EXPECT_EQ(Live->Layouts()[0]->Stations()[0]->Name(), "F1");

    app::StateMode lonely;
    EXPECT_FALSE(lonely.CancelProject());
    EXPECT_FALSE(lonely.CloneProjectFromProjectPane());

    // A pane without a project leaves no stale copy to edit.
    Host->live = nullptr;
    EXPECT_FALSE(State->CancelProject());
    EXPECT_FALSE(State->Project());
    // Puts a project back in as the copy, so that there is something stale for the failing clone
    // to clear.
    State->SetProject(Live);
    EXPECT_FALSE(State->CloneProjectFromProjectPane());
    EXPECT_FALSE(State->Project());
}

TEST_F(StateModeTest, ReloadingRefusesWhileADialogWrites)
{
    const int first = OpenGrid(StationNames());
    const int second = OpenGrid(StationNames());
    State->WritingStart(first);
    // One writer blocks the whole reload: the second dialog is not shown again, although it does
    // not write itself.
    EXPECT_FALSE(State->ReloadAllSettingsDialog());
    EXPECT_EQ(Host->grids.at(second)->shows, 0);
    // Reloading a single dialog by its number is refused too, here for the writer itself.
    EXPECT_FALSE(State->ReLoadSettingsDialog(first, *State->BulksettingStateDic().at(first)));
}

TEST_F(StateModeTest, ClosingADialogRefreshesThePresetDialog)
{
    // No dialog with number 1 is open, yet the call succeeds and the preset dialog gets its full
    // refresh, in the order listed.
    EXPECT_TRUE(State->CloseSettingsDialog(1));
    EXPECT_EQ(
        Host->preset->calls,
        (List<std::string>{"UpdatePresetMenu", "ControlOverwriteButton", "ControlSaveAsButton", "ControlDeleteButton",
                           "ControlImportButton", "ControlOpenButton", "ControlProjectTreeView"}));
}

TEST_F(StateModeTest, ThePresetListIsStoredInBothProjects)
{
    // The nested braces make an array with one object, which has the single member displayName.
    const models::Json value = models::Json::array({{{"displayName", "Mine"}}});
    EXPECT_TRUE(State->ApplyExtendedForMyPJ(value));
    // The copy needs the value as well as the live project; a list kept in the copy alone would be
    // lost on cancelling, which copies the live project anew.
    EXPECT_TRUE(State->ApplyExtendedForClonePJ(value));
    EXPECT_EQ(*Live->ExtendedValue().Find("presetList"), value);
    EXPECT_EQ(*Copy().ExtendedValue().Find("presetList"), value);

    State->SetProject(nullptr);
    // With no copy there is nothing to store into, and that still counts as success.
    EXPECT_TRUE(State->ApplyExtendedForClonePJ(models::Json()));
}

TEST_F(StateModeTest, ANewDialogStateKeepsItsNodesTwice)
{
    const auto nodes = Nodes({"Project/Layouts/Name", "Project/Layouts/Stations/Name"});
    const int index = OpenGrid(nodes);
    const auto& dialog = *State->BulksettingStateDic().at(index);
    // The casts reduce both members to plain lists, so their nodes are compared one by one and in
    // order.
    EXPECT_EQ(static_cast<const List<app::NodeRef>&>(dialog.SelectedNodesByTreeview), nodes);
    EXPECT_EQ(static_cast<const List<app::NodeRef>&>(dialog.SelectedNodesForDataGrid), nodes);
}

TEST_F(StateModeTest, AResumeStatusRemembersTheRowsValues)
{
    app::DataStructure grid(*State, StationNames());
    app::ResumeStatus status;
    // -1 stands for no column, as 0 is already the first one.
    EXPECT_EQ(status.SelectedColumnIndex(), -1);
    status.SetSelectedRowItem(grid.GridDataSource()->front());
    // The grid has one column, the station name, so the first row is remembered as column 0 with
    // the text F1.
    EXPECT_EQ(status.RowItemBk, (std::map<int, std::string>{{0, "F1"}}));
}

} // namespace
} // namespace quorvik::testing
