#include "base/number_text.h"

#include "base/errors.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace quorvik {
namespace {

constexpr int SIGNIFICANT_DIGITS = 15;
constexpr int SMALLEST_PLAIN_EXPONENT = -4;

/// A finite number as 0.d1d2d3… × 10^point, without trailing zeros. Zero has no digits.
struct Decimal
{
    bool negative = false;
    std::string digits;
    int point = 0;

    char DigitAt(int position) const
    {
        return position >= 0 && position < static_cast<int>(digits.size()) ? digits[position] : '0';
    }
};

/// With no precision given, the shortest digits that read back as `value`.
template <class... Precision>
Decimal toDecimal(double value, Precision... decimals)
{
    char buffer[32];
    char* const end =
        std::to_chars(buffer, std::end(buffer), std::abs(value), std::chars_format::scientific, decimals...).ptr;
    const std::string_view text(buffer, end);
    const std::size_t mark = text.find('e');

    Decimal number{.negative = value < 0, .digits = std::string(text.substr(0, mark))};
    std::erase(number.digits, '.');
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    std::from_chars(buffer + mark + (text[mark + 1] == '+' ? 2 : 1), end, number.point);
    ++number.point;
    return number;
}

void roundToDecimals(Decimal& number, int decimals)
{
    const int kept = number.point + decimals;
    if (kept >= static_cast<int>(number.digits.size()))
        return;
    const bool up = number.DigitAt(kept) >= '5';
    number.digits.resize(std::max(kept, 0));
    number.digits.erase(number.digits.find_last_not_of(up ? '9' : '0') + 1);
    if (!up)
        return;
    if (number.digits.empty()) {
        number.digits.push_back('1');
        ++number.point;
    } else {
        ++number.digits.back();
    }
}

std::string plainText(const Decimal& number, int minDecimals)
{
    std::string text = number.negative && !number.digits.empty() ? "-" : "";
    if (number.point <= 0)
        text += '0';
    for (int position = 0; position < number.point; ++position)
        text += number.DigitAt(position);

    const int ownDecimals = number.digits.empty() ? 0 : static_cast<int>(number.digits.size()) - number.point;
    const int decimals = std::max(minDecimals, ownDecimals);
    if (decimals > 0)
        text += '.';
    for (int position = 0; position < decimals; ++position)
        text += number.DigitAt(number.point + position);
    return text;
}

std::string generalText(Decimal number)
{
    const int exponent = std::exchange(number.point, 1) - 1;
    if (exponent < SMALLEST_PLAIN_EXPONENT || exponent >= SIGNIFICANT_DIGITS)
        return fmt::format("{}E{:+03}", plainText(number, 0), exponent);
    number.point += exponent;
    return plainText(number, 0);
}

/// The whole number nearest to a value from 0 to 2^52, a half to the even one: adding 2^52 leaves no bits for a
/// fraction, and the sum is rounded as every sum is.
double nearestWhole(double value)
{
    constexpr double NO_FRACTION = 4503599627370496.0;
    return (value + NO_FRACTION) - NO_FRACTION;
}

/// Writes a value of at most a few decimals, as most positions, rates and times are, as its shortest text does, or
/// answers null. For k decimals only the integer nearest to value × 10^k can be the digits, and the quotient of that
/// integer and 10^k, both exact, is rounded as a reader rounds the decimal: so it tells exactly whether the decimal
/// reads back as the value. The bounds keep those integers exact, keep the product within a half of the nearest one,
/// and leave at most one decimal of k places that reads back, always in the plain form.
char* writeFewDecimals(char* out, double value)
{
    constexpr double POWERS_OF_TEN[] = {1, 10, 100, 1000, 10000};
    const double size = std::abs(value);
    if (!(size >= 1e-3 && size < 1e9))
        return nullptr;
    for (int decimals = 0; decimals < static_cast<int>(std::size(POWERS_OF_TEN)); ++decimals) {
        const double scaled = nearestWhole(size * POWERS_OF_TEN[decimals]);
        if (scaled / POWERS_OF_TEN[decimals] != size)
            continue;
        char digits[24];
        const int count =
            static_cast<int>(std::to_chars(digits, std::end(digits), static_cast<std::uint64_t>(scaled)).ptr - digits);
        const int wholeCount = count - decimals;
        if (value < 0)
            *out++ = '-';
        if (wholeCount <= 0) {
            *out++ = '0';
            *out++ = '.';
            out = std::fill_n(out, -wholeCount, '0');
            return std::copy_n(digits, count, out);
        }
        out = std::copy_n(digits, wholeCount, out);
        if (decimals > 0) {
            *out++ = '.';
            out = std::copy_n(digits + wholeCount, decimals, out);
        }
        return out;
    }
    return nullptr;
}

std::string nonFiniteText(double value)
{
    if (std::isnan(value))
        return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

std::string roundedText(double value, int minDecimals, int maxDecimals)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    Decimal number = toDecimal(value, SIGNIFICANT_DIGITS - 1);
    roundToDecimals(number, maxDecimals);
    return plainText(number, minDecimals);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// Reads the whole of a trimmed text that begins, after its sign, with a digit or a point.
template <class Number>
std::optional<Number> readWhole(std::string_view text)
{
    const std::size_t start = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    if (start == text.size() || !(isDigit(text[start]) || text[start] == '.'))
        return std::nullopt;
    if (text.starts_with('+'))
        text.remove_prefix(1);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

/// Group separators may follow any digit of the whole part.
std::string withoutGroupSeparators(std::string_view text)
{
    const std::size_t wholeEnd = text.find_first_of(".eE");
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] != ',' || i > wholeEnd || plain.empty() || !isDigit(plain.back()))
            plain += text[i];
    return plain;
}

template <class T>
T required(std::optional<T> value, std::string_view text, std::string_view kind)
{
    if (!value)
        throw FormatError(fmt::format("\"{}\" is not {}.", text, kind));
    return *value;
}

} // namespace

std::string NumberText(double value)
{
    return std::isfinite(value) ? generalText(toDecimal(value, SIGNIFICANT_DIGITS - 1)) : nonFiniteText(value);
}

std::string RoundTripText(double value)
{
    char text[MAX_ROUND_TRIP_LENGTH];
    return {text, WriteRoundTripText(text, value)};
}

char* WriteRoundTripText(char* out, double value)
{
    if (!std::isfinite(value)) {
        const std::string text = nonFiniteText(value);
        return std::copy(text.begin(), text.end(), out);
    }
    if (char* const end = writeFewDecimals(out, value))
        return end;

    // The shortest digits that read back, from "d.ddde+x", without the zeros that would end them; zero has none.
    char scientific[32];
    const char* const end =
        std::to_chars(scientific, std::end(scientific), std::abs(value), std::chars_format::scientific).ptr;
    const char* const mark = std::find(std::cbegin(scientific), end, 'e');
    char digits[24];
    int count = 0;
    for (const char* digit = scientific; digit != mark; ++digit)
        if (*digit != '.')
            digits[count++] = *digit;
    while (count > 0 && digits[count - 1] == '0')
        --count;
    int exponent = 0;
    std::from_chars(mark + (mark[1] == '+' ? 2 : 1), end, exponent);
    const auto digitAt = [&](int position) { return position >= 0 && position < count ? digits[position] : '0'; };

    if (value < 0 && count > 0)
        *out++ = '-';
    // Plain, with the point where the exponent puts it, unless that takes too many zeros or digits.
    const bool isPlain = exponent >= SMALLEST_PLAIN_EXPONENT && exponent < SIGNIFICANT_DIGITS;
    const int point = isPlain ? exponent + 1 : 1;
    if (point <= 0)
        *out++ = '0';
    for (int position = 0; position < point; ++position)
        *out++ = digitAt(position);
    if (const int decimals = count - point; decimals > 0) {
        *out++ = '.';
        for (int position = point; position < count; ++position)
            *out++ = digitAt(position);
    }
    if (isPlain)
        return out;

    // The exponent has its sign and at least two digits.
    *out++ = 'E';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        *out++ = '0';
    return std::to_chars(out, out + 3, magnitude).ptr;
}

std::string FixedText(double value, int decimals)
{
    return roundedText(value, decimals, decimals);
}

std::string TrimmedFixedText(double value, int maxDecimals)
{
    return roundedText(value, 0, maxDecimals);
}

std::string_view BoolText(bool value)
{
    return value ? "True" : "False";
}

std::optional<int> TryParseInt(std::string_view text)
{
    return readWhole<int>(Trim(text));
}

std::optional<std::int64_t> TryParseInt64(std::string_view text)
{
    return readWhole<std::int64_t>(Trim(text));
}

std::optional<double> TryParseDouble(std::string_view text)
{
    using Limits = std::numeric_limits<double>;
    text = Trim(text);
    if (text == "NaN")
        return Limits::quiet_NaN();
    if (text == "Infinity")
        return Limits::infinity();
    if (text == "-Infinity")
        return -Limits::infinity();
    return readWhole<double>(withoutGroupSeparators(text));
}

std::optional<bool> TryParseBool(std::string_view text)
{
    for (const bool value : {true, false})
        if (EqualsIgnoreCase(Trim(text), BoolText(value)))
            return value;
    return std::nullopt;
}

int ParseInt(std::string_view text)
{
    return required(TryParseInt(text), text, "a whole number");
}

double ParseDouble(std::string_view text)
{
    return required(TryParseDouble(text), text, "a number");
}

bool ParseBool(std::string_view text)
{
    return required(TryParseBool(text), text, "True or False");
}

} // namespace quorvik
