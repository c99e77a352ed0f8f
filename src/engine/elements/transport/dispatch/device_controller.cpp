/*
 * Builds the controller's net and runs the guards that move its members between off shift, free
 * and busy. The shift guards share changeShift, which reads the calendars and either passes a
 * device token on or sets a wake-up. ReleaseGuard pairs a busy device with its acknowledgement and
 * returns both tokens to the free places. Devices that come on shift or are released are collected
 * as work reservers, and SetDeviceTargetActivity later hands them to the activity manager and
 * empties the set. The fixed order of places, transitions and arcs ties the net to the index
 * constants.
 */
#include "engine/elements/transport/dispatch/device_controller.h"

#include "engine/elements/records/historical_data.h"
#include "engine/elements/transport/devices/command_info.h"
#include "engine/elements/transport/devices/device.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

#include <algorithm>
#include <optional>

namespace quorvik::engine {

namespace {

/// Dispatching comes last at any instant, so that it sees all that has happened by then.
constexpr int DISPATCH_LANE = LANE_COUNT - 1;

} // namespace

DeviceController::DeviceController(Symbol id, Symbol name, CpnModel& model)
    : PremiseElement(id, name, id, ElementType::Controller, model)
{
}

// The chosen and temporary device tokens are not copied here, since they must be tokens of the new
// model; Clone receives them already translated. Work reservers, ready activities and kept workers
// start empty.
DeviceController::DeviceController(const DeviceController& source, CpnModel& model)
    : PremiseElement(source, model, source.PlaceAt(PLACE_SHIFT_OUT).Location()->Clone()), _distances(source._distances),
      _connectedStations(source._connectedStations)
{
}

DeviceController& DeviceController::Clone(CpnModel& model, DeviceTokenSet chargeDevices,
                                          List<Ptr<CpnToken>> tempDevices) const
{
    DeviceController& copy = *model.Make<DeviceController>(*this, model);
    copy._chargeDevices = std::move(chargeDevices);
    copy._tempDevices = std::move(tempDevices);
    return copy;
}

const GuardTable& DeviceController::Guards() const
{
    // The names must match those given to AddTransition in BuildNet. The table holds member
    // pointers and no instance, so all controllers can share it.
    static const GuardTable guards{
        {"ShiftInGuard", &DeviceController::ShiftInGuard},
        {"ShiftOutGuard", &DeviceController::ShiftOutGuard},
        {"DispatchGuard", &DeviceController::DispatchGuard},
        {"PostDispatchGuard", &DeviceController::PostDispatchGuard},
        {"ReleaseGuard", &DeviceController::ReleaseGuard},
    };
    return guards;
}

void DeviceController::BuildNet()
{
    const Ref<CpnLocation> origin = MakeRef<CpnLocation>();
    // The order of these calls gives the places their indices, so it must follow the PLACE_
    // constants.
    CpnPlace& offShift = AddPlace(origin);
    CpnPlace& readyDevices = AddPlace(origin);
    CpnPlace& readyInstructions = AddPlace(origin);
    CpnPlace& busyDevices = AddPlace(origin);
    CpnPlace& issued = AddPlace(origin);
    CpnPlace& acknowledged = AddPlace(origin);

    // Here the order must follow the TRANS_ constants, by which the accessors find the
    // transitions.
    CpnTransition& shiftIn = AddTransition("ShiftInGuard");
    CpnTransition& shiftOut = AddTransition("ShiftOutGuard");
    CpnTransition& dispatch = AddTransition("DispatchGuard", "PostDispatchGuard");
    CpnTransition& release = AddTransition("ReleaseGuard");
    shiftOut.SetInitialTarget();
    dispatch.SetInitialTarget();
    dispatch.SetOrder(DISPATCH_LANE);

    // For each transition the device arc is added before the instruction arc, on the input and the
    // output side alike. pass uses one position for both sides, so swapping two calls would send a
    // device token to an instruction place.
    AddInputArc(0, readyDevices, shiftOut);
    AddInputArc(1, offShift, shiftIn);
    AddInputArc(2, readyDevices, dispatch);
    AddInputArc(3, readyInstructions, dispatch);
    AddInputArc(4, busyDevices, release);
    AddInputArc(5, acknowledged, release);

    AddOutputArc(0, shiftOut, offShift);
    AddOutputArc(1, shiftIn, readyDevices);
    AddOutputArc(2, dispatch, busyDevices);
    AddOutputArc(3, dispatch, issued);
    AddOutputArc(4, release, readyDevices);
    AddOutputArc(5, release, readyInstructions);
}

void DeviceController::AddMember(Device& device)
{
    const auto deviceToken = MakeRef<CpnToken>(device.Id(), Model().NextTokenCount(), getCreateTokenType(device));
    // A new member starts as free whatever its calendar says; ShiftOutGuard moves it off shift if
    // its hours require that.
    PlaceAt(PLACE_READY_DEVICE).Add(deviceToken, true);
    deviceToken->SetDevice(device);
    device.SetDeviceToken(deviceToken);
    Model().DeviceTokens().push_back(deviceToken);

    // Must be set before the instruction token is created from it. ReleaseGuard later recognises
    // the acknowledgement by this id: device W1 answers to W1.act.
    device.SetCmndId(Symbol(device.Id().Text() + ".act"));
    const auto instruction = MakeRef<CpnToken>(device.CmndId(), Model().NextTokenCount(), CpnTokenType::Instruction);
    instruction->SetCommandItem(MakeRef<CommandInfo>());
    PlaceAt(PLACE_READY_CMD).Add(instruction, true);

    device.ConnectController(PlaceAt(PLACE_ISSUED_INST), PlaceAt(PLACE_ISSUED_ACK));
}

CpnTokenType DeviceController::getCreateTokenType(const Device& device)
{
    // Any type other than tow tractor and robot is treated as a worker.
    if (device.Type() == ElementType::TowTractor)
        return CpnTokenType::Agv;
    return device.Type() == ElementType::Robot ? CpnTokenType::Robot : CpnTokenType::Worker;
}

List<std::pair<Symbol, List<TaskCode>>> DeviceController::sortedConnectedStationIds() const
{
    List<std::pair<Symbol, List<TaskCode>>> stations;
    for (const Symbol stationId : _connectedStations.SortedKeys()) {
        List<TaskCode> tasks = _connectedStations.At(stationId).ToList();
        // Both the stations and their tasks are sorted, so the result does not depend on the order
        // in which they were connected.
        std::ranges::sort(tasks);
        stations.emplace_back(stationId, std::move(tasks));
    }
    return stations;
}

void DeviceController::SetDeviceTargetActivity()
{
    for (const Ptr<Device> device : _evaluateDevices)
        Model().ActManager().SetDeviceActivity(*device);
    // Clearing here means a device is offered once for each time it becomes free.
    _evaluateDevices.Clear();
}

/// Has the firing carry the token along the input and the output arc at that position.
void DeviceController::pass(CpnTransition& transition, int arc, CpnToken& token)
{
    transition.InpArc(arc).AddTarget(token);
    transition.OutArc(arc).AddTarget(token);
    token.StartMove();
}

/// Offers each device before the transition, with the status that its calendar has now, to `moves`. Those accepted
/// pass; for the others the transition is woken when the first of their calendars changes.
template <class Moves>
CpnGuardCode DeviceController::changeShift(CpnTransition& transition, double now, Moves moves)
{
    // A transition that is already firing has its targets chosen, and no more may be added.
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;

    const CpnInpArc& arc = transition.InpArc(ARC_DEVICE);
    // Negative means that no wake-up has been found yet.
    double wakeup = -1.0;
    // The members of one working hour group share its calendar, so what it says now for one it says for the next.
    std::optional<Ptr<WorkingHourGroup>> askedGroup;
    DeviceStatusCode groupStatus = DeviceStatusCode::Idling;
    double groupChange = -1.0;
    for (const Ref<CpnToken>& token : arc.Place()->Tokens()) {
        Device& device = *token->Device();
        // The empty optional differs from every group, even a null one, so the first device always
        // asks. Only neighbours share an answer: groups A, A, B, A take three queries.
        if (askedGroup != device.Group()) {
            // Reset before the query, so that the status of the previous group cannot carry over.
            groupStatus = DeviceStatusCode::Idling;
            groupChange = device.GetWorkGroupNextStopEventTime(now, groupStatus);
            askedGroup = device.Group();
        }
        const DeviceStatusCode status = groupStatus;
        const double nextChange = groupChange;
        // Keeps the earliest change that lies ahead. At 100, with changes at 160, 130 and 90 for
        // devices that stay, the wake-up is 130. Devices that pass do not count.
        if (moves(device, status))
            pass(transition, ARC_DEVICE, *token);
        else if (nextChange > now && (wakeup < 0 || nextChange < wakeup))
            wakeup = nextChange;
    }
    if (wakeup > 0)
        Model().WaitUntil(transition, wakeup);
    // One accepted device is enough to fire. The wake-up for those left behind has been set by
    // then, so it is not lost when the transition fires.
    return arc.HasTarget() ? CpnGuardCode::EnableStartFiring : CpnGuardCode::DisableStartFiring;
}

CpnGuardCode DeviceController::ShiftInGuard(CpnTransition& transition, double now)
{
    // A device that stays off shift may still change its stop status, so this is done before the
    // test for idling.
    return changeShift(transition, now, [&](Device& device, DeviceStatusCode status) {
        // One kind of stop may have run into another.
        if (device.TrySetStopStatus(status, now))
            Model().SetOutputStatusDevices(device);
        if (status != DeviceStatusCode::Idling)
            return false;

        // Puts the device among the work reservers, so that its activities become targets again;
        // without this its return would not be offered to them.
        addWorkReserver(device);
        if (device.IsOutOfHours())
            device.History().AddOutOfHoursTime(now);
        device.StartIdling(now);
        return true;
    });
}

CpnGuardCode DeviceController::ShiftOutGuard(CpnTransition& transition, double now)
{
    // The reverse of ShiftInGuard: any status but idling takes a free device out. Busy devices are
    // not among the tokens of this arc, so they finish first and are considered once released.
    return changeShift(transition, now, [&](Device& device, DeviceStatusCode status) {
        if (status == DeviceStatusCode::Idling)
            return false;
        device.TrySetStopStatus(status, now);
        Model().SetOutputStatusDevices(device);
        return true;
    });
}

CpnGuardCode DeviceController::ReleaseGuard(CpnTransition& transition, double now)
{
    const CpnPlace& busyDevices = PlaceAt(PLACE_WAIT_ACK);
    const CpnPlace& acknowledged = PlaceAt(PLACE_ISSUED_ACK);
    if (transition.IsFiring() || busyDevices.IsEmpty() || acknowledged.IsEmpty())
        return CpnGuardCode::DisableStartFiring;

    // Nearly always a single acknowledgement waits, and its name tells whose it is without a look-up.
    const Ptr<CpnToken> onlyAcknowledgement =
        acknowledged.Tokens().Count() == 1 ? Ptr<CpnToken>(acknowledged.Tokens().front()) : nullptr;
    for (const Ref<CpnToken>& deviceToken : busyDevices.Tokens()) {
        Device& device = *deviceToken->Device();
        Ptr<CpnToken> acknowledgement = onlyAcknowledgement;
        // With several acknowledgements each device looks up its own by command id, and one that
        // has none stays busy. With a single one, the name comparison below skips the devices it
        // does not belong to.
        if (!acknowledgement) {
            const Ptr<TokenList> acknowledgements = acknowledged.GetKeyTokens(device.CmndId());
            acknowledgement = acknowledgements ? Ptr<CpnToken>(acknowledgements->front()) : nullptr;
        } else if (acknowledgement->Name() != device.CmndId()) {
            continue;
        }
        if (!acknowledgement)
            continue;
        // The set-up is over, so the device must no longer count as one that can be called away
        // from it.
        _offLineSetupDevices.Remove(deviceToken);
        addWorkReserver(device);
        // Both tokens travel together: the device returns to the free members and its instruction
        // to the unused ones, ready for the next dispatch.
        pass(transition, ARC_DEVICE, *deviceToken);
        pass(transition, ARC_INSTRUCTION, *acknowledgement);
    }
    // A duration of zero frees the devices at the very instant of the acknowledgement.
    transition.SetFiringTime(now, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

} // namespace quorvik::engine
