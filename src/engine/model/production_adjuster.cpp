/*
 * Caps how much work is taken on within a repeating period of simulated time. Each period starts a
 * fresh count from the stations' executable plans, and from the second one on also from units
 * already at work; callers add to it as production goes on and ask whether room is left under the
 * upper limit. Initialize must run once to start the cycle, after which each Update books the
 * next.
 */
#include "engine/model/production_adjuster.h"

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

ProductionAdjuster::ProductionAdjuster(SlotSet<Ptr<PbomNode>> pbomNodes, List<Ptr<WorkStation>> stations,
                                       double startTime, double spanTime, int upperLimit, int execCount,
                                       CpnModel& model, Symbol targetProcessName)
    : _pbomNodes(std::move(pbomNodes)), _stations(std::move(stations)), _startTime(startTime), _spanTime(spanTime),
      _upperLimit(upperLimit), _execCount(execCount), _model(model), _targetProcessName(targetProcessName)
{
}

void ProductionAdjuster::Initialize(double time)
{
    beginPeriod(time);
    for (const Ptr<WorkStation> station : _stations)
        countScheduledWorks(*station);
    scheduleNextPeriod();
}

// The count is reset before anything is added, and work that runs across the boundary is entered
// again so that it takes up room in the new period too.
void ProductionAdjuster::Update(double time)
{
    beginPeriod(time);
    for (const Ptr<WorkStation> station : _stations) {
        countScheduledWorks(*station);
        for (const Ptr<WorkUnit> unit : station->WorkUnits()) {
            if (unit->IsWorkingOrWaitWorking(time, _pbomNodes))
                IncreaseProduction(1, unit->CurrentProcess());
            _model->QueueEvaluateTransition(*unit->SetProcessTransition());
        }
    }
    _model->QueueEvaluateTransition(*_model->TransTunnel().StartMovingTransition());
    scheduleNextPeriod();
}

void ProductionAdjuster::beginPeriod(double time)
{
    _startTime = time;
    _execCount = 0;
}

// Looks ahead to the end of the current period, so beginPeriod must have set the start: with start
// 100 and span 50 it asks for plans up to 150. A negative answer adds nothing instead of lowering
// the count.
void ProductionAdjuster::countScheduledWorks(WorkStation& station)
{
    _execCount += std::max(station.CountExecutableWorkPlans(_startTime + _spanTime, _pbomNodes), 0);
}

void ProductionAdjuster::scheduleNextPeriod()
{
    // The callback holds a bare `this`, so the adjuster must still exist when the period ends.
    _model->WaitUntil([this](double time) { Update(time); }, _startTime + _spanTime);
}

void ProductionAdjuster::IncreaseProduction(int count, Symbol processId)
{
    if (counts(processId))
        _execCount += count;
}

bool ProductionAdjuster::HasProductionCapacity(Symbol processId) const
{
    // With a limit of 10, a count of 9 leaves room and 10 does not; a process outside a non-empty
    // node set passes at any count.
    return _execCount < _upperLimit || !limits(processId);
}

int ProductionAdjuster::GetProductionCapacity(Symbol processId) const
{
    const int remaining = _upperLimit - _execCount;
    if (_pbomNodes.IsEmpty())
        return std::max(remaining, 0);
    return limits(processId) ? remaining : 0;
}

Ptr<PbomNode> ProductionAdjuster::nodeOf(Symbol processId) const
{
    return _model->Pbom().Item(processId);
}

bool ProductionAdjuster::counts(Symbol processId) const
{
    // Without a target name, every process adds to the count.
    if (_targetProcessName.IsEmpty())
        return true;
    const Ptr<PbomNode> node = nodeOf(processId);
    return node && node->Name() == _targetProcessName;
}

bool ProductionAdjuster::limits(Symbol processId) const
{
    return _pbomNodes.IsEmpty() || _pbomNodes.Contains(nodeOf(processId));
}

// Stations and nodes are looked up again by id in the target model, and those it lacks are
// dropped. The running period's start and count carry over, but no next Update is booked here.
Ptr<ProductionAdjuster> ProductionAdjuster::Clone(CpnModel& model) const
{
    List<Ptr<WorkStation>> stations;
    for (const Ptr<WorkStation> station : _stations) {
        if (const Ptr<WorkStation> copy = model.GetWorkStation(station->Id()))
            stations.push_back(copy);
    }
    SlotSet<Ptr<PbomNode>> nodes;
    for (const Ptr<PbomNode> node : _pbomNodes) {
        if (const Ptr<PbomNode> copy = model.Pbom().Item(node->Id()))
            nodes.Add(copy);
    }
    return model.Make<ProductionAdjuster>(std::move(nodes), std::move(stations), _startTime, _spanTime, _upperLimit,
                                          _execCount, model, _targetProcessName);
}

} // namespace quorvik::engine
