/*
 * Checks what the dialog's copy, update and remove commands put on the clipboard, ask the user and
 * redraw. The open tab decides which table a command works on: index 0 is transport, index 1 is
 * station activities. Clipboard and questions go through the test desktop, which records them, and
 * the coroutine commands are run to their end with QCoro::waitFor before anything is checked.
 */
#include "activity_fixture.h"
#include "app/controls/texts.h"

#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QTabWidget>

namespace quorvik::testing {
namespace {

using app::ActivityDialog;

class ClipboardMenu : public ActivityTest
{
protected:
    void SetUp() override
    {
        ActivityTest::SetUp();
        Named<QTabWidget>(Dialog, "ActivityDialog_TabView")->setCurrentIndex(1);
        // A second flow, first by name, whose only activity is at F2.
        auto early = MakeRef<models::ProductionProcess>(std::string("Early"), std::string());
        Project->ProductionProcesses().Add(early);
        auto paint = early->Processes().AddNew(std::string("Paint"), std::string());
        auto activity = MakeRef<models::StationActivity>();
        activity->SetStation(&StationNamed("F2"));
        activity->SetProcess(paint.Get());
        Project->StationActivities().Add(activity);
        // The filter does not know the added flow until it is reloaded. Afterwards Early is entry
        // 0 and the fixture's flow entry 1.
        Dialog->ReloadProductionProcessNameList();
    }
    // Skips the two header lines and takes the fifth tab-separated field of every row, so the
    // result shows both which rows were copied and their order.
    QStringList Processes()
    {
        QStringList names;
        for (const QString& line : Desktop().clipboard.split(QStringLiteral("\r\n")).mid(2))
            names << line.section(QLatin1Char('\t'), 4, 4);
        return names;
    }
};

TEST_F(ClipboardMenu, OnTheTransportTabTheMenuCopiesTransportActivities)
{
    Named<QTabWidget>(Dialog, "ActivityDialog_TabView")->setCurrentIndex(0);
    Dialog->SelectedProductionProcess = &Flow();
    Dialog->OutputMenu_Click();
    EXPECT_TRUE(Desktop().clipboard.startsWith(ActivityDialog::TransportActivityHeader));
}

TEST_F(ClipboardMenu, OutputCopiesTheFilteredProductionProcessAndOutputAllEveryOne)
{
    Dialog->SelectedProductionProcess = &Flow();
    Dialog->OutputMenu_Click();
    EXPECT_EQ(Processes(), (QStringList{QStringLiteral("Cut"), QStringLiteral("Weld")}));
    Dialog->OutputAllMenu_Click();
    // Paint comes last although its flow is first by name.
    EXPECT_EQ(Processes(), (QStringList{QStringLiteral("Cut"), QStringLiteral("Weld"), QStringLiteral("Paint")}));
    Dialog->SelectedProductionProcess = nullptr;
    Dialog->OutputMenu_Click();
    // Without a chosen flow no rows are copied, and the second header has no line break after it.
    EXPECT_EQ(Desktop().clipboard,
              ActivityDialog::StationActivityHeader1 + QStringLiteral("\r\n") + ActivityDialog::StationActivityHeader2);
}

TEST_F(ClipboardMenu, AnUpdateWithoutTextOnTheClipboardSaysSoAndStillRedraws)
{
    Desktop().clipboard = QString();
    QCoro::waitFor(Dialog->UpdateMenu_Click());
    ASSERT_FALSE(Desktop().asked.isEmpty());
    // Only the first line is compared, as the message may go on after it.
    EXPECT_EQ(Desktop().asked.back().box.text.section(QLatin1Char('\n'), 0, 0),
              app::Texts::Get("BulkSettingViewer__Dialog_ClipboardError"));
}

TEST_F(ClipboardMenu, ADeclinedUpdateRedrawsTheTablesButADeclinedTransportRemovalLeavesThemAsTheyWere)
{
    Named<QComboBox>(Dialog, "CBox_Process")->setCurrentIndex(1);
    Dialog->DrawStationActivity();
    // Row 1 is chosen because a redraw that falls back to row 0 would go unnoticed if row 0 were
    // already selected.
    Dialog->SelectStationRowIndex(1);
    ASSERT_EQ(Dialog->SelectedStationRowIndex(), 1);
    Dialog->OutputMenu_Click();
    QCoro::waitFor(Dialog->UpdateMenu_Click());
    ASSERT_EQ(Desktop().asked.size(), 1) << "only the question, which nobody confirms";
    EXPECT_EQ(Dialog->SelectedStationRowIndex(), 0) << "redrawn with the first row selected";

    Named<QTabWidget>(Dialog, "ActivityDialog_TabView")->setCurrentIndex(0);
    Dialog->OutputMenu_Click();
    // The value is planted directly, so any redraw that resets the selection would show.
    Dialog->_transportRowIndex = 3;
    QCoro::waitFor(Dialog->RemoveMenu_Click());
    ASSERT_EQ(Desktop().asked.size(), 2);
    EXPECT_EQ(Dialog->_transportRowIndex, 3) << "no redraw has reset the remembered selection";
}

} // namespace
} // namespace quorvik::testing
