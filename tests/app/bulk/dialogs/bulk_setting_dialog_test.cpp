/*
 * Checks the life of the grid dialogs and the working copy they share: opening, writing, applying,
 * cancelling and closing. The first open dialog starts the copy and later ones join it. An entry
 * makes its dialog the writer and the others read-only, and only Apply carries the copy into the
 * pane's project. Apply and a confirmed Cancel both end the writing and rebuild the other grids,
 * so the tests look at a second dialog as well as the writer.
 */
#include "bulk_dialogs_fixture.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"

namespace quorvik::testing {
namespace {

using app::WritingModes;

TEST_F(BulkDialogsTest, TheFirstGridDialogStartsTheCopyThatTheNextOnesShare)
{
    auto* first = Open({NAME});
    ASSERT_TRUE(first);
    // Holding the copy in a Ref keeps its address from being used again, so a different pointer at
    // the end surely means a new project.
    const Ref<models::Project> copy = Preset->State.Project();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.Get(), Live.Get());
    auto* second = Open({NAME, X});
    ASSERT_TRUE(second);
    EXPECT_EQ(Preset->State.Project().Get(), copy.Get());
    // The columns follow the order of the members.
    EXPECT_EQ(Shown(*second), (List<List<std::string>>{{"0", "F1"}, {"10", "F2"}}));
    EXPECT_TRUE(first->Frame().isVisible());
    EXPECT_TRUE(Preset->Frame().isVisible());

    // With true, the toggle closes a dialog that is open. Once both are gone, the next Open has to
    // start from a fresh copy.
    Pane->ToggleBulkSettings(first->DialogIndex, true);
    Pane->ToggleBulkSettings(second->DialogIndex, true);
    Settle();
    EXPECT_TRUE(Preset->State.BulksettingStateDic().empty());
    ASSERT_TRUE(Open({NAME}));
    EXPECT_NE(Preset->State.Project().Get(), copy.Get());
}

TEST_F(BulkDialogsTest, OpeningAnOpenNumberBringsItInFrontOfThePresetDialogOnly)
{
    auto* grid = Open({NAME});
    // Raises the preset dialog above the grid first, so that the toggle has something to overtake.
    Pane->SetAddZIndex(&Preset->Frame());
    Pane->ToggleBulkSettings(grid->DialogIndex, false);
    EXPECT_GT(Pane->ZIndex(&grid->Frame()), Pane->ZIndex(&Preset->Frame()));
    const int top = Pane->ZIndex(&grid->Frame());
    Pane->ToggleBulkSettings(grid->DialogIndex, false);
    // The grid is in front already, so a second call leaves its index alone and does not push it
    // up further.
    EXPECT_EQ(Pane->ZIndex(&grid->Frame()), top);
}

TEST_F(BulkDialogsTest, TheTitleAndButtonsFollowTheWritingModes)
{
    auto* writer = Open({NAME});
    auto* other = Open({NAME, X});
    // Title text, a space and the preset's name; while a mode is on, two spaces, a dash and the
    // name of the mode follow.
    const QString title = app::Texts::Get("BulkSettingsDialog__Title") + QLatin1Char(' ') +
                          QString::fromStdString(Preset->SelectedPreset()->DisplayName.value_or(""));
    EXPECT_EQ(writer->Frame().TitleBarTextName(), title);
    EXPECT_FALSE(Named<QPushButton>(writer, "Button_Export")->isHidden());
    EXPECT_TRUE(Named<QPushButton>(writer, "Button_Apply")->isHidden());

    // One entry decides both modes at once: this dialog becomes the writer and the other, already
    // open, turns read-only.
    TypeInto(*writer, 0, 0, QStringLiteral("Saw"));
    EXPECT_EQ(writer->DialogMode(), WritingModes::Writing);
    EXPECT_EQ(other->DialogMode(), WritingModes::ReadOnly);
    EXPECT_EQ(writer->Frame().TitleBarTextName(),
              title + QStringLiteral("  - ") + app::Texts::Get("BulkSettingsDialog__DisplayMode_Writing"));
    EXPECT_TRUE(Named<QPushButton>(writer, "Button_Export")->isHidden());
    EXPECT_FALSE(Named<QPushButton>(writer, "Button_Apply")->isHidden());
    EXPECT_FALSE(Named<QPushButton>(writer, "Button_Cancel")->isHidden());
    for (QWidget* button : {Named<QPushButton>(other, "Button_Export"), Named<QPushButton>(other, "Button_Apply"),
                            Named<QPushButton>(other, "Button_Cancel")})
        EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(OnlyShows(*other));
    // A read-only dialog that asks to write stays read-only, and a new one starts so.
    EXPECT_FALSE(other->WritingModeStart());
    EXPECT_EQ(other->DialogMode(), WritingModes::ReadOnly);
    auto* third = Open({X});
    EXPECT_EQ(third->DialogMode(), WritingModes::ReadOnly);
    EXPECT_TRUE(
        third->Frame().TitleBarTextName().endsWith(app::Texts::Get("BulkSettingsDialog__DisplayMode_ReadOnly")));
}

TEST_F(BulkDialogsTest, ApplyWritesTheCopyIntoTheProjectAndRebuildsEveryGrid)
{
    auto* writer = Open({NAME});
    auto* other = Open({NAME, X});
    TypeInto(*writer, 1, 0, QStringLiteral("Drill"));
    // The entry has reached only the copy so far.
    EXPECT_EQ(LiveHall().Stations()[1]->Name(), "F2");
    QCoro::waitFor(writer->ApplyButton_Click());
    Settle();
    // Read through the pane, so the check holds whether applying changes the project in place or
    // puts another in its place.
    EXPECT_EQ(Pane->MyProject()->Layouts()[0]->Stations()[1]->Name(), "Drill");
    EXPECT_EQ(writer->DialogMode(), WritingModes::None);
    // The end of the writing also frees the other dialog from ReadOnly.
    EXPECT_EQ(other->DialogMode(), WritingModes::None);
    EXPECT_EQ(Shown(*other), (List<List<std::string>>{{"0", "F1"}, {"10", "Drill"}}));
    EXPECT_EQ(writer->MessageText(), QString());
    // Nothing to apply still ends the writing.
    ASSERT_TRUE(writer->WritingModeStart());
    QCoro::waitFor(writer->ApplyButton_Click());
    EXPECT_EQ(writer->DialogMode(), WritingModes::None);
}

TEST_F(BulkDialogsTest, ApplyIsHiddenWhileAShownRowIsInError)
{
    auto* grid = Open({NAME});
    TypeInto(*grid, 0, 0, QString());
    EXPECT_TRUE(grid->HasError());
    EXPECT_TRUE(Named<QPushButton>(grid, "Button_Apply")->isHidden());
    // Cancel stays visible as a way out while the error keeps Apply hidden.
    EXPECT_FALSE(Named<QPushButton>(grid, "Button_Cancel")->isHidden());
    EXPECT_FALSE(grid->MessageText().isEmpty());
}

TEST_F(BulkDialogsTest, TheCellThatRefusedItsEntryIsMarkedAndTheRestOfItsRowPaler)
{
    auto* grid = Open({X, NAME});
    // X takes a number, so "ten" is refused and the cell at row 1, column 0 becomes the one in
    // error.
    TypeInto(*grid, 1, 0, QStringLiteral("ten"));
    ASSERT_TRUE(grid->HasError());
    const auto background = [&](int row, int column) {
        return BulkGrid(grid)->Proxy()->index(row, column).data(Qt::BackgroundRole);
    };
    const QVariant refused = background(1, 0);
    const QVariant sameRow = background(1, 1);
    ASSERT_TRUE(refused.isValid());
    ASSERT_TRUE(sameRow.isValid());
    EXPECT_EQ(refused.value<QColor>(), app::ThemeColor::INVALID);
    EXPECT_NE(sameRow.value<QColor>(), refused.value<QColor>());
    // Rows without an error give no background at all, not merely another colour.
    EXPECT_FALSE(background(0, 0).isValid());
    EXPECT_FALSE(background(0, 1).isValid());
}

TEST_F(BulkDialogsTest, CancelAsksThenDiscardsTheCopyAndRebuildsTheOtherGridsToo)
{
    auto* writer = Open({NAME});
    auto* other = Open({NAME, X});
    TypeInto(*writer, 0, 0, QStringLiteral("Saw"));
    // Keeps the edited copy alive, so that comparing addresses shows whether the state still holds
    // it or has made a new one.
    const Ref<models::Project> edited = Preset->State.Project();

    // Enter, pressed out of habit, keeps the copy; so does Cancel.
    Desktop().pressEnter = true;
    QCoro::waitFor(writer->CancelButton_Click());
    Desktop().pressEnter = false;
    EXPECT_EQ(writer->DialogMode(), WritingModes::Writing);
    EXPECT_EQ(Preset->State.Project().Get(), edited.Get());
    Desktop().answers.enqueue(app::MessageBox::Button::Close);
    QCoro::waitFor(writer->CancelButton_Click());
    EXPECT_EQ(writer->DialogMode(), WritingModes::Writing);
    // One question for each of the two attempts that kept the copy.
    EXPECT_EQ(Asked(), QStringList(2, app::Texts::Get("ContentDialog__Alert_DiscardEditedData")));

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    QCoro::waitFor(writer->CancelButton_Click());
    EXPECT_EQ(writer->DialogMode(), WritingModes::None);
    EXPECT_NE(Preset->State.Project().Get(), edited.Get());
    // "Saw" is gone from the writer's own grid as well.
    EXPECT_EQ(Shown(*writer), (List<List<std::string>>{{"F1"}, {"F2"}}));
    // The other grid shows the new copy, so that what is typed there is not lost.
    TypeInto(*other, 0, 0, QStringLiteral("5"));
    QCoro::waitFor(other->ApplyButton_Click());
    EXPECT_EQ(Pane->MyProject()->Layouts()[0]->Stations()[0]->X(), 5);
    // Applying the entry made in the other grid brings X over but not the discarded name, so "Saw"
    // was not in the copy that was applied.
    EXPECT_EQ(LiveHall().Stations()[0]->Name(), "F1");
}

TEST_F(BulkDialogsTest, ClosingAskOnlyWhileWriting)
{
    auto* grid = Open({NAME});
    // Kept apart because the dialog is gone after closing and must not be asked for its number
    // then.
    const int index = grid->DialogIndex;
    QCoro::waitFor(grid->CloseWindow(true));
    Settle();
    EXPECT_TRUE(Asked().isEmpty());
    EXPECT_FALSE(Grid(index));
    EXPECT_FALSE(Preset->State.BulksettingStateDic().contains(index));

    grid = Open({NAME});
    TypeInto(*grid, 0, 0, QStringLiteral("Saw"));
    QCoro::waitFor(grid->CloseWindow(true));
    EXPECT_EQ(Asked().size(), 1);
    // The dialog outlives the question, since it is still writing, and may therefore be read here.
    EXPECT_TRUE(Grid(grid->DialogIndex));
}

TEST_F(BulkDialogsTest, TheRecordCountLineCountsShownFilteredAndAllRows)
{
    auto* grid = Open({NAME});
    // Builds the expected line from the same texts as the dialog, so the test holds in any
    // language.
    const auto line = [](int shown, int filtered, int all) {
        return app::Texts::Get("BulkSettingsDialog__RecordCount_Display") + QString::number(shown) +
               QStringLiteral("  ") + app::Texts::Get("BulkSettingsDialog__RecordCount_Filtered") +
               QString::number(filtered) + QStringLiteral("  ") +
               app::Texts::Get("BulkSettingsDialog__RecordCount_All") + QString::number(all);
    };
    EXPECT_EQ(Named<QLabel>(grid, "ListCountErea")->text(), line(2, 2, 2));
    // With true, the shown and filtered counts are 0 while the count of all rows stays 2.
    EXPECT_EQ(grid->CreateRecordCountText(true), line(0, 0, 2));
    BulkGrid(grid)->Filters()[0].ContainsText = QStringLiteral("nothing");
    // The new filter text takes effect through Extract: no name contains it, so 0 of the 2 rows
    // remain.
    BulkGrid(grid)->Extract();
    EXPECT_EQ(grid->CreateRecordCountText(false), line(0, 0, 2));
    // The path names the list whose elements are the rows, without the member Name, and starts
    // with a space.
    EXPECT_EQ(grid->DialogTopPathText(), QStringLiteral(" Project > Layouts > Stations"));
}

TEST_F(BulkDialogsTest, MessagesAccumulateUntilCleared)
{
    auto* grid = Open({NAME});
    grid->SetMessageText(QStringLiteral("one."));
    // Messages are joined without a separator, so each brings its own full stop; an empty text
    // clears the line and is not appended.
    grid->SetMessageText(QStringLiteral("two."));
    EXPECT_EQ(Named<QLabel>(grid, "MessageErea")->text(), QStringLiteral("one.two."));
    grid->SetMessageText(QString());
    EXPECT_EQ(Named<QLabel>(grid, "MessageErea")->text(), QString());
}

} // namespace
} // namespace quorvik::testing
