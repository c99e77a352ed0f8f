#include "models/document/masters/working_hours.h"

#include "models/document/core/extension_methods.h"

namespace quorvik::models {

namespace {

/// A band may run past midnight but no further, so only its first and second day are told apart.
DateTime onReferenceDays(DateTime moment)
{
    return DateTime(1, 1, std::min(moment.Day(), 2), moment.Hour(), moment.Minute(), moment.Second());
}

} // namespace

void Time::SetBegin(DateTime begin)
{
    _begin = onReferenceDays(begin);
}

void Time::SetEnd(DateTime end)
{
    _end = onReferenceDays(end);
}

Worktime::Worktime(const OptionalText& name)
{
    SetName(name);
}

void Worktime::SetName(const OptionalText& name)
{
    _name = ExtensionMethods::ValidateNotNullorWhiteSpace(name, "Worktime.Name");
}

Calendar::Calendar(const OptionalText& name)
{
    SetName(name);
}

void Calendar::SetName(const OptionalText& name)
{
    _name = ExtensionMethods::ValidateNotNullorWhiteSpace(name, "Calendar.Name");
}

WorkingHourGroup::WorkingHourGroup(const OptionalText& name)
{
    WorkingHourGroup::SetName(name);
}

WorkingHourGroup::~WorkingHourGroup()
{
    // A file decides how long the chain of parents is, so it is released in a loop.
    Ref<WorkingHourGroup> ancestor = _parent.Release();
    while (ancestor.IsSoleOwner())
        ancestor = ancestor->_parent.Release();
}

void WorkingHourGroup::SetName(const OptionalText& name)
{
    Assignee::SetName(ExtensionMethods::ValidateNotNullorWhiteSpace(name, "WorkingHourGroup.Name"));
}

void WorkingHourGroup::SetWorktime(Ptr<models::Worktime> worktime)
{
    _worktime = Share(worktime);
}

void WorkingHourGroup::SetCalendar(Ptr<models::Calendar> calendar)
{
    _calendar = Share(calendar);
}

void WorkingHourGroup::SetParent(Ptr<WorkingHourGroup> parent)
{
    for (Ptr<WorkingHourGroup> ancestor = parent; ancestor; ancestor = ancestor->Parent())
        if (ancestor == this)
            throw ArgumentError("A working-hour group cannot be part of itself: " + OrEmpty(Name()));
    _parent.Set(parent);
}

int WorkingHourGroup::ParentIndex() const
{
    return _parent.Value(&WorkingHourGroup::Index);
}

} // namespace quorvik::models
