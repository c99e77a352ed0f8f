// What decision plug-ins read of the running model.
#include "engine/model/cpn_model.h"

#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/cycletime.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"

namespace quorvik::engine {

// Answers questions about stations and processes by looking up their ids in the running model. An
// unknown station or process gives an empty name, zero or false instead of an error, so a caller
// cannot tell it from a real answer of that value. Questions about a process at a station share
// one lookup of its placement, and those about tooling and set-up then ask the station's first
// work unit.
Ptr<Placement> CpnModel::placementOf(Ptr<Station> station, Symbol processId) const
{
    if (!station)
        return nullptr;
    if (const Ptr<PbomNode> node = Pbom().Item(processId)) {
        const auto placements = node->GetPlacements(station);
        // A process found in the bill but not placed at this station ends here with null;
        // incidental processes are not tried. Of several placements the first counts.
        return placements && !placements->empty() ? Ptr<Placement>(placements->front()) : nullptr;
    }
    // An incidental process has one place, whichever station was asked for.
    const Ptr<IncidentalProcess> incidental = Pbom().InquireIncProcess(processId);
    return incidental ? Ptr<Placement>(incidental->Place) : nullptr;
}

Symbol CpnModel::GetStationName(Symbol stationId) const
{
    const Ptr<Station> station = GetStation(stationId);
    return station ? station->Name() : ""_sym;
}

Symbol CpnModel::GetProcessName(Symbol processId) const
{
    const Ptr<PbomNode> node = Pbom().Item(processId);
    return node ? node->Name() : ""_sym;
}

int CpnModel::GetSummaryStockSize(Symbol stationId)
{
    const Ptr<Station> station = GetStation(stationId);
    return station ? station->CountParts({}) + station->CountRoutedMyParts({}) : 0;
}

double CpnModel::GetToolingLife(Symbol stationId, Symbol processId)
{
    const Ptr<WorkStation> station = GetWorkStation(stationId);
    const Ptr<Placement> placement = placementOf(station, processId);
    // A placement is found only if the station exists, so this one test covers both. The station
    // needs at least one work unit.
    return placement ? station->WorkUnits().front()->GetSettedToolingMinLife(processId, *placement).value_or(0.0) : 0.0;
}

double CpnModel::GetSummaryOperationTime(Symbol stationId)
{
    const Ptr<Station> station = GetStation(stationId);
    return station ? station->SummaryWorkTime() : 0.0;
}

double CpnModel::GetWorkTime(Symbol stationId, Symbol processId)
{
    const Ptr<Placement> placement = placementOf(GetStation(stationId), processId);
    if (!placement)
        return 0.0;
    const Cycletime& cycle = *placement->Cycletime;
    // The formula applies only if both conditions hold, and takes the order that the process is
    // currently aimed at. Otherwise the mean is given.
    if (cycle.IsFromulaSetting() && _isBatchProcessingForEachOrder)
        return cycle.GetFormulaTime(_engBom->GetTargetOrderIndex(processId));
    return cycle.Mean;
}

double CpnModel::GetRequiredSummarySetupTime(Symbol stationId, Symbol processId)
{
    const Ptr<WorkStation> station = GetWorkStation(stationId);
    const Ptr<Placement> placement = placementOf(station, processId);
    return placement ? station->WorkUnits().front()->CalcSummaryToolingActsTime(*placement, false) : 0.0;
}

bool CpnModel::HasFreeSpaceInBuffer(Symbol stationId, Symbol partId)
{
    const Ptr<Station> station = GetStation(stationId);
    return station && station->Buffer().HasFreeSpace(partId);
}

bool CpnModel::IsSatisfiedPartConditionStation(Symbol stationId, Symbol processId, Symbol partId, int& lot)
{
    const Ptr<Station> station = GetStation(stationId);
    // For an unknown station the second call is skipped, and lot keeps the caller's value.
    return station && station->IsRequiredProcPart(processId, partId, lot);
}

} // namespace quorvik::engine
