/*
 * Checks the tab-separated text form of station activities in both directions: what the dialog
 * writes for a production process, and how it checks, applies or removes by such text. The fixture
 * builds rows cell by cell under the two header lines, so a test can alter one cell and see what
 * that cell decides. Updates and removals are coroutines that ask through a message box, so the
 * answer is queued first and the message is read afterwards. The expected counts rest on the two
 * activities the base fixture supplies, Cut at F1 and Weld at F2.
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

class StationText : public ActivityTest
{
protected:
    void SetUp() override
    {
        // GoogleTest calls just the most derived SetUp, so the base one has to be called by hand,
        // and before anything that builds on its state.
        ActivityTest::SetUp();
        Jig = Tooling("Jig");
    }

    // Gives the text for cell 3 of a station row. The plain process name goes into cell 4, and a
    // row where the two disagree is refused.
    QString Cell(const char* process) const { return ActivityClipboardRules::ProcessCell(ProcessNamed(process)); }
    /// A station row of the text: product, station, process, then the cells from assignments on.
    QString Row(const QString& station, const char* process,
                const QString& rest = QStringLiteral("\t\t\t\t0\t0\t\t\t")) const
    {
        // Counted from 0, the station is cell 1, the process fills cells 3 and 4, and rest starts
        // at cell 5. The default rest has eight tabs, so nine cells and 14 in all; a replacement
        // has to keep those eight tabs.
        return QStringLiteral("\t") + station + QStringLiteral("\t\t") + Cell(process) + QLatin1Char('\t') +
               QString::fromLatin1(process) + QLatin1Char('\t') + rest;
    }
    // The leading dash marks a tooling row, which belongs to the station row above it.
    QString ToolingRow(const QString& cells) const { return QStringLiteral("-\t") + cells; }
    static QString Text(const QStringList& lines)
    {
        // The lines are joined by CR LF, with none after the last. The same text with line feeds
        // alone is refused.
        return (QStringList{ActivityDialog::StationActivityHeader1, ActivityDialog::StationActivityHeader2} + lines)
            .join(QStringLiteral("\r\n"));
    }
    bool Update(const QString& text, bool confirm = true)
    {
        // The answer has to be waiting before the call, because waitFor comes back only when the
        // coroutine is done and leaves no moment to answer the box.
        Desktop().answers.enqueue(confirm ? app::MessageBox::Button::Primary : app::MessageBox::Button::Secondary);
        return QCoro::waitFor(Dialog->UpdateStationActivity(text));
    }
    QString LastMessage() { return Desktop().asked.isEmpty() ? QString() : Desktop().asked.back().box.text; }
    List<Ref<models::StationActivity>> At(const std::string& station) const
    {
        // The station is tested first, so an activity without one is skipped instead of being
        // asked for its name.
        return Project->StationActivities().Where(
            [&](const auto& activity) { return activity->Station() && activity->Station()->Name() == station; });
    }

    Ref<models::Tooling> Jig;
};

TEST_F(StationText, WritingNoProductionProcessGivesTheTwoHeaderLines)
{
    EXPECT_EQ(Dialog->MakeStringStationActivity({}),
              ActivityDialog::StationActivityHeader1 + QStringLiteral("\r\n") + ActivityDialog::StationActivityHeader2);
}

TEST_F(StationText, AStationRowIsFollowedByItsToolingRows)
{
    const Ref<models::StationActivity> cut = ActivityOf("Cut");
    // A carriage return must not break the row apart, so it is written as a backslash and an n, as
    // cell 12 shows below.
    cut->SetBehavior(std::string("wait\rgo"));
    for (int quantity : {1, 2}) {
        auto tooling = MakeRef<models::ToolingActivity>();
        tooling->SetTooling(Jig.Get());
        tooling->SetQuantity(quantity);
        tooling->SetOperation(models::ToolingOperation::Set);
        cut->ToolingActivities().Add(tooling);
    }
    // A production process without activities: its text has to be the two headers alone, with one
    // line break, whatever Flow holds.
    auto other = Project->ProductionProcesses().AddNew(std::string("Other"), std::string());
    const QStringList lines = Dialog->MakeStringStationActivity({&Flow()}).split(QStringLiteral("\r\n"));
    // Two headers, the Cut row, its two tooling rows and the Weld row.
    ASSERT_EQ(lines.size(), 6);
    const QStringList station = lines[2].split(QLatin1Char('\t'));
    ASSERT_EQ(station.size(), 14);
    EXPECT_EQ(station[1], QStringLiteral("F1"));
    EXPECT_EQ(station[3], Cell("Cut"));
    EXPECT_EQ(station[4], QStringLiteral("Cut"));
    EXPECT_EQ(station[12], QStringLiteral("wait\\ngo"));
    const QString set = Texts::Get("ActivityDialog__ToolingOperation_Set");
    const QString changed = Texts::Get("ActivityDialog__ToolingCondition_ChangedProduct");
    EXPECT_EQ(lines[3], QStringLiteral("-\t%1\tJig\t1\t%2\t\t\t\t\t\t").arg(changed, set));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("-\t")));
    EXPECT_TRUE(lines[5].contains(QStringLiteral("\tWeld\t")));
    EXPECT_EQ(Dialog->MakeStringStationActivity({other.Get()}).count(QStringLiteral("\r\n")), 1);
}

TEST_F(StationText, LinesAreCheckedCellByCell)
{
    // Among the tooling cases, an empty condition, an empty or negative quantity and a tooling
    // that was not created here, such as Press, are each refused.
    const QString changed = Texts::Get("ActivityDialog__ToolingCondition_ChangedProduct");
    const QString set = Texts::Get("ActivityDialog__ToolingOperation_Set");
    // In the station cases cell 10 takes 0 and 100 but not 100.5 or -1, cell 9 refuses -1, and
    // cell 11 is empty or a pair such as 3,4, so 3 and 1,2,3 and 1,x fail.
    const struct
    {
        QString line;
        // The index of the line in the whole text, counted from 0, so 2 is the first line below
        // the headers. The same tooling row passes at 3 and fails at 2, where no station row can
        // stand above it.
        int position;
        bool valid;
    } cases[] = {
        {Row(QStringLiteral("F1"), "Cut"), 2, true},
        {Row(QStringLiteral("F1"), "Cut", QStringLiteral("\t\t\t\t0\t100\t3,4\t\t")), 2, true},
        {Row(QStringLiteral("F1"), "Cut", QStringLiteral("\t\t\t\t0\t100.5\t\t\t")), 2, false},
        {Row(QStringLiteral("F1"), "Cut", QStringLiteral("\t\t\t\t0\t-1\t\t\t")), 2, false},
        {Row(QStringLiteral("F1"), "Cut", QStringLiteral("\t\t\t\t-1\t0\t\t\t")), 2, false},
        {Row(QStringLiteral("F1"), "Cut", QStringLiteral("\t\t\t\t0\t0\t3\t\t")), 2, false},
        {Row(QStringLiteral("F1"), "Cut", QStringLiteral("\t\t\t\t0\t0\t1,2,3\t\t")), 2, false},
        {Row(QStringLiteral("F1"), "Cut", QStringLiteral("\t\t\t\t0\t0\t1,x\t\t")), 2, false},
        {Row(QString(), "Cut"), 2, false},
        {Row(QStringLiteral("F1"), "Cut").replace(QStringLiteral("\tCut\t"), QStringLiteral("\tWeld\t")), 2, false},
        {QStringLiteral("Nobody") + Row(QStringLiteral("F1"), "Cut"), 2, false},
        {ToolingRow(changed + QStringLiteral("\tJig\t1\t") + set + QStringLiteral("\t\t\t\t\t\t")), 3, true},
        {ToolingRow(changed + QStringLiteral("\tJig\t1\t") + set + QStringLiteral("\t\t\t\t\t\t")), 2, false},
        {ToolingRow(QStringLiteral("\tJig\t1\t") + set + QStringLiteral("\t\t\t\t\t\t")), 3, false},
        {ToolingRow(changed + QStringLiteral("\tJig\t\t") + set + QStringLiteral("\t\t\t\t\t\t")), 3, false},
        {ToolingRow(changed + QStringLiteral("\tJig\t-1\t") + set + QStringLiteral("\t\t\t\t\t\t")), 3, false},
        {ToolingRow(changed + QStringLiteral("\tPress\t1\t") + set + QStringLiteral("\t\t\t\t\t\t")), 3, false},
    };
    // The check gives 0 for an accepted line and 1 for a refused one. The line is printed on
    // failure because the cases carry no names.
    for (const auto& test : cases)
        EXPECT_EQ(Dialog->SingleCheckStationActivity(test.line, test.position), test.valid ? 0 : 1)
            << test.line.toStdString();
}

TEST_F(StationText, AStationOfTheSecondLayoutIsNotFound)
{
    // F9 exists in the project, but in a layout added after the fixture's own. The rest of the row
    // matches one that is accepted for F1, so the station alone causes the refusal.
    auto other = Project->Layouts().AddNew(std::string("Annex"));
    other->Stations().AddNew(std::string("F9"), std::string());
    EXPECT_EQ(Dialog->SingleCheckStationActivity(Row(QStringLiteral("F9"), "Cut"), 2), 1);
}

TEST_F(StationText, TheFirstInvalidLineIsReportedByItsNumberAndNothingChanges)
{
    // The line of empty cells at index 3 is passed over. The missing station is at index 4, which
    // the message counts from 1 with the headers included, hence 5.
    const QString text = Text({Row(QStringLiteral("F1"), "Cut"), QStringLiteral("\t\t"), Row(QString(), "Cut")});
    EXPECT_FALSE(QCoro::waitFor(Dialog->UpdateStationActivity(text)));
    EXPECT_EQ(LastMessage(), Texts::Format(Texts::Get("ActivityDialog__DDButton_UpdateClipboard_InvalidError"),
                                           {QStringLiteral("5")}));
    EXPECT_EQ(Project->StationActivities().Count(), 2);
}

TEST_F(StationText, AHeaderThatDiffersOrLineFeedsAloneAreRefused)
{
    // The second text has correct cells throughout, so its line endings alone cause the refusal.
    for (const QString& text :
         {QString(), Text({Row(QStringLiteral("F1"), "Cut")}).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))}) {
        EXPECT_FALSE(QCoro::waitFor(Dialog->UpdateStationActivity(text)));
        EXPECT_EQ(LastMessage().section(QLatin1Char('\n'), 0, 0),
                  Texts::Get("BulkSettingViewer__Dialog_ClipboardError"));
    }
}

TEST_F(StationText, TheKthRowOfAStationAndProcessTakesThePlaceOfTheKthActivity)
{
    const Ref<models::StationActivity> old = ActivityOf("Cut");
    // Cell 8 is the work time. One activity exists for F1 and Cut, so the row with 5 takes its
    // index 0, and the row with 6 finds no counterpart and goes to the end of the list.
    const QString text = Text({Row(QStringLiteral("F1"), "Cut", QStringLiteral("\t\t\t5\t0\t0\t\t\t")),
                               Row(QStringLiteral("F1"), "Cut", QStringLiteral("\t\t\t6\t0\t0\t\t\t"))});
    EXPECT_TRUE(Update(text));
    const auto cut = At("F1");
    ASSERT_EQ(cut.Count(), 2);
    // The activity is exchanged for a new object, not edited in place, so a pointer kept from
    // before the update no longer leads to the one in the project.
    EXPECT_NE(cut[0].Get(), old.Get());
    EXPECT_EQ(Project->StationActivities().IndexOf(cut[0].Get()), 0);
    EXPECT_EQ(cut[0]->Worktime(), 5);
    EXPECT_EQ(cut[1]->Worktime(), 6);
    EXPECT_EQ(Project->StationActivities().back().Get(), cut[1].Get());
    EXPECT_EQ(LastMessage(), Texts::Format(Texts::Get("ActivityDialog__DDButton_UpdateClipboard_UpdatedItems"),
                                           {QStringLiteral("2")}));
}

TEST_F(StationText, ToolingRowsAndAssignmentsComeWithTheirStationRow)
{
    auto team = Group("Team");
    const QString changed = Texts::Get("ActivityDialog__ToolingCondition_EndOfLife");
    const QString release = Texts::Get("ActivityDialog__ToolingOperation_Release");
    // Team stands in cell 5, the assignments, and the behavior in cell 12, where the written
    // backslash and n turn back into a carriage return.
    const QString text =
        Text({Row(QStringLiteral("F2"), "Weld", QStringLiteral("Team\t\t\t\t0\t0\t\twait\\ngo\t")),
              ToolingRow(changed + QStringLiteral("\tJig\t2\t") + release + QStringLiteral("\tTeam\t\t\t\t\t"))});
    EXPECT_TRUE(Update(text));
    const Ref<models::StationActivity> weld = At("F2").front();
    EXPECT_EQ(weld->Behavior(), "wait\rgo");
    ASSERT_EQ(weld->Assignments().Count(), 1);
    EXPECT_EQ(weld->Assignments()[0].Get(), team.Get());
    ASSERT_EQ(weld->ToolingActivities().Count(), 1);
    const models::ToolingActivity& tooling = *weld->ToolingActivities()[0];
    EXPECT_EQ(tooling.Condition(), models::ToolingCondition::EndOfLife);
    EXPECT_EQ(tooling.Tooling().Get(), Jig.Get());
    EXPECT_EQ(tooling.Quantity(), 2);
    EXPECT_EQ(tooling.Operation(), models::ToolingOperation::Release);
}

TEST_F(StationText, WrittenTextReadBackChangesNothing)
{
    const QString text = Dialog->MakeStringStationActivity({&Flow()});
    const auto before = Project->StationActivities().ToList();
    // The call returns true even though no row differs from its activity, so the message is what
    // tells the user that nothing was updated.
    EXPECT_TRUE(Update(text));
    EXPECT_EQ(Project->StationActivities().ToList(), before);
    EXPECT_EQ(LastMessage().section(QLatin1Char('\n'), 0, 0),
              Texts::Get("ActivityDialog__DDButton_UpdateClipboard_NotUpdated"));
}

TEST_F(StationText, ACancelledConfirmationChangesNothing)
{
    // The row is valid and asks for a work time of 5, so the answer alone keeps it from being
    // applied.
    const QString text = Text({Row(QStringLiteral("F1"), "Cut", QStringLiteral("\t\t\t5\t0\t0\t\t\t"))});
    EXPECT_FALSE(Update(text, false));
    EXPECT_FALSE(ActivityOf("Cut")->Worktime() == 5);
    // Enter, pressed out of habit, changes nothing either.
    Desktop().pressEnter = true;
    EXPECT_FALSE(QCoro::waitFor(Dialog->UpdateStationActivity(text)));
    Desktop().pressEnter = false;
    // One box for the declined update and one for the Enter run.
    ASSERT_EQ(Desktop().asked.size(), 2);
    EXPECT_FALSE(ActivityOf("Cut")->Worktime() == 5);
}

TEST_F(StationText, ARemovalRowRemovesTheFirstActivityOfItsStationAndProcess)
{
    // A second activity with the same station and process, placed behind the fixture's, shows that
    // one removal row takes out one activity and which of the two goes.
    auto second = MakeRef<models::StationActivity>();
    second->SetStation(&StationNamed("F1"));
    second->SetProcess(&ProcessNamed("Cut"));
    Project->StationActivities().Add(second);
    const Ref<models::StationActivity> first = ActivityOf("Cut");
    Desktop().answers.enqueue(app::MessageBox::Button::Primary);
    EXPECT_TRUE(QCoro::waitFor(Dialog->RemoveStationActivity(Text({Row(QStringLiteral("F1"), "Cut")}))));
    EXPECT_EQ(At("F1"), (List<Ref<models::StationActivity>>{second}));
    EXPECT_NE(At("F1").front().Get(), first.Get());
}

} // namespace
} // namespace quorvik::testing
