/*
 * Puts floating dialogs and their team lists on real widgets, drives them with simulated mouse and
 * keyboard input, and compares the resulting geometry, focus, colours and check marks with fixed
 * numbers. One fixture opens a dialog on a pane of 800 by 600 before each test, and a second one
 * builds on it with a small tree of teams. A change is mostly followed by Settle before anything
 * is measured, so that a late layout does not spoil the numbers. Tests that switch the default
 * locale or the installed texts put them back, because both are shared by the whole process.
 */
#include "app/controls/color_picker.h"
#include "app/controls/dialog_bases.h"
#include "app/controls/texts.h"
#include "models/document/masters/masters.h"
#include "models/document/project.h"
#include "support/widgets/widget_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvik::app {
namespace {

// Adds nothing but the inherited constructors, so the tests below exercise the behaviour of the
// base alone.
class Dialog : public AbstractAttributeSubDialog
{
public:
    using AbstractAttributeSubDialog::AbstractAttributeSubDialog;
};

// Each test starts from the same open dialog, its frame at (100, 100) in the pane. Many expected
// values are derived from these numbers, so changing the pane's size or the start position means
// recomputing them.
class DialogTest : public testing::WidgetFixture
{
protected:
    DialogTest()
    {
        pane = Show(new QWidget(), QSize(800, 600));
        dialog = new Dialog(pane);
        // The dialog is empty, so this minimum is what gives its frame a predictable extent.
        dialog->setMinimumSize(200, 160);
        dialog->Frame().move(100, 100);
        dialog->show();
        Settle();
    }

    QWidget* pane = nullptr;
    Dialog* dialog = nullptr;
};

// The drag points are in the title bar's coordinates, so a drag moves the frame by their
// difference. Going right by 1980 would put the frame at 100 + 1980 = 2080, but it is held at 776,
// where 24 pixels still show. Going left it stops at 0, with its left edge on the pane's.
TEST_F(DialogTest, ADialogDraggedByItsTitleKeepsTwentyFourPixelsInside)
{
    DialogFloatingContent& frame = dialog->Frame();
    frame.Boundary = DialogFloatingBoundary::Parent;
    Drag(frame.TitleBar(), QPoint(20, 10), QPoint(2000, 10));
    EXPECT_EQ(frame.x(), 800 - 24);
    Drag(frame.TitleBar(), QPoint(20, 10), QPoint(-3000, 10));
    EXPECT_EQ(frame.x(), 0);

    // The two sideways drags left the frame at a height of 100. Without a boundary the drag of -50
    // - 10 = -60 is carried out in full and ends at 40.
    frame.Boundary = DialogFloatingBoundary::None;
    Drag(frame.TitleBar(), QPoint(20, 10), QPoint(20, -50));
    EXPECT_EQ(frame.y(), 40);
    EXPECT_DOUBLE_EQ(frame.Y, 40);
}

TEST_F(DialogTest, ADialogPutInTheCornerOfAPaneTooSmallForItKeepsItsTitleInSight)
{
    // In the corner of the pane it stands on, its bottom right corner on the pane's.
    DialogFloatingContent& frame = dialog->Frame();
    // The frame's geometry is in the pane's coordinates and the pane's own rectangle starts at (0,
    // 0), so the two corners can be compared directly.
    frame.RePositionSetUp();
    EXPECT_EQ(frame.geometry().bottomRight(), pane->rect().bottomRight());
    EXPECT_EQ(QPointF(frame.X, frame.Y), QPointF(frame.pos()));
    // Taller than the pane can hold, it stands at the pane's top instead, with its title bar and its close button in
    // sight, and hangs over the bottom.
    dialog->setMinimumSize(300, 700);
    // Takes the new minimum into the frame at once. The check after it makes sure that the frame
    // really is taller than 600, as the case below would prove nothing otherwise.
    frame.adjustSize();
    ASSERT_GT(frame.height(), pane->height());
    frame.RePositionSetUp();
    // Aligning the bottom edges would give a top of 600 minus at least 700, so -100 or less, and
    // push the title bar out of the pane. The top is held at 0 while the right edges still meet.
    EXPECT_EQ(frame.pos(), QPoint(pane->width() - frame.width(), 0));
    EXPECT_EQ(QPointF(frame.X, frame.Y), QPointF(frame.pos()));
    EXPECT_TRUE(pane->rect().contains(frame.CloseButton()->mapTo(pane, frame.CloseButton()->rect().center())));
}

// Covers two separate rules: the limit on the size a dialog opens with, and a boundary that is the
// window instead of the pane. The pane is placed away from the window's corner so that the two
// boundaries give different results.
TEST_F(DialogTest, ALargeWindowCapsTheOpeningSizeAndAWindowBoundaryHoldsTheDialog)
{
    auto* window = Show(new QWidget(), QSize(1920, 1080));
    auto* inner = new QWidget(window);
    inner->setGeometry(100, 50, 1000, 900);
    inner->show();
    auto* tall = new Dialog(inner);
    tall->Frame().DefaultHeight = 1000;
    tall->Frame().Boundary = DialogFloatingBoundary::Window;
    tall->show();
    Settle();
    EXPECT_EQ(tall->Frame().height(), 950);
    // The result tells whether the position was taken as asked. The pane starts 100 to the right
    // of the window's edge, so -500 is cut to -100 and reported as false, while -80 lies within
    // the window and is reported as true.
    EXPECT_FALSE(tall->Frame().ApplyPosition({-500, 0}));
    EXPECT_EQ(tall->Frame().x(), -100) << "the window's left edge, in the pane's coordinates";
    EXPECT_TRUE(tall->Frame().ApplyPosition({-80, 10}));

    auto* small = Show(new QWidget(), QSize(1100, 800));
    auto* wide = new Dialog(small);
    wide->Frame().DefaultWidth = 1000;
    wide->show();
    Settle();
    EXPECT_EQ(wide->Frame().width(), 1000) << "a window under 1200 wide changes no default";
}

TEST_F(DialogTest, AWindowMadeSmallerKeepsItsOpenDialogsInsideAndShrinksOnesLargerThanIt)
{
    // A window that its pane fills, with one dialog near the bottom right corner, one about as large as the
    // window, and one that opens only after the window has been made smaller.
    auto* window = Show(new QWidget(), QSize(1000, 800));
    // With no margins the layout gives the pane exactly the window's size, so resizing the window
    // resizes the pane that the dialogs stand on.
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* inner = new QWidget;
    layout->addWidget(inner);
    Settle();
    // Sets the geometry before the dialog is shown, so that it counts as the place and size to
    // open with. A dialog passed with shown as false keeps that geometry unused until its content
    // is shown later.
    const auto open = [&](QRect geometry, bool shown) {
        auto* opened = new Dialog(inner);
        opened->setMinimumSize(100, 80);
        opened->Frame().setGeometry(geometry);
        opened->setVisible(shown);
        return &opened->Frame();
    };
    DialogFloatingContent* corner = open({700, 550, 250, 200}, true);
    DialogFloatingContent* large = open({100, 100, 800, 600}, true);
    DialogFloatingContent* later = open({700, 550, 250, 200}, false);
    Settle();
    ASSERT_EQ(inner->size(), QSize(1000, 800));

    // The corner dialog ended at 950 by 750, outside the new 600 by 500, and moves to 600 - 250 =
    // 350 and 500 - 200 = 300. The large one exceeds the window in both directions, so it starts
    // at the origin and takes the window's size.
    window->resize(600, 500);
    Settle();
    ASSERT_EQ(inner->size(), QSize(600, 500));
    EXPECT_EQ(corner->geometry(), QRect(350, 300, 250, 200)) << "moved in, its size kept";
    EXPECT_EQ(large->geometry(), QRect(0, 0, 600, 500)) << "moved in and shrunk to the window";
    for (const DialogFloatingContent* frame : {corner, large})
        EXPECT_EQ(QRectF(frame->X, frame->Y, frame->H, frame->V), QRectF(frame->geometry()));
    // Showing the content opens its frame too. The geometry it was given lies wholly outside the
    // smaller window, so it has to be fitted on opening, and ends where the corner dialog did.
    later->Content()->show();
    Settle();
    EXPECT_EQ(later->geometry(), QRect(350, 300, 250, 200)) << "opened inside the smaller window";

    // A larger window leaves each where it stands, and gives the shrunk one its own size back as far as it can.
    window->resize(700, 650);
    Settle();
    EXPECT_EQ(corner->geometry(), QRect(350, 300, 250, 200));
    EXPECT_EQ(large->geometry(), QRect(0, 0, 700, 600));
    window->resize(1000, 800);
    Settle();
    EXPECT_EQ(large->geometry(), QRect(0, 0, 800, 600));
}

TEST_F(DialogTest, TheFrameLightsUpWhileDragged)
{
    DialogFloatingContent& frame = dialog->Frame();
    EXPECT_EQ(frame.OverlayOpacity(), 0);
    // Pressing alone is enough to start the light, with no movement needed. The opacity is polled
    // for up to three seconds instead of being read once, as it need not change within the event
    // itself.
    QTest::mousePress(frame.TitleBar(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.OverlayOpacity() > 0; }, 3000));
    QTest::mouseRelease(frame.TitleBar(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.OverlayOpacity() == 0; }, 3000));
}

TEST_F(DialogTest, ResizingStopsAtTheMinimumAndTheCloseButtonRunsTheDialogsOwnClose)
{
    DialogFloatingContent& frame = dialog->Frame();
    // Resizing by the edge is switched on first. Both widget minimums are then removed, the
    // dialog's 160 from the fixture among them, so that the 150 found below can only be the limit
    // that the frame applies while it is dragged.
    frame.WindowSizeChange = true;
    frame.setMinimumSize(0, 0);
    dialog->setMinimumSize(0, 0);
    frame.resize(300, 300);
    // Four pixels above the lower edge, where the frame takes a press as the start of a resize.
    // The drag goes up by 296 + 400 = 696, far more than the 300 there are, so the limit is
    // certain to be reached.
    const QPoint bottom(150, frame.height() - 4);
    Drag(&frame, bottom, QPoint(150, -400));
    EXPECT_EQ(frame.height(), 150);

    int closed = 0;
    // Takes the place of the frame's own closing. As it only counts, the frame must still be
    // visible after the click.
    frame.CloseOperation = [&] { ++closed; };
    EXPECT_FALSE(frame.CloseButton()->toolTip().isEmpty());
    Click(frame.CloseButton());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(frame.isVisible()) << "the dialog refused to close";
}

// The key is sent to a text box inside the dialog, not to the frame, so this also checks that
// Escape gets from a child to the frame. The count runs through all three presses: 0 after Shift
// and Escape, 1 after Escape, and still 1 once the close button is hidden.
TEST_F(DialogTest, EscapeInsideTheDialogRunsItsCloseUnlessTheCloseButtonIsHidden)
{
    DialogFloatingContent& frame = dialog->Frame();
    auto* field = new QLineEdit(dialog);
    field->show();
    int closed = 0;
    frame.CloseOperation = [&] { ++closed; };
    field->setFocus();
    Press(field, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(closed, 0) << "only a plain Escape closes";
    Press(field, Qt::Key_Escape);
    EXPECT_EQ(closed, 1);

    frame.SetCloseButtonVisiblity(false);
    Press(field, Qt::Key_Escape);
    EXPECT_EQ(closed, 1) << "a dialog without its close button stays";
}

TEST_F(DialogTest, ClosingADialogGivesTheKeyboardBackToTheWidgetThatHadItWhenItOpened)
{
    auto* opener = new QLineEdit(pane);
    auto* elsewhere = new QLineEdit(pane);
    opener->move(0, 400);
    elsewhere->move(0, 450);
    opener->show();
    elsewhere->show();
    DialogFloatingContent& frame = dialog->Frame();
    auto* field = new QLineEdit(dialog);
    field->show();
    // The fixture opened the dialog before these boxes existed, so it is closed here to be opened
    // again with a known focus. The pane's window must be active as well, since Qt reports no
    // focus widget for an inactive one.
    frame.hide();
    pane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane));

    // A dialog over another: it notes the keyboard as it opens and gives it back as it closes.
    opener->setFocus();
    frame.show();
    field->setFocus();
    frame.hide();
    EXPECT_EQ(QApplication::focusWidget(), opener);

    // The keyboard that the user has taken elsewhere stays there.
    frame.show();
    elsewhere->setFocus();
    frame.hide();
    EXPECT_EQ(QApplication::focusWidget(), elsewhere);

    // A dialog opened in place of another gives the keyboard back once that one is shown again.
    auto* other = new Dialog(pane);
    auto* table = new QLineEdit(other);
    other->show();
    table->setFocus();
    other->Frame().hide();
    frame.KeepKeyboardFrom(&other->Frame());
    frame.show();
    field->setFocus();
    frame.hide();
    EXPECT_NE(QApplication::focusWidget(), table) << "the table is hidden while the dialog closes";
    other->Frame().show();
    frame.GiveKeyboardBack();
    EXPECT_EQ(QApplication::focusWidget(), table);
}

TEST_F(DialogTest, NumberHelpersShadeAndKeepTheLastGoodValue)
{
    // Decides how the texts below are read: a point for decimals and a comma between thousands.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QLineEdit box;
    // The value is carried from one case to the next, so their order matters. 12.5 is taken, the
    // refused "-1" and the single space leave it at 12.5, an empty text clears it without a
    // warning colour, and "0" sets it to zero, which is not the same as no value.
    std::optional<double> value = 3;
    for (const auto& [text, expected, white] :
         {std::tuple("12.5", std::optional(12.5), true), std::tuple("-1", std::optional(12.5), false),
          std::tuple(" ", std::optional(12.5), false), std::tuple("", std::optional<double>(), true),
          std::tuple("0", std::optional(0.0), true)}) {
        box.setText(QString::fromLatin1(text));
        AbstractDialog::DoubleTextChanged(box, value);
        EXPECT_EQ(value, expected) << text;
        EXPECT_EQ(box.palette().color(QPalette::Base), white ? QColor(Qt::white) : FloatingDialogBase::Color_NG);
    }
    std::optional<int> whole;
    box.setText(QStringLiteral("0"));
    FloatingDialogBase::IntegerTextChanged(box, whole);
    EXPECT_EQ(whole, 0);
    for (const char* refused : {"-1", "1.5", "1,000"}) {
        box.setText(QString::fromLatin1(refused));
        FloatingDialogBase::IntegerTextChanged(box, whole);
        EXPECT_EQ(whole, 0) << refused;
        EXPECT_EQ(box.palette().color(QPalette::Base), FloatingDialogBase::Color_NG) << refused;
    }
    box.setText(QStringLiteral(" +7 "));
    FloatingDialogBase::IntegerTextChanged(box, whole);
    EXPECT_EQ(whole, 7);
    QLocale::setDefault(QLocale::c());
}

// The text holds opacity, red, green and blue. Opacity is left out of the search and kept in
// AlphaColor, so a red at 160 still finds Red, and a missing opacity becomes 255. A colour outside
// the list selects entry 8, whereas a null text selects entry 0.
TEST_F(DialogTest, SelectedColorComparesAtFullOpacityAndFallsBack)
{
    ComboBoxColorPicker picker;
    dialog->SelectedColor(picker, QStringLiteral("160,255,0,0"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("Red"));
    EXPECT_EQ(dialog->AlphaColor, QStringLiteral("160"));
    dialog->SelectedColor(picker, QStringLiteral(",0,0,0"));
    EXPECT_EQ(picker.currentText(), QStringLiteral("Black"));
    EXPECT_EQ(dialog->AlphaColor, QStringLiteral("255"));
    dialog->SelectedColor(picker, QStringLiteral("255,1,2,3"));
    EXPECT_EQ(picker.currentIndex(), 8);
    dialog->SelectedColor(picker, QString());
    EXPECT_EQ(picker.currentIndex(), 0);
    EXPECT_EQ(picker.count(), 140);
}

TEST_F(DialogTest, ThePickerSaysTransparentInTheUsersLanguageAndKeepsTheColoursOwnNames)
{
    // The language that counts is the one installed while the picker is built: the first picker
    // keeps its Japanese entry after English is installed. The data behind the entry is the same
    // in both, so code should compare that and not the text.
    Texts::Install(QStringLiteral("ja"));
    ComboBoxColorPicker japanese;
    Texts::Install(QStringLiteral("en"));
    ComboBoxColorPicker english;
    EXPECT_EQ(japanese.itemText(0), QStringLiteral("透明"));
    EXPECT_EQ(english.itemText(0), QStringLiteral("Transparent"));
    EXPECT_EQ(japanese.itemData(0), english.itemData(0));
    EXPECT_EQ(japanese.itemText(1), QStringLiteral("AliceBlue"));
}

// Builds a tree with A at the top, B and C below it, and D below B, then the rows for it.
// CreateWorkingHourGroupInfoDic has to run before CreateWorkingHourGroupRowInfo, and again
// whenever teams are added.
class TeamRowsTest : public DialogTest
{
protected:
    TeamRowsTest()
    {
        for (const char* name : {"A", "B", "C", "D"})
            teams.push_back(MakeRef<models::WorkingHourGroup>(std::string(name)));
        teams[1]->SetParent(teams[0]);
        teams[2]->SetParent(teams[0]);
        teams[3]->SetParent(teams[1]);
        for (const auto& team : teams)
            project.Masters().WorkingHourGroups().Add(team);
        list = new QWidget(dialog);
        dialog->CreateWorkingHourGroupInfoDic(project);
        // Passed as a variable because the call advances it, leaving the number of rows made.
        int row = 0;
        dialog->CreateWorkingHourGroupRowInfo(project, *list, row, true);
        list->setGeometry(0, 0, 300, 400);
        list->show();
        Settle();
    }

    QStringList RowNames() const
    {
        QStringList names;
        for (const auto& row : dialog->Rows())
            names << row->tb->text();
        return names;
    }

    // Finds a row by the text it shows and returns the first match, so team names must differ. An
    // unknown name throws, which fails the test there instead of handing back an invalid
    // reference.
    AbstractAttributeSubDialog::WorkingHourGroupRowInfo& RowOf(const char* name) const
    {
        for (const auto& row : dialog->Rows())
            if (row->tb->text() == QString::fromLatin1(name))
                return *row;
        throw std::logic_error("no such row");
    }

    models::Project project;
    // In the order A, B, C, D, so that teams[3] is D. The tests use it to compare pointers and to
    // attach further children.
    std::vector<Ref<models::WorkingHourGroup>> teams;
    QWidget* list = nullptr;
};

TEST_F(TeamRowsTest, ChildrenFollowTheirParentAndFoldAway)
{
    EXPECT_EQ(RowNames(),
              (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("D")}));
    EXPECT_EQ(RowOf("A").rowGrid->objectName(), QStringLiteral("Grid_Row_1"));
    EXPECT_EQ(RowOf("A").chk->objectName(), QStringLiteral("CBox_WorkingHoursGroup_0"));
    // Only levels below the second are indented: B has 0 and D has 25. With the fold column and
    // the cell margin, the check box of D comes to 25 + 20 + 5 = 50 and that of C to 0 + 20 + 5 =
    // 25.
    EXPECT_EQ(RowOf("B").rowGrid->contentsMargins().left(), 0);
    EXPECT_EQ(RowOf("D").rowGrid->contentsMargins().left(), 25);
    // Check boxes sit behind the indent, the fold column of 20 below the top level and the cell margin of 5.
    for (const auto& [name, x] : {std::pair("A", 5), std::pair("C", 25), std::pair("B", 25), std::pair("D", 50)})
        EXPECT_EQ(RowOf(name).chk->mapTo(list, QPoint()).x(), x) << name;
    // Only a team with children has a fold mark, so C has a null pointer here. The assertion stops
    // the test before the clicks below would use a missing mark.
    ASSERT_NE(RowOf("B").foldingTBlock, nullptr);
    EXPECT_EQ(RowOf("C").foldingTBlock, nullptr);
    // Four rows of 30 each. Folding B hides the row of D and leaves 3 * 30 = 90.
    EXPECT_EQ(dialog->ListHeight(), 120);
    SavePicture(list, QStringLiteral("team_rows"));

    Click(RowOf("B").foldingTBlock);
    EXPECT_TRUE(RowOf("D").rowGrid->isHidden());
    EXPECT_EQ(RowOf("B").foldingTBlock->text(), AbstractAttributeSubDialog::TBLOCK_FOLDING_PLUS);
    EXPECT_EQ(dialog->ListHeight(), 90);
    Click(RowOf("B").foldingTBlock);
    EXPECT_FALSE(RowOf("D").rowGrid->isHidden());
    EXPECT_EQ(dialog->ListHeight(), 120);
}

TEST_F(TeamRowsTest, CheckingATeamUnchecksItsAncestorsAndDescendants)
{
    std::vector<const models::DocumentObject*> selected;
    dialog->SelectAssignments = &selected;
    // Checked from code, not by a click. C therefore stays checked yet is missing from the
    // selected list, which holds only the team clicked afterwards.
    for (const char* name : {"A", "B", "C"})
        RowOf(name).chk->setChecked(true);
    Click(RowOf("D").chk);
    EXPECT_TRUE(RowOf("D").chk->isChecked());
    EXPECT_FALSE(RowOf("B").chk->isChecked());
    EXPECT_FALSE(RowOf("A").chk->isChecked());
    EXPECT_TRUE(RowOf("C").chk->isChecked());
    EXPECT_EQ(selected, std::vector<const models::DocumentObject*>{teams[3].Get()});

    // Works downwards through more than one level: D is a grandchild of A and is unchecked along
    // with C.
    Click(RowOf("A").chk);
    EXPECT_FALSE(RowOf("C").chk->isChecked());
    EXPECT_FALSE(RowOf("D").chk->isChecked());
}

TEST_F(TeamRowsTest, EveryTeamGetsARowAlsoPastFifty)
{
    for (int i = 0; i < 60; ++i) {
        auto child = MakeRef<models::WorkingHourGroup>("T" + std::to_string(i));
        child->SetParent(teams[2]);
        project.Masters().WorkingHourGroups().Add(child);
    }
    // The new teams are collected first, then the rows are built anew. The total is 4 + 60 = 64
    // and not 68, so the second build replaces the rows of the fixture instead of adding to them.
    dialog->CreateWorkingHourGroupInfoDic(project);
    int row = 0;
    dialog->CreateWorkingHourGroupRowInfo(project, *list, row, false);
    EXPECT_EQ(dialog->WorkingHourGroupsNumber(), 64);
    EXPECT_EQ(row, 64);
    EXPECT_TRUE(RowOf("A").chk->isHidden()) << "a parent shows no check box when asked so";
    EXPECT_FALSE(RowOf("D").chk->isHidden());
}

} // namespace
} // namespace quorvik::app
