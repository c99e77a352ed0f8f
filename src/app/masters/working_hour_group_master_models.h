#pragma once

#include "app/controls/notify_base.h"
#include "base/ref.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvik::models {
class Calendar;
class Holiday;
class Time;
class Worktime;
class WorkingHourGroup;
} // namespace quorvik::models

namespace quorvik::app {

/// One working time of the shown set: what its boxes show and were typed, and its colour.
struct WorkingHour : public Observable
{
    explicit WorkingHour(const Ref<models::Time>& time);

    /// The start as "HH:mm" on its day; empty after a start that does not read.
    std::optional<QString> StartTime;
    /// The start as shown (hours 0 to 47) or as typed last.
    QString StartTime48;
    bool StartTimeNextDay = false;
    std::optional<QString> EndTime;
    QString EndTime48;
    bool EndTimeNextDay = false;
    /// What happens to work running at the end, as the model's value.
    int Behavior = 0;
    /// "Transparent", or "LightCoral" while the row is in error.
    QString Background;
    Ref<models::Time> ProjectTime;

    void SetBackground(const QString& background);
};

/// One entry of the working-time set list and its working times. Not the model's group of the same name.
struct WorkingHourGroup : public Observable
{
    explicit WorkingHourGroup(const Ref<models::Worktime>& worktime);

    QString Name;
    std::vector<std::shared_ptr<WorkingHour>> WorkingHours;
    Ref<models::Worktime> ProjectWorktime;
};

/// One holiday of the shown calendar: its day numbers and times as shown and typed, and its colour.
struct HolidayCalendar : public Observable
{
    explicit HolidayCalendar(const Ref<models::Holiday>& holiday);

    QString StartDateDay;
    QString StartDateTime;
    QString EndDateDay;
    QString EndDateTime;
    int Behavior = 0;
    QString Periodicity;
    QString Background;
    Ref<models::Holiday> ProjectHoliday;

    void SetBackground(const QString& background);
};

/// One entry of the calendar list and its holidays.
struct HolidayCalendarGroup : public Observable
{
    explicit HolidayCalendarGroup(const Ref<models::Calendar>& calendar);

    QString Name;
    std::vector<std::shared_ptr<HolidayCalendar>> HolidayCalendars;
    Ref<models::Calendar> ProjectCalendar;
};

/// One node of the group tree. A group with sub-groups carries no working-time set and no calendar.
struct TreeItem : public Observable
{
    QString Name;
    std::vector<std::shared_ptr<TreeItem>> Children;
    std::shared_ptr<app::WorkingHourGroup> WorkingHourGroup;
    std::shared_ptr<app::HolidayCalendarGroup> HolidayCalendarGroup;
    Ref<models::WorkingHourGroup> ProjectGroup;
    bool IsExpanded = false;
};

} // namespace quorvik::app
