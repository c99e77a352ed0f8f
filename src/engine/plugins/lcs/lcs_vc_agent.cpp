#include "engine/plugins/lcs/lcs_vc_agent.h"

#include "base/rounding.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_plug_in_controller.h"
#include "engine/plugins/contracts/i_token.h"
#include "engine/plugins/decision/parameter_values.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/plugins/lcs/lcs_consumer_info.h"
#include "engine/plugins/lcs/lcs_parameter_text.h"

#include <any>

namespace quorvik::engine::LCS_VC {

namespace {

constexpr int STATUS_DECIMALS = 6;

} // namespace

Symbol LcsVcAgent::AgentModel() const
{
    return "LCS_VC_AGENT"_sym;
}

Ref<IAgentPlugIn> LcsVcAgent::Clone() const
{
    return MakeRef<LcsVcAgent>();
}

template <class Table>
Ptr<Table> LcsVcAgent::controllerTable(Symbol name) const
{
    if (!_plugInController)
        return nullptr;
    const std::any table = _plugInController->GetParameters(name);
    const Ptr<Table>* found = std::any_cast<Ptr<Table>>(&table);
    return found ? *found : nullptr;
}

LcsAgentUnitInfo& LcsVcAgent::CreateLcsAgentUnitInfoIfNA(Symbol stationId)
{
    if (stationId.IsAbsent())
        throw ArgumentError("Station rules were asked for without a station.");
    if (const auto filed = _agentUnitTable.Find(stationId))
        return **filed;
    return *_agentUnitTable.Add(stationId, MakeRef<LcsAgentUnitInfo>(stationId));
}

void LcsVcAgent::SetRequiredPartCondition(Ref<LcsConditionJudge> condition, Symbol partName)
{
    if (partName.IsEmpty())
        _defaultSelectPartCondition = std::move(condition);
    else
        _selectPartConditionTable.Set(partName, std::move(condition));
}

void LcsVcAgent::TakeOverInto(LcsVcAgent& copy, Ptr<IPlugInController> controller) const
{
    copy._plugInController = controller;
    const Ptr<BaseAgentController::ConsumerTable> teams =
        copy.controllerTable<BaseAgentController::ConsumerTable>("CONSUMER_MASTER"_sym);
    const BaseAgentController::ConsumerTable none;
    for (const auto& [stationId, rules] : _agentUnitTable)
        copy._agentUnitTable.Add(stationId, rules->Clone(teams ? *teams : none));
    if (_defaultSelectPartCondition)
        copy._defaultSelectPartCondition = _defaultSelectPartCondition->Clone();
    for (const auto& [partName, condition] : _selectPartConditionTable)
        copy._selectPartConditionTable.Add(partName, condition ? condition->Clone() : nullptr);
}

// ---- Handing products to consumers

/// Goes down the offer while the team has free members, each accepted product taking the first of them.
IAgentPlugIn::Tokens LcsVcAgent::SelectProductLogic(IModel& /*model*/, IAgent& agent, Symbol stationId,
                                                    const Tokens& offered)
{
    Tokens chosen;
    const Ptr<BaseAgentController::ConsumerTable> teams =
        controllerTable<BaseAgentController::ConsumerTable>("CONSUMER_MASTER"_sym);
    const std::optional<std::string> teamId =
        decision::ToText(agent.GetAgentUnitParam(stationId, "SELECT_PRODUCT_UNIT"_sym, "CONSUMER_ID"_sym));
    if (!teams || !teamId || teamId->empty())
        return chosen;
    const Ptr<LcsConsumerInfo> team = FindByText(*teams, *teamId);
    if (!team)
        return chosen;

    for (const Ref<IToken>& token : offered) {
        if (team->Count() == 0)
            break;
        if (!token || !isEnabledSelectPart(*team, *token))
            continue;
        chosen.push_back(token);
        const Ref<LcsConsumer> consumer = team->LcsConsumers().First();
        token->SetOption(consumer);
        team->Remove(consumer);
        token->SetWorktime(consumer->UsageTime());
    }
    return chosen;
}

/// The team's condition for the part, or else the agent's; none accepts it.
bool LcsVcAgent::isEnabledSelectPart(const LcsConsumerInfo& team, const IToken& token) const
{
    Ref<LcsConditionJudge> condition = team.GetSelectPartCondition(token.PartName());
    if (!condition) {
        const auto own = _selectPartConditionTable.Find(token.PartName());
        condition = own ? *own : _defaultSelectPartCondition;
    }
    return !condition || condition->Evaluate(token);
}

// ---- Status values

Ptr<const SlotSet<Symbol>> LcsVcAgent::getTargetStatusNames(const IToken& token) const
{
    const Ptr<BaseAgentController::PartStatusTable> parts =
        controllerTable<BaseAgentController::PartStatusTable>("PART_STATUS_MATTING_TABLE"_sym);
    if (!parts)
        return nullptr;
    return std::as_const(*parts).Find(token.PartId());
}

void LcsVcAgent::createStatusTableIfNA(IToken& token)
{
    if (!token.UserParams())
        token.SetUserParams(MakeRef<UserParamTable>());
}

/// A part that has no status values yet takes the lowest of each of its statuses among its components.
void LcsVcAgent::tryUpdateStatusValuesFromConmponentParts(IToken& token) const
{
    const Ptr<const SlotSet<Symbol>> names = getTargetStatusNames(token);
    if (!names || names->IsEmpty() || token.UserParams())
        return;
    if (const std::optional<List<Ref<IToken>>> components = token.Tokens())
        tryUpdateStatusValuesFromHistory(*components, *names, token);
}

/// Components without values of their own are looked through to theirs, in the order the part was assembled. The walk
/// keeps its own stack, as a part's past can be deep.
void LcsVcAgent::tryUpdateStatusValuesFromHistory(const List<Ref<IToken>>& components, const SlotSet<Symbol>& names,
                                                  IToken& token)
{
    List<Ref<IToken>> pending(components.rbegin(), components.rend());
    while (!pending.IsEmpty()) {
        const Ref<IToken> component = pending.back();
        pending.pop_back();
        if (!component || !CarriesPart(*component))
            continue;
        const Ref<UserParamTable> values = component->UserParams();
        if (!values) {
            if (const std::optional<List<Ref<IToken>>> inner = component->Tokens())
                pending.insert(pending.end(), inner->rbegin(), inner->rend());
            continue;
        }
        for (const auto& [name, list] : *values) {
            if (!names.Contains(name) || !list || list->IsEmpty())
                continue;
            const double value = list->front();
            createStatusTableIfNA(token);
            UserParamTable& own = *token.UserParams();
            if (const auto held = std::as_const(own).Find(name);
                held && *held && !(*held)->IsEmpty() && (*held)->front() < value)
                continue;
            own.Set(name, MakeRef<List<double>>(List<double>{value}));
        }
    }
}

/// Gives a part the initial value of each of its statuses, in their order, up to the first one it already has or that
/// the status master does not know.
void LcsVcAgent::initializeStatusValue(IToken& token) const
{
    const Ptr<BaseAgentController::PartStatusTable> parts =
        controllerTable<BaseAgentController::PartStatusTable>("PART_STATUS_MATTING_TABLE"_sym);
    const Ptr<BaseAgentController::StatusInfoTable> master =
        controllerTable<BaseAgentController::StatusInfoTable>("STATUS_MASTER"_sym);
    if (!parts)
        return;
    const Ptr<const SlotSet<Symbol>> names = std::as_const(*parts).Find(token.PartId());
    if (!names)
        return;
    createStatusTableIfNA(token);
    UserParamTable& values = *token.UserParams();
    for (const Symbol name : *names) {
        const Ptr<const Ref<LcsStatusInfo>> status = master ? std::as_const(*master).Find(name) : nullptr;
        if (!status || values.Contains(name))
            return;
        values.Set(name, MakeRef<List<double>>(List<double>{(*status)->InitialValue()}));
    }
}

/// The first formula of each status whose condition holds gives its new value. Later statuses see the values already
/// brought up to date; then the part's consumer is free again.
void LcsVcAgent::updateStatusValueOfPart(Symbol stationId, IToken& token)
{
    initializeStatusValue(token);
    if (const Ref<UserParamTable> values = token.UserParams()) {
        for (const auto& [name, list] : *values) {
            if (!list || list->IsEmpty())
                continue;
            const Ptr<const LcsAgentUnitInfo::Formulas> formulas = getUpdateStatusConditions(stationId, name, token);
            if (!formulas || formulas->IsEmpty())
                continue;
            if (const Ref<LcsCalculator> formula = selectUpdateFomula(token, *formulas))
                list->front() = RoundHalfEven(formula->Evaluate(token), STATUS_DECIMALS);
        }
    }
    removeMappingIfExist(token);
}

Ptr<const LcsAgentUnitInfo::Formulas> LcsVcAgent::getUpdateStatusConditions(Symbol stationId, Symbol statusName,
                                                                            const IToken& token) const
{
    const auto rules = _agentUnitTable.Find(stationId);
    if (!rules)
        return nullptr;
    return &(*rules)->GetUpdateStatusConditions(statusName, token);
}

Ref<LcsCalculator> LcsVcAgent::selectUpdateFomula(const IToken& token, const LcsAgentUnitInfo::Formulas& formulas)
{
    for (const LcsAgentUnitInfo::FormulaPair& pair : formulas)
        if (!pair.Condition || pair.Condition->Evaluate(token))
            return pair.Formula;
    return nullptr;
}

/// A use ends once: the consumer goes back to its team, and asking again about the same part finds no consumer on it
/// or on the component it was made from.
void LcsVcAgent::removeMappingIfExist(IToken& token)
{
    const Ref<LcsConsumer> consumer = selectProductConsumer(token);
    if (!consumer)
        return;
    _productUses.End(token);
    consumer->ConsumerInfo().LcsConsumers().Add(consumer);
}

Ref<LcsConsumer> LcsVcAgent::selectProductConsumer(IToken& token) const
{
    return _productUses.ConsumerOf(token);
}

} // namespace quorvik::engine::LCS_VC
