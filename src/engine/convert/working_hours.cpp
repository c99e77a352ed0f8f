#include "engine/convert/working_hours.h"

#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"

#include <algorithm>
#include <cmath>

namespace quorvik::engine::convert {

namespace {

constexpr double TICKS_PER_SECOND = 10'000'000.0;
constexpr double ONE_DAY = 86'400;
/// Times closer than this are the same moment.
constexpr double SAME_TIME = 0.0001;

/// The project's behaviour at the end of a period and the engine's finish mode share their numbers.
FinishMode finishModeOf(models::BehaviorOnTerminate behavior)
{
    return static_cast<FinishMode>(static_cast<int>(behavior));
}

/// The group's id: the layout key and its position among the project's groups. Where a module's group would take
/// the id of one made before, it gets the first free one after it.
Symbol groupId(const CpnModel& model, const models::Project& project, Symbol layoutKey,
               const models::WorkingHourGroup& group)
{
    const int position = project.Masters().WorkingHourGroups().IndexOf(&group);
    const Symbol id(fmt::format("{}\t{}", layoutKey, position));
    if (!model.GetWorkingHourGroup(id))
        return id;
    for (int suffix = 1;; ++suffix) {
        const Symbol other(fmt::format("{}\t{}.{}", layoutKey, position, suffix));
        if (!model.GetWorkingHourGroup(other))
            return other;
    }
}

} // namespace

Ptr<WorkingHourGroup> createWorkingHourGroupIfNA(Conversion& conversion, const models::Project& project,
                                                 Symbol layoutKey, Ptr<models::WorkingHourGroup> group)
{
    // A team with teams below it works through them only.
    if (!group || conversion.WhGroupHierarchyTable.Contains(group))
        return nullptr;
    if (const Ptr<WorkingHourGroup> made = getWorkingHourGroup(conversion, group))
        return made;

    std::optional<StopPlan> stopPlan = group->Calendar() ? createStopPlan(*group->Calendar()) : std::nullopt;
    std::optional<Shift> shift = group->Worktime() ? createWorkingHourGroupShift(*group->Worktime()) : std::nullopt;
    CpnModel& model = conversion.Model;
    const Symbol id = groupId(model, project, layoutKey, *group);
    const Ptr<WorkingHourGroup> made =
        model.Make<WorkingHourGroup>(id, ToSymbol(group->Name()), std::move(shift), std::move(stopPlan));
    model.WorkingHourGroups().Add(id, made);
    conversion.WorkingHourGroupTable.Set(group, made);
    return made;
}

std::optional<Shift> createWorkingHourGroupShift(const models::Worktime& worktime)
{
    std::optional<Shift> shift;
    const auto& times = worktime.Times();
    for (int index = 0; index < times.Count(); ++index) {
        const models::Time& time = *times[index];
        const double start = convertTimeToSecond(time.Begin());
        const double end = convertTimeToSecond(time.End());
        if (start < 0 || end < 0 || static_cast<int>(time.BehaviorOnTerminate()) < 0 ||
            std::abs(end - start) < SAME_TIME || std::abs(end - start - ONE_DAY) < SAME_TIME)
            continue;
        if (!shift)
            shift.emplace();
        // The last period of the day ends the working day; the others are followed by a break. A period that runs
        // past midnight ends before it starts.
        const StopCode next = index < times.Count() - 1 ? StopCode::REST : StopCode::DAYOFF;
        shift->AddUpTime(start, end, finishModeOf(time.BehaviorOnTerminate()), next);
    }
    return shift;
}

std::optional<StopPlan> createStopPlan(const models::Calendar& calendar)
{
    std::optional<StopPlan> plan;
    for (const Ref<models::Holiday>& holiday : calendar.Holidays()) {
        const double start = convertDateTimeToSecond(holiday->Begin());
        const double end = convertDateTimeToSecond(holiday->End());
        if (start < 0 || end < 0 || start >= end || static_cast<int>(holiday->BehaviorOnTerminate()) < 0)
            continue;
        if (!plan)
            plan.emplace();
        plan->AddDownTime(start, end, finishModeOf(holiday->BehaviorOnTerminate()),
                          std::max(0, holiday->Periodicity()));
    }
    return plan;
}

double convertTimeToSecond(DateTime time)
{
    return time.Hour() * 3600.0 + time.Minute() * 60.0 + time.Second();
}

double convertDateTimeToSecond(DateTime time)
{
    return static_cast<double>(time.Ticks()) / TICKS_PER_SECOND;
}

} // namespace quorvik::engine::convert
