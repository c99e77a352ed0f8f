#pragma once

#include "base/ptr.h"
#include "engine/plugins/contracts/parameter_types.h"

#include <optional>
#include <utility>

namespace quorvik::engine {

class IActivity;
class IAgentUnit;
class PlugInContexts;

/// What a decision plug-in sees of the agent that holds it. The lists are empty where there is nothing to list.
class IAgent
{
public:
    virtual ~IAgent() = default;

    /// The distinct pairs of previous and next process of the agent's transports that load the part at the station.
    virtual List<std::pair<Symbol, Symbol>> GetPartProcTable(Symbol partId, Symbol stationId) const = 0;
    /// The stations where the agent's transports unload for the process.
    virtual List<Symbol> GetProcessRelatedPlaceIDs(Symbol processId) const = 0;
    virtual bool HasAgentUnit(Symbol stationId, Symbol unitType) const = 0;
    /// Looks among the text, number and integer parameters, in that order, and never among the boolean ones.
    virtual std::optional<ParameterValue> GetAgentParam(Symbol name) const = 0;
    virtual std::optional<ParameterValue> GetAgentUnitParam(Symbol stationId, Symbol unitType, Symbol name) const = 0;
    virtual Ptr<const ParameterTable<std::string>> GetAgentStringParamTable(Symbol name) const = 0;
    virtual Ptr<const ParameterTable<double>> GetAgentDoubleParamTable(Symbol name) const = 0;
    virtual Ptr<const ParameterTable<int>> GetAgentIntegerParamTable(Symbol name) const = 0;
    virtual Ptr<const ParameterTable<bool>> GetAgentBoolParamTable(Symbol name) const = 0;
    virtual List<Ptr<IAgentUnit>> GetAgentUnits(Symbol unitType) const = 0;
    virtual List<Ptr<IActivity>> GetTransportActivities(Symbol stationId, Symbol partId) const = 0;
    /// Has the current routing pass leave the tokens of this part and order where they are.
    virtual void AddToDisableTransportParts(Symbol partId, int orderIndex) = 0;
    /// What the plug-ins of the agent's model share; none for an agent outside a model.
    virtual Ptr<PlugInContexts> SharedPlugInContexts() const { return nullptr; }
};

} // namespace quorvik::engine
