#pragma once

#include "engine/plugins/behaviours/built_in_behaviour.h"
#include "engine/plugins/contracts/i_nvn_model.h"

namespace quorvik::engine {

/// The battery vehicle: it picks its next work among the actions of its function units, turns before it drives off a
/// node, spends charge by the distance it covers, charges at its charge points and goes back to a wait unit by its
/// return rule. Every hosted agent of a project gets one.
class AdvancedAgv2 final : public BuiltInBehaviour
{
public:
    AdvancedAgv2() = default;

    /// The owner's id; absent without an owner.
    Symbol OwnerId() const;

    /// A copy for another model: the converted state goes with it, each action through `actions`, but no owner.
    Ref<IPlugInAgent> Clone(INvnModel& model, AgentActionMap& actions) const override;
    void Convert(INvnModel& model, const CvPlugInAgent& definition) override;

    /// The charge, while the vehicle spends any.
    std::optional<std::string> AssetInfoProperty() const override;
    double GetMovingSpeed() override { return _moveSpeed; }
    /// A rotate unit at the node has its own speed; elsewhere the vehicle's.
    double GetRotatingSpeed(INvnModel& model, Symbol nodeId) override;
    /// The distance that the charge left still pays for, less what the move has covered since it was last charged.
    double GetRemainingRange(const AgentAction& move) const override;

    void AgentOrUnitSituationChanged(INvnModel& model, double time) override;
    void SituationChangedDuringActionExecution(INvnModel& model, double time) override;
    void NodeOrPortArrived(INvnModel& model, double time) override;
    void ActionStarted(INvnModel& model, double time, AgentAction& action) override;
    void ActionEnded(INvnModel& model, double time, AgentAction& action) override;
    void OperationTimeStarted(INvnModel& model, double time) override;
    void OperationTimeEnded(INvnModel& model, double time, AgentStatusCode status, double endOfBreak) override;

    std::optional<std::string> GetResultAtIntervalTime(double time) override;

    /// Whether the vehicle has anywhere to charge: a wait unit of it that is a charge point.
    bool HasChargePoint() const { return !_chargeActions.IsEmpty(); }

private:
    AdvancedAgv2(const AdvancedAgv2&) = default;

    // Setting up
    void setSelectCondition(INvnModel& model);
    Symbol createWaitUnitOnFreeNode(INvnModel& model, const CvPlugInAgent& definition);
    void collectUnitActions(INvnModel& model);
    void createChargeAction(Symbol node);
    static double getPrBehavior(const AgentAction& action);

    // Choosing work
    bool canExecute(INvnModel& model, AgentAction& action, double time);
    bool canExecuteAction(INvnModel& model, AgentAction& action);
    bool isNextTarget(INvnModel& model, AgentAction& current, AgentAction& candidate);

    // Charging
    double minimumChargeRate() const;
    bool isReturnSetting(std::string_view rule) const;
    bool tryAddChargingActionIfMinRate(INvnModel& model);
    bool addNearestChargingAction(INvnModel& model, double goal);
    double chargingTime(double goal) const;
    static bool isChargingAction(const AgentAction& action);
    bool hasChargActionOnCurrentUnit() const;
    bool isOnWaitUnit(INvnModel& model) const;
    bool isFlat() const { return _powerConsumption > 0 && _chargeRate <= 0; }
    void IncreaseChargeRate(INvnModel& model, Ptr<AgentAction> action, double time, double elapsed);
    void DecreaseChargeRate(INvnModel& model, Ptr<AgentAction> action, double time, double elapsed);
    RepeatEventHandler increaseChargeRateHandler();
    RepeatEventHandler decreaseChargeRateHandler();
    void registerOnce(INvnModel& model, double time, const RepeatEventHandler& handler);

    static bool isOperationTimeStatus(AgentStatusCode status);

    WorkingTimeCode _workingTimeCode = WorkingTimeCode::OperationTime;
    double _outputedSpanTime = 0.0;
    double _outputedDistance = 0.0; ///< What the running move has already cost of the charge.
    double _powerConsumption = 0.0; ///< The distance that costs 1 % of charge; none at 0 or below.
    double _chargeSpeed = 1.0;      ///< % a second.
    double _chargeRate = 100.0;     ///< %.
    double _previousTime = 0.0;
    double _moveSpeed = -1.0;
    List<Ref<AgentAction>> _chargeActions; ///< One for each charge point, scheduled again and again.
    List<Ref<AgentAction>> _existActions;  ///< The actions of all the agent's units.
    SlotMap<Symbol, int> _loadPartTable;
    SlotMap<Symbol, int> _unloadPartTable;
    SlotMap<PlugInSelectType, std::optional<double>> _selectConditionTable; ///< The best candidate's values so far.
};

} // namespace quorvik::engine
