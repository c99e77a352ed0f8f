/*
 * Builds a small converted line of shelves, then checks how its activities are linked to
 * maintenance plans, jobs, worker sequences and groups for one worker. The fixtures create
 * activities through the real conversion functions, and each test then runs the linking steps by
 * hand. Jobs are set first, before sequences are checked or groups formed. Results are read back
 * from the activities, the model's activity manager and the tables that the steps fill.
 */
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/work_codes.h"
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
    // The steps must exist before convert(), and the team is added afterwards. Both document
    // activities get team A, so its two workers are candidates for the cut as well as the bore.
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
        // This writes to the shared document activity, so a later call for the same process
        // replaces the behavior, and a call without one clears it.
        activity.SetWorkerBehavior(std::move(workerBehavior));
        return createStationActivity(cv(), ""_sym, *project, STATION_ACT, "", "Shelf"_sym, activity);
    }

    /// A plan of the saw, with a maintenance time of its id at the saw's work unit.
    Ref<CvMaintenanceActivity> plan(const std::string& id, int headcount)
    {
        const Symbol planId(id);
        WorkUnit& unit = *stationOf("Saw")->WorkUnits()[0];
        // Two separate objects carry the same plan id: this one hangs at the work unit, the other
        // in the record. The conversion has to match them by id, as it links the activity to this
        // one and fills devices and headcount into the other.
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
    // A plan that needs nobody gets no activity: "pma.2" is never created, its devices stay empty
    // and its time at the work unit has no link.
    const auto idle = plan("never", 0);
    createMaintenanceActs(cv());

    const Ptr<Activity> inspect = model.ActManager().Item("pma.0"_sym);
    const Ptr<Activity> oil = model.ActManager().Item("pma.1"_sym);
    ASSERT_TRUE(inspect && oil);
    EXPECT_FALSE(model.ActManager().Item("pma.2"_sym));
    EXPECT_EQ(inspect->MaintenancePlanId(), "inspect"_sym);
    EXPECT_EQ(inspect->DeviceCmnds()[0]->WorkPlaceId(), stationOf("Saw")->Id());
    EXPECT_EQ(inspect->Assign()->Elements[0]->Requirement, 1);

    // Both devices of the plan are listed although one worker is enough; the headcount is kept
    // separately.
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
    // GetOrAdd leaves an empty row, which setActivityJobs has to pass over without failing.
    tables.JobActTable.GetOrAdd("sta.9"_sym);
    setActivityJobs(cv());
    EXPECT_TRUE(lift->Jobs());
    EXPECT_TRUE(model.ActManager().GetJobActivities("LIFT"_sym));
    EXPECT_FALSE(plain->Jobs());
}

TEST_F(LinkedActivities, AWorkerInASequenceNeedsOneForAllItsWork)
{
    // Both workers of team A may do either work, but the bore has no sequence. The check stops
    // with an error that names the first worker, A.A.0.
    make("Cut", "SQ,1");
    make("Bore");
    setActivityJobs(cv());
    EXPECT_EQ(test::ErrorOf([&] { setDeviceSequenceActivities(cv()); }),
              std::string(ErrorResources::FailedLeakSequenceToWorker) + "A.A.0");
}

TEST_F(LinkedActivities, TheWorkWithoutASequenceMayComeFirst)
{
    // The same gap as in the test before, with the activities made in the opposite order, so the
    // check may not depend on meeting the sequence first.
    make("Cut");
    make("Bore", "SQ,1");
    setActivityJobs(cv());
    EXPECT_EQ(test::ErrorOf([&] { setDeviceSequenceActivities(cv()); }),
              std::string(ErrorResources::FailedLeakSequenceToWorker) + "A.A.0");
}

TEST_F(LinkedActivities, AWorkerOfNoTeamKeepsItsSequenceAndIsNeverReported)
{
    // The team is created without workers; the stray one is entered by hand in the model and in
    // the team's device row, through which assignments to the team reach it.
    models::WorkingHourGroup& loose = addTeam("Loose", 0);
    Worker& stray =
        *model.Make<Worker>("stray"_sym, "stray"_sym, "stray"_sym, 1, 1.0, 1.0, 0.0, 0.0, 1.0, 1.0, nullptr, model);
    model.Workers().Add("stray"_sym, stray);
    tables.GroupDevicesTable.GetOrAdd(loose).push_back({&stray});
    factory.ActivityOf("Cut").Assignments().Add(models::Share<models::WorkingHourGroup>(loose));
    const Ptr<Activity> cut = make("Cut", "SQ,1");
    make("Bore", "SQ,2");
    // A set-up of the cut that only the stray worker does, in no sequence.
    models::ToolingActivity& setup = *factory.ActivityOf("Cut").ToolingActivities().AddNew();
    setup.Assignments().Add(models::Share<models::WorkingHourGroup>(loose));
    ASSERT_TRUE(
        createToolingActivity(cv(), *project, "Shelf.0.incP0"_sym, TOOLING_ACT, "", factory.ActivityOf("Cut"), setup));

    setActivityJobs(cv());
    // Being spared the error does not cost the stray worker its sequence, which still begins with
    // the cut.
    EXPECT_NO_THROW(setDeviceSequenceActivities(cv()));
    EXPECT_EQ(stray.GetInitialSequence(), cut);
}

TEST_F(LinkedActivities, WorkersWithSequencesEverywhereArePassed)
{
    make("Cut", "SQ,1");
    make("Bore", "SQ,2");
    setActivityJobs(cv());
    EXPECT_NO_THROW(setDeviceSequenceActivities(cv()));
}

/// The cut with a tool released before it and one attached after it, each its own activity.
class SameAssetGroups : public LinkedActivities
{
protected:
    SameAssetGroups()
    {
        // The placement needs its station, activity and process table before the incidentals are
        // added, because addIncidental writes into that table. It is registered last, under the
        // Resting status, as the input of createSameAgentAssetActs.
        main = MakeRef<Placement>();
        main->Station = stationOf("Saw");
        main->DevActivity = make("Cut");
        main->IncProcTable = MakeRef<IncProcessTable>();
        release = addIncidental(PartStatusCode::Release, StartupCode::StartWork, *team);
        attach = addIncidental(PartStatusCode::Attach, StartupCode::EndWork, *team);
        cv().SameAssetPlacements.Add(main, {DeviceStatusCode::Resting});
    }

    Ptr<Activity> addIncidental(PartStatusCode status, StartupCode start, models::WorkingHourGroup& by)
    {
        models::ToolingActivity& tooling = *factory.ActivityOf("Cut").ToolingActivities().AddNew();
        tooling.Assignments().Add(models::Share<models::WorkingHourGroup>(by));
        // The count is read before the new process is appended, so ids follow the order of
        // creation: the release is incP0, the attach incP1, and one added by a test incP2.
        const Symbol id(fmt::format("Shelf.0.incP{}", _processes.Count()));
        auto place = MakeRef<Placement>();
        place->DevActivity =
            createToolingActivity(cv(), *project, id, TOOLING_ACT, "", factory.ActivityOf("Cut"), tooling);
        _processes.push_back(MakeRef<IncidentalProcess>(id, place, nullptr, status, start, std::nullopt,
                                                        OperateCode::NA, processId("Shelf", "Cut")));
        main->IncProcTable->Add(*_processes.back());
        return place->DevActivity;
    }

    List<Symbol> group(int index)
    {
        List<Symbol> ids;
        for (const Ptr<Activity>& activity : model.ActManager().InquireSameAssetActivities(index))
            ids.push_back(activity->Id());
        return ids;
    }

    // ErrorOf gives "(no error)" when nothing is thrown. The manager throws for an index without a
    // group, so any error here counts as no group.
    bool hasGroup(int index)
    {
        return test::ErrorOf([&] { model.ActManager().InquireSameAssetActivities(index); }) == "(no error)";
    }

    Ref<Placement> main;
    Ptr<Activity> release, attach;

private:
    List<Ref<IncidentalProcess>> _processes;
};

TEST_F(SameAssetGroups, TheWorksOfOnePlacementStayWithOneWorker)
{
    setActivityJobs(cv());
    createSameAgentAssetActs(cv());
    // The lists are compared in order: the release at the start of work, the cut itself, then the
    // attach at its end.
    EXPECT_EQ(group(0), (List<Symbol>{release->Id(), main->DevActivity->Id(), attach->Id()}));
    EXPECT_FALSE(hasGroup(1));
}

TEST_F(SameAssetGroups, OnlyWorksForTheSameWorkersAreGrouped)
{
    models::WorkingHourGroup& others = addTeam("B");
    // This adds a third incidental to the placement, for a team that shares no work with the
    // others.
    addIncidental(PartStatusCode::Release, StartupCode::EndWork, others);
    setActivityJobs(cv());
    createSameAgentAssetActs(cv());
    // The release at the end is for team B alone, and a group of one is none.
    EXPECT_EQ(group(0), (List<Symbol>{release->Id(), main->DevActivity->Id(), attach->Id()}));
    EXPECT_FALSE(hasGroup(1));
}

TEST_F(SameAssetGroups, WorkThatBelongsToAJobIsNotGrouped)
{
    // The rows must be in the table before setActivityJobs reads it. With the cut and the attach
    // in a job, the release is left alone, and one activity makes no group.
    tables.JobActTable.GetOrAdd(main->DevActivity->Id()).push_back("LIFT,1,2,WAIT,FALSE");
    tables.JobActTable.GetOrAdd(attach->Id()).push_back("LIFT,2,2,WAIT,FALSE");
    setActivityJobs(cv());
    createSameAgentAssetActs(cv());
    EXPECT_FALSE(hasGroup(0));
}

TEST_F(SameAssetGroups, WorkInAProcessSequenceIsLeftOut)
{
    // The sequence is filed under the process id of the cut, so the cut drops out. The release and
    // the attach are still two and form a group without it.
    cv().SequenceActs.GetOrAdd(main->DevActivity->PostProcessId()).push_back({stationOf("Saw")->Id(), {"SQ"}, main});
    setActivityJobs(cv());
    createSameAgentAssetActs(cv());
    EXPECT_EQ(group(0), (List<Symbol>{release->Id(), attach->Id()}));
}

} // namespace
} // namespace quorvik::engine::convert
