#include "app/controls/texts.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/floor_fixture.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/results/flow/custom_tool_tip.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

namespace quorvik::testing {
namespace {

class MoveProcess : public FloorTest
{
protected:
    MoveProcess()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
        Open(factory.Build());
        Host->ProcessPane_ReloadPane();
        Settle();
    }

    app::ProcessElement* Box(const std::string& name) const
    {
        for (app::ProcessElement* box : Host->MyProcessPane()->ProcessBoxes())
            if (box->MyProcess->Name() == models::OptionalText(name))
                return box;
        return nullptr;
    }

    /// The station activities that join the station and the process, in list order.
    std::vector<models::StationActivity*> Joining(const std::string& station, const std::string& process) const
    {
        std::vector<models::StationActivity*> found;
        for (const auto& activity : Project->StationActivities())
            if (activity->Station().Get() == &factory.StationNamed(station) &&
                activity->Process().Get() == &factory.ProcessNamed(process))
                found.push_back(activity.Get());
        return found;
    }

    static bool Carries(const app::StationElement& station, const std::string& process)
    {
        for (const auto& carried : station.MyActivityList)
            if (carried && carried->Name() == models::OptionalText(process))
                return true;
        return false;
    }

    QString Tip() const { return Host->ActiveMoveProcessElement->ToolTip->Text(); }

    test::FactoryBuilder factory{"Line"};
};

TEST_F(MoveProcess, DroppingAProcessOnAStationTogglesTheAssociationInTheListAndTheProject)
{
    app::ProcessElement* cut = Box("Cut");
    app::StationElement* drill = Pane->GetStationElement(std::string("Drill"));
    ASSERT_TRUE(cut && drill);
    Host->ActiveProcessElement = cut;
    Host->NowPointerPoint = QPointF(100, 60);

    Host->StartMoveProcessElement();
    ASSERT_TRUE(Host->ActiveMoveProcessElement);
    EXPECT_TRUE(Host->IsMovable());
    EXPECT_EQ(Host->ActiveMoveProcessElement->ToolTip->pos(), QPoint(105, 65));
    EXPECT_EQ(Tip(), app::Texts::Get("ProjectPane__MoveProcessElement_TooltipMessage"));
    QPointer<app::CustomToolTip> tip = Host->ActiveMoveProcessElement->ToolTip;

    Host->ActiveMoveProcessElement->ChangeMessage(drill);
    EXPECT_EQ(Tip(), app::Texts::Format(app::Texts::Get("ProjectPane__MoveProcessElement_AssociateTooltipMessage"),
                                        {QStringLiteral("Drill"), QStringLiteral("Cut")}));
    Host->ActiveMoveProcessElement->AddOrRemoveProcessToStation();
    Host->EndMoveProcessElement();
    EXPECT_FALSE(Host->IsMovable());
    EXPECT_FALSE(Host->ActiveMoveProcessElement);
    Settle();
    EXPECT_FALSE(tip);
    ASSERT_EQ(Joining("Drill", "Cut").size(), 1u);
    EXPECT_TRUE(Carries(*drill, "Cut"));

    // The same gesture dissociates them, and says so before the release.
    Host->StartMoveProcessElement();
    Host->ActiveMoveProcessElement->ChangeMessage(drill);
    EXPECT_EQ(Tip(), app::Texts::Format(app::Texts::Get("ProjectPane__MoveProcessElement_ReleaseTooltipMessage"),
                                        {QStringLiteral("Drill"), QStringLiteral("Cut")}));
    Host->ActiveMoveProcessElement->AddOrRemoveProcessToStation();
    Host->EndMoveProcessElement();
    EXPECT_TRUE(Joining("Drill", "Cut").empty());
    EXPECT_FALSE(Carries(*drill, "Cut"));

    // Leaving the station and releasing over the bare floor changes nothing.
    const int activities = Project->StationActivities().Count();
    Host->StartMoveProcessElement();
    Host->ActiveMoveProcessElement->ChangeMessage(drill);
    Host->ActiveMoveProcessElement->SetDefaultMessage();
    EXPECT_EQ(Tip(), app::Texts::Get("ProjectPane__MoveProcessElement_TooltipMessage"));
    Host->ActiveMoveProcessElement->AddOrRemoveProcessToStation();
    Host->EndMoveProcessElement();
    EXPECT_EQ(Project->StationActivities().Count(), activities);
    EXPECT_FALSE(Carries(*drill, "Cut"));
}

TEST_F(MoveProcess, OneDissociationRemovesOnlyTheFirstOfTwoEqualStationActivities)
{
    app::StationElement* saw = Pane->GetStationElement(std::string("Saw"));
    ASSERT_TRUE(saw && Carries(*saw, "Cut"));
    auto twin = MakeRef<models::StationActivity>();
    twin->SetStation(&factory.StationNamed("Saw"));
    twin->SetProcess(&factory.ProcessNamed("Cut"));
    Project->StationActivities().Add(twin);
    ASSERT_EQ(Joining("Saw", "Cut").size(), 2u);

    Host->ActiveProcessElement = Box("Cut");
    Host->StartMoveProcessElement();
    Host->ActiveMoveProcessElement->ChangeMessage(saw);
    Host->ActiveMoveProcessElement->AddOrRemoveProcessToStation();
    Host->EndMoveProcessElement();
    EXPECT_EQ(Joining("Saw", "Cut"), std::vector<models::StationActivity*>{twin.Get()});
}

TEST_F(MoveProcess, TheDirectOperationsAddOnceAndRemoveEveryActivityOfTheProcess)
{
    app::ProcessElement* bore = Box("Bore");
    app::StationElement* drill = Pane->GetStationElement(std::string("Drill"));
    app::StationElement* saw = Pane->GetStationElement(std::string("Saw"));
    ASSERT_TRUE(bore && drill && saw);
    const int activities = Project->StationActivities().Count();
    Host->AddProcessToStation(bore, drill);
    EXPECT_EQ(Project->StationActivities().Count(), activities);

    Host->AddProcessToStation(bore, saw);
    EXPECT_EQ(Joining("Saw", "Bore").size(), 1u);
    EXPECT_TRUE(Carries(*saw, "Bore"));

    Host->RemoveAllProcessToStation(bore);
    EXPECT_EQ(Project->StationActivities().Count(), activities - 1);
    EXPECT_TRUE(Joining("Drill", "Bore").empty());
    EXPECT_FALSE(Carries(*saw, "Bore"));
    EXPECT_FALSE(Carries(*drill, "Bore"));
    EXPECT_TRUE(Carries(*saw, "Cut"));
}

} // namespace
} // namespace quorvik::testing
