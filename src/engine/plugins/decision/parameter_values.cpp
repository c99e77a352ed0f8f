/*
 * Turns an optional parameter value into the number, whole number, truth value or text that the
 * caller asks for. An absent value stays absent, so that callers can supply a default, while a
 * present one that can't be read as the type raises `FormatError` with the parameter's name. The
 * conversion to text accepts each alternative and also words that error.
 */
#include "engine/plugins/decision/parameter_values.h"

#include "base/errors.h"
#include "base/number_text.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace quorvik::engine::decision {

namespace {

[[noreturn]] void throwUnreadable(Symbol name, const char* expected, const ParameterValue& value)
{
    throw FormatError(
        fmt::format("The parameter \"{}\" must be {}, not \"{}\".", name, expected, ToText(value).value_or("")));
}

} // namespace

std::optional<double> ToNumber(const std::optional<ParameterValue>& value, Symbol name)
{
    if (!value)
        return std::nullopt;
    if (const double* number = std::get_if<double>(&*value))
        return *number;
    // An `int` widens to `double` without loss; a `bool` matches no branch and ends in the error.
    if (const int* integer = std::get_if<int>(&*value))
        return *integer;
    if (const std::string* text = std::get_if<std::string>(&*value))
        if (const std::optional<double> parsed = TryParseDouble(*text))
            return parsed;
    throwUnreadable(name, "a number", *value);
}

std::optional<int> ToInteger(const std::optional<ParameterValue>& value, Symbol name)
{
    if (!value)
        return std::nullopt;
    if (const int* integer = std::get_if<int>(&*value))
        return *integer;
    // Stays empty for a `bool`, which then fails below instead of counting as 0 or 1.
    std::optional<double> number;
    if (const double* stored = std::get_if<double>(&*value))
        number = *stored;
    else if (const std::string* text = std::get_if<std::string>(&*value)) {
        if (const std::optional<int> parsed = TryParseInt(*text))
            return parsed;
        number = TryParseDouble(*text);
    }
    // A stored 3.0 gives 3, while 2.5 fails since its truncation is 2. NaN fails the equality and
    // infinity the range, which must be tested before the cast because casting an out-of-range
    // `double` is undefined.
    if (number && std::trunc(*number) == *number && *number >= std::numeric_limits<int>::min() &&
        *number <= std::numeric_limits<int>::max())
        return static_cast<int>(*number);
    throwUnreadable(name, "a whole number", *value);
}

std::optional<bool> ToBoolean(const std::optional<ParameterValue>& value, Symbol name)
{
    if (!value)
        return std::nullopt;
    if (const bool* truth = std::get_if<bool>(&*value))
        return *truth;
    // Numbers aren't taken as truth values: a stored 1 is an error.
    if (const std::string* text = std::get_if<std::string>(&*value))
        if (const std::optional<bool> parsed = TryParseBool(*text))
            return parsed;
    throwUnreadable(name, "true or false", *value);
}

std::optional<std::string> ToText(const std::optional<ParameterValue>& value)
{
    if (!value)
        return std::nullopt;
    if (const std::string* text = std::get_if<std::string>(&*value))
        return *text;
    if (const double* number = std::get_if<double>(&*value))
        return NumberText(*number);
    if (const int* integer = std::get_if<int>(&*value))
        return std::to_string(*integer);
    // Only `bool` is left here, so `std::get` can't throw.
    return std::string(BoolText(std::get<bool>(*value)));
}

} // namespace quorvik::engine::decision
