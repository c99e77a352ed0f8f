#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"

namespace quorvik::engine {

class CpnModel;
class PbomNode;
class Placement;
class PrdInstruction;
class Station;
class WorkUnit;
enum class WaitReasonCode;

/// The processes of one order that a station is scheduled to perform from a time on.
///
/// The schedule drops the plans it has served while work units still point at them, so whoever keeps one keeps a Ref.
class OrderWorkPlan : public RefCounted<OrderWorkPlan>
{
public:
    OrderWorkPlan(double startTime, Ptr<PrdInstruction> order) : _startTime(startTime), _order(order) {}

    /// The station has nothing more to do for this plan.
    bool IsCompleted() const { return _isCompleted; }
    void SetIsCompleted(bool isCompleted) { _isCompleted = isCompleted; }
    double StartTime() const { return _startTime; }
    Ptr<PrdInstruction> Order() const { return _order; }
    void SetOrder(Ptr<PrdInstruction> order) { _order = order; }
    /// The order's position in the order book; -1 without an order.
    int OrderIndex() const;

    /// For each process, the placements that may perform it.
    const SlotMap<Ptr<PbomNode>, List<Ptr<Placement>>>& ProcessTable() const { return _processTable; }
    const SlotMap<Ptr<PbomNode>, Symbol>& OptionTable() const { return _optionTable; }
    const SlotMap<Ptr<PbomNode>, bool>& CompletedTable() const { return _completedTable; }
    /// Plans the process, as not completed, on these placements. An empty option leaves an earlier one.
    void SetProcess(PbomNode& node, List<Ptr<Placement>> placements, Symbol option);
    bool IsCompletedProcess(Ptr<PbomNode> node) const { return _completedTable.At(node); }
    void SetCompletedProcess(Ptr<PbomNode> node, bool isCompleted) { _completedTable.Set(node, isCompleted); }
    Ptr<Placement> FirstPlacement() const;

    // The three tables by process id, with the ids of the stations for the placements.
    SlotMap<Symbol, List<Symbol>> ProcessIdTable() const;
    SlotMap<Symbol, Symbol> OptionIdTable() const;
    SlotMap<Symbol, bool> CompletedIdTable() const;

    /// The reverse of its name: true while a process in the station's charge is not completed.
    bool IsCompletedAllChargeProcesses(Ptr<Station> station) const;
    bool HasChargeProcess(Ptr<Station> station) const;

    bool IsInScheduledTime(double now) const { return now >= _startTime; }
    /// Whether the unit may begin, which it may ahead of the start by as long as its set-up takes. If not, `nextTime`
    /// tells when it may.
    bool IsInScheduledTime(double now, WorkUnit& unit, Symbol preProcessId, double& nextTime) const;
    /// The first placement of the process that may run now.
    Ptr<Placement> GetEnablePlace(PbomNode& node, double now, double breakTime, WaitReasonCode& reason) const;

    /// The other model must already have its bill of materials and its orders.
    Ref<OrderWorkPlan> Clone(CpnModel& copyModel) const;

private:
    bool _isCompleted = false;
    double _startTime;
    Ptr<PrdInstruction> _order;
    SlotMap<Ptr<PbomNode>, List<Ptr<Placement>>> _processTable;
    SlotMap<Ptr<PbomNode>, Symbol> _optionTable;
    SlotMap<Ptr<PbomNode>, bool> _completedTable;
};

} // namespace quorvik::engine
