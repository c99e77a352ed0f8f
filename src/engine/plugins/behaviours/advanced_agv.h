#pragma once

#include "engine/plugins/behaviours/built_in_behaviour.h"

namespace quorvik::engine {

class IPlugInFunctionUnit;
struct CvPlugInArc;

/// An earlier vehicle with one charge point and a speed that depends on how much it carries. Nothing makes one but its
/// own copy, which starts afresh.
class AdvancedAgv final : public BuiltInBehaviour
{
public:
    AdvancedAgv() = default;

    /// A new vehicle with nothing of this one's state.
    Ref<IPlugInAgent> Clone(INvnModel& model, AgentActionMap& actions) const override;
    void Convert(INvnModel& model, const CvPlugInAgent& definition) override;

    /// The speed of the row of "MoveSpeedTable" for the number of parts on board, else the default.
    double GetMovingSpeed() override;
    double GetRotatingSpeed(INvnModel& model, Symbol nodeId) override;

    void AgentOrUnitSituationChanged(INvnModel& model, double time) override;
    void NodeOrPortArrived(INvnModel& model, double time) override;
    void ActionStarted(INvnModel& model, double time, AgentAction& action) override;
    void ActionEnded(INvnModel& model, double time, AgentAction& action) override;
    void OperationTimeStarted(INvnModel& model, double time) override;

private:
    Ptr<IPlugInFunctionUnit> selectWaitFunctionUnit(INvnModel& model) const;
    Symbol selectWaitPositionPlaceId(INvnModel& model, const List<CvPlugInArc>& operationArea);
    Symbol selectWaitPositionPlaceId(INvnModel& model) const;
    bool isEnabledStartWaiting() const;
    bool isEnabledAgentAction();
    bool isRequiredCharging() const;
    bool isEnabledReturnToWaitUnit(INvnModel& model) const;
    void addMovingActionToFunctionUnit(INvnModel& model, IPlugInFunctionUnit& unit);
    double lostCharge() const;
    static bool isChargingAction(const AgentAction& action);

    // Kept from an earlier design; nothing calls them.
    Ref<AgentAction> createAgentActionIfEnable(INvnModel& model, IPlugInFunctionUnit& unit, AgentActionCode code);
    Ref<AgentAction> createStationWorkActionIfEnable(INvnModel& model, IPlugInFunctionUnit& unit);
    Ref<AgentAction> createAgentWorkActionIfEnable(INvnModel& model, IPlugInFunctionUnit& unit, AgentAction& action);
    static Ref<AgentAction> createLoadActionIfEnable();
    static Ref<AgentAction> createUnloadActionIfEnable();
    static bool isRequiredWaiting();
    static int getValueOfKey(const SlotMap<Symbol, int>& table, Symbol key);
    int getSummaryLoadedCount() const;
    double calculateMoveSpeed() const;

    double _chargeRate = 100.0;
    Ref<AgentAction> _agentAction; ///< The one charge action.
    SlotMap<Symbol, int> _loadPartTable;
    SlotMap<Symbol, int> _unloadPartTable;
};

} // namespace quorvik::engine
