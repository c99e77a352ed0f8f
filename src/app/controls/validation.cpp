/*
 * Checks the text of an input box against a chosen kind of value and turns a passing text into
 * that value. Both functions switch over the kind and call the same parsers with the same
 * arguments, so a non-empty text that passes a kind with a value also converts. Neither keeps
 * state, so they can be called in any order. Whether a blank is allowed is a matter for the check
 * alone.
 */
#include "app/controls/validation.h"

#include "app/controls/input_text.h"

namespace quorvik::app {
namespace {

constexpr int LAST_HOUR_OF_TWO_DAYS = 47;

// Counts from midnight, so 3661 seconds give 01:01:01. QTime wraps at the end of the day: 86400
// would give 00:00:00 again.
QTime timeOfDay(int seconds)
{
    return QTime(0, 0).addSecs(seconds);
}

} // namespace

bool ExecValidation(ValidationType type, bool blankAllowed, const QString& text)
{
    // Settled before the switch, so that blankAllowed decides for None as well and no parser is
    // handed an empty text.
    if (text.isEmpty())
        return blankAllowed;
    switch (type) {
    case ValidationType::PositiveInteger: {
        const auto value = ParseLocaleInt(text);
        // Zero passes, as in the twin case of VerifiedValueOf; the two bounds must change
        // together.
        return value && *value >= 0;
    }
    case ValidationType::Integer:
        return ParseLocaleInt(text).has_value();
    case ValidationType::PositiveDecimal: {
        const auto value = ParseLocaleDouble(text);
        return value && *value >= 0;
    }
    case ValidationType::Decimal:
        return ParseLocaleDouble(text).has_value();
    case ValidationType::Boolean:
        return ParseBoolText(text).has_value();
    case ValidationType::Time:
        return ParseClockTime(text, false).has_value();
    case ValidationType::Second:
        return ParseClockTime(text, true).has_value();
    case ValidationType::Time24:
        return ParseHoursMinutes(text, std::nullopt).has_value();
    case ValidationType::Time48:
        return ParseHoursMinutes(text, LAST_HOUR_OF_TWO_DAYS).has_value();
    case ValidationType::None:
        break;
    }
    return true;
}

// The time kinds read the same patterns as the check, so a text that passes always has its value.
TypedValue VerifiedValueOf(ValidationType type, const QString& text)
{
    switch (type) {
    case ValidationType::PositiveInteger:
        if (const auto value = ParseLocaleInt(text); value && *value >= 0)
            return *value;
        break;
    case ValidationType::Integer:
        if (const auto value = ParseLocaleInt(text))
            return *value;
        break;
    case ValidationType::PositiveDecimal:
        if (const auto value = ParseLocaleDouble(text); value && *value >= 0)
            return *value;
        break;
    case ValidationType::Decimal:
        if (const auto value = ParseLocaleDouble(text))
            return *value;
        break;
    case ValidationType::Boolean:
        if (const auto value = ParseBoolText(text))
            return *value;
        break;
    case ValidationType::Time:
        if (const auto seconds = ParseClockTime(text, false))
            return timeOfDay(*seconds);
        break;
    case ValidationType::Second:
        if (const auto seconds = ParseClockTime(text, true))
            return timeOfDay(*seconds);
        break;
    // Hours of these two kinds can go past 23, which a QTime cannot hold, so a passing text still
    // yields no value.
    case ValidationType::None:
    case ValidationType::Time24:
    case ValidationType::Time48:
        break;
    }
    return std::monostate();
}

} // namespace quorvik::app
