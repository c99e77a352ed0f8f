#include "../shell/shell_fixture.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/playback/member_asset_element.h"
#include "app/playback/parts_number_element.h"
#include "app/playback/production_cockpit_dialog.h"
#include "app/playback/station_element_animation.h"
#include "app/run/production_rendering_page.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "models/results/rendering_result.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace quorvik::testing {
namespace {

/// A run of an example in the signed-in window, played back on its floor plan.
class PlaybackWindow : public RunShellTest
{
protected:
    /// Opens the example, checks it and runs it to the end; the cockpit then has its first window rolled out.
    void RunExample(const char* name)
    {
        ASSERT_NO_FATAL_FAILURE(RunExampleToTheEnd(name));
        Cockpit = ActivePane()->findChild<app::ProductionCockpitDialog*>();
        Floor = ActivePane()->MyLayoutPane();
    }

    QList<app::StationElement_Animation*> Covers() const
    {
        QList<app::StationElement_Animation*> covers;
        for (QGraphicsItem* child : Floor->AnimationCanvas->childItems())
            if (auto* cover = dynamic_cast<app::StationElement_Animation*>(child))
                covers << cover;
        return covers;
    }

    /// Every station of the picture at the selected time is the one its cover shows.
    void ExpectFloorShowsSelectedTime() const
    {
        const auto& detail = ActivePane()->MyKneadResult()->StatusLog_Detail;
        ASSERT_TRUE(detail);
        for (const models::StaticItemLog* station : detail->Stations) {
            const QList<app::StationElement_Animation*> covers = Covers();
            const auto cover = std::find_if(covers.begin(), covers.end(),
                                            [&](auto* c) { return c->StationName() == station->Id.Text(); });
            ASSERT_NE(cover, covers.end()) << station->Id.Text();
            EXPECT_EQ((*cover)->MyLog(), station) << Cockpit->SelectedTime();
        }
    }

    app::ProductionCockpitDialog* Cockpit = nullptr;
    app::LayoutPane* Floor = nullptr;
};

TEST_F(PlaybackWindow, ACompletedRunOpensTheCockpitAndStepsTheFloorThroughTheLog)
{
    RunExample("two-machine-cell");
    ASSERT_TRUE(Cockpit);
    EXPECT_TRUE(Window);
    EXPECT_TRUE(ActivePane()->CockpitVisible());
    EXPECT_TRUE(Main()->Button_Cockpit()->isEnabled());
    EXPECT_TRUE(Floor->IsEnableAnimation());
    EXPECT_EQ(Covers().size(), static_cast<int>(Floor->GetStationElements().size()));
    EXPECT_EQ(Cockpit->SelectedTime(), Cockpit->GetApertureStartTime());
    EXPECT_EQ(Cockpit->GetApertureEndTime(), Cockpit->EndTime);
    EXPECT_TRUE(Cockpit->Btn_RollOut()->isHidden());
    ExpectFloorShowsSelectedTime();

    // Each step lands on a time the log recorded, and the floor shows the stations as logged then.
    const auto& statusLog = ActivePane()->MyKneadResult()->kneadStatusLog()->Source();
    for (int step = 0; step < 5; ++step) {
        const double before = Cockpit->SelectedTime();
        Click(Cockpit->Button_NextStep());
        ASSERT_GT(Cockpit->SelectedTime(), before);
        ExpectFloorShowsSelectedTime();
    }
    EXPECT_LE(statusLog.front().Time, Cockpit->SelectedTime());

    // A time shows the same floor however it is reached: by the steps, from later, from earlier, by the slider.
    const auto floorPicture = [&] {
        QStringList shown;
        for (const app::StationElement_Animation* cover : Covers())
            shown << cover->StationValue() + QLatin1Char('|') + cover->StationToolTip();
        return shown;
    };
    const double reached = Cockpit->SelectedTime();
    const QStringList stepped = floorPicture();
    Cockpit->Button_End_Click();
    Cockpit->SetSelectedTime(reached);
    EXPECT_EQ(floorPicture(), stepped);
    Cockpit->Button_Start_Click();
    Cockpit->SetSelectedTime(reached);
    EXPECT_EQ(floorPicture(), stepped);
    Cockpit->TimeSlider()->setValue(Cockpit->TimeSlider()->maximum() / 3);
    const double slid = Cockpit->SelectedTime();
    const QStringList forwards = floorPicture();
    Cockpit->Button_End_Click();
    Cockpit->TimeSlider()->setValue(Cockpit->TimeSlider()->maximum() / 3);
    EXPECT_EQ(Cockpit->SelectedTime(), slid);
    EXPECT_EQ(floorPicture(), forwards);

    // The slider's far end is the window's end exactly, and the step back skips the entry in force.
    Cockpit->TimeSlider()->setValue(Cockpit->TimeSlider()->maximum());
    EXPECT_EQ(Cockpit->SelectedTime(), Cockpit->GetApertureEndTime());
    ExpectFloorShowsSelectedTime();
    Click(Cockpit->Button_Start());
    EXPECT_EQ(Cockpit->TimeSlider()->value(), 0);

    // The button hides and shows the cockpit and the playback with it.
    Click(Main()->Button_Cockpit());
    EXPECT_FALSE(ActivePane()->CockpitVisible());
    EXPECT_FALSE(Floor->AnimationCanvas->isVisible());
    Click(Main()->Button_Cockpit());
    EXPECT_TRUE(Floor->AnimationCanvas->isVisible());
    SavePicture(Window, QStringLiteral("playback-two-machine-cell"));

    // Enter, pressed out of habit at the question of the window's command, keeps the results.
    Desktop().pressEnter = true;
    bool answered = false;
    app::Tasks::Spawn(Projects(), Projects()->DiscardRenderingResults(), [&] { answered = true; });
    ASSERT_TRUE(WaitUntil([&] { return answered; }));
    Desktop().pressEnter = false;
    EXPECT_EQ(MessagesAsked().back(), app::Texts::Get("ProjectsPage__DiscardRenderingResultConfirmMessage"));
    EXPECT_NE(ActivePane()->MyResult(), nullptr);
    EXPECT_TRUE(Main()->Button_Cockpit()->isEnabled());

    ActivePane()->DiscardRenderingResults();
    Settle();
    EXPECT_FALSE(Main()->Button_Cockpit()->isEnabled());
    EXPECT_TRUE(Floor->AnimationCanvas->childItems().isEmpty());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlaybackWindow, TheTractorMovesAcrossTheYardAsTimeGoesOn)
{
    RunExample("tractor-to-the-kiln");
    ASSERT_TRUE(Cockpit);
    Cockpit->MenuFlyoutItem_Click(QStringLiteral("Minutes"));
    QList<QPointF> places;
    for (int step = 0; step < 20; ++step) {
        Click(Cockpit->Button_NextTime());
        for (QGraphicsItem* child : Floor->AssetCanvas->childItems())
            if (auto* asset = dynamic_cast<app::MemberAssetElement*>(child); asset && asset->IsMemberAsset())
                places << asset->pos();
    }
    ASSERT_FALSE(places.isEmpty());
    EXPECT_GT(std::count_if(places.begin(), places.end(), [&](QPointF place) { return place != places.front(); }), 0);
    SavePicture(Window, QStringLiteral("playback-tractor"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(PlaybackWindow, TheTractorParkedOnTheSawAtTheFloorsTopStepsAsideOnTheFloor)
{
    // The tractor waits at the start on the log saw, whose box lies at the floor's top edge and is filled by its
    // name. It makes way for the name under the box, as there is no room over it on the floor: the floor keeps
    // its room and the view does not move as the playback starts.
    RunExample("tractor-to-the-kiln");
    ASSERT_TRUE(Cockpit);
    Cockpit->Button_Start_Click();
    Settle();
    const QRectF floor(0, 0, Floor->GridSize_W + 1, Floor->GridSize_H + 1);
    const app::StationElement* saw = Floor->StationElements.front();
    const QList<app::StationElement_Animation*> covers = Covers();
    const auto sawCover = std::ranges::find_if(covers, [&](auto* cover) { return cover->MyElement == saw; });
    ASSERT_NE(sawCover, covers.end());
    const QList<app::PartsNumberElement*> labels = (*sawCover)->BufInventoryLabels();
    ASSERT_FALSE(labels.isEmpty());
    int parked = 0;
    for (QGraphicsItem* child : Floor->AssetCanvas->childItems()) {
        auto* asset = dynamic_cast<app::MemberAssetElement*>(child);
        if (!asset || !asset->IsMemberAsset())
            continue;
        ++parked;
        const QRectF icon = asset->mapRectToScene(QRectF(0, 0, asset->GetActualWidth(), asset->GetActualHeight()));
        EXPECT_TRUE(floor.contains(icon)) << icon.top() << " " << icon.bottom();
        EXPECT_GT(icon.top(), saw->Y + saw->V);
        // The saw's labels, which stand below it too, make way for the tractor and its load, and both read.
        const QRectF drawn = asset->mapRectToScene(asset->boundingRect() | asset->childrenBoundingRect());
        for (const app::PartsNumberElement* label : labels) {
            const QRectF room = label->sceneBoundingRect();
            EXPECT_FALSE(room.intersects(drawn)) << label->ProcessName().toStdString();
            EXPECT_GT(room.top(), saw->Y + saw->V);
            EXPECT_TRUE(floor.contains(room));
        }
    }
    EXPECT_EQ(parked, 1);
    // Only the margin that the floor always has is left above it.
    EXPECT_GT(Floor->Scene->sceneRect().top(), -floor.height() / 10);
    SavePicture(Window, QStringLiteral("playback-tractor-at-the-start"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

/// Looks, at every repaint of a window that shows the cockpit, for the cockpit's texts that are cut short: those
/// whose label is narrower or lower than its text needs.
class CutTexts : public QObject
{
public:
    QStringList Cut;
    std::function<void(QWidget*)> OnFirst;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::UpdateRequest || !window || !window->isWindow())
            return false;
        auto* cockpit = window->findChild<app::ProductionCockpitDialog*>();
        if (!cockpit || !cockpit->isVisible())
            return false;
        const qsizetype before = Cut.size();
        for (const QLabel* label : cockpit->findChildren<QLabel*>()) {
            const QSize needed = label->minimumSizeHint();
            if (label->isVisible() && !label->text().isEmpty() &&
                (label->width() < needed.width() || label->height() < needed.height()))
                Cut << label->text();
        }
        if (before == 0 && !Cut.isEmpty() && OnFirst)
            OnFirst(cockpit);
        return false;
    }
};

TEST_F(PlaybackWindow, TheCockpitsFiguresAreNeverDrawnCutToTheirEarlierTexts)
{
    // The figures get their texts as the first window is rolled out and its start selected, right after the
    // cockpit shows: every repaint from then on finds them laid out for the texts they show.
    CutTexts cut;
    cut.OnFirst = [](QWidget* cockpit) { SavePicture(cockpit, QStringLiteral("cockpit-figures-cut")); };
    qApp->installEventFilter(&cut);
    RunExample("tractor-to-the-kiln");
    ASSERT_TRUE(Cockpit);
    Click(Cockpit->Button_End());
    Settle();
    qApp->removeEventFilter(&cut);
    EXPECT_TRUE(cut.Cut.isEmpty()) << cut.Cut.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace quorvik::testing
