/*
 * Checks how a station activity, or a tooling activity that belongs to one, becomes an engine
 * activity with a work command. The fixture converts a line of two steps and gives the saw's
 * activity a team; the tests then change that activity in the project and build it again. The
 * results depend on the shared id counter and on the place of the saw, from which work positions
 * are counted.
 */
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/kernel/cpn_location.h"
#include "models/document/layouts/layout.h"
#include "models/document/masters/working_hours.h"

#include <gtest/gtest.h>

#include "converted_line.h"

namespace quorvik::engine::convert {
namespace {

/// Shelves cut at the saw, which stands at cell (3, 4) of a hall in millimetres with cells of a metre.
class StationWork : public ConvertedLine
{
protected:
    StationWork()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Place("Saw", 3, 4);
        factory.Hall().SetUnit(models::UnitOfLength::mm);
        factory.Hall().SetCellSize(1000.0);
        convert();
        team = addTeam("A");
        // The drill's activity is left without a team on purpose: WorkWithoutWorkersUsesUpNoNumber
        // relies on it.
        cut().Assignments().Add(models::Share<models::WorkingHourGroup>(*team));
    }

    models::StationActivity& cut() { return factory.ActivityOf("Cut"); }
    Ptr<Activity> make(models::StationActivity& activity)
    {
        // The result is null when no activity can be made, so tests check it before they look
        // inside.
        return createStationActivity(cv(), ""_sym, *project, STATION_ACT, "", "Shelf"_sym, activity);
    }

    Ptr<models::WorkingHourGroup> team;
};

TEST_F(StationWork, OneWorkCommandAtTheStation)
{
    const Ptr<Activity> activity = make(cut());
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->Id(), "sta.0"_sym);
    EXPECT_EQ(activity->PostProcessId(), processId("Shelf", "Cut"));
    EXPECT_TRUE(activity->PreviousProcessId().IsAbsent());
    EXPECT_EQ(activity->FinishMode(), FinishMode::Undefined);
    EXPECT_TRUE(activity->IsSlaveWork());
    ASSERT_EQ(activity->DeviceCmnds().Count(), 1);
    const DeviceCommand& command = *activity->DeviceCmnds()[0];
    EXPECT_EQ(command.Task(), TaskCode::S_WORK);
    EXPECT_EQ(command.WorkPlaceId(), stationOf("Saw")->Id());
    EXPECT_EQ(*command.WorkLocation(), *stationOf("Saw")->Location());
    // Equal in value but a separate object: the command's place can be shifted by a work position
    // without moving the station.
    EXPECT_NE(command.WorkLocation().Get(), stationOf("Saw")->Location().Get());
    EXPECT_EQ(model.ActManager().Item("sta.0"_sym), activity);
    EXPECT_EQ(activity->Assign()->Elements.Count(), 1);
}

TEST_F(StationWork, WorkWithoutWorkersUsesUpNoNumber)
{
    models::StationActivity& bore = factory.ActivityOf("Bore");
    EXPECT_FALSE(make(bore));
    // A station that was not converted cannot have the work either.
    bore.Assignments().Add(models::Share<models::WorkingHourGroup>(*team));
    cv().StationTable.Remove(bore.Station());
    EXPECT_FALSE(make(bore));
    // Both attempts above failed, yet this one still gets number 0. The number is drawn only once
    // the work is known to be possible, unlike for transports.
    EXPECT_EQ(make(cut())->Id(), "sta.0"_sym);
}

TEST_F(StationWork, WorkPositionCountsCellsFromTheStationsCorner)
{
    const auto positionOf = [&](std::optional<std::string> position) {
        cut().SetPosition(std::move(position));
        const Ptr<Activity> activity = make(cut());
        const CpnLocation& at = *activity->DeviceCmnds()[0]->WorkLocation();
        return std::pair(at.X(), at.Y());
    };
    const CpnLocation& saw = *stationOf("Saw")->Location();
    // With cells of 1000 mm the result is in metres: 3 + 0.5 = 3.5 and 4 + 1 = 5.
    EXPECT_EQ(positionOf("0.5,1"), std::pair(3.5, 5.0));
    // A half that does not read leaves that coordinate at the station's own, while the other half
    // still counts: 4 + 3 = 7.
    EXPECT_EQ(positionOf("x,3"), std::pair(saw.X(), 7.0));
    // A single number is no position, so the station's location stays as it is.
    EXPECT_EQ(positionOf("2"), std::pair(saw.X(), saw.Y()));
    // The sum 3.123456789 is rounded to five decimals.
    EXPECT_EQ(positionOf("0.123456789,0"), std::pair(3.12346, 4.0));

    factory.Hall().SetCellSize(std::nullopt);
    // Without a cell size a step is one unit of the hall: 3 + 1 = 4 mm is 0.004 m, and 4 + 1 = 5
    // mm is 0.005 m.
    EXPECT_EQ(positionOf("1,1"), std::pair(0.004, 0.005));
}

TEST_F(StationWork, AWorkPositionInAModuleLiesWhereTheModuleStands)
{
    // The layout step files a module's layout with its origin in model units, as the stations are placed.
    model.CreateLayoutDesc("0"_sym, 10, 20, UnitOfLength::mm);
    cut().SetPosition("0.5,1");
    const CpnLocation& at = *make(cut())->DeviceCmnds()[0]->WorkLocation();
    // The origin is added as it stands and is not scaled as millimetres: 3.5 + 10 = 13.5 and 5 +
    // 20 = 25.
    EXPECT_EQ(std::pair(at.X(), at.Y()), std::pair(13.5, 25.0));
}

TEST_F(StationWork, WorkerBehaviorGivesFinishModeAndSelection)
{
    cut().SetWorkerBehavior("F:CUC;S:FI;S:XX,1+PR");
    const Ptr<Activity> activity = make(cut());
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->FinishMode(), FinishMode::ContinueUntilCompleted);
    // The second S item does not read, and it leaves the selection of the first in place.
    EXPECT_TRUE(activity->Selection().Contains(SelectType::FI));
}

TEST_F(StationWork, ToolingWorkIsFiledUnderItsIncidentalProcess)
{
    models::ToolingActivity& tooling = *cut().ToolingActivities().AddNew();
    tooling.Assignments().Add(models::Share<models::WorkingHourGroup>(*team));
    tooling.SetPosition("1,0");
    const Ptr<Activity> activity =
        createToolingActivity(cv(), *project, "Shelf.0.incP0"_sym, TOOLING_ACT, "", cut(), tooling);
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->Id(), "tla.0"_sym);
    // The activity is filed under the id handed in, not under the process Cut that owns the
    // tooling.
    EXPECT_EQ(activity->PostProcessId(), "Shelf.0.incP0"_sym);
    // The position is counted from the saw, where the owning activity takes place: 3 + 1 = 4.
    EXPECT_EQ(activity->DeviceCmnds()[0]->WorkLocation()->X(), 4.0);

    models::ToolingActivity& unassigned = *cut().ToolingActivities().AddNew();
    // Tooling work needs workers of its own; the team of the owning activity does not stand in for
    // them.
    EXPECT_FALSE(createToolingActivity(cv(), *project, "Shelf.0.incP1"_sym, TOOLING_ACT, "", cut(), unassigned));
}

} // namespace
} // namespace quorvik::engine::convert
