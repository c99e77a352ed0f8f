/*
 * Exercises the clipboard text of transport activities in both directions: lines are checked, read
 * into the project, written out from the table rows and used to remove activities. A text is a
 * header line followed by tab-separated rows, joined by carriage return and line feed. A hop
 * without an activity still has a placeholder row in the table, which is written and removed like
 * the others. Changes ask for confirmation, so an answer is queued on the fake desktop before the
 * call, and the outcome is read from the last message.
 */
#include "activity_fixture.h"
#include "app/controls/texts.h"
#include "app/production/activity_clipboard_rules.h"

#include <QCoro/QCoroTask>

namespace quorvik::testing {
namespace {

using app::ActivityClipboardRules;
using app::ActivityDialog;
using app::Texts;

class TransportText : public ActivityTest
{
protected:
    /// A row from Cut at F1 to Weld at F2, with the cells from the transfer time on.
    QString Row(const QString& enabled = QStringLiteral("True"), const QString& rest = QStringLiteral("\t\t\t\t")) const
    {
        // Ten fixed cells come first. The default rest of four tabs adds five empty cells, so a
        // full row has fifteen.
        return QStringList{enabled,
                           QString(),
                           QStringLiteral("F1"),
                           QString(),
                           ActivityClipboardRules::ProcessCell(ProcessNamed("Cut")),
                           QStringLiteral("Cut"),
                           QStringLiteral("F2"),
                           QString(),
                           ActivityClipboardRules::ProcessCell(ProcessNamed("Weld")),
                           QStringLiteral("Weld")}
                   .join(QLatin1Char('\t')) +
               QLatin1Char('\t') + rest;
    }
    static QString Text(const QStringList& lines, const QString& breakText = QStringLiteral("\r\n"))
    {
        return (QStringList{ActivityDialog::TransportActivityHeader} + lines).join(breakText);
    }
    // The answer must be queued before waitFor, which blocks until the task is done. Tests that
    // expect a rejected text call UpdateTransportActivity directly, so no unused answer is left
    // behind for a later question.
    bool Update(const QString& text)
    {
        Desktop().answers.enqueue(app::MessageBox::Button::Primary);
        return QCoro::waitFor(Dialog->UpdateTransportActivity(text));
    }
    // Gives an empty text when nothing has been asked yet.
    QString LastMessage() { return Desktop().asked.isEmpty() ? QString() : Desktop().asked.back().box.text; }
};

// SingleCheckTransportActivity gives 0 for a valid line and 1 for an invalid one. Case does not
// matter in the enabled cell, and the flag cell takes "1" or nothing, so "2" and "01" both fail.
// Rests of three or five tabs make fourteen or sixteen cells and fail on the count. The last two
// cases damage a valid row while keeping its number of cells.
TEST_F(TransportText, LinesAreCheckedCellByCell)
{
    const struct
    {
        QString line;
        bool valid;
    } cases[] = {
        {Row(), true},
        {Row(QStringLiteral("FALSE")), true},
        {Row(QStringLiteral("yes")), false},
        {Row(QStringLiteral("True"), QStringLiteral("2.5\t\t1\t\t")), true},
        {Row(QStringLiteral("True"), QStringLiteral("\t\t2\t\t")), false},
        {Row(QStringLiteral("True"), QStringLiteral("\t\t01\t\t")), false},
        {Row(QStringLiteral("True"), QStringLiteral("-1\t\t\t\t")), false},
        {Row(QStringLiteral("True"), QStringLiteral("\t\t\t")), false},
        {Row(QStringLiteral("True"), QStringLiteral("\t\t\t\t\t")), false},
        {Row().replace(QStringLiteral("\tF2\t"), QStringLiteral("\t\t")), false},
        {Row().replace(QStringLiteral("\tWeld"), QStringLiteral("\tCut")), false},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Dialog->SingleCheckTransportActivity(test.line), test.valid ? 0 : 1) << test.line.toStdString();
}

TEST_F(TransportText, CarriageReturnsAloneAreLineBreaksButLineFeedsAloneAreNot)
{
    EXPECT_TRUE(Update(Text({Row()}, QStringLiteral("\r"))));
    EXPECT_EQ(Project->TransportActivities().Count(), 1);
    // With line feeds alone the header and the row stay one line, which does not match the header,
    // so the whole text is refused.
    EXPECT_FALSE(QCoro::waitFor(Dialog->UpdateTransportActivity(Text({Row()}, QStringLiteral("\n")))));
    EXPECT_EQ(LastMessage().section(QLatin1Char('\n'), 0, 0), Texts::Get("BulkSettingViewer__Dialog_ClipboardError"));
}

// The first update leaves one activity on the hop. In the second, row one takes its place as a new
// object and row two is added, which makes two.
TEST_F(TransportText, TheFirstRowOfAHopReplacesItsActivityAndTheSecondIsAppended)
{
    EXPECT_TRUE(Update(Text({Row()})));
    const Ref<models::TransportActivity> first = Project->TransportActivities()[0];
    EXPECT_TRUE(first->Enabled());
    EXPECT_TRUE(Update(Text({Row(QStringLiteral("False"), QStringLiteral("5\t\t\t\t")),
                             Row(QStringLiteral("True"), QStringLiteral("6\t\t\t\twait\\ngo"))})));
    ASSERT_EQ(Project->TransportActivities().Count(), 2);
    EXPECT_NE(Project->TransportActivities()[0].Get(), first.Get());
    EXPECT_FALSE(Project->TransportActivities()[0]->Enabled());
    EXPECT_EQ(Project->TransportActivities()[0]->TransferTime(), 5);
    // The cell holds a backslash and an "n", not a real line break, since a real one could split
    // the row. Reading turns the pair into a carriage return.
    EXPECT_EQ(Project->TransportActivities()[1]->Behavior(), "wait\rgo");
    EXPECT_EQ(LastMessage(), Texts::Format(Texts::Get("ActivityDialog__DDButton_UpdateClipboard_UpdatedItems"),
                                           {QStringLiteral("2")}));
}

// The second update still returns true: the text was accepted, and it is the message that tells
// that nothing changed.
TEST_F(TransportText, ARowEqualToAnActivityOfItsHopChangesNothing)
{
    EXPECT_TRUE(Update(Text({Row()})));
    EXPECT_TRUE(Update(Text({Row()})));
    EXPECT_EQ(Project->TransportActivities().Count(), 1);
    EXPECT_EQ(LastMessage().section(QLatin1Char('\n'), 0, 0),
              Texts::Get("ActivityDialog__DDButton_UpdateClipboard_NotUpdated"));
}

TEST_F(TransportText, TheInvalidLineIsCountedFromTheHeader)
{
    EXPECT_FALSE(QCoro::waitFor(Dialog->UpdateTransportActivity(Text({Row(QStringLiteral("maybe"))}))));
    EXPECT_EQ(LastMessage(), Texts::Format(Texts::Get("ActivityDialog__DDButton_UpdateClipboard_InvalidError"),
                                           {QStringLiteral("2")}));
}

TEST_F(TransportText, WritingGivesTheHeaderAndOneLinePerRowPlaceholdersIncluded)
{
    // With no rows the result is the bare header, without a line break after it.
    EXPECT_EQ(Dialog->MakeStringTransportActivity({}), ActivityDialog::TransportActivityHeader);
    const QStringList lines = Dialog->MakeStringTransportActivity({&Flow()}).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], Row());
    // Read back, the placeholder becomes a transport activity of the project.
    EXPECT_TRUE(Update(lines.join(QStringLiteral("\r\n"))));
    ASSERT_EQ(Project->TransportActivities().Count(), 1);
    // Still one row after the header: the new activity took the place of the placeholder instead
    // of standing beside it.
    EXPECT_EQ(Dialog->MakeStringTransportActivity({&Flow()}).split(QStringLiteral("\r\n")).size(), 2);
}

// Goes through three removals: a row that differs in transfer time, an equal row, and the
// placeholder that is left once the hop has no activity.
TEST_F(TransportText, ARemovalTakesOnlyAnEqualRowAndCountsAPlaceholderWithoutChangingTheProject)
{
    EXPECT_TRUE(Update(Text({Row(QStringLiteral("True"), QStringLiteral("5\t\t\t\t"))})));
    Dialog->DrawTransportActivity();
    ASSERT_EQ(Dialog->TransportActivityList.size(), 1u);

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    EXPECT_TRUE(QCoro::waitFor(Dialog->RemoveTransportActivity(Text({Row()}))));
    EXPECT_EQ(Project->TransportActivities().Count(), 1) << "the transfer time differs";
    EXPECT_EQ(LastMessage().section(QLatin1Char('\n'), 0, 0),
              Texts::Get("ActivityDialog__DDButton_UpdateClipboard_NotUpdated"));

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    EXPECT_TRUE(QCoro::waitFor(
        Dialog->RemoveTransportActivity(Text({Row(QStringLiteral("True"), QStringLiteral("5\t\t\t\t"))}))));
    EXPECT_TRUE(Project->TransportActivities().IsEmpty());
    EXPECT_TRUE(Dialog->TransportActivityList.empty());

    // With TransportActivityListDic cleared and no activity left in the project, drawing gives the
    // hop a single placeholder row.
    Dialog->TransportActivityListDic.clear();
    Dialog->DrawTransportActivity();
    ASSERT_EQ(Dialog->TransportActivityList.size(), 1u) << "the placeholder of the hop";
    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    // The project is already empty here, so the one item counted is the placeholder row, which
    // leaves the table alone.
    EXPECT_TRUE(QCoro::waitFor(Dialog->RemoveTransportActivity(Text({Row()}))));
    EXPECT_EQ(LastMessage(), Texts::Format(Texts::Get("ActivityDialog__DDButton_RemoveClipboard_RemovedItems"),
                                           {QStringLiteral("1")}));
    EXPECT_TRUE(Dialog->TransportActivityList.empty());
    EXPECT_TRUE(Dialog->ShownTransportRows().empty());
}

// The second update replaces the activity with time 5 by one with time 7, and the table is drawn
// again. A removal must then match the new row and not the one from the first drawing.
TEST_F(TransportText, ARemovalAfterTheTableWasRedrawnTakesTheRowsNowShown)
{
    EXPECT_TRUE(Update(Text({Row(QStringLiteral("True"), QStringLiteral("5\t\t\t\t"))})));
    Dialog->DrawTransportActivity();
    const QString changed = Text({Row(QStringLiteral("True"), QStringLiteral("7\t\t\t\t"))});
    EXPECT_TRUE(Update(changed));
    Dialog->DrawTransportActivity();

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    EXPECT_TRUE(QCoro::waitFor(
        Dialog->RemoveTransportActivity(Text({Row(QStringLiteral("True"), QStringLiteral("5\t\t\t\t"))}))));
    EXPECT_EQ(LastMessage().section(QLatin1Char('\n'), 0, 0),
              Texts::Get("ActivityDialog__DDButton_UpdateClipboard_NotUpdated"))
        << "the replaced activity is no longer there to remove";

    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    EXPECT_TRUE(QCoro::waitFor(Dialog->RemoveTransportActivity(changed)));
    EXPECT_TRUE(Project->TransportActivities().IsEmpty());
    EXPECT_TRUE(Dialog->ShownTransportRows().empty());
}

} // namespace
} // namespace quorvik::testing
