/*
 * Describes the master data classes member by member: the name of each member, its getter and
 * setter, and the conditions for storing or patching it. Each description is a local static, built
 * on the first call of StaticClass and shared by all later calls. The virtual Class of an object
 * leads to the same description, so a generic reader or writer can handle it without knowing its
 * type. A new member has to be declared here as well to become part of that description.
 */
#include "models/document/masters/masters.h"
#include "models/document/masters/tooling.h"
#include "models/document/members/declare.h"

namespace quorvik::models {

// The numbers repeat the enumerators' values, Hour being 0 and Count 1. Reordering the enum
// without changing this table would attach the names to the wrong values.
template <>
ValueType DescribeEnumeration<ToolingUnit>()
{
    return EnumerationType("ToolingUnit", {{"Hour", 0}, {"Count", 1}});
}

// Tied to the order of the enumerators in the same way: ShorterFirst is 0 and LongerFirst is 1.
template <>
ValueType DescribeEnumeration<ToolingPolicy>()
{
    return EnumerationType("ToolingPolicy", {{"ShorterFirst", 0}, {"LongerFirst", 1}});
}

// The four numbers must equal the values of the enumerators; Time and Holiday both use this type.
template <>
ValueType DescribeEnumeration<BehaviorOnTerminate>()
{
    return EnumerationType("BehaviorOnTerminate", {{"TerminateOnEndTime", 0},
                                                   {"TerminateBeforeEndTime", 1},
                                                   {"TerminateAfterEndTime", 2},
                                                   {"TerminateWithTakeOver", 3}});
}

// All four lists are left out when empty, so masters without data store no list at all.
const ClassInfo& Masters::StaticClass()
{
    static const ClassInfo info = Describe<Masters>(
        "Masters",
        {
            DeclareList("Products", &Masters::Products).EditBelowOnly().StoredWhen(when::NotEmpty),
            DeclareList("Worktimes", &Masters::Worktimes).EditBelowOnly().StoredWhen(when::NotEmpty),
            DeclareList("Calendars", &Masters::Calendars).EditBelowOnly().StoredWhen(when::NotEmpty),
            DeclareList("WorkingHourGroups", &Masters::WorkingHourGroups).EditBelowOnly().StoredWhen(when::NotEmpty),
        });
    return info;
}

// IsValid is not declared, because it follows from membership in the product list and is set by
// Masters.
const ClassInfo& Product::StaticClass()
{
    static const ClassInfo info = Describe<Product>(
        "Product", {
                       Declare("Name", &Product::Name, &Product::SetName).Mandatory().PatchedWhen(when::Present),
                       Declare("Desc", &Product::Desc, &Product::SetDesc).StoredWhen(when::NotBlank),
                   });
    return info;
}

// IsValid and Index are left out, as both depend on the tooling's place in the assets. The numbers
// carry no storing condition, unlike the indexes of a working hour group.
const ClassInfo& Tooling::StaticClass()
{
    static const ClassInfo info =
        Describe<Tooling>("Tooling", {
                                         Declare("Name", &Tooling::Name, &Tooling::SetName).PatchedWhen(when::Present),
                                         Declare("Stock", &Tooling::Stock, &Tooling::SetStock),
                                         Declare("SetTime", &Tooling::SetTime, &Tooling::SetSetTime),
                                         Declare("ReleaseTime", &Tooling::ReleaseTime, &Tooling::SetReleaseTime),
                                         Declare("Life", &Tooling::Life, &Tooling::SetLife),
                                         Declare("Unit", &Tooling::Unit, &Tooling::SetUnit),
                                         Declare("Policy", &Tooling::Policy, &Tooling::SetPolicy),
                                     });
    return info;
}

// Declares no members, not even Name; WorkingHourGroup declares that itself.
const ClassInfo& Assignee::StaticClass()
{
    static const ClassInfo info = DescribeClass("Assignee", DocumentObject::StaticClass(), {});
    return info;
}

// Each relation appears twice: as an index, which is written under a short name, and as a
// reference to the object. The storing conditions differ because 0 means different things. A group
// with worktime 0, calendar 0 and parent -1 stores none of the three, while parent 0 is stored,
// since it points to the first group.
const ClassInfo& WorkingHourGroup::StaticClass()
{
    static const ClassInfo info = Describe<WorkingHourGroup, Assignee>(
        "WorkingHourGroup",
        {
            Declare("Name", &WorkingHourGroup::Name, &WorkingHourGroup::SetName).PatchedWhen(when::Present),
            Declare("WorktimeIndex", &WorkingHourGroup::WorktimeIndex, &WorkingHourGroup::SetWorktimeIndex)
                .WrittenAs("worktime")
                .StoredWhen(when::NotZero),
            Declare("Worktime", &WorkingHourGroup::Worktime, &WorkingHourGroup::SetWorktime).Reference(),
            Declare("CalendarIndex", &WorkingHourGroup::CalendarIndex, &WorkingHourGroup::SetCalendarIndex)
                .WrittenAs("calendar")
                .StoredWhen(when::NotZero),
            Declare("Calendar", &WorkingHourGroup::Calendar, &WorkingHourGroup::SetCalendar).Reference(),
            Declare("ParentIndex", &WorkingHourGroup::ParentIndex, &WorkingHourGroup::SetParentIndex)
                .WrittenAs("parent")
                .StoredWhen(when::NotNegative),
            Declare("Parent", &WorkingHourGroup::Parent, &WorkingHourGroup::SetParent).Reference(),
        });
    return info;
}

// Name has only a patching condition, whereas an empty list of times is not stored.
const ClassInfo& Worktime::StaticClass()
{
    static const ClassInfo info = Describe<Worktime>(
        "Worktime", {
                        Declare("Name", &Worktime::Name, &Worktime::SetName).PatchedWhen(when::Present),
                        DeclareList("Times", &Worktime::Times).StoredWhen(when::NotEmpty),
                    });
    return info;
}

// Begin and End show the same moments as BeginValue and EndValue. They are unwritten, so that each
// moment goes to the file once, under "begin" or "end".
const ClassInfo& Time::StaticClass()
{
    static const ClassInfo info = Describe<Time>(
        "Time", {
                    Declare("BeginValue", &Time::BeginValue, &Time::SetBeginValue).WrittenAs("begin"),
                    Declare("Begin", &Time::Begin, &Time::SetBegin).Unwritten(),
                    Declare("EndValue", &Time::EndValue, &Time::SetEndValue).WrittenAs("end"),
                    Declare("End", &Time::End, &Time::SetEnd).Unwritten(),
                    Declare("BehaviorOnTerminate", &Time::BehaviorOnTerminate, &Time::SetBehaviorOnTerminate),
                });
    return info;
}

// Built like Worktime, with holidays in place of times.
const ClassInfo& Calendar::StaticClass()
{
    static const ClassInfo info = Describe<Calendar>(
        "Calendar", {
                        Declare("Name", &Calendar::Name, &Calendar::SetName).PatchedWhen(when::Present),
                        DeclareList("Holidays", &Calendar::Holidays).StoredWhen(when::NotEmpty),
                    });
    return info;
}

// Follows the pattern of Time, with the value forms written and the others not, and adds
// Periodicity.
const ClassInfo& Holiday::StaticClass()
{
    static const ClassInfo info = Describe<Holiday>(
        "Holiday", {
                       Declare("BeginValue", &Holiday::BeginValue, &Holiday::SetBeginValue).WrittenAs("begin"),
                       Declare("Begin", &Holiday::Begin, &Holiday::SetBegin).Unwritten(),
                       Declare("EndValue", &Holiday::EndValue, &Holiday::SetEndValue).WrittenAs("end"),
                       Declare("End", &Holiday::End, &Holiday::SetEnd).Unwritten(),
                       Declare("BehaviorOnTerminate", &Holiday::BehaviorOnTerminate, &Holiday::SetBehaviorOnTerminate),
                       Declare("Periodicity", &Holiday::Periodicity, &Holiday::SetPeriodicity),
                   });
    return info;
}

} // namespace quorvik::models
