/*
 * Drives the floor pane, its menus and its dialogs with synthetic mouse and keyboard events and
 * compares the views on the floor, the model objects and the JSON the layout is saved as. Notes
 * and modules put straight into the model get their views through Reload, after which a test
 * fetches the views again. The fixtures build on one another: Notes opens an empty project, and
 * Background and Links derive from it and look up a dialog of their own. Dialogs are found by the
 * name the host keeps them under and outlive closing, so one reference serves several openings.
 * The last three tests load the example projects instead and check view counts, edges and
 * overlaps.
 */
#include "app/controls/color_picker.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/outline_text_block.h"
#include "app/controls/texts.h"
#include "app/layout/elements/annotation_element.h"
#include "app/layout/elements/module_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/elements/text_block_hyperlink.h"
#include "app/layout/notes/about_dialog.h"
#include "app/layout/notes/annotation_attribute_dialog.h"
#include "app/layout/notes/layout_background_dialog.h"
#include "app/process/edit_hyperlink_dialog.h"
#include "app/shell/about.h"
#include "floor_fixture.h"
#include "models/document/document.h"

#include <QBuffer>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <sys/stat.h>

namespace quorvik::testing {
namespace {

using Json = models::Json;
using Piece = app::TextBlockHyperLink;
using Attr = app::TextBlockHyperLink::Attr;

/// The project file of each example that has one, by its folder's name.
std::vector<std::pair<QString, std::string>> exampleProjects()
{
    // A folder whose project.json cannot be opened is left out, so the result can be empty. A loop
    // over an empty list checks nothing, which is why one of the callers asserts that there are
    // examples before it starts.
    std::vector<std::pair<QString, std::string>> projects;
    // The macro must expand to a string literal, because it is joined to "/examples" at compile
    // time.
    const QDir examples(QStringLiteral(QUORVIK_SOURCE_DIR "/examples"));
    for (const QString& folder : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(examples.filePath(folder + QStringLiteral("/project.json")));
        if (file.open(QIODevice::ReadOnly))
            projects.emplace_back(folder, file.readAll().toStdString());
    }
    return projects;
}

// Cutting a note's text into plain pieces and addresses

TEST(TextBlockHyperLink, CutsTextIntoPlainPiecesAndWebAddresses)
{
    // The pieces of each case, put end to end, give back the input text unchanged: cutting drops
    // nothing, not even the blank between two addresses. An empty text gives no piece at all
    // rather than one empty piece.
    const struct
    {
        QString text;
        QList<Piece> pieces;
    } cases[] = {
        {"see https://ab.cd/e now",
         {{"see ", Attr::normalString}, {"https://ab.cd/e", Attr::URI}, {" now", Attr::normalString}}},
        // Case does not matter, and word characters of any script make a host.
        {"HTTP://WWW.EXAMPLE.COM", {{"HTTP://WWW.EXAMPLE.COM", Attr::URI}}},
        {"http://工場.example/a", {{"http://工場.example/a", Attr::URI}}},
        // A host needs a dot.
        {"http://localhost/x", {{"http://localhost/x", Attr::normalString}}},
        // The path stops at a character it does not allow.
        {"http://a.b/c#top", {{"http://a.b/c", Attr::URI}, {"#top", Attr::normalString}}},
        {"http://a.b https://c.d", {{"http://a.b", Attr::URI}, {" ", Attr::normalString}, {"https://c.d", Attr::URI}}},
        {"ftp://a.b/c", {{"ftp://a.b/c", Attr::normalString}}},
        {"no address", {{"no address", Attr::normalString}}},
        {"", {}},
    };
    for (const auto& example : cases) {
        // Puts the input text into the message of a failure, which would otherwise not tell the
        // cases of the table apart.
        SCOPED_TRACE(example.text.toStdString());
        EXPECT_EQ(Piece::CreateHyperLinkList(example.text), example.pieces);
    }
}

/// A floor of 50 x 50 cells at 20 pixels a cell and zoom 1.
class Notes : public FloorTest
{
protected:
    // No layout is added here, yet Layout() reads index 0: a fresh project must have its first
    // layout once Open has run.
    void SetUp() override { Open(MakeRef<models::Project>()); }

    // Looks the layout up through Project on each call, so it follows along when a test opens
    // another project.
    models::Layout& Layout() { return *Project->Layouts()[0]; }

    // Changes the model alone; the view appears with the next Reload. The position is in cells, so
    // x = 2 is shown at 2 * 20 = 40 pixels. Each note made here is named "A1", so tests tell
    // several notes apart by index and not by name.
    Ref<models::Annotation> AddNote(double x, double y, const std::string& text)
    {
        auto note = MakeRef<models::Annotation>();
        note->SetName(std::string("A1"));
        note->SetX(x);
        note->SetY(y);
        note->SetText(text);
        Layout().Annotations().Add(note);
        return note;
    }

    // Views fetched before this call must not be used after it; ask NoteView() again, as the icon
    // test does.
    void Reload()
    {
        Pane->Reload(false);
        Settle();
    }

    app::AnnotationElement* NoteView(int index = 0) const { return Pane->GetAnnotationElements().at(index); }

    // H is the extent along x and V the extent along y. The result is a point on the floor, as the
    // mouse helpers take it, and not one relative to the view.
    QPointF Centre(const app::FloatingContent& view) const { return {view.X + view.H / 2, view.Y + view.V / 2}; }

    // Gives null while no such dialog is hosted, and also when the frame holds another kind of
    // content, since qobject_cast passes null on. A closed dialog may still be found, so
    // visibility has to be asked of its frame.
    app::AnnotationAttributeDialog* Dialog() const
    {
        auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted("MyAnnotationAttributeDialog"));
        return frame ? qobject_cast<app::AnnotationAttributeDialog*>(frame->Content()) : nullptr;
    }

    // Qt emits activated for a choice by the user but not for setCurrentIndex, so the signal is
    // sent by hand to make the dialog take this for a real pick.
    static void Pick(QComboBox& box, int index)
    {
        box.setCurrentIndex(index);
        Q_EMIT box.activated(index);
    }

    // The pickers keep each colour as a "#AARRGGBB" string in the item data, alpha first. Notes
    // store theirs as decimal "A,R,G,B", so the two forms cannot be compared directly.
    static int IndexOfColor(const QComboBox& box, const QString& hex)
    {
        for (int i = 0; i < box.count(); ++i)
            if (box.itemData(i).toString().compare(hex, Qt::CaseInsensitive) == 0)
                return i;
        // A colour that is not offered gives -1, which Pick would turn into an empty selection.
        return -1;
    }

    // Reads the first note of the layout and returns a copy, so a test has to call it again to see
    // a later change.
    Json SavedNote() { return SavedLayout()["annotations"][0]; }
};

// A note that still has a separate address gets it appended to its text as a second line when the
// floor is loaded, and the field itself disappears from what is saved.
TEST_F(Notes, AnOldAddressJoinsTheTextAndIsShownAsALinkThatOpensWithAClick)
{
    const auto note = AddNote(2, 3, "Manual");
    note->SetUrl(std::string("https://docs.example.com/press"));
    Reload();

    app::AnnotationElement* view = NoteView();
    // The cells times the pixels per cell: 2 * 20 = 40 and 3 * 20 = 60.
    EXPECT_EQ(view->X, 40);
    EXPECT_EQ(view->Y, 60);
    const QTextDocument& text = view->AnnotationText();
    ASSERT_EQ(text.blockCount(), 2);
    EXPECT_EQ(text.firstBlock().text(), QStringLiteral("Manual"));
    EXPECT_EQ(text.lastBlock().text(), QStringLiteral("https://docs.example.com/press"));
    const Json saved = SavedNote();
    // In the saved text the two lines are parted by a carriage return and a line feed, while the
    // document on the floor holds them as two blocks.
    EXPECT_EQ(saved["text"], "Manual\r\nhttps://docs.example.com/press");
    EXPECT_FALSE(saved.contains("url"));

    // A click on the address opens it; a click on the word opens nothing.
    const QPointF link(view->X + app::AnnotationElement::Padding + 4,
                       view->Y + view->V - app::AnnotationElement::Padding - 4);
    // LinkAt takes the view's own coordinates and the point is one of the floor, hence the
    // mapping. The point lies 4 pixels inside the padding at the lower left, on the last line.
    // Asserting it first keeps a missed address from looking like a click that failed to open it.
    ASSERT_FALSE(view->LinkAt(view->mapFromScene(link)).isEmpty());
    // This point is at the upper left, on the word "Manual". It has to be clicked before the
    // address, while the list of opened addresses is still empty.
    ClickOnFloor({view->X + app::AnnotationElement::Padding + 2, view->Y + app::AnnotationElement::Padding + 4});
    EXPECT_TRUE(Desktop().openedUrls.isEmpty());
    ClickOnFloor(link);
    ASSERT_EQ(Desktop().openedUrls.size(), 1);
    EXPECT_EQ(Desktop().openedUrls[0], QUrl(QStringLiteral("https://docs.example.com/press")));
    // A click is no drag: the note stays where it was.
    EXPECT_EQ(saved["x"], 2);
}

TEST_F(Notes, ANoteWithoutColoursOrSizeIsClearBlackAtSixteenAndAnIconNoteShowsOnlyItsIcon)
{
    AddNote(1, 1, "Text");
    Reload();
    app::AnnotationElement* view = NoteView();
    EXPECT_TRUE(view->VisibilityAnnotation);
    EXPECT_FALSE(view->VisibilityIcon);
    EXPECT_EQ(view->AnnotationText().defaultFont().pixelSize(), 16);
    // The colour sits on the characters and not on the view, so it is read from the first run of
    // text. Black with alpha 160 stands in for the absent colour.
    const QTextCharFormat format = view->AnnotationText().firstBlock().begin().fragment().charFormat();
    EXPECT_EQ(format.foreground().color(), QColor(0, 0, 0, 160));

    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    auto icon = MakeRef<models::IconData>();
    icon->Type = -1;
    icon->Name = "Warning";
    icon->Data = Bytes(png.begin(), png.end());
    Project->SetIconList(MakeRef<models::IconCatalogue>(models::IconCatalogue{icon}));
    // The note refers to its icon by name, which must equal the Name of an entry in the project's
    // icon list.
    Layout().Annotations()[0]->SetIcon(std::string("Warning"));
    Reload();
    view = NoteView();
    EXPECT_FALSE(view->VisibilityAnnotation);
    EXPECT_TRUE(view->VisibilityIcon);
    EXPECT_FALSE(view->IconImage.isNull());
    // The width is 20 pixels plus the padding on both sides, although the picture is 8 pixels
    // wide: the picture's own size does not set it.
    EXPECT_EQ(view->H, 20 + 2 * app::AnnotationElement::Padding);
}

TEST_F(Notes, TheCanvasMenuMakesANoteAtThePointAndOpensItsDialogWhichWritesTheTextOnClosing)
{
    RightClick({100, 60});
    ASSERT_TRUE(Choose("LayoutCanvas__Annotation"));
    ASSERT_EQ(Layout().Annotations().Count(), 1);
    // The counter has moved to 1 with the first note, which is named "A1"; the second one below
    // becomes "A2".
    EXPECT_EQ(Pane->annotationIndex, 1);
    Json saved = SavedNote();
    EXPECT_EQ(saved["name"], "A1");
    // The clicked point becomes cells: 100 / 20 = 5 and 60 / 20 = 3.
    EXPECT_EQ(saved["x"], 5);
    EXPECT_EQ(saved["y"], 3);

    app::AnnotationAttributeDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Frame().isVisible());
    EXPECT_EQ(dialog->MyAnnotationElement(), NoteView());
    // The box shows the default size although the note stores none; the check for absent keys
    // further down proves that showing it does not write it.
    EXPECT_EQ(Named<QComboBox>(dialog, "CBox_FontSize")->currentText(), QStringLiteral("16"));
    Named<QPlainTextEdit>(dialog, "MessageBox")->setFocus();
    QTest::keyClicks(Named<QPlainTextEdit>(dialog, "MessageBox"), QStringLiteral("Oil <b>here</b> & there"));
    // Typing alone does not reach the model. The fallback value lets an absent text and an empty
    // one both pass here.
    EXPECT_EQ(SavedNote().value("text", std::string()), "");
    // Closing the frame is what writes the typed text to the note, so the saved JSON is read again
    // afterwards.
    dialog->Frame().ClosedWindow();
    Settle();
    EXPECT_FALSE(dialog->Frame().isVisible());
    saved = SavedNote();
    EXPECT_EQ(saved["text"], "Oil <b>here</b> & there");
    // Nothing but the text was chosen, so the note keeps the defaults as absent values.
    for (const char* key : {"size", "color", "bgcolor", "icon"})
        EXPECT_FALSE(saved.contains(key)) << key;
    // The text is shown as written, never as markup.
    EXPECT_EQ(NoteView()->AnnotationText().toPlainText(), QStringLiteral("Oil <b>here</b> & there"));

    // A second note gets the next name; a double click opens the first note's dialog again.
    RightClick({300, 300});
    ASSERT_TRUE(Choose("LayoutCanvas__Annotation"));
    EXPECT_EQ(Layout().Annotations()[1]->Name(), std::string("A2"));
    Dialog()->Frame().ClosedWindow();
    Settle();
    // The mouse functions of QTest need a point of the view widget, so the note's centre on the
    // floor goes through At first.
    const QPoint first = At(Centre(*NoteView(0)));
    QTest::mouseDClick(View(), Qt::LeftButton, {}, first);
    Settle();
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->Frame().isVisible());
    // Compares the objects themselves: the dialog must have switched from the second note back to
    // the first.
    EXPECT_EQ(Dialog()->MyAnnotation().Get(), Layout().Annotations()[0].Get());
    EXPECT_EQ(Named<QPlainTextEdit>(Dialog(), "MessageBox")->toPlainText(), QStringLiteral("Oil <b>here</b> & there"));
}

TEST_F(Notes, SizesAndColoursAreStoredAsPickedAndTheDefaultsAsAbsent)
{
    // The alpha comes first, so this is black at alpha 160, the same colour a note without one is
    // shown in.
    AddNote(1, 1, "Note")->SetColor(std::string("160,0,0,0"));
    Reload();
    Host->ToggleAnnotationAttribute(NoteView());
    app::AnnotationAttributeDialog& dialog = *Dialog();
    const auto note = Layout().Annotations()[0];

    Pick(*Named<QComboBox>(dialog, "CBox_FontSize"),
         static_cast<int>(app::AnnotationAttributeDialog::FontSizeList().indexOf("18")));
    // A pick is written to the note at once, without waiting for the dialog to close as the text
    // does.
    EXPECT_EQ(note->Size(), std::string("18"));
    EXPECT_EQ(NoteView()->AnnotationText().defaultFont().pixelSize(), 18);
    // Red as background takes the font colour's alpha.
    Pick(*Named<app::ComboBoxColorPicker>(dialog, "Background_Color"),
         IndexOfColor(*Named<app::ComboBoxColorPicker>(dialog, "Background_Color"), "#FFFF0000"));
    // The picker's red is opaque, "#FFFF0000", but the stored alpha is 160, taken from the font
    // colour "160,0,0,0".
    EXPECT_EQ(note->Bgcolor(), std::string("160,255,0,0"));
    dialog.CloseWindow();
    EXPECT_EQ(note->Size(), std::string("18"));
    EXPECT_EQ(note->Bgcolor(), std::string("160,255,0,0"));
    EXPECT_EQ(note->Color(), std::string("160,0,0,0"));

    // The dialog was closed but not destroyed, so the reference taken above still names the one
    // that opens now.
    Host->ToggleAnnotationAttribute(NoteView());
    Pick(*Named<QComboBox>(dialog, "CBox_FontSize"),
         static_cast<int>(app::AnnotationAttributeDialog::FontSizeList().indexOf("16")));
    Pick(*Named<app::ComboBoxColorPicker>(dialog, "Background_Color"),
         IndexOfColor(*Named<app::ComboBoxColorPicker>(dialog, "Background_Color"), "#00FFFFFF"));
    // The fully transparent entry is stored with an empty alpha field in front of the first comma
    // for as long as the dialog is open.
    EXPECT_EQ(note->Bgcolor(), std::string(",255,255,255"));
    Pick(*Named<app::ComboBoxColorPicker>(dialog, "Font_Color"),
         IndexOfColor(*Named<app::ComboBoxColorPicker>(dialog, "Font_Color"), "#FF000000"));
    // Closing turns values that equal the defaults into absent ones: size 16, the transparent
    // background and the black font. Before this call the background was still stored as a string.
    dialog.CloseWindow();
    EXPECT_FALSE(note->Size());
    EXPECT_FALSE(note->Bgcolor());
    EXPECT_FALSE(note->Color());
}

// None of these values can be selected in the dialog. Closing must therefore write back just what
// the user picked, and not what the controls happen to show, or the note would lose them.
TEST_F(Notes, OpeningAndClosingTheDialogKeepsAColourAndAnIconThatThePickersDoNotOffer)
{
    const auto note = AddNote(1, 1, "Note");
    note->SetBgcolor(std::string("255,1,2,3"));
    note->SetColor(std::string("80,4,5,6"));
    note->SetIcon(std::string("Gone"));
    note->SetSize(std::string("17"));
    Reload();
    Host->ToggleAnnotationAttribute(NoteView());
    app::AnnotationAttributeDialog& dialog = *Dialog();
    // The box is checked because the note names an icon, even though this project was given none
    // called "Gone".
    EXPECT_TRUE(Named<QCheckBox>(dialog, "Check_Icon")->isChecked());
    // Size 17 is not in the list, so nothing is selected; the stored size must survive that empty
    // selection.
    EXPECT_EQ(Named<QComboBox>(dialog, "CBox_FontSize")->currentIndex(), -1);
    dialog.CloseWindow();
    EXPECT_EQ(note->Bgcolor(), std::string("255,1,2,3"));
    EXPECT_EQ(note->Color(), std::string("80,4,5,6"));
    EXPECT_EQ(note->Icon(), std::string("Gone"));
    EXPECT_EQ(note->Size(), std::string("17"));

    // Unchecking the icon is a choice: the note shows its text again.
    Host->ToggleAnnotationAttribute(NoteView());
    QTest::mouseClick(Named<QCheckBox>(dialog, "Check_Icon"), Qt::LeftButton);
    EXPECT_FALSE(Named<QComboBox>(dialog, "CBox_Icon")->isEnabled());
    dialog.CloseWindow();
    EXPECT_FALSE(note->Icon());
    EXPECT_TRUE(NoteView()->VisibilityAnnotation);
}

TEST_F(Notes, ADraggedNoteStaysOnTheFloorAndItsMenuDeletesIt)
{
    AddNote(2, 2, "Keep me");
    Reload();
    app::AnnotationElement* view = NoteView();
    const double width = view->H;
    // 2000 pixels are far more than the floor is wide (50 * 20 = 1000), so the drag is bound to
    // reach the right edge.
    DragOnFloor(Centre(*view), Centre(*view) + QPointF(2000, 0));
    // The note stops where its right side touches the edge of the floor, not where its left side
    // does.
    EXPECT_DOUBLE_EQ(view->X, Pane->GridSize_W - width);
    // The model keeps cells rounded to two decimals. A note 92.5 pixels wide would stop at 907.5
    // pixels, which is 45.375 cells and is stored as 45.38. The view itself keeps the unrounded
    // pixels.
    EXPECT_DOUBLE_EQ(Layout().Annotations()[0]->X(), std::round((Pane->GridSize_W - width) / 20 * 100) / 100);
    EXPECT_EQ(Layout().Annotations()[0]->Y(), 2);

    const QPointF at = Centre(*view);
    Move(at);
    const QPoint point = At(at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, point, View()->mapToGlobal(point));
    QApplication::sendEvent(View(), &request);
    Settle();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // A single entry shows that this is the note's own menu and not the one of the canvas below
    // it.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), app::Texts::Get("AnnotationElement__DeleteAnnotation"));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions()[0]).center());
    Settle();
    EXPECT_TRUE(Layout().Annotations().IsEmpty());
    EXPECT_TRUE(Pane->GetAnnotationElements().empty());
    // The fallback array lets a missing key and an empty list both count as no notes.
    EXPECT_TRUE(SavedLayout().value("annotations", Json::array()).empty());
}

// While a transport's stops are being picked on the floor, a note keeps still and offers neither its dialog nor
// its menu.
TEST_F(Notes, ANoteIsLeftAloneWhileTheTransportWorkDialogIsShown)
{
    AddNote(2, 2, "Keep me");
    Reload();
    // An empty widget is enough: what matters to the notes is that something visible is hosted
    // under this name.
    auto* picking = new QWidget;
    Host->HostDialog(picking, QStringLiteral("MyTransportWork"), app::DialogKind::Floating);
    Host->ShowHosted(picking, true);
    Settle();
    // Without this the checks below would run against a floor in its ordinary state, where a note
    // can be dragged.
    ASSERT_TRUE(Host->IsVisibleTransportWork());
    app::AnnotationElement* view = NoteView();
    const QPointF centre = Centre(*view);

    // The drag would move the note by 5 and 3 cells if it were allowed, well beyond any rounding.
    DragOnFloor(centre, centre + QPointF(100, 60));
    EXPECT_EQ(view->X, 40);
    EXPECT_EQ(view->Y, 40);
    EXPECT_EQ(SavedNote()["x"], 2);
    EXPECT_EQ(SavedNote()["y"], 2);

    QTest::mouseDClick(View(), Qt::LeftButton, {}, At(centre));
    Settle();
    // Both outcomes are right: the dialog was never made, or it exists and is hidden.
    EXPECT_TRUE(Dialog() == nullptr || !Dialog()->Frame().isVisible());

    RightClick(centre);
    // A menu may still open at this point, but it must not offer to delete the note.
    EXPECT_FALSE(MenuTexts().contains(app::Texts::Get("AnnotationElement__DeleteAnnotation")));
    CloseMenu();
    EXPECT_EQ(Layout().Annotations().Count(), 1);
}

// Module boxes

TEST_F(Notes, AModuleIsABoxOfItsLayoutsSizeNamedInTheCanvasMenuAndOneWithoutALayoutHasNone)
{
    const auto yard = Project->Layouts().AddNew("Yard");
    yard->SetSize(std::string("50,30"));
    const auto press = Project->Modules().AddNew("Press");
    press->SetLayout(yard.Get());
    press->SetX(3);
    press->SetY(4);
    auto pressProject = MakeRef<models::Project>(std::string("Press line"));
    pressProject->SetId(42);
    press->SetProject(pressProject);
    // No layout of this project belongs to the value 7, so this module gets no box and no entry in
    // the menu; both counts below stay at 1.
    Project->Modules().AddNew("Nowhere")->SetLayoutValue(7);
    Layout().Extended()["fontHeight"] = 2;
    Reload();

    ASSERT_EQ(Pane->ModuleElements.size(), 1);
    const app::ModuleElement& box = *Pane->ModuleElements[0];
    // The position is the module's, 3 * 20 = 60 and 4 * 20 = 80. The size is that of the layout it
    // shows, 50 * 20 = 1000 by 30 * 20 = 600.
    EXPECT_EQ(box.X, 60);
    EXPECT_EQ(box.Y, 80);
    EXPECT_EQ(box.H, 1000);
    EXPECT_EQ(box.V, 600);
    EXPECT_EQ(box.DisplayName()->Text(), QStringLiteral("Press"));
    EXPECT_EQ(box.DisplayName()->FontSize(), 24);

    RightClick({60, 80});
    const QStringList texts = MenuTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.back(), app::Texts::Get("LayoutCanvas__ModuleOperation"));
    // The entry for modules comes last and opens a submenu with one action for the box under the
    // pointer, named after the module and its project with a dot between them.
    QMenu* modules = Pane->LastMenu()->actions().back()->menu();
    ASSERT_NE(modules, nullptr);
    ASSERT_EQ(modules->actions().size(), 1);
    EXPECT_EQ(modules->actions()[0]->text(), QStringLiteral("Press.Press line"));
    CloseMenu();
    // On the floor below the box.
    RightClick({60, 800});
    // The box ends at 80 + 600 = 680 pixels, so a click at 800 misses it.
    EXPECT_NE(MenuTexts().back(), app::Texts::Get("LayoutCanvas__ModuleOperation"));
    CloseMenu();

    // A size that is not a number gives no width.
    yard->SetSize(std::string("x,30"));
    Reload();
    // The box is still there, so the bad number costs the module its width and not its view.
    EXPECT_EQ(Pane->ModuleElements[0]->H, 0);
}

TEST_F(Notes, AModuleNameWiderThanItsBoxEndsInAnEllipsisInTheCorner)
{
    // A module of a layout two cells wide: a box of 40 pixels.
    const auto bench = Project->Layouts().AddNew("Bench");
    bench->SetSize(std::string("2,2"));
    const auto module = Project->Modules().AddNew("Press line north");
    module->SetLayout(bench.Get());
    const auto yard = Project->Layouts().AddNew("Yard");
    yard->SetSize(std::string("50,30"));
    Project->Modules().AddNew("Press line south")->SetLayout(yard.Get());
    Reload();

    ASSERT_EQ(Pane->ModuleElements.size(), 2);
    const QString shown = Pane->ModuleElements[0]->CornerName();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Taking off the last character, the ellipsis, must leave a beginning of the real name;
    // nothing is changed or left out in the middle.
    EXPECT_TRUE(QStringLiteral("Press line north").startsWith(shown.chopped(1))) << shown.toStdString();
    // This module's box is 50 * 20 = 1000 pixels wide, so its name fits and is shown whole.
    EXPECT_EQ(Pane->ModuleElements[1]->CornerName(), QStringLiteral("Press line south"));
}

// The floor's picture

class Background : public Notes
{
protected:
    // Hides the Dialog() of Notes, which looks for the note dialog. The function is not virtual,
    // so the class a call is made from decides which of the two runs.
    app::LayoutBackgroundDialog* Dialog() const
    {
        auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted("MyLayoutBackground"));
        return frame ? qobject_cast<app::LayoutBackgroundDialog*>(frame->Content()) : nullptr;
    }

    /// Opens the dialog from the canvas menu.
    app::LayoutBackgroundDialog& OpenDialog()
    {
        // EXPECT is used because ASSERT leaves the function without a value and so needs one that
        // returns void. The dialog is dereferenced right after, so the menu entry must have opened
        // it.
        RightClick({500, 500});
        EXPECT_TRUE(Choose("LayoutPane__Menu_Background"));
        return *Dialog();
    }

    QString PictureFile(const QString& name, QSize size, const char* format)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = folder.filePath(name);
        // The format is passed along and not taken from the file's ending, so the two agree only
        // as far as the caller makes them.
        picture.save(path, format);
        return path;
    }

    // Selecting everything first makes the typed text replace the old one. The Tab key then leaves
    // the field, which ends the editing; the tests read the stored value after that.
    static void TypeInto(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    // Deletes the directory and the pictures in it when the test ends.
    QTemporaryDir folder;
};

TEST_F(Background, AChosenPictureIsStoredAsPngScaledToSpanTheFloorAtEveryZoomStep)
{
    Layout().SetSize(std::string("100,100"));
    Reload();
    app::LayoutBackgroundDialog& dialog = OpenDialog();
    EXPECT_TRUE(dialog.Frame().isVisible());
    EXPECT_FALSE(Named<QLineEdit>(dialog, "Ratio")->isEnabled());
    EXPECT_FALSE(Named<QPushButton>(dialog, "BtnDelete")->isEnabled());
    EXPECT_TRUE(Named<QPushButton>(dialog, "BtnChange")->isEnabled());

    // The path must be in the queue before the click, since the click is what asks for a file.
    Desktop().pickedPaths.enqueue(PictureFile("hall.jpg", {2000, 1000}, "JPG"));
    QTest::mouseClick(Named<QPushButton>(dialog, "BtnChange"), Qt::LeftButton);
    Settle();
    const Json saved = SavedLayout()["background"];
    // The picture has to span the floor: 2000 pixels over 100 units give 20 pixels a unit.
    EXPECT_EQ(saved["pixelMeter"], 20);
    EXPECT_EQ(saved["opacity"], 0.5);
    const Ptr<models::ImageInfo> image = Layout().Background().Get();
    ASSERT_TRUE(image && image->Data());
    // The chosen file is a JPG, but the stored bytes begin with the PNG signature, so the picture
    // was encoded anew and not copied from the file.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image->Data()->data()), 8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    // The expected text is built with the current locale, because the decimal sign differs from
    // one locale to the next.
    EXPECT_EQ(Named<QLineEdit>(dialog, "Ratio")->text(), QLocale().toString(20.0, 'f', 2));
    EXPECT_EQ(Named<QLineEdit>(dialog, "LeftPosition")->text(), QLocale().toString(0.0, 'f', 1));
    EXPECT_EQ(Named<QSlider>(dialog, "Opacity")->value(), 50);
    EXPECT_TRUE(Named<QLineEdit>(dialog, "Ratio")->isEnabled());
    for (int step = 0; step < 3; ++step) {
        SCOPED_TRACE(step);
        // Checked at the starting zoom and after one and two steps down; the floor's width differs
        // each time and the picture must follow.
        EXPECT_DOUBLE_EQ(Pane->BackImage->sceneBoundingRect().width(), Pane->GridSize_W);
        Pane->MenuDownScaleItem_Click();
        Settle();
    }

    // With two units a cell the floor is twice as wide, and so is the picture's share of a unit.
    Layout().SetCellSize(2.0);
    Desktop().pickedPaths.enqueue(PictureFile("hall.png", {2000, 1000}, "PNG"));
    QTest::mouseClick(Named<QPushButton>(dialog, "BtnChange"), Qt::LeftButton);
    Settle();
    const Ptr<models::ImageInfo> second = Layout().Background().Get();
    EXPECT_NE(second.Get(), image.Get());
    // The floor now measures 100 cells * 2 = 200 units, so 2000 pixels give 10 a unit.
    EXPECT_EQ(second->PixelMeter(), 10);

    // A file that is no picture, a pipe that no program writes to, or no choice at all, changes nothing; the pipe
    // does not keep the window waiting for a writer.
    QFile junk(folder.filePath("junk.png"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    const QString pipe = folder.filePath("pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    for (const QString& picked : {junk.fileName(), pipe, QString()}) {
        // For the empty name nothing is queued, which stands for a file dialog that was left
        // without a choice.
        if (!picked.isEmpty())
            Desktop().pickedPaths.enqueue(picked);
        QTest::mouseClick(Named<QPushButton>(dialog, "BtnChange"), Qt::LeftButton);
        Settle();
        // Compares the object and not its values: a picture that was replaced by an equal one
        // would fail too.
        EXPECT_EQ(Layout().Background().Get(), second.Get()) << picked.toStdString();
    }
}

TEST_F(Background, StepsAndTypedValuesStayWithinTheirLimitsAndRemovingTheImageDisablesTheFields)
{
    auto image = MakeRef<models::ImageInfo>();
    image->SetPixelMeter(1.02);
    image->SetLeft(5);
    image->SetOpacity(0.3);
    Layout().SetBackground(image);
    Reload();
    app::LayoutBackgroundDialog& dialog = OpenDialog();
    // The spy starts after the dialog has opened and counts the changes from here on.
    QSignalSpy changes(&dialog, &app::LayoutBackgroundDialog::OnChangeBackground);
    EXPECT_EQ(Named<QSlider>(dialog, "Opacity")->value(), 30);
    // Showing the values wrote nothing back.
    EXPECT_EQ(changes.count(), 0);

    QTest::mouseClick(Named<QToolButton>(dialog, "RatioDown"), Qt::LeftButton);
    // A step is 0.05, so going down would give 0.97. The value stays at 1.02 instead of stopping
    // at a limit in between: a step that leads out of the range is refused as a whole, and no
    // change is reported.
    EXPECT_EQ(image->PixelMeter(), 1.02);
    EXPECT_EQ(changes.count(), 0);
    QTest::mouseClick(Named<QToolButton>(dialog, "RatioUp"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(image->PixelMeter(), 1.07);
    EXPECT_EQ(changes.count(), 1);

    TypeInto(Named<QLineEdit>(dialog, "LeftPosition"), QLocale().toString(12.34));
    // Positions keep one decimal: 12.34 becomes 12.3 in the model, and the field is rewritten to
    // match.
    EXPECT_DOUBLE_EQ(image->Left(), 12.3);
    EXPECT_EQ(Named<QLineEdit>(dialog, "LeftPosition")->text(), QLocale().toString(12.3, 'f', 1));
    TypeInto(Named<QLineEdit>(dialog, "LeftPosition"), QStringLiteral("2000"));
    // 2000 is out of range. The old value is neither replaced nor cut to the limit, and the field
    // goes back to showing it.
    EXPECT_DOUBLE_EQ(image->Left(), 12.3);
    EXPECT_EQ(Named<QLineEdit>(dialog, "LeftPosition")->text(), QLocale().toString(12.3, 'f', 1));
    TypeInto(Named<QLineEdit>(dialog, "UpperPosition"), QStringLiteral("x"));
    EXPECT_EQ(image->Top(), 0);

    // Resets the spy, so that the count below belongs to the removal alone.
    changes.clear();
    QTest::mouseClick(Named<QPushButton>(dialog, "BtnDelete"), Qt::LeftButton);
    EXPECT_FALSE(Layout().Background());
    EXPECT_EQ(changes.count(), 1);
    for (QWidget* field : std::initializer_list<QWidget*>{
             Named<QLineEdit>(dialog, "Ratio"), Named<QToolButton>(dialog, "RatioUp"),
             Named<QLineEdit>(dialog, "LeftPosition"), Named<QToolButton>(dialog, "UpperPositionDown"),
             Named<QSlider>(dialog, "Opacity"), Named<QPushButton>(dialog, "BtnDelete")})
        EXPECT_FALSE(field->isEnabled());
    // Changing the picture must stay possible, or a layout without one could never get one from
    // here.
    EXPECT_TRUE(Named<QPushButton>(dialog, "BtnChange")->isEnabled());
    EXPECT_FALSE(SavedLayout().contains("background"));

    // The close button hides the dialog; the menu opens it again for the layout as it is now.
    dialog.Frame().ClosedWindow();
    EXPECT_FALSE(dialog.Frame().isVisible());
    Layout().SetBackground(image);
    OpenDialog();
    // The dialog was hidden while the layout got its picture back, so the fields must be set
    // afresh on opening and not left as they were.
    EXPECT_TRUE(Named<QLineEdit>(dialog, "Ratio")->isEnabled());
}

// Links of a station

TEST(EditHyperlinkDialog, TakesOnlyWebAddressesAndNamesALinkAfterItsAddress)
{
    for (const char* good : {"https://a/b", "http://example.com/x?y=1&z=%20#top", "shttp://a.b", "shttps://a"})
        EXPECT_TRUE(app::EditHyperlinkDialog::IsUrl(QString::fromUtf8(good))) << good;
    // A blank anywhere, a host in another script or a missing host rules the address out. Notes do
    // accept such a script in a host.
    for (const char* bad : {"", "ftp://a.b", "https://a b", "https://工場.jp", "file:///etc/passwd", "https://"})
        EXPECT_FALSE(app::EditHyperlinkDialog::IsUrl(QString::fromUtf8(bad))) << bad;
    // The name is the address without its scheme; a text that has none is taken whole.
    EXPECT_EQ(app::EditHyperlinkDialog::NameOfAddress("https://a/b"), QStringLiteral("a/b"));
    EXPECT_EQ(app::EditHyperlinkDialog::NameOfAddress("intranet"), QStringLiteral("intranet"));
}

class Links : public Notes
{
protected:
    void SetUp() override
    {
        // Must come first: it opens the project that Layout() and Host depend on.
        Notes::SetUp();
        station = Layout().Stations().AddNew("F1");
        // The dialog gets a pointer to the station's own list, so edits show up in the model
        // directly. The station is held as a member, which keeps that list alive during the test.
        Host->ToggleEditHyperlink(station, &station->Hyperlinks());
        dialog = DialogOf();
    }

    app::EditHyperlinkDialog* DialogOf() const
    {
        auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted("MyEditHyperlink"));
        return frame ? qobject_cast<app::EditHyperlinkDialog*>(frame->Content()) : nullptr;
    }

    /// Right-clicks a widget of the dialog and returns the menu that opened.
    QMenu* RightClickOn(QWidget* widget, QPoint at = {4, 4})
    {
        // The event goes straight to the widget, so it needs the position twice: relative to the
        // widget and on the screen.
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &request);
        Settle();
        // Null when no menu opened. ChooseIn dereferences what it is given, so a missing menu has
        // to be caught before that.
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    void ChooseIn(QMenu* menu, const char* textId)
    {
        for (QAction* action : menu->actions())
            if (action->text() == app::Texts::Get(textId)) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                Settle();
                // Leaves the loop at once, because choosing an action closes the menu whose
                // actions are being walked.
                return;
            }
        ADD_FAILURE() << textId;
    }

    static QStringList TextsOf(const QMenu& menu)
    {
        QStringList texts;
        // A separator becomes "-" and a disabled entry gets " (off)" at its end, so one comparison
        // covers order, grouping and state.
        for (QAction* action : menu.actions())
            texts << (action->isSeparator() ? QStringLiteral("-")
                                            : action->text() + (action->isEnabled() ? "" : " (off)"));
        return texts;
    }

    Ref<models::Station> station;
    app::EditHyperlinkDialog* dialog = nullptr;
};

TEST_F(Links, AnAddressIsStoredOnlyWhileItIsOneAndANamelessLinkIsNamedOnClosing)
{
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Frame().isVisible());
    QMenu* menu = RightClickOn(dialog);
    ASSERT_NE(menu, nullptr);
    // Off the rows there is no link to move or delete, so the menu has a single entry.
    EXPECT_EQ(TextsOf(*menu), QStringList{app::Texts::Get("EditHyperlinkDialog__New")});
    ChooseIn(menu, "EditHyperlinkDialog__New");
    ASSERT_EQ(station->Hyperlinks().Count(), 1);
    const Ref<models::Hyperlink> link = station->Hyperlinks()[0];

    app::ExTextBoxControl* address = dialog->HrefCell(0);
    address->TextBox()->setFocus();
    QTest::keyClicks(address->TextBox(), QStringLiteral("ftp://a.b"));
    // No beginning of this text is an address either, so nothing was stored at any keystroke; the
    // field is merely shaded as wrong.
    EXPECT_FALSE(link->Href);
    EXPECT_EQ(address->TextBox()->CurrentShade(), app::ExTextBox::Shade::Ng);
    address->TextBox()->clear();
    // Letter by letter the address is taken from the first text that is one.
    QTest::keyClicks(address->TextBox(), QStringLiteral("https:/"));
    EXPECT_FALSE(link->Href);
    QTest::keyClicks(address->TextBox(), QStringLiteral("/a"));
    EXPECT_EQ(link->Href, std::string("https://a"));
    QTest::keyClicks(address->TextBox(), QStringLiteral("/b"));
    EXPECT_EQ(link->Href, std::string("https://a/b"));
    QTest::keyClicks(address->TextBox(), QStringLiteral(" x"));
    // With the blank the text is no address any more, and the link keeps the last one that was.
    EXPECT_EQ(link->Href, std::string("https://a/b"));

    // A second link without an address stays nameless.
    ChooseIn(RightClickOn(dialog->HrefCell(0)->TextBox()), "EditHyperlinkDialog__New");
    ASSERT_EQ(station->Hyperlinks().Count(), 2);
    dialog->Frame().ClosedWindow();
    Settle();
    EXPECT_FALSE(dialog->Frame().isVisible());
    EXPECT_EQ(link->Name, std::string("a/b"));
    // An absent name and an empty one both count as nameless.
    EXPECT_FALSE(station->Hyperlinks()[1]->Name && !station->Hyperlinks()[1]->Name->empty());
}

TEST_F(Links, TheRowMenuAddsAfterTheRowMovesWithinTheListAndDeletesTheRightClickedRow)
{
    for (const char* name : {"one", "two"}) {
        auto link = MakeRef<models::Hyperlink>();
        link->Name = name;
        link->Href = std::string("https://") + name + ".example";
        station->Hyperlinks().Add(link);
    }
    // The links were added behind the dialog's back, so its rows have to be built again before a
    // cell can be asked for.
    dialog->ShowHyperLink();
    Settle();
    const auto names = [&] {
        QStringList list;
        // A link without a name is listed as "-", which is how the new row shows up below.
        for (const auto& link : station->Hyperlinks())
            list << QString::fromStdString(link->Name.value_or("-"));
        return list;
    };

    QMenu* menu = RightClickOn(dialog->NameCell(0)->TextBox());
    ASSERT_NE(menu, nullptr);
    // The first row cannot move up, so that entry is disabled but still listed.
    EXPECT_EQ(TextsOf(*menu), (QStringList{app::Texts::Get("EditHyperlinkDialog__New"), "-",
                                           app::Texts::Get("EditHyperlinkDialog__MoveUp") + " (off)",
                                           app::Texts::Get("EditHyperlinkDialog__MoveDown"), "-",
                                           app::Texts::Get("EditHyperlinkDialog__Delete")}));
    ChooseIn(menu, "EditHyperlinkDialog__New");
    EXPECT_EQ(names(), (QStringList{"one", "-", "two"}));
    // The row clicked is "two" at index 2; it changes places with the nameless one above it.
    ChooseIn(RightClickOn(dialog->NameCell(2)->TextBox()), "EditHyperlinkDialog__MoveUp");
    EXPECT_EQ(names(), (QStringList{"one", "two", "-"}));
    menu = RightClickOn(dialog->NameCell(2)->TextBox());
    // Separators count as actions: New is 0, the separator 1, MoveUp 2 and MoveDown 3. The last
    // row cannot move down.
    EXPECT_FALSE(menu->actions()[3]->isEnabled());
    ChooseIn(menu, "EditHyperlinkDialog__Delete");
    EXPECT_EQ(names(), (QStringList{"one", "two"}));
    ChooseIn(RightClickOn(dialog->HrefCell(0)->TextBox()), "EditHyperlinkDialog__MoveDown");
    EXPECT_EQ(names(), (QStringList{"two", "one"}));
    // Renaming writes through.
    dialog->NameCell(1)->TextBox()->setFocus();
    // No Tab follows, so the name is written while typing and not on leaving the field.
    QTest::keyClicks(dialog->NameCell(1)->TextBox(), QStringLiteral("!"));
    EXPECT_EQ(station->Hyperlinks()[1]->Name, std::string("one!"));
}

TEST_F(Notes, TheAboutBoxShowsTheBuildsNameVersionAndCompanyCentredOnThePane)
{
    auto* about = new app::AboutDialog(Host);
    about->Frame().show();
    Settle();
    const app::About build;
    EXPECT_EQ(Named<QLabel>(about, "Product_Name")->text(), build.Title);
    EXPECT_EQ(Named<QLabel>(about, "Assembly_Version")->text(), " Version " + build.Version);
    EXPECT_EQ(Named<QLabel>(about, "Company_Name")->text(), build.Company);
    const QRect frame = about->Frame().geometry();
    // One pixel of tolerance covers the rounding of the halves to whole pixels.
    EXPECT_NEAR(frame.center().x(), Host->width() / 2, 1);
    EXPECT_NEAR(frame.center().y(), Host->height() / 2, 1);
    // Its close button leaves it where it is.
    about->Frame().ClosedWindow();
    EXPECT_TRUE(about->Frame().isVisible());
}

TEST_F(Notes, EveryExampleOpensOnTheFloorWithAViewPerStationAndNote)
{
    const std::vector<std::pair<QString, std::string>> examples = exampleProjects();
    ASSERT_FALSE(examples.empty());
    for (const auto& [folder, text] : examples) {
        SCOPED_TRACE(folder.toStdString());
        // The pane of the project opened before must go first. Open then has to set Host again, or
        // the next round would delete it twice.
        delete Host;
        EXPECT_NO_THROW(Open(models::Project::Load(text)));
        EXPECT_EQ(Pane->StationElements.size(), Layout().Stations().Count());
        EXPECT_EQ(Pane->AnnotationElements.size(), Layout().Annotations().Count());
    }
}

TEST_F(Notes, NothingOfAnExampleIsCutAtTheFloorsEdgesWhenFittedOrAtFullSize)
{
    for (const auto& [folder, text] : exampleProjects()) {
        SCOPED_TRACE(folder.toStdString());
        delete Host;
        Open(models::Project::Load(text));
        // At full size the view can scroll to every view and its name: the scene holds them all.
        const QRectF scene = Pane->Scene->sceneRect();
        // The children's rectangle leaves out the item's own, so both are united; names are
        // children and may reach past the box.
        for (const QGraphicsItem* item : Pane->LayoutCanvas->childItems())
            EXPECT_TRUE(scene.contains(item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect())));
        // Fits the floor to the window. From here on sizes are compared in pixels of the viewport
        // and no longer in the scene.
        Pane->ButtonRefresh_Tapped();
        Settle();
        const QRect view(QPoint(0, 0), Pane->Scroller()->viewport()->size());
        for (const app::StationElement* station : Pane->GetStationElements())
            EXPECT_TRUE(view.contains(Pane->Scroller()
                                          ->mapFromScene(station->mapRectToScene(station->childrenBoundingRect()))
                                          .boundingRect()))
                << station->MyStation()->Name().value_or("");
    }
}

TEST_F(Notes, NoPortNameOfAnExampleCoversItsStationsName)
{
    for (const auto& [folder, text] : exampleProjects()) {
        SCOPED_TRACE(folder.toStdString());
        delete Host;
        Open(models::Project::Load(text));
        // At full size and fitted to the view, where glyphs and names keep their size but the boxes do not.
        for (const bool fitted : {false, true}) {
            // The full-size pass has to run first, because fitting changes the pane for good
            // within this round.
            if (fitted) {
                Pane->ButtonRefresh_Tapped();
                Settle();
            }
            for (const app::StationElement* station : Pane->GetStationElements()) {
                const app::OutlineTextBlock* name = station->DisplayName();
                // Name and port have different parents, so both rectangles are brought into the
                // scene before they are compared.
                const QRectF letters = name->mapRectToScene(name->boundingRect());
                // The port's name reaches past its glyph where it is long.
                for (const app::PortElement* port : Pane->GetPortElements(station))
                    for (const QRectF& glyph : {port->boundingRect(), port->NameRect()})
                        EXPECT_FALSE(port->mapRectToScene(glyph).intersects(letters))
                            << port->MyPort()->Name().value_or("") << " on "
                            << station->MyStation()->Name().value_or("") << (fitted ? " fitted" : "");
            }
        }
    }
}

} // namespace
} // namespace quorvik::testing
