#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace quorvik::app {

// The one set of number readers and writers of the interface. Typed and shown numbers follow the user's locale;
// stored texts never do (they use base/number_text.h).

/// Blanks around and a sign are allowed; group separators are not.
std::optional<int> ParseLocaleInt(const QString& text);
/// Whether the text is a whole number in the digits that the locale reads, however many digits it has.
bool IsWholeNumberText(const QString& text);
/// Blanks around, a sign, group separators, a fraction and an exponent are allowed; not-a-number and infinities are
/// refused.
std::optional<double> ParseLocaleDouble(const QString& text);
/// "true" or "false" in any case, with blanks around.
std::optional<bool> ParseBoolText(const QString& text);

QString LocaleIntText(int value);
/// The shortest text that reads back as the very same value, without group separators.
QString LocaleDoubleText(double value);

/// A time of day typed as "H:mm" or "HH:mm" (hours 0 to 23), and with seconds "H:mm:ss" or "HH:mm:ss". Exact: no
/// blanks. Returns the seconds since midnight.
std::optional<int> ParseClockTime(const QString& text, bool withSeconds);

/// Hours and minutes "h:mm" with hours from 0 to `maxHours` (none for no limit) and minutes 0 to 59; each part may
/// carry blanks and a sign. Returns hours and minutes.
std::optional<std::pair<int, int>> ParseHoursMinutes(const QString& text, std::optional<int> maxHours);

} // namespace quorvik::app
