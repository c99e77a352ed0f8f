#pragma once

#include "base/ref.h"
#include "base/slot_set.h"
#include "engine/plugins/contracts/i_plug_in_parameters.h"

namespace quorvik::engine {

class AgentAction;
class IPlugInAgentOwner;
struct PlugInProperty;
struct PlugInPropertyTable;

/// What a behaviour sees of a function unit: a point of the layout at which its agent has something to do.
class IPlugInFunctionUnit : public IPlugInParameters
{
public:
    virtual Symbol Name() const = 0;
    virtual Symbol WorkPoint() const = 0;
    virtual bool IsPlugInFunctionUnit(Symbol name) const = 0;

    /// How many agents may wait at the unit; -1 for any number.
    virtual int EnableWaitAgentCount() const = 0;
    virtual void SetEnableWaitAgentCount(int count) = 0;
    virtual const SlotSet<Ptr<IPlugInAgentOwner>>& OnUnitAgents() const = 0;
    virtual void UpdateToEnableMovingStatus(bool isEnabled) = 0;

    virtual const List<Ref<AgentAction>>& AgentActions() const = 0;
    virtual void AddAgentAction(const Ref<AgentAction>& action) = 0;
    virtual void SetProperty(const PlugInProperty& property) = 0;
    virtual void SetPropertyOfTable(const PlugInPropertyTable& table) = 0;
};

} // namespace quorvik::engine
