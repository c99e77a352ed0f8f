/*
 * Keeps the processes one order needs from a station, each with its candidate placements, an
 * option and a completed flag, and answers whether work on them may begin. SetProcess fills the
 * tables, which are keyed by process node and have to agree on their keys. The queries then walk
 * the process table and ask the order about stations in charge, or the placements about whether
 * they can run. For use outside the model the tables can be read by process id, and Clone finds
 * the matching nodes, placements and order in another model.
 */
#include "engine/elements/production/orders/order_work_plan.h"

#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

template <class Value>
SlotMap<Symbol, Value> byProcessId(const SlotMap<Ptr<PbomNode>, Value>& table)
{
    SlotMap<Symbol, Value> byId;
    for (const auto& [node, value] : table)
        byId.Set(node->Id(), value);
    return byId;
}

/// The placement of the copied node that stands where this one does in its own node.
Ptr<Placement> counterpartOf(const Placement& placement, const PbomNode& node, const PbomNode& copiedNode,
                             CpnModel& copyModel)
{
    // Placements are matched by position within one station's list: the third here, at position 2,
    // gives the third there. Both nodes must therefore list that station's placements in the same
    // order.
    const int position = node.GetPlacements(placement.Station)->IndexOf(&placement);
    return (*copiedNode.GetPlacements(copyModel.GetStation(placement.Station->Id())))[position];
}

} // namespace

int OrderWorkPlan::OrderIndex() const
{
    return _order ? _order->Position() : -1;
}

void OrderWorkPlan::SetProcess(PbomNode& node, List<Ptr<Placement>> placements, Symbol option)
{
    _processTable.Set(node, std::move(placements));
    // Gives every planned process an entry, which IsCompletedProcess relies on when it looks the
    // node up. Planning a process again also resets its flag.
    _completedTable.Set(node, false);
    if (!option.IsEmpty())
        _optionTable.Set(node, option);
}

Ptr<Placement> OrderWorkPlan::FirstPlacement() const
{
    // Processes planned with an empty placement list are passed over, so null means that no
    // process has a placement.
    for (const auto& [node, placements] : _processTable) {
        if (!placements.IsEmpty())
            return placements.front();
    }
    return nullptr;
}

SlotMap<Symbol, List<Symbol>> OrderWorkPlan::ProcessIdTable() const
{
    SlotMap<Symbol, List<Symbol>> stationIdsOfProcess;
    for (const auto& [node, placements] : _processTable) {
        // Added before the placements are read, so a process without any still appears, with an
        // empty list.
        List<Symbol>& stationIds = stationIdsOfProcess.GetOrAdd(node->Id());
        for (const Ptr<Placement>& placement : placements)
            stationIds.push_back(placement->Station->Id());
    }
    return stationIdsOfProcess;
}

SlotMap<Symbol, Symbol> OrderWorkPlan::OptionIdTable() const
{
    return byProcessId(_optionTable);
}

SlotMap<Symbol, bool> OrderWorkPlan::CompletedIdTable() const
{
    return byProcessId(_completedTable);
}

bool OrderWorkPlan::IsCompletedAllChargeProcesses(Ptr<Station> station) const
{
    // A plan whose order did not come along into this run's order book has nothing in anyone's charge.
    if (!_order)
        return false;
    return std::any_of(_processTable.begin(), _processTable.end(), [&](const auto& entry) {
        return _order->IsChargeStation(entry.first->Id(), station) && !IsCompletedProcess(entry.first);
    });
}

// Counts completed processes too, unlike IsCompletedAllChargeProcesses, whose false alone does not
// tell whether the station has any charge here.
bool OrderWorkPlan::HasChargeProcess(Ptr<Station> station) const
{
    if (!_order)
        return false;
    return std::any_of(_processTable.begin(), _processTable.end(),
                       [&](const auto& entry) { return _order->IsChargeStation(entry.first->Id(), station); });
}

// With a start of 100 and set-ups of 10 and 30, the unit may begin from 90 or 70. At 60 the answer
// is false and nextTime is 70; at 75 the second placement makes it true. Use nextTime only after
// false: a true answer may leave it untouched or partly worked out.
bool OrderWorkPlan::IsInScheduledTime(double now, WorkUnit& unit, Symbol /*preProcessId*/, double& nextTime) const
{
    if (IsInScheduledTime(now))
        return true;

    // Stays the answer if every placement is skipped below, since the unit then gets no head
    // start.
    nextTime = _startTime;
    for (const auto& [node, placements] : _processTable) {
        for (const Ptr<Placement>& placement : placements) {
            if (!placement->IsSatisfyActivation())
                continue;
            const double setupStart = _startTime - unit.CalcSummaryToolingActsTime(*placement, false);
            // The end of a prohibited band releases the toolings, which would undo a set-up begun before it.
            if (unit.Owner()->HasWorkProhibitedTimeFinishTime(setupStart, _startTime))
                continue;
            if (now >= setupStart)
                return true;
            nextTime = std::min(nextTime, setupStart);
        }
    }
    return false;
}

Ptr<Placement> OrderWorkPlan::GetEnablePlace(PbomNode& node, double now, double breakTime, WaitReasonCode& reason) const
{
    if (const auto placements = _processTable.Find(node)) {
        for (const Ptr<Placement>& placement : *placements) {
            if (placement->IsEnableExecute(now, breakTime, node.Id(), OrderIndex(), reason))
                return placement;
        }
    }
    return nullptr;
}

Ref<OrderWorkPlan> OrderWorkPlan::Clone(CpnModel& copyModel) const
{
    const BRBOM& bom = copyModel.EngineeringBom();
    Ref<OrderWorkPlan> copy = MakeRef<OrderWorkPlan>(_startTime, bom.GetPrdInstruction(OrderIndex()));
    copy->_isCompleted = _isCompleted;

    for (const auto& [node, placements] : _processTable) {
        PbomNode& copiedNode = *bom.GetProcessbomNode(node->Id());
        List<Ptr<Placement>> copiedPlacements;
        for (const Ptr<Placement>& placement : placements)
            copiedPlacements.push_back(counterpartOf(*placement, *node, copiedNode, copyModel));
        copy->SetProcess(copiedNode, std::move(copiedPlacements), _optionTable.ValueOr(node));
        // Has to follow SetProcess, which marks the process as not completed.
        copy->SetCompletedProcess(copiedNode, IsCompletedProcess(node));
    }
    return copy;
}

} // namespace quorvik::engine
