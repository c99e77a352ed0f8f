#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/convert/convert_fwd.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/plug_in_codes.h"

#include <optional>
#include <string_view>

// How hosted plug-in agents come out of a project: their work as chains of actions, their definition, and the links
// between their function units and their path systems.

namespace quorvik::models {
class Agent;
class AgentUnit;
class Assets;
class Assignee;
class Member;
class WorkingHourGroup;
struct AgentProperty;
} // namespace quorvik::models

namespace quorvik::engine {
class AgentInfo;
class AgentManager;
class AgentNode;
class BasePlugInAgent;
class BasePlugInFunctionUnit;
class IPlugInAgent;
class WorkingHourGroup;
struct CvPlugInAgent;
struct CvPlugInFunctionUnit;
struct PlugInProperty;
struct PlugInTransportWork;
} // namespace quorvik::engine

namespace quorvik::engine::convert {

/// The heads of action chains by the point where each chain begins.
using PlugInActionTable = SlotMap<Symbol, List<Ref<AgentAction>>>;
/// The action chains of each member that has plug-in agents.
using MemberActionTable = SlotMap<Ptr<models::Member>, PlugInActionTable>;
/// The members of each team that have plug-in agents, in project order.
using GroupPlugInMembers = SlotMap<Ptr<models::WorkingHourGroup>, List<Ptr<models::Member>>>;

// ---- Action chains of the members

/// The transports of the run and the fixed routes of the layouts as chains of actions, fitted to the area of each
/// agent that may carry them out and filed per member and starting point.
MemberActionTable convertToTransportActions(Conversion& conversion, models::Project& project);
/// The plug-in members that the teams and members stand for; a team stands for its own members only.
SlotSet<Ptr<models::Member>> getAssignedMembers(const List<Ptr<models::Assignee>>& assignments,
                                                const SlotSet<Ptr<models::Member>>& plugInMembers,
                                                const GroupPlugInMembers& groupMembers);
/// Files the chain, fitted to the agent of each member, under the point where it begins.
void addToDictionaryOfAgentActionPerMember(Conversion& conversion, Symbol layoutKey,
                                           const SlotSet<Ptr<models::Member>>& members, const Ref<AgentAction>& head,
                                           MemberActionTable& table);
/// The chain as it is when the agent's area holds all its points; a chain of copies of the actions in the area when
/// that leaves at least two and no part behind on board; none otherwise.
Ref<AgentAction> updateAgentAction(Conversion& conversion, Symbol layoutKey, Ptr<AgentInfo> agentInfo,
                                   const Ref<AgentAction>& head);
/// Appends the action and those that follow it.
void collectActions(const Ref<AgentAction>& action, List<Ref<AgentAction>>& actions);
/// Appends an action of a fixed route to the chain; the first one gets the route's start condition.
void createStaticTransportActAction(CpnModel& model, Symbol layoutKey, AgentActionCode code, Symbol pointId,
                                    const List<PlugInTransportWork>& works, Symbol behavior, Symbol workerBehavior,
                                    Ref<AgentAction>& head, Ref<AgentAction>& last);
/// The members, in project order, that have at least one plug-in agent.
List<Ptr<models::Member>> createBasePlugInAgentMembers(const Conversion& conversion, const models::Assets& assets);

// ---- The agents and their definition

/// A member of an agent model that the export does not know becomes a hosted vehicle, unless its model asks for an
/// operation area that its agent lacks.
void exportBasePlugInAgent(Conversion& conversion, Ptr<WorkingHourGroup> group, models::Member& member,
                           Ptr<AgentInfo> agentInfo, Symbol id, Symbol outputId);
/// One vehicle of the member, driven by `behaviour`, with the agent's parameters.
void createBasePlugInAgent(Conversion& conversion, Ptr<WorkingHourGroup> group, Ptr<AgentInfo> agentInfo,
                           models::Member& member, Symbol id, Symbol outputId, Ref<IPlugInAgent> behaviour);
/// Whether the member's agent has the operation area that its model asks for.
bool isValidPlugInAgentSettings(const models::Member& member);
PlugInProperty createPlugInProperty(const List<Ref<models::AgentProperty>>& properties);
/// The area and the function units of the agent as its behaviour is given them.
CvPlugInAgent createCvPlugInAgent(const Conversion& conversion, const models::Agent& agent);
/// None for a unit that stands on no node or port.
std::optional<CvPlugInFunctionUnit> createCvPlugInAgentUnit(const Conversion& conversion,
                                                            const models::AgentUnit& unit);
void addAgentUnitParams(const models::AgentUnit& unit, CvPlugInFunctionUnit& definition);

// ---- Function units and path systems

/// Links the agent's function units with the nodes of its path system. Nodes that no unit claims belong to the
/// system alone.
void convertPlugInFunctionUnit(CpnModel& model, BasePlugInAgent& agent);
void connectNorvaneNetworkBetweenPlugInAgentAndUnit(CpnModel& model, Ptr<AgentManager> manager, BasePlugInAgent& agent,
                                                    BasePlugInFunctionUnit& unit);
void connectBasePlugInAgentAndUnit(Ptr<AgentManager> manager, BasePlugInAgent& agent, BasePlugInFunctionUnit& unit,
                                   Ptr<AgentNode> node);
/// The stations where the chain loads, and the processes that take in what it unloads.
void collectLinkedTable(const CpnModel& model, const AgentAction& action, SlotSet<Symbol>& loadIds,
                        SlotSet<Symbol>& processIds);

} // namespace quorvik::engine::convert
