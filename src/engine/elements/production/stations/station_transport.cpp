#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/stations/station_announcement.h"
#include "engine/elements/production/stations/station_shorthands.h"

#include "base/errors.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/transport/dispatch/routing_control.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>

namespace quorvik::engine {

namespace {

constexpr int NO_LIMIT = std::numeric_limits<int>::max();

/// A transport that names no processes carries the part for whichever needs it.
bool isNamed(ProcessPair hop)
{
    return !hop.Previous.IsEmpty() && !hop.Next.IsEmpty();
}

/// The station that a goal of a load sends its parts to; a goal that names neither a station nor a port stops the run.
Station& goalStation(const CpnModel& model, const Station& from, const Goal& goal, Symbol partId)
{
    const Ptr<Station> destination = model.GetPlaceStation(goal.Place);
    if (!destination)
        throw KeyError(fmt::format("\"{}\" sends {} to \"{}\", which is neither a station nor a port.", from.Id(),
                                   partId, goal.Place));
    return *destination;
}

} // namespace

// ---- Charging parts to their goals

void Station::SetWorksRouting(Symbol preProcessId, Symbol postProcessId, const Works& works, TokenList& loaded)
{
    for (const Ref<Work>& work : works) {
        if (RoutedPlace()->Count(work->Id) == 0)
            continue;
        // A load of several goals, as a milk run's, takes no more of the part here than the work's quantity in all: a
        // part charged to a goal beyond it would stay here for ever, bound for that goal and never loaded.
        int charged = static_cast<int>(std::count_if(loaded.begin(), loaded.end(), [&](const Ref<CpnToken>& token) {
            return token->Name() == work->Id && token->Place() == RoutedPlace();
        }));
        for (const Goal& goal : work->Ends) {
            if (!goal.IsPassed)
                setPartsRouting({preProcessId, postProcessId}, *work, goal, loaded, charged);
        }
    }
}

void Station::setPartsRouting(ProcessPair hop, const Work& work, const Goal& goal, TokenList& loaded, int& charged)
{
    Station& destination = goalStation(Model(), *this, goal, work.Id);
    const int room = destination.GetBufferFreeSpace(work.Id);
    if (room == 0 || !HasRequiredTransport(work.Id, destination))
        return;

    int count = CountLoadedPart(work.Id, destination, loaded);
    int orderIndex = 0;
    // The parts made for orders that the goal may work go first; the others follow in a second pass.
    for (const bool madeForGoal : {true, false}) {
        if (madeForGoal && !isNamed(hop))
            continue;
        for (const Ref<CpnToken>& token : *RoutedPlace()->GetKeyTokens(work.Id)) {
            if (isCompletedLoading(room, count, work.Quantity, goal.Number) ||
                (work.Quantity >= 0 && charged >= work.Quantity))
                return;
            if (token->RoutedTo() || (isNamed(hop) && bom().IsCompletedTransportNode(hop.Previous, hop.Next, work.Id)))
                continue;
            if (madeForGoal && !isMadeForOrderAt(*token->PartItem(), hop.Next, destination))
                continue;
            if (!isLoadingTarget(token->Name(), *token->PartItem(), hop.Previous, hop.Next, destination, orderIndex))
                continue;

            // A part that goes its own way settles its hop for itself alone, under the order it was made for: were
            // the next parts counted as carried along that hop, those made for a lot would go under this station's
            // next order, and the lot, never taken up here, would be taken up by the next stop of a round, short of
            // the parts left here.
            const ProcessPair settled = isNamed(hop) ? hop : destination.SettledHop(*token).value_or(hop);
            destination.SelectAsTransportMyPart(*token, settled.Previous, settled.Next, orderIndex);
            loaded.push_back(token);
            ++count;
            ++charged;
        }
    }
}

bool Station::isCompletedLoading(int freeSpace, int loaded, int quantity, int goalNumber)
{
    if (quantity < 0)
        return freeSpace >= 0 && loaded >= freeSpace;
    return loaded >= quantity || loaded >= goalNumber;
}

void Station::SelectAsTransportMyPart(CpnToken& token, Symbol preProcessId, Symbol postProcessId, int& orderIndex)
{
    if (isNamed({preProcessId, postProcessId})) {
        PartInfo& part = *token.PartItem();
        part.SetProcess(preProcessId, postProcessId);
        bom().CountUpTransportedCount(preProcessId, postProcessId, token.Name());
        if (orderIndex < 0) {
            orderIndex = nextTargetOrder(postProcessId);
            const OrderStamp order = stampFor(postProcessId, orderIndex);
            part.SetOrderId(order.Id, order.Index, order.IsRush);
        }
        token.NoteChange();
        // A lot that could never come in here beside its set is left to the other stations, as a part routed here
        // leaves it: taken up, it would wait in front for good, while the part begins a set of another lot here.
        if (Model().CanEverDrawLot(*this, postProcessId, orderIndex))
            facade().UpdateTargetStationsOfInstruction(postProcessId, orderIndex, AsStation());
        Model().TakeUpLotOfCarriedPart(*this, postProcessId, token, orderIndex);
    }
    AddRoutedPart(token);
}

int Station::CountLoadedPart(Symbol partId, const Station& goal, const TokenList& loaded)
{
    const Ptr<CpnTransition> receive = goal.ReceiveTransition();
    return static_cast<int>(std::count_if(loaded.begin(), loaded.end(), [&](const Ref<CpnToken>& token) {
        return token->Name() == partId && token->HasRoutedTo(receive);
    }));
}

bool Station::HasRequiredTransport(Symbol partId, const Station& goal) const
{
    const auto makers = GetPartOutputProcessIds(partId);
    const auto takers = goal.GetInpPartTaregtProcessIds(partId);
    return makers && takers && std::any_of(makers->begin(), makers->end(), [&](Symbol processId) {
               return facade().HasRequiredTransportProcess(processId, *takers, partId);
           });
}

// ---- Counting what could be loaded

int Station::CountUnRoutedPart(Symbol preProcessId, Symbol postProcessId, const Work& work)
{
    _unRoutedParts.Clear();
    bool hasGoal = false;
    std::int64_t wanted = 0;
    int announced = 0;
    List<Ptr<Station>>& stops = _loadStops;
    stops.clear();
    for (const Goal& end : work.Ends)
        stops.push_back(goalStation(Model(), *this, end, work.Id));
    for (int stop = 0; stop < stops.Count(); ++stop) {
        const Goal& goal = work.Ends[stop];
        Station& destination = *stops[stop];
        if (!needsTransport({preProcessId, postProcessId}, work.Id, destination))
            continue;
        hasGoal = true;
        // Only what the loading would take counts, or a round would set out for parts that it then leaves. A named hop
        // settles the next process of every part; otherwise each part goes to the process and order it is bound for,
        // and the answer for one is the answer for all the parts of that process and order.
        std::function<bool(const CpnToken&)> isRefused;
        if (isNamed({preProcessId, postProcessId})) {
            if (!RoutingControl::LeavesCarriedLotsWhole(
                    Model(), destination, work.Id, postProcessId,
                    facade().GetPlanNextTargetOrderIndex(postProcessId, &destination)))
                continue;
            // Where each order is worked as one batch, a batch finds at the goal only its own order's: the answer is
            // that of the batch's order, for a batch made for this hop's process; one made for another is not loaded.
            if (Model().IsBatchProcessingForEachOrder()) {
                isRefused = [&, answers = List<std::pair<int, bool>>()](const CpnToken& token) mutable {
                    if (isBatchForAnotherProcess(*token.PartItem(), postProcessId) ||
                        destination.WouldHoldBackBatch(work.Id, *token.PartItem()))
                        return true;
                    const int orderIndex = token.PartItem()->OrderIndex();
                    for (const auto& [asked, refused] : answers) {
                        if (asked == orderIndex)
                            return refused;
                    }
                    const bool refused = !RoutingControl::KeepsCarriedSetsWhole(Model(), destination, work.Id,
                                                                                postProcessId, orderIndex);
                    answers.push_back({orderIndex, refused});
                    return refused;
                };
            } else if (!RoutingControl::KeepsCarriedSetsWhole(Model(), destination, work.Id, postProcessId)) {
                continue;
            }
        } else {
            isRefused = [&, answers = List<std::pair<std::pair<Symbol, int>, bool>>()](const CpnToken& token) mutable {
                const PartInfo& part = *token.PartItem();
                const std::pair<Symbol, int> key(part.PostProcess(), part.OrderIndex());
                for (const auto& [asked, refused] : answers) {
                    if (asked == key)
                        return refused;
                }
                int orderIndex = -1;
                const bool refused =
                    !isLoadingTarget(token.Name(), part, preProcessId, postProcessId, destination, orderIndex);
                answers.push_back({key, refused});
                return refused;
            };
        }
        wanted += goal.Number;
        const int limit = static_cast<int>(std::min<std::int64_t>(wanted, NO_LIMIT));
        Announcement announcement(work, goal, stops, destination, announced);
        int marked = RoutedPlace()->SetUnRoutedToken(facade(), work.Id, destination, limit, _unRoutedParts, isRefused,
                                                     announcement.Counts());
        // The parts that an earlier load announced are that load's: this goal's share lies beyond them, less what
        // the earlier loads bring its stop already.
        const Ptr<int> told = destination._unloadParts.Find(work.Id);
        if (const int rest = announcement.Rest(marked + (told ? *told : 0)); rest > 0) {
            SlotSet<int> beyond;
            marked += RoutedPlace()->SetUnRoutedToken(facade(), work.Id, destination, rest, beyond,
                                                      announcement.Refuses(isRefused), announcement.Counts());
        }
        destination.AddUnloadParts(work.Id, marked);
    }
    return hasGoal ? _unRoutedParts.Count() : -1;
}

/// A round that loads a part at more than one stop finds, for each of those loads, the parts that wait, and so counts
/// the same part again; yet a part goes to one stop, once. A part announced to one of the load's goals since their
/// tables were emptied is announced to none again, so that no stop is told of more parts than the round can bring.
/// Nor is a goal told of more than its number of a load of a set quantity, nor the goals of such a load of more than
/// its quantity in all (`announced` counts what the load has told its goals so far), which is all that the load charges
/// to them, the first goals first; a goal that finds fewer leaves the rest to the count of the next. The parts that
/// an earlier load of the round announced are those it takes, so that a later load brings its goal the parts beyond
/// them: such a goal's count passes over them, and `Rest` tells how many of its share it must still look for past
/// the count's end.
Station::Announcement::Announcement(const Work& work, const Goal& goal, const List<Ptr<Station>>& stops,
                                    Station& destination, int& announced)
    : _stops(stops), _destination(destination), _partId(work.Id), _announced(announced),
      _most(work.Quantity >= 0 ? goal.Number : NO_LIMIT), _mostInAll(work.Quantity >= 0 ? work.Quantity : NO_LIMIT),
      _isSetQuantity(work.Quantity >= 0)
{
}

bool Station::Announcement::isAnnounced(const CpnToken& token) const
{
    return std::any_of(_stops.begin(), _stops.end(),
                       [&](const Ptr<Station> stop) { return stop->_unloadTokens.Contains(token.Id()); });
}

std::function<bool(const CpnToken&)> Station::Announcement::Counts()
{
    return [this](const CpnToken& token) {
        if (_here >= _most || _announced >= _mostInAll)
            return false;
        if (isAnnounced(token)) {
            ++_passedOver;
            return false;
        }
        _destination._unloadTokens.Add(token.Id());
        if (_destination.Model().IsBatchProcessingForEachOrder())
            _destination._unloadBatches.GetOrAdd(_partId).push_back(token.PartItem()->Quantity());
        ++_here;
        ++_announced;
        return true;
    };
}

int Station::Announcement::Rest(int told) const
{
    if (!_isSetQuantity || _passedOver == 0)
        return 0;
    return std::max(0, std::min(_most - told, _mostInAll - _announced));
}

std::function<bool(const CpnToken&)>
Station::Announcement::Refuses(const std::function<bool(const CpnToken&)>& isRefused) const
{
    return [this, &isRefused](const CpnToken& token) { return isAnnounced(token) || (isRefused && isRefused(token)); };
}

bool Station::needsTransport(ProcessPair hop, Symbol partId, const Station& goal) const
{
    if (!isNamed(hop))
        return HasRequiredTransport(partId, goal);
    const Ptr<PbomNode> receiver = bom().Item(hop.Next);
    if (!receiver)
        return true;
    const auto requirement = receiver->GetInputPartRequirementInfo(hop.Previous, partId);
    return !requirement || !requirement->IsCompleted();
}

int Station::GetLoadPartMaxCount(Symbol preProcessId, Symbol postProcessId, const Works& works)
{
    int largest = 0;
    for (const Ref<Work>& work : works)
        largest = std::max(largest, CountUnRoutedPart(preProcessId, postProcessId, *work));
    return largest;
}

std::optional<bool> Station::IsSatisfyLoadPartCount(Symbol preProcessId, Symbol postProcessId, const Works& works)
{
    std::optional<bool> canLoad;
    for (const Ref<Work>& work : works) {
        // The last load may be short, since no more parts will come.
        const int count = CountUnRoutedPart(preProcessId, postProcessId, *work);
        if (work->Quantity >= 0 && count < work->Quantity && !isCompletedOutputPart(work->Id))
            return false;
        if (count > 0)
            canLoad = true;
    }
    return canLoad;
}

int Station::GetEnableLoadingCount(const Works& works)
{
    std::optional<int> loads;
    for (const Ref<Work>& work : works) {
        if (work->Quantity >= 1)
            loads = std::min(loads.value_or(NO_LIMIT), countEnableRoutePart(work->Id, work->Ends) / work->Quantity);
    }
    return loads.value_or(0);
}

int Station::countEnableRoutePart(Symbol partId, const List<Goal>& goals)
{
    _unRoutedParts.Clear();
    for (const Goal& goal : goals)
        RoutedPlace()->SetUnRoutedToken(facade(), partId, goalStation(Model(), *this, goal, partId), NO_LIMIT,
                                        _unRoutedParts);
    return _unRoutedParts.Count();
}

std::optional<bool> Station::HasEnableLoadingParts(Symbol partId, int count,
                                                   const std::function<bool(const CpnToken&)>& isRefused) const
{
    return RoutedPlace()->HasUnRoutedPartAboveThreashold(partId, count, isRefused);
}

// ---- Loads announced to this station

void Station::AddUnloadParts(Symbol partId, int count)
{
    _unloadParts.GetOrAdd(partId) += count;
}

void Station::InitializeUnloadParts()
{
    _unloadParts.Clear();
    _unloadTokens.Clear();
    _unloadBatches.Clear();
}

/// A round may call at a station more than once, as where it comes back to the feeder between its calls; each call
/// leaves there what the works of its unload take, and the station works them off before the next call comes, which
/// brings only what the loads after the first count for it. A work of no set quantity takes all that is announced.
void Station::LeaveUnloadParts(const Works& works)
{
    for (const Ref<Work>& work : works) {
        const Ptr<int> count = _unloadParts.Find(work->Id);
        if (!count)
            continue;
        if (const Ptr<List<int>> batches = _unloadBatches.Find(work->Id); batches && work->Quantity >= 1) {
            *count = std::max(0, *count - batchesBrought(*work));
            batches->erase(batches->begin(), batches->begin() + std::min(batches->Count(), work->Quantity));
        } else {
            *count = work->Quantity < 0 ? 0 : std::max(0, *count - work->Quantity);
        }
    }
}

int Station::CountUnloadParts() const
{
    int total = 0;
    for (const auto& [partId, count] : _unloadParts)
        total += count;
    return total;
}

/// A work of a set quantity puts down no more than that at its call, however many parts the loads announced here: the
/// others stay on board for a later call of the round, which is asked room for them then. Where each order is worked
/// as one batch, the quantity counts batches, each of its order's parts: the first of those announced.
int Station::callBrings(const Work& work, int announced) const
{
    if (work.Quantity < 1)
        return announced;
    if (!Model().IsBatchProcessingForEachOrder())
        return std::min(announced, work.Quantity);
    return _unloadBatches.Find(work.Id) ? std::min(announced, batchesBrought(work)) : announced;
}

int Station::batchesBrought(const Work& work) const
{
    const Ptr<const List<int>> batches = _unloadBatches.Find(work.Id);
    if (!batches)
        return 0;
    return std::accumulate(batches->begin(), batches->begin() + std::min(batches->Count(), work.Quantity), 0);
}

int Station::CountCallUnloadParts(const Works& works) const
{
    int total = CountUnloadParts();
    for (const Ref<Work>& work : works) {
        if (const Ptr<const int> count = _unloadParts.Find(work->Id))
            total -= *count - callBrings(*work, *count);
    }
    return total;
}

bool Station::IsSatisfyInputCapacity(const Works& works) const
{
    const int total = CountCallUnloadParts(works);
    if (!_buffer.HasFreeSpaceContainedRoutedParts(total) || !_buffer.HasFreeSpaceInAptp(total, {}))
        return false;

    return std::all_of(works.begin(), works.end(), [this](const Ref<Work>& work) {
        const auto count = _unloadParts.Find(work->Id);
        return !count || _buffer.HasFreeSpaceInAptp(callBrings(*work, *count), work->Id);
    });
}

// ---- Whether more parts will come

bool Station::HasWaitShippingPart(Symbol partId) const
{
    return WorkedPlace()->GetKeyTokens(partId) || WaitShippingPlace()->GetKeyTokens(partId);
}

bool Station::IsCompletedProcess(Symbol processId) const
{
    return !IsWorkingTargetProcess(processId) && bom().IsCompletedNode(processId, 0, false);
}

bool Station::isCompletedOutputPart(Symbol partId) const
{
    const auto makers = GetPartOutputProcessIds(partId);
    return makers && !WorkedPlace()->GetKeyTokens(partId) &&
           std::all_of(makers->begin(), makers->end(), [this](Symbol id) { return IsCompletedProcess(id); });
}

bool Station::IsCompletedTransportAndProduction(Symbol partId) const
{
    const auto makers = GetPartOutputProcessIds(partId);
    if (!makers)
        return true;

    // The first transport that is still open decides. With none open there is nothing to load short.
    for (const Symbol processId : *makers) {
        for (const Symbol nextProcessId : bom().Item(processId)->NextProcIds()) {
            if (!facade().IsCompletedTransportProcess(processId, nextProcessId, partId))
                return IsCompletedProcess(processId) && !HasWaitShippingPart(partId);
        }
    }
    return false;
}

} // namespace quorvik::engine
