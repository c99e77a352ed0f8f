#pragma once

#include "engine/plugins/contracts/parameter_types.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvik::engine {

/// A set of typed parameters. Each is found only under the type it was added with.
struct PlugInProperty
{
    ParameterRow<bool> BoolProperties;
    ParameterRow<std::string> StrProperties;
    ParameterRow<double> DblProperties;
    ParameterRow<int> IntProperties;

    /// Reads `value` as the type word says ("BOOL", "INT", "DOUBLE"...; any other is text), or fails with
    /// `FormatError`.
    void Add(Symbol name, std::string_view type, std::string_view value);

    std::optional<bool> GetBoolProperty(Symbol name) const;
    std::optional<int> GetIntProperty(Symbol name) const;
    std::optional<double> GetDoubleProperty(Symbol name) const;
    std::optional<std::string> GetStringProperty(Symbol name) const;
};

/// A named table of parameters, row by row.
struct PlugInPropertyTable
{
    Symbol Name;
    List<PlugInProperty> PlugInProperties;
};

} // namespace quorvik::engine
