// Parking at a wait unit, departures by the timetable and the start condition, and the vehicles' first places.
#include "base/errors.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/agents/agent_device.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace quorvik::engine {

namespace {

constexpr double ONE_DAY = 86400.0;

/// Keeps the earliest of the times after `now` at which something changes; -1 while there is none.
void keepEarliest(double& wake, double time, double now)
{
    if (time > now && (wake < 0.0 || time < wake))
        wake = time;
}

} // namespace

const GuardTable& AgentUnit::Guards() const
{
    static const GuardTable guards{
        {"ShiftInGuard", &AgentUnit::ShiftInGuard},
        {"ShiftOutGuard", &AgentUnit::ShiftOutGuard},
    };
    return guards;
}

Ptr<CpnTransition> AgentUnit::ShiftInTransition() const
{
    return Transitions().Count() > TRANS_DEV_SHIFT_IN ? Transitions()[TRANS_DEV_SHIFT_IN] : nullptr;
}

Ptr<CpnTransition> AgentUnit::ShiftOutTransition() const
{
    return Transitions().Count() > TRANS_DEV_SHIFT_OUT ? Transitions()[TRANS_DEV_SHIFT_OUT] : nullptr;
}

void AgentUnit::createWaitCpnElement(CpnPlace& nodePlace)
{
    if (!dynamic_cast<AgentNode*>(nodePlace.Owner().Get()))
        return;
    CpnTransition& shiftIn = AddTransition("ShiftInGuard");
    CpnTransition& shiftOut = AddTransition("ShiftOutGuard");
    CpnPlace& stop = AddPlace(nodePlace.Location(), 1);
    AddOutputArc(0, shiftIn, nodePlace);
    AddOutputArc(1, shiftOut, stop);
    AddInputArc(0, stop, shiftIn);
    AddInputArc(1, nodePlace, shiftOut);
}

void AgentUnit::SetWaitDeviceSize(Symbol layoutId, int size, const List<std::string>& condition)
{
    _deviceSize = size > 0 ? size : -1;
    if (const Ptr<CpnPlace> place = WaitDevicePlace())
        place->SetCapacity(_deviceSize);
    _initiation = MakeRef<CauseCondition>();
    // Without words the condition stays one that never lets a vehicle leave.
    if (!condition.IsEmpty())
        _initiation->SetCondition(Model(), layoutId, condition);
}

bool AgentUnit::HasEnableStopSpace() const
{
    return _deviceSize <= 0 || WaitDevicePlace()->Count() < _deviceSize;
}

void AgentUnit::chooseToken(CpnInpArc& from, CpnOutArc& to, const Ref<CpnToken>& token, Device& device)
{
    from.AddTarget(token);
    to.AddTarget(token);
    token->StartMove();
    Model().SetOutputStatusDevices(&device);
}

/// Brings the vehicles that are back on duty out of the stop place, all at once, when the node is free.
CpnGuardCode AgentUnit::ShiftInGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnInpArc& from = transition.InpArc(0);
    CpnOutArc& to = transition.OutArc(0);
    CpnPlace& stop = *from.Place();
    CpnPlace& node = *to.Place();
    if (stop.IsEmpty())
        return CpnGuardCode::DisableStartFiring;

    // The node's emptiness is that before this firing, so every vehicle on duty goes together.
    const bool isNodeFree = node.IsEmpty();
    CpnGuardCode result = CpnGuardCode::DisableStartFiring;
    double wake = -1.0;
    for (const Ref<CpnToken>& token : List<Ref<CpnToken>>(stop.Tokens().begin(), stop.Tokens().end())) {
        Device& device = *token->Device();
        double downtimeEnd = -1.0;
        if (device.IsInDowntime(time, downtimeEnd)) {
            keepEarliest(wake, downtimeEnd, time);
            continue;
        }
        if (device.IsOutOfHours())
            device.History().AddOutOfHoursTime(time);
        device.StartIdling(time);
        if (!isNodeFree)
            continue;
        chooseToken(from, to, token, device);
        result = CpnGuardCode::EnableStartFiring;
    }
    if (wake > time)
        Model().WaitUntil(transition, wake);
    if (result == CpnGuardCode::EnableStartFiring)
        transition.SetFiringTime(time, 0.0);
    return result;
}

/// Parks the vehicles that have gone off duty without a load, as many as there is room for.
CpnGuardCode AgentUnit::ShiftOutGuard(CpnTransition& transition, double time)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;
    CpnInpArc& from = transition.InpArc(0);
    CpnOutArc& to = transition.OutArc(0);
    CpnPlace& node = *from.Place();
    if (node.IsEmpty() || !HasEnableStopSpace())
        return CpnGuardCode::DisableStartFiring;

    CpnGuardCode result = CpnGuardCode::DisableStartFiring;
    double wake = -1.0;
    int parked = WaitDevicePlace()->Count();
    for (const Ref<CpnToken>& token : List<Ref<CpnToken>>(node.Tokens().begin(), node.Tokens().end())) {
        // A vehicle already setting off along its way stays in the node's place until it is through the first cell;
        // it is no longer one to park, and taking it too would put it in two places at once.
        if (token->IsMoving())
            continue;
        AgentDevice& device = memberVehicle(*token);
        if (device.HasLoadedWork())
            continue;
        DeviceStatusCode status = DeviceStatusCode::Idling;
        const double next = device.GetWorkGroupNextStopEventTime(time, status);
        if (status == DeviceStatusCode::Idling) {
            keepEarliest(wake, next, time);
            continue;
        }
        device.TrySetStopStatus(status, time);
        chooseToken(from, to, token, device);
        result = CpnGuardCode::EnableStartFiring;
        if (++parked >= _deviceSize)
            break;
    }
    if (wake > time)
        Model().WaitUntil(transition, wake);
    if (result == CpnGuardCode::EnableStartFiring)
        transition.SetFiringTime(time, 0.0);
    return result;
}

AgentDevice& AgentUnit::memberVehicle(const CpnToken& token) const
{
    // Only vehicles stand at a wait unit's node; anything else there is a fault of the model.
    const Ptr<AgentDevice> device = _ownerAgent ? _ownerAgent->GetMemberDevice(token.Name()) : nullptr;
    if (!device)
        throw KeyError(fmt::format("The token {} at the wait unit {} is none of the vehicles of the agent {}.",
                                   token.Name(), Id(), OwnerAgentId()));
    return *device;
}

bool AgentUnit::isOffDutyOfAgent(CpnTransition& transition, double time) const
{
    if (!_ownerAgent)
        return false;
    DeviceStatusCode status = DeviceStatusCode::Idling;
    const double next = _ownerAgent->GetWorkGroupNextStopEventTime(time, status);
    if (CpnModel::IsOperationTimeStatus(status))
        return false;
    if (next > time)
        Model().WaitUntil(transition, next);
    return true;
}

// ---- Departures

double AgentUnit::getScheduledTime() const
{
    if (!_schedule || _schedule->IsEmpty() || _timeIndex < 0 || _timeIndex >= _schedule->Count())
        return -1.0;
    return _loopCount * ONE_DAY + (*_schedule)[_timeIndex];
}

bool AgentUnit::IsSatisfyStartCondition(double time, double& nextTime)
{
    const double scheduled = getScheduledTime();
    if (scheduled > time) {
        nextTime = scheduled;
        return false;
    }
    if (!_initiation)
        return true;
    switch (_initiation->Type) {
    case CauseType::ST:
    case CauseType::FT:
        nextTime = _initiation->GetNextStartTime();
        return time >= _initiation->GetNextStartTime(time);
    case CauseType::PUSH:
        if (_initiation->SubValues.empty())
            throw FormatError(fmt::format("The push condition of the unit {} gives no count.", Id()));
        return _ownerAgent->IsSatisfyPushCount(_initiation->SubValues.front());
    case CauseType::INV:
        return _initiation->IsSatisfyInvCondition();
    default:
        return false;
    }
}

void AgentUnit::UpdateTransportSchedule(double time)
{
    // Compared with the departure of its day, so that from the second day on a vehicle passing early uses up none.
    const double scheduled = getScheduledTime();
    if (scheduled >= 0.0 && time >= scheduled)
        passDeparture();
    if (_initiation)
        _initiation->UpdateCondition(time);
}

void AgentUnit::SkipDeparturesBefore(double start)
{
    if (!_schedule || _schedule->IsEmpty())
        return;
    // Each day before the start is a pass of the timetable that no vehicle waited for.
    _loopCount = std::max(_loopCount, std::floor(start / ONE_DAY));
    for (int passed = 0; passed < _schedule->Count() && getScheduledTime() < start; ++passed)
        passDeparture();
}

void AgentUnit::passDeparture()
{
    if (_timeIndex >= _schedule->Count() - 1) {
        _timeIndex = 0;
        _loopCount += 1.0;
    } else {
        ++_timeIndex;
    }
}

bool AgentUnit::TrySetDeviceInitialPosition(Device& device, double time)
{
    CpnPlace& place = *WaitDevicePlace();
    if (_deviceSize > 0 && place.Count() >= _deviceSize)
        return false;
    Model().SetOutputStatusDevices(&device);
    device.FinishWorkTime(time);
    // A fleet's vehicle remembers where it stood before; other devices keep only where they are.
    if (const auto member = dynamic_cast<AgentDevice*>(&device))
        member->UpdateWorkPoint(NodeId());
    else if (device.WorkPoint() != NodeId())
        device.SetWorkPoint(NodeId());
    place.Add(device.DeviceToken(), true);
    if (place.Count() > 0)
        place.SetOutputArcsToInitialTarget();
    return true;
}

} // namespace quorvik::engine
