#pragma once

#include <QString>

#include <optional>

namespace quorvik::app {

/// Small number helpers of the editors.
struct Utils
{
    /// A position rounded to two decimals, halves to even.
    static double RoundPosition(double value);
    /// Twice the area of the triangle of three points.
    static double getCrossProduct2D(double x0, double y0, double x1, double y1, double x2, double y2);
    static double getDistance(double x1, double y1, double x2, double y2);
};

/// Reads a typed integer into an optional: filled and true when the text is one, emptied and false otherwise.
struct NullableInt
{
    static bool TryParse(const QString& text, std::optional<int>& value);
};

struct NullableDouble
{
    static bool TryParse(const QString& text, std::optional<double>& value);
};

} // namespace quorvik::app
