#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/elements/transport/dispatch/device_controller.h"
#include "engine/elements/transport/dispatch/line_fixture.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine {
namespace {

/// A unit that parks vehicles, as the vehicle fleets' units do, for a fleet that is not one.
class ParkingUnit : public AgentUnit
{
public:
    using AgentUnit::AgentUnit;
    ParkingUnit(const ParkingUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent)
        : AgentUnit(source, model, node, agent)
    {
    }

    Ptr<AgentUnit> Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const override
    {
        return model.Make<ParkingUnit>(*this, model, node, agent);
    }

protected:
    void BuildNet() override { createWaitCpnElement(*Node().Place()); }
};

class WaitUnitTest : public LineFixture
{
protected:
    WaitUnitTest()
    {
        const Ref<CpnLocation> location = model.Locations().Add("park"_sym, MakeRef<CpnLocation>(0.0, 0.0));
        model.PathManager().CreateGraphNodeIfNA("park"_sym, "park"_sym, "park"_sym, "L"_sym, 0, location, model);
        model.BaseAgents().Add(fleet.Id(), &fleet);
    }

    /// A vehicle on duty from `start` on, taken out of its controller's hands.
    Worker& vehicle(std::string_view id, double start)
    {
        Shift shift;
        shift.AddUpTime(start, 80000, FinishMode::Undefined, StopCode::OUTOFHOUR);
        Worker& made = worker(id, 0, group(id, shift));
        CpnToken& token = *made.DeviceToken();
        token.Place()->Remove(token);
        return made;
    }

    AgentUnit& parking(int size)
    {
        AgentNode& node = *fleet.CreateAgentNode("park"_sym, true);
        AgentUnit& made = *model.Make<ParkingUnit>("park.WAIT_UNIT"_sym, "park.WAIT_UNIT"_sym, "park.WAIT_UNIT"_sym,
                                                   "WAIT_UNIT"_sym, std::nullopt, nullptr, node, &fleet, model);
        model.RegisterCpnElements(fleet);
        model.RegisterCpnElements(made);
        made.SetWaitDeviceSize("L"_sym, size, {});
        return made;
    }

    /// What `probe` saw from which second on, in a run of the model itself: the unit is filed at no node, so a copy
    /// of the model would not have it.
    std::string watchModel(const Probe& probe)
    {
        complete();
        models::RenderingResult result(models::ExecMode::Minimum);
        model.SetResult(&result);
        CpnKernel kernel(model, 0.0);
        std::string timeline;
        std::string last;
        for (int second = 0; second < WATCHED_SECONDS; ++second) {
            kernel.ScheduleTimeEvent(
                [&, second](double now) {
                    const std::string seen = probe(model, now);
                    if (seen != std::exchange(last, seen))
                        timeline += fmt::format("{}{} {}", timeline.empty() ? "" : ", ", second, seen);
                },
                second + 0.5, TIMER_LANE);
        }
        kernel.Simulate({}, [](double) {});
        return timeline;
    }

    /// The vehicles at the node and in the stop place.
    static std::string parked(CpnModel& run, double /*now*/)
    {
        const Ptr<CpnPlace> node = run.GetCpnPlace("L\tfleet.park"_sym);
        const Ptr<CpnPlace> stop = run.GetCpnPlace("park.WAIT_UNIT.plc.0"_sym);
        return fmt::format("{}/{}", node->Count(), stop->Count());
    }

    BaseAgent& fleet = *model.Make<BaseAgent>("fleet"_sym, "fleet"_sym, "fleet"_sym, "L"_sym, "DefectInspector"_sym,
                                              ""_sym, nullptr, model);
};

TEST_F(WaitUnitTest, ParkedVehiclesComeOutTogetherWhenTheirShiftStarts)
{
    makeBlanks(1, 10);
    AgentUnit& unit = parking(2);
    EXPECT_TRUE(unit.TrySetDeviceInitialPosition(vehicle("first", 50), 0));
    EXPECT_TRUE(unit.TrySetDeviceInitialPosition(vehicle("second", 50), 0));
    EXPECT_FALSE(unit.TrySetDeviceInitialPosition(vehicle("third", 50), 0));
    // The one that found no room goes back to its controller.
    model.DevController()
        .PlaceAt(DeviceController::PLACE_READY_DEVICE)
        .Add(model.GetDevice("third"_sym)->DeviceToken(), true);
    EXPECT_EQ(unit.Model().GetDevice("first"_sym)->WorkPoint(), "park"_sym);
    // The node holds one vehicle, but it was empty when they were chosen, so both leave the stop place at once.
    EXPECT_EQ(watchModel(parked), "0 0/2, 50 2/0");
}

TEST_F(WaitUnitTest, VehiclesBackOnDutyWaitIdleWhileTheNodeIsTaken)
{
    makeBlanks(1, 10);
    AgentUnit& unit = parking(3);
    for (const auto& [id, start] : {std::pair("early", 0), std::pair("late", 50), std::pair("later", 50)})
        unit.TrySetDeviceInitialPosition(vehicle(id, start), 0);
    const auto statuses = [](CpnModel& run, double now) {
        return fmt::format("{} {}", parked(run, now), static_cast<int>(run.GetDevice("late"_sym)->DeviceStatus()));
    };
    // The early one takes the empty node at once; the others stay parked, but idle from 50 on.
    EXPECT_EQ(watchModel(statuses), fmt::format("0 1/2 {}, 50 1/2 {}", static_cast<int>(DeviceStatusCode::OutOfHours),
                                                static_cast<int>(DeviceStatusCode::Idling)));
}

TEST_F(WaitUnitTest, AFleetVehicleParkedRemembersWhereItStoodBefore)
{
    makeBlanks(1, 10);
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

} // namespace
} // namespace quorvik::engine
