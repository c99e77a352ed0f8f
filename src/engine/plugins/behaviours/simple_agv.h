#pragma once

#include "engine/plugins/behaviours/transport_schedule.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"

namespace quorvik::engine {

class IPlugInFunctionUnit;
struct CvPlugInArc;

/// An earlier vehicle that serves the function units along its operation area and leaves its wait unit at set times
/// of day. Nothing makes one but its own copy, which starts afresh.
class SimpleAgv final : public IPlugInAgent
{
public:
    SimpleAgv() = default;

    Ptr<IPlugInAgentOwner> Owner() const override { return _owner; }
    void SetOwner(Ptr<IPlugInAgentOwner> owner) override { _owner = owner; }
    /// A new vehicle with nothing of this one's state.
    Ref<IPlugInAgent> Clone(INvnModel& model, AgentActionMap& actions) const override;
    void Convert(INvnModel& model, const CvPlugInAgent& definition) override;

    std::optional<std::string> AssetInfoProperty() const override { return std::string(); }
    double Length() const override { return _length; }
    double NextEventTime() const override { return _nextEventTime; }
    bool IsEnabledPassing() const override { return _isEnabledPassing; }
    double GetMovingSpeed() override;
    double GetRotatingSpeed(INvnModel& /*model*/, Symbol /*nodeId*/) override { return 0.0; }

    void AgentOrUnitSituationChanged(INvnModel& model, double time) override;
    void SituationChangedDuringActionExecution(INvnModel& /*model*/, double /*time*/) override {}
    void NodeOrPortArrived(INvnModel& /*model*/, double /*time*/) override {}
    void ActionStarted(INvnModel& /*model*/, double /*time*/, AgentAction& /*action*/) override {}
    void ActionEnded(INvnModel& model, double time, AgentAction& action) override;
    void OperationTimeStarted(INvnModel& model, double time) override;
    void OperationTimeEnded(INvnModel& /*model*/, double /*time*/, AgentStatusCode /*status*/,
                            double /*endOfBreak*/) override
    {
    }

    std::optional<std::string> GetResultAtIntervalTime(double /*time*/) override { return std::nullopt; }

private:
    IPlugInAgentOwner& owner() const { return *_owner; }

    List<double> readDepartureTimes() const;
    Symbol selectWaitPositionPlaceId(INvnModel& model, const CvPlugInAgent& definition, const List<double>& departures);
    void createPlugInPropertyTable(IPlugInFunctionUnit& unit, const List<double>& departures);
    bool isEnableWaitFunctionUnit(IPlugInFunctionUnit& unit) const;
    bool isRequiredWaiting(INvnModel& model, IPlugInFunctionUnit& unit) const;
    List<Symbol> getShortestDistancePath(INvnModel& model) const;
    static bool isConnectedByArc(const List<Symbol>& path, const List<CvPlugInArc>& arcs);
    static bool hasArc(Symbol from, Symbol to, const List<CvPlugInArc>& arcs);

    Ptr<IPlugInAgentOwner> _owner;
    double _length = 0.0;
    double _nextEventTime = 0.0;
    bool _isEnabledPassing = false;
    List<Ptr<IPlugInFunctionUnit>> _plugInFunctionUnits;
    SlotMap<Symbol, int> _loadPartTable;
    SlotMap<Symbol, int> _unloadPartTable;
    SlotMap<Ptr<IPlugInFunctionUnit>, TransportSchedule> _transportSchedules;
};

/// An earlier conveyor: a path of its own that parts ride along. Nothing makes one but its own copy.
class SimpleConveyor final : public IPlugInAgent
{
public:
    SimpleConveyor() = default;

    Ptr<IPlugInAgentOwner> Owner() const override { return _owner; }
    void SetOwner(Ptr<IPlugInAgentOwner> owner) override { _owner = owner; }
    /// A new conveyor with nothing of this one's state.
    Ref<IPlugInAgent> Clone(INvnModel& model, AgentActionMap& actions) const override;
    /// Builds the conveyor's path over its operation area.
    void Convert(INvnModel& model, const CvPlugInAgent& definition) override;

    std::optional<std::string> AssetInfoProperty() const override { return std::string(); }
    double Length() const override { return _length; }
    double NextEventTime() const override { return _nextEventTime; }
    bool IsEnabledPassing() const override { return _isEnabledPassing; }
    double GetMovingSpeed() override;
    double GetRotatingSpeed(INvnModel& /*model*/, Symbol /*nodeId*/) override { return 0.0; }

    void AgentOrUnitSituationChanged(INvnModel& model, double time) override;
    void SituationChangedDuringActionExecution(INvnModel& /*model*/, double /*time*/) override {}
    void NodeOrPortArrived(INvnModel& model, double time) override;
    void ActionStarted(INvnModel& /*model*/, double /*time*/, AgentAction& /*action*/) override {}
    void ActionEnded(INvnModel& /*model*/, double /*time*/, AgentAction& /*action*/) override {}
    void OperationTimeStarted(INvnModel& /*model*/, double /*time*/) override {}
    void OperationTimeEnded(INvnModel& /*model*/, double /*time*/, AgentStatusCode /*status*/,
                            double /*endOfBreak*/) override
    {
    }

    std::optional<std::string> GetResultAtIntervalTime(double /*time*/) override { return std::nullopt; }

private:
    IPlugInAgentOwner& owner() const { return *_owner; }

    /// The ids of all nodes of the operation area. Nothing asks for them.
    static SlotSet<Symbol> createMappingNodeIds(const CvPlugInAgent& definition);

    Ptr<IPlugInAgentOwner> _owner;
    double _length = 0.0;
    double _nextEventTime = 0.0;
    bool _isEnabledPassing = false;
};

} // namespace quorvik::engine
