// The path nets: vehicles, or the parts that stationary agents pass on, move one cell per firing.
#include "engine/plugins/manager/agent_manager.h"

#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/plugins/units/base_plug_in_agent_on_unit.h"

#include <typeinfo>

namespace quorvik::engine {

namespace {

// Ties the token to the two arcs that the firing will use and starts its move at once. Both move
// guards pass over a moving token, so another transition leaving the same place cannot choose it
// as well.
void takeAlong(CpnToken& token, CpnInpArc& from, CpnOutArc& to)
{
    from.AddTarget(token);
    to.AddTarget(token);
    token.StartMove();
}

/// The agent node that a place of the system belongs to; none for a cell.
Ptr<AgentNode> nodeOfPlace(const CpnPlace& place)
{
    // A place without an owner and one whose owner is of another type both give null, and callers
    // read null as "not at a node".
    const Ptr<PremiseElement> owner = place.Owner();
    return owner ? Ptr<AgentNode>(dynamic_cast<AgentNode*>(owner.Get())) : nullptr;
}

// Compares the dynamic type, so an object of a class derived from `Kind` does not match, as it
// would with a dynamic_cast.
template <class Kind>
bool isExactly(const PremiseElement& element)
{
    return typeid(element) == typeid(Kind);
}

} // namespace

/// A candidate that has been waiting for longer goes first; one that came at time 0 or before gives way to any.
bool AgentManager::isEarlier(Ptr<CpnToken> chosen, const CpnToken& candidate)
{
    // A tie does not replace the chosen token: with input times 8, 5 and 5 in that order, the
    // second is kept, so the order of arcs and tokens decides between equals.
    return !chosen || chosen->InputTime() <= 0.0 || candidate.InputTime() < chosen->InputTime();
}

// Chooses one part per firing, the longest waiting among the front parts of the input places. Room
// in the target place is not tested here but at the finish, in PostMovePartGuard.
CpnGuardCode AgentManager::MovePartGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || !isOperationTime(transition, now))
        return CpnGuardCode::DisableStartFiring;

    Ptr<CpnToken> chosen;
    Ptr<CpnInpArc> chosenArc;
    for (const Ptr<CpnInpArc> arc : transition.InpArcs()) {
        const CpnPlace& place = *arc->Place();
        if (place.IsEmpty())
            continue;
        // A node that still has to wait for its function unit keeps its parts, however long they
        // have been there. Cells have no node and skip this test.
        if (const Ptr<AgentNode> node = nodeOfPlace(place); node && node->IsRequiredWaitingFunctionUnit())
            continue;
        // Only the front part is considered. While it is moving, its place offers nothing, so
        // parts behind it cannot overtake.
        CpnToken& token = *place.Tokens().front();
        if (token.IsMoving() || !isEarlier(chosen, token))
            continue;
        chosen = &token;
        chosenArc = arc;
    }
    if (!chosen)
        return CpnGuardCode::DisableStartFiring;

    takeAlong(*chosen, *chosenArc, transition.OutArc(0));
    // Leaving a node withdraws the leave to move right at the start of the firing; going on from a
    // cell changes nothing.
    if (const Ptr<AgentNode> node = nodeOfPlace(*chosenArc->Place()))
        node->UpdateFunctionUnitEnableMovingStatus(false);
    return CpnGuardCode::EnableStartFiring;
}

/// Outside the owner's working time parts wait for its next change. The shared system and a system without its
/// agent follow no working hours.
bool AgentManager::isOperationTime(CpnTransition& transition, double now) const
{
    if (!_basePlugInAgent)
        return true;
    // The call below fills in the status and returns the time of its next change.
    DeviceStatusCode status = DeviceStatusCode::Idling;
    const double change = _basePlugInAgent->GetWorkGroupNextStopEventTime(now, status);
    if (CpnModel::IsOperationTimeStatus(status))
        return true;
    // Only a change still ahead is worth waiting for: at 100 with a change at 160 the transition
    // is looked at again at 160, while a change at 100 or earlier books no event.
    if (change > now)
        Model().WaitUntil(transition, change);
    return false;
}

// Unlike the guard for parts, this one looks at every token of each place, because vehicles at one
// node may be bound for different paths and the front one must not block the others.
CpnGuardCode AgentManager::MoveDeviceGuard(CpnTransition& transition, double now)
{
    (void)now;
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;

    CpnModel& model = Model();
    Ptr<CpnToken> chosen;
    Ptr<CpnInpArc> chosenArc;
    Ptr<engine::BasePlugInAgent> chosenAgent;
    for (const Ptr<CpnInpArc> arc : transition.InpArcs()) {
        const CpnPlace& place = *arc->Place();
        if (place.IsEmpty())
            continue;
        const Ptr<AgentNode> node = nodeOfPlace(place);
        for (const Ref<CpnToken>& token : place.Tokens()) {
            // The name of a vehicle's token is the id under which the model finds its agent.
            const Ptr<engine::BasePlugInAgent> agent = model.GetBasePlugInAgent(token->Name());
            if (!agent)
                continue;
            if (!agent->IsMoving()) {
                // An agent starting its move changes nothing in this net, so the guard asks to be
                // evaluated again after the agent's start transition has fired.
                agent->StartActionTransition().EvaluateAfterFiring(transition);
                continue;
            }
            if (token->IsMoving() || !isHeadingFor(*agent, node, transition) || !isEarlier(chosen, *token))
                continue;
            chosen = token.Get();
            chosenArc = arc;
            chosenAgent = agent;
        }
    }
    if (!chosen)
        return CpnGuardCode::DisableStartFiring;

    takeAlong(*chosen, *chosenArc, transition.OutArc(0));
    // Only a vehicle leaving a node has its work point changed, not one going from cell to cell.
    if (nodeOfPlace(*chosenArc->Place()))
        chosenAgent->UpdateWorkPoint(""_sym);
    return CpnGuardCode::EnableStartFiring;
}

/// A vehicle in a cell goes on; one at a node leaves it only on the path towards the destination of its move.
bool AgentManager::isHeadingFor(const engine::BasePlugInAgent& agent, Ptr<AgentNode> node,
                                const CpnTransition& transition) const
{
    if (!node)
        return true;
    const Ref<AgentAction> action = agent.CurrentAction();
    if (!action || action->AgentActionCode != AgentActionCode::Move)
        return false;
    // The node knows which arc each of its leaving transitions belongs to. That arc must have the
    // destination as a port, otherwise the vehicle stays for another transition.
    const Ptr<GraphArc> arc = Model().PathManager().GetArc(node->GetPathArc(transition));
    return arc && arc->HasPorts(action->Destination);
}

CpnGuardCode AgentManager::PostMovePartGuard(CpnTransition& transition, double now)
{
    // The refusal comes before the arrival event, so the node hears of a part only when there is
    // room for it.
    if (waitsForFullPlace(transition, true))
        return CpnGuardCode::DisableFinishFiring1;
    if (const Ptr<AgentNode> node = nodeOfPlace(*transition.OutArc(0).Place()))
        node->PartIsArrivedEvent(now);
    return CpnGuardCode::EnableFinishFiring;
}

CpnGuardCode AgentManager::PostMoveDeviceGuard(CpnTransition& transition, double /*now*/)
{
    if (waitsForFullPlace(transition, false))
        return CpnGuardCode::DisableFinishFiring1;

    CpnModel& model = Model();
    CpnOutArc& out = transition.OutArc(0);
    // Relies on MoveDeviceGuard having put a token on the output arc; the front of an empty target
    // list must not be read.
    const Ptr<engine::BasePlugInAgent> agent = model.GetBasePlugInAgent(out.Target().front()->Name());
    if (!agent)
        return CpnGuardCode::EnableFinishFiring;
    model.SetOutputStatusPlugInAgents(agent);
    // The vehicle is taken off the nodes it may have left before it is entered at the one it
    // reaches.
    for (const Ptr<CpnInpArc> arc : transition.InpArcs()) {
        if (const Ptr<AgentNode> node = nodeOfPlace(*arc->Place()))
            model.TryRemoveFromOnFunctionUnitAgent(*agent, node->NodeId());
    }
    if (const Ptr<AgentNode> node = nodeOfPlace(*out.Place())) {
        model.TryAddToOnFunctionUnitAgent(*agent, node->NodeId());
        // Reaching a node other than the destination, or a cell, leaves the action running.
        if (const Ref<AgentAction> action = agent->CurrentAction(); action && node->NodeId() == action->Destination)
            action->ActionStatusCode = ActionStatusCode::Completed;
    }
    return CpnGuardCode::EnableFinishFiring;
}

/// Whether a token is bound for a full place, and then waits for the place to be emptied.
bool AgentManager::waitsForFullPlace(CpnTransition& transition, bool isPartTransport)
{
    for (const Ptr<CpnOutArc> arc : transition.OutArcs()) {
        // Arcs that carry no token in this firing do not matter, even if their places are full.
        // The wait is set up before the refusal, so that the finish is tried again.
        if (arc->HasTarget() && arc->Place()->IsFull()) {
            WaitForFollowers(transition, *arc->Place(), isPartTransport);
            return true;
        }
    }
    return false;
}

void AgentManager::WaitForFollowers(CpnTransition& transition, const CpnPlace& place, bool withAgentsOnUnits)
{
    for (const auto& [name, leaving] : place.OutArcs()) {
        CpnTransition& next = *leaving->Transition();
        const Ptr<PremiseElement> owner = next.Owner();
        // Transitions without an owner or with one of another kind are passed over. Agents on
        // units count for parts because they too take parts off a node.
        if (owner &&
            (isExactly<AgentManager>(*owner) || (withAgentsOnUnits && isExactly<BasePlugInAgentOnUnit>(*owner))))
            transition.WaitFor(next);
    }
}

} // namespace quorvik::engine
