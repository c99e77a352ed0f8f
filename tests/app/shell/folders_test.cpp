/*
 * Walks the shell window through saving, opening, discarding and closing project folders on a
 * temporary disk, and checks the questions asked, the files left there and the state of the tabs.
 * Tests queue folder picks and answers on the test desktop before the click that uses them, or
 * hold the answers so that the state can be examined while a message stands. The window works in
 * tasks, so a step is followed by a wait for its outcome before the next one. Much of it is about
 * work that could be lost: another program's file, a full disk, or a second tab of one folder.
 */
#include "shell_fixture.h"

#include "disk_room.h"
#include "refused_calls.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/shell/app_setting.h"
#include "app/shell/main_page.h"
#include "app/shell/project_name_dialog.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/replacing_file.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>

namespace quorvik::testing {
namespace {

using Button = app::MessageBox::Button;

// Gives each test its own disk folder, apart from the shell fixture's state, and the helpers that
// name a folder, search the messages and read files back.
class Folders : public ShellTest
{
protected:
    /// Answers the folder-name dialog with `name`.
    void NameFolder(const QString& name)
    {
        // The dialog appears some time after the click, so it is looked up afresh on each poll. A
        // wait that fails ends only this helper, not the test that called it.
        app::ProjectNameDialog* dialog = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            dialog = Window->findChild<app::ProjectNameDialog*>();
            return dialog && dialog->isVisible();
        }));
        // Cleared first, so that the typed name is the whole text even if the dialog came filled
        // in.
        dialog->TextBox()->clear();
        Type(dialog->TextBox(), name);
        Click(dialog->findChild<QPushButton*>(QStringLiteral("PrimaryButton")));
    }

    // Compares by prefix, because a message may go on with a detail after its fixed text. It
    // searches the whole record, so a test that expects the same message again has to clear the
    // record first.
    bool Asked(const char* id) const
    {
        const QString text = app::Texts::Get(id);
        for (const QString& asked : MessagesAsked())
            if (asked.startsWith(text))
                return true;
        return false;
    }

    // A file that cannot be opened reads as empty, just like a file with nothing in it.
    QByteArray Read(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Removed with its contents when the fixture goes, so tests can use the same folder names
    // without meeting each other's files.
    QTemporaryDir Disk;
};

TEST_F(Folders, ANewFolderHoldsTheProjectAndAnUnchangedSecondSaveIsRefused)
{
    SignIn();
    app::ProjectPane* pane = ActivePane();
    pane->MyProject()->Masters().Products().AddNew(models::OptionalText("Shelf"));
    // The product has to be used by a process, or the save would stop to ask about unused
    // products.
    pane->MyProject()
        ->ProductionProcesses()
        .AddNew(models::OptionalText("Flow"))
        ->Products()
        .Add(pane->MyProject()->Masters().Products()[0]);

    // The pick is the parent folder; the name typed next becomes a new folder below it.
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Bracket press line"));
    const QString folder = QDir(Disk.path()).filePath(QStringLiteral("Bracket press line"));
    ASSERT_TRUE(WaitUntil([&] { return pane->MyProjectFolder() == folder; }));

    const QByteArray json = Read(QDir(folder).filePath(QStringLiteral("project.json")));
    // The id is looked for only at the top level of the document, while agentModel is searched for
    // in the raw bytes and so may not occur at any depth.
    EXPECT_FALSE(QJsonDocument::fromJson(json).object().contains(QStringLiteral("id")));
    EXPECT_FALSE(json.contains("agentModel"));
    EXPECT_EQ(pane->HeaderTextBlock()->text(), QStringLiteral("Bracket press line"));
    // The tab grows with the longer name rather than cut it at the width of "Untitled".
    EXPECT_GE(pane->HeaderTextBlock()->width(), pane->HeaderTextBlock()->sizeHint().width());
    EXPECT_FALSE(pane->MyProject()->IsChanged());
    // Comparing the whole list also shows that the save was announced exactly once.
    EXPECT_EQ(Desktop().notifications, QStringList{app::Texts::Get("ProjectsPage__SavedFileMessage") +
                                                   QLatin1Char('\n') + QDir::toNativeSeparators(folder)});

    Click(Main()->MenuItem(QStringLiteral("SaveFile")));
    ASSERT_TRUE(WaitUntil([&] { return Asked("ProjectsPage__ProjectNotChangedMessage"); }));
}

TEST_F(Folders, TheNameDialogSaysWhatItAsksForInsideItself)
{
    // Where the window manager draws no title, the prompt inside is all the user sees of the question.
    app::ProjectNameDialog dialog;
    const QString prompt = app::Texts::Get("ProjectNameDialog__Title");
    // Were the prompt equal to its id, the user would see a key in place of a question.
    EXPECT_NE(prompt, QStringLiteral("ProjectNameDialog__Title"));
    EXPECT_EQ(dialog.Prompt()->text(), prompt);
    // As the label's buddy, the text box takes the focus when the prompt's shortcut key is
    // pressed.
    EXPECT_EQ(dialog.Prompt()->buddy(), dialog.TextBox());
    EXPECT_TRUE(dialog.isAncestorOf(dialog.Prompt()));

    EXPECT_TRUE(dialog.Text().isEmpty());
    EXPECT_TRUE(dialog.PlaceholderText().isEmpty());
    dialog.SetPlaceholderText(QStringLiteral("Line1"));
    EXPECT_EQ(dialog.TextBox()->placeholderText(), QStringLiteral("Line1"));
}

TEST_F(Folders, UnusedProductsAreAskedAboutBeforeSaving)
{
    SignIn();
    // Neither product belongs to a process, so one question names both, joined as "A, C".
    ActivePane()->MyProject()->Masters().Products().AddNew(models::OptionalText("A"));
    ActivePane()->MyProject()->Masters().Products().AddNew(models::OptionalText("C"));
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    ASSERT_TRUE(WaitUntil([&] { return !Desktop().asked.isEmpty(); }));
    EXPECT_EQ(Desktop().asked.front().box.text,
              app::Texts::Format(app::Texts::Get("ProjectsPage__SaveFailedMessageByProduction"), {"A, C"}));
    // Cancel saves nothing and asks for no folder.
    EXPECT_TRUE(Desktop().picks.isEmpty());
}

TEST_F(Folders, AnOpenedFolderIsRepairedBeforeItsTabAppearsAndCountsAsChanged)
{
    // The project gets three flaws: a time from 8 to 8, a Child listed before its Parent, and an
    // arc that leads nowhere. The first and the last are told in messages; the order is put right
    // without one and shows only in the group list.
    test::FactoryBuilder factory("Line");
    factory.Product("Shelf").Step("Cut", "Saw", 13).Node("A", 0, 0).Node("B", 10, 0).Path({"A", "B"});
    Ref<models::Project> project = factory.Build();
    auto& masters = project->Masters();
    auto worktime = masters.Worktimes().AddNew(models::OptionalText("Shift"));
    auto empty = worktime->Times().AddNew();
    empty->SetBegin(DateTime(1, 1, 1, 8));
    empty->SetEnd(DateTime(1, 1, 1, 8));
    auto child = masters.WorkingHourGroups().AddNew(models::OptionalText("Child"));
    auto parent = masters.WorkingHourGroups().AddNew(models::OptionalText("Parent"));
    child->SetWorktime(worktime.Get());
    child->SetParent(parent.Get());
    factory.PointNamed("A").Arcs().AddNew(models::OptionalText("nowhere"));
    const QString folder = QDir(Disk.path()).filePath(QStringLiteral("Repairs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(QDir(folder).filePath(QStringLiteral("project.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written straight to the disk and not saved through the window, so that the opening is what
    // meets the flaws.
    file.write(QByteArray::fromStdString(project->SerializeToJson(false, false, false)));
    file.close();

    SignIn();
    // With answers held, a message stands until Answer is called, which lets the test look at the
    // tabs between the two messages.
    Desktop().holdAnswers = true;
    Desktop().pickedPaths.enqueue(folder);
    Click(Main()->MenuItem(QStringLiteral("OpenFile")));
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    // The tab comes only when the repair has been told in full.
    EXPECT_EQ(Projects()->Tabs()->count(), 1);
    EXPECT_TRUE(Asked("CleansingProject__CleansingMsg1"));
    Answer(Button::Close);
    // The first message has been answered, so the one held now is the second.
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(MessagesAsked().back().startsWith(app::Texts::Get("CleansingProject__CleansingMsg3")));
    Answer(Button::Close);
    ASSERT_TRUE(WaitUntil([&] { return Projects()->Tabs()->count() == 2; }));

    app::ProjectPane* pane = ActivePane();
    // The header shows the folder's name, not the "Line" the builder was given.
    EXPECT_EQ(pane->HeaderTextBlock()->text(), QStringLiteral("Repairs"));
    EXPECT_EQ(pane->MyProjectFolder(), folder);
    const auto& groups = pane->MyProject()->Masters().WorkingHourGroups();
    EXPECT_EQ(groups[0]->Name(), models::OptionalText("Parent"));
    // The repair was made in memory only; the file still has the flaws, so the project must count
    // as unsaved.
    EXPECT_TRUE(pane->MyProject()->IsChanged());

    // Closing the repaired project asks first; Cancel keeps it.
    const int asked = static_cast<int>(Desktop().asked.size());
    // Raises the signal that a tab's close button raises. Index 1 is the repaired project; index 0
    // is the tab that was there after signing in.
    Projects()->Tabs()->tabCloseRequested(1);
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_GT(static_cast<int>(Desktop().asked.size()), asked);
    EXPECT_TRUE(MessagesAsked().back().startsWith(app::Texts::Get("ProjectsPage__ClosingMessage")));
    // Close is the answer that declines, so the tab must still be there afterwards.
    Answer(Button::Close);
    EXPECT_EQ(Projects()->Tabs()->count(), 2);

    // Opening the same folder again only says that it is open.
    Desktop().pickedPaths.enqueue(folder);
    Click(Main()->MenuItem(QStringLiteral("OpenFile")));
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(MessagesAsked().back().startsWith(app::Texts::Get("ProjectsPage__ProjectFileAlreadyOpenMessage")));
    Answer(Button::Close);
    EXPECT_EQ(Projects()->Tabs()->count(), 2);
}

TEST_F(Folders, AFolderReachedThroughALinkOrAnotherSpellingIsTheFolderAlreadyOpen)
{
    SignIn();
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Line1"));
    const QString folder = QDir(Disk.path()).filePath(QStringLiteral("Line1"));
    ASSERT_TRUE(WaitUntil([&] { return ActivePane()->MyProjectFolder() == folder; }));
    const QString linkToFolder = QDir(Disk.path()).filePath(QStringLiteral("link to Line1"));
    const QString linkToParent = QDir(Disk.path()).filePath(QStringLiteral("link to the disk"));
    // One link leads to the project folder itself, the other to its parent, so the path differs
    // from the open one at its end or in its middle.
    ASSERT_TRUE(QFile::link(folder, linkToFolder));
    ASSERT_TRUE(QFile::link(Disk.path(), linkToParent));
    // This folder has to exist, because the system resolves "Other/.." only through a real folder.
    ASSERT_TRUE(QDir().mkdir(QDir(Disk.path()).filePath(QStringLiteral("Other"))));

    // Two tabs of one folder would each save over the other's work.
    for (const QString& spelling : {linkToFolder, QDir(linkToParent).filePath(QStringLiteral("Line1")),
                                    Disk.path() + QStringLiteral("/Other/../Line1/")}) {
        SCOPED_TRACE(spelling.toStdString());
        // Emptied on each pass, or the message from the spelling before would satisfy the check
        // for this one.
        Desktop().asked.clear();
        Desktop().holdAnswers = true;
        Desktop().pickedPaths.enqueue(spelling);
        Click(Main()->MenuItem(QStringLiteral("OpenFile")));
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
        EXPECT_TRUE(Asked("ProjectsPage__ProjectFileAlreadyOpenMessage"));
        Answer(Button::Close);
        Settle();
        EXPECT_EQ(Projects()->Tabs()->count(), 1);
    }

    // Saving another project into the folder by its link is refused too, and a name is asked for again.
    Desktop().holdAnswers = false;
    // The new tab holds a project without a folder, while Line1 still belongs to the first tab.
    Click(Projects()->findChild<QAbstractButton*>(QStringLiteral("AddTabButton")));
    ASSERT_TRUE(WaitUntil([&] { return Projects()->Tabs()->count() == 2; }));
    Desktop().asked.clear();
    // Picked through the link, the target reads "link to the disk/Line1": another text than the
    // open folder's path, but the same folder.
    Desktop().pickedPaths.enqueue(linkToParent);
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Line1"));
    ASSERT_TRUE(WaitUntil([&] { return Asked("ProjectsPage__ProjectFileAlreadyOpenMessage"); }));
    // The name dialog must be visible again, which shows that the save goes on after the refusal
    // and has not ended.
    ASSERT_TRUE(WaitUntil([&] {
        return Window->findChild<app::ProjectNameDialog*>() &&
               Window->findChild<app::ProjectNameDialog*>()->isVisible();
    }));
    // The open folder has to be noticed before the overwrite question, or a yes to that question
    // would replace the files under the other tab.
    EXPECT_FALSE(Asked("ProjectsPage__OverwriteSameProjectFileMessage"));
}

TEST_F(Folders, AFolderThatCannotBeMadeSaysWhyAndKeepsTheWork)
{
    SignIn();
    // Gives the project a change, so that the check at the end can tell whether the failed save
    // left it unsaved.
    ActivePane()->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    Desktop().pickedPaths.enqueue(Disk.path());
    Desktop().holdAnswers = true;
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    // Longer than any file system takes in one name.
    NameFolder(QString(300, QLatin1Char('L')));
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(Asked("ProjectsPage__CreateProjectFolderFailedMessage"));
    // The message has to end with the system's own words for this very error, not merely say that
    // the folder was not made.
    EXPECT_TRUE(MessagesAsked().back().endsWith(app::SystemReason(ENAMETOOLONG)))
        << MessagesAsked().back().toStdString();
    Answer(Button::Close);
    // A failed save must not tie the tab to a folder that does not exist.
    EXPECT_TRUE(ActivePane()->MyProjectFolder().isEmpty());
    EXPECT_TRUE(ActivePane()->MyProject()->IsChanged());
}

TEST_F(Folders, AFolderWithoutAProjectSaysSoWithoutTheBusyCover)
{
    SignIn();
    Desktop().holdAnswers = true;
    // The disk folder is still empty, so there is no project.json to find in it.
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("OpenFile")));
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(Asked("ProjectsPage__ProjectFileNotFoundMessage"));
    // Checked while the message is still standing: the cover must be gone before the user is asked
    // to answer.
    EXPECT_FALSE(Main()->IsProcessing());
    Answer(Button::Close);
    EXPECT_EQ(Projects()->Tabs()->count(), 1);
    EXPECT_FALSE(Main()->IsProcessing());
}

TEST_F(Folders, DiscardingChangesReadsTheFolderAgain)
{
    SignIn();
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Line1"));
    ASSERT_TRUE(WaitUntil([&] { return !ActivePane()->MyProjectFolder().isEmpty(); }));
    // Added after the save, so it exists only in memory and is what the discard has to drop.
    ActivePane()->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    ASSERT_TRUE(ActivePane()->MyProject()->IsChanged());
    // Kept only to be compared with the new pane; it must not be used once the reload has replaced
    // it.
    app::ProjectPane* before = ActivePane();

    // The yes is queued beforehand, because the discard asks before it reads the folder.
    Desktop().answers.enqueue(Button::Primary);
    app::Tasks::Spawn(Projects(), Projects()->DiscardChangesAndReload());
    // The first half of the condition covers the moment in which no pane is active during the
    // exchange.
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() && ActivePane() != before; }));
    app::ProjectPane* after = ActivePane();
    EXPECT_EQ(after->MyProjectFolder(), QDir(Disk.path()).filePath(QStringLiteral("Line1")));
    // The saved project had one group and Night made it two; one again means that the file was
    // read and not the memory.
    EXPECT_EQ(after->MyProject()->Masters().WorkingHourGroups().Count(), 1);
    EXPECT_FALSE(after->MyProject()->IsChanged());
    EXPECT_EQ(Projects()->Tabs()->count(), 1);
}

TEST_F(Folders, AProjectFileThatCannotBeReadIsToldInTheWindowsLanguage)
{
    // What is wrong is told with where it stands, by line and character, as an editor shows them.
    struct Case
    {
        const char* language;
        // Raw UTF-8, written to the file as it stands.
        QByteArray json;
        // What must follow the fixed failure text after a line break, in the language of the case.
        QString detail;
    };
    // A hundred open brackets inside an object go well past the 64 levels that the reader accepts.
    const QByteArray deep = "{\"extended\":" + QByteArray(100, '[');
    const Case cases[] = {
        {"en", "{\n  \"name\": x}", QStringLiteral("The file is not valid JSON at line 2, character 11.")},
        {"ja", "{\n  \"名前\": x}", QStringLiteral("2 行目の 9 文字目から先は JSON として読めません。")},
        {"ja", "{\"layouts\":[{", QStringLiteral("ファイルが JSON の途中で終わっています。")},
        {"ja", deep, QStringLiteral("JSON の入れ子が 64 段を超えています。")},
        // JSON whose values are not what their places take: the English is the reader's own.
        {"en", R"({"layouts":[{"name":"Hall","stations":[{"name":"Saw","x":"ten"}]}]})",
         QStringLiteral("Expected a number but found string at layouts[0].stations[0].x.")},
        {"ja", R"({"layouts":[{"name":"Hall","stations":[{"name":"Saw","x":"ten"}]}]})",
         QStringLiteral("layouts[0].stations[0].x には数値が入るはずですが、テキストがありました。")},
        {"ja", R"({"layouts":[{"name":" "}]})", QStringLiteral("layouts[0].name の Layout.Name が空です。")},
        {"ja", "[1]", QStringLiteral("最上位 にはオブジェクトが入るはずですが、配列がありました。")},
        {"ja", R"({"id":2147483648})",
         QStringLiteral("id には32 ビットの整数が入るはずですが、2147483648がありました。")},
    };
    int made = 0;
    for (const Case& broken : cases) {
        SCOPED_TRACE(broken.json.left(20).toStdString());
        // Installed before the window is first used and again for each case, so the message has to
        // follow the language in force when it is shown.
        app::Texts::Install(QString::fromLatin1(broken.language));
        // One sign-in serves all the cases; the counter leaves zero when the first folder is
        // named.
        if (made == 0)
            SignIn();
        // The counter goes up here, giving Broken1, Broken2 and so on: a fresh folder for each
        // case.
        const QString folder = QDir(Disk.path()).filePath(QStringLiteral("Broken%1").arg(++made));
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile document(QDir(folder).filePath(QStringLiteral("project.json")));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        document.write(broken.json);
        document.close();
        Desktop().holdAnswers = true;
        Desktop().pickedPaths.enqueue(folder);
        Click(Main()->MenuItem(QStringLiteral("OpenFile")));
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
        // An exact comparison, so nothing may follow the detail and no English may slip into a
        // Japanese message.
        EXPECT_EQ(MessagesAsked().back(),
                  app::Texts::Get("ProjectsPage__LoadProjectFileFailedMessage") + QLatin1Char('\n') + broken.detail);
        Answer(Button::Close);
        Desktop().holdAnswers = false;
    }
    // The installed language outlasts this test, so it is put back for those that run after it.
    app::Texts::Install(QStringLiteral("en"));
}

TEST_F(Folders, DiscardingChangesKeepsTheTabWhenItsFolderCanNoLongerBeRead)
{
    SignIn();
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Line1"));
    ASSERT_TRUE(WaitUntil([&] { return !ActivePane()->MyProjectFolder().isEmpty(); }));
    app::ProjectPane* pane = ActivePane();
    // The change exists only in this tab; if the tab were closed before the file had been read, it
    // would be lost.
    pane->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    // Another program has left the file cut short: the tab holds the only whole copy of the project.
    QFile document(QDir(pane->MyProjectFolder()).filePath(QStringLiteral("project.json")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write("{\"broken\": ");
    document.close();

    Desktop().holdAnswers = true;
    app::Tasks::Spawn(Projects(), Projects()->DiscardChangesAndReload());
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    // The yes to discarding. The message held next is no longer that question but the failure to
    // read the file.
    Answer(Button::Primary);
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_TRUE(Asked("ProjectsPage__LoadProjectFileFailedMessage"));
    Answer(Button::Close);
    Settle();
    EXPECT_EQ(Projects()->Tabs()->count(), 1);
    // The very same pane, not one closed and built again from whatever could be read.
    EXPECT_EQ(ActivePane(), pane);
    // The group the project began with and Night: the unsaved change is still there even though
    // the user agreed to drop it.
    EXPECT_EQ(pane->MyProject()->Masters().WorkingHourGroups().Count(), 2);
    // The failure has to lift the busy cover as well, or the kept tab could not be used.
    EXPECT_FALSE(Main()->IsProcessing());
}

TEST_F(Folders, EnterAtAQuestionThatWouldLoseWorkKeepsIt)
{
    SignIn();
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Line1"));
    ASSERT_TRUE(WaitUntil([&] { return !ActivePane()->MyProjectFolder().isEmpty(); }));
    app::ProjectPane* pane = ActivePane();
    const QString path = QDir(pane->MyProjectFolder()).filePath(QStringLiteral("project.json"));
    // The bytes on disk before any question is asked; each Enter below must leave them as they
    // are.
    const QByteArray saved = Read(path);
    pane->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    const int tabs = Projects()->Tabs()->count();

    // Each question is shown as the window shows it, and Enter answers it.
    Desktop().pressEnter = true;
    // Starts an operation, waits for its question and lets Enter answer it. Afterwards the tab,
    // the number of tabs, the unsaved change and the saved file must be what they were, so the
    // questions can follow one another on the same project.
    const auto enterAt = [&](const QString& question, const std::function<void()>& asking) {
        // Counted before the operation starts, so that an earlier message is not taken for the new
        // one.
        const qsizetype asked = MessagesAsked().size();
        asking();
        ASSERT_TRUE(WaitUntil([&] { return MessagesAsked().size() > asked; })) << question.toStdString();
        EXPECT_EQ(MessagesAsked().back(), question);
        // Gives the operation time to go on after the answer; without it the checks could pass
        // before any damage was done.
        Settle();
        EXPECT_EQ(ActivePane(), pane) << question.toStdString();
        EXPECT_EQ(Projects()->Tabs()->count(), tabs) << question.toStdString();
        EXPECT_TRUE(pane->MyProject()->IsChanged()) << question.toStdString();
        // Compared as a plain truth value, so a failure prints the question and not two whole
        // files.
        EXPECT_TRUE(Read(path) == saved) << question.toStdString();
    };
    enterAt(app::Texts::Get("ProjectsPage__OverwriteProjectFileMessage"),
            [&] { Click(Main()->MenuItem(QStringLiteral("SaveFile"))); });
    // Another project's folder of the name asked for stays as it was, and the name is asked again.
    const QString other = QDir(Disk.path()).filePath(QStringLiteral("Other"));
    // A folder with a project file of its own makes the save ask about overwriting it; an empty
    // folder would not show that.
    ASSERT_TRUE(QDir().mkpath(other));
    QFile otherFile(QDir(other).filePath(QStringLiteral("project.json")));
    ASSERT_TRUE(otherFile.open(QIODevice::WriteOnly));
    otherFile.write(R"({"name":"Other"})");
    otherFile.close();
    // The pick and the typed name belong to the operation, since the question comes only after the
    // name is given.
    enterAt(
        app::Texts::Format(app::Texts::Get("ProjectsPage__OverwriteSameProjectFileMessage"), {QStringLiteral("Other")}),
        [&] {
            Desktop().pickedPaths.enqueue(Disk.path());
            Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
            NameFolder(QStringLiteral("Other"));
        });
    EXPECT_EQ(Read(otherFile.fileName()), QByteArray(R"({"name":"Other"})"));
    app::ProjectNameDialog* askedAgain = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        askedAgain = Window->findChild<app::ProjectNameDialog*>();
        return askedAgain && askedAgain->isVisible();
    }));
    // Dismissing the dialog ends this save, so that the next operation starts with nothing left
    // open.
    askedAgain->reject();
    Settle();
    enterAt(app::Texts::Get("ProjectsPage__DiscardChangesMessage"),
            [&] { app::Tasks::Spawn(Projects(), Projects()->DiscardChangesAndReload()); });
    // Tabs count from zero, so the last of them, which holds the project, is at tabs - 1.
    enterAt(app::Texts::Get("ProjectsPage__ClosingMessage"), [&] { Projects()->Tabs()->tabCloseRequested(tabs - 1); });
    // On leaving, the question names the unsaved project by its folder, Line1.
    enterAt(app::Texts::Format(app::Texts::Get("ProjectsPage__ExitClosingMessage"), {QStringLiteral("Line1")}),
            [&] { Window->close(); });
    // Enter declined the last question, so the window has to refuse to close.
    EXPECT_TRUE(Window->isVisible());
    Desktop().pressEnter = false;
}

TEST_F(Folders, ASaveOverAFileAnotherProgramChangedSaysSoAndCancelKeepsBoth)
{
    SignIn();
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Line1"));
    ASSERT_TRUE(WaitUntil([&] { return !ActivePane()->MyProjectFolder().isEmpty(); }));
    app::ProjectPane* pane = ActivePane();
    const QString path = QDir(pane->MyProjectFolder()).filePath(QStringLiteral("project.json"));
    // Changes the project, since an unchanged one is refused, then saves with the given answer
    // ready. It returns after the question has been asked and the work behind it has settled, so
    // the file can be read at once.
    const auto editAndSave = [&](const char* group, Button answer) {
        pane->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText(group));
        Desktop().answers.enqueue(answer);
        const qsizetype asked = MessagesAsked().size();
        Click(Main()->MenuItem(QStringLiteral("SaveFile")));
        EXPECT_TRUE(WaitUntil([&] { return MessagesAsked().size() > asked; }));
        Settle();
    };

    // Nobody else has touched the file: the usual question, and the file is the project's.
    editAndSave("Night", Button::Primary);
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__OverwriteProjectFileMessage"));
    EXPECT_TRUE(Read(path).contains("Night"));
    // Then another program writes it, and the next save says so: Cancel keeps its file and the project's changes.
    QJsonObject written = QJsonDocument::fromJson(Read(path)).object();
    // The file stays a valid project with one field added, so it is the difference that is noticed
    // and not damage.
    written[QStringLiteral("description")] = QStringLiteral("Edited by the planning tool");
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QJsonDocument(written).toJson());
    other.close();
    const QByteArray theirs = Read(path);
    editAndSave("Weekend", Button::Close);
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__OverwriteChangedProjectFileMessage"));
    // Its OK loses work, so Enter is not a yes to it.
    EXPECT_EQ(Desktop().asked.back().box.defaultButton, Button::Close);
    // Cancel must leave the other program's version byte for byte.
    EXPECT_EQ(Read(path), theirs);
    EXPECT_TRUE(pane->MyProject()->IsChanged());
    // A file that has gone is no file of ours either.
    ASSERT_TRUE(QFile::remove(path));
    // With the file removed, the save still gives the stronger question, and a yes writes the file
    // anew.
    editAndSave("Holiday", Button::Primary);
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__OverwriteChangedProjectFileMessage"));
    EXPECT_TRUE(Read(path).contains("Holiday"));
    // Once read again, the file is the project's own.
    Desktop().answers.enqueue(Button::Primary);
    app::Tasks::Spawn(Projects(), Projects()->DiscardChangesAndReload());
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() && ActivePane() != pane; }));
    // The lambda refers to this variable, so the next edit goes to the reloaded project. Without
    // this line it would reach for the pane that has been replaced.
    pane = ActivePane();
    // Reading the folder again makes its present contents the ones to compare with, so the usual
    // question returns.
    editAndSave("Late", Button::Primary);
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__OverwriteProjectFileMessage"));
}

TEST_F(Folders, AFileAnotherProgramWritesWhileTheSaveAsksIsAskedAboutAgain)
{
    SignIn();
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Line1"));
    ASSERT_TRUE(WaitUntil([&] { return !ActivePane()->MyProjectFolder().isEmpty(); }));
    app::ProjectPane* pane = ActivePane();
    const QString path = QDir(pane->MyProjectFolder()).filePath(QStringLiteral("project.json"));
    pane->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    // The question has to stay open, so that the file can be changed between asking and answering.
    Desktop().holdAnswers = true;
    Click(Main()->MenuItem(QStringLiteral("SaveFile")));
    // At this point the file has been found unchanged, and the milder question is already on the
    // screen.
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__OverwriteProjectFileMessage"));

    // The file is written while the usual question stands: the yes given to it was not a yes to losing that work.
    QJsonObject written = QJsonDocument::fromJson(Read(path)).object();
    written[QStringLiteral("description")] = QStringLiteral("Edited by the planning tool");
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(QJsonDocument(written).toJson());
    other.close();
    const QByteArray theirs = Read(path);
    // The yes was given to the old question. The file is compared once more before writing, so a
    // second question follows in place of the write.
    Answer(Button::Primary);
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__OverwriteChangedProjectFileMessage"));
    // Nothing may be written until the second question has been answered.
    EXPECT_EQ(Read(path), theirs);
    Answer(Button::Close);
    Settle();
    // Declining ends the save; it does not go round and ask a third time.
    EXPECT_EQ(Desktop().Held(), 0);
    EXPECT_EQ(Read(path), theirs);
    EXPECT_TRUE(pane->MyProject()->IsChanged());
}

TEST_F(Folders, APictureAnotherProgramChangedIsAskedAboutWhenTheSaveWouldReplaceIt)
{
    SignIn();
    app::ProjectPane* pane = ActivePane();
    // Builds a 3 by 3 picture of one colour and returns its PNG bytes from memory. Red and blue
    // give different bytes, which is how the two programs' pictures are told apart.
    const auto pictureOf = [](Qt::GlobalColor colour) {
        QImage image(QSize(3, 3), QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    };
    auto background = MakeRef<models::ImageInfo>();
    const QByteArray ours = pictureOf(Qt::red);
    background->SetData(Bytes(ours.begin(), ours.end()));
    // Set before the first save, so the picture is written to the folder along with the document.
    pane->MyProject()->Layouts()[0]->SetBackground(background);
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Line1"));
    ASSERT_TRUE(WaitUntil([&] { return !pane->MyProjectFolder().isEmpty(); }));
    const QString path = QDir(pane->MyProjectFolder()).filePath(QStringLiteral("background.png"));
    // The bytes arrive as they were given, without being encoded again, so the later comparisons
    // can be exact.
    ASSERT_EQ(Read(path), ours);

    // The drawing program saves a new floor plan into the folder.
    const QByteArray theirs = pictureOf(Qt::blue);
    QFile other(path);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write(theirs);
    other.close();
    // The edit touches only the working hours, so the picture is the one thing in the folder that
    // another program has changed.
    const auto editAndSave = [&](const char* group, Button answer) {
        pane->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText(group));
        Desktop().answers.enqueue(answer);
        const qsizetype asked = MessagesAsked().size();
        Click(Main()->MenuItem(QStringLiteral("SaveFile")));
        EXPECT_TRUE(WaitUntil([&] { return MessagesAsked().size() > asked; }));
        Settle();
    };
    // Here project.json is as the last save left it; the replaced picture alone must bring up the
    // stronger question.
    editAndSave("Night", Button::Close);
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__OverwriteChangedProjectFileMessage"));
    EXPECT_EQ(Desktop().asked.back().box.defaultButton, Button::Close);
    EXPECT_EQ(Read(path), theirs);
    EXPECT_TRUE(pane->MyProject()->IsChanged());
    // Without a picture of its own the save leaves theirs as it is, and the usual question is asked.
    pane->MyProject()->Layouts()[0]->SetBackground({});
    editAndSave("Weekend", Button::Primary);
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__OverwriteProjectFileMessage"));
    // A project without a background neither overwrites nor deletes the picture that lies in its
    // folder.
    EXPECT_EQ(Read(path), theirs);
    EXPECT_FALSE(pane->MyProject()->IsChanged());
}

TEST_F(Folders, ASaveWhoseFolderTheSystemDoesNotKeepSaysSoAndStaysUnsaved)
{
    SignIn();
    app::ProjectPane* pane = ActivePane();
    pane->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    // Emptied so that the count at the end covers only the saves made in this test.
    Desktop().notifications.clear();
    Desktop().pickedPaths.enqueue(Disk.path());
    Desktop().holdAnswers = true;
    {
        // The refusal lasts until the message stands, so it covers the whole first save, and the
        // later save runs without it.
        const RefusedFolderSync refused;
        Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
        NameFolder(QStringLiteral("Line1"));
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    }
    const QString folder = QDir(Disk.path()).filePath(QStringLiteral("Line1"));
    EXPECT_TRUE(Asked("ProjectsPage__SavedNotKeptMessage"));
    // The message must carry the system's words for an input and output error, the reason the
    // refused sync gives.
    EXPECT_TRUE(MessagesAsked().back().contains(app::SystemReason(EIO))) << MessagesAsked().back().toStdString();
    // The user must not be told that the project is saved while the system has not confirmed it.
    EXPECT_TRUE(Desktop().notifications.isEmpty());
    Answer(Button::Close);
    // The files are there and the tab is the folder's, but the work still counts as unsaved.
    EXPECT_TRUE(Read(QDir(folder).filePath(QStringLiteral("project.json"))).contains("Night"));
    EXPECT_EQ(pane->MyProjectFolder(), folder);
    EXPECT_TRUE(pane->MyProject()->IsChanged());
    // So a plain save goes again, asking as usual, and is then said to be saved.
    Desktop().holdAnswers = false;
    Desktop().answers.enqueue(Button::Primary);
    Click(Main()->MenuItem(QStringLiteral("SaveFile")));
    // The change mark goes only with a save that the system has kept, so waiting for it is waiting
    // for full success.
    ASSERT_TRUE(WaitUntil([&] { return !pane->MyProject()->IsChanged(); }));
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__OverwriteProjectFileMessage"));
    // One announcement for two saves: the first was not announced, the second was.
    EXPECT_EQ(Desktop().notifications.size(), 1);
}

TEST_F(Folders, ASaveTheDiskCannotHoldIsToldKeepsTheOldFileAndTheWorkSavesElsewhere)
{
    SignIn();
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Line1"));
    const QString document = QDir(Disk.path()).filePath(QStringLiteral("Line1/project.json"));
    ASSERT_TRUE(WaitUntil([&] { return !ActivePane()->MyProjectFolder().isEmpty(); }));
    // The last good version, which the failed save must leave whole.
    const QByteArray saved = Read(document);
    ActivePane()->MyProject()->Masters().WorkingHourGroups().AddNew(models::OptionalText("Night"));
    Desktop().notifications.clear();

    Desktop().holdAnswers = true;
    Click(Main()->MenuItem(QStringLiteral("SaveFile")));
    // The save has stopped at its question and written nothing yet, which is the moment to fill
    // the disk.
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    {
        // Sixteen bytes are fewer than the document needs. The bound holds for every file this
        // process writes, so it starts just before the answer and ends as soon as the failure has
        // been told.
        const DiskRoom full(16);
        Answer(Button::Primary);
        ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    }
    EXPECT_TRUE(Asked("ProjectsPage__SaveProjectFileFailedMessage"));
    Answer(Button::Close);
    // Equal bytes show that the old file was neither emptied nor partly overwritten by the failed
    // write.
    EXPECT_EQ(Read(document), saved);
    EXPECT_TRUE(Desktop().notifications.isEmpty());
    EXPECT_TRUE(ActivePane()->MyProject()->IsChanged());

    Desktop().holdAnswers = false;
    // The bound has been lifted by now, so a new folder on the same disk can take the project.
    Desktop().pickedPaths.enqueue(Disk.path());
    Click(Main()->MenuItem(QStringLiteral("SaveAsFile")));
    NameFolder(QStringLiteral("Line2"));
    // The tab already has a folder, so waiting for one that is not empty would end too early; it
    // has to be the new one.
    ASSERT_TRUE(WaitUntil([&] { return ActivePane()->MyProjectFolder().endsWith(QStringLiteral("Line2")); }));
    EXPECT_TRUE(Read(QDir(Disk.path()).filePath(QStringLiteral("Line2/project.json"))).contains("Night"));
    // Only a save that went through clears the mark, here the one into Line2.
    EXPECT_FALSE(ActivePane()->MyProject()->IsChanged());
}

TEST_F(Folders, ControlEPutsTheErrorLogOnTheClipboard)
{
    // The first entry ends with its own line breaks and the second has none, which shows whether
    // the copy adds separators.
    app::AppSetting::SetErrorLog(QStringList{QStringLiteral("first--\r\n\r\n\r\n"), QStringLiteral("second")});
    SignIn();
    QTest::keyClick(Main(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntil([&] { return Asked("ExceptionLog__GetAll_Clipboard"); }));
    // The entries are joined with nothing between them: the blank lines come from the first entry
    // alone.
    EXPECT_EQ(Desktop().clipboard, QStringLiteral("first--\r\n\r\n\r\nsecond"));
}

} // namespace
} // namespace quorvik::testing
