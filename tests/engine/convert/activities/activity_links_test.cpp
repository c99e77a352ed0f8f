#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/support/resources.h"
#include "models/document/activities/station_activity.h"
#include "models/document/masters/working_hours.h"
#include "models/document/project.h"
#include "support/errors.h"

#include <gtest/gtest.h>

#include "converted_line.h"

namespace quorvik::engine::convert {
namespace {

/// Shelves cut at the saw and bored at the drill by team A.
class LinkedActivities : public ConvertedLine
{
protected:
    LinkedActivities()
    {
        factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37);
        convert();
        team = addTeam("A", 2);
        for (const std::string process : {"Cut", "Bore"})
            factory.ActivityOf(process).Assignments().Add(models::Share<models::WorkingHourGroup>(*team));
    }

    Ptr<Activity> make(const std::string& process, std::optional<std::string> workerBehavior = std::nullopt)
    {
        models::StationActivity& activity = factory.ActivityOf(process);
        activity.SetWorkerBehavior(std::move(workerBehavior));
        return createStationActivity(cv(), ""_sym, *project, STATION_ACT, "", "Shelf"_sym, activity);
    }

    /// A plan of the saw, with a maintenance time of its id at the saw's work unit.
    Ref<CvMaintenanceActivity> plan(const std::string& id, int headcount)
    {
        const Symbol planId(id);
        WorkUnit& unit = *stationOf("Saw")->WorkUnits()[0];
        unit.MaintenanceTimes().push_back(
            MakeRef<MaintenanceTime>(planId, 100, 200, 0, FinishMode::Undefined, StopCode::NA));
        auto record = MakeRef<CvMaintenanceActivity>(planId, stationOf("Saw"), headcount, project,
                                                     Assignees{models::Share<models::WorkingHourGroup>(*team)});
        record->MaintenanceTimes.push_back(
            MakeRef<MaintenanceTime>(planId, 100, 200, 0, FinishMode::Undefined, StopCode::NA));
        tables.CvMaintenanceActs.push_back(record);
        return record;
    }

    Ptr<models::WorkingHourGroup> team;
};

TEST_F(LinkedActivities, EachPlanBecomesTheActivityOfItsTimes)
{
    const auto first = plan("inspect", 1);
    const auto second = plan("oil", 2);
    const auto idle = plan("never", 0);
    createMaintenanceActs(cv());

    const Ptr<Activity> inspect = model.ActManager().Item("pma.0"_sym);
    const Ptr<Activity> oil = model.ActManager().Item("pma.1"_sym);
    ASSERT_TRUE(inspect && oil);
    EXPECT_FALSE(model.ActManager().Item("pma.2"_sym));
    EXPECT_EQ(inspect->MaintenancePlanId(), "inspect"_sym);
    EXPECT_EQ(inspect->DeviceCmnds()[0]->WorkPlaceId(), stationOf("Saw")->Id());
    EXPECT_EQ(inspect->Assign()->Elements[0]->Requirement, 1);

    EXPECT_EQ(first->MaintenanceTimes[0]->Devices.Count(), 2);
    EXPECT_EQ(first->MaintenanceTimes[0]->Headcount, 1);
    EXPECT_EQ(second->MaintenanceTimes[0]->Headcount, 2);
    EXPECT_TRUE(idle->MaintenanceTimes[0]->Devices.IsEmpty());

    const auto& times = stationOf("Saw")->WorkUnits()[0]->MaintenanceTimes();
    EXPECT_EQ(times[0]->Activity, inspect);
    EXPECT_EQ(times[1]->Activity, oil);
    EXPECT_FALSE(times[2]->Activity);
}

TEST_F(LinkedActivities, JobRowsBecomeJobsAndTheOthersHaveNone)
{
    const Ptr<Activity> lift = make("Cut", "JOB,LIFT,1,2,WAIT");
    const Ptr<Activity> plain = make("Bore");
    tables.JobActTable.GetOrAdd("sta.9"_sym);
    setActivityJobs(cv());
    EXPECT_TRUE(lift->Jobs());
    EXPECT_TRUE(model.ActManager().GetJobActivities("LIFT"_sym));
    EXPECT_FALSE(plain->Jobs());
}

TEST_F(LinkedActivities, AWorkerInASequenceNeedsOneForAllItsWork)
{
    make("Cut", "SQ,1");
    make("Bore");
    setActivityJobs(cv());
    EXPECT_EQ(test::ErrorOf([&] { setDeviceSequenceActivities(cv()); }),
              std::string(ErrorResources::FailedLeakSequenceToWorker) + "A.A.0");
}

TEST_F(LinkedActivities, WorkersWithSequencesEverywhereArePassed)
{
    make("Cut", "SQ,1");
    make("Bore", "SQ,2");
    setActivityJobs(cv());
    EXPECT_NO_THROW(setDeviceSequenceActivities(cv()));
}

} // namespace
} // namespace quorvik::engine::convert
