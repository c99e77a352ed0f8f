/*
 * Implements the behaviour that logs what it hears and the helpers that put hosted agents on a
 * test floor. Each handler here writes its event down before it acts through the owner, so the log
 * keeps the order of events even if the action causes more of them. An agent has to be added
 * before it can be connected to a station or nudged.
 */
#include "engine/plugins/host/host_floor.h"

#include "engine/elements/transport/agents/agent_info.h"

namespace quorvik::engine {

// Copies the settings and the idle handler, but neither the log nor the owner: a clone starts with
// no events and needs SetOwner before it can act. A setting added to the class must be added here
// too, or clones run with its default.
Ref<IPlugInAgent> RecordingBehaviour::Clone(INvnModel& /*model*/, AgentActionMap& /*actions*/) const
{
    const auto copy = MakeRef<RecordingBehaviour>();
    copy->MoveSpeed = MoveSpeed;
    copy->RotateSpeed = RotateSpeed;
    copy->AgentLength = AgentLength;
    copy->Passing = Passing;
    copy->NextEvent = NextEvent;
    copy->FollowsBreaks = FollowsBreaks;
    copy->Result = Result;
    copy->OnIdle = OnIdle;
    return copy;
}

void RecordingBehaviour::AgentOrUnitSituationChanged(INvnModel& /*model*/, double time)
{
    record("Idle", time);
    if (OnIdle)
        OnIdle(*_owner, time);
}

void RecordingBehaviour::OperationTimeStarted(INvnModel& /*model*/, double time)
{
    record("OperationStarted", time);
    if (FollowsBreaks)
        _owner->UpdateAgentStatusCode(AgentStatusCode::Idling, time, Symbol());
}

void RecordingBehaviour::OperationTimeEnded(INvnModel& /*model*/, double time, AgentStatusCode status,
                                            double /*endOfBreak*/)
{
    record("OperationEnded", time);
    if (FollowsBreaks)
        _owner->UpdateAgentStatusCode(status, time, Symbol());
}

List<double> RecordingBehaviour::TimesOf(const std::string& name) const
{
    List<double> times;
    for (const Event& event : Events) {
        if (event.Name == name)
            times.push_back(event.Time);
    }
    return times;
}

BasePlugInAgent& HostFloor::AddAgent(std::string_view id, const Ref<RecordingBehaviour>& behaviour, AgentType type,
                                     Ptr<WorkingHourGroup> group)
{
    const Symbol name(id);
    // Names derived from the id, such as "Agv.definition" and "Agv.hours", give each agent its own
    // definition and, unless a group is passed, its own calendar.
    const Symbol definition(fmt::format("{}.definition", id));
    const Ptr<AgentInfo> info = Model().Make<AgentInfo>(definition, definition, definition, "PlugIn"_sym, Symbol(),
                                                        Model(), ElementType::Agent);
    if (!group)
        group = &AddGroup(fmt::format("{}.hours", id), std::nullopt);
    BasePlugInAgent& agent = *Model().Make<BasePlugInAgent>(name, name, name, info, group, type,
                                                            ElementType::PlugInAgent, behaviour, Model());
    Model().BasePlugInAgents().Add(name, agent);
    Model().RegisterCpnElements(agent);
    return agent;
}

void HostFloor::Connect(BasePlugInAgent& agent, Station& station)
{
    // Loading takes parts from the station's routed place, which the start transition watches
    // through a control arc. Unloading runs the other way: the station's receive transition takes
    // from the agent's place.
    Model().ConnectInputArc(agent.LoadTransition(), *station.RoutedPlace());
    Model().ConnectCtrlArc(agent.StartActionTransition(), *station.RoutedPlace());
    Model().ConnectInputArc(*station.ReceiveTransition(), agent.UnloadedPartPlace());
}

void HostFloor::Nudge(BasePlugInAgent& agent, double time)
{
    // The agent is captured by reference and must still exist when the clock reaches `time`.
    At(time, [this, &agent] { Model().QueueEvaluateTransition(agent.StartActionTransition()); });
}

Ref<AgentAction> Work(AgentActionCode code, std::string_view at, double worktime)
{
    const auto action = MakeRef<AgentAction>(code, Symbol(at));
    action->Worktime = worktime;
    return action;
}

} // namespace quorvik::engine
