#include "engine/convert/cv_graph.h"

#include "base/rounding.h"

#include <cmath>
#include <numbers>

namespace quorvik::engine {

namespace {

/// The heading of an arc that has no length, which has none of its own.
constexpr double NO_LENGTH_ANGLE = 360;

} // namespace

double CvArc::Angle() const
{
    const double dx = EndNode->X - StartNode->X;
    const double dy = EndNode->Y - StartNode->Y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0)
        return NO_LENGTH_ANGLE;
    // The y axis points down the floor plan, so a heading up it is measured from the far side of the turn.
    const double degrees = std::acos(dx / length) * 180 / std::numbers::pi;
    return RoundHalfEven(dy <= 0 ? 360 - degrees : degrees);
}

void CvArc::AddMappedPort(const Ref<CvNode>& port)
{
    const double distance = getDistance(*StartNode, *port);
    for (int i = 0; i < Distances.Count(); ++i) {
        if (Distances[i] >= distance) {
            Distances.InsertAt(i, distance);
            Ports.InsertAt(i, port);
            return;
        }
    }
    Distances.push_back(distance);
    Ports.push_back(port);
}

double CvArc::getDistance(const CvNode& a, const CvNode& b)
{
    const double dx = b.X - a.X;
    const double dy = b.Y - a.Y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace quorvik::engine
