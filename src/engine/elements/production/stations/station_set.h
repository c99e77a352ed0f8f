#pragma once

#include "engine/elements/production/stations/station.h"

namespace quorvik::engine {

class ProcSequencer;

/// A station without work units, such as a drying area: any number of works run at once, each for its own time.
///
/// One transition fires once for every work, and each finish completes the work that is due first.
class StationSet : public Station
{
public:
    static constexpr int PLACE_INPUTED = 0;
    static constexpr int PLACE_PROCESSED = 1;
    static constexpr int PLACE_ROUTED = 2;
    static constexpr int PLACE_SINK = 3;
    static constexpr int PLACE_WAIT_ATTACH = 4;
    static constexpr int PLACE_ATTACH_GB_DEV = 5;
    static constexpr int PLACE_ATTACH_RL_DEV = 6;
    static constexpr int PLACE_WAIT_RELEASE = 7;
    static constexpr int PLACE_RELEASE_GB_DEV = 8;
    static constexpr int PLACE_RELEASE_RL_DEV = 9;
    static constexpr int PLACE_WAIT_SHIPPING = 10;

    static constexpr int TRANS_RECEIVE = 0;
    static constexpr int TRANS_WORKING = 1;
    static constexpr int TRANS_ROUTING = 2;
    static constexpr int TRANS_ATTACH_PART = 3;
    static constexpr int TRANS_RELEASE_PART = 4;
    static constexpr int TRANS_SHIPPING = 5;

    using Station::Station;
    StationSet(const StationSet& source, CpnModel& model);

    Ptr<StationSet> Clone(CpnModel& model) const;
    void TakeOverSequencer(CpnModel& model, StationSet& clone) const;
    void TakeOverSequencer(Ref<ProcSequencer> sequencer);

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
    Ptr<CpnTransition> ReceiveTransition() const override { return Transitions()[TRANS_RECEIVE]; }
    Ptr<CpnTransition> WorkingTransition() const override { return Transitions()[TRANS_WORKING]; }
    void CollectCountedWorksUnderWay(List<WorkUnderWay>& works) const override;
    Ptr<CpnTransition> RoutingTransition() const override { return Transitions()[TRANS_ROUTING]; }

    // ---- Working

    /// Starts one work and asks to be evaluated again at once, for the next.
    CpnGuardCode WorkingGuard(CpnTransition& transition, double now);
    CpnGuardCode PostWorkingGuard(CpnTransition& transition, double now);

    void SetProcSequence(Symbol processId, Placement& placement, const List<std::string>& items);
    void ParseStationSequencer();
    /// Notes works that were under way when the plan was remade, each by the time it has already run.
    void SetReplanRunningProcess(Symbol processId, const List<std::optional<double>>& runningTimes);

    void WaitUntilStartWorking(CpnTransition& waiter) override;
    void WaitUntilChangeFrontBuffer(CpnTransition& waiter) override;
    void addSetProcTransToEvaluateTrans() override;

    // ---- Status

    StationStatusCode Status() const { return _status; }
    WaitReasonCode WaitReason() const { return _waitReasonCode; }
    bool IsWorking() const override { return _status == StationStatusCode::Working; }
    bool IsIdling() const { return _status == StationStatusCode::Idling; }
    bool IsOutOfHours() const { return _status == StationStatusCode::OutOfHours; }
    bool IsDayOff() const { return _status == StationStatusCode::DayOff; }
    bool IsEnableStartWorking() const override;
    bool HasWorkedStatus() const override;
    bool IsWorkingTargetProcess(Symbol processId) const override;
    int GetCurrentStatus(StatusWork& work) const override;
    ActivityStatusCode GetActivityStatusCode(Symbol processId, Ptr<Placement> placement, double now) const override;
    double SummaryWorkTime() const override;

    void StartIdling(double now, Symbol processId, WaitReasonCode reason);
    /// A failed station set starts no work for the rest of the run.
    void StartFailure(double now) { startStop(StationStatusCode::Failure, now); }
    void StartDayOff(double now) { startStop(StationStatusCode::DayOff, now); }
    void StartOutOfHours(double now) { startStop(StationStatusCode::OutOfHours, now); }
    void SetLastStatus(double now);
    /// Books the time of the works that are still running.
    void OutputWorkingData(double now);

protected:
    const GuardTable& Guards() const override;
    void BuildNet() override;

private:
    struct RunningWork
    {
        Ref<WorkInfo> Work;
        double BeginTime = 0.0;
        double FinishTime = 0.0;
    };

    struct Choice;

    Choice SelectProcess(double now);
    void getEnableProcess(double now, Choice& choice);
    void getEnableSequence(double now, Choice& choice);
    void getEnableRunningProcess(double now, Choice& choice);
    double GetProcessRunningTime(Symbol processId);

    Ref<WorkInfo> prepareWork(const Choice& choice, double now);
    void bookWork(const WorkInfo& work, double now);
    void startWork(const Ref<WorkInfo>& work, double now);

    void StartWorking(double now, Symbol processId);
    WaitReasonCode defaultWaitReason() const;
    void startStop(StationStatusCode status, double now);
    void enterStatus(StationStatusCode status, double now, Symbol processId = {}, Symbol attribute = {});

    /// By finish time.
    QueueList<RunningWork> _works;
    Ref<ProcSequencer> _sequencer;
    StationStatusCode _status = StationStatusCode::Working;
    WaitReasonCode _waitReasonCode = WaitReasonCode::NA;
    CallbackTable<StationStatusCode> _callbackPreGuards;
    /// Per process, the time that each work to be resumed has already run.
    SlotMap<Symbol, List<double>> _runningProcTable;
    /// The candidates of one selection.
    List<Symbol> _tempIds;
};

} // namespace quorvik::engine
