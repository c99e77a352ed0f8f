/*
 * Builds the steps of an agent's schedule and copies them, with the steps chained behind them, for
 * another model. Clone walks the chain and leaves the copying of a single step to cloneUnchained,
 * while the caller's map records which copy belongs to which original. Passing the same map to
 * several calls lets chains that share a tail share its copy too.
 */
#include "engine/plugins/contracts/agent_action.h"

#include "engine/plugins/contracts/i_start_action_condition.h"

namespace quorvik::engine {

// The target serves as both destination and work point; the remaining fields keep the defaults of
// their declarations. The type needs its namespace here because a member of the same name hides
// it.
AgentAction::AgentAction(engine::AgentActionCode code, Symbol target)
    : Destination(target), WorkPoint(target), AgentActionCode(code)
{
}

AgentAction::AgentAction(Symbol agentStatus, Symbol destination, Symbol workPoint, double worktime,
                         engine::UnitOfWorktime unitOfWorktime, bool canInterrupt, engine::AgentActionCode code,
                         engine::ActionStatusCode status, double goalValue, double currentValue,
                         List<PlugInTransportWork> transportWorks, Ref<AgentAction> nextAgentAction,
                         SlotMap<PlugInSelectType, double> selectConditionTable,
                         Ref<IStartActionCondition> startActionCondition)
    : AgentStatus(agentStatus), Destination(destination), WorkPoint(workPoint), Worktime(worktime),
      CanInterrupt(canInterrupt), AgentActionCode(code), ActionStatusCode(status),
      NextAgentAction(std::move(nextAgentAction)), UnitOfWorktime(unitOfWorktime),
      StartActionCondition(std::move(startActionCondition)), SelectConditionTable(std::move(selectConditionTable)),
      GoalValue(goalValue), TransportWorks(std::move(transportWorks)), CurrentValue(currentValue)
{
}

void AgentAction::SetBehaviors(Symbol behavior, Symbol deviceBehavior)
{
    Behavior = behavior;
    DeviceBehavior = deviceBehavior;
}

// Always makes a new copy of the starting action, even if the map has one, so a caller that wants
// a single copy looks there first.
Ref<AgentAction> AgentAction::Clone(INvnModel& model, AgentActionMap& map) const
{
    const Ref<AgentAction> first = cloneUnchained(model);
    map.Set(this, first);

    // Each copy is in the map before its successor is looked for, so a chain that leads back to itself ends.
    Ref<AgentAction> last = first;
    for (const AgentAction* next = NextAgentAction.Get(); next; next = next->NextAgentAction.Get()) {
        if (const auto known = map.Find(next)) {
            // The known copy brings its own successors, so the walk can stop. For A to B to A, the
            // copy of B is linked to the copy of A.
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
    // Works on a copy of the list, so clearing the target quantities leaves the original action
    // untouched.
    List<PlugInTransportWork> works = TransportWorks;
    for (PlugInTransportWork& work : works)
        work.TargetQuantity = 0;
    // The successor stays null for Clone to link, and a start condition is cloned for the new
    // model rather than shared.
    return MakeRef<AgentAction>(AgentStatus, Destination, WorkPoint, Worktime, UnitOfWorktime, CanInterrupt,
                                AgentActionCode, ActionStatusCode, GoalValue, CurrentValue, std::move(works), nullptr,
                                SelectConditionTable,
                                StartActionCondition ? StartActionCondition->Clone(model) : nullptr);
}

} // namespace quorvik::engine
