#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/convert/convert_fwd.h"
#include "models/document/core/document_object.h"

#include <optional>
#include <string>
#include <string_view>

// The steps for members and their agents: typed parameters, workers and tow tractors, personal path graphs,
// toolings, maintenance plans, initial positions and the tunnel. The steps that the pipeline calls are declared in
// assets/asset_steps.h.

namespace quorvik::models {
class AgentProperty;
class AgentTable;
class AgentUnit;
class Assignee;
class PathPoint;
struct Property;
} // namespace quorvik::models

namespace quorvik::engine {
class AgentDevice;
class AgentDeviceManager;
class AgentInfo;
class Assignment;
class AgentNode;
class AgentPathCondition;
class AgentUnit;
class BaseAgent;
class Conveyor;
class Device;
class IAgentPlugIn;
class PartArray;
class IPlugInBaseInfo;
class KsController;
class KanbanManager;
class KanbanUnit;
class BRBOM;
class Station;
class WorkingHourGroup;
class PremiseElement;
} // namespace quorvik::engine

namespace quorvik::engine::convert {

using AgentProperties = models::OptionalArray<Ref<models::AgentProperty>>;
using PropertyDefinitions = models::OptionalArray<Ref<models::Property>>;
using AgentTables = models::OptionalArray<Ref<models::AgentTable>>;
using PropertyRow = List<Ref<models::AgentProperty>>;
using PropertyRows = List<PropertyRow>;

// ---- Typed parameters of agents, units and tables
//
// A value is converted by its own type word, taken in upper case: "DOUBLE", "INTEGER" or "INT", "BOOLEAN" or "BOOL";
// any other word gives the text as it stands. The type asked for must be the one the word gives: an integer is not
// read from a "DOUBLE" or a "STRING". A property that neither the agent nor its model has gives 0, false or nothing.

/// The agent's own property of that name, else its model's default. Numbers have "." as their decimal point.
template <class T>
T getProperty(const AgentProperties& properties, const PropertyDefinitions& definitions, std::string_view name);
/// The value of a property that the caller has found, by its own type word.
template <class T>
T convertProperty(const models::AgentProperty& property);

/// The declared parameters of the agent's model; none when the model is not loaded.
PropertyDefinitions getPropertyDefinitions(const models::Agent& agent);

/// The rows of the first table of that name; none when there is no such table.
Ptr<const PropertyRows> getPropertyTable(const AgentTables& tables, std::string_view name);
/// A value for each row, 0 or nothing where a row lacks the column; none for a table that is missing or empty.
template <class T>
std::optional<List<T>> getPropertiesOnTable(const AgentTables& tables, std::string_view tableName,
                                            std::string_view column);

/// The engine id of the converter's node of that node or port; nothing for one that was not converted.
Symbol getNodeOrPortId(const Conversion& conversion, Ptr<models::PathPoint> target);
/// The integer of the agent's unit that stands at that node or port; 0 when there is none.
int getIntegerPropertyOnUnit(const Conversion& conversion, const models::Agent& agent, Symbol nodeOrPortId,
                             std::string_view name);
/// The unit that stands at the port named by the key, or by its second piece when it has tabs.
Ptr<models::AgentUnit> getAgentUnit(const models::OptionalArray<Ref<models::AgentUnit>>& units, std::string_view key);

/// The value under the key, or V's default when there is no table or no such key.
template <class K, class V>
V getDictionaryValue(const K& key, Ptr<const SlotMap<K, V>> table)
{
    return table ? table->ValueOr(key) : V();
}

/// Orders the keys of transports by previous process, load station id and next process, by the collation.
int compareTuple(const std::tuple<Symbol, Ptr<Station>, Symbol>& a, const std::tuple<Symbol, Ptr<Station>, Symbol>& b);

// ---- Into the parameter stores of engine agents and units

/// One value; `type` is already upper-case. Numbers and truth values must parse.
void setProperty(IPlugInBaseInfo& info, Symbol name, const std::optional<std::string>& value,
                 const std::optional<std::string>& type);
/// A table with its rows kept together: row r of each of the four types is row r of the table.
void setAgentTable(IPlugInBaseInfo& info, const models::AgentTable& table);
/// A unit's own parameters and tables.
void addAgentParams(const AgentProperties& properties, const AgentTables& tables, IPlugInBaseInfo& info);
/// The parameters that the model declares, with the agent's values where it has them, and the agent's tables.
void addAgentParams(const PropertyDefinitions& declared, const AgentProperties& properties, const AgentTables& tables,
                    IPlugInBaseInfo& info);
/// The declared parameters with the agent's values, and each cell of the agent's tables as a row of its own.
void addAgentParams(const models::Agent& agent, AgentInfo& info);
/// The texts of a column of "STRING" cells.
SlotSet<std::string> getTableStringParams(const models::Agent& agent, std::string_view table, std::string_view column);

/// Files the element's places and transitions; a name that is filed already fails.
void registerNet(CpnModel& model, const PremiseElement& element);

// ---- Members

/// The engine's record of an agent of `project`, made the first time it is asked for.
Ptr<AgentInfo> createAgentInfoIfNA(Conversion& conversion, const models::Project& project, Symbol layoutKey,
                                   models::Agent& agent);
/// The agent model by which a member is exported: a tow tractor for a team whose name ends in "@CM".
std::string getAgentModel(const models::Member& member);
/// Whether a "Select_Condition_Set_Agent" has a selection rule to set.
bool isValidSetSelectConditionAgent(const models::Agent& agent);
bool hasValidSelectCondition(const AgentProperties& properties, std::string_view name);
/// The members and teams that some activity of the production to be run assigns.
SlotSet<Ptr<models::Assignee>> createAssignedActivityAssets(Conversion& conversion, const models::Project& project);
/// The project's members from which the devices were made.
List<Ptr<models::Member>> createAssignments(const models::Project& project, const SlotSet<Ptr<Device>>& devices);

void exportWorker(Conversion& conversion, models::Member& member, Ptr<AgentInfo> agentInfo, Ptr<WorkingHourGroup> group,
                  Symbol id, Symbol outputId);
void exportTowTractor(Conversion& conversion, models::Member& member, Ptr<AgentInfo> agentInfo,
                      Ptr<WorkingHourGroup> group, Symbol id, Symbol outputId);
/// Replaces a size or speed of 0 or less by `defaultValue`, and tells the user so in the run result.
void checkDeviceWarnnings(CpnModel& model, Symbol agentModel, Symbol groupId, std::string_view assetName,
                          std::string_view parameter, double defaultValue, double& value);
/// The own path graph of an agent that keeps to its operation area, made for its first member.
void createPersonalPathIfNA(Conversion& conversion, const models::Agent& agent, AgentInfo& agentInfo);
/// The ids of the nodes and ports at which the agent has units of that name.
SlotSet<Symbol> getMappedUnitNodes(const Conversion& conversion, const models::Agent& agent, std::string_view unitName);
Symbol getMappedNodeOrPort(const Conversion& conversion, const models::AgentUnit& unit);

// ---- Agents of the decision plug-ins

/// The plug-in that makes the choices of an agent of that model.
Ref<IAgentPlugIn> createDecisionPlugIn(Conversion& conversion, std::string_view agentModel);
/// A copy of the model's plug-in that the member export made first; none before it made one.
Ref<IAgentPlugIn> getAgentPlugIn(const Conversion& conversion, Symbol agentModel);
/// The generic agent of the member's project agent, with its parameters and units; nothing when it is made already.
void exportPlugInAgent(Conversion& conversion, Symbol layoutId, models::Member& member, AgentInfo& info,
                       Ptr<WorkingHourGroup> group, Symbol moduleId, Ref<IAgentPlugIn> plugIn);
/// The project agent's own parameters and tables; a caution list becomes the stations it names.
void addPlugInAgentParameters(Conversion& conversion, BaseAgent& agent, const models::Agent& projectAgent);
/// A unit of the agent at the node or port of each project unit, with that unit's parameters.
void createPlugInAgentUnit(Conversion& conversion, BaseAgent& agent, const models::Agent& projectAgent);

// ---- The second kanban design

/// One member instance of a "Kanban_System2" agent: a kanban worker, and for the agent's first one its controller.
void exporKanbanSystem2(Conversion& conversion, const models::Project& project, Symbol layoutId, models::Member& member,
                        Ptr<AgentInfo> agentInfo, Ptr<WorkingHourGroup> group, Symbol id, Symbol outputId);
/// The controller of the first device of the assignment when that is a kanban worker; none otherwise.
Ptr<KsController> getKsCotnroller(Ptr<const Assignment> assignment);

// ---- Conveyors

/// One conveyor for one instance of a member, laid along the arcs of its agent's operation area.
void exportConveyor(Conversion& conversion, Symbol layoutId, Ptr<WorkingHourGroup> group, models::Member& member,
                    Ptr<AgentInfo> agentInfo, Symbol id, Symbol outputId);
void createConveyor(Conversion& conversion, Symbol layoutId, Ptr<WorkingHourGroup> group, models::Member& member,
                    Symbol id, Symbol outputId);

// ---- Units of agents

/// The units that a project unit describes, by the model of its agent.
void createAgentAllocatedUnits(Conversion& conversion, BaseAgent& agent, const models::Agent& projectAgent,
                               const models::AgentUnit& unit);
void mappingConveyorUnits(Conversion& conversion, BaseAgent& agent, const models::AgentUnit& unit);
void mappingAgentDeviceManagerUnits(Conversion& conversion, BaseAgent& agent, const models::Agent& projectAgent,
                                    const models::AgentUnit& unit);
/// The branch conditions of a branching unit, from the rows of its table "BRANCH".
void getPathTargetParts(Conversion& conversion, AgentNode& node, Conveyor& conveyor, const models::AgentUnit& unit);
/// The condition of the branch under `key`, made with the table if need be.
AgentPathCondition& createAgentPathConditionIfNA(CpnModel& model, Symbol layoutId, Symbol key,
                                                 std::optional<SlotMap<Symbol, AgentPathCondition>>& table);

/// Hands a transport to an agent and to its load and unload units. False for no agent.
bool trySetAgentUnitParams(Conversion& conversion, Symbol loadStationId, Symbol unloadStationId, Ptr<BaseAgent> agent,
                           Ptr<models::Agent> projectAgent, Symbol previousProcessId, Symbol nextProcessId,
                           const PartArray& parts);
/// The units at the ports of the station that loads or unloads; a belt that has none there gets them.
void setLoadUnloadUnitParams(Conversion& conversion, BaseAgent& agent, Symbol loadStationId, Symbol unloadStationId,
                             Symbol previousProcessId, Symbol nextProcessId, Symbol workType, const PartArray& parts);
void createLoadUnloadUnitsOnNode(Conversion& conversion, BaseAgent& agent, Symbol workType, Symbol loadStationId,
                                 const SlotSet<Symbol>& portIds, Symbol previousProcessId, Symbol nextProcessId,
                                 const PartArray& parts);
/// The works that the user allocated to the unit, from its table `prefix` + "LU".
void addAllocatedSettingsToLoadUnloadUnit(AgentUnit& unit, const models::AgentUnit& projectUnit,
                                          std::string_view prefix);
/// The waiting places and the start condition that the user gave a wait unit.
void addAllocatedSettingsToWaitDevUnit(Conversion& conversion, AgentUnit& unit, const models::AgentUnit& projectUnit);
/// A wait unit at the first of the agent's nodes that has no units, with the departures of the project's agent;
/// without one, it has none.
void createWaitUnitOnNode(Conversion& conversion, BaseAgent& agent, int size, Ptr<const models::Agent> projectAgent);
/// The departure times of a "TransportTable", in seconds and in the table's order. Unreadable times are left out.
List<double> createTransportSchedule(const AgentTables& tables);

// ---- Vehicle fleets and kanban systems

/// One instance of a member of a fleet or kanban system: the manager is made with the first, when none is given.
void exportKanbanSystem(Conversion& conversion, Symbol layoutId, Ptr<AgentDeviceManager> manager,
                        Ptr<WorkingHourGroup> group, models::Member& member, AgentInfo& agentInfo, Symbol moduleId,
                        Symbol id, Symbol outputId);
/// The managing agent of the member's agent, with its paths over the agent's area.
Ptr<AgentDeviceManager> exportAgentDeviceManager(Conversion& conversion, Symbol layoutId, models::Member& member,
                                                 AgentInfo& agentInfo, Symbol moduleId);
AgentDevice& createAgentDevice(Conversion& conversion, Ptr<WorkingHourGroup> group, models::Member& member,
                               AgentInfo& agentInfo, Symbol id, Symbol outputId);
/// The points that an agent's paths along a layout arc go through: its start node, the ports on it in order and
/// its end node.
List<Symbol> getArcViaPoints(const CvArc& arc);
/// Turns a transport that the kanban system serves into one kanban loop, once per transport.
void setKanbanSystemUnitParams(Conversion& conversion, KanbanManager& manager, const models::Agent& agent,
                               Symbol loadStationId, Symbol previousProcessId, Symbol nextProcessId);
/// The process that a production post at the station orders: of the station's processes upstream of the next
/// one, the first of the lowest node point; none without any.
Symbol getProductionKanbanTargetProcessId(const CpnModel& model, const SlotSet<Symbol>& upstream, Station& station);
/// The product's name, ".", and the production process's id; none for no process.
Symbol createOutputProcessId(const BRBOM& bom, Symbol processId);
/// The leveling post's timetable, from its unit's table "LW_KANBAN_TABLE", without the times before `start`, where
/// the run's clock begins.
void addAllocatedSettingsToLwkPostUnit(KanbanUnit& unit, const models::Agent& agent, double start);

// ---- Maintenance plans

/// The finish mode of a plan's fifth field.
FinishMode createFinishMode(std::string_view text);
/// The workers that a plan's sixth field names: teams, or team and member, joined by "&".
List<Ptr<models::Assignee>> createAssignmentsOfMaintenanceAct(const models::Project& project,
                                                              const std::optional<std::string>& text);

// ---- Where the devices start

void setDeviceInitialPosition(Conversion& conversion, Device& device,
                              const List<Ptr<models::StaticTransportActivity>>& staticTransports);
/// Whether the agent can reach the station or path node; an empty id is reached by all.
bool hasArea(const Conversion& conversion, Ptr<AgentInfo> agentInfo, Symbol targetId);
/// The project agent that the record was made for.
Ptr<models::Agent> getAgent(const Conversion& conversion, const AgentInfo& agentInfo);

} // namespace quorvik::engine::convert
