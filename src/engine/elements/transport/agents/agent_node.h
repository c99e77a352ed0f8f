#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/model/premise_element.h"

#include <optional>

namespace quorvik::engine {

class AgentManager;
class AgentUnit;
class BaseAgent;
class BasePlugInFunctionUnit;
class KanbanManager;

/// One agent's presence at a node or port of a layout: the place where its vehicles or the parts it carries rest
/// there, the units that agents have put there, and the paths that leave it.
///
/// The node's factories make the units, register their nets with the model and file them with their agent and
/// station; units are listed by the id of the agent they belong to, each agent's in the order they were made.
class AgentNode : public PremiseElement
{
public:
    using UnitTable = SlotMap<Symbol, List<Ptr<AgentUnit>>>;
    using PathTable = SlotMap<Symbol, Ptr<CpnTransition>>;
    /// Leads from each unit of a template to its copy in a run's model.
    using UnitMap = SlotMap<Ptr<AgentUnit>, Ptr<AgentUnit>>;

    AgentNode(Symbol id, Symbol name, Symbol outputId, Symbol nodeId, Symbol layoutId, CpnModel& model);
    /// The copy of `source` in a run's model, standing on `nodeId`, with the paths given and without units.
    AgentNode(const AgentNode& source, CpnModel& model, Symbol nodeId, PathTable path, Ptr<CpnPlace> place);

    Symbol LayoutId() const { return _layoutId; }
    /// The layout node or port the agent node stands on.
    Symbol NodeId() const { return _nodeId; }
    Ptr<CpnPlace> Place() const { return _place; }
    void SetPlace(Ptr<CpnPlace> place) { _place = place; }
    const UnitTable& Units() const { return _units; }
    const PathTable& Path() const { return _path; }
    Ptr<engine::AgentManager> PlugInAgentManager() const { return _plugInAgentManager; }
    Ptr<engine::BasePlugInFunctionUnit> BasePlugInFunctionUnit() const { return _functionUnit; }

    // Unit factories. A station-or-port id that names neither gives a unit without a station.

    /// A parking unit of the agent, for the kinds of agent that park vehicles; nothing for any other.
    void CreateWaitUnit(Symbol stationOrPortId, Symbol unitType, std::optional<List<double>> schedule, BaseAgent& agent,
                        CpnModel& model);
    Ptr<AgentUnit> CreateElementLoadUnloadUnit(Symbol stationOrPortId, Symbol unitType, CpnModel& model,
                                               BaseAgent& agent);
    Ptr<AgentUnit> CreateConveyorLoadUnloadUnit(Symbol stationOrPortId, Symbol unitType, CpnModel& model,
                                                BaseAgent& agent);
    void CreateFifoConveyorLoadUnloadUnit(Symbol stationOrPortId, Symbol unitType, CpnModel& model, BaseAgent& agent);
    void CreateKanbanUnit(Symbol stationOrPortId, Symbol unitType, BaseAgent& agent, CpnModel& model);
    /// A plain unit of a plug-in agent, serving the station this node stands at.
    void AddPlugInAgentUnit(Symbol unitType, BaseAgent& agent, CpnModel& model);
    void CreateAutoPalletChangerUnit(Symbol unitType, KanbanManager& manager, CpnModel& model);

    // Unit queries. An agent without units here has none of anything.

    bool HasMappedAgentUnits() const { return !_units.IsEmpty(); }
    /// The agent's own list of units here; none when it has none.
    Ptr<List<Ptr<AgentUnit>>> GetMappedAgentUnits(Symbol agentId);
    Ptr<const List<Ptr<AgentUnit>>> GetMappedAgentUnits(Symbol agentId) const;
    /// How many devices the agent's parking units here take together; -1 for any number.
    int GetWaitUnitDeviceSize(Symbol agentId) const;
    bool HasMappedTypeAgentUnits(Symbol agentId, Symbol unitType) const;
    bool HasLoadUnloadUnit(Symbol agentId) const;
    /// Whether one of the agent's units here serves a station.
    bool IsPortWithUnit(Symbol agentId) const;
    /// Hands the transport to the unit when it is a load/unload unit. `extra` is not read.
    void TryAddLoadUnloadUnitTransportWorks(AgentUnit& unit, Symbol extra, Symbol workType, Symbol previousStationId,
                                            Symbol previousProcessId, Symbol nextProcessId,
                                            const List<Symbol>& partIds);

    // Paths that leave the node

    /// The first transition filed under a key stays.
    void AddPathInfo(Symbol key, CpnTransition& transition);
    Symbol GetTransitionName(Symbol key) const;
    /// The first key under which the transition is filed; none when it is not.
    Symbol GetPathArc(const CpnTransition& transition) const;

    // Hosted plug-in agents

    void PartIsArrivedEvent(double time);
    void UpdateFunctionUnitEnableMovingStatus(bool enable);
    bool IsRequiredWaitingFunctionUnit() const;
    void SetBasePlugInFunctionUnit(Ptr<engine::BasePlugInFunctionUnit> functionUnit,
                                   Ptr<engine::AgentManager> agentManager);

    // Cloning

    /// The node's copy in a run's model, on `nodeId`, with `path` as its path table.
    Ptr<AgentNode> Clone(Symbol nodeId, PathTable path, CpnModel& model) const;
    /// Copies the units into `newNode` and enters each pair in `unitMap`.
    void TakeOver(CpnModel& model, Ptr<BaseAgent> agent, AgentNode& newNode, UnitMap& unitMap) const;

private:
    struct UnitNames
    {
        Symbol Id;
        Symbol Name;
        Symbol OutputId;
    };

    UnitNames unitNames(Symbol unitType) const;
    static Ptr<Station> ownerStation(const CpnModel& model, Symbol stationOrPortId);
    /// Registers the unit's net with the model, files the unit here and with its owners.
    void file(AgentUnit& unit, Symbol agentId, CpnModel& model);

    Symbol _layoutId;
    Symbol _nodeId;
    Ptr<CpnPlace> _place;
    UnitTable _units;
    PathTable _path;
    Ptr<engine::AgentManager> _plugInAgentManager;
    Ptr<engine::BasePlugInFunctionUnit> _functionUnit;
};

} // namespace quorvik::engine
