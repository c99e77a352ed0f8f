#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/symbol.h"

namespace quorvik::models {
class Assignee;
class Project;
} // namespace quorvik::models

namespace quorvik::engine {

class Station;
struct MaintenanceTime;

/// One maintenance plan at one station, waiting to become the activity of the workers who carry it out.
struct CvMaintenanceActivity
{
    CvMaintenanceActivity(Symbol planId, Ptr<engine::Station> station, int headcount, Ptr<models::Project> parent,
                          List<Ptr<models::Assignee>> assignments)
        : MaintenancePlanId(planId), Station(station), Headcount(headcount), Parent(parent),
          Assignments(std::move(assignments))
    {
    }

    /// Also the id of the plan's maintenance times.
    Symbol MaintenancePlanId;
    Ptr<engine::Station> Station;
    int Headcount = 0;
    /// The project that holds the plan and its teams.
    Ptr<models::Project> Parent;
    List<Ptr<models::Assignee>> Assignments;
    /// Filled when the plan's times are read.
    List<Ref<MaintenanceTime>> MaintenanceTimes;
};

} // namespace quorvik::engine
