#pragma once

#include "base/date_time.h"
#include "models/document/core/link.h"
#include "models/document/masters/assignee.h"

namespace quorvik::models {

/// What happens to work that is still running when a working period ends.
enum class BehaviorOnTerminate
{
    TerminateOnEndTime,
    TerminateBeforeEndTime,
    TerminateAfterEndTime,
    TerminateWithTakeOver
};

/// One working time band of a day. Its ends are kept in whole seconds on 0001-01-01 or, past midnight, 0001-01-02.
class Time : public DocumentObject
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    DateTime Begin() const { return _begin; }
    void SetBegin(DateTime begin);
    DateTime End() const { return _end; }
    void SetEnd(DateTime end);
    models::BehaviorOnTerminate BehaviorOnTerminate() const { return _behaviorOnTerminate; }
    void SetBehaviorOnTerminate(models::BehaviorOnTerminate behaviorOnTerminate)
    {
        _behaviorOnTerminate = behaviorOnTerminate;
    }

    /// Begin and End as tick counts.
    std::int64_t BeginValue() const { return _begin.Ticks(); }
    void SetBeginValue(std::int64_t ticks) { SetBegin(DateTime(ticks)); }
    std::int64_t EndValue() const { return _end.Ticks(); }
    void SetEndValue(std::int64_t ticks) { SetEnd(DateTime(ticks)); }

private:
    DateTime _begin;
    DateTime _end;
    models::BehaviorOnTerminate _behaviorOnTerminate = models::BehaviorOnTerminate::TerminateOnEndTime;
};

/// A named pattern of daily working time bands.
class Worktime : public DocumentObject
{
public:
    Worktime() = default;
    explicit Worktime(const OptionalText& name);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// Trimmed; a blank name is refused.
    const OptionalText& Name() const { return _name; }
    void SetName(const OptionalText& name);
    ObjectList<Time>& Times() { return _times; }
    const ObjectList<Time>& Times() const { return _times; }

private:
    OptionalText _name;
    ObjectList<Time> _times;
};

/// A period of a calendar in which nobody works.
class Holiday : public DocumentObject
{
public:
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    DateTime Begin() const { return _begin; }
    void SetBegin(DateTime begin) { _begin = begin; }
    DateTime End() const { return _end; }
    void SetEnd(DateTime end) { _end = end; }
    models::BehaviorOnTerminate BehaviorOnTerminate() const { return _behaviorOnTerminate; }
    void SetBehaviorOnTerminate(models::BehaviorOnTerminate behaviorOnTerminate)
    {
        _behaviorOnTerminate = behaviorOnTerminate;
    }
    int Periodicity() const { return _periodicity; }
    void SetPeriodicity(int periodicity) { _periodicity = periodicity; }

    /// Begin and End as tick counts.
    std::int64_t BeginValue() const { return _begin.Ticks(); }
    void SetBeginValue(std::int64_t ticks) { SetBegin(DateTime(ticks)); }
    std::int64_t EndValue() const { return _end.Ticks(); }
    void SetEndValue(std::int64_t ticks) { SetEnd(DateTime(ticks)); }

private:
    DateTime _begin;
    DateTime _end;
    models::BehaviorOnTerminate _behaviorOnTerminate = models::BehaviorOnTerminate::TerminateOnEndTime;
    int _periodicity = 0;
};

/// A named list of holidays.
class Calendar : public DocumentObject
{
public:
    Calendar() = default;
    explicit Calendar(const OptionalText& name);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// Trimmed; a blank name is refused.
    const OptionalText& Name() const { return _name; }
    void SetName(const OptionalText& name);
    ObjectList<Holiday>& Holidays() { return _holidays; }
    const ObjectList<Holiday>& Holidays() const { return _holidays; }

private:
    OptionalText _name;
    ObjectList<Holiday> _holidays;
};

/// A team: a working-time pattern, a calendar and the team it is part of. Its name is trimmed and never blank.
class WorkingHourGroup : public Assignee
{
public:
    WorkingHourGroup() = default;
    explicit WorkingHourGroup(const OptionalText& name);
    ~WorkingHourGroup() override;
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    void SetName(const OptionalText& name) override;

    Ptr<models::Worktime> Worktime() const { return _worktime.Get(); }
    void SetWorktime(Ptr<models::Worktime> worktime);
    int WorktimeIndex() const { return _worktimeIndex; }
    void SetWorktimeIndex(int worktimeIndex) { _worktimeIndex = worktimeIndex; }
    Ptr<models::Calendar> Calendar() const { return _calendar.Get(); }
    void SetCalendar(Ptr<models::Calendar> calendar);
    int CalendarIndex() const { return _calendarIndex; }
    void SetCalendarIndex(int calendarIndex) { _calendarIndex = calendarIndex; }

    /// Empty for a top-level team. The team itself and the teams below it are refused.
    Ptr<WorkingHourGroup> Parent() const { return _parent.Get(); }
    void SetParent(Ptr<WorkingHourGroup> parent);
    int ParentIndex() const;
    void SetParentIndex(int index) { _parent.Store(index); }

private:
    Ref<models::Worktime> _worktime;
    int _worktimeIndex = 0;
    Ref<models::Calendar> _calendar;
    int _calendarIndex = 0;
    StrongLink<WorkingHourGroup, int> _parent;
};

} // namespace quorvik::models
