#pragma once

#include "base/slot_set.h"
#include "engine/plugins/behaviours/built_in_behaviour.h"
#include "engine/plugins/behaviours/transport_schedule.h"

namespace quorvik::engine {

class IPlugInFunctionUnit;
struct CvPlugInArc;

/// An earlier vehicle that serves the function units along its operation area and leaves its wait unit at set times
/// of day. Nothing makes one but its own copy, which starts afresh.
class SimpleAgv final : public BuiltInBehaviour
{
public:
    SimpleAgv() = default;

    /// A new vehicle with nothing of this one's state.
    Ref<IPlugInAgent> Clone(INvnModel& model, AgentActionMap& actions) const override;
    void Convert(INvnModel& model, const CvPlugInAgent& definition) override;
    double GetMovingSpeed() override;

    void AgentOrUnitSituationChanged(INvnModel& model, double time) override;
    void ActionEnded(INvnModel& model, double time, AgentAction& action) override;
    void OperationTimeStarted(INvnModel& model, double time) override;

private:
    List<double> readDepartureTimes() const;
    Symbol selectWaitPositionPlaceId(INvnModel& model, const CvPlugInAgent& definition, const List<double>& departures);
    void createPlugInPropertyTable(IPlugInFunctionUnit& unit, const List<double>& departures);
    bool isEnableWaitFunctionUnit(IPlugInFunctionUnit& unit) const;
    bool isRequiredWaiting(INvnModel& model, IPlugInFunctionUnit& unit) const;
    List<Symbol> getShortestDistancePath(INvnModel& model) const;
    static bool isConnectedByArc(const List<Symbol>& path, const List<CvPlugInArc>& arcs);
    static bool hasArc(Symbol from, Symbol to, const List<CvPlugInArc>& arcs);

    List<Ptr<IPlugInFunctionUnit>> _plugInFunctionUnits;
    SlotMap<Symbol, int> _loadPartTable;
    SlotMap<Symbol, int> _unloadPartTable;
    SlotMap<Ptr<IPlugInFunctionUnit>, TransportSchedule> _transportSchedules;
};

/// An earlier conveyor: a path of its own that parts ride along. Nothing makes one but its own copy.
class SimpleConveyor final : public BuiltInBehaviour
{
public:
    SimpleConveyor() = default;

    /// A new conveyor with nothing of this one's state.
    Ref<IPlugInAgent> Clone(INvnModel& model, AgentActionMap& actions) const override;
    /// Builds the conveyor's path over its operation area.
    void Convert(INvnModel& model, const CvPlugInAgent& definition) override;
    double GetMovingSpeed() override;

    void AgentOrUnitSituationChanged(INvnModel& model, double time) override;
    void NodeOrPortArrived(INvnModel& model, double time) override;

private:
    /// The ids of all nodes of the operation area. Nothing asks for them.
    static SlotSet<Symbol> createMappingNodeIds(const CvPlugInAgent& definition);
};

} // namespace quorvik::engine
