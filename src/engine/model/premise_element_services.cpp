// What every element can be asked: its position, stock, working hours and history.
#include "engine/model/premise_element.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/proc_sequencer.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/tow_tractor.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/elements/transport/paths/graph_node.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/host/base_plug_in_agent.h"
#include "engine/support/resources.h"

#include <algorithm>

namespace quorvik::engine {
namespace {

constexpr double NO_TIME = -1.0;

/// Resumes the first of the vehicles and has each of the others follow the one before it.
/// `queue` is a copy, since a vehicle that clears its waits takes itself off the list where it stood by.
template <class Vehicle, class MoveOf>
void wakeInTurn(CpnModel& model, const List<Ptr<Vehicle>>& queue, MoveOf moveOf)
{
    for (int index = 0; index < queue.Count(); ++index) {
        if (index == 0)
            model.QueueResumeTransition(moveOf(*queue[index]));
        else
            moveOf(*queue[index - 1]).WaitEvaluateFiring(moveOf(*queue[index]));
    }
    for (int index = queue.Count() - 1; index >= 0; --index)
        queue[index]->ClearMoveWaitTargets();
}

} // namespace

bool PremiseElement::IsCurrentPosition(Symbol position) const
{
    return position == _workPoint && position != ""_sym;
}

Symbol PremiseElement::GetCurrentWorkPlaceOutputId(Ptr<AgentInfo> agentInfo) const
{
    if (_workPoint.IsEmpty())
        return ""_sym;
    if (const Ptr<GraphNode> node = _model->GetPathNode(agentInfo, _workPoint))
        return node->OutputId();
    const Ptr<Station> station = _model->GetStation(_workPoint);
    return station ? station->OutputId() : ""_sym;
}

int PremiseElement::CountParts(Symbol partId) const
{
    return CountInStockParts(partId) + CountOutStockParts(partId);
}

int PremiseElement::CountInStockParts(Symbol partId) const
{
    const StockPlaces& places = inStockPlaces();
    return places.First->Count(partId) + places.Second->Count(partId) + places.Third->Count(partId);
}

int PremiseElement::CountOutStockParts(Symbol partId) const
{
    const StockPlaces& places = outStockPlaces();
    return places.First->Count(partId) + places.Second->Count(partId) + places.Third->Count(partId);
}

const PremiseElement::StockPlaces& PremiseElement::inStockPlaces() const
{
    if (!_inStock.First)
        _inStock = {.First = ReceivedPlace(), .Second = WorkedPlace(), .Third = WaitAttachPlace()};
    return _inStock;
}

const PremiseElement::StockPlaces& PremiseElement::outStockPlaces() const
{
    if (!_outStock.First)
        _outStock = {.First = RoutedPlace(), .Second = WaitReleasePlace(), .Third = WaitShippingPlace()};
    return _outStock;
}

int PremiseElement::CountInStockInPlaceParts(Symbol partId) const
{
    return ReceivedPlace()->CountInPlace(partId) + WorkedPlace()->Count(partId) + WaitAttachPlace()->Count(partId);
}

int PremiseElement::CountInStockInPlaceParts(const List<Ref<Part>>& parts) const
{
    int count = 0;
    for (const Ref<Part>& part : parts) {
        count += ReceivedPlace()->CountInPlace(part->Id) + WorkedPlace()->CountIdling(part->Id) +
                 WaitAttachPlace()->CountIdling(part->Id);
    }
    return count;
}

int PremiseElement::CountInStockInProgressParts(Symbol partId) const
{
    return ReceivedPlace()->CountInProgress(partId);
}

int PremiseElement::CountInStockProcessParts(Symbol processId) const
{
    int count = 0;
    for (const Ref<Part>& part : _model->Pbom().Item(processId)->InputParts())
        count += CountInStockParts(part->Id);
    return count;
}

int PremiseElement::NumParts() const
{
    int count = 0;
    for (const Ptr<CpnPlace> place : _places) {
        if (place->TypeCode() == CpnPlaceTypeCode::ProductPlace)
            count += place->Tokens().Count();
    }
    return count;
}

bool PremiseElement::HasOverThresholdParts(const List<Ref<Work>>& works, int threshold) const
{
    return std::ranges::any_of(works, [&](const Ref<Work>& work) { return HasOverThreshold(work->Id, threshold); });
}

Symbol PremiseElement::WorkingHourGroupId() const
{
    return _group ? _group->Id() : Symbol();
}

FinishMode PremiseElement::GetWorkGroupNextFinishMode(double time) const
{
    return _group ? _group->GetNextFinishMode(time) : FinishMode::Undefined;
}

FinishMode PremiseElement::GetWorkGroupNextFinishMode(double time, DeviceStatusCode& code) const
{
    return _group ? _group->GetNextFinishMode(time, code) : FinishMode::Undefined;
}

bool PremiseElement::IsGroupInTeaminateBeforeEndTimeZone(double time) const
{
    return GetWorkGroupNextFinishMode(time) == FinishMode::TerminateBeforeEndTime;
}

bool PremiseElement::IsGroupInSuspendFinishModeZone(const Placement& placement, double time) const
{
    const FinishMode mode =
        placement.FinishMode == FinishMode::Undefined ? GetWorkGroupNextFinishMode(time) : placement.FinishMode;
    return mode != FinishMode::TerminateBeforeEndTime && mode != FinishMode::ContinueUntilCompleted;
}

double PremiseElement::GetWorkGroupSuspendFinishModeStopTime(double time) const
{
    return _group ? _group->GetSuspendFinishModeStopTime(time) : NO_TIME;
}

double PremiseElement::GetWorkGroupStartStopTime(double time) const
{
    return _group ? _group->GetStartStopTime(time) : NO_TIME;
}

double PremiseElement::GetSpecificFinishModeStopTime(double time, FinishMode mode) const
{
    return _group ? _group->GetSpecificFinishModeStopTime(time, mode) : NO_TIME;
}

bool PremiseElement::TryGetNextTimeZone(double time, double& start, double& end) const
{
    return _group && _group->TryGetNextZone(time, start, end);
}

std::optional<TimeZone> PremiseElement::GetNextTimeZone(double time) const
{
    return _group ? _group->GetNextZone(time) : std::nullopt;
}

double PremiseElement::GetWorkGroupNextStopEventTime(double time, DeviceStatusCode& code) const
{
    double nextChange = NO_TIME;
    switch (_group ? _group->GetCurrentStatus(time, nextChange) : CalendarStatus::OPERATE) {
    case CalendarStatus::OFF:
        code = DeviceStatusCode::DayOff;
        break;
    case CalendarStatus::REST:
        code = DeviceStatusCode::Resting;
        break;
    case CalendarStatus::OUT:
        code = DeviceStatusCode::OutOfHours;
        break;
    case CalendarStatus::OPERATE:
        code = DeviceStatusCode::Idling;
        break;
    }
    return nextChange;
}

void PremiseElement::AddOutPartIdHistory(Symbol partId)
{
    _history->AddOutPartId(partId);
}

void PremiseElement::SetOutPartsHistory(const List<Symbol>& partIds)
{
    _history->SetOutPartsTable(partIds);
}

void PremiseElement::SetInPartsHistory(const List<Symbol>& partIds)
{
    _history->SetInPartsTable(partIds);
}

void PremiseElement::CreateProduction()
{
    if (!HasProduction())
        _history->SetProduction(0);
}

int PremiseElement::Production() const
{
    return _history->Production();
}

void PremiseElement::WakeupStandbyAgvs(List<Symbol>& tractorIds) const
{
    List<Ptr<TowTractor>> tractors;
    for (const Symbol id : tractorIds)
        tractors.push_back(_model->GetTowTractor(id));
    wakeInTurn(*_model, tractors, [](TowTractor& tractor) -> CpnTransition& { return *tractor.MoveTransition(); });
    tractorIds.clear();
}

void PremiseElement::WakeupStandbyBasePlugInAgents(List<Ptr<BasePlugInAgent>>& agents) const
{
    // A waiting agent's execute transition is not firing, so a firing event would pass it by: each asks its guard
    // again, in the order they stood by. Each takes itself off the list as it clears its waits, so the walk goes
    // over a copy.
    const List<Ptr<BasePlugInAgent>> queue = agents;
    for (const Ptr<BasePlugInAgent> agent : queue)
        _model->QueueEvaluateTransition(agent->ExecuteActionTransition());
    for (int index = queue.Count() - 1; index >= 0; --index)
        queue[index]->ClearMoveWaitTargets();
    agents.clear();
}

bool PremiseElement::isLoadingTarget(Symbol partId, const PartInfo& part, Symbol preProcId, Symbol postProcId,
                                     Station& station, int& orderIndex) const
{
    const BRBOM& bom = _model->EngineeringBom();
    const bool isPartsOwnWay = preProcId.IsEmpty() || postProcId.IsEmpty();
    if ((!isPartsOwnWay && isBatchForAnotherProcess(part, postProcId)) || station.WouldHoldBackBatch(partId, part))
        return false;
    const Symbol processId = isPartsOwnWay ? part.PostProcess() : postProcId;
    orderIndex =
        isPartsOwnWay ? part.OrderIndex() : RoutingControl::CarriedPartOrder(*_model, station, partId, postProcId);

    // A carrier keeps an assembly's set together as the routing does, and takes a part made for an order that
    // schedules decide only to a station whose schedule holds it, as the part is counted for its goals.
    if (!RoutingControl::KeepsCarriedSetsWhole(*_model, station, partId, processId, part.OrderIndex()) ||
        !bom.FitsStationSchedule(processId, station, orderIndex))
        return false;
    // Nor does it bring a station more than its lots need, or parts for the lots that other stations have taken up.
    if (!isPartsOwnWay && (!RoutingControl::LeavesCarriedLotsWhole(*_model, station, partId, processId, orderIndex) ||
                           isMadeForLotElsewhere(part, processId, station)))
        return false;
    // A part that goes its own way travels under the order it was made for, as it is counted for its goals: taken to a
    // station not in charge of that order, it would put a lot that another station has taken up in the charge of this
    // one as well, which then waits for good for parts that the lot's own station gets.
    const bool isInCharge = bom.Plan().IsOrderChargeStation(processId, station, orderIndex);
    if (isPartsOwnWay && !isInCharge)
        return false;
    if (!bom.Plan().IsLotOrder(orderIndex) || !isInCharge)
        return true;
    const Ptr<PbomNode> node = bom.Pbom().Item(processId);
    return node && node->GetPlacements(station);
}

bool PremiseElement::isBatchForAnotherProcess(const PartInfo& part, Symbol postProcId) const
{
    return _model->IsBatchProcessingForEachOrder() && part.OrderIndex() >= 0 && !part.PostProcess().IsEmpty() &&
           part.PostProcess() != postProcId;
}

/// A lot that a station has taken up is worked there alone, and the parts made for it are all that it will get: one
/// taken to another station, to a lot still short of parts there, would leave this lot short for good.
bool PremiseElement::isMadeForLotElsewhere(const PartInfo& part, Symbol processId, Station& station) const
{
    const BRBOM& bom = _model->EngineeringBom();
    const int own = part.OrderIndex();
    return own >= 0 && bom.Plan().IsTakenUpLot(processId, own) &&
           !bom.Plan().IsOrderChargeStation(processId, station, own) && !bom.IsCompletedOrder(processId, own);
}

bool PremiseElement::isMadeForOrderAt(const PartInfo& part, Symbol postProcId, Station& station) const
{
    return _model->EngineeringBom().MayStationWorkOrder(postProcId, station, part.OrderIndex());
}

void PremiseElement::SetProcFactorToSequencer(Symbol processId, Placement& placement, const List<std::string>& keys,
                                              Ref<ProcSequencer>& sequencer) const
{
    constexpr int NUMBER_FIELD = 1;
    constexpr int COUNT_FIELD = 2;

    if (!placement.Selection.Contains(SelectType::SQ))
        throw Error(fmt::format("{}{}", ErrorResources::FailedLeakSequenceToStation, _name));
    if (!sequencer)
        sequencer = MakeRef<ProcSequencer>();
    for (const std::string& key : keys) {
        const List<std::string> fields = Split(key, ',');
        const int number = ParseInt(fields[NUMBER_FIELD]);
        if (!sequencer->TryInsertFactor(ProcFactor(*_model, processId, placement, number, fields[COUNT_FIELD])))
            throw Error(fmt::format("{}\r\nStation : {}", ErrorResources::InvalidSqNumber, _name));
    }
}

} // namespace quorvik::engine
