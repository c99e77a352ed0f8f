#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/plug_in_codes.h"

#include <functional>
#include <optional>
#include <utility>

namespace quorvik::engine {

class AgentAction;
class INvnModel;
class IPlugInAgentOwner;
class IPlugInFunctionUnit;
struct CvPlugInArc;
struct CvPlugInFunctionUnit;

/// A routine that a hosted agent calls again and again, with the model, its action, the time and the time elapsed.
struct RepeatEventHandler
{
    Symbol Key; ///< Tells an agent's handlers apart when one is removed.
    std::function<void(INvnModel&, Ptr<AgentAction>, double, double)> Routine;
};

/// What the behaviour of a hosted agent sees of the model. The model knows the agent by its owner's id.
class INvnModel
{
public:
    virtual ~INvnModel() = default;

    virtual int UnitCodeOfLength() const = 0;
    virtual int Seed() const = 0;
    virtual double CurrentTime() const = 0;

    // Setting an agent up

    virtual void CreateDirectConnectionTypePlugInAgentPath(IPlugInAgentOwner& owner, Symbol from, Symbol to,
                                                           double time) = 0;
    virtual void CreateMobileTypePlugInAgentPath(IPlugInAgentOwner& owner, const List<CvPlugInArc>& arcs, double speed,
                                                 double segmentLength, bool isShared) = 0;
    virtual void CreatePlugInStationaryTypeAgentPath(IPlugInAgentOwner& owner, const List<CvPlugInArc>& arcs,
                                                     double speed, double segmentLength) = 0;
    virtual void SetInitialPosition(Ptr<IPlugInAgentOwner> owner, Symbol position, std::optional<double> angle) = 0;

    // The agent's own state

    virtual void UpdatePlugInAgentSignal(IPlugInAgentOwner& owner, double time, Symbol key, bool value) = 0;
    virtual bool GetPlugInAgentSignal(IPlugInAgentOwner& owner, Symbol key) = 0;
    virtual const SlotSet<PlugInSelectType>& GetPlugInSelectTypesOfPlugInAgent(IPlugInAgentOwner& owner) = 0;
    virtual void SetPlugInSelectTypeOfPlugInAgent(IPlugInAgentOwner& owner, PlugInSelectType type) = 0;
    virtual WorkingTimeCode GetCurrentWorkingTimeCode(IPlugInAgentOwner& owner, double time) = 0;
    virtual double GetNextStartOperationTime(IPlugInAgentOwner& owner, double time) = 0;
    virtual double GetExecutedTime(IPlugInAgentOwner& owner, AgentAction& action) = 0;
    virtual void UpdateExecutedTime(IPlugInAgentOwner& owner, AgentAction& action, double time) = 0;
    virtual void AddRepeatEventOfBasePlugInAgent(IPlugInAgentOwner& owner, double time,
                                                 const RepeatEventHandler& handler) = 0;
    virtual void RemoveRepeatEventOfBasePlugInAgent(IPlugInAgentOwner& owner, const RepeatEventHandler& handler) = 0;

    // Function units, which all agents of one definition share

    virtual Ptr<const List<Ptr<IPlugInFunctionUnit>>> GetPlugInFunctionUnits(IPlugInAgentOwner& owner) = 0;
    virtual Ptr<IPlugInFunctionUnit> GetPlugInFunctionUnit(IPlugInAgentOwner& owner, Symbol workPoint) = 0;
    virtual Ptr<IPlugInFunctionUnit> GetCurrentFunctionUnitOfPlugInAgent(IPlugInAgentOwner& owner) = 0;
    /// The unit at the definition's point. Only one that has to be made gets the definition's parameters.
    virtual Ptr<IPlugInFunctionUnit> CreateIPlugInFunctionUnitIfNA(IPlugInAgentOwner& owner,
                                                                   const CvPlugInFunctionUnit& definition) = 0;
    virtual Ptr<IPlugInFunctionUnit> CreateBasePlugInFunctionUnitIfNA(IPlugInAgentOwner& owner, Symbol name,
                                                                      Symbol workPoint) = 0;
    /// The free buffer space for the part at the unit's station; -1 when there is no limit.
    virtual int GetBafferSpace(IPlugInFunctionUnit& unit, Symbol partId) = 0;
    virtual bool IsWaitedAgent(IPlugInFunctionUnit& unit, IPlugInAgentOwner& owner) = 0;
    virtual bool IsArrived(IPlugInAgentOwner& owner, IPlugInFunctionUnit& unit) = 0;
    virtual bool IsEnabledLoading(IPlugInAgentOwner& owner, IPlugInFunctionUnit& unit) = 0;
    virtual bool HasActionOnPlugInFunctionUnit(IPlugInAgentOwner& owner, Ptr<IPlugInFunctionUnit> unit) = 0;

    // The layout

    virtual std::optional<List<Symbol>> GetPortIdsOnStation(Symbol stationId) = 0;
    virtual std::optional<std::pair<double, double>> GetLocationOnLayout(Symbol id) = 0;
    /// The nodes along the shortest way; empty when there is none to go.
    virtual List<Symbol> GetShortestPath(IPlugInAgentOwner& owner, Symbol fromId, Symbol toId) = 0;
    /// As the crow flies.
    virtual double CalculateDistance(Symbol fromId, Symbol toId) const = 0;
    virtual double CalculateDistance(const List<Symbol>& ids) const = 0;
    /// The turn that the agent needs to set off towards the target.
    virtual double GetRotateAngle(IPlugInAgentOwner& owner, Symbol targetId) = 0;

    // Choosing an action

    virtual bool IsCompletedTransportAndProduction(Symbol workPoint, Symbol partId) = 0;
    /// How many of each part, by part id, one work of the process makes for the target.
    virtual SlotMap<Symbol, int> GetProcessPartInfos(Symbol processId, Symbol targetId) = 0;
    /// The value of a selection key: the smallest along the chain of actions.
    virtual std::optional<double> CalculateSelectVolumn(IPlugInAgentOwner& owner, AgentAction& action,
                                                        PlugInSelectType type) = 0;
    /// Whether the start condition holds. If it will later, the agent is woken then.
    virtual bool CanExecuteAction(IPlugInAgentOwner& owner, AgentAction& action, double time) = 0;
    virtual bool CanExecuteLoadAction(IPlugInAgentOwner& owner, AgentAction& action) = 0;
    virtual bool CanExecuteUnloadAction(IPlugInAgentOwner& owner, AgentAction& action) = 0;
};

} // namespace quorvik::engine
