/*
 * Supplies agent tests with a behaviour that gives fixed answers and a small model to host agents
 * in. IdleBehaviour ignores its callbacks apart from counting arrivals, so whatever changes in a
 * test comes from the host, the path system or the test itself. PlugInFixture keeps one model with
 * one working-hour group and one agent definition, and the agents it makes share both. Points and
 * arcs meet only through their ids: a point goes into the model, while an arc is a plain record
 * for the test to pass on.
 */
#pragma once

#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"
#include "engine/plugins/host/base_plug_in_agent.h"

#include <gtest/gtest.h>

namespace quorvik::engine::plug_in_testing {

/// A behaviour that decides nothing: the tests drive the host and its path system themselves.
class IdleBehaviour final : public IPlugInAgent
{
public:
    Ptr<IPlugInAgentOwner> Owner() const override { return _owner; }
    void SetOwner(Ptr<IPlugInAgentOwner> owner) override { _owner = owner; }
    // A clone starts afresh: neither the owner nor the arrival count is carried over.
    Ref<IPlugInAgent> Clone(INvnModel&, AgentActionMap&) const override { return MakeRef<IdleBehaviour>(); }
    void Convert(INvnModel&, const CvPlugInAgent&) override {}
    std::optional<std::string> AssetInfoProperty() const override { return {}; }
    double Length() const override { return 1.0; }
    double NextEventTime() const override { return -1.0; }
    bool IsEnabledPassing() const override { return false; }
    double GetMovingSpeed() override { return 1.0; }
    double GetRotatingSpeed(INvnModel&, Symbol) override { return 0.0; }
    void AgentOrUnitSituationChanged(INvnModel&, double) override {}
    void SituationChangedDuringActionExecution(INvnModel&, double) override {}
    void NodeOrPortArrived(INvnModel&, double) override { ++Arrivals; }
    void ActionStarted(INvnModel&, double, AgentAction&) override {}
    void ActionEnded(INvnModel&, double, AgentAction&) override {}
    void OperationTimeStarted(INvnModel&, double) override {}
    void OperationTimeEnded(INvnModel&, double, AgentStatusCode, double) override {}
    std::optional<std::string> GetResultAtIntervalTime(double) override { return {}; }

    int Arrivals = 0;

private:
    Ptr<IPlugInAgentOwner> _owner;
};

/// A model with points on a layout and hosted agents of one definition.
class PlugInFixture : public testing::Test
{
protected:
    void point(std::string_view id, double x, double y)
    {
        model.Locations().Set(Symbol(id), MakeRef<CpnLocation>(x, y));
    }

    BasePlugInAgent& agent(std::string_view id)
    {
        const Symbol name(id);
        // The one name fills all three naming arguments. Each agent gets a behaviour of its own,
        // while the definition and the working hours are shared.
        BasePlugInAgent& made = *model.Make<BasePlugInAgent>(name, name, name, &info, &always, AgentType::Device,
                                                             ElementType::PlugInAgent, MakeRef<IdleBehaviour>(), model);
        model.BasePlugInAgents().Set(name, &made);
        return made;
    }

    /// An arc through the points, given by id.
    static CvPlugInArc arc(std::string_view id, List<std::string_view> points)
    {
        // Nothing is checked against the model here. For example, arc("out", {"saw.out", "n2"})
        // gives two nodes in travel order, each holding its point's id twice.
        CvPlugInArc made;
        made.Id = Symbol(id);
        made.Name = made.Id;
        made.LayoutId = "L"_sym;
        for (const std::string_view point : points)
            made.CvPlugInNodes.push_back({Symbol(point), Symbol(point)});
        return made;
    }

    // Members initialise in the order they are declared, and the two below are made by the model,
    // so it has to stay first.
    CpnModel model{{.Seed = 3, .Period = 100}};
    WorkingHourGroup& always = *model.WorkingHourGroups().Add(
        "always"_sym, model.Make<WorkingHourGroup>("always"_sym, "always"_sym, std::nullopt, std::nullopt));
    AgentInfo& info =
        *model.Make<AgentInfo>("agv"_sym, "agv"_sym, "agv"_sym, "AdvancedAgv2"_sym, ""_sym, model, ElementType::Agent);
};

} // namespace quorvik::engine::plug_in_testing
