#pragma once

#include <compare>
#include <string_view>

namespace quorvik::engine {

/// An exact decimal number: a sign, a 96-bit coefficient and up to 28 places.
///
/// A result with more digits is rounded half to even; one that is too large throws.
class Decimal
{
public:
    constexpr Decimal() = default;
    constexpr Decimal(int value) // NOLINT(google-explicit-constructor): every int is exact
        : _coefficient(static_cast<Wide>(value < 0 ? -static_cast<long long>(value) : value)), _isNegative(value < 0)
    {
    }

    static Decimal MaxValue();
    /// Reads ASCII digits with an optional fraction.
    static Decimal Parse(std::string_view text);
    /// Keeps 15 significant digits, so that 0.1 becomes exactly 0.1.
    static Decimal FromDouble(double value);

    bool IsZero() const { return _coefficient == 0; }
    bool IsPositive() const { return !_isNegative && !IsZero(); }
    double ToDouble() const;
    /// Drops the fraction; throws beyond 32 bits.
    int ToInt32() const;

    Decimal operator-() const { return {_coefficient, _scale, !_isNegative}; }
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const { return *this + -other; }
    Decimal operator*(const Decimal& other) const;
    Decimal operator/(const Decimal& divisor) const;
    /// The remainder has the sign of the dividend.
    static Decimal Remainder(int dividend, const Decimal& divisor);

    std::strong_ordering operator<=>(const Decimal& other) const;
    bool operator==(const Decimal& other) const = default;

private:
    using Wide = __uint128_t;

    /// A number of up to 58 digits: High * 10^28 + Low.
    struct Digits
    {
        Wide High;
        Wide Low;

        auto operator<=>(const Digits&) const = default;
    };

    /// Strips trailing zeros and the sign of zero, so that equal numbers have equal fields.
    Decimal(Wide coefficient, int scale, bool isNegative);
    /// Rounds digits / 10^scale to what can be kept.
    static Decimal fit(Digits digits, int scale, bool isNegative);
    /// The magnitude with 28 places.
    Digits fixedPoint() const;

    Wide _coefficient = 0;
    int _scale = 0;
    bool _isNegative = false;
};

} // namespace quorvik::engine
