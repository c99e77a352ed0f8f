#include "engine/elements/transport/devices/device.h"

#include "base/errors.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/production/work_units/work.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/elements/transport/devices/operation.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

/// A transport between two named processes counts towards what the second requires; a round trip names none.
bool linksProcesses(Symbol preProcId, Symbol postProcId)
{
    return !preProcId.IsEmpty() && !postProcId.IsEmpty();
}

/// An unload of fewer than one part has no limit: it puts down every part bound for its place, as the search does.
bool hasUnloadedAll(const LoadOperation& unload, const Device::PartCounts& unloaded)
{
    return std::ranges::all_of(unload.LoadParts, [&](const Ref<Work>& work) {
        return work->Quantity >= 1 && unloaded.ValueOr(work->Id) >= work->Quantity;
    });
}

/// A part that goes its own way, as on a round trip, is charged to its destination as the round's charge when it sets
/// out charges it: where the part settles its hop there, the destination takes up the lot it was made for, so that no
/// other station takes parts of that lot as well.
void chargeToDestination(Station& destination, CpnToken& part, Symbol preProcId, Symbol postProcId)
{
    const std::optional<ProcessPair> hop =
        linksProcesses(preProcId, postProcId) ? std::nullopt : destination.SettledHop(part);
    if (!hop) {
        destination.AddRoutedPart(part);
        return;
    }
    int orderIndex = part.PartItem()->OrderIndex();
    destination.SelectAsTransportMyPart(part, hop->Previous, hop->Next, orderIndex);
}

/// The station that a load's parts go to; a goal that names neither a station nor a port stops the run.
Station& loadDestination(const CpnModel& model, const Device& device, const Goal& goal, const Work& work)
{
    const Ptr<Station> destination = model.GetPlaceStation(goal.Place);
    if (!destination)
        throw KeyError(fmt::format("\"{}\" loads {} for \"{}\", which is neither a station nor a port.", device.Name(),
                                   work.Id, goal.Place));
    return *destination;
}

template <class Predicate>
Ref<CpnToken> findPart(const CpnPlace& place, Symbol partId, Predicate matches)
{
    if (const auto tokens = place.GetKeyTokens(partId)) {
        for (const Ref<CpnToken>& token : *tokens) {
            if (matches(*token))
                return token;
        }
    }
    return nullptr;
}

} // namespace

// ---- Loading: one part in each firing

CpnGuardCode Device::LoadGuard(CpnTransition& transition, double now)
{
    if (!CanPassDeviceToken(transition))
        return CpnGuardCode::DisableStartFiring;

    _loadOperation = _task.Cast<LoadOperation>();
    const LoadOperation& load = *_loadOperation;
    const Ptr<CpnInpArc> fromStation = SelectLoadStationInpArc(transition.InpArcs(), load.LoadPlace);
    const Ref<CpnToken> part = fromStation ? SearchLoadPart(*fromStation->Place(), load.PreProcId, load.PostProcId,
                                                            load.LoadParts, _loadedWorks)
                                           : nullptr;
    if (part) {
        PassToken(*part, *fromStation, transition.OutArc(PART_ARC));
        recordLoading(*part, now);
    } else if (mustWaitForParts()) {
        History().SetLoadedParts();
        StartIdling(now);
        return CpnGuardCode::DisableStartFiring;
    }

    // A firing without a part ends the load.
    StartLoading(now);
    return StartFiringFor(transition, now, load.GetLoadingTime(part));
}

CpnGuardCode Device::PostLoadGuard(CpnTransition& transition, double now)
{
    const CpnOutArc& toHold = transition.OutArc(PART_ARC);
    Model().SetPartOutHistory(toHold.Target(), now);
    if (toHold.HasTarget() && !_loadOperation->IsFinished(_loadedWorks))
        return CpnGuardCode::DisableFinishFiring3;

    PassDeviceToken(transition);
    const double startTime = selectedActivity().GetTransferStartTime();
    _bUpdate = _bUpdate || !_loadedWorks.IsEmpty() || now >= startTime;
    announceLoadingAtStation();
    endLoadOperation(now);
    return CpnGuardCode::EnableFinishFiring;
}

bool Device::mustWaitForParts() const
{
    return (IsChargedForcedActivity() || IsRequiredCompleteLoading()) &&
           (IsSelectedFixedQuantityTransfer() || _loadedWorks.IsEmpty());
}

bool Device::IsRequiredCompleteLoading() const
{
    const CauseCondition& cause = selectedActivity().Initiation();
    return cause.IsScheduled() && cause.WaitLoad;
}

bool Device::IsSelectedFixedQuantityTransfer() const
{
    return selectedActivity().Initiation().WaitLoad &&
           std::ranges::any_of(_loadOperation->LoadParts, [](const Ref<Work>& work) { return work->Quantity >= 0; });
}

void Device::recordLoading(CpnToken& part, double now)
{
    History().SetLoadTargetParts(part, false);
    Model().OutputIndirectCostData(part, now, LoadString, {});
}

void Device::announceLoadingAtStation()
{
    if (const Ptr<Station> station = GetStayStation()) {
        Model().SetOutputTarget(*station);
        Model().ActManager().SetStationActivity(*station);
    }
}

void Device::endLoadOperation(double now)
{
    _loadOperation = nullptr;
    _loadedWorks.Clear();
    History().SetLoadedParts();
    StartIdling(now);
}

// ---- Choosing the parts to load

void Device::SelectLoadPartTokens(Activity& activity)
{
    if (_loadTargets.IsEmpty() && !activity.IsSequenceBehavior())
        activity.SelectChargeParts(0, _loadTargets);
}

Ptr<CpnInpArc> Device::SelectLoadStationInpArc(const List<Ptr<CpnInpArc>>& arcs, Symbol loadPlaceId) const
{
    for (int position = DEVICE_ARC + 1; position < arcs.Count(); ++position) {
        if (arcs[position]->Place()->Owner()->IsWorkPlace(loadPlaceId))
            return arcs[position];
    }
    return nullptr;
}

Ref<CpnToken> Device::SearchLoadPart(CpnPlace& place, Symbol preProcId, Symbol postProcId, const List<Ref<Work>>& works,
                                     PartCounts& loaded)
{
    Ref<CpnToken> part = getLoadPartOnPlace(place);
    for (int i = 0; !part && i < works.Count(); ++i) {
        const Work& work = *works[i];
        if (work.Quantity >= 0 && loaded.ValueOr(work.Id) >= work.Quantity)
            continue;
        if (linksProcesses(preProcId, postProcId) &&
            Model().Pbom().IsCompletedTransportNode(preProcId, postProcId, work.Id))
            continue;
        part = getLoadPart(place, preProcId, postProcId, work);
    }
    if (part)
        ++loaded.GetOrAdd(part->Name());
    return part;
}

/// Takes the first of the parts set aside that lies in the place.
Ref<CpnToken> Device::getLoadPartOnPlace(const CpnPlace& place)
{
    for (int i = 0; i < _loadTargets.Count(); ++i) {
        if (_loadTargets[i]->Place().Get() == &place) {
            Ref<CpnToken> part = _loadTargets[i];
            _loadTargets.RemoveAt(i);
            return part;
        }
    }
    return nullptr;
}

/// A part for the first destination that has room and has not had its share.
Ref<CpnToken> Device::getLoadPart(CpnPlace& place, Symbol preProcId, Symbol postProcId, const Work& work)
{
    for (const Goal& goal : work.Ends) {
        if (goal.IsPassed)
            continue;
        Station& destination = loadDestination(Model(), *this, goal, work);
        const int onBoard = PlaceAt(PLACE_HOLD).CountSpecificRoutedToken(work.Id, destination.ReceiveTransition());
        if ((work.Quantity > 0 && onBoard >= goal.Number) || !destination.HasBufferFreeSpace(work.Id))
            continue;
        if (Ref<CpnToken> part = SelectUnRoutedLoadTarget(place, preProcId, postProcId, work.Id, destination)) {
            chargeToDestination(destination, *part, preProcId, postProcId);
            return part;
        }
    }
    return nullptr;
}

Ref<CpnToken> Device::SelectUnRoutedLoadTarget(CpnPlace& place, Symbol preProcId, Symbol postProcId, Symbol partId,
                                               Station& destination)
{
    // The order that the part chosen is counted under at the destination.
    int countedOrder = -1;
    const auto isLoadable = [&](const CpnToken& token) {
        int orderIndex = -1;
        if (token.RoutedTo() || token.IsMoving() ||
            !isLoadingTarget(token.Name(), *token.PartItem(), preProcId, postProcId, destination, orderIndex))
            return false;
        countedOrder = orderIndex;
        return true;
    };
    // The parts made for orders that the destination may work go first.
    Ref<CpnToken> part;
    if (linksProcesses(preProcId, postProcId)) {
        part = findPart(place, partId, [&](const CpnToken& token) {
            return isMadeForOrderAt(*token.PartItem(), postProcId, destination) && isLoadable(token);
        });
    }
    if (!part)
        part = findPart(place, partId, isLoadable);
    if (part && linksProcesses(preProcId, postProcId)) {
        part->PartItem()->SetPreProcess(preProcId);
        part->PartItem()->SetPostProcess(postProcId);
        part->NoteChange();
        Model().Pbom().CountUpTransportedCount(preProcId, postProcId, partId);
        // The destination takes up the lot that the part is counted under there, as a part charged to it does: left
        // free, that lot could be taken up by another station, which would lack the part.
        Model().EngineeringBom().UpdateTargetStationsOfInstruction(postProcId, countedOrder, &destination);
        Model().TakeUpLotOfCarriedPart(destination, postProcId, *part, countedOrder);
    }
    return part;
}

Ref<CpnToken> Device::SelectRoutedLoadTarget(CpnPlace& place, Symbol partId, CpnTransition& routedTo) const
{
    return findPart(place, partId,
                    [&](const CpnToken& token) { return !token.IsMoving() && token.HasRoutedTo(routedTo); });
}

// ---- Unloading: one part in each firing, and then a wait for the station to take them all

CpnGuardCode Device::UnloadGuard(CpnTransition& transition, double now)
{
    if (!CanPassDeviceToken(transition))
        return CpnGuardCode::DisableStartFiring;

    _loadOperation = _task.Cast<LoadOperation>();
    const LoadOperation& unload = *_loadOperation;
    const Ref<CpnToken> part = SearchUnLoadPart(PlaceAt(PLACE_HOLD), unload.LoadPlace, unload.LoadParts, _loadedWorks);
    if (part) {
        PassToken(*part, transition.InpArc(PART_ARC), transition.OutArc(PART_ARC));
        History().SetLoadTargetParts(*part, false);
    }
    StartUnloading(now);
    return StartFiringFor(transition, now, unload.GetLoadingTime(part));
}

CpnGuardCode Device::PostUnloadGuard(CpnTransition& transition, double now)
{
    if (transition.InpArc(PART_ARC).HasTarget() && !hasUnloadedAll(*_loadOperation, _loadedWorks))
        return CpnGuardCode::DisableFinishFiring3;
    PassDeviceToken(transition);
    endLoadOperation(now);
    return CpnGuardCode::EnableFinishFiring;
}

Ref<CpnToken> Device::SearchUnLoadPart(CpnPlace& hold, Symbol loadPlaceId, const List<Ref<Work>>& works,
                                       PartCounts& unloaded) const
{
    const auto isBoundHere = [&](const CpnToken& token) {
        return token.RoutedTo() && token.RoutedTo()->Owner()->IsWorkPlace(loadPlaceId);
    };
    for (const Ref<Work>& work : works) {
        if (work->Quantity >= 1 && unloaded.ValueOr(work->Id) >= work->Quantity)
            continue;
        if (Ref<CpnToken> part = findPart(hold, work->Id, isBoundHere)) {
            ++unloaded.GetOrAdd(work->Id);
            return part;
        }
    }
    return nullptr;
}

CpnGuardCode Device::FinishUnloadGuard(CpnTransition& transition, double now)
{
    if (!CanPassDeviceToken(transition) || !PlaceAt(PLACE_UNHOLD).IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    return StartFiringFor(transition, now);
}

CpnGuardCode Device::PostFinishUnloadGuard(CpnTransition& transition, double now)
{
    PassDeviceToken(transition);
    StartIdling(now);
    return CpnGuardCode::EnableFinishFiring;
}

} // namespace quorvik::engine
