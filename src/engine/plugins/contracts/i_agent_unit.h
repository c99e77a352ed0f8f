#pragma once

#include "base/ptr.h"
#include "engine/plugins/contracts/parameter_types.h"

#include <optional>

namespace quorvik::engine {

class IStation;

/// What a decision plug-in sees of one unit of its agent. The tables are the unit's own.
class IAgentUnit
{
public:
    virtual ~IAgentUnit() = default;

    virtual Ptr<IStation> Station() const = 0;
    /// Looks among the text, number, integer and boolean parameters, in that order.
    virtual std::optional<ParameterValue> GetParameter(Symbol name) const = 0;
    /// The boolean table of that name.
    virtual Ptr<const ParameterTable<bool>> GetPBoolarametersOnTable(Symbol name) const = 0;
    virtual Ptr<const ParameterTable<std::string>> GetStringParametersOnTable(Symbol name) const = 0;
    virtual Ptr<const ParameterTable<double>> GetDoubleParametersOnTable(Symbol name) const = 0;
    virtual Ptr<const ParameterTable<int>> GetIntParametersOnTable(Symbol name) const = 0;
};

} // namespace quorvik::engine
