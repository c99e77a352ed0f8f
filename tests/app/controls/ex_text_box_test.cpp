/*
 * Types, pastes and fills texts into a validated text box and checks its verdict, its shade, the
 * note it shows and the signals it sends. Two texts are told apart throughout: LiveText follows
 * what stands in the box, while Text is the committed one. Each test makes its boxes with the
 * fixture's Box, which sets the kind of validation before any text arrives.
 */
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "support/widgets/widget_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLocale>
#include <QTest>
#include <QToolButton>

namespace quorvik::app {
namespace {

// Holds the default locale at US English for the length of a test, because the validation reads
// numbers by it, and returns it to the C locale afterwards.
class ExTextBoxTest : public testing::WidgetFixture
{
protected:
    ExTextBoxTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~ExTextBoxTest() override { QLocale::setDefault(QLocale::c()); }

    ExTextBoxControl* Box(ValidationType type)
    {
        auto* box = Show(new ExTextBoxControl(), QSize(200, 28));
        box->SetValidation(type);
        return box;
    }
};

TEST_F(ExTextBoxTest, TypedTextIsCheckedBeforeTheHostHearsOfIt)
{
    for (const char* typed : {"1,000", "-1"}) {
        ExTextBoxControl* box = Box(ValidationType::PositiveInteger);
        std::vector<bool> seen;
        // Notes the verdict at the moment the signal arrives, which shows that the check ran
        // first. Only the last entry is compared, since the text passes through valid states on
        // its way: "1" is fine before "1,000" is complete.
        QObject::connect(box, &ExTextBoxControl::TextEdited, box,
                         [&](const QString&) { seen.push_back(box->Verified()); });
        Type(box->TextBox(), QString::fromLatin1(typed));
        EXPECT_FALSE(box->Verified()) << typed;
        EXPECT_EQ(box->TextBox()->CurrentShade(), ExTextBox::Shade::Ng);
        ASSERT_FALSE(seen.empty());
        EXPECT_FALSE(seen.back());
    }
    ExTextBoxControl* box = Box(ValidationType::PositiveInteger);
    Type(box->TextBox(), QStringLiteral(" 7 "));
    EXPECT_TRUE(box->Verified());
    EXPECT_EQ(box->TextBox()->CurrentShade(), ExTextBox::Shade::Ok);
}

TEST_F(ExTextBoxTest, AWholeNumberTooLargeForTheFieldIsToldTheFieldsRange)
{
    struct Case
    {
        ValidationType type;
        const char* typed;
        const char* expects;
    };
    // The note depends on the reason for the refusal. A whole number beyond the int limits is told
    // the range, -2147483649 being just one below it. For a positive field -3000000000 is told
    // about the sign instead, and a text that is no whole number gets the plain message.
    const Case cases[] = {
        {ValidationType::Integer, "99999999999", "Enter a whole number from -2147483648 to 2147483647."},
        {ValidationType::Integer, "-2147483649", "Enter a whole number from -2147483648 to 2147483647."},
        {ValidationType::PositiveInteger, "+3000000000", "Enter a whole number from 0 to 2147483647."},
        {ValidationType::PositiveInteger, "-3000000000", "Enter a whole number of 0 or more."},
        {ValidationType::Integer, "1.5", "Enter a whole number."},
        {ValidationType::Integer, "12a", "Enter a whole number."},
    };
    for (const Case& entry : cases) {
        ExTextBoxControl* box = Box(entry.type);
        Type(box->TextBox(), QString::fromLatin1(entry.typed));
        EXPECT_FALSE(box->Verified()) << entry.typed;
        EXPECT_EQ(box->Note()->text(), QString::fromLatin1(entry.expects)) << entry.typed;
    }
    // Full-width digits, as an input method commits them, are digits, but none that the field reads: twelve is within
    // its range.
    ExTextBoxControl* wide = Box(ValidationType::PositiveInteger);
    wide->TextBox()->setFocus(Qt::OtherFocusReason);
    // Delivers the digits as one commit, the way an input method does, and not as key presses. The
    // box is given the focus by hand beforehand.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\uFF11\uFF12"));
    QApplication::sendEvent(wide->TextBox(), &commit);
    Settle();
    EXPECT_EQ(wide->LiveText(), QStringLiteral("\uFF11\uFF12"));
    EXPECT_FALSE(wide->Verified());
    EXPECT_EQ(wide->Note()->text(), QStringLiteral("Enter a whole number of 0 or more."));
    Texts::Install(QStringLiteral("ja"));
    ExTextBoxControl* box = Box(ValidationType::PositiveInteger);
    Type(box->TextBox(), QStringLiteral("3000000000"));
    EXPECT_EQ(box->Note()->text(), QStringLiteral("0 から 2147483647 までの整数を入力してください。"));
    Texts::Install(QStringLiteral("en"));
}

TEST_F(ExTextBoxTest, FillingIsToldApartFromTyping)
{
    ExTextBoxControl* box = Box(ValidationType::Integer);
    int edits = 0;
    std::vector<bool> changes;
    QObject::connect(box, &ExTextBoxControl::TextEdited, box, [&](const QString&) { ++edits; });
    QObject::connect(box, &ExTextBoxControl::TextChanged, box,
                     [&](const QString&, bool user) { changes.push_back(user); });
    // The flag marks the next fill as the first one. A valid text clears it and leaves the box
    // unshaded, whereas the refused "x" leaves it set and shades the box. Neither counts as an
    // edit, and TextChanged reports false for the user.
    box->SetFirstSet(true);
    box->SetText(QStringLiteral("12"));
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(changes, std::vector{false});
    EXPECT_FALSE(box->FirstSet());
    EXPECT_EQ(box->TextBox()->CurrentShade(), ExTextBox::Shade::None);

    box->SetFirstSet(true);
    box->SetText(QStringLiteral("x"));
    EXPECT_TRUE(box->FirstSet());
    EXPECT_EQ(box->TextBox()->CurrentShade(), ExTextBox::Shade::Ng);
    EXPECT_EQ(box->Text(), QStringLiteral("x"));

    Type(box->TextBox(), QStringLiteral("3"));
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(box->Text(), QStringLiteral("x")) << "the committed text waits for the focus to leave";
    EXPECT_EQ(box->LiveText(), QStringLiteral("x3"));
}

TEST_F(ExTextBoxTest, PastedTabsVanishAndTheButtonRestoresTheOrigin)
{
    ExTextBoxControl* box = Box(ValidationType::PositiveInteger);
    box->SetOriginText(QStringLiteral("5"));
    QApplication::clipboard()->setText(QStringLiteral("4\t2"));
    box->TextBox()->setFocus();
    // A real paste by keyboard, so it takes the same path as a user's. The tab between the digits
    // is dropped and "42" passes as a whole number.
    QTest::keyClick(box->TextBox(), Qt::Key_V, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(box->LiveText(), QStringLiteral("42"));
    EXPECT_TRUE(box->Verified());

    // Takes the first tool button found inside the control, so a second one added there could be
    // picked up in its place.
    auto* restore = box->findChild<QToolButton*>();
    ASSERT_NE(restore, nullptr);
    EXPECT_FALSE(restore->toolTip().isEmpty());
    Click(restore);
    EXPECT_EQ(box->LiveText(), QStringLiteral("5"));
    EXPECT_EQ(box->TextBox()->CurrentShade(), ExTextBox::Shade::None);
}

TEST_F(ExTextBoxTest, BlankRuleAndValuesFollowTheControl)
{
    ExTextBoxControl* box = Box(ValidationType::None);
    // Blank means a text without any characters. A single space is not blank, so it passes even
    // when blanks are refused.
    EXPECT_TRUE(box->ExecValidation(QString()));
    box->SetBlankAllowed(false);
    EXPECT_FALSE(box->ExecValidation(QString()));
    EXPECT_TRUE(box->ExecValidation(QStringLiteral(" ")));

    box->SetValidation(ValidationType::Time);
    box->SetText(QStringLiteral("7:05"));
    EXPECT_EQ(box->VerifiedValue(), app::TypedValue(QTime(7, 5)));
    EXPECT_TRUE(box->TextBox()->ExecValidation());
}

} // namespace
} // namespace quorvik::app
