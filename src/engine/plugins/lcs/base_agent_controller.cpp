/*
 * Turns the agents' parameter tables into three tables shared by the whole controller (consumer
 * teams, statuses, and the statuses belonging to a part) and files rules per station with each
 * agent's plug-in. Initialize takes the agents in order; within one agent the teams are read
 * before the update rules, because those rules look teams up by id. In the shared tables the first
 * accepted entry for an id stays, also across agents. Clone rebuilds the tables for another model
 * with a generator of its own, and OutputResult writes them out as tab-separated text.
 */
#include "engine/plugins/lcs/base_agent_controller.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_agent_ex.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"
#include "engine/plugins/contracts/i_agent_unit.h"
#include "engine/plugins/contracts/i_station.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/plugins/lcs/lcs_consumer_info.h"

#include <fmt/format.h>

namespace quorvik::engine {

namespace {

// The columns are named by STATUS followed by 1 to 5. All five must exist in a row that is read,
// though each may be empty.
constexpr int STATUS_COLUMNS = 5;

/// A column that the reader cannot do without.
template <class T>
const T& requiredColumn(const ParameterRow<T>& row, std::string_view table, std::string_view column)
{
    const Ptr<const T> value = row.Find(Symbol(column));
    if (!value)
        throw KeyError(fmt::format("A row of the table {} has no column {}.", table, column));
    return *value;
}

// Tables of one name are split by value type and matched by row index. The text table sets the
// number of rows, so a shorter typed table throws, while surplus rows in a typed table are never
// looked at.
template <class T>
const ParameterRow<T>& rowAt(const ParameterTable<T>& table, std::size_t row, std::string_view name)
{
    if (row >= table.size())
        throw KeyError(fmt::format("The table {} has fewer rows of one type than of text.", name));
    return table[row];
}

// For rows that may be passed over: a missing column gives false here, where requiredColumn would
// throw and stop the reading.
bool hasColumns(const ParameterRow<std::string>& row, std::initializer_list<std::string_view> columns)
{
    return std::ranges::all_of(columns, [&](std::string_view column) { return row.Contains(Symbol(column)); });
}

} // namespace

// The seed is kept beside the generator because Clone compares it with the copy's seed.
BaseAgentController::BaseAgentController(Symbol id, Symbol name, int seed)
    : _id(id), _name(name), _seed(seed), _random(seed)
{
}

// The result holds a Ptr to the controller's own table, not a copy, so changes made through it are
// seen here. The caller must cast to exactly that Ptr type; an unknown name gives an empty
// std::any.
std::any BaseAgentController::GetParameters(Symbol name)
{
    if (name == PART_STATUS_MATTING_TABLE)
        return Ptr<PartStatusTable>(&_partStatusTable);
    if (name == STATUS_MASTER)
        return Ptr<StatusInfoTable>(&_statusInfoTable);
    if (name == CONSUMER_MASTER)
        return Ptr<ConsumerTable>(&_lcsConsumerTable);
    return {};
}

void BaseAgentController::Initialize(const List<Ptr<BaseAgent>>& agents)
{
    for (const Ptr<BaseAgent>& agent : agents) {
        const Ptr<IAgentPlugIn> plugIn = agent->PlugIn();
        // An agent without a plug-in, or with one that is not an IAgentEx, passes null: its tables
        // are still read, but its units' rules are not.
        InitializeAgent(*agent, plugIn ? dynamic_cast<IAgentEx*>(plugIn.Get()) : nullptr);
    }
}

/// A team names only the teams read before it, so the order of agents and steps decides what a formula refers to.
void BaseAgentController::InitializeAgent(const IAgent& agent, Ptr<IAgentEx> plugIn)
{
    const Symbol consumers(CONSUMER_MASTER);
    const auto texts = agent.GetAgentStringParamTable(consumers);
    const auto reals = agent.GetAgentDoubleParamTable(consumers);
    const auto integers = agent.GetAgentIntegerParamTable(consumers);
    const auto booleans = agent.GetAgentBoolParamTable(consumers);
    // The conditions are optional: a team whose agent has no table of them takes every product, as a team without a
    // row there does, rather than being left out and leaving every product of the run without a consumer.
    const auto conditions = agent.GetAgentStringParamTable(Symbol(CONSUMER_STATUS_TABLE));
    // Teams need all four typed tables; if one is absent, this agent adds no team and no error is
    // raised.
    if (texts && reals && integers && booleans)
        createConsumersMaster(*texts, *reals, *integers, *booleans,
                              conditions ? *conditions : ParameterTable<std::string>());

    const Symbol statuses(STATUS_MASTER);
    const auto statusTexts = agent.GetAgentStringParamTable(statuses);
    const auto statusReals = agent.GetAgentDoubleParamTable(statuses);
    if (statusTexts && statusReals)
        createStatusMaster(*statusTexts, *statusReals);

    if (const auto parts = agent.GetAgentStringParamTable(Symbol(PART_STATUS_MATTING_TABLE)))
        createPartStatusTable(*parts);

    // The shared tables are filled by now. What follows is stored in the plug-in, so without one
    // there is nowhere to put it.
    if (!plugIn)
        return;
    // Must come after createConsumersMaster: a rule read before its team exists would be filed
    // without a team.
    for (const Ptr<IAgentUnit> unit : agent.GetAgentUnits(Symbol(UPDATE_STATUS_UNIT)))
        createUpdateStatusTable(*plugIn, *unit);
    for (const Ptr<IAgentUnit> unit : agent.GetAgentUnits(Symbol(DEST_COND_SETTING_UNIT)))
        creatSelectRouteConditions(*plugIn, *unit);
}

/// The first usable row of an id makes its team; a row skipped for its values leaves the id to a later one.
void BaseAgentController::createConsumersMaster(const ParameterTable<std::string>& texts,
                                                const ParameterTable<double>& reals,
                                                const ParameterTable<int>& integers,
                                                const ParameterTable<bool>& booleans,
                                                const ParameterTable<std::string>& conditions)
{
    // Columns are read before the values are judged, so a row lacking one throws even if its id is
    // blank and it would have been skipped.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& id = requiredColumn(texts[i], CONSUMER_MASTER, ID);
        const std::string& distribution = requiredColumn(texts[i], CONSUMER_MASTER, DISTRIBUTION);
        const int count = requiredColumn(rowAt(integers, i, CONSUMER_MASTER), CONSUMER_MASTER, NUMBER_OF_CONSUMERS);
        const double mean = requiredColumn(rowAt(reals, i, CONSUMER_MASTER), CONSUMER_MASTER, USAGE_TIME);
        const double variation =
            requiredColumn(rowAt(reals, i, CONSUMER_MASTER), CONSUMER_MASTER, VARIATION_IN_USAGE_TIME);
        const bool redraws = requiredColumn(rowAt(booleans, i, CONSUMER_MASTER), CONSUMER_MASTER, REQUIRED_UPDATE);

        const Symbol teamId(id);
        // A mean or variation of zero is accepted; only negative ones are refused. With three rows
        // for T1 whose counts are 0, 3 and 5, the first is skipped, the second makes a team of
        // three, and the third is skipped because T1 now exists.
        if (IsBlank(id) || count <= 0 || mean < 0 || variation < 0 || _lcsConsumerTable.Contains(teamId))
            continue;

        auto [defaultCondition, partConditions] = createRequiredPartConditions(conditions, teamId);
        LcsConsumerInfo& team = *_lcsConsumerTable.Add(
            teamId, MakeRef<LcsConsumerInfo>(teamId, distribution, mean, variation, _random,
                                             std::move(defaultCondition), std::move(partConditions)));
        // Member ids run from "0" to count - 1 and are unique only within their team. Each member
        // takes one draw, so the count also decides how many draws the team makes.
        for (int k = 0; k < count; ++k) {
            const double usageTime = team.UpdateUsageTime();
            team.LcsConsumers().Add(MakeRef<LcsConsumer>(Symbol(std::to_string(k)), usageTime, team));
        }
        // Done after the loop, since every team gets its members' first times through
        // UpdateUsageTime, whether or not it redraws later.
        if (!redraws)
            team.RemoveUpdateUsageTimeEvent();
    }
}

/// Rows of other teams, without a team or lacking a column are passed over; a later row for a part wins.
BaseAgentController::RequiredPartConditions
BaseAgentController::createRequiredPartConditions(const ParameterTable<std::string>& rows, Symbol teamId)
{
    // The first half is the default, set by rows with an empty part id; the second maps part ids
    // to conditions. Blank condition text is stored as null, so a part with such a row still has
    // an entry, and a later blank default row clears an earlier default.
    RequiredPartConditions conditions;
    for (const ParameterRow<std::string>& row : rows) {
        if (!hasColumns(row, {CONSUMER_ID, PART_ID, CONDITION}))
            continue;
        const std::string& consumerId = row.At(Symbol(CONSUMER_ID));
        if (consumerId.empty() || Symbol(consumerId) != teamId)
            continue;
        const std::string& text = row.At(Symbol(CONDITION));
        Ref<LcsConditionJudge> condition = IsBlank(text) ? nullptr : MakeRef<LcsConditionJudge>(text);
        const std::string& partId = row.At(Symbol(PART_ID));
        if (partId.empty())
            conditions.first = std::move(condition);
        else
            conditions.second.Set(Symbol(partId), std::move(condition));
    }
    return conditions;
}

// The first row of a name wins, also over later agents' rows. Both columns must be present even in
// a row whose name is empty, as they are read before the name is tested.
void BaseAgentController::createStatusMaster(const ParameterTable<std::string>& texts,
                                             const ParameterTable<double>& reals)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& name = requiredColumn(texts[i], STATUS_MASTER, STATUS_NAME);
        const double initialValue = requiredColumn(rowAt(reals, i, STATUS_MASTER), STATUS_MASTER, INITIAL_VALUE);
        const Symbol statusName(name);
        if (name.empty() || _statusInfoTable.Contains(statusName))
            continue;
        _statusInfoTable.Add(statusName, MakeRef<LcsStatusInfo>(statusName, initialValue));
    }
}

/// A row without any status leaves its part to a later row.
void BaseAgentController::createPartStatusTable(const ParameterTable<std::string>& texts)
{
    for (const ParameterRow<std::string>& row : texts) {
        const std::string& partId = requiredColumn(row, PART_STATUS_MATTING_TABLE, PART_ID);
        const Symbol part(partId);
        // Tested before the status columns are read, so a row passed over here may lack them
        // without an error.
        if (partId.empty() || _partStatusTable.Contains(part))
            continue;
        // A set, so a status repeated in several columns counts once, and empty columns between
        // filled ones do not matter.
        SlotSet<Symbol> names;
        for (int column = 1; column <= STATUS_COLUMNS; ++column) {
            const std::string& name =
                requiredColumn(row, PART_STATUS_MATTING_TABLE, fmt::format("{}{}", STATUS, column));
            if (!name.empty())
                names.Add(Symbol(name));
        }
        if (!names.IsEmpty())
            _partStatusTable.Add(part, std::move(names));
    }
}

/// A formula names only a team already read; any other team id files it for every consumer.
void BaseAgentController::createUpdateStatusTable(IAgentEx& plugIn, const IAgentUnit& unit)
{
    const Ptr<IStation> station = unit.Station();
    if (!station)
        return;
    // Asked for before the table is checked, so the plug-in is called for the station even when
    // the unit has no formulas.
    LcsAgentUnitInfo& rules = plugIn.CreateLcsAgentUnitInfoIfNA(station->Id());
    const auto rows = unit.GetStringParametersOnTable(Symbol(FOMULA_TABLE));
    if (!rows)
        return;
    for (const ParameterRow<std::string>& row : *rows) {
        if (!hasColumns(row, {CALCULATION, CONDITION, STATUS, CONSUMER_ID}))
            continue;
        const std::string& consumerId = row.At(Symbol(CONSUMER_ID));
        // Stays null both for an empty id and for one not found, and null is what files the rule
        // for every consumer.
        Ptr<LcsConsumerInfo> team;
        if (!consumerId.empty())
            if (const auto found = _lcsConsumerTable.Find(Symbol(consumerId)))
                team = found->Get();
        rules.AddUpdateStatusInfo(row.At(Symbol(CONDITION)), row.At(Symbol(CALCULATION)),
                                  Symbol(row.At(Symbol(STATUS))), team);
    }
}

// Stricter than the update rules: a row without a part or condition column throws instead of being
// passed over. Empty values are handed on as they are.
void BaseAgentController::creatSelectRouteConditions(IAgentEx& plugIn, const IAgentUnit& unit)
{
    const Ptr<IStation> station = unit.Station();
    if (!station)
        return;
    LcsAgentUnitInfo& rules = plugIn.CreateLcsAgentUnitInfoIfNA(station->Id());
    const auto rows = unit.GetStringParametersOnTable(Symbol(ROUTE_CONDITION_TABLE));
    if (!rows)
        return;
    for (const ParameterRow<std::string>& row : *rows)
        rules.AddRouteCondition(Symbol(requiredColumn(row, ROUTE_CONDITION_TABLE, PART_ID)),
                                requiredColumn(row, ROUTE_CONDITION_TABLE, CONDITION));
}

Ptr<BaseAgentController> BaseAgentController::Clone(CpnModel& model) const
{
    // The copy's seed is its model's, which differs from this one's in a run of another seed than the conversion's.
    const Ptr<BaseAgentController> copy = model.Make<BaseAgentController>(_id, _name, model.Seed());
    for (const auto& [partId, names] : _partStatusTable)
        copy->_partStatusTable.Add(partId, names);
    // Statuses are made anew from their initial values, so the copy shares no status object with
    // this controller.
    for (const auto& [name, status] : _statusInfoTable)
        copy->_statusInfoTable.Add(name, MakeRef<LcsStatusInfo>(name, status->InitialValue()));
    // Each team is cloned with the copy's generator rather than this controller's, to keep the two
    // models' draws apart.
    for (const auto& [teamId, team] : _lcsConsumerTable)
        copy->_lcsConsumerTable.Add(teamId, team->Clone(copy->_random));
    // With equal seeds the usage times stay as the cloned teams have them; with another seed they
    // are drawn again.
    if (copy->_seed != _seed)
        copy->drawFirstUsageTimes();
    return copy;
}

// Needs the teams and their members in place, so Clone calls it last. It replaces the prepared
// time of each member with a new draw.
void BaseAgentController::drawFirstUsageTimes()
{
    // The teams drew in the order they were made, each member in turn, and no member has left its pool yet.
    for (const auto& [teamId, team] : _lcsConsumerTable)
        for (const Ref<LcsConsumer>& member : team->LcsConsumers())
            member->PrepareUsageTime(team->UpdateUsageTime());
    // Puts the generator back to the start of its seed's sequence, so that the draws above do not
    // leave it advanced.
    _random = Randomizer(_seed);
}

// Writes four sections, each with a "$$" title and a line of column names, which appear even when
// the table is empty. A blank line separates the sections.
std::string BaseAgentController::OutputResult() const
{
    std::string text = "$$LcsConsumer Master\nTeamId\tMeanTime\tVariation\tSelectPartConditions\tDefaultCondition\n";
    for (const auto& [teamId, team] : _lcsConsumerTable)
        text += team->ToString() + "\n";

    text += "\n$$LcsConsumers\nTeamId\tId\tUsageTime\n";
    // Lists the members in each team's pool at the time of the call, with their prepared times.
    // The team id is repeated on each line because member ids recur between teams.
    for (const auto& [teamId, team] : _lcsConsumerTable)
        for (const Ref<LcsConsumer>& consumer : team->LcsConsumers())
            text += fmt::format("{}\t{}\t{}\n", teamId, consumer->Id(), NumberText(consumer->PreparedUsageTime()));

    text += "\n$$Status Master\nStatusName\tInitialValue\n";
    for (const auto& [name, status] : _statusInfoTable)
        text += status->ToString() + "\n";

    text += "\n$$Part-Status-Matting-Table\nPartId\tStatus\n";
    // Lines vary in length: a part P1 with statuses A and B gives P1, A and B separated by tabs,
    // under a heading that names only two columns.
    for (const auto& [partId, names] : _partStatusTable) {
        text += partId.Text();
        for (const Symbol name : names)
            text += "\t" + name.Text();
        text += "\n";
    }
    return text;
}

} // namespace quorvik::engine
