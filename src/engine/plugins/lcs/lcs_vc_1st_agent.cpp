#include "engine/plugins/lcs/lcs_vc_1st_agent.h"

#include "base/number_text.h"
#include "base/rounding.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_model.h"
#include "engine/plugins/decision/parameter_values.h"
#include "engine/plugins/lcs/lcs_parameter_text.h"

#include <cmath>

namespace quorvik::engine::LCS_VC_1st {

namespace {

constexpr int STATE_DECIMALS = 6;
constexpr double INITIAL_STATE = 100;
constexpr std::string_view USE_STATION_SUFFIX = ".USE";

Ptr<List<double>> stateValuesOf(const IToken& token)
{
    const Ref<UserParamTable> params = token.UserParams();
    if (!params)
        return nullptr;
    const auto found = std::as_const(*params).Find("STATE_VALUE"_sym);
    return found && *found ? found->Get() : nullptr;
}

double firstOf(const List<double>& values)
{
    return values.IsEmpty() ? std::numeric_limits<double>::quiet_NaN() : values.front();
}

/// A number of the consumer table; none for an empty cell or one that is no number.
std::optional<double> numberIn(const std::string& text)
{
    const std::optional<double> value = TryParseDouble(text);
    return value && std::isfinite(*value) ? value : std::nullopt;
}

/// A team whose spread leaves no usage time above nothing would draw for ever.
bool admitsUsageTime(double mean, double variation)
{
    const double highest = mean + std::abs(variation);
    return highest > 0 || (highest == 0 && variation == 0);
}

const std::string& column(const ParameterRow<std::string>& row, std::string_view name)
{
    const Ptr<const std::string> value = row.Find(Symbol(name));
    if (!value)
        throw KeyError(fmt::format("A row of the table CONSUMER_TABLE has no column {}.", name));
    return *value;
}

} // namespace

Symbol LcsVcAgent::AgentModel() const
{
    return "LCS_VC_AGENT"_sym;
}

Ref<IAgentPlugIn> LcsVcAgent::Clone() const
{
    return MakeRef<LcsVcAgent>();
}

void LcsVcAgent::Initialize(IAgent& agent, double /*startTime*/, int seed)
{
    if (const Ptr<PlugInContexts> shared = agent.SharedPlugInContexts()) {
        _context = &shared->GetOrMake<LcsConsumersContext>(Symbol(CONTEXT_KEY));
    } else {
        if (!_ownContext)
            _ownContext = std::make_unique<LcsConsumersContext>();
        _context = _ownContext.get();
    }
    _context->Random.emplace(seed);
    _routeConditions.Clear();
    if (const Ptr<const ParameterTable<std::string>> rows = agent.GetAgentStringParamTable(Symbol(CONSUMER_TABLE)))
        createConsumersTable(*rows);
}

/// A team of an id that the model already has keeps its members; rows without usable numbers make no team.
void LcsVcAgent::createConsumersTable(const ParameterTable<std::string>& rows)
{
    for (const ParameterRow<std::string>& row : rows) {
        const std::string& id = column(row, ID);
        const std::optional<int> count = TryParseInt(column(row, NUMBER_OF_CONSUMERS));
        const std::optional<double> coefficient = numberIn(column(row, ATTENUATION_COEFFICIENT));
        const std::optional<double> mean = numberIn(column(row, USAGE_TIME));
        const std::optional<double> variation = numberIn(column(row, VARIATION_IN_USAGE_TIME));
        if (!count || !coefficient || !mean || !variation || !admitsUsageTime(*mean, *variation))
            continue;
        const Symbol teamId(id);
        if (_context->ConsumersTable.Contains(teamId))
            continue;

        LcsConsumersContext::Pool& pool = *_context->ConsumersTable.Add(teamId, MakeRef<LcsConsumersContext::Pool>());
        for (int i = 0; i < *count; ++i) {
            const double usageTime = nextUniform(*_context->Random, *mean, *variation);
            pool.Add(MakeRef<LcsConsumer>(teamId, Symbol(std::to_string(i)), *coefficient, usageTime));
        }
    }
}

/// Within mean ± variation, unrounded; a negative draw is tried again.
double LcsVcAgent::nextUniform(Randomizer& random, double mean, double variation)
{
    double x = 0.0;
    do {
        const double u = random.NextDouble();
        x = (2 * u - 1) * variation + mean;
    } while (x < 0);
    return x;
}

// ---- Handing out products

/// As many products as the team has free consumers, in the order offered, each with the first of them.
IAgentPlugIn::Tokens LcsVcAgent::SelectProductLogic(IModel& /*model*/, IAgent& agent, Symbol stationId,
                                                    const Tokens& offered)
{
    Tokens chosen;
    const std::optional<std::string> teamId =
        decision::ToText(agent.GetAgentUnitParam(stationId, "SELECT_PRODUCT_UNIT"_sym, "CONSUMER_ID"_sym));
    if (!_context || !teamId || teamId->empty())
        return chosen;
    const Ptr<LcsConsumersContext::Pool> pool = FindByText(_context->ConsumersTable, *teamId);
    if (!pool)
        return chosen;

    const std::size_t count = std::min<std::size_t>(offered.size(), pool->Count());
    for (std::size_t i = 0; i < count; ++i) {
        IToken& token = *offered[i];
        chosen.push_back(offered[i]);
        const Ref<LcsConsumer> consumer = pool->First();
        pool->Remove(consumer);
        token.SetOption(consumer);
        token.SetWorktime(consumer->UsageTime);
        roundUserParameters(token);
    }
    return chosen;
}

// ---- Routing

/// A part leaving a use station has lost state by its use and gives its consumer back; then it goes to the first
/// destination whose window holds its state.
Symbol LcsVcAgent::SelectRoutingLogic(IModel& model, IAgent& agent, Symbol stationId, IToken& token)
{
    getProductStateValues(token);
    if (model.GetStationName(stationId).Text().ends_with(USE_STATION_SUFFIX))
        updatePartParamsAfterUse(token);
    roundUserParameters(token);
    return getDestinationId(agent, stationId, token);
}

Symbol LcsVcAgent::getDestinationId(const IAgent& agent, Symbol stationId, const IToken& token)
{
    const std::optional<std::string> group =
        decision::ToText(agent.GetAgentUnitParam(stationId, "SELECT_ROUTE_UNIT"_sym, "GROUP"_sym));
    for (const auto& [previousProcessId, nextProcessId] : agent.GetPartProcTable(token.PartId(), stationId)) {
        for (const Symbol candidate : agent.GetProcessRelatedPlaceIDs(nextProcessId)) {
            if (!isEnabledRouting(agent, candidate, group))
                continue;
            const Ptr<List<double>> values = stateValuesOf(token);
            const double state = values ? firstOf(*values) : std::numeric_limits<double>::quiet_NaN();
            const auto& [minimum, maximum] = _routeConditions.At(candidate);
            if ((!minimum || state >= *minimum) && (!maximum || state < *maximum))
                return candidate;
        }
    }
    return {};
}

/// A destination of the same route group with at least one bound. Its window is read once a run.
bool LcsVcAgent::isEnabledRouting(const IAgent& agent, Symbol destinationId, const std::optional<std::string>& group)
{
    const Symbol unit = "DESTINATION_CONDITION_SETTING_UNIT"_sym;
    if (decision::ToText(agent.GetAgentUnitParam(destinationId, unit, "GROUP"_sym)) != group)
        return false;
    if (_routeConditions.Contains(destinationId))
        return true;
    const std::optional<std::string> minimum =
        decision::ToText(agent.GetAgentUnitParam(destinationId, unit, "MINIMUM_STATUS_QUANTITY"_sym));
    const std::optional<std::string> maximum =
        decision::ToText(agent.GetAgentUnitParam(destinationId, unit, "MAXIMUM_STATUS_QUANTITY"_sym));
    if ((!minimum || minimum->empty()) && (!maximum || maximum->empty()))
        return false;
    _routeConditions.Add(destinationId, Window{minimum ? TryParseDouble(*minimum) : std::nullopt,
                                               maximum ? TryParseDouble(*maximum) : std::nullopt});
    return true;
}

// ---- State values

/// The part's state values, made first where it has none: the lowest among its components, the earliest winning
/// ties, or else the initial state. The components are walked with a stack of their own, as a part's past can be deep.
List<double> LcsVcAgent::getProductStateValues(IToken& token)
{
    struct Visit
    {
        Ptr<IToken> Token;
        List<Ref<IToken>> Components;
        std::size_t Next = 0;
        std::optional<List<double>> Lowest;
    };
    List<Visit> pending;

    // The values of a part that has them, or none when its components must be looked at first.
    const auto enter = [&pending](IToken& part) -> std::optional<List<double>> {
        if (!part.UserParams())
            part.SetUserParams(MakeRef<UserParamTable>());
        if (const Ptr<List<double>> own = stateValuesOf(part))
            return *own;
        std::optional<List<Ref<IToken>>> components = part.Tokens();
        if (components && !components->IsEmpty()) {
            pending.push_back({&part, *std::move(components)});
            return std::nullopt;
        }
        createInitialStateValue(part);
        return *stateValuesOf(part);
    };

    std::optional<List<double>> found = enter(token);
    while (!pending.IsEmpty()) {
        Visit& visit = pending.back();
        if (found) {
            if (!visit.Lowest || firstOf(*found) < firstOf(*visit.Lowest))
                visit.Lowest = std::move(found);
            found.reset();
        }
        if (visit.Next < visit.Components.size()) {
            const Ref<IToken>& component = visit.Components[visit.Next++];
            if (component && CarriesPart(*component))
                found = enter(*component);
            continue;
        }
        if (!visit.Lowest) {
            // No component carries a part: the product starts afresh.
            createInitialStateValue(*visit.Token);
            found = *stateValuesOf(*visit.Token);
        } else {
            visit.Token->UserParams()->Set("STATE_VALUE"_sym, MakeRef<List<double>>(*visit.Lowest));
            found = std::move(visit.Lowest);
        }
        pending.pop_back();
    }
    return *std::move(found);
}

void LcsVcAgent::createInitialStateValue(IToken& token)
{
    const auto params = MakeRef<UserParamTable>();
    params->Set("STATE_VALUE"_sym, MakeRef<List<double>>(List<double>{INITIAL_STATE}));
    token.SetUserParams(params);
}

/// The use lowers the state by the consumer's usage time and coefficient, never below nothing, and ends: the consumer
/// goes back to its team. A part without a consumer, or asked about again after its use ended, keeps its state.
void LcsVcAgent::updatePartParamsAfterUse(IToken& token)
{
    const Ref<LcsConsumer> consumer = selectProductConsumer(token);
    if (!consumer)
        return;
    if (const Ptr<List<double>> values = stateValuesOf(token); values && !values->IsEmpty())
        values->front() = std::max(values->front() - consumer->UsageTime * consumer->Coefficient, 0.0);
    _productUses.End(token);
    if (_context)
        if (const auto pool = _context->ConsumersTable.Find(consumer->TeamId))
            (*pool)->Add(consumer);
}

Ref<LcsConsumer> LcsVcAgent::selectProductConsumer(IToken& token) const
{
    return _productUses.ConsumerOf(token);
}

void LcsVcAgent::roundUserParameters(IToken& token)
{
    if (!CarriesPart(token))
        return;
    if (const Ptr<List<double>> values = stateValuesOf(token))
        for (double& value : *values)
            value = RoundHalfEven(value, STATE_DECIMALS);
}

} // namespace quorvik::engine::LCS_VC_1st
