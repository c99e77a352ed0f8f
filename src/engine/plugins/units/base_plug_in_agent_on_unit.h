#pragma once

#include "engine/plugins/host/base_plug_in_agent.h"

namespace quorvik::engine {

class BasePlugInFunctionUnit;

/// An agent that rides on a function unit of an agent that never travels: it loads parts from the unit's station
/// onto the unit's node of the path system, and unloads parts from that node into the station.
///
/// It shares its creator's definition, working hours and behaviour, and the behaviour keeps the creator as its
/// owner. Its net is smaller than a travelling agent's, without collaborative work, and it has its own loading and
/// unloading guards; everything else it does as its creator does.
class BasePlugInAgentOnUnit : public BasePlugInAgent
{
public:
    /// The agent on `unit` of `creator`; it is named for the creator and the unit's work point.
    BasePlugInAgentOnUnit(BasePlugInAgent& creator, Ref<IPlugInAgent> plugIn, BasePlugInFunctionUnit& unit,
                          CpnModel& model);
    /// The copy of `source` in a run's model, on the copy of its unit there.
    BasePlugInAgentOnUnit(const BasePlugInAgentOnUnit& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo,
                          Ref<IPlugInAgent> plugIn, BasePlugInFunctionUnit& unit);

    /// The copy for a run, on `unit`, sharing `plugIn` with the copy of its creator.
    Ptr<BasePlugInAgentOnUnit> CloneOnUnit(CpnModel& model, Ptr<engine::AgentInfo> agentInfo, Ref<IPlugInAgent> plugIn,
                                           BasePlugInFunctionUnit& unit) const;

    BasePlugInFunctionUnit& FunctionUnit() const { return *_basePlugInFunctionUnit; }

    /// Schedules the action and reserves its parts; a start condition is not looked at.
    void AddAction(const Ref<AgentAction>& action, double time) override;

    CpnGuardCode LoadingGuard(CpnTransition& transition, double time) override;
    CpnGuardCode PostLoadingGuard(CpnTransition& transition, double time) override;
    CpnGuardCode UnloadingGuard(CpnTransition& transition, double time) override;
    CpnGuardCode PostUnloadingGuard(CpnTransition& transition, double time) override;

protected:
    void createNorvaneNetwork() override;
    /// Hands the parts of the unit's node that the unload takes to its station.
    void ReserveUnloadPartTokens(AgentAction& action) override;
    const GuardTable& Guards() const override;

private:
    static constexpr int UNLOAD_INPUT_FROM_NODE = 2;

    /// The unit is set after the base constructor, so the net builder never reads it.
    Ptr<BasePlugInFunctionUnit> _basePlugInFunctionUnit;
};

} // namespace quorvik::engine
