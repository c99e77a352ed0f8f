#include "engine/plugins/contracts/agent_action.h"

#include "engine/plugins/contracts/i_start_action_condition.h"

namespace quorvik::engine {

AgentAction::AgentAction(engine::AgentActionCode code, Symbol target)
    : Destination(target), WorkPoint(target), AgentActionCode(code)
{
}

void AgentAction::SetBehaviors(Symbol behavior, Symbol deviceBehavior)
{
    Behavior = behavior;
    DeviceBehavior = deviceBehavior;
}

Ref<AgentAction> AgentAction::Clone(INvnModel& model, AgentActionMap& map) const
{
    const Ref<AgentAction> first = cloneUnchained(model);
    map.Set(this, first);

    // Each copy is in the map before its successor is looked for, so a chain that leads back to itself ends.
    Ref<AgentAction> last = first;
    for (const AgentAction* next = NextAgentAction.Get(); next; next = next->NextAgentAction.Get()) {
        if (const auto known = map.Find(next)) {
            last->NextAgentAction = *known;
            break;
        }
        const Ref<AgentAction> copy = next->cloneUnchained(model);
        map.Add(next, copy);
        last->NextAgentAction = copy;
        last = copy;
    }
    return first;
}

Ref<AgentAction> AgentAction::cloneUnchained(INvnModel& model) const
{
    const auto copy = MakeRef<AgentAction>(AgentActionCode, Destination);
    copy->AgentStatus = AgentStatus;
    copy->WorkPoint = WorkPoint;
    copy->Worktime = Worktime;
    copy->UnitOfWorktime = UnitOfWorktime;
    copy->CanInterrupt = CanInterrupt;
    copy->ActionStatusCode = ActionStatusCode;
    copy->GoalValue = GoalValue;
    copy->CurrentValue = CurrentValue;
    copy->SelectConditionTable = SelectConditionTable;
    copy->TransportWorks = TransportWorks;
    for (PlugInTransportWork& work : copy->TransportWorks)
        work.TargetQuantity = 0;
    if (StartActionCondition)
        copy->StartActionCondition = StartActionCondition->Clone(model);
    return copy;
}

} // namespace quorvik::engine
