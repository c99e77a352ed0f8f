// The work of hosted agents as chains of actions: load here, unload there, work at a point.
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/agents/agent_steps.h"
#include "engine/convert/agents/plug_in_agents.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "models/document/activities/static_transport_activity.h"
#include "models/document/assets/assets.h"
#include "models/document/assets/member.h"
#include "models/document/masters/working_hours.h"
#include "models/document/processes/part.h"
#include "models/document/project.h"

namespace quorvik::engine::convert {

namespace {

/// The members that have plug-in agents, in project order, and the same by team.
struct PlugInMembers
{
    // Used to test whether a member named directly has a plug-in agent; the table by team serves
    // assignments that name a whole team.
    SlotSet<Ptr<models::Member>> Members;
    GroupPlugInMembers ByGroup;
};

// Both views are filled in one pass over the same list, so a member found through its team is also
// in the set. A member is filed under its own team only.
PlugInMembers collectPlugInMembers(const Conversion& conversion, const models::Project& project)
{
    PlugInMembers found;
    for (const Ptr<models::Member> member : createBasePlugInAgentMembers(conversion, project.Assets())) {
        found.Members.Add(member);
        found.ByGroup.GetOrAdd(member->WorkingHourGroup()).push_back(member);
    }
    return found;
}

// Both references belong to the caller and move together: the first action becomes head and last,
// each later one is linked behind last. Once head is set, last must be the tail, or the links
// after it would be overwritten.
void appendToChain(const Ref<AgentAction>& action, Ref<AgentAction>& head, Ref<AgentAction>& last)
{
    if (!head)
        head = action;
    else
        last->NextAgentAction = action;
    last = action;
}

/// A run's transport from one station to the next as a load and an unload.
void convertTransportActivity(Conversion& conversion, const CvTransportActivity& transport,
                              const PlugInMembers& plugIns, MemberActionTable& table)
{
    if (!transport.Assignments)
        return;
    const SlotSet<Ptr<models::Member>> members =
        getAssignedMembers(*transport.Assignments, plugIns.Members, plugIns.ByGroup);
    // Tested before the model is asked for any action, so a transport whose assignees have no
    // plug-in agent creates none.
    if (members.IsEmpty())
        return;

    CpnModel& model = conversion.Model;
    const auto [count, time] = transportWorkInfo(transport);
    const Symbol behavior(transport.Behavior);
    const Symbol deviceBehavior(transport.DeviceBehavior);
    const Symbol layoutKey = transport.LoadStation->LayoutId();
    // Load and unload get the same count, time and pair of processes; they differ in code and
    // station.
    const Ref<AgentAction> load =
        model.CreateAgentAction(AgentActionCode::Load, transport.LoadStation->Id(), transport.PreviousProcessId,
                                transport.PostProcessId, behavior, deviceBehavior, count, time);
    // Only the load gets a start condition, since the unload is reached through the load's link.
    load->StartActionCondition = createCauseCondition(model, layoutKey, transport.Behavior);
    load->NextAgentAction =
        model.CreateAgentAction(AgentActionCode::Unload, transport.UnloadStation->Id(), transport.PreviousProcessId,
                                transport.PostProcessId, behavior, deviceBehavior, count, time);
    addToDictionaryOfAgentActionPerMember(conversion, layoutKey, members, load, table);
}

/// A fixed route as a chain: at each stop the agent unloads before it loads, and works where it does neither.
Ref<AgentAction> convertStaticTransportActivity(Conversion& conversion, Symbol layoutKey,
                                                const models::StaticTransportActivity& activity)
{
    CpnModel& model = conversion.Model;
    const auto& materials = activity.TransportMaterials();
    const Symbol behavior = ToSymbol(activity.Behavior());
    const Symbol workerBehavior = ToSymbol(activity.WorkerBehavior());
    Ref<AgentAction> head;
    Ref<AgentAction> last;
    for (const Ref<models::TransportWork>& stop : activity.TransportWorks()) {
        // A stop that is no node or port of the layout has no point to act at.
        const Symbol pointId = getNodeOrPortId(conversion, stop->Location());
        if (pointId.IsEmpty())
            continue;
        List<PlugInTransportWork> unloads;
        List<PlugInTransportWork> loads;
        // Where the point has no station both lists stay empty, and the stop turns into plain work
        // below.
        if (const Ptr<Station> station = model.GetPlaceStation(pointId)) {
            // An operation beyond the materials has nothing to carry.
            const int count = std::min(stop->Operations().Count(), materials.Count());
            // Operations and materials are paired by position: the third operation of a stop
            // handles the third material of the route.
            for (int index = 0; index < count; ++index) {
                const models::Operation& operation = *stop->Operations()[index];
                // Runs before the quantities are looked at, so it also covers an operation that
                // neither loads nor unloads.
                checkStopHandlingTimes(*stop, *materials[index], operation);
                const Symbol partId = transportPartKey(*materials[index]);
                if (operation.Unload > 0)
                    unloads.push_back(
                        {.PartId = partId, .Worktime = operation.UnloadTime, .Quantity = operation.Unload});
                // A load counts only if the station puts out that part, while an unload is taken
                // without such a test. A stop whose only load fails this test becomes plain work.
                if (operation.Load > 0 && station->IsRelatedProcessOutputPartId(partId))
                    loads.push_back({.PartId = partId, .Worktime = operation.LoadTime, .Quantity = operation.Load});
            }
        }
        if (unloads.IsEmpty() && loads.IsEmpty()) {
            appendToChain(MakeRef<AgentAction>(AgentActionCode::AgentWork, pointId), head, last);
            continue;
        }
        // The unload is appended first, so a stop that puts down 2 of one part and takes on 3 of
        // another becomes an unload linked to a load at the same point.
        if (!unloads.IsEmpty())
            createStaticTransportActAction(model, layoutKey, AgentActionCode::Unload, pointId, unloads, behavior,
                                           workerBehavior, head, last);
        if (!loads.IsEmpty())
            createStaticTransportActAction(model, layoutKey, AgentActionCode::Load, pointId, loads, behavior,
                                           workerBehavior, head, last);
    }
    // Null when no stop had a point, which the caller tests before filing the chain.
    return head;
}

/// Adds each part that a load takes on, and takes off what an unload puts down of a part taken on before.
bool leavesPartsOnBoard(const List<Ref<AgentAction>>& actions)
{
    // Counts per part, in chain order. Loading 5 and then unloading 3 leaves 2, so the answer is
    // true; a work without a quantity counts as 0.
    SlotMap<Symbol, int> balance;
    for (const Ref<AgentAction>& action : actions) {
        for (const PlugInTransportWork& work : action->TransportWorks) {
            if (action->AgentActionCode == AgentActionCode::Load)
                balance.GetOrAdd(work.PartId) += work.Quantity.value_or(0);
            else if (action->AgentActionCode == AgentActionCode::Unload) {
                // An unload of a part not yet loaded is ignored instead of going below zero.
                // Unload 2 followed by load 2 therefore leaves 2 on board, where a plain sum would
                // give 0 and hide them.
                if (const Ptr<int> onBoard = balance.Find(work.PartId))
                    *onBoard -= work.Quantity.value_or(0);
            }
        }
    }
    return std::any_of(balance.begin(), balance.end(), [](const auto& entry) { return entry.second > 0; });
}

/// A copy of the action for a chain of its own, with a start condition of its own.
Ref<AgentAction> copyForArea(CpnModel& model, Symbol layoutKey, const AgentAction& action)
{
    // The link to the next action is left out on purpose: it would lead back into the original
    // chain. The caller links the copies itself.
    const Ref<AgentAction> copy = MakeRef<AgentAction>(action.AgentActionCode, action.WorkPoint);
    copy->Priority = action.Priority;
    copy->AgentStatus = action.AgentStatus;
    copy->Destination = action.Destination;
    copy->Worktime = action.Worktime;
    copy->CanInterrupt = action.CanInterrupt;
    copy->ActionStatusCode = action.ActionStatusCode;
    copy->UnitOfWorktime = action.UnitOfWorktime;
    copy->GoalValue = action.GoalValue;
    copy->CurrentValue = action.CurrentValue;
    copy->SetBehaviors(action.Behavior, action.DeviceBehavior);
    copy->SelectConditionTable = action.SelectConditionTable;
    for (const PlugInTransportWork& work : action.TransportWorks) {
        copy->TransportWorks.push_back({.PartId = work.PartId,
                                        .Worktime = work.Worktime,
                                        .Quantity = work.Quantity,
                                        .MinQuantity = work.MinQuantity,
                                        .MaxQuantity = work.MaxQuantity,
                                        .NextProcessId = work.NextProcessId});
    }
    // Has to follow SetBehaviors, because the condition is built from the copy's own behaviour
    // text.
    copy->StartActionCondition = createCauseCondition(model, layoutKey, copy->Behavior.Text());
    return copy;
}

} // namespace

// Gives, for each member with a plug-in agent, the chains it may carry out, filed by the point
// where each begins. Chains from assigned transports are filed before those from fixed routes, so
// they come first in a list that both share.
MemberActionTable convertToTransportActions(Conversion& conversion, models::Project& project)
{
    MemberActionTable table;
    const PlugInMembers plugIns = collectPlugInMembers(conversion, project);
    for (const CvTransportActivity& transport : conversion.Assets.AssignedTransActs)
        convertTransportActivity(conversion, transport, plugIns, table);

    for (const auto& [layout, activities] : conversion.StaticTransportActs) {
        const Symbol layoutKey = conversion.LayoutTable.At(layout);
        for (const Ptr<models::StaticTransportActivity> activity : activities) {
            const SlotSet<Ptr<models::Member>> members =
                getAssignedMembers(toAssignees(*activity), plugIns.Members, plugIns.ByGroup);
            if (members.IsEmpty())
                continue;
            // A route whose stops are all off the layout has no chain to file.
            if (const Ref<AgentAction> head = convertStaticTransportActivity(conversion, layoutKey, *activity))
                addToDictionaryOfAgentActionPerMember(conversion, layoutKey, members, head, table);
        }
    }
    return table;
}

// A member named directly counts only if it has a plug-in agent. A team brings in those of its
// members that have one, but not the members of teams below it. Someone named both ways appears
// once, as the result is a set.
SlotSet<Ptr<models::Member>> getAssignedMembers(const List<Ptr<models::Assignee>>& assignments,
                                                const SlotSet<Ptr<models::Member>>& plugInMembers,
                                                const GroupPlugInMembers& groupMembers)
{
    SlotSet<Ptr<models::Member>> members;
    for (const Ptr<models::Assignee>& assignee : assignments) {
        if (const auto member = assignee.As<models::Member>()) {
            if (plugInMembers.Contains(member))
                members.Add(member);
        } else if (const auto group = assignee.As<models::WorkingHourGroup>()) {
            if (const auto ofGroup = groupMembers.Find(group))
                for (const Ptr<models::Member> member : *ofGroup)
                    members.Add(member);
        }
    }
    return members;
}

void addToDictionaryOfAgentActionPerMember(Conversion& conversion, Symbol layoutKey,
                                           const SlotSet<Ptr<models::Member>>& members, const Ref<AgentAction>& head,
                                           MemberActionTable& table)
{
    // Members of one agent share one fitted chain.
    SlotMap<Ptr<AgentInfo>, Ref<AgentAction>> fitted;
    for (const Ptr<models::Member> member : members) {
        const auto agents = getBasePlugInAgents(conversion, member);
        if (!agents || agents->IsEmpty())
            continue;
        // The first agent of the member decides how the chain is fitted and whether it is filed at
        // all; further agents are not asked.
        const Ptr<AgentInfo> agentInfo = (*agents->begin())->AgentInfo();
        Ref<AgentAction> chain;
        // A null result is remembered too, so a chain that does not fit an agent is not worked out
        // again for its next member.
        if (const auto known = fitted.Find(agentInfo))
            chain = *known;
        else
            chain = fitted.Set(agentInfo, updateAgentAction(conversion, layoutKey, agentInfo, head));
        // Filed under the first point of the fitted chain, which can differ from that of the
        // original when its leading actions were dropped.
        if (chain)
            table.GetOrAdd(member).GetOrAdd(chain->WorkPoint).push_back(chain);
    }
}

// Has three outcomes: the original head when every action lies within the agent's areas, a
// shortened copy when some drop out, or null when the remainder is no use as a chain.
Ref<AgentAction> updateAgentAction(Conversion& conversion, Symbol layoutKey, Ptr<AgentInfo> agentInfo,
                                   const Ref<AgentAction>& head)
{
    List<Ref<AgentAction>> actions;
    collectActions(head, actions);
    List<Ref<AgentAction>> valid;
    for (const Ref<AgentAction>& action : actions) {
        if (hasArea(conversion, agentInfo, action->Destination) && hasArea(conversion, agentInfo, action->WorkPoint))
            valid.push_back(action);
    }
    if (valid.Count() == actions.Count())
        return head;
    // A load whose unload lies outside the area leaves a single action and is refused. With three
    // actions, two may remain, but a load of 2 whose unload was dropped still leaves 2 on board
    // and is refused as well.
    if (valid.Count() < 2 || leavesPartsOnBoard(valid))
        return nullptr;

    Ref<AgentAction> first;
    Ref<AgentAction> last;
    // Copies are linked instead of the originals, because the original chain may already be filed
    // for members of another agent, who would lose the dropped actions.
    for (const Ref<AgentAction>& action : valid)
        appendToChain(copyForArea(conversion.Model, layoutKey, *action), first, last);
    return first;
}

void collectActions(const Ref<AgentAction>& action, List<Ref<AgentAction>>& actions)
{
    // A chain that leads back into itself is walked once round.
    SlotSet<Ptr<AgentAction>> seen;
    // Actions are told apart by identity, not content, so two equal stops of one route are both
    // collected.
    for (Ref<AgentAction> next = action; next && !seen.Contains(next.Get()); next = next->NextAgentAction) {
        seen.Add(next.Get());
        actions.push_back(next);
    }
}

void createStaticTransportActAction(CpnModel& model, Symbol layoutKey, AgentActionCode code, Symbol pointId,
                                    const List<PlugInTransportWork>& works, Symbol behavior, Symbol workerBehavior,
                                    Ref<AgentAction>& head, Ref<AgentAction>& last)
{
    const Ref<AgentAction> action = MakeRef<AgentAction>(code, pointId);
    action->TransportWorks = works;
    action->SetBehaviors(behavior, workerBehavior);
    // Only the first action of a chain gets a start condition. The test must come before
    // appendToChain, which sets head.
    if (!head)
        action->StartActionCondition = createCauseCondition(model, layoutKey, behavior.Text());
    appendToChain(action, head, last);
}

// Keeps the order of the project's member list, which the sets built from it take over. The
// pointers do not own the members, so the project must outlive them.
List<Ptr<models::Member>> createBasePlugInAgentMembers(const Conversion& conversion, const models::Assets& assets)
{
    List<Ptr<models::Member>> members;
    for (const Ref<models::Member>& member : assets.Members()) {
        const auto agents = getBasePlugInAgents(conversion, member.Get());
        if (agents && !agents->IsEmpty())
            members.push_back(member.Get());
    }
    return members;
}

} // namespace quorvik::engine::convert
