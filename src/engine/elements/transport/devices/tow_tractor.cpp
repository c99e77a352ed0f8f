#include "engine/elements/transport/devices/tow_tractor.h"

#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/elements/transport/devices/operation.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <cmath>

namespace quorvik::engine {

namespace {

constexpr double AT_SEGMENT_END = 1e-6;
constexpr double JUST_TOUCHING = 0.001;
constexpr double NEGLIGIBLE_WAIT = 1e-6;
constexpr double SAME_EVENT_TIME = 1e-5;
constexpr double NEGLIGIBLE_FIRING_TIME = 1e-4;

} // namespace

TowTractor::TowTractor(Symbol id, Symbol name, Symbol outputId, double width, double length, double x, double y,
                       double speed, Ptr<engine::AgentInfo> agentInfo, CpnModel& model)
    : Device(id, name, outputId, speed, width, length, x, y, agentInfo, ElementType::TowTractor, model)
{
}

TowTractor::TowTractor(const TowTractor& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo,
                       CpnToken& deviceToken)
    : Device(source, model, agentInfo, deviceToken), _movedDistance(source._movedDistance),
      _actualSpeed(source._actualSpeed), _waitNodes(source._waitNodes)
{
    for (const Ptr<GraphArc> arc : source._waitArcs)
        _waitArcs.Add(pathGraph().GetArc(arc->Id()));
}

Ptr<TowTractor> TowTractor::Clone(CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken) const
{
    return model.Make<TowTractor>(*this, model, agentInfo, deviceToken);
}

// ---- Driving

/// The firing starts even when the way is blocked; it is the post-guard that does the waiting.
CpnGuardCode TowTractor::MoveGuard(CpnTransition& transition, double now)
{
    if (!CanPassDeviceToken(transition))
        return CpnGuardCode::DisableStartFiring;

    _moveOperation = _task.Cast<MoveViaOperation>();
    _moveOperation->ViaPoint = 0;
    _movedDistance = 0.0;
    _loc_time = now;
    _actualSpeed = 0.0;

    const double duration = isRequiredWaitOnNode() ? 0.0 : tryToSetOff(now);
    PassDeviceToken(transition);
    return StartFiringFor(transition, now, duration);
}

/// Returns the time until the tractor has to look again.
double TowTractor::tryToSetOff(double now)
{
    const Ptr<TowTractor> front = vehicleAhead(now);
    double wait = 0.0;
    if (front && isJammingDevice(*front, wait))
        return front->IsMoving() && wait <= NEGLIGIBLE_WAIT ? 0.0 : wait;

    const double duration = getNextMoveEventTime(front, now);
    _moveOperation->EnterSegTime = now;
    enterSegment(now, true);
    return duration;
}

CpnGuardCode TowTractor::PostMoveGuard(CpnTransition& transition, double now)
{
    EvaluateLocation(now);

    // A fast tractor may be left a little short of the end by the rounding of the clock, and what is left would take
    // it less time than the clock can tell apart: then it is there.
    const double left = std::abs(_moveOperation->GetDistance() - _movedDistance);
    const bool justArrived = left <= AT_SEGMENT_END || (_actualSpeed > 0 && left / _actualSpeed <= NEGLIGIBLE_WAIT);
    if (justArrived) {
        _actualSpeed = 0.0;
        _movedDistance = 0.0;
        reachNextPoint(now);
        if (ArrivedAtDistination(now)) {
            updateDeviceOnNode(WorkPoint(), true);
            return CpnGuardCode::EnableFinishFiring;
        }
        updateAngle();
    }

    if (isRequiredWaitOnNode()) {
        updateDeviceOnNode(WorkPoint(), justArrived);
        waitUntilChangePathStatus();
        stand(now);
        return CpnGuardCode::DisableFinishFiring1;
    }

    const Ptr<TowTractor> front = vehicleAhead(now);
    double wait = 0.0;
    if (!front || !isJammingDevice(*front, wait)) {
        const double duration = getNextMoveEventTime(front, now);
        transition.SetFiringTime(now, duration);
        enterSegment(now, duration > 0);
        return CpnGuardCode::DisableFinishFiring2;
    }
    if (!front->IsMoving())
        return queueBehind(*front, transition, now, justArrived);
    if (wait <= NEGLIGIBLE_WAIT)
        return follow(*front, transition, now);

    // The two overlap: let the other draw clear first.
    updateDeviceOnNode(WorkPoint(), justArrived);
    transition.SetFiringTime(now, wait);
    stand(now);
    return CpnGuardCode::DisableFinishFiring2;
}

bool TowTractor::ArrivedAtDistination(double now)
{
    if (!_moveOperation->IsAtLastPoint())
        return false;
    endMove(now);
    _loc_time = now;
    return true;
}

void TowTractor::stand(double now)
{
    _actualSpeed = 0.0;
    StartIdling(now);
    Model().RemoveMoveDevices(*_deviceToken);
}

CpnGuardCode TowTractor::queueBehind(TowTractor& front, CpnTransition& transition, double now, bool justArrived)
{
    if (WorkPoint().IsEmpty())
        updateDeviceOnArc(_moveOperation->GetPathArc(), WorkPoint(), justArrived);
    else
        updateDeviceOnNode(WorkPoint(), justArrived);

    if (front.WorkPoint().IsEmpty()) {
        transition.SetFiringTime(now, 0.0);
        front.WaitFinishFiringUntilStartStatus(transition, DeviceStatusCode::Moving);
    } else {
        _waitNodes.Add(front.WorkPoint());
        waitUntilChangePathStatus();
    }
    stand(now);
    return CpnGuardCode::DisableFinishFiring1;
}

/// Drives at the other's pace until the segment ends or the other is woken, whichever comes first.
CpnGuardCode TowTractor::follow(TowTractor& front, CpnTransition& transition, double now)
{
    const double untilSegmentEnd = GetArrivalTime(front);
    const double untilFrontIsWoken = front.GetFiringMoveTransitionTime(now);
    const bool frontIsFirst = untilFrontIsWoken - untilSegmentEnd < SAME_EVENT_TIME;

    transition.SetFiringTime(now, frontIsFirst ? untilFrontIsWoken : untilSegmentEnd);
    if (frontIsFirst)
        front.MoveTransition()->WaitEvaluateFiring(transition);
    enterSegment(now, true);
    return frontIsFirst ? CpnGuardCode::DisableFinishFiring1 : CpnGuardCode::DisableFinishFiring2;
}

void TowTractor::EvaluateLocation(double now)
{
    if (!IsMoving() || now == _loc_time)
        return;
    if (now > _moveOperation->EnterSegTime) {
        _movedDistance += (now - _loc_time) * _actualSpeed;
        locateOnSegment(_movedDistance, _moveOperation->GetDistance() - _movedDistance);
    }
    _loc_time = now;
    _angle = _moveOperation->GetAngle();
}

double TowTractor::MovingDelay(double speed) const
{
    return speed > 0 ? (_moveOperation->GetDistance() - _movedDistance) / speed : 0.0;
}

double TowTractor::GetFiringMoveTransitionTime(double now) const
{
    const CpnTransition& move = TransitionAt(TRANS_MOVE);
    const double left = move.StartTime() + move.FiringTime() - now;
    return std::abs(left) < NEGLIGIBLE_FIRING_TIME ? 0.0 : left;
}

// ---- The vehicle ahead

Ptr<TowTractor> TowTractor::vehicleAhead(double now)
{
    return Model().GetFrontAgv(_moveOperation->GetPathArc(), *this, now);
}

/// From bumper to bumper; negative when the two overlap.
double TowTractor::gapTo(const TowTractor& front) const
{
    return CpnLocation::Distance(*_loc, *front._loc) - (front._length + _length) * 0.5;
}

/// For an overlap, `wait` becomes the time that the other needs to draw clear, if it is under way.
bool TowTractor::isJammingDevice(const TowTractor& front, double& wait) const
{
    if (front.IsOnEnableWaitNode())
        return false;
    const double gap = gapTo(front);
    if (std::abs(gap) < JUST_TOUCHING)
        return true;
    if (gap >= 0)
        return false;
    if (front._actualSpeed > 0)
        wait = -gap / front._actualSpeed;
    return true;
}

bool TowTractor::IsOnEnableWaitNode() const
{
    const Ptr<GraphNode> node = graphNode(WorkPoint());
    return node && node->HasWaitCap() && node->CountEnableWaitCurrentSpace() >= 0;
}

double TowTractor::GetArrivalTime(const TowTractor& front)
{
    _actualSpeed = std::min(front._actualSpeed, _speed);
    return MovingDelay(_actualSpeed);
}

/// Goes to full speed, and tells how long that can last.
double TowTractor::getNextMoveEventTime(Ptr<const TowTractor> front, double now)
{
    const Ptr<GraphArc> arc = _moveOperation->GetPathArc();
    _actualSpeed = arc ? arc->LimitSpeed(_speed) : _speed;
    const double untilCollision = front ? calculateCollisionTime(*front, now) : 0.0;
    const double untilSegmentEnd = MovingDelay(_actualSpeed);
    return untilCollision > SAME_EVENT_TIME && untilCollision <= untilSegmentEnd ? untilCollision : untilSegmentEnd;
}

/// A moving vehicle's pace is known only until it is next woken. At speed 0 the answer is not finite.
double TowTractor::calculateCollisionTime(const TowTractor& front, double now) const
{
    const double paceKnownFor = front.IsMoving() ? front.GetFiringMoveTransitionTime(now) : 0.0;
    if (paceKnownFor <= NEGLIGIBLE_FIRING_TIME)
        return gapTo(front) / _actualSpeed;
    if (front._actualSpeed >= _actualSpeed)
        return paceKnownFor;
    return std::min(paceKnownFor, gapTo(front) / (_actualSpeed - front._actualSpeed));
}

// ---- Single-lane stretches

/// When the tractor may leave its node, this also reserves the nodes up to where it can next stop.
bool TowTractor::isRequiredWaitOnNode()
{
    if (!graphNode(WorkPoint()))
        return false;
    int reserveEnd = _moveOperation->ViaPoint + 2;
    if (!IsEnablePassThroughPath(reserveEnd))
        return true;
    SetReservedDeviceToNode(reserveEnd);
    return false;
}

/// Looks along the two-way arcs ahead. What stands in the way is noted in the wait sets; `reserveEnd` becomes the
/// index after the first point at which the tractor could stop.
bool TowTractor::IsEnablePassThroughPath(int& reserveEnd)
{
    const CpnPolyLine& line = _moveOperation->Polyline;
    bool isFree = true;
    for (int point = _moveOperation->ViaPoint + 1; point < line.Count(); ++point) {
        const Ptr<GraphArc> arc = line.CurrentArc(point);
        if (!arc)
            break;
        // Nobody comes the other way on a one-way arc, so its far end is a place to stop.
        if (!arc->BothDirection()) {
            reserveEnd = point + 1;
            break;
        }
        if (arc->HasOnAgv(Id())) {
            _waitArcs.Add(arc);
            return false;
        }

        const GraphNode& node = *graphNode(line.ViaPoints(point));
        const int freePlaces = node.CountEnableWaitReservedSpace();
        if (node.ContainsWaitTargetDevice(Id()) || freePlaces > 0) {
            reserveEnd = point + 1;
            break;
        }
        // A full waiting place is worth waiting for; a node without any only matters if others overfill it.
        if (freePlaces < 0 || node.HasWaitCap())
            _waitNodes.Add(node.Id());
        if (freePlaces < 0)
            isFree = false;
        if (point == line.Count() - 1 && node.HasWaitAgvs()) {
            _waitNodes.Add(node.Id());
            return false;
        }
    }

    if (isFree) {
        _waitArcs.Clear();
        _waitNodes.Clear();
    }
    return isFree;
}

void TowTractor::SetReservedDeviceToNode(int reserveEnd)
{
    for (int point = _moveOperation->ViaPoint + 1; point < reserveEnd; ++point) {
        if (const Ptr<GraphNode> node = graphNode(_moveOperation->Polyline.ViaPoints(point)))
            node->SetReservedDevice(Id());
    }
}

void TowTractor::waitUntilChangePathStatus()
{
    for (const Ptr<GraphElement> element : awaitedElements())
        element->SetToStandbyAgv(Id());
}

void TowTractor::ClearMoveWaitTargets()
{
    for (const Ptr<GraphElement> element : awaitedElements())
        element->RemoveStandbyAgv(Id());
    _waitArcs.Clear();
    _waitNodes.Clear();
}

List<Ptr<GraphElement>> TowTractor::awaitedElements() const
{
    List<Ptr<GraphElement>> elements(_waitArcs.begin(), _waitArcs.end());
    for (const Symbol nodeId : _waitNodes) {
        if (const Ptr<GraphNode> node = graphNode(nodeId))
            elements.push_back(node);
    }
    return elements;
}

} // namespace quorvik::engine
