#pragma once

#include "engine/plugins/contracts/i_plug_in_agent.h"

namespace quorvik::engine {

/// What the vehicle and conveyor behaviours that come with the system share: the host they drive, the vehicle's
/// length, the time they next want to be asked and whether the vehicle may pass others. An event that a behaviour
/// does not take up changes nothing, and it reports no figures and no charge.
class BuiltInBehaviour : public IPlugInAgent
{
public:
    Ptr<IPlugInAgentOwner> Owner() const override { return _owner; }
    void SetOwner(Ptr<IPlugInAgentOwner> owner) override { _owner = owner; }

    std::optional<std::string> AssetInfoProperty() const override { return std::string(); }
    double Length() const override { return _length; }
    double NextEventTime() const override { return _nextEventTime; }
    bool IsEnabledPassing() const override { return _isEnabledPassing; }
    double GetRotatingSpeed(INvnModel& /*model*/, Symbol /*nodeId*/) override { return 0.0; }

    void AgentOrUnitSituationChanged(INvnModel& /*model*/, double /*time*/) override {}
    void SituationChangedDuringActionExecution(INvnModel& /*model*/, double /*time*/) override {}
    void NodeOrPortArrived(INvnModel& /*model*/, double /*time*/) override {}
    void ActionStarted(INvnModel& /*model*/, double /*time*/, AgentAction& /*action*/) override {}
    void ActionEnded(INvnModel& /*model*/, double /*time*/, AgentAction& /*action*/) override {}
    void OperationTimeStarted(INvnModel& /*model*/, double /*time*/) override {}
    void OperationTimeEnded(INvnModel& /*model*/, double /*time*/, AgentStatusCode /*status*/,
                            double /*endOfBreak*/) override
    {
    }

    std::optional<std::string> GetResultAtIntervalTime(double /*time*/) override { return std::nullopt; }

protected:
    IPlugInAgentOwner& owner() const { return *_owner; }

    Ptr<IPlugInAgentOwner> _owner;
    double _length = 0.0;
    double _nextEventTime = 0.0;
    bool _isEnabledPassing = false;
};

} // namespace quorvik::engine
