#pragma once

#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/i_plug_in_parameters.h"

namespace quorvik::engine {

/// What a behaviour sees of the agent that hosts it.
class IPlugInAgentOwner : public IPlugInParameters
{
public:
    using PartTable = SlotMap<Symbol, List<PlugInPartInfo>>;

    virtual Symbol Id() const = 0;
    virtual Symbol Name() const = 0;
    /// The node or port at which the agent stands.
    virtual Symbol WorkPoint() const = 0;

    virtual Ref<AgentAction> PreviousAction() const = 0;
    virtual Ref<AgentAction> CurrentAction() const = 0;
    /// The pending actions, the next one first.
    virtual List<Ref<AgentAction>>& ActionSchedule() = 0;
    virtual void AddAction(const Ref<AgentAction>& action, double time) = 0;
    virtual void InsertAction(int index, const Ref<AgentAction>& action) = 0;
    virtual void CreateMoveAndRotateActions(const List<Symbol>& route) = 0;

    virtual void UpdateAgentStatusCode(AgentStatusCode status, double time, Symbol attribute) = 0;
    virtual bool IsCurrentStatus(AgentStatusCode status) const = 0;
    /// The status in which the agent carries the action out.
    virtual AgentStatusCode GetAgentStatusCode(const AgentAction& action) const = 0;
    virtual void StartWorktime(double time) = 0;
    virtual void EndWorktime(double time) = 0;
    virtual void UpdateParameter(Symbol name, const ParameterValue& value) = 0;

    /// The parts reserved for pending loads; a behaviour may mark in it where each one goes.
    virtual PartTable& ReservedLoadPartTable() = 0;
    virtual const PartTable& ReservedLoadPartTable() const = 0;
    virtual const PartTable& LoadedPartTable() const = 0;
    virtual bool HasLoadedParts() const = 0;
    virtual int CountLoadedPart(Symbol part) const = 0;
};

} // namespace quorvik::engine
