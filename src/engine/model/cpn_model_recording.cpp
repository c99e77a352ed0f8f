// The hooks through which the elements report what happens to them.
#include "engine/model/cpn_model.h"

#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/orders/order_work_plan.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_info.h"
#include "engine/elements/records/cost_calc_data.h"
#include "engine/elements/transport/devices/device_command.h"
#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/elements/transport/paths/port.h"
#include "engine/kernel/cpn_token.h"
#include "models/results/rendering_result.h"

namespace quorvik::engine {

using models::ExecMode;

// Turns what stations, work units and tokens report into activity logs, cost data, production
// counts and material flow records. The ExecMode flags decide through Collects whether cost and
// flow data are kept, while activity logs depend on IsActivityStatusLogged. Status changes reach
// the placements of a process, largely by way of logActivityStatus. For the material flow, output
// times are stamped on the parts first, product tokens are then picked as targets, and records
// made from them are filed in the result by layout.
bool CpnModel::IsRequiredMaterialFlowLog() const
{
    return Collects(ExecMode::MaterialFlowLogOfFirstPartOfLot | ExecMode::MaterialFlowLogOfAll | ExecMode::LeadTimes);
}

bool CpnModel::KeepsPartAncestry() const
{
    // Any agent, function unit, controller or manager of the plug-in side counts, as does the
    // shared manager alone. Ancestry is then kept whatever the collected results are, and likewise
    // while there is no result object.
    const bool hasPlugIns = !_basePlugInAgents.IsEmpty() || !_basePlugInFunctionUnits.IsEmpty() ||
                            !_baseAgentControllers.IsEmpty() || !_baseAgents.IsEmpty() || !_agentManagers.IsEmpty() ||
                            _agentManager;
    return !_result || hasPlugIns || IsRequiredMaterialFlowLog() ||
           Collects(ExecMode::MaterialFlowLogOfAll | ExecMode::ProductionOrderStartEndTime | ExecMode::LeadTimes);
}

bool CpnModel::isRequiredStatisticalData() const
{
    return Collects(ExecMode::Products | ExecMode::Productions | ExecMode::Inventories |
                    ExecMode::ParametersOfPlugInAgent | ExecMode::Cost);
}

bool CpnModel::IsActivityStatusLogged(const Station& station, double time) const
{
    const auto parameters = ActivityStatusLogParameters();
    // Without parameters nothing is logged; with them the answer can differ by station and by
    // time, so it has to be asked again at every change.
    return parameters && parameters->IsTarget(station, time);
}

void CpnModel::logActivityStatus(Station& station, Symbol processId, StaStatusCode status, WaitReasonCode reason,
                                 double time, Ptr<Placement> skipped)
{
    // An id without a process, or a process without placements at this station, leaves the logs
    // untouched.
    const Ptr<PbomNode> node = Pbom().Item(processId);
    const auto placements = node ? node->GetPlacements(station) : nullptr;
    if (!placements)
        return;
    for (const Ptr<Placement> placement : *placements) {
        // With no placement to skip the pointer is null and every placement in the list gets the
        // entry.
        if (placement != skipped)
            placement->AddActivityStatusLogs(status, reason, {}, time);
    }
}

void CpnModel::makeOtherActivitiesInfeasible(Station& station, Ptr<WorkUnit> unit, Symbol processId, double time)
{
    // Leaves early when the station reports an idling work unit, since its other activities could
    // still start, and when it has no more than one work unit.
    if (station.HasIdlingWorkUnit(unit) || station.WorkUnits().Count() <= 1)
        return;
    const auto processIds = Pbom().InquireRelatedProcesses(station);
    if (!processIds)
        return;
    for (const Symbol other : *processIds) {
        // The process that causes the change is left out, so that its own entry is not replaced by
        // a waiting one.
        if (other != processId)
            logActivityStatus(station, other, StaStatusCode::WaitingSelect, WaitReasonCode::ExecutingOtherActivities,
                              time);
    }
}

void CpnModel::TryUpdateActivityStatusLogToWorking(Station& station, Ptr<WorkUnit> unit, const WorkInfo& work,
                                                   double time)
{
    // A work that names no placement has no activity to log.
    if (!work.Place || !IsActivityStatusLogged(station, time))
        return;
    work.Place->AddActivityStatusLogs(StaStatusCode::Executing, WaitReasonCode::NA, {}, time);
    makeOtherActivitiesInfeasible(station, unit, {}, time);
}

void CpnModel::TryUpdateActivityStatusLogToMaintenance(Station& station, Ptr<WorkUnit> unit, StaStatusCode status,
                                                       const IncidentalProcess& process, double time)
{
    if (!IsActivityStatusLogged(station, time))
        return;
    // Maintenance is logged under the parent process, because an incidental process is not the one
    // whose placements carry the log.
    logActivityStatus(station, process.ParentProcess, status, WaitReasonCode::NA, time);
    makeOtherActivitiesInfeasible(station, unit, process.ParentProcess, time);
}

void CpnModel::TryUpdateActivityStatusLogToWaiting(Station& station, Symbol processId, Ptr<Placement> /*placement*/,
                                                   StaStatusCode status, WaitReasonCode reason, double time)
{
    if (!IsActivityStatusLogged(station, time))
        return;
    // An incidental process is replaced by its parent before logging; an ordinary id is used
    // unchanged. The overload that takes no placement omits this step and expects the id of an
    // ordinary process.
    const Ptr<IncidentalProcess> incidental = Pbom().InquireIncProcess(processId);
    logActivityStatus(station, incidental ? incidental->ParentProcess : processId, status, reason, time);
}

void CpnModel::TryUpdateActivityStatusLogToWaiting(Station& station, Symbol processId, StaStatusCode status,
                                                   WaitReasonCode reason, double time)
{
    if (IsActivityStatusLogged(station, time))
        logActivityStatus(station, processId, status, reason, time);
}

void CpnModel::TryUpdateActivityStatusLogToWaiting(Station& station, Ptr<OrderWorkPlan> plan, StaStatusCode status,
                                                   WaitReasonCode reason, double time)
{
    // Work without an order plan has no placements to mark, so a null plan is accepted.
    if (!plan || !IsActivityStatusLogged(station, time))
        return;
    for (const auto& [node, placements] : plan->ProcessTable()) {
        for (const Ptr<Placement> placement : placements)
            placement->AddActivityStatusLogs(status, reason, {}, time);
    }
}

void CpnModel::updateRelatedActivitiesStatusLog(Station& station, double time, StaStatusCode status,
                                                WaitReasonCode reason, Ptr<Placement> skipped)
{
    // The related processes are looked up only when the station is logged at this time; otherwise
    // the null pointer ends the method below.
    const auto processIds = IsActivityStatusLogged(station, time) ? Pbom().InquireRelatedProcesses(station) : nullptr;
    if (!processIds)
        return;
    for (const Symbol processId : *processIds)
        logActivityStatus(station, processId, status, reason, time, skipped);
}

void CpnModel::OutputIndirectCostData(CpnToken& token, double time, CostPhase phase, Symbol element)
{
    // A time exactly at the end of the period still counts, and later times are dropped.
    if (Collects(ExecMode::Cost) && time <= Period())
        _costData->SetIndirectTime(token, time, phase, element);
}

void CpnModel::OutputProductCostData(Symbol processId, Symbol elementId, Ptr<const WorkInfo> work,
                                     StationStatusCode status, double endTime, double startTime)
{
    // The end time decides: a work that starts within the period but ends after it is left out
    // whole, not cut at the limit.
    if (!Collects(ExecMode::Cost) || endTime > Period() || status != StationStatusCode::Working)
        return;
    // The pieces that the work made, as its process counts them: a work on an order's whole batch makes the pieces
    // of all of its executions, and one that does a share of an execution only that share.
    int pieces = 0;
    if (work && work->OutputParts) {
        // Each part's count is truncated before it is added. Counts of 2.7 and 1.6 give 2 + 1 = 3,
        // where truncating their sum would give 4.
        for (const Ref<Part>& part : *work->OutputParts)
            pieces += TruncateToInt(PbomNode::OutputCountOf(*part, work->ProcessRate, IsBatchProcessingForEachOrder()));
    }
    // Recorded even with zero pieces, so the working time of the element is not lost when the work
    // names no output.
    _costData->SetStationProperty(processId, elementId, endTime - startTime, pieces);
}

void CpnModel::CountUpProductProduction(Symbol processId, int orderIndex, double time, int quantity)
{
    // A process need not have a product; the order's production is counted in either case.
    if (const Ptr<Product> product = Pbom().InquireProcessProduct(processId))
        product->AddProduction(time, quantity);
    Plan().CountUpOrderProduction(orderIndex, time, quantity);
    // The loading plan is kept by order id, so an index that leads to no id adds nothing to it.
    if (const Symbol orderId = Plan().InquireOrderId(orderIndex); !orderId.IsEmpty())
        _loadPlan->CountUpProduction(orderId, quantity);
}

void CpnModel::SaveProductMaterialFlow(CpnToken& token)
{
    // The token must carry a part, as the reference is taken without a test; SetPartOutHistory by
    // contrast passes over tokens without one.
    const PartInfo& part = *token.PartItem();
    if (!part.HasHistory())
        return;
    // The first-part mode adds a condition of its own: the part's previous process and order must
    // mark the start of a lot. The other three modes take every product that has a history.
    const bool isLogged =
        Collects(ExecMode::MaterialFlowLogOfAll | ExecMode::ProductionOrderStartEndTime | ExecMode::LeadTimes) ||
        (Collects(ExecMode::MaterialFlowLogOfFirstPartOfLot) &&
         _engBom->IsLotStartProduction(part.PreProcess(), part.OrderIndex()));
    // The token's own reference is stored, not a copy, so the history can still be read from it
    // when the targets are worked through.
    if (isLogged)
        _flowTargets.Add(token.SelfRef());
}

void CpnModel::SetPartOutHistory(const List<Ref<CpnToken>>& tokens, double time)
{
    if (!IsRequiredMaterialFlowLog())
        return;
    for (const Ref<CpnToken>& token : tokens) {
        if (const Ref<PartInfo>& part = token->PartItem())
            part->AddOutputHistory(time);
    }
}

void CpnModel::AddFlowLog(int personalId, SlotMap<Symbol, models::PartFlowLog> recordsByLayout)
{
    // The map is taken by value so that its records can be moved out. They are added behind those
    // already filed for the same layout and personal id, which keeps earlier records in place; a
    // result object must exist.
    for (auto& [layoutId, record] : recordsByLayout)
        _result->FlowLogs.GetOrAdd(layoutId).GetOrAdd(personalId).push_back(std::move(record));
}

Symbol CpnModel::GetOutputId(Symbol id) const
{
    if (id.IsEmpty())
        return ""_sym;
    // A station is tried before a port and a port before a path node, so an id used by more than
    // one of them resolves in that order. An id found nowhere gives the same result as an empty
    // one.
    if (const Ptr<Station> station = GetStation(id))
        return station->OutputId();
    if (const Ptr<Port> port = GetPort(id))
        return port->OutputId();
    const Ptr<GraphNode> node = GetPathNode(nullptr, id);
    return node ? node->OutputId() : ""_sym;
}

std::string CpnModel::CreateRouteString(const List<Ref<DeviceCommand>>& commands) const
{
    std::string route = "The TransportActivity : ";
    std::string_view separator;
    for (const Ref<DeviceCommand>& command : commands) {
        // The exchange returns the old separator and sets the arrow for the next round, so the
        // first place has nothing before it and the last nothing behind it.
        route += std::exchange(separator, "->");
        const Symbol placeId = command->WorkPlaceId();
        // A station's id is never looked up as a port. A port P1 owned by a station named S1,
        // followed by a station S2, reads "S1.P1->S2" after the heading; a port without an owner
        // appears by its id alone.
        const Ptr<Port> port = GetStation(placeId) ? nullptr : GetPort(placeId);
        if (port && port->Owner())
            route += port->Owner()->Name().Text() + '.';
        route += placeId.Text();
    }
    return route;
}

} // namespace quorvik::engine
