/*
 * Drives a device along the polyline of its move operation, one segment at a time within a single
 * firing of the move transition. MoveGuard enters the first segment; PostMoveGuard closes a
 * segment and, short of the last point, enters the next and sets a new firing time instead of
 * finishing. ViaPoint and EnterSegTime describe the segment under way, and the position is
 * interpolated from them. _currentArcs remembers the graph arcs that the device has to give up
 * later.
 */
#include "engine/elements/transport/devices/device.h"

#include "base/rounding.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/elements/transport/devices/operation.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

namespace {

constexpr int POSITION_DECIMALS = 3;

} // namespace

CpnGuardCode Device::MoveGuard(CpnTransition& transition, double now)
{
    if (!CanPassDeviceToken(transition))
        return CpnGuardCode::DisableStartFiring;

    // The token is passed once for the whole trip, so PostMoveGuard, unlike the post-guards of
    // loading and unloading, does not pass it.
    PassDeviceToken(transition);
    _moveOperation = _task.Cast<MoveViaOperation>();
    _moveOperation->ViaPoint = 0;
    _moveOperation->EnterSegTime = now;
    enterSegment(now, true);
    return StartFiringFor(transition, now, _moveOperation->MovingDelay());
}

CpnGuardCode Device::PostMoveGuard(CpnTransition& transition, double now)
{
    // The position comes first: it is worked out from ViaPoint and EnterSegTime, which
    // reachNextPoint then moves on to the next segment.
    EvaluateLocation(now);
    reachNextPoint(now);
    if (!_moveOperation->IsAtLastPoint()) {
        enterSegment(now, true);
        transition.SetFiringTime(now, _moveOperation->MovingDelay());
        return CpnGuardCode::DisableFinishFiring2;
    }
    updateDeviceOnNode(WorkPoint(), true);
    endMove(now);
    return CpnGuardCode::EnableFinishFiring;
}

void Device::WaitUntilStopMoving(CpnTransition& waiter)
{
    MoveTransition()->WaitEvaluateFiring(waiter);
}

void Device::enterSegment(double now, bool updateArc)
{
    // WorkPoint still names the node being left, where the device's waiting entry is removed;
    // clearing it before this call would leave that entry behind.
    updateDeviceOnArc(_moveOperation->GetPathArc(), WorkPoint(), updateArc);
    SetWorkPoint(""_sym);
    StartMoving(now);
}

void Device::reachNextPoint(double now)
{
    ++_moveOperation->ViaPoint;
    _moveOperation->EnterSegTime = now;
    SetWorkPoint(_moveOperation->GetCurrViaPoint());
}

// Takes over the last point itself, so that no rounding from the interpolation stays in the
// position.
void Device::endMove(double now)
{
    *_loc = *_moveOperation->Polyline.Last();
    StartIdling(now);
    _moveOperation = nullptr;
    _angle = 0.0;
    Model().RemoveMoveDevices(*_deviceToken);
}

// ---- Position and heading

void Device::EvaluateLocation(double now)
{
    if (!IsMoving() || now == _loc_time || !_moveOperation)
        return;
    const double elapsed = now - _moveOperation->EnterSegTime;
    if (elapsed <= 0)
        return;
    locateOnSegment(elapsed, _moveOperation->MovingDelay() - elapsed);
    _loc_time = now;
}

// Weights each end by the time to the other: from X 2 to X 10, with 3 behind and 1 ahead, gives (2
// * 1 + 10 * 3) / 4 = 8. It reads the point after ViaPoint, so it must not run at the last one.
void Device::locateOnSegment(double behind, double ahead)
{
    const CpnLocation& from = *_moveOperation->Polyline[_moveOperation->ViaPoint];
    const CpnLocation& to = *_moveOperation->Polyline[_moveOperation->ViaPoint + 1];
    const double whole = ahead + behind;
    const auto between = [&](double start, double end) {
        return RoundHalfEven(whole == 0 ? end : (start * ahead + end * behind) / whole, POSITION_DECIMALS);
    };
    *_loc = CpnLocation(between(from.X(), to.X()), between(from.Y(), to.Y()));
    Model().SetOutputStatusDevices(*this);
}

void Device::updateAngle()
{
    _angle = _moveOperation->GetAngle();
}

// ---- What the device occupies

void Device::updateDeviceOnArc(Ptr<GraphArc> arc, Symbol nodeId, bool update)
{
    if (!update)
        return;
    updateAngle();
    // The old arcs go before the new one is taken, since this empties the whole of _currentArcs.
    removeOnArcIds();
    if (const Ptr<GraphNode> node = graphNode(nodeId)) {
        node->RemoveWaitDevice(Id());
        node->WakeupStandbyAgvsOfNode();
    }
    if (arc)
        occupyArc(*arc);
}

void Device::updateDeviceOnNode(Symbol nodeId, bool update)
{
    if (!update)
        return;
    removeOnArcIds();
    const Ptr<GraphNode> node = graphNode(nodeId);
    if (!node)
        return;
    // At a node the device is entered on the arcs that leave it as well as those that reach it.
    for (const auto& [neighbourId, way] : node->Nexts()) {
        if (way.Arc)
            occupyArc(*way.Arc);
    }
    for (const Ptr<GraphArc> arc : node->Prevs())
        occupyArc(*arc);
    node->ChangeToWaitingDevice(Id());
}

void Device::occupyArc(GraphArc& arc)
{
    arc.AddDevices(Id());
    _currentArcs.push_back(arc);
}

void Device::removeOnArcIds()
{
    for (const Ptr<GraphArc> arc : _currentArcs) {
        arc->WakeupStandbyAgvsOfArc();
        arc->RemoveDevices(Id());
    }
    _currentArcs.Clear();
}

} // namespace quorvik::engine
