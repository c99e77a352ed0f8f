#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/plug_in_codes.h"

#include <optional>

namespace quorvik::engine {

class AgentAction;
class INvnModel;
class IStartActionCondition;

/// One kind of part that an action transports.
struct PlugInTransportWork
{
    Symbol PartId;
    double Worktime = 0.0;
    std::optional<int> Quantity = std::nullopt;
    std::optional<int> MinQuantity = std::nullopt;
    std::optional<int> MaxQuantity = std::nullopt;
    int TargetQuantity = 0;
    /// The process that the parts are carried to, where a transport between two processes made the work; empty where
    /// the work carries the kind whatever it is bound for.
    Symbol NextProcessId = {};
};

/// A part that an agent has reserved or carries.
struct PlugInPartInfo
{
    Symbol PartId;
    Symbol PartName;
    Symbol DestinationId = {};
};

/// Leads from each action of a template model to its copy, so that an action held in several places stays one.
using AgentActionMap = SlotMap<Ptr<const AgentAction>, Ref<AgentAction>>;

/// One step in the schedule of a hosted agent. Units, behaviours and schedules share it and know it by identity.
class AgentAction : public RefCounted<AgentAction>
{
public:
    AgentAction(engine::AgentActionCode code, Symbol target);
    /// Every field but the two behaviour texts and the priority, which keep their defaults.
    AgentAction(Symbol agentStatus, Symbol destination, Symbol workPoint, double worktime,
                engine::UnitOfWorktime unitOfWorktime, bool canInterrupt, engine::AgentActionCode code,
                engine::ActionStatusCode status, double goalValue, double currentValue,
                List<PlugInTransportWork> transportWorks, Ref<AgentAction> nextAgentAction,
                SlotMap<PlugInSelectType, double> selectConditionTable,
                Ref<IStartActionCondition> startActionCondition);

    void SetBehaviors(Symbol behavior, Symbol deviceBehavior);
    void AddSelectTypeValue(PlugInSelectType type, double value) { SelectConditionTable.Set(type, value); }
    double GetSelectTypEvaluateValue(PlugInSelectType type) const { return SelectConditionTable.ValueOr(type, 0.0); }

    /// The copy for another model, which is entered in `map` with the actions chained to it.
    /// The two behaviour texts and the priority are not copied.
    Ref<AgentAction> Clone(INvnModel& model, AgentActionMap& map) const;

    Symbol Behavior;
    Symbol DeviceBehavior;
    int Priority = 0;
    Symbol AgentStatus; ///< The attribute reported with the agent's status while the action runs.
    Symbol Destination;
    Symbol WorkPoint;
    double Worktime = 0.0;
    bool CanInterrupt = false;
    engine::AgentActionCode AgentActionCode;
    engine::ActionStatusCode ActionStatusCode = engine::ActionStatusCode::Idling;
    Ref<AgentAction> NextAgentAction;
    engine::UnitOfWorktime UnitOfWorktime = engine::UnitOfWorktime::Sec;
    Ref<IStartActionCondition> StartActionCondition;
    SlotMap<PlugInSelectType, double> SelectConditionTable;
    double GoalValue = 0.0; ///< The distance of a move or the angle of a turn.
    List<PlugInTransportWork> TransportWorks;
    double CurrentValue = 0.0;

private:
    Ref<AgentAction> cloneUnchained(INvnModel& model) const;
};

} // namespace quorvik::engine
