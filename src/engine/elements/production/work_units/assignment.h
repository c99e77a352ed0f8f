#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <optional>

namespace quorvik::engine {

class CpnModel;
class Device;
class WorkingHourGroup;

/// One requirement of an assignment: so many devices out of these groups.
class AssignElement
{
public:
    List<Ptr<WorkingHourGroup>> Groups;
    int Requirement = 0;
    int Acquirement = 0; ///< Counts during one selection and is 0 otherwise.

    List<Symbol> GropuIds() const;
    Ref<AssignElement> Clone(CpnModel& clonedModel) const;
};

/// The devices of one working-hour group that may serve an activity.
struct GroupMember
{
    List<Ptr<Device>> Devices;
    int Priority = 0;
};

/// A GroupMember by ids.
struct GroupMemberId
{
    List<Symbol> DeviceIds;
    int Priority = 0;
};

/// Which devices may serve an activity, and how many it needs at once.
class Assignment
{
public:
    explicit Assignment(int headcount) : Headcount(headcount) {}

    SlotMap<Ptr<WorkingHourGroup>, GroupMember> GroupMembers;
    /// A device in several elements counts towards the last.
    SlotMap<Ptr<Device>, Ref<AssignElement>> MemberTable;
    List<Ref<AssignElement>> Elements;
    int Headcount;

    void AddGroupMemberTable(WorkingHourGroup& group, List<Ptr<Device>> members, int priority);
    /// The groups of the elements must have been added.
    void SetElementList(List<Ref<AssignElement>> elements);

    /// Empty for a group that is not assigned.
    Ptr<const List<Ptr<Device>>> GetAssignedGroupMember(Ptr<WorkingHourGroup> group) const;
    int GetAssignedGroupPriority(Ptr<WorkingHourGroup> group) const;
    /// The list is overwritten by the next call.
    List<Ptr<Device>>& GetElementDevices(const AssignElement& element);
    bool ContainsDevice(Ptr<Device> device) const { return MemberTable.Contains(device); }

    void ClearElementsAcquirement();
    void AddElementAcquirement(Device& device);
    bool IsSatisfyAssignElement(Device& device) const;

    /// More devices wanted at once, by the headcount or by one element, than the assignment holds.
    struct Shortfall
    {
        int Wanted = 0;
        int Held = 0;
        /// The teams of the share that is short, by name; none where the whole headcount is.
        List<Symbol> Teams;
    };
    /// What the assignment can never gather, whatever its devices do: the headcount, or the requirement of the first
    /// element that wants more than its groups hold; each device counts once. Absent when every share can be made up.
    std::optional<Shortfall> FindShortfall();

    /// Whether two activities draw on the same devices in the same numbers.
    static bool Equals(const Assignment& a, const Assignment& b);
    Ref<Assignment> Clone(CpnModel& clonedModel) const;

    SlotMap<Symbol, Ref<AssignElement>> MemberIdTable() const;
    SlotMap<Symbol, GroupMemberId> GroupMemberIds() const;

private:
    List<Ptr<Device>> _devices;
};

} // namespace quorvik::engine
