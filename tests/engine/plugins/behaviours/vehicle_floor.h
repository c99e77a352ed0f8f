#pragma once

#include "engine/elements/transport/shop_floor.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"
#include "engine/plugins/host/base_plug_in_agent.h"

#include <string>

namespace quorvik::engine::behaviour_testing {

/// Passes every event on to the real behaviour and notes, after each, what the vehicle did and its charge.
class WatchedBehaviour final : public IPlugInAgent
{
public:
    struct Note
    {
        std::string Event;
        double Time = 0.0;
        AgentActionCode Code = AgentActionCode::Move;
        Symbol WorkPoint;
        double Worktime = 0.0;
        std::string Charge;
    };

    explicit WatchedBehaviour(Ref<IPlugInAgent> inner) : _inner(std::move(inner)) {}

    Ptr<IPlugInAgentOwner> Owner() const override { return _inner->Owner(); }
    void SetOwner(Ptr<IPlugInAgentOwner> owner) override { _inner->SetOwner(owner); }
    Ref<IPlugInAgent> Clone(INvnModel& model, AgentActionMap& actions) const override;
    void Convert(INvnModel& model, const CvPlugInAgent& definition) override { _inner->Convert(model, definition); }
    std::optional<std::string> AssetInfoProperty() const override { return _inner->AssetInfoProperty(); }
    double Length() const override { return _inner->Length(); }
    double NextEventTime() const override { return _inner->NextEventTime(); }
    bool IsEnabledPassing() const override { return _inner->IsEnabledPassing(); }
    double GetMovingSpeed() override { return _inner->GetMovingSpeed(); }
    double GetRotatingSpeed(INvnModel& model, Symbol nodeId) override
    {
        return _inner->GetRotatingSpeed(model, nodeId);
    }
    void AgentOrUnitSituationChanged(INvnModel& model, double time) override
    {
        _inner->AgentOrUnitSituationChanged(model, time);
    }
    void SituationChangedDuringActionExecution(INvnModel& model, double time) override
    {
        _inner->SituationChangedDuringActionExecution(model, time);
    }
    void NodeOrPortArrived(INvnModel& model, double time) override { _inner->NodeOrPortArrived(model, time); }
    void ActionStarted(INvnModel& model, double time, AgentAction& action) override;
    void ActionEnded(INvnModel& model, double time, AgentAction& action) override;
    void OperationTimeStarted(INvnModel& model, double time) override { _inner->OperationTimeStarted(model, time); }
    void OperationTimeEnded(INvnModel& model, double time, AgentStatusCode status, double endOfBreak) override
    {
        _inner->OperationTimeEnded(model, time, status, endOfBreak);
    }
    std::optional<std::string> GetResultAtIntervalTime(double time) override
    {
        return _inner->GetResultAtIntervalTime(time);
    }

    /// The notes of one event, in order.
    List<Note> NotesOf(std::string_view event) const;

    List<Note> Notes;

private:
    void note(std::string_view event, double time, const AgentAction& action);

    Ref<IPlugInAgent> _inner;
};

/// A straight road for battery vehicles: a wait unit at W (0 m), the pick-up station at P (20 m) and the drop
/// station at D (50 m).
class VehicleFloor : public ShopFloor
{
public:
    /// The wait capacity of the three nodes.
    explicit VehicleFloor(int waitCapacity = 0);

    /// A vehicle of the definition, under a watched battery behaviour, with the definition's parameters.
    BasePlugInAgent& AddVehicle(std::string_view id, Ptr<AgentInfo> definition);
    /// The definition that vehicles share, with their parameters.
    Ptr<AgentInfo> AddDefinition(std::string_view id);
    /// Makes the vehicle's units and lets its behaviour set itself up, as the converter does.
    void Convert(BasePlugInAgent& vehicle, const CvPlugInAgent& definition,
                 const BasePlugInAgent::ActionTable& actions);

    /// A load at the pick-up station, or an unload at the drop, of `quantity` parts taking `worktime` together.
    static Ref<AgentAction> Transport(AgentActionCode code, Station& station, int quantity, double worktime);
    static CvPlugInFunctionUnit ChargePoint(std::string_view node);

    WatchedBehaviour& Watch(const BasePlugInAgent& vehicle) const;

    WorkStation& pick;
    WorkStation& drop;
};

/// The status records of a vehicle: status, span and attribute.
List<std::tuple<int, double, std::string>> StatusRecords(const BasePlugInAgent& vehicle);

} // namespace quorvik::engine::behaviour_testing
