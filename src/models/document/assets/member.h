#pragma once

#include "models/document/assets/agent.h"
#include "models/document/core/icon_data.h"
#include "models/document/masters/working_hours.h"

namespace quorvik::models {

/// A number of identical resources, such as three forklifts of the day shift.
class Member : public Assignee
{
public:
    Member() = default;
    explicit Member(const OptionalText& name);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<IconData> Icon() const { return _icon.Get(); }
    void SetIcon(Ptr<IconData> icon);
    /// The icon's number among the member icons.
    int IconValue() const;
    void SetIconValue(int number) { _iconValue = number; }

    Ptr<models::WorkingHourGroup> WorkingHourGroup() const { return _workingHourGroup.Get(); }
    void SetWorkingHourGroup(Ptr<models::WorkingHourGroup> workingHourGroup);
    int WorkingHourGroupIndex() const;
    void SetWorkingHourGroupIndex(int index) { _workingHourGroup.Store(index); }
    Ptr<models::Agent> Agent() const { return _agent.Get(); }
    void SetAgent(Ptr<models::Agent> agent);
    int AgentIndex() const;
    void SetAgentIndex(int index) { _agent.Store(index); }
    int Count() const { return _count; }
    void SetCount(int count) { _count = count; }

    /// Refuses a member that lacks its group or its agent.
    void RequireComplete() const;

private:
    int _iconValue = 0;
    Ref<IconData> _icon;
    StrongLink<models::WorkingHourGroup, int> _workingHourGroup;
    StrongLink<models::Agent, int> _agent;
    int _count = 1;
};

} // namespace quorvik::models
