#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/transport/shop_floor.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

TEST(StationSetup, APartEntersTheFrontWhenItsOffLineSetupIsDone)
{
    ShopFloor floor;
    WorkStation& press = floor.AddStation("press", 0, 0);
    Worker& setter = floor.AddWorker("setter", "press", 1);
    const auto command = MakeRef<DeviceCommand>(TaskCode::M_WORK, press.Id());
    command->SetPartSetupTimes({{ShopFloor::PART, 100.0}});
    Activity& setup = floor.AddTransport(setter, {command});
    press.RegisterPartSetupActivityId({ShopFloor::PART}, setup.Id());
    EXPECT_FALSE(press.GetWaitDeviceSetupPlace(setup.Id()));

    const auto part = MakeRef<CpnToken>(ShopFloor::PART, floor.Model().NextTokenCount(), CpnTokenType::Part);
    part->SetPartItem(MakeRef<PartInfo>(ShopFloor::PART, Symbol(), Symbol()));
    press.WaitAttachPlace()->Add(part, false);
    EXPECT_EQ(press.GetWaitDeviceSetupPlace(setup.Id()), press.AttachPartGrabDevicePlace());
    EXPECT_FALSE(press.GetWaitDeviceSetupPlace("mta.other"_sym));

    floor.Order(setter, setup, 10);
    floor.At(109, [&] { EXPECT_EQ(part->Place(), press.WaitAttachPlace()); });
    floor.Simulate();
    EXPECT_EQ(part->Place(), press.ReceivedPlace());
    EXPECT_EQ(floor.FreeSince(setter), 110);
}

} // namespace
} // namespace quorvik::engine
