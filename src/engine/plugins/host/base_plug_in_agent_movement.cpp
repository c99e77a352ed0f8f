// A hosted agent's travel over the path graph: legs and turns, progress, queueing behind others, and arrival.
#include "engine/plugins/host/base_plug_in_agent.h"

#include "base/rounding.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"

#include <cmath>

namespace quorvik::engine {
namespace {

// Carries a hosted agent over the path graph by putting moves and turns in front of its scheduled
// work and evaluating the running leg again and again until its distance is covered. Each
// evaluation first advances the location, then checks nodes, arcs and the agent ahead, and answers
// with the seconds to the next one: 0 means the leg is done, a negative value means that something
// else must wake the agent. _movedDistance, _evaluatedTime and _speed link these steps. Occupied
// arcs are kept in _currentArcs, and the arcs and nodes waited for in _waitArcs and _waitNodes.
// When a leg ends, endMoveAgentAction sets the new work point and starts the distance from zero.
constexpr double NO_DISTANCE_LEFT = 0.0001;
/// Two agents this close to half their summed lengths apart touch.
constexpr double TOUCHING = 1e-05;
constexpr double FULL_TURN = 360.0;

bool isTravellingStatus(AgentStatusCode status)
{
    return status == AgentStatusCode::Moving || status == AgentStatusCode::Transporting;
}

} // namespace

// ---- Legs and turns

void BasePlugInAgent::insertMovingActionIfRequired()
{
    // Personal agents get no legs put in here.
    if (IsPersonalAgentType())
        return;
    // Needs a current action. One that is itself a move or a turn gets no further legs, or each
    // call would put new ones in front of it.
    const AgentActionCode code = _currentAction->AgentActionCode;
    if (code == AgentActionCode::Rotate || code == AgentActionCode::Move)
        return;
    if (!isRequiredMoving(_currentAction->Destination))
        return;
    CreateMoveAndRotateActions(
        Model().GetMoveViaPoints(_agentInfo, PremiseElement::WorkPoint(), _currentAction->Destination));
    // The first new leg or turn becomes current, while the work that called for it stays behind it
    // in the schedule.
    _currentAction = _actionSchedule.empty() ? nullptr : _actionSchedule.front();
}

bool BasePlugInAgent::isRequiredMoving(Symbol destination) const
{
    const Symbol here = PremiseElement::WorkPoint();
    if (destination.IsEmpty() || destination == here)
        return false;
    // At a port, the agent is at the port's station already.
    const Ptr<Station> station = Model().GetPlaceStation(here);
    // A work point that belongs to no station always calls for a move to a different destination.
    return !station || station->Id() != destination;
}

void BasePlugInAgent::CreateMoveAndRotateActions(const List<Symbol>& route)
{
    // With a speed, a route A, B, C gives A to B at index 0 and B to C at index 1, ahead of the
    // work scheduled before. A route of a single point gives no leg.
    _speed = _plugIn->GetMovingSpeed();
    if (_speed > 0.0) {
        for (int index = 1; index < route.Count(); ++index)
            InsertAction(index - 1, Model().CreateMoveAgentAction(route[index - 1], route[index], _speed));
    } else if (!route.empty()) {
        // Without a speed the whole way is one move that takes no time.
        const auto move = MakeRef<AgentAction>(AgentActionCode::Move, route.back());
        // The goal is the length of the whole way. As _speed is not positive here,
        // CalculateRemainMovetime gives 0.0 for it.
        move->GoalValue = calculateAllDistance(route);
        InsertAction(0, move);
    }
    // Only the first leg gets its turn now. The angle depends on the agent's state at that point,
    // so later turns are added by endMoveAgentAction, leg by leg.
    insertRotatingActionIfRequired(0);
}

void BasePlugInAgent::insertRotatingActionIfRequired(int index)
{
    if (IsPersonalAgentType())
        return;
    const double speed = _plugIn->GetRotatingSpeed(Model(), PremiseElement::WorkPoint());
    if (speed <= 0.0 || index >= _actionSchedule.Count())
        return;
    const AgentAction& move = *_actionSchedule[index];
    if (move.AgentActionCode != AgentActionCode::Move)
        return;
    const double angle = Model().GetRotateAngle(*this, move.Destination);
    if (angle == 0.0)
        return;
    const auto turn = MakeRef<AgentAction>(AgentActionCode::Rotate, Symbol());
    // Rounded to one decimal: 100 degrees at a speed of 30 take 3.3 seconds. The goal keeps the
    // sign of the angle, from which EvaluateAngle takes the direction.
    turn->Worktime = RoundHalfEven(std::abs(angle) / speed, 1);
    turn->GoalValue = angle;
    InsertAction(index, turn);
}

double BasePlugInAgent::calculateAllDistance(const List<Symbol>& viaPoints) const
{
    return Model().CalculateDistance(viaPoints);
}

// ---- Progress of a move

double BasePlugInAgent::tryUpdateMoveActionStatus(CpnTransition& transition, double time)
{
    double remaining = 0.0;
    if (_plugIn->IsEnabledPassing()) {
        // An agent that may pass others looks at neither nodes, arcs nor the agent ahead.
        remaining = CalculateRemainWorktime(time);
        if (_startTime == time)
            UpdateWorkPoint(""_sym);
    } else {
        remaining = calculateRemainMovetimeOfNonPassingMode(transition, time);
        // An agent that is held up without a known time, or has finished, keeps its work point at
        // this step.
        if (_startTime == time && remaining > 0.0)
            UpdateWorkPoint(""_sym);
        remaining = untilOutOfRange(remaining, time);
    }
    // Done either when no time is left or when the distance covered equals the goal exactly.
    if (_currentAction && (remaining == 0.0 || _currentAction->GoalValue == _movedDistance))
        _currentAction->ActionStatusCode = ActionStatusCode::Completed;
    return remaining;
}

double BasePlugInAgent::CalculateRemainMovetime(double /*time*/) const
{
    // calculateNextMoveEvaluateTime also asks this of the agent ahead, which may have no current
    // action; then its first scheduled one counts with its full time.
    if (!_currentAction)
        return _actionSchedule.empty() ? 0.0 : _actionSchedule.front()->Worktime;
    const AgentAction& action = *_currentAction;
    if (action.ActionStatusCode == ActionStatusCode::Completed || action.Worktime <= 0.0)
        return 0.0;
    const double left = action.GoalValue - _movedDistance;
    // Distances add up from many small steps and may miss the goal slightly, so a tiny remainder
    // counts as arrived. Otherwise, with a goal of 10, 4 covered and a speed of 2, 3 seconds are
    // left.
    if (std::abs(left) <= NO_DISTANCE_LEFT || _speed <= 0.0)
        return 0.0;
    return left / _speed;
}

double BasePlugInAgent::calculateRemainMovetimeOfNonPassingMode(CpnTransition& transition, double time)
{
    // Must come first: the elapsed time is charged at the old _speed, which is changed further
    // down, and the gaps to other agents are measured from the new location.
    EvaluateLocation(time);
    tryUpdateCurrentActionStatus(time);
    if (_currentAction->ActionStatusCode == ActionStatusCode::Completed)
        return 0.0;
    // The way covered is paid for at every evaluation, so that a flat battery stops the agent where it runs out,
    // whatever the run records on the way.
    InvokeRepeatEvent(Model(), time);
    // The handlers just invoked may have ended the agent, so the status is read again before
    // anything is planned.
    if (_status == AgentStatusCode::Terminated)
        return -1.0;

    if (isRequiredWaitOnNode(time)) {
        UpdateAgentStatusCode(AgentStatusCode::Idling, time, Symbol());
        // Registers with the arcs and nodes that isRequiredWaitOnNode has just collected; the -1.0
        // returned sets no time of its own, so the agent relies on them to wake it.
        waitUntilChangePathStatus();
        return -1.0;
    }
    if (_status == AgentStatusCode::Idling)
        UpdateAgentStatusCode(AgentStatusCode::Moving, time, Symbol());

    const AgentStatusCode travelling = GetAgentStatusCode(*_currentAction);
    double wait = 0.0;
    const Ptr<GraphArc> arc = getCurrentMovingArc();
    const Ptr<BasePlugInAgent> front = Model().GetFrontBasePlugInAgent(arc, *this, time);
    // With nobody ahead, or one far enough away, the agent drives at its own speed to the end of
    // the leg.
    if (!front || !isJammingBasePlugInAgent(*front, time, wait)) {
        _speed = _plugIn->GetMovingSpeed();
        updateBasePlugInAgentOnArc(arc, PremiseElement::WorkPoint());
        UpdateAgentStatusCode(travelling, time, Symbol());
        return CalculateRemainMovetime(time);
    }
    // The two overlap and the one ahead is moving, so the agent stands until that one has opened
    // the gap.
    if (wait > 0.0) {
        UpdateAgentStatusCode(AgentStatusCode::Idling, time, Symbol());
        return wait;
    }

    if (isColliding(*front)) {
        if (!front->IsMoving()) {
            // Behind one that stands: on again once it has chosen its next action.
            UpdateAgentStatusCode(AgentStatusCode::Idling, time, Symbol());
            // Nothing tells when the standing agent will go on, so this transition is evaluated
            // after that agent's start transition has fired.
            front->StartActionTransition().EvaluateAfterFiring(transition);
            return -1.0;
        }
        // In contact the agent takes over a lower speed: at 1.5 behind one at 1.0 it goes on at
        // 1.0. Once the one ahead is faster, it returns to the speed its behaviour gives.
        if (front->Speed() < _speed)
            _speed = front->Speed();
        else if (front->Speed() > _speed)
            _speed = _plugIn->GetMovingSpeed();
    } else {
        _speed = _plugIn->GetMovingSpeed();
    }
    // Asked again when the one in front ends its leg; a firing event alone would not ask this guard.
    const double next = calculateNextMoveEvaluateTime(*front, time);
    front->ExecuteActionTransition().EvaluateAfterFiring(transition);
    updateBasePlugInAgentOnArc(arc, PremiseElement::WorkPoint());
    UpdateAgentStatusCode(travelling, time, Symbol());
    // A 0 would make tryUpdateMoveActionStatus mark the leg completed, so it is turned into
    // waiting for the event registered above.
    return next == 0.0 ? -1.0 : next;
}

/// The seconds to the next evaluation of a travelling agent: no later than where its behaviour's range ends.
double BasePlugInAgent::untilOutOfRange(double remaining, double time) const
{
    // A 0 must stay, since it marks a finished leg, and an agent standing idle uses up no range.
    if (remaining == 0.0 || !isTravellingStatus(_status) || _speed <= 0.0)
        return remaining;
    const double range = _plugIn->GetRemainingRange(*_currentAction);
    // Written as a negation so that a range that is not a number is skipped too.
    if (!(range > 0.0) || std::isinf(range))
        return remaining;
    const double outOfRange = range / _speed;
    // With a large clock value a tiny step can vanish in the addition; the next evaluation would
    // then fall on the same time again.
    if (!(time + outOfRange > time))
        return remaining;
    // The shorter time wins: with 10 seconds left, a range of 6 and a speed of 2, the answer is 3.
    // A negative time, which means waiting to be woken, gives way to the range as well.
    return remaining < 0.0 || outOfRange < remaining ? outOfRange : remaining;
}

// ---- The agent in front

double BasePlugInAgent::distanceTo(const BasePlugInAgent& other) const
{
    return CpnLocation::Distance(*_location, *other._location);
}

// Writes wait only when the two overlap and the one ahead has a speed, so the caller must set it
// to 0 first. Two agents of length 2 at a distance of 1.5 overlap by 0.5; with the front one at
// speed 0.5 the wait is 1 second.
bool BasePlugInAgent::isJammingBasePlugInAgent(const BasePlugInAgent& front, double /*time*/, double& wait) const
{
    // One that stands in a waiting place of its node is no obstacle.
    if (front.IsOnEnableWaitNode(front.WorkPoint()))
        return false;
    const double half = (front.Length() + Length()) * 0.5;
    const double gap = half - distanceTo(front);
    if (std::abs(gap) < TOUCHING)
        return true;
    if (gap > 0.0) {
        if (front._speed > 0.0)
            wait = gap / front._speed;
        return true;
    }
    return false;
}

// The tolerance is ten times that of isJammingBasePlugInAgent, so whatever counts as touching
// there is a contact here too.
bool BasePlugInAgent::isColliding(const BasePlugInAgent& front) const
{
    const double half = (front.Length() + Length()) * 0.5;
    return std::abs(distanceTo(front) - half) < NO_DISTANCE_LEFT;
}

double BasePlugInAgent::calculateCollisionTime(const BasePlugInAgent& front, double /*time*/) const
{
    // The free space between the two, negative when they overlap.
    const double gap = distanceTo(front) - (front.Length() + Length()) * 0.5;
    if (!front.IsMoving())
        return gap / _speed;
    // An agent that is not faster never catches up. The 0.0 stands for no collision, as the caller
    // takes only positive times.
    if (_speed <= front._speed)
        return 0.0;
    // The gap closes at the difference of the speeds: 6 units at speeds 3 and 1 take 3 seconds.
    const double until = gap / (_speed - front._speed);
    return until > 0.0 ? until : 0.0;
}

// Takes the earliest of three moments: the one ahead ends its leg, the two meet, or the agent ends
// its own leg. With 5, 3 and 8 seconds the answer is 3. If the one ahead has no time left the
// result stays 0, which the caller turns into waiting.
double BasePlugInAgent::calculateNextMoveEvaluateTime(const BasePlugInAgent& front, double time) const
{
    const double frontRemaining = front.CalculateRemainMovetime(time);
    const double collision = calculateCollisionTime(front, time);
    const double ownRemaining = CalculateRemainMovetime(time);
    double next = frontRemaining;
    if (next < 0.0 || (0.0 < collision && collision < next))
        next = collision;
    if (next < 0.0 || (0.0 < ownRemaining && ownRemaining < next))
        next = ownRemaining;
    return next;
}

// Idling is included, so an agent that is held up in the middle of a leg still counts as moving
// for those behind it.
bool BasePlugInAgent::IsMoving() const
{
    if (_status != AgentStatusCode::Moving && _status != AgentStatusCode::Idling &&
        _status != AgentStatusCode::Transporting)
        return false;
    const Ref<AgentAction> action =
        _currentAction ? _currentAction : (_actionSchedule.empty() ? nullptr : _actionSchedule.front());
    return action && action->AgentActionCode == AgentActionCode::Move &&
           action->ActionStatusCode != ActionStatusCode::Completed;
}

// ---- Waiting for nodes and arcs

Ptr<GraphNode> BasePlugInAgent::pathNode(Symbol id) const
{
    return id.IsEmpty() ? nullptr : Model().GetPathNode(_agentInfo, id);
}

bool BasePlugInAgent::isRequiredWaitOnNode(double time)
{
    // Asked only when the location has been brought up to this very time.
    if (_evaluatedTime != time)
        return false;
    const Symbol here = PremiseElement::WorkPoint();
    // On an arc the work point may be empty; then the node left last is where the way starts.
    const Symbol node = here.IsEmpty() ? _previousWorkPoint : here;
    if (!pathNode(node))
        return false;
    if (!isEnablePassThroughPath(node))
        return true;
    // The way is free, so the agent signs in at the node it heads for before it sets off, and
    // others see the place as taken.
    setToReservedBasePlugInAgentOnNode();
    return false;
}

void BasePlugInAgent::setToReservedBasePlugInAgentOnNode()
{
    if (const Ptr<GraphNode> node = _currentAction ? pathNode(_currentAction->Destination) : nullptr)
        node->AddWaitBasePlugInAgent(*this);
}

// Follows the schedule leg by leg from the given node until the agent can stop somewhere or is
// blocked. On the way it collects what to wait for, and the lists outlive the call only if the
// answer is false.
bool BasePlugInAgent::isEnablePassThroughPath(Symbol from)
{
    const Ptr<engine::PathManager> paths = Model().GetPathManager(_agentInfo);
    bool result = true;
    for (int index = 0; index < _actionSchedule.Count(); ++index) {
        const AgentAction& action = *_actionSchedule[index];
        const Ptr<GraphNode> destination = pathNode(action.Destination);
        // A turn does not change the place, so the next leg still starts from the same node.
        if (action.AgentActionCode == AgentActionCode::Rotate)
            continue;
        if (action.AgentActionCode != AgentActionCode::Move) {
            // The work is done where the last leg ends; another agent standing there holds it up.
            const Ptr<GraphNode> at = pathNode(from);
            if (!at || at->ContainsWaitTargetbasePlugInAgent(*this) || !at->HasWaitBasePlugInAgents())
                break;
            result = false;
            if (destination)
                _waitNodes.Add(destination);
            break;
        }
        const Ptr<const Route> route = paths ? paths->GetRouteBetweenNodes(from, action.Destination) : nullptr;
        // Only an arc used in both directions can bring an agent head on, so the search ends at
        // any other.
        if (!route || !route->Arc || !route->Arc->BothDirection())
            break;
        if (route->Arc->HasOnBasePlugInAgent(*this)) {
            result = false;
            _waitArcs.Add(route->Arc);
            break;
        }
        // Such a stop neither blocks the way nor offers a place to end the search, so the next leg
        // is checked too.
        if (!destination || destination->WaitCapacity() < 0) {
            from = action.Destination;
            continue;
        }
        const int free = destination->CountEnableWaitBasePlugInAgentSpace();
        // The agent can stay here, so what lies beyond need not be free yet: with one free place
        // at B, traffic between B and C does not hold up a start from A.
        if (destination->ContainsWaitTargetbasePlugInAgent(*this) || free > 0)
            break;
        // Nobody can stay at this node, so the agent may only enter it if it can also leave it
        // again.
        if (free == 0 && destination->WaitCapacity() == 0) {
            from = action.Destination;
            continue;
        }
        _waitNodes.Add(destination);
        // A node that is just full is remembered but does not block by itself; only a count below
        // zero does.
        if (free < 0)
            result = false;
        from = action.Destination;
    }
    if (result) {
        _waitArcs.Clear();
        _waitNodes.Clear();
    }
    return result;
}

// Relies on the lists left by a refused isEnablePassThroughPath and signs in at every entry, so
// that a change at any of them can wake the agent.
void BasePlugInAgent::waitUntilChangePathStatus()
{
    for (const Ptr<GraphArc> arc : _waitArcs)
        arc->AddToStandbyBasePlugInAgents(*this);
    for (const Ptr<GraphNode> node : _waitNodes)
        node->AddToStandbyBasePlugInAgents(*this);
}

// Signs out before clearing, since the two lists are what tells where the agent is registered.
void BasePlugInAgent::ClearMoveWaitTargets()
{
    for (const Ptr<GraphArc> arc : _waitArcs)
        arc->RemoveStandbyBasePlugInAgents(*this);
    for (const Ptr<GraphNode> node : _waitNodes)
        node->RemoveStandbyBasePlugInAgent(*this);
    _waitArcs.Clear();
    _waitNodes.Clear();
}

bool BasePlugInAgent::IsOnEnableWaitNode(Symbol /*nodeId*/) const
{
    const Ptr<GraphNode> node = pathNode(PremiseElement::WorkPoint());
    if (!node)
        return false;
    const int free = node->CountEnableWaitBasePlugInAgentSpace();
    // With no place left the agent itself fills the last one.
    return node->WaitCapacity() < 0 || free > 0 || (free == 0 && node->WaitCapacity() >= 1);
}

// ---- Occupation of nodes and arcs

void BasePlugInAgent::UpdateWorkPoint(Symbol id)
{
    // Only a filled work point is saved, so repeated calls along an arc do not lose the last node.
    // EvaluateLocation measures the leg from it.
    if (!PremiseElement::WorkPoint().IsEmpty())
        _previousWorkPoint = PremiseElement::WorkPoint();
    SetWorkPoint(id.IsAbsent() ? ""_sym : id);
    updateBasePlugInAgentOnNode(id);
}

void BasePlugInAgent::updateBasePlugInAgentOnNode(Symbol id)
{
    // Agents that pass others, and those of another type than Device, block no arcs at a node.
    if (_agentType != engine::AgentType::Device || id.IsEmpty() || _plugIn->IsEnabledPassing())
        return;
    // Gives up the arcs of the previous place first, so that _currentArcs then lists only those at
    // this node.
    removeOnArcIds();
    // A standing agent blocks every arc at its node for those who would pass it.
    if (const Ptr<GraphNode> node = pathNode(id)) {
        for (const auto& [neighbour, route] : node->Nexts())
            addToOnArcBasePlugInAgents(route.Arc);
        for (const Ptr<GraphArc> arc : node->Prevs())
            addToOnArcBasePlugInAgents(arc);
        node->ChangeToWaitingBasePlugInAgent(*this);
    }
}

void BasePlugInAgent::updateBasePlugInAgentOnArc(Ptr<GraphArc> arc, Symbol id)
{
    if (_agentType != engine::AgentType::Device)
        return;
    // This empties _currentArcs, from which getCurrentMovingArc picks the arc, so the caller must
    // look the arc up before calling.
    removeOnArcIds();
    if (const Ptr<GraphNode> node = pathNode(id)) {
        // Leaves the node before waking those that wait for it, so that they find the place
        // already given up.
        node->RemoveWaitBasePlugInAgent(*this);
        node->WakeupStandbyBasePlugInAgentsOfNode();
    }
    if (arc) {
        arc->AddBasePlugInAgent(*this);
        _currentArcs.push_back(arc);
        UpdateWorkPoint(""_sym);
    }
}

void BasePlugInAgent::addToOnArcBasePlugInAgents(Ptr<GraphArc> arc)
{
    if (!arc)
        return;
    arc->AddBasePlugInAgent(*this);
    _currentArcs.push_back(arc);
}

void BasePlugInAgent::removeOnArcIds()
{
    // The list is taken out first, so the member is already empty while the arcs are told and wake
    // others.
    const List<Ptr<GraphArc>> arcs = std::move(_currentArcs);
    _currentArcs.clear();
    for (const Ptr<GraphArc> arc : arcs) {
        arc->WakeupStandbyBasePlugInAgentsOfArc();
        arc->RemoveBasePlugInAgent(*this);
    }
}

// At a node _currentArcs holds all arcs that meet there; this picks the one leading to the
// destination, and updateBasePlugInAgentOnArc then narrows the occupation to that one.
Ptr<GraphArc> BasePlugInAgent::getCurrentMovingArc() const
{
    if (!_currentAction)
        return nullptr;
    const Symbol destination = _currentAction->Destination;
    for (const Ptr<GraphArc> arc : _currentArcs) {
        if (arc->EndNodeId() == destination || arc->HasPorts(destination))
            return arc;
    }
    // A two-way arc is driven from its end to its start as well; one that drives it so is on it all the same, so
    // that a vehicle coming the other way waits for it.
    for (const Ptr<GraphArc> arc : _currentArcs) {
        if (arc->BothDirection() && arc->StartNodeId() == destination)
            return arc;
    }
    return nullptr;
}

// ---- Location and heading

void BasePlugInAgent::EvaluateLocation(double time)
{
    // Returning when the time is unchanged keeps the same stretch from being added twice.
    if (!isTravellingStatus(_status) || _agentType == engine::AgentType::DeviceOnPathSystem || _evaluatedTime == time ||
        !_currentAction)
        return;
    AgentAction& action = *_currentAction;
    const double elapsed = time - _evaluatedTime;
    // The whole time since the last evaluation is charged at the present _speed, so a change of
    // speed must come after this call.
    _movedDistance += elapsed * _speed;

    const Ref<CpnLocation> from = Model().GetLocation(_previousWorkPoint);
    const Ref<CpnLocation> to = Model().GetLocation(action.Destination);
    const double moved = _movedDistance;
    const double rest = action.GoalValue - moved;
    // A leg of no length, or one whose end has no location, leaves the agent where it is.
    if (from && to && rest + moved != 0.0) {
        // Weights the two ends by the distance covered and the distance left: from 0 to 10 on a
        // leg of length 5, with 2 covered, this gives (2 * 10 + 3 * 0) / 5 = 4.
        _location->SetX(RoundHalfEven((moved * to->X() + rest * from->X()) / (rest + moved), 3));
        _location->SetY(RoundHalfEven((rest * from->Y() + moved * to->Y()) / (rest + moved), 3));
    }
    _executedTimes.Set(&action, GetExecutedTime(action) + elapsed);
    _evaluatedTime = time;
    Model().SetOutputStatusPlugInAgents(this);
    // For a move the current value is a distance; for a turn EvaluateAngle adds up seconds
    // instead.
    action.CurrentValue = _movedDistance;
}

void BasePlugInAgent::EvaluateAngle(double time)
{
    if (_evaluatedTime == time || !_currentAction || _currentAction->Worktime <= 0.0)
        return;
    AgentAction& action = *_currentAction;
    const double elapsed = time - _evaluatedTime;
    const double speed = _plugIn->GetRotatingSpeed(Model(), PremiseElement::WorkPoint());
    // The sign of the goal gives the direction, while the amount comes from speed and elapsed
    // time.
    _angle += action.GoalValue < 0.0 ? -speed * elapsed : speed * elapsed;
    _angle = RoundHalfEven(_angle);
    // Going 20 degrees on from 350 gives 370, which is brought back to 10; exactly 360 stays as it
    // is.
    if (_angle > FULL_TURN)
        _angle -= FULL_TURN;
    _evaluatedTime = time;
    Model().SetOutputStatusPlugInAgents(this);
    _executedTimes.Set(&action, GetExecutedTime(action) + elapsed);
    action.CurrentValue += elapsed;
}

// ---- Arrival

void BasePlugInAgent::endMoveAgentAction(double time)
{
    if (_agentType == engine::AgentType::Device) {
        // The last stretch is added and the repeat handlers run while the old work point and the
        // full distance still stand.
        EvaluateLocation(time);
        InvokeRepeatEvent(Model(), time);
    }
    // Comes before the turn is put in, because the turning speed is asked for at the new work
    // point.
    UpdateWorkPoint(_currentAction->Destination);
    // The finished leg is still first; a turn goes in front of the next one.
    if (_actionSchedule.Count() > 1)
        insertRotatingActionIfRequired(1);
    updateBasePlugInAgentOnNode(PremiseElement::WorkPoint());
    Model().RemoveFromMoveBasePlugInAgents(this);
    _plugIn->NodeOrPortArrived(Model(), time);
    // Cleared only now that nothing above needs it any more; the next leg adds to it from zero.
    _movedDistance = 0.0;
}

void BasePlugInAgent::waitUntilArrivedAtDestination(CpnTransition& transition)
{
    const Ptr<AgentNode> node = Model().GetPlugInAgentNode(*this, _currentAction->Destination);
    // Without a node or a place to arrive at, nothing is registered.
    if (!node || !node->Place())
        return;
    // Any transition that puts tokens into the node's place may be the one that brings the agent
    // in, so the waiting transition is evaluated after each of them.
    for (const auto& [name, arc] : node->Place()->InArcs())
        arc->Transition()->EvaluateAfterFiring(transition);
}

} // namespace quorvik::engine
