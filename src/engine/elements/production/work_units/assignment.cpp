/*
 * Ties working-hour groups, their devices and the requirements on them together for one activity.
 * GroupMembers is filled first; SetElementList then resolves each element's groups through it and
 * fills MemberTable, which maps a device to the element it counts towards. During a selection the
 * acquirements are cleared, raised device by device and compared with the requirements through
 * that table.
 */
#include "engine/elements/production/work_units/assignment.h"

#include "base/slot_set.h"

#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

List<Symbol> AssignElement::GropuIds() const
{
    List<Symbol> ids;
    for (const Ptr<WorkingHourGroup>& group : Groups)
        ids.push_back(group->Id());
    return ids;
}

Ref<AssignElement> AssignElement::Clone(CpnModel& clonedModel) const
{
    // The copied list still points at the source model's groups, so it is rebuilt by id. The ids
    // come from this element, not from the emptied copy, and a group that the cloned model lacks
    // is dropped.
    auto copy = MakeRef<AssignElement>(*this);
    copy->Groups.Clear();
    for (const Symbol id : GropuIds()) {
        if (const auto group = clonedModel.GetWorkingHourGroup(id))
            copy->Groups.push_back(group);
    }
    return copy;
}

void Assignment::AddGroupMemberTable(WorkingHourGroup& group, List<Ptr<Device>> members, int priority)
{
    GroupMembers.Set(group, {std::move(members), priority});
}

void Assignment::SetElementList(List<Ref<AssignElement>> elements)
{
    Elements = std::move(elements);
    for (const Ref<AssignElement>& element : Elements) {
        for (const Ptr<Device>& device : GetElementDevices(*element))
            MemberTable.Set(device, element);
    }
}

namespace {

// A device may belong to several groups but can fill only one place, so repeated entries must not
// raise the number held.
int countOnce(const List<Ptr<Device>>& devices)
{
    SlotSet<Ptr<Device>> distinct;
    for (const Ptr<Device>& device : devices)
        distinct.Add(device);
    return distinct.Count();
}

} // namespace

std::optional<Assignment::Shortfall> Assignment::FindShortfall()
{
    List<Ptr<Device>> all;
    for (const auto& [group, members] : GroupMembers)
        all.Append(members.Devices);
    // With a headcount of 3 and groups {a, b} and {b}, the lists have three entries but two
    // devices, so the result is 3 wanted and 2 held. No team is named here, as the lack concerns
    // all groups together.
    if (const int held = countOnce(all); held < Headcount)
        return Shortfall{Headcount, held};
    for (const Ref<AssignElement>& element : Elements) {
        if (const int held = countOnce(GetElementDevices(*element)); held < element->Requirement) {
            Shortfall shortfall{element->Requirement, held, {}};
            for (const Ptr<WorkingHourGroup>& group : element->Groups)
                shortfall.Teams.push_back(group->Name());
            return shortfall;
        }
    }
    return std::nullopt;
}

Ptr<const List<Ptr<Device>>> Assignment::GetAssignedGroupMember(Ptr<WorkingHourGroup> group) const
{
    const auto member = GroupMembers.Find(group);
    return member ? &member->Devices : nullptr;
}

int Assignment::GetAssignedGroupPriority(Ptr<WorkingHourGroup> group) const
{
    // An unassigned group gives 0, the same as a group added with priority 0.
    const auto member = GroupMembers.Find(group);
    return member ? member->Priority : 0;
}

List<Ptr<Device>>& Assignment::GetElementDevices(const AssignElement& element)
{
    // One buffer serves all calls, so a caller must finish with the list before it asks for the
    // next element. Groups without members in GroupMembers add nothing, and a device found in two
    // groups appears twice.
    _devices.Clear();
    for (const Ptr<WorkingHourGroup>& group : element.Groups) {
        if (const auto members = GetAssignedGroupMember(group))
            _devices.Append(*members);
    }
    return _devices;
}

void Assignment::ClearElementsAcquirement()
{
    for (const Ref<AssignElement>& element : Elements)
        element->Acquirement = 0;
}

void Assignment::AddElementAcquirement(Device& device)
{
    ++MemberTable.At(device)->Acquirement;
}

bool Assignment::IsSatisfyAssignElement(Device& device) const
{
    const AssignElement& element = *MemberTable.At(device);
    return element.Acquirement >= element.Requirement;
}

bool Assignment::Equals(const Assignment& a, const Assignment& b)
{
    // Equal table sizes let the one-way membership test below prove that both hold the same
    // devices.
    if (a.Headcount != b.Headcount || a.MemberTable.Count() != b.MemberTable.Count() ||
        a.Elements.Count() != b.Elements.Count())
        return false;
    const auto isInB = [&](const auto& member) { return b.ContainsDevice(member.first); };
    const auto requireAlike = [](const auto& x, const auto& y) { return x->Requirement == y->Requirement; };
    // Requirements are compared by position and only when there are several elements: 1, 2 against
    // 2, 1 is unequal. Which groups the elements name plays no part.
    return std::all_of(a.MemberTable.begin(), a.MemberTable.end(), isInB) &&
           (a.Elements.Count() <= 1 ||
            std::equal(a.Elements.begin(), a.Elements.end(), b.Elements.begin(), requireAlike));
}

// Everything is carried over by id, so the cloned model must already hold the groups and devices.
Ref<Assignment> Assignment::Clone(CpnModel& clonedModel) const
{
    auto copy = MakeRef<Assignment>(Headcount);
    for (const auto& [groupId, member] : GroupMemberIds()) {
        List<Ptr<Device>> devices;
        for (const Symbol id : member.DeviceIds)
            devices.push_back(clonedModel.GetDevice(id));
        copy->AddGroupMemberTable(*clonedModel.GetWorkingHourGroup(groupId), std::move(devices), member.Priority);
    }
    List<Ref<AssignElement>> elements;
    for (const Ref<AssignElement>& element : Elements)
        elements.push_back(element->Clone(clonedModel));
    // This comes after the groups are added, because it looks up their devices. It also builds the
    // copy's MemberTable, so that its keys are cloned devices and its values cloned elements.
    copy->SetElementList(std::move(elements));
    return copy;
}

SlotMap<Symbol, Ref<AssignElement>> Assignment::MemberIdTable() const
{
    SlotMap<Symbol, Ref<AssignElement>> table;
    for (const auto& [device, element] : MemberTable)
        table.Set(device->Id(), element);
    return table;
}

SlotMap<Symbol, GroupMemberId> Assignment::GroupMemberIds() const
{
    SlotMap<Symbol, GroupMemberId> table;
    for (const auto& [group, member] : GroupMembers) {
        GroupMemberId& ids = table.Set(group->Id(), {{}, member.Priority});
        for (const Ptr<Device>& device : member.Devices)
            ids.DeviceIds.push_back(device->Id());
    }
    return table;
}

} // namespace quorvik::engine
