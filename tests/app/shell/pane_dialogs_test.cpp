/*
 * Checks two dialogs shown over a floor with one station: the annotation's attributes, opened by
 * placing an annotation, and the working position, filled by a press on the filter above the
 * floor.
 */
#include "app/layout/floor_fixture.h"
#include "app/layout/notes/annotation_attribute_dialog.h"
#include "app/production/subdialog/working_position_dialog.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

namespace quorvik::testing {
namespace {

class PaneDialogs : public FloorTest
{
protected:
    PaneDialogs()
    {
        // The second test finds the station again by the step name Cut.
        factory.Product("Shelf").Step("Cut", "Saw", 13);
        Open(factory.Build());
    }

    void PlaceAnnotation(QPointF at)
    {
        // The click handler takes no point, so the position must be set first.
        Pane->SetRightTappedPosition(at);
        Pane->LayoutCanvas_Annotation_Click();
        Settle();
    }

    test::FactoryBuilder factory{"Line"};
};

TEST_F(PaneDialogs, ANewAnnotationsDialogTakesThePlaceOfTheOneBeforeSoThatItCanBeClosed)
{
    PlaceAnnotation(QPointF(40, 40));
    // A QPointer turns null when its widget is deleted, so the later check proves more than
    // hiding.
    QPointer<QWidget> first = Host->Hosted(QStringLiteral("MyAnnotationAttributeDialog"));
    ASSERT_TRUE(first && first->isVisible());
    PlaceAnnotation(QPointF(160, 40));
    EXPECT_FALSE(first);
    EXPECT_EQ(Host->findChildren<app::AnnotationAttributeDialog*>().size(), 1);

    QWidget* second = Host->Hosted(QStringLiteral("MyAnnotationAttributeDialog"));
    ASSERT_TRUE(second && second->isVisible());
    Host->ToggleAnnotationAttribute(nullptr);
    EXPECT_FALSE(second->isVisible());
}

TEST_F(PaneDialogs, APressOnTheFilterPicksTheWorkingPositionOnTheFloorUnderIt)
{
    models::StationActivity& activity = factory.ActivityOf("Cut");
    Host->ActiveStationActivity = &activity;
    Host->ShowModalFilter(true);
    // One grid cell right of and below the station's corner.
    const models::Station& saw = *activity.Station();
    // Stations are placed in grid cells; PixelScale turns cells into pixels.
    const QPointF floor((saw.X() + 1) * Pane->PixelScale, (saw.Y() + 1) * Pane->PixelScale);
    QWidget* filter = Host->ModalFilter();
    // The filter covers the view and gets the press, so the floor point is mapped through their
    // common host.
    Click(filter, filter->mapFrom(Host, View()->mapTo(Host, At(floor))));
    EXPECT_EQ(Named<QLabel>(Host->GetWorkingPositionDialog(), "Position")->text(),
              app::WorkingPositionDialog::PositionText(1, 1));
}

} // namespace
} // namespace quorvik::testing
