#pragma once

#include "engine/plugins/contracts/agent_action.h"

#include <limits>
#include <optional>
#include <string>

namespace quorvik::engine {

class IPlugInAgentOwner;
struct CvPlugInAgent;

/// The behaviour of a hosted agent: it decides on actions, and its host carries them out.
class IPlugInAgent
{
public:
    virtual ~IPlugInAgent() = default;

    virtual Ptr<IPlugInAgentOwner> Owner() const = 0;
    virtual void SetOwner(Ptr<IPlugInAgentOwner> owner) = 0;
    virtual Ref<IPlugInAgent> Clone(INvnModel& model, AgentActionMap& actions) const = 0;
    /// Sets the behaviour up from the agent's definition.
    virtual void Convert(INvnModel& model, const CvPlugInAgent& definition) = 0;

    virtual std::optional<std::string> AssetInfoProperty() const = 0;
    virtual double Length() const = 0;
    /// Until when the host waits if the behaviour has left it in a status that allows no work.
    virtual double NextEventTime() const = 0;
    virtual bool IsEnabledPassing() const = 0;
    virtual double GetMovingSpeed() = 0;
    virtual double GetRotatingSpeed(INvnModel& model, Symbol nodeId) = 0;
    /// How much farther the agent can go on the running move before it has to stop where it is, as a battery that
    /// runs flat; unbounded by default. The host brings the agent up to date when it gets there.
    virtual double GetRemainingRange(const AgentAction& /*move*/) const
    {
        return std::numeric_limits<double>::infinity();
    }

    /// The agent is idle and may work: the time to add actions.
    virtual void AgentOrUnitSituationChanged(INvnModel& model, double time) = 0;
    virtual void SituationChangedDuringActionExecution(INvnModel& model, double time) = 0;
    virtual void NodeOrPortArrived(INvnModel& model, double time) = 0;
    virtual void ActionStarted(INvnModel& model, double time, AgentAction& action) = 0;
    /// The action has left the schedule already.
    virtual void ActionEnded(INvnModel& model, double time, AgentAction& action) = 0;
    virtual void OperationTimeStarted(INvnModel& model, double time) = 0;
    virtual void OperationTimeEnded(INvnModel& model, double time, AgentStatusCode status, double endOfBreak) = 0;

    /// The behaviour's own figures for the run result.
    virtual std::optional<std::string> GetResultAtIntervalTime(double time) = 0;
};

} // namespace quorvik::engine
