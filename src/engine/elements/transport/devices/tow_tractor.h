#pragma once

#include "engine/elements/transport/devices/device.h"

namespace quorvik::engine {

class GraphElement;

/// A vehicle that shares the roads with others of its kind.
///
/// It keeps its distance to the vehicle ahead, and enters a stretch of two-way arcs only when the stretch is empty and
/// it can stop at the far end. Its move is woken at every segment end, at every moment it would run into another, and
/// whenever the vehicle ahead changes pace; each time it works out anew how to go on.
class TowTractor : public Device
{
public:
    /// `speed` is in metres per second.
    TowTractor(Symbol id, Symbol name, Symbol outputId, double width, double length, double x, double y, double speed,
               Ptr<engine::AgentInfo> agentInfo, CpnModel& model);
    TowTractor(const TowTractor& source, CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken);

    /// `agentInfo` and `deviceToken` are the new model's. CloneTargetActivities completes the clone.
    Ptr<TowTractor> Clone(CpnModel& model, Ptr<engine::AgentInfo> agentInfo, CpnToken& deviceToken) const;

    CpnGuardCode MoveGuard(CpnTransition& transition, double now) override;
    CpnGuardCode PostMoveGuard(CpnTransition& transition, double now) override;
    void EvaluateLocation(double now) override;

    /// 0 while it stands.
    double ActualSpeed() const { return _actualSpeed; }
    void SetActualSpeed(double speed) { _actualSpeed = speed; }
    /// The time that the rest of the segment takes at a speed; 0 unless the speed is positive.
    double MovingDelay(double speed) const;
    /// Takes on the pace of the vehicle ahead, and tells how long the rest of the segment then takes.
    double GetArrivalTime(const TowTractor& front);
    /// The time until its move is next woken.
    double GetFiringMoveTransitionTime(double now) const;
    /// Whether it is parked in one of a node's waiting places, out of the way.
    bool IsOnEnableWaitNode() const;
    /// Leaves the queues of all the nodes and arcs that it waits for.
    void ClearMoveWaitTargets();
    /// The nodes whose vehicles it waits for, while it stands on its way.
    const SlotSet<Symbol>& WaitNodes() const { return _waitNodes; }

private:
    bool ArrivedAtDistination(double now);
    double tryToSetOff(double now);
    void stand(double now);
    CpnGuardCode queueBehind(TowTractor& front, CpnTransition& transition, double now, bool justArrived);
    CpnGuardCode follow(TowTractor& front, CpnTransition& transition, double now);

    Ptr<TowTractor> vehicleAhead(double now);
    double gapTo(const TowTractor& front) const;
    bool isJammingDevice(const TowTractor& front, double& wait) const;
    double getNextMoveEventTime(Ptr<const TowTractor> front, double now);
    double calculateCollisionTime(const TowTractor& front, double now) const;

    bool isRequiredWaitOnNode();
    bool IsEnablePassThroughPath(int& reserveEnd);
    void SetReservedDeviceToNode(int reserveEnd);
    void waitUntilChangePathStatus();
    List<Ptr<GraphElement>> awaitedElements() const;

    /// On the current segment.
    double _movedDistance = 0.0;
    double _actualSpeed = 0.0;
    SlotSet<Ptr<GraphArc>> _waitArcs;
    SlotSet<Symbol> _waitNodes;
};

} // namespace quorvik::engine
