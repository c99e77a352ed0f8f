/*
 * Does decimal arithmetic on a coefficient of at most 96 bits, a scale of 0 to 28 places and a
 * separate sign. Results that may be too wide are held as two digits in base 10^28, High and Low,
 * and go through fit, which drops places, rounds half to even and throws when the whole part is
 * too large. The constructor strips trailing zeros, so a value has one form however it was
 * reached.
 */
#include "engine/elements/production/expressions/decimal.h"

#include "base/errors.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace quorvik::engine {
namespace {

using Wide = __uint128_t;

constexpr int MAX_SCALE = 28;
// About 7.9e28, so a number with all 28 places has a single whole digit, at most 7.
constexpr Wide MAX_COEFFICIENT = (Wide{1} << 96U) - 1;

constexpr auto POWERS_OF_TEN = [] {
    std::array<Wide, MAX_SCALE + 1> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();
constexpr Wide LOW_LIMIT = POWERS_OF_TEN[MAX_SCALE];
// 10^14 splits a coefficient into halves whose products stay far below 128 bits.
constexpr Wide HALF_WIDTH = POWERS_OF_TEN[MAX_SCALE / 2];

[[noreturn]] void throwOverflow()
{
    throw ArgumentError("The number is too large.");
}

} // namespace

Decimal::Decimal(Wide coefficient, int scale, bool isNegative)
    : _coefficient(coefficient), _scale(scale), _isNegative(isNegative && coefficient != 0)
{
    // 1.50 comes in as 150 with scale 2 and is kept as 15 with scale 1. Zero ends at scale 0 and,
    // by the line above, never has a sign, which the comparison by sign relies on.
    for (; _scale > 0 && _coefficient % 10 == 0; --_scale)
        _coefficient /= 10;
}

Decimal Decimal::MaxValue()
{
    return {MAX_COEFFICIENT, 0, false};
}

Decimal Decimal::Parse(std::string_view text)
{
    Digits digits{0, 0};
    int scale = 0;
    bool isInFraction = false;
    for (const char character : text) {
        // A second point fails the digit check below, as do a sign and an exponent. Empty text
        // gives 0.
        if (character == '.' && !isInFraction) {
            isInFraction = true;
            continue;
        }
        if (character < '0' || character > '9')
            throw FormatError("Input string was not in a correct format.");
        // Digits this far down cannot change the rounded number.
        if (digits.High >= LOW_LIMIT || scale == 2 * MAX_SCALE)
            continue;
        const Wide low = digits.Low * 10 + static_cast<unsigned>(character - '0');
        // What exceeds 28 digits in Low is carried into High.
        digits = {digits.High * 10 + low / LOW_LIMIT, low % LOW_LIMIT};
        scale += isInFraction ? 1 : 0;
    }
    return fit(digits, scale, false);
}

Decimal Decimal::FromDouble(double value)
{
    // Written as a negation so that NaN, for which every comparison is false, throws as well.
    if (!(std::abs(value) < static_cast<double>(MAX_COEFFICIENT)))
        throwOverflow();
    if (std::abs(value) < 1e-29)
        return 0;

    // "d.dddddddddddddde+xx"
    constexpr int PLACES = 14;
    std::array<char, 32> text{};
    // Keeping 15 significant digits removes binary noise: 0.1 + 0.2, stored as
    // 0.30000000000000004, becomes 0.3.
    const char* end =
        std::to_chars(text.data(), text.data() + text.size(), std::abs(value), std::chars_format::scientific, PLACES)
            .ptr;
    constexpr int MANTISSA_LENGTH = PLACES + 2;
    int exponent = 0;
    // Starts behind the "e" and the sign, because from_chars does not accept a plus.
    std::from_chars(&text[MANTISSA_LENGTH + 2], end, exponent);

    const Decimal mantissa = Parse({text.data(), MANTISSA_LENGTH});
    // A negative exponent only adds places: 0.05 is 5 with exponent -2, so 5 with scale 2. A
    // positive one multiplies: 123.456 is 1.23456 times 10^2. The range check above keeps that
    // exponent within the table.
    const Decimal magnitude = text[MANTISSA_LENGTH + 1] == '-'
                                  ? fit({0, mantissa._coefficient}, mantissa._scale + exponent, false)
                                  : mantissa * Decimal(POWERS_OF_TEN.at(exponent), 0, false);
    return value < 0 ? -magnitude : magnitude;
}

double Decimal::ToDouble() const
{
    const double magnitude = static_cast<double>(_coefficient) / static_cast<double>(POWERS_OF_TEN[_scale]);
    return _isNegative ? -magnitude : magnitude;
}

int Decimal::ToInt32() const
{
    // Cuts towards zero: -2.7 gives -2.
    const Wide whole = _coefficient / POWERS_OF_TEN[_scale];
    // The negative side reaches one further, to -2147483648; the long long below holds that
    // magnitude before the sign is applied.
    if (whole > Wide{std::numeric_limits<int>::max()} + (_isNegative ? 1 : 0))
        throwOverflow();
    const auto magnitude = static_cast<long long>(whole);
    return static_cast<int>(_isNegative ? -magnitude : magnitude);
}

Decimal Decimal::operator+(const Decimal& other) const
{
    // Whole numbers need no rounding, and two 96-bit coefficients cannot overflow 128 bits.
    if (_scale == 0 && other._scale == 0) {
        if (_isNegative == other._isNegative) {
            if (_coefficient + other._coefficient > MAX_COEFFICIENT)
                throwOverflow();
            return {_coefficient + other._coefficient, 0, _isNegative};
        }
        // Takes the smaller from the larger and keeps the larger one's sign: 5 + -8 gives 8 - 5 =
        // 3, negative.
        return _coefficient >= other._coefficient ? Decimal(_coefficient - other._coefficient, 0, _isNegative)
                                                  : Decimal(other._coefficient - _coefficient, 0, other._isNegative);
    }

    const Digits a = fixedPoint();
    const Digits b = other.fixedPoint();
    // Puts the larger magnitude first, so that the subtraction below cannot go under zero. The
    // test is strict, so the swap happens at most once.
    if (a < b)
        return other + *this;
    if (_isNegative == other._isNegative) {
        const Wide low = a.Low + b.Low;
        return fit({a.High + b.High + low / LOW_LIMIT, low % LOW_LIMIT}, MAX_SCALE, _isNegative);
    }
    // 1.25 - 0.5: the fraction .25 is less than .5, so one is borrowed from High, leaving 0 and
    // .75.
    const Wide borrow = a.Low < b.Low ? 1 : 0;
    return fit({a.High - b.High - borrow, a.Low + borrow * LOW_LIMIT - b.Low}, MAX_SCALE, _isNegative);
}

Decimal Decimal::operator*(const Decimal& other) const
{
    const int scale = _scale + other._scale;
    const bool isNegative = _isNegative != other._isNegative;
    // Two factors below 2^48 have a product below 2^96, so no digit has to be dropped.
    if (scale == 0 && (_coefficient | other._coefficient) >> 48U == 0)
        return {_coefficient * other._coefficient, 0, isNegative};

    const Wide aHigh = _coefficient / HALF_WIDTH;
    const Wide aLow = _coefficient % HALF_WIDTH;
    const Wide bHigh = other._coefficient / HALF_WIDTH;
    const Wide bLow = other._coefficient % HALF_WIDTH;
    // The cross products weigh 10^14: their upper part belongs to High, and their lower part is
    // shifted up into Low.
    const Wide middle = aHigh * bLow + aLow * bHigh;
    const Wide low = middle % HALF_WIDTH * HALF_WIDTH + aLow * bLow;
    return fit({aHigh * bHigh + middle / HALF_WIDTH + low / LOW_LIMIT, low % LOW_LIMIT}, scale, isNegative);
}

Decimal Decimal::operator/(const Decimal& divisor) const
{
    const Wide by = divisor._coefficient;
    if (by == 0)
        throw ArgumentError("Attempted to divide by zero.");

    // Long division, for as many places as fit.
    Wide quotient = _coefficient / by;
    Wide remainder = _coefficient % by;
    int scale = _scale - divisor._scale;
    // 1 / 8 starts with quotient 0 and remainder 1, then runs through 1, 12 and 125 to scale 3. A
    // divisor with more places starts below zero: 6 / 0.5 is 6 / 5 at scale -1, and one step gives
    // 12 at scale 0.
    for (; scale < 0 || (remainder != 0 && scale < MAX_SCALE); ++scale) {
        const Wide longer = quotient * 10 + remainder * 10 / by;
        if (longer > MAX_COEFFICIENT)
            break;
        quotient = longer;
        remainder = remainder * 10 % by;
    }
    // The quotient ran out of room before its whole part was complete.
    if (scale < 0)
        throwOverflow();
    // Rounds half to even by the remainder: 2 / 3 ends in a 7.
    if (2 * remainder > by || (2 * remainder == by && quotient % 2 == 1))
        ++quotient;
    return fit({quotient / LOW_LIMIT, quotient % LOW_LIMIT}, scale, _isNegative != divisor._isNegative);
}

Decimal Decimal::Remainder(int dividend, const Decimal& divisor)
{
    if (divisor.IsZero())
        throw ArgumentError("Attempted to divide by zero.");
    // Brings the dividend to the divisor's scale: 7 and 2.5 become 70 % 25 = 20 at one place, so
    // 2. The result takes the dividend's sign. An int times 10^28 still fits 128 bits.
    const Wide scaled = Decimal(dividend)._coefficient * POWERS_OF_TEN[divisor._scale];
    return {scaled % divisor._coefficient, divisor._scale, dividend < 0};
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    // The operands are swapped because false sorts before true, while the negative number must
    // come first.
    if (_isNegative != other._isNegative)
        return other._isNegative <=> _isNegative;
    const std::strong_ordering magnitudes =
        _scale == other._scale ? _coefficient <=> other._coefficient : fixedPoint() <=> other.fixedPoint();
    // Of two negative numbers, the one with the larger magnitude is the smaller.
    return _isNegative ? 0 <=> magnitudes : magnitudes;
}

Decimal Decimal::fit(Digits digits, int scale, bool isNegative)
{
    constexpr Digits LARGEST{MAX_COEFFICIENT / LOW_LIMIT, MAX_COEFFICIENT % LOW_LIMIT};
    Wide lastDropped = 0;
    bool hasDroppedMore = false;
    for (; scale > MAX_SCALE || digits > LARGEST; --scale) {
        // No decimal place is left to give up, so the whole part itself is too large.
        if (scale == 0)
            throwOverflow();
        // Remembers whether anything below the last dropped digit was not zero, which tells an
        // exact half from slightly more.
        hasDroppedMore = hasDroppedMore || lastDropped != 0;
        lastDropped = digits.Low % 10;
        // The lowest digit of High moves to the top of Low.
        digits = {digits.High / 10, digits.High % 10 * (LOW_LIMIT / 10) + digits.Low / 10};
    }

    Wide coefficient = digits.High * LOW_LIMIT + digits.Low;
    if (lastDropped > 5 || (lastDropped == 5 && (hasDroppedMore || coefficient % 2 == 1)))
        ++coefficient;
    // Rounding up can pass the limit by one; another round then drops one more place, or throws at
    // scale 0.
    if (coefficient > MAX_COEFFICIENT)
        return fit({coefficient / LOW_LIMIT, coefficient % LOW_LIMIT}, scale, isNegative);
    return {coefficient, scale, isNegative};
}

Decimal::Digits Decimal::fixedPoint() const
{
    const Wide unit = POWERS_OF_TEN[_scale];
    // 1.5, kept as 15 with scale 1, gives High 1 and Low 5 * 10^27, so numbers of different scales
    // line up.
    return {_coefficient / unit, _coefficient % unit * POWERS_OF_TEN[MAX_SCALE - _scale]};
}

} // namespace quorvik::engine
