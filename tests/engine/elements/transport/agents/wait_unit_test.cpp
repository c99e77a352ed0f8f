#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine {
namespace {

constexpr double MORNING = 28800;
constexpr double EVENING = 61200;

/// A fleet of guided vehicles that park at one node.
class WaitUnitTest : public LineFixture
{
protected:
    WaitUnitTest()
    {
        const Ref<CpnLocation> location = model.Locations().Add("park"_sym, MakeRef<CpnLocation>(0.0, 0.0));
        model.PathManager().CreateGraphNodeIfNA("park"_sym, "park"_sym, "park"_sym, "L"_sym, 0, location, model);
        model.AgentDeviceManagers().Add(fleet.Id(), fleet);
        makeBlanks(1, 10);
    }

    /// A member of the fleet on duty from `start` to `end`.
    AgentDevice& vehicle(std::string_view id, double start, double end = EVENING)
    {
        AgentDevice& made = *model.Make<AgentDevice>(Symbol(id), Symbol(id), Symbol(id), 1.0, 2.0, 2, nullptr, model);
        fleet.AddMember(made);
        model.RegisterCpnElements(made);
        Shift shift;
        shift.AddUpTime(start, end, FinishMode::Undefined, StopCode::OUTOFHOUR);
        made.SetGroup(&group(id, shift));
        return made;
    }

    AgentUnit& parking(int size)
    {
        AgentNode& node = *fleet.CreateAgentNode("park"_sym, true);
        model.RegisterCpnElements(fleet);
        node.CreateWaitUnit("park"_sym, "WAIT_UNIT"_sym, std::nullopt, fleet, model);
        AgentUnit& made = *node.GetMappedAgentUnits(fleet.Id())->back();
        made.SetWaitDeviceSize("L"_sym, size, {"PUSH", "0"});
        _unit = &made;
        return made;
    }

    /// What `probe` saw at each of `times`, in a run of the model itself: the vehicles were parked in it.
    std::string watchAt(const Probe& probe, const List<double>& times,
                        const std::function<void(double)>& meanwhile = {})
    {
        complete();
        models::RenderingResult result(models::ExecMode::Minimum);
        model.SetResult(&result);
        CpnKernel kernel(model, 0.0);
        List<std::string> seen;
        for (const double time : times)
            kernel.ScheduleTimeEvent([&](double now) { seen.push_back(probe(model, now)); }, time, TIMER_LANE);
        if (meanwhile)
            kernel.ScheduleTimeEvent(meanwhile, 30000, TIMER_LANE);
        kernel.Simulate({}, [](double) {});
        return fmt::format("{}", fmt::join(seen, ", "));
    }

    /// The vehicles at the node and in the stop place of the unit.
    std::string parked() const
    {
        return fmt::format("{}/{}", _unit->Node().Place()->Count(), _unit->WaitDevicePlace()->Count());
    }

    AgentDeviceManager& fleet = *model.Make<AgentDeviceManager>("fleet"_sym, "fleet"_sym, "fleet"_sym, "L"_sym,
                                                                "AGV_Scheduled"_sym, ""_sym, model);

private:
    Ptr<AgentUnit> _unit;
};

TEST_F(WaitUnitTest, ParkedVehiclesComeOutTogetherWhenTheirShiftStartsAndOnlyEmptyOnesGoBack)
{
    AgentUnit& unit = parking(2);
    AgentDevice& empty = vehicle("empty", MORNING);
    AgentDevice& loaded = vehicle("loaded", MORNING);
    EXPECT_TRUE(unit.TrySetDeviceInitialPosition(empty, 0));
    EXPECT_TRUE(unit.TrySetDeviceInitialPosition(loaded, 0));
    EXPECT_FALSE(unit.TrySetDeviceInitialPosition(vehicle("third", MORNING), 0));
    EXPECT_EQ(empty.WorkPoint(), "park"_sym);

    const auto load = [&](double) {
        const auto part = MakeRef<CpnToken>("blank"_sym, model.NextTokenCount(), CpnTokenType::Part);
        part->SetPartItem(MakeRef<PartInfo>("blank"_sym, "cut"_sym, "weld"_sym));
        loaded.LoadedPartPlace().Add(part, false);
    };
    const auto duty = [](const AgentDevice& device) {
        return device.DeviceStatus() == DeviceStatusCode::Idling ? "on" : "off";
    };
    const auto statuses = [&](CpnModel& /*run*/, double /*now*/) {
        return fmt::format("{} {}/{}", parked(), duty(empty), duty(loaded));
    };
    // The node is empty when the shift starts, so both leave the stop place at once. In the evening the empty one is
    // parked off duty, and the loaded one stays at the node.
    EXPECT_EQ(watchAt(statuses, {MORNING - 0.5, MORNING + 0.5, EVENING + 0.5}, load),
              "0/2 off/off, 2/0 on/on, 1/1 off/on");
}

TEST_F(WaitUnitTest, VehiclesBackOnDutyWaitIdleWhileTheNodeIsTaken)
{
    AgentUnit& unit = parking(3);
    for (const auto& [id, start] : {std::pair("early", 0), std::pair("late", 50), std::pair("later", 50)})
        unit.TrySetDeviceInitialPosition(vehicle(id, start), 0);
    const auto statuses = [&](CpnModel& /*run*/, double /*now*/) {
        return fmt::format("{} {}", parked(), static_cast<int>(fleet.GetMemberDevice("late"_sym)->DeviceStatus()));
    };
    // The early one takes the empty node at once; the others stay parked, but idle from 50 on.
    EXPECT_EQ(watchAt(statuses, {10, 60}), fmt::format("1/2 {}, 1/2 {}", static_cast<int>(DeviceStatusCode::OutOfHours),
                                                       static_cast<int>(DeviceStatusCode::Idling)));
}

TEST_F(WaitUnitTest, AFleetVehicleParkedRemembersWhereItStoodBefore)
{
    AgentUnit& unit = parking(0);
    const auto agv = [this](std::string_view id) -> AgentDevice& {
        const Symbol name(id);
        return *model.Make<AgentDevice>(name, name, name, 1.0, 2.0, 2, nullptr, model);
    };
    AgentDevice& moved = agv("moved");
    moved.UpdateWorkPoint("dock"_sym);
    AgentDevice& there = agv("there");
    there.UpdateWorkPoint("dock"_sym);
    there.UpdateWorkPoint("park"_sym);

    EXPECT_TRUE(unit.TrySetDeviceInitialPosition(moved, 0));
    EXPECT_TRUE(unit.TrySetDeviceInitialPosition(there, 0));
    EXPECT_EQ(std::pair(moved.WorkPoint(), moved.PreviousWorkPoint()), std::pair("park"_sym, "dock"_sym));
    // One that stands at the node already keeps where it stood before that.
    EXPECT_EQ(std::pair(there.WorkPoint(), there.PreviousWorkPoint()), std::pair("park"_sym, "dock"_sym));
    EXPECT_EQ(unit.WaitDevicePlace()->Count(), 2);
}

class WaitUnitShiftOutTest : public WaitUnitTest
{
protected:
    /// How many of three vehicles that have gone off duty at the node one evaluation parks, with one parked already.
    int parkedInOneGo(int size)
    {
        AgentUnit& unit = parking(size);
        unit.TrySetDeviceInitialPosition(vehicle("parked", 0, 10), 0);
        for (const std::string_view id : {"a", "b", "c"})
            unit.Node().Place()->Add(vehicle(id, 0, 10).DeviceToken(), false);
        complete();
        CpnKernel kernel(model, 0.0);
        CpnTransition& shiftOut = *unit.ShiftOutTransition();
        EXPECT_EQ(shiftOut.PreGuard(20), CpnGuardCode::EnableStartFiring);
        return shiftOut.OutArc(0).Target().Count();
    }
};

TEST_F(WaitUnitShiftOutTest, AUnitWithRoomForThreeParksTwoMore)
{
    EXPECT_EQ(parkedInOneGo(3), 2);
}

TEST_F(WaitUnitShiftOutTest, AUnitWithoutALimitParksOneAtATime)
{
    EXPECT_EQ(parkedInOneGo(0), 1);
}

TEST_F(WaitUnitTest, AnythingButAVehicleAtTheNodeIsAFault)
{
    AgentUnit& unit = parking(2);
    const auto part = MakeRef<CpnToken>("blank"_sym, model.NextTokenCount(), CpnTokenType::Part);
    unit.Node().Place()->Add(part, false);
    complete();
    CpnKernel kernel(model, 0.0);
    EXPECT_THROW(unit.ShiftOutTransition()->PreGuard(0), Error);
}

} // namespace
} // namespace quorvik::engine
