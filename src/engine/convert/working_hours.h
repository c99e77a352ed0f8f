#pragma once

#include "base/date_time.h"
#include "base/ptr.h"
#include "base/symbol.h"
#include "engine/convert/convert_fwd.h"
#include "engine/elements/records/shift.h"
#include "engine/elements/records/stop_plan.h"

#include <optional>

namespace quorvik::engine::convert {

/// Notes which teams of the project lie directly below which.
void createWorkingHourGroupTable(Conversion& conversion, const models::Project& project);

/// The engine's calendar for a team of `project`; the first call fixes its id. There is none for no team, and none
/// for a team that has teams below it.
Ptr<WorkingHourGroup> createWorkingHourGroupIfNA(Conversion& conversion, const models::Project& project,
                                                 Symbol layoutKey, Ptr<models::WorkingHourGroup> group);

// Periods of no length are left out, and these two answer nothing when none remains.
std::optional<Shift> createWorkingHourGroupShift(const models::Worktime& worktime);
std::optional<StopPlan> createStopPlan(const models::Calendar& calendar);

/// The time of day, in whole seconds.
double convertTimeToSecond(DateTime time);
/// The simulated time of a date: the plan's first day is 1 January of the year 1.
double convertDateTimeToSecond(DateTime time);

} // namespace quorvik::engine::convert
