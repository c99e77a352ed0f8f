#pragma once

#include "base/ptr.h"
#include "engine/plugins/contracts/parameter_types.h"

#include <optional>

namespace quorvik::engine {

/// The parameters of a hosted agent or function unit. Types never convert, and the tables are the holder's own.
class IPlugInParameters
{
public:
    virtual ~IPlugInParameters() = default;

    virtual std::optional<std::string> GetStringParameter(Symbol name) const = 0;
    virtual std::optional<double> GetDoubleParameter(Symbol name) const = 0;
    virtual std::optional<int> GetIntParameter(Symbol name) const = 0;
    virtual std::optional<bool> GetBoolParameter(Symbol name) const = 0;
    virtual Ptr<const ParameterTable<bool>> GetBoolParametersOfTable(Symbol name) const = 0;
    virtual Ptr<const ParameterTable<std::string>> GetStringParametersOfTable(Symbol name) const = 0;
    virtual Ptr<const ParameterTable<double>> GetDoubleParametersOfTable(Symbol name) const = 0;
    virtual Ptr<const ParameterTable<int>> GetIntParametersOfTable(Symbol name) const = 0;
};

} // namespace quorvik::engine
