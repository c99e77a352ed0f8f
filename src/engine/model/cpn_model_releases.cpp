// Orders coming into the shop: releases handed out to their stations, and lots kept back until stations draw them.
#include "engine/model/cpn_model.h"

#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/input_plan.h"
#include "engine/elements/production/orders/load_control.h"
#include "engine/elements/production/orders/loading_plan.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/assignment.h"
#include "engine/elements/production/work_units/incidental_process.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/kernel/cpn_token.h"
#include "engine/support/collection_tools.h"
#include "engine/support/part_tools.h"

#include <algorithm>
#include <vector>

namespace quorvik::engine {
namespace {

/// The station at which a drawn lot stands until its stations take it in.
Ptr<Station> firstStationOf(const InputPlan& plan)
{
    const auto first = std::ranges::find_if(plan.Stations, [](Ptr<Station> station) { return bool(station); });
    return first == plan.Stations.end() ? nullptr : *first;
}

/// The pieces that the lot's tokens of the part, or of every part, stand for: one each, or a batch's quantity each
/// where each order is worked as one batch.
int piecesIn(const List<Ref<CpnToken>>& lot, Symbol partId = {})
{
    int pieces = 0;
    for (const Ref<CpnToken>& piece : lot) {
        if (partId.IsAbsent() || piece->Name() == partId)
            pieces += piece->PartItem() ? piece->PartItem()->Quantity() : 1;
    }
    return pieces;
}

} // namespace

void CpnModel::wakeupInputPlan(double now)
{
    while (!_inputPlans.IsEmpty()) {
        if (const double due = _inputPlans.front()->Time; due > now) {
            WaitUntil([this](double time) { wakeupInputPlan(time); }, due);
            return;
        }
        const Ref<InputPlan> plan = _inputPlans.TakeFirst();
        releaseInputPlan(plan, now);
    }
}

void CpnModel::releaseInputPlan(const Ref<InputPlan>& plan, double now)
{
    if (isDrawnRelease(*plan)) {
        addReleaseToDraw(plan, plan->Requirement, makeLotToDraw(*plan, now));
        SetOutputStatusStations(firstStationOf(*plan));
        for (const Ptr<Station> station : plan->Stations) {
            if (station)
                DrawReleasedParts(*station);
        }
        return;
    }
    const List<double> shares = releaseShares(*plan);
    int receivers = 0;
    for (int index = 0; index < plan->Stations.Count(); ++index)
        receivers += plan->Stations[index] && shares[index] > 0 ? 1 : 0;
    for (int index = 0; index < plan->Stations.Count(); ++index) {
        if (const Ptr<Station> station = plan->Stations[index]; station && shares[index] > 0) {
            if (receivers == 1)
                takeUpLot(*plan, *station);
            handOut(*station, *plan, shares[index], now);
        }
    }
}

/// The station that a lot order's lot goes to, or the lot of an order that becomes a lot order once taken up, takes
/// the order up there and then. Left open, the order could be taken up by another station, with a piece that came for
/// another order: the order would then be that station's alone, and the lot would wait where nobody may work it.
void CpnModel::takeUpLot(const InputPlan& plan, Station& station)
{
    const Ptr<PrdInstruction> order = Plan().Item(plan.OrderIndex);
    const Ptr<PbomNode> node = Pbom().Item(plan.Process);
    if (order && node && (order->IsLot() || becomesLot(plan, *node)))
        order->UpdateChargeStations(plan.Process, &station);
}

/// Left to the first station that works a process of the order next, the order would be that station's alone, and the
/// parts waiting at the others would never be worked.
void CpnModel::TakeUpHeldParts(int orderIndex)
{
    const Ptr<PrdInstruction> order = Plan().Item(orderIndex);
    // An order given to stations keeps to them.
    if (!order || !order->IsLot() || order->DefinedStationConstraints() || !order->Product())
        return;
    const auto isOfOrder = [&](const Ptr<CpnToken> part) {
        return part->PartItem() && part->PartItem()->OrderIndex() == orderIndex;
    };
    for (const Symbol processId : order->Product()->ProcessIds()) {
        const Ptr<PbomNode> node = Pbom().Item(processId);
        if (!node)
            continue;
        for (const Ptr<Station> station : node->RelatedStations()) {
            if (!station || !node->GetPlacements(station))
                continue;
            // A piece of the order that a work of another order has taken, chosen or begun, leaves a piece of that
            // order waiting in its stead, which only this order may still need.
            const auto isTakenForAnother = [&](const Ptr<CpnToken> part) {
                if (!isOfOrder(part))
                    return false;
                for (const Ptr<WorkUnit> unit : station->WorkUnits()) {
                    if (unit && unit->WorkInfo().ContainsInputPartToken(*part))
                        return unit->CurrentOrderIndex() != orderIndex;
                }
                return false;
            };
            const Container& received = *station->ReceivedPlace()->Container();
            const bool holds = std::ranges::any_of(node->InputParts(), [&](const Ref<Part>& input) {
                const auto& idle = received.InquirePartList(Container::Shelf::Idle, input->Id);
                const auto& chosen = received.InquirePartList(Container::Shelf::Waiting, input->Id);
                const auto& worked = received.InquirePartList(Container::Shelf::Working, input->Id);
                return std::any_of(idle.begin(), idle.end(), isOfOrder) ||
                       station->CountRoutedMyPartsOfOrder(input->Id, orderIndex) > 0 ||
                       std::any_of(chosen.begin(), chosen.end(), isTakenForAnother) ||
                       std::any_of(worked.begin(), worked.end(), isTakenForAnother);
            });
            if (holds)
                order->UpdateChargeStations(processId, station);
        }
    }
}

/// Whether a station that keeps to the process it worked last may take the lot up, which makes its order a lot order.
bool CpnModel::becomesLot(const InputPlan& plan, const PbomNode& node) const
{
    return std::ranges::any_of(plan.Stations, [&](Ptr<Station> station) {
        const Ptr<const PlacementList> placements = station ? node.GetPlacements(station) : nullptr;
        return placements && std::ranges::any_of(*placements, [](const Ref<Placement>& placement) {
                   return placement->Selection.PrefersSameProcess();
               });
    });
}

void CpnModel::handOut(Station& station, const InputPlan& plan, double executions, double now)
{
    station.InputPlanParts(plan.Process, plan.Creates, executions, now, plan.OrderIndex,
                           Plan().InquireOrderId(plan.OrderIndex), isRushRelease(plan));
}

bool CpnModel::isRushRelease(const InputPlan& plan) const
{
    const Ptr<Product> product = Pbom().InquireProcessProduct(plan.Process);
    return Plan().IsRushOrder(plan.OrderIndex) || (product && product->IsRush());
}

/// The whole lot comes into the shop at its release, as it would at a station of its own, and stands at the first of
/// its stations until the stations draw it.
List<Ref<CpnToken>> CpnModel::makeLotToDraw(const InputPlan& plan, double now)
{
    const Ptr<Station> first = firstStationOf(plan);
    List<Ref<CpnToken>> lot;
    for (const Ref<Part>& part : plan.Creates) {
        lot.Append(first->MakePlannedParts(plan.Process, *part, CeilingToInt(part->Quantity * plan.Requirement), now,
                                           plan.OrderIndex, Plan().InquireOrderId(plan.OrderIndex),
                                           isRushRelease(plan)));
    }
    return lot;
}

/// The pieces of the lot that so many executions of its process take; the last draw takes all that are left.
List<Ref<CpnToken>> CpnModel::takeFromLot(ReleaseToDraw& release, double executions)
{
    List<Ref<CpnToken>> drawn;
    for (const Ref<Part>& part : release.Plan->Creates) {
        int pieces = release.Remaining <= 0 ? release.Lot.Count() : CeilingToInt(part->Quantity * executions);
        for (int index = 0; index < release.Lot.Count() && pieces > 0;) {
            if (release.Lot[index]->Name() != part->Id) {
                ++index;
                continue;
            }
            drawn.push_back(release.Lot[index]);
            release.Lot.RemoveAt(index);
            --pieces;
        }
    }
    return drawn;
}

/// A process that several stations can do and that takes parts from elsewhere as well cannot have its lot dealt out
/// in advance: those parts go to whichever station the routing chooses, and a share waiting at another station would
/// wait there for ever for the rest of its set. So the lot comes into the shop at its release but is kept back, and
/// each station draws from it, as the parts from elsewhere are routed to it, what the sets they begin there need. A lot
/// order, which must stay together, is drawn whole by the station where its first set is begun: handed whole to each
/// station, it filled them beyond their room with pieces that only one of them would ever cut. So is an order's batch
/// where each order is worked as one batch, which each station otherwise received whole, the spare batches staying to
/// the end: it is drawn by a station that can hold it beside a set's parts from elsewhere, and those parts are sent
/// only where it fits. A batch that no station could ever hold so is still handed whole to each, which takes it beyond
/// its room. A lone station takes the lot as it is. So does a station given a lot order, unless others can do the
/// process as well: the lot comes in there only once it fits beside the parts from elsewhere of a set, as it does where
/// several stations share it, and does not take the room that the sets begun there still need. A given lot that the
/// station could never hold so is still handed whole to it: kept back, it would only take the room of other lots' sets
/// there as it waits in front for good.
bool CpnModel::isDrawnRelease(const InputPlan& plan) const
{
    const Ptr<PrdInstruction> order = Plan().Item(plan.OrderIndex);
    const Ptr<PbomNode> node = Pbom().Item(plan.Process);
    if (!node || node->InputParts().Count() == plan.Creates.Count() || plan.Creates.IsEmpty() ||
        (order && order->IsScheduledProcess(plan.Process)))
        return false;
    const auto stations = std::ranges::count_if(plan.Stations, [](Ptr<Station> station) { return bool(station); });
    if (_isBatchProcessingForEachOrder)
        return stations > 1 && std::ranges::any_of(plan.Stations, [&](Ptr<Station> station) {
                   return station && holdsLot(*station, plan, *node);
               });
    return stations > 1 || (stations == 1 && order && order->IsLot() && node->RelatedStations().Count() > 1 &&
                            holdsLot(*firstStationOf(plan), plan, *node));
}

/// Whether the station's front, and its own room for each part, can hold the whole lot, each piece taking a place,
/// beside the parts that its set takes from elsewhere. Where each order is worked as one batch, each of those comes in
/// as one batch, which a free place lets in whatever it stands for.
bool CpnModel::holdsLot(const Station& station, const InputPlan& plan, const PbomNode& node) const
{
    const Buffer& buffer = station.Buffer();
    int set = 0;
    const auto fits = [&](Symbol partId, int pieces) {
        const int room = buffer.GetFrontCapacity(partId);
        set += pieces;
        return room == Buffer::UNLIMITED || pieces <= room;
    };
    for (const Ref<Part>& part : plan.Creates) {
        if (!fits(part->Id, CeilingToInt(std::max(part->Quantity, 0) * plan.Requirement)))
            return false;
    }
    for (const Ref<Part>& input : node.InputParts()) {
        const int pieces = std::max(input->Quantity, 0);
        if (!Tools::SelectPart(plan.Creates, input->Id) &&
            !fits(input->Id, _isBatchProcessingForEachOrder ? std::min(pieces, 1) : pieces))
            return false;
    }
    const auto holds = [set](int size) { return size < 0 || set <= size; };
    return holds(buffer.FrontSize()) && holds(buffer.TotalSize());
}

bool CpnModel::isLotOrder(const InputPlan& plan) const
{
    const Ptr<PrdInstruction> order = Plan().Item(plan.OrderIndex);
    return order && order->IsLot();
}

/// So is the lot of an order that becomes a lot order as soon as a station takes it up: drawn a set at a time, its
/// first piece would make it a lot order of the station that drew it, where the rest would then come in only whole and
/// might never fit beside a set, while a station with room for it may no longer take it.
bool CpnModel::isDrawnWhole(const InputPlan& plan) const
{
    if (_isBatchProcessingForEachOrder || isLotOrder(plan))
        return true;
    const Ptr<PbomNode> node = Pbom().Item(plan.Process);
    return node && becomesLot(plan, *node);
}

void CpnModel::DrawReleasedParts(Station& station, const List<Ref<CpnToken>>& staying)
{
    // The releases are drawn in the order in which they came, and after a draw the walk goes on from the release drawn.
    std::uint64_t from = 0;
    while (const auto next = nextReleaseToDraw(station, staying, from)) {
        const auto [number, lacking] = *next;
        from = number;
        const auto entry = _releasesToDraw.find(number);
        ReleaseToDraw& release = entry->second;
        // The last draw takes the fraction of the lot that does not fill an execution with it. A lot order, or an
        // order's batch, stays together, so the first set begun for it draws the whole lot, and the station takes a
        // lot order up.
        const double drawn = std::min(static_cast<double>(lacking), release.Remaining);
        const bool isLot = isDrawnWhole(*release.Plan);
        const double executions = isLot || release.Remaining - drawn < 1 ? release.Remaining : drawn;
        unfileRelease(number, release);
        release.Remaining -= executions;
        const Ref<InputPlan> plan = release.Plan;
        const List<Ref<CpnToken>> pieces = takeFromLot(release, executions);
        if (release.Remaining <= 0)
            removeReleaseToDraw(entry);
        else
            fileRelease(number, release);
        if (isLot)
            takeUpLot(*plan, station);
        // The pieces leave the front of the first station, where they stood.
        SetOutputStatusStations(firstStationOf(*plan));
        station.TakeInPlannedParts(plan->Process, pieces, plan->OrderIndex);
    }
}

/// The first release from the one numbered `from` on that the station draws, with what the station lacks for it: one
/// of a kind whose stations include the station, which lacks pieces for it, and that it has room for where it is drawn
/// whole. What the station lacks stays as it is until it draws, and the releases of one kind lack alike, so each kind
/// is asked about once; so is each set of its releases drawn whole whose lots have the same pieces of each part.
std::optional<std::pair<std::uint64_t, int>>
CpnModel::nextReleaseToDraw(Station& station, const List<Ref<CpnToken>>& staying, std::uint64_t from)
{
    refileReleases();
    std::optional<std::pair<std::uint64_t, int>> next;
    const auto isBeforeNext = [&](std::uint64_t number) { return !next || number < next->first; };
    for (const ReleaseKind& kind : _releaseKinds) {
        if (!kind.Plan->Stations.Contains(&station))
            continue;
        std::optional<std::uint64_t> first;
        const auto seek = [&](const std::set<std::uint64_t>& numbers) {
            if (const auto found = numbers.lower_bound(from); found != numbers.end() && (!first || *found < *first))
                first = *found;
        };
        seek(kind.Parted);
        for (const auto& [shape, numbers] : kind.Whole)
            seek(numbers);
        if (!first || !isBeforeNext(*first))
            continue;
        const int lacking = lackingFromRelease(station, *_releasesToDraw.at(*first).Plan, staying);
        if (lacking <= 0)
            continue;
        const auto isDrawn = [&](std::uint64_t number) {
            return std::min(static_cast<double>(lacking), _releasesToDraw.at(number).Remaining) > 0;
        };
        for (auto number = kind.Parted.lower_bound(from); number != kind.Parted.end() && isBeforeNext(*number);
             ++number) {
            if (isDrawn(*number)) {
                next = {*number, lacking};
                break;
            }
        }
        for (const auto& [shape, numbers] : kind.Whole) {
            for (auto number = numbers.lower_bound(from); number != numbers.end() && isBeforeNext(*number); ++number) {
                if (!isDrawn(*number))
                    continue;
                // Lots of the same pieces fit alike.
                if (hasRoomForLot(station, _releasesToDraw.at(*number)))
                    next = {*number, lacking};
                break;
            }
        }
    }
    return next;
}

void CpnModel::addReleaseToDraw(const Ref<InputPlan>& plan, double remaining, List<Ref<CpnToken>> lot)
{
    refileReleases();
    const std::uint64_t number = _releasesCome++;
    ReleaseToDraw& release =
        _releasesToDraw.emplace(number, ReleaseToDraw{plan, remaining, std::move(lot), releaseKindOf(plan)})
            .first->second;
    fileRelease(number, release);
}

/// A kind that no release waits for any more goes with its last release.
void CpnModel::removeReleaseToDraw(std::map<std::uint64_t, ReleaseToDraw>::iterator release)
{
    const auto kind = release->second.Kind;
    _releasesToDraw.erase(release);
    if (kind->Parted.empty() && kind->Whole.empty())
        _releaseKinds.erase(kind);
}

std::vector<int> CpnModel::lotShape(const ReleaseToDraw& release)
{
    std::vector<int> shape;
    shape.reserve(release.Plan->Creates.Count());
    for (const Ref<Part>& part : release.Plan->Creates)
        shape.push_back(piecesIn(release.Lot, part->Id));
    return shape;
}

void CpnModel::fileRelease(std::uint64_t number, ReleaseToDraw& release)
{
    release.IsWhole = isDrawnWhole(*release.Plan);
    if (release.IsWhole)
        release.Kind->Whole[lotShape(release)].insert(number);
    else
        release.Kind->Parted.insert(number);
}

/// Before the release's lot changes: a lot drawn whole is filed by its pieces.
void CpnModel::unfileRelease(std::uint64_t number, const ReleaseToDraw& release)
{
    ReleaseKind& kind = *release.Kind;
    if (!release.IsWhole) {
        kind.Parted.erase(number);
        return;
    }
    const auto numbers = kind.Whole.find(lotShape(release));
    numbers->second.erase(number);
    if (numbers->second.empty())
        kind.Whole.erase(numbers);
}

/// Whether a release is drawn whole changes where its order becomes a lot order, which the book counts, or where the
/// book or the model's batches change.
void CpnModel::refileReleases()
{
    const std::tuple<const PLAN*, int, bool> filedBy{&Plan(), Plan().LotChanges(), _isBatchProcessingForEachOrder};
    if (_releasesFiledBy == filedBy)
        return;
    // An order only becomes a lot order: in the same book only releases drawn an execution at a time may change.
    const bool isSameBook = _releasesFiledBy && std::get<0>(*_releasesFiledBy) == std::get<0>(filedBy) &&
                            std::get<2>(*_releasesFiledBy) == std::get<2>(filedBy);
    _releasesFiledBy = filedBy;
    for (auto& [number, release] : _releasesToDraw) {
        if (isSameBook && (release.IsWhole || !isDrawnWhole(*release.Plan)))
            continue;
        unfileRelease(number, release);
        fileRelease(number, release);
    }
}

/// A lot order's lot, or an order's batch, is drawn only where all of it fits beside what the station holds and what
/// is on its way there, and the parts `arriving`; the set begun waits for another lot, and the lot for a station that
/// has room for it. A batch takes as many places as it has pieces, as it does in the front it comes into.
bool CpnModel::hasRoomForLot(const Station& station, const ReleaseToDraw& release, int arriving)
{
    int total = arriving;
    for (const Ref<Part>& part : release.Plan->Creates) {
        const int pieces = piecesIn(release.Lot, part->Id);
        total += pieces;
        if (pieces > 0 && !station.Buffer().HasFreeSpace(part->Id, pieces, total))
            return false;
    }
    return true;
}

bool CpnModel::DrawsLotForNewSet(Station& station, Symbol processId, int sets, int orderIndex)
{
    // The releases of a kind are of one process and go to the same stations; those drawn whole whose lots have the same
    // pieces fit alike.
    refileReleases();
    bool waitsForLot = false;
    for (const ReleaseKind& kind : _releaseKinds) {
        const InputPlan& plan = *kind.Plan;
        if (plan.Process != processId || !plan.Stations.Contains(&station) ||
            (kind.Parted.empty() && kind.Whole.empty()) ||
            (_isBatchProcessingForEachOrder && orderIndex >= 0 && plan.OrderIndex != orderIndex))
            continue;
        if (!kind.Parted.empty())
            return true;
        for (const auto& [shape, numbers] : kind.Whole) {
            if (hasRoomForLot(station, _releasesToDraw.at(*numbers.begin()), 1))
                return true;
        }
        // Pieces that wait there serve the sets begun beside them first: only those beyond give the part its set. Where
        // each order is worked as one batch, only a batch of the part's own order does, whatever else waits there.
        const Part& piece = *plan.Creates[0];
        if (_isBatchProcessingForEachOrder && orderIndex >= 0) {
            const auto& idle = station.ReceivedPlace()->Container()->InquirePartList(Container::Shelf::Idle, piece.Id);
            if (std::any_of(idle.begin(), idle.end(), [&](const Ptr<CpnToken> waiting) {
                    return waiting->PartItem() && waiting->PartItem()->OrderIndex() == orderIndex;
                }))
                return true;
        } else if (station.ReceivedPlace()->CountIdling(piece.Id) >= sets * std::max(piece.Quantity, 1)) {
            return true;
        }
        waitsForLot = true;
    }
    return !waitsForLot;
}

bool CpnModel::CanEverDrawLot(const Station& station, Symbol processId, int orderIndex) const
{
    if (!Plan().IsLotOrder(orderIndex))
        return true;
    const auto isLotOf = [&](const InputPlan& plan) {
        return plan.Process == processId && plan.OrderIndex == orderIndex;
    };
    Ptr<const InputPlan> lot;
    for (const auto& [number, release] : _releasesToDraw) {
        if (isLotOf(*release.Plan) && isLotOrder(*release.Plan))
            lot = release.Plan.Get();
    }
    for (const Ref<InputPlan>& plan : _inputPlans) {
        if (!lot && isLotOf(*plan) && isDrawnRelease(*plan))
            lot = plan.Get();
    }
    const Ptr<PbomNode> node = Pbom().Item(processId);
    if (!lot || !node)
        return true;

    return holdsLot(station, *lot, *node);
}

void CpnModel::TakeUpLotOfCarriedPart(Station& station, Symbol processId, const CpnToken& part, int countedOrder)
{
    const PLAN& plan = Plan();
    const int madeFor = part.PartItem() ? part.PartItem()->OrderIndex() : -1;
    if (madeFor < 0 || madeFor == countedOrder || plan.IsLotOrder(countedOrder) || !plan.IsLotOrder(madeFor) ||
        plan.IsTakenUpLot(processId, madeFor) || !CanEverDrawLot(station, processId, madeFor))
        return;
    // Another piece of the lot that waits in front of another station, or is on its way to one, keeps the lot free.
    for (const Ref<CpnToken>& other : _partTokens) {
        const Ptr<PartInfo> piece = other->PartItem().Get();
        if (other.Get() == &part || other->Name() != part.Name() || !piece || piece->OrderIndex() != madeFor ||
            piece->PostProcess() != processId)
            continue;
        const Ptr<PremiseElement> goal = other->RoutedTo() ? other->RoutedTo()->Owner()
                                         : other->Place()  ? other->Place()->Owner()
                                                           : nullptr;
        if (goal && goal != &station && GetStation(goal->Id()) &&
            (other->RoutedTo() || other->Place() == goal->ReceivedPlace()))
            return;
    }
    EngineeringBom().UpdateTargetStationsOfInstruction(processId, madeFor, &station);
}

int CpnModel::CountPiecesToDraw(const Station& station, Symbol partId) const
{
    int pieces = 0;
    for (const auto& [number, release] : _releasesToDraw)
        if (firstStationOf(*release.Plan).Get() == &station)
            pieces += piecesIn(release.Lot, partId);
    return pieces;
}

Ptr<Station> CpnModel::StationOfPieceToDraw(const CpnToken& piece) const
{
    for (const auto& [number, release] : _releasesToDraw)
        if (std::ranges::any_of(release.Lot, [&](const Ref<CpnToken>& drawn) { return drawn.Get() == &piece; }))
            return firstStationOf(*release.Plan);
    return nullptr;
}

std::list<CpnModel::ReleaseKind>::iterator CpnModel::releaseKindOf(const Ref<InputPlan>& plan)
{
    for (auto kind = _releaseKinds.begin(); kind != _releaseKinds.end(); ++kind) {
        // A batch makes a set only with the batches of its own order from elsewhere, so what a station lacks for it
        // is its order's alone.
        if (lacksAlike(*kind->Plan, *plan) &&
            (!_isBatchProcessingForEachOrder || kind->Plan->OrderIndex == plan->OrderIndex))
            return kind;
    }
    return _releaseKinds.insert(_releaseKinds.end(), ReleaseKind{plan, {}, {}});
}

/// Whether the two plans are of one kind of release: lackingFromRelease gives the same for them at any one station, as
/// they are of the same process and bring the same parts, the first of them in the same quantity, and they go to the
/// same stations.
bool CpnModel::lacksAlike(const InputPlan& a, const InputPlan& b)
{
    if (&a == &b)
        return true;
    if (a.Process != b.Process || a.Creates.Count() != b.Creates.Count() || a.Creates.IsEmpty() ||
        a.Creates[0]->Quantity != b.Creates[0]->Quantity || a.Stations != b.Stations)
        return false;
    for (int index = 0; index < a.Creates.Count(); ++index) {
        if (a.Creates[index]->Id != b.Creates[index]->Id)
            return false;
    }
    return true;
}

int CpnModel::lackingFromRelease(Station& station, const InputPlan& plan, const List<Ref<CpnToken>>& staying) const
{
    const Ptr<PbomNode> node = Pbom().Item(plan.Process);
    if (!node)
        return 0;
    if (_isBatchProcessingForEachOrder)
        return lacksBatch(station, plan, *node, staying) ? 1 : 0;
    int begun = 0;
    for (const Ref<Part>& input : node->InputParts()) {
        if (input->Quantity <= 0 || Tools::SelectPart(plan.Creates, input->Id))
            continue;
        const auto isOfInput = [&](const Ref<CpnToken>& part) { return part->Name() == input->Id; };
        const int held = station.ReceivedPlace()->CountIdling(input->Id) + station.CountRoutedMyParts(input->Id) +
                         static_cast<int>(std::ranges::count_if(staying, isOfInput));
        begun = std::max(begun, (held + input->Quantity - 1) / input->Quantity);
    }
    const Part& created = *plan.Creates[0];
    const int covered =
        created.Quantity > 0 ? station.ReceivedPlace()->CountIdling(created.Id) / created.Quantity : begun;
    return std::max(begun - covered, 0);
}

/// Where each order is worked as one batch, a work takes one batch of each part, all of its order: the order's batch
/// is lacking where a batch of that order from elsewhere has come or is on its way, and none of the order's own waits.
bool CpnModel::lacksBatch(Station& station, const InputPlan& plan, const PbomNode& node,
                          const List<Ref<CpnToken>>& staying) const
{
    const auto isOfOrder = [&](const CpnToken& part) {
        return part.PartItem() && part.PartItem()->OrderIndex() == plan.OrderIndex;
    };
    const Container& received = *station.ReceivedPlace()->Container();
    const auto waitsHere = [&](Symbol partId) {
        const auto& idle = received.InquirePartList(Container::Shelf::Idle, partId);
        return std::any_of(idle.begin(), idle.end(), [&](const Ptr<CpnToken> part) { return isOfOrder(*part); });
    };
    bool begun = false;
    for (const Ref<Part>& input : node.InputParts()) {
        if (input->Quantity <= 0 || Tools::SelectPart(plan.Creates, input->Id))
            continue;
        begun = begun || waitsHere(input->Id) || station.CountRoutedMyPartsOfOrder(input->Id, plan.OrderIndex) > 0 ||
                std::ranges::any_of(
                    staying, [&](const Ref<CpnToken>& part) { return part->Name() == input->Id && isOfOrder(*part); });
    }
    return begun && !waitsHere(plan.Creates[0]->Id);
}

/// What each station of a release receives. An order's lot is released once: the stations that can do its process
/// share it out, the ones with the fewest pieces waiting first. A lot that must stay at one station goes whole to
/// the one with the fewest: a lot order, one that becomes a lot as soon as a station takes it up, a batch, or an
/// intermediate product, whose lot follows that of the order it is shipped to.
///
/// Each station is still given the whole lot where the process is planned station by station for the order, since
/// the plans decide who works it, and where it takes parts from elsewhere but is not drawn from (isDrawnRelease).
List<double> CpnModel::releaseShares(const InputPlan& plan) const
{
    const Ptr<PrdInstruction> order = Plan().Item(plan.OrderIndex);
    const Ptr<PbomNode> node = Pbom().Item(plan.Process);
    if (!node || node->InputParts().Count() != plan.Creates.Count() ||
        (order && order->IsScheduledProcess(plan.Process)))
        return List<double>(plan.Stations.Count(), plan.Requirement);

    List<int> waiting(plan.Stations.Count(), 0);
    if (!plan.Creates.IsEmpty()) {
        for (int index = 0; index < plan.Stations.Count(); ++index) {
            if (const Ptr<Station> station = plan.Stations[index])
                waiting[index] = station->ReceivedPlace()->CountIdling(plan.Creates[0]->Id);
        }
    }
    const bool staysWhole = _isBatchProcessingForEachOrder || (order && order->IsLot()) ||
                            Plan().InquireShipping(node->Product()) || becomesLot(plan, *node);
    return staysWhole ? plan.Whole(waiting) : plan.DealtOut(std::move(waiting));
}

} // namespace quorvik::engine
