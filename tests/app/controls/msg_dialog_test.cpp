/*
 * Drives the message dialogs through the fixture's scripted desktop, with no user at the screen. A
 * test queues button answers, waits for the dialog's coroutine, then checks the returned Result,
 * the boxes recorded in Desktop().asked and the clipboard text. Answers are used up and boxes
 * recorded in the order the dialogs run, so an index into asked depends on the dialogs shown
 * earlier in the same test. With holdAnswers set, a box stays open until Release, which lets a
 * test look at the state between two dialogs.
 */
#include "app/controls/msg_dialog.h"
#include "support/widgets/widget_fixture.h"

#include <QCoro/QCoroTask>

namespace quorvik::app {
namespace {

using Button = MessageBox::Button;
using Result = MsgDialog::Result;

class MsgDialogTest : public testing::WidgetFixture
{
};

TEST_F(MsgDialogTest, MapsTheButtonsOfEachVariant)
{
    struct Case
    {
        // Holds a callable rather than a started task, so that the box opens inside the loop,
        // after its answer has been queued.
        std::function<QCoro::Task<Result>()> show;
        // The same button means different things by variant: None gives Cancel for OkCancel and
        // YesNoCancel, No for YesNo, and Ok for the dialogs that merely inform.
        Button answer;
        Result expected;
    };
    const QString key = QStringLiteral("MsgDialog__Ok");
    const Case cases[] = {
        {[&] { return MsgDialog::OkCancelDialog(nullptr, key); }, Button::Primary, Result::Ok},
        {[&] { return MsgDialog::OkCancelDialog(nullptr, key); }, Button::None, Result::Cancel},
        {[&] { return MsgDialog::YesNoDialog(nullptr, key); }, Button::Primary, Result::Yes},
        {[&] { return MsgDialog::YesNoDialog(nullptr, key); }, Button::None, Result::No},
        {[&] { return MsgDialog::YesNoCancelDialog(nullptr, key); }, Button::Secondary, Result::No},
        {[&] { return MsgDialog::YesNoCancelDialog(nullptr, key); }, Button::None, Result::Cancel},
        {[&] { return MsgDialog::YesNoCancelDialog(nullptr, key); }, Button::Close, Result::Cancel},
        {[&] { return MsgDialog::SimpleDialog(nullptr, key); }, Button::None, Result::Ok},
        {[&] { return MsgDialog::SummaryDialog(nullptr, key); }, Button::None, Result::Ok},
    };
    for (const Case& c : cases) {
        Desktop().answers.enqueue(c.answer);
        EXPECT_EQ(QCoro::waitFor(c.show()), c.expected);
    }
    // Index 4 is the first YesNoCancel row: two OkCancel and two YesNo boxes were recorded before
    // it. A case inserted above that row shifts the index.
    const auto& yesNoCancel = Desktop().asked[4].box;
    EXPECT_EQ(yesNoCancel.primary, QStringLiteral("Yes"));
    EXPECT_EQ(yesNoCancel.secondary, QStringLiteral("No"));
    EXPECT_EQ(yesNoCancel.close, QStringLiteral("Cancel"));
}

TEST_F(MsgDialogTest, DetailAndFormatArgumentsShapeTheBody)
{
    const QString key = QStringLiteral("MsgDialog__Close");
    QCoro::waitFor(MsgDialog::SimpleDialog(nullptr, key));
    // A detail that is present but empty still adds its line break, so it differs from leaving the
    // detail out: "Close\n" against "Close".
    QCoro::waitFor(MsgDialog::SimpleDialog(nullptr, key, QString()));
    QCoro::waitFor(MsgDialog::SimpleDialog(nullptr, key, QStringLiteral("<b>x</b>")));
    // A key without a text stands for itself. Without arguments its {0} stays as written; with the
    // list {"a"} it becomes "Unknown__a".
    QCoro::waitFor(MsgDialog::OkCancelDialog(nullptr, QStringLiteral("Unknown__{0}"), std::nullopt));
    QCoro::waitFor(
        MsgDialog::OkCancelDialog(nullptr, QStringLiteral("Unknown__{0}"), QStringList{QStringLiteral("a")}));
    ASSERT_EQ(Desktop().asked.size(), 5);
    EXPECT_EQ(Desktop().asked[0].box.text, QStringLiteral("Close"));
    EXPECT_EQ(Desktop().asked[1].box.text, QStringLiteral("Close\n"));
    EXPECT_EQ(Desktop().asked[2].box.text, QStringLiteral("Close\n<b>x</b>"));
    EXPECT_EQ(Desktop().asked[3].box.text, QStringLiteral("Unknown__{0}"));
    EXPECT_EQ(Desktop().asked[4].box.text, QStringLiteral("Unknown__a"));
}

TEST_F(MsgDialogTest, CopyVariantCopiesOnlyWhenAsked)
{
    // One answer for each of the three dialogs below: Primary copies, Secondary closes without
    // copying, and the last Primary meets a dialog that has no text to copy.
    Desktop().answers << Button::Primary << Button::Secondary << Button::Primary;
    const QString key = QStringLiteral("MsgDialog__Close");
    EXPECT_EQ(QCoro::waitFor(MsgDialog::SimpleCopyDialog(nullptr, key, std::nullopt, QStringLiteral("a\nb"))),
              Result::Ok);
    // The line feed reaches the clipboard as carriage return and line feed.
    EXPECT_EQ(Desktop().clipboard, QStringLiteral("a\r\nb"));
    // Emptied here so that the last check speaks for the two dialogs that follow, not for this
    // copy.
    Desktop().clipboard.clear();
    EXPECT_EQ(QCoro::waitFor(MsgDialog::SimpleCopyDialog(nullptr, key, std::nullopt, QStringLiteral("c"))), Result::Ok);
    EXPECT_EQ(QCoro::waitFor(MsgDialog::SimpleCopyDialog(nullptr, key, std::nullopt, std::nullopt)), Result::Ok);
    EXPECT_TRUE(Desktop().clipboard.isEmpty());
}

// Parallel imports may each report at once: the boxes come one after another, and the flag holds until the last.
TEST_F(MsgDialogTest, ASecondBoxWaitsForTheFirstToClose)
{
    Desktop().holdAnswers = true;
    Desktop().answers << Button::Primary << Button::None;
    std::vector<Result> results;
    auto first = MsgDialog::YesNoDialog(nullptr, QStringLiteral("MsgDialog__Yes"));
    auto second = MsgDialog::YesNoDialog(nullptr, QStringLiteral("MsgDialog__No"));
    first.then([&](Result result) { results.push_back(result); });
    second.then([&](Result result) { results.push_back(result); });
    Settle();
    EXPECT_TRUE(MsgDialog::IsOpend());
    // Both dialogs have been started, yet one box is held: the second has not been shown.
    EXPECT_EQ(Desktop().Held(), 1);

    Desktop().Release();
    Settle();
    // The first box took Primary, hence Yes. The second opens in its place during Settle, so the
    // flag is still set although one dialog has finished.
    EXPECT_EQ(results, std::vector{Result::Yes});
    EXPECT_TRUE(MsgDialog::IsOpend());
    ASSERT_EQ(Desktop().asked.size(), 2);
    EXPECT_EQ(Desktop().asked[1].box.text, QStringLiteral("No"));

    Desktop().Release();
    Settle();
    EXPECT_EQ(results, (std::vector{Result::Yes, Result::No}));
    EXPECT_FALSE(MsgDialog::IsOpend());
}

} // namespace
} // namespace quorvik::app
