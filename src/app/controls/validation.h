#pragma once

#include <QString>
#include <QTime>

#include <optional>
#include <variant>

namespace quorvik::app {

/// The checks a validated text box can apply to its text.
enum class ValidationType
{
    None = 0,
    /// A 32-bit integer of 0 or more.
    PositiveInteger = 1,
    Integer = 2,
    /// A number of 0 or more.
    PositiveDecimal = 3,
    Decimal = 4,
    Boolean = 5,
    /// A time of day, "H:mm" or "HH:mm".
    Time = 6,
    /// A time of day with seconds, "H:mm:ss" or "HH:mm:ss".
    Second = 7,
    /// Hours (any number) and minutes, "h:mm".
    Time24 = 8,
    /// Hours up to 47 and minutes.
    Time48 = 9,
};

/// The value a valid text stands for: nothing, an integer, a number, a flag or a time of day.
using TypedValue = std::variant<std::monostate, int, double, bool, QTime>;

/// Whether a text passes a check. An empty text passes exactly when blanks are allowed; a text of blanks is not
/// empty and goes to the check.
bool ExecValidation(ValidationType type, bool blankAllowed, const QString& text);

/// The value of a text under a check, or nothing when the text does not pass it (or the check has no value).
TypedValue VerifiedValueOf(ValidationType type, const QString& text);

} // namespace quorvik::app
