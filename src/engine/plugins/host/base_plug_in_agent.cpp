// A hosted agent's construction, its conversion and its parameters.
#include "engine/plugins/host/base_plug_in_agent.h"

#include "base/errors.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_info.h"
#include "engine/elements/transport/agents/agent_node.h"
#include "engine/elements/transport/paths/graph_arc.h"
#include "engine/elements/transport/paths/path_manager.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_plug_in_agent.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

const Symbol WAIT_UNIT = "WAIT_UNIT"_sym;
const Symbol SYSTEM_UNIT = "SYSTEM_UNIT"_sym;

// Called from the constructor's initializer list, before the body rejects a missing group, so it
// has to cope with a null one.
models::AssetInfo newAssetInfo(Symbol outputId, Symbol name, Ptr<WorkingHourGroup> group)
{
    models::AssetInfo info(outputId, name);
    if (group)
        info.WorkingHourGroup = models::BaseInfo(group->Id(), group->Name());
    info.IsPlugInAgent = true;
    return info;
}

template <class T>
void addProperties(const ParameterRow<T>& source, ParameterRow<T>& target)
{
    // Two agents can use the same agent info, and then source and target are one object that would
    // be changed while it is being walked. Otherwise entries of the same name are overwritten and
    // the target's other entries stay.
    if (&source == &target)
        return;
    for (const auto& [name, value] : source)
        target.Set(name, value);
}

/// Each row is copied, so that the target shares no row with the source.
template <class T>
void addPropertyTables(const ParameterTables<T>& source, ParameterTables<T>& target)
{
    if (&source == &target)
        return;
    // A table the target already has under this name is replaced as a whole, not merged row by
    // row.
    for (const auto& [name, rows] : source)
        target.Set(name, ParameterTable<T>(rows.begin(), rows.end()));
}

} // namespace

BasePlugInAgent::BasePlugInAgent(Symbol id, Symbol name, Symbol outputId, Ptr<engine::AgentInfo> agentInfo,
                                 Ptr<WorkingHourGroup> group, engine::AgentType agentType, ElementType elementType,
                                 Ref<IPlugInAgent> plugIn, CpnModel& model)
    : PremiseElement(id, name, outputId, elementType, model), _preStatus(0, 0.0, 0.0, 0.0), _plugIn(std::move(plugIn)),
      _location(MakeRef<CpnLocation>(0.0, 0.0)), _agentInfo(agentInfo), _agentType(agentType),
      _assetInfo(newAssetInfo(outputId, name, group))
{
    // The member is tested, not the parameter, which has been moved from by now.
    if (!_plugIn)
        throw ArgumentError(fmt::format("The plug-in agent {} needs a behaviour.", id));
    if (!group)
        throw ArgumentError(fmt::format("The plug-in agent {} needs working hours.", id));
    SetGroup(group);
    // An agent on a unit shares its host's behaviour, which keeps the host as its owner.
    if (!_plugIn->Owner())
        _plugIn->SetOwner(this);
    // The initializer list gave only placeholders; the real status and location are read here,
    // once those members exist.
    _preStatus = PreStatus(static_cast<int>(_status), _location->X(), _location->Y(), 0.0);
}

BasePlugInAgent::~BasePlugInAgent() = default;

// This is the id of the agent info, whereas Id() is that of the element. SetInitialPosition needs
// both: this one to look up function units, the other for the token.
Symbol BasePlugInAgent::AgentId() const
{
    return _agentInfo->Id();
}

bool BasePlugInAgent::IsPersonalAgentType() const
{
    return _agentType == engine::AgentType::StationaryType || _agentType == engine::AgentType::DirectConnectionType;
}

double BasePlugInAgent::Length() const
{
    return _plugIn->Length();
}

// The order matters. Actions are attached first, then the definition's units are requested, and
// the behaviour converts last, because it may read both: PlugInDefectInspector builds its pairs
// from the units and their actions.
void BasePlugInAgent::ConvertPlugIn(const CvPlugInAgent& definition, Ptr<const ActionTable> actions)
{
    if (actions) {
        // The table's key is not used; each action goes to the unit at its own work point.
        for (const auto& [workPoint, list] : *actions) {
            for (const Ref<AgentAction>& action : list)
                addAgentActionToFunctionUnit(action, true);
        }
    }
    for (const CvPlugInFunctionUnit& record : definition.CvPlugInAgentUnits) {
        // A unit at no node or port has no place to be.
        if (record.MappedItemId.IsEmpty())
            continue;
        const Ptr<IPlugInFunctionUnit> unit = Model().CreateIPlugInFunctionUnitIfNA(*this, record);
        if (unit && record.Name == WAIT_UNIT)
            unit->SetEnableWaitAgentCount(-1);
    }
    _plugIn->Convert(Model(), definition);
}

// Requests a system unit at the work point of each step in the chain, but attaches only the first
// step, and only if addToUnit is set. For a chain from A to B and back to A, units are requested
// for A and B, A is attached, and the second visit to A ends the loop.
void BasePlugInAgent::addAgentActionToFunctionUnit(const Ref<AgentAction>& action, bool addToUnit)
{
    // The chain is walked once, so that a chain that leads back to itself ends.
    SlotSet<Ptr<const AgentAction>> seen;
    for (Ref<AgentAction> step = action; step && !seen.Contains(step.Get()); step = step->NextAgentAction) {
        seen.Add(step.Get());
        const Ptr<IPlugInFunctionUnit> unit =
            Model().CreateBasePlugInFunctionUnitIfNA(*this, SYSTEM_UNIT, step->WorkPoint);
        // Later steps are reached through NextAgentAction, so they need a unit at their work point
        // but no entry of their own in its list.
        if (step != action || !addToUnit || !unit)
            continue;
        unit->AddAgentAction(action);
        // The selection is tried again whenever the stock of a station that the start condition reads changes.
        const auto* condition = dynamic_cast<const CauseCondition*>(action->StartActionCondition.Get());
        // A missing start condition, or one of another type, gives a null pointer, and then no
        // station is connected.
        const Ptr<const SlotSet<Ptr<Station>>> stations = condition ? condition->RelatedStations() : nullptr;
        if (stations && !stations->IsEmpty())
            Model().ConnectTransitionToStations(StartActionTransition(), *stations);
    }
}

// The angle passed in is ignored; the direction is taken from an arc that starts at the node. The
// node's location is checked before anything is changed, so a call that throws here leaves the
// agent as it was.
void BasePlugInAgent::SetInitialPosition(Symbol nodeId, std::optional<double> /*angle*/)
{
    const Ref<CpnLocation> at = Model().GetLocation(nodeId);
    if (!at)
        throw ArgumentError(
            fmt::format("The plug-in agent {} cannot start at {}, which has no location.", Id(), nodeId));
    // The coordinates are copied into the agent's own location object, which leaves the node's
    // untouched. This happens before the object is handed to the places, so that they receive the
    // new position.
    _location->SetX(at->X());
    _location->SetY(at->Y());
    for (const Ptr<CpnPlace> place : Places())
        place->SetLocation(_location);
    UpdateWorkPoint(nodeId);

    // A token is put down only if the agent has a manager and the node has a place. It is added
    // before the place's output arcs are set.
    if (Model().GetPlugInAgentManager(this)) {
        const Ptr<AgentNode> node = Model().GetPlugInAgentNode(*this, nodeId);
        if (node && node->Place()) {
            node->Place()->Add(MakeRef<CpnToken>(Id(), Model().NextTokenCount(), CpnTokenType::AgentElement), false);
            node->Place()->SetOutputArcsToInitialTarget();
        }
    }
    if (Model().BasePlugInFunctionUnits().Contains(AgentId()))
        Model().TryAddToOnFunctionUnitAgent(*this, nodeId);

    // Without a path manager, or without an arc that starts at this node, the angle becomes 0.
    const Ptr<engine::PathManager> paths = Model().GetPathManager(_agentInfo);
    const Ptr<GraphArc> arc = paths ? paths->InquireArcStartFromNode(nodeId) : nullptr;
    _angle = arc ? arc->Angle() : 0.0;
}

// The copy goes from one agent info to the other, so it also reaches whatever else uses the
// target's info. If both agents share one info, nothing changes.
void BasePlugInAgent::copyProperties(BasePlugInAgent& target) const
{
    const AgentParameters& from = _agentInfo->Parameters();
    AgentParameters& to = target._agentInfo->Parameters();
    addProperties(from.DblProperties, to.DblProperties);
    addProperties(from.StrProperties, to.StrProperties);
    addProperties(from.IntProperties, to.IntProperties);
    addProperties(from.BoolProperties, to.BoolProperties);
    addPropertyTables(from.DblPropertyTables, to.DblPropertyTables);
    addPropertyTables(from.StrPropertyTables, to.StrPropertyTables);
    addPropertyTables(from.IntPropertyTables, to.IntPropertyTables);
    addPropertyTables(from.BoolPropertyTables, to.BoolPropertyTables);
}

// Returns a reference, so callers need no null check; a point without a station ends in an error
// that names the agent and the point.
Station& BasePlugInAgent::stationAt(Symbol pointId) const
{
    const Ptr<Station> station = Model().GetPlaceStation(pointId);
    if (!station)
        throw NullError(
            fmt::format("The plug-in agent {} has work at {}, which is no station or port.", Id(), pointId));
    return *station;
}

void BasePlugInAgent::UpdateParameter(Symbol name, const ParameterValue& value)
{
    // The visit unwraps the variant, so the agent info receives the value in the type it is stored
    // in, without conversion.
    std::visit([&](const auto& typed) { _agentInfo->UpdateParameter(name, typed); }, value);
}

// This reader and the typed ones below ask the agent info, which is also what UpdateParameter
// writes to; the agent keeps no copy that could go stale.
std::optional<std::string> BasePlugInAgent::GetStringParameter(Symbol name) const
{
    return _agentInfo->GetStringProperty(name);
}

std::optional<double> BasePlugInAgent::GetDoubleParameter(Symbol name) const
{
    return _agentInfo->GetDoubleProperty(name);
}

std::optional<int> BasePlugInAgent::GetIntParameter(Symbol name) const
{
    return _agentInfo->GetIntProperty(name);
}

std::optional<bool> BasePlugInAgent::GetBoolParameter(Symbol name) const
{
    return _agentInfo->GetBoolProperty(name);
}

// The table readers go through Parameters(), the same object that copyProperties fills, and hand
// out pointers to const, so callers cannot change a table through them.
Ptr<const ParameterTable<bool>> BasePlugInAgent::GetBoolParametersOfTable(Symbol name) const
{
    return _agentInfo->Parameters().GetBoolParametersOnTable(name);
}

Ptr<const ParameterTable<std::string>> BasePlugInAgent::GetStringParametersOfTable(Symbol name) const
{
    return _agentInfo->Parameters().GetStringParametersOnTable(name);
}

Ptr<const ParameterTable<double>> BasePlugInAgent::GetDoubleParametersOfTable(Symbol name) const
{
    return _agentInfo->Parameters().GetDoubleParametersOnTable(name);
}

Ptr<const ParameterTable<int>> BasePlugInAgent::GetIntParametersOfTable(Symbol name) const
{
    return _agentInfo->Parameters().GetIntParametersOnTable(name);
}

} // namespace quorvik::engine
