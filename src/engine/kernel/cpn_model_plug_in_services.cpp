// What hosted plug-in agents may ask of the model.
#include "engine/kernel/cpn_model.h"

#include "base/not_built.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"
#include "engine/plugins/contracts/i_start_action_condition.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/support/collection_tools.h"

#include <fmt/format.h>

namespace quorvik::engine {

void CpnModel::CreateDirectConnectionTypePlugInAgentPath(IPlugInAgentOwner& owner, Symbol /*from*/, Symbol /*to*/,
                                                         double /*time*/)
{
    if (isRegistered(owner))
        NotBuilt("AgentManager::createDirectLinkNvnElements");
}

void CpnModel::CreateMobileTypePlugInAgentPath(IPlugInAgentOwner& owner, const List<CvPlugInArc>& arcs, double speed,
                                               double segmentLength, bool isShared)
{
    createPlugInPathSystem(owner, arcs, speed, segmentLength, AgentType::DeviceOnPathSystem, isShared);
}

void CpnModel::CreatePlugInStationaryTypeAgentPath(IPlugInAgentOwner& owner, const List<CvPlugInArc>& arcs,
                                                   double speed, double segmentLength)
{
    createPlugInPathSystem(owner, arcs, speed, segmentLength, AgentType::StationaryType, false);
}

// An owner is tied to its agent only by its id, which is looked up anew at each call. An owner
// without an agent is passed over without an error, here and in the other setters below.
void CpnModel::UpdatePlugInAgentSignal(IPlugInAgentOwner& owner, double time, Symbol key, bool value)
{
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id()))
        agent->UpdateSignal(time, key, value);
}

// False means either that the signal is off or that the owner has no agent; the caller cannot tell
// the two apart.
bool CpnModel::GetPlugInAgentSignal(IPlugInAgentOwner& owner, Symbol key)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    return agent && agent->GetSignal(key);
}

const SlotSet<PlugInSelectType>& CpnModel::GetPlugInSelectTypesOfPlugInAgent(IPlugInAgentOwner& owner)
{
    // The result is a reference, so the empty set for an owner without an agent has to outlive the
    // call.
    static const SlotSet<PlugInSelectType> none;
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    return agent ? agent->GetPlugInSelectTypes() : none;
}

void CpnModel::SetPlugInSelectTypeOfPlugInAgent(IPlugInAgentOwner& owner, PlugInSelectType type)
{
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id()))
        agent->SetPlugInSelectType(type);
}

WorkingTimeCode CpnModel::GetCurrentWorkingTimeCode(IPlugInAgentOwner& owner, double time)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    // Without an agent there is no calendar to ask, and the owner counts as being in operation.
    return agent ? agent->InquireCurrentWorkingTimeCode(time) : WorkingTimeCode::OperationTime;
}

// An owner without an agent gets 0.0, which is not later than any time of a run that starts at 0,
// so a caller should compare it with `time` before waiting for it.
double CpnModel::GetNextStartOperationTime(IPlugInAgentOwner& owner, double time)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    return agent ? agent->InquireNextStartOperationTime(time) : 0.0;
}

double CpnModel::GetExecutedTime(IPlugInAgentOwner& owner, AgentAction& action)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    // A negative time marks the missing agent, since 0.0 could be a real answer.
    return agent ? agent->GetExecutedTime(action) : -1.0;
}

void CpnModel::UpdateExecutedTime(IPlugInAgentOwner& owner, AgentAction& action, double time)
{
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id()))
        agent->UpdateExecutedTime(action, time);
}

// The handler is kept by the agent, while the model's set only notes which agents have handlers.
// Both have to be updated together; an owner without an agent changes neither.
void CpnModel::AddRepeatEventOfBasePlugInAgent(IPlugInAgentOwner& owner, double time, const RepeatEventHandler& handler)
{
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id())) {
        agent->AddRepeatEvent(time, handler);
        _hasRepeatEventAgents.Add(agent);
    }
}

void CpnModel::RemoveRepeatEventOfBasePlugInAgent(IPlugInAgentOwner& owner, const RepeatEventHandler& handler)
{
    // The agent is called no more, even while other handlers of it remain.
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id())) {
        agent->RemoveRepeatEvent(handler);
        // With two handlers added and one removed, the agent leaves the set although one handler
        // is left. A later AddRepeatEventOfBasePlugInAgent enters it again.
        _hasRepeatEventAgents.Remove(agent);
    }
}

// The units are filed under the agent's AgentId, not under the owner's id by which the agent is
// found. The result is null both for an owner without an agent and for an agent with no units
// filed, so it must be tested before use.
Ptr<const List<Ptr<IPlugInFunctionUnit>>> CpnModel::GetPlugInFunctionUnits(IPlugInAgentOwner& owner)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    return agent ? _plugInFunctionUnits.Find(agent->AgentId()) : nullptr;
}

// Walks the units in their listed order and returns the first at the work point, or null. An empty
// work point is turned away first, since it would otherwise match a unit that has none.
Ptr<IPlugInFunctionUnit> CpnModel::GetPlugInFunctionUnit(IPlugInAgentOwner& owner, Symbol workPoint)
{
    const Ptr<const List<Ptr<IPlugInFunctionUnit>>> units = GetPlugInFunctionUnits(owner);
    if (!units || workPoint.IsEmpty())
        return nullptr;
    for (const Ptr<IPlugInFunctionUnit> unit : *units) {
        if (unit->WorkPoint() == workPoint)
            return unit;
    }
    return nullptr;
}

Ptr<IPlugInFunctionUnit> CpnModel::GetCurrentFunctionUnitOfPlugInAgent(IPlugInAgentOwner& owner)
{
    if (isRegistered(owner) && !owner.WorkPoint().IsEmpty())
        NotBuilt("BasePlugInFunctionUnit::WorkPoint");
    return nullptr;
}

Ptr<IPlugInFunctionUnit> CpnModel::CreateIPlugInFunctionUnitIfNA(IPlugInAgentOwner& owner,
                                                                 const CvPlugInFunctionUnit& /*definition*/)
{
    if (isRegistered(owner))
        NotBuilt("BasePlugInFunctionUnit");
    return nullptr;
}

Ptr<IPlugInFunctionUnit> CpnModel::CreateBasePlugInFunctionUnitIfNA(IPlugInAgentOwner& owner, Symbol /*name*/,
                                                                    Symbol /*workPoint*/)
{
    if (isRegistered(owner))
        NotBuilt("BasePlugInFunctionUnit");
    return nullptr;
}

// A work point without a station has room for nothing. A negative number from the station is
// passed on as it is; CanExecuteUnloadAction takes such a number to mean that there is no limit.
int CpnModel::GetBafferSpace(IPlugInFunctionUnit& unit, Symbol partId)
{
    const Ptr<Station> station = GetPlaceStation(unit.WorkPoint());
    return station ? station->GetBufferFreeSpace(partId) : 0;
}

bool CpnModel::IsWaitedAgent(IPlugInFunctionUnit& /*unit*/, IPlugInAgentOwner& /*owner*/)
{
    return false;
}

bool CpnModel::IsArrived(IPlugInAgentOwner&, IPlugInFunctionUnit&)
{
    NotBuilt("BasePlugInFunctionUnit::PlugInAgentManager");
}

bool CpnModel::IsEnabledLoading(IPlugInAgentOwner& owner, IPlugInFunctionUnit& unit)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    // Only an agent of the personal type can be held back here; an owner without an agent may load
    // as well.
    if (!agent || !agent->IsPersonalAgentType())
        return true;
    const Ptr<CpnPlace> place = GetPlugInWaitUnitPlace(*agent, unit.WorkPoint());
    return !place || place->Capacity() < 0 || place->Tokens().Count() < place->Capacity();
}

bool CpnModel::HasActionOnPlugInFunctionUnit(IPlugInAgentOwner& owner, Ptr<IPlugInFunctionUnit> unit)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    if (!unit || !agent)
        return false;
    if (agent->IsPersonalAgentType())
        NotBuilt("BasePlugInFunctionUnit::BasePlugInAgent");
    // For an agent not of the personal type the unit plays no part beyond being non-null: one
    // scheduled action anywhere is enough.
    return !agent->ActionSchedule().empty();
}

// No value means that the station is unknown, while an empty list means a station without ports.
// The ids are copied, so the caller may change the list freely.
std::optional<List<Symbol>> CpnModel::GetPortIdsOnStation(Symbol stationId)
{
    const Ptr<Station> station = GetStation(stationId);
    if (!station)
        return std::nullopt;
    return List<Symbol>(station->PortIds().begin(), station->PortIds().end());
}

// Hands out the two numbers rather than the location itself, which is shared: a plug-in that held
// it could move whatever else holds it.
std::optional<std::pair<double, double>> CpnModel::GetLocationOnLayout(Symbol id)
{
    const Ref<CpnLocation> location = GetLocation(id);
    if (!location)
        return std::nullopt;
    return std::pair{location->X(), location->Y()};
}

// The way depends on the agent's own information, so an owner without an agent gets an empty list.
List<Symbol> CpnModel::GetShortestPath(IPlugInAgentOwner& owner, Symbol fromId, Symbol toId)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    return agent ? GetMoveViaPoints(agent->AgentInfo(), fromId, toId) : List<Symbol>();
}

// A work point without a station counts as completed, as no station is there to say that more will
// come.
bool CpnModel::IsCompletedTransportAndProduction(Symbol workPoint, Symbol partId)
{
    const Ptr<Station> station = GetPlaceStation(workPoint);
    return !station || station->IsCompletedTransportAndProduction(partId);
}

// Rates an action for one way of selecting, together with all the actions chained behind it. No
// value means that this way of selecting says nothing about the chain. The chain is followed by
// recursion and so must not lead back to an action already in it.
std::optional<double> CpnModel::CalculateSelectVolumn(IPlugInAgentOwner& owner, AgentAction& action,
                                                      PlugInSelectType type)
{
    std::optional<double> value;
    switch (type) {
    case PlugInSelectType::FI:
        // Here, as in the two cases on the amount of work, a work point without a station throws
        // instead of leaving the value empty.
        value = stationOfWorkPoint(action).GetEarliestRoutedTime(action);
        break;
    case PlugInSelectType::ND:
        value = CalculateDistance(owner.WorkPoint(), action.WorkPoint);
        break;
    // The amount is negated because the smallest value wins below: amounts of 5 and 8 become -5
    // and -8, and the 8 is chosen. An action that does not unload has no value of its own, but a
    // later one in the chain may still give one.
    case PlugInSelectType::LW:
        if (action.AgentActionCode == AgentActionCode::Unload) {
            value = stationOfWorkPoint(action).GetAmountOfWorkValue(action, type);
            if (value)
                value = -*value;
        }
        break;
    case PlugInSelectType::SW:
        if (action.AgentActionCode == AgentActionCode::Unload)
            value = stationOfWorkPoint(action).GetAmountOfWorkValue(action, type);
        break;
    // An action without an entry counts as 0.0, so this case always yields a value and can
    // undercut a later action with a positive one.
    case PlugInSelectType::PR:
        value = action.SelectConditionTable.ValueOr(PlugInSelectType::PR, 0.0);
        break;
    }

    // The smallest value along the chain of actions, the earlier one winning a tie.
    if (action.NextAgentAction) {
        // An action without a value never hides one that has it. For own values of 4, none and 3
        // along the chain, the last gives 3, the middle takes the 3 over, and the first gives up
        // its 4 for it.
        const std::optional<double> next = CalculateSelectVolumn(owner, *action.NextAgentAction, type);
        if (next && (!value || *value > *next))
            value = next;
    }
    return value;
}

// Besides answering, a refusal may set a wake-up for the agent, so the call is not a mere
// question.
bool CpnModel::CanExecuteAction(IPlugInAgentOwner& owner, AgentAction& action, double time)
{
    // The condition is optional; an action without one may start at any time.
    IStartActionCondition* condition = action.StartActionCondition.Get();
    if (!condition || condition->IsSatisfyCondition(time))
        return true;
    // Past the start time the agent simply selects again at its next chance.
    const double next = condition->GetNextStartTime();
    // Only a start still ahead is waited for. At time 10 a next start of 15 wakes the start
    // transition at 15, while a next start of 10 sets no wake-up.
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id()); agent && next > time)
        WaitUntil(agent->StartActionTransition(), next);
    return false;
}

// Every transport work has to pass, and the first that fails settles the answer. An action without
// works passes, but its work point must have a station all the same, or the lookup throws.
bool CpnModel::CanExecuteLoadAction(IPlugInAgentOwner& /*owner*/, AgentAction& action)
{
    const Station& station = stationOfWorkPoint(action);
    for (const PlugInTransportWork& work : action.TransportWorks) {
        // The station has three answers: no value refuses outright, true lets the work pass, and
        // false leaves it to whether more parts are still to come. For a lot of 3 answered with
        // false, loading waits as long as the transport and production of the part go on.
        const std::optional<bool> isEnough = station.HasEnableLoadingParts(work.PartId, lotCount(work));
        if (!isEnough)
            return false;
        // Fewer than a lot are enough when no more will come.
        if (!*isEnough && !IsCompletedTransportAndProduction(action.WorkPoint, work.PartId))
            return false;
    }
    return true;
}

bool CpnModel::CanExecuteUnloadAction(IPlugInAgentOwner& /*owner*/, AgentAction& action)
{
    const Station& station = stationOfWorkPoint(action);
    for (const PlugInTransportWork& work : action.TransportWorks) {
        // Negative free space stands for no limit. Otherwise the lot has to fit whole: a lot of 3
        // is refused with room for 2 and accepted with room for 3. Nothing is reserved by the
        // check.
        const int freeSpace = station.GetBufferFreeSpace(work.PartId);
        if (freeSpace >= 0 && lotCount(work) > freeSpace)
            return false;
    }
    return true;
}

// Builds an action with one transport work for each part that passes between the two processes. A
// code other than Load or Unload gets no works, and its processes are not even looked up, so they
// may be unknown or empty.
Ref<AgentAction> CpnModel::CreateAgentAction(AgentActionCode code, Symbol workPoint, Symbol sourceProcessId,
                                             Symbol targetProcessId, Symbol behavior, Symbol deviceBehavior,
                                             std::optional<int> quantity, std::optional<double> worktime) const
{
    auto action = MakeRef<AgentAction>(code, workPoint);
    action->SetBehaviors(behavior, deviceBehavior);

    // An unknown process is an error here, as an action without works would pass the load and
    // unload checks and carry nothing.
    const auto nodeOf = [this](Symbol processId) -> const PbomNode& {
        const Ptr<PbomNode> node = Pbom().Item(processId);
        if (!node)
            throw ArgumentError(fmt::format("No process {} to carry parts for.", processId));
        return *node;
    };
    // Points at parts that stay with their process node; only their ids go into the action.
    List<Ptr<Part>> parts;
    if (code == AgentActionCode::Load) {
        // Loading starts from what the source puts out and keeps the parts that the target takes.
        for (const Ref<Part>& part : nodeOf(sourceProcessId).OutputParts()) {
            if (part->ProcessId == targetProcessId)
                parts.push_back(part.Get());
        }
    } else if (code == AgentActionCode::Unload) {
        // Unloading starts from what the target takes in and keeps the parts that the source is
        // listed as putting out. Without the second test, parts from other sources would be
        // unloaded too.
        for (const Ref<Part>& part : nodeOf(targetProcessId).InputParts()) {
            if (part->ProcessId == targetProcessId && part->OutProcTable.Contains(sourceProcessId))
                parts.push_back(part.Get());
        }
    }
    for (const Ptr<Part> part : parts) {
        // The quantity and work time hold for each part, not for all together: a quantity of 4
        // with two parts gives two works of 4. When left out, they are 1 piece and 0.0.
        action->TransportWorks.push_back(
            {.PartId = part->Id, .Worktime = worktime.value_or(0.0), .Quantity = quantity.value_or(1)});
    }
    return action;
}

// A move has no work point, only a destination. The time and the distance are both worked out now,
// from `fromId`, so the action does not fit an agent that sets out from somewhere else.
Ref<AgentAction> CpnModel::CreateMoveAgentAction(Symbol fromId, Symbol toId, double speed) const
{
    auto action = MakeRef<AgentAction>(AgentActionCode::Move, Symbol());
    action->Destination = toId;
    action->Worktime = CalculateMovingTime(speed, fromId, toId);
    action->GoalValue = CalculateDistance(fromId, toId);
    return action;
}

// The set points at the unit without owning it, so the unit has to be taken out by
// RemoveMovingPartUnit before it is destroyed.
void CpnModel::AddMovingPartUnit(AgentUnit& unit)
{
    _movePartUnits.Add(&unit);
}

void CpnModel::RemoveMovingPartUnit(AgentUnit& unit)
{
    _movePartUnits.Remove(&unit);
}

// Kept apart from the units in _movePartUnits, so a unit added here must be taken out by
// RemoveMovingElementUnit and not by its counterpart for parts.
void CpnModel::AddMovingElementUnit(AgentUnit& unit)
{
    _moveElementUnits.Add(&unit);
}

void CpnModel::RemoveMovingElementUnit(AgentUnit& unit)
{
    _moveElementUnits.Remove(&unit);
}

// The set does not own the agent, which must be removed before it goes away.
void CpnModel::AddToMoveBasePlugInAgents(Ptr<BasePlugInAgent> agent)
{
    _movePlugInAgents.Add(agent);
}

void CpnModel::RemoveFromMoveBasePlugInAgents(Ptr<BasePlugInAgent> agent)
{
    _movePlugInAgents.Remove(agent);
}

// A manager filed under the agent's manager key comes first; the model's common one serves agents
// without their own and calls without an agent.
Ptr<AgentManager> CpnModel::GetPlugInAgentManager(Ptr<BasePlugInAgent> agent) const
{
    if (!agent)
        return _agentManager;
    const Ptr<AgentManager> own = _agentManagers.ValueOr(agent->ManagerKey());
    return own ? own : _agentManager;
}

// Filing null under a key sends its agents back to the common manager, since GetPlugInAgentManager
// treats null like a missing entry.
void CpnModel::SetPlugInAgentManager(Symbol key, Ptr<AgentManager> manager)
{
    _agentManagers.Set(key, manager);
}

Ptr<AgentManager> CpnModel::createPlugInAgentManagerIfNA(Ptr<BasePlugInAgent> /*agent*/)
{
    NotBuilt("AgentManager");
}

void CpnModel::createPlugInPathSystem(IPlugInAgentOwner& owner, const List<CvPlugInArc>& /*arcs*/, double /*speed*/,
                                      double /*segmentLength*/, AgentType /*type*/, bool /*isShared*/)
{
    if (isRegistered(owner))
        NotBuilt("AgentManager::CreateCpnElements");
}

Ptr<List<Ptr<BasePlugInFunctionUnit>>> CpnModel::GetBasePlugInFunctionUnits(BasePlugInAgent& /*agent*/)
{
    NotBuilt("BasePlugInAgent::AgentInfo");
}

Ptr<BasePlugInFunctionUnit> CpnModel::GetBasePlugInFunctionUnit(BasePlugInAgent& /*agent*/, Symbol /*workPoint*/)
{
    NotBuilt("BasePlugInFunctionUnit::WorkPoint");
}

Ptr<BasePlugInFunctionUnit> CpnModel::createBasePlugInFunctionUnit(BasePlugInAgent& /*agent*/, Symbol /*name*/,
                                                                   Symbol /*workPoint*/)
{
    NotBuilt("BasePlugInFunctionUnit");
}

void CpnModel::TryAddToOnFunctionUnitAgent(BasePlugInAgent& /*agent*/, Symbol /*workPoint*/)
{
    NotBuilt("BasePlugInFunctionUnit::AddToOnUnitAgents");
}

void CpnModel::TryRemoveFromOnFunctionUnitAgent(BasePlugInAgent& /*agent*/, Symbol /*workPoint*/)
{
    NotBuilt("BasePlugInFunctionUnit::RemoveFromOnUnitAgents");
}

// The seed counts only when the controller is made: a call with seed 1 and then one with seed 2
// for the same id both return the controller seeded with 1.
Ptr<BaseAgentController> CpnModel::CreateBaseAgentControllerIfNA(Symbol id, int seed)
{
    if (id.IsAbsent())
        throw ArgumentError("An agent controller needs an id.");
    if (const Ptr<BaseAgentController> filed = _baseAgentControllers.ValueOr(id))
        return filed;
    return _baseAgentControllers.Add(id, Make<BaseAgentController>(id, id, seed));
}

Ptr<BasePlugInAgent> CpnModel::GetFrontBasePlugInAgent(Ptr<GraphArc> arc, BasePlugInAgent& agent, double time) const
{
    if (!arc)
        return nullptr;
    // The arc is searched by the path manager that belongs to the agent's own information, so that
    // manager has to exist by now.
    return GetPathManager(agent.AgentInfo())->GetFrontClosestBasePlugInAgentOnArc(*arc, agent, time);
}

Ptr<AgentNode> CpnModel::GetPlugInAgentNode(BasePlugInAgent& /*agent*/, Symbol /*nodeId*/) const
{
    NotBuilt("AgentManager::GetAgentNode");
}

Ptr<CpnPlace> CpnModel::GetPlugInWaitUnitPlace(BasePlugInAgent& /*agent*/, Symbol /*nodeId*/) const
{
    NotBuilt("AgentManager::GetAgentNode");
}

namespace {

// Orders the units by id, so that the result does not depend on the order in which they joined the
// set. The map holds one unit for an id, so ids have to be unique within the set.
List<std::pair<Symbol, Ptr<AgentUnit>>> sortedUnits(const SlotSet<Ptr<AgentUnit>>& units)
{
    SlotMap<Symbol, Ptr<AgentUnit>> byId;
    for (const Ptr<AgentUnit> unit : units)
        byId.Set(unit->Id(), unit);
    return Tools::SortToKeyValuePairs(byId);
}

} // namespace

// Returns a list of its own, so units may join or leave the set while a caller walks through it.
// The units themselves must stay alive meanwhile.
List<std::pair<Symbol, Ptr<AgentUnit>>> CpnModel::sortedMoveElementUnits() const
{
    return sortedUnits(_moveElementUnits);
}

List<std::pair<Symbol, Ptr<AgentUnit>>> CpnModel::sortedMovePartUnits() const
{
    return sortedUnits(_movePartUnits);
}

// For callers that cannot go on without a station: it throws where GetBafferSpace and
// IsCompletedTransportAndProduction have an answer ready for a missing one.
Station& CpnModel::stationOfWorkPoint(const AgentAction& action) const
{
    const Ptr<Station> station = GetPlaceStation(action.WorkPoint);
    if (!station)
        throw NullError(fmt::format("No station at the work point {}.", action.WorkPoint));
    return *station;
}

bool CpnModel::isRegistered(const IPlugInAgentOwner& owner) const
{
    return _basePlugInAgents.Contains(owner.Id());
}

// The exact quantity comes first, then the minimum, then a single piece: a quantity of 5 with a
// minimum of 2 gives 5, a minimum of 2 alone gives 2, and neither gives 1.
int CpnModel::lotCount(const PlugInTransportWork& work)
{
    return work.Quantity.value_or(work.MinQuantity.value_or(1));
}

} // namespace quorvik::engine
