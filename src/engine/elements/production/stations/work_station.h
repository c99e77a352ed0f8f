#pragma once

#include "engine/elements/production/stations/station.h"

namespace quorvik::engine {

class ToolManager;

/// A station with a fixed number of work units, each of which runs one work at a time.
///
/// The station's own sub-net takes parts in, routes them out and hands devices to the units and back. Each unit builds
/// its own sub-net and ties it to this one.
class WorkStation : public Station
{
public:
    static constexpr int PLACE_INPUTED = 0;
    static constexpr int PLACE_PROCESSED = 1;
    static constexpr int PLACE_ROUTED = 2;
    static constexpr int PLACE_SINK = 3;
    static constexpr int PLACE_GB_DEVICE = 4;
    static constexpr int PLACE_RL_DEVICE = 5;
    static constexpr int PLACE_WAIT_ATTACH = 6;
    static constexpr int PLACE_ATTACH_GB_DEV = 7;
    static constexpr int PLACE_ATTACH_RL_DEV = 8;
    static constexpr int PLACE_WAIT_RELEASE = 9;
    static constexpr int PLACE_RELEASE_GB_DEV = 10;
    static constexpr int PLACE_RELEASE_RL_DEV = 11;
    static constexpr int PLACE_WAIT_SHIPPING = 12;

    static constexpr int TRANS_RECEIVE = 0;
    static constexpr int TRANS_ROUTING = 1;
    static constexpr int TRANS_GB_DEVICE = 2;
    static constexpr int TRANS_RL_DEVICE = 3;
    static constexpr int TRANS_BR_DEVICE = 4;
    static constexpr int TRANS_ATTACH_PART = 5;
    static constexpr int TRANS_RELEASE_PART = 6;
    static constexpr int TRANS_SHIPPING = 7;

    /// `mtbf` and `mttr` are the units' failure settings, unparsed. Throws when `unitCount` is below 1.
    WorkStation(Symbol id, Symbol name, Symbol layoutId, Symbol outputId, int totalSize, int inputSize, int outputSize,
                int unitCount, double x, double y, double width, double depth, std::string mtbf, std::string mttr,
                CpnModel& model);
    WorkStation(const WorkStation& source, CpnModel& model);

    /// The station and its units in the model of a run that starts at `time`.
    virtual Ptr<WorkStation> Clone(CpnModel& model, double time) const;
    void TakeOverMaintenanceTimesOfUnits(CpnModel& model, WorkStation& clone) const;
    void TakeOverSequencer(CpnModel& model, WorkStation& clone) const;

    // ---- The sub-net

    Ptr<CpnPlace> ReceivedPlace() const override { return Places()[PLACE_INPUTED]; }
    Ptr<CpnPlace> WorkedPlace() const override { return Places()[PLACE_PROCESSED]; }
    Ptr<CpnPlace> RoutedPlace() const override { return Places()[PLACE_ROUTED]; }
    Ptr<CpnPlace> WaitAttachPlace() const override { return Places()[PLACE_WAIT_ATTACH]; }
    Ptr<CpnPlace> WaitReleasePlace() const override { return Places()[PLACE_WAIT_RELEASE]; }
    Ptr<CpnPlace> WaitShippingPlace() const override { return Places()[PLACE_WAIT_SHIPPING]; }
    Ptr<CpnPlace> AttachPartGrabDevicePlace() const override { return Places()[PLACE_ATTACH_GB_DEV]; }
    Ptr<CpnPlace> AttachPartReleaseDevicePlace() const override { return Places()[PLACE_ATTACH_RL_DEV]; }
    Ptr<CpnPlace> ReleasePartGrabDevicePlace() const override { return Places()[PLACE_RELEASE_GB_DEV]; }
    Ptr<CpnPlace> ReleasePartReleaseDevicePlace() const override { return Places()[PLACE_RELEASE_RL_DEV]; }
    Ptr<CpnPlace> GrabDevicePlace() const { return Places()[PLACE_GB_DEVICE]; }
    Ptr<CpnPlace> ReleaseDevicePlace() const { return Places()[PLACE_RL_DEVICE]; }
    Ptr<CpnPlace> SlaveWorkGrabDevicePlace() const { return GrabDevicePlace(); }
    Ptr<CpnPlace> SlaveWorkReleaseDevicePlace() const { return ReleaseDevicePlace(); }
    Ptr<CpnTransition> ReceiveTransition() const override { return Transitions()[TRANS_RECEIVE]; }
    Ptr<CpnTransition> RoutingTransition() const override { return Transitions()[TRANS_ROUTING]; }
    Ptr<CpnTransition> GrabWorkerTransition() const { return Transitions()[TRANS_GB_DEVICE]; }
    Ptr<CpnTransition> ReleaseWorkerTransition() const { return Transitions()[TRANS_RL_DEVICE]; }
    /// Once the model stands, tells the kernel which transitions need not be asked when room is made while their
    /// inputs are empty: the off-line set-ups that no device can ever come to, the shipping when the order book ships
    /// no intermediate products, and the units' breaks where the calendar always answers alike at an instant.
    void SetRoomOfNoUseToIdleFeeders();

    // ---- Setting the units up

    const List<Ptr<WorkUnit>>& WorkUnits() const override { return _units; }
    void SetWorkUnits(List<Ptr<WorkUnit>> units) { _units = std::move(units); }
    void SetWorkUnitsToolManager(Ptr<ToolManager> manager);
    void AddUnitsToolingId(Symbol toolingKey);
    void SetUnitsInitialToolStatus(Symbol toolingKey, int count, double time);
    void SetProcSequence(Symbol processId, Placement& placement, const List<std::string>& items);
    void ParseWorkUnitsSequencer();
    /// Has the units look for work whenever the stock of one of the stations changes.
    void ConnectToSetProcTransition(const SlotSet<Ptr<Station>>& stations);
    void AddPkUnitControlArc(CpnPlace& kanbanPlace) override;

    // ---- Waiting for the units

    void WaitUntilEndWorking(CpnTransition& waiter) override;
    void WaitUntilChangeFrontBuffer(CpnTransition& waiter) override;
    void WaitUntilStartWorking(CpnTransition& waiter) override;
    void WaitUntilFinishStopTime(CpnTransition& waiter) override;
    void WaitUntilSelectProcess(CpnTransition& waiter);
    /// When a unit has chosen its process, and when it starts working.
    void EvaluateAfterSetProcess(CpnTransition& waiter);
    void addSetProcTransToEvaluateTrans() override;

    // ---- What the units are doing

    bool IsWorking() const override;
    /// Asked at nearly every look at the station as a goal, so it is counted as the units change.
    bool IsEnableStartWorking() const override { return _unitsOutOfOrder == 0; }
    /// Counts a unit that has gone out of order (failed, under repair or in maintenance) or come back.
    void NoteUnitOutOfOrder(bool isOutOfOrder) { _unitsOutOfOrder += isOutOfOrder ? 1 : -1; }
    bool HasWorkedStatus() const override;
    bool IsSelectedProcess() const;
    bool IsWorkingTargetProcess(Symbol processId) const override;
    bool HasIdlingWorkUnit(Ptr<WorkUnit> except) const override;
    bool IsSuspendingUnitByToolingAct(int unitIndex, Symbol processId) const;
    int CountUsingPartCount(Symbol processId) const override;
    int CountSelectProcessUnits(Symbol processId) const override;
    /// The units now working the process.
    int CountWorkingUnits(Symbol processId) const;
    int CountSelectStartUpIncProcessUnits(Symbol processId, int exceptUnitIndex) const override;
    int CountRequiredSetupCount(Symbol processId) override;
    Symbol GetUnitCurrentProcess(int unitIndex) const;
    double GetUnitCurrentCycleTime(int unitIndex) const;
    int GetWaitDeviceUnitIndex(Activity& activity, double now) override;
    int GetCurrentStatus(StatusWork& work) const override;
    ActivityStatusCode GetActivityStatusCode(Symbol processId, Ptr<Placement> placement, double now) const override;
    using Station::GetSpecificFinishModeStopTime;
    /// Takes planned maintenance into account as well: that of the unit, or without one the earliest of any unit.
    double GetSpecificFinishModeStopTime(double now, FinishMode mode, Ptr<WorkUnit> unit) const override;

    // ---- The schedule

    bool HasWorkProhibitedTimeFinishTime(double start, double end) const;
    /// The open processes of the work plans that start before `time`; only those of `nodes`, unless that is empty.
    int CountExecutableWorkPlans(double time, const SlotSet<Ptr<PbomNode>>& nodes) const;

    // ---- Results

    /// That of the first unit.
    double SummaryWorkTime() const override;
    /// The units' working time up to now. Their time out of hours is added to `outOfHours`.
    double GetUnitsSumTime(double now, double& outOfHours) const;
    void SetUnitsLastStatus(double time);
    /// Books the time of the works that are still running.
    void OutputWorkUnitsCostData(double time);

    SlotSet<Ptr<WorkUnit>> ReservedParallelWorkUnits;

protected:
    const GuardTable& Guards() const override;
    void BuildNet() override;
    /// Builds the station's own sub-net, which the units need before they can build theirs.
    virtual void CreateCpnElement();
    /// The station's own sub-net, with `furtherOutputs` after the output arcs that every work station has.
    void createStationNet(std::span<const OutputArc> furtherOutputs);
    virtual Ptr<WorkUnit> createUnit(int index, std::string_view mtbf, std::string_view mttr);

private:
    Ptr<WorkUnit> findUnit(int index) const;
    std::optional<ActivityStatusCode> activityStatusAt(const WorkUnit& unit, Symbol processId,
                                                       Ptr<Placement> placement) const;

    List<Ptr<WorkUnit>> _units;
    int _unitsOutOfOrder = 0;

    // What the units are made from, once the sub-net stands.
    int _unitCount;
    std::string _mtbf;
    std::string _mttr;
};

} // namespace quorvik::engine
