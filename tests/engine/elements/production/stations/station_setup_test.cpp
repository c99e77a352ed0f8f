#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/transport/shop_floor.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

/// A press whose parts a setter sets up off line, 100 s each, before they enter its front or leave it.
class StationSetup : public testing::Test
{
protected:
    Activity& setUpOffLine()
    {
        const auto command = MakeRef<DeviceCommand>(TaskCode::M_WORK, press.Id());
        command->SetPartSetupTimes({{ShopFloor::PART, 100.0}});
        Activity& made = floor.AddTransport(setter, {command});
        press.RegisterPartSetupActivityId({ShopFloor::PART}, made.Id());
        return made;
    }

    /// A part of the kind that the set-up is for.
    auto makePart()
    {
        const auto part = MakeRef<CpnToken>(ShopFloor::PART, floor.Model().NextTokenCount(), CpnTokenType::Part);
        part->SetPartItem(MakeRef<PartInfo>(ShopFloor::PART, Symbol(), Symbol()));
        return part;
    }

    ShopFloor floor;
    WorkStation& press = floor.AddStation("press", 0, 0);
    Worker& setter = floor.AddWorker("setter", "press", 1);
    Activity& setup = setUpOffLine();
};

TEST_F(StationSetup, APartEntersTheFrontWhenItsOffLineSetupIsDone)
{
    EXPECT_FALSE(press.GetWaitDeviceSetupPlace(setup.Id()));

    const auto part = makePart();
    press.WaitAttachPlace()->Add(part, false);
    EXPECT_EQ(press.GetWaitDeviceSetupPlace(setup.Id()), press.AttachPartGrabDevicePlace());
    EXPECT_FALSE(press.GetWaitDeviceSetupPlace("mta.other"_sym));

    floor.Order(setter, setup, 10);
    floor.At(109, [&] { EXPECT_EQ(part->Place(), press.WaitAttachPlace()); });
    floor.Simulate();
    EXPECT_EQ(part->Place(), press.ReceivedPlace());
    EXPECT_EQ(floor.FreeSince(setter), 110);
}

// The setter hands himself back by the place of the set-up just done: after one for attaching a part, one for
// releasing a part at the same station hands him back by another place.
TEST_F(StationSetup, ASetterIsHandedBackAfterReleasingAPartAsAfterAttachingOne)
{
    const auto attached = makePart();
    const auto released = makePart();
    press.WaitAttachPlace()->Add(attached, false);
    press.WaitReleasePlace()->Add(released, false);

    floor.Order(setter, setup, 10);
    floor.At(150, [&] {
        EXPECT_EQ(attached->Place(), press.ReceivedPlace());
        EXPECT_EQ(released->Place(), press.WaitReleasePlace());
        EXPECT_EQ(floor.FreeSince(setter), 110);
    });
    floor.Order(setter, setup, 200);
    floor.Simulate();
    EXPECT_EQ(released->Place(), press.RoutedPlace());
    EXPECT_EQ(floor.FreeSince(setter), 300);
}

} // namespace
} // namespace quorvik::engine
