#include "engine/plugins/decision/defect_inspector.h"

#include "base/text.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_model.h"
#include "engine/plugins/contracts/i_token.h"
#include "engine/plugins/decision/parameter_values.h"

#include <array>

namespace quorvik::engine {

namespace {

/// An inspection law: the unit that names it and the parameter that sets it.
struct InspectionLaw
{
    std::string_view unitType;
    std::string_view parameter;
};

/// Looked for in this order; the first unit at the station decides.
constexpr std::array<InspectionLaw, 3> INSPECTION_LAWS{{
    {DefectiveDistribution::EXPONENTIAL_DIST_UNIT, "AVERAGE_TIME"},
    {DefectiveDistribution::POISSON_DIST_UNIT, "AVERAGE_COUNT"},
    {DefectiveDistribution::UNIFORM_DIST_UNIT, "PROBABILITY_OF_OCCURRENCE"},
}};

} // namespace

Symbol DefectInspector::AgentModel() const
{
    return "DefectInspector"_sym;
}

void DefectInspector::Initialize(IAgent& agent, double /*startTime*/, int /*seed*/)
{
    _cautionPlaceIds = GetCautionDesignedPortIds(agent);
    const Symbol countName = "CAUTION_COUNT"_sym;
    _nCautionCount = decision::ToInteger(agent.GetAgentParam(countName), countName).value_or(0);
    _nActualCount = 0;
    _bCautionMode = false;
    _routeInfos.Clear();
}

Ref<IAgentPlugIn> DefectInspector::Clone() const
{
    return MakeRef<DefectInspector>();
}

std::optional<SlotSet<Symbol>> DefectInspector::GetCautionDesignedPortIds(IAgent& agent)
{
    const std::optional<std::string> text = decision::ToText(agent.GetAgentParam("CAUTION_PORT"_sym));
    if (!text)
        return std::nullopt;
    // The pieces are taken as written: one with a blank around it names no station.
    SlotSet<Symbol> ids;
    for (const std::string& piece : Split(*text, ','))
        ids.Add(Symbol(piece));
    return ids;
}

DefectInspector::RoutingInfo& DefectInspector::SetInspectionUnitParams(IModel& model, IAgent& agent, Symbol stationId)
{
    std::string_view unitType;
    double value = 0;
    bool switchCaution = false;
    for (const InspectionLaw& law : INSPECTION_LAWS) {
        const Symbol unit(law.unitType);
        if (!agent.HasAgentUnit(stationId, unit))
            continue;
        const Symbol parameter(law.parameter);
        const Symbol switchName = "SWITCH_CAUTION_MODE"_sym;
        unitType = law.unitType;
        value = decision::ToNumber(agent.GetAgentUnitParam(stationId, unit, parameter), parameter).value_or(0);
        switchCaution =
            decision::ToBoolean(agent.GetAgentUnitParam(stationId, unit, switchName), switchName).value_or(false);
        break;
    }
    // Every station's law starts from the model's seed.
    return _routeInfos.Set(
        stationId,
        RoutingInfo{DefectiveDistribution(unitType, value, model.CurrentTime(), model.Seed()), switchCaution});
}

Symbol DefectInspector::SelectRoutingLogic(IModel& model, IAgent& agent, Symbol stationId, IToken& token)
{
    const Ptr<RoutingInfo> known = _routeInfos.Find(stationId);
    RoutingInfo& info = known ? *known : SetInspectionUnitParams(model, agent, stationId);
    const ProcessPairs pairs = agent.GetPartProcTable(token.PartId(), stationId);
    // A part asked about again, having found no destination before, is inspected again.
    const bool good = info.DefectiveDist.bNext(model.CurrentTime());
    if (_bCautionMode && _cautionPlaceIds && !_cautionPlaceIds->IsEmpty() && _nCautionCount > 0)
        return SelectNextOnCautionMode(agent, good, pairs);
    return SelectNext(agent, good, info.SwitchCaution, pairs);
}

Symbol DefectInspector::SelectNext(IAgent& agent, bool good, bool switchCaution, const ProcessPairs& pairs)
{
    const Symbol wanted = good ? "GOOD_UNIT"_sym : "DEFECT_UNIT"_sym;
    for (const auto& [previous, next] : pairs)
        for (const Symbol destination : agent.GetProcessRelatedPlaceIDs(next)) {
            if (!agent.HasAgentUnit(destination, wanted))
                continue;
            // The defective part itself still goes to its defect station.
            if (!good && switchCaution)
                _bCautionMode = true;
            return destination;
        }
    return {};
}

Symbol DefectInspector::SelectNextOnCautionMode(IAgent& agent, bool good, const ProcessPairs& pairs)
{
    for (const auto& [previous, next] : pairs)
        for (const Symbol destination : agent.GetProcessRelatedPlaceIDs(next)) {
            if (!_cautionPlaceIds->Contains(destination))
                continue;
            if (++_nActualCount >= _nCautionCount) {
                _nActualCount = 0;
                _bCautionMode = false;
            }
            return destination;
        }
    // Without a caution port in reach the part is routed as usual, and cannot start another caution mode.
    return SelectNext(agent, good, false, pairs);
}

} // namespace quorvik::engine
