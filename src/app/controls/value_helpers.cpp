/*
 * Rounds positions, measures plane geometry for three or two points, and reads typed numbers into
 * optionals that a failed read empties.
 */
#include "app/controls/value_helpers.h"

#include "app/controls/input_text.h"
#include "base/rounding.h"

#include <cmath>

namespace quorvik::app {

double Utils::RoundPosition(double value)
{
    return RoundHalfEven(value, 2);
}

// The absolute value makes the order of the points irrelevant: (0,0), (4,0), (0,3) give |4*3 -
// 0*0| = 12, and points on one line give 0.
double Utils::getCrossProduct2D(double x0, double y0, double x1, double y1, double x2, double y2)
{
    return std::abs((x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0));
}

double Utils::getDistance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

bool NullableInt::TryParse(const QString& text, std::optional<int>& value)
{
    value = ParseLocaleInt(text);
    return value.has_value();
}

bool NullableDouble::TryParse(const QString& text, std::optional<double>& value)
{
    value = ParseLocaleDouble(text);
    return value.has_value();
}

} // namespace quorvik::app
