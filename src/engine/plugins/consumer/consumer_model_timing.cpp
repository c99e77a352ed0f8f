#include "engine/plugins/consumer/consumer_market.h"
#include "engine/plugins/consumer/consumer_model.h"
#include "engine/plugins/consumer/consumer_settings.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_agent_unit.h"
#include "engine/plugins/contracts/i_history.h"
#include "engine/plugins/contracts/i_model.h"
#include "engine/plugins/contracts/i_station.h"

#include <cmath>

namespace quorvik::engine {
namespace {

constexpr std::string_view RETENTION_LIB = "RETENTION_LIB";
/// How long a product rests before it may leave a retention station: five years.
constexpr double RETENTION_DAYS = 1825;
/// A battery still this healthy, or a car this young, has not been used.
constexpr double UNUSED_SOH = 99.99;
constexpr double UNUSED_CAR_AGE = 1.0;

} // namespace

std::string ConsumerModel::getUnitParameter(const IAgent& agent, Symbol stationId, Symbol name)
{
    std::optional<ParameterValue> value = agent.GetAgentUnitParam(stationId, "SELECT_ROUTE_UNIT"_sym, name);
    if (!value)
        value = agent.GetAgentUnitParam(stationId, "PARAMETER_SET_UNIT"_sym, name);
    return ConsumerSettings::Text(value);
}

std::string ConsumerModel::getAgentUnitGroupId(const IAgent& agent, Symbol stationId)
{
    return getUnitParameter(agent, stationId, "GROUP"_sym);
}

std::string ConsumerModel::getAgentUnitUserSetting(const IAgent& agent, Symbol stationId)
{
    return getUnitParameter(agent, stationId, "USER_SET"_sym);
}

/// Users come to the station's group-part and product units only once every visit interval of each.
bool ConsumerModel::IsExecuteEventTime(IAgent& agent, Symbol stationId, double now, double& nextTime)
{
    return isEventTime(agent, stationId, "SELECT_GROUP_PART_UNIT"_sym, now, nextTime) &&
           isEventTime(agent, stationId, "SELECT_PRODUCT_UNIT"_sym, now, nextTime);
}

/// A unit without a visit group or interval is always visited, and so is one whose interval is no time at all.
bool ConsumerModel::isEventTime(IAgent& agent, Symbol stationId, Symbol unitKind, double now, double& nextTime)
{
    const std::string group =
        ConsumerSettings::Text(agent.GetAgentUnitParam(stationId, unitKind, "UNIT_PARAMETER"_sym));
    const std::optional<double> interval =
        ConsumerSettings::Number(agent.GetAgentUnitParam(stationId, unitKind, "VISIT_TIME_INTERVAL"_sym));
    if (group.empty() || !interval || !(*interval > 0))
        return true;

    const Symbol groupId(group);
    const double visit = getNextEventTime(groupId, now, *interval);
    nextTime = visit;
    if (now < visit)
        return false;
    Market().EventTimeTable.Set(groupId, visit);
    nextTime = visit + *interval;
    return true;
}

/// One interval after the group's last visit. A group's first visit falls on the interval's grid, at or before the
/// later of the clock and the start, and counts as made.
double ConsumerModel::getNextEventTime(Symbol group, double now, double interval)
{
    SlotMap<Symbol, double>& table = Market().EventTimeTable;
    if (const Ptr<const double> last = table.Find(group))
        return *last + interval;
    const double first = std::floor(std::max(now, _initialTime) / interval) * interval;
    table.Set(group, first);
    return first;
}

/// Holds the station's parts back while a station of its condition group has more new products than allowed.
bool ConsumerModel::IsSatisfyCondition(IAgent& agent, IStation& station)
{
    const std::string group = getAgentUnitGroupId(agent, station.Id());
    if (group.empty())
        return true;
    for (const Ptr<IAgentUnit> unit : agent.GetAgentUnits("CONDITION_UNIT"_sym)) {
        if (ConsumerSettings::Text(unit->GetParameter("GROUP"_sym)) != group)
            continue;
        const std::optional<int> threshold =
            ConsumerSettings::Integer(unit->GetParameter("THRESHOLD"_sym), "THRESHOLD");
        if (!threshold)
            throw KeyError("A condition unit of the group " + group + " has no THRESHOLD.");
        const Symbol partId(ConsumerSettings::Text(unit->GetParameter("PART"_sym)));
        const Symbol type(ConsumerSettings::Text(unit->GetParameter("TYPE"_sym)));
        if (CountParts(*unit->Station(), partId, type) > *threshold)
            return false;
    }
    return true;
}

int ConsumerModel::CountParts(IStation& station, Symbol partId, Symbol type)
{
    int count = 0;
    for (const Ref<IToken>& token : station.Tokens())
        if (token->PartId() == partId && IsNewProduct(*token, type))
            ++count;
    return count;
}

/// Whether a product has never been used: a car that has not moved and is no older than new, a battery at full health.
bool ConsumerModel::IsNewProduct(IToken& token, Symbol type)
{
    if (type.IsEmpty())
        type = getPartStatusType(token.PartId());
    const auto isNewCar = [](const Record& car) { return !car || ((*car)[0] == 0 && (*car)[2] == 0); };
    const auto isNewBattery = [](const Record& battery) { return !battery || (*battery)[0] == 100; };
    if (type == S_DISTANCE)
        return isNewCar(GetPartEvaluateValue(token, "DIST"_sym));
    if (type == S_SOH)
        return isNewBattery(GetPartEvaluateValue(token, "SOH"_sym));
    const Record car = GetPartEvaluateValue(token, "DIST"_sym);
    const Record battery = GetPartEvaluateValue(token, "SOH"_sym);
    return isNewCar(car) && isNewBattery(battery);
}

/// A retention station lets go of the products that have rested long enough and show use: batteries at a station
/// set to "RETENTION_LIB", cars at any other.
IAgentPlugIn::Tokens ConsumerModel::SelectPartsLogic(IModel& model, IAgent& agent, Symbol stationId,
                                                     const TokensByPart& offered)
{
    const Symbol kind(getAgentUnitUserSetting(agent, stationId) == RETENTION_LIB ? S_SOH : S_DISTANCE);
    return retentionBreakLogic(model, kind, offered);
}

IAgentPlugIn::Tokens ConsumerModel::retentionBreakLogic(IModel& model, Symbol kind, const TokensByPart& held)
{
    const double now = model.CurrentTime();
    Tokens released;
    for (const auto& [partId, tokens] : held) {
        const Symbol type = getPartStatusType(partId);
        if (type != kind || tokens.empty())
            continue;
        for (const Ref<IToken>& token : tokens) {
            if (!(now - getHistoryBackEndWorkTime(*token) >= RETENTION_DAYS))
                continue;
            const Record record = GetPartEvaluateValue(*token, type);
            const bool used = kind == S_SOH ? (*record)[0] < UNUSED_SOH : (*record)[2] > UNUSED_CAR_AGE;
            if (used)
                released.push_back(token);
        }
    }
    return released;
}

/// The product's last end of work, else that of the first of its parts that has one; -1 when none has.
double ConsumerModel::getHistoryBackEndWorkTime(IToken& token)
{
    const double own = getPartEndWorkTime(token);
    if (own >= 0)
        return own;
    if (const std::optional<List<Ref<IToken>>> components = token.Tokens())
        for (const Ref<IToken>& component : *components)
            if (const double end = getPartEndWorkTime(*component); end >= 0)
                return end;
    return -1;
}

double ConsumerModel::getPartEndWorkTime(IToken& token)
{
    if (!HasHistory(token) || token.History()->EndWorkTimes().empty())
        return -1;
    return token.History()->EndWorkTimes().back();
}

bool ConsumerModel::HasHistory(IToken& token)
{
    return static_cast<bool>(token.History());
}

} // namespace quorvik::engine
