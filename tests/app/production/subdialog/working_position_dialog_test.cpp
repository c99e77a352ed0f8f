/*
 * Records where a worker stands by clicking on the floor while the working position dialog is
 * open. The click becomes a rounded offset from the station, shown in the label at once but stored
 * when the window closes. The target is either a station activity or a tooling activity, depending
 * on what ToggleWorkingPosition is given.
 */
#include "app/production/subdialog/working_position_dialog.h"
#include "subdialog_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace quorvik::testing {
namespace {

using app::WorkingPositionDialog;

class WorkingPosition : public SubDialogTest
{
protected:
    // Cut is the activity at station F1. The ASSERT in SetUp keeps the test bodies from running
    // with a null Cut.
    void SetUp() override
    {
        OpenHall();
        for (const Ref<models::StationActivity>& activity : Project->StationActivities())
            if (activity->Station()->Name() == "F1")
                Cut = activity;
        ASSERT_TRUE(Cut);
    }

    WorkingPositionDialog* Dialog() const { return Hosted<WorkingPositionDialog>("MyWorkingPosition"); }
    /// A click on the floor at an offset from F1, in layout units.
    void ClickBeside(double dx, double dy)
    {
        // The station's own position is added before the conversion to pixels, so an offset of 0,0
        // hits the station's reference point.
        const models::Station& station = *Cut->Station();
        ClickOnFloor(QPointF(Pane->RealDistanceToPixel(station.X() + dx), Pane->RealDistanceToPixel(station.Y() + dy)));
    }
    // Closing the frame is what stores the position, so the tests look at the stored value after
    // this call.
    void Close()
    {
        BackToActivities([&] { Dialog()->Frame().ClosedWindow(); });
    }

    Ref<models::StationActivity> Cut;
};

TEST_F(WorkingPosition, OpeningShowsTheStoredPositionAndAClickShowsTheOffsetFromTheStation)
{
    Cut->SetPosition(std::string("12,-3"));
    Host->ToggleWorkingPosition(nullptr, Cut, nullptr);
    ASSERT_TRUE(Dialog());
    EXPECT_TRUE(Dialog()->Frame().isVisible());
    EXPECT_FALSE(Host->ModalFilter()->isVisible()) << "the floor must take the click";
    EXPECT_EQ(Named<QLabel>(Dialog(), "Position")->text(), QStringLiteral("12,-3"));

    ClickBeside(0, 0);
    EXPECT_EQ(Named<QLabel>(Dialog(), "Position")->text(), QStringLiteral("0,0"));
    // 0.5 becomes 1 and -0.5 becomes -1.
    ClickBeside(0.5, -0.5);
    EXPECT_EQ(Named<QLabel>(Dialog(), "Position")->text(), QStringLiteral("1,-1")) << "halves go away from zero";
    EXPECT_EQ(Cut->Position(), std::string("12,-3")) << "nothing is written before closing";

    Close();
    EXPECT_EQ(Cut->Position(), std::string("1,-1"));
    EXPECT_FALSE(Dialog()->Frame().isVisible());
    EXPECT_FALSE(Host->ActiveStationActivity);
}

TEST_F(WorkingPosition, ResetAndCloseClearThePosition)
{
    Cut->SetPosition(std::string("4,4"));
    Host->ToggleWorkingPosition(nullptr, Cut, nullptr);
    // Reset empties the label. Closing then leaves the activity with no position at all, not with
    // an empty text.
    QTest::mouseClick(Named<QPushButton>(Dialog(), "ResetButton"), Qt::LeftButton);
    EXPECT_EQ(Named<QLabel>(Dialog(), "Position")->text(), QString());
    Close();
    EXPECT_FALSE(Cut->Position());
}

TEST_F(WorkingPosition, AToolingActivityTakesThePositionAndItsStationActivityKeepsItsOwn)
{
    auto tooling = MakeRef<models::ToolingActivity>();
    Cut->ToolingActivities().Add(tooling);
    Cut->SetPosition(std::string("7,7"));
    tooling->SetPosition(std::string("left,right"));
    // No station activity is passed, so the station is given separately as the origin for the
    // offset.
    Host->ToggleWorkingPosition(Cut->Station(), nullptr, tooling);
    EXPECT_EQ(Named<QLabel>(Dialog(), "Position")->text(), QString())
        << "a stored position that does not read shows none";
    ClickBeside(2, 1);
    Close();
    EXPECT_EQ(tooling->Position(), std::string("2,1"));
    EXPECT_EQ(Cut->Position(), std::string("7,7"));

    // With no activity active a click on the floor picks nothing.
    Host->ToggleWorkingPosition(nullptr, nullptr, nullptr);
    Host->ToggleWorkingPosition(nullptr, nullptr, nullptr);
    ClickBeside(3, 3);
    EXPECT_EQ(Named<QLabel>(Dialog(), "Position")->text(), QString());
}

TEST_F(WorkingPosition, ThePositionTextRoundsEachOffsetToAWholeNumber)
{
    EXPECT_EQ(WorkingPositionDialog::PositionText(1.5, -2.4), QStringLiteral("2,-2"));
    // -0.4 rounds to zero and must be written without a minus sign, as "0" and not "-0".
    EXPECT_EQ(WorkingPositionDialog::PositionText(-0.4, 2.5), QStringLiteral("0,3"));
    EXPECT_EQ(WorkingPositionDialog::PositionText(12345, 0), QStringLiteral("12345,0"));
}

} // namespace
} // namespace quorvik::testing
