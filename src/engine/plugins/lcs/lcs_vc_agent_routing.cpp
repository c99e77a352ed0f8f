#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_agent_unit.h"
#include "engine/plugins/contracts/i_station.h"
#include "engine/plugins/contracts/i_token.h"
#include "engine/plugins/decision/parameter_values.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/plugins/lcs/lcs_parameter_text.h"
#include "engine/plugins/lcs/lcs_vc_agent.h"

namespace quorvik::engine::LCS_VC {

/// Brings the part's status values up to date for the station it leaves, then chooses where it goes. Asked again for a
/// part that found no destination, an update station applies its formulas again.
Symbol LcsVcAgent::SelectRoutingLogic(IModel& /*model*/, IAgent& agent, Symbol stationId, IToken& token)
{
    tryUpdateStatusValuesFromConmponentParts(token);
    if (agent.HasAgentUnit(stationId, "UPDATE_STATUS_UNIT"_sym))
        updateStatusValueOfPart(stationId, token);
    else if (agent.HasAgentUnit(stationId, "INITIALIZE_STATUS_UNIT"_sym))
        initializeStatusValue(token);
    return getDestinationId(agent, stationId, token);
}

/// The first process after this station that has a station willing to take the part.
Symbol LcsVcAgent::getDestinationId(const IAgent& agent, Symbol stationId, const IToken& token) const
{
    for (const auto& [previousProcessId, nextProcessId] : agent.GetPartProcTable(token.PartId(), stationId))
        if (const Symbol destination = getNextStationId(agent, stationId, token, nextProcessId); !destination.IsEmpty())
            return destination;
    return {};
}

/// Without a route group at the station the first station of the process takes the part. With one, a station takes it
/// when a row of its destination table names that group and one of its conditions for the part holds.
Symbol LcsVcAgent::getNextStationId(const IAgent& agent, Symbol stationId, const IToken& token, Symbol processId) const
{
    const List<Symbol> candidates = agent.GetProcessRelatedPlaceIDs(processId);
    const std::optional<std::string> group =
        decision::ToText(agent.GetAgentUnitParam(stationId, "SELECT_ROUTE_UNIT"_sym, "GROUP"_sym));
    const bool filtersByGroup = agent.HasAgentUnit(stationId, "SELECT_ROUTE_UNIT"_sym);

    for (const Symbol candidate : candidates) {
        if (!filtersByGroup)
            return candidate;
        const Ptr<const ParameterTable<std::string>> rows = getAgentUnitParameterTable(
            agent, candidate, "DESTINATION_CONDITION_SETTING_UNIT"_sym, "ROUTE_CONDITION_TABLE"_sym);
        if (!rows)
            continue;
        for (const ParameterRow<std::string>& row : *rows) {
            const Ptr<const std::string> rowGroup = row.Find("GROUP"_sym);
            if (!rowGroup || !group || *rowGroup != *group)
                continue;
            const Ptr<const LcsAgentUnitInfo::Conditions> conditions =
                createTransportConditionsIfNA(candidate, token.PartId());
            if (!conditions)
                return candidate;
            for (const Ref<LcsConditionJudge>& condition : *conditions)
                if (!condition || condition->Evaluate(token))
                    return candidate;
        }
    }
    return {};
}

Ptr<const LcsAgentUnitInfo::Conditions> LcsVcAgent::createTransportConditionsIfNA(Symbol stationId, Symbol partId) const
{
    const auto rules = _agentUnitTable.Find(stationId);
    if (!rules)
        return nullptr;
    return &(*rules)->GetRouteConditions(partId);
}

/// The table of the first of the agent's units of that kind at the station.
Ptr<const ParameterTable<std::string>> LcsVcAgent::getAgentUnitParameterTable(const IAgent& agent, Symbol stationId,
                                                                              Symbol unitName, Symbol tableName)
{
    for (const Ptr<IAgentUnit> unit : agent.GetAgentUnits(unitName)) {
        const Ptr<IStation> station = unit ? unit->Station() : nullptr;
        if (station && station->Id() == stationId)
            return unit->GetStringParametersOnTable(tableName);
    }
    return nullptr;
}

} // namespace quorvik::engine::LCS_VC
