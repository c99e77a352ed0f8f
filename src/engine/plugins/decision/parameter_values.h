#pragma once

#include "base/symbol.h"
#include "engine/plugins/contracts/parameter_types.h"

#include <optional>
#include <string>

namespace quorvik::engine::decision {

// An agent's or unit's parameter as the decision plug-ins read it. The converter may store a whole number or a truth
// value as text, or a whole number where a fraction is asked for, so each reader takes what converts without loss
// and stops with a message naming the parameter where nothing sensible does.

/// A number from any number, or from a text that reads as one.
std::optional<double> ToNumber(const std::optional<ParameterValue>& value, Symbol name);
/// A whole number from an integer, a number without fraction, or a text that reads as either.
std::optional<int> ToInteger(const std::optional<ParameterValue>& value, Symbol name);
/// A truth value from a truth value or its text form.
std::optional<bool> ToBoolean(const std::optional<ParameterValue>& value, Symbol name);
/// The text, or a number or truth value written as the converter writes it.
std::optional<std::string> ToText(const std::optional<ParameterValue>& value);

} // namespace quorvik::engine::decision
