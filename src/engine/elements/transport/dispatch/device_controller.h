#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/model/premise_element.h"

#include <cstdint>
#include <utility>

namespace quorvik::engine {

/// The dispatcher of a model's workers and tow tractors: it takes them in and out of service with their working hours,
/// pairs the free ones with the activities that are ready, and takes them back when they are done.
///
/// Each member has two tokens here. Its device token shows whether it is off shift, free or busy; its instruction token
/// carries an activity to the device and comes back as the acknowledgement.
class DeviceController : public PremiseElement
{
public:
    /// Per station id, the kinds of task for which the dispatch already watches the station.
    using ConnectedTasks = SlotMap<Symbol, SlotSet<TaskCode>>;

    static constexpr int PLACE_SHIFT_OUT = 0;    ///< Device tokens of members outside their working hours.
    static constexpr int PLACE_READY_DEVICE = 1; ///< Device tokens of free members.
    static constexpr int PLACE_READY_CMD = 2;    ///< Instruction tokens that are not in use.
    static constexpr int PLACE_WAIT_ACK = 3;     ///< Device tokens of busy members.
    static constexpr int PLACE_ISSUED_INST = 4;  ///< Instructions on their way to a device.
    static constexpr int PLACE_ISSUED_ACK = 5;   ///< Instructions that have been carried out.

    static constexpr int TRANS_SHIFT_IN = 0;
    static constexpr int TRANS_SHIFT_OUT = 1;
    static constexpr int TRANS_DISPATCH = 2;
    static constexpr int TRANS_RELEASE = 3;

    DeviceController(Symbol id, Symbol name, CpnModel& model);
    DeviceController(const DeviceController& source, CpnModel& model);

    /// The tokens are those of ChageDevTokens() and TemporaryDevTokens(), as the cloned model has them.
    DeviceController& Clone(CpnModel& model, DeviceTokenSet chargeDevices, List<Ptr<CpnToken>> tempDevices) const;

    /// Gives the device its two tokens and joins its net to the controller's.
    void AddMember(Device& device);

    Ptr<CpnPlace> CommandStoragePlace() const { return Places()[PLACE_READY_CMD]; }
    Ptr<CpnPlace> IssuedInstPlace() const { return Places()[PLACE_ISSUED_INST]; }
    Ptr<CpnPlace> ReceiptAckPlace() const { return Places()[PLACE_ISSUED_ACK]; }
    Ptr<CpnTransition> ShiftInTransition() const override { return Transitions()[TRANS_SHIFT_IN]; }
    Ptr<CpnTransition> ShiftOutTransition() const override { return Transitions()[TRANS_SHIFT_OUT]; }
    Ptr<CpnTransition> DispatchTransition() const { return Transitions()[TRANS_DISPATCH]; }
    Ptr<CpnTransition> ReleaseTransition() const override { return Transitions()[TRANS_RELEASE]; }

    ConnectedTasks& ConnectedTasksTable() { return _connectedStations; }
    List<std::pair<Symbol, List<TaskCode>>> sortedConnectedStationIds() const;
    /// The device tokens chosen for the activity being dispatched.
    const DeviceTokenSet& ChageDevTokens() const { return _chargeDevices; }
    const List<Ptr<CpnToken>>& TemporaryDevTokens() const { return _tempDevices; }

    /// A work reserver is a device that has just become free and has not been offered its activities yet.
    void addWorkReserver(Device& device) { _evaluateDevices.Add(device); }
    void removeWorkReserver(Device& device) { _evaluateDevices.Remove(device); }
    /// Makes the work reservers' activities targets of the next dispatch.
    void SetDeviceTargetActivity();

    CpnGuardCode ShiftInGuard(CpnTransition& transition, double now);
    CpnGuardCode ShiftOutGuard(CpnTransition& transition, double now);
    CpnGuardCode ReleaseGuard(CpnTransition& transition, double now);
    CpnGuardCode DispatchGuard(CpnTransition& transition, double now);
    /// One dispatch cycle: serves the most urgent activity again and again, until activities or devices run out.
    CpnGuardCode PostDispatchGuard(CpnTransition& transition, double now);

    /// Whether `a` goes before `b` at the same rush level. Not a strict weak order: never sort by it.
    static bool isTargetActivity(const Activity& a, const Activity& b);
    /// Makes `candidate` the best when it is more urgent, or as urgent and first by isTargetActivity; true if it did.
    static bool compareActivity(Activity& candidate, Ptr<Activity>& best);

protected:
    const GuardTable& Guards() const override;
    void BuildNet() override;

private:
    /// Positions in the arc lists of the transitions.
    static constexpr int ARC_DEVICE = 0;
    static constexpr int ARC_INSTRUCTION = 1;

    /// One unit of an activity.
    struct Task
    {
        Ptr<Activity> Act;
        int UnitIndex = -1;

        bool operator==(const Task&) const = default;
    };

    /// A candidate device's standing; the smaller goes first.
    struct Rank
    {
        int GroupPriority;
        double SquaredDistance;

        auto operator<=>(const Rank&) const = default;
    };

    // device_controller.cpp
    static CpnTokenType getCreateTokenType(const Device& device);
    static void pass(CpnTransition& transition, int arc, CpnToken& token);
    template <class Moves>
    CpnGuardCode changeShift(CpnTransition& transition, double now, Moves moves);

    // device_controller_dispatch.cpp
    void selectActiveWorkers(double now);
    bool hasActiveWorkers(double now) const;
    static bool isActiveWhenFree(const Device& device, double now);
    static bool mayBreakOffSetup(const Device& device, double now);
    void addOffLineSetupDevices(double now);
    bool isExistReadyActivity(double now);
    void selectReadyActivity(double now);
    template <class ListActive, class Take>
    bool walkReadyActivities(const SlotSet<Ptr<Activity>>& targets, double now, ListActive listActive, Take take);
    Task selectHighPriorityAct();
    bool serve(CpnTransition& transition, const Task& task, double now);
    void instruct(CpnTransition& transition, const Task& task, CpnToken& deviceToken, double now);
    void updateReadyActivities(Activity& dispatched, double now);
    void dropTargets(CpnTransition& transition, double now);

    // device_controller_choice.cpp
    void selectChargedDevices(const Task& task, double now);
    void registerReservedOperartorsToChargers(const Task& task, double now);
    void registerToChargers(const Task& task, const AssignElement& element, double now);
    void rankCandidate(const Activity& activity, CpnToken& deviceToken);
    void takeOverDevices(const Task& task);

    DeviceTokenSet _chargeDevices;
    List<Ptr<CpnToken>> _tempDevices; ///< The best candidates of one assignment element, best first.
    List<Rank> _distances;            ///< Their ranks.
    List<Ptr<Activity>> _readyActivities;
    /// Whether the task served last was refused a worker that the opener of its linked work waits for.
    bool _leftToOpener = false;
    SlotSet<Ptr<Device>> _evaluateDevices;
    ConnectedTasks _connectedStations;
    ActiveDevices _activeDevices;
    /// The free members that the dispatch's guard found, kept for its firing while the model moves by that firing's
    /// start alone (`CpnModel::Steps`).
    struct KeptWorkers
    {
        bool IsKept = false;
        double Time = -1.0;
        std::uint64_t Steps = 0;
    };
    KeptWorkers _keptWorkers;
    /// Busy with an off-line set-up, which gives way to any other work.
    DeviceTokenSet _offLineSetupDevices;
};

} // namespace quorvik::engine
