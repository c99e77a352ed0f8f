#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"
#include "engine/elements/transport/agents/agent_parameters.h"
#include "engine/elements/transport/agents/agent_work.h"
#include "engine/model/premise_element.h"
#include "engine/plugins/contracts/i_agent_unit.h"

#include <functional>
#include <optional>
#include <string>

namespace quorvik::engine {

class AgentDevice;
class AgentNode;
class BaseAgent;
class Buffer;
class CauseCondition;
class Device;
class Station;

/// A functional cell that an agent puts at one of its nodes: where its vehicles park, where a conveyor meets a
/// station, a FIFO point, a kanban post. The kinds build their sub-nets; this holds what they share: the unit's
/// status, its departures and start condition, its load and unload works and the parameters plug-ins read.
///
/// The node that makes a unit files it with its agent and its station (`AttachToOwners`); the model owns it.
class AgentUnit : public PremiseElement, public IAgentUnit, public IPlugInBaseInfo
{
public:
    /// Whether the unit still has to do with the part in front of it.
    enum class UnitStatusCode
    {
        FINISHED_WORK = 0,
        IDLING = 1,
    };

    // The wait sub-net
    static constexpr int PLACE_DEV_NONWORK = 0;
    static constexpr int TRANS_DEV_SHIFT_IN = 0;
    static constexpr int TRANS_DEV_SHIFT_OUT = 1;

    /// A unit of `unitType` at `node`. `schedule` holds departures in seconds of the day.
    AgentUnit(Symbol id, Symbol name, Symbol outputId, Symbol unitType, std::optional<List<double>> schedule,
              Ptr<engine::Station> owner, AgentNode& node, Ptr<BaseAgent> agent, CpnModel& model);
    /// The copy of `source` in a run's model, at the node and of the agent given; filed nowhere.
    AgentUnit(const AgentUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent);
    ~AgentUnit() override;

    /// Files the unit in its station's list of units and with its agent.
    void AttachToOwners();
    virtual Ptr<AgentUnit> Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const;

    Symbol UnitType() const { return _unitType; }
    int WaitDeviceSize() const { return _deviceSize; }
    Ptr<CpnPlace> WaitDevicePlace() const { return Places().empty() ? nullptr : Places().front(); }
    Ptr<engine::Station> Owner() const { return _owner; }
    Ptr<IStation> Station() const override;
    /// Absent for a unit that serves no station.
    Symbol OwnerId() const;
    Ptr<BaseAgent> AgentBaseItem() const { return _ownerAgent; }
    AgentNode& Node() const { return *_node; }
    Symbol OwnerAgentId() const;
    Symbol NodeId() const;
    Symbol LayoutId() const;
    /// Where the unit's node stands.
    Ref<CpnLocation> Location() const;
    Ref<CauseCondition> Initiation() const { return _initiation; }
    void SetInitiation(Ref<CauseCondition> condition) { _initiation = std::move(condition); }
    UnitStatusCode UnitState() const { return _unitState; }
    bool IsFinishedWork() const { return _unitState == UnitStatusCode::FINISHED_WORK; }
    bool HasAllocation() const { return _hasAllocation; }
    const std::optional<List<double>>& Schedule() const { return _schedule; }
    int TimeIndex() const { return _timeIndex; }
    double LoopCount() const { return _loopCount; }

    /// Load/unload points, FIFO points, kanban stores and withdrawal posts, and set-up positions.
    bool IsLoadUnloadUnit() const;

    // Status

    void StartIdling() { _unitState = UnitStatusCode::IDLING; }
    /// Lets the transitions that wait for the unit to finish try again.
    void FinishedWork();
    void WaitUntilFinishedWork(CpnTransition& transition);

    // Parameters for plug-ins and the converter

    AgentParameters& Parameters() override { return _parameters; }
    const AgentParameters& Parameters() const override { return _parameters; }
    /// The parameter of that name among the texts, numbers, integers and booleans, in that order.
    std::optional<ParameterValue> GetParameter(Symbol name) const override;
    Ptr<const ParameterTable<bool>> GetPBoolarametersOnTable(Symbol name) const override;
    Ptr<const ParameterTable<std::string>> GetStringParametersOnTable(Symbol name) const override;
    Ptr<const ParameterTable<double>> GetDoubleParametersOnTable(Symbol name) const override;
    Ptr<const ParameterTable<int>> GetIntParametersOnTable(Symbol name) const override;
    void SetPropertiesOnTable(Symbol name, ParameterTable<int> intRows, ParameterTable<double> doubleRows,
                              ParameterTable<bool> boolRows, ParameterTable<std::string> stringRows);

    // Parking: the wait sub-net

    /// Sets how many vehicles the unit parks (0 or less: any number) and its start condition from `condition`.
    void SetWaitDeviceSize(Symbol layoutId, int size, const List<std::string>& condition);
    bool HasEnableStopSpace() const;
    CpnGuardCode ShiftInGuard(CpnTransition& transition, double time);
    CpnGuardCode ShiftOutGuard(CpnTransition& transition, double time);
    Ptr<CpnTransition> ShiftInTransition() const override;
    Ptr<CpnTransition> ShiftOutTransition() const override;

    // Departures

    /// The next departure by the clock, in seconds; -1 without a timetable.
    double getScheduledTime() const;
    /// Passes over the departures that fall before `start`, where the run's clock begins.
    void SkipDeparturesBefore(double start);
    /// Whether a vehicle may leave at `time`; `nextTime` becomes when to ask again, where that is known.
    bool IsSatisfyStartCondition(double time, double& nextTime);
    /// A vehicle has left: uses up the departure that was due and moves the start condition on.
    void UpdateTransportSchedule(double time);
    /// Parks the device here before the run, off duty. False when the unit is full.
    bool TrySetDeviceInitialPosition(Device& device, double time);

    // Works

    /// Gives the unit an explicit work for the part; from then on it serves only parts that have one.
    void RegisterTransportWorks(Symbol workType, Symbol partId, int minimum, int maximum, double workTime,
                                bool isForced);
    /// Records that the unit carries the parts from that station and process to that next process.
    virtual void RegisterTargetPart(Symbol previousStationId, Symbol previousProcessId, Symbol nextProcessId,
                                    const List<Symbol>& partIds, Symbol workType);
    const AgentWorkTable& LoadTable() const { return _loadTable; }
    const AgentWorkTable& UnloadTable() const { return _unloadTable; }
    int WorkedParts(Symbol partId) const;
    void addWorkedPart(const CpnToken& token);
    /// True at the lot's maximum, false short of its minimum, absent in between or without limits.
    std::optional<bool> isCompletedLoadingWork(const AgentWork& work, Symbol partId) const;
    /// True when every work's lot is complete, else the first answer that is not; absent for no works.
    std::optional<bool> isCompletedLoading(const AgentWorkTable& table) const;
    /// The next part in `place` that the unit should load.
    virtual Ptr<CpnToken> selectLoadPart(CpnPlace& place);
    virtual Ptr<CpnToken> getPartToken(CpnPlace& place, Symbol partId, const AgentWork& work);
    /// The next part in `place` to unload into `served`; none while it takes none, or none of the parts is for it.
    Ptr<CpnToken> selectUnloadPart(CpnPlace& place, engine::Station& served);
    static double getPartWorkTime(const AgentWorkTable& table, const CpnToken& token);
    static AgentWorkTable CloneAgentWorks(const AgentWorkTable& table);

    // Moving parts and elements, which the units of this kind leave alone

    virtual void EvaluatePart(double /*time*/, bool& /*changed*/) {}
    virtual void EvaluateElement(double /*time*/, bool& /*changed*/) {}
    int CountParts(Symbol /*partId*/ = {}) const override { return 0; }

    static CallbackTable<UnitStatusCode> CloneCallBackTransitions(const CallbackTable<UnitStatusCode>& table,
                                                                  CpnModel& model);

protected:
    const GuardTable& Guards() const override;
    /// Builds the parking net beside `nodePlace`, for the kinds that park vehicles.
    void createWaitCpnElement(CpnPlace& nodePlace);
    void callBackWaitPreGuardTransitions(UnitStatusCode status);
    /// The lot counts start again with every phase of a visit.
    void clearWorkedParts() { _workedParts.Clear(); }
    /// The load table for "LOAD", else the unload table, for the kinds that register their works their own way.
    AgentWorkTable& workTable(Symbol workType) { return workType == "LOAD"_sym ? _loadTable : _unloadTable; }
    TransitionSet& getWaitStateTransitions(UnitStatusCode status);
    /// The first token of the part in `place` that is free and goes the way of one of the work's transfers, taken in
    /// the order the transfers were registered, of those that `inTurn` (when given) lets through.
    Ptr<CpnToken> findTransferredToken(CpnPlace& place, Symbol partId, const AgentWork& work,
                                       const std::function<bool(const CpnToken&)>& inTurn) const;
    /// Whether the owner agent is off duty at `time`; then `transition` is asked again when that changes.
    bool isOffDutyOfAgent(CpnTransition& transition, double time) const;

    /// The two transitions by which a vehicle at a station's node unloads its parts into the station and loads
    /// parts from it.
    struct LoadUnloadTransitions
    {
        CpnTransition& Unload;
        CpnTransition& Load;
    };
    /// Builds the net by which a vehicle on `nodePlace` unloads into `served` and then loads from it: the two
    /// transitions take turns by a place of unloading, which starts with the unit's status token, and a place of
    /// loading; the unloaded parts wait in a place of their own until the station receives them. Every change of
    /// phase lets whatever leaves the node look again.
    LoadUnloadTransitions createLoadUnloadCpnElement(engine::Station& served, CpnPlace& nodePlace);
    /// The unloading step of that net: hands the next part that `device` carries for `served` over along the
    /// transition's output `toStation`. Answers how long unloading it takes, 0 when nothing is for the station, and
    /// none while the station cannot take what the vehicle still brings for it.
    std::optional<double> unloadNextPart(CpnTransition& transition, AgentDevice& device, engine::Station& served,
                                         int toStation);
    /// The loading step: takes on the next part that waits in the place of `fromStation` while `device` has room.
    /// Answers how long loading it takes, 0 when the vehicle is full, and none when it has room and no part is there.
    std::optional<double> loadNextPart(CpnTransition& transition, AgentDevice& device, CpnInpArc& fromStation);
    /// What the lot of the part says about waiting at the station for more of it, loading along `arc`: no wait for a
    /// complete lot; between its minimum and maximum, a wait only while a part was just taken, since only one at hand
    /// is taken at once; short of its minimum none, and the kind of unit asks the station.
    std::optional<bool> lotWaitsForMore(const AgentWork& work, Symbol partId, const CpnInpArc& arc) const;
    /// Whether the firing that unloaded a part along `unloaded` goes on with the next: the unload lots are not
    /// complete.
    bool isUnloadingLeft(const CpnOutArc& unloaded) const;
    /// The end of the unloading phase: the point's status token turns it to loading, and the vehicle with it.
    void endUnloadingPhase(CpnTransition& transition, AgentDevice& device, double time);
    /// The end of the loading phase: the status token turns the point back to unloading, and the vehicle goes idle.
    void endLoadingPhase(CpnTransition& transition, AgentDevice& device, double time);

private:
    /// Moves the timetable on to its next departure, the first of the next day after the last.
    void passDeparture();
    void chooseToken(CpnInpArc& from, CpnOutArc& to, const Ref<CpnToken>& token, Device& device);
    /// The owner agent's vehicle that a token at the node stands for.
    AgentDevice& memberVehicle(const CpnToken& token) const;

    Symbol _unitType;
    int _deviceSize = -1;
    Ptr<AgentNode> _node;
    Ptr<BaseAgent> _ownerAgent;
    Ptr<engine::Station> _owner;
    UnitStatusCode _unitState = UnitStatusCode::FINISHED_WORK;
    int _timeIndex = 0;
    double _loopCount = 0.0;
    std::optional<List<double>> _schedule;
    Ref<CauseCondition> _initiation;
    bool _hasAllocation = false;
    SlotMap<Symbol, int> _workedParts;
    AgentWorkTable _loadTable;
    AgentWorkTable _unloadTable;
    CallbackTable<UnitStatusCode> _callbackPreGuards;
    AgentParameters _parameters;
};

} // namespace quorvik::engine
