/*
 * Holds a member's icon, working-hour group and agent, each of which can be given as a number or
 * as an object.
 */
#include "models/document/assets/member.h"

namespace quorvik::models {

Member::Member(const OptionalText& name)
{
    Assignee::SetName(name);
}

void Member::SetIcon(Ptr<IconData> icon)
{
    // Without this reset, removing the icon would bring back an older stored number. With no icon
    // set, a null leaves the number alone.
    if (_icon && !icon)
        _iconValue = 0;
    _icon = Share(icon);
}

int Member::IconValue() const
{
    // A type three above ImageType::Member gives 3.
    return _icon ? _icon->Type - ImageType::Member : _iconValue;
}

void Member::SetWorkingHourGroup(Ptr<models::WorkingHourGroup> workingHourGroup)
{
    _workingHourGroup.Set(workingHourGroup);
}

int Member::WorkingHourGroupIndex() const
{
    return _workingHourGroup.Value(&models::WorkingHourGroup::Index);
}

void Member::SetAgent(Ptr<models::Agent> agent)
{
    _agent.Set(agent);
}

int Member::AgentIndex() const
{
    return _agent.Value(&models::Agent::Index);
}

void Member::RequireComplete() const
{
    if (!WorkingHourGroup() || !Agent())
        throw ArgumentError("WorkingHourGroup and Agent value should not be null, member name: " + OrEmpty(Name()));
}

} // namespace quorvik::models
