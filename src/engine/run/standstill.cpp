#include "engine/run/standstill.h"

#include "base/rounding.h"
#include "base/slot_set.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/process_yield.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/input_plan.h"
#include "engine/elements/production/orders/plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/station_status_code.h"
#include "engine/elements/production/stations/sync_station.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/tool_manager.h"
#include "engine/elements/records/tool_master.h"
#include "engine/elements/records/tool_setting.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_codes.h"
#include "engine/model/cpn_model.h"
#include "engine/run/standstill_carriers.h"
#include "models/results/status_names.h"

#include <algorithm>
#include <initializer_list>

namespace quorvik::engine {
namespace {

using Hold = models::Standstill::Hold;

/// What a unit that idles for the reason waits for, in the words of the shop floor.
Hold awaited(WaitReasonCode reason)
{
    switch (reason) {
    case WaitReasonCode::NoWorkers:
    case WaitReasonCode::WaitingWorkers:
        return Hold::Workers;
    case WaitReasonCode::InsufficientInputParts:
    case WaitReasonCode::NoInputLot:
        return Hold::Parts;
    case WaitReasonCode::NoFreeSpaceInBackBuffer:
        return Hold::RoomBehind;
    case WaitReasonCode::NoFreeSpaceInFrontBuffer:
        return Hold::RoomInFront;
    case WaitReasonCode::NoTooling:
        return Hold::Tooling;
    case WaitReasonCode::NoProductionKanban:
        return Hold::ProductionKanban;
    default:
        return Hold::OtherWait;
    }
}

models::Standstill::Process processOf(const PbomNode& node)
{
    return {node.Name().Text(), node.Product().Text()};
}

bool isOfAShortProduct(const PBOM& bom, const PbomNode& node)
{
    const auto product = bom.Products().Find(node.Product());
    return !product || !(*product)->IsCompleted();
}

/// The work that a unit waits to begin, as it may begin only once it can end before the station's working time does:
/// the one that it has chosen, or else the one work of a product still short at its station, which it passed over
/// for that. It is named in `held`, with how long it takes; where the unit waits for something else, or several works
/// may be the one, nothing is.
bool setWorkToEndInTime(models::Standstill::HeldUp& held, const PBOM& bom, const WorkUnit& unit)
{
    if (unit.WaitReason() != WaitReasonCode::UnfulfilledFinishCondition)
        return false;
    Ptr<Placement> work = unit.IsSelectedProcess() ? unit.WorkTargetPlacement() : nullptr;
    Symbol processId = unit.CurrentProcess();
    for (const auto& [id, node] : bom.Nodes()) {
        const Ptr<const PlacementList> placements = node->GetPlacements(unit.Owner().Get());
        if (unit.IsSelectedProcess() || !placements || !isOfAShortProduct(bom, *node))
            continue;
        if (!processId.IsEmpty() || placements->size() != 1)
            return false;
        work = (*placements)[0];
        processId = id;
    }
    if (!work || !work->Parent)
        return false;
    held.Work = processOf(*work->Parent);
    held.WorkTime = unit.IsSelectedProcess() ? work->GetLotCycle(processId, unit.CurrentOrderIndex()).Time()
                                             : work->GetExpectedCycleTime(processId);
    return true;
}

/// What an idling unit waits for. A linked work holds it up whatever it waited for when it last chose: one that it
/// has chosen begins only once its partners have joined, and one that it has ended lets it go on only once they have
/// ended theirs.
void setAwaited(models::Standstill::HeldUp& held, const PBOM& bom, const WorkUnit& unit)
{
    const auto partners = [&](Hold hold, const List<Ptr<WorkStation>>& stations) {
        held.Hold = hold;
        for (const Ptr<WorkStation>& station : stations)
            held.WaitingFor.push_back(station->Name().Text());
        return !stations.IsEmpty();
    };
    if (partners(Hold::PartnersToJoin, unit.PartnerStationsToJoin()) ||
        partners(Hold::PartnersToFinish, unit.PartnerStationsToFinish()))
        return;
    held.Hold = awaited(unit.WaitReason());
    if (held.Hold == Hold::OtherWait && setWorkToEndInTime(held, bom, unit))
        held.Hold = Hold::WorkToEndInTime;
    else if (held.Hold == Hold::OtherWait)
        held.Detail = ToString(unit.WaitReason());
}

/// A unit that idles for want of work waits for nothing; the others tell what holds the station up.
bool isHeldUp(const WorkUnit& unit)
{
    if (unit.Status() != StationStatusCode::Idling || unit.WaitsForItsPartners() ||
        !unit.PartnerStationsToFinish().IsEmpty())
        return true;
    const WaitReasonCode reason = unit.WaitReason();
    return reason != WaitReasonCode::NA && reason != WaitReasonCode::NoActivityAssociated &&
           reason != WaitReasonCode::NoInputPartsRequired;
}

std::string statusName(StationStatusCode status)
{
    return std::string(models::STATION_STATUS_NAMES.at(static_cast<std::size_t>(status)));
}

void addShortProducts(models::Standstill& standstill, const PBOM& bom)
{
    for (const auto& [name, product] : bom.Products())
        if (!product->IsCompleted())
            standstill.GoalsNotMet.push_back({name.Text(), product->ActualProduction(), product->TargetProduction()});
}

/// The orders of products still short whose parts are still to be released when the period ends: what waits for
/// their parts waits for a release that the period never reaches. An order whose parts several processes take in is
/// told once.
void addLateReleases(models::Standstill& standstill, CpnModel& model, double clock)
{
    SlotSet<int> told;
    for (const Ref<InputPlan>& release : model.InputPlans()) {
        const Ptr<PrdInstruction> order = model.Plan().Item(release->OrderIndex);
        if (release->Time <= clock || !order || !told.Add(release->OrderIndex))
            continue;
        const auto product = model.Pbom().Products().Find(order->ProductName());
        if (product && (*product)->IsCompleted())
            continue;
        standstill.ReleasedAfterTheEnd.push_back({order->ProductName().Text(), order->InputSize(), release->Time});
    }
}

List<std::string> teamsOf(const Assignment::Shortfall& shortfall)
{
    List<std::string> teams;
    for (const Symbol team : shortfall.Teams)
        teams.push_back(std::string(team.Text()));
    return teams;
}

std::optional<models::Standstill::ShortCrew> shortCrewOf(Placement& placement)
{
    const Ptr<Assignment> assignment = placement.ActivityAssignment();
    const std::optional<Assignment::Shortfall> shortfall = assignment ? assignment->FindShortfall() : std::nullopt;
    if (!shortfall)
        return std::nullopt;
    models::Standstill::ShortCrew crew{{}, shortfall->Wanted, shortfall->Held};
    crew.Teams = teamsOf(*shortfall);
    if (placement.Parent)
        crew.Work = processOf(*placement.Parent);
    return crew;
}

/// The crew that a unit waits for, where its assignment holds fewer workers than the work wants at once: it waits
/// for them for good, and the engineer must learn how many are missing. A unit that waits while it chooses its work
/// has none in hand; then it is the first work of a product still short at its station whose crew is short.
std::optional<models::Standstill::ShortCrew> shortCrew(const PBOM& bom, Station& station, const WorkUnit& unit)
{
    if (const Ptr<Placement> placement = unit.WorkTargetPlacement())
        return shortCrewOf(*placement);
    for (const auto& [id, node] : bom.Nodes()) {
        if (!isOfAShortProduct(bom, *node))
            continue;
        const Ptr<const PlacementList> placements = node->GetPlacements(&station);
        if (!placements)
            continue;
        for (const auto& placement : *placements)
            if (std::optional<models::Standstill::ShortCrew> crew = shortCrewOf(*placement))
                return crew;
    }
    return std::nullopt;
}

/// The workers off duty who broke off the work that a unit waits to go on with, by name: where its finish mode lets
/// nobody take the work over, the unit waits for each of them to come back, and those of its crew who are back wait
/// there with it.
List<std::string> breakersAwaited(const WorkUnit& unit)
{
    List<std::string> names;
    const Ptr<Placement> placement = unit.WorkTargetPlacement();
    const Ptr<Activity> activity = placement ? placement->DevActivity : nullptr;
    const Ptr<SlotSet<Ptr<Device>>> breakers = activity ? activity->getNoTakeOverSuspenders(unit.UnitIndex()) : nullptr;
    if (!breakers)
        return names;
    for (const Ptr<Device>& worker : *breakers)
        if (worker->IsResting() || worker->IsOutOfHours() || worker->IsDayOff())
            names.push_back(worker->Name().Text());
    std::sort(names.begin(), names.end());
    return names;
}

/// The workers of a unit's work who broke off a work at another station and are kept for it: a worker goes back to
/// the work he left unfinished before he takes up another. They are named in `held`, with those stations.
void nameWorkersKeptElsewhere(models::Standstill::HeldUp& held, const CpnModel& model, const WorkUnit& unit)
{
    const Ptr<Placement> placement = unit.WorkTargetPlacement();
    const Ptr<Activity> activity = placement ? placement->DevActivity : nullptr;
    const Ptr<Assignment> assignment = activity ? activity->Assign() : nullptr;
    if (!assignment)
        return;
    SlotSet<Symbol> stations;
    for (const auto& [worker, element] : assignment->MemberTable) {
        if (!worker->IsSuspendingOtherActivity(*activity))
            continue;
        held.WaitingFor.push_back(worker->Name().Text());
        if (const Ptr<Station> keeping = model.GetStation(worker->PreviouseActivity()->FirstWorkPlaceId()))
            stations.Add(keeping->Name());
    }
    for (const Symbol name : stations)
        held.Ahead.push_back(name.Text());
    std::sort(held.WaitingFor.begin(), held.WaitingFor.end());
    std::sort(held.Ahead.begin(), held.Ahead.end());
}

/// What a unit that waits for workers waits for: a crew that its work can never gather, the workers who broke off
/// its work, or those kept for a work they broke off elsewhere.
void nameAwaitedWorkers(models::Standstill::HeldUp& held, const CpnModel& model, Station& station, const WorkUnit& unit)
{
    held.Crew = shortCrew(model.Pbom(), station, unit);
    if (held.Crew)
        return;
    held.WaitingFor = breakersAwaited(unit);
    if (held.WaitingFor.empty())
        nameWorkersKeptElsewhere(held, model, unit);
}

/// The crew that a unit waits for to begin its planned maintenance, where the maintenance wants more workers at once
/// than its assignment holds: it waits for them for good, and stands in the maintenance while it waits.
std::optional<models::Standstill::ShortCrew> shortServiceCrew(WorkUnit& unit)
{
    if (!unit.IsPlanedMaintenance() || unit.StatusAttribute() != StatusAttributeCode::WaitingDevice)
        return std::nullopt;
    const Ptr<MaintenanceTime> plan = unit.GetNextMaintenancePlan();
    const Ptr<Assignment> assignment = plan && plan->Activity ? plan->Activity->Assign() : nullptr;
    const std::optional<Assignment::Shortfall> shortfall = assignment ? assignment->FindShortfall() : std::nullopt;
    if (!shortfall)
        return std::nullopt;
    return models::Standstill::ShortCrew{{}, shortfall->Wanted, shortfall->Held, true, teamsOf(*shortfall)};
}

/// A tooling that a set-up of a process of a product still short wants more of at once than its stock holds in all,
/// where `station` alone is placed for the process: the station waits for it for good, as no more come and a used-up
/// one goes out of use. It is told with how many are wanted and how many the stock holds.
bool setToolingBeyondStock(models::Standstill::HeldUp& held, const CpnModel& model, Station& station)
{
    const PBOM& bom = model.Pbom();
    for (const auto& [id, node] : bom.Nodes()) {
        const List<Ptr<Station>>& stations = node->RelatedStations();
        const Ptr<const PlacementList> placements = node->GetPlacements(&station);
        if (!placements || !isOfAShortProduct(bom, *node) || stations.size() != 1)
            continue;
        for (const auto& placement : *placements) {
            if (!placement->IncProcTable)
                continue;
            for (const auto& [key, processes] : placement->IncProcTable->Table())
                for (const Ptr<IncidentalProcess>& process : processes) {
                    if (!process->Tooling ||
                        (process->Operation != OperateCode::SET && process->Operation != OperateCode::TEMPORAL))
                        continue;
                    const Ptr<const Ref<ToolMaster>> master = model.ToolManager().Masters().Find(process->Tooling->Id);
                    if (!master)
                        continue;
                    const int stock = (*master)->UnusedToolingCount() + (*master)->Members().Count();
                    if (process->Tooling->Quantity <= stock)
                        continue;
                    held.Hold = Hold::Tooling;
                    held.Detail = (*master)->Name().Text();
                    held.Wanted = process->Tooling->Quantity;
                    held.Held = stock;
                    return true;
                }
        }
    }
    return false;
}

/// Names in `held` the other stations on whose units toolings of the master are set, by name, and tells whether a
/// unit of `station` but `waiting` has them set; false where nobody has.
bool nameHoldersOf(models::Standstill::HeldUp& held, CpnModel& model, Symbol masterId, const Station& station,
                   const WorkUnit& waiting)
{
    List<std::string> holders;
    bool isHeldAtHome = false;
    for (const auto& [id, other] : model.WorkStations()) {
        const bool isHome = other.Get() == &station;
        for (const Ptr<WorkUnit>& unit : other->WorkUnits())
            if (unit.Get() != &waiting && unit->ToolSetting().CountSettedToolings(masterId) > 0) {
                if (isHome)
                    isHeldAtHome = true;
                else
                    holders.push_back(other->Name().Text());
                break;
            }
    }
    if (holders.empty() && !isHeldAtHome)
        return false;
    std::sort(holders.begin(), holders.end());
    held.WaitingFor = std::move(holders);
    held.ByAnotherUnit = isHeldAtHome;
    return true;
}

/// A tooling that a set-up of a process of a product still short at `station` fetches, of which `unit` has too few
/// set and too few are free, as other stations or other units of its own have them set: they must give some back
/// first. Two that each keep set what a set-up of the other fetches stand still for good, and each is told with the
/// tooling and who holds it.
bool setToolingHeldElsewhere(models::Standstill::HeldUp& held, CpnModel& model, Station& station, const WorkUnit& unit)
{
    const PBOM& bom = model.Pbom();
    for (const auto& [id, node] : bom.Nodes()) {
        const Ptr<const PlacementList> placements = node->GetPlacements(&station);
        if (!placements || !isOfAShortProduct(bom, *node))
            continue;
        for (const auto& placement : *placements) {
            if (!placement->IncProcTable)
                continue;
            for (const auto& [key, processes] : placement->IncProcTable->Table())
                for (const Ptr<IncidentalProcess>& process : processes) {
                    if (!process->Tooling ||
                        (process->Operation != OperateCode::SET && process->Operation != OperateCode::TEMPORAL))
                        continue;
                    const Symbol masterId = process->Tooling->Id;
                    const Ptr<const Ref<ToolMaster>> master = model.ToolManager().Masters().Find(masterId);
                    const int fetched = unit.ToolSetting().GetRequireToolingCount(process->Tooling, process->StartCode,
                                                                                  process->Operation, 0.0);
                    if (!master || fetched <= 0 || model.ToolManager().IsExistFreeTooling(masterId, fetched, 0.0))
                        continue;
                    if (!nameHoldersOf(held, model, masterId, station, unit))
                        continue;
                    held.Detail = (*master)->Name().Text();
                    return true;
                }
        }
    }
    return false;
}

/// Names the tooling that a unit waiting for one waits for, where the stock is too small for it or others hold it.
void nameAwaitedTooling(models::Standstill::HeldUp& held, CpnModel& model, Station& station, const WorkUnit& unit)
{
    if (!setToolingBeyondStock(held, model, station))
        setToolingHeldElsewhere(held, model, station, unit);
}

/// Whether some process of a product still short that brings in parts of its own at the station has an order left
/// to bring them in for.
bool hasOrderForOwnParts(const BRBOM& book, Station& station)
{
    for (const auto& [id, node] : book.Pbom().Nodes()) {
        if (node->CreateParts().Items().IsEmpty() || !isOfAShortProduct(book.Pbom(), *node) ||
            !node->GetPlacements(&station))
            continue;
        if (book.GetPlanNextTargetOrderIndex(id, &station) >= 0)
            return true;
    }
    return false;
}

/// A unit told to wait for room in front waits for nothing where no order is left for the parts that its work brings
/// in itself: it is told so, too, when those parts are missing for want of an order, but it idles for want of work.
bool waitsForNoOrder(const BRBOM& book, Station& station, const WorkUnit& unit)
{
    return unit.Status() == StationStatusCode::Idling &&
           unit.WaitReason() == WaitReasonCode::NoFreeSpaceInFrontBuffer && !unit.WaitsForItsPartners() &&
           unit.PartnerStationsToFinish().IsEmpty() && !hasOrderForOwnParts(book, station);
}

/// A station is named once, for the first of its units that something holds up. A unit stopped for a work that it
/// would begin for ever waits for nothing, whatever it waited for before.
void addStation(models::Standstill& standstill, CpnModel& model, Station& station, Ptr<const WorkUnit> stopped)
{
    const BRBOM& book = model.EngineeringBom();
    for (const Ptr<WorkUnit>& unit : station.WorkUnits()) {
        if (!isHeldUp(*unit) || unit.Get() == stopped.Get() || waitsForNoOrder(book, station, *unit))
            continue;
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = station.Name().Text();
        if (std::optional<models::Standstill::ShortCrew> crew = shortServiceCrew(*unit)) {
            held.Hold = Hold::Workers;
            held.Crew = std::move(crew);
        } else if (unit->Status() != StationStatusCode::Idling) {
            held.Hold = Hold::Status;
            held.Detail = statusName(unit->Status());
        } else {
            setAwaited(held, book.Pbom(), *unit);
            if (held.Hold == Hold::Workers)
                nameAwaitedWorkers(held, model, station, *unit);
            else if (held.Hold == Hold::Tooling)
                nameAwaitedTooling(held, model, station, *unit);
        }
        return;
    }
}

/// A station is named once, for the first of its units that idles waiting for something, or that stands in a planned
/// maintenance for a crew that it can never gather; a crew that its work can never gather is told as where the run
/// stands still. A unit out of order at the end is named where its station waits for a tooling for good, which its
/// repair does not end.
void addWaitingStation(models::Standstill& standstill, CpnModel& model, Station& station)
{
    const BRBOM& book = model.EngineeringBom();
    for (const Ptr<WorkUnit>& unit : station.WorkUnits()) {
        if (std::optional<models::Standstill::ShortCrew> crew = shortServiceCrew(*unit)) {
            standstill.Waiting.push_back({.Element = station.Name().Text(), .Hold = Hold::Workers, .Crew = crew});
            return;
        }
        if (IsOutOfOrder(unit->Status())) {
            models::Standstill::HeldUp held{.Element = station.Name().Text()};
            if (setToolingBeyondStock(held, model, station)) {
                standstill.Waiting.push_back(std::move(held));
                return;
            }
        }
        if (unit->Status() != StationStatusCode::Idling || !isHeldUp(*unit) || waitsForNoOrder(book, station, *unit))
            continue;
        models::Standstill::HeldUp& held = standstill.Waiting.emplace_back();
        held.Element = station.Name().Text();
        setAwaited(held, book.Pbom(), *unit);
        if (held.Hold == Hold::Workers)
            nameAwaitedWorkers(held, model, station, *unit);
        else if (held.Hold == Hold::Tooling)
            nameAwaitedTooling(held, model, station, *unit);
        return;
    }
}

/// The first station of a process before `station` behind which parts lie that a process of a product still short
/// takes in there, with how many lie there. Only a process that `station` alone is placed for counts, as the parts of
/// another may be bound for another of its stations.
std::optional<std::pair<Ptr<const Station>, int>> partsWaitingFor(const PBOM& bom, const Station& station)
{
    for (const auto& [id, node] : bom.Nodes()) {
        const List<Ptr<Station>>& stations = node->RelatedStations();
        if (!isOfAShortProduct(bom, *node) || stations.size() != 1 || stations[0].Get() != &station)
            continue;
        for (const Ref<Part>& part : node->InputParts().Items()) {
            const Ptr<PbomNode> before = bom.Item(node->GetPreProcessId(part->Id));
            if (!before)
                continue;
            for (const Ptr<Station>& other : before->RelatedStations())
                if (other.Get() != &station)
                    if (const int parts = other->CountOutStockParts(part->Id); parts > 0)
                        return std::pair{Ptr<const Station>(other.Get()), parts};
        }
    }
    return std::nullopt;
}

/// A station of several units takes in no parts while any of them is out of order. Where another idles for want of
/// parts or of work, the failures of its units in turn may keep the parts that wait for it behind the station before
/// away for good, and nothing else tells why: a station that stands so while such parts lie there is named with the
/// status of the stopped unit and the parts.
bool addRefusingStation(models::Standstill& standstill, const PBOM& bom, Station& station)
{
    if (station.IsEnableStartWorking())
        return false;
    const List<Ptr<WorkUnit>>& units = station.WorkUnits();
    const auto stopped =
        std::ranges::find_if(units, [](const Ptr<WorkUnit>& unit) { return IsOutOfOrder(unit->Status()); });
    const bool idles = std::ranges::any_of(units, [](const Ptr<WorkUnit>& unit) {
        return unit->IsIdling() && (!isHeldUp(*unit) || awaited(unit->WaitReason()) == Hold::Parts);
    });
    if (stopped == units.end() || !idles)
        return false;
    const std::optional<std::pair<Ptr<const Station>, int>> waiting = partsWaitingFor(bom, station);
    if (!waiting)
        return false;
    standstill.Waiting.push_back({.Element = station.Name().Text(),
                                  .Hold = Hold::UnitOutOfOrder,
                                  .Detail = statusName((*stopped)->Status()),
                                  .At = waiting->first->Name().Text(),
                                  .Held = waiting->second});
    return true;
}

/// A station of a product still short that is off its shift when the period ends, on a break, between shifts or on
/// a day off, while work waits for it: a work in hand, parts in front, or an order for the parts that its work brings
/// in itself. Its hours kept the goals from being met, and a period's end tells nothing else of it, since its units
/// rest, or stand out of order as failures go on drawing while it is off, and wait for nothing. One of its units still
/// at work was on its way.
bool addOffShiftStation(models::Standstill& standstill, const CpnModel& model, const SlotSet<Symbol>& needed,
                        Station& station, double clock)
{
    double nextChange = -1;
    const StationStatusCode hours = station.GetWorkGroupStatus(clock, nextChange);
    const List<Ptr<WorkUnit>>& units = station.WorkUnits();
    if (!IsOffDuty(hours) || !needed.Contains(station.Id()) ||
        std::ranges::any_of(units,
                            [](const Ptr<WorkUnit>& unit) { return unit->Status() == StationStatusCode::Working; }))
        return false;
    const bool hasWork =
        std::ranges::any_of(units, [](const Ptr<WorkUnit>& unit) { return unit->IsSelectedProcess(); }) ||
        station.CountInStockParts() + model.CountPiecesToDraw(station) > 0 ||
        hasOrderForOwnParts(model.EngineeringBom(), station);
    if (!hasWork)
        return false;
    models::Standstill::HeldUp& held = standstill.Waiting.emplace_back(models::Standstill::HeldUp{
        .Element = station.Name().Text(), .Hold = Hold::OffShift, .Detail = statusName(hours)});
    for (const Ptr<WorkUnit>& unit : units)
        if (setWorkToEndInTime(held, model.Pbom(), *unit))
            break;
    return true;
}

/// Parts that a station still holds, received, worked or on their way out, those in the kanban stores beside it, which
/// keep them apart from its buffers, and the pieces of a drawn lot that stand in front of it; what none of its units
/// takes shows here.
void addHeldParts(models::Standstill& standstill, const CpnModel& model, const Station& station)
{
    const int parts = station.CountParts() + station.CountAgentParts({}) + model.CountPiecesToDraw(station);
    if (parts > 0)
        standstill.Held.push_back({station.Name().Text(), parts});
}

/// The pieces that one work of the process takes in front of its station: the parts it is given and those it brings
/// in itself, which a release may have turned into given ones.
int piecesOfOneWork(const PbomNode& node)
{
    const PartList& given = node.InputParts().Items();
    int pieces = 0;
    for (const Ref<Part>& part : given)
        pieces += part->Quantity;
    for (const Ref<Part>& part : node.CreateParts().Items()) {
        if (std::ranges::none_of(given, [&](const Ref<Part>& input) { return input->Id == part->Id; }))
            pieces += part->Quantity;
    }
    return pieces;
}

/// The pieces that a work for the order brings in itself, at its start, beside the batches that it is given.
int ownPiecesOfBatchWork(const BRBOM& book, const PbomNode& node, int order)
{
    const PartList& given = node.InputParts().Items();
    const double rate = book.GetBatchProcessRate(node.Id(), order);
    int pieces = 0;
    for (const Ref<Part>& part : node.CreateParts().Items()) {
        if (std::ranges::none_of(given, [&](const Ref<Part>& input) { return input->Id == part->Id; }))
            pieces += CpnModel::CalculateProductionOfPart(std::max(part->Quantity, 0), rate, false);
    }
    return pieces;
}

/// The batches that a work for the order is given, each the order's whole batch of a part: their pieces, and the
/// pieces of the largest.
struct GivenBatches
{
    int Pieces = 0;
    int Largest = 0;
};

GivenBatches givenBatches(const BRBOM& book, const PbomNode& node, int order)
{
    const double rate = book.GetBatchProcessRate(node.Id(), order);
    GivenBatches batches;
    for (const Ref<Part>& part : node.InputParts().Items()) {
        const int batch = CeilingToInt(part->Quantity * rate);
        batches.Pieces += batch;
        batches.Largest = std::max(batches.Largest, batch);
    }
    return batches;
}

/// In batches a work takes its order's whole batch of the parts it is given, and the largest batch still to be worked
/// must fit, with the parts that the work brings in itself, which come in at its start only where they fit beside it.
int piecesOfOneWork(const BRBOM& book, const PbomNode& node, bool inBatches)
{
    if (!inBatches)
        return piecesOfOneWork(node);
    int most = 0;
    for (const int order : book.OpenOrdersOfProcess(node.Id())) {
        if (!book.IsCompletedOrder(node.Id(), order))
            most = std::max(most, ownPiecesOfBatchWork(book, node, order) + givenBatches(book, node, order).Pieces);
    }
    return most;
}

/// The orders still open for the process that only stations too small for it may take up: they wait there however
/// long the run goes on, though the process has a station with room for its work.
void addBoundOrders(models::Standstill::TooSmall& small, const BRBOM& book, const PbomNode& node,
                    const SlotSet<Symbol>& tooSmall)
{
    for (const Ref<PrdInstruction>& order : book.Plan().PrdInstructions()) {
        if (!order->HasChargeStations(node.Id()) || book.IsCompletedOrder(node.Id(), order->Position()))
            continue;
        const Ref<const ChargeStationSet> stations = order->GetChargeStations(node.Id());
        const bool boundThere = !stations->IsEmpty() && std::ranges::all_of(*stations, [&](const Ptr<Station>& at) {
            return tooSmall.Contains(at->Id());
        });
        if (!boundThere)
            continue;
        models::Standstill::BoundOrder bound{order->ProductName().Text(), order->InputSize(), {}};
        for (const Ptr<Station>& at : *stations)
            bound.Stations.push_back(at->Name().Text());
        small.Orders.push_back(std::move(bound));
    }
}

/// Whether something in `waits` waits to bring a load into the station until there is room for it.
bool waitsForRoomAt(const models::Standstill& waits, const Station& station)
{
    return std::ranges::any_of(waits.Waiting, [&](const models::Standstill::HeldUp& held) {
        return held.Hold == Hold::RoomForLoad && held.At == station.Name().Text();
    });
}

/// Whether a unit of the station idles for one of the reasons. One that a stop took out of order or out of its hours
/// while it idled, with no work of its own in hand, waits for the same once the stop is over, as a period's end may
/// find it.
bool idlesFor(const Station& station, std::initializer_list<WaitReasonCode> reasons)
{
    return std::ranges::any_of(station.WorkUnits(), [&](const Ptr<WorkUnit>& unit) {
        const bool isStopped = IsOutOfOrder(unit->Status()) || IsOffDuty(unit->Status());
        const bool idles = unit->IsIdling() || (isStopped && !unit->IsSelectedProcess());
        return idles && std::ranges::find(reasons, unit->WaitReason()) != reasons.end();
    });
}

/// Whether a unit of the station idles for want of parts.
bool waitsForParts(const Station& station)
{
    return idlesFor(station, {WaitReasonCode::InsufficientInputParts, WaitReasonCode::NoInputLot});
}

/// Whether a unit of the station idles for want of parts while its front is full, so that nothing more comes in.
bool waitsForPartsWithFullFront(const Station& station, int room)
{
    return station.CountInStockParts() >= room && waitsForParts(station);
}

/// In batches the batches that a work is given come in one at a time, each wherever there is a place: the front can
/// never hold them all where, whichever comes last, those before it leave no place, as all of them but the largest
/// fill the room.
bool neverHoldsBatchesOfOneWork(const BRBOM& book, const PbomNode& node, int room)
{
    for (const int order : book.OpenOrdersOfProcess(node.Id())) {
        if (book.IsCompletedOrder(node.Id(), order))
            continue;
        const GivenBatches batches = givenBatches(book, node, order);
        if (batches.Pieces - batches.Largest >= room)
            return true;
    }
    return false;
}

/// Whether a unit of the station idles for room in front for the parts that its work brings in itself; one told so
/// where no order is left to bring them in for waits for nothing.
bool waitsForRoomForOwnParts(const BRBOM& book, Station& station)
{
    return idlesFor(station, {WaitReasonCode::NoFreeSpaceInFrontBuffer}) && hasOrderForOwnParts(book, station);
}

/// In batches the parts that a work brings in itself come in at its start beside the whole of the batches that it is
/// given: the front can never hold them where they and those batches are more than the room.
bool neverHoldsOwnPartsOfOneWork(const BRBOM& book, const PbomNode& node, int room)
{
    for (const int order : book.OpenOrdersOfProcess(node.Id())) {
        if (book.IsCompletedOrder(node.Id(), order))
            continue;
        const int own = ownPiecesOfBatchWork(book, node, order);
        if (own > 0 && own + givenBatches(book, node, order).Pieces > room)
            return true;
    }
    return false;
}

/// A process of a product still short whose parts for one work do not fit in front of some of its stations: those
/// stations can never start it, whatever comes. A batch handed straight on from the station before gets in wherever
/// there is a place, so in batches a station is named only where a load waits to be brought into it, as `waits` tells,
/// or where it waits for parts with its front full and could never have held the batches of one work whichever had
/// come first, or it waits for room for the parts that its work brings in itself, which could never come in beside the
/// batches of the work. Either wait is for good, so a period's end, which a breakdown elsewhere may have put off for
/// a day, tells it as a standstill does.
void addTooSmall(models::Standstill& standstill, SlotSet<Symbol>& named, const CpnModel& model, const PbomNode& node,
                 const models::Standstill& waits)
{
    const BRBOM& book = model.EngineeringBom();
    if (!isOfAShortProduct(book.Pbom(), node))
        return;
    const bool inBatches = model.IsBatchProcessingForEachOrder();
    const int pieces = piecesOfOneWork(book, node, inBatches);
    models::Standstill::TooSmall small{node.Name().Text(), pieces, {}, {}};
    SlotSet<Symbol> tooSmall;
    for (const Ptr<Station>& station : node.RelatedStations()) {
        const int room = station->MinBufferSize();
        if (room < 0 || room >= pieces ||
            (inBatches && !waitsForRoomAt(waits, *station) &&
             !(waitsForPartsWithFullFront(*station, room) && neverHoldsBatchesOfOneWork(book, node, room)) &&
             !(waitsForRoomForOwnParts(book, *station) && neverHoldsOwnPartsOfOneWork(book, node, room))))
            continue;
        named.Add(station->Id());
        tooSmall.Add(station->Id());
        small.Stations.push_back({station->Name().Text(), room});
    }
    if (small.Stations.IsEmpty())
        return;
    if (small.Stations.Count() < node.RelatedStations().Count())
        addBoundOrders(small, book, node, tooSmall);
    standstill.TooSmallForOneWork.push_back(std::move(small));
}

/// A station that waits for parts with its front full: what it holds is not a whole work, and nothing more can come in,
/// as when a released lot has filled the room that the parts from elsewhere needed. Where each order is worked as one
/// batch, a batch comes in whole where it finds one place, so that the batches of several orders may leave too little
/// room for the parts that a work brings in itself, or for a load that waits to be brought in, though the front be not
/// full. A station too small for one work has been named already, and one that only works for products that have met
/// their goals holds up nothing.
void addFullFront(models::Standstill& standstill, const BRBOM& book, const SlotSet<Symbol>& named,
                  const SlotSet<Symbol>& needed, Station& station, bool inBatches)
{
    const int room = station.MinBufferSize();
    if (room < 0 || named.Contains(station.Id()) || !needed.Contains(station.Id()))
        return;
    const int held = station.CountInStockParts();
    const bool isFull =
        waitsForPartsWithFullFront(station, room) ||
        (inBatches && held > 0 &&
         (waitsForRoomForOwnParts(book, station) || (waitsForParts(station) && waitsForRoomAt(standstill, station))));
    if (isFull)
        standstill.FullInFront.push_back({station.Name().Text(), held, room, inBatches});
}

/// The processes of products still short that give out nothing that comes to anything: their works, and those of the
/// processes before them, can never bring the goals nearer.
void addMakesNothing(models::Standstill& standstill, const PBOM& bom)
{
    for (const auto& [id, node] : bom.Nodes()) {
        if (!isOfAShortProduct(bom, *node) || !HandsOnNothing(bom, *node))
            continue;
        standstill.MakesNothing.push_back(processOf(*node));
    }
}

/// The stations that have a process of a product still short of its goal: only what holds one of them up keeps the
/// goals from being met.
SlotSet<Symbol> stationsOfShortProducts(const PBOM& bom)
{
    SlotSet<Symbol> stations;
    for (const auto& [id, node] : bom.Nodes())
        if (isOfAShortProduct(bom, *node))
            for (const Ptr<Station>& station : node->RelatedStations())
                stations.Add(station->Id());
    return stations;
}

} // namespace

models::Standstill DescribeStandstill(CpnModel& model, double clock)
{
    models::Standstill standstill;
    standstill.Time = clock;
    addShortProducts(standstill, model.Pbom());
    const Ptr<const WorkUnit> stopped = model.EndlessWorkFound() ? model.EndlessWorkFound()->Unit : nullptr;
    for (const auto& [id, station] : model.WorkStations())
        addStation(standstill, model, *station, stopped);
    for (const auto& [id, station] : model.SyncStations())
        addStation(standstill, model, *station, stopped);
    AddStandingCarriers(standstill, model);
    for (const auto& [id, station] : model.WorkStations())
        addHeldParts(standstill, model, *station);
    for (const auto& [id, station] : model.SyncStations())
        addHeldParts(standstill, model, *station);
    AddCarriedParts(standstill, model);
    SlotSet<Symbol> tooSmall;
    for (const auto& [id, node] : model.Pbom().Nodes())
        addTooSmall(standstill, tooSmall, model, *node, standstill);
    const SlotSet<Symbol> needed = stationsOfShortProducts(model.Pbom());
    const bool inBatches = model.IsBatchProcessingForEachOrder();
    for (const auto& [id, station] : model.WorkStations())
        addFullFront(standstill, model.EngineeringBom(), tooSmall, needed, *station, inBatches);
    for (const auto& [id, station] : model.SyncStations())
        addFullFront(standstill, model.EngineeringBom(), tooSmall, needed, *station, inBatches);
    return standstill;
}

models::Standstill DescribePeriodEnd(CpnModel& model, double clock)
{
    models::Standstill standstill;
    standstill.Time = clock;
    standstill.PeriodEnded = true;
    addShortProducts(standstill, model.Pbom());
    // A unit that works when the period ends was on its way; one that waits for something, like a vehicle that stands
    // on its way, says what the factory lacked, and so does a station off its shift with work waiting.
    const SlotSet<Symbol> needed = stationsOfShortProducts(model.Pbom());
    for (const auto& [id, station] : model.WorkStations())
        if (!addRefusingStation(standstill, model.Pbom(), *station) &&
            !addOffShiftStation(standstill, model, needed, *station, clock))
            addWaitingStation(standstill, model, *station);
    for (const auto& [id, station] : model.SyncStations())
        if (!addOffShiftStation(standstill, model, needed, *station, clock))
            addWaitingStation(standstill, model, *station);
    AddCarriersWaitingAtPeriodEnd(standstill, model);
    addLateReleases(standstill, model, clock);
    // A station too small for one work never starts it, however long the run had gone on. A carrier standing with a
    // load for a station without room for it is not told at a period's end, but in batches it shows which stations
    // can never take their batch in, as at a standstill.
    models::Standstill standing;
    if (model.IsBatchProcessingForEachOrder())
        AddStandingCarriers(standing, model);
    SlotSet<Symbol> tooSmall;
    for (const auto& [id, node] : model.Pbom().Nodes())
        addTooSmall(standstill, tooSmall, model, *node, standing);
    return standstill;
}

models::Standstill DescribeEndlessWork(CpnModel& model, const CpnModel::EndlessWork& work)
{
    models::Standstill standstill = DescribeStandstill(model, work.Time);
    const Ptr<PbomNode> node = model.Pbom().Item(work.Process);
    standstill.Endless = {work.Station.Text(),
                          node ? processOf(*node) : models::Standstill::Process{work.Process.Text(), ""}};
    addMakesNothing(standstill, model.Pbom());
    return standstill;
}

} // namespace quorvik::engine
