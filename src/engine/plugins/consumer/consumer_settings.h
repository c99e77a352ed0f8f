#pragma once

#include "base/errors.h"
#include "base/number_text.h"
#include "engine/plugins/contracts/parameter_types.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quorvik::engine::ConsumerSettings {

// How the market model reads the settings of its agent and units: texts as they stand, numbers in their plain form.

inline std::string Text(const std::optional<ParameterValue>& value)
{
    if (!value)
        return {};
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>)
                return held;
            else if constexpr (std::is_same_v<T, bool>)
                return std::string(BoolText(held));
            else
                return NumberText(static_cast<double>(held));
        },
        *value);
}

/// A number given as a number or as a text that reads as one; none when absent or unreadable.
inline std::optional<double> Number(const std::optional<ParameterValue>& value)
{
    if (!value)
        return std::nullopt;
    if (const double* number = std::get_if<double>(&*value))
        return *number;
    if (const int* integer = std::get_if<int>(&*value))
        return *integer;
    if (const std::string* text = std::get_if<std::string>(&*value))
        return TryParseDouble(*text);
    return std::nullopt;
}

/// A whole number given as one or as a text of one; a value of another kind is an error that names the setting.
inline std::optional<int> Integer(const std::optional<ParameterValue>& value, std::string_view name)
{
    if (!value)
        return std::nullopt;
    if (const int* integer = std::get_if<int>(&*value))
        return *integer;
    if (const std::string* text = std::get_if<std::string>(&*value))
        if (const std::optional<int> parsed = TryParseInt(*text))
            return parsed;
    throw FormatError("The parameter " + std::string(name) + " is not a whole number.");
}

} // namespace quorvik::engine::ConsumerSettings
