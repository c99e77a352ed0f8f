/*
 * Checks the tabs that show the project as editable tab-separated text: transport activities,
 * station activities and planning. The functions in Tabs build such a text from the project and
 * check single lines of it; the tests call them directly and also reach them through the Update
 * button. SetUp opens one small project for all tests, with a single production process and a
 * single schedule. A test of Update changes the text, confirms, and then compares the objects in
 * the project and the text the tab shows afterwards.
 */
#include "viewer_fixture.h"

#include "app/bulk/viewer/viewer_text_tabs.h"
#include "app/controls/texts.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace quorvik::testing {
namespace {

using app::BulkSettingViewerDialog;
namespace Tabs = app::ViewerTextTabs;

/// The two steps of the car, with a transport from Cut to Weld by the member Tom, opened in the viewer.
class ViewerTextTabsTest : public ViewerTest
{
protected:
    void SetUp() override
    {
        test::FactoryBuilder factory;
        factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 20).Order("Car", 3);
        factory.Place("F1", 2, 2).Place("F2", 12, 2);
        factory.Member("Tom");
        factory.Transport("Cut", "Weld", 5, "Tom");
        OpenViewer(factory.Build());
        // Read from Project only after OpenViewer has opened the built project there.
        Car = Project->ProductionProcesses()[0].Get();
    }

    static QString Line(std::initializer_list<QString> fields) { return QStringList(fields).join(QLatin1Char('\t')); }

    /// Puts the text into a tab and presses Update, answering the confirmation with OK.
    void UpdateWith(BulkSettingViewerDialog::Tab tab, QPlainTextEdit* box, const QString& text)
    {
        box->setPlainText(text);
        // The answer must be waiting before Update runs, because the message box asks for it
        // during that call.
        Desktop().answers.enqueue(app::MessageBox::Button::Primary);
        Update(tab);
    }

    // The project's production process, not the product called "Car". Process fields in the texts
    // are written as its name, a colon and a zero-based process index, for example ":0" for Cut.
    Ptr<models::ProductionProcess> Car;
};

TEST_F(ViewerTextTabsTest, AnOpeningBuildsTheTextsForTheFirstChoiceButKeepsAnEditedText)
{
    // The project has one production process and one schedule, so no other choice could show them.
    const Ptr<models::ProductionSchedule> schedule = Project->RenderingCondition().ProductionSchedules()[0].Get();
    // Both sides of each comparison are split into lines, so it does not matter that the text box
    // may use other line breaks than the text that was put in.
    const auto lines = [](const QPlainTextEdit* box) { return Tabs::SplitLines(box->toPlainText()); };
    EXPECT_EQ(lines(Named<QPlainTextEdit>(Viewer, "Text_TransportActivity")),
              Tabs::SplitLines(Tabs::TransportActivityText(*Project, Car)));
    EXPECT_EQ(lines(Named<QPlainTextEdit>(Viewer, "Text_StationActivity")),
              Tabs::SplitLines(
                  Tabs::StationActivityText(*Project, Car, Viewer->StartConditionList, Viewer->ToolOperationList)));
    EXPECT_EQ(lines(Named<QPlainTextEdit>(Viewer, "Text_Planning")), Tabs::SplitLines(Tabs::PlanningText(schedule)));
    // The header, one goal line and one order line.
    EXPECT_EQ(lines(Named<QPlainTextEdit>(Viewer, "Text_Planning")).size(), 3) << "a goal and an order";

    Named<QPlainTextEdit>(Viewer, "Text_TransportActivity")->setPlainText(QStringLiteral("edited"));
    Named<QPlainTextEdit>(Viewer, "Text_Planning")->clear();
    // The first call hides the viewer and the second shows it again. Viewer is used afterwards
    // without being fetched anew, so the dialog has to survive being hidden. The edited text must
    // outlive this, while the emptied planning text is built again.
    Host->ToggleBulkSettingViewer();
    Host->ToggleBulkSettingViewer();
    Settle();
    EXPECT_EQ(Named<QPlainTextEdit>(Viewer, "Text_TransportActivity")->toPlainText(), QStringLiteral("edited"));
    EXPECT_EQ(lines(Named<QPlainTextEdit>(Viewer, "Text_Planning")), Tabs::SplitLines(Tabs::PlanningText(schedule)));
}

TEST_F(ViewerTextTabsTest, TheTransportTextListsTheActivitiesOfTheProductionProcess)
{
    // Without a production process the text is the bare header, not an empty string.
    EXPECT_EQ(Tabs::TransportActivityText(*Project, nullptr), BulkSettingViewerDialog::TransportActivityHeader);
    const QStringList lines = Tabs::SplitLines(Tabs::TransportActivityText(*Project, Car));
    ASSERT_EQ(lines.size(), 2);
    const QStringList fields = Tabs::Fields(lines[1]);
    // Fields checked below, counted from 0: 2 to 5 describe the start (station at 2, process index
    // at 4, process name at 5), 6 to 9 the destination (station at 6, process name at 9), 10 is
    // the transfer time and 11 the member.
    ASSERT_EQ(fields.size(), 15);
    EXPECT_EQ(fields[0], QStringLiteral("True"));
    EXPECT_EQ(fields[2], QStringLiteral("F1"));
    EXPECT_EQ(fields[4], QString::fromStdString(Car->Name().value()) + QStringLiteral(":0"));
    EXPECT_EQ(fields[5], QStringLiteral("Cut"));
    EXPECT_EQ(fields[6], QStringLiteral("F2"));
    EXPECT_EQ(fields[9], QStringLiteral("Weld"));
    EXPECT_EQ(fields[10], QStringLiteral("5"));
    EXPECT_EQ(fields[11], QStringLiteral("Tom"));
}

TEST_F(ViewerTextTabsTest, AHopWithoutATransportGetsALineToFillIn)
{
    // The link from Cut to Weld remains when its transport is removed, so the text still has a
    // line for that hop. Its fields 10 to 14 are empty, which is why five tabs follow "Weld", and
    // the count is still 15. The line must pass the check as it is, so time and member may be left
    // blank.
    Project->TransportActivities().Clear();
    const QStringList lines = Tabs::SplitLines(Tabs::TransportActivityText(*Project, Car));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("true\t\tF1\t")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tWeld\t\t\t\t\t")));
    EXPECT_EQ(Tabs::Fields(lines[1]).size(), 15);
    EXPECT_TRUE(Tabs::SingleCheckTransportActivity(*Project, Car, lines[1]));
}

TEST_F(ViewerTextTabsTest, ATransportLineIsCheckedFieldByField)
{
    const QString good = Tabs::SplitLines(Tabs::TransportActivityText(*Project, Car))[1];
    EXPECT_TRUE(Tabs::SingleCheckTransportActivity(*Project, Car, good));
    EXPECT_FALSE(Tabs::SingleCheckTransportActivity(*Project, nullptr, good));
    struct Case
    {
        int field;
        QString value;
        bool holds;
    };
    // Each case changes one field of a line known to hold, so a failure can come only from that
    // field. Field 0 is a truth value in any case, with blanks around it allowed; field 10 takes "
    // 7 " but no fraction. "Tom\Nobody" fails although Tom is a member. Field 12 takes 1 but not
    // 2, and field 13 takes free text.
    for (const Case& entry :
         {Case{0, "yes", false}, Case{0, " FALSE ", true}, Case{1, "Bike", false}, Case{2, "", false},
          Case{2, "F9", false}, Case{5, "Paint", false}, Case{10, "1.5", false}, Case{10, " 7 ", true},
          Case{11, "Tom\\Nobody", false}, Case{12, "2", false}, Case{12, "1", true}, Case{13, "anything", true}}) {
        QStringList fields = Tabs::Fields(good);
        fields[entry.field] = entry.value;
        EXPECT_EQ(Tabs::SingleCheckTransportActivity(*Project, Car, fields.join(QLatin1Char('\t'))), entry.holds)
            << entry.field << " " << entry.value.toStdString();
    }
    // The field count is strict: one more tab makes 16 fields, and cutting after field 13 leaves
    // 14. Both are refused.
    EXPECT_FALSE(Tabs::SingleCheckTransportActivity(*Project, Car, good + QStringLiteral("\t")));
    EXPECT_FALSE(Tabs::SingleCheckTransportActivity(*Project, Car, good.section(QLatin1Char('\t'), 0, 13)));
}

TEST_F(ViewerTextTabsTest, UpdateReplacesTheTransportActivitiesOfTheProductionProcessByTheLines)
{
    // Fills the tab for this production process, so that the text read next starts from its one
    // transport line.
    Viewer->ViewTransportActivity(Car);
    QString text = Named<QPlainTextEdit>(Viewer, "Text_TransportActivity")->toPlainText();
    const QString line = Tabs::SplitLines(text)[1];
    // A second, changed copy; a line of tabs and a repeated header are skipped.
    QStringList fields = Tabs::Fields(line);
    // The text ends up as header, the line with time 5, a line of tabs, the header again, and the
    // line with time 8. Two of these five lines carry data, hence two activities in the order of
    // the text.
    fields[10] = QStringLiteral("8");
    text += QStringLiteral("\r\n\t\t\r\n") + BulkSettingViewerDialog::TransportActivityHeader + QStringLiteral("\r\n") +
            fields.join(QLatin1Char('\t'));
    UpdateWith(BulkSettingViewerDialog::TransportActivityTab, Named<QPlainTextEdit>(Viewer, "Text_TransportActivity"),
               text);
    ASSERT_EQ(Project->TransportActivities().Count(), 2);
    EXPECT_EQ(Project->TransportActivities()[0]->TransferTime(), 5.0);
    EXPECT_EQ(Project->TransportActivities()[1]->TransferTime(), 8.0);
    // The copied line still names Tom, so the second activity gets an assignment of its own.
    EXPECT_EQ(Project->TransportActivities()[1]->Assignments().Count(), 1);
    EXPECT_EQ(Shown().back(), app::Texts::Get("BulkSettingViewer__Dialog_UpdateSuccessfully"));
}

TEST_F(ViewerTextTabsTest, ABadTransportTextChangesNothing)
{
    // Kept so that the end of the test can tell the same object from an equal one made anew.
    const auto before = Project->TransportActivities()[0];
    // UpdateWith queues an OK in both attempts, so it is the check of the text that stops the
    // writing, not a cancel. A text with just the header and a text with a bad line are reported
    // by different messages.
    UpdateWith(BulkSettingViewerDialog::TransportActivityTab, Named<QPlainTextEdit>(Viewer, "Text_TransportActivity"),
               BulkSettingViewerDialog::TransportActivityHeader);
    EXPECT_EQ(Shown().back(), app::Texts::Get("BulkSettingViewer__Dialog_ClipboardError"));
    UpdateWith(BulkSettingViewerDialog::TransportActivityTab, Named<QPlainTextEdit>(Viewer, "Text_TransportActivity"),
               BulkSettingViewerDialog::TransportActivityHeader + QStringLiteral("\r\nnonsense"));
    EXPECT_EQ(Shown().back(), app::Texts::Get("BulkSettingViewer__Dialog_InvalidError"));
    ASSERT_EQ(Project->TransportActivities().Count(), 1);
    EXPECT_EQ(Project->TransportActivities()[0].Get(), before.Get());
}

TEST_F(ViewerTextTabsTest, TheStationTextRoundTripsAndToolingLinesFollowTheirStationActivity)
{
    auto jig = MakeRef<models::Tooling>(std::string("Jig"));
    // The tooling has to be among the project's assets, since a tooling line names it and the
    // update must lead back to this very object.
    Project->Assets().Toolings().Add(jig);
    auto tooling = MakeRef<models::ToolingActivity>();
    tooling->SetTooling(jig.Get());
    tooling->SetQuantity(2);
    Project->StationActivities()[0]->ToolingActivities().Add(tooling);

    // The text built when the viewer opened lacks the tooling added above, so it is built again.
    Viewer->ViewStationActivity(Car);
    const QString text = Named<QPlainTextEdit>(Viewer, "Text_StationActivity")->toPlainText();
    const QStringList lines = Tabs::SplitLines(text);
    // Two header lines, then Cut's activity at index 2, its tooling line at index 3, marked by the
    // leading "-", and Weld's activity at index 4.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], BulkSettingViewerDialog::StationActivityHeader1);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("-\t")));
    const QString toolingLine = lines[3];
    // The number passed is the index of the line in the text. The same tooling line holds at 3 but
    // not at 2, the first place after the headers, where no station activity stands above it.
    EXPECT_TRUE(Tabs::SingleCheckStationActivity(*Project, Car, toolingLine, 3, Viewer->StartConditionList,
                                                 Viewer->ToolOperationList));
    EXPECT_FALSE(Tabs::SingleCheckStationActivity(*Project, Car, toolingLine, 2, Viewer->StartConditionList,
                                                  Viewer->ToolOperationList));

    // The unchanged text is written back, so the project must come out with the same content and
    // the tab with exactly the same text.
    UpdateWith(BulkSettingViewerDialog::StationActivityTab, Named<QPlainTextEdit>(Viewer, "Text_StationActivity"),
               text);
    ASSERT_EQ(Project->StationActivities().Count(), 2);
    ASSERT_EQ(Project->StationActivities()[0]->ToolingActivities().Count(), 1);
    EXPECT_EQ(Project->StationActivities()[0]->ToolingActivities()[0]->Quantity(), 2);
    EXPECT_EQ(Project->StationActivities()[0]->ToolingActivities()[0]->Tooling().Get(), jig.Get());
    EXPECT_EQ(Project->StationActivities()[1]->Process()->Name(), "Weld");
    EXPECT_EQ(Named<QPlainTextEdit>(Viewer, "Text_StationActivity")->toPlainText(), text);
}

TEST_F(ViewerTextTabsTest, AFractionalDispersionMakesTheLineAToolingLineThatFails)
{
    // The dispersion is written to field 9. With a fraction there, the line no longer counts as a
    // station activity line.
    Project->StationActivities()[0]->SetDispersion(0.5);
    const QString line = Tabs::SplitLines(
        Tabs::StationActivityText(*Project, Car, Viewer->StartConditionList, Viewer->ToolOperationList))[2];
    EXPECT_FALSE(Tabs::IsStationActivityLine(Tabs::Fields(line)));
    // Index 3 is used because a tooling line may stand there; the line is thus refused for its
    // content and not for its place.
    EXPECT_FALSE(Tabs::SingleCheckStationActivity(*Project, Car, line, 3, Viewer->StartConditionList,
                                                  Viewer->ToolOperationList));
    QStringList fields = Tabs::Fields(line);
    // With a whole number in field 9 the line is a station activity again and may stand at index
    // 2. Field 11, the position, must then be empty or exactly two numbers parted by a comma.
    fields[9] = QStringLiteral("1");
    for (const QString& position : {QString(), QStringLiteral("1,2"), QStringLiteral("1;2"), QStringLiteral("1,2,3")}) {
        fields[11] = position;
        EXPECT_EQ(Tabs::SingleCheckStationActivity(*Project, Car, fields.join(QLatin1Char('\t')), 2,
                                                   Viewer->StartConditionList, Viewer->ToolOperationList),
                  position.isEmpty() || position == QLatin1String("1,2"))
            << position.toStdString();
    }
}

TEST_F(ViewerTextTabsTest, PlanningTextHoldsGoalsThenOrdersWithTheirStart)
{
    EXPECT_EQ(Tabs::DaytimeTexts(std::nullopt), (std::pair<QString, QString>()));
    // Ten million ticks make a second. Two days and 03:04:05 are 183845 seconds, and the 9 extra
    // ticks are too small to show in the text, so reading the text back gives ticks - 9.
    const std::int64_t ticks = ((2LL * 86400) + 3 * 3600 + 4 * 60 + 5) * 10'000'000 + 9;
    EXPECT_EQ(Tabs::DaytimeTexts(ticks), (std::pair<QString, QString>("2", "03:04:05")));
    EXPECT_EQ(Tabs::DaytimeOf("2", "03:04:05"), ticks - 9);
    // A date in front of the time is ignored; the day comes from the first text alone.
    EXPECT_EQ(Tabs::DaytimeOf("2", "2026/03/09 03:04:05"), ticks - 9);
    EXPECT_FALSE(Tabs::DaytimeOf("", "03:04:05"));
    EXPECT_FALSE(Tabs::DaytimeOf("-1", "03:04:05"));

    // A goal has a product and a count, and whatever fields follow are empty. One filled field
    // further on, such as the "True" in field 4, makes the line an order.
    EXPECT_TRUE(Tabs::IsGoalLine(Tabs::Fields("Car\t3")));
    EXPECT_TRUE(Tabs::IsGoalLine(Tabs::Fields("Car\t3\t\t\t\t\t\t")));
    EXPECT_FALSE(Tabs::IsGoalLine(Tabs::Fields("Car\t3\t\t\tTrue\t\t")));
    EXPECT_FALSE(Tabs::IsGoalLine(Tabs::Fields("Car")));
    // An order line holds product, lot size, station, process, the slot flag, day and time.
    // Process index 0 is Cut, which runs at F1, so this one holds; the variants below each break
    // one part of it.
    EXPECT_TRUE(Tabs::SingleCheckPlanning(*Project, "Car\t3\tF1\t" + QString::fromStdString(Car->Name().value()) +
                                                        ":0\tFalse\t1\t08:00:00"));
    // F2 does not cut, and there is no third process.
    EXPECT_FALSE(Tabs::SingleCheckPlanning(*Project, "Car\t3\tF2\t" + QString::fromStdString(Car->Name().value()) +
                                                         ":0\tFalse\t\t"));
    EXPECT_FALSE(Tabs::SingleCheckPlanning(*Project, "Car\t3\tF1\t" + QString::fromStdString(Car->Name().value()) +
                                                         ":2\tFalse\t\t"));
    EXPECT_FALSE(Tabs::SingleCheckPlanning(*Project, "Car\t3\t\t\tmaybe\t\t"));
    EXPECT_FALSE(Tabs::SingleCheckPlanning(*Project, "Bike\t3"));
}

TEST_F(ViewerTextTabsTest, UpdateRewritesTheChosenScheduleAndMakesItCurrent)
{
    const QString process = QString::fromStdString(Car->Name().value()) + QStringLiteral(":0");
    // The project starts with a goal and an order for 3 cars. The new text has other numbers and a
    // blank line, so what is checked below can come only from this text.
    UpdateWith(BulkSettingViewerDialog::PlanningTab, Named<QPlainTextEdit>(Viewer, "Text_Planning"),
               QStringList{BulkSettingViewerDialog::PlanningHeader, "Car\t4", "",
                           "Car\t2\tF1\t" + process + "\tTrue\t1\t06:30:00"}
                   .join(QStringLiteral("\r\n")));
    const models::ProductionSchedule& schedule = *Project->RenderingCondition().ProductionSchedules()[0];
    ASSERT_EQ(schedule.Goals().Count(), 1);
    EXPECT_EQ(schedule.Goals()[0]->Production(), 4);
    ASSERT_EQ(schedule.Orders().Count(), 1);
    const models::Order& order = *schedule.Orders()[0];
    EXPECT_EQ(order.Lotsize(), 2);
    EXPECT_TRUE(order.Aslot());
    EXPECT_EQ(order.Station()->Name(), "F1");
    EXPECT_EQ(order.Process()->Name(), "Cut");
    // Day 1 at 06:30 is 86400 + 23400 = 109800 seconds, times ten million ticks.
    EXPECT_EQ(order.Daytime(), (86400LL + 6 * 3600 + 30 * 60) * 10'000'000);
    EXPECT_EQ(Project->RenderingCondition().ProductionScheduleIndex(), 0);
    // The tab is built again from the schedule, so the blank line is gone and the header, the goal
    // and the order remain.
    EXPECT_EQ(Tabs::SplitLines(Named<QPlainTextEdit>(Viewer, "Text_Planning")->toPlainText()).size(), 3);
}

} // namespace
} // namespace quorvik::testing
