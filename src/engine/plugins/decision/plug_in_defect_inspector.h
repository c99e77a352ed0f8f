#pragma once

#include "base/slot_map.h"
#include "base/slot_set.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"
#include "engine/plugins/decision/defective_distribution.h"

#include <optional>
#include <string>
#include <utility>

namespace quorvik::engine {

class IPlugInFunctionUnit;

/// The behaviour of a hosted inspection agent: it loads at its inspection units and, for each part it has reserved,
/// decides by the unit's law whether the part goes on to the unit's good unit or to its defect unit.
///
/// Unlike the decision plug-in of the generic agents, this behaviour is not made from a project; only its own copy
/// makes one, and the copy starts without tables.
class PlugInDefectInspector : public IPlugInAgent
{
public:
    static constexpr std::string_view GOOD_UNIT = "GOOD_UNIT";
    static constexpr std::string_view DEFECT_UNIT = "DEFECT_UNIT";

    /// Where the parts of one inspection unit go.
    using UnitPair = std::pair<Ptr<IPlugInFunctionUnit>, Ptr<IPlugInFunctionUnit>>;
    using UnitTable = SlotMap<Ptr<IPlugInFunctionUnit>, Ptr<IPlugInFunctionUnit>>;

    PlugInDefectInspector() = default;

    Ptr<IPlugInAgentOwner> Owner() const override { return _owner; }
    void SetOwner(Ptr<IPlugInAgentOwner> owner) override { _owner = owner; }
    Ref<IPlugInAgent> Clone(INvnModel& model, AgentActionMap& actions) const override;
    void Convert(INvnModel& model, const CvPlugInAgent& definition) override;

    std::optional<std::string> AssetInfoProperty() const override { return std::string(); }
    double Length() const override { return _length; }
    double NextEventTime() const override { return _nextEventTime; }
    bool IsEnabledPassing() const override { return _isEnabledPassing; }
    double GetMovingSpeed() override { return 0; }
    double GetRotatingSpeed(INvnModel& model, Symbol nodeId) override;

    void AgentOrUnitSituationChanged(INvnModel& model, double time) override;
    void SituationChangedDuringActionExecution(INvnModel& model, double time) override;
    void NodeOrPortArrived(INvnModel& model, double time) override;
    void ActionStarted(INvnModel& model, double time, AgentAction& action) override;
    void ActionEnded(INvnModel& model, double time, AgentAction& action) override;
    void OperationTimeStarted(INvnModel& model, double time) override;
    void OperationTimeEnded(INvnModel& model, double time, AgentStatusCode status, double endOfBreak) override;
    std::optional<std::string> GetResultAtIntervalTime(double time) override;

    /// Gives an inspection unit its law, read from the unit's parameters; a unit without the parameter gets none.
    void defineDistributionParameters(INvnModel& model, IPlugInFunctionUnit& unit);

    // What the behaviour has set up, for the tests
    const SlotMap<Ptr<IPlugInFunctionUnit>, UnitPair>& UnitPairs() const { return _unitTable; }
    bool HasDistribution(Ptr<IPlugInFunctionUnit> unit) const { return _distributionTable.Contains(unit); }

private:
    void createGoodAndDefectUnitTable(const UnitTable& goodTable, const UnitTable& defectTable);
    bool canExecuteAction(INvnModel& model, IPlugInFunctionUnit& unit, AgentAction& action);
    void appendUnloadAction(INvnModel& model, IPlugInFunctionUnit& unit, double time);

    Ptr<IPlugInAgentOwner> _owner;
    double _length = 0;
    double _nextEventTime = 0;
    bool _isEnabledPassing = true;
    SlotMap<Ptr<IPlugInFunctionUnit>, DefectiveDistribution> _distributionTable;
    SlotMap<Ptr<IPlugInFunctionUnit>, UnitPair> _unitTable;
};

} // namespace quorvik::engine
