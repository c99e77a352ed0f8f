/*
 * Runs the application's desktop service against real Qt dialogs and notes. Most tests follow one
 * path: an operation is spawned on a page widget, the dialog it opens is found among that page's
 * children, the dialog is answered in code, and the value handed to the waiting callback is
 * compared with the answer. Because the operations are asynchronous, each step waits on the event
 * loop before the next one starts. The interface language is shared by the whole process, so tests
 * that switch it to Japanese put English back.
 */
#include "support/widgets/widget_fixture.h"

#include "app/controls/desktop.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <optional>

namespace quorvik::testing {
namespace {

/// The system's own pickers and message boxes: a choice made in them must reach the operation that waits for it.
class SystemDesktopTest : public WidgetFixture
{
protected:
    /// How long a picker may take to show or answer on a busy machine.
    static constexpr int WAIT_MS = 20'000;

    // Polls the page's children until one of the wanted type is visible, and returns null when
    // WAIT_MS runs out, so callers assert on the result. Only the first match is looked at: a
    // closed dialog that still hangs on the page would hide a newer one, which is why tests wait
    // for the old one to go before they open another.
    template <class Dialog>
    Dialog* Shown() const
    {
        Dialog* dialog = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                dialog = Page->findChild<Dialog*>();
                // A dialog can be a child of the page before it is on screen; until then it counts
                // as not found.
                if (dialog && !dialog->isVisible())
                    dialog = nullptr;
                return dialog != nullptr;
            },
            WAIT_MS);
        return shown ? dialog : nullptr;
    }

    // Events keep running while the condition is polled, so the spawned operations can go on;
    // false means that the time ran out.
    static bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, WAIT_MS); }

    app::SystemDesktop System;
    // The owner given to every operation here, and the widget under which Shown looks for the
    // dialogs.
    QWidget* Page = Show(new QWidget, {400, 300});
};

TEST_F(SystemDesktopTest, AChosenFolderReachesTheWaitingOperation)
{
    QTemporaryDir disk;
    const QString folder = QDir(disk.path()).filePath(QStringLiteral("Line1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // An optional tells "no answer yet" from "answered with an empty path", which is what a
    // cancelled picker gives.
    std::optional<QString> picked;
    app::Tasks::Spawn(Page, System.PickFolder(Page, app::FilePick{QStringLiteral("Folder"), {}, {}}),
                      std::function<void(QString)>([&](QString path) { picked = path; }));
    auto* dialog = Shown<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    // Qt's own dialog is used, so that the folder and the acceptance set from code do not depend
    // on the platform's picker.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(folder);
    // QFileDialog declares accept() protected while QDialog has it public; the call through the
    // base is virtual and still runs the file dialog's own version.
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(WaitFor([&] { return picked.has_value(); }));
    EXPECT_EQ(QDir::cleanPath(*picked), QDir::cleanPath(folder));
    // The picker is gone once it has answered.
    EXPECT_TRUE(WaitFor([&] { return Page->findChild<QFileDialog*>() == nullptr; }));

    // Without this reset the next wait would end at once on the first pick's path.
    picked.reset();
    app::Tasks::Spawn(Page, System.PickFolder(Page, app::FilePick{QStringLiteral("Folder"), {}, {}}),
                      std::function<void(QString)>([&](QString path) { picked = path; }));
    dialog = Shown<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    // Cancelling must also answer the operation, with an empty path, or whoever waits for it would
    // wait for ever.
    dialog->reject();
    ASSERT_TRUE(WaitFor([&] { return picked.has_value(); }));
    EXPECT_TRUE(picked->isEmpty());
}

TEST_F(SystemDesktopTest, APickersColumnsShowTheirEntriesWholeInJapaneseToo)
{
    QTemporaryDir disk;
    ASSERT_TRUE(QDir().mkpath(QDir(disk.path()).filePath(QStringLiteral("Line1"))));
    // Installed before the picker is made, so that its headings and entries are laid out with the
    // Japanese texts.
    app::Texts::Install(QStringLiteral("ja"));
    app::Tasks::Spawn(Page, System.PickFolder(Page, app::FilePick{QStringLiteral("Folder"), {}, {}}),
                      std::function<void(QString)>([](QString) {}));
    auto* dialog = Shown<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(disk.path());
    // Qt gives the parts of its file dialog fixed object names; "treeView" is the detailed list,
    // "sidebar" the places beside it and "fileNameEdit" the name box.
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    // The file system model fills in its rows in the background. The outcome is only kept here and
    // asserted after the guard below exists, since a failing ASSERT leaves the test at once and
    // would otherwise leave Japanese installed.
    const bool listed = WaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; });
    // Lets work queued by the arrival of the rows finish before anything is measured.
    QTest::qWait(50);
    // The columns are measured in the language they were laid out in; English comes back however the test ends.
    const auto english = qScopeGuard([] { app::Texts::Install(QStringLiteral("en")); });
    ASSERT_TRUE(listed);
    const QSize screen = Page->screen()->availableSize();
    EXPECT_LE(dialog->width(), screen.width());
    EXPECT_LE(dialog->height(), screen.height());
    // The name, the size, the kind and the date of every entry, and their headings, fit their columns, and the
    // columns fit the view.
    int total = 0;
    for (int column = 0; column < view->header()->count(); ++column) {
        // The width a column needs is the largest hint among its heading and its entries: with a
        // heading of 60 and entries of 80 and 120 it is 120, and a section 100 wide fails.
        int needed = view->header()->sectionSizeHint(column);
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            needed =
                std::max(needed, view->sizeHintForIndex(view->model()->index(row, column, view->rootIndex())).width());
        EXPECT_GE(view->header()->sectionSize(column), needed) << "column " << column;
        total += view->header()->sectionSize(column);
    }
    // Wide enough columns are not sufficient: together they must fit the viewport, or the list
    // would have to be scrolled sideways.
    EXPECT_LE(total, view->viewport()->width());
    auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    ASSERT_NE(places, nullptr);
    for (int row = 0; row < places->model()->rowCount(); ++row)
        EXPECT_LE(places->sizeHintForIndex(places->model()->index(row, 0)).width(), places->viewport()->width());
    dialog->reject();
}

TEST_F(SystemDesktopTest, APickerStartsAtHomeAndThenWhereTheLastPickWasMade)
{
    QTemporaryDir disk;
    const QString folder = QDir(disk.path()).filePath(QStringLiteral("Line1"));
    ASSERT_TRUE(QDir().mkpath(folder));
    std::optional<QString> picked;
    const auto remember = std::function<void(QString)>([&](QString path) { picked = path; });
    app::Tasks::Spawn(Page, System.PickFolder(Page, app::FilePick{QStringLiteral("Folder"), {}, {}}), remember);
    auto* dialog = Shown<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    // Nothing has been picked through this fixture's System yet, so home is the start. Canonical
    // paths are compared because a directory may be reached through a link.
    EXPECT_EQ(dialog->directory().canonicalPath(), QDir::home().canonicalPath());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setDirectory(folder);
    static_cast<QDialog*>(dialog)->accept();
    ASSERT_TRUE(WaitFor([&] { return picked.has_value(); }));
    // The first picker has to be gone, or Shown could come upon it instead of the one opened next.
    ASSERT_TRUE(WaitFor([&] { return Page->findChild<QFileDialog*>() == nullptr; }));

    // The next picker, of any kind, opens beside the folder just chosen.
    app::Tasks::Spawn(Page, System.PickFileToOpen(Page, app::FilePick{QStringLiteral("File"), {}, {}}), remember);
    dialog = Shown<QFileDialog>();
    ASSERT_NE(dialog, nullptr);
    // After picking Line1 inside the temporary directory, the next picker stands in the temporary
    // directory itself, the parent, and not inside Line1.
    EXPECT_EQ(dialog->directory().canonicalPath(), QDir(disk.path()).canonicalPath());
    dialog->reject();
}

TEST_F(SystemDesktopTest, ASaveOpensInTheSuggestedFolderOrWithTheNameAloneWhenThatFolderIsMissing)
{
    QTemporaryDir disk;
    // Opens a save picker with the suggested path and returns it once visible, or null on timeout.
    // The path finally chosen is of no interest here, so the callback drops it.
    const auto ask = [&](const QString& suggested) {
        app::Tasks::Spawn(Page, System.PickFileToSave(Page, app::FilePick{QStringLiteral("Save"), {}, suggested}),
                          std::function<void(QString)>([](QString) {}));
        return Shown<QFileDialog>();
    };
    const auto nameBox = [](QFileDialog* dialog) {
        return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    };

    // The suggestion is taken apart: its directory becomes the picker's folder and "Line1.log"
    // goes into the name box.
    auto* dialog = ask(QDir(disk.path()).filePath(QStringLiteral("Line1.log")));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().canonicalPath(), QDir(disk.path()).canonicalPath());
    ASSERT_NE(nameBox(dialog), nullptr);
    EXPECT_EQ(nameBox(dialog)->text(), QStringLiteral("Line1.log"));
    dialog->reject();
    ASSERT_TRUE(WaitFor([&] { return Page->findChild<QFileDialog*>() == nullptr; }));

    // "Downloads" was never created under the temporary directory, so the picker falls back to
    // home and keeps only the file name.
    dialog = ask(QDir(disk.path()).filePath(QStringLiteral("Downloads/Line1.log")));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->directory().canonicalPath(), QDir::home().canonicalPath());
    ASSERT_NE(nameBox(dialog), nullptr);
    EXPECT_EQ(nameBox(dialog)->text(), QStringLiteral("Line1.log"));
    dialog->reject();
}

TEST(ExportedFiles, TheFilterNamesTheFilesInTheUsersLanguageAndKeepsQtsPattern)
{
    // The suffix comes with its dot, so ".mp4" becomes the pattern "*.mp4". Qt reads the pattern
    // from the parentheses, so only the words before them may change with the language.
    EXPECT_EQ(app::ExportedFilesFilter(QStringLiteral(".mp4")), QStringLiteral("Exported files (*.mp4)"));
    app::Texts::Install(QStringLiteral("ja"));
    EXPECT_EQ(app::ExportedFilesFilter(QStringLiteral(".log")), QStringLiteral("エクスポートしたファイル (*.log)"));
    app::Texts::Install(QStringLiteral("en"));
}

TEST_F(SystemDesktopTest, ANoteOfALongNameCoversNoMoreThanACornerOfTheWindow)
{
    QString spaced;
    // The piece has 15 characters, so the loop stops after 267 of them, at 4005: far more than
    // three lines of a note can hold.
    while (spaced.size() < 4000)
        spaced += QStringLiteral("Long line name ");
    // A name without spaces is broken inside its word rather than cut off at the note's edge.
    const QString unbroken = QStringLiteral("Bracketpressline").repeated(250) + QStringLiteral("End");
    // Nor has Japanese any spaces; full- and half-width letters stand side by side.
    const QString japanese =
        QString::fromUtf8("第2工場ﾌﾞﾚｰｷ組立ラインＡ").repeated(200) + QString::fromUtf8("最後の工程");
    for (const QString& name : {spaced, unbroken, japanese}) {
        System.Notify(Page, QStringLiteral("The project has been saved.\n") + name);
        QLabel* note = nullptr;
        // A note is a window of its own and no child of the page, so it is sought among the
        // top-level widgets, by the first word of its message.
        ASSERT_TRUE(WaitFor([&] {
            for (QWidget* shown : QApplication::topLevelWidgets())
                if (auto* label = qobject_cast<QLabel*>(shown);
                    label && label->isVisible() && label->text().startsWith("The"))
                    note = label;
            return note != nullptr;
        }));
        // Closes the note at the end of each pass, also when an assertion leaves the test. A note
        // left open starts with the same word and could be taken for the next one.
        const auto guard = qScopeGuard([&] { note->close(); });
        // The first line whole, the name in at most three lines with its ends kept, every line in sight.
        const QStringList lines = note->text().split(QLatin1Char('\n'));
        EXPECT_GE(lines.size(), 2);
        EXPECT_LE(lines.size(), 4);
        // Lines are trimmed before measuring, because a space left at a line break takes up width
        // without showing anything.
        for (const QString& line : lines)
            EXPECT_LE(note->fontMetrics().horizontalAdvance(line.trimmed()), note->contentsRect().width())
                << line.toStdString();
        // Four lines are the most allowed above, so five line spacings leave one to spare beside
        // the margins at top and bottom.
        EXPECT_LE(note->height(), 5 * note->fontMetrics().lineSpacing() + 2 * note->margin() + 4);
        EXPECT_EQ(lines.front(), QStringLiteral("The project has been saved."));
        EXPECT_TRUE(lines[1].startsWith(name.left(14))) << lines[1].toStdString();
        EXPECT_TRUE(note->text().endsWith(name.right(14))) << note->text().toStdString();
        // The ellipsis stands where the middle of the name was left out.
        EXPECT_TRUE(note->text().contains(QChar(0x2026)));
    }
}

TEST_F(SystemDesktopTest, TheButtonPressedInAMessageBoxIsReported)
{
    std::optional<app::MessageBox::Button> answer;
    const app::MessageBox box{QStringLiteral("Overwrite?"), QStringLiteral("OK"), {}, QStringLiteral("Cancel")};
    app::Tasks::Spawn(Page, System.Ask(Page, box),
                      std::function<void(app::MessageBox::Button)>([&](auto button) { answer = button; }));
    auto* dialog = Shown<QMessageBox>();
    ASSERT_NE(dialog, nullptr);
    QPushButton* ok = nullptr;
    // The button is found by its exact label; if none matches, ok stays null and the test stops
    // before the click.
    for (QAbstractButton* button : dialog->buttons())
        if (button->text() == QLatin1String("OK"))
            ok = qobject_cast<QPushButton*>(button);
    ASSERT_NE(ok, nullptr);
    ok->click();
    ASSERT_TRUE(WaitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, app::MessageBox::Button::Primary);
    EXPECT_TRUE(WaitFor([&] { return Page->findChild<QMessageBox*>() == nullptr; }));
}

TEST_F(SystemDesktopTest, ABoxWithLabelledValuesShowsThemAsAFormUnderItsHeading)
{
    std::optional<app::MessageBox::Button> answer;
    // Only the closing button has a label here, so "OK" must be reported as Close, while in the
    // test above the same word was the primary button. The answer follows the button's place in
    // the box, not its text.
    app::MessageBox box{.text = QStringLiteral("The paste was cancelled."),
                        .close = QStringLiteral("OK"),
                        .title = QStringLiteral("Paste checks"),
                        .fields = {{QStringLiteral("Text format"), QStringLiteral("Failed")},
                                   {QStringLiteral("Rows and required values"), QStringLiteral("-")}}};
    app::Tasks::Spawn(Page, System.Ask(Page, box),
                      std::function<void(app::MessageBox::Button)>([&](auto button) { answer = button; }));
    // Sought as a plain QDialog, which matches whatever dialog class is used to show the form.
    auto* dialog = Shown<QDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), box.title);
    auto* form = dialog->findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    // Asserted rather than expected, because the loop indexes the two fields of the box by form
    // row.
    ASSERT_EQ(form->rowCount(), 2);
    for (int row = 0; row < form->rowCount(); ++row) {
        const auto text = [&](QFormLayout::ItemRole role) {
            auto* label = qobject_cast<QLabel*>(form->itemAt(row, role)->widget());
            return label ? label->text() : QString();
        };
        EXPECT_EQ(text(QFormLayout::LabelRole), box.fields[row].first);
        EXPECT_EQ(text(QFormLayout::FieldRole), box.fields[row].second);
    }
    QPushButton* ok = nullptr;
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QLatin1String("OK"))
            ok = button;
    ASSERT_NE(ok, nullptr);
    ok->click();
    ASSERT_TRUE(WaitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, app::MessageBox::Button::Close);
}

} // namespace
} // namespace quorvik::testing
