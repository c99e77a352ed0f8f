#pragma once

#include "app/production/activity_dialog.h"
#include "subdialog/subdialog_fixture.h"

namespace quorvik::testing {

/// The hall of the sub-dialog tests (Cut at F1, then Weld at F2, in the flow "Flow" of the product Car) with an
/// activity dialog on its pane, its choice lists and filter made as an opening makes them.
class ActivityTest : public SubDialogTest
{
protected:
    void SetUp() override
    {
        OpenHall();
        Dialog = new app::ActivityDialog(Host);
        Dialog->MyProject = Project;
        Dialog->PrepareChoiceLists();
        Dialog->SetToolingParamLists();
        Dialog->ReloadProductionProcessNameList();
    }

    models::ProductionProcess& Flow() const { return *Project->ProductionProcesses()[0]; }
    models::Process& ProcessNamed(const std::string& name) const
    {
        for (const Ref<models::Process>& process : Flow().Processes())
            if (process->Name() == name)
                return *process;
        throw Error("no process " + name);
    }
    models::Station& StationNamed(const std::string& name) const
    {
        for (const Ref<models::Station>& station : Hall().Stations())
            if (station->Name() == name)
                return *station;
        throw Error("no station " + name);
    }
    /// The first station activity of the process.
    Ref<models::StationActivity> ActivityOf(const std::string& process) const
    {
        for (const Ref<models::StationActivity>& activity : Project->StationActivities())
            if (activity->Process() && activity->Process()->Name() == process)
                return activity;
        throw Error("no activity of " + process);
    }
    Ref<models::WorkingHourGroup> Group(const std::string& name, Ptr<models::WorkingHourGroup> parent = nullptr)
    {
        auto group = Project->Masters().WorkingHourGroups().AddNew(name);
        group->SetParent(parent);
        return group;
    }
    /// A member of the project's assets; the project takes none without a team.
    Ref<models::Member> Member(const std::string& name, Ptr<models::WorkingHourGroup> group)
    {
        auto member = MakeRef<models::Member>(name);
        member->SetWorkingHourGroup(group);
        member->SetAgent(_worker.Get());
        Project->Assets().Members().Add(member);
        return member;
    }
    Ref<models::Tooling> Tooling(const std::string& name)
    {
        auto tooling = MakeRef<models::Tooling>(name);
        Project->Assets().Toolings().Add(tooling);
        Dialog->ReloadToolingAssetList();
        return tooling;
    }

    app::ActivityDialog* Dialog = nullptr;

private:
    Ref<models::Agent> _worker = MakeRef<models::Agent>(std::string("Worker"));
};

} // namespace quorvik::testing
