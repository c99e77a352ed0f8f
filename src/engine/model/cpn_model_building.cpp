// The model's share in joining the elements' sub-nets, and the other steps that the converter takes once.
#include "engine/model/cpn_model.h"

#include "engine/elements/production/bom/product.h"
#include "engine/elements/production/orders/brbom.h"
#include "engine/elements/production/orders/input_plan.h"
#include "engine/elements/production/orders/prd_instruction.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/records/time_shift_data.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/elements/transport/agents/transport_tunnel.h"
#include "engine/elements/transport/dispatch/activity.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/dispatch/routing.h"
#include "engine/plugins/host/base_plug_in_agent.h"

#include <algorithm>

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

// Joins the sub-nets of separate elements with arcs and carries out further set-up steps on the
// model. The connecting methods look through the transition's own arcs, comparing places by
// address, and create an arc only where none leads to that place yet. The creating methods make
// the arc and enter it at both ends, so place and transition know the same object. The remaining
// steps pass stations, tunnel, agents, input plans and tooling ids on to the elements concerned,
// which must already be in the model.
template <class Arc>
bool reaches(const List<Ptr<Arc>>& arcs, const CpnPlace& place)
{
    return std::ranges::any_of(arcs, [&](Ptr<Arc> arc) { return arc->Place().Get() == &place; });
}

/// The name of an arc between two elements.
Symbol arcName(const PremiseElement& first, const PremiseElement& second, std::string_view kind, int number)
{
    // The third input arc of a transition owned by A, from a place owned by B, becomes
    // "A-B.inarc.2": the callers pass the arc count from before the new arc is added, so numbering
    // starts at 0.
    return Symbol(fmt::format("{}-{}.{}.{}", first.Id(), second.Id(), kind, number));
}

} // namespace

void CpnModel::ConnectInputArc(CpnTransition& transition, CpnPlace& place)
{
    const auto& arcs = transition.InpArcs();
    if (!reaches(arcs, place))
        CreateInputArc(arcName(*transition.Owner(), *place.Owner(), "inarc", arcs.Count()), transition, place);
}

// The place's owner comes first in the name here, the reverse of an input arc.
void CpnModel::ConnectOutputArc(CpnTransition& transition, CpnPlace& place)
{
    const auto& arcs = transition.OutArcs();
    if (!reaches(arcs, place))
        CreateOutputArc(arcName(*place.Owner(), *transition.Owner(), "outarc", arcs.Count()), transition, place);
}

// Control arcs are sought and numbered among the transition's input arcs. A plain input arc from
// the same place therefore keeps a control arc from being made, and the other way round, so the
// first of the two to be connected decides the kind.
void CpnModel::ConnectCtrlArc(CpnTransition& transition, CpnPlace& place)
{
    const auto& arcs = transition.InpArcs();
    if (!reaches(arcs, place))
        CreateContrlArc(arcName(*transition.Owner(), *place.Owner(), "inarc.control", arcs.Count()), transition, place);
}

CpnInpArc& CpnModel::CreateInputArc(Symbol name, CpnTransition& transition, CpnPlace& place)
{
    return CreateInputArc(ArcName(name), transition, place);
}

CpnOutArc& CpnModel::CreateOutputArc(Symbol name, CpnTransition& transition, CpnPlace& place)
{
    return CreateOutputArc(ArcName(name), transition, place);
}

// The arc runs from place to transition, so it is an output for the place and an input for the
// transition.
CpnInpArc& CpnModel::CreateInputArc(const ArcName& name, CpnTransition& transition, CpnPlace& place)
{
    CpnInpArc& arc = *Make<CpnInpArc>(name, place, transition);
    place.AddOutput(arc);
    transition.AddInput(arc);
    return arc;
}

CpnOutArc& CpnModel::CreateOutputArc(const ArcName& name, CpnTransition& transition, CpnPlace& place)
{
    CpnOutArc& arc = *Make<CpnOutArc>(name, transition, place);
    place.AddInput(arc);
    transition.AddOutput(arc);
    return arc;
}

// A control arc is an ordinary input arc to its transition. Only the place tells them apart,
// because it files this one with AddControl instead of AddOutput.
CpnInpArc& CpnModel::CreateContrlArc(Symbol name, CpnTransition& transition, CpnPlace& place)
{
    CpnInpArc& arc = *Make<CpnInpArc>(name, place, transition);
    place.AddControl(arc);
    transition.AddInput(arc);
    return arc;
}

// Stations may share places or be passed again in a later call, since ConnectCtrlArc skips a place
// that the transition already reaches.
void CpnModel::ConnectTransitionToStations(CpnTransition& transition, const SlotSet<Ptr<Station>>& stations)
{
    for (const Ptr<Station> station : stations) {
        for (const Ptr<CpnPlace> stock : {station->ReceivedPlace(), station->WorkedPlace(), station->RoutedPlace()})
            ConnectCtrlArc(transition, *stock);
        for (const Ptr<WorkUnit> unit : station->WorkUnits())
            ConnectCtrlArc(transition, unit->PlaceAt(WorkUnit::PLACE_READY));
    }
}

void CpnModel::ConnectIsolatedStations(const SlotMap<Symbol, SlotSet<Symbol>>& links)
{
    // Stations without an entry in the links are called too, with whatever the lookup yields for
    // them.
    for (const Ptr<Station> station : allStations())
        station->ConnectStationByTunnel(links.Find(station->Id()));
}

void CpnModel::ConnectPlacements(const List<Ref<Routing>>& routings, CpnPlace& place)
{
    _tunnel->ConnectInputArc(place);
    for (const Ref<Routing>& routing : routings)
        _tunnel->ConnectOutputArc(*routing->GoalStation->ReceiveTransition());
}

void CpnModel::ConnectDeviceToActivities()
{
    // One record serves the commands of all activities, so it has to be created outside both
    // loops.
    DeviceConnections connected;
    for (const auto& [id, activity] : _actManager->Activities()) {
        for (const Ref<DeviceCommand>& command : activity->DeviceCmnds())
            activity->ConnectToCommands(*command, connected);
    }
    for (const auto& [id, agent] : _baseAgents)
        agent->ConnectToBasePlugInActivities();
}

void CpnModel::CreateLayoutDesc(Symbol layoutId, double x, double y, engine::UnitOfLength unit)
{
    // The alignment turns model lengths into layout lengths. With a layout in metres and a model
    // in millimetres it is 1 / 1000 = 0.001, so UpdateToPositionInLayout takes x = 5000 with an
    // origin of 1000 to 4.
    _layoutDescs.Set(layoutId, {x, y, unit, CalculateAlignmentOfLength(unit, UnitOfLength())});
}

void CpnModel::CreateProcInputPlan(PrdInstruction& instruction, int orderIndex, List<Ref<InputPlan>>& plans)
{
    for (const Symbol processId : instruction.Product()->TopProcIds()) {
        // A process for which no plan comes back is passed over. The others go both to the model
        // and to the caller's list, which is appended to and has the form that CopyProcInputPlan
        // takes as templates.
        if (const Ref<InputPlan> plan = _engBom->CreateInputPlan(instruction, orderIndex, processId)) {
            _inputPlans.push_back(plan);
            plans.push_back(plan);
        }
    }
}

void CpnModel::CopyProcInputPlan(PrdInstruction& instruction, int orderIndex, const List<Ref<InputPlan>>& templates)
{
    for (const Ref<InputPlan>& pattern : templates) {
        if (const Ref<InputPlan> plan = _engBom->CreateInputPlan(*pattern, instruction, orderIndex))
            _inputPlans.push_back(plan);
    }
}

void CpnModel::SetInitialPosition(Ptr<IPlugInAgentOwner> owner, Symbol position, std::optional<double> angle)
{
    // Without an owner or a position there is nothing to place, and the call does nothing. A
    // position given for an owner that has no plug-in agent is an error instead.
    if (!owner || position.IsEmpty())
        return;
    const Ptr<BasePlugInAgent> agent = GetBasePlugInAgent(owner->Id());
    if (!agent)
        throw ArgumentError(fmt::format("There is no plug-in agent {} to place.", owner->Id()));
    agent->SetInitialPosition(position, angle);
}

void CpnModel::SetToolingKey(Symbol toolingId)
{
    if (toolingId.IsAbsent())
        throw ArgumentError("A tooling needs an id.");
    // The entry is made even if no transition waits for the tooling yet, and one that exists is
    // kept.
    _waitToolTransitions.GetOrAdd(toolingId);
    for (const Ptr<WorkStation> station : stationsWithUnits())
        station->AddUnitsToolingId(toolingId);
}

void CpnModel::CreateTimeShiftHeader()
{
    for (const auto& [name, product] : Pbom().Products())
        _timeShift->SetProductKey(product->Name());
}

} // namespace quorvik::engine
