/*
 * Turns the planned work into what the stations run on: allowed start times, process sequences,
 * schedule entries, and which station is in charge of an order's process. Each work plan is
 * matched to an order, checked against the stations already in charge, and entered in its
 * station's schedule. Orders with a process that went to a second station are gathered in a
 * RechargeTable. That table is read only after the last plan, because a later plan can still take
 * a process away from its single station.
 */
#include "engine/convert/orders/station_schedules.h"

#include "base/number_text.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine::convert {

namespace {

/// The order that a work plan is for; none when there is no such order.
Ptr<PrdInstruction> orderOfPlan(const BRBOM& book, const SlotMap<Symbol, Ptr<PrdInstruction>>& keyedOrders,
                                const PlannedWork& work, const PbomNode& node)
{
    // The key is tried first, then the index, then the next unscheduled order. A key is known only
    // once an earlier plan with it has been entered, so the first plan of a key falls through to
    // the index or to the next unscheduled order. The caller still has to compare the order's
    // product with the node's.
    const WorkPlanItem& plan = work.Plan;
    if (!plan.Key.IsEmpty()) {
        if (const Ptr<const Ptr<PrdInstruction>> keyed = keyedOrders.Find(plan.Key))
            return *keyed;
    }
    if (!plan.OrderIndex.empty()) {
        // Not a whole number: the project cannot be converted.
        return book.GetPrdInstruction(ParseInt(plan.OrderIndex));
    }
    return book.GetPlanNextUnscheduledOrder(node.Product(), work.ProcessId, work.Place->Station);
}

/// Whether the station may take the work plan's process of the order, and which station is in charge of it then.
bool takeCharge(PrdInstruction& order, PbomNode& node, Symbol processId, Ptr<Station> station, RechargeTable& recharged)
{
    // A process that the order itself fixes to a station is never recharged: a plan for it at
    // another station is refused, and the charges stay as they are.
    if (order.DefinedProcId() == processId)
        return station == order.DefinedStation();
    // Tested before the charge stations, because a process in this table has had its charges
    // cleared. With plans at stations A, B and C for one process, A takes charge, B clears the
    // charge, and C ends here instead of being handled as the first station.
    if (const Ptr<const SlotSet<Ptr<PbomNode>>> nodes = recharged.Find(&order); nodes && nodes->Contains(&node))
        return true;
    if (!order.HasChargeStations(processId)) {
        order.SetChargeStations(processId, station);
        return true;
    }
    if (order.IsChargeStation(processId, station))
        return true;
    // Another station has the process of this order already: from now on neither of them is in charge alone.
    order.ClearChargeStations(processId);
    recharged.GetOrAdd(&order).Add(&node);
    return true;
}

} // namespace

void createCanStartWorkingTimesOfStations(Conversion& conversion)
{
    CpnModel& model = conversion.Model;
    for (const auto& entry : model.WorkStations())
        entry.second->CreateCanStartWorkingTimes();
    for (const auto& entry : model.StationSets())
        entry.second->CreateCanStartWorkingTimes();
}

void setStationSequence(Conversion& conversion)
{
    // All sequences are handed over before the first check below, since one station can receive
    // acts from several processes. An act whose station id is neither a work station nor a station
    // set is passed over.
    CpnModel& model = conversion.Model;
    for (const auto& [processId, acts] : conversion.SequenceActs) {
        for (const SequenceAct& act : acts) {
            if (const Ptr<WorkStation> station = model.WorkStations().ValueOr(act.StationId))
                station->SetProcSequence(processId, *act.Place, act.Keys);
            else if (const Ptr<StationSet> stationSet = model.StationSets().ValueOr(act.StationId))
                stationSet->SetProcSequence(processId, *act.Place, act.Keys);
        }
    }
    for (const auto& entry : model.WorkStations()) {
        entry.second->CheckSequencer();
        entry.second->ParseWorkUnitsSequencer();
    }
    for (const auto& entry : model.SyncStations()) {
        entry.second->CheckSequencer();
        entry.second->ParseWorkUnitsSequencer();
    }
    for (const auto& entry : model.StationSets()) {
        entry.second->CheckSequencer();
        entry.second->ParseStationSequencer();
    }
}

void createStationSchedule(Conversion& conversion)
{
    CpnModel& model = conversion.Model;
    BRBOM& book = model.EngineeringBom();
    SlotMap<Symbol, Ptr<PrdInstruction>> keyedOrders;
    RechargeTable recharged;
    for (const PlannedWork& work : conversion.WorkPlans) {
        const Ptr<PbomNode> node = book.GetProcessbomNode(work.ProcessId);
        if (!node)
            continue;
        const Ptr<PrdInstruction> order = orderOfPlan(book, keyedOrders, work, *node);
        // The order may come from a key or index in the plan, which need not fit the process, so a
        // plan for another product is dropped here.
        if (!order || order->ProductName() != node->Product())
            continue;
        const Ptr<Station> station = work.Place->Station;
        if (!takeCharge(*order, *node, work.ProcessId, station, recharged))
            continue;
        station->InsertWorkPlanToSchedule(work.Plan.StartTime, *order, *node, work.Place, work.Plan.Option);
        // The key is bound only after the plan is entered, so a refused plan does not decide which
        // order later plans with the same key get.
        if (!work.Plan.Key.IsEmpty())
            keyedOrders.Set(work.Plan.Key, order);
    }
    correctPrdInstructionChargeStations(conversion, recharged);
    // Comes last, when both the entries and the charges are settled.
    for (const auto& entry : model.WorkStations())
        entry.second->RecreateSchedule();
}

void correctPrdInstructionChargeStations(Conversion& conversion, const RechargeTable& recharged)
{
    const BRBOM& book = conversion.Model.EngineeringBom();
    for (const auto& entry : recharged) {
        PrdInstruction& order = *entry.first;
        // Charging the following processes changes the table that is walked.
        const List<std::pair<Symbol, List<Ptr<Station>>>> charges = [&] {
            List<std::pair<Symbol, List<Ptr<Station>>>> copied;
            for (const auto& [processId, stations] : order.TargetStations())
                copied.push_back({processId, List<Ptr<Station>>(stations->begin(), stations->end())});
            return copied;
        }();
        for (const auto& [processId, stations] : charges) {
            // Only a process with exactly one station hands it on. One that was cleared has none
            // and one shared by two stations has no single station to pass along, so both are
            // skipped.
            if (stations.Count() != 1)
                continue;
            const Ptr<Station> station = stations.front();
            const Ptr<PbomNode> node = book.GetProcessbomNode(processId);
            if (!node)
                continue;
            // Walks a copy, so that charging a following process cannot disturb the loop.
            for (const Symbol next : List<Symbol>(node->NextProcIds()))
                station->SetContinuousProcessChargeStation(next, order);
            const Ptr<PbomNode> again = book.GetProcessbomNode(processId);
            for (const Symbol next : List<Symbol>(again->NextDiffProcIds().begin(), again->NextDiffProcIds().end()))
                station->SetContinuousProcessChargeStation(next, order);
        }
    }
}

} // namespace quorvik::engine::convert
