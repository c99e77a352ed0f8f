// A hosted agent's sub-net, and its links to the stations where it loads and unloads.
#include "engine/plugins/host/base_plug_in_agent.h"

#include "base/errors.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/units/base_plug_in_agent_on_unit.h"
#include "engine/plugins/units/base_plug_in_function_unit.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

// Action selection and execution go after everything else at an instant, the working hours before.
constexpr int LAST_LANE = 4;

} // namespace

void BasePlugInAgent::createNorvaneNetwork()
{
    CpnTransition& select = AddTransition("StartActionGuard");
    CpnTransition& execute = AddTransition("ExecuteActionGuard");
    CpnTransition& end = AddTransition("EndActionGuard");
    CpnTransition& load = AddTransition("LoadingGuard", "PostLoadingGuard");
    CpnTransition& unload = AddTransition("UnloadingGuard", "PostUnloadingGuard");
    CpnTransition& startOperation = AddTransition("StartOperationGuard");
    CpnTransition& endOperation = AddTransition("EndOperationGuard");
    CpnTransition& startCollaboration = AddTransition("StartCollaborativeWorkGuard");
    CpnTransition& endCollaboration = AddTransition("EndCollaborativeWorkGuard");

    const Ref<CpnLocation> location = MakeRef<CpnLocation>(0.0, 0.0);
    CpnPlace& idling = AddPlace(location, 1);
    CpnPlace& selected = AddPlace(location, 1);
    CpnPlace& executing = AddPlace(location);
    CpnPlace& loaded = AddPlace(location);
    CpnPlace& unloaded = AddPlace(location);
    CpnPlace& shiftIn = AddPlace(location);
    CpnPlace& shiftOut = AddPlace(location);
    CpnPlace& waitCollaboration = AddPlace(location);
    unloaded.CreateTargetArcs();

    // The status token: from idling to an action selected, then to executing it or straight back to idling, and
    // from executing back to idling when the action ends.
    AddOutputArcs({{select, selected}, {execute, executing}, {execute, idling}, {end, idling}});
    AddInputArcs({{idling, select}, {selected, execute}, {executing, end}});
    // The parts: onto the agent at one station and off it at the next; the stations' arcs come when it is linked.
    AddOutputArcs({{load, loaded}, {unload, unloaded}});
    AddInputArcs({{loaded, unload}});
    // The work-time token: in shift until the working hours end, out of shift until they begin again.
    AddOutputArcs({{startOperation, shiftIn}, {endOperation, shiftOut}});
    AddInputArcs({{shiftIn, endOperation}, {shiftOut, startOperation}});
    // A collaborative work waits from its start to its end.
    AddOutputArcs({{startCollaboration, waitCollaboration}});
    AddInputArcs({{waitCollaboration, endCollaboration}});

    // Arcs whose tokens no guard takes: the transition is only asked again when the place changes.
    AddInputArc(NetName(".inarc.9.ctrl"), shiftIn, select);
    AddInputArc(NetName(".inarc.10.ctrl"), shiftIn, execute);
    AddInputArc(NetName(".inarc.11.ctrl"), shiftIn, load);
    AddInputArc(NetName(".inarc.12.ctrl"), shiftIn, unload);
    AddInputArc(NetName(".inarc.13.ctrl"), selected, load);
    AddInputArc(NetName(".inarc.14.ctrl"), selected, unload);

    const int serial = Model().NextTokenCount();
    idling.Add(MakeRef<CpnToken>(NetName(".Status"), serial, CpnTokenType::Any), true);
    shiftIn.Add(MakeRef<CpnToken>(NetName(".Worktime"), serial, CpnTokenType::Any), true);

    select.SetInitialTarget();
    endOperation.SetInitialTarget();
    select.SetOrder(LAST_LANE);
    execute.SetOrder(LAST_LANE);
    startOperation.SetOrder(TIMER_LANE);
    endOperation.SetOrder(TIMER_LANE);
}

void BasePlugInAgent::ConnectFunctionUnitTransition(Ptr<AgentManager> manager, Ptr<AgentNode> node,
                                                    BasePlugInFunctionUnit& unit, AgentAction& action)
{
    Ptr<BasePlugInFunctionUnit> at = &unit;
    Ptr<AgentNode> atNode = node;
    // Each action of the chain once, so that a chain that leads back to itself ends.
    SlotSet<Ptr<const AgentAction>> seen;
    for (Ptr<AgentAction> step = &action; step && !seen.Contains(step.Get()); step = step->NextAgentAction.Get()) {
        seen.Add(step.Get());
        const bool transfers =
            step->AgentActionCode == AgentActionCode::Load || step->AgentActionCode == AgentActionCode::Unload;
        if (transfers && !at)
            throw NullError(fmt::format("The plug-in agent {} has no function unit at {}.", Id(), step->WorkPoint));
        if (step->AgentActionCode == AgentActionCode::Load)
            ConnectLoadingTransition(manager, atNode, *at);
        else if (step->AgentActionCode == AgentActionCode::Unload)
            ConnectUnloadingTransition(manager, atNode, *at);

        if (const Ptr<AgentAction> next = step->NextAgentAction.Get()) {
            at = Model().GetBasePlugInFunctionUnit(*this, next->WorkPoint);
            atNode = Model().GetPlugInAgentManager(this) ? Model().GetPlugInAgentNode(*this, next->WorkPoint) : nullptr;
        }
    }
}

void BasePlugInAgent::ConnectLoadingTransition(Ptr<AgentManager> manager, Ptr<AgentNode> node,
                                               BasePlugInFunctionUnit& unit)
{
    Station& station = stationAt(unit.WorkPoint());
    if (IsPersonalAgentType()) {
        createBasePlugInAgentOnUnit(manager, node, unit);
        return;
    }
    CpnPlace& routed = *station.RoutedPlace();
    Model().ConnectInputArc(LoadTransition(), routed);
    Model().ConnectCtrlArc(StartActionTransition(), routed);
    Model().ConnectCtrlArc(ExecuteActionTransition(), routed);
}

void BasePlugInAgent::ConnectUnloadingTransition(Ptr<AgentManager> manager, Ptr<AgentNode> node,
                                                 BasePlugInFunctionUnit& unit)
{
    Station& station = stationAt(unit.WorkPoint());
    if (IsPersonalAgentType()) {
        createBasePlugInAgentOnUnit(manager, node, unit);
        return;
    }
    Model().ConnectInputArc(*station.ReceiveTransition(), UnloadedPartPlace());
    CpnPlace& worked = *station.WorkedPlace();
    Model().ConnectCtrlArc(StartActionTransition(), worked);
    Model().ConnectCtrlArc(ExecuteActionTransition(), worked);
}

void BasePlugInAgent::createBasePlugInAgentOnUnit(Ptr<AgentManager> manager, Ptr<AgentNode> node,
                                                  BasePlugInFunctionUnit& unit)
{
    // A unit carries one agent at most.
    if (unit.BasePlugInAgent())
        return;
    Station& station = stationAt(unit.WorkPoint());
    // It shares this agent's definition and behaviour; the behaviour keeps this agent as its owner.
    BasePlugInAgentOnUnit& agent = *Model().Make<BasePlugInAgentOnUnit>(*this, _plugIn, unit, Model());
    Model().SetPlugInAgentManager(agent.Id(), manager);
    unit.SetBasePlugInAgent(manager, &agent);
    copyProperties(agent);
    for (const Ptr<CpnTransition> transition : agent.Transitions()) {
        if (Model().GetCpnTransition(transition->Name()))
            throw Error(fmt::format("The net of {} is there already.", agent.Id()));
    }
    Model().RegisterCpnElements(agent);

    // It loads from the station onto the unit's node and unloads from the node into the station.
    CpnPlace& routed = *station.RoutedPlace();
    Model().ConnectInputArc(*station.ReceiveTransition(), agent.UnloadedPartPlace());
    Model().ConnectInputArc(agent.LoadTransition(), routed);
    const Ptr<CpnPlace> nodePlace = node ? node->Place() : nullptr;
    if (nodePlace)
        Model().ConnectInputArc(agent.UnloadTransition(), *nodePlace);
    Model().ConnectCtrlArc(agent.StartActionTransition(), *station.WorkedPlace());
    Model().ConnectCtrlArc(agent.StartActionTransition(), routed);
    if (nodePlace) {
        Model().ConnectCtrlArc(agent.StartActionTransition(), *nodePlace);
        Model().ConnectOutputArc(agent.LoadTransition(), *nodePlace);
    }
}

} // namespace quorvik::engine
