#pragma once

#include "engine/elements/transport/shop_floor.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"
#include "engine/plugins/host/base_plug_in_agent.h"

#include <functional>
#include <string>

namespace quorvik::engine {

/// A behaviour that does what the test tells it and writes down every event it hears, with the time.
class RecordingBehaviour : public IPlugInAgent
{
public:
    struct Event
    {
        std::string Name;
        double Time = 0.0;
        bool operator==(const Event&) const = default;
    };

    Ptr<IPlugInAgentOwner> Owner() const override { return _owner; }
    void SetOwner(Ptr<IPlugInAgentOwner> owner) override { _owner = owner; }
    Ref<IPlugInAgent> Clone(INvnModel& model, AgentActionMap& actions) const override;
    void Convert(INvnModel& /*model*/, const CvPlugInAgent& /*definition*/) override { record("Convert", 0.0); }

    std::optional<std::string> AssetInfoProperty() const override { return std::nullopt; }
    double Length() const override { return AgentLength; }
    double NextEventTime() const override { return NextEvent; }
    bool IsEnabledPassing() const override { return Passing; }
    double GetMovingSpeed() override { return MoveSpeed; }
    double GetRotatingSpeed(INvnModel& /*model*/, Symbol /*nodeId*/) override { return RotateSpeed; }

    void AgentOrUnitSituationChanged(INvnModel& model, double time) override;
    void SituationChangedDuringActionExecution(INvnModel&, double time) override { record("Situation", time); }
    void NodeOrPortArrived(INvnModel&, double time) override { record("Arrived", time); }
    void ActionStarted(INvnModel&, double time, AgentAction&) override { record("Started", time); }
    void ActionEnded(INvnModel&, double time, AgentAction&) override { record("Ended", time); }
    void OperationTimeStarted(INvnModel&, double time) override;
    void OperationTimeEnded(INvnModel&, double time, AgentStatusCode status, double endOfBreak) override;
    std::optional<std::string> GetResultAtIntervalTime(double /*time*/) override { return Result; }

    /// The events of one name, by time.
    List<double> TimesOf(const std::string& name) const;

    double MoveSpeed = 0.0;
    double RotateSpeed = 0.0;
    double AgentLength = 1.0;
    bool Passing = true;
    double NextEvent = 0.0;
    /// Whether breaks set the agent's status, as a vehicle behaviour does.
    bool FollowsBreaks = false;
    std::optional<std::string> Result;
    /// Called when the agent is idle and may work: where the test adds actions.
    std::function<void(IPlugInAgentOwner& owner, double time)> OnIdle;
    List<Event> Events;

private:
    void record(const std::string& name, double time) { Events.push_back({name, time}); }

    Ptr<IPlugInAgentOwner> _owner;
};

/// A hand-built floor on which hosted agents run under recording behaviours.
class HostFloor : public ShopFloor
{
public:
    explicit HostFloor(UnitOfLength unit = UnitOfLength::m) : ShopFloor(unit) {}

    /// An agent of its own definition, filed and registered with the model.
    BasePlugInAgent& AddAgent(std::string_view id, const Ref<RecordingBehaviour>& behaviour,
                              AgentType type = AgentType::Device, Ptr<WorkingHourGroup> group = nullptr);
    /// Wires the agent's load and unload transitions to the station, as the converter does for its actions.
    void Connect(BasePlugInAgent& agent, Station& station);
    /// Has the agent select again at that time, as a change at a station would.
    void Nudge(BasePlugInAgent& agent, double time);
};

Ref<AgentAction> Work(AgentActionCode code, std::string_view at, double worktime);

} // namespace quorvik::engine
