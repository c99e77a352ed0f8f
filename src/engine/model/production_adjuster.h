#pragma once

#include "base/list.h"
#include "base/symbol.h"
#include "engine/kernel/kernel_fwd.h"

namespace quorvik::engine {

class PbomNode;
class WorkStation;

/// Limits how many works of a process a group of stations may start in each period.
class ProductionAdjuster
{
public:
    /// No `pbomNodes` limit every process; without a `targetProcessName` every work counts.
    ProductionAdjuster(SlotSet<Ptr<PbomNode>> pbomNodes, List<Ptr<WorkStation>> stations, double startTime,
                       double spanTime, int upperLimit, int execCount, CpnModel& model, Symbol targetProcessName);

    const List<Ptr<WorkStation>>& Stations() const { return _stations; }
    /// The start of the current period; before the first, when counting is to begin.
    double StartTime() const { return _startTime; }
    double SpanTime() const { return _spanTime; }

    /// Begins the first period with the works that are scheduled for it.
    void Initialize(double time);
    /// Begins a new period with the scheduled works and those under way, and lets held-back work start.
    void Update(double time);
    void IncreaseProduction(int count, Symbol processId);
    bool HasProductionCapacity(Symbol processId) const;
    /// How many more works may start. It is 0 for a process that is not limited, and below 0 for one over its limit.
    int GetProductionCapacity(Symbol processId) const;

    Ptr<ProductionAdjuster> Clone(CpnModel& model) const;

private:
    void beginPeriod(double time);
    void countScheduledWorks(WorkStation& station);
    void scheduleNextPeriod();
    Ptr<PbomNode> nodeOf(Symbol processId) const;
    bool counts(Symbol processId) const;
    bool limits(Symbol processId) const;

    SlotSet<Ptr<PbomNode>> _pbomNodes;
    List<Ptr<WorkStation>> _stations;
    double _startTime;
    double _spanTime;
    int _upperLimit;
    int _execCount;
    Ptr<CpnModel> _model;
    Symbol _targetProcessName;
};

} // namespace quorvik::engine
