/*
 * Tests the open page of the shell in two ways: through a window signed in to a test server, and
 * through plain tests that call the catalogue model, filter, page count and date converter
 * directly. A window test puts projects straight into the server's store, signs in, opens the page
 * and waits for the rows it needs. Page commands are spawned and run on while the test polls with
 * WaitUntil, so an effect is waited for before it is checked. Answers for file pickers and message
 * boxes are set on Desktop() before the command that asks for them, unless the test holds the
 * message open to read it first.
 */
#include "shell_fixture.h"

#include "disk_room.h"

#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/shell/catalogue_grid.h"
#include "app/shell/main_page.h"
#include "app/shell/project_open_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "app/shell/replacing_file.h"
#include "models/document/document.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <cerrno>

#include <sys/stat.h>

namespace quorvik::testing {
namespace {

using Button = app::MessageBox::Button;

class OpenPage : public ShellTest
{
protected:
    // Writes the record twice, because the id exists only after the insert: the first document
    // goes in without it and UpdateProject then replaces it. Owner, name and share stand both in
    // the record and in the document, so both are filled from the same arguments. As this goes
    // past the service's sign-in, a test signed in as alice can also store projects of bob.
    int Store(const std::string& owner, const std::string& name, local_service::Access share)
    {
        models::Project project{models::OptionalText(name)};
        project.SetOwner(owner);
        // The two enums are separate types, so this cast holds only while their values are
        // numbered alike.
        project.SetAccess(static_cast<models::Shared>(share));
        local_service::ProjectRecord record;
        record.Owner = owner;
        record.Name = name;
        record.Share = share;
        record.Document = project.SerializeToJson(false, false, false);
        record.Id = Server->Projects().InsertProject(record);
        // As the service stores a project: its document carries its id.
        project.SetId(record.Id);
        record.Document = project.SerializeToJson(false, false, false);
        Server->Projects().UpdateProject(record);
        return record.Id;
    }

    // Returns as soon as the page is in the frame, which may be before its rows have come, so
    // callers follow with WaitForRows. The check is an EXPECT because ASSERT macros work only in
    // functions that return void.
    app::ProjectOpenPage* OpenCatalogue()
    {
        Click(Main()->MenuItem(QStringLiteral("Open")));
        app::ProjectOpenPage* page = Main()->ContentFrame()->ContentAs<app::ProjectOpenPage>();
        EXPECT_TRUE(page);
        return page;
    }

    // Waits for exactly this number, not for at least it. A timeout gives false, so the caller has
    // to assert the result.
    static bool WaitForRows(app::CatalogueGrid* grid, int rows)
    {
        return WaitUntil([&] { return grid->ShownRowCount() == rows; });
    }

    QMenu* MenuOf(app::ProjectOpenPage* page, app::CatalogueGrid* grid, int row)
    {
        // The row is one of the proxy, that is, as shown after sorting and filtering. visualRect
        // answers in coordinates of the viewport, so the viewport has to map the point; the view
        // itself would be off by its frame and headers.
        const QRect cell = grid->View()->visualRect(grid->Proxy()->index(row, 0));
        return page->ShowRowMenu(grid, grid->View()->viewport()->mapToGlobal(cell.center()));
    }

    // Object names do not change with the language, unlike the shown texts. They come in menu
    // order, so comparing whole lists checks the order too.
    static QStringList ActionsOf(QMenu* menu)
    {
        QStringList names;
        for (QAction* action : menu->actions())
            names << action->objectName();
        return names;
    }
};

// Takes the rows out to a file and back in by a drop. The grid has to reach the new count by
// itself, as nothing here asks the page to reload.
TEST_F(OpenPage, ExportedRowsComeBackByADropWithoutARefresh)
{
    for (const char* name : {"Saw line", "Drill line", "Paint line"})
        Store("alice", name, local_service::Access::None);
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    app::CatalogueGrid* grid = page->DGrid_Projects_User();
    ASSERT_TRUE(WaitForRows(grid, 3));
    // The page indicator takes its width once the layout has heard of its text.
    Settle();
    SavePicture(Window, QStringLiteral("shell_open_page"));
    EXPECT_EQ(page->TextBlock_Page()->text(), QStringLiteral("  3 projects · page  1"));

    grid->View()->selectAll();
    const QString file = Folder.filePath(QStringLiteral("exported_3_projects.qvr"));
    // The picker takes its answer from this queue, so the path must be in it before the export is
    // spawned.
    Desktop().pickedPaths.enqueue(file);
    app::Tasks::Spawn(page, page->Button_Export_Click());
    // The file can be there before the command has ended, so the wait also asks that processing is
    // over before the file is copied and dropped.
    ASSERT_TRUE(WaitUntil([&] { return QFile::exists(file) && !Main()->IsProcessing(); }));
    ASSERT_EQ(Desktop().picks.size(), 1);
    EXPECT_EQ(Desktop().picks.front().suggestedName, QStringLiteral("exported_3_projects.qvr"));

    QFile::copy(file, Folder.filePath(QStringLiteral("other.QVR")));
    // Three paths are dropped at once: the export, a copy whose suffix is in capitals, and a
    // folder. The awaited total is 6, the 3 stored projects and the 3 of one exported file.
    app::Tasks::Spawn(page, page->DropFiles({QUrl::fromLocalFile(file),
                                             QUrl::fromLocalFile(Folder.filePath(QStringLiteral("other.QVR"))),
                                             QUrl::fromLocalFile(Folder.path())}));
    // The server is asked first and the grid after it, so a failure tells an import that did not
    // happen from a list that was not refreshed. The messages shown so far are printed as a likely
    // reason.
    ASSERT_TRUE(WaitUntil([&] { return Server->Projects().VisibleProjects("alice").size() == 6; }))
        << MessagesAsked().join(" | ").toStdString();
    ASSERT_TRUE(WaitForRows(grid, 6));
    EXPECT_TRUE(Desktop().asked.isEmpty());
}

// Opening a pipe for reading blocks until someone opens it for writing, and nobody does here. An
// import that simply opened the path would hang, so the file's kind has to be found out first.
TEST_F(OpenPage, AnImportOfAPipeIsRefusedRatherThanWaitedFor)
{
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    const QString pipe = Folder.filePath(QStringLiteral("line.qvr"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // With answers held, the message stays open until Answer is called, which lets the test read
    // it while the command still waits.
    Desktop().holdAnswers = true;
    Desktop().pickedPaths.enqueue(pipe);
    app::Tasks::Spawn(page, page->Button_Import_Click());
    ASSERT_TRUE(WaitUntil([&] { return Desktop().Held() == 1; }));
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__ImportFailedMessage") + QLatin1Char('\n') + pipe +
                                          QStringLiteral(": ") + app::Texts::Get("ProjectOpenPage__NotAFileDetail"));
    Answer(Button::Close);
    EXPECT_TRUE(Server->Projects().VisibleProjects("alice").empty());
}

// The same rule for LoadProject, called on the service without the page. It reports the refusal by
// an empty Ref, and waitFor returns only when the call ends, so a blocking open would stop the
// test at that line.
TEST_F(OpenPage, AProjectFileThatIsAPipeIsRefusedRatherThanWaitedFor)
{
    SignIn();
    const QString pipe = Folder.filePath(QStringLiteral("line.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(QCoro::waitFor(app::QVKServiceEx::Entity()->LoadProject(pipe, QStringLiteral("Line"))));
    // A file is read as before.
    const QString file = Folder.filePath(QStringLiteral("saw.json"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(
        QByteArray::fromStdString(models::Project(models::OptionalText("Saw")).SerializeToJson(false, false, false)));
    // Closing writes out what QFile still buffers, so LoadProject finds the whole document.
    written.close();
    const Ref<models::Project> read =
        QCoro::waitFor(app::QVKServiceEx::Entity()->LoadProject(file, QStringLiteral("Line")));
    ASSERT_TRUE(read);
    // The document says Saw, but the name handed to LoadProject takes its place.
    EXPECT_EQ(read->Name(), models::OptionalText("Line"));
}

TEST_F(OpenPage, ThePageIndicatorCountsOneProjectAsOne)
{
    Store("alice", "Saw line", local_service::Access::None);
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    ASSERT_TRUE(WaitForRows(page->DGrid_Projects_User(), 1));
    EXPECT_EQ(page->TextBlock_Page()->text(), QStringLiteral("  1 project · page  1"));

    // The count is padded to three places and the page to two, so 1 gives two leading spaces and
    // 12 gives one. English takes the plural for 0 as well; Japanese has one form.
    const struct
    {
        const char* language;
        int count;
        const char* shown;
    } cases[] = {
        {"en", 0, "  0 projects · page  2"},
        {"en", 12, " 12 projects · page  2"},
        {"ja", 1, "  1 件 ·  2 ページ目"},
        {"ja", 12, " 12 件 ·  2 ページ目"},
    };
    for (const auto& c : cases) {
        app::Texts::Install(QString::fromLatin1(c.language));
        // Setting the text directly spares storing 12 projects and scrolling to a second page.
        page->ShowPageText(c.count, 2);
        EXPECT_EQ(page->TextBlock_Page()->text(), QString::fromUtf8(c.shown)) << c.language << " " << c.count;
    }
    // The installed language is not tied to this test, so it is put back for those that follow.
    app::Texts::Install(QStringLiteral("en"));
}

TEST_F(OpenPage, AFailedExportLeavesTheOldFileAsItWas)
{
    const int id = Store("alice", "Saw/line", local_service::Access::None);
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    app::CatalogueGrid* grid = page->DGrid_Projects_User();
    ASSERT_TRUE(WaitForRows(grid, 1));
    const QString file = Folder.filePath(QStringLiteral("saw.qvr"));
    {
        // The block ends the life of the QFile, which closes it and writes its buffer out before
        // the export turns to the same path.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    // Gone from the server after the list was read: the export is refused.
    Server->Projects().DeleteProject(id);
    // The delete went past the page, so the row is still shown and can be selected for an export
    // that the server must refuse.
    grid->View()->selectAll();
    Desktop().pickedPaths.enqueue(file);
    app::Tasks::Spawn(page, page->Button_Export_Click());
    ASSERT_TRUE(WaitUntil([&] { return !Desktop().asked.isEmpty() && !Main()->IsProcessing(); }));
    // A name from the server makes no folder of the suggested file.
    EXPECT_EQ(Desktop().picks.front().suggestedName, QStringLiteral("Saw_line.qvr"));
    EXPECT_TRUE(MessagesAsked().front().startsWith(app::Texts::Get("ProjectsPage__ExportFailedMessage")));
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
}

// Here the project can be read and it is the writing that fails. The old content must survive a
// write that stops halfway, not just one that never starts.
TEST_F(OpenPage, AnExportTheDiskCannotHoldIsToldAndLeavesTheOldFile)
{
    Store("alice", "Saw line", local_service::Access::None);
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    app::CatalogueGrid* grid = page->DGrid_Projects_User();
    ASSERT_TRUE(WaitForRows(grid, 1));
    const QString file = Folder.filePath(QStringLiteral("saw.qvr"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    grid->View()->selectAll();
    Desktop().pickedPaths.enqueue(file);
    {
        // The shortage lasts as long as this object. The wait belongs inside the block, because
        // the export does its writing while the wait runs the event loop.
        const DiskRoom full(16);
        app::Tasks::Spawn(page, page->Button_Export_Click());
        ASSERT_TRUE(WaitUntil([&] { return !Desktop().asked.isEmpty() && !Main()->IsProcessing(); }));
    }
    EXPECT_TRUE(MessagesAsked().front().startsWith(app::Texts::Get("ProjectsPage__ExportFailedMessage")));
    // Why, in the window's words, and nothing left beside the file.
    EXPECT_TRUE(MessagesAsked().front().endsWith(app::SystemReason(EFBIG))) << MessagesAsked().front().toStdString();
    // The pattern and the hidden flag also catch names built around the target's, such as
    // .saw.qvr.tmp, so a leftover would make the list longer than one.
    EXPECT_EQ(QDir(Folder.path()).entryList({QStringLiteral("*saw.qvr*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("saw.qvr")});
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
}

TEST_F(OpenPage, OnlyACommittedEditOfAnOwnRowGoesToTheServer)
{
    const int id = Store("alice", "Saw line", local_service::Access::None);
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    app::CatalogueGrid* grid = page->DGrid_Projects_User();
    ASSERT_TRUE(WaitForRows(grid, 1));
    QSignalSpy sent(grid->Model(), &app::CatalogueModel::Edited);
    // A plain index does not survive a reload of the rows, so it is used only up to the committed
    // edit that brings one.
    const QModelIndex name = grid->Proxy()->index(0, 0);
    // Edits the name as a user would and ends with the given key: Escape drops the text, Return
    // commits it. Gives false when F2 opened no editor.
    const auto editName = [&](const QString& text, Qt::Key end) {
        grid->View()->setCurrentIndex(name);
        Press(grid->View(), Qt::Key_F2);
        QLineEdit* editor = nullptr;
        // Editors closed earlier may still be children until Qt deletes them, so the visible one
        // is looked for.
        for (QLineEdit* box : grid->View()->viewport()->findChildren<QLineEdit*>())
            if (box->isVisible())
                editor = box;
        if (!editor)
            return false;
        // Selects the old name so that the typed text replaces it instead of being added to it.
        Press(editor, Qt::Key_A, Qt::ControlModifier);
        Type(editor, text);
        Press(editor, end);
        return true;
    };
    // The first attempt after the page opens is refused.
    EXPECT_FALSE(editName(QStringLiteral("Lost"), Qt::Key_Escape));
    ASSERT_TRUE(editName(QStringLiteral("Cancelled"), Qt::Key_Escape));
    EXPECT_EQ(sent.count(), 0);
    // Kept to tell a reload from an edit in place: the new name would show in both cases, but only
    // a reload brings a different record.
    const Ref<service::ProjectInfo> edited = grid->RowAt(0)->ProjectInfo();
    ASSERT_TRUE(editName(QStringLiteral("Cut line"), Qt::Key_Return));
    EXPECT_EQ(sent.count(), 1);
    EXPECT_TRUE(WaitUntil([&] {
        const auto stored = Server->Projects().FindProject(id);
        return stored && stored->Name == "Cut line";
    }));
    // The page reloads its rows, as new records, once the server has answered.
    EXPECT_TRUE(WaitUntil([&] {
        const app::ExtProjectInfo* row = grid->RowAt(0);
        return row && row->ProjectInfo() != edited && row->Name() == QStringLiteral("Cut line");
    }));
}

TEST_F(OpenPage, LettersTypedOnASelectedRowStartNoEditOfTheStoredProject)
{
    const int id = Store("alice", "Saw line", local_service::Access::None);
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    app::CatalogueGrid* grid = page->DGrid_Projects_User();
    ASSERT_TRUE(WaitForRows(grid, 1));
    QSignalSpy sent(grid->Model(), &app::CatalogueModel::Edited);
    for (const int column : {0, 1}) {
        Click(grid->View()->viewport(), grid->View()->visualRect(grid->Proxy()->index(0, column)).center());
        // Two strays, as the first attempt after the page opens is refused in any case.
        Type(grid->View(), QStringLiteral("xy"));
        // Return would commit an editor that the letters had opened, and the spy would then count
        // an edit.
        Press(grid->View(), Qt::Key_Return);
    }
    // Lets pending events run first, as the checks below are for things that must not have
    // happened.
    Settle();
    SavePicture(Window, QStringLiteral("shell_open_page_typed"));
    for (QLineEdit* box : grid->View()->viewport()->findChildren<QLineEdit*>())
        EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(sent.count(), 0);
    EXPECT_EQ(Server->Projects().FindProject(id)->Name, "Saw line");
}

TEST_F(OpenPage, OpeningARowReplacesTheUntouchedNewProject)
{
    Store("alice", "Saw line", local_service::Access::None);
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    app::CatalogueGrid* grid = page->DGrid_Projects_User();
    ASSERT_TRUE(WaitForRows(grid, 1));
    grid->View()->setCurrentIndex(grid->Proxy()->index(0, 0));
    // SelectProject is given a tab and no row; the row is the current one of that tab's grid, set
    // just before.
    page->SelectProject(app::ProjectOpenTabType::MyProject);
    // The new project has no id yet, so a set id shows that the stored one has arrived in the
    // pane.
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() && ActivePane()->MyProject()->Id(); }))
        << MessagesAsked().join(" | ").toStdString();
    EXPECT_EQ(Projects()->Tabs()->count(), 1);
    EXPECT_EQ(ActivePane()->HeaderTextBlock()->text(), QStringLiteral("Saw line"));
}

// Both projects are shared for reading only, so the owner alone makes the difference: alice may
// delete and save hers, but not bob's.
TEST_F(OpenPage, OwnProjectsStaySavableWithoutARememberedNameAndOthersReadOnlyOnesDoNot)
{
    Store("alice", "Mine", local_service::Access::Read);
    Store("bob", "Bob's", local_service::Access::Read);
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    app::CatalogueGrid* own = page->DGrid_Projects_User();
    ASSERT_TRUE(WaitForRows(own, 1));
    QMenu* menu = MenuOf(page, own, 0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(ActionsOf(menu), (QStringList{QStringLiteral("RightTapped_Open"), QStringLiteral("RightTapped_Delete"),
                                            QStringLiteral("RightTapped_Export")}));
    menu->close();

    page->TabView_ProjectOpenPage()->setCurrentIndex(1);
    app::CatalogueGrid* shared = page->DGrid_Projects_Share();
    ASSERT_TRUE(WaitForRows(shared, 1));
    menu = MenuOf(page, shared, 0);
    ASSERT_TRUE(menu);
    EXPECT_FALSE(ActionsOf(menu).contains(QStringLiteral("RightTapped_Delete")));
    menu->close();

    // Bob's project, opened, cannot be saved over; alice's own can.
    shared->View()->setCurrentIndex(shared->Proxy()->index(0, 0));
    page->SelectProject(app::ProjectOpenTabType::ShareProject);
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() && ActivePane()->MyProject()->Id(); }));
    EXPECT_FALSE(Main()->MenuItem(QStringLiteral("Save"))->isEnabled());

    page = OpenCatalogue();
    own = page->DGrid_Projects_User();
    ASSERT_TRUE(WaitForRows(own, 1));
    own->View()->setCurrentIndex(own->Proxy()->index(0, 0));
    page->SelectProject(app::ProjectOpenTabType::MyProject);
    // Bob's project already has an id, so waiting for an id would pass at once. The header text
    // tells when the pane has changed.
    ASSERT_TRUE(WaitUntil([&] { return ActivePane() && ActivePane()->HeaderTextBlock()->text() == "Mine"; }));
    EXPECT_TRUE(Main()->MenuItem(QStringLiteral("Save"))->isEnabled());
}

TEST_F(OpenPage, EnterAtTheDeleteQuestionKeepsTheStoredProject)
{
    const int id = Store("alice", "Saw line", local_service::Access::None);
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    app::CatalogueGrid* grid = page->DGrid_Projects_User();
    ASSERT_TRUE(WaitForRows(grid, 1));
    Click(grid->View()->viewport(), grid->View()->visualRect(grid->Proxy()->index(0, 0)).center());
    ASSERT_EQ(grid->SelectedRows().size(), 1u);
    // Has the question answered by the Enter key, that is, by its default button, which therefore
    // must be the one that keeps the project.
    Desktop().pressEnter = true;
    bool done = false;
    // A delete that was declined leaves nothing to wait for, so the end of the command is reported
    // through this callback.
    app::Tasks::Spawn(page, page->Button_Delete_Click(), [&] { done = true; });
    // The command ends only once the service has answered whatever it was asked.
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    ASSERT_FALSE(MessagesAsked().isEmpty());
    EXPECT_EQ(MessagesAsked().front(), app::Texts::Get("ProjectOpenPage__ProjectDeleteConfirmMessage"));
    Desktop().pressEnter = false;
    EXPECT_TRUE(Server->Projects().FindProject(id));
    EXPECT_EQ(grid->ShownRowCount(), 1);
}

TEST_F(OpenPage, DeleteIsOfferedOnlyForTheUsersOwnProjects)
{
    // A project shared for writing or as the system's may be changed by others, but deleted only by its owner.
    Store("bob", "Bob's writable", local_service::Access::Write);
    Store("bob", "Bob's system", local_service::Access::System);
    SignIn();
    app::ProjectOpenPage* page = OpenCatalogue();
    page->TabView_ProjectOpenPage()->setCurrentIndex(1);
    app::CatalogueGrid* shared = page->DGrid_Projects_Share();
    ASSERT_TRUE(WaitForRows(shared, 2));
    // Both rows must give the same menu, so the order in which the server lists them does not
    // matter.
    for (int row = 0; row < 2; ++row) {
        QMenu* menu = MenuOf(page, shared, row);
        ASSERT_TRUE(menu);
        EXPECT_EQ(ActionsOf(menu),
                  (QStringList{QStringLiteral("RightTapped_Open"), QStringLiteral("RightTapped_Export")}))
            << row;
        menu->close();
    }
}

// Checks the wrap setting alone. The ellipsis follows from Qt, whose item views cut a text too
// wide for its column when it may not wrap.
TEST(CatalogueFilters, ARowIsOneLineThatEndsInAnEllipsisWhereItIsCutShort)
{
    app::MyExDataGridUser own;
    app::MyExDataGridShare shared;
    EXPECT_FALSE(own.View()->wordWrap());
    EXPECT_FALSE(shared.View()->wordWrap());
}

TEST(CatalogueFilters, ACellShowsTheFirstLineOfADescriptionAndAnOwnRowTakesEveryEditButAnEmptyName)
{
    const auto record = [](int id, const char* name, const char* desc) {
        auto info = MakeRef<service::ProjectInfo>();
        info->Id = id;
        info->Name = name;
        info->Desc = desc;
        return info;
    };
    const Ref<service::ProjectInfo> saw = record(7, "Saw line", "first\r\nsecond");
    app::CatalogueModel own(false);
    own.SetRows({app::ExtProjectInfo(saw), app::ExtProjectInfo(record(8, "Press", ""))});
    const QModelIndex desc = own.index(0, 1);
    // The display text marks the first line as cut short, while the edit role gives the stored
    // text, so the added dots cannot get into an edit.
    EXPECT_EQ(desc.data(Qt::DisplayRole), QVariant(QStringLiteral("first ...\r\nsecond")));
    EXPECT_EQ(desc.data(Qt::EditRole), QVariant(QStringLiteral("first\r\nsecond")));
    EXPECT_EQ(desc.data(Qt::ToolTipRole), QVariant(QStringLiteral("first\r\nsecond")));
    EXPECT_FALSE(own.index(0, 0).data(Qt::ToolTipRole).isValid());

    QSignalSpy edited(&own, &app::CatalogueModel::Edited);
    QSignalSpy changed(&own, &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(own.setData(own.index(0, 0), QString(), Qt::EditRole));
    EXPECT_EQ(own.index(0, 0).data(), QVariant(QStringLiteral("Saw line"))) << "the name stays, unmarked";
    EXPECT_FALSE(own.index(0, 0).data(Qt::BackgroundRole).isValid());
    // Neither count can be negative, so a sum of 0 means that neither signal was sent.
    EXPECT_EQ(changed.count() + edited.count(), 0);
    // The text is split at commas and empty parts are dropped: "x,,y" gives x and y. The result is
    // written into the shared record, so it can be read through saw.
    ASSERT_TRUE(own.setData(own.index(0, 2), QStringLiteral("x,,y"), Qt::EditRole));
    EXPECT_EQ(saw->Tags, (List<std::string>{"x", "y"}));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].value<Ref<service::ProjectInfo>>(), saw);
    EXPECT_FALSE(own.flags(own.index(0, 3)) & Qt::ItemIsEditable) << "the share is the server's";

    // Takes a project id, not a row number: 7 is the first row's id, and the project with id 8
    // moves up to row 0.
    own.RemoveRow(7);
    ASSERT_EQ(own.rowCount(), 1);
    EXPECT_EQ(own.RowAt(0).Id(), 8);

    app::CatalogueModel others(true);
    others.SetRows({app::ExtProjectInfo(record(9, "Bob's line", ""))});
    EXPECT_EQ(others.headerData(3, Qt::Horizontal, Qt::DisplayRole),
              QVariant(app::Texts::Get("ProjectOpenPage__ColumnOwner")));
    for (int column = 0; column < others.columnCount(); ++column)
        EXPECT_FALSE(others.flags(others.index(0, column)) & Qt::ItemIsEditable) << column;
    // The flags only keep a view from opening an editor; setData has to refuse by itself when
    // called directly.
    EXPECT_FALSE(others.setData(others.index(0, 0), QStringLiteral("Mine"), Qt::EditRole));
}

// The result is not simply the first argument divided by the height, plus one: at 200 that would
// be 3, yet 2 is expected. When the first argument reaches the second, at 250, the page goes from
// 2 to 4.
TEST(CatalogueFilters, ThePageIndicatorCountsScreensOfRows)
{
    const double h = 100;
    EXPECT_EQ(app::ProjectOpenPage::PageOf(50, 250, h), 1);
    EXPECT_EQ(app::ProjectOpenPage::PageOf(100, 250, h), 2);
    EXPECT_EQ(app::ProjectOpenPage::PageOf(150, 250, h), 2);
    EXPECT_EQ(app::ProjectOpenPage::PageOf(200, 250, h), 2);
    EXPECT_EQ(app::ProjectOpenPage::PageOf(250, 250, h), 4);
}

TEST(CatalogueFilters, PatternsAndSortingFollowTheColumns)
{
    std::vector<app::ExtProjectInfo> rows;
    for (const auto& [name, desc] : std::vector<std::pair<const char*, const char*>>{
             {"xaby", "first\r\nsecond"}, {"Abc", ""}, {"abz", "plain"}, {"xaby", "again"}}) {
        auto info = MakeRef<service::ProjectInfo>();
        info->Name = name;
        info->Desc = desc;
        rows.emplace_back(info);
    }
    const app::CatalogueModel model(false);
    // One filter for each column, matched by position.
    std::vector<app::ColumnHeaderFilterViewModel> filters(model.Columns().size());
    filters[0].ContainsText = QStringLiteral("ab");
    // The result holds indices into rows. Matching minds the case: Abc at index 1 has no "ab" and
    // drops out.
    EXPECT_EQ(*app::FilterCatalogue(rows, model.Columns(), filters), (std::vector<int>{0, 2, 3}));
    filters[0].ContainsText = QStringLiteral("a*");
    filters[0].NotContainsText = QStringLiteral("*z");
    // A pattern may match inside the name, so "a*" still takes xaby. "*z" then drops abz, which
    // leaves 0 and 3.
    EXPECT_EQ(*app::FilterCatalogue(rows, model.Columns(), filters), (std::vector<int>{0, 3}));

    // Both kinds of filter drop an empty description.
    filters[0].ContainsText.clear();
    filters[0].NotContainsText.clear();
    filters[1].NotContainsText = QStringLiteral("zzz");
    EXPECT_EQ(*app::FilterCatalogue(rows, model.Columns(), filters), (std::vector<int>{0, 2, 3}));

    // Equal names keep the server's order when sorted.
    filters[1].NotContainsText.clear();
    filters[0].SortDirection = Qt::DescendingOrder;
    // The order is xaby, xaby, abz, Abc. Rows 0 and 3 tie and must stay in that order even when
    // descending, which turning round an ascending result would break.
    const std::vector<int> sorted = *app::FilterCatalogue(rows, model.Columns(), filters);
    EXPECT_EQ(sorted.front(), 0);
    EXPECT_EQ(sorted[1], 3);

    filters.pop_back();
    // With one filter fewer than there are columns there is no result at all, which differs from
    // an empty list. The calls above may dereference theirs because the sizes agree.
    EXPECT_FALSE(app::FilterCatalogue(rows, model.Columns(), filters));
    EXPECT_EQ(app::DescStringConverter(QStringLiteral("first\r\nsecond")), QStringLiteral("first ...\r\nsecond"));
}

TEST(CatalogueFilters, DateTextsNeedAFormatOrALanguageAndReadBackToMidnightWhenTheyCannot)
{
    using Converter = app::DateTimeStringConverter;
    const QDateTime made(QDate(2024, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(Converter::Convert(made, std::nullopt, std::nullopt), QString());
    // A text is not taken for a date even when it reads like one; the result is empty although a
    // format is given.
    EXPECT_EQ(Converter::Convert(QStringLiteral("2024-03-05"), QStringLiteral("yyyy"), std::nullopt), QString());
    EXPECT_EQ(Converter::Convert(made, QStringLiteral("yyyy/MM/dd"), QStringLiteral("ja-JP")),
              QStringLiteral("2024/03/05"));
    EXPECT_TRUE(Converter::Convert(made, std::nullopt, QStringLiteral("en-US")).contains(QStringLiteral("2:07:09")));

    // A short date of two-digit years reads back in this century.
    const QLocale before;
    // ConvertBack gets no language below and so reads by the default locale. That is set for the
    // whole process, so the earlier one is put back afterwards.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The short US date is 3/5/24. Qt by itself reads a two-digit year as 19xx, so 24 would come
    // back as 1924 without a correction.
    const QString written = QLocale().toString(made, QLocale().dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                                                         QLocale().timeFormat(QLocale::LongFormat));
    EXPECT_EQ(Converter::ConvertBack(written, std::nullopt, std::nullopt).date(), made.date());
    QLocale::setDefault(before);
    // What cannot be read is today's midnight; the day may turn while it is read.
    const QDate today = QDate::currentDate();
    const QDateTime unread = Converter::ConvertBack(QStringLiteral("no date"), std::nullopt, std::nullopt);
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(unread == QDateTime(today, QTime(0, 0)) || unread == QDateTime(after, QTime(0, 0)))
        << unread.toString(Qt::ISODate).toStdString();
}

} // namespace
} // namespace quorvik::testing
