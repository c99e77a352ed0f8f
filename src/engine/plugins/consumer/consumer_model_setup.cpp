/*
 * Prepares a consumer model for a run and writes out its payments at the end. Initialize binds the
 * agent to a market, either shared through the plug-in contexts or its own, resets the run's
 * state, then fills the user pools and the part status types from the agent's tables. The other
 * methods reach that market through Market(), so Initialize must come first. OutputResult delivers
 * the payment tables once for each Initialize.
 */
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text.h"
#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"
#include "engine/plugins/contracts/i_agent.h"

namespace quorvik::engine {
namespace {

// Roles are put in upper case before they are compared, so these two names must stay in upper
// case.
constexpr std::string_view FIRST_CONSUMER = "1ST_CONSUMER";
constexpr std::string_view SECOND_CONSUMER = "2ND_CONSUMER";

// The text is returned by reference, so it may be used only while the table's row exists.
const std::string& requiredColumn(const ParameterRow<std::string>& row, std::string_view column)
{
    const Ptr<const std::string> value = row.Find(Symbol(column));
    if (!value)
        throw KeyError("A row of the stakeholder table has no column " + std::string(column) + ".");
    return *value;
}

void appendPayments(std::string& text, std::string_view title, std::string_view header,
                    const SlotMap<std::string, double>& payments)
{
    text.append(title).append("\n").append(header).append("\n");
    for (const auto& [id, amount] : payments)
        text.append(id).append(",").append(NumberText(amount)).append("\n");
}

} // namespace

ConsumerModel::ConsumerModel() = default;
ConsumerModel::~ConsumerModel() = default;

Symbol ConsumerModel::AgentModel() const
{
    return "CONSUMERMODEL"_sym;
}

ConsumerMarket& ConsumerModel::Market() const
{
    if (!_market)
        throw InvalidOperationError("The consumer model has not been initialised.");
    return *_market;
}

/// Sets up this agent's share of the market. With several consumer-model agents in a model, the last one set up
/// gives the market its generator, its visit clocks and its product models; the users of a role are replaced only by
/// an agent whose stakeholder table names that role.
void ConsumerModel::Initialize(IAgent& agent, double startTime, int seed)
{
    // Agents with shared contexts get the same market under one key, which is how they see each
    // other's users. Without contexts, _ownMarket keeps the private market alive, as _market is
    // only a plain way to reach it.
    if (const Ptr<PlugInContexts> contexts = agent.SharedPlugInContexts()) {
        _market = &contexts->GetOrMake<ConsumerMarket>("ConsumerModel"_sym);
    } else {
        _ownMarket = MakeRef<ConsumerMarket>();
        _market = _ownMarket.Get();
    }
    ConsumerMarket& market = *_market;
    _sb.clear();
    // The generator must be in place before createStakeholders, which draws every user from it.
    // The same seed and tables then lead to the same sequence of draws.
    market.Random = MakeRef<Randomizer>(seed);
    _isOutputed = false;
    market.EventTimeTable = {};
    _initialTime = startTime;
    _use_params = {};
    _route_params = {};
    _namedStations = {};
    _payUser1st = {};
    _payUser2nd = {};

    if (const auto stakeholders = agent.GetAgentStringParamTable("StakeholderTable"_sym))
        createStakeholders(*stakeholders, agent);
    if (const auto items = agent.GetAgentStringParamTable("ITEM_TABLE"_sym))
        createItemInfos(*items);

    market.LibModelList = LibModelList();
    market.ModModelList = ModModelList();
    market.ModpartModelList = ModpartModelList();
    market.CarModelList = CarModelList();
}

// Each row needs all three columns and a whole number, even if its role is neither of the two
// handled here. A second row for the same role replaces the users of the first. A count of 3
// creates ids 0, 1 and 2, and 0 leaves the pool empty.
void ConsumerModel::createStakeholders(const ParameterTable<std::string>& rows, const IAgent& agent)
{
    ConsumerMarket& market = Market();
    for (const ParameterRow<std::string>& row : rows) {
        const std::string role = ToUpper(requiredColumn(row, "ROLE"));
        requiredColumn(row, "ID");
        const std::string& number = requiredColumn(row, NUM_CONSUMERS);
        const std::optional<int> count = TryParseInt(number);
        if (!count)
            throw FormatError("The number of consumers \"" + number + "\" is not a whole number.");
        if (role == FIRST_CONSUMER) {
            market.Consumers = {};
            for (int id = 0; id < *count; ++id)
                market.Consumers.Add(Consumer(id, *market.Random, agent).Data());
        } else if (role == SECOND_CONSUMER) {
            market.Consumers2 = {};
            for (int id = 0; id < *count; ++id)
                market.Consumers2.Add(SecondConsumer(id, *market.Random, agent).Data());
        }
    }
}

void ConsumerModel::createItemInfos(const ParameterTable<std::string>& rows)
{
    SlotMap<Symbol, Symbol>& statusTypes = Market().PartStatusValues;
    for (const ParameterRow<std::string>& row : rows) {
        const Ptr<const std::string> id = row.Find("ID"_sym);
        const Ptr<const std::string> type = row.Find("STAUTS_TYPE"_sym);
        // Incomplete rows are skipped here, whereas the stakeholder table throws. For a repeated
        // id the last type wins, and since Initialize does not clear this table, entries in a
        // shared market remain.
        if (!id || !type || id->empty())
            continue;
        statusTypes.Set(Symbol(*id), Symbol(ToUpper(*type)));
    }
}

// The copy carries over no state and has no market, so it needs its own Initialize.
Ref<IAgentPlugIn> ConsumerModel::Clone() const
{
    return MakeRef<ConsumerModel>();
}

/// The payments of the run, once.
std::optional<std::string> ConsumerModel::OutputResult()
{
    if (_isOutputed)
        return std::nullopt;
    _isOutputed = true;
    std::string text;
    appendPayments(text, "$$Payments1st", "Id,Payment1st", _payUser1st);
    text.append("\n\n");
    appendPayments(text, "$$Payments2nd", "Id,Payment2nd", _payUser2nd);
    return text;
}

} // namespace quorvik::engine
