/*
 * Reads and writes the numbers, flags and times that users type, returning an empty optional for
 * whatever it refuses. Numbers go through the default QLocale after withoutPlus has trimmed them
 * and dropped a plus sign. ParseHoursMinutes builds on ParseLocaleInt, while ParseClockTime uses
 * fixed patterns and ignores the locale.
 */
#include "app/controls/input_text.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace quorvik::app {
namespace {

constexpr int MINUTES_PER_HOUR = 60;
constexpr int SECONDS_PER_MINUTE = 60;
constexpr int HOURS_PER_DAY = 24;

QLocale integerLocale()
{
    QLocale locale;
    // Rejecting acts on reading, so a grouped "1,234" fails instead of passing as 1234; omitting
    // acts on writing.
    locale.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return locale;
}

QLocale writingLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

/// Drops a leading plus sign, which the locale readers do not all take.
QString withoutPlus(QString text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('+')) || text.startsWith(QLocale().positiveSign()))
        text.remove(0, 1);
    return text;
}

} // namespace

std::optional<int> ParseLocaleInt(const QString& text)
{
    const QString clean = withoutPlus(text);
    // The text was trimmed before its sign was dropped, so a blank in front here comes from a text
    // such as "+ 5", which is refused.
    if (clean.isEmpty() || clean.front().isSpace())
        return std::nullopt;
    bool ok = false;
    const int value = integerLocale().toInt(clean, &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool IsWholeNumberText(const QString& text)
{
    // Testing one character at a time avoids the range of int: "99999999999" is a whole number
    // here, though ParseLocaleInt refuses it. A lone minus leaves no digits and fails.
    const QString clean = withoutPlus(text);
    const QString minus = QLocale().negativeSign();
    const QString digits = clean.startsWith(minus) ? clean.mid(minus.size()) : clean;
    // Only the digits that the locale reads: a full-width one, as an input method gives it, is none.
    const QLocale locale = integerLocale();
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [&](QChar c) {
        bool read = false;
        locale.toInt(QString(c), &read);
        return read;
    });
}

std::optional<double> ParseLocaleDouble(const QString& text)
{
    const QString clean = withoutPlus(text);
    if (clean.isEmpty() || clean.front().isSpace())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale().toDouble(clean, &ok);
    // A successful read alone does not rule out an infinity or not-a-number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<bool> ParseBoolText(const QString& text)
{
    const QString clean = text.trimmed();
    if (clean.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (clean.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString LocaleIntText(int value)
{
    return writingLocale().toString(value);
}

QString LocaleDoubleText(double value)
{
    return writingLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<int> ParseClockTime(const QString& text, bool withSeconds)
{
    static const QRegularExpression hoursMinutes(QStringLiteral(R"(^(\d{1,2}):(\d{2})$)"));
    static const QRegularExpression hoursMinutesSeconds(QStringLiteral(R"(^(\d{1,2}):(\d{2}):(\d{2})$)"));
    const auto match = (withSeconds ? hoursMinutesSeconds : hoursMinutes).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    const int minutes = match.captured(2).toInt();
    const int seconds = withSeconds ? match.captured(3).toInt() : 0;
    // The patterns limit only the count of digits, so "24:00" and "9:75" get this far and are
    // refused here.
    if (hours >= HOURS_PER_DAY || minutes >= MINUTES_PER_HOUR || seconds >= SECONDS_PER_MINUTE)
        return std::nullopt;
    // "7:05" gives (7 * 60 + 5) * 60 = 25500.
    return (hours * MINUTES_PER_HOUR + minutes) * SECONDS_PER_MINUTE + seconds;
}

std::optional<std::pair<int, int>> ParseHoursMinutes(const QString& text, std::optional<int> maxHours)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    // Empty parts survive the split, so ":30" has two parts and needs the emptiness test, while
    // "1:2:3" fails on the count.
    if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty())
        return std::nullopt;
    const auto hours = ParseLocaleInt(parts[0]);
    const auto minutes = ParseLocaleInt(parts[1]);
    if (!hours || !minutes || *hours < 0 || *minutes < 0 || *minutes >= MINUTES_PER_HOUR)
        return std::nullopt;
    // The limit looks at the hours alone: with a maxHours of 24, "24:30" passes.
    if (maxHours && *hours > *maxHours)
        return std::nullopt;
    return std::pair(*hours, *minutes);
}

} // namespace quorvik::app
