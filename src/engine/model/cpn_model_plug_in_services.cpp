// What hosted plug-in agents may ask of the model.
#include "engine/model/cpn_model.h"

#include "base/errors.h"
#include "engine/elements/production/bom/part.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_token.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"
#include "engine/plugins/contracts/i_start_action_condition.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/plugins/manager/agent_manager.h"
#include "engine/plugins/units/base_plug_in_agent_on_unit.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"
#include "engine/support/collection_tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace quorvik::engine {

// Serves the requests of plug-in agents by turning an owner's id into the BasePlugInAgent behind
// it and passing the call on; for an unknown id many methods return a neutral value instead of
// failing. Path requests build their elements in an AgentManager, which is either the agent's own
// or one shared through the model, and the arrival and wait-place checks later look up nodes
// there. Function units are filed per agent in two parallel tables and found by station or port.
// The load and unload checks hold an action's lots against the station's buffer, and throw when
// the work point has no station.
void CpnModel::CreateDirectConnectionTypePlugInAgentPath(IPlugInAgentOwner& owner, Symbol /*from*/, Symbol /*to*/,
                                                         double /*time*/)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    if (!agent)
        return;
    // The agent's own system, or else the shared one; the connection is built when it is first asked for.
    Ptr<AgentManager> manager = GetPlugInAgentManager(agent);
    if (!manager)
        manager = createPlugInAgentManagerIfNA(agent);
    manager->createDirectLinkNvnElements();
}

void CpnModel::CreateMobileTypePlugInAgentPath(IPlugInAgentOwner& owner, const List<CvPlugInArc>& arcs, double speed,
                                               double segmentLength, bool isShared)
{
    // The type given here also decides the transport kind and whether the shared manager may be
    // used, so the two public path methods differ in little more than this argument.
    createPlugInPathSystem(owner, arcs, speed, segmentLength, AgentType::DeviceOnPathSystem, isShared);
}

void CpnModel::CreatePlugInStationaryTypeAgentPath(IPlugInAgentOwner& owner, const List<CvPlugInArc>& arcs,
                                                   double speed, double segmentLength)
{
    // Sharing is switched off here: the arcs of a stationary agent go into a manager of its own.
    createPlugInPathSystem(owner, arcs, speed, segmentLength, AgentType::StationaryType, false);
}

void CpnModel::UpdatePlugInAgentSignal(IPlugInAgentOwner& owner, double time, Symbol key, bool value)
{
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id()))
        agent->UpdateSignal(time, key, value);
}

bool CpnModel::GetPlugInAgentSignal(IPlugInAgentOwner& owner, Symbol key)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    // An unknown owner reads as a signal that is off, so a caller cannot tell the two apart.
    return agent && agent->GetSignal(key);
}

const SlotSet<PlugInSelectType>& CpnModel::GetPlugInSelectTypesOfPlugInAgent(IPlugInAgentOwner& owner)
{
    // The method returns a reference, so the empty set for an unknown owner has to outlive the
    // call; a local one would leave the caller with a dangling reference.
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
    // Without an agent there is no calendar to ask, and the time counts as operation time.
    return agent ? agent->InquireCurrentWorkingTimeCode(time) : WorkingTimeCode::OperationTime;
}

double CpnModel::GetNextStartOperationTime(IPlugInAgentOwner& owner, double time)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    return agent ? agent->InquireNextStartOperationTime(time) : 0.0;
}

double CpnModel::GetExecutedTime(IPlugInAgentOwner& owner, AgentAction& action)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    // The negative value marks an unknown owner, as distinct from an action whose executed time is
    // zero.
    return agent ? agent->GetExecutedTime(action) : -1.0;
}

void CpnModel::UpdateExecutedTime(IPlugInAgentOwner& owner, AgentAction& action, double time)
{
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id()))
        agent->UpdateExecutedTime(action, time);
}

void CpnModel::AddRepeatEventOfBasePlugInAgent(IPlugInAgentOwner& owner, double time, const RepeatEventHandler& handler)
{
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id())) {
        // The handler is kept by the agent, while the model's own collection records which agents
        // have handlers. Both entries are made together, and RemoveRepeatEventOfBasePlugInAgent
        // undoes both.
        agent->AddRepeatEvent(time, handler);
        _hasRepeatEventAgents.Add(agent);
    }
}

void CpnModel::RemoveRepeatEventOfBasePlugInAgent(IPlugInAgentOwner& owner, const RepeatEventHandler& handler)
{
    // The agent is called no more, even while other handlers of it remain.
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id())) {
        agent->RemoveRepeatEvent(handler);
        _hasRepeatEventAgents.Remove(agent);
    }
}

Ptr<const List<Ptr<IPlugInFunctionUnit>>> CpnModel::GetPlugInFunctionUnits(IPlugInAgentOwner& owner)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    // Gives the model's own list rather than a copy, and null when nothing is filed under the
    // agent, so callers must test the pointer before walking it.
    return agent ? _plugInFunctionUnits.Find(agent->AgentId()) : nullptr;
}

Ptr<IPlugInFunctionUnit> CpnModel::GetPlugInFunctionUnit(IPlugInAgentOwner& owner, Symbol workPoint)
{
    const Ptr<const List<Ptr<IPlugInFunctionUnit>>> units = GetPlugInFunctionUnits(owner);
    if (!units || workPoint.IsEmpty())
        return nullptr;
    // Compares work points exactly. Unlike GetBasePlugInFunctionUnit, it does not let a unit at a
    // station answer for a port of that station, or the other way round.
    for (const Ptr<IPlugInFunctionUnit> unit : *units) {
        if (unit->WorkPoint() == workPoint)
            return unit;
    }
    return nullptr;
}

Ptr<IPlugInFunctionUnit> CpnModel::GetCurrentFunctionUnitOfPlugInAgent(IPlugInAgentOwner& owner)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    if (!agent || owner.WorkPoint().IsEmpty())
        return nullptr;
    // Goes by the owner's present work point and uses the wider match, so an owner standing at a
    // port can get the unit that is filed under the port's station.
    return GetBasePlugInFunctionUnit(*agent, owner.WorkPoint());
}

Ptr<IPlugInFunctionUnit> CpnModel::CreateIPlugInFunctionUnitIfNA(IPlugInAgentOwner& owner,
                                                                 const CvPlugInFunctionUnit& definition)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    if (!agent)
        return nullptr;
    // The search accepts a related station or port too. A definition mapped to a port therefore
    // gets back the unit already placed at the port's station, and no second unit is made for the
    // pair.
    if (const Ptr<BasePlugInFunctionUnit> found = GetBasePlugInFunctionUnit(*agent, definition.MappedItemId))
        return found;
    // Only a unit made here takes over the definition's parameters.
    const Ptr<BasePlugInFunctionUnit> unit =
        createBasePlugInFunctionUnit(*agent, definition.Name, definition.MappedItemId);
    // The single property comes first and the tables follow in the order of the definition; keep
    // that order, since a later setting may touch what an earlier one wrote.
    unit->SetProperty(definition.PlugInProperty);
    for (const PlugInPropertyTable& table : definition.PlugInPropertyTables)
        unit->SetPropertyOfTable(table);
    return unit;
}

Ptr<IPlugInFunctionUnit> CpnModel::CreateBasePlugInFunctionUnitIfNA(IPlugInAgentOwner& owner, Symbol name,
                                                                    Symbol workPoint)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    if (!agent)
        return nullptr;
    if (const Ptr<BasePlugInFunctionUnit> found = GetBasePlugInFunctionUnit(*agent, workPoint))
        return found;
    // Reached when neither the point itself nor its related station or port has a unit, so
    // repeated calls with one work point do not pile up units.
    return createBasePlugInFunctionUnit(*agent, name, workPoint);
}

int CpnModel::GetBafferSpace(IPlugInFunctionUnit& unit, Symbol partId)
{
    const Ptr<Station> station = GetPlaceStation(unit.WorkPoint());
    // The unit's point may be a port, as the lookup goes through GetPlaceStation; a point without
    // a station offers no room.
    return station ? station->GetBufferFreeSpace(partId) : 0;
}

bool CpnModel::IsWaitedAgent(IPlugInFunctionUnit& /*unit*/, IPlugInAgentOwner& /*owner*/)
{
    return false;
}

bool CpnModel::IsArrived(IPlugInAgentOwner& owner, IPlugInFunctionUnit& unit)
{
    // The cast to a reference throws std::bad_cast for a unit of another implementation, so the
    // units passed in must be ones made by this model.
    const auto& functionUnit = dynamic_cast<const BasePlugInFunctionUnit&>(unit);
    const Ptr<AgentManager> manager = functionUnit.PlugInAgentManager();
    // A unit without a manager has no nodes where parts could lie, so arrival is judged by the
    // owner's position instead. There an unregistered owner is an error, not merely an agent that
    // has not arrived.
    if (!manager) {
        if (!isRegistered(owner))
            throw KeyError(fmt::format("No plug-in agent {} to be at {}.", owner.Id(), unit.WorkPoint()));
        return owner.WorkPoint() == unit.WorkPoint();
    }

    // Parts have arrived when some of those that the unit unloads lie at its node, or at the node of the first
    // port of its station that has one.
    const auto hasUnloadTargetPart = [&functionUnit](const AgentNode& node) {
        const Ptr<CpnPlace> place = node.Place();
        if (!place)
            return false;
        // One token of one part is enough. If the unit unloads parts A and B, a single B at the
        // node makes the answer true even though no A is there; actions other than unloads are
        // passed over.
        for (const Ref<AgentAction>& action : functionUnit.AgentActions()) {
            if (action->AgentActionCode != AgentActionCode::Unload)
                continue;
            for (const PlugInTransportWork& work : action->TransportWorks) {
                if (const Ptr<TokenList> tokens = place->GetKeyTokens(work.PartId); tokens && !tokens->IsEmpty())
                    return true;
            }
        }
        return false;
    };
    // A node at the unit's own point settles the question, even when it holds nothing. The ports
    // are tried only when that point has no node.
    if (const Ptr<AgentNode> node = manager->GetAgentNode(unit.WorkPoint()))
        return hasUnloadTargetPart(*node);
    const Ptr<Station> station = GetPlaceStation(unit.WorkPoint());
    if (!station)
        return false;
    for (const Symbol portId : station->PortIds()) {
        // The search ends at the first port with a node, whatever that node holds. With ports P1,
        // P2 and P3 and nodes at P2 and P3, parts lying at P3 are not looked at.
        if (const Ptr<AgentNode> node = manager->GetAgentNode(portId))
            return hasUnloadTargetPart(*node);
    }
    return false;
}

bool CpnModel::IsEnabledLoading(IPlugInAgentOwner& owner, IPlugInFunctionUnit& unit)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    // The limit below concerns agents of the personal type; other agents, and owners without an
    // agent, are let through.
    if (!agent || !agent->IsPersonalAgentType())
        return true;
    const Ptr<CpnPlace> place = GetPlugInWaitUnitPlace(*agent, unit.WorkPoint());
    // A negative capacity means no limit, and a missing place does not hold the loading back. With
    // a capacity of 2, one waiting token still allows a loading and two do not.
    return !place || place->Capacity() < 0 || place->Tokens().Count() < place->Capacity();
}

bool CpnModel::HasActionOnPlugInFunctionUnit(IPlugInAgentOwner& owner, Ptr<IPlugInFunctionUnit> unit)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    if (!unit || !agent)
        return false;
    // An agent that never travels works through the agent riding on the unit.
    if (agent->IsPersonalAgentType()) {
        // The agent that rides on the unit is asked for its schedule, so the caller's own schedule
        // plays no part for a personal agent. A unit that carries no agent has no action.
        const Ptr<BasePlugInAgentOnUnit> riding = dynamic_cast<BasePlugInFunctionUnit&>(*unit).BasePlugInAgent();
        return riding && !riding->ActionSchedule().empty();
    }
    return !agent->ActionSchedule().empty();
}

std::optional<List<Symbol>> CpnModel::GetPortIdsOnStation(Symbol stationId)
{
    const Ptr<Station> station = GetStation(stationId);
    // No value means that the id is not a station's, whereas an empty list means a station without
    // ports.
    if (!station)
        return std::nullopt;
    // Copied, so the caller may change its list without touching the station.
    return List<Symbol>(station->PortIds().begin(), station->PortIds().end());
}

std::optional<std::pair<double, double>> CpnModel::GetLocationOnLayout(Symbol id)
{
    const Ref<CpnLocation> location = GetLocation(id);
    if (!location)
        return std::nullopt;
    return std::pair{location->X(), location->Y()};
}

List<Symbol> CpnModel::GetShortestPath(IPlugInAgentOwner& owner, Symbol fromId, Symbol toId)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    // The route is sought with the agent's AgentInfo, so two agents may get different via points
    // between the same ends. An unknown owner gets an empty list.
    return agent ? GetMoveViaPoints(agent->AgentInfo(), fromId, toId) : List<Symbol>();
}

bool CpnModel::IsCompletedTransportAndProduction(Symbol workPoint, Symbol partId)
{
    const Ptr<Station> station = GetPlaceStation(workPoint);
    // A point without a station has nothing left to wait for and counts as completed.
    // CanExecuteLoadAction relies on this answer to let a last, incomplete lot go.
    return !station || station->IsCompletedTransportAndProduction(partId);
}

std::optional<double> CpnModel::CalculateSelectVolumn(IPlugInAgentOwner& owner, AgentAction& action,
                                                      PlugInSelectType type)
{
    // Stays without a value when the rule does not apply to the action, such as LW or SW on
    // anything but an unload. That differs from zero, which would take part in the comparison
    // below.
    std::optional<double> value;
    switch (type) {
    case PlugInSelectType::FI:
        value = stationOfWorkPoint(action).GetEarliestRoutedTime(action);
        break;
    case PlugInSelectType::ND:
        value = CalculateDistance(owner.WorkPoint(), action.WorkPoint);
        break;
    case PlugInSelectType::LW:
        if (action.AgentActionCode == AgentActionCode::Unload) {
            // The amount is negated because the smallest value is kept further down. Amounts of 30
            // and 50 become -30 and -50, so the action with 50 comes out ahead; SW keeps the sign
            // and favours 30.
            value = stationOfWorkPoint(action).GetAmountOfWorkValue(action, type);
            if (value)
                value = -*value;
        }
        break;
    case PlugInSelectType::SW:
        if (action.AgentActionCode == AgentActionCode::Unload)
            value = stationOfWorkPoint(action).GetAmountOfWorkValue(action, type);
        break;
    case PlugInSelectType::PR:
        // An action without a PR entry counts as 0.0 and so still competes, unlike one for which
        // the value is missing.
        value = action.SelectConditionTable.ValueOr(PlugInSelectType::PR, 0.0);
        break;
    }

    // The smallest value along the chain of actions, the earlier one winning a tie.
    if (action.NextAgentAction) {
        // The rest of the chain is reduced to one value before it meets this one. For 5, none and
        // 3, the last link gives 3, the middle one has nothing and hands 3 on, and the first
        // replaces its 5 by 3.
        const std::optional<double> next = CalculateSelectVolumn(owner, *action.NextAgentAction, type);
        if (next && (!value || *value > *next))
            value = next;
    }
    return value;
}

bool CpnModel::CanExecuteAction(IPlugInAgentOwner& owner, AgentAction& action, double time)
{
    // An action without a condition may start at any time.
    IStartActionCondition* condition = action.StartActionCondition.Get();
    if (!condition || condition->IsSatisfyCondition(time))
        return true;
    // Past the start time the agent simply selects again at its next chance.
    const double next = condition->GetNextStartTime();
    // The wake-up is set only for a start time still ahead. With the time at 10 and the next start
    // at 15 the agent's start transition waits until 15; with the next start at 10 nothing is
    // scheduled.
    if (const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id()); agent && next > time)
        WaitUntil(agent->StartActionTransition(), next);
    return false;
}

Ptr<Station> CpnModel::GetPutDownStation(const AgentAction& load, Symbol partId) const
{
    // A chain that leads back into itself is walked once.
    SlotSet<Ptr<const AgentAction>> walked;
    // The load itself is entered first, so a chain that returns to it ends there. Add reports
    // whether the link was new, which is what stops the loop.
    walked.Add(&load);
    for (Ptr<const AgentAction> link = load.NextAgentAction.Get(); link && walked.Add(link);
         link = link->NextAgentAction.Get()) {
        // The first unload that names the part decides, even when its work point turns out to have
        // no station; later unloads of the same part are not considered.
        if (link->AgentActionCode == AgentActionCode::Unload &&
            std::ranges::any_of(link->TransportWorks,
                                [&](const PlugInTransportWork& work) { return work.PartId == partId; }))
            return GetPlaceStation(link->WorkPoint);
    }
    return nullptr;
}

bool CpnModel::MayLoadTake(const PlugInTransportWork& work, Ptr<Station> putDown, const CpnToken& part) const
{
    // A token without part information cannot be judged by process or order, so it is let through.
    const Ptr<PartInfo> item = part.PartItem().Get();
    if (!item)
        return true;
    // A part of the kind that is bound for another process would be put down where nothing works it.
    if (!work.NextProcessId.IsEmpty() && item->PostProcess() != work.NextProcessId)
        return false;
    // Without a known put-down station the order check is skipped and the process check above has
    // been the only filter. Otherwise the bill of the part's order must let that station take it
    // for its next process.
    return !putDown || EngineeringBom().MayStationTakePartOfOrder(item->PostProcess(), *putDown, item->OrderIndex());
}

bool CpnModel::CanExecuteLoadAction(IPlugInAgentOwner& /*owner*/, AgentAction& action)
{
    const Station& station = stationOfWorkPoint(action);
    for (const PlugInTransportWork& work : action.TransportWorks) {
        // Only the parts that the load may take on count, as only those are reserved.
        const Ptr<Station> putDown = GetPutDownStation(action, work.PartId);
        // The predicate names the tokens to leave out, hence the negation of MayLoadTake. The
        // answer has three states: no value, fewer than a lot, and a full lot. No value refuses
        // the load at once, whether or not more parts are to come.
        const std::optional<bool> isEnough = station.HasEnableLoadingParts(
            work.PartId, LotCount(work), [&](const CpnToken& token) { return !MayLoadTake(work, putDown, token); });
        if (!isEnough)
            return false;
        // Fewer than a lot are enough when no more will come.
        if (!*isEnough && !IsCompletedTransportAndProduction(action.WorkPoint, work.PartId))
            return false;
    }
    // Every work has passed, since one failing work refuses the whole action. An action without
    // works passes as well.
    return true;
}

/// The works of one unload put their parts down together: each lot must fit in its part's own room beside the lots of
/// that part before it, and all the lots together in the room for all parts.
bool CpnModel::CanExecuteUnloadAction(IPlugInAgentOwner& /*owner*/, AgentAction& action)
{
    const Station& station = stationOfWorkPoint(action);
    const List<PlugInTransportWork>& works = action.TransportWorks;
    int total = 0;
    for (auto work = works.begin(); work != works.end(); ++work) {
        const int count = LotCount(*work);
        // Starts from this work's own lot and adds the earlier lots of the same part. For A×2,
        // B×3, A×1 the pairs of part room and total room asked for are 2 and 2, then 3 and 5, then
        // 3 and 6.
        const int ofPart = std::accumulate(works.begin(), work, count, [&](int sum, const PlugInTransportWork& before) {
            return sum + (before.PartId == work->PartId ? LotCount(before) : 0);
        });
        total += count;
        // The total must already include this lot when the buffer is asked. A lot of zero needs no
        // room and is not tested, so a full buffer does not refuse it.
        if (count > 0 && !station.Buffer().HasFreeSpace(work->PartId, ofPart, total))
            return false;
    }
    return true;
}

Ref<AgentAction> CpnModel::CreateAgentAction(AgentActionCode code, Symbol workPoint, Symbol sourceProcessId,
                                             Symbol targetProcessId, Symbol behavior, Symbol deviceBehavior,
                                             std::optional<int> quantity, std::optional<double> worktime) const
{
    // For a code other than Load or Unload no process is looked up and the action is returned
    // without transport works, so the process ids may then be unknown.
    auto action = MakeRef<AgentAction>(code, workPoint);
    action->SetBehaviors(behavior, deviceBehavior);

    // A wrong process id throws here instead of producing an action that silently carries nothing.
    const auto nodeOf = [this](Symbol processId) -> const PbomNode& {
        const Ptr<PbomNode> node = Pbom().Item(processId);
        if (!node)
            throw ArgumentError(fmt::format("No process {} to carry parts for.", processId));
        return *node;
    };
    List<Ptr<Part>> parts;
    if (code == AgentActionCode::Load) {
        // A load looks from the producing side: of what the source process puts out, it takes the
        // parts meant for the target process.
        for (const Ref<Part>& part : nodeOf(sourceProcessId).OutputParts()) {
            if (part->ProcessId == targetProcessId)
                parts.push_back(part.Get());
        }
    } else if (code == AgentActionCode::Unload) {
        // An unload looks from the consuming side: of what the target process takes in, it keeps
        // the parts that the source process is listed as supplying. Here the target must exist,
        // while for a load it is the source.
        for (const Ref<Part>& part : nodeOf(targetProcessId).InputParts()) {
            if (part->ProcessId == targetProcessId && part->OutProcTable.Contains(sourceProcessId))
                parts.push_back(part.Get());
        }
    }
    for (const Ptr<Part> part : parts) {
        // Each matching part becomes a work of its own with the same quantity and time. Two parts
        // with a quantity of 3 give two works of 3, not one work shared between them.
        action->TransportWorks.push_back({.PartId = part->Id,
                                          .Worktime = worktime.value_or(0.0),
                                          .Quantity = quantity.value_or(1),
                                          .NextProcessId = targetProcessId});
    }
    return action;
}

Ref<AgentAction> CpnModel::CreateMoveAgentAction(Symbol fromId, Symbol toId, double speed) const
{
    // A move has no work point, so the point to reach is in Destination; code that looks up a
    // station through WorkPoint must not be handed this action.
    auto action = MakeRef<AgentAction>(AgentActionCode::Move, Symbol());
    action->Destination = toId;
    action->Worktime = CalculateMovingTime(speed, fromId, toId);
    action->GoalValue = CalculateDistance(fromId, toId);
    return action;
}

void CpnModel::AddMovingPartUnit(AgentUnit& unit)
{
    // The units are held by address, so a unit has to be taken out again with RemoveMovingPartUnit
    // before it ceases to exist.
    _movePartUnits.Add(&unit);
}

void CpnModel::RemoveMovingPartUnit(AgentUnit& unit)
{
    _movePartUnits.Remove(&unit);
}

void CpnModel::AddMovingElementUnit(AgentUnit& unit)
{
    _moveElementUnits.Add(&unit);
}

void CpnModel::RemoveMovingElementUnit(AgentUnit& unit)
{
    _moveElementUnits.Remove(&unit);
}

void CpnModel::AddToMoveBasePlugInAgents(Ptr<BasePlugInAgent> agent)
{
    _movePlugInAgents.Add(agent);
}

void CpnModel::RemoveFromMoveBasePlugInAgents(Ptr<BasePlugInAgent> agent)
{
    _movePlugInAgents.Remove(agent);
}

Ptr<AgentManager> CpnModel::GetPlugInAgentManager(Ptr<BasePlugInAgent> agent) const
{
    // A null agent stands for the shared manager, here as in createPlugInAgentManagerIfNA.
    if (!agent)
        return _agentManager;
    const Ptr<AgentManager> own = _agentManagers.ValueOr(agent->ManagerKey());
    // Falls back to the shared manager, which may itself be null when nothing has created it;
    // callers have to test the result.
    return own ? own : _agentManager;
}

void CpnModel::SetPlugInAgentManager(Symbol key, Ptr<AgentManager> manager)
{
    _agentManagers.Set(key, manager);
}

Ptr<AgentManager> CpnModel::createPlugInAgentManagerIfNA(Ptr<BasePlugInAgent> agent)
{
    if (!agent) {
        if (!_agentManager)
            _agentManager = Make<AgentManager>("AgentManager"_sym, "PlugInManager"_sym, nullptr, *this);
        return _agentManager;
    }
    const Symbol key = agent->ManagerKey();
    // Looks solely under the agent's own key and never falls back to the shared manager. An agent
    // that GetPlugInAgentManager would answer with the shared one therefore gets its own here.
    if (const Ptr<AgentManager> filed = _agentManagers.ValueOr(key))
        return filed;
    const Ptr<AgentManager> manager =
        Make<AgentManager>(Symbol(key.Text() + ".AgentManager"), Symbol(key.Text() + ".PlugInManager"), agent, *this);
    // Filed before it is returned, so the next request under this key finds the same manager
    // instead of building a second set of elements.
    SetPlugInAgentManager(key, manager);
    return manager;
}

void CpnModel::createPlugInPathSystem(IPlugInAgentOwner& owner, const List<CvPlugInArc>& arcs, double speed,
                                      double segmentLength, AgentType type, bool isShared)
{
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner.Id());
    if (!agent)
        return;
    agent->SetAgentType(type);
    const bool isStationary = type == AgentType::StationaryType;
    const std::string_view transport = isStationary ? AgentManager::PART_TRANSPORT : std::string_view("DEVICE");
    // Null selects the shared manager, and a stationary type overrules the wish to share. The
    // manager exists from here on even if the list of arcs is empty.
    AgentManager& manager = *createPlugInAgentManagerIfNA(isShared && !isStationary ? nullptr : agent);
    for (const CvPlugInArc& arc : arcs)
        manager.CreateCpnElements(*agent, arc.LayoutId, arc.Id, arc.CvPlugInNodes, speed, segmentLength, transport);
}

Ptr<List<Ptr<BasePlugInFunctionUnit>>> CpnModel::GetBasePlugInFunctionUnits(BasePlugInAgent& agent)
{
    // The key is the id of the agent's AgentInfo, the same one that createBasePlugInFunctionUnit
    // files under; the two must change together.
    return _basePlugInFunctionUnits.Find(agent.AgentInfo()->Id());
}

/// A unit at a station answers for the station and its ports, one at a port for the port and its station; two
/// ports of one station are different points.
Ptr<BasePlugInFunctionUnit> CpnModel::GetBasePlugInFunctionUnit(BasePlugInAgent& agent, Symbol workPoint)
{
    const Ptr<List<Ptr<BasePlugInFunctionUnit>>> units = GetBasePlugInFunctionUnits(agent);
    if (!units)
        return nullptr;
    // Set when the point asked for is itself a station, while the next lookup also finds the
    // station that a port belongs to. The difference between the two keeps ports apart.
    const Ptr<Station> stationWithId = GetStation(workPoint);
    const Ptr<Station> stationOfPoint = GetPlaceStation(workPoint);
    for (const Ptr<BasePlugInFunctionUnit> unit : *units) {
        const Symbol point = unit->WorkPoint();
        if (point == workPoint)
            return unit;
        // Take station S with ports P1 and P2. A unit at P1 answers for S here, and a unit at S
        // answers for P1 in the next test. A unit at P1 does not answer for P2, because neither
        // port is a station by id.
        if (stationWithId && GetPlaceStation(point) == stationWithId)
            return unit;
        if (stationOfPoint && GetStation(point) == stationOfPoint)
            return unit;
    }
    return nullptr;
}

Ptr<BasePlugInFunctionUnit> CpnModel::createBasePlugInFunctionUnit(BasePlugInAgent& agent, Symbol name,
                                                                   Symbol workPoint)
{
    // The name serves as the id as well.
    const Ptr<BasePlugInFunctionUnit> unit = Make<BasePlugInFunctionUnit>(name, name, workPoint, *this);
    const Symbol key = agent.AgentInfo()->Id();
    // One unit goes into two tables, one by its concrete type for the model and one by its
    // interface for the agents. Filing it in just one would make the two lookups disagree.
    Tools::AddToDictionary(key, unit, _basePlugInFunctionUnits);
    Tools::AddToDictionary(key, Ptr<IPlugInFunctionUnit>(unit), _plugInFunctionUnits);
    return unit;
}

void CpnModel::TryAddToOnFunctionUnitAgent(BasePlugInAgent& agent, Symbol workPoint)
{
    // A point without a unit is normal for a passing agent and is ignored. The removal below
    // searches in the same way, so an agent leaves the unit that it was added to.
    if (const Ptr<BasePlugInFunctionUnit> unit = GetBasePlugInFunctionUnit(agent, workPoint))
        unit->AddToOnUnitAgents(agent);
}

void CpnModel::TryRemoveFromOnFunctionUnitAgent(BasePlugInAgent& agent, Symbol workPoint)
{
    if (const Ptr<BasePlugInFunctionUnit> unit = GetBasePlugInFunctionUnit(agent, workPoint))
        unit->RemoveFromOnUnitAgents(agent);
}

Ptr<BaseAgentController> CpnModel::CreateBaseAgentControllerIfNA(Symbol id, int seed)
{
    if (id.IsAbsent())
        throw ArgumentError("An agent controller needs an id.");
    // A controller already filed under the id is returned as it is, and the seed of this call has
    // no effect on it.
    if (const Ptr<BaseAgentController> filed = _baseAgentControllers.ValueOr(id))
        return filed;
    return _baseAgentControllers.Add(id, Make<BaseAgentController>(id, id, seed));
}

Ptr<BasePlugInAgent> CpnModel::GetFrontBasePlugInAgent(Ptr<GraphArc> arc, BasePlugInAgent& agent, double time) const
{
    if (!arc)
        return nullptr;
    // The path manager is chosen by the agent's AgentInfo, so the search for the agent ahead runs
    // on the paths that this agent uses.
    return GetPathManager(agent.AgentInfo())->GetFrontClosestBasePlugInAgentOnArc(*arc, agent, time);
}

Ptr<AgentNode> CpnModel::GetPlugInAgentNode(BasePlugInAgent& agent, Symbol nodeId) const
{
    const Ptr<AgentManager> manager = GetPlugInAgentManager(&agent);
    return manager ? manager->GetAgentNode(nodeId) : nullptr;
}

Ptr<CpnPlace> CpnModel::GetPlugInWaitUnitPlace(BasePlugInAgent& agent, Symbol nodeId) const
{
    const Ptr<AgentNode> node = GetPlugInAgentNode(agent, nodeId);
    // Null covers three cases alike: no manager, no node under the id, and a node without a place.
    // IsEnabledLoading treats them all as no limit.
    return node ? node->Place() : nullptr;
}

namespace {

List<std::pair<Symbol, Ptr<AgentUnit>>> sortedUnits(const SlotSet<Ptr<AgentUnit>>& units)
{
    // Gathering by id gives an order that does not depend on how the set stores its pointers, so a
    // walk over the moving units can be repeated. The map holds one entry per id.
    SlotMap<Symbol, Ptr<AgentUnit>> byId;
    for (const Ptr<AgentUnit> unit : units)
        byId.Set(unit->Id(), unit);
    return Tools::SortToKeyValuePairs(byId);
}

} // namespace

List<std::pair<Symbol, Ptr<AgentUnit>>> CpnModel::sortedMoveElementUnits() const
{
    return sortedUnits(_moveElementUnits);
}

List<std::pair<Symbol, Ptr<AgentUnit>>> CpnModel::sortedMovePartUnits() const
{
    return sortedUnits(_movePartUnits);
}

Station& CpnModel::stationOfWorkPoint(const AgentAction& action) const
{
    const Ptr<Station> station = GetPlaceStation(action.WorkPoint);
    // Callers use the returned reference without a test, so a missing station has to stop them
    // here with the work point named.
    if (!station)
        throw NullError(fmt::format("No station at the work point {}.", action.WorkPoint));
    return *station;
}

bool CpnModel::isRegistered(const IPlugInAgentOwner& owner) const
{
    return _basePlugInAgents.Contains(owner.Id());
}

int CpnModel::LotCount(const PlugInTransportWork& work)
{
    // A fixed quantity comes first, then the minimum, then a single piece. A quantity of 0 is a
    // value and stays 0; the fallbacks apply when nothing is set.
    return work.Quantity.value_or(work.MinQuantity.value_or(1));
}

} // namespace quorvik::engine
