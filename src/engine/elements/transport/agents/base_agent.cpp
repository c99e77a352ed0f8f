/*
 * Decides when and what an agent starts moving. StartMovingGuard is the entry: it checks the
 * working hours, then goes through the target arcs station by station and picks a selection
 * routine by agent model. For life-cycle agents and consumer models, the units at the station
 * yield a selector word, which selectLcsAgentLogic turns into a selection routine. The selections
 * share one outgoing arc, and whether it has a target at the end decides if the transition fires.
 * Where nothing can start yet, waits registered with the model, stations or other transitions
 * bring the guard back later.
 */
#include "engine/elements/transport/agents/base_agent.h"

#include "base/text.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/records/working_hour_group.h"
#include "engine/elements/transport/agents/agent_unit.h"
#include "engine/elements/transport/agents/base_plug_in_activity.h"
#include "engine/elements/transport/devices/device_codes.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_place.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"

#include <array>
#include <variant>

namespace quorvik::engine {

namespace {

// The match is exact and case-sensitive, unlike the selector words, which selectLcsAgentLogic
// upper-cases first.
bool isOneOf(Symbol value, std::initializer_list<std::string_view> names)
{
    for (const std::string_view name : names)
        if (value.Text() == name)
            return true;
    return false;
}

bool isLifeCycleAgent(Symbol agentModel)
{
    return isOneOf(agentModel, {"LCS_VC_AGENT", "LCS_VC2_AGENT"});
}

bool isConsumerModelAgent(Symbol agentModel)
{
    return isOneOf(agentModel, {"ConsumerModel_Share", "ConsumerModel"});
}

} // namespace

// The transport table starts as an empty table, whereas the unload-place table and the plug-in
// activity table start unset, so code reading those two must test for presence first.
BaseAgent::BaseAgent(Symbol id, Symbol name, Symbol outputId, Symbol layoutId, Symbol agentModel, Symbol module,
                     Ref<IAgentPlugIn> plugIn, CpnModel& model)
    : AgentInfo(id, name, outputId, agentModel, module, model, ElementType::Agent), _plugIn(std::move(plugIn)),
      _transportActs(TransportActs()), _layoutId(layoutId)
{
}

BaseAgent::~BaseAgent() = default;

Ptr<IAgentPlugIn> BaseAgent::PlugIn() const
{
    return _plugIn.Get();
}

const GuardTable& BaseAgent::Guards() const
{
    // The entries are member pointers bound to no agent, so one table built on the first call
    // serves all instances.
    static const GuardTable guards{{"StartMovingGuard", &BaseAgent::StartMovingGuard}};
    return guards;
}

bool BaseAgent::IsFixedTransportEquipment() const
{
    // These six models are also the ones StartMovingGuard has a selection branch for. A model
    // added here but not there would pass through the guard without any part being selected.
    return isOneOf(AgentModel(), {"DefectInspector", "LCS_VC_AGENT", "LCS_VC2_AGENT", "Select_Condition_Set_Agent",
                                  "ConsumerModel", "ConsumerModel_Share"});
}

/// Starts the parts that the agent takes now from the stations whose places have changed.
CpnGuardCode BaseAgent::StartMovingGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring())
        return CpnGuardCode::DisableStartFiring;

    if (const Ptr<WorkingHourGroup> group = Group()) {
        double next = -1.0; // None yet: the calendar keeps the earliest change it finds.
        // Outside operation time nothing starts. If the calendar finds a later change, the guard
        // is set to run again then; if next stays at -1, no wait is registered here.
        if (!CpnModel::IsOperationTimeStatus(group->GetCurrentDeviceStatus(now, next))) {
            if (next > now)
                Model().WaitUntil(transition, next);
            return CpnGuardCode::DisableStartFiring;
        }
    }

    // Shared by the whole loop below, so targets found at different stations gather on the same
    // arc.
    CpnOutArc& out = transition.OutArc(0);
    for (const Ptr<CpnInpArc> arc : *transition.TargetArcs()) {
        CpnPlace& place = *arc->Place();
        const Symbol stationId = place.Owner()->Id();

        // Reset for each arc, so that one station's next time is not taken for another's.
        double next = 0.0;
        const bool isEventTime = IsExecuteEventTime(stationId, now, next);
        // Registered before the refusal is tested, so a station that is skipped now is still
        // looked at again. With now at 100 and next at 130, the loop moves on but the transition
        // is due for evaluation at 130.
        if (next > now)
            Model().WaitUntil(transition, next);
        if (!isEventTime)
            continue;

        if (isOneOf(AgentModel(), {"DefectInspector", "Select_Condition_Set_Agent"}))
            selectEnableStartMovingParts(transition, *arc, out, place, now);
        else if (isLifeCycleAgent(AgentModel()))
            selectLcsAgentLogic(lifeCycleSelector(stationId), transition, *arc, now);
        else if (isConsumerModelAgent(AgentModel()))
            selectLcsAgentLogic(consumerModelSelector(stationId), transition, *arc, now);

        if (arc->HasTarget())
            Model().SetOutputTarget(stationId);
    }

    // One target from any station is enough to fire; stations that were skipped or gave nothing
    // don't hold the others back.
    if (!out.HasTarget())
        return CpnGuardCode::DisableStartFiring;
    transition.SetFiringTime(now, 0.0);
    return CpnGuardCode::EnableStartFiring;
}

bool BaseAgent::IsExecuteEventTime(Symbol stationId, double now, double& nextTime)
{
    // Other models act at any time and leave nextTime as the caller set it. Life-cycle agents and
    // consumer models must have a plug-in, or requiredPlugIn throws.
    if (!isLifeCycleAgent(AgentModel()) && !isConsumerModelAgent(AgentModel()))
        return true;
    return requiredPlugIn().IsExecuteEventTime(*this, stationId, now, nextTime);
}

/// The selector of the life-cycle agents: what their units at the station are for.
std::string BaseAgent::lifeCycleSelector(Symbol stationId) const
{
    for (const Symbol type : {"SELECT_ROUTE_UNIT"_sym, "INITIALIZE_STATUS_UNIT"_sym, "UPDATE_STATUS_UNIT"_sym})
        if (getAgentUnit(type, stationId))
            return "DEFAULT";
    if (getAgentUnit("SELECT_PRODUCT_UNIT"_sym, stationId))
        return "CONST";
    // An empty selector matches no word in selectLcsAgentLogic and so takes the same final branch
    // as DEFAULT: the plug-in's condition decides.
    return {};
}

/// The selector of the consumer models: a parameter unit names it, or else the kind of unit at the station.
std::string BaseAgent::consumerModelSelector(Symbol stationId) const
{
    // A parameter unit takes precedence over the unit kinds below. If its value is absent or not
    // text, the result is empty and the other units are not consulted.
    if (getAgentUnit("PARAMETER_SET_UNIT"_sym, stationId)) {
        const std::optional<ParameterValue> value =
            GetAgentUnitParam(stationId, "PARAMETER_SET_UNIT"_sym, "UNIT_PARAMETER"_sym);
        if (value && std::holds_alternative<std::string>(*value))
            return std::get<std::string>(*value);
        return {};
    }
    // Order matters: a station with both SELECT_ROUTE_UNIT and SELECT_PRODUCT_UNIT gets DEFAULT,
    // because the first match wins.
    static const std::array<std::pair<Symbol, std::string_view>, 4> selectors{{
        {"SELECT_ROUTE_UNIT"_sym, "DEFAULT"},
        {"SELECT_PRODUCT_UNIT"_sym, "CONST"},
        {"SELECT_GROUP_PART_UNIT"_sym, "SELECT_GROUP"},
        {"SELECT_FINISH_RETENTION_UNIT"_sym, "SELECT_PART"},
    }};
    for (const auto& [type, selector] : selectors)
        if (getAgentUnit(type, stationId))
            return std::string(selector);
    return {};
}

void BaseAgent::selectLcsAgentLogic(std::string_view selector, CpnTransition& transition, CpnInpArc& arc, double now)
{
    CpnOutArc& out = transition.OutArc(0);
    CpnPlace& place = *arc.Place();
    // A parameter may spell the word in any case or in short form: "sg" becomes "SG" and selects
    // like SELECT_GROUP.
    const std::string word = ToUpper(selector);
    if (word == "CONST" || word == "C") {
        if (selectRequiredProduct(arc, out, place, now))
            waitForFreeConsumers(transition);
    } else if (word == "SELECT" || word == "S" || word == "SELECT_GROUP" || word == "SG")
        selectRequiredParts(arc, out, place, now);
    else if (word == "SELECT_PART" || word == "SP")
        selectRetensionParts(arc, out, place, now);
    else if (!isSatisfyPlugInAgentCondition(place.Owner()->Id()))
        waitSatisfyPIAcondition(transition);
    else
        selectEnableStartMovingParts(transition, arc, out, place, now);
}

/// Products wait for a consumer to be free. The agents of one design share their consumer teams, and any of them may
/// free a consumer as it takes a used product back, so the transition is looked at again whenever one of them moves.
void BaseAgent::waitForFreeConsumers(CpnTransition& transition)
{
    for (const auto& [id, agent] : Model().BaseAgents())
        if (agent->AgentModel() == AgentModel())
            agent->TransitionAt(TRANS_STARTMOVE).EvaluateAfterFiring(transition);
}

/// Has the transition looked at again whenever the stock at one of the agent's condition units changes.
void BaseAgent::waitSatisfyPIAcondition(CpnTransition& transition)
{
    // selectLcsAgentLogic comes here only after isSatisfyPlugInAgentCondition has returned false,
    // which takes a plug-in.
    if (!_plugIn)
        return;
    const Ptr<const List<Ptr<AgentUnit>>> units = getAgentUnits("CONDITION_UNIT"_sym);
    if (!units)
        return;
    for (const Ptr<AgentUnit> unit : *units) {
        // A unit at no station has no stock to wait for.
        if (const Ptr<Station> station = unit->Owner()) {
            station->WaitUntilChangeFrontBuffer(transition);
            station->RoutedPlace()->EvaluateAfterChangeState(transition);
        }
    }
}

bool BaseAgent::isSatisfyPlugInAgentCondition(Symbol stationId)
{
    // No plug-in counts as consent here, while requiredPlugIn treats the same lack as an error.
    if (!_plugIn)
        return true;
    const Ptr<Station> station = Model().GetStation(stationId);
    if (!station)
        throw KeyError(fmt::format("The agent {} serves {}, which is no station.", label(), stationId));
    return _plugIn->IsSatisfyCondition(*this, *station);
}

std::optional<std::string> BaseAgent::PlugInResult() const
{
    if (!_plugIn)
        return std::nullopt;
    return _plugIn->OutputResult();
}

Ptr<AgentUnit> BaseAgent::getAgentUnit(Symbol unitType, Symbol stationId) const
{
    // Units without an owner are passed over, since they stand at no station that could match.
    if (const Ptr<const List<Ptr<AgentUnit>>> units = getAgentUnits(unitType))
        for (const Ptr<AgentUnit> unit : *units)
            if (unit->Owner() && unit->Owner()->Id() == stationId)
                return unit;
    return nullptr;
}

Ptr<const List<Ptr<AgentUnit>>> BaseAgent::getAgentUnits(Symbol unitType) const
{
    return UnitTable().Find(unitType);
}

IAgentPlugIn& BaseAgent::requiredPlugIn() const
{
    if (!_plugIn)
        throw InvalidOperationError(
            fmt::format("The agent {} of the model {} has no plug-in to decide for it.", label(), AgentModel()));
    return *_plugIn;
}

/// The agent as messages name it: its name and id, with `separator` between them.
std::string BaseAgent::agentLabel(std::string_view separator) const
{
    return fmt::format("{}{}{}", Name(), separator, Id());
}

} // namespace quorvik::engine
