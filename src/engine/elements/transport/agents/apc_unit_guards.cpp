// The pallet changer's guards: the load/unload positions, the set-up cycle, the main position's work and the moves.
#include "base/errors.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_device_manager.h"
#include "engine/elements/transport/agents/apc_unit.h"
#include "engine/elements/transport/devices/device_arcs.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

namespace quorvik::engine {

namespace {

/// Less work than this left counts as none.
constexpr double APC_WORK_TOLERANCE = 0.0001;
/// How a device is logged while it sets parts up or works with the machine.
const Symbol APC_SETUP_LABEL = "SetOff"_sym;

// The arcs of the guards' transitions, by position.
constexpr int APC_ARC_STATUS = 0;
constexpr int APC_ARC_UNLOAD_FROM_NODE = 1;
constexpr int APC_ARC_UNLOADED_PART = 1;
constexpr int APC_ARC_LOAD_FROM_STATION = 1;
constexpr int APC_ARC_LOAD_FROM_NODE = 2;
constexpr int APC_ARC_SETUP_NODE = 0;
constexpr int APC_ARC_TO_WAIT_WORK = 0;
constexpr int APC_ARC_TO_READY_SET = 1;
constexpr int APC_ARC_READY_SET = 0;
constexpr int APC_ARC_READY_UNSET = 0;
constexpr int APC_ARC_WAITING_DEVICE = 1;
constexpr int APC_ARC_TO_READY_LOAD = 0;
constexpr int APC_ARC_TO_NODE = 1;
constexpr int APC_ARC_READY_LOAD = 0;
constexpr int APC_ARC_LOAD_NODE = 1;
constexpr int APC_ARC_SEIZED_DEVICE = 1;
constexpr int APC_ARC_TO_MACHINE = 1;
constexpr int APC_ARC_INPUTED = 1;

void moveAll(CpnInpArc& from, CpnOutArc& to)
{
    for (const Ref<CpnToken>& token : from.Place()->Tokens())
        PassToken(*token, from, to);
}

} // namespace

const GuardTable& ApcUnit::Guards() const
{
    static const GuardTable guards(AgentUnit::Guards(),
                                   {
                                       {"DevUnloadPartGuard", &ApcUnit::DevUnloadPartGuard},
                                       // Its failures are reported as those of the unload's start.
                                       {"PostDevUnloadPartGuard", &ApcUnit::PostDevUnloadPartGuard, true},
                                       {"DevLoadPartGuard", &ApcUnit::DevLoadPartGuard},
                                       {"PostDevLoadPartGuard", &ApcUnit::PostDevLoadPartGuard},
                                       {"ApcUnloadPartGuard", &ApcUnit::ApcUnloadPartGuard},
                                       {"PostApcUnloadPartGuard", &ApcUnit::PostApcUnloadPartGuard, true},
                                       {"ApcLoadPartGuard", &ApcUnit::ApcLoadPartGuard},
                                       {"PostApcLoadPartGuard", &ApcUnit::PostApcLoadPartGuard},
                                       {"SetWorkGuard", &ApcUnit::SetWorkGuard},
                                       {"UnsetWorkGuard", &ApcUnit::UnsetWorkGuard},
                                       {"SeizeDevGuard", &ApcUnit::SeizeDevGuard},
                                       {"PostSeizeDevGuard", &ApcUnit::PostSeizeDevGuard},
                                       {"ReleaseDevGuard", &ApcUnit::ReleaseDevGuard},
                                       {"PostReleaseDevGuard", &ApcUnit::PostReleaseDevGuard},
                                       {"SubWorkGuard", &ApcUnit::SubWorkGuard},
                                       {"PostSubWorkGuard", &ApcUnit::PostSubWorkGuard},
                                       {"InputPalletGuard", &ApcUnit::InputPalletGuard},
                                       {"PostInputPalletGuard", &ApcUnit::PostInputPalletGuard},
                                       {"MovingGuard", &ApcUnit::MovingGuard},
                                       {"PostMovingGuard", &ApcUnit::PostMovingGuard},
                                   });
    return guards;
}

// ---- Load/unload positions

/// Hands the next carried part for the station over, for as long as unloading it takes.
CpnGuardCode ApcUnit::DevUnloadPartGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    const CpnPlace& nodePlace = *transition.InpArc(APC_ARC_UNLOAD_FROM_NODE).Place();
    if (PlaceAt(PLACE_DEV_UNLOADING).IsEmpty() || nodePlace.IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    // Unlike the vehicle's load point, the position asks nothing of the device's work point.
    AgentDevice& device = firstDevice(nodePlace);
    if (device.DeviceStatus() != DeviceStatusCode::Unloading)
        return CpnGuardCode::DisableStartFiring;

    engine::Station& served = station();
    const std::optional<double> firingTime = unloadNextPart(transition, device, served, APC_ARC_UNLOADED_PART);
    if (!firingTime) {
        // The station cannot take what the device brings for it yet; a pallet changer waits on its front buffer.
        served.WaitUntilChangeFrontBuffer(transition);
        return CpnGuardCode::DisableStartFiring;
    }
    markStation();
    return StartFiringFor(transition, time, *firingTime);
}

/// Goes on with the next part until the unload lots are complete, then turns the position and the device to loading.
CpnGuardCode ApcUnit::PostDevUnloadPartGuard(CpnTransition& transition, double time)
{
    const CpnOutArc& unloaded = transition.OutArc(APC_ARC_UNLOADED_PART);
    if (isUnloadingLeft(unloaded))
        return CpnGuardCode::DisableFinishFiring3;
    if (unloaded.HasTarget()) {
        station().SetStationTargetProcess(*unloaded.Target().front());
    }
    endUnloadingPhase(transition, firstDevice(*transition.InpArc(APC_ARC_UNLOAD_FROM_NODE).Place()), time);
    markStation();
    // Unlike the vehicle's load point, the pallet changer answers the unload's end with the start code.
    return CpnGuardCode::EnableStartFiring;
}

/// Takes on the next part that the station has ready, while the device has room.
CpnGuardCode ApcUnit::DevLoadPartGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    const CpnPlace& nodePlace = *transition.InpArc(APC_ARC_LOAD_FROM_NODE).Place();
    if (PlaceAt(PLACE_DEV_LOADING).IsEmpty() || nodePlace.IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    AgentDevice& device = firstDevice(nodePlace);
    if (device.DeviceStatus() != DeviceStatusCode::Loading)
        return CpnGuardCode::DisableStartFiring;

    CpnInpArc& fromStation = transition.InpArc(APC_ARC_LOAD_FROM_STATION);
    const std::optional<double> firingTime = loadNextPart(transition, device, fromStation);
    if (!firingTime && IsRequiredLoadingPlace(fromStation, LoadTable()))
        return CpnGuardCode::DisableStartFiring;
    return StartFiringFor(transition, time, firingTime.value_or(0.0));
}

/// Goes on loading while there is room and a part is required, then sends the device off idle.
CpnGuardCode ApcUnit::PostDevLoadPartGuard(CpnTransition& transition, double time)
{
    const CpnInpArc& fromStation = transition.InpArc(APC_ARC_LOAD_FROM_STATION);
    Model().SetPartOutHistory(fromStation.Target(), time);
    AgentDevice& device = firstDevice(*transition.InpArc(APC_ARC_LOAD_FROM_NODE).Place());
    if (device.HasFreeSpace() && IsRequiredLoadingPlace(fromStation, LoadTable()))
        return CpnGuardCode::DisableFinishFiring3;

    endLoadingPhase(transition, device, time);
    markStation();
    return CpnGuardCode::EnableFinishFiring;
}

/// Unlike the vehicle's load point, which asks the transport processes, the pallet changer waits while the station
/// has a process of the work still open, or an unrouted part of it at hand.
bool ApcUnit::IsRequiredLoadingPlace(const CpnInpArc& arc, const AgentWorkTable& table) const
{
    const CpnPlace& place = *arc.Place();
    const int count = place.Count();
    const Ptr<engine::Station> source = Model().GetStation(place.OwnerKey());
    for (const auto& [partId, work] : table) {
        if (const std::optional<bool> waits = lotWaitsForMore(work, partId, arc)) {
            if (*waits)
                return true;
            continue;
        }
        if (!source)
            throw Error(
                fmt::format("The place {} that the position {} loads from is at no station.", place.Name(), Id()));
        for (const auto& [processId, stations] : work.TransportTable()) {
            if (!source->IsCompletedProcess(processId))
                return true;
        }
        if (count != 0 && place.HasUnRoutedToken(partId))
            return true;
    }
    return false;
}

// ---- Set-up position

/// Takes an arriving device into wait-work and all its parts into ready-set, unless a device waits there already.
CpnGuardCode ApcUnit::ApcUnloadPartGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnInpArc& fromNode = transition.InpArc(APC_ARC_SETUP_NODE);
    const CpnPlace& nodePlace = *fromNode.Place();
    if (nodePlace.IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    CpnToken& deviceToken = *nodePlace.Tokens().front();
    AgentDevice& device = deviceOf(deviceToken);
    if (device.DeviceStatus() != DeviceStatusCode::Unloading)
        return CpnGuardCode::DisableStartFiring;
    if (!WaitSetupElementPlace().IsEmpty()) {
        device.StartIdling(time);
        return CpnGuardCode::DisableStartFiring;
    }

    PassToken(deviceToken, fromNode, transition.OutArc(APC_ARC_TO_WAIT_WORK));
    engine::Station& served = station();
    CpnPlace& carried = device.LoadedPartPlace();
    CpnInpArc& offDevice = *carried.GetOutArc(transition.Name());
    for (const Ref<CpnToken>& part : carried.Tokens()) {
        PassToken(*part, offDevice, transition.OutArc(APC_ARC_TO_READY_SET));
        addWorkedPart(*part);
        served.AddRoutedPart(*part);
    }
    device.StartUnloading(time);
    markStation();
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

/// The device has handed its parts over: their set-up starts.
CpnGuardCode ApcUnit::PostApcUnloadPartGuard(CpnTransition& transition, double time)
{
    StartIdling();
    firstDevice(*transition.InpArc(APC_ARC_SETUP_NODE).Place()).StartIdling(time);
    worktimes()[2] = time;
    markStation();
    return CpnGuardCode::EnableStartFiring;
}

/// Sets the parts up with the waiting device; they are ready to go to the machine once the set-up time is worked.
CpnGuardCode ApcUnit::SetWorkGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring() || ReadySetPlace().IsEmpty() || WaitSetupElementPlace().IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    AgentDevice& device = firstDevice(WaitSetupElementPlace());
    device.StartMaintenance(time, APC_SETUP_LABEL);
    const double remaining = remainingWork(time);
    if (remaining > APC_WORK_TOLERANCE) {
        Model().WaitUntil(transition, time + remaining);
        return CpnGuardCode::DisableStartFiring;
    }
    moveAll(transition.InpArc(APC_ARC_READY_SET), transition.OutArc(0));
    device.StartIdling(time);
    markStation();
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

/// Lets the waiting device go: with the worked parts once they are taken down, or without any once the main
/// position has finished and nothing is on its way back.
CpnGuardCode ApcUnit::UnsetWorkGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring() || WaitSetupElementPlace().IsEmpty() || !ReadySetPlace().IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    AgentDevice& device = firstDevice(WaitSetupElementPlace());
    const bool hasWorkedParts = !ReadyUnsetPlace().IsEmpty();
    if (hasWorkedParts) {
        device.StartMaintenance(time, APC_SETUP_LABEL);
    } else {
        AgentDeviceManager& changer = manager();
        if (!changer.IsApcSpuEndedSubWork()) {
            changer.WaitApcSpuEndSubWork(transition);
            return CpnGuardCode::DisableStartFiring;
        }
        if (changer.HasApcRetractedToken() || !changer.HasApcAgentFreeSpace())
            return CpnGuardCode::DisableStartFiring;
    }
    const double remaining = remainingWork(time);
    if (remaining > APC_WORK_TOLERANCE) {
        Model().WaitUntil(transition, time + remaining);
        return CpnGuardCode::DisableStartFiring;
    }

    PassToken(*WaitSetupElementPlace().Tokens().front(), transition.InpArc(APC_ARC_WAITING_DEVICE),
              transition.OutArc(APC_ARC_TO_NODE));
    if (hasWorkedParts) {
        moveAll(transition.InpArc(APC_ARC_READY_UNSET), transition.OutArc(APC_ARC_TO_READY_LOAD));
        device.StartLoading(time);
    } else {
        device.StartIdling(time);
    }
    markStation();
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

/// Puts the worked parts back on the device, and starts the bookkeeping of the next set-up.
CpnGuardCode ApcUnit::ApcLoadPartGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    const CpnPlace& nodePlace = *transition.InpArc(APC_ARC_LOAD_NODE).Place();
    if (ReadyLoadPlace().IsEmpty() || nodePlace.IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    AgentDevice& device = firstDevice(nodePlace);
    if (device.DeviceStatus() != DeviceStatusCode::Loading)
        return CpnGuardCode::DisableStartFiring;

    WorkTimes& times = worktimes();
    times[1] = 0.0;
    times[2] = time;
    CpnInpArc& fromReadyLoad = transition.InpArc(APC_ARC_READY_LOAD);
    CpnOutArc& ontoDevice = *device.LoadedPartPlace().GetInpArc(transition.Name());
    moveAll(fromReadyLoad, ontoDevice);
    device.StartLoading(time);
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode ApcUnit::PostApcLoadPartGuard(CpnTransition& transition, double time)
{
    Model().SetPartOutHistory(transition.InpArc(APC_ARC_READY_LOAD).Target(), time);
    firstDevice(*transition.InpArc(APC_ARC_LOAD_NODE).Place()).StartIdling(time);
    clearWorkedParts();
    markStation();
    return CpnGuardCode::EnableFinishFiring;
}

/// Takes the waiting device to the machine for the sub-work, once the machine works on the set-up parts.
CpnGuardCode ApcUnit::SeizeDevGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    WorkTimes& times = worktimes();
    if (times[0] == 0.0 || WaitSetupElementPlace().IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    CpnOutArc& toMain = transition.OutArc(0);
    ApcUnit& main = positionOf(*toMain.Place());
    // A main position without sub-work would never send the device back.
    const std::optional<WorkTimes>& subWork = main.Worktimes();
    if (!subWork || (*subWork)[0] <= 0.0)
        return CpnGuardCode::DisableStartFiring;
    if (main.ReadySubworkPlace().IsEmpty()) {
        main.InputPalletTransition().EvaluateAfterFiring(transition);
        return CpnGuardCode::DisableStartFiring;
    }
    engine::Station& machine = main.station();
    if (!machine.IsWorking()) {
        machine.WaitUntilStartWorking(transition);
        return CpnGuardCode::DisableStartFiring;
    }

    CpnToken& deviceToken = *WaitSetupElementPlace().Tokens().front();
    PassToken(deviceToken, transition.InpArc(0), toMain);
    AgentDevice& device = deviceOf(deviceToken);
    // The set-up done so far is kept for when the device comes back.
    if (device.DeviceStatus() == DeviceStatusCode::Maintenance)
        times[1] = time - times[2] + times[1];
    Model().AddMovingElementUnit(*this);
    SetElementStartMoveTime(time);
    device.StartMoving(time);
    transition.SetFiringTime(time, ElementMoveTime());
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode ApcUnit::PostSeizeDevGuard(CpnTransition& /*transition*/, double time)
{
    firstDevice(WaitSetupElementPlace()).StartIdling(time);
    Model().RemoveMovingElementUnit(*this);
    return CpnGuardCode::EnableFinishFiring;
}

/// Brings the device back from the machine once its sub-work is done.
CpnGuardCode ApcUnit::ReleaseDevGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnInpArc& fromMain = transition.InpArc(0);
    const CpnPlace& released = *fromMain.Place();
    if (released.IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    CpnToken& deviceToken = *released.Tokens().front();
    PassToken(deviceToken, fromMain, transition.OutArc(0));
    ApcUnit& main = positionOf(released);
    Model().AddMovingElementUnit(main);
    main.SetElementStartMoveTime(time);
    deviceOf(deviceToken).StartMoving(time);
    transition.SetFiringTime(time, ElementMoveTime());
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode ApcUnit::PostReleaseDevGuard(CpnTransition& transition, double time)
{
    const CpnPlace& released = *transition.InpArc(0).Place();
    firstDevice(released).StartIdling(time);
    // The set-up still to do goes on from now.
    if (!ReadySetPlace().IsEmpty() || !ReadyUnsetPlace().IsEmpty() || !WaitSetupElementPlace().IsEmpty())
        worktimes()[2] = time;
    Model().RemoveMovingElementUnit(positionOf(released));
    return CpnGuardCode::EnableFinishFiring;
}

// ---- Main position

/// Hands the set-up parts to the machine.
CpnGuardCode ApcUnit::InputPalletGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring() || PlaceAt(PLACE_APC_READY_RECEIVE).IsEmpty() || InputedPalletPlace().IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    PassToken(*PlaceAt(PLACE_APC_READY_RECEIVE).Tokens().front(), transition.InpArc(APC_ARC_STATUS),
              transition.OutArc(APC_ARC_STATUS));
    engine::Station& machine = station();
    CpnInpArc& fromInputed = transition.InpArc(APC_ARC_INPUTED);
    for (const Ref<CpnToken>& part : fromInputed.Place()->Tokens()) {
        PassToken(*part, fromInputed, transition.OutArc(APC_ARC_TO_MACHINE));
        machine.SetStationTargetProcess(*part);
    }
    transition.SetFiringTime(time, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode ApcUnit::PostInputPalletGuard(CpnTransition& /*transition*/, double /*time*/)
{
    markStation();
    return CpnGuardCode::EnableFinishFiring;
}

/// The sub-work with the machine, which keeps the seized device busy for its duration.
CpnGuardCode ApcUnit::SubWorkGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring() || ReadySubworkPlace().IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    const double duration = worktimes()[0];
    if (duration > 0.0) {
        if (SeizeElementPlace().IsEmpty())
            return CpnGuardCode::DisableStartFiring;
        CpnToken& deviceToken = *SeizeElementPlace().Tokens().front();
        PassToken(deviceToken, transition.InpArc(APC_ARC_SEIZED_DEVICE), transition.OutArc(APC_ARC_SEIZED_DEVICE));
        deviceOf(deviceToken).StartMaintenance(time, APC_SETUP_LABEL);
    }
    PassToken(*ReadySubworkPlace().Tokens().front(), transition.InpArc(APC_ARC_STATUS),
              transition.OutArc(APC_ARC_STATUS));
    transition.SetFiringTime(time, duration);
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode ApcUnit::PostSubWorkGuard(CpnTransition& /*transition*/, double time)
{
    if (worktimes()[0] > 0.0)
        firstDevice(SeizeElementPlace()).StartIdling(time);
    return CpnGuardCode::EnableFinishFiring;
}

// ---- Moves between positions

/// Moves all the parts of the position on to the next one, once that one has room for them.
CpnGuardCode ApcUnit::MovingGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnInpArc& source = transition.InpArc(0);
    if (source.Place()->IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    CpnOutArc& toNext = transition.OutArc(0);
    ApcUnit& next = positionOf(*toNext.Place());
    if (!IsEnabledStartMoving(next)) {
        next.WaitDecreasePartToken(transition);
        return CpnGuardCode::DisableStartFiring;
    }
    const Ref<CpnLocation> here = Location();
    for (const Ref<CpnToken>& part : source.Place()->Tokens()) {
        PassToken(*part, source, toNext);
        part->SetLocation(here->Clone());
    }
    Model().AddMovingPartUnit(*this);
    SetPartStartMoveTime(time);
    transition.SetFiringTime(time, PartMoveTime());
    return CpnGuardCode::EnableStartFiring;
}

CpnGuardCode ApcUnit::PostMovingGuard(CpnTransition& /*transition*/, double /*time*/)
{
    Model().RemoveMovingPartUnit(*this);
    return CpnGuardCode::EnableFinishFiring;
}

} // namespace quorvik::engine
