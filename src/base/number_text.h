#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik {

// Numbers as text. The decimal separator is a full stop and the group separator a comma, whatever the locale.
// Values that are not finite are written and read as "NaN", "Infinity" and "-Infinity". No writer gives "-0".

/// The form of reports, messages and input fields: up to 15 significant digits without trailing zeros, and an exponent
/// only for very large and very small values (12.5, 0.0001, 1E-05, 1E+15).
std::string NumberText(double value);

/// Like NumberText, with as many digits as it takes to read back the very same value.
std::string RoundTripText(double value);

/// The most characters that RoundTripText gives, as in "-2.2250738585072014E-308".
inline constexpr std::size_t MAX_ROUND_TRIP_LENGTH = 25;

/// Writes RoundTripText into `out`, which has room for MAX_ROUND_TRIP_LENGTH characters, and returns the end, for
/// writers of many numbers.
char* WriteRoundTripText(char* out, double value);

/// Exactly `decimals` digits after the point. A decimal half rounds away from zero, as a reader would round it.
std::string FixedText(double value, int decimals);

/// Like FixedText, without trailing zeros.
std::string TrimmedFixedText(double value, int maxDecimals);

/// "True" or "False".
std::string_view BoolText(bool value);

// The readers allow white space around the value and answer nothing for anything else that does not belong to it.

/// An optional sign and digits.
std::optional<int> TryParseInt(std::string_view text);
std::optional<std::int64_t> TryParseInt64(std::string_view text);

/// An optional sign, digits with optional group separators, an optional fraction and an optional exponent.
std::optional<double> TryParseDouble(std::string_view text);

/// "true" or "false", in any case.
std::optional<bool> TryParseBool(std::string_view text);

// These raise a FormatError where their Try forms answer nothing.
int ParseInt(std::string_view text);
double ParseDouble(std::string_view text);
bool ParseBool(std::string_view text);

} // namespace quorvik
