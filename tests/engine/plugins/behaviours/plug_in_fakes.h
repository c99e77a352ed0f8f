/*
 * Replaces the host side of a behaviour with objects whose answers a test sets through public
 * fields. The behaviour reads its parameters, position and loaded parts from the owner, and units,
 * routes and working times from the model. What it asks for in return is mostly appended to lists
 * such as Routes, Schedule, Reports and Paths, and nothing is carried out. The test therefore
 * plays the host: it moves the owner, changes its load and calls the behaviour again.
 */
#pragma once

#include "engine/plugins/contracts/agent_action.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_nvn_model.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

// Stand-ins for the host, its function units and the model, which record what a behaviour asks of them.
namespace quorvik::engine::behaviour_testing {

/// Parameters held by name, with tables of every type.
template <class Interface>
class FakeParameterHolder : public Interface
{
public:
    // The single values are looked up here at each call, so a parameter added in the middle of a
    // test is seen by the next lookup.
    PlugInProperty Values;
    // Each type has its own tables, so one name can stand in several of them, as a speed table
    // does with whole quantities and fractional speeds.
    SlotMap<Symbol, ParameterTable<bool>> BoolTables;
    SlotMap<Symbol, ParameterTable<std::string>> StringTables;
    SlotMap<Symbol, ParameterTable<double>> DoubleTables;
    SlotMap<Symbol, ParameterTable<int>> IntTables;

    std::optional<std::string> GetStringParameter(Symbol name) const override { return Values.GetStringProperty(name); }
    std::optional<double> GetDoubleParameter(Symbol name) const override { return Values.GetDoubleProperty(name); }
    std::optional<int> GetIntParameter(Symbol name) const override { return Values.GetIntProperty(name); }
    std::optional<bool> GetBoolParameter(Symbol name) const override { return Values.GetBoolProperty(name); }
    Ptr<const ParameterTable<bool>> GetBoolParametersOfTable(Symbol name) const override
    {
        // The result points into the fake's own table, so rows a test adds later are visible
        // through it.
        return BoolTables.Find(name);
    }
    Ptr<const ParameterTable<std::string>> GetStringParametersOfTable(Symbol name) const override
    {
        return StringTables.Find(name);
    }
    Ptr<const ParameterTable<double>> GetDoubleParametersOfTable(Symbol name) const override
    {
        return DoubleTables.Find(name);
    }
    Ptr<const ParameterTable<int>> GetIntParametersOfTable(Symbol name) const override { return IntTables.Find(name); }
};

// A function unit at one work point, with its wait count, its agents and its actions open to the
// test. Agents get onto it only when a test adds them to OnUnit.
class FakeFunctionUnit final : public FakeParameterHolder<IPlugInFunctionUnit>
{
public:
    FakeFunctionUnit(Symbol name, Symbol workPoint, int waitCount = 0)
        : WaitCount(waitCount), _name(name), _workPoint(workPoint)
    {
    }

    Symbol Name() const override { return _name; }
    Symbol WorkPoint() const override { return _workPoint; }
    // Compares with the one name given at construction, so a unit is of exactly one kind.
    bool IsPlugInFunctionUnit(Symbol name) const override { return name == _name; }
    int EnableWaitAgentCount() const override { return WaitCount; }
    void SetEnableWaitAgentCount(int count) override { WaitCount = count; }
    const SlotSet<Ptr<IPlugInAgentOwner>>& OnUnitAgents() const override { return OnUnit; }
    // Ignored: the fake keeps no moving status.
    void UpdateToEnableMovingStatus(bool) override {}
    const List<Ref<AgentAction>>& AgentActions() const override { return Actions; }
    void AddAgentAction(const Ref<AgentAction>& action) override { Actions.push_back(action); }
    // Replaces all the values at once; those set before are gone.
    void SetProperty(const PlugInProperty& property) override { this->Values = property; }
    // Dropped, so a test that needs tables on a unit has to fill the table fields directly.
    void SetPropertyOfTable(const PlugInPropertyTable&) override {}

    int WaitCount;
    SlotSet<Ptr<IPlugInAgentOwner>> OnUnit;
    List<Ref<AgentAction>> Actions;

private:
    Symbol _name;
    Symbol _workPoint;
};

// One status change as the behaviour reported it; the comparison lets a test check a whole list of
// reports, order included.
struct OwnerStatusReport
{
    AgentStatusCode Status;
    double Time;
    Symbol Attribute;

    friend bool operator==(const OwnerStatusReport&, const OwnerStatusReport&) = default;
};

// The agent as its behaviour sees it. It neither drives nor runs actions: Here, Previous, Current
// and Loaded change only when a test changes them.
class FakeAgentOwner final : public FakeParameterHolder<IPlugInAgentOwner>
{
public:
    // Owners made without an id all share "Agv", so tests with several of them tell them apart by
    // address.
    explicit FakeAgentOwner(Symbol id = "Agv"_sym) : _id(id) {}

    Symbol Id() const override { return _id; }
    Symbol Name() const override { return _id; }
    Symbol WorkPoint() const override { return Here; }
    Ref<AgentAction> PreviousAction() const override { return Previous; }
    Ref<AgentAction> CurrentAction() const override { return Current; }
    List<Ref<AgentAction>>& ActionSchedule() override { return Schedule; }
    // Appends whatever the time, which is not recorded; the schedule shows the order of the calls.
    void AddAction(const Ref<AgentAction>& action, double) override { Schedule.push_back(action); }
    void InsertAction(int index, const Ref<AgentAction>& action) override { Schedule.InsertAt(index, action); }
    // Stores the route as requested and creates no move actions, so Schedule stays as it was.
    void CreateMoveAndRotateActions(const List<Symbol>& route) override { Routes.push_back(route); }
    void UpdateAgentStatusCode(AgentStatusCode status, double time, Symbol attribute) override
    {
        // The status is kept as well as reported, so that a later IsCurrentStatus agrees with the
        // last report.
        Status = status;
        Reports.push_back({status, time, attribute});
    }
    bool IsCurrentStatus(AgentStatusCode status) const override { return Status == status; }
    AgentStatusCode GetAgentStatusCode(const AgentAction& action) const override
    {
        // Station work alone counts as working here; any other action code maps to Undefined.
        return action.AgentActionCode == AgentActionCode::StationWork ? AgentStatusCode::Working
                                                                      : AgentStatusCode::Undefined;
    }
    // Work times and parameter updates are ignored, so no test can check them through this owner.
    void StartWorktime(double) override {}
    void EndWorktime(double) override {}
    void UpdateParameter(Symbol, const ParameterValue&) override {}
    PartTable& ReservedLoadPartTable() override { return Reserved; }
    const PartTable& ReservedLoadPartTable() const override { return Reserved; }
    const PartTable& LoadedPartTable() const override { return Loaded; }
    bool HasLoadedParts() const override;
    int CountLoadedPart(Symbol part) const override;

    // The work point the vehicle stands at. The model finds the current unit through it, so an
    // empty symbol means that there is none.
    Symbol Here;
    // The starting status; a test that needs a resting agent sets it by hand.
    AgentStatusCode Status = AgentStatusCode::Idling;
    Ref<AgentAction> Previous;
    Ref<AgentAction> Current;
    List<Ref<AgentAction>> Schedule;
    List<List<Symbol>> Routes;
    List<OwnerStatusReport> Reports;
    PartTable Reserved;
    // Parts on board by part id; HasLoadedParts and CountLoadedPart are worked out from it.
    PartTable Loaded;

private:
    Symbol _id;
};

/// A model of named points on a plane, with the function units of one agent.
class FakeNvnModel final : public INvnModel
{
public:
    int UnitCodeOfLength() const override { return LengthCode; }
    int Seed() const override { return 0; }
    // The clock stands still at 0; behaviours get their time from the arguments of the calls.
    double CurrentTime() const override { return 0.0; }

    void CreateDirectConnectionTypePlugInAgentPath(IPlugInAgentOwner&, Symbol, Symbol, double) override {}
    // Only the number of arcs is kept, not the arcs themselves, beside the speed and segment
    // length as the behaviour converted them.
    void CreateMobileTypePlugInAgentPath(IPlugInAgentOwner&, const List<CvPlugInArc>& arcs, double speed,
                                         double segmentLength, bool isShared) override
    {
        Paths.push_back({"Mobile", arcs.Count(), speed, segmentLength, isShared});
    }
    void CreatePlugInStationaryTypeAgentPath(IPlugInAgentOwner&, const List<CvPlugInArc>& arcs, double speed,
                                             double segmentLength) override
    {
        // This request carries no sharing flag, so the record always says false.
        Paths.push_back({"Stationary", arcs.Count(), speed, segmentLength, false});
    }
    // Neither the agent nor the optional value is recorded, so a test with several agents sees
    // only the order of the positions.
    void SetInitialPosition(Ptr<IPlugInAgentOwner>, Symbol position, std::optional<double>) override
    {
        InitialPositions.push_back(position);
    }

    void UpdatePlugInAgentSignal(IPlugInAgentOwner&, double, Symbol, bool) override {}
    bool GetPlugInAgentSignal(IPlugInAgentOwner&, Symbol) override { return false; }
    const SlotSet<PlugInSelectType>& GetPlugInSelectTypesOfPlugInAgent(IPlugInAgentOwner&) override
    {
        return SelectTypes;
    }
    void SetPlugInSelectTypeOfPlugInAgent(IPlugInAgentOwner&, PlugInSelectType type) override { SelectTypes.Add(type); }
    // The same answer for any time asked about; a test changes the field to move into time off.
    WorkingTimeCode GetCurrentWorkingTimeCode(IPlugInAgentOwner&, double) override { return WorkingTime; }
    double GetNextStartOperationTime(IPlugInAgentOwner&, double) override { return NextStartOperationTime; }
    double GetExecutedTime(IPlugInAgentOwner&, AgentAction&) override { return 0.0; }
    void UpdateExecutedTime(IPlugInAgentOwner&, AgentAction&, double) override {}
    // Registering again under a key replaces the handler, so there is at most one for each key.
    // The delay is not kept, because Repeat calls the routine directly.
    void AddRepeatEventOfBasePlugInAgent(IPlugInAgentOwner&, double, const RepeatEventHandler& handler) override
    {
        Handlers.Set(handler.Key, handler);
    }
    void RemoveRepeatEventOfBasePlugInAgent(IPlugInAgentOwner&, const RepeatEventHandler& handler) override
    {
        Handlers.Remove(handler.Key);
    }

    // The list is the same for every owner, and it is never null, only empty.
    Ptr<const List<Ptr<IPlugInFunctionUnit>>> GetPlugInFunctionUnits(IPlugInAgentOwner&) override { return &UnitList; }
    Ptr<IPlugInFunctionUnit> GetPlugInFunctionUnit(IPlugInAgentOwner&, Symbol workPoint) override;
    Ptr<IPlugInFunctionUnit> GetCurrentFunctionUnitOfPlugInAgent(IPlugInAgentOwner& owner) override
    {
        return GetPlugInFunctionUnit(owner, owner.WorkPoint());
    }
    Ptr<IPlugInFunctionUnit> CreateIPlugInFunctionUnitIfNA(IPlugInAgentOwner& owner,
                                                           const CvPlugInFunctionUnit& definition) override;
    Ptr<IPlugInFunctionUnit> CreateBasePlugInFunctionUnitIfNA(IPlugInAgentOwner& owner, Symbol name,
                                                              Symbol workPoint) override;
    // Fixed answers from here on keep the tests simple: loading is enabled, while nobody has
    // arrived, is waited for or has an action on a unit.
    int GetBafferSpace(IPlugInFunctionUnit&, Symbol) override { return -1; }
    bool IsWaitedAgent(IPlugInFunctionUnit&, IPlugInAgentOwner&) override { return false; }
    bool IsArrived(IPlugInAgentOwner&, IPlugInFunctionUnit&) override { return false; }
    bool IsEnabledLoading(IPlugInAgentOwner&, IPlugInFunctionUnit&) override { return true; }
    bool HasActionOnPlugInFunctionUnit(IPlugInAgentOwner&, Ptr<IPlugInFunctionUnit>) override { return false; }

    // No station has ports in this model.
    std::optional<List<Symbol>> GetPortIdsOnStation(Symbol) override { return std::nullopt; }
    std::optional<std::pair<double, double>> GetLocationOnLayout(Symbol id) override;
    /// A straight way, unless one is given.
    List<Symbol> GetShortestPath(IPlugInAgentOwner&, Symbol fromId, Symbol toId) override;
    double CalculateDistance(Symbol fromId, Symbol toId) const override;
    double CalculateDistance(const List<Symbol>& ids) const override;
    // An id without an entry needs no turn.
    double GetRotateAngle(IPlugInAgentOwner&, Symbol targetId) override { return Angles.ValueOr(targetId, 0.0); }

    // The first argument, the station, is ignored; a part is either completed everywhere or
    // nowhere.
    bool IsCompletedTransportAndProduction(Symbol, Symbol partId) override { return Completed.Contains(partId); }
    SlotMap<Symbol, int> GetProcessPartInfos(Symbol, Symbol) override { return {}; }
    /// The action's own entry for the key.
    std::optional<double> CalculateSelectVolumn(IPlugInAgentOwner&, AgentAction& action,
                                                PlugInSelectType type) override;
    bool CanExecuteAction(IPlugInAgentOwner&, AgentAction& action, double) override
    {
        // Matched by address, so blocking one action leaves an equal one free to run.
        return !Blocked.Contains(&action);
    }
    // Loads and unloads share one set, since an action is one or the other.
    bool CanExecuteLoadAction(IPlugInAgentOwner&, AgentAction& action) override { return !Unready.Contains(&action); }
    bool CanExecuteUnloadAction(IPlugInAgentOwner&, AgentAction& action) override { return !Unready.Contains(&action); }

    // The reference stays valid while more units are added, so a test can keep it and change the
    // unit later.
    FakeFunctionUnit& AddUnit(Symbol name, Symbol workPoint, int waitCount = 0);
    /// Calls the behaviour's registered routine, as the host does while the agent moves or charges.
    void Repeat(Symbol key, Ptr<AgentAction> action, double time, double elapsed);

    // What a behaviour asked for when it had a path built, with Kind telling the two recorded
    // calls apart.
    struct PathRequest
    {
        std::string Kind;
        int Arcs;
        double Speed;
        double SegmentLength;
        bool IsShared;
    };

    // Has to be set before Convert, which scales the speed of the path by it.
    int LengthCode = 2;
    WorkingTimeCode WorkingTime = WorkingTimeCode::OperationTime;
    // A test sets this together with WorkingTime, as the behaviour takes its next event from it
    // during time off.
    double NextStartOperationTime = -1.0;
    SlotSet<PlugInSelectType> SelectTypes;
    // The registrations that have not been removed; an empty map means that the behaviour has let
    // go of all its handlers.
    SlotMap<Symbol, RepeatEventHandler> Handlers;
    // Needed for the distances, so a test in which a vehicle has to choose the nearest unit places
    // each candidate here.
    SlotMap<Symbol, std::pair<double, double>> Locations;
    SlotMap<Symbol, double> Angles;
    // Keyed by start and goal in that order; pairs without an entry get the straight way.
    std::map<std::pair<Symbol, Symbol>, List<Symbol>> Ways;
    SlotSet<Ptr<AgentAction>> Blocked; ///< Their start conditions do not hold.
    SlotSet<Ptr<AgentAction>> Unready; ///< Their stations have no parts or no room.
    SlotSet<Symbol> Completed;         ///< Parts that stations have finished transporting and making.
    List<Symbol> InitialPositions;
    List<PathRequest> Paths;
    // Pointers into Units in the order of creation, as the behaviours are handed them. Entries are
    // added through AddUnit, never on their own.
    List<Ptr<IPlugInFunctionUnit>> UnitList;
    // A deque, because adding at its end leaves the existing units where they are; a vector could
    // move them and leave UnitList and the references held by tests dangling.
    std::deque<FakeFunctionUnit> Units;
};

} // namespace quorvik::engine::behaviour_testing
